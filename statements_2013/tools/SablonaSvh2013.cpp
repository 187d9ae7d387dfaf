// Writes the template of the 2013-layout balance sheet's pre-printed print:
//   svh2013_sablona --sablona <file>   ->  the template (DefReporty/2013_Suvaha.xml)
// Eight sheets over the layout's page pictures, every field of the print
// table over its box as the form places it.
#include "KresliStrany.h"
#include "Svh2013.h"
#include "Svh2013Rozlozenie.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace kreslenie;

bool sablona(const QString& path)
{
    return zapisatSablonu(
        path, QStringLiteral("Suvaha"), svh2013strany::kPocetStran, svh2013strany::obrazok(QStringLiteral("2013")),
        svh2013strany::kSirkaStrany, svh2013strany::kVyskaStrany, [](int strana) {
            QList<PoleSablony> out;
            for (const strany::Pole& pole : svh2013strany::polia()) {
                const QString nazov = poleTabulky(pole.nazov);
                if (pole.strana == strana && pole.druh != strany::Druh::Tlacidlo && !nazov.isEmpty())
                    out.append({pole.rect, nazov, false, pole.druh == strany::Druh::Check});
            }
            for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
                if (svh2013::stranaRiadku(r) == strana)
                    for (const QString& stlpec : svh2013::stlpce(r))
                        out.append({svh2013strany::polohaRiadku(r, stlpec),
                                    QLatin1Char('r') + svh2013::nazovBoxu(r, stlpec).mid(5), true, false});
            return out;
        });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3 || args.at(1) != QLatin1String("--sablona")) {
        std::fprintf(stderr, "usage: svh2013_sablona --sablona <template .xml>\n");
        return 2;
    }
    if (!sablona(args.at(2))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
