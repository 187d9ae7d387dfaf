/*
 * Builds a dialog for composing and sending one e-mail with an optional attachment, and keeps its
 * fields between uses. The constructor creates the widgets and then fills them from INI files and
 * a body text file under the program folder. Sending checks the account settings and the input in
 * steps, asks for the password last, and closes the dialog only on success. Both accepting and
 * rejecting pass through done(), which writes the recipient, subject and body back. The chosen
 * attachment travels from the file picker to the send step through globCestaStr.
 */
#include "EmailVlastny.h"

#include "EditorDialog.h"
#include "EmailVlastnyHeslo.h"
#include "ExportPath.h"
#include "FileAccess.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MailSender.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SendCustomEmailU.h"
#include "TextFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kMail = QStringLiteral("MAIL");
const QString kAttachmentSection = QStringLiteral("lastdirKontEmailAttachment");

QString emailIni()
{
    return platform::programPath(QStringLiteral("INI/Email.ini"));
}

QString bodyFile()
{
    return platform::programPath(QStringLiteral("Email/Body.txt"));
}

// Shared error box for loading, saving and sending; the prefix is added here, so callers pass bare
// text.
void chyba(QWidget* owner, const QString& text)
{
    ui::MessageService::instance().error(owner, QGuiApplication::applicationDisplayName(),
                                         QStringLiteral("ERROR: ") + text);
}

} // namespace

// Widgets are created first, then signals, event filters and tab order, and the stored values are
// loaded last because nacitatNastavenia() writes into the edits. The loading step can already show
// an error box, before the dialog itself is visible.
TFEmailVlastny::TFEmailVlastny(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFEmailVlastny"));
    setWindowTitle(QStringLiteral("Email"));
    resize(620, 520);

    auto* grid = new QGridLayout(this);
    // The buddy is the widget that takes focus for the label. For the attachment row that is the
    // button, since its edit accepts no focus.
    auto popis = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };

    Edit_To = new ui::FieldEdit(this);
    Edit_To->setObjectName(QStringLiteral("Edit_To"));
    grid->addWidget(popis(QStringLiteral("Komu:"), Edit_To), 0, 0);
    grid->addWidget(Edit_To, 0, 1, 1, 2);

    Edit_Subject = new ui::FieldEdit(this);
    Edit_Subject->setObjectName(QStringLiteral("Edit_Subject"));
    grid->addWidget(popis(QStringLiteral("Predmet:"), Edit_Subject), 1, 0);
    grid->addWidget(Edit_Subject, 1, 1, 1, 2);

    Memo_Body = new QPlainTextEdit(this);
    Memo_Body->setObjectName(QStringLiteral("Memo_Body"));
    // Tab moves on to the attachment button instead of inserting a tab character, so the keyboard
    // can leave the body.
    Memo_Body->setTabChangesFocus(true);
    grid->addWidget(Memo_Body, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    Edit_Attachment = new QLineEdit(this);
    Edit_Attachment->setObjectName(QStringLiteral("Edit_Attachment"));
    // Shows the chosen file; only the dialog chooses it.
    Edit_Attachment->setReadOnly(true);
    Edit_Attachment->setFocusPolicy(Qt::NoFocus);
    BitBtn_Attachment = new QPushButton(QStringLiteral("…"), this);
    BitBtn_Attachment->setObjectName(QStringLiteral("BitBtn_Attachment"));
    grid->addWidget(popis(QStringLiteral("Príloha:"), BitBtn_Attachment), 3, 0);
    grid->addWidget(Edit_Attachment, 3, 1);
    grid->addWidget(BitBtn_Attachment, 3, 2);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* hostLayout = new QHBoxLayout(GroupBox1);
    Edit_Host = new ui::FieldEdit(GroupBox1);
    Edit_Host->setObjectName(QStringLiteral("Edit_Host"));
    // The label is created as a child of the dialog, but adding it to this layout reparents it to
    // GroupBox1.
    hostLayout->addWidget(popis(QStringLiteral("Host:"), Edit_Host));
    hostLayout->addWidget(Edit_Host);
    grid->addWidget(GroupBox1, 4, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn_Send = new QPushButton(QStringLiteral("Odoslať"), this);
    BitBtn_Send->setObjectName(QStringLiteral("BitBtn_Send"));
    // With autoDefault off, Qt does not pick this button as the dialog's default, so a stray Enter
    // does not send the mail.
    BitBtn_Send->setAutoDefault(false);
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    BitBtn_Cancel->setAutoDefault(false);
    buttons->addWidget(BitBtn_Send);
    buttons->addWidget(BitBtn_Cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    connect(BitBtn_Attachment, &QPushButton::clicked, this, &TFEmailVlastny::BitBtn_AttachmentClick);
    connect(BitBtn_Send, &QPushButton::clicked, this, &TFEmailVlastny::BitBtn_SendClick);
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &TFEmailVlastny::BitBtn_CancelClick);
    // The casts give the braced list a single element type, which the range-for needs. Memo_Body
    // is left out on purpose of the filter's key handling: there Enter must add a line and the
    // arrows must move the cursor.
    for (QWidget* w : {static_cast<QWidget*>(Edit_To), static_cast<QWidget*>(Edit_Subject),
                       static_cast<QWidget*>(Edit_Host)})
        w->installEventFilter(this);

    setTabOrder(Edit_To, Edit_Subject);
    setTabOrder(Edit_Subject, Memo_Body);
    setTabOrder(Memo_Body, BitBtn_Attachment);
    setTabOrder(BitBtn_Attachment, Edit_Host);
    setTabOrder(Edit_Host, BitBtn_Send);
    setTabOrder(BitBtn_Send, BitBtn_Cancel);

    nacitatNastavenia();
}

// The host comes from the connection settings, while recipient and subject come from a different
// INI file. A missing body file simply leaves the memo empty; a file that exists but fails to read
// is reported and the dialog still opens.
void TFEmailVlastny::nacitatNastavenia()
{
    Edit_Host->setText(ini::IniFile(platform::programPath(QStringLiteral("Email/connSettings.ini")))
                           .readString(QStringLiteral("SMTP"), QStringLiteral("Host"))
                           .trimmed());
    const ini::IniFile ini(emailIni());
    Edit_To->setText(ini.readString(kMail, QStringLiteral("To")));
    Edit_Subject->setText(ini.readString(kMail, QStringLiteral("Subject")));
    if (QFileInfo::exists(bodyFile())) {
        try {
            Memo_Body->setPlainText(platform::splitLines(platform::readTextFile(bodyFile())).join(QLatin1Char('\n')));
        } catch (const platform::PlainException& e) {
            chyba(this, e.message());
        }
    }
}

// Host is not written back, so an edited host applies only to this dialog instance. The INI file
// is committed before the body is handled, so a failure while saving the body leaves the new
// recipient and subject stored.
void TFEmailVlastny::ulozitNastavenia()
{
    ini::IniFile ini(emailIni());
    ini.beginBatch();
    ini.writeString(kMail, QStringLiteral("To"), Edit_To->text());
    ini.writeString(kMail, QStringLiteral("Subject"), Edit_Subject->text());
    ini.commit();

    // The body file sits in a subfolder, which has to exist before the file can be saved.
    platform::makeFolders(QFileInfo(bodyFile()).absolutePath());
    QByteArray obsah;
    // Each line is ended with CRLF, the last one included: the lines "a" and "b" are stored as
    // "a\r\nb\r\n".
    for (const QString& riadok : platform::splitLines(Memo_Body->toPlainText()))
        obsah += riadok.toUtf8() + "\r\n";
    platform::saveFile(bodyFile(), obsah);
}

// QDialog's accept() and reject() both end here, as does closing by Escape or the window frame, so
// this one override covers them all.
void TFEmailVlastny::done(int result)
{
    if (!ulozene_) {
        // Set before the attempt, so a failed save is reported once and not repeated if done()
        // runs again. The failure does not keep the dialog open.
        ulozene_ = true;
        try {
            ulozitNastavenia();
        } catch (const platform::PlainException& e) {
            chyba(this, e.message());
        }
    }
    QDialog::done(result);
}

void TFEmailVlastny::BitBtn_AttachmentClick()
{
    try {
        const QString dialogIni = CGlobalVar::instance().getDialogIniFile();
        const QString ulozena = ini::IniFile(dialogIni).readString(kAttachmentSection, QStringLiteral("value"));
        // The stored value is a full file path, of which only the folder is reused: "/a/b/c.pdf"
        // opens the picker in "/a/b". The old file is not attached again.
        const QString priecinok = ulozena.isEmpty() ? QDir::currentPath() : QFileInfo(ulozena).absolutePath();

        QFileDialog dialog(this, QStringLiteral("Príloha"), priecinok);
        dialog.setObjectName(QStringLiteral("OpenDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filtre{QStringLiteral("PDF files (*.pdf)"), QStringLiteral("Zip files (*.zip)"),
                                 QStringLiteral("Rar files (*.rar)")};
        dialog.setNameFilters(filtre);
        dialog.selectNameFilter(filtre.constFirst());
        if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("OpenDialog"), priecinok)
            != QDialog::Accepted)
            return;
        const QStringList subory = dialog.selectedFiles();
        if (subory.isEmpty() || subory.constFirst().isEmpty())
            return;
        // The full path is kept here for sending because the edit shows a shortened form, so its
        // text must not be used as a path.
        globCestaStr = QFileInfo(subory.constFirst()).absoluteFilePath();
        ui::rememberValue(dialogIni, kAttachmentSection, QStringLiteral("value"), globCestaStr);
        ui::showPathElided(Edit_Attachment, globCestaStr);
    } catch (const std::exception& e) {
        ui::MessageService::instance().error(this, QGuiApplication::applicationDisplayName(),
                                             platform::exceptionClassName(e) + QStringLiteral(" - ")
                                                 + platform::exceptionMessage(e)
                                                 + QStringLiteral(">>TFEmailVlastny.BitBtn_AttachmentClick"));
    }
}

void TFEmailVlastny::BitBtn_SendClick()
{
    // On failure the dialog stays open with the input intact, so the user can correct it and try
    // again.
    if (odoslatEmail())
        accept();
}

void TFEmailVlastny::BitBtn_CancelClick()
{
    reject();
}

// Returns true only when the final setSettings() call does. Each earlier check that fails reports
// its own error and returns false.
bool TFEmailVlastny::odoslatEmail()
{
    const QString host = Edit_Host->text().trimmed();
    EmailUcet ucet;
    try {
        ucet = citatEmailUcet(this, host);
    } catch (const std::exception& e) {
        chyba(this, platform::exceptionMessage(e));
        return false;
    }
    const QString subor = QStringLiteral("Email/connSettings.ini");
    if (ucet.from.isEmpty()) {
        chyba(this, QStringLiteral("V súbore %1 chýba odosielateľ ([SMTP] From); e-mail nebol odoslaný.").arg(subor));
        return false;
    }
    if (ucet.username.isEmpty()) {
        chyba(this,
              QStringLiteral("V súbore %1 chýba používateľské meno ([SMTP] Username); e-mail nebol odoslaný.").arg(subor));
        return false;
    }
    // An empty setting keeps 587. Otherwise "465" is accepted, "abc" fails the conversion, and
    // "70000" converts but falls outside 1 to 65535.
    int port = 587;
    if (!ucet.port.isEmpty()) {
        bool ok = false;
        port = ucet.port.toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            chyba(this, QStringLiteral("Port „%1“ v súbore %2 ([SMTP] Port) nie je platné číslo portu; e-mail nebol "
                                       "odoslaný.")
                            .arg(ucet.port, subor));
            return false;
        }
    }
    // An empty path stays empty and an absolute one is used unchanged; a relative path is resolved
    // against the program folder, not the current directory.
    const QString caFile = ucet.caFile.isEmpty() || QDir::isAbsolutePath(ucet.caFile)
        ? ucet.caFile
        : platform::programPath(ucet.caFile);

    // The input is checked before the password is asked for.
    mail::Account account;
    account.host = host;
    account.port = port;
    account.user = ucet.username;
    mail::Message message;
    message.from = ucet.from;
    message.recipients = mail::splitAddresses(Edit_To->text());
    message.attachment = globCestaStr;
    try {
        mail::check(account, message);
    } catch (const mail::Error& e) {
        chyba(this, e.message());
        return false;
    }

    const auto heslo = hesloPreServer(this, host, ucet.username);
    if (!heslo)
        return false;

    CSendCustomEmail sender(this);
    // Port and CA file are handed over first, since setSettings() takes neither of them and its
    // result decides whether the dialog closes.
    sender.setConnection(port, caFile);
    return sender.setSettings(host, ucet.from, Edit_To->text(), Edit_Subject->text(), globCestaStr, ucet.username,
                              *heslo, platform::splitLines(Memo_Body->toPlainText()));
}

// Lets Enter and Down move to the next field and Up to the previous one, in the tab order set by
// the constructor. Returning true consumes the key, so Enter does not also reach the dialog's own
// handling. With Shift held, the keys pass through untouched.
bool TFEmailVlastny::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (!shift && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down)) {
            focusNextChild();
            return true;
        }
        if (!shift && key->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
