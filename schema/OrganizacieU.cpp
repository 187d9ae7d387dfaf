#include "OrganizacieU.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace organizacie {

namespace {

bool isIco(const QString& text)
{
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    return eightDigits.match(text).hasMatch();
}

// Name and municipality code of the organisation record of a master
// database; empty when the file is missing or cannot be read. Listing only
// reads: a read-only connection switches no journal mode and changes no
// file mode; a master is opened for work only once it is chosen and has
// passed the start-up's checks.
void readRecord(const QString& file, QString& nazov, QString& kodObce)
{
    if (!QFileInfo(file).isFile())
        return;
    try {
        const db::Connection connection(file, db::OpenMode::ReadOnly);
        db::Query query(connection, QStringLiteral("SELECT Nazov, KodObce FROM tbZakladParam ORDER BY ID LIMIT 1"));
        if (query.next()) {
            nazov = query.asString("Nazov").trimmed();
            kodObce = query.asString("KodObce").trimmed();
        }
    } catch (const std::exception&) {
        // A damaged master still leaves its organisation reachable by IČO.
    }
}

} // namespace

QString masterFile(const QString& root, const QString& ico)
{
    const QString master = CGlobalVar::instance().getMasterDBName();
    return root + QLatin1Char('/') + ico + QLatin1Char('/') + master + QLatin1Char('/') + master
           + QStringLiteral(".add");
}

QString zamokOrganizacie(const QString& root, const QString& ico)
{
    return root + QLatin1Char('/') + ico + QStringLiteral(".zamok");
}

QString zamokOrganizacie(const QString& organizationFolder)
{
    const QFileInfo folder(organizationFolder);
    return zamokOrganizacie(folder.absolutePath(), folder.fileName());
}

QList<TOrganizacia> zoznamOrganizacii(const QString& root)
{
    QList<TOrganizacia> list;
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (!isIco(folder))
            continue;
        TOrganizacia entry;
        entry.ico = folder;
        readRecord(masterFile(root, folder), entry.nazov, entry.kodObce);
        if (entry.nazov.isEmpty())
            entry.nazov = folder;
        list << entry;
    }
    QHash<QString, int> uses;
    for (const TOrganizacia& entry : list)
        ++uses[entry.nazov];
    for (TOrganizacia& entry : list)
        if (uses.value(entry.nazov) > 1)
            entry.nazov += QStringLiteral(" (") + entry.ico + QLatin1Char(')');
    std::sort(list.begin(), list.end(), [](const TOrganizacia& a, const TOrganizacia& b) {
        return db::compareSlovak(a.nazov, b.nazov) < 0;
    });
    return list;
}

} // namespace organizacie
