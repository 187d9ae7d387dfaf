// The page images and print templates of the two-page returns (2021, 2020,
// 2018 and before 2018): the files the forms look for exist with their
// sizes, each template lays its fields exactly over the boxes of its images
// and binds them to the layout's print table, and the page tool writes what
// is shipped.
#include "RozlozenieDph.h"
#include "StranyDph2025.h"
#include "StranyRozlozenia.h"
#include "ZaznamPriznania.h"

#include "Report.h"
#include "ReportData.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"
#include "WaitLimit.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using dpdph::Rozlozenie;

const QString kDist = QStringLiteral(MARLIT_DIST_DIR);

struct Vrstva {
    const char* meno;
    const Rozlozenie& (*rozlozenie)();
    int rok; // the year of its images and template
};

const Vrstva kVrstvy[] = {
    {"Layout2021", &dpdph::rozlozenie2021, 2021},
    {"Layout2020", &dpdph::rozlozenie2020, 2020},
    {"Layout2018", &dpdph::rozlozenie2018, 2018},
    {"LayoutBefore2018", &dpdph::rozlozenieDo2018, 2013},
};

void PrintTo(const Vrstva& v, std::ostream* os) { *os << v.meno; }

QSize velkost(int strana)
{
    return strana == 1 ? QSize(1010, 1413) : QSize(1004, 1413);
}

QString obrazok(const QString& priecinok, int rok, int strana)
{
    return QStringLiteral("%1/%2_DanPrizn-Str%3.jpg").arg(priecinok).arg(rok).arg(strana);
}

QString sablona(int rok)
{
    return kDist + QStringLiteral("/DefReporty/%1_DanovePriznanie.xml").arg(rok);
}

// The value of the return's key in the shipped catalogue.
QString hodnotaKluca()
{
    QFile f(kDist + QStringLiteral("/DefReporty/FastReport.ini"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression riadok(QStringLiteral("^danovepriznanie=(.+?)\\r?$"),
                                           QRegularExpression::MultilineOption);
    return riadok.match(QString::fromUtf8(f.readAll())).captured(1);
}

// One field of a template sheet: its page, box in millimetres and field.
struct PoleSablony {
    int strana;
    QRectF mm;
    QString pole;
};

QList<PoleSablony> citatSablonu(const QString& path, QStringList& pozadia)
{
    QList<PoleSablony> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    static const QRegularExpression pole(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    int strana = 0;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("band")) {
            ++strana;
            pozadia << a.value(QLatin1String("background")).toString();
        } else if (xml.name() == QLatin1String("text")) {
            const QString visible = a.value(QLatin1String("visible")).toString();
            const QString text = visible.isEmpty() ? xml.readElementText() : visible;
            out.append({strana,
                        QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                               a.value(QLatin1String("w")).toDouble(), a.value(QLatin1String("h")).toDouble()),
                        pole.match(text).captured(1)});
        }
    }
    return out;
}

// A field lies over a blank box whose outline runs just outside it (a
// tenth of a millimetre of rounding either way).
void overitBox(const QImage& obraz, const PoleSablony& p, const char* kde)
{
    const double px = obraz.width() / 210.0;
    const double py = obraz.height() / 297.0;
    const QRect r(int(std::lround(p.mm.x() * px)), int(std::lround(p.mm.y() * py)),
                  int(std::lround(p.mm.width() * px)), int(std::lround(p.mm.height() * py)));
    const auto tmavy = [&](int x, int y) { return qGray(obraz.pixel(x, y)) < 160; };
    const auto najdeny = [&](bool vodorovne) {
        for (int d = -3; d <= 1; ++d)
            if (vodorovne ? tmavy(r.left() + d, r.center().y()) : tmavy(r.center().x(), r.top() + d))
                return true;
        return false;
    };
    EXPECT_GT(qGray(obraz.pixel(r.center())), 200) << kde << ' ' << p.pole.toStdString();
    EXPECT_TRUE(najdeny(true)) << kde << " left of " << p.pole.toStdString();
    EXPECT_TRUE(najdeny(false)) << kde << " above " << p.pole.toStdString();
}

class StranyRozlozeniaTest : public ::testing::TestWithParam<Vrstva> {
protected:
    testsupport::YearDb year;
};

// The form's image and template years find this layout's own files in the
// program folder as shipped, with the sizes of its pages.
TEST_P(StranyRozlozeniaTest, ShippedImagesHaveThePageSizesAndTheTemplateIsBesideThem)
{
    const Vrstva& v = GetParam();
    for (int strana = 1; strana <= 2; ++strana) {
        QImageReader reader(obrazok(kDist + QStringLiteral("/Images/dpdph/%1").arg(v.rok), v.rok, strana));
        ASSERT_TRUE(reader.canRead()) << reader.fileName().toStdString();
        EXPECT_EQ(reader.size(), velkost(strana)) << strana;
    }
    EXPECT_TRUE(QFileInfo::exists(sablona(v.rok)));
    EXPECT_EQ(hodnotaKluca(), QStringLiteral("DanovePriznanie.xml"));
}

// The darkest grey inside a rect, two pixels in from its edges.
int najtmavsiVnutri(const QImage& obraz, const QRect& r)
{
    const QImage sede = obraz.convertToFormat(QImage::Format_Grayscale8);
    int najtmavsi = 255;
    const QRect vnutri = r.adjusted(2, 2, -2, -2);
    for (int y = vnutri.top(); y <= vnutri.bottom(); ++y)
        for (int x = vnutri.left(); x <= vnutri.right(); ++x)
            najtmavsi = qMin(najtmavsi, qGray(sede.pixel(x, y)));
    return najtmavsi;
}

// The tax-office button is the form's, not the paper's: where it stands on
// the screen, the page shipped (which the print lays under its texts) and
// the 2025 page drawn are blank.
TEST_P(StranyRozlozeniaTest, ThePrintedPageHasNoButton)
{
    const Vrstva& v = GetParam();
    QRect tlacidlo;
    for (const strany::Pole& p : dpdph::poliaRozlozenia(v.rozlozenie()))
        if (p.nazov == QLatin1String("BitBtn_DanUrad"))
            tlacidlo = p.rect;
    ASSERT_FALSE(tlacidlo.isEmpty());
    const QImage obraz(obrazok(kDist + QStringLiteral("/Images/dpdph/%1").arg(v.rok), v.rok, 1));
    ASSERT_FALSE(obraz.isNull());
    EXPECT_GT(najtmavsiVnutri(obraz, tlacidlo), 200) << v.rok;
}

TEST(StranyRozlozenia, The2025PrintedPageHasNoButton)
{
    const QRect tlacidlo = dpdph::poloha2025(QStringLiteral("BitBtn_DanUrad"));
    ASSERT_FALSE(tlacidlo.isEmpty());
    const QImage dodany(kDist + QStringLiteral("/Images/dpdph/2025/2025_DanPrizn-Str1.jpg"));
    ASSERT_FALSE(dodany.isNull());
    EXPECT_GT(najtmavsiVnutri(dodany, tlacidlo), 200);
    EXPECT_GT(najtmavsiVnutri(dpdph::nakreslitStranu2025(1), tlacidlo), 200);
}

// Every field names a column of the layout's print table; page 2 holds the
// tax numbers, the rows in number order and the row marks, page 1 the
// filer's boxes of this layout.
TEST_P(StranyRozlozeniaTest, TemplateBindsEveryFieldToThePrintTableOverItsImages)
{
    const Vrstva& v = GetParam();
    const Rozlozenie& r = v.rozlozenie();
    QStringList pozadia;
    const QList<PoleSablony> polia = citatSablonu(sablona(v.rok), pozadia);
    ASSERT_FALSE(polia.isEmpty());
    EXPECT_EQ(pozadia, (QStringList{QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(v.rok),
                                    QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str2.jpg").arg(v.rok)}));

    QObject owner;
    WorkTable* table = dpdph::vytvoritTabulkuPriznania(r, year.conn(), &owner);
    ASSERT_TRUE(table);
    QStringList strana1;
    QStringList strana2;
    for (const PoleSablony& p : polia) {
        EXPECT_TRUE(table->column(p.pole)) << p.pole.toStdString();
        (p.strana == 1 ? strana1 : strana2) << p.pole;
    }
    QStringList ocakavane2 = r.poliaTlace();
    for (const QString& z : r.znacky)
        ocakavane2 << QString(z).remove(QLatin1Char('_'));
    EXPECT_EQ(strana2, ocakavane2);
    for (const QString& b : r.druhPlatitela)
        EXPECT_TRUE(strana1.contains(QString(b).remove(QLatin1Char('_')))) << b.toStdString();
    for (const dpdph::KontaktnePole& k : r.kontakty)
        EXPECT_TRUE(strana1.contains(k.tlacovePole)) << k.tlacovePole.toStdString();
    EXPECT_EQ(strana1.count(QStringLiteral("ZdanDtMes")), 1);
    EXPECT_EQ(strana1.count(QStringLiteral("ZdanStvrtRok")), 1);
    EXPECT_EQ(strana1.removeDuplicates(), 0);

    for (int strana = 1; strana <= 2; ++strana) {
        const QImage obraz =
            QImage(obrazok(kDist + QStringLiteral("/Images/dpdph/%1").arg(v.rok), v.rok, strana))
                .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(obraz.isNull());
        for (const PoleSablony& p : polia)
            if (p.strana == strana)
                overitBox(obraz, p, "shipped");
    }
}

// A filled record prints on two pages over the images: the tax number, a
// row with its decimal comma and a cross for each ticked box.
TEST_P(StranyRozlozeniaTest, TheReturnLaysOutOnTwoPagesOverItsImages)
{
    const Vrstva& v = GetParam();
    const Rozlozenie& r = v.rozlozenie();
    QObject owner;
    WorkTable* table = dpdph::vytvoritTabulkuPriznania(r, year.conn(), &owner);
    ASSERT_TRUE(table);
    dpdph::MapaRiadkov texty;
    texty.setText(QStringLiteral("Edit_DPID"), QStringLiteral("2020123456"));
    texty.setText(QStringLiteral("Edit_DPIDStr2"), QStringLiteral("2020123456"));
    texty.setText(QStringLiteral("Edit_ZdanDtMes"), QStringLiteral("03"));
    texty.setText(QStringLiteral("Edit_r01"), QStringLiteral("1234.50"));
    texty.setText(r.nazvyRiadkov().last(), QStringLiteral("7.00"));
    const QString znacka = r.znacky.first();
    dpdph::zapisatZaznam(table, dpdph::zaznamPriznania(r, texty, [&](const QString& nazov) {
        return nazov == QLatin1String("CheckBox_DrPrRiad") || nazov == znacka;
    }));

    report::Report rep;
    rep.setBaseDir(kDist);
    rep.setDataSet(QStringLiteral("frxDBDataset1"),
                   std::make_unique<report::QueryDataSet>(
                       table->connection(), db::Statement{QStringLiteral("SELECT * FROM ") + table->sqlName()}));
    rep.loadFromFile(sablona(v.rok));
    const auto doc = rep.layout();
    doc->layoutAll();
    ASSERT_EQ(doc->pageCount(), 2);
    QList<QStringList> strany;
    for (int i = 0; i < 2; ++i) {
        const report::Page page = doc->page(i);
        EXPECT_EQ(page.background.size(), velkost(i + 1)) << i;
        QStringList texts;
        for (const report::PageItem& item : page.items)
            if (!doc->itemText(item).isEmpty())
                texts << doc->itemText(item);
        strany << texts;
    }
    EXPECT_TRUE(strany[0].contains(QStringLiteral("2020123456")));
    EXPECT_TRUE(strany[0].contains(QStringLiteral("03")));
    EXPECT_EQ(strany[0].count(QStringLiteral("X")), 1);
    EXPECT_TRUE(strany[1].contains(QStringLiteral("2020123456")));
    EXPECT_TRUE(strany[1].contains(QStringLiteral("1234,50")));
    EXPECT_TRUE(strany[1].contains(QStringLiteral("7,00")));
    EXPECT_EQ(strany[1].count(QStringLiteral("X")), 1);
}

// The tool writes the shipped template byte for byte, and images of the
// shipped sizes whose boxes lie under that template's fields.
TEST_P(StranyRozlozeniaTest, ThePageToolWritesWhatIsShipped)
{
    const Vrstva& v = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString rok = QString::number(v.rok);
    const QString novaSablona = tmp.filePath(QStringLiteral("sablona.xml"));
    const QStringList behy[] = {
        {QStringLiteral("--rozlozenie"), rok, QStringLiteral("--sablona"), novaSablona},
        {QStringLiteral("--rozlozenie"), rok, tmp.filePath(rok)},
    };
    for (const QStringList& args : behy) {
        QProcess tool;
        tool.start(QStringLiteral(DPDPH_STRANY), args);
        ASSERT_TRUE(tool.waitForFinished(testsupport::kWaitLimitMs));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    QFile nova(novaSablona);
    QFile dodana(sablona(v.rok));
    ASSERT_TRUE(nova.open(QIODevice::ReadOnly));
    ASSERT_TRUE(dodana.open(QIODevice::ReadOnly));
    EXPECT_EQ(nova.readAll(), dodana.readAll()) << "run dpdph_strany --rozlozenie " << v.rok << " to write it again";

    QStringList pozadia;
    const QList<PoleSablony> polia = citatSablonu(novaSablona, pozadia);
    for (int strana = 1; strana <= 2; ++strana) {
        const QImage obraz =
            QImage(obrazok(tmp.filePath(rok), v.rok, strana)).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(obraz.size(), velkost(strana));
        for (const PoleSablony& p : polia)
            if (p.strana == strana)
                overitBox(obraz, p, "drawn");
    }
}

QSet<QString> mena(std::initializer_list<const char*> zoznam)
{
    QSet<QString> out;
    for (const char* n : zoznam)
        out.insert(QString::fromLatin1(n));
    return out;
}

// Page 1: the 2025 return's boxes with the period typed in, the contacts and
// filer boxes of the layout; the button. Page 2: the tax numbers, the rows in
// number order, then the marks.
TEST_P(StranyRozlozeniaTest, EveryControlOnceOnItsPage)
{
    const Rozlozenie& r = GetParam().rozlozenie();
    QSet<QString> strana1 = mena({"Edit_DPID", "Edit_DIC", "Edit_DanUradMeno", "BitBtn_DanUrad", "CheckBox_DrPrRiad",
                                  "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc", "Edit_DodaDtDen", "Edit_DodaDtMes",
                                  "Edit_DodaDtRok", "Edit_ZdanDtMes", "Edit_ZdanStvrtRok", "Edit_ZdanDtRok",
                                  "CheckBox_BezPovinnNarokOdpDan", "Edit_ObchMeno01", "Edit_ObchMeno02",
                                  "Edit_ObchMeno03", "Edit_Ulica", "Edit_Cislo", "Edit_Psc", "Edit_Obec",
                                  "Edit_OpravnenaOsoba", "Edit_DtDen", "Edit_DtMes", "Edit_DtRok"});
    for (const QString& b : r.druhPlatitela)
        strana1.insert(b);
    for (const dpdph::KontaktnePole& k : r.kontakty)
        strana1.insert(k.nazov);
    QStringList strana2 = QStringList{QStringLiteral("Edit_DPIDStr2"), QStringLiteral("Edit_DICStr2")}
                          + r.nazvyRiadkov() + r.znacky;

    QStringList na1;
    QStringList na2;
    for (const strany::Pole& p : dpdph::poliaRozlozenia(r))
        (p.strana == 1 ? na1 : na2) << p.nazov;
    EXPECT_EQ(na1.size(), strana1.size());
    EXPECT_EQ(QSet<QString>(na1.begin(), na1.end()), strana1);
    EXPECT_EQ(na2, strana2);
}

// Inside the page and clear of each other: the form finds each control at
// its box.
TEST_P(StranyRozlozeniaTest, BoxesLieInsideThePageAndApart)
{
    const QList<strany::Pole> polia = dpdph::poliaRozlozenia(GetParam().rozlozenie());
    for (int i = 0; i < polia.size(); ++i) {
        const strany::Pole& a = polia[i];
        EXPECT_TRUE(QRect(QPoint(0, 0), dpdph::velkostStrany(a.strana)).contains(a.rect)) << a.nazov.toStdString();
        for (int j = i + 1; j < polia.size(); ++j)
            if (polia[j].strana == a.strana)
                EXPECT_FALSE(a.rect.intersects(polia[j].rect))
                    << a.nazov.toStdString() << " / " << polia[j].nazov.toStdString();
    }
}

// A base row stands in the base column, a tax row in the tax column, a
// derived row in its first member's; a row's mark on its line, right of its
// box; an amount of 14 characters fits.
TEST_P(StranyRozlozeniaTest, RowsStandInTheirColumnsWithTheirMarks)
{
    const Rozlozenie& r = GetParam().rozlozenie();
    QHash<QString, QRect> poloha;
    for (const strany::Pole& p : dpdph::poliaRozlozenia(r))
        poloha.insert(p.nazov, p.rect);
    const int zaklad = poloha.value(QStringLiteral("Edit_r01")).x();
    const int dan = poloha.value(QStringLiteral("Edit_r02")).x();
    EXPECT_LT(zaklad + poloha.value(QStringLiteral("Edit_r01")).width(), dan);
    const int sirka = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("-9999999999.99"));
    for (const dpdph::RiadokRozlozenia& riadok : r.riadky) {
        const QRect box = poloha.value(riadok.nazov);
        const dpdph::Odvodeny* o = r.odvodeny(riadok.nazov);
        const dpdph::Stlpec stlpec =
            o && o->druh == dpdph::Odvodeny::Sucet ? r.riadok(o->cleny.first().riadok)->stlpec
            : o ? dpdph::Stlpec::SumaDPH : riadok.stlpec;
        EXPECT_EQ(box.x(), stlpec == dpdph::Stlpec::ZakladDane ? zaklad : dan) << riadok.nazov.toStdString();
        EXPECT_GE(box.width(), sirka + 12) << riadok.nazov.toStdString();
        const QString znacka = QStringLiteral("CheckBox_R") + riadok.nazov.mid(6);
        if (!r.znacky.contains(znacka))
            continue;
        const QRect z = poloha.value(znacka);
        EXPECT_TRUE(box.top() <= z.center().y() && z.center().y() <= box.bottom()) << znacka.toStdString();
        EXPECT_GT(z.left(), box.right()) << znacka.toStdString();
    }
}

// The boxes page 1 shares with the 2025 return stay where that return has
// them (a form may take their places from it); the month and quarter in the
// places of its two lists.
TEST_P(StranyRozlozeniaTest, PageOneKeepsThe2025Places)
{
    const Rozlozenie& r = GetParam().rozlozenie();
    bool predcislia = false;
    for (const dpdph::KontaktnePole& k : r.kontakty)
        predcislia = predcislia || k.predcislo;
    int spolocne = 0;
    for (const strany::Pole& p : dpdph::poliaRozlozenia(r)) {
        if (p.strana != 1)
            continue;
        // Before 2018 the telephone numbers stand behind their prefixes.
        if (predcislia && p.nazov.endsWith(QLatin1String("TelCislo")))
            continue;
        const QRect v2025 = dpdph::poloha2025(p.nazov);
        if (p.nazov == QLatin1String("Edit_ZdanDtMes"))
            EXPECT_TRUE(dpdph::poloha2025(QStringLiteral("ComboBox_ZdaObdMes")).contains(p.rect));
        else if (p.nazov == QLatin1String("Edit_ZdanStvrtRok"))
            EXPECT_TRUE(dpdph::poloha2025(QStringLiteral("ComboBox_ZdaObdStvRok")).contains(p.rect));
        else if (!v2025.isEmpty()) {
            EXPECT_EQ(p.rect, v2025) << p.nazov.toStdString();
            ++spolocne;
        }
    }
    EXPECT_GE(spolocne, 25);
}

TEST(StranyRozlozenia, OnlyTwoPages)
{
    EXPECT_TRUE(dpdph::nakreslitStranu(dpdph::rozlozenie2021(), 0).isNull());
    EXPECT_TRUE(dpdph::nakreslitStranu(dpdph::rozlozenie2021(), 3).isNull());
    EXPECT_EQ(dpdph::nakreslitStranu(dpdph::rozlozenie2021(), 2).size(), QSize(1004, 1413));
}

INSTANTIATE_TEST_SUITE_P(Layouts, StranyRozlozeniaTest, ::testing::ValuesIn(kVrstvy),
                         [](const auto& info) { return std::string(info.param.meno); });

// The years the forms choose find the shipped files: the 2025 images stay
// unused while the 2021 layout serves 2025, and each chosen template exists.
struct RokCase {
    const char* meno;
    const Rozlozenie& (*rozlozenie)();
    int uctovanyRok;
    int mesiacID;
    const char* obrazky;
    const char* sablona;
};

void PrintTo(const RokCase& c, std::ostream* os) { *os << c.meno; }

class StranyRozlozeniaRokTest : public ::testing::TestWithParam<RokCase> {};

TEST_P(StranyRozlozeniaRokTest, TheFormsYearsFindTheShippedFiles)
{
    const RokCase& c = GetParam();
    const auto jeObrazok = [](const QString& y) {
        return QFileInfo::exists(obrazok(kDist + QStringLiteral("/Images/dpdph/") + y, y.toInt(), 1));
    };
    const Rozlozenie& r = c.rozlozenie();
    ASSERT_EQ(dpdph::rozlozeniePreRok(c.uctovanyRok, c.mesiacID), &r);
    const QString obrazky = dpdph::rokObrazkov(r, c.uctovanyRok, jeObrazok);
    EXPECT_EQ(obrazky, QString::fromLatin1(c.obrazky));
    for (int strana = 1; strana <= 2; ++strana)
        EXPECT_EQ(
            QImageReader(obrazok(kDist + QStringLiteral("/Images/dpdph/") + obrazky, obrazky.toInt(), strana)).size(),
            velkost(strana));
    const QString prefix = dpdph::rokSablony(r, c.uctovanyRok, jeObrazok);
    EXPECT_EQ(prefix, QString::fromLatin1(c.sablona));
    EXPECT_TRUE(QFileInfo::exists(kDist + QStringLiteral("/DefReporty/") + prefix + QLatin1Char('_') + hodnotaKluca()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StranyRozlozeniaRokTest,
    ::testing::Values(RokCase{"Y2025Month5", &dpdph::rozlozenie2021, 2025, 5, "2021", "2021"},
                      RokCase{"Y2022", &dpdph::rozlozenie2021, 2022, 12, "2021", "2021"},
                      RokCase{"Y2020", &dpdph::rozlozenie2020, 2020, 1, "2020", "2020"},
                      RokCase{"Y2019", &dpdph::rozlozenie2018, 2019, 7, "2018", "2018"},
                      RokCase{"Y2018", &dpdph::rozlozenie2018, 2018, 1, "2018", "2018"},
                      RokCase{"Y2017", &dpdph::rozlozenieDo2018, 2017, 3, "2013", "2013"},
                      RokCase{"Y2012", &dpdph::rozlozenieDo2018, 2012, 3, "2013", "2013"}),
    [](const auto& info) { return std::string(info.param.meno); });

} // namespace
