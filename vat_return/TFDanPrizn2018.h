#pragma once
#include "RozlozenieDph.h"
#include "TFDanPriznRozlozenie.h"

// "Daňové priznanie" in the 2018 layout, for 2018 and 2019.
class TFDanPrizn2018 : public TFDanPriznRozlozenie {
public:
    explicit TFDanPrizn2018(QWidget* parent = nullptr)
        : TFDanPriznRozlozenie(dpdph::rozlozenie2018(), parent)
    {
    }
};
