/*
 * Differs from the shared form only by the profile passed.
 */
#include "TFKontrolVykazDanPridHodn.h"

TFKontrolVykazDanPridHodn::TFKontrolVykazDanPridHodn(QWidget* parent)
    : TFKonVykDph2025(kvdph::profilDo2020(), parent)
{
}
