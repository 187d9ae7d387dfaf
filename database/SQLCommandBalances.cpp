/*
 * Builds the SQL for opening balances, account lists and the account card, and hands it back as
 * db::Statement values without running anything. Most methods that take IDs or dates parse them
 * first and return an empty statement when one does not parse, so the caller has to check for that
 * before running it. The balance update instead goes through sqlcmd::updateExistingRow, which
 * throws on a text that is no number. The card and its totals share one argument parser and one
 * entry condition, so both cover the same journal rows.
 */
#include "SQLCommandBalances.h"

#include "SQLCommandBase.h"

#include <optional>

namespace {

using sqlcmd::dateOrNone;
using sqlcmd::wholeNumber;

// Ends inside a WHERE clause, so whatever a caller appends must start with AND or be an ORDER BY.
const QString kPocStavFrom = QStringLiteral(" FROM tbUctOsnova uo, tbRozpocUcty rp"
                                            " WHERE uo.RozpUct_FK = rp.ID AND NOT (rp.SyntUcet = '701')");

// The entries of the card (account ?1): in the period ?2..?3, this year's own.
const QString kCardEntries = QStringLiteral("ud.Datum >= ?2 AND ud.Datum < ?3 AND coalesce(ud.OldYear, 0) = 0");

struct CardArgs {
    qint64 id = 0;
    QVariant from;
    QVariant to;
};

std::optional<CardArgs> cardArgs(const QString& UctOsn_FK, const QString& from, const QString& to)
{
    const std::optional<qint64> id = wholeNumber(UctOsn_FK);
    const std::optional<QVariant> od = dateOrNone(from);
    const std::optional<QVariant> doo = dateOrNone(to);
    if (!id || !od || !doo)
        return std::nullopt;
    return CardArgs{*id, *od, *doo};
}

} // namespace

db::Statement SQLBalancesCommands::getTbUctOsnovaPocStav2(const QString& lastId) const
{
    db::Statement st{QStringLiteral("SELECT uo.ID, rp.SyntUcet, rp.AnalyUcet, uo.NazovPolozky,"
                                    " RoundD(uo.MaDat, 2) AS MaDat, RoundD(uo.Dal, 2) AS Dal")
                         + kPocStavFrom,
                     {},
                     {}};
    // A blank lastId means the whole list, while a text that is no number gives an empty statement
    // instead of silently listing everything.
    if (!lastId.trimmed().isEmpty()) {
        const std::optional<qint64> id = wholeNumber(lastId);
        if (!id)
            return {};
        st.sql += QStringLiteral(" AND uo.ID > ?");
        st.positional << *id;
    }
    return st;
}

db::Statement SQLBalancesCommands::getTbUctOsnovaPocStavPriEdit(const QString& lastId) const
{
    // Here lastId is the exact row ID, not a lower bound, and a blank one is refused. The shared
    // condition still applies, so a row of account 701 is not found.
    const std::optional<qint64> id = wholeNumber(lastId);
    if (!id)
        return {};
    return {QStringLiteral("SELECT uo.ID, rp.SyntUcet, rp.AnalyUcet, uo.NazovPolozky, uo.MaDat, uo.Dal") + kPocStavFrom
                + QStringLiteral(" AND uo.ID = ?"),
            {*id},
            {}};
}

db::Statement SQLBalancesCommands::getSucetTbUctOsnovaPocStav() const
{
    // SQLite's total() skips NULLs and gives 0.0 for no rows, where sum() would give NULL.
    return {QStringLiteral("SELECT FloatToChar(total(uo.MaDat), 8, 2) AS MaDat, FloatToChar(total(uo.Dal), 8, 2) AS Dal"
                           " FROM tbUctOsnova uo, tbRozpocUcty rp WHERE uo.RozpUct_FK = rp.ID"),
            {},
            {}};
}

// An empty amount is stored as NULL, not as 0.
db::Statement SQLBalancesCommands::getInsertIntoTbUctOsnovaPocStav(const QString& ID, const QString& MaDat,
                                                                   const QString& Dal) const
{
    // Only the balance of an account that exists: a new row would be a chart
    // row without a number or a name.
    return sqlcmd::updateExistingRow(QStringLiteral("tbUctOsnova"), ID,
                                     {{QStringLiteral("MaDat"), MaDat, sqlcmd::Kind::Number},
                                      {QStringLiteral("Dal"), Dal, sqlcmd::Kind::Number}});
}

db::Statement SQLBalancesCommands::getTbUctOsnovaStavyNaUctochLenUcty() const
{
    // Without coalesce, a NULL Druh compared with 'U' would yield NULL and the row would drop out
    // of the list.
    return {QStringLiteral("SELECT DISTINCT uo.ID, rp.SyntUcet, rp.AnalyUcet, uo.NazovPolozky, uo.MaDat, uo.Dal"
                           " FROM tbRozpocUcty rp, tbUctOsnova uo"
                           " WHERE uo.RozpUct_FK = rp.ID AND coalesce(uo.Druh, '') <> 'U'"
                           " ORDER BY rp.SyntUcet, rp.AnalyUcet, uo.ID"),
            {},
            {}};
}

db::Statement SQLBalancesCommands::getTbUctOsnovaStavyNaUctochLenObraty3(const QString& ID) const
{
    const std::optional<qint64> id = wholeNumber(ID);
    if (!id)
        return {};
    return {QStringLiteral("SELECT * FROM tbUctOsnova WHERE ID = ? AND coalesce(Druh, '') <> 'U'"), {*id}, {}};
}

// The numbered marks let three bound values serve every repeat of ?1 to ?3, so the values must
// stay in the order id, from, to. For account 5, an entry of 100 with 5 in Uct_UctOsn_FK and 9 in
// Pr_UctOsn_FK gives MaDat 100 and Dal 0.
db::Statement SQLBalancesCommands::getKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                                            const QString& UctNaMesiacFKTo) const
{
    const std::optional<CardArgs> a = cardArgs(UctOsn_FK, UctNaMesiacFKFrom, UctNaMesiacFKTo);
    if (!a)
        return {};
    // The two sides as a union, so that each is read through its own
    // account index; an entry on both sides is one row.
    return {QStringLiteral("SELECT ud.ID, ud.Dennik_FK, ud.Cislo, ud.Datum,"
                           " iif(ud.Uct_UctOsn_FK = ?1, coalesce(ud.Ciastka, 0), 0.0) AS MaDat,"
                           " iif(ud.Pr_UctOsn_FK = ?1, coalesce(ud.Ciastka, 0), 0.0) AS Dal, ud.Popis"
                           " FROM tbUctovDennik ud WHERE ud.ID IN ("
                           "SELECT ud.ID FROM tbUctovDennik ud WHERE ud.Uct_UctOsn_FK = ?1 AND %1"
                           " UNION SELECT ud.ID FROM tbUctovDennik ud WHERE ud.Pr_UctOsn_FK = ?1 AND %1)"
                           " ORDER BY ud.Datum, ud.ID")
                .arg(kCardEntries),
            {a->id, a->from, a->to},
            {}};
}

db::Statement SQLBalancesCommands::getSumKonta(const QString& UctOsn_FK, const QString& UctNaMesiacFKFrom,
                                               const QString& UctNaMesiacFKTo) const
{
    const std::optional<CardArgs> a = cardArgs(UctOsn_FK, UctNaMesiacFKFrom, UctNaMesiacFKTo);
    if (!a)
        return {};
    // Each side is summed on its own, so an entry of 100 with the account on both sides adds 100
    // to both, just as the card shows it.
    return {QStringLiteral("SELECT RoundD((SELECT total(ud.Ciastka) FROM tbUctovDennik ud"
                           " WHERE ud.Uct_UctOsn_FK = ?1 AND %1), 2) AS MaDat,"
                           " RoundD((SELECT total(ud.Ciastka) FROM tbUctovDennik ud"
                           " WHERE ud.Pr_UctOsn_FK = ?1 AND %1), 2) AS Dal")
                .arg(kCardEntries),
            {a->id, a->from, a->to},
            {}};
}
