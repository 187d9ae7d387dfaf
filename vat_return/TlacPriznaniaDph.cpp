#include "TlacPriznaniaDph.h"

#include "DataModule_Ads.h"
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

void tlacitPriznanie(QWidget* owner, WorkTable* tabulka, const QString& predpona, bool navrh)
{
    tlac::Moznosti moznosti;
    moznosti.zaloznaPredpona = kZakladnaPredpona;
    tlac::otvoritFormular(owner, kKlucPriznania, predpona, {tabulka}, navrh, QStringLiteral("Daňové priznanie"),
                          moznosti);
}

} // namespace dpdph
