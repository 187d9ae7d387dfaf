/*
 * Reads and writes whole text files and converts them between bytes and QString. Writers encode to
 * UTF-8 first; a replacement goes through saveFile, while an append writes at the end of the
 * existing file and turns to saveFile only when a group's folder holds a file this user may not
 * write. Reading runs the other way: readTextFile opens a descriptor, lets QFile drain it and
 * passes the bytes to decodeText, which falls back to the Windows-1250 table. Failures surface as
 * exceptions, and nothing is kept between calls.
 */
#include "TextFile.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1250, bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The failure of a write to fileName: a refusal with what to do where the
// user or an administrator can mend it, else the system's reason.
[[noreturn]] void cannotWrite(const QString& fileName, int err, const QString& why)
{
    throwFileError(fileName, err, QStringLiteral("Súbor sa nedá otvoriť na zápis: %1 (%2)").arg(fileName, why));
}

void appendBytes(const QString& fileName, const QByteArray& bytes)
{
    const int fd = openForWriting(fileName, O_APPEND | O_CREAT);
    if (fd < 0) {
        // Copied at once, since the calls below may change errno before it is reported.
        const int err = errno;
        // Another member's file, or one an earlier version narrowed, in a
        // group's folder: the group gets it back whole, with the line added.
        if (err == EACCES && isGroupFolder(QFileInfo(fileName).absolutePath()) && unsafeToWrite(fileName) == 0) {
            QByteArray before;
            // A failed read only clears this flag, so the caller is told of the original EACCES on
            // the write. saveFile stays outside the try, so its own failure reaches the caller.
            bool read = true;
            try {
                before = readFile(fileName);
            } catch (const InOutError&) {
                read = false;
            }
            if (read) {
                saveFile(fileName, before + bytes);
                return;
            }
        }
        cannotWrite(fileName, err, systemErrorText(err));
    }
    QFile f;
    // QFile takes over closing the descriptor only once this open succeeds; until then it has to
    // be closed by hand or it leaks.
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw InOutError(QStringLiteral("Súbor sa nedá otvoriť na zápis: %1 (%2)").arg(fileName, f.errorString()));
    }
    // QFile buffers, so a full disk may show only at flush; close() returns nothing to check.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw InOutError(QStringLiteral("Zápis do súboru zlyhal: %1 (%2)")
                             .arg(fileName, f.errorString()));
    f.close();
}

} // namespace

void appendLine(const QString& fileName, const QString& text)
{
    appendBytes(fileName, (text + QStringLiteral("\r\n")).toUtf8());
}

void rewriteFile(const QString& fileName, const QString& text)
{
    saveFile(fileName, (text + QStringLiteral("\r\n")).toUtf8());
}

void saveFile(const QString& fileName, const QByteArray& bytes)
{
    SaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        cannotWrite(fileName, f.systemError(), f.errorString());
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        // Only an errno that cannotWriteText has a sentence for goes to cannotWrite. ENOSPC, for
        // one, has none and gets the general message below.
        if (f.systemError() != 0 && !cannotWriteText(fileName, f.systemError()).isEmpty())
            cannotWrite(fileName, f.systemError(), f.errorString());
        throw InOutError(QStringLiteral("Zápis do súboru zlyhal: %1 (%2)").arg(fileName, f.errorString()));
    }
}

QString decodeWindows1250(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, byte 0x8A would be negative, pass the test below and be taken for
        // ASCII.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.append(QChar(b));
        } else {
            // Byte 0x8A gives index 10, U+0160; byte 0x81 gives index 1, which holds 0, and
            // becomes U+FFFD.
            const char16_t u = kCp1250High[b - 0x80];
            out.append(u ? QChar(u) : QChar(0xFFFD));
        }
    }
    return out;
}

QByteArray encodeWindows1250(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        // The zero entries can't match, because u is at least 0x80 here. U+0160 is found at 10 and
        // gives 0x8A; a character outside the table stays '?', and one stored as a surrogate pair
        // becomes two.
        for (int i = 0; i < 128; ++i) {
            if (kCp1250High[i] == u) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

QString decodeText(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.mid(3);
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString, so hasError() means something only after this
    // line.
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Takes the original bytes, so a leading byte order mark is decoded as three characters here.
    return decodeWindows1250(bytes);
}

QString readTextFile(const QString& fileName)
{
    const int fd = openPath(fileName, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP || err == EMLINK)
            throw InOutError(cannotWriteText(fileName, err), cannotWriteCode(err));
        throw InOutError(QStringLiteral("Súbor sa nedá otvoriť na čítanie: %1 (%2)")
                             .arg(fileName, systemErrorText(err == EINVAL ? ENXIO : err)));
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw InOutError(QStringLiteral("Súbor sa nedá otvoriť na čítanie: %1 (%2)").arg(fileName, f.errorString()));
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got even when reading broke off; without this check a truncated
    // text would pass as whole.
    if (f.error() != QFileDevice::NoError)
        throw InOutError(QStringLiteral("Súbor sa nedá prečítať: %1 (%2)").arg(fileName, f.errorString()));
    return decodeText(bytes);
}

QStringList splitLines(const QString& text)
{
    QString t = text;
    // Must come before the lone CR is replaced, or each CR LF would count as two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a", "b" and "", and the last goes. Just one is dropped, so "a\n\n"
    // keeps its blank line, and empty text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace platform
