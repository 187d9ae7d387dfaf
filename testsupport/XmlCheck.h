#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

// Files the program writes for offices and banks, read back in tests: the
// element tree, and xmllint's verdict against an official schema.
namespace testsupport {

struct XmlElement {
    QString name;
    QString text; // the element's own text, blanks between children left out
    QXmlStreamAttributes attributes;
    QList<XmlElement> children;

    const XmlElement* child(const QString& n) const;
    // The element at "a/b/c" below this one; null when there is none.
    const XmlElement* find(const QString& path) const;
    // The text of "a/b/c" below this element; "<missing>" when there is none.
    QString at(const QString& path) const;
    // The children named n, in order.
    QList<XmlElement> all(const QString& n) const;
    QStringList childNames() const;
    // Every element below as "a/b" in document order, each after prefix.
    void paths(const QString& prefix, QStringList& out) const;
};

// The root element of a file; a root named "<unreadable>" when the file is
// no XML.
XmlElement readXml(const QString& path);

// The copy in dist/XSD of an official schema the program ships.
QString shippedSchema(const QString& name);
// Copies the shipped schemas into XSD/ of a program folder, where the
// writers look for them.
void installSchemas(const QString& programFolder);
// The program's own validator on a file: empty when the schema accepts it,
// else the first fault with its line and place.
QString schemaErrors(const QString& xml, const QString& xsd);

bool haveXmllint();
// xmllint --noout --schema xsd xml: empty when valid, else its output.
QString xmllintSchema(const QString& xml, const QString& xsd);

} // namespace testsupport
