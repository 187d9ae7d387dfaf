// Writes the page images of the 2025 VAT return into a folder:
//   dpdph_strany <folder>   ->  <folder>/2025_DanPrizn-Str1.jpg ... Str3.jpg
// Run headless with QT_QPA_PLATFORM=offscreen; the shipped images live in
// dist/Images/dpdph/2025/.
#include "StranyDph2025.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: dpdph_strany <output folder>\n");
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
    return 0;
}
