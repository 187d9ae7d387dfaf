// The balance sheet form: its nine pages, the header from the basic
// parameters and the accounting year, the rows from this year's books with
// their sums, which boxes take entries, the keys, the wheel, the size, the
// SK NACE picker, the page pictures, a failing fill, the INI files, what
// leaving a box does (header checks, sums, the period) and the pre-printed
// print.
#include "TFSuvaha2015.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "FileModes.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SettingsU.h"
#include "SvhRozlozenie.h"
#include "SvhVypocet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>

// gtest picks up this overload through argument-dependent lookup, because QString and this
// function both live in the global namespace. Moved into the unnamed namespace below, it would not
// be found that way, and a failed comparison would print the string as something other than
// readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Joins the list into one line, so a failed comparison of shown messages reads as {"first |
// second"} and the order of the messages stays visible.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// The tax number and the IČO of the organisation record that organizacia writes, which the header
// boxes must show. The INI file names are built from testsupport::FormDb::kIco instead, written
// out as 12345678 in the literal file names below, so the two numbers must not be swapped. kIco
// begins with a zero and therefore has to stay text.
constexpr const char* kDic = "2020123456";
constexpr const char* kIco = "01234567";

// Small page pictures: the form shows whatever the files hold.
void obrazky(const testsupport::TempProgramFolder& folder)
{
    // A failed ASSERT_TRUE returns from this helper alone: SetUp goes on to organizacia, and gtest
    // then skips the body of the test because a fatal failure was recorded.
    QDir().mkpath(folder.filePath(QStringLiteral("Images/svh/2014")));
    QImage obraz(20, 30, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    // The pages are counted from 1, as in the file names: s = 1 writes 2014_svh-str1.bmp. The
    // count comes from svhstrany, the same place the tests that copy or measure the pictures take
    // it from.
    for (int s = 1; s <= svhstrany::kPocetStran; ++s)
        ASSERT_TRUE(obraz.save(folder.filePath(QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp").arg(s)), "BMP"));
}

// One chart account: its opening balance and the turnovers of January.
void ucet(db::Connection& conn, int id, const char* syn, double maDat, double dal, double maDatJan, double dalJan)
{
    // The one id serves as the key of the opening account, as the key of its chart row and as the
    // link between the two, so each call within a test needs a new id. The analytic part is fixed
    // to 000, which is why messages name such an account as 311/000.
    conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                  {id, QString::fromLatin1(syn)},
                  {}});
    // Column names cannot be bound as SQL parameters, so the January columns are put in as text
    // while the values go through the question marks. With ucet(conn, 1, "311", 1000, 0, 500, 0)
    // the current period ends at 1000 + 500 = 1500, while the previous period, without last year's
    // database, takes the opening 1000 alone.
    conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal, %1, %2)"
                                 " VALUES (?, ?, ?, ?, ?, ?)")
                      .arg(sqlcmd::maDatColumn(1), sqlcmd::dalColumn(1)),
                  {id, id, maDat, dal, maDatJan, dalJan},
                  {}});
}

// The turnovers of one month of a chart account.
void obrat(db::Connection& conn, int id, int mesiac, double maDat, double dal)
{
    // Sets the two amounts of the month, it does not add to them: obrat(conn, 1, 1, 100, 0) after
    // a January of 500 leaves 100. The account must have been made by ucet with the same id
    // before, since an UPDATE that matches no row changes nothing and reports nothing.
    conn.execute({QStringLiteral("UPDATE tbUctOsnova SET %1 = ?, %2 = ? WHERE ID = ?")
                      .arg(sqlcmd::maDatColumn(mesiac), sqlcmd::dalColumn(mesiac)),
                  {maDat, dal, id},
                  {}});
}

// A character typed into a widget, as the keyboard gives it.
void napisat(QWidget* target, const QString& text)
{
    // Goes through key events and not through setText, because QLineEdit asks its validator about
    // typed and pasted text but not about text set by the program. A character the validator
    // refuses simply does not arrive, and the loop goes on with the next one.
    for (const QChar c : text) {
        // Qt's key codes for letters are those of the capitals, so 'a' is sent with the code of
        // 'A' while the event's text keeps the small letter that ends up in the box.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and leaves ownership with the caller, so an event on the
        // stack is enough here; postEvent would need one on the heap.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The texts of the pre-printed print's tables now on the connection.
QStringList tlacoveTabulky(testsupport::FormDb& db)
{
    // Temporary tables are listed in temp.sqlite_master and belong to one connection, so the query
    // has to run on the connection the form prints through. The order by name makes two results
    // comparable as lists.
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                       " AND name LIKE '#SuvahaTlac1%' ORDER BY name")))
        out << r.value(QStringLiteral("name")).toString();
    return out;
}

// The protocol of what the books and the rows disagree on (one-sided test
// books make row 100 differ from the result of the books): not what the
// print and refill tests look at.
QStringList bezPokrytia(QStringList shown)
{
    // The list is taken by value and pruned in place, so a call such as
    // bezPokrytia(db.takeShown()) can work on a temporary. From "Pokrytie: ..." and "preview:
    // Súvaha" only the second is left.
    shown.removeIf([](const QString& s) { return s.startsWith(QLatin1String("Pokrytie")); });
    return shown;
}

// Shared ground of the suites below, the parameterised ones included: a fixed today, page
// pictures, and an organisation record in the master database. The helpers split into three kinds:
// those that prepare files and books (minulyRok, sablona, sablonaSkratena), those that open the
// form (otvorit), and those that read back what it shows, stores or prints. What the form reads at
// its opening must be prepared before otvorit is called.
class SuvahaTest : public testsupport::FormTest {
protected:
    // The pictures must be there before a form is constructed, and the organisation record before
    // it is shown, because the first showing fills the header from it.
    void SetUp() override
    {
        // Today is fixed to 7 March 2025, which the header test expects as "07", "03" and "25".
        // The year differs from the accounting year 2024 on purpose of the checks: the date of
        // compiling and the date of the statement cannot be mistaken for one another.
        CGlobalVar::instance().setClock([] { return QDate(2025, 3, 7); });
        obrazky(db.folder());
        organizacia({});
    }

    // organizacia connects again for the next test, whose folder has its own Master.add. The call
    // also has to cope with a connection that is already closed, since one case of the failing
    // fills disconnects in its body.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The organisation record; the given columns replace the usual ones.
    void organizacia(const QVariantMap& ine)
    {
        // organizacia runs once from SetUp and again from tests that need other values. The file
        // is created the first time and kept after that, so a second call just writes the record
        // anew.
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        if (!QFile::exists(path))
            ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        // The usual values, chosen so that the header test can trace each one: 1540 and "12" give
        // the house number "1540/12", and the name and the register entry both fit into one line
        // of 37 characters.
        QVariantMap zp{{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                       {QStringLiteral("Ico"), QString::fromLatin1(kIco)},
                       {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                       {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                       {QStringLiteral("SupisneCislo"), 1540},
                       {QStringLiteral("OrientacneCislo"), QStringLiteral("12")},
                       {QStringLiteral("Psc"), QStringLiteral("81101")},
                       {QStringLiteral("Obec"), QStringLiteral("Bratislava")},
                       {QStringLiteral("ObchRegist"), QStringLiteral("OR OS Bratislava I, Vložka 123/B")}};
        // QMap::insert replaces the value of a key that is already there, so a test names just the
        // columns it changes. An invalid QVariant passed for SupisneCislo takes the number away
        // instead of leaving 1540.
        for (auto it = ine.cbegin(); it != ine.cend(); ++it)
            zp.insert(it.key(), it.value());
        DM_AdsMaster().saveZakladParam(zp);
    }

    // Last year's database: a file SQLite reads that names the organisation
    // by its IČO and last year as its own is enough.
    void minulyRok(const QString& ico = QString::fromLatin1(testsupport::FormDb::kIco),
                   const QVariant& rok = 2023)
    {
        // The path is asked from CGlobalVar, as the tests on a damaged or linked database do, so
        // that the file lies exactly where the form looks for the year 2023, the one before the
        // accounting year 2024.
        const QString path = CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The connection is local to the helper and gone when it returns, before the test opens
        // the form on the file.
        db::Connection c(path, db::OpenMode::Create);
        // tbUctOsnova is created without rows, so last year's books give 0.00 for the previous
        // period. The tests below rely on this when a typed 250.00 is replaced by "teraz 0.00".
        c.exec(QStringLiteral("CREATE TABLE tbUctOsnova (ID INTEGER); CREATE TABLE tbOrg (ID INTEGER, Ico TEXT);"
                              " CREATE TABLE tbUctObdRok (ID INTEGER, UctRok INTEGER)"));
        // The IČO and the year are parameters because the form compares both: a test passes
        // 87654321 or 2022 to make the database belong to another organisation or another year,
        // and the form then treats it as not usable.
        c.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {ico}, {}});
        c.execute({QStringLiteral("INSERT INTO tbUctObdRok (ID, UctRok) VALUES (1, ?)"), {rok}, {}});
    }

    // The template of the pre-printed print: one sheet with one amount.
    void sablona()
    {
        // The sheet prints the one field r001Netto2, so the template depends on a column of that
        // name in the print's table. The file is called 2014_svh.xml while the INI entry below
        // says svh.xml; renaming one needs the other changed to match, apart from the prefix.
        db.folder().writeFile(QStringLiteral("DefReporty/2014_svh.xml"), R"(<report name="Suvaha">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5" format="f2">[frxDBDataset1.r001Netto2]</text>
  </band>
</report>
)");
        // Section and key have the same name, suvaha. Without this entry and the file the print
        // ends in an error box, which the test without a template counts on by not calling this
        // helper.
        ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
            .writeString(QStringLiteral("suvaha"), QStringLiteral("suvaha"), QStringLiteral("svh.xml"));
    }

    // The template of the abbreviated print over its three tables.
    void sablonaSkratena()
    {
        // Dataset 1 is the header record and the master of both detail bands, dataset 2 the rows
        // with Netto2 and dataset 3 the rows with Bezne. They correspond to the tables whose names
        // begin with #SuvahaTBTable1, 2 and 3.
        db.folder().writeFile(QStringLiteral("DefReporty/2014_self.xml"), R"(<report name="SuvahaSelf">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.ObchMeno01]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset2.RiadokC] [frxDBDataset2.Netto2]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset3" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset3.RiadokC] [frxDBDataset3.Bezne]</text>
  </band>
</report>
)");
        // The abbreviated print has its own entry, suvahaself, in the same INI file, so either
        // print can have its template while the other has none.
        ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
            .writeString(QStringLiteral("suvahaself"), QStringLiteral("suvahaself"), QStringLiteral("self.xml"));
    }

    // The print tables on the connection by their prefix.
    QStringList tabulky(const char* predpona)
    {
        // The argument is the beginning of a table name: "#SuvahaTBTable2" turns the pattern into
        // '#SuvahaTBTable2%', where the last percent sign is SQL's wildcard. "#SuvahaTBTable"
        // therefore finds the three tables of the abbreviated print together.
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                           " AND name LIKE '%1%' ORDER BY name")
                                                .arg(QString::fromLatin1(predpona))))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    // The form shown and filled.
    std::unique_ptr<TFSuvaha2015> otvorit(const std::function<void(TFSuvaha2015&)>& predtym = {})
    {
        // Hands the form over as a unique_ptr, so that a test can close and destroy one form in an
        // inner block and open the next on the files the first one wrote.
        auto form = std::make_unique<TFSuvaha2015>();
        // Runs on the constructed form before it is shown, thus before the first fill. Text put in
        // here tells whether the fill overwrites a box or leaves it as it was.
        if (predtym)
            predtym(*form);
        // The showing starts the fill, and the processEvents after it delivers what is still
        // queued. When the helper returns, the fill has been tried, whether it succeeded or not;
        // isFillCompleted tells which.
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // The organisation's INI files of a year: the header ("Str1") or the rows ("").
    QString iniSubor(const char* druh, int rok) const
    {
        // Kind and year stand next to each other in the name: "Str1" and 2024 give
        // Suvaha12345678Str12024.ini, an empty kind gives Suvaha123456782024.ini. The first arg
        // call fills two places in one pass and the second call the remaining one.
        return db.folder().filePath(QStringLiteral("INI/Suvaha%1%2%3.ini")
                                        .arg(QString::fromLatin1(testsupport::FormDb::kIco), QString::fromLatin1(druh))
                                        .arg(rok));
    }

    QStringList zaskrtnute(const TFSuvaha2015& form) const
    {
        // The names come out in the order of the list below, not in the order of ticking, so an
        // expected list has to follow the same order: the three kinds first, then Zost and Schv.
        QStringList out;
        for (const char* n :
             {"CheckBox_Riadna", "CheckBox_Mimoriadna", "CheckBox_Priebezna", "CheckBox_Zost", "CheckBox_Schv"})
            if (form.findChild<QCheckBox*>(QString::fromLatin1(n))->isChecked())
                out << QString::fromLatin1(n);
        return out;
    }

    static QString text(const TFSuvaha2015& form, const QString& name)
    {
        const QLineEdit* e = form.edit(name);
        return e ? e->text() : QStringLiteral("<none>");
    }

    QStringList chyby()
    {
        // takeShown empties the log, and this helper keeps just the errors of what it took. A test
        // that also wants the warnings or previews of the same step must take the log itself,
        // before it calls chyby.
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
    // The whole opening is checked on one form: pages, pictures, menu, the hidden working panel
    // and the place of each box.
    auto form = otvorit();
    EXPECT_TRUE(form->isFormFilled());
    EXPECT_EQ(form->objectName(), QStringLiteral("TFSuvaha2015"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Súvaha"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form->PageControl1->count(), 9);
    // Tabs are indexed from 0 while the names of tabs, pictures and scroll boxes count from 1,
    // hence i + 1 throughout.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form->PageControl1->tabText(i), QStringLiteral("Strana %1").arg(i + 1));
        EXPECT_EQ(form->PageControl1->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        auto* image = form->findChild<QLabel*>(QStringLiteral("Image%1").arg(i + 1));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->pixmap().isNull());
        auto* box = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str%1").arg(i + 1));
        ASSERT_TRUE(box);
        // The page inside the scroll box has a fixed size whatever the window's, since the boxes
        // lie at fixed places over the picture.
        EXPECT_EQ(box->widget()->size(), QSize(svhstrany::kSirkaStrany, svhstrany::kVyskaStrany));
    }
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form->PageControl1->isEnabled());

    EXPECT_EQ(form->la1->title(), QStringLiteral("Tlač"));
    EXPECT_EQ(form->NTlac1->text(), QStringLiteral("Predtlačená zost."));
    EXPECT_TRUE(form->NTlac1->isEnabled());
    EXPECT_EQ(form->dddd1->text(), QStringLiteral("Skrátena forma"));
    EXPECT_TRUE(form->dddd1->isEnabled());
    EXPECT_EQ(form->Koniec1->text(), QStringLiteral("Koniec"));
    // CheckBox5 belongs to the design mode of the prints and is hidden without it; the designer
    // test below switches the mode on and sees it appear.
    EXPECT_FALSE(form->CheckBox5->isVisible());
    auto* panel = qobject_cast<QLabel*>(form->Panel_IamWork);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Pracujem...."));
    EXPECT_EQ(panel->size(), QSize(317, 72));
    // The working panel is visible while the fill runs, as the failing fill test shows, and must
    // be hidden again once the form is ready.
    EXPECT_FALSE(panel->isVisible());

    // Names and rectangles of the header boxes come from svhstrany::polia, so a box added to that
    // table is covered here without a change to the test.
    for (const svhstrany::Pole& p : svhstrany::polia()) {
        const QWidget* w = form->findChild<QWidget*>(p.nazov);
        ASSERT_TRUE(w) << p.nazov.toStdString();
        EXPECT_EQ(w->geometry(), p.rect) << p.nazov.toStdString();
    }
    // The amount boxes are not listed one by one: their names and places are derived from the row
    // number and its columns, so the loop runs over what svh says each row has.
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh::stlpce(r)) {
            const ui::FieldEdit* e = form->edit(svh::nazovBoxu(r, stlpec));
            ASSERT_TRUE(e) << r;
            EXPECT_EQ(e->geometry(), svhstrany::polohaRiadku(r, stlpec)) << r;
            EXPECT_TRUE(e->alignment() & Qt::AlignRight) << r;
        }
    const ui::FieldEdit* riadok = form->edit(QStringLiteral("Edit_118Predch"));
    EXPECT_EQ(riadok->font().pixelSize(), 27);
    // The cast gives null when a box has no validator or one of another type, and the lambda then
    // answers -1, which no expected limit equals. A lost validator is thus reported as a wrong
    // limit.
    const auto limit = [&form](const char* name) {
        const auto* v = dynamic_cast<const ui::LimitValidator*>(form->edit(QString::fromLatin1(name))->validator());
        return v ? v->limit() : -1;
    };
    // An amount takes 11 characters, just enough for "12345678.00", eight digits, the point and
    // two decimals.
    EXPECT_EQ(limit("Edit_043Brutto"), 11);
    EXPECT_EQ(limit("Edit_145Predch"), 11);
    EXPECT_EQ(limit("Edit_Obec"), 31);
    EXPECT_EQ(limit("Edit_DicStr9"), 10);
    EXPECT_TRUE(chyby().isEmpty());
}

// Each value is traced to its source: the organisation record, the fixed clock ("07", "03", "25")
// or nothing at all. The boxes without a source, such as the telephone, have to stay empty when no
// header file exists.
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

// Both periods default to January to December. The year 2000 is the case that needs care with two
// digits: the current year is shown as "00" and the one before as "99", so the previous year has
// to be computed from the full number and not from the two digits.
TEST_F(SuvahaTest, StatementDateAndBothPeriodsFollowTheAccountingYear)
{
    struct Case {
        const char* rok;
        const char* bezny;
        const char* predch;
    };
    for (const Case& c : {Case{"2024", "24", "23"}, Case{"2000", "00", "99"}}) {
        SCOPED_TRACE(c.rok);
        // The accounting year is set before the form is opened, and a new form is opened per case,
        // since the header is filled at the first showing alone.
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
        // The list holds the months from and to of the current period, then the same of the
        // previous one. The months carry no year, so both cases expect the same four.
        EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "12", "01", "12"}));
    }
}

// One length of the name and the register entry with what the second line then has to show.
struct DvaRiadkyCase {
    const char* name;
    int dlzka;
    const char* druhy; // the second line after the fill; "*" the name's characters 38-74
};

// Gives gtest the case's name to print. Without it a failure would show the raw bytes of the
// struct, which contain pointers and say nothing to a reader.
void PrintTo(const DvaRiadkyCase& c, std::ostream* os) { *os << c.name; }

class SuvahaDvaRiadkyTest : public SuvahaTest, public ::testing::WithParamInterface<DvaRiadkyCase> {};

// The name and the register entry take two lines of 37 and lose what goes
// beyond 74; a name that fits one line leaves the second as it was.
TEST_P(SuvahaDvaRiadkyTest, NameAndRegisterInTwoLinesOf37)
{
    // The text runs through the alphabet so that a shifted cut is visible: character 37 is 'k' and
    // character 38, the first of the second line, is 'l'. The name uses small letters and the
    // register capitals, so a mix-up between them shows as well.
    const DvaRiadkyCase& c = GetParam();
    QString nazov, register_;
    for (int i = 0; i < c.dlzka; ++i) {
        nazov += QChar(u'a' + i % 26);
        register_ += QChar(u'A' + i % 26);
    }
    organizacia({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("ObchRegist"), register_}});
    // The second lines get a text before the fill. After a name of 37 characters they must still
    // hold it, which distinguishes "left alone" from "emptied".
    auto form = otvorit([](TFSuvaha2015& f) {
        f.edit("Edit_ObchMeno02")->setText(QStringLiteral("Predtým"));
        f.edit("Edit_OznObchReg2")->setText(QStringLiteral("Predtým"));
    });
    // Wrapped in a QByteArray to compare the characters; == between two const char pointers would
    // compare addresses.
    const bool vlastny = QByteArray(c.druhy) == "*";
    EXPECT_EQ(text(*form, "Edit_ObchMeno01"), nazov.left(37));
    // mid(37, 37) takes characters 38 to 74. From 80 characters the last six, 75 to 80, appear in
    // neither line.
    EXPECT_EQ(text(*form, "Edit_ObchMeno02"), vlastny ? nazov.mid(37, 37) : QString::fromUtf8(c.druhy));
    EXPECT_EQ(text(*form, "Edit_OznObchReg1"), register_.left(37));
    EXPECT_EQ(text(*form, "Edit_OznObchReg2"), vlastny ? register_.mid(37, 37) : QString::fromUtf8(c.druhy));
}

// 37 fits the first line exactly, 38 is the shortest that reaches the second, with a single
// character there, and 80 goes beyond both lines.
INSTANTIATE_TEST_SUITE_P(Cases, SuvahaDvaRiadkyTest,
                         ::testing::Values(DvaRiadkyCase{"Of37", 37, "Predtým"}, DvaRiadkyCase{"Of38", 38, "*"},
                                           DvaRiadkyCase{"Of80", 80, "*"}));

// Four combinations of the two numbers. With neither, the box keeps what it had, here the "9" put
// in before the fill; with one, that number stands alone without a slash.
TEST_F(SuvahaTest, HouseNumberFromBothNumbersOrTheEarlierText)
{
    struct Case {
        QVariant supisne;
        const char* orientacne;
        const char* cislo;
    };
    // An empty number goes with its "/": never "/12".
    const Case cases[] = {{345, "12", "345/12"}, {QVariant(), "12", "12"}, {345, "", "345"}, {QVariant(), "", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cislo);
        // Replaces just the two numbers in the record. The first case is a number and the second a
        // null, because SupisneCislo is numeric while OrientacneCislo is text and is empty as "".
        organizacia({{QStringLiteral("SupisneCislo"), c.supisne},
                     {QStringLiteral("OrientacneCislo"), QString::fromLatin1(c.orientacne)}});
        auto form = otvorit([](TFSuvaha2015& f) { f.edit("Edit_Cislo")->setText(QStringLiteral("9")); });
        EXPECT_EQ(text(*form, "Edit_Cislo"), QString::fromLatin1(c.cislo));
    }
}

// ---- which boxes take entries -------------------------------------------------------------

class SuvahaPovolenieTest : public SuvahaTest, public ::testing::WithParamInterface<bool> {};

// The suite runs once without and once with last year's database. The previous period is open for
// typing just when no database can supply it; the rest of the rules are the same in both runs.
TEST_P(SuvahaPovolenieTest, ThePreviousPeriodIsTypedOnlyWithoutLastYearsDatabase)
{
    const bool sMinulymRokom = GetParam();
    // The file has to exist before the form is opened, because the opening decides by it which
    // boxes are enabled.
    if (sMinulymRokom)
        minulyRok();
    auto form = otvorit();
    EXPECT_EQ(form->maPredchadzajuciRok(), sMinulymRokom);
    // Rows 004, 015 and 110 are entry rows and follow the parameter. Rows 003 and 100 stay closed
    // in both runs because they are computed, and Netto2 is closed in each row as the difference
    // of Brutto and Korekcia.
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
            // Whether an amount is typed is its enabled state alone.
            EXPECT_FALSE(e->isReadOnly()) << r;
            // Sum rows and the Netto2 column are written by the form itself; an entry there would
            // be overwritten by the next computation of the sums.
            if (svh::jeSucet(r) || stlpec == QLatin1String("Netto2"))
                EXPECT_FALSE(e->isEnabled()) << r;
        }
    // The years of the period and the previous period follow the accounting year.
    for (const char* n : {"Edit_RokOd", "Edit_RokDo", "Edit_PedObdMesiacOd", "Edit_PedObdRokOd", "Edit_PedObdMesiacDo",
                          "Edit_PedObdRokDo"})
        EXPECT_TRUE(form->edit(QString::fromLatin1(n))->isReadOnly()) << n;
    // These header boxes stay open even where the fill gives them a value, so the user can correct
    // it for this statement.
    for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_MesiacDo",
                          "Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Cislo", "Edit_Psc", "Edit_Obec",
                          "Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok", "Edit_Ulica",
                          "Edit_SKNace01", "Edit_OznObchReg1", "Edit_TelCislo", "Edit_Mail", "Edit_SchvalenyDen"})
        EXPECT_FALSE(form->edit(QString::fromLatin1(n))->isReadOnly()) << n;
    EXPECT_TRUE(form->BitBtn_DanUrad->isEnabled());
    // An ordinary, compiled statement is the starting state; the stored kinds of a header file may
    // change it, which the tests of the INI files cover.
    const QList<QPair<const char*, bool>> druhy = {{"CheckBox_Riadna", true},      {"CheckBox_Zost", true},
                                                  {"CheckBox_Mimoriadna", false}, {"CheckBox_Schv", false},
                                                  {"CheckBox_Priebezna", false}};
    for (const auto& [name, ticked] : druhy) {
        auto* c = form->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(c) << name;
        EXPECT_TRUE(c->isEnabled()) << name;
        EXPECT_EQ(c->isChecked(), ticked) << name;
    }
    // click goes the way of the user's mouse, through the signals of the box, which setChecked
    // alone would not fully do.
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv"))->click();
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv"))->isChecked());
}

// The third argument names the two runs. gtest accepts just letters, digits and underscores there,
// and without it the runs would be told apart by an index alone.
INSTANTIATE_TEST_SUITE_P(Cases, SuvahaPovolenieTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("WithLastYear") : std::string("WithoutLastYear");
                         });

// Typing comes first, then pasting at the end; either may be empty. The expected text is what is
// in the box before it is left, so no formatting on leaving is involved.
struct PisanieCase {
    const char* name;
    const char* edit;
    const char* napisane; // typed key by key into the empty box
    const char* vlozene;  // then pasted at the end
    const char* vysledok;
};

void PrintTo(const PisanieCase& c, std::ostream* os) { *os << c.name; }

class SuvahaPisanieTest : public SuvahaTest, public ::testing::WithParamInterface<PisanieCase> {};

// The rule under test is that the box judges the text an edit would leave, not the single
// character. A refused edit leaves the text as it was.
TEST_P(SuvahaPisanieTest, WhatAnEditLeavesDecides)
{
    const PisanieCase& c = GetParam();
    auto form = otvorit();
    QLineEdit* e = form->edit(QString::fromLatin1(c.edit));
    e->clear();
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Focus that arrives with Tab may select the content, and the next key would replace a
    // selection. end(false) drops it and puts the cursor behind the last character.
    e->end(false);
    napisat(e, QString::fromUtf8(c.napisane));
    // A paste is judged as a whole: "x" pasted behind "2" would leave "2x", so nothing of it is
    // taken and "2" stays.
    if (*c.vlozene) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.vlozene));
        e->paste();
    }
    EXPECT_EQ(e->text(), QString::fromUtf8(c.vysledok));
}

// In "1a2" the letter is refused and the 2 after it still arrives, giving "12". The month box
// holds two digits, so the 3 of "123" is lost, and the third SK NACE part holds one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaPisanieTest,
    ::testing::Values(PisanieCase{"LetterIntoADigitBox", "Edit_SchvalenyDen", "1a2", "", "12"},
                      PisanieCase{"PointIntoADigitBox", "Edit_SchvalenyDen", "1.", "", "1"},
                      PisanieCase{"TwoDigitsAtMost", "Edit_SchvalenyMesiac", "123", "", "12"},
                      PisanieCase{"PastedDigits", "Edit_SchvalenyRok", "", "25", "25"},
                      PisanieCase{"PastedLetterRefused", "Edit_SchvalenyRok", "2", "x", "2"},
                      PisanieCase{"AnythingIntoTheStreet", "Edit_Ulica", "Nová 1", "/a", "Nová 1/a"},
                      PisanieCase{"SkNaceThirdPartOneCharacter", "Edit_SKNace03", "12", "", "1"}));

// Asks the validator directly, so that a text can be tested in one step without typing it through
// states that might be refused on the way.
TEST_F(SuvahaTest, AnAmountBoxTakesWhatReadsAsANumber)
{
    auto form = otvorit();
    ui::FieldEdit* e = form->edit("Edit_005Brutto");
    // The fill with empty books leaves "0.00", the text from which the edits listed below start.
    ASSERT_EQ(e->text(), QStringLiteral("0.00"));
    struct Case {
        const char* text; // what an edit of "0.00" leaves
        bool prijate;
    };
    // Eight digits before the point is the limit, the sign aside. "123456789" has just nine
    // characters but would become "123456789.00" on leaving, so it is refused already while
    // typing. "1e5", "nan" and "inf" would read as numbers in many parsers and are refused because
    // an amount is written with digits, a minus and a point.
    for (const Case& c : {Case{"-", true}, Case{"10.00", true}, Case{"0.0", true}, Case{"", true},
                          Case{"0.0x0", false}, Case{"x", false}, Case{"1,5", false},
                          Case{"12345678.00", true}, Case{"123456789.00", false},
                          // What the file would hold after it is left, read back as it is.
                          Case{"12345678", true}, Case{"-12345678", true}, Case{"123456789", false},
                          Case{"1e308", false}, Case{"1e5", false}, Case{"nan", false}, Case{"inf", false},
                          Case{"+5", false}, Case{" 5", false}, Case{".5", false}}) {
        // validate takes the text and the cursor position by non-const reference, so both have to
        // be variables of their own.
        QString t = QString::fromLatin1(c.text);
        int pos = int(t.size());
        // Anything but Invalid counts as taken. QLineEdit also lets Intermediate text stand, which
        // a lone "-" or an empty box needs to be while an amount is still being typed.
        EXPECT_EQ(e->validator()->validate(t, pos) != QValidator::Invalid, c.prijate) << c.text;
    }
}

// ---- the rows ------------------------------------------------------------------------------

TEST_F(SuvahaTest, TheBooksFillEveryRowAndTheSumsBalance)
{
    // A small set of books that balances: 311 holds 1000 + 500 = 1500 on the debit side, against
    // 1000 on 411 and 500 on 321. Assets and liabilities, rows 001 and 079, therefore both show
    // 1500.00, and 1000.00 for the previous period, which takes the opening balances alone.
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
    // Goes over each amount box, so a row that the fill forgot, or that a sum wrote without
    // formatting, is named in the failure.
    for (int r = svh::kPrvyRiadok; r <= svh::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh::stlpce(r)) {
            const QString nazov = svh::nazovBoxu(r, stlpec);
            EXPECT_TRUE(format00.match(text(*form, nazov)).hasMatch())
                << nazov.toStdString() << " " << text(*form, nazov).toStdString();
        }
    // The tax number and the IČO are repeated at the head of pages 2 to 9; page 1 has its own two
    // boxes, checked in the header test.
    for (int s = 2; s <= 9; ++s) {
        EXPECT_EQ(text(*form, QStringLiteral("Edit_DicStr%1").arg(s)), QString::fromLatin1(kDic)) << s;
        EXPECT_EQ(text(*form, QStringLiteral("Edit_IcoStr%1").arg(s)), QString::fromLatin1(kIco)) << s;
    }
    EXPECT_TRUE(chyby().isEmpty());
}

// Before the first fill a text set into an amount box is formatted at once, which spares the fill
// from formatting each value. After it the box must keep a half-typed "12" as it is; the two
// decimals then come when the box is left.
TEST_F(SuvahaTest, RowsShowTwoDecimalsAsTheyChangeOnlyUntilTheFirstFill)
{
    // Constructed but not shown, so the first fill has not run.
    TFSuvaha2015 form;
    EXPECT_FALSE(form.isFormFilled());
    form.edit("Edit_005Brutto")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_005Brutto")->text(), QStringLiteral("12.00"));
    // The formatting concerns amount boxes alone. A day such as "5" in the header must not turn
    // into "5.00".
    form.edit("Edit_SchvalenyDen")->setText(QStringLiteral("5"));
    EXPECT_EQ(form.edit("Edit_SchvalenyDen")->text(), QStringLiteral("5"));
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isFormFilled());
    form.edit("Edit_005Brutto")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_005Brutto")->text(), QStringLiteral("12"));
}

// Leaving a box turns whatever it holds into an amount with two decimals: "10.555" is rounded to
// 10.56, and a text that is no number becomes "0.00".
TEST_F(SuvahaTest, ALeftRowBoxShowsItsAmountWithTwoDecimals)
{
    auto form = otvorit();
    // The box lies on the second page. It has to be the current one, because a box on a hidden
    // page cannot take the focus as the user would give it.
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

// The fill belongs to the first showing. Hiding and showing again, or closing the picker, must
// keep what the user typed and must not read the books a second time.
TEST_F(SuvahaTest, ALaterShowingRefillsNothing)
{
    ucet(db.conn(), 1, "311", 1000, 0, 0, 0);
    // The tests of the picker start from an empty table, so no SK NACE entry from elsewhere can
    // play a part.
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    auto form = otvorit();
    QLineEdit* nace = form->edit("Edit_SKNace01");
    nace->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    nace->selectAll();
    napisat(nace, QStringLiteral("62"));
    // Set by the program, so no leaving and no sums follow. Both this "7" and the unchanged
    // 1000.00 in row 001 later prove that nothing was refilled.
    form->edit("Edit_057Brutto")->setText(QStringLiteral("7"));
    // A second account 311 in the books after the fill. A refill would raise row 001 from 1000.00
    // to 1500.00, which the last checks rule out.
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

// How the fill is broken and what trail the message has to carry. An empty SQL text selects the
// other way, closing the master database, which fails the header and not the rows.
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
    // Each case breaks one step before the form exists, so the failure falls into the first fill.
    const ZlyhanieCase& c = GetParam();
    if (*c.pokazenie)
        db.exec(QString::fromLatin1(c.pokazenie));
    else
        DM_AdsMaster().adsDisconnect();
    auto form = std::make_unique<TFSuvaha2015>();
    bool zaneprazdneny = false;
    // The error box is modal and appears inside showActive, so the handler must be registered
    // before. It records the state of the form at that moment, which cannot be seen from outside
    // afterwards.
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
    // isFormFilled says that the first fill has been through, even though it failed here, so a
    // later showing does not start it again. Whether it ran to its end is a different question,
    // answered by isFillCompleted.
    EXPECT_TRUE(form->isFormFilled());
}

// The master database feeds fillTabSheet1, the row rules in tbVykaz and the accounts in
// tbRozpocUcty feed fillTabSheet2. The trail therefore tells in which half the fill broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaZlyhanieTest,
    ::testing::Values(ZlyhanieCase{"Header", "", " >>TFSuvaha2015.fillTabSheet1"},
                      ZlyhanieCase{"RowRules", "DROP TABLE tbVykaz", " >>TFSuvaha2015.fillTabSheet2"},
                      ZlyhanieCase{"Chart", "DROP TABLE tbRozpocUcty", " >>TFSuvaha2015.fillTabSheet2"}));

// The pictures are decoration: the form reports the first one that is missing with code 058 and
// works without them. One message has to do, although the whole folder is gone.
TEST_F(SuvahaTest, AMissingFirstPictureIsToldOnceAndTheFormStillOpens)
{
    ASSERT_TRUE(QDir(db.folder().filePath(QStringLiteral("Images/svh"))).removeRecursively());
    TFSuvaha2015 form;
    QString dic;
    // execModal blocks until the form closes, so what happens inside is given beforehand. The
    // handler shows the form, which starts the fill, reads one header box as proof that it ran,
    // and ends the form with Koniec.
    testsupport::answerDialog([&dic](QDialog& dialog) {
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        // The dialog given to the handler is the form that execModal runs, so the static cast is
        // valid here; a handler that might get another dialog could not do this.
        auto& f = static_cast<TFSuvaha2015&>(dialog);
        dic = f.edit("Edit_DicStr2")->text();
        f.Koniec1->trigger();
    });
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_EQ(dic, QString::fromLatin1(kDic));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    // The order matters: the error is recorded before the form's own entry, so the picture is
    // reported while the form is being built and not once it is open.
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58)
                               + QStringLiteral("!!! Kód riešenia:058"),
                           QStringLiteral("TFSuvaha2015: ")}));
}

// The pages' pictures ship with the programs: where the group may write
// their folder (a member could have put his own there), the form is refused
// with the sentence naming the folder and its code, and does not open.
TEST_F(SuvahaTest, PicturesAnotherUserCouldHaveChangedAreRefused)
{
    // The mode is set on the folder of the pictures. 02775 gives the group the right to write
    // there and sets the setgid bit.
    const QString priecinok = db.folder().filePath(QStringLiteral("Images/svh/2014"));
    ASSERT_TRUE(testsupport::setMode(priecinok, 02775));
    // The refusal is thrown by the constructor, so there is no form to close afterwards. Reaching
    // ADD_FAILURE means that it was built all the same; an exception of another type is not caught
    // here and fails the test through gtest.
    try {
        TFSuvaha2015 form;
        ADD_FAILURE() << "opened";
    } catch (const platform::InOutError& e) {
        EXPECT_EQ(e.refusalCode(), QStringLiteral("080"));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Priečinok ") + priecinok
                                           + QStringLiteral(" môže meniť skupina")))
            << e.message().toStdString();
    }
}

// A fresh program folder holds no pictures until the build's drawn ones are
// there; with them the form opens as the main window opens it, without 058.
TEST_F(SuvahaTest, TheBuildsPicturesInAFreshProgramFolderOpenWithoutAMessage)
{
    // Takes away the small pictures from SetUp, so that just those of the build are present and
    // none of the test's own can stand in for a missing one.
    ASSERT_TRUE(QDir(db.folder().filePath(QStringLiteral("Images"))).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(db.folder().filePath(QStringLiteral("Images/svh/2014"))));
    for (int s = 1; s <= svhstrany::kPocetStran; ++s) {
        // The name is relative and used twice, below the build's folder as the source and below
        // the program folder as the target, so both must have the same layout of folders.
        const QString name = QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp").arg(s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(MARLIT_BIN_DIR "/") + name, db.folder().filePath(name)))
            << name.toStdString();
    }
    TFSuvaha2015 form;
    testsupport::answerDialog([](QDialog& dialog) {
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        static_cast<TFSuvaha2015&>(dialog).Koniec1->trigger();
    });
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    // The form's own entry is all that may be recorded. An error box with 058 before it would mean
    // that a picture was not found.
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("TFSuvaha2015: ")});
    // The label holds the picture at the full size of the page, which the boxes placed over it
    // rely on.
    for (int s = 1; s <= svhstrany::kPocetStran; ++s)
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Image%1").arg(s))->pixmap().size(),
                  QSize(svhstrany::kSirkaStrany, svhstrany::kVyskaStrany))
            << s;
}

// ---- keys, wheel, size, picker -------------------------------------------------------------

struct KlavesCase {
    // The box where the key is pressed and the box that must have the focus afterwards. The same
    // name in both means that the key moves nothing.
    const char* name;
    const char* od;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* kam;
};

void PrintTo(const KlavesCase& c, std::ostream* os) { *os << c.name; }

class SuvahaKlavesTest : public SuvahaTest, public ::testing::WithParamInterface<KlavesCase> {};

// Enter and Down go forward, Up and Escape back, and a modifier held with the key stops the move.
// No key may close the form or show a message as long as it is pressed in a box with another box
// to go to.
TEST_P(SuvahaKlavesTest, KeysMoveBetweenTheBoxes)
{
    const KlavesCase& c = GetParam();
    auto form = otvorit();
    // Empties the log of the opening, so that the check at the end speaks of the key alone.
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

// Escape inside a box is a step back and not the end of the form; the end comes with Escape on the
// tabs, in the test that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaKlavesTest,
    ::testing::Values(KlavesCase{"Enter", "Edit_Den01", Qt::Key_Return, Qt::NoModifier, "Edit_Mesiac01"},
                      KlavesCase{"Down", "Edit_Den01", Qt::Key_Down, Qt::NoModifier, "Edit_Mesiac01"},
                      KlavesCase{"ShiftEnterStays", "Edit_Den01", Qt::Key_Return, Qt::ShiftModifier, "Edit_Den01"},
                      KlavesCase{"CtrlDownStays", "Edit_Den01", Qt::Key_Down, Qt::ControlModifier, "Edit_Den01"},
                      KlavesCase{"Up", "Edit_Mesiac01", Qt::Key_Up, Qt::NoModifier, "Edit_Den01"},
                      KlavesCase{"EscapeBack", "Edit_Mesiac01", Qt::Key_Escape, Qt::NoModifier, "Edit_Den01"}));

// Escape leaves an amount box without running into a failed check, yet the amount is still shown
// in its final form: "2.5" becomes "2.50" and the state goes back to Normal. The second half takes
// Escape on the tab bar, where there is no box to leave and the form closes as rejected.
TEST_F(SuvahaTest, EscapeLeavesABoxUncheckedButShownAndClosesAtTheTabs)
{
    auto form = otvorit();
    db.takeShown();
    form->PageControl1->setCurrentIndex(1);
    ui::FieldEdit* riadok = form->edit("Edit_005Brutto");
    riadok->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Checked with ASSERT because the rest makes sense just for a box that really has the focus;
    // the state Normal at the end would otherwise prove nothing.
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

// The wheel works over a box as well as over the page, and moves by its own step of 100 pixels for
// a delta of 120 and not by the step of the scroll bar.
TEST_F(SuvahaTest, WheelScrolls100PixelsPer120OfDelta)
{
    auto form = otvorit();
    // A low window leaves enough of the page outside the view to scroll. The check of the maximum
    // further down makes sure that the positions up to 300 are not cut off at the end of the bar.
    form->resize(1000, 700);
    form->PageControl1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str3"))->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 400);
    QWidget* nad = form->edit("Edit_020Brutto");
    // The event is sent to the box, not to the scroll area, so it has to find its way up from the
    // child as a real wheel turn over the box would.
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
    // The positions add up from 0: 100, then 200 more to 300, back to 200. A delta of -60 is half
    // a notch and moves nothing yet, but it is kept, so the second -60 completes the notch and
    // reaches 300.
    for (const Krok& k : {Krok{-120, 100}, Krok{-240, 300}, Krok{120, 200}, Krok{-60, 200}, Krok{-60, 300}}) {
        koliesko(k.delta);
        EXPECT_EQ(bar->value(), k.poloha) << k.delta;
    }
    // The first page, which was not current, must not have moved with the third.
    EXPECT_EQ(form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str1"))->verticalScrollBar()->value(), 0);
}

// The pages are at most 1200 wide in these cases. In 1400 they are centred with (1400 - 1200) / 2
// = 100 on each side, in 1200 they fill the width, and in 1000 they keep 10 on each side and are
// 980 wide. The height is the form's less 60, and CheckBox5 stands 483 to the right of the pages'
// left edge: 10 + 483 = 493.
TEST_F(SuvahaTest, PagesAreCentredAndANarrowFormKeepsAMargin)
{
    TFSuvaha2015 form;
    // The form starts maximised; without this the sizes set below would not be those the layout is
    // computed from.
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
        // Called by hand because a widget that is not shown gets no resize event until it is.
        form.FormResize();
        EXPECT_EQ(form.PageControl1->geometry(), c.pages);
        EXPECT_EQ(form.CheckBox5->pos(), QPoint(c.checkBox, 3));
    }
}

// A code is cut at its points into three boxes. The order of the choices matters: the shorter code
// follows the longer one and has to empty the third box, and closing the picker without a choice
// has to keep what the second choice left.
TEST_F(SuvahaTest, SkNacePickerSplitsTheCodeIntoItsBoxes)
{
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                           " (1, '62.01', 'Počítačové programovanie'),"
                           " (2, '62.01.0', 'Počítačové programovanie')"));
    auto form = otvorit();
    // Reads the three parts afresh at each call, so the one lambda serves all choices.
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
        // The log counts how often a picker was answered. One entry per click shows that the click
        // opened a single picker and that the answer did not stay queued for the next case.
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
    // The template must be in place before the print, as the form looks it up then.
    sablona();
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    auto form = otvorit();
    db.takeShown();
    // A leaf changed without its sums following, and a stale sum.
    form->edit("Edit_004Brutto")->setText(QStringLiteral("100.00"));
    // setText outside of an edit starts no recomputation, so the form now holds a leaf of 100.00
    // that no sum knows and a wrong total of 5.00. The print has to bring both right: 1500 from
    // the books and 100 typed make 1600.00.
    form->edit("Edit_001Netto2")->setText(QStringLiteral("5.00"));
    form->NTlac1->trigger();
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QStringLiteral("1600.00"));
    EXPECT_EQ(text(*form, "Edit_079Bezne"), QStringLiteral("1600.00"));
    EXPECT_EQ(bezPokrytia(db.takeShown()), QStringList{QStringLiteral("preview: Súvaha")});
    const QStringList prva = tlacoveTabulky(db);
    ASSERT_EQ(prva.size(), 1);
    // The amount is compared as a number, because the table of the pre-printed form carries it for
    // a template that formats it itself with f2.
    EXPECT_EQ(db.value(QStringLiteral("SELECT r001Netto2 FROM temp.\"%1\"").arg(prva[0])).toDouble(), 1600.0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM temp.\"%1\"").arg(prva[0])).toInt(), 1);

    // The second print makes a table under a new name and drops the first. One table is left and
    // the names differ, so neither leftovers pile up nor is an old table printed again.
    form->NTlac1->trigger();
    const QStringList druha = tlacoveTabulky(db);
    ASSERT_EQ(druha.size(), 1);
    EXPECT_NE(druha, prva);
    EXPECT_EQ(bezPokrytia(db.takeShown()), QStringList{QStringLiteral("preview: Súvaha")});
}

// Two conditions together open the designer. The case with the box ticked outside of the design
// mode is needed because a hidden box can still be ticked by the program.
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
        // The setting is written before the form is opened, since the form shows or hides
        // CheckBox5 by it.
        CSettings::writeBool(settings::TlacoveZostavyEdit, c.navrh);
        auto form = otvorit();
        EXPECT_EQ(form->CheckBox5->isVisible(), c.navrh);
        form->CheckBox5->setChecked(c.zaskrtnuty);
        db.takeShown();
        form->NTlac1->trigger();
        // Only the kinds are compared; the titles after them do not matter here.
        EXPECT_EQ(db.takeShownKinds(), QStringList{QString::fromLatin1(c.kind)});
    }
}

// The print looks for the first page's picture itself: the form was opened with the picture
// present and without a message, and the file vanishes just before the print. The error is
// recorded first and the preview opens after it.
TEST_F(SuvahaTest, APrintWithoutTheFirstPictureToldItAndStillOpens)
{
    sablona();
    auto form = otvorit();
    QFile::remove(db.folder().filePath(QStringLiteral("Images/svh/2014/2014_svh-str1.bmp")));
    db.takeShown();
    form->NTlac1->trigger();
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58)
                               + QStringLiteral("!!! Kód riešenia:058"),
                           QStringLiteral("preview: Súvaha")}));
}

// sablona is not called, so there is neither a template nor its INI entry. The message carries the
// name of the method where the print stopped, and no preview follows it.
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

// ---- the abbreviated print -----------------------------------------------------------------

TEST_F(SuvahaTest, TheAbbreviatedPrintListsTheRowsWithAmountsAndReplacesItsTables)
{
    // Both templates, because this test alternates between the two prints on one form and watches
    // which temporary tables each of them replaces.
    sablona();
    sablonaSkratena();
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Typed and still focused: the print takes it as left.
    QLineEdit* e = form->edit(QStringLiteral("Edit_004Brutto"));
    // The box has the focus when the print is triggered and is never left by hand. The print
    // itself has to do what a leaving does: format the amount, compute Netto2 and bring the sums
    // up to date.
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->setText(QStringLiteral("1000"));
    db.takeShown();
    form->dddd1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(bezPokrytia(db.takeShown()), QStringList{QStringLiteral("preview: Súvaha")});
    // Table 2 lists the assets with Netto2 and table 3 the liabilities with Bezne. ASSERT guards
    // the [0] used in the queries that follow.
    const QStringList t2 = tabulky("#SuvahaTBTable2"), t3 = tabulky("#SuvahaTBTable3");
    ASSERT_EQ(t2.size(), 1);
    ASSERT_EQ(t3.size(), 1);
    ASSERT_EQ(tabulky("#SuvahaTBTable1").size(), 1);
    // 1500 from the books and the typed 1000 make 2500.00. The test compares with the box and not
    // with a literal, so the table and the form cannot drift apart.
    const QString netto = text(*form, "Edit_001Netto2");
    // The row numbers in the print are two digits where the box names have three: row 001 is '01'
    // and row 004 is '04'. The amounts are compared as text, as the template prints them without a
    // format.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Netto2 FROM temp.\"%1\" WHERE RiadokC = '01'").arg(t2[0])).toString(),
              netto);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Netto2 FROM temp.\"%1\" WHERE RiadokC = '04'").arg(t2[0])).toString(),
              text(*form, "Edit_004Netto2"));
    EXPECT_EQ(text(*form, "Edit_004Brutto"), QStringLiteral("1000.00"));
    // Row 079 is the total of the liabilities and must equal the total of the assets, so the same
    // value is expected from the other table.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Bezne FROM temp.\"%1\" WHERE RiadokC = '79'").arg(t3[0])).toString(),
              netto);
    // Rows without an amount are not listed.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM temp.\"%1\" WHERE RiadokC = '05'").arg(t2[0])).toInt(), 0);

    // The pre-printed print replaces the header table only.
    form->NTlac1->trigger();
    // Table 1 is gone after the pre-printed print and its own table is there, so the two prints
    // take turns in the place of the header table, while the rows of the abbreviated print stay.
    EXPECT_EQ(tabulky("#SuvahaTBTable1"), QStringList());
    EXPECT_EQ(tabulky("#SuvahaTlac1").size(), 1);
    EXPECT_EQ(tabulky("#SuvahaTBTable2"), t2);
    EXPECT_EQ(tabulky("#SuvahaTBTable3"), t3);
    // The abbreviated one, twice in a second, replaces all three each time.
    form->dddd1->trigger();
    form->dddd1->trigger();
    EXPECT_EQ(tabulky("#SuvahaTlac1"), QStringList());
    EXPECT_EQ(tabulky("#SuvahaTBTable1").size(), 1);
    ASSERT_EQ(tabulky("#SuvahaTBTable2").size(), 1);
    EXPECT_EQ(tabulky("#SuvahaTBTable3").size(), 1);
    // Three previews: one of the pre-printed print and two of the abbreviated one. Each print of
    // this stretch was allowed just one entry beside the coverage window.
    EXPECT_EQ(bezPokrytia(db.takeShown()), QStringList(3, QStringLiteral("preview: Súvaha")));

    // Ticked in design mode, the designer opens on the same tables.
    CSettings::writeBool(settings::TlacoveZostavyEdit, true);
    // A second form is needed, because the design mode is looked at when a form opens and the
    // first one was opened without it.
    auto navrh = otvorit();
    navrh->CheckBox5->setChecked(true);
    db.takeShown();
    navrh->dddd1->trigger();
    EXPECT_EQ(bezPokrytia(db.takeShownKinds()), QStringList{QStringLiteral("designer")});
    navrh->close();

    form->close();
    QCoreApplication::processEvents();
    // Closing the forms drops their temporary tables. The first prefix covers the three tables of
    // the abbreviated print, the second the table of the pre-printed one.
    for (const char* p : {"#SuvahaTBTable", "#SuvahaTlac1"})
        EXPECT_EQ(tabulky(p), QStringList()) << p;
}

TEST_F(SuvahaTest, TheAbbreviatedPrintWithoutItsTemplateIsToldAndOpensNothing)
{
    // With the other print's template in place, the message must still name the missing entry
    // suvahaself, so one template cannot serve for both.
    sablona(); // the pre-printed one's only
    auto form = otvorit();
    db.takeShown();
    form->dddd1->trigger();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("suvahaself"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("TFSuvaha2015.dddd1Click"))) << shown[0].toStdString();
}

// ---- the INI files -------------------------------------------------------------------------

// What the basic parameters do not supply comes from the header file of the
// last closing, read once per opening.
TEST_F(SuvahaTest, TheHeaderFileKeepsWhatTheBasicParametersDoNotSupply)
{
    // What is typed before the closing and what the box shows at the next opening. The two differ
    // where the organisation record supplies the value.
    struct Case {
        const char* box;
        const char* zadane;
        const char* potom;
    };
    // The values are chosen to be hard on an INI file: a trailing blank after a comma, a lone
    // equals sign, a letter outside ASCII and an empty text. The last two rows show that the
    // record wins over the stored text, as Bratislava replaces the Trnava typed before.
    const Case cases[] = {
        {"Edit_TelCislo", ", ", ", "},
        {"Edit_FaxCislo", "=", "="},
        {"Edit_Mail", "Žilina", "Žilina"},
        {"Edit_SKNace01", "62", "62"},
        {"Edit_SKNace02", "", ""},
        {"Edit_SKNace03", "1", "1"},
        // The register entry fits its first line: the second is the stored one.
        {"Edit_OznObchReg2", "Oddiel Sro", "Oddiel Sro"},
        {"Edit_Obec", "Trnava", "Bratislava"},
        {"Edit_ObchMeno01", "Iná firma", "Firma s.r.o."},
    };
    {
        // The inner block ends the first form before the second is opened, so the second can know
        // the values from the file alone.
        auto form = otvorit();
        for (const Case& c : cases)
            form->edit(QString::fromLatin1(c.box))->setText(QString::fromUtf8(c.zadane));
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    auto form = otvorit();
    for (const Case& c : cases)
        EXPECT_EQ(text(*form, QString::fromLatin1(c.box)), QString::fromUtf8(c.potom)) << c.box;

    // A message in between reads nothing again.
    form->edit("Edit_Mail")->clear();
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    testsupport::answerListPicker(QStringLiteral("Code"), QVariant());
    form->BitBtn_DanUrad->click();
    form->hide();
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(text(*form, "Edit_Mail"), QString());
    EXPECT_EQ(text(*form, "Edit_TelCislo"), QStringLiteral(", "));
    EXPECT_TRUE(chyby().isEmpty());
}

// The three parts make one code and are taken together or not at all. A typed 47 must not be
// completed by the stored 01 and 0 into a code that nobody chose.
TEST_F(SuvahaTest, StoredSkNaceComesOnlyIntoThreeEmptyParts)
{
    ini::IniFile hlavicka(iniSubor("Str1", 2024));
    hlavicka.writeString(QStringLiteral("SKNace"), QStringLiteral("SKNace01"), QStringLiteral("62"));
    hlavicka.writeString(QStringLiteral("SKNace"), QStringLiteral("SKNace02"), QStringLiteral("01"));
    hlavicka.writeString(QStringLiteral("SKNace"), QStringLiteral("SKNace03"), QStringLiteral("0"));
    struct Case {
        const char* napisane;
        QStringList kod;
    };
    // The empty text stands for the untouched boxes and gets the stored 62, 01, 0. With "47" in
    // the first box the other two stay empty.
    for (const Case& c : {Case{"", {"62", "01", "0"}}, Case{"47", {"47", "", ""}}}) {
        SCOPED_TRACE(c.napisane);
        auto form = otvorit(
            [&c](TFSuvaha2015& f) { f.edit("Edit_SKNace01")->setText(QString::fromLatin1(c.napisane)); });
        EXPECT_EQ((QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"),
                               text(*form, "Edit_SKNace03")}),
                  c.kod);
    }
}

// The kind boxes as the header file says them, over the form's own ticks.
TEST_F(SuvahaTest, TheStoredKindsTickTheirBoxes)
{
    // The two stored numbers choose one box of each group. The cases show that UctZ1 3 means
    // Priebezna and UctZ2 2 means Schv, and that a text which is no number counts as 0 and gives
    // the first box of the group.
    struct Case {
        const char* name;
        const char* uctZ1; // null: no header file
        const char* uctZ2;
        QStringList zaskrtnute;
    };
    // With numbers that stand for no kind the ticks set before the fill stay, so Mimoriadna and
    // Schv remain. Without a file the form's usual pair, Riadna and Zost, is expected in spite of
    // those ticks.
    const Case cases[] = {
        {"NoFile", nullptr, nullptr, {"CheckBox_Riadna", "CheckBox_Zost"}},
        {"OtherNumbersChangeNothing", "7", "9", {"CheckBox_Mimoriadna", "CheckBox_Schv"}},
        {"NoNumberIsZero", "x", "x", {"CheckBox_Riadna", "CheckBox_Zost"}},
        {"InterimApproved", "3", "2", {"CheckBox_Priebezna", "CheckBox_Schv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniSubor("Str1", 2024));
        if (c.uctZ1) {
            ini::IniFile hlavicka(iniSubor("Str1", 2024));
            hlavicka.writeString(QStringLiteral("UctZ1"), QStringLiteral("UctZ1"), QString::fromLatin1(c.uctZ1));
            hlavicka.writeString(QStringLiteral("UctZ2"), QStringLiteral("UctZ2"), QString::fromLatin1(c.uctZ2));
        }
        // Turns the usual ticks round before the fill. Otherwise the usual pair at the end could
        // not tell whether the fill set it or just never touched the boxes.
        auto form = otvorit([](TFSuvaha2015& f) {
            for (const char* n : {"CheckBox_Riadna", "CheckBox_Zost"})
                f.findChild<QCheckBox*>(QString::fromLatin1(n))->setChecked(false);
            for (const char* n : {"CheckBox_Mimoriadna", "CheckBox_Schv"})
                f.findChild<QCheckBox*>(QString::fromLatin1(n))->setChecked(true);
        });
        EXPECT_EQ(zaskrtnute(*form), c.zaskrtnute);
    }
}

// A closing stores one kind of each group; none ticked keeps the stored one.
TEST_F(SuvahaTest, AClosingStoresOneKindOfEachGroup)
{
    // The ticks at the closing and the boxes at the next opening. The boxes do not exclude each
    // other on the form, so a closing may meet two or none of a group.
    struct Case {
        const char* name;
        const char* ulozene; // UctZ1 before; null: no header file
        QStringList priZatvoreni;
        QStringList potom;
    };
    // In the first case Riadna and Mimoriadna are both ticked and Riadna, the first, is stored. In
    // the second no kind is ticked, and the stored 2, which stands for Mimoriadna, stays.
    const Case cases[] = {
        {"TheFirstTicked", nullptr, {"CheckBox_Riadna", "CheckBox_Mimoriadna", "CheckBox_Zost"},
         {"CheckBox_Riadna", "CheckBox_Zost"}},
        {"NoneKeepsTheStoredKind", "2", {"CheckBox_Zost"}, {"CheckBox_Mimoriadna", "CheckBox_Zost"}},
        {"InterimApproved", nullptr, {"CheckBox_Priebezna", "CheckBox_Schv"}, {"CheckBox_Priebezna", "CheckBox_Schv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniSubor("Str1", 2024));
        if (c.ulozene)
            ini::IniFile(iniSubor("Str1", 2024))
                .writeString(QStringLiteral("UctZ1"), QStringLiteral("UctZ1"), QString::fromLatin1(c.ulozene));
        {
            auto form = otvorit();
            // The pattern takes the five kind boxes by their common prefix with the underscore and
            // so passes over CheckBox5. Each is set or cleared, so no tick of the opening is left
            // by chance.
            for (QCheckBox* box : form->findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^CheckBox_"))))
                box->setChecked(c.priZatvoreni.contains(box->objectName()));
            form->Koniec1->trigger();
        }
        auto form = otvorit();
        EXPECT_EQ(zaskrtnute(*form), c.potom);
    }
}

// The byte 9A is the letter š in Windows-1250 and no valid UTF-8 on its own, so the reader has to
// notice which encoding the file has. The section and key names are in small letters and must
// match all the same.
TEST_F(SuvahaTest, AWindows1250HeaderFileWithLowerCaseKeysIsRead)
{
    // The name written out is 12345678, then Str1, then 2024. The file has no third SK NACE part
    // and no second kind: the part stays empty and Zost keeps its usual tick.
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678Str12024.ini"),
                          "[sknace]\r\nsknace01=62\r\nsknace02=01\r\n[mail]\r\nmail=po\x9Ata@firma.sk\r\n"
                          "[uctz1]\r\nuctz1=2\r\n");
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_Mail"), QStringLiteral("pošta@firma.sk"));
    EXPECT_EQ((QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"), text(*form, "Edit_SKNace03")}),
              (QStringList{"62", "01", ""}));
    EXPECT_EQ(zaskrtnute(*form), (QStringList{"CheckBox_Mimoriadna", "CheckBox_Zost"}));
}

// Two openings and closings in a row write the same file, so the second has to replace what the
// first wrote. Last year's database is present, which keeps the previous period out of the file.
TEST_F(SuvahaTest, TheRowsFileHoldsEveryRowsCurrentAmountOnce)
{
    minulyRok();
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    for (int i = 0; i < 2; ++i) {
        auto form = otvorit();
        // In the second round an amount is typed and the focus stays in the box while Koniec is
        // triggered. The closing has to treat it as left, so that 20.00 and the sums raised to
        // 1520.00 are what is stored.
        if (i == 1) {
            // An amount still being typed at the closing counts as left.
            form->PageControl1->setCurrentIndex(5);
            QCoreApplication::processEvents();
            form->edit("Edit_058Brutto")->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            form->edit("Edit_058Brutto")->setText(QStringLiteral("20"));
        }
        form->Koniec1->trigger();
    }
    const ini::IniFile riadky(iniSubor("", 2024));
    // One section Vzor for the layout and one for each of the rows 001 to 145 make 146.
    ASSERT_EQ(riadky.sections().size(), 146);
    EXPECT_EQ(riadky.sections().first(), QStringLiteral("Vzor"));
    EXPECT_EQ(riadky.readString(QStringLiteral("Vzor"), QStringLiteral("Rok")), QStringLiteral("2014"));
    EXPECT_EQ(riadky.sections().at(1), QStringLiteral("R001"));
    EXPECT_EQ(riadky.sections().last(), QStringLiteral("R145"));
    // Row 078 is the last row of the assets and 079 the first of the liabilities, so the key
    // changes here from Netto2 to Bezne. Just one key per section shows that no previous amount
    // was stored beside it.
    EXPECT_EQ(riadky.keys(QStringLiteral("R078")), QStringList{"Netto2"});
    EXPECT_EQ(riadky.keys(QStringLiteral("R079")), QStringList{"Bezne"});
    EXPECT_EQ(riadky.readString(QStringLiteral("R001"), QStringLiteral("Netto2")), QStringLiteral("1520.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R057"), QStringLiteral("Netto2")), QStringLiteral("1500.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R058"), QStringLiteral("Netto2")), QStringLiteral("20.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R079"), QStringLiteral("Bezne")), QStringLiteral("1520.00"));
    // The file is read as plain text because an INI reader could merge duplicate sections and hide
    // them. 78 rows with Netto2 and 67 with Bezne give the 145 rows, each counted once after two
    // closings.
    const QString obsah = QString::fromUtf8(db.folder().readFile(QStringLiteral("INI/Suvaha12345678" "2024.ini")));
    EXPECT_EQ(obsah.count(QStringLiteral("[R001]")), 1);
    EXPECT_EQ(obsah.count(QRegularExpression(QStringLiteral("^Netto2="), QRegularExpression::MultilineOption)), 78);
    EXPECT_EQ(obsah.count(QRegularExpression(QStringLiteral("^Bezne="), QRegularExpression::MultilineOption)), 67);
    EXPECT_TRUE(chyby().isEmpty());
}

// Without last year's database its column is typed, stored with this year's
// rows and back at the next opening, in every sum that holds it.
TEST_F(SuvahaTest, ThePreviousPeriodTypedWithoutLastYearsDatabaseComesBack)
{
    // The books hold 1000 on 311 as the opening balance and nothing on the other side, so the
    // previous period has an amount of its own besides the typed one.
    ucet(db.conn(), 1, "311", 1000, 0, 0, 0);
    {
        auto form = otvorit();
        // Page 8, where rows 110 and 111 lie; a box has to be on the current page to be left as
        // the user would leave it.
        form->PageControl1->setCurrentIndex(7);
        testsupport::leaveEdit(form->edit("Edit_110Predch"), QStringLiteral("250"), form->edit("Edit_111Predch"));
        EXPECT_EQ(text(*form, "Edit_101Predch"), QStringLiteral("250.00"));
        form->Koniec1->trigger();
    }
    auto form = otvorit();
    // The typed 250.00 rises through 102 and 101. Row 100 is what balances the sheet: the assets
    // are 1000.00, so 1000 - 250 = 750.00 is left for it and 079 equals 001 again.
    const QList<QPair<const char*, const char*>> riadky = {
        {"Edit_110Predch", "250.00"}, {"Edit_102Predch", "250.00"}, {"Edit_101Predch", "250.00"},
        {"Edit_100Predch", "750.00"}, {"Edit_001Netto3", "1000.00"}, {"Edit_079Predch", "1000.00"},
    };
    for (const auto& [name, value] : riadky)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
    EXPECT_TRUE(chyby().isEmpty());
}

// The stored 5 is not shown because the books of last year answer for the column, and the closing
// writes the file without either of the previous-period keys.
TEST_F(SuvahaTest, WithLastYearsDatabaseThePreviousPeriodIsNotStored)
{
    minulyRok();
    ini::IniFile(iniSubor("", 2024)).writeString(QStringLiteral("R110"), QStringLiteral("Predch"), QStringLiteral("5"));
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_110Predch"), QStringLiteral("0.00"));
    form->Koniec1->trigger();
    const ini::IniFile riadky(iniSubor("", 2024));
    for (const QString& sekcia : riadky.sections()) {
        EXPECT_FALSE(riadky.valueExists(sekcia, QStringLiteral("Predch"))) << sekcia.toStdString();
        EXPECT_FALSE(riadky.valueExists(sekcia, QStringLiteral("Netto3"))) << sekcia.toStdString();
    }
}

// Last year's database that is there once amounts were typed: the opening
// names those the books now replace with both amounts, the closing moves
// what was typed aside into a file of its own before the rows are written
// without it, and the next opening says nothing more.
TEST_F(SuvahaTest, LastYearsDatabaseNamesTheTypedAmountsItReplacesAndTheyGoAside)
{
    // Predch=zadane under Vzor marks a file whose previous amounts are those typed by hand. A file
    // without the mark is treated otherwise, as the test of an earlier rows file shows.
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                          "[Vzor]\r\nRok=2014\r\nPredch=zadane\r\n[R005]\r\nNetto2=7.00\r\nNetto3=40.00\r\n"
                          "[R110]\r\nBezne=0.00\r\nPredch=250.00\r\n");
    minulyRok();
    const QString nabok = iniSubor("Nahradene", 2024);
    // Takes the whole log and keeps the warning about last year's database. It has to run before
    // chyby, which would take the warning away with the rest.
    const auto upozornenia = [this] {
        return db.takeShown().filter(QStringLiteral("Databáza minulého roka"));
    };
    {
        auto form = otvorit();
        EXPECT_TRUE(form->maPredchadzajuciRok());
        EXPECT_EQ(text(*form, "Edit_110Predch"), QStringLiteral("0.00"));
        // The warning gives for each row both the amount typed and the one that now stands there,
        // 40.00 and 0.00 for row 005, and tells the file to which the typed ones will go. Nothing
        // has been moved at this point; that waits for the closing.
        EXPECT_EQ(upozornenia(),
                  QStringList{QStringLiteral("warning: Databáza minulého roka ")
                              + CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023"))
                              + QStringLiteral(" je k dispozícii: stĺpec predchádzajúceho obdobia sa už nezadáva ručne "
                                               "a sumy zadané v ňom skôr sa nepoužijú (riadok 005 zadané 40.00, teraz "
                                               "0.00; riadok 110 zadané 250.00, teraz 0.00). Pri zatvorení sa sumy "
                                               "zadané ručne presunú do súboru ")
                              + nabok + QStringLiteral(", kde zostanú, kým ho neodstránite.")});
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    // The amounts are gone from the rows file and stand in the file put aside, with their sections
    // and keys as before, so they can be found again by row.
    const ini::IniFile riadky(iniSubor("", 2024));
    EXPECT_FALSE(riadky.valueExists(QStringLiteral("R110"), QStringLiteral("Predch")));
    EXPECT_FALSE(riadky.valueExists(QStringLiteral("R005"), QStringLiteral("Netto3")));
    const ini::IniFile odlozene(nabok);
    EXPECT_EQ(odlozene.readString(QStringLiteral("R110"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    EXPECT_EQ(odlozene.readString(QStringLiteral("R005"), QStringLiteral("Netto3")), QStringLiteral("40.00"));
    // With nothing typed left in the rows file, the second opening has nothing to name.
    auto form = otvorit();
    EXPECT_EQ(upozornenia(), QStringList());
}

// After an opening whose fill failed, the first refill that runs to its
// end names what last year's database replaces, and only then does the
// closing put it aside; before, nothing of it goes.
TEST_F(SuvahaTest, WhatLastYearsDatabaseReplacesIsNamedByTheFirstFillThatRunsToItsEnd)
{
    // One typed amount, which last year's empty books will replace with 0.00.
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                          "[Vzor]\r\nRok=2014\r\nPredch=zadane\r\n[R110]\r\nPredch=250.00\r\n");
    minulyRok();
    // Renamed and not dropped, so that the fill fails now and the books can be put right later in
    // the same test.
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
    auto form = otvorit();
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("Databáza minulého roka")).isEmpty());
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUctyInak RENAME TO tbRozpocUcty"));
    // Leaving a changed month starts the refill. It is the first fill that runs to its end, and so
    // the first that can say what the books give in place of the typed 250.00.
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    EXPECT_TRUE(form->isFillCompleted());
    const QStringList upozornenia = db.takeShown().filter(QStringLiteral("Databáza minulého roka"));
    ASSERT_EQ(upozornenia.size(), 1);
    EXPECT_TRUE(upozornenia[0].contains(QStringLiteral("(riadok 110 zadané 250.00, teraz 0.00)")))
        << upozornenia[0].toStdString();
    // Now that the amounts have been named, the closing may move them: the key leaves the rows
    // file and appears in the file put aside.
    form->Koniec1->trigger();
    EXPECT_FALSE(ini::IniFile(iniSubor("", 2024)).valueExists(QStringLiteral("R110"), QStringLiteral("Predch")));
    EXPECT_EQ(ini::IniFile(iniSubor("Nahradene", 2024)).readString(QStringLiteral("R110"), QStringLiteral("Predch")),
              QStringLiteral("250.00"));
}

// Last year's database at a link where the group may write is not read
// through: the rule's sentence with its code, and the column stays typed.
TEST_F(SuvahaTest, LastYearsDatabaseAtALinkIsToldByTheLinksSentence)
{
    // A folder outside of the program folder holds the real file, so the path the form knows leads
    // away from where it looks.
    QTemporaryDir vonku;
    minulyRok();
    const QString cesta = CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023"));
    const QString skutocna = vonku.filePath(QStringLiteral("WivoDB2023.add"));
    ASSERT_TRUE(QFile::rename(cesta, skutocna));
    ASSERT_TRUE(QFile::link(skutocna, cesta));
    // The mode goes on the folder that holds the link, not on the file: what counts is who may
    // place an entry there.
    ASSERT_TRUE(testsupport::setMode(QFileInfo(cesta).absolutePath(), 02770));
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: ") + cesta + QStringLiteral(" je odkaz na iné miesto.")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
    // The refused database counts as none, so the previous period is open for typing and the form
    // can still be used.
    EXPECT_FALSE(form->maPredchadzajuciRok());
    EXPECT_TRUE(form->edit("Edit_110Predch")->isEnabled());
}

// The same text is stored for an asset row and a liability row, so both keys, Netto3 and Predch,
// are checked by one case.
struct UlozenaCase {
    const char* name;
    const char* text; // the stored previous period of rows 005 and 104
    const char* zobrazena; // the boxes afterwards; null: refused
};

void PrintTo(const UlozenaCase& c, std::ostream* os) { *os << c.name; }

class SuvahaUlozenaSumaTest : public SuvahaTest, public ::testing::WithParamInterface<UlozenaCase> {};

// A damaged rows file gives no number of its own: a refused amount leaves its
// box empty, out of every sum, and is told once with its file and rows.
TEST_P(SuvahaUlozenaSumaTest, AStoredPreviousPeriodIsTakenOrLeftEmptyAndTold)
{
    // A null expectation means that the amount is refused. Box and sum then part: the box is
    // empty, which shows that something is missing, while the sums above it show 0.00.
    const UlozenaCase& c = GetParam();
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                          QByteArray("[R005]\r\nNetto3=") + c.text + "\r\n[R104]\r\nPredch=" + c.text + "\r\n");
    auto form = otvorit();
    const QString suma = QString::fromLatin1(c.zobrazena ? c.zobrazena : "0.00");
    // Row 100 stays 0.00 in each case, since the same amount stands on both sides: with 12.50 the
    // assets are 12.50 and the liabilities without row 100 are 12.50 too.
    const QList<QPair<const char*, QString>> boxy = {
        {"Edit_005Netto3", c.zobrazena ? suma : QString()},
        {"Edit_104Predch", c.zobrazena ? suma : QString()},
        {"Edit_003Netto3", suma},
        {"Edit_001Netto3", suma},
        {"Edit_103Predch", suma},
        {"Edit_102Predch", suma},
        {"Edit_101Predch", suma},
        {"Edit_100Predch", QStringLiteral("0.00")},
        {"Edit_079Predch", suma},
    };
    for (const auto& [name, value] : boxy)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), value) << name;
    // An amount that was taken shows no message at all. Refused ones are gathered into one warning
    // with the file and both rows, not one warning for each box.
    if (c.zobrazena)
        EXPECT_EQ(db.takeShown(), QStringList());
    else
        EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("warning: Súbor ") + iniSubor("", 2024)
                                              + QStringLiteral(" obsahuje neplatné sumy v riadkoch 005, 104; "
                                                               "nepoužili sa.")});
}

// "1e308" and "NaN" are numbers to a general parser and would spoil the sums, so the stored text
// has to follow the rules for typing. A key with nothing behind the equals sign is refused as well
// and not read as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaUlozenaSumaTest,
    ::testing::Values(UlozenaCase{"Decimals", "12.50", "12.50"}, UlozenaCase{"Negative", "-3", "-3.00"},
                      UlozenaCase{"Zero", "0", "0.00"}, UlozenaCase{"Letters", "abc", nullptr},
                      UlozenaCase{"DecimalComma", "12,5", nullptr}, UlozenaCase{"Exponent", "1e308", nullptr},
                      UlozenaCase{"NineDigits", "123456789.00", nullptr}, UlozenaCase{"NotANumber", "NaN", nullptr},
                      UlozenaCase{"Empty", "", nullptr}),
    [](const ::testing::TestParamInfo<UlozenaCase>& info) { return std::string(info.param.name); });

// Two files supply the previous period: last year's rows file with its current columns Netto2 and
// Bezne, and this year's with the amounts typed. What is refused in either goes into a single
// message, one line per file.
TEST_F(SuvahaTest, RefusedAmountsOfBothRowsFilesAreToldInOneMessagePerOpening)
{
    ini::IniFile minuly(iniSubor("", 2023));
    minuly.writeString(QStringLiteral("R005"), QStringLiteral("Netto2"), QStringLiteral("abc"));
    // A valid amount between two bad ones. Row 006 must not appear in the message.
    minuly.writeString(QStringLiteral("R006"), QStringLiteral("Netto2"), QStringLiteral("6"));
    minuly.writeString(QStringLiteral("R110"), QStringLiteral("Bezne"), QStringLiteral("1e308"));
    ini::IniFile(iniSubor("", 2024)).writeString(QStringLiteral("R104"), QStringLiteral("Predch"), QStringLiteral("12,5"));
    auto form = otvorit();
    // The wording follows the number of rows: two refused rows are told in the plural, one in the
    // singular. Last year's file comes first.
    EXPECT_EQ(db.takeShown(),
              QStringList{QStringLiteral("warning: Súbor ") + iniSubor("", 2023)
                          + QStringLiteral(" obsahuje neplatné sumy v riadkoch 005, 110; nepoužili sa.\nSúbor ")
                          + iniSubor("", 2024) + QStringLiteral(" obsahuje neplatnú sumu v riadku 104; nepoužila sa.")});
    // The refused "12,5" leaves the box empty and counts for nothing in the sum above it.
    EXPECT_EQ(text(*form, "Edit_104Predch"), QString());
    EXPECT_EQ(text(*form, "Edit_101Predch"), QStringLiteral("0.00"));
    // A refill for another period reads no file again.
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    EXPECT_TRUE(form->isFillCompleted());
    EXPECT_EQ(db.takeShown(), QStringList());
}

// Fixes the order of the first fill: the INI files come before the rows. Last year's current
// columns go into this year's previous ones, so Netto2 of R004 reaches Edit_004Netto3 and Bezne of
// R110 reaches Edit_110Predch.
TEST_F(SuvahaTest, LastYearsRowsFileIsInThePreviousPeriodBeforeTheRowsAreFilled)
{
    minulyRok();
    ini::IniFile minuly(iniSubor("", 2023));
    minuly.writeString(QStringLiteral("R004"), QStringLiteral("Netto2"), QStringLiteral("40"));
    minuly.writeString(QStringLiteral("R110"), QStringLiteral("Bezne"), QStringLiteral("30"));
    TFSuvaha2015 form;
    QStringList pocasPlnenia;
    // The rows' fill fails at its start: its error box sees what the INI
    // files put into the boxes.
    testsupport::answerDialog([&](QDialog&) {
        pocasPlnenia = QStringList{form.edit("Edit_004Netto3")->text(), form.edit("Edit_110Predch")->text(),
                                   form.edit("Edit_005Netto3")->text()};
    });
    // Without tbVykaz the fill of the rows stops at its start, so none of the three values can
    // come from the books.
    db.exec(QStringLiteral("DROP TABLE tbVykaz"));
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    // The stored "40" and "30" already show two decimals, as texts set before the end of the first
    // fill do. Row 005 has no stored amount and shows 0.00.
    EXPECT_EQ(pocasPlnenia, (QStringList{"40.00", "30.00", "0.00"}));
}

TEST_F(SuvahaTest, ARowsFileThatCannotBeWrittenIsToldOnceAndTheFormClosesHoweverItIsClosed)
{
    // A folder where the file goes fails whoever writes.
    ASSERT_TRUE(QDir().mkpath(iniSubor("", 2024)));
    // The ways to close the form. Each has to write the files and report the failure once, so none
    // may go past the common path or run through it twice.
    struct Case {
        const char* name;
        std::function<void(TFSuvaha2015&)> zavriet;
    };
    const Case cases[] = {
        {"Koniec", [](TFSuvaha2015& f) { f.Koniec1->trigger(); }},
        {"EscapeOnTheTabs",
         [](TFSuvaha2015& f) {
             f.PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
             testsupport::pressKey(f.PageControl1->tabBar(), Qt::Key_Escape);
         }},
        {"CloseBox", [](TFSuvaha2015& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the header file of the case before, so that its presence at the end is due to
        // this closing.
        QFile::remove(iniSubor("Str1", 2024));
        auto form = otvorit();
        // The name of the case serves as the mail address, which makes the stored header
        // recognisable as the one written by this closing.
        form->edit("Edit_Mail")->setText(QString::fromLatin1(c.name));
        db.takeShown();
        c.zavriet(*form);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        // One message although the closing may pass through several handlers, and the form is
        // closed all the same: a file that cannot be written must not keep the user inside.
        const QStringList shown = chyby();
        ASSERT_EQ(shown.size(), 1);
        // A sentence that says what is lost, with the file's own error.
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Sumy riadkov súvahy vrátane súm zadaných ručne sa "
                                                       "neuložili: ")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(iniSubor("", 2024))) << shown[0].toStdString();
        // The code of why: a folder in the file's place.
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
        // The header file is written all the same.
        EXPECT_EQ(ini::IniFile(iniSubor("Str1", 2024)).readString(QStringLiteral("Mail"), QStringLiteral("Mail")),
                  QString::fromLatin1(c.name));
    }
}

// The header file at a link where the group may write (another member could
// have put it there): refused with the link's own code, never "???", and
// what it leads to stays as it was.
TEST_F(SuvahaTest, AHeaderFileAtALinkIsRefusedWithItsCode)
{
    // The folder INI is taken from the path of the header file and given to the group for writing,
    // which is the condition under which a link in it is refused.
    const QString ini = QFileInfo(iniSubor("Str1", 2024)).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 02770), 0);
    QTemporaryDir vonku;
    const QString tajny = vonku.filePath(QStringLiteral("tajne.ini"));
    {
        // The block closes the file before the link to it is made, so its content is on disk when
        // the form comes to it.
        QFile f(tajny);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Tajne]\r\nHeslo=x\r\n");
    }
    QFile::remove(iniSubor("Str1", 2024));
    ASSERT_TRUE(QFile::link(tajny, iniSubor("Str1", 2024)));
    auto form = otvorit();
    // A changed value makes sure that the closing has something to write which would be visible in
    // the file behind the link.
    form->edit("Edit_Mail")->setText(QStringLiteral("novy@firma.sk"));
    db.takeShown();
    form->Koniec1->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    const QStringList shown = chyby();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].contains(iniSubor("Str1", 2024))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
    // Reads the file behind the link directly and compares the bytes, so even a rewriting with the
    // same meaning would be noticed.
    QFile f(tajny);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Tajne]\r\nHeslo=x\r\n"));
}

// Two moments at which a fill can fail: at the opening, or at a refill after an opening that went
// well. An empty SQL text leaves out the step.
struct NeuplneCase {
    const char* name;
    const char* predOtvorenim; // SQL before the form is shown
    const char* poOtvoreni;    // SQL after it, then the period changed
};

void PrintTo(const NeuplneCase& c, std::ostream* os) { *os << c.name; }

class SuvahaNeuplneTest : public SuvahaTest, public ::testing::WithParamInterface<NeuplneCase> {};

// Rows of a fill that failed would become next year's previous period.
TEST_P(SuvahaNeuplneTest, AFillThatFailedLeavesTheRowsFileAsItWas)
{
    // The stored 123.00 is an amount that these empty books could never give, so any writing of
    // the current rows would replace it visibly.
    const NeuplneCase& c = GetParam();
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"), "[R001]\r\nNetto2=123.00\r\n");
    const QByteArray predtym = db.folder().readFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"));
    if (*c.predOtvorenim)
        db.exec(QString::fromLatin1(c.predOtvorenim));
    auto form = otvorit();
    // The opening has to be complete here, otherwise the case would test the first fill again.
    // Breaking tbVykaz and changing the month then makes the refill fail.
    if (*c.poOtvoreni) {
        EXPECT_TRUE(form->isFillCompleted());
        db.exec(QString::fromLatin1(c.poOtvoreni));
        testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    }
    EXPECT_EQ(chyby().size(), 1);
    EXPECT_FALSE(form->isFillCompleted());
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    // Compared as bytes: the rows file is not touched at all. The header file is written in spite
    // of that, because its content does not depend on the books.
    EXPECT_EQ(db.folder().readFile(QStringLiteral("INI/Suvaha12345678" "2024.ini")), predtym);
    EXPECT_TRUE(QFileInfo::exists(iniSubor("Str1", 2024)));
    EXPECT_TRUE(chyby().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaNeuplneTest,
    ::testing::Values(NeuplneCase{"FirstFill", "DROP TABLE tbRozpocUcty", ""},
                      NeuplneCase{"PeriodRefill", "", "ALTER TABLE tbVykaz RENAME TO tbVykazInak"}));

// Without last year's database the amounts typed over the previous period
// outlive a fill that failed, at its opening or at a change of the months:
// the closing stores them alone, the stored amounts the opening could not
// read back stay, and the failed fill's current amounts never reach the
// file. An opening that failed reads them back at the next fill that does
// not, under what was typed meanwhile.
TEST_F(SuvahaTest, TypedPreviousAmountsOutliveAFillThatFailed)
{
    // Types an amount on page 8 and leaves it for the next box of the same page, so it counts as
    // typed by the user and not as set by the program.
    const auto napisatPredch = [](TFSuvaha2015& form, const char* box, const char* suma) {
        form.PageControl1->setCurrentIndex(7);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form.edit(QString::fromLatin1(box)), QString::fromLatin1(suma),
                               form.edit(QStringLiteral("Edit_111Predch")));
    };
    // Goes back to the first page and changes the end of the period, which starts a refill.
    const auto zmenitMesiac = [](TFSuvaha2015& form, const char* mesiac) {
        form.PageControl1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form.edit(QStringLiteral("Edit_MesiacDo")), QString::fromLatin1(mesiac),
                               form.edit(QStringLiteral("Edit_Ulica")));
    };
    // A pair of renames that undo each other: the first makes the fills fail, the second mends the
    // books without having lost a row.
    const char* const pokazit = "ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak";
    const char* const opravit = "ALTER TABLE tbRozpocUctyInak RENAME TO tbRozpocUcty";
    // Each case gives its own steps after the opening, then what the file holds after the closing,
    // and what the boxes show when the form is opened again on sound books.
    struct Case {
        const char* name;
        std::function<void(TFSuvaha2015&)> poOtvoreni; // the opening fails when tbRozpocUcty is gone before it
        bool otvorenieZlyha;
        const char* r001;                 // the rows file's current amount of row 001 after the closing
        QList<QPair<const char*, const char*>> ulozene; // its previous-period keys then (null: none)
        const char* r104;                 // the boxes at the next opening
        const char* r110;
    };
    // The amount of R001 tells which fill reached the file. It stays at 123.00 while the last fill
    // failed and becomes 0.00 in the second case, where the refill over the empty books ran to its
    // end. There the stored 40.00 and the typed 250.00 stand together, 290.00 in row 101.
    const Case cases[] = {
        {"the opening failed",
         [&](TFSuvaha2015& f) { napisatPredch(f, "Edit_110Predch", "250"); }, true, "123.00",
         {{"R104", "40.00"}, {"R110", "250.00"}}, "40.00", "250.00"},
        {"the opening failed, a refill did not",
         [&](TFSuvaha2015& f) {
             napisatPredch(f, "Edit_110Predch", "250");
             db.exec(QString::fromLatin1(opravit));
             zmenitMesiac(f, "6");
             ASSERT_TRUE(f.isFillCompleted());
             // The stored amount read back, the typed one kept.
             EXPECT_EQ(text(f, "Edit_104Predch"), QStringLiteral("40.00"));
             EXPECT_EQ(text(f, "Edit_110Predch"), QStringLiteral("250.00"));
             EXPECT_EQ(text(f, "Edit_101Predch"), QStringLiteral("290.00"));
         },
         true, "0.00", {{"R104", "40.00"}, {"R110", "250.00"}}, "40.00", "250.00"},
        {"a refill failed",
         [&](TFSuvaha2015& f) {
             EXPECT_EQ(text(f, "Edit_104Predch"), QStringLiteral("40.00"));
             db.exec(QString::fromLatin1(pokazit));
             zmenitMesiac(f, "6");
             ASSERT_FALSE(f.isFillCompleted());
             napisatPredch(f, "Edit_110Predch", "250");
             // The books' amount given back ends the stored one.
             napisatPredch(f, "Edit_104Predch", "0");
         },
         false, "123.00", {{"R104", nullptr}, {"R110", "250.00"}}, "0.00", "250.00"},
    };
    // Each case starts from the same stored file, with 40.00 in row 104 as the amount typed in an
    // earlier sitting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                              "[Vzor]\r\nRok=2014\r\nPredch=zadane\r\n[R001]\r\nNetto2=123.00\r\n"
                              "[R104]\r\nPredch=40.00\r\n");
        if (c.otvorenieZlyha)
            db.exec(QString::fromLatin1(pokazit));
        {
            auto form = otvorit();
            EXPECT_EQ(form->isFillCompleted(), !c.otvorenieZlyha);
            c.poOtvoreni(*form);
            // One error over the opening and the steps together: either the opening failed or the
            // refill did, never both.
            EXPECT_EQ(chyby().size(), 1);
            form->Koniec1->trigger();
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(chyby().isEmpty());
        }
        // The second case has mended the books itself. Renaming again would then fail for lack of
        // the table, so the catalogue is asked first.
        if (!db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'tbRozpocUctyInak'")).isEmpty())
            db.exec(QString::fromLatin1(opravit));
        {
            const ini::IniFile riadky(iniSubor("", 2024));
            EXPECT_EQ(riadky.readString(QStringLiteral("R001"), QStringLiteral("Netto2")), QString::fromLatin1(c.r001));
            // A null amount demands that the key is absent. That is so for row 104 in the third
            // case, where 0 was typed: it equals what the books give, so nothing typed is left to
            // keep.
            for (const auto& [sekcia, suma] : c.ulozene) {
                const QString kluc = QStringLiteral("Predch");
                EXPECT_EQ(riadky.valueExists(QString::fromLatin1(sekcia), kluc), suma != nullptr) << sekcia;
                if (suma)
                    EXPECT_EQ(riadky.readString(QString::fromLatin1(sekcia), kluc), QString::fromLatin1(suma)) << sekcia;
            }
        }
        // Opened on mended books, so this fill has to complete; the boxes then show the typed
        // amounts over those of the books.
        auto form = otvorit();
        EXPECT_TRUE(form->isFillCompleted());
        EXPECT_EQ(text(*form, "Edit_104Predch"), QString::fromLatin1(c.r104));
        EXPECT_EQ(text(*form, "Edit_110Predch"), QString::fromLatin1(c.r110));
        EXPECT_TRUE(chyby().isEmpty());
        EXPECT_TRUE(db.takeShown().filter(QStringLiteral("warning: ")).isEmpty());
        form->Koniec1->trigger();
    }
}

// The rows file of the layout before December 2014 takes no amount of this
// layout: after a fill that failed the typed amounts are not stored, and
// the closing says so.
TEST_F(SuvahaTest, TypedPreviousAmountsOfAFailedFillAreNotStoredInAnotherLayoutsFileAndThatIsSaid)
{
    // Rok=2013 marks another layout, in which the same row number may stand for another line.
    // Adding R110 to such a file would mix the two.
    const QByteArray predtym = "[Vzor]\r\nRok=2013\r\n[R001]\r\nNetto2=123.00\r\n";
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"), predtym);
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
    auto form = otvorit();
    EXPECT_EQ(chyby().size(), 1);
    form->PageControl1->setCurrentIndex(7);
    QCoreApplication::processEvents();
    testsupport::leaveEdit(form->edit("Edit_110Predch"), QStringLiteral("250"), form->edit("Edit_111Predch"));
    db.takeShown();
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    // The file is unchanged byte for byte, so the typed 250 is stored nowhere. That is why the
    // warning checked below has to name the file and say that the amounts were not kept.
    EXPECT_EQ(db.folder().readFile(QStringLiteral("INI/Suvaha12345678" "2024.ini")), predtym);
    const QStringList upozornenia = db.takeShown().filter(QStringLiteral("warning: "));
    ASSERT_EQ(upozornenia.size(), 1);
    EXPECT_TRUE(upozornenia[0].startsWith(QStringLiteral("warning: Sumy predchádzajúceho obdobia zadané ručne sa "
                                                         "neuložili")))
        << upozornenia[0].toStdString();
    EXPECT_TRUE(upozornenia[0].contains(iniSubor("", 2024))) << upozornenia[0].toStdString();
}

// After a fill that failed the typed amounts are all the rows file would
// get: that the file cannot be written says that they were not stored.
TEST_F(SuvahaTest, TypedPreviousAmountsOfAFailedFillThatCannotBeWrittenAreSaidToBeLost)
{
    // A folder in the place of the rows file makes the writing fail whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(iniSubor("", 2024)));
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
    auto form = otvorit();
    EXPECT_EQ(chyby().size(), 1);
    form->PageControl1->setCurrentIndex(7);
    QCoreApplication::processEvents();
    testsupport::leaveEdit(form->edit("Edit_110Predch"), QStringLiteral("250"), form->edit("Edit_111Predch"));
    db.takeShown();
    // After the failed fill the closing would write the typed amounts alone, and even that fails.
    // The loss has to be told with the same sentence as for a complete set of rows, and the form
    // closes nevertheless.
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("ErrorBox: Sumy riadkov súvahy vrátane súm zadaných ručne sa neuložili: ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
}

// After an opening that failed the previous-period boxes are empty: one the
// focus only passes through (a Tab, a click, the focus left in it at
// "Koniec") shows "0.00" but was not typed. The amount stored before stays,
// the books' amount comes at the next opening, and a refill that succeeds
// in the same sitting brings the stored amount back.
TEST_F(SuvahaTest, APreviousBoxTheFocusOnlyPassesThroughAfterAFailedOpeningIsNotTyped)
{
    // 1000 on 221 shows as 1000.00 in row 073 of the previous period as soon as a fill succeeds. A
    // stored "0.00" for that row would later hide it, which is the mistake this test looks for.
    ucet(db.conn(), 1, "221", 1000, 0, 0, 0);
    ucet(db.conn(), 2, "411", 0, 1000, 0, 0);
    // The focus into a box and on to another box of its page (none: it stays).
    const auto prejst = [](TFSuvaha2015& form, const char* box, const char* dalsi, Qt::FocusReason von) {
        // The page is derived from the name of the box: its row gives the page counted from 1, and
        // the tabs count from 0.
        QLineEdit* e = form.edit(QString::fromLatin1(box));
        form.PageControl1->setCurrentIndex(svh::stranaRiadku(svh::riadokMena(e->objectName())) - 1);
        QCoreApplication::processEvents();
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Qt::NoFocusReason is used as a mark for "do not leave": the focus stays in the box, and
        // the closing is the first thing that takes it away.
        if (von == Qt::NoFocusReason)
            return;
        form.edit(QString::fromLatin1(dalsi))->setFocus(von);
        QCoreApplication::processEvents();
    };
    // The ways in which the focus can leave a box that nobody typed into, and one case where a
    // successful refill follows in the same sitting.
    struct Case {
        const char* name;
        Qt::FocusReason von;  // how the focus leaves 073 (none: it stays there at "Koniec")
        bool prepocitat;      // the books mended and the months changed before the closing
    };
    const Case cases[] = {
        {"Tab", Qt::TabFocusReason, false},
        {"click", Qt::MouseFocusReason, false},
        {"the focus left at Koniec", Qt::NoFocusReason, false},
        {"a refill that succeeds", Qt::TabFocusReason, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                              "[Vzor]\r\nRok=2014\r\nPredch=zadane\r\n[R104]\r\nPredch=40.00\r\n");
        // Breaks the books before each opening; they are mended either inside the case or after
        // its closing, so each round starts with the table under its proper name.
        db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
        {
            auto form = otvorit();
            ASSERT_FALSE(form->isFillCompleted());
            EXPECT_EQ(chyby().size(), 1);
            prejst(*form, "Edit_104Predch", "Edit_110Predch", Qt::TabFocusReason);
            prejst(*form, "Edit_073Netto3", "Edit_072Netto3", c.von);
            // The box was empty after the failed opening and shows "0.00" once it has been left.
            // The text alone therefore cannot tell whether an amount was typed.
            EXPECT_EQ(text(*form, "Edit_104Predch"), QStringLiteral("0.00"));
            if (c.prepocitat) {
                db.exec(QStringLiteral("ALTER TABLE tbRozpocUctyInak RENAME TO tbRozpocUcty"));
                form->PageControl1->setCurrentIndex(0);
                QCoreApplication::processEvents();
                testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
                ASSERT_TRUE(form->isFillCompleted());
                // The refill brings the stored 40.00 back over the "0.00" in row 104 and the
                // books' 1000.00 into row 073. Had the passing focus counted as typing, both would
                // stay at zero.
                EXPECT_EQ(text(*form, "Edit_104Predch"), QStringLiteral("40.00"));
                EXPECT_EQ(text(*form, "Edit_073Netto3"), QStringLiteral("1000.00"));
            }
            db.takeShown();
            form->Koniec1->trigger();
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(chyby().isEmpty());
        }
        if (!c.prepocitat)
            db.exec(QStringLiteral("ALTER TABLE tbRozpocUctyInak RENAME TO tbRozpocUcty"));
        const ini::IniFile riadky(iniSubor("", 2024));
        // Row 104 keeps its stored amount and row 073 gets no key, so the next opening takes the
        // one from the file and the other from the books.
        EXPECT_EQ(riadky.readString(QStringLiteral("R104"), QStringLiteral("Predch")), QStringLiteral("40.00"));
        EXPECT_FALSE(riadky.valueExists(QStringLiteral("R073"), QStringLiteral("Netto3")));
        auto form = otvorit();
        EXPECT_EQ(text(*form, "Edit_104Predch"), QStringLiteral("40.00"));
        EXPECT_EQ(text(*form, "Edit_073Netto3"), QStringLiteral("1000.00"));
        EXPECT_TRUE(chyby().isEmpty());
        form->Koniec1->trigger();
        db.takeShown();
    }
}

// Last year's database that cannot be read (a copy cut short) or that is
// another organisation's holds none of its books: the previous period is
// typed as without it, what was typed comes back and stays in the rows
// file, and the opening names the file and why.
TEST_F(SuvahaTest, LastYearsDatabaseThatCannotBeReadOrIsAnotherOrganisationsIsNamedAndTheTypedAmountsStay)
{
    // The file is put in place by each case itself, so its folder must exist and the path is
    // needed outside of minulyRok.
    const QString cesta = CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023"));
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    struct Case {
        const char* name;
        std::function<void()> pokazit;
        // The default covers the three files that cannot be read. The last two cases can be read
        // and give the reason of their own, with both numbers that do not match.
        const char* preco = " sa nedá prečítať"; // what the opening says after the file's path
    };
    const Case cases[] = {
        {"cut short",
         [&] {
             {
                 // Fifty rows of 1000 characters spread the table over many pages. The inner block
                 // closes the connection before the file is cut.
                 db::Connection c(cesta, db::OpenMode::Create);
                 c.exec(QStringLiteral("CREATE TABLE t (x TEXT)"));
                 for (int i = 0; i < 50; ++i)
                     c.execute({QStringLiteral("INSERT INTO t VALUES (?)"), {QString(1000, QLatin1Char('x'))}, {}});
             }
             QFile f(cesta);
             ASSERT_GT(f.size(), 8192);
             // Cuts the file to its first 4096 bytes. The header at the start is still that of a
             // SQLite database, so looking at the beginning of the file is not enough to find the
             // damage.
             ASSERT_TRUE(f.resize(4096));
         }},
        {"empty", [&] { QFile f(cesta); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }},
        {"no database",
         [&] {
             QFile f(cesta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no database");
         }},
        {"another organisation's", [&] { minulyRok(QStringLiteral("87654321")); },
         " patrí inej organizácii (IČO 87654321, táto organizácia má IČO 12345678)"},
        {"another year's", [&] { minulyRok(QString::fromLatin1(testsupport::FormDb::kIco), 2022); },
         " patrí inému roku (rok 2022, minulý rok je 2023)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the case before, since minulyRok creates its tables and would
        // fail on one that has them already.
        QFile::remove(cesta);
        c.pokazit();
        db.folder().writeFile(QStringLiteral("INI/Suvaha12345678" "2024.ini"),
                              "[Vzor]\r\nRok=2014\r\nPredch=zadane\r\n[R104]\r\nPredch=40.00\r\n");
        auto form = otvorit();
        // The database is there but counts as none, so the amount typed earlier, 40.00, is shown
        // and its box is open.
        EXPECT_FALSE(form->maPredchadzajuciRok());
        EXPECT_TRUE(form->edit("Edit_104Predch")->isEnabled());
        EXPECT_EQ(text(*form, "Edit_104Predch"), QStringLiteral("40.00"));
        const QStringList upozornenia = db.takeShown().filter(QStringLiteral("warning: "));
        ASSERT_EQ(upozornenia.size(), 1);
        EXPECT_TRUE(upozornenia[0].startsWith(QStringLiteral("warning: Databáza minulého roka ") + cesta
                                              + QString::fromUtf8(c.preco)))
            << upozornenia[0].toStdString();
        form->PageControl1->setCurrentIndex(7);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit("Edit_110Predch"), QStringLiteral("250"), form->edit("Edit_111Predch"));
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
        // Both amounts are in the file after the closing, the old one and the 250.00 typed now.
        // Nothing was put aside, because the unusable database replaced nothing.
        const ini::IniFile riadky(iniSubor("", 2024));
        EXPECT_EQ(riadky.readString(QStringLiteral("R104"), QStringLiteral("Predch")), QStringLiteral("40.00"));
        EXPECT_EQ(riadky.readString(QStringLiteral("R110"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    }
}

// A customer's overpayment on 311 and a supplier's on 321: the window says
// which entry re-books it, with the invoice; booked so, the balance is gone
// and the window says nothing.
TEST_F(SuvahaTest, TheWindowNamesTheEntryThatReBooksAnOverpaymentAndIsQuietOnceItIsBooked)
{
    // One account with its turnovers of January; the opening balances are zero in these cases.
    struct Ucet {
        const char* syn;
        double maDatJan, dalJan;
    };
    struct Case {
        const char* name;
        QList<Ucet> ucty;
        const char* riadok; // what the window says of the balance; null: nothing shown
    };
    // Each set of books balances, so the window can speak of nothing but the overpayment. For the
    // customer the debits are 100 + 150 and the credits 150 + 100. After re-booking, 311 has 150
    // on both sides and the remaining 50 stands on 379.
    const Case cases[] = {
        // Invoice 100.00 paid 150.00.
        {"a customer's overpayment",
         {{"311", 100, 150}, {"602", 0, 100}, {"221", 150, 0}},
         "311/000: bežné obdobie, zostatok Dal 50.00; riadok 057 ho odpočíta od zostatkov MD; zostatok Dal "
         "nemôže započítať žiadny riadok súvahy; pred zostavením súvahy preúčtujte prijatý preddavok odberateľa na "
         "účet 324 (prijaté preddavky), preplatok odberateľa na účet 379 (iné záväzky) zápisom MáDať 311 s "
         "faktúrou, Dal 379"},
        {"re-booked: MáDať 311, Dal 379",
         {{"311", 150, 150}, {"602", 0, 100}, {"221", 150, 0}, {"379", 0, 50}}, nullptr},
        // Invoice 80.00 paid 100.00 out of the capital paid in.
        {"an overpaid supplier",
         {{"321", 100, 80}, {"501", 80, 0}, {"221", 1000, 100}, {"411", 0, 1000}},
         "321/000: bežné obdobie, zostatok MD 20.00; riadok 126 ho odpočíta od zostatkov Dal; zostatok MD "
         "nemôže započítať žiadny riadok súvahy; pred zostavením súvahy preúčtujte preddavok poskytnutý "
         "dodávateľovi na účet 314 (poskytnuté preddavky), preplatok dodávateľovi na pohľadávku na účte 378 (iné "
         "pohľadávky) zápisom MáDať 378, Dal 321 s faktúrou"},
        {"re-booked: MáDať 378, Dal 321",
         {{"321", 100, 100}, {"501", 80, 0}, {"221", 1000, 100}, {"411", 0, 1000}, {"378", 20, 0}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The accounts of the case before are deleted, the chart rows first because they refer to
        // the opening accounts. The numbering can then start from 1 again.
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        int id = 0;
        for (const Ucet& u : c.ucty)
            ucet(db.conn(), ++id, u.syn, 0, 0, u.maDatJan, u.dalJan);
        auto form = otvorit();
        // The list is one entry of the log with many lines, so the account's line is looked for
        // inside it.
        const QStringList zoznamy = db.takeShown().filter(QRegularExpression(QStringLiteral("^Pokrytie")));
        if (!c.riadok) {
            EXPECT_TRUE(zoznamy.isEmpty()) << zoznamy.join('|').toStdString();
        } else {
            ASSERT_EQ(zoznamy.size(), 1);
            // The account's line, whatever its chart name.
            const QString riadok = QString::fromUtf8(c.riadok);
            // The expected text is cut at the first colon into "311/000" and the rest. The line
            // may carry the name of the account between the two, so its start and its end are
            // compared separately and the name is left out.
            const QString konto = riadok.left(riadok.indexOf(QLatin1Char(':')));
            const QString dalej = riadok.mid(konto.size());
            const QStringList riadky = zoznamy[0].split(QLatin1Char('\n')).filter(QStringLiteral("  ") + konto);
            ASSERT_EQ(riadky.size(), 1) << zoznamy[0].toStdString();
            EXPECT_TRUE(riadky[0].startsWith(QStringLiteral("  ") + konto)) << riadky[0].toStdString();
            EXPECT_TRUE(riadky[0].endsWith(dalej)) << riadky[0].toStdString();
        }
        form->Koniec1->trigger();
        db.takeShown();
    }
}

// ---- leaving a box -------------------------------------------------------------------------

enum class Odchod { Dalej, Esc, InaStrana };

// The box typed into and left the given way; its page is shown first.
void opustit(TFSuvaha2015& form, int strana, const char* name, const QString& text, Odchod odchod)
{
    // The page is counted from 1 as on the form, the tab index from 0. The page is shown before
    // the focus is set, for a box on a hidden page would not be entered the way a user enters it.
    form.PageControl1->setCurrentIndex(strana - 1);
    QCoreApplication::processEvents();
    QLineEdit* e = form.edit(QString::fromLatin1(name));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->setText(text);
    switch (odchod) {
    case Odchod::Dalej:
        form.edit(QStringLiteral("Edit_020Brutto"))->setFocus(Qt::MouseFocusReason);
        break;
    case Odchod::Esc:
        testsupport::pressKey(e, Qt::Key_Escape);
        break;
    case Odchod::InaStrana:
        form.PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
        // For page 2 this is index 2, the third page; for page 9 the remainder is 0 and the first
        // page follows. The focus goes to the tab bar before the switch, as it does when a tab is
        // clicked.
        form.PageControl1->setCurrentIndex(strana % 9);
        break;
    }
    QCoreApplication::processEvents();
}

// Each way of leaving a box must run the same computation, so the one list of results is checked
// after each of them.
TEST_F(SuvahaTest, AnAmountLeftBringsItsRowAndItsSumsUpToDateHoweverItIsLeft)
{
    struct Case {
        const char* name;
        Odchod odchod;
    };
    for (const Case& c :
         {Case{"Next", Odchod::Dalej}, Case{"Escape", Odchod::Esc}, Case{"PageSwitch", Odchod::InaStrana}}) {
        SCOPED_TRACE(c.name);
        auto form = otvorit();
        opustit(*form, 2, "Edit_004Brutto", QStringLiteral("1000"), c.odchod);
        opustit(*form, 2, "Edit_004Korekcia", QStringLiteral("300"), c.odchod);
        // Row 004 gives 1000 - 300 = 700. The same amounts rise through 003 and 002 to 001. The
        // books are empty, so the difference of 700 appears in row 100, rises through 080 and
        // makes 079 equal to 001.
        const QList<QPair<const char*, const char*>> riadky = {
            {"Edit_004Brutto", "1000.00"}, {"Edit_004Korekcia", "300.00"}, {"Edit_004Netto2", "700.00"},
            {"Edit_003Brutto", "1000.00"}, {"Edit_002Korekcia", "300.00"}, {"Edit_001Netto2", "700.00"},
            {"Edit_100Bezne", "700.00"},   {"Edit_080Bezne", "700.00"},   {"Edit_079Bezne", "700.00"},
        };
        for (const auto& [name, value] : riadky)
            EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
        EXPECT_EQ(form->edit("Edit_004Korekcia")->state(), ui::FieldEdit::State::Normal);
        EXPECT_TRUE(chyby().isEmpty());
    }
}

TEST_F(SuvahaTest, TheSumsAddWhatTheBoxesShow)
{
    auto form = otvorit();
    opustit(*form, 2, "Edit_004Brutto", QStringLiteral("0.004"), Odchod::Dalej);
    opustit(*form, 2, "Edit_005Brutto", QStringLiteral("0.004"), Odchod::Dalej);
    EXPECT_EQ(text(*form, "Edit_004Brutto"), QStringLiteral("0.00"));
    EXPECT_EQ(text(*form, "Edit_003Brutto"), QStringLiteral("0.00"));
    EXPECT_EQ(text(*form, "Edit_079Bezne"), QStringLiteral("0.00"));
}

// A case with a label describes a failed check, one without a check that passes. The focus can go
// to another box than the one that was left.
struct KontrolaCase {
    const char* name;
    const char* box;
    const char* text;
    const char* vyprazdnit; // another box emptied first
    const char* popis;      // the message's label; null: it passes
    const char* potom;      // the text after
    const char* fokus;      // where the focus is after a failure
};

void PrintTo(const KontrolaCase& c, std::ostream* os) { *os << c.name; }

class SuvahaKontrolaTest : public SuvahaTest, public ::testing::WithParamInterface<KontrolaCase> {};

// Leaves one header box and looks at three things: the text, the message and where the focus ends.
// On success the focus is where the user sent it, on failure it is fetched back.
TEST_P(SuvahaKontrolaTest, AHeaderBoxLeftIsChecked)
{
    const KontrolaCase& c = GetParam();
    auto form = otvorit();
    if (*c.vyprazdnit)
        form->edit(QString::fromLatin1(c.vyprazdnit))->clear();
    // Empties the log of the opening, so that the one message expected below can be compared as
    // the whole list.
    db.takeShown();
    ui::FieldEdit* e = form->edit(QString::fromLatin1(c.box));
    testsupport::leaveEdit(e, QString::fromUtf8(c.text), form->edit("Edit_SKNace01"));
    EXPECT_EQ(e->text(), QString::fromUtf8(c.potom));
    if (!c.popis) {
        EXPECT_TRUE(db.takeShown().isEmpty());
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Normal);
        EXPECT_EQ(QApplication::focusWidget(), form->edit("Edit_SKNace01"));
        return;
    }
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + QString::fromUtf8(c.popis)
                                          + CErrorText::instance().getErrorMsg(1)
                                          + QStringLiteral("!!! Kód riešenia:001")});
    EXPECT_EQ(QApplication::focusWidget(), form->edit(QString::fromLatin1(c.fokus)));
    // The box that was left and the one that gets the focus both show the failure. In the case
    // without a name these are two boxes, since the first line is where the name has to be
    // entered.
    EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed);
    EXPECT_EQ(form->edit(QString::fromLatin1(c.fokus))->state(), ui::FieldEdit::State::Failed);
}

// A day of one digit is completed to "05", while a year of one digit is refused and stays as
// typed. The name is missing just when both of its lines are empty, and the street has no check.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaKontrolaTest,
    ::testing::Values(KontrolaCase{"EmptyDay", "Edit_Den01", "", "", "Dňa: ", "", "Edit_Den01"},
                      KontrolaCase{"OneDigitDay", "Edit_Den01", "5", "", nullptr, "05", ""},
                      KontrolaCase{"OneDigitYearCompiled", "Edit_ZostavenyRok", "5", "", "Zostavená dňa: ", "5",
                                   "Edit_ZostavenyRok"},
                      KontrolaCase{"NoName", "Edit_ObchMeno02", "", "Edit_ObchMeno01", "'Obchodné meno: ' ", "",
                                   "Edit_ObchMeno01"},
                      KontrolaCase{"NameInTheSecondLine", "Edit_ObchMeno02", "Firma", "Edit_ObchMeno01", nullptr,
                                   "Firma", ""},
                      KontrolaCase{"StreetIsNotChecked", "Edit_Ulica", "", "", nullptr, "", ""}));

// ---- the period ---------------------------------------------------------------------------

TEST_F(SuvahaTest, AChangedMonthRefillsTheRowsForItsPeriodAndAnUnchangedOneDoesNot)
{
    // 1000 as the opening, 500 in January and 200 in July: the full year gives 1700.00, January to
    // June gives 1500.00.
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    obrat(db.conn(), 1, 7, 200, 0);
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1700.00"));
    db.takeShown();

    // The month is completed to "06" first, and the refill then runs for January to June. The
    // focus has to end in the street, where it was sent, although the pages were disabled during
    // the refill.
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    EXPECT_EQ(text(*form, "Edit_MesiacDo"), QStringLiteral("06"));
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "06", "01", "12"}));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1500.00"));
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QStringLiteral("1500.00"));
    EXPECT_EQ(text(*form, "Edit_079Bezne"), QStringLiteral("1500.00"));
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->edit("Edit_Ulica"));

    // The books change; a month left as it was refills nothing, a changed one does.
    obrat(db.conn(), 1, 2, 100, 0);
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("06"), form->edit("Edit_Ulica"));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1500.00"));
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("7"), form->edit("Edit_Ulica"));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1800.00"));
    EXPECT_TRUE(bezPokrytia(db.takeShown()).isEmpty());
}

// What no row counts is named after the fill, after a refill of the period
// and before each print, where "Späť" stops the print.
TEST_F(SuvahaTest, TheCoverageWindowComesAfterEachFillAndBeforeEachPrint)
{
    // Both templates are needed because the window is checked before each of the two prints.
    sablona();
    sablonaSkratena();
    // The books balance, 60 on each side, but no row counts the credit balance of 391. It is the
    // account the window has to name.
    ucet(db.conn(), 1, "391", 0, 60, 0, 0);
    ucet(db.conn(), 2, "501", 60, 0, 0, 0);
    const QString nadpis = QStringLiteral("Pokrytie: Súvaha nezapočítava niektoré zostatky účtov.");
    // Expects exactly one coverage list in the log, beginning with the given heading and a blank
    // line and naming the account. An ASSERT inside leaves just this lambda.
    const auto jedenZoznam = [&](const QStringList& shown, const QString& zaciatok) {
        const QStringList zoznamy = shown.filter(QRegularExpression(QStringLiteral("^Pokrytie")));
        ASSERT_EQ(zoznamy.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(zoznamy[0].startsWith(zaciatok + QStringLiteral("\n\n"))) << zoznamy[0].toStdString();
        EXPECT_TRUE(zoznamy[0].contains(QStringLiteral("391/000"))) << zoznamy[0].toStdString();
    };
    auto form = otvorit();
    jedenZoznam(db.takeShown(), nadpis);

    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    jedenZoznam(db.takeShown(), nadpis);

    // Without a queued answer the window lets the print go on and the preview is the last entry.
    // With Rejected queued, which stands for "Späť", the list is the only entry and no preview
    // opens.
    for (QAction* tlac : {form->NTlac1, form->dddd1}) {
        SCOPED_TRACE(tlac->objectName().toStdString());
        tlac->trigger();
        QStringList shown = db.takeShown();
        jedenZoznam(shown, nadpis + QStringLiteral(" Tlačiť aj tak?"));
        EXPECT_EQ(shown.last(), QStringLiteral("preview: Súvaha"));
        ui::MessageService::instance().pushDialogResult(QDialog::Rejected);
        tlac->trigger();
        shown = db.takeShown();
        jedenZoznam(shown, nadpis + QStringLiteral(" Tlačiť aj tak?"));
        EXPECT_EQ(shown.size(), 1);
    }
}

// The code says which rule fails: 001 is a month that does not exist, 072 a period whose beginning
// lies after its end.
struct ObdobieCase {
    const char* name;
    const char* mesiacOd; // set first, not left; null: as filled
    const char* box;
    const char* text;
    const char* kod;
    const char* fokus;
};

void PrintTo(const ObdobieCase& c, std::ostream* os) { *os << c.name; }

class SuvahaObdobieTest : public SuvahaTest, public ::testing::WithParamInterface<ObdobieCase> {};

TEST_P(SuvahaObdobieTest, AMonthThatFailsIsToldTurnsRedAndRefillsNothing)
{
    const ObdobieCase& c = GetParam();
    ucet(db.conn(), 1, "311", 1000, 0, 0, 0);
    auto form = otvorit();
    // Set by the program without leaving the box, so it is not checked yet; the contradiction is
    // found when the other month is left.
    if (c.mesiacOd)
        form->edit("Edit_MesiacOd")->setText(QString::fromLatin1(c.mesiacOd));
    // Replaces January after the fill. If the failed month started a refill in spite of the check,
    // row 057 would show 1100.00 and not 1000.00.
    obrat(db.conn(), 1, 1, 100, 0);
    db.takeShown();
    testsupport::leaveEdit(form->edit(QString::fromLatin1(c.box)), QString::fromLatin1(c.text),
                           form->edit("Edit_ObchMeno01"));
    // The text of 072 has two places, #1 and #2, which the form fills with the names of the two
    // boxes. The text of 001 stands behind the label of the period.
    const QString sprava = QByteArray(c.kod) == "072"
        ? CErrorText::instance()
              .getErrorMsg(72)
              .replace(QStringLiteral("#1"), QStringLiteral("Mesiac od"))
              .replace(QStringLiteral("#2"), QStringLiteral("Mesiac do"))
        : QStringLiteral("Za obdobie - Mesiac: ") + CErrorText::instance().getErrorMsg(1);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + sprava + QStringLiteral("!!! Kód riešenia:")
                                          + QString::fromLatin1(c.kod)});
    ui::FieldEdit* fokus = form->edit(QString::fromLatin1(c.fokus));
    EXPECT_EQ(QApplication::focusWidget(), fokus);
    EXPECT_EQ(fokus->state(), ui::FieldEdit::State::Failed);
    // With "10" to "09" the left box and the focused one differ: Mesiac do was left, the focus
    // goes to Mesiac od, and both are marked.
    EXPECT_EQ(form->edit(QString::fromLatin1(c.box))->state(), ui::FieldEdit::State::Failed);
    // The refused month stays as typed, "13" for example, so the user can see and correct it. The
    // period of the rows is still the one of the last fill.
    EXPECT_EQ(text(*form, QString::fromLatin1(c.box)), QString::fromLatin1(c.text));
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "12", "01", "12"}));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1000.00"));
}

// In the last case both months are valid for themselves and the fault is in their order, so the
// message and the focus differ from the first two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaObdobieTest,
    ::testing::Values(ObdobieCase{"Month13", nullptr, "Edit_MesiacDo", "13", "001", "Edit_MesiacDo"},
                      ObdobieCase{"Month0", nullptr, "Edit_MesiacOd", "0", "001", "Edit_MesiacOd"},
                      ObdobieCase{"FromAfterTo", "10", "Edit_MesiacDo", "09", "072", "Edit_MesiacOd"}));

// The month in the box is compared with the period the rows were last computed for, not with the
// text before the edit. After the failed refill "06" is still a change, so leaving the box again
// without altering it tries once more.
TEST_F(SuvahaTest, AfterARefillThatFailedLeavingTheMonthAgainRefills)
{
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    obrat(db.conn(), 1, 7, 200, 0);
    auto form = otvorit();
    db.takeShown();
    // Takes the row rules away by a rename, so that the refill fails and can succeed later on the
    // same form.
    db.exec(QStringLiteral("ALTER TABLE tbVykaz RENAME TO tbVykazInak"));
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("6"), form->edit("Edit_Ulica"));
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" >>TFSuvaha2015.fillTabSheet2"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    EXPECT_FALSE(form->isFillCompleted());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    EXPECT_EQ(form->edit("Edit_MesiacDo")->state(), ui::FieldEdit::State::Failed);

    db.exec(QStringLiteral("ALTER TABLE tbVykazInak RENAME TO tbVykaz"));
    testsupport::leaveEdit(form->edit("Edit_MesiacDo"), QStringLiteral("06"), form->edit("Edit_Ulica"));
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(form->isFillCompleted());
    // The new period counts only now. The amount agrees with it: 1000 + 500 without the 200 of
    // July.
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "06", "01", "12"}));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1500.00"));
    EXPECT_EQ(form->edit("Edit_MesiacDo")->state(), ui::FieldEdit::State::Normal);
}

// "Zostavená k" is the end of the period the rows are computed for: a
// refill for January to June dates the statement 30.06., one that failed
// computed no period and leaves the date; a date typed stays while the
// period's end does, and gives way when it changes.
TEST_F(SuvahaTest, TheStatementIsDatedByTheEndOfThePeriodItsRowsAreComputedFor)
{
    // The usual books with 200 in July, so that the amount also shows whether the refill for June
    // took place.
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    obrat(db.conn(), 1, 7, 200, 0);
    auto form = otvorit();
    const auto datum = [&form] {
        return QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")};
    };
    // Leaves a box of the first page for the street, so each step is a complete leaving with its
    // check and, where the period changed, its refill.
    const auto opustit = [&form](const char* box, const char* hodnota) {
        testsupport::leaveEdit(form->edit(QString::fromLatin1(box)), QString::fromLatin1(hodnota),
                               form->edit("Edit_Ulica"));
    };
    EXPECT_EQ(datum(), (QStringList{"31", "12", "24"}));

    opustit("Edit_MesiacDo", "6");
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "06", "01", "12"}));
    EXPECT_EQ(text(*form, "Edit_057Brutto"), QStringLiteral("1500.00"));
    EXPECT_EQ(datum(), (QStringList{"30", "06", "24"}));
    // The end of February in 2024 is the 29th, so the last day is worked out for the accounting
    // year and not from a fixed table of months.
    opustit("Edit_MesiacDo", "2");
    EXPECT_EQ(datum(), (QStringList{"29", "02", "24"}));

    // Typed over: the period's end stays, so does the date.
    opustit("Edit_Den01", "20");
    opustit("Edit_MesiacOd", "2");
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"02", "02", "01", "12"}));
    opustit("Edit_MesiacDo", "02");
    EXPECT_EQ(datum(), (QStringList{"20", "02", "24"}));

    db.takeShown();
    db.exec(QStringLiteral("ALTER TABLE tbVykaz RENAME TO tbVykazInak"));
    // The refill fails, so no rows exist for June and the typed date stays. Once the table is
    // back, leaving the month again brings the 30th of June.
    opustit("Edit_MesiacDo", "6");
    ASSERT_EQ(chyby().size(), 1);
    EXPECT_FALSE(form->isFillCompleted());
    EXPECT_EQ(datum(), (QStringList{"20", "02", "24"}));
    db.exec(QStringLiteral("ALTER TABLE tbVykazInak RENAME TO tbVykaz"));
    opustit("Edit_MesiacDo", "06");
    EXPECT_TRUE(form->isFillCompleted());
    EXPECT_EQ(datum(), (QStringList{"30", "06", "24"}));
    // The date follows the end of the period back to December, so the typed 20 is gone for good.
    opustit("Edit_MesiacDo", "12");
    EXPECT_EQ(datum(), (QStringList{"31", "12", "24"}));
    EXPECT_TRUE(chyby().isEmpty());
}

// Escape skips the check and the refill. The box must then not keep a month for which no rows were
// computed, so the "6" gives way to the "12" of the last fill.
TEST_F(SuvahaTest, EscapeInAChangedMonthBringsBackThePeriodOfTheRows)
{
    auto form = otvorit();
    db.takeShown();
    QLineEdit* mesiac = form->edit("Edit_MesiacDo");
    mesiac->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    mesiac->setText(QStringLiteral("6"));
    testsupport::pressKey(mesiac, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), mesiac);
    EXPECT_EQ(mesiac->text(), QStringLiteral("12"));
    EXPECT_EQ(form->obdobieVypoctu(), (QStringList{"01", "12", "01", "12"}));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// ---- the print of what is being typed ----------------------------------------------------

struct TlacCase {
    // The focused box at the time of the print, and what it leads to. A case without a sum is one
    // where the check of the leaving stops the print.
    const char* name;
    int strana;
    const char* box;
    const char* text;
    const char* vyprazdnit; // another box emptied first
    const char* suma;       // r001Netto2 printed; null: no print
    const char* dalsi;      // a box the leaving wrote; after a failed check, the one focused
    const char* dalsiText;
};

void PrintTo(const TlacCase& c, std::ostream* os) { *os << c.name; }

class SuvahaTlacTest : public SuvahaTest, public ::testing::WithParamInterface<TlacCase> {};

// Starting the print from the menu does not take the focus away from the box, so the print has to
// leave it on the form's behalf, with its check, its sums and a refill where the month changed,
// before it reads the amounts.
TEST_P(SuvahaTlacTest, ThePrintTakesTheFocusedBoxAsLeft)
{
    // The books give 1700.00 for the whole year, the amount from which the cases below differ.
    const TlacCase& c = GetParam();
    sablona();
    ucet(db.conn(), 1, "311", 1000, 0, 500, 0);
    obrat(db.conn(), 1, 7, 200, 0);
    auto form = otvorit();
    if (*c.vyprazdnit)
        form->edit(QString::fromLatin1(c.vyprazdnit))->clear();
    form->PageControl1->setCurrentIndex(c.strana - 1);
    QCoreApplication::processEvents();
    QLineEdit* e = form->edit(QString::fromLatin1(c.box));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->setText(QString::fromLatin1(c.text));
    db.takeShown();
    form->NTlac1->trigger();
    QCoreApplication::processEvents();
    const QStringList shown = bezPokrytia(db.takeShown());
    ui::FieldEdit* dalsi = form->edit(QString::fromLatin1(c.dalsi));
    // The failed check is told with code 001, no table is made, and the box that needs the
    // correction has the focus and the mark of a failure.
    if (!c.suma) {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:001"))) << shown[0].toStdString();
        EXPECT_TRUE(tlacoveTabulky(db).isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dalsi);
        EXPECT_EQ(dalsi->state(), ui::FieldEdit::State::Failed);
        EXPECT_EQ(form->edit(QString::fromLatin1(c.box))->state(), ui::FieldEdit::State::Failed);
        return;
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("preview: Súvaha")});
    EXPECT_EQ(dalsi->text(), QString::fromLatin1(c.dalsiText));
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QString::fromLatin1(c.suma));
    const QStringList tabulky = tlacoveTabulky(db);
    ASSERT_EQ(tabulky.size(), 1);
    // The table holds the amount after the leaving and not the one of the opening, so the
    // recomputation comes before the table is written.
    EXPECT_EQ(db.value(QStringLiteral("SELECT r001Netto2 FROM temp.\"%1\"").arg(tabulky[0])).toDouble(),
              QString::fromLatin1(c.suma).toDouble());
}

// The typed 100 raises 1700 to 1800.00. The month 6 starts a refill for January to June and prints
// 1500.00 without the 200 of July. The last two cases stop at an empty day and at a name whose two
// lines are both empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuvahaTlacTest,
    ::testing::Values(
        TlacCase{"Amount", 2, "Edit_004Brutto", "100", "", "1800.00", "Edit_004Netto2", "100.00"},
        TlacCase{"Month", 1, "Edit_MesiacDo", "6", "", "1500.00", "Edit_MesiacDo", "06"},
        TlacCase{"FailedCheck", 1, "Edit_Den01", "", "", nullptr, "Edit_Den01", ""},
        TlacCase{"FailedName", 1, "Edit_ObchMeno02", "", "Edit_ObchMeno01", nullptr, "Edit_ObchMeno01", ""}));

} // namespace

namespace {

// An analytic chart account with its opening balance.
void analytika(db::Connection& conn, int id, const char* syn, const char* ana, double maDat, double dal)
{
    // Differs from ucet in that the analytic part is given and the months stay without turnovers.
    // Both periods then start from the same opening balance, as in a first year.
    conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, QString::fromLatin1(syn), QString::fromLatin1(ana)},
                  {}});
    conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal) VALUES (?, ?, ?, ?)"),
                  {id, id, maDat, dal},
                  {}});
}

// Leaves the table of row rules with one record, the codes of the given row. "221" takes all
// analytic accounts of 221, "221001" just the account 221/001.
void kody(db::Connection& conn, const char* riadok, const char* kody)
{
    // Deleting first lets a test give the row other codes between two openings and keeps the fixed
    // ID 1 free.
    conn.exec(QStringLiteral("DELETE FROM tbVykaz"));
    conn.execute({QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU)"
                                 " VALUES (1, 'SVH', 'Riadok', ?, ?)"),
                  {QString::fromLatin1(riadok), QString::fromLatin1(kody)},
                  {}});
}

} // namespace

// A first year from its opening balances, without last year's database:
// the previous period takes the codes as the current one, also after a
// closing stored it under other codes, the window names what it nets, and
// only an amount typed over the books' comes back.
TEST_F(SuvahaTest, ThePreviousPeriodFollowsTheCodesAsTheCurrentOne)
{
    // The opening balances agree: 1000 + 400 on the debit side, 300 + 250 + 850 on the credit
    // side.
    analytika(db.conn(), 1, "221", "001", 1000, 0);
    analytika(db.conn(), 2, "221", "002", 0, 300);
    analytika(db.conn(), 3, "316", "001", 400, 0);
    analytika(db.conn(), 4, "316", "002", 0, 250);
    analytika(db.conn(), 5, "411", "000", 0, 850);
    // With the code 221 row 030 takes both bank accounts and nets them: 1000 - 300 = 700.00.
    kody(db.conn(), "030", "221");
    {
        auto form = otvorit();
        const QStringList zoznamy = db.takeShown().filter(QRegularExpression(QStringLiteral("^Pokrytie")));
        ASSERT_EQ(zoznamy.size(), 1);
        // The same line is expected for both periods, since both are computed from the opening
        // balances by the same code.
        for (const char* obdobie : {"bežné obdobie", "predchádzajúce obdobie"})
            EXPECT_TRUE(zoznamy[0].contains(QStringLiteral("221/002: ") + QString::fromUtf8(obdobie)
                                            + QStringLiteral(", zostatok Dal 300.00; kód 221 riadku 030 ho odpočíta")))
                << zoznamy[0].toStdString();
        EXPECT_EQ(text(*form, "Edit_030Netto3"), QStringLiteral("700.00"));
        // One amount typed over the books'.
        form->PageControl1->setCurrentIndex(7);
        // The one amount typed by hand. It must be the only previous amount that survives the
        // change of the codes.
        testsupport::leaveEdit(form->edit("Edit_110Predch"), QStringLiteral("250"), form->edit("Edit_111Predch"));
        form->Koniec1->trigger();
    }
    // Now row 030 takes 221/001 alone. A previous period stored at the last closing would still
    // show 700.00.
    kody(db.conn(), "030", "221001");
    {
        auto form = otvorit();
        // Only the amount typed is named.
        const QStringList zoznamy = db.takeShown().filter(QRegularExpression(QStringLiteral("^Pokrytie")));
        // Row 100 differs from the books by the typed 250: 1400 of assets less 850, 300, 250 and
        // the typed 250 leave -250.00. Nothing is netted any more, so no bank account is named.
        ASSERT_EQ(zoznamy.size(), 1);
        EXPECT_TRUE(zoznamy[0].startsWith(QStringLiteral("Pokrytie: Riadok 100 sa líši od výsledku hospodárenia "
                                                         "podľa účtov o sumy zadané ručne.\n\nPredchádzajúce obdobie: "
                                                         "riadok 100 je -250.00")))
            << zoznamy[0].toStdString();
        EXPECT_FALSE(zoznamy[0].contains(QStringLiteral("221/"))) << zoznamy[0].toStdString();
        // 221/001 gives 1000.00 in row 030, and the credit balance of 221/002 moves to row 139 as
        // 300.00. With the 400 on 316/001 the assets are 1400.00, the same on both sides and in
        // both periods.
        const QList<QPair<const char*, const char*>> boxy = {
            {"Edit_030Netto2", "1000.00"}, {"Edit_030Netto3", "1000.00"}, {"Edit_139Bezne", "300.00"},
            {"Edit_139Predch", "300.00"},  {"Edit_001Netto3", "1400.00"}, {"Edit_110Predch", "250.00"},
            {"Edit_079Predch", "1400.00"},
        };
        for (const auto& [name, value] : boxy)
            EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
        form->Koniec1->trigger();
    }
    // Just the typed amount is in the file. The previous amounts that came from the books are left
    // out, so the next opening can compute them by the codes valid then.
    const ini::IniFile riadky(iniSubor("", 2024));
    EXPECT_EQ(riadky.readString(QStringLiteral("R110"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    EXPECT_FALSE(riadky.valueExists(QStringLiteral("R030"), QStringLiteral("Netto3")));
    EXPECT_FALSE(riadky.valueExists(QStringLiteral("R139"), QStringLiteral("Predch")));
}

// A rows file of an earlier version holds every previous box as its fill
// left it: where the books give an amount theirs counts, a stored amount
// only where they give none.
TEST_F(SuvahaTest, AnEarlierRowsFileKeepsOnlyWhatTheBooksDoNotGive)
{
    // The books give 1000 for row 030 and nothing for row 110, one row for each half of the rule.
    analytika(db.conn(), 1, "221", "001", 1000, 0);
    analytika(db.conn(), 2, "411", "000", 0, 1000);
    kody(db.conn(), "030", "221001");
    // Vzor has the layout year but no entry Predch. That makes the file one of an earlier version,
    // in which typed amounts and computed ones cannot be told apart.
    ini::IniFile stary(iniSubor("", 2024));
    stary.writeString(QStringLiteral("Vzor"), QStringLiteral("Rok"), QStringLiteral("2014"));
    stary.writeString(QStringLiteral("R030"), QStringLiteral("Netto3"), QStringLiteral("700.00"));
    stary.writeString(QStringLiteral("R110"), QStringLiteral("Predch"), QStringLiteral("250.00"));
    auto form = otvorit();
    // For row 030 the books' 1000.00 wins over the stored 700.00. Row 110 has no amount from the
    // books, so the stored 250.00 stays.
    EXPECT_EQ(text(*form, "Edit_030Netto3"), QStringLiteral("1000.00"));
    EXPECT_EQ(text(*form, "Edit_110Predch"), QStringLiteral("250.00"));
    // What it did not take is told, once: the closing stores the file anew.
    const QString sprava = QStringLiteral("warning: Súbor ") + iniSubor("", 2024)
        + QStringLiteral(" z predchádzajúcej verzie programu obsahuje v stĺpci predchádzajúceho obdobia sumy, ktoré "
                         "sa líšia od súm z účtov, a nepoužili sa: riadok 030 700.00. Ak ste ich zadali ručne, "
                         "zadajte ich znova.");
    // Just row 030 is named, with the amount that was dropped. Row 110 was taken and needs no
    // mention.
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("warning: ")), QStringList{sprava});
    // The closing writes the file in the present form, so the next opening knows which amounts
    // were typed and has nothing left to tell.
    form->Koniec1->trigger();
    form = otvorit();
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("warning: ")).isEmpty());
    EXPECT_EQ(text(*form, "Edit_030Netto3"), QStringLiteral("1000.00"));
    EXPECT_EQ(text(*form, "Edit_110Predch"), QStringLiteral("250.00"));
}

// Without last year's database an amount typed over the books' previous
// period stays through every refill of another period and back, through a
// closing and the next opening, until the user gives the books' amount back.
TEST_F(SuvahaTest, ATypedPreviousAmountStaysThroughRefillsAndClosingsUntilChanged)
{
    // 1000 on both sides of the books; the typed amounts then move rows 073 and 110 away from
    // them.
    analytika(db.conn(), 1, "221", "001", 1000, 0);
    analytika(db.conn(), 2, "411", "000", 0, 1000);
    const auto opustitBox = [](TFSuvaha2015& form, int strana, const char* name, const char* hodnota) {
        form.PageControl1->setCurrentIndex(strana - 1);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form.edit(QString::fromLatin1(name)), QString::fromLatin1(hodnota),
                               form.edit(strana == 1 ? QStringLiteral("Edit_Ulica") : QStringLiteral("Edit_111Predch")));
    };
    // Checks the typed rows and the sums over them in one go; the text kedy tells in a failure
    // after which step it happened. Row 100 has to balance: 1200 less the 1000 of 411 and the
    // typed 250 is -50.00, and with 1000 it is -250.00.
    const auto overit = [](TFSuvaha2015& form, const char* r073, const std::string& kedy) {
        const QString aktiva = QString::fromLatin1(r073);
        const QList<QPair<const char*, QString>> boxy = {
            {"Edit_110Predch", QStringLiteral("250.00")},  {"Edit_101Predch", QStringLiteral("250.00")},
            {"Edit_073Netto3", aktiva},                     {"Edit_001Netto3", aktiva},
            {"Edit_079Predch", aktiva},
            {"Edit_100Predch", svh::format00(svh::hodnota(aktiva) - 1250)},
        };
        for (const auto& [name, value] : boxy)
            EXPECT_EQ(text(form, QString::fromLatin1(name)), value) << kedy << ": " << name;
    };
    {
        auto form = otvorit();
        opustitBox(*form, 8, "Edit_110Predch", "250");
        opustitBox(*form, 7, "Edit_073Netto3", "1200");
        overit(*form, "1200.00", "typed");
        // Three boxes that each start a refill when changed, with the month to go to and the month
        // to come back to.
        const struct {
            const char* box;
            const char* mesiac;
            const char* spat;
        } zmeny[] = {{"Edit_MesiacDo", "06", "12"}, {"Edit_MesiacOd", "03", "01"}, {"Edit_PedObdMesiacDo", "06", "12"}};
        for (const auto& z : zmeny)
            for (const char* mesiac : {z.mesiac, z.spat}) {
                opustitBox(*form, 1, z.box, mesiac);
                // ASSERT, because after a failed refill the amounts would stay for the wrong
                // reason and prove nothing.
                ASSERT_TRUE(form->isFillCompleted()) << z.box;
                ASSERT_EQ(text(*form, QString::fromLatin1(z.box)), QString::fromLatin1(mesiac));
                overit(*form, "1200.00", std::string(z.box) + " " + mesiac);
            }
        form->Koniec1->trigger();
    }
    {
        // Both typed amounts are stored, also the one in row 073, for which the books have an
        // amount of their own.
        const ini::IniFile riadky(iniSubor("", 2024));
        EXPECT_EQ(riadky.readString(QStringLiteral("R110"), QStringLiteral("Predch")), QStringLiteral("250.00"));
        EXPECT_EQ(riadky.readString(QStringLiteral("R073"), QStringLiteral("Netto3")), QStringLiteral("1200.00"));
    }
    {
        auto form = otvorit();
        overit(*form, "1200.00", "reopened");
        // The books' amount given back: the row follows the books again.
        opustitBox(*form, 7, "Edit_073Netto3", "1000");
        opustitBox(*form, 1, "Edit_MesiacDo", "06");
        overit(*form, "1000.00", "changed back");
        form->Koniec1->trigger();
    }
    const ini::IniFile riadky(iniSubor("", 2024));
    EXPECT_EQ(riadky.readString(QStringLiteral("R110"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    // The key is gone from the file, while R110 keeps its 250.00. The next opening therefore takes
    // row 073 from the books.
    EXPECT_FALSE(riadky.valueExists(QStringLiteral("R073"), QStringLiteral("Netto3")));
    auto form = otvorit();
    overit(*form, "1000.00", "reopened after the change");
    // No error and no warning: the file written by the last closing agrees with the books.
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("warning: ")).isEmpty());
}
