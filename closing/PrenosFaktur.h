#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace prenos {

// The carry-over of the open invoices of the chosen years from the closed
// year (attached to novy under schema) into novy, with their line items, VAT
// rows and journal rows: new IDs in novy, old and new IDs kept in tbFaMatch,
// tbJRMatch, tbRDPHMatch and tbUCTMatch, so that a repeated run updates what
// it carried before and removes what has been paid since. A carried invoice
// that entries, offsets or reminders of novy name (a payment booked there, a
// reminder's invoice row) is never removed, so that nothing of novy comes to
// name a document that is gone or another that takes its ID: it keeps its
// lines, VAT rows and carried journal rows, its payments in the closed year
// are carried as before, and ponechane (when given) gets one line naming it,
// what the closed year paid and the entries, offsets and reminders that name
// it. preplatene (when given) gets one line for every other carried invoice
// that the closed year and novy both pay and together beyond its total: what
// each year pays (novy's offsets not yet posted included) and the sum; a kept
// invoice paid so names the same figures in its own line.
// Runs inside the caller's transaction. Returns whether an invoice was
// added to novy or removed from it.
bool prenestNezaplateneFaktury(db::Connection& novy, const QString& schema, const QList<int>& roky,
                               bool zakaznik50417293, QStringList* ponechane = nullptr,
                               QStringList* preplatene = nullptr);

// Adds the item kind and finish columns (Druh, PovrchUpr) to
// tbJednotkyPreRozpis of novy where they are missing; existing ones, their
// widths and the table's triggers stay as they are.
void doplnitStlpceRozpisu(db::Connection& novy);

} // namespace prenos
