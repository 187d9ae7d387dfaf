#pragma once
#include "AutoFaktXml.h"
#include "Worker.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace db {
class Connection;
}

// The import of issued invoices into book 51: the file is read and checked
// whole before anything is written (a faulty file is refused, its problems
// named), then each invoice is written in one transaction of its own with
// its lines, VAT rows and two journal entries; that transaction takes the
// invoice's number from the book's series and moves the series past it, so
// that an invoice another user saves meanwhile never gets the same number.
namespace autofakt {

inline constexpr int kKniha = 51;

// The values every invoice of a run shares, as the settings form holds them
// after its checks (dates "dd.MM.yyyy").
struct Hodnoty {
    QString DatumVystav;
    QString DatumDodania;
    QString DatumSplat;
    QString KonsSymb;
    QString VystavilPriezviskoMeno;
    QString VystavilTelefon;
    QString DanTyp;
    QString SadzbaDPH;
    QString PredkTyp;
    QString SU, AU;       // MáDať
    QString SUPrt, AUPrt; // Dal
};

// Whether the rights string lets its user write issued invoices ("FaV" at
// read and write; "111" and "2" give every right).
bool mozeImportovat(const QString& authority);

// An amount in cents as "#0.00".
QString centyText(qint64 centy);

// The ID of the first active VAT rate equal to the whole rate given.
std::optional<qint64> sadzbaID(db::Connection& conn, int sadzba);

// What the writing needs, found by the check of the whole file.
struct Plan {
    struct Doklad {
        qint64 partner = 0;
        QList<qint64> ceny;    // item prices in cents
        QList<qint64> dane;    // their VAT in cents
        qint64 zaklad = 0;     // the rounded items summed
        qint64 dan = 0;
    };
    QList<Doklad> doklady;
    int sadzba = 0;
    qint64 sadzbaID = 0;
    qint64 uctMaDat = 0, uctDal = 0, uctDph = 0;
    // The number before the first invoice of the run, as the series read
    // before the run gives it (what a run that writes none leaves).
    qint64 predPrvym = 0;
    QStringList chyby; // empty when the run may write
};

// The check before any write: the rate, the accounts, each invoice's
// partner and prices. Reads only.
Plan pripravit(db::Connection& conn, const Hodnoty& h, const Subor& subor);

// The first number the series gives now: Cislovanie read as four leading
// characters and a six-digit sequence; a sequence of zeros means the number
// after it comes first.
qint64 prveCisloRadu(db::Connection& conn);

// Writes invoice k of the plan in one transaction: the next free number of
// the book's series (one whose variable symbol no issued document has), the
// invoice (which moves the series past it), its lines and VAT rows, its two
// journal entries. Returns the invoice's ID; cislo, when given, gets its
// number.
qint64 zapisatFakturu(const Hodnoty& h, const Plan& plan, const Faktura& f, int k, QString* cislo = nullptr);

// After the loop: a run that wrote no invoice still moves the series as the
// book's reading before the run says, never backwards (each invoice written
// has moved it past itself).
void zapisatCislovanie(const Plan& plan, int zapisane);

// The worker of the settings form. Everything it needs is given before it
// starts; it reaches the form only through the callbacks, run on the
// form's thread by Synchronize or Queue.
class TAutoFakt : public ui::Worker {
    Q_OBJECT
public:
    // The texts of the form's four progress labels.
    struct Stav {
        QString faktMnoz;
        QString ico;
        QString zaknih;
        QString zauct;
    };

    explicit TAutoFakt(QObject* parent = nullptr);
    ~TAutoFakt() override;

    void setXmlFilePath(const QString& path) { xmlFilePath_ = path; }
    void setHodnoty(const Hodnoty& h) { hodnoty_ = h; }
    // The interruption request; read before each invoice.
    void setPrerusit() { prerusit_.store(true); }
    bool prerusit() const { return prerusit_.load(); }

    // Called on the form's thread: the labels changed; the file was refused
    // (its problems); the run ended normally; the run failed (its message).
    std::function<void(const Stav&)> naStav;
    std::function<void(const QStringList&)> naOdmietnutie;
    std::function<void()> naKoniec;
    // kod: "???" for a fault, empty when another user's write outlasted the
    // wait (the message says so).
    std::function<void(const QString& sprava, const QString& kod)> naChybu;

    // The invoices written by the run, and those of its file (0 before the
    // file is read).
    int zapisane() const { return zapisane_.load(); }
    int spolu() const { return spolu_.load(); }
    // The IČO of invoice k of the file (from 1); read on the form's thread
    // while the worker waits for it or after the run.
    QString ico(int k) const { return ica_.value(k - 1); }
    // The invoice being written (from 1), set after the interruption request
    // was read for it: a request made once it shows k stops the run after
    // invoice k. 0 before the first.
    int vPraci() const { return vPraci_.load(); }

protected:
    void Execute() override;
    void HandleException(std::exception_ptr failure) override;

private:
    // The labels are handed over at most once in this time, the last state
    // always before the run's end is told.
    static constexpr int kOdstupStavuMs = 50;

    void ukazat();
    // On the form's thread: the labels changed since the last hand-over.
    void odovzdat();
    void odovzdatPosledny();
    // Shows the labels when they changed since the last hand-over; without a
    // change, koniecCesty ends the hand-overs until the next change.
    bool ukazatZmenu(bool koniecCesty);

    QString xmlFilePath_;
    Hodnoty hodnoty_;
    std::atomic<bool> prerusit_{false};
    std::atomic<int> zapisane_{0};
    std::atomic<int> spolu_{0};
    std::atomic<int> vPraci_{0};
    QStringList ica_; // set before spolu_, never changed afterwards
    Stav stav_;
    // The labels on their way to the form.
    std::mutex ukazanyMutex_;
    Stav ukazany_;
    bool zmeneny_ = false; // ukazany_ not yet handed over
    bool naCeste_ = false; // a hand-over is posted or its pause runs
};

} // namespace autofakt
