// A year file as an earlier version left it, opened through the program's
// own connect: what upkeep the connect gives it, and what it tells once.
#include "StartUpSupport.h"

#include "GlobalVarU.h"
#include "SQLCommandU.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace startup;

namespace {

const QString kIco = QStringLiteral("12345678");

class StartUpOlderFileTest : public StartUpTest {
protected:
    QVariant hodnota(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(DM_AdsConn().getAdsConnection(), sql);
        q.bindAll(values);
        return q.next() ? q.value(0) : QVariant();
    }
    QStringList varovania() const { return testsupport::shownTexts(messages, QStringLiteral("warning")); }
};

// The earlier version set a posting date only through the document's own
// book: a received invoice posted in February and an issued one posted in
// March only through the bank journal have none, so every VAT return left
// them out. Its balance view and the triggers of the paid amount are an
// earlier build's. The connect gives each such document its first
// posting's date and names it once; a document with a date keeps it.
TEST_F(StartUpOlderFileTest, DocumentsPostedOnlyElsewhereGetTheirFirstPostingsDateAndAreNamedOnce)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), 2024);
    {
        db::Connection y(yearPath(kIco, 2024));
        const auto exec = [&y](const QString& sql, const QVariantList& values = {}) { y.execute({sql, values, {}}); };
        const QString faktura = QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, DatumZauct, SumSDph, SumBezDph,"
            " SumaDph, Storno, Zalohova, OldYear) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
        exec(faktura, {10, 50, QStringLiteral("5"), QStringLiteral("123"), QStringLiteral("2024-02-10"), QVariant(),
                       123, 100, 23});
        exec(faktura, {11, 51, QStringLiteral("2024001"), QStringLiteral("2024001"), QStringLiteral("2024-02-20"),
                       QVariant(), 246, 200, 46});
        // Posted through its book, with the date the earlier version gave it.
        exec(faktura, {12, 50, QStringLiteral("6"), QStringLiteral("124"), QStringLiteral("2024-01-05"),
                       QStringLiteral("2024-01-08"), 123, 100, 23});
        const QString rozpis = QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SumaDPH,"
                                              " DanTyp, PrenesDanPov, OdpDan) VALUES (?, ?, ?, ?, ?, ?, 0, 0)");
        exec(rozpis, {1, 50, 10, 100, 23, QStringLiteral("20")});
        exec(rozpis, {2, 51, 11, 200, 46, QStringLiteral("03")});
        exec(rozpis, {3, 50, 12, 100, 23, QStringLiteral("20")});
        const QString zaznam = QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, FaktKnih, Fakt_FK, Pr_FaktKnih,"
            " Pr_Fakt_FK, Ciastka, CezKniha, OldYear) VALUES (?, ?, ?, ?, 'Zápis', ?, ?, ?, ?, ?, ?, 0)");
        // The received invoice, in the bank journal: its VAT first, then its base.
        exec(zaznam, {1, 21, 1, QStringLiteral("2024-02-14"), 0, 0, 50, 10, 23, 0});
        exec(zaznam, {2, 21, 2, QStringLiteral("2024-02-12"), 0, 0, 50, 10, 100, 0});
        exec(zaznam, {3, 21, 3, QStringLiteral("2024-02-28"), 0, 0, 50, 10, 0, 0}); // 0.00 gives no date
        // The issued invoice, in the bank journal in March, and paid 50.00 there.
        exec(zaznam, {4, 21, 4, QStringLiteral("2024-03-05"), 51, 11, 0, 0, 246, 0});
        exec(zaznam, {5, 21, 5, QStringLiteral("2024-03-20"), 0, 0, 51, 11, 50, 0});
        // The third through its own book, in January.
        exec(zaznam, {6, 50, 6, QStringLiteral("2024-01-08"), 0, 0, 50, 12, 123, 50});
        // An earlier build's balance view and paid amount.
        exec(QStringLiteral("DROP VIEW SaldoOdberateliaZauct"));
        exec(QStringLiteral("CREATE VIEW SaldoOdberateliaZauct AS SELECT 0 AS faktID, '0.00' AS MaDat"));
        exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_uhrada_upd"));
        exec(QStringLiteral("CREATE TRIGGER trg_tbUctovDennik_uhrada_upd AFTER UPDATE OF Ciastka ON tbUctovDennik"
                            " BEGIN SELECT 1; END"));
        exec(QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = 0"));
    }
    storeConnectPath(masterPath(kIco));
    script(Answers{});
    TForm1 form;
    form.priSpusteniProgramu();
    ASSERT_TRUE(form.suDatabazyPripojene()) << errorBoxes().join('\n').toStdString();

    EXPECT_EQ(hodnota(QStringLiteral("SELECT group_concat(ID || ' ' || coalesce(DatumZauct, '-'), ', ')"
                                     " FROM (SELECT * FROM tbKnihFaktur ORDER BY ID)"))
                  .toString(),
              QStringLiteral("10 2024-02-12, 11 2024-03-05, 12 2024-01-08"));
    ASSERT_EQ(varovania().size(), 1);
    const QString varovanie = varovania().first();
    EXPECT_TRUE(varovanie.startsWith(QStringLiteral("V údajoch roka 2024 boli doklady zaúčtované bez dátumu"
                                                     " zaúčtovania")))
        << varovanie.toStdString();
    EXPECT_TRUE(varovanie.contains(QStringLiteral("dodatočné priznanie"))) << varovanie.toStdString();
    EXPECT_TRUE(varovanie.endsWith(QStringLiteral("\nFaP: 5 (12.02.2024)\nFaV: 2024001 (05.03.2024)")))
        << varovanie.toStdString();

    // The returns of February and March hold them now.
    const auto priznanie = [this](const char* od, const char* po) {
        const db::Statement st =
            CSQLCommand::instance().getSumyRozpisDPHPodlaDanTyp(QLatin1String(od), QLatin1String(po));
        db::Query q(DM_AdsConn().getAdsConnection(), st.sql);
        q.bindAll(st.positional);
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2").arg(q.asString(0), QString::number(q.asDouble(1), 'f', 2));
        return out;
    };
    EXPECT_EQ(priznanie("01.02.2024", "01.03.2024"), QStringList{"20 100.00"});
    EXPECT_EQ(priznanie("01.03.2024", "01.04.2024"), QStringList{"03 200.00"});

    // Its balance view and its paid amounts are this program's.
    EXPECT_EQ(hodnota(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'SaldoOdberateliaZauct'")).toString(),
              yearschema::viewSql()
                  .filter(QRegularExpression(QStringLiteral("^CREATE VIEW \"?SaldoOdberateliaZauct\"? ")))
                  .value(0));
    EXPECT_EQ(hodnota(QStringLiteral("SELECT MaDat FROM SaldoOdberateliaZauct WHERE faktID = 11")).toString(),
              QStringLiteral("246.00"));
    EXPECT_DOUBLE_EQ(hodnota(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = 11")).toDouble(), 50);

    // The next connect has nothing to give and names nothing.
    messages.service().clearShown();
    ASSERT_TRUE(form.pripojenieMasterDatabazeUctDatabaze());
    EXPECT_TRUE(varovania().isEmpty()) << varovania().join('\n').toStdString();
    EXPECT_EQ(hodnota(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = 10")).toString(),
              QStringLiteral("2024-02-12"));
}

} // namespace
