/*
 * Tests the dialog that picks an existing organisation or adds a new one, working on a temporary
 * program folder where each organisation is a folder named by its eight-digit IČO with a master
 * database inside. The fixture builds those masters on disk, and the static listing and lookup
 * functions are checked against them directly. Tests of the shown dialog first queue a handler and
 * then call chooseOrganisation; the handler works the widgets and returns the dialog's result.
 * What was chosen comes back through the reference arguments and through static getters, so it
 * outlives the dialog. Refusals are recognised by the code at the end of the recorded error boxes.
 */
#include "VyberOrganizacieU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "ProgressCreateNewDBU.h"
#include "TempProgramFolder.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Relative to the program folder, and ends in a slash because the IČO is appended to it directly.
const QString kRoot = QStringLiteral("Database/Ver10/");

class VyberOrganizacieTest : public testsupport::ProgramFolderTest {
protected:
    // The IČO 55555555 belongs to no organisation made here. It is a marker: tests that find it
    // unchanged afterwards prove that the dialog left the global IČO alone.
    void SetUp() override
    {
        TProgressCreateNewDB::setMasterStepPause(0);
        CGlobalVar::instance().setTxtIco(QStringLiteral("55555555"));
    }
    // The pause is static and outlives the fixture, so it is set to 300 again for whatever runs
    // next in the same process.
    void TearDown() override { TProgressCreateNewDB::setMasterStepPause(300); }

    // Only builds the path; neither the folder nor the database has to exist.
    QString masterFile(const QString& ico) const
    {
        return folder.filePath(kRoot + ico + QStringLiteral("/Master/Master.add"));
    }

    // An organisation folder with its master database and record.
    void addOrganisation(const QString& ico, const QString& nazov, const QString& kodObce = QString())
    {
        // A failed ASSERT leaves only this helper. The test is marked as failed, but its body goes
        // on without the organisation.
        ASSERT_TRUE(createMasterDatabase(masterFile(ico)));
        db::Connection c(masterFile(ico));
        c.execute(db::Statement{QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov, KodObce) VALUES (1, ?, ?, ?)"),
                                {ico, nazov, kodObce}});
    }

    QStringList names(const QList<TOrganizacia>& list) const
    {
        QStringList out;
        for (const TOrganizacia& o : list)
            out << o.nazov;
        return out;
    }

    // The codes of the error boxes in the order shown; messages of other kinds are skipped. A text
    // ending in "Kód riešenia:007" gives "007", and a box without that label still counts, as an
    // empty string.
    QStringList errorCodes() const
    {
        QStringList codes;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("ErrorBox"))
                codes << m.text.section(QStringLiteral("Kód riešenia:"), 1);
        return codes;
    }

    // Needs the folder of the base class, which is constructed before the members of this class
    // and destroyed after them.
    testsupport::CurrentFolder current{folder.path()};
    ui::ScriptedMessages messages;
};

} // namespace

TEST_F(VyberOrganizacieTest, TheListIsTheIcoFoldersWithTheirRecordsNames)
{
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Čierna s.r.o."), QStringLiteral("528595"));
    addOrganisation(QStringLiteral("23456789"), QStringLiteral("Cyan a.s."));
    // Two organisations share a name, so the list has to tell them apart by adding the IČO to
    // both: "Dom (34567890)" and "Dom (45678901)".
    addOrganisation(QStringLiteral("34567890"), QStringLiteral("Dom"));
    addOrganisation(QStringLiteral("45678901"), QStringLiteral("Dom"));
    // A record without a name is listed under its IČO.
    addOrganisation(QStringLiteral("56789012"), QString());
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("11111111")));        // no master yet
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("MasterDefault")));   // templates and
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("Default50417293"))); // other folders
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("DBUsers")));
    // Seven and nine digits, one short of and one over the length of an IČO.
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("1234567")));
    QDir().mkpath(folder.filePath(kRoot + QStringLiteral("123456789")));
    folder.writeFile(kRoot + QStringLiteral("22222222"), "a file, not a folder");

    const QList<TOrganizacia> list = TFVyberOrganizacie::zoznamOrganizacii();
    // The entries without a name sort by their IČO among the names. "Čierna" has to stand between
    // "Cyan" and "Dom"; by plain character codes Č would come after D and end the list.
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("11111111"), QStringLiteral("56789012"),
                                        QStringLiteral("Cyan a.s."), QStringLiteral("Čierna s.r.o."),
                                        QStringLiteral("Dom (34567890)"), QStringLiteral("Dom (45678901)")}));

    TOrganizacia found;
    ASSERT_TRUE(TFVyberOrganizacie::najstOrganizaciu(QStringLiteral("12345678"), &found));
    EXPECT_EQ(found.nazov, QStringLiteral("Čierna s.r.o."));
    EXPECT_EQ(found.kodObce, QStringLiteral("528595"));
    EXPECT_FALSE(TFVyberOrganizacie::najstOrganizaciu(QStringLiteral("99999999")));
    EXPECT_FALSE(TFVyberOrganizacie::najstOrganizaciu(QString()));
    // This folder does exist, so it is the length of the IČO that rules it out, unlike 99999999,
    // which has no folder.
    EXPECT_FALSE(TFVyberOrganizacie::najstOrganizaciu(QStringLiteral("1234567")));
}

TEST_F(VyberOrganizacieTest, ListingWritesNothingToTheMasters)
{
    // One master still in a rollback journal (as a master copied in from an
    // older installation is), one in WAL; both readable by others, which a
    // master opened for work would no longer be.
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Alfa"));
    addOrganisation(QStringLiteral("23456789"), QStringLiteral("Beta"));
    const QString rollback = masterFile(QStringLiteral("12345678"));
    const QString wal = masterFile(QStringLiteral("23456789"));
    {
        // The block closes the connection before the file is hashed, so the change of journal mode
        // is complete on disk by then.
        db::Connection c(rollback);
        c.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    const QFile::Permissions readableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    struct State {
        QByteArray hash;
        QFile::Permissions permissions;
    };
    // The journal mode is kept in the header of an SQLite file, so a switch to WAL would change
    // the hash even if no row were written. The check is an EXPECT because an ASSERT cannot return
    // from a lambda that has a value to return.
    const auto state = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return State{QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), f.permissions()};
    };
    QMap<QString, State> before;
    for (const QString& path : {rollback, wal}) {
        // Set only after both masters are built and closed, because opening one for work would
        // narrow the permissions again.
        ASSERT_TRUE(QFile::setPermissions(path, readableByAll));
        before.insert(path, state(path));
    }
    // Precondition of the check after the listing: a -wal file found then can only come from the
    // listing.
    ASSERT_FALSE(QFileInfo::exists(rollback + QStringLiteral("-wal")));

    EXPECT_EQ(names(TFVyberOrganizacie::zoznamOrganizacii()), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));

    for (const QString& path : {rollback, wal}) {
        const State after = state(path);
        EXPECT_EQ(after.hash, before[path].hash) << path.toStdString();
        EXPECT_EQ(after.permissions, before[path].permissions) << path.toStdString();
    }
    // Still in its rollback journal: nothing was made beside it.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(rollback + QLatin1String(suffix))) << suffix;
    // Opened read-only so that the check itself cannot switch the journal mode it is about to
    // read.
    db::Connection check(rollback, db::OpenMode::ReadOnly);
    db::Query mode(check, QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode.next());
    EXPECT_EQ(mode.asString(0), QStringLiteral("delete"));
}

TEST_F(VyberOrganizacieTest, AnEmptyListLeavesOnlyClosing)
{
    messages.service().pushDialogHandler([](QDialog& d) {
        auto& dialog = static_cast<TFVyberOrganizacie&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Výber organizácie"));
        EXPECT_EQ(dialog.ComboBox_Organizacia->count(), 0);
        EXPECT_FALSE(dialog.Button_Vybrat->isEnabled());
        EXPECT_EQ(dialog.ComboBox_Organizacia->lineEdit()->placeholderText(),
                  QStringLiteral("pridajte novú organizáciu"));
        return int(QDialog::Rejected);
    });
    // A value that is neither empty nor an IČO shows whether a cancelled dialog overwrote the
    // caller's variable or left it as it was.
    QString ico = QStringLiteral("keep");
    QString name = QStringLiteral("keep");
    EXPECT_FALSE(TFVyberOrganizacie::chooseOrganisation(nullptr, ico, name));
    EXPECT_EQ(ico, QStringLiteral("keep"));
    EXPECT_FALSE(TFVyberOrganizacie::getPotvrdene());
    EXPECT_TRUE(TFVyberOrganizacie::getIco().isEmpty());
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("55555555"));
}

// The box starts with no organisation and says what to choose; "Vybrať"
// waits until the box names an entry of the list, and takes that entry.
TEST_F(VyberOrganizacieTest, ChoosingTakesTheEntryTheBoxNames)
{
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Alfa"), QStringLiteral("528595"));
    addOrganisation(QStringLiteral("87654321"), QStringLiteral("Beta"), QStringLiteral("500011"));
    messages.service().pushDialogHandler([&](QDialog& d) {
        auto& dialog = static_cast<TFVyberOrganizacie&>(d);
        EXPECT_FALSE(dialog.Button_Vybrat->isEnabled());
        EXPECT_TRUE(dialog.ComboBox_Organizacia->currentText().isEmpty());
        EXPECT_EQ(dialog.ComboBox_Organizacia->lineEdit()->placeholderText(),
                  QStringLiteral("vyberte organizáciu zo zoznamu"));
        EXPECT_EQ(dialog.Label_ICO->text(), QStringLiteral("  IČO:"));
        // Qt ignores click() on a disabled button, so no handler runs: no error box appears and
        // the result stays 0.
        dialog.Button_Vybrat->click();
        EXPECT_TRUE(errorCodes().isEmpty());
        EXPECT_EQ(dialog.result(), 0);

        // The list is sorted by name, so index 0 is Alfa and index 1 is Beta with IČO 87654321.
        dialog.ComboBox_Organizacia->setCurrentIndex(1);
        EXPECT_TRUE(dialog.Button_Vybrat->isEnabled());
        EXPECT_EQ(dialog.Label_ICO->text(), QStringLiteral("  IČO: 87654321"));
        EXPECT_EQ(dialog.Label_KodObce->text(), QStringLiteral("  Kód obce: 500011"));

        // A text that names no entry leaves the labels and disables "Vybrať";
        // its handler, reached otherwise, refuses the text.
        dialog.ComboBox_Organizacia->setEditText(QStringLiteral("Alf"));
        EXPECT_EQ(dialog.Label_ICO->text(), QStringLiteral("  IČO: 87654321"));
        EXPECT_FALSE(dialog.Button_Vybrat->isEnabled());
        // Called directly, because a click on the disabled button would not reach it.
        dialog.Button_VybratClick();
        EXPECT_EQ(errorCodes(), QStringList{QStringLiteral("001")});
        EXPECT_FALSE(TFVyberOrganizacie::getPotvrdene());
        EXPECT_EQ(dialog.result(), 0);

        // Typing the full name is as good as picking it: the labels move from Beta to Alfa without
        // a change of index by the test.
        dialog.ComboBox_Organizacia->setEditText(QStringLiteral("Alfa"));
        EXPECT_EQ(dialog.Label_ICO->text(), QStringLiteral("  IČO: 12345678"));
        EXPECT_TRUE(dialog.Button_Vybrat->isEnabled());
        dialog.Button_Vybrat->click();
        return dialog.result();
    });
    QString ico;
    QString name;
    EXPECT_TRUE(TFVyberOrganizacie::chooseOrganisation(nullptr, ico, name));
    EXPECT_EQ(ico, QStringLiteral("12345678"));
    EXPECT_EQ(name, QStringLiteral("Alfa"));
    EXPECT_TRUE(TFVyberOrganizacie::getPotvrdene());
    // The choice is handed back to the caller only; the global IČO still holds the marker from
    // SetUp.
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("55555555"));

    // The next dialog starts without a result.
    TFVyberOrganizacie next;
    // Constructing the dialog is enough to clear the static result left by Alfa; it is not shown
    // here.
    EXPECT_FALSE(TFVyberOrganizacie::getPotvrdene());
    EXPECT_TRUE(TFVyberOrganizacie::getNameOrganzacie().isEmpty());
    EXPECT_TRUE(TFVyberOrganizacie::getIco().isEmpty());
}

TEST_F(VyberOrganizacieTest, ANewOrganisationGetsItsMasterDatabaseWithIcoAndName)
{
    messages.service().pushDialogHandler([&](QDialog& d) {
        auto& dialog = static_cast<TFVyberOrganizacie&>(d);
        dialog.Edit_NoveIco->setText(QStringLiteral("12345678"));
        // The spaces around the name must be gone from the list, the returned name and the
        // database record.
        dialog.Edit_NovyNazov->setText(QStringLiteral(" Nová firma, s.r.o. "));
        dialog.Button_Pridat->click();
        EXPECT_TRUE(errorCodes().isEmpty());
        EXPECT_TRUE(dialog.Button_Vybrat->isEnabled());
        EXPECT_EQ(dialog.ComboBox_Organizacia->currentText(), QStringLiteral("Nová firma, s.r.o."));
        EXPECT_EQ(dialog.Label_ICO->text(), QStringLiteral("  IČO: 12345678"));
        EXPECT_TRUE(dialog.Edit_NoveIco->text().isEmpty());
        // The added organisation is already selected, so it can be taken at once without picking
        // it from the list.
        dialog.Button_Vybrat->click();
        return dialog.result();
    });
    QString ico;
    QString name;
    EXPECT_TRUE(TFVyberOrganizacie::chooseOrganisation(nullptr, ico, name));
    EXPECT_EQ(ico, QStringLiteral("12345678"));
    EXPECT_EQ(name, QStringLiteral("Nová firma, s.r.o."));
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("55555555"));

    ASSERT_TRUE(QFileInfo::exists(masterFile(QStringLiteral("12345678"))));
    db::Connection c(masterFile(QStringLiteral("12345678")));
    db::Query q(c, QStringLiteral("SELECT Ico, Nazov FROM tbZakladParam"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("Ico"), QStringLiteral("12345678"));
    EXPECT_EQ(q.asString("Nazov"), QStringLiteral("Nová firma, s.r.o."));
    // Exactly one record: the name and IČO go into a single row.
    EXPECT_FALSE(q.next());
    db::Query years(c, QStringLiteral("SELECT count(*) FROM UctRok"));
    ASSERT_TRUE(years.next());
    EXPECT_EQ(years.asInt(0), 0); // the first year is asked for when connecting
}

TEST_F(VyberOrganizacieTest, ANewOrganisationNeedsEightDigitsAndAFreeIcoAndName)
{
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Alfa"));
    struct Case {
        const char* ico;
        const char* nazov;
        const char* code;
    };
    // Each case breaks one rule and keeps the other field valid, so the code belongs to that rule:
    // 001 for a malformed IČO or blank name, 007 for 12345678, which Alfa holds, and 015 for the
    // name Alfa under a free IČO.
    const Case cases[] = {
        {"", "Beta", "001"},
        {"1234567", "Beta", "001"},
        {"1234567a", "Beta", "001"},
        {"١٢٣٤٥٦٧٨", "Beta", "001"}, // digits, but not 0-9
        {"87654321", "", "001"},
        {"87654321", "   ", "001"},
        {"12345678", "Beta", "007"},
        {"87654321", "Alfa", "015"},
    };
    messages.service().pushDialogHandler([&](QDialog& d) {
        auto& dialog = static_cast<TFVyberOrganizacie&>(d);
        for (const Case& c : cases) {
            // Without this the codes of earlier cases would pile up and the comparison with a
            // single code would fail.
            messages.service().clearShown();
            dialog.Edit_NoveIco->setText(QString::fromUtf8(c.ico));
            dialog.Edit_NovyNazov->setText(QString::fromUtf8(c.nazov));
            dialog.Button_Pridat->click();
            EXPECT_EQ(errorCodes(), QStringList{QString::fromLatin1(c.code)}) << c.ico << " / " << c.nazov;
            // Alfa alone remains, so the refused entry was not added to the box.
            EXPECT_EQ(dialog.ComboBox_Organizacia->count(), 1);
        }
        return int(QDialog::Rejected);
    });
    QString ico;
    QString name;
    EXPECT_FALSE(TFVyberOrganizacie::chooseOrganisation(nullptr, ico, name));
    // Eight question marks match any folder name of eight characters, so a folder left behind by a
    // refused 87654321 or 1234567a would show up here.
    EXPECT_EQ(QDir(folder.filePath(kRoot)).entryList({QStringLiteral("????????")}, QDir::Dirs),
              QStringList{QStringLiteral("12345678")});
}

// A new organisation's name takes what the record keeps, fifty characters,
// as it is typed; nothing is cut later without a word.
TEST_F(VyberOrganizacieTest, ANewNameTakesAtMostFiftyCharacters)
{
    TFVyberOrganizacie dialog;
    // insert() goes in at the cursor like typed or pasted text and obeys the length limit of the
    // field: of 128 characters the first 50 stay.
    dialog.Edit_NovyNazov->insert(QString(128, QLatin1Char('x')));
    EXPECT_EQ(dialog.Edit_NovyNazov->text(), QString(50, QLatin1Char('x')));
}
