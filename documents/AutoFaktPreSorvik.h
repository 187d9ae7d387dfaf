#pragma once
#include "AutoFaktImport.h"
#include "EditorDialog.h"
#include "FormOpeners.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QThread;
class QTimer;

// "Automatická fakturácia pre Sorvik-DOS": the values every imported invoice
// shares, the XML file, the start and interruption of the import
// (autofakt::TAutoFakt) and its progress. The values are kept in
// INI/AutoFaktPreSorvikSettings.ini. While the import runs the form cannot
// be closed; afterwards it stays open until the user closes it.
class TFAutoFaktPreSorvik : public QDialog {
    Q_OBJECT
public:
    explicit TFAutoFaktPreSorvik(QWidget* parent = nullptr);
    ~TFAutoFaktPreSorvik() override;

    // Opened by name; the argument, when given, is the backup archive the
    // main window made before (the state an interrupted run can go back to).
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    // The clock of the elapsed time (tests install their own).
    void setHodiny(std::function<QDateTime()> hodiny) { hodiny_ = std::move(hodiny); }
    // How a chosen file is read for its count, on a thread of its own
    // (tests install their own).
    void setCitac(std::function<autofakt::Subor(const QString&)> citac) { citac_ = std::move(citac); }
    void setZaloha(const QString& archiv) { zaloha_ = archiv; }
    // A chosen file is being read for its count.
    bool citaPocet() const { return !citania_.isEmpty(); }

    // The run counter: -1 before the start, 0 once started, raised by every
    // further press of Button1 (an interruption request).
    int pocitadlo() const { return pocitadlo_; }
    // Whether the import runs now.
    bool bezi() const;
    autofakt::TAutoFakt* worker() const { return worker_; }

    bool controllBeforePost();
    void Button1Click();
    void nacitatXML();
    void setPocetFaktur();
    void setFromIniFile();
    void setToIniFile();
    QString iniPath() const;

    QPushButton* Button1 = nullptr;
    QLabel* Label_XMLFilePath = nullptr;
    ui::FieldEdit* Edit_XmlFilePath = nullptr;
    QLabel* Label_FaktMnoz = nullptr;
    QLabel* Label_Ico = nullptr;
    QLabel* Label_Zaknih = nullptr;
    QLabel* Label_Zauct = nullptr;
    QLabel* Label_Time = nullptr;
    QGroupBox* GroupBox_ZaucUd = nullptr;
    QGroupBox* GroupBox_MaDat = nullptr;
    ui::FieldEdit* Edit_SU = nullptr;
    ui::FieldEdit* Edit_AU = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QGroupBox* GroupBox_Dal = nullptr;
    ui::FieldEdit* Edit_SUPrt = nullptr;
    ui::FieldEdit* Edit_AUPrt = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* GroupBox_Predk = nullptr;
    ui::FieldEdit* Edit_PredkTyp = nullptr;
    ui::FieldEdit* Edit_PredkPopis = nullptr;
    QPushButton* BitBtn_Predkont = nullptr;
    QGroupBox* GroupBox_FaktUd = nullptr;
    ui::FieldEdit* Edit_DatumVystav = nullptr;
    ui::FieldEdit* Edit_DatumSplat = nullptr;
    ui::FieldEdit* Edit_KonsSymb = nullptr;
    ui::FieldEdit* Edit_DatumDodania = nullptr;
    ui::FieldEdit* Edit_VystavilPriezviskoMeno = nullptr;
    ui::FieldEdit* Edit_VystavilTelefon = nullptr;
    QGroupBox* GroupBox_Rozp = nullptr;
    ui::FieldEdit* Edit_SadzbaDPH = nullptr;
    QPushButton* BitBtn_Dph = nullptr;
    QComboBox* ComboBox_TypDan = nullptr;
    QLabel* Label_TypDanText = nullptr;
    QPushButton* BitBtn_NacitatXml = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RTypDan {
        QString typ;
        QString popis;
    };
    // One account pair with its picker and the ID last verified.
    struct Par {
        ui::FieldEdit* su;
        ui::FieldEdit* au;
        QPushButton* picker;
        int* id;
        QWidget* dalej; // where a found account moves the focus
    };

    void vytvorit();
    void setTypDane();
    void ComboBox_TypDanChange();
    void ukazatTypDane(const QString& typ);

    // The checks; next is where the focus goes (null in the full check).
    bool checkDatumVystav(QWidget* next);
    bool checkDatumDodania(QWidget* next);
    bool checkDatumSplat(QWidget* next);
    bool checkKonsSymb(QWidget* next);
    bool checkVystavil(QWidget* next);
    bool checkSadzbaDPH(QWidget* next);
    bool checkPredkTyp(QWidget* next, bool vyprazdnit);
    bool checkSU(const Par& par, QWidget* next);
    bool checkAU(const Par& par, QWidget* next);
    bool overitUcet(const Par& par, bool pohnut);
    bool datum(ui::FieldEdit* edit, bool mesiac);
    QString predvolenaSplatnost() const;
    bool chyba(QWidget* edit, const QString& msg, const QString& kod);

    // The account chosen in the chart of accounts; one equal to ineID is refused.
    void vybratUcet(const Par& par, int ineID);
    void BitBtn_PredkontClick();
    void BitBtn_DphClick();

    void ukazatStav(const autofakt::TAutoFakt::Stav& s);
    void koniecBehu(bool uspesny);
    // How far a stopped run got and where the state before it is kept.
    QString suhrnZastavenia() const;
    void ukazatCas();
    QList<QWidget*> poradie() const;

    Par madat_{};
    Par dal_{};
    int Uct_UctOsnFK = 0;
    int Prt_UctOsnFK = 0;
    int pocitadlo_ = -1;
    bool skoncil_ = false;
    QList<RTypDan> globRTypDanList;
    bool globFilledTypDanComboBox = false;
    ui::FieldChecks* checks_ = nullptr;
    QPointer<autofakt::TAutoFakt> worker_;
    QTimer* Timer_Time = nullptr;
    QDateTime startTm_;
    std::function<QDateTime()> hodiny_;
    std::function<autofakt::Subor(const QString&)> citac_;
    QList<QThread*> citania_; // the counts still being read
    int citanie_ = 0;         // the last count asked for
    QString zaloha_;
};
