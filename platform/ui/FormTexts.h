#pragma once
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace ui {

// The catalogue texts and the error box, as the shared form code needs them.
// The form base lives below the program's core, so core installs the real
// implementation (over its text catalogues and its error box) at start-up.
class FormTexts {
public:
    virtual ~FormTexts() = default;
    // A numbered confirmation text ("Skutočne vymazať záznam?" is 5).
    virtual QString confirmationText(int number) const = 0;
    // The error catalogue's text of a code.
    virtual QString errorText(int code) const = 0;
    // The red error box: message and three-digit solution code ("???" for
    // unexpected failures, which are also logged).
    virtual void showErrorBox(QWidget* parent, const QString& message, const QString& code) const = 0;
};

// Installs the implementation (not owned; null puts the fallback back). The
// fallback gives empty texts and shows errors through ui::MessageService.
void setFormTexts(const FormTexts* texts);
const FormTexts& formTexts();

// The text the error box shows of a failure: the exception's message, a
// blank and its class name, then, with a location, " - ", the location and
// ">> " ("<message> <class> - TFHospStredisko.setAdsTableHospStredisko>> ").
QString failureText(const std::exception& e, const QString& location = {});

// The one guard of every Qt handler: runs body; an exception is shown in the
// error box (failureText) with "???" and goes no further. Returns false after
// a failure.
bool guardHandler(QWidget* parent, const std::function<void()>& body, const QString& location = {});

} // namespace ui
