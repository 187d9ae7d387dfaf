/*
 * Supplies the work tables for code lists such as accounts, partners, postings and VAT rates, and
 * for one check result. Each table has a layout function that feeds its creator, and in most cases
 * the same layout also yields the rules for filling and updating, through
 * worktable::sameNameRules. The public methods mostly choose a layout, a way to report failure and
 * a starting row, and leave the work to the local helpers. The caller keeps the WorkTable pointer
 * between the calls, creating before filling and filling before updating. The one shared state
 * touched here is a flag in CGlobalVar, set when the completion list of posting types is created.
 */
#include "WorkTablesCodeLists.h"

#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "WorkTableMerge.h"

using worktable::Failure;

using worktable::requireTable;

namespace {

// Converts as Latin-1, so it suits the plain ASCII column and method names used here. A literal
// with Slovak letters in a UTF-8 source would come out garbled and needs QStringLiteral.
QString s(const char* text) { return QString::fromLatin1(text); }


// Builds the text that names the failing method, with an ending that depends on the way of
// reporting. For "setAdsTableDruh" the error box gets "CControlTempTable.setAdsTableDruh>> "; the
// fixed text and the trail end in a single space instead.
QString location(const char* method, Failure way)
{
    const QString l = QStringLiteral("CControlTempTable.") + s(method);
    return way == Failure::ErrorBox ? l + QStringLiteral(">> ") : l + QLatin1Char(' ');
}

// The location is always the error-box form. A creator whose caller has to receive the exception
// uses createTableRaising instead.
WorkTable* createTable(db::Connection& conn, QObject* com, const QString& tbName, const QList<WorkColumn>& columns,
                       const char* method)
{
    return worktable::createGuarded(conn, com, tbName, columns, location(method, Failure::ErrorBox));
}

// A creator that raises its failure by the trail: no object is left behind.
WorkTable* createTableRaising(db::Connection& conn, QObject* com, const QString& tbName,
                              const QList<WorkColumn>& columns, const char* method)
{
    // Until setParent below, this function is the only owner of the table, so each way out by an
    // exception has to delete it.
    auto* table = new WorkTable(conn, tbName, columns);
    try {
        // Only create is guarded; the exception that leaves guarded is caught below just for the
        // clean-up.
        worktable::guarded(Failure::Trail, location(method, Failure::Trail), [&] { table->create(); });
    } catch (...) {
        delete table;
        // A bare throw passes on the same exception object, so the caller gets the message and
        // trail unchanged.
        throw;
    }
    // Ownership goes to com only after creation succeeded. From then on com deletes the table with
    // its other children; with a null com the table has no parent and the caller has to delete it.
    table->setParent(com);
    return table;
}

// The way serves twice, for the reporting and for the ending of the location text, so the two
// cannot disagree. The start decides what is done with ds first: OpensAndRewinds, Rewinds for a
// query that is already open, or Continues from the row it is on.
void fillTable(Failure way, const char* method, db::Query& ds, WorkTable* tb1, const QList<WorkColumn>& columns,
               FillStart start)
{
    worktable::guarded(way, location(method, way), [&] {
        requireTable(tb1);
        // The rules come from the layout itself, so a column added to a layout is also expected in
        // the source query under the same name.
        tb1->fill(ds, worktable::sameNameRules(columns), start);
    });
}

// Writes with the rules of the whole layout, ID included, so ds has to supply each column of the
// table and not just the changed ones.
void updateTable(const char* method, db::Query& ds, WorkTable* tb1, const QList<WorkColumn>& columns)
{
    worktable::guarded(Failure::ErrorBox, location(method, Failure::ErrorBox), [&] {
        requireTable(tb1);
        tb1->update(ds, worktable::sameNameRules(columns));
    });
}

} // namespace

// ---- Columns ------------------------------------------------------------------------

QList<WorkColumn> WorkTablesCodeLists::rozpocUctyColumns()
{
    // Account numbers are text throughout these layouts: 021 stored as an integer would turn into
    // 21 and no longer match.
    return {wcInteger(s("ID")), wcString(s("SyntUcet"), 3), wcString(s("AnalyUcet"), 3)};
}

QList<WorkColumn> WorkTablesCodeLists::uctOsnovaColumns()
{
    return {wcInteger(s("ID")),          wcString(s("SyntUcet"), 3), wcString(s("AnalyUcet"), 3),
            wcString(s("NazovPolozky"), 200), wcString(s("Druh"), 2), wcString(s("MaDat"), 15),
            wcString(s("Dal"), 15)};
}

QList<WorkColumn> WorkTablesCodeLists::vybratAnalitikuNaVykazColumns()
{
    // SelectZoznam is the tick and has no source column, so this layout cannot go through
    // sameNameRules; its filler lists the rules by hand and has to be extended with the layout.
    return {wcBoolean(s("SelectZoznam")),     wcInteger(s("ID")),      wcString(s("SyntUcet"), 3),
            wcString(s("AnalyUcet"), 3), wcString(s("NazovPolozky"), 200), wcString(s("Druh"), 2)};
}

QList<WorkColumn> WorkTablesCodeLists::obchPartColumns()
{
    // The widths of Iban and Bic take the longest forms the standards allow, 34 and 11 characters.
    // OrientacneCislo is text and can hold a value such as 12A, while SupisneCislo accepts whole
    // numbers only.
    return {wcInteger(s("ID")),
            wcString(s("Nazov"), 200),
            wcString(s("Ico"), 15),
            wcString(s("Dic"), 15),
            wcString(s("Account"), 26),
            wcString(s("Code"), 4),
            wcString(s("Bic"), 11),
            wcString(s("Iban"), 34),
            wcString(s("DicDph"), 17),
            wcString(s("Zastupca"), 200),
            wcString(s("Ulica"), 200),
            wcString(s("OrientacneCislo"), 12),
            wcInteger(s("SupisneCislo")),
            wcString(s("Psc"), 6),
            wcString(s("Obec"), 200),
            wcString(s("TelCislo"), 14),
            wcString(s("MobCislo"), 14),
            wcString(s("EMail"), 60),
            wcBoolean(s("IsPlatDph"))};
}

QList<WorkColumn> WorkTablesCodeLists::predkontacieColumns()
{
    // The joined account texts MaDatSUAU and DalSUAU are copied like the rest and not put together
    // here, so the source query has to return them next to their separate parts.
    return {wcInteger(s("ID")),
            wcString(s("Typ"), 10),
            wcString(s("Popis"), 25),
            wcInteger(s("Uct_UctOsn_FK")),
            wcInteger(s("Pr_UctOsn_FK")),
            wcString(s("MaDatSUAU"), 8),
            wcString(s("DalSUAU"), 8),
            wcString(s("MaDatSyntUcet"), 3),
            wcString(s("MaDatAnalyUcet"), 3),
            wcString(s("DalSyntUcet"), 3),
            wcString(s("DalAnalyUcet"), 3)};
}

QList<WorkColumn> WorkTablesCodeLists::predkontacieListSourceColumns()
{
    // A single column without an ID: the table only supplies texts to choose from.
    return {wcString(s("Typ"), 10)};
}

QList<WorkColumn> WorkTablesCodeLists::hospStrediskoColumns()
{
    return {wcInteger(s("ID")), wcString(s("Kod"), 3), wcString(s("Nazov"), 200)};
}

QList<WorkColumn> WorkTablesCodeLists::konSymbColumns()
{
    return {wcInteger(s("ID")), wcString(s("KonSymb"), 4), wcString(s("Popis"), 50)};
}

QList<WorkColumn> WorkTablesCodeLists::zoznDanUradColumns()
{
    return {wcInteger(s("ID")),         wcString(s("Nazov"), 50),  wcString(s("Ulica"), 50),
            wcString(s("PSC"), 6),      wcString(s("Miesto"), 50), wcString(s("Fax"), 15)};
}

QList<WorkColumn> WorkTablesCodeLists::zoznSKNaceColumns()
{
    // There is no ID in this layout. Code is text, so one that begins with 01 keeps its zero.
    return {wcString(s("Code"), 8), wcString(s("OfficialTitle"), 300)};
}

QList<WorkColumn> WorkTablesCodeLists::druhColumns()
{
    // The ID has to stay in this layout, because updateAdsTableDruh finds the work rows by it.
    return {wcInteger(s("ID")), wcString(s("Druh"), 30)};
}

QList<WorkColumn> WorkTablesCodeLists::sadDphColumns()
{
    // A rate may have a decimal part (10.5 %); a whole-number column would
    // refuse the whole list for one such row.
    return {wcInteger(s("ID")), wcInteger(s("Typ")), wcString(s("Popis"), 200), wcFloat(s("Sadzba"))};
}

QList<WorkColumn> WorkTablesCodeLists::controllDanTypInDPHColumns()
{
    // The ten characters of DatumVystav are filled exactly by "dd.MM.yyyy", the form its filler
    // writes.
    return {wcString(s("Cislo"), 10), wcInteger(s("DennikCislo")), wcString(s("DanTyp"), 2),
            wcString(s("DatumVystav"), 10)};
}

// ---- Budget accounts ------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableRozpocUcty(db::Connection& ConnectionToAds, QObject* com,
                                                         const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, rozpocUctyColumns(), "CreateAdsTableRozpocUcty");
}

void WorkTablesCodeLists::setAdsTableRozpocUcty(db::Query& ds, WorkTable* tb1)
{
    // Reports in the error box, unlike the filler of the chart of accounts below, which uses the
    // fixed text. OpensAndRewinds means the caller need not open or position ds first.
    fillTable(Failure::ErrorBox, "setAdsTableRozpocUcty", ds, tb1, rozpocUctyColumns(), FillStart::OpensAndRewinds);
}

// ---- Chart of accounts -----------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableUctOsnova(db::Connection& ConnectionToAds, QObject* com,
                                                        const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, uctOsnovaColumns(), "CreateAdsTableUctOsnova");
}

void WorkTablesCodeLists::setAdsTableUctOsnova(db::Query& ds, WorkTable* tb1)
{
    fillTable(Failure::FixedText, "setAdsTableUctOsnova", ds, tb1, uctOsnovaColumns(), FillStart::OpensAndRewinds);
}

void WorkTablesCodeLists::updateAdsTableUctOsnova(db::Query& ds, WorkTable* tb1)
{
    // Uses the same layout as the fill, so a refreshed row holds the same columns as a freshly
    // loaded one.
    updateTable("updateAdsTableUctOsnova", ds, tb1, uctOsnovaColumns());
}

WorkTable* WorkTablesCodeLists::CreateAdsTableVybratAnalitikuNaVykaz(db::Connection& ConnectionToAds, QObject* com,
                                                                     const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, vybratAnalitikuNaVykazColumns(),
                       "CreateAdsTableVybratAnalitikuNaVykaz");
}

void WorkTablesCodeLists::setAdsTableVybratAnalitikuNaVykaz(const QString& AnalitikaVykazZiskovAStratRiadok02,
                                                            db::Query& ds, WorkTable* tb1)
{
    // The way is given twice here, to guarded and to location, and both have to be changed
    // together; fillTable does this for the other tables.
    worktable::guarded(Failure::FixedText, location("setAdsTableVybratAnalitikuNaVykaz", Failure::FixedText), [&] {
        requireTable(tb1);
        // Captures the searched text by reference, which is enough because the rules are local and
        // used up by the fill below. With the text "010,020" the number 020 is ticked and 030 is
        // not; 10 is ticked too, since it occurs inside 010.
        QList<FillRule> rules{computed(s("SelectZoznam"), [&](const SourceRow& row) -> std::optional<QString> {
            const QString analy = row.text(s("AnalyUcet"));
            // An empty number occurs in every text; it marks nothing.
            const bool listed =
                !analy.isEmpty() && AnalitikaVykazZiskovAStratRiadok02.contains(analy, Qt::CaseSensitive);
            // The tick is written as the text "True" or "False" into a Boolean column.
            return listed ? s("True") : s("False");
        })};
        // These copies repeat the other five columns of vybratAnalitikuNaVykazColumns by name.
        rules << copy(s("ID")) << copy(s("SyntUcet")) << copy(s("AnalyUcet")) << copy(s("NazovPolozky"))
              << copy(s("Druh"));
        tb1->fill(ds, rules);
    });
}

// ---- Business partners ------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableObchPart(db::Connection& ConnectionToAds, QObject* com,
                                                       const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, obchPartColumns(), "CreateAdsTableObchPart");
}

void WorkTablesCodeLists::setAdsTableObchPart(db::Query& ds, WorkTable* tb1)
{
    fillTable(Failure::ErrorBox, "setAdsTableObchPart", ds, tb1, obchPartColumns(), FillStart::OpensAndRewinds);
}

void WorkTablesCodeLists::updateAdsTableObchPart(db::Query& ds, WorkTable* tb1)
{
    updateTable("updateAdsTableObchPart", ds, tb1, obchPartColumns());
}

// ---- Pre-set postings -----------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTablePredkontacie(db::Connection& ConnectionToAds, QObject* com,
                                                           const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, predkontacieColumns(), "CreateAdsTablePredkontacie");
}

void WorkTablesCodeLists::setAdsTablePredkontacie(db::Query& ds, WorkTable* tb1)
{
    // Rewinds does not open the query, so the caller has to open ds first; rows it has already
    // stepped over are still copied.
    fillTable(Failure::FixedText, "setAdsTablePredkontacie", ds, tb1, predkontacieColumns(), FillStart::Rewinds);
}

void WorkTablesCodeLists::updateAdsTablePredkontacie(db::Query& ds, WorkTable* tb1)
{
    updateTable("updateAdsTablePredkontacie", ds, tb1, predkontacieColumns());
}

WorkTable* WorkTablesCodeLists::CreateAdsTablePredkontacieListSource(db::Connection& ConnectionToAds, QObject* com,
                                                                     const QString& tbName)
{
    // createTable reports a failure in the error box, so control goes on to the flag below in that
    // case as well. The flag lives in the CGlobalVar singleton and is shared by the forms that use
    // this list.
    WorkTable* table = createTable(ConnectionToAds, com, tbName, predkontacieListSourceColumns(),
                                   "CreateAdsTablePredkontacieListSource");
    // The editors drop the list before the next one only when this is set.
    CGlobalVar::instance().setPredkontacieListSourceCreated(true);
    return table;
}

void WorkTablesCodeLists::setAdsTablePredkontacieListSource(db::Query& ds, WorkTable* tb1)
{
    // Continues starts at the row ds is on, so the caller decides where the list begins: with ds
    // on its third row, the first two are left out.
    fillTable(Failure::FixedText, "setAdsTablePredkontacieListSource", ds, tb1, predkontacieListSourceColumns(),
              FillStart::Continues);
}

// ---- Cost centres ---------------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableHospStredisko(db::Connection& ConnectionToAds, QObject* com,
                                                            const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, hospStrediskoColumns(), "CreateAdsTableHospStredisko");
}

void WorkTablesCodeLists::setAdsTableHospStredisko(db::Query& ds, WorkTable* tb1)
{
    // No rewind here either: a ds that an earlier loop has read to its end would leave nothing to
    // copy.
    fillTable(Failure::FixedText, "setAdsTableHospStredisko", ds, tb1, hospStrediskoColumns(), FillStart::Continues);
}

void WorkTablesCodeLists::updateAdsTableHospStredisko(db::Query& ds, WorkTable* tb1)
{
    updateTable("updateAdsTableHospStredisko", ds, tb1, hospStrediskoColumns());
}

// ---- Constant symbols -----------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableKonSymb(db::Connection& ConnectionToAds, QObject* com,
                                                      const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, konSymbColumns(), "CreateAdsTableKonSymb");
}

void WorkTablesCodeLists::setAdsTableKonSymb(db::Query& ds, WorkTable* tb1)
{
    // Same contract as the cost centres: the caller opens and positions ds.
    fillTable(Failure::FixedText, "setAdsTableKonSymb", ds, tb1, konSymbColumns(), FillStart::Continues);
}

void WorkTablesCodeLists::updateAdsTableKonSymb(db::Query& ds, WorkTable* tb1)
{
    updateTable("updateAdsTableKonSymb", ds, tb1, konSymbColumns());
}

// ---- Tax offices ------------------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableZoznDanUrad(db::Connection& ConnectionToAds, QObject* com,
                                                          const QString& tbName)
{
    // Raises its failure, so the caller needs a handler; in return, a pointer that comes back
    // belongs to a table whose creation succeeded.
    return createTableRaising(ConnectionToAds, com, tbName, zoznDanUradColumns(), "CreateAdsTableZoznDanUrad");
}

void WorkTablesCodeLists::setAdsTableZoznDanUrad(db::Query& ds, WorkTable* tb1)
{
    fillTable(Failure::FixedText, "setAdsTableZoznDanUrad", ds, tb1, zoznDanUradColumns(), FillStart::Continues);
}

void WorkTablesCodeLists::updateAdsTableZoznDanUrad(db::Query& ds, WorkTable* tb1)
{
    // Although the creator raises, this updater reports in the error box, so its caller does not
    // learn of a failure by an exception.
    updateTable("updateAdsTableZoznDanUrad", ds, tb1, zoznDanUradColumns());
}

// ---- SK NACE codes ----------------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableZoznSKNace(db::Connection& ConnectionToAds, QObject* com,
                                                         const QString& tbName)
{
    return createTableRaising(ConnectionToAds, com, tbName, zoznSKNaceColumns(), "CreateAdsTableZoznSKNace");
}

void WorkTablesCodeLists::setAdsTableZoznSKNace(db::Query& ds, WorkTable* tb1)
{
    // The starting row is the caller's choice, as for the tax offices.
    fillTable(Failure::FixedText, "setAdsTableZoznSKNace", ds, tb1, zoznSKNaceColumns(), FillStart::Continues);
}

// ---- Item kinds -------------------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableDruh(db::Connection& ConnectionToAds, QObject* com,
                                                   const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, druhColumns(), "CreateAdsTableDruh");
}

void WorkTablesCodeLists::setAdsTableDruh(db::Query& ds, WorkTable* tb1)
{
    // Opens and rewinds ds itself, so a full reload does not depend on where ds was left.
    fillTable(Failure::ErrorBox, "setAdsTableDruh", ds, tb1, druhColumns(), FillStart::OpensAndRewinds);
}

void WorkTablesCodeLists::updateAdsTableDruh(db::Query& ds, WorkTable* tb1)
{
    // The rows changed since the last load: each goes to the work row of its
    // own ID (found by the ID, so the ID stays), a new kind is appended.
    worktable::guarded(Failure::ErrorBox, location("updateAdsTableDruh", Failure::ErrorBox), [&] {
        requireTable(tb1);
        // mergeRows goes through all rows of ds, where the other updaters work from its current
        // row. If the work table holds IDs 1 and 2 and ds brings 2 and 3, row 2 gets the new Druh
        // and row 3 is added.
        worktable::mergeRows(*tb1, ds, worktable::sameNameRules(druhColumns()));
    });
}

// ---- VAT rates --------------------------------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreAdsTabSadDph(db::Connection& ConnectionToAds, QObject* com, const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, sadDphColumns(), "CreAdsTabSadDph");
}

void WorkTablesCodeLists::setAdsTabSadDph(db::Query& ds, WorkTable* tb1)
{
    // Sadzba is copied into a float column, so a rate of 10.5 arrives whole.
    fillTable(Failure::ErrorBox, "setAdsTabSadDph", ds, tb1, sadDphColumns(), FillStart::OpensAndRewinds);
}

// ---- Documents failing a VAT-type check -------------------------------------------------------

WorkTable* WorkTablesCodeLists::CreateAdsTableControllDanTypInDPH(db::Connection& ConnectionToAds, QObject* com,
                                                                  const QString& tbName)
{
    return createTable(ConnectionToAds, com, tbName, controllDanTypInDPHColumns(),
                       "CreateAdsTableControllDanTypInDPH");
}

void WorkTablesCodeLists::setAdsTableControllDanTypInDPH(db::Query& ds, WorkTable* tb1)
{
    // Does not use fillTable, because sameNameRules would give DatumVystav a plain rule, and the
    // date has to be converted on the way.
    worktable::guarded(Failure::ErrorBox, location("setAdsTableControllDanTypInDPH", Failure::ErrorBox), [&] {
        requireTable(tb1);
        // The checks return the ISO date; the print shows "dd.MM.yyyy".
        tb1->fill(ds, {copy(s("Cislo")), copy(s("DennikCislo")), copy(s("DanTyp")), copyDate(s("DatumVystav"))});
    });
}
