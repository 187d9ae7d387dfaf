// The journal and cash-desk editors: numbers stored with two digits, the
// number ranges and their codes, the unique number, the cash desk's mark
// made of its new ID, the name prefixes and the with-budget tick.
#include "TFAddEditZoznDennik.h"
#include "ErrorMsg.h"
#include "TFAddEditZoznamPokladna.h"

#include "FormTestFixture.h"
#include "FormTexts.h"
#include "SettingsU.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// googletest finds this printer by argument-dependent lookup, which is why it stands in the global
// namespace beside QString and not in the unnamed one below. Failed comparisons then show quoted
// UTF-8 text instead of a list of characters.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds the entry expected among the shown messages when an error box came up, so that a test
// compares text and code together. The code is a string because its leading zeros count, as in
// "047".
QString box(const QString& message, const char* code)
{
    return QStringLiteral("ErrorBox: ") + errorBoxText(message, QLatin1String(code));
}
// Expected messages are read from the form texts by number, so rewording an error text does not
// break these tests.
QString err(int n) { return ui::formTexts().errorText(n); }

class EditorTest : public testsupport::FormTest {
protected:
    // Writes the row straight into the table, past the editor and its checks, so the caller has to
    // give cislo as the editor would store it: "05", not "5".
    void journal(int id, const QString& cislo, const QString& nazov, bool rozpoctom = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (?, ?, ?, ?)"),
                {id, cislo, nazov, rozpoctom ? 1 : 0});
    }
    // The mark is derived from the ID, padded to two digits: 2 gives P02 and 11 gives P11. Only
    // the ID and the number vary; the other columns are fixed filler.
    void cashDesk(int id, int cislo)
    {
        db.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, "
                               "PocStav) VALUES (?, ?, ?, 'Pokladňa', 1, '0000000001', 0)"),
                {id, QStringLiteral("P%1").arg(id, 2, 10, QLatin1Char('0')), cislo});
    }
    // "ID Cislo Nazov Rozpoctom" of the journals, by ID.
    QStringList journals()
    {
        QStringList out;
        // Ordering by ID lets the tests take last() as the row just added, since a new row is
        // expected to get the highest ID.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbZoznDennik ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4").arg(r["ID"].toString(), r["Cislo"].toString(),
                                                      r["Nazov"].toString(), r["Rozpoctom"].toString());
        return out;
    }
    // "ID Znak Cislo Nazov" of the cash desks, by ID.
    QStringList desks()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbZoznamPokladna ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4").arg(r["ID"].toString(), r["Znak"].toString(), r["Cislo"].toString(),
                                                      r["Nazov"].toString());
        return out;
    }

    // Types number and name and presses "Uložiť"; true when the dialog closed.
    static bool typeAndSave(ui::EditorDialog& d, ui::FieldEdit* cislo, ui::FieldEdit* nazov, const QString& c,
                            const QString& n)
    {
        bool closed = false;
        // click() runs the connected slots before it returns, so a dialog that closes on saving
        // has already set the flag when it is read below.
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        // A disabled number field is left as it is, because a user could not type there either; c
        // is then ignored.
        if (cislo->isEnabled())
            cislo->setText(c);
        nazov->setText(n);
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return closed;
    }
};

// One save through either editor: a new row (id -1) or an existing one.
struct SaveCase {
    // Becomes part of the test's name through the generator at the end of the instantiation, so it
    // must be unique and made of letters, digits and underscores only.
    const char* name;
    bool pokladna;
    int id;            // -1 new
    const char* cislo; // typed
    const char* nazov; // typed
    // A function and not a ready string: the table is built before any test runs, while the error
    // texts are looked up only when the test body calls this. The lambdas must stay without
    // captures to convert to this pointer.
    QString (*message)(); // the error box; null: saved and closed
    const char* row;   // the row saved ("ID ..."), or "" when nothing is written
};

// Without this googletest would print a failing case as raw bytes. It has to stay in the same
// namespace as SaveCase to be found.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class EditorSaveTest : public EditorTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EditorSaveTest, SavesOrRefuses)
{
    const SaveCase& c = GetParam();
    // Serves three purposes: it is the row the editing cases change, it occupies number 5 for
    // JournalNumberTaken, and it makes 2 the ID expected for a new journal.
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    // Desk 1 (31) is the template's; desk 2 makes the next ID 3.
    cashDesk(2, 32);
    // Taken after the rows above are inserted, so that any difference later on comes from the
    // editor alone.
    const QStringList before = c.pokladna ? desks() : journals();

    bool closed = false;
    if (c.pokladna) {
        // The dialog lives only in this branch; what it did is judged afterwards from closed, the
        // messages shown and the table. An existing desk is opened with the values read back from
        // its row, as a caller holding that row would pass them.
        TFAddEditZoznamPokladna d;
        if (c.id == -1)
            d.insertInto();
        else
            d.editInot(c.id, QStringLiteral("P%1").arg(c.id, 2, 10, QLatin1Char('0')),
                       db.value("SELECT Cislo FROM tbZoznamPokladna WHERE ID = ?", {c.id}).toString(),
                       db.value("SELECT Nazov FROM tbZoznamPokladna WHERE ID = ?", {c.id}).toString());
        // The case strings hold Slovak letters as UTF-8, so they are decoded as such; Latin-1
        // would turn "Zálohy" into other characters.
        closed = typeAndSave(d, d.Edit_Cislo, d.Edit_Nazov, QString::fromUtf8(c.cislo), QString::fromUtf8(c.nazov));
    } else {
        TFAddEditZoznDennik d;
        if (c.id == -1)
            d.setID(-1);
        else
            d.edit(c.id, db.value("SELECT Cislo FROM tbZoznDennik WHERE ID = ?", {c.id}).toString(),
                   db.value("SELECT Nazov FROM tbZoznDennik WHERE ID = ?", {c.id}).toString(), QStringLiteral("Nie"));
        closed = typeAndSave(d, d.Edit_Cislo, d.Edit_Nazov, QString::fromUtf8(c.cislo), QString::fromUtf8(c.nazov));
    }

    // Only error boxes are compared here; anything else the editor may have shown is left out of
    // the check.
    const QStringList shown = db.takeShown().filter(QStringLiteral("ErrorBox"));
    const QStringList after = c.pokladna ? desks() : journals();
    if (!c.message) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(closed);
        const QString row = QString::fromUtf8(c.row);
        EXPECT_TRUE(after.contains(row)) << after.join(QLatin1Char('|')).toStdString();
        // The row count tells an insert from an update: a new row adds exactly one, while renaming
        // an existing one must leave the count unchanged.
        EXPECT_EQ(after.size(), before.size() + (c.id == -1 ? 1 : 0));
    } else {
        EXPECT_EQ(shown, QStringList{c.message()});
        EXPECT_FALSE(closed);
        // The whole table is compared, so a refused save that had still written or altered some
        // row would be caught.
        EXPECT_EQ(after, before);
    }
}

// Desk numbers 30 and 41 are both refused with text 28, while 35 and 37 are saved. A taken number
// is recognised by value: typed "5" clashes with the stored "05". An existing journal's number can
// be typed over here, but saving it as 06 is refused with text 9. The apostrophe cases show that a
// quote in a name reaches the table unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSaveTest,
    ::testing::Values(
        SaveCase{"Journal7StoredAs07", false, -1, "7", "Banka - SLSP", nullptr, "2 07 Banka - SLSP 0"},
        SaveCase{"Journal54", false, -1, "54", "Zálohy", [] { return box(err(47) + "! ", "047"); }, ""},
        SaveCase{"Journal0", false, -1, "0", "Nula", [] { return box(err(1) + "! ", "001"); }, ""},
        SaveCase{"JournalWithoutNumber", false, -1, "", "Prázdny", [] { return box(err(1) + "! ", "001"); }, ""},
        SaveCase{"JournalWithoutName", false, -1, "8", "", [] { return box(err(1) + "! ", "001"); }, ""},
        SaveCase{"JournalNumberTaken", false, -1, "5", "Banka - Iná", [] { return box("Číslo " + err(7), "007"); }, ""},
        SaveCase{"JournalNumberChanged", false, 1, "06", "Banka - VÚB", [] { return box("Číslo " + err(9), "009"); }, ""},
        SaveCase{"JournalRenamed", false, 1, "05", "Banka - VÚB a.s.", nullptr, "1 05 Banka - VÚB a.s. 0"},
        SaveCase{"JournalApostrophe", false, -1, "12", "O'Brien & syn", nullptr, "2 12 O'Brien & syn 0"},
        SaveCase{"Desk35WithNewId3", true, -1, "35", "Pokladňa - Sklad", nullptr, "3 P03 35 Pokladňa - Sklad"},
        SaveCase{"Desk30", true, -1, "30", "Banka", [] { return box(err(1) + "! " + err(28), "028"); }, ""},
        SaveCase{"Desk41", true, -1, "41", "Mimo", [] { return box(err(1) + "! " + err(28), "028"); }, ""},
        SaveCase{"DeskWithoutName", true, -1, "36", "", [] { return box(err(1) + "! ", "001"); }, ""},
        SaveCase{"DeskNumberTaken", true, -1, "31", "Druhá hlavná", [] { return box("Pokladňa - číslo " + err(7), "007"); }, ""},
        SaveCase{"DeskRenamedOnly", true, 2, "32", "Pokladňa - Predajňa", nullptr, "2 P02 32 Pokladňa - Predajňa"},
        SaveCase{"DeskApostrophe", true, -1, "37", "O'Brien", nullptr, "3 P03 37 O'Brien"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TheDesksMarkIsMadeOfItsNewId)
{
    // With desks 1 and 11 present the next ID is 12, not 3, so a mark made from the number of
    // desks would fail here. A two-digit ID also shows that the padding adds nothing to it.
    cashDesk(11, 32);
    TFAddEditZoznamPokladna d;
    d.insertInto();
    EXPECT_TRUE(typeAndSave(d, d.Edit_Cislo, d.Edit_Nazov, QStringLiteral("38"), QStringLiteral("Pokladňa - Bar")));
    EXPECT_EQ(desks().last(), QStringLiteral("12 P12 38 Pokladňa - Bar"));
}

TEST_F(EditorTest, TheNumberTakesTwoDigits)
{
    TFAddEditZoznDennik journal;
    TFAddEditZoznamPokladna desk;
    for (ui::FieldEdit* edit : {journal.Edit_Cislo, desk.Edit_Cislo}) {
        // Each key is inserted separately so that the field judges it on its own: 3 stays, a is
        // dropped, 5 stays, and 7 is refused as a third digit.
        for (const QChar key : QStringLiteral("3a57"))
            edit->insert(QString(key));
        EXPECT_EQ(edit->text(), QStringLiteral("35"));
    }
}

// With an ID the journal comes from the journals' work table, its number fixed.
TEST_F(EditorTest, AnIdReadsTheJournalFromTheJournalsWorkTable)
{
    CSettings::write(settings::rozpoctom, QStringLiteral("True"));
    // Here the number is an integer and the budget flag is the text "Áno", unlike the "05" and 0
    // or 1 that the other tests store in tbZoznDennik. The "07" expected below is therefore padded
    // by the editor. The quotes are needed because of the # in the table's name.
    db.exec(QStringLiteral("CREATE TEMP TABLE \"#TempViewDataZoznamDennikov\" (ID INTEGER, Cislo INTEGER, "
                           "Nazov TEXT, Rozdiel REAL, Rozpoctom TEXT)"));
    db.exec(QStringLiteral("INSERT INTO \"#TempViewDataZoznamDennikov\" VALUES (3, 7, 'Banka - SLSP', 0, 'Áno')"));
    TFAddEditZoznDennik d;
    d.setID(3);
    EXPECT_EQ(d.Edit_Cislo->text(), QStringLiteral("07"));
    EXPECT_FALSE(d.Edit_Cislo->isEnabled());
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Banka - SLSP"));
    EXPECT_TRUE(d.CheckBox_Rozpoctom->isChecked());
    EXPECT_EQ(d.CheckBox_Rozpoctom->text(), QStringLiteral("Áno"));
    // Filling the fields must not count as a change, so saving stays disabled until the user edits
    // something.
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
}

// Entering the name of a new row sets it to the prefix of the number typed.
TEST_F(EditorTest, EnteringTheNameOfANewRowSetsItsPrefix)
{
    struct Case {
        bool pokladna;
        const char* cislo;
        const char* prefix;
    };
    // The two editors divide the numbers differently: 30 is "Pokladňa - " for a journal but "Banka
    // - " for a desk. 29 and 30 test the border between the journals' first two groups, and
    // journal 60 and desk 41 have no prefix at all.
    const Case cases[] = {
        {false, "7", "Banka - "},       {false, "29", "Banka - "},        {false, "30", "Pokladňa - "},
        {false, "45", "Pokladňa - "},   {false, "50", "Faktúra došlá - "}, {false, "51", "Faktúra vyšlá - "},
        {false, "52", "Dobropis došlá - "}, {false, "53", "Dobropis vyšlá - "}, {false, "60", ""},
        {true, "7", "Banka - "},        {true, "30", "Banka - "},         {true, "35", "Pokladňa - "},
        {true, "41", ""},               {true, "53", "Dobropis vyšlá - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.pokladna ? "desk" : "journal", c.cislo).toStdString());
        const QString cislo = QString::fromLatin1(c.cislo);
        // The prefix functions are static, so the loop checks the mapping without a dialog; how
        // the field behaves on entry is checked on real dialogs.
        EXPECT_EQ(c.pokladna ? TFAddEditZoznamPokladna::predponaNazvu(cislo.toInt())
                             : TFAddEditZoznDennik::predponaNazvu(cislo.toInt()),
                  QString::fromUtf8(c.prefix));
    }

    // An existing journal keeps its name, selected on entry.
    TFAddEditZoznDennik existing;
    existing.edit(1, QStringLiteral("5"), QStringLiteral("Banka - VÚB"), QStringLiteral("Nie"));
    // Keyboard focus lands only in an active window, so the dialog has to be shown before the
    // field can be entered.
    testsupport::showActive(&existing);
    existing.Edit_Nazov->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(existing.Edit_Nazov->text(), QStringLiteral("Banka - VÚB"));
    EXPECT_EQ(existing.Edit_Nazov->selectedText(), QStringLiteral("Banka - VÚB"));
    EXPECT_EQ(existing.Edit_Cislo->text(), QStringLiteral("05"));
}

// A new journal or cash desk as the user types it: entering the name puts
// the prefix of the number there with the cursor after it, so that typing
// completes it; a name typed stays when the field is entered again, and a
// bare prefix follows a changed number.
TEST_F(EditorTest, TheNameOfANewRowIsTypedAfterItsPrefix)
{
    // otherCislo is typed first and then replaced by cislo. For the journal the prefix changes
    // from that of 51 to that of 7; for the desk 35 and 36 share one, so it must neither vanish
    // nor double. The desk is saved with ID 2 because the template already holds desk 1.
    const struct {
        bool pokladna;
        const char *cislo, *prefix, *typed, *otherCislo, *otherPrefix, *row;
    } cases[] = {
        {false, "7", "Banka - ", "Tatra", "51", "Faktúra vyšlá - ", "1 07 Banka - Tatra 0"},
        {true, "36", "Pokladňa - ", "Centrum", "35", "Pokladňa - ", "2 P02 36 Pokladňa - Centrum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pokladna ? "desk" : "journal");
        // Owns whichever editor is built, through the common base. The two field pointers are
        // taken from the concrete type and belong to the dialog, so they are valid only within
        // this round.
        std::unique_ptr<ui::EditorDialog> dialog;
        ui::FieldEdit* cislo = nullptr;
        ui::FieldEdit* nazov = nullptr;
        if (c.pokladna) {
            auto* p = new TFAddEditZoznamPokladna;
            p->insertInto();
            cislo = p->Edit_Cislo;
            nazov = p->Edit_Nazov;
            dialog.reset(p);
        } else {
            auto* j = new TFAddEditZoznDennik;
            j->setID(-1);
            cislo = j->Edit_Cislo;
            nazov = j->Edit_Nazov;
            dialog.reset(j);
        }
        testsupport::showActive(dialog.get());
        // Enters a field as the Tab key would, then lets pending events run so that whatever the
        // editor does on entry is finished before the checks.
        const auto enter = [](QWidget* w) {
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        };
        const QString prefix = QString::fromUtf8(c.prefix);

        // A bare prefix follows the number.
        enter(cislo);
        QTest::keyClicks(cislo, QString::fromLatin1(c.otherCislo));
        enter(nazov);
        EXPECT_EQ(nazov->text(), QString::fromUtf8(c.otherPrefix));
        enter(cislo);
        // The field already holds two digits and would take no third, so the old number is
        // selected for the typing to replace it.
        cislo->selectAll();
        QTest::keyClicks(cislo, QString::fromLatin1(c.cislo));
        enter(nazov);
        EXPECT_EQ(nazov->text(), prefix);
        // A selected prefix would be overwritten by the first key typed, so there must be no
        // selection and the cursor must stand behind the prefix.
        EXPECT_FALSE(nazov->hasSelectedText());
        EXPECT_EQ(nazov->cursorPosition(), prefix.size());
        QTest::keyClicks(nazov, QString::fromUtf8(c.typed));
        const QString name = prefix + QString::fromUtf8(c.typed);
        EXPECT_EQ(nazov->text(), name);

        // Entered again, by the keyboard or by a click into its start: kept,
        // and typing goes on after it.
        enter(cislo);
        enter(nazov);
        EXPECT_EQ(nazov->text(), name);
        // A line edit normally selects its whole text when reached by Tab; here that would let the
        // next key wipe out the name.
        EXPECT_FALSE(nazov->hasSelectedText());
        enter(cislo);
        // The click lands two pixels from the left edge, where the cursor would normally go to the
        // start, yet it is expected at the end.
        QTest::mouseClick(nazov, Qt::LeftButton, Qt::NoModifier, QPoint(2, nazov->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_TRUE(nazov->hasFocus());
        EXPECT_EQ(nazov->cursorPosition(), name.size());
        // Deletes and retypes the last letter, the "a" of "Tatra" for instance. The name comes out
        // unchanged only if the cursor really is at the end with nothing selected.
        QTest::keyClick(nazov, Qt::Key_Backspace);
        QTest::keyClicks(nazov, QString::fromUtf8(c.typed).right(1));
        EXPECT_EQ(nazov->text(), name);

        testsupport::clickHeld(dialog->BitBtn_Ulozit);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(db.takeShown().isEmpty());
        EXPECT_EQ(c.pokladna ? desks().last() : journals().last(), QString::fromUtf8(c.row));
    }
}

// [rozpoctom] Value: missing or "False" hides the tick, anything else shows it.
TEST_F(EditorTest, TheBudgetTickFollowsTheSetting)
{
    // The missing case must stay first: a value written in one round is still there in the next,
    // and nothing removes it.
    const struct {
        const char* value; // null: no such section
        bool shown;
    } cases[] = {{nullptr, false}, {"False", false}, {"True", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        if (c.value)
            CSettings::write(settings::rozpoctom, QString::fromLatin1(c.value));
        TFAddEditZoznDennik d;
        // isHidden() is asked because the dialog is never shown: isVisible() would be false for
        // its children whatever the setting.
        EXPECT_EQ(!d.CheckBox_Rozpoctom->isHidden(), c.shown);
        EXPECT_EQ(!d.Label1->isHidden(), c.shown);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Rozpočtom"));
    }
}

TEST_F(EditorTest, TheBudgetTickIsSavedAndShowsAnoOrNie)
{
    // The setting is written before the dialogs are built and holds for both of them, so the tick
    // is available in each.
    CSettings::write(settings::rozpoctom, QStringLiteral("True"));
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"), true);

    TFAddEditZoznDennik d;
    d.edit(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"), QStringLiteral("Áno"));
    EXPECT_TRUE(d.CheckBox_Rozpoctom->isChecked());
    EXPECT_EQ(d.CheckBox_Rozpoctom->text(), QStringLiteral("Áno"));
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.CheckBox_Rozpoctom->setChecked(false);
    EXPECT_EQ(d.CheckBox_Rozpoctom->text(), QStringLiteral("Nie"));
    // The tick alone is a change.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // Number and name are passed as they already stand, so the tick is the only difference saved:
    // the row's last column goes from 1 to 0.
    EXPECT_TRUE(typeAndSave(d, d.Edit_Cislo, d.Edit_Nazov, QStringLiteral("05"), QStringLiteral("Banka - VÚB")));
    EXPECT_EQ(journals(), QStringList{"1 05 Banka - VÚB 0"});

    TFAddEditZoznDennik nova;
    nova.setID(-1);
    // A new journal starts without a budget, so the tick has to be set by hand for the 1 expected
    // in the saved row.
    EXPECT_EQ(nova.CheckBox_Rozpoctom->text(), QStringLiteral("Nie"));
    nova.CheckBox_Rozpoctom->setChecked(true);
    EXPECT_TRUE(typeAndSave(nova, nova.Edit_Cislo, nova.Edit_Nazov, QStringLiteral("8"), QStringLiteral("Rozpočet")));
    EXPECT_EQ(journals().last(), QStringLiteral("2 08 Rozpočet 1"));
}

} // namespace
