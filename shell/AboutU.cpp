/*
 * Shows a modal box with the program's name and version, built in code. The constructor lays out
 * the labels and the button, then FormCreate fills them from the version lines, fits the size and
 * centres the box. Filling comes last because the size is taken from the finished texts. Button
 * and Escape end the box the same way, through Button1Click.
 */
#include "AboutU.h"

#include "MessageService.h"
#include "ServiceU.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

TFFAbout::TFFAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FFAbout"));
    setWindowTitle(QStringLiteral("O programe"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("O programe"));

    auto label = [page](QLabel*& field, const char* name, const QString& text) {
        field = new QLabel(text, page);
        field->setObjectName(QString::fromLatin1(name));
    };
    label(Label_Program, "Label_Program", QStringLiteral("Program:"));
    label(Label_ProgramNazov, "Label_ProgramNazov", QString());
    label(Label_Verzia, "Label_Verzia", QStringLiteral("Verzia :"));
    label(Label_VerziaCislo, "Label_VerziaCislo", QString());
    // The font is copied from the label and only made bold, so its family and size still match the
    // plain captions beside it.
    QFont bold = Label_ProgramNazov->font();
    bold.setBold(true);
    Label_ProgramNazov->setFont(bold);
    Label_VerziaCislo->setFont(bold);

    // Column 1 takes the spare width and the empty row 2 the spare height, which keeps the two
    // text rows together at the top.
    auto* grid = new QGridLayout(page);
    grid->addWidget(Label_Program, 0, 0);
    grid->addWidget(Label_ProgramNazov, 0, 1);
    grid->addWidget(Label_Verzia, 1, 0);
    grid->addWidget(Label_VerziaCislo, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFFAbout::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    FormCreate();
}

void TFFAbout::FormCreate()
{
    QStringList riadky;
    CService::VersionInformation(riadky, {2, 3, 5, 7, 8});
    QString program;
    QString verzia;
    textyVerzie(riadky, program, verzia);
    Label_ProgramNazov->setText(program);
    Label_VerziaCislo->setText(verzia);

    // Must follow the setText calls, as sizeHint depends on the texts; 300 is the least width.
    resize(qMax(300, sizeHint().width()), sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 x 1080 screen a 300 x 160 box goes to 810, 460.
        move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2);
    }
}

void TFFAbout::textyVerzie(const QStringList& riadky, QString& program, QString& verzia)
{
    program.clear();
    verzia.clear();
    // Found by their labels: the sorted list holds only the entries that
    // have a value, so a line's position says nothing.
    auto zaRovnasa = [&riadky](const QString& popis) {
        for (const QString& r : riadky)
            if (r.startsWith(popis)) {
                // The first line with the label decides; without a "=" it gives an empty text, as
                // does a label not found.
                const int i = r.indexOf(QLatin1Char('='));
                return i < 0 ? QString() : r.mid(i + 1);
            }
        return QString();
    };
    program = zaRovnasa(QStringLiteral("Obchodné meno"));
    verzia = zaRovnasa(QStringLiteral("Súbor verzia")).left(8);
}

void TFFAbout::Button1Click()
{
    accept();
}

void TFFAbout::keyPressEvent(QKeyEvent* event)
{
    // The base class would reject on Escape; here the result is Accepted, as with the button.
    if (event->key() == Qt::Key_Escape) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFFAbout::showAbout(QWidget* owner)
{
    TFFAbout box(owner);
    ui::MessageService::instance().execDialog(box, QStringLiteral("FFAbout"), box.windowTitle());
}
