/*
 * Runs the list of unpaid received invoices on a small year database with three partners, five
 * invoices and two payments. The form copies the open invoices into a temporary work table, where
 * filtering and ticking take place; the payment order action then puts the IDs of the ticked rows
 * shown into the list kept by CGlobalVar and opens the order. That list, the form openers and the
 * master connection outlive a single test, so the fixture clears the list before and after each
 * one and removes the other two at the end. Closing the form must write the column widths, empty
 * the list and drop the work table.
 */
#include "NeuhradPrijateFakt.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "GridRoles.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "TFKnihaFaktur.h"
#include "WorkTableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Found by googletest because QString, like this function, is in the global namespace; inside the
// unnamed namespace below it would be missed.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kBanka = 5; // the bank journal the payments go through
// The # makes quotes necessary wherever the name stands in a statement; as a bound value it is
// passed without them.
const QString kTabulka = QStringLiteral("#TempNehradenePrijateFakturAdsTableName");
const QString kSirky = QStringLiteral("INI/TbNeuhradPrijateFaktColmunwidth.ini");

class NeuhradPrijateFaktTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().clearelectedDbGridRowList();
        // The payment order reads the payer from the master database.
        const QString master = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(createMasterDatabase(master));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{"Nazov", QStringLiteral("Účtovná firma s.r.o.")},
                                        {"Ico", QStringLiteral("12345678")},
                                        {"Iban", QStringLiteral("SK3112000000198742637541")},
                                        {"Bic", QStringLiteral("GIBASKBX")}});

        // The filter cases depend on these rows: bank codes 0900, 1100 and 0200, names that begin
        // with Slovak capitals and one with an apostrophe.
        db.exec(QStringLiteral(
            "INSERT INTO tbObchPart (ID, Nazov, Account, Code, Iban, Bic) VALUES"
            " (1, 'Čierny a syn s.r.o.', '1234567890', '0900', 'SK3109000000001234567890', 'GIBASKBX'),"
            " (2, 'Šťastný O''Brien a.s.', '2222222222', '1100', 'SK0611000000002222222222', 'TATRSKBX'),"
            " (3, 'Ďatelina spol.', '3333333333', '0200', 'SK0802000000003333333333', 'SUBASKBX')"));
        // Listed by number: 1 (20.25 paid), 2, 4; 3 is paid in full, 5 cancelled.
        faktura(1, "2024001", 1, 120.5, "0308");
        // The one invoice whose constant symbol does not begin with 03, which the filter on that
        // column uses.
        faktura(2, "2024002", 2, 60.0, "0008");
        faktura(3, "2024003", 3, 30.0, "0308");
        faktura(4, "2024004", 1, 45.5, "0308");
        faktura(5, "2024005", 2, 70.0, "0308", 1);
        // Leaves 120.5 - 20.25 = 100.25 open on invoice 1; the next payment covers invoice 3
        // exactly.
        platba(1, 1, 20.25);
        platba(2, 3, 30.0);
        db.takeShown();
    }

    void TearDown() override
    {
        CGlobalVar::instance().clearelectedDbGridRowList();
        ui::FormOpeners::instance().remove(QStringLiteral("TFNeuhradPrijateFakt"));
        DM_AdsMaster().adsDisconnect();
    }

    void faktura(int id, const char* cislo, int partner, double sumSDph, const char* ks, int storno = 0)
    {
        // 50 is the book of received invoices, the same number the book form is given in the last
        // test. The invoice number serves as the variable symbol as well, and VAT is a flat 10
        // with the rest as the base.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumBezDph, SumaDph, SumSDph,"
                               " VarSymb, SpecSymb, KonsSymb, ObchPartn_FK, Storno, Zalohova, OldYear)"
                               " VALUES (?, 50, ?, ?, ?, ?, ?, '', ?, ?, ?, 0, 0)"),
                {id, QString::fromLatin1(cislo), sumSDph - 10.0, 10.0, sumSDph, QString::fromLatin1(cislo),
                 QString::fromLatin1(ks), partner, storno});
    }

    // A payment through the bank journal, on the debit side: the triggers keep Uhrada.
    void platba(int id, int faktura, double ciastka)
    {
        // FaktKnih 50 and Fakt_FK together point to the paid invoice, while the Pr_ pair stays 0.
        // The bank journal is stored both as the entry's own journal and in CezKniha.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih,"
                               " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                               " VALUES (?, ?, ?, '2024-01-20', 'Úhrada', ?, 50, ?, 0, 0, ?, 0, 1)"),
                {id, kBanka, id, ciastka, faktura, kBanka});
    }

    static QStringList ids(const QTableView* grid) { return testsupport::columnTexts(grid, QStringLiteral("ID")); }

    static QList<qint32> vybrane() { return CGlobalVar::instance().getSelectedDbGridRowList(); }

    // Ticks through the model, the way a check box in the grid does. row is the position among the
    // rows shown at that moment and not the invoice ID: with no filter, row 2 is invoice 4.
    static void zaskrtnut(TFNeuhradPrijateFakt& form, int row)
    {
        ui::WorkTableModel* m = form.model();
        ASSERT_TRUE(m->setData(m->index(row, m->checkColumn()), Qt::Checked, Qt::CheckStateRole));
    }

    bool tabulkaExistuje()
    {
        // SQLite lists temporary tables in temp.sqlite_master, separately for each connection, so
        // the question has to go through the connection the form uses.
        return db.value(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table' AND name = ?"),
                        {kTabulka})
                   .toInt()
            > 0;
    }

    QStringList druhy() { return db.takeShownKinds(); }
};

TEST_F(NeuhradPrijateFaktTest, ListsTheUnpaidInvoicesWithTheAmountStillOpen)
{
    TFNeuhradPrijateFakt form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Neuhradené prijaté faktury"));
    QTableView* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid_PrijateFaktNeuhrad"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ids(grid), (QStringList{"1", "2", "4"}));
    // Despite its name the column holds what is still to be paid: 100.25 for invoice 1, whose
    // total is 120.5.
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("SumSDph")), (QStringList{"100.25", "60", "45.5"}));
    // The payer's reference joins the three symbols behind their marks. The specific symbol is
    // empty here, yet its /SS mark stays.
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("RefPlat")).first(),
              QStringLiteral("/VS2024001/SS/KS0308"));
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("Nazov")).first(), QStringLiteral("Čierny a syn s.r.o."));

    // The shown columns and their titles, in order.
    QStringList shown;
    // Field name and title are compared together and in sequence, so a moved, renamed or newly
    // shown column is noticed. The spaces inside the titles count too.
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown << m->headerData(c, Qt::Horizontal, ui::FieldNameRole).toString() + QLatin1Char('=')
                         + m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"SelectZoznam=Vybrať", "Cislo=Číslo        ", "Nazov=Názov                 ",
                                  "Account=Číslo účtu", "Code=Kód banky",
                                  "Iban=IBAN                              ", "Bic=BIC         ",
                                  "SumSDph=        Celkom", "VarSymb=Var.Symbol", "SpecSymb=Špec.Symbol",
                                  "KonsSymb=Konš.S.", "RefPlat=Referencia platiteľa              "}));
    // 12 of the 17 columns are shown; the other five are in the model but hidden.
    EXPECT_EQ(m->columnCount(), 17);
    const int suma = form.model()->fieldIndex(QStringLiteral("SumSDph"));
    // Tests the horizontal bit alone, so the vertical alignment may be anything.
    EXPECT_TRUE(Qt::Alignment(m->index(0, suma).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    EXPECT_TRUE(Qt::Alignment(m->headerData(suma, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    EXPECT_EQ(form.model()->checkColumn(), 0);
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    EXPECT_TRUE(form.Panel_hladat->isHidden());
    EXPECT_EQ(form.Button_Akcie->text(), QStringLiteral("Akcie"));
    EXPECT_EQ(form.CheckBox_OznVsetky->text(), QStringLiteral("označ/odoznač všetky"));
    EXPECT_EQ(form.Hromprkaznahr2->text(), QStringLiteral("Hrom. príkaz na úhr."));
    EXPECT_EQ(form.Filter2->text(), QStringLiteral("Filter"));
    EXPECT_TRUE(druhy().isEmpty());
}

TEST_F(NeuhradPrijateFaktTest, ATableLeftBehindIsReplaced)
{
    // The leftover table has a single column and a foreign row 99. Had the form kept it, 99 would
    // be listed or the other columns would be missing.
    db.exec(QStringLiteral("CREATE TEMP TABLE \"%1\" (ID INTEGER)").arg(kTabulka));
    db.exec(QStringLiteral("INSERT INTO temp.\"%1\" (ID) VALUES (99)").arg(kTabulka));
    TFNeuhradPrijateFakt form;
    EXPECT_EQ(ids(form.grid()), (QStringList{"1", "2", "4"}));
    EXPECT_TRUE(druhy().isEmpty());
}

TEST_F(NeuhradPrijateFaktTest, FilterIsAPrefixOfTheChosenColumn)
{
    TFNeuhradPrijateFakt form;
    // The three entries are the constant symbol, the bank code and the name, at 0, 1 and 2. The
    // name is chosen while the panel is still hidden, and opening the panel must keep that choice.
    form.ComboBox_SearchBy->setCurrentIndex(2);
    form.Filter2->trigger();
    EXPECT_FALSE(form.Panel_hladat->isHidden());
    EXPECT_EQ(form.Label_hladat->text(), QStringLiteral("Filter podľa:"));
    EXPECT_EQ(form.ComboBox_SearchBy->currentText(), QStringLiteral("Názov"));
    EXPECT_EQ(form.ComboBox_SearchBy->count(), 3);

    // The text has to stand at the beginning: "a" finds nothing although "Čierny a syn" contains
    // it. "0" gives invoices 1 and 4 through the code 0900; the partner with 0200 has no open
    // invoice. As a wildcard "_9" would match 0900, and the apostrophe in the name must not break
    // the query.
    const struct {
        const char* podla;
        const char* text;
        QStringList ids;
    } cases[] = {
        {"Kód banky", "09", {"1", "4"}},
        {"Kód banky", "1", {"2"}},
        {"Kód banky", "0", {"1", "4"}},
        {"Kód banky", "_9", {}}, // typed wildcards are plain characters
        {"Kód banky", "%", {}},
        {"Názov", "čIER", {"1", "4"}}, // any case, Slovak letters too
        {"Názov", "šťastný o'", {"2"}},
        {"Názov", "a", {}},
        {"Konš. symb.", "03", {"1", "4"}},
        {"Konš. symb.", "", {"1", "2", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.podla) + " " + c.text);
        // The column is chosen before the text is typed, because changing the entry empties the
        // text.
        form.ComboBox_SearchBy->setCurrentText(QString::fromUtf8(c.podla));
        form.Edit_hladat->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ids(form.grid()), c.ids);
    }

    // Another entry empties the text and so shows every row again.
    form.ComboBox_SearchBy->setCurrentIndex(1);
    form.Edit_hladat->setText(QStringLiteral("11"));
    // Makes sure the filter was in force, otherwise the full list checked next would prove
    // nothing.
    ASSERT_EQ(ids(form.grid()), QStringList{"2"});
    form.ComboBox_SearchBy->setCurrentIndex(0);
    EXPECT_TRUE(form.Edit_hladat->text().isEmpty());
    EXPECT_EQ(ids(form.grid()), (QStringList{"1", "2", "4"}));

    // The close button removes the filter and hides the panel.
    form.ComboBox_SearchBy->setCurrentIndex(1);
    form.Edit_hladat->setText(QStringLiteral("11"));
    form.Button_Hladat->click();
    EXPECT_TRUE(form.Panel_hladat->isHidden());
    EXPECT_EQ(ids(form.grid()), (QStringList{"1", "2", "4"}));
    EXPECT_TRUE(druhy().isEmpty());
}

// Ticks on rows the filter hides stay in the table but are not passed on.
TEST_F(NeuhradPrijateFaktTest, TickAllUnderAFilterPassesOnlyTheRowsShown)
{
    TFNeuhradPrijateFakt form;
    zaskrtnut(form, 1); // invoice 2, bank 1100
    form.Filter2->trigger();
    form.ComboBox_SearchBy->setCurrentIndex(1);
    form.Edit_hladat->setText(QStringLiteral("09"));
    ASSERT_EQ(ids(form.grid()), (QStringList{"1", "4"}));
    // The current row is set to the second one shown, so it can be seen that neither ticking all
    // nor the payment order moves it.
    ASSERT_TRUE(form.locate(QStringLiteral("ID"), 4));

    // click() is used because setChecked would change the box without sending the clicked signal.
    form.CheckBox_OznVsetky->click();
    EXPECT_TRUE(form.CheckBox_OznVsetky->isChecked());
    EXPECT_EQ(form.currentValue(QStringLiteral("ID")).toInt(), 4);
    EXPECT_TRUE(form.model()->isChecked(0));
    EXPECT_TRUE(form.model()->isChecked(1));

    QStringList log;
    // The payment order is modal, so the handler has to dismiss it before the trigger below can
    // return.
    testsupport::answerDialog([&log](QDialog& d) {
        log << d.objectName();
        d.reject();
    });
    form.Hromprkaznahr2->trigger();
    // Invoice 2 is still ticked in the work table, but the filter hides it and it is not handed
    // over.
    EXPECT_EQ(vybrane(), (QList<qint32>{1, 4}));
    EXPECT_EQ(log, QStringList{"FPrevodnyPrikaz"});
    EXPECT_EQ(form.currentValue(QStringLiteral("ID")).toInt(), 4);
    EXPECT_EQ(druhy(), QStringList{"TFPrevodnyPrikaz"});
    // Invoice 2 keeps its tick.
    EXPECT_EQ(db.value(QStringLiteral("SELECT SelectZoznam FROM temp.\"%1\" WHERE ID = 2").arg(kTabulka)).toInt(), 1);

    // Clearing them all clears only the rows shown as well.
    form.CheckBox_OznVsetky->click();
    EXPECT_FALSE(form.model()->isChecked(0));
    EXPECT_FALSE(form.model()->isChecked(1));
    // Read from the table itself, as the filtered model does not contain this row.
    EXPECT_EQ(db.value(QStringLiteral("SELECT SelectZoznam FROM temp.\"%1\" WHERE ID = 2").arg(kTabulka)).toInt(), 1);
}

TEST_F(NeuhradPrijateFaktTest, NothingTickedOpensNothing)
{
    TFNeuhradPrijateFakt form;
    // An ID from an earlier choice must not pass for one of this form: the list is emptied even
    // when no row is ticked.
    CGlobalVar::instance().addSelectedDbGridRowList(99); // left from elsewhere
    form.Hromprkaznahr2->trigger();
    EXPECT_TRUE(vybrane().isEmpty());
    EXPECT_TRUE(druhy().isEmpty());
}

TEST_F(NeuhradPrijateFaktTest, TickedRowsGoToThePaymentOrderInGridOrder)
{
    TFNeuhradPrijateFakt form;
    // Ticked from the bottom up, so the result 1, 4 shows that the sequence of the grid counts and
    // not that of the ticking.
    zaskrtnut(form, 2);
    zaskrtnut(form, 0);
    // The current row is one that is not ticked; it is not handed over, and the form must come
    // back to it.
    ASSERT_TRUE(form.locate(QStringLiteral("ID"), 2));

    QList<qint32> odovzdane;
    QStringList prijemcovia, sumy;
    testsupport::answerDialog([&](QDialog& d) {
        // Read while the order is open, which shows that the list was filled before the dialog
        // appeared.
        odovzdane = vybrane();
        const auto* grid = d.findChild<QTableView*>(QStringLiteral("DBGrid_Prijemca"));
        // Without the grid both lists stay empty and the comparisons after the dialog fail, so
        // nothing passes unnoticed.
        if (grid) {
            prijemcovia = testsupport::columnTexts(grid, QStringLiteral("Cislo"));
            sumy = testsupport::columnTexts(grid, QStringLiteral("SumSDph"));
        }
        d.reject();
    });
    form.Hromprkaznahr2->trigger();
    EXPECT_EQ(odovzdane, (QList<qint32>{1, 4}));
    EXPECT_EQ(prijemcovia, (QStringList{"2024001", "2024004"}));
    // The order receives the open amounts and not the invoice totals, and shows them with two
    // decimals: 45.50 where the list has 45.5.
    EXPECT_EQ(sumy, (QStringList{"100.25", "45.50"}));
    EXPECT_EQ(druhy(), QStringList{"TFPrevodnyPrikaz"});
    EXPECT_EQ(form.currentValue(QStringLiteral("ID")).toInt(), 2);
}

// Esc closes; closing empties the chosen IDs, writes the widths read at the
// start and drops the work table.
TEST_F(NeuhradPrijateFaktTest, EscClosesAndClosingCleansUp)
{
    {
        // The file has to exist before the form is made, because the widths are already applied by
        // the time its constructor returns.
        QDir().mkpath(db.folder().filePath(QStringLiteral("INI")));
        ini::IniFile sirky(db.folder().filePath(kSirky));
        sirky.writeInteger(QStringLiteral("col2"), QStringLiteral("Value"), 123);
    }
    TFNeuhradPrijateFakt form;
    EXPECT_EQ(form.grid()->columnWidth(2), 123);
    ASSERT_TRUE(tabulkaExistuje());
    form.grid()->setColumnWidth(3, 211);
    // Puts an ID into the shared list so that the close has something to empty.
    CGlobalVar::instance().addSelectedDbGridRowList(1);

    testsupport::answerDialog([](QDialog& d) {
        auto* f = d.findChild<TFNeuhradPrijateFakt*>();
        ASSERT_NE(f, nullptr);
        // The key goes to the grid, so Esc must work while the focus is in the table and not just
        // on the dialog.
        testsupport::pressKey(f->grid(), Qt::Key_Escape);
    });
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);
    EXPECT_EQ(druhy(), QStringList{"FNeuhradPrijateFakt"});
    EXPECT_FALSE(tabulkaExistuje());
    EXPECT_TRUE(vybrane().isEmpty());
    const ini::IniFile sirky(db.folder().filePath(kSirky));
    EXPECT_EQ(sirky.readInteger(QStringLiteral("col2"), QStringLiteral("Value")), 123);
    // The width changed while the form was open replaces the default, while column 2 keeps the
    // value read at the start.
    EXPECT_EQ(sirky.readInteger(QStringLiteral("col3"), QStringLiteral("Value")), 211);
    // 16 is the index of the last of the 17 columns, so the widths were written to the end.
    EXPECT_GT(sirky.readInteger(QStringLiteral("col16"), QStringLiteral("Value")), 0);
}

// A table that cannot be dropped (a statement is still reading it) fails
// the close; the failure names where it happened and is logged.
TEST_F(NeuhradPrijateFaktTest, AFailureWhileClosingNamesFormClose)
{
    TFNeuhradPrijateFakt form;
    {
        // SQLite refuses to drop a table while a SELECT on it is unfinished. The first next()
        // starts the reading, and the statement lives until the end of the block, so closeForm has
        // to be called inside it.
        db::Query citanie(db.conn(), QStringLiteral("SELECT ID FROM temp.\"%1\"").arg(kTabulka));
        ASSERT_TRUE(citanie.next());
        form.closeForm();
    }
    const QList<ui::ShownMessage> shown = db.messages().shown();
    // Exactly one message: the failure is reported once and not again by each caller on the way
    // up.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral(" >>TFNeuhradPrijateFakt.FormClose")))
        << shown[0].text.toStdString();
    // The log lies in the folder of the year database and must carry the same mark as the message.
    QFile log(db.folder().filePath(QStringLiteral("ErrorLogFile.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral(" >>TFNeuhradPrijateFakt.FormClose")));
}

// A fill that fails leaves none of the invoices to be ordered: the error is
// shown, the table dropped and the form does not open.
TEST_F(NeuhradPrijateFaktTest, FailedFillLeavesNoTableAndOpensNothing)
{
    // SQLite accepts text in a number column, so the update passes and the trouble comes later,
    // when the form reads invoice 2 while filling its table.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumBezDph = 'veľa' WHERE ID = 2"));
    TFNeuhradPrijateFakt form;
    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    // The message names the step that failed, the fill of the work table.
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("CControlTempTable.setAdsTablePrevodnyPrikaz>> ")))
        << shown[0].text.toStdString();
    // The reported error is dropped here, so the last check sees just what the later actions show.
    db.messages().service().clearShown();
    EXPECT_FALSE(tabulkaExistuje());
    EXPECT_FALSE(form.hasRows());
    // No dialog answer is prepared: execModal has to return at once without opening anything. The
    // two actions after it must likewise do nothing without a table.
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);
    form.Hromprkaznahr2->trigger();
    form.CheckBox_OznVsetky->click();
    EXPECT_TRUE(druhy().isEmpty());
}

TEST_F(NeuhradPrijateFaktTest, OpenedFromTheReceivedInvoicesBook)
{
    // Registers the form under the name the book asks for. It is made anew at each call and
    // destroyed on return, and it gives back an empty result because the book expects no choice
    // from it.
    ui::FormOpeners::instance().set(QStringLiteral("TFNeuhradPrijateFakt"), [](QWidget* owner, const QStringList&) {
        TFNeuhradPrijateFakt form(owner);
        form.execModal(owner);
        return ui::FormResult();
    });
    TFKnihaFaktur kniha;
    // With 50 the book shows received invoices, and its menu then offers the unpaid ones.
    kniha.setFakturDobropPrijVystav(50, false);
    ASSERT_TRUE(kniha.MenuItem_NeuhradFaktur->isVisible());
    ASSERT_TRUE(kniha.MenuItem_NeuhradFaktur->isEnabled());
    // Drops whatever opening the book has shown, so the list checked below starts empty.
    db.takeShown();

    // Both stay empty if the form is not found in the dialog, and the checks below then fail.
    QWidget* vlastnik = nullptr;
    QStringList riadky;
    testsupport::answerDialog([&](QDialog& d) {
        vlastnik = d.parentWidget();
        if (auto* f = d.findChild<TFNeuhradPrijateFakt*>())
            riadky = ids(f->grid());
    });
    kniha.MenuItem_NeuhradFaktur->trigger();
    EXPECT_EQ(druhy(), QStringList{"FNeuhradPrijateFakt"});
    // The book must be the parent of the dialog, which keeps the list above it and blocks it while
    // open.
    EXPECT_EQ(vlastnik, &kniha);
    EXPECT_EQ(riadky, (QStringList{"1", "2", "4"}));
    EXPECT_FALSE(tabulkaExistuje());
}

} // namespace
