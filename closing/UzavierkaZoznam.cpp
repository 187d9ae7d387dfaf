/*
 * Copies a query's whole result into memory and prints such a list through a report.
 * nacitatZoznam() takes the column names and then the rows in the same column order, which lets a
 * cell be found by index or by column name. tlacZoznamu() passes both to the report as a table,
 * along with the organisation's name and the accounting period.
 */
#include "UzavierkaZoznam.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SQLCommandU.h"
#include "TlacFormulara.h"
#include "WaitCursor.h"

#include <memory>

namespace Uzavierka {

QString Zoznam::pole(int i, const QString& nazov) const
{
    return pole(i, stlpec(nazov));
}

// Ignores case, and the first of two equal names wins. An unknown name gives -1, which pole()
// turns into an empty string.
int Zoznam::stlpec(const QString& nazov) const
{
    for (int c = 0; c < polia.size(); ++c)
        if (polia.at(c).compare(nazov, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString Zoznam::pole(int i, int c) const
{
    if (i < 0 || i >= riadky.size() || c < 0)
        return QString();
    const QVariantList& riadok = riadky.at(i);
    // A row shorter than the column list gives an empty string, so the caller can't tell a missing
    // cell from an empty one.
    return c < riadok.size() ? riadok.at(c).toString() : QString();
}

Zoznam nacitatZoznam(db::Connection& connection, const db::Statement& query)
{
    Zoznam out;
    db::Query q = sqlcmd::openQuery(connection, query);
    out.polia = q.columnNames();
    const int n = q.columnCount();
    while (q.next()) {
        QVariantList riadok;
        riadok.reserve(n);
        for (int i = 0; i < n; ++i)
            riadok << q.value(i);
        out.riadky << riadok;
    }
    // Set even when the query returned no rows: tlacZoznamu() goes by this flag, not by the row
    // count, and prints such a list with a count of 0.
    out.otvoreny = true;
    return out;
}

void tlacZoznamu(QWidget* owner, const Zoznam& zoznam, const QString& kluc, const QString& caption,
                 const QDateTime& start, bool navrh)
{
    if (!zoznam.otvoreny)
        return;
    report::Report rep;
    QString path;
    {
        // Lives only in this block, so it is gone before the preview or designer opens; path is
        // declared outside because the designer still needs it.
        const ui::WaitCursor cursor;
        path = tlac::sablonaFormulara(kluc, QString());
        rep.setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<report::TableDataSet>(zoznam.polia, zoznam.riadky));
        const QVariantMap org = DM_AdsMaster().loadZakladParam();
        const QString nazov = org.value(QStringLiteral("Nazov")).toString();
        const QString obec = org.value(QStringLiteral("Obec")).toString();
        rep.setDataSet(QStringLiteral("frxDBDataset2"),
                       std::make_unique<report::TableDataSet>(QStringList{QStringLiteral("Nazov"), QStringLiteral("Obec")},
                                                              QList<QVariantList>{{nazov, obec}}));
        rep.loadFromFile(path);
        const CGlobalVar& gv = CGlobalVar::instance();
        rep.setVariable(QStringLiteral("UctovanyMesiac"), gv.getUctovanyMesiac());
        rep.setVariable(QStringLiteral("UctovanyRok"), gv.getUctovanyRok());
        // The date and time come from the caller's start, not from the moment of printing, so
        // repeated prints with the same start carry the same stamp.
        rep.setVariable(QStringLiteral("nowDate"), start.toString(QStringLiteral("dd.MM.yyyy")));
        rep.setVariable(QStringLiteral("nowCas"), start.toString(QStringLiteral("hh:mm:ss")));
        rep.setVariable(QStringLiteral("Nazov"), nazov);
        rep.setVariable(QStringLiteral("Obec"), obec);
        rep.setVariable(QStringLiteral("adsqNeuhradRecordCount"), QString::number(zoznam.riadky.size()));
        // The footer every print carries.
        rep.setVariable(QStringLiteral("pata"), gv.getTextTlacPata());
    }
    if (navrh)
        report::showDesigner(rep, path, owner);
    else
        report::showPreview(rep, caption, owner);
}

} // namespace Uzavierka
