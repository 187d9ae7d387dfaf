/*
 * Both helpers defer their work, one to the event loop, the other to a callback that reads the
 * form when called.
 */
#include "ZoznamDokladov.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace zoznamdokladov {

void maximalizovat(ui::ListForm& form)
{
    // Fires from the event loop, so the caller can reach execModal first.
    QTimer::singleShot(0, &form, [f = QPointer<ui::ListForm>(&form)] {
        if (QDialog* d = f ? f->modalDialog() : nullptr)
            d->setWindowState(d->windowState() | Qt::WindowMaximized);
    });
}

ui::ListForm::TlacoveZostavy tlacPodlaId(ui::ListForm& form, ui::ListForm::TlacoveZostavy open,
                                         const QString& idColumn)
{
    if (!open)
        return {};
    // The form is captured by reference and must outlive this function; ID 7 turns arguments {A}
    // into {A, 7}.
    return [&form, open, idColumn](QWidget* owner, const QStringList& args) {
        const QVariant id = form.currentValue(idColumn);
        if (!id.isNull())
            open(owner, args + QStringList{id.toString()});
    };
}

} // namespace zoznamdokladov
