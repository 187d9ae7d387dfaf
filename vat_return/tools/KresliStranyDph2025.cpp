// Writes the page images of the 2025 VAT return into a folder and, when
// given, its print template (from the same layout table) into a file:
//   dpdph_strany <folder> [<template>]
//     ->  <folder>/2025_DanPrizn-Str1.jpg ... Str3.jpg, <template>
// Run headless with QT_QPA_PLATFORM=offscreen; the shipped images live in
// dist/Images/dpdph/2025/, the template is dist/DefReporty/2025_DanovePriznanie.xml.
#include "StranyDph2025.h"

#include <QDir>
#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: dpdph_strany <output folder> [<template file>]\n");
        return 2;
    }
    QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    for (int strana = 1; strana <= 3; ++strana) {
        const QString path = folder.filePath(QStringLiteral("2025_DanPrizn-Str%1.jpg").arg(strana));
        if (!dpdph::nakreslitStranu2025(strana).save(path, "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    if (args.size() == 3) {
        QSaveFile file(args.at(2));
        if (!file.open(QIODevice::WriteOnly) || file.write(dpdph::sablona2025()) < 0 || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        std::printf("%s\n", qPrintable(args.at(2)));
    }
    return 0;
}
