// Writes the page images of the VAT return into a folder and its print
// template into a file, from the same layout table:
//   dpdph_strany <folder> [<template>]
//     ->  <folder>/2025_DanPrizn-Str1.jpg ... Str3.jpg, <template>
//   dpdph_strany --rozlozenie <year> <folder>
//     ->  <folder>/<year>_DanPrizn-Str1.jpg, Str2.jpg of the two-page layout
//   dpdph_strany --rozlozenie <year> --sablona <template>
// <year> is a layout's own year: 2021, 2020, 2018 or 2013 (before 2018).
// Run headless with QT_QPA_PLATFORM=offscreen; the shipped images live in
// dist/Images/dpdph/<year>/, the templates are
// dist/DefReporty/<year>_DanovePriznanie.xml.
#include "StranyDph2025.h"
#include "StranyRozlozenia.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool ulozitObrazok(const QImage& obraz, const QString& path)
{
    // A run stopped halfway leaves no image that looks finished.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !obraz.save(&file, "JPG", 90) || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool vytvoritPriecinok(const QDir& folder)
{
    if (folder.mkpath(QStringLiteral(".")))
        return true;
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
    return false;
}

// The two-page layouts, by their own year.
int rozlozenie(const QStringList& args)
{
    bool ok = false;
    const int rok = args.at(2).toInt(&ok);
    const dpdph::Rozlozenie* r = ok ? dpdph::rozlozeniePreRok(rok, 1) : nullptr;
    if (!r || r->rok != rok) {
        std::fprintf(stderr, "no layout of the year %s (2021, 2020, 2018, 2013)\n", qPrintable(args.at(2)));
        return 2;
    }
    if (args.size() == 5) {
        if (args.at(3) != QLatin1String("--sablona"))
            return -1;
        if (!dpdph::zapisatSablonuRozlozenia(*r, args.at(4))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(4)));
            return 1;
        }
        std::printf("%s\n", qPrintable(args.at(4)));
        return 0;
    }
    QDir folder(args.at(3));
    if (!vytvoritPriecinok(folder))
        return 1;
    const QString vzor = QFileInfo(dpdph::vzorObrazkov(*r)).fileName();
    for (int strana = 1; strana <= 2; ++strana)
        if (!ulozitObrazok(dpdph::nakreslitStranu(*r, strana), folder.filePath(vzor.arg(strana))))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    int vysledok = -1;
    if ((args.size() == 4 || args.size() == 5) && args.at(1) == QLatin1String("--rozlozenie"))
        vysledok = rozlozenie(args);
    else if (args.size() == 2 || args.size() == 3) {
        QDir folder(args.at(1));
        if (!vytvoritPriecinok(folder))
            return 1;
        for (int strana = 1; strana <= 3; ++strana)
            if (!ulozitObrazok(dpdph::nakreslitStranu2025(strana),
                               folder.filePath(QStringLiteral("2025_DanPrizn-Str%1.jpg").arg(strana))))
                return 1;
        if (args.size() == 3) {
            QSaveFile file(args.at(2));
            if (!file.open(QIODevice::WriteOnly) || file.write(dpdph::sablona2025()) < 0 || !file.commit()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
                return 1;
            }
            std::printf("%s\n", qPrintable(args.at(2)));
        }
        vysledok = 0;
    }
    if (vysledok < 0) {
        std::fprintf(stderr, "usage: dpdph_strany <output folder> [<template file>]\n"
                             "       dpdph_strany --rozlozenie <year> <output folder>\n"
                             "       dpdph_strany --rozlozenie <year> --sablona <template file>\n");
        return 2;
    }
    return vysledok;
}
