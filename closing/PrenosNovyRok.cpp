#include "PrenosNovyRok.h"

#include "ExceptionU.h"

namespace prenos {

QList<int> parseRoky(const QString& text)
{
    throw Exception(QStringLiteral("Neplatný zoznam rokov \"%1\"").arg(text));
}

Volby volbyZGlobalVar()
{
    return {};
}

Vysledok prenestDoNovehoRoka(db::Connection&, const QString&, bool, const Volby&)
{
    throw Exception(QStringLiteral("Prenos do nového roka nie je k dispozícii"));
}

void setPoKroku(std::function<void(int)>) {}

} // namespace prenos
