/*
 * Adds a user account or changes an existing one; a globalID of -1 means a new account throughout.
 * addNewUser() or edit() has to run before the dialog is shown, because showEvent() reads globalID
 * to decide whether to queue the current-password check. For an existing account, Timer1Timer()
 * either fills the password edits and sets verified_, or shuts the dialog through closeNow().
 * controllBeforePost() checks the input and ulozitUdaje() writes the row, refusing an existing
 * account while verified_ is false. Once skip_ is set, done() bypasses the editor base class.
 */
#include "TFAddUsers.h"

#include "DataModule_AdsUsers.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "MessageService.h"
#include "PasswordHashU.h"
#include "TFAddActualPassw.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QShowEvent>
#include <QTimer>

namespace {

// The width of tbUserAccount.Name and of the sign-in's name edit.
constexpr int kNameLength = 25;

// The areas' labels and groups, in the order of authority::areaCodes().
struct Area {
    const char* label;
    int group;
};
// Entry i belongs to areaCodes()[i] and ComboBoxes[i], so the order here must follow the codes.
// The number indexes kGroups, kGroupNames and GroupBoxes: entry 5 has group 1, so its selector
// lands in the "Pokladňa" box.
const Area kAreas[authority::kAreaCount] = {
    {"Prijaté faktúry-FaP", 0}, {"Vystavené faktúry-FaV", 0}, {"Prijaté dobropisy-DoP", 0},
    {"Vystavené dobrop.-DoV", 0}, {"Zálohová faktúra-FaZ", 0}, {"Pokladňa", 1},
    {"Účtovný denník", 2}, {"Základné nastavenia", 3},
};
const char* const kGroups[] = {"Kniha faktúr", "Pokladňa", "Účtovný denník", "Základné nastavenia"};
const char* const kGroupNames[] = {"GroupBox_KnihaFaktur", "GroupBox_Pokladna", "GroupBox_UctDennik",
                                   "GroupBox_ZaklNastavenia"};

// A name a sign-in can type: no line breaks or other control characters.
bool hasControlChars(const QString& text)
{
    // controllUserName() passes the untrimmed text, so a name with a tab at its end is refused
    // here although trimming would have removed the tab.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

TFAddUsers::TFAddUsers(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddUsers"));
    setWindowTitle(QStringLiteral("Pridať používateľa"));

    // No length cut: a longer pasted name is refused by the check, not shortened.
    Edit_UserName = addEdit(QStringLiteral("Edit_UserName"), QStringLiteral("Používateľské meno:"), 0);
    Edit_UserName->setValidator(new ui::LimitValidator(Edit_UserName, ui::LimitValidator::Chars::Any, kNameLength));
    Edit_UserPassw = addEdit(QStringLiteral("Edit_UserPassw"), QStringLiteral("Používateľské heslo:"), 0);
    Edit_UserPassw->setEchoMode(QLineEdit::Password);
    Edit_UserPasswZnova =
        addEdit(QStringLiteral("Edit_UserPasswZnova"), QStringLiteral("Znova používateľské heslo:"), 0);
    Edit_UserPasswZnova->setEchoMode(QLineEdit::Password);

    QFormLayout* groupLayouts[4] = {};
    for (int g = 0; g < 4; ++g) {
        GroupBoxes[g] = new QGroupBox(QString::fromUtf8(kGroups[g]), Panel_Main);
        GroupBoxes[g]->setObjectName(QString::fromLatin1(kGroupNames[g]));
        groupLayouts[g] = new QFormLayout(GroupBoxes[g]);
        fieldsLayout()->addRow(GroupBoxes[g]);
    }
    const auto& codes = authority::areaCodes();
    for (int i = 0; i < authority::kAreaCount; ++i) {
        auto* combo = new QComboBox(GroupBoxes[kAreas[i].group]);
        combo->setObjectName(QStringLiteral("ComboBox_") + codes[i]);
        // The position of an item is its level: shownLevels() stores the combo index as it stands
        // and showLevels() sets it back. Reordering these two texts would change the meaning of
        // saved rights.
        combo->addItems({QStringLiteral("r"), QStringLiteral("rw")});
        combo->setCurrentIndex(authority::kReadWrite);
        groupLayouts[kAreas[i].group]->addRow(QString::fromUtf8(kAreas[i].label), combo);
        ComboBoxes[i] = combo;
        watch(combo);
    }
    // The rights are recorded, not applied: their selectors stay hidden.
    for (QGroupBox* group : GroupBoxes)
        group->hide();
    preparedLevels_ = authority::allLevels(authority::kReadWrite);
}

TFAddUsers::~TFAddUsers() = default;

// Passing -1 is what makes this a new account: it skips the password prompt, lets ulozitUdaje()
// save without verified_ and selects the INSERT.
void TFAddUsers::addNewUser(int id)
{
    globalID = id;
    EditUserNameText.clear();
    storedAuthority_.clear();
    Edit_UserName->clear();
    Edit_UserPassw->clear();
    Edit_UserPasswZnova->clear();
    preparedLevels_ = authority::allLevels(authority::kReadWrite);
    showLevels(preparedLevels_);
    setNewRecord(false);
    startChangeTimer();
}

// The stored name and rights are kept beside the edits: EditUserNameText decides whether this is
// the administrator's account, and storedAuthority_ is what an untouched rights selection writes
// back.
void TFAddUsers::edit(int id, const QString& userName, const QString& userAuthority, const QString& author)
{
    globalID = id;
    globAuthor = author;
    EditUserNameText = userName;
    storedAuthority_ = userAuthority;
    Edit_UserName->setText(userName);
    // Never the stored text: the current-password check fills them.
    Edit_UserPassw->clear();
    Edit_UserPasswZnova->clear();
    // Kept as the baseline that ulozitUdaje() compares with the selectors to see whether the
    // rights were changed.
    preparedLevels_ = authority::setAuthority(userAuthority, authority::allLevels(authority::kReadWrite));
    showLevels(preparedLevels_);
    setEnabledByAuthor();
    setNewRecord(false);
    startChangeTimer();
}

void TFAddUsers::setEnabledByAuthor()
{
    // Nobody renames the administrator, himself included.
    const bool admin = globalID != -1 && EditUserNameText == authority::kAdminName;
    // The test above uses the stored name, not the edit's text, so typing the administrator's name
    // into another account does not lock the field.
    Edit_UserName->setEnabled(!admin);
    const bool levels = globAuthor == authority::kAdminAuthority && !admin;
    for (QComboBox* combo : ComboBoxes)
        combo->setEnabled(levels);
}

authority::Levels TFAddUsers::shownLevels() const
{
    authority::Levels levels{};
    for (int i = 0; i < authority::kAreaCount; ++i)
        levels[i] = ComboBoxes[i]->currentIndex();
    return levels;
}

void TFAddUsers::showLevels(const authority::Levels& levels)
{
    for (int i = 0; i < authority::kAreaCount; ++i)
        ComboBoxes[i]->setCurrentIndex(levels[i]);
}

void TFAddUsers::showEvent(QShowEvent* event)
{
    ui::EditorDialog::showEvent(event);
    // Queued with a zero delay so that the dialog finishes showing before the modal prompt opens
    // over it. With this dialog as the timer's context, the call is dropped if the dialog is
    // destroyed first.
    if (globalID != -1 && !prompted_)
        QTimer::singleShot(0, this, [this] { Timer1Timer(); });
}

void TFAddUsers::Timer1Timer()
{
    // Checked again here because two show events could each queue a call before the first one
    // runs.
    if (globalID == -1 || prompted_ || skip_)
        return;
    // Set before the read and the prompt: the prompt runs its own event loop, in which a second
    // queued call could otherwise open another prompt.
    prompted_ = true;
    bool found = false;
    QString stored;
    const bool read = guarded(
        [&] {
            db::Query query(DM_AdsUsers().getAdsConnection(),
                            QStringLiteral("SELECT Passw FROM tbUserAccount WHERE ID = ?"));
            query.bind(0, globalID);
            found = query.next();
            if (found)
                stored = query.asString(0);
        },
        location("Timer1Timer"));
    // Without the stored hash nothing can be verified, so a failed read closes the dialog just as
    // a missing account does.
    if (!read) {
        closeNow();
        return;
    }
    if (!found) {
        // Deleted by another program meanwhile.
        showErrorBox(CErrorText::instance().getErrorMsg(50) + QStringLiteral("!"), QStringLiteral("050"), this);
        closeNow();
        return;
    }
    {
        TFAddActualPassw prompt(this);
        ui::MessageService::instance().execDialog(prompt, prompt.objectName(), prompt.windowTitle());
    }
    QString passw = TFAddActualPassw::getPassw();
    // Cleared before the answer is judged, so a wrong password does not stay in the module-level
    // store either.
    TFAddActualPassw::clearPassw();
    // An empty answer, which is also what a cancelled prompt gives, is refused without calling
    // verifyPassword().
    if (passw.isEmpty() || !passwordhash::verifyPassword(passw, stored)) {
        showErrorBox(CErrorText::instance().getErrorMsg(49) + QStringLiteral("!"), QStringLiteral("049"), this);
        closeNow();
        return;
    }
    // Both edits get the verified password so that a change of name alone passes controllPassw();
    // the save then hashes this same password again.
    Edit_UserPassw->setText(passw);
    Edit_UserPasswZnova->setText(passw);
    passw.clear();
    verified_ = true;
    // The typed password is the initial text: unchanged until edited.
    startChangeTimer();
}

// skip_ comes first so that later calls to done() and Timer1Timer() see it. QDialog::done() is
// named directly, which leaves out the editor base's own closing steps.
void TFAddUsers::closeNow()
{
    skip_ = true;
    Timer_ChangedRecord->stop();
    checks().stop();
    QDialog::done(QDialog::Rejected);
}

void TFAddUsers::done(int result)
{
    if (skip_) {
        QDialog::done(result);
        return;
    }
    ui::EditorDialog::done(result);
}

bool TFAddUsers::controllBeforePost()
{
    // The name is checked first and a failure ends the check, so the user gets one error box at a
    // time.
    return controllUserName() && controllPassw();
}

bool TFAddUsers::controllUserName()
{
    const QString name = Edit_UserName->text().trimmed();
    // The length is taken after trimming: 25 characters followed by spaces pass, 26 do not.
    if (name.isEmpty() || name.size() > kNameLength || hasControlChars(Edit_UserName->text())) {
        showErrorBox(QStringLiteral("Používateľské meno: ") + CErrorText::instance().getErrorMsg(1)
                         + QStringLiteral("!"),
                     QStringLiteral("001"), this);
        Edit_UserName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    qint64 count = 0;
    try {
        // Renames too, the account's own row aside; the name as it is stored.
        db::Query query(DM_AdsUsers().getAdsConnection(),
                        QStringLiteral("SELECT count(*) FROM tbUserAccount WHERE Name = ? AND ID <> ?"));
        query.bind(0, name);
        // For a new account this is -1, which excludes none of the IDs the INSERT below hands out,
        // as those start at 1.
        query.bind(1, globalID);
        if (query.next())
            count = query.asInt64(0);
    } catch (const std::exception& e) {
        // A failed query leaves as an exception, so it is never mistaken for a count of zero, that
        // is, for a free name.
        rethrowWrappedPlain(e, location("controllUserName"));
    }
    if (count > 0) {
        showErrorBox(CErrorText::instance().getErrorMsg(52) + QStringLiteral("!"), QStringLiteral("052"), this);
        Edit_UserName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TFAddUsers::controllPassw()
{
    // Tested before the comparison, since two empty edits would match. Unlike the name, the
    // password is not trimmed: spaces at its ends count.
    if (Edit_UserPassw->text().isEmpty()) {
        showErrorBox(QStringLiteral("Používateľské heslo: ") + CErrorText::instance().getErrorMsg(1)
                         + QStringLiteral("!"),
                     QStringLiteral("001"), this);
        Edit_UserPassw->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (Edit_UserPassw->text() != Edit_UserPasswZnova->text()) {
        showErrorBox(CErrorText::instance().getErrorMsg(51) + QStringLiteral("!"), QStringLiteral("051"), this);
        Edit_UserPassw->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Returns true only for a written row; a refusal shows its box and returns false, and a database
// failure leaves as an exception.
bool TFAddUsers::ulozitUdaje()
{
    if (globalID != -1 && !verified_) {
        // An account changes only after its current password was typed.
        showErrorBox(CErrorText::instance().getErrorMsg(49) + QStringLiteral("!"), QStringLiteral("049"), this);
        return false;
    }
    try {
        const QString name = Edit_UserName->text().trimmed();
        const authority::Levels levels = shownLevels();
        // An edit keeps the stored rights ("111" of the administrator)
        // unless a selector was changed.
        const QString rights =
            globalID == -1 || levels != preparedLevels_ ? authority::getAuthorityString(levels) : storedAuthority_;
        const QString hash = passwordhash::hashPassword(Edit_UserPassw->text());
        TDM_AdsUsers& users = DM_AdsUsers();
        // MAX without GROUP BY gives one row even for an empty table, so the first account is
        // inserted too: no rows give NULL, then 0, then ID 1; a highest ID of 7 gives 8.
        if (globalID == -1) {
            // The ID is read and the row written by one statement.
            return users.adsConnExecute2(db::Statement{
                QStringLiteral("INSERT INTO tbUserAccount (ID, Name, Passw, Authority) "
                               "SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, ? FROM tbUserAccount"),
                {name, hash, rights}});
        }
        const qint64 changed = users.getAdsConnection().execute(
            db::Statement{QStringLiteral("UPDATE tbUserAccount SET Name = ?, Passw = ?, Authority = ? WHERE ID = ?"),
                          {name, hash, rights, globalID}});
        if (changed == 0) {
            // Deleted by another program meanwhile: nothing to change.
            showErrorBox(CErrorText::instance().getErrorMsg(50) + QStringLiteral("!"), QStringLiteral("050"), this);
            // The dialog is already closed when false is returned; skip_ lets any further done()
            // through without the base's handling.
            closeNow();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Every path through the try block returns, so this call has to throw: no return value
        // follows it.
        rethrowWrappedPlain(e, location("ulozitUdaje"));
    }
}
