// One build of the ten sections of the VAT control statement for March 2025
// (nine section queries, ten work tables made in place of the ones in use,
// filled and indexed, all in one transaction), against one
// plain select of the month's VAT lines joined with their documents, stepped
// through: the invoices' lines and the cash documents' lines, which B.3.1,
// B.3.2 and D.1 read (the least the build reads). The year holds 20,000 invoices in the books 50 to 53 over 500
// partners, March holding 2,000 of them, and 4,000 cash documents spread
// over the twelve months; 80,000 VAT lines, three on each invoice and five
// on each cash document, over the section types, some with reverse charge,
// some half deductible, some cash lines at 3000 or more.
//
//   ratio     build time / plain select time, both measured in one run
//             (goal: within 5)
//   ratio_invoices  build time / the invoices' lines alone (no goal; shown
//             beside it, as the cash lines are a fifth of what is read)
//   build_ms, select_ms, invoices_ms   the sides per iteration
//
// The print of a statement of 2,000 A.1 and 700 B.2 rows, the other sections
// empty, on the shipped template: the time to the first preview page and to
// the whole PDF, each against stepping the eleven tables bare in the same run.
//
// The first page is measured twice over. Warm (BM_TlacPrvaStrana): the
// prints after one untimed print of the process, against the tables stepped
// bare (goal: ratio within 2). First (BM_TlacPrvaStranaProcesu): the first
// print of a fresh process, which also pays what a
// process does once (the fonts' database, the picture decoders, the
// template's and pictures' first read), against the least a fresh process
// does for the same page: the eleven tables stepped, the page's two pictures
// decoded from their files and every text of the page measured in its font
// (the header's fields and the A.1 rows that fit the page). Each side runs in
// child processes of its own, alternating (goal: ratio within 3).
//
//   ratio     print time / bare time
//   print_ms, bare_ms, pages
// The whole PDF (BM_TlacCelePdf) has no goal here.
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "KvDphPravidla.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SekcieKvDph.h"
#include "TFKonVykDph2025.h"
#include "WorkTableU.h"
#include "WorkTablesKontrolnyVykaz.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 20000;
constexpr int kMarch = 2000; // invoices 1 .. 2000
constexpr int kCash = 4000;
constexpr int kCashMarch = (kCash - 2) / 12 + 1; // the cash documents i with i % 12 = 2
constexpr int kLines = 80000;
constexpr int kInvoiceLines = 3 * kInvoices;

const QString kFrom = QStringLiteral("01.03.2025");
const QString kTo = QStringLiteral("01.04.2025");

struct Fixture {
    testsupport::FormDb db;
    kvdph::Sekcie sekcie{db.conn()};

    Fixture()
    {
        // A month other than March for the invoices after the first 2,000.
        const QString ineMesiace =
            QStringLiteral("date(printf('2025-%02d-01', iif(i % 11 < 2, i % 11 + 1, i % 11 + 2)),"
                           " '+' || (i % 28) || ' days')");
        db.conn().exec(
            QStringLiteral(
                "BEGIN;"
                "DELETE FROM tbSadzDph;"
                "INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                " (1, 1, 'Základná sadzba', 23, 1), (2, 2, 'Znížená sadzba', 19, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                " INSERT INTO tbObchPart (ID, Nazov, DicDph)"
                " SELECT i, 'Partner ' || i, 'SK' || (2020000000 + i) FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {faktury})"
                " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav, DatumZauct,"
                " ObchPartn_FK, OldYear, Zalohova, Storno)"
                " SELECT i, 50 + i % 4, printf('%010d', i), printf('%010d', i * 7), 'FA-' || i, d, d, 1 + i % 500,"
                " 0, i % 97 = 0, i % 89 = 0"
                " FROM (SELECT i, iif(i <= {marec}, date('2025-03-01', '+' || (i % 31) || ' days'), {ineMesiace})"
                " AS d FROM n);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {pokladna})"
                " INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                " SELECT i, 31, i % 3 = 0, 'P' || i, iif(i % 7 = 0, NULL, 'SK' || (1020000000 + i % 50)), d, d"
                " FROM (SELECT i, date(printf('2025-%02d-01', 1 + i % 12), '+' || (i % 28) || ' days') AS d FROM n);"
                "COMMIT;")
                .replace(QLatin1String("{faktury}"), QString::number(kInvoices))
                .replace(QLatin1String("{marec}"), QString::number(kMarch))
                .replace(QLatin1String("{ineMesiace}"), ineMesiace)
                .replace(QLatin1String("{pokladna}"), QString::number(kCash)));
        // Types of every section; three lines an invoice, five a cash document.
        db.conn().exec(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {riadky}),"
                " typy(k, t) AS (VALUES (0, '01'), (1, '01a'), (2, '03'), (3, '00'), (4, '05'), (5, '07'), (6, '09'),"
                " (7, '09a'), (8, '20'), (9, '21'), (10, '22'), (11, '22a'), (12, '23'), (13, '23a')),"
                " r(i, kniha, doklad) AS (SELECT i,"
                "   iif(i <= {naFakturach}, 50 + ((i - 1) / 3 + 1) % 4, 31),"
                "   iif(i <= {naFakturach}, (i - 1) / 3 + 1, (i - {naFakturach} - 1) / 5 + 1) FROM n)"
                " INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane, ZakladDane,"
                " SumaDPH, PrenesDanPov, OdpDan)"
                " SELECT r.i, r.kniha, r.doklad, typy.t, 1 + r.i % 2, iif(r.i % 2 = 0, 23, 19),"
                " round((r.i % 997) * 3.37, 3), iif(r.kniha = 31 AND r.i % 50 = 0, 3000 + r.i % 100,"
                " round((r.i % 997) * 0.67, 3)), (r.i / 2) % 3 = 0, (r.i / 3) % 5 = 0"
                " FROM r JOIN typy ON typy.k = (r.i * 5 + r.i / 13) % 14;"
                "COMMIT;")
                .replace(QLatin1String("{riadky}"), QString::number(kLines))
                .replace(QLatin1String("{naFakturach}"), QString::number(kInvoiceLines)));
    }

    qint64 build(benchmark::State& state)
    {
        QElapsedTimer timer;
        timer.start();
        sekcie.nacitat(kFrom, kTo, kvdph::profil2025(true));
        const qint64 ns = timer.nsecsElapsed();
        for (const char* kod : {"A1", "A2", "B1", "B2", "B32", "C1", "C2"})
            if (sekcie.tabulka(QLatin1String(kod))->rowCount() == 0)
                state.SkipWithError("a section came out empty");
        return ns;
    }

    // The month's VAT lines with their documents: those of the invoices,
    // and with the cash documents' ones as well unless invoicesOnly.
    qint64 plainSelect(benchmark::State& state, bool invoicesOnly = false)
    {
        QElapsedTimer timer;
        timer.start();
        QString sql = QStringLiteral("SELECT fakt.ID, fakt.DennikCislo, fakt.Cislo, rdph.DanTyp,"
                                     " rdph.ZakladDane, rdph.SumaDPH FROM tbKnihFaktur fakt"
                                     " JOIN tbRozpisDPH rdph ON rdph.TableID = fakt.DennikCislo"
                                     " AND rdph.TableInID = fakt.ID"
                                     " WHERE fakt.DatumZauct >= ?1 AND fakt.DatumZauct < ?2");
        if (!invoicesOnly)
            sql += QStringLiteral(" UNION ALL SELECT pk.ID, pk.DennikCislo, pk.Cislo, rdph.DanTyp,"
                                  " rdph.ZakladDane, rdph.SumaDPH FROM tbPokladna pk"
                                  " JOIN tbRozpisDPH rdph ON rdph.TableID = pk.DennikCislo"
                                  " AND rdph.TableInID = pk.ID"
                                  " WHERE pk.DatumZauct >= ?1 AND pk.DatumZauct < ?2");
        db::Query q(db.conn(), sql);
        q.bindAll(QVariantList{QStringLiteral("2025-03-01"), QStringLiteral("2025-04-01")});
        int rows = 0;
        double s = 0;
        while (q.next()) {
            s += q.asDouble(4) + q.asDouble(5);
            ++rows;
        }
        benchmark::DoNotOptimize(s);
        const qint64 ns = timer.nsecsElapsed();
        if (rows != 3 * kMarch + (invoicesOnly ? 0 : 5 * kCashMarch))
            state.SkipWithError("the select does not return the month's lines");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Build(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.build(state);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_PlainSelect(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.plainSelect(state);
}
BENCHMARK(BM_PlainSelect)->Unit(benchmark::kMillisecond);

// Both sides in one run, alternating, with their ratio.
void BM_BuildToSelectRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 buildNs = 0;
    qint64 selectNs = 0;
    qint64 invoicesNs = 0;
    for (auto _ : state) {
        buildNs += f.build(state);
        selectNs += f.plainSelect(state);
        invoicesNs += f.plainSelect(state, true);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["build_ms"] = ms(buildNs);
    state.counters["select_ms"] = ms(selectNs);
    state.counters["invoices_ms"] = ms(invoicesNs);
    state.counters["ratio"] = selectNs > 0 ? double(buildNs) / double(selectNs) : 0.0;
    state.counters["ratio_invoices"] = invoicesNs > 0 ? double(buildNs) / double(invoicesNs) : 0.0;
}
BENCHMARK(BM_BuildToSelectRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- the print ----

constexpr int kTlacA1 = 2000;
constexpr int kTlacB2 = 700;

// Ten section tables of their own beside the build's, with the shipped
// template and pictures in the program folder.
struct Tlac {
    testsupport::FormDb& db = fixture().db;
    QList<WorkTable*> sekcie;
    WorkTable* hlavickaTab = nullptr;
    kvdph::Hlavicka hlavicka;

    Tlac()
    {
        for (const QString& dir : {QStringLiteral("DefReporty"), QStringLiteral("Images/kvdph/2025")}) {
            QDirIterator it(QStringLiteral(MARLIT_DIST_DIR "/") + dir, QDir::Files);
            while (it.hasNext()) {
                it.next();
                QFile f(it.filePath());
                if (f.open(QIODevice::ReadOnly))
                    db.folder().writeFile(dir + QLatin1Char('/') + it.fileName(), f.readAll());
            }
        }
        for (const QString& kod : kvdph::kodySekcii()) {
            auto* t = new WorkTable(db.conn(), QStringLiteral("#kvBench") + kod,
                                    WorkTablesKontrolnyVykaz::sekciaColumns(kod));
            t->create();
            sekcie << t;
        }
        // A.1 with its correction code empty, B.2 with the deducted tax in its place.
        const QString faktury = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO %2 (ICDPH, CisloFakt, DtVyst, ZakladDane, SumaDane, SadzbaDane, %3)"
            " SELECT 'SK' || (2020000000 + i % 500), printf('%010d', (i * 7919) % 100000), '12.03.2025',"
            " round(i * 3.37, 2), round(i * 0.77, 2), 23, %4 FROM n");
        db.conn().exec(faktury.arg(kTlacA1).arg(sekcie.at(0)->sqlName(), QStringLiteral("KodOpr"), QStringLiteral("NULL")));
        db.conn().exec(faktury.arg(kTlacB2).arg(sekcie.at(3)->sqlName(), QStringLiteral("OdpDan"),
                                               QStringLiteral("round(i * 0.77, 2)")));
        // The bare side's eleventh table: the print's header row.
        hlavickaTab = WorkTablesKontrolnyVykaz().CreateAdsTableTlacKvDanovepriznanie(
            db.conn(), nullptr, QStringLiteral("#kvBenchHlavicka"));
        hlavickaTab->appendRow({{QStringLiteral("DIC"), QStringLiteral("2020123456")},
                                {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")}});
        hlavicka = {QStringLiteral("2020123456"), true, false, false, QStringLiteral("03"), QString(),
                    QStringLiteral("2025"), QStringLiteral("Firma s.r.o."), QStringLiteral("Hlavná"),
                    QStringLiteral("1540/12"), QStringLiteral("81101"), QStringLiteral("Bratislava"),
                    QStringLiteral("SK"), QString(), QString()};
    }

    // The print until the preview has done its part; its time in ms.
    double tlac(const std::function<void(report::Document&)>& done, int& strany)
    {
        QElapsedTimer t;
        double ms = -1;
        ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                return int(QDialog::Rejected);
            done(w->document());
            ms = t.nsecsElapsed() / 1e6;
            strany = w->document().pageCount();
            return int(QDialog::Rejected);
        });
        t.start();
        TFKonVykDph2025::openTlac(nullptr, hlavicka, sekcie, 2025, false);
        if (ms < 0)
            throw std::runtime_error("no preview");
        return ms;
    }

    // The eleven tables stepped bare, every value read; with the first
    // page's texts, each measured in its font as a layout measures it.
    double bare(bool prvaStrana = false)
    {
        QElapsedTimer t;
        t.start();
        qint64 n = 0;
        const QFontMetricsF hlavickaPismo(QFont(QStringLiteral("DejaVu Sans"), 8));
        const QFontMetricsF riadokPismo(QFont(QStringLiteral("DejaVu Sans"), 7));
        double sirka = 0;
        const QList<WorkTable*> vsetky = QList<WorkTable*>(sekcie) << hlavickaTab;
        for (WorkTable* tab : vsetky) {
            // A4 less the margins, the header and A.1's head: 45 rows of 5 mm.
            const bool naStrane = prvaStrana && (tab == hlavickaTab || tab == sekcie.at(0));
            const QFontMetricsF& pismo = tab == hlavickaTab ? hlavickaPismo : riadokPismo;
            int riadok = 0;
            db::Query q(db.conn(), QStringLiteral("SELECT * FROM ") + tab->sqlName() + QStringLiteral(" ORDER BY rowid"));
            while (q.next()) {
                const bool meraj = naStrane && riadok++ < 45;
                for (int c = 0; c < q.columnCount(); ++c) {
                    const QString text = q.value(c).toString();
                    n += text.size();
                    if (meraj)
                        sirka += pismo.horizontalAdvance(text);
                }
            }
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(sirka);
        return t.nsecsElapsed() / 1e6;
    }

    // The first page's two pictures decoded from their files.
    double pictures()
    {
        QElapsedTimer t;
        t.start();
        const QString priecinok = db.folder().filePath(QStringLiteral("Images/kvdph/2025/"));
        const QImage hlavicka(priecinok + QStringLiteral("2025_kv_dph-header.jpg"));
        const QImage a1(priecinok + QStringLiteral("2025_kv_dph-A1.jpg"));
        if (hlavicka.isNull() || a1.isNull())
            throw std::runtime_error("no pictures");
        benchmark::DoNotOptimize(hlavicka.constBits());
        benchmark::DoNotOptimize(a1.constBits());
        return t.nsecsElapsed() / 1e6;
    }
};

Tlac& tlac()
{
    static Tlac t;
    return t;
}

void doPrvejStrany(report::Document& doc)
{
    doc.ensurePage(0);
}

// warmUp: one print and one bare pass untimed first.
void tlacProti(benchmark::State& state, const std::function<void(report::Document&)>& done, bool warmUp)
{
    Tlac& t = tlac();
    double sucet = 0, sucetBare = 0;
    int strany = 0;
    if (warmUp) {
        t.tlac(done, strany);
        t.bare();
    }
    for (auto _ : state) {
        const double ms = t.tlac(done, strany);
        const double bare = t.bare();
        sucetBare += bare;
        sucet += ms;
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["print_ms"] = sucet / n;
    state.counters["bare_ms"] = sucetBare / n;
    state.counters["pages"] = strany;
}

void BM_TlacPrvaStrana(benchmark::State& state)
{
    tlacProti(state, doPrvejStrany, true);
}
BENCHMARK(BM_TlacPrvaStrana)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- the first print of a process, each side in children of its own ----

const char* const kPrvaTlacFlag = "--first-print-of";

// The child: "print" the first page printed, "bare" its least work; prints
// the time in ms.
int childMain(const QString& co)
{
    Tlac& t = tlac();
    int strany = 0;
    const double ms = co == QLatin1String("print") ? t.tlac(doPrvejStrany, strany) : t.pictures() + t.bare(true);
    std::printf("%.3f\n", ms);
    return 0;
}

double runChild(const QString& co)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrvaTlacFlag), co});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

void BM_TlacPrvaStranaProcesu(benchmark::State& state)
{
    double sucet = 0, sucetBare = 0;
    for (auto _ : state) {
        const double ms = runChild(QStringLiteral("print"));
        const double bare = runChild(QStringLiteral("bare"));
        if (ms < 0 || bare < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        sucet += ms;
        sucetBare += bare;
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["print_ms"] = sucet / n;
    state.counters["bare_ms"] = sucetBare / n;
}
BENCHMARK(BM_TlacPrvaStranaProcesu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TlacCelePdf(benchmark::State& state)
{
    const QString pdf = tlac().db.folder().filePath(QStringLiteral("kvdph.pdf"));
    tlacProti(state, [&pdf](report::Document& doc) { report::writePdf(doc, pdf); }, false);
}
BENCHMARK(BM_TlacCelePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kPrvaTlacFlag) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]));
    }
    return bench::runWidgetBenchmarks(argc, argv);
}
