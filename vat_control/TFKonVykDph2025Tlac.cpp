// The statement's print on the form's layout: the header in a one-row print
// table, each section read in its grid's order, the template
// of the picture year (or of 2013), the preview or the designer.
#include "TFKonVykDph2025.h"

#include "KvDphPravidla.h"
#include "SekcieKvDph.h"

#include "DbConnection.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "TlacFormulara.h"
#include "WorkTableModel.h"
#include "WorkTableOrder.h"
#include "WorkTableU.h"
#include "WorkTablesKontrolnyVykaz.h"

#include <QCheckBox>
#include <QPointer>
#include <QScopeGuard>

#include <memory>

namespace {

const QString kKluc = QStringLiteral("kvdanovepriznanie");
const QString kZaloznaPredpona = QStringLiteral("2013_");

QString logicka(bool hodnota)
{
    return hodnota ? QStringLiteral("1") : QStringLiteral("0");
}

// The one row of the print table, the header's texts whole.
void naplnitHlavicku(WorkTable& tlac, const kvdph::Hlavicka& h)
{
    tlac.appendRow({{QStringLiteral("DIC"), h.icDph},
                    {QStringLiteral("CheckBoxDrPrRiad"), logicka(h.riadny)},
                    {QStringLiteral("CheckBoxDrPrOprav"), logicka(h.opravny)},
                    {QStringLiteral("CheckBoxDrPrDodatoc"), logicka(h.dodatocny)},
                    {QStringLiteral("ZdanDtMes"), h.mesiac},
                    {QStringLiteral("ZdanStvrtRok"), h.stvrtrok},
                    {QStringLiteral("ZdanDtRok"), h.rok},
                    {QStringLiteral("Nazov"), h.meno},
                    {QStringLiteral("Ulica"), h.ulica},
                    {QStringLiteral("Cislo"), h.cislo},
                    {QStringLiteral("Psc"), h.psc},
                    {QStringLiteral("Obec"), h.obec},
                    {QStringLiteral("Stat"), h.stat},
                    {QStringLiteral("TelCislo"), h.telefon},
                    {QStringLiteral("Email"), h.email}});
}

// A section is shown ordered by its key field and then as entered: the
// print reads it in that order.
QString poradieGridu(const WorkTable& sekcia, const QString& kod)
{
    const WorkColumn* stlpec = sekcia.column(kvdph::klucSekcie(kod));
    if (!stlpec)
        return {};
    const bool keyed = ui::declaredCollation(sekcia.connection(), sekcia.tableName(), stlpec->name)
                       == QLatin1String("SLOVAK");
    return ui::orderByList({ui::OrderTerm{stlpec->name}}, {stlpec->name}, {keyed});
}

} // namespace

void TFKonVykDph2025::openTlac(QWidget* owner, const kvdph::Hlavicka& hlavicka, const QList<WorkTable*>& sekcie,
                               int rokObrazkov, bool navrh)
{
    const QStringList kody = kvdph::kodySekcii();
    if (sekcie.size() != kody.size() || sekcie.contains(nullptr))
        throw report::ReportError(QStringLiteral("Tlačová zostava „%1“ nemá všetky sekcie kontrolného výkazu.")
                                      .arg(kKluc));
    const QString predpona = QString::number(rokObrazkov) + QLatin1Char('_');
    // The template first: without one nothing is made.
    tlac::Moznosti moznosti;
    moznosti.sablona = tlac::sablonaFormulara(kKluc, predpona, kZaloznaPredpona);

    db::Connection& conn = sekcie.first()->connection();
    QList<QPointer<WorkTable>> vlastne;
    // Whatever ends the print, its own tables go.
    const auto zahodit = qScopeGuard([&vlastne] {
        for (QPointer<WorkTable>& t : vlastne)
            worktable::dropAndDelete(t);
    });
    QList<WorkTable*> tabulky = sekcie;
    for (qsizetype i = 0; i < kody.size(); ++i)
        moznosti.poradia << poradieGridu(*sekcie.at(i), kody.at(i));
    WorkTable* tlacTab = WorkTablesKontrolnyVykaz().CreateAdsTableTlacKvDanovepriznanie(
        conn, nullptr, worktable::stampedName(QStringLiteral("#kvdanPriznanie")));
    vlastne.append(tlacTab);
    naplnitHlavicku(*tlacTab, hlavicka);
    tabulky.append(tlacTab);

    moznosti.zaloznaPredpona = kZaloznaPredpona;
    moznosti.prazdnyZaznam = true;
    tlac::otvoritFormular(owner, kKluc, predpona, tabulky, navrh,
                          QStringLiteral("Kontrolný výkaz daň z pridanej hodnoty"), moznosti);
}

void TFKonVykDph2025::lac1Click()
{
    ui::guardHandler(this, [this] { openTlac(); }, location("lac1Click"));
}

void TFKonVykDph2025::openTlac()
{
    if (!sekcie_ || !sekcie_->maTabulky())
        return;
    // A row in edit goes first; a refused one has shown its box.
    if (!ulozitRozpracovane() || !controllBeforePost())
        return;
    QList<WorkTable*> tabulky;
    for (const QString& kod : kvdph::kodySekcii())
        tabulky << tabulka(kod);
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    openTlac(this, hlavicka(), tabulky, rokObrazkov(rok > 0 ? rok : 2016), CheckBox_Tlac->isChecked());
}
