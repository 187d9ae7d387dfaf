// Draws the two page pictures of the notes to the annual accounts (layout of
// 2021) into a folder, or writes the template of their print:
//   poznamky_strany <folder>             ->  <folder>/2021_Poz-Str1.jpg, 2021_Poz-Str2.jpg
//   poznamky_strany --sablona <file>     ->  the template (DefReporty/2021_Poznamky.xml)
// Both come from the field table the form uses, so a box, its label on the
// picture and its text on the print are always in one place.
#include "KresliStrany.h"
#include "WorkTablesVykazyPoznamky.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace {

using namespace poznamky;
using namespace kreslenie;

constexpr int kLavyOkraj = 40;
// The width between two equal margins, so text centred in it is centred on the page.
constexpr int kObsahSirka = kSirkaStrany - 2 * kLavyOkraj;

// Draws what both pages share: the outer frame, the form's mark, the page number and the title.
void nadpis(QPainter& p, int strana)
{
    p.setPen(QPen(kRam, 2));
    // Without a brush the frame is an outline; a brush left over from earlier drawing would fill
    // the whole page.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(20, 16, kSirkaStrany - 40, kVyskaStrany - 32));
    p.setPen(Qt::black);
    p.setFont(pismo(14, true));
    p.drawText(QRect(kLavyOkraj, 28, 400, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Úč POD 3 - 01"));
    // The box starts 170 pixels from the right edge and is 130 wide, so it ends 40 pixels from the
    // edge, in line with the left margin.
    const QRect cislo(kSirkaStrany - 170, 26, 130, 28);
    p.setPen(QPen(kRam, 1));
    p.drawRect(cislo);
    p.drawText(cislo, Qt::AlignCenter, QStringLiteral("Strana %1").arg(strana));
    // Text takes the colour of the pen. The page number was written in the frame colour, and the
    // title must not be.
    p.setPen(Qt::black);
    p.setFont(pismo(26, true));
    p.drawText(QRect(kLavyOkraj, 60, kObsahSirka, 40), Qt::AlignCenter, QStringLiteral("POZNÁMKY"));
    p.setFont(pismo(16));
    p.drawText(QRect(kLavyOkraj, 100, kObsahSirka, 26), Qt::AlignCenter,
               QStringLiteral("k účtovnej závierke mikro účtovnej jednotky"));
}

// A field: its box and its label where the table puts it.
void pole(QPainter& p, const Pole& pole)
{
    ramcek(p, pole.rect);
    const QRect r = pole.rect;
    switch (pole.kde) {
    case Popis::Nad:
        // The label ends 4 pixels above the box. It may run over the whole content width, since a
        // narrow box can have a long label.
        text(p, QRect(r.x(), r.y() - 30, kObsahSirka, 26), pole.popis, 16, true);
        break;
    case Popis::Vpravo:
        // The text area is 8 pixels taller than the box at both ends, which gives a wrapped label
        // some room and keeps it centred on the box.
        text(p, QRect(r.right() + 12, r.y() - 8, 700, r.height() + 16), pole.popis, 16);
        break;
    case Popis::Vlavo: {
        // The label fills the space from 60 pixels to 20 pixels before the box: for a box at x =
        // 900 that is 820 pixels. textVnutri shrinks the font if this is too little, but it does
        // not set the pen, so the colour is set here.
        const int lavo = kLavyOkraj + 20;
        p.setPen(kPopis);
        textVnutri(p, QRect(lavo, r.y() - 8, r.x() - 20 - lavo, r.height() + 16), Qt::AlignLeft | Qt::AlignVCenter,
                   pole.popis, 16);
        break;
    }
    case Popis::Ziadny:
        break;
    }
}

// A row of column heads over the given boxes.
void hlavicky(QPainter& p, int y, int vyska, const QList<QPair<QRect, QString>>& stlpce)
{
    for (const auto& [r, nazov] : stlpce) {
        // Just x and width are taken from the given rectangle; the top and height are the same for
        // the whole row. Callers may therefore pass rectangles with zero height.
        const QRect h(r.x(), y, r.width(), vyska);
        p.fillRect(h, kHlavickaStlpca);
        p.setPen(QPen(kRam, 1));
        p.drawRect(h);
        p.setPen(Qt::black);
        // The text area is inset so that letters do not touch the frame.
        textVnutri(p, h.adjusted(4, 2, -4, -2), Qt::AlignCenter, nazov, 14, true);
    }
}

const Pole& najst(const QString& nazov)
{
    // The search compares whole names. An unknown name ends the program, so a field renamed in the
    // table cannot leave headings in the wrong place on a finished picture.
    for (const Pole& p : polia())
        if (p.nazov == nazov)
            return p;
    std::fprintf(stderr, "no field %s\n", qPrintable(nazov));
    std::abort();
}

// Draws the headings of page 1 that are not labels of a single field. Each is placed relative to a
// named field, so it moves along when the field table changes.
void strana1(QPainter& p)
{
    const QRect bezne = najst(QStringLiteral("Str1PriPrePocZamBezUctObd")).rect;
    const QRect predch = najst(QStringLiteral("Str1PriPrePocZamPredchUctObd")).rect;
    text(p, QRect(kLavyOkraj + 20, bezne.y() - 60, 600, 50), QStringLiteral("Zamestnanci"), 16, true);
    // The heads start 66 pixels above the boxes and are 56 high, which leaves a gap of 10.
    hlavicky(p, bezne.y() - 66, 56,
             {{bezne, QStringLiteral("Bežné účtovné obdobie")}, {predch, QStringLiteral("Predchádzajúce účtovné obdobie")}});
    const QRect riadna = najst(QStringLiteral("Str1Riad")).rect;
    text(p, QRect(kLavyOkraj + 20, riadna.y() - 44, 600, 30), QStringLiteral("Účtovná závierka:"), 16, true);
    const QRect ano = najst(QStringLiteral("Str1PokrAno")).rect;
    p.setPen(kPopis);
    // The sentence is too long for one line, so the area reaches 30 pixels above and below the
    // box. Its right edge stops 30 pixels before the box.
    textVnutri(p, QRect(kLavyOkraj + 20, ano.y() - 30, ano.x() - kLavyOkraj - 50, ano.height() + 60),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Účtovná závierka je zostavená za predpokladu nepretržitého pokračovania účtovnej "
                              "jednotky v činnosti"),
               16);
}

// Draws the headings of page 2 over its two tables. The fields of each first row serve as anchors
// for the columns below them.
void strana2(QPainter& p)
{
    const QRect box = najst(QStringLiteral("Str2OceMajZavUJR1")).rect;
    const QRect text1 = najst(QStringLiteral("Str2OceMajZavPozR1")).rect;
    text(p, QRect(kLavyOkraj + 20, box.y() - 100, kObsahSirka, 30),
         QStringLiteral("Spôsob ocenenia jednotlivých položiek majetku a záväzkov"), 16, true);
    // The tick box is narrower than its heading, so that head is widened by 16 pixels on both
    // sides. The first head ends 20 pixels before the box, which leaves 4 pixels between the two.
    hlavicky(p, box.y() - 60, 46,
             {{QRect(kLavyOkraj + 20, 0, box.x() - kLavyOkraj - 40, 0), QStringLiteral("Položka")},
              {QRect(box.x() - 16, 0, box.width() + 32, 0), QStringLiteral("Uplat.")},
              {text1, QStringLiteral("Spôsob ocenenia")}});
    const QRect neh = najst(QStringLiteral("Str2DlhNehMaj")).rect;
    text(p, QRect(kLavyOkraj + 20, neh.y() - 44, kObsahSirka, 30), QStringLiteral("Spôsob zostavenia odpisového plánu"),
         16, true);
    QList<QPair<QRect, QString>> stlpce;
    // Captions and field names are paired by position, so both lists must keep the same order and
    // length. The captions hold accented letters and are read as UTF-8.
    const char* const nazvy[] = {"Druh majetku", "Predpokladaná doba odpisovania", "Odpisová sadzba v %",
                                 "Metóda odpisovania"};
    int i = 0;
    for (const char* n : {"Str2SpoZosDruhMajR1", "Str2SpoZosDobOdpR1", "Str2SpoZosSadOdpR1", "Str2SpoZosOdpMetR1"})
        stlpce.append({najst(QString::fromLatin1(n)).rect, QString::fromUtf8(nazvy[i++])});
    // All four heads take their height from the first column, so they line up even if another box
    // sits lower.
    hlavicky(p, stlpce.first().first.y() - 66, 56, stlpce);
}

QImage nakreslit(int cislo)
{
    // Headings are drawn before the fields. The boxes fill themselves with white, so a field stays
    // clear even where a heading comes close.
    return kreslenie::strana(kSirkaStrany, kVyskaStrany, [cislo](QPainter& p) {
        nadpis(p, cislo);
        if (cislo == 1)
            strana1(p);
        else
            strana2(p);
        for (const Pole& f : polia())
            if (f.strana == cislo)
                pole(p, f);
    });
}

// Returns the exit code of the program: 0 when all pages were written, 1 at the first failure.
// Pages already finished are kept then.
int ulozitObrazky(const QString& priecinok)
{
    QDir folder(priecinok);
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    for (int n = 1; n <= kPocetStran; ++n) {
        const QString path = folder.filePath(QStringLiteral("2021_Poz-Str%1.jpg").arg(n));
        // A build stopped halfway leaves no picture that looks finished.
        QSaveFile file(path);
        // The steps run from left to right and stop at the first failure. Without commit,
        // QSaveFile discards its temporary file and leaves an existing picture as it was.
        if (!file.open(QIODevice::WriteOnly) || !nakreslit(n).save(&file, "JPG", 90) || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// ---- the template of the print ---------------------------------------------------

QString mm(double hodnota) { return QString::number(std::round(hodnota * 10) / 10, 'f', 1); }

// A field's text exactly over its box: a long text wrapped inside it from
// the top, a ticked box as a cross.
void poleSablony(QXmlStreamWriter& xml, const Pole& f)
{
    const QRect& r = f.rect;
    const QString dataset = QStringLiteral("frxDBDataset1.");
    const bool box = f.druh == Druh::Box;
    xml.writeStartElement(QStringLiteral("text"));
    // Picture pixels are scaled to the 210 by 297 mm of an A4 sheet, so a box halfway across the
    // picture starts at 105.0 mm. Using the same page size as the drawing keeps text and box
    // together.
    xml.writeAttribute(QStringLiteral("x"), mm(r.x() * 210.0 / kSirkaStrany));
    xml.writeAttribute(QStringLiteral("y"), mm(r.y() * 297.0 / kVyskaStrany));
    xml.writeAttribute(QStringLiteral("w"), mm(r.width() * 210.0 / kSirkaStrany));
    xml.writeAttribute(QStringLiteral("h"), mm(r.height() * 297.0 / kVyskaStrany));
    xml.writeAttribute(QStringLiteral("font"), box ? QStringLiteral("DejaVu Sans,10,bold") : QStringLiteral("DejaVu Sans,9"));
    xml.writeAttribute(QStringLiteral("align"), box ? QStringLiteral("center") : QStringLiteral("left"));
    xml.writeAttribute(QStringLiteral("valign"), f.viacRiadkov ? QStringLiteral("top") : QStringLiteral("center"));
    // All attributes have to be written before the first characters, because the writer closes the
    // start tag at that point.
    if (f.viacRiadkov)
        xml.writeAttribute(QStringLiteral("wrap"), QStringLiteral("true"));
    // The logical columns hold 0 and 1.
    if (box)
        xml.writeAttribute(QStringLiteral("visible"), dataset + f.nazov + QStringLiteral(" = 1"));
    // A tick box prints a fixed X whose visibility depends on the column. Any other field prints
    // the value of its column through the bracketed name.
    xml.writeCharacters(box ? QStringLiteral("X") : QLatin1Char('[') + dataset + f.nazov + QLatin1Char(']'));
    xml.writeEndElement();
}

// Writes one sheet band per page, each with the page's picture behind it and the texts of its
// fields on top. Returns false if opening, writing or committing fails.
bool zapisatSablonu(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Poznamky"));
    // The element has no content, but the writer keeps its tag open, so the attributes that follow
    // still belong to it.
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("A4"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
    // With zero margins, positions count from the edge of the sheet, which is also where the
    // picture starts.
    xml.writeAttribute(QStringLiteral("margins"), QStringLiteral("0 0 0 0"));
    for (int strana = 1; strana <= kPocetStran; ++strana) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("sheet"));
        xml.writeAttribute(QStringLiteral("dataset"), QStringLiteral("frxDBDataset1"));
        // The name must match the one ulozitObrazky gives the picture of the same page.
        xml.writeAttribute(QStringLiteral("background"),
                           QStringLiteral("Images/poznamky/2021/2021_Poz-Str%1.jpg").arg(strana));
        for (const Pole& f : polia())
            if (f.strana == strana)
                poleSablony(xml, f);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // A write error is checked before commit, so a template that was cut short does not replace
    // the existing file.
    return !xml.hasError() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Drawn without a screen, also where a display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text drawing need the application object. Qt reads the platform name while
    // constructing it, so the variable has to be set before; a value already present is respected.
    QGuiApplication app(argc, argv);
    // Qt takes out the options it handles itself, so the counts below see just the program name
    // and its own arguments.
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--sablona")) {
        if (!zapisatSablonu(args.at(2))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        return 0;
    }
    // Wrong usage ends with 2, while a failed write ends with 1, so a build script can tell them
    // apart.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: poznamky_strany <output folder>\n"
                             "       poznamky_strany --sablona <template .xml>\n");
        return 2;
    }
    return ulozitObrazky(args.at(1));
}
