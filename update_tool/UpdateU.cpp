/*
 * Builds the update tool's fixed-size window and ties it to the worker that does the upgrade. The
 * constructor lays out the widgets and then prepares the worker, which stays idle until start()
 * hands it the database modules. From then on the worker drives the display, while the default
 * module's connect and disconnect signals recolour the top panel. Closing or destroying the window
 * asks the worker to stop and waits for it, because the worker keeps using these widgets until it
 * ends.
 */
#include "UpdateU.h"

#include "ProtocolView.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "ThreadWorkingUpdateU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScreen>

namespace {

QFont tahoma(int points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    return font;
}

// The text is more than a label: the worker ticks the box whose caption equals its panelCaption,
// so changing a caption here means changing it there too.
QCheckBox* stavovyBox(QWidget* parent, const char* name, const QString& text, int y)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(tahoma(8, true));
    box->setGeometry(10, y, 215, 17);
    return box;
}

} // namespace

TFUpdate::TFUpdate(TDMMaster& master, TDMDefault& defaultDb, QWidget* parent)
    : QWidget(parent), master_(master), default_(defaultDb)
{
    setObjectName(QStringLiteral("FUpdate"));
    setWindowTitle(QStringLiteral("Update-v1123"));
    setFixedSize(514, 287);
    setFont(tahoma(8, false));

    Panel_DBPripojen = new QLabel(this);
    Panel_DBPripojen->setObjectName(QStringLiteral("Panel_DBPripojen"));
    Panel_DBPripojen->setGeometry(3, 3, 510, 41);
    Panel_DBPripojen->setAlignment(Qt::AlignCenter);
    // Plain text keeps Qt from reading markup into a folder path shown here.
    Panel_DBPripojen->setTextFormat(Qt::PlainText);
    Panel_DBPripojen->setFrameShape(QFrame::Panel);
    Panel_DBPripojen->setFrameShadow(QFrame::Raised);
    // Without this the Window colour set in nastavitPanel would not be painted.
    Panel_DBPripojen->setAutoFillBackground(true);

    Panel_Information = new QFrame(this);
    Panel_Information->setObjectName(QStringLiteral("Panel_Information"));
    Panel_Information->setGeometry(-5, 53, 515, 228);
    Panel_Information->setFont(tahoma(12, true));

    CheckBox1 = stavovyBox(Panel_Information, "CheckBox1", QStringLiteral("Vytvorí sa archív"), 6);
    CheckBox3 = stavovyBox(Panel_Information, "CheckBox3", QStringLiteral("Prebieha sa aktualizácia"), 29);
    CheckBox4 = stavovyBox(Panel_Information, "CheckBox4", QStringLiteral("Koniec"), 52);

    StaticText1 = new QLabel(QStringLiteral("Databáza(y):"), Panel_Information);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(tahoma(8, true));
    StaticText1->setGeometry(171, -3, 78, 17);

    Panel_DB = new QFrame(Panel_Information);
    Panel_DB->setObjectName(QStringLiteral("Panel_DB"));
    Panel_DB->setGeometry(171, 14, 174, 176);
    CheckListBox_DB = new QListWidget(Panel_DB);
    CheckListBox_DB->setObjectName(QStringLiteral("CheckListBox_DB"));
    CheckListBox_DB->setGeometry(0, 0, 174, 176);
    CheckListBox_DB->setFont(tahoma(8, true));
    // The user cannot alter the ticks; they are set from code, which works on a disabled list as
    // well.
    CheckListBox_DB->setEnabled(false);

    RichEdit_TexFroUpd = new ui::ProtocolView(Panel_Information);
    RichEdit_TexFroUpd->setObjectName(QStringLiteral("RichEdit_TexFroUpd"));
    RichEdit_TexFroUpd->setGeometry(350, 14, 157, 149);
    RichEdit_TexFroUpd->setFont(tahoma(12, true));

    Label_InfFroSqlUpd = new QLabel(QStringLiteral("-"), Panel_Information);
    Label_InfFroSqlUpd->setObjectName(QStringLiteral("Label_InfFroSqlUpd"));
    Label_InfFroSqlUpd->setFont(tahoma(10, true));
    Label_InfFroSqlUpd->setTextFormat(Qt::PlainText);
    Label_InfFroSqlUpd->setGeometry(350, 169, 160, 17);

    Label_Information = new QLabel(QStringLiteral("Informácie"), Panel_Information);
    Label_Information->setObjectName(QStringLiteral("Label_Information"));
    Label_Information->setFont(tahoma(10, true));
    Label_Information->setTextFormat(Qt::PlainText);
    Label_Information->setGeometry(10, 204, 500, 17);

    // Must follow the widgets: it looks up Label_Information and writes to Panel_DBPripojen.
    FormCreate();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Repeats the stop and wait of FormClose, since a window can be destroyed without ever getting a
// close event; asking twice merely sets the same flag again.
TFUpdate::~TFUpdate()
{
    // The worker's synchronised calls reach into this window.
    worker_->zastavit();
    pockatNaWorker();
}

void TFUpdate::FormCreate()
{
    worker_ = new CThreadWorkingUpdate(this);
    worker_->setFormInstance(this);
    exehezVezetoUt = CThreadWorkingUpdate::getInstallPath();
    // Found by object name, so the string has to match the one given in the constructor.
    worker_->threadPanelInformation = findChild<QLabel*>(QStringLiteral("Label_Information"));

    nastavitPanel(QStringLiteral("Odpojeny od: ") + exehezVezetoUt, Qt::red);
    // Emitted on the worker's thread; the panel changes on this one.
    connect(&default_, &TDMUpdateModule::connected, this, &TFUpdate::AdsConnection1OnConnect);
    // The default connection type queues the call when the signal comes from another thread than
    // the window's.
    connect(&default_, &TDMUpdateModule::disconnected, this, &TFUpdate::AdsConnection1OnDisconnect);
}

// Calls after the first are ignored, because nothing here resets spusteny_.
void TFUpdate::start(TDM_DefalultDBReindex& reindex)
{
    if (spusteny_)
        return;
    spusteny_ = true;
    worker_->setDatoveModuly(&master_, &default_, &reindex);
    worker_->start();
}

void TFUpdate::nastavitPanel(const QString& text, const QColor& farba)
{
    Panel_DBPripojen->setText(text);
    QPalette pal = Panel_DBPripojen->palette();
    pal.setColor(QPalette::Window, farba);
    Panel_DBPripojen->setPalette(pal);
}

namespace {

// Lets a folder name be appended with one separator: "/data" and "/data/" both give "/data/". An
// empty path gives "/".
QString sLomitkom(const QString& priecinok)
{
    return priecinok.endsWith(QLatin1Char('/')) ? priecinok : priecinok + QLatin1Char('/');
}

} // namespace

void TFUpdate::AdsConnection1OnConnect()
{
    nastavitPanel(QStringLiteral("Pripojeny na: ") + sLomitkom(exehezVezetoUt)
                      + quandel::CGlobalVar::instance().getdbFolderName(),
                  Qt::green);
}

void TFUpdate::AdsConnection1OnDisconnect()
{
    nastavitPanel(QStringLiteral("Odpojeny od: ") + sLomitkom(exehezVezetoUt)
                      + quandel::CGlobalVar::instance().getdbFolderName(),
                  Qt::red);
}

// Events must be served during the wait: the worker's Synchronize calls run on this thread, so a
// plain blocking wait could leave each waiting for the other.
void TFUpdate::pockatNaWorker()
{
    ui::waitServingEvents(worker_);
}

// May take a while, as the worker stops only after finishing the database or archive at hand.
void TFUpdate::FormClose()
{
    worker_->zastavit();
    pockatNaWorker();
}

void TFUpdate::closeEvent(QCloseEvent* event)
{
    // Comes before the base handler, so the window is not closed until the worker has ended.
    FormClose();
    QWidget::closeEvent(event);
}
