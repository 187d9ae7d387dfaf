#pragma once
#include <QString>

class QCoreApplication;

namespace ui {

// Qt's own Slovak texts (the standard buttons and dialogs) from qtbase_sk.qm
// in folder; false, and nothing installed, when the file is not there.
bool loadQtTranslations(QCoreApplication& app, const QString& folder);

} // namespace ui
