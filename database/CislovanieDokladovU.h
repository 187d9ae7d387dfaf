#pragma once
#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The numbers of documents that may not repeat: the series of a book
// (invoices, credit notes, advance invoices, cash documents), a number typed
// by hand (delivery notes, mutual offsets) and a reminder's name. A save takes
// or re-checks its number inside the transaction that writes the document;
// these functions only read, so that inside it they see what the write will
// see. Another user's number is never stored twice: what one of them finds
// taken is refused and the next free one proposed.
namespace cislovanie {

enum class Druh { Faktura, Pokladna, DodaciList, Zapocet, Upomienka };

// Which documents share the numbers of one series.
struct Rad {
    Druh druh = Druh::Faktura;
    int kniha = 0;            // invoices: DennikCislo; cash documents: the desk
    bool zalohova = false;    // with podlaZalohy: the advance invoices (series of book 54)
    bool podlaZalohy = false; // book 51 numbers its advance and its regular invoices apart
    bool varSymb = false;     // the number is the variable symbol, free among all issued documents
};

// Received invoices and credit notes (books 50, 52).
Rad prijataFaktura(int kniha);
// Issued invoices and credit notes (books 51, 53), advance invoices (51 with zalohova).
Rad vystavenyDoklad(int kniha, bool zalohova);
Rad pokladna(int kniha);
Rad dodaciList();
Rad zapocet();
Rad upomienka(); // the name (Nazov) is what may not repeat

// Another document of the series holding the number (a row other than
// okrem; 0 for none). An invoice or cash document without a date of issue
// holds no number; datumVystav is invalid for the kinds without that date.
struct Drzitel {
    qint64 id = 0;
    QDate datumVystav;
};
std::optional<Drzitel> drzitel(db::Connection& conn, const Rad& rad, const QString& cislo, qint64 okrem);

// Another issued document (books 51 and 53, advance invoices included) than
// okrem has the variable symbol.
bool varSymbObsadeny(db::Connection& conn, const QString& varSymb, qint64 okrem);

// The series' value as a number (Cislovanie of the book, of book 54 for the
// advance invoices, of the cash desk); 1 when it holds no positive number.
qint64 hodnotaRadu(db::Connection& conn, const Rad& rad);

// The smallest number from od upwards, as 10 digits filled with "0" on the
// left, that no document of the series but okrem holds, nor (with varSymb)
// has as its variable symbol.
QString volneCislo(db::Connection& conn, const Rad& rad, qint64 od, qint64 okrem);
// The same from the series' value: the number a new document is offered.
QString dalsieVolneCislo(db::Connection& conn, const Rad& rad, qint64 okrem);

// For a number or name typed by hand: the text with its trailing digits
// counted up (never narrower), or " 2" appended when it ends in none, until
// no document of the kind but okrem holds it.
QString dalsiVolnyText(db::Connection& conn, const Rad& rad, const QString& text, qint64 okrem);

// What an editor adds to its duplicate message when another user saved the
// number (the variable symbol, the name) meanwhile, naming the next free one,
// which the editor then proposes.
QString medzitymCislo(const QString& navrh);
QString medzitymVarSymb(const QString& navrh);
QString medzitymNazov(const QString& navrh);

} // namespace cislovanie
