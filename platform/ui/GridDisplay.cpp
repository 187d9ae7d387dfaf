/*
 * Turns stored values into what a grid shows. A column's Kind comes from its declared type or from
 * a value, and Column::cell uses it for the shown text and the default alignment, while the edit
 * role hands the stored value on unchanged. Column::setHeader keeps the look a form gives a
 * column, and carriedOver brings that look through a new reading of the columns.
 */
#include "GridDisplay.h"
#include "GridRoles.h"

#include <QDate>

namespace ui::display {

namespace {

QString plainNumber(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    // Ten decimals lose their trailing zeros: 2.5 goes from "2.5000000000" to "2.5", and 3 through
    // "3." to "3". The full stop ends the loop, so the zeros of 100 stay.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString formatted(double v, const QString& format)
{
    const int dot = int(format.indexOf(QLatin1Char('.')));
    // The characters after the full stop are counted: "#0.00" has five with the stop at index 2,
    // so 5 - 2 - 1 = 2 decimals.
    const int decimals = dot < 0 ? 0 : int(format.size()) - dot - 1;
    const QString s = QString::number(v, 'f', decimals);
    // A small negative value that rounds to zero loses its sign: -0.004 with two decimals is shown
    // as "0.00".
    if (s.startsWith(QLatin1Char('-')) && s.mid(1) == QString::number(0.0, 'f', decimals))
        return s.mid(1);
    return s;
}

} // namespace

Kind kindOfDeclaredType(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    // The first match wins, so the order matters: BIGINT is Integer, VARCHAR(20) is Text and
    // DATETIME is a Date by its beginning.
    if (type.contains(QLatin1String("INT")))
        return Kind::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")))
        return Kind::Text;
    if (type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("REAL"))
        || type.contains(QLatin1String("FLOA")))
        return Kind::Float;
    if (type.contains(QLatin1String("LOGICAL")) || type.contains(QLatin1String("BOOL")))
        return Kind::Logical;
    if (type.startsWith(QLatin1String("DATE")))
        return Kind::Date;
    return Kind::Text;
}

Kind kindOfValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Kind::Integer;
    case QMetaType::Double:
        return Kind::Float;
    default:
        return Kind::Text;
    }
}

QString text(Kind kind, const QString& format, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (kind) {
    case Kind::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Text stored in a float column is shown as it stands.
        if (!ok)
            return v.toString();
        return format.isEmpty() ? plainNumber(d) : formatted(d, format);
    }
    case Kind::Logical:
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date: {
        // Ten characters are parsed, so a time after the date is dropped; what is no ISO date is
        // shown as stored.
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
    }
    case Kind::Integer:
    case Kind::Text:
        break;
    }
    return v.toString();
}

QVariant defaultAlignment(Kind kind)
{
    if (kind == Kind::Integer || kind == Kind::Float)
        return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant normalisedAlignment(const QVariant& alignment)
{
    if (!alignment.isValid())
        return {};
    int a = alignment.toInt();
    if ((a & Qt::AlignVertical_Mask) == 0)
        a |= Qt::AlignVCenter;
    return QVariant(a);
}

QVariant Column::header(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return title;
    case FieldNameRole:
        return name;
    case Qt::TextAlignmentRole:
        return alignment;
    case Qt::FontRole:
        return font;
    default:
        return {};
    }
}

bool Column::setHeader(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        title = value.toString();
        return true;
    case Qt::TextAlignmentRole:
        // Zero counts as no alignment: the invalid value kept makes cell() use the default of the
        // kind.
        alignment = value.isValid() && value.toInt() != 0 ? normalisedAlignment(value) : QVariant();
        return true;
    case Qt::FontRole:
        font = value;
        return true;
    default:
        return false;
    }
}

QVariant Column::cell(const QVariant& stored, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return text(kind, format, stored);
    case Qt::EditRole:
        return stored;
    case Qt::TextAlignmentRole:
        return alignment.isValid() ? alignment : defaultAlignment(kind);
    case FieldNameRole:
        return name;
    default:
        return {};
    }
}

Column carriedOver(const QHash<QString, Column>& previous, const QString& name)
{
    Column c;
    // Folded the same way as byFoldedName folds its keys; otherwise nothing would be found.
    const auto old = previous.constFind(name.toCaseFolded());
    if (old != previous.constEnd())
        c = *old;
    else
        c.title = name;
    c.name = name;
    return c;
}

} // namespace ui::display
