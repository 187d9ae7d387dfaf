#pragma once
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class WorkTable;

namespace db {
class Connection;
}

// The print table of a VAT return and its print, shared by the layouts:
// each passes its creator, its record and its template prefix.
namespace dpdph {

// One record of the return's table: field and text, in order.
using Zaznam = QList<QPair<QString, QString>>;
// Makes the layout's print table under the name given (owned by owner).
using TvorcaTabulky = std::function<WorkTable*(db::Connection&, QObject* owner, const QString& name)>;

// The catalogue key of the return's print.
inline const QString kKlucPriznania = QStringLiteral("danovepriznanie");
// The prefix of the oldest layout's template, printed on when a layout has
// none of its own.
inline const QString kZakladnaPredpona = QStringLiteral("2013_");

// Drops the table held in tabulka, makes a new "#danPriznanie" + time stamp
// on the year connection and writes the one record into it (each value cut
// to its field's width). Throws what the creator and the write throw.
WorkTable* tabulkaPriznania(QPointer<WorkTable>& tabulka, QObject* owner, const TvorcaTabulky& tvorca,
                            Zaznam zaznam);

// tlac::otvoritFormular whose catalogue failures name the report key too
// (a missing template names only its file).
void otvoritTlac(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                 bool navrh, const QString& caption, const QString& zaloznaPredpona = QString(),
                 const QString& nazovSuboru = QString());

// Opens the return's print on its table: key "danovepriznanie", template
// predpona + value when DefReporty/ has it, else "2013_" + value; the
// designer with navrh. Its exports propose "DanovePriznanie" + rokObdobia,
// the year of the period filed (the layout's year may be an earlier one).
// Throws what tlac::otvoritFormular throws.
void tlacitPriznanie(QWidget* owner, WorkTable* tabulka, const QString& predpona, bool navrh,
                     const QString& rokObdobia);

} // namespace dpdph
