/*
 * Draws form pages as pictures and writes the print templates that put data over them.
 * ulozitStrany asks a callback for each page picture and saves it; such a picture can come from
 * strana, which prepares the canvas and hands a painter to the content callback, where the text
 * and box helpers are used. zapisatSablonu works the same way for the template, asking for the
 * fields of each page and scaling their pixel rectangles to millimetres. Both sides must use the
 * same rectangles and page size, or the text will miss its box. A QGuiApplication has to exist
 * before anything is drawn with these fonts.
 */
#include "KresliStrany.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace kreslenie {

QFont pismo(int px, bool tucne)
{
    // The size is set in pixels, so the result does not depend on the screen's resolution.
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(tucne);
    return f;
}

// Reads lines made of the prefix, a row number, a tab and the label. On failure the map comes back
// empty or incomplete and chyba holds the reason. It is not cleared on success, so pass it in
// empty and test it afterwards.
QHash<int, QString> nacitatPopisy(const QString& path, QChar prefix, int prvy, int posledny, QString& chyba)
{
    QHash<int, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        chyba = QStringLiteral("cannot read %1").arg(path);
        return out;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // A tab position below 2 covers a line without a tab (-1) and one with no room for a digit
        // after the prefix. It is tested first, so at(0) is not reached on an empty line.
        if (tab < 2 || line.at(0) != prefix)
            continue;
        bool ok = false;
        const int riadok = line.mid(1, tab - 1).toInt(&ok);
        // Rows outside the range are passed over, and a repeated row replaces the earlier label.
        if (ok && riadok >= prvy && riadok <= posledny)
            out.insert(riadok, line.mid(tab + 1).trimmed());
    }
    // Just the first missing row is reported.
    for (int r = prvy; r <= posledny; ++r)
        if (!out.contains(r)) {
            chyba = QStringLiteral("%1 lacks the label of row %2").arg(path).arg(r);
            break;
        }
    return out;
}

// Tries font sizes from px down to 9 and draws with the first that fits. If even 9 is too large,
// the text is drawn at that size anyway. A px below 9 skips the loop and leaves the painter's
// current font. The pen is the caller's business.
void textVnutri(QPainter& p, const QRect& r, int flags, const QString& text, int px, bool tucne)
{
    for (int velkost = px; velkost >= 9; --velkost) {
        p.setFont(pismo(velkost, tucne));
        // Wrapping keeps the lines within the width, but one long word can still stick out, so the
        // width is checked as well as the height.
        const QRect potrebne = p.fontMetrics().boundingRect(r, flags | Qt::TextWordWrap, text);
        if (potrebne.height() <= r.height() && potrebne.width() <= r.width())
            break;
    }
    p.drawText(r, flags | Qt::TextWordWrap, text);
}

// Draws at a fixed size without shrinking and sets its own pen. Vertical centring is added to
// whatever flags are passed.
void text(QPainter& p, const QRect& r, const QString& t, int px, bool tucne, int flags)
{
    p.setPen(kPopis);
    p.setFont(pismo(px, tucne));
    p.drawText(r, flags | Qt::AlignVCenter | Qt::TextWordWrap, t);
}

void ramcek(QPainter& p, const QRect& r)
{
    p.setPen(QPen(kRam, 1));
    p.setBrush(Qt::white);
    // With a one-pixel pen Qt draws the right and bottom lines one pixel beyond the rectangle's
    // size. Moving the top left corner out by one puts the frame just around r: for x = 10 and
    // width 100 the lines fall on columns 9 and 110, and all of r stays white.
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    // The brush is reset so that a later drawRect draws an outline and does not cover what is
    // below.
    p.setBrush(Qt::NoBrush);
}

void popisPola(QPainter& p, const strany::Pole& pole, int nadPx, int vpravoSirka)
{
    using strany::Kde;
    const QRect r = pole.rect;
    if (pole.popis.isEmpty())
        return;
    p.setPen(kPopis);
    switch (pole.kde) {
    case Kde::Nad:
        p.setFont(pismo(nadPx));
        p.drawText(QRect(r.x(), r.y() - 22, 1100, 20), Qt::AlignLeft | Qt::AlignBottom, pole.popis);
        break;
    case Kde::Pod:
        p.setFont(pismo(12));
        // The area is 10 pixels wider than the box at both ends, so a short caption can exceed a
        // narrow box and stay centred.
        p.drawText(QRect(r.x() - 10, r.bottom() + 3, r.width() + 20, 16), Qt::AlignHCenter | Qt::AlignTop,
                   pole.popis);
        break;
    case Kde::Vpravo:
        p.setFont(pismo(16));
        p.drawText(QRect(r.right() + 12, r.y() - 6, vpravoSirka, r.height() + 12), Qt::AlignLeft | Qt::AlignVCenter,
                   pole.popis);
        break;
    case Kde::Vlavo:
        p.setFont(pismo(16, true));
        // Right alignment makes the labels end 10 pixels before their boxes, whatever their
        // length.
        p.drawText(QRect(r.x() - 110, r.y(), 100, r.height()), Qt::AlignRight | Qt::AlignVCenter, pole.popis);
        break;
    case Kde::Nikde:
        break;
    }
}

QImage strana(int sirka, int vyska, const std::function<void(QPainter&)>& obsah)
{
    QImage obraz(sirka, vyska, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    // Lines stay sharp at one pixel, while letters are smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    obsah(p);
    // The painter must let go of the image before it is converted.
    p.end();
    // A palette image takes one byte per pixel where the canvas takes four. The closest palette
    // colour is chosen, with no dithering that would speckle flat areas.
    return obraz.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

// vzor must contain %1 for the page number, which runs from 1 to pocet and is also passed to
// kresli.
int ulozitStrany(const QString& priecinok, const QString& vzor, int pocet, const std::function<QImage(int)>& kresli)
{
    QDir folder(priecinok);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    for (int n = 1; n <= pocet; ++n) {
        const QString path = folder.filePath(vzor.arg(n));
        // A build stopped halfway leaves no picture that looks finished.
        QSaveFile file(path);
        // The page is drawn only once the file is open. The first failure ends the run, and pages
        // already committed remain.
        if (!file.open(QIODevice::WriteOnly) || !kresli(n).save(&file, "BMP") || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// Turns the name of a box into its column name in three steps: listed exceptions, page headers,
// then the plain rule. Names that fit none of them give an empty string, which a caller can use to
// skip the box.
QString poleTabulky(const QString& nazov)
{
    // These come first because the plain rule would give another spelling, such as "ICO" for
    // Edit_ICO, or nothing at all for the check boxes.
    static const QHash<QString, QString> ine = {
        {QStringLiteral("Edit_DanIC"), QStringLiteral("Dic")},
        {QStringLiteral("Edit_ICO"), QStringLiteral("Ico")},
        {QStringLiteral("Edit_Mail"), QStringLiteral("EMail")},
        {QStringLiteral("CheckBox_Riadna"), QStringLiteral("CheckBRiadna")},
        {QStringLiteral("CheckBox_Mimoriadna"), QStringLiteral("CheckBMimoriadna")},
        {QStringLiteral("CheckBox_Zost"), QStringLiteral("CheckBZostavena")},
        {QStringLiteral("CheckBox_Schv"), QStringLiteral("CheckBSchvalena")},
        {QStringLiteral("CheckBox_Priebezna"), QStringLiteral("CheckBpriebezna")},
    };
    if (ine.contains(nazov))
        return ine.value(nazov);
    // Edit_DicStr2 becomes Dic2. This must run before the prefix is cut, which would give DicStr2.
    // Page 1 is not matched, so Edit_DicStr1 would fall through to the plain rule.
    static const QRegularExpression hlavaStrany(QStringLiteral("^Edit_(Dic|Ico)Str([2-9])$"));
    const QRegularExpressionMatch m = hlavaStrany.match(nazov);
    if (m.hasMatch())
        return m.captured(1) + m.captured(2);
    if (nazov.startsWith(QLatin1String("Edit_")))
        return nazov.mid(5);
    return {};
}

namespace {

// Rounds to a tenth of a millimetre and keeps one decimal with a point, so 105 is written as
// "105.0".
QString mm(double hodnota) { return QString::number(std::round(hodnota * 10) / 10, 'f', 1); }

// One text object of a sheet exactly over a box; its font sized to the box.
void poleSablony(QXmlStreamWriter& xml, const QRect& r, const QString& pole, bool suma, bool kontrola, int sirka,
                 int vyska)
{
    // Pixels are scaled by the picture's own size, so a box at half its width starts at 105 mm on
    // the A4 sheet.
    const double x = r.x() * 210.0 / sirka;
    const double y = r.y() * 297.0 / vyska;
    const double w = r.width() * 210.0 / sirka;
    const double h = r.height() * 297.0 / vyska;
    // A point is 0.3528 mm; the letters take 0.6 of a box, the cross 0.8.
    const int body = int(std::lround(h * (kontrola ? 0.8 : 0.6) / 0.3528));
    const QString dataset = QStringLiteral("frxDBDataset1.");
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("x"), mm(x));
    xml.writeAttribute(QStringLiteral("y"), mm(y));
    xml.writeAttribute(QStringLiteral("w"), mm(w));
    xml.writeAttribute(QStringLiteral("h"), mm(h));
    xml.writeAttribute(QStringLiteral("font"),
                       QStringLiteral("DejaVu Sans,%1%2").arg(body).arg(kontrola ? QStringLiteral(",bold") : QString()));
    // suma is tested before kontrola, so an amount is set to the right even if both were given.
    xml.writeAttribute(QStringLiteral("align"),
                       suma ? QStringLiteral("right") : kontrola ? QStringLiteral("center") : QStringLiteral("left"));
    xml.writeAttribute(QStringLiteral("valign"), QStringLiteral("center"));
    if (suma)
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("f2"));
    // The boolean columns hold 0 and 1.
    if (kontrola)
        xml.writeAttribute(QStringLiteral("visible"), dataset + pole + QStringLiteral(" = 1"));
    xml.writeCharacters(kontrola ? QStringLiteral("X") : QLatin1Char('[') + dataset + pole + QLatin1Char(']'));
    xml.writeEndElement();
}


} // namespace

// pozadie needs %1 for the page number. polia is called once per page, starting at 1, and a page
// without fields still gets its band and background.
bool zapisatSablonu(const QString& path, const QString& nazov, int pocet, const QString& pozadie, int sirka,
                    int vyska, const std::function<QList<PoleSablony>(int)>& polia)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("name"), nazov);
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("A4"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("margins"), QStringLiteral("0 0 0 0"));
    for (int strana = 1; strana <= pocet; ++strana) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("sheet"));
        xml.writeAttribute(QStringLiteral("dataset"), QStringLiteral("frxDBDataset1"));
        xml.writeAttribute(QStringLiteral("background"), pozadie.arg(strana));
        // The rectangles are in pixels of a picture sirka by vyska in size, so these must be the
        // measures the pages were drawn with.
        for (const PoleSablony& p : polia(strana))
            poleSablony(xml, p.rect, p.pole, p.suma, p.kontrola, sirka, vyska);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // commit runs only after the writer reports no error; otherwise the file at path keeps its
    // earlier content.
    return !xml.hasError() && file.commit();
}

} // namespace kreslenie
