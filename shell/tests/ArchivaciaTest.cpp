/*
 * Tests packing and unpacking through TFArchivacia with real files in a program folder of its own.
 * The fixture lays out two small databases under Praca, an empty Ciel to pack into, and the
 * archive name that packing takes from CGlobalVar. One test drives a form step by step, start,
 * Timer1Timer, waitForWorker; the others call the static zabalit and rozbalit and judge them by
 * result, messages and files. Delay, archive name and current folder are process-wide, so TearDown
 * sets them again after every test.
 */
#include "ArchivaciaU.h"

#include "GlobalVarU.h"
#include "MessageService.h"
#include "TempProgramFolder.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ArchivaciaTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        cwd_ = std::make_unique<testsupport::CurrentFolder>(folder.path());
        TFArchivacia::setOneskorenie(0);
        folder.writeFile(QStringLiteral("Praca/12345678/Master/Master.add"), "master");
        // The three bytes of "rok" are what the first test measures the unpacked copy by.
        folder.writeFile(QStringLiteral("Praca/12345678/WivoDB2024/WivoDB2024.add"), "rok");
        QDir().mkpath(folder.filePath(QStringLiteral("Ciel")));
        // A fixed name makes the archive's path predictable and lets a second packing meet a name
        // already taken.
        CGlobalVar::instance().setZalohaZipFileName(QStringLiteral("ZalWivo2024123456781123_05_03_2024_14_22_10.zip"));
    }

    void TearDown() override
    {
        CGlobalVar::instance().setZalohaZipFileName(QString());
        TFArchivacia::setOneskorenie(1000);
        // Leaves the program folder while it still exists; the base fixture destroys it later.
        cwd_.reset();
    }

    QString praca() const { return folder.filePath(QStringLiteral("Praca")); }
    QString ciel() const { return folder.filePath(QStringLiteral("Ciel")); }
    // Repeats the name set in SetUp, so the two literals have to change together.
    QString archiv() const { return ciel() + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_14_22_10.zip"); }

    ui::ScriptedMessages messages_;
    std::unique_ptr<testsupport::CurrentFolder> cwd_;
};

// The labels of both jobs, as the worker leaves them.
TEST_F(ArchivaciaTest, LabelsFollowTheJob)
{
    struct Case {
        const char* mode;
        const char* nadpis;
        const char* subor;
    };
    // The order matters: the second row unpacks the archive that the first row left in Ciel.
    const Case cases[] = {
        {"createZipArchive", "Archivácia", "Balenie: 12345678/"},
        {"extractZipArchive", "Aktualizácia", "Extracting: 12345678/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString mode = QString::fromLatin1(c.mode);
        const QString rozbalene = folder.filePath(QStringLiteral("Rozbalene"));
        QDir().mkpath(rozbalene);
        TFArchivacia form;
        // Packing reads from Praca and start gets the target folder; unpacking writes into
        // Rozbalene and start gets the archive file.
        form.setPracovnyPriecinok(mode == QLatin1String("createZipArchive") ? praca() : rozbalene);
        form.setHornyPriecinok(QStringLiteral("12345678"));
        form.start(mode, mode == QLatin1String("createZipArchive") ? ciel() : archiv());
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_TRUE(form.Timer1->isSingleShot());
        // The tick is called by hand instead of being awaited. The job runs in a worker, so
        // waitForWorker must come before the result and the labels are read.
        form.Timer1Timer();
        form.waitForWorker();

        EXPECT_TRUE(form.getUspech());
        EXPECT_EQ(form.Label2->text(), QString::fromUtf8(c.nadpis));
        EXPECT_TRUE(form.lblFile->text().startsWith(QString::fromUtf8(c.subor))) << form.lblFile->text().toStdString();
        EXPECT_EQ(form.ProgressBar2->value(), 100);
        EXPECT_TRUE(messages_.shown().isEmpty());
    }
    EXPECT_EQ(QFile(folder.filePath(QStringLiteral("Rozbalene/12345678/WivoDB2024/WivoDB2024.add"))).size(), 3);
}

// A failure is the program's exception with the job's marker: packing joins
// message and class name, unpacking puts a blank between them.
TEST_F(ArchivaciaTest, FailureShowsTheJobsMarker)
{
    struct Case {
        bool balit;
        const char* cesta; // below the program folder
        const char* znacka;
    };
    // SetUp creates nothing below Chyba, so packing has no target folder and unpacking has no
    // archive.
    const Case cases[] = {
        {true, "Chyba/Ciel", "EZipError <<createZipArchive>>"},
        {false, "Chyba/ZalWivo2024123456781123_01_01_2024_00_00_00.zip", " EZipError <<extractZipArchive>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.znacka);
        // Drops the previous row's messages, so the count of two below belongs to this job alone.
        messages_.service().clearShown();
        // Starts non-empty, so the check for an empty path proves that a failed zabalit clears it
        // rather than leaving it untouched.
        QString zverejneny = QStringLiteral("?");
        const bool uspech =
            c.balit ? TFArchivacia::zabalit(nullptr, praca(), folder.filePath(QString::fromLatin1(c.cesta)), &zverejneny)
                    : TFArchivacia::rozbalit(nullptr, folder.filePath(QString::fromLatin1(c.cesta)),
                                             folder.filePath(QStringLiteral("Ciel")), QStringLiteral("12345678"));
        EXPECT_FALSE(uspech);
        if (c.balit)
            EXPECT_TRUE(zverejneny.isEmpty());

        const QList<ui::ShownMessage> shown = messages_.shown();
        // Stops the test here if the count is wrong, as both entries are indexed below: first the
        // job's window, then the error box.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].kind, QStringLiteral("TFArchivacia"));
        EXPECT_EQ(shown[1].kind, QStringLiteral("ErrorBox"));
        const QString text = shown[1].text;
        const QString znacka = QString::fromLatin1(c.znacka) + QStringLiteral(" Kód riešenia:???");
        EXPECT_TRUE(text.endsWith(znacka)) << text.toStdString();
        // Packing: no blank between the message and the class name.
        if (c.balit)
            EXPECT_NE(text.at(text.size() - znacka.size() - 1), QLatin1Char(' ')) << text.toStdString();
        const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("ErrorLogFile.log")));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.znacka))) << log.toStdString();
    }
    // Neither failure may leave anything in Ciel; hidden entries are listed too, so a leftover
    // temporary file would show.
    EXPECT_TRUE(QDir(ciel()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The message service hands the window back at once: the job runs all the
// same, long before Timer1's tick, and publishes without replacing.
TEST_F(ArchivaciaTest, JobRunsWhenTheWindowComesBackAtOnce)
{
    TFArchivacia::setOneskorenie(60000);
    QString prvy, druhy;
    ASSERT_TRUE(TFArchivacia::zabalit(nullptr, praca(), ciel(), &prvy));
    ASSERT_TRUE(TFArchivacia::zabalit(nullptr, praca(), ciel(), &druhy));
    EXPECT_EQ(prvy, archiv());
    // The name is taken by now, so the second archive gets _2 before its extension and the first
    // one stays.
    EXPECT_EQ(druhy, ciel() + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_14_22_10_2.zip"));
    // The listing is sorted by name, and '.' sorts before '_', so the first archive comes first.
    EXPECT_EQ(QDir(ciel()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(prvy).fileName(), QFileInfo(druhy).fileName()}));
    EXPECT_NO_THROW(zip::verify(druhy));
    QStringList databazy = zip::entryNames(druhy).filter(QStringLiteral(".add"));
    // Sorting keeps the comparison independent of the order in which the entries were packed.
    databazy.sort();
    EXPECT_EQ(databazy, (QStringList{"12345678/Master/Master.add", "12345678/WivoDB2024/WivoDB2024.add"}));
}

} // namespace
