#pragma once
#include "DbStatement.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
namespace ini { class IniFile; }
namespace report { class Report; }
namespace tlac { struct Udaje; }
namespace ui { class FieldChecks; }

// The print dialog of the whole program ("Tlač"): a form hands it a report
// key, a caption and text parameters; the dialog shows the settings page of
// the key, remembers its values in INI/Tlac_Date.ini and previews or designs
// the report.
class TFTlacoveZostavy : public QDialog {
    Q_OBJECT
public:
    explicit TFTlacoveZostavy(QWidget* owner = nullptr);
    ~TFTlacoveZostavy() override;

    // The extra text is accepted as the callers pass it; no built print reads it.
    void setParametre(const QString& kind, const QString& caption, const QString& extra,
                      const QStringList& parameters);

    // The report keys whose print is built (data and template); a form's
    // print command is enabled for these only, and the generic print refuses
    // the others.
    static QStringList smerovaneKluce();
    static bool jeSmerovany(const QString& kind);

    // What a caller of the form registry runs: args = report key, caption,
    // extra text, parameters. An unrouted key shows the error box and opens
    // nothing; else the dialog is created, set up, shown modally (through
    // the message service, kind "TFTlacoveZostavy") and freed.
    static void otvorit(QWidget* owner, const QStringList& args);

    // ---- State ----------------------------------------------------------------
    // The report key; the VAT radio buttons of page 9 overwrite it.
    QString iniFileIndicator;
    // The working parameters (the SINEA report parameters, in order).
    QStringList params;
    // The caller's parameters as passed (after the "-1" rule).
    QStringList notEditParams;
    // Set once the automatic preview on activation has run.
    bool onlyOneProcess = false;

    // ---- Activation, buttons and routing ------------------------------------------
    // What the first activation does: the automatic preview of some keys.
    void FormActivate();
    void BitBtn_PreviewClick();
    void BitBtn_EditClick();
    // Escape and the close box: no field check runs any more.
    void reject() override;
    // Routes the key to its print: preview (showSestava) or design (editSestava).
    void showSestava();
    void editSestava();

    // ---- Pages ---------------------------------------------------------------------
    void setPageForIndicator();
    void hideAllPages();
    // The page shown (0..15), -1 when none.
    int activePageIndex() const;
    QWidget* activePage() const;

    // ---- Report data ------------------------------------------------------------------
    // Rebuilds params from the active page.
    void setSineaParametre();
    // The report variables of the active page.
    void setFastRepVariables(report::Report& rep);
    // The statement of a key with the page's values; with a statement, the
    // key's remembered values are written. An empty statement: no data for
    // the key.
    db::Statement getSqlCommandByinitIndicataor(const QString& key);

    // ---- Prints ---------------------------------------------------------------------------
    // mode 1 preview, 2 design.
    void tlacFastRepPodlaIni(int mode);
    void tlacObratovaPredvahaFastRep(int mode);
    void saveObratovaPredvahaCheckBoxes();
    // The saldo accounts of suppliers and customers: the page's overdue days
    // and IČO are checked again first (error box, no print).
    void tlacSaldoKontoFastRep(int mode);
    // The payment and posting lists of 311 and 321 for the page's months,
    // with "obdobie" (from - to).
    void tlacZoznamUhradZauctFastRep(int mode);
    // The debit and credit sums of the bank or cash journals, with the
    // balance of the synthetic account as "frxDBDataset2".
    void tlacPrehladSucetFastRep(int mode);
    // The issued invoice (params: ID, book), with or without the payment QR
    // code, of a VAT payer or not.
    void tlacVyslaFakturaSDphFastRep(int mode);
    void tlacVyslaFakturaFastRep(int mode);
    void tlacVysFakQrCodSDphFastRep(int mode);
    void tlacVysFakQrCodFastRep(int mode);
    // The liquidation sheet of a received invoice or an issued credit note
    // (params: ID, book); unposted, or of another book: the empty sheet.
    void tlacPrijataFakturaFastRep(int mode);
    // The cash receipt or expense voucher (params: ID, cash book, document
    // number); unposted: the empty voucher.
    void tlacPokladnaFastRep(int mode);
    // The delivery note (params: ID) and the mutual offset agreement (params: ID).
    void tlacDodaciListFastRep(int mode);
    void tlacVzajZapPohZavFastRep(int mode);
    // The sample of the signature print, and the test print with the
    // organisation's signature picture.
    void tlacElectricSignVzorFastRep(int mode);
    void tlacElectricSignSkusobnaFastRep(int mode);
    // Where the SINEA preview (mode 1) or design (mode 2) window goes.
    QRect sineaArea(int mode) const;

    // ---- Page building -----------------------------------------------------------------
    int getIndexVelkostPisma(const QString& velkost) const;
    int getIndexDodaciListVelkostPisma(const QString& velkost) const;
    void fillZozPredKontTri();
    void fillZozObchPartTri();
    void RadioButton_DPHnaVstupeClick();
    void RadioButton_DPHNaVystupeClick();
    void ComboBox_DPHnaVstupeVystupeOdChange();
    void ComboBox_DPHnaVstupeVystupeDoChange();
    // The note beside the months: the box moved into the layout of the
    // other, or (poradie) to the other's month so that the period does not
    // end before it starts (nullptr: none, the note goes).
    void ukazatRozlozenie(QComboBox* posunuty, bool poradie = false);

    // ---- Field checks (only while the page "Saldokonto" is active) --------------------
    // The exit check of an edit; next is the control that takes the focus.
    bool checkEditByName(QLineEdit* edit, QWidget* next = nullptr);
    bool checkPosplatnostiOd();
    bool checkPosplatnostiDo();
    bool checkSaldokontoIco();

    // ---- Controls (objectName = member name) ----------------------------------------
    QWidget* Panel_Menu = nullptr;
    QPushButton* BitBtn_Preview = nullptr;
    QPushButton* BitBtn_Edit = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QWidget* Panel_Zostava = nullptr;

    // Page 0
    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBox_FaPZaObdobie = nullptr;
    QDateEdit* DTP_FaPDateFrom = nullptr;
    QDateEdit* DTP_FaPDateTo = nullptr;
    // Page 1
    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBox_PokladKniha = nullptr;
    QDateEdit* DTP_OdPokladKniha = nullptr;
    QDateEdit* DTP_DoPokladKniha = nullptr;
    // Page 2
    QWidget* TabSheet3 = nullptr;
    QGroupBox* GroupBox_HlavKnihaAnZaOb = nullptr;
    QLabel* Label_Rok = nullptr;
    QLineEdit* Edit_Rok = nullptr;
    QLabel* Label_Od = nullptr;
    QComboBox* ComboBox_Od = nullptr;
    QLabel* Label_Mesiac = nullptr;
    QComboBox* ComboBox_Mesiac = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QLineEdit* Edit_VyberUctovPodla = nullptr;
    QComboBox* ComboBox_UctNullOrNotNull = nullptr;
    QCheckBox* CheckBox_SynUct = nullptr;
    QCheckBox* CheckBox_Skup = nullptr;
    QCheckBox* CheckBox_Tried = nullptr;
    QCheckBox* CheckBox_PrintFr = nullptr;
    QCheckBox* CheckBox_PocStav = nullptr;
    QCheckBox* CheckBox_MesacStav = nullptr;
    QCheckBox* CheckBox_RocStav = nullptr;
    QCheckBox* CheckBox_Zostatok = nullptr;
    QCheckBox* CheckBox_NewPageByTried = nullptr;
    // Pages 3 to 6
    QWidget* KontaZaObdobie = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet6 = nullptr;
    // Page 7
    QWidget* TabSheet7 = nullptr;
    QDateEdit* DTP_SaldokontoOd = nullptr;
    QDateEdit* DTP_SaldokontoDo = nullptr;
    QComboBox* ComboBox_Uhrad = nullptr;
    QComboBox* ComboBox_CiastUhrad = nullptr;
    QComboBox* ComboBox_Neuhrad = nullptr;
    QLineEdit* Edit_PosplatnostiOd = nullptr;
    QLineEdit* Edit_PosplatnostiDo = nullptr;
    QLineEdit* Edit_SaldokontoICO = nullptr;
    // Page 8
    QWidget* TabSheet11 = nullptr;
    QLineEdit* Edit_PrehladDPHOd = nullptr;
    QLineEdit* Edit_PrehladDPHDo = nullptr;
    QRadioButton* RadioButton_PrehladDPHPodlaDokladov = nullptr;
    QRadioButton* RadioButton_PrehladDPHPodlaSadzby = nullptr;
    // Page 9
    QWidget* TabSheet13 = nullptr;
    QLineEdit* Edit_DPHnaVstupeVystupeRok = nullptr;
    QComboBox* ComboBox_DPHnaVstupeVystupeOd = nullptr;
    QComboBox* ComboBox_DPHnaVstupeVystupeDo = nullptr;
    // Beside the months: which box moved into the other's layout, and why;
    // hidden while nothing moved.
    QLabel* Label_DPHnaVstupeVystupeRozlozenie = nullptr;
    QRadioButton* RadioButton_DPHnaVstupe = nullptr;
    QRadioButton* RadioButton_DPHNaVystupe = nullptr;
    // Page 10
    QWidget* TabSheet8 = nullptr;
    QLineEdit* Edit_HlavnaKnihaZaObdobieRok = nullptr;
    QComboBox* ComboBox_HlavknhMesOd = nullptr;
    QComboBox* ComboBox_HlavknhMesDo = nullptr;
    // Page 11
    QWidget* UhradaZauct = nullptr;
    QDateEdit* DTP_DtUhrOd = nullptr;
    QDateEdit* DTP_DtUhrDo = nullptr;
    // Page 12
    QWidget* TabSheet9 = nullptr;
    QComboBox* ComboBox_FaVVelkostPisma = nullptr;
    QCheckBox* CheckBox_FaVNewPage = nullptr;
    QCheckBox* CheckBox_FaVWitTopBotMarPag = nullptr;
    // Page 13
    QWidget* TabSheet10 = nullptr;
    QComboBox* ComboBox_DodaciListVelkostPisma = nullptr;
    // Pages 14 and 15
    QWidget* TabSheet12 = nullptr;
    QComboBox* ComboBox_ZozPredKontTri = nullptr;
    QWidget* TabSheet14 = nullptr;
    QComboBox* ComboBox_ZozObchPartTri = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    QWidget* addPage(QWidget*& page, const char* name, const QString& caption);
    void setActivePage(QWidget* page);

    // The pages of several keys, filled from the remembered values.
    void setPageObratovaPredvaha(const ini::IniFile& ini);
    void setPageSaldokonto(const ini::IniFile& ini);
    void setPageDPHnaVstupeVystupe(const ini::IniFile& ini);
    void setPageVyslaFaktura(const ini::IniFile& ini);

    // The statement of a key and the values its report remembers, not yet written.
    tlac::Udaje udajeKluca(const QString& key) const;
    tlac::Udaje udajeDph(const QString& key) const;
    tlac::Udaje udajeSaldokonta(const QString& key) const;
    // The first day of the page's from month and of the month after its to month.
    tlac::Udaje udajeUhradZauct(const QString& key) const;

    // The print by the route of the key; mode 1 preview, 2 design.
    void route(int mode);
    // A FastReport print: the template and data of dataKey (what dalsieUdaje
    // adds before the template loads), the variables set by premenne, the
    // remembered values; then the preview (mode 1) or the designer (2).
    void tlacSablonu(int mode, const QString& dataKey, const std::function<void(report::Report&)>& dalsieUdaje,
                     const std::function<void(report::Report&)>& premenne);
    void tlacSineaPodlaIni(int mode);
    void tlacVyslejFaktury(int mode, bool qr, bool platca, const char* metoda);
    // Name and town of the organisation (master database).
    void nazovAObec(QString& nazov, QString& obec) const;
    // The name of the journal whose number is the caller's first parameter.
    QString menoDennika() const;

    ui::FieldChecks* checks_ = nullptr;
    std::array<QWidget*, 16> pages_{};
};
