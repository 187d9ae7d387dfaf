#include "XmlCheck.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace testsupport {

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

void XmlElement::paths(const QString& prefix, QStringList& out) const
{
    for (const XmlElement& c : children) {
        out << prefix + c.name;
        c.paths(prefix + c.name + QLatin1Char('/'), out);
    }
}

namespace {

XmlElement readElement(QXmlStreamReader& r)
{
    XmlElement e;
    e.name = r.name().toString();
    e.attributes = r.attributes();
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
    QXmlStreamReader r(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    XmlElement root = r.isStartElement() ? readElement(r) : XmlElement{};
    if (r.hasError() || root.name.isEmpty())
        root.name = QStringLiteral("<unreadable>");
    return root;
}

bool haveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

QString xmllintSchema(const QString& xml, const QString& xsd)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, xml});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : out;
}

} // namespace testsupport
