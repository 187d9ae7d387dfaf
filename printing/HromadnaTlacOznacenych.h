#pragma once
#include "FormOpeners.h"
#include "ProgressDialog.h"
#include "Worker.h"

#include "DbStatement.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The print of a kind for one marked row without preview: the reduced
// catalogue of the listing prints (row ID in place of the dialog's first
// parameter; parametre are the caller's). Empty for any other kind.
namespace tlac {
db::Statement prikazHromadnejTlace(const QString& kind, const QString& id, const QStringList& parametre);
}

// "Hromadná tlač" of the rows marked in the invoice book: each marked
// invoice printed straight to the printer, as many copies as set, one
// invoice after another; the form closes when the last one is done.
class TFHromadnaTlac : public ui::ProgressDialog {
    Q_OBJECT
public:
    explicit TFHromadnaTlac(QWidget* owner = nullptr);
    ~TFHromadnaTlac() override;

    // What the next form prints: the report kind, the caption, the caller's
    // parameters (for invoices the second one is the book) and its name.
    static void setudaje(const QString& kind, const QString& caption, const QStringList& parameters,
                         const QString& caller);
    // The invoice book's opener: args = {kind, caption, parameters..., caller}.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    void Button1Click();

    // ---- Controls (objectName = member name) ----------------------------------------
    QLabel* Label_StavSpracovania = nullptr;
    QLabel* Label_Subtitle = nullptr;
    QLabel* Label_PocetZost = nullptr;
    QLabel* Label_Vytlacene = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit_PocetKopii = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    // Shown, read by nothing.
    QProgressBar* ProgressBar2 = nullptr;
    QComboBox* ComboBox_FaVVelkostPisma = nullptr;
    QCheckBox* CheckBox_NewPage = nullptr;
    QComboBox* ComboBox_WitQrCod = nullptr;
    QCheckBox* CheckBox_FaVWitTopBotMarPag = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TTlacThread;
    void zapamatatKopie();
    QString EditPocetKopiiText;
    bool zapamatane_ = false;
};

// Walks the marked rows in list order; every print, the counter and the
// close run on the main thread.
class TTlacThread : public ui::Worker {
    Q_OBJECT
public:
    explicit TTlacThread(TFHromadnaTlac* form);

protected:
    void Execute() override;
    void HandleException(std::exception_ptr failure) override;

private:
    // One copy of the row's invoice (or listing) to the printer.
    void tlacit(qint32 id);
    void tlacVyslaFakturaSDphSinea(qint32 id);
    void tlacVyslaFakturaSinea(qint32 id);
    void showSestava(qint32 id);
    void tlacFaktury(qint32 id, bool platca, const QString& sablona);

    TFHromadnaTlac* form_;
    int FCounter = 0;
    int FCountTo = 0;
    // Where the job is: the routine and the invoice's number, for its error box.
    QString miesto_;
};
