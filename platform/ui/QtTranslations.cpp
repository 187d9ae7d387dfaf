#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Qt 6 asks for the standard buttons' texts under "QPlatformTheme", while
// Debian's qtbase_sk.qm still has them under "QDialogButtonBox" only.
class QtTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};

} // namespace

bool loadQtTranslations(QCoreApplication& app, const QString& folder)
{
    auto* qt = new QtTranslator(&app);
    if (!qt->load(QLocale(QLocale::Slovak, QLocale::Slovakia), QStringLiteral("qtbase"), QStringLiteral("_"),
                  folder)) {
        // English buttons are no reason not to start.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

} // namespace ui
