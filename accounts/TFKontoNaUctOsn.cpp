/*
 * Builds the card of one account, loads its entries for a range of months and works out the totals
 * below the grid. setKonto has to come first: it stores the account and runs the first load. After
 * that, a change in either month box clicks a hidden button, whose handler reloads the grid and
 * then the totals. The account ID doubles as a state: while it is empty, month changes load
 * nothing. datumOd and datumDo turn the month boxes into the dates used by the grid, the totals
 * and the print dialog alike.
 */
#include "TFKontoNaUctOsn.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "QueryModel.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "WorkTableU.h"
#include "WorkTablesBalances.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by the grid columns and the fields below, so amounts look the same in both.
const QString kFormat = QStringLiteral("#0.00");
// The same key decides whether the print button is enabled and which report it opens.
const QString kKlucTlace = QStringLiteral("KontaZaObdobie");

QString location(const char* method)
{
    return QStringLiteral("TFKontoNaUctOsn.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Makes two kinds of field. With chars given it is a short text of fixed width: 3 gives the width
// of five zeros plus 8 pixels. With 0 it is a right-aligned amount that starts at 0.00.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int chars = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (chars > 0) {
        edit->setMaxLength(chars);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2) + 8);
    } else {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setText(QStringLiteral("0.00"));
    }
    return edit;
}

// A number of a shown text; 0 for what is no number.
double cislo(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// Each amount passes through naCenty before it is formatted, as the closing balance does in
// setObrtZst.
QString ciastka(double v)
{
    return worktable::formatFloat(CService::naCenty(v), kFormat);
}

} // namespace

TFKontoNaUctOsn::TFKontoNaUctOsn(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FKontoNaUctOsn"));
    setWindowTitle(QStringLiteral("Kontá - pohyby na účtoch"));
    resize(900, 600);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("SU:"), this));
    Edit_SU = readOnlyEdit(this, "Edit_SU", 3);
    head->addWidget(Edit_SU);
    head->addWidget(new QLabel(QStringLiteral("AU:"), this));
    Edit_AU = readOnlyEdit(this, "Edit_AU", 3);
    head->addWidget(Edit_AU);
    Label_Nazov = new QLabel(this);
    Label_Nazov->setObjectName(QStringLiteral("Label_Nazov"));
    Label_Nazov->setAutoFillBackground(true);
    Label_Nazov->setStyleSheet(QStringLiteral("background: white;"));
    head->addWidget(Label_Nazov);
    head->addSpacing(10);
    head->addWidget(new QLabel(QStringLiteral("Obdobie:"), this));
    ComboBox_Od = new QComboBox(this);
    ComboBox_Od->setObjectName(QStringLiteral("ComboBox_Od"));
    ComboBox_Do = new QComboBox(this);
    ComboBox_Do->setObjectName(QStringLiteral("ComboBox_Do"));
    for (QComboBox* c : {ComboBox_Od, ComboBox_Do})
        c->addItems(WorkTablesBalances::nazvyMesiacov());
    head->addWidget(ComboBox_Od);
    head->addWidget(new QLabel(QStringLiteral("-"), this));
    head->addWidget(ComboBox_Do);
    SpeedButton_Tlac = new QPushButton(QStringLiteral("Tlač"), this);
    SpeedButton_Tlac->setObjectName(QStringLiteral("SpeedButton_Tlac"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them without this.
    SpeedButton_Tlac->setAutoDefault(false);
    head->addWidget(SpeedButton_Tlac);
    Button_Hladat = new QPushButton(QStringLiteral("Hľadať"), this);
    Button_Hladat->setObjectName(QStringLiteral("Button_Hladat"));
    Button_Hladat->setAutoDefault(false);
    // The button is never shown. It stays as the single trigger for a reload, which the month
    // boxes fire through click().
    Button_Hladat->hide();
    head->addWidget(Button_Hladat);
    head->addStretch(1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    adsqMaster = new ui::QueryModel(this);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Počiatočný stav"), this));
    Edit_PocStav = readOnlyEdit(this, "Edit_PocStav");
    foot->addWidget(Edit_PocStav);
    // The edits are passed as references to pointers because they are created inside the lambda
    // and have to end up in the class's fields.
    auto group = [this, foot](const QString& title, const char* name, QLineEdit*& maDat, const char* maDatName,
                              QLineEdit*& dal, const char* dalName) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QStringLiteral("MáDať"), box), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Dal"), box), 0, 1);
        maDat = readOnlyEdit(box, maDatName);
        dal = readOnlyEdit(box, dalName);
        grid->addWidget(maDat, 1, 0);
        grid->addWidget(dal, 1, 1);
        foot->addWidget(box);
    };
    group(QStringLiteral("Obraty"), "GroupBox_Obraty", Edit_ObratyMaDat, "Edit_ObratyMaDat", Edit_ObratyDal,
          "Edit_ObratyDal");
    group(QStringLiteral("Zostatok"), "GroupBox_Zostatok", Edit_ZostatokMaDat, "Edit_ZostatokMaDat",
          Edit_ZostatokDal, "Edit_ZostatokDal");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    // The stretch factor gives the grid the spare height when the dialog grows.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(foot);

    SpeedButton_Tlac->setEnabled(ui::printAvailable(kKlucTlace));
    connect(Button_Hladat, &QPushButton::clicked, this,
            [this] { ui::guardHandler(this, [this] { Button_HladatClick(); }, location("Button_HladatClick")); });
    connect(SpeedButton_Tlac, &QPushButton::clicked, this,
            [this] { ui::guardHandler(this, [this] { SpeedButton_TlacClick(); }, location("SpeedButton_TlacClick")); });
    for (QComboBox* c : {ComboBox_Od, ComboBox_Do})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // setKonto empties the ID while it moves the boxes, so those changes stop here. Going
            // through click() also puts the reload under the button's guardHandler.
            if (!UctOsnFKForm.isEmpty())
                Button_Hladat->click();
        });
}

void TFKontoNaUctOsn::setKonto(const QString& UctOsn_FK, const QString& Su, const QString& Au,
                               const QString& nazovPolozky)
{
    su_ = Su;
    au_ = Au;
    nazov_ = nazovPolozky;
    Edit_SU->setText(Su);
    Edit_AU->setText(Au);
    Label_Nazov->setText(nazovPolozky);
    // Allows 7 pixels for each character plus 4, so a name of 20 characters gets 144 pixels.
    Label_Nazov->setFixedWidth(7 * int(nazovPolozky.size()) + 4);
    UctOsnFKForm.clear(); // the lists load once, below
    ComboBox_Od->setCurrentIndex(0);
    const int mesiac = CGlobalVar::instance().getUctovanyMesiacID();
    // Months 1 to 12 become positions 0 to 11, so month 5 selects position 4. A value outside that
    // range selects the last month.
    ComboBox_Do->setCurrentIndex(mesiac >= 1 && mesiac <= 12 ? mesiac - 1 : 11);
    // Set only now that both boxes stand at their final positions; the call below then does the
    // one load.
    UctOsnFKForm = UctOsn_FK;
    Button_HladatClick();
}

QString TFKontoNaUctOsn::datumOd() const
{
    // Positions start at 0 and the month is padded to two digits, so position 2 gives "01.03."
    // followed by the accounting year.
    return QStringLiteral("01.%1.%2")
        .arg(ComboBox_Od->currentIndex() + 1, 2, 10, QLatin1Char('0'))
        .arg(CGlobalVar::instance().getUctovanyRok());
}

QString TFKontoNaUctOsn::datumDo() const
{
    // The month goes to the helper as two digits: position 2 is passed as "03", and the resulting
    // date is the first of April.
    const QString mesiac = QStringLiteral("%1").arg(ComboBox_Do->currentIndex() + 1, 2, 10, QLatin1Char('0'));
    return CService::getNextMounthWithFirstDayUctYear(mesiac).toString(QStringLiteral("dd.MM.yyyy"));
}

void TFKontoNaUctOsn::Button_HladatClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set needs one restore. The destructor does this on
    // every way out, including an exception from a query.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    adsqMaster->setQuery(connection(), CSQLCommand::instance().getKonta(UctOsnFKForm, datumOd(), datumDo()));
    // Titles and formats are applied after every query and found by field name, so they do not
    // depend on the order of columns in the select.
    const QList<QPair<const char*, QString>> titles{{"Dennik_FK", QStringLiteral("ČÚD")},
                                                    {"Cislo", QStringLiteral("Doklad číslo")},
                                                    {"Datum", QStringLiteral("Dátum")},
                                                    {"MaDat", QStringLiteral("MáDať")},
                                                    {"Dal", QStringLiteral("Dal")},
                                                    {"Popis", QStringLiteral("Popis")}};
    for (const auto& [field, title] : titles)
        adsqMaster->setHeaderData(adsqMaster->fieldIndex(QLatin1String(field)), Qt::Horizontal, title,
                                  Qt::DisplayRole);
    for (const char* field : {"MaDat", "Dal"}) {
        adsqMaster->setDisplayFormat(QLatin1String(field), kFormat);
        adsqMaster->setColumnAlignment(adsqMaster->fieldIndex(QLatin1String(field)), Qt::AlignRight | Qt::AlignVCenter);
    }
    // The model is attached once, after its first query. Calling setModel on each reload would
    // give the view a new selection model every time.
    if (DBGrid1->model() != adsqMaster)
        DBGrid1->setModel(adsqMaster);
    // Comes after setModel because the view has no columns to hide until a model is attached.
    DBGrid1->setColumnHidden(adsqMaster->fieldIndex(QStringLiteral("ID")), true);
    setObrtZst();
}

void TFKontoNaUctOsn::setObrtZst()
{
    db::Connection& conn = connection();
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString od = datumOd();
    const QString po = datumDo();

    const QVariant pocStav = sqlcmd::scalar(conn, sql.getPocStavFromUctOsnova(UctOsnFKForm, od, po));
    // A null result, with no opening balance to show, becomes 0.00 instead of an empty field.
    Edit_PocStav->setText(pocStav.isNull() ? QStringLiteral("0.00") : ciastka(cislo(pocStav.toString())));

    db::Query sumy = sqlcmd::openQuery(conn, sql.getSumKonta(UctOsnFKForm, od, po));
    // Column 0 holds the MáDať sum and column 1 the Dal sum; without a row both fields show 0.00.
    const bool mame = sumy.next();
    Edit_ObratyMaDat->setText(mame ? ciastka(sumy.asDouble(0)) : QStringLiteral("0.00"));
    Edit_ObratyDal->setText(mame ? ciastka(sumy.asDouble(1)) : QStringLiteral("0.00"));

    // Read back from the shown texts, as the user sees them.
    const double z = CService::naCenty(cislo(Edit_ObratyMaDat->text()) - cislo(Edit_ObratyDal->text())
                                       + cislo(Edit_PocStav->text()));
    // The sign picks the side and the other field shows 0.00. With turnovers of 250.00 and 400.00
    // and an opening balance of 100.00, z is -50, so Dal shows 50.00.
    Edit_ZostatokMaDat->setText(z > 0 ? ciastka(z) : QStringLiteral("0.00"));
    Edit_ZostatokDal->setText(z > 0 ? QStringLiteral("0.00") : ciastka(-z));
}

void TFKontoNaUctOsn::SpeedButton_TlacClick()
{
    try {
        // The dates are taken at the moment of the click, so the report gets the months now
        // selected in the boxes.
        ui::FormOpeners::instance().open(QStringLiteral("TFTlacoveZostavy"), this,
                                         {kKlucTlace, QStringLiteral("Kontá - pohyby na účtoch"), QString(),
                                          UctOsnFKForm, datumOd(), datumDo(), su_, au_, nazov_});
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("SpeedButton_TlacClick"));
    }
}

void TFKontoNaUctOsn::keyPressEvent(QKeyEvent* event)
{
    // Escape ends here with the dialog rejected; other keys go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
