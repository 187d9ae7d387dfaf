/*
 * Hands the 2021 profile to the form it shares.
 */
#include "TFKontrolVykazDanPridHodn2021.h"

TFKontrolVykazDanPridHodn2021::TFKontrolVykazDanPridHodn2021(QWidget* parent)
    : TFKonVykDph2025(kvdph::profil2021(), parent)
{
}
