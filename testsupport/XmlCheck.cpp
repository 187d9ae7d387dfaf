/*
 * Reads XML files into a plain tree that tests can ask by path, and checks files against a schema
 * in two independent ways. readXml walks the stream once and builds the tree by recursion; the
 * lookups then work on the tree alone. Faults come back as text or as marker names and not as
 * exceptions, so a test can compare them directly. An empty string from either schema check means
 * the file passed.
 */
#include "XmlCheck.h"

#include "XmlSchema.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace testsupport {

// The first of several children with the name is given. The pointer leads into this element's
// list, so it holds only while the tree lives and is not changed.
const XmlElement* XmlElement::child(const QString& n) const
{
    for (const XmlElement& c : children)
        if (c.name == n)
            return &c;
    return nullptr;
}

const XmlElement* XmlElement::find(const QString& path) const
{
    const XmlElement* e = this;
    // Each part takes the first child of that name and does not go back: if the first "a" has no
    // "b" but the second has, "a/b" gives null.
    for (const QString& kus : path.split(QLatin1Char('/'))) {
        e = e->child(kus);
        if (!e)
            return nullptr;
    }
    return e;
}

QString XmlElement::at(const QString& path) const
{
    const XmlElement* e = find(path);
    // The marker keeps a missing element apart from one that is there with no text.
    return e ? e->text : QStringLiteral("<missing>");
}

QList<XmlElement> XmlElement::all(const QString& n) const
{
    QList<XmlElement> out;
    for (const XmlElement& c : children)
        if (c.name == n)
            out << c;
    return out;
}

QStringList XmlElement::childNames() const
{
    QStringList out;
    for (const XmlElement& c : children)
        out << c.name;
    return out;
}

// This element itself is not listed. With an empty prefix, a child a holding b gives "a" and then
// "a/b".
void XmlElement::paths(const QString& prefix, QStringList& out) const
{
    for (const XmlElement& c : children) {
        out << prefix + c.name;
        c.paths(prefix + c.name + QLatin1Char('/'), out);
    }
}

namespace {

// Expects the reader on a start tag and leaves it on the matching end tag. Each nested call uses
// up its child's end tag, so the end seen in this loop is the element's own.
XmlElement readElement(QXmlStreamReader& r)
{
    XmlElement e;
    // The name comes without its namespace prefix, so paths in tests are written without one too.
    e.name = r.name().toString();
    e.attributes = r.attributes();
    // atEnd is also true after a parse error, so a broken file ends every level of the recursion
    // and gives the part read so far.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            e.children << readElement(r);
        else if (r.isCharacters() && !r.isWhitespace())
            e.text += r.text();
        else if (r.isEndElement())
            break;
    }
    return e;
}

} // namespace

XmlElement readXml(const QString& path)
{
    QFile f(path);
    // A file that does not open is parsed as empty data, which has no root and so ends as
    // "<unreadable>".
    QXmlStreamReader r(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    XmlElement root = r.isStartElement() ? readElement(r) : XmlElement{};
    // A file cut off in the middle sets the reader's error. Only the root's name is replaced;
    // children read before the error stay in the tree.
    if (r.hasError() || root.name.isEmpty())
        root.name = QStringLiteral("<unreadable>");
    return root;
}

QString shippedSchema(const QString& name)
{
    return QDir(QStringLiteral(MARLIT_DIST_DIR "/XSD")).filePath(name);
}

void installSchemas(const QString& programFolder)
{
    const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/XSD"));
    const QDir ciel(QDir(programFolder).filePath(QStringLiteral("XSD")));
    ciel.mkpath(QStringLiteral("."));
    // Closed to writes of the group and others whatever the test's umask, as
    // an installation leaves them (else the programs refuse them).
    ::chmod(QFile::encodeName(ciel.path()).constData(), 0755);
    for (const QFileInfo& fi : dist.entryInfoList({QStringLiteral("*.xsd")}, QDir::Files)) {
        // QFile::copy does not overwrite, so a schema already in the folder keeps its content.
        QFile::copy(fi.absoluteFilePath(), ciel.filePath(fi.fileName()));
        ::chmod(QFile::encodeName(ciel.filePath(fi.fileName())).constData(), 0644);
    }
}

QString schemaErrors(const QString& xml, const QString& xsd)
{
    QFile f(xml);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + xml;
    try {
        // The parameter xml does not hide the namespace here: before "::" only namespaces and
        // types are looked up.
        const std::optional<xml::SchemaError> e = xml::Schema(xsd).validate(f.readAll());
        if (!e)
            return QString();
        return QStringLiteral("line %1, %2%3: %4")
            .arg(e->line)
            .arg(e->path.join(QLatin1Char('/')), e->attribute.isEmpty() ? QString() : QLatin1Char('@') + e->attribute,
                 e->message);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

bool haveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

QString xmllintSchema(const QString& xml, const QString& xsd)
{
    QProcess p;
    // xmllint reports its findings on the error channel; merged, one readAll gets both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, xml});
    // The wait also fails when the program could not be started, so the same text is given then.
    if (!p.waitForFinished(testsupport::kWaitLimitMs))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : out;
}

} // namespace testsupport
