#pragma once
#include "SvhVypocet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class WorkTable;
namespace db {
class Connection;
} // namespace db

namespace svh {

// ---- what the statements' prints share ----

// The box of a header column of a statement's print table ("Dic"
// Edit_DanIC, "Dic2" Edit_DicStr2, "CheckBRiadna" CheckBox_Riadna, "Obec"
// Edit_Obec); empty for the dialling codes TelPredCislo and FaxPredcislo,
// which no box fills.
QString boxHlavicky(const QString& stlpec);

// Writes the one row of a print table: each column from the box boxStlpca
// names (an empty name leaves it null). Texts whole, booleans from the
// check boxes (zaskrtnute: objectName -> ticked), numbers from the box's
// text with "." (an empty box: null; no number: platform::ConvertError
// naming the box).
void zapisatRiadokTlace(WorkTable& tabulka, const Texty& texty, const QHash<QString, bool>& zaskrtnute,
                        const std::function<QString(const QString& stlpec)>& boxStlpca);

// Drops and deletes a table made for a print that failed (null: nothing).
void zahoditTabulku(WorkTable*& tabulka);

// ---- the balance sheet ----

// The pre-printed print's table: "#SuvahaTlac1" + time stamp, made by
// CreateAdsTableTlacSuvaha with the eight page lists, owned by owner, one
// row. Header text fields take their box's text whole (TelPredCislo and
// FaxPredcislo stay empty), the five booleans the check
// boxes (zaskrtnute: objectName -> ticked, CheckBox_Riadna ...), Dic<p> and
// Ico<p> the texts of Edit_DicStr<p> / Edit_IcoStr<p>, every amount field
// r<row><column> its box's number (an empty text: NULL). A text that is no
// number stops it with platform::ConvertError naming the box; the table
// made so far is dropped then. texty: objectName -> text of every box.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute);

// The same writer for a layout of its own: the table made with zoznamy
// (the page lists, in page order), each column filled from the box
// boxStlpca names (an empty name leaves it null).
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute, const QList<QStringList>& zoznamy,
                       const std::function<QString(const QString& stlpec)>& boxStlpca);

// The abbreviated print's three tables, owned by the form.
struct TlacSkratena {
    WorkTable* hlavicka = nullptr; // "#SuvahaTBTable1": the header fields, one row
    WorkTable* aktiva = nullptr;   // "#SuvahaTBTable2": rows 001-078 that carry an amount
    WorkTable* pasiva = nullptr;   // "#SuvahaTBTable3": rows 079-145 that carry an amount
};

// Fills the abbreviated print: each table stamped just before it is made
// (CreateSuvahaSelfTlacTbTable1-3), the header as naplnitTlac writes it, then
// every row whose amounts (read by hodnota) are not all zero, in statement
// order: Popis its caption, RiadokC its number ("01".."99", "100".."145")
// and the boxes' texts as they stand. A failure drops what was made.
TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute);

// The statutory caption of a row 001-145 (empty outside).
QString popisRiadku(int riadok);
// The short number of a row as the captions write it: "01".."99", "100"...
QString cisloRiadku(int riadok);

} // namespace svh
