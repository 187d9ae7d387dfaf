/*
 * Checks the text file helpers on real files in temporary folders and on in-memory strings,
 * covering line ends, encodings and failures.
 */
#include "PlatformErrors.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(TextFile, AppendsCrLfLinesAndCreatesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    appendLine(path, QStringLiteral("prvý riadok"));
    appendLine(path, QString());
    // A line feed inside the text is expected to stay bare; only the end of each appended line is
    // CR LF.
    appendLine(path, QStringLiteral("a\nb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("prvý riadok\r\n\r\na\nb\r\n").toUtf8());
}

TEST(TextFile, RewriteReplacesTheContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.txt"));
    appendLine(path, QStringLiteral("old"));
    rewriteFile(path, QStringLiteral("new"));
    EXPECT_EQ(readTextFile(path), QStringLiteral("new\r\n"));
}

TEST(TextFile, ReadsWindows1250WhenTheBytesAreNotUtf8)
{
    const QString slovak = QStringLiteral("Kód riešenia: ľščťžýáíéúäňô ĽŠČŤŽ");
    const QByteArray cp1250 = encodeWindows1250(slovak);
    // In Windows-1250 "ó" is the byte F3, which in UTF-8 must be followed by a continuation byte;
    // here "d" (64) follows, so the bytes cannot pass as UTF-8.
    EXPECT_EQ(decodeText(cp1250), slovak);
    EXPECT_EQ(decodeText(slovak.toUtf8()), slovak);
    EXPECT_EQ(encodeWindows1250(QStringLiteral("日")), QByteArray("?"));
}

TEST(TextFile, MissingFolderRaisesInOutError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/log.txt"));
    // Appending creates a missing file, as the first test shows, but not missing folders.
    EXPECT_THROW(appendLine(path, QStringLiteral("x")), InOutError);
    EXPECT_THROW(readTextFile(path), InOutError);
}

TEST(TextFile, SplitLinesHandlesAllLineEnds)
{
    // CR LF counts as one break, and the final one adds no empty fifth line.
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}
