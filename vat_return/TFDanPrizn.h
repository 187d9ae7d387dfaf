#pragma once
#include "RozlozenieDph.h"
#include "TFDanPriznRozlozenie.h"

// "Daňové priznanie" in the layout before 2018.
class TFDanPrizn : public TFDanPriznRozlozenie {
public:
    explicit TFDanPrizn(QWidget* parent = nullptr)
        : TFDanPriznRozlozenie(dpdph::rozlozenieDo2018(), parent)
    {
    }
};
