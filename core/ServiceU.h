#pragma once

#include <optional>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <memory>

class QObject;
namespace db { class Connection; }

class QAbstractItemModel;
class QObject;
class QPainter;
class QPoint;
class QRect;
class QTableView;
class QWidget;

// Where a list puts its cursor back after a delete.
struct RPositionInDBGrid {
    QString triedenie; // name of the index the grid's table is ordered by
    QString id;        // ID of the row to select
};

// The program's toolbox. It has no state; the methods are static so that
// callers may use CService::RoundD(...) or CService::instance().RoundD(...).
// None of them wraps a failure: platform errors reach the caller unchanged.
class CService {
public:
    static CService& instance();
    static void create();
    static void destroy();

    // ---- texts and numbers -------------------------------------------------
    static QString fillOustartText(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                   int hosszaAmennyireKiKellTolteni);
    static QString StringPad(const QString& InputStr, const QString& FillChar, int StrLen,
                             bool StrJustify);
    static int StringToCaseSelect(const QString& Selector, const QStringList& CaseList);
    static int indexOfArray(const QStringList& arr, const QString& text);
    static QString replaceStringCharFromString(const QString& inputStr);
    static void SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings);
    static void selfSplit(QChar Delimiter, const QString& Input, QStringList& Strings);
    static QString replaceChars(const QString& txt);
    static QString deReplaceChars(const QString& txt);
    static QString stringToOrd(const QString& str, const QString& delimneter);
    static QString ifThenElse(bool bl, const QString& str1, const QString& str2);
    static bool IsDigit(const QString& str);
    // Non-empty and every character 0-9; with a length, exactly that many.
    static bool allDigits(const QString& str, qsizetype length = -1);
    // "d.M.yyyy" or "dd.MM.yyyy"; an invalid QDate for anything else.
    static QDate parseDate(QStringView text);
    static bool IsFloat(const QString& str);
    static long double RoundD(long double x, int d);
    // An amount rounded to the cent (RoundD), never -0.
    static double naCenty(double v);
    // An amount in whole cents, rounded as RoundD rounds.
    static qint64 centy(double v);
    // The "0.00" text of an amount box: the value taken at 15 significant
    // digits (as its text showed it), then rounded half away from zero to
    // the cent, so 10.555 gives 10.56; "." and no thousands separator, never
    // "-0.00"; a value that is no finite number gives "0.00".
    static QString sumaText(double value);
    // An amount rounded to the cent as sumaText rounds it: on its decimal
    // value, half away from zero (1.005 gives 1.01 where naCenty gives 1.00),
    // never -0; a value that is no finite number gives 0. Every amount a
    // statutory file writes is rounded so; the books keep naCenty.
    static double naCentyDesatinne(double value);
    // The same amount in whole cents.
    static qint64 centyDesatinne(double value);
    static double Rounder(double Value, int Decimals);
    // A typed amount ("1,005", "-3.5", "12") read as a decimal, never through
    // a binary double, rounded half away from zero to `decimals` places and
    // given in those units (1.005 at 2 places is 101). Blanks around it are
    // allowed, "," or "." as the one separator; empty text, letters, a
    // second separator or more than 15 integer digits (18 less the places,
    // when that is fewer) give no value.
    static std::optional<qint64> desatinnyText(QStringView text, int decimals);
    // The same value as text with exactly `decimals` places and "." ("1.01",
    // "10.5000"), never "-0.00"; an empty QString where desatinnyText gives none.
    static QString desatinnyTextZaokruhleny(QStringView text, int decimals);
    // An amount of 0 to 9 999 999.99 in Slovak words joined without blanks,
    // then "." and its cents: 123.45 gives "stodvadsaťtri.45", 84 000
    // "osemdesiatštyritisíc.00"; empty above that or below zero.
    static QString fEurSlovom(double r);
    static int getErrorCodeFromErrormessage(const QString& msg);
    static QString trimLefSelf(const QString& str);
    // The house number of an address: "1540/12", or the one of the two
    // numbers given (an empty one goes with its "/").
    static QString cisloDomu(const QString& supisne, const QString& orientacne);

    // ---- dates and accounting periods --------------------------------------
    // Date texts are "dd.MM.yyyy"; a one-digit day or month converts too.
    // Today is CGlobalVar's today(), the period its accounting year and
    // month. Nothing here catches a failure: a refused conversion raises
    // platform::ConvertError, a database failure db::Error.
    static QString getDateFormat();
    // Exactly 10 characters that convert to a date.
    static bool isValidDate(const QString& varDtStr);
    // Three pieces at "." of 2, 2 and 4 characters; the digits are not checked.
    static bool IsDateFormatEqualsWithSysDateFormat(const QString& strDate);
    // A day ("5", "5.") or a day and month ("5.3", "5.3.") completed inside
    // the accounting period as "dd.MM.yyyy", and a whole date with a one-digit
    // day or month ("7.1.2025") written out as "07.01.2025"; anything else
    // unchanged. A day the month lacks raises platform::ConvertError when it
    // was completed, and stays as typed in a whole date.
    static QString getUctovObdobDateInStr(const QString& dateStr);
    // Today's day in the open month of the open year (by the month's
    // number), the month's last day when it lacks today's: the date a new
    // document proposes. Today when no month is open.
    static QDate dnesVOtvorenomMesiaci();
    // The same for a given today, year and month.
    static QDate denVMesiaci(const QDate& today, int year, int month);
    // The first day of the month after "MM.yyyy" (today plus a month when
    // that is no date).
    static QDate getNextMounthWithFirstDay(const QString& mountYear);
    // The first day of the month after "MM", in the accounting year ("12"
    // gives 1 January of the year after).
    static QDate getNextMounthWithFirstDayUctYear(const QString& mountYear);
    // Whose date IsDatumInObdobie judges: a document's (an invoice's or a
    // cash document's booking date) or a journal entry's.
    enum class DatumPre { Doklad, Zapis };
    // Whether dt lies in the open accounting month. While January of the
    // organisation's first year (MIN(Rok) of the master database, read for a
    // document only) is open, a document's date may also be earlier: last
    // year's open documents are taken over with their own dates. A journal
    // entry's date keeps to the open month in every month.
    static bool IsDatumInObdobie(const QDate& dt, DatumPre pre = DatumPre::Doklad);
    // Makes month ID the open month of year rok's database, both updates in
    // one transaction. Nothing when that database does not exist; an ID
    // without a month row changes nothing and raises.
    static void setPrenastavitUctovnyMesiac(const QString& ID, const QString& rok, QObject* com = nullptr);
    // A short date completed with today's month and year, not reformatted.
    static QString getAdvantageDateInStr(const QString& dateStr);
    // "" gives today, a one- or two-digit day that day of today's month.
    static QString datumKiegeszites(const QString& s);

    // ---- files, folders and program information ----------------------------
    static void WriteFile(const QString& txtString, const QString& fileName);
    static void ReWriteFile(const QString& txtString, const QString& fileName);
    static bool CopyDir(const QString& fromDir, const QString& toDir, QWidget* Form1 = nullptr);
    static bool DelTree(const QString& DirName);
    static void MakeDir(const QString& Dir);
    static bool DeleteDirectory(const QString& aDirectoryName, bool aContent);
    static QString getAfterPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt);
    static QString getToPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt);
    static QString GetAppVersion();
    static void VersionInformation(QStringList& ListBox, const QList<int>& whatICanGetInform);
    static QString getPcUserName();
    static bool GetProcessMemorySize(const QString& _sProcessName, quint32& _nMemSize);
    static void copydir2(const QString& sSource, const QString& sDestination, const QString& sMask);

    // ---- grids, hashing and the action log ---------------------------------
    // Column field names are read from the header's ui::FieldNameRole, or
    // from its display text when the model gives none.
    static QString gridFieldName(const QAbstractItemModel* model, int column);
    static void SetDBGridColumn(const QStringList& titles, QTableView* grid);
    static void AlignTitles(QTableView* grid, const QStringList& fieldNames, Qt::Alignment alignment);
    static void AdjustColumnWidths(QTableView* DBGrid);
    static bool GridClickIsOnTitle(QTableView* Grid, const QPoint& mousePoint);
    // Paint into a title cell; Rect is the cell, fieldName its column's field.
    static void drawdbgridheaderTriangle(QPainter& painter, const QRect& Rect,
                                         const QString& fieldName, bool selected,
                                         const QStringList& dbgridColNames);
    static void drawdbgridheaderX(QPainter& painter, const QRect& Rect, const QString& fieldName,
                                  const QString& dbgridColName);
    // The row to select after currentRow is deleted: the next one, or the
    // previous one for the last row. idColumn -1 looks for the field "ID".
    static RPositionInDBGrid getNextRowOnDeleting(const QAbstractItemModel& dDataset, int currentRow,
                                                  const QString& indexName, int idColumn = -1);
    static QString MD5(const QString& text);
    static void logAkcii(const QString& parIDAkcia, const QString& parAkcia,
                         const QString& parTabulkaMeno, const QString& parDatum,
                         const QString& parRok, const QString& parIco);
    static bool kitorolhetoUctovaOsnova(const QString& su);
    // The longest value of a column (the first such row), the empty text for
    // an empty table; the code-list forms size their columns by it. Names are
    // the caller's fixed table and column names and are quoted as identifiers.
    static QString getMaxStringFromDB(db::Connection& ConnectionToAds, QObject* com,
                                      const QString& columnName, const QString& tbName);
    // The length of that value; 0 for an empty table.
    static int getMaxLengthStringFromDB(db::Connection& ConnectionToAds, QObject* com,
                                        const QString& columnName, const QString& tbName);

private:
    CService() = default;
    static std::unique_ptr<CService>& slot();
};
