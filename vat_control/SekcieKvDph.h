#pragma once
#include "ProfilKvDph.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class WorkTable;
namespace db { class Connection; }

namespace kvdph {

// The ten section tables of a control statement ("#TempTbTable" + code) on
// the year connection, each with its index (the section's index file of
// CGlobalVar, the key field as tag and key). nacitat builds all ten for a
// period or none, in one transaction that takes no lock on the database
// file: after a failure the old tables stand unchanged and the failure is
// raised again with its trail (" - <class> >><member>.createTable<kod>", the
// member being the profile's class).
// D.2 is made empty.
class Sekcie : public QObject {
    Q_OBJECT
public:
    explicit Sekcie(db::Connection& connection, QObject* parent = nullptr);
    ~Sekcie() override;

    // The queries, creators and fillers of the member's profile.
    void nacitat(const QString& tmFrom, const QString& tmTo, const Profil& profil);
    // The section's table; null before the first nacitat.
    WorkTable* tabulka(const QString& kod) const;
    bool maTabulky() const { return !tabulky_.isEmpty(); }
    // The cash documents behind each B.3.2 row of the last build, by the
    // row's rowid in its table (which an edit of the row keeps), numbers
    // sorted.
    const QHash<qint64, QStringList>& dokladyB32() const { return dokladyB32_; }
    // Drops the ten tables and their indexes (the form's closing).
    void zrusit();

signals:
    // The tables were replaced (grids attach to the new ones).
    void nacitane();

private:
    db::Connection& connection_;
    QHash<QString, WorkTable*> tabulky_;
    QHash<qint64, QStringList> dokladyB32_;
};

} // namespace kvdph
