#pragma once
#include "WorkTableU.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

// An editor's lines against the copy taken when it opened: both work tables
// have the given columns, the first of them "ID" (new lines negative).
namespace rozpis {

// Whether the lines differ from the copy: another count, or a line not
// found with the same values there (IDs are unique in both).
bool zmeneny(const WorkTable& riadky, const WorkTable& povod, const QStringList& stlpce);

// The lines written back: zapisat for each new line (in the order they were
// made) and each line that differs from the copy, with the line and its ID;
// vymazat for the ID of each line of the copy no longer there. Runs inside
// the caller's transaction.
void zapisatZmeny(db::Connection& conn, const WorkTable& riadky, const WorkTable& povod, const QStringList& stlpce,
                  const std::function<void(const SourceRow&, qint64)>& zapisat,
                  const std::function<void(const QString&)>& vymazat);

} // namespace rozpis
