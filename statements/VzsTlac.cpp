/*
 * Fills the work tables a report prints the statement from, using the texts and check marks of the
 * boxes. The full form goes into one table whose columns are matched to boxes by boxStlpca; the
 * abbreviated form takes a head table and a second one with a record for each statement row that
 * has an amount. Either way the tables are created first and filled afterwards, and an exception
 * on the way drops them and goes on to the caller. On success the caller gets the tables.
 */
#include "VzsTlac.h"

#include "ControlTempTableU.h"
#include "VzsRozlozenie.h"
#include "VzsVypocet.h"
#include "WorkTableU.h"
#include "WorkTablesVykazy.h"

#include <array>

namespace vzs {

namespace {

// The statement's rows as the official form words them.
constexpr std::array<const char*, 61> kPopisy{
    "Čistý obrat (časť účt. tr. 6 podľa zákona)", // 01
    "Výnosy z hospodárskej činnosti spolu súčet (r. 03 až r. 09)", // 02
    "Tržby z predaja tovaru (604, 607)", // 03
    "Tržby z predaja vlastných výrobkov (601)", // 04
    "Tržby z predaja služieb (602, 606)", // 05
    "Zmeny stavu vnútroorganizačných zásob (+/-) (účtová skupina 61)", // 06
    "Aktivácia (účtová skupina 62)", // 07
    "Tržby z predaja dlhodobého nehmotného majetku, dlhodobého hmotného majetku a materiálu (641, 642)", // 08
    "Ostatné výnosy z hospodárskej činnosti (644, 645, 646, 648, 655, 657)", // 09
    "Náklady na hospodársku činnosť spolu r. 11 + r. 12 + r. 13 + r.14 + r. 15 + r. 20 + r. 21 + r. 24 + r. 25 + r. 26", // 10
    "Náklady vynaložené na obstaranie predaného tovaru (504, 507)", // 11
    "Spotreba materiálu, energie a ostatných neskladovateľných dodávok (501, 502, 503)", // 12
    "Opravné položky k zásobám (+/-) (505)", // 13
    "Služby (účtová skupina 51)", // 14
    "Osobné náklady (r. 16 až r. 19)", // 15
    "Mzdové náklady (521, 522)", // 16
    "Odmeny členom orgánov spoločnosti a družstva (523)", // 17
    "Náklady na sociálne poistenie (524, 525, 526)", // 18
    "Sociálne náklady (527, 528)", // 19
    "Dane a poplatky (účtová skupina 53)", // 20
    "Odpisy a opravné položky k dlhodobému nehmotnému majetku a dlhodobému hmotnému majetku (r. 22 + r. 23)", // 21
    "Odpisy dlhodobého nehmotného majetku a dlhodobého hmotného majetku (551)", // 22
    "Opravné položky k dlhodobému nehmotnému majetku a dlhodobému hmotnému majetku (+/-) (553)", // 23
    "Zostatková cena predaného dlhodobého majetku a predaného materiálu (541, 542)", // 24
    "Opravné položky k pohľadávkam (+/-) (547)", // 25
    "Ostatné náklady na hospodársku činnosť (543, 544, 545, 546, 548, 549, 555, 557)", // 26
    "Výsledok hospodárenia z hospodárskej činnosti (+/-) (r. 02 - r. 10)", // 27
    "Pridaná hodnota (r. 03 + r. 04 + r. 05 + r. 06 + r. 07) - (r. 11 + r. 12 + r. 13 + r. 14)", // 28
    "Výnosy z finančnej činnosti spolu r. 30 + r. 31 + r. 35 + r. 39 + r. 42 + r. 43 + r. 44", // 29
    "Tržby z predaja cenných papierov a podielov (661)", // 30
    "Výnosy z dlhodobého finančného majetku súčet (r. 32 až r. 34)", // 31
    "Výnosy z cenných papierov a podielov od prepojených účtovných jednotiek (665A)", // 32
    "Výnosy z cenných papierov a podielov v podielovej účasti okrem výnosov prepojených účtovných jednotiek (665A)", // 33
    "Ostatné výnosy z cenných papierov a podielov (665A)", // 34
    "Výnosy z krátkodobého finančného majetku súčet (r. 36 až r. 38)", // 35
    "Výnosy z krátkodobého finančného majetku od prepojených účtovných jednotiek (666A)", // 36
    "Výnosy z krátkodobého finančného majetku v podielovej účasti okrem výnosov prepojených účtovných jednotiek (666A)", // 37
    "Ostatné výnosy z krátkodobého finančného majetku (666A)", // 38
    "Výnosové úroky (r. 40 + r. 41)", // 39
    "Výnosové úroky od prepojených účtovných jednotiek (662A)", // 40
    "Ostatné výnosové úroky (662A)", // 41
    "Kurzové zisky (663)", // 42
    "Výnosy z precenenia cenných papierov a výnosy z derivátových operácií (664, 667)", // 43
    "Ostatné výnosy z finančnej činnosti (668)", // 44
    "Náklady na finančnú činnosť spolu r. 46 + r. 47 + r. 48 + r. 49 + r. 52 + r. 53 + r. 54", // 45
    "Predané cenné papiere a podiely (561)", // 46
    "Náklady na krátkodobý finančný majetok (566)", // 47
    "Opravné položky k finančnému majetku (+/-) (565)", // 48
    "Nákladové úroky (r. 50 + r. 51)", // 49
    "Nákladové úroky pre prepojené účtovné jednotky (562A)", // 50
    "Ostatné nákladové úroky (562A)", // 51
    "Kurzové straty (563)", // 52
    "Náklady na precenenie cenných papierov a náklady na derivátové operácie (564, 567)", // 53
    "Ostatné náklady na finančnú činnosť (568, 569)", // 54
    "Výsledok hospodárenia z finančnej činnosti (+/-) (r. 29 - r. 45)", // 55
    "Výsledok hospodárenia za účtovné obdobie pred zdanením (+/-) (r. 27 + r. 55)", // 56
    "Daň z príjmov (r. 58 + r. 59)", // 57
    "Daň z príjmov splatná (591, 595)", // 58
    "Daň z príjmov odložená (+/-) (592)", // 59
    "Prevod podielov na výsledku hospodárenia spoločníkom (+/- 596)", // 60
    "Výsledok hospodárenia za účtovné obdobie po zdanení (+/-) (r. 56 - r. 57 - r. 60)", // 61
};

// The box of a column of the pre-printed table: r<rr><c> is Edit_<rr><c>.
QString boxStlpca(const QString& stlpec)
{
    // Column "r271" gives "Edit_271", the same name vzsstrany::nazovRiadku builds for row 27,
    // column 1. The test is by length and a small r, so a head column of four characters starting
    // with r would be taken for a row box; other names go to the head's own mapping.
    if (stlpec.size() == 4 && stlpec.startsWith(QLatin1Char('r')))
        return QStringLiteral("Edit_") + stlpec.mid(1);
    return svh::boxHlavicky(stlpec);
}

} // namespace

QString popisRiadku(int riadok)
{
    // Rows count from 1 and the array from 0, so row 61 reads the element at 60. The array's fixed
    // size has to match vzsstrany::kPoslednyRiadok: a wording left out would shift the later ones
    // by a row and leave a null pointer at the end.
    if (riadok < 1 || riadok > int(kPopisy.size()))
        return {};
    // The wordings hold Slovak letters beyond Latin-1, so they have to be decoded as UTF-8, and
    // the source file has to stay in it.
    return QString::fromUtf8(kPopisy[size_t(riadok - 1)]);
}

// Takes the box texts as they are and calculates nothing, so sums have to be up to date in texty
// before the call.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const svh::Texty& texty,
                       const QHash<QString, bool>& zaskrtnute)
{
    // Three lists of column names for the table. value() gives an empty list for a position that
    // is not there, where an index would be out of range.
    const QList<QStringList> zoznamy = WorkTablesVykazy::zoznamyVykazZiskovAStrat();
    // Stands before the try: when the creation itself throws, there is no pointer yet that the
    // handler could drop.
    WorkTable* tabulka = CControlTempTable::instance().CreateAdsTableTlacVykazZiskovAStrat(
        conn, owner, worktable::stampedName(QStringLiteral("#vykasystr1")), zoznamy.value(0), zoznamy.value(1),
        zoznamy.value(2));
    try {
        // boxStlpca is handed over as the rule that tells which box belongs to a column, so a new
        // column needs a name that it can translate.
        svh::zapisatRiadokTlace(*tabulka, texty, zaskrtnute, boxStlpca);
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        svh::zahoditTabulku(tabulka);
        // Rethrows the original exception, so the caller can still tell its type and message.
        throw;
    }
    return tabulka;
}

// Builds two tables that belong together: the caller gets both or an exception, never a head
// without its rows.
TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const svh::Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute)
{
    CControlTempTable& tt = CControlTempTable::instance();
    // Declared outside the try so that the handler can reach whichever tables were already
    // created.
    TlacSkratena t;
    try {
        // Unlike in naplnitTlac the creations lie inside the try: if the second one fails, the
        // first table already exists and has to be dropped.
        t.hlavicka =
            tt.CreateSuvahaSelfTlacTbTable1(conn, owner, worktable::stampedName(QStringLiteral("##vykasystrTBTable1")));
        t.riadky =
            tt.CreateSuvahaSelfTlacTbTable3(conn, owner, worktable::stampedName(QStringLiteral("##vykasystrTBTable3")));
        svh::zapisatRiadokTlace(*t.hlavicka, texty, zaskrtnute, [](const QString& stlpec) {
            // The abbreviated statement leaves the register entry out.
            return stlpec.startsWith(QLatin1String("OznObchReg")) ? QString() : svh::boxHlavicky(stlpec);
        });
        // The columns the appender will fill; the names given to setText below have to be among
        // them.
        WorkTableAppender riadok(*t.riadky, {QStringLiteral("Popis"), QStringLiteral("RiadokC"),
                                             QStringLiteral("Bezne"), QStringLiteral("Predch")});
        // Goes up by row number, so the records are appended in the order of the form.
        for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r) {
            const QString bezne = texty.value(vzsstrany::nazovRiadku(r, 1));
            const QString predch = texty.value(vzsstrany::nazovRiadku(r, 2));
            // Tests the values, not the texts, so a box showing "0.00" counts as nothing. One
            // amount is enough to keep the row: 0.00 this period and 12.50 in the previous one is
            // printed. Sum rows get no exception and are left out too when both their amounts are
            // zero.
            if (hodnota(bezne) == 0 && hodnota(predch) == 0)
                continue;
            riadok.insert();
            riadok.setText(QStringLiteral("Popis"), popisRiadku(r));
            riadok.setText(QStringLiteral("RiadokC"), svh::cisloRiadku(r));
            // The amounts go in as the boxes show them, without being formatted again, so print
            // and screen agree.
            riadok.setText(QStringLiteral("Bezne"), bezne);
            riadok.setText(QStringLiteral("Predch"), predch);
            riadok.post();
        }
        // Comes after the last post and still inside the try, so that a failure in finishing also
        // drops both tables.
        riadok.finish();
    } catch (...) {
        // Dropped in the reverse order of their creation, before the exception goes on.
        svh::zahoditTabulku(t.riadky);
        svh::zahoditTabulku(t.hlavicka);
        throw;
    }
    return t;
}

} // namespace vzs
