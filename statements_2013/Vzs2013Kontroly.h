#pragma once
#include "SvhKontroly.h"
#include "Vzs2013.h"

// The header checks of the 2013-layout profit and loss statement without
// its window. A check reads the boxes' texts, pads what it pads in them
// ("7" -> "07") and gives its verdict: on failure the message (label +
// CErrorText getErrorMsg(1) + "!!!"), code "001" and the box that takes the
// focus back.
namespace vzs2013 {

using Verdikt = svh::Verdikt;

// One page-1 box when it is left (case ignored): Edit_Den01, Edit_Mesiac01,
// Edit_Rok01 ("Dňa: ", 1-2 characters), Edit_MesiacOd, Edit_MesiacDo ("Za
// obdobie - Mesiac: ", a whole number 1-12), Edit_RokOd, Edit_RokDo ("Za
// obdobie - Rok: ", a whole number), both name lines ("'Obchodné meno: ' ",
// either line 1-37 characters, focus Edit_ObchMeno01), Edit_Cislo
// ("Číslo: ", not empty), Edit_Psc ("PSČ: ", 1-6), Edit_Obec ("Obec: ",
// 1-31), Edit_ZostavenyDen, Edit_ZostavenyMesiac (1-2), Edit_ZostavenyRok
// (exactly 2; "Zostavená dňa: "). A passed one-character day, month or
// period is padded. Any other box passes.
Verdikt checkEditStrana1(const QString& nazov, Texty& texty);
// The groups, their boxes checked silently: checkDna (Edit_Den01,
// Edit_Mesiac01, Edit_Rok01 to the first failure; "Dňa: ", focus
// Edit_Den01), checkObdobie (all four period boxes, each one-character
// text padded, valid or not; "Za obdobie: ", focus the first failing),
// checkZostavena (to the first failure; "Zostavená dňa: ", focus
// Edit_ZostavenyDen).
Verdikt checkDna(Texty& texty);
Verdikt checkObdobie(Texty& texty);
Verdikt checkZostavena(Texty& texty);
// Before a print: checkDna, checkObdobie, the name, Edit_Cislo, Edit_Psc,
// Edit_Obec, checkZostavena, stopping at the first failure.
Verdikt checkHlavicka(Texty& texty);

} // namespace vzs2013
