/*
 * Edits one offset of a partner's receivables against payables: its number, its partner and two
 * lists of lines. Both lists run through the same functions, each with a Strana that holds its
 * widgets, book number and tables. add() or edit() must come first, as they read the stored lines
 * into a work table and take a copy of it. The line commands then work on the work table, and its
 * difference from the copy decides whether a side counts as changed and what the save writes. The
 * save judges and writes everything in one transaction and leaves its outcome in two statics that
 * outlive the dialog.
 */
#include "AddEditVzajomZapocRozpis.h"

#include "AddEditVzjZpPohZav.h"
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
#include "UsersConsolWindowTextU.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QDate>
#include <QFormLayout>
#include <QMap>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kept outside the object so that the caller can ask for the outcome after the dialog is gone. The
// constructor clears it, so opening another editor of this kind forgets the result of the one
// before.
bool s_ulozil = false;
// Not cleared by the constructor: it keeps the ID of the last successful save, so it speaks of the
// latest editor only while s_ulozil is true.
int s_ulozeneId = 0;

// The line columns compared with the copy as loaded and saved.
const QStringList& stlpceRiadku()
{
    // One list serves both rozpisChanged() and zapisatStranu(), so the lines that count as changed
    // and the lines written are judged by the same columns. A column left out would change without
    // the side being marked.
    static const QStringList s{QStringLiteral("ID"),          QStringLiteral("VzajomZapoc_FK_PK"),
                               QStringLiteral("Fakt_FK"),     QStringLiteral("DennikCislo"),
                               QStringLiteral("Cislo"),       QStringLiteral("DatumVystav"),
                               QStringLiteral("VarSymb"),     QStringLiteral("SumSDph"),
                               QStringLiteral("Zapocitane")};
    return s;
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Text that is empty, not a whole number or too large for an int gives 0: " 12 " is 12, "12a" is
// 0. For the offset's ID, 0 means a new one.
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

// A total as the editor shows it; what is not a number counts as 0.
QString suma(const QString& text)
{
    const QString t = CService::desatinnyTextZaokruhleny(text.trimmed(), 2);
    return t.isEmpty() ? QStringLiteral("0.00") : t;
}

} // namespace

// Builds only the window. The tables and the grid models do not exist until add() or edit() runs,
// which is why the line functions test their pointers first.
TFVzajomZapocRozpis::TFVzajomZapocRozpis(QWidget* parent)
    : ui::EditorDialog(parent)
{
    s_ulozil = false;
    setObjectName(QStringLiteral("FVzajomZapocRozpis"));
    setWindowTitle(QStringLiteral("Vzájomný zápočet pohľadávok a záväzkov - Editácia"));
    // Set before the widgets are built, as vytvoritStranu() takes the group's title from here. The
    // book number later selects the lines read, is stored with each line written and decides which
    // invoices the side accepts.
    poh_.kniha = QStringLiteral("51");
    poh_.nadpis = QStringLiteral("Pohľadávky");
    poh_.sirky = QStringLiteral("TbRozpisPohlColmunwidth.ini");
    zav_.kniha = QStringLiteral("50");
    zav_.nadpis = QStringLiteral("Záväzky");
    zav_.sirky = QStringLiteral("TbRozpisZavColmunwidth.ini");

    auto skupina = [this](const QString& titul) {
        fieldsLayout()->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(titul), Panel_Main));
    };
    skupina(QStringLiteral("Vzájomný zápočet"));
    // The check also runs on an empty field, which controllCislo() refuses. Its result is kept
    // aside so that the panels are judged again even when the number is refused.
    Edit_Cislo = addEdit(QStringLiteral("Edit_Cislo"), QStringLiteral("Číslo:"), 10, [this](QWidget*) {
        const bool ok = controllCislo();
        vyhodnotitPanely();
        return ok;
    }, ui::FieldChecks::WhenEmpty::Check);
    Edit_Cislo->setValidator(new ui::LimitValidator(Edit_Cislo, ui::LimitValidator::Chars::Digits, 10));

    skupina(QStringLiteral("Obchodný partner"));
    Edit_Ico = new ui::FieldEdit(Panel_Main);
    Edit_Ico->setObjectName(QStringLiteral("Edit_Ico"));
    Edit_Ico->setValidator(new ui::LimitValidator(Edit_Ico, ui::LimitValidator::Chars::Digits, 15));
    BitBtn1 = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // With click focus the button becomes the next widget when it is clicked, which the leave
    // check of the IČO needs to recognise it; the Tab key passes it by.
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    auto* icoRiadok = new QHBoxLayout;
    icoRiadok->addWidget(Edit_Ico, 1);
    icoRiadok->addWidget(BitBtn1);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("IČO:"), Panel_Main), icoRiadok);
    // Leaving the IČO looks the partner up, as Enter does; the way to the
    // picker passes unchecked.
    checks().add(Edit_Ico, [this](QWidget* next) {
        // The order matters. The way to the picker is let through first, then controllIcoFormat()
        // brings the text to its full form, and only then can partnerRiadkov() compare it with the
        // partner shown. The database is asked only when the two differ.
        const bool ok = next == BitBtn1 || (controllIcoFormat() && (partnerRiadkov() > 0 || selectObchPartByIco()));
        vyhodnotitPanely();
        vyhodnotitZmenu();
        return ok;
    }, ui::FieldChecks::WhenEmpty::Check);

    // These fields describe the partner and are filled from its record alone, so they are
    // read-only; the user changes them by choosing another partner.
    auto citane = [this](const char* name, const QString& label) {
        auto* e = new ui::FieldEdit(Panel_Main);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        fieldsLayout()->addRow(new QLabel(label, Panel_Main), e);
        return e;
    };
    Edit_Nazov = citane("Edit_Nazov", QStringLiteral("Názov:"));
    Edit_Dic = citane("Edit_Dic", QStringLiteral("DIČ:"));
    Edit_DicDph = citane("Edit_DicDph", QStringLiteral("Dič-Dph:"));
    Edit_Ulica = citane("Edit_Ulica", QStringLiteral("Ulica:"));
    Edit_SupisneCislo = citane("Edit_SupisneCislo", QStringLiteral("Supisné číslo:"));
    Edit_OrientacneCislo = citane("Edit_OrientacneCislo", QStringLiteral("Orientačné čislo:"));
    Edit_Psc = citane("Edit_Psc", QStringLiteral("PSČ:"));
    Edit_Obec = citane("Edit_Obec", QStringLiteral("Sídlo:"));

    auto* strany = new QHBoxLayout;
    strany->addWidget(vytvoritStranu(poh_, "Panel_RozpisPoh", Panel_RozpisPoh, "GroupBox_Poh", GroupBox_Poh,
                                     "DBGrid_RozpisPoh", "BitBtn_PridatPoh", "BitBtn_EditPoh", "BitBtn_VymazatPoh",
                                     "Edit_CelkomPoh", QStringLiteral("Celkom započítané:")));
    strany->addWidget(vytvoritStranu(zav_, "Panel_RozpisZav", Panel_RozpisZav, "GroupBox_Zav", GroupBox_Zav,
                                     "DBGrid_RozpisZav", "BitBtn_PridatZav", "BitBtn_EditZav", "BitBtn_VymazatZav",
                                     "Edit_CelkomZav", QStringLiteral("Celkom započítané::")));
    fieldsLayout()->addRow(strany);
    // The public members are second names for the widgets of the two sides, so they can be taken
    // only after vytvoritStranu() has created them. Qt's parent widgets own the objects, and
    // neither pointer may delete them.
    DBGrid_RozpisPoh = poh_.grid;
    BitBtn_PridatPoh = poh_.pridat;
    BitBtn_EditPoh = poh_.edit;
    BitBtn_VymazatPoh = poh_.vymazat;
    Edit_CelkomPoh = poh_.celkom;
    DBGrid_RozpisZav = zav_.grid;
    BitBtn_PridatZav = zav_.pridat;
    BitBtn_EditZav = zav_.edit;
    BitBtn_VymazatZav = zav_.vymazat;
    Edit_CelkomZav = zav_.celkom;

    // Each call continues where the one before ended, which makes a single chain from the number
    // through both sides to the save button. A pair moved out of order would break it.
    QWidget::setTabOrder(Edit_Cislo, Edit_Ico);
    QWidget::setTabOrder(Edit_Ico, DBGrid_RozpisPoh);
    QWidget::setTabOrder(DBGrid_RozpisPoh, BitBtn_PridatPoh);
    QWidget::setTabOrder(BitBtn_PridatPoh, BitBtn_EditPoh);
    QWidget::setTabOrder(BitBtn_EditPoh, BitBtn_VymazatPoh);
    QWidget::setTabOrder(BitBtn_VymazatPoh, DBGrid_RozpisZav);
    QWidget::setTabOrder(DBGrid_RozpisZav, BitBtn_PridatZav);
    QWidget::setTabOrder(BitBtn_PridatZav, BitBtn_EditZav);
    QWidget::setTabOrder(BitBtn_EditZav, BitBtn_VymazatZav);
    QWidget::setTabOrder(BitBtn_VymazatZav, BitBtn_Ulozit);

    // Every command can throw, and Qt does not support an exception leaving a slot, so the call
    // goes through guarded(). The name passed along marks the place in an error message.
    auto prikaz = [this](QPushButton* b, void (TFVzajomZapocRozpis::*command)(), const char* method) {
        connect(b, &QPushButton::clicked, this, [this, command, method] {
            guarded([this, command] { (this->*command)(); }, location(method));
        });
    };
    prikaz(BitBtn_PridatPoh, &TFVzajomZapocRozpis::pridat, "BitBtn_PridatPohClick");
    prikaz(BitBtn_EditPoh, &TFVzajomZapocRozpis::editPoh, "BitBtn_EditPohClick");
    prikaz(BitBtn_VymazatPoh, &TFVzajomZapocRozpis::deletePoh, "BitBtn_VymazatPohClick");
    prikaz(BitBtn_PridatZav, &TFVzajomZapocRozpis::pridatZav, "BitBtn_PridatZavClick");
    prikaz(BitBtn_EditZav, &TFVzajomZapocRozpis::editZav, "BitBtn_EditZavClick");
    prikaz(BitBtn_VymazatZav, &TFVzajomZapocRozpis::deleteZav, "BitBtn_VymazatZavClick");
    prikaz(BitBtn1, &TFVzajomZapocRozpis::selectObchPart, "BitBtn1Click");
    // The activation comes from the grid and knows nothing of the button, so its state is asked
    // here; otherwise a double click would edit where the button is disabled.
    connect(DBGrid_RozpisPoh, &ui::ListGrid::activatedRow, this, [this] {
        if (BitBtn_EditPoh->isEnabled())
            guarded([this] { editPoh(); }, location("DBGrid_RozpisPohDblClick"));
    });
    connect(DBGrid_RozpisZav, &ui::ListGrid::activatedRow, this, [this] {
        if (BitBtn_EditZav->isEnabled())
            guarded([this] { editZav(); }, location("DBGrid_RozpisZavDblClick"));
    });
    // Fires for text set by the program too, not only for typing. While zobrazitPartnera() fills
    // the fields one by one, the change is judged once against the old texts, and the judgement at
    // its end puts that right.
    connect(Edit_Ico, &QLineEdit::textChanged, this, [this] {
        vyhodnotitPanely();
        vyhodnotitZmenu();
    });
    // Done when the dialog closes and not in the destructor: ulozitSirky() needs the models, and
    // the destructor releases them.
    connect(this, &QDialog::finished, this, [this] { ulozitSirky(); });
    Edit_Ico->installEventFilter(this);
    // The casts give the list one element type, as the grid and the buttons are of different
    // classes. The filter serves the letter keys and Delete in eventFilter().
    for (QWidget* w : {static_cast<QWidget*>(DBGrid_RozpisPoh), static_cast<QWidget*>(BitBtn_PridatPoh),
                       static_cast<QWidget*>(BitBtn_EditPoh), static_cast<QWidget*>(BitBtn_VymazatPoh),
                       static_cast<QWidget*>(DBGrid_RozpisZav), static_cast<QWidget*>(BitBtn_PridatZav),
                       static_cast<QWidget*>(BitBtn_EditZav), static_cast<QWidget*>(BitBtn_VymazatZav)})
        w->installEventFilter(this);
    resize(1100, 760);
}

// Builds one side and returns its panel for the caller's layout. The panel and the group go out
// through the reference parameters, the grid, the buttons and the total through the Strana, whose
// heading must already be set.
QWidget* TFVzajomZapocRozpis::vytvoritStranu(Strana& s, const char* panel, QWidget*& panelOut, const char* group,
                                             QGroupBox*& groupOut, const char* grid, const char* pridat,
                                             const char* edit, const char* vymazat, const char* celkom,
                                             const QString& celkomPopis)
{
    panelOut = new QWidget(Panel_Main);
    panelOut->setObjectName(QString::fromLatin1(panel));
    auto* l = new QVBoxLayout(panelOut);
    l->setContentsMargins(0, 0, 0, 0);
    groupOut = new QGroupBox(s.nadpis, panelOut);
    groupOut->setObjectName(QString::fromLatin1(group));
    l->addWidget(groupOut);
    auto* g = new QVBoxLayout(groupOut);
    s.grid = new ui::ListGrid(groupOut);
    s.grid->setObjectName(QString::fromLatin1(grid));
    s.grid->setMinimumHeight(200);
    g->addWidget(s.grid);
    auto* tl = new QHBoxLayout;
    auto tlacidlo = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, groupOut);
        b->setObjectName(QString::fromLatin1(name));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed in
        // the window could then trigger a line command.
        b->setAutoDefault(false);
        tl->addWidget(b);
        return b;
    };
    s.pridat = tlacidlo(pridat, QStringLiteral("Pridať"));
    s.edit = tlacidlo(edit, QStringLiteral("Edit"));
    s.vymazat = tlacidlo(vymazat, QStringLiteral("Vymazať"));
    // No line exists yet; tlacidla() enables the two once the table holds one.
    s.edit->setEnabled(false);
    s.vymazat->setEnabled(false);
    tl->addStretch(1);
    tl->addWidget(new QLabel(celkomPopis, groupOut));
    s.celkom = new QLineEdit(groupOut);
    s.celkom->setObjectName(QString::fromLatin1(celkom));
    s.celkom->setReadOnly(true);
    s.celkom->setFocusPolicy(Qt::NoFocus);
    s.celkom->setMaximumWidth(140);
    tl->addWidget(s.celkom);
    g->addLayout(tl);
    return panelOut;
}

// The grids are still alive here, since Qt deletes child widgets only in the base destructor, so
// the models can be detached in order. No exception may leave a destructor, hence the catch.
TFVzajomZapocRozpis::~TFVzajomZapocRozpis()
{
    try {
        uvolnitStranu(poh_);
        uvolnitStranu(zav_);
    } catch (const std::exception&) {
        // The tables go with the connection.
    }
}

bool TFVzajomZapocRozpis::getUlozil()
{
    return s_ulozil;
}

int TFVzajomZapocRozpis::getUlozeneID()
{
    return s_ulozeneId;
}

// ---- opening --------------------------------------------------------------------------------------

void TFVzajomZapocRozpis::nacitatId(const QString& parId, const QString& parObchPartn)
{
    // An ID of 0 or below stands for a new offset throughout the editor, and ulozitUdaje() inserts
    // instead of rewriting.
    globVzajomZapocId = cisloAleboNula(parId);
    // No partner is -1 and an unreadable one is 0. Both fail the test for an ID above zero in
    // partnerRiadkov(), so neither passes for a chosen partner.
    globObchPartnFK = parObchPartn.trimmed().isEmpty() ? -1 : cisloAleboNula(parObchPartn);
    // The partner as opened is kept apart and does not follow a later choice: odmietnutieStrany()
    // compares the two to find out whether lines left as they were now stand under another
    // partner.
    nacitanyPartner_ = globObchPartnFK;
}

void TFVzajomZapocRozpis::add(const QString& parId, const QString& parObchPartn)
{
    try {
        nacitatId(parId, parObchPartn);
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Cislo), static_cast<QLineEdit*>(Edit_Ico),
                             Edit_CelkomPoh, Edit_CelkomZav})
            e->clear();
        vycistitPartnera();
        // Taken after the fields are emptied, so that the empty form is the state compared with
        // and a new offset does not open as changed.
        ulozitTextyPartnera();
        vyhodnotitPanely();
        createTempTbRozpis();
        setNewRecord(false);
        startChangeTimer();
        vyhodnotitZmenu();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("add"));
    }
}

void TFVzajomZapocRozpis::edit(const QString& parId, const QString& parObchPartn, const QString& SumPoh,
                               const QString& SumZav, const QString& cisloPar)
{
    try {
        nacitatId(parId, parObchPartn);
        Edit_Ico->clear();
        vycistitPartnera();
        // The partner is looked up by ID and brings its IČO with it. When the ID is not found the
        // fields stay empty, and controllBeforePost() then asks for an IČO.
        zobrazitPartnera(CSQLCommand::instance().gettbObchPartByID(QString::number(globObchPartnFK)));
        // zobrazitPartnera() notes the texts itself when it finds the partner; this call covers
        // the case when it does not, where the emptied fields become the state compared with.
        ulozitTextyPartnera();
        Edit_Cislo->setText(cisloPar);
        // On opening, the totals are those the caller passed. They are summed from the lines after
        // the first line command, and again at the save.
        Edit_CelkomPoh->setText(suma(SumPoh));
        Edit_CelkomZav->setText(suma(SumZav));
        vyhodnotitPanely();
        createTempTbRozpis();
        setNewRecord(false);
        startChangeTimer();
        vyhodnotitZmenu();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

// ---- the line tables ----------------------------------------------------------------------------------

void TFVzajomZapocRozpis::uvolnitStranu(Strana& s)
{
    // The model reads the table released further down, so it leaves the grid and is deleted before
    // the table goes.
    if (s.model) {
        s.grid->setModel(nullptr);
        delete s.model;
        s.model = nullptr;
    }
    CGlobalVar& gv = CGlobalVar::instance();
    const bool poh = &s == &poh_;
    if (s.rozpis) {
        // The shared pointer is cleared only while it still points to this editor's table. Another
        // editor opened later may have put its own there, and that one must stay. It is set to
        // null before the destroy call, so that the table itself is left to releaseTable() below.
        if (poh && gv.getAdsTableRozpisPoh() == s.rozpis) {
            gv.setAdsTableRozpisPoh(nullptr);
            gv.destroyAdsTableRozpisPoh();
        } else if (!poh && gv.getAdsTableRozpisZav() == s.rozpis) {
            gv.setAdsTableRozpisZav(nullptr);
            gv.destroyAdsTableRozpisZav();
        }
        worktable::releaseTable(s.rozpis, s.indexFile);
    }
    if (s.povod) {
        s.povod->drop();
        delete s.povod;
        s.povod = nullptr;
    }
}

void TFVzajomZapocRozpis::createTempTbRozpis()
{
    try {
        createStrana(poh_);
        createStrana(zav_);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("createTempTbRozpis"));
    }
}

void TFVzajomZapocRozpis::createStrana(Strana& s)
{
    // Whatever an earlier opening left is released first, so the function can run again on the
    // same side.
    uvolnitStranu(s);
    db::Connection& conn = connection();
    CControlTempTable& ctt = CControlTempTable::instance();
    CGlobalVar& gv = CGlobalVar::instance();
    const bool poh = &s == &poh_;
    const QString nazov = poh ? gv.getTempTbRozpisPohAdsTableName() : gv.getTempTbRozpisZavAdsTableName();
    // A table of that name left behind would take the rows as its own.
    datamodule::dropWorkTable(conn, nazov);
    {
        // The inner block ends the query before the lines are copied. The lines are chosen by the
        // offset's ID and the side's book together, so each side gets only its own.
        db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getSelectFromTbVzajomZapocRozpisByVzajomZapoc_FK_PK(
                                                  QString::number(globVzajomZapocId), s.kniha));
        s.rozpis = ctt.CreateAdsTmpTbVzajomZapocRozpis(conn, this, nazov);
        ctt.setAdsTmpTbVzajomZapocRozpis(q, s.rozpis);
    }
    // The copy is made of the lines as read, under a name of its own, so
    // that two editors opened within one second stay apart.
    s.povod = ctt.CreateAdsTmpTbVzajomZapocRozpis(conn, this, worktable::stampedName(nazov));
    // SELECT * relies on both tables having the same columns in the same order, which holds
    // because the same function creates them. From here on the copy must not be changed: it stands
    // for the stored state in every comparison.
    if (worktable::isOpen(s.rozpis) && worktable::isOpen(s.povod))
        conn.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(s.povod->sqlName(), s.rozpis->sqlName()));
    s.indexFile = worktable::stampedName(nazov);
    // CGlobalVar holds one table for each side, so what is found there belongs to the editor
    // opened last. uvolnitStranu() takes it out again.
    if (poh) {
        gv.setAdsTableRozpisPoh(s.rozpis);
        gv.setTmpTbRozpisPohlIndexFileName(s.indexFile);
    } else {
        gv.setAdsTableRozpisZav(s.rozpis);
        gv.setTmpTbRozpisZavIndexFileName(s.indexFile);
    }
    s.zmenena = false;
    pripravitGrid(s);
    tlacidla(s);
}

void TFVzajomZapocRozpis::pripravitGrid(Strana& s)
{
    for (const char* tag : {"Cislo", "DatumVystav", "VarSymb", "Zapocitane", "SumSDph"})
        s.rozpis->addIndex(s.indexFile, QString::fromLatin1(tag), {QString::fromLatin1(tag)});
    s.model = new ui::WorkTableModel(s.rozpis->connection(), s.rozpis->tableName(), {{QStringLiteral("Cislo")}}, this);
    s.model->setDisplayFormats(s.rozpis->displayFormats());
    s.grid->setModel(s.model);
    s.grid->setSortedFields({QStringLiteral("Cislo")});
    CService::SetDBGridColumn({QStringLiteral("ID"), QStringLiteral("VzajomZapoc_FK_PK"), QStringLiteral("Fakt_FK"),
                               QStringLiteral("ČÚD"), QStringLiteral("Číslo       "), QStringLiteral("Dátum vys."),
                               QStringLiteral("Var. symbol"), QStringLiteral("Suma dokladu  "),
                               QStringLiteral("Započítané    ")},
                              s.grid);
    for (int c = 0; c < s.model->columnCount(); ++c) {
        const QString field = s.model->fieldName(c);
        // The width is noted as the design width before readColumnWidths() below applies the
        // widths the user saved; in the opposite order the user's width would be taken for the
        // design.
        s.grid->setDesignWidth(c, s.grid->columnWidth(c));
        // Hidden and not left out: the line commands read ID and Fakt_FK from the model to find
        // the line and its invoice.
        s.grid->setColumnHidden(c, field == QLatin1String("ID") || field == QLatin1String("VzajomZapoc_FK_PK")
                                       || field == QLatin1String("Fakt_FK"));
        if (field == QLatin1String("Zapocitane") || field == QLatin1String("SumSDph"))
            s.model->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    ui::readColumnWidths(s.grid, s.sirky);
    obnovitGrid(s);
}

// Reads the lines again and chooses the current one. Without an ID, or with one no longer in the
// list, it is the first line; with no lines nothing is selected.
void TFVzajomZapocRozpis::obnovitGrid(Strana& s, const QVariant& idToShow)
{
    if (!s.model)
        return;
    s.model->select();
    int row = 0;
    if (idToShow.isValid()) {
        const int found = s.model->locateValue(QStringLiteral("ID"), idToShow);
        if (found >= 0)
            row = found;
    }
    if (s.model->rowCount() > 0) {
        int column = 0;
        // The current cell has to be in a visible column. With columns 0 to 2 hidden the loop
        // stops at 3; the bound keeps it at the last column should all be hidden.
        while (column < s.model->columnCount() - 1 && s.grid->isColumnHidden(column))
            ++column;
        s.grid->selectionModel()->setCurrentIndex(s.model->index(qMin(row, s.model->rowCount() - 1), column),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void TFVzajomZapocRozpis::tlacidla(Strana& s)
{
    // Asks the work table and not the grid, so the answer does not depend on the model having been
    // refreshed.
    const bool riadky = s.rozpis && s.rozpis->rowCount() > 0;
    s.edit->setEnabled(riadky);
    s.vymazat->setEnabled(riadky);
}

void TFVzajomZapocRozpis::setCelkom(Strana& s)
{
    if (!s.rozpis)
        return;
    // Summed in cents, so that 0.1 + 0.2 shows as 0.30.
    const QVariant centy = sqlcmd::scalar(
        s.rozpis->connection(),
        {QStringLiteral("SELECT SUM(CAST(ROUND(Zapocitane * 100) AS INTEGER)) FROM %1").arg(s.rozpis->sqlName()),
         {},
         {}});
    // The sign is written apart because whole division loses it for small amounts: -5 cents
    // divided by 100 is 0, yet it has to show as -0.05. The remainder is padded to two digits, so
    // 1205 cents show as 12.05.
    const qint64 c = centy.isNull() ? 0 : centy.toLongLong();
    s.celkom->setText(QStringLiteral("%1%2.%3")
                          .arg(c < 0 ? QStringLiteral("-") : QString())
                          .arg(qAbs(c) / 100)
                          .arg(qAbs(c) % 100, 2, 10, QLatin1Char('0')));
}

void TFVzajomZapocRozpis::setCelkomPoh()
{
    setCelkom(poh_);
}

void TFVzajomZapocRozpis::setCelkomZav()
{
    setCelkom(zav_);
}

bool TFVzajomZapocRozpis::rozpisChanged(const Strana& s) const
{
    // A side not opened yet has nothing to compare and counts as unchanged.
    if (!s.rozpis || !s.povod)
        return false;
    return rozpis::zmeneny(*s.rozpis, *s.povod, stlpceRiadku());
}

bool TFVzajomZapocRozpis::rozpisPohChanged() const
{
    return rozpisChanged(poh_);
}

bool TFVzajomZapocRozpis::rozpisZavChanged() const
{
    return rozpisChanged(zav_);
}

void TFVzajomZapocRozpis::zmenaRiadkov(Strana& s)
{
    // The result is kept in the side because vyhodnotitZmenu() runs at each keystroke in the IČO,
    // where comparing the tables would cost queries. It is a comparison and not a mark set once,
    // so adding a line and deleting it again brings the side back to unchanged.
    s.zmenena = rozpisChanged(s);
    vyhodnotitZmenu();
}

int TFVzajomZapocRozpis::dalsieNoveId(const Strana& s) const
{
    // New lines of both sides are numbered apart: the save tells them by ID.
    int najmensie = 0;
    for (const Strana* t : {&poh_, &zav_}) {
        if (!t->rozpis)
            continue;
        const QVariant min = sqlcmd::scalar(t->rozpis->connection(),
                                            {QStringLiteral("SELECT MIN(ID) FROM %1").arg(t->rozpis->sqlName()), {}, {}});
        if (!min.isNull())
            najmensie = qMin(najmensie, min.toInt());
    }
    Q_UNUSED(s);
    return najmensie - 1;
}

// ---- line commands ------------------------------------------------------------------------------

void TFVzajomZapocRozpis::pridatRiadok(Strana& s)
{
    if (!s.rozpis)
        return;
    const int id = dalsieNoveId(s);
    bool ulozil = false;
    {
        // The inner block ends the line editor before the grid is read again; its result is static
        // and is picked up before that. The partner passed is 0 when the IČO typed is not that of
        // the partner shown.
        TFAddEditVzjZpPohZav editor(this);
        editor.setObchPartn(partnerRiadkov());
        editor.add(QString::number(id), QString::number(globVzajomZapocId), s.kniha);
        editor.execModal();
        ulozil = TFAddEditVzjZpPohZav::getUlozil();
    }
    // After a cancel no ID is passed and the first line becomes current. The change is judged only
    // after a save.
    obnovitGrid(s, ulozil ? QVariant(id) : QVariant());
    setCelkom(s);
    if (ulozil)
        zmenaRiadkov(s);
    tlacidla(s);
}

void TFVzajomZapocRozpis::editRiadok(Strana& s)
{
    if (!s.model || s.model->rowCount() == 0)
        return;
    // A grid with no current cell reports row -1, and the first line is taken then; the test above
    // guarantees there is one.
    const int row = qMax(0, s.grid->currentIndex().row());
    const QVariant id = s.model->value(row, QStringLiteral("ID"));
    const QVariant fakt = s.model->value(row, QStringLiteral("Fakt_FK"));
    bool ulozil = false;
    {
        TFAddEditVzjZpPohZav editor(this);
        editor.setObchPartn(partnerRiadkov());
        editor.edit(id.toString(), QString::number(globVzajomZapocId), s.kniha,
                    fakt.isNull() ? QString() : fakt.toString());
        editor.execModal();
        ulozil = TFAddEditVzjZpPohZav::getUlozil();
    }
    // The ID is passed after a cancel too, so the user stays on the line that was opened.
    obnovitGrid(s, id);
    setCelkom(s);
    if (ulozil)
        zmenaRiadkov(s);
    tlacidla(s);
}

void TFVzajomZapocRozpis::vymazatRiadok(Strana& s)
{
    if (!s.model || s.model->rowCount() == 0)
        return;
    const ui::Answer a = ui::MessageService::instance().question(
        this, windowTitle(), s.nadpis + QStringLiteral(" - ") + CUsersConsolWindowText::instance().getText(5));
    if (a != ui::Answer::Yes)
        return;
    const int row = qMax(0, s.grid->currentIndex().row());
    const QVariant id = s.model->value(row, QStringLiteral("ID"));
    // The next row, or the one before it at the end.
    QVariant dalsi;
    if (row + 1 < s.model->rowCount())
        dalsi = s.model->value(row + 1, QStringLiteral("ID"));
    else if (row > 0)
        dalsi = s.model->value(row - 1, QStringLiteral("ID"));
    // Only the work table: the database row goes at the save.
    db::Query q(s.rozpis->connection(), QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(s.rozpis->sqlName()));
    q.bindAll(QVariantList{id});
    q.execute();
    obnovitGrid(s, dalsi);
    setCelkom(s);
    zmenaRiadkov(s);
    tlacidla(s);
}

void TFVzajomZapocRozpis::pridat()
{
    pridatRiadok(poh_);
}

void TFVzajomZapocRozpis::editPoh()
{
    editRiadok(poh_);
}

void TFVzajomZapocRozpis::deletePoh()
{
    vymazatRiadok(poh_);
}

void TFVzajomZapocRozpis::pridatZav()
{
    pridatRiadok(zav_);
}

void TFVzajomZapocRozpis::editZav()
{
    editRiadok(zav_);
}

void TFVzajomZapocRozpis::deleteZav()
{
    vymazatRiadok(zav_);
}

// ---- partner --------------------------------------------------------------------------------------

bool TFVzajomZapocRozpis::zobrazitPartnera(const db::Statement& statement)
{
    // Returns false and leaves the fields and the partner's ID as they were when nothing is found
    // or the ID is not above zero. An old partner kept this way does no harm to a newly typed IČO,
    // since partnerRiadkov() compares the texts.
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
    // A partner shown is no change of the offset by itself.
    ulozitTextyPartnera();
    vyhodnotitZmenu();
    return true;
}

// The IČO is not among the fields emptied; add() and edit() clear it themselves.
void TFVzajomZapocRozpis::vycistitPartnera()
{
    for (QLineEdit* e : {Edit_Nazov, Edit_Dic, Edit_DicDph, Edit_Ulica, Edit_OrientacneCislo, Edit_SupisneCislo,
                         Edit_Psc, Edit_Obec})
        e->clear();
}

// The order of the fields must be the same here and in vyhodnotitZmenu(), as the two lists are
// compared position by position. The IČO has to stay first, because partnerRiadkov() reads it as
// the first item.
void TFVzajomZapocRozpis::ulozitTextyPartnera()
{
    ulozenePartner_.clear();
    for (QLineEdit* e : {Edit_Ico, Edit_Nazov, Edit_Dic, Edit_DicDph, Edit_Ulica, Edit_OrientacneCislo,
                         Edit_SupisneCislo, Edit_Psc, Edit_Obec})
        ulozenePartner_ << e->text();
}

void TFVzajomZapocRozpis::vyhodnotitZmenu()
{
    QStringList teraz;
    for (QLineEdit* e : {Edit_Ico, Edit_Nazov, Edit_Dic, Edit_DicDph, Edit_Ulica, Edit_OrientacneCislo,
                         Edit_SupisneCislo, Edit_Psc, Edit_Obec})
        teraz << e->text();
    // The number is watched by the dialog; the partner and the lines here.
    setNewRecord(teraz != ulozenePartner_ || poh_.zmenena || zav_.zmenena);
    // Called directly, so that the change is judged at once and not at the timer's next tick.
    Timer_ChangedRecordTimer();
}

// The form of the IČO is brought in order first, because the search takes the text from the field.
// Repeating that check after the caller has already made it changes nothing.
bool TFVzajomZapocRozpis::selectObchPartByIco()
{
    if (!controllIcoFormat())
        return false;
    if (zobrazitPartnera(CSQLCommand::instance().gettbObchPartByIco(Edit_Ico->text())))
        return true;
    return chyba(Edit_Ico, err(26) + QStringLiteral("!!"), QStringLiteral("026"));
}

void TFVzajomZapocRozpis::selectObchPart()
{
    try {
        {
            // The picker ends with its block, and its choice is read from a static afterwards. The
            // value -1 means nothing was chosen, and the partner shown then stays.
            TFObchodnePartnery picker(this);
            picker.selectModeF();
            picker.setIco(Edit_Ico->text());
            picker.execModal(this);
        }
        const int vybrane = TFObchodnePartnery::getSelectedID();
        if (vybrane != -1)
            zobrazitPartnera(CSQLCommand::instance().gettbObchPartByID(QString::number(vybrane)));
        vyhodnotitPanely();
        vyhodnotitZmenu();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("selectObchPart"));
    }
}

void TFVzajomZapocRozpis::vyhodnotitPanely()
{
    const QString ico = Edit_Ico->text().trimmed();
    // Digits in the field are enough to open both sides, before any partner is found. Disabling a
    // panel disables the buttons in it as well, whatever tlacidla() set for them.
    const bool povolit = !ico.isEmpty() && CService::IsDigit(ico);
    Panel_RozpisPoh->setEnabled(povolit);
    Panel_RozpisZav->setEnabled(povolit);
}

// ---- checks ---------------------------------------------------------------------------------------

bool TFVzajomZapocRozpis::chyba(QLineEdit* edit, const QString& text, const QString& code)
{
    // Always returns false, so a check can report and refuse in one return statement. The focus
    // moves after the box is closed; without a field only the message is shown.
    ui::formTexts().showErrorBox(this, text, code);
    if (edit) {
        edit->setFocus(Qt::OtherFocusReason);
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
    }
    return false;
}

bool TFVzajomZapocRozpis::controllCislo()
{
    const QString cislo = Edit_Cislo->text().trimmed();
    if (cislo.isEmpty())
        return chyba(Edit_Cislo, err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), QStringLiteral("001"));
    // The offset's own ID goes into the query, so that its own stored number is not reported as a
    // duplicate.
    const QVariant ine = sqlcmd::scalar(
        connection(), CSQLCommand::instance().getTbVzajomZapocByCislo(cislo, QString::number(globVzajomZapocId)));
    if (ine.isValid() && !ine.isNull()) {
        // A number found free before was taken by another user meanwhile.
        if (cislo == overeneCislo_)
            return odmietnutMedzitym(cislovanie::dalsiVolnyText(connection(), cislovanie::zapocet(), cislo,
                                                                globVzajomZapocId > 0 ? globVzajomZapocId : 0));
        return chyba(Edit_Cislo, err(15) + QStringLiteral("!!"), QStringLiteral("015"));
    }
    // Remembering the number tells two cases apart. A taken number typed for the first time gets
    // the plain duplicate message; one found free here and taken by the time of the next check
    // gets a new proposal.
    overeneCislo_ = cislo;
    return true;
}

bool TFVzajomZapocRozpis::odmietnutMedzitym(const QString& navrh)
{
    Edit_Cislo->setText(navrh);
    // The proposal counts as found free. Should it be taken as well before the next save, the user
    // gets another proposal and not the plain duplicate message.
    overeneCislo_ = navrh;
    return chyba(Edit_Cislo, err(15) + QStringLiteral("!! ") + cislovanie::medzitymCislo(navrh),
                 QStringLiteral("015"));
}

bool TFVzajomZapocRozpis::controllIcoFormat()
{
    const QString text = Edit_Ico->text().trimmed();
    if (text.isEmpty() || !CService::IsDigit(text))
        return chyba(Edit_Ico, err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), QStringLiteral("001"));
    // Written back into the field, so that the search and the comparison in partnerRiadkov() work
    // with the filled text. A change here fires textChanged, which judges the panels and the
    // change again.
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), text, 8));
    return true;
}

// The partner's ID, but only while the field still holds the IČO the partner was shown with. One
// digit typed makes it 0 until the partner is looked up again, so lines cannot be added under a
// partner no longer on the screen.
int TFVzajomZapocRozpis::partnerRiadkov() const
{
    return globObchPartnFK > 0 && !ulozenePartner_.isEmpty() && ulozenePartner_.first() == Edit_Ico->text()
               ? globObchPartnFK
               : 0;
}

bool TFVzajomZapocRozpis::controllBeforePost()
{
    // Both checks show their own message and move the focus, so the first refusal ends the whole
    // check and the user sees one box at a time.
    if (!controllCislo() || !controllIcoFormat())
        return false;
    // A typed IČO is the partner saved: a partner shown with that IČO stays,
    // else it is looked up as Enter does.
    if (partnerRiadkov() <= 0 && !selectObchPartByIco())
        return false;
    // An offset sets something off on both sides: an empty side is told
    // before anything is written or a number taken.
    for (Strana* s : {&poh_, &zav_}) {
        if (s->rozpis && s->rozpis->rowCount() > 0)
            continue;
        ui::formTexts().showErrorBox(
            this,
            s == &poh_ ? QStringLiteral("Pohľadávky: zoznam je prázdny, pridajte aspoň jednu pohľadávku!")
                       : QStringLiteral("Záväzky: zoznam je prázdny, pridajte aspoň jeden záväzok!"),
            QStringLiteral("10"));
        // A disabled button cannot take the focus.
        if (s->pridat->isEnabled())
            s->pridat->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Adds up each invoice's lines now and in the copy, judges those that take more than before or
// stand under another partner, and returns the first refusal. Both tables must exist, which
// ulozitUdaje() makes sure of before it calls this.
std::optional<vzajomzapocet::Odmietnutie> TFVzajomZapocRozpis::odmietnutieStrany(db::Connection& conn,
                                                                                 const Strana& s) const
{
    struct Skupina {
        qint64 centy = 0;
        QString cislo;
    };
    // The amounts per invoice, in cents.
    const auto skupiny = [](WorkTable* t) {
        QMap<qint64, Skupina> out;
        db::Query q(t->connection(), QStringLiteral("SELECT coalesce(Fakt_FK, 0), CAST(ROUND(coalesce(Zapocitane, 0)"
                                                    " * 100) AS INTEGER), coalesce(Cislo, '') FROM %1 ORDER BY ID")
                                         .arg(t->sqlName()));
        // Several lines of one invoice count as one amount: 60.00 and 40.00 are 10000 cents, so
        // splitting a line of 100.00 in two is no change. Lines with no invoice gather under key
        // 0. The first number that is not empty is kept for the message.
        while (q.next()) {
            Skupina& g = out[q.value(0).toLongLong()];
            g.centy += q.value(1).toLongLong();
            if (g.cislo.isEmpty())
                g.cislo = q.value(2).toString();
        }
        return out;
    };
    const QMap<qint64, Skupina> teraz = skupiny(s.rozpis);
    const QMap<qint64, Skupina> predtym = skupiny(s.povod);
    const int kniha = s.kniha.toInt();
    const bool inyPartner = globObchPartnFK != nacitanyPartner_;
    for (auto it = teraz.cbegin(); it != teraz.cend(); ++it) {
        const auto povodna = predtym.constFind(it.key());
        const bool nova = povodna == predtym.cend();
        // Less of the same invoice than before takes nothing more from it.
        const bool menej = !nova && (it->centy == povodna->centy
                                     || (it->centy != 0 && (it->centy > 0) == (povodna->centy > 0)
                                         && qAbs(it->centy) < qAbs(povodna->centy)));
        if (menej && !inyPartner)
            continue;
        // Read anew from the database and not from the line, since the line holds what was true
        // when the invoice was picked. A new offset is passed as 0.
        const auto f = vzajomzapocet::faktura(conn, int(it.key()), qMax(globVzajomZapocId, 0));
        // When the invoice is gone, the message still names it by the number kept in the line.
        const QString predpona = vzajomzapocet::predpona(kniha, f ? f->cislo : it->cislo);
        if (!f || f->kniha != kniha)
            return vzajomzapocet::Odmietnutie{predpona + QStringLiteral("sa v knihe nenašla!"), QStringLiteral("037")};
        std::optional<vzajomzapocet::Odmietnutie> o;
        if (!menej) {
            // Book and partner are judged before the amount, so the amount of an invoice that does
            // not belong here is never discussed.
            o = vzajomzapocet::odmietnutie(*f, kniha, globObchPartnFK);
            if (!o)
                o = vzajomzapocet::odmietnutieSumy(*f, it->centy);
        } else if (f->partner != globObchPartnFK) {
            // A line kept as it was, now under another partner: the book
            // matches, so the refusal is the partner's.
            o = vzajomzapocet::odmietnutie(*f, kniha, globObchPartnFK);
        }
        if (o) {
            o->sprava = predpona + o->sprava;
            return o;
        }
    }
    return std::nullopt;
}

std::optional<vzajomzapocet::Odmietnutie> TFVzajomZapocRozpis::odmietnutieZapoctu(db::Connection& conn) const
{
    // The refusals go from the general to the particular: the file, then the receivables, then the
    // payables, and last the balance of the two totals. Only the first one is told.
    if (auto o = vzajomzapocet::neupravenySubor(conn))
        return o;
    for (const Strana* s : {&poh_, &zav_})
        if (auto o = odmietnutieStrany(conn, *s))
            return o;
    const auto spolu = [](const Strana& s) {
        return sqlcmd::scalar(s.rozpis->connection(),
                              {QStringLiteral("SELECT coalesce(SUM(CAST(ROUND(coalesce(Zapocitane, 0) * 100) AS INTEGER)), 0)"
                                              " FROM %1")
                                   .arg(s.rozpis->sqlName()),
                               {},
                               {}})
            .toLongLong();
    };
    // Compared as whole cents, so that 0.10 and 0.20 against 0.30 are 30 and 30; as floating-point
    // sums they would differ.
    const qint64 pohladavky = spolu(poh_);
    const qint64 zavazky = spolu(zav_);
    if (pohladavky == zavazky)
        return std::nullopt;
    return vzajomzapocet::Odmietnutie{QStringLiteral("Pohľadávky spolu %1 sa nerovnajú záväzkom spolu %2!")
                                          .arg(vzajomzapocet::sumaText(pohladavky), vzajomzapocet::sumaText(zavazky)),
                                      QStringLiteral("001")};
}

QMap<int, qint64> TFVzajomZapocRozpis::riadkyNaUlozenie() const
{
    // One sum in cents for each invoice over both sides, in the form odmietnutieZmeny() takes.
    // Both work tables must be open.
    QMap<int, qint64> out;
    for (const Strana* s : {&poh_, &zav_}) {
        db::Query q(s->rozpis->connection(),
                    QStringLiteral("SELECT coalesce(Fakt_FK, 0), CAST(ROUND(coalesce(Zapocitane, 0) * 100) AS INTEGER)"
                                   " FROM %1")
                        .arg(s->rozpis->sqlName()));
        while (q.next())
            out[q.value(0).toInt()] += q.value(1).toLongLong();
    }
    return out;
}

// ---- the save ------------------------------------------------------------------------------------------

void TFVzajomZapocRozpis::upozornitNaZauctovanie(const QList<vzajomzapocet::Prezauctovana>& faktury)
{
    if (faktury.isEmpty())
        return;
    // As the invoice editors say it of a document whose total fell below its postings.
    QString text = err(65);
    for (const vzajomzapocet::Prezauctovana& f : faktury)
        text += vzajomzapocet::predpona(f.kniha, f.cislo) + QStringLiteral("Započítané: ")
                + vzajomzapocet::sumaText(f.zapocitane) + QStringLiteral(" Zaúčtované: ")
                + vzajomzapocet::sumaText(f.zauctovane) + QStringLiteral("!! ");
    // A warning and not a refusal: it is shown after the commit, when the offset is already
    // stored. All the invoices concerned go into one box.
    ui::MessageService::instance().warning(
        this, windowTitle(),
        text + QStringLiteral("Zápočet je uložený, jeho zaúčtovanie však už zápočtu nezodpovedá: opravte zápisy"
                              " zápočtu v účtovnom denníku."));
}

QString TFVzajomZapocRozpis::datumZapoctu(db::Connection& conn, int id) const
{
    // The agreement is dated by its first save, in the open month as a new
    // document's date is proposed (today's day of that month); later saves
    // keep that day. An offset saved before it carried a date takes the day
    // of its next save.
    const QVariant ulozeny =
        id > 0 ? sqlcmd::scalar(conn, {QStringLiteral("SELECT Datum FROM tbVzajomZapoc WHERE ID = ?"), {id}, {}})
               : QVariant();
    // A missing row, a NULL and a text that is no date all lead to the proposed day. The stored
    // form is yyyy-MM-dd, the form handed to the statement dd.MM.yyyy. The call has to come before
    // the header is written, as it reads the old row.
    const QDate datum = ulozeny.isNull() ? QDate() : QDate::fromString(ulozeny.toString(), Qt::ISODate);
    return (datum.isValid() ? datum : CService::dnesVOtvorenomMesiaci()).toString(QStringLiteral("dd.MM.yyyy"));
}

void TFVzajomZapocRozpis::zapisatStranu(Strana& s, const QString& idText)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Connection& conn = connection();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    // Only the differences between the work table and its copy are written, through the two
    // functions below, which run inside the transaction of ulozitUdaje().
    rozpis::zapisatZmeny(
        conn, *s.rozpis, *s.povod, stlpceRiadku(),
        [&](const SourceRow& r, qint64 riadokId) {
            auto t = [&r](const char* c) { return r.text(QString::fromLatin1(c)); };
            // A line with an ID above zero keeps it; for a new one the ID is left empty for the
            // database to assign. The offset's ID comes from idText and not from the line, since
            // lines added to a new offset were made before it had one.
            dm.adsConnExecute2(sql.getInsertIntoTbVzajomZapocRozpis(
                riadokId > 0 ? QString::number(riadokId) : QString(), idText, t("Fakt_FK"), s.kniha, t("Cislo"),
                t("DatumVystav"), t("VarSymb"), t("Zapocitane"), t("SumSDph")));
        },
        [&](const QString& riadokId) { dm.adsConnExecute2(sql.getDeleteTbVzajomZapocRozpis(riadokId)); });
}

// Returns true only after the commit. A refusal, a taken number and an error each show a message
// and return false, which leaves the editor open with its tables untouched, so the user can
// correct and save again.
bool TFVzajomZapocRozpis::ulozitUdaje()
{
    try {
        if (!poh_.rozpis || !zav_.rozpis || !poh_.povod || !zav_.povod)
            throw platform::PlainException(QStringLiteral("Rozpis vzájomného zápočtu nie je otvorený"));
        const CSQLCommand& sql = CSQLCommand::instance();
        db::Connection& conn = connection();
        TDM_AdsConn& dm = TDM_AdsConn::instance();
        const bool nova = globVzajomZapocId <= 0;
        int id = globVzajomZapocId;
        // The totals saved are those of the lines saved.
        if (poh_.rozpis->rowCount() > 0 || zav_.rozpis->rowCount() > 0) {
            // Has to come before the header is built, because the header takes the totals from
            // these two fields.
            setCelkom(poh_);
            setCelkom(zav_);
        }
        // Thrown to leave the transaction without a commit. It is not derived from std::exception,
        // so the outer handler for unexpected errors does not take it.
        struct Odmietnuty {
            vzajomzapocet::Odmietnutie o;
        };
        QString navrh;
        QList<vzajomzapocet::Prezauctovana> prezauctovane;
        try {
            db::Transaction tx(conn);
            // The number once more, where the write sees every other user's save.
            const QString cislo = Edit_Cislo->text().trimmed();
            if (cislovanie::drzitel(conn, cislovanie::zapocet(), cislo, nova ? 0 : id)) {
                // Only noted here and told after the block, so that no message box waits for the
                // user while the transaction is open.
                navrh = cislovanie::dalsiVolnyText(conn, cislovanie::zapocet(), cislo, nova ? 0 : id);
            } else {
                // An offset the journal posts keeps its invoices and sums, as
                // it is kept from deletion: judged in this write, so that
                // nobody posts it in between.
                if (const auto o = vzajomzapocet::odmietnutieZmeny(conn, nova ? 0 : id, riadkyNaUlozenie()))
                    throw Odmietnuty{*o};
                // Judged by what is stored at the moment of the write: another
                // user may have paid or offset an invoice since it was taken.
                if (const auto o = odmietnutieZapoctu(conn))
                    throw Odmietnuty{*o};
                // The amounts stored before this save, read before the first write;
                // prezauctovane() needs them next to the new ones.
                const QMap<int, qint64> predtym = vzajomzapocet::riadkyZapoctu(conn, nova ? 0 : id);
                const db::Statement hlavicka = sql.getInsertIntoTbVzajomZapoc(
                    nova ? QString() : QString::number(id), Edit_Cislo->text(), QString::number(globObchPartnFK),
                    datumZapoctu(conn, nova ? 0 : id), Edit_CelkomPoh->text(), Edit_CelkomZav->text());
                dm.adsConnExecute2(hlavicka);
                // Must be read right after the header is inserted: the inserts of the lines that
                // follow would replace it. The lines need this ID, so the header always goes
                // first.
                if (nova)
                    id = int(conn.lastInsertRowId());
                const QString idText = QString::number(id);
                zapisatStranu(poh_, idText);
                zapisatStranu(zav_, idText);
                // Collected before the commit, where the new lines are already visible, but shown
                // only after it.
                prezauctovane = vzajomzapocet::prezauctovane(conn, id, predtym);
                tx.commit();
            }
        } catch (const Odmietnuty& e) {
            // Nothing was written; the editor stays open as it was.
            ui::formTexts().showErrorBox(this, e.o.sprava, e.o.kod);
            return false;
        }
        // Nothing is written; the next "Uložiť" saves under the number proposed.
        if (!navrh.isEmpty())
            return odmietnutMedzitym(navrh);
        // The ID is taken over only now. Had it been set inside the transaction, a failed first
        // save would leave the editor holding the ID of an offset that was never stored.
        globVzajomZapocId = id;
        s_ulozeneId = id;
        s_ulozil = true;
        upozornitNaZauctovanie(prezauctovane);
        return true;
    } catch (const std::exception& e) {
        // Nothing was written; the editor stays open with what the user typed.
        ui::formTexts().showErrorBox(this, wrappedMessage(e, location("ulozitUdaje")), QStringLiteral("???"));
        return false;
    }
}

// ---- keys and closing ------------------------------------------------------------------------------

bool TFVzajomZapocRozpis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not counted, so a small and a capital letter do the same. With Ctrl or Alt the
        // key goes on to the dialog.
        const bool modifikator = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        for (Strana* s : {&poh_, &zav_}) {
            const bool vGride = watched == s->grid;
            if (!vGride && watched != s->pridat && watched != s->edit && watched != s->vymazat)
                continue;
            // The grid's own keys: Delete deletes, Enter edits (through activatedRow).
            if (vGride && key->key() == Qt::Key_Delete) {
                // The key is used up even when the button is disabled, so it has no other effect
                // in the grid.
                if (s->vymazat->isEnabled())
                    s->vymazat->click();
                return true;
            }
            // P, E and V stand for the buttons of the side that has the focus, so the same letter
            // serves both lists. A letter of a disabled button is swallowed too and does not reach
            // the grid.
            QPushButton* button = key->key() == Qt::Key_P   ? s->pridat
                                  : key->key() == Qt::Key_E ? s->edit
                                  : key->key() == Qt::Key_V ? s->vymazat
                                                            : nullptr;
            if (button && !modifikator) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
        }
    }
    if (watched == Edit_Ico && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Stays false when the lookup throws, so the focus leaves the field only after a
            // partner was found.
            bool ok = false;
            guarded([this, &ok] { ok = selectObchPartByIco(); }, location("Edit_IcoKeyDown"));
            vyhodnotitPanely();
            // Moving the focus runs the leave check of the IČO, which now finds the partner
            // already shown and does not ask the database again.
            if (ok)
                focusNextChild();
            // The key stops here; a QDialog would otherwise take Enter as a press of its default
            // button.
            return true;
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

void TFVzajomZapocRozpis::ulozitSirky()
{
    for (Strana* s : {&poh_, &zav_}) {
        // A side that was never opened has no columns to remember. Each side has its own try, so a
        // failure of the first does not keep the second from being written.
        if (!s->model)
            continue;
        try {
            ui::writeColumnWidths(s->grid, s->sirky);
        } catch (const std::exception&) {
            // The widths are a convenience; a file that cannot be written keeps the old ones.
        }
    }
}
