/*
 * Turns a click on one of four buttons into a book number that the caller reads afterwards. The
 * constructor builds the rows from one table and ties each button to its number; a click stores
 * that number and accepts the dialog. The account passed to selectButton is only recorded there
 * and takes effect in showEvent, so it has to be set before the form is shown.
 */
#include "TFVybratKnihFaktur.h"

#include "MessageService.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

struct Kniha {
    const char* edit;
    const char* button;
    const char* text;
    int cislo;
};

const Kniha kKnihy[] = {
    {"Edit_FaP", "Button_VybratFaP", "Prijaté faktúry-FaP (50)", 50},
    {"Edit_FaV", "Button_VybratFaV", "Vystavené faktúry-FaV (51)", 51},
    {"Edit_DoP", "Button_VybratDoP", "Prijaté dobropisy-DoP (52)", 52},
    {"Edit_DoV", "Button_VybratDoV", "Vystavené dobropisy-DoV (53)", 53},
};

} // namespace

TFVybratKnihFaktur::TFVybratKnihFaktur(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FVybratKnihFaktur"));
    setWindowTitle(QStringLiteral("Vybrať"));
    // Without an account of its own the form keeps the focus itself, so that
    // no book is preselected.
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QGridLayout(this);
    // The order must match kKnihy, because the same i picks the table entry, the grid row and the
    // member to fill: i = 2 gives 52 and Button_VybratDoP.
    QPushButton** buttons[] = {&Button_VybratFaP, &Button_VybratFaV, &Button_VybratDoP, &Button_VybratDoV};
    for (int i = 0; i < 4; ++i) {
        const Kniha& k = kKnihy[i];
        auto* edit = new QLineEdit(QString::fromUtf8(k.text), this);
        edit->setObjectName(QLatin1String(k.edit));
        edit->setEnabled(false);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->text()) + 16);
        auto* button = new QPushButton(QStringLiteral("Vybrať"), this);
        button->setObjectName(QLatin1String(k.button));
        *buttons[i] = button;
        layout->addWidget(edit, i, 0);
        layout->addWidget(button, i, 1);
        const int cislo = k.cislo;
        connect(button, &QPushButton::clicked, this, [this, cislo] {
            // Stored before accept(), so the number is in place when the modal run returns.
            selecetedID = cislo;
            accept();
        });
    }
}

void TFVybratKnihFaktur::selectButton(int parsu)
{
    su = parsu;
}

int TFVybratKnihFaktur::execModal()
{
    return ui::MessageService::instance().execDialog(*this, objectName(), windowTitle());
}

void TFVybratKnihFaktur::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // For an account other than 321 and 311 the form takes the focus only if no child widget holds
    // it yet.
    if (su == 321)
        Button_VybratFaP->setFocus(Qt::ActiveWindowFocusReason);
    else if (su == 311)
        Button_VybratFaV->setFocus(Qt::ActiveWindowFocusReason);
    else if (!focusWidget())
        setFocus(Qt::ActiveWindowFocusReason);
}

void TFVybratKnihFaktur::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes Enter itself; the form must not press a default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning here keeps Enter from QDialog, which would click its default button; other
        // keys, Esc included, still reach the base class.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
