#pragma once
#include <QString>

#include <functional>

// The work of the backup and the restore of an organisation's data, without
// windows: the archive's name, the working folder filled from snapshots, the
// packing with its check, the checks of an unpacked archive and the swap of
// the organisation folder with its undo. The main window and the archive
// window (TFArchivacia) put the dialogs around it.
namespace zaloha {

// getZalohaNamePrepozition + the program's version without dots + "_" +
// CGlobalVar::now() as "dd_MM_yyyy_hh_mm_ss" + ".zip":
// "ZalWivo2024123456781123_05_03_2024_14_22_10.zip".
QString nazovArchivu();

// The current organisation's folder: the parent of the folders of its
// master and of every year database.
QString priecinokOrganizacie();

// Fills the working folder (it must exist) with the organisation folder as a
// whole: pracovny/<folder name>/... The master (Master/Master.add) and every
// year database (WivoDB<year>/WivoDB<year>.add) are consistent snapshots of
// their committed state, taken while they stay connected; every other
// regular file is copied as it is, except the databases' -wal, -shm and
// -journal companions. A link or another special file refuses the backup
// (what it points to would be missing). Throws.
void pripravitPracovnyPriecinok(const QString& organizacia, const QString& pracovny);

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

// The data modules' disconnect and the window's connect.
using Odpojit = std::function<void()>;
using Pripojit = std::function<bool()>;

struct Vymena {
    bool obnovene = false;        // the restored data are in place and connected
    bool povodneNaMieste = true;  // the live data are in place (the same as before)
    QString dovod;                // why not restored: a short Slovak text
    QString odlozene;             // where the live data are when not in place
};

// Puts the folder novy in the place of the live folder zivy (both on one
// file system): disconnect, zivy renamed aside, novy renamed in, connect.
// A connect that fails or throws: disconnect, the restored folder moved
// back to novy, zivy back in its place, connect again. The aside folder is
// removed after a good connect.
Vymena vymenit(const QString& zivy, const QString& novy, const Odpojit& odpojit, const Pripojit& pripojit);

// How vymenit connects the restored data: the hook is given the window's
// connect and returns its verdict. Empty (the default): the connect itself.
// Tests put a failing connect in its place.
void setPripojenieObnovenych(std::function<bool(const Pripojit&)> hook);

} // namespace zaloha
