#include "TFVybratZKnihaFaktur.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "SettingsU.h"
#include "StlpceKnihy.h"
#include "VyberFaktury.h"
#include "WaitCursor.h"
#include "WorkTableMerge.h"
#include "WorkTablesInvoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace {

// The pick, kept beyond the form: its caller reads it after freeing it.
QString vybranyVarSymb;
int vybraneID = -1;
double vybranaSumaSDph = 0;
double vybranaSumaBezDph = 0;

const QString kWidthFile = QStringLiteral("TbVybratZKnihaFakturColmunwidth.ini");
const QColor kCervena(255, 0, 0); // carried over from the year before
const QString kTextCollation = QStringLiteral("SLOVAK");

QString location(const char* method)
{
    return QStringLiteral("TFVybratZKnihaFaktur.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

using namespace stlpceknihy;

// The sixty columns of the invoice-book work table with the invoice book's
// titles (their blanks give the widths) and the books the picker shows
// them for.
const Stlpec kStlpce[] = {
    {"SelectZoznam", "    ", Ziadna},
    {"ID", nullptr, Ziadna},
    {"DennikCislo", nullptr, Ziadna},
    {"Cislo", "Číslo         ", Vsetky},
    {"DatumZaknihovania", "Dát.Zaknih.", K50 | K52},
    {"DatumPrian", "Dát.priatia", Ziadna},
    {"DatumVystav", "Dát.Vystav.", Vsetky},
    {"DatumDodania", "Dát.Dodania", Ziadna},
    {"DatVyhot", "Dát.Vyhot.", K51 | K53},
    {"DatumSplat", "Dát.Splat.", Vsetky},
    {"DatumZauct", "Dát.Zaúčtov.", Vsetky},
    {"SumBezDph", "Suma bez DPH  ", Ziadna},
    {"SumaDph", "DPH           ", Ziadna},
    {"SumSDph", "        Celkom", Vsetky, true},
    {"Uhrada", "       Úhrada", Vsetky},
    {"Datum", "Dát. úhrady", Vsetky},
    {"UctCislo", "Dokl.čislo", Vsetky},
    {"Dennik_FK", "Denník čís.", Vsetky},
    {"VarSymb", "Var.Symbol", Vsetky},
    {"CisloDokladu", "Číslo Dokladu  ", K50 | K52},
    {"KonsSymb", "Konš.S.", Vsetky},
    {"CisloObjednavky", "Číslo Obj.", K51 | K53},
    {"Popis", "Popis                ", Vsetky},
    {"Storno", nullptr, Ziadna},
    {"Zalohova", nullptr, Ziadna},
    {"Zahranicne", nullptr, Ziadna},
    {"Nezdanitelna", nullptr, Ziadna},
    {"DodaciListCislo", nullptr, Ziadna},
    {"FormaUhrady", nullptr, Ziadna},
    {"HoreText", nullptr, Ziadna},
    {"DoleText", nullptr, Ziadna},
    {"VystavilPriezviskoMeno", nullptr, Ziadna},
    {"VystavilTelefon", nullptr, Ziadna},
    {"OldYear", nullptr, Ziadna},
    {"ObchPartn_FK", nullptr, Ziadna},
    {"Nazov", "Názov                 ", Vsetky},
    {"Ico", "IČO         ", Vsetky},
    {"Dic", "DIČ", Ziadna},
    {"Account", "Číslo účtu", Ziadna},
    {"Code", "Kód banky", Ziadna},
    {"Bic", nullptr, Ziadna},
    {"Iban", nullptr, Ziadna},
    {"DicDph", "DičDph", Ziadna},
    {"Zastupca", "Zástupca", Ziadna},
    {"Ulica", nullptr, Ziadna},
    {"OrientacneCislo", "Orient.čislo", Ziadna},
    {"SupisneCislo", "Supis.číslo", Ziadna},
    {"Psc", "PSČ   ", Ziadna},
    {"Obec", "Sídlo               ", Vsetky},
    {"SpecSymb", "Špec.symbol", Vsetky},
    {"SumSDphFloat", nullptr, Ziadna},
    {"UhradaStr", nullptr, Ziadna},
    {"UhradaDatum", nullptr, Ziadna},
    {"DatumZaknihovaniaInt", nullptr, Ziadna},
    {"DatumPrianInt", nullptr, Ziadna},
    {"DatumVystavInt", nullptr, Ziadna},
    {"DatumDodaniaInt", nullptr, Ziadna},
    {"DatVyhotInt", nullptr, Ziadna},
    {"DatumSplatInt", nullptr, Ziadna},
    {"DatumZauctInt", nullptr, Ziadna},
};

int stlpec(const char* field)
{
    return stlpceknihy::stlpec(kStlpce, std::size(kStlpce), field);
}

QString titul(int column)
{
    return stlpceknihy::titul(kStlpce[column]);
}

// The orders: first the four of the filter choice (in its order), then those
// a column's title chooses. Dates sort by their yyyymmdd twins, the total by
// its value.
struct Poradie {
    const char* choice; // the filter choice's item; nullptr: by the title only
    const char* column; // the grid column and the index tag
    const char* sortBy; // the column sorted by
    bool numeric = false;
    int maxLength = 0;
};

const Poradie kPoradia[] = {
    {"Číslo", "Cislo", "Cislo", false, 10},
    {"Celkom", "SumSDph", "SumSDph", true, 0},
    {"Var.Symbol", "VarSymb", "VarSymb", false, 10},
    {"Názov", "Nazov", "Nazov", false, 0},
    {nullptr, "DatumZaknihovania", "DatumZaknihovaniaInt"},
    {nullptr, "DatumPrian", "DatumPrianInt"},
    {nullptr, "DatumVystav", "DatumVystavInt"},
    {nullptr, "DatumDodania", "DatumDodaniaInt"},
    {nullptr, "DatumSplat", "DatumSplatInt"},
    {nullptr, "DatumZauct", "DatumZauctInt"},
    {nullptr, "Datum", "UhradaDatum"},
    {nullptr, "KonsSymb", "KonsSymb"},
    {nullptr, "Popis", "Popis"},
    {nullptr, "Ico", "Ico"},
    {nullptr, "Obec", "Obec"},
    {nullptr, "CisloObjednavky", "CisloObjednavky"},
};
constexpr int kVolby = 4; // the orders of the filter choice

// The grid's columns for a book (bitKnihy): every column of the work
// table, those the book does not show hidden.
QList<ui::ListColumn> stlpceKnihy(unsigned kniha)
{
    // Spelled once per book: every picker shows a book's columns alike.
    static std::optional<QList<ui::ListColumn>> spelled[Vsetky + 1];
    std::optional<QList<ui::ListColumn>>& kept = spelled[kniha & Vsetky];
    if (!kept)
        kept = stlpceknihy::stlpce(kStlpce, std::size(kStlpce), kniha & Vsetky);
    return *kept;
}

// The columns of rows held for the book's work table, as the table declares them.
QList<ui::WorkTableModel::HeldColumn> drzaneStlpce(const WorkTable& tabulka)
{
    QList<ui::WorkTableModel::HeldColumn> held;
    held.reserve(tabulka.columns().size());
    for (const WorkColumn& c : tabulka.columns())
        held << ui::WorkTableModel::HeldColumn{c.name, tabulka.declaredTypeOf(c), tabulka.collationOf(c)};
    return held;
}

bool platnaKniha(int kniha)
{
    return kniha >= 50 && kniha <= 53;
}

// Old-year rows red, selected or not; the grid's delegate draws the cell.
class FarbaDelegate : public QStyledItemDelegate {
public:
    FarbaDelegate(const TFVybratZKnihaFaktur* form, QAbstractItemDelegate* vlastny, QObject* parent)
        : QStyledItemDelegate(parent), form_(form), vlastny_(vlastny)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        const QColor farba = form_->farbaRiadku(index.row());
        if (farba.isValid()) {
            o.backgroundBrush = farba;
            o.palette.setColor(QPalette::Highlight, farba);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        vlastny_->paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return vlastny_->sizeHint(option, index);
    }

private:
    const TFVybratZKnihaFaktur* form_;
    QAbstractItemDelegate* vlastny_;
};

} // namespace

TFVybratZKnihaFaktur::TFVybratZKnihaFaktur(QWidget* parent)
    : ui::ListForm(parent)
{
    vybranyVarSymb.clear();
    vybraneID = -1;
    vybranaSumaSDph = 0;
    vybranaSumaBezDph = 0;

    CGlobalVar& gv = CGlobalVar::instance();
    setObjectName(QStringLiteral("FVybratZKnihaFaktur"));
    setCaption(QStringLiteral("Vybrať - Kniha faktúr"));
    setGridName(QStringLiteral("DBGrid_KnihaFaktur"));
    setWidthFile(kWidthFile);
    setIndexFile(gv.getvybratKnihaFakturIndexFileName());
    resize(1240, 740); // as large as the screen allows

    QList<ui::ListOrder> orders;
    for (const Poradie& p : kPoradia) {
        ui::ListOrder o;
        o.tag = QString::fromLatin1(p.column);
        o.column = stlpec(p.column);
        o.terms = {{QString::fromLatin1(p.sortBy), p.numeric}};
        o.maxLength = p.maxLength;
        o.title = p.choice ? QString::fromUtf8(p.choice) : titul(o.column).trimmed();
        o.marks = QStringList{QString::fromLatin1(p.column)};
        orders << o;
    }
    setOrders(orders, 0);
    setKeys(KeyEscape | KeyEscapeEmptiesEdits | KeyEnterPicks | KeyFilterDecimalComma);
    setSelectionMode(true);
    // The documents are listed once each: the last row is the last document.
    setStartsAtLastRow(true);
    selectMdoe = false;
    // Nothing to edit, no search and no menu: only the pick.
    for (QWidget* w : {static_cast<QWidget*>(BitBtn_Pridat), static_cast<QWidget*>(BitBtn_Edit),
                       static_cast<QWidget*>(BitBtn_Vymazat), static_cast<QWidget*>(Button_Prisposobit)})
        w->hide();

    CheckBox_StareFaktury = new QCheckBox(QStringLiteral("Aj staré faktúry"), Panel_Buttons);
    CheckBox_StareFaktury->setObjectName(QStringLiteral("CheckBox_StareFaktury"));
    CheckBox_StareFaktury->setFocusPolicy(Qt::TabFocus);
    buttonsLayout()->addSpacing(10);
    buttonsLayout()->addWidget(CheckBox_StareFaktury);
    // Without a book the list stays empty: the caller's book mark comes first.
    Label_BezKnihy = new QLabel(QStringLiteral("Najprv zvoľte v zápise knihu faktúr (FaP, FaV, DoP alebo DoV), "
                                               "potom sa tu zobrazia jej faktúry."),
                                Panel_Buttons);
    Label_BezKnihy->setObjectName(QStringLiteral("Label_BezKnihy"));
    {
        QFont f = Label_BezKnihy->font();
        f.setBold(true);
        Label_BezKnihy->setFont(f);
    }
    Label_BezKnihy->hide();
    buttonsLayout()->addSpacing(10);
    buttonsLayout()->addWidget(Label_BezKnihy);
    connect(CheckBox_StareFaktury, &QCheckBox::toggled, this, [this] {
        // Only once the picker is set up does a click reload the list.
        if (globalCheckBoxCreateAdsTableKnihaFakturAfterInicialize)
            guarded([this] { createAdsTableKnihaFaktur(); }, location("CheckBox_StareFakturyClick"));
    });

    // The filter panel stays shown, its column chosen in the box.
    ComboBox_FilterBy = new QComboBox(Panel_Filter);
    ComboBox_FilterBy->setObjectName(QStringLiteral("ComboBox_FilterBy"));
    for (int i = 0; i < kVolby; ++i)
        ComboBox_FilterBy->addItem(QString::fromUtf8(kPoradia[i].choice));
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel_Filter->layout()))
        row->insertWidget(row->indexOf(Label_Filter) + 1, ComboBox_FilterBy);
    BitBtn1->hide();
    Panel_Filter->show();
    Label_Filter->setText(QStringLiteral("Filter podľa:"));
    connect(ComboBox_FilterBy, &QComboBox::currentIndexChanged, this,
            [this](int index) { guarded([&] { ComboBox_FilterByChange(index); }, location("ComboBox_FilterByChange")); });

    // A title's order keeps the filter's own label: the filter goes by the choice.
    connect(grid(), &ui::ListGrid::titleClicked, this, [this] { Label_Filter->setText(QStringLiteral("Filter podľa:")); });
    grid()->setItemDelegate(new FarbaDelegate(this, grid()->itemDelegate(), grid()));
    setWindowState(windowState() | Qt::WindowMaximized);

    // The grid set up once for the rows a fill holds: the fill then only
    // hands them over and hides what its book does not show.
    WorkTable tabulka(connection(), CGlobalVar::instance().getTempVybratKnihaFakturAdsTableName(),
                      WorkTablesInvoices::knihaFakturColumns());
    tabulka.setTextCollation(kTextCollation);
    drzane_ = drzaneStlpce(tabulka);
    setColumns(stlpceKnihy(Ziadna));
    prepareHeldRows(connection(), tabulka.tableName(), drzane_);
}

TFVybratZKnihaFaktur::~TFVybratZKnihaFaktur()
{
    // A form freed without being closed still leaves no work table behind.
    if (AdsTableKnihaFaktur) {
        try {
            detachTable();
            releaseTable();
        } catch (const std::exception&) {
            // The table goes with the connection.
        }
    }
}

QString TFVybratZKnihaFaktur::getSelectedVarSymb()
{
    return vybranyVarSymb;
}

int TFVybratZKnihaFaktur::getSelectedID()
{
    return vybraneID;
}

double TFVybratZKnihaFaktur::getSelectedSumasdph()
{
    return vybranaSumaSDph;
}

double TFVybratZKnihaFaktur::getSelectedSumaBezDph()
{
    return vybranaSumaBezDph;
}

QString TFVybratZKnihaFaktur::titulStlpca(const QString& field)
{
    const int i = stlpec(field.toLatin1().constData());
    return i < 0 ? field : titul(i);
}

ui::FormResult TFVybratZKnihaFaktur::otvorit(QWidget* owner, const QStringList& args)
{
    bool knihaOk = false;
    bool idOk = false;
    const int kniha = args.value(0).trimmed().toInt(&knihaOk);
    const int id = args.value(1).trimmed().toInt(&idOk);
    const QString zalohova = args.value(2).trimmed().isEmpty() ? QStringLiteral("( Zalohova = False)") : args.value(2);
    {
        TFVybratZKnihaFaktur form(owner);
        if (args.size() > 3)
            form.obmedzitNaDoklady(args.value(3));
        form.vybratZknihyFaktur(knihaOk ? kniha : 0, idOk ? id : -1, zalohova);
        form.execModal(owner);
    }
    if (vybranyVarSymb.isEmpty())
        return {};
    return {{QString::fromLatin1(vyberfaktury::kVarSymb), vybranyVarSymb},
            {QString::fromLatin1(vyberfaktury::kID), vybraneID},
            {QString::fromLatin1(vyberfaktury::kSumSDph), vybranaSumaSDph},
            {QString::fromLatin1(vyberfaktury::kSumBezDph), vybranaSumaBezDph}};
}

void TFVybratZKnihaFaktur::obmedzitNaDoklady(const QString& ids)
{
    // The whole numbers among them, written as a JSON array.
    QString doklady = QStringLiteral("[");
    for (const QStringView id : QStringView(ids).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = id.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        if (doklady.size() > 1)
            doklady += QLatin1Char(',');
        doklady += QString::number(v);
    }
    doklady_ = doklady + QLatin1Char(']');
}

void TFVybratZKnihaFaktur::vybratZknihyFaktur(int DennikCislo, int id, const QString& zalohova)
{
    selectMdoe = true;
    fromID = id;
    globalZalohova = zalohova;
    globalDennikCislo = DennikCislo;
    CheckBox_StareFaktury->setChecked(CSettings::readBool(settings::StareUdajeKnihaFaktur));
    globalCheckBoxCreateAdsTableKnihaFakturAfterInicialize = true;
    createAdsTableKnihaFaktur();
    if (fromID >= 0 && hasRows())
        locate(QStringLiteral("ID"), fromID); // an ID not listed keeps the last row
}

void TFVybratZKnihaFaktur::zvysokKnihy()
{
    // A preset document older than the first rows: the whole book now, so
    // that the caller finds it.
    if (fromID >= 0 && model()->locateValue(QStringLiteral("ID"), fromID) < 0) {
        nacitatZvysok();
        return;
    }
    const int toto = naplnenie;
    QTimer::singleShot(0, this, [this, toto] {
        if (toto == naplnenie && !celyZoznam)
            guarded([this] { nacitatZvysok(); }, location("nacitatZvysok"));
    });
}

void TFVybratZKnihaFaktur::createAdsTableKnihaFaktur()
{
    try {
        if (AdsTableKnihaFaktur) {
            detachTable();
            releaseTable();
        }
        ++naplnenie;
        celyZoznam = true;
        vPamati = false;
        const ui::WaitCursor presypacie;
        db::Connection& conn = connection();
        // The documents a caller allows are few: all of them at once, held
        // like a large book's first rows until an order or a filter needs
        // the table.
        if (platnaKniha(globalDennikCislo) && drzatPrveRiadky()) {
            Label_BezKnihy->setVisible(false);
            nemameVzoznamDennikaDanuVysluPolozku = !hasRows();
            if (!celyZoznam)
                zvysokKnihy();
            return;
        }
        CControlTempTable& ctt = CControlTempTable::instance();
        AdsTableKnihaFaktur = ctt.CreateAdsTableKnihaFaktur(conn, this,
                                                            CGlobalVar::instance().getTempVybratKnihaFakturAdsTableName());
        // A book that is none of the four lists nothing, and says why.
        Label_BezKnihy->setVisible(!platnaKniha(globalDennikCislo));
        if (platnaKniha(globalDennikCislo)) {
            // The last documents first: a large book shows them at once and
            // is completed once the form is up.
            int prve = 0;
            worktable::guarded(worktable::Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableKnihaFaktur>> "),
                               [this, &prve] {
                                   prve = AdsTableKnihaFaktur->fillFrom(dotazKnihy(true),
                                                                        WorkTablesInvoices::knihaFakturRules());
                               });
            celyZoznam = doklady_.has_value() || prve < kPrvychRiadkov;
        }
        setDBGridKnihaFaktur();
        nemameVzoznamDennikaDanuVysluPolozku = !hasRows();
        if (!celyZoznam)
            zvysokKnihy();
    } catch (const std::exception& e) {
        throw Exception(ui::failureText(e, location("createAdsTableKnihaFaktur")));
    }
}

bool TFVybratZKnihaFaktur::drzatPrveRiadky()
{
    // The work table of the book, made only with the whole book: a table
    // made anew compiles again every statement of the connection.
    auto* tabulka = new WorkTable(connection(), CGlobalVar::instance().getTempVybratKnihaFakturAdsTableName(),
                                  WorkTablesInvoices::knihaFakturColumns(), this);
    tabulka->setTextCollation(kTextCollation);
    std::optional<QVector<QVector<QVariant>>> riadky =
        tabulka->heldRows(dotazKnihy(true), WorkTablesInvoices::knihaFakturRules());
    bool ukazane = false;
    // A smaller book is whole: its table is made at once.
    if (riadky && (doklady_ || riadky->size() >= kPrvychRiadkov)) {
        AdsTableKnihaFaktur = tabulka;
        setDBGridKnihaFaktur(&*riadky, &ukazane);
    }
    if (!ukazane) {
        AdsTableKnihaFaktur = nullptr;
        delete tabulka;
        return false;
    }
    vPamati = true;
    celyZoznam = doklady_.has_value();
    return true;
}

db::Statement TFVybratZKnihaFaktur::dotazKnihy(bool prveRiadky) const
{
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString stare = CheckBox_StareFaktury->isChecked() ? QStringLiteral("(OldYear=True or OldYear=False)")
                                                             : QStringLiteral("( OldYear=False)");
    const QString kniha = QString::number(globalDennikCislo);
    // The documents a caller allows are read alone, not picked out of the
    // whole book.
    if (doklady_)
        return sql.getTbKnihaFakturDoklady(kniha, stare, globalZalohova, *doklady_);
    if (prveRiadky)
        return sql.getTbKnihaFakturKoniecKnihy(kniha, stare, globalZalohova, kPrvychRiadkov);
    return globalDennikCislo == 50 || globalDennikCislo == 52
        ? sql.getTbKnihaFakturByFakturDobropPrij(kniha, QString(), stare, globalZalohova, true)
        : sql.getTbKnihaFakturByFakturDobropVystav(kniha, QString(), stare, globalZalohova, true);
}

void TFVybratZKnihaFaktur::nacitatZvysok()
{
    if ((celyZoznam && !vPamati) || !AdsTableKnihaFaktur || !model())
        return;
    const ui::WaitCursor presypacie;
    // The row the user stands on stays current, the last row the last.
    const bool posledny = currentRow() == model()->rowCount() - 1;
    const QVariant id = currentValue(QStringLiteral("ID"));
    if (vPamati) {
        // The table is made with the whole book (or the documents allowed)
        // and takes the rows' place.
        const bool doplnena = !celyZoznam;
        vPamati = false;
        celyZoznam = true;
        worktable::guarded(worktable::Failure::ErrorBox, QStringLiteral("CControlTempTable.CreateAdsTableKnihaFaktur>> "),
                           [this] { AdsTableKnihaFaktur->create(); });
        worktable::guarded(worktable::Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableKnihaFaktur>> "),
                           [this] {
                               AdsTableKnihaFaktur->fillFrom(dotazKnihy(false), WorkTablesInvoices::knihaFakturRules());
                           });
        // In the order and with the filter choice shown: only the rows change.
        attachTable(connection(), AdsTableKnihaFaktur->tableName());
        model()->setDisplayFormats(AdsTableKnihaFaktur->displayFormats());
        Label_Filter->setText(QStringLiteral("Filter podľa:"));
        if (posledny && hasRows())
            showRow(model()->rowCount() - 1);
        else if (!id.isNull())
            locate(QStringLiteral("ID"), id);
        nemameVzoznamDennikaDanuVysluPolozku = !hasRows();
        if (doplnena)
            emit nacitane();
        return;
    }
    {
        db::Query query = sqlcmd::openQuery(connection(), dotazKnihy(false));
        AdsTableKnihaFaktur->reloadAbove(query, WorkTablesInvoices::knihaFakturRules(),
                                         std::numeric_limits<qint64>::min());
    }
    celyZoznam = true;
    refreshTable(id);
    if (posledny && hasRows())
        showRow(model()->rowCount() - 1);
    nemameVzoznamDennikaDanuVysluPolozku = !hasRows();
    emit nacitane();
}

void TFVybratZKnihaFaktur::setDBGridKnihaFaktur(QVector<QVector<QVariant>>* drzane, bool* ukazane)
{
    setColumns(stlpceKnihy(bitKnihy(globalDennikCislo)));
    // Held rows come in the first order with the attach itself.
    if (!drzane || currentOrder() > 0)
        chooseOrder(0);
    if (drzane) {
        *ukazane = attachHeldRows(connection(), AdsTableKnihaFaktur->tableName(), drzane_, std::move(*drzane));
        if (!*ukazane)
            return;
    } else {
        attachTable(connection(), AdsTableKnihaFaktur->tableName());
    }
    model()->setDisplayFormats(AdsTableKnihaFaktur->displayFormats());
    Label_Filter->setText(QStringLiteral("Filter podľa:"));
    if (ComboBox_FilterBy->currentIndex() != 0)
        ComboBox_FilterBy->setCurrentIndex(0);
}

void TFVybratZKnihaFaktur::releaseTable()
{
    worktable::releaseTable(AdsTableKnihaFaktur, CGlobalVar::instance().getvybratKnihaFakturIndexFileName());
}

void TFVybratZKnihaFaktur::ComboBox_FilterByChange(int index)
{
    if (index < 0 || index >= kVolby)
        return;
    Edit_Filter->clear();
    chooseOrder(index);
    Label_Filter->setText(QStringLiteral("Filter podľa:"));
}

db::Condition TFVybratZKnihaFaktur::filterCondition(const QString& typed) const
{
    db::Condition condition;
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    switch (ComboBox_FilterBy->currentIndex()) {
    case 0:
        condition.startsWithUpper(QStringLiteral("Cislo"), text);
        break;
    case 1:
        condition.startsWith(QStringLiteral("SumSDph"), text, false);
        break;
    case 2:
        condition.startsWith(QStringLiteral("VarSymb"), text, false);
        break;
    default:
        // The name anywhere, in any case; the text is bound and taken as it is.
        condition.containsUpper(QStringLiteral("Nazov"), text);
        break;
    }
    return condition;
}

void TFVybratZKnihaFaktur::vybrat()
{
    const int row = currentRow();
    if (row < 0)
        return;
    vybranyVarSymb = model()->value(row, QStringLiteral("VarSymb")).toString();
    vybraneID = model()->value(row, QStringLiteral("ID")).toInt();
    vybranaSumaBezDph = model()->value(row, QStringLiteral("SumBezDph")).toDouble();
    vybranaSumaSDph = model()->value(row, QStringLiteral("SumSDphFloat")).toDouble();
}

QColor TFVybratZKnihaFaktur::farbaRiadku(int row) const
{
    const ui::WorkTableModel* m = model();
    if (!m || row < 0 || row >= m->rowCount())
        return {};
    return m->value(row, QStringLiteral("OldYear")).toBool() ? kCervena : QColor();
}

bool TFVybratZKnihaFaktur::mayClose()
{
    // The box's state is kept for the next picker and the invoice book.
    guarded([this] { CSettings::writeBool(settings::StareUdajeKnihaFaktur, CheckBox_StareFaktury->isChecked()); },
            location("FormClose"));
    return true;
}
