/*
 * Prints the rows marked in a grid one after another, straight to the printer, under a small
 * progress form. The opener first stores the kind, caption and parameters in one record shared
 * within the program; the form's constructor, the worker and the print routines all read it, so it
 * has to be filled before the form is built. The button starts the worker, which walks the row IDs
 * and passes each step that prints or touches the form to Synchronize. Invoices are printed from a
 * header, an item and, for a VAT payer, a VAT data set; other kinds from one statement and one
 * template.
 */
#include "HromadnaTlacOznacenych.h"
#include "TlacDokladov.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportPrint.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Set by setudaje, kept until the next call.
struct Udaje {
    QString kind;
    QString caption;
    QStringList parameters;
    QString caller;
};

// Returned by reference: setudaje assigns through it, and a job that is running reads the same
// record.
Udaje& udaje()
{
    static Udaje u;
    return u;
}

QString iniKopii()
{
    return platform::programPath(QStringLiteral("INI/HromadnaTlac.ini"));
}

// These two kinds take the invoice route in tlacit; the others are listings and go to showSestava.
bool jeFaktura(const QString& kind)
{
    return kind == QLatin1String("VyslaFaktura") || kind == QLatin1String("VyslaZalohovaFaktura");
}

// The marked invoices' book: the caller's second parameter, 51 when it gives none.
QString kniha()
{
    // value(1) gives an empty string when the list is too short, so a missing parameter and one of
    // blanks both end as 51.
    const QString k = udaje().parameters.value(1).trimmed();
    return k.isEmpty() ? QStringLiteral("51") : k;
}

} // namespace

namespace tlac {

// The kind is compared exactly, letter case included. Three kinds take neither the row ID nor
// parameters, so their statement is the same for each marked row.
db::Statement prikazHromadnejTlace(const QString& kind, const QString& id, const QStringList& parametre)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    if (kind == QLatin1String("PrijataFaktura"))
        return sql.getTlacLikvidacnyListByID(id, zakladParam(), QStringLiteral("50"));
    if (kind == QLatin1String("PokladnaVydavkovy"))
        return sql.getTlacPokladnaVydavkovy(id, zakladParam());
    if (kind == QLatin1String("PokladnaPrijmovy"))
        return sql.getTlacPokladnaPrijmovy(id, zakladParam());
    // The caller's third and fourth parameters; one that is missing goes in as an empty string.
    if (kind == QLatin1String("KontaZaObdobie"))
        return sql.getTlacKonta(id, parametre.value(2), parametre.value(3));
    if (kind == QLatin1String("KontVyrovRozpoctu"))
        return sql.getTlacKontVyrovRozpoctu();
    if (kind == QLatin1String("RozpPlneniePrijmov"))
        return sql.getRozpPlneniePrijmov();
    if (kind == QLatin1String("RozpPlnenieVydavkovZaObdobie"))
        return sql.getRozpPlnenieVydavkovZaObdobie();
    if (kind == QLatin1String("PrehladUctovDennikByDennikFK"))
        return sql.getTlacPrehladUctovDennikaByDennikFK2(id);
    if (kind == QLatin1String("RozpPlanPrijem"))
        return sql.getTlacTbRozpPlanAll(QStringLiteral("1"), QStringLiteral("5"), id);
    if (kind == QLatin1String("RozpPlanVydavok"))
        return sql.getTlacTbRozpPlanAll(QStringLiteral("6"), QStringLiteral("8"), id);
    // The empty sql is what showSestava tests for: an unknown kind prints nothing and raises no
    // error.
    return {};
}

} // namespace tlac

// ---- the form ---------------------------------------------------------------------------------------

TFHromadnaTlac::TFHromadnaTlac(QWidget* owner) : ui::ProgressDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("TFHromadnaTlac"));
    // Returns the widget with its own type, so one expression can name it and assign it to its
    // member.
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* v = new QVBoxLayout(this);
    Label_StavSpracovania = named(new QLabel(QStringLiteral("Hromadná tlač"), this), "Label_StavSpracovania");
    Label_Subtitle = named(new QLabel(udaje().caption, this), "Label_Subtitle");
    // Only the count shown at first; Execute reads the marked rows again when the job starts.
    const int pocet = int(CGlobalVar::instance().getSelectedDbGridRowList().size());
    Label_PocetZost = named(new QLabel(QStringLiteral("Počet zostav:     %1").arg(pocet), this), "Label_PocetZost");
    Label_Vytlacene = named(new QLabel(QStringLiteral("Vytlačené zostavy:     0"), this), "Label_Vytlacene");
    for (QLabel* l : {Label_StavSpracovania, Label_Subtitle, Label_PocetZost, Label_Vytlacene})
        v->addWidget(l);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Label1 = named(new QLabel(QStringLiteral("Počet kópií:"), this), "Label1");
    Edit_PocetKopii = named(new QLineEdit(this), "Edit_PocetKopii");
    // The pattern also takes an empty text, which Execute reads as one copy.
    Edit_PocetKopii->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_PocetKopii));
    g->addWidget(Label1, 0, 0);
    g->addWidget(Edit_PocetKopii, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Rozpis veľkosť písma:"), this), "Label_FaVVelkostPisma"), 1, 0);
    ComboBox_FaVVelkostPisma = named(new QComboBox(this), "ComboBox_FaVVelkostPisma");
    ComboBox_FaVVelkostPisma->setEditable(true);
    for (const char* size : {"1",  "2",  "4",  "6",  "8",  "9",  "10", "12", "14", "16", "18", "20", "22",
                             "24", "26", "28", "30", "32", "34", "36", "38", "40", "45", "50", "55", "60"})
        ComboBox_FaVVelkostPisma->addItem(QLatin1String(size));
    ComboBox_FaVVelkostPisma->setCurrentText(QStringLiteral("12"));
    g->addWidget(ComboBox_FaVVelkostPisma, 1, 1);
    CheckBox_NewPage = named(new QCheckBox(QStringLiteral("Pridať prázdnu stranu"), this), "CheckBox_NewPage");
    g->addWidget(CheckBox_NewPage, 2, 0, 1, 2);
    g->addWidget(named(new QLabel(QStringLiteral("S QRCode:"), this), "Label_WitQrCod"), 3, 0);
    ComboBox_WitQrCod = named(new QComboBox(this), "ComboBox_WitQrCod");
    ComboBox_WitQrCod->addItems({QStringLiteral("Áno"), QStringLiteral("Nie")});
    ComboBox_WitQrCod->setCurrentIndex(1);
    g->addWidget(ComboBox_WitQrCod, 3, 1);
    CheckBox_FaVWitTopBotMarPag =
        named(new QCheckBox(QStringLiteral("Bez okrajmi -Hore a Dole"), this), "CheckBox_FaVWitTopBotMarPag");
    CheckBox_FaVWitTopBotMarPag->setVisible(CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco());
    g->addWidget(CheckBox_FaVWitTopBotMarPag, 4, 0, 1, 2);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar2 = named(new QProgressBar(this), "ProgressBar2");
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, hence at least 1 when no row
    // is marked.
    ProgressBar1->setRange(0, std::max(1, pocet));
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    v->addWidget(ProgressBar2);
    Button1 = named(new QPushButton(QStringLiteral("Tlač"), this), "Button1");
    v->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // The text as loaded is kept beside the edit box: zapamatatKopie compares the two and writes
    // only a change.
    EditPocetKopiiText = ini::IniFile(iniKopii()).readString(QStringLiteral("pocetKopii"), QStringLiteral("value"),
                                                             QStringLiteral("1"));
    Edit_PocetKopii->setText(EditPocetKopiiText);
    setWorker(new TTlacThread(this));
}

TFHromadnaTlac::~TFHromadnaTlac()
{
    // The worker holds a plain pointer to this form and its synchronised calls use the controls,
    // so it has to end before they are destroyed. The edit box is still alive in this body, so its
    // text can be stored after the wait.
    waitForWorker();
    zapamatatKopie();
}

void TFHromadnaTlac::setudaje(const QString& kind, const QString& caption, const QStringList& parameters,
                              const QString& caller)
{
    // Replaces the whole record, so nothing of an earlier print is left in it.
    udaje() = {kind, caption, parameters, caller};
}

ui::FormResult TFHromadnaTlac::otvorit(QWidget* owner, const QStringList& args)
{
    // Five arguments {kind, caption, a, b, caller} give mid(2, 2), that is a and b. With two
    // arguments the length would be -1, which mid takes as "to the end"; the lower bound of 0
    // makes it an empty list.
    setudaje(args.value(0), args.value(1), args.mid(2, std::max<qsizetype>(0, args.size() - 3)), args.value(args.size() - 1));
    // The form lives on the stack, so its destructor, with the wait for the worker, runs before
    // this returns.
    TFHromadnaTlac form(owner);
    form.execModal(QStringLiteral("TFHromadnaTlac"), args.value(1));
    return {};
}

void TFHromadnaTlac::Button1Click()
{
    startWorker();
}

void TFHromadnaTlac::zapamatatKopie()
{
    // Both closeEvent and the destructor come here; the flag lets only the first call compare and
    // write.
    if (zapamatane_)
        return;
    zapamatane_ = true;
    if (Edit_PocetKopii->text() != EditPocetKopiiText)
        ini::IniFile(iniKopii()).writeString(QStringLiteral("pocetKopii"), QStringLiteral("value"),
                                             Edit_PocetKopii->text());
}

void TFHromadnaTlac::closeEvent(QCloseEvent* event)
{
    // The base class decides whether the form may close. A refused close stores nothing, and the
    // destructor covers an end that comes without a close event.
    ui::ProgressDialog::closeEvent(event);
    if (event->isAccepted())
        zapamatatKopie();
}

// ---- the worker -------------------------------------------------------------------------------------

TTlacThread::TTlacThread(TFHromadnaTlac* form) : ui::Worker(nullptr), form_(form) {}

// Runs on the worker thread and relies on Synchronize returning only when its call has finished,
// because the calls fill local variables by reference.
void TTlacThread::Execute()
{
    QList<qint32> riadky;
    // The IDs are copied once, so a later change of the marking does not alter the running job.
    // Counter, bar and label start again from zero here.
    Synchronize([this, &riadky] {
        riadky = CGlobalVar::instance().getSelectedDbGridRowList();
        FCounter = 0;
        FCountTo = int(riadky.size());
        form_->ProgressBar1->setRange(0, std::max(1, FCountTo));
        form_->ProgressBar1->setValue(0);
        form_->Label_Vytlacene->setText(QStringLiteral("Vytlačené zostavy:     0"));
    });
    for (const qint32 id : riadky) {
        // "" prints once, "0" not at all.
        int kopie = 1;
        // Read again before each row, so a number changed during the job counts from the next row
        // on. "3" gives 3; a text too long for an int fails to convert and gives 1, like an empty
        // one.
        Synchronize([this, &kopie] {
            const QString text = form_->Edit_PocetKopii->text().trimmed();
            bool ok = false;
            const int n = text.toInt(&ok);
            kopie = ok ? std::max(0, n) : 1;
        });
        // Each copy is a print of its own, with the report built anew, and a separate synchronised
        // call.
        for (int c = 0; c < kopie; ++c)
            Synchronize([this, id] { tlacit(id); });
        // Counts rows, not copies: a row with 0 copies, or a listing whose error was shown by
        // showSestava, moves the bar as well.
        ++FCounter;
        Synchronize([this] {
            form_->ProgressBar1->setValue(FCounter);
            form_->Label_Vytlacene->setText(QStringLiteral("Vytlačené zostavy:     %1").arg(FCounter));
        });
    }
    // Reached only when no exception has left the loop; otherwise HandleException closes the form.
    Synchronize([this] { form_->done(QDialog::Accepted); });
}

// Takes a failure that ended Execute, so the rows after the failed one are not printed.
void TTlacThread::HandleException(std::exception_ptr failure)
{
    const QString message = ui::failureText(failure);
    Synchronize([this, &message] {
        // A widget that still grabs the mouse would keep the clicks from the error box.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        // miesto_ puts the place in front, for example "TTlacThread.tlacVyslaFakturaSinea (faktúra
        // 123)>> " and then the message.
        ui::MessageService::instance().error(form_, QApplication::applicationDisplayName(),
                                             miesto_ + QStringLiteral(">> ") + message);
        form_->done(QDialog::Rejected);
    });
}

// Runs on the main thread through Execute's Synchronize. For invoices the VAT payer setting
// chooses the routine, and with it the template and the number of data sets.
void TTlacThread::tlacit(qint32 id)
{
    const QString kind = udaje().kind;
    if (!jeFaktura(kind))
        showSestava(id);
    else if (CGlobalVar::instance().getIsPlatcaDPH())
        tlacVyslaFakturaSDphSinea(id);
    else
        tlacVyslaFakturaSinea(id);
}

void TTlacThread::tlacVyslaFakturaSDphSinea(qint32 id)
{
    // Set without a number first, so a failure before the header is read names just the routine.
    miesto_ = QStringLiteral("TTlacThread.tlacVyslaFakturaSDphSinea");
    tlacFaktury(id, true,
                udaje().kind == QLatin1String("VyslaZalohovaFaktura") ? QStringLiteral("Rep_VyslaZalohovaFakturaSDPH.xml")
                                                                      : QStringLiteral("Rep_VyslaFakturaSDPH.xml"));
}

void TTlacThread::tlacVyslaFakturaSinea(qint32 id)
{
    miesto_ = QStringLiteral("TTlacThread.tlacVyslaFakturaSinea");
    // By the caption, as the invoice book names its advance invoices.
    tlacFaktury(id, false,
                udaje().caption == QStringLiteral("Zálohová faktúra") ? QStringLiteral("Rep_VyslaZalohovaFaktura.xml")
                                                                     : QStringLiteral("Rep_VyslaFaktura.xml"));
}

// Exceptions are not caught here: one invoice that fails ends the whole job, unlike a listing in
// showSestava.
void TTlacThread::tlacFaktury(qint32 id, bool platca, const QString& sablona)
{
    const QString idText = QString::number(id);
    const CSQLCommand& sql = CSQLCommand::instance();
    const db::Statement hlavicka = sql.getTlacVyslaFakturaHlavicka(idText, tlac::zakladParam(), kniha());
    // An empty statement means that the book could not be used; the text names it as given, or 51.
    if (hlavicka.sql.isEmpty())
        throw Exception(QStringLiteral("Kniha faktúr „%1“ nie je číslo.").arg(kniha()));
    db::Connection& c = DM_AdsConn().getAdsConnection();
    QString cislo;
    {
        // The header is read here just for the invoice number. The block closes this query before
        // the report's data sets use the same connection.
        db::Query q = sqlcmd::openQuery(c, hlavicka);
        if (q.next())
            cislo = q.value(QStringLiteral("Cislo")).toString();
    }
    // Cutting at the first blank leaves the bare routine name, so a number already appended is
    // replaced and not added to. When the header has no row or no number, the row ID stands in.
    miesto_ = miesto_.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" (faktúra %1)").arg(cislo.isEmpty() ? idText : cislo);
    report::Report rep;
    rep.setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<report::QueryDataSet>(c, hlavicka));
    rep.setDataSet(QStringLiteral("frxDBDataset2"),
                   std::make_unique<report::QueryDataSet>(c, sql.getTlacVyslaFakturaRozpis(idText, kniha(), false, platca)));
    // Only the templates for a VAT payer get the third data set.
    if (platca)
        rep.setDataSet(QStringLiteral("frxDBDataset3"),
                       std::make_unique<report::QueryDataSet>(c, sql.getTlacVyslaFakturaRozpisDph(idText, kniha())));
    rep.loadFromFile(tlac::pracovnaSablona(sablona));
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
    report::printDirect(rep, udaje().caption + QLatin1Char(' ') + cislo, 1);
}

void TTlacThread::showSestava(qint32 id)
{
    const QString kind = udaje().kind;
    try {
        const db::Statement st = tlac::prikazHromadnejTlace(kind, QString::number(id), udaje().parameters);
        // An unknown kind ends here without a message, and Execute still counts the row.
        if (st.sql.isEmpty())
            return;
        report::Report rep;
        rep.setDataSet(QStringLiteral("frxDBDataset1"),
                       std::make_unique<report::QueryDataSet>(DM_AdsConn().getAdsConnection(), st));
        // Listings find their template by kind through the ini file, where invoices name theirs
        // directly.
        rep.loadFromFile(tlac::sablona(QStringLiteral("SineaReport.ini"), kind));
        rep.setParameters(udaje().parameters);
        report::printDirect(rep, udaje().caption, 1);
    } catch (const std::exception& e) {
        // A listing that cannot print is shown and the others go on.
        showErrorBox(QStringLiteral("TTlacThread.showSestava>> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), form_);
    }
}
