#pragma once
#include <QString>
#include <QStringView>

namespace xml {

// The place of the first character of a text that no office's file may
// carry, -1 when there is none: a control character (U+0000 to U+001F and
// U+007F to U+009F: a tab, a line break, what a paste may bring along), and
// what XML cannot carry at all (U+FFFE, U+FFFF, half of a surrogate pair).
// With lineBreaks, LF and CR pass.
qsizetype controlCharacter(QStringView text, bool lineBreaks = false);

// "riadiaci znak U+0009 (tabulátor) na 7. mieste" or "neplatný znak U+FFFE
// na 3. mieste" of the character at a place of a text, as messages name it;
// the place counts characters as the user sees them.
QString controlCharacterText(QStringView text, qsizetype at);

// Why a file an office would refuse was not written: where ("Tabuľka B.2,
// riadok 1, doklad DF1"), the field as the form names it and its element,
// the reason, and what to do when there is more to say than mending the field.
struct Refusal {
    QString place;
    QString field;
    QString element;
    QString reason;
    QString advice;
};

// intro + "\n" + place + ", pole \"field\" (element): reason" + "\n" + advice;
// a part left empty goes with its separator.
QString refusalText(const QString& intro, const Refusal& refusal);

} // namespace xml
