/*
 * Describes the base tables as data and creates them in an existing SQLite file. The definitions
 * are built on the first call of baseTableDefs(); CreateAllTables() and the master schema then
 * share that list. CreateAllTables() turns the definitions into SQL inside one transaction, so a
 * run takes effect as a whole or leaves the tables as they were. The CCreateTables object holds no
 * data of its own, and instance() makes it when needed.
 */
#include "CreateTables.h"

#include "DbConnection.h"
#include "DbTransaction.h"
#include "MessageService.h"

#include <exception>

namespace {

// Every base table starts with its key and ends with its change stamp.
TableDef baseTable(const QString& name, QList<ColumnDef> middle)
{
    TableDef t;
    t.name = name;
    // Two more than the middle columns: tbBankUstav passes Kod and Nazov and ends up with four.
    t.columns.reserve(middle.size() + 2);
    t.columns << colInt(QStringLiteral("ID"));
    t.columns << middle;
    // Has to stay last: the master schema takes the last column off tbZakladParam, adds its own
    // and puts the stamp back behind them.
    t.columns << colTimeStamp(QStringLiteral("ModifyDate"));
    return t;
}

QList<TableDef> makeBaseTableDefs()
{
    // The names are read as UTF-8 because tbSpracOrgan has a column with an accented letter,
    // Organizácia.
    const auto I = [](const char* n) { return colInt(QString::fromUtf8(n)); };
    const auto T = [](const char* n, int w) { return colText(QString::fromUtf8(n), w); };
    const auto D = [](const char* n) { return colDate(QString::fromUtf8(n)); };
    const auto F = [](const char* n) { return colDouble(QString::fromUtf8(n)); };
    const auto L = [](const char* n) { return colBool(QString::fromUtf8(n)); };

    // Columns ending in _FK are plain colInt entries that name no target table. A change to
    // tbZakladParam also reaches the master database, which copies that entry by its name.
    return {
        baseTable(QStringLiteral("tbBankUstav"), {T("Kod", 5), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbDoplnkRozlis"), {I("Pr"), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbDruhClene"), {I("Druh"), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbEkonClene"), {T("Pol", 4), T("PodP", 4), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbFunkcClene"),
                  {T("Odd", 3), I("Skup"), I("Tried"), I("PodTr"), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbHospStred"), {T("Kod", 3), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbKnihFaktur"),
                  {T("Cislo", 11), D("DatumPrian"), D("DatumVystav"), D("DatumSplat"), D("DatumZauct"),
                   F("SumBezDph"), T("VarSymb", 11), T("SpecSymb", 11), T("KonsSymb", 5),
                   T("PrijVystav", 3), T("FakturDobrop", 3), I("ObchPartn_FK")}),
        baseTable(QStringLiteral("tbNazvOddiel"), {T("Odd", 3), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbObchPart"),
                  {T("Nazov", 200), T("Ico", 12), T("Dic", 12), T("Account", 11), T("Code", 5),
                   T("DicDph", 13), T("Zastupca", 200), T("Ulica", 200), T("OrientacneCislo", 12),
                   I("SupisneCislo"), T("Psc", 6), T("Obec", 200)}),
        baseTable(QStringLiteral("tbOrgaClene"), {T("Kap", 3), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbPocStav"), {I("UctOsn_FK"), F("MaDat"), F("Dal")}),
        baseTable(QStringLiteral("tbProgStrPodPrg"), {T("PodPrg", 4), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbProgStrPrg"), {T("Prg", 3), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbProgStrProj"), {T("Prj", 3), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbRozpocUcty"), {T("SyntUcet", 4), T("AnalyUcet", 4)}),
        baseTable(QStringLiteral("tbSadzDph"), {I("Typ"), T("Popis", 200), F("Sadzba")}),
        baseTable(QStringLiteral("tbSpracOrgan"),
                  {T("Typ", 3), T("Ico", 12), T("Dic", 12), L("PlatcaDph"), T("Organizácia", 200),
                   T("Account", 11), T("Code", 5), T("Ulica", 200), T("OrientacneCislo", 12),
                   I("SupisneCislo"), T("Psc", 6), T("Obec", 200), T("Pobocka", 200),
                   T("ObchRegist", 200)}),
        baseTable(QStringLiteral("tbUctObdMes"), {T("UctMesiacNazov", 12), T("StavMesiaca", 3)}),
        baseTable(QStringLiteral("tbUctObdRok"), {I("UctRok")}),
        baseTable(QStringLiteral("tbUctOsnova"),
                  {I("RozpUct_FK"), L("Rozpocte"), I("Prg_FK"), I("PodPrg_FK"), I("Prj_FK"),
                   I("DrhClen_FK"), I("ZdrClen_FK"), I("OrgClen_FK"), I("FunkClen_FK"), I("EkonCle_FK"),
                   I("DoplRozl_FK"), T("NazovPolozky", 200), T("Druh", 3), T("Typ", 3),
                   I("UctNaMesiac_FK")}),
        baseTable(QStringLiteral("tbUctovDennik"),
                  {I("Dennik_FK"), I("Cislo"), D("Datum"), T("Popis", 200), I("Dr"), I("UctOsn_FK"),
                   T("HS", 3), F("MaDat"), F("Dal"), T("UctKnih", 4), T("VarSymb", 11),
                   I("UctNaMesiac_FK")}),
        baseTable(QStringLiteral("tbZakladParam"),
                  {I("UctObdRok_FK"), I("UctObdMesi_FK"), T("Ico", 9), T("Dic", 11), L("PlatcaDph"),
                   T("IcDph", 13), T("ObchRegist", 200), T("Ulica", 200), T("OrientacneCislo", 12),
                   I("SupisneCislo"), T("Psc", 6), T("Obec", 200), T("Pobocka", 200), T("Account", 11),
                   T("Code", 5), I("BankUst_FK"), T("TypOrganKod", 3), T("TypOrganNazov", 200)}),
        baseTable(QStringLiteral("tbZdrojFinanc"), {T("Zdr", 4), T("Nazov", 200)}),
        baseTable(QStringLiteral("tbZoznDennik"),
                  {I("UctObdMesi_FK"), T("Cislo", 3), T("Nazov", 200), L("Uzatv")}),
    };
}

} // namespace

// The list lives until the program ends, so callers may keep the reference.
const QList<TableDef>& baseTableDefs()
{
    static const QList<TableDef> defs = makeBaseTableDefs();
    return defs;
}

std::unique_ptr<CCreateTables>& CCreateTables::slot()
{
    static std::unique_ptr<CCreateTables> inst;
    return inst;
}

CCreateTables& CCreateTables::instance()
{
    if (!slot())
        create();
    return *slot();
}

void CCreateTables::create()
{
    // The constructor is private, so std::make_unique could not call it.
    if (!slot())
        slot().reset(new CCreateTables);
}

// References from instance() dangle after this; the next instance() call makes a new object.
void CCreateTables::destroy()
{
    slot().reset();
}

void CCreateTables::CreateAllTables(const QString& strDatabasePath, bool bReplace,
                                    const QString& strUserName, const QString& strPassword)
{
    Q_UNUSED(strUserName);
    Q_UNUSED(strPassword);

    db::Connection conn(strDatabasePath, db::OpenMode::ReadWrite);
    QString failedTable;
    std::exception_ptr failure;
    {
        db::Transaction transaction(conn);
        for (const TableDef& table : baseTableDefs()) {
            // SQLite ignores case in table names, so an existing TBBANKUSTAV would make CREATE
            // TABLE for tbBankUstav fail; an exact comparison would miss it.
            if (conn.tables().contains(table.name, Qt::CaseInsensitive)) {
                // A table is kept on the strength of its name alone; its columns are not compared
                // with the definition.
                if (!bReplace)
                    continue;
                // The rows go with the table. This runs outside the try, so an error here leaves
                // the function at once, without the box.
                conn.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(table.name));
            }
            try {
                conn.exec(createTableSql(table, false));
            } catch (...) {
                failedTable = table.name;
                // Holds the exception beyond this handler, so that it can be raised again after
                // the rollback.
                failure = std::current_exception();
                break;
            }
        }
        // If the third table fails, the two created before it vanish too, and tables dropped for
        // bReplace come back, because SQLite rolls back CREATE and DROP like other changes.
        if (!failure)
            transaction.commit();
        // A failure leaves the transaction to roll back here, before the box
        // waits for the user with the write lock released.
    }
    if (failure) {
        ui::MessageService::instance().error(nullptr, QStringLiteral("Table Creation Failure"),
                                             QStringLiteral("Table %1 Could Not Be Created").arg(failedTable));
        // The caller gets the original exception with its type intact, after the user has closed
        // the box.
        std::rethrow_exception(failure);
    }
}
