// The prints of the statutory forms: the template found through the
// catalogue and the layout prefix, its working copy, and the preview or the
// designer on the form's print tables.
#include "TlacFormulara.h"

#include "FormTestFixture.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "WorkTableU.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// One sheet per row of the first table, the second table's first row beside it.
const QByteArray kSheet = R"(<report name="Formular">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.Nazov]</text>
    <text x="0" y="10" w="30" h="5" format="f2">[frxDBDataset1.Suma]</text>
    <text x="0" y="20" w="80" h="5">[frxDBDataset2.Ico]</text>
  </band>
</report>
)";

// Fixture for the form print tests. A test first lays out the catalogue and template files in the
// fixture's own folder, then builds its tables, queues an answer for the dialog to come, and only
// then calls the print. The order matters, because the answer has to be waiting when the dialog
// opens.
class TlacFormularaTest : public testsupport::FormTest {
protected:
    // The shipped catalogue entry "suvaha" and its template "2014_svh.xml".
    void katalog(const QByteArray& sablona = kSheet)
    {
        // The file name carries the layout prefix while the catalogue value below it does not. A
        // lookup of "suvaha" with the prefix "2014_" joins "2014_" and "svh.xml" and arrives at
        // this file. DefReporty holds the shipped templates, Reporty the working copies.
        db.folder().writeFile(QStringLiteral("DefReporty/2014_svh.xml"), sablona);
        ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
            .writeString(QStringLiteral("suvaha"), QStringLiteral("suvaha"), QStringLiteral("svh.xml"));
    }

    // Only builds the path and does not touch the disk, so tests can use it both to expect the
    // copy and to expect that there is none.
    QString pracovna() const { return db.folder().filePath(QStringLiteral("Reporty/2014_svh.xml")); }

    // Creates a real table in the test database and fills it row by row, each row being a list of
    // column name and value pairs, with numbers given as text. The caller owns the result and
    // passes bare pointers on to the print, so it has to keep the table alive until that call
    // returns.
    std::unique_ptr<WorkTable> tabulka(const QList<WorkColumn>& columns, const QList<QList<QPair<QString, QString>>>& rows)
    {
        // The base name is the same for every table made here, and a test holds up to three of
        // them at once, so the stamp has to keep their names apart.
        auto table = std::make_unique<WorkTable>(db.conn(), worktable::stampedName(QStringLiteral("#TlacTest")), columns);
        table->create();
        for (const auto& row : rows)
            table->appendRow(row);
        return table;
    }

    // Answers the next preview with the texts of its pages, one list per page.
    void zachytNahlad(QList<QStringList>& strany, QString& titulok)
    {
        // Both variables are captured by reference and must outlive the preview. One pushed
        // handler answers one dialog, so a test that prints several times calls this before each
        // print. Pages are appended, so a list used again has to be cleared first.
        db.messages().service().pushDialogHandler([&strany, &titulok](QDialog& dialog) {
            // The cast is unchecked. The handler must therefore be queued only where the next
            // dialog is a preview, not the designer.
            auto& window = static_cast<report::PreviewWindow&>(dialog);
            titulok = window.windowTitle();
            report::Document& document = window.document();
            // The layout has to come before the loop, which takes its page count and the items
            // from the laid out pages.
            document.layoutAll();
            for (int page = 0; page < document.pageCount(); ++page) {
                QStringList texty;
                for (const report::PageItem& item : document.page(page).items)
                    texty.append(document.itemText(item));
                strany.append(texty);
            }
            // This is the result the dialog's caller gets, as if the user had closed the preview.
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(TlacFormularaTest, TheShippedTemplateIsCopiedOnceAndAWorkingCopyIsNeverReplaced)
{
    katalog();
    // The first call finds no working copy, so it makes one from the shipped file and returns the
    // path of the copy, not of the shipped template.
    EXPECT_EQ(tlac::sablonaFormulara(QStringLiteral("suvaha"), QStringLiteral("2014_")), pracovna());
    EXPECT_EQ(db.folder().readFile(QStringLiteral("Reporty/2014_svh.xml")), kSheet);

    // A template changed in the designer stays, the shipped one changed too.
    db.folder().writeFile(QStringLiteral("Reporty/2014_svh.xml"), "<report name=\"Upravena\"/>");
    // The two files now differ from each other and from the first template, so the last check can
    // tell a kept copy from one made again.
    db.folder().writeFile(QStringLiteral("DefReporty/2014_svh.xml"), "<report name=\"Nova\"/>");
    EXPECT_EQ(tlac::sablonaFormulara(QStringLiteral("suvaha"), QStringLiteral("2014_")), pracovna());
    EXPECT_EQ(db.folder().readFile(QStringLiteral("Reporty/2014_svh.xml")), "<report name=\"Upravena\"/>");
}

// One failing lookup and a piece of the message it must give. The name also becomes the suffix of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct ChybaKatalogu {
    const char* name;
    bool katalog;     // the catalogue exists (with "suvaha" = "svh.xml")
    const char* key;
    const char* prefix;
    const char* words;
};

// GoogleTest finds this overload by its name and prints the case's name instead of the raw bytes
// of the structure.
void PrintTo(const ChybaKatalogu& c, std::ostream* os)
{
    *os << c.name;
}

class TlacFormularaChyba : public TlacFormularaTest, public ::testing::WithParamInterface<ChybaKatalogu> {};

TEST_P(TlacFormularaChyba, IsACatalogueErrorAndOpensNothing)
{
    const ChybaKatalogu& c = GetParam();
    // Without this step the folder has neither the catalogue nor a template, which is the state
    // the first case needs.
    if (c.katalog)
        katalog();
    const QString key = QString::fromUtf8(c.key);
    try {
        // The table list is empty because the lookup must fail before any table is needed.
        tlac::otvoritFormular(nullptr, key, QString::fromUtf8(c.prefix), {}, false, QStringLiteral("Súvaha"));
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test.
        FAIL() << "opened";
    } catch (const report::CatalogError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.message().toStdString();
    }
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    // The folder itself must be missing, not just the file: a failed lookup may not leave an empty
    // Reporty behind.
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty"))));
}

// The key "suvahaself" begins with the valid "suvaha", so a lookup that matched only the beginning
// of a key would be caught. In the last case the key is found, but "2015_" and "svh.xml" give
// 2015_svh.xml, while only the 2014_ file was written.
INSTANTIATE_TEST_SUITE_P(
    Faults, TlacFormularaChyba,
    ::testing::Values(ChybaKatalogu{"NoCatalogue", false, "suvaha", "2014_", "FastReport.ini"},
                      ChybaKatalogu{"NoKey", true, "suvahaself", "2014_", "„suvahaself“"},
                      ChybaKatalogu{"NoTemplateOfThePrefix", true, "suvaha", "2015_", "2015_svh.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TlacFormularaTest, ThePreviewShowsEveryRowOfTheFirstTableAndTheSecondTableBeside)
{
    katalog();
    // The second row leaves the amount without a value, to show that such a field prints as empty
    // text and not as 0.00.
    auto strany = tabulka({wcString(QStringLiteral("Nazov"), 37), wcFloat(QStringLiteral("Suma"))},
                          {{{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")}, {QStringLiteral("Suma"), QStringLiteral("1234.5")}},
                           {{QStringLiteral("Nazov"), QStringLiteral("Druhá strana")}, {QStringLiteral("Suma"), QString()}}});
    auto hlavicka = tabulka({wcString(QStringLiteral("Ico"), 15)}, {{{QStringLiteral("Ico"), QStringLiteral("01234567")}}});

    QList<QStringList> nahlad;
    QString titulok;
    zachytNahlad(nahlad, titulok);
    // The position in the list decides the dataset name in the template: the first table is read
    // as frxDBDataset1, the second as frxDBDataset2.
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {strany.get(), hlavicka.get()},
                          false, QStringLiteral("Súvaha"));

    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(titulok, QStringLiteral("Náhľad - Súvaha"));
    // Two rows give two pages. The format f2 turns 1234.5 into "1234.50", and the single row of
    // the second table is repeated on both pages.
    EXPECT_EQ(nahlad, (QList<QStringList>{{"Firma s.r.o.", "1234.50", "01234567"}, {"Druhá strana", "", "01234567"}}));
    EXPECT_TRUE(QFileInfo::exists(pracovna()));
}

// A form's print carries the program's footer where its template shows it.
TEST_F(TlacFormularaTest, TheFormsPrintCarriesTheFooter)
{
    // This template replaces the default one, as the footer needs a page footer band, which the
    // sheet template lacks.
    katalog(R"(<report name="Formular">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.Nazov]</text>
  </band>
  <band type="pageFooter" height="5">
    <text x="0" y="0" w="130" h="5">[pata]</text>
  </band>
</report>
)");
    auto riadky = tabulka({wcString(QStringLiteral("Nazov"), 37)}, {{{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")}}});
    QList<QStringList> nahlad;
    QString titulok;
    zachytNahlad(nahlad, titulok);
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {riadky.get()}, false,
                          QStringLiteral("Súvaha"));
    // An assertion that stops the test, since the next line reads the first page and would run
    // past the end of an empty list.
    ASSERT_EQ(nahlad.size(), 1);
    EXPECT_TRUE(nahlad[0].contains(QStringLiteral("Tlačené s programom: Pavena"))) << nahlad[0].join('|').toStdString();
}

// Every shipped template with a page footer prints the program's footer
// there: its variable, or the parameter the print dialog gives it (the
// last one of the template's parameters). Only the statutory forms, whose
// pages their form lays out whole, and the blank signature sheets go
// without one.
TEST(ShippedTemplates, EveryPageFooterCarriesTheProgramsFooter)
{
    // File names that may lack a footer. The pattern is anchored at both ends, so 2014_Suvaha.xml
    // is excused but 2014_svh.xml is not.
    static const QRegularExpression formular(QStringLiteral(
        "^(\\d{4}_(DanovePriznanie|KvDanovePriznanie|Suvaha|VykazZiskovAStrat|Poznamky)|ElectricSign\\w+)\\.xml$"));
    const QDir dir(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"));
    const QStringList subory = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // With a wrong or empty folder the loop would run zero times and check nothing, so the test
    // stops here.
    ASSERT_FALSE(subory.isEmpty());
    // The lazy group ends at the nearest closing tag, and the dot also matches line breaks because
    // a band spans several lines. The type has to be the band's first attribute, and only the
    // first page footer of a template is looked at.
    static const QRegularExpression paticka(QStringLiteral("<band type=\"pageFooter\"[^>]*>(.*?)</band>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression parameter(QStringLiteral("\\[#(\\d+)\\]"));
    int sPatickou = 0;
    for (const QString& subor : subory) {
        QFile f(dir.filePath(subor));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << subor.toStdString();
        const QString xml = QString::fromUtf8(f.readAll());
        const QRegularExpressionMatch m = paticka.match(xml);
        if (!m.hasMatch()) {
            EXPECT_TRUE(formular.match(subor).hasMatch()) << subor.toStdString() << " prints without the footer";
            continue;
        }
        ++sPatickou;
        // Stays at -1 when the template has no numbered parameter, and then only [pata] is
        // accepted in the footer.
        int posledny = -1;
        // Searches the whole template, not just the footer, and compares the numbers as integers.
        // With [#2], [#10] and [#9] the result is 10, so the footer would have to hold [#10].
        for (auto it = parameter.globalMatch(xml); it.hasNext();)
            posledny = std::max(posledny, it.next().captured(1).toInt());
        const QString pata = m.captured(1);
        EXPECT_TRUE(pata.contains(QStringLiteral("[pata]"))
                    || (posledny >= 0 && pata.contains(QStringLiteral("[#%1]").arg(posledny))))
            << subor.toStdString();
    }
    // A lower bound on the footers found, so that the checks above cannot pass on a mere handful
    // of templates.
    EXPECT_GT(sPatickou, 40);
}

TEST_F(TlacFormularaTest, InDesignModeTheDesignerOpensOnTheWorkingCopy)
{
    katalog();
    // Tables with columns but no rows are enough to open the designer.
    auto strany = tabulka({wcString(QStringLiteral("Nazov"), 37), wcFloat(QStringLiteral("Suma"))}, {});
    auto hlavicka = tabulka({wcString(QStringLiteral("Ico"), 15)}, {});
    db.messages().service().pushDialogResult(int(QDialog::Rejected));
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {strany.get(), hlavicka.get()},
                          true, QStringLiteral("Súvaha"));
    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("designer"));
    // For the designer the recorded text is the path of the opened file, which shows that it is
    // the working copy and not the shipped template.
    EXPECT_EQ(shown[0].text, pracovna());
}

TEST_F(TlacFormularaTest, ATemplateThatCannotBeReadOrATableThatIsGoneOpensNothing)
{
    // A sheet band that names no dataset is well-formed XML but not a usable template.
    katalog("<report><band type=\"sheet\"/></report>");
    auto strany = tabulka({wcString(QStringLiteral("Nazov"), 37)}, {});
    EXPECT_THROW(tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {strany.get()},
                                       false, QStringLiteral("Súvaha")),
                 report::TemplateError);

    // The good template goes straight into Reporty. A working copy is never replaced, so mending
    // the shipped file would not help if the first call had already copied the broken one.
    db.folder().writeFile(QStringLiteral("Reporty/2014_svh.xml"), kSheet);
    // Drops the table in the database while the object stays alive, so the pointer passed below is
    // still valid and it is the reading of the data that fails.
    strany->drop();
    EXPECT_THROW(tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {strany.get()},
                                       false, QStringLiteral("Súvaha")),
                 report::ReportError);
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
}

TEST_F(TlacFormularaTest, TheFallbackPrefixServesWhenTheShippedFolderLacksTheFirstOnesFile)
{
    const QString shipped = db.folder().filePath(QStringLiteral("DefReporty"));
    // The 2013_ file stays in place through all the cases, so only the presence of the 2025_ file
    // varies.
    db.folder().writeFile(QStringLiteral("DefReporty/2013_svh.xml"), kSheet);
    struct Pripad {
        const char* subory; // files in DefReporty/ besides 2013_svh.xml
        const char* prefix;
        const char* zalozna;
        const char* vysledok;
    };
    const Pripad pripady[] = {
        {"", "2025_", "2013_", "2013_svh.xml"},
        {"2025_svh.xml", "2025_", "2013_", "2025_svh.xml"},
        {"", "2025_", "", "2025_svh.xml"},     // no fallback: the first name, reported missing
        {"", "2025_", "2012_", "2025_svh.xml"}, // neither exists
    };
    for (const Pripad& p : pripady) {
        // Undoes the file written by the case before. The second case creates 2025_svh.xml, and
        // the third would otherwise find it.
        QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/2025_svh.xml")));
        if (*p.subory)
            db.folder().writeFile(QStringLiteral("DefReporty/") + QString::fromUtf8(p.subory), kSheet);
        // The result is a bare file name and no proof that the file exists: when neither prefix
        // has a file, the name with the first prefix comes back.
        EXPECT_EQ(tlac::suborSablony(shipped, QStringLiteral("svh.xml"), QString::fromUtf8(p.prefix),
                                     QString::fromUtf8(p.zalozna)),
                  QString::fromUtf8(p.vysledok))
            << p.prefix << " " << p.zalozna << " " << p.subory;
    }

    // Through the catalogue: the fallback's file becomes the working copy.
    katalog();
    QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/2025_svh.xml")));
    // The working copy keeps the name of the file actually found, 2013_svh.xml, rather than taking
    // the prefix first asked for.
    EXPECT_EQ(tlac::sablonaFormulara(QStringLiteral("suvaha"), QStringLiteral("2025_"), QStringLiteral("2013_")),
              db.folder().filePath(QStringLiteral("Reporty/2013_svh.xml")));
    // Neither 2025_ nor 2012_ has a shipped file, and the 2013_ working copy made just before does
    // not stand in for them.
    EXPECT_THROW(tlac::sablonaFormulara(QStringLiteral("suvaha"), QStringLiteral("2025_"), QStringLiteral("2012_")),
                 report::CatalogError);
}

TEST_F(TlacFormularaTest, AnEmptyTableIsReadAsOneBlankRecordOnlyWhenAskedAndATableInItsOwnOrder)
{
    katalog();
    auto prazdna = tabulka({wcString(QStringLiteral("Nazov"), 37), wcFloat(QStringLiteral("Suma"))}, {});
    auto hlavicka = tabulka({wcString(QStringLiteral("Ico"), 15)}, {{{QStringLiteral("Ico"), QStringLiteral("01234567")}}});
    auto plna = tabulka({wcString(QStringLiteral("Nazov"), 37), wcFloat(QStringLiteral("Suma"))},
                        {{{QStringLiteral("Nazov"), QStringLiteral("A")}, {QStringLiteral("Suma"), QStringLiteral("1")}},
                         {{QStringLiteral("Nazov"), QStringLiteral("B")}, {QStringLiteral("Suma"), QStringLiteral("2")}}});
    tlac::Moznosti moznosti;
    moznosti.prazdnyZaznam = true;

    QList<QStringList> nahlad;
    QString titulok;
    zachytNahlad(nahlad, titulok);
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {prazdna.get(), hlavicka.get()},
                          false, QStringLiteral("Súvaha"), moznosti);
    // One page is printed although the first table has no rows. Its two fields are blank and the
    // second table still supplies its value.
    EXPECT_EQ(nahlad, (QList<QStringList>{{"", "", "01234567"}}));
    // The blank record exists only for the print and is not written into the table.
    EXPECT_EQ(prazdna->rowCount(), 0);

    nahlad.clear();
    zachytNahlad(nahlad, titulok);
    // The option is still on, but a table that has rows gets no extra blank page.
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {plna.get(), hlavicka.get()},
                          false, QStringLiteral("Súvaha"), moznosti);
    EXPECT_EQ(nahlad, (QList<QStringList>{{"A", "1.00", "01234567"}, {"B", "2.00", "01234567"}}));

    // A table read in an order of its own, the others in row order.
    moznosti.poradia = QStringList{QStringLiteral("\"Nazov\" DESC, rowid")};
    nahlad.clear();
    zachytNahlad(nahlad, titulok);
    tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {plna.get(), hlavicka.get()},
                          false, QStringLiteral("Súvaha"), moznosti);
    EXPECT_EQ(nahlad, (QList<QStringList>{{"B", "2.00", "01234567"}, {"A", "1.00", "01234567"}}));
    db.takeShownKinds();
}

// A caller that has looked the template up already (to stop before making
// its tables) hands it over: that file is opened, the catalogue not read again.
TEST_F(TlacFormularaTest, ATemplateLookedUpBeforeIsTheOneOpened)
{
    db.folder().writeFile(QStringLiteral("Reporty/vlastna.xml"), kSheet);
    auto strany = tabulka({wcString(QStringLiteral("Nazov"), 37), wcFloat(QStringLiteral("Suma"))},
                          {{{QStringLiteral("Nazov"), QStringLiteral("Firma")}, {QStringLiteral("Suma"), QStringLiteral("2")}}});
    auto hlavicka = tabulka({wcString(QStringLiteral("Ico"), 15)}, {{{QStringLiteral("Ico"), QStringLiteral("123")}}});
    // Both ways of opening must honour the given template, so the same steps run for the preview
    // and for the designer.
    for (const bool navrh : {false, true}) {
        SCOPED_TRACE(navrh ? "designer" : "preview");
        tlac::Moznosti moznosti;
        // Without it the missing catalogue stops the print.
        EXPECT_THROW(tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"),
                                           {strany.get(), hlavicka.get()}, navrh, QStringLiteral("Súvaha"), moznosti),
                     report::CatalogError);
        moznosti.sablona = db.folder().filePath(QStringLiteral("Reporty/vlastna.xml"));
        QList<QStringList> nahlad;
        QString titulok;
        // The queued answer has to suit the dialog: the designer gets a plain result, because the
        // preview handler would cast it to the wrong window type.
        if (navrh)
            db.messages().service().pushDialogResult(int(QDialog::Rejected));
        else
            zachytNahlad(nahlad, titulok);
        tlac::otvoritFormular(nullptr, QStringLiteral("suvaha"), QStringLiteral("2014_"), {strany.get(), hlavicka.get()},
                              navrh, QStringLiteral("Súvaha"), moznosti);
        // The last entry is read because the list may still hold the dialog of the earlier pass.
        const QList<ui::ShownMessage> shown = db.messages().shown();
        ASSERT_FALSE(shown.isEmpty());
        if (navrh) {
            EXPECT_EQ(shown.last().kind, QStringLiteral("designer"));
            EXPECT_EQ(shown.last().text, moznosti.sablona);
        } else {
            EXPECT_EQ(shown.last().kind, QStringLiteral("preview"));
            EXPECT_EQ(nahlad, (QList<QStringList>{{"Firma", "2.00", "123"}}));
        }
    }
    // No working copy under the catalogue's name appears, neither from the refused calls nor from
    // those given a template.
    EXPECT_FALSE(QFileInfo::exists(pracovna()));
}

TEST_F(TlacFormularaTest, DesignModeFollowsTheReportKitsSetting)
{
    // Both values are written in turn, so neither a fixed answer nor one remembered from the first
    // call would pass.
    for (const bool edit : {true, false}) {
        CSettings::writeBool(settings::TlacoveZostavyEdit, edit);
        EXPECT_EQ(tlac::rezimNavrhu(), edit);
    }
}

} // namespace
