#pragma once
#include <QList>
#include <QString>

#include <cerrno>

namespace platform { class LockFileError; }

// One organisation of an installation: the folder below the database root
// named by its IČO, with the name and municipality code of its master
// database's organisation record.
struct TOrganizacia {
    QString ico;     // eight digits, the folder's name
    QString nazov;   // the name shown and looked up; distinct within a list
    QString kodObce; // shown only
};

namespace organizacie {

// The organisations below the database root given (".../Database/Ver<NN>"):
// every folder named by eight digits, in Slovak order of their names. An
// organisation whose record has no name (or whose master is missing or
// unreadable) is listed under its IČO; a name that several carry is followed
// by " (<IČO>)" so that each name finds one entry. A missing root gives an
// empty list. The masters are only read (read-only connections): nothing of
// them is written, their journal mode and file mode stay as they are.
QList<TOrganizacia> zoznamOrganizacii(const QString& root);

// The master database file of an organisation below root:
// root/<ico>/Master/Master.add.
QString masterFile(const QString& root, const QString& ico);

// The lock file of an organisation below root: root/<ico>.zamok, beside its
// folder, so that a restore that moves the folder aside never moves it.
// Every running copy of the program holds it shared while it has the
// organisation's databases connected; a restore and the update tool hold it
// alone while they replace or upgrade them (platform::SharedFileLock).
QString zamokOrganizacie(const QString& root, const QString& ico);
// The same for the organisation's folder itself (".../Ver<NN>/<ico>").
QString zamokOrganizacie(const QString& organizationFolder);
// A lock file is made for the owner, group and mode of the organisation's
// master (masterFile), so that every user who may work in its databases
// may open it; before there is a master, for those of the database root.

// The error box's code of a lock file that cannot be used.
QString kodZamku();
// Why the lock file cannot be used, the start of every refusal for it:
// "Súbor zámku organizácie <file> sa nedá otvoriť (<why>)".
QString zamokSaNedaOtvorit(const platform::LockFileError& e);
// What the user has it made right with: one sentence. A lock file that is
// no file of its own (a link, a second name of another file, a folder) is
// only to be removed: an owner or mode given to it would go to the file it
// leads to. err is the LockFileError's error; the default is a file that
// this user may not use.
QString opravaZamku(int err = EACCES);
// The whole text of a lock file that cannot be used, with what did not
// happen for it (dosledok, "organizácia sa preto neotvorila"): a link or a
// second name the rule met on the way to it (a name another member swapped)
// is told by the rule's own sentence naming it, the rest by
// zamokSaNedaOtvorit and opravaZamku.
QString textZamku(const platform::LockFileError& e, const QString& dosledok);
// Its code: the rule's own (078) for what it met on the way, else kodZamku().
QString kodZamku(const platform::LockFileError& e);

} // namespace organizacie
