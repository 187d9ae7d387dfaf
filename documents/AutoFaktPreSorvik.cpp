/*
 * Lets the user set the values shared by a run of imported invoices, checks them and starts the
 * worker that writes the invoices. The constructor builds the controls, loads the VAT types and
 * then restores the saved values, which are looked up among those types. Button1 goes through
 * controllBeforePost, saves the values, copies them for autofakt::TAutoFakt and starts it; its
 * callbacks come back to ukazatStav and koniecBehu. The counter pocitadlo_ and the flag skoncil_
 * say whether a run has started and ended, and closing, pressing Button1 and counting invoices
 * depend on them.
 */
#include "AutoFaktPreSorvik.h"
#include "ExportPath.h"
#include "FileAccess.h"

#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFPredkontacia.h"
#include "TFSadzbaDPH.h"
#include "TFUctOsnova.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The same pattern as the dates in autofakt::Hodnoty; used for the computed due date and for the
// sample date in the date error.
const QString kFormat = QStringLiteral("dd.MM.yyyy");
const QString kXmlSection = QStringLiteral("lastOpenedXmlFile");
// Every setting is stored as a section of its own holding this one key, so the section name is
// what tells the values apart.
const QString kKey = QStringLiteral("value");

QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// A maxLength of 0 leaves the field's own limit untouched.
ui::FieldEdit* edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new ui::FieldEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // QDialog otherwise makes its push buttons auto-default, and Enter in a field would press one
    // of them. Here Enter has to move to the next field, see eventFilter.
    b->setAutoDefault(false);
    return b;
}

// A null name is for plain captions that no code looks up or changes later.
QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The three calls depend on their order: the controls must exist before they are filled, and the
// combo box must hold the VAT types before setFromIniFile searches it for the saved one. The clock
// and the file reader are held as callables, so elapsed time and the invoice count go through
// hodiny_ and citac_ and not through direct calls.
TFAutoFaktPreSorvik::TFAutoFaktPreSorvik(QWidget* parent)
    : QDialog(parent), hodiny_([] { return QDateTime::currentDateTime(); }), citac_(autofakt::citatSubor)
{
    setObjectName(QStringLiteral("TFAutoFaktPreSorvik"));
    setWindowTitle(QStringLiteral("Automatická fakturácia pre Sorvik-DOS"));
    vytvorit();
    setTypDane();
    setFromIniFile();
}

TFAutoFaktPreSorvik::~TFAutoFaktPreSorvik()
{
    // The form never closes while the import runs; should its owner free
    // it all the same, the worker is stopped before the form goes.
    if (worker_ && worker_->isRunning()) {
        // The request comes before the wait, so the worker stops ahead of its next invoice and the
        // wait does not last for the whole file.
        worker_->setPrerusit();
        // Events must be served during this wait: the worker runs its callbacks on this thread
        // through Synchronize, and a plain blocking wait would leave both threads waiting for each
        // other.
        ui::waitServingEvents(worker_);
    }
    if (checks_)
        checks_->stop();
    // A count still being read has nobody to show it to.
    for (QThread* t : std::as_const(citania_)) {
        // The list holds just the threads whose finished handler has not run yet, because that
        // handler removes its thread. Deleting here therefore cannot meet the handler's
        // deleteLater, and a QThread must not be destroyed while it is still running.
        t->wait();
        delete t;
    }
}

// Runs the form modally from the stack. The first argument names the backup made before the
// import; when it is absent, value(0) gives an empty string and suhrnZastavenia words its message
// without a name. The result returned carries nothing.
ui::FormResult TFAutoFaktPreSorvik::otvorit(QWidget* owner, const QStringList& args)
{
    TFAutoFaktPreSorvik form(owner);
    form.setZaloha(args.value(0));
    ui::MessageService::instance().execDialog(form, form.objectName(), form.windowTitle());
    return {};
}

// ---- the controls ----------------------------------------------------------------------

void TFAutoFaktPreSorvik::vytvorit()
{
    auto* hlavny = new QVBoxLayout(this);

    auto* subor = new QHBoxLayout;
    Label_XMLFilePath = label(this, "Label_XMLFilePath", QStringLiteral("Xml súbor cesta:"));
    Edit_XmlFilePath = edit(this, "Edit_XmlFilePath");
    BitBtn_NacitatXml = button(this, "BitBtn_NacitatXml", QStringLiteral("Načítať XML"));
    subor->addWidget(Label_XMLFilePath);
    subor->addWidget(Edit_XmlFilePath, 1);
    subor->addWidget(BitBtn_NacitatXml);
    hlavny->addLayout(subor);

    // The invoice data.
    GroupBox_FaktUd = new QGroupBox(QStringLiteral("Fakturačné údaje"), this);
    GroupBox_FaktUd->setObjectName(QStringLiteral("GroupBox_FaktUd"));
    auto* fakt = new QGridLayout(GroupBox_FaktUd);
    Edit_DatumVystav = edit(GroupBox_FaktUd, "Edit_DatumVystav", 10);
    Edit_DatumSplat = edit(GroupBox_FaktUd, "Edit_DatumSplat", 10);
    Edit_KonsSymb = edit(GroupBox_FaktUd, "Edit_KonsSymb", 4);
    Edit_DatumDodania = edit(GroupBox_FaktUd, "Edit_DatumDodania", 10);
    Edit_VystavilPriezviskoMeno = edit(GroupBox_FaktUd, "Edit_VystavilPriezviskoMeno", 100);
    Edit_VystavilTelefon = edit(GroupBox_FaktUd, "Edit_VystavilTelefon", 50);
    for (ui::FieldEdit* d : {Edit_DatumVystav, Edit_DatumSplat, Edit_DatumDodania})
        d->setValidator(new ui::DateValidator(d));
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Dátum vystavenia:")), 0, 0);
    fakt->addWidget(Edit_DatumVystav, 0, 1);
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Dátum splatnosti:")), 0, 2);
    fakt->addWidget(Edit_DatumSplat, 0, 3);
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Konštantný Symbol")), 1, 0);
    fakt->addWidget(Edit_KonsSymb, 1, 1);
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Dátum dodania:")), 1, 2);
    fakt->addWidget(Edit_DatumDodania, 1, 3);
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Vystavil: ")), 2, 0);
    fakt->addWidget(Edit_VystavilPriezviskoMeno, 2, 1);
    fakt->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Telefon: ")), 2, 2);
    fakt->addWidget(Edit_VystavilTelefon, 2, 3);

    GroupBox_Rozp = new QGroupBox(QStringLiteral("Rozpis"), GroupBox_FaktUd);
    GroupBox_Rozp->setObjectName(QStringLiteral("GroupBox_Rozp"));
    auto* rozp = new QHBoxLayout(GroupBox_Rozp);
    Edit_SadzbaDPH = edit(GroupBox_Rozp, "Edit_SadzbaDPH", 6);
    BitBtn_Dph = button(GroupBox_Rozp, "BitBtn_Dph", QStringLiteral("..."));
    rozp->addWidget(label(GroupBox_Rozp, nullptr, QStringLiteral("Sadzba DPH%:")));
    rozp->addWidget(Edit_SadzbaDPH);
    rozp->addWidget(BitBtn_Dph);
    fakt->addWidget(GroupBox_Rozp, 3, 0, 1, 2);

    auto* typ = new QHBoxLayout;
    ComboBox_TypDan = new QComboBox(GroupBox_FaktUd);
    ComboBox_TypDan->setObjectName(QStringLiteral("ComboBox_TypDan"));
    Label_TypDanText = label(GroupBox_FaktUd, "Label_TypDanText", QString());
    typ->addWidget(label(GroupBox_FaktUd, nullptr, QStringLiteral("Typ dane:")));
    typ->addWidget(ComboBox_TypDan);
    typ->addWidget(Label_TypDanText, 1);
    fakt->addLayout(typ, 3, 2, 1, 2);
    hlavny->addWidget(GroupBox_FaktUd);

    // The posting.
    GroupBox_ZaucUd = new QGroupBox(QStringLiteral("Zaúčtovacie údaje"), this);
    GroupBox_ZaucUd->setObjectName(QStringLiteral("GroupBox_ZaucUd"));
    auto* zauc = new QHBoxLayout(GroupBox_ZaucUd);
    // Builds one side of the posting, debit or credit. The field and button pointers are taken by
    // reference, so a call fills the form's own members; madat_ and dal_ below copy those pointers
    // and must be set after both calls.
    const auto strana = [this](const char* name, const QString& caption, ui::FieldEdit*& su, const char* suName,
                               ui::FieldEdit*& au, const char* auName, QPushButton*& picker, const char* pickerName) {
        auto* box = new QGroupBox(caption, GroupBox_ZaucUd);
        box->setObjectName(QString::fromLatin1(name));
        auto* l = new QHBoxLayout(box);
        su = edit(box, suName, 3);
        au = edit(box, auName, 3);
        su->setValidator(new ui::AccountPartValidator(su));
        au->setValidator(new ui::AccountPartValidator(au));
        picker = button(box, pickerName, QStringLiteral("..."));
        l->addWidget(label(box, nullptr, QStringLiteral("Syn.")));
        l->addWidget(su);
        l->addWidget(label(box, nullptr, QStringLiteral("An.")));
        l->addWidget(au);
        l->addWidget(picker);
        return box;
    };
    GroupBox_MaDat = strana("GroupBox_MaDat", QStringLiteral("MáDať"), Edit_SU, "Edit_SU", Edit_AU, "Edit_AU", BitBtn1,
                            "BitBtn1");
    GroupBox_Dal = strana("GroupBox_Dal", QStringLiteral("Dal"), Edit_SUPrt, "Edit_SUPrt", Edit_AUPrt, "Edit_AUPrt",
                          BitBtn2, "BitBtn2");
    GroupBox_Predk = new QGroupBox(QStringLiteral("Predkontácia"), GroupBox_ZaucUd);
    GroupBox_Predk->setObjectName(QStringLiteral("GroupBox_Predk"));
    auto* predk = new QHBoxLayout(GroupBox_Predk);
    Edit_PredkTyp = edit(GroupBox_Predk, "Edit_PredkTyp", 20);
    Edit_PredkPopis = edit(GroupBox_Predk, "Edit_PredkPopis");
    BitBtn_Predkont = button(GroupBox_Predk, "BitBtn_Predkont", QStringLiteral("..."));
    predk->addWidget(label(GroupBox_Predk, nullptr, QStringLiteral("Typ")));
    predk->addWidget(Edit_PredkTyp);
    predk->addWidget(label(GroupBox_Predk, nullptr, QStringLiteral("Popis")));
    predk->addWidget(Edit_PredkPopis, 1);
    predk->addWidget(BitBtn_Predkont);
    zauc->addWidget(GroupBox_Predk);
    zauc->addWidget(GroupBox_MaDat);
    zauc->addWidget(GroupBox_Dal);
    hlavny->addWidget(GroupBox_ZaucUd);

    // Progress.
    auto* stav = new QGridLayout;
    Label_FaktMnoz = label(this, "Label_FaktMnoz", QStringLiteral("Počet faktúr: 000/000"));
    Label_Ico = label(this, "Label_Ico", QStringLiteral("Ičo: 01234567"));
    Label_Zaknih = label(this, "Label_Zaknih", QStringLiteral("Zaknihovanie: Dokončené"));
    Label_Zauct = label(this, "Label_Zauct", QStringLiteral("Zaúčtovanie: Dokončené"));
    Label_Time = label(this, "Label_Time", QString());
    stav->addWidget(Label_FaktMnoz, 0, 0);
    stav->addWidget(Label_Ico, 0, 1);
    stav->addWidget(Label_Zaknih, 1, 0);
    stav->addWidget(Label_Zauct, 1, 1);
    stav->addWidget(Label_Time, 0, 2);
    hlavny->addLayout(stav);

    auto* tlacidla = new QHBoxLayout;
    Button1 = button(this, "Button1", QStringLiteral("Vygenerovať faktúri so zaúčtovaním"));
    BitBtn_Cancel = button(this, "BitBtn_Cancel", QStringLiteral("Koniec"));
    tlacidla->addWidget(Button1);
    tlacidla->addStretch(1);
    tlacidla->addWidget(BitBtn_Cancel);
    hlavny->addLayout(tlacidla);

    // A starting value for a first use; setFromIniFile replaces it when a settings file exists.
    Edit_KonsSymb->setText(QStringLiteral("0308"));

    // Each Par ties an account's two fields and picker to the variable that receives its ID and to
    // the control that gets the focus once the account is found. A valid debit account leads to
    // the credit fields, a valid credit account to Button1.
    madat_ = {Edit_SU, Edit_AU, BitBtn1, &Uct_UctOsnFK, Edit_SUPrt};
    dal_ = {Edit_SUPrt, Edit_AUPrt, BitBtn2, &Prt_UctOsnFK, Button1};

    checks_ = new ui::FieldChecks(this);
    checks_->setSkipTarget(BitBtn_Cancel);
    using W = ui::FieldChecks::WhenEmpty;
    // Fields with an empty check are registered without a rule of their own. W::Check has the
    // others judged even when empty, which checkDatumSplat needs to fill in its default and
    // checkPredkTyp needs to clear the accounts. The argument n is the control the focus moves to;
    // controllBeforePost passes null in its place.
    checks_->add(Edit_XmlFilePath, {});
    checks_->add(Edit_DatumVystav, [this](QWidget* n) { return checkDatumVystav(n); }, W::Check);
    checks_->add(Edit_DatumSplat, [this](QWidget* n) { return checkDatumSplat(n); }, W::Check);
    checks_->add(Edit_KonsSymb, [this](QWidget* n) { return checkKonsSymb(n); }, W::Check);
    checks_->add(Edit_DatumDodania, [this](QWidget* n) { return checkDatumDodania(n); }, W::Check);
    checks_->add(Edit_VystavilPriezviskoMeno, [this](QWidget* n) { return checkVystavil(n); }, W::Check);
    checks_->add(Edit_VystavilTelefon, {});
    checks_->add(Edit_SadzbaDPH, [this](QWidget* n) { return checkSadzbaDPH(n); }, W::Check);
    checks_->add(Edit_PredkTyp, [this](QWidget* n) { return checkPredkTyp(n, true); }, W::Check);
    checks_->add(Edit_PredkPopis, {});
    checks_->add(Edit_SU, [this](QWidget* n) { return checkSU(madat_, n); }, W::Check);
    checks_->add(Edit_AU, [this](QWidget* n) { return checkAU(madat_, n); }, W::Check);
    checks_->add(Edit_SUPrt, [this](QWidget* n) { return checkSU(dal_, n); }, W::Check);
    checks_->add(Edit_AUPrt, [this](QWidget* n) { return checkAU(dal_, n); }, W::Check);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn_NacitatXml, &QPushButton::clicked, this, [this] { nacitatXML(); });
    // The debit picker passes 0, which turns off the comparison with the other side. The credit
    // picker passes the debit account's ID as it stands at the click, so the same account cannot
    // be picked for both.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { vybratUcet(madat_, 0); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { vybratUcet(dal_, Uct_UctOsnFK); });
    connect(BitBtn_Predkont, &QPushButton::clicked, this, [this] { BitBtn_PredkontClick(); });
    connect(BitBtn_Dph, &QPushButton::clicked, this, [this] { BitBtn_DphClick(); });
    connect(ComboBox_TypDan, &QComboBox::currentTextChanged, this, [this] { ComboBox_TypDanChange(); });

    Timer_Time = new QTimer(this);
    // Twice a second, so that a late tick does not make the displayed seconds jump.
    Timer_Time->setInterval(500);
    connect(Timer_Time, &QTimer::timeout, this, [this] { ukazatCas(); });

    for (QWidget* w : poradie())
        w->installEventFilter(this);
}

// The controls whose keys go through eventFilter. A control missing from this list keeps its
// default handling of Enter and the arrows.
QList<QWidget*> TFAutoFaktPreSorvik::poradie() const
{
    return {Edit_XmlFilePath, BitBtn_NacitatXml, Edit_DatumVystav, Edit_DatumSplat, Edit_KonsSymb,
            Edit_DatumDodania, Edit_VystavilPriezviskoMeno, Edit_VystavilTelefon, Edit_SadzbaDPH, BitBtn_Dph,
            ComboBox_TypDan, Edit_PredkTyp, Edit_PredkPopis, BitBtn_Predkont, Edit_SU, Edit_AU, BitBtn1,
            Edit_SUPrt, Edit_AUPrt, BitBtn2, Button1, BitBtn_Cancel};
}

// ---- VAT types -------------------------------------------------------------------------

void TFAutoFaktPreSorvik::setTypDane()
{
    // Reads the VAT types and shows the first one. With no rows it returns early: the combo box
    // stays empty and globFilledTypDanComboBox is not set, so changes of the combo box are
    // ignored.
    db::Query q = sqlcmd::openQuery(TDM_AdsConn::instance().getAdsConnection(),
                                    CSQLCommand::instance().getTbDanPolozky());
    QList<RTypDan> typy;
    while (q.next())
        typy << RTypDan{q.asString("Typ"), q.asString("Popis")};
    if (typy.isEmpty())
        return;
    globRTypDanList = typy;
    {
        // Adding the first item to an empty combo box already selects it and would emit
        // currentTextChanged in the middle of the filling.
        const QSignalBlocker blok(ComboBox_TypDan);
        ComboBox_TypDan->clear();
        for (const RTypDan& t : globRTypDanList)
            ComboBox_TypDan->addItem(t.typ);
    }
    globFilledTypDanComboBox = true;
    // The first item is normally current by now, so this emits no signal; the description is
    // therefore set by the direct call that follows.
    ComboBox_TypDan->setCurrentIndex(0);
    ukazatTypDane(ComboBox_TypDan->currentText());
}

void TFAutoFaktPreSorvik::ComboBox_TypDanChange()
{
    if (globFilledTypDanComboBox)
        ukazatTypDane(ComboBox_TypDan->currentText());
}

// A linear search by the type's text. A type that is not in the list leaves the previous
// description standing.
void TFAutoFaktPreSorvik::ukazatTypDane(const QString& typ)
{
    for (const RTypDan& t : globRTypDanList) {
        if (t.typ == typ) {
            Label_TypDanText->setText(t.popis);
            return;
        }
    }
}

// ---- the saved values ----------------------------------------------------------------------

QString TFAutoFaktPreSorvik::iniPath() const
{
    return platform::programPath(QStringLiteral("INI/AutoFaktPreSorvikSettings.ini"));
}

// Restores the texts of the last confirmed run. Without a settings file the form keeps its
// starting values. Only texts are restored, not account IDs: those are found again when overitUcet
// looks the accounts up. An exception is shown in a box and does not leave the constructor.
void TFAutoFaktPreSorvik::setFromIniFile()
{
    try {
        if (!QFileInfo::exists(iniPath()))
            return;
        const ini::IniFile ini(iniPath());
        const auto citat = [&](const char* sekcia) { return ini.readString(QString::fromLatin1(sekcia), kKey); };
        Edit_DatumVystav->setText(citat("DatumVystav"));
        Edit_DatumDodania->setText(citat("DatumDodania"));
        Edit_DatumSplat->setText(citat("DatumSplat"));
        Edit_KonsSymb->setText(citat("KonsSymb"));
        Edit_VystavilPriezviskoMeno->setText(citat("VystavilPriezviskoMeno"));
        Edit_VystavilTelefon->setText(citat("VystavilTelefon"));
        const QString typ = citat("DanTyp");
        // findText gives -1 when the saved type is no longer among those read from the database;
        // the first type then stays selected.
        const int i = ComboBox_TypDan->findText(typ);
        if (i >= 0) {
            ComboBox_TypDan->setCurrentIndex(i);
            // Called directly because setCurrentIndex emits nothing when the saved type is already
            // the current one.
            ukazatTypDane(typ);
        }
        Edit_SadzbaDPH->setText(citat("SadzbaDPH"));
        Edit_PredkTyp->setText(citat("PredkTyp"));
        Edit_PredkPopis->setText(citat("PredkPopis"));
        Edit_SU->setText(citat("SU"));
        Edit_AU->setText(citat("AU"));
        Edit_SUPrt->setText(citat("SUPrt"));
        Edit_AUPrt->setText(citat("AUPrt"));
        Edit_XmlFilePath->setText(citat("XmlFilePath"));
        // The same rule as in checkPredkTyp: the accounts can be edited by hand only while no
        // posting type is filled in, since a type brings its own accounts.
        const bool predk = Edit_PredkTyp->text().isEmpty();
        GroupBox_MaDat->setEnabled(predk);
        GroupBox_Dal->setEnabled(predk);
        // A saved path may point to a file that has since been moved or deleted; then nothing is
        // counted and the path merely stays in the field.
        if (!Edit_XmlFilePath->text().isEmpty() && QFileInfo(Edit_XmlFilePath->text()).isFile())
            setPocetFaktur();
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(QStringLiteral("TFAutoFaktPreSorvik.setFromIniFile"), e), QStringLiteral("???"),
                     this);
    }
}

void TFAutoFaktPreSorvik::setToIniFile()
{
    try {
        // The folder has to exist before the INI file can be written into it.
        platform::makeFolders(QFileInfo(iniPath()).absolutePath());
        ini::IniFile ini(iniPath());
        // The fifteen values are written as one batch. An exception along the way skips the commit
        // and goes to the error box; the run itself is not stopped by it, because Button1Click
        // gets no result from here.
        ini.beginBatch();
        const auto zapisat = [&](const char* sekcia, const QString& hodnota) {
            ini.writeString(QString::fromLatin1(sekcia), kKey, hodnota);
        };
        zapisat("DatumVystav", Edit_DatumVystav->text());
        zapisat("DatumDodania", Edit_DatumDodania->text());
        zapisat("DatumSplat", Edit_DatumSplat->text());
        zapisat("KonsSymb", Edit_KonsSymb->text());
        zapisat("VystavilPriezviskoMeno", Edit_VystavilPriezviskoMeno->text());
        zapisat("VystavilTelefon", Edit_VystavilTelefon->text());
        zapisat("DanTyp", ComboBox_TypDan->currentText());
        zapisat("SadzbaDPH", Edit_SadzbaDPH->text());
        zapisat("PredkTyp", Edit_PredkTyp->text());
        zapisat("PredkPopis", Edit_PredkPopis->text());
        zapisat("SU", Edit_SU->text());
        zapisat("AU", Edit_AU->text());
        zapisat("SUPrt", Edit_SUPrt->text());
        zapisat("AUPrt", Edit_AUPrt->text());
        zapisat("XmlFilePath", Edit_XmlFilePath->text());
        ini.commit();
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(QStringLiteral("TFAutoFaktPreSorvik.setToIniFile"), e), QStringLiteral("???"),
                     this);
    }
}

// ---- the file ----------------------------------------------------------------------------

void TFAutoFaktPreSorvik::nacitatXML()
{
    // The last folder is kept in the INI file shared by dialogs, apart from this form's settings,
    // so it is remembered even when no import is started afterwards.
    const QString dialogIni = CGlobalVar::instance().getDialogIniFilesPath();
    QString priecinok = ini::IniFile(dialogIni).readString(kXmlSection, kKey);
    // Covers both a first use and a remembered folder that is gone, for example on a disconnected
    // drive.
    if (priecinok.isEmpty() || !QFileInfo(priecinok).isDir())
        priecinok = QDir::currentPath();
    QFileDialog dialog(this, QStringLiteral("Načítať XML"), priecinok);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("XML súbory (*.xml)"), QStringLiteral("Všetky súbory (*)")});
    if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("OpenDialog"), dialog.windowTitle())
        != QDialog::Accepted)
        return;
    const QStringList subory = dialog.selectedFiles();
    // Checked again after the dialog, because the path is stored and counted from here on.
    if (subory.isEmpty() || !QFileInfo(subory.constFirst()).isFile())
        return;
    const QFileInfo zvoleny(subory.constFirst());
    // absolutePath drops the file name: for "D:/data/faktury.xml" the folder "D:/data" is
    // remembered.
    ui::rememberValue(dialogIni, kXmlSection, kKey, zvoleny.absolutePath());
    Edit_XmlFilePath->setText(zvoleny.absoluteFilePath());
    setPocetFaktur();
}

void TFAutoFaktPreSorvik::setPocetFaktur()
{
    // The file is read on a thread of its own, so that a big one keeps the
    // window answering; only the file chosen last is counted, and not once
    // the run shows its own count.
    const QString path = Edit_XmlFilePath->text();
    // Marks this request as the newest. If two files are chosen quickly, the first gets, say, 1
    // and the second 2; when the first finishes, its 1 no longer equals citanie_ and its count is
    // dropped, whichever thread ends first.
    const int poradie = ++citanie_;
    // Shared by the thread, which writes it, and the finished handler, which reads it. The handler
    // runs only after the thread's function has returned, so no lock is needed. It stays empty for
    // a faulty file.
    auto pocet = std::make_shared<std::optional<qsizetype>>();
    // Everything is captured by value and the form is not touched, so the reading thread needs
    // nothing that the form's thread may change meanwhile.
    QThread* t = QThread::create([path, pocet, citac = citac_] {
        try {
            const autofakt::Subor s = citac(path);
            if (!s.jeChybny())
                *pocet = s.faktury.size();
        } catch (const std::exception&) {
            // A file that cannot be counted shows no count; the run names its problem.
        }
    });
    // With the form as context the handler runs on the form's thread and may set the label. If the
    // form is destroyed first, the connection goes with it and the destructor frees the thread
    // instead.
    connect(t, &QThread::finished, this, [this, t, poradie, pocet] {
        citania_.removeOne(t);
        t->deleteLater();
        // A negative pocitadlo_ means that no run has started yet. Once one has, Label_FaktMnoz
        // belongs to the worker's progress.
        if (poradie == citanie_ && pocitadlo_ < 0 && pocet->has_value())
            Label_FaktMnoz->setText(QStringLiteral("Počet faktúr: %1").arg(**pocet));
    });
    // Registered before the start, so that the destructor knows of every thread it has to wait
    // for.
    citania_ << t;
    t->start();
}

// ---- checks -------------------------------------------------------------------------------

bool TFAutoFaktPreSorvik::chyba(QWidget* kam, const QString& msg, const QString& kod)
{
    showErrorBox(msg, kod, this);
    if (kam && kam->isEnabled())
        kam->setFocus(Qt::OtherFocusReason);
    return false;
}

// Normalizes the typed date and writes it back before judging it, so the user sees the text that
// was judged. Commas become dots, so "05,03,2024" is read as "05.03.2024". An empty text, a wrong
// format and a day that does not exist all end in the same error. With mesiac set, the date must
// also lie in a period open for writing.
bool TFAutoFaktPreSorvik::datum(ui::FieldEdit* e, bool mesiac)
{
    QString t = e->text().trimmed();
    try {
        t = CService::getUctovObdobDateInStr(t);
    } catch (const platform::ConvertError&) {
        // A day the month lacks stays as typed and fails below.
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    e->setText(t);
    const QDate d = CService::parseDate(t);
    if (t.isEmpty() || !CService::IsDateFormatEqualsWithSysDateFormat(t) || !d.isValid())
        return chyba(e, err(4) + CGlobalVar::instance().today().toString(kFormat) + QStringLiteral(" "),
                     QStringLiteral("004"));
    // The issue date is also the date of the invoices' journal entries.
    if (mesiac && !CService::IsDatumInObdobie(d, CService::DatumPre::Zapis)) {
        const CGlobalVar& gv = CGlobalVar::instance();
        return chyba(e,
                     err(29) + QStringLiteral(" ") + gv.getUctovanyMesiac() + QStringLiteral(".")
                         + gv.getUctovanyRok() + QStringLiteral("!!"),
                     QStringLiteral("028"));
    }
    return true;
}

bool TFAutoFaktPreSorvik::checkDatumVystav(QWidget*)
{
    // The period is tested for this date alone; the delivery and due dates may fall outside it.
    return datum(Edit_DatumVystav, true);
}

bool TFAutoFaktPreSorvik::checkDatumDodania(QWidget*)
{
    return datum(Edit_DatumDodania, false);
}

// Gives the due date for an empty field: the issue date plus the number of days in the settings,
// or 15 when the setting is not a number. An issue date of 20.01.2024 with 15 days gives
// 04.02.2024. Without a valid issue date it returns just the number, "15", which datum then treats
// like typed text.
QString TFAutoFaktPreSorvik::predvolenaSplatnost() const
{
    bool ok = false;
    int dni = CSettings::read(settings::SpatnostOdDatumuVystav).trimmed().toInt(&ok);
    if (!ok)
        dni = 15;
    const QString vystav = Edit_DatumVystav->text();
    const QDate d = CService::parseDate(vystav);
    if (CService::IsDateFormatEqualsWithSysDateFormat(vystav) && d.isValid())
        return d.addDays(dni).toString(kFormat);
    return QString::number(dni);
}

bool TFAutoFaktPreSorvik::checkDatumSplat(QWidget*)
{
    // The default is filled in first, so it passes through the same normalizing and checks as a
    // typed date.
    if (Edit_DatumSplat->text().trimmed().isEmpty())
        Edit_DatumSplat->setText(predvolenaSplatnost());
    if (!datum(Edit_DatumSplat, false))
        return false;
    const QDate vystav = CService::parseDate(Edit_DatumVystav->text());
    // A due date equal to the issue date is accepted. An invalid issue date skips the comparison,
    // because checkDatumVystav reports that one itself.
    if (vystav.isValid() && CService::parseDate(Edit_DatumSplat->text()) < vystav)
        return chyba(Edit_DatumSplat, err(34), QStringLiteral("034"));
    return true;
}

// An empty symbol is allowed and stays empty; a filled one is brought to the field's four
// characters with zeros. This check never fails.
bool TFAutoFaktPreSorvik::checkKonsSymb(QWidget*)
{
    const QString t = Edit_KonsSymb->text().trimmed();
    if (!t.isEmpty())
        Edit_KonsSymb->setText(CService::fillOustartText(QStringLiteral("0"), t, 4));
    return true;
}

bool TFAutoFaktPreSorvik::checkVystavil(QWidget*)
{
    return ui::fieldcheck::requiredText(Edit_VystavilPriezviskoMeno, QStringLiteral(" a ") + err(8) + QStringLiteral("!!"));
}

bool TFAutoFaktPreSorvik::checkSadzbaDPH(QWidget*)
{
    // Only a whole rate that the year keeps active: the import computes
    // with exactly that rate and records its row.
    static const QRegularExpression cele(QStringLiteral("^[0-9]{1,3}\\z"));
    const QString t = Edit_SadzbaDPH->text().trimmed();
    bool platna = false;
    if (cele.match(t).hasMatch())
        platna = autofakt::sadzbaID(TDM_AdsConn::instance().getAdsConnection(), t.toInt()).has_value();
    if (platna) {
        Edit_SadzbaDPH->setText(t);
        return true;
    }
    // Unlike the checks that end in chyba, this one does not move the focus; controllBeforePost
    // does that itself.
    showErrorBox(err(1) + QStringLiteral(" DPH!!"), QStringLiteral("001"), this);
    return false;
}

// Decides whether the accounts come from a posting type or are entered by hand. Leaving the type
// field empty (vyprazdnit true) clears both accounts, their IDs and the description. The final
// check passes false, otherwise accounts typed by hand without a type would be wiped at the moment
// of confirming. It never refuses.
bool TFAutoFaktPreSorvik::checkPredkTyp(QWidget*, bool vyprazdnit)
{
    const bool prazdny = Edit_PredkTyp->text().trimmed().isEmpty();
    if (prazdny && vyprazdnit) {
        for (QLineEdit* e : {Edit_SU, Edit_AU, Edit_SUPrt, Edit_AUPrt, Edit_PredkPopis})
            e->clear();
        Uct_UctOsnFK = 0;
        Prt_UctOsnFK = 0;
    }
    if (prazdny)
        Edit_PredkPopis->clear();
    GroupBox_MaDat->setEnabled(prazdny);
    GroupBox_Dal->setEnabled(prazdny);
    return true;
}

// While the user moves within the pair, to the analytic field or the picker, an empty synthetic
// account is tolerated, since it can still be filled from there. With next null, as in the final
// check, it is judged at once.
bool TFAutoFaktPreSorvik::checkSU(const Par& par, QWidget* next)
{
    if (par.su->text().trimmed().isEmpty() && next && (next == par.au || next == par.picker))
        return true;
    return ui::fieldcheck::syntheticAccount(par.su);
}

// Judges the whole pair when the focus leaves it. Going back to the synthetic field postpones the
// check.
bool TFAutoFaktPreSorvik::checkAU(const Par& par, QWidget* next)
{
    if (next && next == par.su)
        return true;
    QWidget* kam = ui::fieldcheck::completeAnalyticAccount(par.su, par.au, par.picker, next, next != nullptr);
    // The account is not looked up yet when the helper chose another control for the focus than
    // the user did, or when the user goes to the picker to choose the account there. With next
    // null neither case applies and the check goes on to the end.
    if (next && (kam != next || next == par.picker))
        return true;
    if (par.au->text().trimmed().isEmpty())
        return chyba(par.au, err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), QStringLiteral("001"));
    return overitUcet(par, next != nullptr);
}

// Looks the pair up in the chart of accounts and stores the ID found through par.id, which points
// to Uct_UctOsnFK or Prt_UctOsnFK. pohnut is false in the final check, where moving the focus
// after each valid account would only make it jump.
bool TFAutoFaktPreSorvik::overitUcet(const Par& par, bool pohnut)
{
    const QVariant id = sqlcmd::scalar(TDM_AdsConn::instance().getAdsConnection(),
                                       CSQLCommand::instance().getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(
                                           par.su->text(), par.au->text()));
    // A missing row and an ID that is not positive both count as an unknown account.
    if (id.isValid() && id.toLongLong() > 0) {
        *par.id = id.toInt();
        par.su->setState(ui::FieldEdit::State::Normal);
        par.au->setState(ui::FieldEdit::State::Normal);
        if (pohnut && par.dalej->isEnabled())
            par.dalej->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Both fields turn red because it is the combination that is unknown, not one of its parts;
    // the focus goes to the picker as the quickest way to a valid one.
    par.su->setState(ui::FieldEdit::State::Failed);
    par.au->setState(ui::FieldEdit::State::Failed);
    return chyba(par.picker, err(25) + QStringLiteral("!!"), QStringLiteral("025"));
}

// Repeats all the checks with next null, their strict form, and stops at the first one that fails.
// The issue date goes before the due date, because an empty due date is computed from it. An
// exception, for instance from the database, counts as a failed check, so the run does not start.
bool TFAutoFaktPreSorvik::controllBeforePost()
{
    // The field left by the click that confirms is judged here, once.
    checks_->dropPending();
    try {
        checkPredkTyp(nullptr, false);
        if (!checkDatumVystav(nullptr) || !checkDatumDodania(nullptr) || !checkDatumSplat(nullptr)
            || !checkKonsSymb(nullptr) || !checkVystavil(nullptr))
            return false;
        // VAT type "00" goes only with a rate of "0": "00" together with "20" is refused before
        // the rate is even looked up.
        if (ComboBox_TypDan->currentText() == QLatin1String("00") && Edit_SadzbaDPH->text().trimmed() != QLatin1String("0"))
            return chyba(Edit_SadzbaDPH, err(66) + QStringLiteral(" DPH!!"), QStringLiteral("066"));
        if (!checkSadzbaDPH(nullptr)) {
            Edit_SadzbaDPH->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!checkSU(madat_, nullptr) || !checkAU(madat_, nullptr) || !checkSU(dal_, nullptr)
            || !checkAU(dal_, nullptr))
            return false;
        // Only the presence of a path is tested here. The content is checked by the worker, which
        // reports a faulty file through naOdmietnutie.
        if (Edit_XmlFilePath->text().trimmed().isEmpty())
            return chyba(BitBtn_NacitatXml, QStringLiteral("XML súbor musíťe načítať!!"), QStringLiteral("000"));
        return true;
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(QStringLiteral("TFAutoFaktPreSorvik.controllBeforePost"), e),
                     QStringLiteral("???"), this);
        return false;
    }
}

// ---- pickers -------------------------------------------------------------------------------

void TFAutoFaktPreSorvik::vybratUcet(const Par& par, int ineID)
{
    {
        // The picker lives in a block of its own and is destroyed before its result is read; the
        // choice outlives it because getSelectedID is static. The value -1 means nothing was
        // chosen.
        TFUctOsnova picker(this);
        picker.setSelSUSelAU(par.su->text(), par.au->text());
        picker.execModal(this);
    }
    const int id = TFUctOsnova::getSelectedID();
    if (id == -1)
        return;
    db::Query q = sqlcmd::openQuery(TDM_AdsConn::instance().getAdsConnection(),
                                    CSQLCommand::instance().getSelectFromtbUctOsnovaByID(QString::number(id)));
    if (!q.next())
        return;
    const int vybrany = q.asInt("ID");
    if (ineID > 0 && vybrany == ineID) {
        showErrorBox(err(32), QStringLiteral("032"), this);
        return;
    }
    *par.id = vybrany;
    par.su->setText(q.asString("SyntUcet"));
    par.au->setText(q.asString("AnalyUcet"));
    // A chosen account comes straight from the chart, so the red left by an earlier failed check
    // is removed without another lookup.
    if (!par.su->text().isEmpty()) {
        par.su->setState(ui::FieldEdit::State::Normal);
        par.au->setState(ui::FieldEdit::State::Normal);
        par.dalej->setFocus(Qt::OtherFocusReason);
    }
}

void TFAutoFaktPreSorvik::BitBtn_PredkontClick()
{
    {
        TFPredkontacia picker(this);
        picker.vybratPredkontaciu();
        picker.execModal(this);
    }
    const bool vybral = TFPredkontacia::getVybral();
    if (vybral) {
        // The picker hands its IDs over as text; an empty or unreadable one becomes 0, the same
        // value that checkPredkTyp uses for no account.
        const auto id = [](const QString& t) {
            bool ok = false;
            const int v = t.toInt(&ok);
            return ok ? v : 0;
        };
        Edit_PredkTyp->setText(TFPredkontacia::getTyp());
        Uct_UctOsnFK = id(TFPredkontacia::getUct_UctOsn_FK());
        Prt_UctOsnFK = id(TFPredkontacia::getPr_UctOsn_FK());
        Edit_SU->setText(TFPredkontacia::getMaDatSyntUcet());
        Edit_AU->setText(TFPredkontacia::getMaDatAnalyUcet());
        Edit_SUPrt->setText(TFPredkontacia::getDalSyntUcet());
        Edit_AUPrt->setText(TFPredkontacia::getDalAnalyUcet());
        Edit_PredkPopis->setText(TFPredkontacia::getPopis());
    } else {
        // Without a choice the accounts are opened for manual entry. After a choice their groups
        // are left as they are here; checkPredkTyp disables them, at the latest in the final
        // check.
        GroupBox_MaDat->setEnabled(true);
        GroupBox_Dal->setEnabled(true);
    }
    Edit_SU->setFocus(Qt::OtherFocusReason);
}

void TFAutoFaktPreSorvik::BitBtn_DphClick()
{
    double sadzba = -1;
    {
        TFSadzbaDPH picker(this, Edit_SadzbaDPH->text());
        picker.execModal(this);
        // Read while the picker still exists; -1, also the starting value, means no rate was
        // chosen.
        sadzba = TFSadzbaDPH::getGlobSadzba();
    }
    if (sadzba == -1)
        return;
    // The 'g' format writes no trailing zeros, so 20.0 becomes "20", a form that checkSadzbaDPH
    // accepts. A rate such as 5.5 stays "5.5" and is refused there.
    Edit_SadzbaDPH->setText(QString::number(sadzba, 'g', 15));
    Edit_PredkTyp->setFocus(Qt::OtherFocusReason);
}

// ---- the run -------------------------------------------------------------------------------

bool TFAutoFaktPreSorvik::bezi() const
{
    // pocitadlo_ is negative before the run, 0 once it starts, and grows with each press of the
    // button during it. It is not set back at the end, so skoncil_ is needed to tell a finished
    // run from a running one.
    return pocitadlo_ >= 0 && !skoncil_;
}

void TFAutoFaktPreSorvik::Button1Click()
{
    // One window does one run: after the end the counter is still not negative, so a further press
    // returns here without starting anything.
    if (pocitadlo_ >= 0) {
        // A press during the run asks the worker to stop before its next invoice.
        if (bezi()) {
            ++pocitadlo_;
            if (worker_)
                worker_->setPrerusit();
        }
        // The worker finishes the invoice it has in hand, so the button does not stop the run
        // immediately.
        return;
    }
    const CGlobalVar& gv = CGlobalVar::instance();
    if (gv.getprogUserName().isEmpty() || !autofakt::mozeImportovat(gv.getprogUserAuthority())) {
        ui::MessageService::instance().warning(
            this, windowTitle(),
            QStringLiteral("Import faktúr môže spustiť len prihlásený používateľ s právom zápisu "
                           "vystavených faktúr (FaV)."));
        return;
    }
    if (!controllBeforePost())
        return;

    // The inputs are locked for the run, and Koniec too, until koniecBehu enables it again.
    BitBtn_NacitatXml->setEnabled(false);
    GroupBox_FaktUd->setEnabled(false);
    GroupBox_ZaucUd->setEnabled(false);
    BitBtn_Cancel->setEnabled(false);
    // Saved after the checks, so the file receives the normalized dates and symbol and not the
    // text as first typed.
    setToIniFile();
    pocitadlo_ = 0;

    // A copy of the texts, taken on the form's thread, because the worker may not read widgets
    // from its own. The accounts travel as their synthetic and analytic parts; the IDs held by the
    // form are not passed on.
    autofakt::Hodnoty h;
    h.DatumVystav = Edit_DatumVystav->text();
    h.DatumDodania = Edit_DatumDodania->text();
    h.DatumSplat = Edit_DatumSplat->text();
    h.KonsSymb = Edit_KonsSymb->text();
    h.VystavilPriezviskoMeno = Edit_VystavilPriezviskoMeno->text();
    h.VystavilTelefon = Edit_VystavilTelefon->text();
    h.DanTyp = ComboBox_TypDan->currentText();
    h.SadzbaDPH = Edit_SadzbaDPH->text();
    h.PredkTyp = Edit_PredkTyp->text();
    h.SU = Edit_SU->text();
    h.AU = Edit_AU->text();
    h.SUPrt = Edit_SUPrt->text();
    h.AUPrt = Edit_AUPrt->text();

    worker_ = new autofakt::TAutoFakt(this);
    worker_->setXmlFilePath(Edit_XmlFilePath->text());
    worker_->setHodnoty(h);
    worker_->naStav = [this](const autofakt::TAutoFakt::Stav& s) { ukazatStav(s); };
    worker_->naOdmietnutie = [this](const QStringList& chyby) {
        // The run is closed before the box opens, in all three endings: the box is modal, and the
        // clock would otherwise keep counting behind it.
        koniecBehu(true);
        showErrorBox(QStringLiteral("Súbor sa neimportuje:\n") + chyby.join(QLatin1Char('\n')), QString(), this);
    };
    worker_->naKoniec = [this] {
        koniecBehu(true);
        // An interrupted run also ends normally, so the two counts tell the difference: 3 written
        // out of 10 brings the message, 10 out of 10 ends silently.
        if (worker_ && worker_->zapisane() < worker_->spolu())
            ui::MessageService::instance().information(this, windowTitle(),
                                                       QStringLiteral("Import bol prerušený. ") + suhrnZastavenia());
    };
    worker_->naChybu = [this](const QString& sprava, const QString& kod) {
        koniecBehu(false);
        // A failure in the middle leaves the earlier invoices in the book, hence the summary after
        // the fault's own text.
        showErrorBox(sprava + QStringLiteral("\n") + suhrnZastavenia(), kod, this);
    };
    // From now on the same button asks for an interruption, see the start of this method.
    Button1->setText(QStringLiteral("Prerušiť"));
    startTm_ = hodiny_();
    Label_Time->setText(QStringLiteral("00:00:00"));
    Timer_Time->start();
    worker_->start();
}

// An empty text means that the state has nothing to say about that label, which then keeps what it
// shows.
void TFAutoFaktPreSorvik::ukazatStav(const autofakt::TAutoFakt::Stav& s)
{
    if (!s.faktMnoz.isEmpty())
        Label_FaktMnoz->setText(s.faktMnoz);
    if (!s.ico.isEmpty())
        Label_Ico->setText(s.ico);
    if (!s.zaknih.isEmpty())
        Label_Zaknih->setText(s.zaknih);
    if (!s.zauct.isEmpty())
        Label_Zauct->setText(s.zauct);
}

// The common end of every run. The elapsed time is refreshed once more after the timer stops,
// since its last tick may be up to half a second old. Setting skoncil_ makes bezi false, which
// allows the window to close.
void TFAutoFaktPreSorvik::koniecBehu(bool uspesny)
{
    Timer_Time->stop();
    ukazatCas();
    skoncil_ = true;
    BitBtn_Cancel->setEnabled(true);
    // After a failure the button keeps "Prerušiť": the run did not end as planned.
    if (uspesny)
        Button1->setText(QStringLiteral("Koniec"));
    Button1->setEnabled(false);
}

// Tells the user where a stopped run can be taken up again. With 3 of 10 invoices written it names
// invoice 4 with its IČO as the first one missing and counts 7 unwritten.
QString TFAutoFaktPreSorvik::suhrnZastavenia() const
{
    const int zapisane = worker_ ? worker_->zapisane() : 0;
    const int spolu = worker_ ? worker_->spolu() : 0;
    QString t = QStringLiteral("Zapísané faktúry: %1 z %2 (zostávajú v knihe).").arg(zapisane).arg(spolu);
    // Also keeps worker_ from being used when it is null: both counts are 0 then and the condition
    // is false.
    if (zapisane < spolu)
        t += QStringLiteral(" Prvá nezapísaná je faktúra %1 (IČO %2). Nezapísané faktúry: %3.")
                 .arg(zapisane + 1)
                 .arg(worker_->ico(zapisane + 1))
                 .arg(spolu - zapisane);
    if (zaloha_.isEmpty())
        t += QStringLiteral(" Stav pred importom obsahuje záloha urobená pred ním.");
    else
        t += QStringLiteral(" Stav pred importom obsahuje záloha %1.").arg(QDir::toNativeSeparators(zaloha_));
    return t;
}

void TFAutoFaktPreSorvik::ukazatCas()
{
    if (!startTm_.isValid())
        return;
    // A system clock set back during the run would give a negative time; it is shown as zero. For
    // 3725 seconds the label reads 01:02:05. The width of two is a minimum, so a hundred hours
    // would still be shown in full.
    const qint64 s = qMax<qint64>(0, startTm_.secsTo(hodiny_()));
    Label_Time->setText(QStringLiteral("%1:%2:%3")
                            .arg(s / 3600, 2, 10, QLatin1Char('0'))
                            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                            .arg(s % 60, 2, 10, QLatin1Char('0')));
}

// ---- keys and closing ------------------------------------------------------------------------

bool TFAutoFaktPreSorvik::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Combinations with Shift stay with the control, for example Shift with an arrow for selecting
    // text.
    if (key->modifiers() & Qt::ShiftModifier)
        return QDialog::eventFilter(watched, event);
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Only here does Enter press the button; on the other buttons it moves on, and Space remains
    // the key that presses them.
    if (watched == Button1) {
        if (enter) {
            Button1->click();
            return true;
        }
        return false;
    }
    if (qobject_cast<QLineEdit*>(watched)) {
        // Moving the focus is also what sets off the check of the field being left. Left and Right
        // are not taken, because they move the cursor in the text.
        if (enter || k == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        return false;
    }
    if (qobject_cast<QPushButton*>(watched)) {
        if (enter || k == Qt::Key_Down || k == Qt::Key_Right) {
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_Left || k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape closes the form but is ignored during a run. It is handled here and not left to QDialog,
// so that the field being left is not checked and no error box appears on the way out.
void TFAutoFaktPreSorvik::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (bezi())
            return;
        // The field being left is not checked; the pair worked on last
        // loses its red.
        checks_->skipNext();
        for (const Par* p : {&madat_, &dal_}) {
            const QWidget* f = focusWidget();
            if (f == p->su || f == p->au || f == p->picker) {
                p->su->setState(ui::FieldEdit::State::Normal);
                p->au->setState(ui::FieldEdit::State::Normal);
            }
        }
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog calls this for its own ways of cancelling and from its closeEvent as well, so the
// running import has to be guarded here too. Stopping the checks first keeps the loss of focus
// during closing from raising an error.
void TFAutoFaktPreSorvik::reject()
{
    if (bezi())
        return;
    checks_->stop();
    QDialog::reject();
}

void TFAutoFaktPreSorvik::closeEvent(QCloseEvent* event)
{
    if (bezi()) {
        // An ignored close event leaves the window open, so the title bar's close button has no
        // effect while invoices are being written.
        event->ignore();
        return;
    }
    checks_->stop();
    QDialog::closeEvent(event);
}
