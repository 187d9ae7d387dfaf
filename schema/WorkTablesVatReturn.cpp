/*
 * Composes the column lists of the VAT return print tables, one creator per form layout, and has
 * the tables created. Each creator joins three parts in a fixed order: header columns, line
 * columns named by the caller, and check boxes. The header is written out once for the newer
 * forms, and the older one is derived from it, so an edit to the shared list reaches all four
 * layouts. No data is written here; the result is an empty table.
 */
#include "WorkTablesVatReturn.h"

#include <initializer_list>

using worktable::Failure;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// Line amounts are written as formatted texts.
constexpr int kLineWidth = 14;

// The trailing space belongs to the text: the location ends the failure trail exactly as it is
// built here.
QString location(const char* method)
{
    return QStringLiteral("CControlTempTable.") + s(method) + QLatin1Char(' ');
}

QList<WorkColumn> checkBoxes(std::initializer_list<const char*> names)
{
    QList<WorkColumn> out;
    for (const char* n : names)
        out << wcBoolean(s(n));
    return out;
}

// Check boxes of the lines, before 2018 and in 2018/2020.
QList<WorkColumn> checkBoxes2018()
{
    // R32 and R38 appear in this set but not in the 2021 one, while R26, R27, R28 and R37 are in
    // both. Code that reads a box by name must therefore know which layout the table has.
    return checkBoxes({"CheckBoxR26", "CheckBoxR27", "CheckBoxR28", "CheckBoxR32", "CheckBoxR37", "CheckBoxR38"});
}

// From 2021 on.
QList<WorkColumn> checkBoxes2021()
{
    return checkBoxes({"CheckBoxR24", "CheckBoxR25", "CheckBoxR26", "CheckBoxR27", "CheckBoxR28", "CheckBoxR29",
                       "CheckBoxR33", "CheckBoxR36", "CheckBoxR37"});
}

// The header before 2018: no 69aa agent and no e-mails, a fax after the
// telephone.
QList<WorkColumn> hlavickaColumnsDo2018()
{
    // Filters the shared header instead of repeating it: 38 columns, less the three skipped, plus
    // the two for the fax, give 37. A column added to hlavickaColumns also turns up here unless it
    // is skipped by name.
    QList<WorkColumn> out;
    for (const WorkColumn& c : WorkTablesVatReturn::hlavickaColumns()) {
        // The match is on the whole name, so CheckBoxDanZastDovozTovar, which differs by two
        // letters, stays in. If one of these three is renamed in hlavickaColumns, the test no
        // longer matches and the column enters the old layout without an error.
        if (c.name == QLatin1String("CheckBoxDanZastaaDovozTovar") || c.name == QLatin1String("Email")
            || c.name == QLatin1String("OprOsobEmail"))
            continue;
        out << c;
        // The fax columns hang on finding TelCislo; without that name they would be missing.
        // OprOsobTelCislo does not trigger this, as the whole name is compared.
        if (c.name == QLatin1String("TelCislo"))
            out << wcString(s("FaxPredcislo"), 4) << wcString(s("FaxCislo"), 8);
    }
    return out;
}

// Takes the header by value and appends to that copy. The lists are flattened in the order given,
// so the caller's name order becomes the column order, and an empty list adds nothing.
QList<WorkColumn> layout(QList<WorkColumn> hlavicka, const QList<QStringList>& nazvy, const QList<WorkColumn>& checks)
{
    for (const QStringList& list : nazvy)
        for (const QString& n : list)
            hlavicka << wcString(n, kLineWidth);
    hlavicka << checks;
    return hlavicka;
}

// Turns the bare method name into a location before passing the call on. The worktable:: prefix is
// needed to reach the library function of the same name.
WorkTable* createRaising(db::Connection& conn, QObject* com, const QString& tbName, const QList<WorkColumn>& columns,
                         const char* method)
{
    return worktable::createRaising(conn, com, tbName, columns, location(method));
}

} // namespace

// The order here is the order of the leading columns in the table. Line names passed by a caller
// must differ from all of these, which is why the page heads carry a page number, such as DPID2
// beside DPID.
QList<WorkColumn> WorkTablesVatReturn::hlavickaColumns()
{
    return {wcString(s("DPID"), 10),
            wcString(s("DIC"), 10),
            wcString(s("DanUradMeno"), 50),
            wcBoolean(s("CheckBoxDrPrRiad")),
            wcBoolean(s("CheckBoxDrPrOprav")),
            wcBoolean(s("CheckBoxDrPrDodatoc")),
            wcString(s("DodaDtDen"), 2),
            wcString(s("DodaDtMes"), 2),
            wcString(s("DodaDtRok"), 4),
            wcString(s("ZdanDtMes"), 2),
            wcString(s("ZdanStvrtRok"), 1),
            wcString(s("ZdanDtRok"), 4),
            wcString(s("ZdanObd"), 10),
            wcBoolean(s("CheckBoxPlatPridHod")),
            wcBoolean(s("CheckBoxInaOsob")),
            wcBoolean(s("CheckBoxPovPod")),
            wcBoolean(s("CheckBoxzdanosobOdpDane")),
            wcBoolean(s("CheckBoxDanZastDovozTovar")),
            wcBoolean(s("CheckBoxBezPovinnNarokOdpDan")),
            wcBoolean(s("CheckBoxDanZastaaDovozTovar")),
            wcString(s("ObchMeno01"), 37),
            wcString(s("ObchMeno02"), 37),
            wcString(s("ObchMeno03"), 37),
            wcString(s("Ulica"), 37),
            wcString(s("Cislo"), 8),
            wcString(s("UlicaCislo"), 50),
            wcString(s("Psc"), 5),
            wcString(s("Obec"), 31),
            wcString(s("TelPredCislo"), 4),
            wcString(s("TelCislo"), 13),
            wcString(s("Email"), 100),
            wcString(s("OpravnenaOsoba"), 37),
            wcString(s("OprOsobTelPredCislo"), 4),
            wcString(s("OprOsobTelCislo"), 13),
            wcString(s("OprOsobEmail"), 40),
            wcString(s("DtDen"), 2),
            wcString(s("DtMes"), 2),
            wcString(s("DtRok"), 4)};
}

// Up to r12e the names run in pairs, odd then even, with the lettered pairs directly after or
// among their base pair: r05, r06, r05a, r06a. From r13 on they are single lines, so the list
// cannot be generated by counting.
QStringList WorkTablesVatReturn::nazvyStrana2_2025()
{
    return {s("DPID2"), s("Dic2"), s("r01"),  s("r02"),  s("r01a"), s("r02a"), s("r03"),  s("r04"),
            s("r05"),   s("r06"),  s("r05a"), s("r06a"), s("r07"),  s("r08"),  s("r09"),  s("r10"),
            s("r09a"),  s("r10a"), s("r09b"), s("r10b"), s("r11"),  s("r12"),  s("r11a"), s("r12a"),
            s("r11b"),  s("r12b"), s("r11c"), s("r12c"), s("r11d"), s("r12d"), s("r11e"), s("r12e"),
            s("r13"),   s("r14"),  s("r15"),  s("r16"),  s("r17")};
}

// Together with page 2 this gives 65 line columns. With 38 header columns and 9 check boxes, the
// 2025 table has 112 columns.
QStringList WorkTablesVatReturn::nazvyStrana3_2025()
{
    return {s("DPID3"), s("Dic3"), s("r18"), s("r18a"), s("r19"), s("r20"), s("r20a"), s("r21"), s("r22"), s("r22a"),
            s("r23"),   s("r23a"), s("r23b"), s("r23c"), s("r24"), s("r25"), s("r26"),  s("r27"), s("r28"), s("r29"),
            s("r30"),   s("r31"),  s("r32"), s("r33"),  s("r34"), s("r35"), s("r36"),  s("r37")};
}

// The only creator that uses the derived header with the fax columns. The single name list is
// wrapped in braces because layout expects a list of lists.
WorkTable* WorkTablesVatReturn::CreateAdsTableTlacDanovepriznanie(db::Connection& ConnectionToAds, QObject* com,
                                                                  const QString& tbName, const QStringList& nazvy)
{
    return createRaising(ConnectionToAds, com, tbName, layout(hlavickaColumnsDo2018(), {nazvy}, checkBoxes2018()),
                         "CreateAdsTableTlacDanovepriznanie");
}

WorkTable* WorkTablesVatReturn::CreateAdsTableTlacDanovepriznanie2018(db::Connection& ConnectionToAds, QObject* com,
                                                                      const QString& tbName, const QStringList& nazvy)
{
    return createRaising(ConnectionToAds, com, tbName, layout(hlavickaColumns(), {nazvy}, checkBoxes2018()),
                         "CreateAdsTableTlacDanovepriznanie2018");
}

// Differs from the 2018 creator in its check boxes alone; the header is the same.
WorkTable* WorkTablesVatReturn::CreateAdsTableTlacDanovepriznanie2021(db::Connection& ConnectionToAds, QObject* com,
                                                                      const QString& tbName, const QStringList& nazvy)
{
    return createRaising(ConnectionToAds, com, tbName, layout(hlavickaColumns(), {nazvy}, checkBoxes2021()),
                         "CreateAdsTableTlacDanovepriznanie2021");
}

// The two pages stay separate parameters, but their names share one table, so a name may not occur
// on both pages.
WorkTable* WorkTablesVatReturn::CreateAdsTableTlacDanovepriznanie2025(db::Connection& ConnectionToAds, QObject* com,
                                                                      const QString& tbName,
                                                                      const QStringList& nazvyStr2,
                                                                      const QStringList& nazvyStr3)
{
    return createRaising(ConnectionToAds, com, tbName,
                         layout(hlavickaColumns(), {nazvyStr2, nazvyStr3}, checkBoxes2021()),
                         "CreateAdsTableTlacDanovepriznanie2025");
}
