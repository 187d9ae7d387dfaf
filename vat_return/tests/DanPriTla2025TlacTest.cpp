// The 2025 VAT return's checks and prints: the VAT-type checks of the
// received documents before print and export, the check lists, the
// return's print over the page images, its template and the protocol.
#include "DanPriTla2025Fixture.h"

#include "KontrolyDanTyp.h"
#include "StranyDph2025.h"
#include "TFDanPrizn2021.h"
#include "VypocetDph2025.h"

#include "ControlTempTableU.h"
#include "EditorDialog.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "WorkTableU.h"
#include "WorkTablesVatReturn.h"
#include "WaitLimit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

// Triggers the return's menu actions and compares what came of them: error boxes, previews and the
// record behind a print. A form test usually inserts documents, copies the templates with katalog,
// opens the form with pripravit, installs a dialog reader with zachytitNahlady and then calls
// spustit. The checks run before a print, so kody tells which of them stopped it, while the shared
// Nahlad tells what a print that passed has shown. Documents must be in place before the form
// opens, and the reader before the action that opens a dialog. The plain tests call the dpdph
// functions directly, without a form or a database.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Stands in the global namespace beside QStringList, because GoogleTest finds it by
// argument-dependent lookup, which would not look into the unnamed namespace below.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// What one preview showed: its caption, the texts of its pages and the
// return's record as its table held it then.
struct Nahlad {
    // Counts the previews since the last reset, whereas the caption, pages and record are those of
    // the latest preview.
    int pocet = 0;
    QString titulok;
    // One list of texts for each page; index 0 is the first page.
    QList<QStringList> strany;
    QVariantMap zaznam;
    QVariantMap exportovany; // the record the XML dialog got
};

class DanPriTla2025TlacTest : public DanPriTla2025Test {
protected:
    void SetUp() override
    {
        DanPriTla2025Test::SetUp();
        // Design mode is switched off for each test, so a test that turns it on does not affect
        // the next.
        CSettings::writeBool(settings::TlacoveZostavyEdit, false);
    }

    // The shipped catalogue and templates in the program folder.
    void katalog()
    {
        const QDir dist(QStringLiteral(MARLIT_DIST_DIR "/DefReporty"));
        for (const QString& f : {QStringLiteral("FastReport.ini"), QStringLiteral("2025_DanovePriznanie.xml"),
                                 QStringLiteral("tlacControllDanTyp0705.xml"),
                                 QStringLiteral("tlacControllDanTyp2225.xml"),
                                 QStringLiteral("tlacControllDanTyp00.xml")}) {
            QFile in(dist.filePath(f));
            // A file that cannot be opened is named here, but only katalog ends; the test itself
            // continues.
            ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << f.toStdString();
            db.folder().writeFile(QStringLiteral("DefReporty/") + f, in.readAll());
        }
    }

    // The table's name is stamped anew at each print, so it is looked up by its prefix among the
    // temporary tables. The map is empty when there is no such table or when it does not hold
    // exactly one row; callers that compare records should rule out the empty case first.
    QVariantMap zaznamTabulky()
    {
        const QString table = db.value(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"
                                                      " AND name LIKE '#danPriznanie%'"))
                                  .toString();
        const QList<QVariantMap> rows =
            table.isEmpty() ? QList<QVariantMap>() : db.rows(QStringLiteral("SELECT * FROM temp.\"%1\"").arg(table));
        return rows.size() == 1 ? rows[0] : QVariantMap();
    }

    // Every preview from now on is read (and written to pdf when given), the
    // XML dialog's record kept; the other dialogs pass as unanswered ones do.
    Nahlad& zachytitNahlady(const QString& pdf = QString())
    {
        // The pdf path is captured by value because the handler runs long after this call has
        // returned.
        handler_ = [this, pdf](QDialog& dialog) {
            // The handler pushes itself again before doing anything else, so the next dialog is
            // served too, even one opened while this one is being handled.
            db.messages().service().pushDialogHandler([this](QDialog& d) { return handler_(d); });
            Nahlad& n = nahlad_;
            // The record is read while the dialog is still open and its table exists; the dialog
            // then ends as cancelled.
            if (dialog.objectName() == QLatin1String("FDPDPHCreateXML")) {
                n.exportovany = zaznamTabulky();
                return int(QDialog::Rejected);
            }
            auto* window = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!window)
                return int(QDialog::Accepted);
            ++n.pocet;
            n.titulok = window->windowTitle();
            report::Document& document = window->document();
            // The pages have to be laid out before they are counted and their items read.
            document.layoutAll();
            // The same Nahlad serves all previews, so the pages of the one before are cleared;
            // otherwise a second print would seem to have twice the pages.
            n.strany.clear();
            for (int page = 0; page < document.pageCount(); ++page) {
                QStringList texty;
                for (const report::PageItem& item : document.page(page).items)
                    texty.append(document.itemText(item));
                n.strany.append(texty);
            }
            // The record is read while the preview is open, so it is the one these pages were made
            // from.
            n.zaznam = zaznamTabulky();
            if (!pdf.isEmpty())
                report::writePdf(document, pdf);
            return int(QDialog::Rejected);
        };
        // The member is reset in place and returned by reference. What the test holds therefore
        // changes with each later preview, and a value to be compared afterwards has to be copied
        // first.
        nahlad_ = Nahlad();
        db.messages().service().pushDialogHandler([this](QDialog& d) { return handler_(d); });
        return nahlad_;
    }

    // The form ready to print: the tax office filled in, nothing shown yet.
    std::unique_ptr<TFDanPriTla2025> pripravit()
    {
        auto form = otvorit();
        // An empty tax office breaks a page-one rule and would stop the print with code 001.
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        // Messages shown while the form was opening are discarded, so the test sees only those of
        // its own actions.
        db.takeShown();
        return form;
    }

    static void spustit(TFDanPriTla2025& form, const char* polozka)
    {
        QAction* a = form.findChild<QAction*>(QString::fromLatin1(polozka));
        ASSERT_TRUE(a) << polozka;
        // The action's slots run before trigger returns, so messages and previews can be read
        // right after this call.
        a->trigger();
    }

    // The solution codes of the error boxes shown, in order.
    QStringList kody(const QStringList& shown) const
    {
        static const QRegularExpression kod(QStringLiteral("Kód riešenia:(\\S+)$"));
        QStringList out;
        for (const QString& line : shown)
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << kod.match(line).captured(1);
        return out;
    }

    // Counts the temporary tables whose name begins with stem. A count of 1 after two prints shows
    // that the first table was dropped.
    int tabuliek(const char* stem)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"),
                        {QString::fromLatin1(stem) + QLatin1Char('%')})
            .toInt();
    }

private:
    Nahlad nahlad_;
    // Kept in the fixture because the pushed wrappers call it again for each dialog, after
    // zachytitNahlady has returned.
    std::function<int(QDialog&)> handler_;
};

// ---- the checks ---------------------------------------------------------------------------

TEST(DanPriTla2025Kontroly, TheNewestVariantFromJuly2025)
{
    using dpdph::VariantaKontrol;
    // The border lies between June and July 2025. December 2024 makes sure the year is weighed
    // before the month, since 12 alone would look later than 7; month 0 of 2026 still gives the
    // newer variant.
    const struct {
        int rok, mesiac;
        VariantaKontrol varianta;
    } pripady[] = {
        {2024, 12, VariantaKontrol::Do06_2025}, {2025, 6, VariantaKontrol::Do06_2025},
        {2025, 7, VariantaKontrol::Od07_2025},  {2026, 1, VariantaKontrol::Od07_2025},
        {2026, 0, VariantaKontrol::Od07_2025},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(dpdph::variantaKontrol(p.rok, p.mesiac), p.varianta) << p.rok << "/" << p.mesiac;
    // The period being filed decides; without one, the variant given.
    EXPECT_EQ(dpdph::variantaKontrol(dpdph::obdobie(2025, QString(), QStringLiteral("2")), VariantaKontrol::Od07_2025),
              VariantaKontrol::Do06_2025);
    // The third quarter begins in July, so it gets the newer variant. Here and for the second
    // quarter the variant passed in is the opposite of the expected one, so a result taken from it
    // would fail.
    EXPECT_EQ(dpdph::variantaKontrol(dpdph::obdobie(2025, QString(), QStringLiteral("3")), VariantaKontrol::Do06_2025),
              VariantaKontrol::Od07_2025);
    // An empty period decides nothing, so the variant passed in comes back.
    EXPECT_EQ(dpdph::variantaKontrol(dpdph::Obdobie(), VariantaKontrol::Od07_2025), VariantaKontrol::Od07_2025);
}

TEST_F(DanPriTla2025TlacTest, EachVariantAllowsTheTypesOfItsLayouts)
{
    using dpdph::Kontrola;
    using dpdph::VariantaKontrol;
    // Each of the three documents has a type that some variants accept and others refuse: foreign
    // 05a passes only from July 2025, domestic 24 only in the variant up to 2020, and domestic 22a
    // only from July 2025.
    prijata(1, 50, true, QStringLiteral("2021-03-03"), QStringLiteral("2021-03-03"), QStringLiteral("05a"), 23);
    prijata(2, 50, false, QStringLiteral("2021-03-04"), QStringLiteral("2021-03-04"), QStringLiteral("24"), 23);
    prijata(3, 50, false, QStringLiteral("2021-03-05"), QStringLiteral("2021-03-05"), QStringLiteral("22a"), 23);
    const struct {
        Kontrola kontrola;
        VariantaKontrol varianta;
        QStringList cisla;
    } pripady[] = {
        {Kontrola::ZoZahranicia, VariantaKontrol::Do2020, {"P001"}},
        {Kontrola::ZoZahranicia, VariantaKontrol::Do06_2025, {"P001"}},
        {Kontrola::ZoZahranicia, VariantaKontrol::Od07_2025, {}},
        {Kontrola::Tuzemske, VariantaKontrol::Do2020, {"P003"}},
        {Kontrola::Tuzemske, VariantaKontrol::Do06_2025, {"P002", "P003"}},
        {Kontrola::Tuzemske, VariantaKontrol::Od07_2025, {"P002"}},
    };
    for (const auto& p : pripady) {
        QStringList cisla;
        // The dates span all three documents, so the type alone decides what is found, and the
        // query runs without a form.
        const db::Statement st = dpdph::dotazKontroly(p.kontrola, p.varianta, QStringLiteral("01.03.2021"),
                                                      QStringLiteral("01.04.2021"));
        for (const QVariantMap& r : db.rows(st.sql, st.positional))
            cisla << r.value(QStringLiteral("Cislo")).toString();
        // The lists are compared in order, so P002 has to come before P003.
        EXPECT_EQ(cisla, p.cisla) << dpdph::klucTlaceKontroly(p.kontrola).toStdString() << " "
                                  << static_cast<int>(p.varianta);
    }
}

// One document and what it leads to. Empty kody means that the checks pass, and then both the
// print and the export must go ahead.
struct KontrolaCase {
    const char* name;
    bool zahranicne;
    int kniha;
    const char* vystav;
    const char* zauct;
    const char* danTyp;
    double dan;
    int prenes;         // -1: empty
    const char* priznak; // a flag set on the document ("Storno", ...) or ""
    const char* mesiac;  // the period's month
    const char* kody;    // the codes shown, comma-separated
    const char* polozky; // the check prints then visible, comma-separated
};

// Prints the case's name in test output, where GoogleTest would otherwise dump the bytes of the
// structure.
void PrintTo(const KontrolaCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025KontrolaTest : public DanPriTla2025TlacTest, public ::testing::WithParamInterface<KontrolaCase> {};

TEST_P(DanPriTla2025KontrolaTest, WronglyTypedDocumentsBlockPrintAndExport)
{
    const KontrolaCase& c = GetParam();
    katalog();
    // A prenes of -1 is stored as null, a state different from 0, which is stored as a number.
    prijata(1, c.kniha, c.zahranicne, QString::fromLatin1(c.vystav), QString::fromLatin1(c.zauct),
            QString::fromLatin1(c.danTyp), c.dan, c.prenes < 0 ? QVariant() : QVariant(c.prenes));
    // A column name cannot be bound as a value, so it is put into the text. There is no WHERE, as
    // the table holds just this one document.
    if (*c.priznak)
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET %1 = 1").arg(QString::fromLatin1(c.priznak)));
    auto form = pripravit();
    // The form opens on July already, so only the June case goes through a change of period.
    if (QString::fromLatin1(c.mesiac) != form->ComboBox_ZdaObdMes->currentText())
        zvolit(form->ComboBox_ZdaObdMes, QString::fromLatin1(c.mesiac));
    // Skipping empty parts turns "" into an empty list; otherwise it would become a list of one
    // empty code and never match a passing case.
    const QStringList ocakavane = QString::fromLatin1(c.kody).split(QLatin1Char(','), Qt::SkipEmptyParts);

    Nahlad& n = zachytitNahlady();
    spustit(*form, "la1");
    const QStringList shown = db.takeShown();
    EXPECT_EQ(kody(shown), ocakavane);
    // One preview appears when nothing was found, and none when any check spoke.
    EXPECT_EQ(n.pocet, ocakavane.isEmpty() ? 1 : 0);

    QStringList visible;
    // Visibility is read after the print attempt, as that is what ran the checks. The names are
    // gathered in this fixed order, which the polozky column has to follow.
    for (const char* item : {"laZozahraniia1", "laTuzemsk1", "laBezDPH1"})
        if (form->findChild<QAction*>(QString::fromLatin1(item))->isVisible())
            visible << QString::fromLatin1(item);
    EXPECT_EQ(visible, QString::fromLatin1(c.polozky).split(QLatin1Char(','), Qt::SkipEmptyParts));

    // The export is held by the same checks.
    spustit(*form, "ExportdoXML1");
    // The kind recorded for the dialog begins with T, unlike the object name that zachytitNahlady
    // compares.
    const QStringList druhyExportu = db.takeShownKinds();
    EXPECT_EQ(druhyExportu.contains(QStringLiteral("TFDPDPHCreateXML")), ocakavane.isEmpty());
}

// The posting date decides the period: the document issued on 28 June and posted on 2 July is
// found in July with code 055 and passes in June. A domestic reverse charge typed 01 passes with a
// VAT of 23 but gives 057 with a VAT of 0. Cancelled, advance and old-year documents are left out
// of the checks, although their type 01 would fail on a foreign document.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025KontrolaTest,
    ::testing::Values(
        KontrolaCase{"Foreign01", true, 50, "2026-07-03", "2026-07-03", "01", 23, -1, "", "07", "055", "laZozahraniia1"},
        KontrolaCase{"Foreign05a", true, 50, "2026-07-03", "2026-07-03", "05a", 23, -1, "", "07", "", ""},
        KontrolaCase{"DomesticReverseCharge01", false, 50, "2026-07-03", "2026-07-03", "01", 23, 1, "", "07", "", ""},
        KontrolaCase{"DomesticReverseCharge01WithoutVat", false, 52, "2026-07-03", "2026-07-03", "01", 0, 1, "", "07",
                     "057", "laBezDPH1"},
        KontrolaCase{"Domestic24WithVat", false, 50, "2026-07-03", "2026-07-03", "24", 23, 0, "", "07", "056",
                     "laTuzemsk1"},
        KontrolaCase{"Domestic20aWithVat", false, 50, "2026-07-03", "2026-07-03", "20a", 23, -1, "", "07", "", ""},
        KontrolaCase{"IssuedInJunePostedInJuly", true, 50, "2026-06-28", "2026-07-02", "01", 23, -1, "", "07", "055",
                     "laZozahraniia1"},
        KontrolaCase{"IssuedInJunePostedInJulyNotInJune", true, 50, "2026-06-28", "2026-07-02", "01", 23, -1, "", "06",
                     "", ""},
        KontrolaCase{"Cancelled", true, 50, "2026-07-03", "2026-07-03", "01", 23, -1, "Storno", "07", "", ""},
        KontrolaCase{"Advance", true, 50, "2026-07-03", "2026-07-03", "01", 23, -1, "Zalohova", "07", "", ""},
        KontrolaCase{"OldYear", true, 50, "2026-07-03", "2026-07-03", "01", 23, -1, "OldYear", "07", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An issued invoice of 23 % typed 01 would fill the 5 % row: the domestic
// check names it before the print, its list shows it; typed 03 it passes.
TEST_F(DanPriTla2025TlacTest, AnIssuedLineAtARateItsTypeCannotHaveBlocksThePrint)
{
    katalog();
    faktura(7, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    // faktura stores no rate, so it is added here; 23 % of 1000 is the 230 passed above.
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET SadzdbaDane = 23"));
    auto form = pripravit();
    Nahlad& n = zachytitNahlady();
    spustit(*form, "la1");
    // The box names the document, the line's type and rate and the type that fits.
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(56)
                                          + QStringLiteral("!!!\nFaV 7: typ 01, 23 % – patrí typ 03\n"
                                                           "Zoznam je v „Tlač-Tuzemské“.\nKód riešenia:056")});
    EXPECT_EQ(n.pocet, 0);
    ASSERT_TRUE(form->findChild<QAction*>(QStringLiteral("laTuzemsk1"))->isVisible());
    // The list can be printed although the return itself was blocked.
    spustit(*form, "laTuzemsk1");
    ASSERT_EQ(n.pocet, 1);
    ASSERT_EQ(n.strany.size(), 1);
    // contains looks for a whole text on the page, not a part of one, so the stored date must
    // appear exactly as 10.07.2026.
    for (const char* t : {"7", "51", "01", "10.07.2026"})
        EXPECT_TRUE(n.strany[0].contains(QString::fromUtf8(t))) << t << " in "
                                                                 << n.strany[0].join(QStringLiteral(" | ")).toStdString();

    // Only the database is corrected, with the form still open; the next print passes because the
    // checks query the tables again.
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET DanTyp = '03'"));
    spustit(*form, "la1");
    EXPECT_EQ(kody(db.takeShown()), QStringList());
    // The count includes the list printed before, so the return is the second preview.
    EXPECT_EQ(n.pocet, 2);
}

// Lines stored in May 2025 with types of July 2025 (a 19 % sale typed 01a on
// an invoice and on a cash receipt, a 19 % reverse charge typed 09a), the
// second quarter chosen in the 2025 form while the open month is September:
// it is filed in the layout up to June, whose check names each document
// with what to choose; the same types in July pass.
TEST_F(DanPriTla2025TlacTest, AStoredLineOfATypeNotYetInForceIsNamedByThePeriodsCheck)
{
    // SetUp has set July 2026; the period is overridden here before any form reads it.
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("2025"));
    CGlobalVar::instance().setUctovanyMesiacID(9);
    katalog();
    // The amounts fit the rate: 19 % of 300 is 57, and 19 % of the receipt's 30 is 5.7.
    faktura(5, QStringLiteral("2025-05-10"), QStringLiteral("01a"), 300, 57);
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, DatumZauct)"
                           " VALUES (1, 31, 1, '0000000004', '2025-05-12', '2025-05-12')"));
    // The row's ID is fixed at 100, so the breakdown rows added later continue from 101.
    db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH, OdpDan)"
                           " VALUES (100, 31, 1, '01a', 30, 5.7, 0)"));
    prijata(6, 50, false, QStringLiteral("2025-05-14"), QStringLiteral("2025-05-14"), QStringLiteral("09a"), 38, 1);
    // Sets the rate on the three lines stored so far. The July invoice is inserted afterwards and
    // needs its own update.
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET SadzdbaDane = 19"));
    faktura(8, QStringLiteral("2025-07-10"), QStringLiteral("01a"), 100, 19);
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET SadzdbaDane = 19 WHERE TableInID = 8"));
    obrazky(db.folder(), 2021, Qt::white, {1, 2});
    auto form = pripravit();
    zvolit(form->ComboBox_ZdaObdStvRok, QStringLiteral("2"));
    // The 2025 form does not file the second quarter itself but asks for another form, and
    // inyFormular carries the period to hand over.
    ASSERT_TRUE(form->inyFormular().ziadany);
    TFDanPrizn2021 skorsi;
    // The period is passed before the form is shown, and the quarter field is then checked to make
    // sure it was taken over.
    skorsi.nastavitObdobie(form->inyFormular().mesiac, form->inyFormular().stvrtrok);
    testsupport::showActive(&skorsi);
    QCoreApplication::processEvents();
    ASSERT_EQ(skorsi.Edit_ZdanStvrtRok->text(), QStringLiteral("2"));
    skorsi.Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    db.takeShown();

    Nahlad& n = zachytitNahlady();
    // spustit takes the 2025 form only, so the action of the earlier form is triggered directly.
    skorsi.findChild<QAction*>(QStringLiteral("la1"))->trigger();
    EXPECT_EQ(n.pocet, 0);
    const QStringList shown = db.takeShown();
    ASSERT_EQ(kody(shown), QStringList{QStringLiteral("056")});
    const QStringList riadky = shown.value(0).split(QLatin1Char('\n'));
    EXPECT_EQ(riadky.mid(1, 3), (QStringList{QStringLiteral("P01 0000000004: typ 01a, 19 %, platí až od 7/2025 – patrí typ 01"),
                                            QStringLiteral("FaV 5: typ 01a, 19 %, platí až od 7/2025 – patrí typ 01"),
                                            QStringLiteral("FaP P006: typ 09a, 19 %, platí až od 7/2025 – patrí typ 09")}))
        << shown.value(0).toStdString();

    // A new 2025 form replaces the old one. In July only invoice 8 is in the period, and its type
    // 01a is in force there.
    form = pripravit();
    zvolit(form->ComboBox_ZdaObdMes, QStringLiteral("07"));
    spustit(*form, "la1");
    EXPECT_EQ(kody(db.takeShown()), QStringList());
    // The earlier form was stopped before any preview, so this is the first one counted.
    EXPECT_EQ(n.pocet, 1);
}

// What each check's box says of a line: its type and rate, whether the
// type is in force in the period, and the type that fits.
TEST(DanPriTla2025Kontroly, TheBoxNamesTheDocumentTheLinesTypeAndRateAndTheTypeThatFits)
{
    using dpdph::Kontrola;
    using dpdph::VariantaKontrol;
    // Each row pairs a found line with the text expected for it. A missing rate leaves out the
    // percentage, as in "typ 01a, platí až od 7/2025", and a document without a short name is
    // introduced by its book number, as in "52 D5".
    const struct {
        Kontrola kontrola;
        VariantaKontrol varianta;
        QDate od;
        dpdph::NajdenyRiadok riadok;
        const char* text;
    } pripady[] = {
        {Kontrola::ZoZahranicia, VariantaKontrol::Do06_2025, QDate(2025, 3, 1),
         {3, 50, QStringLiteral("FaP"), QStringLiteral("P3"), QStringLiteral("01"), 23, true, false},
         "FaP P3: typ 01, 23 % – patrí typ 07"},
        {Kontrola::ZoZahranicia, VariantaKontrol::Do06_2025, QDate(2025, 3, 1),
         {3, 50, QStringLiteral("FaP"), QStringLiteral("P3"), QStringLiteral("05a"), 19, true, false},
         "FaP P3: typ 05a, 19 %, platí až od 7/2025 – patrí typ 05"},
        {Kontrola::ZoZahranicia, VariantaKontrol::Od07_2025, QDate(2025, 7, 1),
         {3, 50, QStringLiteral("FaP"), QStringLiteral("P3"), QStringLiteral("05"), 19, true, false},
         "FaP P3: typ 05, 19 % – patrí typ 05a"},
        // A received domestic document is held to the input types, which no rate tells.
        {Kontrola::Tuzemske, VariantaKontrol::Do06_2025, QDate(2024, 5, 1),
         {4, 50, QStringLiteral("FaP"), QStringLiteral("P4"), QStringLiteral("01"), 20, false, false},
         "FaP P4: typ 01, 20 %"},
        {Kontrola::Tuzemske, VariantaKontrol::Do06_2025, QDate(2024, 5, 1),
         {4, 50, QStringLiteral("FaP"), QStringLiteral("P4"), QStringLiteral("09b"), 5, false, true},
         "FaP P4: typ 09b, 5 %, platí až od 7/2025 – patrí typ 09"},
        {Kontrola::Tuzemske, VariantaKontrol::Do06_2025, QDate(2024, 5, 1),
         {1, 31, QStringLiteral("P01"), QStringLiteral("0000000001"), QStringLiteral("01a"), QVariant(), false, false},
         "P01 0000000001: typ 01a, platí až od 7/2025 – patrí typ 01"},
        {Kontrola::BezDph, VariantaKontrol::Od07_2025, QDate(2025, 7, 1),
         {5, 52, QString(), QStringLiteral("D5"), QStringLiteral("20"), 0, false, false},
         "52 D5: typ 20 bez DPH – patrí typ 00"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        const QStringList r =
            dpdph::textKontroly(p.kontrola, p.varianta, p.od, {p.riadok}, QStringLiteral("Tlač-Zoznam")).split('\n');
        // Splitting gives the heading, the document, the pointer to the list and one last part
        // after the final line break.
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0], CErrorText::instance().getErrorMsg(dpdph::kodKontroly(p.kontrola)) + QStringLiteral("!!!"));
        EXPECT_EQ(r[1], QString::fromUtf8(p.text));
        EXPECT_EQ(r[2], QStringLiteral("Zoznam je v „Tlač-Zoznam“."));
    }
}

// The box names eight documents, each once with its lines, and says how many
// more the list holds.
TEST(DanPriTla2025Kontroly, TheBoxNamesEightDocumentsAndCountsTheRest)
{
    // Ten invoices with one line each, to which further lines and one more document are added
    // below.
    QList<dpdph::NajdenyRiadok> riadky;
    for (int i = 1; i <= 10; ++i)
        riadky.append({i, 51, QStringLiteral("FaV"), QStringLiteral("F%1").arg(i), QStringLiteral("01"), 23, false,
                       false});
    riadky.insert(1, {1, 51, QStringLiteral("FaV"), QStringLiteral("F1"), QStringLiteral("01a"), 5, false, false});
    // Repeats the type and rate of F1's first line, so the box must not name it twice.
    riadky.insert(2, {1, 51, QStringLiteral("FaV"), QStringLiteral("F1"), QStringLiteral("01"), 23, false, false});
    // Has the same id as F1 but belongs to book 31, so it counts as a separate document and makes
    // eleven in all.
    riadky.append({1, 31, QString(), QStringLiteral("0000000001"), QStringLiteral("03"), 5, false, false});
    // Two more lines of F1: three are named, then "…".
    riadky.append({1, 51, QStringLiteral("FaV"), QStringLiteral("F1"), QStringLiteral("03"), 19, false, false});
    riadky.append({1, 51, QStringLiteral("FaV"), QStringLiteral("F1"), QStringLiteral("03"), 5, false, false});
    // The title is passed with its menu mnemonic; the & must be gone from the text of the box.
    const QString text = dpdph::textKontroly(dpdph::Kontrola::Tuzemske, dpdph::VariantaKontrol::Od07_2025,
                                             QDate(2025, 7, 1), riadky, QStringLiteral("Tlač-&Tuzemské"));
    const QStringList r = text.split(QLatin1Char('\n'));
    // One heading, eight documents, one line for the rest and the empty part after the last line
    // break make 11.
    ASSERT_EQ(r.size(), 11) << text.toStdString();
    EXPECT_EQ(r[0], CErrorText::instance().getErrorMsg(56) + QStringLiteral("!!!"));
    // F1 has five lines. The repeated 01 at 23 % is merged, three different ones are named, and
    // the last, 03 at 5 %, is covered by "…". In July 2025 type 01a is in force, so only its rate
    // is objected to.
    EXPECT_EQ(r[1], QStringLiteral("FaV F1: typ 01, 23 % – patrí typ 03; typ 01a, 5 % – patrí typ 01;"
                                   " typ 03, 19 % – patrí typ 01a; …"));
    EXPECT_EQ(r[8], QStringLiteral("FaV F8: typ 01, 23 % – patrí typ 03"));
    // Eleven documents less the eight named leave 3: F9, F10 and the one of book 31.
    EXPECT_EQ(r[9], QStringLiteral("… a ďalšie doklady (3); všetky sú v zozname „Tlač-Tuzemské“."));
    // The text ends with a line break, so the solution code the error box adds stands on a line of
    // its own.
    EXPECT_EQ(r[10], QString());
}

TEST_F(DanPriTla2025TlacTest, TheCheckPrintListsTheFoundDocumentsAndReplacesItsTable)
{
    katalog();
    prijata(1, 50, true, QStringLiteral("2026-06-28"), QStringLiteral("2026-07-02"), QStringLiteral("01"), 23);
    // Type 07 is accepted for a foreign document at this rate, so P002 must stay off the list.
    prijata(2, 50, true, QStringLiteral("2026-07-05"), QStringLiteral("2026-07-05"), QStringLiteral("07"), 23);
    auto form = pripravit();
    // The blocked print opens no preview, so no reader is needed yet; it runs the checks that find
    // P001.
    spustit(*form, "la1");
    EXPECT_EQ(kody(db.takeShown()), QStringList{QStringLiteral("055")});

    Nahlad& n = zachytitNahlady();
    spustit(*form, "laZozahraniia1");
    ASSERT_EQ(n.pocet, 1);
    EXPECT_TRUE(n.titulok.endsWith(QStringLiteral("Tlač-Zo zahraničia"))) << n.titulok.toStdString();
    ASSERT_EQ(n.strany.size(), 1);
    const QStringList& texty = n.strany[0];
    // The date on the list is the issue date of 28 June, though the posting on 2 July is what
    // brought the document into the period.
    for (const char* t : {"P001", "50", "01", "28.06.2026", "Počet riadkov: 1"})
        EXPECT_TRUE(texty.contains(QString::fromUtf8(t))) << t << " in " << texty.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(texty.contains(QStringLiteral("P002")));

    spustit(*form, "laZozahraniia1");
    EXPECT_EQ(n.pocet, 2);
    // Printing the list twice leaves one table, and the domestic check's table is not created by
    // the foreign list.
    EXPECT_EQ(tabuliek("#tlacControllDanTyp0705"), 1);
    EXPECT_EQ(tabuliek("#tlacControllDanTyp2225"), 0);
}

TEST_F(DanPriTla2025TlacTest, AllThreeChecksRunThenThePageOneRulesUpToTheFirstFailure)
{
    // Each document fails a different check: the foreign 01 gives 055, the domestic 24 gives 056
    // and the one without VAT gives 057.
    prijata(1, 50, true, QStringLiteral("2026-07-03"), QStringLiteral("2026-07-03"), QStringLiteral("01"), 23);
    prijata(2, 50, false, QStringLiteral("2026-07-04"), QStringLiteral("2026-07-04"), QStringLiteral("24"), 23);
    prijata(3, 52, false, QStringLiteral("2026-07-05"), QStringLiteral("2026-07-05"), QStringLiteral("20"), 0);
    // otvorit is used instead of pripravit so that the tax office stays empty.
    auto form = otvorit();
    db.takeShown();

    // The tax office is empty: its rule speaks after the three checks.
    spustit(*form, "ExportdoXML1");
    QStringList shown = db.takeShown();
    EXPECT_EQ(kody(shown), (QStringList{QStringLiteral("055"), QStringLiteral("056"), QStringLiteral("057"),
                                        QStringLiteral("001")}));
    EXPECT_TRUE(shown.value(0).contains(CErrorText::instance().getErrorMsg(55) + QStringLiteral("!!!")));
    EXPECT_EQ(shown.value(3), chybaPravidla(QStringLiteral("Daňový úrad: ")));
    // No export dialog opened after the failures.
    EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QLatin1String("TFDPDPHCreateXML")));

    // An empty tax number stops the rules after it.
    form->Edit_DPID->clear();
    spustit(*form, "la1");
    shown = db.takeShown();
    // Still four boxes: the three checks and a single rule. The tax number is tested before the
    // tax office, so the latter is not mentioned although it is empty too.
    ASSERT_EQ(kody(shown).size(), 4);
    EXPECT_EQ(shown.value(3), chybaPravidla(QStringLiteral("Idennt. čislo: ")));
    EXPECT_FALSE(shown.contains(chybaPravidla(QStringLiteral("Daňový úrad: "))));
}

TEST_F(DanPriTla2025TlacTest, AFailingCheckQueryIsShownAndNothingIsPrinted)
{
    katalog();
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    auto form = pripravit();
    // The table is renamed after the form has filled, so the fill succeeds and the first query of
    // the checks fails.
    db.exec(QStringLiteral("ALTER TABLE tbKnihFaktur RENAME TO tbKnihFakturInde"));
    Nahlad& n = zachytitNahlady();
    spustit(*form, "la1");
    const QStringList shown = db.takeShown();
    // A single box shows that the run stops at the first failing query, without trying the checks
    // after it.
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: TFDanPriTla2025.controllBeforeTlac>> ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String(">>TFDanPriTla2025.controllDanTyp0705"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    EXPECT_EQ(n.pocet, 0);
    // The form keeps what it held.
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(form->Edit_DanUradMeno->text(), QStringLiteral("Nitra"));
}

// ---- the return's print ---------------------------------------------------------------------

TEST_F(DanPriTla2025TlacTest, ThePrintRecordHasCommasAndThePeriodAndAgreesWithTheExport)
{
    katalog();
    auto form = pripravit();
    // The form holds the number with a point, while the print record has to give it with a comma.
    form->edit(QStringLiteral("Edit_r01"))->setText(QStringLiteral("1234.50"));
    Nahlad& n = zachytitNahlady();
    spustit(*form, "la1");
    ASSERT_EQ(n.pocet, 1);
    EXPECT_TRUE(n.titulok.endsWith(QStringLiteral("Daňové priznanie"))) << n.titulok.toStdString();
    EXPECT_EQ(n.zaznam.value(QStringLiteral("r01")).toString(), QStringLiteral("1234,50"));
    EXPECT_EQ(n.zaznam.value(QStringLiteral("r02")).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(n.zaznam.value(QStringLiteral("ZdanObd")).toString(), QStringLiteral("07 / 2026"));
    // Both fields have to repeat the tax number of the organisation.
    EXPECT_EQ(n.zaznam.value(QStringLiteral("DPID3")).toString(), QString::fromLatin1(kDic));
    EXPECT_EQ(n.zaznam.value(QStringLiteral("Dic3")).toString(), QString::fromLatin1(kDic));
    ASSERT_EQ(n.strany.size(), 3);
    // Index 1 is the second page, where row 01 is printed.
    EXPECT_TRUE(n.strany[1].contains(QStringLiteral("1234,50")));

    // Printed again: a new table, the first one dropped.
    const QVariantMap prvy = n.zaznam;
    spustit(*form, "la1");
    EXPECT_EQ(n.pocet, 2);
    // Table names are stamped, so without the drop a second table would remain beside the first.
    EXPECT_EQ(tabuliek("#danPriznanie"), 1);

    // The export's record is the print's, field by field.
    spustit(*form, "ExportdoXML1");
    // zaznamTabulky gives an empty map when it finds no table, so this rules out a comparison with
    // nothing.
    ASSERT_FALSE(n.exportovany.isEmpty());
    EXPECT_EQ(n.exportovany, prvy);

    // A quarter: its number before the year.
    n = Nahlad();
    zvolit(form->ComboBox_ZdaObdStvRok, QStringLiteral("3"));
    spustit(*form, "la1");
    // The reader was reset through its reference, so this counts the quarter's print alone.
    ASSERT_EQ(n.pocet, 1);
    EXPECT_EQ(n.zaznam.value(QStringLiteral("ZdanObd")).toString(), QStringLiteral("3 / 2026"));
}

TEST_F(DanPriTla2025TlacTest, AChangedPeriodIsRefilledBeforeThePrintAndAgainAfterAFurtherChange)
{
    katalog();
    // One invoice in July with a base of 1000 and one in August with 500, so row 01 tells which
    // period was read.
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    faktura(2, QStringLiteral("2026-08-02"), QStringLiteral("01"), 500, 115);
    auto form = pripravit();
    Nahlad& n = zachytitNahlady();
    zvolit(form->ComboBox_ZdaObdMes, QStringLiteral("08"));
    spustit(*form, "la1");
    ASSERT_EQ(n.pocet, 1);
    // This kind of message marks a refill; without one the print would still carry July's 1000.
    EXPECT_TRUE(db.takeShownKinds().contains(QStringLiteral("TFNacitajuUdaje")));
    EXPECT_EQ(n.zaznam.value(QStringLiteral("r01")).toString(), QStringLiteral("500,00"));
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("500.00"));
    // The refill clears the mark, which is why the next print does not read the data again.
    EXPECT_FALSE(form->isPeriodChanged());

    // Once more the same period: nothing is read again.
    spustit(*form, "la1");
    // The preview must be the only thing shown, with no message of a refill beside it.
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});

    // A further change, seen by the timer, and a page change refill again.
    zvolit(form->ComboBox_ZdaObdMes, QStringLiteral("07"));
    // The timer's method is called directly, so the test does not have to wait for it to fire.
    form->Timer1Timer();
    // Here the change of page starts the refill, not a print.
    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(db.takeShownKinds().contains(QStringLiteral("TFNacitajuUdaje")));
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("1000.00"));
}

// One state of the template folder and its catalogue. A case fills either nacitana or chyba: a
// template is loaded, or the error has to name what was not found.
struct SablonaCase {
    const char* name;
    const char* subory; // templates in DefReporty/, comma-separated
    const char* kluc;   // the catalogue key's value, empty: no key
    const char* nacitana; // the working copy loaded, empty: an error
    const char* chyba;    // what the error names besides the key
};

void PrintTo(const SablonaCase& c, std::ostream* os) { *os << c.name; }

class DanPriTla2025SablonaTest : public DanPriTla2025TlacTest, public ::testing::WithParamInterface<SablonaCase> {};

TEST_P(DanPriTla2025SablonaTest, TheLayoutsTemplateElseTheOldestElseAnError)
{
    const SablonaCase& c = GetParam();
    // Without a key the catalogue still exists but holds an unrelated section, so the case tests a
    // missing key, not a missing file.
    db.folder().writeFile(QStringLiteral("DefReporty/FastReport.ini"),
                          *c.kluc ? "[danovepriznanie]\r\ndanovepriznanie=" + QByteArray(c.kluc) + "\r\n"
                                  : QByteArray("[iny]\r\niny=iny.xml\r\n"));
    // Each template prints its own file name before the tax number, so the text of the preview
    // gives away which one was loaded.
    for (const QString& f : QString::fromLatin1(c.subory).split(QLatin1Char(','), Qt::SkipEmptyParts))
        db.folder().writeFile(QStringLiteral("DefReporty/") + f,
                              QStringLiteral("<report name=\"X\"><band type=\"sheet\" dataset=\"frxDBDataset1\">"
                                             "<text x=\"0\" y=\"0\" w=\"80\" h=\"5\">%1 [frxDBDataset1.DIC]</text>"
                                             "</band></report>")
                                  .arg(f)
                                  .toUtf8());
    auto form = pripravit();
    Nahlad& n = zachytitNahlady();
    spustit(*form, "la1");
    const QStringList shown = db.takeShown();
    if (*c.nacitana) {
        ASSERT_EQ(n.pocet, 1) << shown.join(QLatin1Char('\n')).toStdString();
        // Compares all pages at once: one page with one text, such as "2025_X.xml 2020123456".
        EXPECT_EQ(n.strany, (QList<QStringList>{{QString::fromLatin1(c.nacitana) + QLatin1Char(' ')
                                                 + QString::fromLatin1(kDic)}}));
        // A working copy of the chosen template must now be in Reporty/.
        EXPECT_TRUE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty/") + c.nacitana)));
    } else {
        EXPECT_EQ(n.pocet, 0);
        ASSERT_EQ(kody(shown), QStringList{QStringLiteral("???")});
        const QString text = shown.value(0);
        EXPECT_TRUE(text.contains(QStringLiteral("„danovepriznanie“"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.chyba))) << text.toStdString();
        // The error also has to say which handler it came from.
        EXPECT_TRUE(text.contains(QLatin1String("la1Click"))) << text.toStdString();
    }
    // The form keeps its values.
    EXPECT_EQ(form->Edit_DanUradMeno->text(), QStringLiteral("Nitra"));
}

// For the key X.xml the file 2025_X.xml wins, then 2013_X.xml. A bare X.xml is not taken even when
// it is there, and the error then names 2025_X.xml.
INSTANTIATE_TEST_SUITE_P(
    Cases, DanPriTla2025SablonaTest,
    ::testing::Values(SablonaCase{"Layout", "2025_X.xml,2013_X.xml", "X.xml", "2025_X.xml", ""},
                      SablonaCase{"Oldest", "2013_X.xml", "X.xml", "2013_X.xml", ""},
                      SablonaCase{"Neither", "X.xml", "X.xml", "", "2025_X.xml"},
                      SablonaCase{"NoKey", "2025_X.xml", "", "", "FastReport.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DanPriTla2025TlacTest, TheShippedTemplateIsWrittenFromTheFormsLayoutOverTheTablesFields)
{
    QFile shipped(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2025_DanovePriznanie.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so a change either to the shipped file or to the layout it
    // is written from fails until the file is written again.
    EXPECT_EQ(shipped.readAll(), dpdph::sablona2025()) << "run dpdph_strany to write the template again";

    // Every field the template reads is a column of the print table, and
    // every control but the button has one.
    QObject owner;
    // The table belongs to owner and goes with it when the test ends.
    WorkTable* table = CControlTempTable::instance().CreateAdsTableTlacDanovepriznanie2025(
        db.conn(), &owner, worktable::stampedName(QStringLiteral("#danPriznanie")),
        WorkTablesVatReturn::nazvyStrana2_2025(), WorkTablesVatReturn::nazvyStrana3_2025());
    const QString sablona = QString::fromUtf8(dpdph::sablona2025());
    static const QRegularExpression pole(QStringLiteral("frxDBDataset1\\.(\\w+)"));
    int poli = 0;
    // Occurrences are counted, not distinct names, so a field read twice would upset the
    // comparison with the number of controls.
    for (auto it = pole.globalMatch(sablona); it.hasNext();) {
        const QString f = it.next().captured(1);
        EXPECT_TRUE(table->column(f)) << f.toStdString();
        ++poli;
    }
    int ovladacov = 0;
    for (const dpdph::Pole& p : dpdph::polia2025())
        if (p.nazov != QLatin1String("BitBtn_DanUrad"))
            ++ovladacov;
    EXPECT_EQ(poli, ovladacov);
}

// Lets pdftotext write the text to its standard output, which the "-" asks for. A timeout or a
// failing exit code gives an empty string, on which the caller's searches for expected text fail.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(DanPriTla2025TlacTest, TheReturnPrintsToPdfWithItsTaxNumberAndRow01)
{
    // Without the tool the test is skipped instead of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    katalog();
    faktura(1, QStringLiteral("2026-07-10"), QStringLiteral("01"), 1000, 230);
    auto form = pripravit();
    const QString pdf = db.folder().filePath(QStringLiteral("priznanie.pdf"));
    Nahlad& n = zachytitNahlady(pdf);
    spustit(*form, "la1");
    ASSERT_EQ(n.pocet, 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromLatin1(kDic))) << text.toStdString();
    // The amount is looked for with a comma, as the print record holds it.
    EXPECT_TRUE(text.contains(QStringLiteral("1000,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nitra"))) << text.toStdString();
    // The form's pages as the form lays them out: a statutory form carries
    // no footer of the program's, though the print is given it.
    EXPECT_FALSE(text.contains(QStringLiteral("Tlačené s programom"))) << text.toStdString();
}

// A return of 2026 printed on the 2025 layout: each export proposes its file
// by the period's year.
TEST_F(DanPriTla2025TlacTest, ItsExportsProposeTheFileByThePeriodsYear)
{
    katalog();
    auto form = pripravit();
    // The period's year differs from the layout's, so a name built from the layout would show
    // 2025.
    ASSERT_EQ(form->Edit_ZdanDtRok->text(), QStringLiteral("2026"));
    QStringList navrhnute;
    db.messages().service().pushDialogHandler([&](QDialog& dialog) {
        auto* window = dynamic_cast<report::PreviewWindow*>(&dialog);
        // A dialog other than the preview, such as an error box, is cancelled, and the list of
        // names then stays empty.
        if (!window)
            return int(QDialog::Rejected);
        for (const char* tlacidlo : {"ToolButton_ExportPdf", "ToolButton_ExportRtf", "ToolButton_ExportCsv"}) {
            // The inner handler is pushed before the click, because the file dialog opens and
            // closes within it.
            db.messages().service().pushDialogHandler([&navrhnute](QDialog& d) {
                if (auto* files = qobject_cast<QFileDialog*>(&d); files && !files->selectedFiles().isEmpty())
                    navrhnute << QFileInfo(files->selectedFiles().first()).fileName();
                // The file dialog is cancelled once its proposed name is read, so nothing is
                // saved.
                return int(QDialog::Rejected);
            });
            window->findChild<QToolButton*>(QString::fromLatin1(tlacidlo))->click();
        }
        return int(QDialog::Rejected);
    });
    spustit(*form, "la1");
    // The names follow the order of the buttons: pdf, rtf, csv.
    EXPECT_EQ(navrhnute, (QStringList{QStringLiteral("DanovePriznanie2026.pdf"), QStringLiteral("DanovePriznanie2026.rtf"),
                                      QStringLiteral("DanovePriznanie2026.csv")}));
}

TEST_F(DanPriTla2025TlacTest, TheDesignBoxIsOfferedInDesignModeAndOpensTheDesigner)
{
    katalog();
    {
        auto form = pripravit();
        // isHidden asks for the check box's own state, which does not depend on whether the page
        // it sits on is the one on view.
        EXPECT_TRUE(form->CheckBox5->isHidden());
    }
    CSettings::writeBool(settings::TlacoveZostavyEdit, true);
    // A new form is opened after the setting changes; the first one was closed at the end of its
    // block.
    auto form = pripravit();
    EXPECT_FALSE(form->CheckBox5->isHidden());
    form->CheckBox5->setChecked(true);
    spustit(*form, "la1");
    // With the box checked the designer opens in place of the preview, and unchecking it brings
    // the preview back on the same form.
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("designer")});
    form->CheckBox5->setChecked(false);
    spustit(*form, "la1");
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
}

// ---- the protocol ----------------------------------------------------------------------------

TEST_F(DanPriTla2025TlacTest, TheProtocolOpensThePrintDialogOnlyAfterTheChecks)
{
    QList<QStringList> volania;
    ui::FormOpeners& openers = ui::FormOpeners::instance();
    // The print dialog is replaced by a recorder, so the test can see whether it was called and
    // with which arguments.
    openers.set(QStringLiteral("TFTlacoveZostavy"), [&volania](QWidget*, const QStringList& args) {
        volania << args;
        return ui::FormResult();
    });
    // These openers do nothing when called; they have to be registered because the protocol action
    // is enabled only while its own is.
    openers.set(QStringLiteral("tlac:DanPrikazProtokol"), [](QWidget*, const QStringList&) { return ui::FormResult(); });
    openers.set(QStringLiteral("tlac:DanPriznanieVedlaDanNaVstupe"),
                [](QWidget*, const QStringList&) { return ui::FormResult(); });
    // A foreign document typed 01 fails the first check, and otvorit leaves the tax office empty,
    // so the header rule fails as well.
    prijata(1, 50, true, QStringLiteral("2026-07-03"), QStringLiteral("2026-07-03"), QStringLiteral("01"), 23);
    auto form = otvorit();
    QAction* protokol = form->findChild<QAction*>(QStringLiteral("laprotokol1"));
    EXPECT_TRUE(protokol->isEnabled());
    db.takeShown();

    // A wrong VAT type and a header fault hold the protocol, not the comparison.
    protokol->trigger();
    EXPECT_EQ(kody(db.takeShown()), (QStringList{QStringLiteral("055"), QStringLiteral("001")}));
    EXPECT_TRUE(volania.isEmpty());
    // The comparison opens with both faults still present and shows no message.
    spustit(*form, "lacPorovnanieDPHnavstupe1");
    ASSERT_EQ(volania.size(), 1);
    EXPECT_EQ(volania[0].value(0), QStringLiteral("DanPriznanieVedlaDanNaVstupe"));
    EXPECT_TRUE(db.takeShown().isEmpty());

    // Corrected, the protocol opens for the period.
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET DanTyp = '05'"));
    // The document was retyped in the database and the tax office is now filled in, so both
    // obstacles are gone.
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    protokol->trigger();
    ASSERT_EQ(volania.size(), 2);
    // The period is passed as its first day and the first day of the next month: July gives
    // 01.07.2026 and 01.08.2026.
    EXPECT_EQ(volania[1], (QStringList{QStringLiteral("DanPrikazProtokol"), QStringLiteral("Daňový príkaz protokol"),
                                       QString(), QStringLiteral("01.07.2026"), QStringLiteral("01.08.2026")}));
    EXPECT_TRUE(kody(db.takeShown()).isEmpty());

    openers.remove(QStringLiteral("tlac:DanPrikazProtokol"));
    // The action turns disabled as soon as its opener is removed, without the form being opened
    // again.
    EXPECT_FALSE(protokol->isEnabled());
}

} // namespace
