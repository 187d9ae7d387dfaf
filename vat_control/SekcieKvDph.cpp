#include "SekcieKvDph.h"

#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "KvDphPravidla.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "WorkTableOrder.h"
#include "WorkTableU.h"

#include <utility>

namespace kvdph {

namespace {

using Dotaz = db::Statement (CSQLCommand::*)(const QString&, const QString&) const;
using Tvorca = WorkTable* (WorkTablesKontrolnyVykaz::*)(db::Connection&, QObject*, const QString&);
using Plnic = void (WorkTablesKontrolnyVykaz::*)(db::Query&, WorkTable*);
using PlnicPoRiadkoch = void (WorkTablesKontrolnyVykaz::*)(db::Query&, WorkTable*,
                                                           const WorkTablesKontrolnyVykaz::PoRiadku&);
using IndexSubor = QString (CGlobalVar::*)() const;

// How one section is built: its query, creator, filler and index file.
// D.2 has neither query nor filler. B.3.2's filler also hands each row on
// (plnicPoRiadkoch), for the documents behind it.
struct Sekcia {
    Dotaz dotaz = nullptr;
    Tvorca tvorca = nullptr;
    Plnic plnic = nullptr;
    IndexSubor index = nullptr;
    PlnicPoRiadkoch plnicPoRiadkoch = nullptr;
};

Sekcia sekcia(const QString& kod, const Profil& profil)
{
    using C = CSQLCommand;
    using T = WorkTablesKontrolnyVykaz;
    using G = CGlobalVar;
    const bool do2020 = profil.dotazy == Dotazy::Do2020;
    const bool od2025 = profil.dotazy == Dotazy::Od2025;
    // B.1 to B.3.2 in their 2025 variant; the other members always take 2021's.
    const bool v2025 = od2025 && profil.b2025;
    if (kod == QLatin1String("A1"))
        return {do2020 ? &C::getSelectbTableA1 : od2025 ? &C::getSelectbTableA12025 : &C::getSelectbTableA12021,
                &T::CreateAdsTableTbTableA1, &T::setAdsTableTbTableA1, &G::getKontrVykazDPHTbA1IndexFileName};
    if (kod == QLatin1String("A2"))
        return {do2020 ? &C::getSelectbTableA2 : &C::getSelectbTableA22021, &T::CreateAdsTableTbTableA2,
                &T::setAdsTableTbTableA2, &G::getKontrVykazDPHTbA2IndexFileName};
    if (kod == QLatin1String("B1"))
        return {do2020 ? &C::getSelectbTableB1 : v2025 ? &C::getSelectbTableB12025 : &C::getSelectbTableB12021,
                &T::CreateAdsTableTbTableB1, &T::setAdsTableTbTableB1, &G::getKontrVykazDPHTbB1IndexFileName};
    if (kod == QLatin1String("B2"))
        return {do2020 ? &C::getSelectbTableB2 : v2025 ? &C::getSelectbTableB22025 : &C::getSelectbTableB22021,
                &T::CreateAdsTableTbTableB2, v2025 ? &T::setAdsTableTbTableB22025 : &T::setAdsTableTbTableB2,
                &G::getKontrVykazDPHTbB2IndexFileName};
    if (kod == QLatin1String("B31"))
        return {do2020 ? &C::getSelectbTableB31 : v2025 ? &C::getSelectbTableB312025 : &C::getSelectbTableB312021,
                &T::CreateAdsTableTbTableB31, v2025 ? &T::setAdsTableTbTableB312025 : &T::setAdsTableTbTableB31,
                &G::getKontrVykazDPHTbB31IndexFileName};
    if (kod == QLatin1String("B32")) {
        Plnic plnic = &T::setAdsTableTbTableB32;
        PlnicPoRiadkoch poRiadkoch = &T::setAdsTableTbTableB32;
        if (v2025) {
            plnic = &T::setAdsTableTbTableB322025;
            poRiadkoch = &T::setAdsTableTbTableB322025;
        }
        return {do2020 ? &C::getSelectbTableB32 : v2025 ? &C::getSelectbTableB322025 : &C::getSelectbTableB322021,
                &T::CreateAdsTableTbTableB32, plnic, &G::getKontrVykazDPHTbB32IndexFileName, poRiadkoch};
    }
    if (kod == QLatin1String("C1"))
        return do2020 ? Sekcia{&C::getSelectbTableC1, &T::CreateAdsTableTbTableC1, &T::setAdsTableTbTableC1,
                               &G::getKontrVykazDPHTbC1IndexFileName}
                      : Sekcia{&C::getSelectbTableC12021, &T::CreateAdsTableTbTableC12021,
                               &T::setAdsTableTbTableC12021, &G::getKontrVykazDPHTbC1IndexFileName};
    if (kod == QLatin1String("C2"))
        return do2020 ? Sekcia{&C::getSelectbTableC2, &T::CreateAdsTableTbTableC2, &T::setAdsTableTbTableC2,
                               &G::getKontrVykazDPHTbC2IndexFileName}
                      : Sekcia{&C::getSelectbTableC22021, &T::CreateAdsTableTbTableC22021,
                               &T::setAdsTableTbTableC22021, &G::getKontrVykazDPHTbC2IndexFileName};
    if (kod == QLatin1String("D1"))
        return {do2020 ? &C::getSelectbTableD1 : od2025 ? &C::getSelectbTableD12025 : &C::getSelectbTableD12021,
                &T::CreateAdsTableTbTableD1, &T::setAdsTableTbTableD1, &G::getKontrVykazDPHTbD1IndexFileName};
    return {nullptr, &T::CreateAdsTableTbTableD2, nullptr, &G::getKontrVykazDPHTbD2IndexFileName};
}

QString indexSubor(const QString& kod)
{
    // The index files are the same in every profile.
    return (CGlobalVar::instance().*sekcia(kod, profilDo2020()).index)();
}

// The grid's index of a new section table on its key field: the index the
// table's addIndex would make (name and expressions of the list forms), made
// at once, as the table is fresh and has no index of that name to replace.
void pridatIndex(WorkTable& tabulka, const QString& kod)
{
    const QString kluc = klucSekcie(kod);
    // Every layout has its key field; a missing one fails in the statement.
    const WorkColumn* stlpec = tabulka.column(kluc);
    const bool keyed = stlpec && stlpec->type == ftString
                       && tabulka.textCollation().compare(QLatin1String("SLOVAK"), Qt::CaseInsensitive) == 0;
    const QString meno = stlpec ? stlpec->name : kluc;
    const QStringList vyrazy = ui::orderTermExpressions(ui::OrderTerm{meno}, meno, keyed);
    tabulka.connection().exec(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                                  .arg(db::quoteIdentifier(ui::indexName(indexSubor(kod), kluc)),
                                       db::quoteIdentifier(tabulka.tableName()), vyrazy.join(QStringLiteral(", "))));
}

QString menoTabulky(const QString& kod)
{
    return CGlobalVar::instance().getTempTbTableKontVykDPHAdsTableName() + kod;
}

// The build's own transaction. Only temporary tables are written, which need
// no lock on the database file, so none is taken up front and other users
// may save meanwhile.
class Savepoint {
public:
    explicit Savepoint(db::Connection& c) : c_(c) { c_.exec(QStringLiteral("SAVEPOINT kvdph_sekcie")); }
    ~Savepoint()
    {
        if (open_)
            rollback();
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release()
    {
        c_.exec(QStringLiteral("RELEASE kvdph_sekcie"));
        open_ = false;
    }
    void rollback() noexcept
    {
        open_ = false;
        try {
            c_.exec(QStringLiteral("ROLLBACK TO kvdph_sekcie"));
            c_.exec(QStringLiteral("RELEASE kvdph_sekcie"));
        } catch (const std::exception&) {
            // A failure that ended the transaction itself has rolled it back.
        }
    }

private:
    db::Connection& c_;
    bool open_ = true;
};

} // namespace

Sekcie::Sekcie(db::Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
}

// The tables go with their objects, which are children of this one.
Sekcie::~Sekcie() = default;

void Sekcie::nacitat(const QString& tmFrom, const QString& tmTo, const Profil& profil)
{
    CControlTempTable& ctt = CControlTempTable::instance();
    QHash<QString, WorkTable*> nove;
    QHash<qint64, QStringList> doklady;
    QString kod;
    // All ten or none, in one transaction: the tables in use give way first
    // and the new ones are made under their names (a rename would rewrite
    // and reread the whole temporary schema); after a failure the rollback
    // brings the tables in use back as they were.
    Savepoint transaction(connection_);
    try {
        for (const QString& k : kodySekcii()) {
            kod = k;
            // With its indexes; a table of the name that is not ours goes as well.
            connection_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(menoTabulky(k)));
        }
        // The tables first and their indexes last: the section queries then
        // run with no change of the schema between them.
        for (const QString& k : kodySekcii()) {
            kod = k;
            nove.insert(k, (ctt.*sekcia(k, profil).tvorca)(connection_, this, menoTabulky(k)));
        }
        for (const QString& k : kodySekcii()) {
            kod = k;
            const Sekcia s = sekcia(k, profil);
            if (!s.dotaz)
                continue;
            const db::Statement st = (CSQLCommand::instance().*s.dotaz)(tmFrom, tmTo);
            if (st.sql.isEmpty())
                throw platform::ConvertError(QStringLiteral("Nesprávne obdobie: '%1' - '%2'").arg(tmFrom, tmTo));
            db::Query q = sqlcmd::openQuery(connection_, st);
            q.next();
            if (!s.plnicPoRiadkoch) {
                (ctt.*s.plnic)(q, nove.value(k));
                continue;
            }
            // The documents of each row are taken as the row is written, in
            // the same single run of the query.
            QStringList dokladyRiadkov;
            (ctt.*s.plnicPoRiadkoch)(q, nove.value(k), [&dokladyRiadkov](const SourceRow& riadok) {
                dokladyRiadkov << riadok.text(QStringLiteral("Doklady"));
            });
            // One row was added per query row, in its order.
            db::Query riadky(connection_,
                             QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(nove.value(k)->sqlName()));
            for (const QString& zoznam : std::as_const(dokladyRiadkov)) {
                if (!riadky.next())
                    break;
                QStringList cisla = zoznam.split(QLatin1Char(','), Qt::SkipEmptyParts);
                cisla.sort();
                doklady.insert(riadky.asInt64(0), cisla);
            }
        }
        for (const QString& k : kodySekcii()) {
            kod = k;
            pridatIndex(*nove.value(k), k);
        }
        transaction.release();
    } catch (const std::exception& e) {
        // The new objects are freed while their tables are still there, so
        // that each drops its own (one whose table was never made drops
        // nothing); the rollback then brings back the tables in use.
        const QList<WorkTable*> vPouziti = tabulky_.values();
        for (WorkTable* t : findChildren<WorkTable*>(Qt::FindDirectChildrenOnly))
            if (!vPouziti.contains(t))
                delete t;
        transaction.rollback();
        rethrowWrapped(e, profil.trieda + QStringLiteral(".createTable") + kod);
    }

    // The objects of the old tables no longer hold a table of their name.
    const QList<WorkTable*> stare = tabulky_.values();
    tabulky_ = nove;
    dokladyB32_ = doklady;
    qDeleteAll(stare);
    emit nacitane();
}

WorkTable* Sekcie::tabulka(const QString& kod) const
{
    return tabulky_.value(kod);
}

void Sekcie::zrusit()
{
    dokladyB32_.clear();
    const QHash<QString, WorkTable*> tabulky = std::exchange(tabulky_, {});
    for (auto it = tabulky.cbegin(); it != tabulky.cend(); ++it) {
        it.value()->deleteIndexFile(indexSubor(it.key()));
        it.value()->drop();
    }
    qDeleteAll(findChildren<WorkTable*>(Qt::FindDirectChildrenOnly));
}

} // namespace kvdph
