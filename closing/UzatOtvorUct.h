#pragma once
#include <QDialog>

// The closing and opening of the accounts at the year's end: the closing
// entries (journal 97) against 702 and 710, the opening entries (journal 98)
// against 701 with the year's result on 431, per account its balances, and
// the period-13 and period-14 columns stored in the chart of accounts. The
// verdict outlives the form.
class TFUzatOtvorUct : public QDialog {
    Q_OBJECT
public:
    explicit TFUzatOtvorUct(QWidget* parent = nullptr);
    ~TFUzatOtvorUct() override;

    // Shows the form modally through the message service (kind
    // "TFUzatOtvorUct"); the computation runs when it is first shown.
    int execModal();

    // The verdict of the form shown last.
    static bool getZavierkaUspesna();
};
