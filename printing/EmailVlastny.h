#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The e-mail form ("Email"): recipients, subject, body and one attachment,
// sent through the account of Email/connSettings.ini. Recipients and subject
// are kept in INI/Email.ini [MAIL], the body in Email/Body.txt, saved at
// every close.
class TFEmailVlastny : public QDialog {
    Q_OBJECT
public:
    explicit TFEmailVlastny(QWidget* parent = nullptr);

    QLineEdit* Edit_To;
    QLineEdit* Edit_Subject;
    QPlainTextEdit* Memo_Body;
    QLineEdit* Edit_Attachment;
    QPushButton* BitBtn_Attachment;
    QGroupBox* GroupBox1;
    QLineEdit* Edit_Host;
    QPushButton* BitBtn_Send;
    QPushButton* BitBtn_Cancel;

    // The full path of the chosen attachment; empty until one is chosen.
    QString cestaPrilohy() const { return globCestaStr; }

public slots:
    void done(int result) override;

private slots:
    void BitBtn_AttachmentClick();
    void BitBtn_SendClick();
    void BitBtn_CancelClick();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void nacitatNastavenia();
    void ulozitNastavenia();
    bool odoslatEmail();

    QString globCestaStr;
    bool ulozene_ = false;
};
