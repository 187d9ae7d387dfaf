// The invoice import of a file of 2,000 invoices with 5 items each, run
// whole by its worker (reading and checking the file, then one transaction
// per invoice through the catalogue's statements and the script log, the
// series moved with each invoice); against bare prepared INSERTs of the
// same rows with explicit IDs, one transaction per invoice, under the same
// triggers. Both sides on the same year database, alternating, in one run.
//
// Both sides commit once per invoice, and each commit waits for the disk
// (a journal and a database sync): on a slow disk both are bound by those
// 2,000 syncs and their ratio tends to 1 whatever the import's own cost.
// Hence the ratio is also taken with both sides on synchronous=OFF
// (synchronousOff/1), where no commit waits for the disk and the ratio is
// that of the work alone (the CPU-only ratio); the goal holds for both.
//
//   ratio             import time / prepared time (goal: within 2)
//   import_ms, bare_ms the two sides per iteration
#include "WidgetBenchMain.h"
#include "AutoFaktImport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FormTestFixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFaktur = 2000;
// Both sides write this many items per invoice, and overit() multiplies by it. The five postings
// or more of a changed count still sum into one base and one tax entry in the journal, which stays
// at two entries per invoice.
constexpr int kPoloziek = 5;

// The price as text, used both in the XML and by the bare side, so both start from equal amounts.
// The whole part runs from 10 to 509, and the cents are padded to two digits: for k = 3, j = 4 it
// gives 10 + 25 and 7, hence "35.07"; unpadded, "35.7" would read as 35.70.
QString cena(int k, int j)
{
    return QStringLiteral("%1.%2").arg(10 + (k * 7 + j) % 500).arg((k + j) % 100, 2, 10, QLatin1Char('0'));
}

struct Fixture {
    testsupport::FormDb db;
    QString path;

    Fixture()
    {
        // The IDs 1 and 2 are bound directly by holeInserty(). The first Ico has leading zeros
        // that the XML leaves out (123456).
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, IsPlatDph) VALUES"
                               " (1, 'Odberateľ', '00123456', 1), (2, 'Druhý', '87654321', 1)"));
        // Emptying the table frees ID 1 for the single 20 % rate, the ID the bare breakdown rows
        // carry.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná', 20, 1)"));
        // The chart entries go before their accounts, since the subquery finds them through the
        // accounts' rows and would match nothing once those were deleted.
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova WHERE RozpUct_FK IN (SELECT ID FROM tbRozpocUcty"
                               " WHERE SyntUcet IN ('311', '604', '343'))"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty WHERE SyntUcet IN ('311', '604', '343')"));
        // Fixed IDs, because the bare journal statement names 9101, 9102 and 9103 without looking
        // them up.
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                               " (9001, '311', '000'), (9002, '604', '000'), (9003, '343', '001')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) VALUES"
                               " (9101, 9001, 'Odberatelia'), (9102, 9002, 'Tržby'), (9103, 9003, 'DPH')"));
        db.exec(QStringLiteral("DELETE FROM tbZoznamKnihaFaktur WHERE Cislo = 51"));
        db.exec(QStringLiteral("INSERT INTO tbZoznamKnihaFaktur (ID, Cislo, Znak, Nazov, SoZaUctovanim, Cislovanie)"
                               " VALUES (951, 51, 'FaV', 'Vystavené faktúry', 1, '2024000001')"));

        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Faktury>\n";
        for (int k = 0; k < kFaktur; ++k) {
            // Even invoices belong to the first partner, odd ones to the second, the same split as
            // k % 2 ? 2 : 1 on the bare side.
            QString f = QStringLiteral("<F><Ico>%1</Ico><S>S</S><N>N</N><H>Hore %2</H><P>")
                            .arg(k % 2 ? QStringLiteral("87654321") : QStringLiteral("123456"))
                            .arg(k);
            for (int j = 0; j < kPoloziek; ++j)
                f += QStringLiteral("<I><T>Položka %1</T><C>%2</C></I>").arg(j).arg(cena(k, j));
            f += QStringLiteral("</P><D>Dole</D></F>\n");
            xml += f.toUtf8();
        }
        xml += "</Faktury>\n";
        path = db.folder().filePath(QStringLiteral("faktury.xml"));
        // A local object, so its buffer is flushed and the file closed when the constructor
        // returns, before an import opens it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(xml);
    }

    // Called by both sides before their clock starts. overit() counts whole tables, so rows left
    // by the previous side would spoil the check, and the bare side starts its IDs at 1 again each
    // time.
    void vycistit()
    {
        db.conn().exec(QStringLiteral("DELETE FROM tbUctovDennik; DELETE FROM tbRozpisDPH;"
                                      " DELETE FROM tbJednotkyPreRozpis; DELETE FROM tbKnihFaktur;"
                                      " UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2024000001' WHERE Cislo = 51;"));
    }

    // Compares row counts, not amounts: 2,000 invoices, 10,000 items, 10,000 breakdown rows and
    // 4,000 journal entries (base and tax for each invoice).
    bool overit()
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur")).toInt() == kFaktur
            && db.value(QStringLiteral("SELECT COUNT(*) FROM tbJednotkyPreRozpis")).toInt() == kFaktur * kPoloziek
            && db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt() == kFaktur * kPoloziek
            && db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik")).toInt() == kFaktur * 2;
    }

    qint64 importovat(benchmark::State& state)
    {
        vycistit();
        // Values given to the worker beside the file. Dates, symbol, rate and accounts repeat the
        // literals in holeInserty()'s statements; change them together, or the two sides write
        // different rows.
        autofakt::Hodnoty h;
        h.DatumVystav = QStringLiteral("15.01.2024");
        h.DatumDodania = QStringLiteral("15.01.2024");
        h.DatumSplat = QStringLiteral("30.01.2024");
        h.KonsSymb = QStringLiteral("0308");
        h.VystavilPriezviskoMeno = QStringLiteral("Ján Novák");
        h.DanTyp = QStringLiteral("01");
        h.SadzbaDPH = QStringLiteral("20");
        h.SU = QStringLiteral("311");
        h.AU = QStringLiteral("000");
        h.SUPrt = QStringLiteral("604");
        h.AUPrt = QStringLiteral("000");
        QElapsedTimer timer;
        timer.start();
        autofakt::TAutoFakt w;
        w.setXmlFilePath(path);
        w.setHodnoty(h);
        w.start();
        ui::waitServingEvents(&w);
        // The clock stops only after this, so the worker's whole run is counted, and its failure
        // message and the tables are read once it is done.
        w.wait();
        const qint64 ns = timer.nsecsElapsed();
        // SkipWithError marks the run as failed but does not leave the method, so the time is
        // still returned.
        if (!w.failureMessage().isEmpty() || !overit())
            state.SkipWithError("the import did not write every row");
        return ns;
    }

    qint64 holeInserty(benchmark::State& state)
    {
        vycistit();
        db::Connection& conn = db.conn();
        QElapsedTimer timer;
        timer.start();
        // The five statements are prepared once and rebound for each row; their preparation falls
        // within the measured time.
        db::Query faktura(conn, QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav, DatumDodania,"
            " DatumSplat, DatumZauct, DatZaKniStr, DatVysStr, DatDodStr, DatSplStr, DatZauStr, SumBezDph, SumSDph,"
            " SumaDph, VarSymb, KonsSymb, ObchPartn_FK, HoreText, DoleText, VystavilPriezviskoMeno, OldYear, Storno,"
            " Zalohova, Zahranicne, Nezdanitelna) VALUES (?, 51, ?, '2024-01-15', '2024-01-15', '2024-01-15',"
            " '2024-01-30', '2024-01-15', '15.01.2024', '15.01.2024', '15.01.2024', '30.01.2024', '15.01.2024',"
            " ?, ?, ?, ?, '0308', ?, ?, 'Dole', 'Ján Novák', 0, 0, 0, 0, 0)"));
        db::Query cislovanie(conn, QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ? WHERE Cislo = 51"));
        db::Query linka(conn, QStringLiteral(
            "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH,"
            " SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov) VALUES (?, ?, ?, 1, ?, 20, ?, ?, '01', 0)"));
        db::Query rozpis(conn, QStringLiteral(
            "INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,"
            " PrenesDanPov, OdpDan) VALUES (?, 51, ?, ?, 20, ?, 1, '01', 0, 0)"));
        db::Query dennik(conn, QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " FaktKnih, VarSymb, Fakt_FK, CezKniha, OldYear) VALUES (?, 51, ?, '2024-01-15', '15.01.2024', 9101, ?,"
            " ?, 51, ?, ?, 51, 0)"));
        // Item ID running on across invoices, from 1 to 10,000.
        int riadok = 0;
        for (int k = 0; k < kFaktur; ++k) {
            db::Transaction t(conn);
            const qint64 cislo = 2024000001LL + k;
            const QString c = QString::number(cislo);
            qint64 zaklad = 0, dan = 0;
            QList<qint64> ceny, dane;
            for (int j = 0; j < kPoloziek; ++j) {
                // Amounts are summed in whole cents. Rounding is needed because the product may
                // fall just below the whole number, and truncation would then lose a cent.
                const qint64 p = qRound64(cena(k, j).toDouble() * 100);
                // 20 % tax rounded half up per item: 3507 cents give (70140 + 50) / 100 = 701.
                // Summing the rounded taxes keeps the invoice total equal to its breakdown rows.
                const qint64 v = (p * 20 + 50) / 100;
                ceny << p;
                dane << v;
                zaklad += p;
                dan += v;
            }
            // Bound in column order: the total with tax comes before the tax, and the number
            // serves again as VarSymb.
            faktura.bindAll({k + 1, c, zaklad / 100.0, (zaklad + dan) / 100.0, dan / 100.0, c, k % 2 ? 2 : 1,
                             QStringLiteral("Hore %1").arg(k)});
            faktura.execute();
            // Stores the next number to be given out: 2024000002 after the first invoice.
            cislovanie.bindAll({QString::number(cislo + 1)});
            cislovanie.execute();
            for (int j = 0; j < kPoloziek; ++j) {
                ++riadok;
                linka.bindAll({riadok, k + 1, QStringLiteral("Položka %1").arg(j), ceny[j] / 100.0, dane[j] / 100.0,
                               ceny[j] / 100.0});
                linka.execute();
            }
            for (int j = 0; j < kPoloziek; ++j) {
                // riadok already stands at the invoice's last item, so this counts back: for k = 1
                // it is 10 and the IDs are 6 to 10, matching the items.
                rozpis.bindAll({riadok - kPoloziek + j + 1, k + 1, ceny[j] / 100.0, dane[j] / 100.0});
                rozpis.execute();
            }
            // Two entries per invoice, the base against 9102 under an odd ID and the tax against
            // 9103 under the next even one.
            dennik.bindAll({2 * k + 1, cislo, 9102, zaklad / 100.0, c, k + 1});
            dennik.execute();
            dennik.bindAll({2 * k + 2, cislo, 9103, dan / 100.0, c, k + 1});
            dennik.execute();
            t.commit();
        }
        const qint64 ns = timer.nsecsElapsed();
        if (!overit())
            state.SkipWithError("the inserts did not write every row");
        return ns;
    }
};

Fixture& fixture()
{
    // Built on the first call, outside the timed loops, and shared by both synchronous settings.
    static Fixture f;
    return f;
}

void BM_AutoFaktImportToBareInsertRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    // The import writes through this same connection.
    const QVariant synchronous = f.db.value(QStringLiteral("PRAGMA synchronous"));
    if (state.range(0) == 1)
        f.db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    qint64 importNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        importNs += f.importovat(state);
        bareNs += f.holeInserty(state);
    }
    const auto ms = [&state](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    state.counters["import_ms"] = ms(importNs);
    state.counters["bare_ms"] = ms(bareNs);
    // Taken from the totals of all iterations, not as a mean of single ratios.
    state.counters["ratio"] = bareNs > 0 ? double(importNs) / double(bareNs) : 0.0;
    // The connection outlives this run, so the setting read at the start is put back; SQLite
    // returns it as a number and accepts that number here.
    f.db.exec(QStringLiteral("PRAGMA synchronous = ") + synchronous.toString());
}
// The library's own time spans both sides with their clearing and checking; the counters hold the
// separate figures.
BENCHMARK(BM_AutoFaktImportToBareInsertRatio)
    ->ArgName("synchronousOff")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
