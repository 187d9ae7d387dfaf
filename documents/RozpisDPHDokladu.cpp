/*
 * Keeps the VAT breakdown of one open document in two temporary work tables: zoznam_, registered
 * in CGlobalVar and edited by the forms, and povod_, the rows as they were loaded. otvorit fills
 * both; for a duplicate, duplovatZoznamRozpisDPH fills the first from another document. Edits
 * touch the first table alone, so matching the two by ID tells what was changed, added or removed.
 * hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod reports that, and AdsTableZoznamRozpisDPHPost
 * turns it into statements for the save. The free functions at the end find the tax period, check
 * VAT types against it and hand the sums to the posting.
 */
#include "RozpisDPHDokladu.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"

#include <optional>

namespace {

const QString kZoznamStem = QStringLiteral("#TempZoznamRozpisDPHAdsTableName");
// The document ID that stands for a document not stored yet: the open methods then make an empty
// table and run no query.
const QString kNovyDoklad = QStringLiteral("-1");

QString location(const char* method)
{
    return QStringLiteral("RozpisDPHDokladu.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}


} // namespace

RozpisDPHDokladu::RozpisDPHDokladu(QObject* owner)
    : owner_(owner)
{
}

RozpisDPHDokladu::~RozpisDPHDokladu()
{
    // An exception leaving a destructor would end the program, so a failing drop is swallowed
    // here. An owner that needs to see the error calls zatvorit() itself beforehand.
    try {
        zatvorit();
    } catch (const std::exception&) {
        // The connection is gone; the tables went with it.
    }
}

void RozpisDPHDokladu::openZoznamRozpisDPH(const QString& TableID, const QString& TableInID)
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        // The table of the document opened before (this one's or another's).
        if (auto* stary = qobject_cast<WorkTable*>(gv.getAdsTableZoznamRozpisDPH())) {
            // Done before the registration is destroyed, while the old table object still exists
            // and CGlobalVar still has the index file's name. zatvorit() keeps the same order.
            stary->deleteIndexFile(gv.getZoznamRozpisDPHIndexFileName());
            QPointer<WorkTable> p(stary);
            worktable::dropAndDelete(p);
        }
        gv.destroyAdsTableZoznamRozpisDPH();
        // Covers a table of this object that is no longer the registered one. If both were the
        // same object, the QPointer turned null when it was deleted and does not point at freed
        // memory.
        worktable::dropAndDelete(zoznam_);

        // Nothing is purged here: rows of other users' open documents are theirs.
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString name = worktable::stampedName(kZoznamStem);
        gv.setTempZoznamRozpisDPHAdsTableName(name);
        zoznam_ = CControlTempTable::instance().CreateAdsZoznamRozpisDPH(connection(), owner_, name);
        gv.setAdsTableZoznamRozpisDPH(zoznam_);
        // The table is registered before its rows are read. When the reading fails it stays
        // registered, and the next opening or zatvorit() drops it.
        if (TableInID != kNovyDoklad) {
            db::Query q = sqlcmd::openQuery(connection(), sql.getRozpisDPH(TableID, TableInID, QString()));
            CControlTempTable::instance().setAdsTableZoznamRozpisDPH2(q, zoznam_);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openZoznamRozpisDPH"));
    }
}

void RozpisDPHDokladu::openAdsTableZoznamRozpisDPHPovod(const QString& TableID, const QString& TableInID)
{
    try {
        worktable::dropAndDelete(povod_);
        // This name is not stamped, so a table of that name may already exist on the connection.
        // The prefix temp. limits the drop to temporary tables; a stored table of the same name is
        // not touched.
        const QString name = CGlobalVar::instance().getTempZoznamRozpisDPHPovodAdsTableName();
        // A copy left by an editor whose object still lives elsewhere.
        connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(name));
        povod_ = CControlTempTable::instance().CreateAdsZoznamRozpisDPH(connection(), owner_, name);
        if (TableInID != kNovyDoklad) {
            db::Query q = sqlcmd::openQuery(connection(),
                                            CSQLCommand::instance().getRozpisDPH(TableID, TableInID, QString()));
            CControlTempTable::instance().setAdsTableZoznamRozpisDPH(q, povod_);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openAdsTableZoznamRozpisDPHPovod"));
    }
}

void RozpisDPHDokladu::otvorit(const QString& TableID, const QString& TableInID)
{
    // Has to be a named object: it holds the view until the function returns, across the queries
    // of both calls. A nameless one would end at once.
    const db::ReadTransaction jedenPohlad(connection());
    openZoznamRozpisDPH(TableID, TableInID);
    openAdsTableZoznamRozpisDPHPovod(TableID, TableInID);
}

// Reads the source rows into memory and closes that query before the work table is written. povod_
// is not touched here; the copies still count as new, since an ID below zero is never taken for a
// loaded row.
void RozpisDPHDokladu::duplovatZoznamRozpisDPH(const QString& TableID, const QString& sourceID,
                                               const QString& newID)
{
    try {
        // The shared table, empty, as for a new document.
        openZoznamRozpisDPH(TableID, kNovyDoklad);

        struct Riadok {
            QString Popis, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan;
        };
        QList<Riadok> zdroj;
        const CSQLCommand& sql = CSQLCommand::instance();
        {
            db::Query q = sqlcmd::openQuery(connection(), sql.getRozpisDPH(TableID, sourceID, QString()));
            const SourceRow r(q);
            while (q.next())
                zdroj.append({r.text(QStringLiteral("Popis")), r.text(QStringLiteral("ZakladDane")),
                              r.text(QStringLiteral("SadzdbaDane")), r.text(QStringLiteral("SumaDPH")),
                              r.text(QStringLiteral("SadzbaDPHID")), r.text(QStringLiteral("DanTyp")),
                              r.text(QStringLiteral("PrenesDanPov"), SourceKind::Logical),
                              r.text(QStringLiteral("OdpDan"), SourceKind::Logical)});
        }
        // Each copy under a provisional ID; the save of the document inserts it.
        for (const Riadok& r : zdroj)
            CControlTempTable::instance().setAdsTableZoznamRozpisDPH3(
                QString::number(dalsieDocasneID(zoznam_)), r.Popis, TableID, newID, r.ZakladDane, r.SadzdbaDane,
                r.SumaDPH, r.SadzbaDPHID, r.DanTyp, r.PrenesDanPov, r.OdpDan, zoznam_);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("duplovatZoznamRozpisDPH"));
    }
}

// Columns compared with IS treat two NULLs as equal. With = the test would give NULL, and an
// untouched row with an empty rate would look changed.
bool RozpisDPHDokladu::hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod() const
{
    try {
        // Without both tables there is nothing to compare: rows in the shared table alone count as
        // a change, and no shared table counts as none.
        if (!worktable::isOpen(zoznam_) || !worktable::isOpen(povod_))
            return worktable::isOpen(zoznam_) && zoznam_->rowCount() > 0;
        const QString z = zoznam_->sqlName();
        const QString p = povod_->sqlName();
        // Texts compare as texts (BINARY: a change of case is a change);
        // an absent text is the empty one and an absent flag is false.
        const QString rovnaky = QStringLiteral(
            "p.ID = z.ID"
            " AND COALESCE(p.Popis, '') = COALESCE(z.Popis, '') COLLATE BINARY"
            " AND COALESCE(p.ZakladDane, '') = COALESCE(z.ZakladDane, '') COLLATE BINARY"
            " AND p.SadzdbaDane IS z.SadzdbaDane"
            " AND COALESCE(p.SumaDPH, '') = COALESCE(z.SumaDPH, '') COLLATE BINARY"
            " AND p.SadzbaDPHID IS z.SadzbaDPHID"
            " AND COALESCE(p.DanTyp, '') = COALESCE(z.DanTyp, '') COLLATE BINARY"
            " AND COALESCE(p.PrenesDanPov, 0) = COALESCE(z.PrenesDanPov, 0)"
            " AND COALESCE(p.OdpDan, 0) = COALESCE(z.OdpDan, 0)");
        // The first half finds rows added or altered, the second rows removed, where the ID is
        // enough. Loaded 12 and 15, then 12 edited, 15 deleted and -1 added: the first half yields
        // 12 and -1, the second 15. One difference decides, hence LIMIT 1. The three-argument
        // arg() fills the markers in one pass, so a percent sign inside a name is not taken for
        // another marker.
        const QString sqlText =
            QStringLiteral("SELECT 1 FROM %1 z WHERE NOT EXISTS (SELECT 1 FROM %2 p WHERE %3)"
                           " UNION ALL SELECT 1 FROM %2 p WHERE NOT EXISTS (SELECT 1 FROM %1 z WHERE z.ID = p.ID)"
                           " LIMIT 1")
                .arg(z, p, rovnaky);
        db::Query q(connection(), sqlText);
        return q.next();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod"));
    }
}

// Only adds statements to the script; running them is up to the caller, and the work tables stay
// as they are. Loaded 12 and 15, now 12 and -1: 12 is written with its ID, -1 with an empty ID,
// which makes it an insert, and 15 gets a delete.
void RozpisDPHDokladu::AdsTableZoznamRozpisDPHPost(db::Script& script, const QString& TableInID) const
{
    try {
        if (!worktable::isOpen(zoznam_))
            return;
        const CSQLCommand& sql = CSQLCommand::instance();
        {
            // A loaded row is updated by its ID (the save fails when someone
            // removed it meanwhile); a row under a provisional ID, or one
            // added otherwise, is new and gets its ID from the insert.
            db::Query q(connection(), QStringLiteral("SELECT z.*, %1 AS Nacitany FROM %2 z ORDER BY z.rowid")
                                          .arg(nacitanyRiadok(povod_), zoznam_->sqlName()));
            // Bound to q, so hodnota reads the row on which q stands. Each statement has to be
            // built before the next q.next().
            const SourceRow r(q);
            // The stored values as the save takes them, without texts in between.
            const auto hodnota = [&r](const QString& c, sqlcmd::Kind k) { return r.value(c, k); };
            const int nacitany = q.columnIndex(QStringLiteral("Nacitany"));
            while (q.next()) {
                const QString id = q.asBool(nacitany) ? r.text(QStringLiteral("ID")) : QString();
                script << sqlcmd::forScript(
                    sql.getInsertIntotbRozpisDPH(id, TableInID, hodnota, QStringLiteral("tbRozpisDPH")));
            }
        }
        // Without the as-loaded copy nothing tells which stored rows were removed, so no delete is
        // written.
        if (!worktable::isOpen(povod_))
            return;
        db::Query q(connection(), QStringLiteral("SELECT p.ID FROM %1 p WHERE NOT EXISTS"
                                                 " (SELECT 1 FROM %2 z WHERE z.ID = p.ID) ORDER BY p.rowid")
                                      .arg(povod_->sqlName(), zoznam_->sqlName()));
        while (q.next())
            script << sql.getDeleteTbRozpisDPHByID(q.asString(0));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("AdsTableZoznamRozpisDPHPost"));
    }
}

RozpisDPHDokladu::Sumy RozpisDPHDokladu::sumy() const
{
    try {
        if (!worktable::isOpen(zoznam_))
            return {};
        // Nothing is cached: each call reads the table as it is now, so the sums follow every
        // edit.
        db::Query q(connection(), QStringLiteral("SELECT ZakladDane, SumaDPH, PrenesDanPov, OdpDan FROM %1"
                                                 " ORDER BY rowid")
                                      .arg(zoznam_->sqlName()));
        return uctkniha::sumyRozpisu(q);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("sumy"));
    }
}

// The maps are copies. Changing one changes no row; an edit goes through upravitRiadok with the
// row's ID.
QList<QVariantMap> RozpisDPHDokladu::riadky() const
{
    QList<QVariantMap> out;
    try {
        if (!worktable::isOpen(zoznam_))
            return out;
        db::Query q(connection(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(zoznam_->sqlName()));
        const QStringList names = zoznam_->columnNames();
        while (q.next()) {
            QVariantMap row;
            for (const QString& n : names)
                row.insert(n, q.value(n));
            out << row;
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("riadky"));
    }
    return out;
}

// COALESCE turns the missing minimum of an empty table into 0, and the outer MIN caps the result
// at 0. IDs 12 and 15 give -1, IDs -2 and 12 give -3. The number is not reserved: the row has to
// be inserted before the next call, as duplovatZoznamRozpisDPH does, or the same ID comes out
// twice.
qint64 RozpisDPHDokladu::dalsieDocasneID(const WorkTable* tb)
{
    if (!worktable::isOpen(tb))
        return -1;
    db::Query q(tb->connection(), QStringLiteral("SELECT MIN(COALESCE(MIN(ID), 0), 0) - 1 FROM %1").arg(tb->sqlName()));
    return q.next() ? q.asInt64(0) : -1;
}

// For 12.345 both 12.34 and 12.35 pass, each 0.005 away, while 12.36 does not. A NaN or an
// infinity on either side gives false.
bool RozpisDPHDokladu::jeZaokruhlenim(double naCentoch, double presna)
{
    // Half a cent, and what the addition of a few doubles may add to it.
    return std::isfinite(naCentoch) && std::isfinite(presna) && std::fabs(naCentoch - presna) <= 0.005 + 1e-9;
}

// The condition names the alias z, which the caller's SELECT must give to the shared table. ID > 0
// rules out provisional rows; EXISTS also rules out a positive ID that was not among the loaded
// rows.
QString RozpisDPHDokladu::nacitanyRiadok(const WorkTable* povod)
{
    if (!worktable::isOpen(povod))
        return QStringLiteral("(z.ID > 0)");
    return QStringLiteral("(z.ID > 0 AND EXISTS (SELECT 1 FROM %1 p WHERE p.ID = z.ID))").arg(povod->sqlName());
}

namespace {

// "a = ?, b = ?" of the known columns of the map, the values appended.
QString priradenia(const WorkTable& tb, const QVariantMap& hodnoty, QVariantList& values)
{
    // One walk through the map fills both lists, so each value stands at the place of its question
    // mark; the caller may only append after them. An unknown field throws before any SQL runs.
    QStringList out;
    for (auto it = hodnoty.cbegin(); it != hodnoty.cend(); ++it) {
        const WorkColumn* c = tb.column(it.key());
        if (!c)
            throw platform::PlainException(QStringLiteral("Neznámy stĺpec %1").arg(it.key()));
        out << db::quoteIdentifier(c->name) + QStringLiteral(" = ?");
        values << worktable::valueFromText(it.value().toString(), c->type);
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

qint64 RozpisDPHDokladu::pridatRiadok(const QVariantMap& hodnoty)
{
    try {
        if (!worktable::isOpen(zoznam_))
            throw platform::PlainException(QStringLiteral("Rozpis DPH nie je otvorený"));
        const qint64 id = dalsieDocasneID(zoznam_);
        QList<QPair<QString, QString>> texty{{QStringLiteral("ID"), QString::number(id)}};
        // An ID among the given fields is left out, in whatever case it is written, so that the
        // row gets the provisional one and the column is not listed twice.
        for (auto it = hodnoty.cbegin(); it != hodnoty.cend(); ++it)
            if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                texty << qMakePair(it.key(), it.value().toString());
        zoznam_->appendRow(texty);
        return id;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("pridatRiadok"));
    }
}

// An empty map is turned away because SET needs at least one assignment. The ID is appended last,
// for the question mark in WHERE.
bool RozpisDPHDokladu::upravitRiadok(qint64 id, const QVariantMap& hodnoty)
{
    try {
        if (!worktable::isOpen(zoznam_) || hodnoty.isEmpty())
            return false;
        QVariantList values;
        const QString set = priradenia(*zoznam_, hodnoty, values);
        values << id;
        return connection().execute({QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(zoznam_->sqlName(), set),
                                     values, {}}) > 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("upravitRiadok"));
    }
}

// The stored row stays until the save: povod_ still lists it, and that is how
// AdsTableZoznamRozpisDPHPost knows what to delete. A row under a provisional ID leaves no trace.
bool RozpisDPHDokladu::vymazatRiadok(qint64 id)
{
    try {
        if (!worktable::isOpen(zoznam_))
            return false;
        return connection().execute(
                   {QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(zoznam_->sqlName()), {id}, {}}) > 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazatRiadok"));
    }
}

void RozpisDPHDokladu::zatvorit()
{
    CGlobalVar& gv = CGlobalVar::instance();
    // The registration is cleared only while it still names this object's table. Another editor
    // may have registered its own since, and that table and its index file must stay.
    if (zoznam_ && gv.getAdsTableZoznamRozpisDPH() == zoznam_.data()) {
        zoznam_->deleteIndexFile(gv.getZoznamRozpisDPHIndexFileName());
        gv.destroyAdsTableZoznamRozpisDPH();
    }
    worktable::dropAndDelete(zoznam_);
    worktable::dropAndDelete(povod_);
}

// A text that is no real date, such as 31.02.2025, counts as not posted. With month 6 of 2025 open
// the result is 1 June 2025. A year of 0 or a month outside 1 to 12 gives an invalid date, for
// which typMimoObdobia checks nothing.
QDate denObdobiaDokladu(const QString& datumZauct)
{
    const QDate zauctovany = QDate::fromString(datumZauct.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (zauctovany.isValid())
        return zauctovany;
    const CGlobalVar& gv = CGlobalVar::instance();
    const int rok = gv.getUctovanyRokByInteger();
    const int mesiac = gv.getUctovanyMesiacID();
    if (rok <= 0 || mesiac < 1 || mesiac > 12)
        return {};
    return QDate(rok, mesiac, 1);
}

QString typMimoObdobia(const QList<QVariantMap>& riadky, const QDate& den)
{
    if (!den.isValid())
        return {};
    const datamodule::RozlozenieSadzieb rozlozenie = datamodule::rozlozenieSadzieb(den);
    for (const QVariantMap& r : riadky) {
        const QString typ = r.value(QStringLiteral("DanTyp")).toString().trimmed();
        if (typ.isEmpty() || datamodule::typPlatny(rozlozenie, typ))
            continue;
        // The rate in whole hundredths: 23 is read as 2300 and divided back to 23.0. A rate that
        // cannot be read skips the choice by rate and leaves the one by type alone.
        const std::optional<qint64> sadzba =
            CService::desatinnyText(r.value(QStringLiteral("SadzdbaDane")).toString(), 2);
        QString nahrada;
        if (sadzba)
            nahrada = datamodule::typPreSadzbu(rozlozenie, den, typ, double(*sadzba) / 100.0);
        if (nahrada.isEmpty())
            nahrada = datamodule::riadokTypu(rozlozenie, typ);
        const QString obdobie = den.toString(QStringLiteral("MM/yyyy"));
        return nahrada.isEmpty()
            ? QStringLiteral("Typ DPH %1 platí až od 7/2025; v priznaní za %2 zvoľte iný typ DPH!!!").arg(typ, obdobie)
            : QStringLiteral("Typ DPH %1 platí až od 7/2025; v priznaní za %2 zvoľte typ %3!!!")
                  .arg(typ, obdobie, nahrada);
    }
    return {};
}

void odovzdatNaZauctovanie(double zakladDane, bool zahranicne, const RozpisDPHDokladu::Sumy& sumy)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // These values are global, so whatever the previous document left would otherwise mix with
    // this one's.
    gv.clearPostingValues();
    const uctkniha::DanovyDoklad d = uctkniha::danovyDoklad(zakladDane, zahranicne, sumy, gv.getIsPlatcaDPH());
    gv.setGlobalZakladDane(d.zaklad);
    gv.setFaktZozahranicica(d.zahranicna);
    gv.setGlobalSumaDPH(d.sumaDph);
    gv.setGlobalSumaDphPdp(d.dphPdp);
    gv.setGloSumDphPriZaUct(d.dphPriZauct);
    gv.setGloSumOdpDan(d.odpDan);
    gv.setFaktPrenesDanPov(d.prenesenaDan);
    gv.setIsOdpDan(d.odpocet);
}
