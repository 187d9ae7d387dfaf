#include "NacitajuUdaje.h"

#include "MessageService.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace dpdph {

// ---- TFNacitajuUdaje ----------------------------------------------------------

TFNacitajuUdaje::TFNacitajuUdaje(QWidget* parent)
    : ui::ProgressDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FNacitajuUdaje"));
    setProgressLook(343, 151);

    Label_Title = new QLabel(QStringLiteral("Načítajú sa údaje"), this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    QFont titulok = Label_Title->font();
    titulok.setBold(true);
    titulok.setPointSizeF(titulok.pointSizeF() > 0 ? titulok.pointSizeF() + 4 : 14);
    Label_Title->setFont(titulok);
    Label_Title->setAlignment(Qt::AlignCenter);
    Label_Title->setGeometry(8, 16, 327, 36);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(72, 76, 199, 41);
    Panel2 = panel;

    Panel_IamWork = new QLabel(QStringLiteral("Pracujem..."), Panel2);
    Panel_IamWork->setObjectName(QStringLiteral("Panel_IamWork"));
    Panel_IamWork->setAutoFillBackground(true);
    QPalette p = Panel_IamWork->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    Panel_IamWork->setPalette(p);
    QFont pismo = Panel_IamWork->font();
    pismo.setBold(true);
    // Fixed pitch: the caption keeps its width while its dots change.
    pismo.setStyleHint(QFont::Monospace);
    pismo.setFamily(QStringLiteral("Courier New"));
    Panel_IamWork->setFont(pismo);
    Panel_IamWork->setAlignment(Qt::AlignCenter);
    Panel_IamWork->setGeometry(2, 2, 195, 37);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFNacitajuUdaje::Timer1Timer);
    Timer1->start();

    ui::centerOnOwner(this);
}

TFNacitajuUdaje::~TFNacitajuUdaje()
{
    Timer1->stop();
    // The worker's synchronised calls step this form's panel.
    waitForWorker();
}

void TFNacitajuUdaje::setCloseProgram(bool selfClose)
{
    closeProgram_.store(selfClose);
}

bool TFNacitajuUdaje::closeProgram() const
{
    return closeProgram_.load();
}

void TFNacitajuUdaje::Timer1Timer()
{
    if (!closeProgram_.load() || !isVisible())
        return;
    Timer1->stop();
    // done(), not close(): the base refuses a close while the worker still
    // reports; the modal wait then serves its remaining calls.
    done(worker() && worker()->failure() ? QDialog::Rejected : QDialog::Accepted);
}

void TFNacitajuUdaje::stepIamWork()
{
    static const QStringList cyklus = {QStringLiteral("Pracujem   "), QStringLiteral("Pracujem.  "),
                                       QStringLiteral("Pracujem.. "), QStringLiteral("Pracujem...")};
    repaint();
    qsizetype i = cyklus.indexOf(Panel_IamWork->text());
    if (i < 0)
        i = cyklus.size() - 1; // any other caption is the last step
    Panel_IamWork->setText(cyklus.at((i + 1) % cyklus.size()));
    // No events are handled while a filler runs: paint now.
    Panel_IamWork->repaint();
    repaint();
}

// ---- TMyThread ------------------------------------------------------------------

TMyThread::TMyThread(TFNacitajuUdaje* progress, std::function<void()> fillTabSheet2,
                     std::function<void()> fillTabSheet3, std::function<void()> closeDanPriznanie, QObject* parent)
    : ui::Worker(parent),
      progress_(progress),
      fillTabSheet2_(std::move(fillTabSheet2)),
      fillTabSheet3_(std::move(fillTabSheet3)),
      closeDanPriznanie_(std::move(closeDanPriznanie))
{
}

void TMyThread::Execute()
{
    // No database or control work here: each page is filled on the main
    // thread while this thread waits.
    Synchronize([this] { fillTabSheet2(); });
    Synchronize([this] { fillTabSheet3(); });
    progress_->setCloseProgram(true);
}

void TMyThread::fillTabSheet2()
{
    if (fillTabSheet2_)
        fillTabSheet2_();
}

void TMyThread::fillTabSheet3()
{
    if (fillTabSheet3_)
        fillTabSheet3_();
}

void TMyThread::closeDanPriznanie()
{
    if (closeDanPriznanie_)
        closeDanPriznanie_();
}

void TMyThread::HandleException(std::exception_ptr failure)
{
    handleFillException(failure);
}

void TMyThread::handleFillException(std::exception_ptr failure)
{
    FException = failure;
    const QString message = ui::failureText(FException);
    Synchronize([this, &message] { showFillException(message); });
    FException = nullptr;
    progress_->setCloseProgram(true);
    Synchronize([this] { closeDanPriznanie(); });
}

void TMyThread::showFillException(const QString& message)
{
    // A widget that holds the mouse would keep the box from its clicks.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The message service's error box, as the application shows a failure;
    // these failures are not written to the error log.
    ui::MessageService::instance().error(progress_, QApplication::applicationDisplayName(), message);
}

// ---- one fill ---------------------------------------------------------------------

bool runFillThread(QWidget* owner, const std::function<void(const std::function<void()>& krok)>& fillTabSheet2,
                   const std::function<void(const std::function<void()>& krok)>& fillTabSheet3,
                   const std::function<void()>& closeDanPriznanie)
{
    TFNacitajuUdaje progress(owner);
    const std::function<void()> krok = [&progress] { progress.stepIamWork(); };
    auto* thread = new TMyThread(
        &progress,
        [&fillTabSheet2, &krok] {
            if (fillTabSheet2)
                fillTabSheet2(krok);
        },
        [&fillTabSheet3, &krok] {
            if (fillTabSheet3)
                fillTabSheet3(krok);
        },
        closeDanPriznanie);
    progress.setWorker(thread); // the form owns and frees it
    progress.startWorker();
    progress.execModal(QStringLiteral("TFNacitajuUdaje"));
    // execModal returns only once the worker has ended.
    return thread->isFinished() && !thread->failure();
}

} // namespace dpdph
