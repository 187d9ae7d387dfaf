/*
 * Keeps the closing's steps as replaceable functions and answers which of them a month needs and
 * whether they are all registered. Each setter stores its step before it emits changed(), so a
 * directly connected slot that calls pripravene() already sees the new state. The names potrebne()
 * lists are the keys has() looks up.
 */
#include "UzavierkaKroky.h"

namespace uzavierka {

KrokyUzavierky& KrokyUzavierky::instance()
{
    static KrokyUzavierky kroky;
    return kroky;
}

void KrokyUzavierky::setKontrola(Kontrola krok)
{
    kontrola_ = std::move(krok);
    emit changed();
}

void KrokyUzavierky::setUzatvorenieOtvorenie(Krok krok)
{
    uzatvorenieOtvorenie_ = std::move(krok);
    emit changed();
}

void KrokyUzavierky::setVyberStarychRokov(Krok krok)
{
    vyberStarychRokov_ = std::move(krok);
    emit changed();
}

void KrokyUzavierky::setPrenos(Prenos krok)
{
    prenos_ = std::move(krok);
    emit changed();
}

void KrokyUzavierky::clear()
{
    kontrola_ = {};
    uzatvorenieOtvorenie_ = {};
    vyberStarychRokov_ = {};
    prenos_ = {};
    // One signal after all four are emptied, so no listener sees a half-cleared registry.
    emit changed();
}

bool KrokyUzavierky::has(const QString& name) const
{
    if (name == kKontrola)
        return static_cast<bool>(kontrola_);
    if (name == kUzatvorenieOtvorenie)
        return static_cast<bool>(uzatvorenieOtvorenie_);
    if (name == kStareRoky)
        return static_cast<bool>(vyberStarychRokov_);
    if (name == kPrenos)
        return static_cast<bool>(prenos_);
    // An unknown name counts as not registered; a step added to potrebne() needs its branch here,
    // or pripravene() stays false for that month.
    return false;
}

QStringList KrokyUzavierky::potrebne(int mesiac)
{
    if (mesiac >= 1 && mesiac <= 11)
        return {kKontrola};
    if (mesiac == 12)
        return {kKontrola, kUzatvorenieOtvorenie, kStareRoky, kPrenos};
    return {};
}

bool KrokyUzavierky::pripravene(int mesiac) const
{
    const QStringList kroky = potrebne(mesiac);
    // Without this test month 0 or 13 would skip the loop below and count as ready.
    if (kroky.isEmpty())
        return false;
    for (const QString& krok : kroky)
        if (!has(krok))
            return false;
    return true;
}

} // namespace uzavierka
