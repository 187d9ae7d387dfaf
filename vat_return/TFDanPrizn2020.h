#pragma once
#include "RozlozenieDph.h"
#include "TFDanPriznRozlozenie.h"

// "Daňové priznanie" in the 2020 layout, for 2020.
class TFDanPrizn2020 : public TFDanPriznRozlozenie {
public:
    explicit TFDanPrizn2020(QWidget* parent = nullptr)
        : TFDanPriznRozlozenie(dpdph::rozlozenie2020(), parent)
    {
    }
};
