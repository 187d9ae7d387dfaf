/*
 * Finds the organisations of an installation by their folders and words the refusals for a lock
 * file that cannot be opened. The list starts from the folder names; a folder that qualifies has
 * its master database read for a name and municipality code, then the names are made distinct and
 * sorted. The lock texts are built from the error number: one function says why, another what to
 * do, and textZamku joins them unless the error carries a refusal code of its own. Nothing here
 * takes a lock itself.
 */
#include "OrganizacieU.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "SharedFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>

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
    // A missing master leaves both strings as the caller passed them, without going through an
    // exception.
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

// The path must not end in a slash: QFileInfo would then give an empty file name, and the result
// would be ".zamok" inside the folder instead of a file beside it.
QString zamokOrganizacie(const QString& organizationFolder)
{
    const QFileInfo folder(organizationFolder);
    return zamokOrganizacie(folder.absolutePath(), folder.fileName());
}

QString kodZamku()
{
    return QStringLiteral("076");
}

QString zamokSaNedaOtvorit(const platform::LockFileError& e)
{
    QString preco;
    switch (e.error()) {
    case EACCES:
    case EPERM:
        preco = QStringLiteral("nemáte právo ho čítať a zapisovať");
        break;
    case EISDIR:
        preco = QStringLiteral("na jeho mieste je priečinok");
        break;
    case ELOOP:
        preco = QStringLiteral("na jeho mieste je odkaz na iný súbor");
        break;
    case EMLINK:
        preco = QStringLiteral("má viac mien (pevné odkazy)");
        break;
    case EINVAL:
    case ENXIO:
        preco = QStringLiteral("na jeho mieste nie je obyčajný súbor");
        break;
    case ENOENT:
    case ENOTDIR:
        preco = QStringLiteral("jeho priečinok neexistuje");
        break;
    case EROFS:
        preco = QStringLiteral("disk je len na čítanie");
        break;
    case ENOSPC:
        preco = QStringLiteral("disk je plný");
        break;
    case 0:
        preco = QStringLiteral("práve ho nahrádza iný program");
        break;
    default:
        preco = QStringLiteral("chyba systému č. %1").arg(e.error());
        break;
    }
    // Both values go into one arg call, so a "%2" that happens to stand in the path is not taken
    // for the second placeholder. The sentence has no full stop because textZamku continues it.
    return QStringLiteral("Súbor zámku organizácie %1 sa nedá otvoriť (%2)")
        .arg(QDir::toNativeSeparators(e.path()), preco);
}

QString opravaZamku(int err)
{
    switch (err) {
    case ELOOP:
    case EMLINK:
        // Whoever may write the folder may remove a name in it: in an
        // office's folder any member, not the administrator alone.
        return QStringLiteral("Keď organizáciu nemá otvorenú nikto, môže toto meno súboru odstrániť ktorýkoľvek "
                              "používateľ, ktorý smie zapisovať do jeho priečinka (nielen správca počítača); "
                              "nemeňte mu vlastníka ani práva: zmenili by súbor, na ktorý vedie. Program potom "
                              "vytvorí vlastný súbor zámku.");
    case EISDIR:
    case EINVAL:
    case ENXIO:
        return QStringLiteral("Nechajte správcu počítača to, čo stojí na jeho mieste, odstrániť, keď organizáciu nemá "
                              "otvorenú nikto; program potom vytvorí vlastný súbor zámku.");
    default:
        break;
    }
    return QStringLiteral("Nechajte správcu počítača nastaviť súboru vlastníka, skupinu a práva hlavnej databázy "
                          "organizácie (čítanie a zápis aj pre skupinu), alebo ho odstrániť, keď organizáciu nemá "
                          "otvorenú nikto; program ho potom vytvorí znova.");
}

// Expects dosledok to begin in lower case and to have no full stop. With "organizácia sa preto
// neotvorila", an error with a refusal code gives its message followed by "Organizácia sa preto
// neotvorila."; any other gives the reason, a comma, the same words unchanged, a full stop and the
// advice.
QString textZamku(const platform::LockFileError& e, const QString& dosledok)
{
    if (!e.refusalCode().isEmpty())
        return e.message() + QLatin1Char(' ') + dosledok.left(1).toUpper() + dosledok.mid(1) + QLatin1Char('.');
    return zamokSaNedaOtvorit(e) + QStringLiteral(", ") + dosledok + QStringLiteral(". ") + opravaZamku(e.error());
}

// Tests the same condition as textZamku, so the code shown belongs to the text beside it.
QString kodZamku(const platform::LockFileError& e)
{
    return e.refusalCode().isEmpty() ? kodZamku() : e.refusalCode();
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
        // Filled in before the counting below, so a number standing in for a name is checked for
        // duplicates too.
        if (entry.nazov.isEmpty())
            entry.nazov = folder;
        list << entry;
    }
    // Counting is finished before any name changes; otherwise the first of two equal names would
    // get its suffix and the second would look unique. Two entries "Obec" in folders 11111111 and
    // 22222222 become "Obec (11111111)" and "Obec (22222222)".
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
