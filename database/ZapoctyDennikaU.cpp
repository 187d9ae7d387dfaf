/*
 * Builds SQL text fragments that nest into one another, and runs some of them to tell how much of
 * an invoice's mutual offsets the journal has not posted yet. The set-off condition feeds the sum
 * of posted amounts, that sum feeds the search for an offset with something left, and the search
 * feeds the rule that chooses an entry's mark. nezauctovane applies the same rule to an entry that
 * is not written yet, then totals lines and postings itself. Amounts are compared in whole cents
 * and keep their sign, so negative lines are used up towards zero just as positive ones are.
 */
#include "ZapoctyDennikaU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"

#include <QVariantMap>

#include <sqlite3.h>

#include <cmath>

namespace zapoctydennika {

namespace {

// The offset's lines of the invoice, in cents.
QString riadkySql(const QString& zapocet, const QString& faktura)
{
    // ROUND must come before CAST, which only cuts off decimals: 19.99 * 100 is slightly under
    // 1999 in floating point and would become 1998. total() gives 0 rather than NULL when the
    // offset has no line of the invoice.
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

// What is left of lines l once p of it is posted: on the lines' side of zero.
QString zvysokRiadkovSql(const QString& l, const QString& p)
{
    return QStringLiteral("CASE WHEN %1 > 0 THEN max(0, %1 - %2) WHEN %1 < 0 THEN min(0, %1 - %2) ELSE 0 END")
        .arg(l, p);
}

qint64 zvysok(qint64 riadky, qint64 zauctovane)
{
    const qint64 z = riadky - zauctovane;
    if (riadky > 0)
        return z > 0 ? z : 0;
    if (riadky < 0)
        return z < 0 ? z : 0;
    return 0;
}

qint64 centy(double suma)
{
    return qint64(std::llround(suma * 100.0));
}

} // namespace

// The outer coalesce turns an unknown comparison into 0, which callers rely on when they negate
// the result or compare two of them. An entry with a NULL CezKniha is therefore no set-off, while
// a NULL OldYear counts as the current year.
QString zapoctovyZaznamSql(const QString& u)
{
    // "+" keeps the planner off the invoice indexes for these filters.
    return QStringLiteral("coalesce(+%1.FaktKnih = 50 AND +%1.Pr_FaktKnih = 51 AND NOT (+%1.CezKniha BETWEEN 50 AND 53)"
                          " AND coalesce(+%1.OldYear, 0) = 0, 0)")
        .arg(u);
}

QString zapocetZaznamuSql(const QString& id, const QString& zavazok, const QString& pohladavka)
{
    // The remainder is tested on both sides separately, so an offset used up for just one of the
    // two invoices is passed over. Entry id is left out of both sums, so a corrected entry does
    // not compete with its own stored amount.
    return QStringLiteral("(SELECT zz.ID FROM tbVzajomZapoc zz"
                          " WHERE zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = %1)"
                          " AND zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = %2)"
                          " AND %3 AND %4 ORDER BY zz.ID LIMIT 1)")
        .arg(zavazok, pohladavka, zvysokSql(QStringLiteral("zz.ID"), QStringLiteral("Fakt_FK"), zavazok, id),
             zvysokSql(QStringLiteral("zz.ID"), QStringLiteral("Pr_Fakt_FK"), pohladavka, id));
}

namespace {

// Whether entry novy names other invoices than entry stary, or only one of
// them is a set-off (both aliases, NEW and OLD in a trigger).
QString inyZapocetSql(const QString& novy, const QString& stary)
{
    // IS NOT treats two NULLs as equal, so the result is never NULL and can be negated in
    // znackaSql.
    return QStringLiteral("(%1.FaktKnih IS NOT %2.FaktKnih OR %1.Fakt_FK IS NOT %2.Fakt_FK"
                          " OR %1.Pr_FaktKnih IS NOT %2.Pr_FaktKnih OR %1.Pr_Fakt_FK IS NOT %2.Pr_Fakt_FK"
                          " OR %3 <> %4)")
        .arg(novy, stary, zapoctovyZaznamSql(novy), zapoctovyZaznamSql(stary));
}

} // namespace

QString znackaSql(const QString& novy, const QString& stary)
{
    // The order of the branches matters. The second one keeps the stored mark even when it is
    // NULL, so correcting the amount of an unmarked set-off does not attach it to an offset saved
    // later.
    return QStringLiteral("CASE WHEN NOT %2 THEN NULL WHEN %1.ID IS NOT NULL AND NOT %3 THEN %1.VzajomZapoc_FK"
                          " ELSE %4 END")
        .arg(stary, zapoctovyZaznamSql(novy), inyZapocetSql(novy, stary),
             zapocetZaznamuSql(novy + QStringLiteral(".ID"), novy + QStringLiteral(".Fakt_FK"),
                               novy + QStringLiteral(".Pr_Fakt_FK")));
}

QString zauctovaneSql(const QString& zapocet, const QString& strana, const QString& faktura, const QString& okrem,
                      bool kazdaZnacka)
{
    const QString drziObe =
        kazdaZnacka ? QString()
                    : QStringLiteral(" AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr1 WHERE zr1.Fakt_FK = zu.Fakt_FK"
                                     " AND zr1.VzajomZapoc_FK_PK = zu.VzajomZapoc_FK)"
                                     " AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr2 WHERE zr2.Fakt_FK = zu.Pr_Fakt_FK"
                                     " AND zr2.VzajomZapoc_FK_PK = zu.VzajomZapoc_FK)");
    // IS NOT lets okrem be NULL and then leaves no entry out; with <> a NULL would drop every row.
    // The mark is the one term without "+", which leaves it open to an index. RoundD is not built
    // into SQLite, so the connection running this text has to provide it.
    return QStringLiteral(
               "(SELECT total(CAST(ROUND(RoundD(zu.Ciastka, 2) * 100) AS INTEGER)) FROM tbUctovDennik zu"
               " WHERE zu.VzajomZapoc_FK = %1 AND +zu.%2 = %3 AND +zu.ID IS NOT %4 AND %5%6)")
        .arg(zapocet, strana, faktura, okrem, zapoctovyZaznamSql(QStringLiteral("zu")), drziObe);
}

QString nezauctovaneSql(const QString& kf, const QString& okrem)
{
    // The lines and the postings of all the offsets together: what an entry
    // posts beyond its own offset is a posting of the others.
    const QString id = kf + QStringLiteral(".ID");
    // Here okrem is an offset, not an entry, hence the literal NULL passed to zauctovaneSql.
    // Grouping by offset evaluates its postings once, however many lines it has, and the clamp is
    // applied only to the overall totals.
    return QStringLiteral(
               "(SELECT %6 FROM (SELECT total(zo.l) AS l, total(zo.p) AS p FROM"
               " (SELECT total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)) AS l,"
               " CASE WHEN %1.DennikCislo IN (50, 52) THEN %3 ELSE %4 END AS p"
               " FROM tbVzajomZapocRozpis zr JOIN tbVzajomZapoc zz ON zz.ID = zr.VzajomZapoc_FK_PK"
               " WHERE zr.Fakt_FK = %2 AND zz.ID IS NOT %5 GROUP BY zz.ID) zo) zs)")
        .arg(kf, id, zauctovaneSql(QStringLiteral("zz.ID"), QStringLiteral("Fakt_FK"), id, QStringLiteral("NULL")),
             zauctovaneSql(QStringLiteral("zz.ID"), QStringLiteral("Pr_Fakt_FK"), id, QStringLiteral("NULL")), okrem,
             zvysokRiadkovSql(QStringLiteral("zs.l"), QStringLiteral("zs.p")));
}

// Worked in cents: three offsets hold 100 each of one invoice and the newest has posted 150.
// Together 300 - 150 = 150 is left. The newest gets 0, the middle one min(100, 150 - 0) = 100 and
// the oldest min(100, 150 - 100) = 50, which adds up to 150 again. The innermost query sums the
// lines first, so that repeated lines of an invoice do not count its postings twice. The coalesce
// covers the newest offset, whose window frame is empty.
QString zvysokZapoctovSql()
{
    const auto zauctovaneNa = [](const char* strana) {
        return zauctovaneSql(QStringLiteral("r.z"), QLatin1String(strana), QStringLiteral("r.f"),
                             QStringLiteral("NULL"));
    };
    // rz: what the offset's own entries left of the invoice; lf: what all
    // the invoice's offsets left together; novsie: rz of the newer offsets.
    return QStringLiteral(
               "SELECT z, k, f, CASE WHEN rz > 0 THEN max(0, min(rz, lf - novsie))"
               " WHEN rz < 0 THEN min(0, max(rz, lf - novsie)) ELSE 0 END AS zv FROM"
               " (SELECT z, k, f, rz, %4 AS lf,"
               " coalesce(sum(rz) OVER (PARTITION BY f ORDER BY z DESC ROWS BETWEEN UNBOUNDED PRECEDING"
               " AND 1 PRECEDING), 0) AS novsie FROM"
               " (SELECT z, k, f, %3 AS rz, sum(l) OVER (PARTITION BY f) AS sl, sum(p) OVER (PARTITION BY f) AS sp"
               " FROM (SELECT r.z, r.k, r.f, r.l, CASE WHEN r.k IN (50, 52) THEN %1 ELSE %2 END AS p FROM"
               " (SELECT zr.VzajomZapoc_FK_PK AS z, zr.DennikCislo AS k, zr.Fakt_FK AS f,"
               " total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)) AS l FROM tbVzajomZapocRozpis zr"
               " GROUP BY zr.VzajomZapoc_FK_PK, zr.DennikCislo, zr.Fakt_FK) r)))")
        .arg(zauctovaneNa("Fakt_FK"), zauctovaneNa("Pr_Fakt_FK"),
             zvysokRiadkovSql(QStringLiteral("l"), QStringLiteral("p")),
             zvysokRiadkovSql(QStringLiteral("sl"), QStringLiteral("sp")));
}

bool maZnacky(db::Connection& conn)
{
    // A statement naming the column runs only where the column is; the
    // connection keeps it prepared, so the offsets' rules ask for it cheaply.
    try {
        db::Query q(conn, QStringLiteral("SELECT VzajomZapoc_FK FROM tbUctovDennik WHERE ID = 0 LIMIT 0"));
        q.next();
        return true;
    } catch (const db::Error& e) {
        // A missing column is reported as SQLITE_ERROR. Other failures, such as a locked file, are
        // passed on, since reading them as "no marks" would count every offset whole.
        if (e.primaryCode() != SQLITE_ERROR)
            throw;
        return false;
    }
}

qint64 nezauctovane(db::Connection& conn, int kniha, int doklad, const Zaznam& z)
{
    if ((kniha != 50 && kniha != 51) || doklad <= 0)
        return 0;
    if (!maZnacky(conn)) {
        db::Query q(conn, QStringLiteral("SELECT total(CAST(ROUND(coalesce(Zapocitane, 0) * 100) AS INTEGER))"
                                         " FROM tbVzajomZapocRozpis WHERE Fakt_FK = ?"));
        q.bindAll(QVariantList{doklad});
        return q.next() ? zvysok(std::llround(q.value(0).toDouble()), 0) : 0;
    }
    // An empty value stands for NULL: o then matches no stored row, and the sums below leave no
    // entry out.
    const QVariant id = z.id > 0 ? QVariant(z.id) : QVariant();

    // The offset the entry will post, by the triggers' rule: the entry as it
    // will be written (n) in place of the stored one (o).
    QVariant znacka;
    {
        // OldYear is read from the stored row because Zaznam does not carry it. The LEFT JOIN
        // keeps the single row of n when a new entry has nothing to join.
        db::Query q(conn, QStringLiteral("SELECT %1 FROM (SELECT :id AS ID, :fk AS FaktKnih, :f AS Fakt_FK,"
                                         " :pk AS Pr_FaktKnih, :pf AS Pr_Fakt_FK, :c AS CezKniha,"
                                         " (SELECT OldYear FROM tbUctovDennik WHERE ID = :id) AS OldYear) n"
                                         " LEFT JOIN tbUctovDennik o ON o.ID = n.ID")
                              .arg(znackaSql(QStringLiteral("n"), QStringLiteral("o"))));
        q.bindAll(QVariantMap{{QStringLiteral(":id"), id},
                              {QStringLiteral(":fk"), z.faktKnih},
                              {QStringLiteral(":f"), z.faktId},
                              {QStringLiteral(":pk"), z.prFaktKnih},
                              {QStringLiteral(":pf"), z.prFaktId},
                              {QStringLiteral(":c"), z.cezKniha}});
        if (q.next())
            znacka = q.value(0);
    }
    const bool naStrane = kniha == 50 ? z.faktKnih == 50 && z.faktId == doklad
                                      : z.prFaktKnih == 51 && z.prFaktId == doklad;
    // An entry that gets no mark is a set-off of its own and reduces no offset, even if it names
    // this invoice.
    const qint64 tento = naStrane && !znacka.isNull() ? centy(z.ciastka) : 0;

    const QString strana = kniha == 50 ? QStringLiteral("Fakt_FK") : QStringLiteral("Pr_Fakt_FK");
    // The stored version of the entry is excluded through :id, because its new amount is added in
    // the loop; otherwise a correction would count twice.
    db::Query q(conn, QStringLiteral("SELECT zz.ID, total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)),"
                                     " %1 FROM tbVzajomZapocRozpis zr JOIN tbVzajomZapoc zz"
                                     " ON zz.ID = zr.VzajomZapoc_FK_PK WHERE zr.Fakt_FK = :d GROUP BY zz.ID")
                          .arg(zauctovaneSql(QStringLiteral("zz.ID"), strana, QStringLiteral(":d"),
                                             QStringLiteral(":id"))));
    q.bindAll(QVariantMap{{QStringLiteral(":d"), doklad}, {QStringLiteral(":id"), id}});
    qint64 riadky = 0, zauctovane = 0;
    while (q.next()) {
        riadky += std::llround(q.value(1).toDouble());
        zauctovane += std::llround(q.value(2).toDouble());
        if (!znacka.isNull() && q.value(0).toLongLong() == znacka.toLongLong())
            zauctovane += tento;
    }
    // Clamping waits until all offsets are summed, so a surplus on one reduces the others. With
    // lines of 1000 and 500, 200 already posted on the first and this entry posting 1200 there,
    // 1500 - 1400 = 100 is left; clamping each offset separately would give 500.
    return zvysok(riadky, zauctovane);
}

} // namespace zapoctydennika
