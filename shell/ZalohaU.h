#pragma once
#include "FileOps.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "WorkFolder.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The work of the backup and the restore of an organisation's data, without
// windows: the archive's name, the working folder filled from snapshots, the
// packing with its check, the checks of an unpacked archive and the swap of
// the organisation folder with its undo. The main window and the archive
// window (TFArchivacia) put the dialogs around it.
namespace zaloha {

// getZalohaNamePrepozition + the program's version without dots + "_" +
// CGlobalVar::now() as "dd_MM_yyyy_hh_mm_ss" + ".zip":
// "ZalWivo2024123456781123_05_03_2024_14_22_10.zip". rok: the year in the
// name; empty: the accounting year.
QString nazovArchivu(const QString& rok = QString());

// The year in a backup archive's file name ("…/ZalWivo2024…" gives "2024");
// empty when the name has none.
QString rokArchivu(const QString& archiv);

// Why a restore cannot take the archive as a file, before anything is made
// for it: it cannot be read, or it does not read whole (the directory, and
// every entry read to its end against its size and CRC: a copy cut short or
// changed), or it is a link or a second name where the rule of SafePath
// refuses them. A Slovak text naming the archive (the link) and saying what
// to do, its code in kod ("078" for a link or a second name; else left as
// given); empty when it reads whole. Reads the whole archive.
QString chybaArchivu(const QString& archiv, QString* kod = nullptr);

// The current organisation's folder: the parent of the folders of its
// master and of every year database.
QString priecinokOrganizacie();

// A working folder of a backup or a restore: a new folder
// <parent>/<prefix>XXXXXX (platform::WorkFolder), held by this running copy
// through an advisory lock on its file ".zamok" until the object removes it
// with its contents, the lock file last. A start-up finds by that lock
// whether a copy still works in it. The data go into udaje(), beside the
// lock file. Throws platform::InOutError (a refusal with its code where the
// rule refuses the parent).
class PracovnyPriecinok {
public:
    PracovnyPriecinok(const QString& parent, const QString& prefix);
    ~PracovnyPriecinok();
    PracovnyPriecinok(const PracovnyPriecinok&) = delete;
    PracovnyPriecinok& operator=(const PracovnyPriecinok&) = delete;

    QString path() const { return dir_.path(); }
    QString udaje() const;
    // The random part of the name, after the prefix.
    QString pripona() const { return pripona_; }
    // The safety archive made before the restore this folder serves; kept in
    // the lock file for a start-up that finds the restore cut off.
    void zapisatBezpecnostnuZalohu(const QString& archiv);
    // Removes it now, everything but the lock file first: 0, or the errno of
    // the first failure (what could go is gone, the lock file stays).
    int odstranit();
    // Kept when the object goes, as the record of a restore whose aside
    // folder could not be removed: the next start finds it free and does it.
    void ponechat();

private:
    platform::WorkFolder dir_;
    QString pripona_;
};

// The folder in which a restore keeps the live organisation folder while
// the restored one takes its place: ".<IČO>.pred-obnovou-<pripona>" in the
// database root, named after the restore's working folder.
QString odlozenyPriecinok(const QString& koren, const QString& ico, const QString& pripona);

// A database of the organisation that a backup cannot take: it is no
// database or it is damaged.
class PoskodenaDatabaza : public platform::PlainException {
public:
    PoskodenaDatabaza(const QString& subor, const QString& dovod);
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};

// Whether a file or folder of the organisation folder (its relative path)
// is of the kinds a backup takes and a restore accepts: the folders Master
// and WivoDB<year>, the master Master/Master.add and the year databases
// WivoDB<year>/WivoDB<year>.add.
bool patriDoZalohy(const QString& relativna, bool jePriecinok);

// Why an entry of an archive of the organisation ico
// ("12345678/WivoDB2024/WivoDB2024.add") may not be restored; empty when it
// may: the folder <ico>/ itself, or what patriDoZalohy takes below it.
QString nepovolenaPolozka(const QString& entry, const QString& ico);

// Fills the working folder (it must exist) for a backup: pracovny/<folder
// name>/... with what patriDoZalohy takes of the organisation folder (the
// rest, which no restore would accept, is left out). The master and every
// year database are consistent snapshots of their committed state, taken
// while they stay connected, each passing PRAGMA quick_check; one that is
// no database or is damaged throws PoskodenaDatabaza. A link or another
// special file anywhere refuses the backup (what it points to would be
// missing). Throws.
void pripravitPracovnyPriecinok(const QString& organizacia, const QString& pracovny);

// Fills the working folder for the safety archive before a restore: the
// organisation folder as a whole, every regular file except the databases'
// -wal, -shm and -journal companions. Databases are snapshots as above;
// one that is no database or is damaged is taken as its plain bytes (with
// its -wal and -journal) and named in the returned protocol, which is empty
// when every database was sound. Throws.
QString pripravitBezpecnostnuZalohu(const QString& organizacia, const QString& pracovny);

// Which part of the packing a progress report comes from.
enum class Faza { Balenie, Kontrola };
// Told on the packing thread after each entry; percent of the phase.
using Priebeh = std::function<void(Faza faza, const QString& entry, int percent)>;

// Packs the contents of pracovny into the folder ciel: written under a
// hidden temporary name there (".<nazov>.tmp-XXXXXX"), checked by reading
// every entry, flushed to the disk, then renamed to nazov without replacing
// an existing file ("…_2.zip", "…_3.zip", …). Returns the archive's path.
// A failure throws and leaves neither the archive nor the temporary file.
QString zabalit(const QString& pracovny, const QString& ciel, const QString& nazov, const Priebeh& priebeh = {});

// Why an unpacked organisation folder (strom, "…/12345678") may not take the
// place of the live one; empty when it may. It must hold Master/Master.add;
// every *.add in it must open with its tables and pass the quick check;
// every year database must carry an allowed version and the IČO ico; the
// master's active year must have its database in the folder.
QString skontrolovatStrom(const QString& strom, const QString& ico);

// The databases of an organisation folder (every file in it with the
// SQLite header, at any depth) as a restore finds them once this program's
// own connections to them are closed.
struct StavDatabaz {
    // Those another connection has open (db::isFileInUse), by relative path:
    // another user works in the organisation.
    QStringList obsadene;
    // Every database by relative path, with what changes whenever its data
    // change on the disk: the file's identity, size and a hash of its bytes,
    // and the size of its -wal. Taken after the check of that file, which
    // leaves a free file without a -wal.
    QMap<QString, QString> odtlacky;
};

// The state of the databases of the folder organizacia, each checked and
// then stamped. The caller's connections to them must be closed.
StavDatabaz zistitStavDatabaz(const QString& organizacia);

// The data modules' disconnect and the window's connect.
using Odpojit = std::function<void()>;
using Pripojit = std::function<bool()>;

struct Vymena {
    bool obnovene = false;        // the restored data are in place and connected
    bool povodneNaMieste = true;  // the live data are in place (the same as before)
    // Not swapped: another user has a database of the live folder open, or
    // changed one since pred was taken; dovod then tells only a failed
    // connect of the live data.
    bool inyPouzivatel = false;
    QString dovod;                // why not restored: a short Slovak text
    // A refusal the connect of the restored data met (a link, a right): its
    // sentence and code, told instead of dovod.
    QString odmietnutie;
    QString kod;
    QString odlozene;             // where the live data are when not in place
    // Restored, but the aside folder of the live data could not be removed
    // (whole or in part): where it is and why (the system's text).
    QString neodstranene;
    QString chybaOdstranenia;
};

// Puts the folder novy in the place of the live folder zivy (all on one
// file system): disconnect; the live databases checked again, right before
// the rename: when another connection has one open, or its data changed since
// pred (a user who worked and left meanwhile, whose work the safety archive
// made since pred lacks), nothing is moved and the live data are connected
// again. Then zivy renamed aside to odlozene (which must not exist), novy
// renamed in, connect. A connect that fails or throws: disconnect, the
// restored folder moved back to novy, zivy back in its place, connect again.
// The aside folder is removed after a good connect, through descriptors (a
// folder in it swapped for a link loses the link only); what could not be
// removed is told in neodstranene. The caller holds the
// organisation's lock file alone around it, so that no copy of the program
// opens the organisation between the check and the renames; the check
// finds the connections of programs that take no lock file.
Vymena vymenit(const QString& zivy, const QString& novy, const QString& odlozene, const Odpojit& odpojit,
               const Pripojit& pripojit, const StavDatabaz& pred);

// How vymenit connects the restored data: the hook is given the window's
// connect and returns its verdict. Empty (the default): the connect itself.
// Tests put a failing connect in its place.
void setPripojenieObnovenych(std::function<bool(const Pripojit&)> hook);
// Run by vymenit after its last check, right before the live folder is
// renamed aside. Empty (the default): nothing. Tests put another user's
// arrival there.
void setPredVymenou(std::function<void()> hook);

// What a start-up found of backups and restores that did not end (a run
// killed or crashed), by full paths.
struct Upratanie {
    QStringList odstranene;  // working folders nobody holds, removed
    QStringList vratene;     // live data put back into their missing place
    QStringList ponechane;   // kept: may hold the only copy of older data
    // Kept because other data than the restored ones took the organisation
    // folder's place meanwhile: aside folder, then the organisation folder.
    QList<QPair<QString, QString>> nahradene;
    // A missing organisation folder with several aside folders, none put
    // back: which holds the books in use is the user's to say.
    QMap<QString, QStringList> viacere;
    // Aside folders due to go (their data restored over, the safety archive
    // whole) whose removal failed: kept with their restore's record.
    struct Neodstraneny {
        QString priecinok;
        QString archiv; // the safety archive that holds their data
        QString dovod;  // the system's text of the failure
    };
    QList<Neodstraneny> neodstranene;
};

// Clears what backups, restores and upgrades cut off left: in the program
// folder the working folders "Database2-*" and the temporary files of the
// safety archives in ZalohaPriObnove/ and ZalohaPriInstall/
// (zip::removeLeftovers), in the database root koren the folders ".obnova-*"
// and ".<IČO>.pred-obnovou-*". A working folder is removed only when it has
// its lock file and no running copy (of any user) holds the lock
// (platform::removeAbandonedWorkFolders); others are left alone. An aside folder of a restore nobody runs
// any more: put back when its organisation folder is missing; removed only
// when the organisation folder holds the restored data (the restore's
// working folder has given them up) and the safety archive its restore
// recorded is there and sound (kept with that record when the removal
// fails); else kept. Every removal works through descriptors of the folders
// it opens, never following a link. Of several aside folders of one
// organisation whose folder is missing none is put back, as by
// vratitOdlozene.
Upratanie upratatPracovnePriecinky(const QString& programovy, const QString& koren);

// What upratatPracovnePriecinky found, told to the user: one paragraph per
// folder put back or kept; empty when there is nothing to tell.
QString textUpratania(const Upratanie& u);

// What a restore whose data went live tells of the aside folder priecinok it
// could not remove (dovod: the system's text of the failure).
QString textNeodstranenehoPriecinka(const QString& priecinok, const QString& dovod);

// The live data of the organisation folder zivy that a restore cut off
// between its two renames left aside, put back into their place when that
// is missing, so that no connect makes an empty organisation in place of
// one whose data lie aside. Only a single aside folder goes back: of several,
// none does and chyba names them. When another copy puts them back first,
// they are in place and nothing is told. The caller holds the organisation's
// lock file (shared will do: no restore of it then runs its renames).
struct Vratenie {
    bool vratene = false; // they came back into zivy
    QString chyba;        // why they could not: a Slovak sentence; empty otherwise
};
Vratenie vratitOdlozene(const QString& zivy);

// Run right before an aside folder is renamed back into its organisation
// folder's place, by vratitOdlozene and by upratatPracovnePriecinky. Empty
// (the default): nothing. Tests put another copy's put-back there.
void setPredVratenim(std::function<void()> hook);

} // namespace zaloha
