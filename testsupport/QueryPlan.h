#pragma once
#include "DbConnection.h"
#include "DbStatement.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// One step of a statement's query plan, with the step it belongs to.
struct PlanStep {
    int id = 0;
    int parent = 0;
    QString detail;
};

// The plan SQLite makes for a statement (EXPLAIN QUERY PLAN), unbound values
// taken as NULL.
QList<PlanStep> queryPlan(db::Connection& conn, const db::Statement& statement);

// The steps of a plan, " | " between them, for a failure's message.
QString planText(const QList<PlanStep>& plan);

// What in a statement's plan reads rows the slow way: an index SQLite builds
// for one run, or a step matching scan (say "^SCAN (u|kf)( |$)": the tables
// that hold many rows) that reads a table without an index, or reads it
// through an index inside a correlated subquery, which runs once for each
// row of the step above. Empty when every such table is found through an
// index.
QStringList slowPlanSteps(db::Connection& conn, const db::Statement& statement, const QRegularExpression& scan);

// The statements work runs on the connection, each as it was prepared
// (placeholders and all). A trigger's own statements are not among them.
QStringList statementsRun(db::Connection& conn, const std::function<void()>& work);

} // namespace testsupport
