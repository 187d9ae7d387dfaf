/*
 * Builds the SELECTs that read account values from tbUctOsnova joined to tbRozpocUcty: monthly
 * turnovers, opening balances and balances made of both. A condition builder turns the account
 * text into the WHERE clause and fills the bound values, an expression builder supplies the
 * amounts, and the two are joined into one statement. Account input is bound and only column names
 * and fixed text go into the SQL, so the values must stay in the order of the placeholders. Input
 * that yields no condition or no month range gives an empty statement.
 */
#include "SQLCommandVykazHodnoty.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace {

// Ends in WHERE, so a non-empty condition must follow directly; the expressions and conditions
// below rely on the aliases uo and rp.
const QString kFrom = QStringLiteral(" FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID WHERE ");

// Which side of an account a value is read from.
enum class Strana { MaDat, Dal };

// A month text "01" ... "12" (also "1"); none for anything else.
std::optional<int> mesiac(const QString& text)
{
    const std::optional<qint64> m = sqlcmd::wholeNumber(text);
    // The range is checked before the narrowing cast, and it keeps the column lookups to months 1
    // to 12: "0" and "13" give none.
    if (!m || *m < 1 || *m > 12)
        return std::nullopt;
    return static_cast<int>(*m);
}

// The months od..do; none for a text that is no month or a reversed range.
std::optional<std::pair<int, int>> mesiace(const QString& odMesiac, const QString& doMesiac)
{
    const std::optional<int> od = mesiac(odMesiac);
    const std::optional<int> po = mesiac(doMesiac);
    // Equal ends are a valid range: "03" to "03" reads one month, while "04" to "03" gives none.
    if (!od || !po || *od > *po)
        return std::nullopt;
    return std::make_pair(*od, *po);
}

const std::pair<int, int> kCelyRok{1, 12};

// "coalesce(uo.MaDatJan, 0) + ..." over the months; a turnover written as
// NULL counts 0.
QString sucetMesiacov(QString (*column)(int), std::pair<int, int> months)
{
    // Needs first <= second, which mesiace and kCelyRok ensure; an empty list would leave "()" in
    // the SQL. The outer parentheses let the whole sum be subtracted.
    QStringList scitance;
    for (int m = months.first; m <= months.second; ++m)
        scitance << QStringLiteral("coalesce(uo.%1, 0)").arg(column(m));
    return QLatin1Char('(') + scitance.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

QString obratMaDat(std::pair<int, int> months) { return sucetMesiacov(&sqlcmd::maDatColumn, months); }
QString obratDal(std::pair<int, int> months) { return sucetMesiacov(&sqlcmd::dalColumn, months); }

const QString kPocMaDat = QStringLiteral("coalesce(uo.MaDat, 0)");
const QString kPocDal = QStringLiteral("coalesce(uo.Dal, 0)");

// The opening balance of the side.
QString pocStav(Strana strana)
{
    // With 100 in MaDat and 30 in Dal the result is 70 for Strana::MaDat and -70 for Strana::Dal.
    return strana == Strana::MaDat ? QStringLiteral("(") + kPocMaDat + QStringLiteral(" - ") + kPocDal + QLatin1Char(')')
                                   : QStringLiteral("(") + kPocDal + QStringLiteral(" - ") + kPocMaDat + QLatin1Char(')');
}

// The turnovers of the months of the side, then the opening balance.
QString zostatok(Strana strana, std::pair<int, int> months)
{
    // Turnovers of 500 MaDat and 200 Dal with an opening balance of 100 and 30 give 500 - 200 +
    // (100 - 30) = 370 on the MaDat side and -370 on the Dal side.
    const QString ma = obratMaDat(months);
    const QString dal = obratDal(months);
    return strana == Strana::MaDat ? ma + QStringLiteral(" - ") + dal + QStringLiteral(" + ") + pocStav(strana)
                                   : dal + QStringLiteral(" - ") + ma + QStringLiteral(" + ") + pocStav(strana);
}

// The items of a comma-separated account list, blanks around them and
// empty ones dropped.
QStringList polozky(const QString& synucet)
{
    QStringList out;
    // "501, ,502 " gives "501" and "502". A repeated item stays in the list but does no harm,
    // since IN and OR still match a chart row once.
    for (const QString& p : synucet.split(QLatin1Char(',')))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

// "rp.SyntUcet IN (?, ...)"; none for an empty list.
std::optional<QString> presneUcty(const QString& synucet, QVariantList& values)
{
    const QStringList items = polozky(synucet);
    if (items.isEmpty())
        return std::nullopt;
    QStringList marks;
    // One mark and one value per item, added together so that their counts agree.
    for (const QString& u : items) {
        marks << QStringLiteral("?");
        values << u;
    }
    return QStringLiteral("rp.SyntUcet IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Every synthetic account that begins with an item. A comparison of the
// leading characters rather than LIKE: '%' and '_' in an item stay plain.
std::optional<QString> skupinyUctov(const QString& synucet, QVariantList& values)
{
    const QStringList items = polozky(synucet);
    if (items.isEmpty())
        return std::nullopt;
    QStringList podmienky;
    for (const QString& u : items) {
        // The item is bound twice, once for its length and once for the comparison. "50" takes
        // "501" and "504" but not "150"; overlapping items such as "5" and "50" still return a row
        // once, because the tests are joined by OR.
        podmienky << QStringLiteral("substr(rp.SyntUcet, 1, length(?)) = ?");
        values << u << u;
    }
    return QLatin1Char('(') + podmienky.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// One row per chart row of the condition with the single column Vysledok.
db::Statement vysledok(const QString& expression, const std::optional<QString>& condition, QVariantList values)
{
    // An empty account list ends here; without a condition the SQL would stop after WHERE.
    if (!condition)
        return {};
    // The cast returns a floating-point value even where the stored amounts are integers. The
    // expression holds no placeholders, so the values line up with those of the condition alone.
    return {QStringLiteral("SELECT CAST(") + expression + QStringLiteral(" AS REAL) AS Vysledok") + kFrom + *condition,
            std::move(values), {}};
}

// Balance of exactly the listed accounts over the given months, opening balance included.
db::Statement presne(Strana strana, const QString& synucet, const QString& odMesiac, const QString& doMesiac)
{
    const std::optional<std::pair<int, int>> months = mesiace(odMesiac, doMesiac);
    if (!months)
        return {};
    QVariantList values;
    // Must stay a statement of its own: it fills values, and inside the call below the argument
    // could be copied before it was filled.
    const std::optional<QString> condition = presneUcty(synucet, values);
    return vysledok(zostatok(strana, *months), condition, values);
}

// Balance of account groups by leading characters, over all twelve months.
db::Statement skupinaCelyRok(Strana strana, const QString& synucet)
{
    QVariantList values;
    const std::optional<QString> condition = skupinyUctov(synucet, values);
    return vysledok(zostatok(strana, kCelyRok), condition, values);
}

// Opening balance alone of the listed accounts, so no month range is needed or checked.
db::Statement pocStavPresne(Strana strana, const QString& synucet)
{
    QVariantList values;
    const std::optional<QString> condition = presneUcty(synucet, values);
    return vysledok(pocStav(strana), condition, values);
}

// Opening balance alone, with the accounts chosen by their leading characters.
db::Statement pocStavSkupina(Strana strana, const QString& synucet)
{
    QVariantList values;
    const std::optional<QString> condition = skupinyUctov(synucet, values);
    return vysledok(pocStav(strana), condition, values);
}

// Text made only of blanks counts as not given, which decides the branch taken in vyber.
bool dane(const QString& text) { return !text.trimmed().isEmpty(); }

// The chart rows of a selection (see getVykazy); none for an argument
// combination that selects nothing known, or a bound that is no whole number.
std::optional<QString> vyber(const QString& suFrom, const QString& suTo, const QString& auFrom, const QString& auTo,
                             QVariantList& values)
{
    // Every selection starts from suFrom. Values are appended only once a branch has passed its
    // checks, so a result of none leaves them untouched.
    if (!dane(suFrom))
        return std::nullopt;
    const QString su = suFrom.trimmed();
    if (!dane(suTo) && !dane(auFrom) && !dane(auTo)) {
        values << su;
        return QStringLiteral("rp.SyntUcet = ?");
    }
    // A range of synthetic accounts compares as numbers, unlike the single account above, which
    // compares as text. 501 to 504 includes both ends; a reversed range is valid SQL that matches
    // no row.
    if (dane(suTo) && !dane(auFrom) && !dane(auTo)) {
        const std::optional<qint64> od = sqlcmd::wholeNumber(suFrom);
        const std::optional<qint64> po = sqlcmd::wholeNumber(suTo);
        if (!od || !po)
            return std::nullopt;
        values << *od << *po;
        return QStringLiteral("CAST(rp.SyntUcet AS INTEGER) BETWEEN ? AND ?");
    }
    // Left over are the analytic selections: they allow no suTo, and auTo without auFrom has no
    // lower bound.
    if (dane(suTo) || !dane(auFrom))
        return std::nullopt;
    if (!dane(auTo)) {
        values << su << auFrom.trimmed();
        return QStringLiteral("rp.SyntUcet = ? AND rp.AnalyUcet = ?");
    }
    // Analytic bounds compare as numbers, so leading zeros make no difference: bounds 1 and 20
    // take "001" and "020".
    const std::optional<qint64> od = sqlcmd::wholeNumber(auFrom);
    const std::optional<qint64> po = sqlcmd::wholeNumber(auTo);
    if (!od || !po)
        return std::nullopt;
    values << su << *od << *po;
    // A row without an analytic number is no number of the range (its cast
    // would read 0).
    return QStringLiteral("rp.SyntUcet = ? AND length(trim(rp.AnalyUcet)) > 0"
                          " AND CAST(rp.AnalyUcet AS INTEGER) BETWEEN ? AND ?");
}

// The year balance of a row of a two-sided account, to the cent: a zero
// balance added up in floating point must not fall to the liability side.
const QString kZostatokRoka = QStringLiteral("round((d.VMaDat - d.VDal) + (d.MaDat - d.Dal), 2)");

// The side of the balance sheet a two-sided account's row goes to.
enum class StranaSuvahy { Obe, Aktiva, Pasiva };

// Both two-sided members. suFrom alone: one row per analytic account (with
// the side's sign condition unless both sides are asked for); any other
// selection the chosen rows summed into one.
db::Statement obojstranny(const QString& suFrom, const QString& suTo, const QString& auFrom, const QString& auTo,
                          StranaSuvahy strana)
{
    // Turnovers of 300 and 500 with an opening balance of 150 and 0 give (300 - 500) + (150 - 0) =
    // -50, a row for Pasiva. Zero goes to Aktiva, so the two conditions never share a row.
    QString sign;
    if (strana == StranaSuvahy::Aktiva)
        sign = QStringLiteral(" WHERE ") + kZostatokRoka + QStringLiteral(" >= 0");
    else if (strana == StranaSuvahy::Pasiva)
        sign = QStringLiteral(" WHERE ") + kZostatokRoka + QStringLiteral(" < 0");

    db::Statement st;
    // Fills st.positional directly, as the condition holds the only placeholders of the SQL. On
    // failure a fresh empty statement is returned instead of st.
    const std::optional<QString> condition = vyber(suFrom, suTo, auFrom, auTo, st.positional);
    if (!condition)
        return {};
    // Same test as the first branch of vyber; the two must change together, or the grouping no
    // longer fits the selection.
    const bool poAnalytike = !dane(suTo) && !dane(auFrom) && !dane(auTo);
    // SUM over no rows is NULL, so the coalesce turns it into 0 for a selection that matches
    // nothing.
    const auto sum = [](const QString& e) {
        return QStringLiteral("CAST(coalesce(SUM(") + e + QStringLiteral("), 0) AS REAL)");
    };
    // The sums are computed in a subquery so that the outer WHERE can test them by their names in
    // d.
    st.sql = QStringLiteral("SELECT d.VMaDat, d.VDal, d.MaDat, d.Dal, d.SyntUcet, d.AnalyUcet FROM (SELECT ")
        + sum(obratMaDat(kCelyRok)) + QStringLiteral(" AS VMaDat, ") + sum(obratDal(kCelyRok))
        + QStringLiteral(" AS VDal, ") + sum(kPocMaDat) + QStringLiteral(" AS MaDat, ") + sum(kPocDal)
        + QStringLiteral(" AS Dal, rp.SyntUcet AS SyntUcet, rp.AnalyUcet AS AnalyUcet") + kFrom + *condition;
    // Only the grouped form takes the sign condition and can return no rows. Without GROUP BY the
    // aggregate returns exactly one row, even for an empty selection, and it does so for either
    // side.
    if (poAnalytike)
        st.sql += QStringLiteral(" GROUP BY rp.SyntUcet, rp.AnalyUcet) AS d") + sign
            + QStringLiteral(" ORDER BY d.SyntUcet, d.AnalyUcet");
    else
        st.sql += QStringLiteral(") AS d");
    return st;
}

} // namespace

db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratBezAnalitikyMaDatDal(const QString& synucet,
                                                                                const QString& odMesiac,
                                                                                const QString& doMesiac) const
{
    return presne(Strana::MaDat, synucet, odMesiac, doMesiac);
}

db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratBezAnalitikyDalMaDat(const QString& synucet,
                                                                                const QString& odMesiac,
                                                                                const QString& doMesiac) const
{
    return presne(Strana::Dal, synucet, odMesiac, doMesiac);
}

// The months are accepted but ignored: the result covers the whole year whatever range is passed.
db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratSkupinaSynMaDatDal(const QString& synucet,
                                                                              const QString& /*odMesiac*/,
                                                                              const QString& /*doMesiac*/) const
{
    return skupinaCelyRok(Strana::MaDat, synucet);
}

db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratSkupinaSynDalMaDat(const QString& synucet,
                                                                              const QString& /*odMesiac*/,
                                                                              const QString& /*doMesiac*/) const
{
    return skupinaCelyRok(Strana::Dal, synucet);
}

db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal(const QString& synucet) const
{
    return pocStavPresne(Strana::MaDat, synucet);
}

db::Statement SQLVykazHodnotyCommands::getVykazZiskovAStratBezAnalitikyPocStavyDalMinusMaDat(const QString& synucet) const
{
    return pocStavPresne(Strana::Dal, synucet);
}

// Gives the same statement as getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal: the previous
// period is read from the opening balances, not from turnovers.
db::Statement SQLVykazHodnotyCommands::getPredchObdVykazZiskovAStratBezAnalitikyMaDatDal(const QString& synucet) const
{
    return pocStavPresne(Strana::MaDat, synucet);
}

db::Statement SQLVykazHodnotyCommands::getPredchObdVykazZiskovAStratBezAnalitikyDalMaDat(const QString& synucet) const
{
    return pocStavPresne(Strana::Dal, synucet);
}

// Previous-period value for account groups, again taken from the opening balance, so an item "50"
// covers every account beginning with it.
db::Statement SQLVykazHodnotyCommands::getPredchObdVykazZiskovAStratSkupinaSynMaDatDal(const QString& synucet) const
{
    return pocStavSkupina(Strana::MaDat, synucet);
}

db::Statement SQLVykazHodnotyCommands::getPredchObdVykazZiskovAStratSkupinaSynDalMaDat(const QString& synucet) const
{
    return pocStavSkupina(Strana::Dal, synucet);
}

// Returns turnovers and opening balances as four separate columns, not netted and not summed: a
// selection matching several chart rows gives several result rows, in no set order. Both the month
// range and the selection must be valid, otherwise the statement is empty.
db::Statement SQLVykazHodnotyCommands::getVykazy(const QString& suFrom, const QString& suTo, const QString& auFrom,
                                                 const QString& auTo, const QString& odMesiac,
                                                 const QString& doMesiac) const
{
    const std::optional<std::pair<int, int>> months = mesiace(odMesiac, doMesiac);
    if (!months)
        return {};
    db::Statement st;
    const std::optional<QString> condition = vyber(suFrom, suTo, auFrom, auTo, st.positional);
    if (!condition)
        return {};
    st.sql = QStringLiteral("SELECT CAST(") + obratMaDat(*months) + QStringLiteral(" AS REAL) AS VMaDat, CAST(")
        + obratDal(*months) + QStringLiteral(" AS REAL) AS VDal, CAST(") + kPocMaDat
        + QStringLiteral(" AS REAL) AS MaDat, CAST(") + kPocDal + QStringLiteral(" AS REAL) AS Dal") + kFrom
        + *condition;
    return st;
}

// The side is matched exactly and with case: "A" keeps balances of zero or more, "P" negative
// ones, and anything else, "a" included, gives an empty statement.
db::Statement SQLVykazHodnotyCommands::obojstrannyUcet(const QString& suFrom, const QString& suTo,
                                                       const QString& auFrom, const QString& auTo,
                                                       const QString& activaPassiva) const
{
    if (activaPassiva == QLatin1String("A"))
        return obojstranny(suFrom, suTo, auFrom, auTo, StranaSuvahy::Aktiva);
    if (activaPassiva == QLatin1String("P"))
        return obojstranny(suFrom, suTo, auFrom, auTo, StranaSuvahy::Pasiva);
    return {};
}

// Both sides at once: no sign condition, so each analytic account of a lone suFrom appears
// whatever its balance.
db::Statement SQLVykazHodnotyCommands::obojstrannyUcet20230216(const QString& suFrom, const QString& suTo,
                                                               const QString& auFrom, const QString& auTo) const
{
    return obojstranny(suFrom, suTo, auFrom, auTo, StranaSuvahy::Obe);
}
