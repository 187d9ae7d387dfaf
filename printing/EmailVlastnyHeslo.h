#pragma once
#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;

// The SMTP account of Email/connSettings.ini, [SMTP]: "From", "Username",
// and ours "Host", "Port" (587 when missing), "CaFile" (a PEM file of the CA
// to trust, relative to the program folder or absolute). The password is
// never kept in a file: the keyring's for (host, user), else typed.
struct EmailUcet {
    QString from;
    QString username;
    QString host;
    QString port; // as written; empty: 587
    QString caFile;
};

// Reads the account. A "Password" key still in the file is moved into the
// keyring (or, with none, into this session's memory) under the file's
// "Host", else defaultHost, and removed from the file; the user is told.
// While the account names no server or no user it is left where it is.
EmailUcet citatEmailUcet(QWidget* owner, const QString& defaultHost);

// The password for (host, user): the keyring's, this session's, or typed in
// TFEmailHeslo; none when the user gave none. Typed with "Zapamätať heslo"
// it goes into the keyring; where no keyring answers it is kept for the
// session only.
std::optional<QString> hesloPreServer(QWidget* owner, const QString& host, const QString& user);

// The masked password dialog.
class TFEmailHeslo : public QDialog {
    Q_OBJECT
public:
    TFEmailHeslo(QWidget* parent, const QString& host, const QString& user, bool keyringAvailable);

    QString heslo() const;
    bool zapamatat() const;

private:
    QLineEdit* Edit_Heslo;
    QCheckBox* CheckBox_Zapamatat;
};
