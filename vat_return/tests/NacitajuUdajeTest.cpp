/*
 * Runs a return's two page fillers under a progress form and checks what is left in the row map,
 * on the screen and in the message log. runFillThread gets the fillers for pages 2 and 3 and a
 * closing callback; each filler receives a step function that moves the form's label on. Both
 * pages write into one MapaRiadkov, so the balance rows can be checked at the end. The cases cover
 * the form by itself, a scripted run, a real modal run and a query failing on either page.
 */
#include "NacitajuUdaje.h"
#include "VypocetDph2025.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "MessageService.h"
#include "WaitLimit.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dpdph;

namespace {

const QString kDpid = QStringLiteral("2020123456");
const QString kDic = QStringLiteral("1020304050");

// The progress form while it is up; null when none is.
TFNacitajuUdaje* zobrazenyPriebeh()
{
    // topLevelWidgets lists hidden windows too, so a result other than null means only that the
    // form exists; callers that need it on screen ask isVisible as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFNacitajuUdaje*>(w))
            return f;
    return nullptr;
}

class NacitajuUdajeTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The rows below belong to this invoice through TableID 50 = DennikCislo and TableInID 1 =
        // ID, and its posting date puts them inside jun.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZauct) "
                               "VALUES (1, 50, '1', '2024-06-10')"));
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH) "
                               "VALUES (1, 50, 1, '01', 100, 20), (2, 50, 1, '21', 0, 5)"));
    }

    Obdobie jun = obdobie(2024, QStringLiteral("06"), QString());
};

} // namespace

TEST(TFNacitajuUdajeForm, LayoutAndTheWorkingCycle)
{
    TFNacitajuUdaje f;
    EXPECT_EQ(f.size(), QSize(343, 151));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.Label_Title->text(), QStringLiteral("Načítajú sa údaje"));
    EXPECT_EQ(f.Panel_IamWork->parentWidget(), f.Panel2);
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_FALSE(f.closeProgram());

    // Four texts make the cycle, so the fifth step has to give the first one again. Trailing
    // spaces keep each text at 11 characters.
    QStringList kroky;
    for (int i = 0; i < 5; ++i) {
        f.stepIamWork();
        kroky << f.Panel_IamWork->text();
    }
    EXPECT_EQ(kroky, QStringList({"Pracujem   ", "Pracujem.  ", "Pracujem.. ", "Pracujem...", "Pracujem   "}));
    // A text outside the cycle must not stall it: the next step starts again from the text without
    // dots.
    f.Panel_IamWork->setText(QStringLiteral("iný text"));
    f.stepIamWork();
    EXPECT_EQ(f.Panel_IamWork->text(), QStringLiteral("Pracujem   "));
}

TEST(TFNacitajuUdajeForm, TimerClosesTheFormOnRequest)
{
    TFNacitajuUdaje f;
    f.show();
    bool zatvoreny = false;
    QEventLoop loop;
    // Connected before the close is requested, so that the signal cannot be missed. If only the
    // guard ends the loop, zatvoreny stays false and the test fails instead of hanging.
    QObject::connect(&f, &QDialog::finished, &loop, [&] {
        zatvoreny = true;
        loop.quit();
    });
    QTimer::singleShot(testsupport::kWaitLimitMs, &loop, &QEventLoop::quit); // a guard, not a measure
    f.setCloseProgram(true);
    loop.exec();
    EXPECT_TRUE(zatvoreny);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(NacitajuUdajeTest, FillsBothPagesAndCloses)
{
    MapaRiadkov m;
    VypocetDph2025 v(m);
    QStringList titulky;
    int zatvorene = 0;
    const bool ok = runFillThread(
        nullptr,
        [&](const std::function<void()>& krok) {
            v.fillTabSheet2(db.conn(), jun, kDpid, kDic, [&] {
                // The step comes first, so the label read next is the one this step has just set.
                // Three samples are enough to see it move.
                krok();
                if (titulky.size() < 3 && zobrazenyPriebeh())
                    titulky << zobrazenyPriebeh()->Panel_IamWork->text();
            });
        },
        [&](const std::function<void()>& krok) { v.fillTabSheet3(db.conn(), jun, kDpid, kDic, krok); },
        [&] { ++zatvorene; });

    EXPECT_TRUE(ok);
    EXPECT_EQ(m.text("Edit_DPIDStr2"), kDpid);
    EXPECT_EQ(m.text("Edit_r01"), "100.00");
    EXPECT_EQ(m.text("Edit_DicStr3"), kDic);
    EXPECT_EQ(m.text("Edit_r21"), "5.00");
    EXPECT_EQ(m.text("Edit_r32"), "15.00"); // B = r17 20 - r19 5
    EXPECT_EQ(m.text("Edit_r35"), "15.00");
    // The page fillers step the progress form that is up.
    EXPECT_EQ(titulky, QStringList({"Pracujem   ", "Pracujem.  ", "Pracujem.. "}));
    // The last callback belongs to the failure path; a successful fill leaves the return open.
    EXPECT_EQ(zatvorene, 0);
    EXPECT_EQ(db.takeShown(), QStringList({"TFNacitajuUdaje: "}));
    EXPECT_EQ(zobrazenyPriebeh(), nullptr);
}

// The real modal form, not scripted: it closes itself when the fill is done.
TEST_F(NacitajuUdajeTest, ModalFormClosesItselfAfterTheFill)
{
    // Unscripted, the form runs its own modal loop. The service is a shared instance, so scripting
    // is switched back on before the expectations.
    ui::MessageService::instance().setScripted(false);
    bool uviaznuty = false;
    QTimer guard; // a guard against a form that never closes, not a measure
    guard.setSingleShot(true);
    // Ending the dialog by force lets runFillThread return, and the flag turns the hang into an
    // ordinary failure.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        uviaznuty = true;
        if (TFNacitajuUdaje* f = zobrazenyPriebeh())
            f->done(QDialog::Rejected);
    });
    guard.start(20000);
    MapaRiadkov m;
    VypocetDph2025 v(m);
    bool videny = false;
    const bool ok = runFillThread(
        nullptr,
        [&](const std::function<void()>& krok) {
            // Sampled before the first query: the form has to be on screen already when the work
            // begins.
            videny = zobrazenyPriebeh() && zobrazenyPriebeh()->isVisible();
            v.fillTabSheet2(db.conn(), jun, kDpid, kDic, krok);
        },
        [&](const std::function<void()>& krok) { v.fillTabSheet3(db.conn(), jun, kDpid, kDic, krok); }, [] {});
    guard.stop();
    ui::MessageService::instance().setScripted(true);
    EXPECT_FALSE(uviaznuty);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(videny);
    EXPECT_EQ(m.text("Edit_r35"), "15.00");
    EXPECT_EQ(zobrazenyPriebeh(), nullptr);
}

// A failing query on either page: shown, the progress form closed, the
// return's form asked to close, the rows written so far kept.
TEST_F(NacitajuUdajeTest, FailureIsShownAndClosesTheReturn)
{
    for (int strana : {2, 3}) {
        // The copy is taken while the table still exists. On the second pass zaloha is already
        // there and the statement does nothing.
        db.conn().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS zaloha AS SELECT * FROM tbRozpisDPH"));
        if (strana == 2)
            db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
        // Old values act as markers: a row that still holds 7.00 or 8.00 was not written, while a
        // written one would show a new sum or 0.00.
        MapaRiadkov m;
        m.setText("Edit_r01", "7.00");
        m.setText("Edit_r20", "8.00");
        m.setText("Edit_DPIDStr3", "stará");
        VypocetDph2025 v2(m);
        VypocetDph2025 v3(m); // page 3 reads for itself
        int zatvorene = 0;
        // Stays -1 if the closing callback does not run, which tells that apart from closing with
        // nothing shown.
        int hlaseniPredZatvorenim = -1;
        const bool ok = runFillThread(
            nullptr,
            [&](const std::function<void()>& krok) {
                v2.fillTabSheet2(db.conn(), jun, kDpid, kDic, krok);
                // Dropped only after page 2 is complete, so that the failure falls on page 3
                // alone.
                if (strana == 3)
                    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
            },
            [&](const std::function<void()>& krok) { v3.fillTabSheet3(db.conn(), jun, kDpid, kDic, krok); },
            [&] {
                ++zatvorene;
                hlaseniPredZatvorenim = int(db.messages().shown().size());
            });

        EXPECT_FALSE(ok) << strana;
        EXPECT_EQ(zatvorene, 1) << strana;
        EXPECT_EQ(zobrazenyPriebeh(), nullptr) << strana;
        const QList<ui::ShownMessage> shown = db.messages().shown();
        // An assertion, because the lines below index both entries.
        ASSERT_EQ(shown.size(), 2) << strana;
        EXPECT_EQ(shown.at(0).kind, "TFNacitajuUdaje");
        EXPECT_EQ(shown.at(1).kind, "error");
        EXPECT_TRUE(shown.at(1).text.contains("no such table: tbRozpisDPH")) << qPrintable(shown.at(1).text);
        EXPECT_TRUE(shown.at(1).text.endsWith(QStringLiteral(">>TFDanPriTla2025.getSumFromRospisDPHByDanTyp - "
                                                             "Exception >>TMyThread.fillTabSheet%1")
                                                  .arg(strana)))
            << qPrintable(shown.at(1).text);
        EXPECT_EQ(hlaseniPredZatvorenim, 2) << "the error is shown before the return closes";
        // Each page writes its identification before its first sum, so that text is new even on
        // the page that fails.
        EXPECT_EQ(m.text("Edit_DPIDStr2"), kDpid);
        if (strana == 2) {
            EXPECT_EQ(m.text("Edit_r01"), "7.00");
            EXPECT_EQ(m.text("Edit_DPIDStr3"), "stará");
        } else {
            EXPECT_EQ(m.text("Edit_r01"), "100.00");
            EXPECT_EQ(m.text("Edit_DPIDStr3"), kDpid);
        }
        EXPECT_EQ(m.text("Edit_r20"), "8.00");
        // The next pass expects exactly two messages, and its page 2 needs the rows back to reach
        // 100.00.
        db.messages().service().clearShown();
        db.conn().exec(QStringLiteral("CREATE TABLE tbRozpisDPH AS SELECT * FROM zaloha"));
    }
}
