// The prints of the 2013-layout balance sheet form: the template of the
// pictures' year or that of 2013, copied once into the working folder; the
// print tables, which follow what is being typed and each print replaces;
// a missing template told, nothing previewed.
#include "TFSuvaha.h"
#include "Vzs2013Fixture.h"

#include "EditorDialog.h"
#include "IniFile.h"
#include "SettingsU.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vzs2013test;

// The fixture records each thing shown as one line, and this is the line a preview of the report
// leaves. Comparing a whole list with QStringList(2, kNahlad) therefore asks for exactly two
// previews and rules out any message box beside them.
const QString kNahlad = QStringLiteral("preview: Súvaha");

class SuvahaTlacTest : public Rok2014Test {
protected:
    // The base comes first because obrazky writes into db.folder(). All eight page pictures of
    // 2013 are laid down for each test, so a test that adds nothing has the 2013 set to work with.
    void SetUp() override
    {
        Rok2014Test::SetUp();
        obrazky(QStringLiteral("2013"), QStringLiteral("bmp"), {1, 2, 3, 4, 5, 6, 7, 8});
    }

    // The designer test writes this setting. Putting it back here rather than at the end of that
    // test restores it even when a failed ASSERT cuts the test short.
    void TearDown() override
    {
        CSettings::writeBool(settings::TlacoveZostavyEdit, false);
        Rok2014Test::TearDown();
    }

    // Small page pictures of a year.
    void obrazky(const QString& rok, const QString& pripona, const QList<int>& strany)
    {
        const QString dir = QStringLiteral("Images/svh/%1").arg(rok);
        QDir().mkpath(db.folder().filePath(dir));
        // For year 2013, page 1 and "bmp" the file is Images/svh/2013/2013_svh-str1.bmp. The
        // ASSERT returns from this helper alone, so a failed save marks the test as failed but the
        // test body still runs on.
        for (int n : strany) {
            QImage img(20, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            ASSERT_TRUE(img.save(db.folder().filePath(QStringLiteral("%1/%2_svh-str%3.%4").arg(dir, rok).arg(n).arg(pripona))));
        }
    }

    // The catalogue and both templates with a prefix ("2013_").
    void sablony(const QString& predpona)
    {
        // One sheet band with a single amount field is enough here: these tests look at which file
        // is used and what the tables hold, not at the drawn page.
        db.folder().writeFile(QStringLiteral("DefReporty/") + predpona + QStringLiteral("svh.xml"), R"(<report name="Suvaha">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5" format="f2">[frxDBDataset1.r001Netto2]</text>
  </band>
</report>
)");
        // Dataset 1 is the header, 2 the asset rows and 3 the liability rows. Both detail bands
        // name the header as their master, so they need its row to hang from.
        db.folder().writeFile(QStringLiteral("DefReporty/") + predpona + QStringLiteral("self.xml"), R"(<report name="SuvahaSelf">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.ObchMeno01]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset2.RiadokC] [frxDBDataset2.Netto2]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset3" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset3.RiadokC] [frxDBDataset3.Bezne]</text>
  </band>
</report>
)");
        // The catalogue holds bare file names without a year prefix, while the files on disk carry
        // one. Calling sablony for "2013_" and then "2014_" writes the same two keys again and
        // leaves both pairs of templates in place.
        ini::IniFile katalog(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")));
        katalog.writeString(QStringLiteral("suvaha"), QStringLiteral("suvaha"), QStringLiteral("svh.xml"));
        katalog.writeString(QStringLiteral("suvahaself"), QStringLiteral("suvahaself"), QStringLiteral("self.xml"));
    }

    // The caller owns the form, so it lives until the test drops the pointer. It is shown active
    // because several tests depend on which box has the keyboard focus.
    std::unique_ptr<TFSuvaha> otvorit()
    {
        auto form = std::make_unique<TFSuvaha>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // The print tables on the connection by their prefix.
    QStringList tabulky(const char* predpona)
    {
        // The %1 takes the prefix and the percent sign after it stays as the LIKE wildcard:
        // "#SuvahaTlac1" becomes '#SuvahaTlac1%'. Only tables are counted, and the names come back
        // sorted.
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                           " AND name LIKE '%1%' ORDER BY name")
                                                .arg(QString::fromLatin1(predpona))))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    // The name comes back only when exactly one table matches; none and several both give an empty
    // string. A test that asserts the result is not empty thus also asserts that no older table of
    // the same kind was left behind.
    QString jedna(const char* predpona)
    {
        const QStringList t = tabulky(predpona);
        return t.size() == 1 ? t.first() : QString();
    }

    QStringList chyby()
    {
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line;
        return out;
    }

    // A row box typed into and left focused, on its page.
    static void napisat(TFSuvaha& form, int strana, const char* box, const char* text)
    {
        // Pages are counted from 1 here and tabs from 0. The page has to be current before
        // setFocus, since a box on a hidden page cannot take the focus. The text is set last and
        // the focus stays put, so the form has not yet seen the box being left.
        form.PageControl1->setCurrentIndex(strana - 1);
        QCoreApplication::processEvents();
        QLineEdit* e = form.edit(QString::fromLatin1(box));
        ASSERT_NE(e, nullptr) << box;
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        e->setText(QString::fromLatin1(text));
    }
};

// The template of the pictures' year when the shipped folder has it, else
// that of 2013; the working copy made once.
TEST_F(SuvahaTlacTest, TheTemplatesAreThoseOfThePicturesYearOrOf2013)
{
    struct Case {
        const char* name;
        const char* rok;
        // When true, the case gets the jpg of page 1 and also the eight bmp pages of 2014; when
        // false it gets no 2014 picture at all.
        bool jpg2014;
        bool sablony2014;
        const char* predpona; // of the working copies made
    };
    // The first two cases have everything of 2014 at hand and still expect 2013, so the year alone
    // decides them. The other three keep the year at 2014 and take away the templates or the
    // pictures in turn: both must be present for "2014_".
    const Case cases[] = {
        {"YearBeforeTheLayout", "2012", true, true, "2013_"},
        {"YearNoNumber", "x", true, true, "2013_"},
        {"PicturesOf2014WithTheirTemplates", "2014", true, true, "2014_"},
        {"PicturesOf2014WithoutTheirTemplates", "2014", true, false, "2013_"},
        {"TemplatesOf2014WithoutItsPicture", "2014", false, true, "2013_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty template folders and no 2014 pictures. Working copies left
        // by the case before would otherwise show up in the exact file list checked below. The
        // 2013 pictures from SetUp stay.
        for (const char* d : {"DefReporty", "Reporty", "Images/svh/2014"})
            QDir(db.folder().filePath(QString::fromLatin1(d))).removeRecursively();
        sablony(QStringLiteral("2013_"));
        if (c.sablony2014)
            sablony(QStringLiteral("2014_"));
        if (c.jpg2014) {
            obrazky(QStringLiteral("2014"), QStringLiteral("jpg"), {1});
            obrazky(QStringLiteral("2014"), QStringLiteral("bmp"), {1, 2, 3, 4, 5, 6, 7, 8});
        }
        // The year is set before the form is created, so the form opens in the year of the case.
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        auto form = otvorit();
        // Taking the list empties it, so whatever opening the form may have shown does not count
        // towards the prints.
        db.takeShown();
        form->NTlac1->trigger();
        form->dddd1->trigger();
        EXPECT_EQ(db.takeShown(), QStringList(2, kNahlad));
        const QString predpona = QString::fromLatin1(c.predpona);
        // entryList sorts by name, hence self before svh. The exact list shows that both prints
        // chose the same prefix and that nothing else was copied.
        EXPECT_EQ(QDir(db.folder().filePath(QStringLiteral("Reporty"))).entryList(QDir::Files),
                  (QStringList{predpona + QStringLiteral("self.xml"), predpona + QStringLiteral("svh.xml")}));
        form->close();
    }
}

TEST_F(SuvahaTlacTest, AWorkingCopyIsNeverReplaced)
{
    sablony(QStringLiteral("2013_"));
    const QByteArray zmenena = R"(<report name="Suvaha">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5">zmenená [frxDBDataset1.Dic]</text>
  </band>
</report>
)";
    // Only the statement's working copy exists beforehand, and it differs from the shipped file.
    // One run thus covers both paths: the changed copy must survive byte for byte, and the absent
    // one must be copied from DefReporty.
    db.folder().writeFile(QStringLiteral("Reporty/2013_svh.xml"), zmenena);
    auto form = otvorit();
    db.takeShown();
    form->NTlac1->trigger();
    form->dddd1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList(2, kNahlad));
    EXPECT_EQ(obsah(db.folder().filePath(QStringLiteral("Reporty/2013_svh.xml"))), zmenena);
    EXPECT_EQ(obsah(db.folder().filePath(QStringLiteral("Reporty/2013_self.xml"))),
              obsah(db.folder().filePath(QStringLiteral("DefReporty/2013_self.xml"))));
}

TEST_F(SuvahaTlacTest, AMissingTemplateIsToldByKeyAndFileAndNothingIsPreviewed)
{
    // The form is opened before the catalogue is written, so the file names expected in the
    // messages can only come from a catalogue read at print time.
    auto form = otvorit();
    const struct {
        QAction* akcia;
        const char* kluc;
        const char* metoda;
        const char* subor;
    } tlace[] = {{form->NTlac1, "suvaha", "NTlac1Click", "2013_svh.xml"},
                 {form->dddd1, "suvahaself", "dddd1Click", "2013_self.xml"}};
    // The catalogue names both files, which neither folder holds.
    QDir().mkpath(db.folder().filePath(QStringLiteral("DefReporty")));
    ini::IniFile katalog(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")));
    katalog.writeString(QStringLiteral("suvaha"), QStringLiteral("suvaha"), QStringLiteral("svh.xml"));
    katalog.writeString(QStringLiteral("suvahaself"), QStringLiteral("suvahaself"), QStringLiteral("self.xml"));
    for (const auto& t : tlace) {
        SCOPED_TRACE(t.kluc);
        db.takeShown();
        t.akcia->trigger();
        const QStringList shown = db.takeShown();
        // A single entry which is an error box means that no preview followed it. The message must
        // name the catalogue key in Slovak quotation marks, the prefixed file and the handler.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("„%1“").arg(QString::fromLatin1(t.kluc)))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(t.subor))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(t.metoda))) << shown[0].toStdString();
    }
}

TEST_F(SuvahaTlacTest, ACopyThatFailsIsToldAndNothingIsPreviewed)
{
    sablony(QStringLiteral("2013_"));
    // The working folder's place is taken by a file.
    db.folder().writeFile(QStringLiteral("Reporty"), "x");
    auto form = otvorit();
    // The quotation marks around the keys are not Latin-1 characters, so these strings must be
    // read with fromUtf8, unlike the plain ASCII ones.
    const std::pair<QAction*, const char*> tlace[] = {{form->NTlac1, "„suvaha“"}, {form->dddd1, "„suvahaself“"}};
    for (const auto& [a, kluc] : tlace) {
        SCOPED_TRACE(a->objectName().toStdString());
        db.takeShown();
        a->trigger();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String("Reporty"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(kluc))) << shown[0].toStdString();
    }
}

// What is being typed and left focused counts, in every total it is part of.
TEST_F(SuvahaTlacTest, ThePrintsTakeTheFocusedBoxAndEveryTotal)
{
    sablony(QStringLiteral("2013_"));
    auto form = otvorit();
    db.takeShown();
    napisat(*form, 2, "Edit_004Brutto", "1234.5");
    form->NTlac1->trigger();
    // The typed amount is not in the books: row 087 against their result is
    // named first, and the print goes on.
    QStringList shown = db.takeShown();
    // The books are empty of this amount, so the coverage message reports the whole of it, 1234.50
    // - 0.00. It comes before the preview and does not hold it back.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("Pokrytie: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("rozdiel 1234.50"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], kNahlad);
    const QString tlac = jedna("#SuvahaTlac1");
    ASSERT_FALSE(tlac.isEmpty());
    // The amount climbs from row 004 through 003 and 002 to 001. With no correction typed, the net
    // amount of row 001 equals the gross one.
    for (const char* pole : {"r004Brutto", "r003Brutto", "r002Brutto", "r001Brutto", "r001Netto2"})
        EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM temp.\"%2\"").arg(QString::fromLatin1(pole), tlac)).toDouble(),
                  1234.5)
            << pole;
    // Printing also finishes the edit on the form: the typed 1234.5 now reads 1234.50.
    EXPECT_EQ(form->edit(QStringLiteral("Edit_004Brutto"))->text(), QStringLiteral("1234.50"));

    // A negative liability widens the gap: 1234.50 - (-70.00) = 1304.50.
    napisat(*form, 6, "Edit_069Bezne", "-70");
    form->dddd1->trigger();
    shown = db.takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QLatin1String("rozdiel 1304.50"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], kNahlad);
    const QList<QVariantMap> aktiva =
        db.rows(QStringLiteral("SELECT RiadokC, Brutto, Netto2 FROM temp.\"%1\" ORDER BY rowid").arg(jedna("#SuvahaTBTable2")));
    // Rows 001 to 004 and no others show an amount; ordering by rowid gives the order in which
    // they were written.
    ASSERT_EQ(aktiva.size(), 4);
    EXPECT_EQ(aktiva[0].value("RiadokC").toString(), QStringLiteral("001"));
    EXPECT_EQ(aktiva[0].value("Netto2").toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(aktiva[3].value("RiadokC").toString(), QStringLiteral("004"));
    // Each liability row becomes one text of number and amount, so the list checks order, choice
    // and amounts together. Row 067 comes back to the asset total: -70.00 + 1304.50 = 1234.50.
    QStringList pasiva;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT RiadokC, Bezne FROM temp.\"%1\" ORDER BY rowid")
                                            .arg(jedna("#SuvahaTBTable3"))))
        pasiva << r.value("RiadokC").toString() + QLatin1Char(' ') + r.value("Bezne").toString();
    // Row 087, the result, is row 001 less the others: 1234.50 + 70.00.
    EXPECT_EQ(pasiva, (QStringList{"066 1234.50", "067 1234.50", "068 -70.00", "069 -70.00", "087 1304.50"}));
}

// A month of the period left unchecked (Esc) dates the statement by the
// period's end when it is printed, on the form and in the print.
TEST_F(SuvahaTlacTest, ThePrintDatesTheStatementByTheEndOfThePeriodItShows)
{
    sablony(QStringLiteral("2013_"));
    auto form = otvorit();
    QLineEdit* mesiac = form->edit(QStringLiteral("Edit_MesiacDo"));
    mesiac->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    mesiac->setText(QStringLiteral("9"));
    testsupport::pressKey(mesiac, Qt::Key_Escape);
    // The focus goes to the tab bar, so the month box is no longer the focused one when the print
    // starts. The day still reads 31 afterwards, which shows that leaving the box this way did not
    // date the statement.
    form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->edit(QStringLiteral("Edit_Den01"))->text(), QStringLiteral("31"));
    db.takeShown();
    form->NTlac1->trigger();
    // Only previews are compared here; other messages may appear beside them.
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("preview")), QStringList{kNahlad});
    const QList<QVariantMap> hlavicka = db.rows(
        QStringLiteral("SELECT Den01, Mesiac01, Rok01 FROM temp.\"%1\"").arg(jedna("#SuvahaTlac1")));
    // Month 9 ends on the 30th, so the old day 31 has to change. The month is padded to two digits
    // and the year is kept as its last two, 14.
    ASSERT_EQ(hlavicka.size(), 1);
    EXPECT_EQ((QStringList{hlavicka[0].value("Den01").toString(), hlavicka[0].value("Mesiac01").toString(),
                           hlavicka[0].value("Rok01").toString()}),
              (QStringList{"30", "09", "14"}));
    EXPECT_EQ(form->edit(QStringLiteral("Edit_Den01"))->text(), QStringLiteral("30"));
}

TEST_F(SuvahaTlacTest, AHeadBoxThatFailsItsCheckStopsThePrint)
{
    sablony(QStringLiteral("2013_"));
    auto form = otvorit();
    QLineEdit* den = form->edit(QStringLiteral("Edit_Den01"));
    den->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The day is emptied and keeps the focus, so its check has not run yet. Each print has to run
    // it, and the second one must be stopped just like the first.
    den->setText(QString());
    for (QAction* a : {form->NTlac1, form->dddd1}) {
        SCOPED_TRACE(a->objectName().toStdString());
        db.takeShown();
        a->trigger();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
    }
    // The check comes before any table is made, so a refused print leaves none of either kind.
    EXPECT_EQ(tabulky("#Suvaha"), QStringList());
}

TEST_F(SuvahaTlacTest, EachPrintReplacesItsOwnTablesAndClosingDropsThemAll)
{
    sablony(QStringLiteral("2013_"));
    auto form = otvorit();
    db.takeShown();
    form->dddd1->trigger();
    // These two names are kept to prove later that the statement print left the very same tables
    // alone, not merely tables of the same kind.
    const QString t2 = jedna("#SuvahaTBTable2"), t3 = jedna("#SuvahaTBTable3");
    ASSERT_FALSE(t2.isEmpty());
    ASSERT_FALSE(t3.isEmpty());
    ASSERT_FALSE(jedna("#SuvahaTBTable1").isEmpty());
    // The statement print replaces the header table only, twice in a second too.
    form->NTlac1->trigger();
    // Two prints in a row can fall in the same second, so a name built on the time alone could
    // clash with the table being replaced.
    form->NTlac1->trigger();
    EXPECT_EQ(tabulky("#SuvahaTBTable1"), QStringList());
    EXPECT_EQ(tabulky("#SuvahaTlac1").size(), 1);
    EXPECT_EQ(tabulky("#SuvahaTBTable2"), QStringList{t2});
    EXPECT_EQ(tabulky("#SuvahaTBTable3"), QStringList{t3});
    // The abbreviated one replaces all three, twice in a second too.
    form->dddd1->trigger();
    form->dddd1->trigger();
    EXPECT_EQ(tabulky("#SuvahaTlac1"), QStringList());
    for (const char* p : {"#SuvahaTBTable1", "#SuvahaTBTable2", "#SuvahaTBTable3"})
        EXPECT_EQ(tabulky(p).size(), 1) << p;
    // One abbreviated print, two statement prints and two abbreviated ones again make five
    // previews, with no error among them.
    EXPECT_EQ(db.takeShown(), QStringList(5, kNahlad));
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabulky("#Suvaha"), QStringList());
}

TEST_F(SuvahaTlacTest, TheDesignerOpensOnlyInDesignModeWithCheckBox5Ticked)
{
    sablony(QStringLiteral("2013_"));
    struct Case {
        bool navrh;
        bool zaskrtnuty;
        const char* kind;
    };
    // A ticked box is not enough while the setting is off, and the setting is not enough while the
    // box is unticked. The first case ticks the box although it is hidden, and still expects a
    // preview.
    for (const Case& c : {Case{false, true, "preview"}, Case{true, false, "preview"}, Case{true, true, "designer"}}) {
        SCOPED_TRACE(c.kind);
        // The setting is written before the form opens, and the visibility of the box is then
        // checked against it.
        CSettings::writeBool(settings::TlacoveZostavyEdit, c.navrh);
        auto form = otvorit();
        EXPECT_EQ(form->CheckBox5->isVisible(), c.navrh);
        form->CheckBox5->setChecked(c.zaskrtnuty);
        db.takeShown();
        form->NTlac1->trigger();
        form->dddd1->trigger();
        EXPECT_EQ(db.takeShownKinds(), QStringList(2, QString::fromLatin1(c.kind)));
        form->close();
    }
}

} // namespace
