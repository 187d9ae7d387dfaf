// The layout of the control statement's page pictures: where the header
// controls sit over the header picture and how wide the section columns are.
// The form places its controls by it and the drawing tool draws the
// pictures by it, so both always agree.
#include "TFKonVykDph2025.h"

#include <QHash>

QSize TFKonVykDph2025::velkostHlavicky()
{
    // Every rectangle in polohaHlavicky() has to stay inside this size. The furthest right edge
    // there is 1210 + 20 = 1230 and the lowest is 226 + 24 = 250, so a control moved or added
    // beyond 1240 x 266 needs a larger size here.
    return {1240, 266};
}

QRect TFKonVykDph2025::polohaHlavicky(const QString& nazov)
{
    // Each rectangle is x, y, width, height in the pixels of the header picture. The keys must be
    // written in lower case, because the lookup lowers the name first and a key with a capital
    // would never be found.
    static const QHash<QString, QRect> polohy = {
        {QStringLiteral("edit_icdph"), {20, 58, 150, 24}},
        {QStringLiteral("checkbox_drriad"), {220, 60, 20, 20}},
        {QStringLiteral("checkbox_dropr"), {320, 60, 20, 20}},
        {QStringLiteral("checkbox_drdod"), {430, 60, 20, 20}},
        {QStringLiteral("edit_mesiac"), {570, 58, 50, 24}},
        {QStringLiteral("edit_stvrtrok"), {660, 58, 40, 24}},
        {QStringLiteral("edit_rok"), {740, 58, 70, 24}},
        {QStringLiteral("button1"), {1080, 56, 120, 28}},
        {QStringLiteral("button2"), {1080, 110, 120, 28}},
        {QStringLiteral("checkbox_tlac"), {1210, 60, 20, 20}},
        {QStringLiteral("edit_meno"), {20, 114, 560, 24}},
        {QStringLiteral("edit_ulica"), {20, 170, 420, 24}},
        {QStringLiteral("edit_cislo"), {460, 170, 120, 24}},
        {QStringLiteral("edit_psc"), {600, 170, 90, 24}},
        {QStringLiteral("edit_obec"), {710, 170, 330, 24}},
        {QStringLiteral("edit_stat"), {20, 226, 300, 24}},
        {QStringLiteral("edit_cislotelef"), {340, 226, 220, 24}},
        {QStringLiteral("edit_email"), {580, 226, 460, 24}},
    };
    // "Edit_Rok" is looked up as "edit_rok" and gives x 740, y 58, 70 wide, 24 high.
    return polohy.value(nazov.toLower());
}

QString TFKonVykDph2025::poleTlace(const QString& nazov)
{
    // The keys follow the same lower-case rule as in polohaHlavicky(). Besides the two buttons,
    // checkbox_tlac has a place on the picture but no field here, so it too gives an empty string.
    static const QHash<QString, QString> polia = {
        {QStringLiteral("edit_icdph"), QStringLiteral("DIC")},
        {QStringLiteral("checkbox_drriad"), QStringLiteral("CheckBoxDrPrRiad")},
        {QStringLiteral("checkbox_dropr"), QStringLiteral("CheckBoxDrPrOprav")},
        {QStringLiteral("checkbox_drdod"), QStringLiteral("CheckBoxDrPrDodatoc")},
        {QStringLiteral("edit_mesiac"), QStringLiteral("ZdanDtMes")},
        {QStringLiteral("edit_stvrtrok"), QStringLiteral("ZdanStvrtRok")},
        {QStringLiteral("edit_rok"), QStringLiteral("ZdanDtRok")},
        {QStringLiteral("edit_meno"), QStringLiteral("Nazov")},
        {QStringLiteral("edit_ulica"), QStringLiteral("Ulica")},
        {QStringLiteral("edit_cislo"), QStringLiteral("Cislo")},
        {QStringLiteral("edit_psc"), QStringLiteral("Psc")},
        {QStringLiteral("edit_obec"), QStringLiteral("Obec")},
        {QStringLiteral("edit_stat"), QStringLiteral("Stat")},
        {QStringLiteral("edit_cislotelef"), QStringLiteral("TelCislo")},
        {QStringLiteral("edit_email"), QStringLiteral("Email")},
    };
    return polia.value(nazov.toLower());
}

// The code is taken without dots and in either case: "b31" matches, "B.3.1" gives an empty list.
// sOpZaDa changes the answer for C1 and C2 only.
QList<int> TFKonVykDph2025::sirkyStlpcov(const QString& kod, bool sOpZaDa)
{
    const QString k = kod.toUpper();
    // C.1 and C.2 of the layout up to 2020, without "ONP".
    if (!sOpZaDa && k == QLatin1String("C1"))
        return {85, 98, 98, 98, 98, 98, 98, 98, 98, 98, 98};
    // These two cases must stay ahead of the plain C1 and C2 tests below, which ignore the flag
    // and would return one column too many.
    if (!sOpZaDa && k == QLatin1String("C2"))
        return {120, 135, 135, 135, 135, 135, 135, 135};
    if (k == QLatin1String("A1"))
        return {140, 155, 155, 155, 155, 155, 155};
    if (k == QLatin1String("A2"))
        return {105, 120, 120, 120, 120, 120, 120, 120, 120};
    if (k == QLatin1String("B1") || k == QLatin1String("B2"))
        return {122, 135, 135, 135, 135, 135, 135, 135};
    if (k == QLatin1String("B31"))
        return {260, 275, 275, 275};
    if (k == QLatin1String("B32"))
        return {195, 220, 220, 220, 220};
    // Twelve widths adding up to 1066, against eleven adding up to 1065 without "ONP". A column
    // added to a section takes its width from the others if the total is to stay near that.
    if (k == QLatin1String("C1"))
        return {81, 91, 93, 92, 90, 89, 94, 89, 89, 90, 82, 86};
    if (k == QLatin1String("C2"))
        return {114, 122, 120, 122, 118, 120, 123, 114, 114};
    if (k == QLatin1String("D1"))
        return {167, 182, 180, 180, 180, 182};
    if (k == QLatin1String("D2"))
        return {203, 218, 218, 216, 216};
    return {};
}

// Letter i belongs to width i of sirkyStlpcov() for the same code and flag, so both methods must
// change together. A1, for example, has seven widths and the seven letters "cccrrrc".
QString TFKonVykDph2025::zarovnaniaStlpcov(const QString& kod, bool sOpZaDa)
{
    const QString k = kod.toUpper();
    // Eleven letters here and twelve in the later C1 case: the shorter string lacks the last 'c'.
    // C2 differs in the same way, eight against nine.
    if (!sOpZaDa && k == QLatin1String("C1"))
        return QStringLiteral("cccrrrccrcc");
    if (!sOpZaDa && k == QLatin1String("C2"))
        return QStringLiteral("cccrrrrc");
    if (k == QLatin1String("A1"))
        return QStringLiteral("cccrrrc");
    if (k == QLatin1String("A2"))
        return QStringLiteral("cccrccrcc");
    if (k == QLatin1String("B1") || k == QLatin1String("B2"))
        return QStringLiteral("cccrrrrc");
    if (k == QLatin1String("B31"))
        return QStringLiteral("rrrc");
    if (k == QLatin1String("B32"))
        return QStringLiteral("rrrcc");
    if (k == QLatin1String("C1"))
        return QStringLiteral("cccrrrccrccc");
    if (k == QLatin1String("C2"))
        return QStringLiteral("cccrrrrcc");
    if (k == QLatin1String("D1"))
        return QStringLiteral("rrrrrc");
    if (k == QLatin1String("D2"))
        return QStringLiteral("rrrrc");
    // An unknown code gives an empty string, matching the empty width list, so the two still agree
    // in length.
    return {};
}
