/*
 * Makes the one-record table a VAT return is printed from and opens the print on it. A form first
 * calls tabulkaPriznania, which replaces its previous table, and passes the result to
 * tlacitPriznanie. That adds the report key, caption, fallback prefix and file name and goes
 * through otvoritTlac.
 */
#include "TlacPriznaniaDph.h"

#include "DataModule_Ads.h"
#include "ReportCatalog.h"
#include "TlacFormulara.h"
#include "WorkTableU.h"
#include "ZaznamPriznania.h"

namespace dpdph {

WorkTable* tabulkaPriznania(QPointer<WorkTable>& tabulka, QObject* owner, const TvorcaTabulky& tvorca, Zaznam zaznam)
{
    worktable::dropAndDelete(tabulka);
    WorkTable* table = tvorca(TDM_AdsConn::instance().getAdsConnection(), owner,
                              worktable::stampedName(QStringLiteral("#danPriznanie")));
    // Stored before the record is written, so if the write throws, the next call still finds this
    // table and drops it.
    tabulka = table;
    zapisatZaznam(table, std::move(zaznam));
    return table;
}

void otvoritTlac(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                 bool navrh, const QString& caption, const QString& zaloznaPredpona, const QString& nazovSuboru)
{
    tlac::Moznosti moznosti;
    moznosti.zaloznaPredpona = zaloznaPredpona;
    moznosti.nazovSuboru = nazovSuboru;
    tlac::otvoritFormular(owner, key, prefix, tabulky, navrh, caption, moznosti);
}

void tlacitPriznanie(QWidget* owner, WorkTable* tabulka, const QString& predpona, bool navrh,
                     const QString& rokObdobia)
{
    otvoritTlac(owner, kKlucPriznania, predpona, {tabulka}, navrh, QStringLiteral("Daňové priznanie"),
                kZakladnaPredpona, QStringLiteral("DanovePriznanie") + rokObdobia);
}

} // namespace dpdph
