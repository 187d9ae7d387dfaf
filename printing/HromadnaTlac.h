#pragma once
#include "FormOpeners.h"
#include "TlacDokladov.h"
#include "Worker.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ThreadTlacoveZostavyHromadnaTlac;

// "Hromadná tlač": every issued invoice of one book whose number lies in a
// range, as one report (one invoice after another), with or without the
// payment code. Book 54 stands for the advance invoices of book 51. The
// lists, the count and the job take the same invoices: the book, the advance
// flag and the invoice book's old-year filter.
class TFTlacoveZostavyHromadnaTlac : public QDialog {
    Q_OBJECT
public:
    explicit TFTlacoveZostavyHromadnaTlac(QWidget* owner = nullptr);
    ~TFTlacoveZostavyHromadnaTlac() override;

    // The invoice book's opener: args = {book or "54", "True" for old-year invoices}.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    // Stores the book and the old-year flag and fills the number lists.
    void setTlacParameters(int dennikCislo, bool oldYear);
    // Both lists: the book's numbers by value, the remembered range selected
    // when both its numbers are there, else the first number.
    void selectAllFaktur();

    // The tests of the boxes and of their order: the error box and false on a failure.
    // recount: the count label is brought up to date after a number that passes.
    bool checkOd(bool recount = true);
    bool checkDo(bool recount = true);
    bool checkPoradie();
    // The invoices of the range; nullopt when a bound is no number. Shown in Label_PocetZost.
    std::optional<qint64> vypocitatPocet();

    // "Tlač" starts a job when the range passes; "Prerušiť" stops the running one.
    void Button1Click();
    bool bezi() const;
    // Lets the job's synchronised calls run until it has ended.
    void cakatNaKoniec();

    // ---- Controls (objectName = member name) ----------------------------------------
    QLabel* Label_StavSpracovania = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label_FaVOd = nullptr;
    QComboBox* ComboBox_FaktCisloOd = nullptr;
    QLabel* Label_FaVDo = nullptr;
    QComboBox* ComboBox_FaktCisloDo = nullptr;
    QLabel* Label_PocetZost = nullptr;
    QLabel* Label_Vytlacene = nullptr;
    QLabel* Label_Copies = nullptr;
    QLineEdit* Edit_Copies = nullptr;
    QCheckBox* CheckBox_NewPage = nullptr;
    QLabel* Label_WitQrCod = nullptr;
    QComboBox* ComboBox_WitQrCod = nullptr;
    QLabel* Label_FaVVelkostPisma = nullptr;
    QComboBox* ComboBox_FaVVelkostPisma = nullptr;
    QCheckBox* CheckBox_ReportEdit = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;

    // The job's book: 54 as given.
    int dennikCislo() const { return dennikCislo_; }
    bool oldYear() const { return oldYear_; }

    // The close is refused while a job runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ThreadTlacoveZostavyHromadnaTlac;
    bool checkCislo(QComboBox* box, const QString& prefix, bool recount);
    void setBezi(bool bezi);
    void nacitatRozsah(QString& od, QString& po) const;
    void ulozitRozsah() const;
    QString sekciaRozsahu(const char* koniec) const;

    int dennikCislo_ = 51;
    bool oldYear_ = false;
    QPointer<ThreadTlacoveZostavyHromadnaTlac> worker_;
};

// One job of the range form: the range's invoices into a temporary table of
// IDs, their header rows read once on the worker thread to count them and
// to find the payment codes that would be refused, then one synchronised
// call that runs the print; each invoice's rows and payment code are made
// when its page is laid out. "Prerušiť" is read before each invoice and
// before the print.
class ThreadTlacoveZostavyHromadnaTlac : public ui::Worker {
    Q_OBJECT
public:
    explicit ThreadTlacoveZostavyHromadnaTlac(TFTlacoveZostavyHromadnaTlac* form);

    // Set by "Prerušiť": nothing more is read or printed.
    std::atomic_bool prerusit{false};

protected:
    void Execute() override;
    void HandleException(std::exception_ptr failure) override;

private:
    // The form's values at the start of the job.
    struct Hodnoty {
        qint64 od = 0;
        qint64 po = 0;
        int kniha = 51;
        bool zalohova = false;
        bool oldYear = false;
        bool platca = false;
        bool qr = false;
        bool edit = false;
        bool novaStrana = false;
        QString kopie;
        QVariantMap zakladParam;
    };
    // What the pass over the headers before the print found.
    struct Prehlad {
        int faktury = 0;
        int bezKodu = 0;           // invoices whose code a value refused
        QString dicDphPoslednej;   // the last invoice's customer VAT number
    };
    // hlavicka: the header statement of the job's invoices, as their rows were read.
    void tlacit(const Hodnoty& h, const db::Statement& hlavicka, const QStringList& chybyKodu,
                const Prehlad& prehlad);
    void naVolno();

    TFTlacoveZostavyHromadnaTlac* form_;
};
