#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "MessageService.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

// The warning picture: a yellow shield with a black exclamation mark.
class ShieldImage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = width(), h = height();
        QPainterPath shield;
        shield.moveTo(w * 0.5, h * 0.04);
        shield.lineTo(w * 0.92, h * 0.18);
        shield.cubicTo(w * 0.92, h * 0.60, w * 0.75, h * 0.82, w * 0.5, h * 0.96);
        shield.cubicTo(w * 0.25, h * 0.82, w * 0.08, h * 0.60, w * 0.08, h * 0.18);
        shield.closeSubpath();
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(255, 215, 0));
        p.drawPath(shield);

        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(w * 0.44, h * 0.22, w * 0.12, h * 0.42), 2, 2);
        p.drawEllipse(QRectF(w * 0.43, h * 0.70, w * 0.14, w * 0.14));
    }
};

} // namespace

TFErrorMsg::TFErrorMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FErrorMsg"));
    setWindowTitle(QStringLiteral("FErrorMsg"));
    setFixedSize(418, 145);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);
    setPalette(pal);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Label_ErrorMsg = new QLabel(this);
    Label_ErrorMsg->setObjectName(QStringLiteral("Label_ErrorMsg"));
    Label_ErrorMsg->setGeometry(15, 7, 395, 65);
    Label_ErrorMsg->setWordWrap(true);
    Label_ErrorMsg->setTextFormat(Qt::PlainText); // messages may hold "<"
    Label_ErrorMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_ErrorMsg->setFocusPolicy(Qt::NoFocus);

    Image1 = new ShieldImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(88, 87, 54, 54);
    Image1->setFocusPolicy(Qt::NoFocus);

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(184, 104, 75, 25);
    Button_OK->setDefault(true);
    Button_OK->setFocus();
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });

    FormCreate();
}

void TFErrorMsg::FormCreate()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect g = screen->geometry();
    move(g.width() / 2 - 180, g.height() / 2 - 30);
}

void TFErrorMsg::setLabelErrorMsg(const QString& msg, const QString& msgCode)
{
    logFailure_.clear();
    if (msgCode == QStringLiteral("???"))
        logFailure_ = appendProgramErrorLog(msg);
    // A refusal that no catalogue code names is shown without a code.
    Label_ErrorMsg->setText(msgCode.isEmpty() ? msg : msg + QStringLiteral("Kód riešenia:") + msgCode);
}

void TFErrorMsg::Button_OKClick()
{
    accept();
}

void TFErrorMsg::setClock(Clock clock)
{
    setLogClock(std::move(clock));
}

QDateTime TFErrorMsg::now()
{
    return logClockNow();
}

void showErrorBox(const QString& msg, const QString& msgCode, QWidget* parent)
{
    TFErrorMsg box(parent);
    box.setLabelErrorMsg(msg, msgCode);
    ui::MessageService::instance().execDialog(box, QStringLiteral("ErrorBox"),
                                              box.Label_ErrorMsg->text());
}
