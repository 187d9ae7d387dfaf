/*
 * Copies the box texts of the statement into work tables for printing. The full print gets one
 * table with a single wide row, whose columns boxStlpca maps to box names; the short print gets a
 * head table filled the same way and a second table with one record for each statement row that
 * has an amount. Both functions take the texts as they are and compute no sums, so the sum rows
 * must be up to date before the call. On an exception the tables already created are dropped and
 * the exception goes on to the caller; otherwise the caller receives the table pointers.
 */
#include "Vzs2013Tlac.h"

#include "SvhTlac.h"
#include "VzsVypocet.h"

#include "ControlTempTableU.h"
#include "WorkTableU.h"
#include "WorkTablesVykazy.h"

#include <array>

namespace vzs2013 {

namespace {

// The rows as the official form of the layout words them.
constexpr std::array<const char*, 61> kPopisy{
    "Tržby z predaja tovaru (604, 607)", // 01
    "Náklady vynaložené na obstaranie predaného tovaru (504, 505A, 507)", // 02
    "Obchodná marža r. 01 - r. 02", // 03
    "Výroba r. 05 + r. 06 + r. 07", // 04
    "Tržby z predaja vlastných výrobkov a služieb (601, 602, 606)", // 05
    "Zmeny stavu vnútroorganizačných zásob (+/- účtová skupina 61)", // 06
    "Aktivácia (účtová skupina 62)", // 07
    "Výrobná spotreba r. 09 + r. 10", // 08
    "Spotreba materiálu, energie a ostatných neskladovateľných dodávok (501, 502, 503, 505A)", // 09
    "Služby (účtová skupina 51)", // 10
    "Pridaná hodnota r. 03 + r. 04 - r. 08", // 11
    "Osobné náklady súčet (r. 13 až 16)", // 12
    "Mzdové náklady (521, 522)", // 13
    "Odmeny členom orgánov spoločnosti a družstva (523)", // 14
    "Náklady na sociálne poistenie (524, 525, 526)", // 15
    "Sociálne náklady (527, 528)", // 16
    "Dane a poplatky (účtová skupina 53)", // 17
    "Odpisy a opravné položky k dlhodobému nehmotnému majetku a dlhodobému hmotnému majetku (551, 553)", // 18
    "Tržby z predaja dlhodobého majetku a materiálu (641, 642)", // 19
    "Zostatková cena predaného dlhodobého majetku a predaného materiálu (541, 542)", // 20
    "Tvorba a zúčtovanie opravných položiek k pohľadávkam (+/-547)", // 21
    "Ostatné výnosy z hospodárskej činnosti (644, 645, 646, 648, 655, 657)", // 22
    "Ostatné náklady na hospodársku činnosť (543, 544, 545, 546, 548, 549, 555, 557)", // 23
    "Prevod výnosov z hospodárskej činnosti (-)(697)", // 24
    "Prevod nákladov na hospodársku činnosť (-)(597)", // 25
    "Výsledok hospodárenia z hospodárskej činnosti r.11 - r. 12 - r. 17 - r. 18 + r. 19 - r. 20 - r. 21 + r. 22 -r. 23 + (-r. 24) - (-r.25)", // 26
    "Tržby z predaja cenných papierov a podielov (661)", // 27
    "Predané cenné papiere a podiely (561)", // 28
    "Výnosy z dlhodobého finančného majetku r. 30 + r. 31 + r. 32", // 29
    "Výnosy z cenných papierov a podielov v dcérskej účtovnej jednotke a v spoločnosti s podstatným vplyvom (665A)", // 30
    "Výnosy z ostatných dlhodobých cenných papierov a podielov (665A)", // 31
    "Výnosy z ostatného dlhodobého finančného majetku (665A)", // 32
    "Výnosy z krátkodobého finančného majetku (666)", // 33
    "Náklady na krátkodobý finančný majetok (566)", // 34
    "Výnosy z precenenia cenných papierov a výnosy z derivátových operácií (664, 667)", // 35
    "Náklady na precenenie cenných papierov a náklady na derivátové operácie (564, 567)", // 36
    "Tvorba a zúčtovanie opravných položiek k finančnému majetku +/- 565", // 37
    "Výnosové úroky (662)", // 38
    "Nákladové úroky (562)", // 39
    "Kurzové zisky (663)", // 40
    "Kurzové straty (563)", // 41
    "Ostatné výnosy z finančnej činnosti (668)", // 42
    "Ostatné náklady na finančnú činnosť (568, 569)", // 43
    "Prevod finančných výnosov (-) (698)", // 44
    "Prevod finančných nákladov (-) (598)", // 45
    "Výsledok hospodárenia z finančnej činnosti r. 27 - r. 28 + r. 29 + r. 33 - r. 34 + r. 35 - r. 36 - r. 37 + r. 38 - r. 39 + r. 40 - r. 41 + r. 42 - r. 43 + (- r. 44) - (-r.45)", // 46
    "Výsledok hospodárenia z bežnej činnosti pred zdanením r. 26 + r. 46", // 47
    "Daň z príjmov z bežnej činnosti r. 49 + r. 50", // 48
    "- splatná (591, 595)", // 49
    "- odložená (+/- 592)", // 50
    "Výsledok hospodárenia z bežnej činnosti po zdanení r. 47 - r. 48", // 51
    "Mimoriadne výnosy (účtová skupina 68)", // 52
    "Mimoriadne náklady (účtová skupina 58)", // 53
    "Výsledok hospodárenia z mimoriadnej činnosti pred zdanením r. 52 - r. 53", // 54
    "Daň z príjmov z mimoriadnej činnosti r. 56 + r. 57", // 55
    "- splatná (593)", // 56
    "- odložená (+/- 594)", // 57
    "Výsledok hospodárenia z mimoriadnej činnosti po zdanení r. 54 - r. 55", // 58
    "Výsledok hospodárenia za účtovné obdobie pred zdanením (+/-) [r. 47 + r. 54]", // 59
    "Prevod podielov na výsledku hospodárenia spoločníkom (+/- 596)", // 60
    "Výsledok hospodárenia za účtovné obdobie po zdanení (+/-) [r. 51 + r. 58 - r. 60]", // 61
};

// The box of a column of a print table: r<rr><c> is Edit_<rr><c>; the
// dialling codes have boxes of their own here.
QString boxStlpca(const QString& stlpec)
{
    // "r011" becomes "Edit_011" and "r612" becomes "Edit_612". The test looks at the length and
    // the first letter alone, so any other four-character column starting with "r" would be taken
    // for a row box too.
    if (stlpec.size() == 4 && stlpec.startsWith(QLatin1Char('r')))
        return QStringLiteral("Edit_") + stlpec.mid(1);
    // Has to be decided before the call of svh::boxHlavicky at the end, which would otherwise
    // choose the box for these two columns.
    if (stlpec == QLatin1String("TelPredCislo") || stlpec == QLatin1String("FaxPredcislo"))
        return QStringLiteral("Edit_") + stlpec;
    // No register entry and no interim statements in this layout.
    if (stlpec.startsWith(QLatin1String("OznObchReg")) || stlpec == QLatin1String("CheckBpriebezna"))
        return QString();
    return svh::boxHlavicky(stlpec);
}

} // namespace

QString popisRiadku(int riadok)
{
    // Rows count from 1 and the array from 0, so row 61 reads index 60; a number outside 1 to 61
    // gives an empty text instead of reading past the array.
    if (riadok < 1 || riadok > int(kPopisy.size()))
        return {};
    // The wordings contain Slovak letters and are decoded as UTF-8, so the source has to stay in
    // that encoding.
    return QString::fromUtf8(kPopisy[size_t(riadok - 1)]);
}

WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute)
{
    // The three column lists are passed on by position, so their order has to match the parameters
    // of the create call. value() yields an empty list where an entry is absent, while operator[]
    // would go out of range.
    const QList<QStringList> zoznamy = WorkTablesVykazy::zoznamyVykazZiskovAStrat();
    // Created outside the try: if this call throws, there is no table pointer yet that the handler
    // could drop.
    WorkTable* tabulka = CControlTempTable::instance().CreateAdsTableTlacVykazZiskovAStrat(
        conn, owner, worktable::stampedName(QStringLiteral("#vykasystr1")), zoznamy.value(0), zoznamy.value(1),
        zoznamy.value(2));
    try {
        svh::zapisatRiadokTlace(*tabulka, texty, zaskrtnute, boxStlpca);
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        svh::zahoditTabulku(tabulka);
        // A bare throw passes on the same exception object, so its type and its text reach the
        // caller unchanged.
        throw;
    }
    return tabulka;
}

TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute)
{
    CControlTempTable& tt = CControlTempTable::instance();
    TlacSkratena t;
    // Both tables are created inside the try, unlike in naplnitTlac, because a failure at the
    // second one must still drop the first.
    try {
        t.hlavicka =
            tt.CreateSuvahaSelfTlacTbTable1(conn, owner, worktable::stampedName(QStringLiteral("##vykasystrTBTable1")));
        t.riadky =
            tt.CreateSuvahaSelfTlacTbTable3(conn, owner, worktable::stampedName(QStringLiteral("##vykasystrTBTable3")));
        svh::zapisatRiadokTlace(*t.hlavicka, texty, zaskrtnute, boxStlpca);
        // Declared inside the try block, so on an exception the appender is destroyed before the
        // handler drops the table it writes to.
        WorkTableAppender riadok(*t.riadky, {QStringLiteral("Popis"), QStringLiteral("RiadokC"),
                                             QStringLiteral("Bezne"), QStringLiteral("Predch")});
        for (int r = kPrvyRiadok; r <= kPoslednyRiadok; ++r) {
            // The numbers decide just whether the row is listed: "0.00" beside "-12.50" stays, and
            // a row goes when both columns are zero. What is written to the table are the box
            // texts themselves, not a reformatted value.
            const QString bezne = texty.value(nazovBoxu(r, 1));
            const QString predch = texty.value(nazovBoxu(r, 2));
            // A loss is listed as well as a profit.
            if (vzs::hodnota(bezne) == 0 && vzs::hodnota(predch) == 0)
                continue;
            // Each listed row is one insert, its four fields and one post; the continue above
            // comes before the insert, so a skipped row leaves no open record.
            riadok.insert();
            riadok.setText(QStringLiteral("Popis"), popisRiadku(r));
            riadok.setText(QStringLiteral("RiadokC"), svh::cisloRiadku(r));
            riadok.setText(QStringLiteral("Bezne"), bezne);
            riadok.setText(QStringLiteral("Predch"), predch);
            riadok.post();
        }
        // Stays inside the try so that a failure while finishing also drops both tables.
        riadok.finish();
    } catch (...) {
        // Dropped in the reverse order of their creation, and both before the exception goes on,
        // since the caller gets no pointer with which to do it.
        svh::zahoditTabulku(t.riadky);
        svh::zahoditTabulku(t.hlavicka);
        throw;
    }
    return t;
}

} // namespace vzs2013
