#include "UctyVykazu.h"

#include "DbQuery.h"
#include "SQLCommandBase.h"

#include <QVariantList>

namespace vykazy {

db::Statement dotazUctov(int doMesiac, const QStringList& triedy)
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
    db::Statement st;
    st.sql = QStringLiteral("SELECT rp.SyntUcet, rp.AnalyUcet, CAST((%1) AS REAL), CAST((%2) AS REAL),"
                            " CAST(coalesce(uo.MaDat, 0) AS REAL), CAST(coalesce(uo.Dal, 0) AS REAL),"
                            " CAST(rp.SyntUcet AS INTEGER), CAST(rp.AnalyUcet AS INTEGER),"
                            " length(trim(rp.AnalyUcet)) > 0"
                            " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID")
                 .arg(ma.join(QStringLiteral(" + ")), dal.join(QStringLiteral(" + ")));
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

void citatUcet(const db::Query& q, Ucet& u)
{
    u.synNull = q.isNull(0);
    u.syn = q.asString(0);
    u.anaNull = q.isNull(1);
    u.ana = q.asString(1);
    u.obratMaDat = q.asDouble(2);
    u.obratDal = q.asDouble(3);
    u.pocMaDat = q.asDouble(4);
    u.pocDal = q.asDouble(5);
    u.synCislo = q.asInt64(6);
    u.anaCislo = q.asInt64(7);
    u.anaNeprazdny = q.asInt64(8) != 0;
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
        return !u.synNull && u.syn == su && u.anaNeprazdny && u.anaCislo >= od && u.anaCislo <= po;
    }
    return false;
}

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
