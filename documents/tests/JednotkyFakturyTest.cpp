// The lines of an issued invoice and the VAT row of each line while the
// invoice is open: adding, changing and deleting lines through the line
// editor (here a scripted one), the links between lines and VAT rows, the
// totals, the change test, the reverse-charge rule and the save, which
// writes everything in the invoice's one transaction or nothing.
#include "JednotkyFaktury.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "WorkTableU.h"

#include <QObject>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kKniha = QStringLiteral("51");
const QString kDoklad = QStringLiteral("7");

// A line as the editor leaves it: name, quantity, unit price, rate, VAT,
// price without VAT, type, reverse charge.
struct Linka {
    const char* nazov;
    double mnozstvo, cena, sadzba, dph, bezDph;
    const char* typ = "20";
    bool pdp = false;
};

class JednotkyFakturyTest : public testsupport::FormTest {
public:
    void SetUp() override
    {
        CGlobalVar::instance().setIsPlatcaDPH(true);
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (41, 1, 'základná', 20, 1), (42, 2, 'znížená', 10, 1)"));
    }

    // A saved line of the document and its VAT row.
    void vlozit(int id, const Linka& l, int rozpisID, const char* doklad = "7")
    {
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                               " SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, QString::fromLatin1(doklad).toInt(), QString::fromUtf8(l.nazov), l.mnozstvo, l.cena, l.sadzba, l.dph,
                 l.bezDph, QString::fromLatin1(l.typ), l.pdp ? 1 : 0});
        if (rozpisID)
            vlozitRozpis(rozpisID, l.bezDph, l.sadzba, l.dph, l.typ, l.pdp, doklad);
    }
    void vlozitRozpis(int id, double zaklad, double sadzba, double dph, const char* typ, bool pdp = false,
                      const char* doklad = "7")
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, 51, ?, '', ?, ?, ?, 41, ?, ?, 0)"),
                {id, QString::fromLatin1(doklad).toInt(), zaklad, sadzba, dph, QString::fromLatin1(typ), pdp ? 1 : 0});
    }

    // The invoice's editor opens document d.
    void otvorit(const QString& d = kDoklad)
    {
        j.otvorit(kKniha, d);
    }

    // The scripted line editor: the next line it saves, none for "Koniec".
    bool editor(qint64 id, bool novy)
    {
        volania << QStringLiteral("%1 %2").arg(novy ? QStringLiteral("new") : QStringLiteral("edit")).arg(id);
        if (odpovede.empty())
            return false;
        const std::optional<Linka> l = odpovede.front();
        odpovede.pop_front();
        if (!l)
            return false;
        db.exec(QStringLiteral("UPDATE %1 SET NazovPolozky = ?, Mnozstvo = ?, JednotkovaCena = ?, SadzbaDPH = ?,"
                               " SumaDPH = ?, CenaBezDPH = ?, SpoluDPH = ?, DanTyp = ?, PrenesDanPov = ? WHERE ID = ?")
                    .arg(j.jednotky()->sqlName()),
                {QString::fromUtf8(l->nazov), l->mnozstvo, l->cena, l->sadzba, l->dph, l->bezDph, l->dph + l->bezDph,
                 QString::fromLatin1(l->typ), l->pdp ? 1 : 0, id});
        return true;
    }

    // The lines of the work table in order: "name base rate VAT type pdp -> VAT row"
    // where the VAT row is given by its base and type, or "-" when not linked.
    QStringList linky()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(j.jednotky()->sqlName()))) {
            QString rozpis = QStringLiteral("-");
            const qint64 rid = r[JednotkyFaktury::kRozpisDPHID].toLongLong();
            for (const QVariantMap& v : j.rozpis().riadky())
                if (rid && v["ID"].toLongLong() == rid)
                    rozpis = QStringLiteral("%1/%2").arg(v["ZakladDane"].toString(), v["DanTyp"].toString());
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 -> %7")
                       .arg(r["NazovPolozky"].toString(), r["CenaBezDPH"].toString(), r["SadzbaDPH"].toString(),
                            r["SumaDPH"].toString(), r["DanTyp"].toString(), r["PrenesDanPov"].toString(), rozpis);
        }
        return out;
    }
    // The VAT rows in order: "base rate VAT type pdp rateID".
    QStringList rozpisy()
    {
        QStringList out;
        for (const QVariantMap& v : j.rozpis().riadky())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(v["ZakladDane"].toString(), v["SadzdbaDane"].toString(), v["SumaDPH"].toString(),
                            v["DanTyp"].toString(), v["PrenesDanPov"].toString(), v["SadzbaDPHID"].toString());
        return out;
    }
    // Everything both database tables hold.
    QString databaza()
    {
        return db.value(QStringLiteral(
                            "SELECT (SELECT group_concat(ID || ':' || FakturaID_FK || ':' || COALESCE(NazovPolozky, '') || ':'"
                            " || COALESCE(CenaBezDPH, '') || ':' || COALESCE(DanTyp, '') || ':' || PrenesDanPov, ' ')"
                            " FROM (SELECT * FROM tbJednotkyPreRozpis ORDER BY ID)) || ' | ' ||"
                            " (SELECT group_concat(ID || ':' || TableInID || ':' || COALESCE(ZakladDane, '') || ':'"
                            " || COALESCE(SumaDPH, '') || ':' || COALESCE(DanTyp, '') || ':' || PrenesDanPov, ' ')"
                            " FROM (SELECT * FROM tbRozpisDPH ORDER BY ID))"))
            .toString();
    }
    qint64 idRiadku(int row)
    {
        return db.value(QStringLiteral("SELECT ID FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(j.jednotky()->sqlName()),
                        {row})
            .toLongLong();
    }
    // The save of the invoice: the lines and VAT rows in one script.
    void ulozit(const QString& d = kDoklad)
    {
        db::Script script;
        j.AdsTableJednotkyPreRozpisPost(script, d);
        j.AdsTableZoznamRozpisDPHPost(script, d);
        TDM_AdsConn::instance().adsConnExecute2(script);
    }

    QObject owner;
    std::deque<std::optional<Linka>> odpovede;
    QStringList volania;
    JednotkyFaktury j{&owner, [this](qint64 id, const QString&, bool novy) { return editor(id, novy); }};
};

TEST_F(JednotkyFakturyTest, LoadingLinksEachLineToItsOwnVatRowByExactValues)
{
    // Two equal lines, a type "05" beside "05a", and a VAT row no line matches.
    vlozit(1, {"A", 1, 100, 20, 20, 100}, 11);
    vlozit(2, {"B", 1, 10, 10, 1, 10, "05a"}, 0);
    vlozit(3, {"C", 1, 10, 10, 1, 10, "05"}, 0);
    vlozit(4, {"D", 1, 100, 20, 20, 100}, 0);
    vlozitRozpis(12, 10, 10, 1, "05");
    vlozitRozpis(13, 10, 10, 1, "05a");
    vlozitRozpis(14, 100, 20, 20, "20");
    vlozitRozpis(15, 5, 20, 1, "20");
    vlozit(5, {"E", 1, 1, 20, 0.2, 1}, 16, "8"); // another document
    otvorit();

    EXPECT_EQ(linky(), (QStringList{QStringLiteral("A 100 20 20 20 0 -> 100/20"), QStringLiteral("B 10 10 1 05a 0 -> 10/05a"),
                                    QStringLiteral("C 10 10 1 05 0 -> 10/05"), QStringLiteral("D 100 20 20 20 0 -> 100/20")}));
    EXPECT_EQ(j.rozpisDPHID(1), 11);
    EXPECT_EQ(j.rozpisDPHID(2), 13);
    EXPECT_EQ(j.rozpisDPHID(3), 12);
    EXPECT_EQ(j.rozpisDPHID(4), 14);
    EXPECT_FALSE(j.hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod());
    EXPECT_FALSE(j.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    const CGlobalVar& gv = CGlobalVar::instance();
    EXPECT_EQ(gv.getAdsTableJednotkyPreRozpis(), j.jednotky());
    EXPECT_EQ(gv.getTempJednotkyPreRozpisAdsTableName(), QStringLiteral("#TempViewDataJednotkyPreRozpis"));
    EXPECT_EQ(j.jednotky()->indexTags(gv.getJednotkyPreRozpisIndexFileName()), QStringList{QStringLiteral("ID")});
    const JednotkyFaktury::Sucty s = j.setVypocitaneUdaje();
    EXPECT_EQ(s.spoluBezDph, QStringLiteral("220.00"));
    EXPECT_EQ(s.dph, QStringLiteral("42.00"));
    EXPECT_EQ(s.spoluVEuro2, QStringLiteral("262.00"));
    EXPECT_EQ(getSadzbaBezDPH(), QStringLiteral("220.00"));
}

// Each operation on a document of two equal lines and a third one: the
// lines, the VAT rows, the links, the totals and the change flag; nothing
// reaches the database before the save.
TEST_F(JednotkyFakturyTest, OperationsKeepLinesVatRowsLinksAndTotalsInStep)
{
    struct Case {
        const char* name;
        std::function<void(JednotkyFakturyTest&)> act;
        QStringList lines;
        QStringList vat;
        const char* base;
        const char* vatTotal;
        bool changed;
    };
    const QString a = QStringLiteral("A 100 20 20 20 0 -> 100/20");
    const QString c = QStringLiteral("C 10 10 1 05 0 -> 10/05");
    const QString va = QStringLiteral("100 20 20 20 0 41");
    const QString vc = QStringLiteral("10 10 1 05 0 41");
    const std::vector<Case> cases = {
        {"nothing", [](JednotkyFakturyTest&) {}, {a, a, c}, {va, va, vc}, "210.00", "41.00", false},
        {"add",
         [](JednotkyFakturyTest& t) {
             t.odpovede.push_back(Linka{"N", 2, 10.5, 20, 4.2, 21});
             EXPECT_TRUE(t.j.pridat());
         },
         {a, a, c, QStringLiteral("N 21 20 4.2 20 0 -> 21/20")},
         {va, va, vc, QStringLiteral("21 20 4.2 20 0 41")},
         "231.00", "45.20", true},
        {"add and cancel",
         [](JednotkyFakturyTest& t) {
             t.odpovede.push_back(std::nullopt);
             EXPECT_FALSE(t.j.pridat());
         },
         {a, a, c}, {va, va, vc}, "210.00", "41.00", false},
        {"edit the second of two equal lines",
         [](JednotkyFakturyTest& t) {
             t.odpovede.push_back(Linka{"B", 1, 50, 10, 5, 50, "05"});
             EXPECT_TRUE(t.j.Edit(t.idRiadku(1)));
         },
         {a, QStringLiteral("B 50 10 5 05 0 -> 50/05"), c}, {va, QStringLiteral("50 10 5 05 0 42"), vc}, "160.00",
         "26.00", true},
        {"edit a line whose VAT row was removed in the breakdown",
         [](JednotkyFakturyTest& t) {
             t.j.rozpis().vymazatRiadok(t.j.rozpisDPHID(t.idRiadku(2)));
             t.odpovede.push_back(Linka{"C", 2, 10, 10, 2, 20, "05"});
             EXPECT_TRUE(t.j.Edit(t.idRiadku(2)));
         },
         {a, a, QStringLiteral("C 20 10 2 05 0 -> -")}, {va, va}, "220.00", "42.00", true},
        {"edit cancelled",
         [](JednotkyFakturyTest& t) { EXPECT_FALSE(t.j.Edit(t.idRiadku(0))); },
         {a, a, c}, {va, va, vc}, "210.00", "41.00", false},
        {"delete the second of two equal lines",
         [](JednotkyFakturyTest& t) { EXPECT_TRUE(t.j.vymazatJednotku(t.idRiadku(1))); },
         {a, c}, {va, vc}, "110.00", "21.00", true},
        {"PDP ticked in the grid",
         [](JednotkyFakturyTest& t) { t.j.nastavitPrenesDanPov(t.idRiadku(2), true); },
         {a, a, QStringLiteral("C 10 10 1 05 1 -> 10/05")}, {va, va, QStringLiteral("10 10 1 05 1 41")}, "210.00",
         "41.00", true},
    };
    vlozit(1, {"A", 1, 100, 20, 20, 100}, 11);
    vlozit(2, {"A", 1, 100, 20, 20, 100}, 12);
    vlozit(3, {"C", 1, 10, 10, 1, 10, "05"}, 13);
    const QString pred = databaza();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        otvorit();
        k.act(*this);
        EXPECT_EQ(linky(), k.lines);
        EXPECT_EQ(rozpisy(), k.vat);
        const JednotkyFaktury::Sucty s = j.setVypocitaneUdaje();
        EXPECT_EQ(s.spoluBezDph, QLatin1String(k.base));
        EXPECT_EQ(s.dph, QLatin1String(k.vatTotal));
        EXPECT_EQ(j.hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod(), k.changed);
        EXPECT_EQ(databaza(), pred);
        EXPECT_TRUE(odpovede.empty());
    }
    // The editor was given provisional IDs for new lines, the real ones otherwise.
    EXPECT_TRUE(volania.contains(QStringLiteral("new -1"))) << volania.join(',').toStdString();
    EXPECT_TRUE(volania.contains(QStringLiteral("edit 2")));
}

TEST_F(JednotkyFakturyTest, TheReverseChargeRule)
{
    struct Case {
        const char* name;
        bool platca;
        std::vector<std::pair<const char*, bool>> rows; // type, reverse charge
        const char* code;
    };
    const std::vector<Case> cases = {
        {"20 with PDP, then 21 without", true, {{"20", true}, {"21", false}}, ""},
        {"21 without PDP first", true, {{"21", false}, {"20", true}}, "066"},
        {"PDP rows only", true, {{"20", true}, {"05", true}}, "070"},
        {"a type that is no whole number reads 0", true, {{"20a", true}}, ""},
        {"no rows", true, {}, ""},
        {"not a payer without rows", false, {}, ""},
        {"not a payer with rows", false, {{"21", false}}, "066"},
        {"not a payer's lines of 00", false, {{"00", false}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        int id = 1;
        for (const auto& [typ, pdp] : c.rows)
            vlozitRozpis(id++, 10, 20, 2, typ, pdp);
        otvorit();
        EXPECT_EQ(j.controllPrenesDanPov(), QLatin1String(c.code));
    }
}

// Without reverse charge a row passes by the VAT-type list tbDanPolozky:
// "00" and every type with an output direction (also those from 17 up) pass;
// an input type alone, an "other" row of the return and a type missing from
// the list are refused with "066".
TEST_F(JednotkyFakturyTest, TheReverseChargeRuleTakesTheTypesOfTheVatTypeList)
{
    CGlobalVar::instance().setIsPlatcaDPH(true);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"00", ""},     {"01", ""},    {"01a", ""},    {"03", ""},    {"05", ""},    {"05a", ""},   {"07", ""},
        {"09", ""},     {"09a", ""},   {"09b", ""},    {"13", ""},    {"14", ""},    {"15", ""},    {"16", ""},
        {"17", ""},     {"18", ""},    {"24", ""},     {"25", ""},    {"26", ""},    {"27", ""},    {"28", ""},
        {"29", ""},     {"11", "066"}, {"11e", "066"}, {"20", "066"}, {"20a", "066"}, {"21", "066"}, {"22", "066"},
        {"23c", "066"}, {"30", "066"}, {"31", "066"}, {"33", "066"}, {"34", "066"}, {"35", "066"}, {"38", "066"},
        {"99", "066"},
    };
    for (const auto& [typ, kod] : cases) {
        SCOPED_TRACE(typ);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozitRozpis(1, 10, 20, 2, typ, false);
        otvorit();
        EXPECT_EQ(j.controllPrenesDanPov(), QLatin1String(kod));
    }
    // The list decides: a type given an output direction there passes.
    db.exec(QStringLiteral("UPDATE tbDanPolozky SET DanSmer = 'VS/VY' WHERE Typ = '35'"));
    db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
    vlozitRozpis(1, 10, 20, 2, "35", false);
    otvorit();
    EXPECT_EQ(j.controllPrenesDanPov(), QString());
}

// The save writes new lines and VAT rows under new IDs, changed ones by ID,
// removes the deleted ones, and links nothing by value afterwards.
TEST_F(JednotkyFakturyTest, TheSaveWritesNewChangedAndRemovedRows)
{
    vlozit(1, {"A", 1, 100, 20, 20, 100}, 11);
    vlozit(2, {"B", 1, 10, 10, 1, 10, "05"}, 12);
    vlozit(3, {"C", 1, 5, 20, 1, 5}, 13);
    vlozit(9, {"X", 1, 1, 20, 0.2, 1}, 19, "8");
    otvorit();
    odpovede = {Linka{"A2", 2, 100, 20, 40, 200}, Linka{"N", 1, 7, 20, 1.4, 7}};
    j.Edit(1);
    j.vymazatJednotku(3);
    j.pridat();

    ulozit();
    EXPECT_EQ(databaza(), QStringLiteral("1:7:A2:200.0:20:0 2:7:B:10.0:05:0 9:8:X:1.0:20:0 10:7:N:7.0:20:0 | "
                                         "11:7:200.0:40.0:20:0 12:7:10.0:1.0:05:0 19:8:1.0:0.2:20:0 20:7:7.0:1.4:20:0"));
}

// A failing write of a VAT row (a trigger of the fixture) rolls back the
// lines of the same save too.
TEST_F(JednotkyFakturyTest, AFailingVatRowLeavesEveryLineAsItWas)
{
    vlozit(1, {"A", 1, 100, 20, 20, 100}, 11);
    otvorit();
    odpovede = {Linka{"A2", 2, 100, 20, 40, 200}, Linka{"N", 1, 7, 20, 1.4, 7}};
    j.Edit(1);
    j.pridat();
    const QString pred = databaza();
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON tbRozpisDPH"
                           " BEGIN SELECT RAISE(ABORT, 'zlyhanie'); END"));
    EXPECT_ANY_THROW(ulozit());
    EXPECT_EQ(databaza(), pred);
    // Mended, the same tables save.
    db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));
    ulozit();
    EXPECT_EQ(databaza(), QStringLiteral("1:7:A2:200.0:20:0 2:7:N:7.0:20:0 | 11:7:200.0:40.0:20:0 12:7:7.0:1.4:20:0"));
}

// Another user adds lines and VAT rows to another document and saves while
// this document is open, and a third document is opened meanwhile: each
// document keeps its own rows.
TEST_F(JednotkyFakturyTest, TwoUsersAddingLinesToTwoDocumentsKeepTheirOwn)
{
    vlozit(1, {"A", 1, 100, 20, 20, 100}, 11);
    otvorit();
    odpovede = {Linka{"N", 1, 7, 20, 1.4, 7}};
    j.pridat();

    db::Connection druhy;
    druhy.openExisting(db.conn().path());
    const CSQLCommand& sql = CSQLCommand::instance();
    druhy.runScript({sql.getInsertIntoJednotkyPreRozpis(QString(), QStringLiteral("8"), QStringLiteral("Iný"),
                                                        QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("20"),
                                                        QStringLiteral("0.6"), QStringLiteral("3"), QStringLiteral("20"),
                                                        QString(), QString(), QStringLiteral("False"),
                                                        QStringLiteral("tbJednotkyPreRozpis"), false),
                     sql.getInsertIntotbRozpisDPH(QString(), kKniha, QStringLiteral("8"), QString(), QStringLiteral("3"),
                                                  QStringLiteral("20"), QStringLiteral("0.6"), QStringLiteral("41"),
                                                  QStringLiteral("20"), QString(), QString(),
                                                  QStringLiteral("tbRozpisDPH"))});
    {
        // A third document opened (and left) by someone meanwhile.
        QObject ine;
        RozpisDPHDokladu treti(&ine);
        treti.openAdsTableZoznamRozpisDPHPovod(kKniha, QStringLiteral("9"));
    }
    ulozit();
    EXPECT_EQ(databaza(), QStringLiteral("1:7:A:100.0:20:0 2:8:Iný:3.0:20:0 3:7:N:7.0:20:0 | "
                                         "11:7:100.0:20.0:20:0 12:8:3.0:0.6:20:0 13:7:7.0:1.4:20:0"));
}

// A copy of an invoice of three lines: provisional IDs until the save, then
// new IDs in the source's order, each line with its own kind and finish.
TEST_F(JednotkyFakturyTest, ADuplicateOfThreeLinesGetsNewIdsInTheSourcesOrder)
{
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293"));
    ASSERT_TRUE(CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco());
    vlozit(5, {"C", 1, 30, 20, 6, 30}, 13);
    vlozit(3, {"A", 1, 10, 20, 2, 10}, 11);
    vlozit(4, {"B", 1, 20, 20, 4, 20}, 12);
    db.exec(QStringLiteral("UPDATE tbJednotkyPreRozpis SET Druh = 'druh' || ID, PovrchUpr = 'povrch' || ID"));

    j.duplovatJednotkyPreRozpis(kDoklad, QStringLiteral("20"));
    j.openAdsTableJednotkyPreRozpisPovod(QStringLiteral("-1"));
    j.duplovatZoznamRozpisDPH(kKniha, kDoklad, QStringLiteral("20"));
    j.openAdsTableZoznamRozpisDPHPovod(kKniha, QStringLiteral("-1"));
    EXPECT_TRUE(j.jednotky()->tableName().startsWith(QLatin1String("#TempViewDataJednotkyPreRozpis")));
    EXPECT_NE(j.jednotky()->tableName(), QStringLiteral("#TempViewDataJednotkyPreRozpis"));
    EXPECT_EQ(linky(), (QStringList{QStringLiteral("A 10 20 2 20 0 -> 10/20"), QStringLiteral("B 20 20 4 20 0 -> 20/20"),
                                    QStringLiteral("C 30 20 6 20 0 -> 30/20")}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(ID) FROM %1").arg(j.jednotky()->sqlName())).toInt(), -1);
    EXPECT_TRUE(j.hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod());

    ulozit(QStringLiteral("20"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ID || ':' || NazovPolozky || ':' || Druh || ':' || PovrchUpr, ' ')"
                                      " FROM (SELECT * FROM tbJednotkyPreRozpis WHERE FakturaID_FK = 20 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("6:A:druh3:povrch3 7:B:druh4:povrch4 8:C:druh5:povrch5"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE TableInID = 20")).toInt(), 3);
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
}

// Lines stored with a part of a cent in their prices (2.5 × 19.99 was kept
// as 49.975): opened, each line and its VAT row keep what they store, still
// linked, the document counts as unchanged and a save writes the same
// figures; the totals on cents are those of the printed lines, beside what
// the lines hold. Copied, the lines are new and stand on cents.
TEST_F(JednotkyFakturyTest, PricesStoredWithAPartOfACentStayUntilTheLinesAreCopied)
{
    vlozit(1, {"A", 2.5, 19.99, 19, 9.50, 49.975}, 11);
    vlozit(2, {"B", 1.5, 66.67, 23, 23.00, 100.005}, 12);
    vlozit(3, {"C", 10, 91.885, 23, 211.34, 918.85}, 13);
    vlozit(4, {"D", 1, 409.13, 19, 77.73, 409.13}, 14);
    const QString pred = databaza();
    otvorit();
    EXPECT_EQ(linky(), QStringList({"A 49.975 19 9.5 20 0 -> 49.975/20", "B 100.005 23 23 20 0 -> 100.005/20",
                                    "C 918.85 23 211.34 20 0 -> 918.85/20", "D 409.13 19 77.73 20 0 -> 409.13/20"}));
    const JednotkyFaktury::Sucty s = j.setVypocitaneUdaje();
    EXPECT_EQ(s.spoluBezDph, QStringLiteral("1477.97"));
    EXPECT_EQ(s.dph, QStringLiteral("321.57"));
    EXPECT_EQ(s.spoluVEuro2, QStringLiteral("1799.54"));
    EXPECT_NEAR(s.zakladPresne, 1477.96, 1e-9);
    EXPECT_NEAR(s.dphPresne, 321.57, 1e-9);
    EXPECT_FALSE(j.hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod());
    EXPECT_FALSE(j.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    EXPECT_EQ(databaza(), pred);
    ulozit();
    EXPECT_EQ(databaza(), pred);
    const QStringList naCentoch{QStringLiteral("A 49.98 19 9.5 20 0 -> 49.98/20"),
                                QStringLiteral("B 100.01 23 23 20 0 -> 100.01/20"),
                                QStringLiteral("C 918.85 23 211.34 20 0 -> 918.85/20"),
                                QStringLiteral("D 409.13 19 77.73 20 0 -> 409.13/20")};

    // A copy, in an editor of its own.
    j.zatvorit();
    j.duplovatJednotkyPreRozpis(kDoklad, QStringLiteral("20"));
    j.openAdsTableJednotkyPreRozpisPovod(QStringLiteral("-1"));
    j.duplovatZoznamRozpisDPH(kKniha, kDoklad, QStringLiteral("20"));
    j.openAdsTableZoznamRozpisDPHPovod(kKniha, QStringLiteral("-1"));
    EXPECT_EQ(linky(), naCentoch);
    ulozit(QStringLiteral("20"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(CenaBezDPH, ' ') FROM (SELECT CenaBezDPH FROM"
                                      " tbJednotkyPreRozpis WHERE FakturaID_FK = 20 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("49.98 100.01 918.85 409.13"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ZakladDane, ' ') FROM (SELECT ZakladDane FROM tbRozpisDPH"
                                      " WHERE TableInID = 20 ORDER BY ID)"))
                  .toString(),
              QStringLiteral("49.98 100.01 918.85 409.13"));
}

} // namespace

namespace {

// Every opening of an issued invoice reads its lines by FakturaID_FK: the
// year database answers that from an index.
TEST_F(JednotkyFakturyTest, TheLinesOfAnInvoiceAreReadThroughAnIndex)
{
    const QList<QVariantMap> plan =
        db.rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ? ORDER BY ID"),
                {7});
    QStringList detail;
    for (const QVariantMap& r : plan)
        detail << r["detail"].toString();
    EXPECT_TRUE(detail.join(' ').contains(QLatin1String("USING INDEX"))) << detail.join(' ').toStdString();
    EXPECT_TRUE(detail.join(' ').contains(QLatin1String("FakturaID_FK"))) << detail.join(' ').toStdString();
}

} // namespace
