#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
class Query;
struct Statement;
} // namespace db

// Bringing a list's work table up to date after an add or an edit, without
// reloading it: the rows the list's query returns are merged by their key.
namespace worktable {

// What a merge did.
struct MergeResult {
    int updated = 0;  // rows overwritten in place
    int appended = 0; // rows the table did not have
    QVariantList appendedKeys; // their keys, in the order of the source
    int rows() const { return updated + appended; }
    // The key of the last row appended; invalid when none was.
    QVariant lastAppendedKey() const { return appendedKeys.isEmpty() ? QVariant() : appendedKeys.last(); }
};

// Each column from the source column of its name; logicals by their truth.
QList<FillRule> sameNameRules(const QList<WorkColumn>& columns);

// Merges every row of source, from its first row, into the table: the row
// whose keyColumn equals the source row's key is overwritten in place, and a
// key the table does not have appends that one row. All in one transaction:
// after a failure the table is as it was. Throws db::Error,
// platform::ConvertError.
MergeResult mergeRows(WorkTable& table, db::Query& source, const QList<FillRule>& rules,
                      const QString& keyColumn = QStringLiteral("ID"));
// The same with sameNameRules over the table's columns.
MergeResult mergeRows(WorkTable& table, db::Query& source, const QString& keyColumn = QStringLiteral("ID"));
// The rows of a catalogue statement on the table's connection, merged so.
MergeResult mergeRows(WorkTable& table, const db::Statement& source, const QString& keyColumn = QStringLiteral("ID"));

// A list form's close: drops the table's index file and the table and frees
// the object; the pointer is null afterwards. Nothing for a null pointer.
void releaseTable(WorkTable*& table, const QString& indexFile);

} // namespace worktable
