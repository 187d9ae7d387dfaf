// The export dialog of the control statement's XML file: the proposed path,
// the save-file dialog, saving and its failure.
#include "TFKontVykDPHCreateXML.h"

#include "FormTestFixture.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "TempProgramFolder.h"
#include "WorkTablesKontrolnyVykaz.h"
#include "XmlCheck.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

// GoogleTest finds this through the type of the argument when a check fails, so a QString is
// printed as quoted UTF-8 text. It has to stay in the global namespace, where QString itself
// lives, to be found that way.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kSection = QStringLiteral("lastdirKontVykDPH");
const QString kTitle = QStringLiteral("Uložiť xml súbor");

// The path is built anew on every call and not kept in a constant, so it follows the program
// folder in force at that moment.
QString iniPath() { return platform::programPath(QStringLiteral("INI/DialogInitialDir.ini")); }
// Writes the same section and key that storedPath() reads, so a test can set the path before a
// dialog opens and see afterwards what the dialog made of it. The IniFile object lives for this
// one statement, so none is held while the dialog uses the file.
void storePath(const QString& path) { ini::IniFile(iniPath()).writeString(kSection, QStringLiteral("value"), path); }
QString storedPath() { return ini::IniFile(iniPath()).readString(kSection, QStringLiteral("value")); }

// The thirteen values are told apart by position alone; adding or dropping one shifts all that
// follow.
const QStringList kHlavicka{"2020123456", "R",          "03",        "",           "2025",
                            "Firma s.r.o.", "Hlavná",   "1",         "04001",      "Košice",
                            "Slovensko",  "0905123456", "firma@firma.sk"};

// Each test builds its dialog from here. What a test creates goes away in a fixed order: first the
// dialog held by the test body, then the tables with owner, a member of this class, and last the
// base fixture, so the tables never outlive what the base provides.
class TFKontVykDPHCreateXMLTest : public testsupport::FormTest {
protected:
    // The ten sections, A.1 with one invoice.
    QList<WorkTable*> tabulky()
    {
        // The order of the list counts: the tests reach for a section by its index, 0 for A1 and 3
        // for B2.
        QList<WorkTable*> out;
        for (const char* kod : {"A1", "A2", "B1", "B2", "B31", "B32", "C1", "C2", "D1", "D2"}) {
            // The running number keeps the names apart when one test calls this more than once:
            // the first call makes #TempTbTableA1_1 to #TempTbTableD2_10, the second starts with
            // #TempTbTableA1_11. The earlier tables still exist then, as they are freed only with
            // owner.
            auto* t = new WorkTable(db.conn(), QStringLiteral("#TempTbTable%1_%2").arg(kod).arg(++pocet),
                                    WorkTablesKontrolnyVykaz::sekciaColumns(QString::fromLatin1(kod)), &owner);
            t->create();
            out << t;
        }
        // A rate the schema of 2016 knows as well.
        out[0]->appendRow({{"ICDPH", "SK2020654321"},
                           {"CisloFakt", "FV1"},
                           {"DtVyst", "05.03.2025"},
                           {"ZakladDane", "100"},
                           {"SumaDane", "20"},
                           {"SadzbaDane", "20"}});
        return out;
    }

    // Makes a new set of tables for every dialog; a test that wants to change the rows first calls
    // tabulky() itself and uses the other overload.
    std::unique_ptr<TFKontVykDPHCreateXML> dialog(const QString& root = QStringLiteral("KVDPH_2025"))
    {
        return dialog(tabulky(), root);
    }
    // cakajuce: "Uložiť" keeps waiting for its timer however long showing the
    // dialog takes (its timer restarted, before any event, with an interval
    // no run reaches).
    std::unique_ptr<TFKontVykDPHCreateXML> dialog(const QList<WorkTable*>& t, const QString& root,
                                                  bool cakajuce = false)
    {
        testsupport::installSchemas(db.folder().path());
        auto d = std::make_unique<TFKontVykDPHCreateXML>();
        if (cakajuce)
            d->Timer1->start(std::chrono::hours(1));
        // The data are set before the dialog is shown, so no click or timer can start a save
        // without them.
        d->setParams(kHlavicka, t, kvdph::verziaXml(root));
        testsupport::showActive(d.get());
        return d;
    }

    // Only joins the path and creates nothing on disk. The failing-write test relies on this: the
    // folders in its names do not exist.
    QString file(const QString& name) const { return db.folder().filePath(name); }

    QObject owner;
    int pocet = 0;
};

} // namespace

// Opens a new dialog for each stored path and compares the path it proposes. Opening alone must
// neither rewrite the stored path nor show a message.
TEST_F(TFKontVykDPHCreateXMLTest, ProposedPath)
{
    const QString dane = file(QStringLiteral("Dane"));
    // The extension is added, not exchanged: "kv.txt" becomes "kv.txt.xml". An ending ".XML"
    // already counts as the extension, so the comparison has to ignore case.
    const struct {
        const char* what;
        QString stored;
        QString proposed;
    } cases[] = {
        {"nothing stored: beside the program", QString(), QDir(platform::programFolder()).filePath("kvdph.xml")},
        {"no extension", dane + "/kv", dane + "/kv.xml"},
        {"capitals kept", dane + "/KV.XML", dane + "/KV.XML"},
        {"another extension", dane + "/kv.txt", dane + "/kv.txt.xml"},
    };
    // The working folder is moved away from the program folder, so a proposal that wrongly
    // followed the working folder would not equal the expected one. The temporary folder is
    // declared first and therefore removed last, after cwd is gone.
    QTemporaryDir elsewhere;
    testsupport::CurrentFolder cwd(elsewhere.path());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        storePath(k.stored);
        auto d = dialog();
        EXPECT_EQ(d->cesta(), k.proposed);
        // For the first case a null string is stored; null and empty QStrings compare equal, so
        // reading back an empty value passes.
        EXPECT_EQ(storedPath(), k.stored);
    }
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// Builds the dialog directly, without setParams, which is enough here because nothing is saved. It
// follows the button and the timer through two timeouts, one before the dialog is shown and one
// after.
TEST_F(TFKontVykDPHCreateXMLTest, DialogAndItsTimer)
{
    // The path is made too long for the edit field, so that the shortening from the left can be
    // seen further down.
    storePath(file(QStringLiteral("a/velmi/dlha/cesta/k/priecinku/s/kontrolnymi/vykazmi/kvdph")));
    TFKontVykDPHCreateXML d;
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Cesta:");
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* ulozit = d.findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* timer = d.findChild<QTimer*>(QStringLiteral("Timer1"));
    // Stops the test here if a child was not found, before the pointers are used.
    ASSERT_TRUE(edit && ulozit && timer && d.findChild<QPushButton*>(QStringLiteral("BitBtn_Predkont")));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(ulozit->text(), "Uložiť");
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());

    // Nothing shown yet: the timer keeps waiting.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(ulozit->isEnabled());
    EXPECT_TRUE(timer->isActive());

    testsupport::showActive(&d);
    // The beginning of the path is cut and replaced by the ellipsis, while the file name, with
    // ".xml" added, stays readable at the end.
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("…"))) << edit->text().toStdString();
    EXPECT_TRUE(edit->text().endsWith(QStringLiteral("/kvdph.xml")));
    // Invoking the signal by name runs the connected slots at once, without waiting out the 100
    // ms. The outcome is the same if the timer has already fired by itself while the dialog was
    // being shown.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(ulozit->isEnabled());
    EXPECT_FALSE(timer->isActive());

    // The answer is queued before execModal(), which takes it in place of a user's.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    EXPECT_EQ(d.execModal(), QDialog::Rejected);
    EXPECT_EQ(db.takeShown(), QStringList{"TFKontVykDPHCreateXML: "});
}

// The save-file dialog starts in the stored path's folder; the name chosen is
// stored as chosen and written with ".xml" at once, also while "Uložiť"
// still waits for its timer.
TEST_F(TFKontVykDPHCreateXMLTest, ChoosingAFileSavesAtOnce)
{
    // Both folders must exist: the file dialog is expected to start in the first, and the save
    // writes into the second without creating it.
    QDir(db.folder().path()).mkpath(QStringLiteral("Stare"));
    QDir(db.folder().path()).mkpath(QStringLiteral("Dane"));
    storePath(file(QStringLiteral("Stare/kvdph.xml")));
    auto d = dialog(tabulky(), QStringLiteral("KVDPH_2025"), true);
    // Proves the starting state: the save further down is started by the folder button while
    // "Uložiť" is still disabled.
    ASSERT_TRUE(d->Timer1->isActive());
    ASSERT_FALSE(d->Button2->isEnabled());

    // Chosen without an extension on purpose: the stored path must stay ".../kv_marec" while the
    // file written is ".../kv_marec.xml".
    const QString chosen = file(QStringLiteral("Dane/kv_marec"));
    QString folder, filter;
    // The handler is set before the click, because the click does not return until the file dialog
    // is closed. The cast to a reference throws if another kind of dialog appears, so the test
    // cannot go on with the wrong one.
    testsupport::answerDialog([&](QDialog& dlg) {
        auto& f = dynamic_cast<QFileDialog&>(dlg);
        folder = f.directory().absolutePath();
        filter = f.nameFilters().join(QLatin1Char(';'));
        // A default suffix would let the file dialog change the name itself, and the path stored
        // would no longer be the one chosen.
        EXPECT_TRUE(f.defaultSuffix().isEmpty());
        EXPECT_TRUE(f.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
        f.selectFile(chosen);
        dlg.accept();
    });
    d->BitBtn_Predkont->click();

    EXPECT_EQ(folder, QFileInfo(file(QStringLiteral("Stare"))).absoluteFilePath());
    EXPECT_EQ(filter, "xml súbor (*.xml)");
    EXPECT_EQ(db.takeShown(), (QStringList{"SaveDialog: " + kTitle, "information: Uložený"}));
    EXPECT_EQ(storedPath(), chosen);
    EXPECT_EQ(d->cesta(), chosen + ".xml");
    const testsupport::XmlElement doc = testsupport::readXml(chosen + ".xml");
    EXPECT_EQ(doc.name, "KVDPH_2025");
    // Only A1 has a row, so the nine empty sections must leave no element behind.
    EXPECT_EQ(doc.child(QStringLiteral("Transakcie"))->childNames(), QStringList{"A1"});
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// Rejecting the file dialog must leave the stored path, the proposed path and the disk as they
// were, and the export dialog open.
TEST_F(TFKontVykDPHCreateXMLTest, CancelChangesNothing)
{
    const QString stored = file(QStringLiteral("kv"));
    storePath(stored);
    auto d = dialog();
    db.messages().service().pushDialogResult(QDialog::Rejected);
    d->BitBtn_Predkont->click();
    EXPECT_EQ(db.takeShown(), QStringList{"SaveDialog: " + kTitle});
    EXPECT_EQ(storedPath(), stored);
    EXPECT_EQ(d->cesta(), stored + ".xml");
    EXPECT_FALSE(QFileInfo::exists(d->cesta()));
    EXPECT_TRUE(d->isVisible());
}

// A file that cannot be written: the error box asks for another folder in a
// sentence of its own (no trail, no code), no "Uložený", the dialog stays
// open; a name chosen is stored even so.
TEST_F(TFKontVykDPHCreateXMLTest, FailedWriteShowsTheErrorAndStaysOpen)
{
    const QString path = file(QStringLiteral("chyba/kv.xml"));
    storePath(path);
    auto d = dialog();
    // Calls the slot directly, so the save does not depend on the timer having enabled the button
    // yet.
    d->Button2Click();
    QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "ErrorBox: Súbor \"" + path + "\" sa nedá zapísať: priečinok \"" + file(QStringLiteral("chyba"))
                            + "\" neexistuje. Zvoľte iný priečinok (tlačidlo vedľa cesty) a súbor uložte znova.");
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("ErrorLogFile.log"))));
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(path));

    // Another folder that does not exist, this time reached through the file dialog: the write
    // fails again, yet the new name must be stored.
    const QString chosen = file(QStringLiteral("ina_chyba/kv.xml"));
    testsupport::answerDialog([&](QDialog& dlg) {
        dynamic_cast<QFileDialog&>(dlg).selectFile(chosen);
        dlg.accept();
    });
    d->BitBtn_Predkont->click();
    shown = db.takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "SaveDialog: " + kTitle);
    EXPECT_TRUE(shown[1].startsWith("ErrorBox: Súbor \"" + chosen)) << shown[1].toStdString();
    EXPECT_EQ(storedPath(), chosen);
    EXPECT_TRUE(d->isVisible());
}

// Saves once for each version and reads the name of the root element back from the file.
TEST_F(TFKontVykDPHCreateXMLTest, TheGivenVersionIsWritten)
{
    const struct {
        int rok;
        const char* root;
    } cases[] = {{2016, "KVDPH_2016"}, {2023, "KVDPH_2023"}, {2025, "KVDPH_2025"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rok);
        const QString path = file(QStringLiteral("kv%1.xml").arg(k.rok));
        storePath(path);
        auto d = dialog(QString::fromLatin1(k.root));
        d->Button2Click();
        // shown() leaves the list as it is, so the title can be checked first; takeShown() then
        // empties it, which the count of one in the next round needs.
        const QList<ui::ShownMessage> shown = db.messages().shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, "Export do XML (eDane)");
        EXPECT_EQ(db.takeShown(), QStringList{"information: Uložený"});
        EXPECT_EQ(testsupport::readXml(path).name, k.root);
    }
}

// A file the office would refuse: the error box names the table, the row,
// the document and the field, "Uložený" is not said, the dialog stays open
// and the file saved before keeps its bytes.
TEST_F(TFKontVykDPHCreateXMLTest, ARefusedFileIsNotWritten)
{
    for (const char* root : {"KVDPH_2016", "KVDPH_2025"}) {
        SCOPED_TRACE(root);
        const QString path = file(QStringLiteral("kv.xml"));
        // Puts a file in place that the refused save must leave untouched, byte for byte.
        db.folder().writeFile(QStringLiteral("kv.xml"), "<predtym/>");
        storePath(path);
        QList<WorkTable*> t = tabulky();
        // Index 3 is section B.2. The row leaves out the field Dod, and this is the fault the
        // message has to name.
        t[3]->appendRow({{"CisloFakt", "JCD1"},
                         {"DtVyst", "06.03.2025"},
                         {"ZakladDane", "1000"},
                         {"SumaDane", "200"},
                         {"SadzbaDane", "20"},
                         {"OdpDan", "200"}});
        auto d = dialog(t, QString::fromLatin1(root));
        d->Button2Click();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        // A refusal to mend: its sentences alone, no trail, no code, no log line.
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Kontrolný výkaz sa neuložil do súboru \"") + path
                                        + QStringLiteral("\": úrad by ho odmietol.\nTabuľka B.2, riadok 1, doklad JCD1, "
                                                         "pole \"IČ DPH dodávateľa\" (Dod): chýba\n")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("z tabuľky B.2 vymažte."))) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains(QStringLiteral("Button2Click")));
        EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("ErrorLogFile.log"))));
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(db.folder().readFile(QStringLiteral("kv.xml")), "<predtym/>");
        // Hidden files are listed as well, so a temporary file left over from the refused save
        // would show up beside kv.xml.
        EXPECT_EQ(QDir(db.folder().path()).entryList({QStringLiteral("kv*")}, QDir::Files | QDir::Hidden),
                  QStringList{"kv.xml"});
    }
}
