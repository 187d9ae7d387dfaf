// The line grid of an issued invoice on a fixture document: its columns and
// widths, the buttons and keys, and a line added through the real line
// editor, kept in step with its VAT row and saved with the invoice.
#include "TFJednotliveRozpisy.h"

#include "DataModule_Ads.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "JednotkyFaktury.h"
#include "ListForm.h"
#include "ProgramInfo.h"
#include "TFAddEditJednotliveRozpisy.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <ostream>

// Stays outside the anonymous namespace: googletest finds PrintTo by argument-dependent lookup,
// which for QString looks in the global namespace. Failed comparisons then show the text in
// quotes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Saved rows go into the database through vlozit, otvorit loads them into a JednotkyFaktury and
// puts the grid on top, and the tests then compare the grid, the VAT rows and, where it matters,
// the database.
class JednotliveRozpisyTest : public testsupport::FormTest {
protected:
    // The payer flag sits in a process-wide singleton and the column test leaves it false, so it
    // is set again before each test. Rate 41 is the one that vlozit's VAT rows refer to and that
    // the rate picker is told to choose.
    void SetUp() override
    {
        CGlobalVar::instance().setIsPlatcaDPH(true);
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (41, 1, 'základná', 20, 1)"));
    }
    // An answer or message left in the queues by one test would otherwise be taken by the next.
    void TearDown() override { db.messages().service().clearQueues(); }

    // Stores a line of document 7 and its VAT row. The rows hold no reference to each other; they
    // belong together by equal base, rate, VAT and type, so both inserts use the same figures.
    // With quantity 1 the unit price is also the price without VAT: 100 and 20 give a line and a
    // VAT row of 100 at 20 % with VAT 20.
    void vlozit(int id, const char* nazov, double cena, double dph, int rozpisID)
    {
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                               " SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov) VALUES (?, 7, ?, 1, ?, 20, ?, ?, '20', 0)"),
                {id, QString::fromUtf8(nazov), cena, dph, cena});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES (?, 51, 7, '', ?, 20, ?, 41, '20', 0, 0)"),
                {rozpisID, cena, dph});
    }
    // The invoice's editor has its tables; the grid opens on them.
    std::unique_ptr<TFJednotliveRozpisy> otvorit(JednotkyFaktury& j)
    {
        // Each work table is opened together with its Povod counterpart, the state the change test
        // compares it with. Both pairs have to be there before the form opens on them.
        j.createAdsTableJednotkyPreRozpis(QStringLiteral("7"));
        j.openAdsTableJednotkyPreRozpisPovod(QStringLiteral("7"));
        j.openZoznamRozpisDPH(QStringLiteral("51"), QStringLiteral("7"));
        j.openAdsTableZoznamRozpisDPHPovod(QStringLiteral("51"), QStringLiteral("7"));
        // The form works on the caller's j, so j has to outlive it. The tests declare j first,
        // which destroys the form before it.
        auto f = std::make_unique<TFJednotliveRozpisy>(j);
        f->open(51, 7);
        return f;
    }
    static ui::WorkTableModel* model(TFJednotliveRozpisy& f)
    {
        return qobject_cast<ui::WorkTableModel*>(f.DBGrid_JednotkyPreRozpis->model());
    }
    // Titles of the visible columns in model order. They are not trimmed, so the trailing blanks
    // count in the comparison.
    static QStringList shownTitles(TFJednotliveRozpisy& f)
    {
        QStringList shown;
        for (int c = 0; c < model(f)->columnCount(); ++c)
            if (!f.DBGrid_JednotkyPreRozpis->isColumnHidden(c))
                shown << model(f)->headerData(c, Qt::Horizontal).toString();
        return shown;
    }
    // The VAT rows as base, VAT, type and reverse charge. ID and rate are left out, so two equal
    // lines give equal texts until one of them has its PDP box ticked.
    QStringList rozpisy(JednotkyFaktury& j)
    {
        QStringList out;
        for (const QVariantMap& v : j.rozpis().riadky())
            out << QStringLiteral("%1 %2 %3 %4").arg(v["ZakladDane"].toString(), v["SumaDPH"].toString(),
                                                      v["DanTyp"].toString(), v["PrenesDanPov"].toString());
        return out;
    }

    QObject owner;
};

TEST_F(JednotliveRozpisyTest, TheColumnsFollowTheVatPayerAndTheTitlesKeepTheirBlanks)
{
    struct Case {
        bool platca;
        QStringList titles;
    };
    // Someone who is not a payer sees four columns, and the last one is titled "Spolu" in place of
    // "Spolu s DPH".
    const Case cases[] = {
        {true,
         {QStringLiteral("Názov položky        "), QStringLiteral("Množstvo        "), QStringLiteral("Jednotková cena"),
          QStringLiteral("Sadzba DPH%"), QStringLiteral("Suma DPH"), QStringLiteral("Cena bez DPH"),
          QStringLiteral("Spolu s DPH"), QStringLiteral("DanTyp"), QStringLiteral("PDP")}},
        {false,
         {QStringLiteral("Názov položky        "), QStringLiteral("Množstvo        "), QStringLiteral("Jednotková cena"),
          QStringLiteral("Spolu")}},
    };
    vlozit(1, "Tovar", 100, 20, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platca);
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        JednotkyFaktury j(&owner, [](qint64, const QString&, bool) { return false; });
        auto f = otvorit(j);
        EXPECT_EQ(shownTitles(*f), c.titles);
        // The column is found by field name, which also works when it is hidden, so the box is
        // checked for both kinds of user.
        const int pdp = model(*f)->fieldIndex(QStringLiteral("PrenesDanPov"));
        EXPECT_TRUE(model(*f)->flags(model(*f)->index(0, pdp)) & Qt::ItemIsUserCheckable);
    }
}

// The widths of the first twelve columns come from the issued invoice
// editor's file, which the grid never writes.
TEST_F(JednotliveRozpisyTest, WidthsOfTheFirstTwelveColumnsAreReadAndNeverWritten)
{
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293")); // with kind and finish: 14 columns
    const QString path = platform::programPath(QStringLiteral("INI/TbAddEditVysleFakturyRozpisColmunwidth.ini"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray text;
    // Column n gets width 100 + n, so a width read back tells which entry it came from, for
    // example 110 for column 10. Column 3 gets "x", which is no number.
    for (int c = 0; c < 14; ++c)
        text += QStringLiteral("[col%1]\r\nValue=%2\r\n").arg(c).arg(c == 3 ? QStringLiteral("x") : QString::number(100 + c)).toUtf8();
    {
        // The block closes the file, so its whole text is on disk before the grid reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    {
        JednotkyFaktury j(&owner, [](qint64, const QString&, bool) { return false; });
        auto f = otvorit(j);
        const QTableView* g = f->DBGrid_JednotkyPreRozpis;
        EXPECT_EQ(g->columnWidth(2), 102);
        EXPECT_NE(g->columnWidth(3), 0); // an invalid value keeps the width
        EXPECT_EQ(g->columnWidth(10), 110);
        // Kind and finish, hidden, keep their own widths when shown.
        f->DBGrid_JednotkyPreRozpis->setColumnHidden(12, false);
        f->DBGrid_JednotkyPreRozpis->setColumnHidden(13, false);
        // The file does offer 112 and 113 for these columns, so other widths show that reading
        // stops after index 11. The columns are shown first because Qt reports width 0 for a
        // hidden one.
        EXPECT_NE(g->columnWidth(12), 112);
        EXPECT_NE(g->columnWidth(13), 113);
        EXPECT_GT(g->columnWidth(12), 0);
        // A changed width followed by closing the form is the case in which a grid that stored its
        // widths would write them.
        f->DBGrid_JednotkyPreRozpis->setColumnWidth(2, 300);
        f->reject();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte, so rewriting the same values in another layout would fail too.
    EXPECT_EQ(f.readAll(), text);
    // The company number is global as well; the fixture's own value is put back for the tests that
    // follow.
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
}

// P, E, Delete on the grid and the buttons they press; the VAT rows follow.
TEST_F(JednotliveRozpisyTest, TheKeysAddEditAndDeleteLinesWithTheirVatRows)
{
    // One entry for each opening of the scripted editor: true saves the line, false cancels. An
    // empty queue also cancels.
    std::deque<bool> ulozi;
    // The callback is an argument of j's own constructor, so it reaches j through this pointer. It
    // is set straight after construction, before any key or button can call the editor.
    JednotkyFaktury* jp = nullptr;
    JednotkyFaktury j(&owner, [&](qint64 id, const QString&, bool) {
        const bool ok = !ulozi.empty() && ulozi.front();
        if (!ulozi.empty())
            ulozi.pop_front();
        // The new line is already in the work table when the editor is called, so saving is an
        // UPDATE by the ID handed over. When the editor returns false the caller takes the line
        // out again.
        if (ok)
            db.exec(QStringLiteral("UPDATE %1 SET NazovPolozky = 'Nový', Mnozstvo = 1, JednotkovaCena = 10, SadzbaDPH = 20,"
                                   " SumaDPH = 2, CenaBezDPH = 10, DanTyp = '20' WHERE ID = ?")
                        .arg(jp->jednotky()->sqlName()),
                    {id});
        return ok;
    });
    jp = &j;
    auto f = otvorit(j);
    EXPECT_FALSE(f->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(f->BitBtn_Vymazat->isEnabled());
    testsupport::showActive(f.get());
    f->DBGrid_JednotkyPreRozpis->setFocus();

    // Added, then "Koniec": no line, nothing written.
    ulozi = {false};
    testsupport::pressKey(f->DBGrid_JednotkyPreRozpis, Qt::Key_P);
    EXPECT_EQ(model(*f)->rowCount(), 0);
    EXPECT_FALSE(f->BitBtn_Edit->isEnabled());

    ulozi = {true, true};
    testsupport::pressKey(f->DBGrid_JednotkyPreRozpis, Qt::Key_P);
    testsupport::pressKey(f->DBGrid_JednotkyPreRozpis, Qt::Key_P);
    EXPECT_EQ(model(*f)->rowCount(), 2);
    // The line just added becomes the current one; the Delete further down relies on this and hits
    // the second line.
    EXPECT_EQ(f->DBGrid_JednotkyPreRozpis->currentIndex().row(), 1);
    EXPECT_TRUE(f->BitBtn_Edit->isEnabled());
    EXPECT_EQ(rozpisy(j), (QStringList{QStringLiteral("10 2 20 0"), QStringLiteral("10 2 20 0")}));

    // The PDP box of the first line: that line's VAT row follows.
    const int pdp = model(*f)->fieldIndex(QStringLiteral("PrenesDanPov"));
    // Both lines and both VAT rows hold equal figures here, so only the link between a line and
    // its row can pick the right one.
    ASSERT_TRUE(model(*f)->setData(model(*f)->index(0, pdp), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(rozpisy(j), (QStringList{QStringLiteral("10 2 20 1"), QStringLiteral("10 2 20 0")}));

    // Delete asks; the current line and its own VAT row go.
    f->DBGrid_JednotkyPreRozpis->setFocus();
    // Empties the record of shown messages, so that the check after the key sees the question
    // alone.
    db.takeShown();
    // The answer is queued before the key is pressed, because the question is asked and answered
    // while the key is handled.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    testsupport::pressKey(f->DBGrid_JednotkyPreRozpis, Qt::Key_Delete);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("question: Skutočne vymazať záznam?")});
    EXPECT_EQ(model(*f)->rowCount(), 1);
    // The row left is the one with PDP set, so the second line took its own VAT row with it and
    // not the first row of equal base.
    EXPECT_EQ(rozpisy(j), QStringList{QStringLiteral("10 2 20 1")});

    db.messages().service().pushAnswer(ui::Answer::Yes);
    f->BitBtn_Vymazat->click();
    EXPECT_EQ(model(*f)->rowCount(), 0);
    EXPECT_TRUE(rozpisy(j).isEmpty());
    EXPECT_FALSE(f->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(f->BitBtn_Vymazat->isEnabled());
    // Lines were added, ticked and deleted, but no save ran, so both database tables are still
    // empty.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbJednotkyPreRozpis")).toInt()
                  + db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(),
              0);

    // Esc in the grid: the next editor's first check is skipped, the form stays.
    testsupport::pressKey(f->DBGrid_JednotkyPreRozpis, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    // The flag is static and would outlast this test, so it is reset before another test opens the
    // real editor.
    TFAddEditJednotliveRozpisy::setPreskocitKontrolu(false);
}

// On a fixture document, the real line editor adds a line and changes
// another; their VAT rows, links and totals stay in step, and the save of
// the invoice writes all of it.
TEST_F(JednotliveRozpisyTest, TheLineEditorAddsAndChangesLinesThatTheInvoiceSaves)
{
    vlozit(1, "Tovar", 100, 20, 11);
    // Without a callback, adding and editing open the real TFAddEditJednotliveRozpisy dialog.
    JednotkyFaktury j(&owner);
    auto f = otvorit(j);

    // The handler is registered before the click, since the dialog opens, is filled in and closes
    // within click().
    testsupport::answerDialog([&](QDialog& dialog) {
        auto& d = dynamic_cast<TFAddEditJednotliveRozpisy&>(dialog);
        testsupport::showActive(&d);
        d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QStringLiteral("20")));
        // The same order inside the dialog: the choice of rate 41 is prepared before the button
        // that opens the list.
        testsupport::answerListPicker(QStringLiteral("ID"), 41);
        d.BitBtn_Dph->click();
        testsupport::leaveEdit(d.Edit_NazovPolozky, QStringLiteral("Služba"), d.Edit_Mnozstvo);
        testsupport::leaveEdit(d.Edit_Mnozstvo, QStringLiteral("2"), d.Edit_JednotkovaCena);
        // The price is typed with a decimal comma and read as 10.5. Quantity 2 gives a base of 21,
        // and 20 % of that is VAT 4.2.
        testsupport::leaveEdit(d.Edit_JednotkovaCena, QStringLiteral("10,5"), d.BitBtn_Ulozit);
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
    });
    f->BitBtn_Pridat->click();
    EXPECT_EQ(model(*f)->rowCount(), 2);
    EXPECT_EQ(rozpisy(j), (QStringList{QStringLiteral("100 20 20 0"), QStringLiteral("21 4.2 20 0")}));

    // Selects the first line explicitly, because adding a line moves the current row to the new
    // one.
    f->DBGrid_JednotkyPreRozpis->setCurrentIndex(model(*f)->index(0, 2));
    testsupport::answerDialog([&](QDialog& dialog) {
        auto& d = dynamic_cast<TFAddEditJednotliveRozpisy&>(dialog);
        testsupport::showActive(&d);
        // Only the quantity changes: 3 × 100 gives base 300 and VAT 60. With the added line the
        // totals are 321.00 and 64.20.
        testsupport::leaveEdit(d.Edit_Mnozstvo, QStringLiteral("3"), d.BitBtn_Ulozit);
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
    });
    f->BitBtn_Edit->click();
    EXPECT_EQ(rozpisy(j), (QStringList{QStringLiteral("300 60 20 0"), QStringLiteral("21 4.2 20 0")}));
    const JednotkyFaktury::Sucty s = j.setVypocitaneUdaje();
    EXPECT_EQ(s.spoluBezDph, QStringLiteral("321.00"));
    EXPECT_EQ(s.dph, QStringLiteral("64.20"));
    EXPECT_TRUE(j.hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod());
    // The form goes before the save; the lines and VAT rows live in j, which writes them without
    // the grid.
    f.reset();

    db::Script script;
    j.AdsTableJednotkyPreRozpisPost(script, QStringLiteral("7"));
    j.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
    TDM_AdsConn::instance().adsConnExecute2(script);
    // The changed line keeps ID 1 and the new one gets 2, the next free ID; its VAT row likewise
    // gets 12 after 11.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ID || ':' || NazovPolozky || ':' || Mnozstvo || ':' || CenaBezDPH"
                                      " || ':' || SumaDPH, ' ') FROM (SELECT * FROM tbJednotkyPreRozpis ORDER BY ID)"))
                  .toString(),
              QStringLiteral("1:Tovar:3.0:300.0:60.0 2:Služba:2.0:21.0:4.2"));
    // Rate ID 41 on row 12 shows that the choice made in the picker reached the saved VAT row.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ID || ':' || ZakladDane || ':' || SumaDPH || ':' || SadzbaDPHID,"
                                      " ' ') FROM (SELECT * FROM tbRozpisDPH ORDER BY ID)"))
                  .toString(),
              QStringLiteral("11:300.0:60.0:41 12:21.0:4.2:41"));
}

} // namespace
