/*
 * Keeps one process-wide pointer to the installed texts and turns a handler's exception into an
 * error box. guardHandler runs the body and, when it throws, lets failureText build the message
 * and shows it through whatever formTexts returns at that moment, which is the constant fallback
 * while nothing is installed.
 */
#include "FormTexts.h"

#include "MessageService.h"
#include "PlatformErrors.h"

#include <QGuiApplication>

#include <atomic>

namespace ui {

namespace {

// Used until core installs the catalogues (and in tests of the base alone).
class FallbackTexts : public FormTexts {
public:
    QString confirmationText(int) const override { return {}; }
    QString errorText(int) const override { return {}; }
    void showErrorBox(QWidget* parent, const QString& message, const QString& code) const override
    {
        MessageService::instance().error(parent, QGuiApplication::applicationDisplayName(),
                                         message + QStringLiteral(" Kód riešenia:") + code);
    }
};

const FallbackTexts kFallback;
std::atomic<const FormTexts*> installed{nullptr};

} // namespace

void setFormTexts(const FormTexts* texts)
{
    installed.store(texts);
}

const FormTexts& formTexts()
{
    // Read once into a local, so the null test and the dereference see the same pointer even when
    // setFormTexts stores another in between.
    const FormTexts* t = installed.load();
    return t ? *t : kFallback;
}

QString failureText(const std::exception& e, const QString& location)
{
    // A refusal shows its message alone; the class name and the location are added to other
    // exceptions.
    if (platform::isRefusal(e))
        return platform::exceptionMessage(e);
    QString text = platform::exceptionMessage(e) + QLatin1Char(' ') + platform::exceptionClassName(e);
    if (!location.isEmpty())
        text += QStringLiteral(" - ") + location + QStringLiteral(">> ");
    return text;
}

bool guardHandler(QWidget* parent, const std::function<void()>& body, const QString& location)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        try {
            const QString code = platform::refusalCodeOf(e);
            formTexts().showErrorBox(parent, failureText(e, location), code.isEmpty() ? QStringLiteral("???") : code);
        } catch (...) {
            // Showing the failure failed too; the handler still returns normally.
        }
        return false;
    }
}

} // namespace ui
