#include "TlacPriznaniaDph.h"

#include "DataModule_Ads.h"
#include "ReportCatalog.h"
#include "TlacFormulara.h"
#include "WorkTableU.h"

namespace dpdph {

WorkTable* tabulkaPriznania(QPointer<WorkTable>& tabulka, QObject* owner, const TvorcaTabulky& tvorca, Zaznam zaznam)
{
    worktable::dropAndDelete(tabulka);
    WorkTable* table = tvorca(TDM_AdsConn::instance().getAdsConnection(), owner,
                              worktable::stampedName(QStringLiteral("#danPriznanie")));
    tabulka = table;
    for (auto& [field, value] : zaznam)
        if (const WorkColumn* c = table->column(field); c && c->type == ftString && c->width > 0)
            value = value.left(c->width);
    table->appendRow(zaznam);
    return table;
}

void otvoritTlac(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                 bool navrh, const QString& caption, const QString& zaloznaPredpona)
{
    tlac::Moznosti moznosti;
    moznosti.zaloznaPredpona = zaloznaPredpona;
    try {
        tlac::otvoritFormular(owner, key, prefix, tabulky, navrh, caption, moznosti);
    } catch (const report::CatalogError& e) {
        const QString nazov = QStringLiteral("„") + key + QStringLiteral("“");
        if (e.message().contains(nazov))
            throw;
        throw report::CatalogError(QStringLiteral("Tlačová zostava ") + nazov + QStringLiteral(": ") + e.message());
    }
}

void tlacitPriznanie(QWidget* owner, WorkTable* tabulka, const QString& predpona, bool navrh)
{
    otvoritTlac(owner, kKlucPriznania, predpona, {tabulka}, navrh, QStringLiteral("Daňové priznanie"),
                kZakladnaPredpona);
}

} // namespace dpdph
