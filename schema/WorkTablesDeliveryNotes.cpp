/*
 * Sets up the work tables of delivery notes and of their goods lines, and fills them from database
 * queries. A column list fixes what a table holds, and a list of rules says which source field
 * feeds which column, so the two have to agree on names. A table is created first and then handed
 * back in by the caller for filling or updating, because the class keeps no state of its own. The
 * work runs under a guard that reports a failure with the location text given to it.
 */
#include "WorkTablesDeliveryNotes.h"

#include "DbQuery.h"
#include "WorkTableMerge.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The note's and the partner's columns, copied by name.
const char* const kCopied[] = {"ObchPartn_FK", "Cislo",           "ZakazCislo",   "Nazov", "Ico", "Dic",
                               "DicDph",       "Ulica",           "OrientacneCislo", "SupisneCislo",
                               "Psc",          "Obec"};

// Shared by the filler and the updater. Id is left out because the updater finds its rows by it;
// the filler puts it in front itself. The twelve copied names, Datum and DatumInt make 14 rules
// for the 15 columns.
QList<FillRule> dodacieListRules()
{
    QList<FillRule> rules;
    for (const char* c : kCopied)
        rules << copy(s(c));
    // Both columns come from the source's Datum: 5 March 2024 gives "05.03.2024" and 20240305.
    // Only the number sorts by date, since the text compares the day first.
    rules << copyDate(s("Datum")) << dateInt(s("DatumInt"), s("Datum"));
    return rules;
}

} // namespace

QList<WorkColumn> WorkTablesDeliveryNotes::dodacieListColumns()
{
    return {wcInteger(s("Id")),          wcInteger(s("ObchPartn_FK")), wcString(s("Cislo"), 10),
            wcString(s("ZakazCislo"), 4), wcString(s("Datum"), 10),     wcString(s("Nazov"), 200),
            wcString(s("Ico"), 15),      wcString(s("Dic"), 15),       wcString(s("DicDph"), 17),
            wcString(s("Ulica"), 200),   wcString(s("OrientacneCislo"), 12), wcInteger(s("SupisneCislo")),
            wcString(s("Psc"), 6),       wcString(s("Obec"), 200),     wcInteger(s("DatumInt"))};
}

QList<WorkColumn> WorkTablesDeliveryNotes::dodacieListRozpisColumns()
{
    // The filler derives its rules from this list, so a column added here is also expected under
    // the same name in the source query.
    const QString cena = QStringLiteral("#0.0000");
    return {wcInteger(s("ID")),         wcInteger(s("DodacList_FK_PK")), wcString(s("KodTovaru"), 20),
            wcString(s("Nazov"), 80),   wcFloat(s("Pocet"), QStringLiteral("#0.00")),
            wcString(s("MernJedn"), 6), wcFloat(s("JednotkovaCena"), cena), wcInteger(s("SadzbaDPH")),
            wcFloat(s("SumaDPH"), cena)};
}

WorkTable* WorkTablesDeliveryNotes::CreateAdsTableTbDodacieList(db::Connection& ConnectionToAds, QObject* com,
                                                               const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, dodacieListColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableTbDodacieList>> "));
}

bool WorkTablesDeliveryNotes::setAdsTableTbDodacieList(db::Query& ds, WorkTable* tb1)
{
    // The guard's result becomes the method's, which is how a caller learns of a failure.
    return worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableTbDodacieList>> "), [&] {
        requireTable(tb1);
        tb1->fill(ds, QList<FillRule>{copy(s("Id"), s("ID"))} + dodacieListRules(), FillStart::OpensAndRewinds);
    });
}

WorkTable* WorkTablesDeliveryNotes::updateAdsTmpTbDodacieList(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTmpTbDodacieList>> "), [&] {
        requireTable(tb1);
        // The source's ID meets the table's Id (names compare without case).
        tb1->update(ds, dodacieListRules(), s("Id"));
    });
    // The same pointer comes back after a failure too, so it says nothing about whether the update
    // worked.
    return tb1;
}

WorkTable* WorkTablesDeliveryNotes::CreateAdsTmpTbDodacieListRozpis(db::Connection& ConnectionToAds, QObject* com,
                                                                   const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, dodacieListRozpisColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTmpTbDodacieListRozpis>> "));
}

WorkTable* WorkTablesDeliveryNotes::setAdsTmpTbDodacieListRozpis(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTmpTbDodacieListRozpis>> "), [&] {
        requireTable(tb1);
        tb1->fill(ds, worktable::sameNameRules(dodacieListRozpisColumns()), FillStart::OpensAndRewinds);
    });
    return tb1;
}
