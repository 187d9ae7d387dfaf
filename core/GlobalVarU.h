#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Marks of the invoice books 50 to 53, in book order: received invoices,
// issued invoices, received credit notes, issued credit notes.
extern const std::array<QString, 4> znakyKnihFaktur;

// A range of book numbers: from, to.
using TarrayOfInteger = std::array<qint32, 2>;

// An issued invoice chosen for a payment reminder, with the values the
// reminder form shows of it.
struct RUpomFakt {
    QString ID;
    QString Cislo;
    QString SumSDph;
    QString Uhrada;
    QString VarSymb;
    QString DatumSplat;
    QString CisloDokladu;
    QString Nazov;
    QString Fakt_FK; // the invoice's ID in tbKnihFaktur
};

// A date remembered for one accounting year.
struct RDatumString {
    QString year;
    QDate dt;
};

// The shared state of the signed-in user: organisation, period, database
// locations, work-table names and the values one form leaves for the next.
// Held in memory only. Setters store without checks; failures are raised as
// platform::PlainException ("<message> - <class> >>CGlobalVar.<method>"),
// which is not written to the error log.
class CGlobalVar {
public:
    CGlobalVar();
    CGlobalVar(const CGlobalVar&) = delete;
    CGlobalVar& operator=(const CGlobalVar&) = delete;

    // The single instance of the program, made on first use.
    static CGlobalVar& instance();
    static void create();
    static void destroy();

    // Today's date, for the remembered-date defaults. Tests install a fixed
    // clock; an empty one restores the system date.
    using Clock = std::function<QDate()>;
    void setClock(Clock clock);
    QDate today() const;
    // The moment now, for what records the time of day (file names, message
    // identifications). Tests install a fixed clock; an empty one restores
    // the system's.
    using DateTimeClock = std::function<QDateTime()>;
    void setDateTimeClock(DateTimeClock clock);
    QDateTime now() const;

    // ---- Database locations ------------------------------------------------
    // Paths use '/'. Relative ones are relative to the program folder. The IČO
    // enters a path or file name only as exactly eight digits and the year as
    // exactly four; any other value raises instead of giving a path.

    // "Database/Ver" + the first two characters of [Version] AktCis of
    // Database/DBVer.ini ("1000" when missing); read on every call.
    QString getDbRootFoldername() const;
    // The same rule for the installation in installFolder, by its own
    // Database/DBVer.ini: "<installFolder>/Database/Ver<NN>".
    static QString getDbRootFoldername(const QString& installFolder);
    QString getDbUsersRootFoldername() const;
    // The template year database: "Default", or its variant for the two
    // organisations that have their own.
    QString getDefaultDbFolderName() const;
    QString getDefaultDbName() const;
    QString getDefaultDbFolderPath() const;
    // Full path of a template dictionary directly below the program folder
    // (used only by the bare dictionary creation, not by the copies).
    QString getDefaultDbPath() const;
    QString getDbPrepozicionFoldername() const;
    // Root + IČO + "WivoDB"; the year is appended by getYearDBFilePath.
    QString getDBFolderPath() const;
    // IČO + "/WivoDB" + year: the year database's folder below the root.
    QString getDbFoldernameArok() const;
    QString getDBName() const;
    QString getMasterDefaultDbFolderName() const;
    QString getMasterDefaultDbName() const;
    // IČO + "/Master": the master database's folder below the root.
    QString getMasterDbFoldername() const;
    QString getMasterDBName() const;

    // Full paths of the dictionary files, for callers that would otherwise
    // join the IČO and a year themselves.
    QString getYearDBFilePath(const QString& year) const;
    QString getMasterDBFilePath() const;
    QString getDbUsersFilePath() const;

    void setDBPath(const QString& tmpPath) { dbPath = tmpPath; }
    QString getDBPath() const { return dbPath; }
    void setMsterDBPath(const QString& tmpPath) { masterDBPath = tmpPath; }
    QString getMasterDBPath() const { return masterDBPath; }

    // ---- Organisation, period, users and fixed settings --------------------
    void setTxtIco(const QString& parIco) { txtIco = parIco; }
    QString getTxtIco() const { return txtIco; }
    void setTxtOrganizacia(const QString& txtOrganizacia_) { txtOrganizacia = txtOrganizacia_; }
    QString getTxtOrganizacia() const { return txtOrganizacia; }
    void setIsPlatcaDPH(bool bl) { isPlatcaDPH = bl; }
    bool getIsPlatcaDPH() const { return isPlatcaDPH; }
    void setUctovanyRok(const QString& uctovanyRokTemp) { uctovanyRok = uctovanyRokTemp; }
    QString getUctovanyRok() const { return uctovanyRok; }
    // The accounting year as a number; 0 when it is empty or not a number.
    int getUctovanyRokByInteger() const;
    void setUctovanyMesiac(const QString& uctovanyMesiacTemp) { uctovanyMesiac = uctovanyMesiacTemp; }
    QString getUctovanyMesiac() const { return uctovanyMesiac; }
    void setUctovanyMesiacID(qint32 uctovanyMesiacIDTemp) { uctovanyMesiacID = uctovanyMesiacIDTemp; }
    qint32 getUctovanyMesiacID() const { return uctovanyMesiacID; }
    void setMaxIDUzavretyMesiac(qint32 parMaxIDUzavretyMesiac) { maxIDUzavretyMesiac = parMaxIDUzavretyMesiac; }
    qint32 getMaxIDUzavretyMesiac() const { return maxIDUzavretyMesiac; }
    // The empty text is kept as "1.0.0.0".
    void setVerziaDB(const QString& ver);
    QString getVerziaDB() const { return dbVerzia; }

    // The login passed on to the master and year databases. SQLite has no
    // login, so the values are carried only for the callers that pass them.
    void setDBUserName(const QString& name) { globalDBUserName = name; }
    QString getDBUserName() const { return globalDBUserName; }
    void setDBPasw(const QString& pasw) { globalDBPasw = pasw; }
    QString getDBPasw() const { return globalDBPasw; }
    void setMasterDBUserName(const QString& name) { globalMasterDBUserName = name; }
    QString getMasterDBUserName() const { return globalMasterDBUserName; }
    void setMasterDBPasw(const QString& pasw) { globalMasterDBPasw = pasw; }
    QString getMasterDBPasw() const { return globalMasterDBPasw; }
    // Where the start-up takes that login from: [userName] and [passw] (key
    // Value) of INI/DBConn.ini when present, else the built-in defaults
    // ("AdsSys", empty). Only read here; nothing writes them.
    static QString defaultDBUserName();
    static QString defaultDBPasw();

    void setprogUserID(const QString& id) { progUserID = id; }
    QString getprogUserID() const { return progUserID; }
    void setprogUserName(const QString& usrName) { progUserName = usrName; }
    QString getprogUserName() const { return progUserName; }
    void setprogUserPassw(const QString& usrpssw) { progUserPassw = usrpssw; }
    QString getprogUserPassw() const { return progUserPassw; }
    void setprogUserAuthority(const QString& usrAuth) { progUserAuthority = usrAuth; }
    QString getprogUserAuthority() const { return progUserAuthority; }
    void setFormCaption(const QString& frmCaption_) { frmCaption = frmCaption_; }
    QString getFrmCaption() const { return frmCaption; }
    void settabSheetOpened(qint32 tabSheetID) { tabSheetOpened = tabSheetID; }
    qint32 gettabSheetOpened() const { return tabSheetOpened; }
    void setServerTime(const QDateTime& Value) { serverTime = Value; }
    QDateTime getServerTime() const { return serverTime; }
    void setsystemdatum(const QDate& sd) { systemdatum = sd; }
    QDate getsystemdatum() const { return systemdatum; }
    void setGloSysForDatTim(const QString& parGloSysForDatTim) { gloSysForDatTim = parGloSysForDatTim; }
    QString getGloSysForDatTim() const { return gloSysForDatTim; }
    void setZalohaZipFileName(const QString& name) { zalohaZipFileName = name; }
    QString getZalohaZipFileName() const { return zalohaZipFileName; }
    void setDialogIniFilesPath(const QString& path) { dialogIniFilesPath = path; }
    QString getDialogIniFilesPath() const { return dialogIniFilesPath; }
    // The file of the dialogs' last folders: the path set at connect, else
    // INI/DialogInitialDir.ini of the program folder.
    QString getDialogIniFile() const;

    // The two organisations with variants of their own; exact comparison.
    bool getIsIcoEqualsWithPirsonelIco() const;
    bool getIsIcoEqualsWithQuintaraIco() const;
    // The year the first-year dialog proposes and the master database starts with.
    qint32 getZakladneUctovnyRok() const { return 2017; }
    qint32 getZakladneUctovnyMesiac() const { return 1; }
    // Bank books 1 to 30 and the cash books the cash-desk settings allow, 31 to 40.
    TarrayOfInteger getBankaCislo() const { return {1, 30}; }
    TarrayOfInteger getPokladnaCislo() const { return {31, 40}; }
    // From this date on the statements open in their 2015 layout.
    QDate getDatumSplatnostSuvaha2015() const { return QDate(2014, 12, 1); }
    QString getDefReportPath() const;
    QString getReportPath() const;
    QString getTextTlacPata() const;
    // Name stems of the statement forms' INI files: a fixed stem + IČO.
    QString getSuvahaIniPrepozicionName() const;
    QString getVykZisStrIniPrepozicionName() const;
    QString getDPDPHIniPrepozicionName() const;
    QString getKontVykDPDPHIniPrepozicionName() const;
    // "ZalWivo" + year + IČO: the start of every backup archive's name.
    QString getZalohaNamePrepozition() const;
    // The same for another year than the accounting year.
    QString getZalohaNamePrepozition(const QString& year) const;
    // The allowed versions written with dots, joined by ",": "1.1.2.3".
    QString getDovolenaVerziaNaArchiv() const;
    // Whether a backup archive may be restored: its file name must begin with
    // "ZalWivo", a year of four digits (any year), the current IČO and an
    // allowed version. A refusal is shown in the error box (code "001")
    // before false is returned.
    bool IsEqualsVersia(const QString& fileName) const;
    // Whether a version, dots removed, begins with an allowed version.
    bool IsEqualsVersia2(const QString& parVerison) const;

    // ---- Values handed between forms ---------------------------------------
    // Every value a document hands to the journal for posting set back to
    // none (0 and false), before a new hand-off fills its own.
    void clearPostingValues();
    void setGlobalSumaDPH(double parDph) { globalSumaDPH = parDph; }
    double getGlobalSumaDPH() const { return globalSumaDPH; }
    void setGlobalSumaDphPdp(double parDphPdp) { globalSumaDphPdp = parDphPdp; }
    double getGlobalSumaDphPdp() const { return globalSumaDphPdp; }
    void setGloSumOdpDan(double parOdpDan) { gloSumOdpDan = parOdpDan; }
    double getGloSumOdpDan() const { return gloSumOdpDan; }
    void setGloSumDphPriZaUct(double parOdpDan) { gloSumDphPriZaUct = parOdpDan; }
    double getGloSumDphPriZaUct() const { return gloSumDphPriZaUct; }
    void setGlobalZakladDane(double parZakladDane) { globalZakladDane = parZakladDane; }
    double getGlobalZakladDane() const { return globalZakladDane; }
    void setGlobalZauctovZakladDane(double parZakladDane) { globalZauctovZakladDane = parZakladDane; }
    double getGlobalZauctovZakladDane() const { return globalZauctovZakladDane; }
    void setGlobalDanTyp(const QString& parDanTyp) { globalDanTyp = parDanTyp; }
    QString getGlobalDanTyp() const { return globalDanTyp; }
    void setGloPokUce(const QString& parUce) { gloPokUce = parUce; }
    QString getGloPokUce() const { return gloPokUce; }
    void setPokladnaPrijemVydaj(bool parPrijVydaj) { globPrijVydaj = parPrijVydaj; }
    bool getPokladnaPrijemVydaj() const { return globPrijVydaj; }
    void setFaktZozahranicica(bool parFaktZozahranicica) { faktZozahranicica = parFaktZozahranicica; }
    bool getFaktZozahranicica() const { return faktZozahranicica; }
    void setFaktPrenesDanPov(bool parFaktPrenesDanPov) { faktPrenesDanPov = parFaktPrenesDanPov; }
    bool getFaktPrenesDanPov() const { return faktPrenesDanPov; }
    void setIsOdpDan(bool parOdpDan) { gloOdpDan = parOdpDan; }
    bool getIsOdpDan() const { return gloOdpDan; }
    void setPredkontacieListSourceCreated(bool bl) { PredkontacieListSourceCreated = bl; }
    bool getPredkontacieListSourceCreated() const { return PredkontacieListSourceCreated; }
    void setknihFaktVarSymbIDFrom(qint32 parknihFaktVarSymbIDFrom) { knihFaktVarSymbIDFrom = parknihFaktVarSymbIDFrom; }
    qint32 getknihFaktVarSymbIDFrom() const { return knihFaktVarSymbIDFrom; }
    void setknihFaktVarSymbIDTo(qint32 parknihFaktVarSymbIDTo) { knihFaktVarSymbIDTo = parknihFaktVarSymbIDTo; }
    qint32 getknihFaktVarSymbIDTo() const { return knihFaktVarSymbIDTo; }
    void setZoznamFaktPoklUctDen(const QString& Cislo) { globZoznamFaktPoklUctDen = Cislo; }
    QString getZoznamFaktPoklUctDen() const { return globZoznamFaktPoklUctDen; }
    void setUcelPokl(const QString& parUcelPokl) { globUcelPokl = parUcelPokl; }
    QString getUcelPokl() const { return globUcelPokl; }
    void setLastPklDoklad(qint32 index) { lastPklDoklad = index; }
    qint32 getLastPklDoklad() const { return lastPklDoklad; }
    void setZapamatatSiPosledneUdaje(bool bl) { globZapamatatSiPosledneUdaje = bl; }
    bool getZapamatatSiPosledneUdaje() const { return globZapamatatSiPosledneUdaje; }
    void setGloSelOldYeaInUza(const QString& parSelOldYeaInUza) { gloSelOldYeaInUza = parSelOldYeaInUza; }
    QString getGloSelOldYeaInUza() const { return gloSelOldYeaInUza; }

    // Work tables shared between forms. The forms that made a table own it;
    // only the reference and a presence flag are kept here. A table freed by
    // its owner reads back as null and as not present.
    void setAdsTableZoznamRozpisDPH(QObject* tb);
    QObject* getAdsTableZoznamRozpisDPH() const { return AdsTableZoznamRozpisDPH; }
    void destroyAdsTableZoznamRozpisDPH() { IsAdsTableZoznamRozpisDPH = false; }
    bool getIsAdsTableZoznamRozpisDPH() const { return IsAdsTableZoznamRozpisDPH && AdsTableZoznamRozpisDPH; }
    void setAdsTableJednotkyPreRozpis(QObject* tb);
    QObject* getAdsTableJednotkyPreRozpis() const { return AdsTableJednotkyPreRozpis; }
    void destroyAdsTableJednotkyPreRozpis() { IsAdsTableJednotkyPreRozpis = false; }
    bool getIsAdsTableJednotkyPreRozpis() const { return IsAdsTableJednotkyPreRozpis && AdsTableJednotkyPreRozpis; }
    void setAdsTableRozpisPoh(QObject* tb);
    QObject* getAdsTableRozpisPoh() const { return AdsTableRozpisPoh; }
    void destroyAdsTableRozpisPoh() { IsAdsTableRozpisPoh = false; }
    bool getIsAdsTableRozpisPoh() const { return IsAdsTableRozpisPoh && AdsTableRozpisPoh; }
    void setAdsTableRozpisZav(QObject* tb);
    QObject* getAdsTableRozpisZav() const { return AdsTableRozpisZav; }
    void destroyAdsTableRozpisZav() { IsAdsTableRozpisZav = false; }
    bool getIsAdsTableRozpisZav() const { return IsAdsTableRozpisZav && AdsTableRozpisZav; }
    void setAdsTableDodacieListRozpis(QObject* tb);
    QObject* getAdsTableDodacieListRozpis() const { return AdsTableDodacieListRozpis; }
    void destroyAdsTableDodacieListRozpis() { IsAdsTableDodacieListRozpis = false; }
    bool getIsAdsTableDodacieListRozpis() const { return IsAdsTableDodacieListRozpis && AdsTableDodacieListRozpis; }

    // IDs of the rows ticked in a grid; an ID may appear twice.
    void addSelectedDbGridRowList(qint32 id) { selectedDbGridRowList.append(id); }
    // Removes the first occurrence; nothing when absent.
    void deleteFromSelectedDbGridRowList(qint32 id) { selectedDbGridRowList.removeOne(id); }
    void clearelectedDbGridRowList() { selectedDbGridRowList.clear(); }
    const QList<qint32>& getSelectedDbGridRowList() const { return selectedDbGridRowList; }

    // The invoices chosen for the reminder being prepared.
    void addRUpomFaktList(const RUpomFakt& parRUpomFakt) { listRUpomFakt.append(parRUpomFakt); }
    // Removes every entry with the same ID and Cislo.
    void deleteFromRUpomFaktList(const RUpomFakt& parRUpomFakt);
    void clearRUpomFaktList() { listRUpomFakt.clear(); }
    const QList<RUpomFakt>& getRUpomFaktList() const { return listRUpomFakt; }

    // Dates last used for a received invoice, an issued invoice and a cash
    // document, one per calendar year. A setter replaces the date of dt's year.
    void setLastPrFaktDt(const QDate& dt) { rememberDate(lastPrFaktDt, dt); }
    void setLastVysFaktDt(const QDate& dt) { rememberDate(lastVysFaktDt, dt); }
    void setLastPklDt(const QDate& dt) { rememberDate(lastPklDt, dt); }
    // Without a date for the year: today's day in the accounting month and
    // year (CService::dnesVOtvorenomMesiaci).
    QDate getLastPrFaktDt(const QString& year) const;
    // Without a date for the year: varNow.
    QDate getLastVysFaktDt(const QString& year, const QDate& varNow) const;
    QDate getLastPklDt(const QString& year, const QDate& varNow) const;

    // ---- Work-table names and their index names ----------------------------
    // Work tables are temporary tables of the year connection; each list
    // grid's "index file" is the name of an index the work-table code builds
    // on its table: "<OS user>_<file name>". Empty until setIndexFileNames.
    // The three TmpTb… values are work-table names that their forms store.

    // Gives every grid its index name for the given OS user (the running one
    // without argument); called once the year database is connected.
    void setIndexFileNames();
    void setIndexFileNames(const QString& userName);

    void setUctOsnovaIndexFileName(const QString& name) { UctOsnovaIndexFileName = name; }
    QString getUctOsnovaIndexFileName() const { return UctOsnovaIndexFileName; }
    void setVybratUctOsnovaIndexFileName(const QString& name) { VybratUctOsnovaIndexFileName = name; }
    QString getVybratUctOsnovaIndexFileName() const { return VybratUctOsnovaIndexFileName; }
    void setVybratRozpocUctyIndexFileName(const QString& name) { VybratRozpocUctyIndexFileName = name; }
    QString getVybratRozpocUctyIndexFileName() const { return VybratRozpocUctyIndexFileName; }
    void setRozpocUctyIndexFileName(const QString& name) { RozpocUctyIndexFileName = name; }
    QString getRozpocUctyIndexFileName() const { return RozpocUctyIndexFileName; }
    void setZoznamDennikovIndexFileName(const QString& name) { ZoznamDennikovIndexFileName = name; }
    QString getZoznamDennikovIndexFileName() const { return ZoznamDennikovIndexFileName; }
    void setZoznamFakturIndexFileName(const QString& name) { ZoznamFakturIndexFileName = name; }
    QString getZoznamFakturIndexFileName() const { return ZoznamFakturIndexFileName; }
    void setZoznamFaktPoklUctDenIndexFileName(const QString& name) { ZoznamFaktPoklUctDenIndexFileName = name; }
    QString getZoznamFaktPoklUctDenIndexFileName() const { return ZoznamFaktPoklUctDenIndexFileName; }
    void setUctovDennikIndexFileName(const QString& name) { UctovDennikIndexFileName = name; }
    QString getUctovDennikIndexFileName() const { return UctovDennikIndexFileName; }
    void setUctovDennikMultiEditIndexFileName(const QString& name) { UctovDennikMultiEditIndexFileName = name; }
    QString getUctovDennikMultiEditIndexFileName() const { return UctovDennikMultiEditIndexFileName; }
    void setKnihaFakturIndexFileName(const QString& name) { KnihaFakturIndexFileName = name; }
    QString getKnihaFakturIndexFileName() const { return KnihaFakturIndexFileName; }
    void setUzatOtvorUctIndexFileName(const QString& name) { UzatOtvorUctIndexFileName = name; }
    QString getUzatOtvorUctIndexFileName() const { return UzatOtvorUctIndexFileName; }
    void setVybratKnihaFakturIndexFileName(const QString& name) { VybratKnihaFakturIndexFileName = name; }
    QString getvybratKnihaFakturIndexFileName() const { return VybratKnihaFakturIndexFileName; }
    void setVybratPokladnaIndexFileName(const QString& name) { VybratPokladnaIndexFileName = name; }
    QString getvybratPokladnaIndexFileName() const { return VybratPokladnaIndexFileName; }
    void setObchPartIndexFileName(const QString& name) { ObchPartIndexFileName = name; }
    QString getObchPartIndexFileName() const { return ObchPartIndexFileName; }
    void setObchPartWoIcoIndexFileName(const QString& name) { ObchPartWoIcoIndexFileName = name; }
    QString getObchPartWoIcoIndexFileName() const { return ObchPartWoIcoIndexFileName; }
    void setJednotkyPreRozpisIndexFileName(const QString& name) { JednotkyPreRozpisIndexFileName = name; }
    QString getJednotkyPreRozpisIndexFileName() const { return JednotkyPreRozpisIndexFileName; }
    void setZoznamPokladnaIndexFileName(const QString& name) { ZoznamPokladnaIndexFileName = name; }
    QString getZoznamPokladnaIndexFileName() const { return ZoznamPokladnaIndexFileName; }
    void setPokladnaIndexFileName(const QString& name) { PokladnaIndexFileName = name; }
    QString getPokladnaIndexFileName() const { return PokladnaIndexFileName; }
    void setUctOsnovaPocStavIndexFileName(const QString& name) { UctOsnovaPocStavIndexFileName = name; }
    QString getUctOsnovaPocStavIndexFileName() const { return UctOsnovaPocStavIndexFileName; }
    void setZoznamRozpPlanIndexFileName(const QString& name) { ZoznamRozpPlanIndexFileName = name; }
    QString getZoznamRozpPlanIndexFileName() const { return ZoznamRozpPlanIndexFileName; }
    void setPrijRozpPlanIndexFileName(const QString& name) { PrijRozpPlanIndexFileName = name; }
    QString getPrijRozpPlanIndexFileName() const { return PrijRozpPlanIndexFileName; }
    void setVysavRozpPlanIndexFileName(const QString& name) { VysavRozpPlanIndexFileName = name; }
    QString getVysavRozpPlanIndexFileName() const { return VysavRozpPlanIndexFileName; }
    void setZoznamProgStrukturaIndexFileName(const QString& name) { ZoznamProgStrukturaIndexFileName = name; }
    QString getZoznamProgStrukturaIndexFileName() const { return ZoznamProgStrukturaIndexFileName; }
    void setUctOsnovaStavyNaUctochDetailIndexFileName(const QString& name) { UctOsnovaStavyNaUctochDetailIndexFileName = name; }
    QString getUctOsnovaStavyNaUctochDetailIndexFileName() const { return UctOsnovaStavyNaUctochDetailIndexFileName; }
    void setUctOsnovaStavyNaUctochLenUctyIndexFileName(const QString& name) { UctOsnovaStavyNaUctochLenUctyIndexFileName = name; }
    QString getUctOsnovaStavyNaUctochLenUctyIndexFileName() const { return UctOsnovaStavyNaUctochLenUctyIndexFileName; }
    void setZoznamRozpocPlanIndexFileName(const QString& name) { ZoznamRozpocPlanIndexFileName = name; }
    QString getZoznamRozpocPlanIndexFileName() const { return ZoznamRozpocPlanIndexFileName; }
    void setZoznamRozpisDPHIndexFileName(const QString& name) { ZoznamRozpisDPHIndexFileName = name; }
    QString getZoznamRozpisDPHIndexFileName() const { return ZoznamRozpisDPHIndexFileName; }
    void setPredkontacieIndexFileName(const QString& name) { PredkontacieIndexFileName = name; }
    QString getPredkontacieIndexFileName() const { return PredkontacieIndexFileName; }
    void setHospStrediskoIndexFileName(const QString& name) { HospStrediskoIndexFileName = name; }
    QString getHospStrediskoIndexFileName() const { return HospStrediskoIndexFileName; }
    void setStavPohlZavazIndexFileName(const QString& name) { StavPohlZavazIndexFileName = name; }
    QString getStavPohlZavazIndexFileName() const { return StavPohlZavazIndexFileName; }
    void setVynosNakladIndexFileName(const QString& name) { VynosNakladIndexFileName = name; }
    QString getVynosNakladIndexFileName() const { return VynosNakladIndexFileName; }
    void setKonSymbIndexFileName(const QString& name) { KonSymbIndexFileName = name; }
    QString getKonSymbIndexFileName() const { return KonSymbIndexFileName; }
    void setUpomienkaIndexFileName(const QString& name) { UpomienkaIndexFileName = name; }
    QString getUpomienkaIndexFileName() const { return UpomienkaIndexFileName; }
    void setNeuhradeneVysleFaktruryIndexFileName(const QString& name) { NeuhradeneVysleFaktruryIndexFileName = name; }
    QString getNeuhradeneVysleFaktruryIndexFileName() const { return NeuhradeneVysleFaktruryIndexFileName; }
    void setFakturaUpomienkaIndexFileName(const QString& name) { FakturaUpomienkaIndexFileName = name; }
    QString getFakturaUpomienkaIndexFileName() const { return FakturaUpomienkaIndexFileName; }
    void setCislelnikDruhClenIndexFileName(const QString& name) { CislelnikDruhClenIndexFileName = name; }
    QString getCislelnikDruhClenIndexFileName() const { return CislelnikDruhClenIndexFileName; }
    void setCiselnikEkonCleneIndexFileName(const QString& name) { CiselnikEkonCleneIndexFileName = name; }
    QString getCiselnikEkonCleneIndexFileName() const { return CiselnikEkonCleneIndexFileName; }
    void setCiselnikFunkcCleneIndexFileName(const QString& name) { CiselnikFunkcCleneIndexFileName = name; }
    QString getCiselnikFunkcCleneIndexFileName() const { return CiselnikFunkcCleneIndexFileName; }
    void setCiselnikOrgaCleneIndexFileName(const QString& name) { CiselnikOrgaCleneIndexFileName = name; }
    QString getCiselnikOrgaCleneIndexFileName() const { return CiselnikOrgaCleneIndexFileName; }
    void setCiselnikSadzbaDPHIndexFileName(const QString& name) { CiselnikSadzbaDPHIndexFileName = name; }
    QString getCiselnikSadzbaDPHIndexFileName() const { return CiselnikSadzbaDPHIndexFileName; }
    void setCiselnikZdrojFinancIndexFileName(const QString& name) { CiselnikZdrojFinancIndexFileName = name; }
    QString getCiselnikZdrojFinancIndexFileName() const { return CiselnikZdrojFinancIndexFileName; }
    void setSuvahaIndexFileName(const QString& name) { SuvahaIndexFileName = name; }
    QString getSuvahaIndexFileName() const { return SuvahaIndexFileName; }
    void setVZSIndexFileName(const QString& name) { VZSIndexFileName = name; }
    QString getVZSIndexFileName() const { return VZSIndexFileName; }
    void setDPDPHIndexFileName(const QString& name) { DPDPHIndexFileName = name; }
    QString getDPDPHIndexFileName() const { return DPDPHIndexFileName; }
    void setZoznamDanUradIndexFileName(const QString& name) { ZoznamDanUradIndexFileName = name; }
    QString getZoznamDanUradIndexFileName() const { return ZoznamDanUradIndexFileName; }
    void setZoznamSKNaceIndexFileName(const QString& name) { ZoznamSKNaceIndexFileName = name; }
    QString getZoznamSKNaceIndexFileName() const { return ZoznamSKNaceIndexFileName; }
    void setKontrVykazDPHTbA1IndexFileName(const QString& name) { KontrVykazDPHTbA1IndexFileName = name; }
    QString getKontrVykazDPHTbA1IndexFileName() const { return KontrVykazDPHTbA1IndexFileName; }
    void setKontrVykazDPHTbA2IndexFileName(const QString& name) { KontrVykazDPHTbA2IndexFileName = name; }
    QString getKontrVykazDPHTbA2IndexFileName() const { return KontrVykazDPHTbA2IndexFileName; }
    void setKontrVykazDPHTbB1IndexFileName(const QString& name) { KontrVykazDPHTbB1IndexFileName = name; }
    QString getKontrVykazDPHTbB1IndexFileName() const { return KontrVykazDPHTbB1IndexFileName; }
    void setKontrVykazDPHTbB2IndexFileName(const QString& name) { KontrVykazDPHTbB2IndexFileName = name; }
    QString getKontrVykazDPHTbB2IndexFileName() const { return KontrVykazDPHTbB2IndexFileName; }
    void setKontrVykazDPHTbB31IndexFileName(const QString& name) { KontrVykazDPHTbB31IndexFileName = name; }
    QString getKontrVykazDPHTbB31IndexFileName() const { return KontrVykazDPHTbB31IndexFileName; }
    void setKontrVykazDPHTbB32IndexFileName(const QString& name) { KontrVykazDPHTbB32IndexFileName = name; }
    QString getKontrVykazDPHTbB32IndexFileName() const { return KontrVykazDPHTbB32IndexFileName; }
    void setKontrVykazDPHTbC1IndexFileName(const QString& name) { KontrVykazDPHTbC1IndexFileName = name; }
    QString getKontrVykazDPHTbC1IndexFileName() const { return KontrVykazDPHTbC1IndexFileName; }
    void setKontrVykazDPHTbC2IndexFileName(const QString& name) { KontrVykazDPHTbC2IndexFileName = name; }
    QString getKontrVykazDPHTbC2IndexFileName() const { return KontrVykazDPHTbC2IndexFileName; }
    void setKontrVykazDPHTbD1IndexFileName(const QString& name) { KontrVykazDPHTbD1IndexFileName = name; }
    QString getKontrVykazDPHTbD1IndexFileName() const { return KontrVykazDPHTbD1IndexFileName; }
    void setKontrVykazDPHTbD2IndexFileName(const QString& name) { KontrVykazDPHTbD2IndexFileName = name; }
    QString getKontrVykazDPHTbD2IndexFileName() const { return KontrVykazDPHTbD2IndexFileName; }
    void setPrevodnyPrikazIndexFileName(const QString& name) { PrevodnyPrikazIndexFileName = name; }
    QString getPrevodnyPrikazIndexFileName() const { return PrevodnyPrikazIndexFileName; }
    void setNeuhradenePrijateFaktruryIndexFileName(const QString& name) { NeuhradenePrijateFaktruryIndexFileName = name; }
    QString getNeuhradenePrijateFaktruryIndexFileName() const { return NeuhradenePrijateFaktruryIndexFileName; }
    void setFaktVlastnostFakturaIndexFileName(const QString& name) { FaktVlastnostFakturaIndexFileName = name; }
    QString getFaktVlastnostFakturaIndexFileName() const { return FaktVlastnostFakturaIndexFileName; }
    void setFaktVlastnostZauctovanieIndexFileName(const QString& name) { FaktVlastnostZauctovanieIndexFileName = name; }
    QString getFaktVlastnostZauctovanieIndexFileName() const { return FaktVlastnostZauctovanieIndexFileName; }
    void setFaktVlastnostUhradaIndexFileName(const QString& name) { FaktVlastnostUhradaIndexFileName = name; }
    QString getFaktVlastnostUhradaIndexFileName() const { return FaktVlastnostUhradaIndexFileName; }
    void setVzajomZapocIndexFileName(const QString& name) { VzajomZapocIndexFileName = name; }
    QString getVzajomZapocIndexFileName() const { return VzajomZapocIndexFileName; }
    void setDodacieListIndexFileName(const QString& name) { DodacieListIndexFileName = name; }
    QString getDodacieListIndexFileName() const { return DodacieListIndexFileName; }
    void setTmpTbRozpisPohlIndexFileName(const QString& name) { TmpTbRozpisPohlIndexFileName = name; }
    QString getTmpTbRozpisPohlIndexFileName() const { return TmpTbRozpisPohlIndexFileName; }
    void setTmpTbRozpisZavIndexFileName(const QString& name) { TmpTbRozpisZavIndexFileName = name; }
    QString getTmpTbRozpisZavIndexFileName() const { return TmpTbRozpisZavIndexFileName; }
    void setTmpTbDodacieListRozpisIndexFileName(const QString& name) { TmpTbDodacieListRozpisIndexFileName = name; }
    QString getTmpTbDodacieListRozpisIndexFileName() const { return TmpTbDodacieListRozpisIndexFileName; }
    void setDruhIndexFileName(const QString& name) { DruhIndexFileName = name; }
    QString getDruhIndexFileName() const { return DruhIndexFileName; }
    void setSadDphIndexFileName(const QString& name) { SadDphIndexFileName = name; }
    QString getSadDphIndexFileName() const { return SadDphIndexFileName; }
    // The VAT rate picker's own: it opens from editors while the rate list
    // may be embedded in its page.
    void setVybratSadDphIndexFileName(const QString& name) { VybratSadDphIndexFileName = name; }
    QString getVybratSadDphIndexFileName() const { return VybratSadDphIndexFileName; }

    // Work-table names; the two settable ones hold the plain stem or the stem
    // with a time stamp, so that an editor opened from another gets its own.
    void setTempJednotkyPreRozpisAdsTableName(const QString& tbName) { jednotkyPreRozpisAdsTableName = tbName; }
    QString getTempJednotkyPreRozpisAdsTableName() const { return jednotkyPreRozpisAdsTableName; }
    void setTempZoznamRozpisDPHAdsTableName(const QString& tbName) { zoznamRozpisDPHAdsTableName = tbName; }
    QString getTempZoznamRozpisDPHAdsTableName() const { return zoznamRozpisDPHAdsTableName; }
    // A real table of the year database, listed with the work tables.
    QString getTbNameTBFormularZmluvy() const;

    // Fixed work-table names.
    QString getTempZoznamRozpocPlanAdsTableName() const;
    QString getTempUctOsnovaAdsTableName() const;
    QString getTempVybratUctOsnovaAdsTableName() const;
    QString getTempVybratRozpocUctyAdsTableName() const;
    QString getTempZoznamDennikovAdsTableName() const;
    QString getTempZoznamFakturAdsTableName() const;
    QString getTempZoznamFaktPoklUctDenAdsTableName() const;
    QString getTempUctovDennikovAdsTableName() const;
    QString getTempUctovDennikovUzav702710AdsTableName() const;
    QString getTempUctovDennikovMulitEditAdsTableName() const;
    QString getTempRozpocUctyAdsTableName() const;
    QString getTempKnihaFakturAdsTableName() const;
    QString getTempVybratKnihaFakturAdsTableName() const;
    QString getTempVybratPokladnaAdsTableName() const;
    QString getTempObchPartAdsTableName() const;
    QString getTempZakladneParametreAdsTableName() const;
    QString getTempJednotkyPreRozpisPovodAdsTableName() const;
    QString getTempJednotkyPreRozpisPovodAdsTableName2() const;
    QString getTempZoznamJednotkyDPHPovodAdsTableName() const;
    QString getTempZoznamPokladnaAdsTableName() const;
    QString getTempPokladnaAdsTableName() const;
    QString getTempUctOsnovaPocStavAdsTableName() const;
    QString getTempZoznamRozpPlanAdsTableName() const;
    QString getTempZoznamProgStrukturaAdsTableName() const;
    QString getTempUctOsnovaStavyNaUctochAdsTableName() const;
    QString getTempUctOsnovaStavyNaUctochLenUctyAdsTableName() const;
    QString getTempKontaAdsTableName() const;
    QString getTempZoznamRozpisDPHPovodAdsTableName() const;
    QString getTempZoznamRozpisDPHPovodAdsTableName2() const;
    QString getTempPredkontacieAdsTableName() const;
    QString getTempHospStrediskoAdsTableName() const;
    QString getTempStavPohlZavazAdsTableName() const;
    QString getTempVynosNakladAdsTableName() const;
    QString getTempKonSymbAdsTableName() const;
    QString getTempPredkontacieListSourceAdsTableName() const;
    QString getTempSuvahaAdsTableName() const;
    QString getTempVZSAdsTableName() const;
    QString getTempDPDPHAdsTableName() const;
    QString getTempZaznamDanUradAdsTableName() const;
    QString getTempZaznamSKNaceAdsTableName() const;
    QString getTempTbTableKontVykDPHAdsTableName() const;
    QString getTempUpominekaAdsTableName() const;
    QString getTempUpomFaktAdsTableName() const;
    QString getTempUpomFaktpovodAdsTableName() const;
    QString getTempNeuhradeneVysleFaktruryAdsTableName() const;
    QString getTempPrevodnyPrikazAdsTableName() const;
    QString getTempNehradenePrijateFakturAdsTableName() const;
    QString getTempFaktVlastnostFakturaAdsTableName() const;
    QString getTempFaktVlastnostZauctovanieAdsTableName() const;
    QString getTempFaktVlastnostUhradaAdsTableName() const;
    QString getTempVzajomZapocAdsTableName() const;
    QString getTempDodacieListAdsTableName() const;
    QString getTempTbRozpisPohAdsTableName() const;
    QString getTempTbDodacieListRozpisAdsTableName() const;
    QString getTempTbRozpisZavAdsTableName() const;
    QString getTempUctOsnPriZavierkeAdsTableName() const;
    // The grid of the closing and opening of accounts; kept apart from the
    // invoice book's table, which may be open at the same time.
    QString getTempUzatOtvorUctAdsTableName() const;
    QString getTempDruhAdsTableName() const;
    QString getTempSadDphAdsTableName() const;
    // The VAT rate picker's table, apart from the rate list's.
    QString getTempVybratSadDphAdsTableName() const;

    // ---- Synchronisation stamps --------------------------------------------
    // Read from SynchTables of the year database (the connection registered
    // in DbConnectionsU) and kept for the list forms, which then load only
    // the rows above the last ID or changed after the stamp. A setter reads
    // its table's row; a getter returns the value last read. A table without
    // a row, or with an empty value, reads as 0 or as a null stamp: "load
    // everything". A failed read (no connection, no SynchTables, a stamp that
    // is no time) raises platform::PlainException
    // "<message> - <class> >>CGlobalVar.<setter>" and keeps the old value.
    void setLastIDTbUctOsnova();
    qint32 getLastIDTbUctOsnova() const { return lastIdTbUctOsnova; }
    void setLastIDTbZoznamDennikov();
    qint32 getLastIDTbZoznamDennikov() const { return lastIdTbZoznamDennikov; }
    void setLastIDTbUctovDennikov();
    qint32 getLastIDTbUctovDennikov() const { return lastIdTbUctovDennikov; }
    void setLastIDTbRozpocUcty();
    qint32 getLastIDTbRozpocUcty() const { return lastIdTbRozpocUcty; }
    void setLastIDTbKnihFaktur();
    qint32 getLastIDTbKnihFaktur() const { return lastIdTbKnihFaktur; }
    void setLastIDTbObchPart();
    qint32 getLastIDTbObchPart() const { return lastIdTbObchPart; }
    void setLastIDTbObchPartWoIco();
    qint32 getLastIDTbObchPartWoIco() const { return lastIdTbObchPartWoIco; }
    void setLastIDTbZoznamPokladna();
    qint32 getLastIDTbZoznamPokladna() const { return lastIdTbZoznamPokladna; }
    void setLastIDTbPokladna();
    qint32 getLastIDTbPokladna() const { return lastIdTbPokladna; }
    void setLastIDTbUctOsnovaPocStav();
    qint32 getLastIDTbUctOsnovaPocStav() const { return lastIdTbUctOsnovaPocStav; }
    void setLastIDTbProgClen();
    qint32 getLastIDTbProgClen() const { return lastIdTbProgClen; }
    void setLastIDTbRozpPlan();
    qint32 getLastIDTbRozpPlan() const { return lastIdTbRozpPlan; }
    void setLastIDTbZoznamRozpocPlan();
    qint32 getLastIDTbZoznamRozpocPlan() const { return lastIdTbZoznamRozpocPlan; }
    void setLastIDTbPredkontacie();
    qint32 getLastIDTbPredkontacie() const { return lastIdTbPredkontacie; }
    void setLastIDTbZoznamDanUrad();
    qint32 getLastIDTbZoznamDanUrad() const { return lastIdTbZoznamDanUrad; }
    void setLastIDTbVzajomZapoc();
    qint32 getLastIDTbVzajomZapoc() const { return lastIdTbVzajomZapoc; }
    void setLastIdTbDodacieList();
    qint32 getLastIDTbDodacieList() const { return lastIdTbDodacieList; }

    void setLastModifyDateTbRozpocUcty();
    QDateTime getLastModifyDateTbRozpocUcty() const { return lastModifyDateTbRozpocUcty; }
    void setLastModifyDateTbProgClen();
    QDateTime getLastModifyDateTbProgClen() const { return lastModifyDateTbProgClen; }
    void setLastModifyDateTbRozpPlan();
    QDateTime getLastModifyDateTbRozpPlan() const { return lastModifyDateTbRozpPlan; }
    void setLastModifyDatetbZoznamRozpocPlan();
    QDateTime getLastModifyDatetbZoznamRozpocPlan() const { return lastModifyDatetbZoznamRozpocPlan; }
    void setLastModifyDatetbHospStredisko();
    QDateTime getLastModifyDatetbHospStredisko() const { return lastModifyDatetbHospStredisko; }
    void setLastModifyDatetbKonSymb();
    QDateTime getLastModifyDatetbKonSymb() const { return lastModifyDatetbKonSymb; }
    void setLastModifyDateTbDruh();
    QDateTime getLastModifyDateTbDruh() const { return lastModifyDateTbDruh; }

    // The time of the last deletion a form recorded; kept, never read from
    // the database.
    void setLastDeleteModifyDateTbUctOsnova(const QDateTime& dttime) { LastDeleteModifyDateTbUctOsnova = dttime; }
    QDateTime getLastDeleteModifyDateTbUctOsnova() const { return LastDeleteModifyDateTbUctOsnova; }
    void setLastDeleteModifyDateTbZoznamDennikov(const QDateTime& dttime) { LastDeleteModifyDateTbZoznamDennikov = dttime; }
    QDateTime getLastDeleteModifyDateTbZoznamDennikov() const { return LastDeleteModifyDateTbZoznamDennikov; }
    void setLastDeleteModifyDateTbUctovDennikov(const QDateTime& dttime) { LastDeleteModifyDateTbUctovDennikov = dttime; }
    QDateTime getLastDeleteModifyDateTbUctovDennikov() const { return LastDeleteModifyDateTbUctovDennikov; }
    void setLastDeleteModifyDateTbRozpocUcty(const QDateTime& dttime) { LastDeleteModifyDateTbRozpocUcty = dttime; }
    QDateTime getLastDeleteModifyDateTbRozpocUcty() const { return LastDeleteModifyDateTbRozpocUcty; }
    void setLastDeleteModifyDateTbKnihFaktur(const QDateTime& dttime) { LastDeleteModifyDateTbKnihFaktur = dttime; }
    QDateTime getLastDeleteModifyDateTbKnihFaktur() const { return LastDeleteModifyDateTbKnihFaktur; }
    void setLastDeleteModifyDateTbObchPart(const QDateTime& dttime) { LastDeleteModifyDateTbObchPart = dttime; }
    QDateTime getLastDeleteModifyDateTbObchPart() const { return LastDeleteModifyDateTbObchPart; }
    // ---- End of synchronisation stamps -------------------------------------

private:
    // Synchronisation stamps: the row of tbName in SynchTables.
    static qint32 readLastId(const char* tbName, const char* method);
    static QDateTime readLastModNum(const char* tbName, const char* method);
    static void rememberDate(QList<RDatumString>& list, const QDate& dt);
    static QDate rememberedDate(const QList<RDatumString>& list, const QString& year, bool* found);
    QString checkedIco(const char* method) const;
    QString checkedYear(const QString& year, const char* method) const;

    Clock clock_;
    DateTimeClock dateTimeClock_;

    QString dbPath;
    QString masterDBPath;

    QString txtIco;
    QString txtOrganizacia;
    bool isPlatcaDPH = false;
    QString uctovanyRok;
    QString uctovanyMesiac;
    qint32 uctovanyMesiacID = 0;
    qint32 maxIDUzavretyMesiac = 0;
    QString dbVerzia;
    QString globalDBUserName;
    QString globalDBPasw;
    QString globalMasterDBUserName;
    QString globalMasterDBPasw;
    QString progUserID;
    QString progUserName;
    QString progUserPassw;
    QString progUserAuthority;
    QString frmCaption;
    qint32 tabSheetOpened = 0;
    QDateTime serverTime;
    QDate systemdatum;
    QString gloSysForDatTim;
    QString zalohaZipFileName;
    QString dialogIniFilesPath;
    QStringList dovoleneVerzieNaArchiv;

    double globalSumaDPH = 0.0;
    double globalSumaDphPdp = 0.0;
    double gloSumOdpDan = 0.0;
    double gloSumDphPriZaUct = 0.0;
    double globalZakladDane = 0.0;
    double globalZauctovZakladDane = 0.0;
    QString globalDanTyp;
    QString gloPokUce;
    bool globPrijVydaj = false;
    bool faktZozahranicica = false;
    bool faktPrenesDanPov = false;
    bool gloOdpDan = false;
    QPointer<QObject> AdsTableZoznamRozpisDPH;
    bool IsAdsTableZoznamRozpisDPH = false;
    QPointer<QObject> AdsTableJednotkyPreRozpis;
    bool IsAdsTableJednotkyPreRozpis = false;
    QPointer<QObject> AdsTableRozpisPoh;
    bool IsAdsTableRozpisPoh = false;
    QPointer<QObject> AdsTableRozpisZav;
    bool IsAdsTableRozpisZav = false;
    QPointer<QObject> AdsTableDodacieListRozpis;
    bool IsAdsTableDodacieListRozpis = false;
    bool PredkontacieListSourceCreated = false;
    QList<qint32> selectedDbGridRowList;
    QList<RUpomFakt> listRUpomFakt;
    qint32 knihFaktVarSymbIDFrom = 0;
    qint32 knihFaktVarSymbIDTo = 0;
    QString globZoznamFaktPoklUctDen;
    QString globUcelPokl;
    QList<RDatumString> lastPrFaktDt;
    QList<RDatumString> lastVysFaktDt;
    QList<RDatumString> lastPklDt;
    qint32 lastPklDoklad = 0;
    bool globZapamatatSiPosledneUdaje = false;
    QString gloSelOldYeaInUza;

    QString jednotkyPreRozpisAdsTableName;
    QString zoznamRozpisDPHAdsTableName;

    QString UctOsnovaIndexFileName;
    QString VybratUctOsnovaIndexFileName;
    QString VybratRozpocUctyIndexFileName;
    QString RozpocUctyIndexFileName;
    QString ZoznamDennikovIndexFileName;
    QString ZoznamFakturIndexFileName;
    QString ZoznamFaktPoklUctDenIndexFileName;
    QString UctovDennikIndexFileName;
    QString UctovDennikMultiEditIndexFileName;
    QString KnihaFakturIndexFileName;
    QString UzatOtvorUctIndexFileName;
    QString VybratKnihaFakturIndexFileName;
    QString VybratPokladnaIndexFileName;
    QString ObchPartIndexFileName;
    QString ObchPartWoIcoIndexFileName;
    QString JednotkyPreRozpisIndexFileName;
    QString ZoznamPokladnaIndexFileName;
    QString PokladnaIndexFileName;
    QString UctOsnovaPocStavIndexFileName;
    QString ZoznamRozpPlanIndexFileName;
    QString PrijRozpPlanIndexFileName;
    QString VysavRozpPlanIndexFileName;
    QString ZoznamProgStrukturaIndexFileName;
    QString UctOsnovaStavyNaUctochDetailIndexFileName;
    QString UctOsnovaStavyNaUctochLenUctyIndexFileName;
    QString ZoznamRozpocPlanIndexFileName;
    QString ZoznamRozpisDPHIndexFileName;
    QString PredkontacieIndexFileName;
    QString HospStrediskoIndexFileName;
    QString StavPohlZavazIndexFileName;
    QString VynosNakladIndexFileName;
    QString KonSymbIndexFileName;
    QString UpomienkaIndexFileName;
    QString NeuhradeneVysleFaktruryIndexFileName;
    QString FakturaUpomienkaIndexFileName;
    QString CislelnikDruhClenIndexFileName;
    QString CiselnikEkonCleneIndexFileName;
    QString CiselnikFunkcCleneIndexFileName;
    QString CiselnikOrgaCleneIndexFileName;
    QString CiselnikSadzbaDPHIndexFileName;
    QString CiselnikZdrojFinancIndexFileName;
    QString SuvahaIndexFileName;
    QString VZSIndexFileName;
    QString DPDPHIndexFileName;
    QString ZoznamDanUradIndexFileName;
    QString ZoznamSKNaceIndexFileName;
    QString KontrVykazDPHTbA1IndexFileName;
    QString KontrVykazDPHTbA2IndexFileName;
    QString KontrVykazDPHTbB1IndexFileName;
    QString KontrVykazDPHTbB2IndexFileName;
    QString KontrVykazDPHTbB31IndexFileName;
    QString KontrVykazDPHTbB32IndexFileName;
    QString KontrVykazDPHTbC1IndexFileName;
    QString KontrVykazDPHTbC2IndexFileName;
    QString KontrVykazDPHTbD1IndexFileName;
    QString KontrVykazDPHTbD2IndexFileName;
    QString PrevodnyPrikazIndexFileName;
    QString NeuhradenePrijateFaktruryIndexFileName;
    QString FaktVlastnostFakturaIndexFileName;
    QString FaktVlastnostZauctovanieIndexFileName;
    QString FaktVlastnostUhradaIndexFileName;
    QString VzajomZapocIndexFileName;
    QString DodacieListIndexFileName;
    QString TmpTbRozpisPohlIndexFileName;
    QString TmpTbRozpisZavIndexFileName;
    QString TmpTbDodacieListRozpisIndexFileName;
    QString DruhIndexFileName;
    QString SadDphIndexFileName;
    QString VybratSadDphIndexFileName;

    // Synchronisation stamps.
    qint32 lastIdTbUctOsnova = 0;
    qint32 lastIdTbZoznamDennikov = 0;
    qint32 lastIdTbUctovDennikov = 0;
    qint32 lastIdTbRozpocUcty = 0;
    qint32 lastIdTbKnihFaktur = 0;
    qint32 lastIdTbObchPart = 0;
    qint32 lastIdTbObchPartWoIco = 0;
    qint32 lastIdTbZoznamPokladna = 0;
    qint32 lastIdTbPokladna = 0;
    qint32 lastIdTbUctOsnovaPocStav = 0;
    qint32 lastIdTbProgClen = 0;
    qint32 lastIdTbRozpPlan = 0;
    qint32 lastIdTbZoznamRozpocPlan = 0;
    qint32 lastIdTbPredkontacie = 0;
    qint32 lastIdTbZoznamDanUrad = 0;
    qint32 lastIdTbVzajomZapoc = 0;
    qint32 lastIdTbDodacieList = 0;
    QDateTime lastModifyDateTbRozpocUcty;
    QDateTime lastModifyDateTbProgClen;
    QDateTime lastModifyDateTbRozpPlan;
    QDateTime lastModifyDatetbZoznamRozpocPlan;
    QDateTime lastModifyDatetbHospStredisko;
    QDateTime lastModifyDatetbKonSymb;
    QDateTime lastModifyDateTbDruh;
    QDateTime LastDeleteModifyDateTbUctOsnova;
    QDateTime LastDeleteModifyDateTbZoznamDennikov;
    QDateTime LastDeleteModifyDateTbUctovDennikov;
    QDateTime LastDeleteModifyDateTbRozpocUcty;
    QDateTime LastDeleteModifyDateTbKnihFaktur;
    QDateTime LastDeleteModifyDateTbObchPart;
};
