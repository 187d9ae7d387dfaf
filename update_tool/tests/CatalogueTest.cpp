#include "ErrorTextU.h"
#include "TempProgramFolder.h"
#include "TextFile.h"

#include <QFile>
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
