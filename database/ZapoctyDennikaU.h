#pragma once
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// Which mutual offset a journal entry posts. An entry made outside the
// invoice books that sets off a received invoice (debit side, book 50)
// against an issued one (credit side, book 51) posts the oldest saved offset
// that holds both invoices and still has something of both to post; it
// carries that offset in tbUctovDennik.VzajomZapoc_FK (the year file's
// triggers set it). A set-off booked while no offset had the pair to post is
// a set-off of its own, and so is one whose offset no longer holds both
// invoices. What an offset has posted is already in the invoices' paid
// amount (Uhrada): only the rest of it counts beside the journal, so that
// the journal's set-offs and the offsets add up.
namespace zapoctydennika {

// The condition (on entry alias u) of a set-off an offset may post.
QString zapoctovyZaznamSql(const QString& u);

// A scalar subquery: the offset that entry id (NULL for a new one), setting
// off received invoice zavazok against issued invoice pohladavka, posts;
// NULL when none. The arguments are SQL expressions (NEW.ID, :id, ...).
QString zapocetZaznamuSql(const QString& id, const QString& zavazok, const QString& pohladavka);

// A scalar subquery: what offset zapocet has posted of invoice faktura
// named on side strana of the entries ("Fakt_FK" for a received invoice,
// "Pr_Fakt_FK" for an issued one), entry okrem left out, in cents.
QString zauctovaneSql(const QString& zapocet, const QString& strana, const QString& faktura, const QString& okrem);

// A scalar subquery: what the offsets other than okrem set off of invoice
// kf (the alias of a tbKnihFaktur row) and have not posted yet, in cents.
QString nezauctovaneSql(const QString& kf, const QString& okrem);

// Whether the year file keeps the marks (older files get them on connect).
bool maZnacky(db::Connection& conn);

// An entry as it is about to be saved.
struct Zaznam {
    qint64 id = 0; // 0 or less: a new entry
    int faktKnih = 0, faktId = 0;
    int prFaktKnih = 0, prFaktId = 0;
    int cezKniha = 0;
    double ciastka = 0;
};

// What offsets set off of invoice doklad (of book kniha) beyond what they
// have posted, in cents, once zaznam is saved: the entry posts the offset
// it will be marked with. 0 for a file without the marks.
qint64 nezauctovane(db::Connection& conn, int kniha, int doklad, const Zaznam& zaznam);

} // namespace zapoctydennika
