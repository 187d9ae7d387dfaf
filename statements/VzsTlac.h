#pragma once
#include "SvhTlac.h"

#include <QHash>
#include <QString>

class QObject;
class WorkTable;
namespace db {
class Connection;
} // namespace db

// The prints of the profit and loss statement: the tables they read, filled
// from the form's boxes (objectName -> text).
namespace vzs {

// The pre-printed print's table: "#vykasystr1" + time stamp, made by
// CreateAdsTableTlacVykazZiskovAStrat with the three page lists, owned by
// owner, one row: the header fields as the balance sheet's print writes
// them, Dic2-Dic4 the texts of Edit_DicStr2-4 and every r<rr><c> its box
// Edit_<rr><c> as a number (an empty box: NULL). A text that is no number
// stops it with platform::ConvertError naming the box; nothing stays made.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const svh::Texty& texty,
                       const QHash<QString, bool>& zaskrtnute);

// The abbreviated print's two tables, owned by the form.
struct TlacSkratena {
    WorkTable* hlavicka = nullptr; // "##vykasystrTBTable1": the header fields, one row
    WorkTable* riadky = nullptr;   // "##vykasystrTBTable3": rows 01-61 that carry an amount
};

// Fills the abbreviated print: each table stamped just before it is made;
// the header without OznObchReg1/2; then every row whose two boxes (read by
// hodnota) are not both zero, in order: Popis its official text, RiadokC
// "01".."61", Bezne and Predch the boxes' texts as they stand. A failure
// drops what was made.
TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const svh::Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute);

// The official text of a row 01-61 (empty outside).
QString popisRiadku(int riadok);

} // namespace vzs
