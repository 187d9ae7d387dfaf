/*
 * Keeps the lines of an issued invoice and their VAT rows in temporary work tables while the
 * document is edited. A line holds in RozpisDPHID the ID of its VAT row; prepojit finds these
 * links for loaded rows, and adding, editing or deleting a line carries over to the linked row.
 * Start with otvorit or duplovat, which also set up the comparison tables that later tell what
 * changed. Saving adds statements to the caller's script. The current line table is shared through
 * CGlobalVar, so opening one document drops the line table of the one opened before.
 */
#include "JednotkyFaktury.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditJednotliveRozpisy.h"
#include "WorkTableU.h"

#include <QList>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

// Only the current line table gets this column; the comparison table has none, so a changed link
// does not count as a change of the line.
const QString JednotkyFaktury::kRozpisDPHID = QStringLiteral("RozpisDPHID");

namespace {

const QString kJednotkyStem = QStringLiteral("#TempViewDataJednotkyPreRozpis");
// The ID of a document not stored yet: its tables are created and left empty.
const QString kNovyDoklad = QStringLiteral("-1");

QString sadzbaBezDPH; // getSadzbaBezDPH

QString location(const char* method)
{
    return QStringLiteral("JednotkyFaktury.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}


// An amount of either table: a number, or its text; NaN for none.
double suma(const QVariant& v)
{
    // "12,50" and "12.50" both read as 12.5; an empty text or one that is no number gives NaN,
    // like NULL.
    if (v.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

bool rovnake(double a, double b)
{
    // NaN is unequal even to itself, so missing amounts need their own rule: two missing ones
    // match, and a missing one does not match a number. Otherwise 10.00001 equals 10, while
    // 10.0001 does not.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) < 0.00005;
}

QString text(const QVariant& v)
{
    if (v.isNull())
        return {};
    // Doubles take the number form the work tables use, since the VAT rows hold their amounts as
    // texts.
    if (v.typeId() == QMetaType::Double)
        return worktable::numberText(v.toDouble());
    return v.toString();
}

QString logicky(const QVariant& v)
{
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

// A copied line stored with a part of a cent in its price without VAT or its
// VAT (as lines were once computed) is a new line: it takes whole cents, the
// figures its print and its sums use. An opened document keeps what it stores.
void cenyNaCenty(WorkTable* tb)
{
    if (!worktable::isOpen(tb))
        return;
    struct Zmena {
        qint64 id;
        QVariant cena, dph;
    };
    const auto naCenty = [](const QVariant& v) {
        // NULL stays NULL and does not turn into a zero amount.
        return v.isNull() ? v : QVariant(CService::naCentyDesatinne(v.toDouble()));
    };
    // The changes are collected first and written once the query has ended, so the SELECT does not
    // run over rows that are being updated.
    QList<Zmena> zmeny;
    {
        db::Query q(connection(), QStringLiteral("SELECT ID, CenaBezDPH, SumaDPH FROM %1").arg(tb->sqlName()));
        while (q.next()) {
            const QVariant cena = q.value(1), dph = q.value(2);
            const QVariant cena2 = naCenty(cena), dph2 = naCenty(dph);
            if (cena2 != cena || dph2 != dph)
                zmeny.append({q.asInt64(0), cena2, dph2});
        }
    }
    // SpoluDPH is added up again from the rounded parts. With 10.004 and 2.004 the line gets 10.00
    // + 2.00 = 12.00, whereas rounding the old sum 12.008 would give 12.01. The COALESCE lets one
    // missing part count as zero in the sum only.
    for (const Zmena& z : zmeny)
        connection().execute({QStringLiteral("UPDATE %1 SET CenaBezDPH = ?, SumaDPH = ?,"
                                             " SpoluDPH = COALESCE(?, 0) + COALESCE(?, 0) WHERE ID = ?")
                                  .arg(tb->sqlName()),
                              {z.cena, z.dph, z.cena, z.dph, z.id},
                              {}});
}

// The same for the tax bases and the VAT of the VAT rows, which the work
// table holds as texts.
void zakladyNaCenty(WorkTable* tb)
{
    if (!worktable::isOpen(tb))
        return;
    // A text that is no amount stays as it is.
    const auto naCenty = [](const QVariant& v) {
        const double d = suma(v);
        return std::isnan(d) ? v : QVariant(worktable::numberText(CService::naCentyDesatinne(d)));
    };
    struct Zmena {
        qint64 id;
        QVariant zaklad, dph;
    };
    QList<Zmena> zmeny;
    {
        db::Query q(connection(), QStringLiteral("SELECT ID, ZakladDane, SumaDPH FROM %1").arg(tb->sqlName()));
        while (q.next()) {
            const QVariant zaklad = naCenty(q.value(1)), dph = naCenty(q.value(2));
            // Compares the amounts and not the texts, so "12,5" against "12.50" causes no rewrite.
            // Two values that are both no amounts count as the same.
            const auto ina = [](const QVariant& a, const QVariant& b) {
                const double x = suma(a), y = suma(b);
                return !(std::isnan(x) && std::isnan(y)) && x != y;
            };
            if (ina(zaklad, q.value(1)) || ina(dph, q.value(2)))
                zmeny.append({q.asInt64(0), zaklad, dph});
        }
    }
    for (const Zmena& z : zmeny)
        connection().execute({QStringLiteral("UPDATE %1 SET ZakladDane = ?, SumaDPH = ? WHERE ID = ?").arg(tb->sqlName()),
                              {z.zaklad, z.dph, z.id},
                              {}});
}

} // namespace

// The total without VAT as text, from the latest setVypocitaneUdaje call of any JednotkyFaktury
// object; empty before the first one.
QString getSadzbaBezDPH()
{
    return sadzbaBezDPH;
}

JednotkyFaktury::JednotkyFaktury(QObject* owner, Editor editor)
    : owner_(owner), editor_(std::move(editor)), rozpis_(owner)
{
}

JednotkyFaktury::~JednotkyFaktury()
{
    try {
        zatvorit();
    } catch (const std::exception&) {
        // The connection is gone; the tables went with it.
    }
}

// Replaces the current line table with an empty one under the given name and publishes it in
// CGlobalVar. The old table goes first, because a new one may need the same name.
void JednotkyFaktury::novaTabulka(const QString& name)
{
    CGlobalVar& gv = CGlobalVar::instance();
    const QString indexFile = gv.getJednotkyPreRozpisIndexFileName();
    // The table of the document opened before (this one's or another's).
    if (auto* stary = qobject_cast<WorkTable*>(gv.getAdsTableJednotkyPreRozpis())) {
        stary->deleteIndexFile(indexFile);
        QPointer<WorkTable> p(stary);
        // When the published table is this object's own, the member lets go of it here, so the
        // second dropAndDelete below has nothing left to drop. That second call is for a table of
        // this object that is no longer the published one.
        if (p == jednotky_)
            jednotky_.clear();
        worktable::dropAndDelete(p);
    }
    gv.destroyAdsTableJednotkyPreRozpis();
    worktable::dropAndDelete(jednotky_);

    // The flag is kept because the table is created by it: later fills of this table must use the
    // same value, or they would address columns that do not match.
    canAddDatas_ = gv.getIsIcoEqualsWithPirsonelIco();
    jednotky_ = CControlTempTable::instance().CreateAdsTableJednotkyPreRozpis(connection(), owner_, name,
                                                                              canAddDatas_);
    // The link to the VAT row, which no grid shows.
    connection().exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER")
                          .arg(jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)));
    gv.setTempJednotkyPreRozpisAdsTableName(name);
    gv.setAdsTableJednotkyPreRozpis(jednotky_);
}

void JednotkyFaktury::createAdsTableJednotkyPreRozpis(const QString& FakturaID)
{
    try {
        faktura_ = FakturaID;
        novaTabulka(kJednotkyStem);
        if (FakturaID != kNovyDoklad) {
            db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getJednotkyPreRozpisFaktury(FakturaID));
            CControlTempTable::instance().setAdsTableJednotkyPreRozpis2(q, canAddDatas_, jednotky_);
        }
        jednotky_->addIndex(CGlobalVar::instance().getJednotkyPreRozpisIndexFileName(), QStringLiteral("ID"),
                            {QStringLiteral("ID")});
        // prepojit does nothing until both the line table and the VAT table are open. It is
        // therefore called after each of them is filled, and the later call does the linking.
        prepojit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsTableJednotkyPreRozpis"));
    }
}

// Copies the lines of a stored document as lines of a new one. The source IDs are not carried
// over, and amounts are brought to whole cents before any linking.
void JednotkyFaktury::duplovatJednotkyPreRozpis(const QString& sourceID, const QString& newFakturaID)
{
    try {
        faktura_ = newFakturaID;
        novaTabulka(worktable::stampedName(kJednotkyStem));
        db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getJednotkyPreRozpisFaktury(sourceID));
        // One reader serves the whole loop: t takes its values from the row q stands on at the
        // moment of the call.
        const SourceRow r(q);
        auto t = [&r](const char* c, SourceKind kind = SourceKind::Value) {
            return r.text(QLatin1String(c), kind);
        };
        while (q.next()) {
            // The two extra columns are read only when the target table was created with them.
            const QString druh = canAddDatas_ ? t("Druh") : QString();
            const QString povrch = canAddDatas_ ? t("PovrchUpr") : QString();
            // The provisional ID is asked for anew on each pass, after the previous row is in the
            // table, so the copies get different IDs.
            CControlTempTable::instance().setAdsTableJednotkyPreRozpis3(
                QString::number(RozpisDPHDokladu::dalsieDocasneID(jednotky_)), newFakturaID, t("NazovPolozky"),
                t("Mnozstvo"), t("JednotkovaCena"), t("SadzbaDPH"), t("SumaDPH"), t("CenaBezDPH"), t("DanTyp"),
                druh, povrch, t("PrenesDanPov", SourceKind::Logical), canAddDatas_, jednotky_);
        }
        cenyNaCenty(jednotky_);
        jednotky_->addIndex(CGlobalVar::instance().getJednotkyPreRozpisIndexFileName(), QStringLiteral("ID"),
                            {QStringLiteral("ID")});
        prepojit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("duplovatJednotkyPreRozpis"));
    }
}

void JednotkyFaktury::openAdsTableJednotkyPreRozpisPovod(const QString& FakturaID)
{
    try {
        worktable::dropAndDelete(povod_);
        const QString name = CGlobalVar::instance().getTempJednotkyPreRozpisPovodAdsTableName();
        // The name comes from CGlobalVar and not from this object, so a table under it may still
        // exist although povod_ holds none; creating the new one would then fail.
        connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(name));
        const bool canAdd = CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco();
        povod_ = CControlTempTable::instance().CreateAdsTableJednotkyPreRozpis(connection(), owner_, name, canAdd);
        // For a new document the comparison table stays empty, so each current line counts as
        // added.
        if (FakturaID != kNovyDoklad) {
            db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getJednotkyPreRozpisFaktury(FakturaID));
            CControlTempTable::instance().setAdsTableJednotkyPreRozpis(q, canAdd, povod_);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openAdsTableJednotkyPreRozpisPovod"));
    }
}

void JednotkyFaktury::openZoznamRozpisDPH(const QString& TableID, const QString& FakturaID)
{
    try {
        // Both IDs are kept for pridat, which writes them into the VAT row of a new line.
        kniha_ = TableID;
        faktura_ = FakturaID;
        rozpis_.openZoznamRozpisDPH(TableID, FakturaID);
        prepojit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openZoznamRozpisDPH"));
    }
}

void JednotkyFaktury::duplovatZoznamRozpisDPH(const QString& TableID, const QString& sourceID,
                                              const QString& newFakturaID)
{
    try {
        kniha_ = TableID;
        faktura_ = newFakturaID;
        rozpis_.duplovatZoznamRozpisDPH(TableID, sourceID, newFakturaID);
        // Must come before prepojit. The copied lines were rounded to cents too, and the linking
        // compares amounts: a base left at 10.004 would not match a line at 10.00.
        zakladyNaCenty(rozpis_.zoznam());
        prepojit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("duplovatZoznamRozpisDPH"));
    }
}

void JednotkyFaktury::openAdsTableZoznamRozpisDPHPovod(const QString& TableID, const QString& FakturaID)
{
    try {
        rozpis_.openAdsTableZoznamRozpisDPHPovod(TableID, FakturaID);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("openAdsTableZoznamRozpisDPHPovod"));
    }
}

void JednotkyFaktury::otvorit(const QString& TableID, const QString& FakturaID)
{
    // Held until the method returns, so that the four loads read one state of the database. A save
    // by another user in between could otherwise make the current and the comparison tables differ
    // without any edit.
    const db::ReadTransaction jedenPohlad(connection());
    createAdsTableJednotkyPreRozpis(FakturaID);
    openAdsTableJednotkyPreRozpisPovod(FakturaID);
    openZoznamRozpisDPH(TableID, FakturaID);
    openAdsTableZoznamRozpisDPHPovod(TableID, FakturaID);
}

void JednotkyFaktury::duplovat(const QString& TableID, const QString& sourceID, const QString& newFakturaID)
{
    const db::ReadTransaction jedenPohlad(connection());
    duplovatJednotkyPreRozpis(sourceID, newFakturaID);
    // The comparison tables are opened for "-1" and not for the source, so they are empty and the
    // copied rows are seen as new ones.
    openAdsTableJednotkyPreRozpisPovod(kNovyDoklad);
    duplovatZoznamRozpisDPH(TableID, sourceID, newFakturaID);
    openAdsTableZoznamRozpisDPHPovod(TableID, kNovyDoklad);
}

// Links lines that have no VAT row yet to VAT rows no line has taken, by equal base, rate, VAT and
// type. Each VAT row is given out once, in table order: two equal lines of 100 at 20 % and equal
// VAT rows 7 and 8 end up as first line to 7, second to 8. A line without a match stays unlinked,
// and later edits then change it alone.
void JednotkyFaktury::prepojit()
{
    if (!worktable::isOpen(jednotky_) || !worktable::isOpen(rozpis_.zoznam()))
        return;
    struct Rozpis {
        qint64 id;
        double zaklad, sadzba, dph;
        QString typ;
        bool vzaty;
    };
    QList<Rozpis> rozpisy;
    {
        // Rows some line has taken already stay with it.
        db::Query q(connection(),
                    QStringLiteral("SELECT ID, ZakladDane, SadzdbaDane, SumaDPH, COALESCE(DanTyp, '') FROM %1 z"
                                   " WHERE NOT EXISTS (SELECT 1 FROM %2 j WHERE j.%3 = z.ID) ORDER BY rowid")
                        .arg(rozpis_.zoznam()->sqlName(), jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)));
        while (q.next())
            rozpisy.append({q.asInt64(0), suma(q.value(1)), suma(q.value(2)), suma(q.value(3)), q.asString(4), false});
    }
    if (rozpisy.isEmpty())
        return;
    QList<QPair<qint64, qint64>> prepojenia;
    {
        db::Query q(connection(), QStringLiteral("SELECT ID, CenaBezDPH, SadzbaDPH, SumaDPH, COALESCE(DanTyp, '')"
                                                 " FROM %1 WHERE %2 IS NULL ORDER BY rowid")
                                      .arg(jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)));
        while (q.next()) {
            const double zaklad = suma(q.value(1)), sadzba = suma(q.value(2)), dph = suma(q.value(3));
            const QString typ = q.asString(4);
            for (Rozpis& r : rozpisy) {
                if (r.vzaty || r.typ != typ || !rovnake(r.zaklad, zaklad) || !rovnake(r.sadzba, sadzba)
                    || !rovnake(r.dph, dph))
                    continue;
                // Marks the row as used, so that the next equal line has to take another one.
                r.vzaty = true;
                prepojenia.append({q.asInt64(0), r.id});
                break;
            }
        }
    }
    // Written after the query has ended, because that query selects by the very column being set
    // here.
    for (const auto& [linka, rozpis] : prepojenia)
        connection().execute({QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                                  .arg(jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)),
                              {rozpis, linka},
                              {}});
}

// 0 stands for no link, whether the table is closed, the line is missing or its column is empty;
// callers use the result directly as a condition.
qint64 JednotkyFaktury::rozpisDPHID(qint64 id) const
{
    if (!worktable::isOpen(jednotky_))
        return 0;
    db::Query q(connection(), QStringLiteral("SELECT %2 FROM %1 WHERE ID = ?")
                                  .arg(jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)));
    q.bind(0, id);
    return q.next() ? q.asInt64(0) : 0;
}

// An editor given to the constructor replaces the dialog. Either way the work row itself is
// edited, and true means the user saved it.
bool JednotkyFaktury::spustitEditor(qint64 id, bool novy)
{
    if (editor_)
        return editor_(id, faktura_, novy);
    return TFAddEditJednotliveRozpisy::spustit(nullptr, id, faktura_, novy);
}

// Translates a line into the column names of the VAT rows: CenaBezDPH becomes ZakladDane and
// SadzbaDPH becomes SadzdbaDane, which is how that column is really spelled. Without the line the
// map is empty.
QVariantMap JednotkyFaktury::hodnotyPreRozpis(qint64 id) const
{
    db::Query q(connection(), QStringLiteral("SELECT CenaBezDPH, SadzbaDPH, SumaDPH, DanTyp, PrenesDanPov FROM %1"
                                             " WHERE ID = ?")
                                  .arg(jednotky_->sqlName()));
    q.bind(0, id);
    if (!q.next())
        return {};
    // The rate's ID in the code list, 0 when it has none.
    QString sadzbaID = QStringLiteral("0");
    if (!q.value(1).isNull()) {
        // When several entries of the code list have the same rate, the lowest ID is taken.
        db::Query s(connection(), QStringLiteral("SELECT ID FROM tbSadzDph WHERE Sadzba = ? ORDER BY ID LIMIT 1"));
        s.bind(0, q.value(1).toDouble());
        if (s.next())
            sadzbaID = s.asString(0);
    }
    return {{QStringLiteral("ZakladDane"), text(q.value(0))},
            {QStringLiteral("SadzdbaDane"), text(q.value(1))},
            {QStringLiteral("SumaDPH"), text(q.value(2))},
            {QStringLiteral("SadzbaDPHID"), sadzbaID},
            {QStringLiteral("DanTyp"), text(q.value(3))},
            {QStringLiteral("PrenesDanPov"), logicky(q.value(4))}};
}

// Adds a line in three steps: an empty work row, the editor working on that row, then the VAT row
// built from what was saved and linked to it. Returns false when the user cancels, and then the
// empty row is gone again.
bool JednotkyFaktury::pridat()
{
    try {
        if (!worktable::isOpen(jednotky_))
            throw platform::PlainException(QStringLiteral("Tabuľka položiek nie je otvorená"));
        const qint64 id = RozpisDPHDokladu::dalsieDocasneID(jednotky_);
        CControlTempTable::instance().setAdsTableJednotkyPreRozpisEmthyRow2(QString::number(id), faktura_,
                                                                            canAddDatas_, jednotky_);
        auto uvolnit = [&] {
            connection().execute({QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(jednotky_->sqlName()), {id}, {}});
        };
        bool ulozil = false;
        try {
            ulozil = spustitEditor(id, true);
        } catch (...) {
            // The table may have been closed while the editor was running; the exception is passed
            // on in either case.
            if (worktable::isOpen(jednotky_))
                uvolnit();
            throw;
        }
        if (!ulozil) {
            // Only the work row: nothing was written anywhere else.
            uvolnit();
            return false;
        }
        // Without an open VAT table the line stays unlinked; opening that table later runs
        // prepojit, which can still link it.
        if (worktable::isOpen(rozpis_.zoznam())) {
            // A line never stays without its VAT row: a failure takes both back.
            std::optional<qint64> rozpisID;
            try {
                QVariantMap hodnoty = hodnotyPreRozpis(id);
                hodnoty.insert(QStringLiteral("TableID"), kniha_);
                hodnoty.insert(QStringLiteral("TableInID"), faktura_);
                hodnoty.insert(QStringLiteral("Popis"), QString());
                hodnoty.insert(QStringLiteral("OdpDan"), QStringLiteral("False"));
                // rozpisID is set only once the VAT row exists. If the UPDATE after it fails, the
                // handler knows there is a row to take back.
                rozpisID = rozpis_.pridatRiadok(hodnoty);
                connection().execute({QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                                          .arg(jednotky_->sqlName(), db::quoteIdentifier(kRozpisDPHID)),
                                      {*rozpisID, id},
                                      {}});
            } catch (...) {
                if (rozpisID)
                    rozpis_.vymazatRiadok(*rozpisID);
                uvolnit();
                throw;
            }
        }
        // Runs only when the line and its VAT row are both in place, because it may round both
        // tables.
        poZmene();
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("pridat"));
    }
}

bool JednotkyFaktury::Edit(qint64 id)
{
    try {
        // An unknown ID ends here, before an editor opens on a row that does not exist.
        if (!worktable::isOpen(jednotky_) || !jednotky_->containsKey(id))
            return false;
        // After a cancelled edit the VAT row is left untouched as well.
        if (!spustitEditor(id, false))
            return false;
        // A line whose VAT row is gone (removed in the breakdown form) changes alone.
        if (const qint64 rozpisID = rozpisDPHID(id))
            rozpis_.upravitRiadok(rozpisID, hodnotyPreRozpis(id));
        poZmene();
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("Edit"));
    }
}

bool JednotkyFaktury::vymazatJednotku(qint64 id)
{
    try {
        if (!worktable::isOpen(jednotky_))
            return false;
        // The link is stored in the line itself, so it has to be read before the line is deleted.
        if (const qint64 rozpisID = rozpisDPHID(id))
            rozpis_.vymazatRiadok(rozpisID);
        // The result tells whether such a line existed; an unknown ID gives false.
        const bool vymazana =
            connection().execute({QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(jednotky_->sqlName()), {id}, {}})
            > 0;
        poZmene();
        return vymazana;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazatJednotku"));
    }
}

void JednotkyFaktury::nastavitPrenesDanPov(qint64 id, bool prenesDanPov)
{
    try {
        if (!worktable::isOpen(jednotky_))
            return;
        connection().execute({QStringLiteral("UPDATE %1 SET PrenesDanPov = ? WHERE ID = ?").arg(jednotky_->sqlName()),
                              {prenesDanPov ? 1 : 0, id},
                              {}});
        // Only the flag is passed on; the amounts of the line are not recalculated by this method.
        if (const qint64 rozpisID = rozpisDPHID(id))
            rozpis_.upravitRiadok(rozpisID, {{QStringLiteral("PrenesDanPov"), logicky(prenesDanPov)}});
        poZmene();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("nastavitPrenesDanPov"));
    }
}

// Adds up the lines for the header. The rounded sums are counted in integers: lines of 10.00 +
// 2.00 VAT and 5.50 + 1.10 VAT give 1550 and 310 cents, so 18.60 in total. The sums of the
// unrounded values are returned beside them, and one line with PrenesDanPov is enough to set the
// flag for the document.
JednotkyFaktury::Sucty JednotkyFaktury::setVypocitaneUdaje() const
{
    Sucty s;
    try {
        // In whole cents, each line's on cents: the sums are exactly those of the printed lines.
        qint64 zaklad = 0, dph = 0;
        if (worktable::isOpen(jednotky_)) {
            db::Query q(connection(), QStringLiteral("SELECT CenaBezDPH, SumaDPH, PrenesDanPov FROM %1 ORDER BY rowid")
                                          .arg(jednotky_->sqlName()));
            while (q.next()) {
                const double cena = q.value(0).toDouble(), dphLinky = q.value(1).toDouble();
                zaklad += CService::centyDesatinne(cena);
                dph += CService::centyDesatinne(dphLinky);
                s.zakladPresne += cena;
                s.dphPresne += dphLinky;
                s.isPrenesDanPov = s.isPrenesDanPov || q.asBool(2);
            }
        }
        s.spoluBezDph = CService::sumaText(double(zaklad) / 100.0);
        s.dph = CService::sumaText(double(dph) / 100.0);
        s.spoluVEuro2 = CService::sumaText(double(zaklad + dph) / 100.0);
        // A side effect of this const method: the text getSadzbaBezDPH returns is replaced for the
        // whole program.
        sadzbaBezDPH = s.spoluBezDph;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setVypocitaneUdaje"));
    }
    return s;
}

// Called at the end of each method here that changes a line, after the line and its VAT row have
// both been written.
void JednotkyFaktury::poZmene()
{
    // The header adds the lines on cents and the return sums the VAT rows:
    // once a line changes, the stored lines that kept a part of a cent and
    // their VAT rows take cents as well, so that both agree. An untouched
    // document keeps what it stores.
    if (!hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod())
        return;
    cenyNaCenty(jednotky_);
    zakladyNaCenty(rozpis_.zoznam());
}

// True when the lines differ from those loaded. A closed line table counts as unchanged; without a
// comparison table the presence of a line is already a change.
bool JednotkyFaktury::hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod() const
{
    try {
        if (!worktable::isOpen(jednotky_))
            return false;
        if (!worktable::isOpen(povod_))
            return jednotky_->rowCount() > 0;
        // IS makes two NULL numbers equal, where = would give NULL and report a change. In texts
        // NULL and '' count as the same, while COLLATE BINARY makes a difference in letter case
        // alone a change.
        QString rovnaky = QStringLiteral(
            "p.ID = z.ID"
            " AND COALESCE(p.NazovPolozky, '') = COALESCE(z.NazovPolozky, '') COLLATE BINARY"
            " AND p.Mnozstvo IS z.Mnozstvo AND p.JednotkovaCena IS z.JednotkovaCena"
            " AND p.SadzbaDPH IS z.SadzbaDPH AND p.SumaDPH IS z.SumaDPH AND p.CenaBezDPH IS z.CenaBezDPH"
            " AND COALESCE(p.DanTyp, '') = COALESCE(z.DanTyp, '') COLLATE BINARY"
            " AND COALESCE(p.PrenesDanPov, 0) = COALESCE(z.PrenesDanPov, 0)");
        // The extra columns can be compared only if both tables were created with them; naming a
        // missing one would make the query fail.
        if (jednotky_->columnIndex(QStringLiteral("Druh")) >= 0 && povod_->columnIndex(QStringLiteral("Druh")) >= 0)
            rovnaky += QStringLiteral(
                " AND COALESCE(p.Druh, '') = COALESCE(z.Druh, '') COLLATE BINARY"
                " AND COALESCE(p.PovrchUpr, '') = COALESCE(z.PovrchUpr, '') COLLATE BINARY");
        // The first half finds lines added or changed, the second finds lines deleted. The second
        // needs only the ID, because changed values are already caught by the first.
        db::Query q(connection(),
                    QStringLiteral("SELECT 1 FROM %1 z WHERE NOT EXISTS (SELECT 1 FROM %2 p WHERE %3)"
                                   " UNION ALL SELECT 1 FROM %2 p WHERE NOT EXISTS (SELECT 1 FROM %1 z WHERE z.ID = p.ID)"
                                   " LIMIT 1")
                        .arg(jednotky_->sqlName(), povod_->sqlName(), rovnaky));
        return q.next();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod"));
    }
}

bool JednotkyFaktury::hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod() const
{
    return rozpis_.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
}

// Adds to the script one statement for each current line and one delete for each loaded line that
// is gone. Nothing is written here; the caller runs the script.
void JednotkyFaktury::AdsTableJednotkyPreRozpisPost(db::Script& script, const QString& FakturaID) const
{
    try {
        if (!worktable::isOpen(jednotky_))
            return;
        const CSQLCommand& sql = CSQLCommand::instance();
        // Asked of the table itself and not of the global flag, so it fits the columns the rows
        // really have.
        const bool canAdd = jednotky_->columnIndex(QStringLiteral("Druh")) >= 0;
        {
            // Loaded lines by their IDs, provisional ones as new.
            db::Query q(connection(), QStringLiteral("SELECT z.*, %1 AS Nacitany FROM %2 z ORDER BY z.rowid")
                                          .arg(RozpisDPHDokladu::nacitanyRiadok(povod_), jednotky_->sqlName()));
            const SourceRow r(q);
            // The stored values as the save takes them, without texts in between.
            const auto hodnota = [&r](const QString& c, sqlcmd::Kind k) { return r.value(c, k); };
            const int nacitany = q.columnIndex(QStringLiteral("Nacitany"));
            while (q.next()) {
                // An empty ID marks the line as new, so a provisional ID does not reach the script
                // as the row's own.
                const QString id = q.asBool(nacitany) ? r.text(QStringLiteral("ID")) : QString();
                // hodnota reads the row q stands on, so the statement has to be built inside the
                // loop.
                script << sqlcmd::forScript(sql.getInsertIntoJednotkyPreRozpis(
                    id, FakturaID, hodnota, QStringLiteral("tbJednotkyPreRozpis"), canAdd));
            }
        }
        // Without the comparison table it is unknown which lines were loaded, so none can be
        // recognised as deleted.
        if (!worktable::isOpen(povod_))
            return;
        db::Query q(connection(), QStringLiteral("SELECT p.ID FROM %1 p WHERE NOT EXISTS"
                                                 " (SELECT 1 FROM %2 z WHERE z.ID = p.ID) ORDER BY p.rowid")
                                      .arg(povod_->sqlName(), jednotky_->sqlName()));
        while (q.next())
            script << sqlcmd::deleteById(QStringLiteral("tbJednotkyPreRozpis"), q.asString(0));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("AdsTableJednotkyPreRozpisPost"));
    }
}

void JednotkyFaktury::AdsTableZoznamRozpisDPHPost(db::Script& script, const QString& FakturaID) const
{
    rozpis_.AdsTableZoznamRozpisDPHPost(script, FakturaID);
}

// Checks the VAT types of the VAT rows against their reverse-charge flag and returns a message
// code, or an empty text when there is nothing to report.
QString JednotkyFaktury::controllPrenesDanPov() const
{
    try {
        const QList<QVariantMap> riadky = rozpis_.riadky();
        // Someone who is not a VAT payer and has no VAT rows has nothing to check, so the code
        // list is not read.
        if (!CGlobalVar::instance().getIsPlatcaDPH() && riadky.isEmpty())
            return {};
        // The VAT types an issued document may carry without reverse
        // charge: "00" and the types tbDanPolozky gives an output direction
        // ("VY"); an input type alone, an "other" row of the return or a
        // type missing from the list is no type of an issued document. A row
        // without a type is the concern of the check that asks for one.
        QSet<QString> vystupne{QStringLiteral("00")};
        db::Query typy(connection(), QStringLiteral("SELECT Typ FROM tbDanPolozky WHERE instr(DanSmer, ?) > 0"));
        typy.bindAll({QStringLiteral("VY")});
        while (typy.next())
            vystupne.insert(typy.asString(0).trimmed());
        bool a = false, b = false;
        for (const QVariantMap& r : riadky) {
            const QString danTyp = r.value(QStringLiteral("DanTyp")).toString().trimmed();
            // "20a" is no whole number and reads as 0.
            const int typ = danTyp.toInt();
            const bool pdp = r.value(QStringLiteral("PrenesDanPov")).toBool();
            // A reverse-charge row counts only with a type that is a whole number other than zero:
            // "20" sets a, while "00" and an empty type read as 0 and do not.
            if (typ != 0 && pdp) {
                a = true;
            } else if (!pdp && !danTyp.isEmpty() && !vystupne.contains(danTyp)) {
                b = true;
                break;
            }
        }
        if (a && !b)
            return QStringLiteral("070");
        if (b && !a)
            return QStringLiteral("066");
        return {};
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllPrenesDanPov"));
    }
}

void JednotkyFaktury::zatvorit()
{
    CGlobalVar& gv = CGlobalVar::instance();
    // Another document may have published its own table in the meantime; the shared reference and
    // index file are then no longer this object's to remove. Its own tables are dropped below in
    // either case.
    if (jednotky_ && gv.getAdsTableJednotkyPreRozpis() == jednotky_.data()) {
        jednotky_->deleteIndexFile(gv.getJednotkyPreRozpisIndexFileName());
        gv.destroyAdsTableJednotkyPreRozpis();
    }
    worktable::dropAndDelete(jednotky_);
    worktable::dropAndDelete(povod_);
    rozpis_.zatvorit();
}
