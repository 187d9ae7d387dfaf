/*
 * Builds the SELECT statements that find journal rows posting or paying owing invoices, without
 * running them. The public members only choose the pair of books by a flag; zauctovanie and uhrada
 * assemble the text from tabulka, the book list and the rules of SQLUzavierkaCommands. Schema
 * names are spliced into the SQL after a check, while years and IDs travel as bound values. The
 * text and its value list must therefore stay in step: a condition that appends values has to
 * appear once, at the matching place among the placeholders.
 */
#include "UzavierkaTbUctovDennikU.h"

#include "PlatformErrors.h"
#include "SQLCommandUzavierka.h"

#include <QRegularExpression>

namespace {

// The journal columns are listed under the alias ud because both joined tables have an ID; the
// invoice's own is selected separately as dlhjuceFakturyID.
const QString kStlpce = QStringLiteral(
    "ud.ID, ud.Dennik_FK, ud.Cislo, ud.Datum, ud.Popis, ud.PredkTyp_FK, ud.Uct_UctOsn_FK, ud.Pr_UctOsn_FK, ud.HS, "
    "ud.Ciastka, ud.FaktKnih, ud.VarSymb, ud.Fakt_FK, ud.Pr_FaktKnih, ud.Pr_VarSymb, ud.Pr_Fakt_FK, ud.RozpPlan_FK, "
    "ud.RozpPlanPopis, ud.Plnenie, ud.CezKniha");

// The books of a pair: received (50, 52) or issued (51, 53) documents.
QString knihy(bool vystavene)
{
    return vystavene ? QStringLiteral("51, 53") : QStringLiteral("50, 52");
}

QString plainSchema(const QString& schema)
{
    // SQL cannot bind a schema name, so this check guards the splicing: "stary" passes, "a.b" and
    // "1a" throw. The \z matters, since $ would also accept a trailing line break. An empty schema
    // passes and means the connection's own database.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\z"));
    if (!schema.isEmpty() && !plain.match(schema).hasMatch())
        throw platform::ConvertError(QStringLiteral("'%1' nie je názov databázy").arg(schema));
    return schema;
}

// A row that names two owing invoices, one on each side, comes twice, with a different
// dlhjuceFakturyID each time; the ordering keeps the two together.
db::Statement zauctovanie(const QString& schema, const QList<int>& roky, bool vystavene)
{
    db::Statement st;
    // Appends the years to st.positional, so the condition must go into the SQL exactly once, as
    // %5. The arguments are replaced in one arg call because this text itself contains '%Y' and
    // other SQL that must not be scanned again for place markers.
    const QString podmienka = CUzavierkaTbUctovDennik::dlhujucaFakturaPodmienka(schema, roky, st.positional);
    // Each side on its own index; a row naming the invoice on both sides
    // still comes once for it. The rows made through the pair's books, and
    // the invoice's postings made elsewhere (SQLUzavierkaCommands::
    // zauctujeDoklad), so that the next year holds what posts it.
    st.sql = QStringLiteral("SELECT fakt.ID AS dlhjuceFakturyID, %1 FROM %2 fakt JOIN %3 ud ON "
                            "((ud.FaktKnih = fakt.DennikCislo AND ud.Fakt_FK = fakt.ID) "
                            "OR (ud.Pr_FaktKnih = fakt.DennikCislo AND ud.Pr_Fakt_FK = fakt.ID)) "
                            "WHERE fakt.DennikCislo IN (%4) AND (ud.CezKniha IN (%4) OR %6) AND %5 "
                            "ORDER BY ud.ID, fakt.ID")
                 .arg(kStlpce, CUzavierkaTbUctovDennik::tabulka(schema, QStringLiteral("tbKnihFaktur")),
                      CUzavierkaTbUctovDennik::tabulka(schema, QStringLiteral("tbUctovDennik")), knihy(vystavene),
                      podmienka,
                      SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("ud"), QStringLiteral("fakt.DennikCislo"),
                                                           QStringLiteral("fakt.ID"), !vystavene, true,
                                                           plainSchema(schema)));
    return st;
}

// The rows that pay the invoice by the rule of the open condition (and of
// the Uhrada the next year keeps from them): SQLUzavierkaCommands::platiZaznam.
db::Statement uhrada(const QString& schema, qint64 id, bool vystavene)
{
    // Checked before use because the name goes to platiZaznam as well as to tabulka. The second
    // check inside tabulka changes nothing.
    const QString s = plainSchema(schema);
    // The payment rule is tested per side, inside the OR, so a row counts only if it pays through
    // the side on which it names this invoice.
    const QString sql =
        QStringLiteral("SELECT ud.* FROM %1 fakt JOIN %2 ud ON "
                       "((ud.FaktKnih = fakt.DennikCislo AND ud.Fakt_FK = fakt.ID AND %4) "
                       "OR (ud.Pr_FaktKnih = fakt.DennikCislo AND ud.Pr_Fakt_FK = fakt.ID AND %5)) "
                       "WHERE fakt.ID = ? AND fakt.DennikCislo IN (%3) "
                       "ORDER BY ud.ID")
            .arg(CUzavierkaTbUctovDennik::tabulka(s, QStringLiteral("tbKnihFaktur")),
                 CUzavierkaTbUctovDennik::tabulka(s, QStringLiteral("tbUctovDennik")), knihy(vystavene),
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), false, s),
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), true, s));
    return {sql, {id}, {}};
}

} // namespace

const CUzavierkaTbUctovDennik& CUzavierkaTbUctovDennik::instance()
{
    // Created on first use, with thread-safe initialisation. The class has no data members, so
    // sharing one constant object carries no state between callers.
    static const CUzavierkaTbUctovDennik one;
    return one;
}

QString CUzavierkaTbUctovDennik::tabulka(const QString& schema, const QString& table)
{
    const QString s = plainSchema(schema);
    return s.isEmpty() ? table : s + QLatin1Char('.') + table;
}

// Values already in the list are kept and the years are added behind them. A caller must therefore
// place the returned text after the placeholders of those earlier values.
QString CUzavierkaTbUctovDennik::dlhujucaFakturaPodmienka(const QString& schema, const QList<int>& roky,
                                                          QVariantList& values)
{
    // Widened to qint64 because that is the list type handed to idPlaceholders.
    QList<qint64> r;
    for (int rok : roky)
        r << rok;
    const QString roks = db::idPlaceholders(r, values);
    // A NULL Zalohova counts as no advance invoice. strftime yields text, and the cast makes it
    // comparable with the bound integers: '2023' as text would not equal 2023. A missing or
    // unreadable DatumVystav gives NULL there, so such an invoice is left out.
    return QStringLiteral("coalesce(fakt.Zalohova, 0) = 0 AND CAST(strftime('%Y', fakt.DatumVystav) AS INTEGER) IN (%1)"
                          " AND %2")
        .arg(roks, SQLUzavierkaCommands::dlhujucaFaktura(QStringLiteral("fakt"), plainSchema(schema)));
}

QString CUzavierkaTbUctovDennik::dlhujuceFaktury(const QString& schema, const QList<int>& roky, QVariantList& values)
{
    const QString podmienka = dlhujucaFakturaPodmienka(schema, roky, values);
    return QStringLiteral("SELECT fakt.ID, fakt.DennikCislo FROM %1 fakt WHERE %2")
        .arg(tabulka(schema, QStringLiteral("tbKnihFaktur")), podmienka);
}

db::Statement CUzavierkaTbUctovDennik::getSQLNezaplateneZauctovanieDennika5052(const QString& schema,
                                                                              const QList<int>& roky) const
{
    return zauctovanie(schema, roky, false);
}

db::Statement CUzavierkaTbUctovDennik::getSQLNezaplateneZauctovanieDennika5153(const QString& schema,
                                                                              const QList<int>& roky) const
{
    return zauctovanie(schema, roky, true);
}

db::Statement CUzavierkaTbUctovDennik::getSQLNezaplateneUhradaDennika5052(const QString& schema,
                                                                         qint64 parDhjuceFakturyID) const
{
    return uhrada(schema, parDhjuceFakturyID, false);
}

// An ID that belongs to books 50 or 52 gives an empty result here, not an error, because the book
// list is part of the WHERE clause.
db::Statement CUzavierkaTbUctovDennik::getSQLNezaplateneUhradaDennika5153(const QString& schema,
                                                                         qint64 parDhjuceFakturyID) const
{
    return uhrada(schema, parDhjuceFakturyID, true);
}
