#include "VzajomZapocPravidla.h"

#include "DbConnection.h"
#include "DbQuery.h"

#include <QVariantList>

#include <cmath>

namespace vzajomzapocet {

qint64 centy(double suma)
{
    // Half away from zero, as the amounts are typed and printed.
    return qint64(std::llround(suma * 100.0));
}

QString sumaText(qint64 centy)
{
    return QStringLiteral("%1%2.%3")
        .arg(centy < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(centy) / 100)
        .arg(qAbs(centy) % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// The invoices the condition picks (tbKnihFaktur kf) with what the rule
// needs: :z is the offset left out. An entry settles against the other
// direction when its paying side names the invoice and its other side a
// document of the other direction, counted as Uhrada counts it.
QString dotaz(const QString& podmienka)
{
    return QStringLiteral(
               "SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.ObchPartn_FK, coalesce(kf.Storno, 0) AS Storno,"
               " coalesce(kf.Zalohova, 0) AS Zalohova, coalesce(kf.SumSDph, 0) AS SumSDph,"
               " coalesce(kf.Uhrada, 0) AS Uhrada,"
               " CASE WHEN kf.DennikCislo IN (50, 52) THEN (SELECT total(RoundD(u.Ciastka, 2)) FROM tbUctovDennik u"
               " WHERE u.FaktKnih = kf.DennikCislo AND u.Fakt_FK = kf.ID AND u.Pr_FaktKnih IN (51, 53)"
               " AND NOT (u.CezKniha BETWEEN 50 AND 53))"
               " ELSE (SELECT total(RoundD(u.Ciastka, 2)) FROM tbUctovDennik u"
               " WHERE u.Pr_FaktKnih = kf.DennikCislo AND u.Pr_Fakt_FK = kf.ID AND u.FaktKnih IN (50, 52)"
               " AND NOT (u.CezKniha BETWEEN 50 AND 53)) END AS ZapocitaneUhrady,"
               " (SELECT total(CAST(ROUND(coalesce(r.Zapocitane, 0) * 100) AS INTEGER)) FROM tbVzajomZapocRozpis r"
               " JOIN tbVzajomZapoc z ON z.ID = r.VzajomZapoc_FK_PK WHERE r.Fakt_FK = kf.ID AND z.ID IS NOT :z)"
               " AS VInychZapoctoch"
               " FROM tbKnihFaktur kf WHERE %1 ORDER BY kf.ID")
        .arg(podmienka);
}

Faktura precitat(const db::Query& q)
{
    Faktura f;
    f.id = q.asInt(QStringLiteral("ID"));
    f.kniha = q.asInt(QStringLiteral("DennikCislo"));
    f.cislo = q.asString(QStringLiteral("Cislo"));
    f.partner = q.isNull(QStringLiteral("ObchPartn_FK")) ? 0 : q.asInt(QStringLiteral("ObchPartn_FK"));
    f.storno = q.asInt(QStringLiteral("Storno")) != 0;
    f.zalohova = q.asInt(QStringLiteral("Zalohova")) != 0;
    f.suma = centy(q.asDouble(QStringLiteral("SumSDph")));
    f.uhrada = centy(q.asDouble(QStringLiteral("Uhrada")));
    f.zapocitaneUhrady = centy(q.asDouble(QStringLiteral("ZapocitaneUhrady")));
    f.vInychZapoctoch = std::llround(q.asDouble(QStringLiteral("VInychZapoctoch")));
    return f;
}

} // namespace

qint64 Faktura::otvorena() const
{
    // Where an offset is posted, its entry and its lines are the same
    // amount: the side that took more stands for both.
    const qint64 zapocty = suma < 0 ? qMin(zapocitaneUhrady, vInychZapoctoch) : qMax(zapocitaneUhrady, vInychZapoctoch);
    return suma - (uhrada - zapocitaneUhrady) - zapocty;
}

std::optional<Faktura> faktura(db::Connection& conn, int id, int zapocet)
{
    if (id <= 0)
        return std::nullopt;
    db::Query q(conn, dotaz(QStringLiteral("kf.ID = :id")));
    q.bindAll(QVariantMap{{QStringLiteral(":id"), id}, {QStringLiteral(":z"), zapocet}});
    if (!q.next())
        return std::nullopt;
    return precitat(q);
}

QList<int> otvoreneFaktury(db::Connection& conn, int kniha, int partner, int zapocet)
{
    QString podmienka = QStringLiteral("kf.DennikCislo = :kniha AND coalesce(kf.Storno, 0) = 0"
                                       " AND coalesce(kf.Zalohova, 0) = 0");
    QVariantMap hodnoty{{QStringLiteral(":kniha"), kniha}, {QStringLiteral(":z"), zapocet}};
    if (partner > 0) {
        podmienka += QStringLiteral(" AND kf.ObchPartn_FK = :p");
        hodnoty.insert(QStringLiteral(":p"), partner);
    }
    db::Query q(conn, dotaz(podmienka));
    q.bindAll(hodnoty);
    QList<int> out;
    while (q.next()) {
        const Faktura f = precitat(q);
        if (!odmietnutie(f, kniha, partner))
            out << f.id;
    }
    return out;
}

std::optional<Odmietnutie> odmietnutie(const Faktura& f, int kniha, int partner)
{
    if (f.kniha != kniha)
        return Odmietnutie{QStringLiteral("sa v knihe nenašla!"), QStringLiteral("037")};
    if (partner > 0 && f.partner != partner)
        return Odmietnutie{QStringLiteral("patrí inému obchodnému partnerovi!"), QStringLiteral("053")};
    if (f.storno)
        return Odmietnutie{QStringLiteral("je stornovaná!"), QStringLiteral("001")};
    if (f.zalohova)
        return Odmietnutie{QStringLiteral("je zálohová!"), QStringLiteral("001")};
    const auto otvorena = [&f](qint64 zostatok) { return zostatok != 0 && (f.suma >= 0) == (zostatok > 0); };
    if (!otvorena(f.otvorena()))
        return Odmietnutie{otvorena(f.suma - f.uhrada) ? QStringLiteral("je už započítaná v inom zápočte!")
                                                         : QStringLiteral("je uhradená!"),
                           QStringLiteral("001")};
    return std::nullopt;
}

std::optional<Odmietnutie> odmietnutieSumy(const Faktura& f, qint64 suma)
{
    const qint64 otvorena = f.otvorena();
    const bool vMedziach = suma == 0 || (otvorena > 0 ? suma > 0 && suma <= otvorena : suma < 0 && suma >= otvorena);
    if (vMedziach)
        return std::nullopt;
    return Odmietnutie{QStringLiteral("započítaná suma %1 nie je v medziach neuhradenej sumy %2!")
                           .arg(sumaText(suma), sumaText(otvorena)),
                       QStringLiteral("001")};
}

QString predpona(int kniha, const QString& cislo)
{
    return (kniha == 50 ? QStringLiteral("Záväzky") : QStringLiteral("Pohľadávky")) + QStringLiteral(" - faktúra ")
           + cislo + QStringLiteral(": ");
}

} // namespace vzajomzapocet
