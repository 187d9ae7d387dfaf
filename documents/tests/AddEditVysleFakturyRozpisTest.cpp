// The issued-invoice editor opened by the invoice book with its real
// arguments: the four entries and the number series, the checks of a save
// with their codes, the default dates, the issuer defaults, the save as one
// transaction, the close protocol, the posting hand-off and the prints.
#include "TFAddEditVysleFakturyRozpis.h"
#include "TFAddEditJednotliveRozpisy.h"

#include "KnihaFakturTestSupport.h"

#include "../../journal/tests/PostingDriver.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "SecondUser.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTableView>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, and QString lives in the global
// namespace, so the function stands before the test namespace opens. With it a failed comparison
// prints the text itself in quotes, encoded as UTF-8, where the generic printer would show the
// string as a container of characters.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vyslefakturytest {

using Editor = TFAddEditVysleFakturyRozpis;

// Takes the text from the application's own error table. Expected messages below are put together
// from error numbers and the fixed words around them, so a reworded entry of the table changes
// both sides of a comparison at once.
QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// These two constants are explicit row IDs that SetUp inserts into tbObchPart. vyplnit types the
// IČO of this one, and the first test then expects the same ID in ObchPartn_FK, so the pair of ID
// and IČO has to stay in step with the INSERT.
constexpr int kPlatca = 7;   // a VAT payer, IČO 11223344
constexpr int kNeplatca = 8; // not a payer, IČO 55667788

// A line as the line editor leaves it.
struct Linka {
    // UTF-8 text, converted with QString::fromUtf8 when the line is written, because the names
    // carry Slovak letters.
    const char* nazov;
    // The figures are stored just as given. The scripted line editor multiplies nothing and takes
    // no percentage, so a test has to supply values that fit together, such as 2 × 50 = 100
    // without VAT and 20 as the VAT at 20 %.
    double mnozstvo, cena, sadzba, dph, bezDph;
    const char* typ = "01";
    // Goes into PrenesDanPov as 1 or 0. The reverse-charge test pairs it with type 00, and the
    // check table shows that the flag on a VAT row of type 01 is refused.
    bool pdp = false;
};

// A saved document of book 51 or 53 with one line and its VAT row.
struct Doklad {
    // The other row IDs are derived from this one: the line gets 100 + id and the VAT row 200 +
    // id. A test that inserts several documents must give each its own id, otherwise the inserts
    // collide on all three tables.
    int id = 10;
    // Written twice: as DennikCislo of the header and as TableID of the VAT row. Together with the
    // document ID it ties the VAT row to its document.
    int kniha = 51;
    const char* cislo = "0000000007";
    // An advance invoice still belongs to book 51 and differs by this flag, while its number comes
    // from the series of book 54. That is why the tests open book 51 with the flag and then look
    // at the series of 54.
    bool zalohova = false;
    // The posting date as ISO text. With nullptr the column is bound as NULL, which the editor
    // takes for a document not posted yet.
    const char* zauct = nullptr;
    int oldYear = 0;
    // When true, vlozit fills the payment form, the issuer, the text above and the delivery note
    // number; the issuer's telephone and the text below are bound as NULL in both cases. When
    // false the whole group is NULL, and the editor then treats the saved document as one still
    // being issued, with getStateInsert true.
    bool vystavene = true; // the six issued fields filled
    const char* cisloDokladu = nullptr;
    const char* varSymb = nullptr; // the number when none
};

// Opens the real invoice book on a prepared database and lets it open the real editor. Only the
// line editor is scripted: it takes its answers from the queue linky. A test passes a lambda that
// drives the open editor, and checks the tables, the series and the shown messages after the
// book's command has returned.
class VysleFakturyTest : public testsupport::FormTest {
protected:
    // Sets one accounting period in several places that have to agree: year 2025, month 3 as text
    // and as ID, the month table, and a clock fixed on 15 March 2025. Today therefore lies in the
    // open month unless a test moves one of them, and a test that changes the open month has to
    // change the places its code path reads.
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2025);
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        gv.setClock([] { return QDate(2025, 3, 15); });
        gv.setIsPlatcaDPH(true);
        // Remembering is off here, so a new document opens with empty dates and the tests type
        // their own. The two tests of default dates switch it on themselves.
        gv.setZapamatatSiPosledneUdaje(false);
        CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("False"));
        // In SQLite the comparison ID = 3 yields 1 or 0, so this one statement opens March and
        // closes the other months together.
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        // Without a WHERE this puts all the books on the same next number and switches the posting
        // hand-off off, so a save ends without opening the journal. Tests of the hand-off set
        // SoZaUctovanim back to 1.
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000041', SoZaUctovanim = 0"));
        // Has to follow the statement above, which would overwrite it. A start of 120 instead of
        // 41 makes it visible in a test whether a number came from the series of advance invoices
        // or from that of book 51.
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000120' WHERE Cislo = 54"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Obec, IsPlatDph) VALUES"
                               " (?, 'Odberateľ O''Neil s.r.o.', '11223344', 'Nitra', 1),"
                               " (?, 'Živnostník', '55667788', 'Trnava', 0)"),
                {kPlatca, kNeplatca});
        // Rate ID 41 is the one the VAT rows of vlozit refer to in SadzbaDPHID.
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (41, 1, 'základná', 20, 1)"));
        // The book reaches its editor through the FormOpeners registry, so replacing the entry
        // here is enough to pass in the scripted line editor. The lambda captures this, and the
        // registry is a singleton, which makes the removal in TearDown necessary.
        ui::FormOpeners::instance().set(TFKnihaFaktur::kVysleFaktury, [this](QWidget* owner, const QStringList& args) {
            return Editor::otvorit(owner, args, [this](qint64 id, const QString&, bool) { return editor(id); });
        });
        // Empties the log of shown windows and messages, so that the first kody() or takeShown()
        // of a test reports what the test itself caused.
        db.takeShown();
    }
    // Undoes what outlives the fixture: scripted answers nobody used and the openers in the global
    // registry. An opener left behind would hold a dangling this or a reference to a local list of
    // a finished test.
    void TearDown() override
    {
        db.messages().service().clearQueues();
        ui::FormOpeners& f = ui::FormOpeners::instance();
        f.remove(TFKnihaFaktur::kVysleFaktury);
        f.remove(TFKnihaFaktur::kTlacoveZostavy);
        // These print entries are set by the print tests only. Removing them here for all tests
        // keeps a routed report from following a save in the next test.
        for (const char* kluc : {"VyslaFaktura", "VyslaZalohovaFaktura", "PrijataFaktura"})
            f.remove(ui::printNeed(QString::fromLatin1(kluc)));
        master_.reset();
    }

    // The scripted line editor: it saves the next line queued, or nothing.
    bool editor(qint64 id)
    {
        // An empty queue behaves like a line editor closed without saving. A test that forgets to
        // queue a line thus fails on its totals and does not wait for input.
        if (linky.empty())
            return false;
        const Linka l = linky.front();
        linky.pop_front();
        // The row already exists in the editor's working table when the line editor is called,
        // which is why the statement below is an UPDATE by id and not an INSERT. It writes to the
        // working copy; tbJednotkyPreRozpis itself changes when the document is saved.
        auto* tb = qobject_cast<WorkTable*>(CGlobalVar::instance().getAdsTableJednotkyPreRozpis());
        db.exec(QStringLiteral("UPDATE %1 SET NazovPolozky = ?, Mnozstvo = ?, JednotkovaCena = ?, SadzbaDPH = ?,"
                               " SumaDPH = ?, CenaBezDPH = ?, SpoluDPH = ?, DanTyp = ?, PrenesDanPov = ? WHERE ID = ?")
                    .arg(tb->sqlName()),
                {QString::fromUtf8(l.nazov), l.mnozstvo, l.cena, l.sadzba, l.dph, l.bezDph, l.dph + l.bezDph,
                 QString::fromLatin1(l.typ), l.pdp ? 1 : 0, id});
        return true;
    }

    // Writes a stored document straight into the main tables, past the editor and its checks. The
    // series of the book is not moved, so a test can have a number taken while the book would
    // still offer it. The partner is the VAT payer, and the sums are 100, 20 and 120 whatever the
    // other fields say.
    void vlozit(const Doklad& d)
    {
        // Absent texts are passed as an empty QVariant, which binds NULL and not an empty string.
        // The difference matters for DatumZauct and for the issued fields, whose absence changes
        // how the editor opens.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                               " DatumVystav, DatumDodania, DatVyhot, DatumSplat, DatumZauct, SumBezDph, SumaDph,"
                               " SumSDph, ObchPartn_FK, Popis, CisloObjednavky, CisloDokladu, FormaUhrady,"
                               " VystavilPriezviskoMeno, VystavilTelefon, HoreText, DoleText, DodaciListCislo, Storno,"
                               " Zalohova, OldYear, Zahranicne, Nezdanitelna) VALUES (?, ?, ?, ?, '2025-03-10',"
                               " '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-25', ?, 100, 20, 120, ?, 'Tovar',"
                               " 'OBJ-1', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0)"),
                {d.id, d.kniha, QString::fromLatin1(d.cislo), QString::fromLatin1(d.varSymb ? d.varSymb : d.cislo),
                 d.zauct ? QVariant(QString::fromLatin1(d.zauct)) : QVariant(), kPlatca,
                 d.cisloDokladu ? QVariant(QString::fromLatin1(d.cisloDokladu)) : QVariant(),
                 d.vystavene ? QVariant(QStringLiteral("prevodom")) : QVariant(),
                 d.vystavene ? QVariant(QStringLiteral("Ján Kováč")) : QVariant(), QVariant(),
                 d.vystavene ? QVariant(QStringLiteral("Fakturujeme Vám")) : QVariant(), QVariant(),
                 d.vystavene ? QVariant(QStringLiteral("0000000003")) : QVariant(), d.zalohova ? 1 : 0, d.oldYear});
        // The single line carries the whole of the header's figures, 2 × 50 = 100 and 20 VAT, so
        // header, line and VAT row agree from the start and the editor has nothing to recalculate.
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                               " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                               " VALUES (?, ?, 'Skrutky', 2, 50, 20, 20, 100, '01', 0)"),
                {100 + d.id, d.id});
        // OdpDan stays 0 and the rate is ID 41 from SetUp. Base 100 and VAT 20 repeat the line.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                               " VALUES (?, ?, ?, '', 100, 20, 20, 41, '01', 0, 0)"),
                {200 + d.id, d.kniha, d.id});
    }

    // The book of kniha (advance invoices with zalohova) with the editor
    // answered by act; the book's command runs through press.
    void vKnihe(int kniha, bool zalohova, const std::function<void(TFKnihaFaktur&)>& press,
                const std::function<void(Editor&)>& act, int riadok = -1)
    {
        // Returns void because the ASSERT macros leave the function with a plain return. A fatal
        // failure in here ends the helper and not the calling test, so callers start from a result
        // value that makes their own check fail when act did not run.
        auto book = knihafakturtest::otvorit(kniha, zalohova);
        // Edit, duplicate and issue work on the current row of the book, so the row has to be
        // found before the command is pressed. With -1 the position stays as it is, which suits a
        // new document.
        if (riadok >= 0)
            ASSERT_TRUE(book->locate("ID", riadok));
        // The answer has to be registered before press: the editor runs inside the command, and
        // act is called while press has not returned yet. Capturing act by reference is sound for
        // the same reason.
        testsupport::answerDialog([&act](QDialog& d) {
            // Checks that the dialog which came up is the issued-invoice editor. Should another
            // window open first, the test fails with its object name, and act does not run on a
            // wrong type.
            auto* e = qobject_cast<Editor*>(&d);
            ASSERT_NE(e, nullptr) << d.objectName().toStdString();
            act(*e);
        });
        press(*book);
    }
    // The book's four ways into the editor. Adding and editing go through buttons, duplicating and
    // issuing from an advance invoice through the keys D and K pressed in the grid.
    static void pridat(TFKnihaFaktur& b) { b.BitBtn_Pridat->click(); }
    static void upravit(TFKnihaFaktur& b) { b.BitBtn_Edit->click(); }
    static void duplovat(TFKnihaFaktur& b) { testsupport::pressKey(b.grid(), Qt::Key_D); }
    static void vystavitVF(TFKnihaFaktur& b) { testsupport::pressKey(b.grid(), Qt::Key_K); }

    // A new document filled so that it saves, with one line.
    void vyplnit(Editor& e, bool linka = true)
    {
        // Both dates lie in the open month March 2025. The due date is left alone: the editor sets
        // it from the issue date, 15 days later, which gives 25 March.
        e.Edit_DatumVystav->setText(QStringLiteral("10.03.2025"));
        e.Edit_DatumDodania->setText(QStringLiteral("10.03.2025"));
        // This IČO belongs to kPlatca, so the partner is found in tbObchPart when the document is
        // saved.
        e.Edit_Ico->setText(QStringLiteral("11223344"));
        e.Edit_Popis->setText(QStringLiteral("Tovar"));
        e.Edit_FormaUhrady->setText(QStringLiteral("prevodom"));
        e.Edit_VystavilPriezviskoMeno->setText(QStringLiteral("Ján Kováč"));
        e.Memo_HoreText->setPlainText(QStringLiteral("Fakturujeme Vám"));
        // The number of the credited document is shown for credit notes, where a save without it
        // is refused. isVisibleTo answers whether the field would be visible once the editor is,
        // so the condition also works when the editor has not been shown.
        if (e.Edit_CisloPovDokl->isVisibleTo(&e))
            e.Edit_CisloPovDokl->setText(QStringLiteral("0000000007"));
        if (!linka)
            return;
        // Queued before the click, because the button calls the scripted line editor at once and
        // that takes the front of the queue.
        linky.push_back({"Skrutky", 2, 50, 20, 20, 100});
        e.BitBtn_Pridat->click();
    }

    // Tells whether the save went through by whether the dialog closed: a refused save leaves the
    // editor open and gives false. The messages of a refusal stay in the log for kody() or
    // takeShown().
    static bool ulozit(Editor& e)
    {
        // Context object of the connection. When the function returns it is destroyed and the
        // connection goes with it, so a later close of the same editor cannot write into the local
        // flag, which no longer exists then.
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&e, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        // click() does not move the focus as a mouse press would. Setting it first makes the field
        // edited last lose the focus before the save starts.
        e.BitBtn_Ulozit->setFocus();
        e.BitBtn_Ulozit->click();
        return zatvoreny;
    }
    // Presses the closing button with the reply to its question already queued. Abort leaves the
    // editor open and returns false; No closes it and discards the changes. Where no question is
    // expected the tests click the button directly, since an unused answer would stay in the
    // queue.
    bool koniec(Editor& e, ui::Answer odpoved)
    {
        db.messages().service().pushAnswer(odpoved);
        QObject ctx;
        bool zatvoreny = false;
        QObject::connect(&e, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        e.BitBtn_Cancel->click();
        return zatvoreny;
    }

    // The codes of the error boxes since the last call.
    QStringList kody()
    {
        // takeShown empties the log, so a second call reports new boxes only, and messages of
        // other kinds are dropped on the way. From a box ending in "Kód riešenia:028" the part
        // after the last marker is kept, giving "028".
        QStringList out;
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("ErrorBox: ")))
                out << s.section(QStringLiteral("Kód riešenia:"), -1).trimmed();
        return out;
    }
    // The number the book would try next. A successful save moves it one past the saved number, a
    // refused one leaves it.
    QString cislovanie(int kniha)
    {
        return db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = ?"), {kniha})
            .toString();
    }
    // Gives the first matching row, or an empty map when there is none. Missing fields of an empty
    // map read as 0 or an empty text, so tests that could be misled check isEmpty first. The
    // condition is pasted into the statement as it stands.
    QVariantMap faktura(const QString& where)
    {
        return db.rows(QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ") + where).value(0);
    }
    int pocet(const QString& table) { return db.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // One entry is used up per call of the line editor, in the order queued. Checking that it is
    // empty at the end proves that the editor really asked for the line.
    std::deque<Linka> linky;
    // A pointer, because the years can be created only in SetUp, when the folder of the test
    // database is known.
    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- entries ----------------------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, ANewInvoiceTakesBook51sSeriesAndSavesItsLineAndVatRow)
{
    // Starts as false, so the test also fails when the editor did not open and the lambda was not
    // called.
    bool ulozene = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Kniha faktúr-Editácia - Vystavené faktúry"));
        // The series of book 51 stands at 41 from SetUp, and the variable symbol of a new document
        // repeats the number. The number field is locked, as the series decides it.
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000041"));
        EXPECT_EQ(e.Edit_VarSymb->text(), QStringLiteral("0000000041"));
        EXPECT_FALSE(e.Edit_Cislo->isEnabled());
        EXPECT_FALSE(e.Edit_SumBezDph->isEnabled());
        EXPECT_FALSE(e.Edit_CisloPovDokl->isVisibleTo(&e));
        EXPECT_FALSE(e.BitBtn_Dph->isVisibleTo(&e));
        EXPECT_TRUE(e.BitBtn_KonsSymb->isVisibleTo(&e));
        EXPECT_FALSE(e.BitBtn_Edit->isEnabled());
        EXPECT_FALSE(e.BitBtn_Vymazat->isEnabled());
        EXPECT_TRUE(e.getNewData());
        vyplnit(e);
        // Lines and header are kept apart in the form: the Spolu fields under the grid add the
        // lines, the header fields repeat the sums. With the one standard line they show 100.00,
        // 20.00 and 120.00.
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("100.00"));
        EXPECT_EQ(e.Edit_DPH->text(), QStringLiteral("20.00"));
        EXPECT_EQ(e.Edit_SpoluVEuro1->text(), QStringLiteral("120.00"));
        EXPECT_EQ(e.getSadzbaBezDPH(), QStringLiteral("100.00"));
        ulozene = ulozit(e);
    });
    // The text after << is evaluated only when the assertion fails. takeShown therefore does not
    // empty the log on success, and the kody() on the following line still sees everything.
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(kody().isEmpty());
    const QVariantMap f = faktura(QStringLiteral("Cislo = '0000000041'"));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f["DennikCislo"].toInt(), 51);
    EXPECT_EQ(f["Zalohova"].toInt(), 0);
    EXPECT_EQ(f["DatumZaknihovania"].toString(), QStringLiteral("2025-03-10"));
    EXPECT_TRUE(f["DatumPrian"].isNull());
    EXPECT_EQ(f["DatVyhot"].toString(), QStringLiteral("2025-03-10")); // from the issue date
    // Fifteen days after the issue date typed by vyplnit: 10 March + 15 days = 25 March.
    EXPECT_EQ(f["DatumSplat"].toString(), QStringLiteral("2025-03-25"));
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 120);
    EXPECT_EQ(f["ObchPartn_FK"].toInt(), kPlatca);
    EXPECT_EQ(f["FormaUhrady"].toString(), QStringLiteral("prevodom"));
    // The series moves in the same save that stores the document, from 41 to 42.
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000042"));
    const int id = f["ID"].toInt();
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(NazovPolozky) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"),
                       {id})
                  .toString(),
              QStringLiteral("Skrutky"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpisDPH WHERE TableID = 51 AND TableInID = ?"), {id})
                  .toInt(),
              1);
    // The save remembers the issue date for the accounting year. The invalid QDate passed as the
    // default would come back if nothing had been remembered.
    EXPECT_EQ(CGlobalVar::instance().getLastVysFaktDt(QStringLiteral("2025"), QDate()), QDate(2025, 3, 10));
}

// A reverse-charge line's VAT counts in the header VAT, the total and the
// saved sums as any other line's does.
TEST_F(VysleFakturyTest, AReverseChargeLinesVatIsInTheHeaderTheTotalAndTheSavedSums)
{
    bool ulozene = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e);
        // Second line beside the standard one. Bases 100 + 200 = 300, VAT 20 + 40 = 60, total 360;
        // leaving the reverse-charge VAT out would give 20 and 320.
        linky.push_back({"Stavebné práce", 1, 200, 20, 40, 200, "00", true});
        e.BitBtn_Pridat->click();
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("300.00"));
        EXPECT_EQ(e.Edit_DPH->text(), QStringLiteral("60.00"));
        EXPECT_EQ(e.Edit_SpoluVEuro2->text(), QStringLiteral("360.00"));
        EXPECT_EQ(e.Edit_SumBezDph->text(), QStringLiteral("300.00"));
        EXPECT_EQ(e.Edit_SumaDPH->text(), QStringLiteral("60.00"));
        EXPECT_EQ(e.Edit_SpoluVEuro1->text(), QStringLiteral("360.00"));
        ulozene = ulozit(e);
    });
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(kody().isEmpty());
    const QVariantMap f = faktura(QStringLiteral("Cislo = '0000000041'"));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 300);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 60);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 360);
    // Ordering by the flag puts the ordinary row (0) before the reverse-charge row (1), which
    // fixes what index 0 and 1 mean in the checks below. The two lines keep separate VAT rows.
    const QList<QVariantMap> riadky = db.rows(
        QStringLiteral("SELECT ZakladDane, SumaDPH, PrenesDanPov FROM tbRozpisDPH WHERE TableID = 51 AND TableInID = ?"
                       " ORDER BY PrenesDanPov"),
        {f["ID"]});
    ASSERT_EQ(riadky.size(), 2);
    EXPECT_DOUBLE_EQ(riadky[0]["SumaDPH"].toDouble(), 20);
    EXPECT_EQ(riadky[0]["PrenesDanPov"].toInt(), 0);
    EXPECT_DOUBLE_EQ(riadky[1]["ZakladDane"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(riadky[1]["SumaDPH"].toDouble(), 40);
    EXPECT_EQ(riadky[1]["PrenesDanPov"].toInt(), 1);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT SUM(SumaDPH) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"),
                              {f["ID"]})
                         .toDouble(),
                     60);
}

// Numbers are unique within a kind of document: a regular invoice may hold the same number as an
// advance invoice. Variable symbols are compared across both kinds, which is why the invoice
// inserted first gets a symbol of its own.
TEST_F(VysleFakturyTest, ANewAdvanceInvoiceIsNumberedByBook54AndUniqueAmongAdvanceInvoicesOnly)
{
    // A regular invoice (with another symbol) already holds 120: no clash
    // for an advance invoice.
    Doklad ina;
    // The number equals the next one of book 54, and the differing symbol is needed, because a
    // symbol equal to the number would make the editor pass over 120.
    ina.cislo = "0000000120";
    ina.varSymb = "5550000120";
    vlozit(ina);
    bool ulozene = false;
    vKnihe(51, true, pridat, [&](Editor& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Kniha faktúr-Editácia - Zálohové faktúry"));
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000120"));
        vyplnit(e);
        ulozene = ulozit(e);
    });
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    const QVariantMap f = faktura(QStringLiteral("Zalohova = 1"));
    EXPECT_EQ(f["Cislo"].toString(), QStringLiteral("0000000120"));
    // The advance invoice is stored in book 51 although book 54 numbered it, and so the series of
    // 54 moves to 121 while that of 51 stays at 41.
    EXPECT_EQ(f["DennikCislo"].toInt(), 51);
    EXPECT_EQ(cislovanie(54), QStringLiteral("0000000121"));
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000041"));

    // A series put back onto the taken number offers the next free one.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000120' WHERE Cislo = 54"));
    vKnihe(51, true, pridat, [&](Editor& e) {
        // The first save now holds 120 as an advance invoice, so the editor steps on to 121 by
        // itself and the save raises no message.
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000121"));
        vyplnit(e);
        EXPECT_TRUE(ulozit(e));
    });
    EXPECT_TRUE(kody().isEmpty());
}

// Posting locks adding and removing lines, while changing an existing one stays possible. What
// such a change does to the posting is covered by the next test.
TEST_F(VysleFakturyTest, APostedDocumentKeepsItsLinesButCanEditThem)
{
    Doklad d;
    d.zauct = "2025-03-12";
    vlozit(d);
    vKnihe(51, false, upravit, [&](Editor& e) {
        EXPECT_FALSE(e.getNewData());
        EXPECT_FALSE(e.getStateInsert());
        EXPECT_EQ(e.Edit_DatumZauct->text(), QStringLiteral("12.03.2025"));
        EXPECT_FALSE(e.BitBtn_Pridat->isEnabled());
        EXPECT_FALSE(e.BitBtn_Vymazat->isEnabled());
        EXPECT_TRUE(e.BitBtn_Edit->isEnabled());
        EXPECT_EQ(e.Edit_SumaDPH->text(), QStringLiteral("20.00"));
        EXPECT_FALSE(e.BitBtn_Ulozit->isEnabled()); // nothing changed
    }, d.id);
    EXPECT_TRUE(kody().isEmpty());
}

// A line of a posted document changed on a re-save: the journal keeps its
// entries of the old total, and the save says so; a save that leaves the
// total as posted says nothing.
TEST_F(VysleFakturyTest, APostedDocumentWhoseLineChangesIsToldItsPostingNoLongerMatches)
{
    Doklad d;
    d.zauct = "2025-03-12";
    vlozit(d);
    // Posted through book 51: the base and the VAT on the debit side.
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK, Pr_FaktKnih,"
                           " Pr_Fakt_FK, Ciastka, CezKniha, OldYear) VALUES (1, 51, 7, '2025-03-12', 51, ?, 0, 0, 100,"
                           " 51, 0), (2, 51, 7, '2025-03-12', 51, ?, 0, 0, 20, 51, 0)"),
            {d.id, d.id});
    // First pass: only the description changes, the document total stays 120 and equals 100 + 20
    // in the journal, so no warning may appear.
    bool ulozene = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
        ulozene = ulozit(e);
    }, d.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("warning: ")).isEmpty());

    // Three pieces instead of two: 180.00 against the 120.00 posted.
    vKnihe(51, false, upravit, [&](Editor& e) {
        // Queued for the edit button, which rewrites the existing line: 3 × 50 = 150 and 30 VAT
        // make 180, while the journal still holds 120. The save goes through and the difference is
        // reported as a warning, not as an error box.
        linky.push_back({"Skrutky", 3, 50, 20, 30, 150});
        e.BitBtn_Edit->click();
        ulozene = ulozit(e);
    }, d.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(linky.empty());
    EXPECT_DOUBLE_EQ(faktura(QStringLiteral("ID = 10"))["SumSDph"].toDouble(), 180);
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("warning: ")),
              QStringList{QStringLiteral("warning: ") + err(65)
                          + QStringLiteral("Suma dokladu: 180.00 Zaúčtované: 120.00!! Doklad je uložený, jeho"
                                           " zaúčtovanie však už dokladu nezodpovedá: opravte zápisy dokladu v"
                                           " účtovnom denníku.")});
}

// The copy takes over the issued fields, the lines and the VAT rows, but neither the number nor
// the posting date, even though the original is posted. It is stored beside the original, whose
// rows stay as they were.
TEST_F(VysleFakturyTest, ADuplicateIsANewDocumentWithCopiesOfTheLinesAndVatRows)
{
    Doklad d;
    d.zauct = "2025-03-12";
    vlozit(d);
    bool ulozene = false;
    vKnihe(51, false, duplovat, [&](Editor& e) {
        EXPECT_TRUE(e.getNewData());
        EXPECT_TRUE(e.getStateInsert());
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000041"));
        EXPECT_TRUE(e.Edit_DatumZauct->text().isEmpty());
        EXPECT_EQ(e.Edit_FormaUhrady->text(), QStringLiteral("prevodom"));
        EXPECT_TRUE(e.BitBtn_Ulozit->isEnabled()); // a copy counts as changed
        ulozene = ulozit(e);
    }, d.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    const QVariantMap f = faktura(QStringLiteral("Cislo = '0000000041'"));
    const int nove = f["ID"].toInt();
    EXPECT_NE(nove, d.id);
    EXPECT_TRUE(f["DatumZauct"].isNull());
    // The inner SELECT fixes the order before group_concat joins the rows, so the original's line
    // (document 10) comes first and the copy's line second. The same pattern is used for the VAT
    // rows.
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(FakturaID_FK || ':' || NazovPolozky, ' ') FROM"
                                      " (SELECT * FROM tbJednotkyPreRozpis ORDER BY ID)"))
                  .toString(),
              QStringLiteral("10:Skrutky %1:Skrutky").arg(nove));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(TableInID || ':' || ZakladDane, ' ') FROM"
                                      " (SELECT * FROM tbRozpisDPH ORDER BY ID)"))
                  .toString(),
              QStringLiteral("10:100.0 %1:100.0").arg(nove));
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000042"));
}

// A document being issued whose IČO is filled opens with the focus on the
// IČO; a new document (no IČO yet) and a saved one open as before.
TEST_F(VysleFakturyTest, ADocumentBeingIssuedWithItsIcoOpensOnTheIco)
{
    // Two stored documents that differ in their issued fields: the first has them, the second does
    // not. Opening the second for editing counts as issuing it.
    Doklad d;
    vlozit(d);
    Doklad bezVystavenych;
    bezVystavenych.id = 11;
    bezVystavenych.cislo = "0000000008";
    bezVystavenych.vystavene = false;
    vlozit(bezVystavenych);
    // The expected result is the last field. It is true where the document is being issued and
    // already has a partner: for the copy and for the stored document without issued fields.
    const struct {
        const char* name;
        std::function<void(TFKnihaFaktur&)> press;
        int riadok;
        bool naIco;
    } cases[] = {
        {"copy", duplovat, d.id, true},
        {"saved without its issued fields", upravit, bezVystavenych.id, true},
        {"new", pridat, -1, false},
        {"saved", upravit, d.id, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString focus;
        vKnihe(51, false, c.press, [&](Editor& e) {
            // focusWidget() reports a widget only in an active window, so the editor has to be
            // shown and activated before the focus is read.
            testsupport::showActive(&e);
            QWidget* f = QApplication::focusWidget();
            focus = f ? f->objectName() : QString();
            // Guards the premise of the case: the focus rule is about a filled IČO, so the field
            // must hold the partner's number here.
            if (c.naIco)
                EXPECT_EQ(e.Edit_Ico->text(), QStringLiteral("11223344"));
            // Hiding a modal dialog ends its event loop. The editor is left this way without a
            // save and without the closing question, which the copy, being changed, would
            // otherwise raise.
            e.hide();
        }, c.riadok);
        // Both sides are bool, so the one line checks that the focus is on the IČO where expected
        // and that it is elsewhere in the other cases.
        EXPECT_EQ(focus == QStringLiteral("Edit_Ico"), c.naIco) << focus.toStdString();
    }
}

// Issuing turns the stored advance invoice into an invoice in place: the row keeps its ID 10 and
// its line, gets a number of book 51 and loses the Zalohova flag. No second document arises, hence
// the count of 1.
TEST_F(VysleFakturyTest, IssuingFromAnAdvanceInvoiceKeepsTheIdAndMovesBook51sSeries)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000120' WHERE Cislo = 51"));
    Doklad z;
    z.zalohova = true;
    z.cislo = "0000000005";
    vlozit(z);
    bool ulozene = false;
    vKnihe(51, true, vystavitVF, [&](Editor& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Kniha faktúr-Editácia - Vystavené faktúry"));
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000120"));
        ulozene = ulozit(e);
    }, z.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 1);
    const QVariantMap f = faktura(QStringLiteral("ID = 10"));
    EXPECT_EQ(f["Cislo"].toString(), QStringLiteral("0000000120"));
    EXPECT_EQ(f["Zalohova"].toInt(), 0);
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000121"));
    EXPECT_EQ(pocet(QStringLiteral("tbJednotkyPreRozpis")), 1);
    // The next invoice gets 121.
    vKnihe(51, false, pridat, [&](Editor& e) {
        // The lambda only looks at the number and saves nothing. It shows that 120, given to the
        // converted document, is not offered a second time.
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000121"));
    });
}

// The invoice issued from an advance invoice is a new tax document: issued,
// made out and delivered today in the open month, whatever month the
// advance was issued in, so that it saves without retyping; the advance's
// due date stays unless it falls before the issue.
TEST_F(VysleFakturyTest, AnInvoiceIssuedFromAnAdvanceInvoiceIsDatedInTheOpenMonth)
{
    // The due date is the one that depends on the case. Issued on 15 March, the proposal is 30
    // March: an advance due on 3 February lies before the issue and gives way to it, one due on 30
    // April is later and stays.
    const struct {
        const char* what;
        const char* splatnaZaloha;
        const char* splatnost;
    } cases[] = {
        {"the advance due before the issue", "2025-02-03", "30.03.2025"},
        {"the advance due after the issue", "2025-04-30", "30.04.2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse document ID 10 and its derived row IDs, so the rows of the previous pass
        // have to go first.
        for (const char* t : {"tbKnihFaktur", "tbJednotkyPreRozpis", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Doklad z;
        z.zalohova = true;
        vlozit(z);
        // No WHERE is needed, as the table holds the single advance invoice. January is a month of
        // the open year that is not open, so keeping its dates would make the save refuse them.
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZaknihovania = '2025-01-20', DatumVystav = '2025-01-20',"
                               " DatumDodania = '2025-01-20', DatVyhot = '2025-01-20', DatumSplat = ?"),
                {QString::fromLatin1(c.splatnaZaloha)});
        bool ulozene = false;
        vKnihe(51, true, vystavitVF, [&](Editor& e) {
            // The casts give the braced list one element type, which a range-for over differing
            // pointer types would not have. The four dates are expected to equal the fixed clock's
            // day.
            for (QLineEdit* d : {static_cast<QLineEdit*>(e.Edit_DatumVystav), static_cast<QLineEdit*>(e.Edit_DatVyhot),
                                 static_cast<QLineEdit*>(e.Edit_DatumDodania),
                                 static_cast<QLineEdit*>(e.Edit_DatumZaknihavania)})
                EXPECT_EQ(d->text(), QStringLiteral("15.03.2025")) << d->objectName().toStdString();
            EXPECT_EQ(e.Edit_DatumSplat->text(), QString::fromLatin1(c.splatnost));
            ulozene = ulozit(e);
        }, z.id);
        ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
        const QVariantMap f = faktura(QStringLiteral("ID = 10"));
        EXPECT_EQ(f["Zalohova"].toInt(), 0);
        // Checks the stored columns too, so that the dates shown and the dates written cannot
        // drift apart.
        for (const char* pole : {"DatumZaknihovania", "DatumVystav", "DatumDodania", "DatVyhot"})
            EXPECT_EQ(f[pole].toString(), QStringLiteral("2025-03-15")) << pole;
        EXPECT_EQ(f["DatumSplat"].toString(), QDate::fromString(QString::fromLatin1(c.splatnost), "dd.MM.yyyy")
                                                  .toString(Qt::ISODate));
    }
}

// An issue date typed outside the open month is refused, and for an invoice
// issued from an advance invoice the refusal says what to do, as a
// posting's does: the month to type it in, or the month to open (one of
// the open year only). A new invoice's refusal stays as it was.
TEST_F(VysleFakturyTest, AnIssueDateOutsideTheOpenMonthSaysWhatToDo)
{
    // The common start of the four expected messages: error text 29 followed by the open month.
    // The longer advice is added for documents issued from an advance invoice.
    const QString mimo = err(29) + QStringLiteral(" 3.2025!!");
    const QString rada = QStringLiteral(
        " Faktúra vystavená zo zálohovej faktúry je nový daňový doklad: jej dátum vystavenia musí byť v otvorenom"
        " mesiaci 3.2025. Zadajte dátum vystavenia v otvorenom mesiaci a ako dátum dodania deň, keď sa plnenie"
        " dodalo");
    // January and April 2025 lie in the open year, so the message also offers to open that month.
    // December 2024 lies in another year and gets the advice without that offer. The new invoice
    // expects the short message alone.
    const struct {
        const char* what;
        bool zalohy;
        const char* datum;
        QString sprava;
    } cases[] = {
        {"an earlier month of the year", true, "20.01.2025",
         mimo + rada
             + QStringLiteral(", alebo otvorte mesiac 1.2025 („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)"
                              " a vystavte ju v ňom.")},
        {"a later month of the year", true, "02.04.2025",
         mimo + rada
             + QStringLiteral(", alebo otvorte mesiac 4.2025 („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)"
                              " a vystavte ju v ňom.")},
        {"the year before", true, "20.12.2024", mimo + rada + QLatin1Char('.')},
        {"a new invoice", false, "20.01.2025", mimo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"tbKnihFaktur", "tbJednotkyPreRozpis", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Doklad z;
        z.zalohova = true;
        vlozit(z);
        db.takeShown();
        // Starts as true, because a refusal is expected: if the editor did not open, EXPECT_FALSE
        // below would catch it.
        bool ulozene = true;
        const auto act = [&](Editor& e) {
            // A new invoice starts without partner, texts and lines and has to be filled first,
            // otherwise a different check could refuse it. The invoice from the advance has these
            // already. The date is set last in both cases, after vyplnit has typed its own.
            if (!c.zalohy)
                vyplnit(e);
            e.Edit_DatumVystav->setText(QString::fromLatin1(c.datum));
            ulozene = ulozit(e);
        };
        if (c.zalohy)
            vKnihe(51, true, vystavitVF, act, z.id);
        else
            vKnihe(51, false, pridat, act);
        EXPECT_FALSE(ulozene);
        const QStringList boxy = db.takeShown().filter(QStringLiteral("ErrorBox: "));
        // Exactly one box may appear, so the date check has to stop the save before further checks
        // report something of their own.
        ASSERT_EQ(boxy.size(), 1) << boxy.join('|').toStdString();
        EXPECT_EQ(boxy[0], QStringLiteral("ErrorBox: ") + c.sprava + QStringLiteral(" Kód riešenia:028"));
        // Document 10 is in the table in all the cases, also beside the new invoice, and a refused
        // save must leave it an advance invoice.
        EXPECT_EQ(faktura(QStringLiteral("ID = 10"))["Zalohova"].toInt(), 1);
    }
}

// With OldYear set the editor opens with its groups and the save button disabled. The closing
// button still works, and since nothing can have changed it closes without a question.
TEST_F(VysleFakturyTest, AnOldYearDocumentOpensReadOnly)
{
    Doklad d;
    d.oldYear = 1;
    vlozit(d);
    CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("True"));
    bool zatvoreny = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        EXPECT_FALSE(e.BitBtn_Ulozit->isEnabled());
        EXPECT_FALSE(e.GroupBox_Doklad->isEnabled());
        EXPECT_FALSE(e.Panel_Dolny->isEnabled());
        EXPECT_FALSE(e.BitBtn1->isEnabled());
        QObject ctx;
        QObject::connect(&e, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        e.BitBtn_Cancel->click();
    }, d.id);
    EXPECT_TRUE(zatvoreny);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("question")).isEmpty());
}

// ---- numbers and variable symbols -------------------------------------------------------------------------

// Books 51, 53 and 54 may start a year at the same number, and a document's
// symbol is its number: a credit note and an advance invoice of a fresh
// year whose first invoice took that number are offered the next number
// whose symbol no issued document has, and so is the next invoice.
TEST_F(VysleFakturyTest, EachIssuedBookIsOfferedANumberWhoseSymbolIsFree)
{
    // No WHERE: the three books start at the same number on purpose. The invoice inserted next
    // takes that number without moving the series of book 51.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2026000001'"));
    Doklad prva;
    prva.cislo = "2026000001";
    vlozit(prva);
    struct Case {
        const char* name;
        int kniha;
        bool zalohova;
        const char* cislo;
    };
    // Each case sees the symbols saved before it. The credit note skips 1 and gets 2; the advance
    // invoice finds 1 and 2 taken and gets 3; the invoice finds 1 to 3 taken and gets 4. The order
    // of the rows is therefore part of the expectation.
    const Case cases[] = {
        {"credit note", 53, false, "2026000002"},
        {"advance invoice", 51, true, "2026000003"},
        {"invoice", 51, false, "2026000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ulozene = false;
        vKnihe(c.kniha, c.zalohova, pridat, [&](Editor& e) {
            EXPECT_EQ(e.Edit_Cislo->text(), QString::fromLatin1(c.cislo));
            EXPECT_EQ(e.Edit_VarSymb->text(), QString::fromLatin1(c.cislo));
            EXPECT_TRUE(e.Label_DupVarSym->text().isEmpty());
            vyplnit(e);
            ulozene = ulozit(e);
        });
        EXPECT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    }
    // The inserted invoice and the three saved documents make four different symbols. The series
    // of 53 and 54 then stand one past the number each of them gave, at 3 and 4.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(DISTINCT VarSymb) FROM tbKnihFaktur")).toInt(), 4);
    EXPECT_EQ(cislovanie(53), QStringLiteral("2026000003"));
    EXPECT_EQ(cislovanie(54), QStringLiteral("2026000004"));
}

// A document whose symbol another issued document of any book has is told
// so, as the received-invoice editor tells it.
TEST_F(VysleFakturyTest, ASymbolAnotherIssuedDocumentHasIsTold)
{
    Doklad faktura;
    faktura.cislo = "0000000007";
    vlozit(faktura);
    Doklad dobropis;
    // The credit note has a number of its own and shares only the symbol with the invoice, so the
    // notice must come from comparing symbols and not numbers.
    dobropis.id = 11;
    dobropis.kniha = 53;
    dobropis.cislo = "0000000003";
    dobropis.varSymb = "0000000007";
    dobropis.cisloDokladu = "0000000007";
    vlozit(dobropis);
    Doklad ina;
    ina.id = 12;
    ina.cislo = "0000000008";
    vlozit(ina);
    struct Case {
        int kniha;
        int id;
        const char* oznam;
    };
    // The shared symbol is reported from both sides, in the credit note and in the invoice, while
    // the third document with its own symbol gets an empty label. That case also shows that a
    // document does not count its own symbol as a duplicate.
    for (const Case& c : {Case{53, 11, "Variabilny symbol už existuje!"}, Case{51, 10, "Variabilny symbol už existuje!"},
                          Case{51, 12, ""}}) {
        SCOPED_TRACE(c.id);
        vKnihe(c.kniha, false, upravit,
               [&](Editor& e) { EXPECT_EQ(e.Label_DupVarSym->text(), QString::fromUtf8(c.oznam)); }, c.id);
    }
}

// A number another user saved while this one was being issued: the save is
// refused with the duplicate message, which names the next free number;
// nothing is written and the editor keeps everything typed, its number and
// symbol now the proposed ones, so one more "Uložiť" saves. Whether the
// other save came before the press or while the save waited for the write
// lock, and whether it took the number or only the symbol.
struct Medzitym {
    // Given to PrintTo, so that a failing case is listed by this name and not as the bytes of the
    // struct.
    const char* name;
    bool pocasUlozenia; // the other save lands while this save waits for the write lock
    // With 53 the other user saves a credit note. Its number cannot clash with an invoice of book
    // 51, so only the symbol is left to collide.
    int kniha;          // what the other user saved
    const char* cislo;
    const char* varSymb;
};

// Lives in the namespace of Medzitym, where GoogleTest looks for it by the argument's type.
void PrintTo(const Medzitym& m, std::ostream* os) { *os << m.name; }

// Joins the prepared database of the fixture with a parameter, so that one test body runs for each
// situation listed below it.
class VysleFakturyMedzitymTest : public VysleFakturyTest, public ::testing::WithParamInterface<Medzitym> {};

TEST_P(VysleFakturyMedzitymTest, IsRefusedToldAndSavedUnderTheNumberProposed)
{
    const Medzitym& m = GetParam();
    // Writes the competing document through the connection it is given, which is not the editor's.
    // The high ID 500 keeps it away from the IDs of the editor's save, and its issue date of 11
    // March differs from the typed 10 March, so the message shows whose date it reports.
    const auto ulozitIny = [&m](db::Connection& c) {
        c.execute({QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, Zalohova,"
                                  " Popis) VALUES (500, ?, ?, ?, '2025-03-11', 0, 'iný')"),
                   {m.kniha, QString::fromLatin1(m.cislo), QString::fromLatin1(m.varSymb)},
                   {}});
    };
    bool prvy = true;
    bool druhy = false;
    QString cislo;
    QString varSymb;
    QString popis;
    vKnihe(51, false, pridat, [&](Editor& e) {
        ASSERT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000041"));
        vyplnit(e);
        // SecondUser gets the application's connection and the insert to run while the editor's
        // save waits. The editor's earlier look at the numbers was clean in this case, so the
        // check has to be repeated once the write lock is held.
        if (m.pocasUlozenia) {
            testsupport::SecondUser iny(db.conn(), ulozitIny);
            prvy = ulozit(e);
            EXPECT_TRUE(iny.saved());
        } else {
            // A second connection to the same database file. The insert is finished before the
            // button is pressed, so the save meets the taken number straight away.
            db::Connection iny(db.conn().path());
            ulozitIny(iny);
            prvy = ulozit(e);
        }
        // Read after the refusal and before the second save: number and symbol must already be the
        // proposed ones, while the description typed by the user stays.
        cislo = e.Edit_Cislo->text();
        varSymb = e.Edit_VarSymb->text();
        popis = e.Edit_Popis->text();
        // The one document is the other user's. No line has been stored, but the grid of the open
        // editor still holds its line in the working table, which the second save needs.
        EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 1);
        EXPECT_EQ(pocet(QStringLiteral("tbJednotkyPreRozpis")), 0);
        EXPECT_EQ(e.DBGrid_JednotkyPreRozpis->model()->rowCount(), 1);
        const QStringList shown = db.takeShown().filter(QRegularExpression(QStringLiteral("^ErrorBox: ")));
        const QString navrh = QStringLiteral("Ďalšie voľné číslo je 0000000042; je navrhnuté, stačí znova uložiť.");
        // Two messages are possible. When the number itself was taken, the text names the number
        // and the issue date of the other document; when only the symbol was, it speaks of the
        // symbol. Both end with the same proposal and the same code.
        const QString sprava = QString::fromLatin1(m.cislo) == QLatin1String("0000000041")
            ? err(15) + QStringLiteral("! 'Čislo' ") + err(7) + QStringLiteral("!!Dátum vystavenia: 11.03.2025 ")
                + QStringLiteral("Toto číslo medzitým uložil iný používateľ. ") + navrh
            : QStringLiteral("Variabilny symbol už existuje! Tento variabilný symbol medzitým uložil iný používateľ. ")
                + navrh;
        EXPECT_EQ(shown, QStringList{QStringLiteral("ErrorBox: ") + sprava + QStringLiteral(" Kód riešenia:007")});
        druhy = ulozit(e);
    });
    EXPECT_FALSE(prvy);
    EXPECT_EQ(cislo, QStringLiteral("0000000042"));
    EXPECT_EQ(varSymb, QStringLiteral("0000000042"));
    EXPECT_EQ(popis, QStringLiteral("Tovar"));
    ASSERT_TRUE(druhy) << db.takeShown().join('|').toStdString();
    const QVariantMap f = faktura(QStringLiteral("Popis = 'Tovar'"));
    EXPECT_EQ(f["Cislo"].toString(), QStringLiteral("0000000042"));
    EXPECT_EQ(f["VarSymb"].toString(), QStringLiteral("0000000042"));
    // The document was saved as 42, so the series has to stand at 43; one step from the old 41
    // would offer 42 again.
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000043"));
}

// The first two cases clash on number and symbol, before the press and during the wait. In the
// third the other document has number 9 in book 53 and only its symbol equals the offered 41.
INSTANTIATE_TEST_SUITE_P(
    AddEditVysleFaktury, VysleFakturyMedzitymTest,
    ::testing::Values(Medzitym{"NumberSavedBeforeThePress", false, 51, "0000000041", "0000000041"},
                      Medzitym{"NumberSavedWhileTheSaveWaits", true, 51, "0000000041", "0000000041"},
                      Medzitym{"SymbolOfACreditNoteSavedWhileTheSaveWaits", true, 53, "0000000009", "0000000041"}));

// A number typed by hand (the organisation that types its numbers) that
// another document holds is the user's own choice: the plain duplicate
// message, nothing proposed.
TEST_F(VysleFakturyTest, ATakenNumberTypedByHandIsRefusedWithoutAProposal)
{
    // Has to be set before the editor opens: with this IČO of the organisation the number is typed
    // by the user instead of coming from the series.
    CGlobalVar::instance().setTxtIco(QStringLiteral("61720548"));
    Doklad ina;
    ina.cislo = "0000000012";
    vlozit(ina);
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e);
        // The typed 12 is padded with zeros to ten digits during the save, giving 0000000012, and
        // only then matches the stored number. The field keeps the padded text, not a proposed
        // number.
        e.Edit_Cislo->setText(QStringLiteral("12"));
        EXPECT_FALSE(ulozit(e));
        EXPECT_EQ(e.Edit_Cislo->text(), QStringLiteral("0000000012"));
    });
    EXPECT_EQ(db.takeShown().filter(QRegularExpression(QStringLiteral("^ErrorBox: "))),
              QStringList{QStringLiteral("ErrorBox: ") + err(15) + QStringLiteral("! 'Čislo' ") + err(7)
                                          + QStringLiteral("!!Dátum vystavenia: 10.03.2025 Kód riešenia:007")});
    // Only the document inserted at the start is there, so the refused save wrote nothing.
    EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 1);
}

// A required field left empty is named in the refusal, by its caption.
TEST_F(VysleFakturyTest, AnEmptyRequiredFieldIsNamed)
{
    // Each case fills a valid document and then spoils one field. The delivery note is not empty
    // but holds a letter, and it is refused with the same wording and code as the empty ones.
    const struct {
        const char* pole;
        std::function<void(Editor&)> zmena;
    } pripady[] = {
        {"Forma úhrady: ", [](Editor& e) { e.Edit_FormaUhrady->clear(); }},
        {"Hore text: ", [](Editor& e) { e.Memo_HoreText->clear(); }},
        {"Vystavil: ", [](Editor& e) { e.Edit_VystavilPriezviskoMeno->clear(); }},
        {"Dodací list číslo: ", [](Editor& e) { e.Edit_DodaciListCislo->setText(QStringLiteral("12a")); }},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pole);
        db.takeShown();
        vKnihe(51, false, pridat, [&](Editor& e) {
            vyplnit(e);
            p.zmena(e);
            EXPECT_FALSE(ulozit(e));
        });
        // The caption stands in front of the error texts 1 and 8. Comparing the whole list also
        // proves that a single box was shown for the single spoiled field.
        EXPECT_EQ(db.takeShown().filter(QRegularExpression(QStringLiteral("^ErrorBox: "))),
                  QStringList{QStringLiteral("ErrorBox: ") + QString::fromUtf8(p.pole) + err(1) + QStringLiteral(" a ")
                              + err(8) + QStringLiteral("!! Kód riešenia:001")});
    }
}

// A 19 % sale typed 01a while the open month is March 2025: the return of
// March has no row of 01a, the save names the type to choose; typed 01 it saves.
TEST_F(VysleFakturyTest, ALineOfATypeNotYetInForceInThePeriodIsRefused)
{
    bool ulozene = true;
    vKnihe(51, false, pridat, [&](Editor& e) {
        // The standard line is left out, because the line under test has to be the only one: the
        // expected message and the single VAT row at the end depend on it.
        vyplnit(e, false);
        linky.push_back({"Skrutky", 2, 50, 19, 19, 100, "01a"});
        e.BitBtn_Pridat->click();
        ulozene = ulozit(e);
        EXPECT_EQ(db.takeShown().filter(QRegularExpression(QStringLiteral("^ErrorBox: "))),
                  QStringList{QStringLiteral("ErrorBox: Typ DPH 01a platí až od 7/2025; v priznaní za 03/2025 zvoľte"
                                             " typ 01!!! Kód riešenia:056")});
        EXPECT_FALSE(ulozene);
        // The edit button takes this entry and rewrites the same line with type 01. The document
        // is then saved from the same open editor, so a refusal has cost nothing that was typed.
        linky.push_back({"Skrutky", 2, 50, 19, 19, 100, "01"});
        e.BitBtn_Edit->click();
        ulozene = ulozit(e);
    });
    EXPECT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    // The query expects a single VAT row, and it must carry the corrected type; a row left at 01a
    // would show that it had not followed its line.
    EXPECT_EQ(db.value(QStringLiteral("SELECT DanTyp FROM tbRozpisDPH")).toString(), QStringLiteral("01"));
}

// ---- checks -----------------------------------------------------------------------------------------------

struct Kontrola {
    // One way to spoil a filled document and the code expected for it. The change runs after
    // vyplnit and right before the save, so the document is otherwise valid and the code can be
    // put down to the change.
    const char* name;
    int kniha;
    std::function<void(Editor&)> zmena;
    // Compared as text, exactly as it stands behind the marker in the box. "001" and "10" are
    // therefore different in length on purpose, and leading zeros count.
    const char* kod; // nullptr: it saves
    // Set as the organisation's VAT status before the book opens. With false the checks of the VAT
    // rows are skipped, which the last case relies on.
    bool platca = true;
    // With false no line is added, for the case that a document without lines is refused.
    bool linka = true;
};

void PrintTo(const Kontrola& k, std::ostream* os) { *os << k.name; }

// Runs one body over the table of cases below. The fixture is set up afresh for each case, so the
// counts of 0 or 1 document hold without any clearing.
class VysleFakturyCheckTest : public VysleFakturyTest, public ::testing::WithParamInterface<Kontrola> {};

TEST_P(VysleFakturyCheckTest, SaveOrRefusal)
{
    const Kontrola& k = GetParam();
    // Belongs before vKnihe, as the editor is opened inside it and has to find the status already
    // set.
    CGlobalVar::instance().setIsPlatcaDPH(k.platca);
    bool ulozene = false;
    vKnihe(k.kniha, false, pridat, [&](Editor& e) {
        vyplnit(e, k.linka);
        k.zmena(e);
        ulozene = ulozit(e);
    });
    const QStringList boxy = kody();
    // A refusal has four parts: the editor stays open, exactly the one expected code appears,
    // neither header nor lines are stored, and the series still offers 41 so that no number is
    // lost.
    if (k.kod) {
        EXPECT_FALSE(ulozene);
        EXPECT_EQ(boxy, QStringList{QString::fromLatin1(k.kod)});
        EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 0);
        EXPECT_EQ(pocet(QStringLiteral("tbJednotkyPreRozpis")), 0);
        EXPECT_EQ(cislovanie(k.kniha), QStringLiteral("0000000041"));
    } else {
        EXPECT_TRUE(ulozene) << boxy.join('|').toStdString();
        EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 1);
    }
}

// The VAT row of the only line changed behind the line's back.
void upravitRozpis(const char* set)
{
    TDM_AdsConn::instance().getAdsConnection().execute(
        {QStringLiteral("UPDATE temp.%1 SET %2")
             .arg(db::quoteIdentifier(CGlobalVar::instance().getTempZoznamRozpisDPHAdsTableName()),
                  QString::fromLatin1(set)),
         {},
         {}});
}

// The cases fall into groups: dates, required fields, symbols and numbers, the partner, and the
// VAT rows. For example the base set to 90.00 no longer equals the line's 100, giving 033. The
// last case makes the same change as VatRowWithoutType, but for an organisation that does not pay
// VAT, and it saves.
INSTANTIATE_TEST_SUITE_P(
    AddEditVysleFaktury, VysleFakturyCheckTest,
    ::testing::Values(
        Kontrola{"Fills", 51, [](Editor&) {}, nullptr},
        Kontrola{"IssueDateOutsideTheMonth", 51,
                 [](Editor& e) { e.Edit_DatumVystav->setText(QStringLiteral("10.02.2025")); }, "028"},
        Kontrola{"ImpossibleIssueDate", 51,
                 [](Editor& e) { e.Edit_DatumVystav->setText(QStringLiteral("31.02.2025")); }, "004"},
        Kontrola{"ImpossibleDeliveryDate", 51,
                 [](Editor& e) { e.Edit_DatumDodania->setText(QStringLiteral("32.03.2025")); }, "004"},
        Kontrola{"DueBeforeIssue", 51, [](Editor& e) { e.Edit_DatumSplat->setText(QStringLiteral("01.03.2025")); },
                 "034"},
        Kontrola{"CreditNoteWithoutTheCreditedNumber", 53, [](Editor& e) { e.Edit_CisloPovDokl->clear(); }, "001"},
        Kontrola{"NoLine", 51, [](Editor&) {}, "001", true, false},
        Kontrola{"NoPaymentForm", 51, [](Editor& e) { e.Edit_FormaUhrady->clear(); }, "001"},
        Kontrola{"NoIssuer", 51, [](Editor& e) { e.Edit_VystavilPriezviskoMeno->clear(); }, "001"},
        Kontrola{"NoTextAbove", 51, [](Editor& e) { e.Memo_HoreText->clear(); }, "001"},
        Kontrola{"DeliveryNoteWithALetter", 51,
                 [](Editor& e) { e.Edit_DodaciListCislo->setText(QStringLiteral("12a")); }, "001"},
        Kontrola{"NumberWithALetter", 51, [](Editor& e) { e.Edit_Cislo->setText(QStringLiteral("12a")); }, "001"},
        Kontrola{"SpecificSymbolWithALetter", 51, [](Editor& e) { e.Edit_SpecSymb->setText(QStringLiteral("7b")); },
                 "10"},
        Kontrola{"IcoOfNineDigits", 51, [](Editor& e) { e.Edit_Ico->setText(QStringLiteral("112233445")); }, "001"},
        Kontrola{"UnknownIco", 51, [](Editor& e) { e.Edit_Ico->setText(QStringLiteral("99999999")); }, "026"},
        Kontrola{"VatRowWithoutType", 51, [](Editor&) { upravitRozpis("DanTyp = NULL"); }, "001"},
        Kontrola{"VatRowsBaseDiffers", 51, [](Editor&) { upravitRozpis("ZakladDane = '90.00'"); }, "033"},
        Kontrola{"ReverseChargeRowOfAnOrdinaryType", 51, [](Editor&) { upravitRozpis("PrenesDanPov = 1"); }, "070"},
        Kontrola{"DomesticTypeOfAReceivedInvoice", 51, [](Editor&) { upravitRozpis("DanTyp = '21'"); }, "066"},
        Kontrola{"NonPayerSkipsTheVatChecks", 51, [](Editor&) { upravitRozpis("DanTyp = NULL"); }, nullptr,
                 false}));

// The delivery note number is padded to ten digits like a document number, so 12 is stored as
// 0000000012. Apostrophes and the line break must come back unchanged, which would fail if the
// texts were pasted into the SQL without quoting.
TEST_F(VysleFakturyTest, TheDeliveryNoteNumberIsPaddedAndNamesKeepTheirApostrophe)
{
    bool ulozene = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e);
        e.Edit_DodaciListCislo->setText(QStringLiteral("12"));
        e.Memo_DoleText->setPlainText(QStringLiteral("Ďakujeme, O'Neil\nza nákup"));
        e.Edit_Popis->setText(QStringLiteral("Tovar pre O'Neil"));
        ulozene = ulozit(e);
    });
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    // The condition 1 is true for any row, and the table holds just the document saved above.
    const QVariantMap f = faktura(QStringLiteral("1"));
    EXPECT_EQ(f["DodaciListCislo"].toString(), QStringLiteral("0000000012"));
    EXPECT_EQ(f["DoleText"].toString(), QStringLiteral("Ďakujeme, O'Neil\nza nákup"));
    EXPECT_EQ(f["Popis"].toString(), QStringLiteral("Tovar pre O'Neil"));
}

// Works the lines by keyboard alone: P adds, E edits, Delete removes. The totals are checked after
// the steps, because they have to follow the working table at once and not only at the save.
TEST_F(VysleFakturyTest, TheGridsKeysWorkTheLinesAndTheWidthsAreKept)
{
    Doklad d;
    vlozit(d);
    bool ulozene = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        QTableView* grid = e.DBGrid_JednotkyPreRozpis;
        grid->setFocus();
        // The stored line of 100 + 20 is joined by 10 + 2, so the sums become 110.00 and 22.00.
        linky.push_back({"Matice", 1, 10, 20, 2, 10});
        testsupport::pressKey(grid, Qt::Key_P);
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("110.00"));
        EXPECT_EQ(e.Edit_SumaDPH->text(), QStringLiteral("22.00"));
        // The current row decides which line the key changes, so it is selected first. Replacing
        // 100 by 150 gives 150 + 10 = 160.00.
        grid->selectRow(0);
        linky.push_back({"Skrutky M6", 3, 50, 20, 30, 150});
        testsupport::pressKey(grid, Qt::Key_E);
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("160.00"));
        grid->selectRow(1);
        db.messages().service().pushAnswer(ui::Answer::Yes);
        testsupport::pressKey(grid, Qt::Key_Delete);
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("150.00"));
        EXPECT_EQ(e.Edit_SpoluVEuro1->text(), QStringLiteral("180.00"));
        // An unusual width that is easy to find in the file again. The widths are written when the
        // editor is done, so the file is read after vKnihe has returned.
        grid->setColumnWidth(2, 321);
        ulozene = ulozit(e);
    }, d.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(NazovPolozky || ':' || CenaBezDPH) FROM tbJednotkyPreRozpis"))
                  .toString(),
              QStringLiteral("Skrutky M6:150.0"));
    const QVariantMap f = faktura(QStringLiteral("ID = 10"));
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 150);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 30);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 180);
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(ZakladDane || '/' || SumaDPH) FROM tbRozpisDPH")).toString(),
              QStringLiteral("150.0/30.0"));
    // Column widths must not end up among the general settings, so reading one from there gives
    // the empty default.
    EXPECT_EQ(CSettings::read(QStringLiteral("col2"), QStringLiteral("Value"), QString()), QString())
        << "widths go to their own file";
    QFile sirky(db.folder().filePath(QStringLiteral("INI/TbAddEditVysleFakturyRozpisColmunwidth.ini")));
    ASSERT_TRUE(sirky.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(sirky.readAll()).contains(QStringLiteral("321")));
}

// ---- dates --------------------------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, DefaultDatesFollowTheRememberOption)
{
    // What the clock and the open month are set to, and the dates a new document then proposes.
    // Empty texts mean that nothing is proposed.
    struct Pripad {
        bool zapamatat;
        QDate dnes;
        int mesiac;
        QString vystav, splat;
    };
    // The day is taken from the clock and the month from the open period, and the due date is 15
    // days on: 20 May with March open gives 20 March and 4 April. A day the month does not have is
    // cut to its last one, so 31 May with April open gives 30 April and 15 May.
    const Pripad pripady[] = {
        // The 31st while the open month has 30 days, nothing remembered: the
        // month's last day.
        {true, QDate(2025, 5, 31), 4, QStringLiteral("30.04.2025"), QStringLiteral("15.05.2025")},
        {true, QDate(2025, 5, 20), 3, QStringLiteral("20.03.2025"), QStringLiteral("04.04.2025")},
        {false, QDate(2025, 5, 20), 3, QString(), QString()},
    };
    for (const Pripad& p : pripady) {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setZapamatatSiPosledneUdaje(p.zapamatat);
        // The date is copied into the lambda, because the clock is kept in the global object and
        // would otherwise refer to the loop's variable after the pass.
        gv.setClock([d = p.dnes] { return d; });
        gv.setUctovanyMesiacID(p.mesiac);
        Editor e;
        // The ID -1 asks for a new document. The editor is used here without the book and without
        // being shown, as the defaults are filled in by this call.
        e.setIDFaktura(-1, 51, false);
        EXPECT_EQ(e.Edit_DatumVystav->text(), p.vystav) << p.dnes.toString().toStdString();
        EXPECT_EQ(e.Edit_DatumDodania->text(), p.vystav);
        EXPECT_EQ(e.Edit_DatVyhot->text(), p.vystav);
        EXPECT_EQ(e.Edit_DatumSplat->text(), p.splat);
    }
}

// A date remembered for the year that lies outside the open month (the
// December of the year with April open) gives way to today's day in the
// open month, for issued invoices, credit notes and advance invoices alike;
// the due date follows the date proposed.
TEST_F(VysleFakturyTest, ARememberedDateOutsideTheOpenMonthGivesWayToTheOpenMonth)
{
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setZapamatatSiPosledneUdaje(true);
    // The open month is held as text, as an ID and in the month table. The test moves the three to
    // April together, so that no part of the editor still sees March.
    gv.setUctovanyMesiac(QStringLiteral("4"));
    gv.setUctovanyMesiacID(4);
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 4)"));
    gv.setClock([] { return QDate(2025, 5, 20); });
    // December and 31 March lie outside April and give way to 20 April, today's day put into the
    // open month, due on 5 May. 3 April lies inside, so it is proposed as remembered and is due on
    // 18 April.
    const struct {
        QDate zapamatany;
        const char* navrh;
        const char* splatnost;
    } cases[] = {
        {QDate(2025, 12, 5), "20.04.2025", "05.05.2025"},
        {QDate(2025, 3, 31), "20.04.2025", "05.05.2025"},
        {QDate(2025, 4, 3), "03.04.2025", "18.04.2025"},
    };
    // Nine combinations: three kinds of document by three remembered dates. The remembered date is
    // one value for the issued documents, so the kinds are expected to behave alike.
    for (const auto& [kniha, zalohova] : {std::pair{51, false}, {53, false}, {51, true}})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kniha << (zalohova ? " zálohová " : " ")
                                            << c.zapamatany.toString().toStdString());
            // Has to come before the editor is made, since setIDFaktura reads the remembered date
            // when it fills in the defaults.
            gv.setLastVysFaktDt(c.zapamatany);
            Editor e;
            e.setIDFaktura(-1, kniha, zalohova);
            for (const QLineEdit* datum :
                 {e.Edit_DatumVystav, e.Edit_DatumDodania, e.Edit_DatVyhot, e.Edit_DatumZaknihavania})
                EXPECT_EQ(datum->text(), QLatin1String(c.navrh)) << datum->objectName().toStdString();
            EXPECT_EQ(e.Edit_DatumSplat->text(), QLatin1String(c.splatnost));
        }
}

// ---- the constant symbol -------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, TheConstantSymbolIsPickedFromItsList)
{
    // The symbol begins with a zero, so it has to travel as text from the list to the field; as a
    // number it would arrive as 308.
    db.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0308', 'Tovar')"));
    Editor e;
    e.setIDFaktura(-1, 51, false);
    EXPECT_FALSE(e.BitBtn_KonsSymb->isHidden());
    QStringList log;
    // Arranged before the click, because the list opens inside it. The row is chosen by its
    // KonSymb value, and the log records which list was opened, so a wrong list would show up even
    // if it had such a row.
    testsupport::answerListPicker(QStringLiteral("KonSymb"), QStringLiteral("0308"), &log);
    e.BitBtn_KonsSymb->click();
    EXPECT_EQ(log, QStringList{QStringLiteral("FCiselnikKonSymb")});
    EXPECT_EQ(e.Edit_KonsSymb->text(), QStringLiteral("0308"));
}

// ---- issuer defaults ---------------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, IssuerDefaultsComeFromTheOrganisationOrWhollyFromTheGeneralSection)
{
    // The settings have two sections: the general one and one whose name ends with the IČO of the
    // organisation. The test builds the second name the same way to write to it and read from it.
    const QString org = QStringLiteral("VysleFakturyVystavil") + QLatin1String(testsupport::FormDb::kIco);
    CSettings::write(QStringLiteral("VysleFakturyVystavil"), QStringLiteral("PriezviskoMeno"), QStringLiteral("Všeobecný"));
    CSettings::write(QStringLiteral("VysleFakturyVystavil"), QStringLiteral("HoreText"),
                     QStringLiteral("Riadok 1<ch=enter>Riadok 2"));
    {
        // Blank organisation section: the general one.
        CSettings::write(org, QStringLiteral("Telefon"), QStringLiteral("  "));
        Editor e;
        e.setIDFaktura(-1, 51, false);
        EXPECT_EQ(e.Edit_VystavilPriezviskoMeno->text(), QStringLiteral("Všeobecný"));
        EXPECT_EQ(e.Memo_HoreText->toPlainText(), QStringLiteral("Riadok 1\nRiadok 2"));
    }
    {
        // One value of the organisation: nothing of the general section.
        CSettings::write(org, QStringLiteral("FormaUhrady"), QStringLiteral("hotovosť"));
        Editor e;
        e.setIDFaktura(-1, 51, false);
        EXPECT_EQ(e.Edit_FormaUhrady->text(), QStringLiteral("hotovosť"));
        EXPECT_TRUE(e.Edit_VystavilPriezviskoMeno->text().isEmpty());
        EXPECT_TRUE(e.Memo_HoreText->toPlainText().isEmpty());
    }
    // A new document's save writes the values back, line breaks marked.
    bool ulozene = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e);
        e.Memo_HoreText->setPlainText(QStringLiteral("Prvý\nDruhý"));
        ulozene = ulozit(e);
    });
    ASSERT_TRUE(ulozene);
    // The save writes to the organisation's section, and the line break is stored as the marker,
    // since a settings value is kept on one line.
    EXPECT_EQ(CSettings::read(org, QStringLiteral("HoreText"), QString()), QStringLiteral("Prvý<ch=enter>Druhý"));
    EXPECT_EQ(CSettings::read(org, QStringLiteral("PriezviskoMeno"), QString()), QStringLiteral("Ján Kováč"));
}

// A stored document without its issued fields counts as being issued when it is opened. It is run
// once unposted and once posted: the save opens the journal in the first case only, and in neither
// does a print follow.
TEST_F(VysleFakturyTest, AnEditWithoutIssuedFieldsTakesTheDefaultsPostsOnlyWhenUnpostedAndPrintsNothing)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 1 WHERE Cislo = 51"));
    posting::PostingDriver::ensureJournal(51, QStringLiteral("Vystavené faktúry-FaV"));
    const QString org = QStringLiteral("VysleFakturyVystavil") + QLatin1String(testsupport::FormDb::kIco);
    // The organisation's section supplies the fields a save requires, so the document can be saved
    // without typing anything.
    CSettings::write(org, QStringLiteral("PriezviskoMeno"), QStringLiteral("Ján Kováč"));
    CSettings::write(org, QStringLiteral("FormaUhrady"), QStringLiteral("prevodom"));
    CSettings::write(org, QStringLiteral("HoreText"), QStringLiteral("Fakturujeme"));
    QList<QStringList> tlac;
    ui::FormOpeners::instance().set(TFKnihaFaktur::kTlacoveZostavy, [&tlac](QWidget*, const QStringList& a) {
        tlac << a;
        return ui::FormResult();
    });
    // The report is routed on purpose. An empty list of prints then proves that the editor asked
    // for none, and not merely that the report had nowhere to go.
    ui::FormOpeners::instance().set(ui::printNeed(QStringLiteral("VyslaFaktura")),
                                    [](QWidget*, const QStringList&) { return ui::FormResult(); });
    // The cast gives both elements the type const char*, without which the list of a null pointer
    // and a text would have no common type.
    for (const char* zauct : {static_cast<const char*>(nullptr), "2025-03-12"}) {
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        Doklad d;
        d.vystavene = false;
        d.zauct = zauct;
        vlozit(d);
        QStringList dennik;
        bool ulozene = false;
        vKnihe(51, false, upravit, [&](Editor& e) {
            EXPECT_TRUE(e.getStateInsert());
            EXPECT_EQ(e.Edit_VystavilPriezviskoMeno->text(), QStringLiteral("Ján Kováč"));
            // The answer is queued only where the journal is expected. An answer nobody takes
            // would wait for the next dialog and be mistaken for a later one.
            if (!zauct)
                testsupport::answerDialog([&dennik](QDialog& j) { dennik << j.windowTitle(); });
            ulozene = ulozit(e);
        }, d.id);
        ASSERT_TRUE(ulozene);
        // The editor, and the journal only for the unposted document.
        EXPECT_EQ(db.takeShownKinds().filter(QStringLiteral("UctKniha")).size(), zauct ? 0 : 1);
        EXPECT_EQ(faktura(QStringLiteral("ID = 10"))["FormaUhrady"].toString(), QStringLiteral("prevodom"));
        EXPECT_EQ(dennik, zauct ? QStringList() : QStringList{QStringLiteral("Účtovný dennik - Vystavené faktúry")});
        // Clears what is still queued, so that the next pass starts without answers of this one.
        db.messages().service().clearQueues();
    }
    EXPECT_TRUE(tlac.isEmpty());
}

// An issued invoice with its issued fields, posted in February: its save
// hands it to the journal for what it lacks when it is posted in part or
// its posting was reversed (its posting date stays), not when it is posted
// whole.
TEST_F(VysleFakturyTest, ASaveOfAnInvoicePostedInPartOrReversedOpensItsPosting)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 1 WHERE Cislo = 51"));
    posting::PostingDriver::ensureJournal(51, QStringLiteral("Vystavené faktúry-FaV"));
    // The entries are set against the document total of 120: 100 alone leaves 20 to post, 120 and
    // -120 cancel out to nothing posted, 100 + 20 cover it. The posting date is filled in all
    // three, so it cannot be what decides.
    const struct {
        const char* name;
        QList<double> zapisy;
        bool dennik;
    } cases[] = {
        {"posted in part", {100}, true},
        {"reversed", {120, -120}, true},
        {"posted whole", {100, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        Doklad d;
        d.zauct = "2025-02-12";
        vlozit(d);
        // Gives the journal rows of a pass consecutive IDs from 1. It can start over each time
        // because tbUctovDennik is emptied before.
        int id = 0;
        for (const double ciastka : c.zapisy)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, FaktKnih, Fakt_FK,"
                                   " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear)"
                                   " VALUES (?, 51, 7, '2025-02-12', 51, ?, 0, 0, ?, 51, 0)"),
                    {++id, d.id, ciastka});
        QStringList dennik;
        bool ulozene = false;
        vKnihe(51, false, upravit, [&](Editor& e) {
            // The issued fields are filled, so this is an ordinary edit. Whether the journal opens
            // therefore depends on the posting and not on the document being newly issued.
            EXPECT_FALSE(e.getStateInsert());
            e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
            if (c.dennik)
                testsupport::answerDialog([&dennik](QDialog& j) { dennik << j.windowTitle(); });
            ulozene = ulozit(e);
        }, d.id);
        ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
        EXPECT_EQ(dennik, c.dennik ? QStringList{QStringLiteral("Účtovný dennik - Vystavené faktúry")} : QStringList());
        // Opening the journal or not, the save must not touch the date of the February posting.
        EXPECT_EQ(faktura(QStringLiteral("ID = 10"))["DatumZauct"].toString(), QStringLiteral("2025-02-12"));
        db.messages().service().clearQueues();
    }
}

// ---- the save as one transaction and the close protocol ------------------------------------------------

TEST_F(VysleFakturyTest, AFailingLineInsertWritesNothingAndKeepsTheEditorOpen)
{
    // Makes the insert of a line fail inside the save. As a temporary trigger it belongs to this
    // connection and leaves the database file alone. ABORT undoes just the failing statement, so
    // it is up to the save to take back the header and the moved series.
    db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbJednotkyPreRozpis"
                           " BEGIN SELECT RAISE(ABORT, 'disk plný'); END"));
    bool prvy = true, druhy = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e);
        prvy = ulozit(e);
        // Neither the header nor the step of the series may survive the failure, while the working
        // tables of the editor stay filled, which the second attempt depends on.
        EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 0);
        EXPECT_EQ(cislovanie(51), QStringLiteral("0000000041"));
        EXPECT_EQ(e.Edit_SpoluBezDph->text(), QStringLiteral("100.00")); // its tables still there
        // With the trigger gone the same open editor saves what it still holds. It ends with one
        // document, one line and the series at 42, so the failed attempt used up no number.
        db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));
        druhy = ulozit(e);
    });
    EXPECT_FALSE(prvy);
    EXPECT_TRUE(druhy);
    EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 1);
    EXPECT_EQ(pocet(QStringLiteral("tbJednotkyPreRozpis")), 1);
    EXPECT_EQ(cislovanie(51), QStringLiteral("0000000042"));
}

// Lines are edited in working tables, so leaving without saving has nothing to undo in the main
// ones. Abort returns to the editor, No closes it.
TEST_F(VysleFakturyTest, KoniecAfterAddingALineAsksAndNoLeavesTheDatabaseAsItWas)
{
    Doklad d;
    vlozit(d);
    // Joins the number of lines, the number of VAT rows and the series into one text, here
    // 1/1/0000000041, so a single comparison at the end covers the three.
    const QString pred = db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tbJednotkyPreRozpis) || '/' ||"
                                                 " (SELECT COUNT(*) FROM tbRozpisDPH) || '/' ||"
                                                 " (SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = 51)"))
                             .toString();
    bool poAbort = true, poNo = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        EXPECT_FALSE(e.BitBtn_Ulozit->isEnabled());
        linky.push_back({"Matice", 1, 10, 20, 2, 10});
        e.BitBtn_Pridat->click();
        EXPECT_TRUE(e.BitBtn_Ulozit->isEnabled());
        // Empties the log so that the closing question is the first entry when it is read.
        db.takeShown();
        poAbort = koniec(e, ui::Answer::Abort);
        EXPECT_EQ(db.takeShown().value(0), QStringLiteral("question: Skutočne zmeniť údaje?"));
        poNo = koniec(e, ui::Answer::No);
    }, d.id);
    EXPECT_FALSE(poAbort);
    EXPECT_TRUE(poNo);
    EXPECT_EQ(db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tbJednotkyPreRozpis) || '/' ||"
                                      " (SELECT COUNT(*) FROM tbRozpisDPH) || '/' ||"
                                      " (SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = 51)"))
                  .toString(),
              pred);
}

// "Koniec" on a new document nobody has touched closes it without the
// question and writes nothing; "Uložiť" stays enabled. A field typed into
// it asks again.
TEST_F(VysleFakturyTest, KoniecOnAnUntouchedNewDocumentAsksNothing)
{
    // The last field tells whether a description is typed. It alone decides whether the question
    // is expected; the kind of document must make no difference.
    const struct {
        const char* name;
        int kniha;
        bool zalohova;
        bool napisane;
    } cases[] = {
        {"invoice", 51, false, false},
        {"credit note", 53, false, false},
        {"advance invoice", 51, true, false},
        {"invoice, a field typed", 51, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList zobrazene;
        bool zatvoreny = false;
        vKnihe(c.kniha, c.zalohova, pridat, [&](Editor& e) {
            testsupport::showActive(&e);
            // Calls the handler of the change timer directly, so the comparison has run for
            // certain and the test need not wait for the timer. It must not count the defaults
            // filled in at opening as a change.
            e.Timer_ChangedRecordTimer();
            EXPECT_TRUE(e.BitBtn_Ulozit->isEnabled());
            if (c.napisane)
                e.Edit_Popis->setText(QStringLiteral("Tovar"));
            db.takeShown();
            // Queued only when the question is expected. The later check for no pending answers
            // then proves that the question was asked and answered.
            if (c.napisane)
                db.messages().service().pushAnswer(ui::Answer::No);
            QObject ctx;
            QObject::connect(&e, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
            e.BitBtn_Cancel->click();
            zobrazene = db.takeShown();
        });
        EXPECT_TRUE(zatvoreny);
        EXPECT_EQ(zobrazene, c.napisane ? QStringList{QStringLiteral("question: Skutočne zmeniť údaje?")}
                                        : QStringList());
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_EQ(pocet(QStringLiteral("tbKnihFaktur")), 0);
        EXPECT_EQ(pocet(QStringLiteral("tbJednotkyPreRozpis")), 0);
    }
}

// ---- hand-off ----------------------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, TheJournalGetsTheDocumentOfItsBook)
{
    // Book, VAT status, the title of the journal expected to open and the VAT it should be given.
    // The document is the same each time, so the VAT of 20 or 0 comes from the status alone.
    struct Pripad {
        int kniha;
        bool platca;
        QString titulok;
        double dph;
    };
    const Pripad pripady[] = {
        {51, true, QStringLiteral("Účtovný dennik - Vystavené faktúry"), 20},
        {51, false, QStringLiteral("Účtovný dennik - Vystavené faktúry"), 0},
        {53, true, QStringLiteral("Účtovný dennik - Vystavené dobropisy"), 20},
    };
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 1"));
    posting::PostingDriver::ensureJournal(51, QStringLiteral("Vystavené faktúry-FaV"));
    posting::PostingDriver::ensureJournal(53, QStringLiteral("Vystavené dobropisy-DoV"));
    for (const Pripad& p : pripady) {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setIsPlatcaDPH(p.platca);
        // A leftover value put there on purpose. An organisation that does not pay VAT must hand
        // over 0, and that can be told from not setting the value at all only if something else
        // stood there before.
        gv.setGlobalSumaDPH(99);
        QStringList titulky;
        double zaklad = -1, dph = -1;
        bool ulozene = false;
        vKnihe(p.kniha, false, pridat, [&](Editor& e) {
            vyplnit(e);
            // Registered from inside the editor's own answer, because the journal opens during the
            // save, while the editor is still being handled. The global figures are read at that
            // moment, as the journal finds them.
            testsupport::answerDialog([&](QDialog& j) {
                titulky << j.windowTitle();
                zaklad = CGlobalVar::instance().getGlobalZakladDane();
                dph = CGlobalVar::instance().getGlobalSumaDPH();
            });
            ulozene = ulozit(e);
        });
        ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
        EXPECT_EQ(titulky, QStringList{p.titulok});
        EXPECT_DOUBLE_EQ(zaklad, 100);
        EXPECT_DOUBLE_EQ(dph, p.dph);
        db.messages().service().clearQueues();
    }
}

// The hand-off is on for the book, but the document brings its posting date along from the advance
// invoice. The list of opened windows holds the editor alone, and the date stays as it was.
TEST_F(VysleFakturyTest, APostedAdvanceInvoiceIssuedAsAnInvoiceIsNotHandedAgain)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 1"));
    Doklad z;
    z.zalohova = true;
    z.zauct = "2025-03-12";
    vlozit(z);
    bool ulozene = false;
    vKnihe(51, true, vystavitVF, [&](Editor& e) { ulozene = ulozit(e); }, z.id);
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("TFAddEditVysleFakturyRozpis")}); // no journal
    EXPECT_EQ(faktura(QStringLiteral("ID = 10"))["DatumZauct"].toString(), QStringLiteral("2025-03-12"));
}

// ---- prints -------------------------------------------------------------------------------------------------

TEST_F(VysleFakturyTest, ANewlyIssuedDocumentPrintsItsRoutedReports)
{
    // What is saved and which reports are expected after it. smerovane names the reports that have
    // an opener in the pass; tlac holds the arguments the print form should receive, in order.
    struct Pripad {
        int kniha;
        bool zalohova;
        bool likvidacny;
        QStringList smerovane;
        QList<QStringList> tlac; // "ID" stands for the saved document's ID
    };
    const QString id = QStringLiteral("ID");
    // A credit note with the setting for the second report on asks for two prints, an advance
    // invoice for its own report with one argument fewer. The last case repeats the first without
    // a route and expects nothing.
    const QList<Pripad> pripady = {
        {51, false, false, {"VyslaFaktura"}, {{"VyslaFaktura", "Vyšlá faktúra", "", id, "51", "-1"}}},
        {51, true, false, {"VyslaZalohovaFaktura"}, {{"VyslaZalohovaFaktura", "Zálohová faktúra", "", id, "51"}}},
        {53, false, true, {"VyslaFaktura", "PrijataFaktura"},
         {{"VyslaFaktura", "Vyšlá faktúra", "", id, "53", "-1"},
          {"PrijataFaktura", "Prijatá faktúra", "", id, "53", "-1"}}},
        // Not routed yet: nothing follows the save.
        {51, false, false, {}, {}},
    };
    for (const Pripad& p : pripady) {
        ui::FormOpeners& f = ui::FormOpeners::instance();
        QList<QStringList> tlac;
        // Set again in each pass, since it refers to the list declared in that pass. TearDown
        // removes the entry after the last one.
        f.set(TFKnihaFaktur::kTlacoveZostavy, [&tlac](QWidget*, const QStringList& a) {
            tlac << a;
            return ui::FormResult();
        });
        // Takes away the routes of the previous pass before setting those of this one, otherwise
        // the case without a route would still find them.
        for (const char* kluc : {"VyslaFaktura", "VyslaZalohovaFaktura", "PrijataFaktura"})
            f.remove(ui::printNeed(QString::fromLatin1(kluc)));
        for (const QString& kluc : p.smerovane)
            f.set(ui::printNeed(kluc), [](QWidget*, const QStringList&) { return ui::FormResult(); });
        CSettings::write(settings::TlacitLikvidacnyList, p.likvidacny ? QStringLiteral("True") : QStringLiteral("False"));
        bool ulozene = false;
        vKnihe(p.kniha, p.zalohova, pridat, [&](Editor& e) {
            vyplnit(e);
            ulozene = ulozit(e);
        });
        ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
        // The document just saved has the highest ID. Its value replaces the fourth argument
        // (index 3) of the expected prints, because it is not known when the table is written.
        const QString nove = db.value(QStringLiteral("SELECT MAX(ID) FROM tbKnihFaktur")).toString();
        QList<QStringList> ocakavane = p.tlac;
        for (QStringList& t : ocakavane)
            t.replace(3, nove);
        EXPECT_EQ(tlac, ocakavane) << p.kniha;
    }
}

// ---- figures on cents ----------------------------------------------------------------------------------

// Four lines whose prices have a part of a cent when quantity and unit price
// are multiplied (2.5 × 19.99, 1.5 × 66.67): each price is taken on cents.
struct Zadanie {
    // Quantity and price are texts with a decimal comma, as a user types them, so the reading of
    // the number is part of what is tested.
    const char* nazov;
    const char* mnozstvo;
    const char* cena;
    int sadzbaID; // 43: 19 %, 44: 23 %
};
// 2.5 × 19.99 = 49.975 becomes 49.98, 1.5 × 66.67 = 100.005 becomes 100.01, and 10 × 91.885 =
// 918.85 and 409.13 need no rounding. VAT taken from these is 9.50, 23.00, 211.34 and 77.73. The
// sums are 1477.97 and 321.57, together 1799.54.
const Zadanie kZadania[] = {{"Skrutky", "2,5", "19,99", 43},
                            {"Matice", "1,5", "66,67", 44},
                            {"Montáž", "10", "91,885", 44},
                            {"Doprava", "1", "409,13", 43}};

// Runs the same book and editor, but with the real line editor typed into instead of the scripted
// one, so rounding is tested where prices arise. The second half of the class reads the stored
// figures back in row order, so that editor, lines, VAT rows and the tax return can be compared.
class CentyTest : public VysleFakturyTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it registers the scripted line editor, which the opener set
        // at the end of this method replaces under the same key.
        VysleFakturyTest::SetUp();
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (43, 2, 'znížená', 19, 1), (44, 1, 'základná', 23, 1)"));
        // The issued-document editor with the line editor itself, typed into.
        ui::FormOpeners::instance().set(TFKnihaFaktur::kVysleFaktury, [this](QWidget* owner, const QStringList& args) {
            return Editor::otvorit(owner, args, [this](qint64 id, const QString& faktura, bool) {
                return zadat(id, faktura);
            });
        });
    }

    // Types one line into the real line editor and reports whether it was saved. With nothing
    // queued it returns false without opening the form, like the scripted one.
    bool zadat(qint64 id, const QString& faktura)
    {
        if (zadania.empty())
            return false;
        const Zadanie z = zadania.front();
        zadania.pop_front();
        TFAddEditJednotliveRozpisy d;
        d.newRecord2(id, faktura.toLongLong());
        // Leaving a field is a matter of focus, and focus needs an active window, so the form is
        // shown before the first field is typed.
        testsupport::showActive(&d);
        d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QStringLiteral("01")));
        // The rate is picked by its ID from the list which the following click opens, so the
        // choice has to be arranged beforehand.
        testsupport::answerListPicker(QStringLiteral("ID"), z.sadzbaID);
        d.BitBtn_Dph->click();
        // Each call types the text and moves the focus to the next widget, so the handlers run
        // that calculate when a field is left. The order is the one of the form: name, quantity,
        // price, and then the save button.
        testsupport::leaveEdit(d.Edit_NazovPolozky, QString::fromUtf8(z.nazov), d.Edit_Mnozstvo);
        testsupport::leaveEdit(d.Edit_Mnozstvo, QLatin1String(z.mnozstvo), d.Edit_JednotkovaCena);
        testsupport::leaveEdit(d.Edit_JednotkovaCena, QLatin1String(z.cena), d.BitBtn_Ulozit);
        d.BitBtn_Ulozit->setFocus();
        d.BitBtn_Ulozit->click();
        // The result is a static of the line editor, so it has to be read before another line
        // editor runs.
        return TFAddEditJednotliveRozpisy::getulozil();
    }

    // A document stored before prices were taken on cents: bases 49.975 and
    // 100.005 in its lines and VAT rows, its sums added from them; with
    // dphVCentoch false also their VAT in parts of a cent (9.495, 23.005).
    void vlozitStary(int id, bool dphVCentoch = true)
    {
        // The header holds the sums of the unrounded lines: 49.975 + 100.005 + 918.85 + 409.13 =
        // 1477.96, one cent less than the lines rounded one by one. The total is 1799.53.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                               " DatumVystav, DatumDodania, DatVyhot, DatumSplat, SumBezDph, SumaDph, SumSDph,"
                               " ObchPartn_FK, Popis, FormaUhrady, VystavilPriezviskoMeno, HoreText, Storno, Zalohova,"
                               " OldYear, Zahranicne, Nezdanitelna) VALUES (?, 51, '0000000030', '0000000030',"
                               " '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-25', 1477.96, 321.57,"
                               " 1799.53, ?, 'Tovar', 'prevodom', 'Ján Kováč', 'Fakturujeme Vám', 0, 0, 0, 0, 0)"),
                {id, kPlatca});
        struct {
            const char* nazov;
            double mnozstvo, cena, sadzba, dph, bezDph;
        } linky[] = {{"Skrutky", 2.5, 19.99, 19, 9.50, 49.975},
                     {"Matice", 1.5, 66.67, 23, 23.00, 100.005},
                     {"Montáž", 10, 91.885, 23, 211.34, 918.85},
                     {"Doprava", 1, 409.13, 19, 77.73, 409.13}};
        // The header VAT fits both variants, because 9.495 + 23.005 = 32.50 is the same as 9.50 +
        // 23.00. The sum is 321.57 either way.
        if (!dphVCentoch) {
            linky[0].dph = 9.495;
            linky[1].dph = 23.005;
        }
        // Numbers the rows from 1, so the IDs run 301 to 304 for lines and 401 to 404 for VAT
        // rows. The readers below sort by ID, which keeps the two lists in the same order.
        int n = 0;
        for (const auto& l : linky) {
            ++n;
            db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                   " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '01', 0)"),
                    {300 + n, id, QString::fromUtf8(l.nazov), l.mnozstvo, l.cena, l.sadzba, l.dph, l.bezDph});
            // Repeats base and VAT of the line with their parts of a cent, and takes rate ID 43
            // for 19 % and 44 for 23 %, the rows added in SetUp.
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                   " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                   " VALUES (?, 51, ?, '', ?, ?, ?, ?, '01', 0, 0)"),
                    {400 + n, id, l.bezDph, l.sadzba, l.dph, l.sadzba == 19 ? 43 : 44});
        }
    }

    // The totals the editor shows: lines (base, VAT, total), then the header.
    static QStringList sucty(Editor& e)
    {
        // Six texts in a fixed order, which the tests compare as one list. Index 3, 4 and 5 are
        // the header's base, VAT and total, and the tests use these to check the stored document.
        return {e.Edit_SpoluBezDph->text(), e.Edit_DPH->text(),     e.Edit_SpoluVEuro2->text(),
                e.Edit_SumBezDph->text(),   e.Edit_SumaDPH->text(), e.Edit_SpoluVEuro1->text()};
    }
    // Joins the stored values unformatted, so a part of a cent stays visible: 49.975 and 49.98
    // give different texts. SQLite writes real numbers without closing zeros, which is why 9.50
    // appears as 9.5 and 23 as 23.0.
    QString zaklady(int id)
    {
        return db.value(QStringLiteral("SELECT group_concat(CenaBezDPH, ' ') FROM (SELECT CenaBezDPH FROM"
                                       " tbJednotkyPreRozpis WHERE FakturaID_FK = ? ORDER BY ID)"),
                        {id})
            .toString();
    }
    QString dphLiniek(int id)
    {
        return db.value(QStringLiteral("SELECT group_concat(SumaDPH, ' ') FROM (SELECT SumaDPH FROM"
                                       " tbJednotkyPreRozpis WHERE FakturaID_FK = ? ORDER BY ID)"),
                        {id})
            .toString();
    }
    // VAT rows are found by book and document together, as the document ID alone is not their full
    // key. The book is fixed to 51, which the documents of these tests belong to.
    QString dphRozpisu(int id)
    {
        return db.value(QStringLiteral("SELECT group_concat(SumaDPH, ' ') FROM (SELECT SumaDPH FROM tbRozpisDPH"
                                       " WHERE TableID = 51 AND TableInID = ? ORDER BY ID)"),
                        {id})
            .toString();
    }
    // The return's base and VAT of the document's type in March 2025, as it
    // shows them.
    QStringList priznanieMarec()
    {
        // Asks with the application's own statement for the return, bounded by 1 March and 1
        // April. The tests give the document a posting date in March before calling it.
        const db::Statement st = CSQLCommand::instance().getSumyRozpisDPHPodlaDanTyp(QStringLiteral("01.03.2025"),
                                                                                     QStringLiteral("01.04.2025"));
        const QList<QVariantMap> sumy = db.rows(st.sql, st.positional);
        // The documents here use a single VAT type, so one row is expected. Any other number gives
        // an empty list, which makes the comparison in the test fail instead of reading a wrong
        // row.
        if (sumy.size() != 1)
            return {};
        return {CService::sumaText(sumy[0].value(QStringLiteral("ZakladDane")).toDouble()),
                CService::sumaText(sumy[0].value(QStringLiteral("SumaDPH")).toDouble())};
    }
    QString zakladyDph(int id)
    {
        return db.value(QStringLiteral("SELECT group_concat(ZakladDane, ' ') FROM (SELECT ZakladDane FROM tbRozpisDPH"
                                       " WHERE TableID = 51 AND TableInID = ? ORDER BY ID)"),
                        {id})
            .toString();
    }

    std::deque<Zadanie> zadania;
};

// Lines first, then the header, in the order of sucty. The two halves are equal because the header
// takes over the sums of the lines.
const QStringList kSucty{"1477.97", "321.57", "1799.54", "1477.97", "321.57", "1799.54"};

TEST_F(CentyTest, TypedLinesAddUpInTheEditorTheSavedDocumentItsVatRowsAndThePosting)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET SoZaUctovanim = 1"));
    posting::PostingDriver::ensureJournal(51, QStringLiteral("Vystavené faktúry-FaV"));
    // The four lines are queued in order, and each press of the add button in the loop below uses
    // up one.
    zadania.assign(std::begin(kZadania), std::end(kZadania));
    QStringList vEditore;
    QVariantMap naZauctovanie;
    bool ulozene = false;
    vKnihe(51, false, pridat, [&](Editor& e) {
        vyplnit(e, false);
        for (std::size_t i = 0; i < std::size(kZadania); ++i)
            e.BitBtn_Pridat->click();
        vEditore = sucty(e);
        // The journal opens during the save, so its answer is set before. It reads the figures
        // handed over: the base and the VAT have to be those of the editor, to the cent.
        testsupport::answerDialog([&](QDialog&) {
            const CGlobalVar& gv = CGlobalVar::instance();
            naZauctovanie = {{"zaklad", gv.getGlobalZakladDane()},
                             {"dph", gv.getGlobalSumaDPH()},
                             {"dphPriZauct", gv.getGloSumDphPriZaUct()}};
        });
        ulozene = ulozit(e);
    });
    ASSERT_TRUE(ulozene) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(zadania.empty());
    EXPECT_EQ(vEditore, kSucty);
    EXPECT_DOUBLE_EQ(naZauctovanie.value("zaklad").toDouble(), 1477.97);
    EXPECT_DOUBLE_EQ(naZauctovanie.value("dph").toDouble(), 321.57);
    EXPECT_DOUBLE_EQ(naZauctovanie.value("dphPriZauct").toDouble(), 321.57);
    const QVariantMap f = faktura(QStringLiteral("Cislo = '0000000041'"));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 1477.97);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 321.57);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 1799.54);
    const int id = f["ID"].toInt();
    // Lines and VAT rows are stored on cents, 49.98 and not 49.975, so adding them up again gives
    // the header's 1477.97.
    EXPECT_EQ(zaklady(id), QStringLiteral("49.98 100.01 918.85 409.13"));
    EXPECT_EQ(zakladyDph(id), QStringLiteral("49.98 100.01 918.85 409.13"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(SumaDPH, ' ') FROM (SELECT SumaDPH FROM tbJednotkyPreRozpis"
                                      " WHERE FakturaID_FK = ? ORDER BY ID)"),
                       {id})
                  .toString(),
              QStringLiteral("9.5 23.0 211.34 77.73"));
}

// The invoice the books and its payment hold at 1 799.53: opened, closed
// and saved again with only its description changed, it keeps every figure
// it stores; a line added takes cents, the stored lines keep theirs and the
// totals follow the lines on cents.
TEST_F(CentyTest, ADocumentStoredWithPartsOfACentKeepsItsFiguresUntilItsLinesChange)
{
    vlozitStary(30);
    // The stored header, with the total one cent below the 1799.54 of the same lines rounded one
    // by one. An editor that recalculated on opening would show that other figure.
    const QStringList ulozene{"1477.96", "321.57", "1799.53", "1477.96", "321.57", "1799.53"};
    // Posted and paid in full.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2025-03-10' WHERE ID = 30"));
    // The payment refers to the invoice through Pr_FaktKnih 51 and Pr_Fakt_FK 30. The test does
    // not write Uhrada itself; the assertion below makes sure that the entry shows in it before
    // the real steps begin.
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, FaktKnih, Fakt_FK,"
                           " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear)"
                           " VALUES (1, 21, 1, '2025-03-20', 'Úhrada', 0, 0, 51, 30, 1799.53, 0, 0)"));
    ASSERT_DOUBLE_EQ(faktura(QStringLiteral("ID = 30"))["Uhrada"].toDouble(), 1799.53);

    // Opened and closed: the stored figures, nothing changed, nothing is written.
    QStringList vEditore;
    // Starts as true, so the expectation that the save button is disabled cannot pass without the
    // editor having been opened.
    bool ulozitZapnute = true;
    bool zatvoreny = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        vEditore = sucty(e);
        ulozitZapnute = e.BitBtn_Ulozit->isEnabled();
        QObject ctx;
        QObject::connect(&e, &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
        e.BitBtn_Cancel->click();
    }, 30);
    EXPECT_EQ(vEditore, ulozene);
    EXPECT_FALSE(ulozitZapnute);
    EXPECT_TRUE(zatvoreny);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("question")).isEmpty());

    // Saved again with another description: no figure moves, nothing is left open.
    bool ulozeny = false;
    vKnihe(51, false, upravit, [&](Editor& e) {
        e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
        vEditore = sucty(e);
        ulozeny = ulozit(e);
    }, 30);
    ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(vEditore, ulozene);
    QVariantMap f = faktura(QStringLiteral("ID = 30"));
    EXPECT_EQ(f["Popis"].toString(), QStringLiteral("Tovar a montáž"));
    // The same figures as before the save, total and payment both 1799.53. Had the total moved to
    // 1799.54, a paid invoice would be left with one cent open.
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 1477.96);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 321.57);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 1799.53);
    EXPECT_DOUBLE_EQ(f["Uhrada"].toDouble(), 1799.53);
    EXPECT_EQ(zaklady(30), QStringLiteral("49.975 100.005 918.85 409.13"));
    EXPECT_EQ(zakladyDph(30), QStringLiteral("49.975 100.005 918.85 409.13"));

    // Not posted, a line added: every line and VAT row takes cents with the
    // new one, so that the totals, which add the lines on cents as the print
    // shows them, and the VAT rows the return sums agree.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL WHERE ID = 30"));
    // Only the first of the prepared lines, a second 49.98 with 9.50 VAT.
    zadania.assign(std::begin(kZadania), std::begin(kZadania) + 1);
    vKnihe(51, false, upravit, [&](Editor& e) {
        e.BitBtn_Pridat->click();
        vEditore = sucty(e);
        ulozeny = ulozit(e);
    }, 30);
    ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(zadania.empty());
    // The stored lines now count on cents: 1477.97 + 49.98 = 1527.95 and 321.57 + 9.50 = 331.07,
    // together 1859.02. Starting from the stored 1477.96 would give 1527.94, which the rounded
    // lines would not add up to.
    EXPECT_EQ(vEditore, QStringList({"1527.95", "331.07", "1859.02", "1527.95", "331.07", "1859.02"}));
    f = faktura(QStringLiteral("ID = 30"));
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 1527.95);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 331.07);
    EXPECT_DOUBLE_EQ(f["SumSDph"].toDouble(), 1859.02);
    EXPECT_EQ(zaklady(30), QStringLiteral("49.98 100.01 918.85 409.13 49.98"));
    EXPECT_EQ(zakladyDph(30), QStringLiteral("49.98 100.01 918.85 409.13 49.98"));
}

// The same stored invoice corrected: the quantity of one line changed. Its
// header, the VAT rows and the return's sum of the period take the lines on
// cents alike; opened and saved untouched it moved nothing.
TEST_F(CentyTest, ACorrectedDocumentStoredWithPartsOfACentAgreesWithItsVatRowsAndTheReturn)
{
    vlozitStary(30);
    // 11 × 91.885 = 1010.735 becomes 1010.74, with 232.47 VAT at 23 %.
    zadania.assign({{"Montáž", "11", "91,885", 44}});
    bool ulozeny = false;
    QStringList vEditore;
    vKnihe(51, false, upravit, [&](Editor& e) {
        // Rows count from 0, so this is the third line, the one the queued entry is meant to
        // replace.
        e.DBGrid_JednotkyPreRozpis->selectRow(2);
        e.BitBtn_Edit->click();
        vEditore = sucty(e);
        ulozeny = ulozit(e);
    }, 30);
    ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
    EXPECT_TRUE(zadania.empty());
    EXPECT_EQ(zaklady(30), QStringLiteral("49.98 100.01 1010.74 409.13"));
    EXPECT_EQ(zakladyDph(30), QStringLiteral("49.98 100.01 1010.74 409.13"));
    // 49.98 + 100.01 + 1010.74 + 409.13 = 1569.86 and 9.50 + 23.00 + 232.47 + 77.73 = 342.70. The
    // two lines that were not touched have moved to cents as well, as the stored bases above show.
    EXPECT_EQ(vEditore, QStringList({"1569.86", "342.70", "1912.56", "1569.86", "342.70", "1912.56"}));
    const QVariantMap f = faktura(QStringLiteral("ID = 30"));
    EXPECT_DOUBLE_EQ(f["SumBezDph"].toDouble(), 1569.86);
    EXPECT_DOUBLE_EQ(f["SumaDph"].toDouble(), 342.70);

    // Posted in March, the return's base of its type is the header's.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2025-03-10' WHERE ID = 30"));
    const db::Statement st =
        CSQLCommand::instance().getSumyRozpisDPHPodlaDanTyp(QStringLiteral("01.03.2025"), QStringLiteral("01.04.2025"));
    const QList<QVariantMap> sumy = db.rows(st.sql, st.positional);
    // One row, as the document has a single VAT type. The check is fatal, because the next lines
    // read the first row.
    ASSERT_EQ(sumy.size(), 1);
    EXPECT_EQ(CService::sumaText(sumy[0].value(QStringLiteral("ZakladDane")).toDouble()), QStringLiteral("1569.86"));
    EXPECT_EQ(CService::sumaText(sumy[0].value(QStringLiteral("SumaDPH")).toDouble()), QStringLiteral("342.70"));
}

// A document stored with its lines' VAT in parts of a cent (9.495, 23.005)
// corrected: one line's quantity changed, or one line removed. Every line's
// VAT and every VAT row's VAT take cents with the prices and bases, so the
// editor, the stored header and the return of the period show one figure;
// saved untouched it keeps its parts of a cent.
TEST_F(CentyTest, ACorrectedDocumentWithItsVatInPartsOfACentStoresWhatItsEditorShows)
{
    // VAT 9.495 becomes 9.50 and 23.005 becomes 23.01. With the changed quantity that is 9.50 +
    // 23.01 + 232.47 + 77.73 = 342.71; with the second line removed it is 9.50 + 211.34 + 77.73 =
    // 298.57. The bases add up to 1569.86 and 1377.96.
    const struct {
        const char* meno;
        bool vymazat; // the second line removed, else the third's quantity changed
        const char* zaklady;
        const char* dph;
        QStringList sucty;
    } pripady[] = {
        {"quantity changed", false, "49.98 100.01 1010.74 409.13", "9.5 23.01 232.47 77.73",
         {"1569.86", "342.71", "1912.57", "1569.86", "342.71", "1912.57"}},
        {"line removed", true, "49.98 918.85 409.13", "9.5 211.34 77.73",
         {"1377.96", "298.57", "1676.53", "1377.96", "298.57", "1676.53"}},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.meno);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        // false stores the VAT of the first two lines in parts of a cent, which is what this test
        // is about.
        vlozitStary(30, false);

        // Saved untouched: the parts of a cent stay.
        bool ulozeny = false;
        vKnihe(51, false, upravit, [&](Editor& e) {
            e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
            ulozeny = ulozit(e);
        }, 30);
        ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
        // Saving only a description leaves the lines and VAT rows with their parts of a cent. This
        // also confirms the starting point for the correction that follows.
        EXPECT_EQ(dphLiniek(30), QStringLiteral("9.495 23.005 211.34 77.73"));
        EXPECT_EQ(dphRozpisu(30), QStringLiteral("9.495 23.005 211.34 77.73"));
        EXPECT_DOUBLE_EQ(faktura(QStringLiteral("ID = 30"))["SumaDph"].toDouble(), 321.57);

        if (!c.vymazat)
            zadania.assign({{"Montáž", "11", "91,885", 44}});
        QStringList vEditore;
        vKnihe(51, false, upravit, [&](Editor& e) {
            // Both ways of correcting work on the selected row: index 1 is removed after the
            // queued Yes, index 2 is rewritten with the queued entry.
            if (c.vymazat) {
                e.DBGrid_JednotkyPreRozpis->selectRow(1);
                db.messages().service().pushAnswer(ui::Answer::Yes);
                e.BitBtn_Vymazat->click();
            } else {
                e.DBGrid_JednotkyPreRozpis->selectRow(2);
                e.BitBtn_Edit->click();
            }
            vEditore = sucty(e);
            ulozeny = ulozit(e);
        }, 30);
        ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
        EXPECT_TRUE(zadania.empty());
        EXPECT_EQ(vEditore, c.sucty);
        // The same expected text is used for the lines and for the VAT rows, for the bases and
        // then for the VAT, so the two tables have to agree value by value and not only in their
        // sums.
        EXPECT_EQ(zaklady(30), QLatin1String(c.zaklady));
        EXPECT_EQ(zakladyDph(30), QLatin1String(c.zaklady));
        EXPECT_EQ(dphLiniek(30), QLatin1String(c.dph));
        EXPECT_EQ(dphRozpisu(30), QLatin1String(c.dph));
        const QVariantMap f = faktura(QStringLiteral("ID = 30"));
        EXPECT_EQ(CService::sumaText(f["SumBezDph"].toDouble()), c.sucty[3]);
        EXPECT_EQ(CService::sumaText(f["SumaDph"].toDouble()), c.sucty[4]);
        EXPECT_EQ(CService::sumaText(f["SumSDph"].toDouble()), c.sucty[5]);

        // Posted in March: the return's base and VAT are the header's.
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2025-03-10' WHERE ID = 30"));
        EXPECT_EQ(priznanieMarec(), QStringList({c.sucty[3], c.sucty[4]}));
    }
}

// An invoice stored by an earlier version with parts of a cent in its lines:
// VAT 6.335 + 5.295 + 47.955 + 15.20 = 74.785, bases adding up to 344.85
// (344.86 line by line on cents). Its header, 74.785 rounded once as a
// decimal (74.79, as the return takes it) or by the older binary rule
// (74.78), is what it opens showing and what a save of nothing but its
// description writes back: base + VAT = total, lines and VAT rows as stored.
TEST_F(CentyTest, AnUntouchedDocumentWithAHalfCentVatSumKeepsItsFigures)
{
    // The two headers differ by a cent in VAT and total, while the lines inserted below are the
    // same in both. Since 344.85 + 74.79 = 419.64 and 344.85 + 74.78 = 419.63, each header is
    // consistent in itself and has to be kept as it is.
    const struct {
        const char* name;
        double dph, spolu;
        QStringList sucty;
    } pripady[] = {
        {"stored by the decimal rule", 74.79, 419.64, {"344.85", "74.79", "419.64", "344.85", "74.79", "419.64"}},
        {"stored by the binary rule", 74.78, 419.63, {"344.85", "74.78", "419.63", "344.85", "74.78", "419.63"}},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                               " DatumVystav, DatumDodania, DatVyhot, DatumSplat, SumBezDph, SumaDph, SumSDph,"
                               " ObchPartn_FK, Popis, FormaUhrady, VystavilPriezviskoMeno, HoreText, Storno, Zalohova,"
                               " OldYear, Zahranicne, Nezdanitelna) VALUES (30, 51, '0000000030', '0000000030',"
                               " '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-25', 344.85, ?, ?, ?,"
                               " 'Tovar', 'prevodom', 'Ján Kováč', 'Fakturujeme Vám', 0, 0, 0, 0, 0)"),
                {c.dph, c.spolu, kPlatca});
        // VAT 6.335 + 5.295 + 47.955 + 15.2 = 74.785, exactly half a cent, so the way of rounding
        // decides between 74.78 and 74.79. The bases 33.345 + 23.025 + 208.5 + 79.98 give 344.85.
        const struct {
            double sadzba, dph, bezDph;
        } linky[] = {{19, 6.335, 33.345}, {23, 5.295, 23.025}, {23, 47.955, 208.5}, {19, 15.2, 79.98}};
        int n = 0;
        for (const auto& l : linky) {
            ++n;
            db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                   " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                                   " VALUES (?, 30, 'Tovar', 1, ?, ?, ?, ?, '01', 0)"),
                    {300 + n, l.bezDph, l.sadzba, l.dph, l.bezDph});
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                   " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                                   " VALUES (?, 51, 30, '', ?, ?, ?, ?, '01', 0, 0)"),
                    {400 + n, l.bezDph, l.sadzba, l.dph, l.sadzba == 19 ? 43 : 44});
        }

        // Totals are taken twice, on opening and after the description was changed. The second
        // reading shows that an edit outside the lines does not start a recalculation.
        QStringList otvorene, predUlozenim;
        bool ulozitZapnute = true;
        bool ulozeny = false;
        vKnihe(51, false, upravit, [&](Editor& e) {
            otvorene = sucty(e);
            ulozitZapnute = e.BitBtn_Ulozit->isEnabled();
            e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
            predUlozenim = sucty(e);
            ulozeny = ulozit(e);
        }, 30);
        ASSERT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
        EXPECT_TRUE(kody().isEmpty());
        // The save button is still disabled right after opening, so the half cent between header
        // and lines was not taken for a change made by the user.
        EXPECT_FALSE(ulozitZapnute);
        EXPECT_EQ(otvorene, c.sucty);
        EXPECT_EQ(predUlozenim, c.sucty);
        const QVariantMap f = faktura(QStringLiteral("ID = 30"));
        EXPECT_EQ(f["Popis"].toString(), QStringLiteral("Tovar a montáž"));
        EXPECT_EQ(CService::sumaText(f["SumBezDph"].toDouble()), c.sucty[3]);
        EXPECT_EQ(CService::sumaText(f["SumaDph"].toDouble()), c.sucty[4]);
        EXPECT_EQ(CService::sumaText(f["SumSDph"].toDouble()), c.sucty[5]);
        EXPECT_EQ(dphLiniek(30), QStringLiteral("6.335 5.295 47.955 15.2"));
        EXPECT_EQ(dphRozpisu(30), QStringLiteral("6.335 5.295 47.955 15.2"));
        EXPECT_EQ(zaklady(30), QStringLiteral("33.345 23.025 208.5 79.98"));
    }
    // Posted in March, the return holds the header of the decimal rule.
    db.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID <> 30"));
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = '2025-03-10' WHERE ID = 30"));
    // The document left by the last pass stores 74.78 in its header, yet the return gives 74.79.
    // It follows the VAT rows, whose sum of 74.785 is rounded up, and not the header.
    EXPECT_EQ(priznanieMarec(), QStringList({"344.85", "74.79"}));
}

// A header a whole cent away from its lines (base 100.00, VAT 23.00) is no
// rounding of them: the invoice opens showing what its lines hold and a save
// writes that. Only a header within half a cent of them is kept.
TEST_F(CentyTest, AHeaderACentAwayFromItsLinesFollowsThem)
{
    // One figure at a time is moved by a cent in either direction, with the total adjusted to
    // match, except for the fifth case, where only the total is off. The last case agrees with its
    // line and shows that the expected result is the same without any difference.
    const struct {
        const char* name;
        double zaklad, dph, spolu;
    } pripady[] = {
        {"the base a cent above", 100.01, 23, 123.01}, {"the base a cent below", 99.99, 23, 122.99},
        {"the VAT a cent above", 100, 23.01, 123.01},  {"the VAT a cent below", 100, 22.99, 122.99},
        {"the total a cent above", 100, 23, 123.01},   {"as the lines hold it", 100, 23, 123},
    };
    // The one line inserted below is 100 with 23 VAT, so these texts are expected in all the
    // cases, whatever the header said.
    const QStringList podlaLiniek{"100.00", "23.00", "123.00", "100.00", "23.00", "123.00"};
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumZaknihovania,"
                               " DatumVystav, DatumDodania, DatVyhot, DatumSplat, SumBezDph, SumaDph, SumSDph,"
                               " ObchPartn_FK, Popis, FormaUhrady, VystavilPriezviskoMeno, HoreText, Storno, Zalohova,"
                               " OldYear, Zahranicne, Nezdanitelna) VALUES (30, 51, '0000000030', '0000000030',"
                               " '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-10', '2025-03-25', ?, ?, ?, ?,"
                               " 'Tovar', 'prevodom', 'Ján Kováč', 'Fakturujeme Vám', 0, 0, 0, 0, 0)"),
                {c.zaklad, c.dph, c.spolu, kPlatca});
        // Whole cents throughout, so no rounding of this line could lead to 100.01 or 22.99, and a
        // header with such a figure has to give way.
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                               " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                               " VALUES (301, 30, 'Tovar', 1, 100, 23, 23, 100, '01', 0)"));
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan)"
                               " VALUES (401, 51, 30, '', 100, 23, 23, 44, '01', 0, 0)"));

        QStringList otvorene;
        bool ulozeny = false;
        vKnihe(51, false, upravit, [&](Editor& e) {
            // Read before anything is changed: the figures of the line already appear on opening,
            // not only after the save.
            otvorene = sucty(e);
            e.Edit_Popis->setText(QStringLiteral("Tovar a montáž"));
            ulozeny = ulozit(e);
        }, 30);
        EXPECT_EQ(otvorene, podlaLiniek);
        EXPECT_TRUE(ulozeny) << db.takeShown().join('|').toStdString();
        const QVariantMap f = faktura(QStringLiteral("ID = 30"));
        // The stored header is brought in line by a save that changed just the description,
        // including the total of 123.00 in the case where base and VAT were right from the start.
        EXPECT_EQ(CService::sumaText(f["SumBezDph"].toDouble()), QStringLiteral("100.00"));
        EXPECT_EQ(CService::sumaText(f["SumaDph"].toDouble()), QStringLiteral("23.00"));
        EXPECT_EQ(CService::sumaText(f["SumSDph"].toDouble()), QStringLiteral("123.00"));
    }
}

} // namespace vyslefakturytest
