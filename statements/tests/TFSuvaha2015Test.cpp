// The balance sheet form: its nine pages, the header from the basic
// parameters and the accounting year, the rows from this year's books with
// their sums, which boxes take entries, the keys, the wheel, the size, the
// SK NACE picker, the page pictures, a failing fill and the pre-printed print.
#include "TFSuvaha2015.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "SQLCommandBase.h"
#include "SettingsU.h"
#include "SvhRozlozenie.h"
#include "SvhVypocet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

constexpr const char* kDic = "2020123456";
constexpr const char* kIco = "01234567";

// Small page pictures: the form shows whatever the files hold.
void obrazky(const testsupport::TempProgramFolder& folder)
{
    QDir().mkpath(folder.filePath(QStringLiteral("Images/svh/2014")));
    QImage obraz(20, 30, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    for (int s = 1; s <= svhstrany::kPocetStran; ++s)
        ASSERT_TRUE(obraz.save(folder.filePath(QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp").arg(s)), "BMP"));
}

// One chart account: its opening balance and the turnovers of January.
void ucet(db::Connection& conn, int id, const char* syn, double maDat, double dal, double maDatJan, double dalJan)
{
    conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                  {id, QString::fromLatin1(syn)},
                  {}});
    conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal, %1, %2)"
                                 " VALUES (?, ?, ?, ?, ?, ?)")
                      .arg(sqlcmd::maDatColumn(1), sqlcmd::dalColumn(1)),
                  {id, id, maDat, dal, maDatJan, dalJan},
                  {}});
}

// A character typed into a widget, as the keyboard gives it.
void napisat(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The texts of the pre-printed print's tables now on the connection.
QStringList tlacoveTabulky(testsupport::FormDb& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                       " AND name LIKE '#SuvahaTlac1%' ORDER BY name")))
        out << r.value(QStringLiteral("name")).toString();
    return out;
}

class SuvahaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setClock([] { return QDate(2025, 3, 7); });
        obrazky(db.folder());
        organizacia({});
    }

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The organisation record; the given columns replace the usual ones.
    void organizacia(const QVariantMap& ine)
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        if (!QFile::exists(path))
            ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        QVariantMap zp{{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                       {QStringLiteral("Ico"), QString::fromLatin1(kIco)},
                       {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                       {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                       {QStringLiteral("SupisneCislo"), 1540},
                       {QStringLiteral("OrientacneCislo"), QStringLiteral("12")},
                       {QStringLiteral("Psc"), QStringLiteral("81101")},
                       {QStringLiteral("Obec"), QStringLiteral("Bratislava")},
                       {QStringLiteral("ObchRegist"), QStringLiteral("OR OS Bratislava I, Vložka 123/B")}};
        for (auto it = ine.cbegin(); it != ine.cend(); ++it)
            zp.insert(it.key(), it.value());
        DM_AdsMaster().saveZakladParam(zp);
    }

    // Last year's database: only that its file exists counts.
    void minulyRok()
    {
        const QString path = CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The template of the pre-printed print: one sheet with one amount.
    void sablona()
    {
        db.folder().writeFile(QStringLiteral("DefReporty/2014_svh.xml"), R"(<report name="Suvaha">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5" format="f2">[frxDBDataset1.r001Netto2]</text>
  </band>
</report>
)");
        ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
            .writeString(QStringLiteral("suvaha"), QStringLiteral("suvaha"), QStringLiteral("svh.xml"));
    }

    // The form shown and filled.
    std::unique_ptr<TFSuvaha2015> otvorit(const std::function<void(TFSuvaha2015&)>& predtym = {})
    {
        auto form = std::make_unique<TFSuvaha2015>();
        if (predtym)
            predtym(*form);
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    static QString text(const TFSuvaha2015& form, const QString& name)
    {
        const QLineEdit* e = form.edit(name);
        return e ? e->text() : QStringLiteral("<none>");
    }

    QStringList chyby()
    {
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")) || line.startsWith(QLatin1String("error: ")))
                out << line;
        return out;
    }
};

// ---- the form and its header ------------------------------------------------------------

TEST_F(SuvahaTest, OpensWithItsNinePagesMenuAndBoxesInTheirPlaces)
{
    auto form = otvorit();
    EXPECT_TRUE(form->isFormFilled());
    EXPECT_EQ(form->objectName(), QStringLiteral("TFSuvaha2015"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Súvaha"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form->PageControl1->count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form->PageControl1->tabText(i), QStringLiteral("Strana %1").arg(i + 1));
        EXPECT_EQ(form->PageControl1->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        auto* image = form->findChild<QLabel*>(QStringLiteral("Image%1").arg(i + 1));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->pixmap().isNull());
        auto* box = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str%1").arg(i + 1));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->widget()->size(), QSize(svhstrany::kSirkaStrany, svhstrany::kVyskaStrany));
    }
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form->PageControl1->isEnabled());

    EXPECT_EQ(form->la1->title(), QStringLiteral("Tlač"));
    EXPECT_EQ(form->NTlac1->text(), QStringLiteral("Predtlačená zost."));
    EXPECT_TRUE(form->NTlac1->isEnabled());
    EXPECT_EQ(form->dddd1->text(), QStringLiteral("Skrátena forma"));
    EXPECT_FALSE(form->dddd1->isEnabled());
    EXPECT_EQ(form->Koniec1->text(), QStringLiteral("Koniec"));
    EXPECT_FALSE(form->CheckBox5->isVisible());
    auto* panel = qobject_cast<QLabel*>(form->Panel_IamWork);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Pracujem...."));
    EXPECT_EQ(panel->size(), QSize(317, 72));
    EXPECT_FALSE(panel->isVisible());

    for (const svhstrany::Pole& p : svhstrany::polia()) {
        const QWidget* w = form->findChild<QWidget*>(p.nazov);
        ASSERT_TRUE(w) << p.nazov.toStdString();
        EXPECT_EQ(w->geometry(), p.rect) << p.nazov.toStdString();
    }
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh::stlpce(r)) {
            const ui::FieldEdit* e = form->edit(svh::nazovBoxu(r, stlpec));
            ASSERT_TRUE(e) << r;
            EXPECT_EQ(e->geometry(), svhstrany::polohaRiadku(r, stlpec)) << r;
            EXPECT_TRUE(e->alignment() & Qt::AlignRight) << r;
        }
    const ui::FieldEdit* riadok = form->edit(QStringLiteral("Edit_118Predch"));
    EXPECT_EQ(riadok->font().pixelSize(), 27);
    const auto limit = [&form](const char* name) {
        const auto* v = dynamic_cast<const ui::LimitValidator*>(form->edit(QString::fromLatin1(name))->validator());
        return v ? v->limit() : -1;
    };
    EXPECT_EQ(limit("Edit_043Brutto"), 11);
    EXPECT_EQ(limit("Edit_145Predch"), 11);
    EXPECT_EQ(limit("Edit_Obec"), 31);
    EXPECT_EQ(limit("Edit_DicStr9"), 10);
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(SuvahaTest, HeaderFromTheBasicParametersTheAccountingYearAndToday)
{
    auto form = otvorit();
    const QList<QPair<const char*, const char*>> hlavicka = {
        {"Edit_DanIC", kDic},          {"Edit_ICO", kIco},           {"Edit_DicStr2", kDic},
        {"Edit_IcoStr9", kIco},        {"Edit_ObchMeno01", "Firma s.r.o."}, {"Edit_Ulica", "Hlavná"},
        {"Edit_Cislo", "1540/12"},     {"Edit_Psc", "81101"},        {"Edit_Obec", "Bratislava"},
        {"Edit_OznObchReg1", "OR OS Bratislava I, Vložka 123/B"},
        {"Edit_ZostavenyDen", "07"},   {"Edit_ZostavenyMesiac", "03"}, {"Edit_ZostavenyRok", "25"},
        {"Edit_SKNace01", ""},         {"Edit_TelCislo", ""},         {"Edit_SchvalenyDen", ""},
    };
    for (const auto& [name, value] : hlavicka)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
}

TEST_F(SuvahaTest, StatementDateAndBothPeriodsFollowTheAccountingYear)
{
    struct Case {
        const char* rok;
        const char* bezny;
        const char* predch;
    };
    for (const Case& c : {Case{"2024", "24", "23"}, Case{"2000", "00", "99"}}) {
        SCOPED_TRACE(c.rok);
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        auto form = otvorit();
        const QString b = QString::fromLatin1(c.bezny);
        const QString p = QString::fromLatin1(c.predch);
        EXPECT_EQ((QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")}),
                  (QStringList{"31", "12", b}));
        EXPECT_EQ((QStringList{text(*form, "Edit_MesiacOd"), text(*form, "Edit_RokOd"), text(*form, "Edit_MesiacDo"),
                               text(*form, "Edit_RokDo")}),
                  (QStringList{"01", b, "12", b}));
        EXPECT_EQ((QStringList{text(*form, "Edit_PedObdMesiacOd"), text(*form, "Edit_PedObdRokOd"),
                               text(*form, "Edit_PedObdMesiacDo"), text(*form, "Edit_PedObdRokDo")}),
                  (QStringList{"01", p, "12", p}));
        EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "12", "01", "12"}));
    }
}

struct DvaRiadkyCase {
    const char* name;
    int dlzka;
    const char* druhy; // the second line after the fill; "*" the name's characters 38-74
};

void PrintTo(const DvaRiadkyCase& c, std::ostream* os) { *os << c.name; }

class SuvahaDvaRiadkyTest : public SuvahaTest, public ::testing::WithParamInterface<DvaRiadkyCase> {};

// The name and the register entry take two lines of 37 and lose what goes
// beyond 74; a name that fits one line leaves the second as it was.
TEST_P(SuvahaDvaRiadkyTest, NameAndRegisterInTwoLinesOf37)
{
    const DvaRiadkyCase& c = GetParam();
    QString nazov, register_;
    for (int i = 0; i < c.dlzka; ++i) {
        nazov += QChar(u'a' + i % 26);
        register_ += QChar(u'A' + i % 26);
    }
    organizacia({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("ObchRegist"), register_}});
    auto form = otvorit([](TFSuvaha2015& f) {
        f.edit("Edit_ObchMeno02")->setText(QStringLiteral("Predtým"));
        f.edit("Edit_OznObchReg2")->setText(QStringLiteral("Predtým"));
    });
    const bool vlastny = QByteArray(c.druhy) == "*";
    EXPECT_EQ(text(*form, "Edit_ObchMeno01"), nazov.left(37));
    EXPECT_EQ(text(*form, "Edit_ObchMeno02"), vlastny ? nazov.mid(37, 37) : QString::fromUtf8(c.druhy));
    EXPECT_EQ(text(*form, "Edit_OznObchReg1"), register_.left(37));
    EXPECT_EQ(text(*form, "Edit_OznObchReg2"), vlastny ? register_.mid(37, 37) : QString::fromUtf8(c.druhy));
}

INSTANTIATE_TEST_SUITE_P(Cases, SuvahaDvaRiadkyTest,
                         ::testing::Values(DvaRiadkyCase{"Of37", 37, "Predtým"}, DvaRiadkyCase{"Of38", 38, "*"},
                                           DvaRiadkyCase{"Of80", 80, "*"}));

TEST_F(SuvahaTest, HouseNumberFromBothNumbersOrTheEarlierText)
{
    struct Case {
        QVariant supisne;
        const char* orientacne;
        const char* cislo;
    };
    const Case cases[] = {{345, "12", "345/12"}, {QVariant(), "12", "/12"}, {345, "", "345"}, {QVariant(), "", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cislo);
        organizacia({{QStringLiteral("SupisneCislo"), c.supisne},
                     {QStringLiteral("OrientacneCislo"), QString::fromLatin1(c.orientacne)}});
        auto form = otvorit([](TFSuvaha2015& f) { f.edit("Edit_Cislo")->setText(QStringLiteral("9")); });
        EXPECT_EQ(text(*form, "Edit_Cislo"), QString::fromLatin1(c.cislo));
    }
}

// ---- which boxes take entries -------------------------------------------------------------

class SuvahaPovolenieTest : public SuvahaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SuvahaPovolenieTest, ThePreviousPeriodIsTypedOnlyWithoutLastYearsDatabase)
{
    const bool sMinulymRokom = GetParam();
    if (sMinulymRokom)
        minulyRok();
    auto form = otvorit();
    EXPECT_EQ(form->maPredchadzajuciRok(), sMinulymRokom);
    const QList<QPair<const char*, bool>> povolene = {
        {"Edit_004Netto3", !sMinulymRokom}, {"Edit_110Predch", !sMinulymRokom}, {"Edit_015Netto3", !sMinulymRokom},
        {"Edit_003Netto3", false},          {"Edit_100Predch", false},          {"Edit_001Brutto", false},
        {"Edit_004Brutto", true},           {"Edit_004Korekcia", true},         {"Edit_110Bezne", true},
        {"Edit_020Korekcia", true},         {"Edit_DanIC", false},              {"Edit_ICO", false},
        {"Edit_DicStr5", false},            {"Edit_IcoStr9", false},            {"Edit_Ulica", true},
    };
    for (const auto& [name, enabled] : povolene)
        EXPECT_EQ(form->edit(QString::fromLatin1(name))->isEnabled(), enabled) << name;
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh::stlpce(r)) {
            const ui::FieldEdit* e = form->edit(svh::nazovBoxu(r, stlpec));
            // Every amount is shown, none typed for now.
            EXPECT_TRUE(e->isReadOnly()) << r;
            if (svh::jeSucet(r) || stlpec == QLatin1String("Netto2"))
                EXPECT_FALSE(e->isEnabled()) << r;
        }
    for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo",
                          "Edit_RokDo", "Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Cislo", "Edit_Psc", "Edit_Obec",
                          "Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok", "Edit_PedObdMesiacOd",
                          "Edit_PedObdRokDo"})
        EXPECT_TRUE(form->edit(QString::fromLatin1(n))->isReadOnly()) << n;
    for (const char* n : {"Edit_Ulica", "Edit_SKNace01", "Edit_OznObchReg1", "Edit_TelCislo", "Edit_Mail",
                          "Edit_SchvalenyDen"})
        EXPECT_FALSE(form->edit(QString::fromLatin1(n))->isReadOnly()) << n;
    EXPECT_TRUE(form->BitBtn_DanUrad->isEnabled());
    const QList<QPair<const char*, bool>> druhy = {{"CheckBox_Riadna", true},      {"CheckBox_Zost", true},
                                                  {"CheckBox_Mimoriadna", false}, {"CheckBox_Schv", false},
                                                  {"CheckBox_Priebezna", false}};
    for (const auto& [name, ticked] : druhy) {
        auto* c = form->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(c) << name;
        EXPECT_TRUE(c->isEnabled()) << name;
        EXPECT_EQ(c->isChecked(), ticked) << name;
    }
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv"))->click();
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv"))->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Cases, SuvahaPovolenieTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("WithLastYear") : std::string("WithoutLastYear");
                         });

struct PisanieCase {
    const char* name;
    const char* edit;
    const char* napisane; // typed key by key into the empty box
    const char* vlozene;  // then pasted at the end
    const char* vysledok;
};

void PrintTo(const PisanieCase& c, std::ostream* os) { *os << c.name; }

class SuvahaPisanieTest : public SuvahaTest, public ::testing::WithParamInterface<PisanieCase> {};

TEST_P(SuvahaPisanieTest, WhatAnEditLeavesDecides)
{
    const PisanieCase& c = GetParam();
    auto form = otvorit();
    QLineEdit* e = form->edit(QString::fromLatin1(c.edit));
    e->clear();
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->end(false);
    napisat(e, QString::fromUtf8(c.napisane));
    if (*c.vlozene) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.vlozene));
        e->paste();
    }
    EXPECT_EQ(e->text(), QString::fromUtf8(c.vysledok));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaPisanieTest,
    ::testing::Values(PisanieCase{"LetterIntoADigitBox", "Edit_SchvalenyDen", "1a2", "", "12"},
                      PisanieCase{"PointIntoADigitBox", "Edit_SchvalenyDen", "1.", "", "1"},
                      PisanieCase{"TwoDigitsAtMost", "Edit_SchvalenyMesiac", "123", "", "12"},
                      PisanieCase{"PastedDigits", "Edit_SchvalenyRok", "", "25", "25"},
                      PisanieCase{"PastedLetterRefused", "Edit_SchvalenyRok", "2", "x", "2"},
                      PisanieCase{"AnythingIntoTheStreet", "Edit_Ulica", "Nová 1", "/a", "Nová 1/a"},
                      PisanieCase{"SkNaceThirdPartOneCharacter", "Edit_SKNace03", "12", "", "1"}));

TEST_F(SuvahaTest, AnAmountBoxTakesWhatReadsAsANumber)
{
    auto form = otvorit();
    ui::FieldEdit* e = form->edit("Edit_005Brutto");
    ASSERT_EQ(e->text(), QStringLiteral("0.00"));
    struct Case {
        const char* text; // what an edit of "0.00" leaves
        bool prijate;
    };
    for (const Case& c : {Case{"-", true}, Case{"10.00", true}, Case{"0.0", true}, Case{"", true},
                          Case{"0.0x0", false}, Case{"x", false}, Case{"1,5", false},
                          Case{"12345678.00", true}, Case{"123456789.00", false}}) {
        QString t = QString::fromLatin1(c.text);
        int pos = int(t.size());
        EXPECT_EQ(e->validator()->validate(t, pos) != QValidator::Invalid, c.prijate) << c.text;
    }
}

// ---- the rows ------------------------------------------------------------------------------

TEST_F(SuvahaTest, TheBooksFillEveryRowAndTheSumsBalance)
{
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    ucet(db.conn(), 2, "411", 0, 1000, 0, 0);
    ucet(db.conn(), 3, "321", 0, 0, 0, 500);
    auto form = otvorit();
    const QList<QPair<const char*, const char*>> riadky = {
        {"Edit_057Brutto", "1500.00"}, {"Edit_057Korekcia", "0.00"}, {"Edit_057Netto2", "1500.00"},
        {"Edit_057Netto3", "1000.00"}, {"Edit_001Netto2", "1500.00"}, {"Edit_001Netto3", "1000.00"},
        {"Edit_082Bezne", "1000.00"},  {"Edit_082Predch", "1000.00"}, {"Edit_079Bezne", "1500.00"},
        {"Edit_079Predch", "1000.00"}, {"Edit_058Brutto", "0.00"},
    };
    for (const auto& [name, value] : riadky)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
    // Every amount, sum or not, shown with two decimals.
    const QRegularExpression format00(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh::stlpce(r)) {
            const QString nazov = svh::nazovBoxu(r, stlpec);
            EXPECT_TRUE(format00.match(text(*form, nazov)).hasMatch())
                << nazov.toStdString() << " " << text(*form, nazov).toStdString();
        }
    for (int s = 2; s <= 9; ++s) {
        EXPECT_EQ(text(*form, QStringLiteral("Edit_DicStr%1").arg(s)), QString::fromLatin1(kDic)) << s;
        EXPECT_EQ(text(*form, QStringLiteral("Edit_IcoStr%1").arg(s)), QString::fromLatin1(kIco)) << s;
    }
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(SuvahaTest, RowsShowTwoDecimalsAsTheyChangeOnlyUntilTheFirstFill)
{
    TFSuvaha2015 form;
    EXPECT_FALSE(form.isFormFilled());
    form.edit("Edit_005Brutto")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_005Brutto")->text(), QStringLiteral("12.00"));
    form.edit("Edit_SchvalenyDen")->setText(QStringLiteral("5"));
    EXPECT_EQ(form.edit("Edit_SchvalenyDen")->text(), QStringLiteral("5"));
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isFormFilled());
    form.edit("Edit_005Brutto")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_005Brutto")->text(), QStringLiteral("12"));
}

TEST_F(SuvahaTest, ALeftRowBoxShowsItsAmountWithTwoDecimals)
{
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{"1.5", "1.50"}, Case{"7.", "7.00"}, Case{"10.555", "10.56"}, Case{"abc", "0.00"},
                          Case{"-", "0.00"}}) {
        testsupport::leaveEdit(form->edit("Edit_005Brutto"), QString::fromLatin1(c.text), form->edit("Edit_006Brutto"));
        EXPECT_EQ(text(*form, "Edit_005Brutto"), QString::fromLatin1(c.shown)) << c.text;
    }
    EXPECT_EQ(form->edit("Edit_005Brutto")->state(), ui::FieldEdit::State::Normal);
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(SuvahaTest, ALaterShowingRefillsNothing)
{
    ucet(db.conn(), 1, "311", 1000, 0, 0, 0);
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    auto form = otvorit();
    QLineEdit* nace = form->edit("Edit_SKNace01");
    nace->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    nace->selectAll();
    napisat(nace, QStringLiteral("62"));
    form->edit("Edit_057Brutto")->setText(QStringLiteral("7"));
    ucet(db.conn(), 2, "311", 500, 0, 0, 0);
    // The picker closed without a choice, and the form shown again.
    testsupport::answerListPicker(QStringLiteral("Code"), QVariant());
    form->BitBtn_DanUrad->click();
    form->hide();
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(text(*form, "Edit_SKNace01"), QStringLiteral("62"));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("7"));
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QStringLiteral("1000.00"));
    EXPECT_TRUE(chyby().isEmpty());
}

struct ZlyhanieCase {
    const char* name;
    const char* pokazenie; // SQL; empty: the organisation cannot be read
    const char* stopa;
};

void PrintTo(const ZlyhanieCase& c, std::ostream* os) { *os << c.name; }

class SuvahaZlyhanieTest : public SuvahaTest, public ::testing::WithParamInterface<ZlyhanieCase> {};

// A failing fill is shown with its trail while the form is still busy; then
// the form is usable again.
TEST_P(SuvahaZlyhanieTest, AFailingFillIsShownWithItsTrailAndTheFormStaysUsable)
{
    const ZlyhanieCase& c = GetParam();
    if (*c.pokazenie)
        db.exec(QString::fromLatin1(c.pokazenie));
    else
        DM_AdsMaster().adsDisconnect();
    auto form = std::make_unique<TFSuvaha2015>();
    bool zaneprazdneny = false;
    testsupport::answerDialog([&](QDialog&) {
        zaneprazdneny = form->Panel_IamWork->isVisible() && !form->PageControl1->isEnabled();
    });
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QString::fromLatin1(c.stopa))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    EXPECT_TRUE(zaneprazdneny);
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isFormFilled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaZlyhanieTest,
    ::testing::Values(ZlyhanieCase{"Header", "", " >>TFSuvaha2015.fillTabSheet1"},
                      ZlyhanieCase{"RowRules", "DROP TABLE tbVykaz", " >>TFSuvaha2015.fillTabSheet2"},
                      ZlyhanieCase{"Chart", "DROP TABLE tbRozpocUcty", " >>TFSuvaha2015.fillTabSheet2"}));

TEST_F(SuvahaTest, AMissingFirstPictureIsToldOnceAndTheFormStillOpens)
{
    ASSERT_TRUE(QDir(db.folder().filePath(QStringLiteral("Images/svh"))).removeRecursively());
    TFSuvaha2015 form;
    QString dic;
    testsupport::answerDialog([&dic](QDialog& dialog) {
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        auto& f = static_cast<TFSuvaha2015&>(dialog);
        dic = f.edit("Edit_DicStr2")->text();
        f.Koniec1->trigger();
    });
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_EQ(dic, QString::fromLatin1(kDic));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58)
                               + QStringLiteral("!!!Kód riešenia:058"),
                           QStringLiteral("TFSuvaha2015: ")}));
}

// ---- keys, wheel, size, picker -------------------------------------------------------------

struct KlavesCase {
    const char* name;
    const char* od;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* kam;
};

void PrintTo(const KlavesCase& c, std::ostream* os) { *os << c.name; }

class SuvahaKlavesTest : public SuvahaTest, public ::testing::WithParamInterface<KlavesCase> {};

TEST_P(SuvahaKlavesTest, KeysMoveBetweenTheBoxes)
{
    const KlavesCase& c = GetParam();
    auto form = otvorit();
    db.takeShown();
    QLineEdit* od = form->edit(QString::fromLatin1(c.od));
    od->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    testsupport::pressKey(od, c.key, c.modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->edit(QString::fromLatin1(c.kam)));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(db.takeShown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaKlavesTest,
    ::testing::Values(KlavesCase{"Enter", "Edit_Den01", Qt::Key_Return, Qt::NoModifier, "Edit_Mesiac01"},
                      KlavesCase{"Down", "Edit_Den01", Qt::Key_Down, Qt::NoModifier, "Edit_Mesiac01"},
                      KlavesCase{"ShiftEnterStays", "Edit_Den01", Qt::Key_Return, Qt::ShiftModifier, "Edit_Den01"},
                      KlavesCase{"CtrlDownStays", "Edit_Den01", Qt::Key_Down, Qt::ControlModifier, "Edit_Den01"},
                      KlavesCase{"Up", "Edit_Mesiac01", Qt::Key_Up, Qt::NoModifier, "Edit_Den01"},
                      KlavesCase{"EscapeBack", "Edit_Mesiac01", Qt::Key_Escape, Qt::NoModifier, "Edit_Den01"}));

TEST_F(SuvahaTest, EscapeLeavesABoxUncheckedButShownAndClosesAtTheTabs)
{
    auto form = otvorit();
    db.takeShown();
    form->PageControl1->setCurrentIndex(1);
    ui::FieldEdit* riadok = form->edit("Edit_005Brutto");
    riadok->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(riadok->state(), ui::FieldEdit::State::Focused);
    riadok->setText(QStringLiteral("2.5"));
    testsupport::pressKey(riadok, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), riadok);
    EXPECT_EQ(riadok->text(), QStringLiteral("2.50"));
    EXPECT_EQ(riadok->state(), ui::FieldEdit::State::Normal);
    EXPECT_TRUE(form->isVisible());

    form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
    testsupport::pressKey(form->PageControl1->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(SuvahaTest, WheelScrolls100PixelsPer120OfDelta)
{
    auto form = otvorit();
    form->resize(1000, 700);
    form->PageControl1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str3"))->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 400);
    QWidget* nad = form->edit("Edit_020Brutto");
    const auto koliesko = [nad](int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, nad->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(nad, &event);
    };
    struct Krok {
        int delta;
        int poloha;
    };
    for (const Krok& k : {Krok{-120, 100}, Krok{-240, 300}, Krok{120, 200}, Krok{-60, 200}, Krok{-60, 300}}) {
        koliesko(k.delta);
        EXPECT_EQ(bar->value(), k.poloha) << k.delta;
    }
    EXPECT_EQ(form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str1"))->verticalScrollBar()->value(), 0);
}

TEST_F(SuvahaTest, PagesAreCentredAndANarrowFormKeepsAMargin)
{
    TFSuvaha2015 form;
    form.setWindowState(Qt::WindowNoState);
    struct Case {
        int sirka;
        int vyska;
        QRect pages;
        int checkBox;
    };
    for (const Case& c : {Case{1000, 700, QRect(10, 0, 980, 640), 493}, Case{1400, 900, QRect(100, 0, 1200, 840), 583},
                          Case{1200, 800, QRect(0, 0, 1200, 740), 483}}) {
        SCOPED_TRACE(c.sirka);
        form.resize(c.sirka, c.vyska);
        form.FormResize();
        EXPECT_EQ(form.PageControl1->geometry(), c.pages);
        EXPECT_EQ(form.CheckBox5->pos(), QPoint(c.checkBox, 3));
    }
}

TEST_F(SuvahaTest, SkNacePickerSplitsTheCodeIntoItsBoxes)
{
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                           " (1, '62.01', 'Počítačové programovanie'),"
                           " (2, '62.01.0', 'Počítačové programovanie')"));
    auto form = otvorit();
    const auto kod = [&form] {
        return QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"), text(*form, "Edit_SKNace03")};
    };
    struct Case {
        QVariant vyber;
        QStringList kod;
    };
    const Case cases[] = {{QStringLiteral("62.01.0"), {"62", "01", "0"}},
                          {QStringLiteral("62.01"), {"62", "01", ""}},
                          {QVariant(), {"62", "01", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vyber.toString().toStdString());
        QStringList log;
        testsupport::answerListPicker(QStringLiteral("Code"), c.vyber, &log);
        form->BitBtn_DanUrad->click();
        EXPECT_EQ(log.size(), 1);
        EXPECT_EQ(kod(), c.kod);
    }
    EXPECT_TRUE(chyby().isEmpty());
}

// ---- the pre-printed print -------------------------------------------------------------------

TEST_F(SuvahaTest, ThePrintRecomputesTheSumsAndReplacesItsTable)
{
    sablona();
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    auto form = otvorit();
    db.takeShown();
    // A leaf changed without its sums following, and a stale sum.
    form->edit("Edit_004Brutto")->setText(QStringLiteral("100.00"));
    form->edit("Edit_001Netto2")->setText(QStringLiteral("5.00"));
    form->NTlac1->trigger();
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QStringLiteral("1600.00"));
    EXPECT_EQ(text(*form, "Edit_079Bezne"), QStringLiteral("1600.00"));
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Súvaha")});
    const QStringList prva = tlacoveTabulky(db);
    ASSERT_EQ(prva.size(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT r001Netto2 FROM temp.\"%1\"").arg(prva[0])).toDouble(), 1600.0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM temp.\"%1\"").arg(prva[0])).toInt(), 1);

    form->NTlac1->trigger();
    const QStringList druha = tlacoveTabulky(db);
    ASSERT_EQ(druha.size(), 1);
    EXPECT_NE(druha, prva);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Súvaha")});
}

TEST_F(SuvahaTest, ThePrintOpensTheDesignerOnlyInDesignModeWithCheckBox5Ticked)
{
    sablona();
    struct Case {
        bool navrh;
        bool zaskrtnuty;
        const char* kind;
    };
    for (const Case& c : {Case{false, true, "preview"}, Case{true, false, "preview"}, Case{true, true, "designer"}}) {
        SCOPED_TRACE(c.kind);
        CSettings::writeBool(settings::TlacoveZostavyEdit, c.navrh);
        auto form = otvorit();
        EXPECT_EQ(form->CheckBox5->isVisible(), c.navrh);
        form->CheckBox5->setChecked(c.zaskrtnuty);
        db.takeShown();
        form->NTlac1->trigger();
        EXPECT_EQ(db.takeShownKinds(), QStringList{QString::fromLatin1(c.kind)});
    }
}

TEST_F(SuvahaTest, APrintWithoutTheFirstPictureToldItAndStillOpens)
{
    sablona();
    auto form = otvorit();
    QFile::remove(db.folder().filePath(QStringLiteral("Images/svh/2014/2014_svh-str1.bmp")));
    db.takeShown();
    form->NTlac1->trigger();
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58)
                               + QStringLiteral("!!!Kód riešenia:058"),
                           QStringLiteral("preview: Súvaha")}));
}

TEST_F(SuvahaTest, APrintWithoutItsTemplateIsToldAndOpensNothing)
{
    auto form = otvorit();
    db.takeShown();
    form->NTlac1->trigger();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("TFSuvaha2015.NTlac1Click"))) << shown[0].toStdString();
}

} // namespace
