#include "UzavierkaPas.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace uzavierka {

namespace {
constexpr int kOkraj = 8;
} // namespace

QLabel* pas(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(166, 202, 240));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    // Room at both ends: a bold text as wide as its band loses the edges of
    // its first and last letters, and the band sets the window's width.
    label->setContentsMargins(kOkraj, 0, kOkraj, 0);
    return label;
}

} // namespace uzavierka
