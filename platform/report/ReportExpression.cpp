/*
 * Turns the expressions of report texts and conditions into node trees, evaluates them for a row
 * and formats the results. parseText() cuts a text into literals and bracketed expressions, which
 * the recursive descent Parser reads; parseExpression() reads a single value or condition. The
 * parser records just names and numbers for fields, variables, parameters and aggregates, so their
 * slots, indexes and constants have to be filled in before evaluate() runs. Aggregates are read
 * from accumulators that Accumulator::add() has fed beforehand. toNumber() and toText() decide
 * throughout what counts as a number and how a value reads. Syntax errors carry a position in the
 * text, evaluation errors a message.
 */
#include "ReportExpression.h"
#include "Report.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace report::detail {

namespace {

using Kind = Node::Kind;

// Letters are those of Unicode, so names with Slovak diacritics are accepted; a digit may follow
// but not begin a name.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

NodePtr makeNode(Kind kind, int position)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->position = position;
    return node;
}

NodePtr makeBinary(Kind kind, int position, NodePtr left, NodePtr right)
{
    NodePtr node = makeNode(kind, position);
    node->args.push_back(std::move(left));
    node->args.push_back(std::move(right));
    return node;
}

// Recursive descent over one expression:
//   condition := additive op additive | "true" | "false"
//   additive  := multiplicative (("+" | "-") multiplicative)*
//   multiplicative := unary (("*" | "/") unary)*
//   unary     := "-" unary | primary
//   primary   := number | 'text' | #n | name | set.field | function(...) | "(" additive ")"
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    NodePtr parse(Syntax syntax)
    {
        // The two words count as constants when they are the whole condition. In "true = 1" the
        // word goes through the grammar and becomes a variable called true.
        if (syntax == Syntax::Condition) {
            const QString word = s_.trimmed();
            if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                NodePtr node = makeNode(Kind::Bool, int(s_.indexOf(word)));
                node->constant = word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                return node;
            }
        }
        skipSpace();
        if (atEnd())
            fail(QStringLiteral("očakáva sa výraz"));
        NodePtr left = additive();
        skipSpace();
        const int opPosition = pos_;
        // Kind::Text stands for "no operator" here, since it can never be a comparison. The
        // operator is already consumed, which is why its position was kept before.
        const Kind op = comparison();
        if (syntax == Syntax::Condition) {
            if (op == Kind::Text)
                fail(atEnd() ? QStringLiteral("očakáva sa porovnanie (= <> < > <= >=)")
                             : unexpected());
            // A condition holds exactly one comparison: in "a = b = c" the second sign is left
            // over and refused below.
            NodePtr right = additive();
            skipSpace();
            if (!atEnd())
                fail(unexpected());
            return makeBinary(op, opPosition, std::move(left), std::move(right));
        }
        if (op != Kind::Text) {
            // Moved back so that the error points at the operator and not behind it.
            pos_ = opPosition;
            fail(QStringLiteral("porovnanie tu nie je povolené"));
        }
        if (!atEnd())
            fail(unexpected());
        return left;
    }

private:
    // The error takes the current position, so a caller that wants to point elsewhere sets pos_
    // first.
    [[noreturn]] void fail(const QString& message) const { throw ExpressionError{message, pos_}; }

    QString unexpected() const
    {
        if (atEnd())
            return QStringLiteral("neočakávaný koniec výrazu");
        return QStringLiteral("neočakávaný znak „%1“").arg(s_.at(pos_));
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // Past the end this gives a null character, which is no digit, letter or operator, so callers
    // can look ahead without a bounds check.
    QChar peek(int ahead = 0) const { return pos_ + ahead < s_.size() ? s_.at(pos_ + ahead) : QChar(); }

    void skipSpace()
    {
        while (!atEnd() && s_.at(pos_).isSpace())
            ++pos_;
    }

    void expect(QChar c)
    {
        skipSpace();
        if (peek() != c)
            fail(atEnd() ? QStringLiteral("očakáva sa „%1“").arg(c) : unexpected());
        ++pos_;
    }

    // The comparison operator at the position (consumed), or Kind::Text for none.
    Kind comparison()
    {
        // The two-character operators are tried before the single ones; otherwise "<>" would be
        // read as "<" and fail at ">". No space is skipped between the two characters.
        const QChar c = peek();
        const QChar d = peek(1);
        if (c == QLatin1Char('=')) {
            pos_ += 1;
            return Kind::Eq;
        }
        if (c == QLatin1Char('<')) {
            if (d == QLatin1Char('>')) {
                pos_ += 2;
                return Kind::Ne;
            }
            if (d == QLatin1Char('=')) {
                pos_ += 2;
                return Kind::Le;
            }
            pos_ += 1;
            return Kind::Lt;
        }
        if (c == QLatin1Char('>')) {
            if (d == QLatin1Char('=')) {
                pos_ += 2;
                return Kind::Ge;
            }
            pos_ += 1;
            return Kind::Gt;
        }
        return Kind::Text;
    }

    NodePtr additive()
    {
        // The loop makes the operators group from the left: "10 - 3 - 2" becomes (10 - 3) - 2 and
        // gives 5.
        NodePtr left = multiplicative();
        for (;;) {
            skipSpace();
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return left;
            // Kept before the right operand is parsed, because that moves pos_ on.
            const int at = pos_++;
            left = makeBinary(c == QLatin1Char('+') ? Kind::Add : Kind::Sub, at, std::move(left), multiplicative());
        }
    }

    NodePtr multiplicative()
    {
        // Operands of "*" and "/" are gathered below the additive level, so "2 + 3 * 4" gives 14.
        NodePtr left = unary();
        for (;;) {
            skipSpace();
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/'))
                return left;
            const int at = pos_++;
            left = makeBinary(c == QLatin1Char('*') ? Kind::Mul : Kind::Div, at, std::move(left), unary());
        }
    }

    NodePtr unary()
    {
        skipSpace();
        // The minus binds tighter than "*" and may follow an operator: "2 * -3" is valid, and "-2
        // * 3" negates the 2 first. The recursion accepts a repeated sign.
        if (peek() == QLatin1Char('-')) {
            NodePtr node = makeNode(Kind::Neg, pos_++);
            node->args.push_back(unary());
            return node;
        }
        return primary();
    }

    QString name()
    {
        const int start = pos_;
        while (!atEnd() && isNameChar(s_.at(pos_)))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // The dot belongs to a field just when a name follows it directly; spaces on either side of it
    // are not accepted.
    bool atFieldDot() const { return peek() == QLatin1Char('.') && isNameStart(peek(1)); }

    // The field after "set" when the position stands at its '.'.
    NodePtr fieldOf(const QString& set, int at)
    {
        ++pos_;
        NodePtr node = makeNode(Kind::Field, at);
        node->set = set;
        node->name = name();
        return node;
    }

    // set.field, for SUM.
    NodePtr fieldReference()
    {
        // SUM takes a bare field. In SUM(a.b * 2) the field ends before the "*", and the missing
        // bracket is reported there.
        skipSpace();
        const int at = pos_;
        if (!isNameStart(peek()))
            fail(QStringLiteral("očakáva sa pole, napríklad frxDBDataset1.Suma"));
        const QString set = name();
        if (!atFieldDot())
            fail(QStringLiteral("očakáva sa pole, napríklad frxDBDataset1.Suma"));
        return fieldOf(set, at);
    }

    NodePtr primary()
    {
        skipSpace();
        const int at = pos_;
        const QChar c = peek();
        if (atEnd())
            fail(QStringLiteral("neočakávaný koniec výrazu"));
        if (c == QLatin1Char('(')) {
            // Brackets leave no node of their own; the shape of the tree keeps the grouping. A
            // comparison inside them is refused, because additive() stops before it.
            ++pos_;
            NodePtr inner = additive();
            expect(QLatin1Char(')'));
            return inner;
        }
        if (c.isDigit()) {
            while (peek().isDigit())
                ++pos_;
            // A point is taken with a digit behind it: "2.5" is one number, while in "2." the
            // point is left over and reported.
            if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
                ++pos_;
                while (peek().isDigit())
                    ++pos_;
            }
            NodePtr node = makeNode(Kind::Number, at);
            node->constant = s_.mid(at, pos_ - at).toDouble();
            return node;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            ++pos_;
            for (;;) {
                if (atEnd()) {
                    // The error points at the opening apostrophe, since the end of the text would
                    // not show which quote was left open.
                    pos_ = at;
                    fail(QStringLiteral("text nie je ukončený apostrofom"));
                }
                const QChar t = s_.at(pos_++);
                if (t == QLatin1Char('\'')) {
                    // Two apostrophes in a row stand for one in the text: 'a''b' reads as a'b. A
                    // single one ends it.
                    if (peek() != QLatin1Char('\''))
                        break;
                    ++pos_;
                }
                text += t;
            }
            NodePtr node = makeNode(Kind::Text, at);
            node->constant = text;
            return node;
        }
        if (c == QLatin1Char('#')) {
            ++pos_;
            const int digits = pos_;
            while (peek().isDigit())
                ++pos_;
            if (pos_ == digits)
                fail(QStringLiteral("za „#“ sa očakáva číslo parametra"));
            NodePtr node = makeNode(Kind::Parameter, at);
            node->number = s_.mid(digits, pos_ - digits).toInt();
            return node;
        }
        if (!isNameStart(c))
            fail(unexpected());

        // The field form is tested before the functions, so a data set may even be called Sum:
        // "Sum.x" is a field. Function and page names ignore case; other names keep the spelling
        // given.
        const QString first = name();
        if (atFieldDot())
            return fieldOf(first, at);
        const QString folded = first.toLower();
        skipSpace();
        if (peek() == QLatin1Char('(')) {
            ++pos_;
            NodePtr node;
            if (folded == QLatin1String("sum")) {
                node = makeNode(Kind::Sum, at);
                const NodePtr field = fieldReference();
                // The field node is used just to carry the two names over; SUM itself has no
                // argument nodes.
                node->set = field->set;
                node->name = field->name;
            } else if (folded == QLatin1String("count")) {
                node = makeNode(Kind::Count, at);
                skipSpace();
                if (!isNameStart(peek()))
                    fail(QStringLiteral("očakáva sa názov údajového zdroja"));
                node->set = name();
            } else if (folded == QLatin1String("left")) {
                node = makeNode(Kind::Left, at);
                node->args.push_back(additive());
                expect(QLatin1Char(','));
                node->args.push_back(additive());
            } else if (folded == QLatin1String("trim")) {
                node = makeNode(Kind::Trim, at);
                node->args.push_back(additive());
            } else {
                // Back to the start of the name, so that the error marks the unknown function and
                // not its bracket.
                pos_ = at;
                fail(QStringLiteral("neznáma funkcia „%1“").arg(first));
            }
            expect(QLatin1Char(')'));
            return node;
        }
        // Tested after the bracket, so "Page(" is reported as an unknown function. Without a
        // bracket these two words cannot serve as variable names.
        if (folded == QLatin1String("page"))
            return makeNode(Kind::Page, at);
        if (folded == QLatin1String("totalpages"))
            return makeNode(Kind::TotalPages, at);
        NodePtr node = makeNode(Kind::Variable, at);
        node->name = first;
        return node;
    }

    // A reference, not a copy: the text must live as long as the parser.
    const QString& s_;
    int pos_ = 0;
};

void refuseTotalPages(const NodePtr& root, bool allowedAtRoot)
{
    // TotalPages evaluates to a mark in text form, not to a number, so "[TotalPages + 1]" could
    // not be computed. The root is recognised by address; "(TotalPages)" passes too, because
    // brackets add no node.
    visitNodes(root, [&](const Node& node) {
        if (node.kind == Kind::TotalPages && !(allowedAtRoot && &node == root.get()))
            throw ExpressionError{QStringLiteral("TotalPages môže stáť len samostatne, ako [TotalPages]"), node.position};
    });
}

bool isEmptyValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

double numberOperand(const QVariant& value)
{
    // Empty values count as 0 so that a missing amount does not stop a calculation; a text such as
    // "abc" does stop it.
    double number = 0;
    if (toNumber(value, number))
        return number;
    if (isEmptyValue(value))
        return 0;
    throw EvaluationError{QStringLiteral("„%1“ nie je číslo").arg(toText(value))};
}

bool sameNumber(double a, double b)
{
    // The tolerance grows with the larger value but is at least 1e-12, so 0.1 + 0.2 equals 0.3 in
    // a condition, and around a million differences up to 1e-6 are ignored.
    return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
}

int compareValues(const QVariant& left, const QVariant& right)
{
    double a = 0;
    double b = 0;
    // Numbers held as text compare by value, so "10" is greater than "9". If either side is no
    // number both are compared as text; an empty value is therefore not equal to 0, unlike in
    // arithmetic.
    if (toNumber(left, a) && toNumber(right, b))
        return sameNumber(a, b) ? 0 : (a < b ? -1 : 1);
    return toText(left).compare(toText(right));
}

// round(|value| * 10^decimals) as digits into out (room for 340: a double
// has at most 309 digits before its point), from the value's 15 significant
// digits; their count. Written in a buffer: a page of amounts formats
// hundreds of them.
int scaledDigits(double value, int decimals, char* out)
{
    // The value must be finite, as decimalText() has checked: "inf" has no exponent to find. For
    // 1.005 the buffer holds 1.00500000000000e+00, whose 15 digits no longer show the binary
    // error.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::abs(value));
    const char* const e = std::strchr(buffer, 'e');
    char mantissa[32];
    int size = 0;
    for (const char* p = buffer; p < e && size < int(sizeof mantissa); ++p)
        if (*p != '.')
            mantissa[size++] = *p;
    const int exponent = std::atoi(e + 1);
    // How many places the 15 digits move. For 1.005 with 2 decimals it is 0 - 14 + 2 = -12: twelve
    // digits go, "100" stays, the dropped 5 rounds it to "101", and the result reads 1.01.
    const int shift = exponent - 14 + decimals;
    // Nothing to round: the digits are extended by zeros. 1e20 with 2 decimals has shift 8 and
    // gives 15 + 8 = 23 digits.
    if (shift >= 0) {
        std::memcpy(out, mantissa, size_t(size));
        std::memset(out + size, '0', size_t(shift));
        return size + shift;
    }
    const int drop = -shift;
    // More digits dropped than there are means a value below a tenth of the last place. When
    // exactly all are dropped the first one still decides: 0.005 with 2 decimals becomes 0.01.
    if (drop > size) {
        out[0] = '0';
        return 1;
    }
    // Room for a carry into a new first digit.
    char* const kept = out + 1;
    int length = size - drop;
    std::memcpy(kept, mantissa, size_t(length));
    char* first = kept;
    if (mantissa[length] >= '5') {
        // The carry runs left through the nines. For 9.995 with 2 decimals "999" turns into "000",
        // and the spare place in front takes a 1, giving "1000", that is 10.00.
        int i = length - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0) {
            first = out;
            *first = '1';
            ++length;
        } else {
            ++kept[i];
        }
    }
    while (length > 1 && *first == '0') {
        ++first;
        --length;
    }
    if (length == 0) {
        out[0] = '0';
        return 1;
    }
    // The ranges may overlap, as the digits usually begin one place after out; hence memmove.
    std::memmove(out, first, size_t(length));
    return length;
}

namespace {

// A date of exactly the form "dd.MM.yyyy" or "yyyy-MM-dd", all digits,
// without the date parser (it is slow, and long forms have a date a row);
// anything else, and a date that does not exist, is left to the parser.
QDate plainDate(QStringView text)
{
    if (text.size() != 10)
        return QDate();
    // The separators decide which form is tried. A text with both kinds is read as dotted and then
    // fails, because a dash stands where a digit of the year must be.
    const bool dotted = text.at(2) == QLatin1Char('.') && text.at(5) == QLatin1Char('.');
    const bool iso = text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
    if (!dotted && !iso)
        return QDate();
    const auto number = [text](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int year = dotted ? number(6, 4) : number(0, 4);
    const int month = dotted ? number(3, 2) : number(5, 2);
    const int day = dotted ? number(0, 2) : number(8, 2);
    // A non-digit made its part -1. A month of 13 or a 31st of April gets through here, but QDate
    // makes it an invalid date, which the caller checks.
    if (year <= 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

// A date from QDate or a text "yyyy-MM-dd..." or "dd.MM.yyyy"; null else.
QDate toDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() != QMetaType::QString)
        return QDate();
    const QString text = value.toString().trimmed();
    // The quick result is used for a bare date or an ISO date with a time behind a space or "T". A
    // dotted date with anything after it is not cut short: it goes to the parser whole and gives
    // null.
    if (const QDate plain = plainDate(QStringView(text).left(10)); plain.isValid()
        && (text.size() == 10 || (text.at(4) == QLatin1Char('-')
                                  && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))))
        return plain;
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-')) {
        // An ISO date, possibly followed by a time.
        if (text.size() > 10 && text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T'))
            return QDate();
        return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    }
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

// Decimal rounding (half away from zero) on the 15 significant digits of
// the value, so that 1.005 gives 1.01 and sums never show binary drift.
QString decimalText(double value, int decimals, QChar point, bool groupThousands)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The digits, at least one before the point.
    char digits[400];
    // Leaves room in front of the digits for the zeros that a small value is padded with further
    // down.
    char* d = digits + decimals + 1;
    int size = 0;
    const double magnitude = std::abs(value);
    // Tells whole cents from other values: 12.34 gives 1234, and 1234 / 100 is the same double
    // again. 1.005 gives 100, which does not lead back to it, so it takes the longer way.
    const double cents = std::nearbyint(magnitude * 100);
    if (cents < 1e15 && cents / 100 == magnitude && decimals <= 9) {
        // The double nearest a whole number of cents: its 15 significant
        // digits are those of the cents (it lies far closer to them than
        // half a unit of the 15th digit), so printf is not needed.
        quint64 n = quint64(cents);
        // Adding half a unit before the integer division rounds halves up: 12.50 without decimals
        // is (1250 + 50) / 100 = 13, and 2.45 with one is (245 + 5) / 10 = 25, shown as 2.5.
        if (decimals == 0)
            n = (n + 50) / 100;
        else if (decimals == 1)
            n = (n + 5) / 10;
        // The digits come out last first, so they are written backwards from a point further on
        // and then moved to d.
        char* end = d + 40;
        char* p = end;
        do {
            *--p = char('0' + n % 10);
            n /= 10;
        } while (n != 0);
        size = int(end - p);
        std::memmove(d, p, size_t(size));
        // Whole cents have zeros beyond them (none after a zero itself).
        if (decimals > 2 && !(size == 1 && d[0] == '0')) {
            std::memset(d + size, '0', size_t(decimals - 2));
            size += decimals - 2;
        }
    } else {
        size = scaledDigits(value, decimals, d);
    }
    // A negative value that rounds to zero loses its sign: -0.001 with 2 decimals reads 0.00.
    const bool zero = std::all_of(d, d + size, [](char c) { return c == '0'; });
    // Ensures a digit before the point: 0.05 with 2 decimals arrives as "5" and is padded to
    // "005".
    if (size < decimals + 1) {
        const int pad = decimals + 1 - size;
        d -= pad;
        std::memset(d, '0', size_t(pad));
        size += pad;
    }
    const int whole = size - decimals;
    QString text;
    text.reserve(1 + whole + whole / 3 + 1 + decimals);
    if (value < 0 && !zero)
        text += QLatin1Char('-');
    for (int i = 0; i < whole; ++i) {
        // Counts from the right end of the whole part: of the 7 digits of 1234567 the second and
        // the fifth get a space before them, giving 1 234 567.
        if (groupThousands && i > 0 && (whole - i) % 3 == 0)
            text += QLatin1Char(' ');
        text += QLatin1Char(d[i]);
    }
    if (decimals > 0) {
        text += point;
        text += QLatin1String(d + whole, decimals);
    }
    return text;
}

} // namespace

bool isName(const QString& text)
{
    return !text.isEmpty() && isNameStart(text.at(0)) && std::all_of(text.cbegin(), text.cend(), isNameChar);
}

NodePtr parseExpression(const QString& text, Syntax syntax)
{
    NodePtr root = Parser(text).parse(syntax);
    // Here TotalPages is refused even on its own; parseText() is the one place that can allow it.
    refuseTotalPages(root, false);
    return root;
}

QList<TextPart> parseText(const QString& text, bool withTotalPages)
{
    // Each part is a literal and the expression after it: "Strana [Page] z [TotalPages]" gives
    // "Strana " with Page and " z " with TotalPages.
    QList<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // A doubled opening bracket stands for one in the text. A closing bracket outside an
        // expression needs no doubling and is taken as it is.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        // The closing bracket, skipping those inside 'texts'.
        int j = i + 1;
        bool quoted = false;
        while (j < text.size() && (quoted || text.at(j) != QLatin1Char(']'))) {
            // A doubled apostrophe switches the flag twice, so the scan rightly stays inside the
            // quoted text.
            if (text.at(j) == QLatin1Char('\''))
                quoted = !quoted;
            ++j;
        }
        if (j >= text.size())
            throw ExpressionError{QStringLiteral("„[“ nemá zatváraciu zátvorku „]“"), i};
        const QString inner = text.mid(i + 1, j - i - 1);
        NodePtr root;
        try {
            root = Parser(inner).parse(Syntax::Value);
            refuseTotalPages(root, withTotalPages);
        } catch (ExpressionError& e) {
            // The parser counts from the start of the inner text. In "Suma [1 +]" the bracket is
            // at 5 and the parser fails at 3, so the error is moved to 9 in the whole text.
            e.position += i + 1;
            throw;
        }
        parts.append(TextPart{literal, root});
        literal.clear();
        i = j + 1;
    }
    // An empty text still gives one part, so the result is never an empty list. A null expression
    // marks literal text alone.
    if (!literal.isEmpty() || parts.isEmpty())
        parts.append(TextPart{literal, nullptr});
    return parts;
}

void Accumulator::add(const QVariant& value)
{
    // Counted before the value is looked at, so COUNT includes rows whose value is empty or no
    // number. A negative field means that nothing is summed.
    ++count;
    double x = 0;
    if (field < 0 || !toNumber(value, x))
        return;
    // Compensated summation: the part of the smaller operand that rounding cut off is recovered by
    // subtracting from the larger one, and collected separately. Thus many small amounts added to
    // a large sum are not lost.
    const long double t = sum + x;
    if (std::fabs(sum) >= std::fabs(static_cast<long double>(x)))
        compensation += (sum - t) + x;
    else
        compensation += (x - t) + sum;
    sum = t;
}

double Accumulator::result() const
{
    // The correction is applied to the result and not to the stored state, so a running total can
    // be read between rows.
    return double(sum + compensation);
}

QVariant evaluate(const Node& node, const Environment& env)
{
    switch (node.kind) {
    case Kind::Number:
    case Kind::Text:
    case Kind::Bool:
    case Kind::Variable:
    case Kind::Parameter:
        // Variables and parameters are treated as constants; their values must have been put into
        // the node before.
        return node.constant;
    case Kind::Field: {
        // A field without a slot, a set without a current row and a row that is too short all give
        // an empty value, not an error.
        const QVariantList* row = node.slot >= 0 ? env.rows[size_t(node.slot)] : nullptr;
        return row && node.field < row->size() ? row->at(node.field) : QVariant();
    }
    case Kind::Page:
        return env.page;
    case Kind::TotalPages:
        return QString(kTotalPagesMark);
    case Kind::Sum:
        // The aggregate number must be a valid index into the accumulators; it is not checked
        // here.
        return (*env.accumulators)[size_t(node.aggregate)].result();
    case Kind::Count:
        return qlonglong((*env.accumulators)[size_t(node.aggregate)].count);
    case Kind::Left: {
        const QVariant count = evaluate(*node.args[1], env);
        double n = 0;
        if (!toNumber(count, n))
            throw EvaluationError{QStringLiteral("LEFT potrebuje počet znakov, nie „%1“").arg(toText(count))};
        // The count is cut to a whole number, 2.9 to 2. A negative one is raised to 0, because
        // QString::left() would return the whole text for it.
        return toText(evaluate(*node.args[0], env)).left(std::max(0, int(n)));
    }
    case Kind::Trim:
        return toText(evaluate(*node.args[0], env)).trimmed();
    case Kind::Neg: {
        const QVariant value = evaluate(*node.args[0], env);
        // An empty value stays empty when negated, so that nothing is printed instead of a zero.
        return isEmptyValue(value) ? QVariant() : QVariant(-numberOperand(value));
    }
    case Kind::Add: {
        // Numbers add; an empty value beside a number counts as 0; else texts join.
        const QVariant left = evaluate(*node.args[0], env);
        const QVariant right = evaluate(*node.args[1], env);
        double a = 0;
        double b = 0;
        // Texts that look like numbers are added as well: '2' + '3' is 5, whereas 'a' + 3 joins to
        // "a3". Two empty values are joined as texts and do not become 0.
        const bool leftNumber = toNumber(left, a);
        const bool rightNumber = toNumber(right, b);
        if (leftNumber && (rightNumber || isEmptyValue(right)))
            return a + b;
        if (rightNumber && isEmptyValue(left))
            return b;
        return toText(left) + toText(right);
    }
    case Kind::Sub:
        return numberOperand(evaluate(*node.args[0], env)) - numberOperand(evaluate(*node.args[1], env));
    case Kind::Mul:
        return numberOperand(evaluate(*node.args[0], env)) * numberOperand(evaluate(*node.args[1], env));
    case Kind::Div: {
        // Both operands are converted before the zero check, so a text that is no number raises an
        // error whatever the divisor.
        const double a = numberOperand(evaluate(*node.args[0], env));
        const double b = numberOperand(evaluate(*node.args[1], env));
        // A division by zero shows nothing rather than a made-up number.
        if (b == 0)
            return QVariant();
        return a / b;
    }
    case Kind::Eq:
    case Kind::Ne:
    case Kind::Lt:
    case Kind::Gt:
    case Kind::Le:
    case Kind::Ge: {
        // All six operators read the sign of one comparison, so they agree on the tolerance: if
        // 0.1 + 0.2 = 0.3 holds, then "<=" holds and "<" does not.
        const int c = compareValues(evaluate(*node.args[0], env), evaluate(*node.args[1], env));
        switch (node.kind) {
        case Kind::Eq: return c == 0;
        case Kind::Ne: return c != 0;
        case Kind::Lt: return c < 0;
        case Kind::Gt: return c > 0;
        case Kind::Le: return c <= 0;
        default: return c >= 0;
        }
    }
    }
    return QVariant();
}

bool isTrue(const QVariant& value)
{
    // Just a real Bool is true; the number 1 and the text "true" are not.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

namespace {

// Digits whose integer is exact in a double, and the exact powers of ten.
constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

bool toNumber(const QVariant& value, double& number)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        // Infinity and NaN do not count as numbers, so they do not get into sums.
        return std::isfinite(number);
    case QMetaType::QString: {
        // Only plain decimals: sign, digits, one point (as the queries give them).
        const QStringView text = QStringView(*static_cast<const QString*>(value.constData())).trimmed();
        qsizetype i = 0;
        const bool negative = !text.isEmpty() && text.at(0) == QLatin1Char('-');
        if (negative || (!text.isEmpty() && text.at(0) == QLatin1Char('+')))
            ++i;
        int digits = 0;
        int decimals = 0;
        bool point = false;
        quint64 mantissa = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c >= u'0' && c <= u'9') {
                if (++digits <= kExactDigits)
                    mantissa = mantissa * 10 + (c - u'0');
                if (point)
                    ++decimals;
            } else if (c == u'.' && !point) {
                point = true;
            } else {
                // Group spaces, a decimal comma and exponents make the text a non-number: "1
                // 234.50", "1,5" and "1e5" are all refused.
                return false;
            }
        }
        if (digits == 0)
            return false;
        // A short decimal with digits on both sides of its point is the
        // quotient of two exact doubles, which the division rounds as a
        // decimal parser does (a page of amounts reads thousands of them).
        if (digits <= kExactDigits && (!point || (decimals > 0 && decimals < digits))) {
            // For "-12.50" this is 1250 / 100 = 12.5, negated afterwards. Having fewer decimals
            // than digits keeps the index within the table.
            number = double(mantissa) / kPowersOfTen[decimals];
            if (negative)
                number = -number;
            return true;
        }
        bool ok = false;
        // Reached by long numbers and by forms such as "5." or ".5", which have digits on one side
        // of the point.
        number = text.toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

QString toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 reads 0.3. From 1e15 on
        // the text has an exponent.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

bool isValidFormat(const QString& format)
{
    if (format.startsWith(QLatin1String("d:")))
        return format.size() > 2;
    if (format.size() < 2 || (format.at(0) != QLatin1Char('n') && format.at(0) != QLatin1Char('f')))
        return false;
    // Takes the digit from between the letter and an optional plus: "n2+" leaves "2".
    const QString digits = format.endsWith(QLatin1Char('+')) ? format.mid(1, format.size() - 2) : format.mid(1);
    bool ok = false;
    const int decimals = digits.toInt(&ok);
    // The length test refuses what toInt() would accept, such as "02" or "+5". An empty format is
    // not valid here, although formatValue() takes it as plain text.
    return ok && decimals >= 0 && decimals <= 9 && digits.size() == 1;
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (format.isEmpty())
        return toText(value);
    if (format.startsWith(QLatin1String("d:"))) {
        const QStringView pattern = QStringView(format).mid(2);
        // The locale is fixed, so month and day names do not depend on the machine's settings.
        static const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
        if (value.typeId() == QMetaType::QDateTime)
            return slovak.toString(value.toDateTime(), pattern.toString());
        // A value that is no date is shown as its plain text. A date held as text loses its time
        // here; a QDateTime was formatted with it above.
        const QDate date = toDate(value);
        if (!date.isValid())
            return toText(value);
        // The usual pattern written out: the locale's formatter is slow, and
        // long forms have a date a row.
        if (const int y = date.year(); y >= 1000 && y <= 9999 && pattern == u"dd.MM.yyyy") {
            const int d = date.day();
            const int m = date.month();
            // The year's range guarantees four digits, so 5 March 2024 fills exactly ten places:
            // 05.03.2024. The array has no terminating zero, hence the length in the next call.
            const char text[10] = {char('0' + d / 10), char('0' + d % 10), '.', char('0' + m / 10), char('0' + m % 10),
                                   '.', char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                                   char('0' + y % 10)};
            return QString::fromLatin1(text, 10);
        }
        return slovak.toString(date, pattern.toString());
    }
    double number = 0;
    if (!toNumber(value, number))
        return toText(value);
    const bool grouped = format.at(0) == QLatin1Char('n');
    // A format without a digit in this place is read as no decimals; isValidFormat() is what
    // refuses it.
    const char16_t digit = format.size() > 1 ? format.at(1).unicode() : u'0';
    int decimals = digit >= u'0' && digit <= u'9' ? digit - u'0' : 0;
    if (format.endsWith(QLatin1Char('+'))) {
        // The decimals the value has, up to 9, but never fewer than asked.
        const QString all = decimalText(number, 9, QLatin1Char('.'), false);
        // Trailing zeros are dropped down to the number asked for: with "n2+" 1.2345 keeps four
        // decimals, while 1.5 stops at two and reads 1,50.
        int used = 9;
        while (used > decimals && all.at(all.size() - 1 - (9 - used)) == QLatin1Char('0'))
            --used;
        decimals = used;
    }
    // The letter sets both the point and the grouping: 1234.5 is "1 234,50" with n2 and "1234.50"
    // with f2.
    return decimalText(number, decimals, grouped ? QLatin1Char(',') : QLatin1Char('.'), grouped);
}

} // namespace report::detail
