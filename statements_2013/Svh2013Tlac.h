#pragma once
#include "Svh2013.h"
#include "SvhTlac.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class WorkTable;
namespace db {
class Connection;
} // namespace db

// The prints of the 2013-layout balance sheet: the tables they read, filled
// from the form's boxes (objectName -> text) and check boxes (objectName ->
// ticked).
namespace svh2013 {

// The pre-printed print's page lists: Dic<k> and the amount fields
// r<NNN><column> of pages 2 to 8 (57, 57, 57, 57, 45, 57, 57 names), then
// an empty eighth.
QList<QStringList> zoznamyTlace();

// The pre-printed print's table: "#SuvahaTlac1" + time stamp, 40 + 387
// columns, one row: the header fields (TelPredCislo and FaxPredcislo from
// their boxes, CheckBpriebezna and OznObchReg1/2 empty), Dic<k> the text
// of Edit_DicStr<k>, every r<NNN><column> its box Edit_<NNN><column> as a
// number (an empty box: NULL). A text that is no number stops it with
// platform::ConvertError naming the box; nothing stays made.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute);

// The abbreviated print's three tables ("#SuvahaTBTable1".."3").
using TlacSkratena = svh::TlacSkratena;

// The header as naplnitTlac writes it; then the asset rows 001-065 and the
// equity and liability rows 066-125 one of whose boxes is not 0 in cents
// (a loss too), in order: Popis its caption (popisRiadku), RiadokC
// "001".."125" and the boxes' texts as they stand. A failure drops what was
// made.
TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute);

} // namespace svh2013
