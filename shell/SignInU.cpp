/*
 * Signs a user in against the users database and leaves the result in the sign-in values of
 * CGlobalVar. runSignIn drives it: it empties those values, has ensureUsersDatabase make sure an
 * account exists, then shows TFSignIn. The dialog reads the remembered name and connects when
 * constructed, Button1Click fills its private user fields on a match, and FormClose publishes them
 * and disconnects. An empty user name stands for "nobody signed in" throughout, so both a
 * cancelled dialog and a wrong password leave it empty.
 */
#include "SignInU.h"
#include "DataModuleSupport.h"

#include "DataModule_AdsUsers.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PasswordHashU.h"
#include "ProgramInfo.h"
#include "UserAuthorityU.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// FormCreate reads and FormClose writes the remembered name under this one section, so both have
// to keep using it.
const QString kUsersSection = QStringLiteral("users");

// The sign-in's edits: the text is selected and the box turns yellow while
// it has the focus.
class SignInEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The yellow base is set on the edit's own palette, which overrides the inherited one until
    // the focus leaves.
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::yellow);
        setPalette(pal);
        // After the mouse press that gave the focus has placed the cursor.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
    // An empty palette drops the edit's own override, so the colours come from the parent or style
    // again and no old colour has to be remembered.
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        setPalette(QPalette());
    }
};

// Run before a sign-in and again when one fails, so that the values of an earlier user can't be
// taken for the result.
void clearSignInValues()
{
    CGlobalVar& g = CGlobalVar::instance();
    g.setprogUserID(QString());
    g.setprogUserName(QString());
    g.setprogUserPassw(QString());
    g.setprogUserAuthority(QString());
}

// Closes the users database when the scope ends, whatever happened.
struct UsersDisconnect {
    // Runs during stack unwinding too. An exception leaving a destructor would end the program, so
    // a failing disconnect is swallowed.
    ~UsersDisconnect()
    {
        try {
            DM_AdsUsers().adsDisconnect();
        } catch (...) {
        }
    }
};

QLineEdit* passwordEdit(QWidget* parent, const QString& name)
{
    auto* edit = new SignInEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// ---- TFSignIn --------------------------------------------------------------

TFSignIn::TFSignIn(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FSignIn"));
    setWindowTitle(QStringLiteral("Prihlásiť sa"));

    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    Panel_Main->setFrameShape(QFrame::StyledPanel);

    Edit_UserName = new SignInEdit(Panel_Main);
    Edit_UserName->setObjectName(QStringLiteral("Edit_UserName"));
    // Set before FormCreate fills the edit; a longer remembered name is cut to 25 characters by
    // setText.
    Edit_UserName->setMaxLength(25);
    Edit_UserPassw = passwordEdit(Panel_Main, QStringLiteral("Edit_UserPassw"));

    CheckBox_SaveName = new QCheckBox(QStringLiteral("Zapamätať si meno používateľa"), Panel_Main);
    CheckBox_SaveName->setObjectName(QStringLiteral("CheckBox_SaveName"));

    Button1 = new QPushButton(QStringLiteral("Prihlásiť sa"), Panel_Main);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Meno"), Edit_UserName);
    form->addRow(QStringLiteral("Heslo"), Edit_UserPassw);
    auto* panelLayout = new QVBoxLayout(Panel_Main);
    panelLayout->addLayout(form);
    panelLayout->addWidget(CheckBox_SaveName);
    panelLayout->addWidget(Button1, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel_Main);
    setMinimumWidth(320);

    Edit_UserName->installEventFilter(this);
    Edit_UserPassw->installEventFilter(this);

    // Comes last because it fills the edit and the check box created above.
    FormCreate();
}

// Only for a dialog that goes away without FormClose, for example when an exception unwinds
// runSignIn. It just disconnects: no settings are written and no sign-in values are published.
TFSignIn::~TFSignIn()
{
    if (closed_)
        return;
    try {
        DM_AdsUsers().adsDisconnect();
    } catch (...) {
    }
}

QString TFSignIn::settingsFile()
{
    return platform::programPath(QStringLiteral("INI/Settings.ini"));
}

// Fills the dialog from the settings file, opens the users database and starts with empty user
// fields, which FormClose would publish as "nobody signed in".
void TFSignIn::FormCreate()
{
    const ini::IniFile settings(settingsFile());
    Edit_UserName->setText(settings.readString(kUsersSection, QStringLiteral("userName")));
    // Only the exact text "True" ticks the box; a missing key falls back to "False".
    CheckBox_SaveName->setChecked(settings.readString(kUsersSection, QStringLiteral("saveName"),
                                                      QStringLiteral("False"))
                                  == QLatin1String("True"));
    connToDB();
    userID_.clear();
    userName_.clear();
    userPassw_.clear();
    userAuthority_.clear();
}

void TFSignIn::connToDB()
{
    // A file gone meanwhile leaves the module disconnected; the sign-in then
    // says so.
    DM_AdsUsers().setConnectToDefDBWithReindex(CGlobalVar::instance().getDbUsersFilePath(), stADS_LOCAL,
                                               QStringLiteral("AdsSys"), QString());
}

// Tells its two failures apart by found and userName_. With no row for the name, found is false
// and message 50 appears. With a row but a wrong password, found is true while userName_ is still
// empty, giving message 49. In both cases the dialog stays open for another try.
void TFSignIn::Button1Click()
{
    ui::guardHandler(
        this,
        [this] {
            bool found = false;
            // Tries again when the connection made at construction didn't succeed or has been
            // closed since.
            if (!DM_AdsUsers().getAdsConnection().isOpen())
                DM_AdsUsers().connectExisting(CGlobalVar::instance().getDbUsersFilePath());
            {
                // The block ends the query before accept(), because accept() leads through done()
                // and FormClose to the disconnect.
                db::Query query(DM_AdsUsers().getAdsConnection(),
                                QStringLiteral("SELECT ID, Name, Passw, Authority FROM tbUserAccount "
                                               "WHERE Name = ? ORDER BY ID LIMIT 1"));
                query.bind(0, Edit_UserName->text());
                found = query.next();
                // The typed text is checked against the stored hash. The fields are filled only on
                // a match, and userPassw_ takes the stored value, not the typed one.
                if (found && passwordhash::verifyPassword(Edit_UserPassw->text(), query.asString("Passw"))) {
                    userID_ = query.asString("ID");
                    userName_ = query.asString("Name");
                    userPassw_ = query.asString("Passw");
                    userAuthority_ = query.asString("Authority");
                }
            }
            if (!found) {
                showErrorBox(CErrorText::instance().getErrorMsg(50) + QStringLiteral("!"), QStringLiteral("050"), this);
                return;
            }
            if (userName_.isEmpty()) {
                showErrorBox(CErrorText::instance().getErrorMsg(49) + QStringLiteral("!"), QStringLiteral("049"), this);
                return;
            }
            accept();
        },
        QStringLiteral("TFSignIn.Button1Click"));
}

// accept() and reject() both end here, so the result is published before the dialog's event loop
// returns to runSignIn.
void TFSignIn::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Saves the name choice, publishes the user fields and disconnects, in that order. A failure to
// write the settings is shown but doesn't stop the sign-in, since its catch ends before the values
// are set.
void TFSignIn::FormClose()
{
    if (closed_)
        return;
    // Set before the work, so a second call does nothing even if it comes while an error box is
    // showing. runSignIn relies on this when it calls FormClose after done() already has.
    closed_ = true;
    try {
        platform::makeFolders(QFileInfo(settingsFile()).absolutePath());
        ini::IniFile settings(settingsFile());
        const bool save = CheckBox_SaveName->isChecked();
        // With the box unticked, an empty name overwrites the one remembered earlier. This happens
        // on a cancelled sign-in as well.
        settings.writeString(kUsersSection, QStringLiteral("userName"), save ? Edit_UserName->text() : QString());
        settings.writeString(kUsersSection, QStringLiteral("saveName"),
                             save ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception& e) {
        showErrorBox(wrappedMessage(e, QStringLiteral("TFSignIn.FormClose")), QStringLiteral("???"), this);
    }
    CGlobalVar& g = CGlobalVar::instance();
    g.setprogUserID(userID_);
    g.setprogUserName(userName_);
    g.setprogUserPassw(userPassw_);
    g.setprogUserAuthority(userAuthority_);
    ui::guardHandler(this, [] { DM_AdsUsers().adsDisconnect(); }, QStringLiteral("TFSignIn.FormClose"));
}

// Handles Enter and the arrow keys of the two edits before the edits see them. Returning true
// matters: an Enter passed on would reach QDialog, which clicks the default button, so Enter in
// the name would sign in at once and Enter in the password would do so twice.
bool TFSignIn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit_UserName || watched == Edit_UserPassw)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Shift held, the keys keep their normal handling.
        if (!(key->modifiers() & Qt::ShiftModifier)) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // With the password typed, Enter signs in as the default button does.
                if (watched == Edit_UserPassw) {
                    Button1->click();
                    return true;
                }
                focusNextChild();
                return true;
            case Qt::Key_Down:
                focusNextChild();
                return true;
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog itself rejects on Esc, so the key is consumed here even when the dialog is to stay open.
void TFSignIn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc closes only from the panel itself, never from an edit.
        if (focusWidget() == Panel_Main)
            reject();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFSignIn::ensureUsersDatabase(QWidget* parent, bool* adminCreated)
{
    if (adminCreated)
        *adminCreated = false;
    try {
        const QString path = CGlobalVar::instance().getDbUsersFilePath();
        // Made with its unique index on the name, by which a sign-in finds
        // its account.
        if (!QFileInfo::exists(path))
            createUsersDatabase(path);

        TDM_AdsUsers& users = DM_AdsUsers();
        // A second name of the file (a member's hard link, maybe outside
        // the folder) goes while nobody has it open: a copy takes its name.
        if (!users.getAdsConnection().isOpen() && datamodule::maDruheMeno(path))
            datamodule::datJedineMeno(path);
        // Declared before connecting, so each way out from here on disconnects, including a failed
        // connect and the early returns. Objects declared later, such as the query and the
        // question dialog, are destroyed before it.
        UsersDisconnect disconnect;
        users.connectExisting(path);
        {
            // The block finishes the count query before the question is shown and the account is
            // inserted.
            db::Query count(users.getAdsConnection(), QStringLiteral("SELECT count(*) FROM tbUserAccount"));
            if (count.next() && count.asInt64(0) > 0)
                return true;
        }

        TFHesloSpravcu question(parent);
        const int result = ui::MessageService::instance().execDialog(question, QStringLiteral("FHesloSpravcu"),
                                                                      question.windowTitle());
        // Nothing has been inserted at this point, so after a cancel the table is still empty and
        // the next start asks again.
        if (result != QDialog::Accepted || question.getPassw().isEmpty())
            return false;
        // MAX over an empty table gives NULL but still one row, so COALESCE makes the first ID 0 +
        // 1 = 1. The password is stored only as its hash.
        users.adsConnExecute2(db::Statement{
            QStringLiteral("INSERT INTO tbUserAccount (ID, Name, Passw, Authority) "
                           "SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, ? FROM tbUserAccount"),
            {authority::kAdminName, passwordhash::hashPassword(question.getPassw()), authority::kAdminAuthority}});
        if (adminCreated)
            *adminCreated = true;
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFSignIn.ensureUsersDatabase"));
    }
}

// Success is judged by the published user name, not by the dialog's result code.
// ensureUsersDatabase stays outside the try because it wraps its own exceptions.
bool TFSignIn::runSignIn(QWidget* parent)
{
    clearSignInValues();
    bool adminCreated = false;
    if (!ensureUsersDatabase(parent, &adminCreated))
        return false;
    try {
        TFSignIn dialog(parent);
        // A remembered name takes precedence over the name of the administrator just created.
        if (adminCreated && dialog.Edit_UserName->text().isEmpty())
            dialog.Edit_UserName->setText(authority::kAdminName);
        // With a name already filled in, only the password is left to type.
        if (!dialog.Edit_UserName->text().isEmpty())
            dialog.Edit_UserPassw->setFocus();
        ui::MessageService::instance().execDialog(dialog, QStringLiteral("FSignIn"), dialog.windowTitle());
        // Covers an execDialog that returns without passing through done(); otherwise it has no
        // effect.
        dialog.FormClose();
    } catch (const std::exception& e) {
        // The dialog is already destroyed here, but FormClose may have published values before the
        // failure.
        clearSignInValues();
        rethrowWrapped(e, QStringLiteral("TFSignIn.runSignIn"));
    }
    return !CGlobalVar::instance().getprogUserName().isEmpty();
}

// ---- TFHesloSpravcu ----------------------------------------------------------

TFHesloSpravcu::TFHesloSpravcu(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FHesloSpravcu"));
    setWindowTitle(QStringLiteral("Heslo správcu"));

    auto* info = new QLabel(QStringLiteral("Prvé spustenie programu: zadajte heslo správcu programu."), this);
    info->setObjectName(QStringLiteral("Label_Info"));
    info->setWordWrap(true);

    Edit_UserName = new SignInEdit(this);
    Edit_UserName->setObjectName(QStringLiteral("Edit_UserName"));
    Edit_UserName->setText(authority::kAdminName);
    Edit_UserName->setReadOnly(true);
    // The name is fixed, so Tab goes past it and the typing starts in the password.
    Edit_UserName->setFocusPolicy(Qt::NoFocus);
    Edit_UserPassw = passwordEdit(this, QStringLiteral("Edit_UserPassw"));
    Edit_UserPasswZnova = passwordEdit(this, QStringLiteral("Edit_UserPasswZnova"));

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Ulozit->setDefault(true);
    Button_Koniec = new QPushButton(QStringLiteral("Koniec"), this);
    Button_Koniec->setObjectName(QStringLiteral("Button_Koniec"));
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });
    connect(Button_Koniec, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Používateľské meno:"), Edit_UserName);
    form->addRow(QStringLiteral("Používateľské heslo:"), Edit_UserPassw);
    form->addRow(QStringLiteral("Znova používateľské heslo:"), Edit_UserPasswZnova);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(Button_Koniec);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    Edit_UserPassw->setFocus();
}

// Checks for an empty password first, then compares both entries exactly, including case. For
// "abc" and "Abc" message 51 appears and passw_ stays empty.
void TFHesloSpravcu::BitBtn_UlozitClick()
{
    const QString passw = Edit_UserPassw->text();
    if (passw.isEmpty()) {
        showErrorBox(QStringLiteral("Používateľské heslo: ") + CErrorText::instance().getErrorMsg(1)
                         + QStringLiteral("!"),
                     QStringLiteral("001"), this);
        Edit_UserPassw->setFocus();
        return;
    }
    if (passw != Edit_UserPasswZnova->text()) {
        showErrorBox(CErrorText::instance().getErrorMsg(51) + QStringLiteral("!"), QStringLiteral("051"), this);
        Edit_UserPassw->setFocus();
        return;
    }
    // Set only after both checks, because ensureUsersDatabase hashes and stores whatever
    // getPassw() returns.
    passw_ = passw;
    accept();
}
