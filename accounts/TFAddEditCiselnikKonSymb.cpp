/*
 * Edits one four-digit constant symbol and its description. insert() or edit() comes first and
 * sets globalID, which then steers both the duplicate count and the save. Leaving a box runs its
 * own check, controllBeforePost runs the registered checks as one, and ulozitUdaje writes the row.
 * A symbol that invoices use has its box disabled, which also takes it out of the checking.
 */
#include "TFAddEditCiselnikKonSymb.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

constexpr int kKonSymbLength = 4;

// An empty text passes as well, so the caller has to test for it separately.
bool isDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TFAddEditCiselnikKonSymb::TFAddEditCiselnikKonSymb(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditCiselnikKonSymb"));
    setWindowTitle(QStringLiteral("Editácia-Konštantný symbol"));
    Edit_KonSymb = addEdit(QStringLiteral("Edit_KonSymb"), QStringLiteral("Konš.symbol"), kKonSymbLength,
                           [this](QWidget* next) { return controllKonSymb(next); });
    Edit_Popis = addEdit(QStringLiteral("Edit_Popis"), QStringLiteral("Popis"), 50,
                         [this](QWidget* next) { return controllPopis(next); });
    setButtonNavigation(true);
}

void TFAddEditCiselnikKonSymb::insert(int parID)
{
    EditKonSymbText.clear();
    EditPopisText.clear();
    globalID = parID;
    setNewRecord(globalID == -1);
    startChangeTimer();
}

// The counting query runs after the boxes are filled. If it throws, the record state and the
// change timer are not set and the wrapped error goes to the caller.
void TFAddEditCiselnikKonSymb::edit(int ID, const QString& KonSymb, const QString& Popis)
{
    try {
        globalID = ID;
        EditKonSymbText = KonSymb;
        EditPopisText = Popis;
        Edit_KonSymb->setText(KonSymb);
        Edit_Popis->setText(Popis);
        // A symbol that invoices carry stays as it is.
        Edit_KonSymb->setEnabled(!controllIsUctovane(KonSymb));
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

bool TFAddEditCiselnikKonSymb::controllKonSymb(QWidget* /*next*/)
{
    // A symbol in use cannot be changed here, so there is nothing to check.
    if (!Edit_KonSymb->isEnabled())
        return true;
    QString symbol = Edit_KonSymb->text();
    // Four digits: a shorter symbol gets its leading zeros ("308" is "0308").
    if (!symbol.isEmpty() && symbol.size() <= kKonSymbLength && isDigits(symbol)) {
        // The zeros go in before the duplicate count: "308" has to be looked up as "0308", or a
        // stored "0308" would not be matched by its text.
        symbol = symbol.rightJustified(kKonSymbLength, QLatin1Char('0'));
        if (Edit_KonSymb->text() != symbol)
            Edit_KonSymb->setText(symbol);
        if (!controllKonSymbExsist(symbol))
            return true;
    }
    // Reached by an empty symbol, one with a character other than a digit, and one already taken.
    // All three get the same combined message.
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    Edit_KonSymb->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditCiselnikKonSymb::controllPopis(QWidget* /*next*/)
{
    return ui::fieldcheck::requiredText(Edit_Popis);
}

bool TFAddEditCiselnikKonSymb::controllKonSymbExsist(const QString& konSymb) const
{
    try {
        const QString id = QString::number(globalID);
        // The function has no return after the handler, so it relies on rethrowWrapped not coming
        // back.
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getCountKonSymbInKonSymb(konSymb, id))
                   .toLongLong()
            != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllKonSymbExsist"));
    }
}

bool TFAddEditCiselnikKonSymb::controllIsUctovane(const QString& konSymb) const
{
    try {
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getPocetKnihFakturKonsSymb(konSymb))
                   .toLongLong()
            != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllIsUctovane"));
    }
}

bool TFAddEditCiselnikKonSymb::controllBeforePost()
{
    return checks().runAll(location("controllBeforePost"));
}

bool TFAddEditCiselnikKonSymb::ulozitUdaje()
{
    // A new symbol gets its ID inside the insert.
    const QString id = globalID == -1 ? QString() : QString::number(globalID);
    // A disabled box still returns its text, so a symbol in use is written back unchanged.
    return TDM_AdsConn::instance().adsConnExecute2(
        CSQLCommand::instance().getInsertIntotbKonSymb(id, Edit_KonSymb->text(), Edit_Popis->text()));
}
