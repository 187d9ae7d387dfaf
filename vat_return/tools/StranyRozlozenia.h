#pragma once
#include "KresliStrany.h"
#include "PolohyRozlozenia.h"
#include "RozlozenieDph.h"

#include <QImage>
#include <QList>
#include <QString>

// The two pages of the returns before July 2025 (layouts 2021, 2020, 2018
// and before 2018), drawn from the layout table: page 1 the filer and the
// period, page 2 the rows with their codes' columns and marks.
namespace dpdph {

// The page image of page 1 or 2, every box of poliaRozlozenia drawn and
// labelled; a null image for another page. Needs a QGuiApplication.
QImage nakreslitStranu(const Rozlozenie& r, int strana);

// "<year>_DanovePriznanie.xml", the template over the images of vzorObrazkov.
QString nazovSablony(const Rozlozenie& r);

// The template's fields of a page: every box but the button, over its box,
// the amounts right-aligned, the marks a cross.
QList<kreslenie::PoleSablony> poliaSablony(const Rozlozenie& r, int strana);
bool zapisatSablonuRozlozenia(const Rozlozenie& r, const QString& path);

} // namespace dpdph
