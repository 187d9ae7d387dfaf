#pragma once
#include <QHash>
#include <QList>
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

// What a grid model keeps of one column: its field, the title and look the
// form gave it, and how its cells show.
struct Column {
    QString name;
    QString title;
    QString format;     // floats: "#0.00", "#0.0000"; empty the plain number
    QVariant alignment; // header and cells, set by the form; invalid: the kind's default
    QVariant font;      // title font set by the form
    Kind kind = Kind::Text;

    // The header's value of a role (display, field name, alignment, font).
    QVariant header(int role) const;
    // Keeps a header role; false for a role a header does not keep.
    bool setHeader(const QVariant& value, int role);
    // A cell's value of a role: the shown text, the stored value, the
    // alignment, the field name.
    QVariant cell(const QVariant& stored, int role) const;
};

// A column of that name as the form left it in the columns before (titles,
// formats, alignment and font stay when a model reads its columns again), or
// a new one titled with its name.
Column carriedOver(const QHash<QString, Column>& previous, const QString& name);
// The columns keyed for carriedOver.
template <typename C>
QHash<QString, Column> byFoldedName(const QList<C>& columns)
{
    QHash<QString, Column> out;
    for (const Column& c : columns)
        out.insert(c.name.toCaseFolded(), c);
    return out;
}

} // namespace ui::display
