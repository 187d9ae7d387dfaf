// The unposted documents of one book and the invoices of one variable
// symbol, on one small year of invoices, cash documents and entries.
#include "SQLCommandU.h"

#include "DbQuery.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QVariant kNull;

// tbKnihFaktur rows; flags 0/1.
struct Invoice {
    int id;
    int book;
    const char* cislo;
    const char* varSymb;
    double sumSDph;
    int storno = 0;
    int zalohova = 0;
    int oldYear = 0;
};

const Invoice kInvoices[] = {
    // Received invoices of book 50 with the symbol VS100.
    {10, 50, "0000000010", "VS100", 100},  // posted; paid 60 and offset 40
    {11, 50, "0000000011", "VS100", 40},   // unposted; an offset alone
    {12, 50, "0000000012", "VS100", 100},  // posted in two entries; paid twice
    {13, 50, "0000000013", "VS100", 80},   // posted only on the debit side: unposted; unpaid
    {14, 50, "0000000014", "VS100", 10, 1},       // cancelled
    {15, 50, "0000000015", "VS100", 10, 0, 1},    // advance invoice
    {16, 50, "0000000016", "VS100", 10, 0, 0, 1}, // from the old year
    {17, 50, "0000000017", "VS999", 10},   // another symbol; named only beside a cash book
    // A received credit note.
    {20, 52, "0000000020", "VS200", -40},
    // Issued invoices of book 51.
    {30, 51, "0000000030", "VS300", 120}, // posted on the debit side
    {31, 51, "0000000031", "VS300", 50},  // posted only on the credit side: unposted
    {32, 51, "0000000032", "VS300", 70},  // its ID named beside a cash book: unposted
};

// tbPokladna rows.
struct CashDocument {
    int id;
    int book;
    bool prijem;
    const char* cislo;
    const char* ucel;
};

const CashDocument kCashDocuments[] = {
    {10, 31, true, "0000000001", "Tržba"},     // posted on the debit side
    {11, 31, false, "0000000002", "Nákup"},    // posted on the credit side
    {12, 31, true, "0000000003", "Vklad"},     // its ID is an invoice's named in a book-31 entry
    {13, 31, false, "0000000004", "Úhrada"},   // posted with that invoice
    {15, 31, false, "0000000005", "Poštovné"}, // posted in another journal
    {16, 31, false, "0000000006", "Známky"},   // named on the side it is paid on
    {14, 32, true, "0000000001", "Tržba 2"},   // posted in its own book 32
};

// tbUctovDennik rows; a book 0 is stored as the entry editor stores an empty
// one, an ID 0 stands for none.
struct Entry {
    int id;
    int journal;
    int cislo;
    int cezKniha;
    double ciastka;
    int faktKnih;
    const char* varSymb;
    int faktFk;
    int prFaktKnih;
    const char* prVarSymb;
    int prFaktFk;
};

const Entry kEntries[] = {
    // Own postings of the invoice books.
    {1, 50, 10, 50, 100, 0, "", 0, 50, "VS100", 10},
    {2, 50, 12, 50, 70, 0, "", 0, 50, "VS100", 12},
    {3, 50, 12, 50, 30, 0, "", 0, 50, "VS100", 12},
    {4, 50, 13, 50, 80, 50, "VS100", 13, 0, "", 0}, // the wrong side
    {5, 50, 17, 50, 10, 0, "", 0, 31, "", 17},      // ID 17 beside a cash book
    {6, 51, 30, 51, 120, 51, "VS300", 30, 0, "", 0},
    {7, 51, 31, 51, 50, 0, "", 0, 51, "VS300", 31}, // the wrong side
    {8, 51, 32, 51, 70, 31, "", 32, 0, "", 0},      // ID 32 beside a cash book
    // Payments and offsets through the bank journal 22.
    {9, 22, 1, 0, 60, 50, "VS100", 10, 0, "", 0},
    {10, 22, 2, 0, 40, 50, "VS100", 10, 52, "VS200", 20}, // credit note 20 offsets invoice 10
    {11, 22, 3, 0, 40, 50, "VS100", 11, 52, "VS200", 20}, // ... and invoice 11
    {12, 22, 4, 0, 30, 50, "VS100", 12, 0, "", 0},
    {13, 22, 5, 0, 20, 50, "VS100", 12, 0, "", 0},
    // Cash postings.
    {14, 31, 1, 31, 10, 31, "", 10, 0, "", 0},
    {15, 31, 2, 31, 11, 0, "", 0, 31, "", 11},
    {16, 31, 4, 31, 13, 51, "", 12, 31, "", 13}, // invoice ID 12 on the debit side, cash document 13 on the credit side
    {17, 77, 5, 0, 15, 0, "", 0, 31, "", 15},    // journal 77 is not the cash book's, yet posts it
    {19, 31, 6, 31, 16, 31, "", 16, 0, "", 0},   // an expense on the debit side: no posting
    {18, 32, 1, 32, 14, 32, "", 14, 0, "", 0},
};

QVariant orNull(int v)
{
    return v == 0 ? kNull : QVariant(v);
}

QVariant orNull(const char* v)
{
    return *v ? QVariant(QString::fromUtf8(v)) : kNull;
}

class UnpostedSqlTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        year.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, PocStav)"
                                 " VALUES (2, 'P02', 32, 'Pokladňa 2', 1, '0000000002', 0)"));
        for (const Invoice& i : kInvoices)
            year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, Popis, VarSymb,"
                                     " SumBezDph, SumaDph, SumSDph, Storno, Zalohova, OldYear, UctNaMesiac_FK)"
                                     " VALUES (?, ?, ?, '2024-03-04', ?, ?, ?, ?, ?, ?, ?, ?, 3)"),
                      {i.id, i.book, QString::fromLatin1(i.cislo), QStringLiteral("Faktúra %1").arg(i.id),
                       QString::fromLatin1(i.varSymb), i.sumSDph / 1.2, i.sumSDph - i.sumSDph / 1.2, i.sumSDph,
                       i.storno, i.zalohova, i.oldYear});
        for (const CashDocument& d : kCashDocuments)
            year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav,"
                                     " SumaBezDph, SumaDph, SumSDph, UctNaMesiac_FK)"
                                     " VALUES (?, ?, ?, ?, ?, '2024-03-05', 10, 2, 12, 3)"),
                      {d.id, d.book, d.prijem ? 1 : 0, QString::fromLatin1(d.cislo), QString::fromUtf8(d.ucel)});
        for (const Entry& e : kEntries)
            year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, CezKniha, Ciastka,"
                                     " FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, OldYear,"
                                     " UctNaMesiac_FK) VALUES (?, ?, ?, '2024-03-06', ?, ?, ?, ?, ?, ?, ?, ?, 0, 3)"),
                      {e.id, e.journal, e.cislo, e.cezKniha, e.ciastka, e.faktKnih, orNull(e.varSymb),
                       orNull(e.faktFk), e.prFaktKnih, orNull(e.prVarSymb), orNull(e.prFaktFk)});
    }

    QList<QVariantMap> rows(const db::Statement& st) { return year.rows(st); }

    // The IDs a list gives, in its order.
    QList<int> ids(const db::Statement& st)
    {
        QList<int> out;
        for (const QVariantMap& r : rows(st))
            out << r.value(QStringLiteral("ID")).toInt();
        return out;
    }

    int count(const db::Statement& st)
    {
        const QList<QVariantMap> r = rows(st);
        EXPECT_EQ(r.size(), 1);
        return r.value(0).value(QStringLiteral("num")).toInt();
    }

    // The row of one ID.
    static QVariantMap byId(const QList<QVariantMap>& list, int id)
    {
        for (const QVariantMap& r : list)
            if (r.value(QStringLiteral("ID")).toInt() == id)
                return r;
        return {};
    }
};

QList<int> list(std::initializer_list<int> v)
{
    return QList<int>(v);
}

} // namespace

// ---- unposted cash documents ------------------------------------------------------

TEST_F(UnpostedSqlTest, CashDocumentsOfTheBookThatNoEntryPosts)
{
    struct Case {
        const char* book;
        QList<int> ids;
    };
    const Case cases[] = {
        // 10 and 11 are posted; 13 too, beside invoice ID 12, which does not
        // hide cash document 12; 15 is posted in journal 77; 16 is named on
        // the debit side, where an expense is paid, not posted.
        {"31", list({12, 16})},
        {"32", list({})},
        {"33", list({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const QString book = QString::fromLatin1(c.book);
        EXPECT_EQ(ids(sql.getNezauctovaneUdajePokladna(book)), c.ids);
        EXPECT_EQ(count(sql.getNezauctovaneUdajePokladnaCount(book)), c.ids.size());
    }

    const QList<QVariantMap> docs = rows(sql.getNezauctovaneUdajePokladna(QStringLiteral("31")));
    ASSERT_EQ(docs.size(), 2);
    const QVariantMap receipt = byId(docs, 12);
    EXPECT_EQ(receipt.value(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(receipt.value(QStringLiteral("VarSymb")).toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(receipt.value(QStringLiteral("DatumZaknihovania")).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(receipt.value(QStringLiteral("CUD")).toString(), QStringLiteral("P01"));
    EXPECT_EQ(receipt.value(QStringLiteral("Popis")).toString(), QStringLiteral("Vklad"));
    EXPECT_EQ(receipt.value(QStringLiteral("SumBezDph")).toString(), QStringLiteral("10.00"));
    EXPECT_EQ(receipt.value(QStringLiteral("SumaDph")).toString(), QStringLiteral("2.00"));
    EXPECT_EQ(receipt.value(QStringLiteral("pklPV")).toString(), QStringLiteral("P"));
    EXPECT_EQ(byId(docs, 16).value(QStringLiteral("pklPV")).toString(), QStringLiteral("V"));
}

// ---- unposted invoices ------------------------------------------------------------

TEST_F(UnpostedSqlTest, InvoicesThatNoEntryOfTheirJournalPostsOnTheirSide)
{
    struct Case {
        const char* book;
        QList<int> ids;
    };
    const Case cases[] = {
        // 10 and 12 are posted on the credit side; 13 only on the debit side;
        // 14 is cancelled; advance (15) and old-year (16) invoices stay; 17
        // is named beside a cash book only.
        {"50", list({11, 13, 15, 16, 17})},
        {"51", list({31, 32})}, // 30 posted on the debit side
        {"52", list({20})},     // offsets in the bank journal do not post it
        {"53", list({})},
        {"050", list({11, 13, 15, 16, 17})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const QString book = QString::fromLatin1(c.book);
        const db::Statement listed = sql.getNezauctovaneUdajeKnihaFaktur(book, QStringLiteral("FaP"));
        ASSERT_FALSE(listed.sql.isEmpty());
        EXPECT_EQ(ids(listed), c.ids);
        const db::Statement counted = sql.getNezauctovaneUdajeKnihaFakturCount(book);
        ASSERT_FALSE(counted.sql.isEmpty());
        EXPECT_EQ(count(counted), c.ids.size());
    }

    const QList<QVariantMap> invoices = rows(sql.getNezauctovaneUdajeKnihaFaktur(QStringLiteral("51"), QString()));
    const QVariantMap row = byId(invoices, 31);
    EXPECT_EQ(row.value(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000031"));
    EXPECT_EQ(row.value(QStringLiteral("DatumZaknihovania")).toString(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(row.value(QStringLiteral("CUD")).toString(), QStringLiteral("FaV"));
    EXPECT_EQ(row.value(QStringLiteral("Popis")).toString(), QStringLiteral("Faktúra 31"));
    EXPECT_EQ(row.value(QStringLiteral("VarSymb")).toString(), QStringLiteral("VS300"));
    EXPECT_EQ(row.value(QStringLiteral("SumBezDph")).toString(), QStringLiteral("41.67"));
    EXPECT_EQ(row.value(QStringLiteral("SumaDph")).toString(), QStringLiteral("8.33"));
    EXPECT_EQ(row.value(QStringLiteral("pklPV")).toString(), QString());
    EXPECT_EQ(byId(rows(sql.getNezauctovaneUdajeKnihaFaktur(QStringLiteral("52"), QString())), 20)
                  .value(QStringLiteral("CUD")).toString(),
              QStringLiteral("DoP"));
}

TEST_F(UnpostedSqlTest, AnyOtherBookGivesAnEmptyStatement)
{
    for (const char* book : {"31", "54", "0", "77"}) {
        SCOPED_TRACE(book);
        const QString b = QString::fromLatin1(book);
        const db::Statement listed = sql.getNezauctovaneUdajeKnihaFaktur(b, QString());
        EXPECT_TRUE(listed.sql.isEmpty());
        EXPECT_FALSE(listed.hasValues());
        const db::Statement counted = sql.getNezauctovaneUdajeKnihaFakturCount(b);
        EXPECT_TRUE(counted.sql.isEmpty());
        EXPECT_FALSE(counted.hasValues());
    }
}

// ---- invoices with one variable symbol ------------------------------------------------

TEST_F(UnpostedSqlTest, VariableSymbolQueriesLeaveOutCancelledAdvanceAndOldYearInvoices)
{
    using Query = std::function<db::Statement(const QString&, const QString&)>;
    const struct {
        const char* name;
        Query query;
        const char* book;
        const char* varSymb;
        QList<int> ids;
    } cases[] = {
        {"plain", [&](const QString& b, const QString& v) { return sql.getKnihaFakturSameVarSymb(b, v); }, "50", "VS100",
         list({10, 11, 12, 13})},
        {"5052", [&](const QString& b, const QString& v) { return sql.get5052KnihaFakturSameVarSymb(b, v); }, "50",
         "VS100", list({10, 11, 12, 13})},
        {"5153", [&](const QString& b, const QString& v) { return sql.get5153KnihaFakturSameVarSymb(b, v); }, "50",
         "VS100", list({10, 11, 12, 13})},
        {"plain 51", [&](const QString& b, const QString& v) { return sql.getKnihaFakturSameVarSymb(b, v); }, "51",
         "VS300", list({30, 31, 32})},
        {"5153 51", [&](const QString& b, const QString& v) { return sql.get5153KnihaFakturSameVarSymb(b, v); }, "51",
         "VS300", list({30, 31, 32})},
        {"another book", [&](const QString& b, const QString& v) { return sql.get5052KnihaFakturSameVarSymb(b, v); },
         "52", "VS100", list({})},
        {"no such symbol", [&](const QString& b, const QString& v) { return sql.getKnihaFakturSameVarSymb(b, v); },
         "50", "O'Neil", list({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.query(QString::fromLatin1(c.book), QString::fromLatin1(c.varSymb))), c.ids);
    }

    // The plain query shows no amounts posted or paid.
    for (const QVariantMap& r : rows(sql.getKnihaFakturSameVarSymb(QStringLiteral("50"), QStringLiteral("VS100")))) {
        EXPECT_EQ(r.value(QStringLiteral("Ciastka")), QVariant(QString()));
        EXPECT_EQ(r.value(QStringLiteral("Uhrada")), QVariant(QString()));
        EXPECT_EQ(r.value(QStringLiteral("CUD")).toString(), QStringLiteral("FaP"));
    }
}

TEST_F(UnpostedSqlTest, ReceivedInvoicesShowWhatIsPostedAndPaidOneRowEach)
{
    const QList<QVariantMap> got = rows(sql.get5052KnihaFakturSameVarSymb(QStringLiteral("50"), QStringLiteral("VS100")));
    ASSERT_EQ(got.size(), 4);
    const struct {
        int id;
        QVariant sumSDph;
        QVariant ciastka;
        QVariant uhrada;
    } cases[] = {
        {10, QStringLiteral("100.00"), QStringLiteral("100.00"), QStringLiteral("100.00")}, // payment 60 + offset 40
        {11, QStringLiteral("40.00"), kNull, QStringLiteral("40.00")},                      // an offset alone
        {12, QStringLiteral("100.00"), QStringLiteral("100.00"), QStringLiteral("50.00")},  // two entries, two payments
        {13, QStringLiteral("80.00"), kNull, kNull},                                        // neither
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QVariantMap r = byId(got, c.id);
        EXPECT_EQ(r.value(QStringLiteral("SumSDph")), c.sumSDph);
        EXPECT_EQ(r.value(QStringLiteral("Ciastka")), c.ciastka);
        EXPECT_EQ(r.value(QStringLiteral("Uhrada")), c.uhrada) << r.value(QStringLiteral("Uhrada")).toString().toStdString();
        EXPECT_EQ(r.value(QStringLiteral("Cislo")).toString(), QStringLiteral("00000000%1").arg(c.id));
        EXPECT_EQ(r.value(QStringLiteral("pklPV")).toString(), QString());
    }
    // The credit note sees the offset entries, which name it on its own
    // side, as what was paid of it, against the amounts.
    const QList<QVariantMap> note = rows(sql.get5052KnihaFakturSameVarSymb(QStringLiteral("52"), QStringLiteral("VS200")));
    ASSERT_EQ(note.size(), 1);
    EXPECT_EQ(note.at(0).value(QStringLiteral("Uhrada")), QVariant(QStringLiteral("-80.00")));
    EXPECT_EQ(note.at(0).value(QStringLiteral("SumSDph")), QVariant(QStringLiteral("-40.00")));
    EXPECT_EQ(note.at(0).value(QStringLiteral("CUD")), QVariant(QStringLiteral("DoP")));
}

TEST_F(UnpostedSqlTest, IssuedInvoicesShowWhatIsPostedOnTheDebitSide)
{
    const QList<QVariantMap> got = rows(sql.get5153KnihaFakturSameVarSymb(QStringLiteral("51"), QStringLiteral("VS300")));
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(byId(got, 30).value(QStringLiteral("Ciastka")), QVariant(QStringLiteral("120.00")));
    EXPECT_EQ(byId(got, 31).value(QStringLiteral("Ciastka")), kNull); // credit side only
    EXPECT_EQ(byId(got, 32).value(QStringLiteral("Ciastka")), kNull); // beside a cash book
    for (const QVariantMap& r : got) {
        EXPECT_EQ(r.value(QStringLiteral("Uhrada")), QVariant(QString()));
        EXPECT_EQ(r.value(QStringLiteral("CUD")).toString(), QStringLiteral("FaV"));
    }
}

// ---- safe form ---------------------------------------------------------------------------

TEST_F(UnpostedSqlTest, BooksThatAreNoWholeNumberAreRefusedAndSymbolsAreBound)
{
    for (const char* text : {"", "x", "50.5", "1 OR 1=1", "50; DROP TABLE tbKnihFaktur"}) {
        SCOPED_TRACE(text);
        const QString bad = QString::fromLatin1(text);
        const std::function<void()> calls[] = {
            [&] { sql.getNezauctovaneUdajePokladna(bad); },
            [&] { sql.getNezauctovaneUdajePokladnaCount(bad); },
            [&] { sql.getNezauctovaneUdajeKnihaFaktur(bad, QString()); },
            [&] { sql.getNezauctovaneUdajeKnihaFakturCount(bad); },
            [&] { sql.getKnihaFakturSameVarSymb(bad, QStringLiteral("VS100")); },
            [&] { sql.get5052KnihaFakturSameVarSymb(bad, QStringLiteral("VS100")); },
            [&] { sql.get5153KnihaFakturSameVarSymb(bad, QStringLiteral("VS100")); },
        };
        int i = 0;
        for (const auto& call : calls)
            EXPECT_THROW(call(), platform::ConvertError) << "call " << i++;
    }

    const QString tricky = QStringLiteral("VS100' OR '1'='1");
    const db::Statement statements[] = {
        sql.getNezauctovaneUdajePokladna(QStringLiteral("31")),
        sql.getNezauctovaneUdajePokladnaCount(QStringLiteral("31")),
        sql.getNezauctovaneUdajeKnihaFaktur(QStringLiteral("50"), tricky),
        sql.getNezauctovaneUdajeKnihaFakturCount(QStringLiteral("53")),
        sql.getKnihaFakturSameVarSymb(QStringLiteral("50"), tricky),
        sql.get5052KnihaFakturSameVarSymb(QStringLiteral("50"), tricky),
        sql.get5153KnihaFakturSameVarSymb(QStringLiteral("51"), tricky),
    };
    for (const db::Statement& st : statements) {
        SCOPED_TRACE(st.sql.toStdString());
        EXPECT_FALSE(st.sql.contains(QStringLiteral("VS100")));
        db::Query q;
        ASSERT_NO_THROW(q.prepare(year.conn(), st.sql));
        EXPECT_EQ(q.parameterCount(), st.positional.size());
    }
    EXPECT_TRUE(rows(sql.get5052KnihaFakturSameVarSymb(QStringLiteral("50"), tricky)).isEmpty());
}
