#pragma once
#include "UserAuthorityU.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Používatelia": the program users' accounts. The administrator (signed in
// as "admin") sees all of them and may add and delete; anyone else sees and
// edits only his own. The users database is connected while the list is open.
class TFZoznamUsers : public QDialog {
    Q_OBJECT
public:
    explicit TFZoznamUsers(QWidget* parent = nullptr);
    ~TFZoznamUsers() override;

    // The main window's opener: {ID, name, password hash, rights} of the
    // signed-in user. An ID that is no whole number or a malformed rights
    // string opens nothing.
    static void otvorit(QWidget* owner, const QStringList& args);

    // The signed-in user; loads the list.
    void setParams(int id, const QString& userName, const QString& userPassw, const QString& parAuthority);
    // (Re)loads the list and selects its first account.
    void getParamsFromDB();

    // "Pridať", "Edit", "Vymazať" (each refuses what its button would not allow).
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    void vymazat();

    QComboBox* ComboBox_UserName = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;
    QPushButton* BitBtn_Edit = nullptr;
    QPushButton* BitBtn_Vymazat = nullptr;
    QPushButton* BitBtn_Koniec = nullptr;
    // The shown levels ("r", "rw") of FaP … Zn: read-only and hidden.
    std::array<QLineEdit*, authority::kAreaCount> Edits_Authority{};

public slots:
    void done(int result) override;

private:
    struct Account {
        int id = 0;
        QString name;
        QString authority;
    };

    bool isAdmin() const;
    const Account* current() const;
    void ComboBox_UserNameChange();
    void selectID(int id);
    void disconnectUsers();

    int globalID = 0;
    QString userName;
    QString globalAuthority;
    QList<Account> accounts_;
    authority::Levels shown_{};
    bool disconnected_ = false;
};
