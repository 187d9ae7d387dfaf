#include "SQLCommandReports.h"
#include "SQLCommandReportsInternal.h"

#include "DataModuleSupport.h"

#include <QStringList>

#include <array>
#include <mutex>
#include <utility>

namespace {

const QString kSlovakMonths[12] = {
    QStringLiteral("Január"),    QStringLiteral("Február"), QStringLiteral("Marec"),    QStringLiteral("Apríl"),
    QStringLiteral("Máj"),       QStringLiteral("Jún"),     QStringLiteral("Júl"),      QStringLiteral("August"),
    QStringLiteral("September"), QStringLiteral("Október"), QStringLiteral("November"), QStringLiteral("December"),
};

// Ordinary accounts have no kind or another than 'U'; a plain "Druh <> 'U'"
// would drop the ones without a kind.
const QString kNotKindU = QStringLiteral("coalesce(uo.Druh, '') <> 'U'");

using sqlcmd::reports::amount;

// "(a + b + ...)" of the month columns 1..month of one side.
QString yearToDate(int month, QString (*column)(int))
{
    QStringList parts;
    for (int m = 1; m <= month; ++m)
        parts << amount(column(m));
    return QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// The opening balance as an unsigned amount: its debit side when it has one.
QString openingText()
{
    return QStringLiteral("FloatToChar(iif(%1 > 0, round(%1, 2), round(%2, 2)), 8, 2)")
        .arg(amount(QStringLiteral("MaDat")), amount(QStringLiteral("Dal")));
}

// The debit and credit side of the balance after the period, from the
// opening sides and the year-to-date turnovers of the inner select d.
const QString kRemainderSides = QStringLiteral(
    "FloatToChar(iif((d.MaDat - d.Dal) + (d.MaDatRoc - d.DalRoc) > 0,"
    " round((d.MaDat - d.Dal) + (d.MaDatRoc - d.DalRoc), 2), 0.00), 8, 2) AS ZostMadat,"
    " FloatToChar(iif((d.MaDat - d.Dal) + (d.MaDatRoc - d.DalRoc) < 0,"
    " round((-1) * ((d.MaDat - d.Dal) + (d.MaDatRoc - d.DalRoc)), 2), 0.00), 8, 2) AS ZostDal");

// Accounts in their number order.
const QString kAccountOrder = QStringLiteral(" ORDER BY d.SyntUcet, d.AnalyUcet");

// The item ledger's first batch of an account's rows: more than its page
// shows, so that the first page needs no more of a long account.
constexpr int kPrvychRiadkovUctu = 64;

// The month number of the dialog's text when it lies in first..12, else -1.
int monthNumber(const QString& text, int first)
{
    bool ok = false;
    const int m = text.trimmed().toInt(&ok);
    return ok && m >= first && m <= 12 ? m : -1;
}

// The monthly trial balance; `french` swaps the opening sides for the
// second item name.
db::Statement trialBalance(const QString& mesiacID, const QString& UctNullOrNotNull,
                           const QString& VyberUctovPodla, bool french)
{
    const int m = monthNumber(mesiacID, 1);
    if (m < 1)
        return {};
    db::Statement st;
    st.sql = QStringLiteral("SELECT d.SyntUcet, d.AnalyUcet, d.PocStav,"
                            " FloatToChar(d.MaDatRoc, 8, 2) AS MaDatRoc, FloatToChar(d.DalRoc, 8, 2) AS DalRoc,"
                            " FloatToChar(d.MaDatNaMes, 8, 2) AS MaDatNaMes, FloatToChar(d.DalNaMes, 8, 2) AS DalNaMes, ")
             + kRemainderSides
             + QStringLiteral(", d.NazovPolozky, '1' AS jedn, %1"
                              " FROM (SELECT uo.ID, uo.NazovPolozky, uo.NazovPolozkyFr, rp.SyntUcet, rp.AnalyUcet,"
                              " %2 AS MaDat, %3 AS Dal, %4 AS PocStav, %5 AS MaDatRoc, %6 AS DalRoc,"
                              " %7 AS MaDatNaMes, %8 AS DalNaMes"
                              " FROM tbUctOsnova uo, tbRozpocUcty rp"
                              " WHERE uo.RozpUct_FK = rp.ID AND %9) AS d")
                   .arg(french ? QStringLiteral("d.NazovPolozkyFr") : QStringLiteral("d.MaDat, d.Dal"),
                        amount(QStringLiteral("MaDat")), amount(QStringLiteral("Dal")), openingText(),
                        yearToDate(m, sqlcmd::maDatColumn), yearToDate(m, sqlcmd::dalColumn),
                        amount(sqlcmd::maDatColumn(m)), amount(sqlcmd::dalColumn(m)), kNotKindU);

    QStringList where;
    // Any amount counts, whatever its sign: a debit and a credit turnover of
    // the same size must not cancel into "nothing".
    if (UctNullOrNotNull.trimmed() == QLatin1String("1"))
        where << QStringLiteral("(CAST(d.PocStav AS REAL) <> 0 OR d.MaDatRoc <> 0 OR d.DalRoc <> 0"
                                " OR d.MaDatNaMes <> 0 OR d.DalNaMes <> 0)");
    // A plain prefix: '%' and '_' typed by the user are digits of nothing,
    // not wildcards.
    const QString prefix = VyberUctovPodla.trimmed();
    if (!prefix.isEmpty()) {
        where << QStringLiteral("substr(d.SyntUcet, 1, length(?)) = ?");
        st.positional << prefix << prefix;
    }
    if (!where.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    st.sql += kAccountOrder;
    return st;
}

// The synthetic account number compared as a number.
const QString kSyntNumber = QStringLiteral("CAST(rp.SyntUcet AS INTEGER)");

// The inner select of the closing and opening trial balances: accounts
// chosen by `accounts` (over kSyntNumber), with the twelve months'
// turnovers and the period's own columns.
QString periodAccounts(const QString& accounts, const QString& maDatNaMes, const QString& dalNaMes)
{
    return QStringLiteral("SELECT uo.ID, uo.NazovPolozky, uo.NazovPolozkyFr, rp.SyntUcet, rp.AnalyUcet,"
                          " round(%1, 2) AS MaDat, round(%2, 2) AS Dal,"
                          " FloatToChar(iif(round(%1, 2) > 0, round(%1, 2), round(%2, 2)), 8, 2) AS PocStav,"
                          " round(%3, 2) AS MaDatRoc, round(%4, 2) AS DalRoc, %5 AS MaDatNaMes, %6 AS DalNaMes"
                          " FROM tbUctOsnova uo, tbRozpocUcty rp"
                          " WHERE uo.RozpUct_FK = rp.ID AND (%7)")
        .arg(amount(QStringLiteral("MaDat")), amount(QStringLiteral("Dal")), yearToDate(12, sqlcmd::maDatColumn),
             yearToDate(12, sqlcmd::dalColumn), maDatNaMes, dalNaMes, accounts);
}

// The item ledger's texts by account for a month count (k, -1: none): the
// groups and a group's rows.
std::pair<QString, QString> ledgerByAccountTexts(int k)
{
    const QString pocStav2 = k >= 0 ? sqlcmd::reports::balanceAfter(k) : QStringLiteral("NULL");
    const QString suau = QStringLiteral("ru.SyntUcet || '/' || ru.AnalyUcet");

    // Several accounts may share a number (or have none): a group is the
    // number, matched with IS so that a null one is a group too. The group
    // names its accounts, so that its rows find them by their IDs instead of
    // working out every account's number again.
    const QString groups = QStringLiteral("SELECT %1 AS suau, json_group_array(uo.ID) AS ucty"
                                          " FROM tbRozpocUcty ru, tbUctOsnova uo"
                                          " WHERE ru.ID = uo.RozpUct_FK GROUP BY 1 ORDER BY 1")
                               .arg(suau);
    // The entries are found through the account indexes of the journal (the
    // group's accounts are the outer loop), so only the group's rows are
    // read. They are sorted with what the order needs and joined with their
    // account and contra account afterwards, a row at a time, so that a
    // first page reads no more than it shows; the sort's LIMIT keeps its
    // order in the subquery, and CROSS JOIN keeps the sorted rows the outer
    // loop. An account without entries in the period has one row of its own
    // when it has an opening balance. Whether an account has one is worked
    // out once; an entry of nothing is one whose amount shows as 0.00, less
    // than half a cent either way (FloatToChar's rounding, tested without
    // making the text). The days are compared as the values they are (a
    // function's result has no affinity, so the DATE column's numeric one
    // does not try each bound as a number on every entry). A group is sorted
    // a page's rows at a time at first (LIMIT ?5 OFFSET ?6). Every read of a
    // group is spared a temporary table where it can be: the accounts are
    // joined from the group's list, which names each once (an IN list is an
    // index built per read), and the rows find their account among the
    // group's few by a scan (+) rather than an automatic index built per read.
    //
    // The order breaks ties of a number on an account by the row's texts,
    // which are dear to work out for every entry of a long account. So the
    // first batch is cut by number and account alone (k, one row more than
    // the batch): when the row after the batch starts a number of its own
    // (c: the last row of k, alone on its number and account), the batch
    // holds whole numbers, the same rows the full order puts first, so only
    // the rows of k are read whole and sorted fully; that last row sorts
    // after them and the LIMIT leaves it out. When a number runs across the
    // batch's edge, and for the rest of a group, every row is sorted fully
    // (c.cely). The count over k scans its few rows (+) rather than index
    // them.
    const QString period =
        QStringLiteral("coalesce(e.Datum, NULL) >= ?1 AND coalesce(e.Datum, NULL) < ?2");
    const QString shows = QStringLiteral("(e.Ciastka >= 0.005 OR e.Ciastka <= -0.005 OR dd.sPocStavom)");
    const QString noEntries = QStringLiteral(
        "dd.sPocStavom AND NOT EXISTS (SELECT 1 FROM tbUctovDennik e WHERE e.Uct_UctOsn_FK = dd.osnID AND %1)"
        " AND NOT EXISTS (SELECT 1 FROM tbUctovDennik e WHERE e.Pr_UctOsn_FK = dd.osnID AND %1)")
                                  .arg(period);
    const QString rows = QStringLiteral(
        "WITH dd AS (SELECT uo.ID AS osnID, %3 AS suau, %1 AS PocStav, uo.NazovPolozky, %2 AS PocStav2,"
        " CAST(%1 AS REAL) <> 0 AS sPocStavom"
        " FROM json_each(?4) j CROSS JOIN tbUctOsnova uo ON uo.ID = j.value JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK"
        " WHERE %3 IS ?3),"
        " k AS MATERIALIZED (SELECT e.Cislo, dd.osnID AS ucet, 1 AS strana, e.ID"
        " FROM dd CROSS JOIN tbUctovDennik e ON e.Uct_UctOsn_FK = dd.osnID AND %4 WHERE %5"
        " UNION ALL SELECT e.Cislo, dd.osnID, 2, e.ID"
        " FROM dd CROSS JOIN tbUctovDennik e ON e.Pr_UctOsn_FK = dd.osnID AND %4 WHERE %5"
        " UNION ALL SELECT NULL, dd.osnID, NULL, NULL FROM dd WHERE %6"
        " ORDER BY 1, 2 LIMIT iif(?6 = 0 AND ?5 >= 0, ?5 + 1, 0)),"
        " c AS MATERIALIZED (SELECT ?6 > 0 OR ?5 < 0 OR n.n > ?5"
        " AND (SELECT count(*) FROM k WHERE +Cislo IS m.Cislo AND +ucet IS m.ucet) > 1 AS cely"
        " FROM (SELECT count(*) AS n FROM k) n LEFT JOIN (SELECT Cislo, ucet FROM k ORDER BY 1 DESC, 2 DESC LIMIT 1) m),"
        " d AS (SELECT CASE kk.strana WHEN 1 THEN e.Uct_UctOsn_FK WHEN 2 THEN e.Pr_UctOsn_FK END AS osnID,"
        " e.Cislo, e.Datum, e.Popis,"
        " CASE kk.strana WHEN 1 THEN FloatToChar(e.Ciastka, 8, 2) WHEN 2 THEN '0.00' END AS MaDat,"
        " CASE kk.strana WHEN 1 THEN '0.00' WHEN 2 THEN FloatToChar(e.Ciastka, 8, 2) END AS Dal,"
        " CASE kk.strana WHEN 1 THEN e.Pr_UctOsn_FK WHEN 2 THEN e.Uct_UctOsn_FK END AS prID,"
        " e.Dennik_FK, kk.strana, e.ID, kk.ucet"
        " FROM c CROSS JOIN k kk LEFT JOIN tbUctovDennik e ON e.ID = kk.ID"
        " WHERE NOT c.cely"
        " UNION ALL SELECT e.Uct_UctOsn_FK, e.Cislo, e.Datum, e.Popis, FloatToChar(e.Ciastka, 8, 2), '0.00',"
        " e.Pr_UctOsn_FK, e.Dennik_FK, 1, e.ID, dd.osnID"
        " FROM c CROSS JOIN dd CROSS JOIN tbUctovDennik e ON e.Uct_UctOsn_FK = dd.osnID AND %4 WHERE c.cely AND %5"
        " UNION ALL SELECT e.Pr_UctOsn_FK, e.Cislo, e.Datum, e.Popis, '0.00', FloatToChar(e.Ciastka, 8, 2),"
        " e.Uct_UctOsn_FK, e.Dennik_FK, 2, e.ID, dd.osnID"
        " FROM c CROSS JOIN dd CROSS JOIN tbUctovDennik e ON e.Pr_UctOsn_FK = dd.osnID AND %4 WHERE c.cely AND %5"
        " UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, dd.osnID"
        " FROM c CROSS JOIN dd WHERE c.cely AND %6"
        " ORDER BY 2, 11, 3, 4, 5, 6, 7, 8, 9, 10 LIMIT ?5 OFFSET ?6)"
        " SELECT d.osnID, d.Cislo, d.Datum, d.Popis, CASE WHEN d.osnID IS NOT NULL THEN dd.suau END AS uct, d.MaDat,"
        " d.Dal, pr.SyntUcet || '/' || pr.AnalyUcet AS pruct, dd.NazovPolozky, dd.suau, dd.PocStav, d.Dennik_FK,"
        " dd.PocStav2 FROM d CROSS JOIN dd ON +dd.osnID = d.ucet LEFT JOIN tbUctOsnova po ON po.ID = d.prID"
        " LEFT JOIN tbRozpocUcty pr ON pr.ID = po.RozpUct_FK")
                             .arg(openingText(), pocStav2, suau, period, shows, noEntries);
    return {groups, rows};
}

// The texts depend on the month count alone: each is built once a process.
const std::pair<QString, QString>& ledgerByAccount(int k)
{
    static std::array<std::once_flag, 14> once;
    static std::array<std::pair<QString, QString>, 14> texts;
    const size_t i = size_t(k + 1);
    std::call_once(once[i], [k, i] { texts[i] = ledgerByAccountTexts(k); });
    return texts[i];
}

} // namespace

db::Statement SQLCommandReports::getHlavnaKnihaZaObdobie(int mesiacOd, int mesiacDo) const
{
    if (mesiacOd < 1 || mesiacDo > 12 || mesiacDo < mesiacOd)
        return {};
    db::Statement st;
    QStringList blocks;
    for (int i = mesiacOd; i <= mesiacDo; ++i) {
        const QString balance = QStringLiteral("((%1 - %2) + %3 - %4)")
                                    .arg(amount(QStringLiteral("MaDat")), amount(QStringLiteral("Dal")),
                                         yearToDate(i, sqlcmd::maDatColumn), yearToDate(i, sqlcmd::dalColumn));
        blocks << QStringLiteral("SELECT DISTINCT %1 AS ID, rp.SyntUcet, rp.AnalyUcet, uo.NazovPolozky,"
                                 " FloatToChar(%2, 8, 2) AS MaDat, FloatToChar(%3, 8, 2) AS Dal, ? AS Mesiac,"
                                 " FloatToChar(iif(%4 > 0, %4, 0.00), 8, 2) AS ZMaDat,"
                                 " FloatToChar(iif(%4 < 0, %4 * (-1), 0.00), 8, 2) AS ZDal"
                                 " FROM tbRozpocUcty rp, tbUctOsnova uo"
                                 " WHERE uo.RozpUct_FK = rp.ID AND %5")
                      .arg(QString::number(i), amount(sqlcmd::maDatColumn(i)), amount(sqlcmd::dalColumn(i)),
                           balance, kNotKindU);
        st.positional << kSlovakMonths[i - 1];
    }
    // Within a month the accounts in their order, so that a page never
    // depends on how the database happens to read the rows.
    st.sql = blocks.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ID, SyntUcet, AnalyUcet");
    return st;
}

db::Statement SQLCommandReports::getHlavnaKnihaAnalyticZaObdobie(const QString& mesiacID,
                                                                 const QString& UctNullOrNotNull,
                                                                 const QString& VyberUctovPodla) const
{
    return trialBalance(mesiacID, UctNullOrNotNull, VyberUctovPodla, false);
}

db::Statement SQLCommandReports::getHlavnaKnihaFrAnalyticZaObdobie(const QString& mesiacID,
                                                                   const QString& UctNullOrNotNull,
                                                                   const QString& VyberUctovPodla) const
{
    return trialBalance(mesiacID, UctNullOrNotNull, VyberUctovPodla, true);
}

db::Statement SQLCommandReports::getHlavnaKnihaAnalyticZaObdobie13() const
{
    // Balance-sheet and result accounts with the closing entries; their
    // remainders are zero after the closing.
    return {QStringLiteral("SELECT d.SyntUcet, d.AnalyUcet, d.PocStav,"
                           " FloatToChar(d.MaDatRoc, 8, 2) AS MaDatRoc, FloatToChar(d.DalRoc, 8, 2) AS DalRoc,"
                           " FloatToChar(d.MaDatNaMes, 8, 2) AS MaDatNaMes, FloatToChar(d.DalNaMes, 8, 2) AS DalNaMes,"
                           " FloatToChar(0, 8, 2) AS ZostMadat, FloatToChar(0, 8, 2) AS ZostDal,"
                           " d.NazovPolozky, '1' AS jedn, d.MaDat, d.Dal, d.NazovPolozkyFr FROM (")
                + periodAccounts(QStringLiteral("%1 < 700 OR %1 IN (702, 710)").arg(kSyntNumber), amount(QStringLiteral("MaDat13")),
                                 amount(QStringLiteral("Dal13")))
                + QStringLiteral(") AS d") + kAccountOrder,
            {}, {}};
}

db::Statement SQLCommandReports::getHlavnaKnihaAnalyticZaObdobie14() const
{
    // Balance-sheet accounts carry their balance into the opening period;
    // cost and revenue accounts (500-699) start from nothing.
    const QString zero = QStringLiteral("round(0, 2)");
    return {QStringLiteral("SELECT d.SyntUcet, d.AnalyUcet, d.PocStav,"
                           " FloatToChar(d.MaDatRoc, 8, 2) AS MaDatRoc, FloatToChar(d.DalRoc, 8, 2) AS DalRoc,"
                           " FloatToChar(0, 8, 2) AS MaDatNaMes, FloatToChar(0, 8, 2) AS DalNaMes, ")
                + kRemainderSides
                + QStringLiteral(", d.NazovPolozky, '1' AS jedn, d.MaDat, d.Dal, d.NazovPolozkyFr FROM (")
                + periodAccounts(QStringLiteral("%1 < 500 OR %1 IN (702, 710)").arg(kSyntNumber), amount(QStringLiteral("MaDat14")),
                                 amount(QStringLiteral("Dal14")))
                + QStringLiteral(" UNION ALL SELECT uo.ID, uo.NazovPolozky, uo.NazovPolozkyFr, rp.SyntUcet, rp.AnalyUcet,"
                                 " %1 AS MaDat, %1 AS Dal, FloatToChar(0, 8, 2) AS PocStav, %1 AS MaDatRoc,"
                                 " %1 AS DalRoc, %1 AS MaDatNaMes, %1 AS DalNaMes"
                                 " FROM tbUctOsnova uo, tbRozpocUcty rp WHERE uo.RozpUct_FK = rp.ID"
                                 " AND %2 BETWEEN 500 AND 699) AS d")
                      .arg(zero, kSyntNumber)
                + kAccountOrder,
            {}, {}};
}

db::Statement SQLCommandReports::getObratovaProtiuctovaPredvaha(const QString& dtOd, const QString& dtDo,
                                                                const QString& parMonth) const
{
    const std::optional<QVariant> od = sqlcmd::dateOrNone(dtOd);
    const std::optional<QVariant> doo = sqlcmd::dateOrNone(dtDo);
    if (!od || !doo)
        return {};

    // The balance before the period; without a valid month count there is
    // none to show.
    const int k = monthNumber(parMonth, 0);
    const QString pocStav2 = k >= 0 ? sqlcmd::reports::balanceAfter(k) : QStringLiteral("NULL");

    // Each entry of the period on its debit and on its credit account, the
    // other side named as the contra account. Entries are matched to the
    // account by its chart ID, which the account's number text stands for.
    const QString sql = QStringLiteral(
        "WITH e AS (SELECT * FROM tbUctovDennik ud WHERE ud.Datum >= ? AND ud.Datum < ?),"
        " acc AS (SELECT uo.ID, rp.SyntUcet || '/' || rp.AnalyUcet AS suau FROM tbUctOsnova uo, tbRozpocUcty rp"
        " WHERE uo.RozpUct_FK = rp.ID),"
        " d AS (SELECT e.Uct_UctOsn_FK AS osnID, e.Cislo, e.Datum, e.Popis, FloatToChar(e.Ciastka, 8, 2) AS MaDat,"
        " FloatToChar(0.00, 8, 2) AS Dal, e.Pr_UctOsn_FK AS prID, e.Dennik_FK FROM e"
        " UNION ALL SELECT e.Pr_UctOsn_FK, e.Cislo, e.Datum, e.Popis, FloatToChar(0.00, 8, 2),"
        " FloatToChar(e.Ciastka, 8, 2), e.Uct_UctOsn_FK, e.Dennik_FK FROM e),"
        " dd AS (SELECT uo.ID AS osnID, ru.SyntUcet || '/' || ru.AnalyUcet AS suau, %1 AS PocStav,"
        " uo.NazovPolozky, %2 AS PocStav2 FROM tbRozpocUcty ru, tbUctOsnova uo WHERE ru.ID = uo.RozpUct_FK)"
        " SELECT * FROM (SELECT d.osnID, d.Cislo, d.Datum, d.Popis,"
        " CASE WHEN d.osnID IS NOT NULL THEN dd.suau END AS uct, d.MaDat, d.Dal, pr.suau AS pruct,"
        " dd.NazovPolozky, dd.suau, dd.PocStav, d.Dennik_FK, dd.PocStav2"
        " FROM dd LEFT JOIN d ON d.osnID = dd.osnID LEFT JOIN acc pr ON pr.ID = d.prID) AS df"
        " WHERE CAST(df.PocStav AS REAL) <> 0 OR CAST(df.MaDat AS REAL) <> 0 OR CAST(df.Dal AS REAL) <> 0"
        " ORDER BY df.suau, df.Cislo")
                            .arg(openingText(), pocStav2);
    return {sql, {*od, *doo}, {}};
}

db::GroupedStatement SQLCommandReports::getObratovaProtiuctovaPredvahaPoUctoch(const QString& dtOd,
                                                                             const QString& dtDo,
                                                                             const QString& parMonth) const
{
    const std::optional<QVariant> od = sqlcmd::dateOrNone(dtOd);
    const std::optional<QVariant> doo = sqlcmd::dateOrNone(dtDo);
    if (!od || !doo)
        return {};
    const auto& [groups, rows] = ledgerByAccount(monthNumber(parMonth, 0));
    return {{groups, {}, {}}, {rows, {*od, *doo}, {}}, kPrvychRiadkovUctu};
}

namespace sqlcmd::reports {

QString amount(const QString& column)
{
    return QStringLiteral("coalesce(uo.%1, 0)").arg(column);
}

QString balanceAfter(int month)
{
    QString out = QStringLiteral("((%1 - %2)").arg(amount(QStringLiteral("MaDat")), amount(QStringLiteral("Dal")));
    for (int m = 1; m <= month; ++m)
        out += QStringLiteral(" + (%1 - %2)").arg(amount(sqlcmd::maDatColumn(m)), amount(sqlcmd::dalColumn(m)));
    return out + QLatin1Char(')');
}

QString Params::value(const QVariant& v)
{
    st_.positional << v;
    return QStringLiteral("?%1").arg(st_.positional.size());
}

QString Params::code(const QString& typ)
{
    auto it = codes_.constFind(typ);
    if (it == codes_.constEnd())
        it = codes_.insert(typ, value(typ));
    return *it;
}

QString Params::codes(const QStringList& types)
{
    QStringList marks;
    for (const QString& t : types)
        marks << code(t);
    return marks.join(QStringLiteral(", "));
}

bool periodBounds(const QString& from, const QString& to, QVariant& isoFrom, QVariant& isoTo)
{
    const std::optional<QVariant> f = sqlcmd::dateOrNone(from);
    const std::optional<QVariant> t = sqlcmd::dateOrNone(to);
    if (!f || !t)
        return false;
    isoFrom = *f;
    isoTo = *t;
    return true;
}

QStringList types(std::initializer_list<const char*> codes)
{
    QStringList out;
    for (const char* c : codes)
        out << QString::fromLatin1(c);
    return out;
}

QStringList typesUpToJune2025(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows)
        out << datamodule::typyRiadku(datamodule::RozlozenieSadzieb::Do06_2025, QString::fromLatin1(r));
    return out;
}

const QString kValidInvoice = QStringLiteral(
    "coalesce(fakt.OldYear, 0) = 0 AND coalesce(fakt.Zalohova, 0) = 0 AND coalesce(fakt.Storno, 0) = 0");

QString vatSelect(const QString& danT, const QString& rows, bool byType)
{
    const QString type = byType ? QStringLiteral(", rdph.DanTyp") : QString();
    return QStringLiteral("SELECT rdph.TableID, rdph.TableInID, sdph.Typ, sdph.Popis, rdph.SadzdbaDane,"
                          " TOTAL(rdph.ZakladDane) AS ZakladDane, TOTAL(rdph.SumaDPH) AS SumaDPH, %1 AS DanT%2"
                          " FROM tbRozpisDPH rdph JOIN tbSadzDph sdph ON sdph.ID = rdph.SadzbaDPHID"
                          " WHERE %3"
                          " GROUP BY rdph.TableID, rdph.TableInID, sdph.Typ, sdph.Popis, rdph.SadzdbaDane, %1%2")
        .arg(danT, type, rows);
}

} // namespace sqlcmd::reports
