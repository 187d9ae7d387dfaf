// The balance sheet's print table: every box of the form in its field, the
// amounts as numbers (an empty box as NULL), the page heads as texts, and no
// table left behind by a box that holds no number.
#include "SvhTlac.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// The header fields and their boxes as the form names them.
const QList<QPair<QString, QString>> kHlavicka{
    {"Den01", "Edit_Den01"}, {"Mesiac01", "Edit_Mesiac01"}, {"Rok01", "Edit_Rok01"},
    {"Dic", "Edit_DanIC"}, {"Ico", "Edit_ICO"},
    {"SKNace01", "Edit_SKNace01"}, {"SKNace02", "Edit_SKNace02"}, {"SKNace03", "Edit_SKNace03"},
    {"MesiacOd", "Edit_MesiacOd"}, {"RokOd", "Edit_RokOd"}, {"MesiacDo", "Edit_MesiacDo"}, {"RokDo", "Edit_RokDo"},
    {"PedObdMesiacOd", "Edit_PedObdMesiacOd"}, {"PedObdRokOd", "Edit_PedObdRokOd"},
    {"PedObdMesiacDo", "Edit_PedObdMesiacDo"}, {"PedObdRokDo", "Edit_PedObdRokDo"},
    {"ObchMeno01", "Edit_ObchMeno01"}, {"ObchMeno02", "Edit_ObchMeno02"}, {"Ulica", "Edit_Ulica"},
    {"Cislo", "Edit_Cislo"}, {"Psc", "Edit_Psc"}, {"OznObchReg1", "Edit_OznObchReg1"},
    {"OznObchReg2", "Edit_OznObchReg2"}, {"Obec", "Edit_Obec"}, {"TelCislo", "Edit_TelCislo"},
    {"FaxCislo", "Edit_FaxCislo"}, {"EMail", "Edit_Mail"},
    {"ZostavenyDen", "Edit_ZostavenyDen"}, {"ZostavenyMesiac", "Edit_ZostavenyMesiac"},
    {"ZostavenyRok", "Edit_ZostavenyRok"}, {"SchvalenyDen", "Edit_SchvalenyDen"},
    {"SchvalenyMesiac", "Edit_SchvalenyMesiac"}, {"SchvalenyRok", "Edit_SchvalenyRok"}};

// A box missing from the check map counts as unticked: QHash::value gives false for an absent key.
// EveryFieldHoldsItsBox sets only Riadna, Zost and Priebezna, so these five fields must read 1, 0,
// 1, 0, 0 in this order.
const QList<QPair<QString, QString>> kZaskrtnutia{{"CheckBRiadna", "CheckBox_Riadna"},
                                                  {"CheckBMimoriadna", "CheckBox_Mimoriadna"},
                                                  {"CheckBZostavena", "CheckBox_Zost"},
                                                  {"CheckBSchvalena", "CheckBox_Schv"},
                                                  {"CheckBpriebezna", "CheckBox_Priebezna"}};

// The amount fields of every row and their boxes.
QList<QPair<QString, QString>> sumy()
{
    // Rows 1 to 78 give four fields each and rows 79 to 145 two, so the list has 78 * 4 + 67 * 2 =
    // 446 pairs. The field count at the end of EveryFieldHoldsItsBox rests on that number.
    QList<QPair<QString, QString>> out;
    for (int r = 1; r <= 145; ++r) {
        const QStringList stlpce = r <= 78 ? QStringList{"Brutto", "Korekcia", "Netto2", "Netto3"}
                                           : QStringList{"Bezne", "Predch"};
        // The row number is padded to three digits: row 7 gives the field r007Brutto and the box
        // Edit_007Brutto.
        const QString rrr = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
        for (const QString& s : stlpce)
            out.append({"r" + rrr + s, "Edit_" + rrr + s});
    }
    return out;
}

// The whole row of a print table: field -> value.
QVariantMap riadok(db::Connection& conn, const WorkTable& tabulka)
{
    db::Query q(conn, QStringLiteral("SELECT * FROM ") + tabulka.sqlName());
    QVariantMap out;
    // EXPECT and not ASSERT, because the fatal gtest macros return without a value and so compile
    // only in void functions.
    EXPECT_TRUE(q.next());
    // The values stay QVariants as read, so a caller can still tell NULL, text and double apart.
    for (int i = 0; i < q.columnCount(); ++i)
        out.insert(q.columnNames()[i], q.value(i));
    EXPECT_FALSE(q.next()) << "one row";
    return out;
}

// Counts the full print's tables in SQLite's list of temporary objects, which belongs to this one
// connection. The result is -1 when the query gives no row, so a failed read can't pass for "no
// table left".
int tabuliekTlace(db::Connection& conn)
{
    db::Query q(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"));
    q.bind(0, QStringLiteral("#SuvahaTlac1%"));
    return q.next() ? q.asInt(0) : -1;
}

class SvhTlacTest : public testsupport::YearDbTest {
protected:
    // Parent of the print tables. As a member of the derived fixture it is destroyed before the
    // base fixture's members, so tables still hanging on it are deleted first.
    QObject form;
};

// Fills every box, overwrites a few with edge values, prints once and compares the single row
// field by field. The overwrites must follow the loops that fill the same boxes, or the loops
// would wipe them out.
TEST_F(SvhTlacTest, EveryFieldHoldsItsBox)
{
    svh::Texty texty;
    // Neighbouring fields get different digits (0 to 9, then 0 again), so two adjacent boxes
    // swapped in the fill would show up.
    for (qsizetype i = 0; i < kHlavicka.size(); ++i)
        texty.insert(kHlavicka[i].second, QString::number(i % 10));
    texty.insert("Edit_DanIC", "2020123456");
    texty.insert("Edit_ICO", "01234567");
    texty.insert("Edit_ObchMeno01", "Obchodná spoločnosť s ručením, s.r.o.");
    texty.insert("Edit_Ulica", QString(40, QChar(u'Ž'))); // longer than its field
    texty.insert("Edit_Psc", "811 01");                   // a PSČ the check takes, longer than 5
    texty.insert("Edit_Mail", "uctaren@firma.sk");
    // CheckBox_Mimoriadna and CheckBox_Schv are left out, so a missing entry is tried beside an
    // explicit false.
    QHash<QString, bool> zaskrtnute{{"CheckBox_Riadna", true}, {"CheckBox_Zost", true}, {"CheckBox_Priebezna", false}};
    // The page number is the last digit of both texts, so page 3 must hold 2020123453 and
    // 00123453; a value put on the wrong page fails.
    for (int p = 2; p <= 9; ++p) {
        texty.insert(QStringLiteral("Edit_DicStr%1").arg(p), QStringLiteral("202012345%1").arg(p));
        texty.insert(QStringLiteral("Edit_IcoStr%1").arg(p), QStringLiteral("0012345%1").arg(p));
    }
    // The fixed seed repeats the same amounts on every run with the same standard library. They
    // are drawn as whole cents, from -999999.99 to 999999.99, and written with two decimals: -5
    // becomes "-0.05".
    std::mt19937 nahoda(20241231);
    std::uniform_int_distribution<int> centy(-99999999, 99999999);
    const QList<QPair<QString, QString>> polia = sumy();
    for (const auto& [pole, box] : polia)
        texty.insert(box, QString::number(centy(nahoda) / 100.0, 'f', 2));
    // Three edge amounts replace random ones: a zero that must stay a number, an empty text that
    // must become NULL, and the smallest negative amount in the last field.
    texty.insert("Edit_001Brutto", "0.00");
    texty.insert("Edit_057Netto3", "");
    texty.insert("Edit_145Predch", "-0.01");

    WorkTable* tabulka = svh::naplnitTlac(year.conn(), &form, texty, zaskrtnute);
    ASSERT_NE(tabulka, nullptr);
    EXPECT_EQ(tabulka->parent(), &form);
    const QVariantMap r = riadok(year.conn(), *tabulka);
    // The exact size catches a surplus column, which the lookups by name below would miss.
    ASSERT_EQ(r.size(), 502);

    for (const auto& [pole, box] : kHlavicka) {
        ASSERT_TRUE(r.contains(pole)) << pole.toStdString();
        EXPECT_EQ(r.value(pole).toString(), texty.value(box)) << pole.toStdString();
    }
    // The leading zero survives only while the value is kept as text; as a number it would come
    // back as 1234567.
    EXPECT_EQ(r.value("Ico").toString(), "01234567");
    EXPECT_EQ(r.value("Ulica").toString(), QString(40, QChar(u'Ž'))) << "nothing is cut";
    EXPECT_EQ(r.value("Psc").toString(), "811 01");
    EXPECT_EQ(r.value("ObchMeno01").toString(), "Obchodná spoločnosť s ručením, s.r.o.");
    // No box feeds these two fields, so they must be NULL.
    for (const char* pole : {"TelPredCislo", "FaxPredcislo"})
        EXPECT_TRUE(r.value(pole).isNull()) << pole;
    for (const auto& [pole, box] : kZaskrtnutia)
        EXPECT_EQ(r.value(pole).toInt(), zaskrtnute.value(box) ? 1 : 0) << pole.toStdString();
    for (int p = 2; p <= 9; ++p) {
        EXPECT_EQ(r.value(QStringLiteral("Dic%1").arg(p)).toString(), QStringLiteral("202012345%1").arg(p));
        EXPECT_EQ(r.value(QStringLiteral("Ico%1").arg(p)).toString(), QStringLiteral("0012345%1").arg(p))
            << "text with its leading zeros";
    }
    for (const auto& [pole, box] : polia) {
        ASSERT_TRUE(r.contains(pole)) << pole.toStdString();
        if (box == "Edit_057Netto3") {
            EXPECT_TRUE(r.value(pole).isNull()) << "an empty box is no zero";
            continue;
        }
        EXPECT_EQ(r.value(pole).typeId(), QMetaType::Double) << pole.toStdString();
        // Compared without tolerance: the column must give back the very double that the box text
        // parses to.
        EXPECT_EQ(r.value(pole).toDouble(), texty.value(box).toDouble()) << pole.toStdString();
    }
    EXPECT_EQ(r.value("r001Brutto").toDouble(), 0.0);
    EXPECT_EQ(r.value("r145Predch").toDouble(), -0.01);
    // The 40 are 33 texts from kHlavicka, the two unfed dialling code fields and five check marks.
    // Then come a Dic and an Ico for each of pages 2 to 9, and the 446 amounts.
    EXPECT_EQ(40 + 8 * 2 + polia.size(), 502);
}

// One box whose text is no number; name becomes the suffix of the test's name, while box and text
// must both appear in the error message.
struct ZlaSuma {
    const char* name;
    const char* box;
    const char* text;
};

// gtest finds this through the argument's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ZlaSuma& c, std::ostream* os)
{
    *os << c.name;
}

class SvhTlacZlaSuma : public SvhTlacTest, public ::testing::WithParamInterface<ZlaSuma> {};

TEST_P(SvhTlacZlaSuma, StopsNamingTheBoxAndLeavesNoTable)
{
    const ZlaSuma& c = GetParam();
    // Row 001 holds a good amount, so the message has to single out the faulty box and not merely
    // the first one filled.
    svh::Texty texty{{"Edit_001Brutto", "100.00"}, {"Edit_ObchMeno01", "Firma"}, {c.box, c.text}};
    // Only ConvertError is caught; another exception type fails the test. The checks after the
    // block run once the fill has been unwound, when neither a database table nor a child object
    // of the form may remain.
    try {
        svh::naplnitTlac(year.conn(), &form, texty, {});
        FAIL() << "filled";
    } catch (const platform::ConvertError& e) {
        EXPECT_TRUE(e.message().contains(c.box)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(c.text)) << e.message().toStdString();
    }
    EXPECT_EQ(tabuliekTlace(year.conn()), 0);
    EXPECT_TRUE(form.findChildren<WorkTable*>().isEmpty());
}

// The faults lie in a four-column row, in the first two-column row and in the very last field, so
// both row shapes are covered. gtest allows only letters, digits and underscores in the generated
// names.
INSTANTIATE_TEST_SUITE_P(Faults, SvhTlacZlaSuma,
                         ::testing::Values(ZlaSuma{"DecimalComma", "Edit_043Korekcia", "12,50"},
                                           ZlaSuma{"ThousandsSeparator", "Edit_079Bezne", "1 234.00"},
                                           ZlaSuma{"Letters", "Edit_145Predch", "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first table is read only after the second has been filled, so a shared or overwritten table
// would show 2.00 twice.
TEST_F(SvhTlacTest, EveryPrintHasATableOfItsOwn)
{
    WorkTable* prva = svh::naplnitTlac(year.conn(), &form, {{"Edit_001Brutto", "1.00"}}, {});
    WorkTable* druha = svh::naplnitTlac(year.conn(), &form, {{"Edit_001Brutto", "2.00"}}, {});
    // Fourteen digits follow the base name, and an underscore with a number may come after them.
    const QRegularExpression meno(QStringLiteral("^#SuvahaTlac1[0-9]{14}(_[0-9]+)?$"));
    EXPECT_TRUE(meno.match(prva->tableName()).hasMatch()) << prva->tableName().toStdString();
    EXPECT_TRUE(meno.match(druha->tableName()).hasMatch()) << druha->tableName().toStdString();
    EXPECT_NE(prva->tableName(), druha->tableName());
    EXPECT_EQ(riadok(year.conn(), *prva).value("r001Brutto").toDouble(), 1.0);
    EXPECT_EQ(riadok(year.conn(), *druha).value("r001Brutto").toDouble(), 2.0);
    EXPECT_EQ(tabuliekTlace(year.conn()), 2);
}

// ---- the abbreviated print ----------------------------------------------------------------

QList<QVariantMap> riadky(db::Connection& conn, const WorkTable& tabulka)
{
    // SQL promises no row order without ORDER BY; in a freshly filled table rowid gives the order
    // of insertion, which the tests compare with the statement's order.
    db::Query q(conn, QStringLiteral("SELECT * FROM ") + tabulka.sqlName() + QStringLiteral(" ORDER BY rowid"));
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap r;
        for (int i = 0; i < q.columnCount(); ++i)
            r.insert(q.columnNames()[i], q.value(i));
        out << r;
    }
    return out;
}

// Gives the names in the table's own column order, so that a test can compare the whole list and
// notice a moved column.
QStringList stlpceTabulky(const WorkTable& tabulka)
{
    QStringList out;
    for (const WorkColumn& c : tabulka.columns())
        out << c.name;
    return out;
}

// The pattern stops before the digit that tells the three tables of an abbreviated print apart, so
// one count covers them all. As in tabuliekTlace, -1 means that nothing could be read.
int tabuliekSkratenej(db::Connection& conn)
{
    db::Query q(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"));
    q.bind(0, QStringLiteral("#SuvahaTBTable%"));
    return q.next() ? q.asInt(0) : -1;
}

// A row is listed when at least one of its boxes reads as a number other than zero. Its other
// texts are then carried along unchanged, even "abc", while a row with nothing but zeros, blanks
// or letters is left out.
TEST_F(SvhTlacTest, TheAbbreviatedPrintListsOnlyTheRowsThatCarryAnAmount)
{
    struct Case {
        const char* name;
        svh::Texty texty;
        // RiadokC -> the amount texts in the table's field order
        QList<QPair<QString, QStringList>> aktiva;
        QList<QPair<QString, QStringList>> pasiva;
    };
    // Asset amounts are listed as Brutto, Netto2, Korekcia, Netto3, unlike the form's order. Row
    // 03 with a Korekcia of 10.00 is therefore expected as "abc", "", "10.00", "".
    const Case cases[] = {
        {"AllZeroOrEmpty",
         {{"Edit_001Brutto", "0.00"}, {"Edit_001Netto2", ""}, {"Edit_079Bezne", "0.00"}, {"Edit_145Predch", "-0.00"}},
         {},
         {}},
        {"OnlyThePreviousPeriod",
         {{"Edit_030Brutto", "0.00"}, {"Edit_030Korekcia", ""}, {"Edit_030Netto2", "0.00"}, {"Edit_030Netto3", "500.00"},
          {"Edit_099Predch", "7.10"}},
         {{"30", {"0.00", "0.00", "", "500.00"}}},
         {{"99", {"", "7.10"}}}},
        {"NoNumbers",
         {{"Edit_002Brutto", "0.00"}, {"Edit_002Korekcia", ""}, {"Edit_002Netto2", "abc"}, {"Edit_080Bezne", "x"}},
         {},
         {}},
        {"TextBesideAnAmount",
         {{"Edit_003Brutto", "abc"}, {"Edit_003Korekcia", "10.00"}, {"Edit_100Bezne", "-1200.00"},
          {"Edit_100Predch", "abc"}},
         {{"03", {"abc", "", "10.00", ""}}},
         {{"100", {"-1200.00", "abc"}}}},
        {"StatementOrderAcrossGaps",
         {{"Edit_078Netto3", "1.00"}, {"Edit_001Brutto", "2.00"}, {"Edit_040Netto2", "3.00"},
          {"Edit_145Bezne", "4.00"}, {"Edit_079Predch", "5.00"}, {"Edit_101Bezne", "1234567890.12"}},
         {{"01", {"2.00", "", "", ""}}, {"40", {"", "3.00", "", ""}}, {"78", {"", "", "", "1.00"}}},
         {{"79", {"", "5.00"}}, {"101", {"1234567890.12", ""}}, {"145", {"4.00", ""}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const svh::TlacSkratena t = svh::naplnitTlacSkratenu(year.conn(), &form, c.texty, {});
        ASSERT_TRUE(t.hlavicka && t.aktiva && t.pasiva);
        for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva})
            EXPECT_EQ(w->parent(), &form);
        EXPECT_EQ(riadky(year.conn(), *t.hlavicka).size(), 1);
        EXPECT_EQ(stlpceTabulky(*t.aktiva), (QStringList{"Popis", "RiadokC", "Brutto", "Netto2", "Korekcia", "Netto3"}));
        EXPECT_EQ(stlpceTabulky(*t.pasiva), (QStringList{"Popis", "RiadokC", "Bezne", "Predch"}));
        for (const auto& [tabulka, ocakavane] :
             {std::pair{t.aktiva, c.aktiva}, std::pair{t.pasiva, c.pasiva}}) {
            const QList<QVariantMap> r = riadky(year.conn(), *tabulka);
            // Fatal, because the loop below indexes both lists by the same i.
            ASSERT_EQ(r.size(), ocakavane.size());
            // Drops Popis and RiadokC, leaving just the amount columns.
            const QStringList polia = stlpceTabulky(*tabulka).mid(2);
            for (qsizetype i = 0; i < r.size(); ++i) {
                EXPECT_EQ(r[i].value("RiadokC").toString(), ocakavane[i].first);
                EXPECT_EQ(r[i].value("Popis").toString(), svh::popisRiadku(ocakavane[i].first.toInt()));
                // A NULL also turns into an empty text here, so the expected "" covers both an
                // empty text and a NULL.
                QStringList sumy;
                for (const QString& p : polia)
                    sumy << r[i].value(p).toString();
                EXPECT_EQ(sumy, ocakavane[i].second) << ocakavane[i].first.toStdString();
            }
        }
        // Each case removes its tables from the database and its objects from the form before the
        // next one starts. The count of 0 after the loop thus also shows that drop() takes the
        // tables away.
        for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva}) {
            w->drop();
            delete w;
        }
    }
    EXPECT_EQ(tabuliekSkratenej(year.conn()), 0);
}

// Four different amounts in one row expose a mix-up of Netto2 and Korekcia, which stand in the
// opposite order on the form.
TEST_F(SvhTlacTest, EachColumnOfTheAssetTableHoldsItsOwnBox)
{
    const svh::TlacSkratena t = svh::naplnitTlacSkratenu(
        year.conn(), &form,
        {{"Edit_005Brutto", "1.00"}, {"Edit_005Korekcia", "2.00"}, {"Edit_005Netto2", "3.00"}, {"Edit_005Netto3", "4.00"},
         {"Edit_ObchMeno01", "Firma"}, {"Edit_Psc", "811 01"}},
        {{"CheckBox_Riadna", true}});
    const QList<QVariantMap> r = riadky(year.conn(), *t.aktiva);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("Brutto").toString(), "1.00");
    EXPECT_EQ(r[0].value("Korekcia").toString(), "2.00");
    EXPECT_EQ(r[0].value("Netto2").toString(), "3.00");
    EXPECT_EQ(r[0].value("Netto3").toString(), "4.00");
    EXPECT_EQ(r[0].value("RiadokC").toString(), "05");
    const QVariantMap h = riadok(year.conn(), *t.hlavicka);
    // The head table has the 40 page-head fields alone, without the Dic and Ico of the later pages
    // and without amounts.
    EXPECT_EQ(h.size(), 40);
    EXPECT_EQ(h.value("ObchMeno01").toString(), "Firma");
    EXPECT_EQ(h.value("Psc").toString(), "811 01");
    EXPECT_EQ(h.value("CheckBRiadna").toInt(), 1);
    EXPECT_TRUE(h.value("TelPredCislo").isNull());
    const QRegularExpression meno(QStringLiteral("^#SuvahaTBTable([123])[0-9]{14}(_[0-9]+)?$"));
    for (WorkTable* w : {t.hlavicka, t.aktiva, t.pasiva})
        EXPECT_TRUE(meno.match(w->tableName()).hasMatch()) << w->tableName().toStdString();
}

// Captions exist for rows 1 to 145 only, and numbers just outside give an empty text. Short
// numbers have at least two digits, so 1 becomes "01" while 100 stays as it is.
TEST_F(SvhTlacTest, EveryRowHasItsCaptionAndShortNumber)
{
    QSet<QString> rozne;
    for (int r = 1; r <= 145; ++r) {
        EXPECT_FALSE(svh::popisRiadku(r).isEmpty()) << r;
        rozne.insert(svh::popisRiadku(r));
    }
    EXPECT_TRUE(svh::popisRiadku(0).isEmpty());
    EXPECT_TRUE(svh::popisRiadku(146).isEmpty());
    EXPECT_NE(svh::popisRiadku(108), svh::popisRiadku(107));
    EXPECT_EQ(svh::popisRiadku(108), "Ostatné záväzky voči prepojeným účtovným jednotkám (471A, 47XA)");
    EXPECT_EQ(svh::popisRiadku(1), "SPOLU MAJETOK r. 02 + r. 33 + r. 74");
    EXPECT_EQ(svh::popisRiadku(145), "Výnosy budúcich období krátkodobé (384A)");
    EXPECT_GT(svh::popisRiadku(44).size(), 90) << "kept whole";
    EXPECT_EQ(svh::cisloRiadku(1), "01");
    EXPECT_EQ(svh::cisloRiadku(99), "99");
    EXPECT_EQ(svh::cisloRiadku(100), "100");
}

} // namespace
