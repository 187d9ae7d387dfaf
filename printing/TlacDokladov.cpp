// The prints of single documents: issued invoices with and without the
// payment QR code, the liquidation sheet, the cash vouchers, the signature prints.
#include "TlacDokladov.h"
#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ProgramInfo.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "WaitCursor.h"
#include "WorkTableU.h"
#include "WorkTablesInvoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

namespace {

// "<message>  -  <class>TFTlacoveZostavy.<method>", as the dialog shows it.
[[noreturn]] void chyba(const std::exception& e, const char* metoda)
{
    // Must be called from inside a catch block: the bare throw passes on the exception being
    // handled, with its own type and untouched text. Only errors that jeChybaTlace accepts are
    // rebuilt below as an Exception carrying the class name and the method, so a caller that
    // catches a special type still gets it for the others.
    if (!tlac::jeChybaTlace(e))
        throw;
    throw Exception(platform::exceptionMessage(e) + QStringLiteral("  -  ") + platform::exceptionClassName(e)
                    + tlac::location(metoda));
}

// A date of a query as the prints show it: "12.01.2024"; another text as it is.
QString datumTlace(const QVariant& value)
{
    // Only the first ten characters are parsed, so a time after the date does no harm: "2024-01-12
    // 08:30:00" is cut to "2024-01-12" and gives "12.01.2024". A null value or a column missing
    // from the row has no valid date and ends as an empty text, not as an error.
    const QDate d = value.typeId() == QMetaType::QDate ? value.toDate()
                                                       : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
}

// Does not return, so the code after a call may rely on the condition that was checked. The prints
// call it inside their try blocks, and the exception passes through their catch like other
// failures.
[[noreturn]] void bezUdajov(const QString& key)
{
    throw Exception(QStringLiteral("Tlačová zostava „%1“ nemá pre zvolené hodnoty žiadne údaje.").arg(key));
}

} // namespace

namespace tlac {

QVariantMap zakladParam()
{
    // A closed master database is no error here: the statement builders then get an empty map.
    // organizaciaTlace() below treats the same state as a print without data.
    TDM_AdsMaster& master = DM_AdsMaster();
    return master.getAdsConnection().isOpen() ? master.loadZakladParam() : QVariantMap();
}

void pridatUdaje(report::Report& rep, int cislo, const db::Statement& st)
{
    // The number is part of the name under which the template looks for its data, so a caller may
    // not renumber its data sets without changing the template too. The report takes the data set
    // over.
    rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(cislo),
                   std::make_unique<report::QueryDataSet>(DM_AdsConn().getAdsConnection(), st));
}

// The open accounting month: "03.2024".
QString obdobie()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return CService::fillOustartText(QStringLiteral("0"), QString::number(gv.getUctovanyMesiacID()), 2)
        + QLatin1Char('.') + gv.getUctovanyRok();
}

// The organisation's signature picture relative to the program folder, when
// its file is there; empty otherwise.
QString podpisVPriecinku()
{
    // The setting is kept per organisation, under its IČO, so another open organisation gets its
    // own picture or none.
    const QString name = CSettings::readFor(settings::electricSign, CGlobalVar::instance().getTxtIco()).trimmed();
    // A stored name is a file of the signature folder, never a path out of it.
    if (name.isEmpty() || !platform::isBareFileName(name))
        return QString();
    // The folder of the signature dialog (TFElectricSign::electricSignFolder).
    const QString relative = QStringLiteral("Images/electricSign/") + name;
    // isFile() also turns down a folder of that name. A setting whose picture has since been
    // deleted gives an empty text, and the print goes on without a signature.
    return QFileInfo(platform::programPath(relative)).isFile() ? relative : QString();
}

QString cestaPodpisu()
{
    // The check keeps "no picture" an empty text; without it the empty name would go through
    // programPath and could come back as a path that is not empty.
    const QString relative = podpisVPriecinku();
    return relative.isEmpty() ? QString() : platform::programPath(relative);
}

QString sablonaFaktury(bool platca, bool qr, bool firma, bool bezOkrajov)
{
    // The parts are joined in a fixed order, as the result must be the name of an existing
    // template. A payer's QR print gives "VysFakQrCodSDPH.xml"; a payer's plain print for the firm
    // without margins gives "VyslaFakturaWitOutTopBotMarSDPH50417293.xml". Without firma the value
    // of bezOkrajov is ignored.
    const QString zaklad = qr ? QStringLiteral("VysFakQrCod") : QStringLiteral("VyslaFaktura");
    const QString dph = platca ? QStringLiteral("SDPH") : QString();
    if (!firma)
        return zaklad + dph + QStringLiteral(".xml");
    return zaklad + (bezOkrajov ? QStringLiteral("WitOutTopBotMar") : QString()) + dph
        + QStringLiteral("50417293.xml");
}

TextyKrajiny textyKrajiny(const QString& dicDph)
{
    // " sk1234567890" is trimmed, cut to "sk" and read as section "SK". The first two characters
    // are not checked to be letters; a number without a country prefix simply asks for a section
    // named by its first two digits.
    const QString krajina = dicDph.trimmed().left(2).toUpper();
    if (krajina.size() < 2)
        return {};
    const ini::IniFile ini(platform::programPath(QStringLiteral("INI/icdph.ini")));
    return {ini.readString(krajina, QStringLiteral("name1")), ini.readString(krajina, QStringLiteral("name2"))};
}

namespace {

// The values of the header row that make its payment code.
struct HodnotyKodu {
    QString iban, bic, suma, datumSplat, varSymb, konsSymb, specSymb, dodavatel;
};

// The values of the columns of stlpceKodu(), by their place in its order:
// text(i) as a text, number(i) as a number.
template <typename Text, typename Number>
HodnotyKodu hodnotyKodu(const Text& text, const Number& number)
{
    // The indexes 0 to 7 are the places in stlpceKodu(). A column added or moved there must be
    // moved here as well, or, for example, a symbol would land in the field of another without any
    // error. Taking the two readers as parameters lets a list of values and a live query row share
    // this one mapping.
    HodnotyKodu h;
    h.iban = text(0);
    // An IBAN is often stored in groups for reading: "SK12 3456" becomes "SK123456".
    h.iban.remove(QLatin1Char(' '));
    h.bic = text(1);
    // Rounded as the print shows the total, so the code pays what the invoice says.
    h.suma = CService::sumaText(number(2));
    h.datumSplat = text(3);
    h.varSymb = text(4);
    h.konsSymb = text(5);
    h.specSymb = text(6);
    h.dodavatel = text(7);
    return h;
}

// hodnoty: the columns of stlpceKodu(), in its order.
HodnotyKodu hodnotyKodu(const QVariantList& hodnoty)
{
    // value(i) of a list that is too short gives an empty QVariant, so a missing column turns into
    // an empty text or the amount 0 and is left to the checks of the payment code.
    return hodnotyKodu([&hodnoty](int i) { return hodnoty.value(i).toString(); },
                       [&hodnoty](int i) { return hodnoty.value(i).toDouble(); });
}

bool mozny(const HodnotyKodu& h, QRCodeReporter* reporter)
{
    // Of the gathered values only datumSplat is not passed, so the due date has no say in whether
    // a code can be made. The arguments go by position; the empty texts hold the places of values
    // the invoice does not supply.
    return CanGetQrCodStr(h.iban, h.bic, h.suma, h.varSymb, h.konsSymb, h.specSymb, QString(), h.dodavatel, QString(),
                          QString(), reporter);
}

} // namespace

const QStringList& stlpceKodu()
{
    // These names are looked up in the header query by riadkyPlatby(), so they must be spelled as
    // its columns are. Their order is a contract too: hodnotyKodu() and the query variant of
    // kodPlatbyMozny() find the values by place alone.
    static const QStringList stlpce{QStringLiteral("Iban"),     QStringLiteral("Bic"),
                                    QStringLiteral("SumBezDph"), QStringLiteral("DatumSplat"),
                                    QStringLiteral("VarSymb"),  QStringLiteral("KonsSymb"),
                                    QStringLiteral("SpecSymb"), QStringLiteral("Dodavetel")};
    return stlpce;
}

QString kodPlatby(const QVariantList& hodnoty, QRCodeReporter* reporter)
{
    // Takes its values from the same hodnotyKodu() as kodPlatbyMozny(), so the check made in
    // advance and the string built later see the same cleaned IBAN and the same rounded amount.
    const HodnotyKodu h = hodnotyKodu(hodnoty);
    return GetQrCodStr(h.iban, h.bic, h.suma, h.datumSplat, h.varSymb, h.konsSymb, h.specSymb, QString(), h.dodavatel,
                       QString(), QString(), reporter);
}

bool kodPlatbyMozny(const QVariantList& hodnoty, QRCodeReporter* reporter)
{
    return mozny(hodnotyKodu(hodnoty), reporter);
}

// q must stand on a row. With prvy 4 the IBAN is read from column 4 and the amount from column 6,
// so the eight columns have to follow one another in the SELECT.
bool kodPlatbyMozny(const db::Query& q, int prvy, QRCodeReporter* reporter)
{
    // The texts as the values' own (QVariant::toString), read in place; the
    // amount as its QVariant gives it.
    return mozny(hodnotyKodu([&q, prvy](int i) { return q.asString(prvy + i); },
                             [&q, prvy](int i) { return q.value(prvy + i).toDouble(); }),
                 reporter);
}

std::optional<QList<RiadokPlatby>> riadkyPlatby(db::Connection& connection, const db::Statement& hlavicka, bool qr,
                                                QRCodeReporter* reporter, const std::function<bool()>& prerusit)
{
    QList<RiadokPlatby> riadky;
    db::Query q = sqlcmd::openQuery(connection, hlavicka);
    while (true) {
        // Asked before each read, also the one that finds no more rows: three invoices ask four
        // times. Stopping drops the rows gathered so far, and nullopt tells it apart from the
        // empty list of a statement without rows.
        if (prerusit && prerusit())
            return std::nullopt;
        if (!q.next())
            break;
        const auto text = [&q](const char* column) { return q.value(QLatin1String(column)).toString(); };
        QString kod;
        // Without qr no code is tried at all, so the reporter hears nothing and the code stays
        // empty; the row is still needed for its country texts.
        if (qr) {
            QVariantList hodnoty;
            // Collected by walking stlpceKodu(), which gives the order kodPlatby() expects
            // whatever the order of the columns in the query.
            for (const QString& stlpec : stlpceKodu())
                hodnoty << q.value(stlpec);
            kod = kodPlatby(hodnoty, reporter);
        }
        const TextyKrajiny texty = textyKrajiny(text("DicDph"));
        // The key joins the two trimmed texts without a separator: "50 " and "123" give "50123".
        // Blanks left from a padded column would make a different key.
        riadky << RiadokPlatby{text("DennikCislo").trimmed() + text("ID").trimmed(), kod, texty.name1, texty.name2};
    }
    return riadky;
}

std::unique_ptr<WorkTable> tabulkaPlatby(db::Connection& connection, const QList<RiadokPlatby>& riadky)
{
    // The table comes back as a plain pointer and is put under the unique_ptr at once, so it is
    // freed even if adding a row or the index throws.
    std::unique_ptr<WorkTable> tabulka(WorkTablesInvoices().CreAdsTabQrCod(
        connection, nullptr, worktable::stampedName(QStringLiteral("#TemQrCodAdoTabNam"))));
    for (const RiadokPlatby& r : riadky)
        tabulka->appendRow({{QStringLiteral("DenCisId"), r.denCisId},
                            {QStringLiteral("QrCod"), r.qrCod},
                            {QStringLiteral("Name1"), r.name1},
                            {QStringLiteral("Name2"), r.name2}});
    // The index is made after the rows are in, on the key that riadkyPlatby() put together.
    tabulka->addIndex(QStringLiteral("qrcod.adi"), QStringLiteral("DenCisId"), {QStringLiteral("DenCisId")});
    return tabulka;
}

} // namespace tlac

// This and the next three prints differ only in the two flags, qr and platca. Each passes its own
// name along so that an error message names the print that was asked for and not the shared
// method.
void TFTlacoveZostavy::tlacVyslaFakturaSDphFastRep(int mode)
{
    tlacVyslejFaktury(mode, false, true, "tlacVyslaFakturaSDphFastRep");
}

void TFTlacoveZostavy::tlacVyslaFakturaFastRep(int mode)
{
    tlacVyslejFaktury(mode, false, false, "tlacVyslaFakturaFastRep");
}

void TFTlacoveZostavy::tlacVysFakQrCodSDphFastRep(int mode)
{
    tlacVyslejFaktury(mode, true, true, "tlacVysFakQrCodSDphFastRep");
}

void TFTlacoveZostavy::tlacVysFakQrCodFastRep(int mode)
{
    tlacVyslejFaktury(mode, true, false, "tlacVysFakQrCodFastRep");
}

// Finds the template first, then reads the header for the payment rows, puts them in a work table,
// hands the data sets and variables to the report, stores the user's choices and shows the print.
// An error at any of these steps ends in the one catch, under the name given in metoda.
void TFTlacoveZostavy::tlacVyslejFaktury(int mode, bool qr, bool platca, const char* metoda)
{
    const QString key = iniFileIndicator;
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        const bool firma = gv.getIsIcoEqualsWithPirsonelIco();
        // The margin check box counts only for the firm; for others its state is masked out here.
        const QString path = tlac::pracovnaSablona(
            tlac::sablonaFaktury(platca, qr, firma, firma && CheckBox_FaVWitTopBotMarPag->isChecked()));
        ui::WaitCursor cursor;
        const QString velkost = ComboBox_FaVVelkostPisma->currentText();
        // value() gives an empty text when a parameter was not supplied, so a missing one shows up
        // as a statement that cannot be made rather than as an index error.
        const QString id = params.value(0).trimmed();
        const QString kniha = params.value(1).trimmed();

        const CSQLCommand& sql = CSQLCommand::instance();
        const db::Statement hlavicka = sql.getTlacVyslaFakturaHlavicka(id, tlac::zakladParam(), kniha);
        // An empty statement means that the builder made no query of these values. It has to stop
        // here, before the text is run as SQL.
        if (hlavicka.sql.isEmpty())
            bezUdajov(key);
        db::Connection& connection = DM_AdsConn().getAdsConnection();
        // The result may be dereferenced unchecked only because no prerusit is given: nullopt
        // comes solely from a stop by the user. Passing a callback here would need a test first.
        const QList<tlac::RiadokPlatby> riadky = *tlac::riadkyPlatby(connection, hlavicka, qr, nullptr);
        // Must stay declared before rep. Locals are destroyed in reverse order, so the table,
        // which is dropped when freed, outlives the report that selects from it, also while the
        // print is shown.
        const std::unique_ptr<WorkTable> tabulka = tlac::tabulkaPlatby(connection, riadky);

        // The country texts of the last header row.
        tlac::TextyKrajiny texty;
        // last() may not be called on an empty list; without rows both texts stay empty.
        if (!riadky.isEmpty())
            texty = {riadky.last().name1, riadky.last().name2};

        report::Report rep;
        tlac::pridatUdaje(rep, 1, hlavicka);
        tlac::pridatUdaje(rep, 2, sql.getTlacVyslaFakturaRozpis(id, kniha, firma, platca));
        // The payment table takes the next free number: a payer's print has the VAT breakdown as 3
        // and the table as 4, a print without VAT has the table as 3. The templates of the two
        // kinds therefore count differently.
        int dalsi = 3;
        if (platca)
            tlac::pridatUdaje(rep, dalsi++, sql.getTlacVyslaFakturaRozpisDph(id, kniha));
        tlac::pridatUdaje(rep, dalsi, {QStringLiteral("SELECT * FROM ") + tabulka->sqlName(), {}, {}});
        // As in the other prints here that have data, the data sets are given before the template
        // is loaded and the variables after it.
        rep.loadFromFile(path);

        // The same text goes to the template and to the ini file.
        const QString novaStrana = CheckBox_FaVNewPage->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        rep.setVariable(QStringLiteral("pata"), gv.getTextTlacPata());
        rep.setVariable(QStringLiteral("obdobie"), tlac::obdobie());
        rep.setVariable(QStringLiteral("picture1Path"), tlac::cestaPodpisu());
        rep.setVariable(QStringLiteral("fontSize"), velkost);
        rep.setVariable(QStringLiteral("sysForDatTim"), gv.getGloSysForDatTim());
        rep.setVariable(QStringLiteral("setNewPage"), novaStrana);
        // A payer's QR print gets none of these three variables; its country texts are to be had
        // only from the rows of the payment table.
        if (!(qr && platca)) {
            rep.setVariable(QStringLiteral("name1"), texty.name1);
            rep.setVariable(QStringLiteral("name2"), texty.name2);
            rep.setVariable(QStringLiteral("FakNadPis"), QString());
        }

        // Stored under the key of the print, before it is shown, so the choices are kept even when
        // showing it fails.
        ini::IniFile ini(tlac::tlacDateIniPath());
        ini.writeString(key, QStringLiteral("ComboBoxVelkostPisma"), velkost);
        ini.writeString(key, QStringLiteral("setNewPage"), novaStrana);
        // Written by the payers' prints only, and a cleared box is stored as an empty text, unlike
        // setNewPage with its "0".
        if (platca)
            ini.writeString(key, QStringLiteral("setWitTopBotMarPag"),
                            CheckBox_FaVWitTopBotMarPag->isChecked() ? QStringLiteral("1") : QString());
        // Set back by hand because the object lives to the end of the try block: the wait cursor
        // would otherwise stay on for as long as ukaz runs.
        cursor.restore();
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, metoda);
    }
}

// Whether the invoice has summary rows decides both the template and the number of data sets, so
// that question is settled before the report is filled.
void TFTlacoveZostavy::tlacPrijataFakturaFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        // Only the first choice: it is replaced below when the invoice turns out to be unposted.
        QString path = tlac::sablona(QStringLiteral("FastReport.ini"), key);
        ui::WaitCursor cursor;
        const QString id = params.value(0).trimmed();
        const QString kniha = params.value(1).trimmed();
        const CSQLCommand& sql = CSQLCommand::instance();
        const db::Statement hlavicka = sql.getTlacLikvidacnyListByID(id, tlac::zakladParam(), kniha);
        if (hlavicka.sql.isEmpty())
            bezUdajov(key);
        db::Connection& connection = DM_AdsConn().getAdsConnection();
        QVariantMap riadok;
        {
            // The header is read here once more besides its data set, because the dates are passed
            // as finished texts in variables. Only the first row is used; with no row the map
            // stays empty and the four dates print empty.
            db::Query q = sqlcmd::openQuery(connection, hlavicka);
            if (q.next())
                for (const QString& column : q.columnNames())
                    riadok.insert(column, q.value(column));
        }
        // Books other than 50 and 53 have no summary: they print as unposted.
        const db::Statement sumar = sql.getTlacLikvidacnyListSumar(id, kniha);
        bool zauctovana = false;
        if (!sumar.sql.isEmpty()) {
            db::Query q = sqlcmd::openQuery(connection, sumar);
            // One row is enough to count as posted; its values are not looked at here, the data
            // set reads them again.
            zauctovana = q.next();
        }
        if (!zauctovana)
            path = tlac::pracovnaSablona(QStringLiteral("PrijataFakturaEmthy.xml"));

        report::Report rep;
        tlac::pridatUdaje(rep, 1, hlavicka);
        // The second data set goes only with the full template. This condition and the choice of
        // the path above must stay in step, or a template would look for data it was not given.
        if (zauctovana)
            tlac::pridatUdaje(rep, 2, sumar);
        rep.loadFromFile(path);
        setFastRepVariables(rep);
        rep.setVariable(QStringLiteral("obdobie"), tlac::obdobie());
        rep.setVariable(QStringLiteral("sysForDatTim"), gv.getGloSysForDatTim());
        rep.setVariable(QStringLiteral("ZoDna"), gv.today().toString(QStringLiteral("dd.MM.yyyy")));
        rep.setVariable(QStringLiteral("DatVys"), datumTlace(riadok.value(QStringLiteral("DatumVystav"))));
        rep.setVariable(QStringLiteral("DatSpl"), datumTlace(riadok.value(QStringLiteral("DatumSplat"))));
        rep.setVariable(QStringLiteral("DatDod"), datumTlace(riadok.value(QStringLiteral("DatumDodania"))));
        rep.setVariable(QStringLiteral("DatVyh"), datumTlace(riadok.value(QStringLiteral("DatVyhot"))));
        cursor.restore();
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, "tlacPrijataFakturaFastRep");
    }
}

void TFTlacoveZostavy::tlacPokladnaFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        QString path = tlac::sablona(QStringLiteral("FastReport.ini"), key);
        ui::WaitCursor cursor;
        // Only this exact key is the income voucher; every other key that reaches this method
        // prints as an expense voucher.
        const bool prijem = key == QLatin1String("PokladnaPrijmovy");
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString id = params.value(0).trimmed();
        const db::Statement doklad = prijem ? sql.getTlacPokladnaPrijmovy(id, tlac::zakladParam())
                                            : sql.getTlacPokladnaVydavkovy(id, tlac::zakladParam());
        if (doklad.sql.isEmpty())
            bezUdajov(key);
        const db::Statement rozpis = sql.getTlacPokladnaRozpis(params.value(1).trimmed(), params.value(2).trimmed());
        bool zauctovany = false;
        // No statement and a statement without rows mean the same: the voucher is not posted. It
        // then prints on the reduced template of its own kind, with the voucher itself as the only
        // data set.
        if (!rozpis.sql.isEmpty()) {
            db::Query q = sqlcmd::openQuery(DM_AdsConn().getAdsConnection(), rozpis);
            zauctovany = q.next();
        }
        if (!zauctovany)
            path = tlac::pracovnaSablona(prijem ? QStringLiteral("PokladnaEmthyPrijmovy.xml")
                                          : QStringLiteral("PokladnaEmthyVydavkovy.xml"));

        report::Report rep;
        tlac::pridatUdaje(rep, 1, doklad);
        if (zauctovany)
            tlac::pridatUdaje(rep, 2, rozpis);
        rep.loadFromFile(path);
        setFastRepVariables(rep);
        rep.setVariable(QStringLiteral("ZoDna"), gv.today().toString(QStringLiteral("dd.MM.yyyy")));
        cursor.restore();
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, "tlacPokladnaFastRep");
    }
}

void TFTlacoveZostavy::tlacElectricSignVzorFastRep(int mode)
{
    try {
        // The sample consists of the template alone: no data sets and no variables are given to
        // it.
        const QString path = tlac::sablona(QStringLiteral("FastReport.ini"), iniFileIndicator);
        report::Report rep;
        rep.loadFromFile(path);
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, "tlacElectricSignVzorFastRep");
    }
}

void TFTlacoveZostavy::tlacElectricSignSkusobnaFastRep(int mode)
{
    try {
        const QString path = tlac::sablona(QStringLiteral("FastReport.ini"), iniFileIndicator);
        report::Report rep;
        // The kit draws a picture from a field: the path inside the program folder as one row.
        rep.setDataSet(QStringLiteral("frxDBDataset1"),
                       std::make_unique<report::TableDataSet>(QStringList{QStringLiteral("picture1Path")},
                                                              QList<QVariantList>{{tlac::podpisVPriecinku()}}));
        rep.loadFromFile(path);
        // The same name is used twice with different contents: the field of the data set holds the
        // path relative to the program folder, the variable the whole path. Both are empty when
        // the organisation has no picture file.
        rep.setVariable(QStringLiteral("picture1Path"), tlac::cestaPodpisu());
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, "tlacElectricSignSkusobnaFastRep");
    }
}

namespace {

// The organisation's record for the delivery note and the offset agreement,
// read on the master database; without it the print has no data.
std::unique_ptr<report::DataSet> organizaciaTlace(const QString& key, const char* stlpce)
{
    // Checked before the data set is made, as this print cannot do without the organisation; the
    // message names the print by its key.
    if (!DM_AdsMaster().getAdsConnection().isOpen())
        bezUdajov(key);
    // The column list is put into the SQL text as it is, so it must be a fixed text of the
    // program, as both callers pass, and not a value from the user or the data. If the table holds
    // several records, the one with the lowest ID is printed.
    return std::make_unique<report::QueryDataSet>(
        DM_AdsMaster().getAdsConnection(),
        db::Statement{QStringLiteral("SELECT %1 FROM tbZakladParam ORDER BY ID LIMIT 1").arg(QLatin1String(stlpce)),
                      {},
                      {}});
}

} // namespace

void TFTlacoveZostavy::tlacDodaciListFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        // The two firms with a template of their own are tested first; for them the catalogue is
        // not asked, so changing its entry for this print has no effect on their delivery notes.
        const QString path = gv.getIsIcoEqualsWithPirsonelIco()
            ? tlac::pracovnaSablona(QStringLiteral("DodaciList50417293.xml"))
            : gv.getIsIcoEqualsWithQuintaraIco() ? tlac::pracovnaSablona(QStringLiteral("DodaciList61720548.xml"))
                                                 : tlac::sablona(QStringLiteral("FastReport.ini"), key);
        ui::WaitCursor cursor;
        const QString id = params.value(0).trimmed();
        // An empty or non-numeric ID ends as "no data" before the statements are built from it.
        if (!sqlcmd::wholeNumber(id))
            bezUdajov(key);
        const QString velkost = ComboBox_DodaciListVelkostPisma->currentText();
        const CSQLCommand& sql = CSQLCommand::instance();
        report::Report rep;
        tlac::pridatUdaje(rep, 1, sql.getDodaciListTlac(id));
        tlac::pridatUdaje(rep, 2, sql.getTbDodacieListRozpisTlac(id));
        // The third data set is read on the master database, the first two on the accounting one.
        rep.setDataSet(QStringLiteral("frxDBDataset3"), organizaciaTlace(key, "*"));
        rep.loadFromFile(path);
        rep.setVariable(QStringLiteral("fontSize"), velkost);
        // The chosen size is remembered before the print is shown, for this print's key.
        ini::IniFile(tlac::tlacDateIniPath())
            .writeString(key, QStringLiteral("ComboBoxDodaciListVelkostPisma"), velkost);
        cursor.restore();
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        chyba(e, "tlacDodaciListFastRep");
    }
}

void TFTlacoveZostavy::tlacVzajZapPohZavFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        const QString path = tlac::sablona(QStringLiteral("FastReport.ini"), key);
        ui::WaitCursor cursor;
        const QString id = params.value(0).trimmed();
        if (!sqlcmd::wholeNumber(id))
            bezUdajov(key);
        const CSQLCommand& sql = CSQLCommand::instance();
        // The statement is used twice: here for the number alone, and below as data set 2 for the
        // template.
        const db::Statement zapocet = sql.getVzajomZapocTlac(id);
        QString cislo;
        {
            db::Query q = sqlcmd::openQuery(DM_AdsConn().getAdsConnection(), zapocet);
            // Without a row the number stays empty and the print still opens.
            if (q.next())
                cislo = q.value(QStringLiteral("Cislo")).toString();
        }
        report::Report rep;
        rep.setDataSet(QStringLiteral("frxDBDataset1"),
                       organizaciaTlace(key, "Nazov, Ico, IcDph, Ulica, OrientacneCislo,"
                                        " CAST(SupisneCislo AS TEXT) AS SupisneCislo, Psc, Obec"));
        tlac::pridatUdaje(rep, 2, zapocet);
        // The numbers are fixed by the template: the rows of "51" are data set 3 and those of "50"
        // data set 4. Swapping the two lines' arguments would print each side in the other's
        // place.
        tlac::pridatUdaje(rep, 3, sql.getVzajomZapocRozpisTlac(id, QStringLiteral("51")));
        tlac::pridatUdaje(rep, 4, sql.getVzajomZapocRozpisTlac(id, QStringLiteral("50")));
        rep.loadFromFile(path);
        // The number as stored ("2025/01"): the kit evaluates no expressions.
        rep.setVariable(QStringLiteral("cVzZap"), cislo);
        cursor.restore();
        tlac::ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        // Same rule as chyba(), written out because this print joins its message differently: " -
        // " before the class name and ">>" before the place, where chyba() has wider gaps and no
        // ">>".
        if (!tlac::jeChybaTlace(e))
            throw;
        throw Exception(platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
                        + QStringLiteral(">>") + tlac::location("tlacVzajZapPohZavFastRep"));
    }
}
