/*
 * Keeps the program-wide state in one instance and derives names and paths from it. The
 * organisation number txtIco and the accounting year pass through checkedIco and checkedYear
 * before they become part of a path, a backup name or an INI name; a bad value throws with the
 * calling method's name in the message. The database paths also depend on the version folder read
 * from DBVer.ini. The last part reads synchronisation stamps from SynchTables and needs an open
 * year connection. The instance is made at first use and lives until destroy.
 */
#include "GlobalVarU.h"

#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "IniFile.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

const std::array<QString, 4> znakyKnihFaktur = {
    QStringLiteral("FaP"), QStringLiteral("FaV"), QStringLiteral("DoP"), QStringLiteral("DoV")};

namespace {

// The login the start-up hands to the database layer when INI/DBConn.ini
// names none. SQLite accepts and ignores it.
const QString kDefaultDBUserName = QStringLiteral("AdsSys");
const QString kDefaultDBPasw;

// Organisations with a template database and behaviour of their own.
const QString kPirsonelIco = QStringLiteral("50417293");
const QString kQuintaraIco = QStringLiteral("61720548");

// The one owner of the instance, shared by create, instance and destroy. The pointer is built at
// the first call, so the order of static initialisation does not matter.
std::unique_ptr<CGlobalVar>& theInstance()
{
    static std::unique_ptr<CGlobalVar> instance;
    return instance;
}

// Puts one separator between the parts: "Database/Ver10" and "Master" give
// "Database/Ver10/Master". Qt returns an absolute name unchanged, which would drop the folder, so
// name has to be relative.
QString joinPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}


[[noreturn]] void refuse(const QString& message, const char* method)
{
    // This first exception is never thrown; it only supplies the class name, so that a refused
    // value carries the same trail as a failure passed through rethrow: message, class name, then
    // ">>CGlobalVar." and the method.
    const platform::PlainException e(message);
    throw platform::PlainException(e.message() + QStringLiteral(" - ") + e.className()
                                   + QStringLiteral(" >>CGlobalVar.") + QLatin1String(method));
}

[[noreturn]] void rethrow(const std::exception& e, const char* method)
{
    // Only the text is carried over, so callers get a PlainException whatever type was caught. The
    // trail grows by one step with each level that rethrows.
    throw platform::PlainException(platform::exceptionMessage(e) + QStringLiteral(" - ")
                                   + platform::exceptionClassName(e) + QStringLiteral(" >>CGlobalVar.")
                                   + QLatin1String(method));
}

QString dbConnSetting(const QString& section, const QString& defaultValue)
{
    // The file is opened again for each setting, and nothing is kept between calls. The default
    // counts only when the key "Value" is missing from the section; a key that is present wins,
    // whatever it holds.
    const ini::IniFile file(platform::programPath(QStringLiteral("INI/DBConn.ini")));
    return file.valueExists(section, QStringLiteral("Value"))
        ? file.readString(section, QStringLiteral("Value"))
        : defaultValue;
}

} // namespace

CGlobalVar::CGlobalVar()
    // The backups this build may restore: its own version, dots removed.
    : dovoleneVerzieNaArchiv{platform::programVersion().remove(QLatin1Char('.'))}
{
}

CGlobalVar& CGlobalVar::instance()
{
    // create does nothing when the instance exists, so calling it each time is cheap and the
    // dereference below never meets a null pointer.
    create();
    return *theInstance();
}

void CGlobalVar::create()
{
    if (!theInstance())
        theInstance() = std::make_unique<CGlobalVar>();
}

void CGlobalVar::destroy()
{
    // References obtained from instance() dangle after this. A later instance() call builds a new
    // object, so the organisation, year, clocks and remembered dates set before are gone.
    theInstance().reset();
}

void CGlobalVar::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

QDate CGlobalVar::today() const
{
    // An empty clock means the system date, so passing an empty one to setClock goes back to real
    // time.
    return clock_ ? clock_() : QDate::currentDate();
}

// Separate from the clock behind today(): fixing one leaves the other on system time, so a caller
// that needs a matching date and time must set both.
void CGlobalVar::setDateTimeClock(DateTimeClock clock)
{
    dateTimeClock_ = std::move(clock);
}

QDateTime CGlobalVar::now() const
{
    return dateTimeClock_ ? dateTimeClock_() : QDateTime::currentDateTime();
}

// ---- Checked parts of paths -------------------------------------------------

QString CGlobalVar::checkedIco(const char* method) const
{
    // Checked at each use and not when the number is set, so a path asked for before an
    // organisation is chosen throws instead of coming out with a gap in it. A number of seven
    // digits such as "1234567" is refused as well. refuse does not return.
    if (!CService::allDigits(txtIco, 8))
        refuse(QStringLiteral("Neplatné IČO \"%1\": musí mať presne 8 číslic").arg(txtIco), method);
    return txtIco;
}

// Takes the year as an argument because getYearDBFilePath and getZalohaNamePrepozition accept
// years other than uctovanyRok. The method name only serves the error text.
QString CGlobalVar::checkedYear(const QString& year, const char* method) const
{
    if (!CService::allDigits(year, 4))
        refuse(QStringLiteral("Neplatný účtovný rok \"%1\": musí mať presne 4 číslice").arg(year), method);
    return year;
}

// ---- Database locations -----------------------------------------------------

namespace {

// "Database/Ver" + the first two characters of AktCis in the DBVer.ini of
// the installation folder given (empty: the program folder).
QString dbRootIn(const QString& installFolder)
{
    try {
        const QString relative = QStringLiteral("Database/DBVer.ini");
        const ini::IniFile file(installFolder.isEmpty() ? platform::programPath(relative)
                                                        : QDir(installFolder).filePath(relative));
        const QString aktCis = file.readString(QStringLiteral("Version"), QStringLiteral("AktCis"),
                                               QStringLiteral("1000"));
        // AktCis "1234" gives "Database/Ver12". A missing key falls back to "1000" and so to
        // "Database/Ver10"; a value shorter than two characters is taken whole.
        return QStringLiteral("Database/Ver") + aktCis.left(2);
    } catch (const std::exception& e) {
        // rethrow never returns, which is why no return statement follows the catch block.
        rethrow(e, "getDbRootFoldername");
    }
}

} // namespace

QString CGlobalVar::getDbRootFoldername() const
{
    // The result is relative to the program folder. The builders of complete file paths pass it
    // through platform::programPath at the end; other callers have to resolve it themselves.
    return dbRootIn(QString());
}

QString CGlobalVar::getDbRootFoldername(const QString& installFolder)
{
    // The version comes from the given installation's own DBVer.ini, so two installations can lead
    // to different version folders. Unlike the overload without an argument, the result already
    // includes the installation folder.
    return QDir(installFolder).filePath(dbRootIn(installFolder));
}

QString CGlobalVar::getDbUsersRootFoldername() const
{
    // The users' database lives under the same version folder as the accounting databases, so a
    // change of AktCis moves both.
    return getDbRootFoldername();
}

QString CGlobalVar::getDefaultDbFolderName() const
{
    // txtIco is only compared here and never put into the path unless it equals one of the two
    // constants. It therefore needs no check, and an unset number simply gives "Default".
    if (txtIco == kPirsonelIco || txtIco == kQuintaraIco)
        return QStringLiteral("Default") + txtIco;
    return QStringLiteral("Default");
}

QString CGlobalVar::getDefaultDbName() const
{
    return getDefaultDbFolderName();
}

QString CGlobalVar::getDefaultDbFolderPath() const
{
    // A relative path such as "Database/Ver10/Default", with the organisation's number appended to
    // the last part for the two special organisations.
    return joinPath(getDbRootFoldername(), getDefaultDbName());
}

QString CGlobalVar::getDefaultDbPath() const
{
    return platform::programPath(joinPath(getDefaultDbFolderName(), getDefaultDbName() + QStringLiteral(".add")));
}

QString CGlobalVar::getDbPrepozicionFoldername() const
{
    return QStringLiteral("WivoDB");
}

QString CGlobalVar::getDBFolderPath() const
{
    // Checked before DBVer.ini is opened, so a bad number is reported first. For "12345678" the
    // result is "Database/Ver10/12345678/WivoDB", without a year.
    const QString ico = checkedIco("getDBFolderPath");
    return joinPath(joinPath(getDbRootFoldername(), ico), getDbPrepozicionFoldername());
}

QString CGlobalVar::getDbFoldernameArok() const
{
    const QString ico = checkedIco("getDbFoldernameArok");
    const QString year = checkedYear(uctovanyRok, "getDbFoldernameArok");
    // Relative to the version folder and without it: organisation "12345678" in 2024 gives
    // "12345678/WivoDB2024". The year is uctovanyRok, so both values must be set before the call.
    return joinPath(ico, getDbPrepozicionFoldername() + year);
}

QString CGlobalVar::getDBName() const
{
    return QStringLiteral("WivoDB");
}

QString CGlobalVar::getMasterDefaultDbFolderName() const
{
    return QStringLiteral("MasterDefault");
}

QString CGlobalVar::getMasterDefaultDbName() const
{
    return QStringLiteral("MasterDefault");
}

QString CGlobalVar::getMasterDbFoldername() const
{
    // Relative to the version folder as well, for example "12345678/Master". The master database
    // has no year, so this works before a year is chosen.
    return joinPath(checkedIco("getMasterDbFoldername"), getMasterDBName());
}

QString CGlobalVar::getMasterDBName() const
{
    return QStringLiteral("Master");
}

// Uses the year passed in and not uctovanyRok, so another year's database can be located without
// switching the accounting year.
QString CGlobalVar::getYearDBFilePath(const QString& year) const
{
    const QString ico = checkedIco("getYearDBFilePath");
    const QString rok = checkedYear(year, "getYearDBFilePath");
    const QString folder = joinPath(joinPath(getDbRootFoldername(), ico), getDbPrepozicionFoldername() + rok);
    // For "12345678" and 2024 the path under the program folder is
    // "Database/Ver10/12345678/WivoDB2024/WivoDB2024.add". The folder name comes from
    // getDbPrepozicionFoldername and the file name from getDBName; they return the same text
    // today, and a change to either renames only its own part.
    return platform::programPath(joinPath(folder, getDBName() + rok + QStringLiteral(".add")));
}

QString CGlobalVar::getMasterDBFilePath() const
{
    const QString ico = checkedIco("getMasterDBFilePath");
    const QString folder = joinPath(joinPath(getDbRootFoldername(), ico), getMasterDBName());
    // One file per organisation, such as "Database/Ver10/12345678/Master/Master.add" under the
    // program folder. Only the organisation number has to be valid.
    return platform::programPath(joinPath(folder, getMasterDBName() + QStringLiteral(".add")));
}

QString CGlobalVar::getDbUsersFilePath() const
{
    // Depends on neither organisation nor year, so this path can be asked for before either is
    // set. Only a DBVer.ini that cannot be read makes it throw.
    return platform::programPath(
        joinPath(joinPath(getDbUsersRootFoldername(), QStringLiteral("DBUsers")), QStringLiteral("DBUsers.add")));
}

// ---- Organisation, period, users and fixed settings --------------------------

int CGlobalVar::getUctovanyRokByInteger() const
{
    bool ok = false;
    const int year = uctovanyRok.toInt(&ok);
    // Text that is no number, the empty text included, gives 0 and no exception. Callers that need
    // a real year must test for 0 or use checkedYear.
    return ok ? year : 0;
}

void CGlobalVar::setVerziaDB(const QString& ver)
{
    dbVerzia = ver.isEmpty() ? QStringLiteral("1.0.0.0") : ver;
}

QString CGlobalVar::defaultDBUserName()
{
    // Section "userName", key "Value" of INI/DBConn.ini. A change to the file is picked up by the
    // next call, since nothing is cached here.
    return dbConnSetting(QStringLiteral("userName"), kDefaultDBUserName);
}

QString CGlobalVar::defaultDBPasw()
{
    return dbConnSetting(QStringLiteral("passw"), kDefaultDBPasw);
}

bool CGlobalVar::getIsIcoEqualsWithPirsonelIco() const
{
    return txtIco == kPirsonelIco;
}

bool CGlobalVar::getIsIcoEqualsWithQuintaraIco() const
{
    return txtIco == kQuintaraIco;
}

QString CGlobalVar::getDefReportPath() const
{
    return QStringLiteral("DefReporty");
}

QString CGlobalVar::getReportPath() const
{
    return QStringLiteral("Reporty");
}

QString CGlobalVar::getTextTlacPata() const
{
    return QStringLiteral("Tlačené s programom: Pavena");
}

QString CGlobalVar::getSuvahaIniPrepozicionName() const
{
    // This and the three methods below put the checked number after a fixed word, for example
    // "Suvaha12345678", so each organisation gets INI names of its own. They throw when txtIco is
    // not eight digits.
    return QStringLiteral("Suvaha") + checkedIco("getSuvahaIniPrepozicionName");
}

QString CGlobalVar::getVykZisStrIniPrepozicionName() const
{
    return QStringLiteral("VykZisStr") + checkedIco("getVykZisStrIniPrepozicionName");
}

QString CGlobalVar::getDPDPHIniPrepozicionName() const
{
    return QStringLiteral("DPdph") + checkedIco("getDPDPHIniPrepozicionName");
}

QString CGlobalVar::getKontVykDPDPHIniPrepozicionName() const
{
    return QStringLiteral("KontVykDPdph") + checkedIco("getKontVykDPDPHIniPrepozicionName");
}

QString CGlobalVar::getZalohaNamePrepozition() const
{
    return getZalohaNamePrepozition(uctovanyRok);
}

QString CGlobalVar::getZalohaNamePrepozition(const QString& year) const
{
    // Checked in a statement of its own, so when both year and organisation number are wrong, the
    // message about the year is the one raised.
    const QString checked = checkedYear(year, "getZalohaNamePrepozition");
    // Year 2024 and organisation "12345678" give "ZalWivo202412345678". IsEqualsVersia takes names
    // apart by these positions, so the order and the lengths must change in both places together.
    return QStringLiteral("ZalWivo") + checked + checkedIco("getZalohaNamePrepozition");
}

QString CGlobalVar::getDovolenaVerziaNaArchiv() const
{
    QStringList dotted;
    for (const QString& v : dovoleneVerzieNaArchiv) {
        QString d;
        for (const QChar c : v) {
            if (!d.isEmpty())
                d += QLatin1Char('.');
            d += c;
        }
        dotted.append(d);
    }
    // Several versions are joined by commas without spaces; an empty list gives the empty text.
    return dotted.join(QLatin1Char(','));
}

bool CGlobalVar::IsEqualsVersia(const QString& fileName) const
{
    // An invalid txtIco throws here, before anything is shown. The caller thus meets three
    // outcomes: true, false after an error box, or an exception.
    const QString ico = checkedIco("IsEqualsVersia");
    // Any year's backup of this organisation: after a year closing the
    // earlier years' archives, safety archives included, must still restore.
    const QString name = QFileInfo(fileName).fileName();
    const QString prefix = QStringLiteral("ZalWivo");
    const qsizetype yearAt = prefix.size();
    // The prefix takes 7 characters, so the year stands at 7 to 10 and the organisation number at
    // 11 to 18. Names that are too short need no length test, because mid returns a shorter or
    // empty text past the end and the comparisons then fail.
    const bool ownOrganisation = name.startsWith(prefix, Qt::CaseSensitive)
        && CService::allDigits(name.mid(yearAt, 4), 4) && name.mid(yearAt + 4, ico.size()) == ico;
    if (ownOrganisation) {
        // In "ZalWivo2024123456781000.zip" the rest starts at position 19 and is "1000.zip". Only
        // its beginning has to match, so whatever follows the version, the extension included,
        // plays no part.
        const QString rest = name.mid(yearAt + 4 + ico.size());
        for (const QString& v : dovoleneVerzieNaArchiv)
            if (rest.startsWith(v, Qt::CaseSensitive))
                return true;
    }
    // Shown for a foreign organisation and for a wrong version alike, and modal, so false is
    // returned only after the user has closed the box. It names the last list entry, without dots;
    // value() gives the empty text should the list be empty.
    showErrorBox(QStringLiteral("Verzia musi byt: ") + dovoleneVerzieNaArchiv.value(dovoleneVerzieNaArchiv.size() - 1)
                     + QStringLiteral(",!!"),
                 QStringLiteral("001"));
    return false;
}

bool CGlobalVar::IsEqualsVersia2(const QString& parVerison) const
{
    const QString plain = QString(parVerison).remove(QLatin1Char('.'));
    for (const QString& v : dovoleneVerzieNaArchiv)
        if (plain.startsWith(v, Qt::CaseSensitive))
            return true;
    // Unlike IsEqualsVersia, this shows nothing and needs no organisation, so telling the user is
    // left to the caller.
    return false;
}

// ---- Values handed between forms ----------------------------------------------

void CGlobalVar::clearPostingValues()
{
    // These values outlive the form that set them, since they belong to the single instance.
    // Without the reset, a form that sets only some of them would leave the next reader with
    // amounts and flags from the previous posting.
    globalZakladDane = 0;
    globalSumaDPH = 0;
    globalSumaDphPdp = 0;
    gloSumDphPriZaUct = 0;
    gloSumOdpDan = 0;
    faktZozahranicica = false;
    faktPrenesDanPov = false;
    gloOdpDan = false;
}

void CGlobalVar::setAdsTableZoznamRozpisDPH(QObject* tb)
{
    AdsTableZoznamRozpisDPH = tb;
    // The flag records that a table was handed over, and it is set for a null tb too, so it does
    // not prove the pointer usable. The four setters below keep their pointer and flag in the same
    // way.
    IsAdsTableZoznamRozpisDPH = true;
}

void CGlobalVar::setAdsTableJednotkyPreRozpis(QObject* tb)
{
    AdsTableJednotkyPreRozpis = tb;
    IsAdsTableJednotkyPreRozpis = true;
}

void CGlobalVar::setAdsTableRozpisPoh(QObject* tb)
{
    AdsTableRozpisPoh = tb;
    IsAdsTableRozpisPoh = true;
}

void CGlobalVar::setAdsTableRozpisZav(QObject* tb)
{
    AdsTableRozpisZav = tb;
    IsAdsTableRozpisZav = true;
}

void CGlobalVar::setAdsTableDodacieListRozpis(QObject* tb)
{
    AdsTableDodacieListRozpis = tb;
    IsAdsTableDodacieListRozpis = true;
}

void CGlobalVar::deleteFromRUpomFaktList(const RUpomFakt& parRUpomFakt)
{
    // Both ID and Cislo must agree, so entries that share only one of them stay. All matching
    // entries go, duplicates included, and without a match the list is left as it was.
    listRUpomFakt.removeIf([&](const RUpomFakt& r) {
        return r.ID == parRUpomFakt.ID && r.Cislo == parRUpomFakt.Cislo;
    });
}

void CGlobalVar::rememberDate(QList<RDatumString>& list, const QDate& dt)
{
    // The list holds one entry per year, and the date given last wins even if it is earlier: 15
    // March 2024 followed by 2 January 2024 leaves 2 January. An invalid date has an empty year
    // text and is stored under that.
    const QString year = dt.toString(QStringLiteral("yyyy"));
    for (RDatumString& entry : list) {
        if (entry.year == year) {
            entry.dt = dt;
            return;
        }
    }
    list.append(RDatumString{year, dt});
}

QDate CGlobalVar::rememberedDate(const QList<RDatumString>& list, const QString& year, bool* found)
{
    bool ok = false;
    // The year is compared as a number with the stored date itself, not with the entry's year
    // text. Text that is no number finds nothing, and entries with an invalid date are skipped.
    const int y = year.toInt(&ok);
    for (const RDatumString& entry : list) {
        if (ok && entry.dt.isValid() && entry.dt.year() == y) {
            *found = true;
            return entry.dt;
        }
    }
    *found = false;
    // found is written on both ways out, so it must not be null, and its earlier value does not
    // matter. The invalid date returned here has no meaning of its own.
    return {};
}

QDate CGlobalVar::getLastPrFaktDt(const QString& year) const
{
    bool found = false;
    const QDate dt = rememberedDate(lastPrFaktDt, year, &found);
    if (found)
        return dt;
    // Without a remembered date the default is worked out from today(), the current accounting
    // year and uctovanyMesiacID. The year argument only selects among the remembered dates and has
    // no part in this default.
    return CService::denVMesiaci(today(), getUctovanyRokByInteger(), uctovanyMesiacID);
}

QDate CGlobalVar::getLastVysFaktDt(const QString& year, const QDate& varNow) const
{
    bool found = false;
    const QDate dt = rememberedDate(lastVysFaktDt, year, &found);
    // The fallback is the caller's varNow, returned unchanged, so it may lie in a different year
    // from the one asked for.
    return found ? dt : varNow;
}

QDate CGlobalVar::getLastPklDt(const QString& year, const QDate& varNow) const
{
    bool found = false;
    const QDate dt = rememberedDate(lastPklDt, year, &found);
    // Same rule as for issued invoices, but over a list of its own, so remembering a date for one
    // does not change the other's default.
    return found ? dt : varNow;
}

// ---- Work-table names and their index names -------------------------------------

void CGlobalVar::setIndexFileNames()
{
    // Uses the operating system's user name, so users on different accounts get different index
    // names. The overload below allows another name to be given.
    setIndexFileNames(platform::osUserName());
}

void CGlobalVar::setIndexFileNames(const QString& userName)
{
    struct IndexFile {
        QString CGlobalVar::*field;
        const char16_t* file;
    };
    // Pairs each field, by pointer to member, with its file name. The table is built once and
    // holds no user name, so the method can run again for another user. A new index field needs a
    // row here, or this method leaves it untouched. File names do not always follow the field
    // names, so one cannot be derived from the other.
    static const IndexFile files[] = {
        {&CGlobalVar::UctOsnovaIndexFileName, u"adsqUctOsnova.adi"},
        {&CGlobalVar::VybratUctOsnovaIndexFileName, u"adsqVybratUctDenn.adi"},
        {&CGlobalVar::VybratRozpocUctyIndexFileName, u"adsqVybratRozpocUcty.adi"},
        {&CGlobalVar::RozpocUctyIndexFileName, u"adsqRozpocUcty.adi"},
        {&CGlobalVar::ZoznamDennikovIndexFileName, u"adsqZoznDenn.adi"},
        {&CGlobalVar::ZoznamFakturIndexFileName, u"adsqZoznFaktur.adi"},
        {&CGlobalVar::ZoznamFaktPoklUctDenIndexFileName, u"adsqZoznamFaktPoklUctDen.adi"},
        {&CGlobalVar::UctovDennikIndexFileName, u"adsqUctDenn.adi"},
        {&CGlobalVar::UctovDennikMultiEditIndexFileName, u"adsqUctDennMultiEdit.adi"},
        {&CGlobalVar::KnihaFakturIndexFileName, u"adsqKnihaFaktur.adi"},
        {&CGlobalVar::UzatOtvorUctIndexFileName, u"adsqTbUzatOtvorUctIndexFileName.adi"},
        {&CGlobalVar::VybratKnihaFakturIndexFileName, u"adsqVybratKnihaFaktur.adi"},
        {&CGlobalVar::VybratPokladnaIndexFileName, u"adsqVybratPokladnaIndexFileName.adi"},
        {&CGlobalVar::ObchPartIndexFileName, u"adsqObchPart.adi"},
        {&CGlobalVar::ObchPartWoIcoIndexFileName, u"adsqObchPartWoIco.adi"},
        {&CGlobalVar::JednotkyPreRozpisIndexFileName, u"adsqJednotkyPreRozpis.adi"},
        {&CGlobalVar::ZoznamPokladnaIndexFileName, u"adsqZoznamPokladna.adi"},
        {&CGlobalVar::PokladnaIndexFileName, u"adsqPokladna.adi"},
        {&CGlobalVar::UctOsnovaPocStavIndexFileName, u"adsqUctOsnovaPocStav.adi"},
        {&CGlobalVar::ZoznamRozpPlanIndexFileName, u"adsqZoznamRozpPlan.adi"},
        {&CGlobalVar::PrijRozpPlanIndexFileName, u"adsqPrijRozpPlan.adi"},
        {&CGlobalVar::VysavRozpPlanIndexFileName, u"adsqVydavRozpPlan.adi"},
        {&CGlobalVar::ZoznamProgStrukturaIndexFileName, u"adsqVZoznamProgStruktura.adi"},
        {&CGlobalVar::UctOsnovaStavyNaUctochDetailIndexFileName, u"adsqUctOsnovaStavyNaUctochDetail.adi"},
        {&CGlobalVar::UctOsnovaStavyNaUctochLenUctyIndexFileName, u"adsqTbUctOsnovaStavyNaUctochLenUcty.adi"},
        {&CGlobalVar::ZoznamRozpocPlanIndexFileName, u"adsqZoznamRozpocPlan.adi"},
        {&CGlobalVar::ZoznamRozpisDPHIndexFileName, u"adsqZoznamRozpisDPH2.adi"},
        {&CGlobalVar::PredkontacieIndexFileName, u"adsqPredkontacie.adi"},
        {&CGlobalVar::HospStrediskoIndexFileName, u"adsqHospStredisko.adi"},
        {&CGlobalVar::StavPohlZavazIndexFileName, u"adsqStavPohlZavaz.adi"},
        {&CGlobalVar::VynosNakladIndexFileName, u"adsqVynosNaklad.adi"},
        {&CGlobalVar::KonSymbIndexFileName, u"adsqKonSymb.adi"},
        {&CGlobalVar::UpomienkaIndexFileName, u"adsqTbUponienka.adi"},
        {&CGlobalVar::NeuhradeneVysleFaktruryIndexFileName, u"adsqTbNeuhradeneVysleFaktrury.adi"},
        {&CGlobalVar::FakturaUpomienkaIndexFileName, u"adsqTbFaktruaUponienka.adi"},
        {&CGlobalVar::CislelnikDruhClenIndexFileName, u"adsqCislelnikDruhClen.adi"},
        {&CGlobalVar::CiselnikEkonCleneIndexFileName, u"adsqCiselnikEkonClene.adi"},
        {&CGlobalVar::CiselnikFunkcCleneIndexFileName, u"adsqCiselnikFunkcClene.adi"},
        {&CGlobalVar::CiselnikOrgaCleneIndexFileName, u"adsqCiselnikOrgaClene.adi"},
        {&CGlobalVar::CiselnikSadzbaDPHIndexFileName, u"adsqCiselnikSadzbaDPH.adi"},
        {&CGlobalVar::CiselnikZdrojFinancIndexFileName, u"adsqCiselnikZdrojFinanc.adi"},
        {&CGlobalVar::SuvahaIndexFileName, u"adsqSuvaha.adi"},
        {&CGlobalVar::VZSIndexFileName, u"adsqVZS.adi"},
        {&CGlobalVar::DPDPHIndexFileName, u"adsqDPDPH.adi"},
        {&CGlobalVar::ZoznamDanUradIndexFileName, u"adsqZoznamDanUrad.adi"},
        {&CGlobalVar::ZoznamSKNaceIndexFileName, u"adsqZoznamSKNace.adi"},
        {&CGlobalVar::KontrVykazDPHTbA1IndexFileName, u"adsqTbTableA1.adi"},
        {&CGlobalVar::KontrVykazDPHTbA2IndexFileName, u"adsqTbTableA2.adi"},
        {&CGlobalVar::KontrVykazDPHTbB1IndexFileName, u"adsqTbTableB1.adi"},
        {&CGlobalVar::KontrVykazDPHTbB2IndexFileName, u"adsqTbTableB2.adi"},
        {&CGlobalVar::KontrVykazDPHTbB31IndexFileName, u"adsqTbTableB31.adi"},
        {&CGlobalVar::KontrVykazDPHTbB32IndexFileName, u"adsqTbTableB32.adi"},
        {&CGlobalVar::KontrVykazDPHTbC1IndexFileName, u"adsqTbTableC1.adi"},
        {&CGlobalVar::KontrVykazDPHTbC2IndexFileName, u"adsqTbTableC2.adi"},
        {&CGlobalVar::KontrVykazDPHTbD1IndexFileName, u"adsqTbTableD1.adi"},
        {&CGlobalVar::KontrVykazDPHTbD2IndexFileName, u"adsqTbTableD2.adi"},
        {&CGlobalVar::PrevodnyPrikazIndexFileName, u"adsqTbPrevodnyPrikaz.adi"},
        {&CGlobalVar::NeuhradenePrijateFaktruryIndexFileName, u"adsqTbNeuhradenePrijateFaktruryIndexFileName.adi"},
        {&CGlobalVar::FaktVlastnostFakturaIndexFileName, u"adsqTbFaktVlastnostFakturaIndexFileName.adi"},
        {&CGlobalVar::FaktVlastnostZauctovanieIndexFileName, u"adsqTbFaktVlastnostZaknihovanieIndexFileName.adi"},
        {&CGlobalVar::FaktVlastnostUhradaIndexFileName, u"adsqTbFaktVlastnostUhradaIndexFileName.adi"},
        {&CGlobalVar::VzajomZapocIndexFileName, u"adsqTbVzajomZapocIndexFileName.adi"},
        {&CGlobalVar::DodacieListIndexFileName, u"adsqTbDodacieListIndexFileNameIndexFileName.adi"},
        {&CGlobalVar::DruhIndexFileName, u"adsqTbCiselnikDruhIndexFileName.adi"},
        {&CGlobalVar::SadDphIndexFileName, u"adsqTbCisSadDphIndexFileName.adi"},
        {&CGlobalVar::VybratSadDphIndexFileName, u"adsqTbVybratSadDphIndexFileName.adi"},
    };
    // Overwrites each listed field: user "jan" turns the first one into "jan_adsqUctOsnova.adi".
    for (const IndexFile& f : files)
        this->*f.field = userName + QLatin1Char('_') + QString::fromUtf16(f.file);
}

// The one table name in this group that does not start with "#".
QString CGlobalVar::getTbNameTBFormularZmluvy() const { return QStringLiteral("tbEditedFormular"); }

// From here on the names start with "#", and no two of them are equal, so a new one must differ
// from all the others to keep two work tables from sharing a name. The text is used as it stands,
// including the endings "AdsTableName" that some names carry.
QString CGlobalVar::getTempZoznamRozpocPlanAdsTableName() const { return QStringLiteral("#TempZoznamRozpocPlan"); }
QString CGlobalVar::getTempUctOsnovaAdsTableName() const { return QStringLiteral("#TempViewDataUctOsnova"); }
QString CGlobalVar::getTempVybratUctOsnovaAdsTableName() const { return QStringLiteral("#TempViewDataVybratUctOsnova"); }
QString CGlobalVar::getTempVybratRozpocUctyAdsTableName() const { return QStringLiteral("#TempViewDataVybratRozpocUcty"); }
QString CGlobalVar::getTempZoznamDennikovAdsTableName() const { return QStringLiteral("#TempViewDataZoznamDennikov"); }
QString CGlobalVar::getTempZoznamFakturAdsTableName() const { return QStringLiteral("#TempViewDataZoznamFaktur"); }
QString CGlobalVar::getTempZoznamFaktPoklUctDenAdsTableName() const { return QStringLiteral("#TempViewZoznamFaktPoklUctDen"); }
QString CGlobalVar::getTempUctovDennikovAdsTableName() const { return QStringLiteral("#TempViewDataUctovDennikov"); }
QString CGlobalVar::getTempUctovDennikovUzav702710AdsTableName() const { return QStringLiteral("#TempViewDataUctovDennikovUzav702710"); }
QString CGlobalVar::getTempUctovDennikovMulitEditAdsTableName() const { return QStringLiteral("#TempViewDataUctovDennikovMultiEdit"); }
QString CGlobalVar::getTempRozpocUctyAdsTableName() const { return QStringLiteral("#TempViewDataRozpocUcty"); }
QString CGlobalVar::getTempKnihaFakturAdsTableName() const { return QStringLiteral("#TempViewDataKnihaFaktur"); }
QString CGlobalVar::getTempVybratKnihaFakturAdsTableName() const { return QStringLiteral("#TempViewDataVybratKnihaFaktur"); }
QString CGlobalVar::getTempVybratPokladnaAdsTableName() const { return QStringLiteral("#TempViewDataVybratPokladna"); }
QString CGlobalVar::getTempObchPartAdsTableName() const { return QStringLiteral("#TempViewDataObchPart"); }
QString CGlobalVar::getTempZakladneParametreAdsTableName() const { return QStringLiteral("#TempZakladneParametre"); }
QString CGlobalVar::getTempJednotkyPreRozpisPovodAdsTableName() const { return QStringLiteral("#TempJednotkyPreRozpisPovod"); }
// Differs from the name above only in its last character, which lets both tables exist side by
// side.
QString CGlobalVar::getTempJednotkyPreRozpisPovodAdsTableName2() const { return QStringLiteral("#TempJednotkyPreRozpisPovod2"); }
QString CGlobalVar::getTempZoznamJednotkyDPHPovodAdsTableName() const { return QStringLiteral("#TempZoznamJednotkyDPHPovodAdsTableName"); }
QString CGlobalVar::getTempZoznamPokladnaAdsTableName() const { return QStringLiteral("#TempViewDataZoznamPokladna"); }
QString CGlobalVar::getTempPokladnaAdsTableName() const { return QStringLiteral("#TempViewDataPokladna"); }
QString CGlobalVar::getTempUctOsnovaPocStavAdsTableName() const { return QStringLiteral("#TempViewDataUctOsnovaPocStav"); }
QString CGlobalVar::getTempZoznamRozpPlanAdsTableName() const { return QStringLiteral("#TempViewDataZoznamRozpPlan"); }
QString CGlobalVar::getTempZoznamProgStrukturaAdsTableName() const { return QStringLiteral("#TempViewDataZoznamProgStruktura"); }
QString CGlobalVar::getTempUctOsnovaStavyNaUctochAdsTableName() const { return QStringLiteral("#TempViewDataUctOsnovaStavyNaUctoch"); }
QString CGlobalVar::getTempUctOsnovaStavyNaUctochLenUctyAdsTableName() const { return QStringLiteral("#TempViewDataUctOsnovaStavyNaUctochLenUcty"); }
QString CGlobalVar::getTempKontaAdsTableName() const { return QStringLiteral("#TempViewDataKonta"); }
QString CGlobalVar::getTempZoznamRozpisDPHPovodAdsTableName() const { return QStringLiteral("#TempZoznamRozpisDPHPovodAdsTableName"); }
// Again a second name beside the first, told apart by the final "2".
QString CGlobalVar::getTempZoznamRozpisDPHPovodAdsTableName2() const { return QStringLiteral("#TempZoznamRozpisDPHPovodAdsTableName2"); }
QString CGlobalVar::getTempPredkontacieAdsTableName() const { return QStringLiteral("#TempPredkontacie"); }
QString CGlobalVar::getTempHospStrediskoAdsTableName() const { return QStringLiteral("#TempHospStredisko"); }
QString CGlobalVar::getTempStavPohlZavazAdsTableName() const { return QStringLiteral("#TempStavPohlZavazAdsTableName"); }
QString CGlobalVar::getTempVynosNakladAdsTableName() const { return QStringLiteral("#TempVynosNakladAdsTableName"); }
QString CGlobalVar::getTempKonSymbAdsTableName() const { return QStringLiteral("#TempKonSymb"); }
QString CGlobalVar::getTempPredkontacieListSourceAdsTableName() const { return QStringLiteral("#TempPredkontacieListSourceAdsTableName"); }
QString CGlobalVar::getTempSuvahaAdsTableName() const { return QStringLiteral("#TempSuvahaAdsTableName"); }
QString CGlobalVar::getTempVZSAdsTableName() const { return QStringLiteral("#TempVZSAdsTableName"); }
QString CGlobalVar::getTempDPDPHAdsTableName() const { return QStringLiteral("#TempDPDPHAdsTableName"); }
QString CGlobalVar::getTempZaznamDanUradAdsTableName() const { return QStringLiteral("#TempZaznamDanUradAdsTableName"); }
QString CGlobalVar::getTempZaznamSKNaceAdsTableName() const { return QStringLiteral("#TempZaznamSKNaceAdsTableName"); }
QString CGlobalVar::getTempTbTableKontVykDPHAdsTableName() const { return QStringLiteral("#TempTbTable"); }
QString CGlobalVar::getTempUpominekaAdsTableName() const { return QStringLiteral("#TempTbUpomienka"); }
QString CGlobalVar::getTempUpomFaktAdsTableName() const { return QStringLiteral("#TemptbUpomFakt"); }
QString CGlobalVar::getTempUpomFaktpovodAdsTableName() const { return QStringLiteral("#TemptbUpomFaktPovod"); }
QString CGlobalVar::getTempNeuhradeneVysleFaktruryAdsTableName() const { return QStringLiteral("#TemptbNeuhradeneVysleFaktrury"); }
QString CGlobalVar::getTempPrevodnyPrikazAdsTableName() const { return QStringLiteral("#TempTbPrevodnyPrikaz"); }
QString CGlobalVar::getTempNehradenePrijateFakturAdsTableName() const { return QStringLiteral("#TempNehradenePrijateFakturAdsTableName"); }
QString CGlobalVar::getTempFaktVlastnostFakturaAdsTableName() const { return QStringLiteral("#TempFaktVlastnostFakturaAdsTableName"); }
QString CGlobalVar::getTempFaktVlastnostZauctovanieAdsTableName() const { return QStringLiteral("#TempFaktVlastnostZauctovanieAdsTableName"); }
QString CGlobalVar::getTempFaktVlastnostUhradaAdsTableName() const { return QStringLiteral("#TempFaktVlastnostUhradaAdsTableName"); }
QString CGlobalVar::getTempVzajomZapocAdsTableName() const { return QStringLiteral("#TempVzajomZapoc"); }
QString CGlobalVar::getTempDodacieListAdsTableName() const { return QStringLiteral("#TempDodacieListAdsTableName"); }
QString CGlobalVar::getTempTbRozpisPohAdsTableName() const { return QStringLiteral("#TempRozpisPoh"); }
QString CGlobalVar::getTempTbDodacieListRozpisAdsTableName() const { return QStringLiteral("#TempTbDodacieListRozpisAdsTableName"); }
QString CGlobalVar::getTempTbRozpisZavAdsTableName() const { return QStringLiteral("#TempRozpisZav"); }
QString CGlobalVar::getTempUctOsnPriZavierkeAdsTableName() const { return QStringLiteral("#TempUctOsnPriZavierke"); }
QString CGlobalVar::getTempUzatOtvorUctAdsTableName() const { return QStringLiteral("#TempViewDataUzatOtvorUct"); }
QString CGlobalVar::getTempDruhAdsTableName() const { return QStringLiteral("#TempDruh"); }
QString CGlobalVar::getTempSadDphAdsTableName() const { return QStringLiteral("#TempSadDph"); }
QString CGlobalVar::getTempVybratSadDphAdsTableName() const { return QStringLiteral("#TempVybratSadDph"); }

// ---- Synchronisation stamps -------------------------------------------------

namespace {

db::Connection& syncConnection()
{
    db::Connection* conn = yearConnection();
    // A missing connection and a closed one are treated alike. The readers call this inside their
    // try blocks, so the message also gets the name of the method that needed the stamp.
    if (!conn || !conn->isOpen())
        throw platform::PlainException(QStringLiteral("Účtovná databáza nie je pripojená"));
    return *conn;
}

} // namespace

// Returns 0 for a missing row, a NULL and a value that is no number, so callers cannot tell these
// apart. A failing query or a missing connection throws instead. The method argument only serves
// the error trail.
qint32 CGlobalVar::readLastId(const char* tbName, const char* method)
{
    try {
        db::Query query(syncConnection(), QStringLiteral("SELECT lstId AS lastId FROM SynchTables WHERE tbName = ?"));
        query.bind(0, QString::fromLatin1(tbName));
        // The order matters: isNull looks at the current row, which exists only after next() has
        // returned true.
        if (!query.next() || query.isNull(0))
            return 0;
        // A value that is no number counts as no value.
        bool ok = false;
        // Read as text and trimmed, so " 42 " gives 42. Text such as "abc", or a number too large
        // for 32 bits such as 3000000000, fails to convert and ends as 0.
        const qint32 id = query.asString(0).trimmed().toInt(&ok);
        return ok ? id : 0;
    } catch (const std::exception& e) {
        rethrow(e, method);
    }
}

// Works on the same row as readLastId but takes lstModNum. An invalid QDateTime stands for no
// stamp, so callers test isValid(); database failures throw.
QDateTime CGlobalVar::readLastModNum(const char* tbName, const char* method)
{
    try {
        db::Query query(syncConnection(),
                        QStringLiteral("SELECT lstModNum FROM SynchTables WHERE tbName = ?"));
        query.bind(0, QString::fromLatin1(tbName));
        // A blank text is sorted out here together with a missing row and a NULL, so asDateTime is
        // called only on a value with some content.
        if (!query.next() || query.isNull(0) || query.asString(0).trimmed().isEmpty())
            return {};
        return query.asDateTime(0);
    } catch (const std::exception& e) {
        rethrow(e, method);
    }
}

// This and the setters below take no value but fetch it with one query each. When the read throws,
// the assignment does not happen and the field keeps its earlier stamp.
void CGlobalVar::setLastIDTbUctOsnova() { lastIdTbUctOsnova = readLastId("tbUctOsnova", "setLastIDTbUctOsnova"); }
void CGlobalVar::setLastIDTbZoznamDennikov()
{
    // The text is the key looked up in SynchTables and does not always match the method's name. A
    // key without a row would give 0 and no error, so a spelling slip here goes unnoticed.
    lastIdTbZoznamDennikov = readLastId("tbZoznDennik", "setLastIDTbZoznamDennikov");
}
void CGlobalVar::setLastIDTbUctovDennikov()
{
    lastIdTbUctovDennikov = readLastId("tbUctovDennik", "setLastIDTbUctovDennikov");
}
void CGlobalVar::setLastIDTbRozpocUcty() { lastIdTbRozpocUcty = readLastId("tbRozpocUcty", "setLastIDTbRozpocUcty"); }
void CGlobalVar::setLastIDTbKnihFaktur() { lastIdTbKnihFaktur = readLastId("tbKnihFaktur", "setLastIDTbKnihFaktur"); }
void CGlobalVar::setLastIDTbObchPart() { lastIdTbObchPart = readLastId("tbObchPart", "setLastIDTbObchPart"); }
void CGlobalVar::setLastIDTbObchPartWoIco()
{
    lastIdTbObchPartWoIco = readLastId("tbObchPartWoIco", "setLastIDTbObchPartWoIco");
}
void CGlobalVar::setLastIDTbZoznamPokladna()
{
    lastIdTbZoznamPokladna = readLastId("tbZoznamPokladna", "setLastIDTbZoznamPokladna");
}
void CGlobalVar::setLastIDTbPokladna() { lastIdTbPokladna = readLastId("tbPokladna", "setLastIDTbPokladna"); }
void CGlobalVar::setLastIDTbUctOsnovaPocStav()
{
    lastIdTbUctOsnovaPocStav = readLastId("tbUctOsnovaPocStav", "setLastIDTbUctOsnovaPocStav");
}
void CGlobalVar::setLastIDTbProgClen() { lastIdTbProgClen = readLastId("tbProgClen", "setLastIDTbProgClen"); }
void CGlobalVar::setLastIDTbRozpPlan() { lastIdTbRozpPlan = readLastId("tbRozpPlan", "setLastIDTbRozpPlan"); }
void CGlobalVar::setLastIDTbZoznamRozpocPlan()
{
    lastIdTbZoznamRozpocPlan = readLastId("tbZoznamRozpocPlan", "setLastIDTbZoznamRozpocPlan");
}
void CGlobalVar::setLastIDTbPredkontacie()
{
    lastIdTbPredkontacie = readLastId("tbPredkontacie", "setLastIDTbPredkontacie");
}
void CGlobalVar::setLastIDTbZoznamDanUrad()
{
    // The key is "tbDanUrad", without the "Zoznam" of the method's name.
    lastIdTbZoznamDanUrad = readLastId("tbDanUrad", "setLastIDTbZoznamDanUrad");
}
void CGlobalVar::setLastIDTbVzajomZapoc()
{
    lastIdTbVzajomZapoc = readLastId("tbVzajomZapoc", "setLastIDTbVzajomZapoc");
}
void CGlobalVar::setLastIdTbDodacieList() { lastIdTbDodacieList = readLastId("tbDodacList", "setLastIdTbDodacieList"); }

void CGlobalVar::setLastModifyDateTbRozpocUcty()
{
    // This table has an id stamp as well, read separately by setLastIDTbRozpocUcty; refreshing one
    // does not refresh the other.
    lastModifyDateTbRozpocUcty = readLastModNum("tbRozpocUcty", "setLastModifyDateTbRozpocUcty");
}
void CGlobalVar::setLastModifyDateTbProgClen()
{
    lastModifyDateTbProgClen = readLastModNum("tbProgClen", "setLastModifyDateTbProgClen");
}
void CGlobalVar::setLastModifyDateTbRozpPlan()
{
    lastModifyDateTbRozpPlan = readLastModNum("tbRozpPlan", "setLastModifyDateTbRozpPlan");
}
void CGlobalVar::setLastModifyDatetbZoznamRozpocPlan()
{
    lastModifyDatetbZoznamRozpocPlan = readLastModNum("tbZoznamRozpocPlan", "setLastModifyDatetbZoznamRozpocPlan");
}
void CGlobalVar::setLastModifyDatetbHospStredisko()
{
    // This table and the two below have only a modification stamp here and no id counterpart. The
    // key is the shortened "tbHospStred".
    lastModifyDatetbHospStredisko = readLastModNum("tbHospStred", "setLastModifyDatetbHospStredisko");
}
void CGlobalVar::setLastModifyDatetbKonSymb()
{
    lastModifyDatetbKonSymb = readLastModNum("tbKonSymb", "setLastModifyDatetbKonSymb");
}
void CGlobalVar::setLastModifyDateTbDruh() { lastModifyDateTbDruh = readLastModNum("tbDruh", "setLastModifyDateTbDruh"); }

// ---- End of synchronisation stamps ------------------------------------------

QString CGlobalVar::getDialogIniFile() const
{
    // A path set in dialogIniFilesPath replaces the default whole, file name included, and is
    // returned without a check that the file exists.
    return dialogIniFilesPath.isEmpty() ? platform::programPath(QStringLiteral("INI/DialogInitialDir.ini"))
                                        : dialogIniFilesPath;
}
