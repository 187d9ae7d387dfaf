#pragma once
#include "Vzs2013.h"

#include <QHash>
#include <QString>

class QObject;
class WorkTable;
namespace db {
class Connection;
} // namespace db

// The prints of the 2013-layout profit and loss statement: the tables they
// read, filled from the form's boxes (objectName -> text) and check boxes.
namespace vzs2013 {

// The official text of a row 01-61 (empty outside).
QString popisRiadku(int riadok);

// The pre-printed print's table: "#vykasystr1" + time stamp, one row: the
// header fields (TelPredCislo and FaxPredcislo from their boxes,
// CheckBpriebezna, OznObchReg1/2 empty), Dic2-Dic4 the DIČ copies and every
// r<rr><c> its box Edit_<rr><c> as a number (an empty box: NULL). A text
// that is no number stops it with platform::ConvertError naming the box;
// nothing stays made.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute);

// The abbreviated print's two tables.
struct TlacSkratena {
    WorkTable* hlavicka = nullptr; // "##vykasystrTBTable1": the header fields, one row
    WorkTable* riadky = nullptr;   // "##vykasystrTBTable3": the rows that carry an amount
};

// The header as naplnitTlac writes it; every row one of whose two boxes
// is not 0 (a loss too), in order: Popis its official text, RiadokC
// "01".."61", Bezne and Predch the boxes' texts. A failure drops what was made.
TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute);

} // namespace vzs2013
