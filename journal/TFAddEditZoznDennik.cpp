/*
 * Edits one accounting journal: its number, its name and whether it goes with the budget. setID or
 * edit fills the fields and sets id, where -1 stands for a new journal; that one value later
 * decides whether the name field proposes a beginning and whether ulozitUdaje adds a row or
 * rewrites one. EditCisloText keeps the number as loaded, and the save compares the field with it.
 * The save carries a refusal out of its transaction and shows it only afterwards.
 */
#include "TFAddEditZoznDennik.h"

#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "SettingsU.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Pads on the left without cutting: "7" becomes "07", "12" stays as it is, and an empty text
// becomes "00".
QString dveCislice(const QString& cislo)
{
    return cislo.rightJustified(2, QLatin1Char('0'));
}

} // namespace

TFAddEditZoznDennik::TFAddEditZoznDennik(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditZoznDennik"));
    setWindowTitle(QStringLiteral("Zoznam denníkov-Editácia"));
    Edit_Cislo = addEdit(QStringLiteral("Edit_Cislo"), QStringLiteral("Číslo"), 2,
                         [this](QWidget* next) { return controllCislo(next); });
    // The pattern also accepts an empty text, so that the field can be cleared while typing. It
    // lets "0" and "00" through as well; those are refused by controllCislo.
    Edit_Cislo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Edit_Cislo));
    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov"), 200,
                         [this](QWidget* next) { return controllNazov(next); });

    Label1 = new QLabel(QStringLiteral("Rozpočtom"), Panel_Main);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckBox_Rozpoctom = new QCheckBox(QStringLiteral("Nie"), Panel_Main);
    CheckBox_Rozpoctom->setObjectName(QStringLiteral("CheckBox_Rozpoctom"));
    fieldsLayout()->addRow(Label1, CheckBox_Rozpoctom);
    // toggled comes only with a change of state, so the caption "Nie" given above has to match the
    // unticked box the form starts with.
    connect(CheckBox_Rozpoctom, &QCheckBox::toggled, this,
            [this](bool ticked) { CheckBox_Rozpoctom->setText(ticked ? QStringLiteral("Áno") : QStringLiteral("Nie")); });
    watch(CheckBox_Rozpoctom);
    // The tick belongs to budget accounting.
    const bool rozpocet = CSettings::read(settings::rozpoctom) != QLatin1String("False");
    // Only the exact text "False" hides the pair. A hidden box keeps the state it was loaded with,
    // so ulozitUdaje writes the journal's budget value back even when the user cannot see it.
    Label1->setVisible(rozpocet);
    CheckBox_Rozpoctom->setVisible(rozpocet);
}

// Compares with the beginning of every number from 1 to 99, not only the current one: "Banka - "
// proposed for 5 still counts as untouched once the number is 35. Numbers from 54 up yield an
// empty beginning, which matches nothing here because an empty name has returned already.
bool TFAddEditZoznDennik::lenPredpona(const QString& nazov)
{
    if (nazov.isEmpty())
        return true;
    for (int cislo = 1; cislo <= 99; ++cislo)
        if (nazov == predponaNazvu(cislo))
            return true;
    return false;
}

QString TFAddEditZoznDennik::predponaNazvu(int cislo)
{
    // Both ends of a range belong to it: 29 gives "Banka - " and 30 gives "Pokladňa - ". A number
    // outside the ranges and cases, such as 0 or 54, has no beginning.
    if (cislo >= 1 && cislo <= 29)
        return QStringLiteral("Banka - ");
    if (cislo >= 30 && cislo <= 49)
        return QStringLiteral("Pokladňa - ");
    switch (cislo) {
    case 50: return QStringLiteral("Faktúra došlá - ");
    case 51: return QStringLiteral("Faktúra vyšlá - ");
    case 52: return QStringLiteral("Dobropis došlá - ");
    case 53: return QStringLiteral("Dobropis vyšlá - ");
    default: return {};
    }
}

void TFAddEditZoznDennik::setID(int parID)
{
    try {
        id = parID;
        // Emptied before the read, so that nothing of an earlier call is shown when the table has
        // no row with this ID.
        EditCisloText.clear();
        EditNazovText.clear();
        bool rozpoctom = false;
        if (id > 0) {
            // The journals' own list keeps the row with its budget text.
            const QString table = QStringLiteral("temp.")
                + db::quoteIdentifier(CGlobalVar::instance().getTempZoznamDennikovAdsTableName());
            db::Query row = sqlcmd::openQuery(
                connection(), db::Statement{QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {id}, {}});
            if (row.next()) {
                EditCisloText = dveCislice(row.asString(QStringLiteral("Cislo")));
                EditNazovText = row.asString(QStringLiteral("Nazov"));
                // The work table holds the flag as the word shown to the user, while ulozitUdaje
                // hands it on as "True" or "False".
                rozpoctom = row.asString(QStringLiteral("Rozpoctom")) == QStringLiteral("Áno");
            }
            Edit_Cislo->setEnabled(false);
        }
        setNewRecord(id == -1);
        zobrazitUdaje(rozpoctom);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setID"));
    }
}

// Takes the values from the caller and reads no table. The number is padded before it is kept, so
// the field shows the same two digits as after setID.
void TFAddEditZoznDennik::edit(int parID, const QString& cislo, const QString& nazov, const QString& rozpoctom)
{
    id = parID;
    EditCisloText = dveCislice(cislo);
    EditNazovText = nazov;
    setNewRecord(false);
    zobrazitUdaje(rozpoctom == QStringLiteral("Áno"));
}

// Both loaders end here. The timer is started last, when the fields already hold the loaded
// values.
void TFAddEditZoznDennik::zobrazitUdaje(bool rozpoctom)
{
    CheckBox_Rozpoctom->setChecked(rozpoctom);
    Edit_Cislo->setText(EditCisloText);
    Edit_Nazov->setText(EditNazovText);
    startChangeTimer(10);
}

bool TFAddEditZoznDennik::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the name of a new journal proposes its beginning by the
    // number, which typing completes; a name typed already stays. Coming back
    // from a message box or another window is no entry.
    if (watched == Edit_Nazov && event->type() == QEvent::FocusIn) {
        // Set before the event is passed on below. In a new journal the typing has to follow the
        // proposed beginning, so the text must not be selected, or the first key would replace it.
        Edit_Nazov->setEntry(id == -1 ? ui::FieldEdit::Entry::CursorAtEnd : ui::FieldEdit::Entry::SelectAll);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (id == -1 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && lenPredpona(Edit_Nazov->text()))
            Edit_Nazov->setText(predponaNazvu(Edit_Cislo->text().toInt()));
    }
    // The event is passed on in every case; the proposal only adds to the usual focus handling.
    return ui::EditorDialog::eventFilter(watched, event);
}

bool TFAddEditZoznDennik::controllCislo(QWidget* /*next*/)
{
    const ui::FormTexts& t = ui::formTexts();
    const QString text = Edit_Cislo->text().trimmed();
    bool ok = false;
    const int cislo = text.toInt(&ok);
    // A failed conversion and a zero are refused alike, so an empty field, "0" and "00" all end
    // here.
    if (!ok || cislo <= 0) {
        t.showErrorBox(this, t.errorText(1) + QStringLiteral("! "), QStringLiteral("001"));
        Edit_Cislo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 54 numbers the advance invoices and is no journal.
    if (cislo == 54) {
        t.showErrorBox(this, t.errorText(47) + QStringLiteral("! "), QStringLiteral("047"));
        Edit_Cislo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Written back padded, so that the save, which reads the field again, gets "07" for a typed
    // "7".
    Edit_Cislo->setText(dveCislice(text));
    return true;
}

bool TFAddEditZoznDennik::controllNazov(QWidget* /*next*/)
{
    return ui::fieldcheck::requiredText(Edit_Nazov, QStringLiteral("! "));
}

bool TFAddEditZoznDennik::ulozitUdaje()
{
    const QString cislo = Edit_Cislo->text();
    const QString nazov = Edit_Nazov->text();
    const QString rozpoctom = CheckBox_Rozpoctom->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    const CSQLCommand& sql = CSQLCommand::instance();
    // These two carry a refusal out of the block below. An empty kod means that the row was
    // written; otherwise the message box opens after the transaction has ended, so nobody waits
    // for the lock while the user reads.
    QString odmietnute;
    QString kod;
    {
        // The number is tested and the row written under one write lock.
        db::Transaction transaction(connection());
        if (id != -1) {
            // An existing journal keeps its number: its entries refer to it.
            if (cislo.toInt() != EditCisloText.toInt()) {
                // The numbers are compared as integers, so "7" and "07" are no change.
                odmietnute = ui::formTexts().errorText(9);
                kod = QStringLiteral("009");
            } else {
                // The same command serves both cases: the ID as text names the existing row, an
                // empty one in the branch for new journals asks for a new row.
                TDM_AdsConn::instance().adsConnExecute2(
                    sql.getInsertIntoZoznamDennikov(QString::number(id), cislo, nazov, rozpoctom));
            }
        } else if (!sqlcmd::scalar(connection(), sql.getZoznamDennikovIDByCislo(cislo)).isNull()) {
            odmietnute = ui::formTexts().errorText(7);
            kod = QStringLiteral("007");
        } else {
            // The new row gets its ID inside the insert.
            TDM_AdsConn::instance().adsConnExecute2(sql.getInsertIntoZoznamDennikov(QString(), cislo, nazov, rozpoctom));
        }
        // A refusal has written nothing and leaves the block without a commit.
        if (kod.isEmpty())
            transaction.commit();
    }
    if (kod.isEmpty())
        return true;
    ui::formTexts().showErrorBox(this, QStringLiteral("Číslo ") + odmietnute, kod);
    return false;
}
