#include "PrenosFaktur.h"

namespace prenos {

bool prenestNezaplateneFaktury(db::Connection&, const QString&, const QList<int>&, bool)
{
    return false;
}

} // namespace prenos
