#include "DataModuleSupport.h"
#include "DbStatement.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "GlobalVarU.h"
#include "SafePath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datamodule {

namespace {

// Worker threads write scripts too: one entry must not cut into another.
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

// Flushes of a large transaction are written in pieces of about this size,
// so that rotation still happens near the limit.
constexpr qsizetype kChunkBytes = 1024 * 1024;
// A transaction's entries beyond what the log keeps would be rotated away as
// soon as they are written: only the newest this many bytes wait, so a bulk
// save's memory stays bounded, and the flush rotates at most once, keeping
// the line that says how many older entries were let go.
constexpr qsizetype kPendingBytes = kScriptLogLimit - 2 * kChunkBytes;

const QString kCommitted = QStringLiteral("potvrdené");
const QString kRolledBack = QStringLiteral("vrátené späť");
// The transaction ended by raw COMMIT or ROLLBACK, which nobody reports.
const QString kUnknown = QStringLiteral("výsledok neznámy (transakcia skončila mimo db::Transaction)");

QString failedOutcome(const QString& engineMessage)
{
    QString text = engineMessage;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("zlyhalo: ") + text;
}

QByteArray headerLine(const QString& outcome)
{
    return (QStringLiteral("-- ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
            + QLatin1Char(' ') + outcome + QStringLiteral("\r\n"))
        .toUtf8();
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The statement lines of an entry, each trimmed and ended by ';' and CR LF,
// appended to body. A literal never begins or ends with a blank, so a
// statement's text loses the blanks its SQL has at its ends; ASCII ones are
// a byte each and are cut from the UTF-8 written straight into body.
void appendEntryBody(QByteArray& body, const db::Script& script)
{
    for (const db::Statement& statement : script) {
        const qsizetype at = body.size();
        const QStringView sql(statement.sql);
        const QStringView kept = sql.trimmed();
        const qsizetype lead = kept.isEmpty() ? 0 : kept.data() - sql.data();
        const qsizetype trail = sql.size() - lead - kept.size();
        if (!kept.isEmpty() && isAscii(sql.first(lead)) && isAscii(sql.last(trail))) {
            statement.appendLiteralSql(body);
            if (lead > 0)
                body.remove(at, lead);
            body.chop(trail);
        } else {
            body += statement.toLiteralSql().trimmed().toUtf8();
        }
        if (body.size() == at || body.back() != ';')
            body += ';';
        body += "\r\n";
    }
}

QByteArray entryBody(const db::Script& script)
{
    QByteArray body;
    appendEntryBody(body, script);
    return body;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The log file opened for appending, shared as everything the program
// writes (FileAccess): in an office's program folder every member's saves
// go into it.
class LogFile {
public:
    LogFile() { open(); }
    ~LogFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void append(const char* data, qsizetype size)
    {
        if (size_ > 0 && size_ + size > kScriptLogLimit)
            rotate();
        ssize_t written;
        do
            written = ::write(fd_, data, size_t(size));
        while (written < 0 && errno == EINTR);
        if (written == ssize_t(size)) {
            size_ += size;
            return;
        }
        const int error = written < 0 ? errno : ENOSPC;
        // A short write left part of an entry: cut the file back.
        if (written > 0 && ::ftruncate(fd_, off_t(size_)) != 0)
            throw platform::InOutError(QStringLiteral("Súbor %1 sa nepodarilo vrátiť na pôvodnú dĺžku: %2")
                                           .arg(kScriptLogFile, systemError(errno)));
        throw platform::InOutError(
            QStringLiteral("Do súboru %1 sa nepodarilo zapísať: %2").arg(kScriptLogFile, systemError(error)));
    }

private:
    void open()
    {
        fd_ = platform::openForWriting(kScriptLogFile, O_APPEND | O_CREAT);
        // One that another member (or an earlier version) made for its maker
        // alone, in a group's folder: it becomes the previous log, and the
        // group gets a new one.
        if (fd_ < 0 && errno == EACCES && platform::isGroupFolder(QFileInfo(kScriptLogFile).absolutePath())
            && platform::renamePath(kScriptLogFile, kScriptLogPreviousFile, true) == 0)
            fd_ = platform::openForWriting(kScriptLogFile, O_APPEND | O_CREAT);
        if (fd_ < 0) {
            const int err = errno;
            platform::throwFileError(kScriptLogFile, err,
                                     QStringLiteral("Súbor %1 sa nepodarilo otvoriť: %2")
                                         .arg(kScriptLogFile, systemError(err)));
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw platform::InOutError(
                QStringLiteral("Súbor %1 sa nepodarilo prečítať: %2").arg(kScriptLogFile, systemError(errno)));
        size_ = st.st_size;
    }

    // The full file becomes the previous one, replacing the older.
    void rotate()
    {
        if (platform::renamePath(kScriptLogFile, kScriptLogPreviousFile, true) != 0)
            return; // better a long file than lost entries
        ::close(fd_);
        fd_ = -1;
        open();
    }

    int fd_ = -1;
    qint64 size_ = 0;
};

// A log that cannot be written must not turn a done save into a failure, nor
// hide why a script failed: the reason goes to the error log.
void noteLogFailure(const std::exception& e)
{
    Exception note(QStringLiteral("Záznam skriptu sa nepodarilo zapísať do %1: %2")
                       .arg(kScriptLogFile, platform::exceptionMessage(e)));
}

void writeEntry(const QString& outcome, const QByteArray& body)
{
    try {
        appendToScriptLog(headerLine(outcome) + body);
    } catch (const std::exception& e) {
        noteLogFailure(e);
    }
}

// The buffer a flush writes its pieces from, kept between flushes (under
// logMutex()): a fresh megabyte would be paged in anew on every save.
constexpr qsizetype kChunkRoom = kChunkBytes + kChunkBytes / 4;

QByteArray& chunkBuffer()
{
    static QByteArray buffer;
    if (buffer.capacity() < kChunkRoom)
        buffer.reserve(kChunkRoom);
    buffer.resize(0);
    return buffer;
}

// About the length of a script's entry, without writing it out: the SQL
// text and each value's text (a number as about a dozen digits), on the
// long side, so that the kept entries still fit the log.
qsizetype entrySizeEstimate(const db::Script& script)
{
    qsizetype size = 0;
    for (const db::Statement& statement : script) {
        size += statement.sql.size() + 3;
        const auto value = [&size](const QVariant& v) {
            // Letters with diacritics take two bytes in UTF-8. (Read in place:
            // a bulk save estimates thousands of values.)
            size += v.metaType() == QMetaType::fromType<QString>()
                ? static_cast<const QString*>(v.constData())->size() * 5 / 4 + 2
                : 12;
        };
        for (const QVariant& v : statement.positional)
            value(v);
        for (const QVariant& v : statement.named)
            value(v);
    }
    return size;
}

// The entries of scripts that ran inside the connection's open transaction,
// written with its outcome when it ends. A script is written out only then:
// of a bulk save larger than the log keeps, most entries are let go unwritten.
class PendingScripts final : public db::TransactionListener {
public:
    ~PendingScripts() override { flush(kUnknown); }

    void add(const db::Script& script)
    {
        const qsizetype size = entrySizeEstimate(script);
        std::lock_guard lock(mutex_);
        entries_.push_back({script, size});
        bytes_ += size;
        while (bytes_ > kPendingBytes && entries_.size() > 1) {
            bytes_ -= entries_.front().size;
            ++dropped_;
            entries_.pop_front();
        }
    }

    // Entries left over from a transaction that ended unreported.
    void flushStale(const db::Connection& connection) noexcept
    {
        if (!connection.inTransaction())
            flush(kUnknown);
    }

    void transactionBegan() noexcept override { flush(kUnknown); }
    void transactionEnded(bool committed) noexcept override { flush(committed ? kCommitted : kRolledBack); }

private:
    // Each entry gets the outcome line; written in pieces of about
    // kChunkBytes, each piece whole entries.
    void flush(const QString& outcome) noexcept
    {
        std::deque<Entry> entries;
        qint64 dropped = 0;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty())
                return;
            entries.swap(entries_);
            dropped = std::exchange(dropped_, 0);
            bytes_ = 0;
        }
        try {
            const QByteArray header = headerLine(outcome);
            std::lock_guard lock(logMutex());
            LogFile file;
            if (dropped > 0) {
                // Said, so that the gap is not taken for scripts that never ran.
                const QByteArray gap = headerLine(
                    outcome + QStringLiteral(" (%1 starších skriptov tejto transakcie sa do záznamu nezmestilo)")
                                  .arg(dropped));
                file.append(gap.constData(), gap.size());
            }
            QByteArray& chunk = chunkBuffer();
            for (Entry& entry : entries) {
                chunk += header;
                appendEntryBody(chunk, entry.script);
                entry.script = {};
                if (chunk.size() >= kChunkBytes) {
                    file.append(chunk.constData(), chunk.size());
                    chunk.resize(0);
                }
            }
            if (!chunk.isEmpty())
                file.append(chunk.constData(), chunk.size());
            // The room a single huge entry took is not kept.
            if (chunk.capacity() > 2 * kChunkRoom)
                chunk = QByteArray();
        } catch (const std::exception& e) {
            noteLogFailure(e);
        } catch (...) {
        }
    }

    struct Entry {
        db::Script script;
        qsizetype size; // entrySizeEstimate
    };

    std::mutex mutex_;
    std::deque<Entry> entries_;
    qsizetype bytes_ = 0;   // the estimated length of entries_
    qint64 dropped_ = 0;    // entries let go past kPendingBytes
};

// The connection's list of pending entries, made on first use.
PendingScripts& pendingOf(db::Connection& connection)
{
    if (auto* pending = dynamic_cast<PendingScripts*>(connection.transactionListener()))
        return *pending;
    auto pending = std::make_shared<PendingScripts>();
    connection.setTransactionListener(pending);
    return *pending;
}

// The connection's own (recursive) mutex, so that no other thread's
// transaction starts or ends between running a script and filing its entry.
class HeldConnection {
public:
    explicit HeldConnection(const db::Connection& connection)
        : mutex_(connection.handle() ? sqlite3_db_mutex(connection.handle()) : nullptr)
    {
        if (mutex_)
            sqlite3_mutex_enter(mutex_);
    }
    ~HeldConnection()
    {
        if (mutex_)
            sqlite3_mutex_leave(mutex_);
    }
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

private:
    sqlite3_mutex* mutex_;
};

} // namespace

void appendToScriptLog(const QByteArray& entries)
{
    if (entries.isEmpty())
        return;
    std::lock_guard lock(logMutex());
    LogFile file;
    file.append(entries.constData(), entries.size());
}

qint64 runLoggedScript(db::Connection& connection, const db::Script& script)
{
    if (script.isEmpty())
        return connection.runScript(script);
    HeldConnection held(connection);
    PendingScripts& pending = pendingOf(connection);
    pending.flushStale(connection);
    qint64 changed = 0;
    try {
        changed = connection.runScript(script);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const db::Error*>(&e);
        writeEntry(failedOutcome(error ? error->engineMessage() : platform::exceptionMessage(e)), entryBody(script));
        throw;
    }
    if (connection.inTransaction())
        pending.add(script);
    else
        writeEntry(kCommitted, entryBody(script));
    return changed;
}

void logScriptInTransaction(db::Connection& connection, const db::Script& script)
{
    HeldConnection held(connection);
    if (!connection.inTransaction())
        throw db::Error(SQLITE_MISUSE, QStringLiteral("The script log awaits a transaction that is not open"));
    pendingOf(connection).add(script);
}

const QStringList& neverReindexedNames()
{
    static const QStringList names = {
        QStringLiteral("SaldoDodavateliaUhrada"),
        QStringLiteral("SaldoDodavateliaZauct"),
        QStringLiteral("SaldoOdberateliaUhrada"),
        QStringLiteral("SaldoOdberateliaZauct"),
    };
    return names;
}

bool isNeverReindexed(const QString& name)
{
    for (const QString& n : neverReindexedNames())
        if (n == name)
            return true;
    return false;
}

int databaseFileHidden(const QString& fileName, bool* exists)
{
    *exists = false;
    if (fileName.isEmpty())
        return 0;
    struct stat st {};
    int err = platform::statPath(fileName, st);
    // A link where the file-access rule follows none: the file is there, but
    // is not opened through it.
    if (err == 0 && S_ISLNK(st.st_mode))
        err = ELOOP;
    if (err == 0) {
        *exists = S_ISREG(st.st_mode);
        return 0;
    }
    // A folder this user may not enter, or a link on the way, hides the file:
    // it is not missing, and taking it for missing would make an empty
    // organisation in its place.
    return err == EACCES || err == ELOOP ? err : 0;
}

bool databaseFileExists(const QString& fileName)
{
    bool exists = false;
    if (const int err = databaseFileHidden(fileName, &exists); err != 0)
        throw Exception(platform::cannotWriteText(fileName, err), SQLITE_CANTOPEN, platform::cannotWriteCode(err));
    return exists;
}

namespace {

const char* const kJournalSuffixes[] = {"", "-wal", "-shm", "-journal"};

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The file open at source (st: its fstat), named name in the open folder,
// replaced at its name by a copy with a single name. 0, or the errno.
int nahraditKopiou(const platform::OpenFolder& folder, const QByteArray& name, int source, const struct stat& st)
{
    QByteArray temporary;
    const int fd = platform::createTemporaryAt(folder, name, temporary);
    if (fd < 0)
        return errno;
    struct stat written {};
    int err = 0;
    char buffer[65536];
    for (off_t at = 0; err == 0;) {
        const ssize_t n = ::pread(source, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        else if (n == 0)
            break;
        else if (!writeAll(fd, buffer, n))
            err = errno ? errno : EIO;
        at += n > 0 ? n : 0;
    }
    if (err == 0)
        err = platform::setSharedFileModeIn(fd, folder.fd());
    // A file its owner keeps read-only stays so.
    if (err == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && ::fstat(fd, &written) == 0
        && ::fchmod(fd, written.st_mode & 07555) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err == 0 && ::fstat(fd, &written) != 0)
        err = errno;
    ::close(fd);
    // Only the file that was copied is replaced.
    struct stat now {};
    if (err == 0
        && (::fstatat(folder.fd(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev
            || now.st_ino != st.st_ino))
        err = EAGAIN;
    if (err == 0)
        err = platform::commitTemporaryAt(folder, temporary, name, written, true);
    if (err != 0) {
        platform::removeTemporaryAt(folder, temporary, written);
        return err;
    }
    const int dir = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace

bool maDruheMeno(const QString& fileName)
{
    for (const char* suffix : kJournalSuffixes)
        if (platform::unsafeToWrite(fileName + QLatin1String(suffix)) == EMLINK)
            return true;
    return false;
}

bool datJedineMeno(const QString& fileName)
{
    platform::OpenFolder folder;
    QByteArray name;
    if (platform::openParent(fileName, folder, name) != 0)
        return false;
    if (folder.trusted())
        return true;
    // The database itself held locked (an open file description's lock, which
    // SQLite's own locks of any process refuse and are refused by) from here
    // to the last rename: nobody has it open, and nobody opens it meanwhile.
    const int held = ::openat(folder.fd(), name.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (held < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{held};
    struct stat st {};
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fstat(held, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(held, F_OFD_SETLK, &lock) != 0)
        return false;
    // The journals first: the database's own name, replaced last, keeps the
    // lock on everything until then.
    for (const char* suffix : {"-journal", "-shm", "-wal", ""}) {
        const QByteArray n = name + suffix;
        struct stat there {};
        if (::fstatat(folder.fd(), n.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(there.st_mode)
            || there.st_nlink < 2)
            continue;
        if (*suffix == '\0') {
            if (there.st_dev != st.st_dev || there.st_ino != st.st_ino || nahraditKopiou(folder, n, held, st) != 0)
                return false;
            continue;
        }
        const int source = ::openat(folder.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (source < 0)
            return false;
        struct stat opened {};
        const bool copied = ::fstat(source, &opened) == 0 && opened.st_dev == there.st_dev
            && opened.st_ino == there.st_ino && nahraditKopiou(folder, n, source, opened) == 0;
        ::close(source);
        if (!copied)
            return false;
    }
    return true;
}

QString icoRocnejDatabazy(db::Connection& connection)
{
    db::Query q(connection, QStringLiteral("SELECT Ico FROM tbOrg"));
    return q.next() ? q.asString(0) : QString();
}

bool jeDatabazaOrganizacie(db::Connection& connection)
{
    return icoRocnejDatabazy(connection) == CGlobalVar::instance().getTxtIco();
}

QString rokRocnejDatabazy(db::Connection& connection)
{
    // The row the opening of a year takes its accounting year from.
    db::Query q(connection, QStringLiteral("SELECT UctRok FROM tbUctObdRok WHERE ID = 1"));
    return q.next() ? q.asString(0).trimmed() : QString();
}

bool jeDatabazaRoka(db::Connection& connection, int rok)
{
    return rokRocnejDatabazy(connection) == QString::number(rok);
}

const QStringList& yearDatabaseTables()
{
    static const QStringList names = {
        QStringLiteral("tbUctObdRok"),
        QStringLiteral("tbUctObdMes"),
        QStringLiteral("tbVerzia"),
        QStringLiteral("tbOrg"),
    };
    return names;
}

const QStringList& masterDatabaseTables()
{
    static const QStringList names = {QStringLiteral("UctRok"), QStringLiteral("tbZakladParam")};
    return names;
}

const QStringList& usersDatabaseTables()
{
    static const QStringList names = {QStringLiteral("tbUserAccount")};
    return names;
}

namespace {

// Why this user may not write the database file or the folder its journals
// go to, when another user's file or folder is the cause (a member of the
// office's group cannot change it): FileAccess's sentence. Empty otherwise.
int cudziaPrekazka(const QString& fileName, QString& path)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    for (const QString& p : {fileName, folder}) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            continue;
        if (::access(QFile::encodeName(p).constData(), W_OK) != 0 && st.st_uid != ::geteuid()) {
            path = p;
            return EACCES;
        }
    }
    return 0;
}

// The journal or file that is a link or has several names.
int nebezpecnySubor(const QString& fileName, QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        path = fileName + QLatin1String(suffix);
        if (const int err = platform::unsafeToWrite(path))
            return err;
    }
    return 0;
}

} // namespace

QString refusalCodeFor(const db::Error& error, const QString& fileName)
{
    QString path;
    if (error.refusedErrno() != 0)
        return platform::cannotWriteCode(error.refusedErrno());
    if (error.code() == SQLITE_CANTOPEN_SYMLINK && nebezpecnySubor(fileName, path) != 0)
        return platform::cannotWriteCode(ELOOP);
    if (error.primaryCode() == SQLITE_READONLY && cudziaPrekazka(fileName, path) != 0)
        return platform::cannotWriteCode(EACCES);
    return {};
}

QString refusalMessage(const db::Error& error, const QString& fileName)
{
    QString path;
    // A link or a second name met on the way, named as met.
    if (error.refusedErrno() != 0)
        return platform::cannotWriteText(error.refusedFile(), error.refusedErrno());
    if (error.code() == SQLITE_CANTOPEN_SYMLINK) {
        if (const int err = nebezpecnySubor(fileName, path))
            return platform::cannotWriteText(path, err);
    }
    switch (error.primaryCode()) {
    case SQLITE_READONLY:
        if (const int err = cudziaPrekazka(fileName, path))
            return platform::cannotWriteText(path, err);
        return QStringLiteral("Súbor databázy %1 je určený len na čítanie. Povoľte zápis do súboru a skúste to znova.")
            .arg(fileName);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Súbor databázy %1 práve používa iný program. Skúste to znova neskôr.").arg(fileName);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral(
                   "Súbor databázy %1 je poškodený alebo nie je databázou programu. Obnovte ho zo zálohy.")
            .arg(fileName);
    default:
        // Gone meanwhile, unreadable, a failing disk; the engine's reason is
        // in the error log.
        return QStringLiteral("Súbor databázy %1 sa nepodarilo otvoriť. Skontrolujte, či je prístupný, a skúste to znova.")
            .arg(fileName);
    }
}

void openCheckedDatabase(db::Connection& connection, const QString& fileName, const QStringList& requiredTables)
{
    // The start-up connects a file and then connects it again to reindex:
    // it was checked a moment ago, and reading a large year again costs.
    if (connection.isOpen() && connection.path() == fileName)
        return;
    try {
        connection.openExisting(fileName, db::OpenChecks{requiredTables, true});
    } catch (const db::Error& e) {
        connection.close();
        // Logged on its own: the user's text says what to do, this line why.
        Exception reason(e.message(), e.code());
        QString kod = refusalCodeFor(e, fileName);
        QString text = refusalMessage(e, fileName);
        if (kod.isEmpty()) {
            // A file of the user's own that is damaged, read-only or held by
            // another program: a refusal the user acts on, never a failure
            // of the program. An organisation's file has the way back of
            // every refused organisation.
            kod = kodNepouzitelnejDatabazy();
            if (&requiredTables != &usersDatabaseTables())
                text += QStringLiteral(" Údaje organizácie obnovíte zo zálohy (Služby / Obnova údajov), alebo "
                                       "vyberte inú organizáciu (Služby / Výber organizácie).");
        }
        throw Exception(text, e.code(), kod);
    }
}

QString kodNepouzitelnejDatabazy()
{
    return QStringLiteral("081");
}

QString inyPouzivatelText(const QString& akcia)
{
    return QStringLiteral("V organizácii práve pracuje iný používateľ. %1 spustite, až keď ostatní používatelia "
                          "organizáciu opustia.")
        .arg(akcia);
}

void reindexTable(db::Connection& connection, const QString& table)
{
    // Qualified, so that a name is never taken for a collation's.
    connection.exec(QStringLiteral("REINDEX main.") + db::quoteIdentifier(table));
}

void dropWorkTable(db::Connection& connection, const QString& name)
{
    if (name.isEmpty())
        return;
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(name));
}

namespace {

// Whether the database has the table (an older file may lack it).
bool maTabulku(db::Connection& connection, const QString& name)
{
    for (const QString& table : connection.tables())
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

const std::vector<UcetSuvisiaciSKnihouFaktur>& uctySuvisiaceSKnihouFaktur()
{
    static const std::vector<UcetSuvisiaciSKnihouFaktur> rows = {
        {"311", ""}, // receivables: issued invoices and credit notes
        {"321", ""}, // payables: received invoices and credit notes
    };
    return rows;
}

int doplnitUctySuvisiacKnihFakt(db::Connection& connection)
{
    static const QString kTable = QStringLiteral("tbUctySuvisiacKnihFakt");
    const auto isEmpty = [&connection] {
        db::Query rows(connection, QStringLiteral("SELECT 1 FROM main.tbUctySuvisiacKnihFakt LIMIT 1"));
        return !rows.next();
    };
    const bool present = maTabulku(connection, kTable);
    // Read first: a file that has its rows takes no write lock.
    if (!present || !isEmpty())
        return 0;
    db::Transaction tx(connection);
    // Another user may have filled it since the read.
    if (!isEmpty())
        return 0;
    int written = 0;
    {
        db::Query insert(connection, QStringLiteral("INSERT INTO main.tbUctySuvisiacKnihFakt (Su, Au) VALUES (?, ?)"));
        for (const UcetSuvisiaciSKnihouFaktur& ucet : uctySuvisiaceSKnihouFaktur()) {
            insert.bindAll({QString::fromLatin1(ucet.su), QString::fromLatin1(ucet.au)});
            insert.execute();
            ++written;
        }
    }
    tx.commit();
    return written;
}

const std::vector<DanovaPolozka>& danovePolozky()
{
    // A code the layouts use on both sides (acquisitions from abroad,
    // reverse charge) carries both directions. A type whose rows take only
    // some rates says which, per layout (sadzbyTypov).
    static const std::vector<DanovaPolozka> rows = {
        {"00", "Bez dane", ""},
        {"01",
         "Daň na výstupe – r. 01 a 02 daňového priznania, znížená sadzba: od 7/2025 5 %; do 6/2025 každá znížená "
         "(10 % a 5 %, v 1. polroku 2025 19 % a 5 %)",
         "VY"},
        {"01a", "Daň na výstupe – r. 01a a 02a daňového priznania, znížená sadzba 19 % (od 7/2025)", "VY"},
        {"03",
         "Daň na výstupe – r. 03 a 04 daňového priznania, základná sadzba: 23 % od roku 2025, 20 % v rokoch 2011 – "
         "2024",
         "VY"},
        {"05",
         "Daň na výstupe aj odpočítanie – r. 05 a 06 daňového priznania, nadobudnutie tovaru, znížená sadzba: od "
         "7/2025 5 %; do 6/2025 každá znížená",
         "VS/VY"},
        {"05a",
         "Daň na výstupe aj odpočítanie – r. 05a a 06a daňového priznania, nadobudnutie tovaru, znížená sadzba 19 % "
         "(od 7/2025)",
         "VS/VY"},
        {"07",
         "Daň na výstupe aj odpočítanie – r. 07 a 08 daňového priznania, nadobudnutie tovaru, základná sadzba: 23 % od "
         "roku 2025, 20 % v rokoch 2011 – 2024",
         "VS/VY"},
        {"09",
         "Prenesenie daňovej povinnosti – r. 09 a 10 daňového priznania: od 7/2025 základná sadzba 23 %; do 6/2025 "
         "každá sadzba",
         "VS/VY"},
        {"09a", "Prenesenie daňovej povinnosti – r. 09a a 10a daňového priznania, znížená sadzba 19 % (od 7/2025)",
         "VS/VY"},
        {"09b", "Prenesenie daňovej povinnosti – r. 09b a 10b daňového priznania, znížená sadzba 5 % (od 7/2025)",
         "VS/VY"},
        {"11", "Odpočítanie dane – r. 11 a 12 daňového priznania", "VS"},
        {"11a", "Odpočítanie dane – r. 11a a 12a daňového priznania", "VS"},
        {"11b", "Odpočítanie dane – r. 11b a 12b daňového priznania", "VS"},
        {"11c", "Odpočítanie dane – r. 11c a 12c daňového priznania", "VS"},
        {"11d", "Odpočítanie dane – r. 11d a 12d daňového priznania", "VS"},
        {"11e", "Odpočítanie dane – r. 11e a 12e daňového priznania", "VS"},
        {"13", "Daň na výstupe – r. 13 daňového priznania", "VY"},
        {"14", "Daň na výstupe aj odpočítanie – r. 14 daňového priznania", "VS/VY"},
        {"15", "Daň na výstupe aj odpočítanie – r. 15 daňového priznania", "VS/VY"},
        {"16", "Daň na výstupe aj odpočítanie – r. 16 daňového priznania", "VS/VY"},
        {"17", "Daň na výstupe aj odpočítanie – r. 17 daňového priznania", "VS/VY"},
        {"18", "Daň na výstupe – r. 18 daňového priznania", "VY"},
        {"20", "Odpočítanie dane – r. 20 daňového priznania", "VS"},
        {"20a", "Odpočítanie dane – r. 20a daňového priznania", "VS"},
        {"21", "Odpočítanie dane – r. 21 daňového priznania", "VS"},
        {"22", "Odpočítanie dane – r. 22 daňového priznania", "VS"},
        {"22a", "Odpočítanie dane – r. 22a daňového priznania", "VS"},
        {"23", "Odpočítanie dane – r. 23 daňového priznania", "VS"},
        {"23a", "Odpočítanie dane – r. 23a daňového priznania", "VS"},
        {"23b", "Odpočítanie dane – r. 23b daňového priznania", "VS"},
        {"23c", "Odpočítanie dane – r. 23c daňového priznania", "VS"},
        {"24", "Daň na výstupe aj odpočítanie – r. 24 a 25 daňového priznania", "VS/VY"},
        {"25", "Daň na výstupe aj odpočítanie – r. 25 daňového priznania", "VS/VY"},
        {"26", "Daň na výstupe – r. 26 a 27 daňového priznania", "VY"},
        {"27", "Daň na výstupe – r. 27 daňového priznania", "VY"},
        {"28", "Daň na výstupe – r. 28 daňového priznania", "VY"},
        {"29", "Daň na výstupe – r. 29 daňového priznania", "VY"},
        {"30", "Odpočítanie dane – r. 30 daňového priznania", "VS"},
        {"31", "Odpočítanie dane – r. 31 daňového priznania", "VS"},
        {"33", "Odpočítanie dane – r. 33 daňového priznania", "VS"},
        {"34", "Odpočítanie dane – r. 34 daňového priznania", "VS"},
        {"35", "Ostatné – r. 35 daňového priznania", ""},
        {"36", "Ostatné – r. 36 daňového priznania", ""},
        {"37", "Ostatné – r. 37 daňového priznania", ""},
        {"38", "Ostatné – r. 38 daňového priznania", ""},
    };
    return rows;
}

namespace {

// The descriptions an earlier version wrote, which named no rate: a row that
// still holds one takes the current text.
const QHash<QString, QString>& predoslePopisy()
{
    static const QHash<QString, QString> popisy = {
        {QStringLiteral("01"), QStringLiteral("Daň na výstupe – r. 01 a 02 daňového priznania")},
        {QStringLiteral("01a"), QStringLiteral("Daň na výstupe – r. 01a a 02a daňového priznania")},
        {QStringLiteral("03"), QStringLiteral("Daň na výstupe – r. 03 a 04 daňového priznania")},
        {QStringLiteral("05"), QStringLiteral("Daň na výstupe aj odpočítanie – r. 05 a 06 daňového priznania")},
        {QStringLiteral("05a"), QStringLiteral("Daň na výstupe aj odpočítanie – r. 05a a 06a daňového priznania")},
        {QStringLiteral("07"), QStringLiteral("Daň na výstupe aj odpočítanie – r. 07 a 08 daňového priznania")},
        {QStringLiteral("09"), QStringLiteral("Prenesenie daňovej povinnosti – r. 09 a 10 daňového priznania")},
        {QStringLiteral("09a"), QStringLiteral("Prenesenie daňovej povinnosti – r. 09a a 10a daňového priznania")},
        {QStringLiteral("09b"), QStringLiteral("Prenesenie daňovej povinnosti – r. 09b a 10b daňového priznania")},
    };
    return popisy;
}

} // namespace

int doplnitDanovePolozky(db::Connection& connection)
{
    const bool present = maTabulku(connection, QStringLiteral("tbDanPolozky"));
    if (!present)
        return 0;
    struct Zmeny {
        std::vector<const DanovaPolozka*> chybajuce;
        std::vector<const DanovaPolozka*> predosle;
        bool prazdne() const { return chybajuce.empty() && predosle.empty(); }
    };
    const auto zmeny = [&connection] {
        QHash<QString, QString> popisy;
        db::Query q(connection, QStringLiteral("SELECT Typ, Popis FROM main.tbDanPolozky"));
        while (q.next())
            popisy.insert(q.asString(QStringLiteral("Typ")), q.asString(QStringLiteral("Popis")));
        Zmeny z;
        for (const DanovaPolozka& d : danovePolozky()) {
            const QString typ = QString::fromUtf8(d.Typ);
            const auto it = popisy.constFind(typ);
            if (it == popisy.cend())
                z.chybajuce.push_back(&d);
            else if (predoslePopisy().contains(typ) && it.value() == predoslePopisy().value(typ))
                z.predosle.push_back(&d);
        }
        return z;
    };
    // Read first: a file that has every type takes no write lock.
    if (zmeny().prazdne())
        return 0;
    db::Transaction tx(connection);
    // Another user may have added or edited some since the read.
    const Zmeny z = zmeny();
    {
        db::Query insert(connection,
                         QStringLiteral("INSERT INTO main.tbDanPolozky (Typ, Popis, DanSmer) VALUES (?, ?, ?)"));
        for (const DanovaPolozka* d : z.chybajuce) {
            const QString smer = QString::fromUtf8(d->DanSmer);
            insert.bindAll({QString::fromUtf8(d->Typ), QString::fromUtf8(d->Popis),
                            smer.isEmpty() ? QVariant() : QVariant(smer)});
            insert.execute();
        }
        db::Query update(connection,
                         QStringLiteral("UPDATE main.tbDanPolozky SET Popis = ? WHERE Typ = ? AND Popis = ?"));
        for (const DanovaPolozka* d : z.predosle) {
            const QString typ = QString::fromUtf8(d->Typ);
            update.bindAll({QString::fromUtf8(d->Popis), typ, predoslePopisy().value(typ)});
            update.execute();
        }
    }
    tx.commit();
    return static_cast<int>(z.chybajuce.size() + z.predosle.size());
}

SadzbyDph sadzbyDph(const QDate& den)
{
    const int rok = den.year();
    if (rok >= 2025)
        return {23, {19, 5}};
    if (rok >= 2023)
        return {20, {10, 5}};
    if (rok >= 2011)
        return {20, {10}};
    if (rok >= 2007)
        return {19, {10}};
    return {19, {}};
}

QList<SadzbyTypu> sadzbyTypov(RozlozenieSadzieb rozlozenie, const QDate& den)
{
    if (rozlozenie == RozlozenieSadzieb::Od07_2025) {
        const QList<double> zakladna = {23}, znizena = {19}, druhaZnizena = {5};
        return {{QStringLiteral("01"), druhaZnizena}, {QStringLiteral("01a"), znizena}, {QStringLiteral("03"), zakladna},
                {QStringLiteral("05"), druhaZnizena}, {QStringLiteral("05a"), znizena}, {QStringLiteral("07"), zakladna},
                {QStringLiteral("09"), zakladna},     {QStringLiteral("09a"), znizena}, {QStringLiteral("09b"), druhaZnizena}};
    }
    // One row takes every reduced rate, the other the basic one; 09 any.
    const SadzbyDph s = sadzbyDph(den);
    return {{QStringLiteral("01"), s.znizene},
            {QStringLiteral("03"), {s.zakladna}},
            {QStringLiteral("05"), s.znizene},
            {QStringLiteral("07"), {s.zakladna}}};
}

RozlozenieSadzieb rozlozenieSadzieb(const QDate& den)
{
    return den >= QDate(2025, 7, 1) ? RozlozenieSadzieb::Od07_2025 : RozlozenieSadzieb::Do06_2025;
}

const QList<TypOd07_2025>& typyOd07_2025()
{
    static const QList<TypOd07_2025> typy = [] {
        QList<TypOd07_2025> t = {{QStringLiteral("01a"), QStringLiteral("01")},
                                 {QStringLiteral("05a"), QStringLiteral("05")},
                                 {QStringLiteral("09a"), QStringLiteral("09")},
                                 {QStringLiteral("09b"), QStringLiteral("09")}};
        for (const char* typ : {"11a", "11b", "11c", "11d", "11e", "20a", "22a", "23a", "23b", "23c"})
            t.append({QString::fromLatin1(typ), QString()});
        return t;
    }();
    return typy;
}

bool typPlatny(RozlozenieSadzieb rozlozenie, const QString& typ)
{
    if (rozlozenie == RozlozenieSadzieb::Od07_2025)
        return true;
    for (const TypOd07_2025& t : typyOd07_2025())
        if (t.typ == typ)
            return false;
    return true;
}

QString riadokTypu(RozlozenieSadzieb rozlozenie, const QString& typ)
{
    if (rozlozenie == RozlozenieSadzieb::Od07_2025)
        return typ;
    for (const TypOd07_2025& t : typyOd07_2025())
        if (t.typ == typ)
            return t.predtym;
    return typ;
}

QStringList typyRiadku(RozlozenieSadzieb rozlozenie, const QString& riadok)
{
    QStringList typy{riadok};
    if (rozlozenie == RozlozenieSadzieb::Od07_2025)
        return typy;
    for (const TypOd07_2025& t : typyOd07_2025())
        if (t.predtym == riadok)
            typy << t.typ;
    return typy;
}

QString typPreSadzbu(RozlozenieSadzieb rozlozenie, const QDate& den, const QString& typ, double sadzba)
{
    static const QList<QStringList> druhy = {
        {QStringLiteral("01"), QStringLiteral("01a"), QStringLiteral("03")},
        {QStringLiteral("05"), QStringLiteral("05a"), QStringLiteral("07")},
        {QStringLiteral("09"), QStringLiteral("09a"), QStringLiteral("09b")},
    };
    const QList<SadzbyTypu> viazane = sadzbyTypov(rozlozenie, den);
    const SadzbyDph platne = sadzbyDph(den);
    const bool platna = sadzba == platne.zakladna || platne.znizene.contains(sadzba);
    for (const QStringList& druh : druhy) {
        if (!druh.contains(typ))
            continue;
        if (!platna)
            return {};
        for (const QString& t : druh) {
            if (!typPlatny(rozlozenie, t))
                continue;
            const auto it = std::find_if(viazane.cbegin(), viazane.cend(),
                                         [&t](const SadzbyTypu& v) { return v.typ == t; });
            // A type bound to no rate takes every rate (09 before July 2025).
            if (it == viazane.cend() || it->sadzby.contains(sadzba))
                return t;
        }
        return {};
    }
    return {};
}

} // namespace datamodule
