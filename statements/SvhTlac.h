#pragma once
#include "SvhVypocet.h"

#include <QHash>
#include <QString>

class QObject;
class WorkTable;
namespace db {
class Connection;
} // namespace db

namespace svh {

// The pre-printed print's table: "#SuvahaTlac1" + time stamp, made by
// CreateAdsTableTlacSuvaha with the eight page lists, owned by owner, one
// row. Header text fields take their box's text (cut to the field's width;
// TelPredCislo and FaxPredcislo stay empty), the five booleans the check
// boxes (zaskrtnute: objectName -> ticked, CheckBox_Riadna ...), Dic<p> and
// Ico<p> the texts of Edit_DicStr<p> / Edit_IcoStr<p>, every amount field
// r<row><column> its box's number (an empty text: NULL). A text that is no
// number stops it with platform::ConvertError naming the box; the table
// made so far is dropped then. texty: objectName -> text of every box.
WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute);

} // namespace svh
