#include "SqlFunctionsU.h"
#include "DbFunctions.h"
#include "ServiceU.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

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
        t = t.left(dot + 1) + fraction.left(3).leftJustified(3, QLatin1Char('0'));
    }
    QTime time;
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
    const int places = isNull(decimals) ? 0 : qBound(0, int(toNumber(decimals, "FloatToChar")), 15);
    double rounded = double(CService::RoundD(value, places));
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    return QString::number(rounded, 'f', places);
}

QVariant GetDateInCHAR(const QVariant& date)
{
    if (isNull(date) || date.typeId() != QMetaType::QString)
        return {};
    // A listing asks this for every row: a plain "yyyy-MM-dd" is read by
    // hand, without the general parser.
    const QString text = date.toString();
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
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
        QString out(10, QLatin1Char('.'));
        const QChar* src = text.constData();
        QChar* dst = out.data();
        dst[0] = src[8]; dst[1] = src[9];
        dst[3] = src[5]; dst[4] = src[6];
        for (int i = 0; i < 4; ++i)
            dst[6 + i] = src[i];
        return out;
    }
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

void registerProgramSqlFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::registerScalarFunction(QStringLiteral("FloatToChar"), 3, [](const QVariantList& a) {
            return FloatToChar(a.at(0), a.at(1), a.at(2));
        });
        db::registerScalarFunction(QStringLiteral("GetDateInCHAR"), 1, [](const QVariantList& a) {
            return GetDateInCHAR(a.at(0));
        });
        db::registerScalarFunction(QStringLiteral("GetDateTimeInCHAR"), 1, [](const QVariantList& a) {
            return GetDateTimeInCHAR(a.at(0));
        });
    });
}
