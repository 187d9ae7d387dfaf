#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

void centerOnOwner(QWidget* form)
{
    const QWidget* owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        form->move(owner->frameGeometry().center() - form->rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
}

} // namespace ui
