// The year-run checks of the books (unposted, partly posted, unpaid, partly
// paid, wrongly posted and wrongly paid documents) on one small year where
// each document shows one case, and the open-invoice rule against the
// trigger-kept Uhrada.
#include "SQLCommandU.h"
#include "UzavierkaTbUctovDennikU.h"

#include "DbQuery.h"
#include "QueryPlan.h"
#include "ServiceU.h"
#include "YearDbFixture.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <tuple>

namespace {

struct Invoice {
    int id;
    int book;
    double sumSDph;
    const char* datum = "2024-03-04";
    int storno = 0;
    int zalohova = 0;
};

struct CashDocument {
    int id;
    bool prijem;
    const char* cislo;
    double sumSDph;
};

// A journal entry; book and ID 0 on a side that names no document, as the
// journal writes them. "through" is CezKniha: the journal itself for the
// invoice books and the cash desks, 0 for any other journal (the bank 2,
// the offsets 3).
struct Entry {
    int journal;
    int through;
    double ciastka;
    int faktKnih = 0, faktFk = 0;
    int prFaktKnih = 0, prFaktFk = 0;
    int uct = 0, prUct = 0; // the accounts of the two sides; 0 none
    const char* datum = "2024-03-06";
};

class ChecksFixture : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();
    int nextEntry = 1;

    void invoice(const Invoice& i)
    {
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, Popis, VarSymb,"
                                 " SumSDph, Storno, Zalohova, OldYear, UctNaMesiac_FK)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 3)"),
                  {i.id, i.book, QStringLiteral("%1").arg(i.id, 10, 10, QLatin1Char('0')), QString::fromLatin1(i.datum),
                   QStringLiteral("Faktúra %1").arg(i.id), QStringLiteral("VS%1").arg(i.id), i.sumSDph, i.storno,
                   i.zalohova});
    }

    void cash(const CashDocument& d)
    {
        year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, SumSDph,"
                                 " UctNaMesiac_FK) VALUES (?, 31, ?, ?, ?, '2024-03-05', ?, 3)"),
                  {d.id, d.prijem ? 1 : 0, QString::fromLatin1(d.cislo), QStringLiteral("Účel %1").arg(d.id), d.sumSDph});
    }

    void entry(const Entry& e)
    {
        const auto ucet = [](int id) { return id ? QVariant(id) : QVariant(); };
        year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, CezKniha, Ciastka, FaktKnih,"
                                 " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, OldYear, UctNaMesiac_FK)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 3)"),
                  {nextEntry, e.journal, nextEntry, QString::fromLatin1(e.datum), e.through, e.ciastka, e.faktKnih,
                   e.faktFk, e.prFaktKnih, e.prFaktFk, ucet(e.uct), ucet(e.prUct)});
        ++nextEntry;
    }

    // "CUD ID" of every row of a list, in its order, joined by ", ".
    std::string listed(const db::Statement& st)
    {
        return keys(st).join(QStringLiteral(", ")).toStdString();
    }

    QStringList keys(const db::Statement& st)
    {
        QStringList out;
        for (const QVariantMap& r : year.rows(st))
            out << r.value(QStringLiteral("CUD")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("ID")).toString();
        return out;
    }

    QVariantMap row(const db::Statement& st, const QString& key)
    {
        const QStringList k = keys(st);
        const qsizetype i = k.indexOf(key);
        return i < 0 ? QVariantMap() : year.rows(st).at(i);
    }
};

// One document per case: invoices by ID (the book's mark before it in the
// lists), cash documents of book 31 ("P01").
class YearChecksTest : public ChecksFixture {
protected:
    void SetUp() override
    {
        // Received invoice of 120.00: posted 100 + 20; 100 only; 150.
        invoice({101, 50, 120, "2023-12-20"});
        entry({50, 50, 100, 0, 0, 50, 101});
        entry({50, 50, 20, 0, 0, 50, 101});
        invoice({102, 50, 120});
        entry({50, 50, 100, 0, 0, 50, 102});
        invoice({103, 50, 120});
        entry({50, 50, 150, 0, 0, 50, 103});
        // Issued credit note of -50.00 posted -50; the +10 beside it is ignored.
        invoice({104, 53, -50});
        entry({53, 53, -50, 53, 104});
        entry({53, 53, 10, 53, 104});
        // Issued invoices of 100.00, each posted in full.
        for (int id = 105; id <= 111; ++id) {
            invoice({id, 51, 100});
            entry({51, 51, 100, 51, id});
        }
        entry({51, 0, 100, 0, 0, 51, 105});  // journal 51, not through its book, on its credit side
        entry({2, 0, 100, 0, 0, 51, 106});   // paid in full by the bank
        entry({2, 0, 60, 0, 0, 51, 107});    // 60 paid ...
        entry({3, 0, 40, 53, 190, 51, 107}); // ... and 40 offset against a credit note
        entry({2, 0, 60, 0, 0, 51, 108});    // 60 paid alone
        entry({3, 0, 30, 53, 191, 51, 109}); // only an offset, in part
        entry({3, 0, 100, 53, 192, 51, 110}); // only an offset, in full
        entry({2, 0, 120, 0, 0, 51, 111});   // overpaid
        // Cancelled: unposted, posted on the wrong side, unpaid - never listed.
        invoice({112, 50, 100, "2024-03-04", 1});
        entry({50, 50, 100, 50, 112});
        // Book 54 is no book of these checks.
        invoice({113, 54, 100});
        // An issued advance invoice: not unposted, but unpaid.
        invoice({114, 51, 100, "2024-03-04", 0, 1});
        // A received invoice posted, then a bank entry on its posting side.
        invoice({115, 50, 100});
        entry({50, 50, 100, 0, 0, 50, 115});
        entry({2, 0, 100, 0, 0, 50, 115});
        // An issued invoice with no entry at all.
        invoice({116, 51, 100});
        // Received invoices posted, then an entry of journal 50, or of the
        // issued invoices' journal 51, not through its book, on the credit side.
        invoice({117, 50, 100});
        entry({50, 50, 100, 0, 0, 50, 117});
        entry({50, 0, 100, 0, 0, 50, 117});
        invoice({118, 50, 100});
        entry({50, 50, 100, 0, 0, 50, 118});
        entry({51, 0, 100, 0, 0, 50, 118});
        // An issued invoice posted, and named on its paying side by an entry
        // made through the received invoices' book: no payment.
        invoice({119, 51, 100});
        entry({51, 51, 100, 51, 119});
        entry({50, 50, 100, 0, 0, 51, 119});
        // A received invoice posted through its book on its paying side only.
        invoice({120, 50, 100});
        entry({50, 50, 100, 50, 120});
        // Issued invoices posted: paid, then the payment reversed; posted,
        // then the posting reversed and not posted again; an invoice and its
        // credit note set off, then the offset reversed. Paid 0.00 is
        // unpaid, posted 0.00 unposted.
        invoice({121, 51, 100});
        entry({51, 51, 100, 51, 121});
        entry({2, 0, 100, 0, 0, 51, 121});
        entry({2, 0, -100, 0, 0, 51, 121});
        invoice({122, 51, 100});
        entry({51, 51, 100, 51, 122});
        entry({51, 51, -100, 51, 122});
        invoice({123, 51, 700});
        entry({51, 51, 700, 51, 123});
        invoice({124, 53, -700});
        entry({53, 53, -700, 53, 124});
        entry({3, 0, 700, 53, 124, 51, 123});
        entry({3, 0, -700, 53, 124, 51, 123});

        // Cash documents: a receipt posted on the wrong side, one posted
        // well, an expense of 30.00 posted with 20.00.
        cash({201, true, "0000000099", 50});
        entry({31, 31, 50, 0, 0, 31, 201});
        cash({202, true, "0000000202", 50});
        entry({31, 31, 50, 31, 202});
        cash({203, false, "0000000203", 30});
        entry({31, 31, 20, 0, 0, 31, 203});
        // An expense never posted: the VAT return and the control statement
        // leave it out, the year-progress check names it.
        cash({204, false, "0000000204", 40});
    }
};

TEST_F(YearChecksTest, EachDocumentIsListedByTheChecksItsPostingsAndPaymentsCallFor)
{
    struct Case {
        const char* doc;
        const char* lists; // N unposted, C posted short of the total, K posted short or in excess,
                           // U unpaid, H partly paid, O overpaid, Z wrongly posted, W wrongly paid
        const char* ciastka = "";
        const char* why = "";
    };
    const Case cases[] = {
        {"FaP 101", "U", "", "120.00 posted 100 + 20"},
        {"FaP 102", "CKU", "100.00", "posted 100 of 120"},
        {"FaP 103", "KU", "150.00", "posted 150 of 120: an excess, not short"},
        {"DoV 104", "CKU", "-40.00", "-50 posted -50, and +10 that takes 10 off"},
        {"FaV 105", "", "", "an entry not made through an invoice book pays it, in whatever journal"},
        {"FaV 106", "", "", "paid in full"},
        {"FaV 107", "", "", "60 paid + 40 offset"},
        {"FaV 108", "H", "60.00", "60 paid"},
        {"FaV 109", "H", "30.00", "30 offset, nothing paid"},
        {"FaV 110", "", "", "offset in full"},
        {"FaV 111", "HO", "120.00", "overpaid"},
        {"FaP 112", "", "", "cancelled"},
        {"FaZ 113", "", "", "book 54"},
        {"FaZ 114", "U", "", "advance invoice: by the mark of its own list"},
        {"FaP 115", "KU", "200.00", "a bank entry on its posting side posts it"},
        {"FaV 116", "NU", "", "no entry"},
        {"FaP 117", "KU", "200.00", "journal 50 outside its book on the posting side posts it"},
        {"FaP 118", "KU", "200.00", "journal 51 on the posting side posts it"},
        {"FaV 119", "UW", "", "named on its paying side through another invoice book: no payment"},
        {"FaP 120", "NUZ", "", "posted through its book on its paying side only"},
        {"FaV 121", "U", "", "paid 100, the payment reversed"},
        {"FaV 122", "NU", "", "posted 100, the posting reversed"},
        {"FaV 123", "U", "", "set off 700, the offset reversed"},
        {"DoV 124", "U", "", "the credit note of that offset"},
        {"P01 201", "NZ", "", "receipt posted on the credit side"},
        {"P01 202", "", "", "receipt posted"},
        {"P01 203", "CK", "20.00", "expense of 30 posted 20"},
        {"P01 204", "N", "", "expense with no entry"},
    };
    const QList<QPair<char, db::Statement>> lists = {
        {'N', sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur()},
        {'C', sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur()},
        {'K', sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka()},
        {'U', sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka()},
        {'H', sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka()},
        {'O', sql.getNadmerneUhradeneUdajeAllKnihaFaktur()},
        {'Z', sql.getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj()},
        {'W', sql.getZleUhradeneUdajeFaPFaVDoPDoV()},
    };
    for (const auto& [mark, st] : lists) {
        SCOPED_TRACE(std::string(1, mark));
        const QStringList rows = keys(st);
        QStringList expected;
        for (const Case& c : cases)
            if (std::strchr(c.lists, mark))
                expected << QString::fromLatin1(c.doc);
        QStringList got = rows;
        got.sort();
        expected.sort();
        EXPECT_EQ(got.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
        EXPECT_EQ(rows.size(), QSet<QString>(rows.begin(), rows.end()).size()) << "a document listed twice";
        for (const Case& c : cases) {
            if (!std::strchr(c.lists, mark) || !*c.ciastka || mark == 'N' || mark == 'U' || mark == 'Z' || mark == 'W')
                continue;
            SCOPED_TRACE(c.why);
            EXPECT_EQ(row(st, QString::fromLatin1(c.doc)).value(QStringLiteral("Ciastka")).toString().toStdString(),
                      c.ciastka);
        }
    }
}

TEST_F(YearChecksTest, ListsGiveTheirColumnsAndTheirOrder)
{
    const QStringList base{"ID", "Cislo", "DatumZaknihovania", "CUD", "Popis", "VarSymb", "Suma"};
    const QStringList withAmounts = base + QStringList{"SumSDph", "Ciastka"};
    struct Case {
        const char* name;
        db::Statement st;
        QStringList columns;
        const char* order; // empty: not ordered
    };
    const Case cases[] = {
        {"unposted", sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur(), base,
         "P01 201, FaV 116, FaP 120, FaV 122, P01 204"},
        {"partly posted", sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur(), withAmounts, ""},
        {"partly posted, year progress", sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka(),
         withAmounts, ""},
        // By year, then book mark, then number: 101 is of 2023.
        {"unpaid", sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(), base,
         "FaP 101, DoV 104, DoV 124, FaP 102, FaP 103, FaP 115, FaP 117, FaP 118, FaP 120, FaV 116, FaV 119,"
         " FaV 121, FaV 122, FaV 123, FaZ 114"},
        {"partly paid", sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(), withAmounts, ""},
        {"overpaid", sql.getNadmerneUhradeneUdajeAllKnihaFaktur(), withAmounts, "FaV 111"},
        {"wrongly posted", sql.getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj(), base, "P01 201, FaP 120"},
        {"wrongly paid", sql.getZleUhradeneUdajeFaPFaVDoPDoV(), base, "FaV 119"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.st.hasValues());
        db::Query q(year.conn(), c.st.sql);
        EXPECT_EQ(q.columnNames().join(QLatin1Char(',')).toStdString(), c.columns.join(QLatin1Char(',')).toStdString());
        if (*c.order)
            EXPECT_EQ(listed(c.st), c.order);
    }

    // What a row shows: the date as text, the book's mark, the total as text.
    const QVariantMap invoice = row(sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur(), QStringLiteral("FaP 102"));
    EXPECT_EQ(invoice.value(QStringLiteral("Cislo")).toString().toStdString(), "0000000102");
    EXPECT_EQ(invoice.value(QStringLiteral("DatumZaknihovania")).toString().toStdString(), "04.03.2024");
    EXPECT_EQ(invoice.value(QStringLiteral("Popis")).toString().toStdString(), "Faktúra 102");
    EXPECT_EQ(invoice.value(QStringLiteral("VarSymb")).toString().toStdString(), "VS102");
    EXPECT_EQ(invoice.value(QStringLiteral("Suma")).toString().toStdString(), "120.00");
    EXPECT_DOUBLE_EQ(invoice.value(QStringLiteral("SumSDph")).toDouble(), 120.0);
    const QVariantMap receipt = row(sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur(), QStringLiteral("P01 201"));
    EXPECT_EQ(receipt.value(QStringLiteral("DatumZaknihovania")).toString().toStdString(), "05.03.2024");
    EXPECT_EQ(receipt.value(QStringLiteral("Popis")).toString().toStdString(), "Účel 201");
    EXPECT_EQ(receipt.value(QStringLiteral("VarSymb")).toString().toStdString(), "0000000099");
    EXPECT_EQ(receipt.value(QStringLiteral("Suma")).toString().toStdString(), "50.00");
}

TEST_F(YearChecksTest, ComposedListsAreTheirPartsInOrder)
{
    struct Case {
        const char* name;
        db::Statement whole;
        QList<db::Statement> parts;
    };
    const Case cases[] = {
        {"partly posted",
         sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur(),
         {sql.getCiastocnezauctovaneUdajeAllFaV(), sql.getCiastocnezauctovaneUdajeAllFaP(),
          sql.getCiastocnezauctovaneUdajeAllPokladnaPrijem(), sql.getCiastocnezauctovaneUdajeAllPokladnaVydaj()}},
        {"partly posted, year progress",
         sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka(),
         {sql.getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka(),
          sql.getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka(),
          sql.getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka(),
          sql.getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka()}},
        {"partly paid",
         sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(),
         {sql.getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka(),
          sql.getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fromParts;
        for (const db::Statement& p : c.parts)
            fromParts << keys(p);
        EXPECT_EQ(listed(c.whole), fromParts.join(QStringLiteral(", ")).toStdString());
        EXPECT_EQ(c.whole.sql.count(QStringLiteral("\nunion all \n")), c.parts.size() - 1);
    }
}

// ---- the sign of a posting ------------------------------------------------------------

class PostingSignTest : public ChecksFixture {};

// A posting counts with its sign: one of the sign opposite to its document's
// total is named, however equal the figures look without sign. A document
// posted at its total, credit notes too, is named by neither list.
TEST_F(PostingSignTest, APostingOfTheOppositeSignIsNamed)
{
    struct Case {
        Invoice doc;
        QList<Entry> entries;
        const char* lists; // C posted short of the total, K posted other than the total
        const char* ciastka;
        const char* why;
    };
    const Case cases[] = {
        {{1, 51, 369}, {{51, 51, -300, 51, 1}, {51, 51, -69, 51, 1}}, "CK", "-369.00", "issued, posted negative"},
        {{2, 51, 369}, {{51, 51, 300, 51, 2}, {51, 51, 69, 51, 2}}, "", "", "issued, posted at its total"},
        {{3, 50, 120}, {{50, 50, -120, 0, 0, 50, 3}}, "CK", "-120.00", "received, posted negative"},
        {{4, 53, -50}, {{53, 53, -50, 53, 4}}, "", "", "issued credit note posted at its total"},
        {{5, 53, -50}, {{53, 53, 50, 53, 5}}, "CK", "50.00", "issued credit note posted positive"},
        {{6, 52, -40}, {{52, 52, -40, 0, 0, 52, 6}}, "", "", "received credit note posted at its total"},
        {{7, 52, -40}, {{52, 52, 40, 0, 0, 52, 7}}, "CK", "40.00", "received credit note posted positive"},
        {{8, 51, 100}, {{51, 51, 130, 51, 8}}, "K", "130.00", "issued, posted above its total"},
        // A credit note's posted amount is the signed sum of its lines, as an invoice's.
        {{9, 53, -123}, {{53, 53, -100, 53, 9}, {53, 53, -23, 53, 9}, {53, 53, 100, 53, 9}}, "CK", "-23.00",
         "issued credit note, a line reversed"},
        {{10, 53, -123},
         {{53, 53, -100, 53, 10}, {53, 53, -23, 53, 10}, {53, 53, 100, 53, 10}, {53, 53, -100, 53, 10}}, "", "",
         "issued credit note, a line reversed and posted again"},
        {{11, 52, -123}, {{52, 52, -100, 0, 0, 52, 11}, {52, 52, -23, 0, 0, 52, 11}, {52, 52, -100, 0, 0, 52, 11}},
         "K", "-223.00", "received credit note posted beyond its total"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        for (const Entry& e : c.entries)
            entry(e);
    }
    const QList<QPair<char, db::Statement>> lists = {
        {'C', sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur()},
        {'K', sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka()},
    };
    for (const auto& [mark, st] : lists) {
        SCOPED_TRACE(std::string(1, mark));
        const QList<QVariantMap> rows = year.rows(st);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.why);
            bool found = false;
            for (const QVariantMap& r : rows)
                if (r.value(QStringLiteral("ID")).toInt() == c.doc.id) {
                    found = true;
                    EXPECT_EQ(r.value(QStringLiteral("Ciastka")).toString().toStdString(), c.ciastka);
                }
            EXPECT_EQ(found, std::strchr(c.lists, mark) != nullptr);
        }
    }
    // The editor's warning after a save judges one document the same way,
    // and so does the offer to finish its posting (a shortfall alone).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(year.rows(sql.getNezhodneZauctovanieFaktury(c.doc.id)).size(), std::strchr(c.lists, 'K') ? 1 : 0);
        EXPECT_EQ(year.rows(sql.getNedozauctovanaFaktura(c.doc.id)).size(), std::strchr(c.lists, 'C') ? 1 : 0);
        EXPECT_EQ(year.rows(sql.getNaZauctovanieFaktury(c.doc.id)).size(), std::strchr(c.lists, 'C') ? 1 : 0);
    }
    // Unposted, or its postings reversed: its posting is to be made, though
    // it has no posting (of more than nothing) to finish.
    invoice({20, 51, 100});
    invoice({21, 51, 100});
    entry({51, 51, 100, 51, 21});
    entry({51, 51, -100, 51, 21});
    EXPECT_EQ(year.rows(sql.getNaZauctovanieFaktury(20)).size(), 1);
    EXPECT_EQ(year.rows(sql.getNaZauctovanieFaktury(21)).size(), 1);
    EXPECT_EQ(year.rows(sql.getNedozauctovanaFaktura(20)).size(), 0);
    EXPECT_EQ(year.rows(sql.getNedozauctovanaFaktura(21)).size(), 1);
    EXPECT_EQ(year.rows(sql.getNezhodneZauctovanieFaktury(21)).size(), 0);
}

// What the checks list as unposted, Z ("Zaúčtovať") offers, and what Z
// cannot post the checks do not list. Advance invoices are posted as any
// other: the checks leave out only the issued ones (kept in book 51), and Z
// offers each advance invoice its postings leave short. A cancelled invoice
// is neither listed nor offered, nor is a document of 0.00, which has
// nothing to post.
TEST_F(PostingSignTest, ZOffersWhatTheChecksListAsUnposted)
{
    struct Case {
        Invoice doc;
        QList<Entry> entries;
        bool unposted; // listed by the checks (of the year and of the closing)
        bool z;        // offered by Z
        const char* why;
    };
    const Case cases[] = {
        {{1, 50, 120}, {}, true, true, "received"},
        {{2, 51, 120}, {}, true, true, "issued"},
        {{3, 52, -50}, {}, true, true, "received credit note"},
        {{4, 53, -50}, {}, true, true, "issued credit note"},
        {{5, 50, 120, "2024-03-04", 0, 1}, {}, true, true, "received advance invoice"},
        {{6, 51, 120, "2024-03-04", 0, 1}, {}, false, true, "issued advance invoice: not listed, still offered"},
        {{7, 50, 120, "2024-03-04", 1}, {}, false, false, "received, cancelled"},
        {{8, 51, 120, "2024-03-04", 1}, {}, false, false, "issued, cancelled"},
        {{9, 51, 120, "2024-03-04", 1, 1}, {}, false, false, "issued advance invoice, cancelled"},
        {{10, 50, 120, "2024-03-04", 0, 1}, {{50, 50, 120, 0, 0, 50, 10}, {50, 50, -120, 0, 0, 50, 10}}, true, true,
         "received advance invoice, its posting reversed"},
        {{11, 50, 120, "2024-03-04", 0, 1}, {{50, 50, 60, 0, 0, 50, 11}}, false, true,
         "received advance invoice posted in part: finished by Z"},
        {{12, 51, 120, "2024-03-04", 0, 1}, {{51, 51, 120, 51, 12}}, false, false, "issued advance invoice posted"},
        {{13, 51, 0}, {}, false, false, "issued, of 0.00"},
        {{14, 50, 0.004}, {}, false, false, "received, of 0.00 in cents"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        for (const Entry& e : c.entries)
            entry(e);
    }
    // Cash documents: a receipt of 50.00 and an expense of 0.00, unposted.
    cash({201, true, "0000000201", 50});
    cash({202, false, "0000000202", 0});

    const QStringList unposted = keys(sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bool listed = false;
        for (const QString& k : unposted)
            listed = listed || k.endsWith(QStringLiteral(" %1").arg(c.doc.id));
        EXPECT_EQ(listed, c.unposted) << "the checks";
        EXPECT_EQ(year.rows(sql.getNaZauctovanieFaktury(c.doc.id)).size(), c.z ? 1 : 0) << "Z";
    }
    EXPECT_TRUE(unposted.contains(QStringLiteral("P01 201")));
    EXPECT_EQ(year.rows(sql.getNaZauctovaniePokladne(201)).size(), 1);
    EXPECT_FALSE(unposted.contains(QStringLiteral("P01 202")));
    EXPECT_EQ(year.rows(sql.getNaZauctovaniePokladne(202)).size(), 0);
}

// Whether one document's posting is to be finished is asked of the row at
// hand, when its command is: the document and its postings are found
// through their indexes, never by a pass over the year.
TEST_F(PostingSignTest, TheShortfallOfOneDocumentIsFoundThroughIndexes)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (kf|pkl|uzd|tbKnihFaktur|tbPokladna|tbUctovDennik)( |$)"));
    for (const db::Statement& st : {sql.getNedozauctovanaFaktura(1), sql.getNedozauctovanaPokladna(1),
                                    sql.getNaZauctovanieFaktury(1), sql.getNaZauctovaniePokladne(1)}) {
        const QString text = testsupport::planText(testsupport::queryPlan(year.conn(), st));
        EXPECT_EQ(testsupport::slowPlanSteps(year.conn(), st, scan), QStringList()) << text.toStdString();
    }
}

// ---- one rule of what posts a document ----------------------------------------------

class OnePostingRuleTest : public ChecksFixture {};

// Issued invoices of 100.00: posted 60.00 through its book and 30.00 by a
// bank entry naming it on its posting side (and paid 50.00 on its paying
// side); posted by the bank journal alone; posted through its book and set
// off against a credit note, which its own book posts. Every path counts
// the same postings: the checks, the closing's and the editor's judgement,
// the close check of a posting journal, the partner statement and its view,
// and the picker of unposted documents.
TEST_F(OnePostingRuleTest, EveryPathCountsWhatPostsADocumentAlike)
{
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Odberateľ', '12345678')"));
    invoice({1, 51, 100});
    entry({51, 51, 60, 51, 1});
    entry({2, 0, 30, 51, 1});
    entry({2, 0, 50, 0, 0, 51, 1});
    invoice({2, 51, 100});
    entry({2, 0, 100, 51, 2});
    invoice({3, 51, 100});
    entry({51, 51, 100, 51, 3});
    invoice({4, 53, -100});
    entry({53, 53, -100, 53, 4});
    entry({3, 0, 100, 53, 4, 51, 3});
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET ObchPartn_FK = 1, DatumSplat = DatumZaknihovania"));

    const struct {
        int id;
        double posted;
        bool differs; // from its total
    } cases[] = {{1, 90, true}, {2, 100, false}, {3, 100, false}, {4, -100, false}};
    const QList<QVariantMap> statement = year.rows(sql.getTlacSaldoKontoOdberatelia(
        QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), QStringLiteral("Áno"), QStringLiteral("Áno"),
        QStringLiteral("Áno"), QStringLiteral("-100000"), QStringLiteral("100000"), QStringLiteral("00000000"),
        QDate(2024, 12, 31)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString cislo = QStringLiteral("%1").arg(c.id, 10, 10, QLatin1Char('0'));
        const auto riadky = [&](const db::Statement& st) {
            int n = 0;
            for (const QVariantMap& r : year.rows(st))
                n += r.value(QStringLiteral("ID")).toInt() == c.id ? 1 : 0;
            return n;
        };
        EXPECT_EQ(riadky(sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur()), 0);
        EXPECT_EQ(riadky(sql.getZleUhradeneUdajeFaPFaVDoPDoV()), 0);
        EXPECT_EQ(riadky(sql.getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj()), 0);
        EXPECT_EQ(riadky(sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka()),
                  c.differs ? 1 : 0);
        EXPECT_EQ(riadky(sql.getNezauctovaneUdajeKnihaFaktur(QString::number(c.id == 4 ? 53 : 51), QString())), 0);
        const QList<QVariantMap> nezhodne = year.rows(sql.getNezhodneZauctovanieFaktury(c.id));
        EXPECT_EQ(nezhodne.size(), c.differs ? 1 : 0);
        if (!nezhodne.isEmpty())
            EXPECT_DOUBLE_EQ(nezhodne.first().value(QStringLiteral("P")).toDouble(), c.posted);
        // The close check of a posting journal.
        EXPECT_DOUBLE_EQ(year.rows(sql.getZauctovanieDokladu(QString::number(c.id == 4 ? 53 : 51),
                                                             QString::number(c.id), false))
                             .value(0)
                             .value(QStringLiteral("Ciastka"))
                             .toDouble(),
                         c.posted);
        // The statement and the balance view show the same posted amount.
        QStringList naStatemente;
        for (const QVariantMap& r : statement)
            if (r.value(QStringLiteral("Cislo")).toString() == cislo && r.value(QStringLiteral("CUD")).toInt() > 50)
                naStatemente << r.value(QStringLiteral("MaDat")).toString();
        EXPECT_EQ(naStatemente, QStringList{QString::number(c.posted, 'f', 2)});
        EXPECT_EQ(year.value(QStringLiteral("SELECT MaDat FROM SaldoOdberateliaZauct WHERE faktID = ?"), {c.id})
                      .toString(),
                  QString::number(c.posted, 'f', 2));
    }
}

// ---- what is paid, with its sign -------------------------------------------------------

class PaymentSignTest : public ChecksFixture {};

// A payment counts with its sign: one of the opposite sign leaves more
// owed, never an overpayment, and the invoice is carried for what is owed.
// An offset between an invoice and a credit note pays the one named on its
// paying side with the amount, the one named on its posting side with the
// amount negated. The kept paid amount counts alike.
TEST_F(PaymentSignTest, WhatIsPaidCountsWithItsSign)
{
    struct Case {
        Invoice doc;
        QList<Entry> payments;
        const char* lists; // H open or overpaid with a payment, O overpaid, U unpaid
        const char* ciastka;
        bool open;
        const char* why;
    };
    const Case cases[] = {
        {{1, 51, 100}, {{2, 0, -100, 0, 0, 51, 1}}, "H", "-100.00", true, "issued, paid -100: 200 owed"},
        {{2, 51, 100}, {{2, 0, -150, 0, 0, 51, 2}}, "H", "-150.00", true, "issued, paid -150: 250 owed"},
        {{3, 50, 615}, {{2, 0, -615, 50, 3}}, "H", "-615.00", true, "received, paid 321/221 -615"},
        {{4, 53, -123}, {{2, 0, 123, 0, 0, 53, 4}}, "H", "123.00", true, "issued credit note refunded +123"},
        {{5, 53, -123}, {{2, 0, -123, 0, 0, 53, 5}}, "", "", false, "issued credit note refunded -123"},
        {{6, 51, 100}, {{2, 0, 150, 0, 0, 51, 6}}, "HO", "150.00", false, "issued, paid 150"},
        {{7, 51, 100}, {}, "U", "", true, "nothing paid"},
        // Set off on the credit note's posting side against the invoice's paying side.
        {{8, 51, 700}, {{3, 0, 700, 53, 9, 51, 8}}, "", "", false, "invoice set off against a credit note"},
        {{9, 53, -700}, {}, "", "", false, "the credit note of that offset"},
        // Set off with the sides swapped, the invoice on its posting side: by
        // the balances of 321 it takes the amount negated.
        {{10, 50, 500}, {{3, 0, -500, 52, 11, 50, 10}}, "", "", false, "received invoice set off on its own side"},
        {{11, 52, -500}, {}, "", "", false, "the received credit note of that offset"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        const bool received = c.doc.book == 50 || c.doc.book == 52;
        entry(received ? Entry{c.doc.book, c.doc.book, c.doc.sumSDph, 0, 0, c.doc.book, c.doc.id}
                       : Entry{c.doc.book, c.doc.book, c.doc.sumSDph, c.doc.book, c.doc.id});
        for (const Entry& e : c.payments)
            entry(e);
    }
    const QList<QPair<char, db::Statement>> lists = {
        {'H', sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka()},
        {'O', sql.getNadmerneUhradeneUdajeAllKnihaFaktur()},
        {'U', sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka()},
    };
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumVystav = DatumZaknihovania"));
    QVariantList roky;
    const QString dlhujuce = CUzavierkaTbUctovDennik::dlhujuceFaktury(QString(), {2024}, roky);
    QSet<int> prenasane;
    for (const QVariantMap& r : year.rows(db::Statement{dlhujuce, roky, {}}))
        prenasane.insert(r.value(QStringLiteral("ID")).toInt());
    const QString u = SQLUzavierkaCommands::zaplateneNaFakture(QStringLiteral("f"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const auto& [mark, st] : lists) {
            SCOPED_TRACE(std::string(1, mark));
            QVariantMap found;
            for (const QVariantMap& r : year.rows(st))
                if (r.value(QStringLiteral("ID")).toInt() == c.doc.id)
                    found = r;
            EXPECT_EQ(!found.isEmpty(), std::strchr(c.lists, mark) != nullptr);
            if (!found.isEmpty() && mark != 'U')
                EXPECT_EQ(found.value(QStringLiteral("Ciastka")).toString().toStdString(), c.ciastka);
        }
        EXPECT_EQ(prenasane.contains(c.doc.id), c.open) << "carried over";
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT %1 FROM tbKnihFaktur f WHERE f.ID = ?").arg(u), {c.doc.id})
                             .toDouble(),
                         year.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {c.doc.id})
                             .toDouble())
            << "the kept paid amount";
    }
}

// An offset between an invoice of 700.00 and its credit note of -700.00
// counts by the balances of its sides: the document named on its paying
// side takes the amount, the one named on its posting side the amount
// negated. A reversal undoes the offset; an offset of the opposite sign
// leaves more owed. Through the kept paid amount, the year's checks and
// the carry-over alike.
TEST_F(PaymentSignTest, AnOffsetCountsByTheBalancesAndItsReversalUndoesIt)
{
    struct Case {
        int invoice; // the credit note is invoice + 1
        QList<double> offsets;
        bool swapped; // the invoice on the debit side, the credit note on the credit side
        double owed;  // what is still owed on the invoice (the credit note: its negative)
        const char* why;
    };
    const Case cases[] = {
        {1, {700}, false, 0, "the usual offset"},
        {3, {300}, false, 400, "300.00"},
        {5, {-300}, true, 400, "the sides swapped with -300.00"},
        {7, {700, -700}, false, 700, "700.00 and its reversal"},
        {9, {-300}, false, 1000, "-300.00 alone"},
    };
    for (const Case& c : cases) {
        invoice({c.invoice, 51, 700});
        invoice({c.invoice + 1, 53, -700});
        entry({51, 51, 700, 51, c.invoice});
        entry({53, 53, -700, 53, c.invoice + 1});
        for (const double o : c.offsets)
            entry(c.swapped ? Entry{61, 0, o, 51, c.invoice, 53, c.invoice + 1}
                            : Entry{61, 0, o, 53, c.invoice + 1, 51, c.invoice});
    }
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumVystav = DatumZaknihovania"));
    QVariantList roky;
    QSet<int> prenasane;
    for (const QVariantMap& r :
         year.rows(db::Statement{CUzavierkaTbUctovDennik::dlhujuceFaktury(QString(), {2024}, roky), roky, {}}))
        prenasane.insert(r.value(QStringLiteral("ID")).toInt());
    const auto ids = [this](const db::Statement& st) {
        QSet<int> out;
        for (const QVariantMap& r : year.rows(st))
            out.insert(r.value(QStringLiteral("ID")).toInt());
        return out;
    };
    const QSet<int> ciastocne = ids(sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka());
    const QSet<int> nadmerne = ids(sql.getNadmerneUhradeneUdajeAllKnihaFaktur());
    const QSet<int> neuhradene = ids(sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka());
    const QString u = SQLUzavierkaCommands::zaplateneNaFakture(QStringLiteral("f"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const int id : {c.invoice, c.invoice + 1}) {
            const double smer = id == c.invoice ? 1 : -1;
            const double uhrada =
                year.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {id}).toDouble();
            EXPECT_DOUBLE_EQ(smer * 700 - uhrada, smer * c.owed) << id;
            EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT %1 FROM tbKnihFaktur f WHERE f.ID = ?").arg(u), {id})
                                 .toDouble(),
                             uhrada)
                << id;
            // Paid 0.00 (the offset reversed) is unpaid, not paid in part.
            EXPECT_EQ(ciastocne.contains(id), c.owed != 0 && uhrada != 0) << id;
            EXPECT_EQ(neuhradene.contains(id), uhrada == 0) << id;
            EXPECT_FALSE(nadmerne.contains(id)) << id;
            EXPECT_EQ(prenasane.contains(id), c.owed != 0) << id << " carried over";
        }
    }
}

// What the readers of the payments show, each with its sign: an invoice of
// 700.00 and its credit note set off with -300.00 alone (the invoice paid
// -300.00, the credit note 300.00 the other way: each a part taken back,
// which dates nothing), an invoice whose payment was reversed (paid 0.00:
// no payment date) and one paid 40.00. The invoice grid (the whole book,
// its last documents, the documents named), the invoice-book listing and
// the partner statement, whose lines add up to what is paid.
TEST_F(PaymentSignTest, EveryReaderShowsWhatIsPaidWithItsSignAndNoDateForNothing)
{
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Odberateľ', '12345678')"));
    invoice({1, 51, 700});
    invoice({2, 53, -700});
    invoice({3, 51, 100});
    invoice({4, 51, 100});
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET ObchPartn_FK = 1, DatumVystav = DatumZaknihovania"));
    entry({51, 51, 700, 51, 1});
    entry({53, 53, -700, 53, 2});
    entry({51, 51, 100, 51, 3});
    entry({61, 0, -300, 53, 2, 51, 1});
    entry({2, 0, 100, 0, 0, 51, 3});
    entry({2, 0, -100, 0, 0, 51, 3});
    entry({51, 51, 100, 51, 4});
    entry({2, 0, 40, 0, 0, 51, 4});
    const struct {
        int id;
        const char* uhrada;
        bool datum; // with a payment date
    } cases[] = {{1, "-300.00", false}, {2, "300.00", false}, {3, "0.00", false}, {4, "40.00", true}};

    const QString vsetky = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString bezZaloh = QStringLiteral("( Zalohova = False)");
    const QString od = QStringLiteral("01.01.2024"), doo = QStringLiteral("31.12.2024");
    const auto byId = [this](const db::Statement& st, const char* idColumn) {
        QMap<int, QVariantMap> out;
        for (const QVariantMap& r : year.rows(st))
            out.insert(r.value(QLatin1String(idColumn)).toInt(), r);
        return out;
    };
    QMap<int, QVariantMap> grid, last, named;
    for (const char* kniha : {"51", "53"}) {
        const QString k = QString::fromLatin1(kniha);
        grid.insert(byId(sql.getTbKnihaFakturByFakturDobropVystav(k, {}, vsetky, bezZaloh, true), "ID"));
        last.insert(byId(sql.getTbKnihaFakturKoniecKnihy(k, vsetky, bezZaloh, 5), "ID"));
        named.insert(byId(sql.getTbKnihaFakturDoklady(k, vsetky, bezZaloh, QStringLiteral("[1,2,3,4]")), "ID"));
    }
    QMap<QString, QVariantMap> listing;
    for (const QVariantMap& r : year.rows(sql.getTlacvystaveneFaktZaObdobie(od, doo)))
        listing.insert(r.value(QStringLiteral("Cislo")).toString(), r);
    // The statement's lines of each document: a customer's payments show in
    // Dal (the document's own line holds 0.00 there).
    QMap<QString, QStringList> lines;
    for (const QVariantMap& r : year.rows(sql.getTlacSaldoKontoOdberatelia(
             od, QStringLiteral("01.01.2025"), QStringLiteral("Áno"), QStringLiteral("Áno"), QStringLiteral("Áno"),
             QStringLiteral("-100000"), QStringLiteral("0"), QStringLiteral("00000000"), QDate(2024, 12, 31))))
        lines[r.value(QStringLiteral("Cislo")).toString()] << r.value(QStringLiteral("Dal")).toString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString cislo = QStringLiteral("%1").arg(c.id, 10, 10, QLatin1Char('0'));
        const QString uhrada = QString::fromLatin1(c.uhrada);
        for (const QMap<int, QVariantMap>* g : {&grid, &last, &named}) {
            ASSERT_TRUE(g->contains(c.id));
            EXPECT_EQ(QString::number(g->value(c.id).value(QStringLiteral("Uhrada")).toDouble(), 'f', 2), uhrada);
            EXPECT_EQ(g->value(c.id).value(QStringLiteral("Datum")).isNull(), !c.datum);
        }
        ASSERT_TRUE(listing.contains(cislo));
        EXPECT_EQ(listing.value(cislo).value(QStringLiteral("Uhradene")).toString(), uhrada);
        EXPECT_EQ(listing.value(cislo).value(QStringLiteral("Datum")).isNull(), !c.datum);
        double naVypise = 0;
        for (const QString& l : lines.value(cislo))
            naVypise += l.toDouble();
        EXPECT_EQ(QString::number(naVypise, 'f', 2), uhrada);
    }
}

// Only a payment that stands dates an invoice: an entry paying 0.00 is
// none, nor is a payment taken back by a reversal (an offset undone too),
// nor a part taken back. A reversal takes back the latest payment of its
// amount on or before it (a day's payments before its reversals), and where
// there is none it is a part taken back; so a payment returned by the bank
// and made again is dated to the new payment.
// Invoices of 100.00 (a credit note -100.00) due on 20.03.2024, the
// statement made on 31.12.2024. Every reader of the last payment agrees:
// the invoice grid (whole book, its last documents, the documents named)
// with the payment's date, entry and journal, the invoice-book listing, the
// partner statement (the invoice's date and days late, its dated payment
// lines, the undated lines of the parts taken back and its days-overdue
// filter) and the balance views.
TEST_F(PaymentSignTest, OnlyAPaymentThatStandsGivesADateADocumentAndAStatementLine)
{
    struct Platba {
        double suma;
        const char* datum;
        int dennik = 2; // the bank (4 and 5 two more journals); 3 an offset against credit note 90
    };
    struct Case {
        int id;
        int book;
        QList<Platba> platby;
        int stoji;            // the index of the last payment that stands; -1 none
        int dni;              // the statement's days late
        QList<int> riadky;    // the payments with a dated line on the statement
        const char* why;
        QList<int> vratene{}; // the parts taken back: a line without a date
    };
    const Case cases[] = {
        {1, 51, {{100, "2024-03-10"}, {0, "2024-06-15"}}, 0, -10, {0}, "paid before due, then a bank entry of 0.00"},
        {2, 51, {{0, "2024-03-17"}}, -1, 286, {}, "paid only 0.00"},
        {3, 51, {{100, "2024-03-10"}, {50, "2024-06-15"}, {-50, "2024-06-20"}}, 0, -10, {0},
         "paid, then a payment and its reversal"},
        {4, 51, {{50, "2024-03-10"}, {50, "2024-03-15"}, {-50, "2024-06-20"}}, 0, 286, {0},
         "two equal payments, one reversed: the earlier stands"},
        {5, 51, {{100, "2024-03-10"}, {-100, "2024-06-15"}}, -1, 286, {}, "paid, the payment reversed"},
        {6, 51, {{40, "2024-03-05"}, {60, "2024-03-25"}}, 1, 5, {0, 1}, "paid in two parts"},
        {7, 51, {{120, "2024-03-10"}, {-20, "2024-03-25"}}, 0, -10, {0}, "overpaid, the rest sent back", {1}},
        {8, 51, {{100, "2024-03-10"}, {30, "2024-06-15", 3}, {-30, "2024-06-20", 3}}, 0, -10, {0},
         "paid, then an offset and its reversal"},
        {9, 51, {{-50, "2024-03-05"}, {50, "2024-03-10"}, {100, "2024-03-15"}}, 2, -5, {1, 2},
         "a reversal before its payment takes back nothing", {0}},
        {11, 50, {{0, "2024-03-17"}}, -1, 286, {}, "received, paid only 0.00"},
        {12, 50, {{100, "2024-03-10"}, {0, "2024-06-15"}}, 0, -10, {0}, "received, paid, then 0.00"},
        {13, 51, {{100, "2024-03-15"}, {-100, "2024-03-27"}, {100, "2024-04-06"}}, 2, 17, {2},
         "paid, returned by the bank, paid again"},
        {14, 51,
         {{100, "2024-03-01"}, {-100, "2024-03-05"}, {100, "2024-03-08"}, {-100, "2024-03-12"}, {100, "2024-04-06"}},
         4, 17, {4}, "paid, taken back twice, paid a third time"},
        {15, 50, {{100, "2024-03-15"}, {-100, "2024-03-27"}, {100, "2024-04-06"}}, 2, 17, {2},
         "received, paid, returned, paid again"},
        {16, 51, {{100, "2024-03-10"}, {-40, "2024-03-12"}, {40, "2024-04-01"}}, 2, 12, {0, 2},
         "40.00 of 100.00 returned and paid again: the 40.00 stands", {1}},
        {17, 51, {{60, "2024-03-10"}, {40, "2024-03-12"}, {-40, "2024-03-15"}, {40, "2024-04-01"}}, 3, 12, {0, 3},
         "40.00 paid, taken back and paid again"},
        // 30.00 owed again: the days run to the statement's day.
        {18, 51, {{100, "2024-03-10"}, {-30, "2024-04-01"}}, 0, 286, {0}, "a part taken back", {1}},
        {19, 51, {{-100, "2024-03-05"}, {100, "2024-03-10"}, {100, "2024-04-06"}}, 2, 17, {1, 2},
         "a reversal dated before the payments takes back none of them", {0}},
        // 0.00 paid in all: no date, though the last payment stands.
        {20, 51, {{100, "2024-03-10"}, {-100, "2024-03-10"}, {-100, "2024-03-12"}, {100, "2024-04-06"}}, -1, 286, {3},
         "paid, taken back twice, paid again", {2}},
        {21, 53, {{-100, "2024-03-15"}, {100, "2024-03-27"}, {-100, "2024-04-06"}}, 2, 17, {2},
         "a credit note refunded, the refund returned, refunded again"},
        {22, 53, {{-100, "2024-03-10"}, {30, "2024-04-01"}}, 0, 286, {0}, "a credit note, a part of its refund returned",
         {1}},
        {23, 51, {{40, "2024-03-10"}, {60, "2024-03-10"}, {0, "2024-03-10"}}, 1, -10, {0, 1},
         "paid twice on one day: the later entry is the last payment"},
        {24, 53, {{-100, "2024-03-10"}, {40, "2024-03-12"}, {-40, "2024-04-01"}}, 2, 12, {0, 2},
         "a part of a credit note's refund returned and refunded again", {1}},
        {25, 51, {{60, "2024-03-01"}, {40, "2024-03-05"}, {-100, "2024-03-10"}, {100, "2024-04-06"}}, 3, 17, {0, 1, 3},
         "60.00 and 40.00 paid, 100.00 returned, 100.00 paid again", {2}},
        // A day's payment comes before its reversal, whatever the order they
        // were typed in: the return of 06.04 takes back that day's payment.
        {26, 51, {{100, "2024-03-10"}, {-100, "2024-04-06", 4}, {100, "2024-04-06"}}, 0, -10, {0},
         "a return typed in another journal before the day's payment"},
        {27, 51, {{100, "2024-03-10"}, {100, "2024-04-06"}, {-100, "2024-04-06", 4}}, 0, -10, {0},
         "a return typed in another journal after the day's payment"},
        // Of one day's payments the return takes back the one of the journal
        // with the higher number, whichever was typed first.
        {28, 51, {{50, "2024-03-10", 5}, {50, "2024-03-10"}, {-50, "2024-06-20"}}, 1, 286, {1},
         "two equal payments of one day in two journals, one returned"},
    };
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Partner', '12345678')"));
    invoice({90, 53, -30});
    entry({53, 53, -30, 53, 90});
    QMap<int, QList<int>> zapisy; // the entry of each payment
    for (const Case& c : cases) {
        const double suma = c.book == 53 ? -100 : 100;
        invoice({c.id, c.book, suma});
        const bool received = c.book == 50;
        entry(received ? Entry{50, 50, suma, 0, 0, 50, c.id} : Entry{c.book, c.book, suma, c.book, c.id});
        for (const Platba& p : c.platby) {
            zapisy[c.id] << nextEntry;
            if (p.dennik == 3)
                entry({3, 0, p.suma, 53, 90, 51, c.id, 0, 0, p.datum});
            else
                entry(received ? Entry{p.dennik, 0, p.suma, 50, c.id, 0, 0, 0, 0, p.datum}
                               : Entry{p.dennik, 0, p.suma, 0, 0, c.book, c.id, 0, 0, p.datum});
        }
    }
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET ObchPartn_FK = 1, DatumVystav = DatumZaknihovania,"
                             " DatumSplat = '2024-03-20'"));

    const QString vsetky = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString bezZaloh = QStringLiteral("( Zalohova = False)");
    const QString od = QStringLiteral("01.01.2024"), doo = QStringLiteral("31.12.2024");
    const QDate dnes(2024, 12, 31);
    QStringList idcka;
    for (const Case& c : cases)
        idcka << QString::number(c.id);
    const QString doklady = QLatin1Char('[') + idcka.join(QLatin1Char(',')) + QLatin1Char(']');
    QMap<int, QVariantMap> grid, last, named, zauct;
    const auto add = [&](QMap<int, QVariantMap>& to, const db::Statement& st, const char* idColumn) {
        for (const QVariantMap& r : year.rows(st))
            to.insert(r.value(QLatin1String(idColumn)).toInt(), r);
    };
    for (const int kniha : {50, 51, 53}) {
        const QString k = QString::number(kniha);
        add(grid,
            kniha == 50 ? sql.getTbKnihaFakturByFakturDobropPrij(k, {}, vsetky, bezZaloh, true)
                        : sql.getTbKnihaFakturByFakturDobropVystav(k, {}, vsetky, bezZaloh, true),
            "ID");
        add(last, sql.getTbKnihaFakturKoniecKnihy(k, vsetky, bezZaloh, 40), "ID");
        add(named, sql.getTbKnihaFakturDoklady(k, vsetky, bezZaloh, doklady), "ID");
    }
    add(zauct,
        db::Statement{QStringLiteral("SELECT faktID, Datum, DniPoSpl FROM SaldoOdberateliaZauct"
                                     " UNION ALL SELECT faktID, Datum, DniPoSpl FROM SaldoDodavateliaZauct"),
                      {},
                      {}},
        "faktID");
    QMap<QString, QVariantMap> listing;
    for (const db::Statement& st : {sql.getTlacvystaveneFaktZaObdobie(od, doo), sql.getTlacPrijateFaktZaObdobie(od, doo)})
        for (const QVariantMap& r : year.rows(st))
            listing.insert(r.value(QStringLiteral("Cislo")).toString(), r);
    // The payment lines of the views: dated, and the parts taken back by
    // their amount on the paying side.
    QMap<QString, QStringList> viewLines, viewVratene;
    for (const QVariantMap& r :
         year.rows(db::Statement{QStringLiteral("SELECT Cislo, Datum, Dal AS Suma FROM SaldoOdberateliaUhrada"
                                                " WHERE CUD IS NOT NULL UNION ALL SELECT Cislo, Datum, MaDat"
                                                " FROM SaldoDodavateliaUhrada WHERE CUD IS NOT NULL ORDER BY 2"),
                                 {},
                                 {}})) {
        const QString cislo = r.value(QStringLiteral("Cislo")).toString();
        if (r.value(QStringLiteral("Datum")).isNull())
            viewVratene[cislo] << r.value(QStringLiteral("Suma")).toString();
        else
            viewLines[cislo] << r.value(QStringLiteral("Datum")).toString();
    }
    // The statements of both sides: each invoice's own row (no DokladCislo
    // of a payment: its days) and its payment lines, dated or (a part
    // taken back) with its amount alone, after the dated ones; and the
    // invoices the filter "Od:" 1 "Do:" 0 keeps.
    QMap<QString, QVariantMap> doklad;
    QMap<QString, QStringList> riadky, vratene;
    QSet<QString> poSplatnosti;
    for (const bool odberatelia : {true, false}) {
        const auto vypis = [&](const char* dniOd) {
            const QString a = QStringLiteral("Áno");
            return year.rows(odberatelia ? sql.getTlacSaldoKontoOdberatelia(od, QStringLiteral("01.01.2025"), a, a, a,
                                                                            QString::fromLatin1(dniOd), QStringLiteral("0"),
                                                                            QStringLiteral("00000000"), dnes)
                                         : sql.getTlacSaldoKontoDodavatelia(od, QStringLiteral("01.01.2025"), a, a, a,
                                                                            QString::fromLatin1(dniOd), QStringLiteral("0"),
                                                                            QStringLiteral("00000000"), dnes));
        };
        for (const QVariantMap& r : vypis("-100000")) {
            const QString cislo = r.value(QStringLiteral("Cislo")).toString();
            const bool platba = r.value(QStringLiteral("CUD")).toInt() < 50;
            if (!platba) {
                doklad.insert(cislo, r);
            } else if (r.value(QStringLiteral("Datum")).isNull()) {
                EXPECT_TRUE(r.value(QStringLiteral("DniPoSpl")).isNull()) << cislo.toStdString();
                vratene[cislo] << r.value(odberatelia ? QStringLiteral("Dal") : QStringLiteral("MaDat")).toString();
            } else {
                EXPECT_TRUE(vratene.value(cislo).isEmpty()) << cislo.toStdString() << " a dated line after an undated";
                riadky[cislo] << r.value(QStringLiteral("Datum")).toString();
            }
        }
        for (const QVariantMap& r : vypis("1"))
            poSplatnosti.insert(r.value(QStringLiteral("Cislo")).toString());
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString cislo = QStringLiteral("%1").arg(c.id, 10, 10, QLatin1Char('0'));
        const QString datum = c.stoji < 0 ? QString() : QString::fromLatin1(c.platby[c.stoji].datum);
        const QVariant zapis = c.stoji < 0 ? QVariant() : QVariant(zapisy[c.id][c.stoji]);
        const QVariant dennik = c.stoji < 0 ? QVariant() : QVariant(c.platby[c.stoji].dennik);
        for (const QMap<int, QVariantMap>* g : {&grid, &last, &named}) {
            ASSERT_TRUE(g->contains(c.id));
            const QVariantMap r = g->value(c.id);
            EXPECT_EQ(r.value(QStringLiteral("Datum")).toString().toStdString(), datum.toStdString()) << "Dát. úhrady";
            EXPECT_EQ(r.value(QStringLiteral("UctCislo")).toString(), zapis.toString()) << "Dokl.čislo";
            EXPECT_EQ(r.value(QStringLiteral("Dennik_FK")).toString(), dennik.toString()) << "Denník čís.";
        }
        ASSERT_TRUE(listing.contains(cislo));
        EXPECT_EQ(listing.value(cislo).value(QStringLiteral("Datum")).toString().toStdString(), datum.toStdString());
        ASSERT_TRUE(zauct.contains(c.id));
        EXPECT_EQ(zauct.value(c.id).value(QStringLiteral("Datum")).toString().toStdString(), datum.toStdString());
        if (c.stoji >= 0 && c.dni < 100)
            EXPECT_EQ(zauct.value(c.id).value(QStringLiteral("DniPoSpl")).toInt(), c.dni) << "the view's days";
        ASSERT_TRUE(doklad.contains(cislo));
        EXPECT_EQ(doklad.value(cislo).value(QStringLiteral("Datum")).toString().toStdString(), datum.toStdString());
        EXPECT_EQ(doklad.value(cislo).value(QStringLiteral("DniPoSpl")).toInt(), c.dni) << "days late";
        EXPECT_EQ(poSplatnosti.contains(cislo), c.dni >= 1) << "listed as overdue";
        QStringList datumy, sumy;
        for (const int i : c.riadky)
            datumy << QString::fromLatin1(c.platby[i].datum);
        // A part taken back shows what it pays on the paying side: a
        // received invoice's payments are booked negated there.
        for (const int i : c.vratene)
            sumy << QString::number(c.book == 50 ? -c.platby[i].suma : c.platby[i].suma, 'f', 2);
        EXPECT_EQ(riadky.value(cislo).join(QLatin1Char(' ')).toStdString(), datumy.join(QLatin1Char(' ')).toStdString())
            << "the statement's payment lines";
        EXPECT_EQ(vratene.value(cislo).join(QLatin1Char(' ')).toStdString(), sumy.join(QLatin1Char(' ')).toStdString())
            << "the statement's parts taken back";
        EXPECT_EQ(viewLines.value(cislo).join(QLatin1Char(' ')).toStdString(), datumy.join(QLatin1Char(' ')).toStdString())
            << "the view's payment lines";
        EXPECT_EQ(viewVratene.value(cislo).join(QLatin1Char(' ')).toStdString(), sumy.join(QLatin1Char(' ')).toStdString())
            << "the view's parts taken back";
    }
}

// Every statement that carries the rule of the payments that stand stays
// in the connection's statement cache after its run, so that opening a
// list again does not prepare it anew: its columns are named (a text with
// a column star is prepared afresh at each run, as its columns follow the
// schema).
TEST_F(PaymentSignTest, EveryStatementCarryingTheRuleIsKeptInTheStatementCache)
{
    const QString vsetky = QStringLiteral("(OldYear=True or OldYear=False)");
    const QString bezZaloh = QStringLiteral("( Zalohova = False)");
    const QString od = QStringLiteral("01.01.2024"), doo = QStringLiteral("31.12.2024");
    const QString a = QStringLiteral("Áno");
    const QString k51 = QStringLiteral("51");
    const std::pair<const char*, db::Statement> statements[] = {
        {"the issued book", sql.getTbKnihaFakturByFakturDobropVystav(k51, {}, vsetky, bezZaloh, true)},
        {"the received book", sql.getTbKnihaFakturByFakturDobropPrij(QStringLiteral("50"), {}, vsetky, bezZaloh, true)},
        {"the book's last documents", sql.getTbKnihaFakturKoniecKnihy(k51, vsetky, bezZaloh, 20)},
        {"the documents named", sql.getTbKnihaFakturDoklady(k51, vsetky, bezZaloh, QStringLiteral("[1,2]"))},
        {"the issued invoices' list", sql.getTlacvystaveneFaktZaObdobie(od, doo)},
        {"the received invoices' list", sql.getTlacPrijateFaktZaObdobie(od, doo)},
        {"the customers' statement",
         sql.getTlacSaldoKontoOdberatelia(od, doo, a, a, a, QStringLiteral("0"), QStringLiteral("0"),
                                          QStringLiteral("00000000"), QDate(2024, 12, 31))},
        {"the suppliers' statement",
         sql.getTlacSaldoKontoDodavatelia(od, doo, a, a, a, QStringLiteral("1"), QStringLiteral("30"),
                                          QStringLiteral("12345678"), QDate(2024, 12, 31))},
    };
    const auto cached = [this](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        for (sqlite3_stmt* s = sqlite3_next_stmt(year.conn().handle(), nullptr); s;
             s = sqlite3_next_stmt(year.conn().handle(), s))
            if (utf8 == sqlite3_sql(s))
                return true;
        return false;
    };
    for (const auto& [what, st] : statements) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(st.sql.isEmpty());
        year.rows(st);
        EXPECT_TRUE(cached(st.sql));
    }
}

// A customer paid 120.00 of an invoice of 100.00 and got 20.00 back from
// the bank: debited 311 naming the invoice against 221, the refund pays it
// back, as the same money credited with a minus does. The supplier's
// refund mirrors it. No check names the settled invoice; its postings and
// its balance views hold what they held.
TEST_F(PaymentSignTest, ARefundOfAnOverpaymentPaysBackWhateverSideItIsBookedOn)
{
    year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '311', '000'),"
                             " (2, '321', '000'), (3, '221', '000'), (4, '602', '000'), (5, '518', '000')"));
    year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK) SELECT ID, ID FROM tbRozpocUcty"));
    struct Case {
        Invoice doc;
        Entry refund;
        const char* why;
    };
    const Case cases[] = {
        {{1, 51, 100}, {2, 0, 20, 51, 1, 0, 0, 1, 3}, "issued, 311 debited against the bank"},
        {{2, 51, 100}, {2, 0, -20, 0, 0, 51, 2, 3, 1}, "issued, a negative receipt"},
        {{3, 50, 100}, {2, 0, 20, 0, 0, 50, 3, 3, 2}, "received, 321 credited against the bank"},
        {{4, 50, 100}, {2, 0, -20, 50, 4, 0, 0, 2, 3}, "received, a negative payment"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        const bool received = c.doc.book == 50;
        // Posted through the book, paid 120.00 through the bank.
        entry(received ? Entry{50, 50, 100, 0, 0, 50, c.doc.id, 5, 2} : Entry{51, 51, 100, 51, c.doc.id, 0, 0, 1, 4});
        entry(received ? Entry{2, 0, 120, 50, c.doc.id, 0, 0, 2, 3} : Entry{2, 0, 120, 0, 0, 51, c.doc.id, 3, 1});
        entry(c.refund);
    }
    QSet<int> listed;
    for (const db::Statement& st : {sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getNadmerneUhradeneUdajeAllKnihaFaktur(),
                                    sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj(),
                                    sql.getZleUhradeneUdajeFaPFaVDoPDoV(),
                                    sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur()})
        for (const QVariantMap& r : year.rows(st))
            listed.insert(r.value(QStringLiteral("ID")).toInt());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(listed.contains(c.doc.id));
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {c.doc.id}).toDouble(),
                         100);
        const bool received = c.doc.book == 50;
        const QString view = received ? QStringLiteral("SaldoDodavatelia") : QStringLiteral("SaldoOdberatelia");
        EXPECT_EQ(year.value(QStringLiteral("SELECT %1 FROM %2Zauct WHERE faktID = ?")
                                 .arg(received ? QStringLiteral("Dal") : QStringLiteral("MaDat"), view),
                             {c.doc.id})
                      .toString(),
                  QStringLiteral("100.00"));
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT total(CAST(%1 AS REAL)) FROM %2Uhrada WHERE faktID = ?")
                                        .arg(received ? QStringLiteral("MaDat") : QStringLiteral("Dal"), view),
                                    {c.doc.id})
                             .toDouble(),
                         100);
    }
}

// ---- re-booked to another settlement account -----------------------------------------

class SettlementAccountTest : public ChecksFixture {
protected:
    enum Ucet { U311 = 1, U321, U221, U602, U518, U379, U378, U324, U604, U343, U663, U381, U042, U365, U325,
                U395, U231, U461, U251, U253, U701, U801, U901, U379100, U221001, U604001, U343002 };
    void SetUp() override
    {
        const std::tuple<Ucet, const char*, const char*> ucty[] = {
            {U311, "311", "000"},     {U321, "321", "000"},     {U221, "221", "000"},     {U602, "602", "000"},
            {U518, "518", "000"},     {U379, "379", "000"},     {U378, "378", "000"},     {U324, "324", "000"},
            {U604, "604", "000"},     {U343, "343", "000"},     {U663, "663", "000"},     {U381, "381", "000"},
            {U042, "042", "000"},     {U365, "365", "000"},     {U325, "325", "000"},     {U395, "395", "000"},
            {U231, "231", "000"},     {U461, "461", "000"},     {U251, "251", "000"},     {U253, "253", "000"},
            {U701, "701", "000"},     {U801, "801", "000"},     {U901, "901", "000"},     {U379100, "379", "100"},
            {U221001, "221", "001"},  {U604001, "604", "001"},  {U343002, "343", "002"}};
        for (const auto& [id, su, au] : ucty)
            year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                      {int(id), QString::fromLatin1(su), QString::fromLatin1(au)});
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK) SELECT ID, ID FROM tbRozpocUcty"));
    }
};

// 326, 474 and 476 are settlement accounts: an entry against one of them
// naming an invoice on its posting side pays it outside the invoice books
// (with the amount negated, leaving it unposted and owing more) and posts
// it only when made through its book.
TEST_F(SettlementAccountTest, AnEntryAgainst326Or474Or476PaysOutsideTheBookAndPostsThroughIt)
{
    for (const auto& [id, su] : {std::pair{50, "326"}, std::pair{51, "474"}, std::pair{52, "476"}}) {
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                  {id, QString::fromLatin1(su)});
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK) VALUES (?, ?)"), {id, id});
    }
    struct Case {
        int id;
        int book;
        int ucet;
        int journal; // 60 an internal journal, else the invoice's book
        double uhrada;
        double posted;
    };
    QList<Case> cases;
    int id = 1;
    for (const int ucet : {50, 51, 52})
        for (const int book : {50, 51})
            for (const bool cezKnihu : {false, true}) {
                const double suma = book == 50 ? 80 : 100;
                cases.append({id++, book, ucet, cezKnihu ? book : 60, cezKnihu ? 0 : -suma, cezKnihu ? suma : 0});
            }
    for (const Case& c : cases) {
        const double suma = c.book == 50 ? 80 : 100;
        invoice({c.id, c.book, suma});
        const int through = c.journal == 60 ? 0 : c.book;
        entry(c.book == 51 ? Entry{c.journal, through, suma, 51, c.id, 0, 0, U311, c.ucet}
                           : Entry{c.journal, through, suma, 0, 0, 50, c.id, c.ucet, U321});
    }
    const QStringList unposted = keys(sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur());
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.book).arg(c.ucet).arg(c.journal).toStdString());
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT coalesce(Uhrada, 0) FROM tbKnihFaktur WHERE ID = ?"), {c.id})
                             .toDouble(),
                         c.uhrada);
        EXPECT_DOUBLE_EQ(year.rows(sql.getZauctovanieDokladu(QString::number(c.book), QString::number(c.id),
                                                             c.book == 50))
                             .value(0)
                             .value(QStringLiteral("Ciastka"))
                             .toDouble(),
                         c.posted);
        EXPECT_EQ(unposted.contains(QStringLiteral("%1 %2").arg(c.book == 50 ? "FaP" : "FaV").arg(c.id)), c.posted == 0);
    }
}

// A reversal alone: an issued invoice of 200.00 + 46.00 posted in February
// with its VAT line and declared there, its posting reversed in March. It
// keeps its posting date, so February's return holds its VAT and March's
// nothing, while the books' VAT (343) comes to 0.00: the two differ by
// 46.00 until it is posted again in April, which no return declares.
TEST_F(SettlementAccountTest, AReversalAloneLeavesTheInvoiceDeclaredInItsMonth)
{
    invoice({1, 51, 246});
    year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, DanTyp,"
                             " PrenesDanPov, OdpDan) VALUES (1, 51, 1, 200, 23, 46, '03', 0, 0)"));
    const auto zaucto = [&](int mesiac, double zaklad, double dph) {
        const QString datum = QDate(2024, mesiac, 10).toString(Qt::ISODate);
        const QByteArray d = datum.toLatin1();
        for (const auto& [ucet, suma] : {std::pair{int(U602), zaklad}, std::pair{int(U343), dph}}) {
            const qint64 zapis = nextEntry;
            entry({51, 51, suma, 51, 1, 0, 0, U311, ucet, d.constData()});
            year.exec(QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = ? WHERE ID = ?"), {mesiac, zapis});
            year.exec(sql.getUpdateDatumZauctDokladu(51, 1, false, zapis));
        }
    };
    const auto priznane = [&](int mesiac) {
        double dph = 0;
        for (const QVariantMap& r : year.rows(sql.getSumyRozpisDPHPodlaDanTyp(
                 QDate(2024, mesiac, 1).toString(QStringLiteral("dd.MM.yyyy")),
                 QDate(2024, mesiac, 1).addMonths(1).toString(QStringLiteral("dd.MM.yyyy")))))
            dph += r.value(QStringLiteral("SumaDPH")).toDouble();
        return dph;
    };
    const auto vKnihach = [&](int doMesiaca) {
        double dph = 0;
        for (int m = 1; m <= doMesiaca; ++m)
            dph += year.value(QStringLiteral("SELECT coalesce(%1, 0) - coalesce(%2, 0) FROM tbUctOsnova WHERE ID = ?")
                                  .arg(sqlcmd::dalColumn(m), sqlcmd::maDatColumn(m)),
                              {int(U343)})
                       .toDouble();
        return dph;
    };
    zaucto(2, 200, 46);
    zaucto(3, -200, -46);
    EXPECT_EQ(year.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = 1")).toString(),
              QStringLiteral("2024-02-10"));
    EXPECT_DOUBLE_EQ(priznane(2), 46);
    EXPECT_DOUBLE_EQ(priznane(3), 0);
    EXPECT_DOUBLE_EQ(vKnihach(3), 0);
    EXPECT_DOUBLE_EQ(priznane(2) + priznane(3) - vKnihach(3), 46) << "the declared VAT beyond the books'";
    zaucto(4, 200, 46);
    EXPECT_DOUBLE_EQ(priznane(4), 0);
    EXPECT_DOUBLE_EQ(priznane(2) + priznane(3) + priznane(4) - vKnihach(4), 0);
}

// An entry of a bank or internal journal naming an invoice on its posting
// side posts it only against an account the document itself is booked to
// (revenue, expense, taxes, assets, accruals); against money or any other
// settlement, advance or loan account it pays it with the amount negated.
// Each invoice is posted through its book in February and paid through the
// bank; the entry of the case comes in March. Judged by what is paid and
// posted, the checks, the partner statement and the posting date.
TEST_F(SettlementAccountTest, AnEntryAgainstAnotherSettlementAccountPaysItDoesNotPost)
{
    struct Case {
        int id;
        int book;     // 51 issued (posted on the debit side), 50 received (on the credit side)
        double total;
        double paid;  // before the entry, from the account zKoho
        int other;    // the account on the entry's other side
        double ciastka;
        double uhrada; // what is paid afterwards
        double posted; // what is posted afterwards
        const char* why;
        int zKoho = U221;
    };
    const Case cases[] = {
        {1, 51, 100, 150, U379, 50, 100, 100, "customer's overpayment re-booked to 379"},
        {2, 50, 80, 100, U378, 20, 80, 80, "supplier's overpayment re-booked to a claim on 378"},
        {3, 51, 1000, 300, U324, 300, 0, 1000, "an advance's settlement undone", U324},
        {4, 50, 80, 100, U365, 20, 80, 80, "re-booked to an employee"},
        {5, 50, 80, 100, U325, 20, 80, 80, "re-booked to another payable"},
        {6, 51, 100, 150, U395, 50, 100, 100, "re-booked to a partner's account"},
        {7, 50, 80, 100, U231, 20, 80, 80, "re-booked to a short-term loan"},
        {8, 50, 80, 100, U461, 20, 80, 80, "re-booked to a bank loan"},
        {9, 51, 100, 100, U604, 20, 100, 120, "revenue: posts"},
        {10, 51, 100, 100, U343, 20, 100, 120, "VAT: posts"},
        {11, 51, 100, 100, U663, 20, 100, 120, "an exchange gain: posts"},
        {12, 50, 80, 80, U381, 20, 80, 100, "accruals: post"},
        {13, 50, 80, 80, U042, 20, 80, 100, "an asset being acquired: posts"},
        // Stock and securities (25x) are what a document is booked to, as
        // are the closing and internal accounts of classes 7 to 9.
        {14, 51, 100, 100, U251, 20, 100, 120, "securities held for trading: post"},
        {15, 50, 80, 80, U253, 20, 80, 100, "securities bought: post"},
        {16, 51, 100, 100, U701, 20, 100, 120, "class 7: posts"},
        {17, 50, 80, 80, U801, 20, 80, 100, "class 8: posts"},
        {18, 51, 100, 100, U901, 20, 100, 120, "class 9: posts"},
        // The synthetic account decides, whatever the analytic one.
        {19, 51, 100, 150, U379100, 50, 100, 100, "re-booked to the analytic 379/100, paid from 221/001",
         U221001},
        {20, 50, 80, 100, U221001, 20, 80, 80, "the supplier sends money back to the analytic 221/001", U221001},
        {21, 51, 100, 100, U604001, 20, 100, 120, "revenue on the analytic 604/001: posts"},
        {22, 51, 100, 100, U343002, 20, 100, 120, "VAT on the analytic 343/002: posts"},
    };
    for (const Case& c : cases) {
        invoice({c.id, c.book, c.total});
        const bool vydana = c.book == 51;
        entry(vydana ? Entry{51, 51, c.total, 51, c.id, 0, 0, U311, U602, "2024-02-10"}
                     : Entry{50, 50, c.total, 0, 0, 50, c.id, U518, U321, "2024-02-10"});
        entry(vydana ? Entry{2, 0, c.paid, 0, 0, 51, c.id, c.zKoho, U311, "2024-02-20"}
                     : Entry{2, 0, c.paid, 50, c.id, 0, 0, U321, c.zKoho, "2024-02-20"});
        year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2024-02-10' WHERE ID = ?"), {c.id});
        const qint64 id = nextEntry;
        entry(vydana ? Entry{2, 0, c.ciastka, 51, c.id, 0, 0, U311, c.other, "2024-03-15"}
                     : Entry{2, 0, c.ciastka, 0, 0, 50, c.id, c.other, U321, "2024-03-15"});
        // The journal gives the document its posting date after the save.
        year.exec(sql.getUpdateDatumZauctDokladu(c.book, c.id, !vydana, id));
    }
    QSet<int> listed;
    for (const db::Statement& st : {sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur(),
                                    sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka(),
                                    sql.getNadmerneUhradeneUdajeAllKnihaFaktur(),
                                    sql.getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj(),
                                    sql.getZleUhradeneUdajeFaPFaVDoPDoV()})
        for (const QVariantMap& r : year.rows(st))
            listed.insert(r.value(QStringLiteral("ID")).toInt());
    // The statements of partner accounts with the settled invoices left out.
    const QString od = QStringLiteral("01.01.2024"), doo = QStringLiteral("01.01.2025");
    const QString ano = QStringLiteral("Áno"), nie = QStringLiteral("Nie");
    QSet<QString> otvoreneNaVypise;
    for (const db::Statement& st :
         {sql.getTlacSaldoKontoOdberatelia(od, doo, nie, ano, ano, QStringLiteral("-100000"), QStringLiteral("0"),
                                          QStringLiteral("00000000"), QDate(2024, 12, 31)),
          sql.getTlacSaldoKontoDodavatelia(od, doo, nie, ano, ano, QStringLiteral("-100000"), QStringLiteral("0"),
                                           QStringLiteral("00000000"), QDate(2024, 12, 31))})
        for (const QVariantMap& r : year.rows(st))
            otvoreneNaVypise.insert(r.value(QStringLiteral("Cislo")).toString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const bool settled = c.uhrada == c.total && c.posted == c.total;
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {c.id}).toDouble(),
                         c.uhrada);
        EXPECT_DOUBLE_EQ(year.rows(sql.getZauctovanieDokladu(QString::number(c.book), QString::number(c.id),
                                                             c.book == 50))
                             .value(0)
                             .value(QStringLiteral("Ciastka"))
                             .toDouble(),
                         c.posted);
        EXPECT_EQ(listed.contains(c.id), !settled);
        EXPECT_EQ(otvoreneNaVypise.contains(QStringLiteral("%1").arg(c.id, 10, 10, QLatin1Char('0'))), !settled);
        EXPECT_EQ(year.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {c.id}).toString(),
                  QStringLiteral("2024-02-10"));
    }
}

// ---- the open rule ---------------------------------------------------------------

class OpenInvoiceRuleTest : public ChecksFixture {};

TEST_F(OpenInvoiceRuleTest, AgreesWithTheUhradaTheDatabaseKeeps)
{
    struct Case {
        Invoice doc;
        QList<Entry> entries;
        bool open;
        const char* why;
    };
    // Each invoice is posted through its own book first; that is no payment.
    const Case cases[] = {
        {{1, 51, 100}, {{2, 0, 100, 0, 0, 51, 1}}, false, "paid in full"},
        {{2, 51, 100}, {{2, 0, 60, 0, 0, 51, 2}}, true, "paid in part"},
        {{3, 51, 100}, {{2, 0, 60, 0, 0, 51, 3}, {3, 0, 40, 53, 90, 51, 3}}, false, "paid and offset"},
        {{4, 51, 100}, {{3, 0, 30, 53, 91, 51, 4}}, true, "offset in part"},
        {{5, 51, 100}, {{3, 0, -100, 51, 5, 53, 92}}, false, "offset on its own side, the amount negated"},
        {{6, 51, 100}, {{2, 0, 120, 0, 0, 51, 6}}, false, "overpaid"},
        {{7, 51, 100}, {}, true, "nothing paid"},
        {{8, 51, 100}, {{51, 51, 100, 0, 0, 51, 8}}, true, "an entry through the book is no payment"},
        {{9, 50, 80}, {{2, 0, 80, 50, 9}}, false, "received, paid in full"},
        {{10, 50, 80}, {{3, 0, -30, 52, 93, 50, 10}}, true, "received, offset in part on its own side"},
        {{11, 52, -40}, {{2, 0, -40, 52, 11}}, false, "received credit note refunded"},
        {{12, 53, -40}, {{2, 0, -10, 0, 0, 53, 12}}, true, "issued credit note refunded in part"},
        {{13, 51, 100.004}, {{2, 0, 100, 0, 0, 51, 13}}, false, "within the cent"},
        {{14, 51, 100.01}, {{2, 0, 100, 0, 0, 51, 14}}, true, "a cent short"},
        {{15, 51, 100}, {{2, 0, 33.333, 0, 0, 51, 15}, {2, 0, 33.333, 0, 0, 51, 15}, {2, 0, 33.333, 0, 0, 51, 15}},
         true, "each payment counts rounded to the cent"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        const bool received = c.doc.book == 50 || c.doc.book == 52;
        entry(received ? Entry{c.doc.book, c.doc.book, c.doc.sumSDph, 0, 0, c.doc.book, c.doc.id}
                       : Entry{c.doc.book, c.doc.book, c.doc.sumSDph, c.doc.book, c.doc.id});
        for (const Entry& e : c.entries)
            entry(e);
    }
    const QString open = SQLUzavierkaCommands::otvorenaFakturaPodmienka(QStringLiteral("f"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QList<QVariantMap> r =
            year.rows(QStringLiteral("SELECT f.SumSDph, f.Uhrada, CASE WHEN %1 THEN 1 ELSE 0 END AS otvorena"
                                     " FROM tbKnihFaktur f WHERE f.ID = ?")
                          .arg(open),
                      {c.doc.id});
        ASSERT_EQ(r.size(), 1);
        const double sum = r.first().value(QStringLiteral("SumSDph")).toDouble();
        const double uhrada = r.first().value(QStringLiteral("Uhrada")).toDouble();
        const bool byUhrada = double(CService::RoundD(std::fabs(sum), 2)) - std::fabs(uhrada) > 0.005;
        EXPECT_EQ(r.first().value(QStringLiteral("otvorena")).toInt() == 1, c.open);
        EXPECT_EQ(byUhrada, c.open) << "Uhrada " << uhrada;
    }
}

// ---- what is owed on ------------------------------------------------------------------

class OwedInvoiceTest : public ChecksFixture {};

// One rule of what is owed on, for the checks and the carry-over: the
// carry-over takes exactly the invoices the year-progress check lists as
// unpaid or as paid in part (not beyond), but for the advance invoices,
// which the year's closing names instead. A cancelled invoice and a
// document of 0.00 are owed nothing: listed by no check, never carried.
TEST_F(OwedInvoiceTest, TheCarryOverTakesWhatTheChecksCallOpen)
{
    struct Case {
        Invoice doc;
        QList<double> payments; // through the bank, on its paying side
        const char* lists;      // U unpaid, H paid in part or beyond, O beyond
        bool carried;
        bool named; // by the year's closing: an advance invoice left behind
        const char* why;
    };
    const Case cases[] = {
        {{1, 51, 100}, {}, "U", true, false, "nothing paid"},
        {{2, 51, 100}, {40}, "H", true, false, "paid in part"},
        {{3, 51, 100}, {100}, "", false, false, "paid"},
        {{4, 51, 100}, {150}, "HO", false, false, "paid beyond its total"},
        {{5, 51, 100}, {-100}, "H", true, false, "paid -100.00: 200.00 owed"},
        {{6, 53, -50}, {}, "U", true, false, "a credit note, nothing refunded"},
        {{7, 51, 246, "2024-03-04", 1}, {}, "", false, false, "cancelled"},
        {{8, 50, 246, "2024-03-04", 1}, {100}, "", false, false, "cancelled, paid in part"},
        {{9, 51, 0}, {}, "", false, false, "of 0.00"},
        {{10, 50, 0.004}, {}, "", false, false, "of 0.00 in cents"},
        {{11, 53, -0.004}, {}, "", false, false, "a credit note of 0.00 in cents"},
        {{12, 51, 500, "2024-03-04", 0, 1}, {}, "U", false, true, "an advance invoice, nothing paid"},
        {{13, 51, 300, "2024-03-04", 0, 1}, {120}, "", false, true, "an advance invoice paid in part"},
        {{14, 51, 200, "2024-03-04", 0, 1}, {200}, "", false, false, "an advance invoice paid"},
        {{15, 51, 400, "2024-03-04", 1, 1}, {}, "", false, false, "an advance invoice cancelled"},
        {{16, 51, 0, "2024-03-04", 0, 1}, {}, "", false, false, "an advance invoice of 0.00"},
        {{17, 50, 200, "2024-03-04", 0, 1}, {}, "U", false, true, "a received advance invoice, nothing paid"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        const bool received = c.doc.book == 50 || c.doc.book == 52;
        for (const double p : c.payments)
            entry(received ? Entry{2, 0, p, c.doc.book, c.doc.id} : Entry{2, 0, p, 0, 0, c.doc.book, c.doc.id});
    }
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumVystav = DatumZaknihovania"));
    const auto ids = [this](const db::Statement& st) {
        QSet<int> out;
        for (const QVariantMap& r : year.rows(st))
            out.insert(r.value(QStringLiteral("ID")).toInt());
        return out;
    };
    const QSet<int> neuhradene = ids(sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka());
    const QSet<int> ciastocne = ids(sql.getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka());
    const QSet<int> nadmerne = ids(sql.getNadmerneUhradeneUdajeAllKnihaFaktur());
    const QSet<int> zalohove = ids(sql.getNeuhradeneZalohoveFaktury());
    QVariantList roky;
    const QSet<int> prenasane =
        ids(db::Statement{CUzavierkaTbUctovDennik::dlhujuceFaktury(QString(), {2024}, roky), roky, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int id = c.doc.id;
        EXPECT_EQ(neuhradene.contains(id), std::strchr(c.lists, 'U') != nullptr);
        EXPECT_EQ(ciastocne.contains(id), std::strchr(c.lists, 'H') != nullptr);
        EXPECT_EQ(nadmerne.contains(id), std::strchr(c.lists, 'O') != nullptr);
        EXPECT_EQ(prenasane.contains(id), c.carried) << "carried over";
        EXPECT_EQ(zalohove.contains(id), c.named) << "named by the year's closing";
        // The one rule: what the checks call open, the carry-over takes or
        // the closing names.
        const bool otvorena = neuhradene.contains(id) || (ciastocne.contains(id) && !nadmerne.contains(id));
        EXPECT_EQ(otvorena, c.doc.zalohova ? zalohove.contains(id) && neuhradene.contains(id) : prenasane.contains(id));
    }
    // The closing's list: the columns of the paid-in-part list, by number.
    const db::Statement st = sql.getNeuhradeneZalohoveFaktury();
    EXPECT_FALSE(st.hasValues());
    // An issued advance invoice by the mark of its own list, in every check.
    EXPECT_EQ(listed(st), "FaZ 12, FaZ 13, FaP 17");
    EXPECT_EQ(db::Query(year.conn(), st.sql).columnNames().join(QLatin1Char(',')).toStdString(),
              "ID,Cislo,DatumZaknihovania,CUD,Popis,VarSymb,Suma,SumSDph,Ciastka");
    EXPECT_EQ(row(st, QStringLiteral("FaZ 13")).value(QStringLiteral("Ciastka")).toString().toStdString(), "120.00");
    const QStringList neuhradeneKluce = keys(sql.getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka());
    EXPECT_TRUE(neuhradeneKluce.contains(QStringLiteral("FaZ 12"))) << neuhradeneKluce.join(", ").toStdString();
    EXPECT_TRUE(neuhradeneKluce.contains(QStringLiteral("FaV 1"))) << neuhradeneKluce.join(", ").toStdString();
}

} // namespace
