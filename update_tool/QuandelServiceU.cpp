#include "QuandelServiceU.h"
#include "DbFileUse.h"
#include "DbFolderSnapshot.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "ServiceU.h"
#include "TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cmath>

namespace {

QString slashes(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}


// Copies src to target, folders with their content. visited holds the
// canonical folders already copied (and the copy's own root), so that a link
// back into the tree or a target inside the source never loops.
bool copyTree(const QFileInfo& src, const QString& target, QSet<QString>& visited)
{
    if (src.isDir()) {
        const QString canonical = src.canonicalFilePath();
        if (visited.contains(canonical))
            return true;
        visited.insert(canonical);
        if (platform::makeFolders(target) != 0)
            return false;
        visited.insert(QFileInfo(target).canonicalFilePath());
        bool ok = true;
        const QFileInfoList entries = QDir(src.absoluteFilePath())
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                             | QDir::System,
                                                         QDir::Name);
        for (const QFileInfo& entry : entries)
            ok = copyTree(entry, target + QLatin1Char('/') + entry.fileName(), visited) && ok;
        return ok;
    }
    if (!src.isFile())
        return false; // a broken link, a device, a socket
    const QFileInfo dst(target);
    if (dst.exists() || dst.isSymLink())
        return false; // never replaced
    // The copy gets the mode of everything the program writes, never the source's.
    try {
        platform::copyNewFile(src.absoluteFilePath(), target);
    } catch (const platform::InOutError&) {
        return false;
    }
    return true;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// One or two digits with a value from lo to hi.
bool isSmallNumber(const QString& piece, int lo, int hi)
{
    if (piece.isEmpty() || piece.size() > 2 || !CService::IsDigit(piece))
        return false;
    const int v = piece.toInt();
    return v >= lo && v <= hi;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Payments of a rental: in SKK (whole crowns) for an invoice issued before
// the euro, else in euros (cents); both roundings take a half to the even
// neighbour.
double zaplatene(const QDate& Vystaveni, double UhradaSKK, double UhradaEur)
{
    constexpr double kKurz = 30.126;
    if (Vystaveni < QDate(2009, 1, 1))
        return std::nearbyint(UhradaSKK + UhradaEur * kKurz);
    return std::nearbyint((UhradaEur + UhradaSKK / kKurz) * 100.0) / 100.0;
}

// A number as its 15-digit text shows it.
double asText(double v)
{
    return QString::number(v, 'g', 15).toDouble();
}

} // namespace

// ---- the operations the run calls -------------------------------------------

void CKiszolgalo::WriteFile(const QString& txtString, const QString& fileName)
{
    try {
        platform::appendLine(fileName, txtString);
    } catch (const std::exception& e) {
        throw platform::PlainException(QStringLiteral("CKiszolgalo.WriteFile ") + platform::exceptionClassName(e)
                                       + QStringLiteral(" - ") + platform::exceptionMessage(e));
    }
}

bool CKiszolgalo::CopyDir(const QString& fromDir, const QString& toDir, QWidget* /*form1*/)
{
    if (fromDir.isEmpty() || toDir.isEmpty())
        return false;
    try {
        const QFileInfo src(QDir::cleanPath(slashes(fromDir)));
        if (!src.exists() || src.fileName().isEmpty())
            return false;
        const QString to = QDir::cleanPath(slashes(toDir));
        if (src.isFile() && platform::makeFolders(to) != 0)
            return false;
        QSet<QString> visited;
        return copyTree(src, to + QLatin1Char('/') + src.fileName(), visited);
    } catch (...) {
        return false;
    }
}

void CKiszolgalo::MakeDir(const QString& Dir)
{
    CService::MakeDir(Dir);
}

// Whether path, or a file below it, is a database that another connection
// has open: replaced or removed, it would go from under its user, whose
// later saves would land in a file nobody reads.
bool CKiszolgalo::DatabazaVPouzivani(const QString& path)
{
    const auto vPouzivani = [](const QString& subor) {
        return db::hasDatabaseHeader(subor) && db::isFileInUse(subor);
    };
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return false;
    if (fi.isFile())
        return vPouzivani(path);
    if (!fi.isDir())
        return false;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (vPouzivani(it.next()))
            return true;
    return false;
}

bool CKiszolgalo::DeleteDirectory(const QString& aDirectoryName, bool aContent)
{
    if (aContent && CKiszolgalo::DatabazaVPouzivani(slashes(aDirectoryName)))
        return false;
    return CService::DeleteDirectory(aDirectoryName, aContent);
}

// The tool is built without version information.
QString CKiszolgalo::GetAppVersion(const QString& current)
{
    return current;
}

QString CKiszolgalo::getDateFormat()
{
    return CService::getDateFormat();
}

int CKiszolgalo::getErrorCodeFromErrormessage(const QString& msg)
{
    return CService::getErrorCodeFromErrormessage(msg);
}

void CKiszolgalo::SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings)
{
    CService::SplitDelimeter1(Delimiter, Input, Strings);
}

// ---- the main program's operations ------------------------------------------

QString CKiszolgalo::getPcUserName()
{
    return CService::getPcUserName();
}

long double CKiszolgalo::RoundD(long double x, int d)
{
    return CService::RoundD(x, d);
}

void CKiszolgalo::selfSplit(QChar Delimiter, const QString& Input, QStringList& Strings)
{
    CService::selfSplit(Delimiter, Input, Strings);
}

bool CKiszolgalo::IsDigit(const QString& str)
{
    return CService::IsDigit(str);
}

QString CKiszolgalo::getAfterPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt)
{
    return CService::getAfterPathDelimeter(jobbrolHanyadikPathDelimeter, txt);
}

QString CKiszolgalo::getToPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt)
{
    return CService::getToPathDelimeter(jobbrolHanyadikPathDelimeter, txt);
}

// ---- the tool's own -----------------------------------------------------------

// Copied under a temporary name beside the target and renamed over it, so a
// failed copy leaves the old file as it was; only the file written takes the
// name.
bool CKiszolgalo::CopyFolder(const QString& fromDir, const QString& toDir, QWidget* /*form1*/)
{
    try {
        const QFileInfo src(slashes(fromDir));
        const QFileInfo dst(slashes(toDir));
        if (fromDir.isEmpty() || toDir.isEmpty() || !src.isFile() || dst.isDir())
            return false;
        if (src.canonicalFilePath() == dst.canonicalFilePath())
            return true;
        if (CKiszolgalo::DatabazaVPouzivani(dst.absoluteFilePath()))
            return false;
        // On the disk whole before its name is.
        platform::copyOverFile(src.absoluteFilePath(), dst.absoluteFilePath());
        return true;
    } catch (const std::exception& e) {
        // A link, a second name or a swapped name is told by its sentence.
        rethrowRefusalOf(e);
        return false;
    } catch (...) {
        return false;
    }
}

QString CKiszolgalo::GetVersion(const QString& /*sFileName*/)
{
    return QString();
}

QString CKiszolgalo::getConnectName(const QString& connPath)
{
    const QString rest = slashes(connPath).mid(2);
    const qsizetype end = rest.indexOf(QLatin1Char('/'));
    return end < 0 ? rest : rest.left(end);
}

QString CKiszolgalo::getPcName()
{
    return QSysInfo::machineHostName();
}

QDate CKiszolgalo::getdate(const QString& strDate)
{
    QString s = strDate;
    s.remove(QLatin1Char(' '));
    return CService::parseDate(s);
}

bool CKiszolgalo::getSzokoev(int ev)
{
    return (ev % 4 == 0 && ev % 100 != 0) || ev % 400 == 0;
}

bool CKiszolgalo::IsFloat(const QString& str)
{
    bool ok = false;
    const double v = str.toDouble(&ok); // "." and no group separators
    return ok && std::isfinite(v);
}

int CKiszolgalo::StringToCaseSelect(const QString& Selector, const QStringList& CaseList)
{
    for (qsizetype i = 0; i < CaseList.size(); ++i)
        if (Selector.startsWith(CaseList.at(i), Qt::CaseSensitive))
            return int(i);
    return -1;
}

bool CKiszolgalo::IsDateFormatEqualsWithSysDateFormat(const QString& strDate)
{
    return CService::parseDate(strDate).isValid();
}

QString CKiszolgalo::getAdvantageDateInStr(const QString& dateStr)
{
    return getAdvantageDateInStr(dateStr, QDate::currentDate());
}

QString CKiszolgalo::getAdvantageDateInStr(const QString& dateStr, const QDate& today)
{
    const QStringList p = dateStr.split(QLatin1Char('.'));
    if (p.size() > 3 || !isSmallNumber(p.at(0), 1, 31))
        return dateStr;
    auto piece = [&](int i) { return i < p.size() ? p.at(i) : QString(); };
    const QString day = twoDigits(p.at(0).toInt());
    const QString year = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    if (piece(1).isEmpty() && piece(2).isEmpty())
        return day + QLatin1Char('.') + twoDigits(today.month()) + QLatin1Char('.') + year;
    if (isSmallNumber(piece(1), 1, 12) && piece(2).isEmpty())
        return day + QLatin1Char('.') + twoDigits(piece(1).toInt()) + QLatin1Char('.') + year;
    return dateStr;
}

int CKiszolgalo::getcountChar(QChar ch, const QString& str)
{
    return int(str.count(ch));
}

QChar CKiszolgalo::getDateSeparator(const QString& dateStr)
{
    for (const QChar c : dateStr)
        if (!isAsciiLetter(c))
            return c;
    return QLatin1Char(' ');
}

bool CKiszolgalo::IsDlzny(const QDate& PrenajateOd, const QDate& PrenajateDo, const QDate& Vystaveni,
                          double PracovnaSadzb, double UhradaSKK, double UhradaEur)
{
    return IsDlzny(PrenajateOd, PrenajateDo, Vystaveni, PracovnaSadzb, UhradaSKK, UhradaEur, QDate::currentDate());
}

bool CKiszolgalo::IsDlzny(const QDate& PrenajateOd, const QDate& /*PrenajateDo*/, const QDate& Vystaveni,
                          double PracovnaSadzb, double UhradaSKK, double UhradaEur, const QDate& today)
{
    // The year begun counts once its anniversary has passed.
    int roky = today.year() - PrenajateOd.year();
    if (PrenajateOd.dayOfYear() < today.dayOfYear())
        ++roky;
    return zaplatene(Vystaveni, UhradaSKK, UhradaEur) < PracovnaSadzb * roky;
}

bool CKiszolgalo::vyplatilCeluDobu(const QDate& PrenajateOd, const QDate& PrenajateDo, const QDate& Vystaveni,
                                   double PracovnaSadzb, double UhradaSKK, double UhradaEur)
{
    const double roky = std::nearbyint(double(PrenajateOd.daysTo(PrenajateDo)) / 365.0);
    return asText(PracovnaSadzb * roky) <= asText(zaplatene(Vystaveni, UhradaSKK, UhradaEur));
}

QString CKiszolgalo::stringfelszabdalasa(const QString& inputStr)
{
    constexpr qsizetype kSirka = 30;
    QStringList lines;
    QString line;
    auto add = [&](const QString& piece) {
        if (!line.isEmpty() && line.size() + piece.size() > kSirka) {
            lines.append(line);
            line.clear();
        }
        line += piece;
    };
    qsizetype from = 0;
    for (qsizetype at = inputStr.indexOf(QLatin1Char(';')); at >= 0; at = inputStr.indexOf(QLatin1Char(';'), from)) {
        add(inputStr.mid(from, at - from + 1));
        from = at + 1;
    }
    if (from < inputStr.size())
        add(inputStr.mid(from));
    if (!line.isEmpty())
        lines.append(line);
    return lines.join(QStringLiteral("\r\n"));
}
