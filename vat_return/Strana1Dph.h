#pragma once
#include "RozlozenieDph.h"

#include <QHash>
#include <QString>

namespace dpdph {

// The check boxes of a return by objectName. The form reads and sets its
// boxes; tests use a plain map.
class Znacky {
public:
    virtual ~Znacky() = default;
    virtual bool isChecked(const QString& nazov) const = 0;
    virtual void setChecked(const QString& nazov, bool checked) = 0;
};

class MapaZnaciek : public Znacky {
public:
    bool isChecked(const QString& nazov) const override { return stavy.value(nazov); }
    void setChecked(const QString& nazov, bool checked) override { stavy.insert(nazov, checked); }
    QHash<QString, bool> stavy;
};

// Page 1 of a two-page return in its INI file (INI/DPdph<IČO><year>.ini):
// loading fills only empty boxes (the name lines only when all three are
// empty) and sets a group from its value ("1" ... the group's size, any
// other value leaves it); saving writes every box, a group only when one of
// its boxes is ticked.
void nacitatIni(const Rozlozenie& r, const QString& path, Riadky& texty, Znacky& znacky);
void ulozitIni(const Rozlozenie& r, const QString& path, const Riadky& texty, const Znacky& znacky);

// A click on a box of the kind of return, after the box changed: ticking one
// clears the other two; the layouts from 2018 back do not let a click clear
// CheckBox_DrPrRiad.
void klikDruhPriznania(const Rozlozenie& r, const QString& nazov, Znacky& znacky);
// A click on a kind-of-filer box: ticking one clears the others of the
// layout's group; CheckBox_PlatPridHod cannot be cleared by a click.
void klikDruhPlatitela(const Rozlozenie& r, const QString& nazov, Znacky& znacky);

// The line check of the layouts before 2021: the tax to deduct from the
// excess (r33) may not exceed the tax to pay (r31).
bool kontrolaR31R33(const Riadky& riadky);

} // namespace dpdph
