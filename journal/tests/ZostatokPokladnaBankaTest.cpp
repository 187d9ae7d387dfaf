// The balances of the cash and bank accounts after the open month, from the
// turnovers the journal's entries leave, and the two prints of the window.
#include "TFZostatokPokladnaBanka.h"

#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Key under which the print test registers a fake print dialog. TearDown removes it by the same
// constant, so the two cannot drift apart.
const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

// One journal entry against the account of a case: its month, its side
// (debit or credit of the case's account) and its amount.
struct Pohyb {
    // Month number, used both as an ID of tbUctObdMes and as the month of the entry's date.
    int mesiac;
    bool maDat;
    // Positive in all the cases; the direction is carried by maDat, not by a sign.
    double ciastka;
};

// One account with its opening balance and entries, and the row expected for it. All cases live in
// the database together, so each su/au pair must be unique or the lookups by "SU/AU" would mix
// them.
struct Pripad {
    const char* nazov;
    const char* su;
    const char* au;
    QVariant pocMaDat, pocDal;
    QList<Pohyb> pohyby;
    // ZMaDat and ZDal as the grid shows them; none: the account is not listed.
    std::optional<std::pair<const char*, const char*>> zobrazene;
};

// Accounts come from ucet(), entries from zauctovat(), and the open month is set last, before the
// window is given its journal by setDennikFK(), which is the call that loads the grid. Anything
// inserted after that call is not part of what the test reads.
class ZostatokPokladnaBankaTest : public testsupport::FormTest {
protected:
    void TearDown() override
    {
        // The registry is one shared instance that outlives the fixture, so a name left in it
        // would make the prints look available to a later test. Removal runs after each test,
        // including those that registered nothing.
        ui::FormOpeners::instance().remove(kTlacoveZostavy);
        for (const QStringList& print : {TFZostatokPokladnaBanka::tlacBanka(), TFZostatokPokladnaBanka::tlacPokladna()})
            ui::FormOpeners::instance().remove(ui::printNeed(print.constFirst()));
    }

    // Creates the account in both tables under one ID and returns it; zauctovat() then uses it as
    // the foreign key of either side of an entry. The two amounts are the opening debit and
    // credit, 0 unless given.
    qint64 ucet(const QString& su, const QString& au, const QVariant& maDat = 0.0, const QVariant& dal = 0.0)
    {
        // COALESCE makes the first ID 1 when the table is empty, where MAX alone gives NULL.
        const qint64 id = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, 'A', ?, ?)"),
                {id, id, su + QLatin1Char('/') + au, maDat, dal});
        return id;
    }

    void otvorenyMesiac(int mesiac)
    {
        // The comparison is evaluated for every row, so the chosen month gets 1 and all the others
        // 0 in one statement. The application's own variable must be set to the same month, or the
        // database and the window would disagree.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {mesiac});
        CGlobalVar::instance().setUctovanyMesiacID(mesiac);
    }

    // An entry posted in the month then open: the database stamps its month
    // and moves the turnovers of both accounts.
    void zauctovat(int mesiac, qint64 uct, qint64 prUct, double ciastka)
    {
        // Must come before the insert, which names no month column. The month stays open after the
        // call, so a test has to set the month it wants once its postings are done.
        otvorenyMesiac(mesiac);
        const qint64 id = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctovDennik")).toLongLong();
        // The month is padded to two digits: 3 gives 2024-03-15. The new ID also serves as the
        // entry's Cislo.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                               " Ciastka, OldYear, CezKniha) VALUES (?, 1, ?, ?, ?, ?, ?, 0, 1)"),
                {id, id, QStringLiteral("2024-%1-15").arg(mesiac, 2, 10, QLatin1Char('0')), uct, prUct, ciastka});
    }

    // "SU/AU" -> "ZMaDat ZDal" as the grid shows them.
    static QMap<QString, QString> zobrazene(const QTableView* grid)
    {
        const QStringList su = testsupport::columnTexts(grid, QStringLiteral("SyntUcet"));
        const QStringList au = testsupport::columnTexts(grid, QStringLiteral("AnalyUcet"));
        const QStringList maDat = testsupport::columnTexts(grid, QStringLiteral("ZMaDat"));
        const QStringList dal = testsupport::columnTexts(grid, QStringLiteral("ZDal"));
        QMap<QString, QString> out;
        for (int r = 0; r < su.size(); ++r)
            out.insert(su[r] + QLatin1Char('/') + au[r], maDat[r] + QLatin1Char(' ') + dal[r]);
        return out;
    }

    // Returns null when the menu or the action is missing; the caller must check before using it.
    static QAction* polozka(TFZostatokPokladnaBanka& form, const char* name)
    {
        auto* menu = form.findChild<QMenu*>(QStringLiteral("PM_DBgrid"));
        return menu ? menu->findChild<QAction*>(QLatin1String(name)) : nullptr;
    }
};

} // namespace

TEST_F(ZostatokPokladnaBankaTest, BalancesAfterTheOpenMonthFromTheJournalsEntries)
{
    // Traced for the open month 3: cash is 100 + 50 - 20 - 10 = 120 debit, April's 1000 and 7
    // being left out. For 222, 40 + 12.25 - 52.25 = 0. The bank has 4.5 debit against 10 + 30 = 40
    // credit, so 35.50 credit.
    const Pripad pripady[] = {
        {"cash 211/000: opening 100 debit, January +50 -20, March -10; April does not count", "211", "000", 100.0, 0.0,
         {{1, true, 50.0}, {1, false, 20.0}, {3, false, 10.0}, {4, true, 1000.0}, {4, false, 7.0}},
         std::make_pair("120.00", "0.00")},
        {"a balance of exactly 0 falls to the credit side", "222", "000", 40.0, 0.0,
         {{1, true, 12.25}, {2, false, 52.25}},
         std::make_pair("0.00", "0.00")},
        {"bank 221/001 with a credit balance of 35.50", "221", "001", 0.0, 10.0,
         {{2, true, 4.5}, {3, false, 30.0}},
         std::make_pair("0.00", "35.50")},
        {"receivables 311 never appear", "311", "000", 500.0, 0.0,
         {{1, true, 70.0}, {3, false, 20.0}},
         std::nullopt},
    };
    // The other side of every entry: an expense account, never listed.
    const qint64 naklady = ucet(QStringLiteral("518"), QStringLiteral("000"));
    for (const Pripad& p : pripady) {
        const qint64 id = ucet(QLatin1String(p.su), QLatin1String(p.au), p.pocMaDat, p.pocDal);
        // A debit entry puts the case's account first and the expense account opposite; a credit
        // entry swaps them.
        for (const Pohyb& h : p.pohyby)
            zauctovat(h.mesiac, h.maDat ? id : naklady, h.maDat ? naklady : id, h.ciastka);
    }
    // Fixes the month the balances are read for, whatever month the last posting of the last case
    // left open.
    otvorenyMesiac(3);

    // Both journals must give the same rows: the balances depend on the accounts and the month,
    // not on the journal.
    for (const char* dennik : {"1", "31"}) {
        SCOPED_TRACE(dennik);
        TFZostatokPokladnaBanka form;
        form.setDennikFK(QLatin1String(dennik));
        const QMap<QString, QString> shown = zobrazene(form.DBGrid_Zostatok);
        for (const Pripad& p : pripady) {
            SCOPED_TRACE(p.nazov);
            const QString key = QLatin1String(p.su) + QLatin1Char('/') + QLatin1String(p.au);
            // A missing account yields an empty string, which differs even from "0.00 0.00", so
            // the zero balance of 222 is proved to be listed.
            if (p.zobrazene)
                EXPECT_EQ(shown.value(key).toStdString(),
                          std::string(p.zobrazene->first) + ' ' + p.zobrazene->second);
            else
                EXPECT_FALSE(shown.contains(key)) << shown.value(key).toStdString();
        }
        // Three of the five accounts: 311 and 518 are left out. The count also catches an account
        // no case expects.
        EXPECT_EQ(shown.size(), 3);
    }
}

TEST_F(ZostatokPokladnaBankaTest, GridTitlesFixedColumnsAndEscCloses)
{
    ucet(QStringLiteral("211"), QStringLiteral("000"), 5.0);
    TFZostatokPokladnaBanka form;
    form.setDennikFK(QStringLiteral("1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zostatok"));

    QAbstractItemModel* model = form.DBGrid_Zostatok->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    // Compared with their trailing spaces, so trimming a title breaks the test.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("SU "), QStringLiteral("AU "), QStringLiteral("MáDať          "),
                                   QStringLiteral("Dal          ")}));
    EXPECT_FALSE(form.DBGrid_Zostatok->horizontalHeader()->sectionsMovable());

    int closed = 0;
    QObject::connect(&form, &QDialog::rejected, [&closed] { ++closed; });
    // The key goes to the grid, not to the dialog, so this also shows that the grid does not
    // swallow Escape.
    testsupport::pressKey(form.DBGrid_Zostatok, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(ZostatokPokladnaBankaTest, PrintsWaitForThePrintDialogThenPassTheirAccount)
{
    TFZostatokPokladnaBanka form;
    form.setDennikFK(QStringLiteral("1"));
    QAction* banka = polozka(form, "ZostatokBanka1");
    QAction* pokladna = polozka(form, "ZostatokPokladna1");
    ASSERT_TRUE(banka && pokladna);
    EXPECT_EQ(banka->text(), QStringLiteral("Zostatok-Banka"));
    EXPECT_EQ(pokladna->text(), QStringLiteral("Zostatok-Pokladňa"));
    EXPECT_FALSE(banka->isEnabled());
    EXPECT_FALSE(pokladna->isEnabled());

    QList<QStringList> calls;
    // The lambda refers to locals of this test, so it may run only while they live; it is
    // unregistered again before the end of the test.
    ui::FormOpeners::instance().set(kTlacoveZostavy, [&](QWidget* owner, const QStringList& args) {
        EXPECT_EQ(owner, &form);
        calls << args;
        return ui::FormResult{};
    });
    // Each print waits for its own key as well.
    EXPECT_FALSE(banka->isEnabled());
    // Registering the bank's key completes its pair of needs, dialog and print, while the cash
    // print still lacks its own key. The form is not called in between: the actions follow the
    // registry by themselves.
    ui::FormOpeners::instance().set(ui::printNeed(TFZostatokPokladnaBanka::tlacBanka().constFirst()),
                                    [](QWidget*, const QStringList&) { return ui::FormResult{}; });
    EXPECT_TRUE(banka->isEnabled());
    EXPECT_FALSE(pokladna->isEnabled());
    ui::FormOpeners::instance().set(ui::printNeed(TFZostatokPokladnaBanka::tlacPokladna().constFirst()),
                                    [](QWidget*, const QStringList&) { return ui::FormResult{}; });
    EXPECT_TRUE(pokladna->isEnabled());

    // Works only now that both actions are enabled, since triggering a disabled QAction does
    // nothing.
    banka->trigger();
    pokladna->trigger();
    const QString caption = QStringLiteral("Prehľad súčet dennika podľa čísla");
    // The order of the arguments is part of the contract: print name, caption, an empty string,
    // then the synthetic account, 221 for the bank and 211 for cash.
    EXPECT_EQ(calls, (QList<QStringList>{
                         {QStringLiteral("PrehladSucetBankaMaDatDalPodlaCisla"), caption, QString(), QStringLiteral("221")},
                         {QStringLiteral("PrehladSucetPokladnaMaDatDalPodlaCisla"), caption, QString(), QStringLiteral("211")},
                     }));

    // The bank's own key is still registered here, so losing the dialog alone is enough to disable
    // the print.
    ui::FormOpeners::instance().remove(kTlacoveZostavy);
    EXPECT_FALSE(banka->isEnabled());
}

TEST_F(ZostatokPokladnaBankaTest, AFailedLoadNamesTheWindow)
{
    // Dropped before the load so that its query fails; setDennikFK() is expected to let the
    // exception through to its caller.
    db.exec(QStringLiteral("DROP TABLE tbRozpocUcty"));
    TFZostatokPokladnaBanka form;
    try {
        form.setDennikFK(QStringLiteral("1"));
        // FAIL() records the failure and returns from the test; it throws nothing, so the handler
        // below cannot mistake it for the expected error.
        FAIL() << "the load did not fail";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("TFZostatokPokladnaBanka.ZostatkyNaUctoch")))
            << e.what();
    }
}
