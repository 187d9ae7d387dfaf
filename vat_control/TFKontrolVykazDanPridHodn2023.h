#pragma once
#include "TFKonVykDph2025.h"

// The control statement of 2023 from July and of 2024: the 2025 form with
// the 2021 queries, the plain fillers of B.2 to B.3.2, no pop-up menu on D.1
// and D.2, written as "KVDPH_2023".
class TFKontrolVykazDanPridHodn2023 : public TFKonVykDph2025 {
    Q_OBJECT
public:
    explicit TFKontrolVykazDanPridHodn2023(QWidget* parent = nullptr);
};
