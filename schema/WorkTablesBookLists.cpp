/*
 * Defines the column layouts of four work tables that list books, and creates, fills and updates
 * those tables. A layout function feeds the creator; the filler then writes rows from a db::Query
 * through a list of FillRule that names the target columns, so the names in layout and rules have
 * to agree. The class holds no state: the caller keeps the WorkTable pointer from the creator and
 * hands it to the filler and the updater. Failures go through worktable::guarded or createGuarded
 * with a location text that names the method.
 */
#include "WorkTablesBookLists.h"

#include "DbError.h"
#include "DbQuery.h"

using worktable::Failure;

using worktable::requireTable;

namespace {


// Returned by value, so a caller can append rules of its own, as the cash book filler does with
// PocStav. The rules carry no column type: the same Cislo rule serves an integer column in two
// layouts and a text column in the cash book one.
QList<FillRule> markNumberName()
{
    return {copy(QStringLiteral("ID")), copy(QStringLiteral("Znak")), copy(QStringLiteral("Cislo")),
            copy(QStringLiteral("Nazov"))};
}

// "Áno" for a budget journal; a null flag counts as false.
FillRule rozpoctomRule()
{
    // The flag is read as SourceKind::Logical, which is why it is compared with the text "True".
    // Both words have three characters and fit the four of the Rozpoctom column.
    return computed(QStringLiteral("Rozpoctom"), [](const SourceRow& r) -> std::optional<QString> {
        return r.text(QStringLiteral("Rozpoctom"), SourceKind::Logical) == QLatin1String("True") ? QStringLiteral("Áno")
                                                                                                  : QStringLiteral("Nie");
    });
}

// requireTable comes before the first use of tb1 and inside the guarded call, so a failure it
// raises is reported with the same location text as one from fill.
void fillFixed(const QString& location, db::Query& ds, WorkTable* tb1, const QList<FillRule>& rules)
{
    worktable::guarded(Failure::FixedText, location, [&] {
        requireTable(tb1);
        tb1->fill(ds, rules);
    });
}

// Takes its rules from the caller, so each updater passes just the columns it means to refresh.
void updateInBox(const QString& location, db::Query& ds, WorkTable* tb1, const QList<FillRule>& rules)
{
    worktable::guarded(Failure::ErrorBox, location, [&] {
        requireTable(tb1);
        tb1->update(ds, rules);
    });
}

} // namespace

QList<WorkColumn> WorkTablesBookLists::zoznamFaktPoklUctDenColumns()
{
    return {wcInteger(QStringLiteral("ID")), wcString(QStringLiteral("Znak"), 3), wcInteger(QStringLiteral("Cislo")),
            wcString(QStringLiteral("Nazov"), 200)};
}

// Shares the layout above, so a column added there appears in both tables; markNumberName fills
// both and has to follow.
QList<WorkColumn> WorkTablesBookLists::zoznamKnihaFakturColumns()
{
    return zoznamFaktPoklUctDenColumns();
}

// Cislo is text here, so a number such as 001 keeps its zeros; as an integer it would become 1.
QList<WorkColumn> WorkTablesBookLists::zoznPokladnaColumns()
{
    return {wcInteger(QStringLiteral("ID")), wcString(QStringLiteral("Znak"), 3), wcString(QStringLiteral("Cislo"), 3),
            wcString(QStringLiteral("Nazov"), 200), wcFloat(QStringLiteral("PocStav"))};
}

// Rozpoctom is text because rozpoctomRule writes a word into it. Rozdiel has no rule in
// setAdsTableZoznDenn, so the fill does not take it from ds.
QList<WorkColumn> WorkTablesBookLists::zoznDennColumns()
{
    return {wcInteger(QStringLiteral("ID")), wcInteger(QStringLiteral("Cislo")), wcString(QStringLiteral("Nazov"), 200),
            wcFloat(QStringLiteral("Rozdiel")), wcString(QStringLiteral("Rozpoctom"), 4)};
}

WorkTable* WorkTablesBookLists::CreateAdsTableZoznamFaktPoklUctDen(db::Connection& ConnectionToAds, QObject* com,
                                                                   const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, zoznamFaktPoklUctDenColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableZoznamFaktPoklUctDen>> "));
}

void WorkTablesBookLists::setAdsTableZoznamFaktPoklUctDen(db::Query& ds, WorkTable* tb1)
{
    fillFixed(QStringLiteral("CControlTempTable.setAdsTableZoznamFaktPoklUctDen "), ds, tb1, markNumberName());
}

void WorkTablesBookLists::updateAdsTableZoznamFaktPoklUctDen(db::Query& ds, WorkTable* tb1)
{
    updateInBox(QStringLiteral("CControlTempTable.updateAdsTableZoznamFaktPoklUctDen>> "), ds, tb1,
                {copy(QStringLiteral("Nazov"))});
}

WorkTable* WorkTablesBookLists::CreateAdsTableZoznamKnihaFaktur(db::Connection& ConnectionToAds, QObject* com,
                                                                const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, zoznamKnihaFakturColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableZoznamKnihaFaktur>> "));
}

void WorkTablesBookLists::setAdsTableZoznamKnihaFaktur(db::Query& ds, WorkTable* tb1)
{
    fillFixed(QStringLiteral("CControlTempTable.setAdsTableZoznamKnihaFaktur "), ds, tb1, markNumberName());
}

WorkTable* WorkTablesBookLists::CreateAdsTableZoznPokladna(db::Connection& ConnectionToAds, QObject* com,
                                                           const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, zoznPokladnaColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableZoznPokladna>> "));
}

void WorkTablesBookLists::setAdsTableZoznPokladna(db::Query& ds, WorkTable* tb1)
{
    // The temporary list lives until the whole call ends, so the extended list can be passed by
    // reference.
    fillFixed(QStringLiteral("CControlTempTable.setAdsTableZoznPokladna "), ds, tb1,
              markNumberName() << copy(QStringLiteral("PocStav")));
}

void WorkTablesBookLists::updateAdsTableZoznPokladna(db::Query& ds, WorkTable* tb1)
{
    updateInBox(QStringLiteral("CControlTempTable.updateAdsTableZoznPokladna>> "), ds, tb1,
                {copy(QStringLiteral("Nazov"))});
}

WorkTable* WorkTablesBookLists::CreateAdsTableZoznDenn(db::Connection& ConnectionToAds, QObject* com,
                                                       const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, zoznDennColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableZoznDenn>> "));
}

void WorkTablesBookLists::setAdsTableZoznDenn(db::Query& ds, WorkTable* tb1)
{
    fillFixed(QStringLiteral("CControlTempTable.setAdsTableZoznDenn "), ds, tb1,
              {copy(QStringLiteral("ID")), copy(QStringLiteral("Cislo")), copy(QStringLiteral("Nazov")), rozpoctomRule()});
}

void WorkTablesBookLists::updateAdsTableZoznDenn(db::Query& ds, WorkTable* tb1)
{
    // Uses the same rozpoctomRule as the fill, so a refreshed row shows the flag in the same
    // words.
    updateInBox(QStringLiteral("CControlTempTable.updateAdsTableZoznDenn>> "), ds, tb1,
                {copy(QStringLiteral("Nazov")), rozpoctomRule()});
}
