#include "SQLCommandReports.h"
#include "SQLCommandReportsInternal.h"
#include "SQLCommandUzavierka.h"

#include <optional>

namespace {

using sqlcmd::dateOrNone;
using sqlcmd::wholeNumber;
using sqlcmd::reports::Params;
using sqlcmd::reports::periodBounds;

// What is paid on the invoices of one book, by the rule that keeps Uhrada
// (SQLUzavierkaCommands::uhradaZaznamu), each entry on the side that names
// an invoice of the book. Optionally only invoices booked from dtFrom on.
// The books of the pair: received (50, 52) or issued (51, 53).
db::Statement paidOfBook(const QString& dtFrom, const QString& DennikCislo, bool vystavene)
{
    const std::optional<qint64> kniha = wholeNumber(DennikCislo);
    const qint64 prva = vystavene ? 51 : 50;
    if (!kniha || (*kniha != prva && *kniha != prva + 2))
        return {};
    std::optional<QVariant> od;
    if (!dtFrom.trimmed().isEmpty()) {
        od = dateOrNone(dtFrom);
        if (!od)
            return {};
    }
    db::Statement st;
    Params p(st);
    const QString book = p.value(*kniha);
    const QString from = od ? QStringLiteral(" AND kf.DatumZaknihovania >= %1").arg(p.value(*od)) : QString();
    const auto part = [&](bool dal) {
        const QString s = dal ? QStringLiteral("Pr_") : QString();
        return QStringLiteral("SELECT %3 AS c FROM tbUctovDennik ud"
                              " JOIN tbKnihFaktur kf ON kf.ID = ud.%1Fakt_FK AND kf.DennikCislo = ud.%1FaktKnih"
                              " WHERE ud.%1FaktKnih = %2 AND %4%5")
            .arg(s, book, SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("ud"), dal),
                 SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), dal), from);
    };
    // One row for a book with payments, none without.
    st.sql = QStringLiteral("SELECT %1 AS %2, RoundD(total(p.c), 2) AS Ciastka FROM (%3 UNION ALL %4) p"
                            " GROUP BY 1")
                 .arg(book, vystavene ? QStringLiteral("Pr_FaktKnih") : QStringLiteral("FaktKnih"), part(false),
                      part(true));
    return st;
}

// The entries of [dtFrom, dtTo) that two complementary selections take,
// every column with "ff" (the account) and the extra columns given, by
// date. Dates that are no dates give an empty statement; a period that ends
// before it starts gives no row.
struct Selection {
    QString columns; // further columns, each with its leading comma
    QString where;
};

db::Statement entryList(const QString& dtFrom, const QString& dtTo, const QString& ff, const Selection& first,
                        const Selection& second)
{
    QVariant od, po;
    if (!periodBounds(dtFrom, dtTo, od, po))
        return {};
    db::Statement st;
    Params p(st);
    const QString period =
        QStringLiteral("ud.Datum >= %1 AND ud.Datum < %2").arg(p.value(od), p.value(po));
    const QString select = QStringLiteral("SELECT ud.*, '%1' AS ff%2 FROM tbUctovDennik ud WHERE %3 AND %4");
    st.sql = select.arg(ff, first.columns, period, first.where) + QStringLiteral(" UNION ALL ")
             + select.arg(ff, second.columns, period, second.where)
             + QStringLiteral(" ORDER BY Datum, ID");
    return st;
}

} // namespace

db::Statement SQLCommandReports::getUhradaPreKnihFaktur311By(const QString& dtFrom, const QString& DennikCislo) const
{
    return paidOfBook(dtFrom, DennikCislo, true);
}

db::Statement SQLCommandReports::getUhradaPreKnihFaktur321By(const QString& dtFrom, const QString& DennikCislo) const
{
    return paidOfBook(dtFrom, DennikCislo, false);
}

// Payments by the rule of Uhrada (SQLUzavierkaCommands::platiZaznam), each
// entry once: the first selection on the pair's paying side (offsets
// between two documents of the pair among them), the second the refunds on
// its posting side.
static QString refundOf(bool dal, const char* books)
{
    return QStringLiteral("ud.%1FaktKnih IN (%2) AND %3 AND NOT coalesce(ud.%4FaktKnih IN (%2), 0)")
        .arg(dal ? QStringLiteral("Pr_") : QString(), QLatin1String(books),
             SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), dal), dal ? QString() : QStringLiteral("Pr_"));
}

db::Statement SQLCommandReports::getTlacUhrada311By(const QString& dtFrom, const QString& dtTo) const
{
    return entryList(dtFrom, dtTo, QStringLiteral("311"),
                     {{}, QStringLiteral("ud.Pr_FaktKnih IN (51, 53) AND ")
                              + SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), true)},
                     {{}, refundOf(false, "51, 53")});
}

db::Statement SQLCommandReports::getTlacUhrada321By(const QString& dtFrom, const QString& dtTo) const
{
    return entryList(dtFrom, dtTo, QStringLiteral("321"),
                     {{}, QStringLiteral("ud.FaktKnih IN (50, 52) AND ")
                              + SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), false)},
                     {{}, refundOf(true, "50, 52")});
}

// The documents' postings ('za', SQLUzavierkaCommands::zauctujeDoklad,
// whatever the journal) and what pays them on that side ('uh': offsets
// between two documents of the pair, refunds).
db::Statement SQLCommandReports::getTlacZauctovanie311By(const QString& dtFrom, const QString& dtTo) const
{
    return entryList(dtFrom, dtTo, QStringLiteral("311"),
                     {QStringLiteral(", 'za' AS zauctUhr"),
                      QStringLiteral("ud.FaktKnih IN (51, 53) AND ")
                          + SQLUzavierkaCommands::nieJeUhradou(QStringLiteral("ud"), false)},
                     {QStringLiteral(", 'uh'"), QStringLiteral("ud.FaktKnih IN (51, 53) AND ")
                                                     + SQLUzavierkaCommands::platiNaVlastnejStrane(QStringLiteral("ud"),
                                                                                                   false)});
}

db::Statement SQLCommandReports::getTlacZauctovanie321By(const QString& dtFrom, const QString& dtTo) const
{
    return entryList(dtFrom, dtTo, QStringLiteral("321"),
                     {QStringLiteral(", 'za' AS zauctUhr"),
                      QStringLiteral("ud.Pr_FaktKnih IN (50, 52) AND ")
                          + SQLUzavierkaCommands::nieJeUhradou(QStringLiteral("ud"), true)},
                     {QStringLiteral(", 'uh'"), QStringLiteral("ud.Pr_FaktKnih IN (50, 52) AND ")
                                                     + SQLUzavierkaCommands::platiNaVlastnejStrane(QStringLiteral("ud"),
                                                                                                   true)});
}

db::Statement SQLCommandReports::getBuducorocneFaktury() const
{
    // U once per invoice, in a materialised step of IDs and amounts only, so
    // that the open rule and the column do not each compute it; the payment
    // test runs only for an open invoice whose U is 0, to tell "never paid"
    // (no Ciastka) from it.
    const QString sql = QStringLiteral(
        "WITH p AS MATERIALIZED (SELECT fakt.ID, fakt.SumSDph, %1 AS U FROM tbKnihFaktur fakt"
        " WHERE coalesce(fakt.Zalohova, 0) = 0 AND coalesce(fakt.Storno, 0) = 0)"
        " SELECT d.DennikCislo, d.Cislo, GetDateInCHAR(d.DatumVystav) AS DatumVystav,"
        " GetDateInCHAR(d.DatumSplat) AS DatumSplat, GetDateInCHAR(d.DatumZauct) AS DatumZauct,"
        " FloatToChar(d.SumBezDph, 8, 2) AS SumBezDph, FloatToChar(d.SumaDph, 8, 2) AS SumaDph,"
        " FloatToChar(d.SumSDph, 8, 2) AS SumSDph,"
        " CASE WHEN p.U <> 0 OR %2 THEN FloatToChar(p.U, 8, 2) END AS Ciastka,"
        " d.VarSymb, d.SpecSymb, d.CisloDokladu, d.KonsSymb, d.CisloObjednavky, d.Popis, d.HoreText, d.DoleText,"
        " d.VystavilPriezviskoMeno, d.VystavilTelefon, d.FormaUhrady, d.DodaciListCislo"
        " FROM p JOIN tbKnihFaktur d ON d.ID = p.ID WHERE %3 ORDER BY d.DennikCislo, d.Cislo, d.ID");
    return {sql.arg(SQLUzavierkaCommands::zaplateneNaFakture(QStringLiteral("fakt")),
                    SQLUzavierkaCommands::maUhraduFaktura(QStringLiteral("d")),
                    SQLUzavierkaCommands::otvorenaPodmienka(QStringLiteral("p.SumSDph"), QStringLiteral("p.U"))),
            {},
            {}};
}
