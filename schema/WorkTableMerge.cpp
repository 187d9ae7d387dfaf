/*
 * Merges a query's rows into a work table by key: mergeRows first tries WorkTable::update for a
 * source row and appends the row when that changed nothing. The append takes texts, which rowTexts
 * derives from the same fill rules the update binds directly, so a change to one conversion must
 * be matched in the other. releaseTable ends the life of such a table.
 */
#include "WorkTableMerge.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "SQLCommandBase.h"

#include <QPair>

namespace worktable {

namespace {

// The texts one source row gives the table's columns, as the fill rule reads
// them; a column without a value (no date, a computed nullopt) is left out
// and stays null.
QList<QPair<QString, QString>> rowTexts(const SourceRow& row, const QList<FillRule>& rules)
{
    QList<QPair<QString, QString>> texts;
    texts.reserve(rules.size());
    for (const FillRule& r : rules) {
        switch (r.kind) {
        case FillRule::Kind::Copy:
            // A null source value gives an empty text here; the append stores it as '' in a text
            // column and as null in others, just as the update does.
            texts.append({r.target, row.text(r.source, r.sourceKind)});
            break;
        case FillRule::Kind::DateInt: {
            // The text arrives as dd.MM.yyyy and is cut by position: "05.03.2024" becomes
            // 20240305.
            const QVariant v = dateIntFromText(row.text(r.source, SourceKind::Date));
            if (!v.isNull())
                texts.append({r.target, v.toString()});
            break;
        }
        case FillRule::Kind::Text:
            texts.append({r.target, r.text});
            break;
        case FillRule::Kind::Compute:
            if (const std::optional<QString> t = r.compute(row))
                texts.append({r.target, *t});
            break;
        }
    }
    return texts;
}

} // namespace

QList<FillRule> sameNameRules(const QList<WorkColumn>& columns)
{
    QList<FillRule> rules;
    rules.reserve(columns.size());
    // A stored -1 must go by its truth: copied plainly it would arrive as the text "-1", which a
    // logical column refuses with a ConvertError.
    for (const WorkColumn& c : columns)
        rules << (c.type == ftBoolean ? copyLogical(c.name) : copy(c.name));
    return rules;
}

MergeResult mergeRows(WorkTable& table, db::Query& source, const QList<FillRule>& rules, const QString& keyColumn)
{
    MergeResult result;
    db::Transaction transaction(table.connection());
    source.reset();
    const SourceRow row(source);
    while (source.next()) {
        // One row per key: the update finds it, or the row is new.
        if (table.update(source, rules, keyColumn) > 0) {
            // Counts source rows, even when several table rows share the key.
            ++result.updated;
        } else {
            table.appendRow(rowTexts(row, rules));
            ++result.appended;
            result.appendedKeys << source.value(keyColumn);
        }
    }
    transaction.commit();
    return result;
}

MergeResult mergeRows(WorkTable& table, db::Query& source, const QString& keyColumn)
{
    return mergeRows(table, source, sameNameRules(table.columns()), keyColumn);
}

MergeResult mergeRows(WorkTable& table, const db::Statement& source, const QString& keyColumn)
{
    db::Query query = sqlcmd::openQuery(table.connection(), source);
    return mergeRows(table, query, keyColumn);
}

void releaseTable(WorkTable*& table, const QString& indexFile)
{
    if (!table)
        return;
    WorkTable* owned = table;
    // Cleared before the drops, so the caller's pointer is null even when one of them throws.
    table = nullptr;
    owned->deleteIndexFile(indexFile);
    owned->drop();
    delete owned;
}

} // namespace worktable
