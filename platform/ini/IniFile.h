#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ini {

// A Windows-style INI file. Sections and keys are matched without regard to
// case; a value is everything after the first '=' of its line, taken whole
// (commas, spaces and further '=' kept). The file is read when the object is
// made (UTF-8, or Windows-1250 when the bytes are not UTF-8); every write
// outside a batch reads it again, applies the change and rewrites it at once
// (UTF-8, CR LF, under a temporary name renamed over it), so two objects on
// one file do not undo each other's writes. Comments, blank lines and lines
// before the first section are kept as written.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& fileName() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Missing, empty or not a number: the default.
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    // Accepts '.' or ',' as the decimal separator.
    double readFloat(const QString& section, const QString& key, double defaultValue = 0.0) const;
    // 1/0 (any other integer counts as true) or true/false in any case.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

    // Writes throw platform::InOutError when the file cannot be read or
    // written (its folder is not made: a single write expects it there).
    // Line breaks in a value are written as spaces: they would split the line.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeFloat(const QString& section, const QString& key, double value);
    void writeBool(const QString& section, const QString& key, bool value);

    // A batch: beginBatch reads the file again, from then on writes, erases
    // and deletes change only this object; commit() then writes the file
    // once, whole, through a temporary file in its folder (made when missing)
    // renamed over it, so that a failure leaves the earlier file as it was.
    // commit() throws platform::InOutError (also when the file is there but
    // cannot be read) and ends the batch either way; after a failure the
    // object holds the file's content again. Without commit nothing is
    // written. beginBatch within a batch and commit outside one do nothing.
    void beginBatch();
    void commit();
    // commit() for a file the program writes whole from its own data (which
    // file of the organisation a user opened last): a symbolic link or a
    // second name of another file at its name, which beginBatch did not
    // read through where the file-access rule refuses it, is replaced
    // itself, never followed, so that nobody's link keeps the file from
    // being written. Anything else is refused as by commit().
    void commitWhole();
    bool inBatch() const { return batch_; }

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

private:
    // A line of a section: a key with its value, or (empty key) a comment,
    // blank or other line kept as written in `text`. For a key, `text` is
    // what stood before the '=' so untouched lines are written back unchanged.
    struct Entry { QString key; QString value; QString text; };
    struct Section { QString name; QString header; QList<Entry> entries; };

    void load(bool throwWhenUnreadable);
    void save(bool whole = false) const;
    void saveChanges();
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Entry* findEntry(const QString& section, const QString& key);
    const Entry* findEntry(const QString& section, const QString& key) const;

    QString fileName_;
    QStringList leading_;   // lines before the first section
    QList<Section> sections_;
    bool batch_ = false;
};

} // namespace ini
