#include "ZipArchive.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "ProgramInfo.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// libzip's "struct zip" would clash with namespace zip: its declarations live
// in a namespace of their own (C linkage keeps the symbols as they are).
#include <inttypes.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>
namespace libzip {
#include <zip.h>
} // namespace libzip

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zip {

using namespace libzip;

namespace {

constexpr qint64 kBufferSize = 64 * 1024;

QString systemError(int code)
{
    return platform::systemErrorText(code);
}

// A link or a second name the file-access rule refused on the way to path:
// its sentence with its code, never wrapped into the archive's failure.
void throwIfRuleRefused(const QString& path, int err)
{
    if (err == ELOOP || err == EMLINK)
        throw Error(platform::cannotWriteText(path, err), platform::cannotWriteCode(err));
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void cannotOpen(const QString& archive, const QString& why)
{
    throw Error(QStringLiteral("Archív %1 sa nedá otvoriť: %2").arg(archive, why));
}

[[noreturn]] void cannotWrite(const QString& archive, const QString& why)
{
    throw Error(QStringLiteral("Archív %1 sa nedá zapísať: %2").arg(archive, why));
}

[[noreturn]] void damagedEntry(const QString& archive, const QString& entry, const QString& why)
{
    throw Error(QStringLiteral("Poškodený súbor %2 v archíve %1: %3").arg(archive, entry, why));
}

// Closes without writing anything: for a read-only archive this is its close,
// for one being written it drops what was added.
struct Discard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, Discard>;

struct CloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, CloseEntry>;

// expected: the file this process wrote there, when another member could
// have swapped its name since (a temporary name).
ArchivePtr openForReading(const QString& archivePath, const struct stat* expected = nullptr)
{
    // Reached by the file-access rule; libzip reads the very file opened.
    const int fd = platform::openPath(archivePath, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        throwIfRuleRefused(archivePath, err);
        cannotOpen(archivePath, systemError(err));
    }
    struct stat st {};
    if (expected && (::fstat(fd, &st) != 0 || st.st_dev != expected->st_dev || st.st_ino != expected->st_ino)) {
        ::close(fd);
        throw Error(platform::cannotWriteText(archivePath, ELOOP), platform::cannotWriteCode(ELOOP));
    }
    int code = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &code);
    if (!archive) {
        ::close(fd);
        cannotOpen(archivePath, openErrorText(code));
    }
    return ArchivePtr(archive);
}

struct EntryInfo {
    zip_uint64_t index = 0;
    QString name;
    zip_uint64_t size = 0;
    bool directory = false;
};

std::vector<EntryInfo> readDirectory(zip_t* archive, const QString& archivePath)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<EntryInfo> entries;
    entries.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            cannotOpen(archivePath, zipErrorText(zip_get_error(archive)));
        EntryInfo entry;
        entry.index = zip_uint64_t(i);
        entry.name = QString::fromUtf8(st.name);
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.directory = entry.name.endsWith(QLatin1Char('/'));
        entries.push_back(entry);
    }
    return entries;
}

// Percent of the whole job: by bytes, or by entries when every entry is empty.
class PercentCounter {
public:
    PercentCounter(zip_uint64_t totalBytes, qint64 totalItems) : totalBytes_(totalBytes), totalItems_(totalItems) {}

    int add(zip_uint64_t bytes)
    {
        doneBytes_ += bytes;
        ++doneItems_;
        if (totalBytes_ > 0)
            return int(std::min<zip_uint64_t>(100, doneBytes_ * 100 / totalBytes_));
        return totalItems_ > 0 ? int(std::min<qint64>(100, doneItems_ * 100 / totalItems_)) : 100;
    }

private:
    zip_uint64_t totalBytes_;
    qint64 totalItems_;
    zip_uint64_t doneBytes_ = 0;
    qint64 doneItems_ = 0;
};

// Reads an open entry to its end, handing each piece to sink; the read at the
// end is where libzip compares the CRC. Returns the bytes read.
template <typename Sink>
zip_uint64_t readEntry(zip_t* archive, const EntryInfo& entry, const QString& archivePath, Sink&& sink)
{
    EntryPtr file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        damagedEntry(archivePath, entry.name, zipErrorText(zip_get_error(archive)));
    std::vector<char> buffer(kBufferSize);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0)
            damagedEntry(archivePath, entry.name, zipErrorText(zip_file_get_error(file.get())));
        if (n == 0)
            break;
        sink(buffer.data(), size_t(n));
        total += zip_uint64_t(n);
    }
    const int closeCode = zip_fclose(file.release());
    if (closeCode != 0)
        damagedEntry(archivePath, entry.name, openErrorText(closeCode));
    if (total != entry.size)
        damagedEntry(archivePath, entry.name,
                     QStringLiteral("prečítaných %1 z %2 bajtov").arg(total).arg(entry.size));
    return total;
}

// ---- Packing -------------------------------------------------------------------

struct PackItem {
    QString name;          // as it stands in the archive
    std::string path;      // the file's own bytes
    bool directory = false;
    mode_t mode = 0;
    zip_uint64_t size = 0;
    time_t modified = 0;
};

// A link, a second name or a folder swapped on the way met while the tree
// is read: the rule's sentence with its code, which names what was met.
[[noreturn]] void refused(const QString& path, int err)
{
    throw Error(platform::cannotWriteText(path, err), platform::cannotWriteCode(err));
}

// Lists the tree below the open folder through descriptors of its folders,
// never by a path checked before: a folder swapped for a link meanwhile is
// refused, not followed.
void collect(const platform::OpenFolder& folder, const QString& prefix, const QString& archivePath,
             std::vector<PackItem>& items)
{
    std::vector<QByteArray> names;
    if (const int err = platform::listFolder(folder, names))
        cannotWrite(archivePath, QStringLiteral("%1 sa nedá čítať (%2)").arg(folder.path(), systemError(err)));
    for (const QByteArray& n : names) {
        const QString shown = folder.path() + QLatin1Char('/') + QFile::decodeName(n);
        struct stat st {};
        if (::fstatat(folder.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            cannotWrite(archivePath, QStringLiteral("%1 sa nedá čítať (%2)").arg(shown, systemError(errno)));
        PackItem item;
        item.name = prefix + QFile::decodeName(n);
        item.path = QFile::encodeName(shown).toStdString();
        item.mode = st.st_mode;
        item.modified = st.st_mtime;
        if (S_ISDIR(st.st_mode)) {
            platform::OpenFolder sub;
            if (const int err = sub.openIn(folder, n)) {
                if (err == ELOOP || err == EMLINK)
                    refused(platform::refusedPath(shown), err);
                cannotWrite(archivePath, QStringLiteral("%1 sa nedá čítať (%2)").arg(shown, systemError(err)));
            }
            item.directory = true;
            items.push_back(item);
            collect(sub, item.name + QLatin1Char('/'), archivePath, items);
        } else if (S_ISREG(st.st_mode)) {
            // A file with a second name in a folder others may write could
            // be another's file.
            if (st.st_nlink > 1 && !folder.trusted())
                refused(shown, EMLINK);
            item.size = zip_uint64_t(st.st_size);
            items.push_back(item);
        } else if (S_ISLNK(st.st_mode)) {
            refused(shown, ELOOP);
        } else {
            cannotWrite(archivePath, QStringLiteral("%1 nie je obyčajný súbor").arg(shown));
        }
    }
}

// What the entry sources of one packing share: the progress and the first
// exception thrown by the caller's callback, which must not cross libzip.
struct PackState {
    const Progress* progress = nullptr;
    PercentCounter counter{0, 0};
    std::exception_ptr failure;
};

// A file opened only while libzip copies it (at zip_close), by the
// file-access rule, telling the progress once the whole file has passed.
struct FileSource {
    QString path;
    PackState* state = nullptr;
    QString name;
    zip_uint64_t size = 0;
    time_t modified = 0;
    int fd = -1;
    bool atEnd = false;
    zip_error_t error;
};

zip_int64_t fileSourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<FileSource*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->atEnd = false;
        source->fd = platform::openPath(source->path, O_RDONLY);
        if (source->fd < 0) {
            const int err = errno;
            // A name swapped for a link or a second name since the listing:
            // refused by the rule's sentence.
            if ((err == ELOOP || err == EMLINK) && !source->state->failure)
                source->state->failure = std::make_exception_ptr(
                    Error(platform::cannotWriteText(source->path, err), platform::cannotWriteCode(err)));
            zip_error_set(&source->error, ZIP_ER_OPEN, err);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        ssize_t n = 0;
        do
            n = ::read(source->fd, data, size_t(std::min<zip_uint64_t>(length, 1 << 30)));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, errno);
            return -1;
        }
        if (n == 0 && !source->atEnd) {
            source->atEnd = true;
            const int percent = source->state->counter.add(source->size);
            if (*source->state->progress && !source->state->failure) {
                try {
                    (*source->state->progress)(source->name, percent);
                } catch (...) {
                    source->state->failure = std::current_exception();
                }
            }
            if (source->state->failure) {
                zip_error_set(&source->error, ZIP_ER_CANCELLED, 0);
                return -1;
            }
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (source->fd >= 0)
            ::close(source->fd);
        source->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_MTIME;
        st->mtime = source->modified;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        if (source->fd >= 0)
            ::close(source->fd);
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t* makeFileSource(zip_t* archive, const PackItem& item, PackState& state)
{
    auto* source = new FileSource;
    source->path = QFile::decodeName(QByteArray::fromStdString(item.path));
    source->state = &state;
    source->name = item.name;
    source->size = item.size;
    source->modified = item.modified;
    zip_error_init(&source->error);
    zip_source_t* outer = zip_source_function(archive, fileSourceCallback, source);
    if (!outer) {
        zip_error_fini(&source->error);
        delete source;
    }
    return outer;
}

// libzip's target: the archive's temporary file, written, read and sought
// through its descriptor by positioned reads and writes. libzip writes into
// it and makes no file of its own beside it, so that a packing killed midway
// leaves no file but this one, which its lock marks while it is in use.
struct OutputFile {
    int fd = -1;
    zip_uint64_t readAt = 0;
    zip_uint64_t writeAt = 0;
    bool committed = false; // an archive is there to be read
    zip_error_t error;
};

zip_int64_t outputFailed(OutputFile* out, int zipError, int systemError)
{
    zip_error_set(&out->error, zipError, systemError);
    return -1;
}

zip_int64_t outputSize(OutputFile* out)
{
    struct stat st {};
    if (::fstat(out->fd, &st) != 0)
        return outputFailed(out, ZIP_ER_READ, errno);
    return zip_int64_t(st.st_size);
}

zip_int64_t outputCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* out = static_cast<OutputFile*>(userdata);
    switch (command) {
    case ZIP_SOURCE_STAT: {
        // A new archive: nothing to read before one is written.
        if (!out->committed)
            return outputFailed(out, ZIP_ER_READ, ENOENT);
        const zip_int64_t size = outputSize(out);
        if (size < 0)
            return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE;
        st->size = zip_uint64_t(size);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        out->readAt = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        ssize_t n = 0;
        do
            n = ::pread(out->fd, data, size_t(std::min<zip_uint64_t>(length, 1 << 30)), off_t(out->readAt));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return outputFailed(out, ZIP_ER_READ, errno);
        out->readAt += zip_uint64_t(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t size = outputSize(out);
        if (size < 0)
            return -1;
        const zip_int64_t at = zip_source_seek_compute_offset(out->readAt, zip_uint64_t(size), data, length, &out->error);
        if (at < 0)
            return -1;
        out->readAt = zip_uint64_t(at);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(out->readAt);
    case ZIP_SOURCE_BEGIN_WRITE:
        if (::ftruncate(out->fd, 0) != 0)
            return outputFailed(out, ZIP_ER_WRITE, errno);
        out->writeAt = 0;
        out->committed = false;
        return 0;
    case ZIP_SOURCE_WRITE: {
        const char* bytes = static_cast<const char*>(data);
        for (zip_uint64_t done = 0; done < length;) {
            const ssize_t n = ::pwrite(out->fd, bytes + done, size_t(std::min<zip_uint64_t>(length - done, 1 << 30)),
                                       off_t(out->writeAt + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return outputFailed(out, ZIP_ER_WRITE, n < 0 ? errno : EIO);
            done += zip_uint64_t(n);
        }
        out->writeAt += length;
        return zip_int64_t(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &out->error);
        if (!args)
            return -1;
        zip_int64_t base = 0;
        if (args->whence == SEEK_CUR) {
            base = zip_int64_t(out->writeAt);
        } else if (args->whence == SEEK_END) {
            base = outputSize(out);
            if (base < 0)
                return -1;
        } else if (args->whence != SEEK_SET) {
            return outputFailed(out, ZIP_ER_INVAL, 0);
        }
        if (base + args->offset < 0)
            return outputFailed(out, ZIP_ER_INVAL, 0);
        out->writeAt = zip_uint64_t(base + args->offset);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(out->writeAt);
    case ZIP_SOURCE_COMMIT_WRITE:
        out->committed = true;
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        // Nothing written stays; the temporary file itself is its owner's.
        if (::ftruncate(out->fd, 0) != 0)
            return outputFailed(out, ZIP_ER_WRITE, errno);
        out->committed = false;
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&out->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&out->error);
        delete out;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    default:
        return outputFailed(out, ZIP_ER_OPNOTSUPP, 0);
    }
}

// The archive's temporary file in the open folder, ".<name>.tmp-" and six
// letters: made for this user with the shared mode from its first byte, and
// locked (flock) from then until it is put in place or removed, so that a
// packing killed midway leaves only it, which removeLeftovers takes away once
// nobody holds it. Written through its descriptor only; removed when the
// object goes unless put in place, and only while its name still holds it.
class TemporaryArchive {
public:
    TemporaryArchive(const platform::OpenFolder& folder, const QByteArray& name, const QString& archivePath)
        : folder_(folder)
    {
        fd_ = platform::createTemporaryAt(folder, name, name_, O_RDWR);
        if (fd_ < 0) {
            const int err = errno;
            throwIfRuleRefused(archivePath, err);
            cannotWrite(archivePath, systemError(err));
        }
        int err = platform::setSharedFileModeIn(fd_, folder.fd());
        if (err == 0 && ::fstat(fd_, &identity_) != 0)
            err = errno;
        if (err != 0) {
            ::unlinkat(folder.fd(), name_.constData(), 0);
            ::close(fd_);
            cannotWrite(archivePath, systemError(err));
        }
    }
    ~TemporaryArchive()
    {
        if (!published_)
            platform::removeTemporaryAt(folder_, name_, identity_);
        ::close(fd_);
    }
    TemporaryArchive(const TemporaryArchive&) = delete;
    TemporaryArchive& operator=(const TemporaryArchive&) = delete;

    int fd() const { return fd_; }
    const QByteArray& name() const { return name_; }
    QString path() const { return QDir(folder_.path()).filePath(QFile::decodeName(name_)); }
    // The file written, to tell it from anything put at its name since.
    const struct stat& identity() const { return identity_; }
    // In its place under its final name: no longer the object's to remove.
    void setPublished() { published_ = true; }

private:
    const platform::OpenFolder& folder_;
    QByteArray name_;
    int fd_ = -1;
    struct stat identity_ {};
    bool published_ = false;
};

// libzip leaves no file at all for an archive without entries; an empty
// folder still gets a valid archive: the end record alone.
void writeEmptyArchive(int fd, const QString& archivePath)
{
    static const char endRecord[22] = {'P', 'K', 5, 6};
    if (::pwrite(fd, endRecord, sizeof endRecord, 0) != ssize_t(sizeof endRecord))
        cannotWrite(archivePath, systemError(errno));
}

// The entries packed by libzip into the open file fd (OutputFile).
void writeEntries(int fd, const QString& archivePath, const std::vector<PackItem>& items, const Progress& progress,
                  const QString& comment)
{
    zip_error_t error;
    zip_error_init(&error);
    auto* output = new OutputFile;
    output->fd = fd;
    zip_error_init(&output->error);
    zip_source_t* source = zip_source_function_create(outputCallback, output, &error);
    if (!source) {
        zip_error_fini(&output->error);
        delete output;
    }
    zip_t* opened = source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!opened) {
        if (source)
            zip_source_free(source);
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        cannotWrite(archivePath, why);
    }
    zip_error_fini(&error);
    ArchivePtr archive(opened);
    if (!comment.isEmpty()) {
        // Cut by characters, never inside one.
        QString cut = comment;
        QByteArray text = cut.toUtf8();
        while (text.size() > 0xffff) {
            cut.chop(qMax<qsizetype>(1, (text.size() - 0xffff) / 4));
            text = cut.toUtf8();
        }
        if (zip_set_archive_comment(archive.get(), text.constData(), zip_uint16_t(text.size())) != 0)
            cannotWrite(archivePath, zipErrorText(zip_get_error(archive.get())));
    }

    zip_uint64_t totalBytes = 0;
    qint64 files = 0;
    for (const PackItem& item : items) {
        if (!item.directory) {
            totalBytes += item.size;
            ++files;
        }
    }
    PackState state;
    state.progress = &progress;
    state.counter = PercentCounter(totalBytes, files);

    for (const PackItem& item : items) {
        const QByteArray name = item.name.toUtf8();
        zip_int64_t index = -1;
        if (item.directory) {
            index = zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = makeFileSource(archive.get(), item, state);
            if (source) {
                index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
                if (index < 0)
                    zip_source_free(source);
            }
        }
        if (index < 0)
            cannotWrite(archivePath, QStringLiteral("%1: %2").arg(item.name, zipErrorText(zip_get_error(archive.get()))));
        const zip_uint32_t attributes = zip_uint32_t(item.mode & (S_IFMT | 07777)) << 16;
        if ((!item.directory && zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            || zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) != 0)
            cannotWrite(archivePath, QStringLiteral("%1: %2").arg(item.name, zipErrorText(zip_get_error(archive.get()))));
    }

    // The files are read and the archive written only here; a failed close
    // leaves the archive to be discarded.
    if (zip_close(archive.get()) != 0) {
        const QString why = zipErrorText(zip_get_error(archive.get()));
        archive.reset();
        if (state.failure)
            std::rethrow_exception(state.failure);
        cannotWrite(archivePath, why);
    }
    archive.release();
}

// ---- Extracting ----------------------------------------------------------------

QString entryTypeReason(zip_t* archive, const EntryInfo& entry)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, entry.index, 0, &system, &attributes) != 0)
        return QStringLiteral("neznámy typ");
    if (system != ZIP_OPSYS_UNIX)
        return {};
    const mode_t type = mode_t(attributes >> 16) & S_IFMT;
    if (type == 0 || type == S_IFREG || type == S_IFDIR)
        return {};
    if (type == S_IFLNK)
        return QStringLiteral("odkaz");
    return QStringLiteral("nie je obyčajný súbor");
}

// A folder held by its descriptor while an archive is unpacked into it.
struct HeldFolder {
    int fd = -1;
    ~HeldFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens (making it when missing) each folder of segments below base, one
// level at a time relative to the folder above, never through a link.
// A name in the folder open at fd that could not be made or opened as what
// the archive holds: a link or a second name swapped in there is refused by
// the rule's sentence naming it (shown).
void refuseSwapped(int fd, const QByteArray& name, const QString& shown)
{
    struct stat st {};
    if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISLNK(st.st_mode))
        throwIfRuleRefused(shown, ELOOP);
    if (S_ISREG(st.st_mode) && st.st_nlink > 1)
        throwIfRuleRefused(shown, EMLINK);
}

void enterFolders(HeldFolder& folder, int base, const QStringList& segments, const QString& archivePath,
                  const QString& entry, const QString& targetFolder)
{
    folder.fd = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
    QString shown;
    for (const QString& segment : segments) {
        shown += (shown.isEmpty() ? QString() : QStringLiteral("/")) + segment;
        const QByteArray name = QFile::encodeName(segment);
        const bool made = ::mkdirat(folder.fd, name.constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                            .arg(archivePath, entry, systemError(errno)));
        const int next = ::openat(folder.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            refuseSwapped(folder.fd, name, targetFolder + QLatin1Char('/') + shown);
        if (next < 0)
            throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3 nie je priečinok")
                            .arg(archivePath, entry, shown));
        const int err = made ? platform::setSharedFolderMode(next, folder.fd) : 0;
        // The new entry of the folder above is durable too.
        if (made)
            ::fsync(folder.fd);
        ::close(folder.fd);
        folder.fd = next;
        if (err != 0)
            throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                            .arg(archivePath, entry, systemError(err)));
    }
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

void extractFile(zip_t* archive, const EntryInfo& entry, int folder, const QByteArray& native,
                 const QString& archivePath, const QString& shown)
{
    const int fd = ::openat(folder, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        refuseSwapped(folder, native, shown);
    if (fd < 0)
        throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                        .arg(archivePath, entry.name, systemError(errno)));
    const int shared = platform::setSharedFileModeIn(fd, folder);
    // The file is ours from here: a failure takes it away again.
    struct Written {
        int fd;
        int folder;
        const QByteArray& native;
        bool done = false;
        ~Written()
        {
            if (fd >= 0)
                ::close(fd);
            if (!done)
                ::unlinkat(folder, native.constData(), 0);
        }
    } written{fd, folder, native};
    if (shared != 0)
        throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                        .arg(archivePath, entry.name, systemError(shared)));
    readEntry(archive, entry, archivePath, [&](const char* data, size_t size) {
        if (!writeAll(fd, data, size))
            throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                            .arg(archivePath, entry.name, systemError(errno)));
    });
    // On the disk before the restore renames the folder holding it into the
    // organisation's place.
    if (::fsync(fd) != 0)
        throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                        .arg(archivePath, entry.name, systemError(errno)));
    written.fd = -1;
    if (::close(fd) != 0)
        throw Error(QStringLiteral("Súbor %2 z archívu %1 sa nedá zapísať: %3")
                        .arg(archivePath, entry.name, systemError(errno)));
    written.done = true;
}

} // namespace

namespace {

// The files and folders below folder, read by the rule, for the archive at
// archivePath (which failures name).
std::vector<PackItem> collectItems(const QString& folder, const QString& archivePath)
{
    std::vector<PackItem> items;
    platform::OpenFolder top;
    if (const int err = top.open(folder)) {
        if (err == ELOOP || err == EMLINK)
            refused(platform::refusedPath(folder), err);
        cannotWrite(archivePath, QStringLiteral("priečinok %1 sa nedá čítať (%2)").arg(folder, systemError(err)));
    }
    collect(top, QString(), archivePath, items);
    return items;
}

// The archive of items written whole into its temporary file, which has had
// the shared mode from its first byte, so that it is never, not even while
// it is being written, readable as the umask alone would allow; on the disk
// before it gets its name.
void writeArchive(const TemporaryArchive& temporary, const std::vector<PackItem>& items, const QString& archivePath,
                  const Progress& progress, const QString& comment)
{
    if (items.empty())
        writeEmptyArchive(temporary.fd(), archivePath);
    else
        writeEntries(temporary.fd(), archivePath, items, progress, comment);
    if (::fsync(temporary.fd()) != 0)
        cannotWrite(archivePath, systemError(errno));
}

// The temporary names of archives: ".<name>.zip.tmp-" and more, those of
// older builds (a temporary name's own temporary name, libzip's file beside
// it) included.
bool isTemporaryArchive(const QByteArray& name)
{
    static const QByteArray kMark = QByteArrayLiteral(".zip.tmp-");
    const qsizetype at = name.toLower().indexOf(kMark);
    return name.startsWith('.') && at > 0 && name.size() > at + kMark.size();
}

void removeLeftoversIn(const platform::OpenFolder& folder)
{
    platform::removeLeftovers(folder, isTemporaryArchive);
}

void verifyArchive(const QString& archivePath, const Progress& progress, const struct stat* expected)
{
    ArchivePtr archive = openForReading(archivePath, expected);
    const std::vector<EntryInfo> entries = readDirectory(archive.get(), archivePath);
    zip_uint64_t totalBytes = 0;
    for (const EntryInfo& entry : entries)
        totalBytes += entry.size;
    PercentCounter counter(totalBytes, qint64(entries.size()));
    for (const EntryInfo& entry : entries) {
        const zip_uint64_t size = readEntry(archive.get(), entry, archivePath, [](const char*, size_t) {});
        const int percent = counter.add(size);
        if (progress)
            progress(entry.name, percent);
    }
}

} // namespace

void packFolder(const QString& folder, const QString& archivePath, const Progress& progress, const QString& comment)
{
    if (!QFileInfo(folder).isDir())
        cannotWrite(archivePath, QStringLiteral("priečinok %1 neexistuje").arg(folder));
    const QFileInfo target(archivePath);
    if (target.exists() || target.isSymLink()) {
        // Another member's link or second name put at its name.
        QString code;
        const QString refusal = platform::ruleRefusalText(archivePath, EEXIST, &code);
        if (!refusal.isEmpty())
            throw Error(refusal, code);
        cannotWrite(archivePath, QStringLiteral("súbor už existuje"));
    }
    const std::vector<PackItem> items = collectItems(folder, archivePath);

    // The folder is held open from the temporary file's first byte to its
    // rename.
    platform::OpenFolder into;
    QByteArray name;
    if (const int err = platform::openParent(archivePath, into, name)) {
        const QString refusal = platform::cannotWriteText(archivePath, err);
        if (!refusal.isEmpty())
            throw Error(refusal, platform::cannotWriteCode(err));
        cannotWrite(archivePath, systemError(err));
    }
    platform::removeLeftovers(into, name);
    TemporaryArchive temporary(into, name, archivePath);
    writeArchive(temporary, items, archivePath, progress, comment);
    // Put in place only as the file written: a temporary name another
    // member swapped meanwhile is refused.
    const int err = platform::commitTemporaryAt(into, temporary.name(), name, temporary.identity(), false);
    if (err == ELOOP || err == EMLINK)
        throw Error(platform::cannotWriteText(archivePath, err), platform::cannotWriteCode(err));
    if (err != 0) {
        // Another member's link or second name put at its name meanwhile.
        QString code;
        const QString refusal = platform::ruleRefusalText(archivePath, err, &code);
        if (!refusal.isEmpty())
            throw Error(refusal, code);
        cannotWrite(archivePath, err == EEXIST ? QStringLiteral("súbor už existuje") : systemError(err));
    }
    temporary.setPublished();
    platform::syncFolder(into);
}

QStringList entryNames(const QString& archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    QStringList names;
    for (const EntryInfo& entry : readDirectory(archive.get(), archivePath))
        names << entry.name;
    return names;
}

QString archiveComment(const QString& archivePath)
{
    ArchivePtr archive = openForReading(archivePath);
    int length = 0;
    const char* text = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    return text && length > 0 ? QString::fromUtf8(text, length) : QString();
}

void verify(const QString& archivePath, const Progress& progress)
{
    verifyArchive(archivePath, progress, nullptr);
}

QString unsafeEntryReason(const QString& name, const QString& topFolder)
{
    if (name.isEmpty())
        return QStringLiteral("prázdny názov");
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("obsahuje spätnú lomku");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("absolútna cesta");
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter() && name.at(0).unicode() < 128)
        return QStringLiteral("písmeno jednotky");
    if (name.contains(QChar(0)))
        return QStringLiteral("obsahuje znak NUL");
    for (const QString& segment : name.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            return QStringLiteral("obsahuje \"..\"");
        if (segment == QLatin1String("."))
            return QStringLiteral("obsahuje \".\"");
    }
    QString top = topFolder;
    while (top.endsWith(QLatin1Char('/')))
        top.chop(1);
    if (!top.isEmpty() && name != top && !name.startsWith(top + QLatin1Char('/')))
        return QStringLiteral("mimo priečinka %1").arg(top);
    return {};
}

void extract(const QString& archivePath, const QString& targetFolder, const QString& topFolder,
             const Progress& progress)
{
    // Reached by the file-access rule and held: every entry is made relative
    // to it, one folder at a time, never through a link.
    platform::OpenFolder target;
    if (const int err = target.open(targetFolder)) {
        throwIfRuleRefused(platform::refusedPath(targetFolder), err);
        throw Error(QStringLiteral("Priečinok %1 pre archív %2 neexistuje").arg(targetFolder, archivePath));
    }
    const int root = ::openat(target.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        throw Error(QStringLiteral("Priečinok %1 pre archív %2 neexistuje").arg(targetFolder, archivePath));
    const HeldFolder rootFolder{root};

    ArchivePtr archive = openForReading(archivePath);
    const std::vector<EntryInfo> entries = readDirectory(archive.get(), archivePath);

    // Every entry is judged before the first byte is written.
    zip_uint64_t totalBytes = 0;
    for (const EntryInfo& entry : entries) {
        QString reason = unsafeEntryReason(entry.name, topFolder);
        if (reason.isEmpty())
            reason = entryTypeReason(archive.get(), entry);
        if (!reason.isEmpty())
            throw Error(QStringLiteral("Nebezpečná položka %2 v archíve %1 (%3)").arg(archivePath, entry.name, reason));
        totalBytes += entry.size;
    }

    PercentCounter counter(totalBytes, qint64(entries.size()));
    for (const EntryInfo& entry : entries) {
        QStringList segments = entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        HeldFolder folder;
        if (entry.directory) {
            enterFolders(folder, rootFolder.fd, segments, archivePath, entry.name, targetFolder);
        } else {
            const QString fileName = segments.takeLast();
            enterFolders(folder, rootFolder.fd, segments, archivePath, entry.name, targetFolder);
            extractFile(archive.get(), entry, folder.fd, QFile::encodeName(fileName), archivePath,
                        targetFolder + QLatin1Char('/') + entry.name);
            ::fsync(folder.fd);
        }
        const int percent = counter.add(entry.size);
        if (progress)
            progress(entry.name, percent);
    }
}

namespace {

// Renames the checked archive (written, at temporary in folder) to name,
// or to the first free "<stem>_N.zip"; only as the archive checked.
QString publishAs(const platform::OpenFolder& folder, const QByteArray& temporary, const struct stat& written,
                  const QString& name)
{
    const bool isZip = name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    const QString stem = isZip ? name.chopped(4) : name;
    const QString suffix = isZip ? name.right(4) : QString();
    const QString shown = QDir(folder.path()).filePath(QFile::decodeName(temporary));
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name : stem + QLatin1Char('_') + QString::number(n) + suffix;
        const QString target = QDir(folder.path()).filePath(candidate);
        const int error = platform::commitTemporaryAt(folder, temporary, QFile::encodeName(candidate), written, false);
        if (error == 0)
            return target;
        if (error == ELOOP || error == EMLINK)
            throw Error(platform::cannotWriteText(target, error), platform::cannotWriteCode(error));
        if (error != EEXIST)
            throw platform::InOutError(QStringLiteral("Archív %1 sa nepodarilo premenovať na %2: %3")
                                           .arg(shown, target, platform::systemErrorText(error)));
    }
    throw platform::InOutError(QStringLiteral("Pre archív %1 sa v priečinku %2 nenašlo voľné meno").arg(name, folder.path()));
}

} // namespace

QString publishFolder(const QString& folder, const QString& targetFolder, const QString& name,
                      const PhaseProgress& progress, const QString& comment)
{
    if (!platform::isBareFileName(name))
        throw platform::InOutError(QStringLiteral("Neplatné meno archívu \"%1\"").arg(name));
    // The target folder is held from the first byte to the rename; the
    // archive is known by what was written, never by its name alone.
    platform::OpenFolder into;
    const QString archivePath = QDir(targetFolder).filePath(name);
    if (const int err = into.open(targetFolder)) {
        const QString refusal = err == ELOOP || err == EMLINK ? platform::cannotWriteText(targetFolder, err) : QString();
        if (!refusal.isEmpty())
            throw Error(refusal, platform::cannotWriteCode(err));
        cannotWrite(archivePath, systemError(err));
    }
    // What packings killed midway left here goes first: their names change
    // with every archive, so no later archive of the same name would meet them.
    removeLeftoversIn(into);
    if (!QFileInfo(folder).isDir())
        cannotWrite(archivePath, QStringLiteral("priečinok %1 neexistuje").arg(folder));
    const std::vector<PackItem> items = collectItems(folder, archivePath);
    const auto report = [&progress](Phase phase) {
        return [&progress, phase](const QString& entry, int percent) {
            if (progress)
                progress(phase, entry, percent);
        };
    };
    TemporaryArchive temporary(into, QFile::encodeName(name), archivePath);
    writeArchive(temporary, items, archivePath, report(Phase::Pack), comment);
    verifyArchive(temporary.path(), report(Phase::Verify), &temporary.identity());
    const QString archive = publishAs(into, temporary.name(), temporary.identity(), name);
    temporary.setPublished();
    platform::syncFolder(into);
    return archive;
}

void removeLeftovers(const QString& folder)
{
    platform::OpenFolder open;
    if (open.open(folder) == 0)
        removeLeftoversIn(open);
}

} // namespace zip
