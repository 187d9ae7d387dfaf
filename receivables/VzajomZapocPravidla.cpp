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

std::optional<Faktura> faktura(db::Connection& conn, int id)
{
    if (id <= 0)
        return std::nullopt;
    db::Query q(conn, QStringLiteral("SELECT ID, DennikCislo, Cislo, ObchPartn_FK, coalesce(Storno, 0) AS Storno,"
                                     " coalesce(Zalohova, 0) AS Zalohova, coalesce(SumSDph, 0) AS SumSDph,"
                                     " coalesce(Uhrada, 0) AS Uhrada FROM tbKnihFaktur WHERE ID = ?"));
    q.bindAll(QVariantList{id});
    if (!q.next())
        return std::nullopt;
    Faktura f;
    f.id = id;
    f.kniha = q.asInt(QStringLiteral("DennikCislo"));
    f.cislo = q.asString(QStringLiteral("Cislo"));
    f.partner = q.isNull(QStringLiteral("ObchPartn_FK")) ? 0 : q.asInt(QStringLiteral("ObchPartn_FK"));
    f.storno = q.asInt(QStringLiteral("Storno")) != 0;
    f.zalohova = q.asInt(QStringLiteral("Zalohova")) != 0;
    f.suma = centy(q.asDouble(QStringLiteral("SumSDph")));
    f.uhrada = centy(q.asDouble(QStringLiteral("Uhrada")));
    return f;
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
    const qint64 otvorena = f.otvorena();
    if (otvorena == 0 || (f.suma >= 0) != (otvorena > 0))
        return Odmietnutie{QStringLiteral("je uhradená!"), QStringLiteral("001")};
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
