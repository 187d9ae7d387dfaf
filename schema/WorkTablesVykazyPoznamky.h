#pragma once
#include <QList>
#include <QRect>
#include <QString>

// The fields of the notes to the annual accounts (layout of 2021), in their
// order: the tab order of the form, the sections of its INI file, the
// columns of the print table, and where each lies over the page pictures
// (1240 x 1754 pixels), with the label the pictures carry. Kept free of
// everything but Qt Core: the page tool draws its pictures and template
// from it at build time.
namespace poznamky {

inline constexpr int kSirkaStrany = 1240;
inline constexpr int kVyskaStrany = 1754;
inline constexpr int kPocetStran = 2;

enum class Druh { Text, Box };

// Where a field's label stands on the picture.
enum class Popis { Nad, Vpravo, Vlavo, Ziadny };

struct Pole {
    QString nazov;     // the section, the column, and the control after "Edit_" or "CheckBox_"
    Druh druh = Druh::Text;
    int dlzka = 0;     // a text: the most characters typed
    int strana = 1;
    QRect rect;        // over the page picture
    QString popis;     // the label on the picture
    Popis kde = Popis::Nad;
    bool viacRiadkov = false; // a long text that the print wraps inside its box
};

// The 69 fields: 20 on page 1, 49 on page 2.
const QList<Pole>& polia();

// "Edit_<name>" for a text, "CheckBox_<name>" for a box.
QString nazovOvladaca(const Pole& pole);

} // namespace poznamky
