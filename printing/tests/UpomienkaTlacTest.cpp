// The print of a payment reminder through the print dialog, written to PDF
// and read back with pdftotext.
#include "TlacoveZostavy.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SQLCommandU.h"
#include "WaitLimit.h"

#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class UpomienkaTlacTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // QDir::Files without a subdirectory flag takes only the files lying directly in the
        // folder. Each one keeps its name under DefReporty/ in the folder of the test database.
        QDirIterator it(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            // A fatal failure in SetUp keeps the test body from running, so the body can count on
            // copied report definitions and an open master database. TearDown still runs in that
            // case.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        const QString master = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // The file has to exist before the connection is made, and the connection has to stand
        // before saveZakladParam can store the firm's name and town.
        ASSERT_TRUE(createMasterDatabase(master));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Obec"), QStringLiteral("Nitra")}});
    }
    // DM_AdsMaster() is a global accessor and not a member of the fixture, so the connection has
    // to be closed here explicitly.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }
};

TEST_F(UpomienkaTlacTest, ThePrintShowsTheCustomerTheInvoicesAndTheDebt)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Decided before a row is written, since without the tool the PDF cannot be read back.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const CSQLCommand& sql = CSQLCommand::instance();
    // The customer of the reminder's IČO, with the street it prints.
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec)"
                           " VALUES (1, 'Alfa O''Neil s.r.o.', '00001234', 'Krátka', '7', 1200, '01001', 'Žilina')"));
    // The id is read in an inner block so that the query has ended before the invoice lines are
    // written over the same connection.
    int id = 0;
    {
        db::Query q = sqlcmd::openQuery(
            db.conn(), sql.getInsertIntoTbUpomienky(
                           QString(), QStringLiteral("Alfa O'Neil 1"), QStringLiteral("1"), QStringLiteral("Firma s.r.o."),
                           QStringLiteral("Hlavná 5/120"), QStringLiteral("94901"),
                           QStringLiteral("Vážený zákazník,\nevidujeme neuhradené faktúry:"),
                           QStringLiteral("Prosíme o úhradu do 7 dní."), QStringLiteral("Jana Nová"),
                           QStringLiteral("0900 123 456"), QStringLiteral("Nitra"), QStringLiteral("12345678"),
                           QStringLiteral("2020123456"), QStringLiteral("Alfa O'Neil s.r.o."),
                           QStringLiteral("01001"), QStringLiteral("Žilina"), QStringLiteral("00001234")));
        ASSERT_TRUE(q.next());
        id = q.asInt(0);
    }
    // This invoice leaves 1200.50 - 200.25 = 1000.25 to pay and the next one 300 - 0 = 300, so the
    // print has to show 1 000,25 and a total of 1 300,25.
    db.conn().execute(sql.getInsertIntoTbUpomFakt(QString::number(id), QStringLiteral("2024051"),
                                                  QStringLiteral("1200.5"), QStringLiteral("200.25"),
                                                  QStringLiteral("2024051"), QStringLiteral("01.02.2024"),
                                                  QStringLiteral("FV-51"), QString()));
    db.conn().execute(sql.getInsertIntoTbUpomFakt(QString::number(id), QStringLiteral("2024052"),
                                                  QStringLiteral("300"), QStringLiteral("0"),
                                                  QStringLiteral("2024052"), QStringLiteral("05.02.2024"),
                                                  QStringLiteral("FV-52"), QString()));

    const QString pdf = db.folder().filePath(QStringLiteral("upomienka.pdf"));
    TFTlacoveZostavy d;
    d.setParametre(QStringLiteral("Upomienka"), QStringLiteral("Upomienka"), QString(), {QString::number(id)});
    bool nahlad = false;
    // The handler has to be in place before the click, because it answers the preview dialog that
    // the click opens.
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
        if (!w)
            throw std::logic_error("not a preview window");
        w->document().layoutAll();
        report::writePdf(w->document(), pdf);
        nahlad = true;
        return int(QDialog::Accepted);
    });
    d.BitBtn_PreviewClick();
    // The flag is set after writePdf, so it stands only when the PDF was written. Stopping here
    // keeps a missing preview from looking like missing texts.
    ASSERT_TRUE(nahlad) << db.takeShown().join(QLatin1Char('\n')).toStdString();

    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns of the page
    // side by side, with runs of blanks between them.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Line ends are left alone, so an expected text has to lie within one printed line.
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // EXPECT_TRUE goes on after a miss, so one run names each text that is absent. "Krátka 7/1200"
    // joins OrientacneCislo 7 and SupisneCislo 1200 of the partner row.
    for (const char* ocakavany : {"Upomienka", "Alfa O'Neil s.r.o.", "Krátka 7/1200", "Firma s.r.o.", "2024051",
                                  "FV-52", "01.02.2024", "05.02.2024",
                                  "1 000,25", "Dlh celkom", "1 300,25", "Prosíme o úhradu do 7 dní.", "Jana Nová"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(ocakavany))) << ocakavany << "\n" << text.toStdString();
}

} // namespace
