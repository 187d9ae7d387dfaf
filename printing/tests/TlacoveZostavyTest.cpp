// The print dialog: its pages and remembered values, the routing of a key to
// its print, the template catalogues with their working copies, and the
// trial balances, the item ledger and the general ledger on a year database.
#include "TlacoveZostavy.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FileModes.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The macro must expand to a string literal, since QStringLiteral accepts nothing else. SetUp
// copies the shipped files from here into the test's own folder, and the designer test reads the
// original again to compare bytes. Tests change the copies under db.folder().
const QString kDist = QStringLiteral(MARLIT_DIST_DIR);

// What a preview window showed: its texts in page order.
struct Nahlad {
    // Read after layoutAll, so it counts the pages of the whole report.
    int strany = 0;
    // zachytNahlad appends to this list without clearing it, so each preview needs a fresh Nahlad.
    // contains() on the list matches a whole text item, for example exactly "Spolu".
    QStringList texty; // every text item of every page
    double zoom = 0;
    // Searching the joined text finds a part of an item, where texty.contains needs the complete
    // item. It also serves as the message of a failed expectation.
    QString text() const { return texty.join(QLatin1Char('\n')); }
};

// Tests prepare the INI values, the global year and month and the database rows first, then open a
// dialog with otvor, queue an answer with zachytNahlad and click. What was shown is then taken
// with chyby, druhy or db.takeShown. Since these take entries out of one record, a test reads it
// once per step and the next step starts empty.
class TlacoveZostavyTest : public testsupport::FormTest {
protected:
    // Gives each test its own DefReporty folder, which it may overwrite, delete from or change the
    // mode of without touching the shipped files. A fatal assertion here keeps the test body from
    // running on an incomplete set of templates.
    void SetUp() override
    {
        // The shipped templates and catalogues beside the program.
        const QString from = kDist + QStringLiteral("/DefReporty");
        // Without the subdirectories flag the iterator stays in the top folder, so the file name
        // alone is enough to build the target path.
        QDirIterator it(from, QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
    }

    void TearDown() override
    {
        // The master connection belongs to a shared object that outlives the test. Left open, the
        // organisation from one test would reach the next, and the test that expects a delivery
        // note without data would find some. It also runs after tests that did not connect.
        DM_AdsMaster().adsDisconnect();
    }

    // Builds the dialog and passes it the key, which picks the page and loads the remembered
    // values. Anything those depend on must therefore be set before this call. The dialog is
    // neither shown nor activated, so no automatic preview starts; a test calls FormActivate
    // itself. The default parameter list holds one empty string and is not an empty list.
    std::unique_ptr<TFTlacoveZostavy> otvor(const QString& kind, const QString& caption = QStringLiteral("Zostava"),
                                            const QStringList& parameters = {QString()})
    {
        auto d = std::make_unique<TFTlacoveZostavy>();
        d->setParametre(kind, caption, QString(), parameters);
        return d;
    }

    // The file in which the dialog keeps its remembered values, one section per print. Tests write
    // it to imitate an earlier print and read it to see what the last one stored.
    ini::IniFile tlacDate() const { return ini::IniFile(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini"))); }

    // The error boxes shown since the last call.
    QStringList chyby()
    {
        // takeShown empties the record, so entries that are not error boxes are dropped here too.
        // A test that must prove that nothing else appeared compares db.takeShown() directly.
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line.mid(10);
        // The prefix "ErrorBox: " has ten characters, so mid(10) leaves the bare message.
        return out;
    }

    // The organisation record of the master database: its name and town.
    void organizacia(const QString& nazov, const QString& obec)
    {
        // The order is fixed: the file is created, then connected, then the two values are saved
        // through that connection. A failed assertion leaves this helper but not the calling test,
        // which goes on without an organisation.
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("Obec"), obec}});
    }

    // Creates an account in two rows: its number in tbRozpocUcty, then its name and opening
    // balances in tbUctOsnova, which points to the first row. The second row's ID is returned,
    // because journal entries refer to that table.
    qint64 ucet(const QString& su, const QString& au, const QString& nazov, double maDat = 0, double dal = 0)
    {
        // With an empty table COALESCE turns the missing maximum into 0, so the first account gets
        // ID 1. The new ID is also needed for the foreign key of the second insert.
        const qint64 id = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
        const qint64 uo = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        // The French name is the Slovak one with "Fr " in front, so a test can tell from the text
        // alone which of the two columns was printed.
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, NazovPolozkyFr, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, ?, 'A', ?, ?)"),
                {uo, id, nazov, QStringLiteral("Fr ") + nazov, maDat, dal});
        return uo;
    }

    // An entry posted in January: the database stamps its month and moves
    // the turnovers of both accounts.
    void zauctovat(int cislo, const QString& datum, qint64 md, qint64 d, double ciastka, const QString& popis)
    {
        // The comparison sets the flag on month 1 and clears it on the others in one statement. It
        // has to come before the insert, because the database takes the month to stamp from this
        // flag and not from the entry's date.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));
        const qint64 id = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctovDennik")).toLongLong();
        // md goes to the debit account and d to the credit account, both as IDs returned by ucet.
        // The amount is entered once and counts on both sides, so the total turnovers stay equal.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, Ciastka, OldYear, CezKniha) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 0, 1)"),
                {id, cislo, datum, popis, md, d, ciastka});
    }

    // A small January: opening balance 1000 on 211, four entries.
    void januar()
    {
        // The balances the reports are checked against: 211 ends at 1000 + 250.50 = 1250.50, 221
        // at 1200 - 250.50 = 949.50 and 311 at 1500 - 1200 = 300, together 2500 debit. 604 has
        // 1500 credit. The difference of 1000 is the opening balance, which has no counter
        // account.
        const qint64 pokladna = ucet(QStringLiteral("211"), QStringLiteral("900"), QStringLiteral("Pokladnica"), 1000);
        const qint64 banka = ucet(QStringLiteral("221"), QStringLiteral("900"), QStringLiteral("Bankové účty"));
        const qint64 odberatelia = ucet(QStringLiteral("311"), QStringLiteral("900"), QStringLiteral("Odberatelia"));
        const qint64 trzby = ucet(QStringLiteral("604"), QStringLiteral("900"), QStringLiteral("Tržby za tovar"));
        // The three amounts 1500, 1200 and 250.50 add up to 2950.50, the turnover expected on each
        // side in the totals of the trial balance and the item ledger.
        zauctovat(1, QStringLiteral("2024-01-10"), odberatelia, trzby, 1500, QStringLiteral("Faktúra 1"));
        zauctovat(2, QStringLiteral("2024-01-20"), banka, odberatelia, 1200, QStringLiteral("Úhrada faktúry 1"));
        zauctovat(3, QStringLiteral("2024-01-25"), pokladna, banka, 250.5, QStringLiteral("Výber z banky"));
    }

    // Answers the next preview: its pages' texts.
    static void zachytNahlad(Nahlad& out)
    {
        // The handler is queued and runs later, inside the click that opens the preview. Call this
        // before the click and keep the Nahlad alive until then, because it is captured by
        // reference.
        ui::MessageService::instance().pushDialogHandler([&out](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            // A different dialog in place of the preview throws, so the test cannot go on with an
            // empty result that looks like an empty report.
            if (!w)
                throw std::logic_error("not a preview window");
            report::Document& doc = w->document();
            // All pages are laid out before they are counted and read; the texts then include
            // those that depend on the total, such as "Strana 3 z 3".
            doc.layoutAll();
            out.strany = doc.pageCount();
            out.zoom = w->zoom();
            // Items are appended page by page in the order the page holds them. Tests rely on this
            // when they read the values that follow a label, so the order must not be changed or
            // sorted. Objects of other types are skipped.
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        out.texty << doc.itemText(item);
            return int(QDialog::Accepted);
        });
    }

    // Gives just the kind of each shown window, for example "preview", without its caption. Like
    // takeShown it takes the entries, so loops can expect exactly one per round.
    QStringList druhy() { return db.takeShownKinds(); }

    // setText would bypass the key handlers that hold the typing rules, so each character is sent
    // as a press and a release. sendEvent delivers at once, and the edit holds the final text on
    // return.
    static void napis(QLineEdit* edit, const QString& text)
    {
        for (QChar c : text) {
            // Qt's key codes for letters equal the upper-case character, so 'a' becomes Qt::Key_A,
            // and '3' becomes Qt::Key_0 + 3. The event's text still carries the character as
            // typed.
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }
};

// ---- Entry --------------------------------------------------------------------------------------

struct ParametreCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique within the suite.
    const char* nazov;
    const char* kind;
    QStringList parameters;
    // The list the dialog must hold afterwards, both in params and in notEditParams.
    QStringList stored;
};

// Adds the parameter interface to the dialog fixture, so the parametrised test can use otvor and
// the prepared folder.
class SetParametreTest : public TlacoveZostavyTest, public ::testing::WithParamInterface<ParametreCase> {};

// The place of the "-1" and the key both matter. The two invoice keys drop it from third place but
// keep it in second, and the reminder keeps it in third. For the cash keys a "-1" in second place
// shortens the list by one: {"7", "-1"} gives {"7"}, while {"7", "-1", "5"} gives {"7", ""}.
TEST_P(SetParametreTest, DropsTheTrailingMinusOneOfDocumentPrints)
{
    const ParametreCase& c = GetParam();
    auto d = otvor(QString::fromLatin1(c.kind), QStringLiteral("X"), c.parameters);
    EXPECT_EQ(d->params, c.stored);
    // Both lists start equal. They part later, when a print such as the general ledger builds its
    // own params and leaves notEditParams as the caller passed them.
    EXPECT_EQ(d->notEditParams, c.stored);
    EXPECT_EQ(d->iniFileIndicator, QString::fromLatin1(c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetParametreTest,
    ::testing::Values(
        ParametreCase{"VyslaFakturaThirdMinusOne", "VyslaFaktura", {"12", "51", "-1"}, {"12", "51"}},
        ParametreCase{"PrijataFakturaThirdMinusOne", "PrijataFaktura", {"12", "51", "-1"}, {"12", "51"}},
        ParametreCase{"TwoParametersUnchanged", "VyslaFaktura", {"12", "51"}, {"12", "51"}},
        ParametreCase{"MinusOneElsewhereKept", "VyslaFaktura", {"12", "-1", "51"}, {"12", "-1", "51"}},
        ParametreCase{"MinusOneOfAnotherKeyKept", "Upomienka", {"12", "51", "-1"}, {"12", "51", "-1"}},
        ParametreCase{"PokladnaSecondMinusOne", "PokladnaPrijmovy", {"7", "-1"}, {"7"}},
        ParametreCase{"PokladnaMinusOneBeforeTheLast", "PokladnaVydavkovy", {"7", "-1", "5"}, {"7", ""}}),
    [](const auto& info) { return std::string(info.param.nazov); });

TEST_F(TlacoveZostavyTest, CaptionCarriesTheCallersCaption)
{
    auto d = otvor(QStringLiteral("DodaciList"), QStringLiteral("Dodací list"), {QStringLiteral("4")});
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Tlač_Dodací list"));
}

TEST_F(TlacoveZostavyTest, EditButtonFollowsTheSetting)
{
    // The dialog is built anew in each round, after the setting is written, because the button's
    // state is expected right after construction.
    for (const bool edit : {false, true}) {
        CSettings::writeBool(settings::TlacoveZostavyEdit, edit);
        TFTlacoveZostavy d;
        // isHidden tells whether the button itself was hidden. isVisible would be false for both
        // buttons here, since the dialog is never shown.
        EXPECT_EQ(!d.findChild<QPushButton*>(QStringLiteral("BitBtn_Edit"))->isHidden(), edit);
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("BitBtn_Preview"))->isHidden());
    }
}

TEST_F(TlacoveZostavyTest, OtvoritRefusesAKeyWithoutItsPrint)
{
    // The first call has no handler queued and expects the error box to be the whole record, which
    // proves that an unknown key is refused before a dialog opens.
    TFTlacoveZostavy::otvorit(nullptr, {QStringLiteral("NeznamyKluc"), QStringLiteral("Neznáma zostava")});
    EXPECT_EQ(db.takeShown(),
              QStringList{QStringLiteral("ErrorBox: Tlačová zostava „NeznamyKluc“ zatiaľ nie je k dispozícii.")});

    QString kind, caption;
    // The values are copied out inside the handler, because the dialog belongs to otvorit and
    // cannot be reached after it returns. Rejected closes it as a user would, without printing.
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        kind = static_cast<TFTlacoveZostavy&>(dialog).iniFileIndicator;
        return int(QDialog::Rejected);
    });
    TFTlacoveZostavy::otvorit(nullptr, {QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"),
                                        QString(), QString()});
    EXPECT_EQ(kind, QStringLiteral("ObratovaPredvaha"));
    EXPECT_EQ(caption, QStringLiteral("Tlač_Obratová predvaha"));
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("TFTlacoveZostavy: ObratovaPredvaha")});
}

// ---- Activation and routing -------------------------------------------------------------------

TEST_F(TlacoveZostavyTest, AutomaticPreviewRunsOnceOnTheFirstActivation)
{
    // Without the organisation's database the print has no data: its error box shows that it ran.
    const QString dodaciList = QStringLiteral(
        "TFTlacoveZostavy.showSestava>> Exception - Tlačová zostava „DodaciList“ nemá pre zvolené hodnoty žiadne"
        " údaje.  -  ExceptionTFTlacoveZostavy.tlacDodaciListFastRep Kód riešenia:???");
    auto d = otvor(QStringLiteral("DodaciList"), QStringLiteral("Dodací list"), {QStringLiteral("4")});
    // otvor does not show the dialog, so activation is called by hand. The second call must add no
    // error box: onlyOneProcess is true by then and blocks another print, for instance when the
    // user comes back to the window.
    d->FormActivate();
    EXPECT_EQ(chyby(), QStringList{dodaciList});
    EXPECT_TRUE(d->onlyOneProcess);
    d->FormActivate();
    EXPECT_EQ(chyby(), QStringList());

    auto faktura = otvor(QStringLiteral("VyslaFaktura"), QStringLiteral("Vyšlá faktúra"),
                         {QStringLiteral("12"), QStringLiteral("51")});
    // Activation with this key neither prints nor sets the flag, so the user can choose values
    // first.
    faktura->FormActivate();
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_FALSE(faktura->onlyOneProcess);
}

TEST_F(TlacoveZostavyTest, TrialBalanceOfPeriod13IsNotTheSineaPrint)
{
    // A SINEA template of the same name must not be taken.
    db.folder().writeFile(QStringLiteral("DefReporty/SineaReport.ini"),
                          "[ObratovaPredvaha13]\r\nObratovaPredvaha13=Sinea13.xml\r\n");
    // The decoy prints the word SINEA, so taking the wrong catalogue would show in the preview
    // text.
    db.folder().writeFile(QStringLiteral("DefReporty/Sinea13.xml"),
                          "<report name=\"Sinea13\"><band type=\"title\" height=\"5\">"
                          "<text x=\"0\" y=\"0\" w=\"50\" h=\"5\">SINEA</text></band></report>");
    auto d = otvor(QStringLiteral("ObratovaPredvaha13"), QStringLiteral("Obratová predvaha"));
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    EXPECT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    EXPECT_TRUE(n.text().contains(QStringLiteral("Obratová predvaha – uzávierkové obdobie")));
    EXPECT_FALSE(n.text().contains(QStringLiteral("SINEA")));
    // The zoom also tells the print paths apart: this one opens at 1.0, the general ledger at
    // 0.75.
    EXPECT_DOUBLE_EQ(n.zoom, 1.0);
    // The first print leaves a working copy in Reporty under the template's file name.
    EXPECT_TRUE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty/ObratovaPredvaha13.xml"))));
}

TEST_F(TlacoveZostavyTest, VatOverviewWithoutAChosenSideDoesNothing)
{
    // This key stands for both sides of the VAT overview. With neither radio button chosen there
    // is no concrete print, so the click returns without a preview or a message.
    auto d = otvor(QStringLiteral("PrehladDPHDPHnaVstupeVystupe"), QStringLiteral("Prehľad DPH"));
    EXPECT_EQ(d->activePage(), d->TabSheet13);
    EXPECT_FALSE(d->RadioButton_DPHnaVstupe->isChecked());
    EXPECT_FALSE(d->RadioButton_DPHNaVystupe->isChecked());
    d->BitBtn_PreviewClick();
    EXPECT_EQ(db.takeShown(), QStringList());

    // A chosen side becomes the key: its template and its remembered values.
    ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
        .writeString(QStringLiteral("PrehladDPHDPHnaVystupe"), QStringLiteral("PrehladDPHDPHnaVystupe"),
                     QStringLiteral("VystupTest.xml"));
    db.folder().writeFile(QStringLiteral("DefReporty/VystupTest.xml"),
                          "<report name=\"VystupTest\"><band type=\"title\" height=\"5\">"
                          "<text x=\"0\" y=\"0\" w=\"100\" h=\"5\">DPH na výstupe [FaPDateFrom]</text>"
                          "</band></report>");
    // Ticking the button replaces iniFileIndicator at once, before any click. The template is then
    // looked up under the new key, which is why the catalogue entry above was added for it.
    d->RadioButton_DPHNaVystupe->setChecked(true);
    EXPECT_EQ(d->iniFileIndicator, QStringLiteral("PrehladDPHDPHnaVystupe"));
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    EXPECT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    // The field [FaPDateFrom] in the template is filled with the month name and year, joined by a
    // dot.
    EXPECT_TRUE(n.texty.contains(QStringLiteral("DPH na výstupe Január.2024"))) << n.text().toStdString();
    // The tick is stored as "-1" in the section of the key the dialog was opened with, although
    // iniFileIndicator has changed since. On the next opening the choice is looked for there.
    EXPECT_EQ(tlacDate().readString(QStringLiteral("PrehladDPHDPHnaVstupeVystupe"), QStringLiteral("DPHnaVystupe")),
              QStringLiteral("-1"));
}

TEST_F(TlacoveZostavyTest, MissingCatalogueEntryNamesKeyAndFileWithoutAPreview)
{
    const QString catalogue = db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini"));
    // Replaces the whole catalogue with one that knows just the period 13 print, so the section
    // for the plain trial balance is missing while its template file still exists.
    db.folder().writeFile(QStringLiteral("DefReporty/FastReport.ini"),
                          "[ObratovaPredvaha13]\r\nObratovaPredvaha13=ObratovaPredvaha13.xml\r\n");
    auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
    d->BitBtn_PreviewClick();
    // The error box alone: no preview.
    const QStringList shown = db.takeShown();
    // Fatal, because the next lines index the first entry. No preview handler is queued either, as
    // the lookup must fail before a window would open.
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: "))) << shown[0].toStdString();
    const QStringList boxes{shown[0].mid(10)};
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("TFTlacoveZostavy.showSestava>> Exception - "))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("„ObratovaPredvaha“"))) << boxes[0].toStdString();
    // The message must hold the catalogue's full path, so that the user knows which file lacks the
    // entry.
    EXPECT_TRUE(boxes[0].contains(catalogue)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral(">>TFTlacoveZostavy.tlacObratovaPredvahaFastRep")))
        << boxes[0].toStdString();
    // Nothing produced, nothing remembered.
    EXPECT_FALSE(tlacDate().sectionExists(QStringLiteral("ObratovaPredvaha")));
}

TEST_F(TlacoveZostavyTest, MissingTemplateFileNamesTheFile)
{
    // The catalogue still names the file, so the lookup succeeds and the failure comes one step
    // later, when the template is to be copied.
    QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/HlavnaKnihaPolozkova.xml")));
    auto d = otvor(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("Hlavná kniha - položková"));
    d->BitBtn_PreviewClick();
    const QStringList boxes = chyby();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("HlavnaKnihaPolozkova.xml"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("TFTlacoveZostavy.tlacFastRepPodlaIni"))) << boxes[0].toStdString();
    // overrideCursor is null when no override is active. A wait cursor set for the print must be
    // restored on the failing path too, or it would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The shipped templates' folder that the group may write: the print is
// refused with the sentence naming the folder and its code, no error trail,
// and no working copy is made from what another user could have changed.
TEST_F(TlacoveZostavyTest, ShippedTemplatesAnotherUserCouldHaveChangedAreRefusedWithTheirSentence)
{
    // The leading 2 is the set-group-ID bit and 775 gives the group write access, which is the
    // condition the print refuses. The assertion is fatal because the rest means nothing if the
    // mode was not set.
    ASSERT_TRUE(testsupport::setMode(db.folder().filePath(QStringLiteral("DefReporty")), 02775));
    auto d = otvor(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("Hlavná kniha - položková"));
    d->BitBtn_PreviewClick();
    const QStringList boxes = chyby();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Priečinok ") + db.folder().filePath(QStringLiteral("DefReporty"))
                                    + QStringLiteral(" môže meniť skupina")))
        << boxes[0].toStdString();
    // Other failures carry a trail of function names joined by ">>". This refusal is meant for the
    // user as it stands, so the trail must not be added.
    EXPECT_FALSE(boxes[0].contains(QStringLiteral(">>"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("Kód riešenia:080"))) << boxes[0].toStdString();
    // Even the folder is absent, so the check runs before the working copy is prepared.
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty"))));
}

TEST_F(TlacoveZostavyTest, APrintThatFailsRemembersNothing)
{
    // A working copy that is no template: the data were ready, the report not.
    db.folder().writeFile(QStringLiteral("Reporty/ObratovaPredvaha.xml"), "<report");
    // A working copy that exists is used in place of the shipped template, so the broken XML is
    // what the print loads. The shipped file beside it is intact and would have printed.
    auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
    // May is chosen so that there is a changed value which a premature write would leave in the
    // INI file.
    d->ComboBox_Mesiac->setCurrentIndex(4);
    d->BitBtn_PreviewClick();
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_FALSE(tlacDate().sectionExists(QStringLiteral("ObratovaPredvaha")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A range of months that gives no general ledger: no report, nothing remembered.
    auto kniha = otvor(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Hlavná kniha za obdobie"));
    // Indexes count from 0, so this is June to March. The reversed range ends the print silently:
    // no error box, no preview and no stored months.
    kniha->ComboBox_HlavknhMesOd->setCurrentIndex(5);
    kniha->ComboBox_HlavknhMesDo->setCurrentIndex(2);
    kniha->BitBtn_PreviewClick();
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_FALSE(tlacDate().sectionExists(QStringLiteral("HlavnaKnihaZaObdobie")));
}

// ---- Pages and remembered values ---------------------------------------------------------------

TEST_F(TlacoveZostavyTest, PagesByKey)
{
    // The page is a pointer to a member, so one table can name a widget of a dialog that does not
    // exist yet. A null page means that the key has no choices, and the whole page control must
    // then be hidden.
    const struct {
        const char* kind;
        QWidget* TFTlacoveZostavy::*page;
    } cases[] = {
        {"PrijateFaktZaObdobie", &TFTlacoveZostavy::TabSheet1},
        {"PokladKnihaZaObdobie", &TFTlacoveZostavy::TabSheet2},
        {"ObratovaPredvaha", &TFTlacoveZostavy::TabSheet3},
        {"KontaZaObdobie", &TFTlacoveZostavy::KontaZaObdobie},
        {"SaldoKontoOdberatelia", &TFTlacoveZostavy::TabSheet7},
        {"PrehladDPHPokladnicneDoklady", &TFTlacoveZostavy::TabSheet11},
        {"HlavnaKnihaZaObdobie", &TFTlacoveZostavy::TabSheet8},
        {"TlacZoznamUhrad321", &TFTlacoveZostavy::UhradaZauct},
        {"VysFakQrCod", &TFTlacoveZostavy::TabSheet9},
        {"ZozObchPart", &TFTlacoveZostavy::TabSheet14},
        {"uctovaOsova", nullptr},
    };
    for (const auto& c : cases) {
        auto d = otvor(QString::fromLatin1(c.kind));
        EXPECT_EQ(d->activePage(), c.page ? (*d).*c.page : nullptr) << c.kind;
        EXPECT_EQ(d->PageControl1->isHidden(), c.page == nullptr) << c.kind;
    }
    auto predvaha = otvor(QStringLiteral("ObratovaPredvaha"));
    // The trial balance and the item ledger show opposite parts: the first hides the starting
    // month and shows GroupBox7, the second does the reverse.
    EXPECT_TRUE(predvaha->ComboBox_Od->isHidden());
    EXPECT_FALSE(predvaha->GroupBox7->isHidden());
    EXPECT_EQ(predvaha->Edit_Rok->text(), QStringLiteral("2024"));
    EXPECT_EQ(predvaha->ComboBox_UctNullOrNotNull->currentText(), QStringLiteral("Bez nulových účtov"));
    auto polozkova = otvor(QStringLiteral("ObratovaProtiuctovaPredvaha"));
    EXPECT_TRUE(polozkova->GroupBox7->isHidden());
    EXPECT_FALSE(polozkova->ComboBox_Od->isHidden());
    auto uzavierka = otvor(QStringLiteral("ObratovaPredvaha14"));
    EXPECT_TRUE(uzavierka->GroupBox_HlavKnihaAnZaOb->isHidden());
    auto partneri = otvor(QStringLiteral("ZozObchPart"));
    EXPECT_EQ(partneri->ComboBox_ZozObchPartTri->currentText(), QStringLiteral("Názov"));
    EXPECT_EQ(partneri->ComboBox_ZozObchPartTri->count(), 5);
}

TEST_F(TlacoveZostavyTest, InvalidRememberedValuesFallBackToTheDefaults)
{
    // The clock and the open month agree on May 2024, so either source gives 1 May as the default.
    // Telling the two apart is left to the test of the proposed periods.
    CGlobalVar::instance().setClock([] { return QDate(2024, 5, 17); });
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("2024"));
    CGlobalVar::instance().setUctovanyMesiacID(5);
    ini::IniFile ini = tlacDate();
    // 31 February is no date, so the start falls back to 1 May. The end, 3 April, is valid and is
    // kept although it now lies before the start: each value is checked by itself.
    ini.writeString(QStringLiteral("FaP"), QStringLiteral("od"), QStringLiteral("31.02.2024"));
    ini.writeString(QStringLiteral("FaP"), QStringLiteral("do"), QStringLiteral("03.04.2024"));
    ini.writeString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("od"), QStringLiteral("xx"));
    ini.writeString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("Uhrad"), QStringLiteral("2"));
    // The payment boxes accept known values: "2" selects "Nie", while "7" and a missing entry
    // leave the box without a selection.
    ini.writeString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("Neuhrad"), QStringLiteral("7"));
    ini.writeString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("PosplatnostiOd"), QStringLiteral("abc"));
    // Ten digits are cut to the eight the field holds, giving 12345678.
    ini.writeString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("ICO"), QStringLiteral("1234567890"));
    ini.writeString(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Od"), QStringLiteral("nie"));
    // The two month boxes treat bad values differently: the text "nie" gives January, while the
    // number 13 has no item and leaves the box empty.
    ini.writeString(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Do"), QStringLiteral("13"));

    auto fap = otvor(QStringLiteral("PrijateFaktZaObdobie"));
    EXPECT_EQ(fap->DTP_FaPDateFrom->date(), QDate(2024, 5, 1));
    EXPECT_EQ(fap->DTP_FaPDateTo->date(), QDate(2024, 4, 3));
    auto saldo = otvor(QStringLiteral("SaldoKontoDodavatelia"));
    EXPECT_EQ(saldo->DTP_SaldokontoOd->date(), QDate(2024, 5, 1));
    EXPECT_EQ(saldo->ComboBox_Uhrad->currentText(), QStringLiteral("Nie"));
    EXPECT_EQ(saldo->ComboBox_CiastUhrad->currentIndex(), -1);
    EXPECT_EQ(saldo->ComboBox_Neuhrad->currentIndex(), -1);
    EXPECT_EQ(saldo->Edit_PosplatnostiOd->text(), QStringLiteral("0"));
    EXPECT_EQ(saldo->Edit_SaldokontoICO->text(), QStringLiteral("12345678"));
    auto kniha = otvor(QStringLiteral("HlavnaKnihaZaObdobie"));
    EXPECT_EQ(kniha->ComboBox_HlavknhMesOd->currentIndex(), 0);
    EXPECT_EQ(kniha->ComboBox_HlavknhMesDo->currentIndex(), -1);
}

// The VAT overviews of 2025 print the layout up to June or the one from
// July: a range keeps to one, chosen by the months the user picks, whatever
// month is open. The second quarter with September open, at opening and
// when chosen.
TEST_F(TlacoveZostavyTest, VatOverviewOf2025KeepsTheMonthsChosenInOneLayout)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    // The reference for the second quarter. Its upper bound is 1 July, the day after the range, so
    // the statement's period ends before that date.
    const db::Statement stvrtrok2 = sql.getTlacRozpisDPHNaVstupe2021("01.04.2025", "01.07.2025");
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("2025"));
    ini::IniFile ini = tlacDate();
    const QString section = QStringLiteral("PrehladDPHDPHnaVstupeVystupe");
    // Marks the input side as chosen, so a dialog opened for the combined key already works with
    // the key PrehladDPHDPHnaVstupe.
    ini.writeString(section, QStringLiteral("DPHnaVstupe"), QStringLiteral("-1"));

    // A box moved into the other layout, or to the other's month so that
    // the period does not end before it starts, is named beside the months,
    // with the month it took; nothing is said while none moved.
    const auto poznamka = [](const char* box, const char* month, bool poradie) {
        if (!box)
            return QString();
        const QString preco = !poradie ? QStringLiteral("mesiace do júna 2025 a od júla 2025 majú rôzne tlačivá a "
                                                        "prehľad zahŕňa mesiace len jedného z nich.")
            : QLatin1String(box) == QLatin1String("od") ? QStringLiteral("obdobie nemôže začínať neskôr, ako končí.")
                                                        : QStringLiteral("obdobie nemôže končiť skôr, ako začína.");
        return QStringLiteral("„Za obdobie %1:“ sa posunulo na %2: %3")
            .arg(QString::fromLatin1(box), QString::fromUtf8(month), preco);
    };
    // Text and visibility are checked together, because an old note left in a hidden label or an
    // empty label left visible would both be wrong.
    const auto expectNote = [&poznamka](const TFTlacoveZostavy& d, const char* box, const char* month,
                                        bool poradie = false) {
        EXPECT_EQ(d.Label_DPHnaVstupeVystupeRozlozenie->text(), poznamka(box, month, poradie));
        EXPECT_EQ(d.Label_DPHnaVstupeVystupeRozlozenie->isHidden(), box == nullptr);
    };

    // At opening: the remembered range, its end pulled into its first month's layout.
    const struct {
        // Two rows to trace: March to September starts in the first layout, so the end returns to
        // June. For August to February the end must reach the second layout and also not precede
        // August, so it becomes August and the order is given as the reason. The open month varies
        // without changing a result.
        const char *od, *po;
        int open;
        int expectedOd, expectedPo;
        const char* moved; // the box named beside the months
        const char* movedTo;
        bool poradie;      // moved by the order of the months
    } opening[] = {
        {"4", "6", 9, 4, 6, nullptr, "", false}, {"4", "6", 12, 4, 6, nullptr, "", false},
        {"4", "6", 3, 4, 6, nullptr, "", false}, {"3", "9", 9, 3, 6, "do", "Jún", false},
        {"8", "2", 9, 8, 8, "do", "August", true}, {"7", "9", 2, 7, 9, nullptr, "", false},
        {"1", "1", 9, 1, 1, nullptr, "", false},
    };
    for (const auto& c : opening) {
        SCOPED_TRACE(testing::Message() << c.od << "-" << c.po << " open " << c.open);
        CGlobalVar::instance().setUctovanyMesiacID(c.open);
        ini.writeString(section, QStringLiteral("od"), QString::fromLatin1(c.od));
        ini.writeString(section, QStringLiteral("do"), QString::fromLatin1(c.po));
        auto d = otvor(section);
        // Box indexes start at 0 and months at 1, here and in the INI file.
        EXPECT_EQ(d->ComboBox_DPHnaVstupeVystupeOd->currentIndex() + 1, c.expectedOd);
        EXPECT_EQ(d->ComboBox_DPHnaVstupeVystupeDo->currentIndex() + 1, c.expectedPo);
        expectNote(*d, c.moved, c.movedTo, c.poradie);
        EXPECT_EQ(d->Edit_DPHnaVstupeVystupeRok->text(), QStringLiteral("2025"));
        EXPECT_EQ(d->iniFileIndicator, QStringLiteral("PrehladDPHDPHnaVstupe"));
    }
    CGlobalVar::instance().setUctovanyMesiacID(9);
    ini.writeString(section, QStringLiteral("od"), QStringLiteral("4"));
    ini.writeString(section, QStringLiteral("do"), QStringLiteral("6"));
    auto stored = otvor(section);
    // Checks the effect where it counts: the statement and its bound dates equal those of the
    // second quarter, although September is open.
    const db::Statement st = stored->getSqlCommandByinitIndicataor(stored->iniFileIndicator);
    EXPECT_EQ(st.sql, stvrtrok2.sql);
    EXPECT_EQ(st.positional, stvrtrok2.positional);

    // Chosen in the dialog: the other combo comes toward the month chosen
    // until both are of one layout, and the note says so; within one layout
    // it only follows, past the month chosen with a note, else without.
    enum Combo { Od, Do };
    // The unchosen box goes to the nearest month that fits the chosen one. From April to June,
    // choosing September as the end moves the start to July, the first month of that layout. From
    // January to March, choosing August as the start needs an end of at least August, so July
    // would not do.
    const struct {
        int od, po; // before
        Combo chosen;
        int month;
        int expectedOd, expectedPo;
        const char *moved, *movedTo;
        bool poradie;
    } choices[] = {
        {7, 7, Od, 4, 4, 6, "do", "Jún", false},    {7, 9, Do, 6, 6, 6, "od", "Jún", true},
        {4, 6, Do, 9, 7, 9, "od", "Júl", false},    {1, 3, Od, 8, 8, 8, "do", "August", true},
        {2, 6, Od, 5, 5, 6, nullptr, "", false},    {7, 12, Do, 8, 7, 8, nullptr, "", false},
        {3, 5, Do, 12, 7, 12, "od", "Júl", false}, {9, 9, Od, 1, 1, 6, "do", "Jún", false},
        {10, 12, Do, 9, 9, 9, "od", "September", true},
    };
    // The same choices are repeated with different open months and must give the same ranges,
    // since the chosen months decide.
    for (int open : {3, 9, 12}) {
        CGlobalVar::instance().setUctovanyMesiacID(open);
        for (const auto& c : choices) {
            SCOPED_TRACE(testing::Message() << c.od << "-" << c.po << (c.chosen == Od ? " od " : " do ") << c.month
                                            << " open " << open);
            auto d = otvor(section);
            QComboBox* od = d->ComboBox_DPHnaVstupeVystupeOd;
            QComboBox* po = d->ComboBox_DPHnaVstupeVystupeDo;
            // setCurrentIndex does not emit activated, which Qt sends for a user's choice. The
            // starting range can thus be set without triggering the adjustment, and the choice
            // itself has to be announced by hand below.
            od->setCurrentIndex(c.od - 1);
            po->setCurrentIndex(c.po - 1);
            QComboBox* chosen = c.chosen == Od ? od : po;
            chosen->setCurrentIndex(c.month - 1);
            emit chosen->activated(c.month - 1);
            EXPECT_EQ(od->currentIndex() + 1, c.expectedOd);
            EXPECT_EQ(po->currentIndex() + 1, c.expectedPo);
            expectNote(*d, c.moved, c.movedTo, c.poradie);
        }
    }
    // The next choice that moves nothing takes the note away.
    {
        auto d = otvor(section);
        d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(8);
        d->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(8);
        // From September to September, choosing January pulls the end to June and shows the note.
        // March as the end then fits January as it is, so the old note must disappear.
        d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(0);
        emit d->ComboBox_DPHnaVstupeVystupeOd->activated(0);
        expectNote(*d, "do", "Jún");
        d->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(2);
        emit d->ComboBox_DPHnaVstupeVystupeDo->activated(2);
        expectNote(*d, nullptr, "");
    }
    auto d = otvor(section);
    // July to September with April chosen as the start becomes April to June, so the statement
    // must again be that of the second quarter.
    d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(6);
    d->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(8);
    d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(3);
    emit d->ComboBox_DPHnaVstupeVystupeOd->activated(3);
    const db::Statement chosen = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
    EXPECT_EQ(chosen.sql, stvrtrok2.sql);
    EXPECT_EQ(chosen.positional, stvrtrok2.positional);

    // Another year has one layout: any range stays as chosen.
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("2024"));
    auto rok2024 = otvor(section);
    rok2024->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(0);
    rok2024->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(11);
    emit rok2024->ComboBox_DPHnaVstupeVystupeDo->activated(11);
    EXPECT_EQ(rok2024->ComboBox_DPHnaVstupeVystupeOd->currentIndex(), 0);
    EXPECT_EQ(rok2024->ComboBox_DPHnaVstupeVystupeDo->currentIndex(), 11);
    expectNote(*rok2024, nullptr, "");
}

TEST_F(TlacoveZostavyTest, RememberedFontSizeSelectsItsItemOrNine)
{
    // A size that the box does not offer, such as 7, or an empty value selects 9. The invoice and
    // the delivery note keep the size under different sections and names, so both are written
    // before their dialogs open.
    const struct {
        const char* remembered;
        const char* selected;
    } cases[] = {{"7", "9"}, {"14", "14"}, {"60", "60"}, {"", "9"}};
    for (const auto& c : cases) {
        tlacDate().writeString(QStringLiteral("VyslaFaktura"), QStringLiteral("ComboBoxVelkostPisma"),
                               QString::fromLatin1(c.remembered));
        tlacDate().writeString(QStringLiteral("DodaciList"), QStringLiteral("ComboBoxDodaciListVelkostPisma"),
                               QString::fromLatin1(c.remembered));
        auto faktura = otvor(QStringLiteral("VyslaFaktura"));
        EXPECT_EQ(faktura->ComboBox_FaVVelkostPisma->currentText(), QString::fromLatin1(c.selected)) << c.remembered;
        auto list = otvor(QStringLiteral("DodaciList"));
        EXPECT_EQ(list->ComboBox_DodaciListVelkostPisma->currentText(), QString::fromLatin1(c.selected))
            << c.remembered;
    }
}

// ---- Field checks and keys ---------------------------------------------------------------------

TEST_F(TlacoveZostavyTest, SaldokontoFieldChecks)
{
    // The ICO is padded with zeros to eight characters before it is checked, so a refused "12a"
    // stays in the field as "0000012a". Overdue days must be a number that is not negative, and an
    // empty field is refused too.
    const struct {
        const char* nazov;
        QLineEdit* TFTlacoveZostavy::*edit;
        const char* typed;
        bool passes;
        const char* after;
    } cases[] = {
        {"short ICO padded", &TFTlacoveZostavy::Edit_SaldokontoICO, "123", true, "00000123"},
        {"ICO with a letter", &TFTlacoveZostavy::Edit_SaldokontoICO, "12a", false, "0000012a"},
        {"eight digits", &TFTlacoveZostavy::Edit_SaldokontoICO, "87654321", true, "87654321"},
        {"overdue days", &TFTlacoveZostavy::Edit_PosplatnostiOd, "30", true, "30"},
        {"overdue days negative", &TFTlacoveZostavy::Edit_PosplatnostiDo, "-5", false, "-5"},
        {"overdue days empty", &TFTlacoveZostavy::Edit_PosplatnostiOd, "", false, ""},
    };
    // The refusals share one message, the text of error 4 followed by its code.
    const QString code4 = CErrorText::instance().getErrorMsg(4) + QStringLiteral(" Kód riešenia:004");
    for (const auto& c : cases) {
        auto d = otvor(QStringLiteral("SaldoKontoDodavatelia"));
        QLineEdit* edit = (*d).*c.edit;
        edit->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(d->checkEditByName(edit), c.passes) << c.nazov;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after)) << c.nazov;
        EXPECT_EQ(chyby(), c.passes ? QStringList() : QStringList{code4}) << c.nazov;
        // Leaving towards "Button_Cancel" checks nothing.
        QWidget cancel;
        // The target of the focus is recognised by its object name, so a plain widget is enough.
        // Without this exception a user with a wrong value could not cancel without correcting it
        // first.
        cancel.setObjectName(QStringLiteral("Button_Cancel"));
        EXPECT_TRUE(d->checkEditByName(edit, &cancel)) << c.nazov;
    }
    // Other pages check nothing.
    auto predvaha = otvor(QStringLiteral("ObratovaPredvaha"));
    // The field exists in the dialog for each key but is checked just on its own page, so a value
    // refused above passes here.
    predvaha->Edit_SaldokontoICO->setText(QStringLiteral("12a"));
    EXPECT_TRUE(predvaha->checkEditByName(predvaha->Edit_SaldokontoICO));
    EXPECT_EQ(chyby(), QStringList());
}

TEST_F(TlacoveZostavyTest, TypingRulesOfTheAccountPrefixAndOverdueDays)
{
    auto d = otvor(QStringLiteral("ObratovaPredvaha"));
    // The letters are dropped and the field is full after three digits, so the final 9 is dropped
    // too: "3a1x19" leaves "311".
    napis(d->Edit_VyberUctovPodla, QStringLiteral("3a1x19"));
    EXPECT_EQ(d->Edit_VyberUctovPodla->text(), QStringLiteral("311"));
    // Three selected characters may be typed over.
    d->Edit_VyberUctovPodla->selectAll();
    // The limit of three has to take the selection into account, or a full field could not be
    // typed over.
    napis(d->Edit_VyberUctovPodla, QStringLiteral("5"));
    EXPECT_EQ(d->Edit_VyberUctovPodla->text(), QStringLiteral("5"));

    auto saldo = otvor(QStringLiteral("SaldoKontoOdberatelia"));
    saldo->Edit_PosplatnostiOd->clear();
    // The comma is replaced while typing, so the field holds a decimal point.
    napis(saldo->Edit_PosplatnostiOd, QStringLiteral("1,5"));
    EXPECT_EQ(saldo->Edit_PosplatnostiOd->text(), QStringLiteral("1.5"));
}

TEST_F(TlacoveZostavyTest, EnterAndArrowsMoveBetweenFieldsAndEscapeCloses)
{
    auto d = otvor(QStringLiteral("SaldoKontoDodavatelia"));
    // Focus needs a shown and active window; pending events are then processed so that the focus
    // is in place before the first key is sent.
    d->show();
    QApplication::setActiveWindow(d.get());
    d->Edit_PosplatnostiOd->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d->Edit_PosplatnostiOd);
    // Return and Down go to the next field, Up to the previous one. Each step starts from the
    // field the last one reached, so the order of the keys matters.
    testsupport::pressKey(d->Edit_PosplatnostiOd, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit_PosplatnostiDo);
    testsupport::pressKey(d->Edit_PosplatnostiDo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit_SaldokontoICO);
    testsupport::pressKey(d->Edit_SaldokontoICO, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit_PosplatnostiDo);
    // With Shift the key is the edit's own.
    testsupport::pressKey(d->Edit_PosplatnostiDo, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d->Edit_PosplatnostiDo);
    // Focused: yellow; left after a passed check: the window colour again.
    EXPECT_EQ(d->Edit_PosplatnostiDo->palette().color(QPalette::Base), QColor(Qt::yellow));
    QApplication::processEvents();
    EXPECT_NE(d->Edit_PosplatnostiOd->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(chyby(), QStringList());

    // Escape closes the dialog as rejected, which also means that nothing is remembered.
    testsupport::pressKey(d->Edit_PosplatnostiDo, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), int(QDialog::Rejected));
}

// ---- Data and prints ---------------------------------------------------------------------------

TEST_F(TlacoveZostavyTest, ItemLedgerStatementOfMarchToDecember)
{
    auto d = otvor(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("Hlavná kniha - položková"));
    // Index 2 is March and 11 is December. The period is bound as its first day and the first day
    // of the month after it, so December 2024 ends at 2025-01-01.
    d->ComboBox_Od->setCurrentIndex(2);
    d->ComboBox_Mesiac->setCurrentIndex(11);
    const db::Statement st = d->getSqlCommandByinitIndicataor(QStringLiteral("ObratovaProtiuctovaPredvaha"));
    QStringList values;
    for (const QVariant& v : st.positional)
        values << v.toString();
    EXPECT_EQ(values, (QStringList{QStringLiteral("2024-03-01"), QStringLiteral("2025-01-01")}));
    // The balance before March: the opening balance and two months.
    EXPECT_TRUE(st.sql.contains(sqlcmd::maDatColumn(2)));
    // Column 2 must be there and column 3 not: March's turnover belongs to the listed entries and
    // would count twice if it were in the starting balance as well.
    EXPECT_FALSE(st.sql.contains(sqlcmd::maDatColumn(3)));
    // Producing the statement remembers both months.
    EXPECT_EQ(tlacDate().readString(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("MesiacOd")),
              QStringLiteral("3"));
    EXPECT_EQ(tlacDate().readString(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("Mesiac")),
              QStringLiteral("12"));
}

// "Mesiac do" starts at the open month until a printed report remembered one.
TEST_F(TlacoveZostavyTest, MonthToStartsAtTheOpenMonthUnlessOneIsRemembered)
{
    // One row per opening: the key, the open month, an optional remembered month and the two month
    // names the boxes must show.
    struct Case {
        const char* kind;
        int otvoreny;          // the open month's ID
        const char* pamatany;  // remembered "Mesiac"; nullptr: none
        const char* od;
        const char* po;
    };
    // An open month of 7 gives July, but a remembered "3" wins and gives March. Month 14 is no
    // calendar month and shows as December.
    const Case cases[] = {
        {"ObratovaPredvaha", 7, nullptr, "Január", "Júl"},
        {"ObratovaPredvaha", 1, nullptr, "Január", "Január"},
        {"ObratovaPredvaha", 7, "3", "Január", "Marec"},
        {"ObratovaPredvaha14", 14, nullptr, "Január", "December"},
        {"ObratovaProtiuctovaPredvaha", 9, nullptr, "Január", "September"},
    };
    for (const Case& c : cases) {
        // Each round starts without remembered values, or the month written for one case would
        // decide the next.
        QFile::remove(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        if (c.pamatany) {
            QDir(db.folder().path()).mkpath(QStringLiteral("INI"));
            tlacDate().writeString(QLatin1String(c.kind), QStringLiteral("Mesiac"), QLatin1String(c.pamatany));
        }
        CGlobalVar::instance().setUctovanyMesiacID(c.otvoreny);
        auto d = otvor(QLatin1String(c.kind), QStringLiteral("Obratová predvaha"));
        EXPECT_EQ(d->ComboBox_Od->currentText(), QString::fromUtf8(c.od)) << c.kind << " " << c.otvoreny;
        EXPECT_EQ(d->ComboBox_Mesiac->currentText(), QString::fromUtf8(c.po)) << c.kind << " " << c.otvoreny;
    }
}

// The cash book proposes the open month of the books, not today's calendar
// month, until a printed report remembered a period.
TEST_F(TlacoveZostavyTest, PeriodPrintsProposeTheOpenMonthUnlessAPeriodIsRemembered)
{
    // The expected dates are for boxes that show full days. For prints by month the loop reduces
    // them to the first of the month.
    struct Case {
        int otvoreny;          // the open month's ID
        const char* pamatane;  // remembered "od" and "do"; nullptr: none
        QDate od, po;
    };
    const Case cases[] = {
        {1, nullptr, QDate(2025, 1, 1), QDate(2025, 1, 31)},
        {2, nullptr, QDate(2025, 2, 1), QDate(2025, 2, 28)},
        // The closing periods belong to December.
        {13, nullptr, QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {3, "05.06.2024", QDate(2024, 6, 5), QDate(2024, 6, 5)},
    };
    // The period boxes of each print, and how a remembered period is kept
    // (a month "MM.yyyy" shows as its first day).
    struct Tlac {
        // The key that opens the print and the INI section that holds its period can differ, as
        // with "PokladKnihaZaObdobie" and "Pok", so both are listed.
        const char* kluc;
        const char* sekcia;
        QDateEdit* TFTlacoveZostavy::*od;
        QDateEdit* TFTlacoveZostavy::*po;
        bool mesiac;
    };
    const Tlac tlace[] = {
        {"PokladKnihaZaObdobie", "Pok", &TFTlacoveZostavy::DTP_OdPokladKniha, &TFTlacoveZostavy::DTP_DoPokladKniha, false},
        {"PrijateFaktZaObdobie", "FaP", &TFTlacoveZostavy::DTP_FaPDateFrom, &TFTlacoveZostavy::DTP_FaPDateTo, false},
        {"VystaveneFaktZaObdobie", "FaV", &TFTlacoveZostavy::DTP_FaPDateFrom, &TFTlacoveZostavy::DTP_FaPDateTo, false},
        {"SaldoKontoOdberatelia", "SaldoKontoOdberatelia", &TFTlacoveZostavy::DTP_SaldokontoOd,
         &TFTlacoveZostavy::DTP_SaldokontoDo, true},
        {"TlacZoznamUhrad311", "TlacZoznamUhrad311", &TFTlacoveZostavy::DTP_DtUhrOd, &TFTlacoveZostavy::DTP_DtUhrDo,
         true},
    };
    CGlobalVar& gv = CGlobalVar::instance();
    // The calendar is set to December 2026 and the books to 2025. A box that followed today's date
    // would show 2026 and fail in each case, the December one included.
    gv.setClock([] { return QDate(2026, 12, 16); });
    gv.setUctovanyRok(QStringLiteral("2025"));
    for (const Tlac& t : tlace) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.kluc) + " " + std::to_string(c.otvoreny));
            QFile::remove(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
            if (c.pamatane) {
                QDir(db.folder().path()).mkpath(QStringLiteral("INI"));
                // Dropping the first three characters turns "05.06.2024" into "06.2024", the form
                // in which the prints by month store a period.
                const QString v = t.mesiac ? QLatin1String(c.pamatane).mid(3) : QLatin1String(c.pamatane);
                tlacDate().writeString(QLatin1String(t.sekcia), QStringLiteral("od"), v);
                tlacDate().writeString(QLatin1String(t.sekcia), QStringLiteral("do"), v);
            }
            gv.setUctovanyMesiacID(c.otvoreny);
            auto d = otvor(QLatin1String(t.kluc));
            // A remembered June 2024 has lost its day, so a month box shows 1 June where a day box
            // shows 5 June.
            const QDate od = c.pamatane && t.mesiac ? QDate(c.od.year(), c.od.month(), 1) : c.od;
            // A month box shows the month's first day.
            const QDate po = t.mesiac ? QDate(c.po.year(), c.po.month(), 1) : c.po;
            EXPECT_EQ((d.get()->*t.od)->date(), od);
            EXPECT_EQ((d.get()->*t.po)->date(), po);
        }
    }
}

TEST_F(TlacoveZostavyTest, RememberedValuesAreWrittenOnlyWhenAReportIsProduced)
{
    {
        auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
        d->ComboBox_Mesiac->setCurrentIndex(4);
        d->CheckBox_SynUct->setChecked(true);
        d->CheckBox_PocStav->setChecked(false);
        // Cancelling after three changes must leave no section behind.
        d->reject();
    }
    EXPECT_FALSE(tlacDate().sectionExists(QStringLiteral("ObratovaPredvaha")));
    {
        auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
        // The values of the cancelled dialog are gone: the month is back at January, the open one,
        // and the ticks are at their defaults. They are then set again for a print that does take
        // place.
        EXPECT_EQ(d->ComboBox_Mesiac->currentIndex(), 0);
        EXPECT_FALSE(d->CheckBox_SynUct->isChecked());
        EXPECT_TRUE(d->CheckBox_PocStav->isChecked());
        d->ComboBox_Mesiac->setCurrentIndex(4);
        d->CheckBox_SynUct->setChecked(true);
        d->CheckBox_NewPageByTried->setChecked(true);
        d->CheckBox_PocStav->setChecked(false);
        Nahlad n;
        zachytNahlad(n);
        d->BitBtn_PreviewClick();
        EXPECT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    }
    const ini::IniFile ini = tlacDate();
    const QString s = QStringLiteral("ObratovaPredvaha");
    EXPECT_EQ(ini.readString(s, QStringLiteral("Mesiac")), QStringLiteral("5"));
    // The trial balance hides its starting month, so none is stored. The count below fixes the
    // number of remembered keys at nine; a new remembered control changes it.
    EXPECT_FALSE(ini.valueExists(s, QStringLiteral("MesiacOd")));
    EXPECT_EQ(ini.keys(s).size(), 9);
    {
        auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
        EXPECT_EQ(d->ComboBox_Mesiac->currentText(), QStringLiteral("Máj"));
        EXPECT_TRUE(d->CheckBox_SynUct->isChecked());
        EXPECT_TRUE(d->CheckBox_NewPageByTried->isChecked());
        // Controls left alone come back with their defaults, beside the changed ones.
        EXPECT_FALSE(d->CheckBox_Skup->isChecked());
        EXPECT_FALSE(d->CheckBox_PocStav->isChecked());
        EXPECT_TRUE(d->CheckBox_Zostatok->isChecked());
    }

    // The general ledger remembers its two months under "Od" and "Do".
    auto kniha = otvor(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Hlavná kniha za obdobie"));
    kniha->ComboBox_HlavknhMesOd->setCurrentIndex(1);
    kniha->ComboBox_HlavknhMesDo->setCurrentIndex(2);
    Nahlad n;
    zachytNahlad(n);
    kniha->BitBtn_PreviewClick();
    EXPECT_EQ(tlacDate().readString(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Od")), QStringLiteral("2"));
    EXPECT_EQ(tlacDate().readString(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Do")), QStringLiteral("3"));
    auto znova = otvor(QStringLiteral("HlavnaKnihaZaObdobie"));
    EXPECT_EQ(znova->ComboBox_HlavknhMesOd->currentText(), QStringLiteral("Február"));
    EXPECT_EQ(znova->ComboBox_HlavknhMesDo->currentText(), QStringLiteral("Marec"));
}

TEST_F(TlacoveZostavyTest, FirstPrintCopiesTheTemplateAndADesignedCopyStays)
{
    // Written before the dialog is built, because the edit button depends on the setting at that
    // time.
    CSettings::writeBool(settings::TlacoveZostavyEdit, true);
    const QString working = db.folder().filePath(QStringLiteral("Reporty/ObratovaPredvaha.xml"));
    ASSERT_FALSE(QFileInfo::exists(working));
    auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));

    // The designer opens on the working copy, made from the shipped one.
    QString path;
    ui::MessageService::instance().pushDialogHandler([&path](QDialog& dialog) {
        auto* w = dynamic_cast<report::DesignerWindow*>(&dialog);
        if (!w)
            throw std::logic_error("not a designer window");
        QString text = w->text();
        // The angle brackets limit the replacement to an element whose whole text is the title, so
        // longer texts that contain these words stay as they are.
        text.replace(QStringLiteral(">Obratová predvaha<"), QStringLiteral(">Upravená predvaha<"));
        w->setText(text);
        if (!w->save())
            throw std::logic_error("the edited template did not save");
        return int(QDialog::Accepted);
    });
    d->BitBtn_EditClick();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("designer: ") + working});
    // The shipped template in the test folder must still equal the original byte for byte, as
    // editing touches the working copy alone. If the original cannot be read, the empty array
    // makes the comparison fail.
    EXPECT_EQ(db.folder().readFile(QStringLiteral("DefReporty/ObratovaPredvaha.xml")),
              [&] {
                  QFile f(kDist + QStringLiteral("/DefReporty/ObratovaPredvaha.xml"));
                  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
              }());

    Nahlad n;
    zachytNahlad(n);
    // The second use must not copy the template again, or the edited title would be lost.
    d->BitBtn_PreviewClick();
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Upravená predvaha"))) << n.text().toStdString();
    EXPECT_FALSE(n.texty.contains(QStringLiteral("Obratová predvaha")));
}

TEST_F(TlacoveZostavyTest, TrialBalanceOfJanuary)
{
    // The name and the town on the report come from the master database, so it is connected before
    // the print.
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    januar();
    auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
    d->Edit_VyberUctovPodla->setText(QString()); // every account with a value
    d->CheckBox_Tried->setChecked(true);
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    ASSERT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    ASSERT_EQ(n.strany, 1);
    const QStringList& t = n.texty;
    EXPECT_TRUE(t.contains(QStringLiteral("Obratová predvaha")));
    EXPECT_TRUE(t.contains(QStringLiteral("Firma s.r.o.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nitra")));
    EXPECT_TRUE(t.contains(QStringLiteral("Obdobie: Január 2024")));
    // An account is printed as its two numbers joined by a slash.
    for (const char* ucet : {"211/900", "221/900", "311/900", "604/900"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(ucet))) << ucet;
    EXPECT_TRUE(t.contains(QStringLiteral("Tržby za tovar")));
    // Class footers (ticked) and the report totals: turnovers 2 950,50 on both
    // sides, balances 2 500,00 debit and 1 500,00 credit.
    EXPECT_TRUE(t.contains(QStringLiteral("Spolu trieda 2")));
    // Footers for classes were ticked and those for synthetic accounts were not, so the second
    // kind must be absent.
    EXPECT_FALSE(t.contains(QStringLiteral("Spolu syntetický účet 211")));
    // The search matches whole items, so "Spolu trieda 2" does not count. The last "Spolu" is the
    // report's total row, and the six items after it are its columns from left to right.
    const qsizetype spolu = t.lastIndexOf(QStringLiteral("Spolu"));
    ASSERT_GE(spolu, 0);
    EXPECT_EQ(t.mid(spolu + 1, 6),
              (QStringList{QStringLiteral("2 950,50"), QStringLiteral("2 950,50"), QStringLiteral("2 950,50"),
                           QStringLiteral("2 950,50"), QStringLiteral("2 500,00"), QStringLiteral("1 500,00")}));
    EXPECT_TRUE(t.contains(QStringLiteral("Strana 1 z 1")));
    EXPECT_TRUE(t.contains(CGlobalVar::instance().getTextTlacPata()));
}

TEST_F(TlacoveZostavyTest, TrialBalanceNewPagePerClass)
{
    januar();
    // Set through the INI file and not by the checkbox, so the test also covers reading the value
    // when the dialog opens.
    tlacDate().writeString(QStringLiteral("ObratovaPredvaha"), QStringLiteral("CheckBoxNewPageByTried"),
                           QStringLiteral("1"));
    auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    // The class is the first digit of the account: 211 and 221 share a page, 311 and 604 start
    // their own.
    EXPECT_EQ(n.strany, 3); // classes 2, 3 and 6
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Strana 3 z 3")));
}

TEST_F(TlacoveZostavyTest, FrenchTrialBalanceOnlyForTheTwoFirmsWhenTicked)
{
    januar();
    const struct {
        const char* ico;
        bool ticked;
        bool french;
    } cases[] = {{"50417293", true, true}, {"61720548", true, true}, {"50417293", false, false},
                 {"12345678", true, false}};
    // The number is set before opening, because it decides whether the French box is shown. In the
    // last row the box is ticked while hidden, and the print must ignore it.
    for (const auto& c : cases) {
        CGlobalVar::instance().setTxtIco(QString::fromLatin1(c.ico));
        auto d = otvor(QStringLiteral("ObratovaPredvaha"), QStringLiteral("Obratová predvaha"));
        EXPECT_EQ(!d->CheckBox_PrintFr->isHidden(), QLatin1String(c.ico) != QLatin1String("12345678")) << c.ico;
        d->CheckBox_PrintFr->setChecked(c.ticked);
        Nahlad n;
        zachytNahlad(n);
        d->BitBtn_PreviewClick();
        // The French name must appear as an item of its own. The Slovak one is expected in each
        // case, so the French listing adds names and does not replace them.
        EXPECT_EQ(n.texty.contains(QStringLiteral("Fr Tržby za tovar")), c.french) << c.ico << c.ticked;
        EXPECT_TRUE(n.texty.contains(QStringLiteral("Tržby za tovar"))) << c.ico << c.ticked;
    }
    // The month of the French listing is remembered under its own key.
    EXPECT_EQ(tlacDate().readString(QStringLiteral("ObratovaPredvahaFr"), QStringLiteral("Mesiac")),
              QStringLiteral("1"));
}

TEST_F(TlacoveZostavyTest, ItemLedgerOfJanuary)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    januar();
    auto d = otvor(QStringLiteral("ObratovaProtiuctovaPredvaha"), QStringLiteral("Hlavná kniha - položková"));
    d->ComboBox_Od->setCurrentIndex(0);
    d->ComboBox_Mesiac->setCurrentIndex(0);
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    ASSERT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    const QStringList& t = n.texty;
    EXPECT_TRUE(t.contains(QStringLiteral("Hlavná kniha - položková")));
    // Unlike the trial balance, this print writes its period as dates, with the last day of the
    // month as the end.
    EXPECT_TRUE(t.contains(QStringLiteral("Obdobie: 01.01.2024 – 31.01.2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Firma s.r.o.")));
    EXPECT_TRUE(t.contains(QStringLiteral("311/900")));
    EXPECT_TRUE(t.contains(QStringLiteral("20.01.2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Úhrada faktúry 1")));
    // 211: 1 000,00 at the start, 250,50 in, ends at 1 250,50.
    EXPECT_TRUE(t.contains(QStringLiteral("1 000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 250,50")));
    const qsizetype spolu = t.lastIndexOf(QStringLiteral("Spolu"));
    ASSERT_GE(spolu, 0);
    // The entries are listed for both of their accounts, so each total is again 1500 + 1200 +
    // 250.50.
    EXPECT_EQ(t.mid(spolu + 1, 2), (QStringList{QStringLiteral("2 950,50"), QStringLiteral("2 950,50")}));
}

TEST_F(TlacoveZostavyTest, GeneralLedgerGetsFourParametersAndTheSineaPlace)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    januar();
    // The caller's second parameter is there to show that it does not reach the report.
    auto d = otvor(QStringLiteral("HlavnaKnihaZaObdobie"), QStringLiteral("Hlavná kniha za obdobie"),
                   {QString(), QStringLiteral("navyse")});
    d->ComboBox_HlavknhMesOd->setCurrentIndex(0);
    d->ComboBox_HlavknhMesDo->setCurrentIndex(1);
    Nahlad n;
    zachytNahlad(n);
    d->BitBtn_PreviewClick();
    ASSERT_EQ(druhy(), QStringList{QStringLiteral("preview")});
    // The print replaces params with its own four values: the period, the name, the town and the
    // footer text. The caller's list survives in notEditParams.
    EXPECT_EQ(d->params, (QStringList{QStringLiteral("Január.2024 - Február.2024"), QStringLiteral("Firma s.r.o."),
                                      QStringLiteral("Nitra"), CGlobalVar::instance().getTextTlacPata()}));
    EXPECT_EQ(d->notEditParams, (QStringList{QString(), QStringLiteral("navyse")}));
    EXPECT_DOUBLE_EQ(n.zoom, 0.75);
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Obdobie: Január.2024 - Február.2024")));
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Január")));
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Február")));
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Spolu Január")));

    const QRect area = d->sineaArea(1);
    // The argument moves the lower edge: with 2 the area ends 10 units below the one with 1.
    EXPECT_EQ(d->sineaArea(2).bottom() - area.bottom(), 10);
    EXPECT_GT(area.width(), 0);

    // Another key of the SINEA path without data does nothing, silently.
    auto bez = otvor(QStringLiteral("PrehladDPHPrijateFaktury"));
    // Missing data on this path is not an error, so neither a box nor a preview may appear.
    bez->BitBtn_PreviewClick();
    EXPECT_EQ(db.takeShown(), QStringList());
}

// Every shipped template lays out on an empty year.
TEST_F(TlacoveZostavyTest, EveryTemplateRendersWithoutData)
{
    // The French variants depend on this number, as the hidden checkbox is ignored for other
    // firms.
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293"));
    const struct {
        const char* kind;
        bool french;
        const char* title;
    } cases[] = {
        {"ObratovaPredvaha", false, "Obratová predvaha"},
        {"ObratovaPredvaha", true, "Obratová predvaha / Balance"},
        {"ObratovaPredvaha13", false, "Obratová predvaha – uzávierkové obdobie"},
        {"ObratovaPredvaha13", true, "Obratová predvaha – uzávierkové obdobie / Balance de clôture"},
        {"ObratovaPredvaha14", false, "Obratová predvaha – otváracie obdobie"},
        {"ObratovaPredvaha14", true, "Obratová predvaha – otváracie obdobie / Balance d’ouverture"},
        {"ObratovaProtiuctovaPredvaha", false, "Hlavná kniha - položková"},
        {"HlavnaKnihaZaObdobie", false, "Hlavná kniha za obdobie"},
    };
    // Removes the accounts so that the reports get no rows. A template must then still give one
    // page with its title.
    db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
    for (const auto& c : cases) {
        auto d = otvor(QString::fromLatin1(c.kind));
        d->CheckBox_PrintFr->setChecked(c.french);
        Nahlad n;
        zachytNahlad(n);
        d->BitBtn_PreviewClick();
        EXPECT_EQ(druhy(), QStringList{QStringLiteral("preview")}) << c.kind << c.french;
        EXPECT_EQ(n.strany, 1) << c.kind;
        // The title has to be a complete text item, which tells the plain variant from the French
        // one, where the same words are followed by a slash and the translation.
        EXPECT_TRUE(n.texty.contains(QString::fromUtf8(c.title))) << c.kind << c.french;
    }
}

} // namespace
