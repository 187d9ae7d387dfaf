// Who holds a document's number, which number a series offers next and
// which text is proposed for a number typed by hand, over a year database.
#include "CislovanieDokladovU.h"

#include "YearDbFixture.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using cislovanie::Rad;

class CislovanieTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2026000001'"));
        year.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2026000003' WHERE Cislo = 54"));
        year.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000007' WHERE Cislo = 31"));
    }
    // A document of tbKnihFaktur; its symbol is its number unless given.
    void faktura(int id, int kniha, const char* cislo, bool zalohova = false, const char* datum = "2026-01-10",
                 const char* varSymb = nullptr, bool oldYear = false)
    {
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, Zalohova,"
                                 " OldYear) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(varSymb ? varSymb : cislo),
                   datum ? QVariant(QString::fromLatin1(datum)) : QVariant(), zalohova ? 1 : 0, oldYear ? 1 : 0});
    }
    std::optional<qint64> drzitel(const Rad& rad, const char* cislo, qint64 okrem = 0)
    {
        const auto d = cislovanie::drzitel(year.conn(), rad, QString::fromUtf8(cislo), okrem);
        return d ? std::optional<qint64>(d->id) : std::nullopt;
    }
};

// The rows that hold a number: a book's own documents with a date of issue,
// the advance invoices apart from the other issued invoices, a desk's own
// documents, the typed numbers and names of their whole table; never the
// document being saved itself.
TEST_F(CislovanieTest, WhoHoldsANumber)
{
    faktura(1, 51, "2026000001");
    faktura(2, 51, "2026000002", true);
    faktura(3, 50, "2026000002");
    faktura(4, 53, "2026000004", false, nullptr);
    year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav) VALUES"
                             " (10, 31, '0000000007', '2026-01-02'), (11, 32, '0000000008', '2026-01-02')"));
    year.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo) VALUES (20, 'DL-2')"));
    year.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo) VALUES (30, '0000000005')"));
    year.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo) VALUES (40, 'Marec', 1)"));

    struct Case {
        const char* name;
        Rad rad;
        const char* cislo;
        qint64 okrem;
        std::optional<qint64> drzi;
    };
    const Case cases[] = {
        {"issued invoice", cislovanie::vystavenyDoklad(51, false), "2026000001", 0, 1},
        {"the invoice itself", cislovanie::vystavenyDoklad(51, false), "2026000001", 1, std::nullopt},
        {"advance number among regular invoices", cislovanie::vystavenyDoklad(51, false), "2026000002", 0,
         std::nullopt},
        {"advance invoice", cislovanie::vystavenyDoklad(51, true), "2026000002", 0, 2},
        {"received invoice of its book", cislovanie::prijataFaktura(50), "2026000002", 0, 3},
        {"received book ignores the other book", cislovanie::prijataFaktura(52), "2026000002", 0, std::nullopt},
        {"no date of issue holds nothing", cislovanie::vystavenyDoklad(53, false), "2026000004", 0, std::nullopt},
        {"cash desk", cislovanie::pokladna(31), "0000000007", 0, 10},
        {"another desk", cislovanie::pokladna(31), "0000000008", 0, std::nullopt},
        {"delivery note", cislovanie::dodaciList(), "DL-2", 0, 20},
        {"delivery note by exact text", cislovanie::dodaciList(), "dl-2", 0, std::nullopt},
        {"offset", cislovanie::zapocet(), "0000000005", 0, 30},
        {"reminder's name", cislovanie::upomienka(), "Marec", 0, 40},
        {"the reminder itself", cislovanie::upomienka(), "Marec", 40, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drzitel(c.rad, c.cislo, c.okrem), c.drzi);
    }
    EXPECT_EQ(cislovanie::drzitel(year.conn(), cislovanie::vystavenyDoklad(51, false), "2026000001", 0)->datumVystav,
              QDate(2026, 1, 10));
}

// The series offers its value, or the first number above it that no
// document of the series holds and, for issued documents, whose variable
// symbol no issued document of any book has.
TEST_F(CislovanieTest, TheNextFreeNumberOfASeries)
{
    faktura(1, 51, "2026000001");                         // an invoice: credit notes and advances start at 2
    faktura(2, 53, "2026000002", false, "2026-01-10", "7"); // a credit note with another symbol
    faktura(3, 51, "2026000003", true);                     // an advance: its symbol is taken
    faktura(4, 50, "2026000004");                           // received: its symbol is the supplier's
    faktura(5, 51, "2026000005", false, "2026-01-10", nullptr, true); // last year's, still to be paid
    year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav) VALUES"
                             " (10, 31, '0000000007', '2026-01-02'), (11, 31, '8', '2026-01-02')"));

    struct Case {
        const char* name;
        Rad rad;
        qint64 okrem;
        const char* ocakavane;
    };
    const Case cases[] = {
        {"invoice after its own number and the advance's symbol", cislovanie::vystavenyDoklad(51, false), 0,
         "2026000002"},
        {"credit note past the symbols and its own numbers", cislovanie::vystavenyDoklad(53, false), 0,
         "2026000004"},
        {"advance from book 54 past every symbol", cislovanie::vystavenyDoklad(51, true), 0, "2026000004"},
        {"an advance may keep its own symbol", cislovanie::vystavenyDoklad(51, true), 3, "2026000003"},
        {"received book: its own numbers only", cislovanie::prijataFaktura(50), 0, "2026000001"},
        {"desk past its numbers, short ones too", cislovanie::pokladna(31), 0, "0000000009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cislovanie::dalsieVolneCislo(year.conn(), c.rad, c.okrem), QString::fromLatin1(c.ocakavane));
    }
    EXPECT_EQ(cislovanie::hodnotaRadu(year.conn(), cislovanie::vystavenyDoklad(51, true)), 2026000003);
    year.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = 'x' WHERE Cislo = 52"));
    EXPECT_EQ(cislovanie::hodnotaRadu(year.conn(), cislovanie::prijataFaktura(52)), 1);
    EXPECT_EQ(cislovanie::volneCislo(year.conn(), cislovanie::vystavenyDoklad(51, false), 2026000005, 0),
              QStringLiteral("2026000006"));
    EXPECT_TRUE(cislovanie::varSymbObsadeny(year.conn(), QStringLiteral("7"), 0));
    EXPECT_FALSE(cislovanie::varSymbObsadeny(year.conn(), QStringLiteral("7"), 2));
    EXPECT_FALSE(cislovanie::varSymbObsadeny(year.conn(), QStringLiteral("2026000004"), 0));
}

// A number or name typed by hand is counted up on its last digits, never
// narrower, past what other documents hold; without digits " 2" is added.
TEST_F(CislovanieTest, TheNextFreeTextOfANumberTypedByHand)
{
    year.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo) VALUES (1, 'DL-2'), (2, 'DL-3'), (3, '0099'),"
                             " (4, '9')"));
    year.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo) VALUES (40, 'Marec', 1), (41, 'Marec 2', 1)"));
    struct Case {
        Rad rad;
        const char* text;
        const char* navrh;
    };
    const Case cases[] = {
        {cislovanie::dodaciList(), "DL-2", "DL-4"},
        {cislovanie::dodaciList(), "0099", "0100"},
        {cislovanie::dodaciList(), "9", "10"},
        {cislovanie::upomienka(), "Marec", "Marec 3"},
        {cislovanie::zapocet(), "0000000005", "0000000006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cislovanie::dalsiVolnyText(year.conn(), c.rad, QString::fromUtf8(c.text), 0),
                  QString::fromUtf8(c.navrh));
    }
}

} // namespace
