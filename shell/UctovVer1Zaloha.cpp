#include "UctovVer1.h"
#include "ExportPath.h"
#include "FileAccess.h"

#include "ArchivaciaU.h"
#include "DataModuleSupport.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "OrganizacieU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SafePath.h"
#include "SharedFileLock.h"
#include "WaitCursor.h"
#include "ZalohaU.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <optional>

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
    ui::rememberValue(CGlobalVar::instance().getDialogIniFile(), sekcia, kHodnota, priecinok);
}

// A failure that is no refusal: the program's exception with the location,
// in the error box; the caller is a menu item.
void ukazatZlyhanie(QWidget* parent, const std::exception& e, const QString& location)
{
    // A refusal met on the way (a link, a right) is its sentence with its code.
    QString veta;
    QString kod;
    if (refusalOf(e, veta, kod) && !kod.isEmpty()) {
        showErrorBox(veta, kod, parent);
        return;
    }
    const Exception chyba(wrappedMessage(e, location));
    showErrorBox(chyba.message(), QStringLiteral("???"), parent);
}

void odmietnutObnovu(QWidget* parent, const QString& dovod)
{
    showErrorBox(QStringLiteral("Obnova údajov zlyhala: ") + dovod
                     + QStringLiteral(", pôvodné údaje zostali bez zmeny!!"),
                 kKodObnovy, parent);
}

// A restore refused because another user works in the organisation; a
// failed connect of the live data afterwards is told beside it.
void odmietnutPreInehoPouzivatela(QWidget* parent, const QString& chybaPripojenia)
{
    QString text = datamodule::inyPouzivatelText(QStringLiteral("Obnovu údajov"));
    if (!chybaPripojenia.isEmpty())
        text += QStringLiteral(" Obnova údajov zlyhala: ") + chybaPripojenia
            + QStringLiteral(", pôvodné údaje zostali bez zmeny!!");
    showErrorBox(text, kKodObnovy, parent);
}

enum class DruhZalohy { Zaloha, PredObnovou };

// The organisation folder, from snapshots, packed into the folder ciel; the
// working folder is a new one each time and goes afterwards. A backup takes
// sound databases only; the safety archive before a restore takes a damaged
// one as it is, and says so in its protocol. rok: the year in the name;
// empty: the accounting year.
bool zalohovatDo(QWidget* owner, const QString& ciel, DruhZalohy druh, const QString& rok = QString(),
                 QString* archiv = nullptr)
{
    // The target reached by the rule before anything is copied: a link (or
    // a second name) in a folder others may write is refused with its code,
    // not followed. Other failures are the packing's to tell.
    {
        platform::OpenFolder cielovy;
        const int chyba = cielovy.open(ciel);
        if (chyba == ELOOP || chyba == EMLINK)
            throw platform::InOutError(platform::cannotWriteText(ciel, chyba), platform::cannotWriteCode(chyba));
    }
    zaloha::PracovnyPriecinok pracovny(platform::programFolder(), QStringLiteral("Database2-"));
    QString protokol;
    if (druh == DruhZalohy::PredObnovou)
        protokol = zaloha::pripravitBezpecnostnuZalohu(zaloha::priecinokOrganizacie(), pracovny.udaje());
    else
        zaloha::pripravitPracovnyPriecinok(zaloha::priecinokOrganizacie(), pracovny.udaje());
    CGlobalVar::instance().setZalohaZipFileName(zaloha::nazovArchivu(rok));
    return TFArchivacia::zabalit(owner, pracovny.udaje(), ciel, archiv, QString(), protokol);
}

// The closing word of a backup or restore that succeeded: the archive windows
// close by themselves, so without it the user cannot tell what was done.
void oznamitVysledok(QWidget* parent, const QString& text)
{
    ui::MessageService::instance().information(parent, QGuiApplication::applicationDisplayName(), text);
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

bool TForm1::archivacia(QString* archivOut)
{
    try {
        QFileDialog dialog(this, QStringLiteral("Uložiť údaje"), poslednyPriecinok(kPoslednaZaloha));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const QString ciel = vybrat(dialog, QStringLiteral("FolderDialog"));
        if (ciel.isEmpty())
            return false;
        zapamatatPriecinok(kPoslednaZaloha, ciel);
        QString archiv;
        if (!zalohovatDo(this, ciel, DruhZalohy::Zaloha, QString(), &archiv))
            return false;
        oznamitVysledok(this, QStringLiteral("Archivácia prebehla úspešne. Údaje sú uložené v archíve %1.")
                                  .arg(QDir::toNativeSeparators(archiv)));
        if (archivOut)
            *archivOut = archiv;
        return true;
    } catch (const zaloha::PoskodenaDatabaza& e) {
        showErrorBox(e.message(), kKodObnovy, this);
        return false;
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
        // An archive that holds anything but the organisation's databases is
        // refused by its names before anything is made; one whose directory
        // cannot be read is told by the check that follows.
        QStringList polozky;
        try {
            polozky = zip::entryNames(archiv);
        } catch (const std::exception&) {
        }
        for (const QString& entry : std::as_const(polozky)) {
            const QString dovod = zaloha::nepovolenaPolozka(entry, ico);
            if (!dovod.isEmpty()) {
                odmietnutObnovu(this, QStringLiteral("Nepovolená položka %2 v archíve %1 (%3)").arg(archiv, entry, dovod));
                return false;
            }
        }
        // A damaged archive (a copy cut short, say) is refused before the
        // safety archive is made: a restore it could never end leaves nothing.
        QString poskodeny;
        QString kodArchivu = kKodObnovy;
        {
            const ui::WaitCursor cakanie;
            poskodeny = zaloha::chybaArchivu(archiv, &kodArchivu);
        }
        if (!poskodeny.isEmpty()) {
            showErrorBox(poskodeny, kodArchivu, this);
            return false;
        }

        // From here to the swap this program holds none of the organisation's
        // files: only so can it tell whether another user has one open, and
        // the safety archive then holds all there is. Data that could not be
        // connected may be damaged: the year in the safety archive's name is
        // not read from them.
        const bool pripojene = suDatabazyPripojene();
        const QString rok = pripojene ? gv.getUctovanyRok() : zaloha::rokArchivu(archiv);
        const QString organizacia = zaloha::priecinokOrganizacie();
        const auto pripojit = [this] {
            if (!pripojenieMasterDatabazeUctDatabaze())
                return false;
            setMenuState(MenuState::Connected);
            return true;
        };
        odmietnutPripojenie();
        // The organisation's lock file, held alone from the first check to
        // the last rename and through the connect that follows it (the undo
        // of a failed one renames again): meanwhile no other copy of the
        // program opens the organisation, it waits or is refused. Taken once
        // this program's own shared hold went with its connections.
        platform::SharedFileLock sama;
        // Refused before the swap: the live data connected again as they were;
        // why that failed, empty when it did not.
        const auto vratit = [&]() -> QString {
            sama.unlock();
            if (!pripojene)
                return QString();
            try {
                if (pripojit())
                    return QString();
                return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť");
            } catch (const std::exception& e) {
                QString veta;
                QString kod;
                if (!refusalOf(e, veta, kod)) {
                    // The engine's words go to the error log.
                    const Exception zaznam(platform::exceptionMessage(e));
                    veta = QStringLiteral("podrobnosti sú v súbore ErrorLogFile.log");
                }
                return QStringLiteral("pôvodné údaje sa nepodarilo znova pripojiť (%1)").arg(veta);
            }
        };
        const auto vratitAOznamit = [&] {
            const QString chyba = vratit();
            if (!chyba.isEmpty())
                odmietnutObnovu(this, chyba);
        };

        std::optional<zaloha::Vymena> vymena;
        QString bezpecnostna;
        try {
            bool sam = false;
            try {
                sam = sama.lockExclusive(organizacie::zamokOrganizacie(organizacia), gv.getMasterDBFilePath());
            } catch (const platform::LockFileError& e) {
                const QString chyba = vratit();
                showErrorBox(organizacie::textZamku(e, QStringLiteral("obnova údajov sa preto nezačala a pôvodné "
                                                                      "údaje zostali bez zmeny"))
                                 + (chyba.isEmpty() ? QString() : QStringLiteral(" Obnova údajov zlyhala: ") + chyba
                                                                      + QStringLiteral("!!")),
                             organizacie::kodZamku(e), this);
                return false;
            }
            if (!sam) {
                odmietnutPreInehoPouzivatela(this, vratit());
                return false;
            }
            // Copies that do not take the lock file (an older version, another
            // program) are found by their connections.
            const zaloha::StavDatabaz stav = zaloha::zistitStavDatabaz(organizacia);
            if (!stav.obsadene.isEmpty()) {
                odmietnutPreInehoPouzivatela(this, vratit());
                return false;
            }

            // Nothing of the live data is touched before their archive has
            // been checked: a failed packing has been shown by the archive
            // window.
            const QString bezpecnostne = platform::programPath(QStringLiteral("ZalohaPriObnove"));
            if (const int chybaPriecinka = platform::makeFolders(bezpecnostne)) {
                // Named before the reconnect, which reaches other paths.
                const QString odmietnutie = platform::cannotWriteText(bezpecnostne, chybaPriecinka);
                if (odmietnutie.isEmpty())
                    throw platform::InOutError(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť: %2")
                                                   .arg(QDir::toNativeSeparators(bezpecnostne),
                                                        platform::systemErrorText(chybaPriecinka)));
                const QString chyba = vratit();
                showErrorBox(odmietnutie
                                 + QStringLiteral(" Obnova údajov sa preto nezačala a pôvodné údaje zostali bez zmeny.")
                                 + (chyba.isEmpty() ? QString() : QStringLiteral(" Obnova údajov zlyhala: ") + chyba
                                                                      + QStringLiteral("!!")),
                             platform::cannotWriteCode(chybaPriecinka), this);
                return false;
            }
            if (!zalohovatDo(this, bezpecnostne, DruhZalohy::PredObnovou, rok, &bezpecnostna)) {
                vratitAOznamit();
                return false;
            }

            // Unpacked beside the live folder, so that the swap is a rename.
            // The working folder records the safety archive for a start-up
            // that finds this restore cut off.
            const QString koren = QFileInfo(organizacia).absolutePath();
            zaloha::PracovnyPriecinok rozbalene(koren, QStringLiteral(".obnova-"));
            rozbalene.zapisatBezpecnostnuZalohu(bezpecnostna);
            if (!TFArchivacia::rozbalit(this, archiv, rozbalene.udaje(), ico, [ico](const QString& entry) {
                    return zaloha::nepovolenaPolozka(entry, ico);
                })) {
                vratitAOznamit();
                return false;
            }
            const QString novy = QDir(rozbalene.udaje()).filePath(ico);
            const QString dovod = zaloha::skontrolovatStrom(novy, ico);
            if (!dovod.isEmpty()) {
                const QString chyba = vratit();
                odmietnutObnovu(this, chyba.isEmpty() ? dovod : dovod + QStringLiteral("; ") + chyba);
                return false;
            }

            vymena = zaloha::vymenit(organizacia, novy, zaloha::odlozenyPriecinok(koren, ico, rozbalene.pripona()),
                                     [this] { odmietnutPripojenie(); }, pripojit, stav);
            // The record of the aside folder left: the next start removes it
            // once it can.
            if (vymena->obnovene && !vymena->neodstranene.isEmpty())
                rozbalene.ponechat();
        } catch (const std::exception&) {
            if (!vymena)
                vratit();
            throw;
        }
        // Renames and connect done: others may open the organisation while
        // the outcome is shown.
        sama.unlock();
        if (vymena->obnovene) {
            const QString obnovene =
                QStringLiteral("Údaje sú obnovené z archívu %1. Údaje pred obnovou sú uložené v archíve %2.")
                    .arg(QDir::toNativeSeparators(archiv), QDir::toNativeSeparators(bezpecnostna));
            if (vymena->neodstranene.isEmpty())
                oznamitVysledok(this, QStringLiteral("Obnova údajov prebehla úspešne. ") + obnovene);
            else
                ui::MessageService::instance().warning(
                    this, QGuiApplication::applicationDisplayName(),
                    obnovene + QLatin1Char(' ')
                        + zaloha::textNeodstranenehoPriecinka(vymena->neodstranene, vymena->chybaOdstranenia));
            return true;
        }
        if (!vymena->odmietnutie.isEmpty())
            showErrorBox(vymena->odmietnutie
                             + (vymena->povodneNaMieste
                                    ? QStringLiteral(" Obnova údajov sa preto nedokončila a pôvodné údaje zostali bez "
                                                     "zmeny.")
                                    : QStringLiteral(" Obnova údajov sa preto nedokončila; pôvodné údaje sú v "
                                                     "priečinku %1.")
                                          .arg(QDir::toNativeSeparators(vymena->odlozene))),
                         vymena->kod, this);
        else if (vymena->inyPouzivatel)
            odmietnutPreInehoPouzivatela(this, vymena->dovod);
        else if (vymena->povodneNaMieste)
            odmietnutObnovu(this, vymena->dovod);
        else
            showErrorBox(QStringLiteral("Obnova údajov zlyhala: ") + vymena->dovod
                             + QStringLiteral(", pôvodné údaje sú v priečinku ") + vymena->odlozene
                             + QStringLiteral("!!"),
                         kKodObnovy, this);
        return false;
    } catch (const std::exception& e) {
        ukazatZlyhanie(this, e, QStringLiteral("TForm1.obnovaUdajov"));
        return false;
    }
}
