/*
 * Edits one cost centre, a short code with a name. insert() or edit() has to run before the checks
 * and the save, because both read globalID. Each box is checked when it is left, and
 * controllBeforePost goes through the same checks together. A code that the journal already uses
 * is locked by disabling its box.
 */
#include "TFAddEditHospStredisko.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The code goes into the journal's HS, which holds three characters.
constexpr int kKodLength = 3;

} // namespace

TFAddEditHospStredisko::TFAddEditHospStredisko(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditHospStredisko"));
    setWindowTitle(QStringLiteral("Hospodárske stredisko - Editácia"));
    Edit_Kod = addEdit(QStringLiteral("Edit_Kod"), QStringLiteral("Kód"), kKodLength,
                       [this](QWidget* next) { return controllKod(next); });
    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov"), 60,
                         [this](QWidget* next) { return controllNazov(next); });
    setButtonNavigation(true);
}

// Only -1 makes a new record here; with another value the dialog works on the row of that ID.
void TFAddEditHospStredisko::insert(int parID)
{
    EditKodText.clear();
    EditNazovText.clear();
    globalID = parID;
    setNewRecord(globalID == -1);
    startChangeTimer();
}

// Whether the code may change is decided once, while loading: a non-zero count of journal entries
// with this code disables the box. An error in that count leaves the method before the record
// state is set.
void TFAddEditHospStredisko::edit(int ID, const QString& Kod, const QString& Nazov)
{
    try {
        globalID = ID;
        EditKodText = Kod;
        EditNazovText = Nazov;
        Edit_Kod->setText(Kod);
        Edit_Nazov->setText(Nazov);
        // A code that journal entries carry stays as it is.
        Edit_Kod->setEnabled(!controllIsUctovane(Kod));
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

bool TFAddEditHospStredisko::controllKod(QWidget* /*next*/)
{
    // A code in use cannot be changed here, so there is nothing to check.
    if (!Edit_Kod->isEnabled())
        return true;
    // The code is compared and saved as typed. Unlike a constant symbol it gets no leading zeros
    // and may hold letters, so "1" stays "1".
    const QString kod = Edit_Kod->text();
    if (!kod.isEmpty() && !controllKodExsist(kod))
        return true;
    // One message serves both an empty code and a code that is taken.
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    Edit_Kod->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditHospStredisko::controllNazov(QWidget* /*next*/)
{
    return ui::fieldcheck::requiredText(Edit_Nazov);
}

// The count gets the edited row's ID next to the code, -1 for a new cost centre. Anything but zero
// means the code is taken.
bool TFAddEditHospStredisko::controllKodExsist(const QString& kod) const
{
    try {
        const QString id = QString::number(globalID);
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getCountKodInHospStred(kod, id)).toLongLong()
            != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllKodExsist"));
    }
}

bool TFAddEditHospStredisko::controllIsUctovane(const QString& kod) const
{
    try {
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getPocetUctovDennikHS(kod)).toLongLong() != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllIsUctovane"));
    }
}

bool TFAddEditHospStredisko::controllBeforePost()
{
    return checks().runAll(location("controllBeforePost"));
}

// The code is read from its box even when the box is disabled, so a locked code is written back as
// it was loaded.
bool TFAddEditHospStredisko::ulozitUdaje()
{
    // A new cost centre gets its ID inside the insert.
    const QString id = globalID == -1 ? QString() : QString::number(globalID);
    return TDM_AdsConn::instance().adsConnExecute2(
        CSQLCommand::instance().getInsertIntotbHospStredisko(id, Edit_Kod->text(), Edit_Nazov->text()));
}
