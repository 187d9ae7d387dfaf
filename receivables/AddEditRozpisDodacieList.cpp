/*
 * Edits a delivery note with its header, partner and goods lines, and saves all of it in one
 * transaction. add, edit or vystavitZvyslejFakturi loads the note and copies its lines into a work
 * table and an untouched snapshot. The line commands change only the work table; the difference
 * from the snapshot decides both whether the note counts as changed and what the save writes. The
 * IČO governs the partner and, through it, whether the goods panel can be used. The work table is
 * also registered in CGlobalVar, and the result of a save is kept in statics that can be read
 * after the dialog is gone.
 */
#include "AddEditRozpisDodacieList.h"

#include "AddEditRozpisTovarDodaciList.h"
#include "CislovanieDokladovU.h"
#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "RozpisZmeny.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFObchodnePartnery.h"
#include "WorkTableModel.h"
#include "WorkTableMerge.h"
#include "WorkTableU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool s_ulozil = false;
// Not reset by the constructor, so it may still hold the id from an earlier dialog. It is
// meaningful only while s_ulozil is true.
int s_ulozeneId = 0;

// pripravitGrid reads the widths from this file and ulozitSirky writes them back, so both have to
// use the same name.
const QString kSirky = QStringLiteral("TbAddEditRozpisDodacieListColmunwidth.ini");

// The goods columns compared with the snapshot and saved.
const QStringList& stlpceRiadku()
{
    // Built on first use and then shared by reference. The write callback in ulozitUdaje reads the
    // goods fields by these names, so a new goods column needs an entry in both places.
    static const QStringList s{QStringLiteral("ID"),        QStringLiteral("DodacList_FK_PK"),
                               QStringLiteral("KodTovaru"), QStringLiteral("Nazov"),
                               QStringLiteral("Pocet"),     QStringLiteral("MernJedn"),
                               QStringLiteral("JednotkovaCena"), QStringLiteral("SadzbaDPH"),
                               QStringLiteral("SumaDPH")};
    return s;
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Gives 0 for empty, non-numeric or overflowing text: " 12 " gives 12, "x" gives 0. For the note's
// id 0 means a note not yet saved.
int cisloAleboNula(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString err(int code)
{
    return ui::formTexts().errorText(code);
}

} // namespace

// Builds and wires the widgets only. No note is loaded and no work table exists until add, edit or
// vystavitZvyslejFakturi is called.
TFFAddEditRozpisDodacieList::TFFAddEditRozpisDodacieList(QWidget* parent)
    : ui::EditorDialog(parent)
{
    // Reset for each dialog, otherwise one closed without saving would report the save of the
    // dialog before it.
    s_ulozil = false;
    setObjectName(QStringLiteral("FFAddEditRozpisDodacieList"));
    setWindowTitle(QStringLiteral("Dodací list - Editácia"));

    auto skupina = [this](const QString& titul) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(titul), Panel_Main);
        fieldsLayout()->addRow(l);
    };
    // Each exit check, then the goods panel as the IČO now stands.
    auto kontrola = [this](ui::FieldEdit** edit, std::function<bool(QWidget*)> check) {
        // The address of the member pointer is captured, not its value: this closure is built
        // before addEdit returns the widget that the member will hold. The check's result is kept
        // and returned, so refreshing the panel cannot change whether the field may be left.
        return [this, edit, check](QWidget* next) {
            const bool ok = check(next);
            vyhodnotitPanel(*edit);
            return ok;
        };
    };

    skupina(QStringLiteral("Dodací list"));
    Edit_Cislo = addEdit(QStringLiteral("Edit_Cislo"), QStringLiteral("Číslo:"), 50,
                         kontrola(&Edit_Cislo, [this](QWidget*) { return controllCislo(); }));
    // An empty date is checked too, because controllDatum fills in the current day for it.
    Edit_DatumVystav = addEdit(QStringLiteral("Edit_DatumVystav"), QStringLiteral("Dátum vystavenia:"), 10,
                               kontrola(&Edit_DatumVystav, [this](QWidget*) { return controllDatum(); }),
                               ui::FieldChecks::WhenEmpty::Check);
    Edit_DatumVystav->setValidator(new ui::DateValidator(Edit_DatumVystav));
    Edit_ZakCislo = addEdit(QStringLiteral("Edit_ZakCislo"), QStringLiteral("Zákaznícke číslo:"), 4,
                            kontrola(&Edit_ZakCislo, [this](QWidget*) { return controllZakCislo(); }));
    Edit_ZakCislo->setValidator(new ui::LimitValidator(Edit_ZakCislo, ui::LimitValidator::Chars::Digits, 4));

    skupina(QStringLiteral("Obchodný partner"));
    Edit_Ico = new ui::FieldEdit(Panel_Main);
    Edit_Ico->setObjectName(QStringLiteral("Edit_Ico"));
    Edit_Ico->setValidator(new ui::LimitValidator(Edit_Ico, ui::LimitValidator::Chars::Digits, 15));
    BitBtn1 = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // Click focus keeps the button out of the tab order, yet a click still makes it the next
    // widget, which the IČO exit check looks for.
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    auto* icoRiadok = new QHBoxLayout;
    icoRiadok->addWidget(Edit_Ico, 1);
    icoRiadok->addWidget(BitBtn1);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("IČO:"), Panel_Main), icoRiadok);
    checks().add(Edit_Ico, kontrola(&Edit_Ico, [this](QWidget* next) {
                     // The way to the picker passes unchecked.
                     if (next == BitBtn1)
                         return true;
                     // The format check comes first, as it also fills the number up to 8 digits
                     // for the lookup. When it fails the lookup is skipped, so the user gets one
                     // message and not two.
                     return controllIcoFormat() && selectObchPartByIco(true);
                 }));
    watch(Edit_Ico);

    // These fields show the partner found by the IČO. They are read-only and take no focus, so
    // their text changes only through zobrazitPartnera and vycistitPartnera.
    auto citane = [this](const char* name, const QString& label, int max) {
        ui::FieldEdit* e = addEdit(QString::fromLatin1(name), label, max);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    Edit_Nazov = citane("Edit_Nazov", QStringLiteral("Názov:"), 0);
    Edit_Dic = citane("Edit_Dic", QStringLiteral("DIČ:"), 15);
    Edit_DicDph = citane("Edit_DicDph", QStringLiteral("Dič-Dph:"), 17);
    Edit_Ulica = citane("Edit_Ulica", QStringLiteral("Ulica:"), 0);
    Edit_SupisneCislo = citane("Edit_SupisneCislo", QStringLiteral("Súpisné číslo:"), 0);
    Edit_OrientacneCislo = citane("Edit_OrientacneCislo", QStringLiteral("Orientačné čislo:"), 0);
    Edit_Psc = citane("Edit_Psc", QStringLiteral("PSČ:"), 0);
    Edit_Obec = citane("Edit_Obec", QStringLiteral("Sídlo:"), 0);

    // The goods lines.
    Panel_RozpisPoh = new QWidget(Panel_Main);
    Panel_RozpisPoh->setObjectName(QStringLiteral("Panel_RozpisPoh"));
    auto* panel = new QVBoxLayout(Panel_RozpisPoh);
    panel->setContentsMargins(0, 0, 0, 0);
    GroupBox_Faktur = new QGroupBox(QStringLiteral("Tovar"), Panel_RozpisPoh);
    GroupBox_Faktur->setObjectName(QStringLiteral("GroupBox_Faktur"));
    panel->addWidget(GroupBox_Faktur);
    auto* skupinaRiadkov = new QVBoxLayout(GroupBox_Faktur);
    DBGrid_RozpisFaktur = new ui::ListGrid(GroupBox_Faktur);
    DBGrid_RozpisFaktur->setObjectName(QStringLiteral("DBGrid_RozpisFaktur"));
    // The keyboard stays on the three buttons below, where eventFilter turns P, E and V into
    // clicks.
    DBGrid_RozpisFaktur->setFocusPolicy(Qt::NoFocus);
    DBGrid_RozpisFaktur->setEnterActivates(false);
    DBGrid_RozpisFaktur->setMinimumHeight(160);
    skupinaRiadkov->addWidget(DBGrid_RozpisFaktur);
    auto* tlacidla = new QHBoxLayout;
    auto tlacidlo = [this, tlacidla](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, GroupBox_Faktur);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        tlacidla->addWidget(b);
        return b;
    };
    BitBtn_PridatPoh = tlacidlo("BitBtn_PridatPoh", QStringLiteral("Pridať"));
    BitBtn_EditPoh = tlacidlo("BitBtn_EditPoh", QStringLiteral("Edit"));
    BitBtn_VymazatPoh = tlacidlo("BitBtn_VymazatPoh", QStringLiteral("Vymazať"));
    tlacidla->addStretch(1);
    skupinaRiadkov->addLayout(tlacidla);
    // Both need a line to work on. tlacidlaRiadkov enables them once the work table has one.
    BitBtn_EditPoh->setEnabled(false);
    BitBtn_VymazatPoh->setEnabled(false);
    fieldsLayout()->addRow(Panel_RozpisPoh);
    // Leads from the IČO straight to the goods buttons and on to the save, past the picker button
    // and the read-only partner fields.
    QWidget::setTabOrder(Edit_ZakCislo, Edit_Ico);
    QWidget::setTabOrder(Edit_Ico, BitBtn_PridatPoh);
    QWidget::setTabOrder(BitBtn_PridatPoh, BitBtn_EditPoh);
    QWidget::setTabOrder(BitBtn_EditPoh, BitBtn_VymazatPoh);
    QWidget::setTabOrder(BitBtn_VymazatPoh, BitBtn_Ulozit);

    auto prikaz = [this](QPushButton* b, void (TFFAddEditRozpisDodacieList::*command)(), const char* method) {
        // Captured by value, because the connection lives on after prikaz and the constructor have
        // returned. The method text serves only to name the place in an error.
        connect(b, &QPushButton::clicked, this, [this, command, method] {
            guarded([this, command] { (this->*command)(); }, location(method));
        });
    };
    prikaz(BitBtn_PridatPoh, &TFFAddEditRozpisDodacieList::pridatPoh, "BitBtn_PridatPohClick");
    prikaz(BitBtn_EditPoh, &TFFAddEditRozpisDodacieList::editPoh, "BitBtn_EditPohClick");
    prikaz(BitBtn_VymazatPoh, &TFFAddEditRozpisDodacieList::vymazatPoh, "BitBtn_VymazatPohClick");
    prikaz(BitBtn1, &TFFAddEditRozpisDodacieList::selectObchPart, "BitBtn1Click");
    // isEnabled is also false while the whole goods panel is disabled, so activating a row obeys
    // the same conditions as the Edit button.
    connect(DBGrid_RozpisFaktur, &ui::ListGrid::activatedRow, this, [this] {
        if (BitBtn_EditPoh->isEnabled())
            guarded([this] { editPoh(); }, location("DBGrid_RozpisFakturDblClick"));
    });
    // The widths are stored when the dialog finishes, while the grid still has its model. The
    // destructor would be too late, since uvolnitTabulky takes the model away.
    connect(this, &QDialog::finished, this, [this] { ulozitSirky(); });
    Edit_Ico->installEventFilter(this);
    for (QPushButton* b : {BitBtn_PridatPoh, BitBtn_EditPoh, BitBtn_VymazatPoh})
        b->installEventFilter(this);
    resize(760, 720);
}

TFFAddEditRozpisDodacieList::~TFFAddEditRozpisDodacieList()
{
    // Dropping the tables goes to the database and can throw. An exception leaving a destructor
    // would end the program.
    try {
        uvolnitTabulky();
    } catch (const std::exception&) {
        // The tables go with the connection.
    }
}

bool TFFAddEditRozpisDodacieList::getUlozil()
{
    return s_ulozil;
}

int TFFAddEditRozpisDodacieList::getUlozeneID()
{
    return s_ulozeneId;
}

// ---- opening --------------------------------------------------------------------------------------

void TFFAddEditRozpisDodacieList::nacitatId(const QString& parId, const QString& parObchPartn)
{
    // An empty partner gives -1, the mark for no partner used in the rest of the class. Any other
    // text goes through cisloAleboNula, so "17" gives 17 and "x" gives 0.
    globDodacieListId = cisloAleboNula(parId);
    globObchPartnFK = parObchPartn.trimmed().isEmpty() ? -1 : cisloAleboNula(parObchPartn);
}

void TFFAddEditRozpisDodacieList::vycistitHlavicku()
{
    for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Cislo), static_cast<QLineEdit*>(Edit_DatumVystav),
                         static_cast<QLineEdit*>(Edit_ZakCislo), static_cast<QLineEdit*>(Edit_Ico)})
        e->clear();
    // Edit_Ico is cleared in the loop above because vycistitPartnera leaves it alone.
    vycistitPartnera();
}

// Opens an empty header. With no IČO in it vyhodnotitPanel sets the partner to -1 and disables the
// goods panel, so lines can be entered only after an IČO has found its partner.
void TFFAddEditRozpisDodacieList::add(const QString& parId, const QString& parObchPartn)
{
    try {
        nacitatId(parId, parObchPartn);
        vycistitHlavicku();
        vyhodnotitPanel(nullptr);
        createTempTbRozpisFaktur();
        tlacidlaRiadkov();
        // Comes after the fields are filled and before the timer starts, so the loaded state is
        // what later changes are measured against.
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("add"));
    }
}

// Opens a note with the header values the caller passes in, while its lines are read from the
// database. The partner is shown by its id first, because that puts the IČO into the field from
// which vyhodnotitPanel then looks the partner up again.
void TFFAddEditRozpisDodacieList::edit(const QString& parId, const QString& parObchPartn, const QString& parCislo,
                                       const QString& parDatumVystavenia, const QString& parEditZakCisloText)
{
    try {
        nacitatId(parId, parObchPartn);
        vycistitHlavicku();
        zobrazitPartnera(CSQLCommand::instance().gettbObchPartByID(QString::number(globObchPartnFK)));
        Edit_Cislo->setText(parCislo);
        Edit_DatumVystav->setText(parDatumVystavenia);
        Edit_ZakCislo->setText(parEditZakCisloText);
        vyhodnotitPanel(nullptr);
        createTempTbRozpisFaktur();
        tlacidlaRiadkov();
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

// Fills the note from an invoice. The invoice's items are appended after createTempTbRozpisFaktur
// has taken the snapshot, so they differ from it and are written as new lines at the save.
void TFFAddEditRozpisDodacieList::vystavitZvyslejFakturi(const QString& parId, const QString& parFaktID)
{
    try {
        nacitatId(parId, QStringLiteral("-1"));
        vycistitHlavicku();
        // The header as it was before the invoice filled it: the partner
        // taken over counts as a change.
        setNewRecord(false);
        startChangeTimer();
        const CSQLCommand& sql = CSQLCommand::instance();
        const QVariant partner = sqlcmd::scalar(connection(), sql.getObchPartnKnihFaktur(parFaktID));
        createTempTbRozpisFaktur();
        // An invalid value copies nothing. A valid but NULL one still copies the items and leaves
        // just the partner empty, which keeps the goods panel disabled until an IČO is entered.
        if (partner.isValid()) {
            if (!partner.isNull())
                zobrazitPartnera(sql.gettbObchPartByID(partner.toString()));
            // Decides the goods code of each copied line: the item's Druh when the flag is set,
            // otherwise the fixed "00".
            const bool druh = CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco();
            db::Query polozky = sqlcmd::openQuery(connection(), sql.getJednotkyPreRozpisFaktury(parFaktID));
            // The lowest id is asked for once and then counted down locally. Three items copied
            // into an empty table get -1, -2 and -3.
            int id = dalsieNoveId();
            while (polozky.next()) {
                const SourceRow r(polozky);
                rozpis_->appendRow({{QStringLiteral("ID"), QString::number(id--)},
                                    {QStringLiteral("DodacList_FK_PK"), QString::number(globDodacieListId)},
                                    {QStringLiteral("KodTovaru"), druh ? r.text(QStringLiteral("Druh"))
                                                                       : QStringLiteral("00")},
                                    {QStringLiteral("Nazov"), r.text(QStringLiteral("NazovPolozky"))},
                                    {QStringLiteral("Pocet"), r.text(QStringLiteral("Mnozstvo"))},
                                    {QStringLiteral("MernJedn"), QStringLiteral("ks")},
                                    {QStringLiteral("JednotkovaCena"), r.text(QStringLiteral("JednotkovaCena"))},
                                    {QStringLiteral("SadzbaDPH"), r.text(QStringLiteral("SadzbaDPH"))},
                                    {QStringLiteral("SumaDPH"), r.text(QStringLiteral("SumaDPH"))}});
            }
            // appendRow fills the work table, not the grid's model, so the model has to read the
            // table again.
            obnovitGrid();
        }
        // Has to follow zobrazitPartnera, since the IČO it put into the field decides whether the
        // panel opens.
        vyhodnotitPanel(nullptr);
        zmenaRiadkov();
        tlacidlaRiadkov();
        Timer_ChangedRecordTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vystavitZvyslejFakturi"));
    }
}

// ---- the goods-line tables --------------------------------------------------------------------------

void TFFAddEditRozpisDodacieList::uvolnitTabulky()
{
    if (model_) {
        // The model reads the work table, so it is taken off the grid and deleted before the table
        // goes.
        DBGrid_RozpisFaktur->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    CGlobalVar& gv = CGlobalVar::instance();
    if (rozpis_) {
        // The global entry is cleared only while it still points to this dialog's table, so a
        // table registered since by someone else stays in place.
        if (gv.getAdsTableDodacieListRozpis() == rozpis_) {
            gv.destroyAdsTableDodacieListRozpis();
            gv.setAdsTableDodacieListRozpis(nullptr);
            gv.destroyAdsTableDodacieListRozpis();
        }
        worktable::releaseTable(rozpis_, indexFile_);
    }
    if (AdsTableDodacieListRozpisPovod) {
        AdsTableDodacieListRozpisPovod->drop();
        delete AdsTableDodacieListRozpisPovod;
        // The null pointer tells rozpisDodacieListChanged that there is nothing to compare, and
        // lets a second call of this method pass over the snapshot.
        AdsTableDodacieListRozpisPovod = nullptr;
    }
}

void TFFAddEditRozpisDodacieList::createTempTbRozpisFaktur()
{
    // Releases what an earlier call created, so the method can run more than once for one dialog.
    uvolnitTabulky();
    db::Connection& conn = connection();
    CControlTempTable& ctt = CControlTempTable::instance();
    CGlobalVar& gv = CGlobalVar::instance();
    const db::Statement riadky = CSQLCommand::instance().getSelectFromTbDodacieListRozpisDodacList_FK_PK(
        QString::number(globDodacieListId));
    const QString nazov = gv.getTempTbDodacieListRozpisAdsTableName();
    // A table of that name left behind would take the rows as its own.
    datamodule::dropWorkTable(conn, nazov);
    {
        // The inner block ends the reading query once its rows are in the work table, before the
        // copy below is made.
        db::Query q = sqlcmd::openQuery(conn, riadky);
        rozpis_ = ctt.CreateAdsTmpTbDodacieListRozpis(conn, this, nazov);
        ctt.setAdsTmpTbDodacieListRozpis(q, rozpis_);
    }
    // The snapshot is a copy of the lines as read, not a second read that a
    // save by another user could make differ from them.
    AdsTableDodacieListRozpisPovod = ctt.CreateAdsTmpTbDodacieListRozpis(
        conn, this, worktable::stampedName(QStringLiteral("#TempDodacieListRozpisPovod")));
    // SELECT * matches the columns by position, which works because both tables come from
    // CreateAdsTmpTbDodacieListRozpis. The copy is skipped when either table is not open.
    if (worktable::isOpen(rozpis_) && worktable::isOpen(AdsTableDodacieListRozpisPovod))
        conn.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                      .arg(AdsTableDodacieListRozpisPovod->sqlName(), rozpis_->sqlName()));
    gv.setAdsTableDodacieListRozpis(rozpis_);
    // Has to be set before pripravitGrid, which creates the index under this name. uvolnitTabulky
    // uses the same name to release the table.
    indexFile_ = worktable::stampedName(QStringLiteral("#TempDodacieListRozpis"));
    gv.setTmpTbDodacieListRozpisIndexFileName(indexFile_);
    pripravitGrid();
}

void TFFAddEditRozpisDodacieList::pripravitGrid()
{
    // The grid is ordered by KodTovaru, the field the index below is made on. A line whose code is
    // edited can therefore move to another row.
    const QList<ui::OrderTerm> poradie{{QStringLiteral("KodTovaru")}};
    rozpis_->addIndex(indexFile_, QStringLiteral("KodTovaru"), {QStringLiteral("KodTovaru")});
    model_ = new ui::WorkTableModel(rozpis_->connection(), rozpis_->tableName(), poradie, this);
    model_->setDisplayFormats(rozpis_->displayFormats());
    DBGrid_RozpisFaktur->setModel(model_);
    // One caption for each of the nine columns in table order, the hidden ones included. A changed
    // column order has to be followed here.
    CService::SetDBGridColumn({QStringLiteral("ID"), QStringLiteral("DodacList_FK_PK"), QStringLiteral("Kód tovaru"),
                               QStringLiteral("Názov torvau/ text"), QStringLiteral("Počet"),
                               QStringLiteral("Mern.jedn."), QStringLiteral("Jednotková cena"),
                               QStringLiteral("Sadzba DPH%"), QStringLiteral("Suma DPH")},
                              DBGrid_RozpisFaktur);
    const CGlobalVar& gv = CGlobalVar::instance();
    // For the two firms tested here the price and tax columns are hidden. Their values stay in the
    // work table and are saved like the others.
    const bool bezCien = gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        DBGrid_RozpisFaktur->setDesignWidth(c, DBGrid_RozpisFaktur->columnWidth(c));
        bool skryt = field == QLatin1String("ID") || field == QLatin1String("DodacList_FK_PK");
        if (bezCien)
            skryt = skryt || field == QLatin1String("JednotkovaCena") || field == QLatin1String("SadzbaDPH")
                 || field == QLatin1String("SumaDPH");
        DBGrid_RozpisFaktur->setColumnHidden(c, skryt);
        if (field == QLatin1String("Pocet") || field == QLatin1String("JednotkovaCena")
            || field == QLatin1String("SadzbaDPH") || field == QLatin1String("SumaDPH"))
            model_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Read after the loop has recorded the design widths, so that the user's stored widths do not
    // become the design widths.
    ui::readColumnWidths(DBGrid_RozpisFaktur, kSirky);
    obnovitGrid();
}

// Reads the work table again and selects the row with the given id. Without an id, or when it is
// no longer there, the first row is selected; an empty table leaves nothing selected.
void TFFAddEditRozpisDodacieList::obnovitGrid(const QVariant& idToShow)
{
    if (!model_)
        return;
    model_->select();
    int row = 0;
    if (idToShow.isValid()) {
        const int found = model_->locateValue(QStringLiteral("ID"), idToShow);
        if (found >= 0)
            row = found;
    }
    if (model_->rowCount() > 0) {
        // The current cell is put into the first visible column. ID and DodacList_FK_PK are
        // hidden, so this is normally column 2. The bound stops the search at the last column even
        // if all were hidden.
        int column = 0;
        while (column < model_->columnCount() - 1 && DBGrid_RozpisFaktur->isColumnHidden(column))
            ++column;
        DBGrid_RozpisFaktur->selectionModel()->setCurrentIndex(
            model_->index(qMin(row, model_->rowCount() - 1), column),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// Counts the rows of the work table itself, not of the model, so the answer does not depend on the
// grid having been refreshed.
void TFFAddEditRozpisDodacieList::tlacidlaRiadkov()
{
    const bool riadky = rozpis_ && rozpis_->rowCount() > 0;
    BitBtn_EditPoh->setEnabled(riadky);
    BitBtn_VymazatPoh->setEnabled(riadky);
}

void TFFAddEditRozpisDodacieList::zmenaRiadkov()
{
    // A changed line counts as a change of the note.
    setNewRecord(rozpisDodacieListChanged());
    Timer_ChangedRecordTimer();
}

bool TFFAddEditRozpisDodacieList::rozpisDodacieListChanged() const
{
    if (!rozpis_ || !AdsTableDodacieListRozpisPovod)
        return false;
    return rozpis::zmeneny(*rozpis_, *AdsTableDodacieListRozpisPovod, stlpceRiadku());
}

// Gives an unsaved line an id that cannot meet one from the database: new lines count down from
// -1. With ids 12 and 15 the result is -1, with 12 and -2 it is -3, and an empty table, whose MIN
// is NULL, gives -1. The save relies on the sign to tell new lines from stored ones.
int TFFAddEditRozpisDodacieList::dalsieNoveId() const
{
    const QVariant min = sqlcmd::scalar(rozpis_->connection(),
                                        {QStringLiteral("SELECT MIN(ID) FROM %1").arg(rozpis_->sqlName()), {}, {}});
    const int najmensie = min.isNull() ? 0 : min.toInt();
    return najmensie < 0 ? najmensie - 1 : -1;
}

// ---- line commands ------------------------------------------------------------------------------

void TFFAddEditRozpisDodacieList::pridatPoh()
{
    if (!rozpis_)
        return;
    // Taken before the editor opens, so the same id can be used afterwards to select the new line
    // in the grid.
    const int id = dalsieNoveId();
    bool ulozil = false;
    {
        // The result is read through a static method, so the block can end the editor before the
        // grid is refreshed.
        TFAddEditRozpisTovarDodaciList editor(this);
        editor.add(id, globDodacieListId);
        editor.execModal();
        ulozil = TFAddEditRozpisTovarDodaciList::getUlozil();
    }
    if (ulozil) {
        obnovitGrid(id);
        zmenaRiadkov();
    }
    tlacidlaRiadkov();
}

void TFFAddEditRozpisDodacieList::editPoh()
{
    if (!model_ || model_->rowCount() == 0)
        return;
    // With no current row the index gives -1, and the first row is taken instead. The check above
    // guarantees that there is one.
    const int row = qMax(0, DBGrid_RozpisFaktur->currentIndex().row());
    auto text = [this, row](const char* field) {
        const QVariant v = model_->value(row, QString::fromLatin1(field));
        return v.isNull() ? QString() : v.toString();
    };
    // The id is kept because a changed goods code can move the line. obnovitGrid finds it again by
    // the id, not by the row number.
    const QVariant id = model_->value(row, QStringLiteral("ID"));
    bool ulozil = false;
    {
        TFAddEditRozpisTovarDodaciList editor(this);
        editor.edit(id.toInt(), globDodacieListId, text("KodTovaru"), text("Nazov"), text("Pocet"),
                    text("MernJedn"), text("JednotkovaCena"), text("SadzbaDPH"), text("SumaDPH"));
        editor.execModal();
        ulozil = TFAddEditRozpisTovarDodaciList::getUlozil();
    }
    if (ulozil) {
        obnovitGrid(id);
        zmenaRiadkov();
    }
    tlacidlaRiadkov();
}

void TFFAddEditRozpisDodacieList::vymazatPoh()
{
    if (!model_ || model_->rowCount() == 0)
        return;
    const ui::Answer a = ui::MessageService::instance().question(this, windowTitle(),
                                                                 ui::formTexts().confirmationText(5));
    if (a != ui::Answer::Yes)
        return;
    const int row = qMax(0, DBGrid_RozpisFaktur->currentIndex().row());
    const QVariant id = model_->value(row, QStringLiteral("ID"));
    // The next row, or the one before it at the end.
    QVariant dalsi;
    // Chosen before the delete, while the neighbours can still be read. With three rows, deleting
    // row 0 selects the old row 1 and deleting row 2 selects row 1. Deleting a sole row leaves the
    // value invalid, and the empty grid selects nothing.
    if (row + 1 < model_->rowCount())
        dalsi = model_->value(row + 1, QStringLiteral("ID"));
    else if (row > 0)
        dalsi = model_->value(row - 1, QStringLiteral("ID"));
    // Only the work table: the database row goes at the save.
    db::Query q(rozpis_->connection(), QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(rozpis_->sqlName()));
    q.bindAll(QVariantList{id});
    q.execute();
    obnovitGrid(dalsi);
    // Deleting a line that was added in this dialog and not saved can bring the table back to the
    // snapshot, so the change mark is worked out anew.
    zmenaRiadkov();
    tlacidlaRiadkov();
}

// ---- partner --------------------------------------------------------------------------------------

bool TFFAddEditRozpisDodacieList::zobrazitPartnera(const db::Statement& statement)
{
    // Shows the first partner the statement returns and keeps its id for the save. With no row, or
    // an id that is NULL or not above 0, it returns false and leaves both the fields and
    // globObchPartnFK as they were; clearing them is up to the caller.
    db::Query q = sqlcmd::openQuery(connection(), statement);
    if (!q.next())
        return false;
    const int id = q.isNull(QStringLiteral("ID")) ? 0 : q.asInt(QStringLiteral("ID"));
    if (id <= 0)
        return false;
    globObchPartnFK = id;
    const std::pair<QLineEdit*, const char*> polia[] = {
        {Edit_Nazov, "Nazov"},   {Edit_Ico, "Ico"},     {Edit_Dic, "Dic"},
        {Edit_DicDph, "DicDph"}, {Edit_Ulica, "Ulica"}, {Edit_OrientacneCislo, "OrientacneCislo"},
        {Edit_SupisneCislo, "SupisneCislo"}, {Edit_Psc, "Psc"}, {Edit_Obec, "Obec"}};
    for (const auto& [edit, stlpec] : polia)
        edit->setText(q.asString(QString::fromLatin1(stlpec)));
    return true;
}

// Leaves Edit_Ico as typed, so after a failed lookup the user can correct the number and need not
// enter it again.
void TFFAddEditRozpisDodacieList::vycistitPartnera()
{
    for (QLineEdit* e : {Edit_Nazov, Edit_Dic, Edit_DicDph, Edit_Ulica, Edit_OrientacneCislo, Edit_SupisneCislo,
                         Edit_Psc, Edit_Obec})
        e->clear();
}

// Finds the partner by the number in the field. With sHlasenim a failure shows error 26 and marks
// the field; without it the method stays silent, which vyhodnotitPanel needs because it runs after
// each field check.
bool TFFAddEditRozpisDodacieList::selectObchPartByIco(bool sHlasenim)
{
    const QString ico = Edit_Ico->text();
    if (!ico.isEmpty() && CService::IsDigit(ico)
        && zobrazitPartnera(CSQLCommand::instance().gettbObchPartByIco(ico))) {
        // Takes away the failure mark of an earlier attempt, choosing the look by whether the
        // field has the focus at the moment.
        ui::FieldChecks::setEditState(Edit_Ico, Edit_Ico->hasFocus() ? ui::FieldEdit::State::Focused
                                                                     : ui::FieldEdit::State::Normal);
        return true;
    }
    // No partner has the IČO: none is saved with it.
    globObchPartnFK = -1;
    vycistitPartnera();
    if (sHlasenim)
        return chyba(Edit_Ico, err(26) + QStringLiteral("!!"), QStringLiteral("026"));
    return false;
}

void TFFAddEditRozpisDodacieList::selectObchPart()
{
    {
        TFObchodnePartnery picker(this);
        picker.selectModeF();
        picker.setIco(Edit_Ico->text());
        picker.execModal(this);
    }
    // -1 means nothing was picked, and the partner shown before then stays. The id is static, so
    // it can be read after the picker is gone.
    const int vybrane = TFObchodnePartnery::getSelectedID();
    if (vybrane != -1)
        zobrazitPartnera(CSQLCommand::instance().gettbObchPartByID(QString::number(vybrane)));
    vyhodnotitPanel(nullptr);
    // Run at once so that the state of the save button is up to date when it is tested below.
    Timer_ChangedRecordTimer();
    if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
}

// Brings the goods panel and the partner in line with the IČO. A numeric one is filled with zeros
// to 8 characters and looked up silently; an empty or non-numeric one drops the partner. The panel
// is open only while a partner is found.
void TFFAddEditRozpisDodacieList::vyhodnotitPanel(QWidget* odkial)
{
    const bool predtym = Panel_RozpisPoh->isEnabled();
    const QString ico = Edit_Ico->text().trimmed();
    bool povolit = false;
    if (!ico.isEmpty() && CService::IsDigit(ico)) {
        Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), ico, 8));
        povolit = selectObchPartByIco(false);
    } else {
        globObchPartnFK = -1;
        vycistitPartnera();
    }
    Panel_RozpisPoh->setEnabled(povolit);
    // The focus moves to Pridať only when the panel has just opened and the call came from the IČO
    // field. Callers that pass nullptr and the checks of other fields leave the focus where it is.
    if (povolit && !predtym && odkial == Edit_Ico)
        BitBtn_PridatPoh->setFocus(Qt::OtherFocusReason);
}

// ---- checks ---------------------------------------------------------------------------------------

bool TFFAddEditRozpisDodacieList::chyba(QLineEdit* edit, const QString& text, const QString& code)
{
    // The message box takes the focus while it is open, so the field gets the focus and its
    // failure mark after the box has closed. The result is false in each case, which lets a check
    // end with "return chyba(...)". edit may be null.
    ui::formTexts().showErrorBox(this, text, code);
    if (edit) {
        edit->setFocus(Qt::OtherFocusReason);
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
    }
    return false;
}

bool TFFAddEditRozpisDodacieList::controllCislo()
{
    const QString cislo = Edit_Cislo->text();
    if (cislo.trimmed().isEmpty())
        return chyba(Edit_Cislo, QStringLiteral("Číslo: ") + err(1) + QStringLiteral(" a ") + err(8)
                                     + QStringLiteral("!!"),
                     QStringLiteral("001"));
    // The note's own id is passed along so that its stored number does not count as a clash. The
    // lookup uses the text as typed; only the test for emptiness trims it.
    const QVariant ine = sqlcmd::scalar(
        connection(), CSQLCommand::instance().getTbDodacListByCislo(cislo, QString::number(globDodacieListId)));
    if (ine.isValid() && !ine.isNull()) {
        // A number found free before was taken by another user meanwhile.
        if (cislo == overeneCislo_)
            return odmietnutMedzitym(cislovanie::dalsiVolnyText(connection(), cislovanie::dodaciList(), cislo,
                                                                globDodacieListId > 0 ? globDodacieListId : 0));
        return chyba(Edit_Cislo, QStringLiteral("Číslo: ") + err(15) + QStringLiteral("!!"), QStringLiteral("015"));
    }
    // Remembered so that a later clash on the same number can be told from a wrong entry. A number
    // that fails at its first check gets plain error 15, one that passed before gets a proposal.
    overeneCislo_ = cislo;
    return true;
}

bool TFFAddEditRozpisDodacieList::odmietnutMedzitym(const QString& navrh)
{
    // Puts the proposal into the field and records it as checked. If it is taken as well by the
    // next attempt, controllCislo makes another proposal. Returns false through chyba, so the save
    // does not go on.
    Edit_Cislo->setText(navrh);
    overeneCislo_ = navrh;
    return chyba(Edit_Cislo,
                 QStringLiteral("Číslo: ") + err(15) + QStringLiteral("!! ") + cislovanie::medzitymCislo(navrh),
                 QStringLiteral("015"));
}

bool TFFAddEditRozpisDodacieList::controllDatum()
{
    QString text = Edit_DatumVystav->text().trimmed();
    // Commas are accepted in place of dots, so 5,3 is read as 5.3.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QDate dnes = CGlobalVar::instance().today();
    bool ok = false;
    try {
        // An empty field stands for today: on the 9th it becomes "9", which is then completed like
        // a day typed by the user.
        if (text.isEmpty())
            text = QString::number(dnes.day());
        // Text under 10 characters, the length of dd.MM.yyyy, is completed by
        // getUctovObdobDateInStr. Longer text goes to the checks below unchanged.
        if (text.size() < 10)
            text = CService::getUctovObdobDateInStr(text);
        ok = !text.isEmpty() && CService::IsDateFormatEqualsWithSysDateFormat(text) && CService::isValidDate(text);
    } catch (const platform::PlainException&) {
        // A day the month lacks.
        ok = false;
    }
    if (!ok)
        return chyba(Edit_DatumVystav,
                     QStringLiteral("Dátum: ") + err(4) + dnes.toString(QStringLiteral("dd.MM.yyyy"))
                         + QStringLiteral(" "),
                     QStringLiteral("004"));
    // The completed date goes back into the field, because the save takes the text from there.
    Edit_DatumVystav->setText(text);
    return true;
}

bool TFFAddEditRozpisDodacieList::controllZakCislo()
{
    // The number is filled with zeros to 4 characters and written back, so the save stores the
    // filled form.
    const QString text = Edit_ZakCislo->text().trimmed();
    if (text.isEmpty() || !CService::IsDigit(text))
        return chyba(Edit_ZakCislo, QStringLiteral("Zák.číslo: ") + err(1) + QStringLiteral(" a ") + err(8)
                                        + QStringLiteral("!!"),
                     QStringLiteral("001"));
    Edit_ZakCislo->setText(CService::fillOustartText(QStringLiteral("0"), text, 4));
    return true;
}

bool TFFAddEditRozpisDodacieList::controllIcoFormat()
{
    // Changes the field only when its text is numeric, so a rejected entry stays as the user typed
    // it. It does not look for a partner; that is left to selectObchPartByIco.
    const QString text = Edit_Ico->text().trimmed();
    if (text.isEmpty() || !CService::IsDigit(text))
        return chyba(Edit_Ico, QStringLiteral("IČO: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"));
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), text, 8));
    return true;
}

bool TFFAddEditRozpisDodacieList::controllRozpis()
{
    if (rozpis_ && rozpis_->rowCount() > 0)
        return true;
    // No input field is at fault, so the box is shown without chyba. The focus goes to Pridať only
    // if the panel is enabled, as a disabled button cannot take it.
    ui::formTexts().showErrorBox(this, QStringLiteral("Rozpis: ") + err(1) + QStringLiteral("!!"),
                                 QStringLiteral("001"));
    if (Panel_RozpisPoh->isEnabled())
        BitBtn_PridatPoh->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFFAddEditRozpisDodacieList::controllBeforePost()
{
    // Repeats the field checks, since the exit checks may not have run for a field that was not
    // visited. The first failure ends the chain, so a single message appears and the focus goes to
    // that field.
    const bool ok = controllCislo() && controllDatum() && controllZakCislo() && controllIcoFormat()
                 && selectObchPartByIco(true);
    vyhodnotitPanel(nullptr);
    // The lines are checked only when the header passed, after the panel has been brought up to
    // date.
    return ok && controllRozpis();
}

// ---- the save ------------------------------------------------------------------------------------------

bool TFFAddEditRozpisDodacieList::ulozitUdaje()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        db::Connection& conn = connection();
        TDM_AdsConn& dm = TDM_AdsConn::instance();
        // An id of 0 or below marks a note that has no database row yet.
        const bool nova = globDodacieListId <= 0;
        int id = globDodacieListId;
        // Set inside the transaction but shown after it, so that no message box keeps the
        // transaction open while the user reads it.
        QString navrh;
        {
            db::Transaction tx(conn);
            // The number once more, where the write sees every other user's save.
            if (cislovanie::drzitel(conn, cislovanie::dodaciList(), Edit_Cislo->text(), nova ? 0 : id)) {
                // The transaction is left without a commit here. A note that already exists passes
                // its own id, so its own number does not stand in the way of the search.
                navrh = cislovanie::dalsiVolnyText(conn, cislovanie::dodaciList(), Edit_Cislo->text(),
                                                   nova ? 0 : id);
            } else {
                const db::Statement hlavicka = sql.getInsertIntoTbDodacList(
                    nova ? QString() : QString::number(id), Edit_Cislo->text(), QString::number(globObchPartnFK),
                    Edit_DatumVystav->text(), Edit_ZakCislo->text());
                dm.adsConnExecute2(hlavicka);
                // Has to be read right after the header is inserted, because the inserts of the
                // lines below would change the last row id.
                if (nova)
                    id = int(conn.lastInsertRowId());
                const QString idText = QString::number(id);
                // Compares the work table with the snapshot, writes changed and new lines through
                // the first callback and deletes removed ones through the second. A line with an
                // id of 0 or below is sent without an id, as a new row. The note's id comes from
                // idText and not from the line, because lines of a new note still carry the 0 they
                // were created with.
                rozpis::zapisatZmeny(
                    conn, *rozpis_, *AdsTableDodacieListRozpisPovod, stlpceRiadku(),
                    [&](const SourceRow& r, qint64 riadokId) {
                        auto t = [&r](const char* c) { return r.text(QString::fromLatin1(c)); };
                        dm.adsConnExecute2(sql.getInsertIntoTbDodacListRozpis(
                            riadokId > 0 ? QString::number(riadokId) : QString(), idText, t("KodTovaru"),
                            t("Nazov"), t("Pocet"), t("MernJedn"), t("JednotkovaCena"), t("SadzbaDPH"),
                            t("SumaDPH")));
                    },
                    [&](const QString& riadokId) { dm.adsConnExecute2(sql.getDeleteTbDodacListRozpis(riadokId)); });
                tx.commit();
            }
        }
        // Nothing is written; the next "Uložiť" saves under the number proposed.
        if (!navrh.isEmpty())
            return odmietnutMedzitym(navrh);
        // Taken over only after the commit. After a failure the dialog still holds the old id, so
        // the next attempt treats a new note as new.
        globDodacieListId = id;
        s_ulozeneId = id;
        s_ulozil = true;
        return true;
    } catch (const std::exception& e) {
        // Nothing was written; the editor stays open with what the user typed.
        ui::formTexts().showErrorBox(this, wrappedMessage(e, location("ulozitUdaje")), QStringLiteral("???"));
        // s_ulozil is not touched, so a caller reading it afterwards does not take the failed
        // attempt for a save.
        return false;
    }
}

// ---- keys and closing ------------------------------------------------------------------------------

bool TFFAddEditRozpisDodacieList::eventFilter(QObject* watched, QEvent* event)
{
    // In the goods group P, E and V work its buttons.
    if (event->type() == QEvent::KeyPress
        && (watched == BitBtn_PridatPoh || watched == BitBtn_EditPoh || watched == BitBtn_VymazatPoh)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QPushButton* button = key->key() == Qt::Key_P   ? BitBtn_PridatPoh
                              : key->key() == Qt::Key_E ? BitBtn_EditPoh
                              : key->key() == Qt::Key_V ? BitBtn_VymazatPoh
                                                        : nullptr;
        // Combinations with Ctrl or Alt are let through, so they keep their usual meaning.
        if (button && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (button->isEnabled())
                button->click();
            // The key counts as handled even when its button is disabled, so it goes no further
            // and simply does nothing.
            return true;
        }
    }
    if (watched == Edit_Ico && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in an empty IČO field opens the partner picker, and the key is used up by that.
        // With text in the field Enter goes on to the base class.
        if (enter && Edit_Ico->text().trimmed().isEmpty()) {
            guarded([this] { selectObchPart(); }, location("Edit_IcoKeyDown"));
            return true;
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

void TFFAddEditRozpisDodacieList::ulozitSirky()
{
    // Without a model the grid has no columns, and writing would replace the stored widths with
    // nothing useful.
    if (!model_)
        return;
    try {
        ui::writeColumnWidths(DBGrid_RozpisFaktur, kSirky);
    } catch (const std::exception&) {
        // The widths are a convenience; a file that cannot be written keeps the old ones.
    }
}
