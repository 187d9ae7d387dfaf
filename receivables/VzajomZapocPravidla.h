#pragma once
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace db { class Connection; }

// What a mutual offset may take: the open, uncancelled invoices of its own
// partner in the book of the side, each for no more than is still open on
// it, and the two sides equal to the cent. Open is what neither payments nor
// the other offsets have taken. A posted offset is paid through the entries
// that post it (zapoctydennika): what it has posted is in the paid amount,
// only the rest of it counts beside; a set-off booked in the journal on its
// own counts as a payment.
namespace vzajomzapocet {

// Another offset that sets off part of an invoice.
struct InyZapocet {
    QString cislo;
    qint64 centy = 0; // set off and not posted yet
};

// An invoice as the offset sees it.
struct Faktura {
    int id = 0;
    int kniha = 0;
    QString cislo;
    int partner = 0;
    bool storno = false;
    bool zalohova = false;
    qint64 suma = 0;   // its total with VAT, in cents
    qint64 uhrada = 0; // paid on it (tbKnihFaktur.Uhrada), in cents
    // Of uhrada, what the entries posting the offset left out paid, in cents.
    qint64 vlastneZauctovane = 0;
    // Set off in the other saved offsets and not posted yet, in cents.
    qint64 vInychZapoctoch = 0;
    // Those offsets, by number (faktura() fills them; otvoreneFaktury not).
    QList<InyZapocet> ineZapocty;
    // Still open, in cents: a credit note is open below zero.
    qint64 otvorena() const;
};

// A refusal: the message (without the side and invoice) and its code.
struct Odmietnutie {
    QString sprava;
    QString kod;
};

qint64 centy(double suma);
// "150.00", "-0.56".
QString sumaText(qint64 centy);

// A file that does not record yet which offset an entry posts (its upgrade
// at the start waited for another user's write): its offsets cannot be
// judged, and the refusal says so. None for a file that records it.
std::optional<Odmietnutie> neupravenySubor(db::Connection& conn);
// Gives the file that record when it lacks it (a write); false when another
// user is writing meanwhile. Throws db::Error for any other failure.
bool pripravitSubor(db::Connection& conn);

// The invoice with that ID, the offset zapocet (0: a new one) left out of
// the other offsets; none when there is none. They only read: a file without
// the record is refused with platform::PlainException.
std::optional<Faktura> faktura(db::Connection& conn, int id, int zapocet);
// The invoices of book kniha that a line of offset zapocet with the partner
// may take (partner <= 0: of any partner), by ID.
QList<int> otvoreneFaktury(db::Connection& conn, int kniha, int partner, int zapocet);

// Whether the invoice may stand on the side of book kniha of an offset with
// the partner (partner <= 0: not known yet, not compared): the book, the
// partner, neither cancelled nor an advance, and something still open.
std::optional<Odmietnutie> odmietnutie(const Faktura& f, int kniha, int partner);
// Whether centy may be set off against it: on the side of its open amount
// and no more than that (0 always may).
std::optional<Odmietnutie> odmietnutieSumy(const Faktura& f, qint64 centy);

// The lines of offset zapocet as stored, in cents by invoice ID.
QMap<int, qint64> riadkyZapoctu(db::Connection& conn, int zapocet);

// An invoice whose offsets now set off less than the set-offs posting them
// have posted.
struct Prezauctovana {
    int kniha = 0;
    QString cislo;
    qint64 zapocitane = 0; // set off by all its offsets, in cents
    qint64 zauctovane = 0; // posted by their entries, in cents
};
// Of the invoices whose lines offset zapocet lowered or dropped (from
// predtym to what is stored now), those its entries and the entries of the
// other offsets now post beyond what the offsets set off. An entry of the
// offset counts even where the offset no longer holds its invoices.
QList<Prezauctovana> prezauctovane(db::Connection& conn, int zapocet, const QMap<int, qint64>& predtym);

// Why offset zapocet may not be deleted: journal entries post it (they
// carry its mark while it holds both their invoices), and its delete would
// leave their set-offs counted beside what the other offsets still set
// off. The message names the offset and each entry ("denník 021 zápis 7 z
// 10.03.2024 (100.00)"); correcting or deleting them lets it go. None for
// an offset nothing posts, or a file without the record.
std::optional<Odmietnutie> odmietnutieVymazania(db::Connection& conn, int zapocet);

// Why offset zapocet may not be saved with the lines nove (cents by invoice
// ID, as its editor would store them): journal entries post it, as they
// keep its delete (odmietnutieVymazania), and nove changes its set-off.
// The set-off is which invoices it holds with a sum other than 0 and each
// one's sum to the cent: another invoice, one dropped, or another sum
// changes it; the number, the lines' order, a sum split over two lines of
// the same invoice, the texts the lines copy from their invoices and a line
// of 0.00 do not. The message names the offset and each entry; correcting
// or deleting them lets the change go. None for an offset nothing posts, a
// new one (zapocet <= 0), or a file without the record.
std::optional<Odmietnutie> odmietnutieZmeny(db::Connection& conn, int zapocet, const QMap<int, qint64>& nove);

// "Pohľadávky - faktúra 0000000015: " for book 51, "Záväzky - ..." for 50.
QString predpona(int kniha, const QString& cislo);

} // namespace vzajomzapocet
