#include "XmlText.h"

namespace xml {

qsizetype controlCharacter(QStringView text, bool lineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (lineBreaks && (c == u'\n' || c == u'\r'))
            continue;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return i;
    }
    return -1;
}

QString controlCharacterText(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    QString nazov;
    if (c == u'\t')
        nazov = QStringLiteral(" (tabulátor)");
    else if (c == u'\n' || c == u'\r')
        nazov = QStringLiteral(" (koniec riadku)");
    return QStringLiteral("riadiaci znak U+%1%2 na %3. mieste")
        .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')), nazov)
        .arg(at + 1);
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
