#include "Uzavierka.h"

#include "DataModule_Ads.h"
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProtocolView.h"
#include "ServiceU.h"
#include "SQLCommandU.h"
#include "WindowPlacement.h"
#include "YearSchemaU.h"
#include "ZapoctyDennikaU.h"

#include <QAction>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>

namespace {

// The verdict belongs to the unit, not to the form: the caller reads it
// after it has freed the form.
std::atomic<bool> zavierkaUspesna{false};
// What the last pass itself found, kept when the user continues over a
// failed one.
std::atomic<bool> kontrolaBezProblemov{false};

const QString kRocnaUzavierka = QStringLiteral("Ročná uzávierka");
const QString kHlavicka = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma");
const QString kNeuspesna = QStringLiteral(" Chyba! Závierka prebehla neúspešne!!!");
// The check runs before the closing, which the user may still continue:
// what it found is not the closing's failure.
const QString kProblemy = QStringLiteral(" Upozornenie! Kontrola účtovných kníh našla problémy!!!");
const QString kCoDalej = QStringLiteral(" Závierka ešte neprebehla: doklady zaúčtujte a kontrolu spustite znova,");
const QString kCoDalej2 = QStringLiteral(" alebo v závierke pokračujte tlačidlom „Pokračovať“.");
// A clean check is no closing either: the user may still press "Prerušiť".
const QString kBezProblemov = QStringLiteral(" Kontrola účtovných kníh nenašla problémy.");
const QString kPokracovat = QStringLiteral(" Závierka ešte neprebehla: spustí ju tlačidlo „Pokračovať“.");
const QString kHlavickaUhrad = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma     Úhrada");
const QString kHlavickaZauct = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma     Zaúčtovaný");
// What becomes of an advance invoice the carry-over leaves behind. It is
// no tax document: nothing of it is issued in the closed year for a supply
// that may not have happened; the payment and the invoice belong to the
// year they happen in.
const QStringList kZalohove{
    QStringLiteral(" Zálohové faktúry nie sú daňové doklady a do ďalšieho roka sa neprenášajú."),
    QStringLiteral(" Zálohu, ktorú odberateľ zaplatí neskôr, zaúčtujte v ďalšom roku na účet 324 (Prijaté preddavky)."),
    QStringLiteral(" Faktúru vystavte v ďalšom roku, keď sa plnenie dodá, s dátumom jeho dodania,"),
    QStringLiteral(" a zálohu na ňu započítajte zápisom MáDať 324, Dal 311 s jej variabilným symbolom.")};
const QString kHlavickaZapoctov = QStringLiteral("   Číslo        Dátum        Obchodný partner     Nezaúčtované");
// A line break inside a protocol entry: a line feed and a carriage return.
const QString kZlom = QStringLiteral("\n\r");

// The closing accounts the year check keeps in the chart, in the order checked.
struct ZaverecnyUcet {
    const char* ucet;
    const char* nazov;
    const char* druh;
};
constexpr ZaverecnyUcet kZaverecneUcty[] = {
    {"431", "Výsledok hospodárenia v schvaľovaní", "P"},
    {"702", "Konečný účet súvahový", "U"},
    {"701", "Začiatočný účet súvahový", "U"},
    {"710", "Účet ziskov a strát", "U"},
};
const QString kAnalytika = QStringLiteral("000");

// The client area of the form (below its menu) and the buttons.
constexpr int kClientWidth = 598;
constexpr int kClientHeight = 382;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 100;

QString location(const char* method)
{
    return QStringLiteral("TFUzavierka.") + QLatin1String(method);
}

QString pole(const Uzavierka::Zoznam& zoznam, const QVariantList& riadok, const char* nazov)
{
    for (int i = 0; i < zoznam.polia.size() && i < riadok.size(); ++i)
        if (zoznam.polia.at(i).compare(QLatin1String(nazov), Qt::CaseInsensitive) == 0)
            return riadok.at(i).toString();
    return QString();
}

// A document's protocol line, its blanks as the heading places them.
QString riadokProtokolu(const Uzavierka::Zoznam& zoznam, const QVariantList& riadok)
{
    return QStringLiteral("    ") + pole(zoznam, riadok, "CUD") + QStringLiteral("   ") + pole(zoznam, riadok, "Cislo")
        + QStringLiteral(" ") + pole(zoznam, riadok, "DatumZaknihovania") + QStringLiteral("   ")
        + pole(zoznam, riadok, "VarSymb") + QStringLiteral("  ") + pole(zoznam, riadok, "Suma");
}

// The mutual offsets with something left to post: the carry-over takes
// only the invoices, so what an offset sets off and no entry has posted by
// the year's end is lost with the year. Per offset, the larger of what its
// two sides have left, by number.
db::Statement nezauctovaneZapocty()
{
    return {QStringLiteral(
                "WITH o AS (SELECT z, total(iif(k IN (50, 52), zv, 0)) AS zav, total(iif(k IN (50, 52), 0, zv)) AS poh"
                " FROM (%1) GROUP BY z)"
                " SELECT zz.ID, zz.Cislo, GetDateInCHAR(zz.Datum) AS Datum, op.Nazov,"
                " FloatToChar(max(abs(o.zav), abs(o.poh)) / 100.0, 8, 2) AS Suma"
                " FROM o JOIN tbVzajomZapoc zz ON zz.ID = o.z LEFT JOIN tbObchPart op ON op.ID = zz.ObchPartn_FK"
                " WHERE o.zav <> 0 OR o.poh <> 0 ORDER BY zz.Cislo, zz.ID")
                .arg(zapoctydennika::zvysokZapoctovSql()),
            {},
            {}};
}

// An overpaid invoice's line: the document's line and what it is paid.
// A document with the amount paid, or posted, beside its total.
QString riadokUhrady(const Uzavierka::Zoznam& zoznam, const QVariantList& riadok)
{
    return riadokProtokolu(zoznam, riadok) + QStringLiteral("  ") + pole(zoznam, riadok, "Ciastka");
}

QString riadokZapoctu(const Uzavierka::Zoznam& zoznam, const QVariantList& riadok)
{
    return QStringLiteral("    ") + pole(zoznam, riadok, "Cislo") + QStringLiteral(" ") + pole(zoznam, riadok, "Datum")
        + QStringLiteral("   ") + pole(zoznam, riadok, "Nazov") + QStringLiteral("  ") + pole(zoznam, riadok, "Suma");
}

// An amount as the general floating-point format writes it.
QString suma(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

// ---- the check pass ------------------------------------------------------------------

namespace Uzavierka {

TMyThread::TMyThread(TFUzavierka* parForm, const QString& parTitle)
    : ui::Worker(parForm), form(parForm), title(parTitle)
{
}

void TMyThread::Execute()
{
    pass();
}

void TMyThread::line(const QString& text)
{
    memoLine = text;
    Synchronize([this] { addMemoLine(); });
}

void TMyThread::pass()
{
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Connection& connection = DM_AdsConn().getAdsConnection();
    textStyle = 0;
    // A verdict belongs to the pass that gave it: a pass that fails leaves
    // no verdict of an earlier one behind.
    zavierkaUspesna = false;
    kontrolaBezProblemov = false;

    const bool rocnaPrebehla = title != kRocnaUzavierka || rocnaKontrola(connection);
    if (rocnaPrebehla) {
        textStyle = 1;
        memoLineColor = 0;
        startTime = QDateTime::currentDateTime();
        line(title);
        textStyle = 0;
        line(QStringLiteral("Protokol č.1 o kontrole účtovných kníh"));
        line(QStringLiteral("Bola spustená:") + startTime.toString(QStringLiteral("hh:mm:ss dd.MM.yyyy")));

        // One list of the protocol: its heading, the column header, a line
        // per document and their count.
        using Riadok = QString (*)(const Uzavierka::Zoznam&, const QVariantList&);
        const auto cast = [&](const char* nadpis, const QString& hlavicka, const db::Statement& query, Zoznam& z,
                              Riadok riadok, const char* pocet) {
            textStyle = 1;
            line(QString::fromUtf8(nadpis));
            memoLineColor = 2;
            textStyle = 0;
            line(hlavicka);
            zoznam(connection, query, z);
            textStyle = 2;
            for (const QVariantList& r : std::as_const(z.riadky))
                line(riadok(z, r));
            memoLineColor = 0;
            textStyle = 4;
            line(QString::fromUtf8(pocet) + QString::number(z.riadky.size()));
        };
        cast("Nezaúčtované doklady", kHlavicka, sql.getNezauctovaneUdajeAllPokladnaKnihaFaktur(), nezauctovane,
             riadokProtokolu, "Počet nezaúčtovaných dokladov: ");
        // Posted below or above the total: a total lowered after its
        // posting leaves the books as wrong as one raised. Each line with
        // the amount posted beside its total.
        cast("Čiastočne zaúčtované doklady", kHlavickaZauct,
             sql.getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka(), ciastocne, riadokUhrady,
             "Počet čiastočne zaúčtovaných dokladov: ");

        // An invoice paid beyond its total leaves its account's balance off
        // by the excess, and nothing carries it into the next year.
        Zoznam preplatene;
        cast("Nadmerne uhradené doklady", kHlavickaUhrad, sql.getNadmerneUhradeneUdajeAllKnihaFaktur(), preplatene,
             riadokUhrady, "Počet nadmerne uhradených dokladov: ");

        // At the year's end an offset not posted is named as a document is,
        // and so is an advance invoice the carry-over leaves behind.
        Zoznam zapocty;
        Zoznam zalohove;
        if (title == kRocnaUzavierka) {
            // An older file whose start-up could not record which entries
            // post which offset gets the record now, as the check's other
            // upkeep (the closing accounts) is written.
            if (!zapoctydennika::maZnacky(connection))
                yearschema::doplnitZapoctyDennika(connection);
            cast("Nezaúčtované vzájomné zápočty", kHlavickaZapoctov, nezauctovaneZapocty(), zapocty, riadokZapoctu,
                 "Počet nezaúčtovaných vzájomných zápočtov: ");
            // The carry-over takes no advance invoice (its final invoice
            // settles it): one still owed on stays behind in the closed year.
            cast("Neuhradené zálohové faktúry", kHlavickaUhrad, sql.getNeuhradeneZalohoveFaktury(), zalohove,
                 riadokUhrady, "Počet neuhradených zálohových faktúr: ");
        }

        const bool suNezauctovane = !nezauctovane.riadky.isEmpty();
        const bool suCiastocne = !ciastocne.riadky.isEmpty();
        const bool suPreplatene = !preplatene.riadky.isEmpty();
        const bool suZapocty = !zapocty.riadky.isEmpty();
        const bool suZalohove = !zalohove.riadky.isEmpty();
        if (!suNezauctovane && !suCiastocne && !suPreplatene && !suZapocty && !suZalohove) {
            memoLineColor = 0;
            textStyle = 1;
            zavierkaUspesna = true;
            kontrolaBezProblemov = true;
            line(kBezProblemov);
            line(kPokracovat);
        } else {
            zavierkaUspesna = false;
            memoLineColor = 1;
            textStyle = 1;
            line(kProblemy);
            if (suNezauctovane && suCiastocne)
                line(QStringLiteral(" Máte nezaúčtované a čiastočne zaúčtované doklady!!"));
            else if (suNezauctovane)
                line(QStringLiteral(" Máte nezaúčtované doklady!! "));
            else if (suCiastocne)
                line(QStringLiteral(" Máte čiastočne zaúčtované doklady!! "));
            if (suPreplatene)
                line(QStringLiteral(" Máte nadmerne uhradené doklady!! "));
            if (suZapocty)
                line(QStringLiteral(" Máte nezaúčtované vzájomné zápočty!! "));
            if (suZalohove) {
                line(QStringLiteral(" Máte neuhradené zálohové faktúry!! "));
                for (const QString& riadok : kZalohove)
                    line(riadok);
            }
            line(kCoDalej);
            line(kCoDalej2);
        }
    } else {
        memoLineColor = 1;
        textStyle = 1;
        zavierkaUspesna = false;
        line(kNeuspesna);
        line(kNeuspesna + QStringLiteral(" Chyba! Sumarizácia strana (MáDať)\": ") + suma(md) + QStringLiteral("!!!")
             + kZlom + QStringLiteral(" Chyba! Sumarizácia strana (Dal)\": ") + suma(d) + QStringLiteral("!!!") + kZlom
             + QStringLiteral(" Chyba! (MáDať)-(Dal)\": ") + suma(rozdiel) + QStringLiteral("!!!") + kZlom
             + QStringLiteral(" Chyba! Nie je dodržaná podvojnosť!!!"));
    }

    memoLineColor = 0;
    textStyle = 1;
    // No line tells of closing the accounts: the check closes nothing, the
    // closing runs only after "Pokračovať".
    line(QStringLiteral(" "));
    // The lists go to the form whole: it prints them while the column
    // scripts still use the connection.
    Synchronize([this, rocnaPrebehla] {
        if (rocnaPrebehla) {
            form->adsqNezauctovane = nezauctovane;
            form->adsqCiastocneZauctovane = ciastocne;
            form->startTime = startTime;
        }
        enableMenus();
    });

    // The year-end, closing and opening columns, together or not at all.
    {
        db::Transaction transaction(connection);
        for (const db::Script& script : {sql.getCount12Mounth(), sql.getCount13Mounth(), sql.getCount14Mounth()})
            datamodule::runLoggedScript(connection, script);
        transaction.commit();
    }

    // Books that do not keep double entry are not closed.
    if (rocnaPrebehla)
        Synchronize([this] { enableContinueButton(); });
    line(ui::ProtocolView::kEnd);
    Synchronize([this] { enableMenus(); });
}

bool TMyThread::rocnaKontrola(db::Connection& connection)
{
    sqlcmd::runOperation(connection, [this](db::Connection& c) {
        for (const ZaverecnyUcet& u : kZaverecneUcty)
            chybajuciUcet(c, QString::fromUtf8(u.ucet), QString::fromUtf8(u.nazov), QString::fromUtf8(u.druh));
    });
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Query q = sqlcmd::openQuery(connection, sql.getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel());
    md = 0;
    d = 0;
    if (q.next()) {
        md = q.asDouble(QStringLiteral("md"));
        d = q.asDouble(QStringLiteral("d"));
    }
    rozdiel = std::fabs(md) - std::fabs(d);
    // Rounded half away from zero, so that a difference of a cent either
    // way fails.
    return CService::RoundD(rozdiel, 2) == 0;
}

// Creates the closing account when the chart has no row of it; inside the
// caller's transaction.
void TMyThread::chybajuciUcet(db::Connection& c, const QString& ucet, const QString& nazov, const QString& druh)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    {
        db::Query q(c, QStringLiteral("SELECT uo.ID FROM tbUctOsnova uo, tbRozpocUcty rpu"
                                      " WHERE rpu.SyntUcet = ? AND rpu.AnalyUcet = ? AND uo.RozpUct_FK = rpu.ID"));
        q.bindAll({ucet, kAnalytika});
        if (q.next() && q.asInt64(0) != 0)
            return;
    }
    // A budget row left without its chart row is used again, never doubled.
    qint64 rozpId = 0;
    {
        db::Query q = sqlcmd::openQuery(c, sql.getTbRozpocUctyBy(ucet, kAnalytika));
        if (q.next())
            rozpId = q.asInt64(QStringLiteral("ID"));
    }
    // New rows take their IDs in their own inserts, inside this transaction.
    if (rozpId == 0) {
        const db::Statement insert = sql.getInsertIntoRozpUcty(QString(), ucet, kAnalytika);
        datamodule::logScriptInTransaction(c, {insert});
        db::Query q = sqlcmd::openQuery(c, insert);
        if (!q.next())
            throw Exception(QStringLiteral("Účet %1/%2 sa nepodarilo založiť").arg(ucet, kAnalytika));
        rozpId = q.asInt64(0);
    }
    const db::Statement chart = sql.getInsertIntotbUctOsnova(QString(), QString::number(rozpId), nazov, druh,
                                                             QStringLiteral("0"), QStringLiteral("0"), QString());
    datamodule::logScriptInTransaction(c, {chart});
    db::Query q = sqlcmd::openQuery(c, chart);
    q.next();
}

void TMyThread::zoznam(db::Connection& connection, const db::Statement& query, Zoznam& out)
{
    out = nacitatZoznam(connection, query);
}

void TMyThread::HandleException(std::exception_ptr failure)
{
    FException = failure;
    Synchronize([this] { DoHandleException(); });
    FException = nullptr;
}

// ---- synchronised operations, on the main thread ----------------------------------

void TMyThread::addMemoLine()
{
    form->RE_LegendaZavierke->addLine(memoLine, memoLineColor, textStyle);
}

void TMyThread::enableMenus()
{
    // "Spustiť" waits for the end of the pass: two passes never share the
    // connection.
    form->la1->menuAction()->setEnabled(true);
    form->Nezatovane1->setVisible(true);
    form->Provan1->setVisible(true);
}

void TMyThread::enableContinueButton()
{
    form->BitBtn_Ulozit->setEnabled(true);
}

void TMyThread::DoHandleException()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (showRefusal(form, FException))
        return;
    QString text;
    try {
        std::rethrow_exception(FException);
    } catch (const std::exception& e) {
        text = platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e);
    } catch (...) {
        text = ui::failureText(FException);
    }
    // Made for its line in ErrorLogFile.log.
    const Exception logged(text);
    ui::formTexts().showErrorBox(form, logged.message(), QStringLiteral("???"));
}

} // namespace Uzavierka

// ---- the form ------------------------------------------------------------------------

TFUzavierka::TFUzavierka(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FUzavierka"));
    setWindowTitle(QStringLiteral("Závierka"));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Spusti1 = new QAction(QStringLiteral("Spustiť"), this);
    Spusti1->setObjectName(QStringLiteral("Spusti1"));
    MainMenu1->addAction(Spusti1);
    la1 = new QMenu(QStringLiteral("Tlač"), this);
    la1->setObjectName(QStringLiteral("la1"));
    Nezatovane1 = new QAction(QStringLiteral("Nezaúčtované"), this);
    Nezatovane1->setObjectName(QStringLiteral("Nezatovane1"));
    Provan1 = new QAction(QStringLiteral("Čiastočne zaúč."), this);
    Provan1->setObjectName(QStringLiteral("Provan1"));
    la1->addAction(Nezatovane1);
    la1->addAction(Provan1);
    MainMenu1->addMenu(la1);

    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    Panel_Main->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(Panel_Main);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    RE_LegendaZavierke = new ui::ProtocolView(Panel_Main);
    RE_LegendaZavierke->setObjectName(QStringLiteral("RE_LegendaZavierke"));
    panelLayout->addWidget(RE_LegendaZavierke);

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Pokračovať"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Ulozit->setAutoDefault(false);
    BitBtn_Cancel = new QPushButton(QStringLiteral("Prerušiť"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    BitBtn_Cancel->setAutoDefault(false);

    connect(Spusti1, &QAction::triggered, this,
            [this] { ui::guardHandler(this, [this] { startThread(); }, location("Spusti1Click")); });
    connect(la1, &QMenu::aboutToShow, this, [this] { la1Click(); });
    connect(Nezatovane1, &QAction::triggered, this, [this] { Nezatovane1Click(); });
    connect(Provan1, &QAction::triggered, this, [this] { Provan1Click(); });
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { BitBtn_CancelClick(); });

    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
    FormResize();
    // Centred on the window that opened it.
    ui::centerOnOwner(this);
    FormCreate();
}

TFUzavierka::~TFUzavierka()
{
    // The pass's synchronised calls reach into this form.
    waitForPass();
}

void TFUzavierka::FormCreate()
{
    la1->menuAction()->setEnabled(false);
    Nezatovane1->setVisible(false);
    Provan1->setVisible(false);
    zavierkaUspesna = false;
    kontrolaBezProblemov = false;
    BitBtn_Ulozit->setEnabled(false);
}

void TFUzavierka::setFormTitle(const QString& title)
{
    setWindowTitle(title);
}

int TFUzavierka::execModal()
{
    const int result = ui::MessageService::instance().execDialog(*this, QStringLiteral("TFUzavierka"), windowTitle());
    waitForPass();
    return result;
}

bool TFUzavierka::getZavierkaUspesna()
{
    return zavierkaUspesna;
}

uzavierka::VysledokKontroly TFUzavierka::getVysledokKontroly()
{
    if (!zavierkaUspesna)
        return uzavierka::VysledokKontroly::Zastavena;
    return kontrolaBezProblemov ? uzavierka::VysledokKontroly::Uspesna : uzavierka::VysledokKontroly::SProblemami;
}

bool TFUzavierka::passRunning() const
{
    return myThread && myThread->isRunning();
}

void TFUzavierka::startThread()
{
    if (passRunning())
        return;
    if (myThread) {
        myThread->wait();
        delete myThread.data();
    }
    adsqNezauctovane = Uzavierka::Zoznam();
    adsqCiastocneZauctovane = Uzavierka::Zoznam();
    // The catalogue is made here, not on the pass's thread.
    CSQLCommand::instance();
    Spusti1->setEnabled(false);
    // Only the end of this pass lets the user continue.
    BitBtn_Ulozit->setEnabled(false);
    myThread = new Uzavierka::TMyThread(this, windowTitle());
    connect(myThread, &QThread::finished, this, [this] { passEnded(); });
    myThread->start();
}

void TFUzavierka::waitForPass()
{
    if (myThread && myThread->isRunning()) {
        // An event loop, not QThread::wait(): the pass's synchronised calls
        // are events of this thread. The poll covers an end that came
        // between the check and the connection.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (!myThread || myThread->isFinished())
                loop.quit();
        });
        connect(myThread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        poll.start();
        if (myThread->isRunning())
            loop.exec();
    }
    if (myThread) {
        myThread->wait();
        passEnded();
    }
}

void TFUzavierka::passEnded()
{
    if (!myThread || myThread->isRunning())
        return;
    // A pass that failed leaves its lines, without the dots.
    RE_LegendaZavierke->stopAnimation();
    Spusti1->setEnabled(true);
}

bool TFUzavierka::dokoncitPass()
{
    // A second close while the first waits is the same close.
    if (closing_)
        return false;
    if (passRunning()) {
        closing_ = true;
        waitForPass();
        closing_ = false;
    }
    return true;
}

void TFUzavierka::done(int result)
{
    if (dokoncitPass())
        QDialog::done(result);
}

void TFUzavierka::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The verdict stays as the pass set it.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFUzavierka::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFUzavierka::FormResize()
{
    // The protocol fills the client area below the menu, but for a small
    // margin and the line of buttons under it.
    const int top = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), top);
    const int panelHeight = qMax(0, height() - top - kButtonHeight - 9);
    Panel_Main->setGeometry(0, top, qMax(0, width() - 4), panelHeight);
    const int buttonWidth = qMax(kButtonWidth, BitBtn_Ulozit->sizeHint().width());
    BitBtn_Ulozit->setGeometry(0, top + panelHeight, buttonWidth, kButtonHeight);
    const int cancelWidth = qMax(kButtonWidth, BitBtn_Cancel->sizeHint().width());
    BitBtn_Cancel->setGeometry(buttonWidth + 5, top + panelHeight, cancelWidth, kButtonHeight);
}

// The user's decision is set once the pass has ended, so that the pass
// cannot overwrite it.
void TFUzavierka::BitBtn_UlozitClick()
{
    if (!dokoncitPass())
        return;
    zavierkaUspesna = true;
    accept();
}

void TFUzavierka::BitBtn_CancelClick()
{
    if (!dokoncitPass())
        return;
    zavierkaUspesna = false;
    reject();
}

void TFUzavierka::la1Click()
{
    Nezatovane1->setEnabled(adsqNezauctovane.otvoreny);
    Provan1->setEnabled(adsqCiastocneZauctovane.otvoreny);
}

void TFUzavierka::Nezatovane1Click()
{
    tlac(adsqNezauctovane, QStringLiteral("NezauctovanyDennik"), QStringLiteral("Nezaúčtované doklady"));
}

void TFUzavierka::Provan1Click()
{
    tlac(adsqCiastocneZauctovane, QStringLiteral("CiastocnezauctovanyDennik"),
         QStringLiteral("Čiastočne zaúčtované doklady"));
}

// A list of the last pass in its report's preview. A failure is shown in the
// error box; the form stays open.
void TFUzavierka::tlac(const Uzavierka::Zoznam& zoznam, const QString& kluc, const QString& caption)
{
    const Uzavierka::Zoznam riadky = zoznam;
    const QDateTime start = startTime;
    ui::guardHandler(
        this, [&] { Uzavierka::tlacZoznamu(this, riadky, kluc, caption, start); },
        location(kluc == QLatin1String("NezauctovanyDennik") ? "Nezatovane1Click" : "Provan1Click"));
}
