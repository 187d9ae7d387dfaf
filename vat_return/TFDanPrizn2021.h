#pragma once
#include "RozlozenieDph.h"
#include "TFDanPriznRozlozenie.h"

// "Daňové priznanie" in the 2021 layout, for 2021 to 2024 and 2025 up to June.
class TFDanPrizn2021 : public TFDanPriznRozlozenie {
public:
    explicit TFDanPrizn2021(QWidget* parent = nullptr)
        : TFDanPriznRozlozenie(dpdph::rozlozenie2021(), parent)
    {
    }
};
