#include "ZipArchive.h"

namespace zip {

namespace {
[[noreturn]] void notYet()
{
    throw Error(QStringLiteral("ZIP archives are not available yet"));
}
} // namespace

void packFolder(const QString&, const QString&, const Progress&) { notYet(); }
QStringList entryNames(const QString&) { notYet(); }
void verify(const QString&, const Progress&) { notYet(); }
QString unsafeEntryReason(const QString&, const QString&) { notYet(); }
void extract(const QString&, const QString&, const QString&, const Progress&) { notYet(); }

} // namespace zip
