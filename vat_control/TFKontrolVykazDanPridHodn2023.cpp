/*
 * Runs the shared form with the 2023 profile.
 */
#include "TFKontrolVykazDanPridHodn2023.h"

TFKontrolVykazDanPridHodn2023::TFKontrolVykazDanPridHodn2023(QWidget* parent)
    : TFKonVykDph2025(kvdph::profil2023(), parent)
{
}
