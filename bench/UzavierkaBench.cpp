// One check pass of the closing over a year of 80,000 journal entries,
// 15,000 invoices (books 50 to 53), 5,000 cash documents and 2,000
// accounts: the three lists of the closing's check (unposted documents,
// those posted other than their total, invoices paid beyond it) read in
// full, then the three year-end column scripts (12, 13, 14) in one
// transaction; against the least work that gives the same: the least
// SELECTs of the three lists' rows (KontrolyRokaBare.h), read in full, and
// the same year-end columns written by plain UPDATEs (the year's balance
// from the chart row's own columns, then the two copies of the columns), in
// the same run.
//
// A sixth of the invoices is unposted and a sixth posted in part; a tenth of
// the cash documents is unposted and a tenth posted in part; two thirds of
// the invoices are paid through the bank journal, some of them beyond
// their total.
//
//   ratio       check pass time / bare time (goal: within 3)
//   check_ms, bare_ms, lists_ms, scripts_ms, bare_lists_ms
//   unposted, partly_posted, overpaid   rows of the three lists
#include "KontrolyRokaBare.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kEntries = 80000;
constexpr int kInvoices = 15000;
constexpr int kCashDocuments = 5000;
constexpr int kAccounts = 2000;

// Synthetic accounts the chart is spread over; the first four are the ones
// the postings below use.
const char* const kSynt[] = {"311", "321", "602", "501", "211", "221", "343", "395", "012", "022",
                             "112", "411", "428", "518", "521", "548", "604", "648", "701", "702"};
constexpr int kSyntCount = int(sizeof(kSynt) / sizeof(kSynt[0]));

// The chart row of the first analytic account of synthetic account s.
int accountOf(int s)
{
    return s + 1;
}

QString dateOf(int i)
{
    return QDate(2024, 1, 1).addDays(i % 360).toString(Qt::ISODate);
}

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement unposted;
    db::Statement partlyPosted;
    db::Statement overpaid;
    db::Script scripts;
    qint64 entries = 0;

    Fixture()
    {
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        if (!yearschema::createYearDatabase(path))
            throw std::runtime_error("no year database");
        conn.open(path);
        fill();

        const CSQLCommand& sql = CSQLCommand::instance();
        unposted = sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur();
        partlyPosted = sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka();
        overpaid = sql.getNadmerneUhradeneUdajeAllKnihaFaktur();
        scripts = sql.getCount12Mounth() + sql.getCount13Mounth() + sql.getCount14Mounth();
    }

    void entry(db::Query& q, int journal, int through, double ciastka, int debit, int credit, int faktKnih, int faktFk,
               int prFaktKnih, int prFaktFk, const QString& datum)
    {
        ++entries;
        q.bindAll({entries, journal, entries, datum, QStringLiteral("Zápis %1").arg(entries), debit, credit, ciastka,
                   faktKnih, faktFk, prFaktKnih, prFaktFk, through, QDate::fromString(datum, Qt::ISODate).month()});
        q.execute();
        q.reset();
    }

    void fill()
    {
        db::Transaction tx(conn);
        {
            db::Query rp(conn, QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"));
            db::Query uo(conn, QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                              " VALUES (?, ?, ?, 'A', ?, ?)"));
            for (int a = 1; a <= kAccounts; ++a) {
                const int s = (a - 1) % kSyntCount;
                rp.bindAll({a, QString::fromLatin1(kSynt[s]),
                            QStringLiteral("%1").arg((a - 1) / kSyntCount, 3, 10, QLatin1Char('0'))});
                rp.execute();
                rp.reset();
                const bool balance = QByteArray(kSynt[s]) < QByteArray("500");
                uo.bindAll({a, a, QStringLiteral("Účet %1").arg(a), balance ? (a % 7) * 100.5 : 0.0,
                            balance ? (a % 5) * 80.25 : 0.0});
                uo.execute();
                uo.reset();
            }
        }
        db::Query e(conn, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                                         " Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha,"
                                         " OldYear, UctNaMesiac_FK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
        {
            db::Query kf(conn, QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania,"
                                              " DatumVystav, SumSDph, VarSymb, Popis, Storno, Zalohova, OldYear)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
            for (int i = 1; i <= kInvoices; ++i) {
                const int r = i % 20;
                const int book = r < 9 ? 51 : r == 9 ? 53 : r < 19 ? 50 : 52;
                const bool issued = book == 51 || book == 53;
                const double sum = (book == 52 || book == 53 ? -1 : 1) * (100 + (i % 997) * 1.5);
                const QString datum = dateOf(i);
                kf.bindAll({i, book, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), datum, datum, sum,
                            QStringLiteral("%1").arg(i * 13), QStringLiteral("Dodávka %1").arg(i), i % 101 == 0 ? 1 : 0,
                            book == 51 && i % 53 == 0 ? 1 : 0});
                kf.execute();
                kf.reset();
                // Own postings: none for a sixth, 60 % for a sixth, the full
                // amount in two entries for another sixth, in one for the rest.
                const int state = i % 6;
                const int uct = issued ? accountOf(0) : accountOf(3);
                const int prUct = issued ? accountOf(2) : accountOf(1);
                const auto post = [&](double amount) {
                    if (issued)
                        entry(e, book, book, amount, uct, prUct, book, i, 0, 0, datum);
                    else
                        entry(e, book, book, amount, uct, prUct, 0, 0, book, i, datum);
                };
                if (state == 1) {
                    post(sum * 0.6);
                } else if (state == 2) {
                    post(sum / 2);
                    post(sum - sum / 2);
                } else if (state != 0) {
                    post(sum);
                }
                // Payments through the bank journal for two thirds, half of an
                // invoice for every fifth of those, a tenth beyond it for
                // every seventh.
                if (i % 3 != 0) {
                    const double paid = i % 5 == 0 ? sum / 2 : i % 7 == 0 ? sum * 1.1 : sum;
                    if (issued)
                        entry(e, 2, 0, paid, accountOf(5), accountOf(0), 0, 0, book, i, datum);
                    else
                        entry(e, 2, 0, paid, accountOf(1), accountOf(5), book, i, 0, 0, datum);
                }
            }
        }
        {
            db::Query pkl(conn, QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav,"
                                               " SumSDph) VALUES (?, 31, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= kCashDocuments; ++i) {
                const bool prijem = i % 2 == 0;
                const double sum = 10 + (i % 211) * 0.75;
                const QString datum = dateOf(i * 7);
                pkl.bindAll({i, prijem ? 1 : 0, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                             QStringLiteral("Účel %1").arg(i), datum, sum});
                pkl.execute();
                pkl.reset();
                if (i % 10 == 0)
                    continue;
                const double posted = i % 10 == 1 ? sum / 2 : sum;
                if (prijem)
                    entry(e, 31, 31, posted, accountOf(4), accountOf(2), 31, i, 0, 0, datum);
                else
                    entry(e, 31, 31, posted, accountOf(3), accountOf(4), 0, 0, 31, i, datum);
            }
        }
        // Plain entries between the accounts up to the year's count.
        for (int k = 1; entries < kEntries; ++k)
            entry(e, 5, 0, 1 + (k % 1009) * 0.37, 1 + k % kAccounts, 1 + (k * 7) % kAccounts, 0, 0, 0, 0, dateOf(k));
        tx.commit();
    }

    // Steps a statement through all its rows, reading every column.
    qint64 read(const db::Statement& st)
    {
        db::Query q = sqlcmd::openQuery(conn, st);
        const int columns = q.columnCount();
        qint64 rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        return rows;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_UzavierkaCheckPassToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    const db::Statement bare[] = {
        {bench::kontroly::nezauctovane(), {}, {}},
        {bench::kontroly::ciastocneZauctovane(true), {}, {}},
        {bench::kontroly::ciastocneUhradene(true), {}, {}},
    };
    QStringList maDat, dal;
    for (int m = 1; m <= 12; ++m) {
        maDat << QStringLiteral("coalesce(%1, 0)").arg(sqlcmd::maDatColumn(m));
        dal << QStringLiteral("coalesce(%1, 0)").arg(sqlcmd::dalColumn(m));
    }
    const QString zostatok = QStringLiteral("(coalesce(MaDat, 0) - coalesce(Dal, 0) + %1 - (%2))")
                                 .arg(maDat.join(QLatin1Char('+')), dal.join(QLatin1Char('+')));
    const QString trieda = QStringLiteral(
        " WHERE RozpUct_FK IN (SELECT ID FROM tbRozpocUcty WHERE CAST(SyntUcet AS INTEGER) < %1)");
    const db::Script bareScripts{
        {QStringLiteral("UPDATE tbUctOsnova SET MaDat12 = iif(%1 > 0, round(%1, 2), 0.00),"
                        " Dal12 = iif(%1 > 0, 0.00, round(-%1, 2))")
             .arg(zostatok),
         {}, {}},
        {QStringLiteral("UPDATE tbUctOsnova SET MaDat13 = Dal12, Dal13 = MaDat12") + trieda.arg(700), {}, {}},
        {QStringLiteral("UPDATE tbUctOsnova SET MaDat14 = Dal13, Dal14 = MaDat13") + trieda.arg(500), {}, {}},
    };
    qint64 listsNs = 0, scriptsNs = 0, bareNs = 0, bareListsNs = 0, unposted = 0, partly = 0, overpaid = 0,
           bareRows = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        unposted = f.read(f.unposted);
        partly = f.read(f.partlyPosted);
        overpaid = f.read(f.overpaid);
        listsNs += timer.nsecsElapsed();

        timer.start();
        f.conn.runScript(f.scripts);
        scriptsNs += timer.nsecsElapsed();

        timer.start();
        const qint64 bareUnposted = f.read(bare[0]);
        const qint64 barePartly = f.read(bare[1]);
        const qint64 bareOverpaid = f.read(bare[2]);
        bareListsNs += timer.nsecsElapsed();
        f.conn.runScript(bareScripts);
        bareNs += timer.nsecsElapsed();
        if (bareUnposted != unposted || barePartly != partly || bareOverpaid != overpaid)
            state.SkipWithError("the bare lists see other rows");
        bareRows = bareUnposted + barePartly + bareOverpaid;
    }
    if (unposted == 0 || partly == 0 || overpaid == 0 || bareRows == 0)
        state.SkipWithError("the lists are empty");
    const double n = double(state.iterations());
    const qint64 checkNs = listsNs + scriptsNs;
    state.counters["unposted"] = double(unposted);
    state.counters["partly_posted"] = double(partly);
    state.counters["overpaid"] = double(overpaid);
    state.counters["bare_rows"] = double(bareRows);
    state.counters["lists_ms"] = double(listsNs) / 1e6 / n;
    state.counters["scripts_ms"] = double(scriptsNs) / 1e6 / n;
    state.counters["check_ms"] = double(checkNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    state.counters["bare_lists_ms"] = double(bareListsNs) / 1e6 / n;
    state.counters["ratio"] = bareNs > 0 ? double(checkNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_UzavierkaCheckPassToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
