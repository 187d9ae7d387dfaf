// The VAT rates: the list of page 12, its editor and the picker the document
// editors open. A rate is a whole number, unique over every row, active or
// not; a new rate's type is its ID; a rate of a VAT breakdown line keeps its
// percentage and stays.
#include "TFAddEditSadzbaDPH.h"
#include "TFCiselnikSadzbaDPH.h"
#include "TFSadzbaDPH.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "IniFile.h"
#include "SettingsU.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// This stands outside the unnamed namespace below because GoogleTest looks for it in QString's own
// namespace, the global one.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// An empty typ is stored as NULL, and aktiv may be left out of the braces for an active rate.
struct Rate {
    int id;
    std::optional<int> typ;
    const char* popis;
    double sadzba;
    bool aktiv = true;
};

// Typ orders the grid, so that the grid's order is not the order of the IDs.
const Rate kNulova{1, 1, "Oslobodené", 0};
// ID and Typ are crossed on purpose between this rate and the next: by Typ the active rates run ID
// 1, 3, 2, so a test can tell the two orders apart.
const Rate kZakladna{2, 3, "Základná", 20};
const Rate kZnizena{3, 2, "Znížená", 10};
// The inactive rate has the highest ID of the four. It is missing from the lists but still counts
// for the next ID and for uniqueness.
const Rate kStara{4, 4, "Stará základná", 19, false};

class SadzbaDPHTest : public testsupport::FormTest {
protected:
    // The table starts empty, and each test seeds the rates it needs, so the IDs and row counts it
    // expects are exact.
    void SetUp() override { db.exec(QStringLiteral("DELETE FROM tbSadzDph")); }

    void seed(std::initializer_list<Rate> rates)
    {
        for (const Rate& r : rates)
            db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                                   " VALUES (?, ?, ?, ?, ?)"),
                    {r.id, r.typ ? QVariant(*r.typ) : QVariant(), QString::fromUtf8(r.popis), r.sadzba,
                     r.aktiv ? 1 : 0});
    }
    void seedStyri() { seed({kNulova, kZakladna, kZnizena, kStara}); }

    // A VAT breakdown line of a document with that rate.
    void rozpisWith(int sadzbaDphId)
    {
        // The line's own ID is one above the highest, or 1 in an empty table, so one test can call
        // this several times without a key clash.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, SadzbaDPHID) VALUES "
                               "((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), 50, 1, ?)"),
                {sadzbaDphId});
    }

    // The value is taken as text, which lets a test store a default that is no number.
    static void setDefaultRate(const char* value) { CSettings::write(settings::ImpSadDph, QString::fromUtf8(value)); }

    // "ID Typ Popis Sadzba AktivInactiv" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        // A NULL Typ becomes an empty string and leaves two spaces in a row, as in "5  Bez typu 6
        // 1". A whole rate has no decimals (5), while 10.5 keeps its own.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbSadzDph ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r["ID"].toString(), r["Typ"].toString(), r["Popis"].toString(), r["Sadzba"].toString(),
                            r["AktivInactiv"].toString());
        return out;
    }

    // The list as page 12 prepares it.
    static std::unique_ptr<TFCiselnikSadzbaDPH> page()
    {
        auto form = std::make_unique<TFCiselnikSadzbaDPH>();
        form->setFromWidthHeight(500, 700);
        form->disableKeyPreview();
        return form;
    }

    QString actionLog() const
    {
        // A log that cannot be opened, for instance because nothing was written yet, reads as an
        // empty string, and the tests take that as no action logged.
        QFile file(db.folder().filePath(QStringLiteral("logAkcii") + QLatin1String(testsupport::FormDb::kIco)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool tableExists(const char* name)
    {
        // The forms' work tables are looked up in the connection's temp schema, not among the
        // stored tables.
        return db.conn().tables(QStringLiteral("temp")).contains(QString::fromUtf8(name));
    }

    // This takes the recorded messages and drops those without "ErrorBox", such as questions. A
    // test that also expects a question has to call takeShown() itself.
    QStringList errorBoxes() { return db.takeShown().filter(QStringLiteral("ErrorBox")); }

    static QString fieldMessage()
    {
        // One message serves an empty or blank description, an empty rate and a rate with a
        // decimal part. The wording comes from the form texts, so a change there does not break
        // the tests; the solution code is fixed here.
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.errorText(1) + QStringLiteral(" a ") + t.errorText(8)
            + QStringLiteral("!! Kód riešenia:001");
    }
    static QString duplicateMessage()
    {
        return QStringLiteral("ErrorBox: Sadzba ") + ui::formTexts().errorText(7)
            + QStringLiteral(" Kód riešenia:007");
    }
    static QString usedMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ') + t.errorText(27)
            + QStringLiteral(" Kód riešenia:027");
    }

    // Fills description and rate and presses "Uložiť"; true when the dialog closed.
    static bool typeAndSave(TFAddEditSadzbaDPH& d, const QString& popis, const QString& sadzba)
    {
        bool closed = false;
        // The signal tells whether the save went through: a refused save leaves the dialog open,
        // finished is not emitted and the result stays false.
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.Edit_Popis->setText(popis);
        // setText() would change even a disabled box. Skipping it keeps to what a user could do,
        // so the rate of a used row is saved as it was loaded.
        if (d.Edit_Sadzba->isEnabled())
            d.Edit_Sadzba->setText(sadzba);
        // click() does not move the focus as a real mouse press would, so the focus is moved by
        // hand and the edit box is left before the save.
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return closed;
    }
};

// ---- the list ----------------------------------------------------------------------------

TEST_F(SadzbaDPHTest, TheListShowsTheActiveRatesByTypeAndARateWithADecimalPart)
{
    seedStyri();
    seed({{5, 5, "Osobitná", 10.5}});
    auto form = page();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sadzba DPH"));
    EXPECT_EQ(form->Label_Header->text(), QStringLiteral("Sadzba DPH"));
    EXPECT_FALSE(form->Panel_Header->isHidden());
    EXPECT_TRUE(form->Button_Prisposobit->isHidden());
    EXPECT_TRUE(form->Button_Vybrat->isHidden());
    ASSERT_TRUE(form->findChild<QTableView*>("DBGrid_SadzbaDPH"));
    // Column 0 is hidden, so the titles the user sees begin at index 1; the column numbers in
    // these tests count the hidden one.
    EXPECT_TRUE(form->grid()->isColumnHidden(0));
    const QAbstractItemModel* model = form->grid()->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Typ"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Popis"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Sadzba"));
    // The inactive 19 % rate is not listed; 10.5 is shown as a number.
    EXPECT_EQ(columnTexts(form->grid(), "Typ"), (QStringList{"1", "2", "3", "5"}));
    // The order follows the types 1, 2, 3, 5. Sorted by rate, 10.5 would stand before 20; sorted
    // by ID, 20 would stand before 10.
    EXPECT_EQ(columnTexts(form->grid(), "Sadzba"), (QStringList{"0", "10", "20", "10.5"}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Typ"});
    EXPECT_TRUE(errorBoxes().isEmpty());
}

// A press on a title sorts by that column; a press on no sortable title only
// takes the mark away.
TEST_F(SadzbaDPHTest, ATitlePressSortsByItsColumn)
{
    seedStyri();
    auto form = page();
    // By rate the rows stand as they did by type, so here the sorted field is what shows that the
    // press worked. The press on column 2 does move rows: "Základná" comes before "Znížená".
    testsupport::pressTitle(form->grid(), 3);
    EXPECT_EQ(columnTexts(form->grid(), "Sadzba"), (QStringList{"0", "10", "20"}));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Sadzba"});
    testsupport::pressTitle(form->grid(), 2);
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Oslobodené", "Základná", "Znížená"}));
    // Column -1 stands for a press outside the titles. The mark goes, but the rows keep the order
    // by description and do not return to the order by type.
    testsupport::pressTitle(form->grid(), -1);
    EXPECT_TRUE(form->grid()->sortedFields().isEmpty());
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Oslobodené", "Základná", "Znížená"}));
}

// Where the list and the picker open: on the default rate, else the list on
// its last row and the picker on its first.
struct OpenCase {
    const char* name;
    const char* setting; // null: no entry in Settings.ini
    int currentId;
    int pickerId;
};

// GoogleTest prints the parameter of a failed case through this overload; without it the struct
// would appear as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Deriving from the plain fixture gives the parameterized tests the same SetUp and helpers.
class SadzbaDPHOpenTest : public SadzbaDPHTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SadzbaDPHOpenTest, ListAndPickerOpenOnTheDefaultRate)
{
    const OpenCase& c = GetParam();
    seedStyri();
    // The setting has to be written before the forms are constructed, as both are checked straight
    // afterwards for the row they opened on.
    if (c.setting)
        setDefaultRate(c.setting);
    // The list is a temporary that is destroyed at the end of this statement, before the picker is
    // built.
    EXPECT_EQ(page()->currentValue("ID").toInt(), c.currentId);
    TFSadzbaDPH picker;
    EXPECT_EQ(picker.currentValue("ID").toInt(), c.pickerId);
}

// Without an entry the picker opens on ID 2, which is not its first row, so a missing setting
// counts as 20 %. "15" matches no rate, "19" only an inactive one and "dvadsať" is no number: the
// list then falls back to its last row, ID 2, and the picker to its first, ID 1.
INSTANTIATE_TEST_SUITE_P(Cases, SadzbaDPHOpenTest,
                         ::testing::Values(OpenCase{"NoSetting", nullptr, 2, 2}, OpenCase{"Twenty", "20", 2, 2},
                                           OpenCase{"Ten", "10", 3, 3}, OpenCase{"Zero", "0", 1, 1},
                                           // Typ orders the rows: 0 % (Typ 1) is the first one,
                                           // 20 % (Typ 3) the last one.
                                           OpenCase{"NoSuchRate", "15", 2, 1}, OpenCase{"InactiveRate", "19", 2, 1},
                                           OpenCase{"NoNumber", "dvadsať", 2, 1}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(SadzbaDPHTest, WithoutADefaultRateTheListOpensOnTheLastRow)
{
    // The 20 % rate is left out, so the default finds no row. In the cases above the default row
    // was also the last one, and the list's fallback could not be told from a match; here it has
    // to be the row of type 2, ID 3.
    seed({kNulova, kZnizena});
    EXPECT_EQ(page()->currentValue("ID").toInt(), 3);
}

TEST_F(SadzbaDPHTest, AnEmptyListOffersOnlyAdd)
{
    // Nothing is seeded, so there is no current row that Edit or Delete could work on.
    auto form = page();
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
}

// A new rate takes the next ID, its type is that ID, and it is saved active.
struct AddCase {
    // rates is what the table holds before the click, typShown the type the editor offers, and
    // storedAfter the whole table afterwards, in the format of stored().
    const char* name;
    QList<Rate> rates;
    const char* typShown;
    QStringList storedAfter;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class SadzbaDPHAddTest : public SadzbaDPHTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(SadzbaDPHAddTest, TheTypeIsTheNewId)
{
    const AddCase& c = GetParam();
    for (const Rate& r : c.rates)
        seed({r});
    auto form = page();
    QString typShown;
    // It starts as true, the opposite of what is expected, so the check below fails if the editor
    // never opened.
    bool typEnabled = true;
    answerDialog([&](QDialog& dialog) {
        // The cast gives null if another dialog opened, and the assertion leaves the lambda before
        // the pointer is used.
        auto* editor = qobject_cast<TFAddEditSadzbaDPH*>(&dialog);
        ASSERT_TRUE(editor);
        TFAddEditSadzbaDPH& d = *editor;
        typShown = d.Edit_Typ->text();
        typEnabled = d.Edit_Typ->isEnabled();
        EXPECT_EQ(d.Edit_Popis->maxLength(), 40);
        d.Edit_Popis->setText(QStringLiteral("Nová"));
        d.Edit_Sadzba->setText(QStringLiteral("5"));
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
    });
    // The click returns only after the editor has closed, so the answer above had to be prepared
    // first and the checks below see the finished save.
    form->BitBtn_Pridat->click();

    EXPECT_EQ(typShown, QString::fromUtf8(c.typShown));
    EXPECT_FALSE(typEnabled);
    EXPECT_EQ(stored(), c.storedAfter);
    EXPECT_TRUE(columnTexts(form->grid(), "Sadzba").contains(QStringLiteral("5")));
    EXPECT_TRUE(errorBoxes().isEmpty());
}

// An empty table gives ID and type 1. With the highest ID 3 the new row gets 4 for both, while
// older rows keep a type that differs from their ID, such as "2 3 Základná".
INSTANTIATE_TEST_SUITE_P(
    Cases, SadzbaDPHAddTest,
    ::testing::Values(AddCase{"EmptyTable", {}, "1", {"1 1 Nová 5 1"}},
                      AddCase{"HighestIdThree",
                              {kNulova, kZakladna, kZnizena},
                              "4",
                              {"1 1 Oslobodené 0 1", "2 3 Základná 20 1", "3 2 Znížená 10 1", "4 4 Nová 5 1"}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// The editor shows the ID it expects, but the save reads it again: another
// editor may have taken that ID meanwhile.
TEST_F(SadzbaDPHTest, TheNewIdIsReadAgainWhenSaving)
{
    seed({kNulova, kZakladna, kZnizena});
    TFAddEditSadzbaDPH first;
    first.add();
    TFAddEditSadzbaDPH second;
    second.add();
    EXPECT_EQ(first.Edit_Typ->text(), QStringLiteral("4"));
    EXPECT_EQ(second.Edit_Typ->text(), QStringLiteral("4"));

    // The second editor saves first and takes ID 4. The first still shows 4, but its save finds 4
    // as the highest ID and stores 5 as both ID and type.
    EXPECT_TRUE(typeAndSave(second, QStringLiteral("Druhá"), QStringLiteral("5")));
    EXPECT_TRUE(typeAndSave(first, QStringLiteral("Prvá"), QStringLiteral("15")));
    // mid(3) skips the three seeded rows and leaves the two that the editors added.
    EXPECT_EQ(stored().mid(3), (QStringList{"4 4 Druhá 5 1", "5 5 Prvá 15 1"}));
    EXPECT_TRUE(errorBoxes().isEmpty());
}

// A new rate untouched closes at once: nothing typed is lost. Once
// something is typed, "Koniec" asks.
TEST_F(SadzbaDPHTest, KoniecOnANewRateAsksOnceSomethingIsTyped)
{
    for (const bool napisane : {false, true}) {
        SCOPED_TRACE(napisane ? "typed" : "untouched");
        TFAddEditSadzbaDPH d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit-Sadzba DPH"));
        d.add();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        // Messages recorded while the editor opened are dropped, so the list compared below holds
        // just what "Koniec" caused.
        db.takeShown();
        if (napisane) {
            d.Edit_Popis->setText(QStringLiteral("Nová"));
            // The answer is queued before the click, because the question is asked and answered
            // within it. No means leave without saving.
            db.messages().service().pushAnswer(ui::Answer::No);
        }
        d.BitBtn_Cancel->click();
        EXPECT_EQ(db.takeShown(), napisane ? QStringList{QStringLiteral("question: ")
                                                         + ui::formTexts().confirmationText(10) + "?"}
                                           : QStringList{});
        // An empty queue proves that the question used up the prepared answer; one left over would
        // answer a question in a later step.
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(stored().isEmpty());
    }
}

// The field checks and the uniqueness of the rate over every row.
TEST_F(SadzbaDPHTest, TheRateIsAWholeNumberUniqueOverActiveAndInactiveRows)
{
    seedStyri();
    // These two rows are the special ones: ID 5 has no type, ID 6 has a decimal part. The highest
    // ID becomes 6, so the new rate saved below gets 7.
    seed({{5, std::nullopt, "Bez typu", 5}, {6, 6, "Osobitná", 10.5}});
    struct Case {
        const char* name;
        int id; // -1 a new rate
        QString popis;
        QString sadzba;
        QString message; // empty: saved
        const char* storedRow;
    };
    // The cases share one table, so their order counts. The refused ones come first and must store
    // nothing: "7" is turned down twice for its description and is still free for the last case.
    // Earlier edits stay in force, such as 5 % becoming 6 %.
    const Case cases[] = {
        {"new with an active rate's percentage", -1, "Nová", "20", duplicateMessage(), nullptr},
        {"new with an inactive rate's percentage", -1, "Nová", "19", duplicateMessage(), nullptr},
        {"edit to another rate's percentage", 3, "Znížená", "20", duplicateMessage(), nullptr},
        {"empty rate", -1, "Nová", "", fieldMessage(), nullptr},
        {"empty description", -1, "", "7", fieldMessage(), nullptr},
        {"blank description", -1, "   ", "7", fieldMessage(), nullptr},
        {"a stored rate with a decimal part", 6, "Osobitná sadzba", "10.5", fieldMessage(), nullptr},
        {"edit keeping its own percentage", 3, "Znížená sadzba", "10", QString(), "3 2 Znížená sadzba 10 1"},
        {"a decimal rate corrected", 6, "Osobitná", "11", QString(), "6 6 Osobitná 11 1"},
        {"a rate without a type", 5, "Bez typu", "6", QString(), "5  Bez typu 6 1"},
        {"a new free rate", -1, "Nová", "7", QString(), "7 7 Nová 7 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is taken anew for each case, since earlier cases may have changed rows; a
        // refused save has to leave the table equal to it.
        const QStringList before = stored();
        TFAddEditSadzbaDPH d;
        if (c.id == -1) {
            d.add();
        } else {
            // The editor is given the stored values as strings, as they stand in the row; a NULL
            // type arrives as an empty string.
            const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbSadzDph WHERE ID = ?"), {c.id}).value(0);
            d.edit(QString::number(c.id), r["Typ"].toString(), r["Popis"].toString(), r["Sadzba"].toString());
        }
        db.takeShown();
        const bool closed = typeAndSave(d, c.popis, c.sadzba);
        // The messages are taken once and kept, as they are needed both for the comparison and for
        // the failure text.
        const QStringList shown = errorBoxes();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(closed);
            EXPECT_TRUE(stored().contains(QString::fromUtf8(c.storedRow))) << stored().join('|').toStdString();
        } else {
            // Comparing with a list of one also fails when a second message follows the first.
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_FALSE(closed);
            EXPECT_FALSE(d.isSaved());
            EXPECT_EQ(stored(), before);
        }
    }
}

// Typed or pasted, the type and rate boxes take digits only.
TEST_F(SadzbaDPHTest, TheRateBoxTakesDigitsOnlyTypedOrPasted)
{
    TFAddEditSadzbaDPH d;
    d.add();
    // Typing is filtered key by key: after "1", the comma of ",5" is dropped and the 5 kept, which
    // gives "15". A paste is taken or refused as a whole, so "1,5" leaves the box empty and does
    // not turn into "15".
    const struct {
        const char* before;
        const char* text;
        bool paste;
        const char* after;
    } cases[] = {
        {"", ",", false, ""},     {"", ".", false, ""},    {"", "a", false, ""},      {"1", ",5", false, "15"},
        {"", "10", false, "10"},  {"", "0", false, "0"},   {"", "1,5", true, ""},     {"", "10.5", true, ""},
        {"", "a", true, ""},      {"2", "a", true, "2"},   {"", "10", true, "10"},    {"", "0", true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.paste ? " pasted" : " typed"));
        d.Edit_Sadzba->setText(QString::fromUtf8(c.before));
        // The cursor goes to the end with nothing selected, so the new text is added to what
        // stands there and does not replace it.
        d.Edit_Sadzba->end(false);
        if (c.paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.text));
            d.Edit_Sadzba->paste();
        } else {
            for (QChar ch : QString::fromUtf8(c.text)) {
                QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(d.Edit_Sadzba, &press);
            }
        }
        EXPECT_EQ(d.Edit_Sadzba->text(), QString::fromUtf8(c.after));
    }
    // The type box obeys the same rule.
    d.Edit_Typ->clear();
    // insert() is checked like a paste: "4a" is refused whole, not shortened to "4".
    d.Edit_Typ->insert(QStringLiteral("4a"));
    EXPECT_EQ(d.Edit_Typ->text(), QString());
}

// A rate that a VAT breakdown line uses keeps its percentage (even one with a
// decimal part) and cannot be deleted; a free one is deleted and the action
// log names its type, not its ID.
TEST_F(SadzbaDPHTest, AUsedRateKeepsItsPercentageAndStays)
{
    seedStyri();
    // With this row the table holds five rates. IDs 3 and 6 get a breakdown line; 1, 2 and 4 stay
    // free.
    seed({{6, 6, "Osobitná", 10.5}});
    rozpisWith(3);
    rozpisWith(6);

    TFAddEditSadzbaDPH used;
    used.edit(QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("Osobitná"), QStringLiteral("10.5"));
    EXPECT_FALSE(used.Edit_Sadzba->isEnabled());
    // Nothing has been changed yet, so there is nothing to save; typing the description below
    // enables the button.
    EXPECT_FALSE(used.BitBtn_Ulozit->isEnabled());
    // The empty rate is not typed in, because typeAndSave() skips the disabled box. The stored
    // 10.5 therefore survives, although the same rate is refused when no breakdown line uses it.
    EXPECT_TRUE(typeAndSave(used, QStringLiteral("Osobitná sadzba"), QString()));
    EXPECT_TRUE(stored().contains(QStringLiteral("6 6 Osobitná sadzba 10.5 1")));

    TFAddEditSadzbaDPH free;
    free.edit(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Oslobodené"), QStringLiteral("0"));
    EXPECT_TRUE(free.Edit_Sadzba->isEnabled());

    auto form = page();
    ASSERT_TRUE(form->locate("ID", 3));
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    // The order matters: the user is asked first, and only after Yes does the check for breakdown
    // lines refuse the deletion.
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("question: ") + ui::formTexts().confirmationText(5), usedMessage()}));
    EXPECT_EQ(stored().size(), 5);
    // Neither the description saved above nor the refused deletion has left an entry in the action
    // log.
    EXPECT_TRUE(actionLog().isEmpty());

    // The 20 % rate: ID 2, type 3.
    ASSERT_TRUE(form->locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbSadzDph WHERE ID = 2")).toInt(), 0);
    // The three rows left in the list are the active ones. The table holds four, as the inactive
    // 19 % rate is still stored.
    EXPECT_EQ(columnTexts(form->grid(), "Sadzba"), (QStringList{"0", "10", "10.5"}));
    // The leading 3 is the type of the deleted row, whose ID is 2. The anchors at both ends allow
    // exactly one entry in the whole log.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^3;Delete;tbSadzDph;\\d\\d\\.\\d\\d\\.\\d{4} "
                                                  "\\d\\d:\\d\\d:\\d\\d;2024\\r\\n$"))
                    .match(actionLog())
                    .hasMatch())
        << actionLog().toStdString();

    // Answered No: nothing happens.
    db.messages().service().pushAnswer(ui::Answer::No);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(stored().size(), 4);
}

// A double click edits the row; the list is built again afterwards.
TEST_F(SadzbaDPHTest, ADoubleClickEditsTheRow)
{
    seedStyri();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 3));
    QStringList shown;
    answerDialog([&](QDialog& dialog) {
        auto* editor = qobject_cast<TFAddEditSadzbaDPH*>(&dialog);
        ASSERT_TRUE(editor);
        TFAddEditSadzbaDPH& d = *editor;
        // The texts are copied out while the editor is open and compared after it has closed.
        shown = QStringList{d.Edit_Typ->text(), d.Edit_Popis->text(), d.Edit_Sadzba->text()};
        // Opening a row does not count as a change; the save button is enabled only once the
        // description below is altered.
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
        d.Edit_Popis->setText(QStringLiteral("Znížená sadzba"));
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
    });
    testsupport::doubleClickRow(form->grid(), form->currentRow());
    EXPECT_EQ(shown, (QStringList{"2", "Znížená", "10"}));
    // The edited rate keeps its place between the other two, because the rebuilt list is ordered
    // by type again.
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Oslobodené", "Znížená sadzba", "Základná"}));
    // Enter does nothing in the list.
    db.takeShown();
    testsupport::pressKey(form->grid(), Qt::Key_Return);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// ---- the picker -------------------------------------------------------------------------------

// The picker opens on the rate the caller's field holds; a field without a
// listed rate leaves it on the default rate, or on the first row.
TEST_F(SadzbaDPHTest, ThePickerOpensOnTheRateInTheField)
{
    seedStyri();
    struct Case {
        const char* pole;
        const char* setting; // null: no entry in Settings.ini
        int id;
    };
    // The field wins over the setting: "10,00" finds the 10 % rate although the default is 0, so a
    // decimal comma is read, and so are spaces around a number. "19" is inactive and falls to the
    // default 10, ID 3. With "abc" and a default of 23 neither matches, which leaves the first
    // row, ID 1.
    const Case cases[] = {
        {"10", nullptr, 3}, {"10,00", "0", 3}, {" 0 ", nullptr, 1}, {"20", "10", 2},
        {"", nullptr, 2}, {"15", nullptr, 2}, {"19", "10", 3}, {"abc", "23", 1},
    };
    for (const Case& c : cases) {
        // The setting is written for every case, with 20 where none is given, because the value of
        // the case before would otherwise still be in force.
        setDefaultRate(c.setting ? c.setting : "20");
        TFSadzbaDPH picker(nullptr, QString::fromUtf8(c.pole));
        EXPECT_EQ(picker.currentValue("ID").toInt(), c.id) << c.pole;
    }
}

struct PickCase {
    // act gets both the form and its dialog, since some cases press buttons or keys on the form
    // and one dismisses the dialog. sadzba and id are what the static getters must return
    // afterwards.
    const char* name;
    int locateId; // 0: the row the picker opens on
    std::function<void(TFSadzbaDPH&, QDialog&)> act;
    double sadzba;
    int id;
    int result;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class SadzbaDPHPickerTest : public SadzbaDPHTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(SadzbaDPHPickerTest, GivesThePickAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    seedStyri();
    // -2 is neither QDialog::Accepted nor QDialog::Rejected, so the comparison below cannot pass
    // on the initial value.
    int result = -2;
    {
        TFSadzbaDPH picker;
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Sadzba DPH"));
        EXPECT_FALSE(picker.Button_Vybrat->isHidden());
        EXPECT_TRUE(picker.BitBtn_Pridat->isHidden());
        EXPECT_TRUE(picker.BitBtn_Edit->isHidden());
        EXPECT_TRUE(picker.BitBtn_Vymazat->isHidden());
        // Inactive rates are never shown.
        EXPECT_EQ(columnTexts(picker.grid(), "Sadzba"), (QStringList{"0", "10", "20"}));
        answerDialog([&](QDialog& dialog) {
            // With 0 the row stays where the picker put it, so that case also proves that the
            // opening row can be picked without moving.
            if (c.locateId)
                ASSERT_TRUE(picker.locate("ID", c.locateId));
            c.act(picker, dialog);
        });
        result = picker.execModal(nullptr);
        // The work table is already gone when execModal() returns, while the form object still
        // exists.
        EXPECT_FALSE(tableExists("#TempVybratSadDph"));
    }
    EXPECT_EQ(result, c.result);
    // The form was destroyed at the end of the block, so rate and ID are read from static state
    // that outlives it.
    EXPECT_DOUBLE_EQ(TFSadzbaDPH::getGlobSadzba(), c.sadzba);
    EXPECT_EQ(TFSadzbaDPH::getglobID(), c.id);

    // A new picker forgets the last pick.
    TFSadzbaDPH next;
    // -1 marks no rate, because 0 is a valid percentage; for the ID, 0 can serve as the empty
    // value.
    EXPECT_DOUBLE_EQ(TFSadzbaDPH::getGlobSadzba(), -1);
    EXPECT_EQ(TFSadzbaDPH::getglobID(), 0);
}

// The first case relies on the missing setting, which opens the picker on 20 %, ID 2. Most others
// move to ID 3 first, so a result taken from the opening row would show. Both ways of leaving
// without a pick give -1 and 0, even though a row was current.
INSTANTIATE_TEST_SUITE_P(
    Cases, SadzbaDPHPickerTest,
    ::testing::Values(
        PickCase{"VybratOnTheDefault", 0, [](TFSadzbaDPH& f, QDialog&) { f.Button_Vybrat->click(); }, 20, 2,
                 QDialog::Accepted},
        PickCase{"Enter", 3, [](TFSadzbaDPH& f, QDialog&) { testsupport::pressKey(f.grid(), Qt::Key_Return); },
                 10, 3, QDialog::Accepted},
        PickCase{"DoubleClick", 3,
                 [](TFSadzbaDPH& f, QDialog&) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, 10, 3,
                 QDialog::Accepted},
        // Only -1 means no choice: 0 % is a rate like any other.
        PickCase{"ZeroPercent", 1, [](TFSadzbaDPH& f, QDialog&) { f.Button_Vybrat->click(); }, 0, 1,
                 QDialog::Accepted},
        PickCase{"CloseBox", 3, [](TFSadzbaDPH&, QDialog& d) { d.reject(); }, -1, 0, QDialog::Rejected},
        PickCase{"Esc", 3, [](TFSadzbaDPH& f, QDialog&) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, -1,
                 0, QDialog::Rejected}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The picker opens from an editor while the list holds its page: each has a
// work table of its own, and picking leaves the list as it was.
TEST_F(SadzbaDPHTest, PickerAndListCanBeOpenTogether)
{
    seedStyri();
    auto form = page();
    // The list is put on ID 3 so that the later check can show that picking ID 1 did not move it.
    ASSERT_TRUE(form->locate("ID", 3));
    {
        TFSadzbaDPH picker(form.get());
        EXPECT_TRUE(errorBoxes().isEmpty());
        EXPECT_EQ(columnTexts(picker.grid(), "Sadzba"), (QStringList{"0", "10", "20"}));
        EXPECT_TRUE(tableExists("#TempSadDph"));
        EXPECT_TRUE(tableExists("#TempVybratSadDph"));
        // The answer for the picker is prepared before execModal() runs it. ID 1 is the 0 % rate,
        // hence the 0 expected below.
        testsupport::answerListPicker(QStringLiteral("ID"), 1);
        picker.execModal(form.get());
    }
    EXPECT_DOUBLE_EQ(TFSadzbaDPH::getGlobSadzba(), 0);
    // Closing the picker drops its own table and leaves the list's, which the rebuild after the
    // edit below still needs.
    EXPECT_FALSE(tableExists("#TempVybratSadDph"));
    EXPECT_TRUE(tableExists("#TempSadDph"));
    EXPECT_EQ(columnTexts(form->grid(), "Sadzba"), (QStringList{"0", "10", "20"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 3);
    // The list still works: its rebuild after an edit finds its own table.
    answerDialog({{"Edit_Popis", "Znížená sadzba"}}, "BitBtn_Ulozit");
    form->BitBtn_Edit->click();
    EXPECT_EQ(columnTexts(form->grid(), "Popis"), (QStringList{"Oslobodené", "Znížená sadzba", "Základná"}));
    EXPECT_TRUE(errorBoxes().isEmpty());
    // The list's table lasts as long as the page is open and goes with this close.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(tableExists("#TempSadDph"));
}

// One width file for both: widths left by the list show in the picker, and
// the reverse.
TEST_F(SadzbaDPHTest, ColumnWidthsAreSharedBothWays)
{
    seedStyri();
    {
        auto form = page();
        // Columns 1 and 3 are set here and column 2 later in the picker, so each direction is
        // tested on columns of its own.
        form->grid()->setColumnWidth(1, 61);
        form->grid()->setColumnWidth(3, 87);
        // The page is closed before the picker is built, so the widths are in the file by the time
        // the picker reads them.
        EXPECT_TRUE(form->close());
    }
    const ini::IniFile file(db.folder().filePath("INI/TbCisSadDphColmunwidth.ini"));
    // The section number is the grid's column index with the hidden column 0 counted, so col3 is
    // the rate.
    EXPECT_EQ(file.readString("col3", "Value", ""), QStringLiteral("87"));
    {
        TFSadzbaDPH picker;
        EXPECT_EQ(picker.grid()->columnWidth(1), 61);
        EXPECT_EQ(picker.grid()->columnWidth(3), 87);
        EXPECT_TRUE(picker.grid()->isColumnHidden(0));
        answerDialog([&](QDialog& dialog) {
            // The width is changed while the dialog runs and must be kept even though the picker
            // is rejected: widths do not depend on a pick.
            picker.grid()->setColumnWidth(2, 233);
            dialog.reject();
        });
        picker.execModal(nullptr);
    }
    auto again = page();
    // 61 and 87 have been through the picker's own save, so it must write back the widths it
    // loaded along with its new 233.
    EXPECT_EQ(again->grid()->columnWidth(1), 61);
    EXPECT_EQ(again->grid()->columnWidth(2), 233);
    EXPECT_EQ(again->grid()->columnWidth(3), 87);
}

} // namespace
