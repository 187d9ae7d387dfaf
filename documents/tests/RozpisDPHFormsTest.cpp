// The VAT breakdown forms of a document: the grid "Zoznam rozpis DPH" and the
// row editor "Rozpis DPH-Editácia", over the shared work table of the
// document's editor.
#include "RozpisDPHDokladu.h"
#include "TFAddEditRozpisDPH.h"
#include "TFZoznamRozpisDPH.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "SettingsU.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Works the two breakdown forms through their widgets and then looks at the shared table and the
// database. A test stores rows, opens them with otvorit as the document's editor would, and only
// then creates a form, which is given no table and finds the shared one through the global state.
// Dialogs and message boxes are answered by handlers and answers queued before the click or key
// that brings them up. What a form saves goes into the shared table; the database changes only
// when ulozitDoklad runs the write-back.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// Filled by position. The six values of a usual row end with its flags, and the table number comes
// last because nearly every test leaves it at 50.
struct Riadok {
    int id;
    double zaklad;
    double sadzba;
    double dph;
    const char* typ = "20";
    bool pdp = false;
    bool odp = false;
    int tableID = 50;
};

class RozpisDPHFormsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // The rate table is replaced so that the IDs are known: 1 is 20 %, 2 is 10 % and 3 is 0 %.
        // Tests that expect rate ID 3 for the untaxed type depend on this.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        sadzba(1, 20);
        sadzba(2, 10);
        sadzba(3, 0);
        CGlobalVar::instance().setIsPlatcaDPH(true);
        // The allowed difference between typed and computed VAT is one cent unless a test writes
        // another value.
        CSettings::write(settings::PovolenaTolerancia, QStringLiteral("0.01"));
    }

    // The ID is also used as Typ, so every rate gets a different one. An inactive rate is stored
    // with AktivInactiv 0.
    void sadzba(int id, double s, bool aktiv = true)
    {
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES (?, ?, ?, ?, ?)"),
                {id, id, QStringLiteral("Sadzba %1").arg(s), s, aktiv ? 1 : 0});
    }
    // TableInID is fixed at 7 and the rate ID at 1, even for a row whose rate is not 20 %. An
    // empty type is stored as NULL, which gives the row without a type that the arrow-key test
    // needs.
    void vlozit(std::initializer_list<Riadok> riadky)
    {
        for (const Riadok& r : riadky)
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                   " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                   " VALUES (?, ?, 7, '', ?, ?, ?, 1, ?, ?, ?)"),
                    {r.id, r.tableID, r.zaklad, r.sadzba, r.dph,
                     *r.typ ? QVariant(QString::fromLatin1(r.typ)) : QVariant(), r.pdp ? 1 : 0, r.odp ? 1 : 0});
    }
    // The document's editor opens: its rows into the shared table and the copy.
    void otvorit(const char* tableID = "50", const char* tableInID = "7")
    {
        // Must run before a form is created, and again after the rows in the database were
        // replaced, because the forms work on what was loaded here.
        rozpis.openZoznamRozpisDPH(QLatin1String(tableID), QLatin1String(tableInID));
        rozpis.openAdsTableZoznamRozpisDPHPovod(QLatin1String(tableID), QLatin1String(tableInID));
    }
    // With enabledButtons false the form behaves as for a posted document. The form is created but
    // not shown.
    std::unique_ptr<TFZoznamRozpisDPH> zoznam(bool enabledButtons = true)
    {
        auto f = std::make_unique<TFZoznamRozpisDPH>();
        f->setFromKnihaFaktur(QStringLiteral("50"), QStringLiteral("7"), QStringLiteral("0000000001"), 0, 50,
                              enabledButtons);
        return f;
    }
    // One row of the shared table: "ZakladDane SadzdbaDane SumaDPH DanTyp SadzbaDPHID PDP OdpDan".
    QString riadok(int id)
    {
        // Reads the shared table, not the database, so it shows what the forms have saved while
        // the document itself is still unsaved.
        for (const QVariantMap& r : rozpis.riadky())
            if (r["ID"].toInt() == id)
                return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(r["ZakladDane"].toString(), r["SadzdbaDane"].toString(), r["SumaDPH"].toString(),
                         r["DanTyp"].toString(), r["SadzbaDPHID"].toString(), r["PrenesDanPov"].toString(),
                         r["OdpDan"].toString());
        // No row with this ID in the shared table.
        return QStringLiteral("-");
    }
    // Counts in the real table, to set against riadok: a row deleted in the grid is gone there but
    // still counted here.
    int vDatabaze(int id)
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE ID = ?"), {id}).toInt();
    }
    // Stands for the save of the document: collects the write-back for the same TableInID 7 and
    // runs it at once.
    void ulozitDoklad()
    {
        db::Script script;
        rozpis.AdsTableZoznamRozpisDPHPost(script, QStringLiteral("7"));
        TDM_AdsConn::instance().adsConnExecute2(script);
    }

    static void ukazat(QDialog& d)
    {
        testsupport::showActive(&d);
    }
    static void opustit(QLineEdit* from, const QString& text, QWidget* to)
    {
        testsupport::leaveEdit(from, text, to);
    }
    // The edit is found by its object name, so that name is part of what these tests depend on.
    static QString sadzbaDPHID(TFAddEditRozpisDPH& d)
    {
        return d.findChild<QLineEdit*>(QStringLiteral("DBEdit_SadzbaDPHID"))->text();
    }
    // A text that is not in the list gives index -1, which clears the selection; that is how a
    // test gets a row without a type.
    static void vybratTyp(TFAddEditRozpisDPH& d, const char* typ)
    {
        d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QLatin1String(typ)));
    }
    // Presses "Uložiť"; true when the editor closed.
    static bool ulozit(TFAddEditRozpisDPH& d)
    {
        // A save that is refused leaves the dialog open and finished() is not emitted, so the flag
        // stays false.
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        // click() does not move the focus by itself as a mouse click would, so the focus is set
        // first.
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        return closed;
    }

    // Declared before rozpis, which keeps its address; in reverse order of destruction rozpis goes
    // first.
    QObject owner;
    RozpisDPHDokladu rozpis{&owner};
};

// ---- the grid ---------------------------------------------------------------------------

TEST_F(RozpisDPHFormsTest, TheGridOrdersByTheBasesValueAndShowsTheFlagsAsTicks)
{
    // The bases 100, 9.5 and 10 sort differently as numbers and as text. By value the order is row
    // 2, row 3, row 1, and the cell checks below count on it.
    vlozit({{1, 100, 20, 20}, {2, 9.5, 20, 1.9, "09", true}, {3, 10, 20, 2, "21", false, true}});
    otvorit();
    auto form = zoznam();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Rozpis DPH dokladu Prijatá faktúra č. 0000000001"));
    // As text "10" < "100" < "9.5".
    EXPECT_EQ(columnTexts(form->DBGrid1, QStringLiteral("ZakladDane")),
              (QStringList{QStringLiteral("9.5"), QStringLiteral("10"), QStringLiteral("100")}));

    auto* model = qobject_cast<ui::WorkTableModel*>(form->DBGrid1->model());
    ASSERT_NE(model, nullptr);
    // Hidden columns are skipped, so the list holds exactly what the user sees, in the order of
    // the model. Spaces around a title are trimmed.
    QStringList shown;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!form->DBGrid1->isColumnHidden(c))
            shown << model->headerData(c, Qt::Horizontal).toString().trimmed();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Základ dane"), QStringLiteral("Sadzba"), QStringLiteral("DPH"),
                                  QStringLiteral("DanTyp"), QStringLiteral("PDP"), QStringLiteral("Odpoč.daň")}));
    // The columns are found by field name, so these checks survive a change in the order of the
    // columns.
    const int pdp = model->fieldIndex(QStringLiteral("PrenesDanPov"));
    const int odp = model->fieldIndex(QStringLiteral("OdpDan"));
    EXPECT_EQ(model->index(0, pdp).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(0, odp).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->index(1, odp).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The cell has no text of its own; otherwise the stored 1 or 0 would stand beside the tick.
    EXPECT_TRUE(model->index(0, pdp).data(Qt::DisplayRole).toString().isEmpty());
    EXPECT_TRUE(model->flags(model->index(0, pdp)) & Qt::ItemIsUserCheckable);
}

TEST_F(RozpisDPHFormsTest, ForAnOrganisationThatIsNoVatPayerTheTypeColumnIsHidden)
{
    // Set before the form is created, because that is when the form decides on its columns.
    CGlobalVar::instance().setIsPlatcaDPH(false);
    vlozit({{1, 100, 20, 20}});
    otvorit();
    auto form = zoznam();
    auto* model = form->DBGrid1->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("DanTyp"))
            EXPECT_TRUE(form->DBGrid1->isColumnHidden(c));
}

// A flag toggled in the grid is a change of the document and is saved with it.
TEST_F(RozpisDPHFormsTest, AFlagTickedInTheGridIsSavedWithTheDocument)
{
    vlozit({{1, 100, 20, 20, "09"}});
    otvorit();
    auto form = zoznam();
    auto* model = form->DBGrid1->model();
    const int pdp = qobject_cast<ui::WorkTableModel*>(model)->fieldIndex(QStringLiteral("PrenesDanPov"));
    // Goes through the same role a click on the tick uses. The change is in the shared table at
    // once, without a separate save in the form.
    ASSERT_TRUE(model->setData(model->index(0, pdp), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->index(0, pdp).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(riadok(1), QStringLiteral("100 20 20 09 1 1 0"));
    // The flag alone is enough for the document to count as changed; otherwise closing the editor
    // would lose the tick without a word.
    EXPECT_TRUE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    ulozitDoklad();
    EXPECT_EQ(db.value(QStringLiteral("SELECT PrenesDanPov FROM tbRozpisDPH WHERE ID = 1")).toInt(), 1);
}

TEST_F(RozpisDPHFormsTest, TheButtonsFollowTheRowsAndThePostedState)
{
    // The last three fields are the expected states of the add, edit and delete buttons.
    struct Case {
        const char* name;
        bool riadky;
        bool enabledButtons;
        bool pridat, edit, vymazat;
    };
    // Adding depends only on the document not being posted, editing only on there being a row, and
    // deleting on both. Rows of a posted document can therefore still be opened with the edit
    // button.
    const Case cases[] = {
        {"empty breakdown", false, true, true, false, false},
        {"rows", true, true, true, true, true},
        {"posted document", true, false, false, true, false},
        {"posted, empty", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        if (c.riadky)
            vlozit({{1, 100, 20, 20}});
        otvorit();
        auto form = zoznam(c.enabledButtons);
        EXPECT_EQ(form->BitBtn_Pridat->isEnabled(), c.pridat);
        EXPECT_EQ(form->BitBtn_Edit->isEnabled(), c.edit);
        EXPECT_EQ(form->BitBtn_Vymazat->isEnabled(), c.vymazat);
        // The timer that keeps the buttons up to date must not run for a posted document.
        EXPECT_EQ(form->Timer_ButtonsEnabled->isActive(), c.enabledButtons);
    }
}

TEST_F(RozpisDPHFormsTest, TheCashDocumentsCaptionAndTheWidthsKeptOnClosing)
{
    // The forms also serve cash documents: table 31, and a caption of its own.
    otvorit("31", "4");
    auto form = std::make_unique<TFZoznamRozpisDPH>();
    form->setFromPokladna(QStringLiteral("31"), QStringLiteral("4"), QStringLiteral("0000000012"), 0, 50, true);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Rozpis DPH dokladu Pokladňa č. 0000000012"));
    // Closing is what writes the column widths, so the file is read only afterwards.
    form->reject();
    QFile file(platform::programPath(QStringLiteral("INI/TbZoznamRozpisDPHColmunwidth.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The grid shows six columns, so a section numbered 10 means the numbering counts the hidden
    // ones as well.
    EXPECT_TRUE(text.contains(QLatin1String("[col10]")));
    // The form object still exists after closing, and its timer must have stopped.
    EXPECT_FALSE(form->Timer_ButtonsEnabled->isActive());
}

// ---- add, edit and delete ---------------------------------------------------------------

TEST_F(RozpisDPHFormsTest, ANewRowOf3333At20ShowsTheUnroundedVatAndSavesItOnCents)
{
    otvorit();
    auto form = zoznam();
    // Copied out of the editor while it is open, because it no longer exists once the click that
    // opened it returns.
    QString dph, tolerancia;
    // Queued, not run yet: the handler is called when the add button opens the editor. The cast to
    // a reference throws if some other dialog comes up first.
    answerDialog([&](QDialog& dialog) {
        auto& d = dynamic_cast<TFAddEditRozpisDPH&>(dialog);
        vybratTyp(d, "20");
        d.BitBtn_Sadzba->click(); // the picker, answered below
        // The editor has to be shown and active, because leaving a field depends on the focus
        // really moving.
        ukazat(d);
        opustit(d.DBEdit_ZakladDane, QStringLiteral("33.33"), d.BitBtn_Ulozit);
        dph = d.DBEdit_DPH->text();
        tolerancia = d.Edit_Tolerancia->text();
        d.BitBtn_Ulozit->click();
    });
    // Queued after the editor's handler because the rate picker opens second, from inside that
    // handler. Both must be waiting before the add button is clicked.
    testsupport::answerListPicker(QStringLiteral("ID"), 1);
    form->BitBtn_Pridat->click();

    // 33.33 × 20 % = 6.666 is shown as computed, while the tolerance already compares on cents:
    // 6.67 - 6.67 = 0. Only saving the row turns the VAT into 6.67.
    EXPECT_EQ(dph, QStringLiteral("6.666"));
    EXPECT_EQ(tolerancia, QStringLiteral("0"));
    EXPECT_TRUE(TFZoznamRozpisDPH::getUlozil());
    const QList<QVariantMap> riadky = rozpis.riadky();
    ASSERT_EQ(riadky.size(), 1);
    const int id = riadky[0]["ID"].toInt();
    // A row added in the form carries a provisional negative ID until the document is saved.
    EXPECT_LT(id, 0);
    EXPECT_EQ(riadok(id), QStringLiteral("33.33 20 6.67 20 1 0 0"));
    EXPECT_EQ(columnTexts(form->DBGrid1, QStringLiteral("SumaDPH")), QStringList{QStringLiteral("6.67")});
    // Written only when the document is saved, under a new ID.
    const int pred = db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt();
    // The ID the row must get is worked out before the save; afterwards the row itself would be
    // the largest.
    const int noveID = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH")).toInt();
    ulozitDoklad();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), pred + 1);
    const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbRozpisDPH WHERE ID = ?"), {noveID}).first();
    EXPECT_EQ(r["ZakladDane"].toDouble(), 33.33);
    EXPECT_EQ(r["SadzdbaDane"].toDouble(), 20.0);
    EXPECT_EQ(r["SumaDPH"].toDouble(), 6.67);
    EXPECT_EQ(r["TableInID"].toInt(), 7);
}

TEST_F(RozpisDPHFormsTest, LeavingANewRowWithoutSavingDropsItAndWritesNothing)
{
    // Both ways leave the editor through Cancel. The question may come only if something was
    // typed.
    struct Case {
        const char* name;
        const char* zaklad; // typed; empty: nothing typed, no question
        bool otazka;
    };
    const Case cases[] = {{"typed, then No", "5", true}, {"nothing typed", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20}});
        otvorit();
        auto form = zoznam();
        // Filled in by the handler while the editor is open, since these states are over once it
        // closes.
        int vTabulke = 0;
        int pocas = 0;
        answerDialog([&](QDialog& dialog) {
            auto& d = dynamic_cast<TFAddEditRozpisDPH&>(dialog);
            // The new row is put into the shared table before the editor opens, so two rows are
            // counted there while the database still has one.
            vTabulke = rozpis.riadky().size();
            pocas = db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt();
            d.DBEdit_ZakladDane->setText(QLatin1String(c.zaklad));
            d.BitBtn_Cancel->click();
        });
        // An answer is queued only where a question is expected. The check for pending answers at
        // the end shows that it was really used.
        if (c.otazka)
            db.messages().service().pushAnswer(ui::Answer::No);
        // Drops the messages recorded so far, so that only those of this click are looked at.
        db.takeShown();
        form->BitBtn_Pridat->click();

        EXPECT_EQ(vTabulke, 2);
        EXPECT_EQ(pocas, 1);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH")).toInt(), 1);
        // The provisional row must leave the shared table again; left there, it would be saved
        // with the document as an empty row.
        EXPECT_EQ(rozpis.riadky().size(), 1);
        EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1);
        // The flag belongs to the class and outlives a single form, so giving up must bring it to
        // false.
        EXPECT_FALSE(TFZoznamRozpisDPH::getUlozil());
        const bool asked = db.takeShown().contains(QStringLiteral("question: Skutočne zmeniť údaje?"));
        EXPECT_EQ(asked, c.otazka);
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
    }
}

TEST_F(RozpisDPHFormsTest, ADeletedRowStaysInTheDatabaseUntilTheDocumentIsSaved)
{
    vlozit({{1, 10, 20, 2}, {2, 20, 20, 4}, {3, 30, 20, 6}});
    otvorit();
    auto form = zoznam();
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(1, 4));

    // No comes first and must leave all three rows; the same button is then pressed again with
    // Yes.
    db.messages().service().pushAnswer(ui::Answer::No);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(rozpis.riadky().size(), 3);

    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_EQ(columnTexts(form->DBGrid1, QStringLiteral("ZakladDane")),
              (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
    // The row after the deleted one is current.
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 1);
    // Gone from the grid, still in the database: giving up the document at this point would bring
    // the row back.
    EXPECT_EQ(vDatabaze(2), 1);
    EXPECT_TRUE(db.takeShown().contains(QStringLiteral("question: Skutočne vymazať záznam?")));

    // The write-back sees that row 2 is in the copy but not in the shared table and deletes it;
    // rows 1 and 3 stay.
    ulozitDoklad();
    EXPECT_EQ(vDatabaze(2), 0);
    EXPECT_EQ(vDatabaze(1) + vDatabaze(3), 2);
}

TEST_F(RozpisDPHFormsTest, TheKeysOfTheGrid)
{
    vlozit({{1, 10, 20, 2}});
    otvorit();
    auto form = zoznam();
    // Collects the name of each dialog that opens with the base it shows, so an edited row and a
    // new one can be told apart: "10" for E, empty for P.
    QStringList log;
    // E edits the current row; P adds one.
    answerDialog([&](QDialog& d) {
        log << d.objectName() + QLatin1Char(' ') + dynamic_cast<TFAddEditRozpisDPH&>(d).DBEdit_ZakladDane->text();
        d.reject();
    });
    testsupport::pressKey(form->DBGrid1, Qt::Key_E);
    answerDialog([&](QDialog& d) {
        log << d.objectName() + QLatin1Char(' ') + dynamic_cast<TFAddEditRozpisDPH&>(d).DBEdit_ZakladDane->text();
        d.reject();
    });
    testsupport::pressKey(form->DBGrid1, Qt::Key_P);
    EXPECT_EQ(log, (QStringList{QStringLiteral("FAddEditRozpisDPH 10"), QStringLiteral("FAddEditRozpisDPH ")}));

    // The queued No is used up only if the Delete key really asks, so no pending answer means the
    // key worked.
    db.messages().service().pushAnswer(ui::Answer::No);
    testsupport::pressKey(form->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(db.messages().service().pendingAnswers(), 0);

    bool closed = false;
    QObject::connect(form.get(), &QDialog::finished, [&closed] { closed = true; });
    testsupport::pressKey(form->DBGrid1, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

// ---- the row editor -------------------------------------------------------------------------

TEST_F(RozpisDPHFormsTest, AVatBeyondTheToleranceIsSavedOnlyWhenTheUserAgrees)
{
    // Computed VAT 20.00, typed 20.02: the difference of 0.02 is above the allowed 0.01.
    struct Case {
        ui::Answer answer;
        bool closed;
        const char* ulozene;
    };
    // An accepted save also rewrites the base with two decimals, 100 to 100.00, while a refused
    // one leaves the row exactly as loaded, 100 and 20.
    const Case cases[] = {{ui::Answer::Ok, true, "100.00 20 20.02 20 1 0 0"},
                          {ui::Answer::Cancel, false, "100 20 20 20 1 0 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::answerName(c.answer).toStdString());
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20}});
        otvorit();
        TFAddEditRozpisDPH d;
        // Loads row 1 of the shared table into the editor, so otvorit must have run before.
        d.setID2(1);
        d.DBEdit_DPH->setText(QStringLiteral("20.02"));
        db.messages().service().pushAnswer(c.answer);
        db.takeShown();
        EXPECT_EQ(ulozit(d), c.closed);
        EXPECT_EQ(d.getUlozil(), c.closed);
        EXPECT_EQ(db.takeShown(),
                  QStringList{QStringLiteral("question: Povolená tolerancia je väčšia od nastavenia 0.01!! Uložiť??")});
        EXPECT_EQ(d.Edit_Tolerancia->text(), QStringLiteral("0.02"));
        EXPECT_EQ(riadok(1), QString::fromUtf8(c.ulozene));
    }
}

// The tolerance is the VAT typed less the VAT of base and rate, each on cents
// as a decimal: at a VAT of half a cent only the rounding away from zero
// shows 0, the other is a cent off and asks when no cent is allowed.
TEST_F(RozpisDPHFormsTest, TheToleranceOfAHalfCentVatTakesTheDecimalRounding)
{
    // With no cent allowed, every difference has to ask, so a wrongly rounded half cent becomes
    // visible as a question.
    CSettings::write(settings::PovolenaTolerancia, QStringLiteral("0"));
    // 14.5 × 23 % = 3.335 gives 3.34, so a typed 3.34 shows 0 and 3.33 shows -0.01. Below zero,
    // -3.335 gives -3.34, and a typed -3.33 shows 0.01. Differences of either sign ask, so it is
    // their size that is compared with the limit.
    const struct {
        double zaklad, sadzba;
        const char *dph, *tolerancia;
    } pripady[] = {
        {14.5, 23, "3.34", "0"},   {14.5, 23, "3.33", "-0.01"}, {13.5, 23, "3.11", "0"},
        {13.5, 23, "3.10", "-0.01"}, {-14.5, 23, "-3.34", "0"}, {-14.5, 23, "-3.33", "0.01"},
        {10.05, 10, "1.01", "0"},  {33.33, 20, "6.67", "0"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(testing::Message() << p.zaklad << " at " << p.sadzba << ", VAT " << p.dph);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        // The stored VAT is 0, so the tolerance shown can only come from the VAT typed below.
        vlozit({{1, p.zaklad, p.sadzba, 0}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        d.DBEdit_DPH->setText(QLatin1String(p.dph));
        const bool pyta = std::string(p.tolerancia) != "0";
        // Cancel keeps the editor open, which is why ulozit must return the opposite of pyta.
        if (pyta)
            db.messages().service().pushAnswer(ui::Answer::Cancel);
        db.takeShown();
        EXPECT_EQ(ulozit(d), !pyta);
        EXPECT_EQ(d.Edit_Tolerancia->text(), QLatin1String(p.tolerancia));
        const QString otazka = QStringLiteral("question: Povolená tolerancia je väčšia od nastavenia 0!! Uložiť??");
        EXPECT_EQ(db.takeShown(), pyta ? QStringList{otazka} : QStringList());
    }
}

TEST_F(RozpisDPHFormsTest, AVatWithinTheToleranceIsSavedWithoutAQuestion)
{
    vlozit({{1, 100, 20, 20}});
    otvorit();
    TFAddEditRozpisDPH d;
    d.setID2(1);
    // The difference is exactly the allowed 0.01. The limit itself is still allowed; the question
    // starts above it.
    d.DBEdit_DPH->setText(QStringLiteral("20.01"));
    db.takeShown();
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(riadok(1), QStringLiteral("100.00 20 20.01 20 1 0 0"));
}

TEST_F(RozpisDPHFormsTest, TheSaveChecksEachFieldInTurn)
{
    // Each case spoils one field of an otherwise valid row, so the message must name that field.
    struct Case {
        const char* name;
        const char* typ;
        const char* zaklad;
        const char* dph;
        const char* sprava;
    };
    // A lone "-" can be typed as the start of a negative number but is no number, and gets the
    // same message as an empty base.
    const Case cases[] = {
        {"no type", "", "100", "20", " Typ dane!!"},
        {"no base", "20", "", "20", " Základ dane!!"},
        {"no number", "20", "-", "20", " Základ dane!!"},
        {"no VAT", "20", "100", "", " DPH!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        // The empty type is not found in the list and clears the selection.
        vybratTyp(d, c.typ);
        d.DBEdit_ZakladDane->setText(QLatin1String(c.zaklad));
        d.DBEdit_DPH->setText(QLatin1String(c.dph));
        db.takeShown();
        EXPECT_FALSE(ulozit(d));
        // Exactly one message: the save stops at the field it complains about.
        EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + ui::formTexts().errorText(1)
                                              + QString::fromUtf8(c.sprava) + QStringLiteral(" Kód riešenia:001")});
        EXPECT_FALSE(d.getUlozil());
        // Nothing of a refused save reaches the shared table; even the base keeps its text 100
        // instead of 100.00.
        EXPECT_EQ(riadok(1), QStringLiteral("100 20 20 20 1 0 0"));
    }
}

// The rules a type brings when the editor opens on it or it is chosen.
TEST_F(RozpisDPHFormsTest, TheTypeRules)
{
    struct Case {
        const char* typ;
        const char* sadzba;
        const char* sadzbaId;
        bool sadzbaBtn;
        bool pdpEnabled, pdpChecked, odpEnabled, odpChecked;
    };
    // Every row is loaded with both flags set, so a box that ends up unticked was cleared by the
    // rule of its type. "09" and "09b" keep PDP and clear OdpDan, "21" and "23c" do the reverse,
    // "20" and "11" clear both. "00" takes rate 0 with rate ID 3, locks the rate button and leaves
    // PDP as it was.
    const Case cases[] = {
        {"00", "0", "3", false, true, true, false, false},
        {"09", "20", "1", true, true, true, false, false},
        {"09b", "20", "1", true, true, true, false, false},
        {"21", "20", "1", true, false, false, true, true},
        {"23c", "20", "1", true, false, false, true, true},
        {"20", "20", "1", true, false, false, false, false},
        {"11", "20", "1", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20, c.typ, true, true}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        EXPECT_EQ(d.DBEdit_Sadzba->text(), QLatin1String(c.sadzba));
        EXPECT_EQ(sadzbaDPHID(d), QLatin1String(c.sadzbaId));
        EXPECT_EQ(d.BitBtn_Sadzba->isEnabled(), c.sadzbaBtn);
        EXPECT_EQ(d.DBCheckBox_PrenesDanPov->isEnabled(), c.pdpEnabled);
        EXPECT_EQ(d.DBCheckBox_PrenesDanPov->isChecked(), c.pdpChecked);
        EXPECT_EQ(d.DBCheckBox_OdpDan->isEnabled(), c.odpEnabled);
        EXPECT_EQ(d.DBCheckBox_OdpDan->isChecked(), c.odpChecked);
        if (QLatin1String(c.typ) == QLatin1String("00")) {
            // The zero rate is a change of the row.
            EXPECT_EQ(d.DBEdit_DPH->text(), QStringLiteral("0"));
            EXPECT_TRUE(d.isChanged());
        }
    }
}

// The rate picker opens on the rate of the row, not on the list's last row.
TEST_F(RozpisDPHFormsTest, TheRatePickerOpensOnTheRateOfTheRow)
{
    // vlozit stores rate ID 1 for both rows, also for the one at 10 %, so the picker has to find
    // its line by the value of the rate and not by the ID.
    for (const double sadzba : {10.0, 20.0}) {
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, sadzba, sadzba, "20"}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        // Filled in by the handler while the picker is open.
        QVariant naRiadku;
        ui::MessageService::instance().pushDialogHandler([&naRiadku](QDialog& dialog) {
            // The list sits inside the picker's dialog. Its current line is read before anything
            // is chosen, and the dialog is then rejected.
            naRiadku = dialog.findChild<ui::ListForm*>()->currentValue(QStringLiteral("Sadzba"));
            dialog.reject();
            return dialog.result();
        });
        d.BitBtn_Sadzba->click();
        EXPECT_DOUBLE_EQ(naRiadku.toDouble(), sadzba);
        // Nothing picked: the row keeps its rate.
        EXPECT_EQ(d.DBEdit_Sadzba->text(), QString::number(sadzba));
    }
}

TEST_F(RozpisDPHFormsTest, ChoosingTheUntaxedTypeSetsTheZeroRateAndItsVat)
{
    vlozit({{1, 100, 20, 20, "21", false, true}});
    otvorit();
    TFAddEditRozpisDPH d;
    d.setID2(1);
    // Loading a row must not count as a change, otherwise closing an untouched editor would ask.
    EXPECT_FALSE(d.isChanged());
    vybratTyp(d, "00");
    // Setting the index from code does not emit the signal of a user's choice, activated(), so the
    // test calls the rule for the untaxed type itself.
    d.nezdanPolozka();
    EXPECT_EQ(d.DBEdit_Sadzba->text(), QStringLiteral("0"));
    EXPECT_EQ(d.DBEdit_DPH->text(), QStringLiteral("0"));
    // Rate ID 3 is the 0 % rate of SetUp: the rate and its ID have to change together.
    EXPECT_EQ(sadzbaDPHID(d), QStringLiteral("3"));
    EXPECT_FALSE(d.BitBtn_Sadzba->isEnabled());
    EXPECT_FALSE(d.DBCheckBox_OdpDan->isEnabled());
    EXPECT_FALSE(d.DBCheckBox_OdpDan->isChecked());
    EXPECT_TRUE(ulozit(d));
    // The row started as type "21" with OdpDan set; the flag is saved as 0 because the untaxed
    // type cleared its box.
    EXPECT_EQ(riadok(1), QStringLiteral("100.00 0 0.00 00 3 0 0"));
}

TEST_F(RozpisDPHFormsTest, TheUntaxedTypeWithoutAnActiveZeroRateIsToldAndChangesNothing)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // An inactive zero rate must count the same as none at all.
    const Case cases[] = {{"no 0 % rate", "DELETE FROM tbSadzDph WHERE Sadzba = 0"},
                          {"an inactive one", "UPDATE tbSadzDph SET AktivInactiv = 0 WHERE Sadzba = 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before deleted or changed the rates, so they are stored anew; without this the
        // second case would have no zero rate to switch off.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        sadzba(1, 20);
        sadzba(3, 0);
        db.exec(QLatin1String(c.sql));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        db.takeShown();
        vybratTyp(d, "00");
        d.nezdanPolozka();
        // Called twice on purpose: the user is to be told once, not each time the rule runs for
        // the same choice.
        d.nezdanPolozka();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("warning: ")));
        EXPECT_TRUE(shown[0].contains(QLatin1String("0 %")));
        // The rate, its VAT and the rate ID all stay, and the rate button stays usable, so the row
        // is not left half changed.
        EXPECT_EQ(d.DBEdit_Sadzba->text(), QStringLiteral("20"));
        EXPECT_EQ(d.DBEdit_DPH->text(), QStringLiteral("20"));
        EXPECT_EQ(sadzbaDPHID(d), QStringLiteral("1"));
        EXPECT_TRUE(d.BitBtn_Sadzba->isEnabled());
    }
}

TEST_F(RozpisDPHFormsTest, TheArrowKeysInTheTypeList)
{
    struct Case {
        const char* typ; // loaded
        int key;
        const char* potom; // the type shown after the key
        const char* sadzba;
        bool sadzbaBtn;
        bool pdpEnabled, pdpChecked, odpEnabled;
    };
    // The rows are loaded with PDP set and OdpDan not. Moving from "11" to "09b" or from "07" to
    // "09" ends with PDP ticked, while moving to "21" only enables OdpDan and does not tick it.
    // "09a" does not share the rule of "09" and "09b": stepping onto it clears PDP. "00" leaves
    // the PDP box as the type before had it, here disabled.
    const Case cases[] = {
        {"01", Qt::Key_Up, "00", "0", false, false, false, false},
        {"11", Qt::Key_Up, "09b", "20", true, true, false, false},
        {"22", Qt::Key_Up, "21", "20", true, false, false, true},
        {"20", Qt::Key_Up, "18", "20", true, false, false, false},
        {"", Qt::Key_Down, "00", "0", false, false, false, false},
        {"07", Qt::Key_Down, "09", "20", true, true, false, false},
        {"23c", Qt::Key_Down, "24", "20", true, false, false, true},
        {"09", Qt::Key_Down, "09a", "20", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + (c.key == Qt::Key_Up ? " up" : " down"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20, c.typ, true, false}});
        otvorit();
        TFAddEditRozpisDPH d;
        d.setID2(1);
        // One key press moves one entry in the list and must apply the rules of the new type at
        // once, without leaving the box.
        testsupport::pressKey(d.DBLookupComboBox1, c.key);
        EXPECT_EQ(d.DBLookupComboBox1->currentText(), QLatin1String(c.potom));
        EXPECT_EQ(d.DBEdit_Sadzba->text(), QLatin1String(c.sadzba));
        EXPECT_EQ(d.BitBtn_Sadzba->isEnabled(), c.sadzbaBtn);
        EXPECT_EQ(d.DBCheckBox_PrenesDanPov->isEnabled(), c.pdpEnabled);
        EXPECT_EQ(d.DBCheckBox_PrenesDanPov->isChecked(), c.pdpChecked);
        EXPECT_EQ(d.DBCheckBox_OdpDan->isEnabled(), c.odpEnabled);
        EXPECT_FALSE(d.DBCheckBox_OdpDan->isChecked());
    }
}

TEST_F(RozpisDPHFormsTest, OnlyRowsOfInvoiceBooks50And51ShowTheReverseChargeBox)
{
    struct Case {
        int tableID;
        bool shown;
    };
    // 50 and 51 show the box; 52 and the cash table 31 do not.
    const Case cases[] = {{50, true}, {51, true}, {52, false}, {31, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableID);
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        vlozit({{1, 100, 20, 20, "09", true, false, c.tableID}});
        const QByteArray table = QByteArray::number(c.tableID);
        // The breakdown is opened for the same table the row was stored under; with the default 50
        // the other rows would not be loaded.
        otvorit(table.constData());
        TFAddEditRozpisDPH d;
        d.setID2(1);
        // isHidden() and not isVisible(): the editor is never shown here, so no child is visible,
        // while isHidden() tells whether the box itself was hidden.
        EXPECT_EQ(!d.DBCheckBox_PrenesDanPov->isHidden(), c.shown);
        // A hidden box keeps the row's flag as it is.
        EXPECT_TRUE(d.DBCheckBox_PrenesDanPov->isChecked());
    }
}

// Only the type changed: the row editor reports a save, and the document
// sees the change.
TEST_F(RozpisDPHFormsTest, ChangingOnlyTheTypeIsAChangeOfTheDocument)
{
    vlozit({{1, 100, 20, 20}});
    otvorit();
    // As the row editor left it earlier: base and VAT on cents.
    for (WorkTable* t : {rozpis.zoznam(), rozpis.povod()})
        db.exec(QStringLiteral("UPDATE %1 SET ZakladDane = '100.00', SumaDPH = '20.00'").arg(t->sqlName()));
    // The starting point: both tables are equal, so the change seen later can only come from the
    // edit.
    EXPECT_FALSE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    auto form = zoznam();
    answerDialog([&](QDialog& dialog) {
        auto& d = dynamic_cast<TFAddEditRozpisDPH&>(dialog);
        vybratTyp(d, "11");
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
    });
    form->BitBtn_Edit->click();
    EXPECT_TRUE(TFZoznamRozpisDPH::getUlozil());
    EXPECT_TRUE(rozpis.hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod());
    // Apart from the type the row is the same text as before, so the type is the only difference
    // the comparison could have found.
    EXPECT_EQ(riadok(1), QStringLiteral("100.00 20 20.00 11 1 0 0"));
}

// The drop-down of "Typ dane" reads each code with its description; the box
// and the saved value keep the code.
TEST_F(RozpisDPHFormsTest, TheTypeListShowsEachCodeWithItsDescription)
{
    // The delegate's text, as the list paints it.
    struct Pohlad : QStyledItemDelegate {
        static QString text(QAbstractItemDelegate* d, const QModelIndex& i)
        {
            QStyleOptionViewItem o;
            // The pointer is taken through the derived class but has the type of a member of
            // QStyledItemDelegate, so it can be used on any such delegate. The call through it is
            // still virtual and reaches the override of the combo box's own delegate.
            const auto init = &Pohlad::initStyleOption;
            (static_cast<QStyledItemDelegate*>(d)->*init)(&o, i);
            return o.text;
        }
    };
    // No row is loaded; the list of types is filled without one.
    TFAddEditRozpisDPH d(nullptr);
    QComboBox* typ = d.DBLookupComboBox1;
    ASSERT_GT(typ->count(), 0);
    // Read in the order of the codes, the order the list is expected in, so the same index means
    // the same type below.
    const QList<QVariantMap> typy = db.rows(QStringLiteral("SELECT Typ, Popis FROM tbDanPolozky ORDER BY Typ"));
    ASSERT_EQ(typ->count(), typy.size());
    for (int i = 0; i < typ->count(); ++i) {
        const QString kod = typy[i]["Typ"].toString();
        const QString popis = typy[i]["Popis"].toString().trimmed();
        // A type without a description shows its code alone, without a dangling dash.
        EXPECT_EQ(Pohlad::text(typ->itemDelegate(), typ->model()->index(i, 0)),
                  popis.isEmpty() ? kod : kod + QStringLiteral(" – ") + popis);
        // The item's own text stays the bare code. Looking a type up by its code depends on that.
        EXPECT_EQ(typ->itemText(i), kod);
    }
    typ->setCurrentIndex(typ->findText(QStringLiteral("01")));
    EXPECT_EQ(typ->currentText(), QStringLiteral("01"));
    // The popup has to be at least as wide as a description, although the box itself only needs
    // room for a code.
    EXPECT_GE(typ->view()->minimumWidth(), typ->fontMetrics().horizontalAdvance(typy[1]["Popis"].toString()));
}

// An empty base says nothing when left (the save judges it); a malformed one
// is refused once.
TEST_F(RozpisDPHFormsTest, AnEmptyBaseWaitsForTheSave)
{
    TFAddEditRozpisDPH d(nullptr);
    // Focus moves only in an active window, and the whole test is about leaving a field.
    testsupport::showActive(&d);
    testsupport::leaveEdit(d.DBEdit_ZakladDane, QString(), d.DBEdit_DPH);
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    EXPECT_TRUE(d.DBEdit_DPH->hasFocus());

    // "-" is no number, so leaving the field is refused with one message.
    testsupport::leaveEdit(d.DBEdit_ZakladDane, QStringLiteral("-"), d.DBEdit_DPH);
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("ErrorBox")});
    // The second try to leave must pass without another message; a field that refused each time
    // would hold the user in it.
    d.DBEdit_DPH->setFocus(Qt::MouseFocusReason);
    // Delivers what the change of focus may have queued, so that a late second message would be
    // caught by the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    EXPECT_TRUE(d.DBEdit_DPH->hasFocus());
}

} // namespace
