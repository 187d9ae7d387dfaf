/*
 * Drives the year-end closing form against the test database and compares what it computes with
 * figures worked out by hand. A list of Ucet goes through kniha, which lets ucet write both chart
 * tables. ukazat then shows the form, which computes on being shown, and dennik, ulozene, konecny
 * and osnova turn journals, stored columns, grid and chart into text. The order matters: the books
 * have to stand before the form is shown, and the journals have to be read before it is confirmed,
 * because confirming removes their temporary tables. The verdict is static and outlives each form,
 * so tests read it without an instance.
 */
#include "UzatOtvorUct.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ListForm.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "TlacoveZostavy.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Stands in the global namespace because gtest finds it by argument-dependent lookup and QString
// lives there; inside the anonymous namespace below it would not be found. It makes a failed
// comparison print readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::FormTest;

// One account of the books: its synthetic account (also its ID in both
// chart tables, analytic account 000) and its year-end balance, debit
// positive.
struct Ucet {
    int synt;
    double zostatok;
};

// Two fixed decimals let amounts be compared as text without rounding noise, and a null stays
// apart from 0.00, so a column that was never filled cannot pass for a zero balance.
QString suma(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("null") : worktable::formatFloat(v.toDouble(), QStringLiteral("#0.00"));
}

// The chart rows are written directly, with the period columns as the
// year's closing check leaves them: MaDat12/Dal12 the balance by side, the
// closing movement (period 13) the balance reversed below 700, the opening
// movement (period 14) the closing one reversed below 500.
class UzatOtvorUctTest : public FormTest {
protected:
    // Derives all six period columns from the one signed balance. For 211 with 100: MaDat12 100,
    // so Dal13 100, so MaDat14 100. For 601 with -500: Dal12 500 and MaDat13 500, while period 14
    // stays zero, as result accounts do not open again. From 700 up both movements stay zero,
    // because the form has to compute those itself.
    void ucet(int synt, double zostatok, const char* druh = "A")
    {
        const double maDat12 = zostatok > 0 ? zostatok : 0.0;
        const double dal12 = zostatok < 0 ? -zostatok : 0.0;
        const double maDat13 = synt < 700 ? dal12 : 0.0;
        const double dal13 = synt < 700 ? maDat12 : 0.0;
        const double maDat14 = synt < 500 ? dal13 : 0.0;
        const double dal14 = synt < 500 ? maDat13 : 0.0;
        // The number row goes in first because the chart row refers to it through RozpUct_FK; both
        // get the synthetic number as ID, so the tests can look an account up by its number.
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                {synt, QString::number(synt)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat12, Dal12, MaDat13,"
                               " Dal13, MaDat14, Dal14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {synt, synt, QStringLiteral("Účet %1").arg(synt), QLatin1String(druh), maDat12, dal12, maDat13, dal13,
                 maDat14, dal14});
    }

    // The books given, 431 when they have none, and the closing accounts;
    // 702 carries columns an earlier closing left behind.
    void kniha(const QList<Ucet>& ucty)
    {
        // Remembers whether the caller gave 431 a balance of its own; adding it again
        // unconditionally would insert a second account with the same ID.
        bool ma431 = false;
        for (const Ucet& u : ucty) {
            ucet(u.synt, u.zostatok);
            ma431 = ma431 || u.synt == 431;
        }
        if (!ma431)
            ucet(431, 0);
        // Druh is "U" for these three, and their balance is zero: whatever movement they show
        // later comes from the computation.
        for (int synt : {701, 702, 710})
            ucet(synt, 0, "U");
        // If the closing added to these leftovers instead of clearing them, 702 would end with
        // 203.00 instead of 200.00 as its period 13 debit in the profit case below.
        db.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat12 = ?, MaDat13 = ?, Dal14 = ? WHERE ID = ?"),
                {7.0, 3.0, 5.0, 702});
    }

    // The form shown as the driver shows it: the computation has run.
    std::unique_ptr<TFUzatOtvorUct> ukazat()
    {
        // The caller owns the form. It comes back also when the computation failed, so a test that
        // relies on figures has to ask vypocitane first. The events are processed once more so
        // that work queued by the activation is done before anyone looks.
        auto form = std::make_unique<TFUzatOtvorUct>();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // A journal as "<Cislo> <debit> <credit> <amount>", accounts by ID, "-"
    // for none.
    QStringList dennik(const WorkTable* t)
    {
        // Reads in rowid order, the order of insertion, so the expected lists also fix the
        // sequence of the entries. An account ID of -1 stands for an empty side and becomes "-".
        // The table is read through the form's own WorkTable, so the form has to be alive and its
        // tables still present.
        QStringList out;
        auto ucet = [](const QVariant& v) { return v.toLongLong() == -1 ? QStringLiteral("-") : v.toString(); };
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName())))
            out << QStringList{r.value("Cislo").toString(), ucet(r.value("Uct_UctOsn_FK")),
                               ucet(r.value("Pr_UctOsn_FK")), suma(r.value("CiastkaFloat"))}
                       .join(QLatin1Char(' '));
        return out;
    }

    // The period columns stored for an account: MaDat12 … Dal14.
    QString ulozene(int id)
    {
        // Reads the database and not the form, so it shows what was really stored. An account
        // without a row gives "missing", which no expected text equals, instead of a crash on an
        // empty list.
        const QList<QVariantMap> r =
            db.rows(QStringLiteral("SELECT MaDat12, Dal12, MaDat13, Dal13, MaDat14, Dal14 FROM tbUctOsnova "
                                   "WHERE ID = ?"),
                    {id});
        if (r.isEmpty())
            return QStringLiteral("missing");
        QStringList cells;
        for (const char* c : {"MaDat12", "Dal12", "MaDat13", "Dal13", "MaDat14", "Dal14"})
            cells << suma(r.front().value(QLatin1String(c)));
        return cells.join(QLatin1Char(' '));
    }

    // The final balance the grid shows for an account: "zMaDat zDal".
    static QString konecny(const TFUzatOtvorUct& form, int id)
    {
        // Searches by ID because the grid is ordered by account, so the row number says nothing
        // about the ID. It reads the model's values, before any formatting by the view.
        const ui::WorkTableModel* m = form.model();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->value(row, QStringLiteral("ID")).toInt() == id)
                return suma(m->value(row, QStringLiteral("zMaDat"))) + QLatin1Char(' ')
                       + suma(m->value(row, QStringLiteral("zDal")));
        return QStringLiteral("missing");
    }

    // Every chart row, every column, as text (doubles to the last bit).
    QStringList osnova()
    {
        // Takes every column, so a change in one the closing should not touch shows up too.
        // QVariantMap iterates by key, which gives each row the same column order and makes two
        // snapshots comparable.
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbUctOsnova ORDER BY ID"))) {
            QStringList cells;
            for (auto it = r.constBegin(); it != r.constEnd(); ++it)
                cells << it.key() + QLatin1Char('=') + (it->isNull() ? QStringLiteral("null") : it->toString());
            out << cells.join(QLatin1Char(';'));
        }
        return out;
    }
};

// The closing entries against 702 and 710 numbered from 1, the opening
// entries against 701 from 0, the year's result on 431 (which opens with its
// own balance too), the closing accounts' columns stored, nothing left over.
TEST_F(UzatOtvorUctTest, ClosesAndOpensTheBooks)
{
    // One set of books with the expected closing journal (j97), opening journal (j98), stored
    // columns and final balance of 431.
    struct Case {
        const char* name;
        QList<Ucet> ucty;
        QStringList j97;
        QStringList j98;
        QStringList ulozene; // 431, 701, 702, 710
        QString konecny431;
    };
    // Traced for "profit 200": 211 closes as 702/211 200 and opens as 211/701 200. Account 710
    // gets 300 on debit from 501 and 500 on credit from 601, so 200 is missing on its debit side:
    // "6 710 - 200.00", with 702 taking the same 200 on credit. In the opening, 431 receives that
    // 200 on credit. With a result of zero the balancing lines are still written, with 0.00. When
    // 431 has its own 1000 on credit, it opens with 1000 + 200 = 1200.
    const Case cases[] = {
        {"211 and 411",
         {{211, 100}, {411, -100}},
         {"1 702 211 100.00", "2 411 702 100.00", "3 431 702 0.00", "4 702 - 0.00", "5 710 - 0.00"},
         {"0 211 701 100.00", "1 701 411 100.00", "2 431 701 0.00", "3 701 - 0.00", "4 431 - 0.00"},
         {"0.00 0.00 0.00 0.00 0.00 0.00", "0.00 0.00 0.00 0.00 100.00 100.00", "0.00 0.00 100.00 100.00 0.00 0.00",
          "0.00 0.00 0.00 0.00 0.00 0.00"},
         "0.00 0.00"},
        {"profit 200",
         {{211, 200}, {501, 300}, {601, -500}},
         {"1 702 211 200.00", "2 431 702 0.00", "3 710 501 300.00", "4 601 710 500.00", "5 - 702 200.00",
          "6 710 - 200.00"},
         {"0 211 701 200.00", "1 431 701 0.00", "2 701 - 200.00", "3 - 431 200.00"},
         {"0.00 0.00 0.00 0.00 0.00 200.00", "0.00 0.00 0.00 0.00 200.00 200.00", "0.00 0.00 200.00 200.00 0.00 0.00",
          "0.00 0.00 500.00 500.00 0.00 0.00"},
         "0.00 200.00"},
        {"zero result with turnovers",
         {{211, 50}, {411, -50}, {501, 300}, {601, -300}},
         {"1 702 211 50.00", "2 411 702 50.00", "3 431 702 0.00", "4 710 501 300.00", "5 601 710 300.00",
          "6 702 - 0.00", "7 710 - 0.00"},
         {"0 211 701 50.00", "1 701 411 50.00", "2 431 701 0.00", "3 701 - 0.00", "4 431 - 0.00"},
         {"0.00 0.00 0.00 0.00 0.00 0.00", "0.00 0.00 0.00 0.00 50.00 50.00", "0.00 0.00 50.00 50.00 0.00 0.00",
          "0.00 0.00 300.00 300.00 0.00 0.00"},
         "0.00 0.00"},
        {"431 with a balance of its own",
         {{211, 1200}, {431, -1000}, {501, 300}, {601, -500}},
         {"1 702 211 1200.00", "2 431 702 1000.00", "3 710 501 300.00", "4 601 710 500.00", "5 - 702 200.00",
          "6 710 - 200.00"},
         {"0 211 701 1200.00", "1 701 431 1000.00", "2 701 - 200.00", "3 - 431 200.00"},
         {"0.00 1000.00 1000.00 0.00 0.00 1200.00", "0.00 0.00 0.00 0.00 1200.00 1200.00",
          "0.00 0.00 1200.00 1200.00 0.00 0.00", "0.00 0.00 500.00 500.00 0.00 0.00"},
         "0.00 1200.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same account IDs, so both tables are emptied before the next books
        // are written.
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        kniha(c.ucty);
        // Taken before the form exists, as the reference for the later check that an ordinary
        // account keeps its columns.
        const QString ulozene211 = ulozene(211);

        std::unique_ptr<TFUzatOtvorUct> form = ukazat();

        EXPECT_TRUE(db.takeShown().isEmpty());
        // Stops here on a failed computation, since the journals read next would be of no use.
        ASSERT_TRUE(form->vypocitane());
        EXPECT_EQ(dennik(form->tb2), c.j97);
        EXPECT_EQ(dennik(form->tb3), c.j98);
        EXPECT_EQ((QStringList{ulozene(431), ulozene(701), ulozene(702), ulozene(710)}), c.ulozene);
        EXPECT_EQ(ulozene(211), ulozene211); // the check's columns of the other accounts
        EXPECT_EQ(konecny(*form, 431), c.konecny431);
        // The balances in each case add up to zero, for example 1200 - 1000 + 300 - 500, so no
        // difference is left to show.
        EXPECT_EQ(form->Edit_Rozdiel->text(), QStringLiteral("0.00"));
        EXPECT_TRUE(form->BitBtn_Ulozit->isEnabled());

        form->BitBtn_Ulozit->click();
        EXPECT_TRUE(TFUzatOtvorUct::getZavierkaUspesna());
        // The form still exists at this point, so it is the click that has to drop the grid's
        // table, the chart's working table and both journals, not the destructor.
        for (const QString& name : {CGlobalVar::instance().getTempUzatOtvorUctAdsTableName(),
                                    CGlobalVar::instance().getTempUctOsnPriZavierkeAdsTableName(),
                                    CGlobalVar::instance().getTempUctovDennikovUzav702710AdsTableName() + "97",
                                    CGlobalVar::instance().getTempUctovDennikovUzav702710AdsTableName() + "98"})
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = ?"), {name}).toInt(),
                      0)
                << name.toStdString();
    }
}

// The computation stores what it reads from: shown again over the stored
// columns it reaches the same journals and columns.
TEST_F(UzatOtvorUctTest, SecondComputationGivesTheSameFigures)
{
    kniha({{211, 1200}, {431, -1000}, {501, 300}, {601, -500}});
    // Collects both journals, the stored columns of every account in the chart and the difference,
    // so a drift anywhere between the two runs is seen, not just on the closing accounts.
    auto figures = [this](const TFUzatOtvorUct& form) {
        QStringList out = dennik(form.tb2) + dennik(form.tb3);
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID FROM tbUctOsnova ORDER BY ID")))
            out << r.value("ID").toString() + QLatin1Char(':') + ulozene(r.value("ID").toInt());
        return out << form.Edit_Rozdiel->text();
    };
    std::unique_ptr<TFUzatOtvorUct> first = ukazat();
    // Has to be taken while the first form is open, because the journals are reached through its
    // tb2 and tb3.
    const QStringList before = figures(*first);
    // Ends the first form without confirming. The columns it stored stay in the chart, and the
    // second form computes over them; adding instead of replacing would double the figures of 701,
    // 702 and 710.
    first->BitBtn_CancelClick();
    first.reset();

    std::unique_ptr<TFUzatOtvorUct> second = ukazat();
    EXPECT_EQ(figures(*second), before);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// A step that fails leaves the chart as it was, shows why, keeps the form
// open and "Pokračovať" disabled.
TEST_F(UzatOtvorUctTest, AFailingStepWritesNothing)
{
    // change is the SQL that spoils otherwise valid books; shown and where are fragments the one
    // error box has to contain.
    struct Case {
        const char* name;
        const char* change;
        const char* shown; // parts of the error box: why and where
        const char* where;
    };
    // The cases fail at different depths: while the chart is being written, while the closing
    // accounts are looked up, while the first journal is built, and already while the grid's table
    // is filled. Removing only the number rows of 701 and 710 is enough to make them missing,
    // although their chart rows remain; the message names both.
    const Case cases[] = {
        // The last account written, after the closing accounts were cleared.
        {"update refused",
         "CREATE TRIGGER tstBlok BEFORE UPDATE OF MaDat13 ON tbUctOsnova WHEN NEW.ID = 601 "
         "BEGIN SELECT RAISE(ABORT, 'zablokované'); END",
         "zablokované", "TFUzatOtvorUct.updateUctOsn"},
        {"no 702", "DELETE FROM tbUctOsnova WHERE ID = 702",
         "chýba účet 702/000. Účty 431/000, 701/000, 702/000 a 710/000 vytvorí kontrola ročnej uzávierky",
         "TFUzatOtvorUct.najstUcty"},
        {"no 701 and 710", "DELETE FROM tbRozpocUcty WHERE ID IN (701, 710)", "chýba účet 701/000, 710/000",
         "TFUzatOtvorUct.najstUcty"},
        {"an account that is no number", "UPDATE tbRozpocUcty SET SyntUcet = 'X1' WHERE ID = 211",
         "'X1/' is not a valid integer value", "TFUzatOtvorUct.createAdsTableTb2"},
        // The filler shows its own failure: a grid without every account
        // closes nothing.
        {"an amount that is no number", "UPDATE tbUctOsnova SET MaDat12 = 'abc' WHERE ID = 501", "EConvertError",
         "CControlTempTable.setAdsTmpTbUzatOtvorUct>> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A trigger outlives the case that created it and would make the later ones fail for the
        // wrong reason. IF EXISTS covers the first pass, where there is none yet.
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS tstBlok"));
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        kniha({{211, 200}, {501, 300}, {601, -500}});
        // The damage is done before the snapshot, so the snapshot includes it and the comparison
        // below sees only what the form changed.
        db.exec(QString::fromUtf8(c.change));
        const QStringList before = osnova();
        // Empties the record of shown messages, so the count of one below belongs to this form
        // alone.
        db.takeShown();

        std::unique_ptr<TFUzatOtvorUct> form = ukazat();

        const QStringList shown = db.takeShown();
        // An assertion and not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown.front().startsWith(QStringLiteral("ErrorBox: "))) << shown.front().toStdString();
        EXPECT_TRUE(shown.front().contains(QString::fromUtf8(c.shown))) << shown.front().toStdString();
        EXPECT_TRUE(shown.front().contains(QString::fromUtf8(c.where))) << shown.front().toStdString();
        // In SQLite, RAISE(ABORT) undoes just the refused statement and leaves the transaction
        // open with the earlier updates in it. Equal snapshots together with no open transaction
        // therefore mean that the form rolled the whole step back.
        EXPECT_EQ(osnova(), before);
        EXPECT_FALSE(db.conn().inTransaction());
        EXPECT_FALSE(form->vypocitane());
        EXPECT_TRUE(form->isVisible());
        for (QPushButton* b : {form->BitBtn_Ulozit, form->Button1, form->Button2, form->Button3, form->Button4})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(form->BitBtn_Cancel->isEnabled());
        // Calls the handler directly, because click() on a disabled button does nothing. Even
        // reached this way, it must not confirm a closing that was not computed.
        form->BitBtn_UlozitClick();
        EXPECT_FALSE(TFUzatOtvorUct::getZavierkaUspesna());
        form->BitBtn_Cancel->click();
    }
}

// "Pokračovať" confirms, "Prerušiť" and Escape do not: the computation set
// the verdict to false, whatever an earlier form left.
TEST_F(UzatOtvorUctTest, TheButtonsGiveTheVerdict)
{
    kniha({{211, 100}, {411, -100}});
    // Each refusal follows a confirmation, so a verdict of true left over from the form before
    // would be noticed.
    const struct {
        const char* name;
        bool verdict;
        int result;
    } cases[] = {
        {"Pokračovať", true, QDialog::Accepted},
        {"Escape", false, QDialog::Rejected},
        {"Pokračovať", true, QDialog::Accepted},
        {"Prerušiť", false, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFUzatOtvorUct> form = ukazat();
        // Checked before any button is used: from the second pass on, this may follow a true from
        // the previous form.
        EXPECT_FALSE(TFUzatOtvorUct::getZavierkaUspesna());
        // Escape goes to the grid and not to the form, which also covers the key getting from the
        // grid to the window. The buttons are found by object name, as the case names are their
        // captions.
        if (QLatin1String(c.name) == QLatin1String("Escape"))
            testsupport::pressKey(form->DBGrid_UzatOtvUct, Qt::Key_Escape);
        else
            form->findChild<QPushButton*>(QLatin1String(c.name) == QLatin1String("Prerušiť")
                                              ? QStringLiteral("BitBtn_Cancel")
                                              : QStringLiteral("BitBtn_Ulozit"))
                ->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), c.result);
        EXPECT_EQ(TFUzatOtvorUct::getZavierkaUspesna(), c.verdict);
    }
}

// Each print button opens the print dialog modally with its report key,
// caption and parameters; the form returns from it without computing again.
TEST_F(UzatOtvorUctTest, PrintButtonsOpenThePrintDialog)
{
    kniha({{211, 200}, {501, 300}, {601, -500}});
    std::unique_ptr<TFUzatOtvorUct> form = ukazat();
    // Kept to recognise a second computation. That would give equal rows, as
    // SecondComputationGivesTheSameFigures shows, so comparing rows alone would not reveal it; the
    // table object has to be the same one as well.
    const WorkTable* journal97 = form->tb2;
    const QStringList rows97 = dennik(form->tb2);
    // The journals' table names are this stem with "97" or "98" appended, and the print dialog has
    // to receive the full name along with the bare number.
    const QString stem = CGlobalVar::instance().getTempUctovDennikovUzav702710AdsTableName();
    const struct {
        QPushButton* button;
        const char* key;
        const char* caption;
        QStringList params;
    } cases[] = {
        {form->Button1, "PrehladUctovDennikByDennikUzav13", "Prehľad účtovného dennika", {"97", stem + "97"}},
        {form->Button2, "ObratovaPredvaha13", "Obratová predvaha", {""}},
        {form->Button3, "PrehladUctovDennikByDennikUzav14", "Prehľad účtovného dennika", {"98", stem + "98"}},
        {form->Button4, "ObratovaPredvaha14", "Obratová predvaha", {""}},
    };
    db.takeShown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QString key;
        QStringList params;
        QString title;
        // Answers the modal dialog in place of a user and copies its data out while it exists. The
        // handler holds references to variables of this pass, so the click below has to use it up
        // before the pass ends. Another kind of dialog leaves key empty and fails the comparison
        // without a bad cast.
        db.messages().service().pushDialogHandler([&](QDialog& d) {
            auto* dialog = qobject_cast<TFTlacoveZostavy*>(&d);
            if (dialog) {
                key = dialog->iniFileIndicator;
                params = dialog->notEditParams;
                title = dialog->windowTitle();
            }
            return int(QDialog::Rejected);
        });

        c.button->click();

        EXPECT_EQ(db.takeShownKinds(), QStringList{"TFTlacoveZostavy"});
        EXPECT_EQ(key, QLatin1String(c.key));
        EXPECT_EQ(params, c.params);
        // Just the ending is compared; what stands before the underscore is left open.
        EXPECT_TRUE(title.endsWith(QLatin1Char('_') + QString::fromUtf8(c.caption))) << title.toStdString();
        // Back in the form: shown again, it keeps what it computed.
        form->hide();
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(form->tb2, journal97);
        EXPECT_EQ(dennik(form->tb2), rows97);
    }
}

// The grid: its own table ordered by account, the titles, ID hidden, the
// amount titles right-aligned; the widths are kept in the INI file between
// openings; the layout follows the form's size.
TEST_F(UzatOtvorUctTest, GridShowsTheAccountsAndKeepsItsWidths)
{
    // 411 is given before 211, so the expected order cannot come from the order of insertion. The
    // other four accounts in the list are the ones kniha adds.
    kniha({{411, -100}, {211, 100}});
    std::unique_ptr<TFUzatOtvorUct> form = ukazat();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Uzatvorenie a otvorenie účtov ..."));
    EXPECT_EQ(form->size(), QSize(1084, 533));
    ASSERT_NE(form->model(), nullptr);
    EXPECT_EQ(form->model()->tableName(), CGlobalVar::instance().getTempUzatOtvorUctAdsTableName());
    EXPECT_EQ(testsupport::columnTexts(form->DBGrid_UzatOtvUct, QStringLiteral("suct")),
              (QStringList{"211/000", "411/000", "431/000", "701/000", "702/000", "710/000"}));
    EXPECT_EQ(testsupport::columnTexts(form->DBGrid_UzatOtvUct, QStringLiteral("MaDat12")).first(),
              QStringLiteral("100.00"));
    QStringList titles;
    for (int c = 0; c < form->model()->columnCount(); ++c)
        titles << form->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"ID", " SU/AU ", "ZostatKu12MaDat", "ZostatKu12Dal", "13.obdobieMaDat",
                                   "13.obdobieDal", "14.obdobieMaDat", "14.obdobieDal", "ZostatokMaDat",
                                   "ZostatokDal"}));
    EXPECT_TRUE(form->DBGrid_UzatOtvUct->isColumnHidden(0));
    // Columns 2 to 9 are the eight amounts. The value is masked because an alignment may carry a
    // vertical flag as well.
    for (int c = 2; c < 10; ++c)
        EXPECT_EQ(form->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                  int(Qt::AlignRight))
            << c;
    EXPECT_FALSE(form->Edit_Rozdiel->isEnabled());
    EXPECT_TRUE(form->Edit_Rozdiel->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->Label1->font().bold());

    // The grid panel leaves room for two rows of buttons; the difference
    // ends where the grid does.
    EXPECT_EQ(form->Panel_DBGrid->geometry(),
              QRect(0, 0, 1084 - 20, 533 - form->Button1->height() - form->Button3->height() - 40));
    EXPECT_EQ(form->BitBtn_Ulozit->y(), form->Panel_DBGrid->height());
    EXPECT_EQ(form->Button3->y(), form->Button1->y() + form->Button1->height());
    EXPECT_EQ(form->Edit_Rozdiel->geometry().right(), form->Panel_DBGrid->geometry().right());
    form->resize(900, 400);
    EXPECT_EQ(form->Panel_DBGrid->width(), 880);

    // A width unlikely to be a default, so finding it again proves that it was stored. Leaving by
    // cancel has to keep it too.
    form->DBGrid_UzatOtvUct->setColumnWidth(2, 222);
    form->BitBtn_Cancel->click();
    const ini::IniFile file(platform::programPath(QStringLiteral("INI/TbUzatOtvorUctColmunwidth.ini")));
    // Includes column 0, which is hidden. Qt reports a width of 0 for a hidden column, so storing
    // that figure as it is would fail here.
    for (int c = 0; c < 10; ++c)
        EXPECT_GT(file.readString(QStringLiteral("col%1").arg(c), QStringLiteral("Value")).toInt(), 0) << c;
    EXPECT_EQ(file.readString(QStringLiteral("col2"), QStringLiteral("Value")), QStringLiteral("222"));

    // A new form has to take the width from the INI file, as it shares no grid with the first.
    std::unique_ptr<TFUzatOtvorUct> again = ukazat();
    EXPECT_EQ(again->DBGrid_UzatOtvUct->columnWidth(2), 222);
}

} // namespace
