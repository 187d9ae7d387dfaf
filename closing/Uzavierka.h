#pragma once
#include <QDialog>
#include <QString>

// The check of the books before a month's or the year's closing, with its
// protocol; the title given ("Mesačná uzávierka" or "Ročná uzávierka")
// chooses the year checks. The user starts the check with "Spustiť" and
// ends with "Pokračovať" or "Prerušiť"; the verdict outlives the form.
class TFUzavierka : public QDialog {
    Q_OBJECT
public:
    explicit TFUzavierka(QWidget* parent = nullptr);
    ~TFUzavierka() override;

    void setFormTitle(const QString& title);
    // Shows the form modally through the message service (kind
    // "TFUzavierka") and returns when it is closed and no pass runs.
    int execModal();

    // The verdict of the form shown last.
    static bool getZavierkaUspesna();
};
