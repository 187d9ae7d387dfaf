/*
 * Shows account balances for one journal in a read-only grid and offers two prints from its
 * context menu. The constructor builds the window with an empty query model; setDennikFK then
 * stores the key and loads the balances, so it belongs before execModal. Each print is described
 * by a list of strings whose first entry decides whether it is available. That check sets the
 * state of the menu actions, is repeated when the registered form openers change, and is made once
 * more before a print opens.
 */
#include "TFZostatokPokladnaBanka.h"

#include "ListForm.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "QueryModel.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

QString location(const char* method)
{
    return QStringLiteral("TFZostatokPokladnaBanka.") + QLatin1String(method);
}

} // namespace

TFZostatokPokladnaBanka::TFZostatokPokladnaBanka(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FZostatokPokladnaBanka"));
    setWindowTitle(QStringLiteral("Zostatok"));
    // Replaces the default flags, leaving a dialog with just a title bar and a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(420, 360);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    QLabel* caption = nullptr;
    // createHeaderPanel also sets caption, which is passed in as null and used right after the
    // call.
    QFrame* header = ui::createHeaderPanel(this, caption);
    Panel_Header = header;
    caption->setText(QStringLiteral("Zostatok"));
    auto* picture = new QLabel(header);
    picture->setObjectName(QStringLiteral("Image_Header"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    header->layout()->addWidget(picture);
    main->addWidget(header);

    DBGrid_Zostatok = new QTableView(this);
    DBGrid_Zostatok->setObjectName(QStringLiteral("DBGrid_Zostatok"));
    DBGrid_Zostatok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_Zostatok->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_Zostatok->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_Zostatok->verticalHeader()->hide();
    // The model is attached while still empty; ZostatkyNaUctoch later fills this same object, so
    // the grid never needs a new one.
    adsqMaster = new ui::QueryModel(this);
    DBGrid_Zostatok->setModel(adsqMaster);
    main->addWidget(DBGrid_Zostatok, 1);

    PM_DBgrid = new QMenu(DBGrid_Zostatok);
    PM_DBgrid->setObjectName(QStringLiteral("PM_DBgrid"));
    ZostatokBanka1 = PM_DBgrid->addAction(QStringLiteral("Zostatok-Banka"));
    ZostatokBanka1->setObjectName(QStringLiteral("ZostatokBanka1"));
    ZostatokPokladna1 = PM_DBgrid->addAction(QStringLiteral("Zostatok-Pokladňa"));
    ZostatokPokladna1->setObjectName(QStringLiteral("ZostatokPokladna1"));
    DBGrid_Zostatok->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_Zostatok, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A scroll area such as QTableView reports this position relative to its viewport, not to
        // the whole widget. Mapping from the grid itself would shift the menu by the size of the
        // column header.
        PM_DBgrid->popup(DBGrid_Zostatok->viewport()->mapToGlobal(pos));
    });
    connect(ZostatokBanka1, &QAction::triggered, this, [this] {
        ui::guardHandler(this, [this] { tlacit(tlacBanka()); }, location("ZostatokBanka1Click"));
    });
    connect(ZostatokPokladna1, &QAction::triggered, this, [this] {
        ui::guardHandler(this, [this] { tlacit(tlacPokladna()); }, location("ZostatokPokladna1Click"));
    });
    // The prints work once the print dialog is registered.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this](const QString& name) {
        if (name == kTlacoveZostavy || name.startsWith(ui::printNeed(QString())))
            obnovitTlac();
    });
    // Sets the starting state; the signal above reports only later changes.
    obnovitTlac();

    // Esc closes the window whichever control has the focus.
    DBGrid_Zostatok->installEventFilter(this);
}

TFZostatokPokladnaBanka::~TFZostatokPokladnaBanka() = default;

void TFZostatokPokladnaBanka::setDennikFK(const QString& DennikFK)
{
    // The key must be stored before the load, which reads it from the member. Calling this again
    // with another key reloads the same grid.
    dennikFK_ = DennikFK;
    ZostatkyNaUctoch();
    DBGrid_Zostatok->horizontalHeader()->setSectionsMovable(false);
}

int TFZostatokPokladnaBanka::execModal()
{
    return ui::MessageService::instance().execDialog(*this, objectName(), windowTitle());
}

QStringList TFZostatokPokladnaBanka::tlacBanka()
{
    // The first entry is the name checked by printAvailable, and the whole list goes to the print
    // form, so the order of entries is fixed. The pokladna list differs from this one only in its
    // first and last entries: 221 here, 211 there.
    return {QStringLiteral("PrehladSucetBankaMaDatDalPodlaCisla"), QStringLiteral("Prehľad súčet dennika podľa čísla"),
            QString(), QStringLiteral("221")};
}

QStringList TFZostatokPokladnaBanka::tlacPokladna()
{
    return {QStringLiteral("PrehladSucetPokladnaMaDatDalPodlaCisla"), QStringLiteral("Prehľad súčet dennika podľa čísla"),
            QString(), QStringLiteral("211")};
}

void TFZostatokPokladnaBanka::ZostatkyNaUctoch()
{
    try {
        // The balances depend on both the journal key and the month currently being posted, taken
        // from the global settings at each load.
        const db::Statement st = CSQLCommand::instance().getZostatokPokladnaBankaByDennkID(
            dennikFK_, CGlobalVar::instance().getUctovanyMesiacID());
        // No open month, no balances.
        if (st.sql.isEmpty())
            return;
        // The query comes first, since the formats are given by field name and the column titles
        // by position, both of which refer to its result.
        adsqMaster->setQuery(TDM_AdsConn::instance().getAdsConnection(), st);
        adsqMaster->setDisplayFormat(QStringLiteral("ZMaDat"), QStringLiteral("#0.00"));
        adsqMaster->setDisplayFormat(QStringLiteral("ZDal"), QStringLiteral("#0.00"));
        // The trailing blanks widen the columns.
        CService::SetDBGridColumn({QStringLiteral("SU "), QStringLiteral("AU "), QStringLiteral("MáDať          "),
                                   QStringLiteral("Dal          ")},
                                  DBGrid_Zostatok);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("ZostatkyNaUctoch"));
    }
}

void TFZostatokPokladnaBanka::tlacit(const QStringList& args)
{
    // Checked again at the click, in case availability has changed since the menu was last
    // updated. constFirst needs a list that is not empty, which holds for both callers.
    if (!ui::printAvailable(args.constFirst()))
        return;
    ui::FormOpeners::instance().open(kTlacoveZostavy, this, args);
}

void TFZostatokPokladnaBanka::obnovitTlac()
{
    // Each action is judged by its own print name, so one can be enabled while the other stays
    // grey.
    ZostatokBanka1->setEnabled(ui::printAvailable(tlacBanka().constFirst()));
    ZostatokPokladna1->setEnabled(ui::printAvailable(tlacPokladna().constFirst()));
}

void TFZostatokPokladnaBanka::keyPressEvent(QKeyEvent* event)
{
    // Handles Esc when the key reaches the dialog itself; eventFilter deals with it while the grid
    // has the focus.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFZostatokPokladnaBanka::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, because only a key event may be treated as
    // QKeyEvent.
    if (watched == DBGrid_Zostatok && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true stops the key here, so the grid does not see it and reject() is not
        // called a second time through keyPressEvent.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
