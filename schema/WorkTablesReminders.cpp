/*
 * Builds the work tables for payment reminders, for the invoices on them and for unpaid invoices
 * that can be picked. The bulk fills go through fillOrDrop, which drops the table when the fill
 * fails, and the invoice fills share one rule builder that also adds up the debt as rows are read.
 * That sum is collected in a local and reaches the caller's total only after a complete fill.
 * After a fill has returned false, the caller must not go on using the table.
 */
#include "WorkTablesReminders.h"

#include "DbQuery.h"
#include "WorkTableMerge.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The columns after the reminder's ID, copied by name.
const char* const kFaktura[] = {"Cislo", "SumSDph", "Uhrada", "VarSymb", "DatumSplat", "CisloDokladu", "Nazov"};

// A fill that fails takes its table with it: half a list, or a total of
// part of it, is never shown.
bool fillOrDrop(const char* method, WorkTable* tb1, const std::function<void()>& body)
{
    const bool ok =
        worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.%1>> ").arg(s(method)), [&] {
            // The check sits inside the guarded body, so a null table is reported in the same way
            // as a failing fill.
            requireTable(tb1);
            body();
        });
    // A null table also ends up here with ok false, hence the second test before the drop.
    if (!ok && tb1) {
        // The failure has already been reported, so an error from the drop is swallowed and the
        // caller still gets false.
        try {
            tb1->drop();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
    return ok;
}

// The invoice columns from the source (names as given), the debt added up
// while the rows are read; the caller takes the sum only after a full fill.
QList<FillRule> fakturaRules(const QStringList& source, double& sum)
{
    // The source list must hold seven names in the order of kFaktura, because the two lists are
    // matched by position only. The rules keep a reference to sum, so that variable has to live
    // until the fill has ended.
    QList<FillRule> rules;
    for (int i = 0; i < int(std::size(kFaktura)); ++i) {
        const QString target = s(kFaktura[i]);
        if (target == QLatin1String("SumSDph")) {
            const QString zdroj = source.at(i);
            // This relies on Uhrada standing directly after SumSDph in kFaktura; moving either one
            // would subtract the wrong column.
            const QString uhrada = source.at(i + 1);
            rules << computed(target, [&sum, zdroj, uhrada](const SourceRow& row) -> std::optional<QString> {
                // A row with SumSDph 120 and Uhrada 50 adds 70. An overpaid invoice adds a
                // negative amount and so lowers the total.
                sum += row.number(zdroj) - row.number(uhrada);
                return row.text(zdroj);
            });
        } else if (target == QLatin1String("DatumSplat")) {
            rules << copyDate(target, source.at(i));
        } else {
            rules << copy(target, source.at(i));
        }
    }
    return rules;
}

// The invoice's ID, from a source that has it (the rows of older reminders
// and some offers have none: the column stays empty).
FillRule faktFk(const QString& source = QStringLiteral("Fakt_FK"))
{
    return computed(s("Fakt_FK"), [source](const SourceRow& row) -> std::optional<QString> {
        // The column's presence is tested first, so isNull is not asked about a column the query
        // does not have.
        if (row.query().columnIndex(source) < 0 || row.isNull(source))
            return std::nullopt;
        return row.text(source);
    });
}

QStringList sameNames()
{
    // For sources whose columns are named like the table's; taking the names from kFaktura keeps
    // the order that fakturaRules needs.
    QStringList names;
    for (const char* c : kFaktura)
        names << s(c);
    return names;
}

} // namespace

QList<WorkColumn> WorkTablesReminders::upomienkyColumns()
{
    return {wcInteger(s("ID")),         wcString(s("Nazov"), 25),      wcInteger(s("Cislo")),
            wcString(s("NazovVyst"), 100), wcString(s("UlicaVyst"), 50), wcString(s("PscVyst"), 6),
            wcString(s("HoreText"), 800), wcString(s("DoleText"), 800),  wcString(s("Vybavuje"), 50),
            wcString(s("Tel"), 22),       wcString(s("ObecVyst"), 200),  wcString(s("IcoVyst"), 15),
            wcString(s("DicVyst"), 17),   wcString(s("NazovOdber"), 100), wcString(s("PscOdber"), 6),
            wcString(s("ObecOdber"), 200), wcString(s("IcoOdber"), 15)};
}

QList<WorkColumn> WorkTablesReminders::fakturaUpomienkaColumns()
{
    const QString money = QStringLiteral("#0.00");
    return {wcInteger(s("UpomID_FK")),     wcString(s("Cislo"), 10),    wcFloat(s("SumSDph"), money),
            wcFloat(s("Uhrada"), money),   wcString(s("VarSymb"), 10),  wcDate(s("DatumSplat")),
            wcString(s("CisloDokladu"), 50), wcString(s("Nazov"), 25), wcInteger(s("Fakt_FK"))};
}

QList<WorkColumn> WorkTablesReminders::neuhradeneVysleFaktruryColumns()
{
    QList<WorkColumn> c = fakturaUpomienkaColumns();
    // The first column is replaced before the prepend, while it is still at index 0. The result
    // starts SelectZoznam, ID, Cislo and keeps the remaining invoice columns in their order.
    c[0] = wcInteger(s("ID"));
    c.prepend(wcBoolean(s("SelectZoznam")));
    return c;
}

WorkTable* WorkTablesReminders::CreateAdsTableUpomienky(db::Connection& ConnectionToAds, QObject* com,
                                                        const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, upomienkyColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUpomienky>> "));
}

bool WorkTablesReminders::setAdsTableUpomienky(db::Query& ds, WorkTable* tb1)
{
    return fillOrDrop("setAdsTableUpomienky", tb1, [&] {
        tb1->fill(ds, worktable::sameNameRules(upomienkyColumns()), FillStart::OpensAndRewinds);
    });
}

WorkTable* WorkTablesReminders::CreateAdsTableFakturaUpomienka(db::Connection& ConnectionToAds, QObject* com,
                                                               const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, fakturaUpomienkaColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableFakturaUpomienka>> "));
}

bool WorkTablesReminders::setAdsTableFakturaUpomienka(db::Query& ds, WorkTable* tb1, double& dlh)
{
    // With dlh at 100 and rows of 120 less 50 and 30 less 30, sum reaches 70 and dlh ends at 170.
    // If the second row failed, dlh would stay at 100.
    double sum = 0;
    const bool ok = fillOrDrop("setAdsTableFakturaUpomienka", tb1, [&] {
        // The reminder's ID is read from each row here, so one fill can hold the invoices of
        // several reminders.
        QList<FillRule> rules{copy(s("UpomID_FK"))};
        // These are the source's names in kFaktura order; Nazov is the one without the Fakt
        // prefix.
        rules << fakturaRules({s("FaktCislo"), s("FaktSumSDph"), s("FaktUhrada"), s("FaktVarSymb"),
                               s("FaktDatumSplat"), s("FaktCisloDokladu"), s("Nazov")},
                              sum);
        rules << faktFk();
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
    if (ok)
        dlh += sum;
    return ok;
}

bool WorkTablesReminders::setAdsTableFakturaUpomienkaByUpomID(const QString& id, db::Query& ds, WorkTable* tb1,
                                                              double& dlh)
{
    double sum = 0;
    const bool ok = fillOrDrop("setAdsTableFakturaUpomienkaByUpomID", tb1, [&] {
        // The rows all get the ID passed in, whatever the query returns, so ds should hold the
        // invoices of that one reminder.
        QList<FillRule> rules{fixedText(s("UpomID_FK"), id)};
        rules << fakturaRules(sameNames(), sum) << faktFk();
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
    if (ok)
        dlh += sum;
    return ok;
}

bool WorkTablesReminders::setAdsTableFakturaUpomienkaByString(const QString& ID, const QString& Cislo,
                                                              const QString& SumSDph, const QString& Uhrada,
                                                              const QString& VarSymb, const QString& DatumSplat,
                                                              const QString& CisloDokladu, const QString& Nazov,
                                                              WorkTable* tb1, const QString& Fakt_FK)
{
    // Uses guarded directly and not fillOrDrop, because the table may already hold rows from
    // earlier calls and one failed append must not drop them.
    return worktable::guarded(Failure::ErrorBox,
                              QStringLiteral("CControlTempTable.setAdsTableFakturaUpomienkaByString>> "), [&] {
                                  requireTable(tb1);
                                  // The values are handed over as the caller's texts, with no date
                                  // rule for DatumSplat and nothing added to a debt total; a
                                  // caller keeping such a total has to add the row's debt itself.
                                  tb1->appendRow({{s("UpomID_FK"), ID},
                                                  {s("Cislo"), Cislo},
                                                  {s("SumSDph"), SumSDph},
                                                  {s("Uhrada"), Uhrada},
                                                  {s("VarSymb"), VarSymb},
                                                  {s("DatumSplat"), DatumSplat},
                                                  {s("CisloDokladu"), CisloDokladu},
                                                  {s("Nazov"), Nazov},
                                                  {s("Fakt_FK"), Fakt_FK}});
                              });
}

WorkTable* WorkTablesReminders::CreateAdsTableeuhradeneVysleFaktrury(db::Connection& ConnectionToAds, QObject* com,
                                                                     const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, neuhradeneVysleFaktruryColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableeuhradeneVysleFaktrury>> "));
}

bool WorkTablesReminders::setAdsTableeuhradeneVysleFaktrury(const QString& id, db::Query& ds, WorkTable* tb1)
{
    return fillOrDrop("setAdsTableeuhradeneVysleFaktrury", tb1, [&] {
        // fakturaRules needs somewhere to add the debt, but this list reports no total. The
        // variable is declared before the fill so that the reference held by the rules stays valid
        // while it runs.
        double unused = 0;
        // Rows start unselected, and each one carries the same passed-in ID, so ID does not tell
        // the rows of one fill apart.
        QList<FillRule> rules{fixedText(s("SelectZoznam"), s("False")), fixedText(s("ID"), id)};
        rules << fakturaRules(sameNames(), unused) << faktFk();
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
}
