#include "IniFile.h"

#include "FileAccess.h"
#include "SafePath.h"
#include "FileStamp.h"
#include "PlatformErrors.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <QHash>

#include <cerrno>
#include <cmath>
#include <mutex>
#include <optional>

namespace ini {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A CR or LF inside a name or value would end the line early and turn the
// rest into another key or section on the next read.
QString singleLine(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

void makeFolderFor(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // A link met on the way is the rule's sentence naming it.
    if (const int err = platform::makeFolders(folder))
        platform::throwFileError(platform::refusedPath(folder), err,
                                 QStringLiteral("Priečinok pre súbor %1 sa nedá vytvoriť.").arg(fileName));
}

} // namespace

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName)
{
    load(false);
}

const QString& IniFile::fileName() const
{
    return fileName_;
}

namespace {

std::mutex keptMutex;

} // namespace

void IniFile::load(bool throwWhenUnreadable)
{
    leading_.clear();
    sections_.clear();
    // Settings and column widths are read at every open of a form: a file
    // read once is kept while it stays as it was.
    struct Kept {
        platform::FileStamp stamp;
        QStringList leading;
        QList<Section> sections;
    };
    static QHash<QString, Kept> kept;
    const std::optional<platform::FileStamp> stamp = platform::fileStamp(fileName_);
    if (stamp) {
        const std::lock_guard<std::mutex> lock(keptMutex);
        const auto it = kept.constFind(fileName_);
        if (it != kept.cend() && it->stamp == *stamp) {
            leading_ = it->leading;
            sections_ = it->sections;
            return;
        }
    }
    // No file to read (a read needs no second look: it keeps the defaults).
    if (!stamp && (!throwWhenUnreadable || !QFileInfo::exists(fileName_)))
        return;
    QString text;
    try {
        text = platform::readTextFile(fileName_);
    } catch (const platform::InOutError&) {
        // Reading falls back to the defaults; a write must not replace a file
        // whose content it could not see.
        if (throwWhenUnreadable)
            throw;
        return;
    }
    for (const QString& line : platform::splitLines(text)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
            const QString name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            sections_.append(Section{name, line, {}});
            continue;
        }
        if (sections_.isEmpty()) {
            leading_.append(line);
            continue;
        }
        QList<Entry>& entries = sections_.last().entries;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (t.startsWith(QLatin1Char(';')) || key.isEmpty())
            entries.append(Entry{QString(), QString(), line});
        else
            entries.append(Entry{key, line.mid(eq + 1), line.left(eq)});
    }
    if (stamp) {
        const std::lock_guard<std::mutex> lock(keptMutex);
        if (kept.size() >= 64)
            kept.clear();
        kept.insert(fileName_, Kept{*stamp, leading_, sections_});
    }
}

void IniFile::save(bool whole) const
{
    // What is written back holds what was read: through a link, or a name of
    // a file with several, that would copy a file outside the program's into
    // it. A file written whole from the program's own data replaces such a
    // name itself (SaveFile renames over it, never through it).
    if (const int err = platform::unsafeToWrite(fileName_); err != 0 && !(whole && (err == ELOOP || err == EMLINK)))
        throw platform::InOutError(platform::cannotWriteText(fileName_, err), platform::cannotWriteCode(err));
    QString text;
    const auto addLine = [&text](const QString& line) {
        text += line;
        text += QStringLiteral("\r\n");
    };
    for (const QString& line : leading_)
        addLine(line);
    for (const Section& s : sections_) {
        addLine(s.header);
        for (const Entry& e : s.entries)
            addLine(e.key.isEmpty() ? e.text : e.text + QLatin1Char('=') + e.value);
    }
    platform::saveFile(fileName_, text.toUtf8());
}

// The in-memory state follows the file: after a failed write it is read again.
void IniFile::saveChanges()
{
    try {
        save();
    } catch (...) {
        load(false);
        throw;
    }
}

// Starts from the file as it is now, like a single write.
void IniFile::beginBatch()
{
    if (batch_)
        return;
    load(false);
    batch_ = true;
}

void IniFile::commitWhole()
{
    if (!batch_)
        return;
    batch_ = false;
    try {
        makeFolderFor(fileName_);
        save(true);
    } catch (...) {
        load(false);
        throw;
    }
}

void IniFile::commit()
{
    if (!batch_)
        return;
    batch_ = false;
    try {
        // A file that is there but cannot be read would be replaced by what
        // the batch wrote over an empty picture of it.
        if (QFileInfo(fileName_).isFile())
            platform::readTextFile(fileName_);
        makeFolderFor(fileName_);
        save();
    } catch (...) {
        load(false);
        throw;
    }
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    const QString n = name.trimmed();
    for (Section& s : sections_)
        if (sameName(s.name, n))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

// A section that appears twice counts as one: its keys are looked up in
// every part, the first occurrence wins.
IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key)
{
    const QString sn = section.trimmed();
    const QString kn = key.trimmed();
    for (Section& s : sections_) {
        if (!sameName(s.name, sn))
            continue;
        for (Entry& e : s.entries)
            if (!e.key.isEmpty() && sameName(e.key, kn))
                return &e;
    }
    return nullptr;
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const
{
    return const_cast<IniFile*>(this)->findEntry(section, key);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* e = findEntry(section, key);
    return e ? e->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    const int v = e->value.trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return defaultValue;
    // A number written with Slovak regional settings has a decimal comma.
    QString text = e->value.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return defaultValue;
    const QString text = e->value.trimmed();
    if (sameName(text, QStringLiteral("true")))
        return true;
    if (sameName(text, QStringLiteral("false")))
        return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v != 0 : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!batch_)
        load(true);
    const QString sectionName = singleLine(section).trimmed();
    const QString keyName = singleLine(key).trimmed();
    const QString v = singleLine(value);

    if (Entry* found = findEntry(sectionName, keyName)) {
        if (found->value == v)
            return;
        found->value = v;
    } else if (Section* s = findSection(sectionName)) {
        // After the section's last non-blank line, so the blank line that
        // separates it from the next section stays in place.
        qsizetype at = s->entries.size();
        while (at > 0 && s->entries.at(at - 1).key.isEmpty() && isBlank(s->entries.at(at - 1).text))
            --at;
        s->entries.insert(at, Entry{keyName, v, keyName});
    } else {
        // Keep a blank line between the previous content and the new section.
        if (!sections_.isEmpty()) {
            QList<Entry>& prev = sections_.last().entries;
            if (prev.isEmpty() || !(prev.last().key.isEmpty() && isBlank(prev.last().text)))
                prev.append(Entry{});
        } else if (!leading_.isEmpty() && !isBlank(leading_.last())) {
            leading_.append(QString());
        }
        sections_.append(Section{sectionName, QLatin1Char('[') + sectionName + QLatin1Char(']'),
                                 {Entry{keyName, v, keyName}}});
    }
    if (!batch_)
        saveChanges();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section)
{
    if (!batch_)
        load(true);
    const QString n = section.trimmed();
    const qsizetype removed =
        sections_.removeIf([&n](const Section& s) { return sameName(s.name, n); });
    if (removed == 0 || batch_)
        return;
    saveChanges();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    if (!batch_)
        load(true);
    const QString sn = section.trimmed();
    const QString kn = key.trimmed();
    qsizetype removed = 0;
    for (Section& s : sections_) {
        if (sameName(s.name, sn))
            removed += s.entries.removeIf(
                [&kn](const Entry& e) { return !e.key.isEmpty() && sameName(e.key, kn); });
    }
    if (removed == 0 || batch_)
        return;
    saveChanges();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : sections_)
        if (!names.contains(s.name, Qt::CaseInsensitive))
            names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    const QString n = section.trimmed();
    QStringList names;
    for (const Section& s : sections_) {
        if (!sameName(s.name, n))
            continue;
        for (const Entry& e : s.entries)
            if (!e.key.isEmpty() && !names.contains(e.key, Qt::CaseInsensitive))
                names.append(e.key);
    }
    return names;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

} // namespace ini
