#include "SQLCommandReminders.h"

#include "GlobalVarU.h"

#include <QDate>

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

// Still to be paid by at least a cent; Uhrada as the triggers keep it.
const QString kNeuhradena = QStringLiteral("RoundD(fk.SumSDph - coalesce(fk.Uhrada, 0), 2) > 0");

// Reminders that a later one took over: an invoice row names them.
const QString kPrevzate = QStringLiteral(
    "(SELECT AddedFromUpomID FROM tbUpomFakt WHERE AddedFromUpomID IS NOT NULL)");

// A reminder's invoice row (alias u) names the invoice fk: by its ID; a row
// stored before the rows named it, whose invoice was never told apart, by
// its number.
QString jeFaktura(const QString& u)
{
    return QStringLiteral("(%1.Fakt_FK = fk.ID OR (%1.Fakt_FK IS NULL AND %1.FaktCislo = fk.Cislo))").arg(u);
}

// The partner's overdue unpaid issued invoices and credit notes on no
// reminder at all, neither cancelled nor advance: :p the partner's ID,
// :dnes today (ISO). "On a reminder" is jeFaktura as two membership tests,
// the IDs the rows name and the numbers of the rows that name none: each
// list is read once, not every reminder's row once per invoice.
QString volne(bool distinct)
{
    return QStringLiteral(
               "SELECT %1fk.ID, fk.Cislo, fk.SumSDph, coalesce(fk.Uhrada, 0) AS Uhrada, fk.VarSymb, fk.DatumSplat,"
               " fk.CisloDokladu, '' AS Nazov, fk.ID AS Fakt_FK FROM tbKnihFaktur fk"
               " WHERE fk.DennikCislo IN (51, 53) AND coalesce(fk.Zalohova, 0) = 0 AND coalesce(fk.Storno, 0) = 0"
               " AND fk.DatumSplat < :dnes AND fk.ObchPartn_FK = :p AND %2"
               " AND NOT (fk.ID IN (SELECT u.Fakt_FK FROM tbUpomFakt u WHERE u.Fakt_FK IS NOT NULL))"
               " AND NOT (fk.Cislo IS NOT NULL AND fk.Cislo IN (SELECT u.FaktCislo FROM tbUpomFakt u"
               " WHERE u.Fakt_FK IS NULL AND u.FaktCislo IS NOT NULL))")
        .arg(distinct ? QStringLiteral("DISTINCT ") : QString(), kNeuhradena);
}

// The invoices of the reminders the condition picks that are still unpaid
// invoices of book 51, with the customer's current amounts (:ico): empty
// when the customer has no such unpaid invoice of that number. The
// reminders are read first and their rows through the reminders' key (CROSS
// JOIN keeps that order): the condition picks a few reminders, while the
// rows are those of every reminder of the year.
QString sAktualnymiSumami(const QString& podmienka)
{
    return QStringLiteral(
               "SELECT DISTINCT d.ID, d.Cislo, dd.SumSDph, dd.Uhrada, d.VarSymb, d.DatumSplat, d.CisloDokladu,"
               " d.Nazov, d.Fakt_FK FROM"
               " (SELECT DISTINCT upfk.UpomID_FK AS ID, upfk.FaktCislo AS Cislo, upfk.FaktVarSymb AS VarSymb,"
               " upfk.FaktDatumSplat AS DatumSplat, upfk.FaktCisloDokladu AS CisloDokladu, up.Nazov,"
               " fk.ID AS Fakt_FK"
               " FROM tbUpomienka up CROSS JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID"
               " JOIN tbKnihFaktur fk ON %3"
               " WHERE %1 AND fk.DennikCislo = 51 AND %2) d"
               " LEFT JOIN (SELECT fk.ID, fk.SumSDph, coalesce(fk.Uhrada, 0) AS Uhrada FROM tbKnihFaktur fk"
               " JOIN tbObchPart obp ON fk.ObchPartn_FK = obp.ID"
               " WHERE obp.Ico = :ico AND fk.DennikCislo = 51 AND %2) dd ON dd.ID = d.Fakt_FK")
        .arg(podmienka, kNeuhradena, jeFaktura(QStringLiteral("upfk")));
}

QVariant cislo(const QString& text)
{
    return sqlcmd::toValueOrNull(text.trimmed(), Kind::Number);
}

QString dnes()
{
    return CGlobalVar::instance().today().toString(Qt::ISODate);
}

} // namespace

db::Statement SQLRemindersCommands::getUpomienky() const
{
    return {QStringLiteral("SELECT * FROM tbUpomienka ORDER BY ID"), {}, {}};
}

db::Statement SQLRemindersCommands::getTbUpomienkyMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbUpomienka"));
}

db::Statement SQLRemindersCommands::getInsertIntoTbUpomienky(
    const QString& ID, const QString& Nazov, const QString& Cislo, const QString& NazovVyst,
    const QString& UlicaVyst, const QString& PscVyst, const QString& HoreText, const QString& DoleText,
    const QString& Vybavuje, const QString& Tel, const QString& ObecVyst, const QString& IcoVyst,
    const QString& DicVyst, const QString& NazovOdber, const QString& PscOdber, const QString& ObecOdber,
    const QString& IcoOdber) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbUpomienka"), ID,
                                 {{QStringLiteral("Nazov"), Nazov},
                                  {QStringLiteral("Cislo"), Cislo, Kind::Number},
                                  {QStringLiteral("NazovVyst"), NazovVyst},
                                  {QStringLiteral("UlicaVyst"), UlicaVyst},
                                  {QStringLiteral("PscVyst"), PscVyst},
                                  {QStringLiteral("HoreText"), HoreText},
                                  {QStringLiteral("DoleText"), DoleText},
                                  {QStringLiteral("Vybavuje"), Vybavuje},
                                  {QStringLiteral("Tel"), Tel},
                                  {QStringLiteral("ObecVyst"), ObecVyst},
                                  {QStringLiteral("IcoVyst"), IcoVyst},
                                  {QStringLiteral("DicVyst"), DicVyst},
                                  {QStringLiteral("NazovOdber"), NazovOdber},
                                  {QStringLiteral("PscOdber"), PscOdber},
                                  {QStringLiteral("ObecOdber"), ObecOdber},
                                  {QStringLiteral("IcoOdber"), IcoOdber}});
}

db::Statement SQLRemindersCommands::getDeleteFromTbUpomienkaByID(const QString& id) const
{
    return sqlcmd::deleteById(QStringLiteral("tbUpomienka"), id);
}

db::Statement SQLRemindersCommands::getSelectTbUpomienkyByName(const QString& name, const QString& id) const
{
    return {QStringLiteral("SELECT * FROM tbUpomienka WHERE Nazov = ? AND ID IS NOT ?"), {name, cislo(id)}, {}};
}

db::Statement SQLRemindersCommands::getTbUpomFakt(const QString& UpomID_FK) const
{
    return {QStringLiteral("SELECT d.*, dd.Nazov FROM tbUpomFakt d LEFT JOIN tbUpomienka dd"
                           " ON d.AddedFromUpomID = dd.ID WHERE d.UpomID_FK = ? ORDER BY d.FaktCislo"),
            {cislo(UpomID_FK)},
            {}};
}

db::Statement SQLRemindersCommands::getUlozeneUpomByObchPartAUpomCisl(const QString& Ico,
                                                                      const QString& upomCislo) const
{
    return {sAktualnymiSumami(QStringLiteral("up.IcoOdber = :ico AND up.Cislo = :k AND up.ID NOT IN ") + kPrevzate),
            {},
            {{QStringLiteral(":ico"), Ico}, {QStringLiteral(":k"), cislo(upomCislo)}}};
}

db::Statement SQLRemindersCommands::getUlozenePredosleAnoveUpomByObchPartAUpomCisl(const QString& Ico,
                                                                                   const QString& upomCislo,
                                                                                   const QString& obchpID) const
{
    // The stored amounts; an invoice paid since drops out. The reminders
    // first, as in sAktualnymiSumami.
    const QString ulozene = QStringLiteral(
        "SELECT DISTINCT upfk.UpomID_FK AS ID, upfk.FaktCislo AS Cislo, upfk.FaktSumSDph AS SumSDph,"
        " upfk.FaktUhrada AS Uhrada, upfk.FaktVarSymb AS VarSymb, upfk.FaktDatumSplat AS DatumSplat,"
        " upfk.FaktCisloDokladu AS CisloDokladu, up.Nazov, upfk.Fakt_FK"
        " FROM tbUpomienka up CROSS JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID"
        " WHERE up.IcoOdber = :ico AND up.Cislo = :k AND EXISTS (SELECT 1 FROM tbKnihFaktur fk"
        " JOIN tbObchPart obp ON fk.ObchPartn_FK = obp.ID WHERE obp.Ico = up.IcoOdber"
        " AND %2 AND fk.DennikCislo IN (51, 53) AND %1)")
                                  .arg(kNeuhradena, jeFaktura(QStringLiteral("upfk")));
    return {ulozene + QStringLiteral(" UNION ALL ") + volne(false),
            {},
            {{QStringLiteral(":ico"), Ico},
             {QStringLiteral(":k"), cislo(upomCislo)},
             {QStringLiteral(":p"), cislo(obchpID)},
             {QStringLiteral(":dnes"), dnes()}}};
}

db::Statement SQLRemindersCommands::getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(
    const QString& Ico, const QString& /*upomCislo*/, const QString& obchpID, const QString& UpomID_FK) const
{
    return {sAktualnymiSumami(QStringLiteral("up.ID = :u")) + QStringLiteral(" UNION ALL ") + volne(true),
            {},
            {{QStringLiteral(":ico"), Ico},
             {QStringLiteral(":u"), cislo(UpomID_FK)},
             {QStringLiteral(":p"), cislo(obchpID)},
             {QStringLiteral(":dnes"), dnes()}}};
}

db::Statement SQLRemindersCommands::getPoSplatnostiNeuhradeneFakturyByObchByID2(const QString& idList) const
{
    db::Statement st;
    // The name of the latest reminder that holds the invoice itself.
    st.sql = QStringLiteral(
                 "SELECT fk.ID, fk.Cislo, fk.SumSDph, coalesce(fk.Uhrada, 0) AS Uhrada, fk.VarSymb, fk.DatumSplat,"
                 " fk.CisloDokladu, (SELECT up.Nazov FROM tbUpomFakt u JOIN tbUpomienka up ON up.ID = u.UpomID_FK"
                 " WHERE %2 ORDER BY u.UpomID_FK DESC LIMIT 1) AS Nazov, fk.ID AS Fakt_FK"
                 " FROM tbKnihFaktur fk WHERE fk.ID IN (%1) ORDER BY fk.Cislo")
                 .arg(sqlcmd::idListPlaceholders(idList, st.positional), jeFaktura(QStringLiteral("u")));
    return st;
}

db::Statement SQLRemindersCommands::getInsertIntoTbUpomFakt(const QString& UpomID_FK, const QString& FaktCislo,
                                                            const QString& FaktSumSDph, const QString& FaktUhrada,
                                                            const QString& FaktVarSymb,
                                                            const QString& FaktDatumSplat,
                                                            const QString& FaktCisloDokladu,
                                                            const QString& Nazov, const QString& Fakt_FK) const
{
    const QVariant splatnost = sqlcmd::toValueOrNull(FaktDatumSplat.trimmed(), Kind::Date);
    const QString splatnostText =
        splatnost.isNull() ? QString()
                           : QDate::fromString(splatnost.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    // The link goes to another reminder only: a reminder's own name (an
    // invoice offered from the reminder itself) would mark it taken over.
    // The row's key is the file's: by invoice, or by number in a file whose
    // key has not been changed yet.
    return {QStringLiteral(
                "INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, FaktUhrada, FaktVarSymb, FaktDatumSplat,"
                " FaktDatSplStr, FaktCisloDokladu, AddedFromUpomID, Fakt_FK)"
                " VALUES (:u, :c, :s, :h, :v, :d, :ds, :cd,"
                " (SELECT ID FROM tbUpomienka WHERE Nazov = :n AND :n <> '' AND ID IS NOT :u ORDER BY ID LIMIT 1), :f)"
                " ON CONFLICT DO UPDATE SET FaktSumSDph = excluded.FaktSumSDph,"
                " FaktUhrada = excluded.FaktUhrada, FaktVarSymb = excluded.FaktVarSymb,"
                " FaktDatumSplat = excluded.FaktDatumSplat, FaktDatSplStr = excluded.FaktDatSplStr,"
                " FaktCisloDokladu = excluded.FaktCisloDokladu, Fakt_FK = coalesce(excluded.Fakt_FK, Fakt_FK)"),
            {},
            {{QStringLiteral(":u"), cislo(UpomID_FK)},
             {QStringLiteral(":c"), sqlcmd::toValueOrNull(FaktCislo, Kind::Text)},
             {QStringLiteral(":s"), cislo(FaktSumSDph)},
             {QStringLiteral(":h"), cislo(FaktUhrada)},
             {QStringLiteral(":v"), FaktVarSymb},
             {QStringLiteral(":d"), splatnost},
             {QStringLiteral(":ds"), splatnostText},
             {QStringLiteral(":cd"), FaktCisloDokladu},
             {QStringLiteral(":n"), Nazov},
             {QStringLiteral(":f"), cislo(Fakt_FK)}}};
}

db::Statement SQLRemindersCommands::getDeleteFromTbUpomFaktBy(const QString& UpomID_FK,
                                                              const QString& FaktCislo) const
{
    return {QStringLiteral("DELETE FROM tbUpomFakt WHERE UpomID_FK = ? AND FaktCislo = ?"),
            {cislo(UpomID_FK), FaktCislo},
            {}};
}

db::Statement SQLRemindersCommands::getDeleteFromTbUpomFaktByUpomID_FK(const QString& UpomID_FK) const
{
    return {QStringLiteral("DELETE FROM tbUpomFakt WHERE UpomID_FK = ?"), {cislo(UpomID_FK)}, {}};
}

db::Statement SQLRemindersCommands::getTlacUponienka(const QString& ID) const
{
    return {QStringLiteral(
                "SELECT DISTINCT up.*, upfk.UpomID_FK, upfk.FaktCislo, FloatToChar(upfk.FaktSumSDph, 8, 2) AS FaktSumSDph,"
                " FloatToChar(upfk.FaktUhrada, 8, 2) AS FaktUhrada, upfk.FaktVarSymb, upfk.FaktCisloDokladu,"
                " upfk.FaktDatumSplat, upfk.FaktDatSplStr,"
                " RoundD(coalesce(upfk.FaktSumSDph, 0) - coalesce(upfk.FaktUhrada, 0), 2) AS FaktDlh"
                " FROM tbUpomienka up JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID WHERE up.ID = ?"
                " ORDER BY upfk.FaktCislo"),
            {cislo(ID)},
            {}};
}
