#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Text files written by the program are UTF-8 with CR LF line ends. A file
// written ends with the shared mode of its folder (FileAccess), whatever mode
// it had before. A file the user may not write, a link or a file with
// several names is refused with an InOutError whose refusalCode is set and
// whose message says what to do (FileAccess's cannotWriteText).

// Appends text and CR LF; creates the file when missing. Never through a
// link. In a group's folder a file the user may read but not write (another
// member narrowed it) is replaced by a copy with the line. Throws InOutError.
void appendLine(const QString& fileName, const QString& text);
// Replaces the file's content with text and CR LF, as saveFile does. Throws InOutError.
void rewriteFile(const QString& fileName, const QString& text);
// The bytes as the whole file, written under a temporary name and renamed
// when complete: a failure leaves the old file as it was. Throws InOutError
// naming the file.
void saveFile(const QString& fileName, const QByteArray& bytes);
// Reads a whole text file: UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1250 (files written in the Windows-1250 code page, as the error-text
// catalogue may be). Throws InOutError.
QString readTextFile(const QString& fileName);
// Decodes bytes the same way.
QString decodeText(const QByteArray& bytes);
QString decodeWindows1250(const QByteArray& bytes);
QByteArray encodeWindows1250(const QString& text);
// Splits text into lines at CR LF, LF or CR; no trailing empty line for a final break.
QStringList splitLines(const QString& text);

} // namespace platform
