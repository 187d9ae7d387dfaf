/*
 * Fills the account list inherited from UctyNaUctochZoznam during construction and hands the
 * current row's values to a modal card.
 */
#include "TFKonta.h"

#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TFKontoNaUctOsn.h"

TFKonta::TFKonta(QWidget* parent)
    : UctyNaUctochZoznam(CGlobalVar::instance().getTempKontaAdsTableName(), "TFKonta", parent)
{
    setObjectName(QStringLiteral("FKonta"));
    setCaption(QStringLiteral("Kontá"));
    setGridName(QStringLiteral("DBGrid_Ucty"));
    // No keys of its own: embedded, the main window's Esc rule applies.
    setKeys({});
    // The row number sent by the signal is ignored, because otvoritKonto reads the current row
    // itself.
    connect(grid(), &ui::ListGrid::activatedRow, this, [this](int) {
        guarded([this] { otvoritKonto(); }, location("DBGrid_UctyDblClick"));
    });
    try {
        fullLoad();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
}

void TFKonta::otvoritKonto()
{
    if (!hasRows())
        return;
    auto text = [this](const char* field) { return currentValue(QLatin1String(field)).toString(); };
    TFKontoNaUctOsn form(this);
    // The card loads its entries here, before execDialog shows it.
    form.setKonto(text("ID"), text("SyntUcet"), text("AnalyUcet"), text("NazovPolozky"));
    ui::MessageService::instance().execDialog(form, QStringLiteral("TFKontoNaUctOsn"), text("NazovPolozky"));
}
