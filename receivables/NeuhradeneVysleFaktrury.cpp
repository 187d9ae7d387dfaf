/*
 * Offers a partner's unpaid issued invoices for a payment reminder and hands the ticked ones over
 * through lists in CGlobalVar. The constructor loads nothing: setObchPartIDCisloUpom must be
 * called first, as it clears those lists, stores the reminder's data and lets createAdsTable
 * choose the query and fill the work table. Confirming runs pridat, which copies the ticked rows
 * and closes the form. The vybrat_ flag links the two ends: on release the lists are kept if it is
 * set and emptied if not.
 */
#include "NeuhradeneVysleFaktrury.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "WorkTableMerge.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The tick column: shown first in the grid, made checkable after loading, and read back through
// isChecked.
const QString kSelect = QStringLiteral("SelectZoznam");

QString location(const char* method)
{
    return QStringLiteral("TFNeuhradeneVysleFaktrury.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString indexFile()
{
    return CGlobalVar::instance().getNeuhradeneVysleFaktruryIndexFileName();
}

} // namespace

TFNeuhradeneVysleFaktrury::TFNeuhradeneVysleFaktrury(QWidget* parent)
    : ui::ListForm(parent)
{
    setObjectName(QStringLiteral("FNeuhradeneVysleFaktrury"));
    setCaption(QStringLiteral("Upomienka - neuhradené vystavené faktúry"));
    setGridName(QStringLiteral("DBGrid_VysleFaktNeuhrad"));
    setWidthFile(QStringLiteral("TbNeuhradeneVysleFaktruryColmunwidth.ini"));
    setIndexFile(indexFile());
    const Qt::Alignment vpravo = Qt::AlignRight | Qt::AlignVCenter;
    auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    setColumns({{kSelect, QStringLiteral("Vybrať") + blanks(4)},
                {QStringLiteral("ID"), QStringLiteral("ID"), true},
                {QStringLiteral("Cislo"), QStringLiteral("Číslo") + blanks(10)},
                {QStringLiteral("SumSDph"), QStringLiteral("Suma s DPH") + blanks(4), false, vpravo},
                {QStringLiteral("Uhrada"), QStringLiteral("Úhrada") + blanks(8), false, vpravo},
                {QStringLiteral("VarSymb"), QStringLiteral("Variab.Symbol") + blanks(2)},
                {QStringLiteral("DatumSplat"), QStringLiteral("Dátum splatnosti")},
                {QStringLiteral("CisloDokladu"), QStringLiteral("Číslo dokladu")},
                {QStringLiteral("Nazov"), QStringLiteral("Názov") + blanks(29)},
                {QStringLiteral("Fakt_FK"), QStringLiteral("Fakt_FK"), true}});
    // One order: the invoice number.
    ui::ListOrder cislo;
    cislo.title = QStringLiteral("Číslo");
    cislo.tag = QStringLiteral("Cislo");
    cislo.terms = {{QStringLiteral("Cislo")}};
    setOrders({cislo});
    setKeys(KeyEscape);
    resize(900, 480);

    // The inherited add button serves as the confirm button, so pressing it leads to pridat. It
    // stays disabled until invoices have been loaded.
    BitBtn_Pridat->setText(QStringLiteral("Vybrať"));
    BitBtn_Pridat->setEnabled(false);
    BitBtn_Edit->hide();
    BitBtn_Vymazat->hide();
    Button_Prisposobit->hide();
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), Panel_Buttons);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    // Keeps Enter in the dialog from pressing this button by default.
    BitBtn_Cancel->setAutoDefault(false);
    buttonsLayout()->addWidget(BitBtn_Cancel);
    // Closes without setting vybrat_, which makes releaseTable empty the handed-over lists.
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { closeForm(false); });
}

// Covers a form destroyed while it still holds its table. An exception must not leave a
// destructor, so a failed release is ignored.
TFNeuhradeneVysleFaktrury::~TFNeuhradeneVysleFaktrury()
{
    if (AdsTableNeuhradeneVysleFaktrury) {
        try {
            detachTable();
            worktable::releaseTable(AdsTableNeuhradeneVysleFaktrury, indexFile());
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

// Prepares the form for one reminder and loads its offer. The values are stored before
// createAdsTable because it reads them from the members, and the lists are cleared so that nothing
// from an earlier reminder remains.
void TFNeuhradeneVysleFaktrury::setObchPartIDCisloUpom(int obchPartID, int cisloUpom, bool parnewUpom,
                                                       const QString& Ico, const QString& id)
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.clearRUpomFaktList();
        gv.clearelectedDbGridRowList();
        globalObchPartID = obchPartID;
        globalCisloUpom = cisloUpom;
        newUpom = parnewUpom;
        globalIco = Ico;
        globalID = id;
        // Without this reset, a choice confirmed earlier in the same form would keep the lists
        // alive after a later cancel.
        vybrat_ = false;
        createAdsTable();
        // Loading may end without a table, and then there are no rows and nothing can be
        // confirmed.
        BitBtn_Pridat->setEnabled(hasRows());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setObchPartIDCisloUpom"));
    }
}

void TFNeuhradeneVysleFaktrury::createAdsTable()
{
    try {
        if (AdsTableNeuhradeneVysleFaktrury) {
            detachTable();
            worktable::releaseTable(AdsTableNeuhradeneVysleFaktrury, indexFile());
        }
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString partner = QString::number(globalObchPartID);
        // The offer depends on whether the reminder is new and on its number. New reminder 1 uses
        // a query that also takes the partner, while new reminder 3 asks for what is stored under
        // number 3 - 1 = 2. Saved reminder 1 passes its own ID as well, and saved reminder 2
        // matches no case, so no table is built.
        db::Statement ponuka;
        if (newUpom && globalCisloUpom == 1)
            ponuka = sql.getUlozenePredosleAnoveUpomByObchPartAUpomCisl(globalIco, QStringLiteral("0"), partner);
        else if (newUpom)
            ponuka = sql.getUlozeneUpomByObchPartAUpomCisl(globalIco, QString::number(globalCisloUpom - 1));
        else if (globalCisloUpom == 1)
            ponuka = sql.getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(globalIco, QStringLiteral("1"),
                                                                                     partner, globalID);
        else
            return; // a saved reminder of another number keeps its invoices
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        const QString nazov = CGlobalVar::instance().getTempNeuhradeneVysleFaktruryAdsTableName();
        // Clears away a table of this name left from earlier, so its rows cannot mix with the new
        // ones.
        datamodule::dropWorkTable(conn, nazov);
        // Stays false unless the filler reports success, which decides below whether the table is
        // shown or released.
        bool naplnena = false;
        {
            // The query is confined to this block so that it has ended before a failed fill
            // releases the table.
            db::Query q = sqlcmd::openQuery(conn, ponuka);
            AdsTableNeuhradeneVysleFaktrury = ctt.CreateAdsTableeuhradeneVysleFaktrury(conn, this, nazov);
            naplnena = ctt.setAdsTableeuhradeneVysleFaktrury(globalID, q, AdsTableNeuhradeneVysleFaktrury);
        }
        if (!naplnena) {
            // Shown by the filler: no part of the offer is offered.
            worktable::releaseTable(AdsTableNeuhradeneVysleFaktrury, indexFile());
            // Nothing has been attached at this point, so the form shows no partial list.
            return;
        }
        attachTable(conn, AdsTableNeuhradeneVysleFaktrury->tableName());
        // The formats and the tick column belong to the model, so they are set after the table is
        // attached.
        model()->setDisplayFormats(AdsTableNeuhradeneVysleFaktrury->displayFormats());
        model()->setCheckColumn(kSelect);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsTable"));
    }
}

void TFNeuhradeneVysleFaktrury::releaseTable()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        // pridat sets the flag before closing; any other way of closing arrives here with it
        // unset.
        if (!vybrat_) {
            // "Koniec" hands over nothing.
            gv.clearelectedDbGridRowList();
            gv.clearRUpomFaktList();
        }
        worktable::releaseTable(AdsTableNeuhradeneVysleFaktrury, indexFile());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormClose"));
    }
}

// Copies the ticked rows into the shared list as text and closes the form with true. If no row is
// ticked, the form still closes that way and the list is empty.
void TFNeuhradeneVysleFaktrury::pridat()
{
    try {
        if (!model() || !hasRows())
            return;
        CGlobalVar& gv = CGlobalVar::instance();
        // Starts from an empty list so that confirming again cannot add the same invoices twice.
        gv.clearRUpomFaktList();
        // Must be set before closeForm, or the release would discard the rows collected below.
        vybrat_ = true;
        // Null cells become empty text, so the record's fields need no null check.
        auto text = [this](int row, const char* field) {
            const QVariant v = model()->value(row, QString::fromLatin1(field));
            return v.isNull() ? QString() : v.toString();
        };
        // In the grid's order, the invoice numbers'.
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (!model()->isChecked(row))
                continue;
            RUpomFakt r;
            r.ID = text(row, "ID");
            r.Cislo = text(row, "Cislo");
            r.SumSDph = text(row, "SumSDph");
            r.Uhrada = text(row, "Uhrada");
            r.VarSymb = text(row, "VarSymb");
            // Goes through a real date to get a fixed form: 5 March 2024 becomes "05.03.2024", and
            // a missing or invalid date becomes empty text.
            const QDate splatnost = model()->value(row, QStringLiteral("DatumSplat")).toDate();
            r.DatumSplat = splatnost.isValid() ? splatnost.toString(QStringLiteral("dd.MM.yyyy")) : QString();
            r.CisloDokladu = text(row, "CisloDokladu");
            r.Nazov = text(row, "Nazov");
            r.Fakt_FK = text(row, "Fakt_FK");
            gv.addRUpomFaktList(r);
        }
        closeForm(true);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("BitBtn_PridatClick"));
    }
}

void TFNeuhradeneVysleFaktrury::buttonsUpdated()
{
    // Keeps the confirm button in step with the list, since pridat does nothing without rows.
    BitBtn_Pridat->setEnabled(hasRows());
}
