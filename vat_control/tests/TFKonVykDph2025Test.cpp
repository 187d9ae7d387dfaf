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
#include "WorkTableModel.h"
#include "WorkTableU.h"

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
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

constexpr const char* kDic = "2020123456";
constexpr int kPokladna = 31; // the seeded cash book
const QColor kMint(192, 220, 192);

QString chybaHlavicky(const QString& label)
{
    return QStringLiteral("ErrorBox: ") + label + CErrorText::instance().getErrorMsg(1)
        + QStringLiteral("!!!Kód riešenia:001");
}

QString chybaRiadku(const QString& kod, const QString& pole)
{
    return QStringLiteral("ErrorBox: Chyba!! Tabuľka ") + kod + QStringLiteral("! Nesprávné údaje : ") + pole
        + QStringLiteral("!!!Kód riešenia:000");
}

// March 2025 open, the shipped page pictures beside the program, the
// organisation in the master database, and in the books of March two issued
// invoices (FV2 entered before FV1), a cash payment and a cash sale; an
// issued invoice of April.
class KonVykDph2025Test : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        obrazky();
        organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"));

        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 23, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', '123')"));
        faktura(1, "FV2", "2025-03-10", 100, 23);
        faktura(2, "FV1", "2025-03-20", 200, 46);
        faktura(3, "FV3", "2025-04-02", 300, 69);
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (1, ?, 0, 'V1', 'SK2020654321', '2025-03-12', '2025-03-12'),"
                               " (2, ?, 1, 'P1', NULL, '2025-03-13', '2025-03-13')"),
                {kPokladna, kPokladna});
        riadok(kPokladna, 1, "22", 50, 11.5);
        riadok(kPokladna, 2, "03", 30, 6.9);
    }

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The committed pictures, copied beside the program as the installation does.
    void obrazky()
    {
        const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/Images/kvdph/2025"));
        const QStringList subory = dist.entryList({QStringLiteral("*.jpg")}, QDir::Files);
        ASSERT_EQ(subory.size(), 11);
        for (const QString& s : subory) {
            QFile f(dist.filePath(s));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("Images/kvdph/2025/") + s, f.readAll());
        }
    }

    void organizacia(const QString& nazov, const QString& orientacne, const QVariant& supisne = 1540,
                     const QString& iban = QString())
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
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
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, 51, ?, ?, ?, ?, ?, 1, 0, 0, 0)"),
                {id, QString::fromLatin1(cislo), QString::fromLatin1(cislo), QString::fromLatin1(cislo),
                 QString::fromLatin1(zauctovana), QString::fromLatin1(zauctovana)});
        riadok(51, id, "03", zaklad, dan);
    }

    void riadok(int kniha, int doklad, const char* typ, double zaklad, double dan)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, 1, 23, ?, ?, 0, 0)"),
                {kniha, doklad, QString::fromLatin1(typ), zaklad, dan});
    }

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
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")) || line.startsWith(QLatin1String("error: ")))
                out << line;
        return out;
    }

    static QAction* akcia(const TFKonVykDph2025& form, const char* name)
    {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    // The grid of a section shown and given the focus.
    static QTableView* gridSFokusom(TFKonVykDph2025& form, const char* kod, int row)
    {
        QTableView* g = form.grid(QString::fromLatin1(kod));
        form.PageControl1->setCurrentWidget(g->parentWidget()->parentWidget());
        g->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        g->setCurrentIndex(g->model()->index(row, 0));
        return g;
    }

    int riadkyTabulky(const char* kod)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM temp.\"#TempTbTable%1\"").arg(QString::fromLatin1(kod)))
            .toInt();
    }
};

// ---- the first opening -------------------------------------------------------------------

TEST_F(KonVykDph2025Test, FirstOpeningFillsTheHeaderAndTheSectionsOfTheMonth)
{
    auto form = otvorit();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(form->ExportdoXMLeDane1->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kontrolný výkaz daň z pridanej hodnoty"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);

    EXPECT_EQ(form->Edit_ICDPH->text(), QString::fromLatin1(kDic));
    EXPECT_EQ(form->Edit_Meno->text(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(form->Edit_Ulica->text(), QStringLiteral("Hlavná"));
    EXPECT_EQ(form->Edit_Cislo->text(), QStringLiteral("1540/12"));
    EXPECT_EQ(form->Edit_PSC->text(), QStringLiteral("81101"));
    EXPECT_EQ(form->Edit_Obec->text(), QStringLiteral("Bratislava"));
    EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("03"));
    EXPECT_EQ(form->Edit_Stvrtrok->text(), QString());
    EXPECT_EQ(form->Edit_Rok->text(), QStringLiteral("2025"));
    EXPECT_TRUE(form->CheckBox_DrRiad->isChecked());
    EXPECT_FALSE(form->CheckBox_DrOpr->isChecked() || form->CheckBox_DrDod->isChecked());
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));
    EXPECT_EQ(form->getTmTo(), QStringLiteral("01.04.2025"));

    // A.1 from the books of March, in the order of the invoice numbers.
    QTableView* a1 = form->grid(QStringLiteral("A1"));
    ASSERT_TRUE(a1->model());
    EXPECT_EQ(a1->model(), form->model(QStringLiteral("A1")));
    EXPECT_EQ(testsupport::columnTexts(a1, QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV1"), QStringLiteral("FV2")}));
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
        form.reset();
        QFile::remove(TFKonVykDph2025::iniFileName());
    }

    // A state stored in the INI file stays the bookkeeper's.
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"));
    ini::IniFile(TFKonVykDph2025::iniFileName()).writeString("Stat", "Stat", "Slovenská republika");
    EXPECT_EQ(otvorit()->Edit_Stat->text(), QStringLiteral("Slovenská republika"));
}

TEST_F(KonVykDph2025Test, FormLayoutMenuAndPages)
{
    auto form = otvorit();
    ASSERT_EQ(form->PageControl1->count(), 10);
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("A1 "));
    EXPECT_EQ(form->PageControl1->tabText(5), QStringLiteral("B32 "));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    for (const char* name : {"ScrollBox1", "Panel_Str1_Main", "Image_Header", "Panel_PageControl", "PageControl1",
                             "ImageA1", "ImageD2", "Panel_A1", "Panel_D2", "DBGrid_A1", "DBGrid_D2", "Button1",
                             "Edit_ICDPH", "Edit_EMail", "CheckBox_DrDod", "MainMenu1", "PopupMenu1"})
        EXPECT_TRUE(form->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(form->ScrollBox1->widget()->width(), 1240);
    EXPECT_EQ(form->Image_Header->pixmap().size(), TFKonVykDph2025::velkostHlavicky());
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("ImageB32"))->pixmap().isNull());
    EXPECT_EQ(form->Edit_ICDPH->geometry(), TFKonVykDph2025::polohaHlavicky(QStringLiteral("Edit_ICDPH")));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Načítať"));
    EXPECT_FALSE(form->Button2->isVisible());
    EXPECT_FALSE(form->CheckBox_Tlac->isVisible());

    ASSERT_TRUE(akcia(*form, "lac1") && akcia(*form, "ExportdoXMLeDane1") && akcia(*form, "Koniec1"));
    EXPECT_EQ(akcia(*form, "lac1")->text(), QStringLiteral("Tlač"));
    EXPECT_FALSE(akcia(*form, "lac1")->isEnabled());
    EXPECT_EQ(akcia(*form, "ExportdoXMLeDane1")->text(), QStringLiteral("Export do XML (eDane)"));
    EXPECT_EQ(form->Vymaza1->text(), QStringLiteral("Vymazať - riadok"));

    // The columns under the section picture: no titles of their own, the
    // picture's widths and alignments, not movable.
    struct Stlpec {
        int column;
        int width;
        Qt::Alignment alignment;
    };
    const QList<QPair<const char*, Stlpec>> stlpce = {
        {"A1", {0, 140, Qt::AlignHCenter}}, {"A1", {3, 155, Qt::AlignRight}}, {"A2", {8, 120, Qt::AlignHCenter}},
        {"B32", {0, 195, Qt::AlignRight}},  {"B32", {3, 220, Qt::AlignHCenter}}, {"C1", {11, 86, Qt::AlignHCenter}},
        {"D2", {4, 216, Qt::AlignHCenter}}};
    for (const auto& [kod, s] : stlpce) {
        QTableView* g = form->grid(QString::fromLatin1(kod));
        ASSERT_TRUE(g && g->model()) << kod;
        EXPECT_EQ(g->columnWidth(s.column), s.width) << kod << s.column;
        EXPECT_EQ(g->model()->headerData(s.column, Qt::Horizontal).toString(), QStringLiteral("  "));
        EXPECT_EQ(Qt::Alignment(g->model()->headerData(s.column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                      & Qt::AlignHorizontal_Mask,
                  s.alignment)
            << kod << s.column;
        EXPECT_FALSE(g->horizontalHeader()->sectionsMovable());
    }
    EXPECT_EQ(form->grid(QStringLiteral("C1"))->model()->columnCount(), 12);

    // Every cell on mint green; the current one shows the selection.
    QTableView* a1 = form->grid(QStringLiteral("A1"));
    const QImage obraz = a1->viewport()->grab().toImage();
    const QRect bunka = a1->visualRect(a1->model()->index(1, 1));
    EXPECT_EQ(QColor(obraz.pixel(bunka.topLeft() + QPoint(3, 3))), kMint);
}

TEST_F(KonVykDph2025Test, ResizeCentresTheScrollBoxAndGivesTheSectionsTheRest)
{
    TFKonVykDph2025 form;
    form.setWindowState(Qt::WindowNoState);
    form.resize(1400, 900);
    form.FormResize();
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(72, 0, 1256, 840));
    EXPECT_EQ(form.Panel_PageControl->height(), 900 - TFKonVykDph2025::velkostHlavicky().height() - 60);
    EXPECT_EQ(form.Panel_PageControl->y(), TFKonVykDph2025::velkostHlavicky().height());
    form.resize(1000, 700);
    form.FormResize();
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(10, 0, 980, 640));
}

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
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_TRUE(naplneny);
    EXPECT_TRUE(db.takeShownKinds().contains(QStringLiteral("TFKonVykDph2025")));
    EXPECT_EQ(ini::IniFile(TFKonVykDph2025::iniFileName()).readString("EMail", "EMail"), QStringLiteral("dph@firma.sk"));
}

TEST_F(KonVykDph2025Test, AFailingBuildIsShownWithItsTrailAndTheFormStaysOpen)
{
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String(">>TFKonVykDph2025.createTableA1"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QLatin1String("???"))) << shown[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Edit_ICDPH->text(), QString::fromLatin1(kDic));
    EXPECT_EQ(form->tabulka(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(form->grid(QStringLiteral("A1"))->model(), nullptr);
    // Without sections there is nothing to export: no dialog, no file.
    EXPECT_FALSE(form->ExportdoXMLeDane1->isEnabled());
    form->ExportdoXMLeDane1Click();
    EXPECT_TRUE(db.takeShownKinds().isEmpty());

    // "Načítať" tries again and says so again.
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    form->Button1Click();
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));
}

// ---- activations and "Načítať" --------------------------------------------------------------

TEST_F(KonVykDph2025Test, ALaterActivationKeepsTheTypedRows)
{
    auto form = otvorit();
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    ASSERT_TRUE(a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("KodOpr"))), QStringLiteral("1")));
    ASSERT_TRUE(a1->post());

    // An error box takes the activation away; coming back refills nothing.
    form->Edit_PSC->clear();
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    form->hide();
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Edit_PSC->text(), QString());
    EXPECT_EQ(form->model(QStringLiteral("A1")), a1);
    EXPECT_EQ(a1->value(0, QStringLiteral("KodOpr")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(KonVykDph2025Test, NacitatChecksTheHeaderFirstAndThenReadsTheNewPeriod)
{
    auto form = otvorit();
    db.takeShown();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    form->Edit_ICDPH->clear();
    form->Edit_Mesiac->setText(QStringLiteral("04"));
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Idennt. čislo: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_ICDPH);
    EXPECT_EQ(form->Edit_ICDPH->state(), ui::FieldEdit::State::Failed);
    // The tables stay those of March.
    EXPECT_EQ(testsupport::columnTexts(form->grid(QStringLiteral("A1")), QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV1"), QStringLiteral("FV2")}));
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.03.2025"));

    form->Edit_ICDPH->setText(QString::fromLatin1(kDic));
    form->Button1Click();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.04.2025"));
    EXPECT_EQ(form->getTmTo(), QStringLiteral("01.05.2025"));
    EXPECT_EQ(testsupport::columnTexts(form->grid(QStringLiteral("A1")), QStringLiteral("CisloFakt")),
              QStringList{QStringLiteral("FV3")});
}

TEST_F(KonVykDph2025Test, ABadB32VatNumberStopsTheCommandsWithCode000)
{
    auto form = otvorit();
    form->Edit_Stat->setText(QStringLiteral("Slovensko"));
    ui::WorkTableModel* b32 = form->model(QStringLiteral("B32"));
    ASSERT_TRUE(b32->insert(0));
    for (const auto& [pole, hodnota] : {std::pair{"IcDph", "20201234567"}, std::pair{"ZakladDane", "1"},
                                        std::pair{"SumaDane", "1"}, std::pair{"OdpDan", "1"}})
        b32->setBufferValue(QString::fromLatin1(pole), QString::fromLatin1(hodnota));
    ASSERT_TRUE(b32->post());
    db.takeShown();
    form->Button1Click();
    EXPECT_EQ(chyby(), QStringList{QStringLiteral("ErrorBox: Tabuľka B32 'IčDph': Musí obsahovať 10 alebo 12 znakov!!!"
                                                  "Kód riešenia:000")});
    EXPECT_EQ(form->grid(QStringLiteral("B32"))->currentIndex().row(), 0);
}

// ---- the grids -------------------------------------------------------------------------------

TEST_F(KonVykDph2025Test, ARowWithABadDateIsRefusedAndStaysInEdit)
{
    auto form = otvorit();
    QTableView* grid = gridSFokusom(*form, "A1", 0);
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    db.takeShown();
    ASSERT_TRUE(a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("DtVyst"))), QStringLiteral("99.99.2025")));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(chyby(), QStringList{chybaRiadku(QStringLiteral("A1"), QStringLiteral("Dátum dodania tovaru ..."))});
    EXPECT_EQ(a1->editState(), ui::WorkTableModel::EditState::Edit);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Mended, the row is written as the grid leaves it, its partner's VAT
    // number filled with zeros.
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("DtVyst"))), QStringLiteral("21.03.2025"));
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("SadzbaDane"))), QStringLiteral("20"));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_FALSE(a1->isEditing());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM temp.\"#TempTbTableA1\" WHERE CisloFakt = 'FV1'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("DtVyst").toString(), QStringLiteral("21.03.2025"));
    EXPECT_EQ(rows[0].value("ICDPH").toString(), QStringLiteral("0000000123"));
    EXPECT_EQ(rows[0].value("SadzbaDane").toInt(), 20);
    EXPECT_EQ(rows[0].value("SadzbaDane").typeId(), QMetaType::LongLong);
}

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
    const int row = a1->editRow();
    for (const auto& [pole, hodnota] :
         {std::pair{"ICDPH", "2020999999"}, std::pair{"CisloFakt", "FV0"}, std::pair{"DtVyst", "05.03.2025"},
          std::pair{"ZakladDane", "10"}, std::pair{"SumaDane", "2.3"}, std::pair{"SadzbaDane", "23"}})
        a1->setData(a1->index(row, a1->fieldIndex(QString::fromLatin1(pole))), QString::fromLatin1(hodnota));
    testsupport::pressKey(grid, Qt::Key_Down);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(riadkyTabulky("A1"), 3);
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("CisloFakt")),
              (QStringList{QStringLiteral("FV0"), QStringLiteral("FV1"), QStringLiteral("FV2")}));
}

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
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("1"), form->Edit_Rok);
    EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("01"));
    EXPECT_TRUE(chyby().isEmpty());

    // Between month and quarter the period waits.
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("05"), form->Edit_Stvrtrok);
    testsupport::leaveEdit(form->Edit_Stvrtrok, QStringLiteral("2"), form->Edit_Mesiac);
    EXPECT_TRUE(chyby().isEmpty());
    testsupport::leaveEdit(form->Edit_Mesiac, QString(), form->Edit_Rok);
    EXPECT_TRUE(chyby().isEmpty());
    testsupport::leaveEdit(form->Edit_Stvrtrok, QStringLiteral("5"), form->Edit_Rok);
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Mesiac alebo Štvrťrok: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->Edit_Mesiac);

    testsupport::leaveEdit(form->Edit_Stvrtrok, QString(), form->Edit_Mesiac);
    testsupport::leaveEdit(form->Edit_Mesiac, QStringLiteral("03"), form->Edit_PSC);
    EXPECT_TRUE(chyby().isEmpty());
    testsupport::leaveEdit(form->Edit_PSC, QStringLiteral("8110112"), form->Edit_Obec);
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    EXPECT_EQ(form->Edit_PSC->state(), ui::FieldEdit::State::Failed);

    // Another page shown: no message now.
    form->PageControl1->setCurrentIndex(3);
    testsupport::leaveEdit(form->Edit_Rok, QStringLiteral("25"), form->Edit_Meno);
    EXPECT_TRUE(chyby().isEmpty());
}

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
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, text);
        QApplication::sendEvent(e, &press);
        return e->text();
    };
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("x"), false), QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("6"), false), QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Rok, QStringLiteral("6"), true), QStringLiteral("6"));
    form->Edit_Rok->setText(QStringLiteral("2025"));
    EXPECT_EQ(napisat(form->Edit_Stvrtrok, QStringLiteral("a"), false), QString());
    EXPECT_EQ(napisat(form->Edit_ICDPH, QStringLiteral("1"), false), QString::fromLatin1(kDic));
    EXPECT_EQ(napisat(form->Edit_Meno, QStringLiteral("x"), false), QStringLiteral("Firma s.r.o.x"));

    // Esc leaves the edit unchecked; a second Esc from the scroll box closes.
    form->Edit_ICDPH->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    form->Edit_ICDPH->clear();
    db.takeShown();
    testsupport::pressKey(form->Edit_ICDPH, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->ScrollBox1);
    EXPECT_TRUE(form->isVisible());
    testsupport::pressKey(form->ScrollBox1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(KonVykDph2025Test, KindBoxesAreExclusiveOnTheUsersClicksOnly)
{
    auto form = otvorit();
    form->CheckBox_DrDod->setChecked(true); // by the program: the others stay
    EXPECT_TRUE(form->CheckBox_DrRiad->isChecked());
    form->CheckBox_DrOpr->click();
    EXPECT_FALSE(form->CheckBox_DrRiad->isChecked() || form->CheckBox_DrDod->isChecked());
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
        EXPECT_EQ(form->getTmFrom(), QStringLiteral("01.07.2025"));
        EXPECT_FALSE(form->CheckBox_DrRiad->isChecked());
        EXPECT_TRUE(form->CheckBox_DrOpr->isChecked());
        EXPECT_FALSE(form->CheckBox_DrDod->isChecked());
        // None ticked: the stored kind stays.
        form->CheckBox_DrOpr->click();
        form->close();
    }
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
    form->CheckBox_DrDod->click();
    // A row in edit is written first.
    ui::WorkTableModel* a1 = form->model(QStringLiteral("A1"));
    a1->setData(a1->index(0, a1->fieldIndex(QStringLiteral("KodOpr"))), QStringLiteral("2"));
    db.takeShown();
    QStringList log;
    testsupport::answerDialog([&log](QDialog& dialog) {
        log << dialog.objectName();
        testsupport::showActive(&dialog);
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
    ASSERT_EQ(form->model(QStringLiteral("B2"))->rowCount(), 1);
    db.takeShown();
    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        static_cast<TFKontVykDPHCreateXML&>(dialog).Button2Click();
        dialog.reject();
    });
    akcia(*form, "ExportdoXMLeDane1")->trigger();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(
        "Tabuľka B.2, riadok 1, doklad JCD-2025/14, pole \"IČ DPH dodávateľa\" (Dod): chýba\nDoplňte IČ DPH dodávateľa")))
        << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(db.folder().filePath(QStringLiteral("kvdph.xml"))));
    EXPECT_TRUE(form->isVisible());
}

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
    for (int rok : {2016, 2017})
        db.folder().writeFile(QStringLiteral("Images/kvdph/%1/%1_kv_dph-A1.jpg").arg(rok), QByteArray("x"));
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2026), 2025);
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2024), 2017);
    EXPECT_EQ(TFKonVykDph2025::rokObrazkov(2015), 2016);
}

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

} // namespace
