#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
namespace db { class Connection; }

namespace uzavierka {

// The steps of a month's or a year's closing. Each shows its form modally
// with the owner given and returns its verdict: true when the step was
// completed and confirmed, false when it failed or the user cancelled it.

// How the check of the books ended: stopped (cancelled, or failed and not
// continued), passed, or continued by the user although its protocol
// listed problems, so that the closing can say so.
enum class VysledokKontroly { Zastavena, Uspesna, SProblemami };
// The check of the books; the title ("Mesačná uzávierka" or "Ročná
// uzávierka") selects the year checks.
using Kontrola = std::function<VysledokKontroly(QWidget* owner, const QString& title)>;
// The closing and opening of the accounts; the choice of the old invoice
// years, which it leaves in CGlobalVar::setGloSelOldYeaInUza.
using Krok = std::function<bool(QWidget* owner)>;
// How the transfer into the next year ended: stopped (failed or cancelled),
// done, or done with a warning that names payments to mend, so that the
// closing's last words can say so.
enum class VysledokPrenosu { Zastaveny, Uspesny, SUpozornenim };
// The transfer into the next year's database, given the open connection to
// it and whether that database existed before this closing.
using Prenos = std::function<VysledokPrenosu(QWidget* owner, db::Connection& novyRok, bool dbExsist)>;

// The names the steps are registered under.
inline const QString kKontrola = QStringLiteral("TFUzavierka");
inline const QString kUzatvorenieOtvorenie = QStringLiteral("TFUzatOtvorUct");
inline const QString kStareRoky = QStringLiteral("TFRokZakVkniFak");
inline const QString kPrenos = QStringLiteral("TThreadFillDB");

// The one registry of the closing steps: the modules of the closing forms
// register theirs, the main window's closing runs them in order and enables
// "Uzávierka" only when the open month's steps are all there. Main thread
// only.
class KrokyUzavierky : public QObject {
    Q_OBJECT
public:
    static KrokyUzavierky& instance();

    // Each registers or replaces its step; an empty function removes it.
    void setKontrola(Kontrola krok);
    void setUzatvorenieOtvorenie(Krok krok);
    void setVyberStarychRokov(Krok krok);
    void setPrenos(Prenos krok);
    // Removes every step.
    void clear();

    // Whether the step of that name is registered.
    bool has(const QString& name) const;
    // The steps a closing in that open month needs: the check in months 1 to
    // 11 (a month's closing), all four in month 12 (the year's closing);
    // none for any other value.
    static QStringList potrebne(int mesiac);
    // A closing in that month can run: it is 1 to 12 and every step it needs
    // is registered.
    bool pripravene(int mesiac) const;

    // The steps; an empty function when not registered.
    Kontrola kontrola() const { return kontrola_; }
    Krok uzatvorenieOtvorenie() const { return uzatvorenieOtvorenie_; }
    Krok vyberStarychRokov() const { return vyberStarychRokov_; }
    Prenos prenos() const { return prenos_; }

signals:
    // A step was registered, replaced or removed.
    void changed();

private:
    KrokyUzavierky() = default;

    Kontrola kontrola_;
    Krok uzatvorenieOtvorenie_;
    Krok vyberStarychRokov_;
    Prenos prenos_;
};

} // namespace uzavierka
