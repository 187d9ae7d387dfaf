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

const QList<QPair<QString, QString>> kZaskrtnutia{{"CheckBRiadna", "CheckBox_Riadna"},
                                                  {"CheckBMimoriadna", "CheckBox_Mimoriadna"},
                                                  {"CheckBZostavena", "CheckBox_Zost"},
                                                  {"CheckBSchvalena", "CheckBox_Schv"},
                                                  {"CheckBpriebezna", "CheckBox_Priebezna"}};

// The amount fields of every row and their boxes.
QList<QPair<QString, QString>> sumy()
{
    QList<QPair<QString, QString>> out;
    for (int r = 1; r <= 145; ++r) {
        const QStringList stlpce = r <= 78 ? QStringList{"Brutto", "Korekcia", "Netto2", "Netto3"}
                                           : QStringList{"Bezne", "Predch"};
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
    EXPECT_TRUE(q.next());
    for (int i = 0; i < q.columnCount(); ++i)
        out.insert(q.columnNames()[i], q.value(i));
    EXPECT_FALSE(q.next()) << "one row";
    return out;
}

int tabuliekTlace(db::Connection& conn)
{
    db::Query q(conn, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"));
    q.bind(0, QStringLiteral("#SuvahaTlac1%"));
    return q.next() ? q.asInt(0) : -1;
}

class SvhTlacTest : public testsupport::YearDbTest {
protected:
    QObject form;
};

TEST_F(SvhTlacTest, EveryFieldHoldsItsBox)
{
    svh::Texty texty;
    for (qsizetype i = 0; i < kHlavicka.size(); ++i)
        texty.insert(kHlavicka[i].second, QString::number(i % 10));
    texty.insert("Edit_DanIC", "2020123456");
    texty.insert("Edit_ICO", "01234567");
    texty.insert("Edit_ObchMeno01", "Obchodná spoločnosť s ručením, s.r.o.");
    texty.insert("Edit_Ulica", QString(40, QChar(u'Ž'))); // longer than its field
    texty.insert("Edit_Mail", "uctaren@firma.sk");
    QHash<QString, bool> zaskrtnute{{"CheckBox_Riadna", true}, {"CheckBox_Zost", true}, {"CheckBox_Priebezna", false}};
    for (int p = 2; p <= 9; ++p) {
        texty.insert(QStringLiteral("Edit_DicStr%1").arg(p), QStringLiteral("202012345%1").arg(p));
        texty.insert(QStringLiteral("Edit_IcoStr%1").arg(p), QStringLiteral("0012345%1").arg(p));
    }
    std::mt19937 nahoda(20241231);
    std::uniform_int_distribution<int> centy(-99999999, 99999999);
    const QList<QPair<QString, QString>> polia = sumy();
    for (const auto& [pole, box] : polia)
        texty.insert(box, QString::number(centy(nahoda) / 100.0, 'f', 2));
    texty.insert("Edit_001Brutto", "0.00");
    texty.insert("Edit_057Netto3", "");
    texty.insert("Edit_145Predch", "-0.01");

    WorkTable* tabulka = svh::naplnitTlac(year.conn(), &form, texty, zaskrtnute);
    ASSERT_NE(tabulka, nullptr);
    EXPECT_EQ(tabulka->parent(), &form);
    const QVariantMap r = riadok(year.conn(), *tabulka);
    ASSERT_EQ(r.size(), 502);

    for (const auto& [pole, box] : kHlavicka) {
        ASSERT_TRUE(r.contains(pole)) << pole.toStdString();
        const int sirka = tabulka->column(pole)->width;
        EXPECT_EQ(r.value(pole).toString(), texty.value(box).left(sirka)) << pole.toStdString();
    }
    EXPECT_EQ(r.value("Ico").toString(), "01234567");
    EXPECT_EQ(r.value("Ulica").toString(), QString(37, QChar(u'Ž')));
    EXPECT_EQ(r.value("ObchMeno01").toString(), "Obchodná spoločnosť s ručením, s.r.o.");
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
        EXPECT_EQ(r.value(pole).toDouble(), texty.value(box).toDouble()) << pole.toStdString();
    }
    EXPECT_EQ(r.value("r001Brutto").toDouble(), 0.0);
    EXPECT_EQ(r.value("r145Predch").toDouble(), -0.01);
    EXPECT_EQ(40 + 8 * 2 + polia.size(), 502);
}

struct ZlaSuma {
    const char* name;
    const char* box;
    const char* text;
};

void PrintTo(const ZlaSuma& c, std::ostream* os)
{
    *os << c.name;
}

class SvhTlacZlaSuma : public SvhTlacTest, public ::testing::WithParamInterface<ZlaSuma> {};

TEST_P(SvhTlacZlaSuma, StopsNamingTheBoxAndLeavesNoTable)
{
    const ZlaSuma& c = GetParam();
    svh::Texty texty{{"Edit_001Brutto", "100.00"}, {"Edit_ObchMeno01", "Firma"}, {c.box, c.text}};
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

INSTANTIATE_TEST_SUITE_P(Faults, SvhTlacZlaSuma,
                         ::testing::Values(ZlaSuma{"DecimalComma", "Edit_043Korekcia", "12,50"},
                                           ZlaSuma{"ThousandsSeparator", "Edit_079Bezne", "1 234.00"},
                                           ZlaSuma{"Letters", "Edit_145Predch", "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SvhTlacTest, EveryPrintHasATableOfItsOwn)
{
    WorkTable* prva = svh::naplnitTlac(year.conn(), &form, {{"Edit_001Brutto", "1.00"}}, {});
    WorkTable* druha = svh::naplnitTlac(year.conn(), &form, {{"Edit_001Brutto", "2.00"}}, {});
    const QRegularExpression meno(QStringLiteral("^#SuvahaTlac1[0-9]{14}(_[0-9]+)?$"));
    EXPECT_TRUE(meno.match(prva->tableName()).hasMatch()) << prva->tableName().toStdString();
    EXPECT_TRUE(meno.match(druha->tableName()).hasMatch()) << druha->tableName().toStdString();
    EXPECT_NE(prva->tableName(), druha->tableName());
    EXPECT_EQ(riadok(year.conn(), *prva).value("r001Brutto").toDouble(), 1.0);
    EXPECT_EQ(riadok(year.conn(), *druha).value("r001Brutto").toDouble(), 2.0);
    EXPECT_EQ(tabuliekTlace(year.conn()), 2);
}

} // namespace
