/*
 * Edits one cash desk, its number and its name. insertInto prepares the form for a new desk,
 * editInot shows an existing one with its number locked, and insertMode then steers both the
 * proposed name and the way ulozitUdaje saves. A new desk takes two writes in one transaction,
 * because its mark is made of the ID that the insert hands out. The beginnings of names follow the
 * number ranges in CGlobalVar, while the test for an untouched name is borrowed from the journals'
 * editor.
 */
#include "TFAddEditZoznamPokladna.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "TFAddEditZoznDennik.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString dveCislice(const QString& cislo)
{
    return cislo.rightJustified(2, QLatin1Char('0'));
}

// The first element is the lowest number and the second the highest, both included: with 31 and
// 40, the numbers 31 and 40 pass while 30 and 41 do not. The array must hold at least these two.
bool vRozsahu(int cislo, const TarrayOfInteger& rozsah)
{
    return cislo >= rozsah[0] && cislo <= rozsah[1];
}

} // namespace

TFAddEditZoznamPokladna::TFAddEditZoznamPokladna(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditZoznamPokladna"));
    setWindowTitle(QStringLiteral("Zoznam pokladňa"));
    Edit_Cislo = addEdit(QStringLiteral("Edit_Cislo"), QStringLiteral("Číslo"), 2,
                         [this](QWidget* next) { return controllCislo(next); });
    Edit_Cislo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Edit_Cislo));
    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov"), 100,
                         [this](QWidget* next) { return controllNazov(next); });
}

// The bank range is asked first and wins if the two ranges ever overlap. The texts have to stay
// spelled as in TFAddEditZoznDennik::predponaNazvu: eventFilter recognises an untouched proposal
// through lenPredpona, which knows only those, and would take any other beginning for a typed
// name.
QString TFAddEditZoznamPokladna::predponaNazvu(int cislo)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    if (vRozsahu(cislo, gv.getBankaCislo()))
        return QStringLiteral("Banka - ");
    if (vRozsahu(cislo, gv.getPokladnaCislo()))
        return QStringLiteral("Pokladňa - ");
    switch (cislo) {
    case 50: return QStringLiteral("Faktúra došlá - ");
    case 51: return QStringLiteral("Faktúra vyšlá - ");
    case 52: return QStringLiteral("Dobropis došlá - ");
    case 53: return QStringLiteral("Dobropis vyšlá - ");
    default: return {};
    }
}

// Leaves the enabled state of the number field alone, so it belongs on a form that editInot has
// not locked.
void TFAddEditZoznamPokladna::insertInto()
{
    insertMode = true;
    id = -1;
    EditCisloText.clear();
    EditNazovText.clear();
    Edit_Cislo->clear();
    Edit_Nazov->clear();
    setNewRecord(true);
    startChangeTimer(10);
}

// The number is kept and shown exactly as given, without padding, because the save compares the
// two texts letter by letter.
void TFAddEditZoznamPokladna::editInot(int ID, const QString& Znak, const QString& cislo, const QString& nazov)
{
    // The journal of the desk bears its number.
    Edit_Cislo->setEnabled(false);
    insertMode = false;
    id = ID;
    // Kept so that the save writes the desk's own mark back; only a new desk gets a mark made
    // here.
    znakForm = Znak;
    EditCisloText = cislo;
    EditNazovText = nazov;
    Edit_Cislo->setText(cislo);
    Edit_Nazov->setText(nazov);
    setNewRecord(false);
    startChangeTimer(10);
}

bool TFAddEditZoznamPokladna::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the name of a new desk proposes its beginning by the number,
    // which typing completes; a name typed already stays. Coming back from a
    // message box or another window is no entry.
    if (watched == Edit_Nazov && event->type() == QEvent::FocusIn) {
        Edit_Nazov->setEntry(insertMode ? ui::FieldEdit::Entry::CursorAtEnd : ui::FieldEdit::Entry::SelectAll);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The name is replaced only while it is empty or a bare beginning. With the number 31 an
        // empty name becomes "Pokladňa - ", and "Pokladňa - sklad" stays. An empty number converts
        // to 0.
        if (insertMode && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && TFAddEditZoznDennik::lenPredpona(Edit_Nazov->text()))
            Edit_Nazov->setText(predponaNazvu(Edit_Cislo->text().toInt()));
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

bool TFAddEditZoznamPokladna::controllCislo(QWidget* /*next*/)
{
    // An existing desk's number cannot be changed here, so there is nothing to check.
    if (!Edit_Cislo->isEnabled())
        return true;
    const QString text = Edit_Cislo->text().trimmed();
    bool ok = false;
    const int cislo = text.toInt(&ok);
    // A text that is no number and a number outside the cash desks' range get the same refusal, so
    // 5 is turned down although it has the right form.
    if (ok && vRozsahu(cislo, CGlobalVar::instance().getPokladnaCislo())) {
        Edit_Cislo->setText(dveCislice(text));
        return true;
    }
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral("! ") + t.errorText(28), QStringLiteral("028"));
    Edit_Cislo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditZoznamPokladna::controllNazov(QWidget* /*next*/)
{
    return ui::fieldcheck::requiredText(Edit_Nazov, QStringLiteral("! "));
}

bool TFAddEditZoznamPokladna::ulozitUdaje()
{
    const QString cislo = Edit_Cislo->text();
    const QString nazov = Edit_Nazov->text();
    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    const ui::FormTexts& t = ui::formTexts();
    if (!insertMode) {
        // With the field locked both texts come from editInot and agree. The comparison keeps a
        // changed number from reaching the row by any other way.
        if (cislo != EditCisloText) {
            t.showErrorBox(this, QStringLiteral("Pokladňa - číslo: ") + t.errorText(9), QStringLiteral("009"));
            return false;
        }
        dm.adsConnExecute2(sql.getInsertIntoZoznamPokladna(QString::number(id), znakForm, cislo, nazov));
        return true;
    }
    // Declared outside the block so that the message can wait until the transaction has ended.
    bool obsadene = false;
    {
        // The number is tested, the row written and marked under one write lock.
        db::Transaction transaction(connection());
        obsadene = !sqlcmd::scalar(connection(), sql.getZoznamPokladnaIDByCislo(cislo)).isNull();
        if (!obsadene) {
            // The new row gets its ID inside the insert; its mark is made of that ID.
            dm.adsConnExecute2(sql.getInsertIntoZoznamPokladna(QString(), QString(), cislo, nazov));
            // Has to be read right after the insert and on the same connection, since the next
            // insert there would replace it.
            const qint64 noveID = connection().lastInsertRowId();
            // ID 7 gives "P07", 12 gives "P12" and 123 gives "P123", as the padding cuts nothing.
            znakForm = QStringLiteral("P") + dveCislice(QString::number(noveID));
            dm.adsConnExecute2(sqlcmd::updateExistingRow(QStringLiteral("tbZoznamPokladna"), QString::number(noveID),
                                                         {{QStringLiteral("Znak"), znakForm, sqlcmd::Kind::Text}}));
            // Committed only after the mark is written, so that no desk is stored without one.
            transaction.commit();
        }
    }
    if (!obsadene)
        return true;
    t.showErrorBox(this, QStringLiteral("Pokladňa - číslo ") + t.errorText(7), QStringLiteral("007"));
    return false;
}
