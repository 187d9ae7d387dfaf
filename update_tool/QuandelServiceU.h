#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// The update tool's toolbox: the operations the main program's CService has
// as well delegate to it; the tool's own write plain logs and copy folders.
// No state; every method is static. Failures are the platform's plain
// exception (platform::PlainException), never the program's logging one.
class CKiszolgalo {
public:
    // ---- the operations the run calls ---------------------------------------
    // Appends txtString and CR LF to the text file fileName (UTF-8), creating
    // it when missing; a name without a folder lands in the current working
    // folder. Throws the plain exception "CKiszolgalo.WriteFile <class> -
    // <message>" when the file cannot be opened or written.
    static void WriteFile(const QString& txtString, const QString& fileName);
    // Copies the folder fromDir, with everything below it, into the folder
    // toDir (toDir/<name of fromDir>/...), creating what is missing; an
    // existing file is never replaced. True when everything was copied.
    // Raises nothing.
    static bool CopyDir(const QString& fromDir, const QString& toDir, QWidget* form1 = nullptr);
    // Creates Dir with its missing parents; nothing when it exists. Raises
    // nothing.
    static void MakeDir(const QString& Dir);
    // With aContent the folder's files and sub-folders first; then the folder;
    // true when it is gone.
    static bool DeleteDirectory(const QString& aDirectoryName, bool aContent);
    // " Verzia: " + the tool's version; the tool carries none, so the text
    // given stays (empty).
    static QString GetAppVersion(const QString& current = QString());
    // "dd.MM.yyyy".
    static QString getDateFormat();
    static int getErrorCodeFromErrormessage(const QString& msg);
    static void SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings);
};
