/*
 * Runs the transfer of the closed year's data into the next year's database on a worker thread
 * while a modal window shows an animation and the elapsed time. The first activation, or a queued
 * fallback after showing, starts the worker, which reads its inputs from the form, runs the
 * transfer, stores the invoices to be named in the form and closes it. The connection must be set
 * before the start, and the window refuses to close until ukoncene_ is set. The verdict is an
 * atomic outside the form; the clock and the transfer can be replaced through two slots under one
 * mutex.
 */
#include "ThreadFillDB.h"
#include "UzavierkaPas.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PrenosNovyRok.h"
#include "SQLCommandU.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

// The verdict belongs to the unit, not to the form: the caller reads it
// after it has freed the form.
std::atomic<bool> prenosUspesny{false};

// One mutex guards both slots below. The slot functions do not lock it themselves, so whoever
// touches the returned reference has to hold it.
std::mutex& nastaveniaMutex()
{
    static std::mutex m;
    return m;
}
std::function<QDateTime()>& hodinySlot()
{
    static std::function<QDateTime()> slot;
    return slot;
}
TThreadFillDB::Prenos& prenosSlot()
{
    static TThreadFillDB::Prenos slot;
    return slot;
}

// Called from the worker for the start time and from the main thread on each tick. The function is
// copied under the lock and called after its release, so a clock that itself calls setHodiny does
// not deadlock.
QDateTime hodiny()
{
    std::function<QDateTime()> h;
    {
        std::lock_guard lock(nastaveniaMutex());
        h = hodinySlot();
    }
    return h ? h() : QDateTime::currentDateTime();
}

// Returns a copy, so the lock is not held while the transfer runs and a later setPrenosUdajov does
// not disturb a transfer already begun. An empty slot yields the real transfer.
TThreadFillDB::Prenos prenosUdajov()
{
    {
        std::lock_guard lock(nastaveniaMutex());
        if (prenosSlot())
            return prenosSlot();
    }
    return [](db::Connection& novy, const QString& staryPath, bool dbExsist, const prenos::Volby& volby) {
        return prenos::prenestDoNovehoRoka(novy, staryPath, dbExsist, volby);
    };
}

constexpr int kSirka = 417;
constexpr int kVyska = 186;
constexpr int kSekundDna = 24 * 60 * 60;

// Where the marker stands after each animation step (top 1), by step 1 to 4.
constexpr int kZnackaX[] = {151, 177, 203, 230};

// The pictures of the form, drawn here: A and B are the same database, B with
// its light on; the marker is a sheet travelling between the two places.
QPixmap databaza(bool svieti)
{
    QPixmap pixmap(49, 37);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor telo = svieti ? QColor(60, 150, 70) : QColor(70, 110, 160);
    const QColor vrch = svieti ? QColor(250, 210, 60) : QColor(150, 185, 225);
    const QRectF plast(10, 6, 29, 26);
    QPainterPath valec;
    valec.moveTo(plast.left(), plast.top() + 3);
    valec.lineTo(plast.left(), plast.bottom() - 3);
    // The line before ends at y 29, the middle of this arc's rectangle (26 to 32). Starting at 180
    // degrees and sweeping 180 counter-clockwise runs through the bottom and arrives at the right
    // edge, where the next line goes up.
    valec.arcTo(QRectF(plast.left(), plast.bottom() - 6, plast.width(), 6), 180, 180);
    valec.lineTo(plast.right(), plast.top() + 3);
    valec.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(telo);
    p.drawPath(valec);
    p.setBrush(vrch);
    p.drawEllipse(QRectF(plast.left(), plast.top(), plast.width(), 6));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Two rings at y 18 and 25. drawArc counts in sixteenths of a degree, unlike arcTo above,
    // hence the factor 16.
    for (const qreal y : {plast.top() + 12, plast.top() + 19})
        p.drawArc(QRectF(plast.left(), y - 3, plast.width(), 6), 180 * 16, 180 * 16);
    return pixmap;
}

QPixmap znacka()
{
    QPixmap pixmap(22, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath list;
    list.moveTo(4, 2);
    list.lineTo(13, 2);
    list.lineTo(18, 7);
    list.lineTo(18, 22);
    list.lineTo(4, 22);
    list.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPath(list);
    p.drawLine(QPointF(13, 2), QPointF(13, 7));
    p.drawLine(QPointF(13, 7), QPointF(18, 7));
    p.setPen(QPen(QColor(70, 110, 160), 1));
    for (int y = 11; y <= 19; y += 4)
        p.drawLine(QPointF(7, y), QPointF(15, y));
    return pixmap;
}

QLabel* obrazok(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& pixmap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setScaledContents(true);
    label->setPixmap(pixmap);
    label->setGeometry(geometry);
    return label;
}

QLabel* pas(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    QLabel* label = uzavierka::pas(parent, name, text);
    label->setGeometry(geometry);
    return label;
}

QLabel* popis(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

// ---- the worker ----------------------------------------------------------------------

namespace ThreadFillDB {

TMyThread::TMyThread(TThreadFillDB* parForm)
    : ui::Worker(parForm), form(parForm)
{
}

// Runs on the worker's thread, so each access to the form is wrapped in Synchronize. The locals
// below are filled by reference inside such a call and used right after it, which relies on
// Synchronize returning only when its body has run.
void TMyThread::Execute()
{
    // Recorded before the first elapsed time is shown.
    const QDateTime start = hodiny();
    Synchronize([this, start] { form->zacatPrenos(start); });

    db::Connection* novy = nullptr;
    bool dbExsist = false;
    QString staryPath;
    prenos::Volby volby;
    // The shared state is read where it lives.
    Synchronize([&] {
        novy = form->novyRok_;
        dbExsist = form->dbExsist_;
        staryPath = DM_AdsConn().getAdsConnection().path();
        volby = prenos::volbyZGlobalVar();
    });
    // Thrown before the verdict is touched, so it stays false as FormCreate left it.
    if (!novy || !novy->isOpen())
        throw Exception(QStringLiteral("Databáza nového roka nie je pripojená"));

    // Outside Synchronize on purpose: the main thread stays free to move the animation and the
    // clock.
    const prenos::Vysledok vysledok = prenosUdajov()(*novy, staryPath, dbExsist, volby);
    // Reached only when the transfer returned normally. It is set before the form closes, because
    // prenos reads it as soon as vykonat is back.
    prenosUspesny = true;
    Synchronize([this, &vysledok] {
        form->ponechaneFaktury_ = vysledok.ponechaneFaktury;
        form->preplateneFaktury_ = vysledok.preplateneFaktury;
        CloseForm(true);
    });
}

// The failure is parked in a member so that DoHandleException can read it on the main thread. The
// form is closed in a second call, so the message appears while its parent window is still open.
void TMyThread::HandleException(std::exception_ptr failure)
{
    FException = failure;
    Synchronize([this] { DoHandleException(); });
    FException = nullptr;
    Synchronize([this] { CloseForm(false); });
}

void TMyThread::DoHandleException()
{
    // A widget still holding the mouse would keep clicks away from the message box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // When showRefusal reports that it dealt with the failure, the general error box is skipped,
    // so the user sees one message.
    if (showRefusal(form, FException))
        return;
    ui::MessageService::instance().error(form, QApplication::applicationDisplayName(), ui::failureText(FException));
}

void TMyThread::CloseForm(bool uspech)
{
    // The flag comes first: until it is set, reject and closeEvent turn attempts to close away.
    form->ukoncene_ = true;
    form->done(uspech ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace ThreadFillDB

// ---- the form ------------------------------------------------------------------------

TThreadFillDB::TThreadFillDB(QWidget* parent)
    : ui::ProgressDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ThreadFillDB"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(kSirka, kVyska);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kSirka, kVyska);

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette biela = Panel2->palette();
    biela.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(biela);
    Panel2->setGeometry(0, 0, kSirka, 49);

    const QPixmap a = databaza(false);
    const QPixmap b = databaza(true);
    Image1 = obrazok(Panel2, "Image1", QRect(102, 4, 49, 37), a);
    Image4 = obrazok(Panel2, "Image4", QRect(102, 4, 49, 37), b);
    Image2 = obrazok(Panel2, "Image2", QRect(257, 4, 49, 37), a);
    Image5 = obrazok(Panel2, "Image5", QRect(257, 4, 49, 37), b);
    Image3 = obrazok(Panel2, "Image3", QRect(230, 0, 22, 24), znacka());
    // Images 4 and 5 lie exactly over 1 and 2. Hiding the lit pair makes both databases start
    // dark; krokAnimacie then swaps the pictures of each pair.
    Image4->hide();
    Image5->hide();

    Label_StavSpracovania = pas(Panel1, "Label_StavSpracovania", QStringLiteral("Prenesenie údajov do nového roku"),
                                QRect(0, 55, kSirka, 24));

    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(102, 87, 225, 62);
    Label_StaticHatralevoIdo =
        popis(Panel3, "Label_StaticHatralevoIdo", QStringLiteral("Zostávajúci čas: "), QRect(8, 8, 100, 18));
    Label_StaticHatralevoIdo->hide();
    Label_HatralevoIdo = popis(Panel3, "Label_HatralevoIdo", QString(), QRect(112, 8, 105, 18));
    Label_StaticElapsedTime =
        popis(Panel3, "Label_StaticElapsedTime", QStringLiteral("Uplynulý čas:"), QRect(8, 32, 100, 18));
    Label_ElapsedTime = popis(Panel3, "Label_ElapsedTime", QString(), QRect(112, 32, 105, 18));

    Label_PreStaRok = pas(Panel1, "Label_PreStaRok", QStringLiteral("Prenesene roky: "), QRect(0, 149, kSirka, 35));
    Label_PreStaRok->setWordWrap(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TThreadFillDB::Timer1Timer);
    connect(this, &QDialog::finished, this, &TThreadFillDB::FormClose);

    FormCreate();
    ui::centerOnOwner(this);
}

TThreadFillDB::~TThreadFillDB()
{
    // The worker's synchronised calls reach into this form.
    waitForWorker();
    // Often the second run, after the finished signal; stopping a stopped timer and resetting an
    // empty pointer change nothing.
    FormClose();
}

// Each new form clears the verdict of the one before. The worker is only made and registered here;
// startThread sets it going.
void TThreadFillDB::FormCreate()
{
    prenosUspesny = false;
    myThread = new ThreadFillDB::TMyThread(this);
    setWorker(myThread);
}

// Keeps a pointer and no ownership, so the connection must outlive the form. Once the worker has
// started the call is ignored, because Execute may already have read the values.
void TThreadFillDB::setNovyRokAdsConn(db::Connection& parNovyRokAdsConn, bool dbExsist)
{
    if (workerStarted())
        return;
    novyRok_ = &parNovyRokAdsConn;
    dbExsist_ = dbExsist;
}

// Comes with every activation of the window. After the start it only resets the step, so the next
// tick shows step 1 again.
void TThreadFillDB::FormActivate()
{
    if (workerStarted()) {
        krok_ = 0;
        return;
    }
    startThread();
}

void TThreadFillDB::startThread()
{
    if (workerStarted())
        return;
    krok_ = 0;
    // The catalogue is made here, not on the worker's thread.
    CSQLCommand::instance();
    // The wait cursor lasts until FormClose releases it.
    kurzor_ = std::make_unique<ui::WaitCursor>();
    startWorker();
}

void TThreadFillDB::zacatPrenos(const QDateTime& start)
{
    startTime_ = start;
    // The stored "2023,2022" is shown as "2023, 2022", which also lets the label wrap between
    // years.
    Label_PreStaRok->setText(QStringLiteral("Prenesené roky: ")
                             + CGlobalVar::instance().getGloSelOldYeaInUza().replace(QLatin1Char(','),
                                                                                   QStringLiteral(", ")));
    // A tick by hand shows the first step and the elapsed time at once; the timer's own first tick
    // comes a second later.
    Timer1Timer();
    Timer1->start();
}

void TThreadFillDB::Timer1Timer()
{
    krokAnimacie();
    ukazatCas();
}

// After 4 the step goes back to 1, so it stays within 1 to 4 here and the index into kZnackaX
// within 0 to 3. One round: left database lit, left dark again, marker moving on alone, right
// database lit.
void TThreadFillDB::krokAnimacie()
{
    krok_ = krok_ >= 4 ? 1 : krok_ + 1;
    switch (krok_) {
    // Sets all four pictures, so a round may begin from any state, also after FormActivate has
    // reset the step halfway.
    case 1:
        Image4->show();
        Image1->hide();
        Image2->show();
        Image5->hide();
        break;
    case 2:
        Image4->hide();
        Image1->show();
        break;
    case 4:
        Image2->hide();
        Image5->show();
        break;
    default:
        break;
    }
    Image3->move(kZnackaX[krok_ - 1], 1);
}

// The second modulo handles a clock that was set back: -10 seconds becomes 86390 and shows
// 23:59:50. At the other end 90000 seconds become 3600 and show 01:00:00.
void TThreadFillDB::ukazatCas()
{
    if (!startTime_.isValid())
        return;
    // The time of day of the difference: after 24 hours it starts from 00.
    const qint64 sekundy = ((startTime_.secsTo(hodiny()) % kSekundDna) + kSekundDna) % kSekundDna;
    Label_ElapsedTime->setText(QTime(0, 0).addSecs(int(sekundy)).toString(QStringLiteral("hh:mm:ss")));
}

void TThreadFillDB::FormClose()
{
    Timer1->stop();
    kurzor_.reset();
}

// CloseForm ends the dialog through done and does not pass here, so this check only holds back
// attempts from the user's side.
void TThreadFillDB::reject()
{
    if (!ukoncene_)
        return;
    ui::ProgressDialog::reject();
}

void TThreadFillDB::closeEvent(QCloseEvent* event)
{
    if (!ukoncene_) {
        event->ignore();
        return;
    }
    ui::ProgressDialog::closeEvent(event);
}

void TThreadFillDB::keyPressEvent(QKeyEvent* event)
{
    // Nothing stops the transfer.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::ProgressDialog::keyPressEvent(event);
}

// Starts the transfer even if no WindowActivate ever arrives. The start is queued so that showing
// can finish first, and the flag keeps a repeated show from queuing a second one.
void TThreadFillDB::showEvent(QShowEvent* event)
{
    ui::ProgressDialog::showEvent(event);
    if (workerStarted() || aktivaciaNaplanovana_)
        return;
    aktivaciaNaplanovana_ = true;
    // A window that is shown but never activated still runs its transfer.
    QMetaObject::invokeMethod(
        this,
        [this] {
            aktivaciaNaplanovana_ = false;
            // An activation may have come first; calling FormActivate then would only throw the
            // animation back.
            if (!workerStarted())
                FormActivate();
        },
        Qt::QueuedConnection);
}

// The event still goes on to the base class, so starting the transfer does not replace the normal
// activation.
bool TThreadFillDB::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return ui::ProgressDialog::event(event);
}

// On return the transfer has ended, whichever way it was started: by activation, by the queued
// call or by the direct start below.
void TThreadFillDB::vykonat()
{
    execModal(QStringLiteral("TThreadFillDB"), CGlobalVar::instance().getGloSelOldYeaInUza());
    // Handed back before any activation (scripted): the transfer runs now
    // all the same.
    if (!workerStarted())
        startThread();
    waitForWorker();
    // Delivers what is still queued for this form before prenos reads its lists, for instance the
    // start queued by showEvent, which then finds the worker already started.
    QCoreApplication::sendPostedEvents(this);
}

bool TThreadFillDB::getPrenosUspesny()
{
    return prenosUspesny;
}

// Three outcomes: stopped when the verdict is false, with a warning when either invoice list has
// entries, successful otherwise. The lists belong to the form, so the text is put together before
// the form goes out of scope.
uzavierka::VysledokPrenosu TThreadFillDB::prenos(QWidget* owner, db::Connection& novyRok, bool dbExsist)
{
    TThreadFillDB form(owner);
    form.setNovyRokAdsConn(novyRok, dbExsist);
    form.vykonat();
    if (!getPrenosUspesny())
        return uzavierka::VysledokPrenosu::Zastaveny;
    if (!form.ponechaneFaktury_.isEmpty() || !form.preplateneFaktury_.isEmpty()) {
        // arg fills the lowest marker wherever it occurs, so with 2023 every %1 becomes 2023 and
        // every %2 becomes 2024. The order of the two arg calls therefore matters.
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        QStringList casti;
        if (!form.ponechaneFaktury_.isEmpty())
            casti << QStringLiteral("Faktúry prenesené do roku %2 sa z roku %1 už neprenášajú (sú tam uhradené alebo ich "
                                    "rok nie je vybraný), no zápisy, vzájomné zápočty alebo upomienky roku %2 ich "
                                    "uvádzajú, preto v roku %2 zostali. Ak zápis alebo zápočet roku %2 uhrádza faktúru, "
                                    "ktorú rok %1 už uhradil, je uhradená dvakrát: úhradu opravte.")
                         .arg(rok)
                         .arg(rok + 1)
                         + QLatin1Char('\n') + form.ponechaneFaktury_.join(QLatin1Char('\n'));
        if (!form.preplateneFaktury_.isEmpty())
            casti << QStringLiteral("Faktúry prenesené do roku %2 uhrádza rok %1 aj rok %2 a spolu sú uhradené nad svoju "
                                    "sumu: úhradu opravte.")
                         .arg(rok)
                         .arg(rok + 1)
                         + QLatin1Char('\n') + form.preplateneFaktury_.join(QLatin1Char('\n'));
        ui::MessageService::instance().warning(owner, QApplication::applicationDisplayName(),
                                               casti.join(QStringLiteral("\n\n")));
        return uzavierka::VysledokPrenosu::SUpozornenim;
    }
    return uzavierka::VysledokPrenosu::Uspesny;
}

void TThreadFillDB::setHodiny(std::function<QDateTime()> h)
{
    std::lock_guard lock(nastaveniaMutex());
    hodinySlot() = std::move(h);
}

// Takes effect with the next transfer; a running one keeps the copy it took.
void TThreadFillDB::setPrenosUdajov(Prenos p)
{
    std::lock_guard lock(nastaveniaMutex());
    prenosSlot() = std::move(p);
}
