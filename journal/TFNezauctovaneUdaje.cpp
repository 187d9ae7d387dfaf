/*
 * Shows a modal list of the invoice-book records matching a variable symbol and keeps the row the
 * user picks. The constructor clears the previous choice and builds the grid,
 * setvybratKnihaFakturVarSymb runs the query, and execModal then shows the result. The button,
 * Enter and a double click all end in Button1Click, which copies the current row into variables at
 * file scope. The getters read those variables, so a caller asks getVybral first and then takes
 * the values.
 */
#include "TFNezauctovaneUdaje.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "ListForm.h"
#include "MessageService.h"
#include "QueryModel.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The choice outlives the form: the editor reads it after freeing it.
int vybraneID = 0;
// One set of values serves every instance: constructing another form clears the flag and most of
// the texts, so read the choice before opening the next one.
QString vybraneCislo;
QString vybranyDatumZaknihovania;
QString vybraneCUD;
QString vybranyVarSymb;
QString vybranaSumaBezDph;
QString vybranaSumaDph;
QString vybranePV;
int dennikCislo = 0;
bool vybral = false;

// The titles of the query's columns, in their order; the trailing blanks widen them.
const char* const kTitles[] = {
    "ID", // ID
    "Číslo         ", // Cislo
    "Dát.Zaknih.", // DatumZaknihovania
    "Suma s DPH   ", // SumSDph
    "Zaúčtované   ", // Ciastka
    "Úhrada        ", // Uhrada
    "CÚD", // CUD
    "Popis                              ", // Popis
    "VarSymb", // VarSymb
    "Suma bez DPH", // SumBezDph
    "DPH          ", // SumaDph
    "P/V", // pklPV
};

// Names the place for error reports: "Button1Click" gives "TFNezauctovaneUdaje.Button1Click".
QString location(const char* method)
{
    return QStringLiteral("TFNezauctovaneUdaje.") + QLatin1String(method);
}

// An amount as the grid shows it; 0 when the text is no number.
double cislo(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

TFNezauctovaneUdaje::TFNezauctovaneUdaje(QWidget* parent)
    : QDialog(parent)
{
    // Only these are reset: the editors test the flag and the symbol.
    vybral = false;
    vybraneCislo.clear();
    vybranyDatumZaknihovania.clear();
    vybraneCUD.clear();
    vybranyVarSymb.clear();
    vybranaSumaBezDph.clear();

    setObjectName(QStringLiteral("FNezauctovaneUdaje"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(900, 360);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Vybrať"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter belongs to the grid; it must not press the button from elsewhere.
    Button1->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addStretch(1);

    grid_ = new ui::ListGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid_NezauctovaneUdaje"));
    DBGrid_NezauctovaneUdaje = grid_;
    AdsQueryNezauctovaneUdaje = new ui::QueryModel(this);
    grid_->setModel(AdsQueryNezauctovaneUdaje);

    main->addLayout(buttons);
    main->addWidget(grid_, 1);

    connect(Button1, &QPushButton::clicked, this, [this] {
        ui::guardHandler(this, [this] { Button1Click(); }, location("Button1Click"));
    });
    // Enter and a double click on a row.
    connect(grid_, &ui::ListGrid::activatedRow, this, [this](int) {
        ui::guardHandler(this, [this] { Button1Click(); }, location("DBGrid_NezauctovaneUdajeDblClick"));
    });
}

// The widgets and the model have the dialog as their parent, so Qt deletes them with it.
TFNezauctovaneUdaje::~TFNezauctovaneUdaje() = default;

// Call it before execModal. The three values are stored first because the query is built from
// them; the book number is also read again when a row is chosen.
void TFNezauctovaneUdaje::setvybratKnihaFakturVarSymb(const QString& varSymb, int varDennikCislo, int uloha)
{
    varSymbForm = varSymb;
    dennikCislo = varDennikCislo;
    ulohaForm = uloha;
    createAdsQueryNezauctovaneUdaje();
}

int TFNezauctovaneUdaje::execModal()
{
    return ui::MessageService::instance().execDialog(*this, objectName(), windowTitle());
}

void TFNezauctovaneUdaje::createAdsQueryNezauctovaneUdaje()
{
    try {
        // Any task other than 1 runs no query here.
        if (ulohaForm != 1)
            return;
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString kniha = QString::number(dennikCislo);
        db::Statement st;
        // The book number selects the statement: 50 and 52 share one, 51 and 53 another, and the
        // rest, such as 31, use the general one.
        if (dennikCislo == 50 || dennikCislo == 52)
            st = sql.get5052KnihaFakturSameVarSymb(kniha, varSymbForm);
        else if (dennikCislo == 51 || dennikCislo == 53)
            st = sql.get5153KnihaFakturSameVarSymb(kniha, varSymbForm);
        else
            st = sql.getKnihaFakturSameVarSymb(kniha, varSymbForm);
        AdsQueryNezauctovaneUdaje->setQuery(TDM_AdsConn::instance().getAdsConnection(), st);

        // The query's columns come in the order of the titles.
        QStringList titles;
        for (const char* title : kTitles)
            titles << QString::fromUtf8(title);
        // Titles are matched by position, so a column added to the query needs its title at the
        // same place in kTitles.
        CService::SetDBGridColumn(titles, grid_);
        // The format also matters to the result: Button1Click takes the displayed text and
        // getSumaSDph parses it back, so a format with a decimal comma or thousands separators
        // would turn sums into 0.
        for (const char* amount : {"SumSDph", "Ciastka", "Uhrada", "SumBezDph", "SumaDph"})
            AdsQueryNezauctovaneUdaje->setDisplayFormat(QLatin1String(amount), QStringLiteral("#0.00"));
        if (const int id = AdsQueryNezauctovaneUdaje->fieldIndex(QStringLiteral("ID")); id >= 0)
            grid_->setColumnHidden(id, true);
        if (AdsQueryNezauctovaneUdaje->rowCount() > 0) {
            int first = 0;
            // Finds the first visible column for the current cell; with ID hidden in column 0 it
            // stops at 1. The bound keeps the index within the model even if every column were
            // hidden.
            while (first < AdsQueryNezauctovaneUdaje->columnCount() - 1 && grid_->isColumnHidden(first))
                ++first;
            grid_->selectionModel()->setCurrentIndex(AdsQueryNezauctovaneUdaje->index(0, first),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("createAdsQueryNezauctovaneUdaje"));
    }
}

void TFNezauctovaneUdaje::Button1Click()
{
    const QModelIndex current = grid_->currentIndex();
    if (AdsQueryNezauctovaneUdaje->rowCount() == 0 || !current.isValid()) {
        // An empty list chooses nothing.
        reject();
        return;
    }
    const int row = current.row();
    // Returns the text as the grid displays it, or an empty string when the query has no such
    // column.
    auto shown = [&](const char* field) {
        const int c = AdsQueryNezauctovaneUdaje->fieldIndex(QLatin1String(field));
        return c < 0 ? QString() : AdsQueryNezauctovaneUdaje->index(row, c).data(Qt::DisplayRole).toString();
    };
    // The ID is read as a raw value by field name, so hiding its column does not matter.
    vybraneID = AdsQueryNezauctovaneUdaje->value(row, QStringLiteral("ID")).toInt();
    vybraneCislo = shown("Cislo");
    vybranyDatumZaknihovania = shown("DatumZaknihovania");
    vybraneCUD = shown("CUD");
    vybranyVarSymb = shown("VarSymb");
    vybranaSumaBezDph = shown("SumBezDph");
    vybranaSumaDph = shown("SumaDph");
    // Both ends count: book 41 takes the P/V mark, book 42 does not.
    if (dennikCislo >= 31 && dennikCislo <= 41)
        vybranePV = shown("pklPV");
    // Set only after the row is copied, so an exception while reading it leaves the flag false.
    vybral = true;
    accept();
}

int TFNezauctovaneUdaje::getID()
{
    return vybraneID;
}

QString TFNezauctovaneUdaje::getVarSymb()
{
    return vybranyVarSymb;
}

QString TFNezauctovaneUdaje::getSumaBezDPH()
{
    return vybranaSumaBezDph;
}

double TFNezauctovaneUdaje::getSumaSDph()
{
    // The total is computed from the two chosen texts: "100.00" and "20.00" give 120. An empty
    // part counts as 0, and the sum is rounded to two places.
    return double(CService::RoundD(cislo(vybranaSumaBezDph) + cislo(vybranaSumaDph), 2));
}

QString TFNezauctovaneUdaje::getCislo()
{
    return vybraneCislo;
}

QString TFNezauctovaneUdaje::getDatumZaknihovania()
{
    return vybranyDatumZaknihovania;
}

QString TFNezauctovaneUdaje::getCUD()
{
    return vybraneCUD;
}

QString TFNezauctovaneUdaje::getglobalPV()
{
    return vybranePV;
}

int TFNezauctovaneUdaje::getDennikCislo()
{
    return dennikCislo;
}

bool TFNezauctovaneUdaje::getVybral()
{
    // True only once a row was accepted; closing the dialog or pressing the button on an empty
    // list leaves it false.
    return vybral;
}
