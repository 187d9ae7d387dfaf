/*
 * Shared helpers of an accounting program, gathered in one class: text and number conversion, cent
 * rounding, dates tied to the open accounting month, file copying and deletion, table layout and a
 * few small database queries. Money goes one of two ways: RoundD() rounds the binary value itself,
 * while centyZTextu() rounds the value as its 15-digit text shows it, so the two can differ by a
 * cent. Typed dates are split at the dots, sorted by shortDateKind() and completed either from
 * today or from the open year and month held by CGlobalVar. File functions first turn backslashes
 * into slashes and then leave most of the work to the platform layer. Failures come back as false,
 * an empty value or nothing at all in some places and as platform exceptions in others, so check
 * each method before relying on it.
 */
#include "ServiceU.h"
#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "FileAccess.h"
#include "GlobalVarU.h"
#include "GridRoles.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "TextFile.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <openssl/evp.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#ifndef MARLIT_PRODUCT_NAME
// Applies only when the build defines no name of its own. VersionInformation() shows it as entry
// 8.
#define MARLIT_PRODUCT_NAME "Pavena"
#endif

// ===========================================================================
// Single instance
// ===========================================================================

std::unique_ptr<CService>& CService::slot()
{
    // Built on the first call, so even code that runs during program start finds a valid pointer.
    // instance(), create() and destroy() all work on this one object.
    static std::unique_ptr<CService> inst;
    return inst;
}

CService& CService::instance()
{
    // After destroy() the next call builds a fresh object. References taken before destroy() must
    // not be used after it.
    if (!slot())
        create();
    return *slot();
}

void CService::create()
{
    if (!slot())
        slot().reset(new CService);
}

void CService::destroy()
{
    slot().reset();
}

// ===========================================================================
// Texts and numbers
// ===========================================================================

QString CService::fillOustartText(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                  int hosszaAmennyireKiKellTolteni)
{
    // Counts repetitions, not characters, so the width is met exactly only with a one-character
    // filler: "0", "42" and 5 give "00042". A text already at or over the width comes back whole,
    // where StringPad() would cut it.
    const qsizetype times = hosszaAmennyireKiKellTolteni - kitoltendoStr.size();
    if (times <= 0)
        return kitoltendoStr;
    return amivelKiKellTolteni.repeated(times) + kitoltendoStr;
}

// With StrJustify set the filler goes to the right, otherwise to the left: "abc" at width 5 with
// "." gives "abc.." or "..abc". A longer text loses its right end.
QString CService::StringPad(const QString& InputStr, const QString& FillChar, int StrLen,
                            bool StrJustify)
{
    const qsizetype len = InputStr.size();
    if (len == StrLen)
        return InputStr;
    // left() with a negative count would return the whole text, so a negative width is raised to 0
    // and gives an empty text.
    if (len > StrLen)
        return InputStr.left(qMax(StrLen, 0));
    const QString fill = FillChar.repeated(StrLen - len);
    return StrJustify ? InputStr + fill : fill + InputStr;
}

// The first match wins and case is ignored. -1 means no match, so it must be handled before the
// result is used as an index.
int CService::StringToCaseSelect(const QString& Selector, const QStringList& CaseList)
{
    for (qsizetype i = 0; i < CaseList.size(); ++i)
        if (QString::compare(Selector, CaseList.at(i), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Case matters here and the last of several equal entries wins: looking for "a" in "a", "b", "a"
// gives 2. StringToCaseSelect() would give 0.
int CService::indexOfArray(const QStringList& arr, const QString& text)
{
    return int(arr.lastIndexOf(text));
}

// Doubles each apostrophe, as an SQL text literal needs: "d'Or" becomes "d''Or". The surrounding
// quotes are left to the caller.
QString CService::replaceStringCharFromString(const QString& inputStr)
{
    QString s = inputStr;
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Delimited text with the delimiter also serving as quote character; blanks
// (codes 1 to 32) end a field as well, a NUL ends the input.
void CService::SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings)
{
    Strings.clear();
    const char16_t delim = Delimiter.unicode();
    const char16_t quote = delim;
    const qsizetype n = Input.size();
    // Reads past the end yield 0, the same as a NUL in the text. The loops below can therefore
    // look one character ahead without a bounds check.
    auto at = [&](qsizetype i) -> char16_t { return i < n ? Input.at(i).unicode() : 0; };
    auto blank = [](char16_t c) { return c >= 1 && c <= u' '; };

    qsizetype i = 0;
    while (blank(at(i)))
        ++i;
    while (at(i) != 0) {
        QString field;
        // A field that begins with the delimiter is read as quoted up to the next single
        // delimiter. With ";" the text ";x;y" gives "x" and "y": the first two semicolons act as
        // quotes and "y" starts a field of its own.
        if (at(i) == quote) {
            ++i;
            while (at(i) != 0) {
                if (at(i) == quote) {
                    // Two delimiters in a row inside a quoted field stand for one literal
                    // character and do not close the field.
                    if (at(i + 1) == quote) {
                        field.append(QChar(quote));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(Input.at(i));
                ++i;
            }
        } else {
            const qsizetype start = i;
            // Blanks stop a plain field just as the delimiter does, so "a b;c" split at ";" gives
            // three fields.
            while (at(i) > u' ' && at(i) != delim)
                ++i;
            field = Input.mid(start, i - start);
        }
        Strings.append(field);
        while (blank(at(i)))
            ++i;
        if (at(i) == delim) {
            // A delimiter at the very end still announces one more field, so "a;" gives "a" and an
            // empty text. The outer loop would stop before adding it.
            if (at(i + 1) == 0)
                Strings.append(QString());
            do {
                ++i;
            } while (blank(at(i)));
        }
    }
}

// Every caller splits at "."; the delimiter argument is kept for them.
void CService::selfSplit(QChar /*Delimiter*/, const QString& Input, QStringList& Strings)
{
    // Empty pieces are kept: "5." gives "5" and an empty text, and an empty input gives one empty
    // piece. shortDateKind() counts on this and treats an empty piece like an absent one.
    Strings = Input.split(QLatin1Char('.'));
}

// Only the pair of carriage return and line feed is replaced; a lone line feed stays.
// deReplaceChars() reverses this, and it also turns a marker that was typed literally into a line
// break.
QString CService::replaceChars(const QString& txt)
{
    QString s = txt;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("<ch=enter>"));
}

QString CService::deReplaceChars(const QString& txt)
{
    QString s = txt;
    return s.replace(QStringLiteral("<ch=enter>"), QStringLiteral("\r\n"));
}

// The delimiter goes before every number, the first included: "AB" with "," gives ",65,66". The
// numbers are UTF-16 codes, so a character outside the basic plane yields two of them.
QString CService::stringToOrd(const QString& str, const QString& delimneter)
{
    QString out;
    for (QChar c : str)
        out += delimneter + QString::number(c.unicode());
    return out;
}

QString CService::ifThenElse(bool bl, const QString& str1, const QString& str2)
{
    return bl ? str1 : str2;
}

// An empty text passes, since there is no character to refuse. Use allDigits() where at least one
// digit is required. Only ASCII digits count, not those of other scripts.
bool CService::IsDigit(const QString& str)
{
    for (QChar c : str)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A negative length means that any length will do. The emptiness test comes first because
// IsDigit() accepts an empty text.
bool CService::allDigits(const QString& str, qsizetype length)
{
    if (str.isEmpty() || (length >= 0 && str.size() != length))
        return false;
    return IsDigit(str);
}

namespace {

// Digits only, as a number; -1 for anything else (an empty text included).
int digitsValue(QStringView t)
{
    if (t.isEmpty())
        return -1;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // There is no overflow check, so the text must stay short. parseDate() passes four digits
        // at most.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

QDate CService::parseDate(QStringView text)
{
    // Read by hand: bulk saves convert a date or two per row.
    const qsizetype p1 = text.indexOf(QLatin1Char('.'));
    const qsizetype p2 = p1 < 0 ? -1 : text.indexOf(QLatin1Char('.'), p1 + 1);
    // Checks the shape before any digit is read: one or two characters, again one or two, then
    // exactly four. For "7.1.2025" p1 is 1, p2 is 3 and 8 - 3 - 1 = 4 characters remain. A missing
    // dot leaves -1 in p1 or p2, which fails these tests as well.
    if (p1 < 1 || p1 > 2 || p2 - p1 - 1 < 1 || p2 - p1 - 1 > 2 || text.size() - p2 - 1 != 4)
        return {};
    const int day = digitsValue(text.left(p1));
    const int month = digitsValue(text.mid(p1 + 1, p2 - p1 - 1));
    const int year = digitsValue(text.mid(p2 + 1));
    if (day < 0 || month < 0 || year < 0)
        return {};
    // The shape says nothing of the calendar: "30.2.2025" gets this far and yields an invalid
    // QDate. Callers must test isValid().
    return QDate(year, month, day);
}

bool CService::IsFloat(const QString& str)
{
    // A lone minus passes although it is not a number yet, so a true result does not promise that
    // the text can be converted.
    if (str == QStringLiteral("-"))
        return true;
    bool ok = false;
    const double v = str.toDouble(&ok); // C number format: "." and no group separators
    return ok && std::isfinite(v);
}

double CService::naCenty(double v)
{
    // Rounding -0.004 gives a negative zero, which would print with a minus sign. The comparison
    // below replaces it with a plain 0.
    const double r = static_cast<double>(RoundD(v, 2));
    return r == 0 ? 0.0 : r;
}

// Rounds the binary value, not its text: 1.005 is stored slightly below that figure and gives 100,
// where centyDesatinne() gives 101. Do not mix the two within one sum.
qint64 CService::centy(double v)
{
    // The last step must round and not cut: 0.29 * 100 comes out as 28.999999999999996 in double,
    // which a plain cast would turn into 28.
    return std::llround(static_cast<double>(RoundD(v, 2)) * 100.0);
}

namespace {

// The magnitude of a finite amount below 1e15 in whole cents: the value
// taken at 15 significant digits, as its text shows it, then rounded half
// away from zero. Called once per row by the control statement's and the
// VAT return's sums: the text is needed only where a hundred times the amount lies so near a
// half cent that the text's rounding (half a unit of its last digit) or the
// product's could tip it, and is then made on the stack.
qint64 centyZTextu(double a)
{
    // Below 1e12 the text's rounding and the product's stay within a seventh
    // of a cent: a hundred times the amount a quarter cent or more from a
    // half cent is rounded without counting its digits (a logarithm).
    if (a < 1e12) {
        const double x = a * 100.0;
        const double zlomok = x - std::floor(x);
        // Far from a half cent the product's error cannot change the result. For 2.3 the product
        // is 229.99999999999997, its fraction is close to 1, and 229 + 1 gives 230.
        if (std::fabs(zlomok - 0.5) > 0.25)
            return qint64(std::floor(x)) + (zlomok > 0.5 ? 1 : 0);
    }
    const int celeCifry = a >= 1.0 ? int(std::floor(std::log10(a))) + 1 : 1;
    // Decimals that complete 15 significant digits: 1234.5 has 4 whole digits and gets 11. At
    // least 3 are kept because the third one decides the rounding below.
    const int presnost = qBound(3, 15 - celeCifry, 15);
    // Half a unit of the text's last digit, in cents, by its decimals 2 to 15.
    static constexpr double kPolJednotky[] = {0.5e0,  0.5e-1, 0.5e-2, 0.5e-3,  0.5e-4,  0.5e-5,  0.5e-6,
                                              0.5e-7, 0.5e-8, 0.5e-9, 0.5e-10, 0.5e-11, 0.5e-12, 0.5e-13};
    const double x = a * 100.0;
    const double zlomok = x - std::floor(x);
    // The first term is the text's rounding error, the second the product's, both in cents. For
    // 1.005 the sum is about 5.2e-13, while the fraction of 100.49999999999999 lies only about
    // 1e-14 from a half, so the text has to decide.
    const double chyba = kPolJednotky[presnost - 2] + x * 2.3e-16;
    if (std::fabs(zlomok - 0.5) > 2 * chyba)
        return qint64(std::floor(x)) + (zlomok > 0.5 ? 1 : 0);
    // At most 15 whole digits, the point and 15 decimals.
    char t[40];
    // to_chars() writes no terminating NUL, so the search for the point is bounded by r.ptr. The
    // point is always there, as presnost is never below 3.
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, a, std::chars_format::fixed, presnost);
    const char* bodka = std::find(t, r.ptr, '.');
    qint64 cele = 0;
    for (const char* c = t; c < bodka; ++c)
        cele = cele * 10 + (*c - '0');
    qint64 centy = cele * 100 + (bodka[1] - '0') * 10 + (bodka[2] - '0');
    // For 1.005 the text is "1.00500000000000": 100 cents, and the third decimal 5 raises them to
    // 101. Counting in whole cents lets a carry pass into the units, as 0.995 shows with 99 + 1 =
    // 100.
    if (bodka[3] >= '5')
        ++centy;
    return centy;
}

} // namespace

// The slash appears only when both numbers are there: "12" and "3" give "12/3", an empty first one
// gives "3", and two empty ones give an empty text.
QString CService::cisloDomu(const QString& supisne, const QString& orientacne)
{
    QStringList casti{supisne.trimmed(), orientacne.trimmed()};
    casti.removeAll(QString());
    return casti.join(QLatin1Char('/'));
}

QString CService::sumaText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    const double a = std::fabs(value);
    // From here on the amount is outside the range centyZTextu() accepts, so Qt formats it
    // directly.
    if (a >= 1e15)
        return QString::number(value, 'f', 2);
    const qint64 centy = centyZTextu(a);
    // Whole units and cents are written separately, and the cents need their leading zero: 5 cents
    // give "0" and "05".
    const QString text = QString::number(centy / 100) + QLatin1Char('.')
        + QString::number(centy % 100).rightJustified(2, QLatin1Char('0'));
    // The sign depends on the rounded cents, so -0.001 shows as "0.00" and not "-0.00".
    return value < 0 && centy != 0 ? QLatin1Char('-') + text : text;
}

qint64 CService::centyDesatinne(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double a = std::fabs(value);
    // llround() has no defined result outside 64 bits. The limit of 9e18 keeps huge amounts just
    // inside the range, at the price of their exact value.
    if (a >= 1e15)
        return std::llround(qBound(-9e18, value * 100.0, 9e18));
    const qint64 centy = centyZTextu(a);
    return value < 0 ? -centy : centy;
}

// Rounds exactly as sumaText() does, so below 1e15 an amount stored this way agrees with the text
// shown for it.
double CService::naCentyDesatinne(double value)
{
    const qint64 centy = centyDesatinne(value);
    if (centy == 0)
        return 0.0;
    // The division is rounded once: the double nearest to the cents' decimal value.
    return double(centy) / 100.0;
}

// Reads a decimal text into a whole number of 10^-decimals units without passing through a double.
// "1234,567" with 2 decimals gives 123456 from the kept digits, and the dropped 7 makes it 123457.
// Either comma or point may separate, but only once; blanks or group separators inside the number
// yield no value.
std::optional<qint64> CService::desatinnyText(QStringView text, int decimals)
{
    if (decimals < 0 || decimals > 6)
        return std::nullopt;
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool zaporne = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        zaporne = t[i] == u'-';
        ++i;
    }
    qint64 cele = 0;
    int celeCifry = 0;
    QString desatinne;
    bool oddelovac = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',' || c == u'.') {
            if (oddelovac)
                return std::nullopt;
            oddelovac = true;
        } else if (c >= u'0' && c <= u'9') {
            if (oddelovac) {
                desatinne += c;
            } else {
                // Whole units times 10^decimals stay inside 64 bits.
                if (++celeCifry > std::min(15, 18 - decimals))
                    return std::nullopt;
                cele = cele * 10 + (c.unicode() - u'0');
            }
        } else {
            return std::nullopt;
        }
    }
    // One side of the separator may be missing, so ",5" and "5," are both numbers. A sign or a
    // separator alone is not.
    if (celeCifry == 0 && desatinne.isEmpty())
        return std::nullopt;
    qint64 jednotka = 1;
    for (int k = 0; k < decimals; ++k)
        jednotka *= 10;
    qint64 hodnota = cele * jednotka;
    // Digits the text does not have count as zeros: "1,5" with 2 decimals adds 5 * 10 to 100 and
    // gives 150.
    for (int k = 0; k < decimals && k < desatinne.size(); ++k) {
        qint64 miesto = 1;
        for (int m = k + 1; m < decimals; ++m)
            miesto *= 10;
        hodnota += (desatinne[k].unicode() - u'0') * miesto;
    }
    // Only the first dropped digit matters. The sign is applied afterwards, so halves move away
    // from zero on both sides: "-0,125" with 2 decimals gives -13.
    if (desatinne.size() > decimals && desatinne[decimals] >= u'5')
        ++hodnota;
    return zaporne ? -hodnota : hodnota;
}

// Returns the text with a point and exactly the asked number of decimals, or an empty text for
// input that desatinnyText() refuses. Callers can tell a refusal from zero, which gives "0.00"
// with 2 decimals.
QString CService::desatinnyTextZaokruhleny(QStringView text, int decimals)
{
    const std::optional<qint64> v = desatinnyText(text, decimals);
    if (!v)
        return QString();
    qint64 jednotka = 1;
    for (int k = 0; k < decimals; ++k)
        jednotka *= 10;
    // Works on the magnitude because the whole part alone would lose the sign: "-0,05" is -5
    // hundredths, whose whole part is just 0.
    const qint64 a = *v < 0 ? -*v : *v;
    QString out = QString::number(a / jednotka);
    if (decimals > 0)
        out += QLatin1Char('.') + QString::number(a % jednotka).rightJustified(decimals, QLatin1Char('0'));
    return *v < 0 ? QLatin1Char('-') + out : out;
}

// Rounds halves away from zero: with d = 0, 2.5 gives 3 and -2.5 gives -3. A negative d rounds to
// tens, hundreds and so on. The value is taken as stored, so 1.005 with d = 2 gives 1.00.
long double CService::RoundD(long double x, int d)
{
    long double p = 1.0L;
    for (int i = 0; i < std::abs(d); ++i)
        p *= 10.0L;
    if (d < 0)
        p = 1.0L / p;
    const long double y = x * p;
    const long double whole = std::trunc(y);
    // The fraction doubled and cut is 0, 1 or -1, which is the rounding step. Doubling is exact in
    // binary, whereas adding one half could lift a value just below the half over it.
    const long double frac = y - whole; // keeps the sign of y
    return (whole + std::trunc(frac * 2.0L)) / p;
}

// Rounds half up by adding one half, computed in extended precision as the
// amounts were always compared (2.675 gives 2.67). Negative values are
// rounded the same way on their magnitude: -2.5 gives -3, -2.4 gives -2.
double CService::Rounder(double Value, int Decimals)
{
    // A negative Decimals leaves the factor at 1 and so rounds to whole numbers, unlike RoundD(),
    // which then rounds to tens or hundreds.
    double p = 1.0;
    for (int i = 0; i < Decimals; ++i)
        p *= 10.0;
    const long double scaled = static_cast<long double>(Value) * p;
    if (Value < 0)
        return double(-std::trunc(-scaled + 0.5L) / p);
    return double(std::trunc(scaled + 0.5L) / p);
}

namespace {

// Indexed by n - 1, so the order must not change. The words carry no spaces because a number is
// written as one word.
const QString kUnits[19] = {
    QStringLiteral("jeden"),     QStringLiteral("dva"),       QStringLiteral("tri"),
    QStringLiteral("štyri"),     QStringLiteral("päť"),       QStringLiteral("šesť"),
    QStringLiteral("sedem"),     QStringLiteral("osem"),      QStringLiteral("deväť"),
    QStringLiteral("desať"),     QStringLiteral("jedenásť"),  QStringLiteral("dvanásť"),
    QStringLiteral("trinásť"),   QStringLiteral("štrnásť"),   QStringLiteral("pätnásť"),
    QStringLiteral("šestnásť"),  QStringLiteral("sedemnásť"), QStringLiteral("osemnásť"),
    QStringLiteral("devätnásť"),
};

// Indexed by the tens digit less 2: twenty is at 0, ninety at 7.
const QString kTens[8] = {
    QStringLiteral("dvadsať"),    QStringLiteral("tridsať"),     QStringLiteral("štyridsať"),
    QStringLiteral("päťdesiat"),  QStringLiteral("šesťdesiat"),  QStringLiteral("sedemdesiat"),
    QStringLiteral("osemdesiat"), QStringLiteral("deväťdesiat"),
};

// For whole hundreds of thousands only. When further thousands follow, the word is put together by
// hundredsWord() and thousandsWord() instead.
const QString kHundredThousands[9] = {
    QStringLiteral("stotisíc"),       QStringLiteral("dvestotisíc"),
    QStringLiteral("tristotisíc"),    QStringLiteral("štyristotisíc"),
    QStringLiteral("päťstotisíc"),    QStringLiteral("šesťstotisíc"),
    QStringLiteral("sedemstotisíc"),  QStringLiteral("osemstotisíc"),
    QStringLiteral("deväťstotisíc"),
};

const QString kMillions[9] = {
    QStringLiteral("jedenmilión"),   QStringLiteral("dvamilióny"),
    QStringLiteral("trimilióny"),    QStringLiteral("štyrimilióny"),
    QStringLiteral("päťmiliónov"),   QStringLiteral("šesťmiliónov"),
    QStringLiteral("sedemmiliónov"), QStringLiteral("osemmiliónov"),
    QStringLiteral("deväťmiliónov"),
};

// 1 to 99
QString unitsWord(int n)
{
    // 0 would index before the table, so callers test for it first. For example, 42 takes kTens[2]
    // and kUnits[1] and gives "štyridsaťdva".
    if (n < 20)
        return kUnits[n - 1];
    QString w = kTens[n / 10 - 2];
    if (n % 10)
        w += kUnits[n % 10 - 1];
    return w;
}

// "sto", "dvesto", "tristo": one hundred is never "jedensto".
QString hundredsWord(int h)
{
    if (h == 1)
        return QStringLiteral("sto");
    return h == 2 ? QStringLiteral("dvesto") : unitsWord(h) + QStringLiteral("sto");
}

// One thousand alone is "tisíc"; after hundreds of thousands it keeps its
// "jeden" (101 000 is "stojedentisíc", not the "stotisíc" of 100 000).
QString thousandsWord(int t, bool alone)
{
    if (t == 1 && alone)
        return QStringLiteral("tisíc");
    if (t == 2)
        return QStringLiteral("dvetisíc");
    return unitsWord(t) + QStringLiteral("tisíc");
}

} // namespace

// Spells the whole euros and leaves the cents as digits: 1234.5 gives
// "tisícdvestotridsaťštyri.50". Negative amounts and those of ten million or more give an empty
// text.
QString CService::fEurSlovom(double r)
{
    // Rounded to the cent first, halves away from zero, as amounts are.
    const double v = double(RoundD(r, 2));
    if (v < 0 || std::trunc(v) > 9999999.0)
        return QString();
    // Padding to ten characters puts every digit group at a fixed place. 1234.5 becomes
    // "0001234.50": millions 0, hundreds of thousands 0, thousands 01, hundreds 2, the rest 34,
    // and the tail ".50".
    const QString padded = QString::number(v, 'f', 2).rightJustified(10, QLatin1Char('0'));
    const QString tail = padded.right(3);
    if (std::trunc(v) == 0)
        return QStringLiteral("nula") + tail;

    const int M = padded.mid(0, 1).toInt();
    const int S = padded.mid(1, 1).toInt();
    const int T = padded.mid(2, 2).toInt();
    const int H = padded.mid(4, 1).toInt();
    const int U = padded.mid(5, 2).toInt();
    QString out;
    if (M > 0)
        out += kMillions[M - 1];
    // This case and the next exclude each other: 200 000 takes the finished word from the table,
    // while 250 000 is built as "dvesto" and then "päťdesiattisíc".
    if (S > 0 && T == 0)
        out += kHundredThousands[S - 1];
    if (S > 0 && T > 0)
        out += hundredsWord(S);
    if (T > 0)
        out += thousandsWord(T, S == 0);
    if (H > 0)
        out += hundredsWord(H);
    if (U > 0)
        out += unitsWord(U);
    return out + tail;
}

int CService::getErrorCodeFromErrormessage(const QString& msg)
{
    // In "Error 1045: text" the word and the character after it are skipped and "1045" is read. A
    // result of 0 means that these characters do not form a number.
    const qsizetype at = msg.indexOf(QStringLiteral("Error"));
    // Four characters after "Error" and one more; without it, characters 6 to 9.
    const QString code = msg.mid(at >= 0 ? at + 6 : 5, 4);
    qsizetype lead = 0;
    while (lead < code.size() && code.at(lead) == QLatin1Char(' '))
        ++lead;
    bool ok = false;
    const int v = code.mid(lead).toInt(&ok);
    return ok ? v : 0;
}

// Cuts blanks at the right end only. A text of nothing but blanks comes back unchanged, not empty.
QString CService::trimLefSelf(const QString& str)
{
    qsizetype end = str.size();
    while (end > 0 && str.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == 0 ? str : str.left(end);
}

// ===========================================================================
// Dates and accounting periods
// ===========================================================================

namespace {

// Unlike parseDate(), which reports a bad date by an invalid value, this one throws.
QDate toDate(const QString& text)
{
    const QDate d = CService::parseDate(text);
    if (!d.isValid())
        throw platform::ConvertError(QStringLiteral("'%1' nie je platný dátum").arg(text));
    return d;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QDate encodeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        throw platform::ConvertError(QStringLiteral("Neplatný dátum %1.%2.%3").arg(day).arg(month).arg(year));
    return d;
}

// A year that is not a number throws here, whereas dnesVOtvorenomMesiaci() falls back to today in
// the same case.
int accountingYear()
{
    const QString rok = CGlobalVar::instance().getUctovanyRok();
    bool ok = false;
    const int year = rok.trimmed().toInt(&ok);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("'%1' nie je platné celé číslo").arg(rok));
    return year;
}

// A piece of a typed date that is a number from lo to hi of one or two characters.
bool isSmallNumber(const QString& piece, int lo, int hi)
{
    if (piece.isEmpty() || piece.size() > 2)
        return false;
    bool ok = false;
    const int v = piece.toInt(&ok);
    return ok && v >= lo && v <= hi;
}

// The kinds of short date: a day alone, a day and a month, a whole date
// with a one- or two-digit day and month ("7.1.2025"), or neither.
enum class ShortDate { Day, DayMonth, Whole, Other };

// Looks at the pieces split at the dots. "7" and "7." are a day, "7.1" and "7.1." a day and month,
// "7.1.2025" a whole date; "7.1.25" and "7..2025" are neither. Whether the month has such a day is
// not checked here.
ShortDate shortDateKind(const QStringList& p)
{
    auto piece = [&](int i) { return i < p.size() ? p.at(i) : QString(); };
    if (p.size() > 3 || !isSmallNumber(piece(0), 1, 31))
        return ShortDate::Other;
    if (piece(1).isEmpty() && piece(2).isEmpty())
        return ShortDate::Day;
    if (isSmallNumber(piece(1), 1, 12) && piece(2).isEmpty())
        return ShortDate::DayMonth;
    if (isSmallNumber(piece(1), 1, 12) && CService::allDigits(piece(2), 4))
        return ShortDate::Whole;
    return ShortDate::Other;
}

} // namespace

QString CService::getDateFormat()
{
    return QStringLiteral("dd.MM.yyyy");
}

// The length test demands leading zeros: "7.1.2025" is a date for parseDate() but is refused here.
bool CService::isValidDate(const QString& varDtStr)
{
    return varDtStr.size() == 10 && CService::parseDate(varDtStr).isValid();
}

// Compares only the lengths of the three pieces. Letters of the right lengths pass too, so this
// does not replace isValidDate().
bool CService::IsDateFormatEqualsWithSysDateFormat(const QString& strDate)
{
    const QStringList p = strDate.split(QLatin1Char('.'));
    return p.size() == 3 && p[0].size() == 2 && p[1].size() == 2 && p[2].size() == 4;
}

// Moves today's day into the given month. On the 31st, with February 2025 open, the smaller of 31
// and 28 is taken, 27 days are added to the first, and the result is 28 February.
QDate CService::denVMesiaci(const QDate& today, int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return today;
    // The month's last day where it is shorter: today's own date would lie
    // outside the open month, where no entry may be dated.
    return first.addDays(std::min(today.day(), first.daysInMonth()) - 1);
}

QDate CService::dnesVOtvorenomMesiaci()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // toInt() gives 0 for a year that is not a number. QDate knows no year 0, so denVMesiaci()
    // then returns today.
    return denVMesiaci(gv.today(), gv.getUctovanyRok().trimmed().toInt(), gv.getUctovanyMesiacID());
}

// Completes a short date from the open month. With March 2025 open, "7" becomes "07.03.2025" and
// "7.5" becomes "07.05.2025". Text that is no short date comes back as typed.
QString CService::getUctovObdobDateInStr(const QString& dateStr)
{
    const QDate def = dnesVOtvorenomMesiaci();

    QStringList p;
    selfSplit(QLatin1Char('.'), dateStr, p);
    QString composed;
    switch (shortDateKind(p)) {
    case ShortDate::Day:
        composed = p[0] + QLatin1Char('.') + twoDigits(def.month()) + QLatin1Char('.') + fourDigits(def.year());
        break;
    case ShortDate::DayMonth:
        composed = p[0] + QLatin1Char('.') + p[1] + QLatin1Char('.') + fourDigits(def.year());
        break;
    case ShortDate::Whole: {
        // Written out as every date field shows it; a day the month lacks
        // stays as typed for the caller's check to refuse.
        const QDate d = CService::parseDate(dateStr);
        return d.isValid() ? d.toString(getDateFormat()) : dateStr;
    }
    case ShortDate::Other:
        return dateStr;
    }
    // A completed date is still checked against the calendar: "31" typed with April open throws a
    // ConvertError. A whole date that does not exist is returned as typed instead.
    return toDate(composed).toString(getDateFormat());
}

// Expects month and year: "02.2025" gives 1 March 2025. If they cannot be read, the result is a
// month from today and keeps today's day, not the first.
QDate CService::getNextMounthWithFirstDay(const QString& mountYear)
{
    const QDate first = CService::parseDate(QStringLiteral("01.") + mountYear);
    return (first.isValid() ? first : CGlobalVar::instance().today()).addMonths(1);
}

// Takes the month alone, in two digits. "12" leads to 1 January, and the year is then set to the
// accounting year plus one; every other month stays within the accounting year. The current year
// serves only to step the month.
QDate CService::getNextMounthWithFirstDayUctYear(const QString& mountYear)
{
    const QDate today = CGlobalVar::instance().today();
    const QDate first = CService::parseDate(QStringLiteral("01.") + mountYear + QLatin1Char('.') + fourDigits(today.year()));
    const QDate d = (first.isValid() ? first : today).addMonths(1);
    const int year = accountingYear() + (mountYear == QStringLiteral("12") ? 1 : 0);
    return encodeDate(year, d.month(), d.day());
}

// Tells whether a date may be used in the open month. Documents get one exception, in January of
// the first year kept. An invalid QDate compares as earlier than any real date, which is why that
// exception asks for validity explicitly.
bool CService::IsDatumInObdobie(const QDate& dt, DatumPre pre)
{
    int firstYear = 0;
    if (pre == DatumPre::Doklad) {
        // Only documents need the first year, so the Master database is neither asked for nor
        // required for the journal.
        db::Connection* master = masterConnection();
        if (!master || !master->isOpen())
            throw platform::PlainException(QStringLiteral("Databáza Master nie je pripojená"));
        db::Query q(*master, QStringLiteral("SELECT MIN(Rok) AS Rok FROM UctRok"));
        firstYear = q.next() ? q.asInt(0) : 0;
    }

    const int year = accountingYear();
    const int month = CGlobalVar::instance().getUctovanyMesiacID();
    const QDate F = encodeDate(year, month, 1);
    // Both forms cover the month from its first to its last day.
    const bool inMonth = month == 12 ? F <= dt && dt <= QDate(year, 12, 31) : F <= dt && dt < F.addMonths(1);
    if (inMonth)
        return true;
    // January of the first year takes over last year's open documents with
    // their own, earlier dates; the journal keeps to the open month.
    return pre == DatumPre::Doklad && firstYear > 0 && year == firstYear && month == 1 && dt.isValid() && dt < F;
}

void CService::setPrenastavitUctovnyMesiac(const QString& ID, const QString& rok, QObject* /*com*/)
{
    // A year without a database file is passed over silently, and the connection below is never
    // opened for it.
    const QString path = CGlobalVar::instance().getYearDBFilePath(rok);
    if (!QFileInfo(path).isFile())
        return;
    bool isNumber = false;
    const int month = ID.trimmed().toInt(&isNumber);
    // A numeric ID is bound as a number, so "03" looks for 3. Anything else is bound as the text
    // it is.
    const QVariant id = isNumber ? QVariant(month) : QVariant(ID);

    db::Connection connection(path, db::OpenMode::ReadWrite);
    // Closing all months and opening one belong together. The exception below leaves before
    // commit(), so a wrong ID never commits the first update on its own.
    db::Transaction transaction(connection);
    connection.execute(db::Statement{QStringLiteral("UPDATE tbUctObdMes SET Uctuje = 0")});
    // Without the month's row the year would be left with no open month.
    if (connection.execute(db::Statement{QStringLiteral("UPDATE tbUctObdMes SET Uctuje = 1 WHERE ID = ?"), {id}}) == 0)
        throw platform::PlainException(QStringLiteral("Účtovný mesiac %1 v roku %2 neexistuje").arg(ID, rok));
    transaction.commit();
}

// Completes from today, not from the open month, and neither pads nor checks: "7" typed in March
// 2025 gives "7.03.2025". Callers must validate the result.
QString CService::getAdvantageDateInStr(const QString& dateStr)
{
    const QDate today = CGlobalVar::instance().today();
    QStringList p;
    selfSplit(QLatin1Char('.'), dateStr, p);
    switch (shortDateKind(p)) {
    case ShortDate::Day:
        return p[0] + QLatin1Char('.') + twoDigits(today.month()) + QLatin1Char('.') + fourDigits(today.year());
    case ShortDate::DayMonth:
        return p[0] + QLatin1Char('.') + p[1] + QLatin1Char('.') + fourDigits(today.year());
    case ShortDate::Whole: // not reformatted
    case ShortDate::Other:
        break;
    }
    return dateStr;
}

// An empty text means today. One or two characters are taken as the day without a check, so "5"
// typed in March 2025 gives "05.03.2025". Longer texts are returned untouched.
QString CService::datumKiegeszites(const QString& s)
{
    const QDate today = CGlobalVar::instance().today();
    if (s.isEmpty())
        return today.toString(getDateFormat());
    if (s.size() <= 2)
        return s.rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') + today.toString(QStringLiteral("MM.yyyy"));
    return s;
}

// ===========================================================================
// Files, folders and program information
// ===========================================================================

void CService::WriteFile(const QString& txtString, const QString& fileName)
{
    platform::appendLine(fileName, txtString);
}

void CService::ReWriteFile(const QString& txtString, const QString& fileName)
{
    platform::rewriteFile(fileName, txtString);
}

namespace {

// "name (2).ext", "name (3).ext", ... beside an existing target.
QString freeTargetName(const QString& target)
{
    if (!QFileInfo::exists(target))
        return target;
    const QFileInfo fi(target);
    // Only the last extension is split off, so the number goes before it: "a.tar.gz" becomes
    // "a.tar (2).gz".
    const QString base = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int i = 2;; ++i) {
        const QString candidate =
            fi.dir().filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The copy gets the mode of everything the program writes, never the source's.
bool copyNoOverwrite(const QString& from, const QString& to)
{
    // A failed copy becomes false here, so CopyDir() can carry on with the remaining files.
    try {
        platform::copyNewFile(from, freeTargetName(to));
        return true;
    } catch (const platform::InOutError&) {
        return false;
    }
}

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

QString normalise(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

// Copies files only: a single file, the files matching a wildcard, or the files
// directly in a folder. A file that exists at the target stays; the copy gets
// a free name beside it.
bool CService::CopyDir(const QString& fromDir, const QString& toDir, QWidget* /*Form1*/)
{
    const QString from = normalise(fromDir);
    const QString to = normalise(toDir);
    if (from.isEmpty() || to.isEmpty())
        return false;

    QStringList files;
    const QFileInfo src(from);
    // Wildcards count only in the last part of the path; the folder before it must exist as
    // written.
    if (hasWildcard(src.fileName())) {
        QString pattern = src.fileName();
        if (pattern == QStringLiteral("*.*"))
            pattern = QStringLiteral("*"); // every file, with an extension or without
        const QDir dir(src.path());
        if (!dir.exists())
            return false;
        for (const QFileInfo& fi :
             dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            files << fi.absoluteFilePath();
    } else if (src.isFile()) {
        // For a single file the target may be an existing folder, which receives the file, or else
        // the new file's own name. With a wildcard or a folder as the source, the target is always
        // taken as a folder.
        const QFileInfo dst(to);
        if (dst.isDir())
            return copyNoOverwrite(src.absoluteFilePath(), QDir(to).filePath(src.fileName()));
        if (platform::makeFolders(dst.absolutePath()) != 0)
            return false;
        return copyNoOverwrite(src.absoluteFilePath(), dst.absoluteFilePath());
    } else if (src.isDir()) {
        for (const QFileInfo& fi :
             QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            files << fi.absoluteFilePath();
    } else {
        return false;
    }

    if (platform::makeFolders(to) != 0)
        return false;
    bool ok = true;
    // The copy stands before "&& ok" on purpose: the other way round, the first failure would skip
    // all the files after it.
    for (const QString& f : files)
        ok = copyNoOverwrite(f, QDir(to).filePath(QFileInfo(f).fileName())) && ok;
    return ok;
}

// Deletes for good: there is no recycle bin to move the folder to.
bool CService::DelTree(const QString& DirName)
{
    if (DirName.isEmpty())
        return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(QFile::encodeName(normalise(DirName)).toStdString());
    // symlink_status() looks at a link itself, so a link whose target is gone still counts as
    // present. remove_all() likewise removes a link and not what it leads to.
    if (!fs::exists(fs::symlink_status(p, ec)))
        return false;
    fs::remove_all(p, ec);
    return !ec;
}

// Relative paths are taken from the current folder. Failures are silent: the
// caller finds out when it uses the folder.
void CService::MakeDir(const QString& Dir)
{
    if (Dir.isEmpty())
        return;
    platform::makeFolders(normalise(Dir));
}

bool CService::DeleteDirectory(const QString& aDirectoryName, bool aContent)
{
    const QString dirName = normalise(aDirectoryName);
    // Through descriptors of the folders: a folder swapped for a link
    // meanwhile loses the link, never what it leads to.
    struct stat st {};
    if (platform::statPath(dirName, st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Without aContent only an empty folder goes: unlinkat() with AT_REMOVEDIR fails on one that
    // still holds something, and the result is false.
    if (aContent)
        return platform::removeTree(dirName) == 0;
    platform::OpenFolder parent;
    QByteArray name;
    return platform::openParent(dirName, parent, name) == 0
        && ::unlinkat(parent.fd(), name.constData(), AT_REMOVEDIR) == 0;
}

namespace {

bool isPathDelimiter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Position of the n-th delimiter counted from the right, -1 when fewer.
qsizetype nthDelimiterFromRight(int n, const QString& txt)
{
    // Counts slashes and backslashes alike, a trailing one included.
    if (n <= 0)
        return -1;
    int count = 0;
    for (qsizetype i = txt.size() - 1; i >= 0; --i)
        if (isPathDelimiter(txt.at(i)) && ++count == n)
            return i;
    return -1;
}

} // namespace

// For "a/b/c.txt", 1 gives "c.txt" and 2 gives "b/c.txt". With fewer delimiters than asked for,
// the whole text is returned.
QString CService::getAfterPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt)
{
    const qsizetype at = nthDelimiterFromRight(jobbrolHanyadikPathDelimeter, txt);
    return at < 0 ? txt : txt.mid(at + 1);
}

// The counterpart of getAfterPathDelimeter(): it keeps the delimiter, so for the same number the
// two results joined give the original text. With too few delimiters it returns an empty text.
QString CService::getToPathDelimeter(int jobbrolHanyadikPathDelimeter, const QString& txt)
{
    const qsizetype at = nthDelimiterFromRight(jobbrolHanyadikPathDelimeter, txt);
    return at < 0 ? QString() : txt.left(at + 1);
}

QString CService::GetAppVersion()
{
    return platform::programVersion();
}

void CService::VersionInformation(QStringList& ListBox, const QList<int>& whatICanGetInform)
{
    ListBox.clear();
    // Qt can tell the program's path only once the application object exists, hence the check.
    const QString exeName = QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
        : QString();
    const QString version = platform::programVersion();
    // The program's own information, in place of a file version block.
    const struct {
        const char* key;
        QString label;
        QString value;
    } entries[11] = {
        {"CompanyName", QStringLiteral("Firma"), QString()},
        {"FileDescription", QStringLiteral("Informácie"), QString()},
        {"FileVersion", QStringLiteral("Súbor verzia"), version},
        {"InternalName", QStringLiteral("Vnútorne meno"), exeName},
        {"LegalCopyright", QStringLiteral("Copyright"), QString()},
        {"LegalTradeMarks", QStringLiteral("TradeMarks"), QString()},
        {"OriginalFilename", QStringLiteral("Originálne meno"), exeName},
        {"ProductName", QStringLiteral("Obchodné meno"), QStringLiteral(MARLIT_PRODUCT_NAME)},
        {"ProductVersion", QStringLiteral("Verzia"), version},
        {"Comments", QStringLiteral("Komentáre"), QString()},
        {"Author", QStringLiteral("Vytvoril"), QString()},
    };
    if (version.isEmpty()) {
        ListBox << QStringLiteral("No FileVersionInfo found");
        return;
    }
    // The numbers asked for are positions in the table counted from 1, so its order must stay.
    // Entries without a value are left out even when asked for.
    for (int i = 1; i <= 11; ++i) {
        const QString value = entries[i - 1].value.trimmed();
        if (value.isEmpty())
            continue;
        for (int asked : whatICanGetInform)
            if (asked == i)
                // Padded to 14 characters; a longer label stays whole.
                ListBox << entries[i - 1].label.leftJustified(14, QLatin1Char(' ')) + QStringLiteral(" = ") + value;
    }
    // The list is shown sorted.
    std::stable_sort(ListBox.begin(), ListBox.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

QString CService::getPcUserName()
{
    return platform::osUserName();
}

// The process is found by its name (the program has no window titles to go
// by); the size is its resident set, in bytes.
bool CService::GetProcessMemorySize(const QString& _sProcessName, quint32& _nMemSize)
{
    if (_sProcessName.isEmpty())
        return false;
    // Several processes may carry the name, some of them already ending
    // (no resident size any more): take the first one that still has one.
    bool found = false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // Folders of /proc that are not processes have names that are not numbers.
        if (!numeric)
            continue;
        QString name;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // Linux cuts the name in comm to 15 characters, so the file name behind the exe link is
        // compared as well. If the link cannot be read its name is empty, which never matches
        // because an empty search was refused above.
        const QString exe =
            QFileInfo(QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget())
                .fileName();
        if (name != _sProcessName && exe != _sProcessName)
            continue;

        // A process that matches but has no resident size leaves 0 here and the search goes on. If
        // no better one follows, the result is true with size 0.
        if (!found)
            _nMemSize = 0;
        found = true;
        QFile status(proc.filePath(pid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("VmRSS:"))
                continue;
            // The line reads like "VmRSS: 1234 kB". The first part after the label is the number,
            // and 1234 * 1024 gives 1263616 bytes.
            const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
            const quint64 bytes = parts.value(0).toULongLong() * 1024;
            if (bytes == 0)
                break;
            // The result has 32 bits, so sizes of 4 GiB and more are reported as the largest value
            // it can hold.
            _nMemSize = bytes > std::numeric_limits<quint32>::max()
                ? std::numeric_limits<quint32>::max()
                : quint32(bytes);
            return true;
        }
    }
    return found;
}

// Files matching sMask into sDestination, overwriting; matching subfolders
// are searched too, their files landing in the same sDestination.
void CService::copydir2(const QString& sSource, const QString& sDestination, const QString& sMask)
{
    QString mask = sMask == QStringLiteral("*.*") ? QStringLiteral("*") : sMask;
    const QDir src(normalise(sSource));
    const QDir dst(normalise(sDestination));
    platform::makeFolders(dst.path());
    // The mask applies to folder names as well: with "*.txt" only subfolders whose own names end
    // that way are entered.
    for (const QFileInfo& fi : src.entryInfoList({mask}, QDir::AllEntries | QDir::NoDotAndDotDot
                                                            | QDir::Hidden | QDir::System)) {
        if (fi.isDir()) {
            copydir2(fi.absoluteFilePath(), sDestination, sMask);
        } else {
            const QString target = dst.filePath(fi.fileName());
            // Removing the old file first makes this an overwrite, where CopyDir() looks for a
            // free name. Files of the same name from different subfolders therefore replace one
            // another.
            platform::removePath(target);
            try {
                platform::copyNewFile(fi.absoluteFilePath(), target);
            } catch (const platform::InOutError&) {
                // Failures are silent here as well: the caller finds the file missing.
            }
        }
    }
}

// ===========================================================================
// Grids, hashing and the action log
// ===========================================================================

QString CService::gridFieldName(const QAbstractItemModel* model, int column)
{
    if (!model)
        return QString();
    // The field name has a role of its own because the displayed title can be changed by
    // SetDBGridColumn(). The title is only a fallback for models that do not supply the name.
    const QVariant field = model->headerData(column, Qt::Horizontal, ui::FieldNameRole);
    if (field.isValid())
        return field.toString();
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void CService::SetDBGridColumn(const QStringList& titles, QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(grid->font());
    // Surplus titles are ignored, and columns without a title keep their header and width.
    const int n = int(qMin<qsizetype>(titles.size(), model->columnCount()));
    for (int i = 0; i < n; ++i) {
        model->setHeaderData(i, Qt::Horizontal, titles.at(i), Qt::DisplayRole);
        model->setHeaderData(i, Qt::Horizontal, bold, Qt::FontRole);
        // The width is measured in the grid's own font and half is added on top, which leaves room
        // for the bold header: 80 pixels become 120.
        const int w = fm.horizontalAdvance(titles.at(i));
        grid->setColumnWidth(i, w + w / 2);
    }
}

void CService::AlignTitles(QTableView* grid, const QStringList& fieldNames, Qt::Alignment alignment)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    // Columns are matched by field name and not by title, so this works before or after
    // SetDBGridColumn().
    for (int c = 0; c < model->columnCount(); ++c)
        if (fieldNames.contains(gridFieldName(model, c)))
            model->setHeaderData(c, Qt::Horizontal, int(alignment), Qt::TextAlignmentRole);
}

// Spreads the grid's free width over its shown columns. The available width
// is the grid less its frame, its row header and a vertical scroll bar.
void CService::AdjustColumnWidths(QTableView* DBGrid)
{
    QAbstractItemModel* model = DBGrid->model();
    if (!model)
        return;
    QList<int> columns;
    int S = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (DBGrid->isColumnHidden(c))
            continue;
        columns << c;
        S += DBGrid->columnWidth(c);
    }
    const int n = int(columns.size());
    if (n == 0)
        return;
    // Room for the scroll bar is set aside even while it is not shown, so its appearance does not
    // push the last column out.
    int A = DBGrid->width() - 2 * DBGrid->frameWidth()
        - DBGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                       DBGrid->verticalScrollBar());
    if (!DBGrid->verticalHeader()->isHidden())
        A -= qMax(DBGrid->verticalHeader()->minimumWidth(),
                  DBGrid->verticalHeader()->sizeHint().width());
    if (S < A) {
        // Rounded down, so the columns never outgrow the free width: 62 spare pixels over 3
        // columns add 20 to each and leave 2 unused.
        const int more = (A - S) / n;
        for (int c : columns)
            DBGrid->setColumnWidth(c, DBGrid->columnWidth(c) + more);
    } else if (S > A) {
        // Rounded up for the same reason: 10 pixels too many over 3 columns take 4 from each, as 3
        // would leave one too many.
        const int less = (S - A) / n + ((S - A) % n ? 1 : 0);
        for (int c : columns)
            DBGrid->setColumnWidth(c, DBGrid->columnWidth(c) - less);
    }
}

bool CService::GridClickIsOnTitle(QTableView* Grid, const QPoint& mousePoint)
{
    QHeaderView* header = Grid->horizontalHeader();
    if (header->isHidden())
        return false;
    // mousePoint must be in screen coordinates, since it is converted from them to the header's
    // own.
    return header->rect().contains(header->mapFromGlobal(mousePoint));
}

void CService::drawdbgridheaderTriangle(QPainter& painter, const QRect& Rect,
                                        const QString& fieldName, bool selected,
                                        const QStringList& dbgridColNames)
{
    if (!selected || !dbgridColNames.contains(fieldName))
        return;
    const QRect r = Rect.translated(0, -Rect.top()); // the title row
    const int h = r.height() / 3;
    // Left plus width is used because QRect::right() is one pixel less. With a height of 24 and R
    // at 100 the corners are (92, 8), (76, 8) and (84, 24), a triangle pointing down.
    const int R = r.left() + r.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawPolygon(QPolygon({QPoint(R - h, h), QPoint(R - 3 * h, h), QPoint(R - 2 * h, 3 * h)}));
    painter.restore();
}

void CService::drawdbgridheaderX(QPainter& painter, const QRect& Rect, const QString& fieldName,
                                 const QString& dbgridColName)
{
    if (fieldName != dbgridColName)
        return;
    const QRect r = Rect.translated(0, -Rect.top());
    const int h = r.height() / 3;
    const int R = r.left() + r.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::blue);
    // The X consists of two slanted bars. This one runs from the upper right to the lower left,
    // and the next one crosses it.
    painter.drawPolygon(QPolygon({QPoint(R - h, h), QPoint(R - 2 * h, h), QPoint(R - 3 * h, 3 * h),
                                  QPoint(R - 2 * h, 3 * h)}));
    painter.drawPolygon(QPolygon({QPoint(R - 2 * h, h), QPoint(R - 3 * h, h),
                                  QPoint(R - 2 * h, 3 * h), QPoint(R - h, 3 * h)}));
    painter.restore();
}

// Picks the row to select once currentRow has been deleted, so it must be called while that row is
// still in the model. The ID stays empty when there is no such row or no ID column.
RPositionInDBGrid CService::getNextRowOnDeleting(const QAbstractItemModel& dDataset, int currentRow,
                                                 const QString& indexName, int idColumn)
{
    RPositionInDBGrid pos{indexName, QString()};
    // A negative idColumn asks for a search by field name. The name must be exactly "ID".
    if (idColumn < 0) {
        for (int c = 0; c < dDataset.columnCount(); ++c)
            if (gridFieldName(&dDataset, c) == QStringLiteral("ID")) {
                idColumn = c;
                break;
            }
    }
    const int rows = dDataset.rowCount();
    if (idColumn < 0 || currentRow < 0 || currentRow >= rows)
        return pos;
    // The next row; for the last row the one before it; a single row is itself.
    const int row = currentRow + 1 < rows ? currentRow + 1 : qMax(currentRow - 1, 0);
    pos.id = dDataset.data(dDataset.index(row, idColumn)).toString();
    return pos;
}

QString CService::MD5(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each UTF-16 unit outside ASCII is hashed as "?", so "šek" counts as "?ek". Encoding the text
    // in another way would change the digest of every such text.
    for (QChar c : text)
        bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The call fails where the crypto library does not offer MD5. Throwing keeps an empty text
    // from passing for a digest; a proper result has 32 lowercase hex digits.
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), md, &len, EVP_md5(), nullptr) != 1)
        throw platform::PlainException(QStringLiteral("MD5 nie je k dispozícii"));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex());
}

void CService::logAkcii(const QString& parIDAkcia, const QString& parAkcia,
                        const QString& parTabulkaMeno, const QString& parDatum,
                        const QString& parRok, const QString& parIco)
{
    // The IČO is part of the file name: it must not lead into another folder.
    if (parIco.contains(QLatin1Char('/')) || parIco.contains(QLatin1Char('\\'))
        || parIco.contains(QChar(0)))
        throw platform::InOutError(
            QStringLiteral("Neplatné IČO v mene súboru: logAkcii%1").arg(parIco));
    // Each parIco has a log file of its own, to which one line of five fields is added per call.
    WriteFile(QStringList{parIDAkcia, parAkcia, parTabulkaMeno, parDatum, parRok}.join(
                  QLatin1Char(';')),
              QStringLiteral("logAkcii") + parIco);
}

QString CService::getMaxStringFromDB(db::Connection& ConnectionToAds, QObject* /*com*/,
                                     const QString& columnName, const QString& tbName)
{
    // Table and column names cannot be bound as parameters, so they are quoted and placed in the
    // SQL text itself.
    const QString col = db::quoteIdentifier(columnName);
    const QString tb = db::quoteIdentifier(tbName);
    // Among several values of the greatest length any one may come back. An empty table, or a
    // column holding only NULL, gives no row and so an empty text.
    db::Query q(ConnectionToAds,
                QStringLiteral("SELECT %1 FROM %2 WHERE length(%1) = (SELECT MAX(length(%1)) FROM %2) LIMIT 1")
                    .arg(col, tb));
    return q.next() ? q.asString(0) : QString();
}

int CService::getMaxLengthStringFromDB(db::Connection& ConnectionToAds, QObject* /*com*/,
                                       const QString& columnName, const QString& tbName)
{
    const QString col = db::quoteIdentifier(columnName);
    db::Query q(ConnectionToAds,
                QStringLiteral("SELECT MAX(length(%1)) AS num FROM %2").arg(col, db::quoteIdentifier(tbName)));
    // MAX over no values still returns a row, but one that holds NULL, so a row alone does not
    // mean a length was found. 0 is returned then.
    return q.next() && !q.isNull(0) ? q.asInt(0) : 0;
}

bool CService::kitorolhetoUctovaOsnova(const QString& su)
{
    // True means that su is in this list. The whole text is compared, so "343" is found and
    // "343100" is not.
    static const QStringList kProtected = {QStringLiteral("701"), QStringLiteral("702"),
                                           QStringLiteral("710"), QStringLiteral("343"),
                                           QStringLiteral("428"), QStringLiteral("431")};
    return kProtected.contains(su);
}
