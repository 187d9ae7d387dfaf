// The chart-of-accounts editor: numbers padded to three digits, one chart row
// per number pair, the pair and the row written together or not at all, a
// renumbered pair seen by the journal, the framework chart filling the
// synthetic number, name and kind, and the second name of two organisations.
#include "TFAddEditUctovaOsnova.h"
#include "ErrorMsg.h"

#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "QueryModel.h"
#include "SQLCommandU.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr const char* kPirsonelIco = "50417293";
constexpr const char* kQuintaraIco = "61720548";

class AddEditUctovaOsnovaTest : public testsupport::FormTest {
protected:
    void seedPair(int id, const QString& su, const QString& au)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
    }
    void seedAccount(int id, int pair, const QString& su, const QString& au, const QString& nazov,
                     const QString& druh = QStringLiteral("A"), double maDat = 0, double dal = 0)
    {
        seedPair(pair, su, au);
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {id, pair, nazov, druh, maDat, dal});
    }

    // A new account shown with the focus in its empty "Syn.ú.", as "Pridať" leaves it.
    static void pridatSFokusomNaSU(TFAddEditUctovaOsnova& d)
    {
        d.setID(-1);
        testsupport::showActive(&d);
        d.Edit_SU->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(d.Edit_SU->hasFocus());
    }

    // "ID pair SU/AU name kind MaDat Dal" of the chart rows, by ID.
    QStringList accounts()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral(
                 "SELECT uo.ID, uo.RozpUct_FK, ru.SyntUcet, ru.AnalyUcet, uo.NazovPolozky, uo.Druh,"
                 " printf('%.2f', uo.MaDat) AS MaDat, printf('%.2f', uo.Dal) AS Dal"
                 " FROM tbUctOsnova uo LEFT JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK ORDER BY uo.ID")))
            out << QStringLiteral("%1 %2 %3/%4 %5 %6 %7 %8")
                       .arg(r["ID"].toString(), r["RozpUct_FK"].toString(), r["SyntUcet"].toString(),
                            r["AnalyUcet"].toString(), r["NazovPolozky"].toString(), r["Druh"].toString(),
                            r["MaDat"].toString(), r["Dal"].toString());
        return out;
    }
    // "ID SU/AU" of the number pairs, by ID.
    QStringList pairs()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbRozpocUcty ORDER BY ID")))
            out << QStringLiteral("%1 %2/%3").arg(r["ID"].toString(), r["SyntUcet"].toString(),
                                                  r["AnalyUcet"].toString());
        return out;
    }
    QStringList errorBoxes() { return db.takeShown().filter(QStringLiteral("ErrorBox")); }

    static QString box(const QString& message, const char* code)
    {
        return QStringLiteral("ErrorBox: ") + errorBoxText(message, QLatin1String(code));
    }
    static QString duplicateBox()
    {
        const ui::FormTexts& t = ui::formTexts();
        return box(t.errorText(15) + QStringLiteral(" Účet ") + t.errorText(7) + QLatin1Char(' '), "015");
    }

    // The account 311/001 with its opening balance, and 221/001.
    void seedTwoAccounts()
    {
        seedAccount(1, 1, QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"),
                    QStringLiteral("A"), 100, 0);
        seedAccount(2, 2, QStringLiteral("221"), QStringLiteral("001"), QStringLiteral("Bankové účty"));
    }
    void editFirst(TFAddEditUctovaOsnova& d)
    {
        d.edit(1, QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"), QStringLiteral("A"),
               QStringLiteral("100.00"), QStringLiteral("0.00"), QString());
    }

    // Presses "Uložiť" as the user does; true when the dialog closed.
    static bool save(TFAddEditUctovaOsnova& d)
    {
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        d.BitBtn_Ulozit->click();
        return closed;
    }
};

TEST_F(AddEditUctovaOsnovaTest, ANewAccountIsPaddedAndGetsTheNextIdsOfBothTables)
{
    seedAccount(5, 9, QStringLiteral("211"), QStringLiteral("001"), QStringLiteral("Pokladnica"));
    TFAddEditUctovaOsnova d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Účtová osnova-Editácia"));
    QStringList kinds;
    for (int i = 0; i < d.ComboBox_Druh->count(); ++i)
        kinds << d.ComboBox_Druh->itemText(i);
    EXPECT_EQ(kinds, (QStringList{"Aktíva", "Pasíva", "Nákladový", "Výnosový", "Uzávierkový "}));

    d.setID(-1);
    EXPECT_EQ(d.ComboBox_Druh->currentIndex(), 0);
    // A new account counts as changed from the start.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    testsupport::answerDialog({{"Edit_SU", "3"}, {"Edit_AU", ""}, {"Edit_Nazov", "Pokladničné hodnoty"}},
                              "BitBtn_Ulozit");
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("003"));
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("000"));
    EXPECT_EQ(accounts(), (QStringList{"5 9 211/001 Pokladnica A 0.00 0.00",
                                       "6 10 003/000 Pokladničné hodnoty A 0.00 0.00"}));
    EXPECT_EQ(pairs(), (QStringList{"9 211/001", "10 003/000"}));
}

// The typing filters: three digits in the number parts, a comma entered as
// the decimal point of an amount; "12,5" is saved as 12.50, nothing as 0.00.
TEST_F(AddEditUctovaOsnovaTest, AmountsAreTypedWithACommaAndSavedWithTwoDecimals)
{
    TFAddEditUctovaOsnova d;
    d.setID(-1);
    d.Edit_SU->insert(QStringLiteral("31a15"));
    EXPECT_EQ(d.Edit_SU->text(), QString());
    d.Edit_SU->insert(QStringLiteral("321"));
    d.Edit_SU->insert(QStringLiteral("4"));
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("321"));
    d.Edit_AU->insert(QStringLiteral("1"));
    d.Edit_Nazov->setText(QStringLiteral("Dodávatelia"));
    d.ComboBox_Druh->setCurrentIndex(1);
    d.Edit_MaDat->insert(QStringLiteral("12,5"));
    EXPECT_EQ(d.Edit_MaDat->text(), QStringLiteral("12.5"));
    d.Edit_MaDat->insert(QStringLiteral("x"));
    EXPECT_EQ(d.Edit_MaDat->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(save(d));
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(d.Edit_MaDat->text(), QStringLiteral("12.50"));
    EXPECT_EQ(d.Edit_Dal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(accounts(), QStringList{"1 1 321/001 Dodávatelia P 12.50 0.00"});
    // As the chart list shows it.
    const db::Statement grid = CSQLCommand::instance().gettbUctOsnovaPriEdit(QStringLiteral("1"));
    const QList<QVariantMap> shown = db.rows(grid.sql, grid.positional);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]["MaDat"].toString(), QStringLiteral("12.50"));
    EXPECT_EQ(shown[0]["Dal"].toString(), QStringLiteral("0.00"));
}

// Leaving the synthetic number checks it once the focus has moved: a refused
// one takes the focus back, a good one is padded.
TEST_F(AddEditUctovaOsnovaTest, LeavingTheSyntheticNumberChecksIt)
{
    const ui::FormTexts& t = ui::formTexts();
    TFAddEditUctovaOsnova d;
    d.setID(-1);
    d.show();
    QApplication::setActiveWindow(&d);
    d.Edit_SU->setFocus(Qt::TabFocusReason);
    d.Edit_SU->setText(QStringLiteral("0"));
    testsupport::pressKey(d.Edit_SU, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(errorBoxes(),
              QStringList{box(t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"), "001")});
    EXPECT_TRUE(d.Edit_SU->hasFocus());
    EXPECT_EQ(d.Edit_SU->state(), ui::FieldEdit::State::Failed);

    d.Edit_SU->setText(QStringLiteral("5"));
    testsupport::pressKey(d.Edit_SU, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("005"));
    EXPECT_TRUE(d.Edit_AU->hasFocus());
}

// Each failed check shows its text and code, marks its field and writes nothing.
struct FieldCase {
    const char* name;
    const char* su;
    const char* nazov;
    const char* maDat; // set past the typing filter, as a paste from the clipboard could be
    const char* dal;
    const char* field;
    bool number;        // "<text 1> a <text 8>!!", else "<text 1>!!"
    const char* prefix; // before the catalogue texts
    const char* code;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class AddEditUctovaOsnovaFieldTest : public AddEditUctovaOsnovaTest,
    public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AddEditUctovaOsnovaFieldTest, AFailedCheckWritesNothing)
{
    const FieldCase& c = GetParam();
    const ui::FormTexts& t = ui::formTexts();
    const QString texts = c.number ? t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!")
                                   : t.errorText(1) + QStringLiteral("!!");
    TFAddEditUctovaOsnova d;
    d.setID(-1);
    d.Edit_SU->setText(QString::fromUtf8(c.su));
    d.Edit_Nazov->setText(QString::fromUtf8(c.nazov));
    d.Edit_MaDat->setText(QString::fromUtf8(c.maDat));
    d.Edit_Dal->setText(QString::fromUtf8(c.dal));
    EXPECT_FALSE(save(d));
    EXPECT_EQ(errorBoxes(), QStringList{box(QString::fromUtf8(c.prefix) + texts, c.code)});
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(d.findChild<ui::FieldEdit*>(QLatin1String(c.field))->state(), ui::FieldEdit::State::Failed);
    EXPECT_TRUE(accounts().isEmpty());
    EXPECT_TRUE(pairs().isEmpty());
    // A refused value is no unexpected failure: the error log stays empty.
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("ErrorLogFile.log"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditUctovaOsnovaFieldTest,
    ::testing::Values(FieldCase{"EmptySynthetic", "", "Účet", "", "", "Edit_SU", true, "", "001"},
                      FieldCase{"SyntheticZero", "000", "Účet", "", "", "Edit_SU", true, "", "001"},
                      FieldCase{"EmptyName", "311", "", "", "", "Edit_Nazov", false, "", "001"},
                      FieldCase{"DebitNotANumber", "311", "Účet", "1.2.3", "", "Edit_MaDat", true, "MáDať: ", "001"},
                      FieldCase{"CreditNotANumber", "311", "Účet", "", "-", "Edit_Dal", true, "Dal: ", "001"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// A number pair belongs to one chart row: another row's number is refused
// with "015", the row's own number passes, and a pair that no row uses is
// taken over. Seeded: rows 1 (311/001) and 2 (221/001), pairs 1 to 3 (3 is
// 321/005, unused), so a new row gets ID 3 and a new pair ID 4.
enum class Mode { New, Edit, Copy };

struct PairCase {
    const char* name;
    Mode mode;
    const char* su;
    const char* au;
    const char* nazov;
    const char* row; // the saved row: the first one changed, or a new one; empty: refused
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class AddEditUctovaOsnovaPairTest : public AddEditUctovaOsnovaTest,
    public ::testing::WithParamInterface<PairCase> {};

TEST_P(AddEditUctovaOsnovaPairTest, OneChartRowPerNumberPair)
{
    const PairCase& c = GetParam();
    seedTwoAccounts();
    seedPair(3, QStringLiteral("321"), QStringLiteral("005"));
    const QStringList before = accounts();
    const QStringList pairsBefore = pairs();

    TFAddEditUctovaOsnova d;
    switch (c.mode) {
    case Mode::New:
        d.setID(-1);
        break;
    case Mode::Edit:
        editFirst(d);
        break;
    case Mode::Copy:
        d.duplovat(QStringLiteral("-1"), QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"),
                   QStringLiteral("A"), QStringLiteral("100.00"), QStringLiteral("0.00"), QString());
        break;
    }
    d.Edit_SU->setText(QString::fromUtf8(c.su));
    d.Edit_AU->setText(QString::fromUtf8(c.au));
    d.Edit_Nazov->setText(QString::fromUtf8(c.nazov));
    const bool closed = save(d);
    if (*c.row == 0) {
        EXPECT_EQ(errorBoxes(), QStringList{duplicateBox()});
        EXPECT_FALSE(closed);
        EXPECT_EQ(accounts(), before);
        EXPECT_EQ(pairs(), pairsBefore);
        return;
    }
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_TRUE(closed);
    QStringList expected = before;
    if (c.mode == Mode::Edit)
        expected[0] = QString::fromUtf8(c.row);
    else
        expected << QString::fromUtf8(c.row);
    EXPECT_EQ(accounts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditUctovaOsnovaPairTest,
    ::testing::Values(
        PairCase{"NewBesideAnExisting311_001", Mode::New, "311", "1", "Iní odberatelia", ""},
        PairCase{"EditKeepingItsNumber", Mode::Edit, "311", "001", "Odberatelia doma",
                 "1 1 311/001 Odberatelia doma A 100.00 0.00"},
        PairCase{"CopyWithTheSameNumber", Mode::Copy, "311", "001", "Odberatelia", ""},
        PairCase{"CopyWithANewAnalyticNumber", Mode::Copy, "311", "002", "Odberatelia",
                 "3 4 311/002 Odberatelia A 100.00 0.00"},
        PairCase{"NewWithAnUnusedPair", Mode::New, "321", "005", "Dodávatelia",
                 "3 3 321/005 Dodávatelia A 0.00 0.00"}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The journal refers to the chart row, so a renumbered account shows its
// new number in the journal grid.
TEST_F(AddEditUctovaOsnovaTest, ARenumberedAccountShowsItsNewNumberInTheJournal)
{
    seedTwoAccounts();
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                           " OldYear, UctNaMesiac_FK) VALUES (1, 1, 1, 1, 2, 50, 0, 1)"));
    TFAddEditUctovaOsnova d;
    editFirst(d);
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.Edit_SU->setText(QStringLiteral("315"));
    d.Edit_AU->setText(QStringLiteral("2"));
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(save(d));
    EXPECT_TRUE(errorBoxes().isEmpty());
    // The pair is renumbered in place.
    EXPECT_EQ(pairs(), (QStringList{"1 315/002", "2 221/001"}));

    const db::Statement grid = CSQLCommand::instance().getUctovDennik2(QString(), QString());
    const QList<QVariantMap> journal = db.rows(grid.sql, grid.positional);
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0]["Uct_SyntUcet"].toString(), QStringLiteral("315"));
    EXPECT_EQ(journal[0]["Uct_AnalyUcet"].toString(), QStringLiteral("002"));
    EXPECT_EQ(journal[0]["Pr_SyntUcet"].toString(), QStringLiteral("221"));
}

// An entry debiting 311 with an issued invoice against the bank refunds
// it; renumbered so that the other side is revenue, the same entry posts
// it instead: the invoice's paid amount follows at once, and back again.
TEST_F(AddEditUctovaOsnovaTest, ARenumberedBankAccountChangesWhatItsEntriesPay)
{
    seedTwoAccounts();
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, Storno, Zalohova, OldYear)"
                           " VALUES (7, 51, '7', 100, 0, 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka,"
                           " FaktKnih, Fakt_FK, Pr_FaktKnih, CezKniha, OldYear, UctNaMesiac_FK)"
                           " VALUES (1, 21, 1, 1, 2, 20, 51, 7, 0, 0, 0, 1)"));
    const auto uhrada = [this] {
        return db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = 7")).toDouble();
    };
    ASSERT_DOUBLE_EQ(uhrada(), -20);
    for (const auto& [su, zaplatene] : {std::pair{"602", 0.0}, std::pair{"221", -20.0}}) {
        SCOPED_TRACE(su);
        TFAddEditUctovaOsnova d;
        d.edit(2, db.value(QStringLiteral("SELECT rp.SyntUcet FROM tbUctOsnova uo JOIN tbRozpocUcty rp"
                                          " ON rp.ID = uo.RozpUct_FK WHERE uo.ID = 2")).toString(),
               QStringLiteral("001"), QStringLiteral("Účet"), QStringLiteral("A"), QStringLiteral("0.00"),
               QStringLiteral("0.00"), QString());
        d.Edit_SU->setText(QString::fromLatin1(su));
        EXPECT_TRUE(save(d));
        EXPECT_TRUE(errorBoxes().isEmpty());
        EXPECT_DOUBLE_EQ(uhrada(), zaplatene);
    }
}

// The pair and the chart row are one write: when the second statement
// fails, the first is undone and the dialog stays open.
struct FailureCase {
    const char* name;
    bool isNew;
    const char* trigger; // makes the write's second statement fail
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AddEditUctovaOsnovaSaveFailureTest : public AddEditUctovaOsnovaTest,
    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AddEditUctovaOsnovaSaveFailureTest, AFailingSecondStatementChangesNothing)
{
    const FailureCase& c = GetParam();
    seedTwoAccounts();
    const QStringList before = accounts();
    const QStringList pairsBefore = pairs();
    db.exec(QString::fromUtf8(c.trigger));
    TFAddEditUctovaOsnova d;
    if (c.isNew)
        d.setID(-1);
    else
        editFirst(d);
    d.Edit_SU->setText(QStringLiteral("395"));
    d.Edit_AU->setText(QStringLiteral("001"));
    d.Edit_Nazov->setText(QStringLiteral("Vnútorné zúčtovanie"));
    EXPECT_FALSE(save(d));
    const QStringList shown = errorBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].count(QStringLiteral("TFAddEditUctovaOsnova.ulozitUdaje")), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("skúška"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???")));
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(accounts(), before);
    EXPECT_EQ(pairs(), pairsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditUctovaOsnovaSaveFailureTest,
    ::testing::Values(
        FailureCase{"NewAccountRowAfterItsNewPair", true,
                    "CREATE TRIGGER zlyhanie BEFORE INSERT ON tbUctOsnova BEGIN SELECT RAISE(ABORT, 'skúška'); END"},
        FailureCase{"RenumberedAccountPairAfterTheRow", false,
                    "CREATE TRIGGER zlyhanie BEFORE UPDATE ON tbRozpocUcty BEGIN SELECT RAISE(ABORT, 'skúška'); END"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The framework chart fills the synthetic number, the name and the kind; the
// analytic number stays. Esc there changes nothing.
struct TemplateCase {
    const char* name;
    bool pick; // the first closing account ("U"); false: Esc
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class AddEditUctovaOsnovaTemplateTest : public AddEditUctovaOsnovaTest,
    public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(AddEditUctovaOsnovaTemplateTest, FillsNumberNameAndKindButNotTheAnalyticNumber)
{
    const TemplateCase& c = GetParam();
    const QVariantMap uzavierkovy =
        db.rows(QStringLiteral("SELECT SU, Nazov FROM tbCiselnUOPod WHERE Druh = 'U' ORDER BY SU LIMIT 1")).value(0);
    ASSERT_FALSE(uzavierkovy.isEmpty());
    const QString pick = c.pick ? uzavierkovy["SU"].toString() : QString();

    TFAddEditUctovaOsnova d;
    d.setID(-1);
    d.Edit_SU->setText(QStringLiteral("5"));
    d.Edit_AU->setText(QStringLiteral("007"));
    d.Edit_Nazov->setText(QStringLiteral("Rozpísané"));
    d.ComboBox_Druh->setCurrentIndex(1);
    QStringList opened;
    testsupport::answerDialog([&opened, pick](QDialog& picker) {
        opened << picker.objectName();
        auto* grid = picker.findChild<ui::ListGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        if (pick.isEmpty()) {
            testsupport::pressKey(grid, Qt::Key_Escape);
            return;
        }
        auto* model = qobject_cast<ui::QueryModel*>(grid->model());
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->value(r, QStringLiteral("SU")).toString() == pick)
                grid->setCurrentIndex(model->index(r, 0));
        testsupport::pressKey(grid, Qt::Key_Return);
    });
    d.SpeedButton_UctOsnPod->click();
    EXPECT_EQ(opened, QStringList{"FCiselnikUctOsnPod"});
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("007"));
    if (c.pick) {
        EXPECT_EQ(d.Edit_SU->text(), pick);
        EXPECT_EQ(d.Edit_Nazov->text(), uzavierkovy["Nazov"].toString());
        EXPECT_EQ(d.ComboBox_Druh->currentText(), QStringLiteral("Uzávierkový "));
    } else {
        EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("5"));
        EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Rozpísané"));
        EXPECT_EQ(d.ComboBox_Druh->currentText(), QStringLiteral("Pasíva"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddEditUctovaOsnovaTemplateTest,
                         ::testing::Values(TemplateCase{"ClosingAccount", true}, TemplateCase{"Esc", false}),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) {
                             return std::string(info.param.name);
                         });

// Only the two organisations with a second name see it, and only theirs is written.
struct IcoCase {
    const char* name;
    const char* ico;
    bool shown;
};

void PrintTo(const IcoCase& c, std::ostream* os) { *os << c.name; }

class AddEditUctovaOsnovaSecondNameTest : public AddEditUctovaOsnovaTest,
    public ::testing::WithParamInterface<IcoCase> {};

TEST_P(AddEditUctovaOsnovaSecondNameTest, BelongsToTwoOrganisations)
{
    const IcoCase& c = GetParam();
    seedAccount(1, 1, QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"));
    db.exec(QStringLiteral("UPDATE tbUctOsnova SET NazovPolozkyFr = 'Clients' WHERE ID = 1"));
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(c.ico));
    TFAddEditUctovaOsnova d;
    EXPECT_EQ(d.GroupBox_NazovFr->isVisibleTo(&d), c.shown);
    d.edit(1, QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"), QStringLiteral("A"),
           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Clients"));
    d.Edit_NazovFr->setText(QStringLiteral("Débiteurs"));
    EXPECT_TRUE(save(d));
    EXPECT_EQ(db.value(QStringLiteral("SELECT NazovPolozkyFr FROM tbUctOsnova WHERE ID = 1")).toString(),
              c.shown ? QStringLiteral("Débiteurs") : QStringLiteral("Clients"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddEditUctovaOsnovaSecondNameTest,
                         ::testing::Values(IcoCase{"AnotherOrganisation", "12345678", false},
                                           IcoCase{"Pirsonel", kPirsonelIco, true},
                                           IcoCase{"Quintara", kQuintaraIco, true}),
                         [](const ::testing::TestParamInfo<IcoCase>& info) { return std::string(info.param.name); });

TEST_F(AddEditUctovaOsnovaTest, WithoutTheColumnNoOrganisationSeesTheSecondName)
{
    db.exec(QStringLiteral("ALTER TABLE tbUctOsnova DROP COLUMN NazovPolozkyFr"));
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(kPirsonelIco));
    TFAddEditUctovaOsnova d;
    EXPECT_FALSE(d.GroupBox_NazovFr->isVisibleTo(&d));
    d.setID(-1);
    d.Edit_SU->setText(QStringLiteral("311"));
    d.Edit_Nazov->setText(QStringLiteral("Odberatelia"));
    d.Edit_NazovFr->setText(QStringLiteral("Débiteurs"));
    EXPECT_TRUE(save(d));
    EXPECT_EQ(accounts(), QStringList{"1 1 311/000 Odberatelia A 0.00 0.00"});
}

// An edit starts from the passed values: the kind by its letter in any case
// (another letter is "Aktíva"), amounts as numbers with two decimals. It is
// changed only when a value differs; a copy always is.
TEST_F(AddEditUctovaOsnovaTest, APreparedAccountIsChangedOnlyByADifference)
{
    TFAddEditUctovaOsnova d;
    d.edit(4, QStringLiteral("602"), QStringLiteral("001"), QStringLiteral("Tržby"), QStringLiteral("v"),
           QStringLiteral("12,5"), QStringLiteral("abc"), QString());
    EXPECT_EQ(d.ComboBox_Druh->currentText(), QStringLiteral("Výnosový"));
    EXPECT_EQ(d.Edit_MaDat->text(), QStringLiteral("12.50"));
    EXPECT_EQ(d.Edit_Dal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d.Timer_ChangedRecord->interval(), 1000);
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.ComboBox_Druh->setCurrentIndex(2);
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    d.ComboBox_Druh->setCurrentIndex(3);
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());

    TFAddEditUctovaOsnova other;
    other.edit(4, QStringLiteral("602"), QStringLiteral("001"), QStringLiteral("Tržby"), QStringLiteral("X"),
               QString(), QString(), QString());
    EXPECT_EQ(other.ComboBox_Druh->currentText(), QStringLiteral("Aktíva"));

    TFAddEditUctovaOsnova copy;
    copy.duplovat(QStringLiteral("-1"), QStringLiteral("602"), QStringLiteral("001"), QStringLiteral("Tržby"),
                  QStringLiteral("V"), QString(), QString(), QString());
    EXPECT_TRUE(copy.BitBtn_Ulozit->isEnabled());
}

} // namespace

namespace {

// Opening the framework chart from a fresh account judges nothing: the empty
// number is not checked while the picker has the focus, and the digits typed
// there reach its type-ahead.
TEST_F(AddEditUctovaOsnovaTest, OpeningTheFrameworkChartJudgesNothing)
{
    TFAddEditUctovaOsnova d;
    ASSERT_NO_FATAL_FAILURE(pridatSFokusomNaSU(d));

    QString current;
    QStringList duringPicker;
    testsupport::answerDialog([&](QDialog& picker) {
        testsupport::showActive(&picker);
        auto* grid = picker.findChild<ui::ListGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        grid->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // A window manager may let the field hear of the picker's focus as
        // an ordinary focus change, after the picker has taken it.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(d.Edit_SU, &out);
        QCoreApplication::processEvents();
        for (const QString& key : {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1")}) {
            QKeyEvent press(QEvent::KeyPress, key.at(0).unicode(), Qt::NoModifier, key);
            QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : grid, &press);
            QCoreApplication::processEvents();
        }
        duringPicker = errorBoxes();
        current = grid->model()->index(grid->currentIndex().row(), 0).data().toString();
        picker.hide();
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), d.SpeedButton_UctOsnPod->mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), d.SpeedButton_UctOsnPod->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.SpeedButton_UctOsnPod, &press);
    QCoreApplication::sendEvent(d.SpeedButton_UctOsnPod, &release);
    QCoreApplication::processEvents();
    EXPECT_TRUE(duringPicker.isEmpty()) << duringPicker.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty());
    EXPECT_EQ(current, QStringLiteral("031"));
}

// A click on "..." held a moment, right after "Pridať" with the number still
// empty, opens the framework chart: the press does not take the focus from
// the number, so its check does not run; after the picker the number is
// still the field being typed.
TEST_F(AddEditUctovaOsnovaTest, AHeldClickOnTheFrameworkChartButtonOpensIt)
{
    TFAddEditUctovaOsnova d;
    ASSERT_NO_FATAL_FAILURE(pridatSFokusomNaSU(d));

    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        QStringList opened;
        testsupport::answerDialog([&opened](QDialog& picker) {
            opened << picker.objectName();
            picker.reject();
        });
        testsupport::clickHeld(d.SpeedButton_UctOsnPod);
        EXPECT_EQ(opened.join(QLatin1Char(',')).toStdString(), "FCiselnikUctOsnPod");
        EXPECT_TRUE(errorBoxes().isEmpty());
        EXPECT_TRUE(d.Edit_SU->hasFocus());
        EXPECT_TRUE(d.Edit_SU->text().isEmpty());
    }
}

} // namespace
