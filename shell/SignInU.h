#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

// "Prihlásiť sa": signs a program user in against the users database. Its
// result is the four sign-in values of CGlobalVar, set when it closes (empty
// when nobody signed in). The users database is connected while it is open.
class TFSignIn : public QDialog {
    Q_OBJECT
public:
    explicit TFSignIn(QWidget* parent = nullptr);
    ~TFSignIn() override;

    // The whole sign-in of a start-up run: makes the users database ready
    // (ensureUsersDatabase), shows the dialog and closes it. True when a
    // user is signed in afterwards.
    static bool runSignIn(QWidget* parent);

    // Creates the users database, empty, when it is missing and, while it
    // holds no account, asks for the password of the administrator "admin"
    // (TFHesloSpravcu) and stores that account. True when the database holds
    // an account afterwards; false when the question was cancelled. Failures
    // are raised as the program's Exception.
    static bool ensureUsersDatabase(QWidget* parent, bool* adminCreated = nullptr);

    // "Prihlásiť sa": looks the typed name up exactly and checks the password.
    void Button1Click();
    // Every way of closing: remembered name, sign-in values, disconnect. Runs
    // once; later calls do nothing.
    void FormClose();

    QFrame* Panel_Main = nullptr;
    QLineEdit* Edit_UserName = nullptr;
    QLineEdit* Edit_UserPassw = nullptr;
    QCheckBox* CheckBox_SaveName = nullptr;
    QPushButton* Button1 = nullptr;

    static QString settingsFile(); // <program folder>/INI/Settings.ini

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void connToDB();

    QString userID_;
    QString userName_;
    QString userPassw_;
    QString userAuthority_;
    bool closed_ = false;
};

// "Heslo správcu": the first start's question for the password of the
// administrator "admin"; the password is typed twice.
class TFHesloSpravcu : public QDialog {
    Q_OBJECT
public:
    explicit TFHesloSpravcu(QWidget* parent = nullptr);

    // "Uložiť": a non-empty password typed the same twice closes the dialog
    // as accepted; otherwise the error box and the dialog stays open.
    void BitBtn_UlozitClick();
    // The accepted password; empty until "Uložiť" succeeded.
    QString getPassw() const { return passw_; }

    QLineEdit* Edit_UserName = nullptr;
    QLineEdit* Edit_UserPassw = nullptr;
    QLineEdit* Edit_UserPasswZnova = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr;
    QPushButton* Button_Koniec = nullptr;

private:
    QString passw_;
};
