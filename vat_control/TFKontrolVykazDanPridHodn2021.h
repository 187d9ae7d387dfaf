#pragma once
#include "TFKonVykDph2025.h"

// The control statement of 2021, 2022 and 2023 up to June: as the member of
// 2023, but written in the 2016 schema ("KVDPH_2016", no "ONP"): there is no
// official schema of 2021. C.1 and C.2 keep their "ONP" column on screen.
class TFKontrolVykazDanPridHodn2021 : public TFKonVykDph2025 {
    Q_OBJECT
public:
    explicit TFKontrolVykazDanPridHodn2021(QWidget* parent = nullptr);
};
