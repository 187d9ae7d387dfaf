#include "ZapoctyDennikaU.h"

#include "DbConnection.h"
#include "DbQuery.h"

#include <QVariantMap>

#include <cmath>

namespace zapoctydennika {

namespace {

// The offset's lines of the invoice, in cents.
QString riadkySql(const QString& zapocet, const QString& faktura)
{
    return QStringLiteral("(SELECT total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER))"
                          " FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = %2 AND zr.VzajomZapoc_FK_PK = %1)")
        .arg(zapocet, faktura);
}

// Something of the invoice is left to post: the lines less the entries, on
// the lines' side of zero.
QString zvysokSql(const QString& zapocet, const QString& strana, const QString& faktura, const QString& okrem)
{
    const QString riadky = riadkySql(zapocet, faktura);
    return QStringLiteral("(%1 - %2) * %1 > 0").arg(riadky, zauctovaneSql(zapocet, strana, faktura, okrem));
}

qint64 centy(double suma)
{
    return qint64(std::llround(suma * 100.0));
}

} // namespace

QString zapoctovyZaznamSql(const QString& u)
{
    return QStringLiteral("%1.FaktKnih = 50 AND %1.Pr_FaktKnih = 51 AND %1.Fakt_FK IS NOT NULL"
                          " AND %1.Pr_Fakt_FK IS NOT NULL AND NOT (%1.CezKniha BETWEEN 50 AND 53)")
        .arg(u);
}

QString zapocetZaznamuSql(const QString& id, const QString& zavazok, const QString& pohladavka)
{
    return QStringLiteral("(SELECT zz.ID FROM tbVzajomZapoc zz"
                          " WHERE zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = %1)"
                          " AND zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = %2)"
                          " AND %3 AND %4 ORDER BY zz.ID LIMIT 1)")
        .arg(zavazok, pohladavka, zvysokSql(QStringLiteral("zz.ID"), QStringLiteral("Fakt_FK"), zavazok, id),
             zvysokSql(QStringLiteral("zz.ID"), QStringLiteral("Pr_Fakt_FK"), pohladavka, id));
}

QString zauctovaneSql(const QString& zapocet, const QString& strana, const QString& faktura, const QString& okrem)
{
    // A mark counts while its offset still holds both invoices of the entry.
    return QStringLiteral(
               "(SELECT total(CAST(ROUND(RoundD(zu.Ciastka, 2) * 100) AS INTEGER)) FROM tbUctovDennik zu"
               " WHERE zu.VzajomZapoc_FK = %1 AND zu.%2 = %3 AND zu.ID IS NOT %4 AND %5"
               " AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr1 WHERE zr1.Fakt_FK = zu.Fakt_FK"
               " AND zr1.VzajomZapoc_FK_PK = zu.VzajomZapoc_FK)"
               " AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr2 WHERE zr2.Fakt_FK = zu.Pr_Fakt_FK"
               " AND zr2.VzajomZapoc_FK_PK = zu.VzajomZapoc_FK))")
        .arg(zapocet, strana, faktura, okrem, zapoctovyZaznamSql(QStringLiteral("zu")));
}

QString nezauctovaneSql(const QString& kf, const QString& okrem)
{
    const QString id = kf + QStringLiteral(".ID");
    return QStringLiteral(
               "(SELECT total(CASE WHEN zo.l > 0 THEN max(0, zo.l - zo.p) WHEN zo.l < 0 THEN min(0, zo.l - zo.p)"
               " ELSE 0 END) FROM (SELECT total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)) AS l,"
               " CASE WHEN %1.DennikCislo IN (50, 52) THEN %3 ELSE %4 END AS p"
               " FROM tbVzajomZapocRozpis zr JOIN tbVzajomZapoc zz ON zz.ID = zr.VzajomZapoc_FK_PK"
               " WHERE zr.Fakt_FK = %2 AND zz.ID IS NOT %5 GROUP BY zz.ID) zo)")
        .arg(kf, id, zauctovaneSql(QStringLiteral("zz.ID"), QStringLiteral("Fakt_FK"), id, QStringLiteral("NULL")),
             zauctovaneSql(QStringLiteral("zz.ID"), QStringLiteral("Pr_Fakt_FK"), id, QStringLiteral("NULL")), okrem);
}

bool maZnacky(db::Connection& conn)
{
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbUctovDennik")))
        if (c.name.compare(QLatin1String("VzajomZapoc_FK"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint64 nezauctovane(db::Connection& conn, int kniha, int doklad, const Zaznam& z)
{
    if ((kniha != 50 && kniha != 51) || doklad <= 0 || !maZnacky(conn))
        return 0;
    const QVariant id = z.id > 0 ? QVariant(z.id) : QVariant();

    // The offset the entry will post: a stored entry keeps its mark while it
    // names the same documents, as the triggers keep it.
    QVariant znacka;
    const bool zapoctovy = z.faktKnih == 50 && z.prFaktKnih == 51 && z.faktId > 0 && z.prFaktId > 0
                           && !(z.cezKniha >= 50 && z.cezKniha <= 53);
    if (zapoctovy) {
        bool ponechana = false;
        if (z.id > 0) {
            db::Query q(conn, QStringLiteral("SELECT VzajomZapoc_FK FROM tbUctovDennik WHERE ID = :id"
                                             " AND FaktKnih IS :fk AND Fakt_FK IS :f AND Pr_FaktKnih IS :pk"
                                             " AND Pr_Fakt_FK IS :pf AND CezKniha IS :c"));
            q.bindAll(QVariantMap{{QStringLiteral(":id"), z.id},
                                  {QStringLiteral(":fk"), z.faktKnih},
                                  {QStringLiteral(":f"), z.faktId},
                                  {QStringLiteral(":pk"), z.prFaktKnih},
                                  {QStringLiteral(":pf"), z.prFaktId},
                                  {QStringLiteral(":c"), z.cezKniha}});
            if (q.next()) {
                ponechana = true;
                znacka = q.value(0);
            }
        }
        if (!ponechana) {
            db::Query q(conn, QStringLiteral("SELECT ")
                                  + zapocetZaznamuSql(QStringLiteral(":id"), QStringLiteral(":y"), QStringLiteral(":x")));
            q.bindAll(QVariantMap{{QStringLiteral(":id"), id},
                                  {QStringLiteral(":y"), z.faktId},
                                  {QStringLiteral(":x"), z.prFaktId}});
            if (q.next())
                znacka = q.value(0);
        }
    }
    const bool naStrane = kniha == 50 ? z.faktKnih == 50 && z.faktId == doklad
                                      : z.prFaktKnih == 51 && z.prFaktId == doklad;
    const qint64 tento = naStrane && !znacka.isNull() ? centy(z.ciastka) : 0;

    const QString strana = kniha == 50 ? QStringLiteral("Fakt_FK") : QStringLiteral("Pr_Fakt_FK");
    db::Query q(conn, QStringLiteral("SELECT zz.ID, total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)),"
                                     " %1 FROM tbVzajomZapocRozpis zr JOIN tbVzajomZapoc zz"
                                     " ON zz.ID = zr.VzajomZapoc_FK_PK WHERE zr.Fakt_FK = :d GROUP BY zz.ID")
                          .arg(zauctovaneSql(QStringLiteral("zz.ID"), strana, QStringLiteral(":d"),
                                             QStringLiteral(":id"))));
    q.bindAll(QVariantMap{{QStringLiteral(":d"), doklad}, {QStringLiteral(":id"), id}});
    qint64 spolu = 0;
    while (q.next()) {
        const qint64 riadky = std::llround(q.value(1).toDouble());
        qint64 zauctovane = std::llround(q.value(2).toDouble());
        if (!znacka.isNull() && q.value(0).toLongLong() == znacka.toLongLong())
            zauctovane += tento;
        const qint64 zvysok = riadky - zauctovane;
        if (riadky > 0 && zvysok > 0)
            spolu += zvysok;
        else if (riadky < 0 && zvysok < 0)
            spolu += zvysok;
    }
    return spolu;
}

} // namespace zapoctydennika
