#pragma once
#include <QChar>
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
    // toDir (toDir/<name of fromDir>/...), creating what is missing; a single
    // file lands as toDir/<its name>. An existing file is never replaced: it
    // stays and the result is false. True when everything was copied.
    // Raises nothing.
    static bool CopyDir(const QString& fromDir, const QString& toDir, QWidget* form1 = nullptr);
    // Creates Dir with its missing parents; nothing when it exists. Raises
    // nothing.
    static void MakeDir(const QString& Dir);
    // With aContent the folder's files and sub-folders first; then the folder;
    // true when it is gone. A folder holding a database that another
    // connection has open (db::isFileInUse) is left whole: false.
    static bool DeleteDirectory(const QString& aDirectoryName, bool aContent);
    // Whether path, or a file below it, is a database another connection
    // has open (db::isFileInUse). Symbolic links are not followed.
    static bool DatabazaVPouzivani(const QString& path);
    // " Verzia: " + the tool's version; the tool carries none, so the text
    // given stays (empty).
    static QString GetAppVersion(const QString& current = QString());
    // "dd.MM.yyyy".
    static QString getDateFormat();
    static int getErrorCodeFromErrormessage(const QString& msg);
    static void SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings);

    // ---- the main program's operations --------------------------------------
    static QString getPcUserName();
    static long double RoundD(long double x, int d);
    static void selfSplit(QChar Delimiter, const QString& Input, QStringList& Strings);
    static bool IsDigit(const QString& str);
    // Paths take "/" and "\" alike.
    static QString getAfterPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt);
    static QString getToPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt);

    // ---- the tool's own ------------------------------------------------------
    // Copies the single file fromDir to the file path toDir, replacing what is
    // there only once the copy is complete, and only with the file written.
    // True when it was copied; false also when toDir is a folder, or a
    // database that another connection has open (it stays theirs). A
    // refusal of the file-access rule (a link or a second name at either
    // file or on its way, the copy's temporary name swapped, one met while
    // toDir is checked for use) is thrown with its sentence and code
    // (refusalOf); nothing else is raised.
    static bool CopyFolder(const QString& fromDir, const QString& toDir, QWidget* form1 = nullptr);
    // The file version of sFileName; files carry none here, so always empty.
    static QString GetVersion(const QString& sFileName);
    // The server of a network path "\\server\share\..." (or "//server/...").
    static QString getConnectName(const QString& connPath);
    static QString getPcName();
    // Spaces removed, a date "d.M.yyyy" or "dd.MM.yyyy"; an invalid date for
    // anything else.
    static QDate getdate(const QString& strDate);
    // A leap year of the Gregorian calendar.
    static bool getSzokoev(int ev);
    // Converts to a finite number with "." as separator; "-" alone does not.
    static bool IsFloat(const QString& str);
    // Index of the first text of CaseList with which Selector begins (case
    // counts); -1 when none.
    static int StringToCaseSelect(const QString& Selector, const QStringList& CaseList);
    // Whether strDate converts to a date ("d.M.yyyy" or "dd.MM.yyyy").
    static bool IsDateFormatEqualsWithSysDateFormat(const QString& strDate);
    // A day ("5") or a day and month ("5.3") completed with today's month and
    // year as "dd.MM.yyyy"; anything else unchanged.
    static QString getAdvantageDateInStr(const QString& dateStr);
    static QString getAdvantageDateInStr(const QString& dateStr, const QDate& today);
    static int getcountChar(QChar ch, const QString& str);
    // The first character that is no Latin letter; a space when none.
    static QChar getDateSeparator(const QString& dateStr);
    // A rental in debt: paid less than the yearly rate times the years begun
    // since PrenajateOd. Payments before 2009 count in SKK (30.126 per euro).
    static bool IsDlzny(const QDate& PrenajateOd, const QDate& PrenajateDo, const QDate& Vystaveni,
                        double PracovnaSadzb, double UhradaSKK, double UhradaEur);
    static bool IsDlzny(const QDate& PrenajateOd, const QDate& PrenajateDo, const QDate& Vystaveni,
                        double PracovnaSadzb, double UhradaSKK, double UhradaEur, const QDate& today);
    // Whether the payments cover the rate for every year of the rental.
    static bool vyplatilCeluDobu(const QDate& PrenajateOd, const QDate& PrenajateDo, const QDate& Vystaveni,
                                 double PracovnaSadzb, double UhradaSKK, double UhradaEur);
    // Wraps a ";"-separated text into lines of at most 30 characters joined
    // by CR LF; a longer piece stands whole on a line of its own.
    static QString stringfelszabdalasa(const QString& inputStr);
};
