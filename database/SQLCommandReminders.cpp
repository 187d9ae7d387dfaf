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
// reminders are read first, their rows through the reminders' key and then
// the invoices the rows name (CROSS JOIN keeps that order): the condition
// picks a few reminders, while the rows are those of every reminder of the
// year and the invoices those of the whole book.
QString sAktualnymiSumami(const QString& podmienka)
{
    // The book is tested on the invoices the rows name (the unary + keeps
    // its index out), and the customer's amounts are looked up by the rows'
    // invoices, not the customer's whole book read.
    QString neuhradena = kNeuhradena;
    neuhradena.replace(QStringLiteral("fk."), QStringLiteral("dd."));
    return QStringLiteral(
               "SELECT DISTINCT d.ID, d.Cislo, dd.SumSDph, CASE WHEN dd.ID IS NOT NULL THEN coalesce(dd.Uhrada, 0) END"
               " AS Uhrada, d.VarSymb, d.DatumSplat, d.CisloDokladu, d.Nazov, d.Fakt_FK FROM"
               " (SELECT DISTINCT upfk.UpomID_FK AS ID, upfk.FaktCislo AS Cislo, upfk.FaktVarSymb AS VarSymb,"
               " upfk.FaktDatumSplat AS DatumSplat, upfk.FaktCisloDokladu AS CisloDokladu, up.Nazov,"
               " fk.ID AS Fakt_FK"
               " FROM tbUpomienka up CROSS JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID"
               " CROSS JOIN tbKnihFaktur fk ON %3"
               " WHERE %1 AND +fk.DennikCislo = 51 AND %2) d"
               " LEFT JOIN tbKnihFaktur dd ON dd.ID = d.Fakt_FK AND dd.DennikCislo = 51 AND %4"
               " AND dd.ObchPartn_FK IN (SELECT obp.ID FROM tbObchPart obp WHERE obp.Ico = :ico)")
        .arg(podmienka, kNeuhradena, jeFaktura(QStringLiteral("upfk")), neuhradena);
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
    // The customer's street with its house number, orientation number first
    // as the sender's ("Krátka 7/1200"; a number not given is left out with
    // its "/"), of the customer the reminder's invoices name, else of the
    // one of its IČO.
    const QString odberatel = QStringLiteral(
        "coalesce((SELECT fk.ObchPartn_FK FROM tbUpomFakt u JOIN tbKnihFaktur fk ON fk.ID = u.Fakt_FK"
        " WHERE u.UpomID_FK = up.ID ORDER BY u.FaktCislo LIMIT 1),"
        " (SELECT op.ID FROM tbObchPart op WHERE op.Ico = up.IcoOdber ORDER BY op.ID LIMIT 1))");
    const QString ulica = QStringLiteral(
        "(SELECT trim(coalesce(trim(p.Ulica), '') || ' ' || CASE WHEN p.o <> '' AND p.s <> '' THEN p.o || '/' || p.s"
        " ELSE p.o || p.s END) FROM (SELECT op.Ulica, coalesce(trim(op.OrientacneCislo), '') AS o,"
        " coalesce(nullif(trim(CAST(op.SupisneCislo AS TEXT)), '0'), '') AS s FROM tbObchPart op WHERE op.ID = %1) p)")
                              .arg(odberatel);
    return {QStringLiteral(
                "SELECT DISTINCT up.*, %1 AS UlicaOdber, upfk.UpomID_FK, upfk.FaktCislo,"
                " FloatToChar(upfk.FaktSumSDph, 8, 2) AS FaktSumSDph,"
                " FloatToChar(upfk.FaktUhrada, 8, 2) AS FaktUhrada, upfk.FaktVarSymb, upfk.FaktCisloDokladu,"
                " coalesce(upfk.FaktDatumSplat, fk.DatumSplat) AS FaktDatumSplat,"
                " coalesce(nullif(trim(upfk.FaktDatSplStr), ''), strftime('%d.%m.%Y', coalesce(upfk.FaktDatumSplat,"
                " fk.DatumSplat))) AS FaktDatSplStr,"
                " RoundD(coalesce(upfk.FaktSumSDph, 0) - coalesce(upfk.FaktUhrada, 0), 2) AS FaktDlh"
                " FROM tbUpomienka up JOIN tbUpomFakt upfk ON upfk.UpomID_FK = up.ID"
                " LEFT JOIN tbKnihFaktur fk ON fk.ID = upfk.Fakt_FK WHERE up.ID = ?"
                " ORDER BY upfk.FaktCislo")
                .arg(ulica),
            {cislo(ID)},
            {}};
}
