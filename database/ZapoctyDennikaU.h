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
// triggers set it).
//
// The mark is given when the entry is written, by one rule for a new entry
// and a corrected one: only an offset saved before the entry can be its
// posting; a correction that keeps the entry's invoices keeps its mark; an
// entry whose invoices change, or that becomes a set-off, is judged again as
// a new one. A set-off booked while no offset had the pair to post is a
// set-off of its own, and so is one whose offset no longer holds both
// invoices, every entry carried over from the year before, and every entry
// of an older file that got the marks on connect (the file cannot tell
// which entry was written after which offset). What an offset has posted
// is already in the invoices' paid amount (Uhrada): only the rest of it
// counts beside the journal, so that the journal's set-offs and the
// offsets add up. What an entry posts beyond its offset counts towards the
// invoice's other offsets.
namespace zapoctydennika {

// The condition (on entry u: an alias, NEW or OLD) of a set-off an offset
// may post; 1 or 0, never NULL. Its terms take no index, so that the
// statement's lookup by the mark or by the invoice is the one it uses.
QString zapoctovyZaznamSql(const QString& u);

// A scalar subquery: the offset that entry id (NULL for a new one), setting
// off received invoice zavazok against issued invoice pohladavka, posts
// when it is written now; NULL when none. The arguments are SQL expressions
// (NEW.ID, :id, ...).
QString zapocetZaznamuSql(const QString& id, const QString& zavazok, const QString& pohladavka);

// The mark entry novy carries once written in place of stored entry stary
// (its alias; stary.ID NULL for a new entry): none for what is no set-off,
// stary's for a correction that keeps its invoices (neither names other
// invoices, both are set-offs), otherwise the offset a new entry would
// post. The update trigger and the journal's prediction both read it.
QString znackaSql(const QString& novy, const QString& stary);

// A scalar subquery: what offset zapocet has posted of invoice faktura
// named on side strana of the entries ("Fakt_FK" for a received invoice,
// "Pr_Fakt_FK" for an issued one), entry okrem left out, in cents. It reads
// the offset's entries by their mark. A mark counts while the offset holds
// both invoices of its entry; with kazdaZnacka every mark counts.
QString zauctovaneSql(const QString& zapocet, const QString& strana, const QString& faktura, const QString& okrem,
                      bool kazdaZnacka = false);

// A scalar subquery: what the offsets other than okrem set off of invoice
// kf (the alias of a tbKnihFaktur row) and have not posted yet, in cents.
QString nezauctovaneSql(const QString& kf, const QString& okrem);

// A query of what each offset has left to post of each of its invoices,
// in cents (columns z: the offset, k: the invoice's book, f: the invoice,
// zv: what is left). It follows the rule of nezauctovaneSql: what an
// invoice's offsets have left together is what they set off less what all
// their entries posted; it stays with the newest offsets first, each up to
// what its own entries left of it.
QString zvysokZapoctovSql();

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
// it will be marked with. A file without the marks knows of no posting:
// every offset counts whole.
qint64 nezauctovane(db::Connection& conn, int kniha, int doklad, const Zaznam& zaznam);

} // namespace zapoctydennika
