/*
 * Derives the price without VAT, the VAT and the tolerance of an invoice line from the texts typed
 * in its editor. Each amount is parsed to a whole number of decimal units, multiplied or divided
 * as an integer, rounded once and written back as text. The rules change the passed texts in place
 * and use the change histories to decide what to recompute, so a typed text has to be accepted
 * before its rule runs. Price comes first, then VAT, then tolerance, since each step reads the one
 * before.
 */
#include "PravidlaJednotky.h"

#include "ServiceU.h"

namespace {

// Whole units of 10^-places as text with exactly that many places.
QString naText(qint64 units, int places)
{
    const bool zaporne = units < 0;
    // Padding to places + 1 digits leaves a zero before the point: 5 at two places becomes "005",
    // then "0.05". The sign is set aside first so that the zeros don't land in front of it.
    QString cislice = QString::number(zaporne ? -units : units).rightJustified(places + 1, QLatin1Char('0'));
    if (places > 0)
        cislice.insert(cislice.size() - places, QLatin1Char('.'));
    return zaporne ? QLatin1Char('-') + cislice : cislice;
}

// a / b rounded half away from zero.
qint64 vydelit(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Integer division truncates toward zero, so half the divisor is added on the side of a's
    // sign: -5 / 10 gives -1. b must not be 0.
    const __int128 q = (a >= 0 ? a + b / 2 : a - b / 2) / b;
    return qint64(q);
}

bool prazdny(const QString& s)
{
    return s.trimmed().isEmpty();
}

// A price without VAT of whole cents, written with four places as the line shows it.
QString cenaZCentov(qint64 centy)
{
    return naText(centy * 100, 4);
}

// Quantity (10^-2) × unit price (10^-4) in cents, half away from zero.
qint64 cenaVCentoch(qint64 mnozstvo, qint64 jednotkovaCena)
{
    // The product is in 10^-6 euros, hence 10^4 to a cent: 2.50 × 19.99 is 250 × 199900 / 10000 =
    // 4997.5, so 4998 cents.
    return vydelit(__int128(mnozstvo) * jednotkovaCena, 10000);
}

} // namespace

std::optional<QString> PravidlaJednotky::zaokruhlit(const QString& text, int decimals)
{
    const std::optional<qint64> v = CService::desatinnyText(text, decimals);
    if (!v)
        return std::nullopt;
    return naText(*v, decimals);
}

std::optional<QString> PravidlaJednotky::cenaNaCenty(const QString& text)
{
    const std::optional<qint64> c = CService::desatinnyText(text, 2);
    if (!c)
        return std::nullopt;
    return cenaZCentov(*c);
}

std::optional<qint64> PravidlaJednotky::dphVCentoch(const QString& sadzba, const QString& cenaBezDPH)
{
    const std::optional<qint64> s = CService::desatinnyText(sadzba, 4);
    const std::optional<qint64> c = CService::desatinnyText(cenaBezDPH, 4);
    if (!s || !c)
        return std::nullopt;
    // s·10^-4 % of c·10^-4 is s·c·10^-10 in euros: cents at 10^8.
    return vydelit(__int128(*s) * *c, 100000000);
}

void PravidlaJednotky::pravidloV(TextyJednotky& t) const
{
    if (!platca_) {
        t.sumaDPH = QStringLiteral("0.00");
        return;
    }
    // With unit price and rate both unchanged the shown VAT stays. A new quantity alone doesn't
    // count here; pravidloC covers it.
    if (!jednotkovaCenaZmenena() && !sadzbaZmenena(t))
        return;
    if (const auto dph = dphVCentoch(t.sadzba, t.cenaBezDPH.isEmpty() ? QStringLiteral("0") : t.cenaBezDPH))
        t.sumaDPH = naText(*dph, 2);
}

void PravidlaJednotky::pravidloT(TextyJednotky& t) const
{
    if (!platca_) {
        t.tolerancia = QStringLiteral("0.00");
        return;
    }
    if (prazdny(t.cenaBezDPH) || prazdny(t.sadzba))
        return;
    const std::optional<qint64> vypocitana = dphVCentoch(t.sadzba, t.cenaBezDPH);
    // A shown VAT that can't be read counts as 0, so the tolerance is then the whole computed VAT.
    const qint64 ukazana = CService::desatinnyText(t.sumaDPH, 2).value_or(0);
    if (!vypocitana)
        return;
    const qint64 rozdiel = *vypocitana - ukazana;
    // General number format: 0, 0.01, -0.02, 0.1.
    QString s = naText(rozdiel, 2);
    // "0.10" becomes "0.1", and "0.00" becomes "0.", whose point goes next.
    while (s.endsWith(QLatin1Char('0')) && s.contains(QLatin1Char('.')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    t.tolerancia = s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void PravidlaJednotky::pravidloC(TextyJednotky& t, bool cena, bool dph, bool tolerancia)
{
    // Accepting the same text twice makes both slots equal, which ends the change.
    const bool zmena = mnozstvoZmenene() || jednotkovaCenaZmenena();
    if (cena && zmena && !prazdny(t.nazov) && !prazdny(t.mnozstvo) && !prazdny(t.jednotkovaCena)) {
        const auto m = CService::desatinnyText(t.mnozstvo, 2);
        const auto j = CService::desatinnyText(t.jednotkovaCena, 4);
        if (m && j) {
            t.cenaBezDPH = cenaZCentov(cenaVCentoch(*m, *j));
            prijatCenuBezDph(t.cenaBezDPH);
        }
    }
    if (dph && (zmena || sadzbaZmenena(t)) && !prazdny(t.nazov) && !prazdny(t.mnozstvo)
        && !prazdny(t.jednotkovaCena) && !prazdny(t.sadzba)) {
        if (!platca_)
            t.sumaDPH = QStringLiteral("0.00");
        else if (const auto d = dphVCentoch(t.sadzba, t.cenaBezDPH.isEmpty() ? QStringLiteral("0") : t.cenaBezDPH))
            t.sumaDPH = naText(*d, 2);
    }
    if (tolerancia && (zmena || sadzbaZmenena(t)))
        pravidloT(t);
}

void PravidlaJednotky::pravidloP(TextyJednotky& t)
{
    if (const auto cena = cenaNaCenty(t.cenaBezDPH))
        t.cenaBezDPH = *cena;
    const auto c = CService::desatinnyText(t.cenaBezDPH, 4);
    const auto m = CService::desatinnyText(t.mnozstvo, 2);
    // No quantity: the unit price stays as typed.
    if (c && m && *m != 0)
        // 10^-4 / 10^-2 = 10^-2.
        t.jednotkovaCena = naText(vydelit(*c, *m), 2);
    prijatCenuBezDph(t.cenaBezDPH);
    pravidloV(t);
    // The price step is off because 3 × 3.33 would turn a typed 10.00 into 9.99.
    pravidloC(t, false, true, true);
}

void PravidlaJednotky::doplnit(TextyJednotky& t)
{
    if (!prazdny(t.cenaBezDPH) || prazdny(t.mnozstvo) || prazdny(t.jednotkovaCena))
        return;
    const auto m = CService::desatinnyText(t.mnozstvo, 2);
    const auto j = CService::desatinnyText(t.jednotkovaCena, 4);
    if (!m || !j)
        return;
    t.cenaBezDPH = cenaZCentov(cenaVCentoch(*m, *j));
    prijatCenuBezDph(t.cenaBezDPH);
    if (platca_) {
        // Computed without asking the histories; an empty rate counts as 0.
        if (const auto d = dphVCentoch(t.sadzba.isEmpty() ? QStringLiteral("0") : t.sadzba, t.cenaBezDPH))
            t.sumaDPH = naText(*d, 2);
    } else {
        t.sumaDPH = QStringLiteral("0.00");
    }
    pravidloT(t);
}
