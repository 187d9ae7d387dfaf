/*
 * Builds the queries that read the chart of accounts with its turnovers, copies their rows into
 * Ucet and decides in memory which accounts a selection takes. An Ucet is completed in one of two
 * ways: dotazUctov with citatUcet lets SQLite cast the account numbers, while dotazZostatkov with
 * citatZostatok reads less and needs doplnitCisla before Vyber::obsahuje can compare ranges. The
 * column order of a SELECT and the indexes in its reader belong together and must change together.
 */
#include "UctyVykazu.h"

#include "DbQuery.h"
#include "SQLCommandBase.h"

#include <QVariantList>

#include <limits>

namespace vykazy {

db::Statement dotazUctov(int doMesiac, const QStringList& triedy)
{
    QStringList ma, dal;
    // For doMesiac 3 this gives three terms, later joined with " + ". Months past 12 are ignored,
    // and 0 or less gives no term, where the "0" below keeps the SQL valid.
    for (int m = 1; m <= doMesiac && m <= 12; ++m) {
        ma << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::maDatColumn(m));
        dal << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::dalColumn(m));
    }
    if (ma.isEmpty())
        ma << QStringLiteral("0");
    if (dal.isEmpty())
        dal << QStringLiteral("0");
    db::Statement st;
    st.sql = QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, CAST((%1) AS REAL), CAST((%2) AS REAL),"
                            " CAST(coalesce(uo.MaDat, 0) AS REAL), CAST(coalesce(uo.Dal, 0) AS REAL),"
                            " CAST(rp.SyntUcet AS INTEGER), CAST(rp.AnalyUcet AS INTEGER),"
                            " length(trim(rp.AnalyUcet)) > 0"
                            " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID")
                 .arg(ma.join(QStringLiteral(" + ")), dal.join(QStringLiteral(" + ")));
    // Each class gets its own placeholder and bound value in the same order: "5" and "6" give IN
    // (?, ?). An empty list leaves the WHERE out, as IN () would select nothing.
    if (!triedy.isEmpty()) {
        QStringList miesta;
        for (const QString& t : triedy) {
            miesta << QStringLiteral("?");
            st.positional << t;
        }
        st.sql += QStringLiteral(" WHERE substr(rp.SyntUcet, 1, 1) IN (") + miesta.join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    return st;
}

void citatZostatok(const db::Query& q, Ucet& u)
{
    // Null is kept apart from an empty text, because the selections refuse a null account whatever
    // they compare it with.
    u.synNull = q.isNull(0);
    u.syn = q.asString(0);
    u.anaNull = q.isNull(1);
    u.ana = q.asString(1);
    u.obratMaDat = q.asDouble(2);
    u.obratDal = q.asDouble(3);
    u.pocMaDat = q.asDouble(4);
    u.pocDal = q.asDouble(5);
}

void citatUcet(const db::Query& q, Ucet& u)
{
    citatZostatok(q, u);
    // Columns 6 to 8 exist with this meaning in dotazUctov alone; in dotazZostatkov column 6 is
    // the name.
    u.synCislo = q.asInt64(6);
    u.anaCislo = q.asInt64(7);
    u.anaNeprazdny = q.asInt64(8) != 0;
}

db::Statement dotazZostatkov(int doMesiac)
{
    QStringList ma, dal;
    for (int m = 1; m <= doMesiac && m <= 12; ++m) {
        ma << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::maDatColumn(m));
        dal << QStringLiteral("coalesce(uo.%1, 0)").arg(sqlcmd::dalColumn(m));
    }
    if (ma.isEmpty())
        ma << QStringLiteral("0");
    if (dal.isEmpty())
        dal << QStringLiteral("0");
    // The sums are numbers already; a single column may hold a text.
    return {QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, %1, %2,"
                           " CAST(coalesce(uo.MaDat, 0) AS REAL), CAST(coalesce(uo.Dal, 0) AS REAL), uo.NazovPolozky"
                           " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID")
                .arg(ma.join(QStringLiteral(" + ")), dal.join(QStringLiteral(" + ")))};
}


qint64 cisloTextu(QStringView text)
{
    qsizetype i = 0;
    const auto medzera = [](QChar c) {
        return c == QLatin1Char(' ') || (c >= QChar(0x09) && c <= QChar(0x0d));
    };
    while (i < text.size() && medzera(text.at(i)))
        ++i;
    bool zaporne = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        zaporne = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Beyond the range the cast stops at its ends.
    constexpr quint64 kHranica = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 v = 0;
    bool mimo = false;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const quint64 cifra = quint64(text.at(i).unicode() - '0');
        // Tested before multiplying, so v never passes 2^63. With v = 922337203685477580 the digit
        // 8 still fits and gives exactly 2^63, while 9 sets mimo. Further digits are then read
        // without effect.
        if (mimo || v > (kHranica - cifra) / 10)
            mimo = true;
        else
            v = v * 10 + cifra;
    }
    // 2^63 is itself the lowest qint64 when negative, but has no positive qint64 to negate, so it
    // takes the branch of the limit.
    if (zaporne)
        return mimo || v >= kHranica ? std::numeric_limits<qint64>::min() : -qint64(v);
    return mimo || v >= kHranica ? std::numeric_limits<qint64>::max() : qint64(v);
}

void doplnitCisla(Ucet& u)
{
    u.synCislo = u.synNull ? 0 : cisloTextu(u.syn);
    u.anaCislo = u.anaNull ? 0 : cisloTextu(u.ana);
    u.anaNeprazdny = false;
    if (!u.anaNull)
        for (const QChar c : std::as_const(u.ana))
            if (c != QLatin1Char(' ')) {
                u.anaNeprazdny = true;
                break;
            }
}

bool Vyber::obsahuje(const Ucet& u) const
{
    switch (druh) {
    case Druh::Nic:
        return false;
    case Druh::Synt:
        return !u.synNull && u.syn == su;
    case Druh::SyntRozsah:
        return !u.synNull && u.synCislo >= od && u.synCislo <= po;
    case Druh::Analyt:
        return !u.synNull && u.syn == su && !u.anaNull && u.ana == au;
    case Druh::AnalytRozsah:
        // Both ends belong to the range. A blank analytic part reads as 0, so without anaNeprazdny
        // a range from 0 would take it.
        return !u.synNull && u.syn == su && u.anaNeprazdny && u.anaCislo >= od && u.anaCislo <= po;
    }
    return false;
}

// The leading letter keeps the kinds apart: synthetic 311 gives "s311", the range 311 to 311 gives
// "r311-311".
QString Vyber::kluc() const
{
    switch (druh) {
    case Druh::Nic:
        return {};
    case Druh::Synt:
        return QLatin1Char('s') + su;
    case Druh::Analyt:
        return QLatin1Char('a') + su + QLatin1Char('|') + au;
    case Druh::SyntRozsah:
        return QStringLiteral("r%1-%2").arg(od).arg(po);
    case Druh::AnalytRozsah:
        return QStringLiteral("n%1|%2-%3").arg(su).arg(od).arg(po);
    }
    return {};
}

} // namespace vykazy
