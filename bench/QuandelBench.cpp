// The update tool's upgrade pass over an installation of 10 organisations
// with 3 years each (30,000 journal rows and 5,000 invoices a year), as the
// worker runs it on every year database: the reindex module's connect (a
// REINDEX per table), the year connection, the upgrade in one transaction
// (script, triggers and views dropped, the seven text-copy migrations, the
// views and triggers made again, the version stamp) and the disconnect;
// against the bare work on copies of the same databases without triggers:
// one REINDEX and the seven UPDATEs in one transaction.
//
//   ratio        upgrade pass time / bare time, both measured in one run
//                (goal: within 2)
//   upgrade_ms, bare_ms   the two sides per iteration (all 30 databases)
#include "AktualizaciaU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "QuandelDataModules.h"
#include "SqlFunctionsU.h"
#include "TempProgramFolder.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>

namespace {

constexpr int kOrganizacie = 10;
constexpr int kRoky = 3;
constexpr int kDennik = 30000;
constexpr int kFaktury = 5000;

const char* const kPopisy[] = {
    "Úhrada faktúry dodávateľa za materiál", "Tržba z predaja tovaru", "Mzdy zamestnancov za mesiac",
    "Odvody do poisťovní", "Nájomné za kancelárske priestory", "Bankové poplatky", "Preúčtovanie DPH",
};

QString datum(int rok, int i)
{
    return QDate(rok, 1, 1).addDays(i % 365).toString(Qt::ISODate);
}

// A busy year: accounts, the journal posted through them (the turnovers
// move), invoices with all their dates (some missing) and a few rows in the
// other migrated tables.
void naplnitRok(const QString& subor, int rok)
{
    yearschema::createYearDatabase(subor);
    db::Connection c(subor);
    db::Transaction t(c);
    {
        db::Query q(c, QStringLiteral("INSERT INTO tbUctOsnova (ID, NazovPolozky, Druh) VALUES (?, 'Účet', 'A')"));
        for (int a = 1; a <= 200; ++a) {
            q.bindAll({9000 + a});
            q.execute();
        }
    }
    {
        db::Query q(c, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, "
                                      "Uct_UctOsn_FK, Pr_UctOsn_FK, UctNaMesiac_FK, OldYear, HS) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '001')"));
        for (int i = 1; i <= kDennik; ++i) {
            const QString d = datum(rok, i);
            q.bindAll({i, i % 40 + 1, i, d, QString::fromUtf8(kPopisy[i % 7]), double((i * 7919) % 250000) / 100.0,
                       9001 + i % 200, 9001 + (i * 17) % 200, QDate::fromString(d, Qt::ISODate).month()});
            q.execute();
        }
    }
    {
        db::Query q(c, QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, "
                                      "DatumPrian, DatumVystav, DatumDodania, DatVyhot, DatumSplat, DatumZauct, "
                                      "SumSDph, OldYear, Storno, Zalohova) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1000, 0, 0, 0)"));
        for (int i = 1; i <= kFaktury; ++i) {
            const QVariant zauct = i % 4 == 0 ? QVariant() : QVariant(datum(rok, i + 10));
            q.bindAll({i, 50 + i % 4, QString::number(i), datum(rok, i), datum(rok, i + 1), datum(rok, i + 2),
                       datum(rok, i + 3), datum(rok, i + 4), datum(rok, i + 30), zauct});
            q.execute();
        }
    }
    for (int i = 1; i <= 500; ++i) {
        c.execute({QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, DatumVystav, DatumZauct) "
                                  "VALUES (?, 31, ?, ?)"),
                   {i, datum(rok, i), datum(rok, i + 1)}});
        c.execute({QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktDatumSplat) VALUES (?, ?, ?)"),
                   {i % 20, QStringLiteral("F'%1").arg(i), datum(rok, i)}});
    }
    t.commit();
}

struct Fixture {
    testsupport::TempProgramFolder program; // the reindex logs go there
    std::unique_ptr<testsupport::CurrentFolder> cwd;
    QTemporaryDir dir;
    QStringList upgrade; // the year databases the upgrade pass works on
    QStringList bare;    // their copies without triggers
    QString script = QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_tbUctovDennik_Datum\" ON "
                                    "\"tbUctovDennik\" (\"Datum\");");

    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        cwd = std::make_unique<testsupport::CurrentFolder>(program.path());
        const QString vzor = dir.filePath(QStringLiteral("vzor.add"));
        naplnitRok(vzor, 2024);
        const QString vzorBare = dir.filePath(QStringLiteral("vzorBare.add"));
        QFile::copy(vzor, vzorBare);
        {
            db::Connection c(vzorBare);
            QStringList mena;
            db::Query q(c, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger'"));
            while (q.next())
                mena << q.asString(0);
            for (const QString& m : mena)
                c.exec(QStringLiteral("DROP TRIGGER ") + db::quoteIdentifier(m));
        }
        for (int o = 1; o <= kOrganizacie; ++o)
            for (int r = 0; r < kRoky; ++r) {
                const QString rel = QStringLiteral("%1/WivoDB%2/WivoDB%2.add").arg(10000000 + o).arg(2022 + r);
                for (auto [zdroj, koren, zoznam] : {std::tuple{vzor, QStringLiteral("upgrade"), &upgrade},
                                                    std::tuple{vzorBare, QStringLiteral("bare"), &bare}}) {
                    const QString ciel = dir.filePath(koren + QLatin1Char('/') + rel);
                    QDir().mkpath(QFileInfo(ciel).absolutePath());
                    QFile::copy(zdroj, ciel);
                    QFile::setPermissions(ciel, QFile::ReadOwner | QFile::WriteOwner);
                    *zoznam << ciel;
                }
            }
    }

    // What the worker does with each year database.
    void upgradePass(qint64* ns)
    {
        TDM_DefalultDBReindex reindex;
        TDMDefault defaultDb;
        QElapsedTimer timer;
        timer.start();
        for (const QString& subor : upgrade) {
            reindex.setConnectToDefDB(subor);
            reindex.setDisconnect();
            defaultDb.setConnectToDefDB(subor);
            aktualizacia::upgradeYearDatabase(defaultDb.getAdsConnection(), script);
            defaultDb.setDisconnect();
        }
        *ns += timer.nsecsElapsed();
    }

    void barePass(qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        for (const QString& subor : bare) {
            db::Connection c(subor);
            c.exec(QStringLiteral("REINDEX"));
            db::Transaction t(c);
            for (const aktualizacia::Migracia& m : aktualizacia::migracie()) {
                const QString sql = aktualizacia::migraciaSql(c, m);
                if (!sql.isEmpty())
                    c.exec(sql);
            }
            t.commit();
        }
        *ns += timer.nsecsElapsed();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Both in one run, alternating, with their ratio as a counter.
void BM_UpgradeToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 upgradeNs = 0, bareNs = 0;
    for (auto _ : state) {
        f.upgradePass(&upgradeNs);
        f.barePass(&bareNs);
    }
    state.counters["upgrade_ms"] = double(upgradeNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(upgradeNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_UpgradeToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
