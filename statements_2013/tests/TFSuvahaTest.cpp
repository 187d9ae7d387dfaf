// The 2013-layout balance sheet form: its pages, box layout and read-only
// rules, the fill when first shown, the totals that follow a box however it
// is left, the head's checks, the keys and check-box pairs, and the INI
// files kept when it closes.
#include "Svh2013.h"
#include "Svh2013Kontroly.h"
#include "Svh2013Popisy.h"
#include "Svh2013Rozlozenie.h"
#include "TFSuvaha.h"
#include "Vzs2013Fixture.h"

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
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

using namespace vzs2013test;

// Decodes the literal as UTF-8, so that box names, Slovak captions and accented input in the
// tables can be written as plain C strings.
QString s(const char* t) { return QString::fromUtf8(t); }

// Characters typed into a widget, as the keyboard gives them.
void napisat(QWidget* target, const QString& text)
{
    // Each character is pressed and released before the next one, and sendEvent delivers at once,
    // so the widget's text can be compared as soon as the function returns. Going through key
    // events matters: setText would bypass the filters that decide which characters a box takes.
    for (const QChar c : text) {
        // Qt's codes for Latin letter keys are those of the upper-case letters, so 'a' is sent as
        // key 0x41, while the event's text keeps the case as written. Digits and signs use their
        // own code, '1' being 0x31.
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Fixture of the form's tests. It puts page pictures into the test folder before a form is opened
// and supplies the helpers that open the form, take the messages shown so far and read boxes by
// name. The form, its databases and its INI files all meet in the folder of db, so files prepared
// for an opening have to be there before otvorit() is called.
class SuvahaFormTest : public Rok2014Test {
protected:
    void SetUp() override
    {
        // The base goes first, because the pictures are written into the folder of its db member.
        Rok2014Test::SetUp();
        // Eight pictures, one for each page. A test about a missing picture removes one of them
        // before it opens the form.
        obrazky(QStringLiteral("2013"), QStringLiteral("bmp"), {1, 2, 3, 4, 5, 6, 7, 8});
    }

    // Small page pictures of a year.
    void obrazky(const QString& rok, const QString& pripona, const QList<int>& strany)
    {
        // The year appears in the folder and again in the file name: for 2013, page 1 and bmp the
        // result is Images/svh/2013/2013_svh-str1.bmp.
        const QString dir = QStringLiteral("Images/svh/%1").arg(rok);
        QDir().mkpath(db.folder().filePath(dir));
        for (int n : strany) {
            QImage img(20, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            // The form finds its pictures by this name pattern. A failed ASSERT here records the
            // failure but leaves only this helper, not the test that called it.
            ASSERT_TRUE(img.save(db.folder().filePath(QStringLiteral("%1/%2_svh-str%3.%4").arg(dir, rok).arg(n).arg(pripona))));
        }
    }

    // Opens the form as a user sees it. The caller owns it, and letting the pointer go destroys it
    // without the closing that the Koniec1 action runs, so tests about saved files trigger that
    // action themselves.
    std::unique_ptr<TFSuvaha> otvorit()
    {
        auto form = std::make_unique<TFSuvaha>();
        testsupport::showActive(form.get());
        // Lets the queued events run, so that the fill that comes with the first showing is over
        // before a test looks at the boxes.
        QCoreApplication::processEvents();
        return form;
    }

    // Takes the messages collected since the last call and returns the error boxes among them.
    // Messages of another kind, such as "warning: ", are taken too and dropped, so a test that
    // wants those has to read db.takeShown() itself instead of calling this first.
    QStringList chyby()
    {
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line;
        return out;
    }

    // Builds the complete message of a failed head check from the text before the stored message
    // number 1. For "Dňa: " that is "ErrorBox: Dňa: ", the message, then "!!! Kód riešenia:001".
    static QString chybaHlavicky(const QString& prefix)
    {
        return QStringLiteral("ErrorBox: ") + prefix + CErrorText::instance().getErrorMsg(1)
            + QStringLiteral("!!! Kód riešenia:001");
    }

    static QString text(const TFSuvaha& form, const QString& name)
    {
        const QLineEdit* e = form.edit(name);
        return e ? e->text() : QStringLiteral("<none>");
    }
    static QString text(const TFSuvaha& form, const char* name) { return text(form, s(name)); }

    // Returns null when the form has no such check box. The tests use the result without a test
    // for null, so the name has to be right.
    static QCheckBox* check(const TFSuvaha& form, const char* name) { return form.findChild<QCheckBox*>(s(name)); }

    // Path of one of the organisation's files, told apart by the ending: "2014.ini" holds the row
    // amounts of 2014, "Str12014.ini" is "Str1" plus the year and holds the head of page 1.
    QString ini(const char* subor) const { return db.folder().filePath(s("INI/Suvaha12345678") + s(subor)); }

    // Row 066 against row 001 in both periods.
    static void vyrovnane(const TFSuvaha& form)
    {
        // The current period is called Bezne among the liabilities and Netto2 among the assets,
        // the previous one Predch and Netto3. The texts are compared, so "5000" against "5000.00"
        // would fail as well.
        EXPECT_EQ(text(form, "Edit_066Bezne"), text(form, "Edit_001Netto2"));
        EXPECT_EQ(text(form, "Edit_066Predch"), text(form, "Edit_001Netto3"));
    }
};

// ---- the form ------------------------------------------------------------------------------

TEST_F(SuvahaFormTest, OpensWithItsEightPagesMenuAndTheFill)
{
    // Last year gets only 800 on account 211, this year 5000 on 211 and 3000 on 411. The amounts
    // differ so that a value taken from the wrong year or the wrong side can be recognised in the
    // boxes.
    rok2013([](db::Connection& c) { ucet(c, s("211"), s("000"), 800, 0); });
    ucet(db.conn(), s("211"), s("000"), 5000, 0);
    ucet(db.conn(), s("411"), s("000"), 0, 3000);
    auto form = otvorit();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->objectName(), QStringLiteral("TFSuvaha"));
    EXPECT_EQ(form->windowTitle(), QString());
    EXPECT_EQ(form->size(), QSize(1260, 564));
    QStringList taby;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        taby << form->PageControl1->tabText(i);
    EXPECT_EQ(taby, (QStringList{"Strata 1", "Strana 2", "Strana 3", "Strana 4", "Strata 5", "Strata 6", "Strata 7",
                                 "Strata 8"}));
    EXPECT_EQ(form->la1->title(), QStringLiteral("Tlač"));
    EXPECT_EQ(form->NTlac1->text(), QStringLiteral("Predtlačená zost."));
    EXPECT_EQ(form->dddd1->text(), QStringLiteral("Skrátena forma"));
    EXPECT_TRUE(form->NTlac1->isEnabled());
    EXPECT_TRUE(form->dddd1->isEnabled());
    EXPECT_EQ(form->Koniec1->text(), QStringLiteral("Koniec"));
    // The panel is reached through a general widget pointer, so the cast also proves that it is a
    // label. By now the fill is over, hence the panel has to be hidden and the pages enabled.
    auto* panel = qobject_cast<QLabel*>(form->Panel_IamWork);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Pracujem...."));
    EXPECT_EQ(panel->size(), QSize(317, 72));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->isFormFilled());
    EXPECT_TRUE(check(*form, "CheckBox_Riadna")->isChecked());
    EXPECT_TRUE(check(*form, "CheckBox_Zost")->isChecked());

    // Row 087 closes the gap between the two sides: assets of 5000 less the 3000 in row 069 leave
    // 2000, which brings row 066 up to the 5000 of row 001. The year boxes hold two digits, 14 for
    // the year and 13 for the previous period.
    const QList<QPair<const char*, const char*>> boxy = {
        {"Edit_056Brutto", "5000.00"}, {"Edit_056Netto2", "5000.00"}, {"Edit_056Netto3", "800.00"},
        {"Edit_001Netto2", "5000.00"}, {"Edit_001Netto3", "800.00"},  {"Edit_069Bezne", "3000.00"},
        {"Edit_087Bezne", "2000.00"},  {"Edit_066Bezne", "5000.00"},  {"Edit_066Predch", "800.00"},
        {"Edit_DanIC", "2020123456"},  {"Edit_RokOd", "14"},          {"Edit_PedObdRokDo", "13"},
    };
    for (const auto& [box, hodnota] : boxy)
        EXPECT_EQ(text(*form, box), s(hodnota)) << box;
    // Page 1 shows the number in Edit_DanIC, and pages 2 to 8 repeat it in a box of their own.
    // None of these can be typed into, so the copies cannot drift apart from page 1.
    for (int k = 2; k <= 8; ++k) {
        const QString dic = QStringLiteral("Edit_DicStr%1").arg(k);
        EXPECT_EQ(text(*form, dic), QStringLiteral("2020123456")) << k;
        EXPECT_FALSE(form->edit(dic)->isEnabled()) << k;
    }
    EXPECT_FALSE(form->edit(QStringLiteral("Edit_DanIC"))->isEnabled());
    EXPECT_FALSE(form->edit(QStringLiteral("Edit_ICO"))->isEnabled());
}

// Checks the placement twice: first some boxes against a reference box with offsets written out by
// hand, then each row box against polohaRiadku. The second check alone would not notice a wrong
// offset inside polohaRiadku itself.
TEST_F(SuvahaFormTest, RowBoxesArePlacedFromTheirPagesReferenceRows)
{
    using svh2013strany::polohaRiadku;
    // One box, the box it is measured from and the vertical distance in pixels between them.
    struct Case {
        const char* box;
        const char* kotva;
        int posun;
    };
    // Liability rows are 50 apart and asset rows 101, since an asset row has Korekcia 50 below
    // Brutto. Edit_075Bezne is five rows below Edit_070Bezne with 2 pixels more, so 5 * 50 + 2 =
    // 252; Edit_014Korekcia is 13 * 101 = 1313 below row 001. The small additions differ from row
    // to row and cannot be replaced by one step.
    const Case cases[] = {
        {"Edit_075Bezne", "Edit_070Bezne", 5 * 50 + 2},   {"Edit_099Bezne", "Edit_098Bezne", 50 + 2},
        {"Edit_014Korekcia", "Edit_001Korekcia", 13 * 101}, {"Edit_065Netto3", "Edit_057Netto3", 8 * 101},
        {"Edit_069Predch", "Edit_066Predch", 3 * 50},     {"Edit_087Bezne", "Edit_070Bezne", 17 * 50 + 7},
        {"Edit_097Predch", "Edit_070Predch", 27 * 50 + 9}, {"Edit_125Bezne", "Edit_098Bezne", 27 * 50 + 12},
        {"Edit_113Bezne", "Edit_098Bezne", 15 * 50 + 8},  {"Edit_001Korekcia", "Edit_001Brutto", 50},
    };
    auto form = otvorit();
    const auto g = [&form](const char* n) { return form->edit(s(n))->geometry(); };
    // translated() moves only the vertical position, so equality also proves that both boxes share
    // the left edge, the width and the height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(g(c.box), g(c.kotva).translated(0, c.posun));
    }
    // Every row box where the placement puts it, on its own page's picture.
    const QRect strana(0, 0, svh2013strany::kSirkaStrany, svh2013strany::kVyskaStrany);
    // Counts the boxes visited, because a shortened list of columns would otherwise make the loop
    // below pass with fewer checks.
    int pocet = 0;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh2013::stlpce(r)) {
            const QString n = svh2013::nazovBoxu(r, stlpec);
            ui::FieldEdit* e = form->edit(n);
            ASSERT_TRUE(e) << n.toStdString();
            EXPECT_EQ(e->geometry(), polohaRiadku(r, stlpec)) << n.toStdString();
            EXPECT_TRUE(strana.contains(e->geometry())) << n.toStdString();
            // Masked with AlignRight, so whatever vertical alignment the box has does not matter.
            EXPECT_EQ(e->alignment() & Qt::AlignRight, Qt::AlignRight) << n.toStdString();
            // stranaRiadku counts pages from 1 and the tab widget from 0, hence the minus one here
            // and wherever a test turns to the page of a row.
            EXPECT_TRUE(form->PageControl1->widget(svh2013::stranaRiadku(r) - 1)->isAncestorOf(e)) << n.toStdString();
            ++pocet;
        }
    // 65 asset rows with four columns and 60 liability rows with two: 260 + 120 = 380.
    EXPECT_EQ(pocet, 380);
    // A row after the last one, or a column the row does not have, gives a null rectangle.
    EXPECT_TRUE(polohaRiadku(126, QStringLiteral("Bezne")).isNull());
    EXPECT_TRUE(polohaRiadku(70, QStringLiteral("Brutto")).isNull());
}

// Opens the form without and then with last year's database and compares each row box with the
// rule written out again here. The round without it has to come first, because the database made
// for the second round stays in the folder.
TEST_F(SuvahaFormTest, ReadOnlyBoxesWithAndWithoutLastYearsDatabase)
{
    for (const bool minulyRok : {false, true}) {
        SCOPED_TRACE(minulyRok);
        if (minulyRok)
            rok2013([](db::Connection&) {});
        auto form = otvorit();
        EXPECT_EQ(form->maPredchadzajuciRok(), minulyRok);
        for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
            for (const QString& stlpec : svh2013::stlpce(r)) {
                // An input row can be typed into and a total cannot, but the column may overrule
                // that. Netto2 is computed and stays closed. The previous period's columns follow
                // the database alone, so without one even a total such as Edit_003Netto3 is open,
                // which the test of the closing totals relies on.
                bool zapisovatelny = !svh2013::jeSucet(r);
                if (stlpec == QLatin1String("Netto2"))
                    zapisovatelny = false;
                else if (stlpec == QLatin1String("Netto3") || stlpec == QLatin1String("Predch"))
                    zapisovatelny = !minulyRok;
                EXPECT_EQ(form->edit(svh2013::nazovBoxu(r, stlpec))->isEnabled(), zapisovatelny)
                    << r << stlpec.toStdString();
            }
    }
}

// Pairs the accounting year and the pictures present with the layout year chosen. Only a jpg
// counts, a picture of a later year than the accounting year does not, and a year that is no
// number ends at 2013 like the others without a match.
TEST_F(SuvahaFormTest, TheLayoutYearIsTheLatestWithAFirstJpegPicture)
{
    struct Case {
        const char* rok;
        QList<QPair<const char*, const char*>> obrazky; // year, extension
        const char* ocakavany;
    };
    // The second case differs from the first only in the extension, the third only in the
    // accounting year, so each shows one condition by itself.
    const QList<Case> cases = {
        {"2014", {{"2014", "jpg"}}, "2014"},
        {"2014", {{"2014", "bmp"}}, "2013"},
        {"2012", {{"2014", "jpg"}}, "2013"},
        {"x", {{"2014", "jpg"}}, "2013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        // Clears away what the case before left. Without this the jpg of the first case would
        // still be there in the second, which expects 2013.
        QDir(db.folder().filePath(QStringLiteral("Images/svh/2014"))).removeRecursively();
        for (const auto& [rok, pripona] : c.obrazky)
            obrazky(s(rok), s(pripona), {1});
        EXPECT_EQ(svh2013strany::rokRozlozenia(s(c.rok)), s(c.ocakavany));
    }
    // The returned path still has a place for the page number, filled in here with 8. Its
    // extension is bmp, although the year was chosen by looking for a jpg.
    EXPECT_EQ(svh2013strany::obrazok(QStringLiteral("2014")).arg(8), QStringLiteral("Images/svh/2014/2014_svh-str8.bmp"));
}

// A missing page picture must cost one message and nothing else: the form still shows and its
// amounts are still filled in.
TEST_F(SuvahaFormTest, AMissingPictureIsToldAndTheFormStillOpens)
{
    // Removed between SetUp, which wrote it, and the opening, which looks for it.
    QFile::remove(db.folder().filePath(QStringLiteral("Images/svh/2013/2013_svh-str1.bmp")));
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // Only the start and the code at the end are compared, so the wording between them may change
    // without touching this test.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(58) + "!!!"));
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("058")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isFormFilled());
}

// The pictures the build draws: eight pages of the size the boxes are laid
// out for, each row's caption beside its boxes.
TEST(SuvahaObrazky, TheBuildDrawsEightPagesOfTheLayoutsSize)
{
    // Works on the pictures in the build's output folder, not on the small white ones of the
    // fixture, so it needs the pictures to have been built.
    for (int n = 1; n <= svh2013strany::kPocetStran; ++n) {
        // A file that is missing or unreadable gives a null image of size 0 x 0, so the size
        // comparison reports that as well.
        const QImage img(QStringLiteral(MARLIT_BIN_DIR "/") + svh2013strany::obrazok(QStringLiteral("2013")).arg(n));
        EXPECT_EQ(img.size(), QSize(svh2013strany::kSirkaStrany, svh2013strany::kVyskaStrany)) << n;
    }
    // The last two entries lie just outside the rows 1 to 125 and have to give an empty caption.
    const QList<QPair<int, const char*>> popisy = {
        {1, "SPOLU MAJETOK r. 002 + r. 030 + r. 061"},
        {66, "SPOLU VLASTNÉ IMANIE A ZÁVÄZKY r. 067 + r. 088 + r. 121"},
        {125, "Výnosy budúcich období krátkodobé (384A)"},
        {0, ""},
        {126, ""},
    };
    for (const auto& [riadok, popis] : popisy)
        EXPECT_EQ(svh2013::popisRiadku(riadok), s(popis)) << riadok;
}

// ---- totals --------------------------------------------------------------------------------

TEST_F(SuvahaFormTest, EveryInputBoxLeftKeepsRow066EqualToRow001)
{
    // No last year's database is made, so the previous period's input boxes are open and take part
    // in the walk.
    auto form = otvorit();
    db.takeShown();
    // The seed is fixed, so that a failure comes back with the same amounts at the next run.
    std::mt19937 nahoda(78);
    // Whole cents from -500.00 to 20000.00, so amounts below zero pass through the totals too.
    // Division by 100 gives the two decimals a box shows.
    std::uniform_int_distribution<int> centy(-50000, 2000000);
    int opustene = 0;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r) {
        // Totals are left out on purpose. In the previous period they are open for typing here,
        // and an amount typed into one would stand beside rows that do not add up to it.
        if (svh2013::jeSucet(r))
            continue;
        for (const QString& stlpec : svh2013::stlpce(r)) {
            ui::FieldEdit* e = form->edit(svh2013::nazovBoxu(r, stlpec));
            // This drops Netto2, the one column of an input row that is closed here.
            if (!e->isEnabled())
                continue;
            // A box on a page that is not shown cannot take the focus, and without the focus there
            // is no leaving that would compute the totals.
            form->PageControl1->setCurrentIndex(svh2013::stranaRiadku(r) - 1);
            const QString suma = QString::number(centy(nahoda) / 100.0, 'f', 2);
            testsupport::leaveEdit(e, suma, form->edit(QStringLiteral("Edit_DicStr2")) == e ? nullptr
                                                                                           : form->PageControl1->currentWidget());
            ++opustene;
            // Comparing at rows divisible by 17 narrows down where the two sides part, while the
            // check after the loop sees only the end result.
            if (r % 17 == 0)
                vyrovnane(*form);
        }
    }
    // 54 asset rows with Brutto, Korekcia and Netto3 and 47 liability rows with Bezne and Predch:
    // 162 + 94 = 256. The count would drop if boxes were closed or skipped by mistake.
    EXPECT_EQ(opustene, 54 * 3 + 47 * 2);
    vyrovnane(*form);
    // Both sides at zero would be equal too, so these two lines make sure the comparison was about
    // real amounts.
    EXPECT_NE(text(*form, "Edit_001Netto2"), QStringLiteral("0.00"));
    EXPECT_NE(text(*form, "Edit_001Netto3"), QStringLiteral("0.00"));
    // The closing pass finds nothing to change.
    svh2013::Texty t;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        for (const QString& stlpec : svh2013::stlpce(r))
            t.insert(svh2013::nazovBoxu(r, stlpec), text(*form, svh2013::nazovBoxu(r, stlpec)));
    svh2013::Texty po = t;
    // Computes all totals of the copy from its rows in one go. Equality with the texts read before
    // shows that the box-by-box updates reached the same amounts as a whole recalculation.
    svh2013::prepocitatVsetko(po);
    EXPECT_EQ(po, t);
    EXPECT_TRUE(chyby().isEmpty());
}

// Tells which totals a left box sets going by planting an amount that no total has seen yet and
// looking whether row 088 picks it up.
TEST_F(SuvahaFormTest, ALeftBoxRefreshesTheTotalsOfItsGroupOnly)
{
    struct Case {
        const char* box;
        bool riadok088; // row 088 follows
    };
    const Case cases[] = {
        {"Edit_122Bezne", false}, {"Edit_125Predch", false}, {"Edit_123Bezne", false},
        {"Edit_119Bezne", true},  {"Edit_090Predch", true},  {"Edit_107Bezne", true},
        {"Edit_069Bezne", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A new form for each case, so that the 10 typed in one does not add to the totals of the
        // next.
        auto form = otvorit();
        // Written by the program, not left: no total knows of it yet.
        form->edit(QStringLiteral("Edit_117Bezne"))->setText(QStringLiteral("40.00"));
        form->edit(QStringLiteral("Edit_117Predch"))->setText(QStringLiteral("40.00"));
        // Leaving a box of the group of row 088 adds up its rows again and finds the planted 40
        // beside the 10, so 50.00 appears. Any other result means the group was not computed, and
        // row 088 still says 0.00.
        QLineEdit* e = form->edit(s(c.box));
        form->PageControl1->setCurrentIndex(svh2013::stranaRiadku(svh2013::riadokBoxu(e->objectName())) - 1);
        testsupport::leaveEdit(e, QStringLiteral("10"), form->PageControl1->currentWidget());
        // The row number is the three characters from position 5, so Edit_119Bezne becomes
        // Edit_088Bezne and the column stays that of the box left.
        const QString riadok088 = text(*form, QString(c.box).replace(5, 3, QStringLiteral("088")));
        EXPECT_EQ(riadok088, c.riadok088 ? QStringLiteral("50.00") : QStringLiteral("0.00"));
        // Rows 066 and 001 have to agree even in the cases in which row 088 was not computed
        // again.
        vyrovnane(*form);
    }
}

// Leaving an amount box first brings its text to two decimals and only then adds it up, so the
// totals are made of what the box shows and not of the digits typed.
TEST_F(SuvahaFormTest, AnAmountIsRoundedBeforeTheTotalsTakeIt)
{
    struct Case {
        const char* name;
        const char* text;
        bool napisany; // typed, else put in as a paste of another program would
        const char* potom;
    };
    // A half goes up, 0.125 to 0.13. Text that is no number, such as a lone minus or an amount
    // with a decimal comma, counts as zero and the box then says so.
    const Case cases[] = {
        {"ThreeDecimals", "0.125", true, "0.13"},
        {"TrailingPoint", "12.", true, "12.00"},
        {"DecimalComma", "1,5", false, "0.00"},
        {"MinusAlone", "-", true, "0.00"},
        {"Negative", "-7.5", true, "-7.50"},
    };
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same box of one form. That works because each amount replaces the one
        // before and the other input rows remain empty.
        QLineEdit* e = form->edit(QStringLiteral("Edit_004Brutto"));
        if (c.napisany) {
            testsupport::leaveEdit(e, s(c.text), form->edit(QStringLiteral("Edit_005Brutto")));
        } else {
            // The comma has to be put in with setText, since the box drops it when typed: "1,5"
            // from the keys ends as "15". The focus is moved by hand, because setText alone is no
            // leaving.
            e->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            e->setText(s(c.text));
            form->edit(QStringLiteral("Edit_005Brutto"))->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(e->text(), s(c.potom));
        // Follows one amount all the way: the net of its own row, the total of row 003, row 001 in
        // gross and net, and last row 066 on the other side, which has to match.
        for (const char* box : {"Edit_004Netto2", "Edit_003Brutto", "Edit_001Brutto", "Edit_001Netto2", "Edit_066Bezne"})
            EXPECT_EQ(text(*form, box), s(c.potom)) << box;
    }
    // A correction larger than the gross: a loss of value.
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_004Brutto")), QStringLiteral("100"),
                           form->edit(QStringLiteral("Edit_004Korekcia")));
    testsupport::leaveEdit(form->edit(QStringLiteral("Edit_004Korekcia")), QStringLiteral("150"),
                           form->edit(QStringLiteral("Edit_005Brutto")));
    // 100 - 150 = -50, which is not cut off at zero but carried through to both sides.
    EXPECT_EQ(text(*form, "Edit_004Netto2"), QStringLiteral("-50.00"));
    EXPECT_EQ(text(*form, "Edit_001Netto2"), QStringLiteral("-50.00"));
    EXPECT_EQ(text(*form, "Edit_066Bezne"), QStringLiteral("-50.00"));
}

// Two ways of leaving a box that do not lead to another box. Both have to compute the totals just
// as the way by Tab does.
TEST_F(SuvahaFormTest, ABoxLeftByATabClickOrAfterEscStillCounts)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "tab click");
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(6);
        QLineEdit* e = form->edit(QStringLiteral("Edit_075Bezne"));
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Put in with setText, so that the rounding and the totals can only come from the leaving
        // that follows.
        e->setText(QStringLiteral("12.345"));
        if (esc) {
            testsupport::pressKey(e, Qt::Key_Escape);
            QCoreApplication::processEvents();
            // Esc does not move the focus, so the box still has its leaving ahead of it.
            EXPECT_EQ(QApplication::focusWidget(), e);
        }
        // The same order as with a real click: first the tab bar takes the focus from the box,
        // then the page changes.
        form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
        form->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(e->text(), QStringLiteral("12.35"));
        // Half a cent goes up, so 12.345 becomes 12.35 and enters row 073. The assets are empty,
        // therefore row 087 turns to -12.35 and row 066 stays at 0.00.
        EXPECT_EQ(text(*form, "Edit_073Bezne"), QStringLiteral("12.35"));
        EXPECT_EQ(text(*form, "Edit_087Bezne"), QStringLiteral("-12.35"));
        EXPECT_EQ(text(*form, "Edit_066Bezne"), QStringLiteral("0.00"));
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// ---- the head -----------------------------------------------------------------------------------

TEST_F(SuvahaFormTest, BoxesTakeWhatTheirKindAndWidthAllow)
{
    struct Case {
        const char* box;
        const char* klavesy;
        const char* potom;
    };
    // Characters a box does not take are skipped and the rest go on, so "1a2" gives 12 and "811
    // 01" gives 81101. The width cuts off the end: four characters of "02123", eleven of the
    // twelve digits of an amount. Obec takes letters and spaces as well.
    const Case cases[] = {
        {"Edit_TelPredCislo", "02123", "0212"}, {"Edit_FaxPredcislo", "0311", "0311"},
        {"Edit_TelCislo", "123456789", "12345678"}, {"Edit_Den01", "1a2", "12"},
        {"Edit_Psc", "811 01", "81101"},        {"Edit_SKNace03", "12", "1"},
        {"Edit_Obec", "Nitra 1", "Nitra 1"},    {"Edit_004Brutto", "1,5", "15"},
        {"Edit_004Brutto", "-12.5x", "-12.5"},  {"Edit_004Brutto", "123456789012", "12345678901"},
    };
    auto form = otvorit();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.klavesy);
        QLineEdit* e = form->edit(s(c.box));
        // Row boxes have a digit after "Edit_" and the one used here is on page 2, while the
        // head's boxes are on page 1. The page has to be shown for the box to get the focus.
        form->PageControl1->setCurrentIndex(e->objectName().startsWith(QLatin1String("Edit_0")) ? 1 : 0);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Empties what the fill put there, which would otherwise use up part of the width.
        e->clear();
        napisat(e, s(c.klavesy));
        EXPECT_EQ(e->text(), s(c.potom));
    }
}

// Each case leaves one head box with a given text and checks the text afterwards, the message, the
// colour state and where the focus ends. A text that passes may be padded to two digits, while one
// that fails stays as it was.
TEST_F(SuvahaFormTest, LeavingAHeadBoxRunsItsCheck)
{
    struct Case {
        const char* box;
        const char* text;
        const char* prefix; // empty: passes
        const char* potom;
    };
    // A period's month has to be 1 to 12, so 0 and 13 fail and 7 becomes 07. A zero in Edit_RokOd
    // passes and becomes 00. Edit_ZostavenyRok needs both digits, so 5 fails but 15 passes. The
    // postcode with a space passes because it is put in as loaded; typed, the space would be
    // dropped. Street, mail and the previous period's month may be empty.
    const QList<Case> cases = {
        {"Edit_Den01", "5", "", "05"},
        {"Edit_Den01", "99", "", "99"},
        {"Edit_Den01", "", "Dňa: ", ""},
        {"Edit_Mesiac01", "", "Dňa: ", ""},
        {"Edit_MesiacOd", "0", "Za obdobie - Mesiac: ", "0"},
        {"Edit_MesiacOd", "13", "Za obdobie - Mesiac: ", "13"},
        {"Edit_MesiacOd", "7", "", "07"},
        {"Edit_MesiacDo", "12", "", "12"},
        {"Edit_RokOd", "0", "", "00"},
        {"Edit_RokDo", "", "Za obdobie - Rok: ", ""},
        {"Edit_ZostavenyRok", "5", "Zostavená dňa: ", "5"},
        {"Edit_ZostavenyRok", "15", "", "15"},
        {"Edit_ZostavenyDen", "3", "", "03"},
        {"Edit_Psc", "811 01", "", "811 01"},
        {"Edit_Obec", "Bratislava - Staré Mesto - Úsek 12", "Obec: ", "Bratislava - Staré Mesto - Úsek 12"},
        {"Edit_Cislo", "", "Číslo: ", ""},
        {"Edit_Ulica", "", "", ""},
        {"Edit_Mail", "", "", ""},
        {"Edit_PedObdMesiacOd", "", "", ""},
    };
    auto form = otvorit();
    db.takeShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        ui::FieldEdit* e = form->edit(s(c.box));
        // Typed as far as the box lets it, the rest put in as loaded.
        e->setText(s(c.text));
        testsupport::leaveEdit(e, s(c.text), form->edit(QStringLiteral("Edit_TelCislo")));
        EXPECT_EQ(e->text(), s(c.potom));
        // Looks at the first character of the expected prefix; an empty one marks a case that
        // passes.
        if (*c.prefix) {
            // Exactly one message, although the failing box takes the focus back, which is a
            // second change of focus.
            EXPECT_EQ(chyby(), QStringList{chybaHlavicky(s(c.prefix))});
            EXPECT_EQ(e->state(), ui::FieldEdit::State::Failed);
            EXPECT_EQ(QApplication::focusWidget(), e);
            // Logged as well.
            EXPECT_TRUE(QString::fromUtf8(db.folder().readFile(QStringLiteral("ErrorLogFile.log")))
                            .contains(s(c.prefix) + CErrorText::instance().getErrorMsg(1)));
            // The red box still has the focus, and the next case would leave it and get its
            // message again. It is given a text that passes and left once more, and what was shown
            // until then is dropped.
            e->setText(QStringLiteral("12"));
            testsupport::leaveEdit(e, QStringLiteral("12"), form->edit(QStringLiteral("Edit_TelCislo")));
            chyby();
        } else {
            EXPECT_TRUE(chyby().isEmpty());
            EXPECT_EQ(e->state(), ui::FieldEdit::State::Normal);
        }
    }
}

// The company name takes two lines but is checked as a whole, so leaving the second line can fail
// because of the first.
TEST_F(SuvahaFormTest, TheNameCheckJudgesBothLines)
{
    struct Case {
        const char* riadok1;
        const char* riadok2;
        bool ok;
    };
    // One filled line is enough, whichever it is. Two empty lines fail, and so does a first line
    // of 45 characters.
    const Case cases[] = {
        {"", "F", true},
        {"", "", false},
        {"Firma s názvom dlhším ako tridsaťsedem znakov", "", false},
        {"Firma s.r.o.", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.riadok1) + " / " + c.riadok2);
        // Opened anew for each case, so that no red state or message from the case before is
        // carried over.
        auto form = otvorit();
        db.takeShown();
        ui::FieldEdit* m1 = form->edit(QStringLiteral("Edit_ObchMeno01"));
        ui::FieldEdit* m2 = form->edit(QStringLiteral("Edit_ObchMeno02"));
        // The texts are set without the focus, so nothing is checked until the second line is left
        // for the street below.
        m1->setText(s(c.riadok1));
        m2->setText(s(c.riadok2));
        testsupport::leaveEdit(m2, s(c.riadok2), form->edit(QStringLiteral("Edit_Ulica")));
        if (c.ok) {
            EXPECT_TRUE(chyby().isEmpty());
            EXPECT_EQ(m1->state(), ui::FieldEdit::State::Normal);
            EXPECT_EQ(m2->state(), ui::FieldEdit::State::Normal);
        } else {
            EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("'Obchodné meno: ' "))});
            EXPECT_EQ(QApplication::focusWidget(), m1);
            // Both lines red, line one with the focus.
            EXPECT_EQ(m1->state(), ui::FieldEdit::State::Failed);
            EXPECT_EQ(m2->state(), ui::FieldEdit::State::Failed);
        }
    }
}

// Esc excuses the box with the focus from the check at its next leaving, and only at that one. The
// test takes an empty day, which would fail at once if it were checked.
TEST_F(SuvahaFormTest, EscLeavesAHeadBoxUncheckedAndNeverClosesTheForm)
{
    auto form = otvorit();
    db.takeShown();
    ui::FieldEdit* den = form->edit(QStringLiteral("Edit_Den01"));
    ui::FieldEdit* obec = form->edit(QStringLiteral("Edit_Obec"));
    // Red boxes from before: the tabs take the red away from the head's boxes.
    ui::FieldChecks::setEditState(obec, ui::FieldEdit::State::Failed);
    // Coloured by the program and without a check, so that two red boxes exist before the focus
    // moves to the tabs.
    ui::FieldChecks::setEditState(form->edit(QStringLiteral("Edit_Cislo")), ui::FieldEdit::State::Failed);
    den->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    den->clear();
    testsupport::pressKey(den, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), den);
    // Moves the focus to the tabs, which would normally be the moment of the check. After Esc no
    // message comes, and the red of Edit_Cislo goes away.
    form->PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(den->state(), ui::FieldEdit::State::Normal);
    EXPECT_EQ(form->edit(QStringLiteral("Edit_Cislo"))->state(), ui::FieldEdit::State::Normal);
    // Not among the thirteen.
    EXPECT_EQ(obec->state(), ui::FieldEdit::State::Failed);
    // The next leaving is checked again.
    testsupport::leaveEdit(den, QString(), form->edit(QStringLiteral("Edit_Rok01")));
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Dňa: "))});
    // Esc on the tabs or a check box closes nothing either.
    for (QWidget* w : {static_cast<QWidget*>(form->PageControl1->tabBar()),
                       static_cast<QWidget*>(check(*form, "CheckBox_Riadna")), static_cast<QWidget*>(form.get())}) {
        // Some dialogs close on Esc by default. Here it is sent to the tabs, to a check box and to
        // the form itself, and each time the form has to stay open.
        testsupport::pressKey(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
    }
}

// The amounts are computed once, at the opening, for the whole year, so a
// changed month computes nothing again; "zostavená k" follows the period's
// end once its month passes the check (30.06. for January to June), a
// month that fails changes nothing and a date typed stays while the
// period's end does.
TEST_F(SuvahaFormTest, TheStatementIsDatedByTheEndOfThePeriodInItsHead)
{
    auto form = otvorit();
    // Reads the date afresh at each call, in the order day, month, year.
    const auto datum = [&form] {
        return QStringList{text(*form, "Edit_Den01"), text(*form, "Edit_Mesiac01"), text(*form, "Edit_Rok01")};
    };
    // Leaves for the street box, which passes even when empty, so a message can come only from the
    // box under test.
    const auto opustit = [&form](const char* box, const char* hodnota) {
        testsupport::leaveEdit(form->edit(s(box)), s(hodnota), form->edit(QStringLiteral("Edit_Ulica")));
    };
    // At the opening the period ends in December, hence the 31st of December of year 14.
    EXPECT_EQ(datum(), (QStringList{"31", "12", "14"}));
    db.takeShown();

    // June has 30 days, so the new end of the period gives 30.06. as soon as the month is accepted
    // and padded to 06.
    opustit("Edit_MesiacDo", "6");
    EXPECT_EQ(text(*form, "Edit_MesiacDo"), QStringLiteral("06"));
    EXPECT_EQ(datum(), (QStringList{"30", "06", "14"}));
    // There is no month 13: the check refuses it, and the date keeps the last accepted end of the
    // period. The line after next puts a valid month back, because the refused box holds the
    // focus.
    opustit("Edit_MesiacDo", "13");
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Za obdobie - Mesiac: "))});
    EXPECT_EQ(datum(), (QStringList{"30", "06", "14"}));
    opustit("Edit_MesiacDo", "06");

    // Typed over: the period's end stays, so does the date; another end
    // dates it anew.
    opustit("Edit_Den01", "15");
    // A new first month does not move the end of the period, and neither does leaving the last
    // month with the same 06, so the typed 15 survives both.
    opustit("Edit_MesiacOd", "3");
    opustit("Edit_MesiacDo", "06");
    EXPECT_EQ(datum(), (QStringList{"15", "06", "14"}));
    // February ends on the 28th in 2014, which is no leap year. The new end replaces the typed
    // day.
    opustit("Edit_MesiacDo", "2");
    EXPECT_EQ(datum(), (QStringList{"28", "02", "14"}));
    EXPECT_TRUE(chyby().isEmpty());
}

// calcTabSheet is called directly, without a change of focus, to see its answer. While another
// page is shown it returns true and says nothing about an empty day; with page 1 shown the same
// box gives false, a message and the focus.
TEST_F(SuvahaFormTest, AHeadBoxIsCheckedOnlyWhilePage1Shows)
{
    auto form = otvorit();
    db.takeShown();
    form->edit(QStringLiteral("Edit_Den01"))->clear();
    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(form->calcTabSheet(QStringLiteral("Edit_Den01")));
    EXPECT_TRUE(chyby().isEmpty());
    form->PageControl1->setCurrentIndex(0);
    // The name is given in lower case and the box is still found, so the search must not depend on
    // the case of letters.
    EXPECT_FALSE(form->calcTabSheet(QStringLiteral("edit_den01")));
    EXPECT_EQ(chyby(), QStringList{chybaHlavicky(QStringLiteral("Dňa: "))});
    EXPECT_EQ(QApplication::focusWidget(), form->edit(QStringLiteral("Edit_Den01")));
}

// ---- keys, pairs, picker ----------------------------------------------------------------------

TEST_F(SuvahaFormTest, EnterDownAndUpFollowTheTabOrderOverReadOnlyBoxes)
{
    struct Case {
        const char* name;
        bool minulyRok;
        const char* od;
        QStringList cesta; // one Enter each
    };
    // The paths show which boxes are stepped over. Without last year's database Netto2 is closed
    // and Netto3 open; with it both are closed and the path goes from Korekcia straight to the
    // next row. Among the liabilities the total in row 073 is skipped, and Predch as well.
    const Case cases[] = {
        {"AssetsWithoutLastYear", false, "Edit_004Brutto", {"Edit_004Korekcia", "Edit_004Netto3", "Edit_005Brutto"}},
        {"AssetsWithLastYear", true, "Edit_004Brutto", {"Edit_004Korekcia", "Edit_005Brutto"}},
        {"LiabilitiesOverTotals", true, "Edit_072Bezne", {"Edit_074Bezne", "Edit_075Bezne"}},
        {"Head", false, "Edit_SKNace03", {"CheckBox_Riadna", "CheckBox_Zost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.minulyRok)
            rok2013([](db::Connection&) {});
        auto form = otvorit();
        QWidget* start = form->findChild<QWidget*>(s(c.od));
        // Finds the page that holds the first box and shows it, since a hidden box could not take
        // the focus.
        for (int i = 0; i < form->PageControl1->count(); ++i)
            if (form->PageControl1->widget(i)->isAncestorOf(start))
                form->PageControl1->setCurrentIndex(i);
        start->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        for (const QString& dalsi : c.cesta) {
            // Enter is used towards a check box and the Down arrow towards an edit box, so both
            // keys are covered along the paths.
            testsupport::pressKey(QApplication::focusWidget(), dalsi.startsWith(QLatin1String("CheckBox")) ? Qt::Key_Return : Qt::Key_Down);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>(dalsi)) << dalsi.toStdString();
            // The walk ends at the first check box, and so does the case, because what follows is
            // only for edit boxes.
            if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                break;
        }
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            testsupport::pressKey(e, Qt::Key_Up);
            QCoreApplication::processEvents();
            // Up goes back one step: the last but one box of the path, or the starting box if the
            // path had a single step. From Edit_005Brutto that is Edit_004Netto3 when the column
            // is open, otherwise Edit_004Korekcia.
            EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>(c.cesta.value(c.cesta.size() - 2, s(c.od))));
            QWidget* tu = QApplication::focusWidget();
            // Shift with Enter must leave the focus where it is, neither forwards nor backwards.
            testsupport::pressKey(tu, Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), tu);
        }
    }
}

// The clicks run as one sequence, each building on the state left by the one before, so lines
// cannot be moved or taken out singly.
TEST_F(SuvahaFormTest, CheckBoxPairsOnClicks)
{
    auto form = otvorit();
    auto* riadna = check(*form, "CheckBox_Riadna");
    auto* mimoriadna = check(*form, "CheckBox_Mimoriadna");
    auto* zost = check(*form, "CheckBox_Zost");
    auto* schv = check(*form, "CheckBox_Schv");
    ASSERT_TRUE(riadna->isChecked());
    // A click on Riadna while it is checked does not clear it.
    riadna->click();
    EXPECT_TRUE(riadna->isChecked());
    mimoriadna->click();
    EXPECT_TRUE(mimoriadna->isChecked());
    EXPECT_FALSE(riadna->isChecked());
    // A second click on Mimoriadna does clear it, and Riadna does not come back by itself, so both
    // boxes of a pair can be empty.
    mimoriadna->click();
    EXPECT_FALSE(mimoriadna->isChecked());
    EXPECT_FALSE(riadna->isChecked());
    schv->click();
    EXPECT_FALSE(zost->isChecked());
    zost->click();
    EXPECT_TRUE(zost->isChecked());
    EXPECT_FALSE(schv->isChecked());
    // setChecked sends no clicked signal, unlike click(). Clearing one box this way must not tick
    // its partner.
    zost->setChecked(false);
    EXPECT_FALSE(schv->isChecked());
}

// The chosen code is cut at its dots into three boxes. A code of two parts has to empty the third
// box, or the rest of the earlier choice would stay there.
TEST_F(SuvahaFormTest, SkNacePickerSplitsTheCodeIntoItsBoxes)
{
    // Removes the rows already in the table, so that the picker offers just the two codes added
    // next.
    db.exec(QStringLiteral("DELETE FROM tbSKNace"));
    db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                           " (1, '62.01', 'Počítačové programovanie'), (2, '10.11.0', 'Spracovanie mäsa')"));
    auto form = otvorit();
    const auto kod = [&form] {
        return QStringList{text(*form, "Edit_SKNace01"), text(*form, "Edit_SKNace02"), text(*form, "Edit_SKNace03")};
    };
    // The answer has to be arranged before the click, because the click opens the picker and
    // returns only after it was answered.
    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("10.11.0"));
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"10", "11", "0"}));
    testsupport::answerListPicker(QStringLiteral("Code"), QStringLiteral("62.01"));
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"62", "01", ""}));
    // An invalid QVariant stands for a picker closed without a choice, and the boxes keep the code
    // they had.
    testsupport::answerListPicker(QStringLiteral("Code"), QVariant());
    form->BitBtn_DanUrad->click();
    EXPECT_EQ(kod(), (QStringList{"62", "01", ""}));
}

// ---- saved values -------------------------------------------------------------------------------

TEST_F(SuvahaFormTest, TheHeadFileFillsEmptyBoxesAndSetsThePairs)
{
    struct Case {
        const char* name;
        QByteArray uctZ; // the pairs' lines of the file
        bool riadna, mimoriadna, zost, schv;
    };
    // In both pairs the number 1 stands for the first box and 2 for the second. Without the lines
    // the pairs stay as on a new form, with Riadna and Zost checked.
    const Case cases[] = {
        {"Second", "[UctZ1]\r\nUctZ1=2\r\n[UctZ2]\r\nUctZ2=2\r\n", false, true, false, true},
        // An unknown number leaves the pair as the form was made.
        {"Unknown", "[UctZ1]\r\nUctZ1=3\r\n[UctZ2]\r\nUctZ2=1\r\n", false, false, true, false},
        {"Missing", "", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the opening, which reads it, and written anew for each case, so that only
        // the lines of the pairs differ.
        db.folder().writeFile(QStringLiteral("INI/Suvaha12345678Str12014.ini"),
                              "[SKNace]\r\nSKNace01=62\r\nSKNace02=01\r\nSKNace03=0\r\n" + c.uctZ
                                  + "[Telefon]\r\nTelPredCislo=02\r\nTelCislo=5555\r\n[Fax]\r\nFaxPredcislo=031\r\n"
                                    "FaxCislo=777\r\n[Mail]\r\nMail=uctaren@firma.sk\r\n[ObchodneMeno]\r\n"
                                    "ObchodneMeno01=Stará\r\nObchodneMeno02=firma\r\n[OznObchReg]\r\nOznObchReg1=x\r\n");
        auto form = otvorit();
        // The organisation's record has a first name line, which therefore wins over "Stará", but
        // no second one, so "firma" comes from the file.
        for (const auto& [box, hodnota] : QList<QPair<const char*, const char*>>{
                 {"Edit_SKNace01", "62"}, {"Edit_SKNace03", "0"}, {"Edit_TelPredCislo", "02"}, {"Edit_TelCislo", "5555"},
                 {"Edit_FaxPredcislo", "031"}, {"Edit_FaxCislo", "777"}, {"Edit_Mail", "uctaren@firma.sk"},
                 // The organisation's record wins where it has a line.
                 {"Edit_ObchMeno01", "Firma s.r.o."}, {"Edit_ObchMeno02", "firma"}})
            EXPECT_EQ(text(*form, box), s(hodnota)) << box;
        EXPECT_EQ(check(*form, "CheckBox_Riadna")->isChecked(), c.riadna);
        EXPECT_EQ(check(*form, "CheckBox_Mimoriadna")->isChecked(), c.mimoriadna);
        EXPECT_EQ(check(*form, "CheckBox_Zost")->isChecked(), c.zost);
        EXPECT_EQ(check(*form, "CheckBox_Schv")->isChecked(), c.schv);
    }
}

// Goes once round the head file: values are changed, the closing writes them, and a second form
// reads them back.
TEST_F(SuvahaFormTest, WhatIsTypedComesBackAndAPairClearedKeepsItsStoredChoice)
{
    // The stored 2 makes the form open with Mimoriadna checked, so that the click below clears the
    // first pair.
    db.folder().writeFile(QStringLiteral("INI/Suvaha12345678Str12014.ini"), "[UctZ1]\r\nUctZ1=2\r\n");
    {
        auto form = otvorit();
        form->edit(QStringLiteral("Edit_Mail"))->setText(QStringLiteral("účtáreň@firma.sk"));
        form->edit(QStringLiteral("Edit_SKNace02"))->setText(QStringLiteral("11"));
        // Both of the first pair clear, the second pair's other box.
        check(*form, "CheckBox_Mimoriadna")->click();
        check(*form, "CheckBox_Schv")->click();
        // The action closes the form and so writes the files; the block then ends and destroys it
        // before the file is read.
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    const ini::IniFile hlavicka(ini("Str12014.ini"));
    // An empty pair has no number to store, so the 2 from before remains in the file and
    // Mimoriadna is checked again at the next opening.
    EXPECT_EQ(hlavicka.readString(QStringLiteral("UctZ1"), QStringLiteral("UctZ1")), QStringLiteral("2"));
    EXPECT_EQ(hlavicka.readString(QStringLiteral("UctZ2"), QStringLiteral("UctZ2")), QStringLiteral("2"));
    EXPECT_FALSE(hlavicka.sections().contains(QStringLiteral("OznObchReg")));
    EXPECT_EQ(hlavicka.readString(QStringLiteral("SKNace"), QStringLiteral("SKNace02")), QStringLiteral("11"));
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_Mail"), QStringLiteral("účtáreň@firma.sk"));
    EXPECT_EQ(text(*form, "Edit_SKNace02"), QStringLiteral("11"));
    EXPECT_TRUE(check(*form, "CheckBox_Mimoriadna")->isChecked());
    EXPECT_FALSE(check(*form, "CheckBox_Riadna")->isChecked());
    EXPECT_TRUE(check(*form, "CheckBox_Schv")->isChecked());
}

// Closes the form as 2013 and opens it as 2014 without last year's database, so the previous
// column can come only from the file that the first closing wrote.
TEST_F(SuvahaFormTest, The2013RowsSavedAreThe2014PreviousColumn)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // The year is global and read by the form, so it is set before each opening. It decides both
    // the layout's amounts and the name of the rows file.
    gv.setUctovanyRok(QStringLiteral("2013"));
    ucet(db.conn(), s("211"), s("000"), 900, 0);
    ucet(db.conn(), s("411"), s("000"), 0, 400);
    {
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(6);
        // Still being typed when the form closes.
        QLineEdit* e = form->edit(QStringLiteral("Edit_074Bezne"));
        // The box keeps the focus and is never left, so the closing has to take in its text and
        // compute the totals before it writes.
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        e->setText(QStringLiteral("100"));
        form->Koniec1->trigger();
    }
    const ini::IniFile riadky(ini("2013.ini"));
    EXPECT_EQ(riadky.readString(QStringLiteral("Vzor"), QStringLiteral("Rok")), QStringLiteral("2013"));
    // One section for each of the 125 rows and one more, [Vzor], with the mark of the layout.
    ASSERT_EQ(riadky.sections().size(), 126);
    // Row 065 is the last asset row and 066 the first liability. Asset rows begin with Netto2, so
    // the gross and the correction are not stored ahead of it.
    EXPECT_EQ(riadky.keys(QStringLiteral("R065")).first(), QStringLiteral("Netto2"));
    EXPECT_EQ(riadky.keys(QStringLiteral("R066")).first(), QStringLiteral("Bezne"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R074"), QStringLiteral("Bezne")), QStringLiteral("100.00"));
    // The balancing row: 900 of assets less 400 in row 069 and the 100 typed last leave 400.
    EXPECT_EQ(riadky.readString(QStringLiteral("R087"), QStringLiteral("Bezne")), QStringLiteral("400.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R066"), QStringLiteral("Bezne")),
              riadky.readString(QStringLiteral("R001"), QStringLiteral("Netto2")));

    gv.setUctovanyRok(QStringLiteral("2014"));
    auto form = otvorit();
    // With last year's database the amounts would come from its balances and would prove nothing
    // about the file.
    ASSERT_FALSE(form->maPredchadzajuciRok());
    // The stored Netto2 has become Netto3 and Bezne has become Predch, with the totals agreeing on
    // 900.00 on both sides.
    for (const auto& [box, hodnota] : QList<QPair<const char*, const char*>>{{"Edit_056Netto3", "900.00"},
                                                                              {"Edit_001Netto3", "900.00"},
                                                                              {"Edit_069Predch", "400.00"},
                                                                              {"Edit_074Predch", "100.00"},
                                                                              {"Edit_087Predch", "400.00"},
                                                                              {"Edit_066Predch", "900.00"}})
        EXPECT_EQ(text(*form, box), s(hodnota)) << box;
}

// Closing saves totals that agree with their rows: a previous amount typed
// into a total stands while the form is open, the file gets the total.
TEST_F(SuvahaFormTest, ClosingSavesTotalsThatAgreeWithTheirRows)
{
    {
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(1);
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_004Netto3")), QStringLiteral("70"),
                               form->edit(QStringLiteral("Edit_003Netto3")));
        // Typed into a total, which is open in this column without last year's database. The 500
        // stays in the box, while row 001 still says 70.00, as it is added up from the input rows.
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_003Netto3")), QStringLiteral("500"),
                               form->PageControl1->tabBar());
        EXPECT_EQ(text(*form, "Edit_003Netto3"), QStringLiteral("500.00"));
        EXPECT_EQ(text(*form, "Edit_001Netto3"), QStringLiteral("70.00"));
        form->Koniec1->trigger();
    }
    const ini::IniFile riadky(ini("2014.ini"));
    // The closing adds up the rows again, so the 70 of row 004 replaces the typed 500 in the file.
    EXPECT_EQ(riadky.readString(QStringLiteral("R003"), QStringLiteral("Netto3")), QStringLiteral("70.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R001"), QStringLiteral("Netto3")), QStringLiteral("70.00"));
    EXPECT_EQ(riadky.readString(QStringLiteral("R066"), QStringLiteral("Predch")), QStringLiteral("70.00"));
}

// The file's name says nothing about its layout, so the mark inside decides. Row numbers of
// another layout would put the amounts into the wrong rows, therefore a file marked 2014 is not
// read at all.
TEST_F(SuvahaFormTest, LastYearsRowsAreReadOnlyFromAFileOfThisLayoutOrWithoutTheMark)
{
    struct Case {
        const char* name;
        QByteArray vzor;
        bool citane;
    };
    const Case cases[] = {
        {"ThisLayout", "[Vzor]\r\nRok=2013\r\n", true},
        {"TheLaterLayout", "[Vzor]\r\nRok=2014\r\n", false},
        {"NoMark", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only two rows are stored, current amounts on both sides. They have to arrive in Netto3
        // and Predch, and a file that is refused leaves zeros there.
        db.folder().writeFile(QStringLiteral("INI/Suvaha123456782013.ini"),
                              c.vzor + "[R056]\r\nNetto2=30.00\r\n[R100]\r\nBezne=70.00\r\n");
        auto form = otvorit();
        EXPECT_EQ(text(*form, "Edit_056Netto3"), c.citane ? QStringLiteral("30.00") : QStringLiteral("0.00"));
        EXPECT_EQ(text(*form, "Edit_100Predch"), c.citane ? QStringLiteral("70.00") : QStringLiteral("0.00"));
        // The file has 30 on one side and 70 on the other, so rows 001 and 066 agree only if the
        // totals are computed after the reading.
        vyrovnane(*form);
    }
}

// Without last year's database a typed amount survives in the rows file of the same year. The
// middle form closes as well, so a second saving is covered.
TEST_F(SuvahaFormTest, ATypedPreviousAmountIsKeptWhileTheColumnIsOpen)
{
    {
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(6);
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_070Predch")), QStringLiteral("300"),
                               form->edit(QStringLiteral("Edit_071Predch")));
        EXPECT_EQ(text(*form, "Edit_068Predch"), QStringLiteral("300.00"));
        form->Koniec1->trigger();
    }
    {
        auto form = otvorit();
        EXPECT_EQ(text(*form, "Edit_070Predch"), QStringLiteral("300.00"));
        EXPECT_EQ(text(*form, "Edit_068Predch"), QStringLiteral("300.00"));
        vyrovnane(*form);
        form->Koniec1->trigger();
    }
    // With last year's database the column is its.
    rok2013([](db::Connection&) {});
    // The database is there but has no balances, so its zero replaces the stored 300.
    auto form = otvorit();
    EXPECT_EQ(text(*form, "Edit_070Predch"), QStringLiteral("0.00"));
}

// The two files are treated differently. The head was filled and is saved, while the rows would be
// incomplete amounts and are not written.
TEST_F(SuvahaFormTest, AFailedFillShowsItsTrailAndWritesNoRowsFile)
{
    // Last year's database without the table the rules are read from.
    rok2013([](db::Connection& c) { c.exec(QStringLiteral("DROP TABLE tbRozpocUcty")); });
    auto form = otvorit();
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // The message carries the name of the method in which the error came up, so the failing step
    // can be told from the text.
    EXPECT_TRUE(shown.first().contains(QStringLiteral(">>TFSuvaha.fillTabSheet2"))) << shown.first().toStdString();
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_FALSE(form->Panel_IamWork->isVisible());
    // The head is filled although the rows failed, and the form can still be used and closed.
    EXPECT_EQ(text(*form, "Edit_ICO"), QStringLiteral("12345678"));
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(ini("2014.ini")));
    EXPECT_TRUE(QFile::exists(ini("Str12014.ini")));
}

// A fill that failed stores none of its rows (they would become next
// year's previous period): of what is typed over the previous period
// afterwards the closing keeps each amount, beside what the file holds, and
// the next whole fill brings it back with its sums. A box the focus only
// passed through ("0" of the fill shown as "0.00") is no amount typed.
TEST_F(SuvahaFormTest, TypedPreviousAmountsOfAFailedFillAreKept)
{
    // What the last whole fill stored: a current amount and one typed then.
    const QByteArray pred = "[Vzor]\r\nRok=2013\r\n[R001]\r\nNetto2=90.00\r\n[R071]\r\nPredch=40.00\r\n";
    // Renamed and not dropped, so that the fill fails now and can succeed after the name is given
    // back further down.
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
    struct Case {
        const char* name;
        QList<QPair<const char*, const char*>> napisane; // box, text; null text: the focus only passes
        QList<QPair<const char*, const char*>> ulozene;  // R<row>/Predch afterwards; empty: the file as it was
    };
    // In the last case row 073 is only passed through and must not appear in the file, while the
    // 40.00 already stored in row 071 has to remain.
    const Case cases[] = {
        {"nothing typed", {}, {}},
        {"the focus passed through", {{"Edit_070Predch", nullptr}, {"Edit_071Predch", nullptr}}, {}},
        {"typed", {{"Edit_070Predch", "300"}, {"Edit_073Predch", nullptr}, {"Edit_072Predch", "-5"}},
         {{"R070", "300.00"}, {"R071", "40.00"}, {"R072", "-5.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same file, so what one stores cannot help the next.
        db.folder().writeFile(QStringLiteral("INI/Suvaha123456782014.ini"), pred);
        auto form = otvorit();
        // Makes sure that the fill did fail, since the rest of the case is about nothing else.
        ASSERT_EQ(chyby().size(), 1);
        form->PageControl1->setCurrentIndex(6);
        QCoreApplication::processEvents();
        for (const auto& [box, text] : c.napisane) {
            QLineEdit* e = form->edit(QString::fromLatin1(box));
            e->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (text)
                e->setText(QString::fromLatin1(text));
            // Goes straight to row 075, so that no other box is entered and left on the way.
            form->edit(QStringLiteral("Edit_075Predch"))->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        }
        db.takeShown();
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(db.takeShown(), QStringList());
        if (c.ulozene.isEmpty()) {
            // Compared byte for byte: with nothing typed, the closing must not even rewrite the
            // file.
            EXPECT_EQ(obsah(ini("2014.ini")), pred);
            continue;
        }
        const ini::IniFile riadky(ini("2014.ini"));
        // The sections that were there keep their order and the typed rows are added at the end. A
        // section R073 here would mean that a mere visit was taken for typing.
        EXPECT_EQ(riadky.sections(), (QStringList{"Vzor", "R001", "R071", "R070", "R072"}));
        EXPECT_EQ(riadky.readString(QStringLiteral("R001"), QStringLiteral("Netto2")), QStringLiteral("90.00"));
        EXPECT_EQ(riadky.readString(QStringLiteral("Vzor"), QStringLiteral("Rok")), QStringLiteral("2013"));
        for (const auto& [riadok, suma] : c.ulozene)
            EXPECT_EQ(riadky.readString(QString::fromLatin1(riadok), QStringLiteral("Predch")),
                      QString::fromLatin1(suma))
                << riadok;
    }
    // The next whole fill brings them back, in their sums too.
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUctyInak RENAME TO tbRozpocUcty"));
    auto form = otvorit();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(text(*form, "Edit_070Predch"), QStringLiteral("300.00"));
    EXPECT_EQ(text(*form, "Edit_071Predch"), QStringLiteral("40.00"));
    EXPECT_EQ(text(*form, "Edit_072Predch"), QStringLiteral("-5.00"));
    // 300 + 40 - 5 = 335, made of two amounts typed after the failure and one stored before it.
    EXPECT_EQ(text(*form, "Edit_068Predch"), QStringLiteral("335.00"));
}

// What is typed after a fill that failed goes into no file of the other
// layout (of the same name), and a file that cannot be written is told:
// neither is lost without a word.
TEST_F(SuvahaFormTest, TypedPreviousAmountsOfAFailedFillThatCannotBeStoredAreNamed)
{
    db.exec(QStringLiteral("ALTER TABLE tbRozpocUcty RENAME TO tbRozpocUctyInak"));
    struct Case {
        const char* name;
        // Puts the obstacle in place of the rows file. It has to run before the form is opened.
        std::function<void()> pripravit;
        QString sprava; // the closing's message, begins with
        const char* kod; // the error box's code; null: a warning
    };
    // The same name and year as the form's own file but the mark of the other layout, so adding a
    // Predch to it would mix two numberings of rows.
    const QByteArray inyVzor = "[Vzor]\r\nRok=2014\r\n[R070]\r\nBezne=10.00\r\n";
    const Case cases[] = {
        {"the other layout's file",
         [&] { db.folder().writeFile(QStringLiteral("INI/Suvaha123456782014.ini"), inyVzor); },
         QStringLiteral("warning: Sumy predchádzajúceho obdobia zadané ručne sa neuložili: výpočet súvahy sa "
                        "nedokončil a súbor ")
             + ini("2014.ini")
             + QStringLiteral(" patrí inému vzoru súvahy. Zadajte ich znova po úspešnom výpočte."),
         nullptr},
        {"a folder in the file's place",
         [&] {
             // The file left by the first case has to go first, because no folder can be made
             // where a file of that name stands.
             QFile::remove(ini("2014.ini"));
             QDir().mkpath(ini("2014.ini"));
         },
         QStringLiteral("ErrorBox: Sumy predchádzajúceho obdobia zadané ručne sa neuložili: "), "078"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pripravit();
        auto form = otvorit();
        ASSERT_EQ(chyby().size(), 1);
        form->PageControl1->setCurrentIndex(6);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_070Predch")), QStringLiteral("300"),
                               form->edit(QStringLiteral("Edit_071Predch")));
        db.takeShown();
        form->Koniec1->trigger();
        EXPECT_FALSE(form->isVisible());
        const QStringList shown = db.takeShown();
        // Exactly one message, so the loss is told and not repeated.
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown[0].startsWith(c.sprava)) << shown[0].toStdString();
        // A case with a code expects an error box that ends with it. The other one expects a
        // warning and the foreign file unchanged.
        if (c.kod)
            EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" Kód riešenia:") + QString::fromLatin1(c.kod)))
                << shown[0].toStdString();
        else
            EXPECT_EQ(obsah(ini("2014.ini")), inyVzor);
    }
    EXPECT_TRUE(db.takeShown().isEmpty());
    // The folder is still in its place, so the failed writing did not clear it away to make room.
    EXPECT_TRUE(QFileInfo(ini("2014.ini")).isDir());
}

// Unlike the test before, the fill succeeds here, so the whole set of rows is lost and the message
// has to speak of all of them.
TEST_F(SuvahaFormTest, AFileThatCannotBeWrittenIsToldOnceAndTheFormCloses)
{
    // A folder of that name cannot be opened as a file for writing, so the writing fails reliably.
    QDir().mkpath(ini("2014.ini"));
    auto form = otvorit();
    db.takeShown();
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    const QStringList shown = chyby();
    ASSERT_EQ(shown.size(), 1);
    // A sentence that says what is lost, with the file's own error.
    EXPECT_TRUE(shown.first().startsWith(
        QStringLiteral("ErrorBox: Sumy riadkov súvahy vrátane súm zadaných ručne sa neuložili: ")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Suvaha123456782014.ini"))) << shown.first().toStdString();
    // The code of why: a folder in the file's place.
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral(" Kód riešenia:078"))) << shown.first().toStdString();
    // The head goes into a file of its own, and the failure with the rows must not stop it from
    // being saved.
    EXPECT_TRUE(QFile::exists(ini("Str12014.ini")));
}

// Last year's database that is there once the previous period was typed:
// the opening names the rows whose amounts its balances replace, the
// closing moves the typed amounts aside into a file of their own before
// the rows are written without them, and the next opening says nothing.
TEST_F(SuvahaFormTest, LastYearsDatabaseNamesTheTypedAmountsItReplacesAndTheyGoAside)
{
    {
        auto form = otvorit();
        form->PageControl1->setCurrentIndex(6);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_072Predch")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_073Predch")));
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    // The database has no balances, so the typed 250.00 stands against 0.00 and row 072 is bound
    // to be named.
    rok2013([](db::Connection&) {});
    // Takes all messages collected so far and keeps those about last year's database, so a second
    // call sees only what came after the first.
    const auto upozornenia = [this] { return db.takeShown().filter(QStringLiteral("Databáza minulého roka")); };
    db.takeShown();
    {
        auto form = otvorit();
        EXPECT_TRUE(form->maPredchadzajuciRok());
        EXPECT_EQ(text(*form, "Edit_072Predch"), QStringLiteral("0.00"));
        // The warning gives the row with both amounts and the path of the file the typed ones will
        // be moved to. It comes at the opening, while the move waits for the closing.
        EXPECT_EQ(upozornenia(),
                  QStringList{QStringLiteral("warning: Databáza minulého roka ") + cesta2013()
                              + QStringLiteral(" je k dispozícii: stĺpec predchádzajúceho obdobia sa už nezadáva ručne "
                                               "a sumy zadané v ňom skôr sa nepoužijú (riadok 072 zadané 250.00, teraz "
                                               "0.00). Pri zatvorení sa sumy zadané ručne presunú do súboru ")
                              + ini("Nahradene2014.ini") + QStringLiteral(", kde zostanú, kým ho neodstránite.")});
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
    }
    // The typed amount is now in the second file only. Had it stayed here, the next opening would
    // find it again and repeat the warning.
    EXPECT_FALSE(ini::IniFile(ini("2014.ini")).valueExists(QStringLiteral("R072"), QStringLiteral("Predch")));
    EXPECT_EQ(ini::IniFile(ini("Nahradene2014.ini")).readString(QStringLiteral("R072"), QStringLiteral("Predch")),
              QStringLiteral("250.00"));
    auto form = otvorit();
    EXPECT_EQ(upozornenia(), QStringList());
}

// Wheel steps are given in eighths of a degree, 120 for one notch, and a turn towards the user is
// negative and scrolls down.
TEST_F(SuvahaFormTest, TheWheelScrollsThePageShownByAHundredPerNotch)
{
    auto form = otvorit();
    form->PageControl1->setCurrentIndex(2);
    auto* box = form->PageControl1->currentWidget()->findChild<QScrollArea*>();
    ASSERT_TRUE(box);
    form->FormMouseWheel(-120);
    EXPECT_EQ(box->verticalScrollBar()->value(), 100);
    // Half a notch scrolls nothing, and it is not set against the full notch back that follows,
    // which returns to the top.
    form->FormMouseWheel(-60);
    EXPECT_EQ(box->verticalScrollBar()->value(), 100);
    form->FormMouseWheel(120);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

} // namespace

// Last year's database that is there but cannot be read (a copy cut short,
// an empty file, no database) or that is another organisation's holds none
// of its books: the opening names it and why, none of its balances is
// shown, the column is typed as without one, and what was typed there is
// kept.
TEST_F(SuvahaFormTest, LastYearsDatabaseThatCannotBeReadOrIsAnotherOrganisationsIsNamedAndTheTypedAmountsStay)
{
    const QString cesta = cesta2013();
    // A table of ways to spoil the database. The reason has a default that fits the unreadable
    // files, so only the foreign organisation gives its own.
    const struct {
        const char* name;
        std::function<void()> pokazit;
        const char* preco = " sa nedá prečítať"; // what the opening says after the file's path
    } cases[] = {
        {"cut short",
         [&] {
             rok2013([](db::Connection& c) {
                 c.exec(QStringLiteral("CREATE TABLE vypln (x TEXT)"));
                 // Fifty rows of a thousand characters make the file well over 8192 bytes, so
                 // cutting it to that length really takes data away. The start of the file stays
                 // intact.
                 for (int i = 0; i < 50; ++i)
                     c.execute({QStringLiteral("INSERT INTO vypln VALUES (?)"), {QString(1000, QLatin1Char('x'))}, {}});
             });
             QFile f(cesta);
             ASSERT_TRUE(f.resize(8192));
         }},
        {"empty", [&] { QFile f(cesta); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }},
        {"no database",
         [&] {
             QFile f(cesta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no database");
         }},
        // Its cash in hand would be last year's row 056.
        {"another organisation's",
         [&] {
             rok2013([](db::Connection& c) {
                 // Were this database used, 900.00 would show up in Edit_056Netto3, which the
                 // check below rules out.
                 ucet(c, QStringLiteral("211"), QStringLiteral("000"), 900, 0);
                 c.exec(QStringLiteral("UPDATE tbOrg SET Ico = '87654321'"));
             });
         },
         " patrí inej organizácii (IČO 87654321, táto organizácia má IČO 12345678)"},
    };
    // Two of the cases create the file directly and need its folder to be there.
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged file of the case before must not be in the way when the next one makes its
        // own.
        QFile::remove(cesta);
        c.pokazit();
        db.folder().writeFile(QStringLiteral("INI/Suvaha123456782014.ini"), "[Vzor]\r\nRok=2013\r\n[R070]\r\nPredch=40.00\r\n");
        auto form = otvorit();
        const QStringList shown = db.takeShown();
        // A database that cannot be used is no error of the form: there is one warning and no
        // error box, and the fill goes on as without last year.
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox: ")).isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(form->maPredchadzajuciRok());
        EXPECT_TRUE(form->edit(QStringLiteral("Edit_070Predch"))->isEnabled());
        // The column is open again and shows the 40.00 of this year's own file, so the stored
        // amount was neither replaced nor moved aside.
        EXPECT_EQ(text(*form, "Edit_070Predch"), QStringLiteral("40.00"));
        EXPECT_NE(text(*form, "Edit_056Netto3"), QStringLiteral("900.00"));
        const QStringList upozornenia = shown.filter(QStringLiteral("warning: "));
        ASSERT_EQ(upozornenia.size(), 1);
        EXPECT_TRUE(upozornenia[0].startsWith(QStringLiteral("warning: Databáza minulého roka ") + cesta
                                              + QString::fromUtf8(c.preco)))
            << upozornenia[0].toStdString();
        form->PageControl1->setCurrentIndex(6);
        QCoreApplication::processEvents();
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_072Predch")), QStringLiteral("250"),
                               form->edit(QStringLiteral("Edit_073Predch")));
        form->Koniec1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
        // The closing writes the amount from the file together with the one typed now, so neither
        // is lost while last year's database cannot be used.
        const ini::IniFile riadky(ini("2014.ini"));
        EXPECT_EQ(riadky.readString(QStringLiteral("R070"), QStringLiteral("Predch")), QStringLiteral("40.00"));
        EXPECT_EQ(riadky.readString(QStringLiteral("R072"), QStringLiteral("Predch")), QStringLiteral("250.00"));
    }
}
