#include "Uzavierka.h"

TFUzavierka::TFUzavierka(QWidget* parent)
    : QDialog(parent)
{
}

TFUzavierka::~TFUzavierka() = default;

void TFUzavierka::setFormTitle(const QString& title)
{
    setWindowTitle(title);
}

int TFUzavierka::execModal()
{
    return Rejected;
}

bool TFUzavierka::getZavierkaUspesna()
{
    return false;
}
