/*
 * Asks for the current password and hands it over through one string shared by the whole program
 * rather than through the dialog object. Opening the dialog empties that string, "Uložiť" fills it
 * and accepts, and any other way of closing leaves it empty. The caller can therefore read it
 * after the dialog is gone, and it stays there until clearPassw or the next dialog.
 */
#include "TFAddActualPassw.h"

#include "EditorDialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Created on first use and kept until the program ends; getPassw, clearPassw and the save button
// all work on this one string.
QString& typedPassw()
{
    static QString passw;
    return passw;
}

} // namespace

TFAddActualPassw::TFAddActualPassw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FAddActualPassw"));
    setWindowTitle(QStringLiteral("Aktuálne heslo"));
    // Without this, a cancelled dialog would leave the password of an earlier one to be read as
    // its answer.
    clearPassw();

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    Panel_Main = panel;
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    // The first Esc parks the focus here; a second Esc closes.
    Panel_Main->setFocusPolicy(Qt::ClickFocus);

    Edit_UserPassw = new ui::FieldEdit(Panel_Main);
    Edit_UserPassw->setObjectName(QStringLiteral("Edit_UserPassw"));
    Edit_UserPassw->setEchoMode(QLineEdit::Password);
    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), Panel_Main);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), Panel_Main);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Používateľské heslo:"), Edit_UserPassw);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);
    auto* inner = new QVBoxLayout(Panel_Main);
    inner->addLayout(form);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel_Main);
    setMinimumWidth(340);

    Edit_UserPassw->installEventFilter(this);
    Edit_UserPassw->setFocus();
}

QString TFAddActualPassw::getPassw()
{
    return typedPassw();
}

void TFAddActualPassw::clearPassw()
{
    typedPassw().clear();
}

// The text is taken over unchecked, even when empty. An empty getPassw() can thus mean either a
// cancel or an empty entry; only the dialog's result tells them apart.
void TFAddActualPassw::BitBtn_UlozitClick()
{
    typedPassw() = Edit_UserPassw->text();
    Edit_UserPassw->clear();
    accept();
}

// Enter moves on to the next control instead of reaching QDialog, which could press a button with
// it. With Shift, Enter and the arrows keep their normal handling, while Esc is caught either way.
bool TFAddActualPassw::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_UserPassw && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
            // The first Esc leaves the edit; the second closes.
            Panel_Main->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            if (shift)
                break;
            focusNextChild();
            return true;
        case Qt::Key_Up:
            if (shift)
                break;
            focusPreviousChild();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the Esc that the focused control didn't use. From the panel or a button it closes the
// dialog at once; for the password edit it follows the same two-step rule as the event filter.
void TFAddActualPassw::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (QApplication::focusWidget() == Edit_UserPassw)
            Panel_Main->setFocus(Qt::OtherFocusReason);
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
