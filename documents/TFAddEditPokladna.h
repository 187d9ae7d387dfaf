#pragma once
#include "CislovanieDokladovU.h"
#include "EditorDialog.h"
#include "RozpisDPHDokladu.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace db {
struct Statement;
}

// The print of a cash voucher: its report key and the print dialog's
// arguments {key, caption, "", ID, desk, number}.
QString tlacKlucPokladne(bool prijem);
QStringList parametreTlacePokladne(bool prijem, const QString& id, const QString& pokladna, const QString& cislo);

// "Pokladňa - Editácia": a receipt or payment of one cash desk with its VAT
// breakdown. The cash book creates it, calls one of add, edit and
// setDuplovat, runs execModal and frees it.
class TFAddEditPokladna : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditPokladna(QWidget* parent = nullptr);
    ~TFAddEditPokladna() override;

    // A new document of cash desk dennikCislo (mark znak). The form's top
    // edge goes to formTop; formleft is not used.
    void add(const QString& dennikCislo, const QString& znak, int formleft, int formTop);
    // Document ID with the texts of its row (Prijem "True"/"False").
    void edit(const QString& dennikCislo, const QString& ID, const QString& Prijem, const QString& EditCisloText,
              const QString& EditDatumZaknihavaniaText, const QString& EditDatumZauctText,
              const QString& EditIcoText, const QString& EditIcDphText, const QString& EditFirmaText,
              const QString& EditOsobaText, const QString& EditUcelText, const QString& EditSumBezDphText,
              const QString& EditSumaDphText, const QString& EditSumSDphText, int formleft, int formTop,
              int ObchPartnFK);
    // A new document copied from document ID (same arguments as edit).
    void setDuplovat(const QString& dennikCislo, const QString& ID, const QString& Prijem,
                     const QString& EditCisloText, const QString& EditDatumZaknihavaniaText,
                     const QString& EditDatumZauctText, const QString& EditIcoText, const QString& EditIcDphText,
                     const QString& EditFirmaText, const QString& EditOsobaText, const QString& EditUcelText,
                     const QString& EditSumBezDphText, const QString& EditSumaDphText,
                     const QString& EditSumSDphText, int formleft, int formTop, int ObchPartnFK);

    // The document's ID: the expected one of a new document until it is saved.
    int getID() const { return idForm; }

    QComboBox* ComboBox_PrijemVydaj = nullptr;     // "Príjem" / "Výdaj"
    ui::FieldEdit* Edit_Cislo = nullptr;           // "Číslo:", from the series, shown only
    ui::FieldEdit* Edit_DatumZaknihavania = nullptr; // "Zo dňa:"
    ui::FieldEdit* Edit_DatumZauct = nullptr;      // "Dátum zaúčtovania", shown only
    ui::FieldEdit* Edit_Ico = nullptr;             // "IČO:", 15 digits
    QPushButton* BitBtn1 = nullptr;                // the partner picker
    ui::FieldEdit* Edit_IcDph = nullptr;           // "IČDPH:", 17
    ui::FieldEdit* Edit_Firma = nullptr;           // "Firma:"
    ui::FieldEdit* Edit_Osoba = nullptr;           // "Osoba:"
    ui::FieldEdit* Edit_Ucel = nullptr;            // "Účel:", 30
    ui::FieldEdit* Edit_SumaBezDph = nullptr;      // "Suma:"
    QPushButton* BitBtn_Dph = nullptr;             // the VAT breakdown
    QLabel* Label_Dph = nullptr;                   // "DPH:"
    ui::FieldEdit* Edit_Dph = nullptr;             // shown only
    ui::FieldEdit* Edit_SpoluZaDoklad = nullptr;   // "Spolu za doklad :", shown only
    QCheckBox* CheckBox_NezdanPolozka = nullptr;   // "Nezdaniteľná položka"

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Rezim { Pridat, Editovat, Duplovat };
    struct Texty {
        QString Prijem, Cislo, DatumZaknihavania, DatumZauct, Ico, IcDph, Firma, Osoba, Ucel, SumBezDph,
            SumaDph, SumSDph;
    };
    void umiestnit(int formTop);
    void otvorit(Rezim rezim, const QString& dennikCislo, const QString& ID, const Texty& t, int ObchPartnFK);
    void setIdPokladna();
    void setCisloFaktura();
    // The desk's series, the row a save rewrites (0 for a new one), the next
    // free number when the one proposed was taken meanwhile.
    cislovanie::Rad rad() const;
    qint64 okrem() const;
    std::optional<QString> medzitym(const QString& cislo);
    void navrhnut(const QString& cislo);
    void setViditelnostDPH(bool zobrazit);
    void setComboBoxPrijemVydaj(const QString& prijem);
    bool platcaBezNezdan() const;

    // ---- checks --------------------------------------------------------------------
    bool controllByName(const QString& name, QWidget* next);
    bool controllCislo();
    bool controllDatumZaknihavania();
    bool controllIco();
    bool controllSumaBezDph();
    bool controllSpolu();
    bool controllDphVyplnena();
    bool controllZakladDaneSumBezDPH();
    bool controllDanTyp();
    bool conOdpDan();
    bool chyba(const QString& sprava, const QString& kod, QWidget* edit);

    // ---- amounts -------------------------------------------------------------------
    void controllDPH();
    void setSpoluZaDoklad();

    // ---- partner, breakdown --------------------------------------------------------
    void selectObchPart();
    void selectObchPartByIco();
    bool naplnitObchPart(const db::Statement& statement);
    void BitBtn_DphClick();
    void CheckBox_NezdanPolozkaClick();
    void zmenaRozpisu();

    // ---- after the save -------------------------------------------------------------
    void setNezdanPolozkToRozpisDPH(const QString& sadzbaID);
    void uctovanieVystavenaFaktura();
    void tlacPriZakn();

    Rezim rezim = Rezim::Pridat;
    int idForm = -1;
    QString dennikCisloForm;
    QString znakForm;
    int ObchPartnFK = 0;
    QString navrhnuteCislo; // the number the editor proposed (none typed or loaded)
    bool zauctovanyPriOtvoreni = false;
    bool ulozilRozpisDPH = false;
    bool ZoznamRozpisDPHChanged = false;
    RozpisDPHDokladu::Sumy gloSumy; // as controllDPH last took them
    std::unique_ptr<RozpisDPHDokladu> rozpis;
};
