#include "SQLCommandU.h"

#include "DbStatement.h"
#include "PlatformErrors.h"
#include "SQLCommandTestSupport.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>

using testsupport::YearDbTest;

namespace {

const SQLCodeListCommands& cmd()
{
    return CSQLCommand::instance();
}

// "Cislo/DanTyp" of every row of a query, in order.
QStringList listed(testsupport::YearDb& year, const db::Statement& st)
{
    QStringList out;
    for (const QVariantMap& r : year.rows(st))
        out << r.value(QStringLiteral("Cislo")).toString() + QLatin1Char('/')
                   + (r.value(QStringLiteral("DanTyp")).isNull() ? QStringLiteral("<null>")
                                                                  : r.value(QStringLiteral("DanTyp")).toString());
    return out;
}

int num(testsupport::YearDb& year, const db::Statement& st)
{
    const QList<QVariantMap> r = year.rows(st);
    return r.isEmpty() ? -1 : r.first().value(QStringLiteral("num")).toInt();
}

class CodeListChecks : public YearDbTest {
protected:
    // An invoice of a book, issued and posted the same day unless a posting
    // date is given; zahranicne null leaves the flag null.
    void invoice(int id, int book, const char* cislo, const char* datum, const QVariant& zahranicne,
                 const char* zauct = nullptr)
    {
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                                 " Zahranicne) VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, book, QString::fromLatin1(cislo), QString::fromLatin1(datum),
                   QString::fromLatin1(zauct ? zauct : datum), zahranicne});
    }
    // A VAT breakdown line of the invoice; null values are stored as null.
    void line(int invoiceId, int book, const QVariant& danTyp, const QVariant& sumaDph,
              const QVariant& prenes = QVariant(), const QVariant& sadzba = QVariant())
    {
        year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (TableID, TableInID, DanTyp, SumaDPH, PrenesDanPov,"
                                 " SadzdbaDane) VALUES (?, ?, ?, ?, ?, ?)"),
                  {book, invoiceId, danTyp, sumaDph, prenes, sadzba});
    }
    // A cash document of desk 31 posted on zauct.
    void cash(int id, const char* cislo, const char* zauct)
    {
        year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, DatumZauct)"
                                 " VALUES (?, 31, 1, ?, ?, ?)"),
                  {id, QString::fromLatin1(cislo), QString::fromLatin1(zauct), QString::fromLatin1(zauct)});
    }
};

} // namespace

// --- VAT-type checks ------------------------------------------------------------------

TEST_F(CodeListChecks, EachCheckListsTheLinesThatDoNotFitTheirDocument)
{
    const QVariant nul;
    const QString t01 = QStringLiteral("01");
    // March 2025.
    invoice(1, 50, "F001", "2025-03-10", 1); // foreign: '05' fits, '01' does not
    line(1, 50, QStringLiteral("05"), 20.0);
    line(1, 50, t01, 20.0);
    invoice(2, 50, "F002", "2025-03-11", 0); // domestic reverse charge
    line(2, 50, QStringLiteral("00"), 20.0, 1);
    invoice(3, 52, "F003", "2025-03-12", 0); // domestic credit note, no VAT
    line(3, 52, t01, 0.0);
    invoice(4, 50, "F004", "2025-04-01", 0); // the day after the period
    line(4, 50, t01, 5.0);
    line(4, 50, t01, 0.0);
    invoice(5, 50, "F005", "2025-03-13", nul); // no flag: domestic
    line(5, 50, t01, 5.0);
    invoice(6, 50, "F006", "2025-03-14", 1);
    line(6, 50, QStringLiteral("05a"), 3.0);
    invoice(7, 50, "F007", "2025-03-15", 0); // a null reverse-charge flag is none
    line(7, 50, QStringLiteral("20"), 10.0);
    line(7, 50, QStringLiteral("24"), 10.0);
    line(7, 50, QStringLiteral("23b"), 10.0);
    invoice(8, 51, "F008", "2025-03-15", 1); // an issued invoice is never checked
    line(8, 51, QStringLiteral("99"), 5.0);
    line(8, 51, QStringLiteral("99"), 0.0);
    invoice(9, 52, "F009", "2025-03-16", 0); // a line without a type, one without an amount
    line(9, 52, nul, 7.0);
    line(9, 52, t01, nul);
    invoice(10, 50, "F000", "2025-02-28", 1); // the day before the period
    line(10, 50, t01, 5.0);

    const QString from = QStringLiteral("2025-03-01");
    const QString to = QStringLiteral("2025-04-01");
    const SQLCodeListCommands& c = cmd();
    const struct {
        const char* member;
        db::Statement st;
        QStringList expected;
    } cases[] = {
        {"0705", c.getControllDanTyp0705(from, to), {"F001/01", "F006/05a"}},
        {"070505a", c.getControllDanTyp070505a(from, to), {"F001/01"}},
        {"2225", c.getControllDanTyp2225(from, to), {"F005/01", "F007/20", "F007/23b", "F009/<null>"}},
        {"2023", c.getControllDanTyp2023(from, to), {"F005/01", "F007/24", "F007/23b", "F009/<null>"}},
        {"2020a2323a23b23c", c.getControllDanTyp2020a2323a23b23c(from, to), {"F005/01", "F007/24", "F009/<null>"}},
        {"00", c.getControllDanTyp00(from, to), {"F003/01", "F009/01"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.member);
        EXPECT_EQ(listed(year, k.st), k.expected);
    }

    // The columns the print table takes.
    const QList<QVariantMap> rows = year.rows(c.getControllDanTyp00(from, to));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(rows[0].value(QStringLiteral("DennikCislo")).toInt(), 52);
    EXPECT_EQ(rows[0].value(QStringLiteral("DatumVystav")).toString(), QStringLiteral("2025-03-12"));

    // The period is required and is a date.
    EXPECT_THROW(c.getControllDanTyp00(QString(), to), platform::ConvertError);
    EXPECT_THROW(c.getControllDanTyp0705(from, QStringLiteral("apríl")), platform::ConvertError);
}

// A line whose rate is another rate of its period than its type's row takes
// would land in that other row: the foreign check names those of foreign
// received documents, the domestic check those of every other document the
// return sums. Rates of an earlier period (a correction), 0 and no rate are
// not judged. A line of a type its period's layout does not have yet is
// named whatever its rate.
TEST_F(CodeListChecks, ALineWhoseRateCannotBelongToItsTypeIsNamed)
{
    struct Case {
        const char* cislo;
        int book; // 31: a cash receipt
        int foreign;
        int reverse;
        const char* typ;
        QVariant sadzba;
        bool named;
    };
    // March 2024: one row of the reduced rates (10, 5), one of the basic 20.
    // July 2025: 01 5 %, 01a 19 %, 03 23 %, as 05, 05a, 07; 09 23 %, 09a 19 %, 09b 5 %.
    const struct {
        const char* den;
        const char* from;
        const char* to;
        bool od07_2025;
        QList<Case> cases;
    } periods[] = {
        {"2024-03-10",
         "2024-03-01",
         "2024-04-01",
         false,
         {{"A1", 51, 0, 0, "01", 20, true},
          {"A2", 51, 0, 0, "01", 10, false},
          {"A3", 51, 0, 0, "01", 5, false},
          {"A4", 53, 0, 0, "03", 10, true},
          {"A5", 51, 0, 0, "03", 20, false},
          {"A6", 51, 0, 0, "03", 19, false},
          {"A7", 31, 0, 0, "03", 5, true},
          {"A8", 50, 1, 0, "05", 20, true},
          {"A9", 50, 1, 0, "07", 20, false},
          {"B1", 50, 0, 1, "09", 10, false},
          {"B2", 51, 0, 0, "01", 0, false},
          {"B3", 51, 0, 0, "01", QVariant(), false},
          // Types of July 2025, which the return of March 2024 does not have
          // yet, at any rate or none.
          {"B4", 51, 0, 0, "01a", 10, true},
          {"B5", 31, 0, 0, "01a", 10, true},
          {"B6", 50, 0, 1, "09b", 5, true},
          {"B7", 50, 1, 0, "05a", 10, true},
          {"B8", 53, 0, 0, "20a", QVariant(), true}}},
        {"2025-07-10",
         "2025-07-01",
         "2025-08-01",
         true,
         {{"C1", 51, 0, 0, "01", 23, true},
          {"C2", 51, 0, 0, "01", 5, false},
          {"C3", 51, 0, 0, "01a", 5, true},
          {"C4", 51, 0, 0, "01a", 19, false},
          {"C5", 53, 0, 0, "03", 19, true},
          {"C6", 51, 0, 0, "03", 20, false},
          {"C7", 31, 0, 0, "01", 23, true},
          {"C8", 31, 0, 0, "01a", 19, false},
          {"C9", 50, 1, 0, "05", 23, true},
          {"D1", 50, 1, 0, "05a", 19, false},
          {"D2", 50, 0, 1, "09b", 23, true},
          {"D3", 50, 0, 1, "09", 23, false},
          {"D4", 50, 0, 1, "09a", 5, true}}},
    };
    int id = 0;
    for (const auto& p : periods) {
        SCOPED_TRACE(p.den);
        QStringList foreign, domestic;
        for (const Case& c : p.cases) {
            ++id;
            if (c.book == 31)
                cash(id, c.cislo, p.den);
            else
                invoice(id, c.book, c.cislo, p.den, c.foreign);
            line(id, c.book, QString::fromLatin1(c.typ), 10.0, c.reverse, c.sadzba);
            if (c.named)
                (c.foreign ? foreign : domestic) << QString::fromLatin1(c.cislo) + QLatin1Char('/')
                                                        + QString::fromLatin1(c.typ);
        }
        const QString from = QString::fromLatin1(p.from);
        const QString to = QString::fromLatin1(p.to);
        if (p.od07_2025) {
            EXPECT_EQ(listed(year, cmd().getControllDanTyp070505a(from, to)), foreign);
            EXPECT_EQ(listed(year, cmd().getControllDanTyp2020a2323a23b23c(from, to)), domestic);
        } else {
            EXPECT_EQ(listed(year, cmd().getControllDanTyp0705(from, to)), foreign);
            EXPECT_EQ(listed(year, cmd().getControllDanTyp2023(from, to)), domestic);
            EXPECT_EQ(listed(year, cmd().getControllDanTyp2225(from, to)), domestic);
        }
    }
}

TEST_F(CodeListChecks, ChecksTakeTheDocumentsTheReturnSums)
{
    // Every one foreign with a wrong type: listed exactly when the return
    // sums it.
    invoice(1, 50, "J01", "2026-06-28", 1, "2026-07-02"); // issued June, posted July
    invoice(2, 50, "J02", "2026-07-05", 1, "2026-08-01"); // issued July, posted August
    invoice(3, 50, "J03", "2026-07-06", 1);
    invoice(4, 50, "J04", "2026-07-07", 1);
    invoice(5, 52, "J05", "2026-07-08", 1);
    invoice(6, 50, "J06", "2026-07-09", 1);
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET Storno = 1 WHERE ID = 3"));
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET Zalohova = 1 WHERE ID = 4"));
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET OldYear = 1 WHERE ID = 5"));
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET Storno = 0, Zalohova = NULL, OldYear = 0 WHERE ID = 6"));
    for (int id = 1; id <= 6; ++id)
        line(id, id == 5 ? 52 : 50, QStringLiteral("01"), 5.0);

    const struct {
        const char* from;
        const char* to;
        QStringList expected;
    } cases[] = {
        {"2026-06-01", "2026-07-01", {}},
        {"2026-07-01", "2026-08-01", {"J01/01", "J06/01"}},
        {"2026-08-01", "2026-09-01", {"J02/01"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.from);
        EXPECT_EQ(listed(year, cmd().getControllDanTyp070505a(QString::fromLatin1(k.from), QString::fromLatin1(k.to))),
                  k.expected);
    }
}

// --- item kinds -------------------------------------------------------------------------

TEST_F(CodeListChecks, ItemKindsLoadAllOrThoseChangedAfterTheStamp)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbDruh"));
    year.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh, ModifyDate) VALUES"
                             " (1, 'Tovar', '2024-03-01 10:00:00.000'),"
                             " (2, 'Služby', '2024-03-05 12:30:00.000'),"
                             " (3, 'Materiál', '2024-03-05 12:30:00.250')"));
    auto ids = [&](const QString& stamp) {
        QList<int> out;
        for (const QVariant& v : year.column(c.getTbDruh(stamp), QStringLiteral("ID")))
            out << v.toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(QString()), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids(QStringLiteral("2024-03-05 12:30:00")), (QList<int>{3}));
    EXPECT_EQ(ids(QStringLiteral("05.03.2024 12:29:59")), (QList<int>{2, 3}));
    EXPECT_EQ(ids(QStringLiteral("2024-03-06 00:00:00")), QList<int>{});

    // A new kind gets the next ID; a kind with an apostrophe is kept whole;
    // the text counts against every other kind.
    EXPECT_EQ(num(year, c.getTbDruhMaxId()), 4);
    year.exec(c.getInsertIntotbDruh(QString(), QStringLiteral("Kancelársky 'papier'")));
    EXPECT_EQ(year.cell(QStringLiteral("tbDruh"), 4, QStringLiteral("Druh")).toString(),
              QStringLiteral("Kancelársky 'papier'"));
    year.exec(c.getInsertIntotbDruh(QStringLiteral("2"), QStringLiteral("Práce")));
    EXPECT_EQ(year.cell(QStringLiteral("tbDruh"), 2, QStringLiteral("Druh")).toString(), QStringLiteral("Práce"));
    EXPECT_EQ(num(year, c.getCountDruhInTbDruh(QStringLiteral("Práce"), QStringLiteral("2"))), 0);
    EXPECT_EQ(num(year, c.getCountDruhInTbDruh(QStringLiteral("Práce"), QStringLiteral("-1"))), 1);
    EXPECT_EQ(num(year, c.getCountDruhInTbDruh(QStringLiteral("Práce"), QString())), 1);
    year.exec(c.deleteFromtbDruhByID(QStringLiteral("2")));
    EXPECT_EQ(ids(QString()), (QList<int>{1, 3, 4}));
}

// --- VAT rates and tax offices -------------------------------------------------------------

TEST_F(CodeListChecks, VatRateUniquenessUsageAndDelete)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                             " (1, 1, 'Základná', 20, 1), (2, 2, 'Stará', 10.5, 0), (3, 3, 'Nulová', 0, 1)"));
    line(7, 50, QStringLiteral("20"), 4.0);
    year.exec(QStringLiteral("UPDATE tbRozpisDPH SET SadzbaDPHID = 1"));

    const struct {
        const char* sadzba;
        const char* id;
        int expected;
    } cases[] = {
        {"20", "1", 0},   // its own rate
        {"20", "3", 1},   // another rate's
        {"10.5", "4", 1}, // an inactive rate still counts
        {"10", "4", 0},
        {"0", "", 1},     // no ID: every rate counts
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.sadzba) + " / " + k.id);
        EXPECT_EQ(num(year, c.getCountSadzbaInSadzDph(QString::fromLatin1(k.sadzba), QString::fromLatin1(k.id))),
                  k.expected);
    }
    EXPECT_EQ(num(year, c.getCountSadzbaDPHIDInRozpisDPH(QStringLiteral("1"))), 1);
    EXPECT_EQ(num(year, c.getCountSadzbaDPHIDInRozpisDPH(QStringLiteral("3"))), 0);
    year.exec(c.deleteFromtbSadzDphByID(QStringLiteral("3")));
    EXPECT_EQ(year.value(QStringLiteral("SELECT group_concat(ID) FROM tbSadzDph")).toString(), QStringLiteral("1,2"));

    year.exec(QStringLiteral("DELETE FROM tbDanUrad"));
    year.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov) VALUES (1, 'DÚ Žilina'), (2, 'DÚ Nitra')"));
    year.exec(c.deleteFromtbDanUradByID(QStringLiteral("1")));
    EXPECT_EQ(year.value(QStringLiteral("SELECT group_concat(ID) FROM tbDanUrad")).toString(), QStringLiteral("2"));
    EXPECT_THROW(c.deleteFromtbDanUradByID(QStringLiteral("1 OR 1=1")), platform::ConvertError);
}

// --- business partners ----------------------------------------------------------------------

TEST_F(CodeListChecks, PartnerIcoIsComparedWithoutLeadingZeros)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbObchPart"));
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES"
                             " (1, 'Alfa', '00000123'), (2, 'Beta', '36123456'), (3, 'Bez IČO', NULL)"));
    const struct {
        const char* ico;
        const char* id;
        int expected;
    } cases[] = {
        {"123", "-1", 1},      // typed unpadded, stored padded
        {"00000123", "-1", 1}, // padded as the editor saves it
        {"0123", "1", 0},      // the partner's own IČO
        {"123", "", 1},        // no ID: nothing excluded
        {"36123456", "1", 1},
        {"1230", "-1", 0},     // trailing zeros do count
        {"", "-1", 0},         // no IČO matches none
        {"00000000", "-1", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.ico) + " / " + k.id);
        EXPECT_EQ(num(year, c.getCountIcoInObchPart(QString::fromLatin1(k.ico), QString::fromLatin1(k.id))),
                  k.expected);
    }
}

TEST_F(CodeListChecks, EveryKindOfDocumentProtectsItsPartner)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbObchPart"));
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov) VALUES (1, 'Alfa'), (2, 'Beta')"));
    const QStringList tables{QStringLiteral("tbKnihFaktur"), QStringLiteral("tbPokladna"),
                             QStringLiteral("tbVzajomZapoc"), QStringLiteral("tbDodacList")};
    for (const QString& t : tables)
        year.exec(QStringLiteral("DELETE FROM ") + t);
    EXPECT_EQ(num(year, c.getPocetDokladovObchPart(QStringLiteral("1"))), 0);

    int expected = 0;
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        // Partner 1's document, and one of partner 2 that must not count.
        year.exec(QStringLiteral("INSERT INTO %1 (ID, ObchPartn_FK) VALUES (10, 1), (11, 2)").arg(t));
        ++expected;
        EXPECT_EQ(num(year, c.getPocetDokladovObchPart(QStringLiteral("1"))), expected);
    }
    // Only a partner that nothing points to is deleted.
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov) VALUES (3, 'Gama')"));
    EXPECT_EQ(num(year, c.getPocetDokladovObchPart(QStringLiteral("3"))), 0);
    year.exec(c.deleteFromtbObchPartByID(QStringLiteral("3")));
    EXPECT_EQ(year.value(QStringLiteral("SELECT group_concat(ID) FROM tbObchPart")).toString(), QStringLiteral("1,2"));
}

TEST_F(CodeListChecks, BicIsFoundByTheBankCodeWithoutLeadingZeros)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbBankUstav"));
    year.exec(QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES"
                             " (1, '0900', 'Slovenská sporiteľňa', 'GIBASKBX'),"
                             " (2, '1100', 'Tatra banka', 'TATRSKBX')"));
    const struct {
        const char* kod;
        const char* bic; // empty: no row
    } cases[] = {
        {"900", "GIBASKBX"}, {"0900", "GIBASKBX"}, {"00900", "GIBASKBX"}, {"1100", "TATRSKBX"},
        {"9000", ""},        {"", ""},             {"0000", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kod);
        const QVariantList bic = year.column(c.getBicByKodBanky(QString::fromLatin1(k.kod)), QStringLiteral("Bic"));
        if (*k.bic)
            EXPECT_EQ(bic, QVariantList{QString::fromLatin1(k.bic)});
        else
            EXPECT_TRUE(bic.isEmpty());
    }
}
