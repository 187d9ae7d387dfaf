#include "TFKontVykDPHCreateXML.h"

#include "ErrorMsg.h"
#include "ExportPath.h"
#include "GlobalVarU.h"
#include "KvDphXml.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

namespace {

const char* const kClass = "TFKontVykDPHCreateXML";

QString location(const char* method)
{
    return QString::fromLatin1(kClass) + QLatin1Char('.') + QString::fromLatin1(method);
}

ui::ExportPath cestaExportu()
{
    return ui::ExportPath(CGlobalVar::instance().getDialogIniFile(), QStringLiteral("lastdirKontVykDPH"),
                          QStringLiteral("kvdph.xml"));
}

void ukazatChybu(const char* method, const std::exception& e, QWidget* parent)
{
    showErrorBox(location(method) + QStringLiteral(" >> ") + platform::exceptionMessage(e), QStringLiteral("???"),
                 parent);
}

} // namespace

TFKontVykDPHCreateXML::TFKontVykDPHCreateXML(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FKontVykDPHCreateXML"));
    setWindowTitle(QString());
    setFixedSize(353, 80);

    Label1 = new QLabel(QStringLiteral("Cesta:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 12, 40, 17);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(48, 10, 265, 21);
    Edit1->setEnabled(false);

    BitBtn_Predkont = new QPushButton(this);
    BitBtn_Predkont->setObjectName(QStringLiteral("BitBtn_Predkont"));
    BitBtn_Predkont->setGeometry(318, 10, 26, 21);
    BitBtn_Predkont->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn_Predkont->setFocusPolicy(Qt::NoFocus);
    BitBtn_Predkont->setAutoDefault(false);

    Button2 = new QPushButton(QStringLiteral("Uložiť"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(136, 44, 81, 25);
    Button2->setEnabled(false);

    connect(BitBtn_Predkont, &QPushButton::clicked, this, [this] { BitBtn_PredkontClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

TFKontVykDPHCreateXML::~TFKontVykDPHCreateXML()
{
    Timer1->stop();
}

void TFKontVykDPHCreateXML::setParams(const QStringList& hlavicka, const QList<WorkTable*>& tabulky, int rok)
{
    hlavicka_ = hlavicka;
    tabulky_ = tabulky;
    globRok = rok;
}

int TFKontVykDPHCreateXML::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QString::fromLatin1(kClass), QString());
}

void TFKontVykDPHCreateXML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TFKontVykDPHCreateXML::FormActivate()
{
    try {
        cestaStr = cestaExportu().proposed();
        zobrazitCestu();
    } catch (const std::exception& e) {
        ukazatChybu("FormActivate", e, this);
    }
}

void TFKontVykDPHCreateXML::zobrazitCestu()
{
    ui::showPathElided(Edit1, cestaStr);
}

void TFKontVykDPHCreateXML::Timer1Timer()
{
    Timer1->stop();
    if (!Edit1->text().isEmpty())
        Button2->setEnabled(true);
    else
        Timer1->start();
}

void TFKontVykDPHCreateXML::BitBtn_PredkontClick()
{
    try {
        const QString zvoleny = cestaExportu().choose(this, QStringLiteral("Save your text or word file"),
                                                      QStringLiteral("xml file (*.xml)"));
        if (zvoleny.isEmpty())
            return;
        cestaStr = zvoleny;
        zobrazitCestu();
    } catch (const std::exception& e) {
        ukazatChybu("BitBtn_PredkontClick", e, this);
        return;
    }
    // Chosen means saved: no further click, also while Button2 waits for its timer.
    Button2Click();
}

void TFKontVykDPHCreateXML::Button2Click()
{
    try {
        kvdph::zapisatXml(kvdph::verziaPreRok(globRok), kvdph::HlavickaXml::zTextov(hlavicka_), tabulky_, cestaStr);
    } catch (const std::exception& e) {
        ukazatChybu("Button2Click", e, this);
        return;
    }
    ui::MessageService::instance().information(this, QString(), QStringLiteral("Uložený"));
    accept();
}
