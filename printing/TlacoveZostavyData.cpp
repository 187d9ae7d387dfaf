#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace {

// The hourglass while a print gathers its data; normal again before the
// preview or designer shows, and on any failure.
class WaitCursor {
public:
    explicit WaitCursor(bool on = true)
        : on_(on)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (on_)
            QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_;
};

// Failures of a print that the dialog shows as its own: the program's
// Exception and the report kit's (catalogue, template, layout, file copy).
bool jeChybaTlace(const std::exception& e)
{
    return dynamic_cast<const Exception*>(&e) || dynamic_cast<const report::CatalogError*>(&e)
        || dynamic_cast<const report::TemplateError*>(&e) || dynamic_cast<const report::ReportError*>(&e)
        || dynamic_cast<const platform::InOutError*>(&e);
}

// The template of a key: its file from the catalogue (FastReport.ini or
// SineaReport.ini in the shipped folder) and its working copy, made from the
// shipped one on first use and kept afterwards, so a designed template stays.
QString sablona(const QString& katalog, const QString& key)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString shipped = platform::programPath(gv.getDefReportPath());
    const QString file = report::catalogTemplateFile(shipped + QLatin1Char('/') + katalog, key);
    return report::workingTemplate(shipped, platform::programPath(gv.getReportPath()), file);
}

QString dveCislice(int month)
{
    return CService::fillOustartText(QStringLiteral("0"), QString::number(month), 2);
}

// The item ledger's period: from the first day of month `od` of the year
// "rok" ("dd.MM.yyyy") ...
QString prvyDenMesiaca(int od, const QString& rok)
{
    return QStringLiteral("01.") + dveCislice(od) + QLatin1Char('.') + rok;
}

// ... to the first day after month `po` of the accounting year.
QDate poMesiaci(int po)
{
    return CService::getNextMounthWithFirstDayUctYear(dveCislice(po));
}

QString ano(bool on)
{
    return on ? QStringLiteral("Ano") : QStringLiteral("Nie");
}

QString jedna(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

[[noreturn]] void ziadneUdaje(const QString& key)
{
    throw Exception(QStringLiteral("Tlačová zostava „%1“ nemá pre zvolené hodnoty žiadne údaje.").arg(key));
}

} // namespace

// ---- Data --------------------------------------------------------------------------------

void TFTlacoveZostavy::nazovAObec(QString& nazov, QString& obec) const
{
    nazov.clear();
    obec.clear();
    TDM_AdsMaster& master = DM_AdsMaster();
    if (!master.getAdsConnection().isOpen())
        return;
    const QVariantMap record = master.loadZakladParam();
    nazov = record.value(QStringLiteral("Nazov")).toString();
    obec = record.value(QStringLiteral("Obec")).toString();
}

void tlac::Udaje::zapamatat(const QString& key) const
{
    if (prikaz.sql.isEmpty() || hodnoty.isEmpty())
        return;
    ini::IniFile ini(tlac::tlacDateIniPath());
    for (const auto& [nazov, hodnota] : hodnoty)
        ini.writeInteger(key, nazov, hodnota);
}

tlac::Udaje TFTlacoveZostavy::udajeKluca(const QString& key) const
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        if (key == QLatin1String("ObratovaPredvaha") || key == QLatin1String("ObratovaPredvahaFr")) {
            const int mesiac = ComboBox_Mesiac->currentIndex() + 1;
            if (mesiac < 1)
                return {};
            const QString m = QString::number(mesiac);
            const QString nulove = QString::number(ComboBox_UctNullOrNotNull->currentIndex());
            const QString prefix = Edit_VyberUctovPodla->text().trimmed();
            return {key == QLatin1String("ObratovaPredvaha") ? sql.getHlavnaKnihaAnalyticZaObdobie(m, nulove, prefix)
                                                             : sql.getHlavnaKnihaFrAnalyticZaObdobie(m, nulove, prefix),
                    {{QStringLiteral("Mesiac"), mesiac}}};
        }
        if (key == QLatin1String("ObratovaPredvaha13") || key == QLatin1String("ObratovaPredvaha13Fr"))
            return {sql.getHlavnaKnihaAnalyticZaObdobie13(), {}};
        if (key == QLatin1String("ObratovaPredvaha14") || key == QLatin1String("ObratovaPredvaha14Fr"))
            return {sql.getHlavnaKnihaAnalyticZaObdobie14(), {}};
        if (key == QLatin1String("ObratovaProtiuctovaPredvaha")) {
            const int od = ComboBox_Od->currentIndex() + 1;
            const int po = ComboBox_Mesiac->currentIndex() + 1;
            if (od < 1 || po < 1)
                return {};
            return {sql.getObratovaProtiuctovaPredvaha(prvyDenMesiaca(od, CGlobalVar::instance().getUctovanyRok()),
                                                       poMesiaci(po).toString(CService::getDateFormat()),
                                                       QString::number(od - 1)),
                    {{QStringLiteral("Mesiac"), po}, {QStringLiteral("MesiacOd"), od}}};
        }
        if (key == QLatin1String("HlavnaKnihaZaObdobie")) {
            const int od = ComboBox_HlavknhMesOd->currentIndex() + 1;
            const int po = ComboBox_HlavknhMesDo->currentIndex() + 1;
            return {sql.getHlavnaKnihaZaObdobie(od, po), {{QStringLiteral("Od"), od}, {QStringLiteral("Do"), po}}};
        }
        // The data of the other keys come with their prints.
        return {};
    } catch (const Exception& e) {
        throw Exception(locatedMessage(tlac::location("getSqlCommandByinitIndicataor"), e));
    }
}

db::Statement TFTlacoveZostavy::getSqlCommandByinitIndicataor(const QString& key)
{
    const tlac::Udaje udaje = udajeKluca(key);
    udaje.zapamatat(key);
    return udaje.prikaz;
}

void TFTlacoveZostavy::setFastRepVariables(report::Report& rep)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    rep.setVariable(QStringLiteral("org"), gv.getTxtOrganizacia());
    rep.setVariable(QStringLiteral("pata"), gv.getTextTlacPata());

    switch (activePageIndex()) {
    case tlac::PrijFaktZaObdobie:
        rep.setVariable(QStringLiteral("FaPDateFrom"), DTP_FaPDateFrom->date().toString(CService::getDateFormat()));
        rep.setVariable(QStringLiteral("FaPDateTo"), DTP_FaPDateTo->date().toString(CService::getDateFormat()));
        break;
    case tlac::ObratovaPredvaha: {
        QString nazov, obec;
        nazovAObec(nazov, obec);
        rep.setVariable(QStringLiteral("obdobie"), ComboBox_Mesiac->currentText() + QLatin1Char(' ') + Edit_Rok->text());
        rep.setVariable(QStringLiteral("orgNazov"), nazov);
        rep.setVariable(QStringLiteral("org"), obec);
        const QString& k = iniFileIndicator;
        if (k == QLatin1String("ObratovaPredvaha") || k == QLatin1String("ObratovaPredvaha13")
            || k == QLatin1String("ObratovaPredvaha14")) {
            rep.setVariable(QStringLiteral("CheckBoxPocStav"), jedna(CheckBox_PocStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxMesacStav"), jedna(CheckBox_MesacStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxRocStav"), jedna(CheckBox_RocStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxZostatok"), jedna(CheckBox_Zostatok->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxNewPageByTried"), jedna(CheckBox_NewPageByTried->isChecked()));
        } else if (k == QLatin1String("ObratovaProtiuctovaPredvaha")) {
            rep.setVariable(QStringLiteral("FaPDateFrom"),
                            prvyDenMesiaca(ComboBox_Od->currentIndex() + 1, Edit_Rok->text()));
            rep.setVariable(QStringLiteral("FaPDateTo"), poMesiaci(ComboBox_Mesiac->currentIndex() + 1)
                                                             .addDays(-1)
                                                             .toString(CService::getDateFormat()));
        }
        break;
    }
    case tlac::PrehladDPHDPHnaVstupeVystupe: {
        const QString rok = Edit_DPHnaVstupeVystupeRok->text();
        rep.setVariable(QStringLiteral("FaPDateFrom"),
                        ComboBox_DPHnaVstupeVystupeOd->currentText() + QLatin1Char('.') + rok);
        rep.setVariable(QStringLiteral("FaPDateTo"),
                        ComboBox_DPHnaVstupeVystupeDo->currentText() + QLatin1Char('.') + rok);
        break;
    }
    default:
        break;
    }
}

void TFTlacoveZostavy::setSineaParametre()
{
    params = notEditParams;
    if (activePageIndex() == tlac::HlavnaKnihaZaObdobie) {
        QString nazov, obec;
        nazovAObec(nazov, obec);
        const QString rok = Edit_HlavnaKnihaZaObdobieRok->text();
        params = QStringList{ComboBox_HlavknhMesOd->currentText() + QLatin1Char('.') + rok + QStringLiteral(" - ")
                                 + ComboBox_HlavknhMesDo->currentText() + QLatin1Char('.') + rok,
                             nazov, obec, CGlobalVar::instance().getTextTlacPata()};
    }
}

// ---- Prints --------------------------------------------------------------------------------

namespace {

// The data of the key's statement as "frxDBDataset1"; no statement, no report.
void nacitatUdaje(report::Report& rep, const db::Statement& st, const QString& key)
{
    if (st.sql.isEmpty())
        ziadneUdaje(key);
    rep.setDataSet(QStringLiteral("frxDBDataset1"),
                   std::make_unique<report::QueryDataSet>(sqlcmd::openQuery(DM_AdsConn().getAdsConnection(), st)));
}

void ukaz(TFTlacoveZostavy* dialog, report::Report& rep, const QString& path, int mode)
{
    if (mode == 2)
        report::showDesigner(rep, path, dialog);
    else
        report::showPreview(rep, dialog->windowTitle(), dialog);
}

} // namespace

void TFTlacoveZostavy::tlacFastRepPodlaIni(int mode)
{
    const QString key = iniFileIndicator;
    // Only the item ledger has its data among the generic listings yet.
    if (key != QLatin1String("ObratovaProtiuctovaPredvaha"))
        tlac::nedostupna(key);
    try {
        const QString path = sablona(QStringLiteral("FastReport.ini"), key);
        WaitCursor cursor;
        report::Report rep;
        const tlac::Udaje udaje = udajeKluca(key);
        nacitatUdaje(rep, udaje.prikaz, key);
        rep.loadFromFile(path);
        setFastRepVariables(rep);
        udaje.zapamatat(key);
        cursor.restore();
        ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        throw Exception(platform::exceptionMessage(e) + QStringLiteral("  -  ") + platform::exceptionClassName(e)
                        + tlac::location("tlacFastRepPodlaIni"));
    }
}

void TFTlacoveZostavy::tlacObratovaPredvahaFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        // The second names only for the two firms that have them, when ticked
        // and when the chart has their column.
        const CGlobalVar& gv = CGlobalVar::instance();
        const auto maNazvyFr = [] {
            const QList<db::ColumnInfo> columns =
                DM_AdsConn().getAdsConnection().columns(QStringLiteral("tbUctOsnova"));
            return std::any_of(columns.cbegin(), columns.cend(), [](const db::ColumnInfo& c) {
                return c.name.compare(QLatin1String("NazovPolozkyFr"), Qt::CaseInsensitive) == 0;
            });
        };
        const bool francuzsky = (gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco())
            && CheckBox_PrintFr->isChecked() && maNazvyFr();
        const QString dataKey = francuzsky ? key + QStringLiteral("Fr") : key;

        const QString path = sablona(QStringLiteral("FastReport.ini"), dataKey);
        WaitCursor cursor;
        report::Report rep;
        const tlac::Udaje udaje = udajeKluca(dataKey);
        nacitatUdaje(rep, udaje.prikaz, key);
        rep.loadFromFile(path);
        setFastRepVariables(rep);
        rep.setVariable(QStringLiteral("syn"), ano(CheckBox_SynUct->isChecked()));
        rep.setVariable(QStringLiteral("skup"), ano(CheckBox_Skup->isChecked()));
        rep.setVariable(QStringLiteral("tried"), ano(CheckBox_Tried->isChecked()));
        udaje.zapamatat(dataKey);
        saveObratovaPredvahaCheckBoxes();
        cursor.restore();
        ukaz(this, rep, path, mode);
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        rethrowWrapped(e, tlac::location("tlacObratovaPredvahaFastRep"));
    }
}

QRect TFTlacoveZostavy::sineaArea(int mode) const
{
    const QScreen* s = screen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1280, 800);
    const int left = Panel_Menu->mapToGlobal(QPoint(Panel_Menu->width(), 0)).x();
    const int bottom = g.bottom() - (mode == 2 ? 40 : 50);
    return QRect(QPoint(left, g.top()), QPoint(g.right(), bottom));
}

void TFTlacoveZostavy::tlacSineaPodlaIni(int mode)
{
    const QString key = iniFileIndicator;
    WaitCursor cursor(mode == 1);
    const tlac::Udaje udaje = udajeKluca(key);
    // A key without data makes no report, and says nothing.
    if (udaje.prikaz.sql.isEmpty())
        return;
    try {
        auto data = std::make_unique<report::QueryDataSet>(
            sqlcmd::openQuery(DM_AdsConn().getAdsConnection(), udaje.prikaz));
        const QString path = sablona(QStringLiteral("SineaReport.ini"), key);
        report::Report rep;
        rep.setDataSet(QStringLiteral("frxDBDataset1"), std::move(data));
        rep.loadFromFile(path);
        rep.setParameters(params);
        udaje.zapamatat(key);
        cursor.restore();
        if (mode == 2)
            report::showDesigner(rep, path, this, sineaArea(2));
        else
            report::showPreview(rep, windowTitle(), this, sineaArea(1), 0.75);
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        rethrowWrapped(e, tlac::location(mode == 2 ? "editSestava" : "showSestava"));
    }
}
