#pragma once
#include "PoleStrany.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>

#include <Qt>

#include <functional>

class QImage;
class QPainter;

// What the tools drawing the statements' page pictures share: colours,
// fonts, the row labels of the official forms and the head boxes.
namespace kreslenie {

inline const QColor kRam(0x40, 0x40, 0x40);
inline const QColor kCiara(0xb0, 0xb0, 0xb0);
inline const QColor kPopis(0x20, 0x20, 0x20);
inline const QColor kHlavickaStlpca(0xe4, 0xe4, 0xe4);

QFont pismo(int px, bool tucne = false);

// "<prefix><number><TAB>label" lines of the label file for the rows
// prvy..posledny (the other form's lines skipped); chyba names the file
// that cannot be read or the first row without a label.
QHash<int, QString> nacitatPopisy(const QString& path, QChar prefix, int prvy, int posledny, QString& chyba);

// A text in a rectangle, made smaller until it fits.
void textVnutri(QPainter& p, const QRect& r, int flags, const QString& text, int px, bool tucne = false);
// A text in the label colour, vertically centred and wrapped.
void text(QPainter& p, const QRect& r, const QString& t, int px, bool tucne = false, int flags = Qt::AlignLeft);
// A white box with its frame.
void ramcek(QPainter& p, const QRect& r);
// A head box's label where the layout puts it (above: nadPx high letters;
// to the right: at most vpravoSirka pixels wide).
void popisPola(QPainter& p, const strany::Pole& pole, int nadPx, int vpravoSirka);

// A page picture: white, the content drawn by obsah, then reduced to a grey
// palette of at most 256 shades, which keeps the files small.
QImage strana(int sirka, int vyska, const std::function<void(QPainter&)>& obsah);
// Writes pages 1 to pocet as BMP files, vzor naming each (%1 the page), into
// the folder (made when missing), each through a temporary file. Tells a
// failure on stderr; 0 when all are written, else 1.
int ulozitStrany(const QString& priecinok, const QString& vzor, int pocet, const std::function<QImage(int)>& kresli);

// ---- the templates of the pre-printed prints ----

// The print table's field of a head control ("Edit_DanIC" Dic, "Edit_DicStr2"
// Dic2, "CheckBox_Riadna" CheckBRiadna, "Edit_Obec" Obec); empty for a button.
QString poleTabulky(const QString& nazov);

// One field of the print table over its box.
struct PoleSablony {
    QRect rect;    // the box, in the page picture's pixels
    QString pole;  // the print table's field
    bool suma;     // an amount: right-aligned, two decimals
    bool kontrola; // a check box: a cross when 1
};

// Writes the template of a pre-printed print: one sheet of frxDBDataset1 per
// page, each over its picture (pozadie: %1 the page), every field of polia
// as a text object exactly over its box. False when the file cannot be
// written.
bool zapisatSablonu(const QString& path, const QString& nazov, int pocet, const QString& pozadie, int sirka,
                    int vyska, const std::function<QList<PoleSablony>(int)>& polia);

} // namespace kreslenie
