#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;

// "O programe": the program's name and version.
class TFFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFFAbout(QWidget* parent = nullptr);

    // Creates the box with the owner, shows it modally and frees it.
    static void showAbout(QWidget* owner);

    // The product name and the version shown, from the version lines of
    // CService::VersionInformation: the product name after the "=" of its
    // line, and the eight characters after the "=" of the file-version line
    // (a blank and the version).
    static void textyVerzie(const QStringList& riadky, QString& program, QString& verzia);

    QTabWidget* PageControl1 = nullptr;
    QLabel* Label_Program = nullptr;
    QLabel* Label_ProgramNazov = nullptr;
    QLabel* Label_Verzia = nullptr;
    QLabel* Label_VerziaCislo = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
};
