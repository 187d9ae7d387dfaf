/*
 * Loads an XSD into libxml2 and checks in-memory documents against it, handing back the first
 * fault as plain Qt values. The Schema constructor reads the file's bytes, parses them to a tree
 * and compiles that tree, throwing at whichever step fails; validate then parses a document and
 * runs it through the compiled schema. While a schema compiles, the thread-local schemaLoad points
 * at the constructor's SchemaLoad, and localOnly goes by it to choose how an include is opened.
 * libxml2's error handlers are swapped for the length of each call and then put back.
 */
#include "XmlSchema.h"
#include "FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <mutex>
#include <optional>

namespace xml {

QString SchemaError::attributeValue(const QString& name) const
{
    for (const auto& [n, v] : attributes)
        if (n == name)
            return v;
    // An attribute written with an empty value gives an empty string too; hasAttribute tells the
    // two apart.
    return QString();
}

bool SchemaError::hasAttribute(const QString& name) const
{
    for (const auto& a : attributes)
        if (a.first == name)
            return true;
    return false;
}

bool SchemaError::missing() const
{
    // Rests on the English wording of libxml2: "The attribute 'Z' is required but missing" counts,
    // a value that is no decimal does not.
    return message.contains(QLatin1String("is required but missing"))
        || message.contains(QLatin1String("Missing child element"));
}

namespace {

// What a schema includes or imports while it is parsed on this thread: read
// as the schema itself is, only where no other user could have changed it
// (libxml2 would open it by its path). The first refusal is kept for the
// parse to raise; the bytes stay while libxml2 reads them.
struct SchemaLoad {
    std::optional<platform::InOutError> refusal;
    QList<QByteArray> kept;
};
thread_local SchemaLoad* schemaLoad = nullptr;

xmlParserInputPtr judged(SchemaLoad& load, const QByteArray& address, xmlParserCtxtPtr context)
{
    QByteArray local = address;
    if (local.startsWith("file://"))
        local = local.mid(7);
    else if (local.startsWith("file:"))
        local = local.mid(5);
    QString path = QFile::decodeName(local);
    // A name with a literal % is tried as it stands first. Only when no such file exists is it
    // unescaped, so "m%20n.xsd" becomes "m n.xsd".
    if (!QFileInfo::exists(path) && local.contains('%')) {
        if (char* plain = xmlURIUnescapeString(local.constData(), 0, nullptr)) {
            path = QFile::decodeName(plain);
            xmlFree(plain);
        }
    }
    QByteArray bytes;
    try {
        bytes = platform::readShippedFile(path);
    } catch (const platform::InOutError& e) {
        // Only a failure with a refusal code is kept for the constructor to throw. Any other just
        // yields no input, and libxml2 deals with the include it could not load.
        if (!e.refusalCode().isEmpty() && !load.refusal)
            load.refusal = e;
        return nullptr;
    }
    // When the list grows, only the QByteArray handles move, not their bytes, so pointers given
    // out for earlier includes stay valid.
    load.kept << bytes;
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(load.kept.constLast().constData(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // Its own includes are found beside it.
    input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(
        QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData())));
    return input;
}

// libxml2 would fetch http:// and ftp:// addresses itself; a schema or a
// document of ours names only files beside it.
xmlParserInputPtr localOnly(const char* url, const char* id, xmlParserCtxtPtr context)
{
    const QByteArray address(url ? url : "");
    const qsizetype scheme = address.indexOf("://");
    // The caller reports the entity it could not load.
    if (scheme > 0 && address.left(scheme).compare("file", Qt::CaseInsensitive) != 0)
        return nullptr;
    if (SchemaLoad* load = schemaLoad)
        return judged(*load, address, context);
    return xmlNoNetExternalEntityLoader(url, id, context);
}

void initialise()
{
    // The entity loader is one for the whole process, so it is installed once, however many
    // schemas are made and on whatever threads.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(localOnly);
    });
}

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString oneLine(const char* message)
{
    return QString::fromUtf8(message ? message : "").simplified();
}

// The first error reported while a scope lives, nothing printed: libxml2
// would write its messages to stderr.
struct Errors {
    QString first;
    int line = 0;
};

// A real function is needed here, since a null generic handler makes libxml2 go back to its
// default, which prints.
void silent(void*, const char*, ...) {}

template <typename Error>
void collect(void* context, Error* error)
{
    auto* errors = static_cast<Errors*>(context);
    // Warnings rank below XML_ERR_ERROR and are passed over. Later errors are often consequences
    // of the first, which therefore stays.
    if (error && error->level >= XML_ERR_ERROR && errors->first.isEmpty()) {
        errors->first = oneLine(error->message);
        errors->line = error->line;
    }
}

class ErrorScope {
public:
    // Takes the current handlers before replacing them, so scopes may nest as long as they end in
    // reverse order. The Errors must outlive the scope, hence it is declared before it.
    explicit ErrorScope(Errors* errors)
        : structured_(xmlStructuredError), structuredContext_(xmlStructuredErrorContext),
          generic_(xmlGenericError), genericContext_(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, silent);
        xmlSetStructuredErrorFunc(errors, collect);
    }
    ~ErrorScope()
    {
        xmlSetStructuredErrorFunc(structuredContext_, structured_);
        xmlSetGenericErrorFunc(genericContext_, generic_);
    }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;

private:
    xmlStructuredErrorFunc structured_;
    void* structuredContext_;
    xmlGenericErrorFunc generic_;
    void* genericContext_;
};

// Neither XML_PARSE_DTDLOAD nor XML_PARSE_NOENT is set, so an external DTD is not loaded and
// entity references are not substituted in the tree.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct ParserContext {
    // Null when libxml2 cannot allocate it, so users test p first. A document read through the
    // context is not freed with it and belongs to the caller.
    xmlParserCtxtPtr p = xmlNewParserCtxt();
    ~ParserContext()
    {
        if (p)
            xmlFreeParserCtxt(p);
    }
};

// The first fault of a validation, with its place, taken while the document lives.
struct Validation {
    std::optional<SchemaError> first;
};

// Copies all it needs into Qt strings, so the result stays usable after the document is freed. The
// node may be null; path, attributes and text are then empty.
SchemaError describe(const char* message, int line, xmlNodePtr node)
{
    SchemaError e;
    // "Element '{urn:...}B2'": the namespace says nothing a reader needs.
    static const QRegularExpression namespaceName(QStringLiteral("\\{[^{}']*\\}"));
    e.message = oneLine(message).remove(namespaceName);
    e.line = line;
    // The fault may sit on the attribute node itself. Its name is noted and the walk goes on from
    // the element that carries it.
    if (node && node->type == XML_ATTRIBUTE_NODE) {
        e.attribute = fromXml(node->name);
        node = node->parent;
    }
    // A missing attribute has no node to point at, so its name is taken from the message: "The
    // attribute 'Z' is required" gives Z.
    if (e.attribute.isEmpty()) {
        static const QRegularExpression named(QStringLiteral("attribute '([^']+)'"));
        const QRegularExpressionMatch m = named.match(e.message);
        if (m.hasMatch())
            e.attribute = m.captured(1);
    }
    // Climbs to the root, prepending, so both lists run from the root down and stay equally long.
    // A fault in the third R under Zoznam gives the path Zoznam, R and the positions 1, 3.
    for (xmlNodePtr p = node; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
        int position = 1;
        for (xmlNodePtr s = p->prev; s; s = s->prev)
            if (s->type == XML_ELEMENT_NODE && xmlStrEqual(s->name, p->name))
                ++position;
        e.path.prepend(fromXml(p->name));
        e.positions.prepend(position);
    }
    if (node && node->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr a = node->properties; a; a = a->next) {
            // The string is allocated by libxml2 and must be freed here; a null one is stored as
            // an empty value.
            xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
            e.attributes.append({fromXml(a->name), fromXml(value)});
            xmlFree(value);
        }
        // Only direct children are read, so text inside nested elements is left out.
        for (xmlNodePtr c = node->children; c; c = c->next)
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
                e.text += fromXml(c->content);
    }
    return e;
}

template <typename Error>
void onValidityError(void* context, Error* error)
{
    auto* v = static_cast<Validation*>(context);
    if (!error || error->level < XML_ERR_ERROR || v->first)
        return;
    v->first = describe(error->message, error->line, static_cast<xmlNodePtr>(error->node));
}

} // namespace

// The compiled schema refers to nodes of the tree it was built from, and xmlSchemaNewDocParserCtxt
// leaves that tree to its caller. Hence both are kept, and the schema is freed first.
struct Schema::Data {
    xmlDocPtr doc = nullptr;
    xmlSchemaPtr schema = nullptr;
    ~Data()
    {
        if (schema)
            xmlSchemaFree(schema);
        if (doc)
            xmlFreeDoc(doc);
    }
};

// When a step below throws, d_ is already constructed and its destructor frees whatever had been
// loaded.
Schema::Schema(const QString& xsdPath)
    : path_(xsdPath), d_(std::make_unique<Data>())
{
    initialise();
    QByteArray bytes;
    try {
        bytes = platform::readShippedFile(xsdPath);
    } catch (const platform::InOutError& e) {
        // A refusal passes unchanged so that its code reaches the caller; other read failures are
        // reworded to name the schema.
        if (!e.refusalCode().isEmpty())
            throw;
        throw platform::InOutError(QStringLiteral("Schéma \"%1\" sa nedá otvoriť: %2").arg(xsdPath, e.message()));
    }
    // Includes and imports are found beside the schema.
    const QByteArray base = QFile::encodeName(QFileInfo(xsdPath).absoluteFilePath());

    Errors errors;
    ErrorScope scope(&errors);
    ParserContext parser;
    // The absolute path serves as the document's URL, against which a relative schemaLocation is
    // resolved, whatever the current directory.
    if (parser.p)
        d_->doc = xmlCtxtReadMemory(parser.p, bytes.constData(), int(bytes.size()), base.constData(), nullptr,
                                    kParseOptions);
    if (!d_->doc) {
        const xmlError* last = parser.p ? xmlCtxtGetLastError(parser.p) : nullptr;
        throw platform::PlainException(QStringLiteral("Schéma \"%1\" nie je XML: %2")
                                           .arg(xsdPath, last ? oneLine(last->message) : errors.first));
    }
    SchemaLoad load;
    // From here until the reset below, localOnly sends each local include to judged. The load
    // lives on this stack frame, so the pointer must not outlast it.
    schemaLoad = &load;
    xmlSchemaParserCtxtPtr context = xmlSchemaNewDocParserCtxt(d_->doc);
    if (context) {
        xmlSchemaSetParserStructuredErrors(context, collect, &errors);
        d_->schema = xmlSchemaParse(context);
        xmlSchemaFreeParserCtxt(context);
    }
    // The refusal is tested before the schema, because a parse can yield a schema although an
    // import was not loaded.
    schemaLoad = nullptr;
    // What it includes that another user could have changed is refused, as
    // the schema itself would be.
    if (load.refusal)
        throw *load.refusal;
    if (!d_->schema)
        throw platform::PlainException(QStringLiteral("Schéma \"%1\" sa nedá použiť: %2").arg(xsdPath, errors.first));
}

// Defined here, where Data is complete, as unique_ptr needs that to delete it.
Schema::~Schema() = default;

std::optional<SchemaError> Schema::validate(const QByteArray& document) const
{
    Errors errors;
    ErrorScope scope(&errors);
    ParserContext parser;
    xmlDocPtr doc = parser.p ? xmlCtxtReadMemory(parser.p, document.constData(), int(document.size()),
                                                 "document.xml", nullptr, kParseOptions)
                             : nullptr;
    if (!doc) {
        SchemaError e;
        e.wellFormed = false;
        const xmlError* last = parser.p ? xmlCtxtGetLastError(parser.p) : nullptr;
        // The parser context's own last error is preferred; the collected one serves when there is
        // no context or it recorded nothing.
        e.message = last ? oneLine(last->message) : errors.first;
        e.line = last ? last->line : errors.line;
        return e;
    }
    Validation validation;
    // Stays -1 when no validation context can be made, so that case ends as a failure and not as
    // an accepted document.
    int result = -1;
    if (xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(d_->schema)) {
        xmlSchemaSetValidStructuredErrors(context, onValidityError, &validation);
        result = xmlSchemaValidateDoc(context, doc);
        xmlSchemaFreeValidCtxt(context);
    }
    xmlFreeDoc(doc);
    if (result == 0)
        return std::nullopt;
    if (validation.first)
        return validation.first;
    // The validator failed without reporting a fault in the document, so there is no place to
    // give, and wellFormed stays true.
    SchemaError e;
    e.message = errors.first.isEmpty() ? QStringLiteral("the validator failed (%1)").arg(result) : errors.first;
    return e;
}

} // namespace xml
