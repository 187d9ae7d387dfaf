#pragma once
#include <QString>

#include <optional>

// The texts of an invoice line as its editor shows them.
struct TextyJednotky {
    QString nazov;
    QString mnozstvo;       // two decimals once accepted
    QString jednotkovaCena; // four decimals once accepted
    QString sadzba;         // the rate in per cent
    QString sumaDPH;        // two decimals
    QString cenaBezDPH;     // whole cents, written with four decimals
    QString tolerancia;     // computed VAT minus the shown one
};

// The rules that derive price, VAT and tolerance of a line from what the
// user typed, with the histories of quantity, unit price and price without
// VAT (two slots each: the text accepted at the latest exit and the one
// before). Every amount is read from its text as a decimal
// (CService::desatinnyText), never through a binary double, and rounded half
// away from zero: 1.005 at two places is 1.01. The price without VAT is
// rounded to the cent as soon as it is computed or typed (2.5 × 19.99 is
// 49.98), and the VAT is taken from that price, so that the lines, the VAT
// rows and the document's sums are the same cents.
class PravidlaJednotky {
public:
    explicit PravidlaJednotky(bool platcaDPH) : platca_(platcaDPH) {}

    // The rate as the line was opened: the rate has changed while the
    // field differs from it.
    void setSadzbaPovodna(const QString& sadzba) { sadzbaPovodna_ = sadzba; }

    // Accepting a text moves slot 0 to slot 1.
    void prijatMnozstvo(const QString& text) { posun(mnozstvo_, text); }
    void prijatJednotkovuCenu(const QString& text) { posun(jednotkovaCena_, text); }
    void prijatCenuBezDph(const QString& text) { posun(cenaBezDph_, text); }
    bool mnozstvoZmenene() const { return mnozstvo_[0] != mnozstvo_[1]; }
    bool jednotkovaCenaZmenena() const { return jednotkovaCena_[0] != jednotkovaCena_[1]; }
    bool sadzbaZmenena(const TextyJednotky& t) const { return t.sadzba != sadzbaPovodna_; }

    // C: price without VAT := quantity × unit price on cents (when either changed
    // and name, quantity and unit price are there), VAT from the rate (when
    // one of the three changed and the rate is there too), then T.
    void pravidloC(TextyJednotky& t, bool cena, bool dph, bool tolerancia);
    // V: VAT from price and rate when the unit price or the rate changed;
    // "0.00" for a non-payer.
    void pravidloV(TextyJednotky& t) const;
    // T: tolerance := VAT of price and rate on cents minus the VAT shown on
    // cents ("0", "0.01", "-0.02"); "0.00" for a non-payer; unchanged while
    // price or rate is missing.
    void pravidloT(TextyJednotky& t) const;
    // P: the typed price without VAT on cents, unit price := price ÷
    // quantity at two decimals (kept when the quantity is empty or 0), then
    // V and C without the price.
    void pravidloP(TextyJednotky& t);
    // Before the checks of a save: a price without VAT still empty while
    // quantity and unit price are there is computed (then the VAT and T), so
    // the line never saves a price of 0 by the order of typing.
    void doplnit(TextyJednotky& t);

    // A typed amount at `decimals` places ("10,5" at 4: "10.5000"); none for
    // text that is no number.
    static std::optional<QString> zaokruhlit(const QString& text, int decimals);
    // A price without VAT on cents, written with four decimals ("10,005":
    // "10.0100"); none for text that is no number.
    static std::optional<QString> cenaNaCenty(const QString& text);
    // The VAT of a price at a rate, in cents, half away from zero; none when
    // either is no number.
    static std::optional<qint64> dphVCentoch(const QString& sadzba, const QString& cenaBezDPH);

private:
    static void posun(QString (&h)[2], const QString& text)
    {
        h[1] = h[0];
        h[0] = text;
    }

    bool platca_;
    QString sadzbaPovodna_;
    QString mnozstvo_[2];
    QString jednotkovaCena_[2];
    QString cenaBezDph_[2];
};
