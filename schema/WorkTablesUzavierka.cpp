#include "WorkTablesUzavierka.h"

WorkTable* WorkTablesUzavierka::CreateAdsTmpTbUzatOtvorUct(db::Connection&, QObject*, const QString&)
{
    return nullptr;
}

WorkTable* WorkTablesUzavierka::setAdsTmpTbUzatOtvorUct(db::Query&, WorkTable* tb1, double&, double&)
{
    return tb1;
}

QList<WorkColumn> WorkTablesUzavierka::uzatOtvorUctColumns()
{
    return {};
}
