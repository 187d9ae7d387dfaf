// Writes the page pictures of the control statement into a folder:
//   kvdph_obrazky <folder> [year]  ->  <folder>/<year>_kv_dph-header.jpg, <year>_kv_dph-A1.jpg ... -D2.jpg
// The year is 2025 (the default), 2021 or 2016: the pictures of 2016 serve
// the member up to 2020, whose C.1 and C.2 have no "ONP" column and whose
// header boxes sit 5 px lower. Run headless with QT_QPA_PLATFORM=offscreen;
// the shipped pictures live in dist/Images/kvdph/<year>/. The header boxes and the column headings follow
// the form's own layout (TFKonVykDph2025Rozlozenie.cpp).
#include "TFKonVykDph2025.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kSirka = 1240;
constexpr int kVyskaSekcie = 96;
constexpr int kHoreHlavicky = 34; // the top of the column headings

// The year of the pictures being drawn.
int gRok = 2025;

bool bezOnp() { return gRok < 2021; }
int posunHlavicky() { return gRok < 2021 ? 5 : 0; }

QRect poloha(const QString& nazov)
{
    return TFKonVykDph2025::polohaHlavicky(nazov).translated(0, posunHlavicky());
}

const QColor kCiara(90, 90, 90);
const QColor kPole(236, 236, 236);

struct Popis {
    const char* nazov;
    const char* text;
};

// The boxes of the header and their labels; a tick box has its label beside it.
const Popis kHlavicka[] = {
    {"Edit_ICDPH", "DIČ"},
    {"CheckBox_DrRiad", "Riadny"},
    {"CheckBox_DrOpr", "Opravný"},
    {"CheckBox_DrDod", "Dodatočný"},
    {"Edit_Mesiac", "Mesiac"},
    {"Edit_Stvrtrok", "Štvrťrok"},
    {"Edit_Rok", "Rok"},
    {"Edit_Meno", "Názov alebo obchodné meno právnickej osoby alebo meno a priezvisko fyzickej osoby"},
    {"Edit_Ulica", "Ulica"},
    {"Edit_Cislo", "Číslo"},
    {"Edit_PSC", "PSČ"},
    {"Edit_Obec", "Obec"},
    {"Edit_Stat", "Štát"},
    {"Edit_CisloTelef", "Telefón"},
    {"Edit_EMail", "E-mail"},
};

const char* const kOnp = "Oprava základu dane";

struct Sekcia {
    const char* kod;
    const char* nazov;
    QList<const char*> stlpce;
    const char* onp = nullptr; // the "ONP" column, left out before 2021
};

const QList<Sekcia>& sekcie()
{
    static const QList<Sekcia> s = {
        {"A1",
         "A.1. Vyhotovené faktúry – dodanie tovaru a služby, pri ktorých je platiteľ povinný platiť daň",
         {"IČ DPH odberateľa", "Poradové číslo faktúry", "Dátum dodania", "Základ dane v eurách",
          "Suma dane v eurách", "Sadzba dane", "Kód opravy"}},
        {"A2",
         "A.2. Vyhotovené faktúry – dodanie tovaru, pri ktorom je osobou povinnou platiť daň príjemca",
         {"IČ DPH odberateľa", "Poradové číslo faktúry", "Dátum dodania", "Základ dane v eurách", "Kód tovaru",
          "Druh tovaru", "Množstvo tovaru", "Merná jednotka", "Kód opravy"}},
        {"B1",
         "B.1. Prijaté faktúry – dodanie tovaru a služby, pri ktorých je príjemca povinný platiť daň",
         {"IČ DPH dodávateľa", "Poradové číslo faktúry", "Dátum dodania", "Základ dane v eurách",
          "Suma dane v eurách", "Sadzba dane", "Výška odpočítanej dane", "Kód opravy"}},
        {"B2",
         "B.2. Prijaté faktúry – tuzemské dodanie tovaru a služby, odpočítanie dane",
         {"IČ DPH dodávateľa", "Poradové číslo faktúry", "Dátum dodania", "Základ dane v eurách",
          "Suma dane v eurách", "Sadzba dane", "Výška odpočítanej dane", "Kód opravy"}},
        {"B31",
         "B.3.1. Zjednodušené faktúry a pokladničné doklady – úhrnné údaje",
         {"Celková suma základov dane v eurách", "Celková suma dane v eurách",
          "Celková suma odpočítanej dane v eurách", "Kód opravy"}},
        {"B32",
         "B.3.2. Zjednodušené faktúry a pokladničné doklady – údaje podľa dodávateľa",
         {"IČ DPH dodávateľa", "Celková suma základov dane v eurách", "Celková suma dane v eurách",
          "Celková suma odpočítanej dane v eurách", "Kód opravy"}},
        {"C1",
         "C.1. Vyhotovené opravné faktúry",
         {"IČ DPH odberateľa", "Číslo opravnej faktúry", "Číslo pôvodnej faktúry", "Rozdiel základu dane",
          "Rozdiel sumy dane", "Sadzba dane", "Kód tovaru", "Druh tovaru", "Rozdiel množstva", "Merná jednotka",
          kOnp, "Kód opravy"},
         kOnp},
        {"C2",
         "C.2. Prijaté opravné faktúry",
         {"IČ DPH dodávateľa", "Číslo opravnej faktúry", "Číslo pôvodnej faktúry", "Rozdiel základu dane",
          "Rozdiel sumy dane", "Sadzba dane", "Rozdiel odpočítanej dane", kOnp, "Kód opravy"},
         kOnp},
        {"D1",
         "D.1. Registračná pokladnica – úhrnné údaje",
         {"Celková suma obratov", "Základ dane (základná sadzba)", "Suma dane (základná sadzba)",
          "Základ dane (znížená sadzba)", "Suma dane (znížená sadzba)", "Kód opravy"}},
        {"D2",
         "D.2. Ostatné vyhotovené faktúry – úhrnné údaje",
         {"Základ dane (základná sadzba)", "Suma dane (základná sadzba)", "Základ dane (znížená sadzba)",
          "Suma dane (znížená sadzba)", "Kód opravy"}},
    };
    return s;
}

QFont pismo(int body, bool tucne = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(body);
    f.setBold(tucne);
    return f;
}

QImage hlavicka()
{
    const QSize velkost = TFKonVykDph2025::velkostHlavicky();
    QImage image(velkost, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kCiara);
    p.drawRect(0, 0, velkost.width() - 1, velkost.height() - 1);

    p.setFont(pismo(18, true));
    p.setPen(Qt::black);
    p.drawText(QRect(20, 6, 520, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kontrolný výkaz DPH"));
    p.setFont(pismo(12, true));
    const QRect druh = poloha(QStringLiteral("CheckBox_DrRiad"));
    p.drawText(QRect(druh.left(), druh.top() - 22, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Druh kontrolného výkazu"));
    const QRect mesiac = poloha(QStringLiteral("Edit_Mesiac"));
    p.drawText(QRect(mesiac.left(), mesiac.top() - 40, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Zdaňovacie obdobie"));

    p.setFont(pismo(12));
    for (const Popis& popis : kHlavicka) {
        const QString nazov = QString::fromLatin1(popis.nazov);
        const QString text = QString::fromUtf8(popis.text);
        const QRect r = poloha(nazov);
        p.setPen(kCiara);
        p.setBrush(kPole);
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        if (nazov.startsWith(QLatin1String("CheckBox_")))
            p.drawText(QRect(r.right() + 6, r.top(), 90, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        else
            p.drawText(QRect(r.left(), r.top() - 19, 700, 17), Qt::AlignLeft | Qt::AlignBottom, text);
    }
    return image;
}

QImage sekcia(const Sekcia& s)
{
    const QString kod = QString::fromLatin1(s.kod);
    QImage image(kSirka, kVyskaSekcie, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(QRect(6, 4, kSirka - 12, 26), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(s.nazov));

    // The column headings in the grid's column widths, from its left edge.
    p.setFont(pismo(11));
    const QList<int> sirky = TFKonVykDph2025::sirkyStlpcov(kod, !bezOnp());
    QList<const char*> stlpce = s.stlpce;
    if (bezOnp())
        stlpce.removeAll(s.onp);
    int x = 0;
    for (int i = 0; i < sirky.size() && i < stlpce.size(); ++i) {
        const QRect r(x, kHoreHlavicky, sirky.at(i), kVyskaSekcie - kHoreHlavicky - 1);
        p.setPen(kCiara);
        p.setBrush(kPole);
        p.drawRect(r.adjusted(0, 0, -1, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(3, 2, -3, -14), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(stlpce.at(i)));
        p.setFont(pismo(10));
        p.drawText(r.adjusted(0, 0, 0, -1), Qt::AlignHCenter | Qt::AlignBottom, QString::number(i + 1));
        p.setFont(pismo(11));
        x += sirky.at(i);
    }
    return image;
}

bool zapisat(const QImage& image, const QDir& folder, const QString& cast)
{
    const QString path = folder.filePath(QStringLiteral("%1_kv_dph-%2.jpg").arg(gRok).arg(cast));
    if (!image.save(path, "JPG", 85)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 3)
        gRok = args.at(2).toInt();
    if ((args.size() != 2 && args.size() != 3) || (gRok != 2016 && gRok != 2021 && gRok != 2025)) {
        std::fprintf(stderr, "usage: kvdph_obrazky <output folder> [2016|2021|2025]\n");
        return 2;
    }
    QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    if (!zapisat(hlavicka(), folder, QStringLiteral("header")))
        return 1;
    for (const Sekcia& s : sekcie())
        if (!zapisat(sekcia(s), folder, QString::fromLatin1(s.kod)))
            return 1;
    return 0;
}
