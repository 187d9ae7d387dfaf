#pragma once
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The expressions of report templates: parsed once per template or layout,
// evaluated per band. Internal to the report kit.
namespace report::detail {

// A syntax fault; position counts characters from 0 in the parsed text.
struct ExpressionError {
    QString message;
    int position = 0;
};

// A fault while evaluating (a text where a number is needed).
struct EvaluationError {
    QString message;
};

struct Node {
    enum class Kind {
        Number, Text, Bool, Field, Variable, Parameter, Page, TotalPages, Sum, Count,
        Left, Trim, Add, Sub, Mul, Div, Neg, Eq, Ne, Lt, Gt, Le, Ge
    };
    Kind kind = Kind::Text;
    QVariant constant;   // literals; variables and parameters once resolved
    QString set;         // Field, Sum, Count: the data set name
    QString name;        // Field, Sum: the field; Variable: its name
    int number = -1;     // Parameter: its position
    int position = 0;    // in the parsed text, for messages
    // Resolved by the layout before evaluation.
    int slot = -1;       // data set slot of Field
    int field = -1;      // field index of Field
    int aggregate = -1;  // accumulator of Sum and Count
    std::vector<std::shared_ptr<Node>> args;
};
using NodePtr = std::shared_ptr<Node>;

enum class Syntax {
    Value,     // an expression without comparison
    Condition, // "<expression> <op> <expression>", "true" or "false"
};

// A name of a data set, field or variable: a letter or '_', then letters,
// digits and '_'.
bool isName(const QString& text);

// Throws ExpressionError. TotalPages is refused inside an expression: the
// count is only known when the layout ends (see parseText).
NodePtr parseExpression(const QString& text, Syntax syntax);

// A text with [expressions]: "[[" is a literal "[". withTotalPages allows
// "[TotalPages]" as a whole bracket. Throws ExpressionError with the
// position in the whole text.
struct TextPart {
    QString literal;     // before the expression
    NodePtr expression;  // null for the tail
};
QList<TextPart> parseText(const QString& text, bool withTotalPages);

// Visits every node of a tree, parents first.
template <typename Fn>
void visitNodes(const NodePtr& node, Fn&& fn)
{
    if (!node)
        return;
    fn(*node);
    for (const NodePtr& arg : node->args)
        visitNodes(arg, fn);
}

// A running sum or count over the rows of one data set.
struct Accumulator {
    int slot = -1;
    int field = -1;      // -1 for a count
    long double sum = 0; // Neumaier's compensated sum keeps cents exact
    long double compensation = 0;
    qint64 count = 0;
    void clear() { sum = compensation = 0; count = 0; }
    void add(const QVariant& value);
    double result() const;
};

// What an evaluation reads.
struct Environment {
    std::vector<const QVariantList*> rows; // per data set slot; null: no row
    int page = 1;
    const std::vector<Accumulator>* accumulators = nullptr;
};

// Throws EvaluationError.
QVariant evaluate(const Node& node, const Environment& env);
// A condition's outcome (comparisons and true/false literals).
bool isTrue(const QVariant& value);

// A number, or a text that reads as one ("12.50", "-3", " 7.00 ").
bool toNumber(const QVariant& value, double& number);
// The text shown for a value without a format.
QString toText(const QVariant& value);
// Whether a format is one of "n<d>", "f<d>" (either with "+"), "d:<pattern>".
bool isValidFormat(const QString& format);
// A value as a text object shows it with a format (empty: none).
QString formatValue(const QVariant& value, const QString& format);

} // namespace report::detail
