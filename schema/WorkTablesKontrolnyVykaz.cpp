/*
 * Lays out and fills the work tables for the sections of the VAT control statement, and lays out
 * the table for its printed header. Small helpers build the column lists and the rule lists; the
 * public methods pick the helper and its arguments and pass their own name for the error location.
 * Layout and rules are tied together by column names alone, so a table must be created by the
 * method that matches its filler, above all where a section has a variant with OpZaDa. Fillers go
 * on from the query's current row and do not rewind it.
 */
#include "WorkTablesKontrolnyVykaz.h"

#include "DbQuery.h"

#include <initializer_list>
#include <optional>

using worktable::Failure;
using worktable::requireTable;

namespace {

// Reads the bytes as Latin-1, so names given here should stay plain ASCII: a letter stored as two
// UTF-8 bytes would turn into two characters.
QString s(const char* text) { return QString::fromLatin1(text); }

// One number format for the amount and quantity columns of the sections, so a change here reaches
// them all.
const QString kSuma = QStringLiteral("#0.00");

WorkColumn suma(const char* name) { return wcFloat(s(name), kSuma); }

// The result ends with a space to separate it from text put after it, as in
// "CControlTempTable.setAdsTableTbTableA1 ".
QString location(const char* method)
{
    return QStringLiteral("CControlTempTable.") + s(method) + QLatin1Char(' ');
}

// Adds the location to the shared creator. The method argument is used for nothing but that text,
// so it has to follow a renamed creator by hand.
WorkTable* createRaising(db::Connection& conn, QObject* com, const QString& tbName, const QList<WorkColumn>& columns,
                         const char* method)
{
    return worktable::createRaising(conn, com, tbName, columns, location(method));
}

// A filler appends from the query's current row on (the caller has stepped
// it to its first row).
void fillFixedText(db::Query& ds, WorkTable* tb1, const QList<FillRule>& rules, const char* method)
{
    // The table check runs inside the guard, so a missing table is handled in the same way as a
    // failed fill.
    worktable::guarded(Failure::FixedText, location(method), [&] {
        requireTable(tb1);
        tb1->fill(ds, rules, FillStart::Continues);
    });
}

// Differs from fillFixedText in the failure mode and in the ">>" put before the location. The
// B.3.2 fillers use it, so their callers get failures in another form than those of the other
// sections.
void fillTrail(db::Query& ds, WorkTable* tb1, const QList<FillRule>& rules, const char* method)
{
    worktable::guarded(Failure::Trail, QStringLiteral(">>") + location(method), [&] {
        requireTable(tb1);
        tb1->fill(ds, rules, FillStart::Continues);
    });
}

// Columns the bookkeeper enters in the grid.
QList<FillRule> empty(std::initializer_list<const char*> names)
{
    // Numeric columns such as Mnozstvo get the same empty text as the text columns.
    QList<FillRule> out;
    for (const char* n : names)
        out << fixedText(s(n), QString());
    return out;
}

// ---- Layouts ----------------------------------------------------------------------

QList<WorkColumn> a1Columns()
{
    // The rate is an integer column while base and tax are amounts; the issue date is kept as a
    // text of 10 characters.
    return {wcString(s("ICDPH"), 15), wcString(s("CisloFakt"), 10), wcString(s("DtVyst"), 10),
            suma("ZakladDane"),       suma("SumaDane"),              wcInteger(s("SadzbaDane")),
            wcString(s("KodOpr"), 10)};
}

QList<WorkColumn> a2Columns()
{
    // Has no tax and no rate, but a goods code, kind, quantity and unit, which the filler leaves
    // empty for entry by hand.
    return {wcString(s("ICDPH"), 15),     wcString(s("CisloFakt"), 10), wcString(s("DtVyst"), 10),
            suma("ZakladDane"),           wcString(s("TovarCode"), 50), wcString(s("DruhTovaru"), 50),
            suma("Mnozstvo"),             wcString(s("MernaJedn"), 50), wcString(s("KodOpr"), 10)};
}

// Shared by B.1 and B.2, which differ in the width of the invoice number alone: 10 characters in
// B.1 and 50 in B.2.
QList<WorkColumn> b1Columns(int cisloFaktWidth)
{
    return {wcString(s("ICDPH"), 15), wcString(s("CisloFakt"), cisloFaktWidth),
            wcString(s("DtVyst"), 10), suma("ZakladDane"),
            suma("SumaDane"),          wcInteger(s("SadzbaDane")),
            suma("OdpDan"),            wcString(s("KodOpr"), 10)};
}

QList<WorkColumn> b3Columns()
{
    // Holds amounts without partner or invoice. B.3 and B.3.1 share this layout.
    return {suma("ZakladDane"), suma("SumaDane"), suma("OdpDan"), wcString(s("KodOpr"), 10)};
}

// A VAT number has 10 digits, or 12 characters with "SK": nothing is cut.
QList<WorkColumn> b32Columns()
{
    // The first column is spelled IcDph here and ICDPH in the other sections; the rule in b32 uses
    // this same spelling.
    return {wcString(s("IcDph"), 12), suma("ZakladDane"), suma("SumaDane"), suma("OdpDan"), wcString(s("KodOpr"), 10)};
}

// The unit of measure is entered as text, as in A.2.
QList<WorkColumn> c1Columns(bool opZaDa)
{
    // The Rozdiel columns hold the change brought by the credit note. The note's own number comes
    // before the number of the invoice it corrects.
    QList<WorkColumn> out{wcString(s("ICDPH"), 15),      wcString(s("CisloFaktOpr"), 10),
                          wcString(s("CisloFaktPov"), 10), suma("RozdielZakladDane"),
                          suma("RozdielSumaDane"),         wcInteger(s("SadzbaDane")),
                          wcString(s("TovarCode"), 50),    wcString(s("DruhTovaru"), 50),
                          suma("RozdielMnozstvo"),         wcString(s("MernaJedn"), 50)};
    // Goes in before KodOpr, which stays last in both variants. A table made with the flag needs
    // the rules of c1 made with the flag too.
    if (opZaDa)
        out << wcString(s("OpZaDa"), 14);
    out << wcString(s("KodOpr"), 10);
    return out;
}

QList<WorkColumn> c2Columns(bool opZaDa)
{
    // Against C.1 the original invoice number may have 17 characters, and the deducted tax takes
    // the place of the goods columns.
    QList<WorkColumn> out{wcString(s("ICDPH"), 15),       wcString(s("CisloFaktOpr"), 10),
                          wcString(s("CisloFaktPov"), 17), suma("RozdielZakladDane"),
                          suma("RozdielSumaDane"),         wcInteger(s("SadzbaDane")),
                          suma("RozdielSumaOdpDane")};
    if (opZaDa)
        out << wcString(s("OpZaDa"), 14);
    out << wcString(s("KodOpr"), 10);
    return out;
}

QList<WorkColumn> d1Columns()
{
    // Base and tax come twice, once for the basic and once for the reduced rate, next to the
    // turnover in Obrat.
    return {suma("Obrat"),          suma("ZakladDaneZaklad"), suma("SumaDaneZaklad"),
            suma("ZakladDaneZnizena"), suma("SumaDaneZnizena"), wcString(s("KodOpr"), 10)};
}

QList<WorkColumn> d2Columns()
{
    // The columns of D.1 without the turnover.
    return {suma("ZakladDaneZaklad"), suma("SumaDaneZaklad"), suma("ZakladDaneZnizena"), suma("SumaDaneZnizena"),
            wcString(s("KodOpr"), 10)};
}

// ---- Mappings ---------------------------------------------------------------------

// The invoice columns of A.1, B.1 and B.2: partner, number, issue date, amounts, rate.
QList<FillRule> faktura(const char* sadzba)
{
    // The rate's source column is a parameter because the queries name it differently: Sadzba for
    // A.1 and B.1, SadzbaDane for B.2. The other source names, such as Ico and SumaDPH, must be
    // present in each of these queries.
    return {copy(s("ICDPH"), s("Ico")),   copy(s("CisloFakt"), s("Cislo")), copyDate(s("DtVyst"), s("DatumVystav")),
            copy(s("ZakladDane")),        copy(s("SumaDane"), s("SumaDPH")), copy(s("SadzbaDane"), s(sadzba))};
}

// The credit-note columns of C.1 and C.2: the note and the invoice it corrects.
QList<FillRule> opravna()
{
    // Nothing is subtracted here: the difference columns take the amounts of the note as the
    // source gives them, sign included.
    return {copy(s("ICDPH"), s("Ico")),
            copy(s("CisloFaktOpr"), s("Cislo")),
            copy(s("CisloFaktPov"), s("CisloDokladu")),
            copy(s("RozdielZakladDane"), s("ZakladDane")),
            copy(s("RozdielSumaDane"), s("SumaDPH")),
            copy(s("SadzbaDane"), s("Sadzba"))};
}

QList<FillRule> b3(const char* odpDan)
{
    // odpDan names the source of the deducted tax. For a row with SumaDPH 20 and OdpDan 15,
    // passing "SumaDPH" writes 20, a full deduction, and passing "OdpDan" writes 15.
    return QList<FillRule>{copy(s("ZakladDane")), copy(s("SumaDane"), s("SumaDPH")), copy(s("OdpDan"), s(odpDan))}
           + empty({"KodOpr"});
}

// poRiadku, when given, sees each source row as its row is written; KodOpr
// stays the same empty text either way.
QList<FillRule> b32(const char* odpDan, const WorkTablesKontrolnyVykaz::PoRiadku& poRiadku = {})
{
    QList<FillRule> out{copy(s("IcDph")), copy(s("ZakladDane")), copy(s("SumaDane"), s("SumaDPH")),
                        copy(s("OdpDan"), s(odpDan))};
    // Both ways end with a rule for KodOpr, so the set of written columns does not depend on the
    // callback.
    if (!poRiadku)
        return out + empty({"KodOpr"});
    // The callback rides on the KodOpr rule, since a computed rule is handed the source row. The
    // rule keeps its own copy of the function, so the list does not depend on the caller's object.
    return out << computed(s("KodOpr"), [poRiadku](const SourceRow& row) {
               poRiadku(row);
               return std::optional<QString>(QString());
           });
}

// B.1 takes the rate of the rate table, B.2 the line's own.
QList<FillRule> b1(const char* sadzba, const char* odpDan)
{
    // The invoice rules come as a temporary list that is extended in place. Together with OdpDan
    // and KodOpr they cover the eight columns of b1Columns.
    return faktura(sadzba) << copy(s("OdpDan"), s(odpDan)) << fixedText(s("KodOpr"), QString());
}

QList<FillRule> c1(bool opZaDa)
{
    // The goods columns have no source and start empty; the partner, numbers, amounts and rate
    // come from the credit note.
    QList<FillRule> out = opravna() + empty({"TovarCode", "DruhTovaru", "RozdielMnozstvo", "MernaJedn"});
    if (opZaDa)
        out << fixedText(s("OpZaDa"), QString());
    return out << fixedText(s("KodOpr"), QString());
}

QList<FillRule> c2(bool opZaDa)
{
    // SumaDPH feeds two columns, RozdielSumaDane through opravna and RozdielSumaOdpDane here, so a
    // note with a tax of 20 shows 20 in both.
    QList<FillRule> out = opravna() << copy(s("RozdielSumaOdpDane"), s("SumaDPH"));
    if (opZaDa)
        out << fixedText(s("OpZaDa"), QString());
    return out << fixedText(s("KodOpr"), QString());
}

} // namespace

// Gives the layout for a section code written without dots, such as "B31" for B.3.1. The tables
// are not touched; a caller gets the same lists the creators use.
QList<WorkColumn> WorkTablesKontrolnyVykaz::sekciaColumns(const QString& kod)
{
    // Makes the match independent of case: "b31" finds the same layout as "B31".
    const QString k = kod.toUpper();
    if (k == QLatin1String("A1"))
        return a1Columns();
    if (k == QLatin1String("A2"))
        return a2Columns();
    if (k == QLatin1String("B1"))
        return b1Columns(10);
    if (k == QLatin1String("B2"))
        return b1Columns(50);
    if (k == QLatin1String("B31"))
        return b3Columns();
    if (k == QLatin1String("B32"))
        return b32Columns();
    // For C.1 and C.2 the code leads to the variant with OpZaDa. A table made by the creators
    // without that column does not fit these lists.
    if (k == QLatin1String("C1"))
        return c1Columns(true);
    if (k == QLatin1String("C2"))
        return c2Columns(true);
    if (k == QLatin1String("D1"))
        return d1Columns();
    if (k == QLatin1String("D2"))
        return d2Columns();
    // An unknown code gives an empty list and no error, so the caller has to check for it. "B3"
    // ends here too, as it has no branch of its own.
    return {};
}

// ---- A.1, A.2 ---------------------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableA1(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, a1Columns(), "CreateAdsTableTbTableA1");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableA1(db::Query& ds, WorkTable* tb1)
{
    // The six invoice rules and the empty KodOpr cover the seven columns of A.1.
    fillFixedText(ds, tb1, faktura("Sadzba") << fixedText(s("KodOpr"), QString()), "setAdsTableTbTableA1");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableA2(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, a2Columns(), "CreateAdsTableTbTableA2");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableA2(db::Query& ds, WorkTable* tb1)
{
    // faktura is not used here because it also writes SumaDane and SadzbaDane, which the A.2
    // layout does not have.
    const QList<FillRule> rules =
        QList<FillRule>{copy(s("ICDPH"), s("Ico")), copy(s("CisloFakt"), s("Cislo")),
                        copyDate(s("DtVyst"), s("DatumVystav")), copy(s("ZakladDane"))}
        + empty({"TovarCode", "DruhTovaru", "Mnozstvo", "MernaJedn", "KodOpr"});
    fillFixedText(ds, tb1, rules, "setAdsTableTbTableA2");
}

// ---- B.1, B.2 ---------------------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableB1(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, b1Columns(10), "CreateAdsTableTbTableB1");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB1(db::Query& ds, WorkTable* tb1)
{
    // The deducted tax is read from SumaDPH, so OdpDan equals SumaDane in these rows.
    fillFixedText(ds, tb1, b1("Sadzba", "SumaDPH"), "setAdsTableTbTableB1");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableB2(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, b1Columns(50), "CreateAdsTableTbTableB2");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB2(db::Query& ds, WorkTable* tb1)
{
    // Takes the rate from SadzbaDane, so the query must supply that column and not Sadzba; the tax
    // is again deducted in full.
    fillFixedText(ds, tb1, b1("SadzbaDane", "SumaDPH"), "setAdsTableTbTableB2");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB22025(db::Query& ds, WorkTable* tb1)
{
    // Writes the same columns as setAdsTableTbTableB2 and so fits the same table, but the query
    // must also supply OdpDan, which may be less than the tax.
    fillFixedText(ds, tb1, b1("SadzbaDane", "OdpDan"), "setAdsTableTbTableB22025");
}

// ---- B.3, B.3.1, B.3.2 ------------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableB3(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, b3Columns(), "CreateAdsTableTbTableB3");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB3(db::Query& ds, WorkTable* tb1)
{
    // Deducts the whole tax. B.3.1 below uses the same layout and rules and differs in the
    // location text alone.
    fillFixedText(ds, tb1, b3("SumaDPH"), "setAdsTableTbTableB3");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableB31(db::Connection& ConnectionToAds, QObject* com,
                                                              const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, b3Columns(), "CreateAdsTableTbTableB31");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB31(db::Query& ds, WorkTable* tb1)
{
    fillFixedText(ds, tb1, b3("SumaDPH"), "setAdsTableTbTableB31");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB312025(db::Query& ds, WorkTable* tb1)
{
    // Reads the deduction from the query's own OdpDan column; the table layout stays that of
    // B.3.1.
    fillFixedText(ds, tb1, b3("OdpDan"), "setAdsTableTbTableB312025");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableB32(db::Connection& ConnectionToAds, QObject* com,
                                                              const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, b32Columns(), "CreateAdsTableTbTableB32");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB32(db::Query& ds, WorkTable* tb1)
{
    // The empty function makes b32 use a fixed empty KodOpr, so no per-row call is made.
    setAdsTableTbTableB32(ds, tb1, {});
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB32(db::Query& ds, WorkTable* tb1, const PoRiadku& poRiadku)
{
    // The callback is built into the rules, so it runs during the fill and inside its guard; an
    // error thrown from it passes through the same handling as an error of the fill.
    fillTrail(ds, tb1, b32("SumaDPH", poRiadku), "setAdsTableTbTableB32");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB322025(db::Query& ds, WorkTable* tb1)
{
    setAdsTableTbTableB322025(ds, tb1, {});
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableB322025(db::Query& ds, WorkTable* tb1, const PoRiadku& poRiadku)
{
    // Same path as setAdsTableTbTableB32, callback included, with the deduction read from OdpDan
    // instead of SumaDPH.
    fillTrail(ds, tb1, b32("OdpDan", poRiadku), "setAdsTableTbTableB322025");
}

// ---- C.1, C.2 ---------------------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableC1(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    // The flag must agree with the one in the filler: false here goes with setAdsTableTbTableC1,
    // true goes with setAdsTableTbTableC12021.
    return createRaising(ConnectionToAds, com, tbName, c1Columns(false), "CreateAdsTableTbTableC1");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableC1(db::Query& ds, WorkTable* tb1)
{
    fillFixedText(ds, tb1, c1(false), "setAdsTableTbTableC1");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableC12021(db::Connection& ConnectionToAds, QObject* com,
                                                                 const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, c1Columns(true), "CreateAdsTableTbTableC12021");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableC12021(db::Query& ds, WorkTable* tb1)
{
    // Adds an empty OpZaDa to the rules, so it needs the table of CreateAdsTableTbTableC12021; the
    // table without the flag has no such column.
    fillFixedText(ds, tb1, c1(true), "setAdsTableTbTableC12021");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableC2(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, c2Columns(false), "CreateAdsTableTbTableC2");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableC2(db::Query& ds, WorkTable* tb1)
{
    // Pairs with CreateAdsTableTbTableC2, where neither layout nor rules name OpZaDa.
    fillFixedText(ds, tb1, c2(false), "setAdsTableTbTableC2");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableC22021(db::Connection& ConnectionToAds, QObject* com,
                                                                 const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, c2Columns(true), "CreateAdsTableTbTableC22021");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableC22021(db::Query& ds, WorkTable* tb1)
{
    // OpZaDa starts empty here as well; what it should hold is not taken from the query.
    fillFixedText(ds, tb1, c2(true), "setAdsTableTbTableC22021");
}

// ---- D.1, D.2 ---------------------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableD1(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, d1Columns(), "CreateAdsTableTbTableD1");
}

void WorkTablesKontrolnyVykaz::setAdsTableTbTableD1(db::Query& ds, WorkTable* tb1)
{
    QList<FillRule> rules;
    // The query uses the table's own column names here, so unlike the invoice sections no renaming
    // is needed.
    for (const char* c : {"Obrat", "ZakladDaneZaklad", "SumaDaneZaklad", "ZakladDaneZnizena", "SumaDaneZnizena"})
        rules << copy(s(c));
    // KodOpr is appended to the same list just before it is passed on, which completes the six
    // columns of d1Columns.
    fillFixedText(ds, tb1, rules << fixedText(s("KodOpr"), QString()), "setAdsTableTbTableD1");
}

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTbTableD2(db::Connection& ConnectionToAds, QObject* com,
                                                             const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, d2Columns(), "CreateAdsTableTbTableD2");
}

// ---- The print's header -----------------------------------------------------------

WorkTable* WorkTablesKontrolnyVykaz::CreateAdsTableTlacKvDanovepriznanie(db::Connection& ConnectionToAds, QObject* com,
                                                                         const QString& tbName)
{
    // Written in place because this table is not a section and sekciaColumns does not offer it.
    // The month has two characters, the quarter one and the year four, each in a text column of
    // its own, and three separate yes/no columns stand for the kind of statement.
    const QList<WorkColumn> columns{wcString(s("DIC"), 10),
                                    wcBoolean(s("CheckBoxDrPrRiad")),
                                    wcBoolean(s("CheckBoxDrPrOprav")),
                                    wcBoolean(s("CheckBoxDrPrDodatoc")),
                                    wcString(s("ZdanDtMes"), 2),
                                    wcString(s("ZdanStvrtRok"), 1),
                                    wcString(s("ZdanDtRok"), 4),
                                    wcString(s("Nazov"), 37),
                                    wcString(s("Ulica"), 37),
                                    wcString(s("Cislo"), 8),
                                    wcString(s("Psc"), 5),
                                    wcString(s("Obec"), 31),
                                    wcString(s("Stat"), 37),
                                    wcString(s("TelCislo"), 15),
                                    wcString(s("Email"), 50)};
    return createRaising(ConnectionToAds, com, tbName, columns, "CreateAdsTableTlacKvDanovepriznanie");
}
