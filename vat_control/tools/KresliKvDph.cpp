// Writes the page pictures of the control statement into a folder and, with
// a second argument, the print template drawn over them:
//   kvdph_obrazky <folder> [<template>] [--rok=<year>]  ->  <folder>/<year>_kv_dph-header.jpg,
//       <year>_kv_dph-A1.jpg ... -D2.jpg; <template> (dist/DefReporty/<year>_KvDanovePriznanie.xml)
// The year is 2025 (the default), 2021 or 2016: the pictures of 2016 serve
// the member up to 2020, whose C.1 and C.2 have no "ONP" column and whose
// header boxes sit 5 px lower. Run headless with QT_QPA_PLATFORM=offscreen;
// the shipped pictures live in dist/Images/kvdph/<year>/. The header boxes,
// the column headings and the template's fields follow the form's own layout
// (TFKonVykDph2025Rozlozenie.cpp) and the sections' work-table columns.
#include "TFKonVykDph2025.h"
#include "WorkTablesKontrolnyVykaz.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace {


// The template stretches every picture to kSirkaMm, and mm() converts by this width. The header
// picture takes its size from the form instead, so its printed fields lie over their boxes only
// while the form's width is the same number.
constexpr int kSirka = 1240;
constexpr int kVyskaSekcie = 96;
// Leaves 96 - 34 - 1 = 61 px for the heading cells, whose bottom line then falls on the last pixel
// row, 95.
constexpr int kHoreHlavicky = 34; // the top of the column headings

// The year of the pictures being drawn.
int gRok = 2025;

// Of the three years main() accepts, only 2016 gives true. Pictures and template both ask here, so
// the two drop the column together.
bool bezOnp() { return gRok < 2021; }
int posunHlavicky() { return gRok < 2021 ? 5 : 0; }

// Both the picture and the template take the header boxes from here, so the shift for the older
// form moves the drawn box and the printed field alike.
QRect poloha(const QString& nazov)
{
    return TFKonVykDph2025::polohaHlavicky(nazov).translated(0, posunHlavicky());
}

const QColor kCiara(90, 90, 90);
const QColor kPole(236, 236, 236);

// nazov is the form's own name of the control: it is the key for the position and for the printed
// field, and its beginning "CheckBox_" decides how the box is labelled and printed. text holds
// UTF-8 and must be decoded as such.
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

// Shared on purpose: the list of headings holds plain pointers, and removing the column compares
// addresses, not letters. A heading written out again as its own literal might not be found.
const char* const kOnp = "Oprava základu dane";

// One section of the statement. The headings are matched by position to the column widths of the
// form, so their order must follow the form's columns.
struct Sekcia {
    const char* kod;
    const char* nazov;
    QList<const char*> stlpce;
    const char* onp = nullptr; // the "ONP" column, left out before 2021
};

// Built on the first call and kept. The order is part of the result: the template numbers the
// datasets by it, from frxDBDataset1 for A1 to frxDBDataset10 for D2, and the header has number
// 11.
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

// The size is set in pixels, not points, so the text keeps its proportion to the pixel layout
// whatever the resolution of the screen.
QFont pismo(int body, bool tucne = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(body);
    f.setBold(tucne);
    return f;
}

// Draws the header at the size the form gives: the frame, three bold titles, then a box and a
// label for each entry of kHlavicka.
QImage hlavicka()
{
    const QSize velkost = TFKonVykDph2025::velkostHlavicky();
    QImage image(velkost, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kCiara);
    // A rectangle drawn with a one-pixel pen covers one pixel more than its width and height, so 1
    // is taken off to keep the right and bottom lines inside the picture.
    p.drawRect(0, 0, velkost.width() - 1, velkost.height() - 1);

    p.setFont(pismo(18, true));
    p.setPen(Qt::black);
    p.drawText(QRect(20, 6, 520, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kontrolný výkaz DPH"));
    p.setFont(pismo(12, true));
    const QRect druh = poloha(QStringLiteral("CheckBox_DrRiad"));
    p.drawText(QRect(druh.left(), druh.top() - 22, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Druh kontrolného výkazu"));
    const QRect mesiac = poloha(QStringLiteral("Edit_Mesiac"));
    // The label of the month box itself takes the strip from 19 to 2 px above the box, so this
    // title goes higher, from 40 to 22 px above it. The tick boxes have their labels beside them,
    // so 22 px are enough for the title over those.
    p.drawText(QRect(mesiac.left(), mesiac.top() - 40, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Zdaňovacie obdobie"));

    p.setFont(pismo(12));
    for (const Popis& popis : kHlavicka) {
        const QString nazov = QString::fromLatin1(popis.nazov);
        const QString text = QString::fromUtf8(popis.text);
        const QRect r = poloha(nazov);
        p.setPen(kCiara);
        p.setBrush(kPole);
        // The outline is drawn one pixel outside the field on every side, so the grey area inside
        // has exactly the size of the field.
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

// Draws the title of a section and under it one numbered heading for each column.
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
    // For 2016 the twelve headings of C.1 become eleven and the nine of C.2 eight, in step with
    // the widths just asked for without that column. In the other sections onp is null and matches
    // no heading, so nothing is removed.
    if (bezOnp())
        stlpce.removeAll(s.onp);
    int x = 0;
    // Widths and headings are paired by index and the shorter list ends the loop, so a difference
    // in length shows only as missing columns, not as an error.
    for (int i = 0; i < sirky.size() && i < stlpce.size(); ++i) {
        const QRect r(x, kHoreHlavicky, sirky.at(i), kVyskaSekcie - kHoreHlavicky - 1);
        p.setPen(kCiara);
        p.setBrush(kPole);
        // The right line is pulled in by one pixel, to x + width - 1; the next cell starts at x +
        // width, so the two lines lie side by side and do not overlap.
        p.drawRect(r.adjusted(0, 0, -1, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        // The 14 px left free at the bottom hold the column number, drawn next in a smaller font.
        p.drawText(r.adjusted(3, 2, -3, -14), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(stlpce.at(i)));
        p.setFont(pismo(10));
        // The numbers count the columns actually drawn: "Kód opravy" of C.1 has 12, but 11 in the
        // pictures without the column before it.
        p.drawText(r.adjusted(0, 0, 0, -1), Qt::AlignHCenter | Qt::AlignBottom, QString::number(i + 1));
        p.setFont(pismo(11));
        x += sirky.at(i);
    }
    return image;
}

// The file name, for example 2025_kv_dph-B31.jpg, must stay the same as the one obrazok() writes
// into the template, or the report will not find its picture. The path goes to the standard output
// and a failure to the error output.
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

// ---- the print template ----

// The printed page: A4 with 5 mm margins, the pictures' 1240 pixels across
// the 200 mm between them.
constexpr double kOkraj = 5;
constexpr double kSirkaMm = 200;
constexpr double kRiadokMm = 5;
constexpr double kMedzeraMm = 2; // above each section's frame

// The division is done in floating point, as kSirkaMm is a double: the 96 px of a section give 96
// * 200 / 1240 = 15.48 mm.
double mm(int px)
{
    return px * kSirkaMm / kSirka;
}

// Two decimals, with a point whatever the locale of the system, so 15.4838 becomes "15.48".
QString cislo(double hodnota)
{
    return QString::number(std::round(hodnota * 100) / 100, 'f', 2);
}

// Adds attributes to the element just started, so it must be called before any text or child is
// written into it.
void obdlznik(QXmlStreamWriter& xml, double x, double y, double w, double h)
{
    xml.writeAttribute(QStringLiteral("x"), cislo(x));
    xml.writeAttribute(QStringLiteral("y"), cislo(y));
    xml.writeAttribute(QStringLiteral("w"), cislo(w));
    xml.writeAttribute(QStringLiteral("h"), cislo(h));
}

// An element begun as empty still takes attributes until the next one is written, which is why the
// position and the file can follow here. The width is the full 200 mm, while the height is
// converted from pixels.
void obrazok(QXmlStreamWriter& xml, double y, int vyskaPx, const QString& cast)
{
    xml.writeEmptyElement(QStringLiteral("picture"));
    obdlznik(xml, 0, y, kSirkaMm, mm(vyskaPx));
    xml.writeAttribute(QStringLiteral("file"), QStringLiteral("Images/kvdph/%1/%1_kv_dph-%2.jpg").arg(gRok).arg(cast));
}

// The header's fields over their boxes; a kind box prints a cross.
void hlavickaSablony(QXmlStreamWriter& xml)
{
    const QString dataset = QStringLiteral("frxDBDataset11.");
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("masterData"));
    xml.writeAttribute(QStringLiteral("dataset"), QStringLiteral("frxDBDataset11"));
    // The band is as high as the picture, so the fields placed over the picture lie within the
    // band.
    xml.writeAttribute(QStringLiteral("height"), cislo(mm(TFKonVykDph2025::velkostHlavicky().height())));
    obrazok(xml, 0, TFKonVykDph2025::velkostHlavicky().height(), QStringLiteral("header"));
    for (const Popis& popis : kHlavicka) {
        const QString nazov = QString::fromLatin1(popis.nazov);
        const QString pole = TFKonVykDph2025::poleTlace(nazov);
        const QRect r = poloha(nazov);
        const bool kriz = nazov.startsWith(QLatin1String("CheckBox_"));
        xml.writeStartElement(QStringLiteral("text"));
        obdlznik(xml, mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
        xml.writeAttribute(QStringLiteral("font"), kriz ? QStringLiteral("DejaVu Sans,8,bold") : QStringLiteral("DejaVu Sans,8"));
        xml.writeAttribute(QStringLiteral("align"), kriz ? QStringLiteral("center") : QStringLiteral("left"));
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("center"));
        // The cross is a fixed "X", and the condition on the field decides whether it is printed.
        // Other boxes print the field's value through the expression in square brackets.
        if (kriz)
            xml.writeAttribute(QStringLiteral("visible"), dataset + pole + QStringLiteral(" = 1"));
        xml.writeCharacters(kriz ? QStringLiteral("X") : QLatin1Char('[') + dataset + pole + QLatin1Char(']'));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// A section: its piece of the form above its rows, one framed cell a column
// in the grid's widths and alignments; amounts with two decimals.
void sekciaSablony(QXmlStreamWriter& xml, const QString& kod, int cislo1)
{
    const QString dataset = QStringLiteral("frxDBDataset%1").arg(cislo1);
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("detailHeader"));
    xml.writeAttribute(QStringLiteral("dataset"), dataset);
    xml.writeAttribute(QStringLiteral("height"), cislo(kMedzeraMm + mm(kVyskaSekcie)));
    obrazok(xml, kMedzeraMm, kVyskaSekcie, kod);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("detailData"));
    xml.writeAttribute(QStringLiteral("dataset"), dataset);
    xml.writeAttribute(QStringLiteral("master"), QStringLiteral("frxDBDataset11"));
    xml.writeAttribute(QStringLiteral("height"), cislo(kRiadokMm));
    // Columns, widths and alignments are matched by index. OpZaDa must therefore leave this list
    // in the same years in which the other two are asked for without it, or every later column
    // would get its neighbour's width.
    QList<WorkColumn> stlpce = WorkTablesKontrolnyVykaz::sekciaColumns(kod);
    // The tables up to 2020 have no OpZaDa.
    if (bezOnp())
        stlpce.removeIf([](const WorkColumn& c) { return c.name == QLatin1String("OpZaDa"); });
    const QList<int> sirky = TFKonVykDph2025::sirkyStlpcov(kod, !bezOnp());
    const QString zarovnania = TFKonVykDph2025::zarovnaniaStlpcov(kod, !bezOnp());
    int x = 0;
    for (qsizetype i = 0; i < stlpce.size() && i < sirky.size(); ++i) {
        const WorkColumn& c = stlpce.at(i);
        xml.writeStartElement(QStringLiteral("text"));
        obdlznik(xml, mm(x), 0, mm(sirky.at(i)), kRiadokMm);
        xml.writeAttribute(QStringLiteral("font"), QStringLiteral("DejaVu Sans,7"));
        // Only the letter "r" aligns to the right; another letter, or a string that is too short,
        // gives the centre.
        xml.writeAttribute(QStringLiteral("align"), (i < zarovnania.size() && zarovnania.at(i) == QLatin1Char('r')) ? QStringLiteral("right")
                                                                                             : QStringLiteral("center"));
        xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("center"));
        xml.writeAttribute(QStringLiteral("frame"), QStringLiteral("all"));
        xml.writeAttribute(QStringLiteral("frameWidth"), QStringLiteral("0.1"));
        // The type decides first, and a date is known only by its column name starting with "Dt".
        // Other columns get no format.
        if (c.type == ftFloat)
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("f2"));
        else if (c.name.startsWith(QLatin1String("Dt")))
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("d:dd.MM.yyyy"));
        xml.writeCharacters(QLatin1Char('[') + dataset + QLatin1Char('.') + c.name + QLatin1Char(']'));
        xml.writeEndElement();
        // The sum is kept in whole pixels and converted anew for each cell, so the rounding to
        // hundredths does not add up across the row.
        x += sirky.at(i);
    }
    xml.writeEndElement();
}

// Everything goes into a temporary file that takes the place of the target only at commit(), so
// leaving early on an error keeps the earlier template.
bool zapisatSablonu(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("KvDanovePriznanie"));
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("A4"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
    // A single arg() fills all four places of the same number, giving "5 5 5 5".
    xml.writeAttribute(QStringLiteral("margins"), QStringLiteral("%1 %1 %1 %1").arg(kOkraj));
    hlavickaSablony(xml);
    // The counter and the list advance together, and the number becomes part of the dataset's
    // name.
    int n = 1;
    for (const Sekcia& s : sekcie())
        sekciaSablony(xml, QString::fromLatin1(s.kod), n++);
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer's state is asked first: after a failed write commit() is not called at all and
    // the target stays as it was.
    if (xml.hasError() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

// Returns 0 on success, 1 when a folder or file cannot be written and 2 for wrong arguments. It
// stops at the first failure, and pictures written before it stay on disk.
int main(int argc, char** argv)
{
    // Drawing text needs the font system, which is available only once this object exists, even
    // though no window is opened.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QStringList poradie;
    // The option may stand anywhere among the paths. All options are read before the first
    // drawing, because every layout function takes the year from gRok.
    for (const QString& a : args.mid(1)) {
        if (a.startsWith(QLatin1String("--rok=")))
            gRok = a.mid(6).toInt();
        else
            poradie << a;
    }
    // A year that is not a number becomes 0 and is refused here together with the years that have
    // no pictures.
    if (poradie.isEmpty() || poradie.size() > 2 || (gRok != 2016 && gRok != 2021 && gRok != 2025)) {
        std::fprintf(stderr, "usage: kvdph_obrazky <output folder> [<template file>] [--rok=2016|2021|2025]\n");
        return 2;
    }
    QDir folder(poradie.at(0));
    // Creates the parent folders as well, and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    if (!zapisat(hlavicka(), folder, QStringLiteral("header")))
        return 1;
    for (const Sekcia& s : sekcie())
        if (!zapisat(sekcia(s), folder, QString::fromLatin1(s.kod)))
            return 1;
    if (poradie.size() == 2 && !zapisatSablonu(poradie.at(1)))
        return 1;
    return 0;
}
