// The item ledger ("Hlavná kniha - položková") of a year with 80,000 journal
// entries (160,000 rows: each entry on its debit and its credit account),
// through the shipped template: the time to the first page of the preview
// and the time to the whole PDF, each against stepping the same query alone
// in the same run.
//
//   ratio     first page (or whole PDF) time / bare query time
#include "DbConnection.h"
#include "DbQuery.h"
#include "Report.h"
#include "ReportOutput.h"
#include "SQLCommandU.h"
#include "SqlFunctionsU.h"
#include "WidgetBenchMain.h"
#include "YearSchemaU.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 80000;

struct Fixture {
    QTemporaryDir dir;
    db::Connection conn;
    db::Statement ledger;

    Fixture()
    {
        registerProgramSqlFunctions();
        const QString path = dir.filePath(QStringLiteral("WivoDB2024.add"));
        yearschema::createYearDatabase(path);
        conn.open(path);
        // 200 accounts, some with an opening balance; the entries spread over
        // the year, their month turnovers kept by the triggers.
        conn.exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
            " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 3, '00' || (i % 10) FROM n;"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, MaDat, Dal)"
            " SELECT ID, ID, 'Účet ' || ID, iif(ID % 3 = 0, ID * 10.5, 0), iif(ID % 5 = 0, ID * 2.25, 0)"
            " FROM tbRozpocUcty;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " UctNaMesiac_FK)"
            " SELECT i, 1 + i % 9, i, date('2024-01-01', '+' || (i % 12) || ' months', '+' || (i % 28) || ' days'),"
            " 'Zápis číslo ' || i, 1 + i % 200, 1 + (i * 7) % 200, round((i % 10000) * 1.37, 2), 1 + i % 12 FROM n;"
            "COMMIT;")
                      .arg(kEntries));
        ledger = CSQLCommand::instance().getObratovaProtiuctovaPredvaha(QStringLiteral("01.01.2024"),
                                                                         QStringLiteral("01.01.2025"),
                                                                         QStringLiteral("0"));
    }

    qint64 bare(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        db::Query q = sqlcmd::openQuery(conn, ledger);
        qint64 rows = 0;
        while (q.next())
            ++rows;
        *elapsedNs += timer.nsecsElapsed();
        return rows;
    }

    // The report as the print dialog sets it up for a preview.
    std::unique_ptr<report::Report> report()
    {
        auto r = std::make_unique<report::Report>();
        r->loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/HlavnaKnihaPolozkova.xml"));
        r->setDataSet(QStringLiteral("frxDBDataset1"),
                      std::make_unique<report::QueryDataSet>(sqlcmd::openQuery(conn, ledger)));
        r->setVariable(QStringLiteral("org"), QStringLiteral("Bratislava"));
        r->setVariable(QStringLiteral("orgNazov"), QStringLiteral("Firma s.r.o."));
        r->setVariable(QStringLiteral("pata"), QStringLiteral("Tlačené s programom"));
        r->setVariable(QStringLiteral("FaPDateFrom"), QStringLiteral("01.01.2024"));
        r->setVariable(QStringLiteral("FaPDateTo"), QStringLiteral("31.12.2024"));
        return r;
    }

    int firstPage(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        auto r = report();
        auto doc = r->layout();
        const bool ok = doc->ensurePage(0);
        *elapsedNs += timer.nsecsElapsed();
        return ok ? 1 : 0;
    }

    int wholePdf(qint64* elapsedNs)
    {
        QElapsedTimer timer;
        timer.start();
        auto r = report();
        auto doc = r->layout();
        doc->layoutAll();
        report::writePdf(*doc, dir.filePath(QStringLiteral("HlavnaKnihaPolozkova.pdf")));
        *elapsedNs += timer.nsecsElapsed();
        return doc->pageCount();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ItemLedgerFirstPageToQueryRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 pageNs = 0, bareNs = 0, rows = 0;
    for (auto _ : state) {
        if (f.firstPage(&pageNs) != 1)
            state.SkipWithError("no first page");
        rows = f.bare(&bareNs);
    }
    state.counters["rows"] = double(rows);
    state.counters["page_ms"] = double(pageNs) / 1e6 / double(state.iterations());
    state.counters["query_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(pageNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_ItemLedgerFirstPageToQueryRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ItemLedgerPdfToQueryRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 pdfNs = 0, bareNs = 0;
    int pages = 0;
    for (auto _ : state) {
        pages = f.wholePdf(&pdfNs);
        f.bare(&bareNs);
    }
    state.counters["pages"] = pages;
    state.counters["pdf_ms"] = double(pdfNs) / 1e6 / double(state.iterations());
    state.counters["query_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(pdfNs) / double(bareNs) : 0.0;
}
BENCHMARK(BM_ItemLedgerPdfToQueryRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the PDF writer need an application; no window is shown.
    return bench::runWidgetBenchmarks(argc, argv);
}
