#include "WorkTablesPrevodnyPrikaz.h"

#include "DbQuery.h"
#include "ServiceU.h"

using worktable::Failure;

using worktable::requireTable;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The invoice and partner columns, copied by name by the filler and the updater.
const char* const kCopied[] = {"ID",           "Cislo", "SumBezDph", "SumaDph", "VarSymb", "SpecSymb", "KonsSymb",
                               "ObchPartn_FK", "Nazov", "Account",   "Code",    "Iban",    "Bic"};

// "/VS…/SS…/KS…" of the symbols as the source gives them; an empty symbol
// leaves its marker followed by the next one.
std::optional<QString> refPlat(const SourceRow& row)
{
    return QStringLiteral("/VS") + row.text(s("VarSymb")) + QStringLiteral("/SS") + row.text(s("SpecSymb"))
           + QStringLiteral("/KS") + row.text(s("KonsSymb"));
}

} // namespace

QList<WorkColumn> WorkTablesPrevodnyPrikaz::prevodnyPrikazColumns()
{
    const QString money = QStringLiteral("#0.00");
    return {wcBoolean(s("SelectZoznam")), wcInteger(s("ID")),         wcString(s("Cislo"), 10),
            wcString(s("Nazov"), 200),    wcString(s("Account"), 26), wcString(s("Code"), 4),
            wcString(s("Iban"), 34),      wcString(s("Bic"), 12),     wcFloat(s("SumBezDph"), money),
            wcFloat(s("SumaDph"), money), wcString(s("SumSDph"), 15), wcString(s("VarSymb"), 10),
            wcString(s("SpecSymb"), 10),  wcString(s("KonsSymb"), 4), wcString(s("RefPlat"), 34),
            wcString(s("Comment"), 140),  wcInteger(s("ObchPartn_FK"))};
}

WorkTable* WorkTablesPrevodnyPrikaz::CreateAdsTablePrevodnyPrikaz(db::Connection& ConnectionToAds, QObject* com,
                                                                  const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, prevodnyPrikazColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTablePrevodnyPrikaz>> "));
}

bool WorkTablesPrevodnyPrikaz::setAdsTablePrevodnyPrikaz(db::Query& ds, WorkTable* tb1, double& celkomSum,
                                                         const QString& /*refPlat*/)
{
    return worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTablePrevodnyPrikaz>> "), [&] {
        requireTable(tb1);
        // The amount is read first, so that a row failing later in its
        // assignment is still counted, as the total is kept row by row.
        QList<FillRule> rules{computed(s("SumSDph"), [&celkomSum](const SourceRow& row) -> std::optional<QString> {
            celkomSum += CService::naCenty(row.number(s("SumSDph")));
            return row.text(s("SumSDph"));
        })};
        rules << fixedText(s("SelectZoznam"), s("False"));
        for (const char* c : kCopied)
            rules << copy(s(c));
        rules << computed(s("RefPlat"), refPlat) << fixedText(s("Comment"), QString());
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
}

void WorkTablesPrevodnyPrikaz::updateAdsTablePrevodnyPrikaz(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTablePrevodnyPrikaz>> "), [&] {
        requireTable(tb1);
        QList<FillRule> rules{copy(s("SumSDph"))};
        for (const char* c : kCopied)
            rules << copy(s(c));
        tb1->update(ds, rules);
    });
}
