/*
 * Works out whether a document number, variable symbol or name is already taken, and which free
 * one comes next. A Rad built by one of the small factory functions picks the table and the
 * filters for the look-ups. For invoices and cash documents, hodnotaRadu gives the starting number
 * and volneCislo tries numbers upwards from it; for typed text, dalsiVolnyText counts up and asks
 * drzitel after each step. A proposal is not reserved, so it stays free only while the caller's
 * transaction keeps others from storing it.
 */
#include "CislovanieDokladovU.h"

#include "DbConnection.h"
#include "DbQuery.h"

#include <QRegularExpression>

namespace cislovanie {

namespace {

// Pads but never cuts: 42 becomes "0000000042", while a number of more than ten digits keeps its
// full length.
QString desatMiest(qint64 n)
{
    return QString::number(n).rightJustified(10, QLatin1Char('0'));
}

bool knihaFaktur(const Rad& rad)
{
    return rad.druh == Druh::Faktura;
}

} // namespace

Rad prijataFaktura(int kniha)
{
    return {Druh::Faktura, kniha, false, false, false};
}

Rad vystavenyDoklad(int kniha, bool zalohova)
{
    // Both flags are set for regular documents too: zalohova only filters when podlaZalohy is
    // true, so a regular invoice is compared with rows whose Zalohova is 0 or NULL.
    return {Druh::Faktura, kniha, zalohova, true, true};
}

Rad pokladna(int kniha)
{
    return {Druh::Pokladna, kniha, false, false, false};
}

Rad dodaciList()
{
    return {Druh::DodaciList, 0, false, false, false};
}

Rad zapocet()
{
    return {Druh::Zapocet, 0, false, false, false};
}

Rad upomienka()
{
    return {Druh::Upomienka, 0, false, false, false};
}

std::optional<Drzitel> drzitel(db::Connection& conn, const Rad& rad, const QString& cislo, qint64 okrem)
{
    QString sql;
    QVariantList hodnoty;
    bool sDatumom = false;
    switch (rad.druh) {
    case Druh::Faktura:
        // The book term kept off its index, as in volneCislo: the number's index finds the row.
        sql = QStringLiteral("SELECT ID, DatumVystav FROM tbKnihFaktur WHERE +DennikCislo = ? AND Cislo = ?"
                             " AND ID <> ?");
        // The placeholders are positional, so the values must follow their order in the SQL; the
        // Zalohova condition and its value are therefore both added last.
        hodnoty = {rad.kniha, cislo, okrem};
        if (rad.podlaZalohy) {
            sql += QStringLiteral(" AND COALESCE(Zalohova, 0) = ?");
            hodnoty << (rad.zalohova ? 1 : 0);
        }
        sDatumom = true;
        break;
    case Druh::Pokladna:
        sql = QStringLiteral("SELECT ID, DatumVystav FROM tbPokladna WHERE DennikCislo = ? AND Cislo = ? AND ID <> ?");
        hodnoty = {rad.kniha, cislo, okrem};
        sDatumom = true;
        break;
    case Druh::DodaciList:
        sql = QStringLiteral("SELECT ID FROM tbDodacList WHERE Cislo = ? AND ID <> ?");
        hodnoty = {cislo, okrem};
        break;
    case Druh::Zapocet:
        sql = QStringLiteral("SELECT ID FROM tbVzajomZapoc WHERE Cislo = ? AND ID <> ?");
        hodnoty = {cislo, okrem};
        break;
    case Druh::Upomienka:
        sql = QStringLiteral("SELECT ID FROM tbUpomienka WHERE Nazov = ? AND ID <> ?");
        hodnoty = {cislo, okrem};
        break;
    }
    // The ordering makes the result repeatable: with several holders, the one with the lowest ID
    // that passes the date check below is returned.
    db::Query q(conn, sql + QStringLiteral(" ORDER BY ID"));
    q.bindAll(hodnoty);
    while (q.next()) {
        Drzitel d;
        d.id = q.asInt64(0);
        if (sDatumom) {
            // A row without a date of issue holds no number.
            d.datumVystav = q.asDate(1);
            if (!d.datumVystav.isValid())
                continue;
        }
        return d;
    }
    return std::nullopt;
}

bool varSymbObsadeny(db::Connection& conn, const QString& varSymb, qint64 okrem)
{
    // Documents without a symbol do not collide with each other. The trimming serves this test
    // only; the look-up compares varSymb as given.
    if (varSymb.trimmed().isEmpty())
        return false;
    // Unlike drzitel, this sets no condition on the date of issue, so an undated row still
    // occupies its symbol.
    db::Query q(conn, QStringLiteral("SELECT 1 FROM tbKnihFaktur WHERE DennikCislo IN (51, 53) AND VarSymb = ?"
                                     " AND ID <> ? LIMIT 1"));
    q.bindAll({varSymb, okrem});
    return q.next();
}

qint64 hodnotaRadu(db::Connection& conn, const Rad& rad)
{
    QString sql;
    int kniha = rad.kniha;
    if (knihaFaktur(rad)) {
        sql = QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = ? ORDER BY ID LIMIT 1");
        if (rad.podlaZalohy && rad.zalohova)
            kniha = 54;
    } else if (rad.druh == Druh::Pokladna) {
        sql = QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE Cislo = ? ORDER BY ID LIMIT 1");
    } else {
        return 1;
    }
    db::Query q(conn, sql);
    q.bindAll({kniha});
    if (!q.next())
        return 1;
    bool ok = false;
    // The value is read as text and parsed whole: "0000000120" gives 120, while "A12", an empty
    // value, zero or a number too large for qint64 falls back to 1.
    const qint64 n = q.asString(0).trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 1;
}

QString volneCislo(db::Connection& conn, const Rad& rad, qint64 od, qint64 okrem)
{
    // One indexed look-up per number tried; a number stored without its
    // leading zeros holds it too. The book terms are kept off their index
    // ("+"): by it SQLite would walk all of a book's invoices for each
    // number instead of looking the number (the symbol) up.
    QString sql;
    if (knihaFaktur(rad)) {
        // Numbered placeholders let both EXISTS parts share the same values: ?1 is the padded
        // number, ?2 the plain one. ?5 exists only with podlaZalohy, so the binding in the loop
        // must follow the same condition.
        sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM tbKnihFaktur WHERE Cislo IN (?1, ?2) AND +DennikCislo = ?3"
                             " AND ID <> ?4 AND DatumVystav IS NOT NULL%1)")
                  .arg(rad.podlaZalohy ? QStringLiteral(" AND COALESCE(Zalohova, 0) = ?5") : QString());
        if (rad.varSymb)
            sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM tbKnihFaktur WHERE VarSymb IN (?1, ?2)"
                                  " AND +DennikCislo IN (51, 53) AND ID <> ?4)");
    } else if (rad.druh == Druh::Pokladna) {
        sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM tbPokladna WHERE Cislo IN (?1, ?2) AND DennikCislo = ?3"
                             " AND ID <> ?4 AND DatumVystav IS NOT NULL AND Cislo IS NOT NULL AND Cislo <> '')");
    } else {
        return desatMiest(od > 0 ? od : 1);
    }
    db::Query q(conn, sql);
    // The starting number is itself a candidate. From 7, with "7" and "0000000008" both held, the
    // result is "0000000009".
    for (qint64 n = od > 0 ? od : 1;; ++n) {
        QVariantList hodnoty{desatMiest(n), QString::number(n), rad.kniha, okrem};
        if (knihaFaktur(rad) && rad.podlaZalohy)
            hodnoty << (rad.zalohova ? 1 : 0);
        // One prepared statement serves all the tries; SQLite refuses new bindings on a statement
        // that has been stepped and not reset.
        q.reset();
        q.bindAll(hodnoty);
        if (!q.next() || q.asInt(0) == 0)
            return desatMiest(n);
    }
}

QString dalsieVolneCislo(db::Connection& conn, const Rad& rad, qint64 okrem)
{
    // The series' value is tried first, so it acts as the next number to give out, not the last
    // one used. Numbers already taken are skipped without changing the stored value.
    return volneCislo(conn, rad, hodnotaRadu(conn, rad), okrem);
}

QString dalsiVolnyText(db::Connection& conn, const Rad& rad, const QString& text, qint64 okrem)
{
    // The lazy prefix leaves the whole trailing run of digits to the second group: "DL-2024-099"
    // splits into "DL-2024-" and "099". The dot must match line breaks, or a text containing one
    // would count as having no digits at its end.
    static const QRegularExpression naKonci(QStringLiteral("^(.*?)([0-9]+)\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString predpona;
    QString cislice;
    const QRegularExpressionMatch m = naKonci.match(text);
    if (m.hasMatch()) {
        predpona = m.captured(1);
        cislice = m.captured(2);
    } else {
        predpona = text + QLatin1Char(' ');
        // Starts at 1 because the loop counts up before its first look-up, which makes the first
        // proposal end in 2.
        cislice = QStringLiteral("1");
    }
    // Counted as text, so that no length of digits overflows.
    const auto dalsie = [](QString c) {
        int i = int(c.size()) - 1;
        // Carries through trailing nines: "099" becomes "100" at the same width, while "99" turns
        // to "00" and then gains a leading 1.
        while (i >= 0 && c[i] == QLatin1Char('9')) {
            c[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            c.prepend(QLatin1Char('1'));
        else
            c[i] = QChar(c[i].unicode() + 1);
        return c;
    };
    QString navrh;
    // Counting comes before the check, so the text passed in is never proposed back, even if it is
    // free.
    do {
        cislice = dalsie(cislice);
        navrh = predpona + cislice;
    } while (drzitel(conn, rad, navrh, okrem));
    return navrh;
}

QString medzitymCislo(const QString& navrh)
{
    return QStringLiteral("Toto číslo medzitým uložil iný používateľ. Ďalšie voľné číslo je %1; je navrhnuté,"
                          " stačí znova uložiť.")
        .arg(navrh);
}

QString medzitymVarSymb(const QString& navrh)
{
    return QStringLiteral("Tento variabilný symbol medzitým uložil iný používateľ. Ďalšie voľné číslo je %1;"
                          " je navrhnuté, stačí znova uložiť.")
        .arg(navrh);
}

QString medzitymNazov(const QString& navrh)
{
    // The name is inserted by a single arg call, so a "%1" inside it stays as typed.
    return QStringLiteral("Tento názov medzitým uložil iný používateľ. Ďalší voľný názov je „%1“; je navrhnutý,"
                          " stačí znova uložiť.")
        .arg(navrh);
}

} // namespace cislovanie
