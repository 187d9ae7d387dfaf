#include "YearSchemaU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbFunctions.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SQLCommandJournal.h"
#include "SQLCommandUzavierka.h"
#include "ServiceU.h"
#include "TemplateSeedData.h"
#include "ZapoctyDennikaU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <mutex>
#include <tuple>

namespace yearschema {

namespace {

// The time of a change as the database stores it, local time with milliseconds.
const QString kNow = QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
// The month the program posts into; NULL while none is open.
const QString kOpenMonth = QStringLiteral("(SELECT ID FROM tbUctObdMes WHERE Uctuje = 1 ORDER BY ID LIMIT 1)");

ColumnDef withDefault(ColumnDef c, const char* sql)
{
    c.defaultSql = QString::fromLatin1(sql);
    return c;
}

ColumnDef I(const char* n) { return colInt(QString::fromUtf8(n)); }
ColumnDef T(const char* n, int w) { return colText(QString::fromUtf8(n), w); }
ColumnDef M(const char* n) { return colMemo(QString::fromUtf8(n)); }
ColumnDef D(const char* n) { return colDate(QString::fromUtf8(n)); }
ColumnDef F(const char* n) { return colDouble(QString::fromUtf8(n)); }
// Logical columns hold 0 or 1, never NULL: a row saved without the flag is false.
ColumnDef L(const char* n) { return withDefault(colBool(QString::fromUtf8(n)), "0"); }
ColumnDef S(const char* n) { return colTimeStamp(QString::fromUtf8(n)); }

TableDef table(const char* name, QList<ColumnDef> columns, const char* key = "ID")
{
    TableDef t;
    t.name = QString::fromUtf8(name);
    t.columns = std::move(columns);
    // A new row carries its change stamp from the start.
    for (ColumnDef& c : t.columns)
        if (c.name == QLatin1String("ModifyDate"))
            c.defaultSql = QLatin1Char('(') + kNow + QLatin1Char(')');
    t.keyColumn = QString::fromUtf8(key);
    return t;
}

QList<ColumnDef> uctOsnovaColumns()
{
    QList<ColumnDef> c{I("ID"), I("RozpUct_FK"), T("NazovPolozky", 200), M("NazovPolozkyFr"), T("Druh", 3),
                       F("MaDat"), F("Dal")};
    // The month turnovers start at 0, so that sums over them never turn NULL.
    for (int m = 1; m <= 12; ++m) {
        c << withDefault(colDouble(maDatColumn(m)), "0");
        c << withDefault(colDouble(dalColumn(m)), "0");
    }
    c << F("MaDat12") << F("Dal12") << F("MaDat13") << F("Dal13") << F("MaDat14") << F("Dal14")
      << I("UctNaMesiac_FK") << S("ModifyDate")
      << L("Rozpocte") << I("Prg_FK") << I("PodPrg_FK") << I("Prj_FK") << I("DrhClen_FK") << I("ZdrClen_FK")
      << I("OrgClen_FK") << I("FunkClen_FK") << I("EkonCle_FK") << I("DoplRozl_FK") << T("Typ", 3);
    return c;
}

QList<TableDef> makeTableDefs()
{
    return {
        // Chart of accounts, periods and journal.
        table("tbRozpocUcty", {I("ID"), T("SyntUcet", 4), T("AnalyUcet", 4), S("ModifyDate")}),
        table("tbUctOsnova", uctOsnovaColumns()),
        table("tbUctObdMes", {I("ID"), T("UctMesiacNazov", 12), L("Uctuje"), L("Uzatv"), S("ModifyDate"),
                              T("StavMesiaca", 3)}),
        table("tbUctObdRok", {I("ID"), I("UctRok"), S("ModifyDate")}),
        table("tbZoznDennik", {I("ID"), T("Cislo", 3), T("Nazov", 200), L("Rozpoctom"), I("UctObdMesi_FK"),
                               L("Uzatv"), S("ModifyDate")}),
        table("tbUctovDennik",
              {I("ID"), I("Dennik_FK"), I("Cislo"), D("Datum"), M("DatStr"), T("Popis", 200), M("PredkTyp_FK"),
               I("Uct_UctOsn_FK"), I("Pr_UctOsn_FK"), T("HS", 3), F("Ciastka"), I("FaktKnih"), T("VarSymb", 11),
               I("Fakt_FK"), I("Pr_FaktKnih"), M("Pr_VarSymb"), I("Pr_Fakt_FK"), I("RozpPlan_FK"),
               M("RozpPlanPopis"), F("Plnenie"), I("CezKniha"), L("OldYear"), I("UctNaMesiac_FK"),
               S("ModifyDate"), I("Dr"), I("UctOsn_FK"), F("MaDat"), F("Dal"), T("UctKnih", 4),
               I("VzajomZapoc_FK")}),
        table("tbPredkontacie", {I("ID"), M("Typ"), M("Popis"), I("Uct_UctOsn_FK"), I("Pr_UctOsn_FK")}),
        table("tbHospStred", {I("ID"), T("Kod", 3), T("Nazov", 200), S("ModifyDate")}),
        table("tbCiselnUOPod", {T("SU", 3), T("Nazov", 100), T("Druh", 1)}, ""),
        table("tbUctySuvisiacKnihFakt", {M("Su"), M("Au")}, ""),
        table("tbPocStav", {I("ID"), I("UctOsn_FK"), F("MaDat"), F("Dal"), S("ModifyDate")}),

        // Invoices, VAT and cash.
        table("tbZoznamKnihaFaktur", {I("ID"), I("Cislo"), T("Znak", 3), T("Nazov", 102), L("SoZaUctovanim"),
                                      T("Cislovanie", 11)}),
        table("tbKnihFaktur",
              {I("ID"), I("DennikCislo"), T("Cislo", 11), D("DatumZaknihovania"), D("DatumPrian"),
               D("DatumVystav"), D("DatumDodania"), D("DatVyhot"), D("DatumSplat"), D("DatumZauct"),
               M("DatZaKniStr"), M("DatPriStr"), M("DatVysStr"), M("DatDodStr"), M("DatVyhStr"), M("DatSplStr"),
               M("DatZauStr"), F("SumBezDph"), F("SumSDph"), F("SumaDph"), T("VarSymb", 11), T("SpecSymb", 11),
               M("CisloDokladu"), T("KonsSymb", 5), M("Popis"), M("CisloObjednavky"), I("ObchPartn_FK"),
               M("HoreText"), M("DoleText"), M("VystavilPriezviskoMeno"), M("VystavilTelefon"),
               M("FormaUhrady"), M("DodaciListCislo"), L("OldYear"), L("Storno"), L("Zalohova"),
               L("Zahranicne"), L("Nezdanitelna"), withDefault(F("Uhrada"), "0"), I("UctNaMesiac_FK"),
               S("ModifyDate"), T("PrijVystav", 3), T("FakturDobrop", 3)}),
        table("tbJednotkyPreRozpis",
              {I("ID"), I("FakturaID_FK"), M("NazovPolozky"), F("Mnozstvo"), F("JednotkovaCena"),
               F("SadzbaDPH"), F("SumaDPH"), F("CenaBezDPH"), M("DanTyp"), M("Druh"), M("PovrchUpr"),
               L("PrenesDanPov"), I("VysleFakturyRozpis_FK")}),
        table("tbRozpisDPH",
              {I("ID"), I("TableID"), I("TableInID"), M("Popis"), F("ZakladDane"), F("SadzdbaDane"),
               F("SumaDPH"), I("SadzbaDPHID"), M("DanTyp"), L("PrenesDanPov"), L("OdpDan"), S("ModifyDate")}),
        table("tbSadzDph", {I("ID"), I("Typ"), T("Popis", 200), F("Sadzba"), L("AktivInactiv"), S("ModifyDate")}),
        table("tbDanPolozky", {M("Typ"), M("Popis"), M("DanSmer")}, ""),
        table("tbDruh", {I("ID"), M("Druh"), S("ModifyDate")}),
        table("tbKonSymb", {I("ID"), M("KonSymb"), M("Popis")}),
        table("tbZoznamPokladna", {I("ID"), T("Znak", 3), I("Cislo"), T("Nazov", 100), L("SoZaUctovanim"),
                                   T("Cislovanie", 10), F("PocStav"), I("UctObdMesi_FK")}),
        table("tbPokladna",
              {I("ID"), I("DennikCislo"), L("Prijem"), M("Cislo"), M("Ico"), M("IcDph"), M("Firma"), M("Osoba"),
               M("Ucel"), D("DatumVystav"), D("DatumZauct"), M("DatVysStr"), M("DatZaUctStr"), F("SumaBezDph"),
               F("SumSDph"), F("SumaDph"), I("ObchPartn_FK"), I("UctNaMesiac_FK"), S("ModifyDate")}),
        table("tbVysleFakturyRozpis",
              {I("ID"), I("FakturaID_FK"), M("HoreText"), M("DoleText"), M("VystavilPriezviskoMeno"),
               M("VystavilTelefon"), M("FormaUhrady"), M("DodaciListCislo")}),

        // Partners and receivables follow-up.
        table("tbObchPart",
              {I("ID"), T("Nazov", 200), T("Ico", 12), T("Dic", 12), T("Account", 11), T("Code", 5), M("Bic"),
               M("Iban"), T("DicDph", 13), T("Zastupca", 200), T("Ulica", 200), T("OrientacneCislo", 12),
               I("SupisneCislo"), T("Psc", 6), T("Obec", 200), M("TelCislo"), M("MobCislo"), M("EMail"),
               L("IsPlatDph"), S("ModifyDate")}),
        table("tbObchPartWoIco",
              {I("ID"), M("Nazov"), M("Iban"), M("Zastupca"), M("Ulica"), M("OrientacneCislo"),
               I("SupisneCislo"), M("Psc"), M("Obec"), M("TelCislo"), M("MobCislo"), M("EMail")}),
        table("tbBankUstav", {I("ID"), T("Kod", 5), T("Nazov", 200), M("Bic"), S("ModifyDate")}),
        table("tbUpomienka",
              {I("ID"), M("Nazov"), I("Cislo"), M("NazovVyst"), M("UlicaVyst"), M("PscVyst"), M("HoreText"),
               M("DoleText"), M("Vybavuje"), M("Tel"), M("ObecVyst"), M("IcoVyst"), M("DicVyst"),
               M("NazovOdber"), M("PscOdber"), M("ObecOdber"), M("IcoOdber")}),
        table("tbUpomFakt",
              {I("UpomID_FK"), M("FaktCislo"), F("FaktSumSDph"), F("FaktUhrada"), M("FaktVarSymb"),
               D("FaktDatumSplat"), M("FaktDatSplStr"), M("FaktCisloDokladu"), I("AddedFromUpomID"), I("Fakt_FK")},
              ""),
        table("tbVzajomZapoc", {I("ID"), M("Cislo"), I("ObchPartn_FK"), D("Datum"), M("DatStr"), F("SumPoh"),
                                F("SumZav")}),
        table("tbVzajomZapocRozpis",
              {I("ID"), I("VzajomZapoc_FK_PK"), I("Fakt_FK"), I("DennikCislo"), M("Cislo"), D("DatumVystav"),
               M("VarSymb"), F("Zapocitane"), F("SumSDph")}),
        table("tbDodacList", {I("ID"), M("Cislo"), I("ObchPartn_FK"), D("Datum"), M("DatStr"), M("ZakazCislo")}),
        table("tbDodacListRozpis",
              {I("ID"), I("DodacList_FK_PK"), M("KodTovaru"), M("Nazov"), F("Pocet"), M("MernJedn"),
               F("JednotkovaCena"), F("SadzbaDPH"), F("SumaDPH")}),

        // Synchronisation records, code lists, organisation and version.
        table("SynchTables", {M("tbName"), withDefault(I("lstId"), "0"), S("lstModNum")}, ""),
        table("DeleteSynchTables", {M("tbName"), S("lstModNum")}, ""),
        table("tbVykaz", {I("ID"), M("VykazZnak"), M("Text"), M("RiadokCislo"), M("PridelenieSUAU")}),
        table("tbDanUrad", {I("ID"), M("Nazov"), M("Ulica"), M("PSC"), M("Miesto"), M("Fax")}),
        table("tbSKNace", {I("ID"), M("Code"), M("OfficialTitle"), S("ModifyDate")}),
        table("tbOrg", {I("ID"), M("Ico")}),
        // The version under which the file was last found free of empty
        // flags (sqlcmd::clearNullLogicalsOnce); a new file is, by its seed.
        table("tbVerzia", {I("ID"), M("version"), M("flagsCheckedVersion")}),
        table("tbEditedFormular", {I("ID")}),
        table("tbFaMatch", {I("ID"), I("oldID"), I("newID")}),
        table("tbJRMatch", {I("ID"), I("oldID"), I("newID")}),
        table("tbRDPHMatch", {I("ID"), I("oldID"), I("newID")}),
        table("tbUCTMatch", {I("ID"), I("oldID"), I("newID")}),

        // Budget tables and the rest of the base layout.
        table("tbZoznamRozpocPlan", {I("ID"), I("Rok")}),
        table("tbRozpPlan",
              {I("ID"), I("ZoznRozp_FK"), I("ProgClen_FK"), M("Prg"), M("PodPrg"), M("Prj"), M("DruhClen"),
               M("Zdr"), M("Kap"), M("Odd"), M("Skup"), M("Tried"), M("PodTr"), M("Pol"), M("PodP"),
               M("DoplRozl"), M("Nazov"), F("PrijemPovod"), F("PrijemUpraveny"), F("VydavPovod"),
               F("VydavUpraveny")}),
        table("tbProgClen", {I("ID"), M("ProgNaz"), M("PPrgNaz"), M("ProjNaz")}),
        table("tbDruhClene", {I("ID"), I("Druh"), T("Nazov", 200), S("ModifyDate")}),
        table("tbZdrojFinanc", {I("ID"), T("Zdr", 4), T("Nazov", 200), S("ModifyDate")}),
        table("tbOrgaClene", {I("ID"), T("Kap", 3), T("Nazov", 200), S("ModifyDate")}),
        table("tbFunkcClene", {I("ID"), T("Odd", 3), I("Skup"), I("Tried"), I("PodTr"), T("Nazov", 200),
                               S("ModifyDate")}),
        table("tbEkonClene", {I("ID"), T("Pol", 4), T("PodP", 4), T("Nazov", 200), S("ModifyDate")}),
        table("tbNazvOddiel", {I("ID"), T("Odd", 3), T("Nazov", 200), S("ModifyDate")}),
        table("tbDoplnkRozlis", {I("ID"), I("Pr"), T("Nazov", 200), S("ModifyDate")}),
        table("tbProgStrPrg", {I("ID"), T("Prg", 3), T("Nazov", 200), S("ModifyDate")}),
        table("tbProgStrPodPrg", {I("ID"), T("PodPrg", 4), T("Nazov", 200), S("ModifyDate")}),
        table("tbProgStrProj", {I("ID"), T("Prj", 3), T("Nazov", 200), S("ModifyDate")}),
        table("tbSpracOrgan",
              {I("ID"), T("Typ", 3), T("Ico", 12), T("Dic", 12), L("PlatcaDph"), T("Organizácia", 200),
               T("Account", 11), T("Code", 5), T("Ulica", 200), T("OrientacneCislo", 12), I("SupisneCislo"),
               T("Psc", 6), T("Obec", 200), T("Pobocka", 200), T("ObchRegist", 200), S("ModifyDate")}),
        table("tbZakladParam",
              {I("ID"), I("UctObdRok_FK"), I("UctObdMesi_FK"), T("Ico", 9), T("Dic", 11), L("PlatcaDph"),
               T("IcDph", 13), T("ObchRegist", 200), T("Ulica", 200), T("OrientacneCislo", 12),
               I("SupisneCislo"), T("Psc", 6), T("Obec", 200), T("Pobocka", 200), T("Account", 11),
               T("Code", 5), I("BankUst_FK"), T("TypOrganKod", 3), T("TypOrganNazov", 200), S("ModifyDate")}),
    };
}

IndexDef index(const char* table, QStringList columns, bool unique = false)
{
    IndexDef ix;
    ix.table = QString::fromUtf8(table);
    ix.columns = std::move(columns);
    ix.unique = unique;
    ix.name = QStringLiteral("ix_") + ix.table + QLatin1Char('_') + ix.columns.join(QLatin1Char('_'));
    return ix;
}

// A unique key of the rows the condition picks.
IndexDef kluc(const char* table, QStringList columns, const char* where)
{
    IndexDef ix = index(table, std::move(columns), true);
    ix.where = QString::fromUtf8(where);
    ix.name = QStringLiteral("ux_") + ix.table + QLatin1Char('_') + ix.columns.last();
    return ix;
}

// A unique index of document numbers: only the rows that hold a number.
IndexDef cisloDokladu(const char* table, QStringList columns, const char* where, const char* popis)
{
    IndexDef ix;
    ix.table = QString::fromUtf8(table);
    ix.columns = std::move(columns);
    ix.unique = true;
    ix.sqlColumns = true;
    ix.where = QString::fromUtf8(where);
    ix.dokladyPopis = QString::fromUtf8(popis);
    ix.name = QStringLiteral("ux_") + ix.table + QLatin1Char('_') + ix.columns.last();
    return ix;
}

// The reminders a later one took over: few rows name one.
IndexDef prevzateUpomienky()
{
    IndexDef ix = index("tbUpomFakt", QStringList{QStringLiteral("AddedFromUpomID")});
    ix.where = QStringLiteral("AddedFromUpomID IS NOT NULL");
    return ix;
}

IndexDef zapoctoveZaznamy()
{
    IndexDef ix = index("tbUctovDennik", QStringList{QStringLiteral("VzajomZapoc_FK")});
    ix.where = QStringLiteral("VzajomZapoc_FK IS NOT NULL");
    return ix;
}

QList<IndexDef> makeIndexDefs()
{
    using L = QStringList;
    return {
        index("tbUctovDennik", L{"Dennik_FK", "UctNaMesiac_FK"}),
        // The entries of one number of a journal (a bank statement's sums).
        index("tbUctovDennik", L{"Dennik_FK", "Cislo"}),
        index("tbUctovDennik", L{"FaktKnih", "Fakt_FK"}),
        index("tbUctovDennik", L{"Pr_FaktKnih", "Pr_Fakt_FK"}),
        index("tbUctovDennik", L{"CezKniha"}),
        index("tbUctovDennik", L{"Datum"}),
        index("tbUctovDennik", L{"Uct_UctOsn_FK"}),
        index("tbUctovDennik", L{"Pr_UctOsn_FK"}),
        index("tbKnihFaktur", L{"DennikCislo"}),
        index("tbKnihFaktur", L{"DatumZauct"}),
        // A book's invoices posted in a period (the control statement's sections).
        index("tbKnihFaktur", L{"DennikCislo", "DatumZauct"}),
        index("tbKnihFaktur", L{"DatumZaknihovania"}),
        index("tbKnihFaktur", L{"ObchPartn_FK"}),
        index("tbKnihFaktur", L{"Cislo"}),
        // A new issued document's number is offered only with a free variable symbol.
        index("tbKnihFaktur", L{"VarSymb"}),
        index("tbRozpisDPH", L{"TableID", "TableInID"}),
        // Every opening of an issued invoice reads its lines.
        index("tbJednotkyPreRozpis", L{"FakturaID_FK"}),
        index("tbPokladna", L{"DennikCislo"}),
        index("tbPokladna", L{"DatumZauct"}),
        index("tbObchPart", L{"Ico"}),
        index("tbRozpocUcty", L{"SyntUcet", "AnalyUcet"}),
        // The keys of the tables without ID; a reminder's save relies on its
        // own: one row per invoice (an invoice and a credit note of one
        // number are two), and one per number for the older rows that name
        // no invoice.
        kluc("tbUpomFakt", L{"UpomID_FK", "Fakt_FK"}, "Fakt_FK IS NOT NULL"),
        kluc("tbUpomFakt", L{"UpomID_FK", "FaktCislo"}, "Fakt_FK IS NULL"),
        // A customer's reminders of a number, and a reminder's rows whether
        // they name their invoices or not: the offer, the opening, the print
        // and the deletion look them up so.
        index("tbUpomienka", L{"IcoOdber", "Cislo"}),
        index("tbUpomFakt", L{"UpomID_FK"}),
        prevzateUpomienky(),
        // The reminders that hold an invoice: by its ID, or by its number
        // for the older rows that name none.
        index("tbUpomFakt", L{"Fakt_FK"}),
        index("tbUpomFakt", L{"FaktCislo"}),
        // An offset's lines, and the offsets that hold an invoice.
        index("tbVzajomZapocRozpis", L{"VzajomZapoc_FK_PK"}),
        index("tbVzajomZapocRozpis", L{"Fakt_FK"}),
        // The entries that post an offset: few of the journal.
        zapoctoveZaznamy(),
        index("SynchTables", L{"tbName"}, true),
        index("DeleteSynchTables", L{"tbName"}, true),
        // One number per document of a series. A book's advance invoices are
        // numbered apart from its other invoices; invoices carried over from
        // the year before keep their numbers; a row without a date of issue
        // holds no number, as the editors' checks count it.
        cisloDokladu("tbKnihFaktur", L{"DennikCislo", "COALESCE(Zalohova, 0)", "Cislo"},
                     "COALESCE(OldYear, 0) = 0 AND DatumVystav IS NOT NULL AND Cislo IS NOT NULL AND Cislo <> ''",
                     "Kniha faktúr"),
        cisloDokladu("tbPokladna", L{"DennikCislo", "Cislo"},
                     "DatumVystav IS NOT NULL AND Cislo IS NOT NULL AND Cislo <> ''", "Pokladňa"),
        cisloDokladu("tbDodacList", L{"Cislo"}, "Cislo IS NOT NULL AND Cislo <> ''", "Dodacie listy"),
        cisloDokladu("tbVzajomZapoc", L{"Cislo"}, "Cislo IS NOT NULL AND Cislo <> ''", "Vzájomné zápočty"),
        cisloDokladu("tbUpomienka", L{"Nazov"}, "Nazov IS NOT NULL AND Nazov <> ''", "Upomienky (názov)"),
    };
}


QString literal(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// ---- Triggers -----------------------------------------------------------------
// Every trigger runs as a subprogram for each row, whether its WHEN holds or
// not, so each table gets one trigger per event where it can: the work of a
// statement that does not apply is skipped by its own WHERE. SQLite tests a
// WHERE term that names only NEW and OLD before it opens a table, so such
// tests stand as terms of their own: a statement that does not apply then
// costs no lookup at all.

QString synchUpdate(const QString& t, const QString& condition = {})
{
    return QStringLiteral("UPDATE SynchTables SET lstId = (SELECT coalesce(MAX(ID), 0) FROM %1), lstModNum = %2 "
                          "WHERE tbName = %3%4;")
        .arg(quoteIdentifier(t), kNow, literal(t),
             condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

QString deleteSynchUpdate(const QString& t)
{
    return QStringLiteral("UPDATE DeleteSynchTables SET lstModNum = %1 WHERE tbName = %2;").arg(kNow, literal(t));
}

// The program changed the row but not its stamp: the row gets the present
// one. A row that already has it (one just inserted and given its month) is
// not written again.
QString stampUpdate(const QString& t)
{
    return QStringLiteral("UPDATE %1 SET ModifyDate = %2 WHERE ID = NEW.ID AND NEW.ModifyDate IS OLD.ModifyDate "
                          "AND ModifyDate IS NOT %2;")
        .arg(quoteIdentifier(t), kNow);
}

// The column defaults stamp a new row; only one that arrives with an
// explicit NULL stamp, or without its month (month-stamped tables), needs
// its own row written again, and then once for both.
QString insertFix(const QString& t, bool stamped, bool monthStamped)
{
    QStringList sets;
    QStringList missing;
    if (stamped) {
        sets << QStringLiteral("ModifyDate = coalesce(ModifyDate, %1)").arg(kNow);
        missing << QStringLiteral("NEW.ModifyDate IS NULL");
    }
    if (monthStamped) {
        sets << QStringLiteral("UctNaMesiac_FK = coalesce(UctNaMesiac_FK, %1)").arg(kOpenMonth);
        missing << QStringLiteral("NEW.UctNaMesiac_FK IS NULL");
    }
    if (sets.isEmpty())
        return {};
    QString where = QStringLiteral("ID = NEW.ID AND (%1)").arg(missing.join(QStringLiteral(" OR ")));
    // With no month open there is nothing to fill in: the row is left alone.
    if (monthStamped)
        where += stamped ? QStringLiteral(" AND (NEW.ModifyDate IS NULL OR EXISTS (SELECT 1 FROM tbUctObdMes WHERE Uctuje = 1))")
                         : QStringLiteral(" AND EXISTS (SELECT 1 FROM tbUctObdMes WHERE Uctuje = 1)");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(quoteIdentifier(t), sets.join(QStringLiteral(", ")), where);
}

// Only a row that arrives without its month gets the open one; a month
// written by the program stays, so an update never moves a row.
QString monthFill(const QString& t)
{
    return QStringLiteral("UPDATE %1 SET UctNaMesiac_FK = %2 "
                          "WHERE ID = NEW.ID AND NEW.UctNaMesiac_FK IS NULL "
                          "AND EXISTS (SELECT 1 FROM tbUctObdMes WHERE Uctuje = 1);")
        .arg(quoteIdentifier(t), kOpenMonth);
}

QString triggerName(const QString& t, const char* what)
{
    return quoteIdentifier(QStringLiteral("trg_") + t + QLatin1Char('_') + QLatin1String(what));
}

// Columns whose values the database keeps itself: writing them is no change
// of the row for its change stamp or SynchTables, which follow what the
// program writes.
QStringList maintainedColumns(const QString& t)
{
    QStringList cols{QStringLiteral("ModifyDate")};
    if (t == QLatin1String("tbUctOsnova"))
        for (int m = 1; m <= 12; ++m)
            cols << maDatColumn(m) << dalColumn(m);
    if (t == QLatin1String("tbKnihFaktur"))
        cols << QStringLiteral("Uhrada");
    if (t == QLatin1String("tbUctovDennik"))
        cols << QStringLiteral("VzajomZapoc_FK");
    return cols;
}

// ---- Month turnovers of tbUctOsnova -----------------------------------------

// Whether an entry counts towards the month turnovers: entries carried over
// from the previous year are already in the opening balances, and periods
// other than the twelve months have no turnover columns.
QString countsInTurnover(const char* row)
{
    return QStringLiteral("%1.UctNaMesiac_FK BETWEEN 1 AND 12 AND %1.OldYear = 0 "
                          "AND %1.Ciastka IS NOT NULL")
        .arg(QLatin1String(row));
}

// Adds (sign "+") or removes (sign "-") an entry's amount, rounded to the
// cent, on one side of one account, in the column of the entry's month.
QString turnoverUpdate(const char* row, bool debit, const char* sign)
{
    const QString r = QLatin1String(row);
    QStringList sets;
    for (int m = 1; m <= 12; ++m) {
        const QString col = debit ? maDatColumn(m) : dalColumn(m);
        sets << QStringLiteral("%1 = CASE %2.UctNaMesiac_FK WHEN %3 THEN RoundD(coalesce(%1, 0) %4 "
                               "RoundD(%2.Ciastka, 2), 2) ELSE %1 END")
                    .arg(col, r)
                    .arg(m)
                    .arg(QLatin1String(sign));
    }
    return QStringLiteral("UPDATE tbUctOsnova SET %1 WHERE ID = %2.%3 AND %4;")
        .arg(sets.join(QStringLiteral(", ")), r,
             debit ? QStringLiteral("Uct_UctOsn_FK") : QStringLiteral("Pr_UctOsn_FK"), countsInTurnover(row));
}

QString turnoverAdd(const char* row)
{
    return turnoverUpdate(row, true, "+") + turnoverUpdate(row, false, "+");
}

QString turnoverRemove(const char* row)
{
    return turnoverUpdate(row, true, "-") + turnoverUpdate(row, false, "-");
}

// ---- Uhrada of tbKnihFaktur -------------------------------------------------

// The amount paid on the invoice of the row being updated (tbKnihFaktur),
// by the program's payment rule (SQLUzavierkaCommands::uhradaZaznamu).
QString uhradaExpression()
{
    return QStringLiteral("RoundD(%1, 2)").arg(SQLUzavierkaCommands::zaplateneNaFakture(QStringLiteral("tbKnihFaktur")));
}

// Adds (sign "+") or takes back (sign "-") what one entry pays on the
// invoices it names, one side at a time, by the same rule: each invoice is
// found by its ID and only the entry's own amount moves, so the cost does
// not grow with the payments an invoice already has. The rule's tests name
// only the row, so a side that pays nothing opens no table.
QString uhradaMove(const char* row, const char* sign)
{
    const QString r = QLatin1String(row);
    QString out;
    for (const bool dal : {false, true}) {
        const QString p = dal ? QStringLiteral("Pr_") : QString();
        out += QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = RoundD(coalesce(Uhrada, 0) %1 %2, 2) "
                              "WHERE %4.Ciastka IS NOT NULL AND %3 AND ID = %4.%5Fakt_FK AND DennikCislo = %4.%5FaktKnih;")
                   .arg(QLatin1String(sign), SQLUzavierkaCommands::uhradaZaznamu(r, dal),
                        SQLUzavierkaCommands::platiZaznam(r, dal), r, p);
    }
    return out;
}

QString uhradaOwn()
{
    return QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = %1 WHERE ID = NEW.ID;").arg(uhradaExpression());
}

// ---- The triggers of one table ------------------------------------------------

void addTableTriggers(QStringList& out, const TableDef& table)
{
    const QString t = table.name;
    const bool stamped = table.column(QStringLiteral("ModifyDate")) != nullptr;
    const bool synched = synchTables().contains(t);
    const bool deleteSynched = deleteSynchTables().contains(t);
    const bool monthStamped = monthStampTables().contains(t);
    const bool dennik = t == QLatin1String("tbUctovDennik");
    const bool faktury = t == QLatin1String("tbKnihFaktur");

    QString insert = insertFix(t, stamped, monthStamped);
    if (synched)
        insert += synchUpdate(t);

    // SQLite has no instead-of triggers on tables; these keep the names under
    // which the year rollover of one organisation replaces them.
    const bool rozpis = t == QLatin1String("tbJednotkyPreRozpis");
    const QString insName = rozpis ? quoteIdentifier(QStringLiteral("InsteadOfInsertTbJednotkyPreRozpis")) : triggerName(t, "ins");
    const QString updName = rozpis ? quoteIdentifier(QStringLiteral("InsteadOdUpdateTbJednotkyPreRozpis")) : triggerName(t, "upd");

    if (dennik)
        insert += turnoverAdd("NEW") + uhradaMove("NEW", "+");
    if (faktury)
        insert += uhradaOwn();
    if (!insert.isEmpty())
        out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW BEGIN %3 END")
                   .arg(insName, quoteIdentifier(t), insert);

    // An update that writes only values the database keeps (the stamp just
    // written, turnovers, Uhrada) fires no trigger: SQLite leaves a trigger
    // out of an UPDATE that sets none of its OF columns, so such writes do
    // not even call it.
    QStringList programColumns;
    const QStringList maintained = maintainedColumns(t);
    for (const ColumnDef& c : table.columns)
        if (!maintained.contains(c.name))
            programColumns << quoteIdentifier(c.name);
    const QString of = QStringLiteral(" OF ") + programColumns.join(QStringLiteral(", "));

    // The stamp and SynchTables of a change by the program (a write of
    // ModifyDate with other columns keeps the stamp written) and the month
    // of a row left without one, in one trigger. In the journal the month
    // written here fires the turnover trigger below, which counts it.
    QString update;
    if (stamped)
        update += stampUpdate(t);
    if (synched)
        update += synchUpdate(t, stamped ? QStringLiteral("NEW.ModifyDate IS OLD.ModifyDate") : QString());
    if (monthStamped)
        update += monthFill(t);
    if (!update.isEmpty())
        out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 ON %3 FOR EACH ROW BEGIN %4 END")
                   .arg(updName, of, quoteIdentifier(t), update);

    QString del;
    if (synched)
        del += synchUpdate(t);
    if (deleteSynched)
        del += deleteSynchUpdate(t);
    if (dennik)
        del += turnoverRemove("OLD") + uhradaMove("OLD", "-");
    if (!del.isEmpty())
        out << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW BEGIN %3 END")
                   .arg(triggerName(t, "del"), quoteIdentifier(t), del);

    if (dennik) {
        out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF UctNaMesiac_FK, OldYear, Ciastka, Uct_UctOsn_FK, "
                              "Pr_UctOsn_FK ON tbUctovDennik FOR EACH ROW WHEN "
                              "NEW.UctNaMesiac_FK IS NOT OLD.UctNaMesiac_FK OR NEW.OldYear IS NOT OLD.OldYear "
                              "OR NEW.Ciastka IS NOT OLD.Ciastka OR NEW.Uct_UctOsn_FK IS NOT OLD.Uct_UctOsn_FK "
                              "OR NEW.Pr_UctOsn_FK IS NOT OLD.Pr_UctOsn_FK BEGIN %2%3 END")
                   .arg(triggerName(t, "obrat_upd"), turnoverRemove("OLD"), turnoverAdd("NEW"));
        // The accounts too: money or a settlement account on the other side
        // makes an entry on an invoice's posting side pay it back.
        out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF Ciastka, CezKniha, FaktKnih, Fakt_FK, "
                              "Pr_FaktKnih, Pr_Fakt_FK, Uct_UctOsn_FK, Pr_UctOsn_FK ON tbUctovDennik FOR EACH ROW WHEN "
                              "NEW.Ciastka IS NOT OLD.Ciastka OR NEW.CezKniha IS NOT OLD.CezKniha "
                              "OR NEW.FaktKnih IS NOT OLD.FaktKnih OR NEW.Fakt_FK IS NOT OLD.Fakt_FK "
                              "OR NEW.Pr_FaktKnih IS NOT OLD.Pr_FaktKnih OR NEW.Pr_Fakt_FK IS NOT OLD.Pr_Fakt_FK "
                              "OR NEW.Uct_UctOsn_FK IS NOT OLD.Uct_UctOsn_FK OR NEW.Pr_UctOsn_FK IS NOT OLD.Pr_UctOsn_FK "
                              "BEGIN %2%3 END")
                   .arg(triggerName(t, "uhrada_upd"), uhradaMove("OLD", "-"), uhradaMove("NEW", "+"));
    }
    // A document saved after its payments gets its amount at once.
    if (faktury)
        out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF ID, DennikCislo ON tbKnihFaktur FOR EACH ROW "
                              "BEGIN %2 END")
                   .arg(triggerName(t, "uhrada_upd"), uhradaOwn());
}

// ---- Views ------------------------------------------------------------------

QString amountText(const QString& expression)
{
    return QStringLiteral("printf('%.2f', RoundD(%1, 2))").arg(expression);
}

// The balance objects of one side. The readers (the statements of partner
// accounts, the customer balance print and the totals of receivables and
// payables) need, per document:
//  - in ...Zauct one row per posted, not cancelled document: the amount
//    its postings hold (SQLUzavierkaCommands::zauctujeDoklad, whatever the
//    journal; issued documents are posted on the debit side, in MaDat;
//    received ones on the credit side, in Dal), CUD its book number, Datum the date of
//    its last payment that stands (SQLUzavierkaCommands::stojaceUhrady:
//    not an entry of 0.00, nor a payment taken back, nor a part taken
//    back; NULL while unpaid, its payments coming to 0.00, so the readers
//    fall back on DatumSplat) and DniPoSpl the days from the due date to
//    that payment or to today;
//  - in ...Uhrada one row per payment that stands and per part taken back
//    (the latter without Datum and DniPoSpl), counted by the same rule as
//    Uhrada (SQLUzavierkaCommands::uhradaZaznamu: a refund or an offset
//    named on the document's posting side negative), with CUD the paying
//    journal and the amount on the paying side (the payments left out and
//    the reversals that took them back add up to nothing),
//    plus one row of 0.00 with CUD NULL for every posted document: the
//    readers join the payment sums with an inner join, so an unpaid
//    document needs a row to be listed (with the sum 0, "unpaid"), and they
//    never print a row without CUD as a payment line.
// Amounts are texts with two decimals, as the readers convert them back.
QStringList saldoViews(const char* nameZauct, const char* nameUhrada, bool vystavene)
{
    const QString books = vystavene ? QStringLiteral("51,53") : QStringLiteral("50,52");
    // Posting side of the document, and the side it is paid on.
    const QString postKniha = vystavene ? QStringLiteral("FaktKnih") : QStringLiteral("Pr_FaktKnih");
    const QString postFakt = vystavene ? QStringLiteral("Fakt_FK") : QStringLiteral("Pr_Fakt_FK");

    // What each entry pays on a document of the side, the side that names
    // it at a time (SQLUzavierkaCommands::uhradaZaznamu), in the direction
    // of the document's total; each with Stoji and Vratena, whether it
    // stands or is a part taken back (SQLUzavierkaCommands::stojaceUhrady).
    const QString platba = QStringLiteral("SELECT u.%1 AS Kniha, u.%2 AS FaktID, u.ID, %6 AS Strana, u.Dennik_FK, "
                                          "u.Cislo, u.Datum, u.Popis, %3 AS Ciastka, %7 AS Smer FROM tbUctovDennik u "
                                          "LEFT JOIN tbKnihFaktur sf ON sf.ID = u.%2 AND sf.DennikCislo = u.%1 "
                                          "WHERE u.%1 IN (%5) AND %4");
    const QString smer = SQLUzavierkaCommands::smerUhrady(QStringLiteral("sf.SumSDph"));
    const QString platby = SQLUzavierkaCommands::stojaceUhrady(
        platba.arg(QStringLiteral("FaktKnih"), QStringLiteral("Fakt_FK"),
                   SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("u"), false),
                   SQLUzavierkaCommands::platiZaznam(QStringLiteral("u"), false), books, QStringLiteral("0"), smer)
            + QStringLiteral(" UNION ALL ")
            + platba.arg(QStringLiteral("Pr_FaktKnih"), QStringLiteral("Pr_Fakt_FK"),
                         SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("u"), true),
                         SQLUzavierkaCommands::platiZaznam(QStringLiteral("u"), true), books, QStringLiteral("1"), smer),
        QStringLiteral("Dennik_FK, Cislo, Popis"), QStringLiteral("Kniha"), QStringLiteral("FaktID"));

    const QString postedAmount = amountText(QStringLiteral("z.Suma"));
    const QString zero = QStringLiteral("'0.00'");
    const QString paidAmount = amountText(QStringLiteral("p.Ciastka"));

    const QString zauct =
        QStringLiteral(
            "CREATE VIEW %1 AS "
            "WITH platby AS (%2), "
            "zauct AS (SELECT u.%3 AS Kniha, u.%4 AS FaktID, total(u.Ciastka) AS Suma, "
            "MIN(iif(u.Dennik_FK = u.%3, u.Cislo, NULL)) AS Cislo "
            "FROM tbUctovDennik u WHERE u.%3 IN (%5) AND %8 GROUP BY u.%3, u.%4), "
            "posledna AS (SELECT Kniha, FaktID, iif(abs(total(Ciastka)) > 0.005, MAX(iif(Stoji, Datum, NULL)), NULL) "
            "AS Datum "
            "FROM platby GROUP BY Kniha, FaktID) "
            "SELECT kf.ID AS faktID, zkf.Znak AS CUK, kf.DennikCislo AS CUD, kf.Cislo AS Cislo, "
            "kf.VarSymb AS VarSymb, kf.DatumSplat AS DatumSplat, "
            "CAST(julianday(coalesce(p.Datum, date('now','localtime'))) - julianday(kf.DatumSplat) AS INTEGER) "
            "AS DniPoSpl, "
            "coalesce(CAST(z.Cislo AS TEXT), kf.Cislo) AS DokladCislo, p.Datum AS Datum, %6 AS MaDat, %7 AS Dal, "
            "kf.Popis AS Popis, op.Ico AS ICO, kf.DatumZaknihovania AS DatumZaknihovania, op.Nazov AS Nazov "
            "FROM tbKnihFaktur kf "
            "JOIN zauct z ON z.Kniha = kf.DennikCislo AND z.FaktID = kf.ID "
            "LEFT JOIN posledna p ON p.Kniha = kf.DennikCislo AND p.FaktID = kf.ID "
            "LEFT JOIN tbZoznamKnihaFaktur zkf ON zkf.Cislo = kf.DennikCislo "
            "LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK "
            "WHERE kf.Storno = 0")
            .arg(quoteIdentifier(QString::fromLatin1(nameZauct)), platby, postKniha, postFakt, books,
                 vystavene ? postedAmount : zero, vystavene ? zero : postedAmount,
                 SQLUzavierkaCommands::nieJeUhradou(QStringLiteral("u"), !vystavene));

    const QString uhrada =
        QStringLiteral(
            "CREATE VIEW %1 AS "
            "WITH platby AS (%2) "
            "SELECT z.faktID, z.CUK, p.Dennik_FK AS CUD, z.Cislo, z.VarSymb, z.DatumSplat, "
            "iif(p.Stoji, CAST(julianday(p.Datum) - julianday(z.DatumSplat) AS INTEGER), NULL) AS DniPoSpl, "
            "CAST(p.Cislo AS TEXT) AS DokladCislo, iif(p.Stoji, p.Datum, NULL) AS Datum, %4 AS MaDat, %5 AS Dal, "
            "p.Popis AS Popis, z.ICO, z.DatumZaknihovania, z.Nazov "
            "FROM %3 z JOIN platby p ON p.Kniha = z.CUD AND p.FaktID = z.faktID AND (p.Stoji OR p.Vratena) "
            "UNION ALL "
            "SELECT z.faktID, z.CUK, NULL, z.Cislo, z.VarSymb, z.DatumSplat, NULL, NULL, NULL, "
            "'0.00', '0.00', NULL, z.ICO, z.DatumZaknihovania, z.Nazov FROM %3 z")
            .arg(quoteIdentifier(QString::fromLatin1(nameUhrada)), platby, quoteIdentifier(QString::fromLatin1(nameZauct)),
                 vystavene ? zero : paidAmount, vystavene ? paidAmount : zero);
    return {zauct, uhrada};
}

QStringList makeViewSql()
{
    QStringList out;
    // Opening balances are kept in the chart of accounts itself.
    out << QStringLiteral("CREATE VIEW tbUctOsnovaPocStav AS "
                          "SELECT ID, ID AS UctOsn_FK, MaDat, Dal FROM tbUctOsnova");
    // The month turnovers as rows, one per account and month with movement.
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("SELECT ID AS UctOsn_FK, %1 AS UctObdMesi_FK, %2 AS MaDat, %3 AS Dal "
                                 "FROM tbUctOsnova WHERE coalesce(%2, 0) <> 0 OR coalesce(%3, 0) <> 0")
                      .arg(m)
                      .arg(maDatColumn(m), dalColumn(m));
    out << QStringLiteral("CREATE VIEW tbUctOsnovaStavyNaUctoch AS ") + months.join(QStringLiteral(" UNION ALL "));
    out << saldoViews("SaldoDodavateliaZauct", "SaldoDodavateliaUhrada", false);
    out << saldoViews("SaldoOdberateliaZauct", "SaldoOdberateliaUhrada", true);
    return out;
}

// The offset an entry posts (zapoctydennika): chosen when a set-off is
// written, kept by a correction that keeps its invoices, chosen again when
// it comes to name other invoices or becomes a set-off, dropped when it is
// none; forgotten with its offset, whose ID a later offset may take.
const char* const kZapoctoveTriggery[] = {"trg_tbUctovDennik_zapocet_ins", "trg_tbUctovDennik_zapocet_upd",
                                         "trg_tbVzajomZapoc_zapocet_del"};

QStringList zapoctoveTriggery()
{
    const QString ins = quoteIdentifier(QString::fromLatin1(kZapoctoveTriggery[0]));
    const QString upd = quoteIdentifier(QString::fromLatin1(kZapoctoveTriggery[1]));
    const QString del = quoteIdentifier(QString::fromLatin1(kZapoctoveTriggery[2]));
    const QString novy = QStringLiteral("NEW");
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON tbUctovDennik FOR EACH ROW"
                       " WHEN NEW.VzajomZapoc_FK IS NOT NULL OR %2"
                       " BEGIN UPDATE tbUctovDennik SET VzajomZapoc_FK = CASE WHEN %2 THEN %3 END WHERE ID = NEW.ID; END")
            .arg(ins, zapoctydennika::zapoctovyZaznamSql(novy),
                 zapoctydennika::zapocetZaznamuSql(QStringLiteral("NEW.ID"), QStringLiteral("NEW.Fakt_FK"),
                                                   QStringLiteral("NEW.Pr_Fakt_FK"))),
        // Every write of a set-off, or of an entry that was one, takes its
        // mark from the rule the journal's prediction reads.
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear"
                       " ON tbUctovDennik FOR EACH ROW WHEN %2 OR NEW.VzajomZapoc_FK IS NOT NULL"
                       " BEGIN UPDATE tbUctovDennik SET VzajomZapoc_FK = %3 WHERE ID = NEW.ID; END")
            .arg(upd, zapoctydennika::zapoctovyZaznamSql(novy), zapoctydennika::znackaSql(novy, QStringLiteral("OLD"))),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON tbVzajomZapoc FOR EACH ROW"
                       " BEGIN UPDATE tbUctovDennik SET VzajomZapoc_FK = NULL WHERE VzajomZapoc_FK = OLD.ID; END")
            .arg(del),
    };
}

QStringList makeTriggerSql()
{
    QStringList out;
    for (const TableDef& t : tableDefs())
        addTableTriggers(out, t);
    return out;
}

QVariant roundD(const QVariantList& args)
{
    const QVariant& x = args.at(0);
    if (!x.isValid() || x.isNull())
        return {};
    bool ok = false;
    const double value = x.toDouble(&ok);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("RoundD: not a number"));
    const int places = args.at(1).isNull() ? 0 : args.at(1).toInt();
    const double r = double(CService::RoundD(value, places));
    return r == 0.0 ? 0.0 : r; // no -0
}

// The triggers of every journal save and the partner statements call it per
// entry: a number and a whole count of places are rounded on SQLite's values
// directly, anything else goes through roundD.
void roundDCall(db::FunctionCall& call)
{
    using Type = db::FunctionCall::Type;
    const Type x = call.type(0);
    if (x == Type::Null)
        return call.setNull();
    const Type d = call.type(1);
    if ((x == Type::Real || x == Type::Integer) && (d == Type::Integer || d == Type::Null)) {
        const qint64 places = d == Type::Null ? 0 : call.integer(1);
        if (places >= -20 && places <= 20) {
            const double value = x == Type::Real ? call.real(0) : double(call.integer(0));
            const double r = double(CService::RoundD(value, int(places)));
            return call.setReal(r == 0.0 ? 0.0 : r);
        }
    }
    call.setResult(roundD(call.arguments()));
}

// Registered when the program loads this module, before any connection opens.
[[maybe_unused]] const bool kFunctionsRegistered = [] {
    registerYearDbFunctions();
    return true;
}();


} // namespace

const QList<TableDef>& tableDefs()
{
    static const QList<TableDef> defs = makeTableDefs();
    return defs;
}

const TableDef* tableDef(const QString& name)
{
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        for (int i = 0; i < tableDefs().size(); ++i)
            h.insert(tableDefs().at(i).name.toLower(), i);
        return h;
    }();
    const auto it = byName.constFind(name.toLower());
    return it == byName.constEnd() ? nullptr : &tableDefs().at(*it);
}

const QList<IndexDef>& indexDefs()
{
    static const QList<IndexDef> defs = makeIndexDefs();
    return defs;
}

const QStringList& synchTables()
{
    static const QStringList names{
        QStringLiteral("tbUctOsnova"),       QStringLiteral("tbZoznDennik"),     QStringLiteral("tbUctovDennik"),
        QStringLiteral("tbRozpocUcty"),      QStringLiteral("tbKnihFaktur"),     QStringLiteral("tbObchPart"),
        QStringLiteral("tbObchPartWoIco"),   QStringLiteral("tbZoznamPokladna"), QStringLiteral("tbPokladna"),
        QStringLiteral("tbProgClen"),        QStringLiteral("tbRozpPlan"),       QStringLiteral("tbZoznamRozpocPlan"),
        QStringLiteral("tbPredkontacie"),    QStringLiteral("tbHospStred"),      QStringLiteral("tbKonSymb"),
        QStringLiteral("tbDruh"),            QStringLiteral("tbDanUrad"),        QStringLiteral("tbVzajomZapoc"),
        QStringLiteral("tbDodacList"),       QStringLiteral("tbJednotkyPreRozpis"),
    };
    return names;
}

const QStringList& deleteSynchTables()
{
    static const QStringList names{QStringLiteral("tbUctOsnova"),  QStringLiteral("tbZoznDennik"),
                                   QStringLiteral("tbUctovDennik"), QStringLiteral("tbRozpocUcty"),
                                   QStringLiteral("tbKnihFaktur"),  QStringLiteral("tbObchPart")};
    return names;
}

const QStringList& monthStampTables()
{
    static const QStringList names{QStringLiteral("tbUctovDennik"), QStringLiteral("tbKnihFaktur"),
                                   QStringLiteral("tbPokladna")};
    return names;
}

QString maDatColumn(int month)
{
    return sqlcmd::maDatColumn(month);
}

QString dalColumn(int month)
{
    return sqlcmd::dalColumn(month);
}

QStringList viewSql()
{
    static const QStringList sql = makeViewSql();
    return sql;
}

QStringList triggerSql()
{
    static const QStringList sql = makeTriggerSql();
    return sql;
}

void registerYearDbFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] { db::registerLeanFunction(QStringLiteral("RoundD"), 2, roundDCall); });
}

namespace {

QStringList indexColumns(const IndexDef& ix)
{
    if (ix.sqlColumns)
        return ix.columns;
    QStringList cols;
    for (const QString& c : ix.columns)
        cols << quoteIdentifier(c);
    return cols;
}

QString createIndexSql(const IndexDef& ix, bool ifNotExists)
{
    QString sql = QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                      .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                           ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), quoteIdentifier(ix.name),
                           quoteIdentifier(ix.table), indexColumns(ix).join(QStringLiteral(", ")));
    if (!ix.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + ix.where;
    return sql;
}

// How the start-up names a book of tbKnihFaktur (its advance invoices apart).
QString nazovKnihy(int kniha, bool zalohova)
{
    if (kniha == 51 && zalohova)
        return QStringLiteral("Zálohové faktúry (FaZ)");
    switch (kniha) {
    case 50: return QStringLiteral("Prijaté faktúry (FaP)");
    case 51: return QStringLiteral("Vystavené faktúry (FaV)");
    case 52: return QStringLiteral("Prijaté dobropisy (DoP)");
    case 53: return QStringLiteral("Vystavené dobropisy (DoV)");
    default: return QStringLiteral("Kniha faktúr %1").arg(kniha);
    }
}

// The indexes of indexDefs() that the file lacks, of the tables it has.
QList<const IndexDef*> chybajuceIndexy(db::Connection& conn)
{
    QSet<QString> indexy;
    QSet<QString> tabulky;
    db::Query q(conn, QStringLiteral("SELECT type, name FROM main.sqlite_master WHERE type IN ('index', 'table')"));
    while (q.next())
        (q.asString(0) == QLatin1String("index") ? indexy : tabulky).insert(q.asString(1).toLower());
    QList<const IndexDef*> chybajuce;
    for (const IndexDef& ix : indexDefs())
        if (tabulky.contains(ix.table.toLower()) && !indexy.contains(ix.name.toLower()))
            chybajuce << &ix;
    return chybajuce;
}

} // namespace

QList<ZdvojeneCislo> zdvojeneCisla(db::Connection& conn, const IndexDef& ix)
{
    QList<ZdvojeneCislo> out;
    if (ix.dokladyPopis.isEmpty())
        return out;
    // The key's columns, the number last; grouped as the index compares them.
    const QString kluc = indexColumns(ix).join(QStringLiteral(", "));
    db::Query q(conn, QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1"
                                     " ORDER BY %1")
                          .arg(kluc, quoteIdentifier(ix.table), ix.where));
    const int n = int(ix.columns.size());
    while (q.next()) {
        ZdvojeneCislo z;
        z.cislo = q.asString(n - 1);
        z.pocet = q.asInt(n);
        if (ix.table == QLatin1String("tbKnihFaktur"))
            z.kniha = nazovKnihy(q.asInt(0), q.asInt(1) != 0);
        else if (ix.table == QLatin1String("tbPokladna"))
            z.kniha = QStringLiteral("%1 %2").arg(ix.dokladyPopis).arg(q.asInt(0));
        else
            z.kniha = ix.dokladyPopis;
        out << z;
    }
    return out;
}

namespace {

// Whether the rows allow the index: the file has its columns (one that
// lacks them waits for its upgrade) and a unique key holds no row twice.
bool riadkyDovoluju(db::Connection& conn, const IndexDef& ix)
{
    // By name: SQLite takes a quoted name it does not know for a text, and
    // an index of that text breaks the file once the column comes.
    if (!ix.sqlColumns) {
        QSet<QString> stlpce;
        for (const db::ColumnInfo& c : conn.columns(ix.table))
            stlpce.insert(c.name.toLower());
        for (const QString& c : ix.columns)
            if (!stlpce.contains(c.toLower()))
                return false;
    }
    const QString kluc = indexColumns(ix).join(QStringLiteral(", "));
    const QString kde = ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where;
    try {
        if (!ix.unique) {
            db::Query q(conn, QStringLiteral("SELECT %1 FROM %2%3 LIMIT 0").arg(kluc, quoteIdentifier(ix.table), kde));
            return true;
        }
        db::Query q(conn, QStringLiteral("SELECT 1 FROM %1%2 GROUP BY %3 HAVING COUNT(*) > 1 LIMIT 1")
                              .arg(quoteIdentifier(ix.table), kde, kluc));
        return !q.next();
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

int doplnitIndexy(db::Connection& conn, QList<ZdvojeneCislo>* zdvojene)
{
    // The missing indexes that the rows allow; numbers held twice keep a
    // unique one from being made and are told.
    const auto mozne = [&conn](QList<ZdvojeneCislo>* vsetky) {
        QList<const IndexDef*> out;
        for (const IndexDef* ix : chybajuceIndexy(conn)) {
            if (ix->dokladyPopis.isEmpty()) {
                if (riadkyDovoluju(conn, *ix))
                    out << ix;
                continue;
            }
            QList<ZdvojeneCislo> z;
            try {
                z = zdvojeneCisla(conn, *ix);
            } catch (const db::Error&) {
                // A file whose table lacks a column of the key waits for its upgrade.
                continue;
            }
            if (vsetky)
                *vsetky << z;
            if (z.isEmpty())
                out << ix;
        }
        return out;
    };
    QList<ZdvojeneCislo> najdene;
    // Read first: a current file takes no write lock.
    if (mozne(&najdene).isEmpty()) {
        if (zdvojene)
            *zdvojene = najdene;
        return 0;
    }
    db::Transaction transaction(conn);
    // Another user may have made some, or saved a number twice, since the read.
    najdene.clear();
    const QList<const IndexDef*> chybajuce = mozne(&najdene);
    for (const IndexDef* ix : chybajuce)
        conn.exec(createIndexSql(*ix, true));
    transaction.commit();
    if (zdvojene)
        *zdvojene = najdene;
    return int(chybajuce.size());
}

namespace {

// The key by number that older files give a reminder's invoice rows.
const QString kKlucPodlaCisla = QStringLiteral("ix_tbUpomFakt_UpomID_FK_FaktCislo");

bool maFaktUpomienky(db::Connection& conn)
{
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbUpomFakt")))
        if (c.name.compare(QLatin1String("Fakt_FK"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool maKlucPodlaCisla(db::Connection& conn)
{
    db::Query q(conn, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'index' AND name = ?"));
    q.bindAll(QVariantList{kKlucPodlaCisla});
    return q.next();
}

} // namespace

bool doplnitFaktUpomienok(db::Connection& conn)
{
    // Read first: a current file takes no write lock.
    if (!conn.tables().contains(QStringLiteral("tbUpomFakt"), Qt::CaseInsensitive)
        || (maFaktUpomienky(conn) && !maKlucPodlaCisla(conn)))
        return false;
    db::Transaction transaction(conn);
    bool zmena = false;
    // Another user may have upgraded it since the read.
    if (!maFaktUpomienky(conn)) {
        conn.exec(QStringLiteral("ALTER TABLE tbUpomFakt ADD COLUMN Fakt_FK INTEGER"));
        // The invoice a stored row meant: the customer's only issued invoice or
        // credit note of that number, else the only one of them with the stored
        // total. Rows that stay ambiguous keep no link and are matched by number.
        const QString kandidati = QStringLiteral(
            "(SELECT CASE WHEN COUNT(*) = 1 THEN MIN(fk.ID) END FROM tbKnihFaktur fk"
            " JOIN tbObchPart obp ON obp.ID = fk.ObchPartn_FK JOIN tbUpomienka up ON up.ID = tbUpomFakt.UpomID_FK"
            " WHERE fk.DennikCislo IN (51, 53) AND fk.Cislo = tbUpomFakt.FaktCislo AND obp.Ico = up.IcoOdber%1)");
        conn.exec(QStringLiteral("UPDATE tbUpomFakt SET Fakt_FK = coalesce(%1, %2)")
                      .arg(kandidati.arg(QString()),
                           kandidati.arg(QStringLiteral(" AND RoundD(fk.SumSDph, 2) = RoundD(tbUpomFakt.FaktSumSDph, 2)"))));
        zmena = true;
    }
    // The key by the invoice in place of the key by number, so that an
    // invoice and a credit note of one number both stay on a reminder. Rows
    // that would break it (an invoice linked twice) keep the old key.
    if (maKlucPodlaCisla(conn)) {
        QList<const IndexDef*> kluce;
        for (const IndexDef& ix : indexDefs())
            if (ix.table == QLatin1String("tbUpomFakt"))
                kluce << &ix;
        bool mozne = true;
        for (const IndexDef* ix : kluce)
            mozne = mozne && riadkyDovoluju(conn, *ix);
        if (mozne) {
            conn.exec(QStringLiteral("DROP INDEX ") + quoteIdentifier(kKlucPodlaCisla));
            for (const IndexDef* ix : kluce)
                conn.exec(createIndexSql(*ix, true));
            zmena = true;
        }
    }
    if (zmena)
        transaction.commit();
    return zmena;
}

bool klucUpomienokPodlaCisla(db::Connection& conn)
{
    return maKlucPodlaCisla(conn);
}

namespace {

// The objects of one kind among the statements given, by name: the
// triggers (CREATE TRIGGER name ...) or views (CREATE VIEW name AS ...).
QList<QPair<QString, QString>> pomenovane(const QStringList& prikazy, const QString& druh, const QString& filter = {})
{
    const QRegularExpression nazov(QStringLiteral("^CREATE %1 (\"?)([^\" ]+)\\1 ").arg(druh));
    QList<QPair<QString, QString>> out;
    for (const QString& sql : prikazy) {
        if (!filter.isEmpty() && !sql.contains(filter))
            continue;
        const QRegularExpressionMatch m = nazov.match(sql);
        if (m.hasMatch())
            out.append({m.captured(2), sql});
    }
    return out;
}

// Replaces the stored objects of a kind ("TRIGGER", "VIEW") whose text is
// not ours, all of them in one write transaction, and runs potom in it. A
// file that holds them as they are takes no write lock; one without the
// tables they read waits for its upgrade. Whether anything changed.
bool obnovitObjekty(db::Connection& conn, const QString& druh, const QList<QPair<QString, QString>>& objekty,
                    std::initializer_list<const char*> tabulky, const std::function<void()>& potom = {})
{
    const auto aktualne = [&] {
        QHash<QString, QString> ulozene;
        db::Query q(conn, QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = ?"));
        q.bindAll(QVariantList{druh.toLower()});
        while (q.next())
            ulozene.insert(q.asString(0).toLower(), q.isNull(1) ? QString() : q.asString(1));
        for (const auto& [meno, sql] : objekty)
            if (ulozene.value(meno.toLower()) != sql)
                return false;
        return true;
    };
    const QStringList vsetky = conn.tables();
    for (const char* t : tabulky)
        if (!vsetky.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            return false;
    // Read first: a current file takes no write lock.
    if (aktualne())
        return false;
    db::Transaction transaction(conn);
    // Another user may have upgraded it since the read.
    if (aktualne())
        return false;
    for (const auto& [meno, sql] : objekty) {
        conn.exec(QStringLiteral("DROP %1 IF EXISTS ").arg(druh) + quoteIdentifier(meno));
        conn.exec(sql);
    }
    if (potom)
        potom();
    transaction.commit();
    return true;
}

} // namespace

bool obnovitUhrady(db::Connection& conn)
{
    // The triggers that keep Uhrada, and the amounts they keep.
    return obnovitObjekty(conn, QStringLiteral("TRIGGER"),
                          pomenovane(triggerSql(), QStringLiteral("TRIGGER"), QStringLiteral("SET Uhrada")),
                          {"tbUctovDennik", "tbKnihFaktur"}, [&conn] { prepocitatUhrady(conn); });
}

void prepocitatUhrady(db::Connection& conn)
{
    // Writing only the kept amount fires no trigger of the table.
    conn.exec(QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = %1 WHERE Uhrada IS NOT %1").arg(uhradaExpression()));
}

bool obnovitPohlady(db::Connection& conn)
{
    return obnovitObjekty(conn, QStringLiteral("VIEW"), pomenovane(viewSql(), QStringLiteral("VIEW")),
                          {"tbUctovDennik", "tbKnihFaktur", "tbUctOsnova"});
}

bool doplnitDatumyZauct(db::Connection& conn, QList<DanyDatumZauct>* dane)
{
    const QStringList tabulky = conn.tables();
    for (const char* t : {"tbUctovDennik", "tbKnihFaktur", "tbPokladna", "tbZoznamPokladna"})
        if (!tabulky.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            return false;
    // The kinds of documents by the side their postings name them on.
    struct Druh {
        const char* tabulka;
        const char* podmienka;
        bool dal;
        bool faktura;
    };
    static const Druh druhy[] = {
        {"tbKnihFaktur", "d.DennikCislo IN (50, 52)", true, true},
        {"tbKnihFaktur", "d.DennikCislo IN (51, 53)", false, true},
        {"tbPokladna", "coalesce(d.Prijem, 0) = 1", false, false},
        {"tbPokladna", "coalesce(d.Prijem, 0) = 0", true, false},
    };
    const auto vyber = [](const Druh& d) {
        const QString kniha = d.faktura
            ? QStringLiteral("CASE d.DennikCislo WHEN 50 THEN 'FaP' WHEN 51 THEN 'FaV' WHEN 52 THEN 'DoP' ELSE 'DoV' END")
            : QStringLiteral("coalesce(z.Znak, 'Pokladňa ' || d.DennikCislo)");
        const QString vPriznani = d.faktura
            ? QStringLiteral("coalesce(d.Storno, 0) = 0 AND coalesce(d.Zalohova, 0) = 0 AND coalesce(d.OldYear, 0) = 0")
            : QStringLiteral("1");
        // Only a document its postings post: one they add up to nothing in
        // was reversed (or never posted) and is in no return.
        return QStringLiteral("SELECT ID, Kniha, Cislo, VPriznani, Datum FROM (SELECT d.ID, %1 AS Kniha, d.Cislo, %2 AS VPriznani, %3 AS Datum"
                              " FROM %4 d%5 WHERE d.DatumZauct IS NULL AND %6 AND NOT %7) WHERE Datum IS NOT NULL")
            .arg(kniha, vPriznani,
                 SQLJournalCommands::datumZauctDokladu(QStringLiteral("d"), d.dal, d.faktura, QStringLiteral("NULL")),
                 QLatin1String(d.tabulka),
                 d.faktura ? QString() : QStringLiteral(" LEFT JOIN tbZoznamPokladna z ON z.Cislo = d.DennikCislo"),
                 QLatin1String(d.podmienka),
                 SQLUzavierkaCommands::nezauctovanyDoklad(QStringLiteral("d.DennikCislo"), QStringLiteral("d.ID"), d.dal,
                                                          d.faktura));
    };
    struct Najdeny {
        const char* tabulka;
        qint64 id;
        QString datum;
        DanyDatumZauct dany;
        bool vPriznani;
    };
    const auto najst = [&] {
        QList<Najdeny> out;
        for (const Druh& d : druhy) {
            db::Query q(conn, vyber(d));
            while (q.next())
                out << Najdeny{d.tabulka, q.asInt64(0), q.asString(4),
                               {q.asString(1), q.isNull(2) ? QString() : q.asString(2),
                                QDate::fromString(q.asString(4), Qt::ISODate)},
                               q.asInt(3) != 0};
        }
        return out;
    };
    // Read first: a current file takes no write lock.
    if (najst().isEmpty())
        return false;
    db::Transaction transaction(conn);
    // Another user may have given them since the read.
    const QList<Najdeny> najdene = najst();
    if (najdene.isEmpty())
        return false;
    for (const char* tabulka : {"tbKnihFaktur", "tbPokladna"}) {
        db::Query zapis(conn, QStringLiteral("UPDATE %1 SET DatumZauct = ? WHERE ID = ?").arg(QLatin1String(tabulka)));
        for (const Najdeny& n : najdene) {
            if (qstrcmp(n.tabulka, tabulka) != 0)
                continue;
            zapis.bindAll({n.datum, n.id});
            zapis.execute();
        }
    }
    transaction.commit();
    if (dane) {
        dane->clear();
        for (const Najdeny& n : najdene)
            if (n.vPriznani)
                *dane << n.dany;
        std::sort(dane->begin(), dane->end(), [](const DanyDatumZauct& a, const DanyDatumZauct& b) {
            return std::tie(a.kniha, a.cislo) < std::tie(b.kniha, b.cislo);
        });
    }
    return true;
}

bool doplnitZapoctyDennika(db::Connection& conn)
{
    const QStringList tabulky = conn.tables();
    for (const char* t : {"tbUctovDennik", "tbVzajomZapoc", "tbVzajomZapocRozpis"})
        if (!tabulky.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            return false;
    QList<const IndexDef*> indexy;
    for (const IndexDef& ix : indexDefs())
        if (ix.columns.contains(QLatin1String("VzajomZapoc_FK")) || ix.table == QLatin1String("tbVzajomZapocRozpis"))
            indexy << &ix;
    const QStringList triggery = zapoctoveTriggery();
    // The column, each trigger as this program makes it, and the indexes.
    const auto aktualne = [&conn, &indexy, &triggery] {
        if (!zapoctydennika::maZnacky(conn))
            return false;
        QHash<QString, QString> objekty;
        db::Query q(conn, QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type IN ('index', 'trigger')"));
        while (q.next())
            objekty.insert(q.asString(0).toLower(), q.isNull(1) ? QString() : q.asString(1));
        for (int i = 0; i < triggery.size(); ++i)
            if (objekty.value(QString::fromLatin1(kZapoctoveTriggery[i]).toLower()) != triggery.at(i))
                return false;
        for (const IndexDef* ix : indexy)
            if (!objekty.contains(ix->name.toLower()))
                return false;
        return true;
    };
    // Read first: a current file takes no write lock.
    if (aktualne())
        return false;
    db::Transaction transaction(conn);
    // Another user may have upgraded it since the read.
    if (aktualne())
        return false;
    // A file without the column gets it empty: the file keeps only an
    // entry's last write and an offset's day in the open month, so no entry
    // can be shown to have been written after an offset. Each set-off stays
    // one of its own and each offset counts whole beside it: a further
    // set-off of the invoices is refused rather than let past their total.
    const bool novyStlpec = !zapoctydennika::maZnacky(conn);
    if (novyStlpec)
        conn.exec(QStringLiteral("ALTER TABLE tbUctovDennik ADD COLUMN VzajomZapoc_FK INTEGER"));
    for (int i = 0; i < triggery.size(); ++i) {
        conn.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteIdentifier(QString::fromLatin1(kZapoctoveTriggery[i])));
        conn.exec(triggery.at(i));
    }
    for (const IndexDef* ix : indexy)
        conn.exec(createIndexSql(*ix, true));
    if (!novyStlpec) {
        // Marks the earlier triggers left on what is no set-off of the year
        // (an entry carried over from the year before).
        conn.exec(QStringLiteral("UPDATE tbUctovDennik SET VzajomZapoc_FK = NULL WHERE VzajomZapoc_FK IS NOT NULL"
                                 " AND NOT %1")
                      .arg(zapoctydennika::zapoctovyZaznamSql(QStringLiteral("tbUctovDennik"))));
    }
    transaction.commit();
    return true;
}

void createSchema(db::Connection& conn)
{
    registerYearDbFunctions();
    db::Transaction transaction(conn);
    for (const TableDef& t : tableDefs())
        conn.exec(createTableSql(t, false));
    for (const IndexDef& ix : indexDefs())
        conn.exec(createIndexSql(ix, false));
    for (const QString& sql : viewSql())
        conn.exec(sql);
    for (const QString& sql : triggerSql())
        conn.exec(sql);
    for (const QString& sql : zapoctoveTriggery())
        conn.exec(sql);
    for (const QString& t : synchTables())
        conn.execute({QStringLiteral("INSERT INTO SynchTables (tbName, lstId, lstModNum) VALUES (?, 0, %1)")
                          .arg(kNow),
                      {t}});
    for (const QString& t : deleteSynchTables())
        conn.execute({QStringLiteral("INSERT INTO DeleteSynchTables (tbName, lstModNum) VALUES (?, %1)").arg(kNow),
                      {t}});
    transaction.commit();
}

void buildYearDatabase(db::Connection& conn)
{
    createSchema(conn);
    templateseed::insertYearSeedRows(conn);
}

bool createYearDatabase(const QString& path)
{
    return createDatabaseFile(path, buildYearDatabase);
}

} // namespace yearschema
