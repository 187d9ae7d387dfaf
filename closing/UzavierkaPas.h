#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace uzavierka {

// A heading band of the closing's small windows: bold white text centred on
// sky blue, with room at both ends.
QLabel* pas(QWidget* parent, const char* name, const QString& text);

} // namespace uzavierka
