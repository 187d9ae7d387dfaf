/*
 * Works out the VAT lines that belong to an invoice or cash document, compares them with what the
 * journal already holds and writes the ones asked for. The document's amounts are gathered in a
 * DanovyDoklad, from the globals or from the database. The book number and flags then select
 * regimes, each regime gives one line, and the posted cents are subtracted to leave what is
 * missing. A line names an account by number or by ID, and the number becomes a chart row only
 * when the line is stored. Comparisons are made on whole cents, not on raw doubles.
 */
#include "UctKnihaDanoveRiadky.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "SQLCommandUzavierka.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "WorkTableU.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace uctkniha {

namespace {

// Exactly three digits are accepted, so "5" fails until it has been normalized to "005".
bool jeCisloUctu(const QString& text)
{
    static const QRegularExpression tri(QStringLiteral("^[0-9]{3}$"));
    return tri.match(text).hasMatch();
}

// The pair as stored ("5" -> "005", an empty analytic number "000"); the
// built-in pair when either is no account number, so that no chart row is
// ever made without one.
CisloUctu ucetZNastaveni(const TSetting& su, const TSetting& au)
{
    // The pair is taken as a whole: if either half is unusable, both come from the defaults, so a
    // synthetic number from the settings is not joined to a built-in analytic one.
    QString s = CSettings::read(su);
    QString a = CSettings::read(au);
    if (CSettings::normalizeSyntetickyUcet(s)) {
        CSettings::normalizeAnalytickyUcet(a);
        if (jeCisloUctu(s) && jeCisloUctu(a))
            return {s, a};
    }
    return {QString::fromLatin1(su.defaultValue), QString::fromLatin1(au.defaultValue)};
}

// The book number alone tells the kind of document: 50 and 52 hold received invoices, 51 and 53
// issued ones, 31 to 41 inclusive are cash desks. A number outside these gets no VAT line by book
// in danovyRiadok.
bool jeKnihaPrijatych(int dennik)
{
    return dennik == 50 || dennik == 52;
}

bool jeKnihaVystavenych(int dennik)
{
    return dennik == 51 || dennik == 53;
}

bool jePokladna(int dennik)
{
    return dennik >= 31 && dennik <= 41;
}

std::optional<int> prvyRiadok(const db::Statement& st)
{
    db::Query q = sqlcmd::openQuery(TDM_AdsConn::instance().getAdsConnection(), st);
    if (!q.next())
        return std::nullopt;
    return q.asInt(QStringLiteral("ID"));
}

// Returns the ID of the account in the chart, making it when it is not there. A chart row points
// to a row of tbRozpocUcty, so that one is found or inserted first. After each insert the ID is
// read back by the account numbers, and if it still cannot be found an exception is thrown, so the
// caller gets an ID that exists or none. The name is used for a new row only; an existing account
// keeps its own.
int getOrCreateUcet(const CisloUctu& u, const QString& nazov)
{
    CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    if (const auto id = prvyRiadok(sql.getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(u.su, u.au)))
        return *id;
    std::optional<int> rozpUct = prvyRiadok(sql.getTbRozpocUctyBy(u.su, u.au));
    if (!rozpUct) {
        dm.adsConnExecute2(sql.getInsertIntoRozpUcty(QString(), u.su, u.au));
        rozpUct = prvyRiadok(sql.getTbRozpocUctyBy(u.su, u.au));
    }
    if (!rozpUct)
        throw platform::PlainException(QStringLiteral("Účet %1/%2 sa nepodarilo založiť").arg(u.su, u.au));
    dm.adsConnExecute2(sql.getInsertIntotbUctOsnova(QString(), QString::number(*rozpUct), nazov,
                                                    QStringLiteral("P"), QString(), QString(), QString()));
    if (const auto id = prvyRiadok(sql.getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(u.su, u.au)))
        return *id;
    throw platform::PlainException(QStringLiteral("Účet %1/%2 sa nepodarilo založiť").arg(u.su, u.au));
}

// A VAT side is known by its number only; -1 fills the ID until idUctuRiadku looks the account up.
UcetRiadku dph(const CisloUctu& u)
{
    return {UcetRiadku::Druh::Dph, -1, u};
}

// The reverse case: the side keeps the account of the entry by its ID, and no number is filled in.
UcetRiadku zaznamu(int id)
{
    return {UcetRiadku::Druh::Zaznamu, id, {}};
}

// The number of document :doklad as its entries carry it (a whole number):
// an SQL sub-select.
QString cisloVDenniku(bool faktura)
{
    // Leading zeros are dropped so that the text equals the journal's number: "0012" becomes "12".
    // The surrounding statement has to bind :doklad.
    return faktura ? QStringLiteral("(SELECT ltrim(trim(Cislo), '0') FROM tbKnihFaktur WHERE ID = :doklad)")
                   : QStringLiteral("(SELECT ltrim(trim(Cislo), '0') FROM tbPokladna WHERE ID = :doklad)");
}

} // namespace

DanoveUcty danoveUcty()
{
    // The settings are read at each call. A calculation should fetch the accounts once and pass
    // them on, as chybaRiadkuProti does, so that all its steps use the same ones.
    return {ucetZNastaveni(settings::VstupSU, settings::VstupAU), ucetZNastaveni(settings::VystupSU, settings::VystupAU),
            ucetZNastaveni(settings::OdpPolSU, settings::OdpPolAU)};
}

DanovyDoklad danovyDoklad()
{
    // Takes the document from the globals as they stand, unrounded and unchecked; they have to be
    // filled for the current document before the call. Rounding to cents comes later, in
    // danovyRiadok.
    const CGlobalVar& gv = CGlobalVar::instance();
    DanovyDoklad d;
    d.zaklad = gv.getGlobalZakladDane();
    d.sumaDph = gv.getGlobalSumaDPH();
    d.dphPriZauct = gv.getGloSumDphPriZaUct();
    d.dphPdp = gv.getGlobalSumaDphPdp();
    d.odpDan = gv.getGloSumOdpDan();
    d.zahranicna = gv.getFaktZozahranicica();
    d.prenesenaDan = gv.getFaktPrenesDanPov();
    d.odpocet = gv.getIsOdpDan();
    d.prijem = gv.getPokladnaPrijemVydaj();
    return d;
}

SumyRozpisu sumyRozpisu(db::Query& riadky)
{
    SumyRozpisu s;
    double odpDanDph = 0; // VAT of the deductible rows, halved below
    // Bound to the query and not to one row, so it reads whichever row next() has reached.
    const SourceRow r(riadky);
    while (riadky.next()) {
        ++s.riadkov;
        const double dph = r.number(QStringLiteral("SumaDPH"));
        s.zakladDane += r.number(QStringLiteral("ZakladDane"));
        s.sumaDPH += dph;
        // The flags are tested in this order and a row counts once: one marked both as reverse
        // charge and as deductible goes to reverse charge.
        if (riadky.asBool(QStringLiteral("PrenesDanPov"))) {
            s.prenesDanPov = true;
            s.sumaDphPdp += dph;
        } else if (riadky.asBool(QStringLiteral("OdpDan"))) {
            s.odpDan = true;
            odpDanDph += dph;
        } else {
            s.sumDphPriZaUct += dph;
        }
    }
    // The exact sums are kept before the rounding below overwrites them.
    s.zakladDanePresne = s.zakladDane;
    s.sumaDPHPresne = s.sumaDPH;
    s.sumaDphPdpPresne = s.sumaDphPdp;
    // Each sum rounded once, on its decimal value: a sum of rows that lies
    // on a half cent goes away from zero, as the return takes it.
    s.zakladDane = CService::naCentyDesatinne(s.zakladDane);
    s.sumaDPH = CService::naCentyDesatinne(s.sumaDPH);
    s.sumaDphPdp = CService::naCentyDesatinne(s.sumaDphPdp);
    // Half of the deductible VAT on cents, the rest of the VAT outside
    // reverse charge the other part, so that what the journal posts adds
    // up to S - P, the VAT the header and the hand-off give.
    const qint64 polovica = CService::centyDesatinne(double(CService::centyDesatinne(odpDanDph)) / 200.0);
    s.sumOdpDan = double(polovica) / 100.0;
    s.sumDphPriZaUct =
        double(CService::centyDesatinne(s.sumaDPH) - CService::centyDesatinne(s.sumaDphPdp) - polovica) / 100.0;
    return s;
}

DanovyDoklad danovyDoklad(double zakladDane, bool zahranicne, const SumyRozpisu& s, bool platca)
{
    DanovyDoklad d;
    d.zaklad = zakladDane;
    d.zahranicna = zahranicne;
    // Someone who does not pay VAT gets just the base and the foreign flag, whatever the breakdown
    // says.
    if (!platca)
        return d;
    // Reverse charge VAT is kept apart from the document's own: of 30.00 in the rows with 10.00
    // under reverse charge, sumaDph is 20.00 and dphPdp 10.00. The income flag is not set here;
    // for cash documents the caller adds it.
    d.sumaDph = CService::naCentyDesatinne(s.sumaDPH - s.sumaDphPdp);
    d.dphPdp = s.sumaDphPdp;
    d.dphPriZauct = s.sumDphPriZaUct;
    d.odpDan = s.sumOdpDan;
    d.prenesenaDan = s.prenesDanPov;
    d.odpocet = s.odpDan;
    return d;
}

std::optional<DanovyDoklad> danovyDokladZRoka(db::Connection& conn, int kniha, qint64 doklad)
{
    try {
        // Invoices and cash documents lie in different tables, but both queries return the total
        // first and a flag second, so the reading below is shared. The ID has to belong to the
        // given book; otherwise there is no result.
        const bool faktura = jeKnihaPrijatych(kniha) || jeKnihaVystavenych(kniha);
        db::Query q(conn, faktura ? QStringLiteral("SELECT SumBezDph, coalesce(Zahranicne, 0) FROM tbKnihFaktur"
                                                   " WHERE ID = ? AND DennikCislo = ?")
                                  : QStringLiteral("SELECT SumSDph, coalesce(Prijem, 0) FROM tbPokladna"
                                                   " WHERE ID = ? AND DennikCislo = ?"));
        q.bindAll({doklad, kniha});
        if (!q.next())
            return std::nullopt;
        const double suma = q.isNull(0) ? 0 : q.asDouble(0);
        // For an invoice this flag means foreign, for a cash document income.
        const bool priznak = q.asBool(1);
        const bool platca = CGlobalVar::instance().getIsPlatcaDPH();
        db::Query riadky = sqlcmd::openQuery(
            conn, CSQLCommand::instance().getRozpisDPH(QString::number(kniha), QString::number(doklad), QString()));
        const SumyRozpisu s = sumyRozpisu(riadky);
        // An invoice without breakdown rows falls back on the net total of its header; with rows,
        // their rounded sum is the base.
        if (faktura)
            return danovyDoklad(s.riadkov > 0 ? s.zakladDane : suma, priznak, s, platca);
        // A non-payer posts the cash document's total.
        DanovyDoklad d = platca ? danovyDoklad(s.zakladDane, false, s, true) : danovyDoklad(suma, false, {}, false);
        d.prijem = priznak;
        return d;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFAddEditUctKniha.danovyDokladZRoka"));
    }
}

bool zakladZauctovany(double zauctovane, double zaklad)
{
    // The signs are dropped so that credit notes work too: -100.00 posted covers a base of
    // -100.00, while 99.99 does not cover 100.00. A zero base counts as posted from the start.
    return std::fabs(CService::naCenty(zauctovane)) >= std::fabs(CService::naCenty(zaklad));
}

QList<RezimDph> rezimyDanovychRiadkov(int dennik, const DanovyDoklad& d)
{
    // There is one basic regime, foreign or by book. Issued invoices stop at that, received ones
    // may add reverse charge, and a deduction is possible in received and cash books. The order is
    // kept in the resulting lines, and chybajuceDanoveRiadky uses up posted amounts in that order.
    QList<RezimDph> out{d.zahranicna ? Zahranicna : DphPodlaKnihy};
    if (jeKnihaVystavenych(dennik))
        return out;
    if (jeKnihaPrijatych(dennik) && d.prenesenaDan)
        out << PrenesenaDan;
    if (d.odpocet)
        out << Odpocet;
    return out;
}

// Builds the line of one regime, or nothing if there is no VAT to post. Reverse charge is let
// through with a zero sumaDph because its VAT is not part of that sum: a document wholly under
// reverse charge has sumaDph 0.00 and may still need a line of 20.00 from dphPdp. maDatId and
// dalId are the accounts of the entry, used on the side that is not a VAT account.
std::optional<DanovyRiadok> danovyRiadok(RezimDph rezim, int dennik, const DanovyDoklad& d, const DanoveUcty& u,
                                         int maDatId, int dalId)
{
    // A VAT total below half a cent is no VAT.
    if (CService::naCenty(d.sumaDph) == 0 && !(d.prenesenaDan && rezim == PrenesenaDan))
        return std::nullopt;
    DanovyRiadok r;
    r.rezim = rezim;
    switch (rezim) {
    case DphPodlaKnihy: {
        // One side of the entry becomes the VAT account, the other stays.
        r.prepojenia = true;
        r.ciastka = CService::naCenty(d.dphPriZauct);
        // A cash expense is treated like a received invoice, with input VAT on the debit side, and
        // a cash receipt like an issued one, with output VAT on the credit side.
        const bool vstup = jeKnihaPrijatych(dennik) || (jePokladna(dennik) && !d.prijem);
        const bool vystup = jeKnihaVystavenych(dennik) || (jePokladna(dennik) && d.prijem);
        if (vstup) {
            r.maDat = dph(u.vstup);
            r.dal = zaznamu(dalId);
        } else if (vystup) {
            r.maDat = zaznamu(maDatId);
            r.dal = dph(u.vystup);
        } else {
            return std::nullopt;
        }
        return r;
    }
    case Zahranicna:
    case PrenesenaDan:
        // Both sides are VAT accounts, so neither entry account is used and prepojenia is not
        // switched on. The two regimes differ only in the sum they take.
        r.maDat = dph(u.vstup);
        r.dal = dph(u.vystup);
        r.ciastka = CService::naCenty(rezim == Zahranicna ? d.dphPriZauct : d.dphPdp);
        return r;
    case Odpocet:
        r.prepojenia = true;
        // Only the debit side changes to the deduction account; the credit side stays with the
        // entry, as for input VAT.
        r.maDat = {UcetRiadku::Druh::Odpocet, -1, u.odpocet};
        r.dal = zaznamu(dalId);
        r.ciastka = CService::naCenty(d.odpDan);
        return r;
    }
    return std::nullopt;
}

// May write to the database: an account given by number is created when the chart lacks it. An
// account taken from the entry is returned as it is, without a check that it exists.
int idUctuRiadku(const UcetRiadku& u)
{
    switch (u.druh) {
    case UcetRiadku::Druh::Dph:
        return getOrCreateUcetDph(u.cislo);
    case UcetRiadku::Druh::Odpocet:
        return getOrCreateUcetOdpocet(u.cislo);
    case UcetRiadku::Druh::Zaznamu:
        break;
    }
    return u.id;
}

int getOrCreateUcetDph(const CisloUctu& u)
{
    return getOrCreateUcet(u, QStringLiteral("Daň z pridanej hodnoty"));
}

int getOrCreateUcetOdpocet(const CisloUctu& u)
{
    return getOrCreateUcet(u, QStringLiteral("Odpocet"));
}

// Stores one VAT line in the journal. Links to the documents are written only for a line with
// prepojenia; other lines get 0 and empty symbols. zauctovanieDokladu depends on this, because it
// recognizes self-assessment lines by having no document on either side, and on cezKniha being
// filled.
void setPredkontacneUcty(const DanovyRiadok& r, const ZaznamRiadku& z)
{
    try {
        // The accounts exist before the line's ID is taken.
        const int maDat = idUctuRiadku(r.maDat);
        const int dal = idUctuRiadku(r.dal);
        const auto cislo = [](int v) { return QString::number(v); };
        const QString nula = QStringLiteral("0");
        TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntoUctovDennik(
            QString(), z.dennik, z.cislo, z.datum, z.popis, QString(), cislo(maDat), cislo(dal), z.hs,
            worktable::numberText(r.ciastka), r.prepojenia ? cislo(z.faktKnih) : nula,
            r.prepojenia ? z.varSymb : QString(), r.prepojenia ? cislo(z.fakt) : nula,
            r.prepojenia ? cislo(z.prFaktKnih) : nula, r.prepojenia ? z.prVarSymb : QString(),
            r.prepojenia ? cislo(z.prFakt) : nula, QString(), QString(), QString(), cislo(z.cezKniha),
            QStringLiteral("False")));
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFAddEditUctKniha.setPredkontacneUcty"));
    }
}

ZauctovanieDokladu zauctovanieDokladu(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                      const DanoveUcty& u, qint64 bezZaznamu)
{
    try {
        // Sums what the journal already holds for the document, in whole cents, split by the
        // account opposite to the document's: base, VAT, deduction, and self-assessment in its own
        // sub-select. dal says that the document's account is on the credit side, so the opposite
        // one is then the debit account.
        const bool faktura = jeKnihaPrijatych(kniha) || jeKnihaVystavenych(kniha);
        // The account on the other side of each posting.
        const QString druha = dal ? QStringLiteral("Uct_UctOsn_FK") : QStringLiteral("Pr_UctOsn_FK");
        // The left joins may find no account; coalesce turns that null into 0, so such a posting
        // counts as base and not as VAT.
        const QString ucet = QStringLiteral("coalesce(r.SyntUcet = :%1su AND r.AnalyUcet = :%1au, 0)");
        // A deduction exists only for documents on the credit side. For the others the constant 0
        // takes the place of the test, and the statement then has no :odpocet parameters.
        const QString odpocet = dal ? ucet.arg(QStringLiteral("odpocet")) : QStringLiteral("0");
        // Any analytic account of the side's VAT account holds its VAT (VAT
        // moved from 343/001 to 343/002 is still the document's VAT).
        const QString dph = QStringLiteral("(coalesce(r.SyntUcet = :%1su, 0) AND NOT %2)")
                                .arg(dal ? QStringLiteral("vstup") : QStringLiteral("vystup"), odpocet);
        // Each posting is rounded to cents before it is added, 12.34 becoming 1234, so the totals
        // are sums of whole numbers and no binary fractions pile up.
        const QString centy = QStringLiteral("CAST(ROUND(RoundD(d.Ciastka, 2) * 100) AS INTEGER)");
        const QString zauctuje = SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("d"), QStringLiteral(":kniha"),
                                                                      QStringLiteral(":doklad"), dal, faktura);
        const QString cislo = cisloVDenniku(faktura);
        // The self-assessment lines: the entries of the book's journal made
        // through the book under the document's number, input VAT against
        // output VAT, with no document on either side.
        const QString samozdanenie = QStringLiteral(
            "SELECT total(%1) AS suma, count(*) AS pocet FROM tbUctovDennik d"
            " JOIN tbUctOsnova o1 ON o1.ID = d.Uct_UctOsn_FK JOIN tbRozpocUcty r1 ON r1.ID = o1.RozpUct_FK"
            " JOIN tbUctOsnova o2 ON o2.ID = d.Pr_UctOsn_FK JOIN tbRozpocUcty r2 ON r2.ID = o2.RozpUct_FK"
            " WHERE d.Dennik_FK = :kniha AND d.CezKniha = :kniha AND CAST(d.Cislo AS TEXT) = %2"
            " AND coalesce(d.Fakt_FK, 0) = 0 AND coalesce(d.Pr_Fakt_FK, 0) = 0"
            " AND r1.SyntUcet = :vstupsu AND r1.AnalyUcet = :vstupau"
            " AND r2.SyntUcet = :vystupsu AND r2.AnalyUcet = :vystupau")
                                         .arg(centy, cislo);
        // total() gives 0.0 where sum() would give null, so a document without postings still
        // yields one row of zeros. The fourth column adds up a condition that is 0 or 1, which
        // counts the VAT and deduction postings.
        db::Query q(conn, QStringLiteral("WITH s AS (%5)"
                                         " SELECT total(CASE WHEN %1 OR %2 THEN 0 ELSE %3 END), total(iif(%1, %3, 0)),"
                                         " total(iif(%2, %3, 0)), total(%1 OR %2),"
                                         " (SELECT suma FROM s), (SELECT pocet FROM s)"
                                         " FROM tbUctovDennik d LEFT JOIN tbUctOsnova o ON o.ID = d.%4"
                                         " LEFT JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK WHERE %6 AND d.ID IS NOT :bez")
                              .arg(dph, odpocet, centy, druha, samozdanenie, zauctuje));
        // One entry can be left out of the sums by its ID. Without one, :bez is null and "d.ID IS
        // NOT NULL" holds for all entries; with "<>" a null would have removed them all.
        QVariantMap hodnoty{{QStringLiteral(":kniha"), kniha},       {QStringLiteral(":doklad"), doklad},
                            {QStringLiteral(":bez"), bezZaznamu > 0 ? QVariant(bezZaznamu) : QVariant()},
                            {QStringLiteral(":vstupsu"), u.vstup.su}, {QStringLiteral(":vstupau"), u.vstup.au},
                            {QStringLiteral(":vystupsu"), u.vystup.su}, {QStringLiteral(":vystupau"), u.vystup.au}};
        // Bound only when the text of the statement contains these names, see odpocet above.
        if (dal) {
            hodnoty.insert(QStringLiteral(":odpocetsu"), u.odpocet.su);
            hodnoty.insert(QStringLiteral(":odpocetau"), u.odpocet.au);
        }
        q.bindAll(hodnoty);
        ZauctovanieDokladu z;
        if (q.next()) {
            z.zaklad = std::llround(q.value(0).toDouble());
            z.dph = std::llround(q.value(1).toDouble());
            z.odpocet = std::llround(q.value(2).toDouble());
            z.samozdanenie = std::llround(q.value(4).toDouble());
            // Counts every tax posting: VAT and deduction from the fourth column, self-assessment
            // from the last.
            z.danoveRiadky = int(std::llround(q.value(3).toDouble())) + q.value(5).toInt();
        }
        return z;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFUctKniha.zauctovanieDokladu"));
    }
}

bool nedozauctovany(db::Connection& conn, bool faktura, qint64 doklad)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    // Only the presence of a value matters here, not the value itself; the same holds for
    // naZauctovanie.
    return !sqlcmd::scalar(conn, faktura ? sql.getNedozauctovanaFaktura(doklad) : sql.getNedozauctovanaPokladna(doklad))
                .isNull();
}

bool naZauctovanie(db::Connection& conn, bool faktura, qint64 doklad)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    return !sqlcmd::scalar(conn, faktura ? sql.getNaZauctovanieFaktury(doklad) : sql.getNaZauctovaniePokladne(doklad))
                .isNull();
}

QString cisloDokladuVDenniku(db::Connection& conn, int kniha, qint64 doklad)
{
    // Uses the same expression as the self-assessment search, so the text returned is the one
    // compared with the journal there.
    db::Query q(conn, QStringLiteral("SELECT %1").arg(cisloVDenniku(jeKnihaPrijatych(kniha) || jeKnihaVystavenych(kniha))));
    q.bindAll(QVariantMap{{QStringLiteral(":doklad"), doklad}});
    return q.next() ? q.asString(0) : QString();
}

QList<DanovyRiadok> chybajuceDanoveRiadky(const QList<DanovyRiadok>& riadky, const ZauctovanieDokladu& z)
{
    // Working copies of the posted cents, used up as the lines are gone through.
    qint64 dph = z.dph;
    qint64 odpocet = z.odpocet;
    qint64 samozdanenie = z.samozdanenie;
    QList<DanovyRiadok> out;
    for (DanovyRiadok r : riadky) {
        // Foreign VAT and reverse charge share one amount, because their postings look alike in
        // the journal; the earlier line takes its part first.
        qint64& zauctovane = r.rezim == DphPodlaKnihy ? dph : r.rezim == Odpocet ? odpocet : samozdanenie;
        const qint64 ciastka = CService::centy(r.ciastka);
        // What the posted lines leave of this one, in its direction.
        qint64 chyba = ciastka - zauctovane;
        if (ciastka >= 0 ? chyba > ciastka : chyba < ciastka)
            chyba = ciastka; // posted the other way: the line whole, never more
        if (ciastka >= 0 ? chyba <= 0 : chyba >= 0) {
            // The line is fully posted. Any surplus stays for the next line of the same kind:
            // 25.00 posted against 20.00 leaves 5.00. A line of zero also ends here.
            zauctovane -= ciastka;
            continue;
        }
        // The rest has been used by this line, so the next of its kind starts from nothing posted.
        zauctovane = 0;
        r.ciastka = double(chyba) / 100.0;
        out << r;
    }
    return out;
}

QList<DanovyRiadok> danoveRiadkyDokladu(int dennik, const DanovyDoklad& d, const DanoveUcty& u)
{
    // The zeros stand in for the entry's account, so these lines serve for amounts and regimes.
    // Where an account is needed, use danoveRiadkySUctom, or navrhChybajucejDph for its number.
    QList<DanovyRiadok> out;
    for (const RezimDph rezim : rezimyDanovychRiadkov(dennik, d))
        if (auto r = danovyRiadok(rezim, dennik, d, u, 0, 0))
            out << *r;
    return out;
}

std::optional<CisloUctu> ucetStranyDokladu(db::Connection& conn, int kniha, qint64 doklad, bool dal)
{
    try {
        const bool faktura = jeKnihaPrijatych(kniha) || jeKnihaVystavenych(kniha);
        const QString zauctuje = SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("d"), QStringLiteral(":kniha"),
                                                                      QStringLiteral(":doklad"), dal, faktura);
        // Takes the document's own side, the opposite of the one zauctovanieDokladu sorts by. If
        // the document was posted several times, the entry with the highest ID decides; without a
        // posting there is no account.
        db::Query q(conn, QStringLiteral("SELECT r.SyntUcet, r.AnalyUcet FROM tbUctovDennik d"
                                         " JOIN tbUctOsnova o ON o.ID = d.%1 JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK"
                                         " WHERE %2 ORDER BY d.ID DESC LIMIT 1")
                              .arg(dal ? QStringLiteral("Pr_UctOsn_FK") : QStringLiteral("Uct_UctOsn_FK"), zauctuje));
        q.bindAll(QVariantMap{{QStringLiteral(":kniha"), kniha}, {QStringLiteral(":doklad"), doklad}});
        if (!q.next())
            return std::nullopt;
        return CisloUctu{q.asString(0), q.asString(1)};
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFAddEditUctKniha.ucetStranyDokladu"));
    }
}

std::optional<NavrhDph> navrhChybajucejDph(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                           const DanovyDoklad& d, const DanoveUcty& u)
{
    const QList<DanovyRiadok> chybajuce =
        chybajuceDanoveRiadky(danoveRiadkyDokladu(kniha, d, u), zauctovanieDokladu(conn, kniha, doklad, dal, u));
    if (chybajuce.isEmpty())
        return std::nullopt;
    // A line with the document's links is the posting of it; the lines
    // without go with its save.
    const auto sPrepojeniami = std::find_if(chybajuce.cbegin(), chybajuce.cend(),
                                            [](const DanovyRiadok& r) { return r.prepojenia; });
    NavrhDph n;
    // One line is proposed at a time: the first missing one with links, and a line without them
    // only if nothing else is missing.
    n.riadok = sPrepojeniami != chybajuce.cend() ? *sPrepojeniami : chybajuce.first();
    n.ucetStrany = ucetStranyDokladu(conn, kniha, doklad, dal).value_or(CisloUctu{});
    // A side left to the entry shows the account the document was last posted on, or an empty
    // number if it has no posting yet.
    const auto cislo = [&n](const UcetRiadku& r) { return r.druh == UcetRiadku::Druh::Zaznamu ? n.ucetStrany : r.cislo; };
    n.maDat = cislo(n.riadok.maDat);
    n.dal = cislo(n.riadok.dal);
    return n;
}

QList<DanovyRiadok> danoveRiadkySUctom(int dennik, const DanovyDoklad& d, const DanoveUcty& u, int ucetStranyId)
{
    QList<DanovyRiadok> out;
    for (const RezimDph rezim : rezimyDanovychRiadkov(dennik, d)) {
        // The same ID can go in for both sides because a line uses at most one of them. If it is
        // zero or negative, lines that need it are dropped, while self-assessment lines, with VAT
        // accounts on both sides, remain.
        const auto r = danovyRiadok(rezim, dennik, d, u, ucetStranyId, ucetStranyId);
        const auto bezUctu = [](const UcetRiadku& s) { return s.druh == UcetRiadku::Druh::Zaznamu && s.id <= 0; };
        if (r && !bezUctu(r->maDat) && !bezUctu(r->dal))
            out << *r;
    }
    return out;
}

std::optional<RezimDph> rezimProtiuctu(bool dal, const CisloUctu& protiucet, const DanoveUcty& u)
{
    // The deduction account is tested first and by its full number, because it may share the
    // synthetic number with input VAT. If that is 343/005, say, then 343/005 gives Odpocet and
    // 343/002 still DphPodlaKnihy. The query in zauctovanieDokladu sorts by the same rule, so the
    // two must change together.
    if (dal && protiucet.su == u.odpocet.su && protiucet.au == u.odpocet.au)
        return Odpocet;
    if (protiucet.su == (dal ? u.vstup : u.vystup).su)
        return DphPodlaKnihy;
    return std::nullopt;
}

bool zauctujeZaklad(db::Connection& conn, bool dal, int protiucetId, const DanoveUcty& u)
{
    db::Query q(conn, QStringLiteral("SELECT r.SyntUcet, r.AnalyUcet FROM tbUctOsnova o"
                                     " JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK WHERE o.ID = ?"));
    q.bind(0, protiucetId);
    // An account missing from the chart cannot be a VAT account, so it counts as one for the base.
    if (!q.next())
        return true;
    return !rezimProtiuctu(dal, {q.asString(0), q.asString(1)}, u);
}

std::optional<double> chybaRiadkuProti(db::Connection& conn, int kniha, qint64 doklad, bool dal,
                                       const DanovyDoklad& d, const CisloUctu& protiucet, qint64 bezZaznamu)
{
    const DanoveUcty u = danoveUcty();
    const std::optional<RezimDph> rezim = rezimProtiuctu(dal, protiucet, u);
    // No value means that the account is not a VAT one, which differs from the 0.0 returned at the
    // end: there it is, but nothing of that regime is left to post.
    if (!rezim)
        return std::nullopt;
    // Leaving out bezZaznamu keeps an entry's own amount from counting as already posted when the
    // rest is worked out for it.
    const ZauctovanieDokladu z = zauctovanieDokladu(conn, kniha, doklad, dal, u, bezZaznamu);
    for (const DanovyRiadok& r : chybajuceDanoveRiadky(danoveRiadkyDokladu(kniha, d, u), z))
        if (r.rezim == *rezim)
            return r.ciastka;
    return 0.0;
}

} // namespace uctkniha
