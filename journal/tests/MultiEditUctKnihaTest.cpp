// Several journal entries edited at once: what the dialog shows where the
// entries differ, that a differing value is never written over, the symbol
// typed on an invoice side, refused ID lists, and the journal's Edit with
// the posting dates it keeps.
#include "TFMultiEditUctKniha.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "TFUctKniha.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Chart rows (ID = tbRozpocUcty ID).
enum Ucet { U211 = 1, U221, U311, U321, U518, U602, U395 };

// Received invoices of book 50 and an issued one of book 51.
enum Faktura { F123 = 10, F456, F789a, F789b, F51 };

const QString kMultiEdit = QStringLiteral("TFMultiEditUctKniha");

// One entry as the catalogue saves it; texts as the forms hold them, an
// empty text is absent (null).
struct Zaznam {
    int dennik = 21;
    const char* cislo = "7";
    const char* datum = "10.01.2024";
    const char* popis = "Starý";
    const char* typ = "";
    int uct = U518;
    int prUct = U221;
    double ciastka = 100;
    const char* hs = "";
    const char* faktKnih = "0";
    const char* vs = "";
    int fakt = 0;
    const char* prFaktKnih = "0";
    const char* prVs = "";
    int prFakt = 0;
    int cezKniha = 0;
};

class MultiEditUctKnihaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // 2023 is the first year, so January 2024 takes no other month's dates.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        const struct {
            int id;
            const char* su;
        } ucty[] = {{U211, "211"}, {U221, "221"}, {U311, "311"}, {U321, "321"},
                    {U518, "518"}, {U602, "602"}, {U395, "395"}};
        for (const auto& u : ucty) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                    {u.id, QString::fromLatin1(u.su)});
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                    {u.id, u.id, QStringLiteral("Účet ") + QString::fromLatin1(u.su)});
        }
        faktura(F123, 50, "5", "0000000123", 120);
        faktura(F456, 50, "6", "456", 60);
        faktura(F789a, 50, "7", "0000000789", 30);
        faktura(F789b, 50, "8", "0000000789", 40);
        faktura(F51, 51, "2024001", "0000000123", 240);
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                               " VALUES (1, '5', 'Nákup služieb', ?, ?)"),
                {int(U518), int(U221)});
        db.takeShown();
    }
    void TearDown() override
    {
        ui::FormOpeners::instance().remove(kMultiEdit);
        master_.reset();
    }

    void faktura(int id, int kniha, const char* cislo, const char* vs, double sDph)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav,"
                               " DatumZaknihovania, DatumZauct, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear)"
                               " VALUES (?, ?, ?, ?, '2024-01-05', '2024-01-05', '2024-01-10', ?, ?, 0, 0, 0, 0)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(vs), sDph, sDph});
    }

    // Saved through the catalogue, so that the triggers run; IDs 1, 2, ...
    void ulozit(const std::vector<Zaznam>& zaznamy)
    {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        const auto n = [](int v) { return v ? QString::number(v) : QStringLiteral("0"); };
        for (const Zaznam& z : zaznamy)
            TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntoUctovDennik(
                QString(), QString::number(z.dennik), t(z.cislo), t(z.datum), t(z.popis), t(z.typ),
                QString::number(z.uct), QString::number(z.prUct), t(z.hs), QString::number(z.ciastka),
                t(z.faktKnih), t(z.vs), n(z.fakt), t(z.prFaktKnih), t(z.prVs), n(z.prFakt), QString(), QString(),
                QStringLiteral("0"), QString::number(z.cezKniha), QStringLiteral("False")));
    }

    // Each entry's columns, "null" for null.
    QStringList stav()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral(
                 "SELECT ID || '|' || ifnull(Cislo, 'null') || '|' || ifnull(DatStr, 'null') || '|'"
                 " || ifnull(Popis, 'null') || '|' || ifnull(PredkTyp_FK, 'null') || '|'"
                 " || ifnull(Uct_UctOsn_FK, 'null') || '|' || ifnull(Pr_UctOsn_FK, 'null') || '|'"
                 " || printf('%.2f', Ciastka) || '|' || ifnull(HS, 'null') || '|' || ifnull(FaktKnih, 'null') || '|'"
                 " || ifnull(VarSymb, 'null') || '|' || ifnull(Fakt_FK, 'null') || '|'"
                 " || ifnull(Pr_FaktKnih, 'null') || '|' || ifnull(Pr_VarSymb, 'null') || '|'"
                 " || ifnull(Pr_Fakt_FK, 'null') AS s FROM tbUctovDennik ORDER BY ID")))
            out << r["s"].toString();
        return out;
    }

    // The codes of the error boxes shown since the last call.
    QStringList kody()
    {
        QStringList out;
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("ErrorBox: ")))
                out << s.section(QStringLiteral("Kód riešenia:"), -1);
        return out;
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// Typed as a user types: the text replaced key by key, then the focus to `to`.
void napisat(QLineEdit* edit, const QString& text, QWidget* to)
{
    edit->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    edit->selectAll();
    testsupport::pressKey(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Presses a button; true when the dialog closed.
bool stlacit(QDialog& d, QPushButton* b)
{
    bool closed = false;
    const auto c = QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
    b->click();
    QObject::disconnect(c);
    return closed;
}

// ---- the edge cases, from loading to the save -------------------------------------------

struct Krok {
    const char* pole;
    const char* text;
};

struct Pripad {
    const char* name;
    std::vector<Zaznam> zaznamy;
    QStringList zmiesane;        // the mixed fields after loading
    std::vector<Krok> kroky;     // typed before the first save
    QStringList kody;            // the codes of the first save (empty: saved)
    std::vector<Krok> opravy;    // typed after a refused save, then saved again
    bool zavriet = false;        // "Koniec" instead of "Uložiť", answered No
    QStringList stav;            // every entry afterwards
};

void PrintTo(const Pripad& c, std::ostream* os) { *os << c.name; }

class MultiEditUctKnihaPripadTest : public MultiEditUctKnihaTest, public ::testing::WithParamInterface<Pripad> {};

TEST_P(MultiEditUctKnihaPripadTest, ShowsSharedValuesAndWritesOnlyThose)
{
    const Pripad& c = GetParam();
    ulozit(c.zaznamy);
    const QStringList pred = stav();
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    EXPECT_EQ(d.zmiesanePolia(), c.zmiesane);
    for (const QString& pole : c.zmiesane)
        EXPECT_TRUE(d.findChild<QLineEdit*>(pole)->text().isEmpty()) << pole.toStdString();
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());

    const auto pisat = [&d](const std::vector<Krok>& kroky) {
        for (const Krok& k : kroky) {
            auto* e = d.findChild<QLineEdit*>(QLatin1String(k.pole));
            ASSERT_NE(e, nullptr) << k.pole;
            napisat(e, QString::fromUtf8(k.text), e == d.Edit_Popis ? d.Edit_Cislo : d.Edit_Popis);
        }
    };
    pisat(c.kroky);
    kody();
    if (c.zavriet) {
        // Mixed fields are no change: untouched, it closes without a question.
        const bool zmenene = !c.kroky.empty();
        if (zmenene)
            db.messages().service().pushAnswer(ui::Answer::No);
        EXPECT_TRUE(stlacit(d, d.BitBtn_Cancel));
        EXPECT_EQ(db.takeShown(),
                  zmenene ? QStringList{QStringLiteral("question: ") + ui::formTexts().confirmationText(10)
                                        + QStringLiteral("?")}
                          : QStringList{});
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_EQ(stav(), pred);
        return;
    }
    const bool closed = stlacit(d, d.BitBtn_Ulozit);
    EXPECT_EQ(kody(), c.kody);
    EXPECT_EQ(closed, c.kody.isEmpty());
    if (!closed) {
        EXPECT_EQ(stav(), pred);
        pisat(c.opravy);
        kody();
        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        EXPECT_EQ(kody(), QStringList());
    }
    EXPECT_EQ(stav(), c.stav);
}

// "Uložiť" clicked right after the analytic account is typed, the mouse held
// a moment, as the first click after "000" in "An." was lost: one click
// writes the entries.
TEST_F(MultiEditUctKnihaTest, OneClickOnUlozitRightAfterTheAnalyticAccountSaves)
{
    ulozit({Zaznam{.uct = U518}, Zaznam{.uct = U602}});
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    napisat(d.Edit_SU, QStringLiteral("518"), d.Edit_AU);
    d.Edit_AU->selectAll();
    QTest::keyClicks(d.Edit_AU, QStringLiteral("000"));
    bool closed = false;
    QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
    testsupport::clickHeld(d.BitBtn_Ulozit);
    EXPECT_EQ(kody(), QStringList());
    EXPECT_TRUE(closed);
    EXPECT_EQ(stav(), (QStringList{"1|7|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0",
                                   "2|7|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0"}));
}

Zaznam platba(const char* vs, int fakt, double ciastka)
{
    Zaznam z;
    z.uct = U321;
    z.faktKnih = "50";
    z.vs = vs;
    z.fakt = fakt;
    z.ciastka = ciastka;
    return z;
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, MultiEditUctKnihaPripadTest,
    ::testing::Values(
        Pripad{"AmountsDifferOnlyTheDescriptionIsWritten",
               {Zaznam{.ciastka = 100, .hs = "A1"}, Zaznam{.ciastka = 20, .hs = "B2"}},
               {"Edit_PredkTyp", "Edit_Ciastka"},
               {{"Edit_Popis", "O'Neil"}},
               {},
               {},
               false,
               {"1|7|10.01.2024|O'Neil|null|5|2|100.00|A1|0|null|0|0|null|0",
                "2|7|10.01.2024|O'Neil|null|5|2|20.00|B2|0|null|0|0|null|0"}},
        Pripad{"DebitAccountsDifferTheSaveWaitsForOne",
               {Zaznam{.uct = U518}, Zaznam{.uct = U602}},
               {"Edit_PredkTyp", "Edit_SU"},
               {},
               {"001"},
               {{"Edit_SU", "518"}, {"Edit_AU", "000"}},
               false,
               {"1|7|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0",
                "2|7|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0"}},
        Pripad{"DatesDifferTheSaveWaitsForOne",
               {Zaznam{.datum = "10.01.2024"}, Zaznam{.datum = "12.01.2024"}},
               {"Edit_Datum", "Edit_PredkTyp"},
               {},
               {"004"},
               {{"Edit_Datum", "14.01.2024"}},
               false,
               {"1|7|14.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0",
                "2|7|14.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0"}},
        Pripad{"TypeFiveBesideNoneWritesTheTypeAndItsAccounts",
               {Zaznam{.typ = "5", .uct = U518, .prUct = U221}, Zaznam{.uct = U602, .prUct = U311}},
               {"Edit_SU", "Edit_SUPrt"},
               {},
               {},
               {},
               false,
               {"1|7|10.01.2024|Starý|5|5|2|100.00|null|0|null|0|0|null|0",
                "2|7|10.01.2024|Starý|5|5|2|100.00|null|0|null|0|0|null|0"}},
        Pripad{"DifferentBooksStayPerEntry",
               {platba("0000000123", F123, 120), Zaznam{.uct = U321, .ciastka = 120, .faktKnih = "51",
                                                        .vs = "0000000123", .fakt = F51}},
               {"Edit_PredkTyp", "Edit_FaktKniha", "Edit_VarSymb"},
               {{"Edit_Popis", "Nový"}},
               {},
               {},
               false,
               {"1|7|10.01.2024|Nový|null|4|2|120.00|null|50|0000000123|10|0|null|0",
                "2|7|10.01.2024|Nový|null|4|2|120.00|null|51|0000000123|14|0|null|0"}},
        Pripad{"ANumericSymbolIsPaddedOnAReceivedInvoice",
               {platba("456", F456, 60), platba("456", F456, 60)},
               {"Edit_PredkTyp"},
               {{"Edit_VarSymb", "123"}},
               {},
               {},
               false,
               {"1|7|10.01.2024|Starý|null|4|2|60.00|null|50|0000000123|10|0|null|0",
                "2|7|10.01.2024|Starý|null|4|2|60.00|null|50|0000000123|10|0|null|0"}},
        // The side's account now carries no document: the books and
        // symbols the entries kept go with it, as the entry editor saves it.
        Pripad{"AnAccountWithoutDocumentsTakesTheKeptOnesAway",
               {platba("0000000123", F123, 120), platba("456", F456, 60)},
               {"Edit_PredkTyp", "Edit_VarSymb", "Edit_Ciastka"},
               {{"Edit_SU", "518"}, {"Edit_AU", "000"}},
               {},
               {},
               false,
               {"1|7|10.01.2024|Starý|null|5|2|120.00|null|0|null|0|0|null|0",
                "2|7|10.01.2024|Starý|null|5|2|60.00|null|0|null|0|0|null|0"}},
        // 321 set over an issued invoice the second entry keeps: refused,
        // naming the entry, until the account fits both.
        Pripad{"AKeptBookThatDoesNotFitTheNewAccountIsRefused",
               {platba("0000000123", F123, 120),
                Zaznam{.uct = U311, .ciastka = 120, .faktKnih = "51", .vs = "0000000123", .fakt = F51}},
               {"Edit_PredkTyp", "Edit_SU", "Edit_FaktKniha", "Edit_VarSymb"},
               {{"Edit_SU", "321"}, {"Edit_AU", "000"}},
               {"039"},
               {{"Edit_SU", "518"}, {"Edit_AU", "000"}},
               false,
               {"1|7|10.01.2024|Starý|null|5|2|120.00|null|0|null|0|0|null|0",
                "2|7|10.01.2024|Starý|null|5|2|120.00|null|0|null|0|0|null|0"}},
        Pripad{"UnchangedButMixedClosesAtOnce",
               {Zaznam{.ciastka = 100}, Zaznam{.ciastka = 20}},
               {"Edit_PredkTyp", "Edit_Ciastka"},
               {},
               {},
               {},
               true,
               {}}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.name); });

// ---- a mixed number ------------------------------------------------------------------------------

// Entries of different numbers show none, and the save waits for one,
// refused by the field's name as the entry editor refuses an amount; the
// number typed then goes to every entry.
TEST_F(MultiEditUctKnihaTest, DifferentNumbersAreRefusedByNameUntilOneIsTyped)
{
    ulozit({Zaznam{.cislo = "7"}, Zaznam{.cislo = "8"}});
    const QStringList pred = stav();
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    EXPECT_TRUE(d.zmiesanePolia().contains(QStringLiteral("Edit_Cislo")));
    EXPECT_TRUE(d.Edit_Cislo->text().isEmpty());
    db.takeShown();

    EXPECT_FALSE(stlacit(d, d.BitBtn_Ulozit));
    const ui::FormTexts& t = ui::formTexts();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + t.errorText(1)
                                          + QStringLiteral(" \"Číslo\" a ") + t.errorText(8)
                                          + QStringLiteral("!! Kód riešenia:001")});
    EXPECT_EQ(QApplication::focusWidget(), d.Edit_Cislo);
    EXPECT_EQ(stav(), pred);

    napisat(d.Edit_Cislo, QStringLiteral("9"), d.Edit_Popis);
    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(stav(), (QStringList{"1|9|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0",
                                   "2|9|10.01.2024|Starý|null|5|2|100.00|null|0|null|0|0|null|0"}));
}

// ---- a mixed amount ------------------------------------------------------------------------------

TEST_F(MultiEditUctKnihaTest, AMixedAmountStaysEmptyUntilTyped)
{
    ulozit({Zaznam{.ciastka = 100}, Zaznam{.ciastka = 20}});
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);

    // Left, Esc, another field's picker and the full check: still empty.
    testsupport::leaveEdit(d.Edit_Ciastka, QString(), d.Edit_Popis);
    d.Edit_Ciastka->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    testsupport::pressKey(d.Edit_Ciastka, Qt::Key_Escape);
    QStringList log;
    testsupport::answerListPicker(QStringLiteral("ID"), int(U602), &log);
    d.BitBtn1->click();
    EXPECT_EQ(log, QStringList{"FUctOsnova"});
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("602"));
    EXPECT_TRUE(d.controllBeforePost());
    EXPECT_TRUE(d.Edit_Ciastka->text().isEmpty());
    EXPECT_EQ(d.zmiesanePolia(), (QStringList{"Edit_PredkTyp", "Edit_Ciastka"}));

    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(db.rows(QStringLiteral("SELECT Uct_UctOsn_FK || '/' || Ciastka AS s FROM tbUctovDennik ORDER BY ID"))
                  .value(1)["s"].toString(),
              QStringLiteral("6/20.0"));

    // Typed, it is an amount like any other.
    TFMultiEditUctKniha e(nullptr);
    e.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&e);
    napisat(e.Edit_Ciastka, QStringLiteral("12,5"), e.Edit_Popis);
    EXPECT_EQ(e.Edit_Ciastka->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(stlacit(e, e.BitBtn_Ulozit));
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Ciastka) FROM tbUctovDennik")).toString(),
              QStringLiteral("12.5,12.5"));
}

// ---- what a save writes where the entries look alike ---------------------------------------------

struct ZapisPripad {
    const char* name;
    const char* uprava;  // applied to the saved entries before the dialog loads them
    const char* popis;   // typed; nullptr: nothing typed
    QStringList stav;    // Popis, quote(Ciastka), DatStr of each entry afterwards
};

void PrintTo(const ZapisPripad& c, std::ostream* os) { *os << c.name; }

class MultiEditUctKnihaZapisTest : public MultiEditUctKnihaTest,
                                   public ::testing::WithParamInterface<ZapisPripad> {};

// A field shown alike for all entries is written to every one of them, to
// the letter, and every listed entry is saved (stamped) even when nothing
// in it changes.
TEST_P(MultiEditUctKnihaZapisTest, WritesEveryEntryThatDiffersFromTheShownValue)
{
    const ZapisPripad& c = GetParam();
    ulozit({Zaznam{}, Zaznam{}});
    if (*c.uprava)
        db.exec(QString::fromUtf8(c.uprava));
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET ModifyDate = '2000-01-01 00:00:00'"));
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    EXPECT_EQ(d.zmiesanePolia(), QStringList{"Edit_PredkTyp"});
    if (c.popis)
        napisat(d.Edit_Popis, QString::fromUtf8(c.popis), d.Edit_Cislo);
    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(kody(), QStringList());
    QStringList stav;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT Popis || '|' || quote(Ciastka) || '|' || DatStr AS s,"
                                                       " ModifyDate > '2000-01-01 00:00:00' AS stamp"
                                                       " FROM tbUctovDennik ORDER BY ID"))) {
        stav << r["s"].toString();
        EXPECT_EQ(r["stamp"].toInt(), 1) << stav.last().toStdString();
    }
    EXPECT_EQ(stav, c.stav);
}

INSTANTIATE_TEST_SUITE_P(
    Zapisy, MultiEditUctKnihaZapisTest,
    ::testing::Values(
        ZapisPripad{"AmountsAlikeToTheCent",
                    "UPDATE tbUctovDennik SET Ciastka = 100.001 WHERE ID = 1;"
                    "UPDATE tbUctovDennik SET Ciastka = 100.004 WHERE ID = 2",
                    "Nový",
                    {"Nový|100.0|10.01.2024", "Nový|100.0|10.01.2024"}},
        ZapisPripad{"DescriptionDifferingInCaseOnly", "", "STARÝ",
                    {"STARÝ|100.0|10.01.2024", "STARÝ|100.0|10.01.2024"}},
        ZapisPripad{"DateTextOutOfStep", "UPDATE tbUctovDennik SET DatStr = '1.1.2024' WHERE ID = 2", "Nový",
                    {"Nový|100.0|10.01.2024", "Nový|100.0|10.01.2024"}},
        ZapisPripad{"NothingTyped", "", nullptr, {"Starý|100.0|10.01.2024", "Starý|100.0|10.01.2024"}}),
    [](const ::testing::TestParamInfo<ZapisPripad>& info) { return std::string(info.param.name); });

// ---- payments keep counting ---------------------------------------------------------------------

TEST_F(MultiEditUctKnihaTest, EditingBankPaymentsKeepsTheirInvoicesPaid)
{
    ulozit({platba("0000000123", F123, 120), platba("456", F456, 60)});
    const auto uhrady = [this] {
        return db.value(QStringLiteral("SELECT group_concat(ifnull(Uhrada, 'null'), ',') FROM"
                                       " (SELECT Uhrada FROM tbKnihFaktur WHERE ID IN (10, 11) ORDER BY ID)"))
            .toString();
    };
    ASSERT_EQ(uhrady(), QStringLiteral("120.0,60.0"));

    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("2,1"));
    testsupport::showActive(&d);
    napisat(d.Edit_Popis, QStringLiteral("Úhrada dodávateľom"), d.Edit_Cislo);
    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(kody(), QStringList());

    EXPECT_EQ(uhrady(), QStringLiteral("120.0,60.0"));
    EXPECT_EQ(stav(), (QStringList{
                          "1|7|10.01.2024|Úhrada dodávateľom|null|4|2|120.00|null|50|0000000123|10|0|null|0",
                          "2|7|10.01.2024|Úhrada dodávateľom|null|4|2|60.00|null|50|456|11|0|null|0",
                      }));
}

// ---- judged as the entry editor judges one ----------------------------------------------------------

struct PreplatokPripad {
    const char* name;
    std::vector<Zaznam> zaznamy;
    const char* ciastka;              // typed for all of them
    QStringList otazky;               // asked by the first save, in order
    std::vector<ui::Answer> odpovede; // the answers to them
    bool ulozene;                     // the first save writes
};

void PrintTo(const PreplatokPripad& c, std::ostream* os) { *os << c.name; }

class MultiEditUctKnihaPreplatokTest : public MultiEditUctKnihaTest,
                                       public ::testing::WithParamInterface<PreplatokPripad> {};

const QString kUlozit = QStringLiteral("\nUložiť záznam aj s nadmernou úhradou?");

QString otazka(const char* doklad, const char* suma, const char* uhradene)
{
    return QString::fromUtf8(doklad) + QStringLiteral(": Nadmerná úhrada Suma dokladu: ") + QLatin1String(suma)
           + QStringLiteral(" Uhradené: ") + QLatin1String(uhradene) + QStringLiteral("!!") + kUlozit;
}

// A new amount of bank payments asks once for each document it overpays,
// naming it, with the other edited entries counted at the new amount; "Nie"
// to any of the questions writes nothing and keeps the dialog, "Áno" to all
// of them writes.
TEST_P(MultiEditUctKnihaPreplatokTest, AnOverpaidDocumentIsAskedAndNoWritesNothing)
{
    const PreplatokPripad& c = GetParam();
    ulozit(c.zaznamy);
    const QStringList pred = stav();
    const auto uhrady = [this] {
        return db.value(QStringLiteral("SELECT group_concat(Uhrada, ',') FROM"
                                       " (SELECT ifnull(Uhrada, 0) AS Uhrada FROM tbKnihFaktur ORDER BY ID)"))
            .toString();
    };
    const QString uhradyPred = uhrady();
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    napisat(d.Edit_Ciastka, QString::fromLatin1(c.ciastka), d.Edit_Popis);
    db.takeShown();
    for (const ui::Answer a : c.odpovede)
        db.messages().service().pushAnswer(a);

    const bool closed = stlacit(d, d.BitBtn_Ulozit);
    QStringList otazky;
    for (const QString& q : c.otazky)
        otazky << QStringLiteral("question: ") + q;
    EXPECT_EQ(db.takeShown(), otazky);
    EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
    EXPECT_EQ(closed, c.ulozene);
    if (!c.ulozene) {
        EXPECT_EQ(stav(), pred);
        EXPECT_EQ(uhrady(), uhradyPred);
        // Agreed to every question, the same save writes.
        for (qsizetype i = 0; i < c.otazky.size(); ++i)
            db.messages().service().pushAnswer(ui::Answer::Yes);
        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        EXPECT_EQ(db.takeShown().size(), c.otazky.size());
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Ciastka) FROM tbUctovDennik")).toString(),
              QString::fromLatin1(c.ciastka) + QStringLiteral(".0,") + QString::fromLatin1(c.ciastka)
                  + QStringLiteral(".0"));
}

INSTANTIATE_TEST_SUITE_P(
    Preplatky, MultiEditUctKnihaPreplatokTest,
    ::testing::Values(
        // 123 of 120 and 456 of 60, paid 100 and 50.
        PreplatokPripad{"OneOfTwoInvoicesOverpaidNo",
                        {platba("0000000123", F123, 100), platba("456", F456, 50)},
                        "120",
                        {otazka("FaP č. 6, Var. symbol 456", "60.00", "120.00")},
                        {ui::Answer::No},
                        false},
        PreplatokPripad{"OneOfTwoInvoicesOverpaidYes",
                        {platba("0000000123", F123, 100), platba("456", F456, 50)},
                        "120",
                        {otazka("FaP č. 6, Var. symbol 456", "60.00", "120.00")},
                        {ui::Answer::Yes},
                        true},
        PreplatokPripad{"BothOverpaidTheSecondRefused",
                        {platba("0000000123", F123, 100), platba("456", F456, 50)},
                        "130",
                        {otazka("FaP č. 5, Var. symbol 0000000123", "120.00", "130.00"),
                         otazka("FaP č. 6, Var. symbol 456", "60.00", "130.00")},
                        {ui::Answer::Yes, ui::Answer::No},
                        false},
        // Both pay 123: asked once, with both new amounts.
        PreplatokPripad{"OneInvoicePaidTwiceIsAskedOnce",
                        {platba("0000000123", F123, 50), platba("0000000123", F123, 60)},
                        "70",
                        {otazka("FaP č. 5, Var. symbol 0000000123", "120.00", "140.00")},
                        {ui::Answer::No},
                        false},
        PreplatokPripad{"WithinTheTotalNothingIsAsked",
                        {platba("0000000123", F123, 50), platba("0000000123", F123, 60)},
                        "60",
                        {},
                        {},
                        true}),
    [](const ::testing::TestParamInfo<PreplatokPripad>& info) { return std::string(info.param.name); });

// Payments of invoice 123 (120.00) carried from the closed year count as its
// paid amount counts them: 50.00 carried and the two edited payments set to
// 40.00 each come to 130.00, asked about; 35.00 each come to its total.
TEST_F(MultiEditUctKnihaTest, TheQuestionCountsThePaymentsCarriedFromTheClosedYear)
{
    for (const char* ciastka : {"40", "35"}) {
        SCOPED_TRACE(ciastka);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        ulozit({platba("0000000123", F123, 50), platba("0000000123", F123, 30), platba("0000000123", F123, 30)});
        db.exec(QStringLiteral("UPDATE tbUctovDennik SET OldYear = 1 WHERE ID = 1"));
        ASSERT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {int(F123)}).toDouble(),
                         110);
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QStringLiteral("2,3"));
        testsupport::showActive(&d);
        napisat(d.Edit_Ciastka, QString::fromLatin1(ciastka), d.Edit_Popis);
        db.takeShown();
        const bool nad = QLatin1String(ciastka) == QLatin1String("40");
        if (nad)
            db.messages().service().pushAnswer(ui::Answer::No);

        EXPECT_EQ(stlacit(d, d.BitBtn_Ulozit), !nad);
        EXPECT_EQ(db.takeShown(), nad ? QStringList{QStringLiteral("question: ")
                                                    + otazka("FaP č. 5, Var. symbol 0000000123", "120.00", "130.00")}
                                      : QStringList());
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {int(F123)}).toDouble(),
                         nad ? 110 : 120);
    }
}

// Two payments of invoice 123 (120.00) saved at 100.00 and 50.00, the
// overpayment agreed to then: an edit that leaves what the invoice is paid
// as it is (the other side's account, the text), or lowers it, asks
// nothing; one that raises it past the total asks again.
TEST_F(MultiEditUctKnihaTest, OnlyAnEditThatRaisesWhatIsPaidAsks)
{
    const struct {
        const char* name;
        ui::FieldEdit* TFAddEditUctKniha::*pole;
        const char* text;
        const char* uhradene; // asked with this paid amount; empty: nothing asked
        double uhrada;        // the invoice's paid amount afterwards
    } pripady[] = {
        {"the other side's account", &TFAddEditUctKniha::Edit_SUPrt, "395", "", 150},
        {"the text", &TFAddEditUctKniha::Edit_Popis, "Oprava", "", 150},
        {"a lower amount, still overpaid", &TFAddEditUctKniha::Edit_Ciastka, "70", "", 140},
        {"a higher amount", &TFAddEditUctKniha::Edit_Ciastka, "80", "160.00", 160},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        ulozit({platba("0000000123", F123, 100), platba("0000000123", F123, 50)});
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QStringLiteral("1,2"));
        testsupport::showActive(&d);
        ui::FieldEdit* pole = d.*c.pole;
        napisat(pole, QString::fromLatin1(c.text), pole == d.Edit_Popis ? d.Edit_Cislo : d.Edit_Popis);
        if (pole == d.Edit_SUPrt)
            napisat(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Popis);
        EXPECT_EQ(kody(), QStringList());
        const bool opytane = *c.uhradene;
        if (opytane)
            db.messages().service().pushAnswer(ui::Answer::Yes);

        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        EXPECT_EQ(db.takeShown(), opytane ? QStringList{QStringLiteral("question: ")
                                                        + otazka("FaP č. 5, Var. symbol 0000000123", "120.00",
                                                                 c.uhradene)}
                                          : QStringList());
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {int(F123)}).toDouble(),
                         c.uhrada);
        if (pole == d.Edit_SUPrt)
            EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Pr_UctOsn_FK) FROM tbUctovDennik")).toString(),
                      QStringLiteral("7,7"));
        db.messages().service().clearQueues();
    }
}

// Entries that post an invoice (credit 321 of a received one, in the bank
// journal) saved with a higher amount: a save that takes it beyond its
// total says so after it is saved, as the entry editor does; one that
// leaves it within, or only as far beyond as it was, says nothing.
TEST_F(MultiEditUctKnihaTest, ASaveThatPostsAnInvoiceBeyondItsTotalSaysSo)
{
    const auto zauctovanie = [](double ciastka) {
        Zaznam z;
        z.uct = U518;
        z.prUct = U321;
        z.prFaktKnih = "50";
        z.prVs = "0000000123";
        z.prFakt = F123;
        z.ciastka = ciastka;
        return z;
    };
    const struct {
        const char* name;
        double pred;         // each of the two entries before
        ui::FieldEdit* TFAddEditUctKniha::*pole;
        const char* text;
        const char* posted;  // named with this posted amount; empty: nothing said
    } pripady[] = {
        {"a higher amount beyond the total", 50, &TFAddEditUctKniha::Edit_Ciastka, "70", "140.00"},
        {"a higher amount within it", 50, &TFAddEditUctKniha::Edit_Ciastka, "60", ""},
        {"the text of entries already beyond", 70, &TFAddEditUctKniha::Edit_Popis, "Oprava", ""},
        {"a lower amount still beyond", 70, &TFAddEditUctKniha::Edit_Ciastka, "65", ""},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        ulozit({zauctovanie(c.pred), zauctovanie(c.pred)});
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QStringLiteral("1,2"));
        testsupport::showActive(&d);
        ui::FieldEdit* pole = d.*c.pole;
        napisat(pole, QString::fromLatin1(c.text), pole == d.Edit_Popis ? d.Edit_Cislo : d.Edit_Popis);
        EXPECT_EQ(kody(), QStringList());

        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        const QStringList shown = db.takeShown();
        if (*c.posted)
            EXPECT_EQ(shown, QStringList{QStringLiteral("warning: FaP č. 5, Var. symbol 0000000123: ")
                                         + ui::formTexts().errorText(65) + QStringLiteral("Suma dokladu: 120.00 Zaúčtované: ")
                                         + QString::fromLatin1(c.posted)
                                         + QStringLiteral("!! Záznam je uložený, doklad je však zaúčtovaný nad svoju"
                                                          " sumu: opravte jeho zápisy v účtovnom denníku.")});
        else
            EXPECT_EQ(shown, QStringList());
        db.messages().service().clearQueues();
    }
}

// A VAT payer's issued invoice (200.00 + 46.00) posted whole in the bank
// journal, its VAT line in two entries of 23.00 on 343/001. A save that
// lowers them leaves it short of its VAT and says so, as the entry editor
// does; one that changes nothing the invoice is posted by says nothing.
TEST_F(MultiEditUctKnihaTest, ASaveThatLeavesAnInvoiceShortOfItsVatSaysSo)
{
    static constexpr int kFaktura = 30, kU343 = 40;
    CGlobalVar::instance().setIsPlatcaDPH(true);
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, '343', '001')"), {kU343});
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'DPH', 'P')"),
            {kU343, kU343});
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, DatumZaknihovania,"
                           " DatumZauct, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear)"
                           " VALUES (?, 51, '2024002', '0000000777', '2024-01-05', '2024-01-05', '2024-01-10', 246,"
                           " 200, 46, 0, 0, 0)"),
            {kFaktura});
    db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, DanTyp,"
                           " PrenesDanPov, OdpDan) VALUES (1, 51, ?, 200, 23, 46, '03', 0, 0)"),
            {kFaktura});
    const auto zauctovanie = [](int protiucet, double ciastka) {
        Zaznam z;
        z.uct = U311;
        z.prUct = protiucet;
        z.faktKnih = "51";
        z.vs = "0000000777";
        z.fakt = kFaktura;
        z.ciastka = ciastka;
        return z;
    };
    const struct {
        const char* name;
        ui::FieldEdit* TFAddEditUctKniha::*pole;
        const char* text;
        QStringList shown;
    } pripady[] = {
        {"the VAT lines lowered", &TFAddEditUctKniha::Edit_Ciastka, "20",
         {QStringLiteral("warning: FaV č. 2024002, Var. symbol 0000000777: Záznam je uložený, doklad má však"
                         " zaúčtovaný celý základ a chýba mu: DPH 6.00 (Suma dokladu: 246.00 Zaúčtované: 240.00)."
                         " Príkaz „Zaúčtovať“ (Z) v jeho zozname to doplní; ak doklad stornujete, stornujte aj jeho"
                         " základ.")}},
        {"their text", &TFAddEditUctKniha::Edit_Popis, "Oprava", {}},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        ulozit({zauctovanie(U602, 200), zauctovanie(kU343, 23), zauctovanie(kU343, 23)});
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QStringLiteral("2,3"));
        testsupport::showActive(&d);
        ui::FieldEdit* pole = d.*c.pole;
        napisat(pole, QString::fromLatin1(c.text), pole == d.Edit_Popis ? d.Edit_Cislo : d.Edit_Popis);
        EXPECT_EQ(kody(), QStringList());

        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        EXPECT_EQ(db.takeShown(), c.shown);
        db.messages().service().clearQueues();
    }
}

// Two bank refunds of an issued invoice (debit 311 against 221) given a
// credit note's book and symbol become refunds of the credit note, as the
// entry editor saves one: each pays it its amount negated.
TEST_F(MultiEditUctKnihaTest, RefundsMovedToACreditNotePayIt)
{
    static constexpr int kDobropis = 20;
    faktura(kDobropis, 53, "2024040", "0002024040", -120);
    const Zaznam vratenie{.uct = U311, .ciastka = 10, .faktKnih = "51", .vs = "0000000123", .fakt = F51};
    ulozit({vratenie, vratenie});
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    napisat(d.Edit_FaktKniha, QStringLiteral("DoV"), d.Edit_VarSymb);
    napisat(d.Edit_VarSymb, QStringLiteral("2024040"), d.Edit_Popis);
    EXPECT_EQ(kody(), QStringList());

    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(
        db.value(QStringLiteral("SELECT ifnull(Uhrada, 0) FROM tbKnihFaktur WHERE ID = ?"), {kDobropis}).toDouble(), -20);
}

// Two bank entries: a payment of an issued invoice and the refund of a
// credit note (its negative credit), set together to MáDať 311 DoV / Dal
// 221, 12.30. Dal 221 carries no document, so neither keeps its own: both
// become refunds of the credit note on its posting side, 12.30 each,
// which takes it past its total: asked, and after "Nie" nothing is
// written.
TEST_F(MultiEditUctKnihaTest, AHybridOfTwoPaymentsAsksBeforeItRefundsTwice)
{
    static constexpr int kFaktura = 21, kDobropis = 22;
    faktura(kFaktura, 51, "2026000004", "2026000004", 12.30);
    faktura(kDobropis, 53, "2026000008", "2026000008", -12.30);
    ulozit({Zaznam{.uct = U221, .prUct = U311, .ciastka = 12.30, .prFaktKnih = "51", .prVs = "2026000004",
                   .prFakt = kFaktura},
            Zaznam{.uct = U221, .prUct = U311, .ciastka = -12.30, .prFaktKnih = "53", .prVs = "2026000008",
                   .prFakt = kDobropis}});
    const QStringList pred = stav();
    const auto uhrady = [this] {
        return db.value(QStringLiteral("SELECT group_concat(ifnull(Uhrada, 0), ',') FROM"
                                       " (SELECT Uhrada FROM tbKnihFaktur WHERE ID IN (21, 22) ORDER BY ID)"))
            .toString();
    };
    ASSERT_EQ(uhrady(), QStringLiteral("12.3,-12.3"));
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    EXPECT_EQ(d.zmiesanePolia(), (QStringList{"Edit_PredkTyp", "Edit_PrFaktKniha", "Edit_PrVarSymb", "Edit_Ciastka"}));
    napisat(d.Edit_SU, QStringLiteral("311"), d.Edit_AU);
    napisat(d.Edit_AU, QStringLiteral("000"), d.Edit_FaktKniha);
    napisat(d.Edit_FaktKniha, QStringLiteral("DoV"), d.Edit_VarSymb);
    napisat(d.Edit_VarSymb, QStringLiteral("2026000008"), d.Edit_SUPrt);
    napisat(d.Edit_SUPrt, QStringLiteral("221"), d.Edit_AUPrt);
    napisat(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Ciastka);
    napisat(d.Edit_Ciastka, QStringLiteral("12.30"), d.Edit_Popis);
    kody();

    db.messages().service().pushAnswer(ui::Answer::No);
    EXPECT_FALSE(stlacit(d, d.BitBtn_Ulozit));
    const QStringList boxy = db.takeShown();
    ASSERT_EQ(boxy.size(), 1);
    EXPECT_TRUE(boxy[0].startsWith(QStringLiteral("question: DoV č. 2026000008, Var. symbol 2026000008: Nadmerná"
                                                  " úhrada Suma dokladu: -12.30 Uhradené: -24.60!!")))
        << boxy[0].toStdString();
    EXPECT_EQ(stav(), pred);
    EXPECT_EQ(uhrady(), QStringLiteral("12.3,-12.3"));
}

// Two set-offs of one issued invoice against two received ones (60.00
// each), set to their full 60.00: each received invoice is paid by its own
// entry once, whatever the other entry sets off against the same issued
// invoice; no question. A cent more asks once for each, counting it once.
TEST_F(MultiEditUctKnihaTest, TheQuestionCountsEachEntryOnce)
{
    static constexpr int kA = 21, kB = 22;
    faktura(kA, 50, "21", "21", 60);
    faktura(kB, 50, "22", "22", 60);
    const auto zapocet = [](const char* vs, int fakt) {
        return Zaznam{.uct = U321, .prUct = U311, .ciastka = 30, .faktKnih = "50", .vs = vs, .fakt = fakt,
                      .prFaktKnih = "51", .prVs = "0000000123", .prFakt = F51};
    };
    for (const char* ciastka : {"60", "60.01"}) {
        SCOPED_TRACE(ciastka);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        ulozit({zapocet("21", kA), zapocet("22", kB)});
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QStringLiteral("1,2"));
        testsupport::showActive(&d);
        napisat(d.Edit_Ciastka, QString::fromLatin1(ciastka), d.Edit_Popis);
        db.takeShown();
        const bool cent = QLatin1String(ciastka) == QLatin1String("60.01");
        if (cent)
            for (int i = 0; i < 2; ++i)
                db.messages().service().pushAnswer(ui::Answer::Yes);
        EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
        const QStringList otazky = cent ? QStringList{QStringLiteral("question: ")
                                                          + otazka("FaP č. 21, Var. symbol 21", "60.00", "60.01"),
                                                      QStringLiteral("question: ")
                                                          + otazka("FaP č. 22, Var. symbol 22", "60.00", "60.01")}
                                        : QStringList();
        EXPECT_EQ(db.takeShown(), otazky);
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
    }
}

// ---- a symbol typed on an invoice side -------------------------------------------------------------

struct SymbolPripad {
    const char* name;
    const char* vs;
    const char* kod; // "" saved
    int fakt;        // the document both entries name afterwards
};

void PrintTo(const SymbolPripad& c, std::ostream* os) { *os << c.name; }

class MultiEditUctKnihaSymbolTest : public MultiEditUctKnihaTest,
                                    public ::testing::WithParamInterface<SymbolPripad> {};

TEST_P(MultiEditUctKnihaSymbolTest, ATypedSymbolLinksItsOneInvoiceOrIsRefused)
{
    const SymbolPripad& c = GetParam();
    ulozit({platba("456", F456, 25), platba("456", F456, 35)});
    const QStringList pred = stav();
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    napisat(d.Edit_VarSymb, QString::fromLatin1(c.vs), d.Edit_Popis);
    kody();

    const bool closed = stlacit(d, d.BitBtn_Ulozit);
    const QString kod = QString::fromLatin1(c.kod);
    EXPECT_EQ(closed, kod.isEmpty());
    EXPECT_EQ(kody(), kod.isEmpty() ? QStringList() : QStringList{kod});
    if (!closed) {
        EXPECT_EQ(stav(), pred);
        return;
    }
    const QString vs = QString::fromLatin1(c.vs).rightJustified(10, QLatin1Char('0'));
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbUctovDennik ORDER BY ID"))) {
        EXPECT_EQ(r["VarSymb"].toString(), vs);
        EXPECT_EQ(r["Fakt_FK"].toInt(), c.fakt);
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Ciastka) FROM tbUctovDennik")).toString(),
              QStringLiteral("25.0,35.0"));
}

INSTANTIATE_TEST_SUITE_P(Symboly, MultiEditUctKnihaSymbolTest,
                         ::testing::Values(SymbolPripad{"OneInvoice", "123", "", F123},
                                           SymbolPripad{"NoInvoice", "999", "044", 0},
                                           SymbolPripad{"TwoInvoices", "789", "044", 0}),
                         [](const ::testing::TestParamInfo<SymbolPripad>& info) {
                             return std::string(info.param.name);
                         });

// ---- refused ID lists -------------------------------------------------------------------------------

TEST_F(MultiEditUctKnihaTest, ABadOrStaleIdListLoadsAndWritesNothing)
{
    ulozit({Zaznam{}, Zaznam{}});
    const QStringList pred = stav();
    for (const char* zoznam : {"1,2)", "0,-3", "", "1,99"}) {
        SCOPED_TRACE(zoznam);
        TFMultiEditUctKniha d(nullptr);
        d.setIdListString(QString::fromLatin1(zoznam));
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("warning: "))) << shown[0].toStdString();
        EXPECT_TRUE(d.Edit_Cislo->text().isEmpty());

        // Even with every field typed the save is refused.
        d.Edit_Cislo->setText(QStringLiteral("7"));
        d.Edit_Datum->setText(QStringLiteral("10.01.2024"));
        d.Edit_SU->setText(QStringLiteral("518"));
        d.Edit_AU->setText(QStringLiteral("000"));
        d.Edit_SUPrt->setText(QStringLiteral("221"));
        d.Edit_AUPrt->setText(QStringLiteral("000"));
        d.Edit_Ciastka->setText(QStringLiteral("1.00"));
        EXPECT_FALSE(stlacit(d, d.BitBtn_Ulozit));
        EXPECT_EQ(db.takeShownKinds(), QStringList{"warning"});
        EXPECT_EQ(stav(), pred);
        db.messages().service().pushAnswer(ui::Answer::No);
        EXPECT_TRUE(stlacit(d, d.BitBtn_Cancel));
        db.takeShown();
    }
}

// Another user's write outlasts the wait of the save: the box says so in a
// sentence of its own, nothing is written, the dialog stays; once the other
// user is done the same save goes through.
TEST_F(MultiEditUctKnihaTest, AnotherUsersHeldWriteIsToldInASentence)
{
    ulozit({Zaznam{}, Zaznam{}});
    const QStringList pred = stav();
    TFMultiEditUctKniha d(nullptr);
    d.setIdListString(QStringLiteral("1,2"));
    testsupport::showActive(&d);
    napisat(d.Edit_Popis, QStringLiteral("Nový popis"), d.Edit_Cislo);
    db.takeShown();
    db.exec(QStringLiteral("PRAGMA busy_timeout = 20"));
    bool zatvorene = false;
    {
        db::Connection iny(db.conn().path(), db::OpenMode::ReadWrite);
        iny.exec(QStringLiteral("BEGIN IMMEDIATE"));
        zatvorene = stlacit(d, d.BitBtn_Ulozit);
        iny.exec(QStringLiteral("ROLLBACK"));
    }
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
    EXPECT_FALSE(zatvorene);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + db::busyMessage()});
    EXPECT_EQ(stav(), pred);

    EXPECT_TRUE(stlacit(d, d.BitBtn_Ulozit));
    EXPECT_EQ(kody(), QStringList());
    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Popis, ',') FROM tbUctovDennik")).toString(),
              QStringLiteral("Nový popis,Nový popis"));
}

// ---- through the journal --------------------------------------------------------------------------

class MultiEditUctKnihaJournalTest : public MultiEditUctKnihaTest {
protected:
    void SetUp() override
    {
        MultiEditUctKnihaTest::SetUp();
        ui::FormOpeners::instance().set(kMultiEdit, &TFMultiEditUctKniha::otvorit);
        // Two postings of invoice 5 (F123) through its book.
        Zaznam z;
        z.dennik = 50;
        z.cislo = "5";
        z.uct = U518;
        z.prUct = U321;
        z.prFaktKnih = "50";
        z.prVs = "0000000123";
        z.prFakt = F123;
        z.cezKniha = 50;
        z.ciastka = 100;
        Zaznam dph = z;
        dph.ciastka = 20;
        ulozit({z, dph});
    }

    std::unique_ptr<TFUctKniha> otvoritOba()
    {
        auto form = std::make_unique<TFUctKniha>();
        form->setFromDennikFK(50, QStringLiteral("Došlé faktúry"), QStringLiteral("TFZoznamFaktPoklUctDen"));
        for (int id : {2, 1}) {
            EXPECT_TRUE(form->locate("ID", id));
            const QModelIndex tick = form->model()->index(form->currentRow(), form->model()->checkColumn());
            EXPECT_TRUE(form->model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
        }
        EXPECT_EQ(form->getIdListString(), QStringLiteral("2,1"));
        return form;
    }
    QString datumZauct()
    {
        return db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {int(F123)}).toString();
    }
};

// The invoice's VAT period stays where it was declared: a new date of its
// postings leaves its posting date.
TEST_F(MultiEditUctKnihaJournalTest, ANewDateOfThePostingsKeepsTheInvoicesPostingDate)
{
    auto form = otvoritOba();
    ASSERT_TRUE(form->BitBtn_Edit->isEnabled());
    QStringList log;
    testsupport::answerDialog([&](QDialog& dialog) {
        auto& d = static_cast<TFMultiEditUctKniha&>(dialog);
        testsupport::showActive(&d);
        log << d.objectName() + QLatin1Char(' ') + d.windowTitle() + QLatin1Char(' ') + d.zmiesanePolia().join(',');
        napisat(d.Edit_Datum, QStringLiteral("20.01.2024"), d.Edit_Popis);
        stlacit(d, d.BitBtn_Ulozit);
    });
    form->BitBtn_Edit->click();
    EXPECT_EQ(log, QStringList{"FMultiEditUctKniha Editácia- Účtovný denník Edit_PredkTyp,Edit_Ciastka"});
    EXPECT_EQ(kody(), QStringList());

    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(DatStr) FROM tbUctovDennik")).toString(),
              QStringLiteral("20.01.2024,20.01.2024"));
    EXPECT_EQ(datumZauct(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(testsupport::columnTexts(form->grid(), "Datum").join(','), QStringLiteral("20.01.2024,20.01.2024"));
}

// Both postings moved to another invoice: the invoice they named before
// has no posting left and loses its posting date, the one they name now
// takes theirs. Each is judged anew after the save.
TEST_F(MultiEditUctKnihaJournalTest, PostingsMovedToAnotherInvoiceJudgeBothInvoicesAnew)
{
    static constexpr int kIna = 31;
    faktura(kIna, 50, "9", "0000000999", 60);
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL WHERE ID = ?"), {kIna});
    // The invoice's postings in the bank journal.
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET Dennik_FK = 21, CezKniha = 0"));
    auto form = std::make_unique<TFUctKniha>();
    form->setFromDennikFK(21, QStringLiteral("Banka"), QStringLiteral("TFZoznamFaktPoklUctDen"));
    for (int id : {2, 1}) {
        ASSERT_TRUE(form->locate("ID", id));
        const QModelIndex tick = form->model()->index(form->currentRow(), form->model()->checkColumn());
        ASSERT_TRUE(form->model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
    }
    testsupport::answerDialog([&](QDialog& dialog) {
        auto& d = static_cast<TFMultiEditUctKniha&>(dialog);
        testsupport::showActive(&d);
        napisat(d.Edit_PrVarSymb, QStringLiteral("999"), d.Edit_Popis);
        stlacit(d, d.BitBtn_Ulozit);
    });
    form->BitBtn_Edit->click();
    EXPECT_EQ(kody(), QStringList());

    EXPECT_EQ(db.value(QStringLiteral("SELECT group_concat(Pr_Fakt_FK) FROM tbUctovDennik")).toString(),
              QStringLiteral("%1,%1").arg(kIna));
    EXPECT_TRUE(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {int(F123)}).isNull());
    EXPECT_EQ(db.value(QStringLiteral("SELECT DatumZauct FROM tbKnihFaktur WHERE ID = ?"), {kIna}).toString(),
              QStringLiteral("2024-01-10"));
}

TEST_F(MultiEditUctKnihaJournalTest, AFailingUpdateChangesNoEntryAndKeepsTheDialog)
{
    // The second entry cannot take the new description.
    db.exec(QStringLiteral("CREATE TRIGGER zlyha BEFORE UPDATE ON tbUctovDennik WHEN NEW.ID = 2 AND NEW.Popis = 'Zlyhá'"
                           " BEGIN SELECT RAISE(ABORT, 'zlyhanie'); END"));
    const QStringList pred = stav();
    auto form = otvoritOba();
    QStringList log;
    testsupport::answerDialog([&](QDialog& dialog) {
        auto& d = static_cast<TFMultiEditUctKniha&>(dialog);
        testsupport::showActive(&d);
        napisat(d.Edit_Popis, QStringLiteral("Zlyhá"), d.Edit_Cislo);
        napisat(d.Edit_Datum, QStringLiteral("20.01.2024"), d.Edit_Popis);
        log << (stlacit(d, d.BitBtn_Ulozit) ? QStringLiteral("closed") : QStringLiteral("open"));
        log << d.Edit_Popis->text() + QLatin1Char(' ') + d.Edit_Datum->text();
        log << db.takeShown().filter(QStringLiteral("ErrorBox")).join('\n');
        db.messages().service().pushAnswer(ui::Answer::No);
        stlacit(d, d.BitBtn_Cancel);
    });
    form->BitBtn_Edit->click();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("open"));
    EXPECT_EQ(log[1], QStringLiteral("Zlyhá 20.01.2024"));
    EXPECT_TRUE(log[2].contains(QStringLiteral("TFMultiEditUctKniha.ulozitUdaje"))) << log[2].toStdString();
    EXPECT_EQ(stav(), pred);
    EXPECT_EQ(datumZauct(), QStringLiteral("2024-01-10"));
}

} // namespace
