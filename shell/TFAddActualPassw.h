#pragma once
#include <QDialog>
#include <QString>

class QPushButton;

namespace ui { class FieldEdit; }

// The question for an account's current password, asked before the account
// dialog lets it be changed. The typed password is kept at module level
// after the prompt is freed, until its taker clears it.
class TFAddActualPassw : public QDialog {
    Q_OBJECT
public:
    explicit TFAddActualPassw(QWidget* parent = nullptr);

    // The password typed before "Uložiť"; empty after "Koniec", Esc or the
    // close box.
    static QString getPassw();
    static void clearPassw();

    // "Uložiť": keeps the typed password and closes.
    void BitBtn_UlozitClick();

    QWidget* Panel_Main = nullptr;
    ui::FieldEdit* Edit_UserPassw = nullptr; // masked
    QPushButton* BitBtn_Ulozit = nullptr;    // "Uložiť"
    QPushButton* BitBtn_Cancel = nullptr;    // "Koniec"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
