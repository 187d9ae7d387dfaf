#include "SQLCommandInvoices.h"

#include <QStringList>

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

const QString kRozpis = QStringLiteral("tbRozpisDPH");

// The values of a breakdown row as tbRozpisDPH stores them.
QList<Col> rozpisColumns(const QString& TableID, const QString& TableInID, const QString& Popis,
                         const QString& ZakladDane, const QString& SadzdbaDane, const QString& SumaDPH,
                         const QString& SadzbaDPHID, const QString& DanTyp, const QString& PrenesDanPov,
                         const QString& OdpDan)
{
    return {
        {QStringLiteral("TableID"), TableID, Kind::Number},
        {QStringLiteral("TableInID"), TableInID, Kind::Number},
        {QStringLiteral("Popis"), Popis, Kind::Text},
        {QStringLiteral("ZakladDane"), ZakladDane, Kind::Number},
        {QStringLiteral("SadzdbaDane"), SadzdbaDane, Kind::Number},
        {QStringLiteral("SumaDPH"), SumaDPH, Kind::Number},
        {QStringLiteral("SadzbaDPHID"), SadzbaDPHID, Kind::Number},
        {QStringLiteral("DanTyp"), DanTyp, Kind::Text},
        {QStringLiteral("PrenesDanPov"), PrenesDanPov, Kind::Logical},
        {QStringLiteral("OdpDan"), OdpDan, Kind::Logical},
    };
}

} // namespace

db::Statement SQLInvoiceCommands::getTbDanPolozky() const
{
    return {QStringLiteral("SELECT Typ, Popis FROM tbDanPolozky ORDER BY Typ"), {}, {}};
}

db::Statement SQLInvoiceCommands::getNulovaSadzbaDPHID() const
{
    return {QStringLiteral("SELECT ID FROM tbSadzDph WHERE AktivInactiv = 1 AND Sadzba = 0 ORDER BY ID LIMIT 1"),
            {},
            {}};
}

db::Statement SQLInvoiceCommands::getDeleteTbRozpisDPHByID(const QString& ID) const
{
    return sqlcmd::deleteById(kRozpis, ID);
}

db::Statement SQLInvoiceCommands::getReserveTbRozpisDPH(const QString& TableID, const QString& TableInID) const
{
    // The flags are written as 0 (logicals are never null); base, rate and
    // VAT stay null, which marks the row as a reservation.
    return sqlcmd::insertNewRow(kRozpis, {{QStringLiteral("TableID"), TableID, Kind::Number},
                                          {QStringLiteral("TableInID"), TableInID, Kind::Number},
                                          {QStringLiteral("PrenesDanPov"), QString(), Kind::Logical},
                                          {QStringLiteral("OdpDan"), QString(), Kind::Logical}});
}

db::Statement SQLInvoiceCommands::getUpsertTbRozpisDPH(const QString& ID, const QString& TableID,
                                                       const QString& TableInID, const QString& Popis,
                                                       const QString& ZakladDane, const QString& SadzdbaDane,
                                                       const QString& SumaDPH, const QString& SadzbaDPHID,
                                                       const QString& DanTyp, const QString& PrenesDanPov,
                                                       const QString& OdpDan) const
{
    const QList<Col> cols = rozpisColumns(TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,
                                          SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan);
    db::Statement st;
    QStringList names{QStringLiteral("ID")};
    QStringList marks{QStringLiteral("?")};
    QStringList updates;
    st.positional << sqlcmd::toValue(ID, Kind::Number);
    for (const Col& c : cols) {
        names << c.name;
        marks << QStringLiteral("?");
        updates << QStringLiteral("%1 = excluded.%1").arg(c.name);
        st.positional << sqlcmd::toValueOrNull(c.value, c.kind);
    }
    st.sql = QStringLiteral("INSERT INTO tbRozpisDPH (%1) VALUES (%2) ON CONFLICT(ID) DO UPDATE SET %3")
                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                      updates.join(QStringLiteral(", ")));
    return st;
}
