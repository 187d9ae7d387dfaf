#pragma once
#include <qnamespace.h>

namespace ui {

// Header data role under which a grid model names the field of a column;
// the display role holds the title shown, which the forms may change.
inline constexpr int FieldNameRole = Qt::UserRole + 100;

} // namespace ui
