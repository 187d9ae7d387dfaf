#include "PrenosFaktur.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "SQLCommandPrenos.h"
#include "SQLCommandUzavierka.h"
#include "ServiceU.h"
#include "UzavierkaTbUctovDennikU.h"
#include "YearSchemaU.h"
#include "ZapoctyDennikaU.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace prenos {

namespace {

// The columns of an invoice read from the closed year (ID first).
const QStringList kFakturaStlpce{
    "ID",        "DennikCislo", "Cislo",        "DatumZaknihovania",
    "DatumPrian", "DatumVystav", "DatumDodania", "DatVyhot",
    "DatumSplat", "DatumZauct",  "SumBezDph",    "SumSDph",
    "SumaDph",   "VarSymb",     "SpecSymb",     "CisloDokladu",
    "KonsSymb",  "CisloObjednavky", "Popis",    "ObchPartn_FK",
    "HoreText",  "DoleText",    "VystavilPriezviskoMeno", "VystavilTelefon",
    "FormaUhrady", "DodaciListCislo", "Storno", "Zalohova",
    "Zahranicne", "Nezdanitelna"};

// The dates of an invoice and their text copies, as the invoice save writes them.
const QList<QPair<QString, QString>> kDatumyFaktury{
    {"DatumZaknihovania", "DatZaKniStr"}, {"DatumPrian", "DatPriStr"}, {"DatumVystav", "DatVysStr"},
    {"DatumDodania", "DatDodStr"},        {"DatVyhot", "DatVyhStr"},   {"DatumSplat", "DatSplStr"},
    {"DatumZauct", "DatZauStr"}};

// The partner columns copied with a partner the next year lacks, as the
// partner merge of the transfer copies them.
const QStringList kPartnerStlpce{"Nazov", "Ico",  "Dic",  "Account", "Code", "Bic", "Iban", "DicDph", "Zastupca",
                                 "Ulica", "OrientacneCislo", "SupisneCislo", "Psc", "Obec", "TelCislo", "MobCislo",
                                 "EMail", "IsPlatDph"};

const QStringList kPolozkaStlpce{"FakturaID_FK", "NazovPolozky", "Mnozstvo", "JednotkovaCena", "SadzbaDPH",
                                 "SumaDPH",      "CenaBezDPH",   "DanTyp",   "PrenesDanPov"};
const QStringList kPolozkaZakaznik{"Druh", "PovrchUpr"};

const QStringList kRozpisStlpce{"TableID", "TableInID", "Popis",  "ZakladDane", "SadzdbaDane",
                                "SumaDPH", "SadzbaDPHID", "DanTyp", "PrenesDanPov", "OdpDan"};
// An update of a carried VAT row leaves these two as the next year has them.
const QStringList kRozpisBezZmeny{"PrenesDanPov", "OdpDan"};

const QStringList kDennikStlpce{"Dennik_FK", "Cislo",      "Datum",         "Popis",       "PredkTyp_FK",
                                "Uct_UctOsn_FK", "Pr_UctOsn_FK", "HS",       "Ciastka",     "FaktKnih",
                                "VarSymb",   "Fakt_FK",    "Pr_FaktKnih",   "Pr_VarSymb",  "Pr_Fakt_FK",
                                "RozpPlan_FK", "RozpPlanPopis", "Plnenie",  "CezKniha"};

// Guards that keep every write and delete of a carried row on rows the
// carry-over made: a match row may outlive its row, and the ID may since
// have gone to a row of the user's (new IDs are the largest plus 1).
const QString kStrazFaktura = QStringLiteral("coalesce(OldYear, 0) = 1");
const QString kStrazDennik = QStringLiteral("coalesce(OldYear, 0) = 1");
const QString kStrazPolozka = QStringLiteral(
    "EXISTS (SELECT 1 FROM tbKnihFaktur k WHERE k.ID = tbJednotkyPreRozpis.FakturaID_FK AND coalesce(k.OldYear, 0) = 1)");
const QString kStrazRozpis = QStringLiteral(
    "EXISTS (SELECT 1 FROM tbKnihFaktur k WHERE k.ID = tbRozpisDPH.TableInID AND k.DennikCislo = tbRozpisDPH.TableID "
    "AND coalesce(k.OldYear, 0) = 1)");

// The next year's rows of a carried invoice (its ID ?1) of each kind.
const QString kRiadkyPolozky = QStringLiteral("SELECT ID FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?1");
const QString kRiadkyRozpisu = QStringLiteral(
    "SELECT r.ID FROM tbKnihFaktur k JOIN tbRozpisDPH r ON r.TableID = k.DennikCislo AND r.TableInID = k.ID "
    "WHERE k.ID = ?1");
const QString kRiadkyDennika = QStringLiteral(
    "SELECT u.ID FROM tbKnihFaktur k JOIN tbUctovDennik u ON (u.FaktKnih = k.DennikCislo AND u.Fakt_FK = k.ID) "
    "OR (u.Pr_FaktKnih = k.DennikCislo AND u.Pr_Fakt_FK = k.ID) WHERE k.ID = ?1 AND coalesce(u.OldYear, 0) = 1");

QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

QString insertSql(const QString& table, const QStringList& cols)
{
    return QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, %3)")
        .arg(table, cols.join(QStringLiteral(", ")), marks(cols.size()));
}

QString updateSql(const QString& table, const QStringList& cols, const QString& straz)
{
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE ID = ? AND %3").arg(table, sets.join(QStringLiteral(", ")), straz);
}

// "dd.MM.yyyy" of a stored date; null without one.
QVariant datumText(const QVariant& datum)
{
    const QDate d = QDate::fromString(datum.toString().left(10), Qt::ISODate);
    return d.isValid() ? QVariant(d.toString(QStringLiteral("dd.MM.yyyy"))) : QVariant();
}

qint64 idOrZero(const QVariant& v)
{
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    return ok ? id : 0;
}

// One of the four carried kinds of rows: the next year's table, its match
// table (oldID -> newID) and the next new ID.
struct Druh {
    QString tabulka;
    QString match;
    QString straz;
    QString riadkyFaktury;
    QHash<qint64, qint64> mapa;
    qint64 dalsieId = 1;
    db::Query pridajMatch;
    db::Query zmazMatch;
    db::Query zmaz;
};

class Prenos {
public:
    Prenos(db::Connection& novy, const QString& schema, const QList<int>& roky, bool zakaznik, QStringList* ponechane,
           QStringList* preplatene)
        : novy_(novy), schema_(schema), roky_(roky), zakaznik_(zakaznik), ponechaneTexty_(ponechane),
          preplateneTexty_(preplatene)
    {
    }

    bool run()
    {
        faktury_ = druh(QStringLiteral("tbKnihFaktur"), QStringLiteral("tbFaMatch"), kStrazFaktura, QString());
        polozky_ =
            druh(QStringLiteral("tbJednotkyPreRozpis"), QStringLiteral("tbJRMatch"), kStrazPolozka, kRiadkyPolozky);
        rozpisy_ = druh(QStringLiteral("tbRozpisDPH"), QStringLiteral("tbRDPHMatch"), kStrazRozpis, kRiadkyRozpisu);
        dennik_ = druh(QStringLiteral("tbUctovDennik"), QStringLiteral("tbUCTMatch"), kStrazDennik, kRiadkyDennika);
        nacitajPartnerov();
        nacitajUcty();

        prenestFaktury();
        prenestPolozky();
        prenestRozpisy();
        // The next year's own marks of which entry posts which offset, by
        // this program's rule: a carried entry is never a posting there.
        yearschema::doplnitZapoctyDennika(novy_);
        prenestDennik(false);
        prenestDennik(true);
        zmazNespracovane(dennik_, spracovaneRiadky_);
        pomenovat();
        return zmenene_;
    }

private:
    QString stary(const char* table) const
    {
        return CUzavierkaTbUctovDennik::tabulka(schema_, QString::fromLatin1(table));
    }

    qint64 scalar(const QString& sql) const
    {
        db::Query q(novy_, sql);
        return q.next() ? q.asInt64(0) : 0;
    }

    // Brings a match table to one row per oldID (the lowest ID kept; the rows
    // of the others removed with them), makes that a unique index, and reads it.
    Druh druh(const QString& tabulka, const QString& match, const QString& straz, const QString& riadkyFaktury)
    {
        Druh d;
        d.tabulka = tabulka;
        d.match = match;
        d.straz = straz;
        d.riadkyFaktury = riadkyFaktury;
        {
            db::Query zle(novy_, QStringLiteral("SELECT m.ID, m.newID FROM %1 m WHERE m.oldID IS NULL OR m.ID NOT IN "
                                                "(SELECT min(ID) FROM %1 WHERE oldID IS NOT NULL GROUP BY oldID)")
                                     .arg(match));
            QList<QPair<qint64, QVariant>> rady;
            while (zle.next())
                rady.append({zle.asInt64(0), zle.value(1)});
            db::Query zmazCiel(novy_, QStringLiteral("DELETE FROM %1 WHERE ID = ? AND %2 AND NOT EXISTS "
                                                     "(SELECT 1 FROM %3 m WHERE m.newID = %1.ID AND m.ID <> ?)")
                                          .arg(tabulka, straz, match));
            db::Query zmazRad(novy_, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(match));
            for (const auto& [id, newId] : rady) {
                if (!newId.isNull()) {
                    zmazCiel.bindAll(QVariantList{newId, id});
                    zmazCiel.execute();
                }
                zmazRad.bind(0, id);
                zmazRad.execute();
            }
        }
        novy_.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ix_%1_oldID ON %1(oldID)").arg(match));
        db::Query q(novy_, QStringLiteral("SELECT oldID, newID FROM %1").arg(match));
        while (q.next())
            d.mapa.insert(q.asInt64(0), q.asInt64(1));
        d.dalsieId = scalar(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM %1").arg(tabulka));
        d.pridajMatch.prepare(novy_, QStringLiteral("INSERT INTO %1 (oldID, newID) VALUES (?, ?)").arg(match));
        d.zmazMatch.prepare(novy_, QStringLiteral("DELETE FROM %1 WHERE oldID = ?").arg(match));
        d.zmaz.prepare(novy_, QStringLiteral("DELETE FROM %1 WHERE ID = ? AND %2").arg(tabulka, straz));
        return d;
    }

    void pridajMatch(Druh& d, qint64 oldId, qint64 newId)
    {
        d.pridajMatch.bindAll(QVariantList{oldId, newId});
        d.pridajMatch.execute();
        d.mapa.insert(oldId, newId);
    }

    // Removes the carried rows whose old row was not carried this time, with
    // their match rows; the rows of a kept invoice stay. Returns how many
    // match rows went.
    int zmazNespracovane(Druh& d, const QSet<qint64>& spracovane)
    {
        const QSet<qint64> chranene = riadkyPonechanych(d);
        QList<qint64> stare;
        for (auto it = d.mapa.cbegin(); it != d.mapa.cend(); ++it)
            if (!spracovane.contains(it.key()) && !chranene.contains(it.value()))
                stare << it.key();
        std::sort(stare.begin(), stare.end());
        for (qint64 oldId : stare) {
            zmazRiadok(d, d.mapa.value(oldId));
            d.zmazMatch.bind(0, oldId);
            d.zmazMatch.execute();
            d.mapa.remove(oldId);
        }
        return int(stare.size());
    }

    // The next year's rows of this kind that belong to a kept invoice.
    QSet<qint64> riadkyPonechanych(const Druh& d)
    {
        QSet<qint64> out;
        if (ponechane_.isEmpty() || d.riadkyFaktury.isEmpty())
            return out;
        db::Query q(novy_, d.riadkyFaktury);
        for (qint64 faktura : std::as_const(ponechane_)) {
            q.bind(0, faktura);
            while (q.next())
                out.insert(q.asInt64(0));
        }
        return out;
    }

    void zmazRiadok(Druh& d, qint64 id)
    {
        d.zmaz.bind(0, id);
        d.zmaz.execute();
    }

    // ---- partners ----------------------------------------------------------

    // The closed year's chart rows that the next year has under another ID
    // (an account added by a repeated transfer): the next year's row of the
    // same account number, the lowest when there are several.
    void nacitajUcty()
    {
        const QString sql = QStringLiteral("SELECT uo.ID, %1 FROM %2 uo JOIN %3 r ON r.ID = uo.RozpUct_FK ORDER BY uo.ID")
                                .arg(SQLPrenosCommands::ucetKluc(QStringLiteral("r")));
        QHash<QString, qint64> nove;
        {
            db::Query q(novy_, sql.arg(QStringLiteral("tbUctOsnova"), QStringLiteral("tbRozpocUcty")));
            while (q.next())
                if (!nove.contains(q.asString(1)))  // ordered by ID: the lowest stays
                    nove.insert(q.asString(1), q.asInt64(0));
        }
        db::Query q(novy_, sql.arg(stary("tbUctOsnova"), stary("tbRozpocUcty")));
        while (q.next()) {
            const auto it = nove.constFind(q.asString(1));
            if (it != nove.cend() && *it != q.asInt64(0))
                ucty_.insert(q.asInt64(0), *it);
        }
    }

    QVariant novyUcet(const QVariant& stary) const
    {
        bool ok = false;
        const qint64 id = stary.toLongLong(&ok);
        return ok ? QVariant(ucty_.value(id, id)) : stary;
    }

    void nacitajPartnerov()
    {
        db::Query q(novy_, QStringLiteral("SELECT ID, %1 FROM tbObchPart n ORDER BY ID")
                               .arg(SQLPrenosCommands::partnerKluc(QStringLiteral("n"))));
        while (q.next()) {
            const QString k = q.asString(1);
            if (!partneri_.contains(k))
                partneri_.insert(k, q.asInt64(0));
        }
        dalsiPartner_ = scalar(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM tbObchPart"));
        pridajPartnera_.prepare(novy_, insertSql(QStringLiteral("tbObchPart"), kPartnerStlpce));
    }

    // The next year's partner of the invoice row q (its closed-year partner's
    // columns prefixed "op_"), added when missing; null without a partner.
    QVariant partner(const db::Query& q)
    {
        if (q.isNull(QStringLiteral("op_ID")))
            return {};
        const qint64 stareId = q.asInt64(QStringLiteral("op_ID"));
        if (const auto it = podlaStarehoId_.constFind(stareId); it != podlaStarehoId_.cend())
            return *it;
        const QString k = q.asString(QStringLiteral("op_kluc"));
        qint64 id = partneri_.value(k, 0);
        if (id == 0) {
            id = dalsiPartner_++;
            QVariantList v{id};
            for (const QString& c : kPartnerStlpce)
                v << (c == QLatin1String("IsPlatDph") ? QVariant(q.asInt(QStringLiteral("op_IsPlatDph")))
                                                      : q.value(QStringLiteral("op_") + c));
            pridajPartnera_.bindAll(v);
            pridajPartnera_.execute();
            partneri_.insert(k, id);
        }
        podlaStarehoId_.insert(stareId, id);
        return id;
    }

    // ---- invoices --------------------------------------------------------------

    void prenestFaktury()
    {
        QStringList citane;
        for (const QString& c : kFakturaStlpce)
            citane << QStringLiteral("fakt.") + c;
        for (const QString& c : QStringList{QStringLiteral("ID")} + kPartnerStlpce)
            citane << QStringLiteral("op.%1 AS op_%1").arg(c);
        // The same partner in both years: one rule with the transfer's partner merge.
        citane << SQLPrenosCommands::partnerKluc(QStringLiteral("op")) + QStringLiteral(" AS op_kluc");
        QVariantList roky;
        const QString podmienka = CUzavierkaTbUctovDennik::dlhujucaFakturaPodmienka(schema_, roky_, roky);
        db::Query q(novy_, QStringLiteral("SELECT %1 FROM %2 fakt LEFT JOIN %3 op ON op.ID = fakt.ObchPartn_FK "
                                          "WHERE %4 ORDER BY fakt.ID")
                               .arg(citane.join(QStringLiteral(", ")), stary("tbKnihFaktur"), stary("tbObchPart"),
                                    podmienka));
        q.bindAll(roky);

        QStringList zapisane = kFakturaStlpce.mid(1);
        for (const auto& [datum, text] : kDatumyFaktury)
            zapisane << text;
        zapisane << QStringLiteral("OldYear");
        db::Query pridaj(novy_, insertSql(faktury_.tabulka, zapisane));
        db::Query zmen(novy_, updateSql(faktury_.tabulka, zapisane, faktury_.straz));

        QSet<qint64> otvorene;
        while (q.next()) {
            const qint64 oldId = q.asInt64(0);
            otvorene.insert(oldId);
            knihaFaktury_.insert(oldId, q.asInt(1));
            QVariantList v;
            for (qsizetype i = 1; i < kFakturaStlpce.size(); ++i)
                v << (kFakturaStlpce.at(i) == QLatin1String("ObchPartn_FK") ? partner(q) : q.value(int(i)));
            for (const auto& [datum, text] : kDatumyFaktury)
                v << datumText(q.value(datum));
            v << 1;
            if (const auto it = faktury_.mapa.constFind(oldId); it != faktury_.mapa.cend()) {
                // An update only: one the user deleted in the next year stays deleted.
                zmen.bindAll(v + QVariantList{*it});
                zmen.execute();
            } else {
                const qint64 newId = faktury_.dalsieId++;
                pridaj.bindAll(QVariantList{newId} + v);
                pridaj.execute();
                pridajMatch(faktury_, oldId, newId);
                zmenene_ = true;
            }
        }

        // Paid since (or no longer chosen): removed with their lines and VAT
        // rows, unless the next year's entries or offsets name them.
        QList<qint64> stare;
        for (auto it = faktury_.mapa.cbegin(); it != faktury_.mapa.cend(); ++it)
            if (!otvorene.contains(it.key()))
                stare << it.key();
        std::sort(stare.begin(), stare.end());
        for (qint64 oldId : stare) {
            if (ponechat(faktury_.mapa.value(oldId), oldId))
                continue;
            zmazFakturu(faktury_.mapa.value(oldId));
            faktury_.zmazMatch.bind(0, oldId);
            faktury_.zmazMatch.execute();
            faktury_.mapa.remove(oldId);
            zmenene_ = true;
        }
        // Carried invoices that no match row knows.
        QList<qint64> siroty;
        {
            db::Query s(novy_, QStringLiteral("SELECT ID FROM tbKnihFaktur WHERE coalesce(OldYear, 0) = 1 AND NOT EXISTS "
                                              "(SELECT 1 FROM tbFaMatch m WHERE m.newID = tbKnihFaktur.ID) ORDER BY ID"));
            while (s.next())
                siroty << s.asInt64(0);
        }
        for (qint64 id : siroty) {
            if (ponechat(id, 0))
                continue;
            zmazFakturu(id);
            zmenene_ = true;
        }

        // The carried invoices the next year still has: only these take
        // lines, VAT rows and journal rows.
        QSet<qint64> nove;
        {
            db::Query s(novy_, QStringLiteral("SELECT ID FROM tbKnihFaktur WHERE coalesce(OldYear, 0) = 1"));
            while (s.next())
                nove.insert(s.asInt64(0));
        }
        for (auto it = faktury_.mapa.cbegin(); it != faktury_.mapa.cend(); ++it)
            if (nove.contains(it.value()))
                zive_.insert(it.key(), it.value());
    }

    // The invoice id of the next year as the warning names it ("FaP 2024000101
    // (VS 101, 1000.00)") and its book; empty when it is no carried invoice.
    QString doklad(qint64 id, QVariant* kniha = nullptr)
    {
        if (!faktura_.isPrepared())
            faktura_.prepare(novy_, QStringLiteral("SELECT k.DennikCislo, coalesce(z.Znak, k.DennikCislo), k.Cislo,"
                                                   " k.VarSymb, k.SumSDph FROM tbKnihFaktur k LEFT JOIN"
                                                   " tbZoznamKnihaFaktur z ON z.Cislo = k.DennikCislo"
                                                   " WHERE k.ID = ? AND coalesce(k.OldYear, 0) = 1"));
        faktura_.bind(0, id);
        if (!faktura_.next())
            return {};
        if (kniha)
            *kniha = faktura_.value(0);
        const QString vs = faktura_.asString(3).trimmed();
        const QString text = QStringLiteral("%1 %2 (%3%4)")
                                 .arg(faktura_.asString(1), faktura_.asString(2),
                                      vs.isEmpty() ? QString() : QStringLiteral("VS %1, ").arg(vs),
                                      CService::sumaText(faktura_.asDouble(4)));
        faktura_.reset();
        return text;
    }

    // The reminders of the next year whose invoice rows name the invoice
    // (its book, ID and number): by its ID, or by its number where a row
    // names no invoice, as the reminders themselves match them.
    QStringList upomienky(const QVariant& kniha, qint64 id)
    {
        if (!upomienky_.isPrepared()) {
            bool maFakt = false;
            for (const db::ColumnInfo& c : novy_.columns(QStringLiteral("tbUpomFakt")))
                maFakt = maFakt || c.name.compare(QLatin1String("Fakt_FK"), Qt::CaseInsensitive) == 0;
            const QString podlaCisla = QStringLiteral("u.FaktCislo = (SELECT k.Cislo FROM tbKnihFaktur k"
                                                      " WHERE k.ID = ?2) AND ?1 IN (51, 53)");
            upomienky_.prepare(
                novy_, QStringLiteral("SELECT up.Nazov, up.Cislo FROM tbUpomienka up WHERE up.ID IN"
                                      " (SELECT u.UpomID_FK FROM tbUpomFakt u WHERE %1) ORDER BY up.ID")
                           .arg(maFakt ? QStringLiteral("u.Fakt_FK = ?2 OR (u.Fakt_FK IS NULL AND %1)").arg(podlaCisla)
                                       : podlaCisla));
        }
        QStringList out;
        upomienky_.bindAll(QVariantList{kniha, id});
        while (upomienky_.next()) {
            const QString nazov = upomienky_.asString(0).trimmed();
            out << (nazov.isEmpty() ? QStringLiteral("upomienka č. %1").arg(upomienky_.asString(1))
                                    : QStringLiteral("upomienka „%1“").arg(nazov));
        }
        return out;
    }

    // Whether the carried invoice id of the next year (carried from oldId, 0
    // when not known) stays there because its entries, offsets or reminders
    // name it: a payment, an offset or a reminder of the next year would
    // otherwise name a document that is gone, or one that takes its ID.
    // A kept invoice is named once the run has ended.
    bool ponechat(qint64 id, qint64 oldId)
    {
        if (!zaznamy_.isPrepared()) {
            // Each side on its document index.
            zaznamy_.prepare(novy_, QStringLiteral("SELECT Dennik_FK, Cislo, Ciastka FROM tbUctovDennik"
                                                   " WHERE ((FaktKnih = ?1 AND Fakt_FK = ?2)"
                                                   " OR (Pr_FaktKnih = ?1 AND Pr_Fakt_FK = ?2))"
                                                   " AND coalesce(OldYear, 0) = 0 ORDER BY Dennik_FK, Cislo, ID"));
            zapocty_.prepare(novy_, QStringLiteral("SELECT zz.Cislo, zr.Zapocitane FROM tbVzajomZapocRozpis zr"
                                                   " JOIN tbVzajomZapoc zz ON zz.ID = zr.VzajomZapoc_FK_PK"
                                                   " WHERE zr.Fakt_FK = ?2 AND zr.DennikCislo = ?1"
                                                   " ORDER BY zz.Cislo, zz.ID, zr.ID"));
            staraFaktura_.prepare(novy_, QStringLiteral("SELECT SumSDph, coalesce(Uhrada, 0) FROM %1 WHERE ID = ?")
                                             .arg(stary("tbKnihFaktur")));
        }
        QVariant kniha;
        const QString dokl = doklad(id, &kniha);
        if (dokl.isEmpty())
            return false;
        QStringList zaznamy;
        zaznamy_.bindAll(QVariantList{kniha, id});
        while (zaznamy_.next())
            zaznamy << QStringLiteral("denník %1 zápis %2 (%3)")
                           .arg(zaznamy_.asString(0), zaznamy_.asString(1), CService::sumaText(zaznamy_.asDouble(2)));
        // An offset of the next year sets it off, posted or not.
        zapocty_.bindAll(QVariantList{kniha, id});
        while (zapocty_.next())
            zaznamy << QStringLiteral("vzájomný zápočet č. %1 (%2)")
                           .arg(zapocty_.asString(0), CService::sumaText(zapocty_.asDouble(1)));
        zaznamy << upomienky(kniha, id);
        if (zaznamy.isEmpty())
            return false;

        const QString rok = QString::number(roky_.value(0));
        QString stav = QStringLiteral("v roku %1 sa už nenachádza").arg(rok);
        if (oldId > 0) {
            staraFaktura_.bind(0, oldId);
            if (staraFaktura_.next())
                stav = QStringLiteral("v roku %1 uhradené %2 z %3")
                           .arg(rok, CService::sumaText(staraFaktura_.asDouble(1)),
                                CService::sumaText(staraFaktura_.asDouble(0)));
            staraFaktura_.reset();
        }
        ponechane_.insert(id);
        // Its payments in the closed year still follow it, so that its paid
        // amount shows a second payment.
        if (oldId > 0)
            knihaFaktury_.insert(oldId, kniha.toInt());
        ponechaneRiadky_.append({id, dokl, stav, zaznamy.join(QStringLiteral(", "))});
        return true;
    }

    // ---- invoices paid twice ---------------------------------------------------------

    // What the two years pay on a carried invoice of the next year, by the
    // rule the next year keeps its paid amount by: the carried entries (the
    // closed year's payments), the next year's own entries, and what the
    // next year's offsets set off and no entry has posted yet.
    struct Uhrady {
        double stary = 0;
        double novy = 0;
        double zapocty = 0;
        double suma = 0;
        double spolu() const { return stary + novy + zapocty; }
        // Both years pay on it, and together beyond its total: what is
        // paid counts with its sign, in the direction of the total (a
        // credit note's below zero).
        bool nadmerne() const
        {
            const double smer = suma < 0 ? -1.0 : 1.0;
            return std::abs(stary) > 0.005 && std::abs(novy + zapocty) > 0.005
                   && smer * (spolu() - double(CService::RoundD(suma, 2))) > 0.005;
        }
    };

    Uhrady uhrady(qint64 id)
    {
        Uhrady u;
        if (!sumaFaktury_.isPrepared()) {
            sumaFaktury_.prepare(novy_, QStringLiteral("SELECT DennikCislo, coalesce(SumSDph, 0) FROM tbKnihFaktur"
                                                       " WHERE ID = ?"));
            const CUzavierkaTbUctovDennik& sql = CUzavierkaTbUctovDennik::instance();
            // Each row as the paid amount counts it
            // (SQLUzavierkaCommands::uhradaZaznamu), on the side that names
            // the invoice.
            const QString roky =
                QStringLiteral(
                    "SELECT total(iif(coalesce(u.OldYear, 0) = 1, u.c, 0)), total(iif(coalesce(u.OldYear, 0) = 1, 0, u.c))"
                    " FROM (SELECT p.OldYear, iif(p.FaktKnih = f.DennikCislo AND p.Fakt_FK = f.ID, %2, 0)"
                    " + iif(p.Pr_FaktKnih = f.DennikCislo AND p.Pr_Fakt_FK = f.ID, %3, 0) AS c"
                    " FROM (%1) p, (SELECT ID, DennikCislo FROM tbKnihFaktur WHERE ID = ?) f) u")
                    .arg(QStringLiteral("%1"), SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("p"), false),
                         SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("p"), true));
            uhradyVydanych_.prepare(novy_, roky.arg(sql.getSQLNezaplateneUhradaDennika5153(QString(), 0).sql));
            uhradyPrijatych_.prepare(novy_, roky.arg(sql.getSQLNezaplateneUhradaDennika5052(QString(), 0).sql));
            nezauctovaneZapocty_.prepare(
                novy_, QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = ?")
                           .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QStringLiteral("NULL"))));
        }
        sumaFaktury_.bind(0, id);
        if (!sumaFaktury_.next())
            return u;
        const int kniha = sumaFaktury_.asInt(0);
        u.suma = sumaFaktury_.asDouble(1);
        sumaFaktury_.reset();
        db::Query& q = kniha == 51 || kniha == 53 ? uhradyVydanych_ : uhradyPrijatych_;
        q.bind(0, id);
        q.bind(1, id);
        if (q.next()) {
            u.stary = q.asDouble(0);
            u.novy = q.asDouble(1);
        }
        q.reset();
        nezauctovaneZapocty_.bind(0, id);
        if (nezauctovaneZapocty_.next())
            u.zapocty = nezauctovaneZapocty_.asDouble(0) / 100.0;
        nezauctovaneZapocty_.reset();
        return u;
    }

    QString textUhrad(const Uhrady& u) const
    {
        const QString rok = QString::number(roky_.value(0));
        const QString novyRok = QString::number(roky_.value(0) + 1);
        QString novy = CService::sumaText(u.novy + u.zapocty);
        if (std::abs(u.zapocty) > 0.005)
            novy += QStringLiteral(" (z toho nezaúčtované vzájomné zápočty %1)").arg(CService::sumaText(u.zapocty));
        return QStringLiteral("v roku %1 uhradené %2 a v roku %3 uhradené %4, spolu %5 z %6")
            .arg(rok, CService::sumaText(u.stary), novyRok, novy, CService::sumaText(u.spolu()),
                 CService::sumaText(u.suma));
    }

    // The kept invoices, each with what the two years pay on it where they
    // pay it twice; then every other carried invoice the two years together
    // pay beyond its total.
    void pomenovat()
    {
        const QString novyRok = QString::number(roky_.value(0) + 1);
        for (const Ponechana& p : std::as_const(ponechaneRiadky_)) {
            const Uhrady u = uhrady(p.id);
            if (ponechaneTexty_)
                *ponechaneTexty_ << QStringLiteral("%1: %2, v roku %3 ju uvádza %4")
                                        .arg(p.doklad, u.nadmerne() ? textUhrad(u) : p.stav, novyRok, p.zaznamy);
        }
        QList<qint64> prenesene;
        for (auto it = zive_.cbegin(); it != zive_.cend(); ++it)
            if (!ponechane_.contains(it.value()))
                prenesene << it.value();
        std::sort(prenesene.begin(), prenesene.end());
        for (qint64 id : prenesene) {
            const Uhrady u = uhrady(id);
            if (u.nadmerne() && preplateneTexty_)
                *preplateneTexty_ << doklad(id) + QStringLiteral(": ") + textUhrad(u);
        }
    }

    // A carried invoice of the next year with its lines and VAT rows.
    void zmazFakturu(qint64 id)
    {
        if (!zmazPolozkyFaktury_.isPrepared()) {
            zmazPolozkyFaktury_.prepare(
                novy_, QStringLiteral("DELETE FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?1 AND EXISTS "
                                      "(SELECT 1 FROM tbKnihFaktur k WHERE k.ID = ?1 AND coalesce(k.OldYear, 0) = 1)"));
            zmazRozpisyFaktury_.prepare(
                novy_, QStringLiteral("DELETE FROM tbRozpisDPH WHERE EXISTS (SELECT 1 FROM tbKnihFaktur k WHERE k.ID = ?1 "
                                      "AND coalesce(k.OldYear, 0) = 1 AND tbRozpisDPH.TableID = k.DennikCislo "
                                      "AND tbRozpisDPH.TableInID = k.ID)"));
        }
        zmazPolozkyFaktury_.bind(0, id);
        zmazPolozkyFaktury_.execute();
        zmazRozpisyFaktury_.bind(0, id);
        zmazRozpisyFaktury_.execute();
        zmazRiadok(faktury_, id);
    }

    // ---- line items and VAT rows -------------------------------------------------

    // The next year's ID of a carried invoice that is still there; 0 otherwise.
    qint64 novaFaktura(const QVariant& stareId) const
    {
        return zive_.value(idOrZero(stareId), 0);
    }

    // Writes the rows of query q (ID first, then the columns cols) under
    // their next year's IDs; the column named ref holds the invoice.
    void prenestRiadky(Druh& d, db::Query& q, const QStringList& cols, const QString& ref, const QStringList& bezZmeny)
    {
        db::Query pridaj(novy_, insertSql(d.tabulka, cols));
        QStringList menene;
        for (const QString& c : cols)
            if (!bezZmeny.contains(c))
                menene << c;
        db::Query zmen(novy_, updateSql(d.tabulka, menene, d.straz));

        QSet<qint64> spracovane;
        while (q.next()) {
            const qint64 oldId = q.asInt64(0);
            const qint64 faktura = novaFaktura(q.value(ref));
            if (faktura == 0 || spracovane.contains(oldId))
                continue;
            spracovane.insert(oldId);
            QVariantList v;
            QVariantList vZmeny;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                const QVariant hodnota = cols.at(i) == ref ? QVariant(faktura) : q.value(int(i) + 1);
                v << hodnota;
                if (!bezZmeny.contains(cols.at(i)))
                    vZmeny << hodnota;
            }
            if (const auto it = d.mapa.constFind(oldId); it != d.mapa.cend()) {
                zmen.bindAll(vZmeny + QVariantList{*it});
                zmen.execute();
            } else {
                const qint64 newId = d.dalsieId++;
                pridaj.bindAll(QVariantList{newId} + v);
                pridaj.execute();
                pridajMatch(d, oldId, newId);
            }
        }
        zmazNespracovane(d, spracovane);
    }

    // The carried invoices of the closed year as a sub-select (ID, DennikCislo).
    QString otvoreneFaktury(QVariantList& values) const
    {
        return CUzavierkaTbUctovDennik::dlhujuceFaktury(schema_, roky_, values);
    }

    void prenestPolozky()
    {
        QStringList cols = kPolozkaStlpce;
        QStringList citane;
        for (const QString& c : cols)
            citane << QStringLiteral("jr.") + c;
        if (zakaznik_) {
            // Every year database has them; an older one may lack them still.
            const auto ma = [this](const QString& schema, const QString& c) {
                const QList<db::ColumnInfo> info = novy_.columns(QStringLiteral("tbJednotkyPreRozpis"), schema);
                return std::any_of(info.cbegin(), info.cend(),
                                   [&c](const db::ColumnInfo& i) { return i.name.compare(c, Qt::CaseInsensitive) == 0; });
            };
            doplnitStlpceRozpisu(novy_);
            for (const QString& c : kPolozkaZakaznik) {
                citane << (ma(schema_, c) ? QStringLiteral("jr.") + c : QStringLiteral("NULL AS ") + c);
                cols << c;
            }
        }
        QVariantList v;
        const QString otvorene = otvoreneFaktury(v);
        db::Query q(novy_, QStringLiteral("SELECT jr.ID, %1 FROM %2 jr WHERE jr.FakturaID_FK IN (SELECT ID FROM (%3)) "
                                          "ORDER BY jr.ID")
                               .arg(citane.join(QStringLiteral(", ")), stary("tbJednotkyPreRozpis"), otvorene));
        q.bindAll(v);
        prenestRiadky(polozky_, q, cols, QStringLiteral("FakturaID_FK"), {});
    }

    void prenestRozpisy()
    {
        QStringList citane;
        for (const QString& c : kRozpisStlpce)
            citane << QStringLiteral("r.") + c;
        QVariantList v;
        const QString otvorene = otvoreneFaktury(v);
        db::Query q(novy_, QStringLiteral("SELECT r.ID, %1 FROM %2 r WHERE (r.TableID, r.TableInID) IN "
                                          "(SELECT DennikCislo, ID FROM (%3)) ORDER BY r.ID")
                               .arg(citane.join(QStringLiteral(", ")), stary("tbRozpisDPH"), otvorene));
        q.bindAll(v);
        prenestRiadky(rozpisy_, q, kRozpisStlpce, QStringLiteral("TableInID"), kRozpisBezZmeny);
    }

    // ---- journal rows -------------------------------------------------------------

    // A document reference in the next year: an invoice the carry-over keeps
    // there gets its new ID; any other document (a cash document, an invoice
    // not carried) keeps its book and loses its ID.
    QVariant novyDoklad(const QVariant& kniha, const QVariant& id) const
    {
        if (kniha.isNull() || id.isNull())
            return {};
        const qint64 k = idOrZero(kniha);
        if (k < 50 || k > 53)
            return {};
        const qint64 nove = novaFaktura(id);
        return nove == 0 ? QVariant() : QVariant(nove);
    }

    void zapisRiadok(const db::Query& q)
    {
        const qint64 oldId = q.asInt64(QStringLiteral("ID"));
        if (spracovaneRiadky_.contains(oldId))
            return;
        spracovaneRiadky_.insert(oldId);
        QVariantList v;
        for (const QString& c : kDennikStlpce) {
            if (c == QLatin1String("Fakt_FK"))
                v << novyDoklad(q.value(QStringLiteral("FaktKnih")), q.value(c));
            else if (c == QLatin1String("Pr_Fakt_FK"))
                v << novyDoklad(q.value(QStringLiteral("Pr_FaktKnih")), q.value(c));
            else if (c == QLatin1String("Uct_UctOsn_FK") || c == QLatin1String("Pr_UctOsn_FK"))
                v << novyUcet(q.value(c));
            else
                v << q.value(c);
        }
        v << datumText(q.value(QStringLiteral("Datum"))) << 1;
        if (const auto it = dennik_.mapa.constFind(oldId); it != dennik_.mapa.cend()) {
            zmenRiadok_.bindAll(v + QVariantList{*it});
            zmenRiadok_.execute();
        } else {
            const qint64 newId = dennik_.dalsieId++;
            pridajRiadok_.bindAll(QVariantList{newId} + v);
            pridajRiadok_.execute();
            pridajMatch(dennik_, oldId, newId);
        }
    }

    // The posting rows of the pair's carried invoices, then the rows that
    // paid part of each.
    void prenestDennik(bool vystavene)
    {
        if (!pridajRiadok_.isPrepared()) {
            const QStringList cols = kDennikStlpce + QStringList{QStringLiteral("DatStr"), QStringLiteral("OldYear")};
            pridajRiadok_.prepare(novy_, insertSql(dennik_.tabulka, cols));
            zmenRiadok_.prepare(novy_, updateSql(dennik_.tabulka, cols, dennik_.straz));
        }
        const CUzavierkaTbUctovDennik& sql = CUzavierkaTbUctovDennik::instance();
        const db::Statement zauct = vystavene ? sql.getSQLNezaplateneZauctovanieDennika5153(schema_, roky_)
                                              : sql.getSQLNezaplateneZauctovanieDennika5052(schema_, roky_);
        db::Query q(novy_, zauct.sql);
        q.bindAll(zauct.positional);
        while (q.next())
            if (novaFaktura(q.value(QStringLiteral("dlhjuceFakturyID"))) != 0)
                zapisRiadok(q);

        const db::Statement uhr = vystavene ? sql.getSQLNezaplateneUhradaDennika5153(schema_, 0)
                                            : sql.getSQLNezaplateneUhradaDennika5052(schema_, 0);
        db::Query p(novy_, uhr.sql);
        QList<qint64> faktury;
        for (auto it = zive_.cbegin(); it != zive_.cend(); ++it) {
            const int kniha = knihaFaktury_.value(it.key());
            if (vystavene ? (kniha == 51 || kniha == 53) : (kniha == 50 || kniha == 52))
                faktury << it.key();
        }
        std::sort(faktury.begin(), faktury.end());
        for (qint64 id : faktury) {
            p.bind(0, id);
            while (p.next())
                zapisRiadok(p);
        }
    }

    db::Connection& novy_;
    QString schema_;
    QList<int> roky_;
    bool zakaznik_;
    QStringList* ponechaneTexty_;
    QStringList* preplateneTexty_;
    bool zmenene_ = false;
    QSet<qint64> ponechane_;               // carried invoices kept although no longer carried (new IDs)
    struct Ponechana {
        qint64 id;
        QString doklad, stav, zaznamy;
    };
    QList<Ponechana> ponechaneRiadky_;     // in the order they were kept
    db::Query faktura_, zaznamy_, zapocty_, staraFaktura_, upomienky_;
    db::Query sumaFaktury_, uhradyVydanych_, uhradyPrijatych_, nezauctovaneZapocty_;

    Druh faktury_, polozky_, rozpisy_, dennik_;
    QHash<qint64, int> knihaFaktury_;      // carried invoice (old ID) -> its book
    QHash<qint64, qint64> zive_;           // carried invoice still in the next year: old ID -> new ID
    QSet<qint64> spracovaneRiadky_;        // old IDs of the journal rows written in this run

    QHash<QString, qint64> partneri_;      // partner key -> next year's partner
    QHash<qint64, qint64> podlaStarehoId_; // closed year's partner -> next year's
    QHash<qint64, qint64> ucty_;           // closed year's chart row -> next year's, where they differ
    qint64 dalsiPartner_ = 1;
    db::Query pridajPartnera_;

    db::Query zmazPolozkyFaktury_, zmazRozpisyFaktury_;
    db::Query pridajRiadok_, zmenRiadok_;
};

} // namespace

void doplnitStlpceRozpisu(db::Connection& novy)
{
    QStringList existujuce;
    for (const db::ColumnInfo& c : novy.columns(QStringLiteral("tbJednotkyPreRozpis")))
        existujuce << c.name.toLower();
    for (const QString& stlpec : kPolozkaZakaznik)
        if (!existujuce.contains(stlpec.toLower()))
            novy.execute(SQLPrenosCommands::doplnitStlpecRozpisu(stlpec));
}

bool prenestNezaplateneFaktury(db::Connection& novy, const QString& schema, const QList<int>& roky,
                               bool zakaznik50417293, QStringList* ponechane, QStringList* preplatene)
{
    // A savepoint inside the caller's transaction: all of it or nothing.
    db::Transaction tx(novy);
    QStringList texty, dvakrat;
    const bool zmenene = Prenos(novy, schema, roky, zakaznik50417293, &texty, &dvakrat).run();
    tx.commit();
    if (ponechane)
        *ponechane << texty;
    if (preplatene)
        *preplatene << dvakrat;
    return zmenene;
}

} // namespace prenos
