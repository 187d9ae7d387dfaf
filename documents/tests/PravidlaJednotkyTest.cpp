// The rules of an invoice line: what quantity, unit price, rate and a typed
// price make of the other amounts, read and rounded as decimals.
#include "PravidlaJednotky.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// What the editor does when quantity or unit price is left: the check
// rewrites and accepts the text, then rules V and C.
void opustitMnozstvo(PravidlaJednotky& p, TextyJednotky& t, const QString& typed)
{
    t.mnozstvo = PravidlaJednotky::zaokruhlit(typed, 2).value();
    p.prijatMnozstvo(t.mnozstvo);
    p.pravidloV(t);
    p.pravidloC(t, true, true, true);
}

void opustitCenu(PravidlaJednotky& p, TextyJednotky& t, const QString& typed)
{
    t.jednotkovaCena = PravidlaJednotky::zaokruhlit(typed, 4).value();
    p.prijatJednotkovuCenu(t.jednotkovaCena);
    p.pravidloV(t);
    p.pravidloC(t, true, true, true);
}

TEST(PravidlaJednotkyTest, QuantityAndUnitPriceMakeThePriceTheVatAndTheTolerance)
{
    struct Case {
        const char* name;
        bool platca;
        const char* nazov;
        const char* sadzba;
        const char* mnozstvo;
        const char* cena;
        // quantity, unit price, price without VAT, VAT, tolerance
        const char* m;
        const char* j;
        const char* c;
        const char* d;
        const char* t;
    };
    const Case cases[] = {
        {"2 × 10,5 at 20 %", true, "Tovar", "20", "2", "10,5", "2.00", "10.5000", "21.0000", "4.20", "0"},
        {"a half cent of VAT goes up", true, "Tovar", "20", "1", "0.6250", "1.00", "0.6250", "0.6300", "0.13", "0"},
        {"2,5 × 19,99 is 49.98 at 19 %", true, "Tovar", "19", "2,5", "19,99", "2.50", "19.9900", "49.9800", "9.50", "0"},
        {"1,5 × 66,67 is 100.01 at 23 %", true, "Tovar", "23", "1,5", "66,67", "1.50", "66.6700", "100.0100", "23.00",
         "0"},
        {"a part of a cent below the half", true, "Tovar", "20", "3", "0.3333", "3.00", "0.3333", "1.0000", "0.20", "0"},
        {"a quantity of 1,005 is 1.01", true, "Tovar", "20", "1,005", "1", "1.01", "1.0000", "1.0100", "0.20", "0"},
        {"a negative line", true, "Zľava", "20", "-1", "12.345", "-1.00", "12.3450", "-12.3500", "-2.47", "0"},
        {"without a name no price yet", true, "", "20", "2", "10,5", "2.00", "10.5000", "", "0.00", ""},
        {"not a VAT payer", false, "Tovar", "", "3", "1.5", "3.00", "1.5000", "4.5000", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PravidlaJednotky p(c.platca);
        TextyJednotky t;
        t.nazov = QString::fromUtf8(c.nazov);
        t.sadzba = QLatin1String(c.sadzba);
        opustitMnozstvo(p, t, QLatin1String(c.mnozstvo));
        opustitCenu(p, t, QLatin1String(c.cena));
        EXPECT_EQ(t.mnozstvo, QLatin1String(c.m));
        EXPECT_EQ(t.jednotkovaCena, QLatin1String(c.j));
        EXPECT_EQ(t.cenaBezDPH, QLatin1String(c.c));
        EXPECT_EQ(t.sumaDPH, QLatin1String(c.d));
        EXPECT_EQ(t.tolerancia, QLatin1String(c.t));
    }
}

// Quantity and unit price typed while the name is empty: the save completes
// the price (and VAT and tolerance) before its checks; leaving the quantity
// again after the name does it too.
TEST(PravidlaJednotkyTest, ThePriceOfALineWhoseNameCameLastIsCompleted)
{
    for (bool naSave : {true, false}) {
        SCOPED_TRACE(naSave ? "at the save" : "leaving the quantity again");
        PravidlaJednotky p(true);
        TextyJednotky t;
        t.sadzba = QStringLiteral("20");
        opustitMnozstvo(p, t, QStringLiteral("2"));
        opustitCenu(p, t, QStringLiteral("10,5"));
        ASSERT_TRUE(t.cenaBezDPH.isEmpty());
        t.nazov = QStringLiteral("Tovar");
        if (naSave)
            p.doplnit(t);
        else
            opustitMnozstvo(p, t, t.mnozstvo);
        EXPECT_EQ(t.cenaBezDPH, QStringLiteral("21.0000"));
        EXPECT_EQ(t.sumaDPH, QStringLiteral("4.20"));
        EXPECT_EQ(t.tolerancia, QStringLiteral("0"));
    }
}

TEST(PravidlaJednotkyTest, TheToleranceIsTheComputedVatMinusTheShownOneOnCents)
{
    struct Case {
        const char* sadzba;
        const char* cena;
        const char* dph;
        const char* t;
    };
    const Case cases[] = {{"20", "21", "4.20", "0"},    {"20", "21", "4.22", "-0.02"}, {"20", "21", "4.19", "0.01"},
                          {"20", "21", "3.2", "1"},     {"10", "0.05", "0", "0.01"},   {"20", "21", "", "4.2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dph);
        PravidlaJednotky p(true);
        TextyJednotky t;
        t.sadzba = QLatin1String(c.sadzba);
        t.cenaBezDPH = QLatin1String(c.cena);
        t.sumaDPH = QLatin1String(c.dph);
        p.pravidloT(t);
        EXPECT_EQ(t.tolerancia, QLatin1String(c.t));
    }
    // Without a price or a rate the tolerance stays.
    PravidlaJednotky p(true);
    TextyJednotky t;
    t.sadzba = QStringLiteral("20");
    t.tolerancia = QStringLiteral("x");
    p.pravidloT(t);
    EXPECT_EQ(t.tolerancia, QStringLiteral("x"));
}

// A typed price without VAT (the organisation that may type it) is taken on
// cents; the unit price follows it at two decimals, but not from an empty or
// zero quantity.
TEST(PravidlaJednotkyTest, ATypedPriceGivesTheUnitPriceUnlessTheQuantityIsZero)
{
    struct Case {
        const char* mnozstvo;
        const char* jednotkova;
        const char* cena;
        const char* j; // unit price afterwards
        const char* c; // price afterwards
        const char* d; // VAT at 20 %
    };
    const Case cases[] = {{"3.00", "", "10", "3.33", "10.0000", "2.00"},
                          {"3.00", "1.0000", "10,005", "3.34", "10.0100", "2.00"},
                          {"3.00", "1.0000", "10,004", "3.33", "10.0000", "2.00"},
                          {"0.00", "4.0000", "10", "4.0000", "10.0000", "2.00"},
                          {"", "4.0000", "10", "4.0000", "10.0000", "2.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnozstvo) + " " + c.cena);
        PravidlaJednotky p(true);
        TextyJednotky t;
        t.nazov = QStringLiteral("Tovar");
        t.sadzba = QStringLiteral("20");
        t.mnozstvo = QLatin1String(c.mnozstvo);
        t.jednotkovaCena = QLatin1String(c.jednotkova);
        t.cenaBezDPH = QLatin1String(c.cena);
        p.pravidloP(t);
        EXPECT_EQ(t.jednotkovaCena, QLatin1String(c.j));
        EXPECT_EQ(t.cenaBezDPH, QLatin1String(c.c));
        EXPECT_EQ(t.sumaDPH, QLatin1String(c.d));
    }
}

TEST(PravidlaJednotkyTest, TypedAmountsAreReadAsDecimals)
{
    EXPECT_EQ(PravidlaJednotky::zaokruhlit(QStringLiteral("1,005"), 2), QStringLiteral("1.01"));
    EXPECT_EQ(PravidlaJednotky::zaokruhlit(QStringLiteral("-1.005"), 2), QStringLiteral("-1.01"));
    EXPECT_EQ(PravidlaJednotky::zaokruhlit(QStringLiteral("0,00005"), 4), QStringLiteral("0.0001"));
    EXPECT_EQ(PravidlaJednotky::zaokruhlit(QStringLiteral(".5"), 2), QStringLiteral("0.50"));
    for (const char* zle : {"", "abc", "1.2.3", "1,2,3", "1e3", "-"})
        EXPECT_FALSE(PravidlaJednotky::zaokruhlit(QLatin1String(zle), 2).has_value()) << zle;
    EXPECT_EQ(PravidlaJednotky::cenaNaCenty(QStringLiteral("49,975")), QStringLiteral("49.9800"));
    EXPECT_EQ(PravidlaJednotky::cenaNaCenty(QStringLiteral("-100.005")), QStringLiteral("-100.0100"));
    EXPECT_FALSE(PravidlaJednotky::cenaNaCenty(QStringLiteral("x")).has_value());
    EXPECT_EQ(PravidlaJednotky::dphVCentoch(QStringLiteral("20"), QStringLiteral("0.6250")), 13);
    EXPECT_EQ(PravidlaJednotky::dphVCentoch(QStringLiteral("20"), QStringLiteral("-0.6250")), -13);
}

} // namespace
