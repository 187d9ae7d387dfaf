#include "ErrorTextU.h"
#include "FileModes.h"
#include "ScriptedMain.h"
#include "TempProgramFolder.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ProgramFolderTest;

namespace {

const char* kCatalogue = "CSV/ErroTextRiesenie.csv";

const char* kTexts[] = {
    "Ľudová banka neodpovedá",
    "Účet ľavej strany je prázdny",
    "Šablóna chýba",
    "Ťažký omyl v Žiline",
    "šťava, žaba",
};

QString catalogue()
{
    QString csv = QStringLiteral("Kód;Text\r\n");
    for (int i = 0; i < int(std::size(kTexts)); ++i)
        csv += QString::number(i + 1) + QLatin1Char(';') + QString::fromUtf8(kTexts[i]) + QStringLiteral("\r\n");
    return csv;
}

} // namespace

class UpdateToolCatalogue : public ProgramFolderTest {};

// The tool reads the catalogue the main program ships: UTF-8, or Windows-1250
// when an older file is found (0x9A, 0x9D, 0x9E are š, ť, ž; 0xBC, 0xBE are Ľ, ľ).
TEST_F(UpdateToolCatalogue, ReadsSlovakLettersInEitherEncoding)
{
    for (const QByteArray& bytes : {catalogue().toUtf8(), platform::encodeWindows1250(catalogue())}) {
        folder.writeFile(kCatalogue, bytes);
        const CErrorText t;
        for (int i = 0; i < int(std::size(kTexts)); ++i)
            EXPECT_EQ(t.getErrorMsg(i + 1), QString::fromUtf8(kTexts[i])) << i + 1;
        EXPECT_EQ(t.getErrorMsg(99), QString());
    }
    EXPECT_EQ(platform::decodeText(QByteArray("\x9a\x9d\x9e\xbc\xbe")), QString::fromUtf8("šťžĽľ"));
}

TEST_F(UpdateToolCatalogue, WithoutTheFileTheCatalogueIsEmpty)
{
    QFile::remove(folder.filePath(kCatalogue));
    ASSERT_FALSE(QFile::exists(folder.filePath(kCatalogue)));
    const CErrorText t;
    EXPECT_TRUE(t.TErroTextFromCSVList().isEmpty());
    EXPECT_EQ(t.getErrorMsg(1), QString());
}

// An office laid out by an earlier README left the catalogue and the script
// in the program folder, none beside the tool: the tool's start tells in one
// box (080) where the catalogue belongs, and neither runs the script there
// nor touches the installation.
TEST(UpdateToolCatalogueElsewhere, AnEarlierLayOutIsToldWhereWhatShipsBelongs)
{
    QTemporaryDir program, programy;
    const QString p = program.path();
    const auto zapisat = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    zapisat(p + QStringLiteral("/CSV/ErroTextRiesenie.csv"), "Kod;Text\r\n1;Text\r\n");
    zapisat(p + QStringLiteral("/SQL/sql1.sql"), "CREATE TABLE Podstrcena (x);\r\n");
    zapisat(p + QStringLiteral("/InstallPath.ini"), "[Path]\r\nValue=" + QFile::encodeName(p) + "\r\n");
    zapisat(p + QStringLiteral("/Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n");
    QDir().mkpath(p + QStringLiteral("/tempDir/UpdateDB"));
    for (const QString& f : {p, p + QStringLiteral("/CSV"), p + QStringLiteral("/SQL")})
        ASSERT_TRUE(testsupport::setMode(f, 0755));
    const QStringList pred = testsupport::folderListing(p);

    const testsupport::ScriptedRun run =
        testsupport::runScriptedMain(QStringLiteral(QUANDEL_SCRIPTED), p, programy.path());

    EXPECT_TRUE(run.ended) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    ASSERT_EQ(run.texts.size(), 1) << run.output.toStdString();
    const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
    EXPECT_TRUE(box.startsWith(QStringLiteral("Súbor ") + programy.path()
                               + QStringLiteral("/CSV/ErroTextRiesenie.csv chýba vedľa programov")))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
    EXPECT_EQ(testsupport::folderListing(p), pred);
}
