#include "Svh2013Kontroly.h"

namespace svh2013 {

namespace {

struct Obnova {
    int od;
    int po;
    QList<int> sucty; // the group total first, the balancing rows follow
};

// The input rows by their group, the totals above them nearest first.
const QList<Obnova>& obnovy()
{
    static const QList<Obnova> o{
        {4, 10, {3, 2, 1}},       {12, 20, {11, 2, 1}},     {22, 29, {21, 2, 1}},    {32, 37, {31, 30, 1}},
        {39, 45, {38, 30, 1}},    {47, 54, {46, 30, 1}},    {56, 60, {55, 30, 1}},   {62, 65, {61, 1}},
        {69, 72, {68}},           {74, 79, {73}},           {81, 83, {80}},          {85, 86, {84}},
        {90, 93, {89, 88}},       {95, 105, {94, 88}},      {107, 116, {106, 88}},   {117, 117, {88}},
        {119, 120, {118, 88}},    {122, 125, {121}},
    };
    return o;
}

// Profit or loss, equity, and the total of equity and liabilities: last
// after every change, so that row 066 keeps equal to row 001.
const int kVyrovnanie[] = {87, 67, 66};

} // namespace

QList<int> suctyPoOpusteni(int riadok)
{
    for (const Obnova& o : obnovy())
        if (riadok >= o.od && riadok <= o.po) {
            QList<int> sucty = o.sucty;
            for (int r : kVyrovnanie)
                sucty << r;
            return sucty;
        }
    return {};
}

void prepocitatPoOpusteni(const QString& nazov, Texty& texty)
{
    const int riadok = riadokBoxu(nazov);
    if (riadok == 0 || !texty.contains(nazov))
        return;
    // Rounded first, so that every total adds what the box shows.
    texty[nazov] = poOpusteni(nazov, texty.value(nazov));
    if (jeSucet(riadok))
        return;
    for (int r : suctyPoOpusteni(riadok))
        sumRow(r, texty);
    if (jeAktivum(riadok)) {
        const qint64 netto = centy(texty.value(nazovBoxu(riadok, QStringLiteral("Brutto"))))
            - centy(texty.value(nazovBoxu(riadok, QStringLiteral("Korekcia"))));
        texty[nazovBoxu(riadok, QStringLiteral("Netto2"))] = format00(double(netto) / 100.0);
    }
}

const svh::RiadkySuboru& riadkySuboru()
{
    static const svh::RiadkySuboru r{kPoslednyRiadok, kPoslednyAktivny, QStringLiteral("2013")};
    return r;
}

} // namespace svh2013
