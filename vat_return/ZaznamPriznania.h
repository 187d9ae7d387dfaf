#pragma once
#include "RozlozenieDph.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QObject;
class WorkTable;

namespace db { class Connection; }

namespace dpdph {

// The one-record table of a two-page return that the print and the XML
// export read, built from what the form shows: texts by objectName
// (Riadky) and check boxes by objectName (zaskrtnute).

// The empty table "#danPriznanie<time>" of the layout's creator on the year
// connection, owned by owner.
WorkTable* vytvoritTabulkuPriznania(const Rozlozenie& r, db::Connection& conn, QObject* owner);

// The record: page 1, DPID2/Dic2, the rows with a decimal comma and the row
// marks; the telephone and fax prefixes of the layout before 2018 as their
// characters 2 to 4 ("0905" -> "905").
QList<QPair<QString, QString>> zaznamPriznania(const Rozlozenie& r, const Riadky& texty,
                                               const std::function<bool(const QString&)>& zaskrtnute);

// The record appended to table, each text cut to its field's width.
void zapisatZaznam(WorkTable* table, QList<QPair<QString, QString>> zaznam);

} // namespace dpdph
