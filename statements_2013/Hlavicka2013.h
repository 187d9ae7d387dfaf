#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include "VykazFormularHlavicka.h"

#include <memory>

namespace db {
class Connection;
} // namespace db

// The head of the statements of the layout before December 2014 without a
// window (boxes by objectName -> text), and last year's database they read
// the previous period from.
namespace vykaz2013 {

using Texty = QHash<QString, QString>;

// The organisation's lines from a record of tbZakladParam as every statement
// form takes them (vykaz::naplnitOrganizaciu, no register lines: the 2013
// forms have none). An empty record changes nothing.
void naplnitOrganizaciu(const QVariantMap& zakladParam, Texty& texty);

// Dates and periods: Edit_Den01, Edit_Mesiac01, Edit_Rok01 the end of the
// period, 31 December of rok (empty when rok is no year), and
// Edit_ZostavenyDen, Edit_ZostavenyMesiac, Edit_ZostavenyRok dnes
// (vykaz::naplnitDatumy); Edit_MesiacOd "01", Edit_MesiacDo "12",
// Edit_RokOd and Edit_RokDo the third and fourth characters of rok;
// Edit_PedObdMesiacOd "01", Edit_PedObdMesiacDo "12", Edit_PedObdRokOd and
// Edit_PedObdRokDo those of rok - 1 (rok as a number, 0 when it is none).
void naplnitDatumy(const QDate& dnes, const QString& rok, Texty& texty);

// Both from the shared state: the organisation's record of the master
// database, CGlobalVar's today and accounting year. Throws what reading the
// record throws.
void naplnitHlavicku(Texty& texty);

// Last year's database and whether it is there, can be read and is this
// organisation's: the one rule of every statement (VykazFormularHlavicka).
using vykaz::cestaMinulehoRoka;
using vykaz::existujeMinulyRok;
// Last year's database opened read-only (no user, no password), so that
// its file stays as it is; null when it counts as missing by that rule.
// Throws db::Error when it cannot be opened after all.
std::unique_ptr<db::Connection> otvoritMinulyRok();

} // namespace vykaz2013
