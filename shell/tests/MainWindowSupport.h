#pragma once
// A small list form for the main window's tests: it answers the host's calls,
// has the buttons and boxes the shortcut keys work on, and writes what
// happened to it into a shared log.
#include "DbConnection.h"
#include "FormOpeners.h"
#include "GlobalVarU.h"
#include "UctovVer1.h"
#include "UzavierkaKroky.h"

#include <QCloseEvent>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// What a sign-in and an accepted connect leave behind, without databases: a
// signed-in user, the databases counted as accepted and the menus of state.
struct TForm1TestAccess {
    static void pripojit(TForm1& form, TForm1::MenuState state = TForm1::MenuState::ParametersComplete)
    {
        CGlobalVar& gv = CGlobalVar::instance();
        if (gv.getprogUserName().isEmpty())
            gv.setprogUserName(QStringLiteral("admin"));
        form.databazyPripojene_ = true;
        // The states after a connect leave some items as "connected" set them.
        form.setMenuState(TForm1::MenuState::Connected);
        form.setMenuState(state);
    }
};

namespace mainwindow {

class TTestZoznam : public QWidget {
    Q_OBJECT
public:
    TTestZoznam(QStringList* log, const QString& name)
        : log_(log)
        , name_(name)
    {
        setObjectName(QStringLiteral("FTestZoznam"));
        auto* layout = new QVBoxLayout(this);
        Panel_Hladanie = child<QWidget>("Panel_Hladanie", layout);
        Edit_Hladanie = child<QLineEdit>("Edit_Hladanie", layout, Panel_Hladanie);
        BitBtn2 = child<QPushButton>("BitBtn2", layout, Panel_Hladanie);
        Panel_Filter = child<QWidget>("Panel_Filter", layout);
        Edit_Filter = child<QLineEdit>("Edit_Filter", layout, Panel_Filter);
        BitBtn1 = child<QPushButton>("BitBtn1", layout, Panel_Filter);
        DBGrid1 = child<QLineEdit>("DBGrid1", layout);
        for (const char* b : {"BitBtn_Pridat", "BitBtn_Edit", "BitBtn_Vymazat", "BitBtn_Open", "SpeedButton_Tlac"}) {
            auto* button = child<QPushButton>(b, layout);
            const QString what = QString::fromLatin1(b).section(QLatin1Char('_'), 1);
            connect(button, &QPushButton::clicked, this, [this, what] { zapisat(what); });
        }
        zapisat(QStringLiteral("created"));
    }
    ~TTestZoznam() override { zapisat(QStringLiteral("freed")); }

    Q_INVOKABLE void setFromWidthHeight(int h, int w)
    {
        zapisat(QStringLiteral("size"));
        vyska = h;
        sirka = w;
    }
    Q_INVOKABLE void disableKeyPreview() { zapisat(QStringLiteral("disableKeyPreview")); }
    Q_INVOKABLE void open() { zapisat(QStringLiteral("open")); }
    Q_INVOKABLE void setcreateAdsTableKnihaFaktur(const QString& rezim) { zapisat(QStringLiteral("mode ") + rezim); }
    Q_INVOKABLE void duplovat() { zapisat(QStringLiteral("duplovat")); }

    QWidget* button(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

    bool refuseClose = false;
    int vyska = -1;
    int sirka = -1;
    QWidget* Panel_Hladanie = nullptr;
    QLineEdit* Edit_Hladanie = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QWidget* Panel_Filter = nullptr;
    QLineEdit* Edit_Filter = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* DBGrid1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        zapisat(QStringLiteral("close"));
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }

private:
    template <class T>
    T* child(const char* name, QVBoxLayout* layout, QWidget* parent = nullptr)
    {
        auto* w = new T(parent ? parent : this);
        w->setObjectName(QString::fromLatin1(name));
        if (!parent)
            layout->addWidget(w);
        return w;
    }
    void zapisat(const QString& what)
    {
        if (log_)
            log_->append(name_ + QLatin1Char(':') + what);
    }

    QStringList* log_;
    QString name_;
};

// The pages that hold a list form.
inline const int kStranySoZoznamom[] = {0, 1, 3, 4, 5, 7, 8, 12, 13, 14};

// Gives every page a test list form named after its number.
inline void zaregistrovatZoznamy(TForm1& form, QStringList* log)
{
    for (int cislo : kStranySoZoznamom)
        form.setListForm(cislo, [log, cislo] { return new TTestZoznam(log, QString::number(cislo)); });
}

// Every form and operation the items may need, each writing its name and
// arguments to the log.
inline QStringList vsetkyFormulare()
{
    QStringList names{QStringLiteral("TFTlacoveZostavy"), QStringLiteral("TFZoznamUsers"),
                      QStringLiteral("archivacia"), QStringLiteral("obnovaUdajov"),
                      QStringLiteral("TFAutoFaktPreSorvik"),
                      QStringLiteral("TFUpomienky"), QStringLiteral("TFDodacieList"),
                      QStringLiteral("TFEmailVlastny"), QStringLiteral("TFCiselnikUctOsnPod"),
                      QStringLiteral("TFCiselnikDruh"), QStringLiteral("TFPoznamky2")};
    names << formySuvahy() << formyVykazuZiskovAStrat() << formyDanovehoPriznania() << formyKontrolnehoVykazuDPH();
    // The prints of the main window, each beside the print dialog.
    for (const char* kind : {"PrijateFaktZaObdobie", "VystaveneFaktZaObdobie", "ZalohoveFaktZaObdobie",
                             "ObratovaProtiuctovaPredvaha", "ObratovaPredvaha", "SaldoKontoOdberatelia",
                             "SaldoKontoDodavatelia", "PrehladDPHDPHnaVstupeVystupe", "KontVyrovRozpoctu",
                             "TlacPodlaDokladov", "TlacZoznamUhrad311", "TlacZoznamZauct311", "TlacZoznamUhrad321",
                             "TlacZoznamZauct321"})
        names << ui::printNeed(QLatin1String(kind));
    return names;
}

// The backup among them reports an archive written.
inline void zaregistrovatFormulare(TForm1& form, QStringList* log)
{
    for (const QString& name : vsetkyFormulare())
        form.registrovatOperaciu(name, [log, name, &form](QWidget* owner, const QStringList& args) {
            QString line = name;
            if (owner != &form)
                line += QStringLiteral(" (another owner)");
            if (!args.isEmpty())
                line += QStringLiteral(" ") + args.join(QLatin1Char('|'));
            log->append(line);
            ui::FormResult result;
            if (name == QLatin1String("archivacia")) {
                result.insert(QStringLiteral("uspech"), true);
                result.insert(QStringLiteral("archiv"), QStringLiteral("/zalohy/ZalWivo.zip"));
            }
            return result;
        });
}

// Closing steps that write their calls to log ("TFUzavierka <title>",
// "TFUzatOtvorUct", "TFRokZakVkniFak", "TThreadFillDB <dbExsist>"; " (another
// owner)" added when not opened over okno) and return the verdict set for
// their name (true when none is; the check answers kontrola and the transfer
// prenos for true). The registry of closing steps is empty when the object
// comes and when it goes, so that tests stay independent.
struct TestKrokyUzavierky {
    TestKrokyUzavierky() { uzavierka::KrokyUzavierky::instance().clear(); }
    ~TestKrokyUzavierky() { uzavierka::KrokyUzavierky::instance().clear(); }
    TestKrokyUzavierky(const TestKrokyUzavierky&) = delete;
    TestKrokyUzavierky& operator=(const TestKrokyUzavierky&) = delete;

    // Registers the steps named (uzavierka::kKontrola, ...); all four by default.
    void registrovat(const QStringList& names = uzavierka::KrokyUzavierky::potrebne(12))
    {
        uzavierka::KrokyUzavierky& kroky = uzavierka::KrokyUzavierky::instance();
        for (const QString& name : names) {
            if (name == uzavierka::kKontrola)
                kroky.setKontrola([this](QWidget* owner, const QString& title) {
                    return krok(owner, uzavierka::kKontrola, QStringLiteral(" ") + title)
                        ? kontrola
                        : uzavierka::VysledokKontroly::Zastavena;
                });
            else if (name == uzavierka::kUzatvorenieOtvorenie)
                kroky.setUzatvorenieOtvorenie(
                    [this](QWidget* owner) { return krok(owner, uzavierka::kUzatvorenieOtvorenie); });
            else if (name == uzavierka::kStareRoky)
                kroky.setVyberStarychRokov([this](QWidget* owner) { return krok(owner, uzavierka::kStareRoky); });
            else if (name == uzavierka::kPrenos)
                kroky.setPrenos([this](QWidget* owner, db::Connection& novyRok, bool dbExsist) {
                    prenosCesta = novyRok.path();
                    prenosOtvorene = novyRok.isOpen();
                    const bool verdikt =
                        krok(owner, uzavierka::kPrenos, dbExsist ? QStringLiteral(" true") : QStringLiteral(" false"));
                    return verdikt ? prenos : uzavierka::VysledokPrenosu::Zastaveny;
                });
        }
    }

    const QWidget* okno = nullptr;
    QStringList log;
    QHash<QString, bool> verdikty;
    // What the check answers when its verdict is true.
    uzavierka::VysledokKontroly kontrola = uzavierka::VysledokKontroly::Uspesna;
    // What the transfer answers when its verdict is true.
    uzavierka::VysledokPrenosu prenos = uzavierka::VysledokPrenosu::Uspesny;
    // The connection the transfer was given: its file, and whether it was open.
    QString prenosCesta;
    bool prenosOtvorene = false;

private:
    bool krok(QWidget* owner, const QString& name, const QString& args = QString())
    {
        log.append(name + args + (owner != okno ? QStringLiteral(" (another owner)") : QString()));
        return verdikty.value(name, true);
    }
};

} // namespace mainwindow
