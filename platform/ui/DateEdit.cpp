#include "DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

DateEdit::DateEdit(QWidget* parent)
    : QDateEdit(parent)
{
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = plain && text.size() == 1 && text.at(0).isDigit();
    const bool separator = plain && (text == QLatin1String(".") || text == QLatin1String(","));
    if (separator && sectionCompleted_) {
        sectionCompleted_ = false;
        event->accept();
        return;
    }
    if (digit) {
        // The whole date selected: a new one is typed from its first section
        // (the picker would refuse a digit in place of the whole text).
        QLineEdit* edit = lineEdit();
        if (edit->hasSelectedText() && edit->selectedText() == edit->text() && sectionCount() > 0) {
            setCurrentSectionIndex(0);
            setSelectedSection(sectionAt(0));
        }
        const int before = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        sectionCompleted_ = currentSectionIndex() != before;
        return;
    }
    sectionCompleted_ = false;
    if (separator && text == QLatin1String(",")) {
        QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."));
        QDateEdit::keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    sectionCompleted_ = false;
    QDateEdit::focusOutEvent(event);
}

} // namespace ui
