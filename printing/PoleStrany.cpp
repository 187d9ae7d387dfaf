/*
 * Looks up a control's rectangle by name; the first match wins.
 */
#include "PoleStrany.h"

namespace strany {

QRect poloha(const QList<Pole>& polia, const QString& nazov)
{
    for (const Pole& p : polia)
        if (p.nazov == nazov)
            return p.rect;
    return {};
}

} // namespace strany
