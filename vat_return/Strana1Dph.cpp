/*
 * Moves page 1 of a VAT return between its boxes and an INI file, and applies the rules for clicks
 * on its check boxes. Loading and saving walk the same tables plus the contact boxes of the
 * layout, so a box added to a table is both read and written. Exclusive check boxes are stored as
 * one number, their position counted from 1. The click functions expect the clicked box to hold
 * its new state and then correct the group.
 */
#include "Strana1Dph.h"

#include "FileAccess.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace dpdph {

namespace {

// The order is part of the file format: the second box is stored as 2 under DrPr, so reordering
// would change the meaning of saved files. The first entry also counts as the regular return in
// klikDruhPriznania.
const QStringList kDruhPriznania = {QStringLiteral("CheckBox_DrPrRiad"), QStringLiteral("CheckBox_DrPrOprav"),
                                    QStringLiteral("CheckBox_DrPrDodatoc")};

// The boxes stored one key each, without the contact boxes of the layout.
struct Pole {
    const char* nazov;
    const char* sekcia;
    const char* kluc;
};
const Pole kPolia[] = {
    {"Edit_DPID", "DPID", "DPID"},
    {"Edit_DIC", "DIC", "DIC"},
    {"Edit_DanUradMeno", "DanUradMeno", "DanUradMeno"},
    {"Edit_Ulica", "Ulica", "Ulica"},
    {"Edit_Cislo", "Cislo", "Cislo"},
    {"Edit_Psc", "Psc", "Psc"},
    {"Edit_Obec", "Obec", "Obec"},
    {"Edit_OpravnenaOsoba", "OpravnenaOsoba", "OpravnenaOsoba"},
    {"Edit_DtDen", "DtDen", "DtDen"},
    {"Edit_DtMes", "DtMes", "DtMes"},
    {"Edit_DtRok", "DtRok", "DtRok"},
};
const char* const kMeno[] = {"ObchMeno01", "ObchMeno02", "ObchMeno03"};

QString s(const char* t)
{
    return QString::fromLatin1(t);
}

bool jeVSkupine(const QStringList& skupina, const QString& nazov)
{
    return skupina.contains(nazov, Qt::CaseInsensitive);
}

} // namespace

void nacitatIni(const Rozlozenie& r, const QString& path, Riadky& texty, Znacky& znacky)
{
    const ini::IniFile ini(path);
    const auto doplnit = [&](const QString& nazov, const QString& sekcia, const QString& kluc) {
        if (texty.text(nazov).isEmpty())
            texty.setText(nazov, ini.readString(sekcia, kluc));
    };
    for (const Pole& p : kPolia)
        doplnit(s(p.nazov), s(p.sekcia), s(p.kluc));
    for (const KontaktnePole& k : r.kontakty)
        doplnit(k.nazov, k.sekcia, k.kluc);
    // Emptiness is tested for all three lines before any is filled. One line already present keeps
    // the other two from being loaded, so typed and stored name lines do not mix.
    bool menoPrazdne = true;
    for (const char* m : kMeno)
        menoPrazdne = menoPrazdne && texty.text(QStringLiteral("Edit_") + s(m)).isEmpty();
    if (menoPrazdne)
        for (const char* m : kMeno)
            doplnit(QStringLiteral("Edit_") + s(m), QStringLiteral("ObchMeno"), s(m));

    // With three boxes a stored 2 ticks index 1 and clears indexes 0 and 2; 0, 4 or text that is
    // no number returns before any box is touched.
    const auto skupina = [&](const QStringList& boxes, const QString& key) {
        bool ok = false;
        const int n = ini.readString(key, key).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > boxes.size())
            return;
        for (int i = 0; i < boxes.size(); ++i)
            znacky.setChecked(boxes[i], i == n - 1);
    };
    skupina(kDruhPriznania, QStringLiteral("DrPr"));
    skupina(r.druhPlatitela, QStringLiteral("DrPr2"));
    const QString drPr3 = ini.readString(QStringLiteral("DrPr3"), QStringLiteral("DrPr3"));
    // Unlike the groups, this box is set on every load: any text but True, in whatever letter
    // case, clears it.
    znacky.setChecked(QStringLiteral("CheckBox_BezPovinnNarokOdpDan"),
                      drPr3.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

void ulozitIni(const Rozlozenie& r, const QString& path, const Riadky& texty, const Znacky& znacky)
{
    platform::makeFolders(QFileInfo(path).absolutePath());
    ini::IniFile ini(path);
    for (const Pole& p : kPolia)
        ini.writeString(s(p.sekcia), s(p.kluc), texty.text(s(p.nazov)));
    for (const KontaktnePole& k : r.kontakty)
        ini.writeString(k.sekcia, k.kluc, texty.text(k.nazov));
    for (const char* m : kMeno)
        ini.writeString(QStringLiteral("ObchMeno"), s(m), texty.text(QStringLiteral("Edit_") + s(m)));
    // A group with nothing ticked keeps its earlier value.
    const auto skupina = [&](const QStringList& boxes, const QString& key) {
        // The first ticked box decides, so with boxes 2 and 3 both ticked a 2 is written.
        for (int i = 0; i < boxes.size(); ++i)
            if (znacky.isChecked(boxes[i])) {
                ini.writeString(key, key, QString::number(i + 1));
                return;
            }
    };
    skupina(kDruhPriznania, QStringLiteral("DrPr"));
    skupina(r.druhPlatitela, QStringLiteral("DrPr2"));
    ini.writeString(QStringLiteral("DrPr3"), QStringLiteral("DrPr3"),
                    znacky.isChecked(QStringLiteral("CheckBox_BezPovinnNarokOdpDan")) ? QStringLiteral("True")
                                                                                      : QStringLiteral("False"));
}

void klikDruhPriznania(const Rozlozenie& r, const QString& nazov, Znacky& znacky)
{
    if (!jeVSkupine(kDruhPriznania, nazov))
        return;
    const bool riadne = nazov.compare(kDruhPriznania.first(), Qt::CaseInsensitive) == 0;
    // Unticking leaves the group empty, except for the regular return under ZrusiOstatneTrvale,
    // where the tick is put back.
    if (!znacky.isChecked(nazov)) {
        if (riadne && r.riadne == PravidloRiadneho::ZrusiOstatneTrvale)
            znacky.setChecked(nazov, true);
        return;
    }
    for (const QString& b : kDruhPriznania)
        if (b.compare(nazov, Qt::CaseInsensitive) != 0)
            znacky.setChecked(b, false);
}

void klikDruhPlatitela(const Rozlozenie& r, const QString& nazov, Znacky& znacky)
{
    if (!jeVSkupine(r.druhPlatitela, nazov))
        return;
    if (!znacky.isChecked(nazov)) {
        // Only a click on this box itself is undone; ticking another box of the group still clears
        // it in the loop below.
        if (nazov.compare(QLatin1String("CheckBox_PlatPridHod"), Qt::CaseInsensitive) == 0)
            znacky.setChecked(nazov, true);
        return;
    }
    for (const QString& b : r.druhPlatitela)
        if (b.compare(nazov, Qt::CaseInsensitive) != 0)
            znacky.setChecked(b, false);
}

bool kontrolaR31R33(const Riadky& riadky)
{
    // Equal amounts pass: 100 in both rows gives true, 101 in r33 against 100 in r31 gives false.
    return !(cislo(riadky.text(QStringLiteral("Edit_r33"))) > cislo(riadky.text(QStringLiteral("Edit_r31"))));
}

} // namespace dpdph
