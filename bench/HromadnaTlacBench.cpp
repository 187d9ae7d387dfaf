// The batch print of a range of 1,000 issued invoices of 5 lines each with
// their payment codes, through the range form's own job: the time from
// "Tlač" to the first page of the preview and to the whole PDF, each against
// stepping the header, line and VAT rows of the same invoices by one query
// each and building their codes bare, in the same run.
//
//   ratio     first page (or whole PDF) time / bare time (goal for the first page: at most 2)
//   pages     pages of the report
#include "DataModule_AdsMaster.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "HromadnaTlac.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "ServiceU.h"
#include "WidgetBenchMain.h"

#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kInvoices = 1000;
constexpr int kLines = 5;

// A year of the range's invoices in a program folder with the shipped templates.
struct Rok {
    testsupport::FormDb db;

    Rok()
    {
        QDirIterator it(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            if (f.open(QIODevice::ReadOnly))
                db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        if (!createMasterDatabase(path)
            || !DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()))
            throw std::runtime_error("no master database");
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")},
                                        {QStringLiteral("Iban"), QStringLiteral("SK31 1200 0000 1987 4263 7541")},
                                        {QStringLiteral("Bic"), QStringLiteral("TATRSKBX")},
                                        {QStringLiteral("BankUst_FK"), 907}});
        db.exec(QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (907, '1200', 'Prima banka',"
                               " 'TATRSKBX')"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph, Obec) VALUES (3, 'Gama s.r.o.',"
                               " '33333333', 'SK2020333333', 'Nitra')"));
        db.exec(QStringLiteral("BEGIN"));
        int riadok = 1;
        for (int i = 1; i <= kInvoices; ++i) {
            const QString cislo = QString::number(2024000000 + i);
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, KonsSymb, DatumVystav,"
                                   " DatumSplat, SumSDph, ObchPartn_FK, Zalohova, Storno, OldYear)"
                                   " VALUES (?, 51, ?, ?, '0308', '2024-01-12', '2024-01-26', ?, 3, 0, 0, 0)"),
                    {i, cislo, cislo, 12.0 * kLines + i % 7});
            for (int l = 0; l < kLines; ++l, ++riadok)
                db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                       " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, PrenesDanPov)"
                                       " VALUES (?, ?, ?, 1, 10, 20, 2, 10, 0)"),
                        {riadok, i, QStringLiteral("Položka %1").arg(l + 1)});
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                                   " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (?, 51, ?, 50, 20, 10, 1, '01', 0)"),
                    {i, i});
        }
        db.exec(QStringLiteral("COMMIT"));
        CGlobalVar::instance().setIsPlatcaDPH(true);
    }
    ~Rok() { DM_AdsMaster().adsDisconnect(); }
};

Rok& rok()
{
    static Rok r;
    return r;
}

// The form's job from "Tlač"; done runs on the preview and its time is returned.
double tlac(const std::function<void(report::Document&)>& done, int& strany)
{
    TFTlacoveZostavyHromadnaTlac f;
    f.setTlacParameters(51, false);
    f.ComboBox_FaktCisloOd->setCurrentText(QString::number(2024000001));
    f.ComboBox_FaktCisloDo->setCurrentText(QString::number(2024000000 + kInvoices));
    f.ComboBox_WitQrCod->setCurrentText(QStringLiteral("Áno"));
    QElapsedTimer t;
    double ms = -1;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
        if (!w)
            return int(QDialog::Rejected);
        done(w->document());
        ms = t.nsecsElapsed() / 1e6;
        strany = w->document().pageCount();
        return int(QDialog::Accepted);
    });
    t.start();
    f.Button1Click();
    f.cakatNaKoniec();
    if (ms < 0)
        throw std::runtime_error("no preview");
    return ms;
}

// The same invoices' rows stepped by one query each, and their codes built.
double bare()
{
    QElapsedTimer t;
    t.start();
    db::Connection& c = rok().db.conn();
    const QString rozsah = QStringLiteral(" kf.DennikCislo = 51 AND CAST(kf.Cislo AS INTEGER) BETWEEN ? AND ?");
    const QVariantList hranice{2024000001LL, qint64(2024000000 + kInvoices)};
    qint64 n = 0;
    {
        db::Query q = sqlcmd::openQuery(
            c, {QStringLiteral("SELECT kf.*, op.Nazov AS Odberatel, op.DicDph FROM tbKnihFaktur kf"
                               " LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK WHERE")
                    + rozsah + QStringLiteral(" ORDER BY CAST(kf.Cislo AS INTEGER)"),
                hranice,
                {}});
        QRCodeCollector chyby;
        while (q.next()) {
            const QString kod = GetQrCodStr(
                QStringLiteral("SK3112000000198742637541"), QStringLiteral("TATRSKBX"),
                CService::sumaText(q.value(QStringLiteral("SumSDph")).toDouble()), QString(),
                q.value(QStringLiteral("VarSymb")).toString(), q.value(QStringLiteral("KonsSymb")).toString(),
                QString(), QString(), QStringLiteral("Firma s.r.o."), QString(), QString(), &chyby);
            n += kod.size();
        }
    }
    for (const char* sql : {"SELECT j.* FROM tbJednotkyPreRozpis j JOIN tbKnihFaktur kf ON kf.ID = j.FakturaID_FK"
                            " WHERE%1 ORDER BY j.ID",
                            "SELECT r.TableInID, sum(r.ZakladDane), sum(r.SumaDPH) FROM tbRozpisDPH r"
                            " JOIN tbKnihFaktur kf ON kf.ID = r.TableInID WHERE%1 GROUP BY r.TableInID, r.SadzdbaDane"}) {
        db::Query q = sqlcmd::openQuery(c, {QString::fromLatin1(sql).arg(rozsah), hranice, {}});
        while (q.next())
            n += q.value(0).toLongLong();
    }
    benchmark::DoNotOptimize(n);
    return t.nsecsElapsed() / 1e6;
}

void BM_HromadnaTlacPrvaStrana(benchmark::State& state)
{
    rok();
    double sucet = 0, sucetBare = 0;
    int strany = 0;
    for (auto _ : state) {
        const double ms = tlac([](report::Document& doc) { doc.ensurePage(0); }, strany);
        const double b = bare();
        state.SetIterationTime(ms / 1000);
        sucet += ms;
        sucetBare += b;
    }
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["first_page_ms"] = sucet / double(state.iterations());
    state.counters["bare_ms"] = sucetBare / double(state.iterations());
}

void BM_HromadnaTlacCelePdf(benchmark::State& state)
{
    rok();
    const QString pdf = rok().db.folder().filePath(QStringLiteral("hromadna.pdf"));
    double sucet = 0, sucetBare = 0;
    int strany = 0;
    for (auto _ : state) {
        const double ms = tlac([&pdf](report::Document& doc) { report::writePdf(doc, pdf); }, strany);
        const double b = bare();
        state.SetIterationTime(ms / 1000);
        sucet += ms;
        sucetBare += b;
    }
    state.counters["ratio"] = sucet / sucetBare;
    state.counters["pdf_ms"] = sucet / double(state.iterations());
    state.counters["bare_ms"] = sucetBare / double(state.iterations());
    state.counters["pages"] = strany;
}

BENCHMARK(BM_HromadnaTlacPrvaStrana)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HromadnaTlacCelePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
