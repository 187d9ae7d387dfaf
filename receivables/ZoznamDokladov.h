#pragma once
#include "ListForm.h"

#include <QString>

// What the lists of documents of this folder share.
namespace zoznamdokladov {

// The list's dialog maximised once it is up; called before execModal.
void maximalizovat(ui::ListForm& form);

// The print of a list's "Tlač": open with its arguments and the current
// row's idColumn (nothing without a current row); none without open.
ui::ListForm::TlacoveZostavy tlacPodlaId(ui::ListForm& form, ui::ListForm::TlacoveZostavy open,
                                         const QString& idColumn);

} // namespace zoznamdokladov
