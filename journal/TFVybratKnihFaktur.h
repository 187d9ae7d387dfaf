#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Vybrať": which of the four invoice books a side of a journal entry refers
// to. The caller reads getselecetedID before freeing the form.
class TFVybratKnihFaktur : public QDialog {
    Q_OBJECT
public:
    explicit TFVybratKnihFaktur(QWidget* parent = nullptr);

    // The side's synthetic account (321 puts the focus on "FaP", 311 on "FaV").
    void selectButton(int parsu);
    // 50, 51, 52 or 53; -1 when closed without a choice.
    int getselecetedID() const { return selecetedID; }
    // Shows the form modally through ui::MessageService::execDialog.
    int execModal();

    QPushButton* Button_VybratFaP = nullptr;
    QPushButton* Button_VybratFaV = nullptr;
    QPushButton* Button_VybratDoP = nullptr;
    QPushButton* Button_VybratDoV = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter chooses only the book whose button has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int su = 0;
    int selecetedID = -1;
};
