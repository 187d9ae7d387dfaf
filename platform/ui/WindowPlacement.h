#pragma once

class QWidget;

namespace ui {

// Centres a form on the window of its owner while that window is shown, on
// the primary screen otherwise (no owner yet, or headless).
void centerOnOwner(QWidget* form);

} // namespace ui
