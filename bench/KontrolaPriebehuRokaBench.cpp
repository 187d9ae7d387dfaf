// One run of the year-progress check with all six lists, from "Spustiť" to
// "Koniec" (the lists read, every protocol line written), over a year of
// 15,000 invoices (books 50 to 53), 2,000 cash documents and 80,000 journal
// entries with 5,000 unpaid invoices; against the least SELECTs of the six
// lists' rows (KontrolyRokaBare.h: the same documents, columns as stored),
// every column of every row read, in the same run.
//
//   ratio      run time / bare query time (goal: within 2)
//   run_ms (the dialog's opening in it: open_ms), bare_ms
//   rows       rows of the six lists together; unpaid  rows of the unpaid list
//   list1_ms ... list6_ms   each bare query
//   listN_rows  each list's rows, which the bare query must give as well
#include "WidgetBenchMain.h"

#include "KontrolyRokaBare.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTestFixture.h"
#include "KontrolaPriebehuRoka.h"
#include "ProtocolView.h"
#include "SQLCommandU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kEntries = 80000;
constexpr int kInvoices = 15000;
constexpr int kCashDocuments = 2000;

QString dateOf(int i)
{
    return QDate(2024, 1, 1).addDays(i % 360).toString(Qt::ISODate);
}

struct Fixture {
    testsupport::FormDb db;
    qint64 entries = 0;

    Fixture() { fill(); }

    void entry(db::Query& q, int journal, int through, double ciastka, int faktKnih, int faktFk, int prFaktKnih,
               int prFaktFk, const QString& datum)
    {
        ++entries;
        q.bindAll({entries, journal, entries, datum, QStringLiteral("Zápis %1").arg(entries), ciastka, faktKnih, faktFk,
                   prFaktKnih, prFaktFk, through});
        q.execute();
        q.reset();
    }

    void fill()
    {
        db::Connection& conn = db.conn();
        db::Transaction tx(conn);
        db::Query e(conn, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih,"
                                         " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        {
            db::Query kf(conn, QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania,"
                                              " DatumVystav, SumSDph, VarSymb, Popis, Storno, Zalohova, OldYear)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"));
            for (int i = 1; i <= kInvoices; ++i) {
                const int r = i % 20;
                const int book = r < 9 ? 51 : r == 9 ? 53 : r < 19 ? 50 : 52;
                const bool issued = book == 51 || book == 53;
                const double sum = (book == 52 || book == 53 ? -1 : 1) * (100 + (i % 997) * 1.5);
                const QString datum = dateOf(i);
                kf.bindAll({i, book, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), datum, datum, sum,
                            QStringLiteral("%1").arg(i * 13), QStringLiteral("Dodávka %1").arg(i)});
                kf.execute();
                kf.reset();
                // Own postings: none for a tenth, 60 % for a tenth, the full amount for the rest.
                const int state = i % 10;
                const auto post = [&](double amount) {
                    if (issued)
                        entry(e, book, book, amount, book, i, 0, 0, datum);
                    else
                        entry(e, book, book, amount, 0, 0, book, i, datum);
                };
                if (state == 1)
                    post(sum * 0.6);
                else if (state != 0)
                    post(sum);
                // A third unpaid; of the paid ones every fifth for half its amount.
                if (i % 3 != 0) {
                    const double paid = i % 5 == 0 ? sum / 2 : sum;
                    if (issued)
                        entry(e, 2, 0, paid, 0, 0, book, i, datum);
                    else
                        entry(e, 2, 0, paid, book, i, 0, 0, datum);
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
                pkl.bindAll({i, prijem ? 1 : 0, QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0')),
                             QStringLiteral("Účel %1").arg(i), datum, sum});
                pkl.execute();
                pkl.reset();
                if (i % 10 == 0)
                    continue;
                const double posted = i % 10 == 1 ? sum / 2 : sum;
                // Every twentieth also on the wrong side.
                if (prijem)
                    entry(e, 31, 31, posted, 31, i, i % 20 == 2 ? 31 : 0, i % 20 == 2 ? i : 0, datum);
                else
                    entry(e, 31, 31, posted, 0, 0, 31, i, datum);
            }
        }
        // Plain entries up to the year's count.
        for (int k = 1; entries < kEntries; ++k)
            entry(e, 5, 0, 1 + (k % 1009) * 0.37, 0, 0, 0, 0, dateOf(k));
        tx.commit();
    }

    // Steps a statement through all its rows, reading every column.
    qint64 read(const db::Statement& st)
    {
        db::Query q = sqlcmd::openQuery(db.conn(), st);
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

void BM_KontrolaPriebehuRokaRunToBareRatio(benchmark::State& state)
{
    Fixture f;
    namespace k = bench::kontroly;
    const db::Statement bare[] = {
        {k::nezauctovane(), {}, {}},          {k::ciastocneZauctovane(true), {}, {}}, {k::zleZauctovane(), {}, {}},
        {k::neuhradene(), {}, {}},            {k::ciastocneUhradene(), {}, {}},       {k::zleUhradene(), {}, {}},
    };
    qint64 listRows[KontrolaPriebehuRoka::kPocetZoznamov] = {};
    qint64 openNs = 0, runNs = 0, bareNs = 0, rows = 0, bareRows = 0, unpaid = 0;
    qint64 listNs[KontrolaPriebehuRoka::kPocetZoznamov] = {};
    QElapsedTimer timer;
    // One run, from opening the dialog to its end; false when it did not end with "Koniec".
    const auto run = [&](qint64& opened, qint64& ended) {
        timer.start();
        TFKontrolaPriebehuRoka form;
        opened += timer.nsecsElapsed();
        form.BitBtn_Spustit->click();
        form.waitForRun();
        ended += timer.nsecsElapsed();
        if (form.RE_LegendaZavierke->lines().value(form.RE_LegendaZavierke->lineCount() - 1)
            != ui::ProtocolView::kEnd)
            return false;
        rows = 0;
        for (int i = 0; i < KontrolaPriebehuRoka::kPocetZoznamov; ++i) {
            rows += form.zoznam(i).riadky.size();
            listRows[i] = form.zoznam(i).riadky.size();
        }
        unpaid = form.zoznam(3).riadky.size();
        return true;
    };
    // One run untimed: the first run of a process pays what is done once
    // (its statements prepared, its pages and code first read; up to 140 ms
    // here), which the bare queries, each stepped after a run, never pay.
    qint64 untimed = 0;
    if (!run(untimed, untimed)) {
        state.SkipWithError("the run did not end with Koniec");
        return;
    }
    for (auto _ : state) {
        if (!run(openNs, runNs)) {
            state.SkipWithError("the run did not end with Koniec");
            return;
        }

        bareRows = 0;
        for (int i = 0; i < KontrolaPriebehuRoka::kPocetZoznamov; ++i) {
            timer.start();
            const qint64 r = f.read(bare[i]);
            const qint64 ns = timer.nsecsElapsed();
            if (r != listRows[i])
                state.SkipWithError(("list " + std::to_string(i + 1) + ": the bare query sees other rows").c_str());
            bareRows += r;
            listNs[i] += ns;
            bareNs += ns;
        }
    }
    if (rows != bareRows)
        state.SkipWithError("the run and the bare queries differ");
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["unpaid"] = double(unpaid);
    state.counters["open_ms"] = double(openNs) / 1e6 / n;
    state.counters["run_ms"] = double(runNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    for (int i = 0; i < KontrolaPriebehuRoka::kPocetZoznamov; ++i) {
        state.counters["list" + std::to_string(i + 1) + "_ms"] = double(listNs[i]) / 1e6 / n;
        state.counters["list" + std::to_string(i + 1) + "_rows"] = double(listRows[i]);
    }
    state.counters["ratio"] = bareNs > 0 ? double(runNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_KontrolaPriebehuRokaRunToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
