/*
 * Decides which invoices a mutual offset may take, for how much, and whether a stored offset may
 * still change. Invoice data is read by SQL into a Faktura in whole cents, and the checks on it
 * then work without the database, returning either nothing or a message with a code. faktura()
 * also looks up which other offsets hold the invoice, while otvoreneFaktury() runs the same rule
 * over a whole book. The later functions compare the lines of an offset with the journal entries
 * that post it. All of this depends on the file having the posting marks, which pripravitSubor can
 * add.
 */
#include "VzajomZapocPravidla.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "YearSchemaU.h"
#include "ZapoctyDennikaU.h"

#include <QPair>
#include <QStringList>
#include <QVariantMap>
#include <QVariantList>

#include <cmath>
#include <sqlite3.h>

namespace vzajomzapocet {

// Comparisons are made on these integers, so sums that differ only by floating point noise are
// equal. For example 0.125 gives 13 and -0.125 gives -13.
qint64 centy(double suma)
{
    // Half away from zero, as the amounts are typed and printed.
    return qint64(std::llround(suma * 100.0));
}

QString sumaText(qint64 centy)
{
    // The sign is written separately because integer division loses it below one unit: -5 / 100 is
    // 0, so -5 is put together as "-", "0" and "05".
    return QStringLiteral("%1%2.%3")
        .arg(centy < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(centy) / 100)
        .arg(qAbs(centy) % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// The invoices the condition picks (tbKnihFaktur kf) with what the rule
// needs: :z is the offset left out of the others, the one being edited.
// The text for an offset not yet saved (sUlozenym false: :z is 0 or less)
// leaves out the sums over its own entries, which it has none of.
QString dotaz(const QString& podmienka, bool sUlozenym = true)
{
    // Which column of a journal entry points at the invoice depends on its book: Fakt_FK for 50
    // and 52, Pr_Fakt_FK for the others. The same split is repeated in ineZapocty and
    // otvoreneFakturyZoZnaciek, so a change to it has to be made in all of them.
    const QString vlastne = !sUlozenym ? QStringLiteral("0")
                                       : QStringLiteral("CASE WHEN :z > 0 THEN CASE WHEN kf.DennikCislo IN (50, 52)"
                                                        " THEN %1 ELSE %2 END ELSE 0 END")
                                             .arg(zapoctydennika::zauctovaneSql(
                                                      QStringLiteral(":z"), QStringLiteral("Fakt_FK"),
                                                      QStringLiteral("kf.ID"), QStringLiteral("NULL")),
                                                  zapoctydennika::zauctovaneSql(
                                                      QStringLiteral(":z"), QStringLiteral("Pr_Fakt_FK"),
                                                      QStringLiteral("kf.ID"), QStringLiteral("NULL")));
    // An invoice no offset names has nothing in other offsets: the sums
    // over its offsets are not worked out for it.
    return QStringLiteral(
               "SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.ObchPartn_FK, coalesce(kf.Storno, 0) AS Storno,"
               " coalesce(kf.Zalohova, 0) AS Zalohova, coalesce(kf.SumSDph, 0) AS SumSDph,"
               " coalesce(kf.Uhrada, 0) AS Uhrada, %2 AS VlastneZauctovane,"
               " CASE WHEN EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zx WHERE zx.Fakt_FK = kf.ID) THEN %3 ELSE 0 END"
               " AS VInychZapoctoch"
               " FROM tbKnihFaktur kf WHERE %1 ORDER BY kf.ID")
        .arg(podmienka, vlastne, zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QStringLiteral(":z")));
}

// The columns of dotaz, in its order.
enum Stlpec { kId, kKniha, kCislo, kPartner, kStorno, kZalohova, kSuma, kUhrada, kVlastne, kVInych };

// Reads by position, so the SELECT list of dotaz and the enum Stlpec must change together. It
// leaves ineZapocty empty, which matters to the wording odmietnutie picks.
Faktura precitat(const db::Query& q)
{
    Faktura f;
    f.id = q.asInt(kId);
    f.kniha = q.asInt(kKniha);
    f.cislo = q.asString(kCislo);
    // A missing partner becomes 0, which differs from any partner above zero, so such an invoice
    // is refused once the offset has a partner.
    f.partner = q.isNull(kPartner) ? 0 : q.asInt(kPartner);
    f.storno = q.asInt(kStorno) != 0;
    f.zalohova = q.asInt(kZalohova) != 0;
    f.suma = centy(q.asDouble(kSuma));
    f.uhrada = centy(q.asDouble(kUhrada));
    // These two columns already come in cents, unlike SumSDph and Uhrada above; passing them
    // through centy would make them a hundred times too large.
    f.vlastneZauctovane = std::llround(q.asDouble(kVlastne));
    f.vInychZapoctoch = std::llround(q.asDouble(kVInych));
    return f;
}

// The other offsets of the invoice that still set off something of it
// beside the journal, by number.
QList<InyZapocet> ineZapocty(db::Connection& conn, const Faktura& f, int zapocet)
{
    // The journal column for the side of the invoice, chosen as in dotaz.
    const QString strana = f.kniha == 50 || f.kniha == 52 ? QStringLiteral("Fakt_FK") : QStringLiteral("Pr_Fakt_FK");
    // Each line is rounded to cents before it is added, so the sum is exact. Grouping by offset
    // gives one row per offset even when it has several lines for this invoice, and the offset
    // being edited is left out.
    db::Query q(conn, QStringLiteral("SELECT zz.Cislo, total(CAST(ROUND(coalesce(zr.Zapocitane, 0) * 100) AS INTEGER)),"
                                     " %1 FROM tbVzajomZapocRozpis zr JOIN tbVzajomZapoc zz ON zz.ID = zr.VzajomZapoc_FK_PK"
                                     " WHERE zr.Fakt_FK = :id AND zz.ID IS NOT :z GROUP BY zz.ID ORDER BY zz.Cislo, zz.ID")
                          .arg(zapoctydennika::zauctovaneSql(QStringLiteral("zz.ID"), strana, QStringLiteral(":id"),
                                                             QStringLiteral("NULL"))));
    q.bindAll(QVariantMap{{QStringLiteral(":id"), f.id}, {QStringLiteral(":z"), zapocet}});
    QList<InyZapocet> out;
    while (q.next()) {
        const qint64 riadky = std::llround(q.value(1).toDouble());
        const qint64 zvysok = riadky - std::llround(q.value(2).toDouble());
        // An offset is listed only if it has an unposted rest on the same side as its lines. With
        // lines of 10000 and 4000 posted the rest 6000 is listed; with 12000 posted the rest is
        // -2000 and the offset is skipped.
        if (zvysok != 0 && (zvysok > 0) == (riadky > 0))
            out << InyZapocet{q.asString(0), zvysok};
    }
    return out;
}

const QString kNeupravenySubor =
    QStringLiteral("Zápočty sa teraz nedajú posúdiť: súbor roka ešte treba doplniť o väzbu zápisov denníka na"
                   " zápočty a práve doň zapisuje iný používateľ. Zatvorte vzájomné zápočty a otvorte ich znova"
                   " o chvíľu.");

// The rule reads the marks: a file without them is only read, never
// upgraded by a lookup.
void overitZnacky(db::Connection& conn)
{
    if (!zapoctydennika::maZnacky(conn))
        throw platform::PlainException(kNeupravenySubor);
}

} // namespace

// The same test as overitZnacky, but handed back as a refusal to show instead of an exception.
std::optional<Odmietnutie> neupravenySubor(db::Connection& conn)
{
    if (zapoctydennika::maZnacky(conn))
        return std::nullopt;
    return Odmietnutie{kNeupravenySubor, QStringLiteral("001")};
}

bool pripravitSubor(db::Connection& conn)
{
    try {
        yearschema::doplnitZapoctyDennika(conn);
        return true;
    } catch (const db::Error& e) {
        // Only a busy database becomes false, which tells the caller that trying again later can
        // help. Other errors go on unchanged.
        if (!e.isBusy())
            throw;
    }
    return false;
}

qint64 Faktura::otvorena() const
{
    // What this offset's own entries paid is added back, because the offset may take that part
    // again while it is edited. With a total of 10000, 7000 paid, 3000 of that by its own entries,
    // and 2000 in other offsets, 10000 - (7000 - 3000) - 2000 leaves 4000.
    return suma - (uhrada - vlastneZauctovane) - vInychZapoctoch;
}

std::optional<Faktura> faktura(db::Connection& conn, int id, int zapocet)
{
    // An ID that cannot exist gives no invoice before the marks are checked, so an empty line does
    // not raise the exception.
    if (id <= 0)
        return std::nullopt;
    overitZnacky(conn);
    Faktura f;
    {
        // The inner block ends this query before ineZapocty starts another one on the same
        // connection.
        db::Query q(conn, dotaz(QStringLiteral("kf.ID = :id")));
        q.bindAll(QVariantMap{{QStringLiteral(":id"), id}, {QStringLiteral(":z"), zapocet}});
        if (!q.next())
            return std::nullopt;
        f = precitat(q);
    }
    // The second query runs only when other offsets take something in total. When that total is 0,
    // ineZapocty stays empty.
    if (f.vInychZapoctoch != 0)
        f.ineZapocty = ineZapocty(conn, f, zapocet);
    return f;
}

namespace {

// The SQL only narrows the book down; odmietnutie has the final say on each row, so the list and
// the check of a single invoice follow one rule.
QList<int> otvoreneFakturyZoZnaciek(db::Connection& conn, int kniha, int partner, int zapocet)
{
    // Only what payments leave open, or what this offset's own entries have
    // paid, can be open for it. An offset not yet saved has no entries.
    const auto text = [](bool sPartnerom, bool sUlozenym) {
        // Without this branch an invoice of 100.00 paid in full by this offset's own entries would
        // drop out, as its total less payments is 0, although 100.00 of it is open for this
        // offset.
        const QString vlastne = sUlozenym ? QStringLiteral(" OR kf.ID IN (SELECT iif(:kniha IN (50, 52), Fakt_FK,"
                                                           " Pr_Fakt_FK) FROM tbUctovDennik WHERE VzajomZapoc_FK = :z)")
                                          : QString();
        // What other offsets have taken is not tested here; those invoices are read and then
        // dropped by odmietnutie. The parentheses keep the added OR from bypassing the conditions
        // on book, cancellation and advance.
        return dotaz(QStringLiteral("kf.DennikCislo = :kniha AND coalesce(kf.Storno, 0) = 0"
                                    " AND coalesce(kf.Zalohova, 0) = 0"
                                    " AND (RoundD(coalesce(kf.SumSDph, 0) - coalesce(kf.Uhrada, 0), 2) <> 0%1)")
                             .arg(vlastne)
                         + (sPartnerom ? QStringLiteral(" AND kf.ObchPartn_FK = :p") : QString()),
                     sUlozenym);
    };
    // The same four texts every time: spelled once, so that a statement
    // kept for one is found by it at once.
    static const QString kTexty[2][2] = {{text(false, false), text(false, true)},
                                         {text(true, false), text(true, true)}};
    // :z is bound for a new offset too, since the sum over the other offsets uses it. :p is added
    // under the same test that picks the text containing it.
    QVariantMap hodnoty{{QStringLiteral(":kniha"), kniha}, {QStringLiteral(":z"), zapocet}};
    if (partner > 0)
        hodnoty.insert(QStringLiteral(":p"), partner);
    db::Query q(conn, kTexty[partner > 0 ? 1 : 0][zapocet > 0 ? 1 : 0]);
    q.bindAll(hodnoty);
    QList<int> out;
    while (q.next()) {
        const Faktura f = precitat(q);
        // The rows carry no ineZapocty, which does no harm here because the text of the refusal is
        // thrown away.
        if (!odmietnutie(f, kniha, partner))
            out << f.id;
    }
    return out;
}

} // namespace

QList<int> otvoreneFaktury(db::Connection& conn, int kniha, int partner, int zapocet)
{
    // The query reads the marks itself: a file without them fails it, and
    // only then is it told apart from another failure.
    try {
        return otvoreneFakturyZoZnaciek(conn, kniha, partner, zapocet);
    } catch (const db::Error& e) {
        // SQLITE_ERROR is the general code SQLite gives for a missing column, among other things.
        // If the marks are missing, overitZnacky throws its readable message in place of the
        // database error; if they are there, the original error goes on.
        if (e.primaryCode() == SQLITE_ERROR)
            overitZnacky(conn);
        throw;
    }
}

// The checks run in a fixed order and the first one that fails supplies the message, so a
// cancelled invoice from another book is reported as not found in the book.
std::optional<Odmietnutie> odmietnutie(const Faktura& f, int kniha, int partner)
{
    if (f.kniha != kniha)
        return Odmietnutie{QStringLiteral("sa v knihe nenašla!"), QStringLiteral("037")};
    if (partner > 0 && f.partner != partner)
        return Odmietnutie{QStringLiteral("patrí inému obchodnému partnerovi!"), QStringLiteral("053")};
    if (f.storno)
        return Odmietnutie{QStringLiteral("je stornovaná!"), QStringLiteral("001")};
    if (f.zalohova)
        return Odmietnutie{QStringLiteral("je zálohová!"), QStringLiteral("001")};
    // Open means a nonzero rest on the same side as the total. A total of 10000 with 12000 paid
    // leaves -2000 and is not open; a credit note of -5000 with -2000 paid leaves -3000 and is.
    const auto otvorena = [&f](qint64 zostatok) { return zostatok != 0 && (f.suma >= 0) == (zostatok > 0); };
    if (!otvorena(f.otvorena())) {
        // The test is repeated without the other offsets to tell the two causes apart. With a
        // total of 10000, 4000 paid and 6000 in other offsets nothing is left, but 6000 would be
        // without them, so the offsets are named rather than payment.
        if (!otvorena(f.suma - (f.uhrada - f.vlastneZauctovane)))
            return Odmietnutie{QStringLiteral("je uhradená!"), QStringLiteral("001")};
        QStringList cisla;
        for (const InyZapocet& z : f.ineZapocty)
            cisla << z.cislo;
        // Reached when the invoice was read without its list of offsets, or when that list came
        // out empty.
        if (cisla.isEmpty())
            return Odmietnutie{QStringLiteral("je už započítaná v inom zápočte!"), QStringLiteral("001")};
        return Odmietnutie{(cisla.size() == 1 ? QStringLiteral("je už započítaná v zápočte %1!")
                                              : QStringLiteral("je už započítaná v zápočtoch %1!"))
                               .arg(cisla.join(QStringLiteral(", "))),
                           QStringLiteral("001")};
    }
    return std::nullopt;
}

std::optional<Odmietnutie> odmietnutieSumy(const Faktura& f, qint64 suma)
{
    const qint64 otvorena = f.otvorena();
    // With 5000 open, 0 to 5000 is accepted; with -3000 open, -3000 to 0. When nothing is open,
    // both ranges are empty and only 0 passes.
    const bool vMedziach = suma == 0 || (otvorena > 0 ? suma > 0 && suma <= otvorena : suma < 0 && suma >= otvorena);
    if (vMedziach)
        return std::nullopt;
    QString sprava = QStringLiteral("započítaná suma %1 nie je v medziach neuhradenej sumy %2!")
                         .arg(sumaText(suma), sumaText(otvorena));
    // What the other offsets take of it, each by its number.
    QStringList ine;
    for (const InyZapocet& z : f.ineZapocty)
        ine << QStringLiteral("%1 (%2)").arg(z.cislo, sumaText(z.centy));
    if (!ine.isEmpty())
        sprava += QStringLiteral(" Iné zápočty z nej započítavajú: %1.").arg(ine.join(QStringLiteral(", ")));
    return Odmietnutie{sprava, QStringLiteral("001")};
}

QMap<int, qint64> riadkyZapoctu(db::Connection& conn, int zapocet)
{
    QMap<int, qint64> out;
    if (zapocet <= 0)
        return out;
    // Two lines of the same invoice, 30.00 and 20.00, become one value of 5000. Lines without an
    // invoice are left out, while an invoice whose lines add up to 0 stays in the map.
    db::Query q(conn, QStringLiteral("SELECT Fakt_FK, total(CAST(ROUND(coalesce(Zapocitane, 0) * 100) AS INTEGER))"
                                     " FROM tbVzajomZapocRozpis WHERE VzajomZapoc_FK_PK = ? AND Fakt_FK IS NOT NULL"
                                     " GROUP BY Fakt_FK"));
    q.bindAll(QVariantList{zapocet});
    while (q.next())
        out.insert(q.asInt(0), std::llround(q.value(1).toDouble()));
    return out;
}

// Meant to run after the new lines are stored: predtym must be read with riadkyZapoctu beforehand,
// because the current state is read here from the database.
QList<Prezauctovana> prezauctovane(db::Connection& conn, int zapocet, const QMap<int, qint64>& predtym)
{
    QList<Prezauctovana> out;
    if (zapocet <= 0 || predtym.isEmpty() || !zapoctydennika::maZnacky(conn))
        return out;
    const QMap<int, qint64> teraz = riadkyZapoctu(conn, zapocet);
    // The lines of all its offsets, and what their set-offs posted: this
    // offset's entries whether or not it still holds both their invoices.
    const auto zauctovane = [](const QString& strana) {
        // The inner SELECT gives one row for each other offset holding the invoice, so an offset
        // with two lines for it has its posted sum counted once. This offset is excluded there and
        // added separately after the plus sign.
        return QStringLiteral("(SELECT total(zo.p) FROM (SELECT %1 AS p FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = kf.ID"
                              " AND zr.VzajomZapoc_FK_PK IS NOT :z GROUP BY zr.VzajomZapoc_FK_PK) zo) + %2")
            .arg(zapoctydennika::zauctovaneSql(QStringLiteral("zr.VzajomZapoc_FK_PK"), strana, QStringLiteral("kf.ID"),
                                               QStringLiteral("NULL")),
                 zapoctydennika::zauctovaneSql(QStringLiteral(":z"), strana, QStringLiteral("kf.ID"),
                                               QStringLiteral("NULL"), true));
    };
    db::Query q(conn, QStringLiteral("SELECT kf.DennikCislo, kf.Cislo, (SELECT total(CAST(ROUND(coalesce(zr.Zapocitane,"
                                     " 0) * 100) AS INTEGER)) FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = kf.ID),"
                                     " CASE WHEN kf.DennikCislo = 50 THEN %1 ELSE %2 END"
                                     " FROM tbKnihFaktur kf WHERE kf.ID = :f")
                          .arg(zauctovane(QStringLiteral("Fakt_FK")), zauctovane(QStringLiteral("Pr_Fakt_FK"))));
    for (auto it = predtym.cbegin(); it != predtym.cend(); ++it) {
        const qint64 nove = teraz.value(it.key(), 0);
        // Lowered means moved towards zero or past it: 5000 to 3000 counts, and so does -5000 to
        // -3000. A dropped invoice is read as 0, and one that stood at 0 before is never counted.
        const bool znizena = it.value() > 0 ? nove < it.value() : it.value() < 0 && nove > it.value();
        if (!znizena)
            continue;
        q.bindAll(QVariantMap{{QStringLiteral(":f"), it.key()}, {QStringLiteral(":z"), zapocet}});
        if (!q.next())
            continue;
        Prezauctovana p;
        p.kniha = q.asInt(0);
        p.cislo = q.asString(1);
        p.zapocitane = std::llround(q.value(2).toDouble());
        p.zauctovane = std::llround(q.value(3).toDouble());
        // The values are already copied into p, so the row can be released before the same
        // statement is used for the next invoice.
        q.reset();
        // The comparison follows the sign of the set-off: 5000 posted against 3000 set off is
        // beyond it, and so is -5000 against -3000.
        const bool nad = p.zapocitane >= 0 ? p.zauctovane > p.zapocitane : p.zauctovane < p.zapocitane;
        if (nad && (p.kniha == 50 || p.kniha == 51))
            out << p;
    }
    return out;
}

namespace {

// The offset's number and the entries that post it ("denník 021 zápis 7 z
// 10.03.2024 (100.00)"): those whose mark counts, as zauctovaneSql counts
// them. Empty when none does.
QPair<QString, QStringList> zauctovanie(db::Connection& conn, int zapocet)
{
    // The two EXISTS conditions require the offset to hold both invoices of an entry, so an entry
    // with just one of them in the offset is not listed. A journal missing from tbZoznDennik is
    // shown by its key instead of its number.
    db::Query q(conn, QStringLiteral("SELECT coalesce(d.Cislo, u.Dennik_FK), u.Cislo, u.DatStr, u.Ciastka, zz.Cislo"
                                     " FROM tbUctovDennik u JOIN tbVzajomZapoc zz ON zz.ID = u.VzajomZapoc_FK"
                                     " LEFT JOIN tbZoznDennik d ON d.ID = u.Dennik_FK"
                                     " WHERE u.VzajomZapoc_FK = :z AND %1"
                                     " AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr1 WHERE zr1.Fakt_FK = u.Fakt_FK"
                                     " AND zr1.VzajomZapoc_FK_PK = :z)"
                                     " AND EXISTS (SELECT 1 FROM tbVzajomZapocRozpis zr2 WHERE zr2.Fakt_FK = u.Pr_Fakt_FK"
                                     " AND zr2.VzajomZapoc_FK_PK = :z)"
                                     " ORDER BY d.Cislo, u.Dennik_FK, u.Cislo, u.ID")
                          .arg(zapoctydennika::zapoctovyZaznamSql(QStringLiteral("u"))));
    q.bindAll(QVariantMap{{QStringLiteral(":z"), zapocet}});
    QString cislo;
    QStringList zaznamy;
    while (q.next()) {
        // The offset's number comes with every entry row, so it stays empty when there are no
        // entries; both callers check the list before using it.
        cislo = q.asString(4);
        const QString datum = q.isNull(2) ? QString() : q.asString(2).trimmed();
        zaznamy << QStringLiteral("denník %1 zápis %2%3 (%4)")
                       .arg(q.asString(0), q.asString(1),
                            datum.isEmpty() ? QString() : QStringLiteral(" z ") + datum,
                            sumaText(centy(q.asDouble(3))));
    }
    return {cislo, zaznamy};
}

// The lines' sums by invoice without the invoices they set nothing off of.
QMap<int, qint64> bezNul(const QMap<int, qint64>& riadky)
{
    // Makes two sets of lines comparable with ==: {7: 5000, 9: 0} and {7: 5000} set off the same
    // and come out equal.
    QMap<int, qint64> out;
    for (auto it = riadky.cbegin(); it != riadky.cend(); ++it)
        if (it.key() > 0 && it.value() != 0)
            out.insert(it.key(), it.value());
    return out;
}

} // namespace

std::optional<Odmietnutie> odmietnutieVymazania(db::Connection& conn, int zapocet)
{
    if (zapocet <= 0 || !zapoctydennika::maZnacky(conn))
        return std::nullopt;
    // Entries found here block the delete, and their texts go into the message so that the user
    // can find them in the journal.
    const auto [cislo, zaznamy] = zauctovanie(conn, zapocet);
    if (zaznamy.isEmpty())
        return std::nullopt;
    return Odmietnutie{QStringLiteral("Zmazanie nebolo úspešné!! Vzájomný zápočet č. %1 je zaúčtovaný v účtovnom"
                                      " denníku: %2. Najprv tieto zápisy opravte alebo vymažte.")
                           .arg(cislo, zaznamy.join(QStringLiteral(", "))),
                       QStringLiteral("027")};
}

std::optional<Odmietnutie> odmietnutieZmeny(db::Connection& conn, int zapocet, const QMap<int, qint64>& nove)
{
    if (zapocet <= 0 || !zapoctydennika::maZnacky(conn))
        return std::nullopt;
    // Must run before the save, since it compares nove with the lines still stored. An unchanged
    // set-off passes here without reading the journal, so a posted offset can still be saved with
    // other edits.
    if (bezNul(riadkyZapoctu(conn, zapocet)) == bezNul(nove))
        return std::nullopt;
    const auto [cislo, zaznamy] = zauctovanie(conn, zapocet);
    if (zaznamy.isEmpty())
        return std::nullopt;
    return Odmietnutie{QStringLiteral("Uloženie nebolo úspešné!! Vzájomný zápočet č. %1 je zaúčtovaný v účtovnom"
                                      " denníku: %2. Jeho faktúry ani započítané sumy sa nedajú zmeniť. Najprv tieto"
                                      " zápisy opravte alebo vymažte.")
                           .arg(cislo, zaznamy.join(QStringLiteral(", "))),
                       QStringLiteral("027")};
}

QString predpona(int kniha, const QString& cislo)
{
    // Every book other than 50 gets the receivables wording.
    return (kniha == 50 ? QStringLiteral("Záväzky") : QStringLiteral("Pohľadávky")) + QStringLiteral(" - faktúra ")
           + cislo + QStringLiteral(": ");
}

} // namespace vzajomzapocet
