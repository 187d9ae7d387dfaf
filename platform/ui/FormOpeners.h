#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace ui {

// What a form opened by name hands back to its caller: a picker's choice by
// key; empty when nothing was chosen or the form has no result.
using FormResult = QVariantMap;

// Opens a form of another module: creates it with the owner, shows it
// modally, frees it and returns its result. args carry what the caller
// passes (a print's report kind and caption, a picker's preset).
using FormOpener = std::function<FormResult(QWidget* owner, const QStringList& args)>;

// The one registry of forms opened by name. A module that cannot link the
// module of a form (the journal opens the invoice picker, whose module opens
// the journal) asks here; the main window registers every form it knows and
// enables its items by what is registered. Main thread only.
class FormOpeners : public QObject {
    Q_OBJECT
public:
    static FormOpeners& instance();

    // Registers or replaces the opener of name; an empty opener removes it.
    void set(const QString& name, FormOpener open);
    // Nothing, and no changed, when name has no opener.
    void remove(const QString& name);
    bool has(const QString& name) const;
    FormOpener opener(const QString& name) const;
    // Opens the named form and returns what its opener returns; an empty
    // result, and nothing shown, when no opener is registered. The opener
    // runs from a copy, so it may register or remove openers meanwhile.
    FormResult open(const QString& name, QWidget* owner, const QStringList& args = {}) const;

signals:
    // A name was registered, replaced or removed (once per call that
    // changed the registry).
    void changed(const QString& name);

private:
    FormOpeners() = default;
    QHash<QString, FormOpener> openers_;
};

// The print dialog is opened by the name "TFTlacoveZostavy"; a report key
// whose print is built is registered beside it as "tlac:<key>". A form's
// print command is enabled when both are there.
QString printNeed(const QString& reportKey);
bool printAvailable(const QString& reportKey);

} // namespace ui
