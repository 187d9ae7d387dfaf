#pragma once
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace ui {

// Centres a form on the window of its owner while that window is shown, on
// the primary screen otherwise (no owner yet, or headless).
void centerOnOwner(QWidget* form);

// The frame of a window moved into the area (up and left first) and, where
// it is larger, cut to the area's size.
QRect placeWithin(const QRect& frame, const QRect& area);

// Places a window before it is shown so that its frame, caption included,
// fills the area: the area is not taken for the window's inside, which
// would put the caption above it. The frame is estimated until the window
// system has framed the window; once the window is shown it is brought
// within the area by its real frame.
void placeFrame(QWidget* window, const QRect& area);

// Keeps a top-level window within the area: moved in, and shrunk where it is
// larger; a window that cannot shrink that far gets its content in a scroll
// area. A maximised or full-screen window is left to the window system.
void keepWithin(QWidget* window, const QRect& area);

// Every top-level window and dialog shown while this lives on the
// application is kept within the available area of its screen (or the area
// the given function names, for a window).
class WindowsOnScreen : public QObject {
public:
    using AreaOf = std::function<QRect(const QWidget*)>;

    explicit WindowsOnScreen(AreaOf areaOf = {}, QObject* parent = nullptr);
    ~WindowsOnScreen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AreaOf areaOf_;
};

// Installs one WindowsOnScreen on the application (once; later calls do
// nothing).
void keepWindowsOnScreen();

} // namespace ui
