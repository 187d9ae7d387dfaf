#pragma once
#include "TFKonVykDph2025.h"

// The control statement up to 2020: the queries without suffix, C.1 and C.2
// without "OpZaDa", the header controls 5 px lower unless the pictures are
// of 2017, written in the 2016 schema.
class TFKontrolVykazDanPridHodn : public TFKonVykDph2025 {
    Q_OBJECT
public:
    explicit TFKontrolVykazDanPridHodn(QWidget* parent = nullptr);
};
