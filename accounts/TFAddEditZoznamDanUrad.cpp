/*
 * Edits one tax office in a dialog of four text boxes. insertInto or editInot sets globID and
 * fills the boxes, and ulozitUdaje later uses globID to tell a new office from an existing one.
 * Name and town have checks that refuse an empty text; street and postal code may stay empty.
 */
#include "TFAddEditZoznamDanUrad.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"

namespace {

// Used both as the input limit of three boxes and as the upper bound in controllDlzka, so the two
// cannot drift apart.
constexpr int kTextLength = 50;
constexpr int kPscLength = 6;
// The list expects its editor to notice a change almost at once.
constexpr int kChangeInterval = 10;

} // namespace

TFAddEditZoznamDanUrad::TFAddEditZoznamDanUrad(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditZoznamDanUrad"));
    setWindowTitle(QStringLiteral("Daňový úrad"));
    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov:"), kTextLength,
                         [this](QWidget*) { return controllNazov(); });
    Edit_Ulica = addEdit(QStringLiteral("Edit_Ulica"), QStringLiteral("Ulica:"), kTextLength);
    Edit_PSC = addEdit(QStringLiteral("Edit_PSC"), QStringLiteral("PSČ:"), kPscLength);
    Edit_Miesto = addEdit(QStringLiteral("Edit_Miesto"), QStringLiteral("Miesto:"), kTextLength,
                          [this](QWidget*) { return controllMiesto(); });
}

void TFAddEditZoznamDanUrad::insertInto()
{
    // Resetting the id matters when the dialog was used for an existing office before: otherwise
    // the save would write to that row.
    globID = -1;
    Edit_Nazov->clear();
    Edit_Ulica->clear();
    Edit_PSC->clear();
    Edit_Miesto->clear();
    setNewRecord(true);
    startChangeTimer(kChangeInterval);
}

void TFAddEditZoznamDanUrad::editInot(int ID, const QString& Nazov, const QString& Ulica, const QString& PSC,
                                      const QString& Miesto, const QString& /*Fax*/)
{
    globID = ID;
    Edit_Nazov->setText(Nazov);
    Edit_Ulica->setText(Ulica);
    Edit_PSC->setText(PSC);
    Edit_Miesto->setText(Miesto);
    setNewRecord(false);
    startChangeTimer(kChangeInterval);
}

bool TFAddEditZoznamDanUrad::controllDlzka(ui::FieldEdit* edit, const QString& caption)
{
    // Blanks are counted, since the text is not trimmed. The boxes already stop at the upper
    // limit, so in practice it is the empty text that is refused.
    const qsizetype length = edit->text().size();
    if (length >= 1 && length <= kTextLength)
        return true;
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, caption + t.errorText(1) + QStringLiteral("!!!"), QStringLiteral("001"));
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditZoznamDanUrad::controllNazov()
{
    return controllDlzka(Edit_Nazov, QStringLiteral("Názov: "));
}

bool TFAddEditZoznamDanUrad::controllMiesto()
{
    return controllDlzka(Edit_Miesto, QStringLiteral("Miesto: "));
}

bool TFAddEditZoznamDanUrad::ulozitUdaje()
{
    try {
        // A new office gets its ID inside the insert.
        const QString id = globID == -1 ? QString() : QString::number(globID);
        // The result of the statement is passed on as the result of the save.
        return TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntoTbDanUrad(
            id, Edit_Nazov->text(), Edit_Ulica->text(), Edit_PSC->text(), Edit_Miesto->text(), QString()));
    } catch (const std::exception& e) {
        // Adds this method as the location and throws on, so a database error does not end as a
        // plain false.
        rethrowWrapped(e, location("ulozitUdaje"));
    }
}
