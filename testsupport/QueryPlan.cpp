/*
 * Shows how SQLite means to run a statement and which statements a piece of work really ran. The
 * plan is read as rows that name their parent step; the search for slow steps climbs those parents
 * to learn whether a step is repeated per outer row. The statement list comes from SQLite's trace
 * callback, set on the connection only while the work runs.
 */
#include "QueryPlan.h"

#include "DbQuery.h"
#include "SQLCommandBase.h"

#include <sqlite3.h>

namespace testsupport {

QList<PlanStep> queryPlan(db::Connection& conn, const db::Statement& statement)
{
    // Working on a copy keeps the bound values with the prefixed text and leaves the caller's
    // statement as it was.
    db::Statement plan = statement;
    plan.sql = QStringLiteral("EXPLAIN QUERY PLAN ") + plan.sql;
    QList<PlanStep> out;
    db::Query q = sqlcmd::openQuery(conn, plan);
    while (q.next())
        out << PlanStep{q.asInt(QStringLiteral("id")), q.asInt(QStringLiteral("parent")),
                        q.asString(QStringLiteral("detail"))};
    return out;
}

QString planText(const QList<PlanStep>& plan)
{
    QStringList steps;
    for (const PlanStep& s : plan)
        steps << s.detail;
    return steps.join(QStringLiteral(" | "));
}

QStringList slowPlanSteps(db::Connection& conn, const db::Statement& statement, const QRegularExpression& scan)
{
    const QList<PlanStep> plan = queryPlan(conn, statement);
    QHash<int, const PlanStep*> byId;
    // The map points into plan, which must stay unchanged while the map is used.
    for (const PlanStep& s : plan)
        byId.insert(s.id, &s);
    QStringList out;
    for (const PlanStep& s : plan) {
        // An index built for one run is reported whatever table it is for; scan is asked only
        // after this.
        if (s.detail.contains(QLatin1String("AUTOMATIC")))
            out << s.detail;
        if (!scan.match(s.detail).hasMatch())
            continue;
        // A step inside a correlated subquery runs once per row of the step above.
        bool correlated = false;
        // Climbs until a parent id names no step. For step 7 under step 4, "CORRELATED SCALAR
        // SUBQUERY 1", whose parent is 0, it marks 7 as correlated at 4 and stops at 0.
        for (int p = s.parent; byId.contains(p); p = byId.value(p)->parent)
            correlated = correlated || byId.value(p)->detail.startsWith(QLatin1String("CORRELATED"));
        if (!s.detail.contains(QLatin1String("INDEX")) || correlated)
            out << s.detail;
    }
    return out;
}

namespace {

int traced(unsigned, void* context, void*, void* text)
{
    // A trigger's run is told as a comment naming it.
    const QString sql = QString::fromUtf8(static_cast<const char*>(text));
    if (!sql.startsWith(QLatin1String("--")))
        static_cast<QStringList*>(context)->append(sql);
    return 0;
}

} // namespace

QStringList statementsRun(db::Connection& conn, const std::function<void()>& work)
{
    QStringList out;
    // SQLite keeps the address of out, so the trace must be taken off before this function ends,
    // also when work throws.
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_STMT, traced, &out);
    try {
        work();
    } catch (...) {
        sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    return out;
}

} // namespace testsupport
