// The batch print of 20 marked invoices straight to the printer (a
// recording sink, which lays out every page), in a year of 100,000 invoice
// lines against a year of 1,000 lines, each measured in its own run of the
// form's job (the median of five runs on the year, after one untimed).
//
//   growth    time in the large year / time in the small year, the median of
//             five iterations (goal: at most 1.5)
#include "DataModule_AdsMaster.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "HromadnaTlacOznacenych.h"
#include "MasterSchemaU.h"
#include "ReportPrint.h"
#include "WidgetBenchMain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMarked = 20;
constexpr int kLinesPerInvoice = 5;

// The time of one job over the first 20 invoices of a year of `lines` invoice lines.
double job(int lines)
{
    testsupport::FormDb db;
    QDirIterator it(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        if (f.open(QIODevice::ReadOnly))
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
    }
    const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
    if (!createMasterDatabase(path) || !DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()))
        throw std::runtime_error("no master database");
    DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                    {QStringLiteral("Ico"), QStringLiteral("12345678")}});
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (3, 'Gama s.r.o.', '33333333')"));
    db.exec(QStringLiteral("BEGIN"));
    const int invoices = lines / kLinesPerInvoice;
    for (int i = 1; i <= invoices; ++i) {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, ObchPartn_FK, Zalohova,"
                               " Storno, OldYear) VALUES (?, 51, ?, 60, 3, 0, 0, 0)"),
                {i, QString::number(2024000000 + i)});
        for (int l = 0; l < kLinesPerInvoice; ++l)
            db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                   " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, PrenesDanPov)"
                                   " VALUES (?, ?, 'Položka', 1, 10, 20, 2, 10, 0)"),
                    {(i - 1) * kLinesPerInvoice + l + 1, i});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (?, 51, ?, 50, 20, 10, 1, '01', 0)"),
                {i, i});
    }
    db.exec(QStringLiteral("COMMIT"));
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setIsPlatcaDPH(true);
    gv.clearelectedDbGridRowList();
    for (int i = 1; i <= kMarked; ++i)
        gv.addSelectedDbGridRowList(i);
    TFHromadnaTlac::setudaje(QStringLiteral("VyslaFaktura"), QStringLiteral("Faktúra"), {QString(), QStringLiteral("51")},
                             QStringLiteral("FKnihaFaktur"));
    // The job run several times on the year: the first untimed (it pays what
    // a process does once: fonts, the template's first read), the median of
    // the others counts, so that one run slowed by the machine does not.
    constexpr int kRuns = 5;
    std::vector<double> times;
    for (int run = 0; run <= kRuns; ++run) {
        report::RecordingSink sink;
        report::setPrintSink(&sink);
        QElapsedTimer t;
        {
            TFHromadnaTlac form;
            t.start();
            form.Button1Click();
            form.waitForWorker();
        }
        const double ms = t.nsecsElapsed() / 1e6;
        report::setPrintSink(nullptr);
        if (sink.jobs.size() != kMarked)
            throw std::runtime_error("not every invoice printed");
        if (run > 0)
            times.push_back(ms);
    }
    gv.clearelectedDbGridRowList();
    DM_AdsMaster().adsDisconnect();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each iteration measures both years, in turn first (so that a machine
// changing speed in one direction favours neither); growth is the median of
// the iterations' own growths, so that an iteration whose two years met
// different speeds of the machine does not count.
void BM_HromadnaTlacOznacenych(benchmark::State& state)
{
    double maly = 0, velky = 0;
    std::vector<double> growths;
    for (auto _ : state) {
        double m = 0, v = 0;
        if (growths.size() % 2 == 0) {
            m = job(1000);
            v = job(100000);
        } else {
            v = job(100000);
            m = job(1000);
        }
        state.SetIterationTime(v / 1000);
        maly += m;
        velky += v;
        growths.push_back(v / m);
    }
    std::sort(growths.begin(), growths.end());
    state.counters["growth"] = growths[growths.size() / 2];
    state.counters["small_ms"] = maly / double(state.iterations());
    state.counters["large_ms"] = velky / double(state.iterations());
}

BENCHMARK(BM_HromadnaTlacOznacenych)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
