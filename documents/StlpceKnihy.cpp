/*
 * Turns a table of column descriptions into grid columns, with one bit for each invoice book
 * deciding which columns are hidden.
 */
#include "StlpceKnihy.h"

#include <QByteArray>

namespace stlpceknihy {

unsigned bitKnihy(int kniha)
{
    switch (kniha) {
    case 50: return K50;
    case 51: return K51;
    case 52: return K52;
    case 53: return K53;
    default: return Ziadna;
    }
}

int stlpec(const Stlpec* stlpce, std::size_t pocet, const char* field)
{
    for (std::size_t i = 0; i < pocet; ++i)
        if (qstrcmp(stlpce[i].field, field) == 0)
            return int(i);
    return -1;
}

QString titul(const Stlpec& s)
{
    return s.title ? QString::fromUtf8(s.title) : QString::fromLatin1(s.field);
}

QList<ui::ListColumn> stlpce(const Stlpec* stlpce, std::size_t pocet, unsigned kniha)
{
    QList<ui::ListColumn> columns;
    columns.reserve(qsizetype(pocet));
    for (std::size_t i = 0; i < pocet; ++i) {
        ui::ListColumn c;
        c.field = QString::fromLatin1(stlpce[i].field);
        c.title = titul(stlpce[i]);
        // With knihy 5 (K50 and K52) and book 51, bit 2, the result is 0 and the column is hidden.
        // Hidden columns stay in the list, so its positions match stlpec().
        c.hidden = (stlpce[i].knihy & kniha) == 0;
        if (stlpce[i].right)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << c;
    }
    return columns;
}

} // namespace stlpceknihy
