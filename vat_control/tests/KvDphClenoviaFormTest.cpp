// The control statement members of the periods before 2025, opened as the
// main window opens them: their layouts and pictures, the grids of D.1 and
// D.2, the B.3.2 number refused by the export alone and the XML version of
// the export, the header shared through the INI file, and failures naming
// the member.
#include "TFKontrolVykazDanPridHodn.h"
#include "TFKontrolVykazDanPridHodn2021.h"
#include "TFKontrolVykazDanPridHodn2023.h"

#include "TFKontVykDPHCreateXML.h"

#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"
#include "WorkTablesKontrolnyVykaz.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"
#include "XmlCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr const char* kDic = "2020123456";
constexpr int kPokladna = 31; // the seeded cash book

using Vyrobca = std::function<std::unique_ptr<TFKonVykDph2025>()>;

// One form class under test: the name expected as its object name and in error trails, a year it
// covers, and a factory, so that each test can set the period first and build the form afterwards.
struct Clen {
    const char* trieda;
    int rok;
    Vyrobca vyrobit;
};

// Some tests pick an entry by its index, 0 to 2, so the order must stay and a new member belongs
// at the end.
const Clen kClenovia[] = {
    {"TFKontrolVykazDanPridHodn", 2019, [] { return std::make_unique<TFKontrolVykazDanPridHodn>(); }},
    {"TFKontrolVykazDanPridHodn2021", 2022, [] { return std::make_unique<TFKontrolVykazDanPridHodn2021>(); }},
    {"TFKontrolVykazDanPridHodn2023", 2024, [] { return std::make_unique<TFKontrolVykazDanPridHodn2023>(); }},
};

// The shipped pictures of every year beside the program, the organisation in
// the master database, and in March of the year an issued invoice, a cash
// payment of VAT 3000 with the supplier's number and a cash sale.
class KvDphClenoviaFormTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        obrazky();
        testsupport::installSchemas(db.folder().path());
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // The master database has to exist before it can be connected, and the organisation's data
        // are written through that connection. They hold no country, which is why several tests
        // type one into Edit_Stat.
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                                        {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                        {QStringLiteral("SupisneCislo"), 1540},
                                        {QStringLiteral("OrientacneCislo"), QStringLiteral("12")},
                                        {QStringLiteral("Psc"), QStringLiteral("81101")},
                                        {QStringLiteral("Obec"), QStringLiteral("Bratislava")}});
        // The seeded rates give way to a single one of 20 % with ID 1, the ID that riadok writes
        // into each VAT line.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 20, 1)"));
        // Partner 1 is the customer of the invoice made in doklady.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', 'SK2020654321')"));
    }

    // The master connection is reached through a shared accessor, so it is closed here before the
    // next test connects to the database in its own folder.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    void obrazky()
    {
        // The pictures of 2017 are left out on purpose: a year such as 2019 then falls back to
        // those of 2016, and the test that needs 2017 writes them itself.
        for (const int rok : {2016, 2021, 2025}) {
            const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/Images/kvdph/%1").arg(rok));
            const QStringList subory = dist.entryList({QStringLiteral("*.jpg")}, QDir::Files);
            // Without the count an empty or misplaced picture folder would copy nothing, and the
            // tests would fail later for a less obvious reason.
            ASSERT_EQ(subory.size(), 11) << rok;
            for (const QString& s : subory) {
                QFile f(dist.filePath(s));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                db.folder().writeFile(QStringLiteral("Images/kvdph/%1/").arg(rok) + s, f.readAll());
            }
        }
    }

    // The documents of March of the year.
    void doklady(int rok)
    {
        // One date serves for issue and posting alike, so all three documents fall into March of
        // the given year.
        const QString den = QStringLiteral("%1-03-10").arg(rok);
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (1, 51, 'FV1', 'FV1', 'FV1', ?, ?, 1, 0, 0, 0)"),
                {den, den});
        // The invoice's VAT line: base 100, VAT 20, tied to it by book 51 and document 1.
        riadok(51, 1, "03", 100, 20);
        // Document 1 is a payment (Prijem 0) carrying the supplier's number, document 2 a receipt
        // (Prijem 1) without any number. The IDs are fixed, so the tables must be emptied before
        // doklady is called again.
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (1, ?, 0, 'V1', '2020222222', ?, ?), (2, ?, 1, 'P1', NULL, ?, ?)"),
                {kPokladna, den, den, kPokladna, den, den});
        // 20 % of 15000 is 3000, exactly the VAT from which a cash payment gets its own row in
        // B.3.2. The tests rely on that section having one row.
        riadok(kPokladna, 1, "23", 15000, 3000);
        riadok(kPokladna, 2, "03", 30, 6);
    }

    void riadok(int kniha, int doklad, const char* typ, double zaklad, double dan)
    {
        // The next ID is the highest one plus one; COALESCE makes it 1 in an empty table. Book and
        // document number together tie the line to its document, and the rate is fixed at 20 %.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, 1, 20, ?, ?, 0, 0)"),
                {kniha, doklad, QString::fromLatin1(typ), zaklad, dan});
    }

    static void obdobie(int rok, int mesiac)
    {
        // The period lives in a singleton the forms read, so it has to be set before a form is
        // built, and it stays in force for later forms until it is set again.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QString::number(rok));
        gv.setUctovanyMesiac(QString::number(mesiac));
        gv.setUctovanyMesiacID(mesiac);
    }

    std::unique_ptr<TFKonVykDph2025> otvorit(const Clen& clen)
    {
        // The pending events are processed before the form is handed over, so the tests see it
        // after the work its showing has started.
        auto form = clen.vyrobit();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    QStringList chyby()
    {
        QStringList out;
        // The messages shown so far are taken and only the error boxes kept. Tests also call
        // takeShown alone to discard earlier messages, so that the next count covers one action.
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line;
        return out;
    }

    // Export with the dialog's save button; the file written, empty when none.
    QByteArray exportovat(TFKonVykDph2025& form)
    {
        const QString path = db.folder().filePath(QStringLiteral("kvdph.xml"));
        // The file of an earlier export is removed first, so an empty result proves that this
        // export wrote nothing.
        QFile::remove(path);
        // The answer has to be set up before the action is triggered, because the export dialog
        // opens inside trigger. The handler saves through the dialog's own button and then rejects
        // it, so a dialog left open by a refusal is closed too.
        testsupport::answerDialog([](QDialog& dialog) {
            testsupport::showActive(&dialog);
            static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
            dialog.reject();
        });
        form.ExportdoXMLeDane1->trigger();
        return db.folder().readFile(QStringLiteral("kvdph.xml"));
    }
};

// Each member over its own pictures: the class, C.1 and C.2 of its layout,
// the header 5 px lower on the pictures of 2016 only, no pop-up on D.1, D.2.
TEST_F(KvDphClenoviaFormTest, EachMemberHasItsLayout)
{
    // Columns of C.1 and C.2, the width of the first column in each, and the downward shift of the
    // header in pixels. The OpZaDa column makes the difference of one: 12 against 11 and 9 against
    // 8.
    const struct {
        const char* trieda;
        int c1Stlpce;
        int c1Sirka;
        int c2Stlpce;
        int c2Sirka;
        int posun;
    } cases[] = {
        {"TFKontrolVykazDanPridHodn", 11, 85, 8, 120, 5},
        {"TFKontrolVykazDanPridHodn2021", 12, 81, 9, 114, 0},
        {"TFKontrolVykazDanPridHodn2023", 12, 81, 9, 114, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.trieda);
        // The member is looked up by its class name, not its position, and the assert below stops
        // a mistyped name from passing unnoticed.
        const Clen* clen = nullptr;
        for (const Clen& c : kClenovia)
            if (qstrcmp(c.trieda, k.trieda) == 0)
                clen = &c;
        ASSERT_NE(clen, nullptr);
        // The year decides which pictures the form takes, so the period comes before the form.
        obdobie(clen->rok, 3);
        auto form = otvorit(*clen);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(k.trieda));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Kontrolný výkaz daň z pridanej hodnoty"));
        EXPECT_TRUE(chyby().isEmpty());
        EXPECT_FALSE(form->Image_Header->pixmap().isNull());

        EXPECT_EQ(form->model(QStringLiteral("C1"))->columnCount(), k.c1Stlpce);
        EXPECT_EQ(form->grid(QStringLiteral("C1"))->columnWidth(0), k.c1Sirka);
        EXPECT_EQ(form->model(QStringLiteral("C2"))->columnCount(), k.c2Stlpce);
        EXPECT_EQ(form->grid(QStringLiteral("C2"))->columnWidth(0), k.c2Sirka);

        // Four controls stand for the whole header. Each must lie where polohaHlavicky puts it,
        // moved down by the shift of this case.
        for (QWidget* w : std::initializer_list<QWidget*>{form->Edit_ICDPH, form->CheckBox_DrDod, form->Edit_EMail,
                                                           form->Button1})
            EXPECT_EQ(w->geometry(), TFKonVykDph2025::polohaHlavicky(w->objectName()).translated(0, k.posun))
                << w->objectName().toStdString();

        // The codes of the last two sections begin with D, and these grids suppress the context
        // menu altogether; the other eight ask for their own.
        for (const QString& kod : kvdph::kodySekcii())
            EXPECT_EQ(form->grid(kod)->contextMenuPolicy(),
                      kod.startsWith(QLatin1Char('D')) ? Qt::PreventContextMenu : Qt::CustomContextMenu)
                << kod.toStdString();
        form->Koniec1Click();
    }
}

// With pictures of 2017 the member up to 2020 keeps its header in place.
TEST_F(KvDphClenoviaFormTest, PicturesOf2017KeepTheHeaderInPlace)
{
    const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/Images/kvdph/2016"));
    // The pictures of 2016 serve as those of 2017: the year is replaced in the folder and in each
    // file name, so that they are found under the later year.
    for (const QString& s : dist.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        QFile f(dist.filePath(s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        db.folder().writeFile(QStringLiteral("Images/kvdph/2017/") + QString(s).replace(QLatin1String("2016"),
                                                                                       QLatin1String("2017")),
                              f.readAll());
    }
    // Once pictures of 2017 exist, 2017 and 2020 take them and the header stays in place, while
    // 2016 keeps its own pictures and the shift of 5 px.
    for (const int rok : {2016, 2017, 2020}) {
        SCOPED_TRACE(rok);
        obdobie(rok, 3);
        TFKontrolVykazDanPridHodn form;
        EXPECT_EQ(TFKonVykDph2025::rokObrazkov(rok), rok == 2016 ? 2016 : 2017);
        // The form is never shown here, so the position must already be set by its constructor.
        EXPECT_EQ(form.Edit_Rok->y(), TFKonVykDph2025::polohaHlavicky(QStringLiteral("Edit_Rok")).y() + (rok == 2016 ? 5 : 0));
    }
}

// D.1 has no pop-up menu, yet Delete deletes its row.
TEST_F(KvDphClenoviaFormTest, DeleteDeletesInD1)
{
    obdobie(2024, 3);
    doklady(2024);
    auto form = otvorit(kClenovia[2]);
    QTableView* g = form->grid(QStringLiteral("D1"));
    ASSERT_EQ(form->model(QStringLiteral("D1"))->rowCount(), 1);
    // A grid on a hidden page cannot take the focus, and gridKeyDown deletes only when the grid
    // itself has it. The tab page is the second parent above the grid.
    form->PageControl1->setCurrentWidget(g->parentWidget()->parentWidget());
    g->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // vymazatRiadok deletes the current row, so the first cell is made current before the key is
    // pressed.
    g->setCurrentIndex(g->model()->index(0, 0));
    testsupport::pressKey(g, Qt::Key_Delete);
    EXPECT_EQ(form->model(QStringLiteral("D1"))->rowCount(), 0);
    // The row must be gone from the work table as well, not only from the grid's model.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(form->tabulka(QStringLiteral("D1"))->sqlName())).toInt(),
              0);
    EXPECT_FALSE(form->PopupMenu1->isVisible());
}

// An 11-character B.3.2 number blocks neither the loading nor the print of
// any member; its export refuses it, naming the row, its cash document, the
// field and what to do. Ten digits are written with "SK" in the member's
// version.
TEST_F(KvDphClenoviaFormTest, B32NumberAndTheVersionOfTheExport)
{
    // Whether ONP is expected depends on the schema, not on the grid: the 2021 member has the
    // column on screen but writes the 2016 schema without it.
    const struct {
        const char* trieda;
        const char* root;
        bool onp;
    } cases[] = {
        {"TFKontrolVykazDanPridHodn", "KVDPH_2016", false},
        {"TFKontrolVykazDanPridHodn2021", "KVDPH_2016", false},
        {"TFKontrolVykazDanPridHodn2023", "KVDPH_2023", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.trieda);
        const Clen* clen = nullptr;
        for (const Clen& c : kClenovia)
            if (qstrcmp(c.trieda, k.trieda) == 0)
                clen = &c;
        ASSERT_NE(clen, nullptr);
        // doklady inserts fixed IDs, so the documents of the previous member have to go first.
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        doklady(clen->rok);
        obdobie(clen->rok, 3);
        auto form = otvorit(*clen);
        form->Edit_Stat->setText(QStringLiteral("Slovensko"));
        ui::WorkTableModel* b32 = form->model(QStringLiteral("B32"));
        ASSERT_EQ(b32->rowCount(), 1);
        // Eleven digits pass the row check, as the successful post shows. Only the export may
        // object to them.
        ASSERT_TRUE(b32->setData(b32->index(0, b32->fieldIndex(QStringLiteral("IcDph"))), QStringLiteral("20202222221")));
        ASSERT_TRUE(b32->post());
        // Earlier messages are dropped here, so the single error counted below comes from the
        // export.
        db.takeShown();
        EXPECT_TRUE(form->lac1->isEnabled());
        EXPECT_TRUE(exportovat(*form).isEmpty());
        const QStringList odmietnutie = chyby();
        ASSERT_EQ(odmietnutie.size(), 1);
        // The message must lead to the source of the number: section, row, cash document V1, the
        // field with its XML attribute, and the refused value itself.
        EXPECT_TRUE(odmietnutie[0].contains(QStringLiteral(
            "Tabuľka B.3.2, riadok 1, doklad V1, pole \"IČ DPH dodávateľa\" (Dod): hodnota \"20202222221\"")))
            << odmietnutie[0].toStdString();
        EXPECT_TRUE(odmietnutie[0].contains(QStringLiteral("\nDoplňte IČ DPH dodávateľa na pokladničnom doklade")))
            << odmietnutie[0].toStdString();

        // The same row is corrected to ten digits; the file must then carry them as SK2020222222.
        ASSERT_TRUE(b32->setData(b32->index(0, b32->fieldIndex(QStringLiteral("IcDph"))), QStringLiteral("2020222222")));
        ASSERT_TRUE(b32->post());
        // A C.1 row typed in: "ONP" only where the version carries it.
        ui::WorkTableModel* c1 = form->model(QStringLiteral("C1"));
        // The amounts go into the edit buffer as text, as a user would type them. On post the row
        // check turns text in number columns into numbers.
        ASSERT_TRUE(c1->insert(0));
        const QList<std::pair<const char*, const char*>> c1Riadok = {
            {"ICDPH", "SK2020654321"}, {"CisloFaktOpr", "DO1"}, {"CisloFaktPov", "FV1"},
            {"RozdielZakladDane", "-10"}, {"RozdielSumaDane", "-2"}, {"SadzbaDane", "20"}};
        for (const auto& [pole, hodnota] : c1Riadok)
            c1->setBufferValue(QString::fromLatin1(pole), QString::fromLatin1(hodnota));
        // The member up to 2020 has no OpZaDa column in C.1, so fieldIndex is negative there and
        // the value is left out.
        if (c1->fieldIndex(QStringLiteral("OpZaDa")) >= 0)
            c1->setBufferValue(QStringLiteral("OpZaDa"), QStringLiteral("1"));
        ASSERT_TRUE(c1->post());
        db.takeShown();
        const QByteArray xml = exportovat(*form);
        EXPECT_TRUE(chyby().isEmpty());
        ASSERT_FALSE(xml.isEmpty());
        const testsupport::XmlElement doc = testsupport::readXml(db.folder().filePath(QStringLiteral("kvdph.xml")));
        EXPECT_EQ(doc.name, QString::fromLatin1(k.root));
        // The year comes from the header of the form, so a wrong period would show here even when
        // the root element is right.
        EXPECT_EQ(doc.at(QStringLiteral("Identifikacia/Obdobie/Rok")), QString::number(clen->rok));
        EXPECT_TRUE(xml.contains("Dod=\"SK2020222222\"")) << xml.constData();
        // Comparing with the flag tests both directions: ONP must be present in the 2023 schema
        // and absent from the 2016 one.
        EXPECT_EQ(xml.contains("ONP=\"1\""), k.onp) << xml.constData();
        form->Koniec1Click();
    }
}

// A cash payment of 3000 € VAT and more without the supplier's IČ DPH: every
// member loads its B.3.2 row with the number empty, and only the export
// refuses it, naming its document and what to do.
TEST_F(KvDphClenoviaFormTest, AB32RowWithoutANumberLoadsAndOnlyTheExportRefusesIt)
{
    for (const Clen& clen : kClenovia) {
        SCOPED_TRACE(clen.trieda);
        // The three document tables are emptied for every member, since doklady uses the same IDs
        // each time.
        for (const char* t : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        doklady(clen.rok);
        // The number is removed before the form is built, so the row is loaded without it. The
        // document is renamed to V5, which shows that the refusal takes the name from the data.
        db.exec(QStringLiteral("UPDATE tbPokladna SET IcDph = NULL, Cislo = 'V5' WHERE ID = 1"));
        obdobie(clen.rok, 3);
        auto form = otvorit(clen);
        form->Edit_Stat->setText(QStringLiteral("Slovensko"));
        form->Button1Click();
        EXPECT_TRUE(chyby().isEmpty());
        ui::WorkTableModel* b32 = form->model(QStringLiteral("B32"));
        ASSERT_EQ(b32->rowCount(), 1);
        // An empty value and an empty text both pass here, as both read as an empty string.
        EXPECT_EQ(b32->value(0, QStringLiteral("IcDph")).toString(), QString());
        EXPECT_TRUE(form->lac1->isEnabled());

        EXPECT_TRUE(exportovat(*form).isEmpty());
        const QStringList odmietnutie = chyby();
        ASSERT_EQ(odmietnutie.size(), 1);
        // A missing number gets a wording of its own, "chýba", in place of the refused value,
        // followed by the same advice on the next line.
        EXPECT_TRUE(odmietnutie[0].contains(QStringLiteral(
            "Tabuľka B.3.2, riadok 1, doklad V5, pole \"IČ DPH dodávateľa\" (Dod): chýba\n"
            "Doplňte IČ DPH dodávateľa na pokladničnom doklade")))
            << odmietnutie[0].toStdString();
        form->Koniec1Click();
    }
}

// The header is one for all members: June 2023's month comes back in July's
// member.
TEST_F(KvDphClenoviaFormTest, JunesMonthComesBackInJulysMember)
{
    // The first form runs in a block of its own, so it is closed and destroyed before the second
    // one is built and reads the shared header.
    obdobie(2023, 6);
    {
        TFKontrolVykazDanPridHodn2021 form;
        testsupport::showActive(&form);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Edit_Mesiac->text(), QStringLiteral("06"));
        EXPECT_EQ(form.getTmFrom(), QStringLiteral("01.06.2023"));
        form.Koniec1Click();
    }
    obdobie(2023, 7);
    TFKontrolVykazDanPridHodn2023 form;
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    // The open month is now July, yet the header still says June, and the period follows the
    // header. Its end is the first day of the following month.
    EXPECT_EQ(form.Edit_Mesiac->text(), QStringLiteral("06"));
    EXPECT_EQ(form.getTmFrom(), QStringLiteral("01.06.2023"));
    EXPECT_EQ(form.getTmTo(), QStringLiteral("01.07.2023"));
}

// The file follows the period in its header, not the member the open month
// chose: June 2023 in the 2016 schema, July 2023 in the 2023 one, from
// either member.
TEST_F(KvDphClenoviaFormTest, TheFileOf2023IsInTheSchemaOfItsPeriod)
{
    // The open month chooses the form class, while the month or quarter typed into the header
    // chooses the schema. Quarter 2 ends in June and gives the 2016 schema, quarter 3 begins in
    // July and gives that of 2023.
    const struct {
        int otvoreny;
        const char* mesiac;
        const char* stvrtrok;
        const char* root;
    } cases[] = {
        {7, "06", "", "KVDPH_2016"}, {7, "", "2", "KVDPH_2016"}, {7, "07", "", "KVDPH_2023"},
        {6, "07", "", "KVDPH_2023"}, {6, "", "3", "KVDPH_2023"}, {6, "05", "", "KVDPH_2016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mesiac) + c.stvrtrok + " / " + std::to_string(c.otvoreny));
        obdobie(2023, c.otvoreny);
        std::unique_ptr<TFKonVykDph2025> form;
        if (c.otvoreny >= 7)
            form = std::make_unique<TFKontrolVykazDanPridHodn2023>();
        else
            form = std::make_unique<TFKontrolVykazDanPridHodn2021>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        form->Edit_Stat->setText(QStringLiteral("Slovensko"));
        // Both fields are set every time, one of them to empty, so that a month or quarter kept
        // from an earlier form cannot decide the period.
        form->Edit_Mesiac->setText(QString::fromLatin1(c.mesiac));
        form->Edit_Stvrtrok->setText(QString::fromLatin1(c.stvrtrok));
        // The button is pressed after the header is changed and before the export; the messages
        // shown until then are discarded.
        form->Button1Click();
        db.takeShown();
        ASSERT_FALSE(exportovat(*form).isEmpty()) << chyby().join('|').toStdString();
        const testsupport::XmlElement doc = testsupport::readXml(db.folder().filePath(QStringLiteral("kvdph.xml")));
        EXPECT_EQ(doc.name, QString::fromLatin1(c.root));
        form->Koniec1Click();
    }
}

// A failing build names the member in its trail.
TEST_F(KvDphClenoviaFormTest, AFailureNamesTheMember)
{
    // Every member needs this table for its first section, so loading fails at A.1 for all three
    // in the same way.
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    for (const Clen& clen : kClenovia) {
        SCOPED_TRACE(clen.trieda);
        obdobie(clen.rok, 3);
        auto form = otvorit(clen);
        const QStringList shown = chyby();
        // One failure gives one box: the load stops at the first section instead of reporting all
        // ten.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral(">>%1.createTableA1").arg(QString::fromLatin1(clen.trieda))))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("%1.nacitatSekcie").arg(QString::fromLatin1(clen.trieda))))
            << shown[0].toStdString();
        // The trail must show the class that was opened. The methods belong to the base class,
        // whose name would not tell which statement failed.
        EXPECT_FALSE(shown[0].contains(QLatin1String("TFKonVykDph2025"))) << shown[0].toStdString();
        form->Koniec1Click();
    }
}

// A statement prints with the template of its picture year: 2019 with the
// one of 2016, whose C.1 has no "ONP", 2022 with the one of 2021.
TEST_F(KvDphClenoviaFormTest, PrintTakesTheTemplateOfThePictureYear)
{
    // The templates are copied into the test's own folder, together with the INI file, because the
    // print looks for them there and not in the shipped folder.
    for (const char* subor : {"FastReport.ini", "2016_KvDanovePriznanie.xml", "2021_KvDanovePriznanie.xml"}) {
        QFile f(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/") + QString::fromLatin1(subor));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << subor;
        db.folder().writeFile(QStringLiteral("DefReporty/") + QString::fromLatin1(subor), f.readAll());
    }
    // Each case names an entry of kClenovia by index, the template file expected for its picture
    // year, and whether C.1 of the printed data has OpZaDa.
    const struct {
        int clen;
        const char* sablona;
        bool onp;
    } cases[] = {{0, "DefReporty/2016_KvDanovePriznanie.xml", false}, {1, "DefReporty/2021_KvDanovePriznanie.xml", true}};
    for (const auto& k : cases) {
        const Clen& clen = kClenovia[k.clen];
        SCOPED_TRACE(clen.trieda);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        doklady(clen.rok);
        obdobie(clen.rok, 3);
        auto form = otvorit(clen);
        form->Edit_Stat->setText(QStringLiteral("Slovensko"));
        ASSERT_TRUE(form->lac1->isEnabled());
        QString sablona;
        QStringList a1;
        QStringList c1Polia;
        // The handler runs while the preview is open, and the window with its report is only
        // reached there, so everything checked later is copied out now. Returning Rejected ends
        // the preview without a user.
        db.messages().service().pushDialogHandler([&](QDialog& dialog) {
            auto& window = static_cast<report::PreviewWindow&>(dialog);
            sablona = window.report().templatePath();
            // The rows are read from a clone, so that the preview's own data set is not moved from
            // its position.
            std::unique_ptr<report::DataSet> c = window.report().dataSet(QStringLiteral("frxDBDataset1"))->clone();
            const int cislo = c->fieldNames().indexOf(QStringLiteral("CisloFakt"));
            while (c->next())
                a1 << c->value(cislo).toString();
            // The data sets are numbered in the order of the sections, starting at 1, so C.1 as
            // the seventh section is frxDBDataset7.
            c1Polia = window.report().dataSet(QStringLiteral("frxDBDataset7"))->clone()->fieldNames();
            return int(QDialog::Rejected);
        });
        form->lac1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
        // Only the file names are compared, as the folder part differs between the test's folder
        // and the relative path of the case.
        EXPECT_EQ(QFileInfo(sablona).fileName().toStdString(), QFileInfo(QString::fromLatin1(k.sablona)).fileName().toStdString());
        // March holds one issued invoice, so A.1 prints a single row with its number.
        EXPECT_EQ(a1.join(' ').toStdString(), "FV1");
        EXPECT_EQ(c1Polia.contains(QStringLiteral("OpZaDa")), k.onp) << c1Polia.join(' ').toStdString();
        form->Koniec1Click();
    }
}

// The shipped templates of 2016 and 2021 bind every column of their sections'
// tables: C.1 and C.2 without OpZaDa in the one of 2016.
TEST(KvDphClenoviaSablony, EachTemplateBindsTheColumnsOfItsLayout)
{
    for (const int rok : {2016, 2021}) {
        SCOPED_TRACE(rok);
        const report::Template t = report::Template::load(
            QStringLiteral(MARLIT_DIST_DIR "/DefReporty/%1_KvDanovePriznanie.xml").arg(rok));
        QHash<QString, QStringList> detaily;
        for (const report::TemplateBand& band : t.bands) {
            // Only the detail bands are tied to a section; headers and other bands are skipped.
            if (band.type != report::BandType::DetailData)
                continue;
            QStringList polia;
            // The field name is what follows the first point, without the closing last character.
            for (const report::TemplateObject& o : band.objects)
                polia << o.content.section(QLatin1Char('.'), 1).chopped(1);
            detaily.insert(band.dataset, polia);
        }
        const QStringList kody = kvdph::kodySekcii();
        // The map is keyed by data set, so a missing band, or two bands on one data set, makes the
        // count differ from the number of sections.
        ASSERT_EQ(detaily.size(), kody.size());
        for (int i = 0; i < kody.size(); ++i) {
            QStringList stlpce;
            // sekciaColumns lists the columns with OpZaDa included, so it is left out of the
            // expected list for 2016 only.
            for (const WorkColumn& c : WorkTablesKontrolnyVykaz::sekciaColumns(kody.at(i)))
                if (rok > 2016 || c.name != QLatin1String("OpZaDa"))
                    stlpce << c.name;
            // Section i belongs to data set i + 1. The names are joined in order, so a template
            // with the right columns in the wrong order fails as well.
            EXPECT_EQ(detaily.value(QStringLiteral("frxDBDataset%1").arg(i + 1)).join(' ').toStdString(),
                      stlpce.join(' ').toStdString())
                << kody.at(i).toStdString();
        }
    }
}

} // namespace
