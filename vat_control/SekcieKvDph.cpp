#include "SekcieKvDph.h"

#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "KvDphPravidla.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "WorkTableU.h"

#include <utility>

namespace kvdph {

namespace {

using Dotaz = db::Statement (CSQLCommand::*)(const QString&, const QString&) const;
using Tvorca = WorkTable* (WorkTablesKontrolnyVykaz::*)(db::Connection&, QObject*, const QString&);
using Plnic = void (WorkTablesKontrolnyVykaz::*)(db::Query&, WorkTable*);
using IndexSubor = QString (CGlobalVar::*)() const;

// How one section is built: its query, creator, filler and index file.
// D.2 has neither query nor filler.
struct Sekcia {
    Dotaz dotaz = nullptr;
    Tvorca tvorca = nullptr;
    Plnic plnic = nullptr;
    IndexSubor index = nullptr;
};

Sekcia sekcia(const QString& kod, bool v2025)
{
    using C = CSQLCommand;
    using T = WorkTablesKontrolnyVykaz;
    using G = CGlobalVar;
    if (kod == QLatin1String("A1"))
        return {&C::getSelectbTableA12025, &T::CreateAdsTableTbTableA1, &T::setAdsTableTbTableA1,
                &G::getKontrVykazDPHTbA1IndexFileName};
    if (kod == QLatin1String("A2"))
        return {&C::getSelectbTableA22021, &T::CreateAdsTableTbTableA2, &T::setAdsTableTbTableA2,
                &G::getKontrVykazDPHTbA2IndexFileName};
    if (kod == QLatin1String("B1"))
        return {v2025 ? &C::getSelectbTableB12025 : &C::getSelectbTableB12021, &T::CreateAdsTableTbTableB1,
                &T::setAdsTableTbTableB1, &G::getKontrVykazDPHTbB1IndexFileName};
    if (kod == QLatin1String("B2"))
        return {v2025 ? &C::getSelectbTableB22025 : &C::getSelectbTableB22021, &T::CreateAdsTableTbTableB2,
                v2025 ? &T::setAdsTableTbTableB22025 : &T::setAdsTableTbTableB2, &G::getKontrVykazDPHTbB2IndexFileName};
    if (kod == QLatin1String("B31"))
        return {v2025 ? &C::getSelectbTableB312025 : &C::getSelectbTableB312021, &T::CreateAdsTableTbTableB31,
                v2025 ? &T::setAdsTableTbTableB312025 : &T::setAdsTableTbTableB31,
                &G::getKontrVykazDPHTbB31IndexFileName};
    if (kod == QLatin1String("B32"))
        return {v2025 ? &C::getSelectbTableB322025 : &C::getSelectbTableB322021, &T::CreateAdsTableTbTableB32,
                v2025 ? &T::setAdsTableTbTableB322025 : &T::setAdsTableTbTableB32,
                &G::getKontrVykazDPHTbB32IndexFileName};
    if (kod == QLatin1String("C1"))
        return {&C::getSelectbTableC12021, &T::CreateAdsTableTbTableC12021, &T::setAdsTableTbTableC12021,
                &G::getKontrVykazDPHTbC1IndexFileName};
    if (kod == QLatin1String("C2"))
        return {&C::getSelectbTableC22021, &T::CreateAdsTableTbTableC22021, &T::setAdsTableTbTableC22021,
                &G::getKontrVykazDPHTbC2IndexFileName};
    if (kod == QLatin1String("D1"))
        return {&C::getSelectbTableD12025, &T::CreateAdsTableTbTableD1, &T::setAdsTableTbTableD1,
                &G::getKontrVykazDPHTbD1IndexFileName};
    return {nullptr, &T::CreateAdsTableTbTableD2, nullptr, &G::getKontrVykazDPHTbD2IndexFileName};
}

QString indexSubor(const QString& kod)
{
    return (CGlobalVar::instance().*sekcia(kod, false).index)();
}

QString menoTabulky(const QString& kod)
{
    return CGlobalVar::instance().getTempTbTableKontVykDPHAdsTableName() + kod;
}

bool jeNazovSekcie(const QString& meno)
{
    for (const QString& kod : kodySekcii())
        if (meno.compare(menoTabulky(kod), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Drops and frees the tables of the owner that are neither in use nor
// parked under a section's name.
void upratat(QObject* vlastnik, const QList<WorkTable*>& okrem)
{
    for (WorkTable* t : vlastnik->findChildren<WorkTable*>(Qt::FindDirectChildrenOnly)) {
        // An object renamed in a transaction that was rolled back holds the
        // name of a table in use: it stays, so that this table is not
        // dropped with it.
        if (okrem.contains(t) || jeNazovSekcie(t->tableName()))
            continue;
        try {
            t->drop();
            delete t;
        } catch (const std::exception&) {
            // Still read by someone: the next build or zrusit tries again.
        }
    }
}

} // namespace

Sekcie::Sekcie(db::Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
}

// The tables go with their objects, which are children of this one.
Sekcie::~Sekcie() = default;

void Sekcie::nacitat(const QString& tmFrom, const QString& tmTo, bool v2025)
{
    CControlTempTable& ctt = CControlTempTable::instance();
    // What an earlier failed build could not drop.
    upratat(this, tabulky_.values());
    QHash<QString, WorkTable*> nove;
    QHash<QString, QString> docasne; // kod -> the name the new table is made under

    // The tables of this build go; the staged names only, never the names
    // of the tables in use.
    const auto zahodit = [&] {
        for (auto it = nove.cbegin(); it != nove.cend(); ++it)
            if (it.value()->tableName() != docasne.value(it.key())) {
                try {
                    connection_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.")
                                     + db::quoteIdentifier(docasne.value(it.key())));
                } catch (const std::exception&) {
                    // Goes with the connection.
                }
            }
        upratat(this, tabulky_.values());
    };

    // Each section is made and filled beside the table in use.
    QString kod;
    try {
        for (const QString& k : kodySekcii()) {
            kod = k;
            const Sekcia s = sekcia(k, v2025);
            const QString meno = worktable::stampedName(menoTabulky(k) + QLatin1Char('_'));
            docasne.insert(k, meno);
            if (!s.dotaz) {
                nove.insert(k, (ctt.*s.tvorca)(connection_, this, meno));
                continue;
            }
            const db::Statement st = (CSQLCommand::instance().*s.dotaz)(tmFrom, tmTo);
            if (st.sql.isEmpty())
                throw platform::ConvertError(QStringLiteral("Nesprávne obdobie: '%1' - '%2'").arg(tmFrom, tmTo));
            db::Query q = sqlcmd::openQuery(connection_, st);
            q.next();
            WorkTable* t = (ctt.*s.tvorca)(connection_, this, meno);
            nove.insert(k, t);
            (ctt.*s.plnic)(q, t);
        }
    } catch (const std::exception& e) {
        zahodit();
        rethrowWrapped(e, QStringLiteral("TFKonVykDph2025.createTable") + kod);
    }

    // All ten or none: the tables in use give way to the new ones in one
    // transaction. A table of the name that is not ours goes as well, so
    // that it cannot stop the rename.
    try {
        db::Transaction transaction(connection_);
        for (const QString& k : kodySekcii()) {
            kod = k;
            if (WorkTable* stara = tabulky_.value(k))
                stara->deleteIndexFile(indexSubor(k));
            connection_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(menoTabulky(k)));
        }
        for (const QString& k : kodySekcii()) {
            kod = k;
            WorkTable* t = nove.value(k);
            t->rename(menoTabulky(k));
            const QString kluc = klucSekcie(k);
            t->addIndex(indexSubor(k), kluc, {kluc});
        }
        transaction.commit();
    } catch (const std::exception& e) {
        // Rolled back: the tables in use stand as they were.
        zahodit();
        rethrowWrapped(e, QStringLiteral("TFKonVykDph2025.createTable") + kod);
    }

    // The objects of the old tables no longer hold a table of their name.
    const QList<WorkTable*> stare = tabulky_.values();
    tabulky_ = nove;
    qDeleteAll(stare);
    emit nacitane();
}

WorkTable* Sekcie::tabulka(const QString& kod) const
{
    return tabulky_.value(kod);
}

void Sekcie::zrusit()
{
    const QHash<QString, WorkTable*> tabulky = std::exchange(tabulky_, {});
    for (auto it = tabulky.cbegin(); it != tabulky.cend(); ++it) {
        it.value()->deleteIndexFile(indexSubor(it.key()));
        it.value()->drop();
    }
    qDeleteAll(tabulky);
    // Nothing of the section names is left to protect now.
    upratat(this, {});
    qDeleteAll(findChildren<WorkTable*>(Qt::FindDirectChildrenOnly));
}

} // namespace kvdph
