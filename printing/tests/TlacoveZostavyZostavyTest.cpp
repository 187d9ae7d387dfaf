// The shipped templates of the listings: how they sit on their page, that
// each lays out through the print dialog on an empty year, and what each
// shows of a small year once written to PDF and read back with pdftotext.
#include "TlacoveZostavy.h"

#include "DataModule_AdsMaster.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportOutput.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"
#include "WaitLimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// The root of the shipped files comes from the build as a macro. The page checks and the fixture's
// SetUp both read its DefReporty folder.
const QString kDist = QStringLiteral(MARLIT_DIST_DIR);

// ---- the templates on their page ----------------------------------------------------------

struct Sablona {
    // The key serves four times: as the entry in the catalogue, as the file name with .xml added,
    // as the name inside the template and as the suffix of the test name. GoogleTest takes only
    // letters, digits and underscores there, and each suffix once.
    const char* kluc;
    const char* katalog; // FastReport.ini or SineaReport.ini
    // Must equal the whole content of a text in the title band, accents included; a title that
    // merely contains it does not count.
    const char* titul;
};

// One row per template file, not per dialog key. The VAT listing shows the difference: the dialog
// opens it under the single key PrehladDPHDPHnaVstupeVystupe, while its input and output sides are
// two templates here.
const Sablona kSablony[] = {
    {"PrijateFaktZaObdobie", "FastReport.ini", "Prijaté faktúry za obdobie"},
    {"VystaveneFaktZaObdobie", "FastReport.ini", "Vystavené faktúry za obdobie"},
    {"ZalohoveFaktZaObdobie", "FastReport.ini", "Zálohové faktúry za obdobie"},
    {"PokladKnihaZaObdobie", "FastReport.ini", "Pokladničná kniha"},
    {"KontaZaObdobie", "FastReport.ini", "Kontá - pohyby na účtoch"},
    {"KontVyrovRozpoctu", "SineaReport.ini", "Kontrola vyrovnanosti strán rozpočtu"},
    {"PrehladUctovDennikByDennikFK", "SineaReport.ini", "Prehľad účtovného denníka"},
    {"PrehladUctovDennikByDennikFKWithOutRozp", "FastReport.ini", "Prehľad účtovného denníka"},
    {"PrehladUctovDennikByDennikUzav13", "FastReport.ini", "Uzávierkové zápisy"},
    {"PrehladUctovDennikByDennikUzav14", "FastReport.ini", "Otváracie zápisy"},
    {"PrehladDPHDPHnaVstupe", "FastReport.ini", "Prehľad DPH na vstupe"},
    {"PrehladDPHDPHnaVystupe", "FastReport.ini", "Prehľad DPH na výstupe"},
    {"uctovaOsova", "FastReport.ini", "Účtová osnova"},
    {"DanPrikazProtokol", "FastReport.ini", "Daňový príkaz protokol"},
    {"DanPriznanieVedlaDanNaVstupe", "FastReport.ini", "Kontrola Daňové priznanie s DPH na vstupe"},
    {"TlacPodlaDokladov", "FastReport.ini", "Tlač podľa dokladov"},
    {"ZozPredKont", "FastReport.ini", "Predkontácie"},
    {"ZozObchPart", "FastReport.ini", "Obchodní partneri"},
    {"SaldoKontoDodavatelia", "FastReport.ini", "Saldokonto - Dodávatelia"},
    {"SaldoKontoOdberatelia", "FastReport.ini", "Saldokonto - Odberatelia"},
    {"PrehladSucetBankaMaDatDalPodlaCisla", "FastReport.ini", "Prehľad súčtov banky podľa čísla denníka"},
    {"PrehladSucetPokladnaMaDatDalPodlaCisla", "FastReport.ini", "Prehľad súčtov pokladne podľa čísla denníka"},
    {"TlacZoznamUhrad311", "FastReport.ini", "Úhrady pohľadávok (311)"},
    {"TlacZoznamZauct311", "FastReport.ini", "Zaúčtovanie pohľadávok (311)"},
    {"TlacZoznamUhrad321", "FastReport.ini", "Úhrady záväzkov (321)"},
    {"TlacZoznamZauct321", "FastReport.ini", "Zaúčtovanie záväzkov (321)"},
    {"BuducorocneFaktury", "FastReport.ini", "Budúcoročné faktúry"},
    {"pocStavy", "SineaReport.ini", "Účtová osnova-Počiatočné stavy"},
};

// GoogleTest finds this by argument lookup and prints the key when a parameter has to be shown;
// without it the struct would appear as raw bytes.
void PrintTo(const Sablona& s, std::ostream* os)
{
    *os << s.kluc;
}

// Font metrics at ten device pixels to the millimetre, as the layout measures.
QFontMetricsF metriky(const QFont& font)
{
    // Only the resolution of this image matters, so one pixel is enough. 10000 dots per metre are
    // 10 per millimetre, and the fonts' point sizes are scaled to that. It is static so that it is
    // built once for all measurements.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

// Gives the width on one line, without wrapping. The division by 10 turns dots back into
// millimetres: 254 dots are 25.4 mm.
double sirkaMm(const QFont& font, const QString& text)
{
    return metriky(font).horizontalAdvance(text) / 10;
}

double vyskaMm(const QFont& font, double widthMm, const QString& text)
{
    // The text is wrapped at the given width in a rectangle so tall that height never limits it,
    // and the height it really took is returned. For a box 50 mm wide the text breaks at 500 dots.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    return metriky(font).boundingRect(QRectF(0, 0, widthMm * 10, 1e7), flags, text).height() / 10;
}

// A text object as it shows its widest likely value: an amount of ten
// millions, a date, a page count, a journal entry number of ten digits;
// other values have no known width.
QString najsirsiText(const report::TemplateObject& o, bool& known)
{
    // Matches one field from its opening bracket to the next closing one, so a text with two
    // fields gets two sample values and the words between them stay.
    static const QRegularExpression bracket(QStringLiteral("\\[[^\\]]*\\]"));
    known = true;
    QString text = o.content;
    // The fields of known width go first, because the bracket pattern below would otherwise
    // swallow them too. A content "Strana [Page] z [TotalPages]" becomes "Strana 99 z 99" and
    // leaves at the next test as known.
    text.replace(QStringLiteral("[Page]"), QStringLiteral("99"));
    text.replace(QStringLiteral("[TotalPages]"), QStringLiteral("99"));
    text.replace(QStringLiteral("[frxDBDataset1.uctCislo]"), QStringLiteral("2025000001"));
    // No bracket left means the text is fixed or fully replaced, so it is measured as it stands,
    // whatever its format.
    if (!text.contains(QLatin1Char('[')))
        return text;
    // From here the object's format decides for all the fields still left in it. The sample amount
    // carries a minus sign and two group spaces, so it is wider than a positive one of the same
    // size.
    if (o.format == QLatin1String("n2"))
        return text.replace(bracket, QStringLiteral("-9 999 999,99"));
    if (o.format.startsWith(QLatin1String("d:")))
        return text.replace(bracket, QStringLiteral("28.02.2024"));
    // A field with neither format, such as a name or a description, can be of any length. The
    // caller then skips the width and height checks but still checks the position and the
    // overlaps.
    known = false;
    return text;
}

// Needs no database: these tests read only the template files and the catalogues.
class SablonaTest : public ::testing::TestWithParam<Sablona> {};

// Takes one template through its catalogue entry, its parse and then every object of every band.
// The EXPECTs let one run report all misplaced objects, each with the file and the line of the
// template, while a file that cannot be opened ends the test at once.
TEST_P(SablonaTest, FitsItsPageWithoutOverlapsAndIsInItsCatalogue)
{
    const Sablona& s = GetParam();
    const QString subor = QString::fromLatin1(s.kluc) + QStringLiteral(".xml");
    const QString priecinok = kDist + QStringLiteral("/DefReporty");
    EXPECT_EQ(report::catalogTemplateFile(priecinok + QLatin1Char('/') + QLatin1String(s.katalog),
                                          QString::fromLatin1(s.kluc)),
              subor);

    QFile f(priecinok + QLatin1Char('/') + subor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << subor.toStdString();
    const QByteArray xml = f.readAll();
    // checkTemplate gives a list of complaints, so comparing it with an empty list prints them in
    // the failure.
    EXPECT_EQ(report::checkTemplate(xml), QStringList());
    const report::Template t = report::Template::parse(xml, subor);
    EXPECT_EQ(t.name, QString::fromLatin1(s.kluc));
    // The room between the margins. Objects are held to the range from 0 to this width, so their
    // coordinates count from the left margin, not from the edge of the paper.
    const double sirka = t.pageSize.width() - t.marginLeft - t.marginRight;

    bool titul = false;
    for (const report::TemplateBand& band : t.bands) {
        const QList<report::TemplateObject>& objekty = band.objects;
        for (int i = 0; i < objekty.size(); ++i) {
            const report::TemplateObject& o = objekty[i];
            const QString kde = QStringLiteral("%1, riadok %2").arg(subor).arg(o.lineNumber);
            // A rectangle may have a negative width or height; normalized() swaps its sides so
            // that left is not greater than right, which the comparisons below rely on.
            const QRectF r = o.rect.normalized();
            EXPECT_GE(r.left(), -1e-9) << kde.toStdString();
            EXPECT_LE(r.right(), sirka + 1e-9) << kde.toStdString();
            // Objects other than texts are held to the page width only. They may pass the bottom
            // of the band and lie over texts, as frames and rules do.
            if (o.type != report::ObjectType::Text)
                continue;
            EXPECT_LE(r.bottom(), band.height + 1e-9) << kde.toStdString();
            // Gathered over all bands and judged after the loop, because a single matching text in
            // the title band is enough.
            titul = titul || (band.type == report::BandType::Title && o.content == QString::fromUtf8(s.titul));

            bool known = false;
            const QString text = najsirsiText(o, known);
            // A text that does not wrap must fit in width, and a wrapped one in height at its own
            // width. The height gets 0.2 mm of tolerance, the width none.
            if (known && !o.wrap)
                EXPECT_LE(sirkaMm(o.font, text), r.width()) << kde.toStdString() << ": " << text.toStdString();
            if (known && o.wrap)
                EXPECT_LE(vyskaMm(o.font, r.width(), text), r.height() + 0.2)
                    << kde.toStdString() << ": " << text.toStdString();

            // Two texts never share room, unless each shows only in its own case.
            for (int j = i + 1; j < objekty.size(); ++j) {
                // Starting at i + 1 compares each pair of one band once. Bands are not compared
                // with each other.
                const report::TemplateObject& p = objekty[j];
                // A pair is passed over only when both texts have a condition. One conditional
                // text over an unconditional one is still an overlap, since both can be printed
                // together.
                if (p.type != report::ObjectType::Text || (!o.visible.isEmpty() && !p.visible.isEmpty()))
                    continue;
                // Neighbours may touch. Texts at 0–50 mm and 50–80 mm share no width and pass;
                // 0–50 mm and 49–80 mm share 1 mm, which fails if they also share height.
                const QRectF spolocne = r.intersected(p.rect.normalized());
                EXPECT_TRUE(spolocne.width() < 1e-6 || spolocne.height() < 1e-6)
                    << kde.toStdString() << " a riadok " << p.lineNumber;
            }
        }
    }
    EXPECT_TRUE(titul) << s.titul;
}

INSTANTIATE_TEST_SUITE_P(Sablony, SablonaTest, ::testing::ValuesIn(kSablony),
                         [](const auto& info) { return std::string(info.param.kluc); });

// ---- through the print dialog --------------------------------------------------------------

// What a preview showed.
struct Nahlad {
    // Stays 0 when no preview was opened, so the tests check this first and print what the message
    // service showed instead.
    int strany = 0;
    // One entry for each text item, in page order. Searching the list asks for a whole item,
    // whereas searching text() also finds part of one.
    QStringList texty;
    QString text() const { return texty.join(QLatin1Char('\n')); }
};

// Gives an empty string when the program is not on the search path; the PDF test uses that to skip
// itself.
QString nastroj(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString pdfText(const QString& path)
{
    QProcess p;
    // The -layout switch keeps the columns of a printed row on one line of text, which the
    // expected rows depend on, and the final dash sends the text to standard output instead of a
    // file.
    p.start(nastroj("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait fails both when the program does not start and when it runs past the limit. The
    // empty text returned then makes the expectations fail, with nothing to tell it from an empty
    // PDF.
    if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A key as its callers open the dialog, the page values a user sets, and
// what its print of the small year shows.
struct Zostava {
    // The test name. It is separate from the key because two rows may open the same key, as the
    // input and output VAT listings do.
    const char* nazov;
    const char* kluc;
    // What the caller hands to the dialog as its caption. It may differ from the printed title
    // below, so the two are kept apart.
    QString caption;
    // Position matters, and a list holding one empty string is not the same as an empty list; each
    // row passes what the callers of its key pass.
    QStringList parametre;
    // Runs after setParametre and before the preview is asked for. It is called without a check,
    // so a row with nothing to set must give nic: an empty std::function would throw.
    std::function<void(TFTlacoveZostavy&)> nastav;
    const char* titul;
    // Each text must stand within one line of the PDF, written with single spaces.
    QStringList ukazuje; // texts of the small year's PDF
};

void PrintTo(const Zostava& z, std::ostream* os)
{
    *os << z.nazov;
}

// Here the end is the last day of the month, unlike in uhradyJanuar, where both fields hold the
// first.
void januar(QDateEdit* od, QDateEdit* po)
{
    od->setDate(QDate(2024, 1, 1));
    po->setDate(QDate(2024, 1, 31));
}

void faktury(TFTlacoveZostavy& d)
{
    januar(d.DTP_FaPDateFrom, d.DTP_FaPDateTo);
}

void pokladna(TFTlacoveZostavy& d)
{
    januar(d.DTP_OdPokladKniha, d.DTP_DoPokladKniha);
}

std::function<void(TFTlacoveZostavy&)> dph(bool vstup)
{
    // The flag is captured by value, since the function runs only when a test opens the dialog,
    // long after dph has returned. The radio button set at the end picks which of the two listings
    // the shared key prints.
    return [vstup](TFTlacoveZostavy& d) {
        d.Edit_DPHnaVstupeVystupeRok->setText(QStringLiteral("2024"));
        d.ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(0);
        d.ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(0);
        (vstup ? d.RadioButton_DPHnaVstupe : d.RadioButton_DPHNaVystupe)->setChecked(true);
    };
}

void saldokonto(TFTlacoveZostavy& d)
{
    // Both fields hold the first of January, and the listing is expected to print the period as
    // 01.2024 – 01.2024, that is, as whole months.
    d.DTP_SaldokontoOd->setDate(QDate(2024, 1, 1));
    d.DTP_SaldokontoDo->setDate(QDate(2024, 1, 1));
    for (QComboBox* c : {d.ComboBox_Uhrad, d.ComboBox_CiastUhrad, d.ComboBox_Neuhrad})
        c->setCurrentIndex(c->findText(QStringLiteral("Áno")));
    // Together with the three choices set to "Áno", the range of 0 to 9999 is meant to keep both
    // the partly paid invoice and the fully paid one in the listings.
    d.Edit_PosplatnostiOd->setText(QStringLiteral("0"));
    d.Edit_PosplatnostiDo->setText(QStringLiteral("9999"));
    d.Edit_SaldokontoICO->setText(QStringLiteral("00000000"));
}

void nic(TFTlacoveZostavy&) {}

void uhradyJanuar(TFTlacoveZostavy& d)
{
    // Both fields name the same day, yet the listing must print the period 01.01.2024 - 01.02.2024
    // and show payments of 20 and 22 January: the end is taken as the start of the following
    // month.
    d.DTP_DtUhrOd->setDate(QDate(2024, 1, 1));
    d.DTP_DtUhrDo->setDate(QDate(2024, 1, 1));
}

// Shared by the account that malyRok creates and by several expected texts. The row KontaZaObdobie
// also spells the name out inside a longer text, so a change here must be made there too.
const QString kUcet221 = QStringLiteral("Bankové účty");

// The expected amounts follow from malyRok and must change with it. Account 221 ends at 5 000,00 +
// 2 400,00 − 1 000,00 = 6 400,00, the supplier's balance is 1 500,00 − 1 000,00 = 500,00, the
// customer's 2 400,00 − 2 400,00 = 0,00, and the tax protocol adds 250,00 + 400,00 = 650,00.
std::vector<Zostava> zostavy()
{
    // Captions shared by several rows. They differ from the titles these rows expect in print, so
    // they cannot stand in for titul.
    const QString dennik = QStringLiteral("Prehľad účtovného dennika");
    const QString sucet = QStringLiteral("Prehľad súčet dennika podľa čísla");
    // The cash book and the cash totals start from different amounts. The book takes 100.50 from
    // its parameter: 100,50 + 350,50 − 80,25 = 370,75. The totals take the opening state of
    // account 211 and only what was posted in the journal: 1 000,00 + 350,50 = 1 350,50, without
    // the expense, which has no journal entry.
    return {
        {"PrijateFaktury", "PrijateFaktZaObdobie", "Prijaté faktúry za obdobie", {QString()}, faktury,
         "Prijaté faktúry za obdobie",
         {"Prijaté faktúry – kniha 50", "2024001", "1 500,00", "1 000,00", "20.01.2024", "Alfa s.r.o.",
          "Prijaté dobropisy – kniha 52", "-120,00"}},
        {"VystaveneFaktury", "VystaveneFaktZaObdobie", "Vystavené faktúry za obdobie", {QString()}, faktury,
         "Vystavené faktúry za obdobie", {"2024101", "2 400,00", "22.01.2024", "Beta a.s."}},
        {"ZalohoveFaktury", "ZalohoveFaktZaObdobie", "Zálohové faktúry za obdobie", {QString()}, faktury,
         "Zálohové faktúry za obdobie", {"2024901", "600,00", "05.01.2024", "Nováková Jana"}},
        {"PokladnicnaKniha", "PokladKnihaZaObdobie", "Pokladničná kniha", {"31", "100.50"}, pokladna,
         "Pokladničná kniha",
         {"Firma s.r.o.", "Pokladňa: Pokladňa - Hlavná pokladňa", "350,50", "80,25", "100,50",
          "Konečný stav pokladne", "370,75"}},
        {"KontaZaObdobie", "KontaZaObdobie", "Kontá - pohyby na účtoch",
         {"2", "01.01.2024", "01.02.2024", "221", "900", kUcet221}, nic, "Kontá - pohyby na účtoch",
         {"Firma s.r.o.", "Nitra", "Účet: 221/900 Bankové účty", "Počiatočný stav: 5 000,00", "2 400,00",
          "1 000,00", "Konečný zostatok", "6 400,00"}},
        {"KontrolaRozpoctu", "KontVyrovRozpoctu", "Kontrola vyrovnanosti strán rozpočtu", {QString()}, nic,
         "Kontrola vyrovnanosti strán rozpočtu",
         {"Firma s.r.o.", "Nitra", "Obdobie: Január 2024", "Obec", "5 500,00", "4 200,00", "2 400,00", "1 000,00",
          "1 300,00"}},
        {"DennikSRozpoctom", "PrehladUctovDennikByDennikFK", dennik, {"5"}, nic, "Prehľad účtovného denníka",
         {"Firma s.r.o.", "Nitra", "Denník: 5 Banka", "Obdobie: Január 2024", "111", "633", "2 400,00", "1 000,00",
          "3 400,00"}},
        {"DennikBezRozpoctu", "PrehladUctovDennikByDennikFKWithOutRozp", dennik, {"5"}, nic,
         "Prehľad účtovného denníka",
         {"Firma s.r.o.", "Nitra", "Denník: Banka", "Obdobie: Január 2024", "221/900", "321/900",
          "Úhrada faktúry 2024001", "3 400,00"}},
        {"Uzavierka13", "PrehladUctovDennikByDennikUzav13", dennik, {"5", "tbUzavierka97"}, nic,
         "Uzávierkové zápisy", {"Uzavretie účtu 604", "604/900", "2 400,00"}},
        {"Uzavierka14", "PrehladUctovDennikByDennikUzav14", dennik, {"5", "tbUzavierka98"}, nic,
         "Otváracie zápisy", {"Otvorenie účtu 221", "221/900", "5 000,00"}},
        {"DphNaVstupe", "PrehladDPHDPHnaVstupeVystupe", "Prehľad DPH - DPH na Vstupe/Výstupe", {QString()},
         dph(true), "Prehľad DPH na vstupe",
         {"Obdobie: Január.2024 – Január.2024", "FaP", "1 250,00", "250,00", "1 500,00"}},
        {"DphNaVystupe", "PrehladDPHDPHnaVstupeVystupe", "Prehľad DPH - DPH na Vstupe/Výstupe", {QString()},
         dph(false), "Prehľad DPH na výstupe", {"FaV", "2 000,00", "400,00", "2 400,00"}},
        {"UctovaOsnova", "uctovaOsova", "Účtová osnova", {QString()}, nic, "Účtová osnova",
         {"221/900", kUcet221, "5 000,00", "6 000,00"}},
        {"DanovyPrikaz", "DanPrikazProtokol", "Daňový príkaz protokol", {"01.01.2024", "01.02.2024"}, nic,
         "Daňový príkaz protokol", {"Typ dane 01", "Typ dane 20", "250,00", "400,00", "650,00"}},
        // The received invoice beside the return's total of its type; the
        // credit note and the cash payment without VAT rows have none.
        {"KontrolaDphNaVstupe", "DanPriznanieVedlaDanNaVstupe", "Kontrola Daňové priznanie s DPH na vstupe",
         {"01.01.2024", "01.02.2024"}, nic, "Kontrola Daňové priznanie s DPH na vstupe",
         {"Obdobie: 01.01.2024 – 31.01.2024", "Účtovné knihy", "Daňové priznanie",
          "FaP 2024001 1 250,00 250,00 2024001 20 1 250,00 250,00 T", "Typ dane 20", "Bez zhody v daňovom priznaní",
          "DoP 2024002", "P01 P002"}},
        {"PodlaDokladov", "TlacPodlaDokladov", "Tlač podľa dokladov", {QString()}, nic, "Tlač podľa dokladov",
         {"FaP", "2024001", "Suma: 1 500,00", "Zaúčtovanie", "Úhrada", "1 000,00", "P001", "350,50"}},
        {"Predkontacie", "ZozPredKont", "Predkontácie", {}, nic, "Predkontácie",
         {"Nákup materiálu", "501/900", "321/900"}},
        {"ObchodniPartneri", "ZozObchPart", "Obchodní partneri", {}, nic, "Obchodní partneri",
         {"Alfa s.r.o.", "11111111", "SK3112000000198742637541", "Hlavná 12", "alfa@example.sk", "Beta a.s."}},
        {"SaldoDodavatelia", "SaldoKontoDodavatelia", "Saldokonto - Dodavatelia", {QString()}, saldokonto,
         "Saldokonto - Dodávatelia",
         {"Firma s.r.o.", "Nitra", "Obdobie: 01.2024 – 01.2024", "Alfa s.r.o.", "IČO: 11111111",
          "Faktúra FaP 2024001", "Predpis", "Úhrada", "1 500,00", "1 000,00", "500,00"}},
        {"SaldoOdberatelia", "SaldoKontoOdberatelia", "Saldokonto - Odberatelia", {QString()}, saldokonto,
         "Saldokonto - Odberatelia", {"Beta a.s.", "Faktúra FaV 2024101", "2 400,00", "Saldo partnera", "0,00"}},
        {"SucetBanky", "PrehladSucetBankaMaDatDalPodlaCisla", sucet, {"221"}, nic,
         "Prehľad súčtov banky podľa čísla denníka",
         {"Firma s.r.o.", "Nitra", "Obdobie: Január 2024", "Počiatočný stav: 5 000,00", "Banka", "2 400,00",
          "1 000,00", "6 400,00"}},
        {"SucetPokladne", "PrehladSucetPokladnaMaDatDalPodlaCisla", sucet, {"211"}, nic,
         "Prehľad súčtov pokladne podľa čísla denníka",
         {"Firma s.r.o.", "Obdobie: Január 2024", "Počiatočný stav: 1 000,00", "Pokladňa", "350,50", "1 350,50"}},
        {"Uhrady311", "TlacZoznamUhrad311", "Tlač uhrady", {QString()}, uhradyJanuar, "Úhrady pohľadávok (311)",
         {"Obdobie: 01.01.2024 - 01.02.2024", "22.01.2024", "2101", "Úhrada faktúry 2024101", "2 400,00"}},
        {"Zauctovanie311", "TlacZoznamZauct311", "Tlač zauctovanie", {QString()}, uhradyJanuar,
         "Zaúčtovanie pohľadávok (311)", {"12.01.2024", "Faktúra 2024101", "2 400,00", "za"}},
        {"Uhrady321", "TlacZoznamUhrad321", "Tlač uhrady", {QString()}, uhradyJanuar, "Úhrady záväzkov (321)",
         {"20.01.2024", "Úhrada faktúry 2024001", "1 000,00"}},
        {"Zauctovanie321", "TlacZoznamZauct321", "Tlač zauctovanie", {QString()}, uhradyJanuar,
         "Zaúčtovanie záväzkov (321)", {"10.01.2024", "Faktúra 2024001", "1 500,00"}},
        // The received invoice paid in part and the unpaid credit note; the
        // issued invoice is paid and the advance invoice never listed.
        {"BuducorocneFaktury", "BuducorocneFaktury", "Budúcoročné faktúry", {}, nic, "Budúcoročné faktúry",
         {"2024001", "1 500,00", "1 000,00", "2024002", "-120,00"}},
        {"PocStavy", "pocStavy", "Účtová osnova-Počiatočné stavy", {QString()}, nic, "Účtová osnova-Počiatočné stavy",
         {"Firma s.r.o. - Nitra", "Rok: 2024", "221/900", kUcet221, "5 000,00", "Spolu"}},
    };
}

// Each test gets its own data folder with the templates in it. A test that needs data calls
// malyRok first and then nahlad, which opens the dialog and collects what it shows.
class ZostavaTest : public testsupport::FormTest, public ::testing::WithParamInterface<Zostava> {
protected:
    void SetUp() override
    {
        // The shipped templates and catalogues beside the program.
        QDirIterator it(kDist + QStringLiteral("/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            // The iterator stands before the first file, so next() must come before filePath() and
            // fileName() are read.
            it.next();
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The copies go to the folder of the test database, so a test never works on the
            // shipped files themselves.
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        // The closing form's work tables of the closing and the opening entries.
        for (const char* tabulka : {"tbUzavierka97", "tbUzavierka98"})
            db.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER, Cislo INTEGER, PredkTyp_FK TEXT, Datum DATE,"
                                   " Popis TEXT, Ciastka REAL, VarSymb TEXT, Pr_VarSymb TEXT, Uct_UctOsn_FK INTEGER,"
                                   " Pr_UctOsn_FK INTEGER)")
                        .arg(QLatin1String(tabulka)));
    }

    // The master connection is reached through a global accessor and would outlive the test. This
    // also runs for tests that never called organizacia.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    void organizacia(const QString& nazov, const QString& obec)
    {
        // The file must exist before the connection is made, and the connection before the
        // parameters are saved. The name and municipality stored here are the "Firma s.r.o." and
        // "Nitra" that many listings print in their heading.
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("Obec"), obec}});
    }

    void ucet(int id, const char* su, const QString& nazov, double pocStav = 0)
    {
        // Both rows take the same id, so RozpUct_FK can simply repeat it, and the md and d of
        // zapis are these ids too. With the fixed analytic part, 221 is printed as 221/900. The
        // opening state goes to the MaDat side only.
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '900')"),
                {id, QString::fromLatin1(su)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, 'A', ?, 0)"),
                {id, id, nazov, pocStav});
    }

    // A January entry of the accounts md and d in journal `dennik` with
    // further columns; the database moves the accounts' turnovers. A side
    // without a document holds 0, as the journal writes it.
    void zapis(int id, int dennik, int cislo, const char* datum, int md, int d, double ciastka, const QString& popis,
               const QVariantMap& dalsie = {})
    {
        // The zeros are defaults. Inserting the caller's map replaces the values of equal keys, so
        // each column is named once in the statement even when the caller sets it.
        QVariantMap strany{{QStringLiteral("FaktKnih"), 0}, {QStringLiteral("Fakt_FK"), 0},
                           {QStringLiteral("Pr_FaktKnih"), 0}, {QStringLiteral("Pr_Fakt_FK"), 0}};
        strany.insert(dalsie);
        QString stlpce = QStringLiteral("ID, Dennik_FK, CezKniha, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                                        " Ciastka, OldYear, UctNaMesiac_FK");
        // Nine bound values, then two fixed ones: OldYear is 0 and the month is row 1, the one
        // malyRok leaves as the posting month.
        QString znacky = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1");
        QVariantList hodnoty{id, dennik, dennik, cislo, QString::fromLatin1(datum), popis, md, d, ciastka};
        // Column, placeholder and value are added in the same step, which keeps the three lists in
        // the same order. The keys go into the SQL as they are and must be column names; the
        // values are bound.
        for (auto it = strany.cbegin(); it != strany.cend(); ++it) {
            stlpce += QStringLiteral(", ") + it.key();
            znacky += QStringLiteral(", ?");
            hodnoty << it.value();
        }
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (%1) VALUES (%2)").arg(stlpce, znacky), hodnoty);
    }

    // One small January with known amounts: a received invoice of 1 500,00
    // paid 1 000,00 from the bank, a credit note of -120,00, an issued
    // invoice of 2 400,00 paid in full, an advance invoice of 600,00, a cash
    // receipt of 350,50 and an expense of 80,25, their VAT, a budget and
    // two partners.
    void malyRok()
    {
        organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
        // The comparison holds for row 1 alone, so one statement switches January on and every
        // other month off. The listings then print "Január 2024" together with the year set next.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));
        db.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2024"));

        // Accounts come before the entries, because posting moves their turnovers. The two opening
        // states add up to 1 000,00 + 5 000,00 = 6 000,00, the total expected in the chart of
        // accounts.
        ucet(1, "211", QStringLiteral("Pokladnica"), 1000);
        ucet(2, "221", kUcet221, 5000);
        ucet(3, "311", QStringLiteral("Odberatelia"));
        ucet(4, "321", QStringLiteral("Dodávatelia"));
        ucet(6, "501", QStringLiteral("Spotreba materiálu"));
        ucet(7, "604", QStringLiteral("Tržby za tovar"));

        // The first partner has every field filled in, the second has mostly NULLs, so the partner
        // listing is also tried on missing tax numbers, street, bank account and contacts.
        db.exec(QStringLiteral(
            "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, DicDph, Ulica, OrientacneCislo, Psc, Obec, Iban, TelCislo,"
            " MobCislo, EMail, IsPlatDph) VALUES (1, 'Alfa s.r.o.', '11111111', '2020111111', 'SK2020111111',"
            " 'Hlavná', '12', '94901', 'Nitra', 'SK3112000000198742637541', '037123456', '0905123456',"
            " 'alfa@example.sk', 1), (2, 'Beta a.s.', '22222222', NULL, NULL, NULL, NULL, '91701', 'Trnava', NULL,"
            " NULL, NULL, NULL, 0)"));

        // In each row the sum with VAT is the base plus the tax, as in 1250 + 250 = 1500. The
        // advance invoice shares book 51 with the issued one and is told apart by Zalohova = 1; it
        // also has no posting date and no journal entry.
        db.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, SpecSymb, KonsSymb, DatumZaknihovania,"
            " DatumVystav, DatumSplat, DatumZauct, SumSDph, SumBezDph, SumaDph, ObchPartn_FK, Popis,"
            " VystavilPriezviskoMeno, Zalohova, Storno, OldYear) VALUES"
            " (1, 50, '2024001', '1001', NULL, NULL, '2024-01-10', '2024-01-08', '2024-01-24', '2024-01-10',"
            " 1500, 1250, 250, 1, 'Materiál', NULL, 0, 0, 0),"
            " (2, 52, '2024002', '1002', NULL, NULL, '2024-01-15', '2024-01-15', '2024-01-29', '2024-01-15',"
            " -120, -100, -20, 1, 'Dobropis materiálu', NULL, 0, 0, 0),"
            " (3, 51, '2024101', '2101', NULL, NULL, '2024-01-12', '2024-01-12', '2024-01-26', '2024-01-12',"
            " 2400, 2000, 400, 2, 'Tovar', NULL, 0, 0, 0),"
            " (4, 51, '2024901', '9001', '77', '0308', '2024-01-05', '2024-01-05', '2024-01-19', NULL,"
            " 600, 500, 100, 2, 'Záloha', 'Nováková Jana', 1, 0, 0)"));

        // The journal number is stored here as the text '05', while the entries and the dialog
        // parameter use 5; the listings must still find the name "Banka".
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES (1, '05', 'Banka'),"
                               " (2, '31', 'Pokladňa')"));
        // The two invoices posted through their books, paid from the bank,
        // and the cash receipt posted in the cash journal.
        zapis(1, 50, 1, "2024-01-10", 6, 4, 1500, QStringLiteral("Faktúra 2024001"),
              {{QStringLiteral("Pr_FaktKnih"), 50}, {QStringLiteral("Pr_Fakt_FK"), 1},
               {QStringLiteral("Pr_VarSymb"), QStringLiteral("1001")}});
        // The invoice is noted on the side of its own account: 311 is debited here, so the plain
        // columns are used. When 311 or 321 is credited, the Pr_ columns take the book, the
        // invoice and the symbol.
        zapis(2, 51, 2, "2024-01-12", 3, 7, 2400, QStringLiteral("Faktúra 2024101"),
              {{QStringLiteral("FaktKnih"), 51}, {QStringLiteral("Fakt_FK"), 3},
               {QStringLiteral("VarSymb"), QStringLiteral("2101")}});
        // RozpPlan_FK and Plnenie tie a bank entry to a budget row. This one fulfils the expense
        // row 633 with 1 000,00 and the next one the income row 111 with 2 400,00, which gives the
        // journal's total of 3 400,00.
        zapis(3, 5, 3, "2024-01-20", 4, 2, 1000, QStringLiteral("Úhrada faktúry 2024001"),
              {{QStringLiteral("FaktKnih"), 50}, {QStringLiteral("Fakt_FK"), 1},
               {QStringLiteral("VarSymb"), QStringLiteral("1001")}, {QStringLiteral("RozpPlan_FK"), 2},
               {QStringLiteral("Plnenie"), 1000}});
        zapis(4, 5, 4, "2024-01-22", 2, 3, 2400, QStringLiteral("Úhrada faktúry 2024101"),
              {{QStringLiteral("Pr_FaktKnih"), 51}, {QStringLiteral("Pr_Fakt_FK"), 3},
               {QStringLiteral("Pr_VarSymb"), QStringLiteral("2101")}, {QStringLiteral("RozpPlan_FK"), 1},
               {QStringLiteral("Plnenie"), 2400}});
        // Book 31 with document 1 means the receipt P001 in tbPokladna, not invoice 1: an id is
        // unique only within its book.
        zapis(5, 31, 5, "2024-01-08", 1, 7, 350.5, QStringLiteral("Tržba v hotovosti"),
              {{QStringLiteral("FaktKnih"), 31}, {QStringLiteral("Fakt_FK"), 1}});

        // Amounts are positive for both documents; Prijem tells the receipt (1) from the expense
        // (0).
        db.exec(QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, DatumZauct, SumSDph,"
            " UctNaMesiac_FK) VALUES (1, 31, 1, 'P001', 'Tržba v hotovosti', '2024-01-08', '2024-01-08', 350.5, 1),"
            " (2, 31, 0, 'P002', 'Kancelárske potreby', '2024-01-18', '2024-01-18', 80.25, 1)"));

        // The database may already hold this rate, so it is added only when missing. The VAT rows
        // below refer to it by its ID.
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM tbSadzDph WHERE ID = 1")).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                                   " VALUES (1, 1, 'Základná sadzba', 20, 1)"));
        // TableID with TableInID points to the invoice by book and id: 50/1 and 51/3. The tax is
        // 20 % of the base, 250 of 1250 and 400 of 2000. The credit note and the cash documents
        // get no row on purpose, as the control listing must show them without a match.
        db.exec(QStringLiteral(
            "INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,"
            " PrenesDanPov) VALUES (1, 50, 1, 1250, 20, 250, 1, '20', 0), (2, 51, 3, 2000, 20, 400, 1, '01', 0)"));

        db.exec(QStringLiteral("INSERT INTO tbZoznamRozpocPlan (ID, Rok) VALUES (1, 2024)"));
        db.exec(QStringLiteral("INSERT INTO tbDruhClene (ID, Druh, Nazov) VALUES (1, 1, 'Obec')"));
        // The original and adjusted amounts differ so that a listing reading the wrong column is
        // caught: 5 500,00 − 4 200,00 = 1 300,00 is expected, not 5 000,00 − 4 000,00. DruhClen 1
        // leads to the name "Obec" entered above.
        db.exec(QStringLiteral(
            "INSERT INTO tbRozpPlan (ID, ZoznRozp_FK, Prg, DruhClen, Zdr, Pol, PodP, Nazov, PrijemPovod,"
            " PrijemUpraveny, VydavPovod, VydavUpraveny) VALUES"
            " (1, 1, '1', '1', '41', '111', '003', 'Daň z príjmov', 5000, 5500, 0, 0),"
            " (2, 1, '1', '1', '41', '633', '006', 'Materiál', 0, 0, 4000, 4200)"));

        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                               " VALUES (1, 'FaP', 'Nákup materiálu', 6, 4)"));

        // The work tables come from SetUp and get one entry each, on accounts 604 and 221. Their
        // descriptions are the first texts their listings are expected to show.
        db.exec(QStringLiteral("INSERT INTO tbUzavierka97 (ID, Cislo, Datum, Popis, Ciastka, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK) VALUES (1, 1, '2024-12-31', 'Uzavretie účtu 604', 2400, 7, 2)"));
        db.exec(QStringLiteral("INSERT INTO tbUzavierka98 (ID, Cislo, Datum, Popis, Ciastka, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK) VALUES (1, 1, '2025-01-01', 'Otvorenie účtu 221', 5000, 2, 1)"));
    }

    // Opens the dialog as the key's callers do, sets the page and runs
    // "Prehľad"; the preview's texts, and its PDF when a path is given.
    Nahlad nahlad(const Zostava& z, const QString& pdf = QString())
    {
        TFTlacoveZostavy d;
        // The key and parameters prepare the page first; nastav comes after them so that the
        // test's own values are the ones in force when the preview is made.
        d.setParametre(QString::fromLatin1(z.kluc), z.caption, QString(), z.parametre);
        z.nastav(d);
        Nahlad out;
        // Registered before the click, because the preview opens and closes within it. The handler
        // writes to the local result by reference, so it has to run before this method returns.
        ui::MessageService::instance().pushDialogHandler([&out, pdf](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            // Another dialog here would mean that the listing did not get as far as its preview,
            // so it stops the test instead of being accepted silently.
            if (!w)
                throw std::logic_error("not a preview window");
            report::Document& doc = w->document();
            // All pages are laid out before they are counted and read, so the texts cover the
            // whole document and not just the first page.
            doc.layoutAll();
            out.strany = doc.pageCount();
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        out.texty << doc.itemText(item);
            // Written while the preview is open, from the same document whose texts were just
            // collected.
            if (!pdf.isEmpty())
                report::writePdf(doc, pdf);
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }

    // What the message service showed since the last call, for a failure's message.
    std::string ukazane() { return db.takeShown().join(QLatin1Char('\n')).toStdString(); }
};

// malyRok is not called, so the listings find a database without documents or entries. They must
// still give exactly one page with its title and the page count filled in.
TEST_P(ZostavaTest, LaysOutOnAnEmptyYearOnOnePage)
{
    const Zostava& z = GetParam();
    const Nahlad n = nahlad(z);
    ASSERT_EQ(n.strany, 1) << ukazane();
    EXPECT_TRUE(n.texty.contains(QString::fromUtf8(z.titul))) << n.text().toStdString();
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Strana 1 z 1"))) << n.text().toStdString();
}

TEST_P(ZostavaTest, ShowsTheSmallYearInItsPdf)
{
    // Asked before any data is made, so a machine without the tool reports a skipped test and not
    // a failed one.
    if (nastroj("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const Zostava& z = GetParam();
    malyRok();
    const QString pdf = db.folder().filePath(QStringLiteral("zostava.pdf"));
    const Nahlad n = nahlad(z, pdf);
    ASSERT_GE(n.strany, 1) << ukazane();
    const QString text = pdfText(pdf);
    // pdftotext -layout may put several spaces where the layout has one.
    QString jednoduchy = text;
    // Only spaces and tabs are folded and line ends stay, so an expected row such as "FaP 2024001
    // 1 250,00 250,00" has to stand on a single printed line.
    jednoduchy.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(jednoduchy.contains(QString::fromUtf8(z.titul))) << text.toStdString();
    for (const QString& ocakavany : z.ukazuje)
        EXPECT_TRUE(jednoduchy.contains(ocakavany)) << ocakavany.toStdString() << "\n" << text.toStdString();
}

// The rows are made by a function, and the suffix is nazov rather than the key, which is not
// unique here.
INSTANTIATE_TEST_SUITE_P(Zostavy, ZostavaTest, ::testing::ValuesIn(zostavy()),
                         [](const auto& info) { return std::string(info.param.nazov); });

// The closing makes an entry for every account, used or not: the listings of
// the closing and the opening entries leave the zero ones out and keep the rest.
class UzavierkoveZapisyTest : public ZostavaTest {};

TEST_P(UzavierkoveZapisyTest, LeaveTheZeroEntriesOut)
{
    const Zostava& z = GetParam();
    // Gives each work table its entry with ID 1; the two rows added below take IDs 2 and 3.
    malyRok();
    for (const char* tabulka : {"tbUzavierka97", "tbUzavierka98"})
        db.exec(QStringLiteral("INSERT INTO %1 (ID, Cislo, Datum, Popis, Ciastka, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                               " VALUES (2, 2, '2024-12-31', 'Nulový zápis', 0, 3, 2),"
                               " (3, 3, '2024-12-31', 'Pod halier', 0.004, 4, 2)")
                    .arg(QLatin1String(tabulka)));
    // No PDF is asked for, so this test reads the preview's texts and runs without pdftotext too.
    const Nahlad n = nahlad(z);
    ASSERT_GE(n.strany, 1) << ukazane();
    // Relies on the first expected text being the description of the real entry, so that text must
    // stay first in both rows of zostavy().
    EXPECT_TRUE(n.text().contains(z.ukazuje.first())) << n.text().toStdString();
    EXPECT_FALSE(n.text().contains(QStringLiteral("Nulový zápis"))) << n.text().toStdString();
    // 0.004 is not zero but would print as 0,00 with two decimals, so a plain test for a nonzero
    // amount would let this entry through.
    EXPECT_FALSE(n.text().contains(QStringLiteral("Pod halier"))) << n.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zostavy, UzavierkoveZapisyTest, ::testing::ValuesIn([] {
                             std::vector<Zostava> out;
                             // Picks the rows by the start of their key, which now gives the
                             // closing and the opening entries. A new row with such a key joins
                             // this test by itself, and it must read one of the two work tables to
                             // pass.
                             for (const Zostava& z : zostavy())
                                 if (QLatin1String(z.kluc).startsWith(QLatin1String("PrehladUctovDennikByDennikUzav")))
                                     out.push_back(z);
                             return out;
                         }()),
                         [](const auto& info) { return std::string(info.param.nazov); });

} // namespace
