/*
 * Finds the first character that may not go into a file, words a Slovak description of it, and
 * puts together the text of a refusal. The index from controlCharacter counts UTF-16 units and is
 * what controlCharacterText expects, which turns it into a place counted in whole characters.
 */
#include "XmlText.h"

namespace xml {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

qsizetype controlCharacter(QStringView text, bool lineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t c = ch.unicode();
        if (lineBreaks && (c == u'\n' || c == u'\r'))
            continue;
        if (isControl(c) || c == 0xFFFE || c == 0xFFFF)
            return i;
        // Must come before the surrogate test below, which would otherwise reject both halves of a
        // valid pair.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // a whole pair: one character beyond U+FFFF
            continue;
        }
        if (ch.isSurrogate())
            return i;
    }
    return -1;
}

QString controlCharacterText(QStringView text, qsizetype at)
{
    // The place must lie within the text; the -1 of controlCharacter may not be passed on.
    const char16_t c = text[at].unicode();
    QString nazov;
    if (c == u'\t')
        nazov = QStringLiteral(" (tabulátor)");
    else if (c == u'\n' || c == u'\r')
        nazov = QStringLiteral(" (koniec riadku)");
    // A pair before it is one character on the screen.
    qsizetype miesto = 1;
    // In "a", U+1F600, "b", U+FFFE the last is at index 4; the pair counts once, so the place is
    // 4, not 5.
    for (qsizetype i = 0; i < at; ++i, ++miesto)
        if (text[i].isHighSurrogate() && i + 1 < at && text[i + 1].isLowSurrogate())
            ++i;
    return QStringLiteral("%1 U+%2%3 na %4. mieste")
        .arg(isControl(c) ? QStringLiteral("riadiaci znak") : QStringLiteral("neplatný znak"),
             QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')), nazov)
        .arg(miesto);
}

QString refusalText(const QString& intro, const Refusal& r)
{
    QString text = intro + QLatin1Char('\n') + r.place;
    if (!r.field.isEmpty())
        text += QStringLiteral(", pole \"%1\" (%2)").arg(r.field, r.element);
    else if (!r.element.isEmpty())
        text += QStringLiteral(", pole %1").arg(r.element);
    text += QStringLiteral(": ") + r.reason;
    if (!r.advice.isEmpty())
        text += QLatin1Char('\n') + r.advice;
    return text;
}

} // namespace xml
