/*
 * Converts amounts and dates between SQLite values and the text or rounded numbers the program's
 * queries ask for. The QVariant functions hold the full rules, while the adapters in the second
 * unnamed namespace read the common argument kinds straight from the call and hand the rest to
 * those functions. Both routes must give the same result, so a change to one belongs in the other
 * too. Rounding is left to CService, and registration binds the SQL names to the adapters or to
 * small lambdas.
 */
#include "SqlFunctionsU.h"
#include "DbFunctions.h"
#include "ServiceU.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Accepts what SQLite hands over: integer, real or numeric text.
double toNumber(const QVariant& v, const char* function)
{
    // Text is trimmed first, so " 12.5 " reads as 12.5. Qt also parses "inf" and "nan"
    // successfully, which is why finiteness is tested apart from ok. The function name goes into
    // the exception text, so the message tells which SQL function refused the value.
    bool ok = false;
    double d = 0.0;
    if (v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    else
        d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw std::runtime_error(std::string(function) + ": not a number");
    return d;
}

// ISO "yyyy-MM-dd", optionally followed by ' ' or 'T' and "HH:mm[:ss[.zzz]]".
QDateTime parseIso(const QString& text)
{
    // An invalid QDateTime is the failure result throughout, and the callers turn it into NULL.
    // The length test comes first so that the later at(10) is reached only with more than ten
    // characters.
    const QString s = text.trimmed();
    if (s.size() < 10)
        return {};
    const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    if (s.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (s.at(10) != QLatin1Char(' ') && s.at(10) != QLatin1Char('T'))
        return {};
    QString t = s.mid(11);
    // Fractions of a second to milliseconds: ".5" is 500, ".123456" is 123.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString fraction = t.mid(dot + 1);
        for (QChar c : fraction)
            if (!c.isDigit())
                return {};
        // Digits past the third are cut, not rounded, so ".9996" becomes ".999" and can never
        // carry into the next second. Padding to three digits is what lets the zzz format read
        // ".5" as 500.
        t = t.left(dot + 1) + fraction.left(3).leftJustified(3, QLatin1Char('0'));
    }
    QTime time;
    // A format must match the whole text, so at most one of the three fits, and a text that fits
    // none leaves time invalid.
    for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            break;
    }
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

QVariant FloatToChar(const QVariant& x, const QVariant& /*width*/, const QVariant& decimals)
{
    if (isNull(x))
        return {};
    const double value = toNumber(x, "FloatToChar");
    // The decimals are cut to a whole number and then held within 0 to 15: 2.7 gives 2, -1 gives 0
    // and 20 gives 15. NULL counts as 0, while a text that is no number raises just as it does for
    // x.
    const int places = isNull(decimals) ? 0 : qBound(0, int(toNumber(decimals, "FloatToChar")), 15);
    double rounded = double(CService::RoundD(value, places));
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    return QString::number(rounded, 'f', places);
}

// Parses for itself instead of calling toNumber, because a text that is no number, or an infinite
// value, must give NULL here and not an exception.
QVariant CentyDesatinne(const QVariant& x)
{
    if (isNull(x))
        return {};
    bool ok = false;
    const double value = x.typeId() == QMetaType::QString ? x.toString().trimmed().toDouble(&ok) : x.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    return qlonglong(CService::centyDesatinne(value));
}

QVariant NaCentyDesatinne(const QVariant& x)
{
    if (isNull(x))
        return {};
    return CService::naCentyDesatinne(toNumber(x, "NaCentyDesatinne"));
}

QVariant GetDateInCHAR(const QVariant& date)
{
    // Only text is taken as a date; a numeric argument gives NULL and is not read as a day count.
    if (isNull(date) || date.typeId() != QMetaType::QString)
        return {};
    // A listing asks this for every row: a plain "yyyy-MM-dd" is read by
    // hand, without the general parser.
    const QString text = date.toString();
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        // Returns -1 for a part holding anything but ASCII digits, a value no real part can have,
        // so the test on y, m and d below catches it.
        const auto digits = [&text](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const int y = digits(0, 4);
        const int m = digits(5, 2);
        const int d = digits(8, 2);
        if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
            return {};
        // The string starts as ten dots, so positions 2 and 5 are already the separators and only
        // the digits are copied: "2023-02-16" becomes "16.02.2023".
        QString out(10, QLatin1Char('.'));
        const QChar* src = text.constData();
        QChar* dst = out.data();
        dst[0] = src[8]; dst[1] = src[9];
        dst[3] = src[5]; dst[4] = src[6];
        for (int i = 0; i < 4; ++i)
            dst[6 + i] = src[i];
        return out;
    }
    // Reached by texts with a time part or surrounding blanks. The time must parse as well,
    // although only the date is used: "2023-02-16 99:00" gives NULL.
    const QDateTime dt = parseIso(text);
    if (!dt.isValid())
        return {};
    return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QVariant GetDateTimeInCHAR(const QVariant& timestamp)
{
    if (isNull(timestamp) || timestamp.typeId() != QMetaType::QString)
        return {};
    const QDateTime dt = parseIso(timestamp.toString());
    if (!dt.isValid())
        return {};
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// Listings call FloatToChar and GetDateInCHAR on every row: the common
// arguments (a number, a plain ISO date) are handled on SQLite's values
// directly, everything else by the functions above, with the same result.

using ArgType = db::FunctionCall::Type;

// Entry i is 10 to the power i, from 0 to 15, matching the largest number of places allowed. The
// last multiplication leaves 10^16 in v, which still fits a qint64.
constexpr std::array<qint64, 16> kPowersOfTen = [] {
    std::array<qint64, 16> p{};
    qint64 v = 1;
    for (qint64& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// The text of a number rounded to `places` decimals, written from its whole
// count of units of the last place; false when the number is too large for
// that. Below 2^51 units the number lies within a quarter unit of that
// count, so its digits are exactly the ones Qt writes.
bool plainDecimalText(double rounded, int places, char (&buffer)[32], std::string_view* text)
{
    const long double units = static_cast<long double>(rounded) * kPowersOfTen[size_t(places)];
    // Written as a negated "less than" so that NaN is refused along with values that are too
    // large.
    if (!(std::fabs(units) < 0x1p51L))
        return false;
    const qint64 n = std::llroundl(units);
    const quint64 magnitude = quint64(n < 0 ? -n : n);
    const quint64 power = quint64(kPowersOfTen[size_t(places)]);
    // Digits are written backwards from the end of the buffer. For 12.5 with 2 places, n is 1250:
    // the fraction 50 gives "50", then comes the point, then 12, making "12.50". The bound on
    // units keeps the text to 18 characters at most. The resulting view points into the caller's
    // buffer and is valid only as long as that lives.
    char* end = buffer + sizeof buffer;
    char* p = end;
    quint64 fraction = magnitude % power;
    for (int i = 0; i < places; ++i) {
        *--p = char('0' + fraction % 10);
        fraction /= 10;
    }
    if (places > 0)
        *--p = '.';
    quint64 whole = magnitude / power;
    // A do-while, so that a zero whole part still writes its digit: n = -5 with 2 places gives
    // "-0.05".
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign comes from n and not from the double, so a negative zero prints without a minus, as
    // in FloatToChar.
    if (n < 0)
        *--p = '-';
    *text = std::string_view(p, size_t(end - p));
    return true;
}

void floatToCharCall(db::FunctionCall& call)
{
    const ArgType x = call.type(0);
    if (x == ArgType::Null)
        return call.setNull();
    const ArgType d = call.type(2);
    if ((x == ArgType::Real || x == ArgType::Integer) && (d == ArgType::Integer || d == ArgType::Null)) {
        const double value = x == ArgType::Real ? call.real(0) : double(call.integer(0));
        const qint64 decimals = d == ArgType::Null ? 0 : call.integer(2);
        // Decimals outside 0 to 15 and values that are not finite drop to FloatToChar, which
        // clamps the former and raises for the latter.
        if (std::isfinite(value) && decimals >= 0 && decimals <= 15) {
            const int places = int(decimals);
            char buffer[32];
            std::string_view text;
            if (plainDecimalText(double(CService::RoundD(value, places)), places, buffer, &text))
                return call.setText(text);
        }
    }
    const QVariantList a = call.arguments();
    call.setResult(FloatToChar(a.at(0), a.at(1), a.at(2)));
}

// The control statement's sums call it once per row.
void naCentyDesatinneCall(db::FunctionCall& call)
{
    const ArgType x = call.type(0);
    if (x == ArgType::Null)
        return call.setNull();
    // Text arguments and infinite values go on to NaCentyDesatinne, which parses the text or
    // raises.
    if (x == ArgType::Real || x == ArgType::Integer) {
        const double value = x == ArgType::Real ? call.real(0) : double(call.integer(0));
        if (std::isfinite(value))
            return call.setReal(CService::naCentyDesatinne(value));
    }
    call.setResult(NaCentyDesatinne(call.arguments().at(0)));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Expects digits only; the caller has checked them and passes four at most, so the sum cannot
// overflow.
int number(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

void getDateInCharCall(db::FunctionCall& call)
{
    const ArgType t = call.type(0);
    if (t != ArgType::Text)
        return call.setNull();
    const std::string_view s = call.text(0);
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        bool digits = true;
        // The eight positions besides the two dashes. Lengths here are bytes, so a text with
        // multi-byte characters fails this test and takes the general route.
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            digits = digits && isDigit(s[size_t(i)]);
        if (digits) {
            if (!QDate::isValid(number(s.substr(0, 4)), number(s.substr(5, 2)), number(s.substr(8, 2))))
                return call.setNull();
            const char out[10] = {s[8], s[9], '.', s[5], s[6], '.', s[0], s[1], s[2], s[3]};
            return call.setText(std::string_view(out, 10));
        }
    }
    call.setResult(GetDateInCHAR(call.arguments().at(0)));
}

} // namespace

void registerProgramSqlFunctions()
{
    static std::once_flag once;
    // Concurrent first callers wait until the registration is done. If it throws, the flag stays
    // unset and the next call tries again.
    std::call_once(once, [] {
        // The argument counts given here are what the adapters rely on when they read type(2) or
        // at(0) without checking.
        db::registerLeanFunction(QStringLiteral("FloatToChar"), 3, floatToCharCall);
        db::registerLeanFunction(QStringLiteral("GetDateInCHAR"), 1, getDateInCharCall);
        db::registerLeanFunction(QStringLiteral("NaCentyDesatinne"), 1, naCentyDesatinneCall);
        db::registerScalarFunction(QStringLiteral("GetDateTimeInCHAR"), 1, [](const QVariantList& a) {
            return GetDateTimeInCHAR(a.at(0));
        });
        db::registerScalarFunction(QStringLiteral("CentyDesatinne"), 1,
                                   [](const QVariantList& a) { return CentyDesatinne(a.at(0)); });
    });
}
