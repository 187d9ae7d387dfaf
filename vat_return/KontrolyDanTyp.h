#pragma once
#include "DbQuery.h"
#include "DbStatement.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>

class QAction;
class QWidget;
class WorkTable;

namespace db {
class Connection;
}

namespace dpdph {

struct Obdobie;

// Which SQL the VAT-type checks run: the types allowed changed with the
// return's layouts. The layouts up to 2020 pass their own; the others that
// of the period being filed (variantaKontrol), not of the open month.
enum class VariantaKontrol {
    Do2020,    // layouts up to 2020: domestic 22 to 25; foreign 07, 05
    Do06_2025, // 2021 up to June 2025: domestic 20 to 23; foreign 07, 05
    Od07_2025, // from July 2025: with 05a, 20a, 22a and 23a to 23c
};

// The variant of an accounting year and its open month: the newest for 2025
// from July on and for every year from 2026.
VariantaKontrol variantaKontrol(int uctovanyRok, int mesiacID);
// The variant of the period being filed, by its first day; bezObdobia when
// the period has no bounds.
VariantaKontrol variantaKontrol(const Obdobie& obdobie, VariantaKontrol bezObdobia);

// What a check without a period says.
extern const QString kChybaObdobia;

// The three checks, in the order a return runs them. The foreign and the
// domestic one also name a line whose rate is another rate of the period
// than its type takes (datamodule::sadzbyTypov): the domestic one on every
// document the return sums but the foreign received ones.
enum class Kontrola { ZoZahranicia, Tuzemske, BezDph };

// The check's catalogue statement for the period [od, po).
db::Statement dotazKontroly(Kontrola kontrola, VariantaKontrol varianta, const QString& od, const QString& po);
// The report key of the check's print, also the stem of its print table:
// "tlacControllDanTyp0705", "tlacControllDanTyp2225", "tlacControllDanTyp00".
QString klucTlaceKontroly(Kontrola kontrola);
// The check's error code: 55, 56, 57.
int kodKontroly(Kontrola kontrola);
// The name of the form's operation running the check ("controllDanTyp0705",
// "controllDanTyp2023", "controllDanTyp00"), for the failure's location.
QString operaciaKontroly(Kontrola kontrola);

// A line a check found, as its query gives it.
struct NajdenyRiadok {
    qint64 doklad = 0;
    int dennik = 0;
    QString kniha; // the book's mark; empty: the book's number stands for it
    QString cislo;
    QString danTyp;
    QVariant sadzba; // null: the line has no rate
    bool zahranicne = false;
    bool prenesDanPov = false;
};
// How many documents the error box names, and how many different lines of
// each; the print lists them all.
constexpr int kDokladovVHlaseni = 8;
constexpr int kRiadkovDokladuVHlaseni = 3;
// The error box text of a check that found lines in the period that begins
// on od: the check's catalogue text + "!!!", then a line per document (book
// and number, at most kDokladovVHlaseni of them, in the order found) with
// its different lines (at most kRiadkovDokladuVHlaseni, then "…"): the type
// and rate, "platí až od 7/2025" for a type the period's layout does not
// have yet, and the type that fits where the type's kind and the rate tell
// it (datamodule::typPreSadzbu; 00 for a line without VAT); then how many
// documents more there are and the check print's item, whose list has them
// all.
QString textKontroly(Kontrola kontrola, VariantaKontrol varianta, const QDate& od,
                     const QList<NajdenyRiadok>& riadky, const QString& polozka);

// The VAT-type checks of one return form: their queries (kept with the rows
// they found, for the check prints), the menu items of the check prints and
// those prints' tables, dropped when the next print of the check replaces them.
class KontrolyDanTyp {
public:
    // polozky: the items of the check prints, in the order of Kontrola;
    // formular: the form's name, for the locations of failures.
    KontrolyDanTyp(QWidget* owner, const QString& formular, const std::array<QAction*, 3>& polozky);
    ~KontrolyDanTyp();
    KontrolyDanTyp(const KontrolyDanTyp&) = delete;
    KontrolyDanTyp& operator=(const KontrolyDanTyp&) = delete;

    // Runs one check over the period on the year connection: its item is
    // visible exactly when it finds rows, and then the error box names them
    // (textKontroly, code "055"...). True when none are found.
    // A failing query is raised as platform::PlainException
    // "<class> - <message>>><form>.<operation>". Without a period (no month
    // or quarter, month 0 among them) nothing is read: the item is hidden and
    // the error box says that a period must be chosen (obdobieZvolene).
    bool skontrolovat(Kontrola kontrola, VariantaKontrol varianta, const Obdobie& obdobie);
    // False, with kChybaObdobia in the error box (code "001"), when the
    // period has no bounds; the forms ask it once before the three checks.
    bool obdobieZvolene(const Obdobie& obdobie) const;

    // The check print: the previous table dropped, a new one made from the
    // check's rows, its template opened (the designer with navrh). Failures
    // of the table are shown by the table's own code and stop the print;
    // those of the template are thrown (tlac::otvoritFormular).
    void tlacit(Kontrola kontrola, bool navrh);

private:
    struct Stav {
        db::Query dotaz;
        int pocet = 0;
        QPointer<WorkTable> tabulka;
    };
    Stav& stav(Kontrola kontrola) { return stavy_[static_cast<int>(kontrola)]; }

    QWidget* owner_;
    QString formular_;
    std::array<QAction*, 3> polozky_;
    std::array<Stav, 3> stavy_;
};

} // namespace dpdph
