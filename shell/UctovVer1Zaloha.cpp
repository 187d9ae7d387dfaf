#include "UctovVer1.h"

#include "ArchivaciaU.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ZalohaU.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

// Backup and restore of the organisation's data.

namespace {

const QString kHodnota = QStringLiteral("value");
const QString kPoslednaZaloha = QStringLiteral("lastZalohaFolderPath");
const QString kPoslednaObnova = QStringLiteral("lastOpenedZalohaWin");
// The error box of a restore that was refused or undone.
const QString kKodObnovy = QStringLiteral("074");

QString poslednyPriecinok(const QString& sekcia)
{
    const QString ulozeny =
        ini::IniFile(CGlobalVar::instance().getDialogIniFile()).readString(sekcia, kHodnota).trimmed();
    return ulozeny.isEmpty() ? QDir::currentPath() : ulozeny;
}

void zapamatatPriecinok(const QString& sekcia, const QString& priecinok)
{
    const QString subor = CGlobalVar::instance().getDialogIniFile();
    QDir().mkpath(QFileInfo(subor).absolutePath());
    ini::IniFile(subor).writeString(sekcia, kHodnota, priecinok);
}

// A failure that is no refusal: the program's exception with the location,
// in the error box; the caller is a menu item.
void ukazatZlyhanie(QWidget* parent, const std::exception& e, const QString& location)
{
    const Exception chyba(wrappedMessage(e, location));
    showErrorBox(chyba.message(), QStringLiteral("???"), parent);
}

void odmietnutObnovu(QWidget* parent, const QString& dovod)
{
    showErrorBox(QStringLiteral("Obnova údajov zlyhala: ") + dovod
                     + QStringLiteral(", pôvodné údaje zostali bez zmeny!!"),
                 kKodObnovy, parent);
}

// The organisation folder, from snapshots, packed into the folder ciel; the
// working folder is a new one each time and goes afterwards.
bool zalohovatDo(QWidget* owner, const QString& ciel)
{
    QTemporaryDir pracovny(platform::programPath(QStringLiteral("Database2-XXXXXX")));
    if (!pracovny.isValid())
        throw platform::InOutError(QStringLiteral("Pracovný priečinok %1 sa nepodarilo vytvoriť: %2")
                                       .arg(pracovny.path(), pracovny.errorString()));
    zaloha::pripravitPracovnyPriecinok(zaloha::priecinokOrganizacie(), pracovny.path());
    CGlobalVar::instance().setZalohaZipFileName(zaloha::nazovArchivu());
    return TFArchivacia::zabalit(owner, pracovny.path(), ciel);
}

// Runs a file dialog through the message service (tests choose there); the
// path chosen, empty when cancelled.
QString vybrat(QFileDialog& dialog, const QString& kind)
{
    dialog.setObjectName(kind);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ui::MessageService::instance().execDialog(dialog, kind, dialog.windowTitle()) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0).trimmed();
}

} // namespace

bool TForm1::archivacia()
{
    try {
        QFileDialog dialog(this, QStringLiteral("Uložiť údaje"), poslednyPriecinok(kPoslednaZaloha));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const QString ciel = vybrat(dialog, QStringLiteral("FolderDialog"));
        if (ciel.isEmpty())
            return false;
        zapamatatPriecinok(kPoslednaZaloha, ciel);
        return zalohovatDo(this, ciel);
    } catch (const std::exception& e) {
        ukazatZlyhanie(this, e, QStringLiteral("TForm1.archivacia"));
        return false;
    }
}

bool TForm1::obnovaUdajov()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        const QString ico = gv.getTxtIco();
        const QString maska = QStringLiteral("ZalWivo????") + ico + QStringLiteral("*.zip");
        QFileDialog dialog(this, QStringLiteral("Obnova údajov"), poslednyPriecinok(kPoslednaObnova));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(maska + QStringLiteral(" (") + maska + QLatin1Char(')'));
        const QString archiv = vybrat(dialog, QStringLiteral("OpenDialog"));
        if (archiv.isEmpty())
            return false;
        zapamatatPriecinok(kPoslednaObnova, QFileInfo(archiv).absolutePath());
        if (!gv.IsEqualsVersia(archiv))
            return false;

        // Nothing of the live data is touched before their archive has been
        // checked: a failed packing has been shown by the archive window.
        const QString bezpecnostna = platform::programPath(QStringLiteral("ZalohaPriObnove"));
        if (!QDir().mkpath(bezpecnostna))
            throw platform::InOutError(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť").arg(bezpecnostna));
        if (!zalohovatDo(this, bezpecnostna))
            return false;

        // Unpacked beside the live folder, so that the swap is a rename.
        const QString organizacia = zaloha::priecinokOrganizacie();
        const QString koren = QFileInfo(organizacia).absolutePath();
        QTemporaryDir rozbalene(QDir(koren).filePath(QStringLiteral(".obnova-XXXXXX")));
        if (!rozbalene.isValid())
            throw platform::InOutError(QStringLiteral("Priečinok pre obnovu v %1 sa nepodarilo vytvoriť: %2")
                                           .arg(koren, rozbalene.errorString()));
        if (!TFArchivacia::rozbalit(this, archiv, rozbalene.path(), ico))
            return false;
        const QString novy = QDir(rozbalene.path()).filePath(ico);
        const QString dovod = zaloha::skontrolovatStrom(novy, ico);
        if (!dovod.isEmpty()) {
            odmietnutObnovu(this, dovod);
            return false;
        }

        const zaloha::Vymena vymena = zaloha::vymenit(
            organizacia, novy, [this] { odmietnutPripojenie(); },
            [this] {
                if (!pripojenieMasterDatabazeUctDatabaze())
                    return false;
                setMenuState(MenuState::Connected);
                return true;
            });
        if (vymena.obnovene)
            return true;
        if (vymena.povodneNaMieste)
            odmietnutObnovu(this, vymena.dovod);
        else
            showErrorBox(QStringLiteral("Obnova údajov zlyhala: ") + vymena.dovod
                             + QStringLiteral(", pôvodné údaje sú v priečinku ") + vymena.odlozene
                             + QStringLiteral("!!"),
                         kKodObnovy, this);
        return false;
    } catch (const std::exception& e) {
        ukazatZlyhanie(this, e, QStringLiteral("TForm1.obnovaUdajov"));
        return false;
    }
}
