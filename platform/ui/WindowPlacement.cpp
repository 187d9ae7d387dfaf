#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {

// Before a window is first mapped its frame is not known; a title bar of
// about this height is kept free for it.
constexpr int kTitleEstimate = 30;

const char* const kScrollName = "WindowPlacement_Scroll";

bool isPlacedWindow(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet)
        return false;
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The space the window system adds around the client area; an estimated
// title bar while the window has no frame yet.
QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame != client)
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    return QMargins(0, kTitleEstimate, 0, 0);
}

// The window's content goes into a scroll area filling the window, so that
// the window can be smaller than its content.
void scrollContent(QWidget* window)
{
    if (window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
        return;
    QLayout* layout = window->layout();
    if (!layout)
        return;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("WindowPlacement_Content"));
    content->setLayout(layout); // takes the layout and its widgets over from the window
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// Runs a function at the first Show of its window, then goes.
class EventHookOnce : public QObject {
public:
    EventHookOnce(QWidget* window, std::function<void()> onShow)
        : QObject(window), onShow_(std::move(onShow))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            const std::function<void()> run = std::move(onShow_);
            deleteLater();
            run();
        }
        return false;
    }

private:
    std::function<void()> onShow_;
};

} // namespace

void centerOnOwner(QWidget* form)
{
    const QWidget* owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        form->move(owner->frameGeometry().center() - form->rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
}

QRect placeWithin(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame;
    QRect r(frame.topLeft(), QSize(qMin(frame.width(), area.width()), qMin(frame.height(), area.height())));
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    return r;
}

void placeFrame(QWidget* window, const QRect& area)
{
    if (!window || !area.isValid())
        return;
    const QMargins m = frameMargins(window);
    window->resize(area.size().shrunkBy(m).expandedTo(QSize(1, 1)));
    // Before the window is first shown a move places its frame.
    window->move(area.topLeft());
    // Once shown, by its real frame (queued: the frame comes with the show).
    auto* filter = new EventHookOnce(window, [window, area] {
        QMetaObject::invokeMethod(
            window, [w = QPointer<QWidget>(window), area] {
                if (w && w->isVisible())
                    keepWithin(w, area);
            },
            Qt::QueuedConnection);
    });
    window->installEventFilter(filter);
}

void keepWithin(QWidget* window, const QRect& area)
{
    if (!window || !isPlacedWindow(window) || !area.isValid())
        return;
    const QMargins m = frameMargins(window);
    // A window's place is that of its frame.
    const QRect frame(window->pos(), window->size().grownBy(m));
    const QRect placed = placeWithin(frame, area);
    if (placed.size() != frame.size()) {
        const QSize client = placed.size().shrunkBy(m);
        const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (minimum.width() > client.width() || minimum.height() > client.height()) {
            scrollContent(window);
            window->setMinimumSize(QSize(qMin(window->minimumWidth(), client.width()),
                                         qMin(window->minimumHeight(), client.height())));
        }
        window->resize(client);
    }
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

WindowsOnScreen::WindowsOnScreen(AreaOf areaOf, QObject* parent) : QObject(parent), areaOf_(std::move(areaOf)) {}

WindowsOnScreen::~WindowsOnScreen() = default;

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Sent before the window is mapped, after a dialog's own placement.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (isPlacedWindow(w)) {
            QRect area;
            if (areaOf_) {
                area = areaOf_(w);
            } else {
                const QScreen* screen = QGuiApplication::screenAt(w->frameGeometry().center());
                if (!screen)
                    screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
                if (screen)
                    area = screen->availableGeometry();
            }
            keepWithin(w, area);
            // Once more when the show is over: a form that places itself on its
            // own Show (after this filter) or a frame that came meanwhile.
            QMetaObject::invokeMethod(
                this, [window = QPointer<QWidget>(w), area] {
                    if (window && window->isVisible())
                        keepWithin(window, area);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void keepWindowsOnScreen()
{
    static QPointer<WindowsOnScreen> installed;
    if (installed || !qApp)
        return;
    installed = new WindowsOnScreen({}, qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
