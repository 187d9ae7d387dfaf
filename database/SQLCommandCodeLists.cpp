/*
 * Builds the SQL of the program's code lists (accounts, partners, journals, rates, pre-set
 * postings, offices) and of the VAT-type checks on documents, and returns it with its values
 * beside it. Except for the SynchTables operation, which works on a connection when it is run,
 * nothing here reaches the database. Values travel as positional or named parameters, so the order
 * of the "?" marks in a text and the order of its value list have to change together. Saves go one
 * of two ways: sqlcmd::saveStatement inserts or updates depending on the ID, while plainInsert
 * inserts even when an ID is given. Counts that ask whether a code is taken or a row is in use are
 * separate statements from the save or delete that follows, so a caller who needs both to hold
 * runs them in one transaction.
 */
#include "SQLCommandCodeLists.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PlatformErrors.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

#include <sqlite3.h>

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

// Fills the three parts of a statement: the SQL, no positional values and no named ones. Callers
// that need a condition add it afterwards with addFilter, which appends both the text and its
// value.
db::Statement query(const QString& sql)
{
    return {sql, {}, {}};
}

// "SELECT * FROM <table>" with " WHERE ID = ?" when the ID is given: the
// single-row reload of a grid, which returns every row for an empty ID.
db::Statement loadOne(const QString& table, const QString& id)
{
    // The table name goes into the text unquoted, so it has to be a literal of this code, as it is
    // in the calls below, and not a text from a form.
    db::Statement st = query(QStringLiteral("SELECT * FROM ") + table);
    // The condition is given without WHERE or AND: addFilter supplies the joining word, and for an
    // empty id adds neither text nor value, which is how the query comes to return the whole
    // table.
    sqlcmd::addFilter(st, QStringLiteral("ID = ?"), id, Kind::Number);
    return st;
}

// A plain insert: every value as given, an empty text stays ''. The first
// column is the ID; empty, the row gets the next one in the same statement.
// A given ID that is taken fails (the key is unique).
db::Statement plainInsert(const QString& table, const QList<Col>& cols)
{
    // Names and marks grow in step, one entry for each column, while the bound values fall one
    // short when the ID is made by the sub-select. For tbBankUstav with an empty id the text
    // becomes "INSERT INTO tbBankUstav (ID,Kod,Nazov) VALUES ((SELECT ...),?,?) RETURNING ID" with
    // two values.
    QStringList names;
    QStringList marks;
    db::Statement st;
    // Reads the first column without a check, so the list must not be empty and the ID must stand
    // first; an empty text in any other position does not ask for a number.
    const bool newId = cols.first().value.isEmpty();
    for (const Col& c : cols) {
        names << c.name;
        // The address is compared, not the name, so exactly the first entry gets the sub-select.
        // Nothing is bound for it; a value added here would shift all the later ones by one mark.
        if (newId && &c == &cols.first()) {
            marks << QStringLiteral("(SELECT COALESCE(MAX(ID), 0) + 1 FROM %1)").arg(table);
            continue;
        }
        marks << QStringLiteral("?");
        // toValue, not toValueOrNull, is what keeps an empty text as '' instead of null. It is
        // meant for non-empty texts in the other kinds, so number columns passed here need a
        // value; an empty logical becomes 0.
        st.positional << sqlcmd::toValue(c.value, c.kind);
    }
    // The ID is returned only when the statement made it up itself; with a given ID the caller
    // knows it already and the statement yields no row.
    st.sql = newId ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)");
    // The form of arg with three texts replaces all the places in one pass, so text brought in by
    // one of them is not searched for the next place.
    st.sql = st.sql.arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return st;
}

// The callers hand over a whole sort clause ("Order by Cislo"). It is taken
// apart and written again from its names, so that nothing but column names
// and ASC/DESC can reach the SQL.
QString orderClause(const QString& orderby)
{
    // An empty or blank clause is allowed and gives an empty text, which can be appended to a
    // query without effect. Anything else must begin with "order by" or it is refused.
    const QString text = orderby.trimmed();
    if (text.isEmpty())
        return {};
    // The patterns are built once and reused by later calls. "\z" demands the real end of the
    // text, where "$" would also accept a line break before it, and the dot matches line breaks so
    // that a list spread over lines still reaches the check of its items.
    static const QRegularExpression head(QStringLiteral("^order\\s+by\\s+(.+)\\z"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    // One item is a plain name, optionally with one qualifier in front ("zd.Cislo"), and
    // optionally a direction. Functions, quotes, brackets and column numbers do not match and lead
    // to the exception.
    static const QRegularExpression item(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)(?:\\s+(asc|desc))?\\z"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch())
        throw platform::ConvertError(QStringLiteral("'%1' nie je platné zoradenie").arg(orderby));
    QStringList items;
    // Splitting keeps empty pieces, so "Order by Cislo," or two commas in a row gives an item
    // without a name, and the whole clause is refused rather than shortened.
    for (const QString& part : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch im = item.match(part.trimmed());
        if (!im.hasMatch())
            throw platform::ConvertError(QStringLiteral("'%1' nie je platné zoradenie").arg(orderby));
        QString one = im.captured(1);
        // The second group is empty when no direction was written, and the item then stays a bare
        // name. "order by Cislo desc, Nazov" comes out as " ORDER BY Cislo DESC, Nazov".
        if (!im.captured(2).isEmpty())
            one += QLatin1Char(' ') + im.captured(2).toUpper();
        items << one;
    }
    // The leading space lets callers append the result straight to a statement, behind any WHERE
    // that has been added.
    return QStringLiteral(" ORDER BY ") + items.join(QStringLiteral(", "));
}

// The pre-set postings with the numbers of their debit and credit accounts.
// op is ">" or "="; with an empty lastId every row is returned. The ID is
// bound once and used by both sides and the outer filter.
db::Statement predkontacie(const QString& lastId, const QString& op)
{
    // Decides three places at once: the condition inside both sub-selects, the outer WHERE and the
    // binding of :lastId. They must agree, since a name in the text without a value, or a value
    // without its name, would not fit.
    const bool filtered = !lastId.isEmpty();
    const QString cond = filtered ? QStringLiteral(" AND prk.ID %1 :lastId").arg(op) : QString();
    // Builds one side of the join: fk names the posting's column that points into tbUctOsnova,
    // suau names the joined "synthetic/analytic" text, so "221" and "001" give "221/001". A
    // posting whose fk leads to no account gives no row here; the LEFT JOIN outside keeps the
    // posting and leaves that side's columns null.
    auto side = [&](const QString& fk, const QString& suau) {
        return QStringLiteral("(SELECT prk.ID, rpu.SyntUcet, rpu.AnalyUcet,"
                              " (rpu.SyntUcet || '/' || rpu.AnalyUcet) AS %2"
                              " FROM tbPredkontacie prk, tbUctOsnova uo, tbRozpocUcty rpu"
                              " WHERE prk.%1 = uo.ID AND uo.RozpUct_FK = rpu.ID%3)")
            .arg(fk, suau, cond);
    };
    db::Statement st;
    // Both sides deliver columns named SyntUcet and AnalyUcet, so they are renamed for debit and
    // credit here; without the new names a reader could not tell them apart.
    st.sql = QStringLiteral("SELECT prk.ID, prk.Typ, prk.Popis, prk.Uct_UctOsn_FK, prk.Pr_UctOsn_FK,"
                            " MaDat.MaDatSUAU, Dal.DalSUAU,"
                            " MaDat.SyntUcet AS MaDatSyntUcet, MaDat.AnalyUcet AS MaDatAnalyUcet,"
                            " Dal.SyntUcet AS DalSyntUcet, Dal.AnalyUcet AS DalAnalyUcet"
                            " FROM tbPredkontacie prk LEFT JOIN ")
             + side(QStringLiteral("Uct_UctOsn_FK"), QStringLiteral("MaDatSUAU"))
             + QStringLiteral(" MaDat ON MaDat.ID = prk.ID LEFT JOIN ")
             + side(QStringLiteral("Pr_UctOsn_FK"), QStringLiteral("DalSUAU"))
             + QStringLiteral(" Dal ON Dal.ID = prk.ID");
    // The inner conditions only narrow the two sides; it is this outer one that limits the
    // postings returned. Without it the LEFT JOIN would bring back all postings, the filtered-out
    // ones with empty account numbers.
    if (filtered) {
        st.sql += QStringLiteral(" WHERE prk.ID %1 :lastId").arg(op);
        st.named.insert(QStringLiteral("lastId"), sqlcmd::toValue(lastId, Kind::Number));
    }
    return st;
}

// The common beginning of the account queries. It relies on a FROM that calls tbUctOsnova "uo" and
// tbRozpocUcty "ru", and it ends without a space, so what is appended starts with a comma or with
// " FROM".
const QString kUctOsnovaColumns = QStringLiteral("SELECT uo.ID, ru.SyntUcet, ru.AnalyUcet, uo.NazovPolozky, uo.Druh");

} // namespace

// --- SynchTables ---------------------------------------------------------------

sqlcmd::Operation SQLCodeListCommands::getlstIdInSynchTables() const
{
    // Nothing happens until the returned operation is run with a connection. It captures nothing,
    // so it does not depend on this object staying alive. The steps build on each other: the
    // column must exist before the updates write it, and the row to be dropped must be gone before
    // the names are read.
    return [](db::Connection& conn) {
        // Done before the names are collected, so this name is not among those looked up in the
        // table list, where a missing table ends the operation with an exception.
        conn.execute({QStringLiteral("DELETE FROM SynchTables WHERE tbName = ?"),
                      {QStringLiteral("tbUctOsnovaPocStav")}, {}});

        // SQLite cannot change a column's type or default; an existing lstId
        // is kept as it is.
        bool hasLstId = false;
        // Compared without regard to case because SQLite treats column names so: with an existing
        // "LSTID", adding "lstId" would fail as a duplicate.
        for (const db::ColumnInfo& c : conn.columns(QStringLiteral("SynchTables")))
            hasLstId = hasLstId || c.name.compare(QLatin1String("lstId"), Qt::CaseInsensitive) == 0;
        // With the default, rows already in the table read 0 in the new column until the loop
        // below gives them their number.
        if (!hasLstId)
            conn.exec(QStringLiteral("ALTER TABLE SynchTables ADD COLUMN lstId INTEGER DEFAULT 0"));

        // The names are read into a list first, and the query object ends with the inner block,
        // before the updates below write to the table it was reading.
        QStringList names;
        {
            // A name shared by several rows is handled once, as the update reaches all rows that
            // carry it. Rows without a name have no table to ask and are left out.
            db::Query q(conn, QStringLiteral("SELECT DISTINCT tbName FROM SynchTables WHERE tbName IS NOT NULL"));
            while (q.next())
                names << q.asString(0);
        }
        // The table a row names is taken from the database's own list, so
        // that a name read from a row never becomes SQL text.
        const QStringList tables = conn.tables();
        for (const QString& name : names) {
            QString table;
            for (const QString& t : tables) {
                // A stored name may differ in case or have spaces around it: " tbobchpart" still
                // finds tbObchPart. From here on the database's own spelling is used for the
                // table.
                if (t.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                    table = t;
                    break;
                }
            }
            // A name without a table is an error and not skipped: the operation ends here and the
            // names after it are not processed.
            if (table.isEmpty())
                throw db::Error(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(name));
            // The WHERE takes the name exactly as it was read, spaces included, because the
            // trimmed or respelled one might not match its row. An empty table gives 0; one whose
            // highest ID is 17 gives 17.
            conn.execute({QStringLiteral("UPDATE SynchTables SET lstId = (SELECT COALESCE(MAX(ID), 0) FROM %1)"
                                         " WHERE tbName = ?")
                              .arg(db::quoteIdentifier(table)),
                          {name}, {}});
        }
    };
}

// --- tbRozpocUcty ------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbRozpocUcty(const QString& lastModifiedDateTime) const
{
    // With an empty stamp the condition is left out and the whole table is loaded; otherwise the
    // rows whose ModifyDate is later than the stamp.
    return sqlcmd::loadChangedSince(QStringLiteral("tbRozpocUcty"), lastModifiedDateTime);
}

// In spite of the name, the column num holds the highest ID plus one, so an empty table gives 1.
// The other MaxID methods below answer in the same way.
db::Statement SQLCodeListCommands::getTbRozpocUctyMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbRozpocUcty"));
}

// Both parts of the account number are compared as text and must match in full: "1" does not find
// "001".
db::Statement SQLCodeListCommands::getTbRozpocUctyBy(const QString& SyntUcet, const QString& AnalyUcet) const
{
    return {QStringLiteral("SELECT ID, SyntUcet, AnalyUcet FROM tbRozpocUcty WHERE SyntUcet = ? AND AnalyUcet = ?"
                           " ORDER BY SyntUcet, AnalyUcet"),
            {SyntUcet, AnalyUcet}, {}};
}

db::Statement SQLCodeListCommands::gettbRozpocUctyByID(const QString& id) const
{
    return {QStringLiteral("SELECT ID, SyntUcet, AnalyUcet FROM tbRozpocUcty WHERE ID = ?"),
            {sqlcmd::toValue(id, Kind::Number)}, {}};
}

// Inserts even when id is given: "17" adds a row with ID 17 and fails if there is one. To change
// row 17, getInsertIntoRozpUctyFromUctovOsnov is the one to use. An empty AnalyUcet is stored here
// as ''.
db::Statement SQLCodeListCommands::getInsertIntoRozpUcty(const QString& id, const QString& SyntUcet,
                                                         const QString& AnalyUcet) const
{
    return plainInsert(QStringLiteral("tbRozpocUcty"), {{QStringLiteral("ID"), id, Kind::Number},
                                                         {QStringLiteral("SyntUcet"), SyntUcet, Kind::Text},
                                                         {QStringLiteral("AnalyUcet"), AnalyUcet, Kind::Text}});
}

// Unlike getInsertIntoRozpUcty this updates the row when id is given. An empty part is handled
// differently too: left out of an insert and set to null in an update, so it is not found by a
// comparison with ''.
db::Statement SQLCodeListCommands::getInsertIntoRozpUctyFromUctovOsnov(const QString& id, const QString& SyntUcet,
                                                                       const QString& AnalyUcet) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbRozpocUcty"), id,
                                 {{QStringLiteral("SyntUcet"), SyntUcet, Kind::Text},
                                  {QStringLiteral("AnalyUcet"), AnalyUcet, Kind::Text}});
}

// --- tbUctOsnova ---------------------------------------------------------------------

db::Statement SQLCodeListCommands::gettbUctOsnova2(const QString& lastId) const
{
    // FloatToChar rounds to the cent with the program's own rounding; a
    // rounding before it could only round twice.
    db::Statement st = query(kUctOsnovaColumns
                             + QStringLiteral(", FloatToChar(uo.MaDat, 8, 2) AS MaDat,"
                                              " FloatToChar(uo.Dal, 8, 2) AS Dal, '1' AS groupSpol"
                                              " FROM tbUctOsnova uo, tbRozpocUcty ru"
                                              " WHERE (uo.RozpUct_FK = ru.ID) AND NOT (ru.SyntUcet = '701')"));
    // Loads what was added since the last known row: with "120" the entries from 121 up, with an
    // empty text all of them. The query has a WHERE already, so the filter joins it with AND.
    sqlcmd::addFilter(st, QStringLiteral("uo.ID > ?"), lastId, Kind::Number);
    return st;
}

// Rereads one entry after an edit, with the same exclusion of 701 as the list but without the
// groupSpol column. An empty ID returns the full list.
db::Statement SQLCodeListCommands::gettbUctOsnovaPriEdit(const QString& lastId) const
{
    db::Statement st = query(kUctOsnovaColumns
                             + QStringLiteral(", FloatToChar(uo.MaDat, 8, 2) AS MaDat, FloatToChar(uo.Dal, 8, 2) AS Dal"
                                              " FROM tbUctOsnova uo, tbRozpocUcty ru"
                                              " WHERE (uo.RozpUct_FK = ru.ID) AND NOT (ru.SyntUcet = '701')"));
    sqlcmd::addFilter(st, QStringLiteral("uo.ID = ?"), lastId, Kind::Number);
    return st;
}

// Does not exclude account 701, unlike the two list queries, and does not deliver the MaDat and
// Dal amounts. The id must be a number, as it is converted whether or not it is empty.
db::Statement SQLCodeListCommands::getSelectFromtbUctOsnovaByID(const QString& id) const
{
    return {kUctOsnovaColumns
                + QStringLiteral(" FROM tbUctOsnova uo, tbRozpocUcty ru WHERE uo.ID = ? AND (uo.RozpUct_FK = ru.ID)"),
            {sqlcmd::toValue(id, Kind::Number)}, {}};
}

// Finds chart entries through their account number instead of their ID. Nothing limits the result
// to one row: several entries may point to the same number.
db::Statement SQLCodeListCommands::getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(const QString& SyntUcet,
                                                                                 const QString& AnalyUcet) const
{
    return {kUctOsnovaColumns
                + QStringLiteral(" FROM tbUctOsnova uo, tbRozpocUcty ru"
                                 " WHERE ru.SyntUcet = ? AND ru.AnalyUcet = ? AND (uo.RozpUct_FK = ru.ID)"),
            {SyntUcet, AnalyUcet}, {}};
}

// RozpUct_FK must be the ID of an existing tbRozpocUcty row if the entry is to appear in the
// lists, which join on it. A new account number is therefore saved first and its ID passed here.
db::Statement SQLCodeListCommands::getInsertIntotbUctOsnova(const QString& ID, const QString& RozpUct_FK,
                                                            const QString& NazovPolozky, const QString& Druh,
                                                            const QString& MaDat, const QString& Dal,
                                                            const QString& NazovPolozkyFr) const
{
    // In an update each column in this list is rewritten, and an empty text sets its column to
    // null. Amounts are expected with a decimal point, such as "12.50".
    QList<Col> cols{{QStringLiteral("RozpUct_FK"), RozpUct_FK, Kind::Number},
                    {QStringLiteral("NazovPolozky"), NazovPolozky, Kind::Text},
                    {QStringLiteral("Druh"), Druh, Kind::Text},
                    {QStringLiteral("MaDat"), MaDat, Kind::Number},
                    {QStringLiteral("Dal"), Dal, Kind::Number}};
    // The second name is written only when given; otherwise the stored one stays.
    if (!NazovPolozkyFr.isEmpty())
        cols << Col{QStringLiteral("NazovPolozkyFr"), NazovPolozkyFr, Kind::Text};
    // The ID is handed over apart from the columns, because it chooses between insert and update
    // and is not itself a value to write.
    return sqlcmd::saveStatement(QStringLiteral("tbUctOsnova"), ID, cols);
}

db::Statement SQLCodeListCommands::getTbUctOsnovaMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbUctOsnova"));
}

// --- tbObchPart, tbObchPartWoIco ----------------------------------------------------

db::Statement SQLCodeListCommands::getTbObchPartMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbObchPart"));
}

// Loads the partners with an ID above lastId. Changes to rows the caller already holds do not show
// up this way; getTbObchPartyPriEdit fetches such a row again by its ID.
db::Statement SQLCodeListCommands::getTbObchParty2(const QString& lastId) const
{
    return sqlcmd::loadAbove(QStringLiteral("tbObchPart"), lastId);
}

db::Statement SQLCodeListCommands::getTbObchPartyPriEdit(const QString& lastId) const
{
    return loadOne(QStringLiteral("tbObchPart"), lastId);
}

db::Statement SQLCodeListCommands::gettbObchPartByID(const QString& id) const
{
    return sqlcmd::loadById(QStringLiteral("tbObchPart"), id);
}

// Compares the stored text as it is, so "00123456" and "123456" are different here. The duplicate
// check getCountIcoInObchPart ignores the leading zeros, and its answer can differ from this one.
db::Statement SQLCodeListCommands::gettbObchPartByIco(const QString& Ico) const
{
    return {QStringLiteral("SELECT * FROM tbObchPart WHERE Ico = ?"), {Ico}, {}};
}

// An update rewrites all these columns, so the caller passes the complete form: a field left empty
// clears what was stored.
db::Statement SQLCodeListCommands::getInsertIntoObchPart(
    const QString& ID, const QString& Nazov, const QString& Ico, const QString& Dic, const QString& Account,
    const QString& Code, const QString& Bic, const QString& Iban, const QString& DicDph, const QString& Zastupca,
    const QString& Ulica, const QString& OrientacneCislo, const QString& SupisneCislo, const QString& Psc,
    const QString& Obec, const QString& TelCislo, const QString& MobCislo, const QString& EMail,
    const QString& IsPlatDph) const
{
    // Identifiers, codes and postcodes are kept as text so that leading zeros survive ("01001"
    // would become 1001 as a number). SupisneCislo is the one number, and a text such as "12A" in
    // it raises ConvertError; OrientacneCislo accepts it. An empty IsPlatDph is stored as 0.
    return sqlcmd::saveStatement(QStringLiteral("tbObchPart"), ID,
                                 {{QStringLiteral("Nazov"), Nazov, Kind::Text},
                                  {QStringLiteral("Ico"), Ico, Kind::Text},
                                  {QStringLiteral("Dic"), Dic, Kind::Text},
                                  {QStringLiteral("Account"), Account, Kind::Text},
                                  {QStringLiteral("Code"), Code, Kind::Text},
                                  {QStringLiteral("Bic"), Bic, Kind::Text},
                                  {QStringLiteral("Iban"), Iban, Kind::Text},
                                  {QStringLiteral("DicDph"), DicDph, Kind::Text},
                                  {QStringLiteral("Zastupca"), Zastupca, Kind::Text},
                                  {QStringLiteral("Ulica"), Ulica, Kind::Text},
                                  {QStringLiteral("OrientacneCislo"), OrientacneCislo, Kind::Text},
                                  {QStringLiteral("SupisneCislo"), SupisneCislo, Kind::Number},
                                  {QStringLiteral("Psc"), Psc, Kind::Text},
                                  {QStringLiteral("Obec"), Obec, Kind::Text},
                                  {QStringLiteral("TelCislo"), TelCislo, Kind::Text},
                                  {QStringLiteral("MobCislo"), MobCislo, Kind::Text},
                                  {QStringLiteral("EMail"), EMail, Kind::Text},
                                  {QStringLiteral("IsPlatDph"), IsPlatDph, Kind::Logical}});
}

db::Statement SQLCodeListCommands::getTbObchPartWoIcoMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbObchPartWoIco"));
}

db::Statement SQLCodeListCommands::getTbObchPartWoIco(const QString& lastId) const
{
    return sqlcmd::loadAbove(QStringLiteral("tbObchPartWoIco"), lastId);
}

db::Statement SQLCodeListCommands::getTbObchPartWoIcoPriEdit(const QString& lastId) const
{
    return loadOne(QStringLiteral("tbObchPartWoIco"), lastId);
}

db::Statement SQLCodeListCommands::gettbObchPartWoIcoByID(const QString& id) const
{
    return sqlcmd::loadById(QStringLiteral("tbObchPartWoIco"), id);
}

// Follows the rules of getInsertIntoObchPart with fewer columns: empty fields are cleared by an
// update, and SupisneCislo must be a whole or decimal number or empty.
db::Statement SQLCodeListCommands::getInsertIntoObchPartWoIco(
    const QString& ID, const QString& Nazov, const QString& Iban, const QString& Zastupca, const QString& Ulica,
    const QString& OrientacneCislo, const QString& SupisneCislo, const QString& Psc, const QString& Obec,
    const QString& TelCislo, const QString& MobCislo, const QString& EMail) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbObchPartWoIco"), ID,
                                 {{QStringLiteral("Nazov"), Nazov, Kind::Text},
                                  {QStringLiteral("Iban"), Iban, Kind::Text},
                                  {QStringLiteral("Zastupca"), Zastupca, Kind::Text},
                                  {QStringLiteral("Ulica"), Ulica, Kind::Text},
                                  {QStringLiteral("OrientacneCislo"), OrientacneCislo, Kind::Text},
                                  {QStringLiteral("SupisneCislo"), SupisneCislo, Kind::Number},
                                  {QStringLiteral("Psc"), Psc, Kind::Text},
                                  {QStringLiteral("Obec"), Obec, Kind::Text},
                                  {QStringLiteral("TelCislo"), TelCislo, Kind::Text},
                                  {QStringLiteral("MobCislo"), MobCislo, Kind::Text},
                                  {QStringLiteral("EMail"), EMail, Kind::Text}});
}

// --- tbZoznDennik, tbZoznamKnihaFaktur ---------------------------------------------

db::Statement SQLCodeListCommands::getZoznamDennikov2(const QString& lastId, const QString& orderby) const
{
    // The sort clause is checked first, so a bad one raises ConvertError before any statement is
    // put together.
    const QString order = orderClause(orderby);
    // Znak is made from the journal's number, so Cislo "3" gives "D3", and the sort clause may use
    // it. The alias zd is needed by the filter below and by callers that sort by "zd.Cislo".
    db::Statement st = query(QStringLiteral("SELECT zd.*, 'D' || zd.Cislo AS Znak FROM tbZoznDennik zd"));
    sqlcmd::addFilter(st, QStringLiteral("zd.ID > ?"), lastId, Kind::Number);
    // The order goes behind the filter, since SQL does not take a WHERE after ORDER BY.
    st.sql += order;
    return st;
}

// Selects the bare table: there is no Znak column and no alias zd in this query, so the sort
// clause has to use plain column names of tbZoznDennik.
db::Statement SQLCodeListCommands::getZoznamDennikovPriEdit(const QString& lastId, const QString& orderby) const
{
    const QString order = orderClause(orderby);
    db::Statement st = loadOne(QStringLiteral("tbZoznDennik"), lastId);
    st.sql += order;
    return st;
}

db::Statement SQLCodeListCommands::getZoznamDennikovMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbZoznDennik"));
}

// The empty ID leads to an insert with all the values, a given one to an update of the name and
// the flag; Cislo is then ignored. The update fails when the row is gone instead of quietly
// changing nothing.
db::Statement SQLCodeListCommands::getInsertIntoZoznamDennikov(const QString& ID, const QString& Cislo,
                                                               const QString& Nazov, const QString& Rozpoctom) const
{
    if (ID.isEmpty())
        return plainInsert(QStringLiteral("tbZoznDennik"), {{QStringLiteral("ID"), QString(), Kind::Number},
                                                            {QStringLiteral("Cislo"), Cislo, Kind::Text},
                                                            {QStringLiteral("Nazov"), Nazov, Kind::Text},
                                                            {QStringLiteral("Rozpoctom"), Rozpoctom, Kind::Logical}});
    // An existing journal keeps its number.
    db::Statement st{QStringLiteral("UPDATE tbZoznDennik SET Nazov = ?, Rozpoctom = ? WHERE "),
                     {sqlcmd::toValue(Nazov, Kind::Text), sqlcmd::toValue(Rozpoctom, Kind::Logical)}, {}};
    // The condition appends its own values to the list, so it has to be called after the values of
    // SET are in place. Called earlier, the values would be bound to the wrong marks.
    st.sql += sqlcmd::existingRowCondition(QStringLiteral("tbZoznDennik"), ID, st.positional);
    return st;
}

db::Statement SQLCodeListCommands::getZoznamDennikovIDByCislo(const QString& Cislo) const
{
    return {QStringLiteral("SELECT ID FROM tbZoznDennik WHERE Cislo = ?"), {Cislo}, {}};
}

db::Statement SQLCodeListCommands::getZoznamKnihaFaktur() const
{
    return query(QStringLiteral("SELECT * FROM tbZoznamKnihaFaktur"));
}

db::Statement SQLCodeListCommands::getInsertIntoZoznamKnihaFaktur(const QString& ID, const QString& SoZaUctovanim,
                                                                  const QString& Cislovanie) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbZoznamKnihaFaktur"), ID,
                                 {{QStringLiteral("SoZaUctovanim"), SoZaUctovanim, Kind::Logical},
                                  {QStringLiteral("Cislovanie"), Cislovanie, Kind::Text}});
}

// --- plain inserts into small code lists -------------------------------------------

db::Statement SQLCodeListCommands::getInsertIntoNazvRozOddiel(const QString& id, const QString& odd,
                                                              const QString& nazov) const
{
    return plainInsert(QStringLiteral("tbNazvOddiel"), {{QStringLiteral("ID"), id, Kind::Number},
                                                         {QStringLiteral("Odd"), odd, Kind::Text},
                                                         {QStringLiteral("Nazov"), nazov, Kind::Text}});
}

// The bank code is kept as typed, leading zeros included; getBicByKodBanky strips them on both
// sides when it compares.
db::Statement SQLCodeListCommands::getInsertIntoBankUstav(const QString& id, const QString& kod,
                                                          const QString& nazov) const
{
    return plainInsert(QStringLiteral("tbBankUstav"), {{QStringLiteral("ID"), id, Kind::Number},
                                                        {QStringLiteral("Kod"), kod, Kind::Text},
                                                        {QStringLiteral("Nazov"), nazov, Kind::Text}});
}

// Does not write AktivInactiv, so the column takes the table's default, and that decides whether
// getTbSadDph shows the new rate. Typ and Sadzba are numbers and must not be empty.
db::Statement SQLCodeListCommands::getInsertIntoSadzDph(const QString& id, const QString& typ, const QString& popis,
                                                        const QString& sadzba) const
{
    return plainInsert(QStringLiteral("tbSadzDph"), {{QStringLiteral("ID"), id, Kind::Number},
                                                      {QStringLiteral("Typ"), typ, Kind::Number},
                                                      {QStringLiteral("Popis"), popis, Kind::Text},
                                                      {QStringLiteral("Sadzba"), sadzba, Kind::Number}});
}

db::Statement SQLCodeListCommands::getTbZakladParamMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbZakladParam"));
}

// --- tbSadzDph -----------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbSadDph() const
{
    // Only rates marked active are offered; a rate whose flag is null fails the comparison and is
    // left out like one with 0.
    return query(QStringLiteral("SELECT * FROM tbSadzDph WHERE AktivInactiv = 1 ORDER BY Typ"));
}

db::Statement SQLCodeListCommands::getTbSadzbaDPHMaxId() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbSadzDph"));
}

// Writes the active flag as well, and an empty text counts as false: a rate saved so disappears
// from getTbSadDph while its row, and the documents that refer to it, stay.
db::Statement SQLCodeListCommands::getInsertIntoTbSadzbaDPH(const QString& ID, const QString& Typ,
                                                            const QString& Popis, const QString& Sadzba,
                                                            const QString& AktivInactiv) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbSadzDph"), ID,
                                 {{QStringLiteral("Typ"), Typ, Kind::Number},
                                  {QStringLiteral("Popis"), Popis, Kind::Text},
                                  {QStringLiteral("Sadzba"), Sadzba, Kind::Number},
                                  {QStringLiteral("AktivInactiv"), AktivInactiv, Kind::Logical}});
}

// --- tbPredkontacie ------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbPredkontacieMaxId() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbPredkontacie"));
}

// Loads the postings added above lastId; getPredkontaciaPriEdit asks the same query for exactly
// one. With an empty lastId the two return the same full list.
db::Statement SQLCodeListCommands::getPredkontacia2(const QString& lastId) const
{
    return predkontacie(lastId, QStringLiteral(">"));
}

db::Statement SQLCodeListCommands::getPredkontaciaPriEdit(const QString& lastId) const
{
    return predkontacie(lastId, QStringLiteral("="));
}

// Both account columns take the ID of a tbUctOsnova entry, not an account number. Either may be
// empty: the posting is still listed, with null in place of that side's number.
db::Statement SQLCodeListCommands::getInsertIntotbPredkontacie(const QString& ID, const QString& Typ,
                                                               const QString& Popis, const QString& Uct_UctOsn_FK,
                                                               const QString& Pr_UctOsn_FK) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbPredkontacie"), ID,
                                 {{QStringLiteral("Typ"), Typ, Kind::Text},
                                  {QStringLiteral("Popis"), Popis, Kind::Text},
                                  {QStringLiteral("Uct_UctOsn_FK"), Uct_UctOsn_FK, Kind::Number},
                                  {QStringLiteral("Pr_UctOsn_FK"), Pr_UctOsn_FK, Kind::Number}});
}

// --- tbHospStred -----------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbHospStrediskoMaxId() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbHospStred"));
}

// The stamp is ignored and the whole table is returned on each call, so the caller must replace
// its list, not add to it.
db::Statement SQLCodeListCommands::getHospStredisko(const QString& /*lastModifiedDateTime*/) const
{
    return query(QStringLiteral("SELECT * FROM tbHospStred"));
}

db::Statement SQLCodeListCommands::getInsertIntotbHospStredisko(const QString& ID, const QString& Kod,
                                                                const QString& Nazov) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbHospStred"), ID,
                                 {{QStringLiteral("Kod"), Kod, Kind::Text},
                                  {QStringLiteral("Nazov"), Nazov, Kind::Text}});
}

// Asks whether a code is taken: a num of 0 means it is free. When row 5 is being edited its ID is
// passed, so that it does not count as its own duplicate; for a new row the ID is empty and all
// rows count.
db::Statement SQLCodeListCommands::getCountKodInHospStred(const QString& Kod, const QString& ID) const
{
    db::Statement st{QStringLiteral("SELECT count(ID) AS num FROM tbHospStred WHERE Kod = ?"), {Kod}, {}};
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

// --- tbKonSymb -------------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbKonSymbMaxId() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbKonSymb"));
}

// The stamp has no effect here either; the result is the full list.
db::Statement SQLCodeListCommands::getTbKonSymb(const QString& /*lastModifiedDateTime*/) const
{
    return query(QStringLiteral("SELECT * FROM tbKonSymb"));
}

db::Statement SQLCodeListCommands::getInsertIntotbKonSymb(const QString& ID, const QString& KonSymb,
                                                          const QString& Popis) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbKonSymb"), ID,
                                 {{QStringLiteral("KonSymb"), KonSymb, Kind::Text},
                                  {QStringLiteral("Popis"), Popis, Kind::Text}});
}

// The same check as getCountKodInHospStred: the row being edited is excluded by its ID, and an
// empty ID excludes none.
db::Statement SQLCodeListCommands::getCountKonSymbInKonSymb(const QString& KonSymb, const QString& ID) const
{
    db::Statement st{QStringLiteral("SELECT count(ID) AS num FROM tbKonSymb WHERE KonSymb = ?"), {KonSymb}, {}};
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

// --- tbVykaz ---------------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbVykazMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbVykaz"));
}

// The caller chooses the table, which must have these four columns. The next ID, the duplicate
// check and the delete around this method work on tbVykaz, so rows saved to another table are out
// of their reach.
db::Statement SQLCodeListCommands::getInsertIntotbVykaz(const QString& ID, const QString& VykazZnak,
                                                        const QString& Text, const QString& RiadokCislo,
                                                        const QString& PridelenieSUAU, const QString& tbName) const
{
    // The table name is written as a quoted identifier: it can only ever name a table.
    return sqlcmd::saveStatement(tbName, ID,
                                 {{QStringLiteral("VykazZnak"), VykazZnak, Kind::Text},
                                  {QStringLiteral("Text"), Text, Kind::Text},
                                  {QStringLiteral("RiadokCislo"), RiadokCislo, Kind::Text},
                                  {QStringLiteral("PridelenieSUAU"), PridelenieSUAU, Kind::Text}});
}

db::Statement SQLCodeListCommands::deleteFromtbVykazByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbVykaz"), ID);
}

// The ID is a fixed part of this condition and is not dropped when empty, as it would be with
// addFilter. A number is needed even for a new row; one that no row has excludes nothing. A line
// number may repeat under a different VykazZnak.
db::Statement SQLCodeListCommands::gettbVykazRiadokExsist(const QString& ID, const QString& RiadokCislo,
                                                          const QString& znak) const
{
    return {QStringLiteral("SELECT count(*) AS num FROM tbVykaz WHERE NOT (ID = ?) AND RiadokCislo = ? AND VykazZnak = ?"),
            {sqlcmd::toValue(ID, Kind::Number), RiadokCislo, znak}, {}};
}

// --- tbDanUrad ---------------------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbZoznamDanUradMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbDanUrad"));
}

db::Statement SQLCodeListCommands::getZoznamDanUrad2(const QString& lastId) const
{
    return sqlcmd::loadAbove(QStringLiteral("tbDanUrad"), lastId);
}

db::Statement SQLCodeListCommands::getZoznamDanUradPriEdit(const QString& lastId) const
{
    return loadOne(QStringLiteral("tbDanUrad"), lastId);
}

// The fax number is accepted but not stored, so passing one changes nothing in the row.
db::Statement SQLCodeListCommands::getInsertIntoTbDanUrad(const QString& ID, const QString& Nazov,
                                                          const QString& Ulica, const QString& PSC,
                                                          const QString& Miesto, const QString& /*Fax*/) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbDanUrad"), ID,
                                 {{QStringLiteral("Nazov"), Nazov, Kind::Text},
                                  {QStringLiteral("Ulica"), Ulica, Kind::Text},
                                  {QStringLiteral("PSC"), PSC, Kind::Text},
                                  {QStringLiteral("Miesto"), Miesto, Kind::Text}});
}

// --- tbSKNace ----------------------------------------------------------------------------

db::Statement SQLCodeListCommands::getZoznamSKNace(const QString& lastModifiedDateTime) const
{
    db::Statement st = sqlcmd::loadChangedSince(QStringLiteral("tbSKNace"), lastModifiedDateTime);
    // Appended at the end so that it stands behind the WHERE that loadChangedSince adds for a
    // non-empty stamp.
    st.sql += QStringLiteral(" ORDER BY Code");
    return st;
}

// --- cost centres and constant symbols: usage and delete ----------------------------

db::Statement SQLCodeListCommands::getPocetUctovDennikHS(const QString& HS) const
{
    // Usage is looked up by the text held in the journal's HS column, while
    // deleteFromtbHospStredByID takes the row's ID, so a caller checking before a delete needs
    // both.
    return {QStringLiteral("SELECT count(ID) AS num FROM tbUctovDennik WHERE HS = ?"), {HS}, {}};
}

db::Statement SQLCodeListCommands::deleteFromtbHospStredByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbHospStred"), ID);
}

// Counts the invoices by the symbol's text, not by the ID that deleteFromtbKonSymbByID takes.
db::Statement SQLCodeListCommands::getPocetKnihFakturKonsSymb(const QString& KonsSymb) const
{
    return {QStringLiteral("SELECT count(ID) AS num FROM tbKnihFaktur WHERE KonsSymb = ?"), {KonsSymb}, {}};
}

db::Statement SQLCodeListCommands::deleteFromtbKonSymbByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbKonSymb"), ID);
}

// --- chart-of-accounts editor ----------------------------------------------------------

db::Statement SQLCodeListCommands::getCountUctOsnovaByRozpUctFK(const QString& RozpUct_FK, const QString& ID) const
{
    // Counts the other chart entries that use the same account number. Both values are bound in
    // any case, so both must be numbers; for a new entry the ID has to be one that no row has.
    return {QStringLiteral("SELECT count(*) AS num FROM tbUctOsnova uo WHERE uo.RozpUct_FK = ? AND NOT (uo.ID = ?)"),
            {sqlcmd::toValue(RozpUct_FK, Kind::Number), sqlcmd::toValue(ID, Kind::Number)}, {}};
}

db::Statement SQLCodeListCommands::getRozpUctFKFromUctOsnovaByID(const QString& ID) const
{
    return {QStringLiteral("SELECT RozpUct_FK FROM tbUctOsnova WHERE ID = ?"), {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

// --- pre-set postings: code, usage and delete ------------------------------------------

db::Statement SQLCodeListCommands::getCountTypInPredkontacie(const QString& Typ, const QString& ID) const
{
    // Compares Typ as text, as getInsertIntotbPredkontacie stores it. The edited posting is left
    // out by its ID when there is one.
    db::Statement st{QStringLiteral("SELECT count(ID) AS num FROM tbPredkontacie WHERE Typ = ?"), {Typ}, {}};
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

// Looks for Typ in the journal's PredkTyp_FK and binds it as text. It does not take the ID that
// deleteFromtbPredkontacieByID deletes by.
db::Statement SQLCodeListCommands::getPocetUctovDennikPredkTyp(const QString& Typ) const
{
    return {QStringLiteral("SELECT count(ID) AS num FROM tbUctovDennik WHERE PredkTyp_FK = ?"), {Typ}, {}};
}

// Leaves out the journal rows marked as belonging to the old year. A null mark counts as 0, so a
// row without one is still counted.
db::Statement SQLCodeListCommands::getPocetUctovDennikPredkTypNotOldYear(const QString& Typ) const
{
    return {QStringLiteral("SELECT count(ID) AS num FROM tbUctovDennik WHERE PredkTyp_FK = ?"
                           " AND COALESCE(OldYear, 0) = 0"),
            {Typ},
            {}};
}

db::Statement SQLCodeListCommands::deleteFromtbPredkontacieByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbPredkontacie"), ID);
}

// --- chart of accounts list: sums, usage and delete ------------------------------------

db::Statement SQLCodeListCommands::getSumMaDatDalUctOsnova() const
{
    // Uses the same join and the same exclusion of 701 as the chart list, so the totals belong to
    // the rows shown there. It adds the stored amounts, not the rounded texts of the list. Without
    // any matching row both sums are null, not 0.
    return {QStringLiteral("SELECT SUM(uo.MaDat) AS MaDat, SUM(uo.Dal) AS Dal"
                           " FROM tbUctOsnova uo, tbRozpocUcty ru"
                           " WHERE (uo.RozpUct_FK = ru.ID) AND NOT (ru.SyntUcet = '701')"),
            {},
            {}};
}

// The two marks need two values, so the converted ID is listed twice. A journal row with the
// account on both sides is counted once, since OR tests the row as a whole.
db::Statement SQLCodeListCommands::getPocetUctovDennikUctOsnova(const QString& ID) const
{
    const QVariant id = sqlcmd::toValue(ID, Kind::Number);
    return {QStringLiteral("SELECT count(*) AS num FROM tbUctovDennik WHERE Uct_UctOsn_FK = ? OR Pr_UctOsn_FK = ?"),
            {id, id},
            {}};
}

// The second half of the usage check for a chart entry: the first looks in the journal, this one
// in the pre-set postings. Both counts have to be 0 for the entry to be unreferenced by these two
// tables.
db::Statement SQLCodeListCommands::getPocetPredkontacieUctOsnova(const QString& ID) const
{
    const QVariant id = sqlcmd::toValue(ID, Kind::Number);
    return {QStringLiteral("SELECT count(*) AS num FROM tbPredkontacie WHERE Uct_UctOsn_FK = ? OR Pr_UctOsn_FK = ?"),
            {id, id},
            {}};
}

// Lets a caller read the second name, which getInsertIntotbUctOsnova leaves untouched when it is
// passed empty.
db::Statement SQLCodeListCommands::getNazovPolozkyFrFromtbUctOsnova(const QString& ID) const
{
    return {QStringLiteral("SELECT NazovPolozkyFr FROM tbUctOsnova WHERE ID = ?"),
            {sqlcmd::toValue(ID, Kind::Number)},
            {}};
}

// Chart entries refer to this row through RozpUct_FK, and the lists join on it.
// getCountUctOsnovaByRozpUctFK tells whether other entries still need it; an entry whose account
// row is gone would no longer be listed.
db::Statement SQLCodeListCommands::deleteFromtbRozpocUctyByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbRozpocUcty"), ID);
}

db::Statement SQLCodeListCommands::deleteFromtbUctOsnovaByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbUctOsnova"), ID);
}

// --- VAT rates: checks and delete ----------------------------------------------------

db::Statement SQLCodeListCommands::getCountSadzbaInSadzDph(const QString& Sadzba, const QString& ID) const
{
    // Compared as numbers: a rate typed "20" is the stored 20.0.
    db::Statement st{QStringLiteral("SELECT count(*) AS num FROM tbSadzDph WHERE Sadzba = ?"),
                     {sqlcmd::toValue(Sadzba, Kind::Number)}, {}};
    // Leaves out the rate being edited, so that saving it unchanged does not find itself as a
    // duplicate.
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

// Counts the breakdown lines by the rate's ID, so changing the percentage of a rate does not hide
// its use. The check belongs before deleteFromtbSadzDphByID.
db::Statement SQLCodeListCommands::getCountSadzbaDPHIDInRozpisDPH(const QString& ID) const
{
    return {QStringLiteral("SELECT count(*) AS num FROM tbRozpisDPH WHERE SadzbaDPHID = ?"),
            {sqlcmd::toValue(ID, Kind::Number)}, {}};
}

db::Statement SQLCodeListCommands::deleteFromtbSadzDphByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbSadzDph"), ID);
}

// --- tax offices: delete ------------------------------------------------------------

db::Statement SQLCodeListCommands::deleteFromtbDanUradByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbDanUrad"), ID);
}

// --- item kinds (tbDruh) -----------------------------------------------------------------

db::Statement SQLCodeListCommands::getTbDruh(const QString& lastModifiedDateTime) const
{
    return sqlcmd::loadChangedSince(QStringLiteral("tbDruh"), lastModifiedDateTime);
}

db::Statement SQLCodeListCommands::getTbDruhMaxId() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbDruh"));
}

db::Statement SQLCodeListCommands::getInsertIntotbDruh(const QString& ID, const QString& Druh) const
{
    return sqlcmd::saveStatement(QStringLiteral("tbDruh"), ID, {{QStringLiteral("Druh"), Druh, Kind::Text}});
}

// Exact text match on the name, with the edited row left out when its ID is given.
db::Statement SQLCodeListCommands::getCountDruhInTbDruh(const QString& Druh, const QString& ID) const
{
    db::Statement st{QStringLiteral("SELECT count(ID) AS num FROM tbDruh WHERE Druh = ?"), {Druh}, {}};
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

db::Statement SQLCodeListCommands::deleteFromtbDruhByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbDruh"), ID);
}

// --- VAT-type checks of received invoices and credit notes ----------------------------

namespace {

// A null flag is false, as in the views: an invoice saved without
// Zahranicne is domestic, a line without PrenesDanPov has no reverse charge.
const QString kForeign = QStringLiteral("coalesce(fakt.Zahranicne, 0) <> 0");
// Uses both fakt and rpdph, so it fits only a query that joins the invoice to its breakdown line
// under these names. Neither document condition carries placeholders, which is why controllDanTyp
// takes it as plain text.
const QString kDomesticNoReverseCharge =
    QStringLiteral("coalesce(fakt.Zahranicne, 0) = 0 AND coalesce(rpdph.PrenesDanPov, 0) = 0");
// A line without a VAT type fits no document, and one without an amount has
// no VAT: neither may slip through every check.
const QString kDanTyp = QStringLiteral("coalesce(rpdph.DanTyp, '')");
// This and kWithoutVat divide the lines between them without overlap: a null amount counts as 0
// and falls under kWithoutVat.
const QString kWithVat = QStringLiteral("coalesce(rpdph.SumaDPH, 0) <> 0");
const QString kWithoutVat = QStringLiteral("coalesce(rpdph.SumaDPH, 0) = 0");

// A condition with the values of its placeholders, in order.
struct Condition {
    // Is put behind an AND, so a text that contains OR brings its own brackets; otherwise the OR
    // would escape the other conditions of the query.
    QString sql;
    // One value for each "?" of sql, from left to right. A query that uses the text twice must
    // append the values twice.
    QVariantList values;
};

// The lines of a rate-bound type whose rate is another rate in force in the
// period that begins on `from` (ISO): they would fill another row's columns
// of the return, and D.1 of the control statement would count them at the
// other rate. A line without a rate is not judged.
Condition wrongRate(datamodule::RozlozenieSadzieb layout, const QVariant& from)
{
    // toValue has already turned the caller's date into ISO text; here it is read back as a date,
    // because the tables of rates are asked by day.
    const QDate den = QDate::fromString(from.toString(), Qt::ISODate);
    const datamodule::SadzbyDph sadzby = datamodule::sadzbyDph(den);
    // All the rates in force on that day, the basic one first and then the reduced ones. Each type
    // below is measured against this list.
    const QList<double> platne = QList<double>{sadzby.zakladna} + sadzby.znizene;
    Condition c;
    QStringList parts;
    // Gives one condition for each type bound to rates. If the rates in force were 23, 19 and 5
    // and a type allowed 23 alone, its part would look for that type with a rate IN (?, ?), and
    // the values would be the type, 19 and 5.
    for (const datamodule::SadzbyTypu& typ : datamodule::sadzbyTypov(layout, den)) {
        QStringList marks;
        QVariantList ine;
        for (double sadzba : platne)
            if (!typ.sadzby.contains(sadzba)) {
                marks << QStringLiteral("?");
                ine << sadzba;
            }
        // A type that allows all the rates in force cannot have a wrong one, and is skipped rather
        // than given an empty IN list.
        if (ine.isEmpty())
            continue;
        parts << QStringLiteral("(%1 = ? AND rpdph.SadzdbaDane IN (%2))").arg(kDanTyp, marks.join(QStringLiteral(", ")));
        // The type comes first and its rates follow one by one, in the order of the marks in the
        // part just added.
        c.values << typ.typ << ine;
    }
    // Without parts the condition is "0", which is false for each line, so that it can still stand
    // after AND or inside OR. Otherwise the brackets hold the OR of the parts together.
    c.sql = parts.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

// The lines of a type that the layout does not have yet (a type of July 2025
// in a period before it): no row of the period's return is theirs.
Condition notInForce(datamodule::RozlozenieSadzieb layout)
{
    Condition c;
    QStringList marks;
    // Collects the types that the layout does not accept. If it accepts them all, the list stays
    // empty and the condition becomes "0", matching no line.
    for (const datamodule::TypOd07_2025& t : datamodule::typyOd07_2025())
        if (!datamodule::typPlatny(layout, t.typ)) {
            marks << QStringLiteral("?");
            c.values << t.typ;
        }
    c.sql = marks.isEmpty() ? QStringLiteral("0")
                            : QStringLiteral("%1 IN (%2)").arg(kDanTyp, marks.join(QStringLiteral(", ")));
    return c;
}

// The invoice-book documents the return sums, posted in [?, ?).
const QString kSummedInvoice = QStringLiteral(" AND coalesce(fakt.Zalohova, 0) = 0 AND coalesce(fakt.Storno, 0) = 0"
                                              " AND coalesce(fakt.OldYear, 0) = 0"
                                              " AND fakt.DatumZauct >= ? AND fakt.DatumZauct < ?");

// The breakdown lines of the received invoices (50) and credit notes (52)
// that meet the document and line conditions, among the documents the VAT
// return sums: posted in [from, to), not advance, cancelled or carried over.
// With `others`, also the lines that meet it of the other documents the
// return sums: the invoice-book documents but the received ones that the
// checks hold to their types (foreign ones, and domestic ones without reverse
// charge), and the cash documents posted in the period.
db::Statement controllDanTyp(const QString& documentCondition, const Condition& lineCondition, const QString& from,
                             const QString& to, const std::optional<Condition>& others = std::nullopt)
{
    // Both ends are converted before any SQL is built, so an invalid date raises ConvertError at
    // once. The end is exclusive: July 2025 is "01.07.2025" to "01.08.2025".
    const QVariant fromDate = sqlcmd::toValue(from, Kind::Date);
    const QVariant toDate = sqlcmd::toValue(to, Kind::Date);
    db::Statement st;
    // The book's mark and the line's rate and flags, by which a refusal
    // names the document and what to mend.
    const QString invoiceBook =
        QStringLiteral("(SELECT zkf.Znak FROM tbZoznamKnihaFaktur zkf WHERE zkf.Cislo = fakt.DennikCislo LIMIT 1)");
    // The tail of the second SELECT's columns. A UNION matches columns by position, so the order
    // here must follow the first SELECT: rate, foreign flag, reverse charge, book. A column added
    // to one part has to be added to all three.
    const QString invoiceLine = QStringLiteral(", rpdph.SadzdbaDane, coalesce(fakt.Zahranicne, 0),"
                                               " coalesce(rpdph.PrenesDanPov, 0), ")
        + invoiceBook;
    // A breakdown line is tied to its document by two columns, the book and the ID within it; the
    // ID alone could also meet a document of another book. The column names of this first SELECT
    // are the ones the outer query reads.
    QString sql = QStringLiteral("SELECT fakt.ID, fakt.Cislo, fakt.DennikCislo, rpdph.DanTyp, fakt.DatumVystav,"
                                 " rpdph.ID AS riadok, rpdph.SadzdbaDane AS Sadzba,"
                                 " coalesce(fakt.Zahranicne, 0) AS Zahranicne,"
                                 " coalesce(rpdph.PrenesDanPov, 0) AS PrenesDanPov, ")
        + invoiceBook
        + QStringLiteral(" AS Kniha"
                                 " FROM tbKnihFaktur fakt"
                                 " JOIN tbRozpisDPH rpdph ON rpdph.TableID = fakt.DennikCislo"
                                 " AND rpdph.TableInID = fakt.ID"
                                 " WHERE fakt.DennikCislo IN (50, 52)");
    // An empty condition takes foreign and domestic documents alike, which getControllDanTyp00
    // relies on.
    if (!documentCondition.isEmpty())
        sql += QStringLiteral(" AND ") + documentCondition;
    sql += QStringLiteral(" AND ") + lineCondition.sql;
    // DatumZauct holds ISO dates, which order as text.
    sql += kSummedInvoice;
    // The line's values stand before the two dates because lineCondition comes before the period
    // in the text; both orders have to be changed together.
    st.positional << lineCondition.values << fromDate << toDate;
    if (others) {
        // NOT removes the received documents that have a check of their own: foreign ones and
        // domestic ones without reverse charge. A line in book 50 with Zahranicne 0 and
        // PrenesDanPov 1 fails both inner tests, so it is taken here. With the domestic condition
        // in the first part, no line is returned twice, although UNION ALL would keep duplicates.
        sql += QStringLiteral(" UNION ALL"
                              " SELECT fakt.ID, fakt.Cislo, fakt.DennikCislo, rpdph.DanTyp, fakt.DatumVystav, rpdph.ID")
            + invoiceLine
            + QStringLiteral(" FROM tbKnihFaktur fakt"
                              " JOIN tbRozpisDPH rpdph ON rpdph.TableID = fakt.DennikCislo"
                              " AND rpdph.TableInID = fakt.ID"
                              " WHERE NOT (fakt.DennikCislo IN (50, 52) AND (")
            + kForeign + QStringLiteral(" OR coalesce(rpdph.PrenesDanPov, 0) = 0)) AND ") + others->sql
            + kSummedInvoice;
        // Cash documents are called pk, not fakt, so the condition in others may refer to rpdph
        // columns alone, as wrongRate and notInForce do. The foreign flag is given as a constant 0
        // to fill its place in the union.
        sql += QStringLiteral(" UNION ALL"
                              " SELECT pk.ID, pk.Cislo, pk.DennikCislo, rpdph.DanTyp, pk.DatumVystav, rpdph.ID,"
                              " rpdph.SadzdbaDane, 0, coalesce(rpdph.PrenesDanPov, 0),"
                              " (SELECT zpkl.Znak FROM tbZoznamPokladna zpkl WHERE zpkl.Cislo = pk.DennikCislo LIMIT 1)"
                              " FROM tbPokladna pk"
                              " JOIN tbRozpisDPH rpdph ON rpdph.TableID = pk.DennikCislo AND rpdph.TableInID = pk.ID"
                              " WHERE ")
            + others->sql + QStringLiteral(" AND pk.DatumZauct >= ? AND pk.DatumZauct < ?");
        // The condition and the period occur once in each of the two added parts, so their values
        // are appended twice, in the order of the text: condition, from, to, and again.
        st.positional << others->values << fromDate << toDate << others->values << fromDate << toDate;
    }
    // The outer query puts the lines of all parts into one order and leaves riadok, the line's ID,
    // out of the result. It still sorts by it, so the lines of one document keep a fixed order.
    st.sql = QStringLiteral("SELECT ID, Cislo, DennikCislo, DanTyp, DatumVystav, Sadzba, Zahranicne, PrenesDanPov,"
                            " Kniha FROM (")
        + sql
        + QStringLiteral(") ORDER BY Cislo, ID, DennikCislo, riadok");
    return st;
}

// The list goes into the SQL as it is, with its quotes, so it must be a constant of this code. A
// line with a null type counts as '' and therefore matches.
Condition typeNotIn(const char* types)
{
    return {kDanTyp + QStringLiteral(" NOT IN (") + QLatin1String(types) + QLatin1Char(')'), {}};
}

// The brackets keep the OR inside when the result is put behind AND, and the values follow in the
// order of the two texts.
Condition anyOf(const Condition& a, const Condition& b)
{
    return {QStringLiteral("(%1 OR %2)").arg(a.sql, b.sql), a.values + b.values};
}

// The condition is joined by AND without brackets of its own, so c must not hold an open OR; the
// result of typeNotIn meets this.
Condition withVat(const Condition& c)
{
    return {c.sql + QStringLiteral(" AND ") + kWithVat, c.values};
}

db::Statement foreignCheck(const char* types, datamodule::RozlozenieSadzieb layout, const QString& from,
                           const QString& to)
{
    // A foreign line is reported for a type outside the list or for a rate that does not belong to
    // its type, whether or not it has a VAT amount. Other documents are not looked at, as no third
    // condition is passed.
    return controllDanTyp(kForeign, anyOf(typeNotIn(types), wrongRate(layout, sqlcmd::toValue(from, Kind::Date))),
                          from, to);
}

// The received domestic documents are held to the input types; the other
// documents the return sums to the rates of their types and to the types
// the period's layout has.
db::Statement domesticCheck(const char* types, datamodule::RozlozenieSadzieb layout, const QString& from,
                            const QString& to)
{
    // Received lines without VAT are left out here and judged by getControllDanTyp00. The
    // condition for the other documents does not ask for a VAT amount, so a line of theirs without
    // VAT is still checked for its rate and type.
    return controllDanTyp(kDomesticNoReverseCharge, withVat(typeNotIn(types)), from, to,
                          anyOf(wrongRate(layout, sqlcmd::toValue(from, Kind::Date)), notInForce(layout)));
}

} // namespace

// In spite of the parameter names, the check methods take dates and not month IDs: the first day
// of the period and the first day after it. The layout is fixed by the method while the rates come
// from the start date, so the caller must choose the method that fits the period.
db::Statement SQLCodeListCommands::getControllDanTyp0705(const QString& UctNaMesiac_FKFrom,
                                                         const QString& UctNaMesiac_FKTo) const
{
    return foreignCheck("'07', '05'", datamodule::RozlozenieSadzieb::Do06_2025, UctNaMesiac_FKFrom, UctNaMesiac_FKTo);
}

// Allows the type 05a as well and judges the rates by the layout from July 2025, so it is for
// periods that begin then or later.
db::Statement SQLCodeListCommands::getControllDanTyp070505a(const QString& UctNaMesiac_FKFrom,
                                                            const QString& UctNaMesiac_FKTo) const
{
    return foreignCheck("'07', '05', '05a'", datamodule::RozlozenieSadzieb::Od07_2025, UctNaMesiac_FKFrom,
                        UctNaMesiac_FKTo);
}

// Differs from getControllDanTyp2023 in the allowed input types alone; the layout and the
// documents examined are the same. A line of type 20 with VAT is reported here and accepted there.
db::Statement SQLCodeListCommands::getControllDanTyp2225(const QString& UctNaMesiac_FKFrom,
                                                         const QString& UctNaMesiac_FKTo) const
{
    return domesticCheck("'22', '23', '24', '25'", datamodule::RozlozenieSadzieb::Do06_2025, UctNaMesiac_FKFrom,
                         UctNaMesiac_FKTo);
}

db::Statement SQLCodeListCommands::getControllDanTyp2023(const QString& UctNaMesiac_FKFrom,
                                                         const QString& UctNaMesiac_FKTo) const
{
    return domesticCheck("'20', '21', '22', '23'", datamodule::RozlozenieSadzieb::Do06_2025, UctNaMesiac_FKFrom,
                         UctNaMesiac_FKTo);
}

// The domestic check for the layout from July 2025, with the types that have a letter added to the
// list. Types 24 and 25 are not in it, so received lines with VAT under them are reported.
db::Statement SQLCodeListCommands::getControllDanTyp2020a2323a23b23c(const QString& UctNaMesiac_FKFrom,
                                                                     const QString& UctNaMesiac_FKTo) const
{
    return domesticCheck("'20', '20a', '21', '22', '22a', '23', '23a', '23b', '23c'",
                         datamodule::RozlozenieSadzieb::Od07_2025, UctNaMesiac_FKFrom, UctNaMesiac_FKTo);
}

db::Statement SQLCodeListCommands::getControllDanTyp00(const QString& UctNaMesiac_FKFrom,
                                                       const QString& UctNaMesiac_FKTo) const
{
    // The counterpart of the checks above: a line with no VAT amount must have the type 00, and
    // any other type, or none, is reported. Foreign and domestic received documents are both
    // included; the other documents are not.
    return controllDanTyp(QString(), {typeNotIn("'00'").sql + QStringLiteral(" AND ") + kWithoutVat, {}},
                          UctNaMesiac_FKFrom, UctNaMesiac_FKTo);
}

// --- business partners: checks, usage and delete --------------------------------------

namespace {

// IČO and bank codes are numbers written with leading zeros (the editor pads
// them), so they are compared without those zeros.
QString withoutLeadingZeros(const QString& digits)
{
    // Spaces go first, as a zero behind a space would not be seen as leading. " 0200" gives "200",
    // "1100" stays as it is, and "000" gives an empty text.
    const QString t = digits.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

} // namespace

db::Statement SQLCodeListCommands::getCountIcoInObchPart(const QString& Ico, const QString& ID) const
{
    // An empty IČO (or zeros only) is no IČO and matches no partner.
    const QString key = withoutLeadingZeros(Ico);
    // The stored number is stripped in SQL in the same way as the key, so "00123456" finds
    // "123456". The first mark tests the key itself: when it is empty the condition is false for
    // each row and the count is 0, however many partners have no number.
    db::Statement st{QStringLiteral("SELECT count(ID) AS num FROM tbObchPart"
                                    " WHERE ? <> '' AND ltrim(trim(Ico), '0') = ?"),
                     {key, key}, {}};
    // Leaves out the partner being edited. The conditions before it are joined by AND alone, so
    // the added one applies to all of them.
    sqlcmd::addFilter(st, QStringLiteral("NOT (ID = ?)"), ID, Kind::Number);
    return st;
}

db::Statement SQLCodeListCommands::getPocetDokladovObchPart(const QString& ID) const
{
    // Every document that points to the partner protects it: a deleted
    // partner's ID goes to the next new one, which would take them over.
    db::Statement st;
    // Adds the counts of four document tables into one number, so 0 means that none of them refers
    // to the partner. A new table that points to partners needs a count of its own here.
    st.sql = QStringLiteral("SELECT (SELECT count(*) FROM tbKnihFaktur WHERE ObchPartn_FK = :id)"
                            " + (SELECT count(*) FROM tbPokladna WHERE ObchPartn_FK = :id)"
                            " + (SELECT count(*) FROM tbVzajomZapoc WHERE ObchPartn_FK = :id)"
                            " + (SELECT count(*) FROM tbDodacList WHERE ObchPartn_FK = :id) AS num");
    // The name :id occurs four times in the text and is bound once; positional marks would need
    // the value four times.
    st.named.insert(QStringLiteral("id"), sqlcmd::toValue(ID, Kind::Number));
    return st;
}

// Deletes without looking at the documents, so getPocetDokladovObchPart has to be asked first,
// within the same transaction if another user may be saving.
db::Statement SQLCodeListCommands::deleteFromtbObchPartByID(const QString& ID) const
{
    return sqlcmd::deleteById(QStringLiteral("tbObchPart"), ID);
}

db::Statement SQLCodeListCommands::getBicByKodBanky(const QString& Kod) const
{
    // "0200" and "200" lead to the same bank. An empty code or one of zeros alone gives no row,
    // since the first mark tests the key. When several rows match, the order by ID makes the first
    // row the same each time.
    const QString key = withoutLeadingZeros(Kod);
    return {QStringLiteral("SELECT Bic FROM tbBankUstav WHERE ? <> '' AND ltrim(trim(Kod), '0') = ? ORDER BY ID"),
            {key, key}, {}};
}
