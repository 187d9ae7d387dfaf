/*
 * Builds the work tables behind the invoice book, the invoice items, the VAT breakdown and the
 * payment QR codes, and moves rows into the first three. Rows arrive in two ways: from a query,
 * through rule lists that pair a column with its source, or from texts passed by the caller,
 * appended as name and value pairs. Loading and refreshing share their rules, so a refreshed row
 * is computed the same way as a loaded one. No state is kept between calls except two constant
 * lists built once. Create a table first, and pass the same CanAddDatas to the later calls on it.
 */
#include "WorkTablesInvoices.h"

#include "DbError.h"
#include "DbQuery.h"

using worktable::Failure;

using worktable::requireTable;

namespace {

// Reads the literal as Latin-1, which suits the plain ASCII column names used here; a name with a
// letter outside Latin-1 would come out wrong. Each call builds a new string.
QString s(const char* text) { return QString::fromLatin1(text); }


// The seven dates of a document, each also kept as its yyyymmdd twin.
const char* const kDates[] = {"DatumZaknihovania", "DatumPrian", "DatumVystav", "DatumDodania",
                              "DatVyhot",          "DatumSplat", "DatumZauct"};

// The total as the book shows it, "#0.00"; a text that is no number counts as 0.
std::optional<QString> sumSDphText(const SourceRow& row)
{
    // Built at the first call and kept, because this function runs for each row and would
    // otherwise build both strings again every time.
    static const QString column = s("SumSDph"); // the row finds a name it was asked for by its text
    static const QString format = QStringLiteral("#0.00");
    // A source total of 12.5 becomes "12.50", and an empty or unreadable one is formatted from 0.
    return worktable::formatFloat(row.number(column), format);
}

// SumaDPH + CenaBezDPH of the source; an empty amount or one that is no
// number counts as 0.
std::optional<QString> spoluDph(const SourceRow& row)
{
    // With a VAT of 20 and a net amount of 100 the line's total is 120. The sum is made from the
    // source's fields, not from the work table's columns, so it does not depend on the order of
    // the rules.
    return worktable::numberText(row.number(s("SumaDPH")) + row.number(s("CenaBezDPH")));
}

// Rules for one invoice line, shared by loading (loaded true) and refreshing (loaded false); they
// differ only in whether Insert is written. CanAddDatas must be the value the table was created
// with, because the rules name Druh and PovrchUpr only when it is true.
QList<FillRule> jednotkyRules(bool CanAddDatas, bool loaded)
{
    QList<FillRule> r;
    for (const char* c : {"ID", "FakturaID_FK", "NazovPolozky", "Mnozstvo", "JednotkovaCena", "SadzbaDPH",
                          "SumaDPH", "CenaBezDPH"})
        r << copy(s(c));
    r << computed(s("SpoluDPH"), spoluDph) << copy(s("DanTyp"));
    // An update leaves the mark of a line added in the editor as it is.
    if (loaded)
        r << fixedText(s("Insert"), s("False"));
    r << copyLogical(s("PrenesDanPov"));
    // These two columns exist only in a table created with CanAddDatas, and the source query has
    // to supply them as well.
    if (CanAddDatas)
        r << copy(s("Druh")) << copy(s("PovrchUpr"));
    return r;
}

// One rule for each of the eleven columns of the VAT breakdown, used for both filling and
// updating. SadzdbaDane is spelled this way in the column list, here and in the appended rows; a
// change in one place has to be made in all of them.
QList<FillRule> rozpisDphRules()
{
    return {copy(s("ID")),          copy(s("TableID")), copy(s("TableInID")),   copy(s("Popis")),
            copy(s("ZakladDane")),  copy(s("SadzdbaDane")), copy(s("SumaDPH")), copy(s("SadzbaDPHID")),
            copy(s("DanTyp")),      copyLogical(s("PrenesDanPov")), copyLogical(s("OdpDan"))};
}

using Texts = QList<QPair<QString, QString>>;

} // namespace

// ---- Columns ------------------------------------------------------------------------

QList<WorkColumn> WorkTablesInvoices::knihaFakturColumns()
{
    // Made once: the picker asks for them at every open.
    static const QList<WorkColumn> columns = makeKnihaFakturColumns();
    // The returned QList shares its data with the static one. A caller that changes its copy
    // detaches it, so the kept list stays as it was built.
    return columns;
}

// Sixty columns, of which the first, SelectZoznam, has no fill rule and so is left alone by both
// filling and updating. The others must keep matching the rules by name: a column added here stays
// without a value until makeKnihaFakturRules gets a rule for it.
QList<WorkColumn> WorkTablesInvoices::makeKnihaFakturColumns()
{
    const QString money = QStringLiteral("#0.00");
    QList<WorkColumn> c{wcBoolean(s("SelectZoznam")), wcInteger(s("ID")), wcInteger(s("DennikCislo")),
                        wcString(s("Cislo"), 11)};
    // Ten characters hold a date exactly as "dd.MM.yyyy".
    for (const char* d : kDates)
        c << wcString(s(d), 10);
    // The total is stored twice, as the text SumSDph and, further down, as the number
    // SumSDphFloat. Texts compare character by character, so "100.00" comes before "20.00"; the
    // number compares by value. Uhrada has its text twin in UhradaStr.
    c << wcFloat(s("SumBezDph"), money) << wcFloat(s("SumaDph"), money) << wcString(s("SumSDph"), 15)
      << wcFloat(s("Uhrada"), money) << wcString(s("Datum"), 10) << wcString(s("UctCislo"), 10)
      << wcString(s("Dennik_FK"), 2) << wcString(s("VarSymb"), 10) << wcString(s("CisloDokladu"), 50)
      << wcString(s("KonsSymb"), 4) << wcString(s("CisloObjednavky"), 10) << wcString(s("Popis"), 200)
      << wcBoolean(s("Storno")) << wcBoolean(s("Zalohova")) << wcBoolean(s("Zahranicne"))
      << wcBoolean(s("Nezdanitelna")) << wcString(s("DodaciListCislo"), 10) << wcString(s("FormaUhrady"), 50)
      << wcString(s("HoreText"), 300) << wcString(s("DoleText"), 300) << wcString(s("VystavilPriezviskoMeno"), 50)
      << wcString(s("VystavilTelefon"), 22) << wcBoolean(s("OldYear")) << wcInteger(s("ObchPartn_FK"))
      << wcString(s("Nazov"), 200) << wcString(s("Ico"), 15) << wcString(s("Dic"), 15)
      << wcString(s("Account"), 26) << wcString(s("Code"), 4) << wcString(s("Bic"), 11) << wcString(s("Iban"), 34)
      << wcString(s("DicDph"), 17) << wcString(s("Zastupca"), 200) << wcString(s("Ulica"), 200)
      << wcString(s("OrientacneCislo"), 12) << wcInteger(s("SupisneCislo")) << wcString(s("Psc"), 6)
      << wcString(s("Obec"), 200) << wcString(s("SpecSymb"), 10) << wcFloat(s("SumSDphFloat"), money)
      << wcString(s("UhradaStr"), 15) << wcInteger(s("UhradaDatum"));
    // The twin's name is the date's name with "Int" added, as in DatumSplat and DatumSplatInt. The
    // rules build the names in the same way, so the suffix must be the same in both places.
    for (const char* d : kDates)
        c << wcInteger(s(d) + s("Int"));
    return c;
}

// The text columns are saved back to memo columns of tbJednotkyPreRozpis,
// so they carry no width.
QList<WorkColumn> WorkTablesInvoices::jednotkyPreRozpisColumns(bool CanAddDatas)
{
    // Quantities show two decimals, while unit price, net amount and total show four. The rate and
    // the VAT amount are given no format.
    const QString two = QStringLiteral("#0.00");
    const QString four = QStringLiteral("#0.0000");
    QList<WorkColumn> c{wcInteger(s("ID")),          wcInteger(s("FakturaID_FK")),
                        wcString(s("NazovPolozky"), 0), wcFloat(s("Mnozstvo"), two),
                        wcFloat(s("JednotkovaCena"), four), wcFloat(s("SadzbaDPH")),
                        wcFloat(s("SumaDPH")),       wcFloat(s("CenaBezDPH"), four),
                        wcFloat(s("SpoluDPH"), four), wcString(s("DanTyp"), 0),
                        wcBoolean(s("PrenesDanPov")), wcBoolean(s("Insert"))};
    // Added at the end, so the twelve columns before them keep their positions whether or not the
    // table has these two.
    if (CanAddDatas)
        c << wcString(s("Druh"), 0) << wcString(s("PovrchUpr"), 0);
    return c;
}

// Saved back to tbRozpisDPH, whose Popis and DanTyp are memos and whose base
// and VAT are numbers of any length: no widths.
QList<WorkColumn> WorkTablesInvoices::zoznamRozpisDPHColumns()
{
    // ZakladDane and SumaDPH are text columns although they hold amounts, so a sort on them goes
    // by characters and a calculation needs a conversion first. The rate, SadzdbaDane, is a
    // number.
    return {wcInteger(s("ID")),           wcInteger(s("TableID")),      wcInteger(s("TableInID")),
            wcString(s("Popis"), 0),      wcString(s("ZakladDane"), 0), wcFloat(s("SadzdbaDane")),
            wcString(s("SumaDPH"), 0),    wcInteger(s("SadzbaDPHID")),  wcString(s("DanTyp"), 0),
            wcBoolean(s("PrenesDanPov")), wcBoolean(s("OdpDan"))};
}

QList<WorkColumn> WorkTablesInvoices::qrCodColumns()
{
    // Unlike the item and VAT tables, these texts have fixed widths, with 600 characters for the
    // payment string.
    return {wcString(s("DenCisId"), 15), wcString(s("QrCod"), 600), wcString(s("Name1"), 50),
            wcString(s("Name2"), 50)};
}

// ---- Invoice book ---------------------------------------------------------------------

// Columns 2 to 60 of the invoice book, as the filler and the updater assign them.
QList<FillRule> WorkTablesInvoices::knihaFakturRules()
{
    // Made once: the picker asks for them at every open.
    static const QList<FillRule> rules = makeKnihaFakturRules();
    return rules;
}

// The 59 rules follow the order of the columns, starting at the second one. SelectZoznam gets no
// rule, which is what lets a refresh keep the user's selection in the grid.
QList<FillRule> WorkTablesInvoices::makeKnihaFakturRules()
{
    QList<FillRule> r;
    r << copy(s("ID")) << copy(s("DennikCislo")) << copy(s("Cislo"));
    for (const char* d : kDates)
        r << copyDate(s(d));
    // SumSDph is described twice, by a function that works on a source row and by an SQL
    // expression. Both have to give the same text for the same total, so a change of the format
    // belongs here and in sumSDphText together.
    r << copy(s("SumBezDph")) << copy(s("SumaDph"))
      << computedSql(computed(s("SumSDph"), sumSDphText),
                     worktable::sqlFormatFloat(worktable::sqlNumber(s("SumSDph")), QStringLiteral("#0.00")))
      << copy(s("Uhrada"))
      << copyDate(s("Datum")) << copy(s("UctCislo")) << copy(s("Dennik_FK")) << copy(s("VarSymb"))
      << copy(s("CisloDokladu")) << copy(s("KonsSymb")) << copy(s("CisloObjednavky")) << copy(s("Popis"))
      << copyLogical(s("Storno")) << copyLogical(s("Zalohova")) << copyLogical(s("Zahranicne"))
      << copyLogical(s("Nezdanitelna")) << copy(s("DodaciListCislo")) << copy(s("FormaUhrady"))
      << copy(s("HoreText")) << copy(s("DoleText")) << copy(s("VystavilPriezviskoMeno"))
      << copy(s("VystavilTelefon")) << copyLogical(s("OldYear")) << copy(s("ObchPartn_FK"));
    for (const char* c : {"Nazov", "Ico", "Dic", "Account", "Code", "Bic", "Iban", "DicDph", "Zastupca", "Ulica",
                          "OrientacneCislo", "SupisneCislo", "Psc", "Obec", "SpecSymb"})
        r << copy(s(c));
    // These columns take their values from fields of another name: SumSDphFloat from SumSDph
    // unformatted, UhradaStr from Uhrada, and UhradaDatum from Datum. Datum is not one of the
    // seven in kDates, so its number is set here and not in the loop below.
    r << copy(s("SumSDphFloat"), s("SumSDph")) << copy(s("UhradaStr"), s("Uhrada"))
      << dateInt(s("UhradaDatum"), s("Datum"));
    // Each number is worked out from the source's date field, as the text column is: 31 December
    // 2023 is "31.12.2023" in one and 20231231 in the other. A list sorted by the number is
    // therefore in date order.
    for (const char* d : kDates)
        r << dateInt(s(d) + s("Int"), s(d));
    return r;
}

WorkTable* WorkTablesInvoices::CreateAdsTableKnihaFaktur(db::Connection& ConnectionToAds, QObject* com,
                                                         const QString& tbName)
{
    // The table is made by hand and not through createGuarded because the collation has to be set
    // between construction and create(). It is constructed outside the guard, so the pointer
    // exists for the return even when create() fails.
    auto* table = new WorkTable(ConnectionToAds, tbName, knihaFakturColumns(), com);
    // Partner names and the other texts sort in the Slovak order.
    table->setTextCollation(QStringLiteral("SLOVAK"));
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.CreateAdsTableKnihaFaktur>> "),
                       [&] { table->create(); });
    // Returned whether or not create() succeeded; a pointer that is not null does not prove that
    // the table exists in the database.
    return table;
}

void WorkTablesInvoices::setAdsTableKnihaFaktur(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableKnihaFaktur>> "), [&] {
        requireTable(tb1);
        // Passes no start mode, so the default of fill applies, whereas the delivery notes ask for
        // OpensAndRewinds.
        tb1->fill(ds, knihaFakturRules());
    });
}

void WorkTablesInvoices::updateAdsTableKnihaFaktur(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableKnihaFaktur>> "), [&] {
        requireTable(tb1);
        // Uses the same rules as the filler, ID included, and names no key column, so the default
        // key of update decides which rows are rewritten.
        tb1->update(ds, knihaFakturRules());
    });
}

// ---- Invoice items ----------------------------------------------------------------------

WorkTable* WorkTablesInvoices::CreateAdsTableJednotkyPreRozpis(db::Connection& ConnectionToAds, QObject* com,
                                                               const QString& tbName, bool CanAddDatas)
{
    // The flag fixes the table's columns for its whole life. Filling, updating and appending later
    // with true on a table made with false would name two columns it does not have.
    return worktable::createGuarded(ConnectionToAds, com, tbName, jednotkyPreRozpisColumns(CanAddDatas),
                                    QStringLiteral("CControlTempTable.CreateAdsTableJednotkyPreRozpis>> "));
}

// Passing true as the second flag marks the lines as loaded, so Insert becomes False on each of
// them.
void WorkTablesInvoices::setAdsTableJednotkyPreRozpis(db::Query& ds, bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableJednotkyPreRozpis>> "), [&] {
        requireTable(tb1);
        tb1->fill(ds, jednotkyRules(CanAddDatas, true));
    });
}

// Does the same as setAdsTableJednotkyPreRozpis but hands the table back, and reports under its
// own name. A change in one of the two usually belongs in the other.
WorkTable* WorkTablesInvoices::setAdsTableJednotkyPreRozpis2(db::Query& ds, bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableJednotkyPreRozpis2>> "),
                       [&] {
                           requireTable(tb1);
                           tb1->fill(ds, jednotkyRules(CanAddDatas, true));
                       });
    return tb1;
}

// Appends one line from texts and does not use the rules, so what jednotkyRules computes for a
// loaded line is repeated here by hand: the total and the False in Insert. All values are strings,
// so two swapped arguments still compile; note that PrenesDanPov comes after Druh and PovrchUpr.
WorkTable* WorkTablesInvoices::setAdsTableJednotkyPreRozpis3(
    const QString& id, const QString& FakturaID_FK, const QString& NazovPolozky, const QString& Mnozstvo,
    const QString& JednotkovaCena, const QString& SadzbaDPH, const QString& SumaDPH, const QString& CenaBezDPH,
    const QString& DanTyp, const QString& Druh, const QString& PovrchUpr, const QString& PrenesDanPov,
    bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableJednotkyPreRozpis3>> "),
                       [&] {
                           requireTable(tb1);
                           // The sum of the two amounts as the row stores them (empty is 0).
                           const double spolu = worktable::valueFromText(SumaDPH, ftFloat).toDouble()
                               + worktable::valueFromText(CenaBezDPH, ftFloat).toDouble();
                           // The total is turned back into text because appendRow takes texts for
                           // every column. A VAT of 20 and a net amount of 100 are added as
                           // numbers to 120, not joined as strings.
                           Texts t{{s("ID"), id},
                                   {s("FakturaID_FK"), FakturaID_FK},
                                   {s("NazovPolozky"), NazovPolozky},
                                   {s("Mnozstvo"), Mnozstvo},
                                   {s("JednotkovaCena"), JednotkovaCena},
                                   {s("SadzbaDPH"), SadzbaDPH},
                                   {s("SumaDPH"), SumaDPH},
                                   {s("CenaBezDPH"), CenaBezDPH},
                                   {s("SpoluDPH"), worktable::numberText(spolu)},
                                   {s("DanTyp"), DanTyp},
                                   {s("Insert"), s("False")},
                                   {s("PrenesDanPov"), PrenesDanPov}};
                           // Without CanAddDatas the Druh and PovrchUpr arguments are ignored.
                           if (CanAddDatas)
                               t << qMakePair(s("Druh"), Druh) << qMakePair(s("PovrchUpr"), PovrchUpr);
                           tb1->appendRow(t);
                       });
    return tb1;
}

// Refreshes a line after a change in the database. The false passed to the rules leaves Insert
// out, so a line added in the editor stays marked True, while SpoluDPH is computed again from the
// new amounts.
void WorkTablesInvoices::updateAdsTableJednotkyPreRozpis(db::Query& ds, bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableJednotkyPreRozpis>> "),
                       [&] {
                           requireTable(tb1);
                           tb1->update(ds, jednotkyRules(CanAddDatas, false));
                       });
}

// The same update as above, returning the table it was given, also after a failure.
WorkTable* WorkTablesInvoices::updateAdsTableJednotkyPreRozpis2(db::Query& ds, bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableJednotkyPreRozpis2>> "),
                       [&] {
                           requireTable(tb1);
                           tb1->update(ds, jednotkyRules(CanAddDatas, false));
                       });
    return tb1;
}

namespace {

// Shared by the two public methods that add an empty line; they differ only in the return value
// and the location text. It must run inside their guard, which handles a failure of requireTable
// or appendRow.
void appendEmptyItem(const QString& ID, const QString& FakturaID_FK, bool CanAddDatas, WorkTable* tb1)
{
    requireTable(tb1);
    Texts t{{s("ID"), ID}, {s("FakturaID_FK"), FakturaID_FK}};
    // SpoluDPH is not among these names, so no total is written for a new line. A later update
    // from the database computes it, because its rules include the sum.
    for (const char* c : {"NazovPolozky", "Mnozstvo", "JednotkovaCena", "SadzbaDPH", "SumaDPH", "CenaBezDPH", "DanTyp"})
        t << qMakePair(s(c), QString());
    // True marks the line as added in the editor, the opposite of what loading writes. The
    // refreshing rules do not touch this column, so the mark lasts until the table is filled anew.
    t << qMakePair(s("Insert"), s("True")) << qMakePair(s("PrenesDanPov"), QString());
    if (CanAddDatas)
        t << qMakePair(s("Druh"), QString()) << qMakePair(s("PovrchUpr"), QString());
    tb1->appendRow(t);
}

} // namespace

// Uses the FixedText mode, unlike the other item methods, which use ErrorBox. Its location text
// ends in a space and has no ">> ".
void WorkTablesInvoices::setAdsTableJednotkyPreRozpisEmthyRow(const QString& ID, const QString& FakturaID_FK,
                                                              bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableJednotkyPreRozpisEmthyRow "),
                       [&] { appendEmptyItem(ID, FakturaID_FK, CanAddDatas, tb1); });
}

WorkTable* WorkTablesInvoices::setAdsTableJednotkyPreRozpisEmthyRow2(const QString& ID, const QString& FakturaID_FK,
                                                                     bool CanAddDatas, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText,
                       QStringLiteral("CControlTempTable.setAdsTableJednotkyPreRozpisEmthyRow2 "),
                       [&] { appendEmptyItem(ID, FakturaID_FK, CanAddDatas, tb1); });
    return tb1;
}

// ---- VAT breakdown ----------------------------------------------------------------------

WorkTable* WorkTablesInvoices::CreateAdsZoznamRozpisDPH(db::Connection& ConnectionToAds, QObject* com,
                                                        const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, zoznamRozpisDPHColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsZoznamRozpisDPH>> "));
}

// Fills the breakdown with the Trail mode, so the location text begins with " >>": it is added
// after the message, while the ErrorBox texts end with ">> ".
void WorkTablesInvoices::setAdsTableZoznamRozpisDPH(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::Trail, QStringLiteral(" >>CControlTempTable.setAdsTableZoznamRozpisDPH"), [&] {
        requireTable(tb1);
        tb1->fill(ds, rozpisDphRules());
    });
}

// Differs from the method above only in its location text and in returning the table.
WorkTable* WorkTablesInvoices::setAdsTableZoznamRozpisDPH2(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::Trail, QStringLiteral(" >>CControlTempTable.setAdsTableZoznamRozpisDPH2"), [&] {
        requireTable(tb1);
        tb1->fill(ds, rozpisDphRules());
    });
    return tb1;
}

// Appends one breakdown row from texts. Popis comes second in the parameters, before TableID and
// TableInID, but fourth in the table; since all of them are strings, the compiler does not notice
// a call written in column order.
WorkTable* WorkTablesInvoices::setAdsTableZoznamRozpisDPH3(const QString& id, const QString& Popis,
                                                           const QString& TableID, const QString& TableInID,
                                                           const QString& ZakladDane, const QString& SadzdbaDane,
                                                           const QString& SumaDPH, const QString& SadzbaDPHID,
                                                           const QString& DanTyp, const QString& PrenesDanPov,
                                                           const QString& OdpDan, WorkTable* tb1)
{
    worktable::guarded(Failure::Trail, QStringLiteral(" >>CControlTempTable.setAdsTableZoznamRozpisDPH3"), [&] {
        requireTable(tb1);
        // Pairs each value with its column by name, so the order of the list does not matter.
        // ZakladDane and SumaDPH go into text columns here, the rate and the IDs into numeric
        // ones.
        tb1->appendRow({{s("ID"), id},
                        {s("TableID"), TableID},
                        {s("TableInID"), TableInID},
                        {s("Popis"), Popis},
                        {s("ZakladDane"), ZakladDane},
                        {s("SadzdbaDane"), SadzdbaDane},
                        {s("SumaDPH"), SumaDPH},
                        {s("SadzbaDPHID"), SadzbaDPHID},
                        {s("DanTyp"), DanTyp},
                        {s("PrenesDanPov"), PrenesDanPov},
                        {s("OdpDan"), OdpDan}});
    });
    return tb1;
}

// Refreshes with the same rules as the fill, so every column of the matching row is overwritten,
// including texts changed in the grid and not yet saved. It reports through ErrorBox, while the
// fills use Trail.
void WorkTablesInvoices::updateAdsTableZoznamRozpisDPH(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableZoznamRozpisDPH>> "), [&] {
        requireTable(tb1);
        tb1->update(ds, rozpisDphRules());
    });
}

// Adds a row that carries only its own ID and the pair TableID and TableInID; the user fills in
// the rest in the grid.
void WorkTablesInvoices::setAdsTableZoznamRozpisDPHEmthyRow(const QString& ID, const QString& parTableID,
                                                            const QString& parTableInID, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableZoznamRozpisDPHEmthyRow "),
                       [&] {
                           requireTable(tb1);
                           // DanTyp is missing from the list below, so it is not given an empty
                           // text as Popis is. Code that reads a new row has to expect a null
                           // there.
                           Texts t{{s("ID"), ID}, {s("TableID"), parTableID}, {s("TableInID"), parTableInID}};
                           for (const char* c : {"Popis", "ZakladDane", "SadzdbaDane", "SadzbaDPHID", "SumaDPH",
                                                 "PrenesDanPov", "OdpDan"})
                               t << qMakePair(s(c), QString());
                           tb1->appendRow(t);
                       });
}

// ---- Payment QR codes ------------------------------------------------------------------

WorkTable* WorkTablesInvoices::CreAdsTabQrCod(db::Connection& ConnectionToAds, QObject* com, const QString& tbName)
{
    // Only creates the table; no method here fills it, so its rows come from the caller.
    return worktable::createGuarded(ConnectionToAds, com, tbName, qrCodColumns(),
                                    QStringLiteral("CControlTempTable.CreAdsTabQrCod>> "));
}
