#pragma once
#include <QList>
#include <QRect>
#include <QString>

// The controls of a form's page pictures (statements, VAT return), as the
// form lays them out and the build draws them. Needs no window system.
namespace strany {

// Where the label of a head control is printed on the page picture.
enum class Kde { Nad, Pod, Vpravo, Vlavo, Nikde };
enum class Druh { Edit, Check, Tlacidlo };

struct Pole {
    int strana;
    QString nazov; // the control's objectName
    QRect rect;    // in the page picture's pixels
    QString popis; // its label on the picture; empty where a group caption serves
    Kde kde;
    Druh druh;
};

// A control's rectangle by its objectName; an empty one when none.
QRect poloha(const QList<Pole>& polia, const QString& nazov);

} // namespace strany
