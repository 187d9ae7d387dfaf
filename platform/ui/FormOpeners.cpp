#include "FormOpeners.h"

#include <utility>

namespace ui {

FormOpeners& FormOpeners::instance()
{
    // Never destroyed: modules may unregister from their own static or
    // window destructors at any time before the program ends.
    static FormOpeners* const registry = new FormOpeners;
    return *registry;
}

void FormOpeners::set(const QString& name, FormOpener open)
{
    if (!open) {
        remove(name);
        return;
    }
    openers_.insert(name, std::move(open));
    emit changed(name);
}

void FormOpeners::remove(const QString& name)
{
    if (openers_.remove(name) > 0)
        emit changed(name);
}

bool FormOpeners::has(const QString& name) const
{
    return openers_.contains(name);
}

FormOpener FormOpeners::opener(const QString& name) const
{
    return openers_.value(name);
}

FormResult FormOpeners::open(const QString& name, QWidget* owner, const QStringList& args) const
{
    // A copy: the form may register or remove openers while it is open.
    const FormOpener open = openers_.value(name);
    if (!open)
        return {};
    return open(owner, args);
}

QString printNeed(const QString& reportKey)
{
    return QStringLiteral("tlac:") + reportKey;
}

bool printAvailable(const QString& reportKey)
{
    const FormOpeners& openers = FormOpeners::instance();
    return openers.has(QStringLiteral("TFTlacoveZostavy")) && openers.has(printNeed(reportKey));
}

} // namespace ui
