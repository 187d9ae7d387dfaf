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

#include <memory>

namespace tlac {

QString sablonaFormulara(const QString& key, const QString& prefix)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString shipped = platform::programPath(gv.getDefReportPath());
    // The layout prefix makes the file of one form's layout year (2014_...).
    const QString file = prefix + report::catalogTemplateFile(shipped + QStringLiteral("/FastReport.ini"), key);
    return report::workingTemplate(shipped, platform::programPath(gv.getReportPath()), file);
}

void otvoritFormular(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                     bool navrh, const QString& caption)
{
    const QString path = sablonaFormulara(key, prefix);
    report::Report rep;
    for (qsizetype i = 0; i < tabulky.size(); ++i) {
        const QString name = QStringLiteral("frxDBDataset%1").arg(i + 1);
        const WorkTable* table = tabulky[i];
        if (!table)
            throw report::ReportError(
                QStringLiteral("Tlačová zostava „%1“ nemá tabuľku údajov %2.").arg(key, name));
        // Read whole, in the order the form wrote its rows.
        const QString sql = QStringLiteral("SELECT * FROM ") + table->sqlName() + QStringLiteral(" ORDER BY rowid");
        try {
            rep.setDataSet(name, std::make_unique<report::QueryDataSet>(table->connection(), db::Statement{sql}));
        } catch (const db::Error& e) {
            throw report::ReportError(QStringLiteral("Údaje %1 tlačovej zostavy „%2“ sa nedajú čítať: %3")
                                          .arg(name, key, e.message()));
        }
    }
    rep.loadFromFile(path);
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
