// The profit and loss statement form: its pages and header from the basic
// parameters, the rows from this year's books and last year's database, the
// boxes (typing, leaving, the totals, the header checks), the keys, the
// wheel, the size, the SK NACE picker, the page pictures and a failing fill.
#include "TFVykazZiskovAStrat2015.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "FileModes.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "IniFile.h"
#include "SQLCommandBase.h"
#include "SettingsU.h"
#include "VzsRozlozenie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// gtest finds these two by the argument's type, and the Qt types are global, so they stand outside
// the unnamed namespace. Without them a failed comparison would list a string character by
// character.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

using testsupport::FormDb;

// The same two numbers are stored in the organisation's record and expected in the header boxes,
// and the IČO is also part of the name of the file that keeps typed amounts.
constexpr const char* kDic = "2020123456";
constexpr const char* kIco = "12345678";

// The page pictures the build drew, copied into the test's program folder.
void obrazky(const testsupport::TempProgramFolder& folder, QList<int> strany = {1, 2, 3, 4})
{
    // QFile::copy does not create folders, so the path has to be there first. It does not
    // overwrite either, so a second call for the same folder would fail at the first picture
    // already copied.
    QDir().mkpath(folder.filePath(QStringLiteral("Images/vzs/2014")));
    for (int s : strany) {
        const QString name = QStringLiteral("Images/vzs/2014/2014_vzs-str%1.bmp").arg(s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(MARLIT_BIN_DIR "/") + name, folder.filePath(name)))
            << name.toStdString();
    }
}

// One chart account with its opening balance and the turnovers of January.
void ucet(db::Connection& conn, int id, const char* syn, const char* ana, double maDatJan, double dalJan)
{
    // The id is the key of both rows and the link between them, so an id may be used once for each
    // database. For example ucet(conn, 1, "604", "001", 0, 1000) makes account 604001 with a
    // January credit of 1000.
    conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, QString::fromLatin1(syn), QString::fromLatin1(ana)},
                  {}});
    // Column names cannot be bound as parameters, so the two for January are put into the text
    // from sqlcmd, while the amounts are bound. The opening balance is 0 on both sides, which
    // leaves January as the sole source of an expected sum.
    conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal, %1, %2)"
                                 " VALUES (?, ?, 0, 0, ?, ?)")
                      .arg(sqlcmd::maDatColumn(1), sqlcmd::dalColumn(1)),
                  {id, id, maDatJan, dalJan},
                  {}});
}

// A character typed into a widget, as the keyboard gives it.
void napisat(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        // Qt's key codes for letters are those of the capitals, so "e" is sent with the code of
        // "E". Digits, the point, the comma and the minus have codes equal to their characters.
        // What the box inserts is the event's text, which keeps the small letter.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers the event before it returns, so the box has accepted or refused one
        // character before the next is sent, and a caller can read the text at once.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The whole text of the box that a failed header check shows. The sentence itself is taken from
// CErrorText by its number 1, so a test pins the prefix, the number and the order but not the
// wording.
QString chybaHlavicky(const QString& prefix)
{
    return QStringLiteral("ErrorBox: ") + prefix + CErrorText::instance().getErrorMsg(1)
        + QStringLiteral("!!! Kód riešenia:001");
}

// A file that is missing or cannot be opened gives an empty array. Comparing before and after
// therefore also works for a file that was not there: both sides are empty.
QByteArray obsah(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture gives each test a year database, a master database with one organisation and the
// page pictures. A test first changes what it needs in these, then opens the form with otvorit(),
// because the form reads them when it fills.
class VykazZiskovAStratTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The fixed day is what the header shows as the day of compiling: 07, 03 and 25. The
        // accounting year is another matter, 2024 in these tests, so the two can be told apart in
        // the boxes.
        CGlobalVar::instance().setClock([] { return QDate(2025, 3, 7); });
        obrazky(db.folder());
        organizacia({});
    }

    // The master connection is reached through a global, so it is closed here and does not stay
    // open on a database of the finished test.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The organisation record; the given columns replace the usual ones.
    void organizacia(const QVariantMap& ine)
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // The master database is created once in a test. SetUp has already called this function,
        // so a later call from a test finds the file and saves the record again with the changed
        // columns.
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
        // QVariantMap::insert replaces the value of a key that is there. A test can thus pass a
        // single column, even an empty QVariant for no value, and keep the rest of the usual
        // record.
        for (auto it = ine.cbegin(); it != ine.cend(); ++it)
            zp.insert(it.key(), it.value());
        DM_AdsMaster().saveZakladParam(zp);
    }

    // The form works in 2024, so the year before is 2023. The path comes from the program's own
    // rule for year databases, and the file need not exist.
    QString predchRokCesta() const { return CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2023")); }

    // Last year's database: a copy of the fresh year database, the
    // organisation's by its IČO and last year's by its year, with the
    // accounts that fill() writes into it.
    void minulyRok(const std::function<void(db::Connection&)>& fill)
    {
        const QString path = predchRokCesta();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // SQLite refuses VACUUM INTO when the target already holds data, so the file left by an
        // earlier case goes first.
        QFile::remove(path);
        // The copy takes this year's database as it stands now. Accounts added to it before would
        // be in last year's copy too, with the same ids, so a test calls minulyRok first and fills
        // this year's books afterwards.
        db.exec(QStringLiteral("VACUUM INTO ?"), {path});
        db::Connection conn(path);
        // The organisation and the year are written before fill() runs. A test that needs a
        // foreign or misdated database can therefore overwrite either of them inside fill().
        conn.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {QString::fromLatin1(kIco)}, {}});
        conn.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2023"));
        fill(conn);
    }

    // Both prints' templates: the first amount of the current column and the
    // rows of the abbreviated one.
    void sablony()
    {
        // The template prints one amount, r611 of the first dataset, which is enough for the print
        // to open. The tests read the amounts from the print tables, not from the page.
        db.folder().writeFile(QStringLiteral("DefReporty/2014_vzs.xml"), R"(<report name="Vzs">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5" format="f2">[frxDBDataset1.r611]</text>
  </band>
</report>
)");
        db.folder().writeFile(QStringLiteral("DefReporty/2014_vzsself.xml"), R"(<report name="VzsSelf">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.ObchMeno01]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset2.RiadokC] [frxDBDataset2.Bezne]</text>
  </band>
</report>
)");
        // The catalogue leads from a print's name to its template. Its entries leave out the 2014_
        // that the template files carry in their names, so an entry and its file have to be
        // changed together. Without this call a print reports an error and opens nothing.
        ini::IniFile katalog(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")));
        katalog.writeString(QStringLiteral("vykazziskovstrat"), QStringLiteral("vykazziskovstrat"),
                            QStringLiteral("vzs.xml"));
        katalog.writeString(QStringLiteral("vykazziskovstratself"), QStringLiteral("vykazziskovstratself"),
                            QStringLiteral("vzsself.xml"));
    }

    // The print tables on the connection by their prefix.
    QStringList tabulky(const char* predpona)
    {
        // Only the first % with its 1 is the placeholder; the % after it stays as the wildcard of
        // LIKE. The name is thus matched from its start, and "#vykasystr1" does not bring back
        // "##vykasystrTBTable1", whose second character differs.
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                           " AND name LIKE '%1%' ORDER BY name")
                                                .arg(QString::fromLatin1(predpona))))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    // The form shown and filled.
    std::unique_ptr<TFVykazZiskovAStrat2015> otvorit()
    {
        // The constructor alone leaves the form unfilled; the fill comes with its activation. The
        // events are processed before the form is handed over, so the boxes can be read at once.
        auto form = std::make_unique<TFVykazZiskovAStrat2015>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    static QString text(const TFVykazZiskovAStrat2015& form, const QString& name)
    {
        const QLineEdit* e = form.edit(name);
        return e ? e->text() : QStringLiteral("<none>");
    }

    // Taking the record also empties it, and lines of other kinds, warnings and previews among
    // them, are dropped with it. A test that needs those calls db.takeShown() itself before it
    // calls this.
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

TEST_F(VykazZiskovAStratTest, OpensWithItsPagesMenuAndHeader)
{
    auto form = otvorit();
    // The fill has to be over before the rest is read, since the header boxes get their text from
    // it.
    EXPECT_TRUE(form->isFillFinished());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Výkaz ziskov a strát"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form->PageControl1->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form->PageControl1->tabText(i), QStringLiteral("Strana %1").arg(i + 1));
        EXPECT_EQ(form->PageControl1->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        auto* image = form->findChild<QLabel*>(QStringLiteral("Image%1").arg(i + 1));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixmap().size(), QSize(1292, 1828));
        EXPECT_TRUE(form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str%1").arg(i + 1)));
    }
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form->PageControl1->isEnabled());

    EXPECT_EQ(form->la1->title(), QStringLiteral("Tlač"));
    EXPECT_EQ(form->Vzor1->text(), QStringLiteral("Predtlačená zost."));
    EXPECT_EQ(form->NTlac1->text(), QStringLiteral("Skrátena forma"));
    EXPECT_TRUE(form->Vzor1->isEnabled());
    EXPECT_TRUE(form->NTlac1->isEnabled());
    EXPECT_EQ(form->Koniec1->text(), QStringLiteral("Koniec"));
    // CheckBox5 is shown in design mode alone, which is off here. The working panel exists as well
    // but is visible just during the fill.
    EXPECT_FALSE(form->CheckBox5->isVisible());
    auto* panel = qobject_cast<QLabel*>(form->Panel_IamWork);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Pracujem...."));
    EXPECT_FALSE(panel->isVisible());
    for (const char* c : {"CheckBox_Riadna", "CheckBox_Zost", "CheckBox_Mimoriadna", "CheckBox_Schv",
                          "CheckBox_Priebezna"})
        EXPECT_TRUE(form->findChild<QCheckBox*>(QString::fromLatin1(c))) << c;

    // The expected texts join three sources: the organisation's record (1540 and 12 become
    // "1540/12"), the accounting year 2024 with the year before it, and the fixed clock for the
    // day of compiling. Boxes without a source, such as the telephone, stay empty.
    const QList<QPair<const char*, const char*>> hlavicka = {
        {"Edit_DanIC", kDic},          {"Edit_ICO", kIco},          {"Edit_DicStr2", kDic},
        {"Edit_IcoStr4", kIco},        {"Edit_ObchMeno01", "Firma s.r.o."}, {"Edit_ObchMeno02", ""},
        {"Edit_Ulica", "Hlavná"},      {"Edit_Cislo", "1540/12"},   {"Edit_Psc", "81101"},
        {"Edit_Obec", "Bratislava"},   {"Edit_OznObchReg1", "OR OS Bratislava I, Vložka 123/B"},
        {"Edit_Den01", "31"},          {"Edit_Mesiac01", "12"},     {"Edit_Rok01", "24"},
        {"Edit_ZostavenyDen", "07"},   {"Edit_ZostavenyMesiac", "03"}, {"Edit_ZostavenyRok", "25"},
        {"Edit_MesiacOd", "01"},       {"Edit_RokOd", "24"},        {"Edit_MesiacDo", "12"},
        {"Edit_RokDo", "24"},          {"Edit_PedObdMesiacOd", "01"}, {"Edit_PedObdRokOd", "23"},
        {"Edit_PedObdMesiacDo", "12"}, {"Edit_PedObdRokDo", "23"},  {"Edit_SKNace01", ""},
        {"Edit_TelCislo", ""},         {"Edit_SchvalenyDen", ""},
    };
    // The expected values hold Slovak letters in UTF-8, so they are read with fromUtf8; the names
    // are plain ASCII.
    for (const auto& [name, value] : hlavicka)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    // These repeat a number kept elsewhere and cannot be typed into, so the copies on the pages
    // cannot come to differ.
    for (const char* kopia : {"Edit_DanIC", "Edit_ICO", "Edit_DicStr3", "Edit_IcoStr2"})
        EXPECT_FALSE(form->edit(QString::fromLatin1(kopia))->isEnabled()) << kopia;

    // A box without a LimitValidator gives -1, which equals none of the limits expected below. A
    // box that has lost its validator therefore fails here instead of crashing the test.
    const auto limit = [&form](const char* name) {
        const auto* v = dynamic_cast<const ui::LimitValidator*>(form->edit(QString::fromLatin1(name))->validator());
        return v ? v->limit() : -1;
    };
    EXPECT_EQ(limit("Edit_Ulica"), 37);
    EXPECT_EQ(limit("Edit_Obec"), 31);
    EXPECT_EQ(limit("Edit_Psc"), 5);
    EXPECT_EQ(limit("Edit_SKNace03"), 1);
    EXPECT_EQ(limit("Edit_011"), 11);
    EXPECT_TRUE(form->edit("Edit_452")->alignment() & Qt::AlignRight);

    // Every box where the page pictures show it.
    for (int r = 1; r <= 61; ++r)
        for (int s = 1; s <= 2; ++s)
            EXPECT_EQ(form->edit(vzsstrany::nazovRiadku(r, s))->geometry(), vzsstrany::polohaRiadku(r, s)) << r;
    // Each entry of the layout has to be a widget with exactly that object name, boxes, check
    // boxes and the button alike.
    for (const vzsstrany::Pole& p : vzsstrany::polia()) {
        const QWidget* w = form->findChild<QWidget*>(p.nazov);
        ASSERT_TRUE(w) << p.nazov.toStdString();
        EXPECT_EQ(w->geometry(), p.rect) << p.nazov.toStdString();
    }
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(VykazZiskovAStratTest, ThePeriodsFollowTheAccountingYear)
{
    struct Case {
        const char* rok;
        const char* bezny;
        const char* predch;
    };
    // The years are shown with two digits. 2000 is the case where the year before wraps: the
    // current period shows 00 and the previous one 99, not a negative or a one-digit number.
    for (const Case& c : {Case{"2015", "15", "14"}, Case{"2024", "24", "23"}, Case{"2000", "00", "99"}}) {
        SCOPED_TRACE(c.rok);
        // The year is set before the form is made, because the header is written by the fill and a
        // form already open would keep the old one.
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        auto form = otvorit();
        EXPECT_EQ((QStringList{text(*form, "Edit_MesiacOd"), text(*form, "Edit_RokOd"), text(*form, "Edit_MesiacDo"),
                               text(*form, "Edit_RokDo")}),
                  (QStringList{"01", c.bezny, "12", c.bezny}));
        EXPECT_EQ((QStringList{text(*form, "Edit_PedObdMesiacOd"), text(*form, "Edit_PedObdRokOd"),
                               text(*form, "Edit_PedObdMesiacDo"), text(*form, "Edit_PedObdRokDo")}),
                  (QStringList{"01", c.predch, "12", c.predch}));
    }
}

// "Zostavená k" is the end of the statement's year, as the balance sheet's,
// whatever day it is printed; only "Zostavená dňa" is that day.
TEST_F(VykazZiskovAStratTest, TheStatementIsDatedByTheEndOfItsYearNotByTheDayItIsPrinted)
{
    struct Case {
        const char* rok;
        QDate dnes;
        QStringList datum;     // Edit_Den01, Edit_Mesiac01, Edit_Rok01
        QStringList zostavena; // Edit_ZostavenyDen, Edit_ZostavenyMesiac, Edit_ZostavenyRok
    };
    // The two dates move independently. Year 2025 printed on 15 January 2026 is dated 31.12.25 and
    // compiled 15.01.26; year 2024 printed in June of the same year is dated 31.12.24, a day still
    // to come.
    const Case cases[] = {
        {"2025", QDate(2026, 1, 15), {"31", "12", "25"}, {"15", "01", "26"}},
        {"2024", QDate(2024, 6, 30), {"31", "12", "24"}, {"30", "06", "24"}},
        {"2000", QDate(2001, 2, 28), {"31", "12", "00"}, {"28", "02", "01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        // The day is copied into the function, as the clock stays set after this pass of the loop.
        CGlobalVar::instance().setClock([d = c.dnes] { return d; });
        auto form = otvorit();
        EXPECT_EQ((QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")}),
                  c.datum);
        EXPECT_EQ((QStringList{text(*form, "Edit_ZostavenyDen"), text(*form, "Edit_ZostavenyMesiac"),
                               text(*form, "Edit_ZostavenyRok")}),
                  c.zostavena);
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// The amounts are the whole year's whatever months the header gives, so
// nothing is computed again: "zostavená k" follows the period's end once
// its month passes the check (30.06. for January to June), a month that
// fails changes nothing, a date typed stays while the period's end does,
// and a month left unchecked dates the statement at the print.
TEST_F(VykazZiskovAStratTest, TheStatementIsDatedByTheEndOfThePeriodInItsHeader)
{
    // The end of the test prints, so the templates and their catalogue have to be there.
    sablony();
    auto form = otvorit();
    const auto datum = [&form] {
        return QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")};
    };
    // The focus goes to the street because that box has no check of its own. Any message that
    // follows a call comes from the box being left.
    const auto opustit = [&form](const char* box, const char* hodnota) {
        testsupport::leaveEdit(form->edit(QString::fromLatin1(box)), QString::fromLatin1(hodnota),
                               form->edit("Edit_Ulica"));
    };
    EXPECT_EQ(datum(), (QStringList{"31", "12", "24"}));

    // A single digit is padded as the box is left, and the date then follows the padded month:
    // June 2024 ends on the 30th.
    opustit("Edit_MesiacDo", "6");
    EXPECT_EQ(text(*form, "Edit_MesiacDo"), QStringLiteral("06"));
    EXPECT_EQ(datum(), (QStringList{"30", "06", "24"}));
    db.takeShown();
    // Month 13 fails its check, so the date stays that of the last month that passed, 30.06.
    opustit("Edit_MesiacDo", "13");
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Za obdobie - Mesiac: "))});
    EXPECT_EQ(datum(), (QStringList{"30", "06", "24"}));
    // The valid month is put back before the next step, which needs a period whose end does not
    // change.
    opustit("Edit_MesiacDo", "06");

    // Typed over: the period's end stays, so does the date.
    opustit("Edit_Den01", "15");
    // The first month of the period has no part in its end. Leaving it, and then leaving the last
    // month with the same 06, keeps the typed 15.
    opustit("Edit_MesiacOd", "3");
    opustit("Edit_MesiacDo", "06");
    EXPECT_EQ(datum(), (QStringList{"15", "06", "24"}));

    QLineEdit* mesiac = form->edit("Edit_MesiacDo");
    mesiac->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    mesiac->setText(QStringLiteral("9"));
    // Esc leaves the box without its check. The box says 9 while the date still belongs to June,
    // and this is the state in which the print is started.
    testsupport::pressKey(mesiac, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(datum(), (QStringList{"15", "06", "24"}));
    db.takeShown();
    // The print checks the header first. That pads 9 to 09, finds a new end of the period and
    // replaces the typed 15 with 30 September.
    form->Vzor1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Výkaz ziskov a strát")});
    EXPECT_EQ(datum(), (QStringList{"30", "09", "24"}));
    const QStringList tabulka = tabulky("#vykasystr1");
    ASSERT_EQ(tabulka.size(), 1);
    // The name of the table holds a #, so it has to stand in double quotes in SQL. The row shows
    // that the print got the corrected date and not the one from before its check.
    const QList<QVariantMap> hlavicka =
        db.rows(QStringLiteral("SELECT Den01, Mesiac01, Rok01, MesiacDo FROM temp.\"%1\"").arg(tabulka[0]));
    ASSERT_EQ(hlavicka.size(), 1);
    EXPECT_EQ((QStringList{hlavicka[0].value("Den01").toString(), hlavicka[0].value("Mesiac01").toString(),
                           hlavicka[0].value("Rok01").toString(), hlavicka[0].value("MesiacDo").toString()}),
              (QStringList{"30", "09", "24", "09"}));
}

// A length of the source text with the number of characters expected in each of the two lines.
struct DvaRiadkyCase {
    const char* name;
    int dlzka;
    int prvy;
    int druhy;
};

void PrintTo(const DvaRiadkyCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from a gtest test class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second test base.
class VykazDvaRiadkyTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<DvaRiadkyCase> {};

// The name and the register entry take two lines of 37; more is dropped,
// and a longer line written by the fill stays whole.
TEST_P(VykazDvaRiadkyTest, NameAndRegisterInTwoLinesOf37)
{
    const DvaRiadkyCase& c = GetParam();
    QString nazov, register_;
    for (int i = 0; i < c.dlzka; ++i) {
        // The letters run through the alphabet instead of repeating one, so a character lost or
        // doubled where the line is split changes the text. Small letters for the name and
        // capitals for the register show if the two are exchanged.
        nazov += QChar(u'a' + i % 26);
        register_ += QChar(u'A' + i % 26);
    }
    organizacia({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("ObchRegist"), register_}});
    auto form = otvorit();
    const QString meno1 = text(*form, "Edit_ObchMeno01");
    const QString meno2 = text(*form, "Edit_ObchMeno02");
    // Two lines of 37 hold 74 characters. With 75 the last one is missing from both lines, and
    // with 38 the second line holds a single letter.
    EXPECT_EQ(meno1 + meno2, nazov.left(74));
    EXPECT_EQ(meno1.size(), c.prvy);
    EXPECT_EQ(meno2.size(), c.druhy);
    EXPECT_EQ(text(*form, "Edit_OznObchReg1") + text(*form, "Edit_OznObchReg2"), register_.left(74));
    EXPECT_EQ(text(*form, "Edit_OznObchReg1").size(), c.prvy);
}

INSTANTIATE_TEST_SUITE_P(Cases, VykazDvaRiadkyTest,
                         ::testing::Values(DvaRiadkyCase{"Of37", 37, 37, 0}, DvaRiadkyCase{"Of38", 38, 37, 1},
                                           DvaRiadkyCase{"Of75", 75, 37, 37}));

TEST_F(VykazZiskovAStratTest, HouseNumberFromBothNumbers)
{
    struct Case {
        QVariant supisne;
        const char* orientacne;
        const char* cislo;
    };
    // The slash stands between two numbers and not beside one. A descriptive number without a
    // value and an orientation number with an empty text both count as missing; with neither the
    // box is empty.
    const Case cases[] = {{1540, "12", "1540/12"}, {QVariant(), "12", "12"}, {1540, "", "1540"}, {QVariant(), "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cislo);
        organizacia({{QStringLiteral("SupisneCislo"), c.supisne},
                     {QStringLiteral("OrientacneCislo"), QString::fromLatin1(c.orientacne)}});
        auto form = otvorit();
        EXPECT_EQ(text(*form, "Edit_Cislo"), QString::fromLatin1(c.cislo));
    }
}

TEST_F(VykazZiskovAStratTest, ALongerPostcodeOfTheBasicParametersStaysWholeAndFailsItsCheck)
{
    // Seven digits are two more than the box lets a user type. QLineEdit::setText keeps a text
    // that its validator would refuse, so the stored value arrives uncut.
    organizacia({{QStringLiteral("Psc"), QStringLiteral("8110199")}});
    auto form = otvorit();
    ui::FieldEdit* psc = form->edit("Edit_Psc");
    EXPECT_EQ(psc->text(), QStringLiteral("8110199"));
    // One character more is put to the validator directly: the limit still holds for typing
    // although the text is already over it.
    QString dalsi = psc->text() + QLatin1Char('1');
    int pos = int(dalsi.size());
    EXPECT_EQ(psc->validator()->validate(dalsi, pos), QValidator::Invalid);
    db.takeShown();
    // The box is left with its text unchanged, so it is the length of the stored value that fails
    // the check.
    testsupport::leaveEdit(psc, psc->text(), form->edit("Edit_Obec"));
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("PSČ: "))});
    EXPECT_EQ(psc->state(), ui::FieldEdit::State::Failed);
}

// ---- the rows ----------------------------------------------------------------------------

TEST_F(VykazZiskovAStratTest, ThisYearsBooksFillColumnOneWithItsTotals)
{
    // Income is booked on the credit side and costs on the debit side. 604 goes to row 03, 501 to
    // row 12 and 591, the tax, to row 58.
    ucet(db.conn(), 1, "604", "001", 0, 1000);
    ucet(db.conn(), 2, "501", "000", 300, 0);
    ucet(db.conn(), 3, "591", "000", 50, 0);
    auto form = otvorit();
    // Row 02 is 1000 and row 10 is 300, so row 27 is 700. It passes through rows 28 and 56
    // unchanged, and row 57 takes off the tax of 50, which leaves 650 in row 61.
    const QList<QPair<const char*, const char*>> riadky = {
        {"Edit_011", "1000.00"}, {"Edit_031", "1000.00"}, {"Edit_021", "1000.00"}, {"Edit_121", "300.00"},
        {"Edit_101", "300.00"},  {"Edit_271", "700.00"},  {"Edit_281", "700.00"},  {"Edit_561", "700.00"},
        {"Edit_581", "50.00"},   {"Edit_571", "50.00"},   {"Edit_611", "650.00"},  {"Edit_041", "0.00"},
        // The previous period waits for entries: details 0, totals empty.
        {"Edit_032", "0.00"},    {"Edit_602", "0.00"},    {"Edit_022", ""},        {"Edit_612", ""},
    };
    for (const auto& [name, value] : riadky)
        EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(VykazZiskovAStratTest, WithoutLastYearColumnTwoIsTypedAndTheTotalsOfColumnOneAreComputed)
{
    auto form = otvorit();
    EXPECT_FALSE(form->maPredchadzajuciRok());
    for (int r = 1; r <= 61; ++r) {
        const QString riadok = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        // The rows that are totals of column one are computed and closed to typing. In column two
        // even these are open while there are no books of last year, so the same row can differ
        // between its columns.
        const bool sucet = QList<int>{2, 10, 15, 27, 28, 29, 35, 39, 45, 49, 55, 56, 57, 61}.contains(r);
        EXPECT_EQ(form->edit(QStringLiteral("Edit_") + riadok + QLatin1Char('1'))->isEnabled(), !sucet) << r;
        EXPECT_TRUE(form->edit(QStringLiteral("Edit_") + riadok + QLatin1Char('2'))->isEnabled()) << r;
    }
}

TEST_F(VykazZiskovAStratTest, LastYearsDatabaseFillsColumnTwoReadOnlyByThisYearsRulesAndStaysUnchanged)
{
    // Last year's copy is made before this year's account is added, because both use the id 1.
    minulyRok([](db::Connection& c) {
        ucet(c, 1, "604", "001", 0, 400);
        ucet(c, 2, "501", "000", 100, 0);
        ucet(c, 3, "665", "001", 0, 70);
        // Last year's own rule is not the one that counts.
        c.execute({QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU)"
                                  " VALUES (1, 'VZS', '34', '665001')"),
                   {},
                   {}});
    });
    // The two years book the same account with different amounts, 400 and 1000, so a column filled
    // from the wrong database is seen at once.
    ucet(db.conn(), 1, "604", "001", 0, 1000);
    // The rule in this year's database sends 665001 to row 33, the one in last year's to row 34.
    // The 70 expected in row 33 of column two, with 0.00 in row 34, shows which rule was used.
    db.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU)"
                           " VALUES (1, 'VZS', '33', '665001')"));
    // The bytes are taken after all preparation and compared once the form is gone, so writing at
    // opening, at closing or in between would show.
    const QByteArray pred = obsah(predchRokCesta());
    ASSERT_FALSE(pred.isEmpty());
    {
        auto form = otvorit();
        EXPECT_TRUE(form->maPredchadzajuciRok());
        // Column two adds up on its own: 400 - 100 = 300 in row 27, and 70 from the financial part
        // makes 370 in row 61. Column one keeps its 1000.
        const QList<QPair<const char*, const char*>> riadky = {
            {"Edit_032", "400.00"}, {"Edit_122", "100.00"}, {"Edit_022", "400.00"}, {"Edit_102", "100.00"},
            {"Edit_332", "70.00"},  {"Edit_342", "0.00"},   {"Edit_312", "70.00"},  {"Edit_292", "70.00"},
            {"Edit_272", "300.00"}, {"Edit_612", "370.00"}, {"Edit_031", "1000.00"}, {"Edit_611", "1000.00"},
        };
        for (const auto& [name, value] : riadky)
            EXPECT_EQ(text(*form, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
        // With books for last year the whole of column two is closed, detail rows as well as
        // totals.
        for (int r = 1; r <= 61; ++r)
            EXPECT_FALSE(form->edit(QStringLiteral("Edit_%1%2").arg(r, 2, 10, QLatin1Char('0')).arg(2))->isEnabled())
                << r;
        EXPECT_TRUE(chyby().isEmpty());
    }
    EXPECT_EQ(obsah(predchRokCesta()), pred);
}

// Last year's database that is there but cannot be read (a copy cut short,
// an empty file, no database) holds no books: the opening names it once,
// column two stays typeable and its totals follow what is typed.
TEST_F(VykazZiskovAStratTest, LastYearsDatabaseThatCannotBeReadIsNamedAndColumnTwoIsTyped)
{
    const QString cesta = predchRokCesta();
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    struct Case {
        const char* name;
        std::function<void()> pokazit;
    };
    const Case cases[] = {
        {"cut short",
         [&] {
             minulyRok([](db::Connection& c) {
                 ucet(c, 1, "604", "001", 0, 400);
                 c.exec(QStringLiteral("CREATE TABLE vypln (x TEXT)"));
                 // Fifty rows of a thousand characters make the file larger than 16384 bytes, so
                 // cutting it to 8192 removes pages that the database still counts on. Its
                 // beginning stays, and it is still recognised as a database.
                 for (int i = 0; i < 50; ++i)
                     c.execute({QStringLiteral("INSERT INTO vypln VALUES (?)"), {QString(1000, QLatin1Char('x'))}, {}});
             });
             QFile f(cesta);
             ASSERT_GT(f.size(), 16384);
             ASSERT_TRUE(f.resize(8192));
         }},
        {"empty", [&] { QFile f(cesta); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }},
        {"no database",
         [&] {
             QFile f(cesta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no database");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file. The remains of the one before could neither be copied
        // over nor stand for the new kind of damage.
        QFile::remove(cesta);
        c.pokazit();
        const QByteArray pred = obsah(cesta);
        {
            auto form = otvorit();
            const QStringList shown = db.takeShown();
            EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox: ")).isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(form->maPredchadzajuciRok());
            // One warning and no error box: the file is named, and the opening goes on without it.
            const QStringList upozornenia = shown.filter(QStringLiteral("warning: "));
            ASSERT_EQ(upozornenia.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(upozornenia[0].startsWith(QStringLiteral("warning: Databáza minulého roka ") + cesta
                                                  + QStringLiteral(" sa nedá prečítať")))
                << upozornenia[0].toStdString();
            for (int r = 1; r <= 61; ++r)
                EXPECT_TRUE(form->edit(QStringLiteral("Edit_%1%2").arg(r, 2, 10, QLatin1Char('0')).arg(2))->isEnabled())
                    << r;
            EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("0.00"));
            // Row 03 is on the second page. A box on a page that is not shown cannot take the
            // focus, and without focus there is no leaving.
            form->PageControl1->setCurrentIndex(1);
            QCoreApplication::processEvents();
            // Row 02 was empty until now. Leaving row 03 with 250 computes it, which shows that
            // the totals of a typed column work after a file that could not be read.
            testsupport::leaveEdit(form->edit("Edit_032"), QStringLiteral("250"), form->edit("Edit_042"));
            EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("250.00"));
            EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("250.00"));
            EXPECT_TRUE(chyby().isEmpty());
        }
        // Read only: the file stays as it was.
        EXPECT_EQ(obsah(cesta), pred);
    }
}

// Without last year's books (no file, a file that cannot be read, another
// organisation's database at this organisation's path) what is typed into
// column two is kept when the form closes, an amount still being typed too,
// and comes back with its totals at the next opening; another
// organisation's revenue is never shown, and last year's file stays as it
// was.
TEST_F(VykazZiskovAStratTest, WhatIsTypedIntoColumnTwoComesBackAtTheNextOpening)
{
    const QString cesta = predchRokCesta();
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    // The name holds the organisation's IČO and the accounting year, so amounts typed for another
    // organisation or another year are in a file of their own.
    const QString ulozene = db.folder().filePath(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco));
    struct Case {
        const char* name;
        std::function<void()> priprava;
        const char* upozornenie; // what the opening says after the file's path; null: nothing
    };
    // The cases differ in why last year's books cannot be used and in what is said about it. What
    // happens to the typed amounts is the same in all of them, so one course of steps serves them
    // all.
    const Case cases[] = {
        {"missing", [] {}, nullptr},
        {"empty", [&] { QFile f(cesta); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }, " sa nedá prečítať"},
        {"cut short",
         [&] {
             minulyRok([](db::Connection& c) {
                 ucet(c, 1, "604", "001", 0, 400);
                 c.exec(QStringLiteral("CREATE TABLE vypln (x TEXT)"));
                 for (int i = 0; i < 50; ++i)
                     c.execute({QStringLiteral("INSERT INTO vypln VALUES (?)"), {QString(1000, QLatin1Char('x'))}, {}});
             });
             QFile f(cesta);
             ASSERT_GT(f.size(), 16384);
             ASSERT_TRUE(f.resize(8192));
         },
         " sa nedá prečítať"},
        {"another organisation's",
         [&] {
             // fill() runs after the IČO was written, so this update is what the form finds. The
             // 400 of the foreign organisation must not appear in row 03.
             minulyRok([](db::Connection& c) {
                 ucet(c, 1, "604", "001", 0, 400);
                 c.exec(QStringLiteral("UPDATE tbOrg SET Ico = '87654321'"));
             });
         },
         " patrí inej organizácii (IČO 87654321, táto organizácia má IČO 12345678)"},
        {"another year's",
         [&] {
             // The right organisation with books of 2022: the path says 2023, but the year written
             // inside the database decides.
             minulyRok([](db::Connection& c) {
                 ucet(c, 1, "604", "001", 0, 400);
                 c.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2022"));
             });
         },
         " patrí inému roku (rok 2022, minulý rok je 2023)"},
        {"of no year",
         [&] {
             // A database that names no year is refused like one of a wrong year, with its own
             // words in the message.
             minulyRok([](db::Connection& c) {
                 ucet(c, 1, "604", "001", 0, 400);
                 c.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = NULL"));
             });
         },
         " patrí inému roku (neuvádza rok, minulý rok je 2023)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cesta);
        // Amounts kept by the case before would come back at the first opening and hide whether
        // this case kept its own.
        QFile::remove(ulozene);
        c.priprava();
        const QByteArray pred = obsah(cesta);
        // Used after both openings, as the second one has to say the same as the first. An ASSERT
        // inside leaves just this function, so the test goes on after it.
        const auto upozornenia = [&] {
            const QStringList shown = db.takeShown();
            EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox: ")).isEmpty())
                << shown.join(QLatin1Char('\n')).toStdString();
            const QStringList u = shown.filter(QStringLiteral("warning: "));
            // A missing file is an ordinary state, for instance in the first year of bookkeeping,
            // and gets no warning.
            if (!c.upozornenie) {
                EXPECT_TRUE(u.isEmpty()) << u.join(QLatin1Char('\n')).toStdString();
                return;
            }
            ASSERT_EQ(u.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(u[0].startsWith(QStringLiteral("warning: Databáza minulého roka ") + cesta
                                        + QString::fromUtf8(c.upozornenie)))
                << u[0].toStdString();
        };
        {
            auto form = otvorit();
            upozornenia();
            EXPECT_FALSE(form->maPredchadzajuciRok());
            EXPECT_TRUE(form->edit("Edit_012")->isEnabled());
            EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("0.00"));
            form->PageControl1->setCurrentIndex(1);
            QCoreApplication::processEvents();
            testsupport::leaveEdit(form->edit("Edit_032"), QStringLiteral("250"), form->edit("Edit_042"));
            // Still being typed when the form closes.
            QLineEdit* e = form->edit("Edit_042");
            // The focus stays in row 04, so no leaving has turned its text into an amount. The
            // closing has to take it in, and the next opening shows it as 50.00.
            e->setFocus(Qt::TabFocusReason);
            e->setText(QStringLiteral("50"));
            form->Koniec1->trigger();
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(chyby().isEmpty());
        }
        {
            // A new form reads the kept amounts and computes the totals from them: 250 + 50 = 300
            // in row 02, and the same in row 61, as there are no costs. Row 01 was not typed and
            // is back at 0.00.
            auto form = otvorit();
            upozornenia();
            EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("250.00"));
            EXPECT_EQ(text(*form, "Edit_042"), QStringLiteral("50.00"));
            EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("300.00"));
            EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("300.00"));
            EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("0.00"));
            form->Koniec1->trigger();
            EXPECT_TRUE(chyby().isEmpty());
        }
        EXPECT_EQ(obsah(cesta), pred);
    }
}

// A kept amount that a box would not take (a damaged file) is named with
// its row and left out; the others come back.
TEST_F(VykazZiskovAStratTest, AKeptAmountOfColumnTwoThatIsNoAmountIsNamedAndLeftOut)
{
    // Row 03 holds 12,5 with a comma, which the boxes do not accept, and row 04 a valid 7. One bad
    // row must not cost the good one.
    db.folder().writeFile(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco),
                          "[R03]\r\nPredch=12,5\r\n[R04]\r\nPredch=7\r\n");
    auto form = otvorit();
    const QStringList shown = db.takeShown().filter(QStringLiteral("warning: "));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("neplatnú sumu v riadku 03"))) << shown[0].toStdString();
    // The row left out is empty and not 0.00, so it does not look like an amount. The total in row
    // 02 counts it as nothing and shows 7.00.
    EXPECT_EQ(text(*form, "Edit_032"), QString());
    EXPECT_EQ(text(*form, "Edit_042"), QStringLiteral("7.00"));
    EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("7.00"));
}

// After a fill that failed before anything was kept, only the amounts typed
// are kept: no later opening names a row nobody typed, also of a file that
// an earlier version wrote with every box, empty ones too.
TEST_F(VykazZiskovAStratTest, NoOpeningNamesARowNobodyTyped)
{
    const QString ulozene = db.folder().filePath(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco));
    struct Case {
        const char* name;
        std::function<void()> priprava;
    };
    const Case cases[] = {
        {"typed after a fill that failed",
         [&] {
             // With the table renamed the fill fails before the kept amounts are read. It gets its
             // name back below, so that the next opening reads complete books.
             db.exec(QStringLiteral("ALTER TABLE tbUctOsnova RENAME TO tbUctOsnovaInak"));
             auto form = otvorit();
             // Taking the one expected error also clears the record, so the check after the
             // closing sees the closing's messages alone.
             EXPECT_EQ(chyby().size(), 1);
             form->PageControl1->setCurrentIndex(1);
             QCoreApplication::processEvents();
             // A fill that failed leaves the other boxes of the column empty. Row 03 is the one
             // amount typed, and it alone may get into the file.
             testsupport::leaveEdit(form->edit("Edit_032"), QStringLiteral("250"), form->edit("Edit_042"));
             form->Koniec1->trigger();
             EXPECT_TRUE(chyby().isEmpty());
             db.exec(QStringLiteral("ALTER TABLE tbUctOsnovaInak RENAME TO tbUctOsnova"));
             const ini::IniFile subor(ulozene);
             // A section with an empty amount would be read back as a row that holds no amount,
             // and the next opening would name it.
             for (const QString& sekcia : subor.sections())
                 EXPECT_FALSE(subor.readString(sekcia, QStringLiteral("Predch")).isEmpty()) << sekcia.toStdString();
         }},
        {"kept by an earlier version with every box",
         [&] {
             // All 61 rows have a section, but row 03 alone has a value. The empty ones have to be
             // passed over in silence.
             QByteArray obsah;
             for (int r = 1; r <= 61; ++r)
                 obsah += QStringLiteral("[R%1]\r\nPredch=%2\r\n")
                              .arg(r, 2, 10, QLatin1Char('0'))
                              .arg(r == 3 ? QStringLiteral("250.00") : QString())
                              .toLatin1();
             db.folder().writeFile(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco), obsah);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ulozene);
        c.priprava();
        db.takeShown();
        auto form = otvorit();
        // The record is empty, warnings included. Row 04, which has no kept amount, shows the 0.00
        // of a fill without books.
        EXPECT_EQ(db.takeShown(), QStringList());
        EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("250.00"));
        EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("250.00"));
        EXPECT_EQ(text(*form, "Edit_042"), QStringLiteral("0.00"));
        form->Koniec1->trigger();
        EXPECT_EQ(db.takeShown(), QStringList());
    }
}

// A save of the typed column that fails says that the typed amounts were
// not saved, why, and the code of why: a refusal's own, else 079.
TEST_F(VykazZiskovAStratTest, ASaveOfTheTypedColumnThatFailsSaysTheAmountsWereNotSaved)
{
    const QString ulozene = db.folder().filePath(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco));
    // The folder is needed apart from the file, because two of the cases change the folder itself:
    // its mode and its very existence.
    const QString ini = QFileInfo(ulozene).absolutePath();
    QTemporaryDir vonku;
    const QString cudzi = vonku.filePath(QStringLiteral("cudzi.ini"));
    struct Case {
        const char* name;
        std::function<void()> pokazit;
        const char* kod;
    };
    // Each case spoils the place where the amounts are to be saved in another way. The first two
    // end with the code 078, and the last with 079.
    const Case cases[] = {
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(ulozene)); }, "078"},
        {"a link where the group may write",
         [&] {
             // The mode 02770 lets the group write into the folder, the condition under which a
             // link there is refused. The file it leads to is real and has its own content, so a
             // write through the link would show.
             ASSERT_TRUE(testsupport::setMode(ini, 02770));
             QFile f(cudzi);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Cudzi]\r\nx=1\r\n");
             f.close();
             ASSERT_TRUE(QFile::link(cudzi, ulozene));
         },
         "078"},
        {"its folder a file", [&] { ASSERT_TRUE(QDir(ini).removeRecursively()); db.folder().writeFile("INI", "x"); },
         "079"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pokazit();
        auto form = otvorit();
        // What the opening says about the spoilt place is not the subject here, so it is dropped,
        // and the one error expected below is that of the closing.
        db.takeShown();
        form->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit("Edit_032"), QStringLiteral("250"), form->edit("Edit_042"));
        form->Koniec1->trigger();
        // The form closes although the save failed; the user is told and not held in the form.
        EXPECT_FALSE(form->isVisible());
        const QStringList shown = chyby();
        ASSERT_EQ(shown.size(), 1);
        // The sentence begins with what happened to the amounts and where. Between it and the code
        // stands the cause, which differs from case to case and is not pinned.
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Sumy predchádzajúceho obdobia zadané ručne sa "
                                                       "neuložili do súboru ")
                                        + ulozene + QStringLiteral(": ")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:") + QString::fromLatin1(c.kod)))
            << shown[0].toStdString();
        // Nothing reached the file a link leads to.
        if (QFile::exists(cudzi)) {
            QFile f(cudzi);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("[Cudzi]\r\nx=1\r\n"));
        }
        // Mended for the next case.
        QFileInfo(ulozene).isDir() ? void(QDir(ulozene).removeRecursively()) : void(QFile::remove(ulozene));
        // After the last case INI is a plain file; it becomes a folder again.
        if (QFileInfo(ini).isFile()) {
            QFile::remove(ini);
            ASSERT_TRUE(QDir().mkpath(ini));
        }
    }
}

// Last year's database that is there once amounts were typed: the opening
// names what it replaces, with the amount typed and the one it gives, and
// the closing moves the typed amounts aside into a file of their own; the
// next opening has nothing more to say. Where they cannot go aside, they
// stay where they are, and the closing says so.
TEST_F(VykazZiskovAStratTest, LastYearsDatabaseNamesTheTypedAmountsItReplacesAndTheyGoAside)
{
    const QString ulozene = db.folder().filePath(QStringLiteral("INI/VykZisStr%1Predch2024.ini").arg(kIco));
    const QString nabok = db.folder().filePath(QStringLiteral("INI/VykZisStr%1PredchNahradene2024.ini").arg(kIco));
    // Two passes over the same course: first the typed amounts can be moved aside, then a folder
    // stands where their file should be.
    for (const bool nabokZlyha : {false, true}) {
        SCOPED_TRACE(nabokZlyha ? "aside fails" : "aside");
        QFile::remove(predchRokCesta());
        QFile::remove(ulozene);
        // The pass before may have left a file or a folder under this name. Each call removes one
        // kind and does nothing for the other, so the start is the same either way.
        QDir(nabok).removeRecursively();
        QFile::remove(nabok);
        {
            auto form = otvorit();
            form->PageControl1->setCurrentIndex(1);
            QCoreApplication::processEvents();
            // The amounts are typed while there is no last year's database. It appears only after
            // this form has closed and saved them.
            testsupport::leaveEdit(form->edit("Edit_032"), QStringLiteral("250"), form->edit("Edit_042"));
            testsupport::leaveEdit(form->edit("Edit_042"), QStringLiteral("50"), form->edit("Edit_052"));
            form->Koniec1->trigger();
        }
        minulyRok([](db::Connection& c) { ucet(c, 1, "604", "001", 0, 400); });
        if (nabokZlyha)
            ASSERT_TRUE(QDir().mkpath(nabok));
        db.takeShown();
        // The message is compared whole, since it tells the user which amounts stop counting. Row
        // 03 changes from 250 to the 400 of the books, and row 04 from 50 to 0.00, because last
        // year has no account for it.
        const QString sprava = QStringLiteral("warning: Databáza minulého roka ") + predchRokCesta()
            + QStringLiteral(" je k dispozícii: stĺpec predchádzajúceho obdobia sa už nezadáva ručne a sumy zadané v "
                             "ňom skôr sa nepoužijú (riadok 03 zadané 250.00, teraz 400.00; riadok 04 zadané 50.00, "
                             "teraz 0.00). Pri zatvorení sa sumy zadané ručne presunú do súboru ")
            + nabok + QStringLiteral(", kde zostanú, kým ho neodstránite.");
        {
            auto form = otvorit();
            // The message comes at the opening, before anything is moved, and it is a warning: the
            // column is already filled from the database.
            EXPECT_EQ(db.takeShown(), QStringList{sprava});
            EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("400.00"));
            EXPECT_EQ(text(*form, "Edit_042"), QStringLiteral("0.00"));
            form->Koniec1->trigger();
            const QStringList shown = chyby();
            if (nabokZlyha) {
                ASSERT_EQ(shown.size(), 1);
                // The error names both files, the one that could not be written and the one where
                // the amounts remain. Nothing typed is lost by a move that fails.
                EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Sumy predchádzajúceho obdobia zadané ručne "
                                                               "sa nepresunuli do súboru ")
                                                + nabok + QStringLiteral(", a preto zostávajú v súbore ") + ulozene))
                    << shown[0].toStdString();
                EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
            } else {
                EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            }
        }
        const ini::IniFile subor(ulozene);
        // After a move the row is gone from the first file. After a failed one it is still there
        // with its 250.00.
        EXPECT_EQ(subor.readString(QStringLiteral("R03"), QStringLiteral("Predch")),
                  nabokZlyha ? QStringLiteral("250.00") : QString());
        if (!nabokZlyha) {
            const ini::IniFile odlozene(nabok);
            EXPECT_EQ(odlozene.readString(QStringLiteral("R03"), QStringLiteral("Predch")), QStringLiteral("250.00"));
            EXPECT_EQ(odlozene.readString(QStringLiteral("R04"), QStringLiteral("Predch")), QStringLiteral("50.00"));
        }
        // The third opening shows what the closing left behind. With the amounts moved there is
        // nothing to compare, while with the amounts still in place the same warning comes again.
        auto form = otvorit();
        EXPECT_EQ(db.takeShown(), nabokZlyha ? QStringList{sprava} : QStringList());
    }
}

// Last year's database at a link where the group may write is not read
// through: the rule's own sentence with its code, the column typed as
// without it.
TEST_F(VykazZiskovAStratTest, LastYearsDatabaseAtALinkIsToldByTheLinksSentenceAndTheColumnIsTyped)
{
    QTemporaryDir vonku;
    const QString cesta = predchRokCesta();
    minulyRok([](db::Connection& c) { ucet(c, 1, "604", "001", 0, 400); });
    const QString skutocna = vonku.filePath(QStringLiteral("WivoDB2023.add"));
    // A sound database with usable books is moved outside and reached by a link. It is thus the
    // link alone, and not the content, that keeps the column from being filled.
    ASSERT_TRUE(QFile::rename(cesta, skutocna));
    ASSERT_TRUE(QFile::link(skutocna, cesta));
    // The mode is set last, when the file has been moved and the link made. Together with the link
    // it makes the condition under which the path is not followed.
    ASSERT_TRUE(testsupport::setMode(QFileInfo(cesta).absolutePath(), 02770));
    auto form = otvorit();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: ") + cesta + QStringLiteral(" je odkaz na iné miesto.")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
    // The 400 in the linked database is not used: the column is open, and row 03 shows 0.00 as if
    // there were no file.
    EXPECT_FALSE(form->maPredchadzajuciRok());
    EXPECT_TRUE(form->edit("Edit_032")->isEnabled());
    EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("0.00"));
}

// ---- keys and typing -----------------------------------------------------------------------

TEST_F(VykazZiskovAStratTest, EnterPassesOverTheBoxesThatCannotBeTyped)
{
    struct Case {
        const char* name;
        bool minulyRok;
        QStringList cesta; // from Edit_011, one Enter each
    };
    // Row 02 is a total, so its box in column one is passed over in both cases. Without last
    // year's books the column two boxes can be typed into and are visited on the way; with them
    // the path goes down column one.
    const Case cases[] = {
        {"WithoutLastYear", false, {"Edit_012", "Edit_022", "Edit_031"}},
        {"WithLastYear", true, {"Edit_031", "Edit_041"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.minulyRok)
            minulyRok([](db::Connection&) {});
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(1);
        QLineEdit* e = form->edit("Edit_011");
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        for (const QString& dalsi : c.cesta) {
            // The key goes to whichever widget has the focus, so every step starts from the box
            // the one before has reached.
            testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), form->edit(dalsi)) << dalsi.toStdString();
        }
        testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Up);
        // Up goes back by the same rule, to the last box but one of the path: Edit_022 in the
        // first case and Edit_031 in the second. For a path of a single box the default is the
        // starting box.
        EXPECT_EQ(QApplication::focusWidget(), form->edit(c.cesta.value(c.cesta.size() - 2, "Edit_011")));
        // With a modifier nothing moves.
        QWidget* tu = QApplication::focusWidget();
        testsupport::pressKey(tu, Qt::Key_Return, Qt::ShiftModifier);
        testsupport::pressKey(tu, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), tu);
        // The form is still open, so none of these keys was taken as the answer to close it.
        EXPECT_TRUE(form->isVisible());
    }
}

// A text in a box, one key pressed there, and the text expected after it. A refused key leaves the
// text as it was.
struct KlavesCase {
    const char* name;
    const char* edit;
    const char* text;
    bool oznaceny; // the whole text selected, as on entering
    const char* znak;
    const char* vysledok;
};

void PrintTo(const KlavesCase& c, std::ostream* os) { *os << c.name; }

class VykazKlavesTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<KlavesCase> {};

TEST_P(VykazKlavesTest, TheTextTheKeyLeavesDecides)
{
    const KlavesCase& c = GetParam();
    auto form = otvorit();
    QLineEdit* e = form->edit(QString::fromLatin1(c.edit));
    ASSERT_TRUE(e);
    // The parents are followed up to the widget that is a page of PageControl1, and that page is
    // shown. The boxes of the cases lie on different pages, and one on a hidden page would not get
    // the focus.
    for (QWidget* sheet = e; sheet; sheet = sheet->parentWidget())
        if (form->PageControl1->indexOf(sheet) >= 0)
            form->PageControl1->setCurrentWidget(sheet);
    e->setText(QString::fromLatin1(c.text));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // This follows the focus because a line edit selects its whole text when the focus comes by
    // Tab. Setting the caret to the end without marking removes that selection.
    if (c.oznaceny)
        e->selectAll();
    else
        e->end(false);
    napisat(e, QString::fromLatin1(c.znak));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.vysledok));
}

// A key is judged by the text it would leave. The same minus is accepted in an empty box and over
// a selected 0.00, but refused after 12, where it would make "12-". The street and SK NACE boxes
// accept letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, VykazKlavesTest,
    ::testing::Values(KlavesCase{"CommaRefused", "Edit_031", "12", false, ",", "12"},
                      KlavesCase{"LetterRefused", "Edit_452", "", false, "a", ""},
                      KlavesCase{"MinusIntoEmpty", "Edit_031", "", false, "-", "-"},
                      KlavesCase{"SecondPointRefused", "Edit_582", "1.5", false, ".", "1.5"},
                      KlavesCase{"MinusReplacesSelectedAmount", "Edit_031", "0.00", true, "-", "-"},
                      KlavesCase{"MinusAfterDigitsRefused", "Edit_031", "12", false, "-", "12"},
                      KlavesCase{"DigitReplacesSelection", "Edit_031", "0.00", true, "7", "7"},
                      KlavesCase{"LetterIntoStreet", "Edit_Ulica", "", false, "a", "a"},
                      KlavesCase{"LetterIntoSkNace", "Edit_SKNace01", "", false, "x", "x"}));

// Like the case of a key, but with a whole text from the clipboard put in at the caret or over the
// selection.
struct VlozenieCase {
    const char* name;
    const char* edit;
    const char* text;    // the box's text before, its caret at the end
    bool oznaceny;       // the whole text selected, as on entering
    const char* vlozene; // pasted
    const char* vysledok;
};

void PrintTo(const VlozenieCase& c, std::ostream* os) { *os << c.name; }

class VykazVlozenieTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<VlozenieCase> {};

// A paste passes the check a typed key passes: the text it leaves must be an
// amount as typed, so an exponent that typing refuses is refused here too.
TEST_P(VykazVlozenieTest, APasteLeavesOnlyWhatTypingWould)
{
    const VlozenieCase& c = GetParam();
    auto form = otvorit();
    QLineEdit* e = form->edit(QString::fromLatin1(c.edit));
    ASSERT_TRUE(e);
    for (QWidget* sheet = e; sheet; sheet = sheet->parentWidget())
        if (form->PageControl1->indexOf(sheet) >= 0)
            form->PageControl1->setCurrentWidget(sheet);
    // setText is the program's own way in and sets up the state before the paste; the paste is the
    // user's way and is what the check applies to.
    e->setText(QString::fromLatin1(c.text));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (c.oznaceny)
        e->selectAll();
    else
        e->end(false);
    // The clipboard belongs to the whole application, so each case puts its own text there just
    // before the paste.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.vlozene));
    e->paste();
    EXPECT_EQ(e->text(), QString::fromLatin1(c.vysledok));
}

// A paste is taken whole or not at all. 1e308 leaves the box as it was and does not drop the e to
// become 1308, while 34.5 after 12 gives 1234.5. The street, not being an amount, takes the same
// letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, VykazVlozenieTest,
    ::testing::Values(VlozenieCase{"ExponentIntoEmpty", "Edit_031", "", false, "1e308", ""},
                      VlozenieCase{"ExponentOverTheSelectedAmount", "Edit_031", "0.00", true, "1e308", "0.00"},
                      VlozenieCase{"ExponentAfterDigits", "Edit_452", "1", false, "e308", "1"},
                      VlozenieCase{"InfinityRefused", "Edit_031", "", false, "inf", ""},
                      VlozenieCase{"PlusRefused", "Edit_031", "", false, "+5", ""},
                      VlozenieCase{"BlankRefused", "Edit_031", "", false, " 5", ""},
                      VlozenieCase{"CommaRefused", "Edit_582", "", false, "1,5", ""},
                      VlozenieCase{"AmountOverTheSelection", "Edit_031", "0.00", true, "-12.50", "-12.50"},
                      VlozenieCase{"DigitsAfterDigits", "Edit_452", "12", false, "34.5", "1234.5"},
                      VlozenieCase{"LettersIntoTheStreet", "Edit_Ulica", "Nová", false, " 1e308", "Nová 1e308"}));

// The caret moved inside the digits does not let a key make an exponent.
TEST_F(VykazZiskovAStratTest, AKeyTypedInsideAnAmountMakesNoExponent)
{
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    QLineEdit* e = form->edit("Edit_031");
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    e->setText(QStringLiteral("1308"));
    // The caret stands after the 1. An e there would give 1e308, which reads as a number, so
    // looking at the key's neighbours or at the end of the text would not be enough. A point at
    // the same place gives a valid 1.308.
    e->setCursorPosition(1);
    napisat(e, QStringLiteral("e"));
    EXPECT_EQ(e->text(), QStringLiteral("1308"));
    napisat(e, QStringLiteral("."));
    EXPECT_EQ(e->text(), QStringLiteral("1.308"));
}

// What is typed into row 03 and what it shows after leaving, which is also what each total above
// it shows, since the other rows are zero.
struct SumaCase {
    const char* name;
    const char* typed;
    const char* shown; // the box and every total above it
};

void PrintTo(const SumaCase& c, std::ostream* os) { *os << c.name; }

class VykazSumaTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<SumaCase> {};

// Row 03 left: shown with two decimals, and every total that rests on it,
// up to the result after tax, adds what the box shows.
TEST_P(VykazSumaTest, ATypedAmountShowsTwoDecimalsAndEveryTotalFollows)
{
    const SumaCase& c = GetParam();
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    QLineEdit* e = form->edit("Edit_031");
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The state is checked before typing, so the leaving that follows starts from a box that the
    // form itself regards as entered.
    EXPECT_EQ(form->edit("Edit_031")->state(), ui::FieldEdit::State::Focused);
    // Emptied first: a minus after the selected "0.00" is no number.
    e->clear();
    // The text is still exactly as typed here. The two decimals come with the leaving and not with
    // each key.
    napisat(e, QString::fromLatin1(c.typed));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.typed));
    form->edit("Edit_041")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QString shown = QString::fromLatin1(c.shown);
    // The way the amount takes upwards: row 03 into 02, then 27, 28, 56 and at last 61. A break
    // anywhere shows by the first box named.
    for (const char* n : {"Edit_031", "Edit_021", "Edit_271", "Edit_281", "Edit_561", "Edit_611"})
        EXPECT_EQ(text(*form, QString::fromLatin1(n)), shown) << n;
    // The other column and the totals without row 03 stay as they were.
    EXPECT_EQ(text(*form, "Edit_101"), QStringLiteral("0.00"));
    EXPECT_EQ(text(*form, "Edit_022"), QString());
    EXPECT_TRUE(chyby().isEmpty());
}

// 10.555 has no exact binary form, so the case holds the rounding at half a cent to 10.56. A minus
// alone may be typed as the start of an amount, and when it is left so it counts as zero.
INSTANTIATE_TEST_SUITE_P(Cases, VykazSumaTest,
                         ::testing::Values(SumaCase{"OnePointFive", "1.5", "1.50"},
                                           SumaCase{"HalfCentUp", "10.555", "10.56"},
                                           SumaCase{"Negative", "-7.5", "-7.50"},
                                           SumaCase{"LoneMinus", "-", "0.00"}));

TEST_F(VykazZiskovAStratTest, LeavingAColumnTwoBoxDerivesTheTotalsOfColumnTwoOnly)
{
    auto form = otvorit();
    // Rows 55 to 61 are on the fourth page, index 3.
    form->PageControl1->setCurrentIndex(3);
    testsupport::leaveEdit(form->edit("Edit_582"), QStringLiteral("40"), form->edit("Edit_592"));
    EXPECT_EQ(text(*form, "Edit_582"), QStringLiteral("40.00"));
    // Row 58 is a tax, so 40 makes row 57 40.00 and takes row 61 below zero, to -40.00.
    EXPECT_EQ(text(*form, "Edit_572"), QStringLiteral("40.00"));
    EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("-40.00"));
    // Row 02 of column two was empty after the fill. It now shows 0.00 although no row under it
    // was typed, so the leaving computes all totals of the column. The totals of column one keep
    // their values.
    EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("0.00"));
    EXPECT_EQ(text(*form, "Edit_611"), QStringLiteral("0.00"));
    EXPECT_EQ(text(*form, "Edit_571"), QStringLiteral("0.00"));
}

TEST_F(VykazZiskovAStratTest, RowsAreShownWithTwoDecimalsAsTheyChangeOnlyUntilTheFirstFill)
{
    // The form is built but not shown, so no fill has run yet and a row text set by the program is
    // formatted at once.
    TFVykazZiskovAStrat2015 form;
    EXPECT_FALSE(form.isFillFinished());
    form.edit("Edit_031")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_031")->text(), QStringLiteral("12.00"));
    // The postcode belongs to the header and not to the rows, so it keeps its text even before the
    // fill.
    form.edit("Edit_Psc")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_Psc")->text(), QStringLiteral("12"));
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isFillFinished());
    // After the fill a text set in a row stays as it is. Otherwise each key a user types would be
    // rewritten with two decimals under the caret.
    form.edit("Edit_031")->setText(QStringLiteral("12"));
    EXPECT_EQ(form.edit("Edit_031")->text(), QStringLiteral("12"));
}

// ---- leaving the header boxes -----------------------------------------------------------------

struct KontrolaCase {
    const char* name;
    const char* edit;
    const char* text;
    // An empty prefix is tested through its first character, which is then the closing zero, and
    // stands for a box that passes.
    const char* prefix; // empty: the box passes
    const char* potom;  // the text after leaving
};

void PrintTo(const KontrolaCase& c, std::ostream* os) { *os << c.name; }

class VykazKontrolaTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<KontrolaCase> {};

TEST_P(VykazKontrolaTest, LeavingAHeaderBoxRunsItsCheck)
{
    const KontrolaCase& c = GetParam();
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* e = form->edit(QString::fromLatin1(c.edit));
    ASSERT_TRUE(e);
    // The telephone box is where the focus is sent because it is not among the checked ones here;
    // whether the focus stays there depends on the box being left.
    testsupport::leaveEdit(e, QString::fromLatin1(c.text), form->edit("Edit_TelCislo"));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.potom));
    if (*c.prefix) {
        EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QString::fromUtf8(c.prefix))});
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed);
        // A failed box takes the focus back, so the user stands in the box that the message is
        // about.
        EXPECT_EQ(QApplication::focusWidget(), e);
    } else {
        EXPECT_TRUE(chyby().isEmpty());
        EXPECT_EQ(e->state(), ui::FieldEdit::State::Normal);
    }
}

// Padding and range are separate rules. Month 0 fails and keeps its 0, while year 0 passes and
// becomes 00. The statement's year 5 is padded to 05, but the same 5 as the year of compiling
// fails and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, VykazKontrolaTest,
    ::testing::Values(KontrolaCase{"EmptyMonth", "Edit_Mesiac01", "", "Dňa: ", ""},
                      KontrolaCase{"ShortMonthPadded", "Edit_Mesiac01", "7", "", "07"},
                      KontrolaCase{"ShortYearPadded", "Edit_Rok01", "5", "", "05"},
                      KontrolaCase{"MonthFrom13", "Edit_MesiacOd", "13", "Za obdobie - Mesiac: ", "13"},
                      KontrolaCase{"MonthToZero", "Edit_MesiacDo", "0", "Za obdobie - Mesiac: ", "0"},
                      KontrolaCase{"MonthFrom12", "Edit_MesiacOd", "12", "", "12"},
                      KontrolaCase{"YearFromLetter", "Edit_RokOd", "a", "Za obdobie - Rok: ", "a"},
                      KontrolaCase{"YearToEmpty", "Edit_RokDo", "", "Za obdobie - Rok: ", ""},
                      KontrolaCase{"YearFromZeroPadded", "Edit_RokOd", "0", "", "00"},
                      KontrolaCase{"CompiledYearOneDigit", "Edit_ZostavenyRok", "5", "Zostavená dňa: ", "5"},
                      KontrolaCase{"CompiledDayPadded", "Edit_ZostavenyDen", "9", "", "09"},
                      KontrolaCase{"EmptyNumber", "Edit_Cislo", "", "Číslo: ", ""},
                      KontrolaCase{"EmptyTown", "Edit_Obec", "", "Obec: ", ""},
                      KontrolaCase{"NoCheckOfTheStreet", "Edit_Ulica", "", "", ""},
                      KontrolaCase{"NoCheckOfSkNace", "Edit_SKNace01", "", "", ""}));

TEST_F(VykazZiskovAStratTest, NameCheckPassesWithEitherLineAndMarksBothWhenItFails)
{
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* meno1 = form->edit("Edit_ObchMeno01");
    ui::FieldEdit* meno2 = form->edit("Edit_ObchMeno02");
    // The first line is emptied without being entered. Ten characters in the second are enough for
    // the pair to pass.
    meno1->clear();
    testsupport::leaveEdit(meno2, QStringLiteral("0123456789"), form->edit("Edit_Ulica"));
    EXPECT_TRUE(chyby().isEmpty());

    testsupport::leaveEdit(meno2, QString(), form->edit("Edit_Ulica"));
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("'Obchodné meno: ' "))});
    EXPECT_EQ(meno1->state(), ui::FieldEdit::State::Failed);
    EXPECT_EQ(meno2->state(), ui::FieldEdit::State::Failed);
    // The second line was the one left, but the focus goes to the first, where a name is expected
    // to begin.
    EXPECT_EQ(QApplication::focusWidget(), meno1);
}

TEST_F(VykazZiskovAStratTest, EscapeLeavesABoxUncheckedClearsTheHeaderMarksAndClosesAtTheTabs)
{
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* den = form->edit("Edit_Den01");
    ui::FieldEdit* psc = form->edit("Edit_Psc");
    // Two boxes are marked by hand to see which marks Esc takes away: the day loses its mark and
    // the postcode keeps it.
    den->setState(ui::FieldEdit::State::Failed);
    psc->setState(ui::FieldEdit::State::Failed);
    ui::FieldEdit* mesiac = form->edit("Edit_Mesiac01");
    mesiac->clear();
    mesiac->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    testsupport::pressKey(mesiac, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(mesiac->state(), ui::FieldEdit::State::Normal);
    EXPECT_EQ(den->state(), ui::FieldEdit::State::Normal);
    EXPECT_EQ(psc->state(), ui::FieldEdit::State::Failed); // not among the cleared ones
    // After Esc the focus is on the tabs. A second Esc would thus close the form, while the first
    // leaves it open.
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl1->tabBar());
    EXPECT_TRUE(form->isVisible());

    // A row box left by Esc still shows its amount, and no total follows.
    form->PageControl1->setCurrentIndex(1);
    QLineEdit* riadok = form->edit("Edit_031");
    riadok->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    riadok->setText(QStringLiteral("2.5"));
    // Esc skips the totals but not the format: 2.5 becomes 2.50, and row 02 stays at 0.00 until a
    // row is left in the usual way.
    testsupport::pressKey(riadok, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(riadok->text(), QStringLiteral("2.50"));
    EXPECT_EQ(text(*form, "Edit_021"), QStringLiteral("0.00"));

    // The next time the box is left its check runs again.
    form->PageControl1->setCurrentIndex(0);
    // The pass without a check was for that one leaving. The same empty month now fails with its
    // message.
    testsupport::leaveEdit(mesiac, QString(), form->edit("Edit_TelCislo"));
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Dňa: "))});

    form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
    // At the tabs Esc ends the form, with the result of a refused dialog.
    testsupport::pressKey(form->PageControl1->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(VykazZiskovAStratTest, SwitchingPagesLeavesABoxWithoutItsCheck)
{
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* mesiac = form->edit("Edit_Mesiac01");
    // The focus goes to the tab bar as it does when a user clicks another tab. The month is empty
    // and would fail, yet there is no message and no mark, so the user can turn the pages with a
    // header half filled.
    testsupport::leaveEdit(mesiac, QString(), form->PageControl1->tabBar());
    form->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(mesiac->state(), ui::FieldEdit::State::Normal);
}

// Texts set into the header at once, without leaving a box, then the prefix of the one message
// expected and the box that gets the focus.
struct CelaHlavickaCase {
    const char* name;
    QMap<QString, QString> texty;
    const char* prefix; // empty: the header passes
    const char* focus;
};

void PrintTo(const CelaHlavickaCase& c, std::ostream* os) { *os << c.name; }

class VykazCelaHlavickaTest : public VykazZiskovAStratTest,
                              public ::testing::WithParamInterface<CelaHlavickaCase> {};

TEST_P(VykazCelaHlavickaTest, TheWholeHeaderShowsOneMessageAtMost)
{
    const CelaHlavickaCase& c = GetParam();
    auto form = otvorit();
    // setText starts no leaving and so no check of a single box. Whatever is shown below comes
    // from controllAll.
    for (auto it = c.texty.cbegin(); it != c.texty.cend(); ++it)
        form->edit(it.key())->setText(it.value());
    db.takeShown();
    const bool ok = form->controllAll();
    // The result has to agree with the message: true when there is none.
    EXPECT_EQ(ok, !*c.prefix);
    if (*c.prefix) {
        EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QString::fromUtf8(c.prefix))});
        EXPECT_EQ(QApplication::focusWidget(), form->edit(QString::fromLatin1(c.focus)));
    } else {
        EXPECT_TRUE(chyby().isEmpty());
        // One-digit boxes got their leading zero.
        EXPECT_EQ(text(*form, "Edit_Den01"), QStringLiteral("07"));
    }
}

// The groups are checked in order and the first failure ends it: an empty year of the date is told
// and a month 13 behind it is not. The date and the day of compiling put the focus on their day
// box even when the year failed; the period puts it on the box that failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, VykazCelaHlavickaTest,
    ::testing::Values(
        CelaHlavickaCase{"Passes", {{"Edit_Den01", "7"}}, "", ""},
        CelaHlavickaCase{"DateBeforePeriod", {{"Edit_Rok01", ""}, {"Edit_MesiacOd", "13"}}, "Dňa: ", "Edit_Den01"},
        CelaHlavickaCase{"PeriodFirstFailingBox", {{"Edit_RokOd", "x"}, {"Edit_RokDo", ""}}, "Za obdobie: ",
                         "Edit_RokOd"},
        CelaHlavickaCase{"Name", {{"Edit_ObchMeno01", ""}}, "'Obchodné meno: ' ", "Edit_ObchMeno01"},
        CelaHlavickaCase{"Postcode", {{"Edit_Psc", ""}}, "PSČ: ", "Edit_Psc"},
        CelaHlavickaCase{"CompiledYear", {{"Edit_ZostavenyRok", "5"}}, "Zostavená dňa: ", "Edit_ZostavenyDen"}));

// ---- activation, pictures, failures -------------------------------------------------------------

TEST_F(VykazZiskovAStratTest, ASecondActivationKeepsWhatWasTyped)
{
    ucet(db.conn(), 1, "604", "001", 0, 1000);
    auto form = otvorit();
    // These texts are set after the fill and stay unformatted, so the 7 below can come from
    // nowhere else. A second fill would put 1000.00 back into row 03.
    form->edit("Edit_031")->setText(QStringLiteral("7"));
    form->edit("Edit_Ulica")->setText(QStringLiteral("Iná"));
    // A message box takes the focus away and gives it back.
    testsupport::leaveEdit(form->edit("Edit_Mesiac01"), QString(), form->edit("Edit_TelCislo"));
    ASSERT_EQ(chyby().size(), 1);
    // A further account is booked while the form is open. It changes nothing in the boxes, because
    // showing the form again does not read the books again.
    ucet(db.conn(), 2, "604", "002", 0, 500);
    form->hide();
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(text(*form, "Edit_031"), QStringLiteral("7"));
    EXPECT_EQ(text(*form, "Edit_011"), QStringLiteral("1000.00"));
    EXPECT_EQ(text(*form, "Edit_Ulica"), QStringLiteral("Iná"));
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(VykazZiskovAStratTest, AMissingFirstPictureIsToldOnceAndTheFormStillOpens)
{
    // SetUp has copied all four pictures; the first is removed before the form is made.
    QFile::remove(db.folder().filePath(QStringLiteral("Images/vzs/2014/2014_vzs-str1.bmp")));
    TFVykazZiskovAStrat2015 form;
    QString dic;
    // execModal does not return until the dialog is closed, so what is to happen inside it is
    // given beforehand.
    testsupport::answerDialog([&dic](QDialog& dialog) {
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        // Hiding and showing makes a second activation. The record below still holds one message
        // about the picture, so it is not repeated.
        dialog.hide();
        testsupport::showActive(&dialog);
        QCoreApplication::processEvents();
        auto& f = static_cast<TFVykazZiskovAStrat2015&>(dialog);
        dic = f.edit("Edit_DicStr2")->text();
        f.Koniec1->trigger();
    });
    // The local text was filled inside the dialog, which shows that the header was read in spite
    // of the missing picture.
    EXPECT_EQ(form.execModal(), QDialog::Rejected);
    EXPECT_EQ(dic, QString::fromLatin1(kDic));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());
    // The order is part of the expectation: first the error box with the code 058, then the form
    // itself as a shown dialog.
    EXPECT_EQ(db.takeShown(),
              (QStringList{QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58)
                               + QStringLiteral("!!! Kód riešenia:058"),
                           QStringLiteral("TFVykazZiskovAStrat2015: ")}));
}

// Which step of the fill is made to fail: the header from the basic parameters, this year's books
// or last year's.
enum class Pokazenie { Hlavicka, Knihy, MinulyRok };

struct ZlyhanieCase {
    const char* name;
    Pokazenie pokazenie;
    const char* stopa;
    // The header is filled first. When it fails this box is empty, and when a later step fails it
    // already holds the DIČ.
    const char* dicStr2; // how far the fill got
};

void PrintTo(const ZlyhanieCase& c, std::ostream* os) { *os << c.name; }

class VykazZlyhanieTest : public VykazZiskovAStratTest, public ::testing::WithParamInterface<ZlyhanieCase> {};

// A failing step is shown with its trail while the form is still busy; then
// the form is usable again.
TEST_P(VykazZlyhanieTest, AFailingFillIsShownWithItsTrailAndTheFormStaysUsable)
{
    const ZlyhanieCase& c = GetParam();
    // One source is taken away for each case after SetUp has prepared everything, so the steps
    // before the failing one still succeed.
    switch (c.pokazenie) {
    case Pokazenie::Hlavicka:
        DM_AdsMaster().adsDisconnect();
        break;
    case Pokazenie::Knihy:
        db.exec(QStringLiteral("DROP TABLE tbUctOsnova"));
        break;
    case Pokazenie::MinulyRok:
        // The database can be opened and belongs to the right organisation and year, but it lacks
        // a table. That is a failure of the fill with its error box, unlike a file that cannot be
        // read, which is a warning.
        minulyRok([](db::Connection& conn) { conn.exec(QStringLiteral("DROP TABLE tbUctOsnova")); });
        break;
    }
    auto form = std::make_unique<TFVykazZiskovAStrat2015>();
    bool zaneprazdneny = false;
    // This runs while the error box is open, the one moment at which the busy state can be seen:
    // the panel is visible and the pages are closed. The form is made by hand above so that this
    // can be set before it is shown.
    testsupport::answerDialog([&](QDialog&) {
        zaneprazdneny = form->Panel_IamWork->isVisible() && !form->PageControl1->isEnabled();
    });
    testsupport::showActive(form.get());
    QCoreApplication::processEvents();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QString::fromLatin1(c.stopa))) << shown[0].toStdString();
    // The failure has no code of its own, so question marks stand in its place.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    EXPECT_TRUE(zaneprazdneny);
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->isVisible());
    // The fill counts as finished although it failed. For this reason the 5 set below is not
    // rewritten as 5.00.
    EXPECT_TRUE(form->isFillFinished());
    EXPECT_EQ(text(*form, "Edit_DicStr2"), QString::fromLatin1(c.dicStr2));
    // Typed values are taken as typed now.
    form->edit("Edit_031")->setText(QStringLiteral("5"));
    EXPECT_EQ(text(*form, "Edit_031"), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VykazZlyhanieTest,
    ::testing::Values(ZlyhanieCase{"Header", Pokazenie::Hlavicka, " >>TFVykazZiskovAStrat2015.fillTabSheet1", ""},
                      ZlyhanieCase{"Books", Pokazenie::Knihy, " >>TFVykazZiskovAStrat2015.fillTabSheet2", kDic},
                      ZlyhanieCase{"LastYear", Pokazenie::MinulyRok,
                                   " >>TFVykazZiskovAStrat2015.nacitatpredchUdaje", kDic}));

// ---- wheel, size, picker ------------------------------------------------------------------------

TEST_F(VykazZiskovAStratTest, WheelScrollsTheShownPageByHundredPixels)
{
    auto form = otvorit();
    // The size is reduced from the maximised one so that the page is taller than its view. With no
    // more than 300 pixels to scroll the steps below could run into the end of the bar.
    form->resize(1000, 700);
    form->PageControl1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str3"))->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    // The events are sent to an amount box, as the pointer is usually over one, and have to reach
    // the page's scroll area from there.
    QWidget* nad = form->edit("Edit_301");
    const auto koliesko = [nad](int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, nad->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(nad, &event);
    };
    // A notch is 120 units and moves the page by 100 pixels, so two notches down give 200 and one
    // up gives 100.
    koliesko(-120);
    koliesko(-120);
    EXPECT_EQ(bar->value(), 200);
    koliesko(120);
    EXPECT_EQ(bar->value(), 100);
    // One event of 240 units leaves the bar at 100. It leaves no remainder behind either, since
    // the two pieces of 60 after it make exactly one step.
    koliesko(-240);
    EXPECT_EQ(bar->value(), 100);
    // A touchpad's pieces of a notch count once they make one.
    koliesko(-60);
    EXPECT_EQ(bar->value(), 100);
    koliesko(-60);
    EXPECT_EQ(bar->value(), 200);
    // The pieces add up with their signs: 40 - 40 - 40 is -40, less than a notch, so the bar does
    // not move.
    koliesko(40);
    koliesko(-40);
    koliesko(-40);
    EXPECT_EQ(bar->value(), 200);
    EXPECT_EQ(form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str1"))->verticalScrollBar()->value(), 0);
}

TEST_F(VykazZiskovAStratTest, PagesAreCentredAndANarrowFormKeepsAMargin)
{
    TFVykazZiskovAStrat2015 form;
    // The form starts maximised; without this the sizes set below would not be plain window sizes.
    form.setWindowState(Qt::WindowNoState);
    struct Case {
        int sirka;
        int vyska;
        QRect pages;
        int checkBox;
    };
    // The pages are 1330 wide when the form allows it and are centred: (1500 - 1330) / 2 = 85. At
    // 1000 they shrink to 980 with 10 on each side. Their height is the form's less 60, and the
    // check box stands 236 to the right of their left edge.
    for (const Case& c : {Case{1000, 700, QRect(10, 0, 980, 640), 246}, Case{1500, 900, QRect(85, 0, 1330, 840), 321},
                          Case{1330, 800, QRect(0, 0, 1330, 740), 236}}) {
        SCOPED_TRACE(c.sirka);
        form.resize(c.sirka, c.vyska);
        // Qt holds back the resize event of a widget that is not shown, so the layout is asked for
        // directly.
        form.FormResize();
        EXPECT_EQ(form.PageControl1->geometry(), c.pages);
        EXPECT_EQ(form.CheckBox5->x(), c.checkBox);
    }
}

TEST_F(VykazZiskovAStratTest, SkNacePickerSplitsTheCodeIntoItsBoxes)
{
    // The codes already in the table are removed, so the picker offers just these two: one with
    // three parts and one with two.
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                           " (1, '01.13', 'Pestovanie zeleniny'), (2, '10.11.0', 'Spracovanie mäsa')"));
    auto form = otvorit();
    const auto kod = [&form] {
        return QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"), text(*form, "Edit_SKNace03")};
    };
    QStringList log;
    // The answer is set before the click, because the picker opens and closes within it. The log
    // then shows that it opened once.
    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("10.11.0"), &log);
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(kod(), (QStringList{"10", "11", "0"}));

    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("01.13"));
    form->BitBtn_DanUrad->click();
    // The shorter code has no third part. The third box is emptied and does not keep the 0 of the
    // code chosen before.
    EXPECT_EQ(kod(), (QStringList{"01", "13", ""}));

    // Closed without a choice: the boxes keep their text.
    testsupport::answerListPicker(QStringLiteral("Code"), QVariant());
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"01", "13", ""}));
    EXPECT_TRUE(chyby().isEmpty());
}

// ---- the prints ------------------------------------------------------------------------

TEST_F(VykazZiskovAStratTest, APrintTakesTheTypedAmountAndReplacesItsTables)
{
    sablony();
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Typed and still focused: the print takes it as left, totals and all.
    QLineEdit* e = form->edit(QStringLiteral("Edit_031"));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The text is set with the focus still in the box, so neither the format nor the totals have
    // been made yet when the print is started.
    e->setText(QStringLiteral("300"));
    db.takeShown();
    form->Vzor1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Výkaz ziskov a strát")});
    EXPECT_EQ(text(*form, "Edit_031"), QStringLiteral("300.00"));
    const QStringList prva = tabulky("#vykasystr1");
    ASSERT_EQ(prva.size(), 1);
    // The table has a column for each row and period, so r031 is row 03 of the current one. The
    // 300 in r611 shows that the totals were computed before the table was written.
    EXPECT_EQ(db.value(QStringLiteral("SELECT r031 FROM temp.\"%1\"").arg(prva[0])).toDouble(), 300.0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT r611 FROM temp.\"%1\"").arg(prva[0])).toDouble(),
              text(*form, "Edit_611").toDouble());
    EXPECT_EQ(text(*form, "Edit_611"), QStringLiteral("300.00"));

    // The abbreviated print replaces the header table and makes its rows.
    form->NTlac1->trigger();
    // The two prints keep their headers in tables of different names. The one made by the print
    // before is dropped when the other print starts.
    EXPECT_EQ(tabulky("#vykasystr1"), QStringList());
    ASSERT_EQ(tabulky("##vykasystrTBTable1").size(), 1);
    const QStringList riadky = tabulky("##vykasystrTBTable3");
    ASSERT_EQ(riadky.size(), 1);
    // The abbreviated print has one record for each row, with the amount as text in the form the
    // box shows.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Bezne FROM temp.\"%1\" WHERE RiadokC = '03'").arg(riadky[0])).toString(),
              QStringLiteral("300.00"));
    // The pre-printed one replaces the header only; the rows stay.
    form->Vzor1->trigger();
    EXPECT_EQ(tabulky("##vykasystrTBTable1"), QStringList());
    EXPECT_EQ(tabulky("##vykasystrTBTable3"), riadky);
    EXPECT_EQ(tabulky("#vykasystr1").size(), 1);
    // Two abbreviated prints in one second.
    form->NTlac1->trigger();
    // The second print has to replace the tables of the first even when both fall into the same
    // second: one table of each kind is left, and neither print fails on a name already used.
    form->NTlac1->trigger();
    EXPECT_EQ(tabulky("##vykasystrTBTable3").size(), 1);
    EXPECT_EQ(tabulky("##vykasystrTBTable1").size(), 1);
    EXPECT_EQ(tabulky("#vykasystr1"), QStringList());
    // Four prints since the record was last taken: one pre-printed and three abbreviated ones, all
    // opened without an error.
    EXPECT_EQ(db.takeShown(), QStringList(4, QStringLiteral("preview: Výkaz ziskov a strát")));

    // Closing the form drops its tables. They live on the connection, which goes on after the
    // form, so nothing else would remove them here.
    form->close();
    QCoreApplication::processEvents();
    for (const char* p : {"#vykasystr1", "##vykasystrTB"})
        EXPECT_EQ(tabulky(p), QStringList()) << p;
}

TEST_F(VykazZiskovAStratTest, AHeaderThatFailsItsCheckPrintsNothing)
{
    sablony();
    auto form = otvorit();
    // The month is emptied without being left, so no check has run before the print starts its
    // own.
    form->edit(QStringLiteral("Edit_Mesiac01"))->clear();
    for (QAction* tlac : {form->Vzor1, form->NTlac1}) {
        SCOPED_TRACE(tlac->objectName().toStdString());
        db.takeShown();
        tlac->trigger();
        EXPECT_EQ(db.takeShown(), QStringList{chybaHlavicky(QStringLiteral("Dňa: "))});
    }
    // No table of either kind exists, so the header is checked before anything is prepared for a
    // print.
    EXPECT_EQ(tabulky("#vykasystr"), QStringList());
    EXPECT_EQ(tabulky("##vykasystr"), QStringList());
}

TEST_F(VykazZiskovAStratTest, APrintWithoutItsTemplateIsToldAndOpensNothing)
{
    // The templates are not written in this test, so the header passes its check and the print
    // stops at looking up its template.
    auto form = otvorit();
    for (QAction* tlac : {form->Vzor1, form->NTlac1}) {
        SCOPED_TRACE(tlac->objectName().toStdString());
        db.takeShown();
        tlac->trigger();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
        // The message has to hold the name that the catalogue was asked for, which tells the user
        // which print lacks its template.
        EXPECT_TRUE(shown[0].contains(QLatin1String("vykazziskovstrat"))) << shown[0].toStdString();
    }
}

TEST_F(VykazZiskovAStratTest, ThePrintsOpenTheDesignerOnlyInDesignModeWithCheckBox5Ticked)
{
    sablony();
    struct Case {
        bool navrh;
        bool zaskrtnuty;
        const char* kind;
    };
    // All but one combination lead to the preview. In the first the box is ticked by the program
    // while it is hidden, so the tick alone is not enough without design mode.
    for (const Case& c : {Case{false, true, "preview"}, Case{true, false, "preview"}, Case{true, true, "designer"}}) {
        SCOPED_TRACE(c.kind);
        // The setting is written before the form is opened, because the opening decides by it
        // whether the check box is visible.
        CSettings::writeBool(settings::TlacoveZostavyEdit, c.navrh);
        auto form = otvorit();
        EXPECT_EQ(form->CheckBox5->isVisible(), c.navrh);
        form->CheckBox5->setChecked(c.zaskrtnuty);
        db.takeShown();
        form->Vzor1->trigger();
        form->NTlac1->trigger();
        // Both prints follow the same rule, so two entries of one kind are expected; the kinds
        // alone are compared, without the titles.
        EXPECT_EQ(db.takeShownKinds(), (QStringList{QString::fromLatin1(c.kind), QString::fromLatin1(c.kind)}));
    }
}

} // namespace
