/*
 * Lists the user accounts the signed-in user may see and opens the account dialog or deletes from
 * there. The constructor connects the users database, and done() or the destructor disconnects it,
 * whichever comes first. otvorit() checks its arguments, hands them to setParams(), which loads
 * the list, and only then runs the dialog. The combo box and accounts_ are filled in the same
 * order, so the combo index finds the account in current(). Each add, edit or completed delete
 * ends by reloading the list through getParamsFromDB().
 */
#include "TFZoznamUsers.h"

#include "DataModule_AdsUsers.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TFAddUsers.h"
#include "UsersConsolWindowTextU.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFZoznamUsers::TFZoznamUsers(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FZoznamUsers"));
    setWindowTitle(QStringLiteral("Používatelia"));

    ComboBox_UserName = new QComboBox(this);
    ComboBox_UserName->setObjectName(QStringLiteral("ComboBox_UserName"));
    BitBtn_Pridat = new QPushButton(QStringLiteral("Pridať"), this);
    BitBtn_Pridat->setObjectName(QStringLiteral("BitBtn_Pridat"));
    BitBtn_Edit = new QPushButton(QStringLiteral("Edit"), this);
    BitBtn_Edit->setObjectName(QStringLiteral("BitBtn_Edit"));
    BitBtn_Vymazat = new QPushButton(QStringLiteral("Vymazať"), this);
    BitBtn_Vymazat->setObjectName(QStringLiteral("BitBtn_Vymazat"));
    BitBtn_Koniec = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn_Koniec->setObjectName(QStringLiteral("BitBtn_Koniec"));
    // In a QDialog, Enter would otherwise press an auto-default button, which could be "Vymazať".
    for (QPushButton* b : {BitBtn_Pridat, BitBtn_Edit, BitBtn_Vymazat, BitBtn_Koniec})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Používateľské meno:"), ComboBox_UserName);
    const auto& codes = authority::areaCodes();
    for (int i = 0; i < authority::kAreaCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit_") + codes[i]);
        edit->setReadOnly(true);
        // The rights are recorded, not applied: shown nowhere.
        edit->hide();
        Edits_Authority[i] = edit;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn_Pridat);
    buttons->addWidget(BitBtn_Edit);
    buttons->addWidget(BitBtn_Vymazat);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Koniec);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(ComboBox_UserName, &QComboBox::currentIndexChanged, this, [this] { ComboBox_UserNameChange(); });
    connect(BitBtn_Pridat, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { BitBtn_PridatClick(); });
    });
    connect(BitBtn_Edit, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { BitBtn_EditClick(); });
    });
    connect(BitBtn_Vymazat, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { vymazat(); });
    });
    connect(BitBtn_Koniec, &QPushButton::clicked, this, &QDialog::reject);

    // A failed connect leaves the module disconnected; the destructor
    // disconnects whatever happened after it.
    try {
        DM_AdsUsers().connectExisting(CGlobalVar::instance().getDbUsersFilePath());
    } catch (const std::exception& e) {
        // C++ runs no destructor for an object whose constructor throws, so the disconnect has to
        // be made here before the error goes on.
        disconnectUsers();
        rethrowWrapped(e, QStringLiteral("TFZoznamUsers.FormCreate"));
    }
}

TFZoznamUsers::~TFZoznamUsers()
{
    disconnectUsers();
}

// Can be called repeatedly: done() and the destructor both do so. The flag is set before the
// attempt, so a failed disconnect is not retried, and everything is caught because an exception
// must not leave a destructor.
void TFZoznamUsers::disconnectUsers()
{
    if (disconnected_)
        return;
    disconnected_ = true;
    try {
        DM_AdsUsers().adsDisconnect();
    } catch (...) {
    }
}

void TFZoznamUsers::done(int result)
{
    disconnectUsers();
    QDialog::done(result);
}

void TFZoznamUsers::otvorit(QWidget* owner, const QStringList& args)
{
    bool ok = false;
    // A missing argument reads as an empty string, which toInt() rejects, as it does "12a"; a list
    // that is too short therefore opens nothing.
    const int id = args.value(0).toInt(&ok);
    if (!ok || !authority::isAuthorityString(args.value(3)))
        return;
    TFZoznamUsers form(owner);
    form.setParams(id, args.value(1), args.value(2), args.value(3));
    ui::MessageService::instance().execDialog(form, form.objectName(), form.windowTitle());
}

void TFZoznamUsers::setParams(int id, const QString& parUserName, const QString& /*userPassw*/,
                              const QString& parAuthority)
{
    // The list reads no password: the account dialog checks the current
    // one against the account's own row.
    globalID = id;
    // The name has to be set before the load below, because isAdmin() compares it to choose
    // between all accounts and the user's own.
    userName = parUserName;
    globalAuthority = parAuthority;
    getParamsFromDB();
}

bool TFZoznamUsers::isAdmin() const
{
    // Decided by the signed-in name alone; the rights string in globalAuthority plays no part here
    // and is only passed on to the account dialog.
    return userName == authority::kAdminName;
}

void TFZoznamUsers::getParamsFromDB()
{
    try {
        TDM_AdsUsers& users = DM_AdsUsers();
        db::Query& query = users.AdsQ_tbUserAccount;
        if (isAdmin()) {
            query.prepare(users.getAdsConnection(),
                          QStringLiteral("SELECT ID, Name AS Meno, Authority FROM tbUserAccount ORDER BY ID"));
        } else {
            query.prepare(users.getAdsConnection(), QStringLiteral("SELECT ID, Name AS Meno, Authority "
                                                                   "FROM tbUserAccount WHERE ID = ? ORDER BY ID"));
            query.bind(0, globalID);
        }
        // All rows are read before the combo box is touched. On a failure both lists are emptied,
        // so no index can point at an account that is not there.
        accounts_.clear();
        while (query.next())
            accounts_.append(Account{query.asInt(QStringLiteral("ID")), query.asString(QStringLiteral("Meno")),
                                     query.asString(QStringLiteral("Authority"))});
    } catch (const std::exception& e) {
        accounts_.clear();
        ComboBox_UserName->clear();
        rethrowWrapped(e, QStringLiteral("TFZoznamUsers.getParamsFromDB"));
    }
    // Clearing and filling the combo box emit currentIndexChanged, so the change handler already
    // runs during these lines. It finds accounts_ complete, which is why that list is filled
    // first.
    ComboBox_UserName->clear();
    for (const Account& a : std::as_const(accounts_))
        ComboBox_UserName->addItem(a.name);
    BitBtn_Pridat->setEnabled(isAdmin());
    ComboBox_UserName->setCurrentIndex(accounts_.isEmpty() ? -1 : 0);
    // Called explicitly because the index may not have changed: an empty list stays at -1 and
    // emits nothing, yet the buttons still have to be disabled.
    ComboBox_UserNameChange();
}

// The pointer leads into accounts_ and is valid only until the next reload; it is null when
// nothing is selected.
const TFZoznamUsers::Account* TFZoznamUsers::current() const
{
    const int i = ComboBox_UserName->currentIndex();
    return i >= 0 && i < accounts_.size() ? &accounts_[i] : nullptr;
}

void TFZoznamUsers::ComboBox_UserNameChange()
{
    const Account* a = current();
    shown_ = authority::setAuthority(a ? a->authority : QString(), shown_);
    // A level that is neither of the two known ones is shown as empty text.
    for (int i = 0; i < authority::kAreaCount; ++i)
        Edits_Authority[i]->setText(shown_[i] == authority::kRead        ? QStringLiteral("r")
                                        : shown_[i] == authority::kReadWrite ? QStringLiteral("rw")
                                                                             : QString());
    BitBtn_Edit->setEnabled(a != nullptr);
    // Deleting needs the administrator signed in and another account selected, so the button stays
    // disabled on his own row.
    BitBtn_Vymazat->setEnabled(isAdmin() && a && a->name != authority::kAdminName);
}

// Restores the selection after a reload. An ID that is no longer in the list leaves the first
// account selected, as getParamsFromDB() set it.
void TFZoznamUsers::selectID(int id)
{
    for (int i = 0; i < accounts_.size(); ++i)
        if (accounts_[i].id == id) {
            ComboBox_UserName->setCurrentIndex(i);
            break;
        }
    ComboBox_UserNameChange();
}

void TFZoznamUsers::BitBtn_PridatClick()
{
    if (!isAdmin())
        return;
    {
        TFAddUsers dialog(this);
        dialog.addNewUser(-1);
        dialog.execModal();
    }
    getParamsFromDB();
}

void TFZoznamUsers::BitBtn_EditClick()
{
    const Account* a = current();
    if (!a)
        return;
    // A copy, because getParamsFromDB() clears accounts_ and would leave the pointer dangling
    // before selectID() needs the ID.
    const Account account = *a;
    {
        TFAddUsers dialog(this);
        dialog.edit(account.id, account.name, account.authority, globalAuthority);
        dialog.execModal();
    }
    getParamsFromDB();
    selectID(account.id);
}

void TFZoznamUsers::vymazat()
{
    const Account* a = current();
    if (!isAdmin() || !a)
        return;
    // Copied so that the question's event loop and the later reload cannot affect which account is
    // deleted.
    const Account account = *a;
    ui::MessageService& messages = ui::MessageService::instance();
    if (messages.question(this, QGuiApplication::applicationDisplayName(), CUsersConsolWindowText::getText(5),
                          {ui::Answer::Yes, ui::Answer::No})
        != ui::Answer::Yes)
        return;
    // The disabled button normally prevents this case; a direct call gets here and is told so
    // after answering the question.
    if (account.name == authority::kAdminName) {
        messages.information(this, QGuiApplication::applicationDisplayName(),
                             QStringLiteral("Používateľské meno: 'admin' vymazať nesmie!!"));
        return;
    }
    qint64 deleted = 0;
    try {
        // By ID; the administrator's row never, whatever it is called by now.
        deleted = DM_AdsUsers().getAdsConnection().execute(db::Statement{
            QStringLiteral("DELETE FROM tbUserAccount WHERE ID = ? AND Name <> ?"), {account.id, authority::kAdminName}});
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFZoznamUsers.vymazat"));
    }
    // Zero rows mean that the account is gone or that its row now bears the administrator's name;
    // the reload below shows which.
    if (deleted == 0)
        showErrorBox(CErrorText::instance().getErrorMsg(50) + QStringLiteral("!"), QStringLiteral("050"), this);
    getParamsFromDB();
}
