/*
 * Edits one item kind, a single text that may not be empty or repeated. add() or edit() fills the
 * box and sets globalID; on leaving the box controllDruh tests for an empty text first and only
 * then asks the database through controllDublicita. ulozitUdaje writes the text together with the
 * ID.
 */
#include "TFAddEditDruh.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"

namespace {

// The width of the kind in the list and on invoice lines.
constexpr int kDruhLength = 30;

} // namespace

TFAddEditDruh::TFAddEditDruh(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditDruh"));
    setWindowTitle(QStringLiteral("Editácia-Druh"));
    Edit_Druh = addEdit(QStringLiteral("Edit_Druh"), QStringLiteral("Druh"), kDruhLength,
                        [this](QWidget*) { return controllDruh(); });
    setButtonNavigation(true);
}

void TFAddEditDruh::add()
{
    globalID = -1;
    Edit_Druh->clear();
    setNewRecord(true);
    startChangeTimer();
}

// The ID has to be set along with the text: the duplicate count uses it to leave out the kind's
// own row, so an unchanged kind passes.
void TFAddEditDruh::edit(int parID, const QString& parDruh)
{
    globalID = parID;
    Edit_Druh->setText(parDruh);
    setNewRecord(false);
    startChangeTimer();
}

bool TFAddEditDruh::controllDruh()
{
    if (Edit_Druh->text().isEmpty()) {
        const ui::FormTexts& t = ui::formTexts();
        t.showErrorBox(this, QStringLiteral("Druh: ") + t.errorText(1) + QStringLiteral("!!"), QStringLiteral("001"));
        Edit_Druh->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return controllDublicita();
}

// A failing query is not taken as "no duplicate": the exception goes on to the caller, wrapped,
// and the kind is neither accepted nor refused.
bool TFAddEditDruh::controllDublicita()
{
    try {
        const qint64 count =
            sqlcmd::scalar(TDM_AdsConn::instance().getAdsConnection(),
                           CSQLCommand::instance().getCountDruhInTbDruh(Edit_Druh->text(), QString::number(globalID)))
                .toLongLong();
        if (count == 0)
            return true;
        const ui::FormTexts& t = ui::formTexts();
        t.showErrorBox(this, QStringLiteral("Druh: ") + t.errorText(7) + QStringLiteral("!!"), QStringLiteral("001"));
        Edit_Druh->setFocus(Qt::OtherFocusReason);
        return false;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("controllDublicita"));
    }
}

bool TFAddEditDruh::ulozitUdaje()
{
    try {
        // A new kind gets its ID inside the insert.
        const QString id = globalID == -1 ? QString() : QString::number(globalID);
        return TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntotbDruh(id, Edit_Druh->text()));
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("ulozitUdaje"));
    }
}
