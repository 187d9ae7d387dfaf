#pragma once
#include "Refusal.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace xml {

// The first fault the validator found in a document, and where.
struct SchemaError {
    QString message;      // the validator's own text (English), one line, names without their namespace
    int line = 0;         // 0 when unknown
    QStringList path;     // local names from the root down to the element concerned
    QList<int> positions; // each one's place among its siblings of the same name, from 1
    QString attribute;    // the attribute concerned, when the fault is one of an attribute
    QList<QPair<QString, QString>> attributes; // the element's attributes as written
    QString text;         // the element's own text
    bool wellFormed = true; // false: the document is no XML at all

    QString element() const { return path.isEmpty() ? QString() : path.constLast(); }
    // The value of one of the element's attributes; empty when it has none of that name.
    QString attributeValue(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // A required element or attribute is not there (as opposed to a value refused).
    bool missing() const;
};

// An official schema read from a local file, for checking a document before
// it is written. Nothing is ever fetched from the network: not the schema,
// not what it includes or imports, not what a document names. The schema
// ships with the programs: it and every file it includes or imports are
// read only where no other user could have changed them
// (platform::readShippedFile), never by libxml2 through a path.
class Schema {
public:
    // Throws platform::InOutError when the file cannot be read (with
    // readShippedFile's refusal and its code for the schema or an include
    // another user could have changed) and platform::PlainException when it
    // holds no usable schema.
    explicit Schema(const QString& xsdPath);
    ~Schema();
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    const QString& path() const { return path_; }
    // The first fault of a document; none when the schema accepts it.
    std::optional<SchemaError> validate(const QByteArray& document) const;

private:
    struct Data;
    QString path_;
    std::unique_ptr<Data> d_;
};

// A file that the office or the bank would refuse: it is not written. The
// message says what to mend.
class InvalidDocument : public platform::Refusal {
public:
    using platform::Refusal::Refusal;
    QString className() const override { return QStringLiteral("EInvalidDocument"); }
};

} // namespace xml
