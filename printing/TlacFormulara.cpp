#include "TlacFormulara.h"

#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "WorkTableU.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tlac {

namespace {

bool maRiadky(const WorkTable& table)
{
    try {
        db::Query q(table.connection(), QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table.sqlName() + QLatin1Char(')'));
        return q.next() && q.asBool(0);
    } catch (const db::Error&) {
        return true; // the read below reports it
    }
}

} // namespace

QString suborSablony(const QString& shippedDir, const QString& value, const QString& prefix, const QString& fallback)
{
    const QString first = prefix + value;
    if (fallback.isEmpty() || QFileInfo::exists(QDir(shippedDir).filePath(first)))
        return first;
    const QString second = fallback + value;
    return QFileInfo::exists(QDir(shippedDir).filePath(second)) ? second : first;
}

QString sablonaFormulara(const QString& key, const QString& prefix, const QString& fallback)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString shipped = platform::shippedPath(gv.getDefReportPath());
    // The layout prefix makes the file of one form's layout year (2014_...).
    try {
        const QString value = report::catalogTemplateFile(shipped + QStringLiteral("/FastReport.ini"), key);
        const QString file = suborSablony(shipped, value, prefix, fallback);
        return report::workingTemplate(shipped, platform::programPath(gv.getReportPath()), file);
    } catch (const report::CatalogError& e) {
        // A missing file's message names the file only; the user also needs the print.
        const QString nazov = QStringLiteral("„") + key + QStringLiteral("“");
        if (e.message().contains(nazov))
            throw;
        throw report::CatalogError(QStringLiteral("Tlačová zostava ") + nazov + QStringLiteral(": ") + e.message());
    } catch (const platform::InOutError& e) {
        // A refusal is its own sentence with its code.
        if (!e.refusalCode().isEmpty())
            throw;
        // A working copy that cannot be made names the file only, too.
        throw platform::InOutError(QStringLiteral("Tlačová zostava „") + key + QStringLiteral("“: ") + e.message());
    }
}

void otvoritFormular(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                     bool navrh, const QString& caption, const Moznosti& moznosti)
{
    const QString path =
        moznosti.sablona.isEmpty() ? sablonaFormulara(key, prefix, moznosti.zaloznaPredpona) : moznosti.sablona;
    report::Report rep;
    for (qsizetype i = 0; i < tabulky.size(); ++i) {
        const QString name = QStringLiteral("frxDBDataset%1").arg(i + 1);
        const WorkTable* table = tabulky[i];
        if (!table)
            throw report::ReportError(
                QStringLiteral("Tlačová zostava „%1“ nemá tabuľku údajov %2.").arg(key, name));
        // Read whole, in the order the form wrote its rows.
        const QString poradie = moznosti.poradia.value(i);
        QString sql = QStringLiteral("SELECT * FROM ") + table->sqlName() + QStringLiteral(" ORDER BY ")
                      + (poradie.isEmpty() ? QStringLiteral("rowid") : poradie);
        // The blank record: one all-null row of the table's columns when it
        // has no rows (the tables do not change while a print is open).
        if (moznosti.prazdnyZaznam && !maRiadky(*table))
            sql = QStringLiteral("SELECT t.* FROM (SELECT 1) LEFT JOIN ") + table->sqlName() + QStringLiteral(" AS t");
        try {
            rep.setDataSet(name, std::make_unique<report::QueryDataSet>(table->connection(), db::Statement{sql}));
        } catch (const db::Error& e) {
            throw report::ReportError(QStringLiteral("Údaje %1 tlačovej zostavy „%2“ sa nedajú čítať: %3")
                                          .arg(name, key, e.message()));
        }
    }
    rep.loadFromFile(path);
    // The footer every print carries (a form's template may show it).
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
    rep.setExportName(moznosti.nazovSuboru);
    if (navrh)
        report::showDesigner(rep, path, owner);
    else
        report::showPreview(rep, caption, owner);
}

bool rezimNavrhu()
{
    return CSettings::readBool(settings::TlacoveZostavyEdit);
}

} // namespace tlac
