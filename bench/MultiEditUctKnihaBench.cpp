// Editing 2,000 ticked journal entries at once, as the journal's "Edit" does
// it: the multiple-entry dialog loads and compares the entries, a new
// description is saved over all of them (checks, one UPDATE) and the
// journal refreshes their rows in its work table; against a bare
// "UPDATE ... WHERE ID IN" of the same description and a SELECT of the same
// rows. The year holds 100,000 entries; both sides fire the same triggers.
//
//   ratio     edit time / bare time, both measured in one run (goal: within 3)
#include "DbQuery.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "SQLCommandBase.h"
#include "GlobalVarU.h"
#include "TFMultiEditUctKniha.h"
#include "TFUctKniha.h"
#include "WidgetBenchMain.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 100000;
constexpr int kTicked = 2000; // journal 5 in January, the open month
const QString kMultiEdit = QStringLiteral("TFMultiEditUctKniha");

struct Fixture {
    testsupport::FormDb db;
    std::unique_ptr<testsupport::MasterYears> master;
    std::unique_ptr<TFUctKniha> journal;
    QString ids;

    Fixture()
    {
        master = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // 60 accounts, none of them an invoice or cash account; account 3 is 221.
        db.conn().exec(QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
            " INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) SELECT i, 200 + i * 7, '000' FROM n;"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) SELECT ID, ID, 'Účet', 'A'"
            " FROM tbRozpocUcty;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1),"
            " e(i, dennik, mesiac) AS (SELECT i, iif(i <= %2, 5, 1 + i % 9),"
            " iif(i <= %2, 1, iif(1 + i % 9 = 5, 2 + i % 11, 1 + i % 12)) FROM n)"
            " INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
            " HS, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
            " SELECT i, dennik, iif(i <= %2, 7, 1 + i % 700),"
            " date('2024-01-10', '+' || (mesiac - 1) || ' months'),"
            " strftime('%d.%m.%Y', date('2024-01-10', '+' || (mesiac - 1) || ' months')),"
            " iif(i <= %2, 'Zápis', 'Zápis číslo ' || i), 5, 3, iif(i % 5 = 0, 'H1', NULL),"
            " round((i % 10000) * 1.37 + 1, 2), 0, 0, 0, 0, 0, 0, mesiac FROM e;"
            "COMMIT;")
                           .arg(kEntries)
                           .arg(kTicked));
        ui::FormOpeners::instance().set(kMultiEdit, &TFMultiEditUctKniha::otvorit);
        journal = std::make_unique<TFUctKniha>();
        journal->setFromDennikFK(5, QStringLiteral("Banka"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        const int tick = journal->model()->checkColumn();
        for (int row = 0; row < journal->model()->rowCount(); ++row)
            journal->model()->setData(journal->model()->index(row, tick), Qt::Checked, Qt::CheckStateRole);
        ids = journal->getIdListString();
        db.takeShown();
    }
    ~Fixture() { ui::FormOpeners::instance().remove(kMultiEdit); }

    qint64 loadNs = 0, saveNs = 0, refreshNs = 0;

    // The journal's Edit with the dialog answered: the description typed and saved.
    qint64 edit(int round, qint64* elapsedNs)
    {
        const QString popis = QStringLiteral("Nový popis %1").arg(round);
        QElapsedTimer timer;
        qint64 shown = 0, saved = 0;
        testsupport::answerDialog([&](QDialog& dialog) {
            shown = timer.nsecsElapsed();
            auto* d = static_cast<TFMultiEditUctKniha*>(&dialog);
            d->Edit_Popis->setText(popis);
            d->BitBtn_Ulozit->click();
            saved = timer.nsecsElapsed();
        });
        timer.start();
        journal->BitBtn_Edit->click();
        const qint64 all = timer.nsecsElapsed();
        *elapsedNs += all;
        loadNs += shown;
        saveNs += saved - shown;
        refreshNs += all - saved;
        return db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctovDennik WHERE Popis = ?"), {popis}).toLongLong();
    }

    // The same description by one bare UPDATE, then the rows read back.
    qint64 bare(int round, qint64* elapsedNs)
    {
        const QString popis = QStringLiteral("Holý popis %1").arg(round);
        QElapsedTimer timer;
        timer.start();
        db::Statement update = sqlcmd::updateMoreRows(QStringLiteral("tbUctovDennik"), ids,
                                                      {{QStringLiteral("Popis"), popis, sqlcmd::Kind::Text}});
        db.conn().execute(update);
        db::Statement select{QStringLiteral("SELECT * FROM tbUctovDennik WHERE ID IN (%1)"), {}, {}};
        select.sql = select.sql.arg(sqlcmd::idListPlaceholders(ids, select.positional));
        db::Query q = sqlcmd::openQuery(db.conn(), select);
        qint64 rows = 0;
        while (q.next())
            rows += q.asString(QStringLiteral("Popis")) == popis;
        *elapsedNs += timer.nsecsElapsed();
        return rows;
    }
};

void check(benchmark::State& state, qint64 rows)
{
    if (rows != kTicked)
        state.SkipWithError(("changed " + std::to_string(rows) + " entries").c_str());
}

// Both sides in one run, alternating, with their ratio (goal: within 3).
void BM_MultiEditToBareRatio(benchmark::State& state)
{
    Fixture f;
    if (f.ids.count(QLatin1Char(',')) + 1 != kTicked) {
        state.SkipWithError("the journal did not tick its 2,000 entries");
        return;
    }
    qint64 editNs = 0, bareNs = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        check(state, f.edit(round, &editNs));
        check(state, f.bare(round, &bareNs));
    }
    state.counters["edit_ms"] = double(editNs) / 1e6 / double(state.iterations());
    // Where the edit's time goes: the dialog's load, its save, the journal's refresh.
    state.counters["load_ms"] = double(f.loadNs) / 1e6 / double(state.iterations());
    state.counters["save_ms"] = double(f.saveNs) / 1e6 / double(state.iterations());
    state.counters["refresh_ms"] = double(f.refreshNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? double(editNs) / double(bareNs) : 0.0;
    const QStringList errors = f.db.takeShown().filter(QStringLiteral("ErrorBox"));
    if (!errors.isEmpty())
        state.SkipWithError(errors.first().toStdString().c_str());
}
BENCHMARK(BM_MultiEditToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
