#include "PlatformErrors.h"
#include "SaveFile.h"
#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::modeOf;
using testsupport::setMode;
using testsupport::Umask;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nečitateľný>");
}

void makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_TRUE(setMode(path, mode));
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(CopyNewFile, TheCopyHasTheBytesAndTheSharedModeWhateverTheSource)
{
    const Umask umask(022);
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) // more than one block
        bytes += QByteArray::number(i) + ';';
    QTemporaryDir dir;
    for (const mode_t source : {0644, 0666, 0600, 0755}) {
        SCOPED_TRACE(source);
        const QString from = dir.filePath(QStringLiteral("zdroj-%1").arg(source, 0, 8));
        const QString to = dir.filePath(QStringLiteral("kopia-%1").arg(source, 0, 8));
        makeFile(from, bytes, source);

        platform::copyNewFile(from, to);

        EXPECT_EQ(readAll(to), bytes);
        EXPECT_EQ(modeOf(to), mode_t(0640));
        EXPECT_EQ(modeOf(from), source);
    }
}

TEST(CopyNewFile, AnExistingTargetOrAMissingSourceIsRefusedAndNothingIsLeft)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("zdroj.txt"));
    const QString taken = dir.filePath(QStringLiteral("obsadeny.txt"));
    makeFile(from, "nový", 0640);
    makeFile(taken, "starý", 0600);
    const QStringList before = entries(dir.path());

    const struct {
        QString from;
        QString to;
    } cases[] = {{from, taken}, {dir.filePath(QStringLiteral("nie je.txt")), dir.filePath(QStringLiteral("ciel.txt"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        try {
            platform::copyNewFile(c.from, c.to);
            ADD_FAILURE() << "copied";
        } catch (const platform::InOutError& e) {
            EXPECT_TRUE(e.message().contains(c.from)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.to)) << e.message().toStdString();
        }
        EXPECT_EQ(entries(dir.path()), before);
    }
    EXPECT_EQ(readAll(taken), QByteArray("starý"));
    EXPECT_EQ(modeOf(taken), mode_t(0600));
}
