// A report printed without preview: copies and order on the recording sink,
// the sink restored to the printer, and a printer really given the copies.
#include "Report.h"
#include "ReportData.h"
#include "ReportPrint.h"
#include "WaitLimit.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One page per invoice row: its number alone.
void faktury(report::Report& rep, const QStringList& cisla)
{
    // A table data set takes each row as a list of values, so every number becomes a row with the
    // single column Cislo.
    QList<QVariantList> rows;
    for (const QString& c : cisla)
        rows << QVariantList{c};
    rep.setDataSet(QStringLiteral("frxDBDataset1"),
                   std::make_unique<report::TableDataSet>(QStringList{QStringLiteral("Cislo")}, rows));
    // The group breaks on Cislo and asks for a new page, so each change of number starts a page:
    // "B" and "C" give two. Equal numbers next to each other would share a group, so callers pass
    // distinct ones.
    rep.loadFromText("<report name=\"F\"><page size=\"A4\" orientation=\"portrait\" margins=\"10 10 10 10\"/>"
                     "<band type=\"groupHeader\" height=\"1\" condition=\"frxDBDataset1.Cislo\" newPage=\"true\"/>"
                     "<band type=\"masterData\" height=\"8\" dataset=\"frxDBDataset1\">"
                     "<text x=\"0\" y=\"0\" w=\"80\" h=\"6\" font=\"DejaVu Sans,10\">Faktúra [frxDBDataset1.Cislo]</text>"
                     "</band></report>");
}

TEST(ReportPrintTest, TheRecordingSinkKeepsEachJobWithItsCopiesInOrder)
{
    report::RecordingSink sink;
    report::setPrintSink(&sink);
    struct Pripad {
        QStringList cisla;
        int kopie;
        int ocakavane;
    };
    // Numbers, copies asked for, copies expected: 2 stays 2, while 0 and -3 are both raised to one
    // copy.
    const Pripad cases[] = {{{"A"}, 2, 2}, {{"B", "C"}, 0, 1}, {{"D"}, -3, 1}};
    for (const Pripad& c : cases) {
        report::Report rep;
        faktury(rep, c.cisla);
        report::printDirect(rep, c.cisla.join(QLatin1Char(',')), c.kopie);
    }
    // The sink is a local of this test, so it is taken out before the first ASSERT, which returns
    // at once on failure and would leave the global pointing at a dead object.
    report::setPrintSink(nullptr);
    ASSERT_EQ(sink.jobs.size(), 3);
    EXPECT_EQ(sink.jobs[0].name, QStringLiteral("A"));
    EXPECT_EQ(sink.jobs[0].copies, 2);
    EXPECT_EQ(sink.jobs[1].copies, 1);
    EXPECT_EQ(sink.jobs[2].copies, 1);
    ASSERT_EQ(sink.jobs[1].pages.size(), 2);
    EXPECT_EQ(sink.jobs[1].pages[0], QStringList{QStringLiteral("Faktúra B")});
    EXPECT_EQ(sink.jobs[1].pages[1], QStringList{QStringLiteral("Faktúra C")});
    // Unset, the printer takes the prints again.
    EXPECT_NE(dynamic_cast<report::PrinterSink*>(&report::printSink()), nullptr);
}

TEST(ReportPrintTest, APrinterIsGivenTheCopies)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Printing to a named PDF needs no real printer and leaves a result whose text can be read
    // back.
    printer.setOutputFileName(dir.filePath(QStringLiteral("kopie.pdf")));
    report::PrinterSink sink(&printer);
    report::setPrintSink(&sink);
    report::Report rep;
    faktury(rep, {QStringLiteral("A"), QStringLiteral("B")});
    report::printDirect(rep, QStringLiteral("Faktúry"), 2);
    report::setPrintSink(nullptr);
    QProcess p;
    p.start(pdftotext, {printer.outputFileName(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Two invoices in two copies: each heading must stand twice in the text of the PDF.
    EXPECT_EQ(text.count(QStringLiteral("Faktúra A")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Faktúra B")), 2) << text.toStdString();
}

} // namespace
