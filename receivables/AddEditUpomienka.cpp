/*
 * Edits a payment reminder: its header texts, the partner it goes to and the list of invoices it
 * claims. setNew(), setEdit() or setFromKnihFaktur() fills the fields, builds two work tables and
 * ends in otvorit(), which starts the timers. One table is the list being edited, the other a copy
 * of it as opened; the commands change only the first, and zmenaFaktur() compares the two and
 * renews the total debt. ObchPartnFK is the partner shown and fakturaObchPartID the partner the
 * list was made for, and a save needs them equal. ulozitUdaje() writes header and invoices in one
 * transaction.
 */
#include "AddEditUpomienka.h"

#include "CislovanieDokladovU.h"
#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ListForm.h"
#include "MessageService.h"
#include "NeuhradeneVysleFaktrury.h"
#include "ProgramInfo.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFObchodnePartnery.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"
#include "YearSchemaU.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

bool s_ulozil = false;
// The constructor resets s_ulozil but not this ID, so it belongs to the latest window only while
// s_ulozil is true.
int s_ulozeneId = 0;

const QString kSirky = QStringLiteral("TbAddEditUpomienkaColmunwidth.ini");
constexpr int kMemoMax = 800;

// The invoice columns compared with the copy and saved.
const QString kStlpce =
    QStringLiteral("UpomID_FK, Cislo, SumSDph, Uhrada, VarSymb, DatumSplat, CisloDokladu, Nazov, Fakt_FK");

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString err(int code)
{
    return ui::formTexts().errorText(code);
}

QString iniSubor()
{
    return platform::programPath(QStringLiteral("INI/Upomienka.ini"));
}

// A missing key gives an invalid variant, which counts as null too, so both cases end as an empty
// text.
QString hodnota(const QVariantMap& m, const char* key)
{
    const QVariant v = m.value(QString::fromLatin1(key));
    return v.isNull() ? QString() : v.toString();
}

// A memo keeps at most kMemoMax characters, however the text came in.
void obmedzitMemo(QPlainTextEdit* memo)
{
    // Setting the shortened text fires textChanged again; that nested call finds 800 characters
    // and returns, which ends the recursion.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() <= kMemoMax)
            return;
        QTextCursor c = memo->textCursor();
        // Replacing the text sends the cursor to the start, so its place is kept and put back.
        // After a paste that ends at position 805 it is capped to 800, the end of the shortened
        // text.
        const int pos = qMin(c.position(), kMemoMax);
        memo->setPlainText(text.left(kMemoMax));
        c = memo->textCursor();
        c.setPosition(pos);
        memo->setTextCursor(c);
    });
}

} // namespace

TFAddEditUpomienka::TFAddEditUpomienka(QWidget* parent)
    : ui::EditorDialog(parent)
{
    // Without this reset a cancelled window would report the save of the one before it.
    s_ulozil = false;
    setObjectName(QStringLiteral("FAddEditUpomienka"));
    setWindowTitle(QStringLiteral("Upomienka - Editácia -"));

    Edit_NameUpom = addEdit(QStringLiteral("Edit_NameUpom"), QStringLiteral("Názov upom:"), 25,
                            [this](QWidget*) { return controllName(); });
    Edit_CisloUpom = addEdit(QStringLiteral("Edit_CisloUpom"), QStringLiteral("Upomienka číslo :"), 0,
                             [this](QWidget*) { return controllCislo(); });

    auto* skupina = new QLabel(QStringLiteral("<b>Odberateľ</b>"), Panel_Main);
    fieldsLayout()->addRow(skupina);
    Edit_Ico = new ui::FieldEdit(Panel_Main);
    Edit_Ico->setObjectName(QStringLiteral("Edit_Ico"));
    // Letters never reach the IČO, typed or pasted.
    Edit_Ico->setValidator(new ui::LimitValidator(Edit_Ico, ui::LimitValidator::Chars::Digits, 15));
    BitBtn1 = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // Without focus of its own the button does not take it from Edit_Ico when clicked, so the
    // picker can open while the IČO is still incomplete.
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    auto* icoRiadok = new QHBoxLayout;
    icoRiadok->addWidget(Edit_Ico, 1);
    icoRiadok->addWidget(BitBtn1);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("IČO:"), Panel_Main), icoRiadok);
    // Left with Tab as with Enter: the IČO is checked and its partner looked up.
    checks().add(Edit_Ico, [this](QWidget*) { return controllIcoPartner(); });
    watch(Edit_Ico);
    // Partner fields that only show what the lookup found. They are read-only and skipped by Tab,
    // but remain ordinary edits whose texts ulozitUdaje() stores with the header.
    auto citane = [this](const char* name, const QString& label) {
        ui::FieldEdit* e = addEdit(QString::fromLatin1(name), label, 0);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    Edit_Nazov = citane("Edit_Nazov", QStringLiteral("Názov:"));
    Edit_Psc = citane("Edit_Psc", QStringLiteral("PSČ:"));
    Edit_Obec = citane("Edit_Obec", QStringLiteral("Sídlo:"));

    auto memo = [this](const char* name, const QString& label) {
        auto* m = new QPlainTextEdit(Panel_Main);
        m->setObjectName(QString::fromLatin1(name));
        // Otherwise Tab would be typed into the memo instead of moving on to the next field.
        m->setTabChangesFocus(true);
        m->setFixedHeight(70);
        obmedzitMemo(m);
        fieldsLayout()->addRow(new QLabel(label, Panel_Main), m);
        watch(m);
        return m;
    };
    Memo_HoreText = memo("Memo_HoreText", QStringLiteral("Hore text:"));

    DBGrid_Fakt = new ui::ListGrid(Panel_Main);
    DBGrid_Fakt->setObjectName(QStringLiteral("DBGrid_Fakt"));
    DBGrid_Fakt->setEnterActivates(false);
    DBGrid_Fakt->setMinimumHeight(150);
    fieldsLayout()->addRow(DBGrid_Fakt);
    auto* tlacidla = new QHBoxLayout;
    auto tlacidlo = [this, tlacidla](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel_Main);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        tlacidla->addWidget(b);
        return b;
    };
    BitBtn_Pridat = tlacidlo("BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_PridatAutomat = tlacidlo("BitBtn_PridatAutomat", QStringLiteral("Pridať automaticky"));
    BitBtn_Vymazat = tlacidlo("BitBtn_Vymazat", QStringLiteral("Vymazať"));
    tlacidla->addStretch(1);
    tlacidla->addWidget(new QLabel(QStringLiteral("Dlh celkom:"), Panel_Main));
    Edit_DlhSpolu = new QLineEdit(Panel_Main);
    Edit_DlhSpolu->setObjectName(QStringLiteral("Edit_DlhSpolu"));
    Edit_DlhSpolu->setReadOnly(true);
    Edit_DlhSpolu->setFocusPolicy(Qt::NoFocus);
    Edit_DlhSpolu->setAlignment(Qt::AlignRight);
    tlacidla->addWidget(Edit_DlhSpolu);
    fieldsLayout()->addRow(tlacidla);
    // The three buttons start disabled because they need a partner, a number or rows.
    // Timer_ButtonsEnabledTimer() governs two of them and pravidloAutomat() the third.
    BitBtn_Pridat->setEnabled(false);
    BitBtn_Vymazat->setEnabled(false);
    BitBtn_PridatAutomat->setEnabled(false);

    Memo_DoleText = memo("Memo_DoleText", QStringLiteral("Dole text:"));
    Edit_Vybavuje = addEdit(QStringLiteral("Edit_Vybavuje"), QStringLiteral("Vybavuje:"), 0,
                            [this](QWidget*) { return controllText(Edit_Vybavuje, Edit_Vybavuje->text(),
                                                                   QStringLiteral("Vybavuje: ")); });
    Edit_Tel = addEdit(QStringLiteral("Edit_Tel"), QStringLiteral("Telefón:"), 0, [this](QWidget*) {
        return controllText(Edit_Tel, Edit_Tel->text(), QStringLiteral("Telefón: "));
    });

    // Connects a button to a command run inside guarded(). The method name is only the text that
    // location() gets for an error message, so it has to be kept in step by hand.
    auto prikaz = [this](QPushButton* b, void (TFAddEditUpomienka::*command)(), const char* method) {
        connect(b, &QPushButton::clicked, this, [this, command, method] {
            guarded([this, command] { (this->*command)(); }, location(method));
        });
    };
    prikaz(BitBtn_Pridat, &TFAddEditUpomienka::pridat, "BitBtn_PridatClick");
    prikaz(BitBtn_PridatAutomat, &TFAddEditUpomienka::pridatAutomaticky, "BitBtn_PridatAutomatClick");
    prikaz(BitBtn_Vymazat, &TFAddEditUpomienka::vymazat, "BitBtn_VymazatClick");
    prikaz(BitBtn1, &TFAddEditUpomienka::selectObchPart, "BitBtn1Click");

    Timer_ButtonsEnabled = new QTimer(this);
    Timer_ButtonsEnabled->setObjectName(QStringLiteral("Timer_ButtonsEnabled"));
    // Number, partner and rows can change in several places, so two button states are recomputed
    // ten times a second instead of at each of them.
    Timer_ButtonsEnabled->setInterval(100);
    connect(Timer_ButtonsEnabled, &QTimer::timeout, this, [this] { Timer_ButtonsEnabledTimer(); });
    // The timer stops once the dialog is finished, though the object may live on. Widths are
    // written only if a model was set; without one the grid has no columns to measure.
    connect(this, &QDialog::finished, this, [this] {
        Timer_ButtonsEnabled->stop();
        if (model_) {
            try {
                ui::writeColumnWidths(DBGrid_Fakt, kSirky);
            } catch (const std::exception&) {
                // The widths are a convenience.
            }
        }
    });
    // eventFilter() handles Enter in the IČO and the letter keys on the grid and its two buttons.
    // A widget missing here gets none of those shortcuts.
    Edit_Ico->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(DBGrid_Fakt), static_cast<QWidget*>(BitBtn_Pridat),
                       static_cast<QWidget*>(BitBtn_Vymazat)})
        w->installEventFilter(this);
    resize(820, 760);
}

TFAddEditUpomienka::~TFAddEditUpomienka()
{
    // The texts of a new reminder are stored whether or not it was saved. The two steps have
    // separate handlers, so a failing file does not keep the tables from being released, and no
    // exception may leave a destructor.
    try {
        if (newUpom)
            ulozitIni();
    } catch (const std::exception&) {
        // The proposals of the next reminder stay as they were.
    }
    try {
        uvolnitTabulky();
    } catch (const std::exception&) {
        // The tables go with the connection.
    }
}

bool TFAddEditUpomienka::getUlozil()
{
    return s_ulozil;
}

int TFAddEditUpomienka::getUlozeneID()
{
    return s_ulozeneId;
}

// ---- opening -------------------------------------------------------------------------------------

void TFAddEditUpomienka::setNew()
{
    try {
        // The state is set before createTables(), which reads the invoices by globalID, and before
        // otvorit(), which bases the change state on newUpom.
        newUpom = true;
        globalID = 0;
        fakturaObchPartID = 0;
        ObchPartnFK = 0;
        nacitatIni();
        createTables();
        otvorit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setNew"));
    }
}

void TFAddEditUpomienka::setEdit(const QString& id, const QString& EditNameUpomText, const QString& EditCisloUpomText,
                                 const QString& EditNazovText, const QString& EditIcoText, const QString& EditPscText,
                                 const QString& EditObecText, const QString& MemoHoreTextLines,
                                 const QString& MemoDoleTextLines, const QString& EditVybavujeText,
                                 const QString& EditTelText)
{
    try {
        newUpom = false;
        bool ok = false;
        globalID = id.trimmed().toInt(&ok);
        if (!ok)
            globalID = 0;
        Edit_NameUpom->setText(EditNameUpomText);
        Edit_CisloUpom->setText(EditCisloUpomText);
        Edit_Nazov->setText(EditNazovText);
        Edit_Ico->setText(EditIcoText);
        Edit_Psc->setText(EditPscText);
        Edit_Obec->setText(EditObecText);
        Memo_HoreText->setPlainText(MemoHoreTextLines);
        Memo_DoleText->setPlainText(MemoDoleTextLines);
        Edit_Vybavuje->setText(EditVybavujeText);
        Edit_Tel->setText(EditTelText);
        // The partner is looked up by the stored IČO and only its ID is taken over. The name and
        // address on screen stay those saved with the reminder, even if the partner's own data
        // have changed since.
        db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().gettbObchPartByIco(EditIcoText));
        if (q.next() && !q.isNull(QStringLiteral("ID")) && q.asInt(QStringLiteral("ID")) > 0) {
            ObchPartnFK = q.asInt(QStringLiteral("ID"));
            fakturaObchPartID = ObchPartnFK;
        } else {
            // The partner is gone: the reminder keeps what it stored, only
            // its invoices cannot be changed until a partner is chosen.
            ui::formTexts().showErrorBox(this, QStringLiteral("IČO: ") + err(26) + QStringLiteral("!!"),
                                         QStringLiteral("026"));
        }
        createTables();
        // Only a reminder with number 1 may have its invoices changed once it is saved; a number
        // that cannot be read counts as 1. This has to stand before otvorit(), which sets the
        // buttons from it.
        canEditFaktur = cisloUpom(1) == 1;
        otvorit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setEdit"));
    }
}

void TFAddEditUpomienka::setFromKnihFaktur(int faktID, const QString& ico)
{
    try {
        fromFormKnihFaktur = true;
        newUpom = true;
        globalFaktIDFromKnihFaktur = faktID;
        globalID = 0;
        fakturaObchPartID = 0;
        ObchPartnFK = 0;
        db::Connection& conn = connection();
        // The latest reminder that holds this invoice (an older row without
        // its invoice by the number).
        const QVariant predosla = sqlcmd::scalar(
            conn, {QStringLiteral("SELECT up.Cislo FROM tbUpomienka up WHERE up.ID = (SELECT MAX(u.UpomID_FK)"
                                  " FROM tbUpomFakt u JOIN tbKnihFaktur fk ON fk.ID = ? WHERE u.Fakt_FK = fk.ID"
                                  " OR (u.Fakt_FK IS NULL AND u.FaktCislo = fk.Cislo))"),
                   {faktID},
                   {}});
        bool ok = false;
        const int cislo = predosla.toString().toInt(&ok);
        nacitatIni();
        // One more than the number found: an invoice last claimed by a reminder with number 1 gets
        // 2 here. With no earlier reminder, or a number that cannot be read, it starts at 1.
        Edit_CisloUpom->setText(QString::number(ok && !predosla.isNull() ? cislo + 1 : 1));
        // Put in before the lookup, so the IČO stays visible when no partner is found. A
        // successful lookup overwrites it with the partner's own.
        Edit_Ico->setText(ico);
        if (zobrazitPartnera(CSQLCommand::instance().gettbObchPartByIco(ico)))
            fakturaObchPartID = ObchPartnFK;
        else
            ui::formTexts().showErrorBox(this, err(26) + QStringLiteral("!!"), QStringLiteral("026"));
        // The order matters: createTables() makes the copy, and zFakturyKnihy() then replaces just
        // the edited list. The offered invoices thus count as a change against the copy.
        createTables();
        zFakturyKnihy();
        otvorit();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFromKnihFaktur"));
    }
}

// Common last step of the three openers; it expects the fields, the partner and both tables to be
// ready. The button states are computed once directly, so they are right before the first tick of
// the timer.
void TFAddEditUpomienka::otvorit()
{
    setNewRecord(newUpom);
    startChangeTimer();
    pravidloAutomat();
    zmenaFaktur();
    Timer_ButtonsEnabledTimer();
    Timer_ButtonsEnabled->start();
}

// ---- the invoice tables ----------------------------------------------------------------------------

void TFAddEditUpomienka::uvolnitTabulky()
{
    // The model reads from the table, so it is taken off the grid and deleted before the table
    // goes. Setting the pointer to null makes a second call harmless, as createTables() and the
    // destructor both come here.
    if (model_) {
        DBGrid_Fakt->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    worktable::releaseTable(AdsTableFakturaUpomienka, indexFile_);
    if (AdsTableFakturaUpomienkaPovod) {
        AdsTableFakturaUpomienkaPovod->drop();
        delete AdsTableFakturaUpomienkaPovod;
        AdsTableFakturaUpomienkaPovod = nullptr;
    }
}

void TFAddEditUpomienka::createTables()
{
    uvolnitTabulky();
    db::Connection& conn = connection();
    CControlTempTable& ctt = CControlTempTable::instance();
    CGlobalVar& gv = CGlobalVar::instance();
    const QString nazov = gv.getTempUpomFaktAdsTableName();
    const QString povod = gv.getTempUpomFaktpovodAdsTableName();
    // Tables of these names may be left from before, and creating them again would clash with
    // them.
    datamodule::dropWorkTable(conn, nazov);
    datamodule::dropWorkTable(conn, povod);
    dlh_ = 0;
    bool ok = false;
    {
        db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbUpomFakt(QString::number(globalID)));
        AdsTableFakturaUpomienka = ctt.CreateAdsTableFakturaUpomienka(conn, this, nazov);
        ok = ctt.setAdsTableFakturaUpomienka(q, AdsTableFakturaUpomienka, dlh_);
    }
    if (!ok)
        throw Exception(QStringLiteral("Faktúry upomienky sa nenačítali"));
    // The copy is the list as read, not a second read.
    AdsTableFakturaUpomienkaPovod = ctt.CreateAdsTableFakturaUpomienka(conn, this, povod);
    // SELECT * copies by column position. It works because both tables come from the same
    // CreateAdsTableFakturaUpomienka() call and so have the same columns in the same order.
    conn.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                  .arg(AdsTableFakturaUpomienkaPovod->sqlName(), AdsTableFakturaUpomienka->sqlName()));
    pripravitGrid();
}

// Replaces only the edited list with an empty one. The copy stays as opened, because faktChanged()
// compares against it and ulozitUdaje() takes from it the rows to delete.
void TFAddEditUpomienka::novaTabulka()
{
    if (model_) {
        DBGrid_Fakt->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    worktable::releaseTable(AdsTableFakturaUpomienka, indexFile_);
    db::Connection& conn = connection();
    const QString nazov = CGlobalVar::instance().getTempUpomFaktAdsTableName();
    datamodule::dropWorkTable(conn, nazov);
    AdsTableFakturaUpomienka = CControlTempTable::instance().CreateAdsTableFakturaUpomienka(conn, this, nazov);
    pripravitGrid();
}

void TFAddEditUpomienka::pripravitGrid()
{
    indexFile_ = CGlobalVar::instance().getFakturaUpomienkaIndexFileName();
    AdsTableFakturaUpomienka->addIndex(indexFile_, QStringLiteral("Cislo"), {QStringLiteral("Cislo")});
    model_ = new ui::WorkTableModel(AdsTableFakturaUpomienka->connection(), AdsTableFakturaUpomienka->tableName(),
                                    {{QStringLiteral("Cislo")}}, this);
    model_->setDisplayFormats(AdsTableFakturaUpomienka->displayFormats());
    DBGrid_Fakt->setModel(model_);
    auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    CService::SetDBGridColumn({QStringLiteral("UpomID_FK"), QStringLiteral("Číslo fakt.") + blanks(5),
                               QStringLiteral("Suma s DPH") + blanks(4), QStringLiteral("Úhrada") + blanks(8),
                               QStringLiteral("Variab.Symbol") + blanks(2), QStringLiteral("Dátum splatnosti"),
                               QStringLiteral("Číslo dokladu"), QStringLiteral("Názov upom.") + blanks(11)},
                              DBGrid_Fakt);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        // The widths set so far become the design widths before the stored ones are read over
        // them. Fakt_FK is hidden but stays in the model, where varovanie() and vymazat() need it
        // to tell apart documents with the same number.
        DBGrid_Fakt->setDesignWidth(c, DBGrid_Fakt->columnWidth(c));
        DBGrid_Fakt->setColumnHidden(c, field == QLatin1String("UpomID_FK") || field == QLatin1String("Fakt_FK"));
        if (field == QLatin1String("SumSDph") || field == QLatin1String("Uhrada"))
            model_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    ui::readColumnWidths(DBGrid_Fakt, kSirky);
    obnovitGrid();
}

void TFAddEditUpomienka::obnovitGrid()
{
    if (!model_)
        return;
    model_->select();
    // Selects a row after each reload, so that vymazat() has a current one. Column 1 is used
    // because UpomID_FK, the first column, is hidden.
    if (model_->rowCount() > 0)
        DBGrid_Fakt->selectionModel()->setCurrentIndex(model_->index(0, 1), QItemSelectionModel::ClearAndSelect
                                                                                 | QItemSelectionModel::Rows);
}

void TFAddEditUpomienka::prepocitatDlh()
{
    dlh_ = 0;
    // A missing amount or payment counts as 0, and so does an empty list. Rows of 100 with 30 paid
    // and of 50 with no payment entered give 70 + 50 = 120.
    if (worktable::isOpen(AdsTableFakturaUpomienka))
        dlh_ = sqlcmd::scalar(connection(),
                              {QStringLiteral("SELECT coalesce(SUM(coalesce(SumSDph, 0) - coalesce(Uhrada, 0)), 0)"
                                              " FROM %1")
                                   .arg(AdsTableFakturaUpomienka->sqlName()),
                               {},
                               {}})
                   .toDouble();
    Edit_DlhSpolu->setText(worktable::formatFloat(dlh_, QStringLiteral("#0.00")));
}

void TFAddEditUpomienka::zmenaFaktur()
{
    // "Dlh celkom" follows the list, and a changed list is a change.
    prepocitatDlh();
    // Has to follow each change of the edited table. A list brought back to its opened state
    // counts as unchanged again, since the comparison is with the copy and not with the step
    // before.
    const bool zmenene = faktChanged();
    setNewRecord(newUpom || zmenene);
    // A new reminder nobody has touched closes without the question.
    setOfferedRecord(newUpom && !zmenene);
    Timer_ChangedRecordTimer();
}

bool TFAddEditUpomienka::faktChanged() const
{
    if (!worktable::isOpen(AdsTableFakturaUpomienka) || !worktable::isOpen(AdsTableFakturaUpomienkaPovod))
        return false;
    const QString a = AdsTableFakturaUpomienka->sqlName();
    const QString b = AdsTableFakturaUpomienkaPovod->sqlName();
    // Both tests are needed. With one of three rows deleted, EXCEPT finds nothing new, but the
    // counts 2 and 3 differ; with one row exchanged the counts agree, and EXCEPT returns the new
    // row. EXCEPT also treats two nulls as equal, so an empty Fakt_FK is no difference by itself.
    const QVariant rozdiel = sqlcmd::scalar(
        connection(), {QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) <> (SELECT COUNT(*) FROM %2)"
                                      " OR EXISTS (SELECT %3 FROM %1 EXCEPT SELECT %3 FROM %2)")
                           .arg(a, b, kStlpce),
                       {},
                       {}});
    return rozdiel.toBool();
}

// Replaces the whole list with the result of the given statement; nothing already in it is kept.
// The debt the filler returns is dropped, because zmenaFaktur() adds it up again from the table.
void TFAddEditUpomienka::naplnitPonukou(const db::Statement& ponuka)
{
    novaTabulka();
    bool ok = false;
    double dlh = 0;
    {
        db::Query q = sqlcmd::openQuery(connection(), ponuka);
        ok = CControlTempTable::instance().setAdsTableFakturaUpomienkaByUpomID(QString::number(globalID), q,
                                                                              AdsTableFakturaUpomienka, dlh);
    }
    if (!ok)
        // Shown by the filler; an empty list, not half of one.
        novaTabulka();
    obnovitGrid();
    zmenaFaktur();
}

void TFAddEditUpomienka::zFakturyKnihy()
{
    naplnitPonukou(CSQLCommand::instance().getPoSplatnostiNeuhradeneFakturyByObchByID2(
        QString::number(globalFaktIDFromKnihFaktur)));
}

// ---- commands -------------------------------------------------------------------------------------

void TFAddEditUpomienka::varovanie()
{
    if (!model_)
        return;
    QString text;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString cislo = model_->value(row, QStringLiteral("Cislo")).toString();
        // The same invoice: by its ID where both rows know it, else by number.
        const QVariant faktura = model_->value(row, QStringLiteral("Fakt_FK"));
        // Counts rows of other reminders; a null parameter or a null stored Fakt_FK leaves the
        // match to the number alone. The result is only told to the user and does not stop the
        // command that asked.
        const int pocet =
            sqlcmd::scalar(connection(), {QStringLiteral("SELECT count(UpomID_FK) FROM tbUpomFakt WHERE UpomID_FK IS NOT ?"
                                                         " AND FaktCislo = ? AND AddedFromUpomID > 0"
                                                         " AND (Fakt_FK IS NULL OR ? IS NULL OR Fakt_FK = ?)"),
                                          {globalID, cislo, faktura, faktura},
                                          {}})
                .toInt();
        if (pocet > 0)
            text += QStringLiteral("Faktrua c. '") + cislo + QStringLiteral("' je priradeny inej upomienke!\n\r");
    }
    if (!text.isEmpty())
        ui::MessageService::instance().information(this, windowTitle(), text);
}

// The invoices picked replace the list; they are not added to it. If nothing is picked, the list
// and its partner stay as they are at that point.
void TFAddEditUpomienka::pridat()
{
    if (fromFormKnihFaktur)
        zFakturyKnihy();
    else if (!newUpom)
        varovanie();
    {
        TFNeuhradeneVysleFaktrury picker(this);
        picker.setObchPartIDCisloUpom(ObchPartnFK, cisloUpom(0), newUpom, Edit_Ico->text(), QString::number(globalID));
        picker.execModal(this);
    }
    const QList<RUpomFakt> vyber = CGlobalVar::instance().getRUpomFaktList();
    if (vyber.isEmpty())
        return;
    // From here on the list belongs to the partner shown. controllBeforePost() refuses the save if
    // another partner is chosen afterwards.
    fakturaObchPartID = ObchPartnFK;
    novaTabulka();
    CControlTempTable& ctt = CControlTempTable::instance();
    for (const RUpomFakt& r : vyber)
        if (!ctt.setAdsTableFakturaUpomienkaByString(r.ID, r.Cislo, r.SumSDph, r.Uhrada, r.VarSymb, r.DatumSplat,
                                                     r.CisloDokladu, r.Nazov, AdsTableFakturaUpomienka, r.Fakt_FK)) {
            // A row that cannot be written empties the list again, so that no partial selection is
            // left to be saved.
            novaTabulka();
            break;
        }
    obnovitGrid();
    zmenaFaktur();
}

void TFAddEditUpomienka::pridatAutomaticky()
{
    if (fromFormKnihFaktur)
        zFakturyKnihy();
    else if (!newUpom)
        varovanie();
    fakturaObchPartID = ObchPartnFK;
    const CSQLCommand& sql = CSQLCommand::instance();
    // A number that cannot be read counts as 1 and so takes the offer for a first reminder.
    const int cislo = cisloUpom(1);
    const QString ico = Edit_Ico->text();
    const QString partner = QString::number(ObchPartnFK);
    // A new reminder with number 1 gets the offer built from the partner's ID; one with a higher
    // number starts from the reminders one lower, so 3 asks for those with 2. A saved reminder is
    // refilled only at number 1, and at other numbers the list stays as it is.
    if (newUpom && cislo == 1)
        naplnitPonukou(sql.getUlozenePredosleAnoveUpomByObchPartAUpomCisl(ico, QStringLiteral("0"), partner));
    else if (newUpom)
        naplnitPonukou(sql.getUlozeneUpomByObchPartAUpomCisl(ico, QString::number(cislo - 1)));
    else if (cislo == 1)
        naplnitPonukou(sql.getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(
            ico, QStringLiteral("1"), partner, QString::number(globalID)));
}

void TFAddEditUpomienka::vymazat()
{
    if (!model_ || model_->rowCount() == 0)
        return;
    if (!newUpom)
        varovanie();
    if (ui::MessageService::instance().question(this, windowTitle(), ui::formTexts().confirmationText(5))
        != ui::Answer::Yes)
        return;
    // With no current row the index gives -1, which is raised to the first row; the check above
    // has made sure that there is one.
    const int row = qMax(0, DBGrid_Fakt->currentIndex().row());
    const QString cislo = model_->value(row, QStringLiteral("Cislo")).toString();
    // The row's own document: an invoice and a credit note may share the number.
    const QVariant faktura = model_->value(row, QStringLiteral("Fakt_FK"));
    // The inner LIMIT 1 removes a single row even if two are alike. IS is used for Fakt_FK because
    // = does not match a null, and a row without its invoice ID could then not be deleted.
    db::Query q(connection(), QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE Cislo = ?"
                                             " AND Fakt_FK IS ? LIMIT 1)")
                                  .arg(AdsTableFakturaUpomienka->sqlName()));
    q.bindAll(QVariantList{cislo, faktura.isNull() ? QVariant() : faktura});
    q.execute();
    obnovitGrid();
    zmenaFaktur();
}

// ---- partner ---------------------------------------------------------------------------------------

bool TFAddEditUpomienka::zobrazitPartnera(const db::Statement& statement)
{
    db::Query q = sqlcmd::openQuery(connection(), statement);
    // Nothing is touched when no partner is found: the fields and ObchPartnFK keep their former
    // values, and the caller decides what to tell the user.
    if (!q.next() || q.isNull(QStringLiteral("ID")) || q.asInt(QStringLiteral("ID")) <= 0)
        return false;
    ObchPartnFK = q.asInt(QStringLiteral("ID"));
    Edit_Nazov->setText(q.asString(QStringLiteral("Nazov")));
    Edit_Ico->setText(q.asString(QStringLiteral("Ico")));
    Edit_Psc->setText(q.asString(QStringLiteral("Psc")));
    Edit_Obec->setText(q.asString(QStringLiteral("Obec")));
    // fakturaObchPartID is left alone on purpose of the later comparison: a list made for the
    // former partner no longer matches the new ObchPartnFK and has to be filled again before a
    // save.
    pravidloAutomat();
    return true;
}

void TFAddEditUpomienka::selectObchPart()
{
    {
        TFObchodnePartnery picker(this);
        picker.selectModeF();
        picker.setIco(Edit_Ico->text());
        picker.execModal(this);
    }
    // The choice is read from a static after the picker has been destroyed. Zero or less leaves
    // the partner as it was.
    const int vybrane = TFObchodnePartnery::getSelectedID();
    if (vybrane > 0)
        zobrazitPartnera(CSQLCommand::instance().gettbObchPartByID(QString::number(vybrane)));
    Timer_ChangedRecordTimer();
}

bool TFAddEditUpomienka::controllIcoPartner()
{
    if (!controllIco())
        return false;
    // Uses the text as controllIco() has just written it back, not as it was typed, so the two
    // calls must keep this order.
    if (!zobrazitPartnera(CSQLCommand::instance().gettbObchPartByIco(Edit_Ico->text())))
        return chyba(Edit_Ico, err(26) + QStringLiteral("!!"), QStringLiteral("026"));
    return true;
}

bool TFAddEditUpomienka::icoEnter()
{
    if (!controllIcoPartner())
        return false;
    // Enter calls the check directly, so the mark of an earlier failure is cleared here before the
    // focus moves on.
    ui::FieldChecks::setEditState(Edit_Ico, ui::FieldEdit::State::Normal);
    Memo_HoreText->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- states ----------------------------------------------------------------------------------------

int TFAddEditUpomienka::cisloUpom(int inak) const
{
    bool ok = false;
    const int cislo = Edit_CisloUpom->text().trimmed().toInt(&ok);
    return ok ? cislo : inak;
}

// Has to be called again whenever the number, the partner or canEditFaktur changes, because the
// 100 ms timer does not cover this button.
void TFAddEditUpomienka::pravidloAutomat()
{
    BitBtn_PridatAutomat->setEnabled(!Edit_CisloUpom->text().trimmed().isEmpty() && ObchPartnFK > 0
                                     && canEditFaktur);
}

void TFAddEditUpomienka::Timer_ButtonsEnabledTimer()
{
    const bool riadky = model_ && model_->rowCount() > 0;
    // The same three conditions as in pravidloAutomat(). Deleting needs rows instead of a number
    // and a partner.
    BitBtn_Pridat->setEnabled(canEditFaktur && !Edit_CisloUpom->text().trimmed().isEmpty() && ObchPartnFK > 0);
    BitBtn_Vymazat->setEnabled(canEditFaktur && riadky);
}

// ---- checks ------------------------------------------------------------------------------------------

bool TFAddEditUpomienka::chyba(QWidget* field, const QString& text, const QString& code)
{
    ui::formTexts().showErrorBox(this, text, code);
    // The field may be null, as controllBeforePost() passes none when the add button is disabled.
    // Memos and buttons get the focus but no failed mark, which only line edits carry.
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(field))
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    }
    return false;
}

bool TFAddEditUpomienka::controllName()
{
    const QString nazov = Edit_NameUpom->text();
    if (nazov.trimmed().isEmpty())
        return chyba(Edit_NameUpom, QStringLiteral("Názov: ") + err(1) + QStringLiteral("!"), QStringLiteral("10"));
    // The reminder's own ID goes with the query, so that its unchanged name can be told from one
    // held by another reminder.
    const QVariant ina = sqlcmd::scalar(
        connection(), CSQLCommand::instance().getSelectTbUpomienkyByName(nazov, QString::number(globalID)));
    if (ina.isValid() && !ina.isNull()) {
        // A name found free before was taken by another user meanwhile.
        if (nazov == overenyNazov_)
            return odmietnutMedzitym(
                cislovanie::dalsiVolnyText(connection(), cislovanie::upomienka(), nazov, globalID > 0 ? globalID : 0));
        return chyba(Edit_NameUpom, QStringLiteral("Názov: ") + err(7) + QStringLiteral("!"), QStringLiteral("10"));
    }
    // Remembers the name that was found free. If the same name turns out taken at the next check,
    // somebody else saved it in between, and a new one is proposed; a name taken at its first
    // check gets the plain error.
    overenyNazov_ = nazov;
    return true;
}

bool TFAddEditUpomienka::odmietnutMedzitym(const QString& navrh)
{
    // The proposal is put into the field and also remembered as free. Should it be taken as well
    // before the next save, controllName() comes back here with another one. The result is false,
    // so the user confirms the new name by saving again.
    Edit_NameUpom->setText(navrh);
    overenyNazov_ = navrh;
    return chyba(Edit_NameUpom,
                 QStringLiteral("Názov: ") + err(7) + QStringLiteral("! ") + cislovanie::medzitymNazov(navrh),
                 QStringLiteral("10"));
}

bool TFAddEditUpomienka::controllCislo()
{
    if (Edit_CisloUpom->text().trimmed().isEmpty()) {
        BitBtn_PridatAutomat->setEnabled(false);
        return chyba(Edit_CisloUpom, QStringLiteral("Číslo: ") + err(1) + QStringLiteral("!"), QStringLiteral("10"));
    }
    // For a saved reminder the right to change invoices follows the number typed: going from 1 to
    // 2 locks the list, going back to 1 opens it again. A new reminder keeps the setting it has.
    if (!newUpom)
        canEditFaktur = cisloUpom(1) == 1;
    pravidloAutomat();
    return true;
}

bool TFAddEditUpomienka::controllIco()
{
    const QString ico = Edit_Ico->text().trimmed();
    if (ico.isEmpty())
        return chyba(Edit_Ico, QStringLiteral("IČO: ") + err(1) + QStringLiteral("!"), QStringLiteral("10"));
    // Filled up with "0" to a width of 8 and written back, so the lookup and the save both use
    // this form.
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), ico, 8));
    return true;
}

bool TFAddEditUpomienka::controllText(QWidget* field, const QString& text, const QString& nazov)
{
    // An empty field is told that it must be filled.
    if (text.trimmed().isEmpty())
        return chyba(field, nazov + err(8) + QStringLiteral("!"), QStringLiteral("10"));
    return true;
}

bool TFAddEditUpomienka::controllBeforePost()
{
    // The first failure ends the chain with one message. The IČO is only checked for being filled
    // in and is not looked up again here; whether the partner fits is decided by comparing the two
    // IDs below.
    if (!controllName() || !controllCislo() || !controllIco()
        || !controllText(Memo_HoreText, Memo_HoreText->toPlainText(), QStringLiteral("Hore text: "))
        || !controllText(Memo_DoleText, Memo_DoleText->toPlainText(), QStringLiteral("Dole text: "))
        || !controllText(Edit_Vybavuje, Edit_Vybavuje->text(), QStringLiteral("Vybavuje: "))
        || !controllText(Edit_Tel, Edit_Tel->text(), QStringLiteral("Telefón: ")))
        return false;
    // An empty list belongs to no partner: it is told as empty.
    if (!model_ || model_->rowCount() == 0)
        return chyba(BitBtn_Pridat->isEnabled() ? BitBtn_Pridat : nullptr,
                     QStringLiteral("Faktúra(y): zoznam faktúr je prázdny, pridajte aspoň jednu faktúru!"),
                     QStringLiteral("10"));
    // Differs when the partner was changed after the list was filled, so invoices of one partner
    // cannot be saved under another.
    if (fakturaObchPartID != ObchPartnFK)
        return chyba(BitBtn_Pridat->isEnabled() ? BitBtn_Pridat : nullptr, err(53) + QStringLiteral(" !"),
                     QStringLiteral("053"));
    return true;
}

// ---- the save ------------------------------------------------------------------------------------------

bool TFAddEditUpomienka::ulozitUdaje()
{
    try {
        // Name, address and tax numbers of the sender are read at each save and stored with the
        // header.
        const QVariantMap z = DM_AdsMaster().loadZakladParam();
        // Street, orientation number "/" registry number; a number not given
        // leaves no "/" or blank behind. The orientation number comes first,
        // as reminders have always printed it.
        QStringList ulicaCasti{hodnota(z, "Ulica").trimmed(),
                               CService::cisloDomu(hodnota(z, "OrientacneCislo"), hodnota(z, "SupisneCislo"))};
        // Empty parts are dropped before joining. "Hlavná" with numbers 5 and 123 gives "Hlavná
        // 5/123", and without numbers plain "Hlavná", with no blank at the end.
        ulicaCasti.removeAll(QString());
        const QString ulica = ulicaCasti.join(QLatin1Char(' '));
        const CSQLCommand& sql = CSQLCommand::instance();
        db::Connection& conn = connection();
        TDM_AdsConn& dm = TDM_AdsConn::instance();
        const bool nova = globalID <= 0;
        // Worked on as a local copy. globalID changes only after the commit, so after a failed
        // save a new reminder is still treated as new.
        int id = globalID;
        QString navrh;
        {
            // Leaving this block without reaching commit() discards what was written. Both
            // refusals rely on that, and so does an exception in the middle of the rows.
            db::Transaction tx(conn);
            // The name once more, where the write sees every other user's save.
            if (cislovanie::drzitel(conn, cislovanie::upomienka(), Edit_NameUpom->text(), nova ? 0 : id)) {
                navrh = cislovanie::dalsiVolnyText(conn, cislovanie::upomienka(), Edit_NameUpom->text(),
                                                   nova ? 0 : id);
            } else if (const QString o = odmietnutieFaktur(conn, nova ? 0 : id); !o.isEmpty()) {
                // Nothing is written; the editor stays open with its list.
                ui::formTexts().showErrorBox(this, o, QStringLiteral("015"));
                return false;
            } else {
                const db::Statement hlavicka = sql.getInsertIntoTbUpomienky(
                    nova ? QString() : QString::number(id), Edit_NameUpom->text(), Edit_CisloUpom->text().trimmed(),
                    hodnota(z, "Nazov"), ulica, hodnota(z, "Psc"), Memo_HoreText->toPlainText(),
                    Memo_DoleText->toPlainText(), Edit_Vybavuje->text(), Edit_Tel->text(), hodnota(z, "Obec"),
                    hodnota(z, "Ico"), hodnota(z, "Dic"), Edit_Nazov->text(), Edit_Psc->text(), Edit_Obec->text(),
                    Edit_Ico->text());
                dm.adsConnExecute2(hlavicka);
                // Read straight after the header is written, because each invoice row inserted
                // later would change the last row ID.
                if (nova)
                    id = int(conn.lastInsertRowId());
                const QString idText = QString::number(id);
                {
                    // The rows held at opening are deleted by number before the current list is
                    // written. Opened with 10 and 11 and now holding 11 and 12, the reminder loses
                    // 10 and 11 and gets 11 and 12; in the opposite order the fresh 11 would be
                    // deleted too.
                    db::Query povod(conn, QStringLiteral("SELECT Cislo FROM %1")
                                              .arg(AdsTableFakturaUpomienkaPovod->sqlName()));
                    while (povod.next())
                        dm.adsConnExecute2(sql.getDeleteFromTbUpomFaktBy(idText, povod.asString(0)));
                }
                {
                    db::Query riadky(conn, QStringLiteral("SELECT Cislo, SumSDph, Uhrada, VarSymb, DatumSplat,"
                                                          " CisloDokladu, Nazov, Fakt_FK FROM %1 ORDER BY Cislo")
                                               .arg(AdsTableFakturaUpomienka->sqlName()));
                    while (riadky.next()) {
                        const SourceRow r(riadky);
                        auto t = [&r](const char* c) { return r.text(QString::fromLatin1(c)); };
                        dm.adsConnExecute2(sql.getInsertIntoTbUpomFakt(
                            idText, t("Cislo"), t("SumSDph"), t("Uhrada"), t("VarSymb"),
                            r.text(QStringLiteral("DatumSplat"), SourceKind::Date), t("CisloDokladu"), t("Nazov"),
                            t("Fakt_FK")));
                    }
                }
                tx.commit();
            }
        }
        // Nothing is written; the next "Uložiť" saves under the name proposed.
        if (!navrh.isEmpty())
            return odmietnutMedzitym(navrh);
        // Set only after the commit, so getUlozil() and getUlozeneID() never report a reminder
        // that was rolled back.
        globalID = id;
        s_ulozeneId = id;
        s_ulozil = true;
        return true;
    } catch (const std::exception& e) {
        // Nothing was written; the editor stays open with what the user typed.
        ui::formTexts().showErrorBox(this, wrappedMessage(e, location("ulozitUdaje")), QStringLiteral("???"));
        return false;
    }
}

// Returns the text of the refusal, or an empty one if the list may be saved. It has to run before
// the header is written, because the second query compares with the number this reminder still has
// in the database.
QString TFAddEditUpomienka::odmietnutieFaktur(db::Connection& conn, int id) const
{
    const QString zoznam = AdsTableFakturaUpomienka->sqlName();
    // A file that still keys the rows by number keeps one document of a
    // number: an invoice and a credit note of one number are refused, not
    // one of them dropped.
    if (yearschema::klucUpomienokPodlaCisla(conn)) {
        QStringList cisla;
        db::Query q(conn, QStringLiteral("SELECT Cislo FROM %1 GROUP BY Cislo HAVING COUNT(*) > 1 ORDER BY Cislo")
                              .arg(zoznam));
        while (q.next())
            cisla << q.asString(0);
        if (!cisla.isEmpty())
            return QStringLiteral("Faktúra a dobropis s rovnakým číslom (%1) sa v tomto súbore roka nedajú uložiť"
                                  " do jednej upomienky. Dajte ich do dvoch upomienok!")
                .arg(cisla.join(QStringLiteral(", ")));
    }
    // The same document on another reminder of the same number: by its ID
    // where both rows know it, else by number. What this reminder already
    // held at this number stays as it was.
    const QString ten = QStringLiteral("(%1.FaktCislo = w.Cislo AND (%1.Fakt_FK IS NULL OR w.Fakt_FK IS NULL"
                                       " OR %1.Fakt_FK = w.Fakt_FK))");
    // Here w is a row of the edited list, u the same document on another reminder with this
    // number, and v the same document already stored on this one. Invoice 15 on another reminder
    // with number 2 stops a save as number 2, but not as number 3. For a new reminder id is 0, so
    // no stored rows excuse anything.
    db::Query q(conn, QStringLiteral("SELECT DISTINCT w.Cislo, up.Nazov FROM %1 w"
                                     " JOIN tbUpomFakt u ON %2 JOIN tbUpomienka up ON up.ID = u.UpomID_FK"
                                     " WHERE up.Cislo = :k AND up.ID <> :id AND NOT EXISTS (SELECT 1 FROM tbUpomFakt v"
                                     " JOIN tbUpomienka vu ON vu.ID = v.UpomID_FK WHERE vu.ID = :id AND vu.Cislo = :k"
                                     " AND %3) ORDER BY w.Cislo, up.Nazov")
                          .arg(zoznam, ten.arg(QStringLiteral("u")), ten.arg(QStringLiteral("v"))));
    q.bindAll(QVariantMap{{QStringLiteral(":k"), cisloUpom(0)}, {QStringLiteral(":id"), id}});
    QStringList faktury;
    while (q.next())
        faktury << QStringLiteral("%1 (%2)").arg(q.asString(0), q.asString(1));
    if (faktury.isEmpty())
        return {};
    return QStringLiteral("Tieto faktúry už obsahuje iná upomienka s číslom %1: %2. Upomienku nemožno uložiť!")
        .arg(QString::number(cisloUpom(0)), faktury.join(QStringLiteral(", ")));
}

// The line breaks of the file are the Windows ones ("\r\n" as "<ch=enter>");
// the memos hold "\n".
void TFAddEditUpomienka::nacitatIni()
{
    const ini::IniFile ini(iniSubor());
    auto text = [&ini](const char* section) {
        QString t = CService::deReplaceChars(ini.readString(QString::fromLatin1(section), QStringLiteral("value")));
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    Memo_HoreText->setPlainText(text("HoreText"));
    Memo_DoleText->setPlainText(text("DoleText"));
    Edit_Vybavuje->setText(text("Vybavuje"));
    Edit_Tel->setText(text("Tel"));
}

void TFAddEditUpomienka::ulozitIni()
{
    auto text = [](QString t) {
        // Windows breaks are reduced to "\n" first; otherwise the next step would turn an existing
        // "\r\n" into "\r\r\n".
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return CService::replaceChars(t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    };
    ini::IniFile ini(iniSubor());
    // The four texts are collected and written together by commit(), so an exception before it
    // skips the write for all of them.
    ini.beginBatch();
    ini.writeString(QStringLiteral("HoreText"), QStringLiteral("value"), text(Memo_HoreText->toPlainText()));
    ini.writeString(QStringLiteral("DoleText"), QStringLiteral("value"), text(Memo_DoleText->toPlainText()));
    ini.writeString(QStringLiteral("Vybavuje"), QStringLiteral("value"), text(Edit_Vybavuje->text()));
    ini.writeString(QStringLiteral("Tel"), QStringLiteral("value"), text(Edit_Tel->text()));
    ini.commit();
}

// ---- keys ----------------------------------------------------------------------------------------------

bool TFAddEditUpomienka::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift does not count as a modifier here, so a capital P or E works as well, while
        // combinations with Ctrl or Alt are passed on.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (watched == Edit_Ico && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            guarded([this] { icoEnter(); }, location("Edit_IcoKeyDown"));
            // The key is consumed even when the check fails, so Enter in this field does not reach
            // the dialog's own handling.
            return true;
        }
        if ((watched == DBGrid_Fakt || watched == BitBtn_Pridat || watched == BitBtn_Vymazat) && plain) {
            // P adds and E deletes. Since the filter acts only on the grid and its two buttons,
            // both letters can still be typed in the text fields.
            QPushButton* b = key->key() == Qt::Key_P ? BitBtn_Pridat : key->key() == Qt::Key_E ? BitBtn_Vymazat : nullptr;
            if (b) {
                if (b->isEnabled())
                    b->click();
                // Consumed also while the button is disabled, so the letter does not reach the
                // grid as ordinary input.
                return true;
            }
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}
