// The invoice picker: what it lists for a book and its clauses, the preset
// row, the orders and filters, the pick handed to its caller, and the
// old-invoices setting.
#include "KnihaFakturTestSupport.h"

#include "FormOpeners.h"
#include "MessageService.h"
#include "SettingsU.h"
#include "TFAddEditUctKniha.h"
#include "TFVybratZKnihaFaktur.h"
#include "VyberFaktury.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace knihafakturtest;

// Fixture for the picker. Each test starts with the same clock, the same old-invoices setting and
// the same partners, and adds its own invoices, so a test that needs an empty book simply adds
// none.
class VybratZKnihaFakturTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // A fixed day keeps the results independent of the date of the run. The old-year rows
        // themselves are marked by a flag on the invoice, not worked out from this clock.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // The picker writes this setting back when it closes, so it is put to a known value before
        // each test. With "True" the old-year invoice 4 is listed.
        CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("True"));
        partneri(db);
    }

    // Four invoices of book 51 (one an advance invoice, one of the old
    // year), two of book 50 (one marked as an advance invoice).
    void doklady()
    {
        // The values run ID, book, number, three dates, total, partner. In the longer rows the
        // next value is the old-year flag (invoice 4) and the third after the partner is the
        // advance mark (invoices 3 and 6).
        faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-18", 100.0, 1});
        faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 20.0, 2});
        faktura(db, {3, 51, "0000000003", "2024-01-06", "2024-01-06", "2024-01-20", 30.0, 3, 0, 0, 1});
        faktura(db, {4, 51, "0000000004", "2023-12-06", "2023-12-06", "2023-12-20", 45.5, 3, 1});
        faktura(db, {5, 50, "0000000005", "2024-01-06", "2024-01-06", "2024-01-20", 60.0, 1});
        faktura(db, {6, 50, "0000000006", "2024-01-07", "2024-01-07", "2024-01-21", 70.0, 2, 0, 0, 1});
    }

    // Loads the picker directly, with no dialog around it and no event loop run, so a test sees
    // the state exactly as the load left it. An id of -1 asks for no preset row, and the default
    // clause leaves out advance invoices.
    static std::unique_ptr<TFVybratZKnihaFaktur> otvorit(int kniha, int id = -1,
                                                         const QString& zalohova = QStringLiteral("( Zalohova = False)"))
    {
        auto form = std::make_unique<TFVybratZKnihaFaktur>();
        form->vybratZknihyFaktur(kniha, id, zalohova);
        return form;
    }

    // Reads the IDs in the order the grid shows them, so a comparison with a list checks the order
    // as well as the content. The column is found by field name, which works although ID is not
    // among the visible columns.
    static QList<int> ids(const TFVybratZKnihaFaktur& form)
    {
        QList<int> out;
        for (const QString& s : testsupport::columnTexts(form.grid(), QStringLiteral("ID")))
            out << s.toInt();
        return out;
    }
};

TEST_F(VybratZKnihaFakturTest, ListsTheBookByItsClauses)
{
    doklady();
    // Invoice 3 falls out of book 51 by the clause and invoice 4 by the setting. Invoice 6 carries
    // the same advance mark as 3 but stays, because the clause does not narrow book 50. Book 52
    // has no invoices and gives an empty list.
    const struct {
        int kniha;
        bool stare;
        QList<int> expected;
    } cases[] = {
        {51, true, {1, 2, 4}},   // no advance invoice
        {51, false, {1, 2}},     // nor the old year
        {50, true, {5, 6}},      // a received book lists all
        {52, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kniha);
        // Written before the form is opened, because the check box and the first load both follow
        // the stored value.
        CSettings::writeBool(settings::StareUdajeKnihaFaktur, c.stare);
        auto form = otvorit(c.kniha);
        EXPECT_EQ(form->CheckBox_StareFaktury->isChecked(), c.stare);
        EXPECT_EQ(ids(*form), c.expected);
        EXPECT_EQ(form->Button_Vybrat->isEnabled(), !c.expected.isEmpty());
    }
}

TEST_F(VybratZKnihaFakturTest, ShowsTheColumnsOfItsBook)
{
    doklady();
    // Collects the field names of the columns left visible, in model order. Hidden columns stay in
    // the model, so counting the model's columns alone would not show what the user sees.
    const auto shown = [](const TFVybratZKnihaFaktur& f) {
        QStringList out;
        for (int c = 0; c < f.model()->columnCount(); ++c)
            if (!f.grid()->isColumnHidden(c))
                out << f.model()->fieldName(c);
        return out;
    };
    const QStringList vsetky{"Cislo", "DatumVystav", "DatumSplat", "DatumZauct", "SumSDph", "Uhrada", "Datum",
                             "UctCislo", "Dennik_FK", "VarSymb", "KonsSymb", "Popis", "Nazov", "Ico", "Obec",
                             "SpecSymb"};
    for (int kniha : {50, 51, 52, 53}) {
        SCOPED_TRACE(kniha);
        auto form = otvorit(kniha);
        const QStringList s = shown(*form);
        for (const QString& f : vsetky)
            EXPECT_TRUE(s.contains(f)) << f.toStdString();
        // Books 50 and 52 share one pair of extra columns, 51 and 53 the other. Adding or moving a
        // book means deciding which pair it gets.
        const bool prijate = kniha == 50 || kniha == 52;
        EXPECT_EQ(s.contains(QStringLiteral("DatumZaknihovania")), prijate);
        EXPECT_EQ(s.contains(QStringLiteral("CisloDokladu")), prijate);
        EXPECT_EQ(s.contains(QStringLiteral("DatVyhot")), !prijate);
        EXPECT_EQ(s.contains(QStringLiteral("CisloObjednavky")), !prijate);
        // The size check closes the list: 16 common columns and 2 of the book's own make 18, so a
        // further column left visible by mistake fails here even though no line names it.
        EXPECT_EQ(s.size(), vsetky.size() + 2);
    }
}

TEST_F(VybratZKnihaFakturTest, ThePresetRowOrTheLast)
{
    doklady();
    // The last row is the fallback whenever the asked ID is not in the list: -1 asks for nothing,
    // 3 exists but is left out by the clause, and 99 does not exist. All three end on invoice 4.
    const struct {
        int id;
        int current;
    } cases[] = {{2, 2}, {1, 1}, {-1, 4}, {3, 4}, {99, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto form = otvorit(51, c.id);
        EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), c.current);
    }
}

TEST_F(VybratZKnihaFakturTest, BadArgumentsOpenWithoutAPreset)
{
    doklady();
    // The arguments are book, preset and clause, all as text. A preset that is not a whole number
    // counts as none, so "2 OR 1=1" lands on the last row, 4, and not on 2. A book outside 50 to
    // 53, or one that is not a number, lists nothing.
    const struct {
        QStringList args;
        QList<int> listed;
        int current; // -1: no row
    } cases[] = {
        {{"51", "2", "( Zalohova = False)"}, {1, 2, 4}, 2},
        {{"51", "x", "( Zalohova = False)"}, {1, 2, 4}, 4},
        {{"51", "2 OR 1=1", "( Zalohova = False)"}, {1, 2, 4}, 4},
        {{"49", "2", "( Zalohova = False)"}, {}, -1},
        {{"54", "2", "( Zalohova = False)"}, {}, -1},
        {{"5x", "2", "( Zalohova = False)"}, {}, -1},
        {{}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char('|')).toStdString());
        QList<int> listed;
        // Starts at a value no case expects, so a handler that never ran is caught even where the
        // expected list is empty.
        int current = -2;
        // The handler has to be in place before otvorit is called, because that call returns its
        // result only after the dialog has been dealt with. This one only looks and picks nothing,
        // hence the empty result below.
        testsupport::answerDialog([&](QDialog& d) {
            auto* form = d.findChild<TFVybratZKnihaFaktur*>();
            // An ASSERT inside a lambda leaves only the lambda. The test goes on, and the
            // untouched values of listed and current then fail the checks after the call.
            ASSERT_NE(form, nullptr);
            listed = ids(*form);
            current = form->hasRows() ? form->currentValue(QStringLiteral("ID")).toInt() : -1;
        });
        const ui::FormResult r = TFVybratZKnihaFaktur::otvorit(nullptr, c.args);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(current, c.current);
        EXPECT_TRUE(r.isEmpty());
        // Bad arguments must be taken quietly: the list may be empty, but no error box may have
        // been shown on the way.
        const QStringList shown = db.takeShownKinds();
        EXPECT_FALSE(shown.contains(QStringLiteral("ErrorBox"))) << shown.join(QLatin1Char(',')).toStdString();
    }
}

// An empty book, or no book at all (a journal side without its book mark,
// which the picker then names as the first thing to choose): "Vybrať" stays
// disabled, and one Escape where the focus is when the picker opens closes
// it with nothing picked.
TEST_F(VybratZKnihaFakturTest, AnEmptyBookPicksNothingAndEscapeLeavesNothingPicked)
{
    const struct {
        const char* name;
        QStringList args;
        bool hint;
    } cases[] = {
        {"empty book", {"53", "-1", "( Zalohova = False)"}, false},
        {"no book", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        // Starts as the opposite of what is expected, so the check after the call passes only if
        // the handler really read the label.
        bool hint = !c.hint;
        testsupport::answerDialog([&](QDialog& d) {
            auto* form = d.findChild<TFVybratZKnihaFaktur*>();
            ASSERT_NE(form, nullptr);
            QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
            // The dialog must be shown and active first: isVisible is false for a child of a
            // hidden window, and QApplication::focusWidget gives null when no window of the
            // application has the focus.
            testsupport::showActive(&d);
            EXPECT_FALSE(form->Button_Vybrat->isEnabled());
            hint = form->Label_BezKnihy->isVisible();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            // The key goes to whatever widget holds the focus, not to the dialog itself, so a
            // focused child that swallowed Escape would fail the test.
            testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        const ui::FormResult r = TFVybratZKnihaFaktur::otvorit(nullptr, c.args);
        EXPECT_TRUE(closed);
        EXPECT_EQ(hint, c.hint);
        EXPECT_TRUE(r.isEmpty());
        // The pick is also kept in static members, which can be read after the form is gone. An
        // empty symbol and the ID -1 stand for no pick.
        EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedVarSymb(), QString());
        EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedID(), -1);
    }
}

// Escape in the filter box empties it, then moves back; once the focus is
// out of the box, Escape closes the picker.
TEST_F(VybratZKnihaFakturTest, EscapeInTheFilterBoxEmptiesItThenLeavesIt)
{
    doklady();
    bool closed = false;
    testsupport::answerDialog([&](QDialog& d) {
        auto* form = d.findChild<TFVybratZKnihaFaktur*>();
        ASSERT_NE(form, nullptr);
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        testsupport::showActive(&d);
        // The picker may open with the focus elsewhere, so the box is given it explicitly, as by a
        // click. Three Escapes follow: the first empties the text and keeps the focus, the second
        // gives the focus up, the third closes.
        form->Edit_Filter->setFocus(Qt::MouseFocusReason);
        form->Edit_Filter->setText(QStringLiteral("00"));
        testsupport::pressKey(form->Edit_Filter, Qt::Key_Escape);
        EXPECT_TRUE(form->Edit_Filter->text().isEmpty());
        EXPECT_TRUE(form->Edit_Filter->hasFocus());
        testsupport::pressKey(form->Edit_Filter, Qt::Key_Escape);
        EXPECT_FALSE(form->Edit_Filter->hasFocus());
        // Neither of the first two Escapes may reach the dialog; otherwise a user clearing the
        // filter would lose the picker.
        EXPECT_FALSE(closed);
        testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
    });
    TFVybratZKnihaFaktur::otvorit(nullptr, {"51", "-1", "( Zalohova = False)"});
    EXPECT_TRUE(closed);
}

TEST_F(VybratZKnihaFakturTest, APickByButtonEnterOrDoubleClickIsHandedBack)
{
    doklady();
    // Three ways to pick, one expected result. Each works on the current row, which the handler
    // moves before calling pick.
    const struct {
        const char* how;
        std::function<void(TFVybratZKnihaFaktur&)> pick;
    } cases[] = {
        {"Vybrať", [](TFVybratZKnihaFaktur& f) { f.Button_Vybrat->click(); }},
        {"Enter", [](TFVybratZKnihaFaktur& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }},
        {"double click", [](TFVybratZKnihaFaktur& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        testsupport::answerDialog([&](QDialog& d) {
            auto* form = d.findChild<TFVybratZKnihaFaktur*>();
            ASSERT_NE(form, nullptr);
            // The picker opens on the preset invoice 1 and is moved to 2, so a result of 2 shows
            // that the current row is handed back and not the preset.
            ASSERT_TRUE(form->locate(QStringLiteral("ID"), 2));
            c.pick(*form);
        });
        const ui::FormResult r = TFVybratZKnihaFaktur::otvorit(nullptr, {"51", "1", "( Zalohova = False)"});
        EXPECT_EQ(r.value(QString::fromLatin1(vyberfaktury::kVarSymb)).toString(), QStringLiteral("0000000002"));
        EXPECT_EQ(r.value(QString::fromLatin1(vyberfaktury::kID)).toInt(), 2);
        EXPECT_DOUBLE_EQ(r.value(QString::fromLatin1(vyberfaktury::kSumSDph)).toDouble(), 20.0);
        // The amount without VAT comes from the total of 20.00 at a 20 % rate: 20 / 1.2 = 16.666…,
        // compared with a tolerance because it has no exact binary form.
        EXPECT_NEAR(r.value(QString::fromLatin1(vyberfaktury::kSumBezDph)).toDouble(), 20.0 / 1.2, 1e-9);
        EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedID(), 2);
    }
    // A new picker forgets the last pick.
    TFVybratZKnihaFaktur novy;
    EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedID(), -1);
    EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedVarSymb(), QString());
    EXPECT_EQ(TFVybratZKnihaFaktur::getSelectedSumasdph(), 0.0);
}

TEST_F(VybratZKnihaFakturTest, CelkomOrdersByValueAndDatesByDay)
{
    // The values are chosen so that sorting as text would give another order. As texts "100.00"
    // comes before "20.00" and "3.50", the reverse of their values. The second dates, 01.02.2024,
    // 09.01.2024 and 10.12.2023, would run 1, 2, 3 as texts but run 3, 2, 1 by day.
    faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-02-01", "2024-01-18", 100.0});
    faktura(db, {2, 51, "0000000002", "2024-01-05", "2024-01-09", "2024-01-19", 20.0});
    faktura(db, {3, 51, "0000000003", "2024-01-06", "2023-12-10", "2024-01-20", 3.5});
    auto form = otvorit(51);
    // Choosing a column in the filter box's list also orders by it, with no filter text typed;
    // index 1 is the total.
    form->ComboBox_FilterBy->setCurrentIndex(1);
    EXPECT_EQ(testsupport::columnTexts(form->grid(), QStringLiteral("SumSDph")),
              (QStringList{"3.50", "20.00", "100.00"}));
    EXPECT_TRUE(form->Edit_Filter->text().isEmpty());
    testsupport::pressTitle(form->grid(), form->model()->fieldIndex(QStringLiteral("DatumVystav")));
    EXPECT_EQ(ids(*form), (QList<int>{3, 2, 1}));
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa:"));
}

TEST_F(VybratZKnihaFakturTest, FiltersByTheChosenColumn)
{
    // The names hold the characters that are special in SQL: a quote (doubled here, stored as
    // O'Neil) and the LIKE wildcards % and _.
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (11, 'Kabel s.r.o.', '1'),"
                           " (12, 'O''Neil', '2'), (13, 'Sto % s.r.o.', '3'), (14, 'Stop_Go', '4')"));
    faktura(db, {1, 51, "0000000101", "2024-01-04", "2024-01-04", "2024-01-18", 100.0, 11, 0, 0, 0, nullptr, "VS77"});
    faktura(db, {2, 51, "0000000202", "2024-01-05", "2024-01-05", "2024-01-19", 20.5, 12});
    faktura(db, {3, 51, "0000000103", "2024-01-06", "2024-01-06", "2024-01-20", 100.25, 13});
    faktura(db, {4, 51, "0000000204", "2024-01-06", "2024-01-06", "2024-01-20", 7.0, 14});
    // Choice 0 filters by number, 1 by total, 2 by variable symbol, 3 by partner name. The name
    // matches anywhere and in either case ("ab" finds Kabel, "S.R.O" finds s.r.o.), while the
    // symbol minds the case, so "vs7" does not find VS77. "%" and "_" must match themselves; taken
    // as wildcards they would list all four rows.
    const struct {
        int choice;
        const char* text;
        QList<int> expected;
    } cases[] = {
        {3, "ab", {1}},          {3, "'n", {2}},        {3, "%", {3}},     {3, "_", {4}},
        {3, "S.R.O", {1, 3}},    {0, "00000001", {1, 3}}, {1, "100", {1, 3}}, {1, "20,5", {2}},
        {2, "VS7", {1}},         {2, "vs7", {}},        {3, "", {1, 2, 3, 4}},
    };
    auto form = otvorit(51);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << " '" << c.text << "'");
        form->ComboBox_FilterBy->setCurrentIndex(c.choice);
        form->Edit_Filter->setFocus();
        if (QString::fromUtf8(c.text).contains(QLatin1Char(','))) {
            // Typed: the comma becomes a full stop.
            for (const QChar ch : QString::fromUtf8(c.text)) {
                // setText does not pass through the key handling, so the comma has to arrive as a
                // real key event. The line edit inserts the event's text, which is why the digits
                // can do with an unknown key code. "20,5" becomes "20.5" and finds 20.50.
                QKeyEvent press(QEvent::KeyPress, ch == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_unknown,
                                Qt::NoModifier, QString(ch));
                QApplication::sendEvent(form->Edit_Filter, &press);
            }
        } else {
            form->Edit_Filter->setText(QString::fromUtf8(c.text));
        }
        QList<int> got = ids(*form);
        // The order follows the chosen column and differs between cases, so only the set of rows
        // is compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
        form->Edit_Filter->clear();
    }
}

TEST_F(VybratZKnihaFakturTest, OldYearRowsAreRed)
{
    doklady();
    auto form = otvorit(51);
    // Of the listed invoices 1, 2 and 4 only the last is of the old year. For the others the
    // colour is an invalid QColor, meaning the row has none of its own.
    for (int row = 0; row < form->model()->rowCount(); ++row) {
        const bool stary = form->model()->value(row, QStringLiteral("OldYear")).toBool();
        EXPECT_EQ(form->farbaRiadku(row), stary ? QColor(255, 0, 0) : QColor()) << row;
    }
}

TEST_F(VybratZKnihaFakturTest, TheOldInvoicesBoxReloadsAndIsWrittenAtClosing)
{
    doklady();
    testsupport::answerDialog([](QDialog& d) {
        auto* form = d.findChild<TFVybratZKnihaFaktur*>();
        ASSERT_NE(form, nullptr);
        form->CheckBox_StareFaktury->click();
        EXPECT_EQ(ids(*form), (QList<int>{1, 2}));
        // The click has already reloaded the list without invoice 4, yet the stored setting is
        // still the old one. It is written only when the picker closes, and closing by Escape
        // counts too.
        EXPECT_EQ(CSettings::read(settings::StareUdajeKnihaFaktur), QStringLiteral("True"));
        testsupport::pressKey(form->grid(), Qt::Key_Escape);
    });
    TFVybratZKnihaFaktur::otvorit(nullptr, {"51", "-1", "( Zalohova = False)"});
    EXPECT_EQ(CSettings::read(settings::StareUdajeKnihaFaktur), QStringLiteral("False"));
    // The invoice book then opens without the old year.
    auto kniha = knihafakturtest::otvorit(51);
    EXPECT_FALSE(kniha->CheckBox_StareFaktury->isChecked());
}

// A book larger than the first rows: its last documents are listed at once,
// the rest joins them once the event loop runs.
class VybratZVelkejKnihyTest : public VybratZKnihaFakturTest {
protected:
    // Thirty documents more than the first load brings, so IDs 1 to 30 are missing at first. Other
    // tests use documents 70 and 120 by ID, so the total must stay at 120 or more.
    static constexpr int kPocet = TFVybratZKnihaFaktur::kPrvychRiadkov + 30;

    // Book 51, numbered as their IDs; two in three paid through the bank,
    // one in five twice, one in seven also offset against a credit note
    // (the credit note on the debit side), each also posted through the book itself
    // (which pays nothing).
    void velkaKniha()
    {
        // The recursive query counts from 1 to kPocet and makes one invoice per step. Number and
        // variable symbol are the ID padded to ten digits and the total is 100 + ID, so orders by
        // number, total and ID all agree.
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
            " INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumSplat, SumSDph, SumBezDph, SumaDph,"
            " ObchPartn_FK, OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna, VarSymb)"
            " SELECT i, 51, printf('%010d', i), '2024-01-04', '2024-01-18', 100 + i, 100 + i, 0, 1 + i % 3,"
            " 0, 0, 0, 0, 0, printf('%010d', i) FROM n"),
                {kPocet});
        // The offsets 1000, 3000 and 5000 keep the entry IDs of the four parts apart while kPocet
        // stays below 1000. Document 70 gets 70 % 50 + 0.25 = 20.25 on 11.01, 7.50 on 25.01 and
        // 3.00 on 02.01. The first part never goes past 20.01, so a payment of the second part is
        // the latest wherever there is one.
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih,"
            " Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, 5, i, date('2024-01-01', '+' || (i % 20) || ' days'), i % 50 + 0.25, 0, 0, 51, i, 5, 0, 1"
            " FROM n WHERE i % 3 <> 0"
            " UNION ALL SELECT 1000 + i, 6, 2000 + i, '2024-01-25', 7.5, 0, 0, 51, i, 6, 0, 1 FROM n WHERE i % 5 = 0"
            " UNION ALL SELECT 3000 + i, 7, 10, '2024-01-02', 3, 53, 1, 51, i, 7, 0, 1 FROM n WHERE i % 7 = 0"
            " UNION ALL SELECT 5000 + i, 51, i, '2024-01-04', 100 + i, 51, i, 0, 0, 51, 0, 1 FROM n"),
                {kPocet});
    }

    // Each listed document's paid amount and latest payment, by ID.
    static QMap<int, QStringList> platby(const TFVybratZKnihaFaktur& form)
    {
        // Keyed by ID because the row numbers shift once the earlier documents join. Read from the
        // model as text, so payments from the two ways of loading can be compared as they are.
        QMap<int, QStringList> out;
        const ui::WorkTableModel* m = form.model();
        for (int row = 0; row < m->rowCount(); ++row) {
            QStringList p;
            for (const char* f : {"Uhrada", "UctCislo", "Dennik_FK", "Datum"})
                p << m->value(row, QString::fromLatin1(f)).toString();
            out.insert(m->value(row, QStringLiteral("ID")).toInt(), p);
        }
        return out;
    }
};

TEST_F(VybratZVelkejKnihyTest, TheLastDocumentsComeFirstWithTheirPaymentsThenTheWholeBook)
{
    velkaKniha();
    const int prve = TFVybratZKnihaFaktur::kPrvychRiadkov;
    // With kPocet documents the first rows hold IDs 31 to kPocet. No preset, or one near the end,
    // can be served from them; preset 5 cannot, so the whole book is loaded during opening.
    const struct {
        int preset;
        bool celyHned; // the preset lies before the first rows: the whole book at once
        int current;
    } cases[] = {{-1, false, kPocet}, {kPocet - 3, false, kPocet - 3}, {5, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        auto form = otvorit(51, c.preset);
        EXPECT_EQ(form->jeCelyZoznam(), c.celyHned);
        EXPECT_EQ(form->model()->rowCount(), c.celyHned ? kPocet : prve);
        EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), c.current);
        // Taken before the event loop runs, while the list still holds what the quick first load
        // worked out.
        const QMap<int, QStringList> prvePlatby = platby(*form);
        int nacitane = 0;
        // Connected only after opening, so a book already loaded whole counts 0 and one completed
        // later counts exactly 1.
        QObject::connect(form.get(), &TFVybratZKnihaFaktur::nacitane, [&nacitane] { ++nacitane; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return form->jeCelyZoznam(); }));
        EXPECT_EQ(nacitane, c.celyHned ? 0 : 1);
        QList<int> vsetky;
        for (int id = 1; id <= kPocet; ++id)
            vsetky << id;
        EXPECT_EQ(ids(*form), vsetky);
        // Thirty rows come in ahead of the current one, so its row number changes; the selection
        // has to follow the document and not the row.
        EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), c.current);
        // The first rows' payments are those the whole book's query gives.
        const QMap<int, QStringList> vsetkyPlatby = platby(*form);
        for (auto it = prvePlatby.cbegin(); it != prvePlatby.cend(); ++it)
            EXPECT_EQ(it.value(), vsetkyPlatby.value(it.key())) << it.key();
    }
    // Document 70, among the first rows: paid twice and offset; the entry
    // through the book pays nothing; the number, journal and date are those
    // of the latest payment (journal 6 of 25.01, not the offset's journal 7).
    auto form = otvorit(51);
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 70));
    // 20.25 + 7.50 + 3.00 = 30.75. The entry of 170.00 posted through book 51 itself is left out.
    EXPECT_DOUBLE_EQ(form->currentValue(QStringLiteral("Uhrada")).toDouble(), 20.25 + 7.5 + 3);
    EXPECT_EQ(form->currentValue(QStringLiteral("UctCislo")).toString(), QStringLiteral("2070"));
    EXPECT_EQ(form->currentValue(QStringLiteral("Dennik_FK")).toString(), QStringLiteral("6"));
    EXPECT_EQ(form->currentValue(QStringLiteral("Datum")).toString(), QStringLiteral("25.01.2024"));
}

// The first rows are shown before the book's work table is made; another
// order or a filter chosen before the rest joins brings the whole book
// first, and keeps what was typed.
TEST_F(VybratZVelkejKnihyTest, AnOrderOrAFilterBeforeTheRestBringsTheWholeBook)
{
    velkaKniha();
    const QString tabulka = CGlobalVar::instance().getTempVybratKnihaFakturAdsTableName();
    // Looks among the connection's temporary tables; the case is ignored because SQLite does not
    // tell table names apart by case.
    const auto maTabulku = [&] { return db.conn().tables(QStringLiteral("temp")).contains(tabulka, Qt::CaseInsensitive); };
    {
        auto form = otvorit(51);
        EXPECT_FALSE(maTabulku());
        EXPECT_EQ(form->model()->rowCount(), TFVybratZKnihaFaktur::kPrvychRiadkov);
        int nacitane = 0;
        QObject::connect(form.get(), &TFVybratZKnihaFaktur::nacitane, [&nacitane] { ++nacitane; });
        // No event loop runs between this line and the checks, so the rest of the book must be
        // loaded within the change itself, before the new order is applied.
        form->ComboBox_FilterBy->setCurrentIndex(1);
        EXPECT_TRUE(form->jeCelyZoznam());
        EXPECT_TRUE(maTabulku());
        EXPECT_EQ(nacitane, 1);
        EXPECT_EQ(form->model()->rowCount(), kPocet);
        EXPECT_EQ(form->ComboBox_FilterBy->currentIndex(), 1);
        EXPECT_EQ(form->currentOrder(), 1);
        EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa:"));
        // Celkom: 100 + ID, so the order by the total is the order by ID.
        QList<int> vsetky;
        for (int id = 1; id <= kPocet; ++id)
            vsetky << id;
        EXPECT_EQ(ids(*form), vsetky);
    }
    // The form has gone out of scope, and its work table must have gone with it.
    EXPECT_FALSE(maTabulku());
    {
        auto form = otvorit(51);
        // The number is matched from its start. 0000000001 also contains these nine digits, but
        // one place further on, so document 1 is not expected.
        form->Edit_Filter->setText(QStringLiteral("000000001"));
        EXPECT_TRUE(form->jeCelyZoznam());
        EXPECT_EQ(form->Edit_Filter->text(), QStringLiteral("000000001"));
        QList<int> got = ids(*form);
        std::sort(got.begin(), got.end());
        QList<int> expected; // numbered 0000000010 to 0000000019
        for (int id = 10; id <= 19; ++id)
            expected << id;
        EXPECT_EQ(got, expected);
    }
}

// A caller that names the documents it may take gets only those, the whole
// list at once however large the book; an empty list shows none.
TEST_F(VybratZVelkejKnihyTest, TheDocumentsACallerAllowsAreListedAtOnce)
{
    velkaKniha();
    // The allowed documents come as text parted by commas; an empty piece and one that is not a
    // number are skipped. With no row to stand on, the current ID reads as 0.
    const struct {
        const char* doklady;
        QList<int> expected;
    } cases[] = {{"3,70,,x,120", {3, 70, 120}}, {"", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doklady);
        auto form = std::make_unique<TFVybratZKnihaFaktur>();
        // The limit is set before the load, which then brings only these documents and leaves
        // nothing to join later.
        form->obmedzitNaDoklady(QString::fromLatin1(c.doklady));
        form->vybratZknihyFaktur(51, 70, QStringLiteral("( Zalohova = False)"));
        EXPECT_TRUE(form->jeCelyZoznam());
        QList<int> got = ids(*form);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), c.expected.isEmpty() ? 0 : 70);
    }
    // By name: the fourth argument.
    QList<int> ukazane;
    // The list is read before the click, since the click ends the picker. The handler then passes
    // on the result that the click left on the dialog.
    ui::MessageService::instance().pushDialogHandler([&ukazane](QDialog& dialog) {
        auto* form = dialog.findChild<TFVybratZKnihaFaktur*>();
        ukazane = ids(*form);
        form->Button_Vybrat->click();
        return dialog.result();
    });
    const ui::FormResult r = TFVybratZKnihaFaktur::otvorit(nullptr, {"51", "-1", "( Zalohova = False)", "120"});
    EXPECT_EQ(ukazane, QList<int>{120});
    EXPECT_EQ(r.value(QString::fromLatin1(vyberfaktury::kID)).toInt(), 120);
}

// The documents a caller allows are shown from memory; an order or a filter
// makes their table, of them alone, and keeps to them.
TEST_F(VybratZVelkejKnihyTest, TheDocumentsACallerAllowsAreOrderedAndFilteredAmongThemselves)
{
    velkaKniha();
    const QString tabulka = CGlobalVar::instance().getTempVybratKnihaFakturAdsTableName();
    const auto maTabulku = [&] { return db.conn().tables(QStringLiteral("temp")).contains(tabulka, Qt::CaseInsensitive); };
    auto form = std::make_unique<TFVybratZKnihaFaktur>();
    int nacitane = 0;
    // Connected before the load, unlike in the tests above, so a signal sent during opening would
    // be counted as well.
    QObject::connect(form.get(), &TFVybratZKnihaFaktur::nacitane, [&nacitane] { ++nacitane; });
    // Given out of order on purpose: the list is still expected by number.
    form->obmedzitNaDoklady(QStringLiteral("120,3,70,15"));
    form->vybratZknihyFaktur(51, 70, QStringLiteral("( Zalohova = False)"));
    EXPECT_FALSE(maTabulku());
    EXPECT_TRUE(form->jeCelyZoznam());
    EXPECT_EQ(ids(*form), (QList<int>{3, 15, 70, 120}));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), 70);
    // Celkom: 100 + ID; the order by the total keeps the row.
    form->ComboBox_FilterBy->setCurrentIndex(1);
    EXPECT_TRUE(maTabulku());
    EXPECT_EQ(form->currentOrder(), 1);
    EXPECT_EQ(ids(*form), (QList<int>{3, 15, 70, 120}));
    EXPECT_EQ(form->currentValue(QStringLiteral("ID")).toInt(), 70);
    // The filter works on the chosen column, so the choice goes back to the number first. In the
    // whole book this text finds documents 10 to 19; here only 15 is allowed.
    form->ComboBox_FilterBy->setCurrentIndex(0);
    form->Edit_Filter->setText(QStringLiteral("000000001"));
    EXPECT_EQ(ids(*form), QList<int>{15});
    form->Edit_Filter->clear();
    EXPECT_EQ(ids(*form), (QList<int>{3, 15, 70, 120}));
    EXPECT_TRUE(form->jeCelyZoznam());
    EXPECT_EQ(nacitane, 0) << "nothing joins the documents allowed";
    // Their payments as the table has them.
    ASSERT_TRUE(form->locate(QStringLiteral("ID"), 70));
    EXPECT_DOUBLE_EQ(form->currentValue(QStringLiteral("Uhrada")).toDouble(), 20.25 + 7.5 + 3);
}

// The journal entry editor opens the picker by name and links the invoice
// picked in it.
class VybratZKnihaFakturZoZapisuTest : public VybratZKnihaFakturTest {
protected:
    // The base sets up the clock, setting and partners first; the accounts, the year files and the
    // opener are added on top of them.
    void SetUp() override
    {
        VybratZKnihaFakturTest::SetUp();
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        // Accounts 311/000 and 602/000, each with a chart entry under the same ID, so that the
        // account typed into the editor can be found.
        for (const auto& [id, su] : {std::pair{1, "311"}, std::pair{2, "602"}}) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                    {id, QString::fromLatin1(su)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                    {id, id, QStringLiteral("Účet ") + QString::fromLatin1(su)});
        }
        // The editor knows the picker only by this name. The registry is one shared object that
        // outlives the test, so TearDown takes the name out again.
        ui::FormOpeners::instance().set(TFVybratZKnihaFaktur::kFormular, &TFVybratZKnihaFaktur::otvorit);
        db.takeShown();
    }
    void TearDown() override
    {
        ui::FormOpeners::instance().remove(TFVybratZKnihaFaktur::kFormular);
        master_.reset();
    }
    std::unique_ptr<testsupport::MasterYears> master_;
};

TEST_F(VybratZKnihaFakturZoZapisuTest, TheDocumentButtonLinksThePick)
{
    doklady();
    TFAddEditUctKniha d(nullptr);
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("1"), QStringLiteral("15.01.2024"));
    testsupport::showActive(&d);
    d.Edit_SU->setText(QStringLiteral("311"));
    d.Edit_AU->setText(QStringLiteral("000"));
    // The mark tells the editor which book to open. FaV leads to book 51, where invoice 2 is; a
    // side without a mark would open the picker with no book.
    d.Edit_FaktKniha->setText(QStringLiteral("FaV"));
    QStringList log;
    // Set before the click, because the click does not return until the picker has been answered.
    // The log collects the names of the pickers opened, so the check below also proves there was
    // just one.
    testsupport::answerListPicker(QStringLiteral("ID"), 2, &log);
    d.BitBtn_VarSymbUct->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("FVybratZKnihaFaktur")});
    EXPECT_EQ(d.Edit_VarSymb->text(), QStringLiteral("0000000002"));
    // The link is kept as the invoice's ID, while the field above shows its variable symbol.
    EXPECT_EQ(d.getFaktKnih_FKForm(), 2);
    // A receivable's debit side takes the amount without VAT (20.00 / 1.2).
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("16.67"));
}

} // namespace
