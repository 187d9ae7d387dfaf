#pragma once
#include <QGuiApplication>

namespace ui {

// The hourglass while a long job of the main thread runs; normal again when
// the object goes or restore() is called (before a window shows), on any
// failure too.
class WaitCursor {
public:
    explicit WaitCursor(bool on = true)
        : on_(on)
    {
        if (on_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void restore()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_;
};

} // namespace ui
