// The transfer of a closed year into a fresh next year (first transfer):
// 3,000 open invoices of books 50 to 53 with 5 line items and 2 VAT rows
// each, their postings and, for half of them, a part payment through the
// bank, 2,000 accounts and 5,000 partners; against bare INSERT ... SELECTs
// of the same rows (accounts, partners, invoices, items, VAT rows, journal
// rows) into another fresh next year, in the same run.
//
//   ratio         transfer time / bare copy time (goal: within 5)
//   transfer_ms, bare_ms
//   invoices      invoices carried by the transfer
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "PrenosNovyRok.h"
#include "SqlFunctionsU.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// The amounts in fill are split for exactly five items and two VAT rows per invoice, so changing
// kItems or kVatRows alone leaves lines that no longer add up to the invoice. The check after the
// benchmark loop follows kInvoices by itself.
constexpr int kInvoices = 3000;
constexpr int kItems = 5;
constexpr int kVatRows = 2;
constexpr int kAccounts = 2000;
constexpr int kPartners = 5000;

// The first three places matter: fill turns them into accounts 1, 2 and 3 (311, 321 and 221), and
// the postings use those IDs as fixed numbers. New entries belong at the end.
const char* const kSynt[] = {"311", "321", "221", "501", "602", "343", "012", "022", "112", "411",
                             "518", "521", "548", "604", "648", "211", "395", "428"};
constexpr int kSyntCount = int(sizeof(kSynt) / sizeof(kSynt[0]));

struct Fixture {
    // Holds every database file of the run and deletes them with itself. The fixture is a function
    // static, so that happens at program exit.
    QTemporaryDir dir;
    QString stary;   // the closed year, built once
    QString prazdny; // a fresh next year, copied for each run
    int next = 0;

    Fixture()
    {
        // The program's SQL functions are registered before the first database is created or
        // opened; bareCopy calls one of them, GetDateInCHAR, inside its statements.
        registerProgramSqlFunctions();
        yearschema::registerYearDbFunctions();
        stary = dir.filePath(QStringLiteral("WivoDB2024.add"));
        prazdny = dir.filePath(QStringLiteral("Prazdny.add"));
        // A failure throws out of the constructor, so no benchmark runs on a half-made fixture.
        if (!yearschema::createYearDatabase(stary) || !yearschema::createYearDatabase(prazdny))
            throw std::runtime_error("no year database");
        db::Connection conn(stary);
        fill(conn);
    }

    // A fresh next year under a new name.
    QString fresh()
    {
        // QFile::copy refuses to overwrite an existing file, so every call needs a new name. Each
        // iteration takes two copies: three iterations use the suffixes _1 to _6.
        const QString path = dir.filePath(QStringLiteral("WivoDB2025_%1.add").arg(++next));
        if (!QFile::copy(prazdny, path))
            throw std::runtime_error("cannot copy the next year");
        // The copy takes over the permissions of its source; this makes sure that the owner can
        // write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static void fill(db::Connection& conn)
    {
        // One transaction covers all 37,500 inserted rows, which spares a commit per row. Each
        // statement is prepared once and bound again for every row.
        db::Transaction tx(conn);
        db::Query rp(conn, QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"));
        db::Query uo(conn, QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                          " VALUES (?, ?, ?, 'A', ?, ?)"));
        for (int a = 1; a <= kAccounts; ++a) {
            // The synthetic numbers repeat every 18 accounts and the analytic part counts the
            // rounds, which keeps the pairs unique: account 1 is 311/000, account 19 is 311/001
            // and account 2000 is 321/111.
            const int s = (a - 1) % kSyntCount;
            rp.bindAll({a, QString::fromLatin1(kSynt[s]), QStringLiteral("%1").arg((a - 1) / kSyntCount, 3, 10, QLatin1Char('0'))});
            rp.execute();
            uo.bindAll({a, a, QStringLiteral("Účet %1").arg(a), (a % 7) * 100.5, (a % 5) * 80.25});
            uo.execute();
        }
        db::Query op(conn, QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Ulica, Psc, Obec) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int p = 1; p <= kPartners; ++p) {
            // Every fifth partner gets a NULL Ico, 1,000 of the 5,000, so the data also has
            // partners without that number.
            op.bindAll({p, QStringLiteral("Partner %1 s.r.o.").arg(p),
                        p % 5 == 0 ? QVariant() : QVariant(QStringLiteral("%1").arg(30000000 + p)),
                        QStringLiteral("20%1").arg(p, 8, 10, QLatin1Char('0')), QStringLiteral("Hlavná %1").arg(p),
                        QStringLiteral("94901"), QStringLiteral("Obec %1").arg(p % 300)});
            op.execute();
        }
        db::Query kf(conn, QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                          " DatumSplat, SumBezDph, SumSDph, SumaDph, VarSymb, Popis, ObchPartn_FK, OldYear,"
                                          " Storno, Zalohova) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"));
        db::Query jr(conn, QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                          " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp) "
                                          "VALUES (?, ?, ?, 2, ?, 20, ?, ?, 'A')"));
        db::Query rd(conn, QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                          " SumaDPH, SadzbaDPHID, DanTyp) VALUES (?, ?, ?, 'DPH', ?, ?, ?, 1, 'A')"));
        db::Query ud(conn, QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                                          " Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha,"
                                          " OldYear, UctNaMesiac_FK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
        int entries = 0;
        // Writes one journal row; the running counter serves as both its ID and its Cislo. The
        // first group of invoice arguments belongs to the Uct side, the second to the Pr side, and
        // 0 means no invoice there. The month is read back from the ISO date, so 2024-03-15 gives
        // 3.
        const auto entry = [&](int journal, int through, double ciastka, int debit, int credit, int faktKnih,
                               int faktFk, int prFaktKnih, int prFaktFk, const QString& datum) {
            ++entries;
            ud.bindAll({entries, journal, entries, datum, QStringLiteral("Zápis %1").arg(entries), debit, credit, ciastka,
                        faktKnih, faktFk, prFaktKnih, prFaktFk, through, QDate::fromString(datum, Qt::ISODate).month()});
            ud.execute();
        };
        for (int i = 1; i <= kInvoices; ++i) {
            // Spreads the invoices evenly, 750 to a book: i = 1 goes to book 51, i = 4 to book 50.
            const int book = 50 + i % 4;
            const bool issued = book == 51 || book == 53;
            // Books 52 and 53 carry negative amounts, and the sign passes on to the items, VAT
            // rows and postings, which are all computed from sum.
            const double sign = book >= 52 ? -1 : 1;
            // The gross amount runs from 120 to 1315.2 before the sign. For i = 1 it is 121.2,
            // which gives 101 without tax and 20.2 of tax.
            const double sum = sign * (120 + (i % 997) * 1.2);
            // At most 359 days are added, so the last date is 25 December and every invoice stays
            // within 2024.
            const QString datum = QDate(2024, 1, 1).addDays(i % 360).toString(Qt::ISODate);
            // Stepping by 7 through 5,000 partners does not repeat within 3,000 invoices, so each
            // invoice has its own partner; i = 1 takes partner 8.
            kf.bindAll({i, book, QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0')), datum, datum, datum, sum / 1.2,
                        sum, sum - sum / 1.2, QStringLiteral("%1").arg(i * 13), QStringLiteral("Dodávka %1").arg(i),
                        1 + (i * 7) % kPartners});
            kf.execute();
            for (int k = 1; k <= kItems; ++k) {
                const int id = (i - 1) * kItems + k;
                // The quantity is fixed at 2 in the statement, so a line's net is twice its unit
                // price. For a sum of 121.2 the unit price is 10.1, the net 20.2 and the tax 4.04;
                // five lines give the invoice's 101 and 20.2.
                jr.bindAll({id, i, QStringLiteral("Tovar %1").arg(id), sum / 12, sum / 30, sum / 6});
                jr.execute();
            }
            for (int k = 1; k <= kVatRows; ++k) {
                const int id = (i - 1) * kVatRows + k;
                // Each row takes half of the invoice's base and tax: for 121.2 that is 50.5 and
                // 10.1.
                rd.bindAll({id, book, i, sum / 2.4, k == 1 ? 20 : 10, sum / 12});
                rd.execute();
            }
            // Its posting through its book, and for half a payment of 40 % through the bank.
            const int a = 1 + i % kAccounts;
            // The posting names its invoice on one side only: the Uct side for books 51 and 53,
            // the Pr side for 50 and 52.
            if (issued)
                entry(book, book, sum, a, 2, book, i, 0, 0, datum);
            else
                entry(book, book, sum, a, 1, 0, 0, book, i, datum);
            // The payment names the invoice on the side opposite to its posting and keeps the sign
            // of the sum. Only 40 % is paid, so the invoice stays open and is still due to be
            // carried: for i = 2 the sum is -122.4, the payment -48.96 and the rest -73.44.
            if (i % 2 == 0) {
                if (issued)
                    entry(2, 0, sum * 0.4, 3, 2, 2, 0, book, i, datum);
                else
                    entry(2, 0, sum * 0.4, 1, 3, book, i, 2, 0, datum);
            }
        }
        tx.commit();
    }
};

Fixture& fixture()
{
    // Built on the first call, which the benchmark makes before its loop, so filling the closed
    // year is not measured.
    static Fixture f;
    return f;
}

// The same rows as plain copies, in one transaction; carried journal rows
// are marked as such, so that neither side moves turnovers.
void bareCopy(db::Connection& conn, const QString& stary)
{
    // Attached before the transaction and detached after the inner block has ended it, because
    // SQLite does not detach a database that an open transaction is still using.
    conn.attach(stary, QStringLiteral("s"));
    {
        db::Transaction tx(conn);
        // The order follows the references: accounts before the chart rows, partners before
        // invoices, invoices before their items. IDs are copied unchanged, so no reference has to
        // be translated. The text dates are computed here because fill does not set them.
        for (const char* sql : {
                 "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT ID, SyntUcet, AnalyUcet FROM s.tbRozpocUcty",
                 "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, NazovPolozkyFr) "
                 "SELECT ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, NazovPolozkyFr FROM s.tbUctOsnova",
                 "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Account, Code, Bic, Iban, DicDph, Zastupca, Ulica, "
                 "OrientacneCislo, SupisneCislo, Psc, Obec, TelCislo, MobCislo, EMail, IsPlatDph) "
                 "SELECT ID, Nazov, Ico, Dic, Account, Code, Bic, Iban, DicDph, Zastupca, Ulica, OrientacneCislo, "
                 "SupisneCislo, Psc, Obec, TelCislo, MobCislo, EMail, IsPlatDph FROM s.tbObchPart",
                 "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, "
                 "DatumDodania, DatVyhot, DatumSplat, DatumZauct, DatZaKniStr, DatVysStr, DatSplStr, SumBezDph, SumSDph, "
                 "SumaDph, VarSymb, SpecSymb, CisloDokladu, KonsSymb, CisloObjednavky, Popis, ObchPartn_FK, HoreText, "
                 "DoleText, VystavilPriezviskoMeno, VystavilTelefon, FormaUhrady, DodaciListCislo, Storno, Zalohova, "
                 "Zahranicne, Nezdanitelna, OldYear) "
                 "SELECT ID, DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, DatumDodania, DatVyhot, "
                 "DatumSplat, DatumZauct, GetDateInCHAR(DatumZaknihovania), GetDateInCHAR(DatumVystav), "
                 "GetDateInCHAR(DatumSplat), SumBezDph, SumSDph, SumaDph, VarSymb, SpecSymb, CisloDokladu, KonsSymb, "
                 "CisloObjednavky, Popis, ObchPartn_FK, HoreText, DoleText, VystavilPriezviskoMeno, VystavilTelefon, "
                 "FormaUhrady, DodaciListCislo, Storno, Zalohova, Zahranicne, Nezdanitelna, 1 FROM s.tbKnihFaktur",
                 "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH, "
                 "SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov) SELECT ID, FakturaID_FK, NazovPolozky, Mnozstvo, "
                 "JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov FROM s.tbJednotkyPreRozpis",
                 "INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, "
                 "DanTyp, PrenesDanPov, OdpDan) SELECT ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH, "
                 "SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan FROM s.tbRozpisDPH",
                 "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, PredkTyp_FK, Uct_UctOsn_FK, "
                 "Pr_UctOsn_FK, HS, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, "
                 "RozpPlan_FK, RozpPlanPopis, Plnenie, CezKniha, OldYear) "
                 "SELECT ID, Dennik_FK, Cislo, Datum, GetDateInCHAR(Datum), Popis, PredkTyp_FK, Uct_UctOsn_FK, "
                 "Pr_UctOsn_FK, HS, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, "
                 "RozpPlan_FK, RozpPlanPopis, Plnenie, CezKniha, 1 FROM s.tbUctovDennik"})
            conn.exec(QString::fromLatin1(sql));
        tx.commit();
    }
    conn.detach(QStringLiteral("s"));
}

qint64 countOf(db::Connection& conn, const char* sql)
{
    db::Query q(conn, QString::fromLatin1(sql));
    // Returns -1 when no row comes back, a value that no expected count can match.
    return q.next() ? q.asInt64(0) : -1;
}

void BM_PrenosToBareRatio(benchmark::State& state)
{
    Fixture& f = fixture();
    prenos::Volby volby;
    // Must name the year that fill writes its dates in.
    volby.roky = {2024};
    volby.uctovnyRok = 2024;
    qint64 transferNs = 0, bareNs = 0, invoices = 0, rows = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Each side gets its own empty year in every iteration, so neither meets rows from an
        // earlier copy. Making the files falls outside the two timers but inside the time the
        // benchmark library itself reports; the counters are the figures to compare.
        db::Connection transfer(f.fresh());
        db::Connection bare(f.fresh());

        timer.start();
        prenos::prenestDoNovehoRoka(transfer, f.stary, false, volby);
        transferNs += timer.nsecsElapsed();

        timer.start();
        bareCopy(bare, f.stary);
        bareNs += timer.nsecsElapsed();

        // Read after both timings. The counts are overwritten in each iteration, while the two
        // times add up.
        invoices = countOf(transfer, "SELECT count(*) FROM tbFaMatch");
        rows = countOf(transfer, "SELECT count(*) FROM tbUCTMatch");
    }
    // Checks the last iteration only. Every invoice has one posting and every second one a
    // payment, so 3,000 invoices make 4,500 entries.
    if (invoices != kInvoices || rows != kInvoices * 3 / 2)
        state.SkipWithError("the transfer did not carry every open invoice and its entries");
    const double n = double(state.iterations());
    state.counters["invoices"] = double(invoices);
    state.counters["transfer_ms"] = double(transferNs) / 1e6 / n;
    state.counters["bare_ms"] = double(bareNs) / 1e6 / n;
    // Taken from the totals, since the number of iterations cancels out; without a measured bare
    // time it is 0.
    state.counters["ratio"] = bareNs > 0 ? double(transferNs) / double(bareNs) : 0.0;
}
// The count is fixed, so the library does not repeat the benchmark to find a suitable one.
BENCHMARK(BM_PrenosToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
