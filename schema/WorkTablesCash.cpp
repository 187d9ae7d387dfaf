/*
 * Builds two work tables of cash documents that share their first fourteen columns and the rules
 * that fill them. Each table adds its own tail: the cash book stores the total as formatted text
 * and gets two integer dates, while the picker keeps the total as a number and adds Zauct. The
 * creator takes the column list and the fillers take the rules, so a change to a shared column has
 * to be made in both shared lists. The cash book can be filled from an open query or straight from
 * a select, and its rules therefore carry SQL forms of the computed values.
 */
#include "WorkTablesCash.h"

#include "DbError.h"
#include "DbQuery.h"

using worktable::Failure;

using worktable::requireTable;

namespace {


// Columns 1 to 14, which both tables share.
QList<WorkColumn> sharedColumns()
{
    // PrijemVydaj is six characters wide, just enough for "Príjem"; "Výdaj" needs five. The dates
    // are text of ten characters, the length of "dd.MM.yyyy".
    return {
        wcInteger(QStringLiteral("ID")),
        wcInteger(QStringLiteral("DennikCislo")),
        wcBoolean(QStringLiteral("Prijem")),
        wcString(QStringLiteral("PrijemVydaj"), 6),
        wcString(QStringLiteral("Cislo"), 10),
        wcString(QStringLiteral("Ico"), 15),
        wcString(QStringLiteral("IcDph"), 17),
        wcString(QStringLiteral("Firma"), 200),
        wcString(QStringLiteral("Osoba"), 200),
        wcString(QStringLiteral("Ucel"), 30),
        wcString(QStringLiteral("DatumVystav"), 10),
        wcString(QStringLiteral("DatumZauct"), 10),
        wcFloat(QStringLiteral("SumaBezDph"), QStringLiteral("#0.00")),
        wcFloat(QStringLiteral("SumaDph"), QStringLiteral("#0.00")),
    };
}

// A null receipt flag counts as a payment.
QList<FillRule> sharedRules()
{
    // One rule for each of the fourteen shared columns. PrijemVydaj has no source column and is
    // derived from Prijem twice: the lambda works on a SourceRow, the iif expression inside SQL.
    // Both must give the same words, and both fall to "Výdaj" for anything other than 'True'.
    return {
        copy(QStringLiteral("ID")),
        copy(QStringLiteral("DennikCislo")),
        copyLogical(QStringLiteral("Prijem")),
        computedSql(computed(QStringLiteral("PrijemVydaj"),
                             [](const SourceRow& r) -> std::optional<QString> {
                                 return r.text(QStringLiteral("Prijem"), SourceKind::Logical) == QLatin1String("True")
                                     ? QStringLiteral("Príjem")
                                     : QStringLiteral("Výdaj");
                             }),
                    QStringLiteral("iif(%1 = 'True', 'Príjem', 'Výdaj')")
                        .arg(worktable::sqlText(QStringLiteral("Prijem"), SourceKind::Logical))),
        copy(QStringLiteral("Cislo")),
        copy(QStringLiteral("Ico")),
        copy(QStringLiteral("IcDph")),
        copy(QStringLiteral("Firma")),
        copy(QStringLiteral("Osoba")),
        copy(QStringLiteral("Ucel")),
        copyDate(QStringLiteral("DatumVystav")),
        copyDate(QStringLiteral("DatumZauct")),
        copy(QStringLiteral("SumaBezDph")),
        copy(QStringLiteral("SumaDph")),
    };
}

} // namespace

// Used by both fillers and by the updater, so the formatted total and the integer dates are
// derived the same way on each path.
QList<FillRule> WorkTablesCash::pokladnaRules()
{
    // The total as the book shows it, "#0.00"; a text that is no number counts as 0.
    const auto celkom = [](const SourceRow& r) -> std::optional<QString> {
        return worktable::formatFloat(r.number(QStringLiteral("SumSDph")), QStringLiteral("#0.00"));
    };
    // SQL twin of the lambda above; the format text has to stay the same in both, or the two
    // fillers would write different totals.
    const QString celkomSql =
        worktable::sqlFormatFloat(worktable::sqlNumber(QStringLiteral("SumSDph")), QStringLiteral("#0.00"));
    // The integer dates exist for sorting: as text, 28.02. comes after 05.03., while 0228 is less
    // than 0305 within the same year.
    return sharedRules() << computedSql(computed(QStringLiteral("SumSDph"), celkom), celkomSql)
                         << copy(QStringLiteral("ObchPartn_FK"))
                         << dateInt(QStringLiteral("DatumVystavInt"), QStringLiteral("DatumVystav"))
                         << dateInt(QStringLiteral("DatumZauctInt"), QStringLiteral("DatumZauct"));
}

QList<WorkColumn> WorkTablesCash::pokladnaColumns()
{
    // SumSDph is text because pokladnaRules writes an already formatted total into it.
    return sharedColumns() << wcString(QStringLiteral("SumSDph"), 15) << wcInteger(QStringLiteral("ObchPartn_FK"))
                           << wcInteger(QStringLiteral("DatumVystavInt")) << wcInteger(QStringLiteral("DatumZauctInt"));
}

QList<WorkColumn> WorkTablesCash::vyberPokladnaColumns()
{
    QList<WorkColumn> columns = sharedColumns();
    // Here the total stays a number, and the format is given to the column instead of being
    // applied to the value.
    columns << wcFloat(QStringLiteral("SumSDph"), QStringLiteral("#0.00"))
            << wcFloat(QStringLiteral("Zauct"), QStringLiteral("#0.00"));
    return columns;
}

WorkTable* WorkTablesCash::CreateAdsTablePokladna(db::Connection& ConnectionToAds, QObject* com, const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, pokladnaColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTablePokladna>> "));
}

void WorkTablesCash::setAdsTablePokladna(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTablePokladna "), [&] {
        requireTable(tb1);
        tb1->fill(ds, pokladnaRules());
    });
}

void WorkTablesCash::setAdsTablePokladna(const db::Statement& select, WorkTable* tb1)
{
    // Same location text as the overload above, so a failure message does not tell which of the
    // two ran.
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTablePokladna "), [&] {
        requireTable(tb1);
        tb1->fillFrom(select, pokladnaRules());
    });
}

void WorkTablesCash::updateAdsTablePokladna(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTablePokladna>> "), [&] {
        requireTable(tb1);
        tb1->update(ds, pokladnaRules());
    });
}

WorkTable* WorkTablesCash::CreateAdsTableVyberPokladna(db::Connection& ConnectionToAds, QObject* com,
                                                       const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, vyberPokladnaColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableVyberPokladna>> "));
}

void WorkTablesCash::setAdsTableVyberPokladna(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableVyberPokladna "), [&] {
        requireTable(tb1);
        // SumSDph is copied unformatted, which suits the float column of this layout;
        // pokladnaRules would write text.
        tb1->fill(ds, sharedRules() << copy(QStringLiteral("SumSDph")) << copy(QStringLiteral("Zauct")));
    });
}
