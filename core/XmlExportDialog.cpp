/*
 * Runs a small modal dialog that proposes an output path, lets the user pick another and has the
 * subclass write the file. The first show loads the proposed path into cestaStr, and a timer
 * enables saving once the path field has text. Choosing a path saves at once through the same
 * handler as the save button. Exceptions are caught in the handlers and shown, and the dialog
 * closes only after a successful write.
 */
#include "XmlExportDialog.h"

#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "ExportPath.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "Refusal.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

void nedaSaZapisat(const QString& cesta)
{
    // The system's own reason is English: the folder tells the user enough.
    const QFileInfo subor(cesta);
    const QString priecinok = QDir::toNativeSeparators(subor.absolutePath());
    const QFileInfo info(subor.absolutePath());
    QString preco;
    // The order matters: isDir() and isWritable() are also false for a missing folder, so
    // existence is asked first. The last branch is what remains when the folder itself shows no
    // obstacle.
    if (!info.exists())
        preco = QStringLiteral("priečinok \"%1\" neexistuje").arg(priecinok);
    else if (!info.isDir())
        preco = QStringLiteral("\"%1\" nie je priečinok").arg(priecinok);
    else if (subor.isDir())
        preco = QStringLiteral("na jeho mieste je priečinok");
    else if (!info.isWritable())
        preco = QStringLiteral("do priečinka \"%1\" nemáte právo zapisovať").arg(priecinok);
    else
        preco = QStringLiteral("zápis do priečinka \"%1\" zlyhal (napríklad je disk plný)").arg(priecinok);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is left as
    // it is.
    throw platform::Refusal(QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2. Zvoľte iný priečinok (tlačidlo vedľa "
                                           "cesty) a súbor uložte znova.")
                                .arg(QDir::toNativeSeparators(cesta), preco));
}

XmlExportDialog::XmlExportDialog(QWidget* parent, const QString& className, const QString& iniSection,
                                 const QString& defaultName, const QString& titulok)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      className_(className), iniSection_(iniSection), defaultName_(defaultName), titulok_(titulok)
{
    // The component name: the class without its leading "T".
    setObjectName(className.mid(1));
    setWindowTitle(QString());
    setFixedSize(353, 80);

    Label1 = new QLabel(QStringLiteral("Cesta:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 12, 40, 17);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(48, 10, 265, 21);
    // Display only: the path changes through the save-file dialog, never by typing.
    Edit1->setEnabled(false);

    BitBtn_Predkont = new QPushButton(this);
    BitBtn_Predkont->setObjectName(QStringLiteral("BitBtn_Predkont"));
    BitBtn_Predkont->setGeometry(318, 10, 26, 21);
    BitBtn_Predkont->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn_Predkont->setFocusPolicy(Qt::NoFocus);
    // Without this, Enter could press the folder button instead of the save button.
    BitBtn_Predkont->setAutoDefault(false);

    Button2 = new QPushButton(QStringLiteral("Uložiť"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(136, 44, 81, 25);
    // Stays disabled until Timer1Timer finds a path in Edit1.
    Button2->setEnabled(false);

    connect(BitBtn_Predkont, &QPushButton::clicked, this, [this] { BitBtn_PredkontClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

XmlExportDialog::~XmlExportDialog()
{
    // The timeout handler uses this object, so the timer is stopped before the members go.
    Timer1->stop();
}

int XmlExportDialog::execModal()
{
    return ui::MessageService::instance().execDialog(*this, className_, QString());
}

void XmlExportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps a later show from replacing a chosen
    // path with the proposed one.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void XmlExportDialog::ukazatChybu(const char* method, const std::exception& e)
{
    // A file the office would refuse is the bookkeeper's to mend: the message
    // alone, which names what and where.
    if (const auto* refusal = dynamic_cast<const platform::Refusal*>(&e)) {
        showErrorBox(refusal->message(), QString(), this);
        return;
    }
    showErrorBox(wrappedMessage(e, className_ + QLatin1Char('.') + QString::fromLatin1(method)), QStringLiteral("???"),
                 this);
}

void XmlExportDialog::FormActivate()
{
    try {
        // If this throws, cestaStr and Edit1 stay empty, so the save button remains disabled until
        // the user chooses a path.
        cestaStr = ui::ExportPath(CGlobalVar::instance().getDialogIniFile(), iniSection_, defaultName_).proposed();
        zobrazitCestu();
    } catch (const std::exception& e) {
        ukazatChybu("FormActivate", e);
    }
}

void XmlExportDialog::zobrazitCestu()
{
    // Edit1 may hold a shortened path, so the full one must be taken from cestaStr. Call this
    // after each change of cestaStr to keep the two in step.
    ui::showPathElided(Edit1, cestaStr);
}

void XmlExportDialog::Timer1Timer()
{
    // Stopped first and restarted only while the field is empty: the check repeats every 100 ms
    // until a path appears, then ends for good.
    Timer1->stop();
    if (!Edit1->text().isEmpty())
        Button2->setEnabled(true);
    else
        Timer1->start();
}

void XmlExportDialog::BitBtn_PredkontClick()
{
    try {
        const QString zvoleny = ui::ExportPath(CGlobalVar::instance().getDialogIniFile(), iniSection_, defaultName_)
                                    .choose(this, titulok_, QStringLiteral("xml súbor (*.xml)"));
        // An empty result leaves the earlier path in place and writes nothing.
        if (zvoleny.isEmpty())
            return;
        // Set before the write, because zapisat() takes its target from cesta(). If the write
        // fails, the new path stays and the save button tries it again.
        cestaStr = zvoleny;
        zobrazitCestu();
    } catch (const std::exception& e) {
        ukazatChybu("BitBtn_PredkontClick", e);
        // Without this return a failed choice would go on to save under the old path.
        return;
    }
    // Chosen means saved: no further click, also while Button2 waits for its timer.
    Button2Click();
}

void XmlExportDialog::Button2Click()
{
    try {
        // Must come before the notice and accept(): a throw skips both, so the dialog stays open
        // for another try.
        zapisat();
    } catch (const std::exception& e) {
        ukazatChybu("Button2Click", e);
        return;
    }
    // Titled by the menu command that opened the export: an empty title
    // leaves the window system to fill in one of its own.
    ui::MessageService::instance().information(this, QStringLiteral("Export do XML (eDane)"), QStringLiteral("Uložený"));
    accept();
}
