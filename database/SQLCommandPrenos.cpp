/*
 * Builds the SQL that opens a new accounting year from a closed one; nothing is executed here, the
 * caller gets statements with their bound values. The closed year is read through an attached
 * schema whose name is passed in, while table names without a schema are those of the new year
 * being written. The chart of accounts can be carried in two ways: by ID, with rozpoctoveUcty
 * before uctovaOsnova, or by account number, with chybajuceUcty before pociatocneStavy. Steps that
 * correct single accounts, cash books or numbering overwrite what the general copies wrote, so
 * they belong after them.
 */
#include "SQLCommandPrenos.h"
#include "SQLCommandReportsInternal.h"

#include "ServiceU.h"

#include <QStringList>

#include <utility>

namespace {

// A table of the attached closed year.
QString t(const QString& schema, const char* table)
{
    // Only the schema name comes from outside and needs quoting; the table names are literals of
    // this code.
    return db::quoteIdentifier(schema) + QLatin1Char('.') + QLatin1String(table);
}

// The synthetic account of a tbRozpocUcty row as a number; 0 without one.
QString synt(const QString& alias)
{
    // A missing row of a LEFT JOIN, a NULL and a text without leading digits all become 0, so
    // range tests on the result never meet NULL. Leading digits are enough for the cast: ' 221 '
    // gives 221.
    return QStringLiteral("coalesce(CAST(trim(%1.SyntUcet) AS INTEGER), 0)").arg(alias);
}

// Condition that keeps everything but the closing accounts 702 and 710. It relies on synt giving 0
// for a missing number: a NULL here would make NOT IN unknown and drop the row.
QString bezUzavieracich(const QString& alias)
{
    return synt(alias) + QStringLiteral(" NOT IN (702, 710)");
}

// The opening balance written from a signed balance: MaDat when it is
// positive, Dal (its negation) otherwise, the other side 0.
QString maDat(const QString& zost)
{
    // The balance text is pasted in twice, so callers pass a short column name rather than the
    // whole expression. A balance of 125.50 gives MaDat 125.50 and Dal 0.0; a NULL balance fails
    // both comparisons and gives 0.0 on both sides.
    return QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0.0 END").arg(zost);
}

// The brackets make the minus apply to the whole expression and keep it from joining a leading
// minus into "--", which starts an SQL comment. A balance of -40 gives Dal 40.
QString dal(const QString& zost)
{
    return QStringLiteral("CASE WHEN %1 < 0 THEN -(%1) ELSE 0.0 END").arg(zost);
}

// Chart rows of the closed year with their year-end balance, rounded to the
// cent, the closing accounts left out. A row without its account number is
// carried too: it is no closing account.
QString zostatky(const QString& schema)
{
    // The LEFT JOIN keeps chart rows whose RozpUct_FK finds nothing; an inner join would lose them
    // and their balance. The result is meant to be used as a subselect, with Zost as the signed
    // balance.
    return QStringLiteral("SELECT uo.ID, uo.RozpUct_FK, uo.NazovPolozky, uo.Druh, uo.NazovPolozkyFr, "
                          "RoundD(%1, 2) AS Zost FROM %2 uo LEFT JOIN %3 rpu ON rpu.ID = uo.RozpUct_FK "
                          "WHERE %4")
        .arg(sqlcmd::reports::balanceAfter(12), t(schema, "tbUctOsnova"), t(schema, "tbRozpocUcty"),
             bezUzavieracich(QStringLiteral("rpu")));
}

// "Delete all, copy all" of a code list whose IDs are kept.
db::Script nahradit(const QString& schema, const char* table, const QStringList& columns)
{
    // One text serves as both the target and the source column list, so the two can't get out of
    // step.
    const QString cols = columns.join(QStringLiteral(", "));
    // The delete has to come first, because the copied rows bring their own IDs and would collide
    // with those already there. Rows that exist only in the new year are lost, and if the insert
    // fails after a delete that was kept, the list stays empty.
    return {{QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, {}},
            {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY ID")
                 .arg(QLatin1String(table), cols, t(schema, table)),
             {},
             {}}};
}

// Nazov and Ico with alias s give "s.Nazov, s.Ico"; the order is kept, so the result pairs with an
// INSERT list joined from the same columns.
QString prefixed(const QStringList& columns, const QString& alias)
{
    QStringList out;
    for (const QString& c : columns)
        out << alias + QLatin1Char('.') + c;
    return out.join(QStringLiteral(", "));
}

// The chart rows of the account ?1/?2 in the next year.
const QString kUcetUo = QStringLiteral("SELECT uo.ID FROM tbUctOsnova uo JOIN tbRozpocUcty r ON r.ID = uo.RozpUct_FK "
                                       "WHERE trim(r.SyntUcet) = ?1 AND trim(r.AnalyUcet) = ?2");
// Looks at the account numbers alone, so it also finds an account that has no chart row yet. The
// numbered parameters let a statement repeat this text and still bind each value once.
const QString kUcetRpu = QStringLiteral("SELECT r.ID FROM tbRozpocUcty r "
                                        "WHERE trim(r.SyntUcet) = ?1 AND trim(r.AnalyUcet) = ?2");
const QString kAnalytika = QStringLiteral("000");

// The account synt/000 of the next year found, or made with the name and
// kind given, and opened with the closed year's columns of the source
// account (the lowest chart ID of each when there are several).
db::Script otvoritUcet(const QString& schema, const QString& ucet, const QString& nazov, const QString& druh,
                       const QString& zdroj, const char* zdrojMaDat, const char* zdrojDal)
{
    // Reads one column of the source account in the closed year. ?2 is the analytic part shared
    // with the target and ?3 the synthetic source account; a missing account or a NULL amount
    // gives 0.
    const QString stlpec = QStringLiteral(
        "RoundD(coalesce((SELECT s.%1 FROM %2 s JOIN %3 sr ON sr.ID = s.RozpUct_FK "
        "WHERE trim(sr.SyntUcet) = ?3 AND trim(sr.AnalyUcet) = ?2 ORDER BY s.ID LIMIT 1), 0), 2)");
    // These two are the closed year's tables, used only for reading the source amounts; the
    // statements below write to the tables of the same names without a schema.
    const QString uo = t(schema, "tbUctOsnova");
    const QString rpu = t(schema, "tbRozpocUcty");
    // The order matters: the chart row looks up the account number made by the first statement,
    // and the update needs the chart row made by the second. NOT EXISTS lets the script run again
    // without adding duplicates, and an account already present keeps its name and kind; only
    // MaDat and Dal are overwritten. Note that ?3 is the name in the second statement but the
    // source account in the third.
    return {
        {QStringLiteral("INSERT INTO tbRozpocUcty (SyntUcet, AnalyUcet) SELECT ?1, ?2 WHERE NOT EXISTS (%1)")
             .arg(kUcetRpu),
         {ucet, kAnalytika},
         {}},
        {QStringLiteral("INSERT INTO tbUctOsnova (RozpUct_FK, NazovPolozky, Druh) "
                        "SELECT (SELECT min(ID) FROM (%1)), ?3, ?4 WHERE NOT EXISTS (%2)")
             .arg(kUcetRpu, kUcetUo),
         {ucet, kAnalytika, nazov, druh},
         {}},
        {QStringLiteral("UPDATE tbUctOsnova SET MaDat = %1, Dal = %2 WHERE ID = (SELECT min(ID) FROM (%3))")
             .arg(stlpec.arg(QLatin1String(zdrojMaDat), uo, rpu), stlpec.arg(QLatin1String(zdrojDal), uo, rpu), kUcetUo),
         {ucet, kAnalytika, zdroj},
         {}},
    };
}

} // namespace

// Key by which a partner is recognised across years, where IDs differ: the trimmed Ico, or name
// and town when there is none. An Ico of ' 123 ' gives 'ICO:123'. The prefixes keep a name from
// matching an Ico, and the line feed keeps name and town from running together. The key is never
// NULL, which the NOT IN in obchodniPartneri depends on.
QString SQLPrenosCommands::partnerKluc(const QString& alias)
{
    return QStringLiteral("(CASE WHEN trim(coalesce(%1.Ico, '')) <> '' THEN 'ICO:' || trim(%1.Ico) "
                          "ELSE 'NAZOV:' || trim(coalesce(%1.Nazov, '')) || char(10) || trim(coalesce(%1.Obec, '')) END)")
        .arg(alias);
}

// Account key such as '221/001'. The slash separates 22 with 1001 from 221 with 001, and coalesce
// keeps the key from being NULL, so it can be used in NOT IN and in joins; an account with both
// parts empty gives '/'.
QString SQLPrenosCommands::ucetKluc(const QString& alias)
{
    return QStringLiteral("(trim(coalesce(%1.SyntUcet, '')) || '/' || trim(coalesce(%1.AnalyUcet, '')))").arg(alias);
}

// Closing balance of a cash book: its opening balance plus entries with the book in FaktKnih,
// minus entries with it in Pr_FaktKnih. With PocStav 100, entries of 50.25 and 20 in and 30 out,
// it gives 140.25. Each amount is rounded before summing, and total() yields 0 for a book without
// entries. The alias must expose Cislo and PocStav and must not be u, which the subselect uses
// itself.
QString SQLPrenosCommands::stavPokladne(const QString& alias, const QString& schema)
{
    // An entry with the book on both sides moves nothing; a book named on
    // one side only (the other side NULL or another book) counts.
    const QString strana = QStringLiteral("(SELECT RoundD(total(RoundD(u.Ciastka, 2)), 2) FROM %1 u "
                                          "WHERE u.Dennik_FK = %2.Cislo AND u.%3 = u.Dennik_FK "
                                          "AND u.%4 IS NOT u.Dennik_FK)");
    // The movements come from the closed year's journal, whatever table the alias stands for.
    const QString dennik = t(schema, "tbUctovDennik");
    return QStringLiteral("RoundD(coalesce(%1.PocStav, 0) + %2 - %3, 2)")
        .arg(alias, strana.arg(dennik, alias, QStringLiteral("FaktKnih"), QStringLiteral("Pr_FaktKnih")),
             strana.arg(dennik, alias, QStringLiteral("Pr_FaktKnih"), QStringLiteral("FaktKnih")));
}

// Merges repeated 701/000 accounts of the new year into the one with the lowest ID. With chart
// rows 7, 12 and 30, references to 12 and 30 are set to 7 and then those two rows are deleted.
// With one such row or none, no statement changes anything. zaciatocnyUcet opens the same lowest
// row.
db::Script SQLPrenosCommands::zlucitZaciatocnyUcet()
{
    // Bound to every statement below, as ?1 and ?2 of the two lookup queries.
    const QVariantList ucet{QStringLiteral("701"), kAnalytika};
    db::Script out;
    // References to the other chart rows go to the lowest one.
    const QString presun = QStringLiteral("WITH u AS (%1) UPDATE %2 SET %3 = (SELECT min(ID) FROM u) "
                                          "WHERE %3 IN (SELECT ID FROM u) AND %3 > (SELECT min(ID) FROM u)");
    // These columns hold chart row IDs and must be moved before the delete: afterwards the lookup
    // finds only the lowest row, and the old IDs could no longer be recognised. A further column
    // that refers to tbUctOsnova has to be added to this list.
    for (auto [table, column] : {std::pair{"tbUctovDennik", "Uct_UctOsn_FK"}, std::pair{"tbUctovDennik", "Pr_UctOsn_FK"},
                                 std::pair{"tbUctovDennik", "UctOsn_FK"}, std::pair{"tbPredkontacie", "Uct_UctOsn_FK"},
                                 std::pair{"tbPredkontacie", "Pr_UctOsn_FK"}, std::pair{"tbPocStav", "UctOsn_FK"}})
        out << db::Statement{presun.arg(kUcetUo, QLatin1String(table), QLatin1String(column)), ucet, {}};
    // By now the listed columns point to the lowest row, so the others can go.
    out << db::Statement{QStringLiteral("WITH u AS (%1) DELETE FROM tbUctOsnova "
                                        "WHERE ID IN (SELECT ID FROM u) AND ID > (SELECT min(ID) FROM u)")
                             .arg(kUcetUo),
                         ucet,
                         {}};
    // The account number likewise.
    out << db::Statement{presun.arg(kUcetRpu, QStringLiteral("tbUctOsnova"), QStringLiteral("RozpUct_FK")), ucet, {}};
    // Runs after the chart rows were moved to the lowest number; deleting earlier would leave them
    // pointing to a number that is gone.
    out << db::Statement{QStringLiteral("WITH u AS (%1) DELETE FROM tbRozpocUcty "
                                        "WHERE ID IN (SELECT ID FROM u) AND ID > (SELECT min(ID) FROM u)")
                             .arg(kUcetRpu),
                         ucet,
                         {}};
    return out;
}

// Replaces the list instead of merging it, so that references by ID copied from the closed year
// keep their meaning. The same holds for the three lists that follow.
db::Script SQLPrenosCommands::druhy(const QString& schema)
{
    return nahradit(schema, "tbDruh", {QStringLiteral("ID"), QStringLiteral("Druh")});
}

db::Script SQLPrenosCommands::danoveUrady(const QString& schema)
{
    return nahradit(schema, "tbDanUrad",
                    {QStringLiteral("ID"), QStringLiteral("Nazov"), QStringLiteral("Ulica"), QStringLiteral("PSC"),
                     QStringLiteral("Miesto"), QStringLiteral("Fax")});
}

db::Script SQLPrenosCommands::vykazy(const QString& schema)
{
    return nahradit(schema, "tbVykaz",
                    {QStringLiteral("ID"), QStringLiteral("VykazZnak"), QStringLiteral("Text"),
                     QStringLiteral("RiadokCislo"), QStringLiteral("PridelenieSUAU")});
}

// Rates entered or changed in the new year before this runs are overwritten by those of the closed
// year.
db::Script SQLPrenosCommands::sadzbyDph(const QString& schema)
{
    return nahradit(schema, "tbSadzDph",
                    {QStringLiteral("ID"), QStringLiteral("Typ"), QStringLiteral("Popis"), QStringLiteral("Sadzba"),
                     QStringLiteral("AktivInactiv")});
}

// Adds the partners whose key the new year doesn't have yet; one already there is left as it is,
// even if its details differ. Partners sharing a key in the closed year become one, taken from the
// lowest ID. The ID is not copied, so closed-year partner IDs can't be used in the new year.
db::Statement SQLPrenosCommands::obchodniPartneri(const QString& schema)
{
    // Bic and IsPlatDph go with the partner too: without them its payments
    // and its VAT status would be lost in the new year.
    const QStringList cols{QStringLiteral("Nazov"),    QStringLiteral("Ico"),      QStringLiteral("Dic"),
                           QStringLiteral("Account"),  QStringLiteral("Code"),     QStringLiteral("Bic"),
                           QStringLiteral("Iban"),     QStringLiteral("DicDph"),   QStringLiteral("Zastupca"),
                           QStringLiteral("Ulica"),    QStringLiteral("OrientacneCislo"), QStringLiteral("SupisneCislo"),
                           QStringLiteral("Psc"),      QStringLiteral("Obec"),     QStringLiteral("TelCislo"),
                           QStringLiteral("MobCislo"), QStringLiteral("EMail")};
    // IsPlatDph stands outside the column list because it needs a default of 0 for NULL. The key
    // is computed inside the subselect, where the row numbering needs it, and reused outside.
    return {QStringLiteral("INSERT INTO tbObchPart (%1, IsPlatDph) SELECT %2, coalesce(s.IsPlatDph, 0) FROM "
                           "(SELECT p.ID, %3, p.IsPlatDph, %4 AS kluc, "
                           "row_number() OVER (PARTITION BY %4 ORDER BY p.ID) AS poradie FROM %5 p) s "
                           "WHERE s.poradie = 1 AND s.kluc NOT IN (SELECT %6 FROM tbObchPart n) ORDER BY s.ID")
                .arg(cols.join(QStringLiteral(", ")), prefixed(cols, QStringLiteral("s")),
                     prefixed(cols, QStringLiteral("p")), partnerKluc(QStringLiteral("p")), t(schema, "tbObchPart"),
                     partnerKluc(QStringLiteral("n"))),
            {},
            {}};
}

// Takes one row per Typ, the lowest ID, and only for a Typ the new year lacks; NULL and empty text
// count as the same Typ. The two account columns are copied as plain chart IDs, so they are right
// only where the new year's chart has the same IDs, as uctovaOsnova gives it.
db::Statement SQLPrenosCommands::predkontacie(const QString& schema)
{
    return {QStringLiteral("INSERT INTO tbPredkontacie (Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) "
                           "SELECT s.Typ, s.Popis, s.Uct_UctOsn_FK, s.Pr_UctOsn_FK FROM "
                           "(SELECT p.ID, p.Typ, p.Popis, p.Uct_UctOsn_FK, p.Pr_UctOsn_FK, "
                           "row_number() OVER (PARTITION BY coalesce(p.Typ, '') ORDER BY p.ID) AS poradie "
                           "FROM %1 p) s "
                           "WHERE s.poradie = 1 AND coalesce(s.Typ, '') NOT IN (SELECT coalesce(Typ, '') FROM tbPredkontacie) "
                           "ORDER BY s.ID")
                .arg(t(schema, "tbPredkontacie")),
            {},
            {}};
}

// Keeps the IDs, because uctovaOsnova copies RozpUct_FK unchanged and has to find them. An ID
// already taken in the new year is left alone, even if its account number differs.
db::Statement SQLPrenosCommands::rozpoctoveUcty(const QString& schema)
{
    return {QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) "
                           "SELECT r.ID, r.SyntUcet, r.AnalyUcet FROM %1 r "
                           "WHERE %2 AND r.ID NOT IN (SELECT ID FROM tbRozpocUcty) ORDER BY r.ID")
                .arg(t(schema, "tbRozpocUcty"), bezUzavieracich(QStringLiteral("r"))),
            {},
            {}};
}

// Adds cash books by Cislo with their closing balance as the new opening balance; books already
// present are not touched here but by stavyPokladni. The inner IS NOT NULL is needed: a single
// NULL in the list would make NOT IN unknown for every unmatched number and nothing would be
// inserted.
db::Statement SQLPrenosCommands::pokladne(const QString& schema)
{
    return {QStringLiteral("INSERT INTO tbZoznamPokladna "
                           "(Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, UctObdMesi_FK, PocStav) "
                           "SELECT s.Znak, s.Cislo, s.Nazov, coalesce(s.SoZaUctovanim, 0), s.Cislovanie, "
                           "s.UctObdMesi_FK, %1 FROM "
                           "(SELECT zp.ID, zp.Znak, zp.Cislo, zp.Nazov, zp.SoZaUctovanim, zp.Cislovanie, "
                           "zp.UctObdMesi_FK, zp.PocStav, "
                           "row_number() OVER (PARTITION BY zp.Cislo ORDER BY zp.ID) AS poradie FROM %2 zp) s "
                           "WHERE s.poradie = 1 "
                           "AND s.Cislo NOT IN (SELECT Cislo FROM tbZoznamPokladna WHERE Cislo IS NOT NULL) "
                           "ORDER BY s.ID")
                .arg(stavPokladne(QStringLiteral("s"), schema), t(schema, "tbZoznamPokladna")),
            {},
            {}};
}

// Journals are compared by trimmed number, so '5' and ' 5' count as one and the lower ID wins, but
// the number is inserted as stored. NULL numbers are kept out of the NOT IN list, as they would
// block every insert.
db::Statement SQLPrenosCommands::zoznamDennikov(const QString& schema)
{
    return {QStringLiteral("INSERT INTO tbZoznDennik (Cislo, Nazov, Rozpoctom) "
                           "SELECT s.Cislo, s.Nazov, coalesce(s.Rozpoctom, 0) FROM "
                           "(SELECT d.ID, d.Cislo, d.Nazov, d.Rozpoctom, "
                           "row_number() OVER (PARTITION BY trim(d.Cislo) ORDER BY d.ID) AS poradie FROM %1 d) s "
                           "WHERE s.poradie = 1 "
                           "AND trim(s.Cislo) NOT IN (SELECT trim(Cislo) FROM tbZoznDennik WHERE Cislo IS NOT NULL) "
                           "ORDER BY s.ID")
                .arg(t(schema, "tbZoznDennik")),
            {},
            {}};
}

// Carries the chart by ID: rows present in both years get only new opening balances, the rest are
// inserted whole. A balance of -250.10 is written as MaDat 0.0 and Dal 250.10. Accounts 500 to 699
// get their balances too, so vynulovatVysledkoveUcty has to run afterwards.
db::Script SQLPrenosCommands::uctovaOsnova(const QString& schema)
{
    const QString zost = QStringLiteral("z.Zost");
    return {{QStringLiteral("UPDATE tbUctOsnova SET MaDat = %1, Dal = %2 FROM (%3) z WHERE tbUctOsnova.ID = z.ID")
                 .arg(maDat(zost), dal(zost), zostatky(schema)),
             {},
             {}},
            {QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, NazovPolozkyFr) "
                            "SELECT z.ID, z.RozpUct_FK, z.NazovPolozky, z.Druh, %1, %2, z.NazovPolozkyFr FROM (%3) z "
                            "WHERE z.ID NOT IN (SELECT ID FROM tbUctOsnova) ORDER BY z.ID")
                 .arg(maDat(zost), dal(zost), zostatky(schema)),
             {},
             {}}};
}

// Expense and revenue accounts start a year from zero. The range includes both ends, and chart
// rows without an account number are not matched. Run before uctovaOsnova, it would have its zeros
// overwritten.
db::Statement SQLPrenosCommands::vynulovatVysledkoveUcty()
{
    return {QStringLiteral("UPDATE tbUctOsnova SET MaDat = 0.0, Dal = 0.0 "
                           "WHERE RozpUct_FK IN (SELECT r.ID FROM tbRozpocUcty r WHERE %1 BETWEEN 500 AND 699)")
                .arg(synt(QStringLiteral("r"))),
            {},
            {}};
}

// Completes the new year's accounts by account number instead of ID, for a chart whose IDs differ
// from the closed year's. The numbers are inserted first, so the second statement finds one for
// each account it adds. Chart rows without a number are left out, as they have no key to match.
// New rows open at 0.0 and get their balance from pociatocneStavy.
db::Script SQLPrenosCommands::chybajuceUcty(const QString& schema)
{
    const QString rpu = t(schema, "tbRozpocUcty");
    return {
        {QStringLiteral("INSERT INTO tbRozpocUcty (SyntUcet, AnalyUcet) SELECT s.SyntUcet, s.AnalyUcet FROM "
                        "(SELECT r.ID, r.SyntUcet, r.AnalyUcet, %1 AS kluc, "
                        "row_number() OVER (PARTITION BY %1 ORDER BY r.ID) AS poradie FROM %2 r WHERE %3) s "
                        "WHERE s.poradie = 1 AND s.kluc NOT IN (SELECT %4 FROM tbRozpocUcty n) ORDER BY s.ID")
             .arg(ucetKluc(QStringLiteral("r")), rpu, bezUzavieracich(QStringLiteral("r")),
                  ucetKluc(QStringLiteral("n"))),
         {},
         {}},
        // One chart row for each account that has none in the next year,
        // under the account number found by its parts.
        {QStringLiteral("INSERT INTO tbUctOsnova (RozpUct_FK, NazovPolozky, Druh, NazovPolozkyFr, MaDat, Dal) "
                        "SELECT (SELECT min(n.ID) FROM tbRozpocUcty n WHERE %1 = s.kluc), "
                        "s.NazovPolozky, s.Druh, s.NazovPolozkyFr, 0.0, 0.0 FROM "
                        "(SELECT uo.ID, uo.NazovPolozky, uo.Druh, uo.NazovPolozkyFr, %2 AS kluc, "
                        "row_number() OVER (PARTITION BY %2 ORDER BY uo.ID) AS poradie "
                        "FROM %3 uo JOIN %4 rpu ON rpu.ID = uo.RozpUct_FK WHERE %5) s "
                        "WHERE s.poradie = 1 AND s.kluc NOT IN "
                        "(SELECT %6 FROM tbUctOsnova m JOIN tbRozpocUcty r ON r.ID = m.RozpUct_FK) ORDER BY s.ID")
             .arg(ucetKluc(QStringLiteral("n")), ucetKluc(QStringLiteral("rpu")), t(schema, "tbUctOsnova"), rpu,
                  bezUzavieracich(QStringLiteral("rpu")), ucetKluc(QStringLiteral("r"))),
         {},
         {}},
    };
}

// Sums the year-end balances of all closed-year chart rows with the same account key and writes
// the result to that account in the new year. Two rows of 221/001 with 100 and -30 give 70, so
// MaDat 70 and Dal 0.0. Accounts that have no counterpart in the closed year keep their figures.
db::Statement SQLPrenosCommands::pociatocneStavy(const QString& schema)
{
    const QString zost = QStringLiteral("z.Zost");
    // Used twice in the range test, which leaves out accounts 501 to 699; their opening figures
    // are not changed by this statement.
    const QString s = synt(QStringLiteral("rpu"));
    return {QStringLiteral("UPDATE tbUctOsnova SET MaDat = %1, Dal = %2 FROM "
                           "(SELECT %3 AS kluc, RoundD(total(%4), 2) AS Zost FROM %5 uo JOIN %6 rpu "
                           "ON rpu.ID = uo.RozpUct_FK WHERE %7 AND NOT (%8 > 500 AND %8 < 700) GROUP BY 1) z, "
                           "tbRozpocUcty r "
                           "WHERE r.ID = tbUctOsnova.RozpUct_FK AND %9 = z.kluc")
                .arg(maDat(zost), dal(zost), ucetKluc(QStringLiteral("rpu")), sqlcmd::reports::balanceAfter(12),
                     t(schema, "tbUctOsnova"), t(schema, "tbRozpocUcty"), bezUzavieracich(QStringLiteral("rpu")), s,
                     ucetKluc(QStringLiteral("r"))),
            {},
            {}};
}

// Source and target are the same account and the sides stay as they are. The general balance
// transfers also write to 431, so this must run after them to have the last word.
db::Script SQLPrenosCommands::vysledokHospodarenia(const QString& schema)
{
    return otvoritUcet(schema, QStringLiteral("431"), QStringLiteral("Výsledok hospodárenia v schvaľovaní"),
                       QStringLiteral("P"), QStringLiteral("431"), "MaDat14", "Dal14");
}

// The opening account mirrors the closing account 702, so the sides are swapped: 702 with MaDat13
// 900 and Dal13 1000 opens 701 with MaDat 1000 and Dal 900. The general transfers leave 702 out,
// so its figures arrive only here.
db::Script SQLPrenosCommands::zaciatocnyUcet(const QString& schema)
{
    return otvoritUcet(schema, QStringLiteral("701"), QStringLiteral("Začiatočný účet súvahový"), QStringLiteral("U"),
                       QStringLiteral("702"), "Dal13", "MaDat13");
}

// Restarts the numbering of every invoice and cash book, without a condition. Year 2025 gives
// 2025000001, already ten characters; cash books start without the year. It has to follow
// pokladne, which copies Cislovanie from the closed year.
db::Script SQLPrenosCommands::cislovanie(int rok)
{
    return {{QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ?"),
             {CService::fillOustartText(QStringLiteral("0"), QString::number(rok) + QStringLiteral("000001"), 10)},
             {}},
            {QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = ?"), {QStringLiteral("0000000001")}, {}}};
}

// Refreshes the opening balance of books present in both years. For a repeated Cislo it takes the
// lowest ID, the same choice as pokladne, so both give the same amount. The balance is computed
// from the closed year alone, so repeating the update doesn't add anything up.
db::Statement SQLPrenosCommands::stavyPokladni(const QString& schema)
{
    const QString zp = t(schema, "tbZoznamPokladna");
    return {QStringLiteral("UPDATE tbZoznamPokladna SET PocStav = z.Stav FROM "
                           "(SELECT s.Cislo, %1 AS Stav FROM %2 s "
                           "WHERE s.ID = (SELECT min(x.ID) FROM %2 x WHERE x.Cislo = s.Cislo)) z "
                           "WHERE tbZoznamPokladna.Cislo = z.Cislo")
                .arg(stavPokladne(QStringLiteral("s"), schema), zp),
            {},
            {}};
}

// Clears the closed mark of month 12, relying on the row ID being the month number. The table
// carries no schema, so it acts on the main database of the connection it is run on.
db::Statement SQLPrenosCommands::otvoritDecember()
{
    return {QStringLiteral("UPDATE tbUctObdMes SET Uzatv = 0 WHERE ID = ?"), {12}, {}};
}

// Returns one row when the organisation number matches and none otherwise, so the caller tests for
// a row rather than a value. A NULL Ico doesn't match.
db::Statement SQLPrenosCommands::jeZakaznik50417293()
{
    return {QStringLiteral("SELECT 1 FROM tbOrg WHERE trim(Ico) = ? LIMIT 1"), {QStringLiteral("50417293")}, {}};
}

// A column name can't be bound as a parameter, so it is quoted into the text. SQLite rejects a
// column that already exists, so the caller has to check first; existing rows get NULL in the new
// column.
db::Statement SQLPrenosCommands::doplnitStlpecRozpisu(const QString& stlpec)
{
    return {QStringLiteral("ALTER TABLE tbJednotkyPreRozpis ADD COLUMN %1 TEXT").arg(db::quoteIdentifier(stlpec)), {}, {}};
}
