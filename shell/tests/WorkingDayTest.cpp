// A working day's walk through the program, round after round: whatever a
// round opens it closes again, so after the first round (which fills what
// the program keeps for the session) nothing more stays alive.
#include "WorkingDayWalk.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"

#include <QDate>

#include <algorithm>

#include <gtest/gtest.h>

using namespace workingday;

namespace {

class WorkingDayTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        TForm1TestAccess::pripojit(form);
        form.nastavitPlatcuDPH(true);
        form.nastavitRozpocet(true);
        copyPrintFiles(QStringLiteral(MARLIT_SOURCE_DIR "/dist"), db.folder().path());
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                               " (1, '221', '000'), (2, '311', '000')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES"
                               " (1, 1, 'Banka', 'A'), (2, 2, 'Odberatelia', 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '05', 'Banka - VÚB', 0)"));
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, Ciastka, OldYear, UctNaMesiac_FK)"
                               " VALUES (1, 5, 1, '2024-01-10', '10.01.2024', 'Úhrada', 1, 2, 120, 0, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                               " VALUES (1, 'BU', 'Úhrada odberateľa', 1, 2)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Agro a.s.', '11111111')"));
        db.takeShown();
    }
    void TearDown() override { form.hide(); }

    TForm1 form;
};

// Enough rounds for a leak of one object a round to stand out from any
// cache that fills up in the first ones.
constexpr int kRounds = 10;
// What the year connection's statement cache holds at most.
constexpr int kKeptStatements = 100;

TEST_F(WorkingDayTest, RepeatedRoundsLeaveNothingMoreAlive)
{
    const QStringList run = walkOnce(form);
    const QStringList shown = db.takeShown();
    // The walk reaches every page, their editors and the previews.
    for (QAction* item : pageItems(form))
        EXPECT_TRUE(run.contains(item->objectName())) << item->objectName().toStdString() << " enabled "
                                                      << item->isEnabled();
    EXPECT_GE(shown.filter(QStringLiteral("preview: ")).size(), 10) << shown.join(QLatin1Char(10)).toStdString();
    const Alive first = alive(db.conn());
    EXPECT_EQ(first.busyStatements, 0);

    for (int round = 2; round <= kRounds; ++round) {
        EXPECT_EQ(walkOnce(form), run) << "round " << round;
        db.takeShown();
    }
    Alive last = alive(db.conn());
    // The connection keeps prepared statements for reuse, up to its cache's
    // bound; none beyond them may stay.
    EXPECT_LE(last.statements, std::max(first.statements, kKeptStatements));
    last.statements = first.statements;
    EXPECT_EQ(last, first);
}

} // namespace
