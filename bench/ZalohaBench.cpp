// The backup of an organisation (the master and three years of 60,000
// journal rows each) as the program takes it: consistent snapshots of the
// databases into a new working folder, packed, every entry read back,
// flushed and published under its name; against the plain way: the files
// copied into a folder and zipped with libzip, nothing read back.
//
//   ratio     backup time / plain time, both measured in one run
//             (goal: within 1.5)
//   zaloha_ms, plain_ms   the two sides per iteration
//   mb        the organisation folder's size
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "MasterSchemaU.h"
#include "YearSchemaU.h"
#include "ZalohaU.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

constexpr int kRows = 60000;
const int kRoky[] = {2022, 2023, 2024};
const QString kIco = QStringLiteral("12345678");

const char* const kPopisy[] = {
    "Úhrada faktúry dodávateľa za materiál", "Tržba z predaja tovaru", "Mzdy zamestnancov za mesiac",
    "Odvody do poisťovní", "Nájomné za kancelárske priestory", "Bankové poplatky", "Preúčtovanie DPH",
    "Výber hotovosti do pokladne", "Cestovné náhrady", "Odpisy dlhodobého majetku",
};
const char* const kUcty[] = {"221", "211", "311", "321", "343", "501", "511", "518", "521", "602", "604", "331"};

// A year's journal: varied accounts, dates, amounts and texts, as a busy
// year of books has them.
void naplnitDennik(db::Connection& c, int rok)
{
    db::Transaction t(c);
    db::Query q(c, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, "
                                  "PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, HS, Ciastka, FaktKnih, VarSymb, "
                                  "Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK, Dr, UctOsn_FK, MaDat, Dal, UctKnih) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kRows; ++i) {
        const QDate datum = QDate(rok, 1, 1).addDays((i * 7) % 365);
        const double ciastka = double((i * 7919) % 250000) / 100.0 + 1.0;
        const bool maDat = i % 2 == 0;
        const int ucet = (i * 31) % 400 + 1;
        q.bindAll({i, i % 40 + 1, i, datum.toString(Qt::ISODate), datum.toString(QStringLiteral("dd.MM.yyyy")),
                   QStringLiteral("%1 č. %2/%3").arg(QString::fromUtf8(kPopisy[i % 10])).arg(i).arg(rok),
                   QString::fromLatin1(kUcty[i % 12]), ucet, (ucet * 17) % 400 + 1,
                   QStringLiteral("%1").arg(i % 12, 3, 10, QLatin1Char('0')), ciastka, i % 5 == 0 ? 1 : 0,
                   QStringLiteral("%1").arg(rok * 100000 + i % 90000), i % 5 == 0 ? QVariant(i / 5) : QVariant(),
                   i % 3, datum.month(), maDat ? 1 : 0, ucet, maDat ? ciastka : 0.0, maDat ? 0.0 : ciastka,
                   QStringLiteral("B%1").arg(i % 40 + 1)});
        q.execute();
    }
    t.commit();
}

qint64 velkost(const QString& folder)
{
    qint64 spolu = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        spolu += it.fileInfo().size();
    }
    return spolu;
}

struct Fixture {
    QTemporaryDir dir;
    QString organizacia;
    QString ciel;
    // The connections the program keeps while it backs up.
    db::Connection master;
    db::Connection rok;

    Fixture()
    {
        organizacia = dir.filePath(kIco);
        ciel = dir.filePath(QStringLiteral("Zalohy"));
        QDir().mkpath(ciel);
        const QString masterPath = organizacia + QStringLiteral("/Master/Master.add");
        QDir().mkpath(QFileInfo(masterPath).absolutePath());
        createMasterDatabase(masterPath);
        master.open(masterPath);
        for (int r : kRoky) {
            const QString cesta = organizacia + QStringLiteral("/WivoDB%1/WivoDB%1.add").arg(r);
            QDir().mkpath(QFileInfo(cesta).absolutePath());
            yearschema::createYearDatabase(cesta);
            db::Connection c(cesta);
            c.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kIco}});
            naplnitDennik(c, r);
            master.execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (?, ?, ?)"),
                            {r - 2021, r, r == 2024 ? 1 : 0}});
        }
        rok.open(organizacia + QStringLiteral("/WivoDB2024/WivoDB2024.add"));
    }

    // The program's backup; the archive is removed after the clock stops.
    void zalohovat(qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        QString archiv;
        {
            QTemporaryDir pracovny(dir.filePath(QStringLiteral("Database2-XXXXXX")));
            zaloha::pripravitPracovnyPriecinok(organizacia, pracovny.path());
            archiv = zaloha::zabalit(pracovny.path(), ciel, QStringLiteral("ZalWivo2024123456781123_bench.zip"));
        }
        *ns += timer.nsecsElapsed();
        QFile::remove(archiv);
    }

    // The files copied as they are and zipped with libzip's defaults.
    void plain(qint64* ns)
    {
        QElapsedTimer timer;
        timer.start();
        const QString archiv = ciel + QStringLiteral("/plain.zip");
        {
            QTemporaryDir kopia(dir.filePath(QStringLiteral("Kopia-XXXXXX")));
            const QDir zdroj(dir.path());
            QStringList mena;
            QDirIterator it(organizacia, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString cesta = it.next();
                const QString relativna = zdroj.relativeFilePath(cesta);
                const QString cielova = kopia.filePath(relativna);
                QDir().mkpath(QFileInfo(cielova).absolutePath());
                QFile::copy(cesta, cielova);
                mena << relativna;
            }
            int chyba = 0;
            zip_t* z = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &chyba);
            for (const QString& meno : mena) {
                zip_source_t* s = zip_source_file(z, QFile::encodeName(kopia.filePath(meno)).constData(), 0, -1);
                zip_file_add(z, meno.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
            }
            zip_close(z);
        }
        *ns += timer.nsecsElapsed();
        QFile::remove(archiv);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Zaloha(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        f.zalohovat(&ns);
    state.counters["mb"] = double(velkost(f.organizacia)) / 1e6;
}
BENCHMARK(BM_Zaloha)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainCopyAndZip(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 ns = 0;
    for (auto _ : state)
        f.plain(&ns);
}
BENCHMARK(BM_PlainCopyAndZip)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in one run, alternating, with their ratio as a counter.
void BM_ZalohaToPlainRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 zalohaNs = 0, plainNs = 0;
    for (auto _ : state) {
        f.zalohovat(&zalohaNs);
        f.plain(&plainNs);
    }
    state.counters["zaloha_ms"] = double(zalohaNs) / 1e6 / double(state.iterations());
    state.counters["plain_ms"] = double(plainNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = plainNs > 0 ? double(zalohaNs) / double(plainNs) : 0.0;
    state.counters["mb"] = double(velkost(f.organizacia)) / 1e6;
}
BENCHMARK(BM_ZalohaToPlainRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
