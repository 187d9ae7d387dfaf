#include "UzatOtvorUct.h"

TFUzatOtvorUct::TFUzatOtvorUct(QWidget* parent)
    : QDialog(parent)
{
}

TFUzatOtvorUct::~TFUzatOtvorUct() = default;

int TFUzatOtvorUct::execModal()
{
    return Rejected;
}

bool TFUzatOtvorUct::getZavierkaUspesna()
{
    return false;
}
