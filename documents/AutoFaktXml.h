#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file of issued invoices that the automatic invoicing imports: a root
// element "Faktury" with one element per invoice; the children of an
// invoice and of an item are taken by their position, never by name:
//   invoice: IČO, two texts read and not stored, the text above the items,
//            the items (one element each), the text below the items
//   item:    name, price without VAT
// The file comes from outside: a DTD refuses it (no entity is ever
// expanded or fetched), and its size, counts, value lengths and depth are
// bounded. Comments and processing instructions are skipped; text made of
// white space only between elements is ignored.
namespace autofakt {

inline constexpr qint64 kMaxVelkostSuboru = 20LL * 1024 * 1024;
inline constexpr int kMaxFaktur = 10000;
inline constexpr int kMaxPoloziek = 1000;
inline constexpr int kMaxDlzkaHodnoty = 4000;
// The format needs five levels of elements (root, invoice, items, item,
// value); a few more let a misplaced element be named as such.
inline constexpr int kMaxHlbka = 8;
// An error box names at most this many problems.
inline constexpr int kMaxChyb = 20;

// One item as the file gives it (RRozpis).
struct RRozpis {
    QString Txt;
    QString Cena;
};

struct Faktura {
    QString ico; // 1st child
    QString skr; // 2nd, read only
    QString naz; // 3rd, read only
    QString tx1; // 4th: HoreText
    QString tx2; // 6th: DoleText
    QList<RRozpis> polozky;
};

struct Subor {
    QList<Faktura> faktury;
    // The problems that refuse the file, at most kMaxChyb; empty when the
    // file is sound.
    QStringList chyby;
    bool jeChybny() const { return !chyby.isEmpty(); }
};

// Reads the whole file; a file that cannot be read, is too big or breaks
// the format comes back with its problems named and no invoices.
Subor citatSubor(const QString& path);
// The same for the file's bytes (the declared encoding is honoured).
Subor citatXml(const QByteArray& data);

// The problems of one file in the order they were found; an error box
// shows at most kMaxChyb lines, the last one counting the rest.
class ZoznamChyb {
public:
    void pridat(const QString& chyba);
    bool jePrazdny() const { return pocet_ == 0; }
    int pocet() const { return pocet_; }
    QStringList riadky() const;

private:
    QStringList prve_;
    int pocet_ = 0;
};

} // namespace autofakt
