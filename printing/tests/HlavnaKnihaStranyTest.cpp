// The item ledger ("Hlavná kniha - položková") of a year of 3,000 entries on
// 40 accounts through the shipped template, over a hundred pages: every page
// as the layout that kept all its pages made it (the digest of their items),
// the same pages asked for in any order, and the PDF and RTF exports
// complete with "Strana X z Y" right on every page.
#include "SQLCommandU.h"

#include "DbQuery.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pages as the layout that kept all its pages made them from the rows
// of one sorting statement, digested as below.
constexpr int kPages = 107;
const char* const kDigest = "c4267fca9fb7cf6453eded0612bf78795adcc800a0aaec417235fd513fb6cafa";

class HlavnaKnihaStranyTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
            " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 11, '00' || (i % 4) FROM n"));
        year.exec(QStringLiteral(
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, MaDat, Dal)"
            " SELECT ID, ID, 'Účet č. ' || ID, iif(ID % 3 = 0, ID * 10.5, 0), iif(ID % 5 = 0, ID * 2.25, 0)"
            " FROM tbRozpocUcty"));
        year.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
            " UctNaMesiac_FK)"
            " SELECT i, 1 + i % 9, i, date('2024-01-01', '+' || (i % 12) || ' months', '+' || (i % 28) || ' days'),"
            " 'Zápis č. ' || i, 1 + i % 37, 1 + (i * 7) % 40, round((i % 1000) * 1.37 + 0.005, 2), 1 + i % 12 FROM n"));
    }

    std::unique_ptr<report::Report> ledger()
    {
        auto r = std::make_unique<report::Report>();
        r->loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/HlavnaKnihaPolozkova.xml"));
        // Read an account at a time, as the print reads it.
        const db::GroupedStatement st = CSQLCommand::instance().getObratovaProtiuctovaPredvahaPoUctoch(
            QStringLiteral("01.01.2024"), QStringLiteral("01.01.2025"), QStringLiteral("0"));
        r->setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<report::GroupedQueryDataSet>(year.conn(), st));
        r->setVariable(QStringLiteral("org"), QStringLiteral("Bratislava"));
        r->setVariable(QStringLiteral("orgNazov"), QStringLiteral("Firma s.r.o."));
        r->setVariable(QStringLiteral("pata"), QStringLiteral("Tlačené s programom"));
        r->setVariable(QStringLiteral("FaPDateFrom"), QStringLiteral("01.01.2024"));
        r->setVariable(QStringLiteral("FaPDateTo"), QStringLiteral("31.12.2024"));
        return r;
    }

    QTemporaryDir dir;
};

// What a page shows: its size, and each item's kind, place, alignment,
// frame and text (the page count filled in).
QByteArray pageText(report::Document& document, const report::Page& page)
{
    QByteArray out = QByteArray::number(page.sizeMm.width()) + 'x' + QByteArray::number(page.sizeMm.height()) + '\n';
    for (const report::PageItem& item : page.items)
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9|%10\n")
                   .arg(int(item.type))
                   .arg(item.rect.x(), 0, 'f', 3)
                   .arg(item.rect.y(), 0, 'f', 3)
                   .arg(item.rect.width(), 0, 'f', 3)
                   .arg(item.rect.height(), 0, 'f', 3)
                   .arg(item.lineEnd.x(), 0, 'f', 3)
                   .arg(item.lineEnd.y(), 0, 'f', 3)
                   .arg(int(item.align))
                   .arg(item.frameSides)
                   .arg(document.itemText(item))
                   .toUtf8();
    return out;
}

QByteArray digest(const QList<QByteArray>& pages)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& page : pages)
        hash.addData(page);
    return hash.result().toHex();
}

TEST_F(HlavnaKnihaStranyTest, EveryPageAsBeforeInAnyOrder)
{
    auto r = ledger();
    auto document = r->layout();
    document->layoutAll();
    const int count = document->pageCount();
    QList<QByteArray> pages;
    for (int i = 0; i < count; ++i)
        pages.append(pageText(*document, document->page(i)));
    EXPECT_EQ(count, kPages);
    EXPECT_EQ(digest(pages).toStdString(), std::string(kDigest));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("|Strana %1 z %2\n").arg(i + 1).arg(count).toUtf8()))
            << "page " << i + 1;

    // Backwards, and jumps both ways, from a layout of its own.
    auto again = ledger();
    auto other = again->layout();
    other->layoutAll();
    QList<int> order;
    for (int i = count - 1; i >= 0; --i)
        order.append(i);
    order += {count / 2, 3, count - 1, count / 3, count / 3 - 1, 40, 17, 0};
    for (int index : order)
        ASSERT_EQ(pageText(*other, other->page(index)), pages[index]) << "page " << index + 1;
}

TEST_F(HlavnaKnihaStranyTest, PdfHasEveryPageWithItsNumber)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto r = ledger();
    auto document = r->layout();
    const QString pdf = dir.filePath(QStringLiteral("kniha.pdf"));
    report::writePdf(*document, pdf);
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), kPages);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = QString(pages[i]).replace(spaces, QStringLiteral(" "));
        EXPECT_TRUE(text.contains(QStringLiteral("Strana %1 z %2").arg(i + 1).arg(kPages))) << "page " << i + 1;
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Hlavná kniha - položková")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Spolu")));
}

TEST_F(HlavnaKnihaStranyTest, RtfHasEveryPageInOrder)
{
    auto r = ledger();
    auto document = r->layout();
    const QString rtf = dir.filePath(QStringLiteral("kniha.rtf"));
    report::writeRtf(*document, rtf);
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\\page\r\n"), kPages - 1);
    qsizetype at = 0;
    for (int i = 1; i <= kPages; ++i) {
        at = bytes.indexOf(QStringLiteral("Strana %1 z %2\\par").arg(i).arg(kPages).toLatin1(), at);
        ASSERT_GE(at, 0) << "page " << i;
    }
}

// The rows read an account at a time are those of the one statement, in its
// order, where many rows tie: the same number and day on an account, several
// accounts of one number, accounts without a number or with numbers that
// sort apart only with their '/', entries on one account on both sides,
// zero amounts, entries outside the period or on no account. The numbers
// run in patterns that put an account's first batch of rows (64) on whole
// numbers and across one: a few numbers shared by many rows, numbers of a
// few rows each, and numbers of their own.
TEST_F(HlavnaKnihaStranyTest, RowsByAccountAsTheSortingStatementGivesThem)
{
    year.exec(QStringLiteral("DELETE FROM tbUctovDennik; DELETE FROM tbUctOsnova; DELETE FROM tbRozpocUcty"));
    year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '211', '001'),"
                             " (2, '211', '001'), (3, '211', NULL), (4, NULL, '1'), (5, '21', 'x'), (6, '21 ', 'x'),"
                             " (7, '311', '002'), (8, '602', '1')"));
    year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, MaDat, Dal) VALUES"
                             " (10, 1, 'A', 0, 0), (11, 2, 'B', 5, 0), (12, 3, 'C', 0, 0), (13, 4, 'D', 0, 3),"
                             " (14, 5, 'E', 0, 0), (15, 6, 'F', 0, 0), (16, 7, 'G', 0, 0), (17, 8, 'H', 0, 0),"
                             " (18, 1, 'I', 0, 0), (19, 99, 'J', 1, 0)"));
    const CSQLCommand& sql = CSQLCommand::instance();
    for (const char* number : {"nullif(i % 4, 3)", "i / 3", "nullif(i / 7, 20)", "1000 - i"}) {
        SCOPED_TRACE(number);
        // IDs scattered against the order of the days and the numbers, so
        // that neither stands in for the other.
        year.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        year.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka)"
            " SELECT (i * 7919) % 100003, 1 + i % 2, %1,"
            " nullif(CASE i % 6 WHEN 0 THEN '2024-01-05' WHEN 1 THEN '2024-01-05' WHEN 2 THEN '2024-02-01'"
            " WHEN 3 THEN '2023-12-31' WHEN 4 THEN '2025-01-01' END, NULL),"
            " CASE i % 5 WHEN 0 THEN 'a' WHEN 1 THEN 'b' WHEN 2 THEN 'a' WHEN 3 THEN NULL ELSE 'Z' END,"
            " CASE (i * 3) % 11 WHEN 9 THEN 77 WHEN 10 THEN NULL ELSE 10 + (i * 3) % 11 END,"
            " CASE (i * 5) % 11 WHEN 9 THEN 77 WHEN 10 THEN NULL ELSE 10 + (i * 5) % 11 END,"
            " CASE i % 7 WHEN 0 THEN 0 WHEN 1 THEN 1.5 WHEN 2 THEN -2 WHEN 3 THEN 10 WHEN 4 THEN NULL ELSE 0.0 END"
            " FROM n")
                      .arg(QLatin1String(number)));
        for (const char* month : {"0", "x"}) {
            SCOPED_TRACE(month);
            const QString od = QStringLiteral("01.01.2024"), po = QStringLiteral("01.01.2025");
            report::QueryDataSet sorted(year.conn(), sql.getObratovaProtiuctovaPredvaha(od, po, QLatin1String(month)));
            report::GroupedQueryDataSet grouped(
                year.conn(), sql.getObratovaProtiuctovaPredvahaPoUctoch(od, po, QLatin1String(month)));
            ASSERT_EQ(grouped.fieldNames(), sorted.fieldNames());
            int rows = 0;
            while (sorted.next()) {
                ASSERT_TRUE(grouped.next()) << "row " << rows;
                for (int f = 0; f < sorted.fieldNames().size(); ++f)
                    ASSERT_EQ(grouped.value(f), sorted.value(f))
                        << "row " << rows << " " << sorted.fieldNames()[f].toStdString();
                ++rows;
            }
            EXPECT_FALSE(grouped.next());
            EXPECT_GT(rows, 200);
        }
    }
    EXPECT_TRUE(sql.getObratovaProtiuctovaPredvahaPoUctoch(QString(), QStringLiteral("01.01.2025"), QStringLiteral("0"))
                    .rows.sql.isEmpty());
}

// An entry shows when its amount shows as more than 0.00: half a cent either
// way rounds away from zero, anything less is left out (on an account with
// no opening balance), exactly as the one statement's texts decide.
TEST_F(HlavnaKnihaStranyTest, AnEntryOfLessThanHalfACentIsLeftOutAsItsTextShowsIt)
{
    year.exec(QStringLiteral("DELETE FROM tbUctovDennik; DELETE FROM tbUctOsnova; DELETE FROM tbRozpocUcty"));
    year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '211', '000'), (2, '311', '000')"));
    year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, MaDat, Dal) VALUES"
                             " (10, 1, 'A', 0, 0), (11, 2, 'B', 0, 0)"));
    const QList<double> amounts = {0.005, -0.005, 0.004999999999999999, -0.004999999999999999, 0.0049, 0.0051,
                                   1e-300, 0.0, -0.0, 0.01, -0.015, 0.00500000000000001, 1e15, -1e15};
    for (int i = 0; i < amounts.size(); ++i)
        year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                                 " Pr_UctOsn_FK, Ciastka) VALUES (?, 1, ?, '2024-03-01', 'x', 10, 11, ?)"),
                  {i + 1, i + 1, amounts[i]});
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString od = QStringLiteral("01.01.2024"), po = QStringLiteral("01.01.2025");
    report::QueryDataSet sorted(year.conn(), sql.getObratovaProtiuctovaPredvaha(od, po, QStringLiteral("0")));
    report::GroupedQueryDataSet grouped(year.conn(),
                                        sql.getObratovaProtiuctovaPredvahaPoUctoch(od, po, QStringLiteral("0")));
    QStringList shown;
    int rows = 0;
    while (sorted.next()) {
        ASSERT_TRUE(grouped.next()) << "row " << rows;
        for (int f = 0; f < sorted.fieldNames().size(); ++f)
            ASSERT_EQ(grouped.value(f), sorted.value(f)) << "row " << rows << " " << sorted.fieldNames()[f].toStdString();
        shown << sorted.value(5).toString() + QLatin1Char('/') + sorted.value(6).toString();
        ++rows;
    }
    EXPECT_FALSE(grouped.next());
    // The debit sides on 211, then the credit sides on 311.
    const QStringList debits = {"0.01", "-0.01", "0.01", "0.01", "-0.01", "0.01", "1000000000000000.00",
                                "-1000000000000000.00"};
    QStringList expected;
    for (const QString& d : debits)
        expected << d + QStringLiteral("/0.00");
    for (const QString& d : debits)
        expected << QStringLiteral("0.00/") + d;
    EXPECT_EQ(shown, expected);
}

} // namespace

