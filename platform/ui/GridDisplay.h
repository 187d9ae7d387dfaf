#pragma once
#include <QString>
#include <QVariant>

// How the grid models of this folder (WorkTableModel, QueryModel) show a
// stored value; one place, so that every grid shows values alike.
namespace ui::display {

enum class Kind { Text, Integer, Float, Logical, Date };

// The kind of a column of the declared SQL type ("INTEGER", "CHAR(20)",
// "DOUBLE", "LOGICAL", "DATE", ...); Text for anything else.
Kind kindOfDeclaredType(const QString& declaredType);
// The kind of a column without a declared type, from a stored value.
Kind kindOfValue(const QVariant& value);

// The text a grid shows: floats in the format ("#0.00", "#0.0000"; empty the
// plain number), logicals "True"/"False", ISO dates "dd.MM.yyyy", null "".
QString text(Kind kind, const QString& format, const QVariant& value);

// The default alignment of cells of the kind (numbers right, others none).
QVariant defaultAlignment(Kind kind);

// An alignment as a model gives it: a horizontal alignment without a
// vertical one gets AlignVCenter. An invalid value stays invalid.
QVariant normalisedAlignment(const QVariant& alignment);

} // namespace ui::display
