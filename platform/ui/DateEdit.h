#pragma once
#include <QDateEdit>

class QKeyEvent;

namespace ui {

// A date picker whose date can be typed whole, digits and separators, as in
// a text field: with the whole text selected the typing starts at the first
// section; a separator typed right after a section completed by its digits
// (and so already left for the next one) is taken as that step, not as a
// second one that would skip a section; "," is typed as ".".
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool sectionCompleted_ = false; // the last digit moved on to the next section
};

} // namespace ui
