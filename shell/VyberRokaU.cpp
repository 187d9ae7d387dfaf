/*
 * Asks for a year with a small dialog whose value lives in a file-level variable, so it can be
 * read after the dialog is freed. The arrows and the typed text both change that variable, and
 * showYear writes it back into the box. Unfinished typing may stand in the box for a while, but
 * leaving the box or saving replaces it with the last year accepted.
 */
#include "VyberRokaU.h"

#include "GlobalVarU.h"
#include "MessageService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The year of the last dialog, readable after it has been freed.
int enterYear = 0;

} // namespace

TFVyberRoka::TFVyberRoka(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FVyberRoka"));
    setWindowTitle(QStringLiteral("Výber roka"));

    auto* label = new QLabel(QStringLiteral("Rok:"), this);
    Edit_Rok = new QLineEdit(this);
    Edit_Rok->setObjectName(QStringLiteral("Edit_Rok"));
    Edit_Rok->setMaximumWidth(70);
    // A year may be typed as well; only digits, four of them at most.
    Edit_Rok->setMaxLength(4);
    // An empty or partly typed year has to pass here, or the box could not be edited; the lower
    // limit is checked in takeTypedYear.
    Edit_Rok->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), Edit_Rok));
    connect(Edit_Rok, &QLineEdit::textChanged, this, [this] { takeTypedYear(); });
    connect(Edit_Rok, &QLineEdit::editingFinished, this, [this] { showYear(); });

    UpDown1 = new QWidget(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1Up = new QToolButton(UpDown1);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(UpDown1);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    auto* arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(UpDown1Up);
    arrows->addWidget(UpDown1Down);
    connect(UpDown1Up, &QToolButton::clicked, this, [this] { UpDown1Click(true); });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] { UpDown1Click(false); });

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Ulozit->setDefault(true);
    // The year is shown before the dialog closes, so a leftover such as "20" gives way to the year
    // that will be returned.
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] {
        showYear();
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(Edit_Rok);
    row->addWidget(UpDown1);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(BitBtn_Ulozit, 0, Qt::AlignRight);

    // Each dialog starts again from the first allowed year, not from the year of the last one.
    enterYear = CGlobalVar::instance().getZakladneUctovnyRok();
    showYear();
}

int TFVyberRoka::getEnterYear()
{
    return enterYear;
}

void TFVyberRoka::UpDown1Click(bool up)
{
    if (up)
        ++enterYear;
    else if (enterYear > CGlobalVar::instance().getZakladneUctovnyRok())
        --enterYear;
    showYear();
}

void TFVyberRoka::showYear()
{
    const QString text = QString::number(enterYear);
    // Equal text is left alone, since setting it would move the cursor. A real change runs
    // takeTypedYear, which reads the same year back.
    if (Edit_Rok->text() != text)
        Edit_Rok->setText(text);
}

void TFVyberRoka::takeTypedYear()
{
    // A year the arrows could reach is taken as it is typed; a part of one
    // keeps the last good year until the box is left.
    bool ok = false;
    const int typed = Edit_Rok->text().toInt(&ok);
    // With 2020 as the first year and 2022 shown, typing "2", "20" and "202" keeps 2022 and "2025"
    // is taken; "2019" is below the limit and is not.
    if (ok && Edit_Rok->text().size() == 4 && typed >= CGlobalVar::instance().getZakladneUctovnyRok())
        enterYear = typed;
}

void TFVyberRoka::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys work the up-down buttons, as they do in the year box.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        UpDown1Click(event->key() == Qt::Key_Up);
        event->accept();
        return;
    }
    // Other keys go on to QDialog, which handles Enter and Escape.
    QDialog::keyPressEvent(event);
}

bool TFVyberRoka::chooseYear(QWidget* parent, int& year)
{
    TFVyberRoka dialog(parent);
    const int result = ui::MessageService::instance().execDialog(dialog, QStringLiteral("FVyberRoka"),
                                                                  dialog.windowTitle());
    year = getEnterYear();
    return result == QDialog::Accepted;
}
