/*
 * Runs one query and lists its rows in a read-only table inside a modal dialog, with a row menu
 * for printing them. The opener builds the form, has it load its rows and only then shows it.
 * Printing goes to another form opened by name, and the query runs again when that one returns, so
 * the table model is the only state to keep current.
 */
#include "TFBuducorocneFaktury.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "QueryModel.h"
#include "SQLCommandU.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The print dialog, registered by the main window.
const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

} // namespace

TFBuducorocneFaktury::TFBuducorocneFaktury(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FBuducorocneFaktury"));
    setWindowTitle(QStringLiteral("Budúcoročne faktúry"));
    resize(1240, 740);
    setWindowState(windowState() | Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 5, 50);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    layout->addWidget(DBGrid1);
    adsq = new ui::QueryModel(this);
    DBGrid1->setModel(adsq);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem_Tlac = PopupMenu1->addAction(QStringLiteral("Tlač"));
    MenuItem_Tlac->setObjectName(QStringLiteral("MenuItem_Tlac"));
    connect(MenuItem_Tlac, &QAction::triggered, this, [this] {
        ui::guardHandler(this, [this] { tlac(); }, QStringLiteral("TFBuducorocneFaktury.MenuItem_TlacClick"));
    });
    // Printing waits for the print dialog and its key.
    const auto dostupne = [this] { MenuItem_Tlac->setEnabled(ui::printAvailable(kTlacKluc)); };
    // Called once for the openers registered so far; the connection below repeats it whenever the
    // registrations change while the form is open.
    dostupne();
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, dostupne);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, not of the whole
    // table, so the viewport has to do the mapping; mapping from the table would shift the menu by
    // the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
}

ui::FormResult TFBuducorocneFaktury::otvorit(QWidget* owner, const QStringList&)
{
    TFBuducorocneFaktury form(owner);
    // Loaded before the dialog runs, so a failing query throws to the caller and no empty window
    // appears.
    form.FormActivate();
    ui::MessageService::instance().execDialog(form, form.objectName(), QString());
    return {};
}

void TFBuducorocneFaktury::FormActivate()
{
    try {
        adsq->setQuery(TDM_AdsConn::instance().getAdsConnection(), CSQLCommand::instance().getBuducorocneFaktury());
    } catch (const std::exception& e) {
        // The original exception type survives only as text in the message; callers catch
        // Exception.
        throw Exception(platform::exceptionClassName(e) + QStringLiteral(" - ") + platform::exceptionMessage(e)
                        + QStringLiteral(">>TFBuducorocneFaktury.FormActivate"));
    }
}

void TFBuducorocneFaktury::tlac()
{
    ui::FormOpeners::instance().open(kTlacoveZostavy, this, {kTlacKluc, kTlacNazov, QString()});
    // Back from the print dialog: the list as it is now.
    FormActivate();
}

void TFBuducorocneFaktury::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
