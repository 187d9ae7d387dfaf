// The rules of one journal entry: date, number and symbol formats, book
// marks, account rules, the documents behind a variable symbol, double
// posting of an invoice, the overpayment sums and the pre-set postings.
#include "UctKnihaPravidla.h"

#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandBase.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace uctkniha;

namespace {

// Expected messages are looked up by number instead of being spelled out, so a test fixes which
// text is used and what is appended to it, not the wording of the text itself.
QString err(int n)
{
    return ui::formTexts().errorText(n);
}

// January 2024 open; 2023 is the first year, so January takes no other month's dates.
class UctKnihaPravidlaTest : public testsupport::FormTest {
protected:
    // The fixture pins the things a date rule reads from outside its arguments: the years on disk
    // and today's day. The clock matters because the wrong-date message ends with the current day,
    // which the tests expect as 15.01.2024.
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // Were the texts not loaded, an expectation built from err() would shrink to its fixed
        // suffix and could match a message that is just as empty. A failed ASSERT in SetUp also
        // keeps gtest from running the test body.
        ASSERT_FALSE(err(29).isEmpty());
    }
    // The years were made in db.folder(), so they are let go here, before the fixture object
    // itself is destroyed.
    void TearDown() override
    {
        master_.reset();
    }

    // Both rows get the same id, so one number serves as the account and as its chart row. A test
    // built on this helper therefore cannot tell which of the two ids a rule returned.
    void ucet(int id, const QString& su, const QString& au)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK) VALUES (?, ?)"), {id, id});
    }
    // An empty issue date is stored as NULL, not as an empty text. The amounts default to 0 and
    // zalohova to false, so a test names these only when its rule depends on them.
    void faktura(int id, int kniha, const QString& cislo, const QString& varSymb, const QString& vystavena,
                 double sDph = 0, double bezDph = 0, bool zalohova = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, SumSDph,"
                               " SumBezDph, Zalohova) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, kniha, cislo, varSymb, vystavena.isEmpty() ? QVariant() : QVariant(vystavena), sDph, bezDph,
                 zalohova ? 1 : 0});
    }
    // The defaults describe an entry in journal 1, made through no book (cezKniha 0) and naming no
    // document on either side. Zaznam{1} sets the id alone and leaves the rest at these defaults.
    struct Zaznam {
        int id;
        int cislo = 1;
        int cezKniha = 0;
        int dennik = 1;
        // These four are QVariant because 0 and NULL are different cases for the payment sums: an
        // entry with 0 as the other side's book counts as a payment, one with NULL there does not.
        QVariant faktKnih = 0, faktId = 0;
        QVariant prFaktKnih = 0, prFaktId = 0;
        double ciastka = 0;
        bool oldYear = false;
    };
    // The entry date is the same for every row, so a test that uses this helper cannot depend on
    // the order or the period of its entries.
    void zaznam(const Zaznam& z)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Cislo, CezKniha, Dennik_FK, FaktKnih, Fakt_FK,"
                               " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, OldYear, Datum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?,"
                               " ?, '2024-01-10')"),
                {z.id, z.cislo, z.cezKniha, z.dennik, z.faktKnih, z.faktId, z.prFaktKnih, z.prFaktId, z.ciastka,
                 z.oldYear ? 1 : 0});
    }
    // Rows keep the order the statement gives them, so comparing the list checks the sorting too.
    // The column is read by name, which means the cost centre statement has to call its code Typ
    // just as the posting type statement does.
    QStringList stlpecTyp(const db::Statement& st)
    {
        db::Query q = sqlcmd::openQuery(db.conn(), st);
        QStringList out;
        while (q.next())
            out << q.asString(QStringLiteral("Typ"));
        return out;
    }

    // Held by pointer so that a test can drop these years and build others, as the test of the
    // first year's January does.
    std::unique_ptr<testsupport::MasterYears> master_;
};

// Used as the text of a failed expectation, so an unexpected refusal shows its code and message
// instead of a bare true or false.
std::string dump(const std::optional<Chyba>& c)
{
    return c ? (c->kod + QStringLiteral(" ") + c->sprava).toStdString() : std::string("pass");
}

// ---- the entry date -------------------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, DateIsCompletedAndCheckedAgainstTheOpenMonthAndTheReceivedInvoice)
{
    // The number is stored padded here and plain in the next row, while the cases type 7 and 8.
    // Both have to be found, so the invoice number is matched by value and not as text.
    faktura(1, 50, QStringLiteral("0000000007"), QString(), QStringLiteral("2024-05-20"));
    faktura(2, 50, QStringLiteral("8"), QString(), QStringLiteral("2024-12-10"));
    faktura(3, 51, QStringLiteral("9"), QString(), QStringLiteral("2024-05-20"));
    // Issued on 20.11.2023, its window runs from 21.10. to 20.11.2023. The typed 18.11.2023 lies
    // inside it and is still refused, because the window does not reach out of the open year. The
    // next invoice tries the same at the other end, with 05.01.2025.
    faktura(4, 50, QStringLiteral("10"), QString(), QStringLiteral("2023-11-20"));
    faktura(5, 50, QStringLiteral("11"), QString(), QStringLiteral("2025-01-10"));

    // The spaces at both ends belong to the message, as they do in the two texts below, since the
    // comparison is exact.
    const QString zlyTvar = err(4) + QStringLiteral(" 15.01.2024 ");
    const QString mimoMesiaca = err(29) + QStringLiteral(" 1.2024!!");
    // The message names the middle of the window: the issue date 20.05.2024 less 15 days is
    // 05.05.2024, and 15 days either way gives 20.04. to 20.05.2024. Hence 20.04. and 20.05. pass,
    // while 19.04. and 21.05. are refused.
    const QString okno = QStringLiteral("Datum Zauctovania: Maximalne '15' dni od datumu:'05.05.2024'!! ");
    // The invoice issued on 10.12.2024 has a window from 10.11. to 10.12.2024. A date in its
    // November part passes, one in its December part gets this message although the window covers
    // it.
    const QString december = QStringLiteral("Nemozete zauctovat v decembri!! ");
    const struct {
        const char* name;
        const char* typed;
        int cezKniha;
        const char* cislo;
        // What the typed text must have become after the check, whether it passed or not. Text
        // that gives no valid date stays as typed, such as 31.4.2024.
        const char* completed;
        const char* kod; // "" passes
        QString sprava;
    } cases[] = {
        {"in the month", "15.01.2024", 0, "1", "15.01.2024", "", {}},
        {"a day completed", "5", 0, "1", "05.01.2024", "", {}},
        {"a day and month completed", "5.1", 0, "1", "05.01.2024", "", {}},
        {"commas read as dots", "15,01,2024", 0, "1", "15.01.2024", "", {}},
        {"a short date with a comma", "5,1", 0, "1", "05.01.2024", "", {}},
        {"empty", "", 0, "1", "", "004", zlyTvar},
        {"one-digit day and month", "1.1.2024", 0, "1", "01.01.2024", "", {}},
        {"one-digit day and month of no date", "31.4.2024", 0, "1", "31.4.2024", "004", zlyTvar},
        {"two-digit year", "15.01.24", 0, "1", "15.01.24", "004", zlyTvar},
        {"letters", "ab.cd.efgh", 0, "1", "ab.cd.efgh", "004", zlyTvar},
        {"no such day", "31.02.2024", 0, "1", "31.02.2024", "004", zlyTvar},
        {"another month", "15.02.2024", 0, "1", "15.02.2024", "028", mimoMesiaca},
        {"another month completed", "5.3", 0, "1", "05.03.2024", "028", mimoMesiaca},
        {"book 50, the issue date", "20.05.2024", 50, "7", "20.05.2024", "", {}},
        {"book 50, 30 days before the issue", "20.04.2024", 50, "7", "20.04.2024", "", {}},
        {"book 50, 31 days before the issue", "19.04.2024", 50, "7", "19.04.2024", "004", okno},
        {"book 50, a day after the issue", "21.05.2024", 50, "7", "21.05.2024", "004", okno},
        {"book 50, December in the window", "05.12.2024", 50, "8", "05.12.2024", "004", december},
        {"book 50, November in the window", "30.11.2024", 50, "8", "30.11.2024", "", {}},
        {"book 50 without such an invoice", "20.05.2024", 50, "6", "20.05.2024", "028", mimoMesiaca},
        {"book 50 without a number", "20.05.2024", 50, "", "20.05.2024", "028", mimoMesiaca},
        {"book 50, the invoice of another book", "20.05.2024", 50, "9", "20.05.2024", "028", mimoMesiaca},
        {"book 51 has no window", "20.05.2024", 51, "9", "20.05.2024", "028", mimoMesiaca},
        {"book 50 in the month", "15.01.2024", 50, "6", "15.01.2024", "", {}},
        // The window of a received invoice stays inside the year's books.
        {"book 50, the window in the year before", "18.11.2023", 50, "10", "18.11.2023", "028", mimoMesiaca},
        {"book 50, the window in the year after", "05.01.2025", 50, "11", "05.01.2025", "028", mimoMesiaca},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The check completes the text it is handed in place, so it gets a variable of its own and
        // not the table's literal.
        QString text = QString::fromUtf8(k.typed);
        const std::optional<Chyba> c = kontrolaDatumu(db.conn(), text, k.cezKniha, QString::fromUtf8(k.cislo));
        // Compared before the result is looked at, because completion happens for refused dates
        // too: 5.3 first becomes 05.03.2024 and is then refused as lying outside the open month.
        EXPECT_EQ(text, QString::fromUtf8(k.completed));
        if (*k.kod == '\0') {
            EXPECT_FALSE(c) << dump(c);
            continue;
        }
        ASSERT_TRUE(c);
        EXPECT_EQ(c->kod, QString::fromUtf8(k.kod));
        EXPECT_EQ(c->sprava, k.sprava);
    }
}

// January of the organisation's first year: a document taken over from
// last year keeps its own date, a journal entry keeps to the open month.
TEST_F(UctKnihaPravidlaTest, InJanuaryOfTheFirstYearOnlyDocumentsKeepAnEarlierDate)
{
    // The old years are released first. A plain assignment would build the new object while the
    // old one still held the same folder.
    master_.reset();
    master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2024);
    const QString mimoMesiaca = err(29) + QStringLiteral(" 1.2024!!");
    // The two columns differ just for dates before January 2024, and a date a whole year back,
    // 16.01.2023, still passes for a document. Dates after the open month are refused for both.
    const struct {
        const char* typed;
        bool document; // passes as a document's booking date
        bool entry;    // passes as a journal entry's date
    } cases[] = {
        {"15.01.2024", true, true},  {"16.12.2023", true, false}, {"16.01.2023", true, false},
        {"01.02.2024", false, false}, {"16.01.2025", false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        QString text = QString::fromUtf8(k.typed);
        const std::optional<Chyba> doklad = kontrolaDatumuDokladu(text);
        EXPECT_EQ(!doklad, k.document) << dump(doklad);
        // Typed afresh, so that the second check does not start from whatever the first one left
        // in the variable.
        text = QString::fromUtf8(k.typed);
        const std::optional<Chyba> zapis = kontrolaDatumu(db.conn(), text, 0, QStringLiteral("1"));
        EXPECT_EQ(!zapis, k.entry) << dump(zapis);
        // Whichever of the two checks refused has to give the same code and the same message, so
        // one loop covers both and skips those that passed.
        for (const std::optional<Chyba>& c : {doklad, zapis}) {
            if (!c)
                continue;
            EXPECT_EQ(c->kod, QStringLiteral("028"));
            EXPECT_EQ(c->sprava, mimoMesiaca);
        }
    }
}

TEST_F(UctKnihaPravidlaTest, ADayTheOpenMonthLacksIsAWrongDate)
{
    // The open month is kept twice, as text and as a number. Both are set, because a rule may read
    // either one and they have to agree.
    CGlobalVar::instance().setUctovanyMesiac(QStringLiteral("2"));
    CGlobalVar::instance().setUctovanyMesiacID(2);

    // Completed with the open month, 30 would be 30.02.2024, which does not exist, so the answer
    // is the wrong-date code 004 and not the other-month code 028. The day in the message stays
    // 15.01.2024, as it comes from the clock and not from the open month.
    QString text = QStringLiteral("30");
    const std::optional<Chyba> c = kontrolaDatumu(db.conn(), text, 0, QStringLiteral("1"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kod, QStringLiteral("004"));
    EXPECT_EQ(c->sprava, err(4) + QStringLiteral(" 15.01.2024 "));

    // 2024 is a leap year, so the 29th is the last day that February can complete.
    text = QStringLiteral("29");
    EXPECT_FALSE(kontrolaDatumu(db.conn(), text, 0, QStringLiteral("1")));
    EXPECT_EQ(text, QStringLiteral("29.02.2024"));
}

// The date a posting of a document proposes, and what the refusal of a date
// before the open month adds. A document posted already keeps its posting
// date and so the return that declared it: the rest is finished in the
// open month, on today's day (the month's last where it is shorter). An
// unposted one keeps its own date, since its first posting decides its
// period; the refusal names both ways on, and only the open month for a
// date of last year. A received invoice's date within its window passes.
TEST_F(UctKnihaPravidlaTest, APostingProposesTheOpenMonthForADocumentPostedAlready)
{
    const QString menu = QStringLiteral(" („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)");
    // The placeholder takes the open month, which differs between the cases. The other month,
    // 2.2024, is the one the document was posted in and is the same in both cases that use this
    // text.
    const QString zauctovany =
        QStringLiteral("Doklad je zaúčtovaný od 20.02.2024: zvyšok zaúčtujte s dátumom otvoreného mesiaca %1"
                       " (dátum zaúčtovania dokladu sa nezmení), alebo otvorte mesiac 2.2024")
        + menu + QStringLiteral(" a zaúčtujte ho v ňom.");
    const QString nezauctovany =
        QStringLiteral("Zaúčtujte doklad s dátumom otvoreného mesiaca 3.2024 (stane sa jeho dátumom zaúčtovania)");
    const struct {
        const char* name;
        int kniha;
        const char* cislo;
        // In the received invoice's case this is also the issue date, which is the last day of
        // that invoice's window. That is why 25.02.2024 passes although March is open.
        const char* datum;       // the document's own date
        const char* zauctovany;  // its posting date (ISO); nullptr: unposted
        int mesiac;              // open
        // The proposal takes its day from here and its month from the open one: the 10th with
        // March open gives 10.03.2024, and the 31st with April open is cut to 30.04.2024.
        QDate dnes;
        const char* navrh;
        // Left empty where the document's own date is accepted, since the advice is asked for only
        // after a refusal.
        QString rada;            // added to the refusal of its own date
    } cases[] = {
        {"dated in the open month", 51, "2024001", "05.03.2024", "2024-03-05", 3, {2024, 3, 10}, "05.03.2024", {}},
        {"posted in February", 51, "2024001", "20.02.2024", "2024-02-20", 3, {2024, 3, 10}, "10.03.2024",
         zauctovany.arg(QStringLiteral("3.2024"))},
        {"posted in February, today past the open month's end", 51, "2024001", "20.02.2024", "2024-02-20", 4,
         {2024, 5, 31}, "30.04.2024", zauctovany.arg(QStringLiteral("4.2024"))},
        {"unposted, of February", 51, "2024001", "20.02.2024", nullptr, 3, {2024, 3, 10}, "20.02.2024",
         nezauctovany + QStringLiteral(", alebo otvorte mesiac 2.2024") + menu + QStringLiteral(" a zaúčtujte ho v ňom.")},
        {"unposted, of last year", 51, "2024001", "20.12.2023", nullptr, 3, {2024, 3, 10}, "20.12.2023",
         nezauctovany + QLatin1Char('.')},
        {"a received invoice within its window", 50, "5", "25.02.2024", "2024-02-25", 3, {2024, 3, 10}, "25.02.2024",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty table, so its invoice can again be row 1 and no earlier
        // invoice with the same number is found in its place.
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        const QDate datum = QDate::fromString(QString::fromLatin1(c.datum), QStringLiteral("dd.MM.yyyy"));
        faktura(1, c.kniha, QString::fromLatin1(c.cislo), QStringLiteral("123"), datum.toString(Qt::ISODate));
        // There is no WHERE because the table holds just this one invoice. A missing posting date
        // is written as NULL, which is what marks the document as unposted.
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZaknihovania = DatumVystav, DatumZauct = ?"),
                {c.zauctovany ? QVariant(QString::fromLatin1(c.zauctovany)) : QVariant()});
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyMesiac(QString::number(c.mesiac));
        gv.setUctovanyMesiacID(c.mesiac);
        // The day is copied into the lambda. The clock remains in the global object after this
        // pass of the loop, when a reference to the case would no longer be valid.
        gv.setClock([d = c.dnes] { return d; });

        const QString cislo = QString::fromLatin1(c.cislo);
        QString vlastny = QString::fromLatin1(c.datum);
        EXPECT_EQ(navrhDatumuZauctovania(db.conn(), c.kniha, 1, vlastny, cislo), QString::fromLatin1(c.navrh));
        // The rules are called in the order a caller would need: first the check of the document's
        // own date, then the advice, if that date was refused.
        const auto odmietnutie = kontrolaDatumu(db.conn(), vlastny, c.kniha, cislo);
        EXPECT_EQ(odmietnutie ? radaDatumuDokladu(db.conn(), c.kniha, 1, vlastny) : QString(), c.rada);
        // What it proposes is saved, but for an unposted document's own date.
        QString navrh = QString::fromLatin1(c.navrh);
        // The two unposted cases propose 20.02.2024 and 20.12.2023 while March is open, and
        // neither date can be saved as it stands. The other four proposals must pass the same
        // check that refuses a typed date.
        EXPECT_EQ(!kontrolaDatumu(db.conn(), navrh, c.kniha, cislo), c.zauctovany || c.rada.isEmpty());
    }
}

// ---- numbers and symbols ------------------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, PositiveNumbersAreDigitsOnlyAndFitIn64Bits)
{
    // 3000000000 is above the 32-bit limit of 2147483647 and must come through whole.
    // 9223372036854775807 is the largest 64-bit value, and the twenty nines beyond it must give no
    // value instead of a wrapped one. Signs and spaces are refused although a number parser might
    // accept them.
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"1", 1},
        {"0012", 12},
        {"3000000000", 3000000000LL},
        {"9223372036854775807", 9223372036854775807LL},
        {"99999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(kladneCislo(QString::fromUtf8(k.text)), k.value);
        const std::optional<Chyba> c = kontrolaCisla(QString::fromUtf8(k.text));
        // The check refuses exactly the texts that kladneCislo gives no value for, so the two must
        // be changed together.
        EXPECT_EQ(c.has_value(), !k.value.has_value());
        if (c) {
            // One message serves for every kind of bad number: texts 1 and 8 joined, under code
            // 001.
            EXPECT_EQ(c->sprava, err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"));
            EXPECT_EQ(c->kod, QStringLiteral("001"));
        }
    }
    EXPECT_EQ(chybaFormatu().kod, QStringLiteral("001"));
}

TEST_F(UctKnihaPravidlaTest, VariableSymbolsArePaddedExceptOnReceivedDocuments)
{
    // Padding goes to ten digits, so 300000000 gains one zero and 3000000000 none. It applies to
    // positive numbers alone, which leaves 12a, 0 and the empty symbol as they are. The marks FaP
    // and DoP switch it off, in whatever case they are typed.
    const struct {
        const char* varSymb;
        const char* znak;
        const char* expected;
    } cases[] = {
        {"123", "", "0000000123"},
        {"123", "FaV", "0000000123"},
        {"123", "DoV", "0000000123"},
        {"123", "FaP", "123"},
        {"123", "fap", "123"},
        {"123", "DoP", "123"},
        {"3000000000", "", "3000000000"},
        {"300000000", "", "0300000000"},
        {"12a", "", "12a"},
        {"0", "", "0"},
        {"", "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.varSymb) + " on " + k.znak);
        EXPECT_EQ(doplnenyVarSymbol(QString::fromUtf8(k.varSymb), QString::fromUtf8(k.znak)),
                  QString::fromUtf8(k.expected));
    }
}

// ---- books ------------------------------------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, BookMarks)
{
    // The three functions differ in strictness. cisloKnihy ignores case, so fav gives 51;
    // jeZnakKnihyFaktur wants the exact spelling; mozeBytZnakomKnihy asks whether the text can
    // still grow into a mark, so the empty text and f pass, while FaZ and the too long FaPx do
    // not.
    const struct {
        const char* text;
        int kniha;
        bool exact;
        bool prefix;
    } cases[] = {
        {"FaP", 50, true, true},  {"fav", 51, false, true}, {"DOP", 52, false, true}, {"DoV", 53, true, true},
        {"FaZ", 0, false, false}, {"P01", 0, false, false}, {"", 0, false, true},     {"f", 0, false, true},
        {"fa", 0, false, true},   {"fA", 0, false, true},   {"D", 0, false, true},    {"X", 0, false, false},
        {"a", 0, false, false},   {"FaPx", 0, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const QString t = QString::fromUtf8(k.text);
        EXPECT_EQ(cisloKnihy(t), k.kniha);
        EXPECT_EQ(jeZnakKnihyFaktur(t), k.exact);
        EXPECT_EQ(mozeBytZnakomKnihy(t), k.prefix);
    }
    // The way back from number to mark gives the exact spelling, so its result satisfies
    // jeZnakKnihyFaktur. Numbers outside 50 to 53 give an empty text.
    EXPECT_EQ(znakKnihy(50), QStringLiteral("FaP"));
    EXPECT_EQ(znakKnihy(51), QStringLiteral("FaV"));
    EXPECT_EQ(znakKnihy(52), QStringLiteral("DoP"));
    EXPECT_EQ(znakKnihy(53), QStringLiteral("DoV"));
    EXPECT_EQ(znakKnihy(54), QString());
    EXPECT_EQ(znakKnihy(0), QString());
}

TEST_F(UctKnihaPravidlaTest, TheBookAnEntryIsMadeThrough)
{
    // The values sit at the edges of two ranges that map to themselves, 31 to 41 and 50 to 53.
    // Their neighbours 30, 42, 49 and 54 give 0, meaning the entry is made through no book.
    const std::pair<int, int> cases[] = {{0, 0},   {7, 0},   {30, 0},  {31, 31}, {35, 35}, {41, 41},
                                         {42, 0},  {49, 0},  {50, 50}, {53, 53}, {54, 0}};
    for (const auto& [dennik, kniha] : cases)
        EXPECT_EQ(cezKnihu(dennik), kniha) << dennik;
}

TEST_F(UctKnihaPravidlaTest, CashDeskMark)
{
    // The mark is read from the database, where the fixture has desk 31. A desk that is not there
    // gives an empty text, not an error.
    EXPECT_EQ(znakPokladne(db.conn(), 31), QStringLiteral("P01"));
    EXPECT_EQ(znakPokladne(db.conn(), 32), QString());
}

// ---- accounts -----------------------------------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, InvoiceAccounts)
{
    // The fresh database names 311 and 321 with any analytic account.
    ASSERT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbUctySuvisiacKnihFakt WHERE Su IN ('311', '321')"
                                      " AND COALESCE(Au, '') = ''"))
                  .toInt(),
              2);
    // A row with an analytic account matches that one alone, so 395/001 is an invoice account and
    // 395/002 is not. The rows for 311 and 321 leave it empty and so match any, even the made-up
    // xyz.
    db.exec(QStringLiteral("INSERT INTO tbUctySuvisiacKnihFakt (Su, Au) VALUES ('395', '001')"));

    // The inputs % and _11 are there for the lookup's sake: read as SQL patterns, the first would
    // match every row and the second would match 311. Both must be taken literally. An empty
    // account matches nothing either.
    const struct {
        const char* su;
        const char* au;
        bool expected;
    } cases[] = {
        {"321", "000", true}, {"311", "xyz", true},  {"311", "", true},   {"395", "001", true},
        {"395", "002", false}, {"518", "000", false}, {"", "", false},    {"", "000", false},
        {"%", "", false},     {"_11", "", false},    {"211", "000", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.su) + "/" + k.au);
        EXPECT_EQ(jeUcetFaktur(db.conn(), QString::fromUtf8(k.su), QString::fromUtf8(k.au)), k.expected);
    }
    EXPECT_TRUE(jeUcetPokladne(QStringLiteral("211")));
    EXPECT_FALSE(jeUcetPokladne(QStringLiteral("221")));
}

TEST_F(UctKnihaPravidlaTest, ReceivablesAndPayablesBelongToTheirBooks)
{
    // 311 goes with books 51 and 53, 321 with books 50 and 52, and a missing book (0) is as wrong
    // as a foreign one. Other accounts are not judged here, so 518 passes without a book and 211
    // with desk 31.
    const struct {
        const char* su;
        int kniha;
        bool fails;
    } cases[] = {
        {"311", 51, false}, {"311", 53, false}, {"311", 50, true}, {"311", 0, true},
        {"321", 50, false}, {"321", 52, false}, {"321", 51, true}, {"321", 53, true},
        {"518", 0, false},  {"211", 31, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.su) + " book " + std::to_string(k.kniha));
        const std::optional<Chyba> c = kontrola311321(QString::fromUtf8(k.su), k.kniha);
        ASSERT_EQ(c.has_value(), k.fails);
        if (c) {
            EXPECT_EQ(c->sprava, err(39));
            EXPECT_EQ(c->kod, QStringLiteral("039"));
        }
    }
}

TEST_F(UctKnihaPravidlaTest, AccountsAnInvoiceBookMayNotUse)
{
    // Each invoice book forbids one account on one side, where a posting would run the wrong way:
    // books 50 and 52 a debit of 321, books 51 and 53 a credit of 311. The same accounts on the
    // opposite side pass, and outside the invoice books, as with the bank, a debit of 321 is
    // allowed.
    const struct {
        const char* name;
        int cezKniha;
        const char* maDat;
        const char* dal;
        int n; // 0: allowed
        // The side on which the forbidden account stands. It is not compared for the allowed
        // cases, whose value here is just a filler.
        Strana strana;
    } cases[] = {
        {"50 debit 321", 50, "321", "518", 58, Strana::MaDat},
        {"50 credit 321", 50, "518", "321", 0, Strana::MaDat},
        {"51 credit 311", 51, "604", "311", 59, Strana::Dal},
        {"51 debit 311", 51, "311", "604", 0, Strana::Dal},
        {"52 debit 321", 52, "321", "518", 60, Strana::MaDat},
        {"53 credit 311", 53, "604", "311", 61, Strana::Dal},
        {"53 debit 321", 53, "321", "311", 61, Strana::Dal},
        {"bank debit 321", 1, "321", "311", 0, Strana::MaDat},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::optional<Zakaz> z = zakazPreKnihu(k.cezKniha, QString::fromUtf8(k.maDat), QString::fromUtf8(k.dal));
        ASSERT_EQ(z.has_value(), k.n != 0);
        if (!z)
            continue;
        EXPECT_EQ(z->chyba.sprava, err(k.n) + QStringLiteral("!!"));
        // The single leading zero makes a three-digit code because the numbers used here have two
        // digits, such as 58 giving 058.
        EXPECT_EQ(z->chyba.kod, QStringLiteral("0%1").arg(k.n));
        EXPECT_EQ(z->strana, k.strana);
    }
}

TEST_F(UctKnihaPravidlaTest, OneAccountOnBothSides)
{
    // Equal ids are refused unless the two sides carry different book marks: account 5 under FaV
    // and under FaP is accepted. The ids 0 and -1 stand for no account chosen, so two such sides
    // do not count as equal.
    const struct {
        int maDat, dal;
        const char *znakMaDat, *znakDal;
        bool fails;
    } cases[] = {
        {5, 5, "", "", true},     {5, 5, "FaV", "FaV", true}, {5, 5, "FaV", "FaP", false},
        {5, 6, "", "", false},    {0, 0, "", "", false},      {-1, -1, "", "", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.maDat) + k.znakMaDat + "/" + std::to_string(k.dal) + k.znakDal);
        const std::optional<Chyba> c =
            rovnakyUcet(k.maDat, k.dal, QString::fromUtf8(k.znakMaDat), QString::fromUtf8(k.znakDal));
        ASSERT_EQ(c.has_value(), k.fails);
        if (c) {
            EXPECT_EQ(c->sprava, err(32));
            EXPECT_EQ(c->kod, QStringLiteral("032"));
        }
    }
}

TEST_F(UctKnihaPravidlaTest, ChartRowOfAnAccount)
{
    ucet(5, QStringLiteral("518"), QStringLiteral("001"));
    // A row with id 0 exists here but is reported as not found, because 0 means no account
    // elsewhere in these rules and must not pass as a real one.
    ucet(0, QStringLiteral("999"), QStringLiteral("000"));
    EXPECT_EQ(idUctu(db.conn(), QStringLiteral("518"), QStringLiteral("001")), 5);
    EXPECT_EQ(idUctu(db.conn(), QStringLiteral("518"), QStringLiteral("002")), std::nullopt);
    EXPECT_EQ(idUctu(db.conn(), QStringLiteral("999"), QStringLiteral("000")), std::nullopt);
}

// ---- documents behind a variable symbol ---------------------------------------------------

TEST_F(UctKnihaPravidlaTest, InvoicesOfABookWithASymbolAndTheAmountTheyBring)
{
    // Invoice 2 is an advance invoice and invoice 4 belongs to book 50, so book 51 yields invoices
    // 1 and 3, in that order.
    const QString vs = QStringLiteral("0000000123");
    faktura(1, 51, QStringLiteral("1"), vs, {}, 120, 100);
    faktura(2, 51, QStringLiteral("2"), vs, {}, 60, 50, true);
    faktura(3, 51, QStringLiteral("3"), vs, {}, 24, 20);
    faktura(4, 50, QStringLiteral("4"), vs, {}, 12, 10);

    const QList<Faktura> vydane = fakturySVarSymbolom(db.conn(), 51, vs);
    ASSERT_EQ(vydane.size(), 2);
    EXPECT_EQ(vydane[0].id, 1);
    EXPECT_EQ(vydane[0].sumSDph, 120);
    EXPECT_EQ(vydane[0].sumBezDph, 100);
    EXPECT_EQ(vydane[1].id, 3);
    EXPECT_EQ(fakturySVarSymbolom(db.conn(), 50, vs).size(), 1);
    EXPECT_TRUE(fakturySVarSymbolom(db.conn(), 52, vs).isEmpty());
    // The symbol is compared as text, unlike the entry number. A caller therefore has to pad it
    // first, as doplnenyVarSymbol does, or 123 will not find 0000000123.
    EXPECT_TRUE(fakturySVarSymbolom(db.conn(), 51, QStringLiteral("123")).isEmpty());

    // Which total is brought depends on the side and the account together. With 120 as sumSDph and
    // 100 as sumBezDph, a debit of 311 or a credit of 321 brings 100, while a debit of 321 or a
    // credit of 311 brings 120. Any other account brings no amount, which is different from
    // bringing 0.
    const struct {
        Strana strana;
        const char* su;
        std::optional<double> ciastka;
    } cases[] = {
        {Strana::MaDat, "311", 100.0}, {Strana::MaDat, "321", 120.0}, {Strana::Dal, "321", 100.0},
        {Strana::Dal, "311", 120.0},   {Strana::MaDat, "518", std::nullopt}, {Strana::Dal, "211", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.strana == Strana::MaDat ? "debit " : "credit ") + k.su);
        EXPECT_EQ(ciastkaFaktury(k.strana, QString::fromUtf8(k.su), 120, 100), k.ciastka);
    }
}

TEST_F(UctKnihaPravidlaTest, CashDocumentByItsNumber)
{
    // Both the desk and the number have to match. A document that is not found gives 0 here, where
    // idUctu gives no value, so the two results are tested differently by their callers.
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo) VALUES (4, 31, '0000000005')"));
    EXPECT_EQ(idDokladuPokladne(db.conn(), 31, QStringLiteral("0000000005")), 4);
    EXPECT_EQ(idDokladuPokladne(db.conn(), 32, QStringLiteral("0000000005")), 0);
    EXPECT_EQ(idDokladuPokladne(db.conn(), 31, QStringLiteral("0000000006")), 0);
}

TEST_F(UctKnihaPravidlaTest, AnInvoiceIsPostedOnceThroughItsBook)
{
    faktura(10, 51, QStringLiteral("10"), {}, {});
    faktura(11, 50, QStringLiteral("11"), {}, {});
    faktura(12, 51, QStringLiteral("12"), {}, {}, 0, 0, true);
    faktura(13, 51, QStringLiteral("13"), {}, {});
    faktura(14, 51, QStringLiteral("14"), {}, {});
    // The entries cover both sides: book 51 names its invoice on the debit side, book 50 on the
    // credit side. Invoice 12 is an advance invoice, so its entry must not count as a posting.
    Zaznam z{1};
    z.cislo = 12, z.cezKniha = 51, z.dennik = 51, z.faktKnih = 51, z.faktId = 10;
    zaznam(z);
    // Started anew each time, because the assignments below set only some of the fields and the
    // document of the previous entry would otherwise carry over.
    z = Zaznam{2};
    z.cislo = 7, z.cezKniha = 50, z.dennik = 50, z.prFaktKnih = 50, z.prFaktId = 11;
    zaznam(z);
    z = Zaznam{3};
    z.cislo = 5, z.cezKniha = 51, z.dennik = 51, z.faktKnih = 51, z.faktId = 12;
    zaznam(z);
    z = Zaznam{4};
    z.cislo = 123, z.cezKniha = 51, z.dennik = 51, z.faktKnih = 51, z.faktId = 14;
    zaznam(z);
    // A payment names the invoice too, but is made through the bank.
    z = Zaznam{5};
    z.cislo = 40, z.cezKniha = 0, z.dennik = 1, z.faktKnih = 51, z.faktId = 13;
    zaznam(z);

    const struct {
        const char* name;
        // maDat and dal are the invoice ids on the two sides, 0 for none. Which one is looked at
        // follows from the book: invoice 11 is found for book 50 on the credit side and not when
        // it is passed as the debit.
        int cezKniha, maDat, dal;
        // The number being saved tells an edit from a second posting: the same number is the entry
        // itself and passes. Numbers are compared whole and by value, so 1 and 123 differ from 12,
        // whereas 0012 is the same entry.
        const char* cislo;
        bool posted;
    } cases[] = {
        {"posted under 12, saved as 13", 51, 10, 0, "13", true},
        {"posted under 12, saved again as 12", 51, 10, 0, "12", false},
        {"posted under 12, saved as 123", 51, 10, 0, "123", true},
        {"posted under 12, saved as 1", 51, 10, 0, "1", true},
        {"posted under 12, saved as 0012", 51, 10, 0, "0012", false},
        {"posted under 123, saved as 12", 51, 14, 0, "12", true},
        {"posted under 123, saved again as 123", 51, 14, 0, "123", false},
        {"received invoice on the credit side", 50, 0, 11, "8", true},
        {"received invoice saved again", 50, 0, 11, "7", false},
        {"received invoice looked for on the debit side", 50, 11, 0, "8", false},
        {"advance invoice", 51, 12, 0, "6", false},
        {"paid through the bank only", 51, 13, 0, "41", false},
        {"made through no invoice book", 0, 10, 0, "13", false},
        {"made through a cash desk", 31, 10, 10, "13", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(jeUzZauctovanaFaktura(db.conn(), k.cezKniha, k.maDat, k.dal, QString::fromUtf8(k.cislo)),
                  k.posted);
    }
}

// ---- an entry written whole ---------------------------------------------------------------------

// What the entry editor's save refuses of an entry the multiple edit
// writes: a side it writes keeps a document only of its own book on an
// account that carries one; a side it does not write is not judged.
TEST_F(UctKnihaPravidlaTest, AWrittenEntryIsJudgedAsTheEntryEditorSavesIt)
{
    faktura(20, 50, QStringLiteral("20"), QStringLiteral("20"), {});
    faktura(30, 51, QStringLiteral("30"), QStringLiteral("30"), {});
    // Cash document 4 belongs to desk 31. One case names it under desk 32 and must be refused with
    // 044, since the id exists but under another book.
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo) VALUES (4, 31, '5')"));
    EXPECT_TRUE(nesieDoklad(db.conn(), QStringLiteral("311"), QStringLiteral("000")));
    EXPECT_TRUE(nesieDoklad(db.conn(), QStringLiteral("211"), QStringLiteral("000")));
    EXPECT_FALSE(nesieDoklad(db.conn(), QStringLiteral("221"), QStringLiteral("000")));

    // The values are the synthetic and analytic account, the book, the symbol and the document id.
    // This side is consistent, 321 with a document of book 50, so the cases that use it fail, if
    // at all, for another reason.
    const StranaZapisu fap{QStringLiteral("321"), QStringLiteral("000"), 50, QStringLiteral("20"), 20};
    const StranaZapisu banka{QStringLiteral("221"), QStringLiteral("000"), 0, {}, 0};
    const struct {
        const char* name;
        int cezKniha;
        // The ids matter through their equality: 2 on both sides gives the refusal 032, and the
        // other cases use two different ids so that this rule stays out of the way.
        int uctId, prUctId;
        StranaZapisu maDat, dal;
        // These flags limit the checks of a side's own book and document. The rules about the
        // entry as a whole still apply: through book 50 a debit of 321 is refused with 058
        // although only the credit side is written.
        bool maDatZapis, dalZapis;
        const char* kod; // "" passes
        Strana strana;
        // Together with the side, this tells which field the refusal belongs to. A wrong book
        // points to the book field, a missing or foreign document to the symbol, and a forbidden
        // or repeated account to the account. It is not compared where the case passes.
        Pole pole;
    } pripady[] = {
        {"a payment of its invoice", 0, 4, 2, fap, banka, true, true, "", Strana::MaDat, Pole::Ucet},
        {"321 over an issued invoice", 0, 4, 2,
         {QStringLiteral("321"), QStringLiteral("000"), 51, QStringLiteral("30"), 30}, banka, true, false, "039",
         Strana::MaDat, Pole::Kniha},
        {"no book on an invoice account", 0, 4, 2,
         {QStringLiteral("321"), QStringLiteral("000"), 0, {}, 0}, banka, true, false, "039", Strana::MaDat,
         Pole::Kniha},
        {"a document of another book", 0, 4, 2,
         {QStringLiteral("321"), QStringLiteral("000"), 52, QStringLiteral("20"), 20}, banka, true, false, "044",
         Strana::MaDat, Pole::VarSymb},
        {"no document", 0, 4, 2, {QStringLiteral("321"), QStringLiteral("000"), 50, {}, 0}, banka, true, false, "062",
         Strana::MaDat, Pole::VarSymb},
        {"a cash desk's document", 31, 4, 1, fap,
         {QStringLiteral("211"), QStringLiteral("000"), 31, QStringLiteral("5"), 4}, false, true, "", Strana::Dal,
         Pole::Ucet},
        {"a document of another cash desk", 32, 4, 1, fap,
         {QStringLiteral("211"), QStringLiteral("000"), 32, QStringLiteral("5"), 4}, false, true, "044", Strana::Dal,
         Pole::VarSymb},
        {"the cash account without its document", 0, 4, 1, fap,
         {QStringLiteral("211"), QStringLiteral("000"), 0, {}, 0}, false, true, "063", Strana::Dal, Pole::VarSymb},
        {"one account on both sides", 0, 2, 2, banka, banka, true, false, "032", Strana::Dal, Pole::Ucet},
        {"321 through the received invoices' book", 50, 4, 2, fap, banka, false, true, "058", Strana::MaDat,
         Pole::Ucet},
        {"a side not written is not judged", 0, 4, 2,
         {QStringLiteral("321"), QStringLiteral("000"), 51, QStringLiteral("30"), 30}, banka, false, true, "",
         Strana::MaDat, Pole::Ucet},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.name);
        const auto o = odmietnutieZapisu(db.conn(), p.cezKniha, p.uctId, p.prUctId, p.maDat, p.dal, p.maDatZapis,
                                         p.dalZapis);
        ASSERT_EQ(o.has_value(), *p.kod != 0);
        if (!o)
            continue;
        EXPECT_EQ(o->chyba.kod, QLatin1String(p.kod));
        EXPECT_EQ(o->strana, p.strana);
        EXPECT_EQ(o->pole, p.pole);
    }
}

// ---- overpayment -------------------------------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, TwoEqualPaymentsCountTwice)
{
    faktura(20, 50, QStringLiteral("20"), {}, {}, 100, 80);
    Zaznam z{1};
    z.faktKnih = 50, z.faktId = 20, z.ciastka = 50;
    zaznam(z);
    // The second entry differs from the first in its id alone. A query that merged equal rows
    // would count 50 once and arrive at 60, hiding the overpayment of 110 against 100.
    z.id = 2;
    zaznam(z);

    Uhrada u;
    u.faktKnih = 50, u.faktId = 20, u.ciastka = 10;
    const std::optional<Preplatok> p = uhradaDokladu(db.conn(), u);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->suma, 100);
    EXPECT_EQ(p->uhradene, 110);
    EXPECT_EQ(textPreplatku(*p), QStringLiteral("Nadmerná úhrada Suma dokladu: 100.00 Uhradené: 110.00!!"));
}

// An offset of an invoice of 700.00 and its credit note, then its
// reversal: each undoes what the other set off, so neither document is
// paid beyond its total and nothing is asked; the offset typed again on
// top of the first one takes both past their totals.
TEST_F(UctKnihaPravidlaTest, AnOffsetsReversalIsNoOverpayment)
{
    faktura(30, 51, QStringLiteral("30"), {}, {}, 700, 700);
    faktura(31, 53, QStringLiteral("31"), {}, {}, -700, -700);
    // The entry names the credit note on the debit side and the invoice on the credit side. It
    // pays the invoice 700 of 700 and the credit note -700 of -700, so both are exactly settled
    // before the cases below start.
    Zaznam z{1};
    z.faktKnih = 53, z.faktId = 31, z.prFaktKnih = 51, z.prFaktId = 30, z.ciastka = 700;
    zaznam(z);
    const auto zapocet = [](double ciastka) {
        Uhrada u;
        u.faktKnih = 53, u.faktId = 31, u.prFaktKnih = 51, u.prFaktId = 30, u.ciastka = ciastka;
        return u;
    };
    // The reversal has the same sides and a negative amount: 700 - 700 leaves 0 paid on the
    // invoice. A result is still returned, because a payment was judged; it is just not an
    // excessive one.
    const std::optional<Preplatok> storno = uhradaDokladu(db.conn(), zapocet(-700));
    ASSERT_TRUE(storno);
    EXPECT_FALSE(storno->nadmerna());
    EXPECT_DOUBLE_EQ(storno->uhradene, 0);
    // The last argument picks the document to be judged, here the credit note, which the reversal
    // also brings back to 0.
    EXPECT_DOUBLE_EQ(uhradaDokladu(db.conn(), zapocet(-700), 31)->uhradene, 0);
    const std::optional<Preplatok> znova = uhradaDokladu(db.conn(), zapocet(700));
    ASSERT_TRUE(znova);
    EXPECT_TRUE(znova->nadmerna());
    EXPECT_EQ(textPreplatku(*znova), QStringLiteral("Nadmerná úhrada Suma dokladu: 700.00 Uhradené: 1400.00!!"));
}

TEST_F(UctKnihaPravidlaTest, WhatCountsAsAPaymentOfADocument)
{
    faktura(20, 50, QStringLiteral("20"), {}, {}, 100, 80);   // received invoice
    faktura(21, 52, QStringLiteral("21"), {}, {}, 30, 25);    // received credit note
    faktura(30, 51, QStringLiteral("30"), {}, {}, 200, 160);  // issued invoice
    faktura(31, 53, QStringLiteral("31"), {}, {}, 20, 16);    // issued credit note
    auto platba = [this](int id, QVariant faktKnih, QVariant faktId, QVariant prFaktKnih, QVariant prFaktId,
                         double ciastka, int cezKniha = 0, bool oldYear = false) {
        Zaznam z{id};
        z.faktKnih = faktKnih, z.faktId = faktId, z.prFaktKnih = prFaktKnih, z.prFaktId = prFaktId;
        z.ciastka = ciastka, z.cezKniha = cezKniha, z.oldYear = oldYear;
        zaznam(z);
    };
    platba(1, 50, 20, 0, 0, 40);                   // bank payment of 20
    platba(2, 50, 20, 0, 0, 1000, 50);             // made through the invoice book
    platba(3, 50, 20, 0, 0, 1000, 0, true);        // carried over from the old year: paid all the same
    platba(4, 50, 20, QVariant(), QVariant(), 1000); // no credit book
    platba(5, 52, 21, 50, 20, 5);                  // credit note 21 offset against invoice 20 (on its own side: -5)
    platba(6, 0, 0, 51, 30, 150);                  // receipt for invoice 30
    platba(7, 51, 30, 53, 31, 7);                  // invoice 30 offset against credit note 31 (on its own side: -7)
    platba(8, 0, 0, 53, 31, 3);                    // refund of credit note 31

    // The account on the other side decides what a debit of an issued invoice means. Against 221
    // it is a refund and lowers the paid sum from 143 to 133; against 602 it posts the invoice, so
    // there is nothing to judge.
    ucet(90, QStringLiteral("221"), QStringLiteral("000"));
    ucet(91, QStringLiteral("602"), QStringLiteral("000"));
    // An idZaznamu of -1 stands for a new entry. With the id of a saved one, its old amount is
    // left out: for invoice 20 that is 1035 - 40 + 45 = 1040 when entry 1 is changed to 45.
    auto uhrada = [](int faktKnih, int faktId, int prFaktKnih, int prFaktId, double ciastka, int idZaznamu = -1,
                     int cezKniha = 0, int uctId = 0, int prUctId = 0) {
        Uhrada u;
        u.cezKniha = cezKniha, u.faktKnih = faktKnih, u.faktId = faktId, u.prFaktKnih = prFaktKnih;
        u.prFaktId = prFaktId, u.idZaznamu = idZaznamu, u.ciastka = ciastka;
        u.uctId = uctId, u.prUctId = prUctId;
        return u;
    };
    const struct {
        const char* name;
        Uhrada u;
        // No value means that the entry pays no document. Invoice 20 starts at 40 + 1000 - 5 =
        // 1035, as entries 2 and 4 do not count, and invoice 30 at 150 - 7 = 143. Credit note 21
        // starts at 5 and credit note 31 at 7 + 3 = 10; each case adds its own amount.
        std::optional<std::pair<double, double>> expected; // total, paid
    } cases[] = {
        // The payment carried over (entry 3) pays it too; credit note 21
        // offset against it on its own side (entry 5) takes 5 off.
        {"received invoice paid by the bank", uhrada(50, 20, 0, 0, 10), std::pair{100.0, 1045.0}},
        {"the edited payment is not counted twice", uhrada(50, 20, 0, 0, 45, 1), std::pair{100.0, 1040.0}},
        {"received credit note against the invoice", uhrada(52, 21, 50, 20, 1), std::pair{30.0, 6.0}},
        {"issued invoice", uhrada(0, 0, 51, 30, 60), std::pair{200.0, 203.0}},
        {"issued credit note against the invoice", uhrada(51, 30, 53, 31, 2), std::pair{20.0, 12.0}},
        {"amount rounded to cents", uhrada(0, 0, 51, 30, 0.004), std::pair{200.0, 143.0}},
        {"made through an invoice book", uhrada(50, 20, 0, 0, 10, -1, 50), std::nullopt},
        {"made through book 53", uhrada(0, 0, 51, 30, 10, -1, 53), std::nullopt},
        {"a cash desk pays", uhrada(50, 20, 0, 0, 10, -1, 31), std::pair{100.0, 1045.0}},
        {"a debit 51 against the bank refunds it", uhrada(51, 30, 0, 0, 10, -1, 0, 0, 90), std::pair{200.0, 133.0}},
        {"a credit 50 against the bank refunds it", uhrada(0, 0, 50, 20, 10, -1, 0, 90, 0), std::pair{100.0, 1025.0}},
        {"a debit 51 against revenue posts it", uhrada(51, 30, 0, 0, 10, -1, 0, 0, 91), std::nullopt},
        {"no document", uhrada(0, 0, 0, 0, 10), std::nullopt},
        {"received book without a document", uhrada(50, 0, 0, 0, 10), std::nullopt},
        {"issued book without a document", uhrada(0, 0, 51, 0, 10), std::nullopt},
        {"received credit note refunded", uhrada(52, 21, 0, 0, 10), std::pair{30.0, 15.0}},
        {"issued credit note refunded", uhrada(0, 0, 53, 31, 4), std::pair{20.0, 14.0}},
        {"received credit note without a document", uhrada(52, 0, 0, 0, 10), std::nullopt},
        {"a debit 51 alone", uhrada(51, 30, 0, 0, 10), std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::optional<Preplatok> p = uhradaDokladu(db.conn(), k.u);
        ASSERT_EQ(p.has_value(), k.expected.has_value());
        if (!p)
            continue;
        EXPECT_DOUBLE_EQ(p->suma, k.expected->first);
        EXPECT_DOUBLE_EQ(p->uhradene, k.expected->second);
    }
}

// The question counts what the document's paid amount (Uhrada, kept by the
// year's triggers) counts, by the same rule: the payments carried from the
// closed year too, each entry rounded to the cent, and none of the entries
// the paid amount leaves out (made through an invoice book, without a
// journal book, without a book on the other side). A carried invoice of
// 1,000.00 with 400.00 paid in the closed year is paid 1,400.00 by a new
// payment of 1,000.00.
TEST_F(UctKnihaPravidlaTest, TheQuestionCountsWhatThePaidAmountCounts)
{
    faktura(20, 50, QStringLiteral("20"), {}, {}, 1000, 1000); // received, carried over
    faktura(21, 52, QStringLiteral("21"), {}, {}, -100, -100); // received credit note
    faktura(30, 51, QStringLiteral("30"), {}, {}, 1000, 1000); // issued, carried over
    faktura(31, 53, QStringLiteral("31"), {}, {}, -100, -100); // issued credit note
    // This writes the row itself instead of going through zaznam, because CezKniha has to be NULL
    // in one entry and the field in Zaznam is an int.
    const auto platba = [this](int id, QVariant faktKnih, QVariant faktId, QVariant prFaktKnih, QVariant prFaktId,
                               double ciastka, QVariant cezKniha, bool oldYear) {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Cislo, CezKniha, Dennik_FK, FaktKnih, Fakt_FK,"
                               " Pr_FaktKnih, Pr_Fakt_FK, Ciastka, OldYear, Datum) VALUES (?, 1, ?, 1, ?, ?, ?, ?, ?,"
                               " ?, '2024-01-10')"),
                {id, cezKniha, faktKnih, faktId, prFaktKnih, prFaktId, ciastka, oldYear ? 1 : 0});
    };
    platba(1, 50, 20, 0, 0, 250, 0, true);              // paid in the closed year, carried
    platba(2, 50, 20, 0, 0, 150, 0, true);              // paid in the closed year, carried
    // Two amounts of 33.333 rounded one by one make 66.66, whereas rounding their sum would make
    // 66.67. The pair shows up a rule that rounds at the wrong point.
    platba(3, 50, 20, 0, 0, 33.333, 0, false);          // each entry to the cent
    platba(4, 50, 20, 0, 0, 33.333, 0, false);
    platba(5, 50, 20, 0, 0, 1000, 50, false);           // made through its book: no payment
    platba(6, 50, 20, 0, 0, 1000, QVariant(), false);   // no journal book: no payment
    platba(7, 50, 20, QVariant(), QVariant(), 1000, 0, false); // no book on the other side
    platba(8, 52, 21, 50, 20, -5, 0, false);            // credit note set off against the invoice: 5 of it
    platba(9, 0, 0, 51, 30, 400, 0, true);              // carried receipt
    platba(10, 51, 30, 53, 31, -7, 0, false);           // invoice set off against the credit note: 7 of it
    platba(11, 0, 0, 53, 31, -30, 0, true);             // carried refund
    // The sum worked out from the entries is compared with the column the triggers maintain, for
    // one document of each invoice book. The two are separate implementations of one rule, so a
    // change to either has to be made in both.
    for (const int doklad : {20, 21, 30, 31}) {
        SCOPED_TRACE(doklad);
        const double uhrada =
            db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {doklad}).toDouble();
        EXPECT_EQ(uhradeneDokladu(db.conn(), doklad), std::optional<double>(uhrada));
    }
    // An unknown document gives no value, which a caller can tell from a document on which nothing
    // has been paid.
    EXPECT_EQ(uhradeneDokladu(db.conn(), 99), std::nullopt);

    // Invoice 20 stands at 250 + 150 + 33.33 + 33.33 + 5 = 471.66 before a case adds to it, so
    // 528.34 settles it to the cent. Editing entry 1 from 250 to 300 gives 521.66. Invoice 30
    // stands at 407 and credit note 31 at -37, which -80 takes to -117, past its total of -100.
    const struct {
        const char* name;
        // Filled by position: the book it is made through, the debit book and document, the credit
        // book and document, the entry id and the amount. Reordering the fields of Uhrada would
        // silently change these cases.
        Uhrada u;
        double uhradene;
        bool nadmerna;
    } pripady[] = {
        {"a new payment of the carried invoice", {0, 50, 20, 0, 0, -1, 1000}, 1471.66, true},
        {"what is left of it", {0, 50, 20, 0, 0, -1, 528.34}, 1000, false},
        {"a carried payment edited", {0, 50, 20, 0, 0, 1, 300}, 521.66, false},
        {"a new receipt of the carried issued invoice", {0, 0, 0, 51, 30, -1, 1000}, 1407, true},
        {"a new refund of the issued credit note", {0, 0, 0, 53, 31, -1, -80}, -117, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.name);
        const auto r = uhradaDokladu(db.conn(), p.u);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->uhradene, p.uhradene);
        EXPECT_EQ(r->nadmerna(), p.nadmerna);
    }
}

// Two set-offs of one issued invoice against two received ones: each pays
// its own received invoice, never the other's, though both name the issued
// one.
TEST_F(UctKnihaPravidlaTest, AnEntryOfTheCounterDocumentPaysNothingOfIt)
{
    faktura(20, 50, QStringLiteral("20"), {}, {}, 60, 60);   // received
    faktura(21, 50, QStringLiteral("21"), {}, {}, 60, 60);   // received
    faktura(30, 51, QStringLiteral("30"), {}, {}, 200, 200); // issued, set off against both
    // This entry pays invoice 21 and shares invoice 30 with the payment tested below. Were it
    // counted for invoice 20 by way of that shared document, the paid sum would be 120 of 60.
    Zaznam z{1};
    z.faktKnih = 50, z.faktId = 21, z.prFaktKnih = 51, z.prFaktId = 30, z.ciastka = 60;
    zaznam(z);
    Uhrada u;
    // Book 21 is not one of the invoice books 50 to 53, so the entry is judged as a payment. With
    // neither document past its total, the answer is about the received invoice.
    u.cezKniha = 21, u.faktKnih = 50, u.faktId = 20, u.prFaktKnih = 51, u.prFaktId = 30, u.ciastka = 60;
    std::optional<Preplatok> p = uhradaDokladu(db.conn(), u);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->dokladId, 20);
    EXPECT_DOUBLE_EQ(p->uhradene, 60);
    EXPECT_FALSE(p->nadmerna());
    // The issued one takes both: 120 of 200.
    u.ciastka = 60.01;
    p = uhradaDokladu(db.conn(), u);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->dokladId, 20);
    EXPECT_TRUE(p->nadmerna());
}

// What a saved offset sets off and no entry has posted yet counts as paid;
// an entry that posts the offset takes its part of that. A set-off names an
// invoice on each side: the issued one it takes past its total is the one
// asked about.
TEST_F(UctKnihaPravidlaTest, OffsetsNotPostedYetCountAndASetOffIsJudgedOnBothSides)
{
    faktura(30, 51, QStringLiteral("30"), {}, {}, 100, 100); // issued invoice
    faktura(20, 50, QStringLiteral("20"), {}, {}, 100, 100); // received invoice of the offset
    faktura(22, 50, QStringLiteral("22"), {}, {}, 100, 100); // another received invoice
    // One offset of 40 between invoices 30 and 20, with a line for each below. The test saves no
    // journal entry, so whatever is paid comes from this offset and from the payment being judged.
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav)"
                           " VALUES (1, '0000000001', 1, 40, 40)"));
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo,"
                           " Zapocitane, SumSDph) VALUES (1, 1, 30, 51, '30', 40, 100), (2, 1, 20, 50, '20', 40, 100)"));
    auto uhrada = [](int faktKnih, int faktId, int prFaktKnih, int prFaktId, double ciastka) {
        Uhrada u;
        u.cezKniha = 21, u.faktKnih = faktKnih, u.faktId = faktId, u.prFaktKnih = prFaktKnih;
        u.prFaktId = prFaktId, u.ciastka = ciastka;
        return u;
    };
    // The offset of 40 counts as paid until an entry posts it. A receipt of 60 for invoice 30
    // therefore reaches 100, while a set-off of 40 between the same pair uses the offset up and
    // leaves 40 paid, not 80. Posting 100 between them likewise gives 100 and not 140.
    const struct {
        const char* name;
        Uhrada u;
        // The document the answer is about. A set-off against invoice 22 is reported on that
        // invoice until the other side goes over: at 60.01, invoice 30 has 40 + 60.01 and becomes
        // the one named.
        int doklad;
        double uhradene;
        bool nadmerna;
    } cases[] = {
        {"a receipt for the invoice beside the offset", uhrada(0, 0, 51, 30, 60), 30, 100, false},
        {"a cent more", uhrada(0, 0, 51, 30, 60.01), 30, 100.01, true},
        {"the set-off that posts the offset", uhrada(50, 20, 51, 30, 40), 20, 40, false},
        {"posting more than the offset sets off", uhrada(50, 20, 51, 30, 100), 20, 100, false},
        {"a set-off against another invoice", uhrada(50, 22, 51, 30, 60), 22, 60, false},
        {"which takes the issued invoice past its total", uhrada(50, 22, 51, 30, 60.01), 30, 100.01, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Preplatok> p = uhradaDokladu(db.conn(), c.u);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->dokladId, c.doklad);
        EXPECT_DOUBLE_EQ(p->suma, 100);
        EXPECT_DOUBLE_EQ(p->uhradene, c.uhradene);
        EXPECT_EQ(p->nadmerna(), c.nadmerna);
    }
}

// One set-off of 100.00 posting both offsets of a pair (60.00 and 40.00) of
// invoices of 100.00 counts against both: the invoices are paid whole, not
// past their total; a cent more is asked about.
TEST_F(UctKnihaPravidlaTest, ASetOffPostingTwoOffsetsOfAPairCountsAgainstBoth)
{
    faktura(30, 51, QStringLiteral("30"), {}, {}, 100, 100);
    faktura(20, 50, QStringLiteral("20"), {}, {}, 100, 100);
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav)"
                           " VALUES (1, '1', 1, 60, 60), (2, '2', 1, 40, 40)"));
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                           " VALUES (1, 1, 30, 51, 60), (2, 1, 20, 50, 60), (3, 2, 30, 51, 40), (4, 2, 20, 50, 40)"));
    // The amount takes up both offsets, 60 and 40, so nothing remains pending and the paid sum
    // equals the amount itself. Using up just the first would leave the other 40 counted on top
    // and give 140.
    for (const double ciastka : {100.0, 100.01}) {
        SCOPED_TRACE(ciastka);
        Uhrada u;
        u.cezKniha = 21, u.faktKnih = 50, u.faktId = 20, u.prFaktKnih = 51, u.prFaktId = 30, u.ciastka = ciastka;
        const std::optional<Preplatok> p = uhradaDokladu(db.conn(), u);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->suma, 100);
        EXPECT_DOUBLE_EQ(p->uhradene, ciastka);
        EXPECT_EQ(p->nadmerna(), ciastka > 100);
    }
}

// A credit note's total is below zero: its refunds overpay it below that,
// and what is open on it stays below zero.
TEST_F(UctKnihaPravidlaTest, ACreditNoteIsOverpaidAndOpenBelowZero)
{
    // The comparison follows the sign of the total: -120.01 goes past -120, while -100 leaves -20
    // open. Once a document is overpaid its open sum is 0 and does not change sign.
    const struct {
        Preplatok p;
        bool nadmerna;
        double otvorena;
    } cases[] = {
        {{-120, -100}, false, -20},  {{-120, -120}, false, 0}, {{-120, -150}, true, 0},
        {{-120, -120.01}, true, 0},  {{-120, 0}, false, -120},
        {{100, 40}, false, 60},      {{100, 100.01}, true, 0}, {{0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.suma << " / " << c.p.uhradene);
        EXPECT_EQ(c.p.nadmerna(), c.nadmerna);
        EXPECT_DOUBLE_EQ(otvorenaSuma(c.p), c.otvorena);
    }
    EXPECT_EQ(textPreplatku({-120, -150}), QStringLiteral("Nadmerná úhrada Suma dokladu: -120.00 Uhradené: -150.00!!"));
}

TEST_F(UctKnihaPravidlaTest, OverpaymentText)
{
    // An empty text means there is nothing to ask, and that includes a document paid exactly. A
    // total of 0 is no exception to the rule: any payment on it, such as 5.50, is excessive.
    EXPECT_EQ(textPreplatku({100, 100}), QString());
    EXPECT_EQ(textPreplatku({100, 99.99}), QString());
    EXPECT_EQ(textPreplatku({0, 0}), QString());
    EXPECT_EQ(textPreplatku({100, 100.01}), QStringLiteral("Nadmerná úhrada Suma dokladu: 100.00 Uhradené: 100.01!!"));
    EXPECT_EQ(textPreplatku({0, 5.5}), QStringLiteral("Nadmerná úhrada Suma dokladu: 0.00 Uhradené: 5.50!!"));
}

// ---- pre-set postings and cost centres ------------------------------------------------------

TEST_F(UctKnihaPravidlaTest, PresetPostingAccountsAndDescription)
{
    ucet(1, QStringLiteral("518"), QStringLiteral("000"));
    ucet(2, QStringLiteral("321"), QStringLiteral("000"));
    // The three rows stand for a complete posting, one without a credit account, and one whose
    // references 7 and 8 have no account added by this test and which has no description.
    db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES"
                           " (1, 'NAK', 'Nákup služieb', 1, 2), (2, 'POL', 'Len MáDať', 1, NULL),"
                           " (3, 'BEZ', NULL, 7, 8)"));

    const std::optional<UctyPredkontacie> nak = uctyPredkontacie(db.conn(), QStringLiteral("NAK"));
    ASSERT_TRUE(nak);
    EXPECT_EQ(nak->maDatId, 1);
    EXPECT_EQ(nak->maDatSU, QStringLiteral("518"));
    EXPECT_EQ(nak->maDatAU, QStringLiteral("000"));
    EXPECT_EQ(nak->dalId, 2);
    EXPECT_EQ(nak->dalSU, QStringLiteral("321"));
    EXPECT_EQ(nak->dalAU, QStringLiteral("000"));
    EXPECT_EQ(nak->popis, QStringLiteral("Nákup služieb"));
    EXPECT_TRUE(nak->uplne());

    const std::optional<UctyPredkontacie> pol = uctyPredkontacie(db.conn(), QStringLiteral("POL"));
    ASSERT_TRUE(pol);
    EXPECT_EQ(pol->maDatSU, QStringLiteral("518"));
    // A missing account shows as id 0 and empty texts while the rest of the row is still returned,
    // so a caller has to ask uplne() before using both sides.
    EXPECT_EQ(pol->dalId, 0);
    EXPECT_TRUE(pol->dalSU.isEmpty());
    EXPECT_FALSE(pol->uplne());

    const std::optional<UctyPredkontacie> bez = uctyPredkontacie(db.conn(), QStringLiteral("BEZ"));
    // The type is found although neither of its accounts is, so an incomplete posting is told
    // apart from an unknown type, which gives no value at all. Its NULL description reads as an
    // empty text.
    ASSERT_TRUE(bez);
    EXPECT_FALSE(bez->uplne());
    EXPECT_EQ(bez->popis, QString());

    EXPECT_FALSE(uctyPredkontacie(db.conn(), QStringLiteral("XYZ")));
    // The type is matched with its case, unlike in the type-ahead list, which ignores case.
    EXPECT_FALSE(uctyPredkontacie(db.conn(), QStringLiteral("nak")));

    EXPECT_EQ(popisPredkontacie(db.conn(), QStringLiteral("NAK")), QStringLiteral("Nákup služieb"));
    // An existing type without a description gives an empty text, an unknown type gives no value.
    // The two must not be merged, or a mistyped type would look like one that merely lacks a
    // description.
    EXPECT_EQ(popisPredkontacie(db.conn(), QStringLiteral("BEZ")), QString());
    EXPECT_EQ(popisPredkontacie(db.conn(), QStringLiteral("XYZ")), std::nullopt);
}

TEST_F(UctKnihaPravidlaTest, CostCentreCode)
{
    db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (1, 'A1', 'Dielňa')"));
    // The result is the code itself when a cost centre has it and no value otherwise, so the call
    // serves as a check that the code exists. An empty code is not found either.
    EXPECT_EQ(kodHospStrediska(db.conn(), QStringLiteral("A1")), QStringLiteral("A1"));
    EXPECT_EQ(kodHospStrediska(db.conn(), QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(kodHospStrediska(db.conn(), QString()), std::nullopt);
}

TEST_F(UctKnihaPravidlaTest, TypeAheadListsByPrefix)
{
    // Inserted out of order and in mixed case, so that the expected lists depend on the
    // statement's own sorting. The three entries with % and _ are for the prefixes that contain
    // these characters.
    const char* typy[] = {"Ac", "AB2", "ab1", "b", "čistenie", "Čaj", "C", "50%", "50x", "5_y"};
    int id = 0;
    for (const char* t : typy)
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ) VALUES (?, ?)"), {++id, QString::fromUtf8(t)});
    const char* kody[] = {"š2", "A1", "Š1", "a2", "B"};
    id = 0;
    for (const char* k : kody)
        db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod) VALUES (?, ?)"), {++id, QString::fromUtf8(k)});

    // Case is ignored, for letters outside ASCII too, in matching and in sorting: byte order would
    // put AB2 before ab1. Accents do count, so c lists C but not Čaj. The characters % and _ stand
    // for themselves: 50% does not list 50x, and 5_ lists 5_y alone.
    const struct {
        const char* prefix;
        QStringList typy;
    } cases[] = {
        {"a", {"ab1", "AB2", "Ac"}},
        {"AB", {"ab1", "AB2"}},
        {"č", {"Čaj", "čistenie"}},
        {"Č", {"Čaj", "čistenie"}},
        {"c", {"C"}},
        {"50%", {"50%"}},
        {"5_", {"5_y"}},
        {"x", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.prefix);
        EXPECT_EQ(stlpecTyp(typyPredkontacieOd(QString::fromUtf8(k.prefix))), k.typy);
    }
    // The cost centre list follows the same rules: accents separate š from other letters, case
    // does not matter, and a lone % finds nothing instead of listing every code.
    EXPECT_EQ(stlpecTyp(kodyHospStrediskaOd(QStringLiteral("š"))), QStringList({"Š1", "š2"}));
    EXPECT_EQ(stlpecTyp(kodyHospStrediskaOd(QStringLiteral("A"))), QStringList({"A1", "a2"}));
    EXPECT_EQ(stlpecTyp(kodyHospStrediskaOd(QStringLiteral("%"))), QStringList());
}

} // namespace
