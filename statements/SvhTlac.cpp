/*
 * Copies what the form shows into the work tables its prints read. Texts and ticks come in as maps
 * keyed by box name, and a mapping function tells for each table column which box feeds it. The
 * pre-printed form gets one table with a single wide row from zapisatRiadokTlace; the abbreviated
 * print uses the same writer for its header and naplnitRiadky for its two lists of rows. If
 * filling fails, the tables made so far are dropped and the exception goes on to the caller.
 */
#include "SvhTlac.h"

#include "ControlTempTableU.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"

#include <QRegularExpression>

#include <utility>

namespace svh {

namespace {

// The header columns whose box is not "Edit_" + the column's name.
const QHash<QString, QString>& inePolia()
{
    // Keys match by exact case, hence FaxPredcislo beside TelPredCislo. An empty value is not the
    // same as a missing key: an unlisted column falls back to "Edit_" plus its name, while an
    // empty name makes zapisatRiadokTlace skip the column.
    static const QHash<QString, QString> polia{
        {QStringLiteral("Dic"), QStringLiteral("Edit_DanIC")},
        {QStringLiteral("Ico"), QStringLiteral("Edit_ICO")},
        {QStringLiteral("EMail"), QStringLiteral("Edit_Mail")},
        {QStringLiteral("CheckBRiadna"), QStringLiteral("CheckBox_Riadna")},
        {QStringLiteral("CheckBMimoriadna"), QStringLiteral("CheckBox_Mimoriadna")},
        {QStringLiteral("CheckBZostavena"), QStringLiteral("CheckBox_Zost")},
        {QStringLiteral("CheckBSchvalena"), QStringLiteral("CheckBox_Schv")},
        {QStringLiteral("CheckBpriebezna"), QStringLiteral("CheckBox_Priebezna")},
        // The dialling codes have no box: they stay empty.
        {QStringLiteral("TelPredCislo"), QString()},
        {QStringLiteral("FaxPredcislo"), QString()},
    };
    return polia;
}

// The box of a column of the balance sheet's print table: header fields, the
// page heads Dic<p>/Ico<p> and the amounts r<row><column>.
QString boxStlpca(const QString& stlpec)
{
    // "r072Netto2" splits into 72 and "Netto2", from which nazovBoxu makes Edit_072Netto2. The
    // small r and exactly three digits keep header columns such as Rok01 out.
    static const QRegularExpression suma(QStringLiteral("^r([0-9]{3})([A-Za-z0-9]+)$"));
    if (const QRegularExpressionMatch m = suma.match(stlpec); m.hasMatch())
        return nazovBoxu(m.captured(1).toInt(), m.captured(2));
    return boxHlavicky(stlpec);
}

// The rows first..last that carry an amount: caption, number, then the
// boxes of `stlpceTabulky` (the table's own field order).
void naplnitRiadky(WorkTable& tabulka, const Texty& texty, int prvy, int posledny,
                   const QStringList& stlpceTabulky)
{
    WorkTableAppender riadok(tabulka, QStringList{QStringLiteral("Popis"), QStringLiteral("RiadokC")} + stlpceTabulky);
    for (int r = prvy; r <= posledny; ++r) {
        // Each amount is tested by itself, not their total, so amounts that cancel out still keep
        // the row: Brutto 100.00 with Korekcia 100.00 and Netto2 0.00 is printed.
        bool sumu = false;
        for (const QString& s : stlpce(r))
            sumu = sumu || hodnota(texty.value(nazovBoxu(r, s))) != 0.0;
        if (!sumu)
            continue;
        riadok.insert();
        riadok.setText(QStringLiteral("Popis"), popisRiadku(r));
        riadok.setText(QStringLiteral("RiadokC"), cisloRiadku(r));
        for (const QString& s : stlpceTabulky)
            riadok.setText(s, texty.value(nazovBoxu(r, s)));
        riadok.post();
    }
    riadok.finish();
}

} // namespace

QString boxHlavicky(const QString& stlpec)
{
    static const QRegularExpression hlavickaStrany(QStringLiteral("^(Dic|Ico)([2-9])$"));
    const auto ine = inePolia().constFind(stlpec);
    if (ine != inePolia().cend())
        return *ine;
    // Plain Dic and Ico never get this far, being listed as exceptions above; with a page digit,
    // Ico9 becomes Edit_IcoStr9.
    if (const QRegularExpressionMatch m = hlavickaStrany.match(stlpec); m.hasMatch())
        return QStringLiteral("Edit_") + m.captured(1) + QStringLiteral("Str") + m.captured(2);
    return QStringLiteral("Edit_") + stlpec;
}

void zapisatRiadokTlace(WorkTable& tabulka, const Texty& texty, const QHash<QString, bool>& zaskrtnute,
                        const std::function<QString(const QString& stlpec)>& boxStlpca)
{
    // The parameter boxStlpca hides the function of that name above, so the mapping used here is
    // the caller's.
    WorkTableAppender riadok(tabulka, tabulka.columnNames());
    riadok.insert();
    for (const WorkColumn& stlpec : tabulka.columns()) {
        const QString box = boxStlpca(stlpec.name);
        if (box.isEmpty())
            continue;
        switch (stlpec.type) {
        case ftBoolean:
            // A box missing from the map counts as not ticked.
            riadok.setText(stlpec.name, zaskrtnute.value(box) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case ftFloat: {
            const QString text = texty.value(box);
            // Tested before the conversion, so a box left blank or holding only spaces is stored
            // as null and not treated as a faulty number.
            if (text.trimmed().isEmpty()) {
                riadok.setNull(stlpec.name);
                break;
            }
            try {
                riadok.setText(stlpec.name, text);
            } catch (const platform::ConvertError& e) {
                // Adds the box's name to the message so that the wrong entry can be found among
                // the row's many columns; exceptions of other types pass through unchanged.
                throw platform::ConvertError(e.message() + QStringLiteral(" (") + box + QLatin1Char(')'));
            }
            break;
        }
        default:
            // Whole: a six-character PSČ "811 01" is as valid as "81101".
            riadok.setText(stlpec.name, texty.value(box));
            break;
        }
    }
    riadok.post();
    riadok.finish();
}

void zahoditTabulku(WorkTable*& tabulka)
{
    if (!tabulka)
        return;
    // Runs while another exception is being handled. An error from drop is swallowed so that the
    // object is still deleted and the caller's rethrow reports the original failure.
    try {
        tabulka->drop();
    } catch (...) {
    }
    // Sets the caller's pointer to null as well, so it cannot be used or deleted again.
    delete std::exchange(tabulka, nullptr);
}

QString cisloRiadku(int riadok)
{
    // Two is a minimum width: 7 becomes "07", 100 stays "100".
    return QStringLiteral("%1").arg(riadok, 2, 10, QLatin1Char('0'));
}

TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute)
{
    CControlTempTable& tt = CControlTempTable::instance();
    // The three pointers start as null, so if the second creation throws, the handler drops the
    // first table and passes over the others.
    TlacSkratena t;
    try {
        t.hlavicka = tt.CreateSuvahaSelfTlacTbTable1(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable1")));
        t.aktiva = tt.CreateSuvahaSelfTlacTbTable2(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable2")));
        t.pasiva = tt.CreateSuvahaSelfTlacTbTable3(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable3")));
        zapisatRiadokTlace(*t.hlavicka, texty, zaskrtnute, boxHlavicky);
        // Netto2 stands before Korekcia here, unlike in stlpce: this is the table's field order
        // and not the form's.
        naplnitRiadky(*t.aktiva, texty, 1, kPoslednyAktivny,
                      {QStringLiteral("Brutto"), QStringLiteral("Netto2"), QStringLiteral("Korekcia"),
                       QStringLiteral("Netto3")});
        naplnitRiadky(*t.pasiva, texty, kPoslednyAktivny + 1, kPoslednyRiadok,
                      {QStringLiteral("Bezne"), QStringLiteral("Predch")});
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        zahoditTabulku(t.pasiva);
        zahoditTabulku(t.aktiva);
        zahoditTabulku(t.hlavicka);
        throw;
    }
    return t;
}

WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute)
{
    // Passes the mapping that knows the amount columns too; the abbreviated header makes do with
    // boxHlavicky.
    return naplnitTlac(conn, owner, texty, zaskrtnute, WorkTablesVykazy::zoznamySuvaha2015(), boxStlpca);
}

WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute, const QList<QStringList>& zoznamy,
                       const std::function<QString(const QString& stlpec)>& boxStlpca)
{
    // Stands outside the try block because a failed creation leaves no table to drop.
    WorkTable* tabulka = CControlTempTable::instance().CreateAdsTableTlacSuvaha(
        conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTlac1")), zoznamy);
    try {
        zapisatRiadokTlace(*tabulka, texty, zaskrtnute, boxStlpca);
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        zahoditTabulku(tabulka);
        throw;
    }
    return tabulka;
}

} // namespace svh
