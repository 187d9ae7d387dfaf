// The control statement form of the 2025 layout: its first opening from the
// books of March 2025, the header checks of "Načítať" and of the edits, the
// grids' row check, new and deleted rows, the stored header, the export and
// the page pictures.
#include "TFKonVykDph2025.h"

#include "TFKontVykDPHCreateXML.h"

#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"
#include "WorkTablesKontrolnyVykaz.h"
#include "WaitLimit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

// googletest looks up PrintTo by the argument's own namespace. QString is a global class, so this
// overload has to stand outside the anonymous namespace below; moved inside, it would no longer be
// found and a failed comparison would not show the string as readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Prints a list on one line, so a failed comparison of {FV1 | FV2} with {FV2 | FV1} shows the
// order at a glance. An empty list prints as {}.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// The organisation's number: organizacia() saves it in the settings and the tests expect it back
// in Edit_ICDPH, in the print's DIC field, in the PDF and in the XML. Its ten digits also fill the
// edit completely, which EditColoursAndKeys relies on when it types an eleventh.
constexpr const char* kDic = "2020123456";
constexpr int kPokladna = 31; // the seeded cash book
// The expected background of an edit without focus and of a grid cell that is not the current one.
// Yellow replaces it in the edit that has the focus.
const QColor kMint(192, 220, 192);

// Builds the line a refused header leaves in the fixture's message log. The label comes with its
// colon and space, as in "PSČ: ", and the wording in the middle is taken from CErrorText number 1,
// so a change of that text does not break the tests.
QString chybaHlavicky(const QString& label)
{
    return QStringLiteral("ErrorBox: ") + label + CErrorText::instance().getErrorMsg(1)
        + QStringLiteral("!!! Kód riešenia:001");
}

// The same for a grid row the row check refuses. For "A1" and "Sadzba dane" it gives "ErrorBox:
// Chyba!! Tabuľka A1! Nesprávné údaje : Sadzba dane!!! Kód riešenia:000". The solution code is 000
// here and 001 for the header, so the two helpers cannot stand in for each other.
QString chybaRiadku(const QString& kod, const QString& pole)
{
    return QStringLiteral("ErrorBox: Chyba!! Tabuľka ") + kod + QStringLiteral("! Nesprávné údaje : ") + pole
        + QStringLiteral("!!! Kód riešenia:000");
}

// March 2025 open, the shipped page pictures beside the program, the
// organisation in the master database, and in the books of March two issued
// invoices (FV2 entered before FV1), a cash payment and a cash sale; an
// issued invoice of April.
class KonVykDph2025Test : public testsupport::FormTest {
protected:
    // Everything the form reads on opening is laid down here: the accounting period, the pictures,
    // the settings and the books. The form itself is built in the tests, which can therefore still
    // change any of this before they call otvorit().
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        obrazky();
        organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"));

        // The table is emptied first so that ID 1 is free and the 23 % rate is the one rate there
        // is. riadok() writes SadzbaDPHID 1 and the rate 23 into each VAT line and depends on this
        // row.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 23, 1)"));
        // The partner's number has three digits. Saving an A.1 row of this partner pads it to ten,
        // which the test of the bad date reads back as 0000000123.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', '123')"));
        // The VAT is 23 % of the base: 100 gives 23, 200 gives 46, 300 gives 69. Because FV2 has
        // the lower ID, a list in order of entry differs from one in order of invoice numbers. FV3
        // is posted on 2 April, so it stays out of March and is the whole of A.1 once the period
        // is April.
        faktura(1, "FV2", "2025-03-10", 100, 23);
        faktura(2, "FV1", "2025-03-20", 200, 46);
        faktura(3, "FV3", "2025-04-02", 300, 69);
        // V1 has Prijem 0 and a supplier number, P1 has Prijem 1 and none. With their VAT lines
        // below they account for the single rows the first test expects in B31 and D1.
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (1, ?, 0, 'V1', 'SK2020654321', '2025-03-12', '2025-03-12'),"
                               " (2, ?, 1, 'P1', NULL, '2025-03-13', '2025-03-13')"),
                {kPokladna, kPokladna});
        // A VAT line finds its document by the book and the document's ID together. The IDs 1 and
        // 2 exist among the invoices too, so a wrong book number here would hang the cash amounts
        // on FV2 and FV1.
        riadok(kPokladna, 1, "22", 50, 11.5);
        riadok(kPokladna, 2, "03", 30, 6.9);
    }

    // The master connection belongs to an object that outlives the fixture. Without the disconnect
    // it would still point at this test's Master.add when the next test starts.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The committed pictures, copied beside the program as the installation does.
    void obrazky()
    {
        // MARLIT_DIST_DIR is a string literal given by the build and is joined with the path at
        // compile time. The ASSERT macros below leave a function by a plain return, so this helper
        // has to stay void.
        const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/Images/kvdph/2025"));
        const QStringList subory = dist.entryList({QStringLiteral("*.jpg")}, QDir::Files);
        // The full set is counted before copying, since the form refuses to open when one picture
        // is absent. A picture dropped from the shipped folder then fails here, near its cause,
        // and not in some later check of the layout.
        ASSERT_EQ(subory.size(), 11);
        for (const QString& s : subory) {
            QFile f(dist.filePath(s));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("Images/kvdph/2025/") + s, f.readAll());
        }
    }

    // Writes the organisation into the master database and can be called again within a test to
    // change it. SetUp makes the first call; later ones overwrite the settings before another form
    // is opened. A null supisne or an empty orientacne stands for a house number with that part
    // missing.
    void organizacia(const QString& nazov, const QString& orientacne, const QVariant& supisne = 1540,
                     const QString& iban = QString())
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // The database file is created on the first call of a test. Later calls find it and just
        // reconnect and save the new values.
        if (!QFile::exists(path))
            ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                                        {QStringLiteral("Nazov"), nazov},
                                        {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                        {QStringLiteral("SupisneCislo"), supisne},
                                        {QStringLiteral("OrientacneCislo"), orientacne},
                                        {QStringLiteral("Iban"), iban},
                                        {QStringLiteral("Psc"), QStringLiteral("81101")},
                                        {QStringLiteral("Obec"), QStringLiteral("Bratislava")}});
    }

    // An issued invoice posted on a day, with one VAT line of type "03".
    void faktura(int id, const char* cislo, const char* zauctovana, double zaklad, double dan)
    {
        // Number, variable symbol and document number all get the same text, and the issue date
        // equals the posting date. A test may therefore look for the invoice by "FV1" in whichever
        // of these columns a section shows. Book 51 is the one for issued invoices, 50 the one for
        // received.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, 51, ?, ?, ?, ?, ?, 1, 0, 0, 0)"),
                {id, QString::fromLatin1(cislo), QString::fromLatin1(cislo), QString::fromLatin1(cislo),
                 QString::fromLatin1(zauctovana), QString::fromLatin1(zauctovana)});
        riadok(51, id, "03", zaklad, dan);
    }

    // Adds one VAT line to a document that the caller has inserted or will insert under the same
    // book and ID. The tax is stored as passed and not computed, so the caller keeps base and tax
    // in step with the fixed rate of 23, for example 15000 and 3450.
    void riadok(int kniha, int doklad, const char* typ, double zaklad, double dan)
    {
        // The ID is the highest one plus one, and COALESCE turns the NULL of an empty table into
        // 0, so the first line gets ID 1. Callers need not number the lines themselves.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, 1, 23, ?, ?, 0, 0)"),
                {kniha, doklad, QString::fromLatin1(typ), zaklad, dan});
    }

    // Opens the form as a user would and returns it filled. The tables are built when the form is
    // shown and activated, not in the constructor, hence showActive and the round of events before
    // it is handed out. The caller owns the form; destroying it also removes its temporary section
    // tables.
    std::unique_ptr<TFKonVykDph2025> otvorit()
    {
        auto form = std::make_unique<TFKonVykDph2025>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // The error boxes shown since the last call.
    QStringList chyby()
    {
        // takeShown() empties the log, so lines of other kinds, such as previews or information
        // boxes, are lost when this is called. A test that wants those must call db.takeShown()
        // itself and leave this helper out.
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")) || line.startsWith(QLatin1String("error: ")))
                out << line;
        return out;
    }

    // Looks the action up by its object name and returns null when there is none. Triggering the
    // returned action takes the same way as the menu, including that a disabled action does
    // nothing.
    static QAction* akcia(const TFKonVykDph2025& form, const char* name)
    {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    // The grid of a section shown and given the focus.
    static QTableView* gridSFokusom(TFKonVykDph2025& form, const char* kod, int row)
    {
        // The grid sits two levels below its page, so the page is reached through the parent's
        // parent. It has to be the current page before setFocus, since a widget on a hidden page
        // does not get the focus. The row is chosen last, in the grid's own order: row 0 of A1 is
        // FV1, row 1 is FV2.
        QTableView* g = form.grid(QString::fromLatin1(kod));
        form.PageControl1->setCurrentWidget(g->parentWidget()->parentWidget());
        g->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        g->setCurrentIndex(g->model()->index(row, 0));
        return g;
    }

    // Counts in the SQL table and not in the model, so a row still being typed is not included.
    // The table name begins with # and therefore needs the double quotes.
    int riadkyTabulky(const char* kod)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM temp.\"#TempTbTable%1\"").arg(QString::fromLatin1(kod)))
            .toInt();
    }
};

// ---- the first opening -------------------------------------------------------------------

TEST_F(KonVykDph2025Test, FirstOpeningFillsTheHeaderAndTheSectionsOfTheMonth)
{
    // The plain case the other tests build on. No message may appear, which means that the
    // settings and books of SetUp pass everything the opening checks.
    auto form = otvorit();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(form->ExportdoXMLeDane1->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kontrolný výkaz daň z pridanej hodnoty"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);

    EXPECT_EQ(form->Edit_ICDPH->text(), QString::fromLatin1(kDic));
    EXPECT_EQ(form->Edit_Meno->text(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(form->Edit_Ulica->text(), QStringLiteral("Hlavná"));
    // SupisneCislo 1540 and OrientacneCislo 12 joined by a slash.
    EXPECT_EQ(form->Edit_Cislo->text(), QStringLiteral("1540/12"));
    EXPECT_EQ(form->Edit_PSC->text(), QStringLiteral("81101"));
    EXPECT_EQ(form->Edit_Obec->text(), QStringLiteral("Bratislava"));
    // The accounting month was set as "3" and is shown with two digits. A statement is for a month
    // or a quarter, so the quarter stays empty when the month is given.
    EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("03"));
    EXPECT_EQ(form->Edit_Stvrtrok->text(), QString());
    EXPECT_EQ(form->Edit_Rok->text(), QStringLiteral("2025"));
    EXPECT_TRUE(form->CheckBox_DrRiad->isChecked());
    EXPECT_FALSE(form->CheckBox_DrOpr->isChecked() || form->CheckBox_DrDod->isChecked());
    // The period runs to the first day of the following month, so March is 01.03.2025 to
    // 01.04.2025. The same two values for April are checked in the test of "Načítať".
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));
    EXPECT_EQ(form->getTmTo(), QStringLiteral("01.04.2025"));

    // A.1 from the books of March, in the order of the invoice numbers.
    QTableView* a1 = form->grid(QStringLiteral("A1"));
    ASSERT_TRUE(a1->model());
    EXPECT_EQ(a1->model(), form->model(QStringLiteral("A1")));
    EXPECT_EQ(testsupport::columnTexts(a1, QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV1"), QStringLiteral("FV2")}));
    // The bases follow the invoices: FV1 has 200 and FV2 has 100. Checking a second and a third
    // column shows that whole rows were sorted and not just the numbers.
    EXPECT_EQ(testsupport::columnTexts(a1, QStringLiteral("ZakladDane")),
              (QStringList{QStringLiteral("200.00"), QStringLiteral("100.00")}));
    EXPECT_EQ(testsupport::columnTexts(a1, QStringLiteral("DtVyst")),
              (QStringList{QStringLiteral("20.03.2025"), QStringLiteral("10.03.2025")}));
    for (const char* kod : {"B31", "D1"})
        EXPECT_EQ(form->model(QString::fromLatin1(kod))->rowCount(), 1) << kod;
    EXPECT_EQ(form->model(QStringLiteral("D2"))->rowCount(), 0);
    EXPECT_EQ(form->tabulka(QStringLiteral("A1"))->tableName(), QStringLiteral("#TempTbTableA1"));
}

// The header the settings give: the house number without an empty part
// and its separator, "SK" as the state of a Slovak organisation (the
// country of its IBAN, Slovakia while it has none) unless one is stored.
TEST_F(KonVykDph2025Test, TheHeaderOfTheSettings)
{
    // Each case gives the parts of the house number and the IBAN, then the two edits expected from
    // them. With 1540 and no street number the result is "1540" without the slash; the Czech IBAN
    // leaves the state empty instead of "SK".
    const struct {
        const char* what;
        QVariant supisne;
        const char* orientacne;
        const char* iban;
        const char* cislo;
        const char* stat;
    } cases[] = {
        {"both numbers, no IBAN", 1540, "12", "", "1540/12", "SK"},
        {"no register number, Slovak IBAN", QVariant(), "12", "SK3112000000198742637541", "12", "SK"},
        {"no street number, Czech IBAN", 1540, "", "CZ6508000000192000145399", "1540", ""},
        {"neither", QVariant(), "", "", "", "SK"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        organizacia(QStringLiteral("Firma s.r.o."), QString::fromLatin1(k.orientacne), k.supisne,
                    QString::fromLatin1(k.iban));
        auto form = otvorit();
        EXPECT_EQ(form->Edit_Cislo->text(), QString::fromLatin1(k.cislo));
        EXPECT_EQ(form->Edit_Stat->text(), QString::fromLatin1(k.stat));
        // The form is destroyed first and its INI file deleted after it. In this order nothing one
        // case stored can be read as a stored header by the next.
        form.reset();
        QFile::remove(TFKonVykDph2025::iniFileName());
    }

    // A state stored in the INI file stays the bookkeeper's.
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"));
    // The settings alone would give "SK" here, as this organisation has no IBAN. The longer text
    // in the edit therefore proves that the stored value came first.
    ini::IniFile(TFKonVykDph2025::iniFileName()).writeString("Stat", "Stat", "Slovenská republika");
    EXPECT_EQ(otvorit()->Edit_Stat->text(), QStringLiteral("Slovenská republika"));
}

// Holds the form to the names and measures other code depends on: object names for findChild,
// positions over the header picture, captions, and the widths that make the grid columns line up
// with the section pictures.
TEST_F(KonVykDph2025Test, FormLayoutMenuAndPages)
{
    auto form = otvorit();
    ASSERT_EQ(form->PageControl1->count(), 10);
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("A1 "));
    EXPECT_EQ(form->PageControl1->tabText(5), QStringLiteral("B32 "));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    // The menus are found through QWidget as well, because QMenuBar and QMenu are widgets.
    // findChild gives null for a name that is missing, and the name is printed with the failure.
    for (const char* name : {"ScrollBox1", "Panel_Str1_Main", "Image_Header", "Panel_PageControl", "PageControl1",
                             "ImageA1", "ImageD2", "Panel_A1", "Panel_D2", "DBGrid_A1", "DBGrid_D2", "Button1",
                             "Edit_ICDPH", "Edit_EMail", "CheckBox_DrDod", "MainMenu1", "PopupMenu1"})
        EXPECT_TRUE(form->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(form->ScrollBox1->widget()->width(), 1240);
    // The edits lie over the header picture at fixed places. Picture size and edit position are
    // both compared with the form's own static functions, so the two have to be changed together.
    EXPECT_EQ(form->Image_Header->pixmap().size(), TFKonVykDph2025::velkostHlavicky());
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("ImageB32"))->pixmap().isNull());
    EXPECT_EQ(form->Edit_ICDPH->geometry(), TFKonVykDph2025::polohaHlavicky(QStringLiteral("Edit_ICDPH")));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Načítať"));
    // Both exist but are hidden. CheckBox_Tlac appears when the design mode of the print reports
    // is switched on before the form opens, as the test of the design box shows.
    EXPECT_FALSE(form->Button2->isVisible());
    EXPECT_FALSE(form->CheckBox_Tlac->isVisible());

    ASSERT_TRUE(akcia(*form, "lac1") && akcia(*form, "ExportdoXMLeDane1") && akcia(*form, "Koniec1"));
    EXPECT_EQ(akcia(*form, "lac1")->text(), QStringLiteral("Tlač"));
    EXPECT_TRUE(akcia(*form, "lac1")->isEnabled()); // the sections are built
    EXPECT_EQ(akcia(*form, "ExportdoXMLeDane1")->text(), QStringLiteral("Export do XML (eDane)"));
    EXPECT_EQ(form->Vymaza1->text(), QStringLiteral("Vymazať - riadok"));

    // The columns under the section picture: no titles of their own, the
    // picture's widths and alignments, not movable.
    struct Stlpec {
        int column;
        int width;
        Qt::Alignment alignment;
    };
    // A sample of columns with their widths in pixels, not the full layout. A section may occur
    // more than once, which is why this is a list of pairs and not a map.
    const QList<QPair<const char*, Stlpec>> stlpce = {
        {"A1", {0, 140, Qt::AlignHCenter}}, {"A1", {3, 155, Qt::AlignRight}}, {"A2", {8, 120, Qt::AlignHCenter}},
        {"B32", {0, 195, Qt::AlignRight}},  {"B32", {3, 220, Qt::AlignHCenter}}, {"C1", {11, 86, Qt::AlignHCenter}},
        {"D2", {4, 216, Qt::AlignHCenter}}};
    for (const auto& [kod, s] : stlpce) {
        QTableView* g = form->grid(QString::fromLatin1(kod));
        ASSERT_TRUE(g && g->model()) << kod;
        EXPECT_EQ(g->columnWidth(s.column), s.width) << kod << s.column;
        // The title is two spaces and not empty: the section picture above the grid already
        // carries the captions.
        EXPECT_EQ(g->model()->headerData(s.column, Qt::Horizontal).toString(), QStringLiteral("  "));
        // The model returns the alignment as a number that may also hold a vertical part. The mask
        // cuts that off, so just left, centre or right is compared.
        EXPECT_EQ(Qt::Alignment(g->model()->headerData(s.column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                      & Qt::AlignHorizontal_Mask,
                  s.alignment)
            << kod << s.column;
        EXPECT_FALSE(g->horizontalHeader()->sectionsMovable());
    }
    EXPECT_EQ(form->grid(QStringLiteral("C1"))->model()->columnCount(), 12);

    // Every cell on mint green; the current one shows the selection.
    QTableView* a1 = form->grid(QStringLiteral("A1"));
    // The viewport is painted into an image and one pixel is read. Cell (1, 1) is outside row 0,
    // and a point three pixels in from its corner keeps clear of the cell's edge, so the colour
    // found is the background.
    const QImage obraz = a1->viewport()->grab().toImage();
    const QRect bunka = a1->visualRect(a1->model()->index(1, 1));
    EXPECT_EQ(QColor(obraz.pixel(bunka.topLeft() + QPoint(3, 3))), kMint);
}

// The form is never shown, so FormResize is called by hand after each resize; a hidden window gets
// its resize event later. The maximised state is taken off first, because the sizes set here are
// to be the window's real ones.
TEST_F(KonVykDph2025Test, ResizeCentresTheScrollBoxAndGivesTheSectionsTheRest)
{
    TFKonVykDph2025 form;
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 900);
    form.FormResize();
    // The box is at most 1256 wide, 16 more than its 1240 wide content. In a window of 1400 that
    // leaves 144, so it starts at 72. The height is the window's less 60, here 840.
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(72, 0, 1256, 840));
    EXPECT_EQ(form.Panel_PageControl->height(), 900 - TFKonVykDph2025::velkostHlavicky().height() - 60);
    EXPECT_EQ(form.Panel_PageControl->y(), TFKonVykDph2025::velkostHlavicky().height());
    form.resize(1000, 700);
    form.FormResize();
    // 1256 no longer fits into 1000, so the box takes the width less a margin of 10 on both sides,
    // 980, and starts at 10. The height is again 700 less 60.
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(10, 0, 980, 640));
}

// execModal() blocks until the form closes, so what happens inside is queued beforehand. The
// handler gets the running form, notes whether the sections are filled, types an address and
// leaves through the menu. The captured flag stays valid because the handler runs within
// execModal().
TEST_F(KonVykDph2025Test, ExecModalRunsTheFormAndItsCloseStoresTheHeader)
{
    TFKonVykDph2025 form;
    bool naplneny = false;
    testsupport::answerDialog([&naplneny](QDialog& dialog) {
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        auto& f = static_cast<TFKonVykDph2025&>(dialog);
        naplneny = f.model(QStringLiteral("A1")) && f.model(QStringLiteral("A1"))->rowCount() == 2;
        f.Edit_EMail->setText(QStringLiteral("dph@firma.sk"));
        f.Koniec1->trigger();
    });
    // Leaving through Koniec1 counts as Rejected. That is the normal end of this form and no sign
    // of a failure.
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_TRUE(naplneny);
    EXPECT_TRUE(db.takeShownKinds().contains(QStringLiteral("TFKonVykDph2025")));
    EXPECT_EQ(ini::IniFile(TFKonVykDph2025::iniFileName()).readString("EMail", "EMail"), QStringLiteral("dph@firma.sk"));
}

// Without the table of VAT lines the first section cannot be built. The build stops there with a
// single box instead of one for each section, and the header, filled before the sections, keeps
// its values.
TEST_F(KonVykDph2025Test, AFailingBuildIsShownWithItsTrailAndTheFormStaysOpen)
{
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // The message carries the path of calls down to the step that failed, so the box tells which
    // section was being built.
    EXPECT_TRUE(shown[0].contains(QLatin1String(">>TFKonVykDph2025.createTableA1"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QLatin1String("???"))) << shown[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Edit_ICDPH->text(), QString::fromLatin1(kDic));
    EXPECT_EQ(form->tabulka(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(form->grid(QStringLiteral("A1"))->model(), nullptr);
    // Without sections there is nothing to export: no dialog, no file.
    EXPECT_FALSE(form->ExportdoXMLeDane1->isEnabled());
    // The handler is called directly because trigger() on the disabled action would do nothing.
    // This tests the handler's own check for missing sections, which must hold even when it is
    // reached in another way.
    form->ExportdoXMLeDane1Click();
    EXPECT_TRUE(db.takeShownKinds().isEmpty());

    // "Načítať" tries again and says so again.
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    // The header is complete, so the press gets past the header check and fails in the build
    // again. One box per attempt is expected, and the period stays March.
    form->Button1Click();
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));
}

// ---- activations and "Načítať" --------------------------------------------------------------

TEST_F(KonVykDph2025Test, ALaterActivationKeepsTheTypedRows)
{
    // The row is changed and posted, so the change is in the table when the activation is
    // repeated. A rebuild from the books would lose the typed KodOpr, and a refill of the header
    // would bring the postcode back.
    auto form = otvorit();
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    ASSERT_TRUE(a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("KodOpr"))), QStringLiteral("1")));
    ASSERT_TRUE(a1->post());

    // An error box takes the activation away; coming back refills nothing.
    form->Edit_PSC->clear();
    // The empty postcode fails the header check, which runs before anything is rebuilt. The model
    // pointer taken above therefore stays valid through this call.
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    // Hiding and showing the form again gives it a second activation. The same model pointer
    // afterwards proves that the sections were not built a second time.
    form->hide();
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Edit_PSC->text(), QString());
    EXPECT_EQ(form->model(QStringLiteral("A1")), a1);
    EXPECT_EQ(a1->value(0, QStringLiteral("KodOpr")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(chyby().isEmpty());
}

// The month is already changed to 04 when the cleared number fails the check. Neither the period
// nor the tables may follow the new month until the whole header passes; then both move together.
TEST_F(KonVykDph2025Test, NacitatChecksTheHeaderFirstAndThenReadsTheNewPeriod)
{
    auto form = otvorit();
    // Drops whatever the opening has logged, so that the list compared below holds just the result
    // of the click.
    db.takeShown();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    form->Edit_ICDPH->clear();
    form->Edit_Mesiac->setText(QStringLiteral("04"));
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Idennt. čislo: "))});
    // A refusal puts the cursor into the edit at fault and marks it as failed, so the user can
    // correct it at once.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_ICDPH);
    EXPECT_EQ(form->Edit_ICDPH->state(), ui::FieldEdit::State::Failed);
    // The tables stay those of March.
    EXPECT_EQ(testsupport::columnTexts(form->grid(QStringLiteral("A1")), QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV1"), QStringLiteral("FV2")}));
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));

    // With the number back and the month still 04, the second click succeeds: the period becomes
    // April and FV3, posted on 2 April, replaces the two invoices of March.
    form->Edit_ICDPH->setText(QString::fromLatin1(kDic));
    form->Button1Click();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.04.2025"));
    EXPECT_EQ(form->getTmTo(), QStringLiteral("01.05.2025"));
    EXPECT_EQ(testsupport::columnTexts(form->grid(QStringLiteral("A1")), QStringLiteral("CisloFakt")),
              QStringList{QStringLiteral("FV3")});
}

// ---- the grids -------------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, ARowWithABadDateIsRefusedAndStaysInEdit)
{
    // setData puts the row into edit, and the Down key then tries to leave it. That attempt is
    // what sets off the row check; typing alone reports nothing.
    auto form = otvorit();
    QTableView* grid = gridSFokusom(*form, "A1", 0);
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    db.takeShown();
    ASSERT_TRUE(a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("DtVyst"))), QStringLiteral("99.99.2025")));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(chyby(), QStringList{chybaRiadku(QStringLiteral("A1"), QStringLiteral("Dátum dodania tovaru ..."))});
    // After the refusal the typed values and the edit state are kept and the cursor stays on row
    // 0, so the user can mend the row instead of typing it again.
    EXPECT_EQ(a1->editState(), ui::WorkTableModel::EditState::Edit);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Mended, the row is written as the grid leaves it, its partner's VAT
    // number filled with zeros.
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("DtVyst"))), QStringLiteral("21.03.2025"));
    // The rate is given as text, as an editor would give it. The type check at the end makes sure
    // that it reaches the table as a whole number and not as the text "20".
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("SadzbaDane"))), QStringLiteral("20"));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_FALSE(a1->isEditing());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Read from the table and not from the model, to see what was really written when the row was
    // left.
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM temp.\"#TempTbTableA1\" WHERE CisloFakt = 'FV1'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("DtVyst").toString(), QStringLiteral("21.03.2025"));
    EXPECT_EQ(rows[0].value("ICDPH").toString(), QStringLiteral("0000000123"));
    EXPECT_EQ(rows[0].value("SadzbaDane").toInt(), 20);
    EXPECT_EQ(rows[0].value("SadzbaDane").typeId(), QMetaType::LongLong);
}

// A new row goes through three ends here: Down on an empty new row adds no further one, leaving it
// empty removes it without a message, and leaving it filled checks and writes it.
TEST_F(KonVykDph2025Test, DownOnTheLastRowAddsARowAndAnEmptyOneGoesAgain)
{
    auto form = otvorit();
    QTableView* grid = gridSFokusom(*form, "A1", 1);
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    testsupport::pressKey(grid, Qt::Key_Down);
    ASSERT_EQ(a1->rowCount(), 3);
    EXPECT_EQ(a1->editState(), ui::WorkTableModel::EditState::Insert);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    testsupport::pressKey(grid, Qt::Key_Down); // no second empty row
    EXPECT_EQ(a1->rowCount(), 3);

    // Left as it came, the new row is no row.
    testsupport::pressKey(grid, Qt::Key_Up);
    EXPECT_EQ(a1->rowCount(), 2);
    EXPECT_FALSE(a1->isEditing());

    // Filled in, it is checked and written when the grid leaves it.
    testsupport::pressKey(grid, Qt::Key_Insert);
    ASSERT_EQ(a1->editState(), ui::WorkTableModel::EditState::Insert);
    // The place of the new row is asked for, as it need not be the last one. The Insert key was
    // pressed in the middle of the list, after the Up key.
    const int row = a1->editRow();
    // The values satisfy the row check: a ten digit number, a date of March, and 2.3 as 23 % of
    // 10.
    for (const auto& [pole, hodnota] :
         {std::pair{"ICDPH", "2020999999"}, std::pair{"CisloFakt", "FV0"}, std::pair{"DtVyst", "05.03.2025"},
          std::pair{"ZakladDane", "10"}, std::pair{"SumaDane", "2.3"}, std::pair{"SadzbaDane", "23"}})
        a1->setData(a1->index(row, a1->fieldIndex(QString::fromLatin1(pole))), QString::fromLatin1(hodnota));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(riadkyTabulky("A1"), 3);
    // Once written, the row takes its place by invoice number. FV0 therefore comes first, wherever
    // it was typed.
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV0"), QStringLiteral("FV1"), QStringLiteral("FV2")}));
}

// The whole log is compared and not just the errors, so a confirmation box would fail the test
// too. The deletion is counted in the table, which shows that it was carried out there and not
// only in the view.
TEST_F(KonVykDph2025Test, DelInTheGridDeletesTheCurrentRowWithoutAQuestion)
{
    auto form = otvorit();
    QTableView* grid = gridSFokusom(*form, "A1", 0);
    db.takeShown();
    testsupport::pressKey(grid, Qt::Key_Delete);
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(riadkyTabulky("A1"), 1);
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("CisloFakt")), QStringList{QStringLiteral("FV2")});

    // The pop-up command does the same for the grid that has the focus.
    form->Vymaza1->trigger();
    EXPECT_EQ(riadkyTabulky("A1"), 0);
    form->Vymaza1->trigger(); // nothing left: nothing happens
    EXPECT_TRUE(chyby().isEmpty());

    // Without a grid in focus the command leaves the rows alone.
    form->PageControl1->setCurrentIndex(8);
    // The command works on the grid that has the focus. With the cursor in a header edit there is
    // none, and the row of D1 must stay although its page is the one shown.
    form->Edit_Meno->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    form->Vymaza1->trigger();
    EXPECT_EQ(riadkyTabulky("D1"), 1);
}

// ---- the header edits ------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, LeavingAHeaderEditChecksItOnThePageA1Only)
{
    auto form = otvorit();
    db.takeShown();
    // leaveEdit() enters the text and moves the focus to the edit given last. Leaving is what
    // starts the check, and it also pads the month from "1" to "01".
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("1"), form->Edit_Rok);
    EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("01"));
    EXPECT_TRUE(chyby().isEmpty());

    // Between month and quarter the period waits.
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("05"), form->Edit_Stvrtrok);
    // Month 05 and quarter 2 are both filled now, which would not do as a period. No message may
    // come while the focus moves between these two edits, since the user has to pass through this
    // state to change from one to the other.
    testsupport::leaveEdit(form->Edit_Stvrtrok, QStringLiteral("2"), form->Edit_Mesiac);
    EXPECT_TRUE(chyby().isEmpty());
    // With the month emptied the quarter 2 stands alone, so leaving the pair for the year passes.
    testsupport::leaveEdit(form->Edit_Mesiac, QString(), form->Edit_Rok);
    EXPECT_TRUE(chyby().isEmpty());
    // There is no quarter 5. The pair shares one message, and the focus goes to the month, the
    // first of the two, although the wrong value was typed in the quarter.
    testsupport::leaveEdit(form->Edit_Stvrtrok, QStringLiteral("5"), form->Edit_Rok);
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Mesiac alebo Štvrťrok: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Mesiac);

    testsupport::leaveEdit(form->Edit_Stvrtrok, QString(), form->Edit_Mesiac);
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("03"), form->Edit_PSC);
    EXPECT_TRUE(chyby().isEmpty());
    // Seven digits are too many for a postcode. The print tests use 811011, so six still pass.
    testsupport::leaveEdit(form->Edit_PSC, QStringLiteral("8110112"), form->Edit_Obec);
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    EXPECT_EQ(form->Edit_PSC->state(), ui::FieldEdit::State::Failed);

    // Another page shown: no message now.
    form->PageControl1->setCurrentIndex(3);
    // The year "25" is not a valid one, yet with another page in front it is accepted without a
    // box for the moment.
    testsupport::leaveEdit(form->Edit_Rok, QStringLiteral("25"), form->Edit_Meno);
    EXPECT_TRUE(chyby().isEmpty());
}

// Settings without the seat's address: "Načítať" names every part missing
// at once, and the user fills them in any order, the parts still missing
// red; only leaving the address with a part empty refuses it on the spot.
TEST_F(KonVykDph2025Test, TheRefusalNamesEveryMissingPartOfTheAddress)
{
    // Overwrites the settings from SetUp before the form reads them. The IBAN is not touched and
    // stays empty, so the state is still filled as "SK" and is not among the missing parts.
    DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                                    {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                    {QStringLiteral("Ulica"), QString()},
                                    {QStringLiteral("SupisneCislo"), QVariant()},
                                    {QStringLiteral("OrientacneCislo"), QString()},
                                    {QStringLiteral("Psc"), QString()},
                                    {QStringLiteral("Obec"), QString()}});
    auto form = otvorit();
    ASSERT_EQ(form->Edit_Stat->text(), QStringLiteral("SK"));
    db.takeShown();
    // Lists the edits marked as failed by their object names. The order is that of the loop, not
    // that of the failures, so the expected lists can be written in form order.
    const auto stav = [&form] {
        QStringList out;
        for (ui::FieldEdit* e : {form->Edit_Ulica, form->Edit_Cislo, form->Edit_PSC, form->Edit_Obec, form->Edit_Stat})
            if (e->state() == ui::FieldEdit::State::Failed)
                out << e->objectName();
        return out;
    };
    const QString sprava = CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!");

    testsupport::clickHeld(form->Button1);
    // One box holds all missing parts, a line for each, and the solution code appears once at the
    // end. The street is empty as well but is not named: it may be missing.
    EXPECT_EQ(chyby(), QStringList{QStringLiteral("ErrorBox: Číslo: ") + sprava + QStringLiteral("\nPSČ: ") + sprava
                                   + QStringLiteral("\nObec: ") + sprava + QStringLiteral(" Kód riešenia:001")});
    // With several parts missing, the cursor goes to the first of them.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
    EXPECT_EQ(stav(), (QStringList{"Edit_Cislo", "Edit_PSC", "Edit_Obec"}));
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));

    // Within the address no part is judged on leaving; an empty one stays red.
    testsupport::clickHeld(form->Edit_Ulica);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Ulica);
    EXPECT_EQ(stav(), (QStringList{"Edit_Cislo", "Edit_PSC", "Edit_Obec"}));
    form->Edit_Ulica->setText(QStringLiteral("Hlavná"));
    testsupport::clickHeld(form->Edit_Obec);
    form->Edit_Obec->setText(QStringLiteral("Bratislava"));
    testsupport::clickHeld(form->Edit_PSC);
    // The postcode is left empty for the number, which is still inside the address, so no box
    // comes. Obec was filled and is no longer red, and Edit_Cislo shows the focus colour although
    // it is empty.
    testsupport::clickHeld(form->Edit_Cislo);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
    EXPECT_EQ(stav(), QStringList{"Edit_PSC"}); // the edit in focus is yellow

    // Left for a field outside the address, an empty part is refused at once.
    testsupport::clickHeld(form->Edit_CisloTelef);
    // The message names the number alone, although the postcode is empty too. On leaving, just the
    // edit being left is judged; the full list comes from "Načítať".
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Číslo: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
    form->Edit_Cislo->setText(QStringLiteral("12"));

    // One part left: the refusal names it alone.
    testsupport::clickHeld(form->Button1);
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_PSC);
    EXPECT_EQ(stav(), QStringList{"Edit_PSC"});
    form->Edit_PSC->setText(QStringLiteral("81101"));
    testsupport::clickHeld(form->Button1);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(stav().isEmpty());
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));
    // The postcode typed in is in the form but not in the INI file, even though the header has
    // passed its check. The form is still open at this point.
    EXPECT_EQ(ini::IniFile(TFKonVykDph2025::iniFileName()).readString("Psc", "Psc"), QString());
}

// Goes through the keyboard handling of the header: colour by focus, Return and Down to the next
// edit, Up to the previous one, the filter on typed characters, and the two steps of Esc.
TEST_F(KonVykDph2025Test, EditColoursAndKeys)
{
    auto form = otvorit();
    EXPECT_EQ(form->Edit_Ulica->palette().color(QPalette::Base), kMint);
    form->Edit_Ulica->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Edit_Ulica->palette().color(QPalette::Base), QColor(Qt::yellow));
    testsupport::pressKey(form->Edit_Ulica, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);
    EXPECT_EQ(form->Edit_Ulica->palette().color(QPalette::Base), kMint);
    testsupport::pressKey(form->Edit_Cislo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_PSC);
    testsupport::pressKey(form->Edit_PSC, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Cislo);

    // Digits only in the number edits, up to their length.
    const auto napisat = [](QLineEdit* e, const QString& text, bool oznacit) {
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (oznacit)
            e->selectAll();
        else
            e->end(false);
        const QChar c = text.at(0);
        // Qt's key codes for Latin letters are those of the capital letters, so "x" is sent with
        // the code of "X" while the typed text stays lower case.
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, text);
        QApplication::sendEvent(e, &press);
        return e->text();
    };
    // The year takes no letter, and with four digits it is full, so "6" is refused at the end.
    // With the whole text selected there is room, and the result is "6".
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("x"), false), QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("6"), false), QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("6"), true), QStringLiteral("6"));
    // The year is made whole again before the focus moves on. Otherwise leaving the edit with "6"
    // would fail the header check and disturb the rest of the test.
    form->Edit_Rok->setText(QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Stvrtrok, QStringLiteral("a"), false), QString());
    // The number already has its ten digits and takes no more. The name below has no such filter,
    // so the letter is added.
    EXPECT_EQ(napisat(form->Edit_ICDPH, QStringLiteral("1"), false), QString::fromLatin1(kDic));
    EXPECT_EQ(napisat(form->Edit_Meno, QStringLiteral("x"), false), QStringLiteral("Firma s.r.o.x"));

    // Esc leaves the edit unchecked; a second Esc from the scroll box closes.
    form->Edit_ICDPH->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    form->Edit_ICDPH->clear();
    db.takeShown();
    // The edit is empty and would be refused on an ordinary leave. Esc moves the focus to the
    // scroll box without the check, so the user can get out of a field that cannot be filled.
    testsupport::pressKey(form->Edit_ICDPH, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->ScrollBox1);
    EXPECT_TRUE(form->isVisible());
    testsupport::pressKey(form->ScrollBox1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// setChecked() does not emit clicked(), while click() does. The first call may therefore leave two
// boxes ticked, which the form needs when it sets them itself, and the next click clears the
// others.
TEST_F(KonVykDph2025Test, KindBoxesAreExclusiveOnTheUsersClicksOnly)
{
    auto form = otvorit();
    form->CheckBox_DrDod->setChecked(true); // by the program: the others stay
    EXPECT_TRUE(form->CheckBox_DrRiad->isChecked());
    form->CheckBox_DrOpr->click();
    EXPECT_FALSE(form->CheckBox_DrRiad->isChecked() || form->CheckBox_DrDod->isChecked());
    // A second click on the same box takes its tick off and sets no other. All three can thus be
    // empty, a state that radio buttons would not allow, and the header check has to refuse it.
    form->CheckBox_DrOpr->click();
    EXPECT_FALSE(form->CheckBox_DrRiad->isChecked() || form->CheckBox_DrOpr->isChecked()
                 || form->CheckBox_DrDod->isChecked());
    db.takeShown();
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Druh kontrolného výkazu: "))});
}

// ---- the stored header ------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, TheHeaderComesBackFromTheIniFileButTheYearIsTheOpenOne)
{
    {
        // The blocks limit the life of each form, so the first is closed and destroyed before the
        // INI file is read and the second form opens. The values set here all differ from those
        // the settings would give.
        auto form = otvorit();
        form->Edit_CisloTelef->setText(QStringLiteral("0905123456"));
        form->Edit_EMail->setText(QStringLiteral("dph@firma.sk"));
        form->Edit_Stat->setText(QStringLiteral("Slovensko"));
        form->Edit_Mesiac->setText(QStringLiteral("07"));
        form->CheckBox_DrOpr->click();
        akcia(*form, "Koniec1")->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    {
        ini::IniFile ini(TFKonVykDph2025::iniFileName());
        EXPECT_TRUE(TFKonVykDph2025::iniFileName().endsWith(QLatin1String("/INI/KontVykDPdph12345678.ini")));
        // CheckBox_DrOpr is stored as the number 2. The second opening below ticks the same box
        // from it.
        EXPECT_EQ(ini.readString("DrPr", "DrPr"), QStringLiteral("2"));
        EXPECT_EQ(ini.readString("Obdobie", "Mesiac"), QStringLiteral("07"));
        EXPECT_EQ(ini.readString("CisloTelef", "CisloTelef"), QStringLiteral("0905123456"));
        EXPECT_EQ(ini.readString("Nazov", "Nazov"), QStringLiteral("Firma s.r.o."));
        // A year stored by hand is not taken.
        ini.writeString("Obdobie", "Rok", "2019");
    }
    {
        auto form = otvorit();
        EXPECT_EQ(form->Edit_CisloTelef->text(), QStringLiteral("0905123456"));
        EXPECT_EQ(form->Edit_EMail->text(), QStringLiteral("dph@firma.sk"));
        EXPECT_EQ(form->Edit_Stat->text(), QStringLiteral("Slovensko"));
        EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("07"));
        EXPECT_EQ(form->Edit_Rok->text(), QStringLiteral("2025"));
        // The period is built from the stored month 07 and the open year 2025, not from the
        // accounting month 3 of SetUp nor from the 2019 written by hand.
        EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.07.2025"));
        EXPECT_FALSE(form->CheckBox_DrRiad->isChecked());
        EXPECT_TRUE(form->CheckBox_DrOpr->isChecked());
        EXPECT_FALSE(form->CheckBox_DrDod->isChecked());
        // None ticked: the stored kind stays.
        form->CheckBox_DrOpr->click();
        form->close();
    }
    // Closing with no box ticked leaves the old entry in place, so the next opening still ticks
    // CheckBox_DrOpr.
    EXPECT_EQ(ini::IniFile(TFKonVykDph2025::iniFileName()).readString("DrPr", "DrPr"), QStringLiteral("2"));
    // The form's tables are gone with it.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"
                                      " AND name LIKE '#TempTbTable%'"))
                  .toInt(),
              0);
}

// ---- the export -------------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, ExportHandsTheHeaderAndTablesToTheDialogWhichWritesTheFile)
{
    auto form = otvorit();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    // The first form kind was ticked at opening; the click moves the tick to CheckBox_DrDod, so
    // the export runs with another kind than the default.
    form->CheckBox_DrDod->click();
    // A row in edit is written first.
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    // The row is left in edit on purpose, with no post(). The export must write it before it reads
    // the tables, and the check of isEditing() after the run confirms that.
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("KodOpr"))), QStringLiteral("2"));
    db.takeShown();
    QStringList log;
    testsupport::answerDialog([&log](QDialog& dialog) {
        log << dialog.objectName();
        testsupport::showActive(&dialog);
        // The handler stands for the user: it shows the export dialog and presses its button,
        // which writes kvdph.xml into the test's folder.
        static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
    });
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    EXPECT_EQ(log, QStringList{QStringLiteral("FKontVykDPHCreateXML")});
    const QStringList shown = db.takeShown();
    EXPECT_TRUE(shown.contains(QStringLiteral("information: Uložený"))) << shown.join('\n').toStdString();
    EXPECT_FALSE(a1->isEditing());
    const QByteArray xml = db.folder().readFile(QStringLiteral("kvdph.xml"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains("KVDPH_2025"));
    EXPECT_TRUE(xml.contains("FV1"));
    EXPECT_TRUE(xml.contains("2020123456"));
}

// An import through the customs office, booked as a received invoice of a
// partner without a VAT number, gives a B.2 row the office refuses: the
// export says which document and field, and writes no file. Nothing typed
// in the header: the state of the settings lets the checks pass.
TEST_F(KonVykDph2025Test, AnImportWithoutTheSuppliersVatNumberIsNotExported)
{
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (2, 'Colný úrad Bratislava', NULL)"));
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                           " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                           " VALUES (10, 50, 'PF1', 'PF1', 'JCD-2025/14', '2025-03-05', '2025-03-05', 2, 0, 0, 0)"));
    riadok(50, 10, "21", 1000, 230);
    auto form = otvorit();
    // The row without a number is loaded like any other and the opening does not complain. The
    // refusal belongs to the export.
    ASSERT_EQ(form->model(QStringLiteral("B2"))->rowCount(), 1);
    db.takeShown();
    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
        // Nothing was written, so the dialog is closed by hand as a user would close it after the
        // error.
        dialog.reject();
    });
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // The text counts rows from 1 and names the document by CisloDokladu, JCD-2025/14, not by the
    // invoice number PF1 that was stored beside it.
    EXPECT_TRUE(shown[0].contains(QStringLiteral(
        "Tabuľka B.2, riadok 1, doklad JCD-2025/14, pole \"IČ DPH dodávateľa\" (Dod): chýba\nDoplňte IČ DPH dodávateľa")))
        << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(db.folder().filePath(QStringLiteral("kvdph.xml"))));
    EXPECT_TRUE(form->isVisible());
}

// "sto" is no number, so the row cannot be written. No answer for a dialog is queued, and the
// whole log holds just the row's message, which shows that the export dialog was not opened.
TEST_F(KonVykDph2025Test, ARefusedRowStopsTheExportBeforeTheDialog)
{
    auto form = otvorit();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("ZakladDane"))), QStringLiteral("sto"));
    db.takeShown();
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{chybaRiadku(QStringLiteral("A1"), QStringLiteral("Základ dane v eurách"))});
    EXPECT_TRUE(a1->isEditing());
}

// ---- the pictures ------------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, PictureYearIsTheNewestUpToTheAccountingYear)
{
    // Adds the years 2016 and 2017 to the 2025 that SetUp copied. The year 2026 takes 2025, the
    // newest not above it; 2024 skips 2025 and takes 2017; 2015 has nothing at or below it and
    // falls back to the oldest, 2016.
    for (int rok : {2016, 2017})
        db.folder().writeFile(QStringLiteral("Images/kvdph/%1/%1_kv_dph-A1.jpg").arg(rok), QByteArray("x"));
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2026), 2025);
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2024), 2017);
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2015), 2016);
}

// The constructor itself does not fail; execModal() reports the picture and returns Rejected. The
// box names the full path so that the file can be restored, and no INI file is left by a form that
// never opened.
TEST_F(KonVykDph2025Test, AMissingPictureStopsTheOpening)
{
    const QString chyba = db.folder().filePath(QStringLiteral("Images/kvdph/2025/2025_kv_dph-B2.jpg"));
    ASSERT_TRUE(QFile::remove(chyba));
    TFKonVykDph2025 form;
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(shown[0].text.contains(chyba)) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("058"))) << shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(TFKonVykDph2025::iniFileName()));
}

// ---- the print ---------------------------------------------------------------------------------

// What a preview was handed: the records of each data set by its name, and
// the template it loaded.
struct Nahlad {
    // The key is the data set's name, frxDBDataset1 to frxDBDataset11. The first ten are the
    // sections in the order of kodySekcii(), the last is the header.
    QHash<QString, QList<QVariantMap>> sady;
    QString sablona;
    QStringList tlacoveTabulky; // the print's own tables while it is open
};

// Adds what the print needs to the fixture of the form. The catalogue is not installed in SetUp:
// each test that prints calls katalog() itself, as the test of the template choice writes its own.
class KonVykDph2025TlacTest : public KonVykDph2025Test {
protected:
    // The shipped catalogue line and template, as the installation lays them out.
    void katalog()
    {
        for (const char* subor : {"FastReport.ini", "2025_KvDanovePriznanie.xml"})
            kopirovat(QStringLiteral("DefReporty/") + QString::fromLatin1(subor));
    }

    // Copies a shipped file into the test's folder, to the same relative path unless ciel gives
    // another. With ciel the test of the templates makes a picture of 2025 pass for one of 2016.
    void kopirovat(const QString& relativna, const QString& ciel = QString())
    {
        QFile f(QStringLiteral(MARLIT_DIST_DIR "/") + relativna);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relativna.toStdString();
        db.folder().writeFile(ciel.isEmpty() ? relativna : ciel, f.readAll());
    }

    // Lists the print's temporary tables by the beginnings of their names, sorted, so that two
    // lists can be compared. An empty result after a print means that it has cleaned up.
    QStringList tlacoveTabulky()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"
                                                           " AND (name LIKE '#kvdanPriznanie%' OR name LIKE '#kvTlac%')"
                                                           " ORDER BY name")))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    // Answers the next preview: records what it was handed, then runs po.
    void zachytit(Nahlad& nahlad, std::function<void(report::PreviewWindow&)> po = {})
    {
        // Handlers are used up in the order they were pushed, one for each dialog, so two calls of
        // zachytit() serve two prints. The record is filled through a reference and must live
        // until the print is over; po is copied into the handler.
        db.messages().service().pushDialogHandler([this, &nahlad, po](QDialog& dialog) {
            auto& window = static_cast<report::PreviewWindow&>(dialog);
            nahlad.sablona = window.report().templatePath();
            // Read while the preview is open, since the print drops these tables when it ends.
            nahlad.tlacoveTabulky = tlacoveTabulky();
            for (int i = 1; i <= 11; ++i) {
                const QString name = QStringLiteral("frxDBDataset%1").arg(i);
                report::DataSet* sada = window.report().dataSet(name);
                // A data set the report lacks gets no entry at all, so the number of entries in
                // sady tells how many were handed over.
                if (!sada)
                    continue;
                // The records are read through a clone, which leaves the report's own data set at
                // its place for the preview.
                std::unique_ptr<report::DataSet> c = sada->clone();
                QList<QVariantMap>& zaznamy = nahlad.sady[name];
                while (c->next()) {
                    QVariantMap zaznam;
                    const QStringList polia = c->fieldNames();
                    for (int f = 0; f < polia.size(); ++f)
                        zaznam.insert(polia.at(f), c->value(f));
                    zaznamy << zaznam;
                }
            }
            // Runs last, after everything has been recorded. If it throws, as in the test of the
            // failing preview, the record is already complete and the exception goes on to the
            // print.
            if (po)
                po(window);
            return int(QDialog::Rejected);
        });
    }

    // The row ids of every section table.
    QHash<QString, QList<qint64>> idRiadkov()
    {
        // The row ids, and not just the counts, are taken before and after a print: a row deleted
        // and added again would change its id. An empty section gets no key, and value() gives an
        // empty list for it.
        QHash<QString, QList<qint64>> out;
        for (const QString& kod : kvdph::kodySekcii())
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT rowid AS id FROM temp.\"#TempTbTable%1\""
                                                               " ORDER BY rowid").arg(kod)))
                out[kod] << r.value(QStringLiteral("id")).toLongLong();
        return out;
    }

    // A received invoice of March with one VAT line of type "21" (section B.2).
    void prijata(int id, const char* cislo)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, 50, ?, ?, ?, '2025-03-05', '2025-03-05', 1, 0, 0, 0)"),
                {id, QString::fromLatin1(cislo), QString::fromLatin1(cislo), QString::fromLatin1(cislo)});
        riadok(50, id, "21", 1000, 230);
    }
};

// The template's name is the picture year, an underscore and the catalogue value: "kv" gives
// 2025_kv, then 2013_kv. It is looked for in DefReporty and copied to Reporty, from which the
// report loads it.
TEST_F(KonVykDph2025TlacTest, TheTemplateOfThePictureYearOr2013IsCopiedOnceElseTheErrorBoxNamesKeyAndFile)
{
    // Pictures of 2016 and 2025, the accounting year 2025, the catalogue value "kv".
    kopirovat(QStringLiteral("Images/kvdph/2025/2025_kv_dph-A1.jpg"), QStringLiteral("Images/kvdph/2016/2016_kv_dph-A1.jpg"));
    QFile shipped(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2025_KvDanovePriznanie.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray sablona = shipped.readAll();

    const QByteArray katalogKv = "[kvdanovepriznanie]\r\nkvdanovepriznanie=kv\r\n";
    struct Pripad {
        const char* name;
        QByteArray katalog;
        QStringList defReporty; // templates shipped
        const char* nacitana;   // in Reporty/; empty: the error box
        const char* subor;      // the file the error box names
    };
    // With both templates shipped the one of 2025 is taken; with 2013 alone that one. With
    // neither, the box names 2025_kv, the file first looked for; without the catalogue key it
    // names FastReport.ini.
    const Pripad pripady[] = {
        {"own year", katalogKv, {QStringLiteral("2025_kv"), QStringLiteral("2013_kv")}, "2025_kv", ""},
        {"fallback", katalogKv, {QStringLiteral("2013_kv")}, "2013_kv", ""},
        {"neither", katalogKv, {}, "", "2025_kv"},
        {"no key", "[suvaha]\r\nsuvaha=svh.xml\r\n", {QStringLiteral("2025_kv")}, "", "FastReport.ini"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.name);
        db.folder().writeFile(QStringLiteral("DefReporty/FastReport.ini"), p.katalog);
        // A working copy left by the case before would be loaded without looking at DefReporty, so
        // the folder is removed. The two templates are deleted for the same reason, and each case
        // writes just its own.
        QDir(db.folder().filePath(QStringLiteral("Reporty"))).removeRecursively();
        for (const char* s : {"2025_kv", "2013_kv"})
            QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/") + QLatin1String(s)));
        for (const QString& s : p.defReporty)
            db.folder().writeFile(QStringLiteral("DefReporty/") + s, sablona);
        auto form = otvorit();
        const auto pred = idRiadkov();
        db.takeShown();
        Nahlad nahlad;
        // An answer is queued just where a preview is expected. One left over would be given to
        // the first dialog of a later case; clearQueues() at the end of the loop guards against
        // that as well.
        if (*p.nacitana)
            zachytit(nahlad);
        akcia(*form, "lac1")->trigger();
        const QStringList shown = db.takeShown();
        if (*p.nacitana) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("preview: Kontrolný výkaz daň z pridanej hodnoty")});
            EXPECT_EQ(nahlad.sablona, db.folder().filePath(QStringLiteral("Reporty/") + QLatin1String(p.nacitana)));
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: ")) && shown[0].contains(QLatin1String("kvdanovepriznanie"))
                        && shown[0].contains(QLatin1String(p.subor)))
                << shown[0].toStdString();
            // A failure must not even create the folder.
            EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty"))));
        }
        EXPECT_TRUE(tlacoveTabulky().isEmpty());
        EXPECT_EQ(idRiadkov(), pred);
        db.messages().service().clearQueues();
    }

    // The working copy is made at the first print only.
    db.folder().writeFile(QStringLiteral("DefReporty/FastReport.ini"), katalogKv);
    db.folder().writeFile(QStringLiteral("DefReporty/2025_kv"), sablona);
    auto form = otvorit();
    Nahlad prva;
    zachytit(prva);
    akcia(*form, "lac1")->trigger();
    const QString pracovna = db.folder().filePath(QStringLiteral("Reporty/2025_kv"));
    ASSERT_EQ(prva.sablona, pracovna);
    // Appends a mark to the working copy, as a user who edits the report would change it. The
    // second print must load this file and leave the mark in it; a fresh copy from DefReporty
    // would wipe it out.
    db.folder().writeFile(QStringLiteral("Reporty/2025_kv"), sablona + "<!-- upravená -->");
    Nahlad druha;
    zachytit(druha);
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(druha.sablona, pracovna);
    EXPECT_TRUE(db.folder().readFile(QStringLiteral("Reporty/2025_kv")).endsWith("<!-- upravená -->"));
}

// The report prints a section through its records, so an empty section is handed over as one blank
// record. That record must exist for the print alone and never get into the section's own table,
// which is why the row ids are compared at the end.
TEST_F(KonVykDph2025TlacTest, EverySectionPrintsAtLeastABlankRecordAndItsTableKeepsItsRows)
{
    katalog();
    prijata(10, "PF1");
    auto form = otvorit();
    ASSERT_EQ(form->model(QStringLiteral("A1"))->rowCount(), 2);
    ASSERT_EQ(form->model(QStringLiteral("B2"))->rowCount(), 1);
    // A D.2 row added empty stays what it is.
    db.exec(QStringLiteral("INSERT INTO temp.\"#TempTbTableD2\" (KodOpr) VALUES (NULL)"));
    // Six digits, so that a field cut to five would show in the print.
    form->Edit_PSC->setText(QStringLiteral("811011"));
    const auto pred = idRiadkov();
    // D2 has a real but empty row and C1 has none. Both end up as one record in the print, yet
    // afterwards D2 must still have its row and C1 still have none.
    ASSERT_EQ(pred.value(QStringLiteral("D2")).size(), 1);
    ASSERT_TRUE(pred.value(QStringLiteral("C1")).isEmpty());
    db.takeShown();

    Nahlad nahlad;
    zachytit(nahlad);
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    ASSERT_EQ(nahlad.sady.size(), 11);
    const QStringList kody = kvdph::kodySekcii();
    for (int i = 0; i < 10; ++i) {
        const QList<QVariantMap>& zaznamy = nahlad.sady.value(QStringLiteral("frxDBDataset%1").arg(i + 1));
        // Data set i + 1 belongs to section i. A.1 with two rows gives two records, C1 with none
        // gives one.
        EXPECT_EQ(zaznamy.size(), qMax<qsizetype>(1, pred.value(kody.at(i)).size())) << kody.at(i).toStdString();
        ASSERT_FALSE(zaznamy.isEmpty());
        // The section's own fields, in its table's order.
        QStringList polia;
        for (const WorkColumn& c : WorkTablesKontrolnyVykaz::sekciaColumns(kody.at(i)))
            polia << c.name;
        // The number of fields is compared here, because a QVariantMap sorts its keys and no
        // longer knows the order of the columns.
        EXPECT_EQ(zaznamy.first().keys().size(), polia.size()) << kody.at(i).toStdString();
    }
    // A.1 in the grid's order (by invoice number), not as entered.
    const QList<QVariantMap>& a1 = nahlad.sady.value(QStringLiteral("frxDBDataset1"));
    ASSERT_EQ(a1.size(), 2);
    EXPECT_EQ(a1[0].value(QStringLiteral("CisloFakt")).toString(), QStringLiteral("FV1"));
    EXPECT_EQ(a1[1].value(QStringLiteral("CisloFakt")).toString(), QStringLiteral("FV2"));
    // The fourth data set is B.2, which holds the invoice PF1 added at the start.
    EXPECT_EQ(nahlad.sady.value(QStringLiteral("frxDBDataset4")).first().value(QStringLiteral("CisloFakt")).toString(),
              QStringLiteral("PF1"));
    // An empty section's record is blank.
    const QVariantMap c1 = nahlad.sady.value(QStringLiteral("frxDBDataset7")).first();
    // Blank means null in each field. A zero or an empty text would not do here.
    for (auto it = c1.cbegin(); it != c1.cend(); ++it)
        EXPECT_TRUE(it.value().isNull()) << it.key().toStdString();

    // The header, whole.
    const QList<QVariantMap>& hlavicka = nahlad.sady.value(QStringLiteral("frxDBDataset11"));
    ASSERT_EQ(hlavicka.size(), 1);
    const QVariantMap& h = hlavicka.first();
    EXPECT_EQ(h.value(QStringLiteral("DIC")).toString(), QString::fromLatin1(kDic));
    EXPECT_EQ(h.value(QStringLiteral("Nazov")).toString(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(h.value(QStringLiteral("Cislo")).toString(), QStringLiteral("1540/12"));
    EXPECT_EQ(h.value(QStringLiteral("Psc")).toString(), QStringLiteral("811011"));
    EXPECT_EQ(h.value(QStringLiteral("ZdanDtMes")).toString(), QStringLiteral("03"));
    EXPECT_EQ(h.value(QStringLiteral("ZdanDtRok")).toString(), QStringLiteral("2025"));
    // The tick boxes reach the print as 1 and 0, one field for each kind of statement.
    EXPECT_EQ(h.value(QStringLiteral("CheckBoxDrPrRiad")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("CheckBoxDrPrOprav")).toInt(), 0);

    // Afterwards: every section exactly as before, the print's tables gone.
    EXPECT_EQ(idRiadkov(), pred);
    EXPECT_TRUE(tlacoveTabulky().isEmpty());
    EXPECT_EQ(form->model(QStringLiteral("A1"))->rowCount(), 2);
}

// Cash payments of 3000 € VAT and more whose supplier has no IČ DPH give a
// B.3.2 row without a number: it loads and prints; only the export refuses
// it, naming the table, the row, its documents, the field and what to do.
TEST_F(KonVykDph2025TlacTest, AB32RowWithoutTheSuppliersNumberBlocksOnlyTheExport)
{
    katalog();
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                           " VALUES (9, ?, 0, 'V9', NULL, '2025-03-14', '2025-03-14'),"
                           " (8, ?, 0, 'V8', '  ', '2025-03-15', '2025-03-15')"),
            {kPokladna, kPokladna});
    // Both documents lack a number, one as NULL and one as blanks, and fall into one row: 3450 and
    // 4600 give the 8050 expected in the print.
    riadok(kPokladna, 9, "22", 15000, 3450);
    riadok(kPokladna, 8, "22", 20000, 4600);
    auto form = otvorit();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    ui::WorkTableModel* b32 = form->model(QStringLiteral("B32"));
    ASSERT_EQ(b32->rowCount(), 1);
    EXPECT_EQ(b32->value(0, QStringLiteral("IcDph")).toString(), QString());
    EXPECT_TRUE(chyby().isEmpty());

    form->Button1Click();
    EXPECT_TRUE(chyby().isEmpty());
    // "Načítať" builds the sections anew, so the model is fetched again and the earlier pointer is
    // not used any more.
    b32 = form->model(QStringLiteral("B32"));
    ASSERT_EQ(b32->rowCount(), 1);

    Nahlad nahlad;
    zachytit(nahlad);
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    const QList<QVariantMap> tlacB32 = nahlad.sady.value(QStringLiteral("frxDBDataset6"));
    ASSERT_EQ(tlacB32.size(), 1);
    EXPECT_DOUBLE_EQ(tlacB32[0].value(QStringLiteral("SumaDane")).toDouble(), 8050.0);

    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
        // The refusal writes no file, and the handler closes the dialog so that the export can
        // return to the form.
        dialog.reject();
    });
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // The documents are listed as V8, V9, although V9 was entered first. The row stands for both,
    // so the user learns which two to complete.
    EXPECT_TRUE(shown[0].contains(QStringLiteral(
        "Tabuľka B.3.2, riadok 1, doklady V8, V9, pole \"IČ DPH dodávateľa\" (Dod): chýba\n"
        "Doplňte IČ DPH dodávateľa na pokladničnom doklade (alebo priamo v tomto riadku tabuľky B.3.2) a výkaz "
        "načítajte znova; platbu, ktorá do kontrolného výkazu nepatrí, z tabuľky B.3.2 vymažte.")))
        << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(db.folder().filePath(QStringLiteral("kvdph.xml"))));

    // The number typed into the row, the export goes through.
    ASSERT_TRUE(b32->setData(b32->index(0, b32->fieldIndex(QStringLiteral("IcDph"))), QStringLiteral("2020777777")));
    // The number is typed without the country code and has to be posted, so that the table holds
    // it. The XML then has SK2020777777: the export adds the prefix.
    ASSERT_TRUE(b32->post());
    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
    });
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(db.folder().readFile(QStringLiteral("kvdph.xml")).contains("Dod=\"SK2020777777\""));
}

// The exception is thrown inside the preview, when the print's table exists. The form has to show
// its text in a box, drop the table and leave the sections as they were, so that work can go on.
TEST_F(KonVykDph2025TlacTest, AFailingPreviewDropsThePrintTablesAndTheRowChecksStillWork)
{
    katalog();
    auto form = otvorit();
    const auto pred = idRiadkov();
    db.takeShown();
    Nahlad nahlad;
    zachytit(nahlad, [](report::PreviewWindow&) { throw std::runtime_error("tlačiareň zlyhala"); });
    akcia(*form, "lac1")->trigger();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("tlačiareň zlyhala"))) << shown[0].toStdString();
    // The print's one table of its own (the header) was there, and is gone.
    EXPECT_EQ(nahlad.tlacoveTabulky.size(), 1);
    EXPECT_TRUE(tlacoveTabulky().isEmpty());
    EXPECT_EQ(idRiadkov(), pred);

    // The next save of a row is checked as ever.
    QTableView* grid = gridSFokusom(*form, "A1", 0);
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    // A rate of 20.5 is not a whole number and must be refused. This would pass unnoticed if the
    // failed print had left the row checks switched off.
    ASSERT_TRUE(a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("SadzbaDane"))), QStringLiteral("20.5")));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(chyby(), QStringList{chybaRiadku(QStringLiteral("A1"), QStringLiteral("Sadzba dane"))});
    EXPECT_TRUE(a1->isEditing());
}

// Both answers are queued first, so that the two prints follow each other at once. Their header
// tables must have different names even then; a name made from the time in seconds alone would
// clash.
TEST_F(KonVykDph2025TlacTest, TwoPrintsInOneSecondUseTwoTablesAndAFailedCheckCreatesNothing)
{
    katalog();
    auto form = otvorit();
    Nahlad prva;
    Nahlad druha;
    zachytit(prva);
    zachytit(druha);
    akcia(*form, "lac1")->trigger();
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(db.takeShownKinds(), (QStringList{QStringLiteral("preview"), QStringLiteral("preview")}));
    const auto tlacova = [](const Nahlad& n) {
        return n.tlacoveTabulky.filter(QRegularExpression(QStringLiteral("^#kvdanPriznanie")));
    };
    ASSERT_EQ(tlacova(prva).size(), 1);
    ASSERT_EQ(tlacova(druha).size(), 1);
    EXPECT_NE(tlacova(prva), tlacova(druha));

    // A header that fails its check stops the print before anything is made.
    QDir(db.folder().filePath(QStringLiteral("Reporty"))).removeRecursively();
    // Three digits are not enough in the header and are not filled with zeros, unlike a partner's
    // number in a grid row. The folder was removed just before, so its absence afterwards shows
    // that the check comes before the template is copied.
    form->Edit_ICDPH->setText(QStringLiteral("001"));
    db.messages().service().clearQueues();
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Idennt. čislo: "))});
    EXPECT_TRUE(tlacoveTabulky().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty"))));
}

// The counterpart of the refused export. The whole log is compared, so neither a preview nor a
// second message may follow, and no table for the print may have been created.
TEST_F(KonVykDph2025TlacTest, ARefusedRowInEditStopsThePrintWithItsMessage)
{
    katalog();
    auto form = otvorit();
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("ZakladDane"))), QStringLiteral("sto"));
    db.takeShown();
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{chybaRiadku(QStringLiteral("A1"), QStringLiteral("Základ dane v eurách"))});
    EXPECT_TRUE(a1->isEditing());
    EXPECT_TRUE(tlacoveTabulky().isEmpty());
}

TEST_F(KonVykDph2025TlacTest, TheDesignBoxShowsInDesignModeAndOpensTheDesigner)
{
    katalog();
    // The setting has to be written before the form opens, as the form decides then whether to
    // show the box. It is set back at the end, so that later tests find the design mode off.
    CSettings::writeBool(settings::TlacoveZostavyEdit, true);
    auto form = otvorit();
    EXPECT_TRUE(form->CheckBox_Tlac->isVisible());
    form->CheckBox_Tlac->setChecked(true);
    db.takeShown();
    // The designer is a dialog too and would wait for the user; the queued result closes it at
    // once. The log must then say "designer" and not "preview".
    db.messages().service().pushDialogResult(int(QDialog::Rejected));
    akcia(*form, "lac1")->trigger();
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("designer")});
    EXPECT_TRUE(tlacoveTabulky().isEmpty());
    CSettings::writeBool(settings::TlacoveZostavyEdit, false);
}

TEST_F(KonVykDph2025TlacTest, ThePdfHoldsTheHeaderWholeAndTheInvoices)
{
    katalog();
    auto form = otvorit();
    form->Edit_PSC->setText(QStringLiteral("811011"));
    const QString pdf = db.folder().filePath(QStringLiteral("kvdph.pdf"));
    Nahlad nahlad;
    // The PDF is exported from inside the handler, because the preview window exists just while it
    // is being answered.
    zachytit(nahlad, [&pdf](report::PreviewWindow& window) { window.exportPdf(pdf); });
    akcia(*form, "lac1")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess p;
    // The option -layout keeps texts that stand side by side on one line, which the search for the
    // invoice's row needs, and the last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Without the tool the text cannot be read, so the test is skipped and not failed. That the
    // PDF exists has been checked by then.
    if (!p.waitForStarted(testsupport::kWaitLimitMs))
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& hladane : {QString::fromLatin1(kDic), QStringLiteral("Firma s.r.o."), QStringLiteral("811011")})
        EXPECT_TRUE(text.contains(hladane)) << hladane.toStdString() << "\n" << text.toStdString();
    // The invoice's row: its number, date and base on one line.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("FV1\\s+20\\.03\\.2025\\s+200\\.00"))))
        << text.toStdString();
}

// The shipped template binds the header's print fields and every column of
// each section, in the grid's order, to its data set.
TEST(KonVykDph2025Sablona, TheShippedTemplateBindsTheHeaderAndEverySectionColumn)
{
    // Needs neither the database nor a form: the shipped template is loaded straight from its
    // folder and compared with the columns the program defines.
    const report::Template t =
        report::Template::load(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2025_KvDanovePriznanie.xml"));
    // Collects the fields a band takes from its data set, in the order of its objects. The dot
    // belongs to the pattern, so "frxDBDataset1." does not match a field of frxDBDataset11, and
    // objects with plain text or another data set are passed over.
    const auto polia = [](const report::TemplateBand& band, const QString& dataset) {
        QStringList out;
        const QRegularExpression pole(QLatin1Char('^') + QRegularExpression::escape(dataset + QLatin1Char('.'))
                                      + QStringLiteral("(\\w+)"));
        for (const report::TemplateObject& o : band.objects) {
            // A tick box in the template is the fixed text "X" whose visibility hangs on the
            // field, so the field is read from there. In other objects the first character is cut
            // off, so that the data set's name stands at the start, where the pattern expects it.
            const QString obsah = o.type == report::ObjectType::Text && o.content == QLatin1String("X")
                ? o.visible
                : o.content.mid(1);
            const QRegularExpressionMatch m = pole.match(obsah);
            if (m.hasMatch())
                out << m.captured(1);
        }
        return out;
    };
    QHash<QString, QStringList> detaily;
    QStringList hlavicky;
    QStringList hlavickaPolia;
    for (const report::TemplateBand& band : t.bands) {
        if (band.type == report::BandType::MasterData) {
            EXPECT_EQ(band.dataset, QStringLiteral("frxDBDataset11"));
            hlavickaPolia = polia(band, band.dataset);
        } else if (band.type == report::BandType::DetailData) {
            detaily.insert(band.dataset, polia(band, band.dataset));
        } else if (band.type == report::BandType::DetailHeader) {
            hlavicky << band.dataset;
        }
    }
    QStringList ocakavanaHlavicka;
    // The order counts, since lists are compared. poleTlace() turns the name of an edit or box
    // into its print field, the same name under which the header record is read in the print test.
    for (const char* n : {"Edit_ICDPH", "CheckBox_DrRiad", "CheckBox_DrOpr", "CheckBox_DrDod", "Edit_Mesiac",
                          "Edit_Stvrtrok", "Edit_Rok", "Edit_Meno", "Edit_Ulica", "Edit_Cislo", "Edit_PSC", "Edit_Obec",
                          "Edit_Stat", "Edit_CisloTelef", "Edit_EMail"})
        ocakavanaHlavicka << TFKonVykDph2025::poleTlace(QString::fromLatin1(n));
    EXPECT_EQ(hlavickaPolia, ocakavanaHlavicka);
    const QStringList kody = kvdph::kodySekcii();
    // The hash keeps one entry for each data set, so ten entries mean ten different ones and none
    // bound twice in place of another.
    ASSERT_EQ(detaily.size(), 10);
    EXPECT_EQ(hlavicky.size(), 10);
    for (int i = 0; i < kody.size(); ++i) {
        QStringList stlpce;
        for (const WorkColumn& c : WorkTablesKontrolnyVykaz::sekciaColumns(kody.at(i)))
            stlpce << c.name;
        EXPECT_EQ(detaily.value(QStringLiteral("frxDBDataset%1").arg(i + 1)), stlpce) << kody.at(i).toStdString();
    }
}

} // namespace
