/*
 * Checks the head boxes of the statement in a map of texts and pads short days, months and years
 * there. The rules themselves come from svh::checkEditStrana1: the single-box check here writes
 * the passed text back, while the groups go through ticho, which keeps just pass or fail and pads
 * by itself. checkHlavicka chains groups and single boxes and returns the first refusal, so the
 * steps after it neither check nor pad anything.
 */
#include "Vzs2013Kontroly.h"

#include "ErrorTextU.h"
#include "ServiceU.h"

#include <QStringList>

namespace vzs2013 {

namespace {

// The boxes whose one-character text a check pads to two.
bool doplna(const QString& nazov)
{
    static const QStringList mena{
        QStringLiteral("edit_den01"),    QStringLiteral("edit_mesiac01"),     QStringLiteral("edit_rok01"),
        QStringLiteral("edit_mesiacod"), QStringLiteral("edit_rokod"),        QStringLiteral("edit_mesiacdo"),
        QStringLiteral("edit_rokdo"),    QStringLiteral("edit_zostavenyden"), QStringLiteral("edit_zostavenymesiac"),
    };
    return mena.contains(nazov.toLower());
}

// A box checked silently: a one-character text padded when the box pads,
// whether it passes or not.
bool ticho(const char* box, Texty& texty)
{
    const QString nazov = QString::fromLatin1(box);
    // The verdict is taken on the text as typed, before the padding below changes it.
    const bool ok = svh::checkEditStrana1(nazov, texty).ok;
    const QString text = texty.value(nazov);
    if (doplna(nazov) && text.size() == 1)
        texty[nazov] = CService::fillOustartText(QStringLiteral("0"), text, 2);
    return ok;
}

Verdikt zamietnute(const QString& popis, const char* fokus, const Texty& texty)
{
    const QString box = QString::fromLatin1(fokus);
    return Verdikt{false, texty.value(box),
                   popis + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!"), QStringLiteral("001"),
                   box};
}

Verdikt skupina(std::initializer_list<const char*> boxy, const QString& popis, const char* fokus, Texty& texty)
{
    // Stops at the first failing box, so the later ones stay unpadded. The refusal carries the
    // text of the focus box, which need not be the one that failed.
    for (const char* b : boxy)
        if (!ticho(b, texty))
            return zamietnute(popis, fokus, texty);
    return {};
}

} // namespace

Verdikt checkEditStrana1(const QString& nazov, Texty& texty)
{
    const Verdikt v = svh::checkEditStrana1(nazov, texty);
    // The caller's spelling may differ in case from the key, so the keys are compared one by one;
    // writing texty[nazov] could add a second entry for the same box.
    if (v.ok && svh::jeKontrolovany(nazov))
        for (auto it = texty.begin(); it != texty.end(); ++it)
            if (it.key().compare(nazov, Qt::CaseInsensitive) == 0)
                it.value() = v.text;
    return v;
}

Verdikt checkDna(Texty& texty)
{
    return skupina({"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01"}, QStringLiteral("Dňa: "), "Edit_Den01", texty);
}

Verdikt checkObdobie(Texty& texty)
{
    const char* prvyZly = nullptr;
    // ticho has to come first in the condition: with !prvyZly in front, the boxes after the first
    // failure would no longer be padded.
    for (const char* b : {"Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo"})
        if (!ticho(b, texty) && !prvyZly)
            prvyZly = b;
    if (prvyZly)
        return zamietnute(QStringLiteral("Za obdobie: "), prvyZly, texty);
    return {};
}

Verdikt checkZostavena(Texty& texty)
{
    return skupina({"Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok"},
                   QStringLiteral("Zostavená dňa: "), "Edit_ZostavenyDen", texty);
}

Verdikt checkHlavicka(Texty& texty)
{
    if (const Verdikt v = checkDna(texty); !v.ok)
        return v;
    if (const Verdikt v = checkObdobie(texty); !v.ok)
        return v;
    for (const char* box : {"Edit_ObchMeno01", "Edit_Cislo", "Edit_Psc", "Edit_Obec"})
        if (const Verdikt v = checkEditStrana1(QString::fromLatin1(box), texty); !v.ok)
            return v;
    return checkZostavena(texty);
}

} // namespace vzs2013
