/*
 * Judges the statement's header and its section rows, and works out the period's bounds. Header
 * checks run in a fixed order up to the first failure, except that the address gathers all its
 * failures in one verdict. Row checks are data: a constant table, looked up by section code, lists
 * the VAT fields to fill and the tests to run, and beforePost applies the filling before the
 * tests. Failed checks come back as verdicts, whereas the period bounds throw on text that is not
 * a number.
 */
#include "KvDphPravidla.h"

#include "ErrorTextU.h"
#include "PlatformErrors.h"
#include "ServiceU.h"

#include <functional>
#include <utility>

namespace kvdph {

namespace {

const QString kKodHlavicky = QStringLiteral("001");
const QString kKodRiadku = QStringLiteral("000");

// A whole number of a text that is not empty; anything else is a conversion
// failure, as the period bounds need it.
int celeCislo(const QString& text)
{
    // An empty text fails the conversion too, so callers test for emptiness first where it is
    // allowed. The message quotes the text untrimmed.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

// Pads a month for the dotted date: 3 becomes "03".
QString dveCifry(int n)
{
    return CService::fillOustartText(QStringLiteral("0"), QString::number(n), 2);
}

Verdikt chybaHlavicky(bool ok, const QString& label)
{
    // A default Verdikt has ok set to true, so the empty braces mean passed.
    if (ok)
        return {};
    return {false, label + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!"), kKodHlavicky};
}

bool dlzka(const QString& text, qsizetype od, qsizetype po)
{
    return text.size() >= od && text.size() <= po;
}

// A month of one or two characters from 1 to 12; a quarter of one from 1 to 4.
bool platnyMesiac(const QString& m)
{
    // The length test comes first: it refuses an empty text and keeps toInt within two digits.
    // "09" passes as 9, "00" fails the range.
    if (!dlzka(m, 1, 2) || !CService::IsDigit(m))
        return false;
    const int n = m.toInt();
    return n >= 1 && n <= 12;
}

bool platnyStvrtrok(const QString& q)
{
    // The length must be exactly one, so "4" passes and "04" does not.
    return q.size() == 1 && CService::IsDigit(q) && q.toInt() >= 1 && q.toInt() <= 4;
}

// ---- the section rows ---------------------------------------------------------------

QString text(const QVariantMap& riadok, const QString& pole)
{
    // A missing field and a database null both read as an empty text, so the tests need no case of
    // their own for them.
    const QVariant v = riadok.value(pole);
    if (!v.isValid() || v.isNull())
        return {};
    return v.toString();
}

// A number as the row check reads it: the program's float test, without the
// lone minus it lets through while typing.
bool jeCislo(const QString& t)
{
    return t != QLatin1String("-") && CService::IsFloat(t);
}

enum class Test { Datum, Cislo, CisloAkNiePrazdne, CeleCislo, CisloDokladu };

// The pointers refer to string literals, so copies of the struct stay valid. The field name is
// read as Latin-1, the message as UTF-8 because of its accents.
struct Kontrola {
    const char* pole;
    Test test;
    const char* sprava;
};

bool prejde(Test test, const QString& t)
{
    switch (test) {
    case Test::Datum:
        return CService::isValidDate(t);
    case Test::Cislo:
        return jeCislo(t);
    case Test::CisloAkNiePrazdne:
        return t.isEmpty() || jeCislo(t);
    case Test::CeleCislo:
        // Digits alone: "20" passes, "20.5" and "-5" do not.
        return !t.isEmpty() && CService::IsDigit(t);
    case Test::CisloDokladu:
        // As the document carries it: 1 to 32 characters, not blank.
        return dlzka(t, 1, 32) && !t.trimmed().isEmpty();
    }
    return false;
}

// The order of kontroly decides which fault the user sees first, since checking stops there.
struct Sekcia {
    QStringList doplnit; // VAT numbers left-filled with zeros
    QList<Kontrola> kontroly;
};

// Finds the section in any letter case. The pointer leads into the static table and stays valid;
// an unknown code gives nullptr, which callers must test.
const Sekcia* sekcia(const QString& kod)
{
    static const QHash<QString, Sekcia> sekcie = [] {
        const Kontrola datum{"DtVyst", Test::Datum, "Dátum dodania tovaru ..."};
        const Kontrola zaklad{"ZakladDane", Test::Cislo, "Základ dane v eurách"};
        const Kontrola suma{"SumaDane", Test::Cislo, "Suma dane v eurách"};
        const Kontrola odpocet{"OdpDan", Test::Cislo, "Výška odpočítanej dane ..."};
        const Kontrola faktura{"CisloFakt", Test::CisloDokladu, "Poradové číslo faktúry"};
        const Kontrola opravna{"CisloFaktOpr", Test::CisloDokladu, "Poradové číslo opravnej faktúry"};
        const QList<Kontrola> b3 = {{"ZakladDane", Test::Cislo, "Celková suma základov dane v eurách"},
                                    {"SumaDane", Test::Cislo, "Celková suma dane v eurách"},
                                    {"OdpDan", Test::Cislo, "Celková suma odpočítanej dane v eurách"}};
        const QStringList icDph = {QStringLiteral("ICDPH")};
        QHash<QString, Sekcia> s;
        // A1 takes the tax rate as digits only, while B1, B2 and C2 take it through the float
        // test.
        s.insert(QStringLiteral("A1"),
                 {icDph, {faktura, datum, zaklad, suma, {"SadzbaDane", Test::CeleCislo, "Sadzba dane"}}});
        // The quantity is the one number in the table that may be left empty.
        s.insert(QStringLiteral("A2"),
                 {icDph, {faktura, datum, zaklad, {"Mnozstvo", Test::CisloAkNiePrazdne, "Množstvo tovaru"}}});
        s.insert(QStringLiteral("B1"),
                 {icDph,
                  {{"CisloFakt", Test::CisloDokladu, "Poradové číslo faktúry ..."}, datum, zaklad, suma,
                   {"SadzbaDane", Test::Cislo, "Sadzba dane"}, odpocet}});
        s.insert(QStringLiteral("B2"),
                 {icDph, {faktura, datum, zaklad, suma, {"SadzbaDane", Test::Cislo, "Sadzba dane"}, odpocet}});
        // Both tables check the same three totals and have no VAT number filled.
        s.insert(QStringLiteral("B31"), {{}, b3});
        s.insert(QStringLiteral("B32"), {{}, b3});
        s.insert(QStringLiteral("C1"),
                 {icDph,
                  {opravna, {"CisloFaktPov", Test::CisloDokladu, "Poradové číslo pôvodnej ..."},
                   {"RozdielZakladDane", Test::Cislo, "Rozdiel základu dane ..."}}});
        s.insert(QStringLiteral("C2"),
                 {icDph,
                  {opravna, {"CisloFaktPov", Test::CisloDokladu, "Poradové číslo pôvodnej prijatej faktúry"},
                   {"RozdielZakladDane", Test::Cislo, "Rozdiel základu dane v eurách"},
                   {"RozdielSumaDane", Test::Cislo, "Rozdiel sumy dane v eurách"},
                   {"SadzbaDane", Test::Cislo, "Sadzba dane"},
                   {"RozdielSumaOdpDane", Test::Cislo, "Rozdiel v sume odpočítanej dane v eurách"}}});
        s.insert(QStringLiteral("D1"),
                 {{},
                  {{"Obrat", Test::Cislo, "Celková suma obratov ..."},
                   {"ZakladDaneZaklad", Test::Cislo, "Celková suma základov dane ... (základná sadzba)"},
                   {"SumaDaneZaklad", Test::Cislo, "Celková suma dane v eurách (základná sadzba)"},
                   {"ZakladDaneZnizena", Test::Cislo, "Celková suma základov dane ... (znížená sadzba)"},
                   {"SumaDaneZnizena", Test::Cislo, "Celková suma dane v eurách (znížená sadzba)"}}});
        s.insert(QStringLiteral("D2"),
                 {{},
                  {{"ZakladDaneZaklad", Test::Cislo, "Celková suma základov dane vrátane ... (základná sadzba)"},
                   {"SumaDaneZaklad", Test::Cislo, "Celková suma dane v eurách (základná sadzba)"},
                   {"ZakladDaneZnizena", Test::Cislo, "Celková suma základov dane vrátane ... (znížená sadzba)"},
                   {"SumaDaneZnizena", Test::Cislo, "Celková suma dane v eurách (znížená sadzba)"}}});
        return s;
    }();
    const auto it = sekcie.constFind(kod.toUpper());
    return it == sekcie.constEnd() ? nullptr : &*it;
}

// The row's own spelling of a field (the grid's field names), or the given one.
QString kluc(const QVariantMap& riadok, const QString& pole)
{
    // The grid may spell "ICDPH" as "IcDph". Writing back under the row's own key replaces that
    // value; under the other spelling the map would gain a second entry.
    for (auto it = riadok.cbegin(); it != riadok.cend(); ++it)
        if (it.key().compare(pole, Qt::CaseInsensitive) == 0)
            return it.key();
    return pole;
}

} // namespace

// ---- the period ---------------------------------------------------------------------

int obdobieMesiac(const QString& mesiac, const QString& stvrtrok)
{
    const int m = cislo(mesiac, 0);
    const int q = cislo(stvrtrok, 0);
    if (m > 0 && q == 0)
        return m;
    // A quarter stands for its last month: "2" gives 6 and "3" gives 9, so for 2025 variant2025
    // turns true from the third quarter.
    if (m == 0 && q > 0)
        return q * 3;
    return 1;
}

bool variant2025(int uctovanyRok, int obdobieMesiac)
{
    return uctovanyRok > 2025 || (uctovanyRok == 2025 && obdobieMesiac > 6);
}

namespace {

// The first day of the period and the first day after it; both empty when
// the header names no single month or quarter.
QPair<QString, QString> hranice(const QString& rok, const QString& mesiac, const QString& stvrtrok)
{
    const bool maMesiac = !mesiac.isEmpty();
    const bool maStvrtrok = !stvrtrok.isEmpty();
    // Conversion comes before the choice between month and quarter, so an unreadable text throws
    // even when both are filled.
    const int m = maMesiac ? celeCislo(mesiac) : 0;
    const int q = maStvrtrok ? celeCislo(stvrtrok) : 0;
    const auto den = [](int mes, const QString& r) { return QStringLiteral("01.") + dveCifry(mes) + '.' + r; };
    // The year is converted only when the period ends with the year; in other periods its text
    // goes into the dates as it is.
    const auto dalsiRok = [&rok] { return QString::number(celeCislo(rok) + 1); };
    if (maMesiac && !maStvrtrok) {
        // Month 5 of 2024 gives "01.05.2024" and "01.06.2024"; month 12 ends on "01.01.2025".
        if (m >= 1 && m <= 11)
            return {den(m, rok), den(m + 1, rok)};
        if (m == 12)
            return {den(12, rok), den(1, dalsiRok())};
        return {};
    }
    // Quarter 2 runs from month 4 (2*3-2) to month 7 (2*3+1); quarter 4 starts in month 10 and
    // ends on the first day of the next year.
    if (!maMesiac && maStvrtrok && q >= 1 && q <= 4)
        return {den(q * 3 - 2, rok), q == 4 ? den(1, dalsiRok()) : den(q * 3 + 1, rok)};
    return {};
}

} // namespace

QString getDatumOd(const QString& rok, const QString& mesiac, const QString& stvrtrok)
{
    // Both bounds are computed even though one is returned, so an unreadable year throws here too
    // for December or the fourth quarter.
    return hranice(rok, mesiac, stvrtrok).first;
}

QString getDatumDo(const QString& rok, const QString& mesiac, const QString& stvrtrok)
{
    // This day is already outside the period, so a date range has to stop before it.
    return hranice(rok, mesiac, stvrtrok).second;
}

// ---- the header ---------------------------------------------------------------------

Verdikt controllIcDph(const Hlavicka& h)
{
    return chybaHlavicky(CService::allDigits(h.icDph, 10), QStringLiteral("Idennt. čislo: "));
}

Verdikt controllDruh(const Hlavicka& h)
{
    return chybaHlavicky(h.riadny || h.opravny || h.dodatocny, QStringLiteral("Druh kontrolného výkazu: "));
}

Verdikt controllObdobie(const Hlavicka& h)
{
    // Both filled is refused by the first part; both empty fails because neither the month nor the
    // quarter test accepts an empty text.
    const bool ok = (h.mesiac.isEmpty() || h.stvrtrok.isEmpty())
        && ((h.stvrtrok.isEmpty() && platnyMesiac(h.mesiac)) || (h.mesiac.isEmpty() && platnyStvrtrok(h.stvrtrok)));
    return chybaHlavicky(ok, QStringLiteral("Mesiac alebo Štvrťrok: "));
}

Verdikt controllRok(const Hlavicka& h)
{
    return chybaHlavicky(CService::allDigits(h.rok, 4), QStringLiteral("Rok: "));
}

Verdikt controllNazov(const Hlavicka& h)
{
    return chybaHlavicky(!h.meno.isEmpty(), QStringLiteral("'Názov alebo obch. meno právnickej osoby alebo \n\r"
                                                           "meno a priezvisko fyzickej osoby' "));
}

Verdikt controllCislo(const Hlavicka& h)
{
    return chybaHlavicky(!h.cislo.isEmpty(), QStringLiteral("Číslo: "));
}

Verdikt controllPsc(const Hlavicka& h)
{
    return chybaHlavicky(dlzka(h.psc, 1, 6), QStringLiteral("PSČ: "));
}

Verdikt controllObec(const Hlavicka& h)
{
    return chybaHlavicky(dlzka(h.obec, 1, 31), QStringLiteral("Obec: "));
}

Verdikt controllStat(const Hlavicka& h)
{
    return chybaHlavicky(dlzka(h.stat, 1, 31), QStringLiteral("Štát: "));
}

VerdiktAdresy controllAdresa(const Hlavicka& h)
{
    using Check = Verdikt (*)(const Hlavicka&);
    // This order is also the order of the message lines and of polia.
    static const std::pair<const char*, Check> casti[] = {
        {"Cislo", controllCislo}, {"Psc", controllPsc}, {"Obec", controllObec}, {"Stat", controllStat}};
    VerdiktAdresy out;
    QStringList spravy;
    for (const auto& [pole, check] : casti) {
        // There is no early return, so every part is checked; each failure adds its name to polia
        // and its text to the message.
        const Verdikt v = check(h);
        if (v.ok)
            continue;
        out.ok = false;
        out.kod = v.kod;
        out.polia << QString::fromLatin1(pole);
        spravy << v.sprava;
    }
    out.sprava = spravy.join(QLatin1Char('\n'));
    return out;
}

Verdikt controllHlavicka(const Hlavicka& h)
{
    using Check = Verdikt (*)(const Hlavicka&);
    // The order sets which fault is reported when several exist; the address comes last, after
    // these five pass.
    static const Check checks[] = {controllIcDph, controllDruh, controllObdobie, controllRok, controllNazov};
    for (Check check : checks) {
        Verdikt v = check(h);
        if (!v.ok)
            return v;
    }
    // Returned as a plain Verdikt, the result loses polia; a caller that needs the field names has
    // to call controllAdresa.
    return controllAdresa(h);
}

// ---- a section row ------------------------------------------------------------------

Verdikt beforePost(const QString& kod, QVariantMap& riadok)
{
    const Sekcia* s = sekcia(kod);
    // A code without rules passes, and its row is left unchanged.
    if (!s)
        return {};
    // Only a VAT number of digits alone gets its leading zeros back; a
    // foreign one or one with its country prefix stays as typed.
    for (const QString& pole : s->doplnit) {
        const QString k = kluc(riadok, pole);
        const QString t = text(riadok, k);
        // "12345678" becomes "0012345678". An empty number stays empty instead of turning into ten
        // zeros. The change remains in the row even if a check below fails.
        if (!t.isEmpty() && t.size() < 10 && CService::IsDigit(t))
            riadok.insert(k, CService::fillOustartText(QStringLiteral("0"), t, 10));
    }
    // These tests see the row after the filling. A field the row lacks is tested as an empty text,
    // and the first failure ends the check.
    for (const Kontrola& k : s->kontroly) {
        if (prejde(k.test, text(riadok, kluc(riadok, QString::fromLatin1(k.pole)))))
            continue;
        return {false,
                QStringLiteral("Chyba!! Tabuľka ") + kod.toUpper() + QStringLiteral("! Nesprávné údaje : ")
                    + QString::fromUtf8(k.sprava) + QStringLiteral("!!!"),
                kKodRiadku};
    }
    return {};
}

} // namespace kvdph
