// An editor opening a document fills its shared tables and their as-loaded
// copies from one view of the database: another user's save that lands
// between two of its reads reaches neither copy, so the comparison and the
// later save work from what the tables were filled from.
#include "JednotkyFaktury.h"
#include "RozpisDPHDokladu.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "WorkTableU.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include <sqlite3.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Another user, on a connection of its own, who saves new names of the
// lines and VAT rows of document 7 each time the reader's connection begins
// a read of those tables, after its first. The save commits before the read
// takes its view (a statement takes it after it begins).
class UlozenieMedziCitaniami {
public:
    UlozenieMedziCitaniami(db::Connection& citatel, const QString& subor)
        : citatel_(citatel), iny_(subor)
    {
        sqlite3_trace_v2(citatel_.handle(), SQLITE_TRACE_STMT, &UlozenieMedziCitaniami::prikaz, this);
    }
    ~UlozenieMedziCitaniami() { sqlite3_trace_v2(citatel_.handle(), 0, nullptr, nullptr); }
    UlozenieMedziCitaniami(const UlozenieMedziCitaniami&) = delete;
    UlozenieMedziCitaniami& operator=(const UlozenieMedziCitaniami&) = delete;

    int citania() const { return citania_; }
    int ulozenia() const { return ulozenia_; }
    const QString& chyba() const { return chyba_; }

private:
    static int prikaz(unsigned, void* self, void*, void* text)
    {
        auto* s = static_cast<UlozenieMedziCitaniami*>(self);
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        if (!sql.contains(QLatin1String("tbJednotkyPreRozpis")) && !sql.contains(QLatin1String("tbRozpisDPH")))
            return 0;
        if (s->citania_++ == 0)
            return 0;
        try {
            const QString meno = QStringLiteral("uložené %1").arg(++s->ulozenia_);
            s->iny_.runScript({{QStringLiteral("UPDATE tbJednotkyPreRozpis SET NazovPolozky = ? WHERE FakturaID_FK = 7"),
                                {meno}, {}},
                               {QStringLiteral("UPDATE tbRozpisDPH SET Popis = ? WHERE TableID = 51 AND TableInID = 7"),
                                {meno}, {}}});
        } catch (const std::exception& e) {
            s->chyba_ = QString::fromUtf8(e.what());
        }
        return 0;
    }

    db::Connection& citatel_;
    db::Connection iny_;
    int citania_ = 0;
    int ulozenia_ = 0;
    QString chyba_;
};

// What an opening left: the names in each table (shared, then its copy)
// and whether the editor takes the document for changed.
struct Otvorene {
    QStringList mena;
    bool zmenene = false;
};

class CitanieDokladuTest;

struct Otvaranie {
    const char* nazov;
    std::function<Otvorene(CitanieDokladuTest& t)> otvorit;
    QStringList mena; // as saved before the document was opened
};

void PrintTo(const Otvaranie& o, std::ostream* os)
{
    *os << o.nazov;
}

QStringList mena(testsupport::FormDb& db, const WorkTable* tb, const char* stlpec)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(stlpec), tb->sqlName())))
        out << r.value(QLatin1String(stlpec)).toString();
    return out;
}

class CitanieDokladuTest : public testsupport::FormTest, public ::testing::WithParamInterface<Otvaranie> {
public:
    void SetUp() override
    {
        CGlobalVar::instance().setIsPlatcaDPH(true);
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (41, 1, 'základná', 20, 1)"));
        for (int id : {1, 2})
            db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                   " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                                   " VALUES (?, 7, ?, 1, 100, 20, 20, 100, '20', 0)"),
                    {id, QStringLiteral("linka %1").arg(id)});
        for (int id : {11, 12})
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                   " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                   " VALUES (?, 51, 7, ?, 100, 20, 20, 41, '20', 0, 0)"),
                    {id, QStringLiteral("rozpis %1").arg(id)});
    }

    testsupport::FormDb& databaza() { return db; }

    QObject owner;
    std::unique_ptr<JednotkyFaktury> jednotky;
    std::unique_ptr<RozpisDPHDokladu> rozpis;
};

} // namespace

TEST_P(CitanieDokladuTest, AnotherUsersSaveBetweenTheReadsReachesNeitherCopy)
{
    const Otvaranie& o = GetParam();
    Otvorene otvorene;
    int ulozenia = 0;
    {
        UlozenieMedziCitaniami iny(db.conn(), db.conn().path());
        otvorene = o.otvorit(*this);
        ASSERT_TRUE(iny.chyba().isEmpty()) << iny.chyba().toStdString();
        EXPECT_GE(iny.citania(), 2);
        ulozenia = iny.ulozenia();
    }
    // The other user did save, and the editor saw none of it.
    ASSERT_GE(ulozenia, 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DISTINCT NazovPolozky) FROM tbJednotkyPreRozpis")).toString(),
              QStringLiteral("uložené %1").arg(ulozenia));
    EXPECT_EQ(otvorene.mena, o.mena);
    EXPECT_FALSE(otvorene.zmenene);
}

INSTANTIATE_TEST_SUITE_P(
    Editory, CitanieDokladuTest,
    ::testing::Values(
        Otvaranie{"VydanaFaktura",
                  [](CitanieDokladuTest& t) {
                      t.jednotky = std::make_unique<JednotkyFaktury>(&t.owner);
                      JednotkyFaktury* j = t.jednotky.get();
                      testsupport::FormDb& db = t.databaza();
                      j->otvorit(QStringLiteral("51"), QStringLiteral("7"));
                      Otvorene o;
                      o.mena << mena(db, j->jednotky(), "NazovPolozky") << mena(db, j->povod(), "NazovPolozky")
                             << mena(db, j->rozpis().zoznam(), "Popis") << mena(db, j->rozpis().povod(), "Popis");
                      o.zmenene = j->hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod()
                          || j->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
                      return o;
                  },
                  {QStringLiteral("linka 1"), QStringLiteral("linka 2"), QStringLiteral("linka 1"),
                   QStringLiteral("linka 2"), QStringLiteral("rozpis 11"), QStringLiteral("rozpis 12"),
                   QStringLiteral("rozpis 11"), QStringLiteral("rozpis 12")}},
        Otvaranie{"RozpisDPH",
                  [](CitanieDokladuTest& t) {
                      t.rozpis = std::make_unique<RozpisDPHDokladu>(&t.owner);
                      RozpisDPHDokladu* r = t.rozpis.get();
                      testsupport::FormDb& db = t.databaza();
                      r->otvorit(QStringLiteral("51"), QStringLiteral("7"));
                      Otvorene o;
                      o.mena << mena(db, r->zoznam(), "Popis") << mena(db, r->povod(), "Popis");
                      o.zmenene = r->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
                      return o;
                  },
                  {QStringLiteral("rozpis 11"), QStringLiteral("rozpis 12"), QStringLiteral("rozpis 11"),
                   QStringLiteral("rozpis 12")}}),
    [](const ::testing::TestParamInfo<Otvaranie>& info) { return std::string(info.param.nazov); });
