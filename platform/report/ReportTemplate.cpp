/*
 * Turns the XML of a report template into a Template and checks it, either stopping at the first
 * fault or listing what it finds. One reader serves both uses: a pass over the elements fills the
 * bands and their objects, parses expressions to check them, and notes positions and aggregates. A
 * last step checks what depends on several bands and fills in sheet heights left open. Faults in
 * the XML go through one method that throws or collects, so the reading code must be able to go on
 * after a report. Loading from a path adds a cache of parsed templates, guarded by a mutex.
 */
#include "ReportTemplate.h"
#include "SafePath.h"

#include "FileStamp.h"
#include "ReportExpression.h"
#include "ReportLayout.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using detail::ExpressionError;
using detail::isName;
using detail::NodePtr;
using detail::Syntax;

// Stands for a sheet's height that the template leaves to the page.
constexpr double kSheetHeightUnset = -1;

// A line and column for messages; in a check the pair is also the key under which an element is
// reported once.
struct Location {
    qint64 line = 0;
    qint64 column = 0;
};

// In the order of BandType's values: readBand casts a name's index to the enum, and the cross
// checks index the list with the enum to name a band. Reordering one without the other would read
// one band type as another.
const QStringList kBandTypeNames = {
    QStringLiteral("title"), QStringLiteral("pageHeader"), QStringLiteral("columnHeader"),
    QStringLiteral("groupHeader"), QStringLiteral("masterData"), QStringLiteral("detailData"),
    QStringLiteral("detailFooter"), QStringLiteral("groupFooter"), QStringLiteral("summary"),
    QStringLiteral("pageFooter"), QStringLiteral("sheet"), QStringLiteral("detailHeader")};

// The attributes a band of this type may have. A name absent here is reported as unknown even if
// readBand reads it, so a new attribute has to be added in both places.
QStringList bandAttributes(BandType type)
{
    QStringList names{QStringLiteral("type"), QStringLiteral("height"), QStringLiteral("visible")};
    switch (type) {
    case BandType::MasterData:
        names << QStringLiteral("dataset") << QStringLiteral("keepTogether");
        break;
    case BandType::DetailData:
        names << QStringLiteral("dataset") << QStringLiteral("master") << QStringLiteral("link");
        break;
    case BandType::GroupHeader:
        names << QStringLiteral("condition") << QStringLiteral("name") << QStringLiteral("newPage");
        break;
    case BandType::GroupFooter:
        names << QStringLiteral("group");
        break;
    case BandType::Sheet:
        names << QStringLiteral("dataset") << QStringLiteral("background");
        break;
    case BandType::DetailHeader:
        names << QStringLiteral("dataset");
        break;
    default:
        break;
    }
    return names;
}

// The attributes an object of this type may have. A line has two end points instead of the box, so
// it lists visible itself. readObject asks every object for visible, color and fill; this list is
// what makes a fill on a picture a fault.
QStringList objectAttributes(ObjectType type)
{
    const QStringList box{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                          QStringLiteral("visible")};
    switch (type) {
    case ObjectType::Text:
        return box + QStringList{QStringLiteral("font"), QStringLiteral("align"), QStringLiteral("valign"),
                                 QStringLiteral("frame"), QStringLiteral("frameWidth"), QStringLiteral("wrap"),
                                 QStringLiteral("stretch"), QStringLiteral("format"), QStringLiteral("color"),
                                 QStringLiteral("fill")};
    case ObjectType::Line:
        return {QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                QStringLiteral("width"), QStringLiteral("color"), QStringLiteral("visible")};
    case ObjectType::Rect:
        return box + QStringList{QStringLiteral("width"), QStringLiteral("color"), QStringLiteral("fill")};
    case ObjectType::Picture:
        return box + QStringList{QStringLiteral("file"), QStringLiteral("field")};
    case ObjectType::QrCode:
        return box + QStringList{QStringLiteral("level"), QStringLiteral("mode")};
    }
    return box;
}

// Reads a template; every fault goes to fault(), which throws (parse) or
// collects (checkTemplate) so that a check lists all it can find.
class TemplateReader {
public:
    // Keeps the whole text beside the XML reader, so that here() can search it for the start of a
    // tag. findings is null for parse, where the first fault throws; otherwise the list belongs to
    // the caller and must outlive the reader.
    TemplateReader(const QByteArray& xml, const QString& source, QStringList* findings)
        : text_(QString::fromUtf8(xml)), source_(source), findings_(findings)
    {
        // A byte order mark left in the text would shift the columns of the first line by one.
        if (text_.startsWith(QChar(0xFEFF)))
            text_.remove(0, 1);
        // Read from the decoded text, so that offsets index into text_.
        xml_.addData(text_);
        // The offset at which each line begins, ascending, so that here() can search it by halves.
        // A line of 8 characters, a line feed and a second line give 0 and 9.
        lineStarts_.append(0);
        for (qsizetype i = 0; i < text_.size(); ++i)
            if (text_.at(i) == QLatin1Char('\n'))
                lineStarts_.append(i + 1);
    }

    // Consumes the XML, so it works once per reader. In a check the result may hold fallbacks
    // where faults were found; in parse a returned template has passed all checks.
    Template read()
    {
        readDocument();
        // Reads to the end so that faults after the root element count too.
        while (!xml_.atEnd() && !xml_.hasError())
            xml_.readNext();
        if (xml_.hasError())
            fault(readerPosition(), QStringLiteral("chybný zápis XML: %1").arg(xml_.errorString()));
        // In a check this runs even after an XML error, over the bands read up to there.
        crossCheck();
        return t_;
    }

private:
    // Where the current element's start tag begins (the reader stands at its end).
    Location here() const
    {
        // The offset is just past the tag's closing bracket, and XML allows no raw '<' in an
        // attribute value, so the last '<' before it opens this tag. That holds only while the
        // reader stands on the start element; once it has moved on, another tag would be found.
        const qsizetype start = text_.lastIndexOf(QLatin1Char('<'), qsizetype(xml_.characterOffset()) - 1);
        if (start < 0)
            return {xml_.lineNumber(), xml_.columnNumber()};
        const auto line = std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), start) - lineStarts_.cbegin();
        return {qint64(line), qint64(start - lineStarts_[line - 1] + 1)};
    }
    Location readerPosition() const { return {xml_.lineNumber(), xml_.columnNumber()}; }

    // Does not return in parse. In a check it does, so the code after a call has to cope with the
    // faulty value: it takes a fallback, skips the element or leaves the field as it was.
    void fault(const Location& at, const QString& message)
    {
        const QString where = QStringLiteral("riadok %1, stĺpec %2: ").arg(at.line).arg(at.column);
        if (!findings_)
            throw TemplateError((source_.isEmpty() ? QStringLiteral("šablóna") : source_) + QStringLiteral(", ")
                                + where + message);
        // One finding per element: a mistyped attribute is one fault to its
        // author, not "unknown xx" and "x missing".
        const QPair<qint64, qint64> key{at.line, at.column};
        // The first fault at a place wins, also across the passes: a cross check adds nothing to a
        // band whose own attributes already gave a finding.
        if (reported_.contains(key))
            return;
        reported_.insert(key);
        findings_->append(where + message);
    }

    // The attributes of the current element, each taken once; the rest are faults.
    class Attributes {
    public:
        // Has to be made while the reader stands on the start tag. It copies position, name and
        // attributes, so they stay usable after the element's content has been read.
        Attributes(TemplateReader& reader, const QStringList& allowed)
            : r_(reader), at_(reader.here()), element_(reader.xml_.name().toString()),
              attributes_(reader.xml_.attributes())
        {
            for (const QXmlStreamAttribute& a : attributes_)
                if (!allowed.contains(a.name().toString()))
                    r_.fault(at_, QStringLiteral("neznámy atribút „%1“ prvku <%2>").arg(a.name(), element_));
        }

        bool has(const QString& name) const { return attributes_.hasAttribute(name); }
        QString text(const QString& name) const { return attributes_.value(name).toString(); }
        const Location& at() const { return at_; }

        // In a check a missing attribute comes back as an empty string after the finding, so a
        // caller that goes on to examine the value tests for its presence first.
        QString required(const QString& name) const
        {
            if (!has(name))
                missing(name);
            return text(name);
        }

        // An absent optional attribute gives the fallback silently; a missing required one or a
        // bad value gives it after a fault. Numbers are read in the C locale's form whatever the
        // system's language: 1.5 is accepted, 1,5 is a fault.
        double number(const QString& name, double fallback, bool required, bool nonNegative) const
        {
            if (!has(name)) {
                if (required)
                    missing(name);
                return fallback;
            }
            bool ok = false;
            const double value = text(name).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value) || (nonNegative && value < 0)) {
                r_.fault(at_, (nonNegative ? QStringLiteral("„%1“ nie je platná dĺžka pre atribút „%2“")
                                           : QStringLiteral("„%1“ nie je platné číslo pre atribút „%2“"))
                                  .arg(text(name), name));
                return fallback;
            }
            return value;
        }

        // Absent means false. The words are compared exactly, so True, 1 and a present but empty
        // value are faults.
        bool flag(const QString& name) const
        {
            const QString value = text(name);
            if (!has(name) || value == QLatin1String("false"))
                return false;
            if (value == QLatin1String("true"))
                return true;
            r_.fault(at_, QStringLiteral("atribút „%1“ musí byť true alebo false, nie „%2“").arg(name, value));
            return false;
        }

        QColor color(const QString& name, const QColor& fallback) const
        {
            if (!has(name))
                return fallback;
            const QString value = text(name);
            const QColor c = QColor::fromString(value);
            // QColor knows colour names too, so the '#' is tested separately: red is a valid
            // QColor but a fault here.
            if (!value.startsWith(QLatin1Char('#')) || !c.isValid()) {
                r_.fault(at_, QStringLiteral("„%1“ nie je farba v tvare #000000").arg(value));
                return fallback;
            }
            return c;
        }

        // A comparison attribute, checked; the text is kept.
        QString condition(const QString& name) const
        {
            const QString value = text(name);
            // An absent condition stays empty and is not parsed, so leaving it out cannot raise a
            // syntax fault.
            if (has(name))
                r_.checkExpression(value, Syntax::Condition, at_, name);
            return value;
        }

    private:
        void missing(const QString& name) const
        {
            r_.fault(at_, QStringLiteral("prvku <%1> chýba atribút „%2“").arg(element_, name));
        }

        TemplateReader& r_;
        Location at_;
        QString element_;
        QXmlStreamAttributes attributes_;
    };

    // Parses an expression to find its faults and its aggregates. What goes into the template is
    // the text; the returned tree is for further checks by the caller, and null means the fault
    // has been reported. Error positions count from 0, hence the + 1 in the message.
    NodePtr checkExpression(const QString& text, Syntax syntax, const Location& at, const QString& what)
    {
        try {
            NodePtr root = detail::parseExpression(text, syntax);
            noteAggregates(root, at);
            return root;
        } catch (const ExpressionError& e) {
            fault(at, QStringLiteral("atribút „%1“, výraz „%2“: %3 na pozícii %4").arg(what, text, e.message).arg(e.position + 1));
            return nullptr;
        }
    }

    // Checks a text with embedded expressions and notes the aggregates of its parts. The parser
    // stops at its first error, so one text gives at most one syntax finding, and its aggregates
    // are then not noted.
    void checkText(const QString& text, bool withTotalPages, const Location& at)
    {
        try {
            for (const detail::TextPart& part : detail::parseText(text, withTotalPages))
                noteAggregates(part.expression, at);
        } catch (const ExpressionError& e) {
            fault(at, QStringLiteral("text „%1“: %2 na pozícii %3").arg(text, e.message).arg(e.position + 1));
        }
    }

    // Keeps the data set of each SUM and COUNT with the place of its element. Whether a band reads
    // that set cannot be told yet, since the band may come later in the template; crossCheck
    // decides it.
    void noteAggregates(const NodePtr& root, const Location& at)
    {
        detail::visitNodes(root, [&](const detail::Node& node) {
            if (node.kind == detail::Node::Kind::Sum || node.kind == detail::Node::Kind::Count)
                aggregates_.append({node.set, at});
        });
    }

    void checkImagesPath(const QString& path, const Location& at)
    {
        // The answer is the reason for refusing the path; an empty one means it is accepted.
        const QString why = detail::imagesPathFault(path);
        if (!why.isEmpty())
            fault(at, QStringLiteral("„%1“ %2").arg(path, why));
    }

    // Page and bands may come in any order, so reading a band must not rely on the page's size.
    // Each branch has to consume its element up to the end tag, by reading or skipping its
    // children; otherwise the loop would descend into it and take a child for a sibling.
    void readDocument()
    {
        if (!xml_.readNextStartElement())
            return; // the XML error is reported by read()
        if (xml_.name() != QLatin1String("report")) {
            fault(here(), QStringLiteral("koreňový prvok musí byť <report>, nie <%1>").arg(xml_.name()));
            xml_.skipCurrentElement();
            return;
        }
        Attributes a(*this, {QStringLiteral("name")});
        t_.name = a.text(QStringLiteral("name"));
        bool pageSeen = false;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("page")) {
                if (pageSeen)
                    fault(here(), QStringLiteral("druhý prvok <page> (povolený je len jeden)"));
                pageSeen = true;
                readPage();
            } else if (xml_.name() == QLatin1String("band")) {
                readBand();
            } else {
                fault(here(), QStringLiteral("neznámy prvok <%1>").arg(xml_.name()));
                xml_.skipCurrentElement();
            }
        }
    }

    void readPage()
    {
        Attributes a(*this, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins"),
                             QStringLiteral("background")});
        const QString size = a.has(QStringLiteral("size")) ? a.text(QStringLiteral("size")) : QStringLiteral("A4");
        // Portrait sizes in millimetres, so landscape only has to swap them: A4 becomes 297 x 210.
        static const QHash<QString, QSizeF> sizes{{QStringLiteral("A4"), {210, 297}},
                                                  {QStringLiteral("A5"), {148, 210}},
                                                  {QStringLiteral("A3"), {297, 420}}};
        if (sizes.contains(size))
            t_.pageSize = sizes.value(size);
        else
            fault(a.at(), QStringLiteral("neznámy formát strany „%1“ (A4, A5 alebo A3)").arg(size));
        const QString orientation = a.text(QStringLiteral("orientation"));
        if (orientation == QLatin1String("landscape"))
            t_.pageSize.transpose();
        else if (a.has(QStringLiteral("orientation")) && orientation != QLatin1String("portrait"))
            fault(a.at(), QStringLiteral("neznáma orientácia „%1“ (portrait alebo landscape)").arg(orientation));
        if (a.has(QStringLiteral("margins"))) {
            const QStringList parts = a.text(QStringLiteral("margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QList<double> values;
            for (const QString& part : parts) {
                bool ok = false;
                const double v = part.toDouble(&ok);
                if (ok && std::isfinite(v) && v >= 0)
                    values.append(v);
            }
            // Both counts are needed: "10 10 x 10" has four parts but three values, "10 10 10 10
            // x" has four values but five parts. The margins are set all together or not at all.
            if (parts.size() != 4 || values.size() != 4)
                fault(a.at(), QStringLiteral("atribút „margins“ musí obsahovať štyri dĺžky: vľavo hore vpravo dole"));
            else {
                t_.marginLeft = values[0];
                t_.marginTop = values[1];
                t_.marginRight = values[2];
                t_.marginBottom = values[3];
            }
        }
        if (a.has(QStringLiteral("background"))) {
            t_.background = a.text(QStringLiteral("background"));
            checkImagesPath(t_.background, a.at());
        }
        // Besides refusing children this moves the reader to the end of the element, which the
        // loop in readDocument relies on.
        refuseChildren();
    }

    // Elements without content: anything inside is a fault.
    void refuseChildren()
    {
        // Taken before the loop, because inside it the reader's name is that of the child.
        const QString element = xml_.name().toString();
        while (xml_.readNextStartElement()) {
            fault(here(), QStringLiteral("prvok <%1> nie je povolený vnútri <%2>").arg(xml_.name(), element));
            xml_.skipCurrentElement();
        }
    }

    // Reads one band with its objects and appends it to the template. A band of unknown type is
    // skipped with all its content and leaves no entry, so in a check the later steps see only
    // bands whose type is known.
    void readBand()
    {
        const Location at = here();
        TemplateBand band;
        band.lineNumber = int(at.line);
        // Read straight from the XML reader, because the list of permitted attributes that
        // Attributes needs depends on the type.
        const QString typeName = xml_.attributes().value(QStringLiteral("type")).toString();
        const qsizetype typeIndex = kBandTypeNames.indexOf(typeName);
        if (typeIndex < 0) {
            fault(at, typeName.isEmpty() ? QStringLiteral("prvku <band> chýba atribút „type“")
                                         : QStringLiteral("neznámy typ pásma „%1“").arg(typeName));
            xml_.skipCurrentElement();
            return;
        }
        band.type = BandType(typeIndex);
        Attributes a(*this, bandAttributes(band.type));
        // A sheet without a height takes the page less its margins, known
        // once the page element is read (crossCheck).
        const bool sheet = band.type == BandType::Sheet;
        // Required for every type but the sheet. Negative values are refused, so a template cannot
        // itself write the -1 that marks an open height. In a check a sheet with a bad height
        // falls back to that mark and later gets the full room.
        band.height = a.number(QStringLiteral("height"), sheet ? kSheetHeightUnset : 0, !sheet, true);
        band.visible = a.condition(QStringLiteral("visible"));
        switch (band.type) {
        case BandType::MasterData:
            band.dataset = a.required(QStringLiteral("dataset"));
            band.keepTogether = a.flag(QStringLiteral("keepTogether"));
            break;
        case BandType::DetailData: {
            band.dataset = a.required(QStringLiteral("dataset"));
            band.master = a.required(QStringLiteral("master"));
            if (!a.has(QStringLiteral("link")))
                break; // every row of the set after each master row
            const QString link = a.text(QStringLiteral("link"));
            // The detail field stands on the left, the master field on the right: "OrderId = Id"
            // gives linkDetailField OrderId and linkMasterField Id, with the blanks trimmed. A
            // second '=' makes three sides and is a fault.
            const QStringList sides = link.split(QLatin1Char('='));
            if (sides.size() == 2 && isName(sides[0].trimmed()) && isName(sides[1].trimmed())) {
                band.linkDetailField = sides[0].trimmed();
                band.linkMasterField = sides[1].trimmed();
            } else {
                fault(at, QStringLiteral("väzba „%1“ musí mať tvar <pole detailData>=<pole masterData>").arg(link));
            }
            break;
        }
        case BandType::DetailHeader:
            band.dataset = a.required(QStringLiteral("dataset"));
            break;
        case BandType::GroupHeader:
            // This condition is a value expression, whereas visible and newPage are comparisons,
            // hence the other syntax. The test for its presence keeps a missing attribute, already
            // reported, from being parsed as an empty expression.
            band.condition = a.required(QStringLiteral("condition"));
            if (a.has(QStringLiteral("condition")))
                checkExpression(band.condition, Syntax::Value, at, QStringLiteral("condition"));
            band.name = a.text(QStringLiteral("name"));
            band.newPage = a.condition(QStringLiteral("newPage"));
            break;
        case BandType::GroupFooter:
            band.group = a.required(QStringLiteral("group"));
            break;
        case BandType::Sheet:
            band.dataset = a.required(QStringLiteral("dataset"));
            if (a.has(QStringLiteral("background"))) {
                band.background = a.text(QStringLiteral("background"));
                checkImagesPath(band.background, at);
            }
            break;
        default:
            break;
        }
        // Band types that take no data set leave the name empty and pass by this check.
        if (!band.dataset.isEmpty() && !isName(band.dataset))
            fault(at, QStringLiteral("„%1“ nie je názov údajového zdroja").arg(band.dataset));
        // Kept in step with t_.bands: a band adds one entry to each list, and one of unknown type
        // adds none. The cross checks use the same index for both, so an early return between here
        // and the append below would shift all later positions.
        positions_.append(at);
        while (xml_.readNextStartElement())
            readObject(band);
        t_.bands.append(band);
    }

    // Reads one child of a band. The order matters: position and attributes first, the content
    // last, because reading the content moves the reader off the start tag. An unknown element is
    // skipped and adds no object.
    void readObject(TemplateBand& band)
    {
        static const QHash<QString, ObjectType> types{
            {QStringLiteral("text"), ObjectType::Text}, {QStringLiteral("line"), ObjectType::Line},
            {QStringLiteral("rect"), ObjectType::Rect}, {QStringLiteral("picture"), ObjectType::Picture},
            {QStringLiteral("qrcode"), ObjectType::QrCode}};
        const Location at = here();
        const QString element = xml_.name().toString();
        if (!types.contains(element)) {
            fault(at, QStringLiteral("neznámy prvok <%1>").arg(element));
            xml_.skipCurrentElement();
            return;
        }
        TemplateObject o;
        o.type = types.value(element);
        o.lineNumber = int(at.line);
        // Stays in force when the font attribute is absent or, in a check, malformed.
        o.font = QFont(QStringLiteral("DejaVu Sans"));
        o.font.setPointSizeF(9);
        Attributes a(*this, objectAttributes(o.type));
        // Coordinates may be negative, widths and heights may not. For a line the rectangle only
        // carries the two end points: from (10, 20) to (5, 20) it has a width of -5 and a height
        // of 0, so code using it must not expect positive sizes.
        if (o.type == ObjectType::Line) {
            const QPointF from(a.number(QStringLiteral("x1"), 0, true, false), a.number(QStringLiteral("y1"), 0, true, false));
            const QPointF to(a.number(QStringLiteral("x2"), 0, true, false), a.number(QStringLiteral("y2"), 0, true, false));
            o.rect = QRectF(from, to); // not normalised: the line runs from topLeft to bottomRight
            o.frameWidth = a.number(QStringLiteral("width"), 0.2, false, true);
        } else {
            o.rect = QRectF(a.number(QStringLiteral("x"), 0, true, false), a.number(QStringLiteral("y"), 0, true, false),
                            a.number(QStringLiteral("w"), 0, true, true), a.number(QStringLiteral("h"), 0, true, true));
        }
        o.visible = a.condition(QStringLiteral("visible"));
        o.color = a.color(QStringLiteral("color"), Qt::black);
        // An absent fill stays an invalid QColor, which no accepted attribute value can produce,
        // so it can be told from every given colour.
        o.fill = a.color(QStringLiteral("fill"), QColor());
        switch (o.type) {
        case ObjectType::Text:
            readTextAttributes(a, o);
            break;
        case ObjectType::Rect:
            o.frameWidth = a.number(QStringLiteral("width"), 0.2, false, true);
            break;
        case ObjectType::Picture:
            // Equal answers mean that both attributes are there or neither is; exactly one is
            // required.
            if (a.has(QStringLiteral("file")) == a.has(QStringLiteral("field")))
                fault(at, QStringLiteral("prvok <picture> potrebuje buď atribút „file“, alebo „field“"));
            if (a.has(QStringLiteral("file"))) {
                o.file = a.text(QStringLiteral("file"));
                checkImagesPath(o.file, at);
            }
            if (a.has(QStringLiteral("field"))) {
                o.field = a.text(QStringLiteral("field"));
                // A value expression can be more than a field, so the kind of its root is tested
                // as well. A null node has been reported already and is passed over.
                const NodePtr node = checkExpression(o.field, Syntax::Value, at, QStringLiteral("field"));
                if (node && node->kind != detail::Node::Kind::Field)
                    fault(at, QStringLiteral("„%1“ v atribúte „field“ musí byť pole, napríklad frxDBDataset1.Obr").arg(o.field));
            }
            break;
        case ObjectType::QrCode:
            readQrAttributes(a, o);
            break;
        default:
            break;
        }
        // readElementText goes on to the end tag and raises an XML error on a child element. The
        // incomplete text is then not checked; the surrounding loops end because the reader yields
        // no more elements, and read() reports the error.
        if (o.type == ObjectType::Text || o.type == ObjectType::QrCode) {
            o.content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
            if (!xml_.hasError())
                checkText(o.content, o.type == ObjectType::Text, at);
        } else {
            // Also takes the reader to the end tag, as readElementText does in the other branch.
            refuseChildren();
        }
        band.objects.append(o);
    }

    // An absent attribute leaves the object's own default in place, as does an unknown value in a
    // check. The lookup is exact, so a lower-case m is no level.
    void readQrAttributes(const Attributes& a, TemplateObject& o)
    {
        static const QHash<QString, QrLevel> levels{{QStringLiteral("L"), QrLevel::L}, {QStringLiteral("M"), QrLevel::M},
                                                    {QStringLiteral("Q"), QrLevel::Q}, {QStringLiteral("H"), QrLevel::H}};
        static const QHash<QString, QrMode> modes{{QStringLiteral("8bit"), QrMode::Byte},
                                                  {QStringLiteral("alphanumeric"), QrMode::Alphanumeric}};
        if (a.has(QStringLiteral("level"))) {
            const QString level = a.text(QStringLiteral("level"));
            if (levels.contains(level))
                o.qrLevel = levels.value(level);
            else
                fault(a.at(), QStringLiteral("neznáma úroveň opravy chýb „%1“ (L, M, Q, H)").arg(level));
        }
        if (a.has(QStringLiteral("mode"))) {
            const QString mode = a.text(QStringLiteral("mode"));
            if (modes.contains(mode))
                o.qrMode = modes.value(mode);
            else
                fault(a.at(), QStringLiteral("neznámy režim QR kódu „%1“ (8bit, alphanumeric)").arg(mode));
        }
    }

    void readTextAttributes(const Attributes& a, TemplateObject& o)
    {
        if (a.has(QStringLiteral("font"))) {
            const QStringList parts = a.text(QStringLiteral("font")).split(QLatin1Char(','));
            // The second part is touched only when there are at least two and the family is not
            // empty, so a font given by name alone is a fault and not an access past the end.
            // "DejaVu Sans,10.5,bold" passes with 10.5 points.
            bool ok = parts.size() >= 2 && !parts[0].trimmed().isEmpty();
            const double size = ok ? parts[1].trimmed().toDouble(&ok) : 0;
            if (ok && size > 0 && std::isfinite(size)) {
                o.font.setFamily(parts[0].trimmed());
                o.font.setPointSizeF(size);
                // Family and size are set by now, so in a check an unknown style is reported
                // without losing them or the other styles. The styles may come in any order.
                for (int i = 2; i < parts.size(); ++i) {
                    const QString style = parts[i].trimmed();
                    if (style == QLatin1String("bold"))
                        o.font.setBold(true);
                    else if (style == QLatin1String("italic"))
                        o.font.setItalic(true);
                    else if (style == QLatin1String("underline"))
                        o.font.setUnderline(true);
                    else
                        fault(a.at(), QStringLiteral("neznámy štýl písma „%1“ (bold, italic, underline)").arg(style));
                }
            } else {
                fault(a.at(), QStringLiteral("písmo „%1“ musí mať tvar názov,veľkosť[,bold][,italic][,underline]")
                                  .arg(a.text(QStringLiteral("font"))));
            }
        }
        static const QHash<QString, Qt::Alignment> horizontal{{QStringLiteral("left"), Qt::AlignLeft},
                                                              {QStringLiteral("center"), Qt::AlignHCenter},
                                                              {QStringLiteral("right"), Qt::AlignRight}};
        static const QHash<QString, Qt::Alignment> vertical{{QStringLiteral("top"), Qt::AlignTop},
                                                            {QStringLiteral("center"), Qt::AlignVCenter},
                                                            {QStringLiteral("bottom"), Qt::AlignBottom}};
        // Left and top hold when an attribute is absent or its value unknown. The word center
        // occurs in both tables with a different flag, which is why each direction has its own.
        Qt::Alignment h = Qt::AlignLeft;
        Qt::Alignment v = Qt::AlignTop;
        if (a.has(QStringLiteral("align"))) {
            if (horizontal.contains(a.text(QStringLiteral("align"))))
                h = horizontal.value(a.text(QStringLiteral("align")));
            else
                fault(a.at(), QStringLiteral("neznáme vodorovné zarovnanie „%1“ (left, center, right)").arg(a.text(QStringLiteral("align"))));
        }
        if (a.has(QStringLiteral("valign"))) {
            if (vertical.contains(a.text(QStringLiteral("valign"))))
                v = vertical.value(a.text(QStringLiteral("valign")));
            else
                fault(a.at(), QStringLiteral("neznáme zvislé zarovnanie „%1“ (top, center, bottom)").arg(a.text(QStringLiteral("valign"))));
        }
        o.align = h | v;
        if (a.has(QStringLiteral("frame"))) {
            static const QHash<QString, int> edges{{QStringLiteral("top"), Qt::TopEdge},
                                                   {QStringLiteral("bottom"), Qt::BottomEdge},
                                                   {QStringLiteral("left"), Qt::LeftEdge},
                                                   {QStringLiteral("right"), Qt::RightEdge}};
            const QString frame = a.text(QStringLiteral("frame"));
            // The words all and none count only when they stand alone: in "none,top" the first
            // part is an unknown side. An empty attribute splits into one empty part and is a
            // fault as well.
            if (frame == QLatin1String("all"))
                o.frameSides = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
            else if (frame != QLatin1String("none"))
                for (const QString& side : frame.split(QLatin1Char(','))) {
                    if (edges.contains(side.trimmed()))
                        o.frameSides |= edges.value(side.trimmed());
                    else
                        fault(a.at(), QStringLiteral("neznáma strana rámčeka „%1“ (none, all alebo top,bottom,left,right)").arg(side));
                }
        }
        o.frameWidth = a.number(QStringLiteral("frameWidth"), 0.2, false, true);
        o.wrap = a.flag(QStringLiteral("wrap"));
        o.stretch = a.flag(QStringLiteral("stretch"));
        o.format = a.text(QStringLiteral("format"));
        // Tested only when given; without the attribute the format is simply empty.
        if (a.has(QStringLiteral("format")) && !detail::isValidFormat(o.format))
            fault(a.at(), QStringLiteral("neznámy formát „%1“ (n2, n2+, f2, d:dd.MM.yyyy)").arg(o.format));
    }

    // A template of sheets has nothing but sheets, all on one data set, each
    // within the page's margins.
    void checkSheets()
    {
        // The whole list is searched before anything is judged, so a band of another type is
        // refused even when it stands before the first sheet. Without sheets the method changes
        // nothing.
        bool sheets = false;
        QString dataset; // of the first sheet that names one
        for (const TemplateBand& band : t_.bands)
            if (band.type == BandType::Sheet) {
                sheets = true;
                if (dataset.isEmpty())
                    dataset = band.dataset;
            }
        if (!sheets)
            return;
        // The height between the margins: A4 upright with 10 mm above and 15 mm below leaves 297 -
        // 10 - 15 = 272. Margins that exceed the page give 0 instead of a negative height.
        const double room = std::max(0.0, t_.pageSize.height() - t_.marginTop - t_.marginBottom);
        for (int i = 0; i < t_.bands.size(); ++i) {
            TemplateBand& band = t_.bands[i];
            if (band.type != BandType::Sheet) {
                fault(positions_[i], QStringLiteral("šablóna s pásmami sheet nemôže mať pásmo %1")
                                         .arg(kBandTypeNames[int(band.type)]));
                continue;
            }
            if (!band.dataset.isEmpty() && !dataset.isEmpty() && band.dataset.compare(dataset, Qt::CaseInsensitive) != 0)
                fault(positions_[i], QStringLiteral("pásmo sheet číta „%1“, prvé pásmo sheet „%2“: všetky pásma sheet "
                                                    "musia čítať ten istý údajový zdroj")
                                         .arg(band.dataset, dataset));
            // The exact comparison works because the mark was passed on unchanged. This step has
            // to come after the whole template is read, when size and margins are final. The small
            // tolerance below absorbs the rounding of decimal margins in binary, so a sheet that
            // fills the room exactly is not refused.
            if (band.height == kSheetHeightUnset)
                band.height = room;
            else if (band.height > room + 1e-9)
                fault(positions_[i], QStringLiteral("pásmo sheet je vysoké %1 mm, strana bez okrajov má len %2 mm")
                                         .arg(band.height)
                                         .arg(room));
        }
    }

    // Checks across bands, once all are read.
    void crossCheck()
    {
        // Goes first, so that a detail band among sheets is reported as foreign to them and not as
        // lacking masterData.
        checkSheets();
        QString masterSet;
        int masters = 0;
        QSet<QString> groups;
        QSet<QString> readSets;
        // This pass collects the master's data set, the group names and the sets that are read;
        // the next one compares against them. Two passes let bands refer to later ones, such as a
        // group footer placed above its header.
        for (int i = 0; i < t_.bands.size(); ++i) {
            const TemplateBand& band = t_.bands[i];
            if (band.type == BandType::MasterData) {
                // In a check the first master band remains the one that the detail bands are
                // compared with.
                if (++masters > 1)
                    fault(positions_[i], QStringLiteral("zostava môže mať len jedno pásmo masterData"));
                else
                    masterSet = band.dataset;
            }
            // Case is folded because data set names are compared without regard to case. A
            // detailHeader names a set but does not count as reading it; the next pass demands a
            // detailData band for it.
            if (band.type == BandType::MasterData || band.type == BandType::DetailData || band.type == BandType::Sheet)
                readSets.insert(band.dataset.toCaseFolded());
            // Headers without a name may occur repeatedly. Group names, unlike data sets, are
            // compared with their case.
            if (band.type == BandType::GroupHeader && !band.name.isEmpty()) {
                if (groups.contains(band.name))
                    fault(positions_[i], QStringLiteral("druhá skupina s názvom „%1“").arg(band.name));
                groups.insert(band.name);
            }
        }
        for (int i = 0; i < t_.bands.size(); ++i) {
            const TemplateBand& band = t_.bands[i];
            const bool needsMaster = band.type == BandType::GroupHeader || band.type == BandType::GroupFooter
                || band.type == BandType::DetailData || band.type == BandType::DetailFooter
                || band.type == BandType::DetailHeader;
            // Ends the checks of this band, since comparing it with a master that is not there
            // would only yield follow-on faults.
            if (needsMaster && masters == 0) {
                fault(positions_[i], QStringLiteral("pásmo %1 potrebuje pásmo masterData").arg(kBandTypeNames[int(band.type)]));
                continue;
            }
            if (band.type == BandType::DetailData && !band.master.isEmpty()
                && band.master.compare(masterSet, Qt::CaseInsensitive) != 0)
                fault(positions_[i], QStringLiteral("„%1“ v atribúte „master“ nie je údajový zdroj pásma masterData („%2“)")
                                         .arg(band.master, masterSet));
            if (band.type == BandType::DetailHeader && !band.dataset.isEmpty()
                && !std::any_of(t_.bands.cbegin(), t_.bands.cend(), [&band](const TemplateBand& b) {
                       return b.type == BandType::DetailData
                           && b.dataset.compare(band.dataset, Qt::CaseInsensitive) == 0;
                   }))
                fault(positions_[i], QStringLiteral("pásmo detailHeader potrebuje pásmo detailData údajového zdroja „%1“")
                                         .arg(band.dataset));
            if (band.type == BandType::GroupFooter && !band.group.isEmpty() && !groups.contains(band.group))
                fault(positions_[i], QStringLiteral("pásmo groupFooter odkazuje na neexistujúcu skupinu „%1“").arg(band.group));
        }
        // Comes last because it needs the full readSets. Folding both sides lets a SUM over
        // frxdbdataset1 match a band on frxDBDataset1.
        for (const auto& [set, at] : aggregates_)
            if (!readSets.contains(set.toCaseFolded()))
                fault(at, QStringLiteral("SUM alebo COUNT nad údajovým zdrojom „%1“, ktorý nečíta žiadne pásmo masterData ani detailData").arg(set));
    }

    // Must not change after the constructor: lineStarts_ and the offsets of the XML reader refer
    // to it.
    QString text_;
    QXmlStreamReader xml_;
    QList<qsizetype> lineStarts_;
    QString source_;
    QStringList* findings_;
    Template t_;
    QList<Location> positions_; // of t_.bands
    // The data set and the element's place for each SUM or COUNT, checked at the end of
    // crossCheck.
    QList<QPair<QString, Location>> aggregates_;
    // Places that already have a finding; stays empty in parse, where the first fault throws.
    QSet<QPair<qint64, qint64>> reported_;
};

} // namespace

// The name serves only the error messages and no file is opened; with an empty one they speak of a
// template in general. Throws TemplateError at the first fault.
Template Template::parse(const QByteArray& xml, const QString& fileName)
{
    return TemplateReader(xml, fileName, nullptr).read();
}

Template Template::load(const QString& path)
{
    // A form's print loads the same file every time, and parsing it is a
    // good part of opening the print. The parse is kept for the same bytes;
    // while the file keeps its stamp (its times to the nanosecond, the
    // change time among them, size and inode) it is not even read again,
    // and a file saved again is compared by its bytes.
    struct Entry {
        platform::FileStamp stamp;
        QByteArray xml;
        Template parsed;
    };
    static constexpr qsizetype kMaxEntries = 32;
    // Guards the cache and the stamps in it. It is held for lookups and the insert, not during
    // reading or parsing, so a slow load does not hold up others. Two threads may therefore parse
    // the same path at once; the later insert replaces the earlier.
    static QMutex mutex;
    static QHash<QString, Entry> cache;
    // Without a stamp the quick answer is skipped: the file is read and only its bytes decide.
    const std::optional<platform::FileStamp> stamp = platform::fileStamp(path);
    if (stamp) {
        const QMutexLocker lock(&mutex);
        auto it = cache.constFind(path);
        if (it != cache.cend() && it->stamp == *stamp)
            return it->parsed;
    }
    QByteArray xml;
    try {
        xml = platform::readFile(path);
    } catch (const platform::InOutError& e) {
        // Callers thus handle one exception type for an unreadable file and for a faulty template.
        throw TemplateError(QStringLiteral("%1: šablóna sa nedá načítať: %2").arg(path, e.message()));
    }
    {
        const QMutexLocker lock(&mutex);
        auto it = cache.find(path);
        if (it != cache.end() && it->xml == xml) {
            // The stamp taken before the read: a change since shows at the next load.
            it->stamp = stamp.value_or(platform::FileStamp{});
            return it->parsed;
        }
    }
    // A faulty template throws here and is not stored, so the next load tries it again; an older
    // entry for the path stays as it was.
    Template parsed = parse(xml, path);
    const QMutexLocker lock(&mutex);
    // Replacing an entry does not enlarge the cache, so only a new path can empty it: with 32
    // entries kept, a 33rd path clears them all and is then stored alone.
    if (cache.size() >= kMaxEntries && !cache.contains(path))
        cache.clear();
    cache.insert(path, Entry{stamp.value_or(platform::FileStamp{}), xml, parsed});
    return parsed;
}

QStringList checkTemplate(const QByteArray& xml)
{
    QStringList findings;
    // The template itself is dropped, as in a check it may hold fallbacks. The findings carry line
    // and column but no file name; an empty list means no fault was found.
    TemplateReader(xml, QString(), &findings).read();
    return findings;
}

} // namespace report
