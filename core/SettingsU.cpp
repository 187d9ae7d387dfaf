/*
 * Reads and writes program options in an INI file and brings typed option values into their stored
 * form. The overloads taking a TSetting unpack it and end in the read or write that takes three
 * texts, the two places where the file is accessed. Booleans and dates are converted to and from
 * text on top of these. The normalize and check functions touch no file, so a caller runs them
 * first and then writes the result.
 */
#include "SettingsU.h"

#include "FileAccess.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ProgramInfo.h"
#include "ServiceU.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// A fresh program folder may lack INI/; the first write makes it.
ini::IniFile fileForWriting()
{
    const QString name = CSettings::fileName();
    platform::makeFolders(QFileInfo(name).absolutePath());
    return ini::IniFile(name);
}

// A whole number above 0, written in digits only.
bool positiveWholeNumber(const QString& s)
{
    // Works on the characters and converts nothing, so a long number cannot overflow: "007"
    // passes, while "000", "-5" and "1.5" fail.
    if (!CService::allDigits(s))
        return false;
    for (QChar c : s)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

} // namespace

QString CSettings::fileName()
{
    return platform::programPath(QStringLiteral("INI/Settings.ini"));
}

QString CSettings::read(const TSetting& s)
{
    return read(str(s.section), str(s.key), str(s.defaultValue));
}

QString CSettings::read(const TSetting& s, const QString& defaultValue)
{
    return read(str(s.section), str(s.key), defaultValue);
}

bool CSettings::readBool(const TSetting& s)
{
    return isTrue(read(s));
}

bool CSettings::readBool(const TSetting& s, bool defaultValue)
{
    // The default travels as text, so it meets the same case-sensitive comparison as a stored
    // value; a stored "true" reads as false.
    return isTrue(read(s, boolText(defaultValue)));
}

QString CSettings::read(const QString& section, const QString& key, const QString& defaultValue)
{
    const ini::IniFile file(fileName());
    return file.readString(section, key, defaultValue);
}

QString CSettings::readFor(const TSetting& s, const QString& ico)
{
    // The ico takes the place of the key; s.key is ignored.
    return read(str(s.section), ico, str(s.defaultValue));
}

void CSettings::writeFor(const TSetting& s, const QString& ico, const QString& value)
{
    write(str(s.section), ico, value);
}

void CSettings::write(const TSetting& s, const QString& value)
{
    write(str(s.section), str(s.key), value);
}

void CSettings::writeBool(const TSetting& s, bool value)
{
    write(s, boolText(value));
}

void CSettings::write(const QString& section, const QString& key, const QString& value)
{
    ini::IniFile file = fileForWriting();
    file.writeString(section, key, value);
}

QDate CSettings::readSystemDatum()
{
    const QDate d = QDate::fromString(read(settings::DTPSystemDatum).trimmed(), kDateFormat);
    return d.isValid() ? d : CGlobalVar::instance().today();
}

void CSettings::writeSystemDatum(const QDate& date)
{
    // An invalid date becomes an empty text, which readSystemDatum turns into today.
    write(settings::DTPSystemDatum, date.toString(kDateFormat));
}

QString CSettings::boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool CSettings::normalizeSyntetickyUcet(QString& text)
{
    const QString t = text.trimmed();
    // On refusal text keeps what was typed, blanks included.
    if (!positiveWholeNumber(t))
        return false;
    text = CService::fillOustartText(QStringLiteral("0"), t, 3);
    return true;
}

void CSettings::normalizeAnalytickyUcet(QString& text)
{
    // Digits are not checked here, so letters pass through.
    text = CService::fillOustartText(QStringLiteral("0"), text.trimmed(), 3);
}

void CSettings::normalizeSplatnost(QString& text)
{
    if (text.trimmed().isEmpty())
        text = QStringLiteral("14");
}

void CSettings::normalizeTolerancia(QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (t.isEmpty() || !ok || !std::isfinite(v)) {
        text = str(settings::PovolenaTolerancia.defaultValue);
        return;
    }
    const double r = static_cast<double>(CService::RoundD(v, 2));
    text = QString::number(r == 0.0 ? 0.0 : r, 'f', 2); // no "-0.00"
}

bool CSettings::checkImpSadDph(const QString& text)
{
    // Blanks are trimmed for the test only; the caller's text keeps them.
    return positiveWholeNumber(text.trimmed());
}
