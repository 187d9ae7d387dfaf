#include "ErrorMsg.h"
#include "DbError.h"
#include "ExceptionU.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <exception>

namespace {

// The box as drawn for a short text; a longer one grows from it.
constexpr int kLabelLeft = 15;
constexpr int kLabelTop = 7;
constexpr int kLabelWidth = 395;
constexpr int kLabelHeight = 65;
constexpr int kBoxWidth = 418;
constexpr int kBoxHeight = 145;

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

QString errorBoxText(const QString& msg, const QString& msgCode)
{
    // A refusal that no catalogue code names is shown without a code; the
    // code stands apart from the message's last word.
    if (msgCode.isEmpty())
        return msg;
    if (msg.isEmpty() || msg.back().isSpace())
        return msg + QStringLiteral("Kód riešenia:") + msgCode;
    return msg + QStringLiteral(" Kód riešenia:") + msgCode;
}

TFErrorMsg::TFErrorMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FErrorMsg"));
    // No title bar shows it, but the task bar and the window list do.
    setWindowTitle(QStringLiteral("Chyba"));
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
    if (db::isBusyFailure(msg)) {
        // Another user's write outlasted the wait: no fault of the program,
        // and the engine's text tells the user nothing.
        text_ = db::busyMessage();
        fitToText();
        return;
    }
    if (msgCode == QStringLiteral("???"))
        logFailure_ = appendProgramErrorLog(msg);
    text_ = errorBoxText(msg, msgCode);
    fitToText();
}

void TFErrorMsg::fitToText()
{
    const QSize limit = ui::messageWindowLimit(parentWidget());
    const int marginsX = kBoxWidth - kLabelWidth;   // the label's left and right margins
    const int marginsY = kBoxHeight - kLabelHeight; // above it, and the picture and "OK" below
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int widest = qMax(kLabelWidth, limit.width() - marginsX - scrollBar);
    const int tallest = qMax(kLabelHeight, limit.height() - marginsY);

    // Measured free of the size the previous text gave it.
    Label_ErrorMsg->setMinimumSize(0, 0);
    Label_ErrorMsg->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QFontMetrics metrics = Label_ErrorMsg->fontMetrics();
    const QString shown = ui::wrapLongWords(text_, metrics, widest);
    Label_ErrorMsg->setText(shown);
    // The box's own width while the text fits in four lines; a longer text
    // takes the lines it needs, and a very long one the width too. A word is
    // never wider than the label.
    int width = kLabelWidth;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (const QRegularExpressionMatch& m : word.globalMatch(shown))
        width = qMax(width, qMin(widest, metrics.horizontalAdvance(m.captured()) + 2));
    int height = Label_ErrorMsg->heightForWidth(width);
    while (height > kLabelHeight && height > width / 2 && width < widest) {
        width = qMin(widest, width + 60);
        height = Label_ErrorMsg->heightForWidth(width);
    }
    height = qMax(kLabelHeight, height);

    int areaWidth = width;
    if (height > tallest) {
        // Still more than the screen holds: the text scrolls.
        if (!scroll_) {
            scroll_ = new QScrollArea(this);
            scroll_->setObjectName(QStringLiteral("ScrollBox_ErrorMsg"));
            scroll_->setFrameShape(QFrame::NoFrame);
            scroll_->setFocusPolicy(Qt::NoFocus);
            scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll_->viewport()->setBackgroundRole(QPalette::NoRole);
            scroll_->setWidget(Label_ErrorMsg);
            Label_ErrorMsg->setAutoFillBackground(false); // the box's red shows through
            scroll_->show();
        }
        Label_ErrorMsg->setFixedSize(width, height);
        height = tallest;
        areaWidth = width + scrollBar;
        scroll_->setGeometry(kLabelLeft, kLabelTop, areaWidth, height);
    } else {
        if (scroll_) {
            scroll_->takeWidget();
            Label_ErrorMsg->setParent(this);
            delete scroll_;
            scroll_ = nullptr;
            Label_ErrorMsg->show();
        }
        Label_ErrorMsg->setFixedSize(width, height);
        Label_ErrorMsg->move(kLabelLeft, kLabelTop);
    }

    const int boxWidth = areaWidth + marginsX;
    const int below = kLabelTop + height; // the picture and "OK" keep their distance from the text
    const int dx = (boxWidth - kBoxWidth) / 2;
    Image1->move(88 + dx, below + 15);
    Button_OK->move(184 + dx, below + 32);
    setFixedSize(boxWidth, below + marginsY - kLabelTop);

    if (boxWidth == kBoxWidth && height == kLabelHeight) {
        FormCreate();
        return;
    }
    // Centred where the box of the short text stands, and on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect g = screen->geometry();
    const QRect area = screen->availableGeometry();
    const QPoint centre(g.width() / 2 - 180 + kBoxWidth / 2, g.height() / 2 - 30 + kBoxHeight / 2);
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(centre);
    placed.moveLeft(qBound(area.left(), placed.left(), qMax(area.left(), area.right() + 1 - placed.width())));
    placed.moveTop(qBound(area.top(), placed.top(), qMax(area.top(), area.bottom() + 1 - placed.height())));
    move(placed.topLeft());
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

namespace {

// The refusal being handled when the box for an unexpected failure shows its
// message: the error trails pass a refusal on unwrapped, and it has a code of
// its own.
bool handledRefusal(const QString& msg, QString& text, QString& code)
{
    if (!std::current_exception())
        return false;
    try {
        throw;
    } catch (const std::exception& e) {
        return refusalOf(e, text, code) && !code.isEmpty()
            && (msg.contains(text) || msg.contains(platform::exceptionMessage(e)));
    } catch (...) {
    }
    return false;
}

} // namespace

void showErrorBox(const QString& msg, const QString& msgCode, QWidget* parent)
{
    TFErrorMsg box(parent);
    QString text;
    QString code;
    if (msgCode == QStringLiteral("???") && handledRefusal(msg, text, code))
        box.setLabelErrorMsg(text, code);
    else
        box.setLabelErrorMsg(msg, msgCode);
    ui::MessageService::instance().execDialog(box, QStringLiteral("ErrorBox"), box.text());
}

void SaveFailures::add(const std::exception& e)
{
    QString text;
    QString code;
    if (refusalOf(e, text, code) && !code.isEmpty())
        refusals_.append({text, code});
    else
        failures_ << platform::exceptionMessage(e);
}

void SaveFailures::show(QWidget* parent) const
{
    for (const auto& [message, code] : refusals_)
        showErrorBox(message, code, parent);
    if (!failures_.isEmpty())
        showErrorBox(failures_.join(QLatin1Char('\n')), QStringLiteral("???"), parent);
}

bool showRefusal(QWidget* parent, const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        QString text;
        QString code;
        if (refusalOf(e, text, code) && !code.isEmpty()) {
            showErrorBox(text, code, parent);
            return true;
        }
    } catch (...) {
    }
    return false;
}

void showUncaught(QWidget* parent, const std::exception& e)
{
    QString text;
    QString code;
    if (refusalOf(e, text, code) && !code.isEmpty()) {
        showErrorBox(text, code, parent);
        return;
    }
    ui::MessageService::instance().error(parent, QGuiApplication::applicationDisplayName(),
                                         platform::exceptionMessage(e));
}
