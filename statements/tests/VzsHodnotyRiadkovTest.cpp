/*
 * Checks vzs::hodnotyRiadkov, which gives the values of the profit and loss statement's detail
 * rows, against sums reached by other routes. The fixture fills a year database with accounts and
 * turnovers, a test may store assignment codes in tbVykaz, and one connection then serves as the
 * source of both the values and the codes. Rows with a fixed list of accounts are compared with
 * the catalogue's value queries. Accounts 665, 666, 662 and 562 are split between rows by the
 * codes, so there the shares come from getSumBySU and one row has to hold what is left.
 */
#include "VzsVypocet.h"

#include "DbStatement.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// gtest looks this function up in the namespace of the printed type. QString is a global class, so
// the function has to stay outside the anonymous namespace to be found.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString lat(const char* s)
{
    return QString::fromLatin1(s);
}

// A year whose chart holds every account of the statement's rows (some with
// several analytic accounts, some with an opening balance) and two balance
// sheet accounts, each with debit and credit turnovers in every month.
class VzsRokTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        const struct {
            const char* synt;
            std::vector<const char*> analy;
        } ucty[] = {
            {"601", {"001", "002"}}, {"602", {"001"}}, {"604", {"001"}}, {"606", {"001"}}, {"607", {"001"}},
            {"611", {"001"}}, {"614", {"001"}}, {"621", {"001"}}, {"622", {"001"}}, {"641", {"001"}},
            {"642", {"001"}}, {"644", {"001"}}, {"645", {"001"}}, {"646", {"001"}}, {"648", {"001"}},
            {"655", {"001"}}, {"657", {"001"}}, {"501", {"001"}}, {"502", {"001"}}, {"503", {"001"}},
            {"504", {"001"}}, {"505", {"001"}}, {"507", {"001"}}, {"511", {"001"}}, {"512", {"001"}},
            {"513", {"001"}}, {"518", {"001", "002"}}, {"521", {"001"}}, {"522", {"001"}}, {"523", {"001"}},
            {"524", {"001"}}, {"525", {"001"}}, {"526", {"001"}}, {"527", {"001"}}, {"528", {"001"}},
            {"531", {"001"}}, {"532", {"001"}}, {"538", {"001"}}, {"541", {"001"}}, {"542", {"001"}},
            {"543", {"001"}}, {"544", {"001"}}, {"545", {"001"}}, {"546", {"001"}}, {"547", {"001"}},
            {"548", {"001"}}, {"549", {"001"}}, {"551", {"001"}}, {"553", {"001"}}, {"555", {"001"}},
            {"557", {"001"}}, {"661", {"001"}}, {"662", {"001", "002"}}, {"663", {"001"}},
            {"664", {"001"}}, {"665", {"001", "002", "003", "010"}}, {"666", {"001", "002", "003"}},
            {"667", {"001"}}, {"668", {"001"}}, {"561", {"001"}}, {"562", {"001", "002", "100"}},
            {"563", {"001"}}, {"564", {"001"}}, {"565", {"001"}}, {"566", {"001"}}, {"567", {"001"}},
            {"568", {"001"}}, {"569", {"001"}}, {"591", {"001"}}, {"592", {"001"}}, {"595", {"001"}},
            {"596", {"001"}}, {"211", {"001"}}, {"311", {"001"}},
        };
        // Opening balances as debit and credit; an account not listed gets 0 and 0. The value
        // queries count them but getSumBySU does not, so they end up in the row that keeps the
        // rest: the 5.55 of 665/002 belongs to row 32 even when the account's turnovers are
        // assigned to row 33.
        const QMap<QString, std::pair<double, double>> pocStavy{
            {"601/001", {0, 11.11}}, {"504/001", {2.5, 0}},  {"611/001", {0, 4}},     {"665/002", {0, 5.55}},
            {"666/003", {0.75, 0}},  {"662/002", {0, 1.25}}, {"562/001", {3.33, 0}},  {"211/001", {1000, 0}},
        };
        int i = 0;
        for (const auto& u : ucty)
            for (const char* a : u.analy) {
                const QString ucet = lat(u.synt) + QLatin1Char('/') + lat(a);
                const auto poc = pocStavy.value(ucet);
                const qint64 id = pridajUcet(lat(u.synt), lat(a), poc.first, poc.second);
                ids[ucet] = id;
                // Counted before the amounts are computed, so the first account, 601/001, uses i =
                // 1.
                ++i;
                QStringList stlpce;
                QVariantList hodnoty;
                for (int m = 1; m <= 12; ++m) {
                    stlpce << sqlcmd::maDatColumn(m) + QStringLiteral(" = ?") << sqlcmd::dalColumn(m) + QStringLiteral(" = ?");
                    // Debit stays below 90 and credit below 400, both with two decimals and the
                    // same in every run. For 601/001 in January (i = 1, m = 1) the debit is 48 +
                    // 0.10 = 48.10 and the credit 70 + 0.16 = 70.16.
                    hodnoty << (i * 37 + m * 11) % 90 + ((i * 7 + m * 3) % 100) / 100.0
                            << (i * 53 + m * 17) % 400 + ((i * 11 + m * 5) % 100) / 100.0;
                }
                // The ID goes in last because its placeholder stands in the WHERE clause, behind
                // the 24 month columns.
                hodnoty << id;
                year.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 WHERE ID = ?").arg(stlpce.join(QStringLiteral(", "))),
                          hodnoty);
            }
    }

    // One new ID serves both tables, so RozpUct_FK equals the ID of the chart row. It is taken
    // from tbUctOsnova alone, which works as long as the two tables are filled together, as here.
    qint64 pridajUcet(const QString& synt, const QString& analy, double maDat, double dal)
    {
        const qint64 id = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, synt, analy});
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, 'Účet', 'A', ?, ?)"),
                  {id, id, maDat, dal});
        return id;
    }

    // Replaces the whole content of tbVykaz, so a second call in the same test leaves nothing of
    // the first. The IDs start again at 1 and follow the order of the list.
    void pravidla(const std::vector<std::pair<const char*, const char*>>& p)
    {
        year.exec(QStringLiteral("DELETE FROM tbVykaz"));
        int id = 0;
        for (const auto& [riadok, kody] : p)
            year.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU)"
                                     " VALUES (?, 'VZS', ?, ?)"),
                      {++id, lat(riadok), lat(kody)});
    }

    QString zDopytu(const db::Statement& st) { return vzs::getSumFromDB(st, year.conn()); }

    // Chart row ID by "synt/analy", for example "665/001"; journal entries name their accounts by
    // this ID.
    QMap<QString, qint64> ids;
    const CSQLCommand& sql = CSQLCommand::instance();
};

// The expected source of a row: dal asks for credit less debit, otherwise debit less credit. With
// skupina the text in ucty is the beginning of the synthetic accounts, such as "61", otherwise a
// comma separated list of whole ones.
struct PevnyRiadok {
    int riadok;
    bool dal;
    bool skupina;
    const char* ucty;
};

// Rows 32 to 34, 36 to 38, 40, 41, 50 and 51 are not here, since their content depends on the
// codes or on what other rows leave. Row 1 lists the accounts of rows 3, 4 and 5 together.
const PevnyRiadok kPevne[] = {
    {1, true, false, "601,602,604,606,607"}, {3, true, false, "604,607"}, {4, true, false, "601"},
    {5, true, false, "602,606"}, {6, true, true, "61"}, {7, true, true, "62"}, {8, true, false, "641,642"},
    {9, true, false, "644,645,646,648,655,657"}, {11, false, false, "504,507"}, {12, false, false, "501,502,503"},
    {13, false, false, "505"}, {14, false, true, "51"}, {16, false, false, "521,522"}, {17, false, false, "523"},
    {18, false, false, "524,525,526"}, {19, false, false, "527,528"}, {20, false, true, "53"},
    {22, false, false, "551"}, {23, false, false, "553"}, {24, false, false, "541,542"}, {25, false, false, "547"},
    {26, false, false, "543,544,545,546,548,549,555,557"}, {30, true, false, "661"}, {42, true, false, "663"},
    {43, true, false, "664,667"}, {44, true, false, "668"}, {46, false, false, "561"}, {47, false, false, "566"},
    {48, false, false, "565"}, {52, false, false, "563"}, {53, false, false, "564,567"},
    {54, false, false, "568,569"}, {58, false, false, "591,595"}, {59, false, false, "592"},
    {60, false, false, "596"},
};

TEST_F(VzsRokTest, FixedRowsEqualTheirValueQueries)
{
    pravidla({{"03", "665001"}, {"41", "662001"}, {"22", "562"}}); // rules of fixed rows change nothing
    const QMap<int, double> h = vzs::hodnotyRiadkov(year.conn(), year.conn());
    QList<int> detail;
    for (int r = 1; r <= 61; ++r)
        if (!vzs::jeSucet(r))
            detail << r;
    // QMap returns its keys in ascending order, so this equality demands a value for each detail
    // row, even a zero one, and no entry for a row that is a sum.
    EXPECT_EQ(h.keys(), detail);

    const QString od = QStringLiteral("01"), po = QStringLiteral("12");
    for (const PevnyRiadok& p : kPevne) {
        const QString ucty = lat(p.ucty);
        const db::Statement st =
            p.skupina ? (p.dal ? sql.getVykazZiskovAStratSkupinaSynDalMaDat(ucty, od, po)
                               : sql.getVykazZiskovAStratSkupinaSynMaDatDal(ucty, od, po))
                      : (p.dal ? sql.getVykazZiskovAStratBezAnalitikyDalMaDat(ucty, od, po)
                               : sql.getVykazZiskovAStratBezAnalitikyMaDatDal(ucty, od, po));
        const QString v = zDopytu(st);
        EXPECT_EQ(vzs::textCisla(h.value(p.riadok)), v) << "row " << p.riadok;
        // Guards the comparison above: two zeros would be equal even if neither side had found an
        // account.
        EXPECT_NE(v, QStringLiteral("0")) << "row " << p.riadok;
    }
}

// A synthetic account shared by rows: the rows in the order in which they
// claim an account, and the row that keeps the rest.
struct Deleny {
    const char* ucet;
    bool dal;
    std::vector<int> riadky;
    // May be missing from riadky: row 41 keeps the rest of 662 whatever its own codes say, so only
    // row 40 claims accounts there.
    int zvysok;
};

const Deleny kDelene[] = {
    {"665", true, {32, 33, 34}, 32},
    {"666", true, {36, 37, 38}, 38},
    {"662", true, {40}, 41},
    {"562", false, {50, 51}, 51},
};

using Pravidla = std::vector<std::pair<const char*, const char*>>;

struct PridelenieCase {
    const char* nazov;
    Pravidla pravidla;
    // The same shares written without an account in two rows or twice in
    // one; empty when the rules already are.
    Pravidla bezPrekrytia;
};

void PrintTo(const PridelenieCase& c, std::ostream* os)
{
    *os << c.nazov;
}

class VzsPridelenieTest : public VzsRokTest, public ::testing::WithParamInterface<PridelenieCase> {};

// The rows are computed once under the case's rules, then each share is worked out independently
// and the remainder is checked as the whole account less the other shares. Finally the column is
// totalled, which fails if an account was lost or counted in two rows.
TEST_P(VzsPridelenieTest, EachAccountInOneRowAndRow61IsTheYearsResult)
{
    const PridelenieCase& c = GetParam();
    pravidla(c.pravidla);
    // Has to be read before the rules are replaced below, because the result must come from the
    // case's own, possibly overlapping, codes.
    const QMap<int, double> h = vzs::hodnotyRiadkov(year.conn(), year.conn());

    // What the rows must hold, from the value queries and the assigned sums
    // of rules that give each account once.
    if (!c.bezPrekrytia.empty())
        pravidla(c.bezPrekrytia);
    const Pravidla& ucinne = c.bezPrekrytia.empty() ? c.pravidla : c.bezPrekrytia;
    // Tells whether a row has at least one usable code under the effective rules. The number is
    // padded to two digits, 3 becoming "03", to match the way the rules write it; an empty text
    // such as {"33", ""} counts as no code.
    const auto maKody = [&ucinne](int r) {
        const QString riadok = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        for (const auto& [rr, kody] : ucinne)
            if (lat(rr) == riadok && !vzs::kodyPridelenia(lat(kody)).isEmpty())
                return true;
        return false;
    };
    const QString od = QStringLiteral("01"), po = QStringLiteral("12");
    for (const Deleny& d : kDelene) {
        const QString ucet = lat(d.ucet);
        double ostatne = 0;
        for (int r : d.riadky) {
            const QString riadok = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
            // getSumBySU may put in a default for a row without codes, as it does for row 32, so
            // such a row is expected to be 0 without asking. The fourth argument asks for debit
            // less credit, hence the negated dal.
            const double v = maKody(r) ? double(vzs::hodnota(vzs::getSumBySU({}, riadok, ucet, !d.dal, year.conn(),
                                                                              year.conn(), od, po)))
                                       : 0.0;
            // The remainder row is left out even if it has codes of its own, because its value is
            // checked below by subtraction and must not be subtracted from itself.
            if (r != d.zvysok) {
                EXPECT_EQ(vzs::textCisla(h.value(r)), vzs::textCisla(v)) << c.nazov << " row " << r;
                ostatne += v;
            }
        }
        const db::Statement cely = d.dal ? sql.getVykazZiskovAStratBezAnalitikyDalMaDat(ucet, od, po)
                                         : sql.getVykazZiskovAStratBezAnalitikyMaDatDal(ucet, od, po);
        // The whole account less the other rows' shares: a difference of
        // large sums, exact to far below a cent only.
        EXPECT_NEAR(h.value(d.zvysok), double(vzs::hodnota(zDopytu(cely))) - ostatne, 1e-6)
            << c.nazov << " row " << d.zvysok;
    }

    // The column as the form fills it: row 61 is the year's result.
    QMap<int, QString> stlpec;
    // Values pass through text with two decimals, as in the form. The fixture's amounts have no
    // more than two, so rounding the rows drops only floating point noise.
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        stlpec[it.key()] = vzs::naFormat00(vzs::textCisla(it.value()));
    // Changes stlpec in place; row 61 may be read only after this call.
    vzs::prepocitatSucty(stlpec);
    // The expected result bypasses the rows: credit less debit of the accounts beginning with 6,
    // less debit minus credit of those beginning with 5. The balance sheet accounts 211 and 311
    // are in neither sum.
    const long double vynosy = vzs::hodnota(zDopytu(sql.getVykazZiskovAStratSkupinaSynDalMaDat(QStringLiteral("6"), od, po)));
    const long double naklady = vzs::hodnota(zDopytu(sql.getVykazZiskovAStratSkupinaSynMaDatDal(QStringLiteral("5"), od, po)));
    EXPECT_EQ(stlpec.value(61), vzs::format00(vynosy - naklady)) << c.nazov;
    EXPECT_NE(stlpec.value(61), QStringLiteral("0.00"));
    EXPECT_EQ(stlpec.value(1), vzs::format00(vzs::hodnota(stlpec.value(3)) + vzs::hodnota(stlpec.value(4))
                                             + vzs::hodnota(stlpec.value(5))));
}

// In "Prekrytie" row 36 claims 666/001 and 666/002 first, so row 37 gets nothing and row 38 only
// 666/003; a code repeated within row 40 counts once. In "RozsahMimoUctu" the range 665-669 gives
// row 34 only account 665, while 661-669 gives row 33 nothing because it does not start at 665.
// getSumBySU would add up the whole range, which is why the expected rules say just "665". The
// names become part of the test names, so they must be unique and made of ASCII letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Pravidla, VzsPridelenieTest,
    ::testing::Values(
        PridelenieCase{"BezKodov", {}, {}},
        PridelenieCase{"VsetkoPridelene",
                       {{"32", "665001"}, {"33", "665002, 665003"}, {"34", "665010"}, {"36", "666001"},
                        {"37", "666002"}, {"38", "666003"}, {"40", "662001"}, {"50", "562001-099"},
                        {"51", "562100"}},
                       {}},
        PridelenieCase{"CastPridelena",
                       {{"33", "665002"}, {"37", "666001-002"}, {"40", "662001"}, {"41", "662002"},
                        {"50", "562001"}, {"03", "665001"}},
                       {}},
        PridelenieCase{"Prekrytie",
                       {{"32", "665, 666001"}, {"33", "665002"}, {"34", "665-669"}, {"36", "666001-002"},
                        {"37", "666002,666002"}, {"38", "666003,\n666001"}, {"40", "662001, 662001"},
                        {"50", "562, 562001"}, {"51", "562100"}},
                       {{"32", "665"}, {"33", ""}, {"34", ""}, {"36", "666001-002"}, {"37", ""},
                        {"38", "666003"}, {"40", "662001"}, {"50", "562"}, {"51", ""}}},
        PridelenieCase{"RozsahMimoUctu", {{"34", "665-669"}, {"33", "661-669"}}, {{"34", "665"}}}),
    [](const ::testing::TestParamInfo<PridelenieCase>& i) { return std::string(i.param.nazov); });

TEST_F(VzsRokTest, OldYearEntryCountsNowhere)
{
    const QMap<int, double> pred = vzs::hodnotyRiadkov(year.conn(), year.conn());
    // Posts one journal entry through the catalogue's insert, debit account first; the accounts
    // are given as "synt/analy" and translated to IDs, and the last argument is the old year flag
    // as text.
    const auto zauctuj = [this](const char* maDat, const char* dal, const char* ciastka, const char* oldYear) {
        year.exec(sql.getInsertIntoUctovDennik({}, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("15.01.2024"),
                                               QStringLiteral("Doklad"), {}, QString::number(ids.value(lat(maDat))),
                                               QString::number(ids.value(lat(dal))), {}, lat(ciastka), {}, {}, {},
                                               {}, {}, {}, {}, {}, {}, {}, lat(oldYear)));
    };
    zauctuj("311/001", "665/001", "999.99", "True");
    zauctuj("562/100", "311/001", "555.55", "True");
    // The control entry without the flag: it shows that a posting does reach the rows, so the
    // unchanged values of the two flagged ones mean something.
    zauctuj("311/001", "601/002", "123.45", "False");

    const QMap<int, double> po = vzs::hodnotyRiadkov(year.conn(), year.conn());
    for (auto it = pred.cbegin(); it != pred.cend(); ++it) {
        // 601/002 belongs to the account lists of rows 1 and 4, so both grow by 123.45. The
        // flagged 999.99 on 665/001 and 555.55 on 562/100 must not move rows 32 and 51.
        const double rozdiel = (it.key() == 1 || it.key() == 4) ? 123.45 : 0.0;
        EXPECT_EQ(vzs::format00(po.value(it.key())), vzs::format00(it.value() + rozdiel)) << "row " << it.key();
    }
}

TEST_F(VzsRokTest, FailureRaisesWithTrail)
{
    // Without the rules table the call has to raise. If it returned normally, m would stay empty
    // and both checks below would fail.
    year.exec(QStringLiteral("DROP TABLE tbVykaz"));
    QString m;
    try {
        vzs::hodnotyRiadkov(year.conn(), year.conn());
    } catch (const platform::PlainException& e) {
        m = e.message();
    }
    EXPECT_TRUE(m.contains(QStringLiteral("tbVykaz"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral(" - EDatabaseError >>TFVykazZiskovAStrat2015.hodnotyRiadkov")));
}

} // namespace
