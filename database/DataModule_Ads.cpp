/*
 * Owns the one connection to a year database and runs the program's scripts, its connects and its
 * fixed lookup queries over it. A single TDM_AdsConn is made on demand and registers its
 * connection as the year connection for code that asks for it by yearConnection(). The connect
 * with reindex opens and checks the file, repairs and seeds its data, takes the table names into
 * StringsOfNewDBTables and then reindexes from that list, so its steps depend on their order.
 * Failures leave as exceptions carrying the method's name, while refusals pass on without it.
 */
#include "DataModule_Ads.h"
#include "DbConnectionsU.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SqlFunctionsU.h"

#include <utility>

namespace {

// Holds the only instance. It is empty until create() runs and again after destroy(), and
// instance() relies on that to know when to build one.
std::unique_ptr<TDM_AdsConn>& slot()
{
    static std::unique_ptr<TDM_AdsConn> inst;
    return inst;
}

// "<location> <class name> - <message>"
[[noreturn]] void rethrowLocated(const Exception& e, const char* location)
{
    // A refusal must leave before the line below, which builds a new Exception from a text alone
    // and would drop whatever else the caught one carries.
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    throw Exception(locatedMessage(QString::fromLatin1(location), e));
}

// "<message> - <class name> <location>", the shape of the script runners.
[[noreturn]] void rethrowTrailing(const Exception& e, const char* location)
{
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    // The class name goes into the text because the new object is a plain Exception: a message "X"
    // of class E from adsConnExecute becomes "X - E TDM_AdsConn.adsConnExecute".
    throw Exception(e.message() + QStringLiteral(" - ") + e.className() + QLatin1Char(' ')
                    + QString::fromLatin1(location));
}

// The cash and bank accounts (211, 221) with their opening balance, the
// turnover of the open month and the balance after it.
const char* const kSinea1 = R"(SELECT d.SyntUcet, d.AnalyUcet, d.MaDat, d.Dal,
       dd.MaDat AS MaDat_1, dd.Dal AS Dal_1,
       CASE WHEN d.MaDat > d.Dal THEN d.MaDat + (COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0))
            WHEN d.MaDat = d.Dal AND (COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0)) > 0
                 THEN COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0)
            ELSE 0.0 END AS ZMaDat,
       CASE WHEN d.MaDat < d.Dal THEN d.Dal - (COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0))
            WHEN d.MaDat = d.Dal AND (COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0)) < 0
                 THEN -(COALESCE(dd.MaDat, 0) - COALESCE(dd.Dal, 0))
            ELSE 0.0 END AS ZDal
FROM (SELECT DISTINCT uo.ID, rpu.SyntUcet, rpu.AnalyUcet, uops.MaDat, uops.Dal
      FROM tbUctOsnova uo
      JOIN tbRozpocUcty rpu ON uo.RozpUct_FK = rpu.ID
      JOIN tbUctOsnovaPocStav uops ON uo.ID = uops.UctOsn_FK
      WHERE rpu.SyntUcet IN ('221', '211')) d
LEFT JOIN (SELECT UctOsn_FK, SUM(MaDat) AS MaDat, SUM(Dal) AS Dal
           FROM tbUctovDennik
           WHERE UctOsn_FK IS NOT NULL
             AND UctNaMesiac_FK IN (SELECT ID FROM tbUctObdMes WHERE Uctuje = 1)
           GROUP BY UctOsn_FK) dd ON d.ID = dd.UctOsn_FK
ORDER BY d.SyntUcet, d.AnalyUcet)";

struct Lookup {
    const char* name;
    const char* sql;
};

// A new dataset needs only a row here, since lookupQuery and lookupNames both walk this table.
// Sinea1 keeps the balance on the side where the account opened: opened at MaDat 100, Dal 0 with a
// turnover of 30 and 50, it gives ZMaDat 100 + (30 - 50) = 80 and ZDal 0. A turnover of 0 and 150
// gives ZMaDat -50, not a ZDal of 50. An account without postings has a NULL turnover, which
// COALESCE counts as 0.
const Lookup kLookups[] = {
    {"AdsQuery_tbUctObdMes", "SELECT * FROM tbUctObdMes"},
    {"AdsQuery_tbUctObdMesOneRow", "SELECT * FROM tbUctObdMes WHERE Uctuje = 1"},
    {"AdsQuery_tbBankUstav", "SELECT * FROM tbBankUstav"},
    {"AdsTable_tbZoznamPokladna1", "SELECT * FROM tbZoznamPokladna ORDER BY Cislo"},
    {"AdsTable_tbZoznamKnihaFaktur", "SELECT * FROM tbZoznamKnihaFaktur"},
    {"AdsQuery_Sadzba1", "SELECT * FROM tbSadzDph WHERE AktivInactiv = 1 ORDER BY Typ"},
    {"AdsTable_Predkontacia", "SELECT * FROM tbPredkontacie"},
    {"Adsq_CiselnikUOPod", "SELECT * FROM tbCiselnUOPod\nORDER BY SU"},
    {"Adsq_TbDanPolozky", "SELECT * FROM tbDanPolozky ORDER BY Typ"},
    {"Adsq_DruhClen", "SELECT * FROM tbDruhClene ORDER BY Druh"},
    {"Adsq_ZdrojFinanc", "SELECT * FROM tbZdrojFinanc ORDER BY Zdr"},
    {"Adsq_OrgaClene", "SELECT * FROM tbOrgaClene ORDER BY Kap"},
    {"Adsq_FunkcClene", "SELECT * FROM tbFunkcClene ORDER BY Odd, Skup, Tried, PodTr"},
    {"Adsq_EkonClene", "SELECT * FROM tbEkonClene ORDER BY Pol, PodP"},
    {"Sinea1", kSinea1},
};

} // namespace

TDM_AdsConn::TDM_AdsConn()
{
    registerProgramSqlFunctions();
    setYearConnection(&AdsConnection1);
}

TDM_AdsConn::~TDM_AdsConn()
{
    // Withdraws the pointer before the member it points to is destroyed. Another connection
    // registered in the meantime stays registered.
    if (yearConnection() == &AdsConnection1)
        setYearConnection(nullptr);
}

// The reference holds until destroy(); a call after that builds a fresh instance with its own
// connection, so callers should not keep an old reference across it.
TDM_AdsConn& TDM_AdsConn::instance()
{
    if (!slot())
        create();
    return *slot();
}

void TDM_AdsConn::create()
{
    // An existing instance is kept, and its open connection with it.
    if (!slot())
        slot() = std::make_unique<TDM_AdsConn>();
}

void TDM_AdsConn::destroy()
{
    slot().reset();
}

TDM_AdsConn& DM_AdsConn()
{
    return TDM_AdsConn::instance();
}

// ---- Scripts ----------------------------------------------------------------

bool TDM_AdsConn::adsConnExecute2(const db::Script& script)
{
    // The count of changed rows is dropped. The result is true or an exception, never false.
    try {
        datamodule::runLoggedScript(AdsConnection1, script);
        return true;
    } catch (const Exception& e) {
        rethrowTrailing(e, "TDM_AdsConn.adsConnExecute2");
    }
}

bool TDM_AdsConn::adsConnExecute2(const db::Statement& statement)
{
    // Runs as a script of one statement, so it gets the same transaction and log entry as a longer
    // one.
    return adsConnExecute2(db::Script{statement});
}

bool TDM_AdsConn::adsConnExecute(const db::Script& script)
{
    try {
        datamodule::runLoggedScript(AdsConnection1, script);
        return true;
    } catch (const Exception& e) {
        rethrowTrailing(e, "TDM_AdsConn.adsConnExecute");
    }
}

bool TDM_AdsConn::adsConnExecute(const db::Statement& statement)
{
    return adsConnExecute(db::Script{statement});
}

// ---- Connecting -------------------------------------------------------------

bool TDM_AdsConn::setConnectToDefDB(const QString& fileName, TAdsServerTypes /*srTyp*/,
                                    const QString& /*userName*/, const QString& /*passw*/)
{
    try {
        // Cleared before the file is looked for, so names from an earlier database do not outlast
        // a connect that returns false or throws.
        StringsOfNewDBTables.clear();
        // False means only that the file is not there; the connection is then left as it was. A
        // file hidden from the user raises an exception instead.
        if (!datamodule::databaseFileExists(fileName))
            return false;
        datamodule::openCheckedDatabase(AdsConnection1, fileName, datamodule::yearDatabaseTables());
        return true;
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsConn.setConnectToDefDB");
    }
}

bool TDM_AdsConn::setConnectToDefDBWithReindex(const QString& fileName, TAdsServerTypes /*srTyp*/,
                                               const QString& /*userName*/, const QString& /*passw*/)
{
    try {
        StringsOfNewDBTables.clear();
        if (!datamodule::databaseFileExists(fileName))
            return false;
        datamodule::openCheckedDatabase(AdsConnection1, fileName, datamodule::yearDatabaseTables());
        // Flags left empty by older saves read as false everywhere. Once per
        // file (and after a change of its schema): a scan of a large year
        // would cost as much as its quick check on every start.
        sqlcmd::clearNullLogicalsOnce(AdsConnection1);
        // Files made before the invoice-related accounts were seeded get them,
        // or no journal side would ever name an invoice.
        datamodule::doplnitUctySuvisiacKnihFakt(AdsConnection1);
        // And the VAT types the current return sums, or its rows stay empty.
        datamodule::doplnitDanovePolozky(AdsConnection1);
        // Read only after the open, because setReindex below takes its tables from this list and
        // not from the connection.
        StringsOfNewDBTables = AdsConnection1.tables();
        setReindex();
        deleteTemporaryTables();
        return true;
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsConn.setConnectToDefDBWithReindex");
    }
}

// Closes the connection only: the instance stays and remains registered as the year connection, so
// a later connect reuses the same object.
void TDM_AdsConn::adsDisconnect()
{
    try {
        AdsConnection1.close();
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsConn.adsDisconnect");
    }
}

// ---- Reindexing -------------------------------------------------------------

bool TDM_AdsConn::cantReindex(const QString& txt) const
{
    return datamodule::isNeverReindexed(txt);
}

// Indexes are rebuilt only when they were built under another collation
// version: a current file is left unwritten. Any failure ends the run at that
// table; the tables after it stay as they were and the file stays marked
// outdated, so the next connect tries again.
void TDM_AdsConn::reindexListed(db::Connection& connection, const char* location)
{
    // StringsOfNewDBTables must already hold the tables of this same connection, as the file is
    // marked current after the loop whatever the list held.
    const CGlobalVar& gv = CGlobalVar::instance();
    try {
        if (!connection.indexesCurrent()) {
            for (const QString& name : std::as_const(StringsOfNewDBTables)) {
                if (cantReindex(name))
                    continue;
                datamodule::reindexTable(connection, name);
            }
            // Reached only when every listed table went through. With tables A, B, C and a failure
            // at B, A is rebuilt but the mark is not set, so the next run starts again from A.
            connection.markIndexesCurrent();
        }
        // The work tables are dropped even when the indexes were current and the loop was skipped.
        datamodule::dropWorkTable(connection, gv.getTempZoznamRozpisDPHAdsTableName());
        datamodule::dropWorkTable(connection, gv.getTempJednotkyPreRozpisAdsTableName());
    } catch (const std::exception& e) {
        rethrowWrapped(e, QString::fromLatin1(location));
    }
}

void TDM_AdsConn::setReindex()
{
    reindexListed(AdsConnection1, "TDM_AdsConn.setReindex");
}

// Works on the caller's connection but through the shared name list, which afterwards names that
// database's tables and no longer those of AdsConnection1.
void TDM_AdsConn::setReindexNewDB(db::Connection& parAdsConnection)
{
    try {
        StringsOfNewDBTables.clear();
        StringsOfNewDBTables = parAdsConnection.tables();
        reindexListed(parAdsConnection, "TDM_AdsConn.setReindexNewDB");
    } catch (const Exception& e) {
        rethrowLocated(e, "TDM_AdsConn.setReindexNewDB");
    }
}

void TDM_AdsConn::deleteTemporaryTables()
{
    datamodule::dropWorkTable(AdsConnection1, CGlobalVar::instance().getTempJednotkyPreRozpisAdsTableName());
}

// ---- Lookup datasets --------------------------------------------------------

db::Statement TDM_AdsConn::lookupQuery(const QString& componentName)
{
    // Whole names are compared, with case, so "AdsQuery_tbUctObdMes" does not match the longer
    // "AdsQuery_tbUctObdMesOneRow".
    for (const Lookup& l : kLookups)
        if (componentName == QLatin1String(l.name))
            return db::Statement{QString::fromUtf8(l.sql)};
    // An unknown name is an error rather than an empty statement, so a mistyped dataset shows at
    // once.
    throw platform::PlainException(QStringLiteral("Neznámy dataset \"%1\"").arg(componentName));
}

QStringList TDM_AdsConn::lookupNames()
{
    QStringList names;
    for (const Lookup& l : kLookups)
        names.append(QString::fromLatin1(l.name));
    return names;
}

db::Query TDM_AdsConn::openLookup(const QString& componentName)
{
    // Passing the SQL text alone is enough, as no lookup has values to bind.
    return db::Query(AdsConnection1, lookupQuery(componentName).sql);
}
