/*
 * Lays out and fills two work tables: a list of offsets with their partners, and the receivable
 * and payable lines of one offset. The column lists define each table's shape, and the creators
 * pass them on to createGuarded. One rule list serves both the fill and the update of the offset
 * list, so a rewritten row gets its values the same way as a freshly filled one. The fills and the
 * update check their table inside the guarded body, before the query is touched.
 */
#include "WorkTablesOffsets.h"

#include "DbQuery.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The offset's and the partner's columns, copied by name.
const char* const kCopied[] = {"ObchPartn_FK", "Cislo", "Nazov",        "Ico", "Dic", "DicDph",
                               "Ulica",        "OrientacneCislo", "SupisneCislo", "Psc", "Obec"};

// A total as the list shows it: a number with two decimals, 0 for anything else.
FillRule suma(const char* column)
{
    // The name is captured by value because the rule runs later, during the fill or update, when
    // this local is gone. A total of 1234.5 becomes the text "1234.50".
    const QString name = s(column);
    return computed(name, [name](const SourceRow& row) -> std::optional<QString> {
        return worktable::formatFloat(row.number(name), QStringLiteral("#0.00"));
    });
}

} // namespace

QList<WorkColumn> WorkTablesOffsets::vzajomZapocColumns()
{
    return {wcInteger(s("Id")),        wcInteger(s("ObchPartn_FK")), wcString(s("Datum"), 10),
            wcString(s("Cislo"), 10),  wcString(s("Nazov"), 200),    wcString(s("Ico"), 15),
            wcString(s("Dic"), 15),    wcString(s("DicDph"), 17),    wcString(s("Ulica"), 200),
            wcString(s("OrientacneCislo"), 12), wcInteger(s("SupisneCislo")), wcString(s("Psc"), 6),
            wcString(s("Obec"), 200),  wcString(s("SumPoh"), 15),    wcString(s("SumZav"), 15)};
}

QList<WorkColumn> WorkTablesOffsets::vzajomZapocRozpisColumns()
{
    // This local hides the helper function of the same name, so within this method the word means
    // the display format.
    const QString suma = QStringLiteral("#0.00");
    return {wcInteger(s("ID")),        wcInteger(s("VzajomZapoc_FK_PK")), wcInteger(s("Fakt_FK")),
            wcInteger(s("DennikCislo")), wcString(s("Cislo"), 10),       wcString(s("DatumVystav"), 10),
            wcString(s("VarSymb"), 10), wcFloat(s("SumSDph"), suma),     wcFloat(s("Zapocitane"), suma)};
}

QList<FillRule> WorkTablesOffsets::vzajomZapocRules()
{
    QList<FillRule> rules;
    // Id has no rule here: the fill puts its own in front, and the update uses Id as the key to
    // find the row.
    for (const char* c : kCopied)
        rules << copy(s(c));
    rules << copyDate(s("Datum")) << suma("SumPoh") << suma("SumZav");
    return rules;
}

WorkTable* WorkTablesOffsets::CreateAdsTableVzajomZapoc(db::Connection& ConnectionToAds, QObject* com,
                                                        const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, vzajomZapocColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableVzajomZapoc>> "));
}

bool WorkTablesOffsets::setAdsTableVzajomZapoc(db::Query& ds, WorkTable* tb1)
{
    return worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableVzajomZapoc>> "), [&] {
        requireTable(tb1);
        tb1->fill(ds, QList<FillRule>{copy(s("Id"), s("ID"))} + vzajomZapocRules(), FillStart::OpensAndRewinds);
    });
}

WorkTable* WorkTablesOffsets::updateAdsTmpTbVzajomZapoc(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTmpTbVzajomZapoc>> "), [&] {
        requireTable(tb1);
        // The source's ID meets the table's Id (names compare without case).
        tb1->update(ds, vzajomZapocRules(), s("Id"));
    });
    // The same pointer comes back whether or not the update succeeded, as the result of guarded is
    // not kept.
    return tb1;
}

WorkTable* WorkTablesOffsets::CreateAdsTmpTbVzajomZapocRozpis(db::Connection& ConnectionToAds, QObject* com,
                                                              const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, vzajomZapocRozpisColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTmpTbVzajomZapocRozpis>> "));
}

WorkTable* WorkTablesOffsets::setAdsTmpTbVzajomZapocRozpis(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTmpTbVzajomZapocRozpis>> "), [&] {
        requireTable(tb1);
        // The rules come from the column list, so a column added there also needs a source column
        // of the same name.
        QList<FillRule> rules;
        for (const WorkColumn& c : vzajomZapocRozpisColumns())
            rules << (c.name == QLatin1String("DatumVystav") ? copyDate(c.name) : copy(c.name));
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
    return tb1;
}
