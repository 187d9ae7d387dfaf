// The 2013-layout profit and loss statement form: its pages, box layout and
// pictures, the fill of both columns when first shown, the boxes (typing,
// leaving, the sums), the keys, the check-box pairs and the INI files kept
// when it closes.
#include "TFVykazZiskovAStrat.h"
#include "Vzs2013.h"
#include "Vzs2013Fixture.h"
#include "Vzs2013Rozlozenie.h"
#include "Vzs2013Tlac.h"

#include "EditorDialog.h"
#include "ErrorTextU.h"
#include "IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vzs2013test;

// Latin-1 only, so it serves for account numbers, box names and years; a text with Slovak accents
// outside Latin-1, such as "č" or "ľ", needs QStringLiteral or fromUtf8 instead.
QString s(const char* t) { return QString::fromLatin1(t); }

// A character typed into a widget, as the keyboard gives it.
void napisat(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        // Qt numbers the letter keys by their capitals, so "x" goes out as key 88 (Qt::Key_X)
        // while the event's text stays "x"; digits, the comma and the minus already equal their
        // key codes. A box that filters by key and one that filters by text therefore see the same
        // character.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once and straight to the target, so the box's text can be read
        // as soon as this function returns, with no event loop in between.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Adds to the year 2014 fixture the page pictures the form loads, a way to open the form and a way
// to read its boxes and messages. Tests that need a second opening close the first form in an
// inner scope, so that what closing writes is on disk before the next form reads it.
class FormularTest : public Rok2014Test {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the pictures are written under db.folder(), which belongs
        // to the database fixture.
        Rok2014Test::SetUp();
        // One bitmap for each of the four pages and no JPEG at all, so the layout year falls back
        // to 2013 in the tests that add no other pictures.
        obrazky(QStringLiteral("2013"), QStringLiteral("bmp"), {1, 2, 3, 4});
    }

    // Small page pictures of a year.
    void obrazky(const QString& rok, const QString& pripona, const QList<int>& strany)
    {
        // Year and extension make up the whole name: "2013", "bmp" and page 1 give
        // Images/vzs/2013/2013_vzs-str1.bmp, the same shape that vzs2013strany::obrazok() returns.
        const QString dir = QStringLiteral("Images/vzs/%1").arg(rok);
        QDir().mkpath(db.folder().filePath(dir));
        for (int n : strany) {
            // Twenty pixels are enough because the boxes are not placed by the picture's real
            // size: the geometry test expects a box at x = 528 with these same pictures.
            QImage img(20, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            // A failed ASSERT returns from this helper only and the calling test runs on, which is
            // also why the helper has to return void.
            ASSERT_TRUE(img.save(db.folder().filePath(QStringLiteral("%1/%2_vzs-str%3.%4").arg(dir, rok).arg(n).arg(pripona))));
        }
    }

    // Gives back a form that has been shown and has had its pending events processed, so the fill
    // that goes with the first showing is over and its messages are waiting in db. The caller owns
    // the form, and it is destroyed at the end of the caller's scope.
    std::unique_ptr<TFVykazZiskovAStrat> otvorit()
    {
        auto form = std::make_unique<TFVykazZiskovAStrat>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // Takes every message shown so far and returns the error boxes alone. Warnings and previews
    // taken along with them are lost, so a test that cares about those calls db.takeShown() itself
    // and does not call this first.
    QStringList chyby()
    {
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line;
        return out;
    }

    // The full text of a failed head check: the box's own prefix, message 1 from the error texts
    // and the code 001. Reading the message from CErrorText keeps the tests independent of its
    // wording.
    static QString chybaHlavicky(const QString& prefix)
    {
        return QStringLiteral("ErrorBox: ") + prefix + CErrorText::instance().getErrorMsg(1)
            + QStringLiteral("!!! Kód riešenia:001");
    }

    static QString text(const TFVykazZiskovAStrat& form, const char* name)
    {
        const QLineEdit* e = form.edit(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("<none>");
    }
};

// ---- the form ------------------------------------------------------------------------------

TEST_F(FormularTest, OpensWithItsPagesMenuAndBothColumnsFilled)
{
    // Last year's database gets only the 400 of account 604; everything in the second column has
    // to come from there, since the amounts booked below are this year's.
    rok2013([](db::Connection& c) { ucet(c, s("604"), s("001"), 0, 400); });
    ucet(db.conn(), s("604"), s("001"), 0, 1000);
    ucet(db.conn(), s("501"), s("000"), 300, 0);
    auto form = otvorit();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->objectName(), QStringLiteral("TFVykazZiskovAStrat"));
    EXPECT_EQ(form->windowTitle(), QString());
    EXPECT_EQ(form->size(), QSize(951, 523));
    QStringList taby;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        taby << form->PageControl1->tabText(i);
    EXPECT_EQ(taby, (QStringList{"Strata 1", "Strana 2", "Strana 3", "Strana 4"}));
    EXPECT_EQ(form->Vzor1->text(), QStringLiteral("Predtlačená zost."));
    EXPECT_EQ(form->NTlac1->text(), QStringLiteral("Skrátena forma"));
    EXPECT_EQ(form->la1->title(), QStringLiteral("Tlač"));
    EXPECT_EQ(form->Koniec1->text(), QStringLiteral("Koniec"));
    // The member is declared as something more general than QLabel, so the cast both proves the
    // type and gives access to text(); the ASSERT stops the test before a null pointer is used.
    auto* panel = qobject_cast<QLabel*>(form->Panel_IamWork);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Pracujem...."));
    EXPECT_EQ(panel->size(), QSize(317, 72));
    // After a fill the waiting panel must be hidden and the pages enabled again; either one left
    // behind would keep the user from the boxes.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->isFormFilled());

    // A box name is the row in two digits and then the column, 1 for this year and 2 for the
    // previous one. Account 604 puts 1000 in row 01, account 501 puts 300 in row 09, and row 61 is
    // 1000 - 300 = 700. In the second column 400 stands alone, so rows 01 and 61 are equal.
    const QList<QPair<const char*, const char*>> boxy = {
        {"Edit_011", "1000.00"}, {"Edit_091", "300.00"}, {"Edit_611", "700.00"}, {"Edit_012", "400.00"},
        {"Edit_612", "400.00"},  {"Edit_DanIC", "2020123456"}, {"Edit_DicStr4", "2020123456"},
        {"Edit_Cislo", "12/3a"}, {"Edit_RokOd", "14"}, {"Edit_PedObdRokOd", "13"},
    };
    for (const auto& [box, hodnota] : boxy)
        EXPECT_EQ(text(*form, box), QString::fromLatin1(hodnota)) << box;
    // The tax number repeated on the page and the one in the head are shown but cannot be typed,
    // although both are filled.
    EXPECT_FALSE(form->edit(QStringLiteral("Edit_DicStr2"))->isEnabled());
    EXPECT_FALSE(form->edit(QStringLiteral("Edit_DanIC"))->isEnabled());
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Riadna"))->isChecked());
}

TEST_F(FormularTest, RowBoxesArePlacedFromTheirPagesTemplates)
{
    auto form = otvorit();
    const auto g = [&form](const char* n) { return form->edit(QString::fromLatin1(n))->geometry(); };
    EXPECT_EQ(g("Edit_011"), QRect(528, 219, 339, 38));
    EXPECT_EQ(g("Edit_012"), QRect(886, 219, 339, 38));
    // Rows are 55 pixels apart except for small corrections that follow the printed form: row 07
    // lies 6 * 55 - 2 = 328 below row 01, so its top is 219 + 328 = 547.
    EXPECT_EQ(g("Edit_071").top(), g("Edit_011").top() + 6 * 55 - 2);
    EXPECT_EQ(g("Edit_272").top(), g("Edit_012").top() + 26 * 55 - 6);
    // From here the offsets count from row 28, and further down from row 55, because those rows
    // start a new page and the vertical position starts over with them.
    EXPECT_EQ(g("Edit_461").top(), g("Edit_281").top() + 18 * 55 + 6);
    // Row 46 is 996 below row 28 and row 47 is 1063 below it, so the gap between these two
    // neighbours is 67 and not 55. A plain multiplication by the row number would put the box off
    // its line.
    EXPECT_EQ(g("Edit_471").top(), g("Edit_281").top() + 19 * 55 + 18);
    EXPECT_EQ(g("Edit_542").top(), g("Edit_282").top() + 26 * 55 + 16);
    EXPECT_EQ(g("Edit_612").top(), g("Edit_552").top() + 6 * 55);
    // The second column starts at 883 on this page but at 886 on the page of row 01, so the
    // horizontal position depends on the page as well.
    EXPECT_EQ(g("Edit_612").left(), 883);
    EXPECT_EQ(form->edit(QStringLiteral("Edit_331"))->alignment() & Qt::AlignRight, Qt::AlignRight);
    // Every row box lies on its page's picture.
    for (int r = 1; r <= 61; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_TRUE(QRect(0, 0, vzs2013strany::kSirkaStrany, vzs2013strany::kVyskaStrany)
                            .contains(vzs2013strany::polohaRiadku(r, c)))
                << r;
}

TEST_F(FormularTest, ThePreviousColumnTakesEntriesExactlyWhenLastYearsDatabaseIsMissing)
{
    // The missing database has to be tried first: once rok2013() has created the file it stays for
    // the rest of the test.
    for (const bool minulyRok : {false, true}) {
        SCOPED_TRACE(minulyRok);
        if (minulyRok)
            rok2013([](db::Connection&) {});
        auto form = otvorit();
        EXPECT_EQ(form->maPredchadzajuciRok(), minulyRok);
        for (int r = 1; r <= 61; ++r) {
            // This year's column is read-only just in its sum rows, whether or not last year's
            // database exists.
            EXPECT_EQ(form->edit(vzs2013::nazovBoxu(r, 1))->isEnabled(), !vzs2013::jeSucet(r)) << r;
            // The previous column is switched as a whole: without last year's database even its
            // sum rows are enabled, with it no row is.
            EXPECT_EQ(form->edit(vzs2013::nazovBoxu(r, 2))->isEnabled(), !minulyRok) << r;
        }
    }
}

// Another organisation's year database at the path of last year's counts
// as missing: the opening names it, its revenue is never shown, the column
// is typed and what is typed there comes back; the file stays as it was.
TEST_F(FormularTest, AnotherOrganisationsLastYearIsNamedNeverShownAndTheColumnIsTyped)
{
    // The database is complete and has revenue of 400, so only the different organisation number
    // can be the reason for ignoring it. If the check were dropped, 400.00 would turn up in
    // Edit_012.
    rok2013([](db::Connection& c) {
        ucet(c, s("604"), s("001"), 0, 400);
        c.exec(QStringLiteral("UPDATE tbOrg SET Ico = '87654321'"));
    });
    // The file's bytes are kept before the first opening and compared at the end, which catches
    // any write to another organisation's database, a harmless-looking one too.
    const QByteArray pred = obsah(cesta2013());
    const auto upozornenie = [&] {
        // The messages are taken once and then filtered twice, because a second takeShown() would
        // no longer find them.
        const QStringList shown = db.takeShown();
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox: ")).isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        const QStringList u = shown.filter(QStringLiteral("warning: "));
        ASSERT_EQ(u.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(u[0].startsWith(QStringLiteral("warning: Databáza minulého roka ") + cesta2013()
                                    + QStringLiteral(" patrí inej organizácii (IČO 87654321, táto organizácia má "
                                                     "IČO 12345678)")))
            << u[0].toStdString();
    };
    {
        auto form = otvorit();
        upozornenie();
        EXPECT_FALSE(form->maPredchadzajuciRok());
        EXPECT_TRUE(form->edit(QStringLiteral("Edit_012"))->isEnabled());
        EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("0.00"));
        // The row boxes of the first rows are on the second tab, and Qt gives keyboard focus only
        // to widgets that can be seen, so the tab comes to the front before a box is entered and
        // left.
        form->PageControl1->setCurrentIndex(1);
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_012")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_022")));
        // Closing writes the typed 250 to the INI file, which is where the second opening gets it
        // from.
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    auto form = otvorit();
    upozornenie();
    EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("250.00"));
    // Row 61 is not read back as a typed amount but follows from row 01, the only row with a
    // value, so both show 250.00.
    EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("250.00"));
    EXPECT_EQ(obsah(cesta2013()), pred);
}

TEST_F(FormularTest, TheLayoutYearIsTheLatestWithAFirstJpegPicture)
{
    struct Case {
        const char* rok;
        QList<QPair<const char*, const char*>> obrazky; // year, extension
        const char* ocakavany;
    };
    // 2016 takes 2014 as the latest year not after it; a 2014 with bitmaps only does not count, as
    // the first page's JPEG decides; for 2013 a later year is out of reach; and a year that is no
    // number ends at 2013. The fallback needs no JPEG of its own.
    const QList<Case> cases = {
        {"2016", {{"2013", "jpg"}, {"2014", "jpg"}}, "2014"},
        {"2016", {{"2014", "bmp"}}, "2013"},
        {"2013", {{"2014", "jpg"}}, "2013"},
        {"x", {{"2014", "jpg"}}, "2013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        // The cases share one folder, so the pictures of the case before have to go first;
        // otherwise the JPEG of 2014 from the first case would also decide the second.
        QDir(db.folder().filePath(QStringLiteral("Images/vzs/2014"))).removeRecursively();
        QFile::remove(db.folder().filePath(QStringLiteral("Images/vzs/2013/2013_vzs-str1.jpg")));
        for (const auto& [rok, pripona] : c.obrazky)
            obrazky(s(rok), s(pripona), {1});
        EXPECT_EQ(vzs2013strany::rokRozlozenia(s(c.rok)), s(c.ocakavany));
    }
    // The function returns a pattern with a place for the page number. The pictures themselves are
    // bitmaps, even though a JPEG selects the year.
    EXPECT_EQ(vzs2013strany::obrazok(QStringLiteral("2014")).arg(3), QStringLiteral("Images/vzs/2014/2014_vzs-str3.bmp"));
}

TEST_F(FormularTest, AMissingPictureIsToldAndTheFormStillOpens)
{
    QFile::remove(db.folder().filePath(QStringLiteral("Images/vzs/2013/2013_vzs-str1.bmp")));
    auto form = otvorit();
    const QStringList shown = chyby();
    // One missing picture gives exactly one message; the three pages that have theirs stay silent.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58) + "!!!"));
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("058")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isFormFilled());
}

TEST_F(FormularTest, AFailedFillShowsItsTrailAndTheFormStaysUsable)
{
    // Without this table the fill cannot finish, while the head, which does not depend on it, can
    // still be filled.
    db.exec(QStringLiteral("DROP TABLE tbVykaz"));
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // The message carries the path of the failure, so the name of the method where it arose must
    // be in it.
    EXPECT_TRUE(shown.first().contains(QStringLiteral(" >>TFVykazZiskovAStrat.fillTabSheet2"))) << shown.first().toStdString();
    // The pages are enabled and the waiting panel hidden on the failing path too, not just after a
    // fill that succeeds.
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    EXPECT_EQ(text(*form, "Edit_ICO"), QStringLiteral("12345678"));
    // Its rows are not kept as this year's.
    form->done(QDialog::Rejected);
    // The two files are decided separately: rows from a failed fill are held back, while the head,
    // which was filled properly, is saved.
    EXPECT_FALSE(QFile::exists(vzs2013::iniRiadkov(2014)));
    EXPECT_TRUE(QFile::exists(vzs2013::iniHlavicky(2014)));
}

// What is typed over the previous period after a fill that failed is kept
// (the failed fill's own rows are not: they would become next year's
// previous period) and comes back with its sums once a fill succeeds.
TEST_F(FormularTest, AmountsTypedAfterAFailedFillAreKept)
{
    // Renamed and not dropped, so that the table can be put back later in the test and the next
    // fill succeeds.
    db.exec(QStringLiteral("ALTER TABLE tbVykaz RENAME TO tbVykazInak"));
    {
        auto form = otvorit();
        ASSERT_EQ(chyby().size(), 1);
        form->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_012")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_022")));
        // The focus only passes through this one.
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_022")), text(*form, "Edit_022"),
                               form->edit(QStringLiteral("Edit_052")));
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(db.takeShown().isEmpty());
    }
    const ini::IniFile riadky(vzs2013::iniRiadkov(2014));
    // Only the typed row is there: row 02 was merely passed through, and the sums in rows 03 and
    // 61 are worked out again on opening and need no place in the file.
    EXPECT_EQ(riadky.sections(), QStringList{QStringLiteral("R01")});
    EXPECT_EQ(riadky.readString(QStringLiteral("R01"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    db.exec(QStringLiteral("ALTER TABLE tbVykazInak RENAME TO tbVykaz"));
    auto form = otvorit();
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("250.00"));
    // Row 03 and row 61 were not in the file, so their 250.00 shows that the sums are computed
    // after the typed amounts are put back.
    EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("250.00"));
    EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("250.00"));
}

// A rows file that cannot be written says that the amounts typed among its
// rows were not saved, with the code of why, never "???".
TEST_F(FormularTest, ARowsFileThatCannotBeWrittenSaysTheTypedAmountsWereNotSaved)
{
    // A folder under the file's own name is a dependable way to make writing fail, whatever rights
    // the test runs with.
    QDir().mkpath(vzs2013::iniRiadkov(2014));
    auto form = otvorit();
    // Whatever the opening said about the unreadable path is put aside, so that the single message
    // expected below belongs to the closing.
    db.takeShown();
    form->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_012")), QStringLiteral("250"),
                           form->edit(QStringLiteral("Edit_022")));
    form->Koniec1->trigger();
    // The failed write is reported but does not keep the form open.
    EXPECT_FALSE(form->isVisible());
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Sumy riadkov výkazu ziskov a strát vrátane súm zadaných "
                                                   "ručne sa neuložili: Súbor ")
                                    + vzs2013::iniRiadkov(2014)))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:078"))) << shown[0].toStdString();
    // The head goes to its own file and is saved even though the rows could not be.
    EXPECT_TRUE(QFile::exists(vzs2013::iniHlavicky(2014)));
}

// Last year's database that is there once the previous period was typed:
// the opening names the rows whose amounts its books replace, the closing
// moves what was typed aside into a file of its own before the rows are
// written without it, and the next opening says nothing.
TEST_F(FormularTest, LastYearsDatabaseNamesTheTypedAmountsItReplacesAndTheyGoAside)
{
    {
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_012")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_022")));
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    // Last year's database appears only between two openings; the 250 typed before is by then in
    // the rows file.
    rok2013([](db::Connection& c) { ucet(c, s("604"), s("001"), 0, 400); });
    db.takeShown();
    {
        auto form = otvorit();
        // The books win over the typed amount: 400.00 is shown, and the 250 survives only in the
        // warning and in the file it is moved to.
        EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("400.00"));
        // The whole list is compared, so this also proves that nothing else was shown. The warning
        // has to name the row, both amounts and the file, because after closing the typed value is
        // no longer on the form.
        EXPECT_EQ(db.takeShown(),
                  QStringList{QStringLiteral("warning: Databáza minulého roka ") + cesta2013()
                              + QStringLiteral(" je k dispozícii: stĺpec predchádzajúceho obdobia sa už nezadáva ručne "
                                               "a sumy zadané v ňom skôr sa nepoužijú (riadok 01 zadané 250.00, teraz "
                                               "400.00). Pri zatvorení sa sumy zadané ručne presunú do súboru ")
                              + vzs2013::iniNahradene(2014) + QStringLiteral(", kde zostanú, kým ho neodstránite.")});
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    // The typed amount must have left the rows file and be found in the other one; the two checks
    // together tell a move from a copy and from a loss.
    EXPECT_FALSE(ini::IniFile(vzs2013::iniRiadkov(2014)).valueExists(QStringLiteral("R01"), QStringLiteral("Predch")));
    EXPECT_EQ(ini::IniFile(vzs2013::iniNahradene(2014)).readString(QStringLiteral("R01"), QStringLiteral("Predch")),
              QStringLiteral("250.00"));
    auto form = otvorit();
    // With no typed amount left in the rows file there is nothing to be replaced, so the warning
    // does not return at each opening.
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// ---- boxes -------------------------------------------------------------------------------------

TEST_F(FormularTest, ALeftRowBoxShowsTwoDecimalsAndEverySumOfItsColumnFollows)
{
    auto form = otvorit();
    db.takeShown();
    form->PageControl1->setCurrentIndex(1);
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_011")), QStringLiteral("1000"), form->PageControl1->tabBar());
    EXPECT_EQ(text(*form, "Edit_011"), QStringLiteral("1000.00"));
    // With one amount in the column every subtotal that includes row 01 has the same value, so a
    // sum that was not recomputed shows up at once as different from 1000.00.
    for (const char* box : {"Edit_031", "Edit_111", "Edit_261", "Edit_471", "Edit_511", "Edit_591", "Edit_611"})
        EXPECT_EQ(text(*form, box), QStringLiteral("1000.00")) << box;
    // The previous column by its own rows.
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_242")), QStringLiteral("100"), form->edit(QStringLiteral("Edit_252")));
    // Row 24 is subtracted and row 25 added, so row 26 is 30 - 100 = -70 and row 61 follows it;
    // the first column keeps its 1000.00, since each column is summed by itself.
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_252")), QStringLiteral("30"), form->edit(QStringLiteral("Edit_242")));
    EXPECT_EQ(text(*form, "Edit_262"), QStringLiteral("-70.00"));
    EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("-70.00"));
    EXPECT_EQ(text(*form, "Edit_261"), QStringLiteral("1000.00"));
    EXPECT_TRUE(chyby().isEmpty());
}

TEST_F(FormularTest, RowBoxesTakeWhatLeavesANumber)
{
    struct Case {
        const char* name;
        const char* pred;
        bool oznacit;
        const char* klavesy;
        const char* potom;
    };
    // The filter judges the text as it would be after the key. Over a full selection "3" replaces
    // "12.50"; a lone minus passes as the start of "-5", but not after a digit; and a refused
    // comma is simply left out, so ",5" after "1" gives "15".
    const QList<Case> cases = {
        {"DigitOverSelection", "12.50", true, "3", "3"},
        {"MinusAlone", "", false, "-5", "-5"},
        {"MinusAfterDigit", "5", false, "-", "5"},
        {"Comma", "1", false, ",5", "15"},
        {"Letter", "", false, "x", ""},
    };
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    // Row 05 is not a sum, so its box in the first column can be typed in.
    QLineEdit* e = form->edit(QStringLiteral("Edit_051"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e->setFocus(Qt::TabFocusReason);
        // setText() does not pass through the key filter, so it can set up any starting text; the
        // selection or the cursor position is then set explicitly because the result depends on
        // it.
        e->setText(QString::fromLatin1(c.pred));
        if (c.oznacit)
            e->selectAll();
        else
            e->end(false);
        napisat(e, QString::fromLatin1(c.klavesy));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.potom));
    }
    // A head box takes anything.
    QLineEdit* ulica = form->edit(QStringLiteral("Edit_Ulica"));
    ulica->clear();
    napisat(ulica, QStringLiteral("a,b"));
    EXPECT_EQ(ulica->text(), QStringLiteral("a,b"));
    // What came in another way reads 0 when left.
    e->setText(QStringLiteral("abc"));
    // Text that did not come from the keyboard can still be no number, so leaving the box is the
    // second barrier: "abc" becomes 0.00 and never reaches the sums.
    testsupport::leaveEdit(e, QStringLiteral("abc"), form->edit(QStringLiteral("Edit_061")));
    EXPECT_EQ(e->text(), QStringLiteral("0.00"));
}

TEST_F(FormularTest, LeavingAHeadBoxRunsItsCheck)
{
    struct Case {
        const char* box;
        const char* text;
        const char* prefix; // empty: passes
        const char* potom;
    };
    // A passing day or month is padded to two digits ("7" to "07"), while a failing text stays
    // exactly as typed, so the user can correct it. Edit_Ulica may be empty, Edit_Den01 may not.
    const QList<Case> cases = {
        {"Edit_Den01", "", "Dňa: ", ""},          {"Edit_Den01", "7", "", "07"},
        {"Edit_MesiacOd", "13", "Za obdobie - Mesiac: ", "13"}, {"Edit_MesiacOd", "1", "", "01"},
        {"Edit_RokOd", "2013", "", "2013"},       {"Edit_RokOd", "x", "Za obdobie - Rok: ", "x"},
        {"Edit_Psc", "811 01", "", "811 01"},     {"Edit_ZostavenyRok", "5", "Zostavená dňa: ", "5"},
        {"Edit_Ulica", "", "", ""},
    };
    auto form = otvorit();
    db.takeShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        ui::FieldEdit* e = form->edit(s(c.box));
        testsupport::leaveEdit(e, QString::fromUtf8(c.text), form->edit(QStringLiteral("Edit_TelCislo")));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.potom));
        if (*c.prefix) {
            EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QString::fromUtf8(c.prefix))});
            EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed);
            // A failed check brings the focus back to the box, so the user cannot move on with a
            // wrong value.
            EXPECT_EQ(QApplication::focusWidget(), e);
            // The focus is still in the failed box and its check will run again when the next case
            // takes the focus away. "12" passes as a day, a month and a year, so that leaving adds
            // no message to the next case.
            e->setText(QStringLiteral("12"));
        } else {
            EXPECT_TRUE(chyby().isEmpty());
        }
    }
}

TEST_F(FormularTest, EscLeavesAHeadBoxUncheckedAndASecondEscCloses)
{
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* psc = form->edit(QStringLiteral("Edit_Psc"));
    psc->clear();
    psc->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Esc takes the focus to the tab bar without running the check, so the emptied box gives no
    // message and its state stays Normal.
    testsupport::pressKey(psc, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(psc->state(), ui::FieldEdit::State::Normal);
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl1->tabBar());
    EXPECT_TRUE(form->isVisible());
    // On the tab bar there is no box left to get out of, so the same key now closes the form.
    testsupport::pressKey(form->PageControl1->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormularTest, EnterAndDownGoRowByRowOverTheBoxesThatCannotBeTyped)
{
    struct Case {
        const char* name;
        bool minulyRok;
        QStringList cesta; // from Edit_011, one Enter each
    };
    // Enter goes across the row and then down, skipping disabled boxes. Without last year it
    // reaches Edit_032 but not Edit_031, since a sum is locked only in the first column; with last
    // year the second column drops out and so do the sums in rows 03 and 04, which leads from
    // Edit_021 to Edit_051.
    const Case cases[] = {
        {"WithoutLastYear", false, {"Edit_012", "Edit_021", "Edit_022", "Edit_032"}},
        {"WithLastYear", true, {"Edit_021", "Edit_051"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.minulyRok)
            rok2013([](db::Connection&) {});
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(1);
        QLineEdit* e = form->edit(QStringLiteral("Edit_011"));
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        for (const QString& dalsi : c.cesta) {
            testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), form->edit(dalsi)) << dalsi.toStdString();
        }
        testsupport::pressKey(QApplication::focusWidget(), Qt::Key_Up);
        // Up undoes the last step, so the box before the last in the path is expected: Edit_022 in
        // the first case, Edit_021 in the second.
        EXPECT_EQ(QApplication::focusWidget(), form->edit(c.cesta.value(c.cesta.size() - 2)));
        QWidget* tu = QApplication::focusWidget();
        // Enter with Shift is not a move; the focus stays where it is.
        testsupport::pressKey(tu, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), tu);
    }
}

TEST_F(FormularTest, SkNacePickerSplitsTheCodeIntoItsBoxes)
{
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    // One code has two parts and the other three, which is the difference the splitting has to
    // handle.
    db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                           " (1, '62.01', 'Počítačové programovanie'), (2, '10.11.0', 'Spracovanie mäsa')"));
    auto form = otvorit();
    const auto kod = [&form] {
        return QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"), text(*form, "Edit_SKNace03")};
    };
    // The answer is prepared before the click, because the click opens the picker and does not
    // return until it has been answered.
    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("10.11.0"));
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"10", "11", "0"}));
    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("62.01"));
    form->BitBtn_DanUrad->click();
    // The third box must be emptied for a code of two parts; otherwise the "0" of 10.11.0 would
    // remain and make up a code nobody chose.
    EXPECT_EQ(kod(), (QStringList{"62", "01", ""}));
    // An invalid QVariant stands for a picker closed without a choice, and the code already in the
    // boxes has to survive it.
    testsupport::answerListPicker(QStringLiteral("Code"), QVariant());
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"62", "01", ""}));
}

TEST_F(FormularTest, CheckBoxPairsOnClicks)
{
    auto form = otvorit();
    auto* riadna = form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Riadna"));
    auto* mimoriadna = form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Mimoriadna"));
    auto* zost = form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Zost"));
    auto* schv = form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv"));
    ASSERT_TRUE(riadna->isChecked());
    // A click on the checked Riadna leaves it checked, whereas Mimoriadna can be switched off
    // below, after which neither of the two is checked.
    riadna->click();
    EXPECT_TRUE(riadna->isChecked());
    mimoriadna->click();
    EXPECT_TRUE(mimoriadna->isChecked());
    EXPECT_FALSE(riadna->isChecked());
    mimoriadna->click();
    EXPECT_FALSE(mimoriadna->isChecked());
    EXPECT_FALSE(riadna->isChecked());
    schv->click();
    EXPECT_FALSE(zost->isChecked());
    zost->click();
    EXPECT_TRUE(zost->isChecked());
    EXPECT_FALSE(schv->isChecked());
    // The program's own changes cause nothing.
    zost->setChecked(false);
    EXPECT_FALSE(schv->isChecked());
}

TEST_F(FormularTest, WhatIsTypedIsFoundAgainNextTime)
{
    {
        auto form = otvorit();
        // This head box is never entered or left, so its text can reach the file only by being
        // read from the box when the form closes.
        form->edit(QStringLiteral("Edit_Mail"))->setText(QStringLiteral("uctaren@firma.sk"));
        form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Mimoriadna"))->click();
        form->PageControl1->setCurrentIndex(1);
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_012")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_022")));
        // Still being typed when the form closes.
        QLineEdit* e = form->edit(QStringLiteral("Edit_022"));
        e->setFocus(Qt::TabFocusReason);
        // The text is the bare "50" with the focus still in the box. Closing has to take it over
        // as if the box had been left, which the 50.00 at the next opening confirms.
        e->setText(QStringLiteral("50"));
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_Mail"), QStringLiteral("uctaren@firma.sk"));
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox_Mimoriadna"))->isChecked());
    EXPECT_EQ(text(*form, "Edit_012"), QStringLiteral("250.00"));
    EXPECT_EQ(text(*form, "Edit_022"), QStringLiteral("50.00"));
    // Row 02 is subtracted from row 01: 250 - 50 = 200, carried on into row 61.
    EXPECT_EQ(text(*form, "Edit_032"), QStringLiteral("200.00"));
    EXPECT_EQ(text(*form, "Edit_612"), QStringLiteral("200.00"));
}

// ---- prints --------------------------------------------------------------------------------------

class TlacTest : public FormularTest {
protected:
    // The catalogue and templates of a layout prefix ("2013_").
    void sablony(const QString& predpona)
    {
        // The smallest templates that can be opened: one cell from the wide table for the full
        // print, and a master with detail rows for the abbreviated one.
        db.folder().writeFile(QStringLiteral("DefReporty/") + predpona + QStringLiteral("vzs.xml"), R"(<report name="Vzs">
  <band type="sheet" dataset="frxDBDataset1">
    <text x="0" y="0" w="80" h="5" format="f2">[frxDBDataset1.r611]</text>
  </band>
</report>
)");
        db.folder().writeFile(QStringLiteral("DefReporty/") + predpona + QStringLiteral("vzsself.xml"), R"(<report name="VzsSelf">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset1.TelPredCislo]</text>
  </band>
  <band type="detailData" dataset="frxDBDataset2" master="frxDBDataset1" height="5">
    <text x="0" y="0" w="80" h="5">[frxDBDataset2.RiadokC] [frxDBDataset2.Bezne]</text>
  </band>
</report>
)");
        // The catalogue gives the file names without the layout's prefix, while the files on disk
        // carry it, so the form has to add "2013_" before it looks for them.
        ini::IniFile katalog(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")));
        katalog.writeString(QStringLiteral("vykazziskovstrat"), QStringLiteral("vykazziskovstrat"), QStringLiteral("vzs.xml"));
        katalog.writeString(QStringLiteral("vykazziskovstratself"), QStringLiteral("vykazziskovstratself"),
                            QStringLiteral("vzsself.xml"));
    }

    QString tabulka(const char* predpona)
    {
        // The names of the temporary tables are known only in part, hence the search by a
        // fragment. A name comes back just when a single table matches; none and several both give
        // an empty string, so the fragment must be long enough to single out one table.
        const QList<QVariantMap> r = db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                            " AND name LIKE '%1%'")
                                                 .arg(QString::fromLatin1(predpona)));
        return r.size() == 1 ? r.first().value(QStringLiteral("name")).toString() : QString();
    }
};

TEST_F(TlacTest, TheAbbreviatedPrintListsEveryRowThatIsNotZeroALossToo)
{
    vzs2013::Texty t;
    // Every box is set to zero first, so the rows listed below can come only from the three
    // amounts changed afterwards.
    for (int r = 1; r <= 61; ++r)
        for (int c = 1; c <= 2; ++c)
            t.insert(vzs2013::nazovBoxu(r, c), QStringLiteral("0.00"));
    t[QStringLiteral("Edit_611")] = QStringLiteral("-1500.00");
    t[QStringLiteral("Edit_612")] = QStringLiteral("-800.00");
    // Row 21 has an amount in the previous column alone; a test of the current column only would
    // leave it out.
    t[QStringLiteral("Edit_212")] = QStringLiteral("5.00");
    t[QStringLiteral("Edit_TelPredCislo")] = QStringLiteral("02");
    const vzs2013::TlacSkratena tlac = vzs2013::naplnitTlacSkratenu(db.conn(), nullptr, t, {});
    const QList<QVariantMap> riadky =
        db.rows(QStringLiteral("SELECT RiadokC, Popis, Bezne, Predch FROM temp.\"%1\"").arg(tabulka("##vykasystrTBTable3")));
    // Two of 61 rows remain. Row 61 is negative in both columns, so the condition has to be "not
    // zero" and not "greater than zero".
    ASSERT_EQ(riadky.size(), 2);
    EXPECT_EQ(riadky[0].value("RiadokC").toString(), QStringLiteral("21"));
    EXPECT_EQ(riadky[0].value("Popis").toString(),
              QStringLiteral("Tvorba a zúčtovanie opravných položiek k pohľadávkam (+/-547)"));
    EXPECT_EQ(riadky[1].value("RiadokC").toString(), QStringLiteral("61"));
    EXPECT_EQ(riadky[1].value("Bezne").toString(), QStringLiteral("-1500.00"));
    EXPECT_EQ(riadky[1].value("Predch").toString(), QStringLiteral("-800.00"));
    EXPECT_TRUE(riadky[1].value("Popis").toString().contains(QStringLiteral("po zdanení (+/-)")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT TelPredCislo FROM temp.\"%1\"").arg(tabulka("##vykasystrTBTable1"))).toString(),
              QStringLiteral("02"));
    EXPECT_TRUE(vzs2013::popisRiadku(37).contains(QStringLiteral("opravných")));
    // Row 62 is past the last row and gives an empty description.
    EXPECT_EQ(vzs2013::popisRiadku(62), QString());
}

TEST_F(TlacTest, BothPrintsOpenOnTheLayoutsTemplatesOrThoseOf2013)
{
    sablony(QStringLiteral("2013_"));
    // The pictures of 2014 are the layout's, but its templates are not shipped.
    obrazky(QStringLiteral("2014"), QStringLiteral("jpg"), {1});
    // The JPEG above only makes 2014 the layout year; the bitmaps are the page pictures, without
    // which opening would report them missing.
    obrazky(QStringLiteral("2014"), QStringLiteral("bmp"), {1, 2, 3, 4});
    auto form = otvorit();
    form->edit(QStringLiteral("Edit_TelPredCislo"))->setText(QStringLiteral("02"));
    form->PageControl1->setCurrentIndex(1);
    QLineEdit* e = form->edit(QStringLiteral("Edit_011"));
    e->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The amount is set but the box is not left before printing, so the print itself must take it
    // over and compute the sums; row 61 then has 300 from row 01.
    e->setText(QStringLiteral("300"));
    db.takeShown();
    form->Vzor1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Výkaz ziskov a strát")});
    EXPECT_EQ(db.value(QStringLiteral("SELECT r611 FROM temp.\"%1\"").arg(tabulka("#vykasystr1"))).toDouble(), 300.0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT TelPredCislo FROM temp.\"%1\"").arg(tabulka("#vykasystr1"))).toString(),
              QStringLiteral("02"));
    // The template was found under the 2013 prefix although the layout is that of 2014.
    EXPECT_TRUE(QFile::exists(db.folder().filePath(QStringLiteral("Reporty/2013_vzs.xml"))));
    form->NTlac1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Výkaz ziskov a strát")});
    EXPECT_EQ(tabulka("#vykasystr1"), QString());
    EXPECT_NE(tabulka("##vykasystrTBTable3"), QString());
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabulka("##vykasystr"), QString());
}

// The amounts are the whole year's whatever months the head gives, so
// nothing is computed again: "zostavená k" follows the period's end once
// its month passes the check (30.06. for January to June), a date typed
// stays while the period's end does, and a month left unchecked (Esc)
// dates the statement at the print, on the form and in the print.
TEST_F(TlacTest, TheStatementIsDatedByTheEndOfThePeriodInItsHead)
{
    sablony(QStringLiteral("2013_"));
    auto form = otvorit();
    const auto datum = [&form] {
        return QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")};
    };
    // Every box is left for Edit_Ulica, which passes even when empty, so a message can come only
    // from the box under test.
    const auto opustit = [&form](const char* box, const char* hodnota) {
        testsupport::leaveEdit(form->edit(s(box)), s(hodnota), form->edit(QStringLiteral("Edit_Ulica")));
    };
    EXPECT_EQ(datum(), (QStringList{"31", "12", "14"}));
    db.takeShown();

    // The end of June gives 30, so the day changes along with the month, from 31.12. to 30.06.
    opustit("Edit_MesiacDo", "6");
    EXPECT_EQ(text(*form, "Edit_MesiacDo"), QStringLiteral("06"));
    EXPECT_EQ(datum(), (QStringList{"30", "06", "14"}));
    opustit("Edit_MesiacDo", "13");
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Za obdobie - Mesiac: "))});
    EXPECT_EQ(datum(), (QStringList{"30", "06", "14"}));
    // Month 13 was refused and still holds the focus, so a valid month goes in before any other
    // box can be left.
    opustit("Edit_MesiacDo", "06");
    opustit("Edit_Den01", "15");
    opustit("Edit_MesiacOd", "3");
    // The period still ends in June, so leaving this box again must not overwrite the typed 15
    // with 30.
    opustit("Edit_MesiacDo", "06");
    EXPECT_EQ(datum(), (QStringList{"15", "06", "14"}));

    QLineEdit* mesiac = form->edit(QStringLiteral("Edit_MesiacDo"));
    mesiac->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    mesiac->setText(QStringLiteral("9"));
    // Esc skips the check, so the 9 stays in the box while the date still belongs to June.
    testsupport::pressKey(mesiac, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(datum(), (QStringList{"15", "06", "14"}));
    db.takeShown();
    form->Vzor1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Výkaz ziskov a strát")});
    // The print catches up on the skipped check: "9" becomes "09", the period's end has moved, and
    // so the typed 15 gives way to 30.09.
    EXPECT_EQ(datum(), (QStringList{"30", "09", "14"}));
    const QList<QVariantMap> hlavicka = db.rows(
        QStringLiteral("SELECT Den01, Mesiac01, Rok01, MesiacDo FROM temp.\"%1\"").arg(tabulka("#vykasystr1")));
    ASSERT_EQ(hlavicka.size(), 1);
    EXPECT_EQ((QStringList{hlavicka[0].value("Den01").toString(), hlavicka[0].value("Mesiac01").toString(),
                           hlavicka[0].value("Rok01").toString(), hlavicka[0].value("MesiacDo").toString()}),
              (QStringList{"30", "09", "14", "09"}));
}

TEST_F(TlacTest, AMissingTemplateOrAFailingHeadPrintsNothing)
{
    auto form = otvorit();
    for (QAction* tlac : {form->Vzor1, form->NTlac1}) {
        SCOPED_TRACE(tlac->objectName().toStdString());
        db.takeShown();
        // No catalogue exists yet, so each print ends in a single error and no preview. The name
        // looked for below is also the beginning of the abbreviated print's name, so one check
        // serves both.
        tlac->trigger();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String("vykazziskovstrat"))) << shown[0].toStdString();
    }
    // The templates are supplied now, so the only thing that can still stop the prints is the
    // head.
    sablony(QStringLiteral("2013_"));
    form->edit(QStringLiteral("Edit_Den01"))->clear();
    form->edit(QStringLiteral("Edit_Psc"))->clear();
    for (QAction* tlac : {form->Vzor1, form->NTlac1}) {
        db.takeShown();
        tlac->trigger();
        // The day and the postcode are both empty, yet only the day is reported: the print stops
        // there with one message and opens no preview.
        EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Dňa: "))});
    }
}

} // namespace
