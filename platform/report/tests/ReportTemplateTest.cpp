/*
 * Checks how XML report templates become Template objects and how their faults are told.
 * Template::parse and Template::load throw a TemplateError, while report::checkTemplate returns
 * its findings as a list, and the table of faults runs one XML through both so that they must name
 * the same line. Most of the XML comes from withBands, whose fixed layout is what the expected
 * line numbers rest on. Templates that must be accepted are compared attribute by attribute, with
 * the defaults checked separately. The file tests load from a temporary folder, including a path
 * with no file and a file rewritten between loads.
 */
#include "ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using report::BandType;
using report::ObjectType;
using report::Template;
using report::TemplateError;

namespace {

// Wraps bands into a report element; the bands start on line 3.
QByteArray withBands(const char* bands, const char* page = R"(<page size="A4"/>)")
{
    return QByteArray("<report name=\"Test\">\n  ") + page + "\n" + bands + "\n</report>\n";
}

// One valid band, for templates whose only fault is in the page element and for the template that
// must give no finding.
const char* const kRow = R"(<band type="masterData" dataset="frxDBDataset1" height="5"/>)";

} // namespace

TEST(TemplateTest, ReadsEveryBandObjectAndAttribute)
{
    const Template t = Template::parse(R"(<report name="Faktura">
  <page size="A5" orientation="landscape" margins="5 6 7 8" background="Images/Formulare/faktura.png"/>
  <band type="title" height="20">
    <text x="1" y="2" w="100" h="8" font="DejaVu Serif,14,bold,italic" align="center" valign="bottom"
          frame="top,left" frameWidth="0.5" wrap="true" stretch="true" format="n2"
          color="#102030" fill="#ffffff" visible="#0 = 'A'">
      Faktúra [frxDBDataset1.Cislo], strana [Page] z [TotalPages]
    </text>
    <line x1="0" y1="10" x2="190" y2="9" width="0.3"/>
    <rect x="0" y="12" w="50" h="4" width="0.1" color="#ff0000" fill="#eeeeee"/>
    <picture x="0" y="0" w="20" h="10" file="Images/podpis.jpg"/>
    <picture x="30" y="0" w="20" h="10" field="frxDBDataset1.Obr"/>
    <qrcode x="60" y="0" w="20" h="20">[frxDBDataset1.QR]</qrcode>
  </band>
  <band type="groupHeader" height="5" condition="frxDBDataset1.Ucet" name="g1" newPage="true"/>
  <band type="masterData" dataset="frxDBDataset1" height="5" keepTogether="true" visible="frxDBDataset1.Suma &lt;&gt; 0"/>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" link="Doklad_FK = ID" height="4"/>
  <band type="detailFooter" height="4"/>
  <band type="groupFooter" group="g1" height="5"/>
  <band type="summary" height="5"/>
  <band type="pageFooter" height="5"/>
</report>)",
                                       "Faktura.xml");
    EXPECT_EQ(t.name, "Faktura");
    // A5 is 148 by 210 mm upright, and landscape swaps the sides, so the page size is held as
    // already turned.
    EXPECT_EQ(t.pageSize, QSizeF(210, 148));
    // The four numbers of margins are read as left, top, right, bottom.
    EXPECT_EQ(QList<double>({t.marginLeft, t.marginTop, t.marginRight, t.marginBottom}), QList<double>({5, 6, 7, 8}));
    EXPECT_EQ(t.background, "Images/Formulare/faktura.png");

    // Collects the types so that one comparison covers both the number of bands and their order in
    // the XML. The indexes used below rely on it.
    QList<BandType> types;
    for (const report::TemplateBand& band : t.bands)
        types.append(band.type);
    EXPECT_EQ(types, QList<BandType>({BandType::Title, BandType::GroupHeader, BandType::MasterData, BandType::DetailData,
                                      BandType::DetailFooter, BandType::GroupFooter, BandType::Summary,
                                      BandType::PageFooter}));
    EXPECT_EQ(t.bands[1].condition, "frxDBDataset1.Ucet");
    EXPECT_EQ(t.bands[1].name, "g1");
    // newPage is kept as the text of its attribute, unlike keepTogether, which becomes a bool.
    EXPECT_EQ(t.bands[1].newPage, "true");
    EXPECT_TRUE(t.bands[2].keepTogether);
    // The XML reader has already turned &lt;&gt; into <>, so the condition is held in its plain
    // form.
    EXPECT_EQ(t.bands[2].visible, "frxDBDataset1.Suma <> 0");
    EXPECT_EQ(t.bands[2].lineNumber, 16);
    EXPECT_EQ(t.bands[3].master, "frxDBDataset1");
    // Of "Doklad_FK = ID" the left side is the field of the detail set and the right side that of
    // the master set. The spaces around the equals sign are dropped.
    EXPECT_EQ(t.bands[3].linkDetailField, "Doklad_FK");
    EXPECT_EQ(t.bands[3].linkMasterField, "ID");
    EXPECT_EQ(t.bands[5].group, "g1");

    const QList<report::TemplateObject>& objects = t.bands[0].objects;
    // The size is asserted first because the checks below index up to objects[5].
    ASSERT_EQ(objects.size(), 6);
    const report::TemplateObject& text = objects[0];
    EXPECT_EQ(text.type, ObjectType::Text);
    EXPECT_EQ(text.rect, QRectF(1, 2, 100, 8));
    // The text stands on a line of its own in the XML. The line breaks and indentation around it
    // are not part of the content.
    EXPECT_EQ(text.content, "Faktúra [frxDBDataset1.Cislo], strana [Page] z [TotalPages]");
    EXPECT_EQ(text.font.family(), "DejaVu Serif");
    EXPECT_EQ(text.font.pointSizeF(), 14);
    EXPECT_TRUE(text.font.bold() && text.font.italic() && !text.font.underline());
    // align and valign are two attributes but end up in one set of alignment flags.
    EXPECT_EQ(text.align, Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(text.frameSides, Qt::TopEdge | Qt::LeftEdge);
    EXPECT_EQ(text.frameWidth, 0.5);
    EXPECT_TRUE(text.wrap && text.stretch);
    EXPECT_EQ(text.format, "n2");
    EXPECT_EQ(text.color, QColor("#102030"));
    EXPECT_EQ(text.fill, QColor(Qt::white));
    EXPECT_EQ(text.visible, "#0 = 'A'");
    EXPECT_EQ(text.lineNumber, 4);

    EXPECT_EQ(objects[1].type, ObjectType::Line);
    EXPECT_EQ(objects[1].rect.topLeft(), QPointF(0, 10));
    // The line rises from (0, 10) to (190, 9), which makes a rectangle of height -1. Normalising
    // it would swap top and bottom and turn the line to slope the other way.
    EXPECT_EQ(objects[1].rect.bottomRight(), QPointF(190, 9)) << "a line keeps its direction";
    // The width attribute of a line lands in frameWidth, the same field that frameWidth fills for
    // a text.
    EXPECT_EQ(objects[1].frameWidth, 0.3);
    EXPECT_EQ(objects[2].type, ObjectType::Rect);
    EXPECT_EQ(objects[2].color, QColor(Qt::red));
    // A picture takes its image either from a file or from a field of a data set. These two
    // objects show one of each.
    EXPECT_EQ(objects[3].file, "Images/podpis.jpg");
    EXPECT_EQ(objects[4].field, "frxDBDataset1.Obr");
    EXPECT_EQ(objects[5].type, ObjectType::QrCode);
    EXPECT_EQ(objects[5].content, "[frxDBDataset1.QR]");
}

TEST(TemplateTest, DefaultsToA4PortraitAndDejaVuSansNine)
{
    // The empty second argument leaves the page element out, so size and margins must come from
    // the defaults. The text gives no font and no alignment for the same reason.
    const Template t = Template::parse(withBands(R"(<band type="summary" height="5">
  <text x="0" y="0" w="10" h="5">Spolu</text></band>)",
                                                 ""));
    // A4 upright in millimetres.
    EXPECT_EQ(t.pageSize, QSizeF(210, 297));
    EXPECT_EQ(t.marginLeft, 10);
    const QFont& font = t.bands[0].objects[0].font;
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.pointSizeF(), 9);
    EXPECT_FALSE(font.bold());
    // Without align and valign the text sits at the top left.
    EXPECT_EQ(t.bands[0].objects[0].align, Qt::AlignLeft | Qt::AlignTop);
}

// One faulty template and what must be said about it.
struct Fault {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    QByteArray xml;
    // The line both the parser and the check must name, counted from 1 over the whole XML.
    int line;
    // Only a part is compared, so the rest of the sentence may be reworded without touching the
    // table.
    const char* words; // part of the message
};

class TemplateFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(TemplateFaultTest, IsRefusedWithFileLineAndColumn)
{
    // The template runs first through parse, which must throw, and then through checkTemplate,
    // which must list the fault instead.
    const Fault& f = GetParam();
    try {
        // The second argument is used only as the name in front of the message. No file called
        // Zostava.xml is read.
        Template::parse(f.xml, "Zostava.xml");
        // Reached only when parse returned. FAIL leaves the test, so the check below does not run
        // for a template that was accepted.
        FAIL() << "accepted";
    } catch (const TemplateError& e) {
        const QString m = e.message();
        // Name, line and the word for column are fixed; the column number itself is left open. For
        // BadMargins the message must begin "Zostava.xml, riadok 2, stĺpec ".
        EXPECT_TRUE(m.startsWith("Zostava.xml, riadok " + QString::number(f.line) + ", stĺpec ")) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.words))) << m.toStdString();
    }
    // The check finds the same fault on the same line.
    const QStringList findings = report::checkTemplate(f.xml);
    // Asserted because first() may not be called on an empty list.
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_TRUE(findings.first().startsWith("riadok " + QString::number(f.line) + ",")) << findings.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TemplateFaultTest,
    ::testing::Values(
        Fault{"NotXml", withBands("<band type=\"title\" height=\"5\">"), 4, "mismatch"},
        Fault{"WrongRoot", "<zostava/>", 1, "koreňový prvok musí byť <report>"},
        Fault{"UnknownElement", withBands("<bnad type=\"title\" height=\"5\"/>"), 3, "neznámy prvok <bnad>"},
        Fault{"UnknownObject", withBands("<band type=\"title\" height=\"5\">\n<image x=\"0\"/></band>"), 4,
              "neznámy prvok <image>"},
        Fault{"UnknownBandType", withBands("<band type=\"header\" height=\"5\"/>"), 3, "neznámy typ pásma „header“"},
        Fault{"UnknownAttribute", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\" colour=\"#000000\">a</text></band>"),
              4, "neznámy atribút „colour“ prvku <text>"},
        Fault{"AttributeOfAnotherBandType", withBands("<band type=\"title\" height=\"5\" dataset=\"frxDBDataset1\"/>"), 3,
              "neznámy atribút „dataset“ prvku <band>"},
        Fault{"BadNumber", withBands("<band type=\"title\" height=\"5,5\"/>"), 3, "„5,5“ nie je platná dĺžka"},
        Fault{"NegativeWidth", withBands("<band type=\"title\" height=\"5\">\n<rect x=\"0\" y=\"0\" w=\"-5\" h=\"5\"/></band>"), 4,
              "„-5“ nie je platná dĺžka"},
        Fault{"MissingHeight", withBands("<band type=\"title\"/>"), 3, "chýba atribút „height“"},
        Fault{"BadMargins", withBands(kRow, "<page margins=\"10 10 10\"/>"), 2, "„margins“ musí obsahovať štyri dĺžky"},
        Fault{"BadPageSize", withBands(kRow, "<page size=\"Letter\"/>"), 2, "neznámy formát strany"},
        Fault{"DetailWithoutMaster", withBands("<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"/>\n"
                                               "<band type=\"detailData\" dataset=\"frxDBDataset2\" link=\"A=B\" height=\"5\"/>"),
              4, "chýba atribút „master“"},
        Fault{"DetailHeaderOfNoDetail", withBands("<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"/>\n"
                                                  "<band type=\"detailHeader\" dataset=\"frxDBDataset2\" height=\"5\"/>"),
              4, "potrebuje pásmo detailData údajového zdroja „frxDBDataset2“"},
        Fault{"DetailOfAnotherSet", withBands("<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"/>\n"
                                              "<band type=\"detailData\" dataset=\"frxDBDataset2\" master=\"frxDBDataset3\" link=\"A=B\" height=\"5\"/>"),
              4, "nie je údajový zdroj pásma masterData"},
        Fault{"DetailWithoutMasterBand", withBands("<band type=\"detailData\" dataset=\"frxDBDataset2\" master=\"frxDBDataset1\" link=\"A=B\" height=\"5\"/>"),
              3, "potrebuje pásmo masterData"},
        Fault{"GroupFooterOfNoGroup", withBands("<band type=\"groupHeader\" condition=\"frxDBDataset1.A\" name=\"g1\" height=\"5\"/>\n"
                                                "<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"/>\n"
                                                "<band type=\"groupFooter\" group=\"g2\" height=\"5\"/>"),
              5, "neexistujúcu skupinu „g2“"},
        Fault{"TwoMasterBands", withBands("<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"/>\n"
                                          "<band type=\"masterData\" dataset=\"frxDBDataset2\" height=\"5\"/>"),
              4, "len jedno pásmo masterData"},
        Fault{"BackgroundOutsideImages", withBands(kRow, "<page background=\"../x.png\"/>"), 2, "„../x.png“"},
        Fault{"BackgroundAbsolute", withBands(kRow, "<page background=\"/etc/x.png\"/>"), 2, "nie je relatívna cesta"},
        Fault{"BackgroundNotInImages", withBands(kRow, "<page background=\"form.png\"/>"), 2, "nie je cesta v priečinku Images/"},
        Fault{"PictureClimbingOut", withBands("<band type=\"title\" height=\"5\">\n<picture x=\"0\" y=\"0\" w=\"5\" h=\"5\" file=\"Images/../../x.png\"/></band>"),
              4, "„..“"},
        Fault{"PictureWithoutSource", withBands("<band type=\"title\" height=\"5\">\n<picture x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></band>"),
              4, "buď atribút „file“, alebo „field“"},
        Fault{"UnclosedBracket", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">Spolu [Page</text></band>"),
              4, "nemá zatváraciu zátvorku „]“"},
        Fault{"ExpressionSyntax", withBands("<band type=\"title\" height=\"5\">\n\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[1 + * 2]</text></band>"),
              5, "neočakávaný znak „*“ na pozícii 6"},
        Fault{"UnknownFunction", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[UPPER('a')]</text></band>"),
              4, "neznáma funkcia „UPPER“"},
        Fault{"SumOfNoField", withBands("<band type=\"summary\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[SUM(5)]</text></band>"),
              4, "očakáva sa pole, napríklad"},
        Fault{"SumOfUnreadSet", withBands("<band type=\"summary\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[SUM(frxDBDataset1.Suma)]</text></band>"),
              4, "ktorý nečíta žiadne pásmo masterData ani detailData"},
        Fault{"TotalPagesInArithmetic", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[TotalPages - 1]</text></band>"),
              4, "TotalPages môže stáť len samostatne"},
        Fault{"VisibleWithoutComparison", withBands("<band type=\"title\" height=\"5\" visible=\"frxDBDataset1.Zobraz\"/>"), 3,
              "očakáva sa porovnanie (= <> < > <= >=)"},
        Fault{"ComparisonInAText", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\">[1 = 1]</text></band>"),
              4, "porovnanie tu nie je povolené"},
        Fault{"UnknownFormat", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\" format=\"x2\">a</text></band>"),
              4, "neznámy formát „x2“"},
        Fault{"PlusWithoutDecimals", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\" format=\"n+\">a</text></band>"),
              4, "neznámy formát „n+“"},
        Fault{"UnknownFontStyle", withBands("<band type=\"title\" height=\"5\">\n<text x=\"0\" y=\"0\" w=\"5\" h=\"5\" font=\"DejaVu Sans,9,heavy\">a</text></band>"),
              4, "neznámy štýl písma „heavy“"},
        Fault{"BadColour", withBands("<band type=\"title\" height=\"5\">\n<rect x=\"0\" y=\"0\" w=\"5\" h=\"5\" color=\"black\"/></band>"),
              4, "nie je farba"},
        Fault{"BadFlag", withBands("<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\" keepTogether=\"yes\"/>"),
              3, "musí byť true alebo false"},
        Fault{"SheetWithoutDataset", withBands("<band type=\"sheet\" background=\"Images/a.png\"/>"), 3,
              "prvku <band> chýba atribút „dataset“"},
        Fault{"SheetsWithOtherBands", withBands("<band type=\"title\" height=\"5\"/>\n"
                                                "<band type=\"sheet\" dataset=\"frxDBDataset1\"/>"),
              3, "šablóna s pásmami sheet nemôže mať pásmo title"},
        Fault{"SheetsOfTwoDataSets", withBands("<band type=\"sheet\" dataset=\"frxDBDataset1\"/>\n"
                                               "<band type=\"sheet\" dataset=\"frxDBDataset2\"/>"),
              4, "musia čítať ten istý údajový zdroj"},
        Fault{"SheetTallerThanThePage", withBands("<band type=\"sheet\" dataset=\"frxDBDataset1\" height=\"277.5\"/>"), 3,
              "pásmo sheet je vysoké 277.5 mm, strana bez okrajov má len 277 mm"},
        Fault{"SheetBackgroundOutsideImages", withBands("<band type=\"sheet\" dataset=\"frxDBDataset1\" background=\"Images/../p1.bmp\"/>"),
              3, "„Images/../p1.bmp“"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(TemplateTest, CheckListsEveryFaultWithItsLine)
{
    const QByteArray xml = R"(<report>
  <band type="title" height="x">
    <text x="0" y="0" w="5" h="5">[1 +]</text>
  </band>
  <band type="pageFooter" height="5">
    <text x="0" y="0" w="5" h="5" align="middle">Strana [Page]</text>
  </band>
</report>)";
    const QStringList findings = report::checkTemplate(xml);
    // Exactly three: the check goes on into a band whose own height is wrong, and no fault brings
    // a second finding with it.
    ASSERT_EQ(findings.size(), 3) << findings.join('\n').toStdString();
    // The findings come in the order of the lines, so each can be compared by its index.
    EXPECT_TRUE(findings[0].startsWith("riadok 2, stĺpec ")) << findings[0].toStdString();
    EXPECT_TRUE(findings[1].startsWith("riadok 3, stĺpec ")) << findings[1].toStdString();
    EXPECT_TRUE(findings[2].startsWith("riadok 6, stĺpec ")) << findings[2].toStdString();
    EXPECT_TRUE(findings[2].contains("neznáme vodorovné zarovnanie „middle“"));

    // A template without faults gives an empty list, which is how a caller tells that it is valid.
    EXPECT_EQ(report::checkTemplate(withBands(kRow)), QStringList());
}

TEST(TemplateTest, LoadNamesAnUnreadableFile)
{
    QTemporaryDir dir;
    // Nothing has been written under this name yet, so the first load has no file to open.
    const QString path = dir.filePath("Chyba.xml");
    // The inner try looks at the message and throws the error on, so that EXPECT_THROW still sees
    // it. If load did not throw, the inner checks would be skipped but EXPECT_THROW would fail.
    EXPECT_THROW(
        {
            try {
                Template::load(path);
            } catch (const TemplateError& e) {
                EXPECT_TRUE(e.message().contains(path));
                throw;
            }
        },
        TemplateError);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(withBands("<band type=\"title\" height=\"5\" visible=\"Page &gt;\"/>"));
    // Closed before the load, since written bytes may still sit in the buffer of the open file.
    file.close();
    try {
        Template::load(path);
        FAIL() << "accepted";
    } catch (const TemplateError& e) {
        // An error in the content of a loaded file carries its full path in front, in the place
        // where parse puts the name it was given.
        EXPECT_TRUE(e.message().startsWith(path + ", riadok 3, stĺpec ")) << e.message().toStdString();
    }
}

// Loads of one file keep a parse; each load must still give what the file
// holds now, also when it was rewritten at once with the same size.
TEST(TemplateTest, LoadGivesTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zostava.xml");
    // The file is closed when the lambda ends, so the new content is on disk before the next load.
    const auto write = [&path](const QByteArray& xml) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    };
    struct Case {
        // "Prva", "Druh" and "Chyb" are as long as the "Test" they replace, so the valid templates
        // all have the same size.
        const char* name; // the report's name, of one length
        bool broken;
    };
    // The same content twice, then another name at the same size, then a broken text, then the
    // valid one again. The third step fails if a kept parse is judged by size alone, the fourth if
    // a good parse hides a new fault, and the fifth if the failure sticks.
    const Case cases[] = {{"Prva", false}, {"Prva", false}, {"Druh", false}, {"Chyb", true}, {"Druh", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray band = c.broken ? "<band type=\"title\" height=\"5\" visible=\"Page &gt;\"/>"
                                         : "<band type=\"title\" height=\"5\" visible=\"Page &gt; 1\"/>";
        // The word "Test" occurs only as the report's name, so replace changes nothing else in the
        // XML.
        write(withBands(band.constData()).replace("Test", c.name));
        if (c.broken) {
            EXPECT_THROW(Template::load(path), TemplateError);
            continue;
        }
        const Template t = Template::load(path);
        EXPECT_EQ(t.name, QString::fromLatin1(c.name));
        ASSERT_EQ(t.bands.size(), 1);
        EXPECT_EQ(t.bands[0].type, BandType::Title);
    }
}
