// The offsets' rule, the marks of which entry posts which offset, their
// triggers and an older file's upgrade read the journal through indexes:
// no statement scans the journal, the offsets or the invoices, none reads a
// range of the journal where one offset's or one invoice's entries are
// meant, and none builds an index for one run.
#include "VzajomZapocTestSupport.h"

#include "DbConnection.h"
#include "QueryPlan.h"
#include "VzajomZapocPravidla.h"
#include "YearSchemaU.h"
#include "ZapoctyDennikaU.h"

#include <QRegularExpression>

#include <iostream>

namespace {

class VzajomZapocPlanyTest : public zapocet::ZapocetTest {};

TEST_F(VzajomZapocPlanyTest, EveryStatementOfTheMarksFindsItsRowsThroughAnIndex)
{
    db::Connection& conn = db.conn();
    zapocet(5, "0000000001", 1, 100, 100);
    riadok(1, 5, 10, 51, "0000000015", 100);
    riadok(2, 5, 20, 50, "0000000015", 100);

    struct Pripad {
        QString name;
        QString sql;
    };
    QList<Pripad> pripady;
    const auto zachytit = [&](const QString& name, const std::function<void()>& praca) {
        int i = 0;
        for (const QString& sql : testsupport::statementsRun(conn, praca)) {
            static const QRegularExpression dotaz(QStringLiteral("^\\s*(SELECT|UPDATE|DELETE|INSERT|WITH)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
            if (dotaz.match(sql).hasMatch() && sql.contains(QLatin1String("tbUctovDennik")))
                pripady << Pripad{QStringLiteral("%1 #%2").arg(name).arg(++i), sql};
        }
    };
    // The triggers' own statements, NEW and OLD as values.
    {
        db::Query q(conn, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE '%zapocet%'"));
        static const QRegularExpression riadok(QStringLiteral("\\b(NEW|OLD)\\.(\\w+)"));
        while (q.next()) {
            const QString sql = q.asString(1);
            const qsizetype od = sql.indexOf(QLatin1String(" BEGIN ")) + 7;
            const QString telo = sql.mid(od, sql.lastIndexOf(QLatin1String(" END")) - od).trimmed();
            pripady << Pripad{q.asString(0), QString(telo).replace(riadok, QStringLiteral(":\\1_\\2")).chopped(1)};
        }
        ASSERT_EQ(pripady.size(), 3);
    }
    zachytit(QStringLiteral("an invoice of a new offset"), [&] { vzajomzapocet::faktura(conn, 10, 0); });
    zachytit(QStringLiteral("an invoice of the offset edited"), [&] { vzajomzapocet::faktura(conn, 10, 5); });
    zachytit(QStringLiteral("the invoices a line may take"), [&] { vzajomzapocet::otvoreneFaktury(conn, 51, 1, 5); });
    zachytit(QStringLiteral("a lowered offset's postings"),
             [&] { vzajomzapocet::prezauctovane(conn, 5, {{10, 20000}, {20, 20000}}); });
    zachytit(QStringLiteral("a new set-off in the journal"), [&] {
        zapoctydennika::nezauctovane(conn, 51, 10, {0, 50, 20, 51, 10, 21, 40});
        zapoctydennika::nezauctovane(conn, 50, 20, {0, 50, 20, 51, 10, 21, 40});
    });
    zachytit(QStringLiteral("an edited set-off"),
             [&] { zapoctydennika::nezauctovane(conn, 51, 10, {7, 50, 20, 51, 10, 21, 40}); });
    // Triggers of an earlier version made anew, then an older file's upgrade.
    db.exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_zapocet_ins"));
    zachytit(QStringLiteral("earlier triggers made anew"), [&] { yearschema::doplnitZapoctyDennika(conn); });
    starsiSubor();
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                           " Pr_Fakt_FK, Ciastka, CezKniha) VALUES (1, 21, 1, '2024-03-10', 50, 20, 51, 10, 40, 21)"));
    zachytit(QStringLiteral("an older file's upgrade"), [&] { yearschema::doplnitZapoctyDennika(conn); });
    ASSERT_TRUE(maZnacky());

    static const QRegularExpression scan(
        QStringLiteral("^SCAN (zu|u|o|zr|zr1|zr2|zz|kf|tbUctovDennik|tbVzajomZapoc|tbVzajomZapocRozpis|tbKnihFaktur)( |$)"));
    // A range of the journal: only the marked entries, where every one is meant.
    static const QRegularExpression rozsah(QStringLiteral("^SEARCH (zu|u|o|tbUctovDennik) .*[<>]"));
    const QString vsetkyZnacky = QStringLiteral("USING INDEX ix_tbUctovDennik_VzajomZapoc_FK (VzajomZapoc_FK>?)");
    for (const Pripad& p : std::as_const(pripady)) {
        SCOPED_TRACE(p.name.toStdString());
        const db::Statement st{p.sql, {}, {}};
        const QList<testsupport::PlanStep> plan = testsupport::queryPlan(conn, st);
        const QString text = testsupport::planText(plan);
        EXPECT_EQ(testsupport::slowPlanSteps(conn, st, scan), QStringList()) << text.toStdString();
        for (const testsupport::PlanStep& s : plan)
            EXPECT_FALSE(rozsah.match(s.detail).hasMatch() && !s.detail.endsWith(vsetkyZnacky))
                << s.detail.toStdString() << " in " << text.toStdString();
        if (qEnvironmentVariableIsSet("PLANY"))
            std::cout << p.name.toStdString() << ": " << text.toStdString() << "\n";
    }
}

} // namespace
