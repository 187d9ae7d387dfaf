#pragma once
#include <QString>
#include <QStringList>

namespace ini {

// A Windows-style INI file. Sections and keys are matched without regard to
// case; a value is everything after the first '=' of its line, taken whole
// (commas, spaces and further '=' kept). The file is read when the object is
// made (UTF-8, or Windows-1250 when the bytes are not UTF-8) and every write
// rewrites it at once, in UTF-8, with the other sections and keys in their order.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& fileName() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    double readFloat(const QString& section, const QString& key, double defaultValue = 0.0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

    // Writes throw platform::InOutError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeFloat(const QString& section, const QString& key, double value);
    void writeBool(const QString& section, const QString& key, bool value);

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QList<Entry> entries; };

    void load();
    void save() const;
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString fileName_;
    QList<Section> sections_;
};

} // namespace ini
