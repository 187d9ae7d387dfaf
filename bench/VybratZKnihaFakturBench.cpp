// The journal editor's invoice picker on the issued book of a large
// organisation: 60,000 issued invoices (book 51) and 6,000 issued credit
// notes (book 53) over 2,000 partners, each document posted through its book
// and two in three paid through the bank journal (about 113,000 journal
// entries in all), with the entries that take the rule of the payments that
// stand its slow way: of the paid documents, a bank entry of 0.00 on one in
// 50, the payment returned by the bank and made again on one in 40, 5.00 of
// it taken back on one in 100 (three of the rows the picker shows first),
// and of partner 7's, one in six returned, one in six with 5.00 taken back.
//
// BM_VybratZKnihaFakturFirstRows: the picker opened on book 51 as the editor
// opens it (vybratZknihyFaktur on a made form, the widgets not timed: the
// list filled, ordered by number, the last row current) until the rows it
// shows first (TFVybratZKnihaFaktur::kPrvychRiadkov, ending at the current
// row) have their values read, against the minimal query that gives the
// same rows: the book's last invoices by the number's index with their
// paid amounts and last payment that stands summed through the payments'
// index (the payments of those paid both ways judged in one pass), checked
// once, untimed, to give the picker's rows.
//   ratio      picker / bare, both measured in one run (goal: within 3)
//
// BM_VybratZKnihaFakturOffsetFirstRows: the picker of an offset's line
// (receivables of partner 7, about twenty open invoices, one half set off by
// a posted offset): what the line may take worked out
// (vzajomzapocet::otvoreneFaktury) and the picker opened with those IDs
// alone until every row it lists has its values read, against the least
// query for the same rows: the partner's issued invoices of the book
// through the partner's index, those its payments leave open (no offset of
// partner 7 is left unposted), with the columns the picker shows and their
// paid amounts and last payment that stands summed through the payments'
// index (the payments of those paid both ways judged in one pass). The
// year also holds 2,000 received invoices and 1,000 offsets of partners 1
// to 1,000, every other one posted by a set-off entry.
//   ratio      offset picker / least query, both measured in one run
//              after one untimed round of each, in which the least query
//              is checked to give the picker's rows (invoice, number,
//              total, paid, last payment's number and journal, partner)
//              in its order (goal: within 3)
//   book_ratio offset picker / the picker opened on the whole book until
//              its first rows are read (BM_VybratZKnihaFakturFirstRows'
//              picker side; no goal)
//
// BM_VybratZKnihaFakturGrowth: the whole list, opened, the rest of the book
// waited for (the picker completes it once the event loop runs) and every
// row's values read as a scroll to its end reads them, on the 60,000
// invoices of book 51 against the 6,000 of book 53 of the same year.
//   growth     60k / 6k (goal: within 11, linear)
#include "BenchSupport.h"
#include "WidgetBenchMain.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "MessageService.h"
#include "TFVybratZKnihaFaktur.h"
#include "VzajomZapocPravidla.h"

#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kInvoices = 60000;
constexpr int kCreditNotes = 6000;
constexpr int kScreen = TFVybratZKnihaFaktur::kPrvychRiadkov;
constexpr int kPartner = 7;

struct Fixture {
    testsupport::FormDb db;

    Fixture()
    {
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Obec, Ulica, IsPlatDph)"
            " SELECT i, iif(i % 3 = 0, 'Šťastný ', iif(i % 3 = 1, 'čierny ', 'Žltý ')) || i || ' s.r.o.',"
            " printf('%08d', i * 7919), printf('%010d', i), iif(i % 2 = 0, 'Žilina', 'Košice'), 'Hlavná ' || i,"
            " 1 FROM n;"
            // IDs 1..60000 in book 51, 60001..66000 in book 53, numbered per book.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 66000)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatVyhot, DatumSplat, DatumZauct,"
            " SumBezDph, SumaDph, SumSDph, VarSymb, KonsSymb, CisloObjednavky, Popis, ObchPartn_FK,"
            " OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna)"
            " SELECT i, iif(i <= 60000, 51, 53), printf('%010d', iif(i <= 60000, i, i - 60000)),"
            " date('2024-01-01', '+' || (i % 300) || ' days'), date('2024-01-01', '+' || (i % 300) || ' days'),"
            " date('2024-01-15', '+' || (i % 300) || ' days'), '2024-01-28',"
            " round((i % 997) * 1.25, 2), round((i % 997) * 0.25, 2), round((i % 997) * 1.5, 2),"
            " printf('%010d', i * 13), '0308', 'OBJ-' || i, 'Dodávka tovaru číslo ' || i, 1 + i % 2000,"
            " 0, 0, 0, 0, 0 FROM n;"
            // The documents' own postings through their books.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 66000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, iif(i <= 60000, 51, 53), i, date('2024-01-01', '+' || (i % 300) || ' days'),"
            " 'Faktúra ' || i, round((i % 997) * 1.5, 2), iif(i <= 60000, 51, 53), i, 0, 0,"
            " iif(i <= 60000, 51, 53), 0, 1 FROM n;"
            // Two in three paid through the bank journal, on the credit side.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 66000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT 100000 + i, 5, 1 + i / 20, date('2024-02-01', '+' || (i % 300) || ' days'),"
            " 'Úhrada ' || i, round((i % 997) * 1.5, 2), 0, 0, iif(i <= 60000, 51, 53), i, 5, 0, 1"
            " FROM n WHERE i % 3 <> 0;"
            // A received invoice of each partner (IDs 70001..72000) and an
            // offset of partners 1 to 1,000 setting half of their first
            // unpaid issued invoice off against it; the odd ones posted.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumSplat, SumSDph, VarSymb,"
            " ObchPartn_FK, OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna)"
            " SELECT 70000 + i, 50, printf('%010d', i), '2024-02-01', '2024-02-15', 1000, printf('P%09d', i), i,"
            " 0, 0, 0, 0, 0 FROM n;"
            "INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, DatStr, SumPoh, SumZav)"
            " SELECT ObchPartn_FK, printf('%010d', ObchPartn_FK), ObchPartn_FK, '2024-03-01', '01.03.2024',"
            " round(SumSDph / 2, 2), round(SumSDph / 2, 2) FROM tbKnihFaktur WHERE ID IN (SELECT MIN(ID)"
            " FROM tbKnihFaktur WHERE DennikCislo = 51 AND ID % 3 = 0 AND SumSDph > 0 AND ObchPartn_FK <= 1000"
            " GROUP BY ObchPartn_FK);"
            "INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo, DatumVystav, VarSymb,"
            " Zapocitane, SumSDph)"
            " SELECT 2 * z.ID - 1, z.ID, kf.ID, 51, kf.Cislo, kf.DatumVystav, kf.VarSymb, z.SumPoh, kf.SumSDph"
            " FROM tbVzajomZapoc z JOIN tbKnihFaktur kf ON kf.ID = (SELECT MIN(ID) FROM tbKnihFaktur"
            " WHERE DennikCislo = 51 AND ID % 3 = 0 AND SumSDph > 0 AND ObchPartn_FK = z.ID)"
            " UNION ALL SELECT 2 * z.ID, z.ID, 70000 + z.ID, 50, printf('%010d', z.ID), '2024-02-01',"
            " printf('P%09d', z.ID), z.SumZav, 1000 FROM tbVzajomZapoc z;"
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT 200000 + z.ID, 5, 5000 + z.ID, '2024-03-02', 'Zápočet ' || z.Cislo, z.SumPoh, 50, 70000 + z.ID,"
            " 51, r.Fakt_FK, 5, 0, 3 FROM tbVzajomZapoc z JOIN tbVzajomZapocRozpis r ON r.VzajomZapoc_FK_PK = z.ID"
            " AND r.DennikCislo = 51 WHERE z.ID % 2 = 1;"
            // The rule's slow way, after a paid document's payment p: a bank
            // entry of 0.00 (one in 50), the payment returned three days later
            // and made again five days after that (one in 40), 5.00 of it
            // taken back (one in 100); and of partner 7's, one in six
            // returned and not made again, one in six with 5.00 taken back,
            // both left open.
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih, Fakt_FK,"
            " Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT 300000 + 4 * p.Pr_Fakt_FK + k.n, 5, 9000 + 4 * p.Pr_Fakt_FK + k.n,"
            " date(p.Datum, '+' || CASE k.n WHEN 0 THEN 2 WHEN 1 THEN 3 WHEN 2 THEN 8 ELSE 4 END || ' days'),"
            " 'Zápis ' || p.Pr_Fakt_FK, CASE k.n WHEN 0 THEN 0 WHEN 1 THEN -p.Ciastka WHEN 2 THEN p.Ciastka"
            " ELSE -5 * iif(p.Ciastka < 0, -1, 1) END, 0, 0, p.Pr_FaktKnih, p.Pr_Fakt_FK, 5, 0, 1"
            " FROM tbUctovDennik p JOIN (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k"
            " WHERE p.ID BETWEEN 100001 AND 166000 AND CASE k.n WHEN 0 THEN p.Pr_Fakt_FK % 50 = 43"
            " WHEN 1 THEN p.Pr_Fakt_FK % 40 = 35 OR p.Pr_Fakt_FK % 12000 = 2006"
            " WHEN 2 THEN p.Pr_Fakt_FK % 40 = 35 ELSE p.Pr_Fakt_FK % 100 = 98 OR p.Pr_Fakt_FK % 12000 = 4006 END;"
            "COMMIT;"
            "ANALYZE;"));
    }

    // The picker open on the book, timed with the reading of the rows it
    // shows first (the last kScreen, the last one current) or, the rest of
    // the book waited for, of every row.
    qint64 picker(benchmark::State& state, int kniha, int expected, bool whole, QStringList* keys = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<TFVybratZKnihaFaktur>();
        timer.restart(); // the widgets are not the load
        form->vybratZknihyFaktur(kniha, -1, QStringLiteral("( Zalohova = False)"));
        if (whole && !testsupport::waitUntil([&form] { return form->jeCelyZoznam(); }))
            state.SkipWithError("the rest of the book did not come");
        const ui::WorkTableModel* m = form->model();
        const int rows = m->rowCount();
        double paid = 0;
        for (int r = whole ? 0 : qMax(0, rows - kScreen); r < rows; ++r)
            paid += m->value(r, QStringLiteral("Uhrada")).toDouble();
        const qint64 ns = timer.nsecsElapsed();
        benchmark::DoNotOptimize(paid);
        if ((whole ? rows != expected : rows < kScreen) || form->currentRow() != rows - 1)
            state.SkipWithError("the picker does not list the book with its last row current");
        if (keys)
            for (int r = qMax(0, rows - kScreen); r < rows; ++r) {
                const auto v = [&](const char* field) { return m->value(r, QString::fromLatin1(field)); };
                *keys << rowKey({v("ID"), v("Cislo"), v("SumSDph"), v("Uhrada"), v("UctCislo"), v("Dennik_FK"),
                                 v("Nazov"), v("Ico")});
            }
        return ns;
    }

    // The picker of an offset's line on partner 7's receivables: the
    // invoices the line may take, then the picker with them alone, every row
    // read. keys: each row's invoice, amounts, latest payment and partner,
    // for the check.
    qint64 zapocet(benchmark::State& state, int* listed = nullptr, QStringList* keys = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<TFVybratZKnihaFaktur>();
        timer.restart(); // the widgets are not the load
        QStringList ids;
        for (int id : vzajomzapocet::otvoreneFaktury(db.conn(), 51, kPartner, 0))
            ids << QString::number(id);
        form->obmedzitNaDoklady(ids.join(QLatin1Char(',')));
        form->vybratZknihyFaktur(51, -1, QStringLiteral("( Zalohova = False)"));
        const ui::WorkTableModel* m = form->model();
        const int rows = m->rowCount();
        double paid = 0;
        for (int r = 0; r < rows; ++r)
            paid += m->value(r, QStringLiteral("Uhrada")).toDouble();
        const qint64 ns = timer.nsecsElapsed();
        benchmark::DoNotOptimize(paid);
        if (rows != int(ids.size()) || rows < 5 || form->currentRow() != rows - 1)
            state.SkipWithError("the offset's picker does not list what the line may take");
        if (listed)
            *listed = rows;
        if (keys)
            for (int r = 0; r < rows; ++r) {
                const auto v = [&](const char* field) { return m->value(r, QString::fromLatin1(field)); };
                *keys << rowKey({v("ID"), v("Cislo"), v("SumSDph"), v("Uhrada"), v("UctCislo"), v("Dennik_FK"),
                                 v("Nazov"), v("Ico")});
            }
        return ns;
    }

    // A row as the check compares it: amounts to the cent, texts trimmed.
    static QString rowKey(const QVariantList& values)
    {
        QStringList out;
        for (const QVariant& v : values) {
            bool number = false;
            const double d = v.toString().trimmed().toDouble(&number);
            const bool amount = v.typeId() == QMetaType::Double || (number && v.toString().contains(QLatin1Char('.')));
            out << (amount ? QString::number(d, 'f', 2) : v.toString().trimmed());
        }
        return out.join(QLatin1Char('|'));
    }

    // The least query of a picker's rows: the documents d (a select of the
    // columns the picker shows) with their partner and their payments
    // summed, with the number and journal of the last payment that stands:
    // while every payment pays in the document's direction the last one
    // (by date, journal and entry: SQLite gives the columns beside the one
    // MAX of a group from the row that holds it), while all pay the other
    // way none, else the last that stands of those of the documents paid
    // both ways, judged in one pass: of those of one size in the order of
    // date (a day's payments before its reversals), journal and entry, the
    // last that stands is the last to lift S, the payments less the
    // reversals so far, to N, all of them. An entry of 0.00 is no payment.
    static QString leastQuery(const QString& documents)
    {
        return QStringLiteral(
                   "WITH d AS (%1),"
                   " pl AS MATERIALIZED (SELECT d.ID, ud.ID AS Zapis, ud.Datum, ud.Ciastka, ud.Cislo, ud.Dennik_FK,"
                   " iif(d.SumSDph < 0, -1, 1) AS Smer FROM d LEFT JOIN tbUctovDennik ud ON ud.Pr_FaktKnih = 51"
                   " AND ud.Pr_Fakt_FK = d.ID AND ud.CezKniha NOT IN (50, 51, 52, 53)),"
                   " p AS (SELECT ID, SUM(Ciastka) AS Ciastka, total(Ciastka > 0.005) AS Kladne,"
                   " total(Ciastka < -0.005) AS Zaporne,"
                   " MAX(iif(abs(Ciastka) < 0.005, NULL, (unixepoch(Datum) / 86400 << 37) | (Dennik_FK << 30) | Zapis))"
                   " AS Posledna,"
                   " Cislo, Dennik_FK FROM pl GROUP BY ID),"
                   " s AS (SELECT ID, MAX((unixepoch(Datum) / 86400 << 37) | (Dennik_FK << 30) | Zapis) AS Posledna, Cislo,"
                   " Dennik_FK FROM ("
                   "SELECT ID, Zapis, Datum, Cislo, Dennik_FK, K, sum(sign(K)) OVER (w ROWS UNBOUNDED PRECEDING) AS S,"
                   " sum(sign(K)) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS N FROM ("
                   "SELECT ID, Zapis, Datum, Cislo, Dennik_FK, CAST(round(Ciastka * 100) AS INTEGER) * Smer AS K"
                   " FROM pl WHERE ID IN (SELECT ID FROM p WHERE Kladne > 0 AND Zaporne > 0))"
                   " WINDOW w AS (PARTITION BY ID, abs(K) ORDER BY Datum, K < 0, Dennik_FK, Zapis))"
                   " WHERE K > 0 AND S = N GROUP BY ID)"
                   " SELECT d.ID, d.Cislo, d.DatumVystav, d.DatVyhot, d.DatumSplat, d.DatumZauct, d.SumSDph,"
                   " d.VarSymb, d.KonsSymb, d.CisloObjednavky, d.Popis, op.Nazov, op.Ico, op.Obec, d.SpecSymb,"
                   " p.Ciastka, iif(abs(coalesce(p.Ciastka, 0)) > 0.005, iif(iif(d.SumSDph < 0, p.Kladne = 0,"
                   " p.Zaporne = 0), p.Cislo, s.Cislo), NULL), iif(abs(coalesce(p.Ciastka, 0)) > 0.005,"
                   " iif(iif(d.SumSDph < 0, p.Kladne = 0, p.Zaporne = 0), p.Dennik_FK, s.Dennik_FK), NULL)"
                   " FROM d LEFT JOIN tbObchPart op ON op.ID = d.ObchPartn_FK LEFT JOIN p ON p.ID = d.ID"
                   " LEFT JOIN s ON s.ID = d.ID ORDER BY d.Cislo")
            .arg(documents);
    }

    // Partner kPartner's open invoices of book 51, with the columns the
    // picker shows and their paid amounts and last payment that stands;
    // rows: how many the offset's picker lists.
    qint64 bareZapocet(benchmark::State& state, int rows, QStringList* keys = nullptr)
    {
        static const QString sql = leastQuery(QStringLiteral(
            "SELECT ID, Cislo, DatumVystav, DatVyhot, DatumSplat, DatumZauct, SumSDph, VarSymb, KonsSymb,"
            " CisloObjednavky, Popis, ObchPartn_FK, SpecSymb FROM tbKnihFaktur WHERE ObchPartn_FK = ?1"
            " AND DennikCislo = 51 AND Storno = 0 AND Zalohova = 0 AND round(SumSDph - Uhrada, 2) <> 0"));
        QElapsedTimer timer;
        timer.start();
        db::Query q(db.conn(), sql);
        q.bind(0, kPartner);
        int n = 0;
        while (q.next()) {
            for (int c = 0; c < 18; ++c)
                benchmark::DoNotOptimize(q.value(c));
            if (keys)
                *keys << rowKey({q.value(0), q.value(1), q.value(6), q.value(15), q.value(16), q.value(17),
                                 q.value(11), q.value(12)});
            ++n;
        }
        const qint64 ns = timer.nsecsElapsed();
        if (n != rows)
            state.SkipWithError("the least query does not give the offset picker's rows");
        return ns;
    }

    // The last kScreen invoices of the book by number, with the columns the
    // picker shows and their paid amounts and last payment that stands.
    qint64 bare(benchmark::State& state, QStringList* keys = nullptr)
    {
        static const QString sql = leastQuery(QStringLiteral(
            "SELECT ID, Cislo, DatumVystav, DatVyhot, DatumSplat, DatumZauct, SumSDph, VarSymb, KonsSymb,"
            " CisloObjednavky, Popis, ObchPartn_FK, SpecSymb FROM tbKnihFaktur WHERE DennikCislo = 51"
            " AND Storno = 0 AND Zalohova = 0 AND OldYear = 0 ORDER BY Cislo DESC LIMIT ?1"));
        QElapsedTimer timer;
        timer.start();
        db::Query q(db.conn(), sql);
        q.bind(0, kScreen);
        int rows = 0;
        while (q.next()) {
            if (keys)
                *keys << rowKey({q.value(0), q.value(1), q.value(6), q.value(15), q.value(16), q.value(17),
                                 q.value(11), q.value(12)});
            ++rows;
        }
        const qint64 ns = timer.nsecsElapsed();
        if (rows != kScreen)
            state.SkipWithError("the bare query does not give a screen of rows");
        return ns;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkMessages(benchmark::State& state)
{
    bench::skipOnMessage(state, fixture().db.messages().shown());
}

void BM_VybratZKnihaFakturFirstRows(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 pickerNs = 0;
    qint64 bareNs = 0;
    // Untimed: the bare query gives the rows the picker shows first, with
    // the same last payments.
    QStringList pickerRows, bareRows;
    f.picker(state, 51, kInvoices, false, &pickerRows);
    f.bare(state, &bareRows);
    if (pickerRows != bareRows) {
        state.SkipWithError("the bare query does not give the picker's first rows");
        return;
    }
    for (auto _ : state) {
        pickerNs += f.picker(state, 51, kInvoices, false);
        bareNs += f.bare(state);
    }
    state.counters["picker_ms"] = bench::ms(pickerNs, state);
    state.counters["bare_ms"] = bench::ms(bareNs, state);
    state.counters["ratio"] = bareNs > 0 ? double(pickerNs) / double(bareNs) : 0.0;
    checkMessages(state);
}
BENCHMARK(BM_VybratZKnihaFakturFirstRows)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VybratZKnihaFakturOffsetFirstRows(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 zapocetNs = 0;
    qint64 bareNs = 0;
    qint64 knihaNs = 0;
    int rows = 0;
    // The process's first offset picker pays what a process does once (its
    // statements compiled, its titles measured): one round untimed, in which
    // the least query is checked to give the picker's rows in its order.
    QStringList pickerRows, bareRows;
    f.zapocet(state, &rows, &pickerRows);
    f.bareZapocet(state, rows, &bareRows);
    if (pickerRows != bareRows) {
        state.SkipWithError("the least query does not give the offset picker's rows in its order");
        return;
    }
    for (auto _ : state) {
        zapocetNs += f.zapocet(state, &rows);
        bareNs += f.bareZapocet(state, rows);
        knihaNs += f.picker(state, 51, kInvoices, false);
    }
    state.counters["rows"] = rows;
    state.counters["offset_ms"] = bench::ms(zapocetNs, state);
    state.counters["bare_ms"] = bench::ms(bareNs, state);
    state.counters["book_ms"] = bench::ms(knihaNs, state);
    state.counters["ratio"] = bareNs > 0 ? double(zapocetNs) / double(bareNs) : 0.0;
    state.counters["book_ratio"] = knihaNs > 0 ? double(zapocetNs) / double(knihaNs) : 0.0;
    checkMessages(state);
}
BENCHMARK(BM_VybratZKnihaFakturOffsetFirstRows)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VybratZKnihaFakturGrowth(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 bigNs = 0;
    qint64 smallNs = 0;
    for (auto _ : state) {
        bigNs += f.picker(state, 51, kInvoices, true);
        smallNs += f.picker(state, 53, kCreditNotes, true);
    }
    state.counters["whole60k_ms"] = bench::ms(bigNs, state);
    state.counters["whole6k_ms"] = bench::ms(smallNs, state);
    state.counters["growth"] = smallNs > 0 ? double(bigNs) / double(smallNs) : 0.0;
    checkMessages(state);
}
BENCHMARK(BM_VybratZKnihaFakturGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
