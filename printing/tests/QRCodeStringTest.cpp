// The PAY by square payment string: the reference strings read back, our
// strings decoded strictly to their record, the setters' checks and
// messages, the error dialog, the log and the settings file.
#include "QRCodeStringU.h"

#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "TempProgramFolder.h"
#include "TextFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Every builder in these tests starts from this account number. The setter accepts it, so a
// refusal seen in a test comes from the value that the test itself puts in.
const QString kIban = QStringLiteral("SK3112000000198742637541");

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// The file is read from the source tree. A missing file only fails the expectation here and yields
// an empty array, so callers need a check of their own that would notice an empty set, such as the
// size check or the count of cut streams.
QJsonArray referenceVectors()
{
    QFile f(QStringLiteral(MARLIT_SOURCE_DIR "/printing/tests/data/paybysquare_test_vectors.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("vectors")).toArray();
}

// The 19 fields a string must give back.
struct Fields {
    // The amount and the due date are expectations only: stringOf does not pass them on. A test
    // that asks for another sum must also set the amount text here, in the form the record gives
    // it, for example "12.5" for 12.50.
    QString amount = QStringLiteral("100");
    QString dueDate;
    QString vs, ks, ss, note;
    QString iban = kIban;
    QString bic;
    QString name = QStringLiteral("Firma s.r.o.");
    QString addr1, addr2;

    // The position in this list is the field's index in the decoded record. Tests rely on it when
    // they read value(3) for the amount, value(4) for the currency and value(5) for the due date.
    QStringList list() const
    {
        // The fixed entries are what the builder writes on every call: an empty invoice ID and
        // originator's reference, one payment, payment option 1, one bank account and neither of
        // the two extensions.
        return {QString(), "1", "1", amount, "EUR", dueDate, vs, ks, ss, QString(), note, "1", iban, bic, "0", "0",
                name, addr1, addr2};
    }
};

// The switches in the qrcode namespace are shared by the whole process, so they are reset both
// before and after each test. Without that, a dialog ticked in one test would silence the boxes
// that another one counts.
class QRCodeStringTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        qrcode::SilentMode = false;
        qrcode::SaveToLog = false;
        qrcode::ApiBySquare = 0;
    }
    void TearDown() override
    {
        qrcode::SilentMode = false;
        qrcode::SaveToLog = false;
        qrcode::ApiBySquare = 0;
        // The log test installs a fixed clock in the global instance. It is taken away here, after
        // every test, so that it goes even when an assertion ends that test early.
        CGlobalVar::instance().setDateTimeClock({});
    }

    // A string that decodes strictly to fields, framed as the standard asks.
    static void expectDecodesTo(const QString& text, const QStringList& fields)
    {
        // An ASSERT leaves only this helper, not the test that called it. That is enough to keep
        // the code below from reading an empty optional, but the caller goes on with its next
        // case.
        ASSERT_FALSE(text.isEmpty());
        // The string opens with two header bytes, both zero here. Base32 takes 5 bits per
        // character, so the first three characters cover 15 of those 16 zero bits and must each be
        // 0. The fourth already mixes in bits of the length.
        EXPECT_TRUE(text.startsWith(QLatin1String("000"))) << text.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-V]+$")).match(text).hasMatch()) << text.toStdString();
        const auto d = paybysquare::decode(text);
        ASSERT_TRUE(d.has_value()) << text.toStdString();
        EXPECT_EQ(d->bySquareType, 0);
        EXPECT_EQ(d->version, 0);
        EXPECT_EQ(d->documentType, 0);
        EXPECT_TRUE(d->crcOk);
        EXPECT_EQ(d->fields, fields);
        EXPECT_EQ(d->record, fields.join(QLatin1Char('\t')).toUtf8());
        // The length in the header covers the 4 checksum bytes and the record as they were before
        // compression. It counts UTF-8 bytes, so a letter with a diacritic adds 2.
        EXPECT_EQ(d->length, d->record.size() + 4);
    }

    // Collects the boxes that would have been shown. gtest builds a new fixture object for each
    // test, so the list starts empty every time.
    ui::ScriptedMessages messages;
};

// A builder whose compression fails, as any failure while building would.
class FailingQROffline : public TQROffline {
public:
    using TQROffline::TQROffline;

protected:
    // Throws in place of the compression step, after the values have passed their checks. The text
    // must come back to the user behind the prefix "Exception: ", which the dialog, collector and
    // log tests look for.
    QByteArray compress(QByteArrayView) const override
    {
        throw platform::PlainException(QStringLiteral("Kompresia zlyhala."));
    }
};

// Without a reporter the failure goes to the error dialog, with one it goes to the collector. The
// flag marks the string as a test one, whose dialog appears even in silent mode.
QString failingString(QRCodeReporter* reporter = nullptr, bool test = false)
{
    // The account, amount and name are all valid. A refused value would end the build before
    // compress is reached, and the failure under test would never happen.
    FailingQROffline q(kIban, 10, reporter);
    q.setSkusobny(test);
    q.setPrijemca(QStringLiteral("Firma"));
    return q.getQRString();
}

// The invoice prints' call with the given values.
QString stringOf(const Fields& f, QRCodeReporter* reporter = nullptr, const QString& sum = QStringLiteral("100"))
{
    // The due date is a fixed text although the expected record leaves that field empty, so every
    // test that compares a whole record also proves that the date is dropped.
    return GetQrCodStr(f.iban, f.bic, sum, QStringLiteral("31.03.2025"), f.vs, f.ks, f.ss, f.note, f.name, f.addr1,
                       f.addr2, reporter);
}

} // namespace

// ---- reading strings ------------------------------------------------------------------

TEST_F(QRCodeStringTest, ReferenceStringsDecodeToTheirFields)
{
    const QJsonArray vectors = referenceVectors();
    // This has to stop the test rather than just fail it, because the entries at 5 and 6 are read
    // by index at the end.
    ASSERT_EQ(vectors.size(), 7);
    QList<QByteArray> records;
    for (const QJsonValue& v : vectors) {
        const QJsonObject o = v.toObject();
        const QString qr = o.value("qr").toString();
        SCOPED_TRACE(qr.toStdString());
        const auto d = paybysquare::decode(qr);
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(d->crcOk);
        EXPECT_EQ(d->bySquareType, 0);
        EXPECT_EQ(d->version, 0);
        EXPECT_EQ(d->length, o.value("uncompressed_length").toInt());
        const QJsonObject fields = o.value("fields").toObject();
        // The order is spelled out because QJsonObject keeps its keys sorted, not in the order of
        // the file. A key absent from the file would read as an empty text, the same as an empty
        // field.
        const QStringList order{"InvoiceID", "Payments", "PaymentOptions", "Amount", "CurrencyCode",
                                "PaymentDueDate", "VariableSymbol", "ConstantSymbol", "SpecificSymbol",
                                "OriginatorsReferenceInformation", "PaymentNote", "BankAccounts", "IBAN", "BIC",
                                "StandingOrderExt", "DirectDebitExt", "BeneficiaryName",
                                "BeneficiaryAddressLine1", "BeneficiaryAddressLine2"};
        QStringList expected;
        for (const QString& key : order)
            expected << fields.value(key).toString();
        EXPECT_EQ(d->fields, expected);
        EXPECT_EQ(QString::fromUtf8(d->record), o.value("tab_separated_payload").toString());
        // The assertion above ends the test at the first string that cannot be read, so the index
        // in this list still matches the index in the vectors.
        records << d->record;
    }
    // Two encoders, one record.
    EXPECT_NE(vectors[5].toObject().value("qr").toString(), vectors[6].toObject().value("qr").toString());
    // Compressed bytes may differ between encoders for the same input. This is why our own strings
    // are judged by the record they decode to and never compared with a reference string.
    EXPECT_EQ(records[5], records[6]);
}

TEST_F(QRCodeStringTest, ChecksumAndBase32HexOfKnownValues)
{
    // The nine digits and this result are the customary check of the CRC-32 used by zlib. Another
    // polynomial, start value or bit order would give a different number.
    EXPECT_EQ(paybysquare::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(paybysquare::crc32(""), 0u);

    // These are the standard's own examples with the padding left off. For "f", 0x66 is 01100110:
    // the first five bits give 12, which is C, and the remaining 110 filled with zeros to 11000
    // gives 24, which is O.
    const QList<QPair<QByteArray, QString>> cases{{"", ""},          {"f", "CO"},           {"fo", "CPNG"},
                                                  {"foo", "CPNMU"},  {"foob", "CPNMUOG"},   {"fooba", "CPNMUOJ1"},
                                                  {"foobar", "CPNMUOJ1E8"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(paybysquare::toBase32Hex(bytes), text) << bytes.constData();
        EXPECT_EQ(paybysquare::fromBase32Hex(text), std::optional<QByteArray>(bytes)) << bytes.constData();
    }
    // Reading is strict: padding, small letters, blanks and W, the first letter after the
    // alphabet's last sign V, are each refused instead of being skipped or corrected.
    for (const char* bad : {"CO=", "co", "CW", "C O"})
        EXPECT_FALSE(paybysquare::fromBase32Hex(QString::fromLatin1(bad)).has_value()) << bad;
}

// A stream whose trailing zero bytes are cut gives readers that take only
// the string's bytes fewer bytes than its length: such strings are refused,
// and the builder's own strings keep the stream whole.
TEST_F(QRCodeStringTest, CutStreamsAreRefusedAndOursAreWhole)
{
    // Counts the streams that end in a zero byte. If none did, the refusal below would never be
    // exercised and the test would pass without showing anything, so the count is checked at the
    // end.
    int cutStreams = 0;
    for (const QJsonValue& v : referenceVectors()) {
        const QByteArray record = v.toObject().value("tab_separated_payload").toString().toUtf8();
        QByteArray withCrc;
        const quint32 crc = paybysquare::crc32(record);
        // The checksum goes in front of the record with its lowest byte first: 0xCBF43926 would be
        // written as 26 39 F4 CB. It is compressed together with the record.
        for (int i = 0; i < 4; ++i)
            withCrc += char((crc >> (8 * i)) & 0xFF);
        withCrc += record;
        const QByteArray stream = paybysquare::compress(withCrc);
        // Builds the string around a stream: two zero bytes, then the uncompressed length, low
        // byte first, so 300 becomes 2C 01. The length comes from withCrc and not from the body,
        // so a cut stream still announces the full length.
        const auto frame = [&](QByteArray body) {
            // The explicit size is needed. Read as a C string, the literal would end at its first
            // zero byte and the header would be lost.
            QByteArray out("\0\0", 2);
            out += char(withCrc.size() & 0xFF);
            out += char(withCrc.size() >> 8);
            return paybysquare::toBase32Hex(out + body);
        };
        const auto whole = paybysquare::decode(frame(stream));
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->record, record);
        if (!stream.endsWith('\0'))
            continue;
        ++cutStreams;
        QByteArray cut = stream;
        while (cut.endsWith('\0'))
            cut.chop(1);
        EXPECT_FALSE(paybysquare::decode(frame(cut)).has_value());
    }
    EXPECT_GE(cutStreams, 1) << "no record of the set shows the cut";

    // A string that lost its last characters is no string either.
    const QString ours = stringOf(Fields{});
    ASSERT_FALSE(ours.isEmpty());
    // Two characters hold 10 bits, of which at most 4 are filling, so the last byte of the stream
    // is damaged whatever its length.
    EXPECT_FALSE(paybysquare::decode(ours.chopped(2)).has_value());
}

TEST_F(QRCodeStringTest, StringsDecodeStrictlyToTheirRecord)
{
    struct Case {
        const char* what;
        Fields given;
        std::function<void(Fields&)> expected; // what the record carries instead
    };
    // The constant symbol is given with three digits and is expected back with four, since the
    // setter fills it with leading zeros: 308 becomes 0308.
    Fields slovak;
    slovak.name = s("Ľubomír Šťastný – Žilina, s.r.o.");
    slovak.addr1 = s("Námestie SNP 1");
    slovak.addr2 = s("010 01 Žilina");
    slovak.note = s("Úhrada faktúry č. 2025/ôsma");
    slovak.vs = "2025001";
    slovak.ks = "308";
    slovak.ss = "42";
    slovak.bic = "TATRSKBX";
    Fields longNote;
    // The note has 140 characters but 141 bytes, as the last letter takes two in UTF-8. A limit
    // that counted bytes would refuse it.
    longNote.note = QString(139, QLatin1Char('x')) + s("ž");
    Fields bare;
    // The record separates its fields with tabs, so a tab kept inside a value would push all later
    // fields one place on. The builder turns it into a blank.
    Fields tab;
    tab.name = "Firma\tA";
    tab.addr1 = "Ulica\t1";
    Fields foreign;
    foreign.iban = "FR1420041010050500013M02606";
    foreign.bic = "BNPAFRPPXXX";

    const QList<Case> cases{
        {"Slovak letters", slovak, [](Fields& f) { f.ks = "0308"; }},
        {"a note of 140 characters", longNote, {}},
        {"every optional field empty", bare, {}},
        {"tabs inside values", tab,
         [](Fields& f) {
             f.name = "Firma A";
             f.addr1 = "Ulica 1";
         }},
        {"an IBAN longer than 24", foreign, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRCodeCollector reports;
        const QString text = stringOf(c.given, &reports);
        EXPECT_TRUE(reports.messages.isEmpty()) << reports.messages.join("|").toStdString();
        Fields expected = c.given;
        // An empty function means that the record carries the values just as they were given. It
        // has to be tested first, since calling an empty std::function throws.
        if (c.expected)
            c.expected(expected);
        expectDecodesTo(text, expected.list());
    }
}

TEST_F(QRCodeStringTest, StringsAreBuiltOnSeveralThreadsAtOnce)
{
    // The slots exist before the first thread starts and each thread writes only its own, so no
    // lock is needed. Growing the vector while the threads run would move the slots under them.
    std::vector<QString> results(4); // one slot per thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&results, t] {
            QRCodeCollector reports;
            Fields f;
            QString last;
            for (int i = 0; i < 50; ++i) {
                // The ranges do not overlap: thread 0 uses 0 to 49, thread 3 uses 3000 to 3049. A
                // string mixed up between two threads would therefore show a wrong variable
                // symbol.
                f.vs = QString::number(t * 1000 + i);
                last = stringOf(f, &reports);
                // A thread that meets an empty string or a report stops and leaves its slot empty.
                // The check for an empty text after the join then fails for it, so no assertion is
                // needed inside the threads.
                if (last.isEmpty() || !reports.messages.isEmpty())
                    return;
            }
            results[t] = last;
        });
    // The results may be read only after all threads have ended, and destroying a thread that is
    // still joinable would end the program.
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t) {
        Fields f;
        f.vs = QString::number(t * 1000 + 49);
        expectDecodesTo(results[t], f.list());
    }
}

// ---- the record's fields --------------------------------------------------------------

TEST_F(QRCodeStringTest, AmountCurrencyAndDueDateFields)
{
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double and must still be written as 0.3. The
    // last value would turn into 1.23457e+06 with Qt's default of six significant digits.
    const QList<QPair<double, QString>> amounts{{100, "100"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {1234567.89, "1234567.89"}};
    for (const auto& [amount, text] : amounts) {
        QRCodeCollector reports;
        TQROffline q(kIban, amount, &reports);
        q.setPrijemca("Firma");
        const auto d = paybysquare::decode(q.getQRString());
        ASSERT_TRUE(d.has_value()) << text.toStdString();
        EXPECT_EQ(d->fields.value(3), text);
    }

    QRCodeCollector reports;
    TQROffline czk(kIban, 10, &reports);
    czk.setPrijemca("Firma");
    czk.setMena(TCurrency::CZK);
    auto d = paybysquare::decode(czk.getQRString());
    ASSERT_TRUE(d.has_value());
    // The record names EUR whatever currency was set on the builder, and the due date stays empty
    // until setDatSplatnosti is called.
    EXPECT_EQ(d->fields.value(4), "EUR");
    EXPECT_EQ(d->fields.value(5), "");

    TQROffline dated(kIban, 10, &reports);
    dated.setPrijemca("Firma");
    dated.setDatSplatnosti(QDate(2025, 3, 31));
    d = paybysquare::decode(dated.getQRString());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->fields.value(5), "20250331");
    EXPECT_EQ(dated.getAdresa(), "offline");

    // The prints pass a due date that is never used.
    d = paybysquare::decode(stringOf(Fields{}, &reports));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->fields.value(5), "");
    EXPECT_TRUE(reports.messages.isEmpty());
}

TEST_F(QRCodeStringTest, SecondReadGivesTheFirstString)
{
    QRCodeCollector reports;
    TQROffline q(kIban, 10, &reports);
    q.setPrijemca("Firma");
    const QString first = q.getQRString();
    ASSERT_FALSE(first.isEmpty());
    // The first successful read fixes the string, so these later values, valid in themselves,
    // change nothing. All setters must be called before the first read, and another payment needs
    // another builder.
    q.setVarSymb("123");
    q.setAmount(20);
    EXPECT_EQ(q.getQRString(), first);
}

TEST_F(QRCodeStringTest, AmountTextIsReadAsADecimalWithAPoint)
{
    // The text is rounded half up to two places as a decimal. The double nearest to 1.005 lies
    // slightly below it and would round to 1, so the expected 1.01 shows that the rounding does
    // not go through binary. Setting the double 1.005 directly is refused instead, as the limits
    // test shows.
    const QList<QPair<QString, QString>> good{{"12.50", "12.5"}, {"1.005", "1.01"}, {" 100 ", "100"}, {"0.015", "0.02"}};
    for (const auto& [text, field] : good) {
        QRCodeCollector reports;
        const auto d = paybysquare::decode(stringOf(Fields{}, &reports, text));
        ASSERT_TRUE(d.has_value()) << text.toStdString();
        EXPECT_EQ(d->fields.value(3), field) << text.toStdString();
    }
    // An unreadable amount leaves as an exception to the caller and never reaches the reporter,
    // unlike a refused value. Callers of GetQrCodStr must be ready for both.
    for (const char* bad : {"12,50", "abc", "", "1.2.3"}) {
        QRCodeCollector reports;
        EXPECT_THROW(stringOf(Fields{}, &reports, QString::fromLatin1(bad)), platform::ConvertError) << bad;
        EXPECT_TRUE(reports.messages.isEmpty()) << bad;
    }
}

// ---- the setters' checks -------------------------------------------------------------

TEST_F(QRCodeStringTest, SettersRefuseBadValuesWithTheirMessage)
{
    struct Case {
        const char* what;
        std::function<void(TQROffline&)> set;
        QString message;                            // empty: accepted
        std::function<QString(TQROffline&)> stored; // the value kept
        QString expected;
    };
    const auto iban = [](TQROffline& q) { return q.getIban(); };
    const auto bic = [](TQROffline& q) { return q.getBic(); };
    const auto ks = [](TQROffline& q) { return q.getKSymb(); };
    const auto vs = [](TQROffline& q) { return q.getVarSymb(); };
    const auto ss = [](TQROffline& q) { return q.getSpecSymb(); };
    const auto pn = [](TQROffline& q) { return q.getPoznamka(); };
    const auto amount = [](TQROffline& q) { return QString::number(q.getAmount()); };
    const QString note140(140, QLatin1Char('a'));
    const QString note141(141, QLatin1Char('a'));
    // A refused value also wipes the one kept before: the account and the amount given to the
    // constructor end up empty and 0. Accepted ones may be kept in another form: the BIC, the note
    // and the constant symbol lose outer blanks, and KS 8 becomes 0008. An IBAN with blanks inside
    // is refused, not tidied.
    const QList<Case> cases{
        {"IBAN empty", [](TQROffline& q) { q.setIban(""); }, s("Neplatné číslo účtu IBAN: "), iban, ""},
        {"IBAN with blanks", [](TQROffline& q) { q.setIban("SK31 1200 0000 1987 4263 7541"); },
         s("Neplatné číslo účtu IBAN: SK31 1200 0000 1987 4263 7541"), iban, ""},
        {"Slovak IBAN", [](TQROffline& q) { q.setIban("SK3112000000198742637541"); }, "", iban,
         "SK3112000000198742637541"},
        {"Slovak IBAN with digits appended", [](TQROffline& q) { q.setIban("SK311200000019874263754112"); },
         s("Neplatné číslo účtu IBAN: SK311200000019874263754112"), iban, ""},
        {"French IBAN of 27", [](TQROffline& q) { q.setIban("FR1420041010050500013M02606"); }, "", iban,
         "FR1420041010050500013M02606"},
        {"IBAN in small letters", [](TQROffline& q) { q.setIban("sk3112000000198742637541"); },
         s("Neplatné číslo účtu IBAN: sk3112000000198742637541"), iban, ""},
        {"IBAN with its prefix", [](TQROffline& q) { q.setIban("IBANSK3112000000198742637541"); },
         s("Neplatné číslo účtu IBAN: IBANSK3112000000198742637541"), iban, ""},
        {"BIC of 8", [](TQROffline& q) { q.setBic(" TATRSKBX "); }, "", bic, "TATRSKBX"},
        {"BIC of 11", [](TQROffline& q) { q.setBic("TATRSKBXXXX"); }, "", bic, "TATRSKBXXXX"},
        {"BIC of 9", [](TQROffline& q) { q.setBic("TATRSKBX1"); },
         s("Neplatný identifikačný kód banky (BIC): TATRSKBX1"), bic, ""},
        {"BIC in small letters", [](TQROffline& q) { q.setBic("tatrskbx"); },
         s("Neplatný identifikačný kód banky (BIC): tatrskbx"), bic, ""},
        {"KS 308", [](TQROffline& q) { q.setKSymb("308"); }, "", ks, "0308"},
        {"KS 8", [](TQROffline& q) { q.setKSymb(" 8 "); }, "", ks, "0008"},
        {"KS of five digits", [](TQROffline& q) { q.setKSymb("12345"); }, s("Neplatný konštantný symbol: 12345"), ks,
         ""},
        {"KS with a letter O", [](TQROffline& q) { q.setKSymb("03O8"); }, s("Neplatný konštantný symbol: 03O8"), ks,
         ""},
        {"VS of 10 digits", [](TQROffline& q) { q.setVarSymb("1234567890"); }, "", vs, "1234567890"},
        {"VS of 11 digits", [](TQROffline& q) { q.setVarSymb("12345678901"); },
         s("Neplatný variabilný symbol: 12345678901"), vs, ""},
        {"VS A1", [](TQROffline& q) { q.setVarSymb("A1"); }, s("Neplatný variabilný symbol: A1"), vs, ""},
        {"VS empty", [](TQROffline& q) { q.setVarSymb(""); }, "", vs, ""},
        {"SS A1", [](TQROffline& q) { q.setSpecSymb("A1"); }, s("Neplatný špecifický symbol: A1"), ss, ""},
        {"note of 140", [note140](TQROffline& q) { q.setPoznamka(" " + note140 + " "); }, "", pn, note140},
        {"note of 141", [note141](TQROffline& q) { q.setPoznamka(note141); }, s("Poznámka pre príjemcu max. 140 znakov"),
         pn, ""},
        {"amount 0", [](TQROffline& q) { q.setAmount(0); }, s("Neplatná suma: 0"), amount, "0"},
        {"amount -5", [](TQROffline& q) { q.setAmount(-5); }, s("Neplatná suma: -5"), amount, "0"},
        {"empty name", [](TQROffline& q) { q.setPrijemca(""); }, s("Názov príjemcu (Beneficiary name) je prázdny"),
         nullptr, ""},
        {"name of blanks", [](TQROffline& q) { q.setPrijemca("   "); },
         s("Názov príjemcu (Beneficiary name) je prázdny"), nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRCodeCollector reports;
        TQROffline q(kIban, 10, &reports);
        // The builder is complete before the case runs, so any report can come only from the one
        // setter under test.
        q.setPrijemca("Firma");
        c.set(q);
        if (c.stored)
            EXPECT_EQ(c.stored(q), c.expected);
        const QString text = q.getQRString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(reports.messages.isEmpty()) << reports.messages.join("|").toStdString();
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(q.getLastErrorMsg().isEmpty());
        } else {
            // The list must hold exactly one entry even though the string was asked for after the
            // refusal: the setter reports, and getQRString then just returns an empty text.
            EXPECT_EQ(reports.messages, QStringList{c.message});
            EXPECT_EQ(q.getLastErrorMsg(), c.message);
            EXPECT_TRUE(text.isEmpty());
        }
    }
}

// PAY by square's own limits: an amount of at most 2 decimals and 15 digits
// and a beneficiary name of at most 70 characters; beyond them no string is
// made and the refusal names the field.
TEST_F(QRCodeStringTest, TheStandardsLimitsOfTheAmountAndTheName)
{
    struct Case {
        const char* what;
        std::function<void(TQROffline&)> set;
        QString message;     // empty: accepted
        QString amountField; // field 4 of the record when accepted
    };
    const QString limit = s(" (najviac 2 desatinné miesta a 15 číslic)");
    // Noise from binary arithmetic is forgiven, a real third decimal is not: 0.1 + 0.2 passes as
    // 0.3 while 12.001 is refused. The digits on both sides of the point count together, so 13 + 2
    // fits and 14 + 2 does not. The messages print 15 significant digits, which is why
    // 12345678901234.56 appears there as 12345678901234.6.
    const QList<Case> cases{
        {"two decimals", [](TQROffline& q) { q.setAmount(1234.56); }, "", "1234.56"},
        {"three decimals", [](TQROffline& q) { q.setAmount(1.005); }, s("Neplatná suma: 1.005") + limit, ""},
        {"a tenth of a cent", [](TQROffline& q) { q.setAmount(12.001); }, s("Neplatná suma: 12.001") + limit, ""},
        {"a binary sum of cents", [](TQROffline& q) { q.setAmount(0.1 + 0.2); }, "", "0.3"},
        {"15 digits with decimals", [](TQROffline& q) { q.setAmount(1234567890123.45); }, "", "1234567890123.45"},
        {"15 digits whole", [](TQROffline& q) { q.setAmount(999999999999999.0); }, "", "999999999999999"},
        {"16 digits with decimals", [](TQROffline& q) { q.setAmount(12345678901234.56); },
         s("Neplatná suma: 12345678901234.6") + limit, ""},
        {"16 digits whole", [](TQROffline& q) { q.setAmount(1e15); }, s("Neplatná suma: 1e+15") + limit, ""},
        {"name of 70", [](TQROffline& q) { q.setPrijemca(QString(70, QLatin1Char('n'))); }, "", "10"},
        {"name of 70 with diacritics", [](TQROffline& q) { q.setPrijemca(QString(70, QChar(0x13E))); }, "", "10"},
        {"name of 71", [](TQROffline& q) { q.setPrijemca(QString(71, QLatin1Char('n'))); },
         s("Názov príjemcu (Beneficiary name) max. 70 znakov"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRCodeCollector reports;
        TQROffline q(kIban, 10, &reports);
        q.setPrijemca("Firma");
        c.set(q);
        const QString text = q.getQRString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(reports.messages.isEmpty()) << reports.messages.join("|").toStdString();
            const auto d = paybysquare::decode(text);
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->fields.value(3), c.amountField);
        } else {
            EXPECT_EQ(reports.messages, QStringList{c.message});
            EXPECT_EQ(q.getLastErrorMsg(), c.message);
            EXPECT_TRUE(text.isEmpty());
        }
    }
}

// A payment record of more than 550 characters (the address lines are not
// checked by themselves) gives no string; it is refused once, naming the
// record. Characters count, not bytes.
TEST_F(QRCodeStringTest, ARecordOfMoreThan550CharactersIsRefused)
{
    // The first letter takes one byte in UTF-8 and the second takes two. If bytes were counted,
    // the second round would be refused at 550 characters.
    for (const QChar znak : {QChar(u'a'), QChar(0x13E)}) {
        SCOPED_TRACE(int(znak.unicode()));
        QRCodeCollector reports;
        TQROffline presne(kIban, 10, &reports);
        presne.setPrijemca("Firma");
        // The payload already contains the separators of the empty address lines, so the rest can
        // be filled up exactly. The second builder gets the same first line plus one letter in the
        // other, which makes the 551 named in the message.
        const qsizetype zvysok = 550 - presne.payLoad().size();
        presne.setPrijAdr1(QString(zvysok, znak));
        ASSERT_EQ(presne.payLoad().size(), 550);
        EXPECT_FALSE(presne.getQRString().isEmpty());
        EXPECT_TRUE(reports.messages.isEmpty());

        TQROffline dlhy(kIban, 10, &reports);
        dlhy.setPrijemca("Firma");
        dlhy.setPrijAdr1(QString(zvysok, znak));
        dlhy.setPrijAdr2(QStringLiteral("b"));
        const QString sprava = s("Platobné údaje QR kódu (payment record) max. 550 znakov, majú 551");
        EXPECT_TRUE(dlhy.getQRString().isEmpty());
        // The string is asked for twice on purpose: the second call must stay empty without adding
        // a second report.
        EXPECT_TRUE(dlhy.getQRString().isEmpty());
        EXPECT_EQ(reports.messages, QStringList{sprava});
        EXPECT_EQ(dlhy.getLastErrorMsg(), sprava);
        // Shortened, the record gives its string.
        dlhy.setPrijAdr2(QString());
        // An empty result is not kept the way a finished string is. The length is checked again at
        // the next read, so the same builder can still succeed.
        EXPECT_FALSE(dlhy.getQRString().isEmpty());
    }
}

TEST_F(QRCodeStringTest, ACorrectedValueLiftsItsRefusal)
{
    QRCodeCollector reports;
    TQROffline q(kIban, 10, &reports);
    q.setPrijemca("Firma");
    q.setVarSymb("A1");
    // The refusal belongs to the field, so a valid value for the same field removes it and the
    // string is made. The report already given stays in the collector.
    q.setVarSymb("11");
    Fields f;
    f.amount = "10";
    f.vs = "11";
    f.name = "Firma";
    expectDecodesTo(q.getQRString(), f.list());
    EXPECT_EQ(reports.messages.size(), 1);
}

TEST_F(QRCodeStringTest, RefusalsShowAWarningUnlessSilent)
{
    // With no reporter passed, a refusal goes to a warning box. Silent mode only holds back the
    // box; the result is empty either way, so callers must look at the string itself.
    EXPECT_TRUE(GetQrCodStr("SK00", "", "10", "", "", "", "", "", "Firma", "", "").isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, "warning");
    EXPECT_EQ(messages.shown()[0].text, s("Neplatné číslo účtu IBAN: SK00"));

    messages.service().clearShown();
    qrcode::SilentMode = true;
    EXPECT_TRUE(GetQrCodStr("SK00", "", "10", "", "", "", "", "", "Firma", "", "").isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(QRCodeStringTest, CurrencyTexts)
{
    QRCodeCollector reports;
    TQROffline q(kIban, 10, &reports);
    EXPECT_EQ(q.getMena(), TCurrency::EUR);
    EXPECT_EQ(q.CurrToStr(), "EUR");
    // All texts run in this order on one builder. Upper and lower case are alike, and an unknown
    // or empty text returns false with the currency still at EUR, which the entries before it had
    // set.
    const QList<std::tuple<QString, bool, TCurrency>> cases{
        {"czk", true, TCurrency::CZK}, {"EUR", true, TCurrency::EUR}, {"Eur", true, TCurrency::EUR},
        {"USD", false, TCurrency::EUR}, {"", false, TCurrency::EUR}};
    for (const auto& [text, known, currency] : cases) {
        EXPECT_EQ(q.StrToCurr(text), known) << text.toStdString();
        EXPECT_EQ(q.getMena(), currency) << text.toStdString();
    }
}

// ---- failures while building ---------------------------------------------------------

TEST_F(QRCodeStringTest, TickedErrorDialogSilencesLaterReports)
{
    bool hadCheckBox = false;
    // The handler stands in for the user while the dialog is still alive, which is the only time
    // its check box can be read and ticked.
    messages.service().pushDialogHandler([&hadCheckBox](QDialog& dialog) {
        auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxNezobrazovat"));
        hadCheckBox = check && check->text() == s("Nabudúce nezobrazovať") && !check->isChecked();
        if (check)
            check->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(failingString().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, "QRCodeError");
    EXPECT_EQ(messages.shown()[0].text, s("Exception: Kompresia zlyhala."));
    EXPECT_TRUE(hadCheckBox);
    // The tick is carried over to the shared switch, so it silences every later builder in the
    // process and not just the one that failed.
    EXPECT_TRUE(qrcode::SilentMode);

    // Neither a refusal nor another failure shows a box now.
    messages.service().clearShown();
    Fields badIban;
    badIban.iban = "SK00";
    EXPECT_TRUE(stringOf(badIban).isEmpty());
    EXPECT_TRUE(failingString().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());

    // A test string still shows it, without the check box.
    bool testHadCheckBox = true;
    // The flag starts as true so that a handler that never ran would fail the test, just as an
    // unwanted check box would.
    messages.service().pushDialogHandler([&testHadCheckBox](QDialog& dialog) {
        testHadCheckBox = dialog.findChild<QCheckBox*>() != nullptr;
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(failingString(nullptr, true).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, "QRCodeError");
    EXPECT_FALSE(testHadCheckBox);
    EXPECT_TRUE(qrcode::SilentMode);
}

TEST_F(QRCodeStringTest, UntickedErrorDialogKeepsShowing)
{
    // No handler is pushed here, so nothing ticks the box, silent mode stays off and the second
    // failure is shown as well.
    EXPECT_TRUE(failingString().isEmpty());
    EXPECT_TRUE(failingString().isEmpty());
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_FALSE(qrcode::SilentMode);

    // The batch print's collector gets the same text and shows nothing.
    messages.service().clearShown();
    QRCodeCollector reports;
    EXPECT_TRUE(failingString(&reports).isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(reports.messages.size(), 1);
    EXPECT_TRUE(reports.messages[0].startsWith("Exception: "));
}

// ---- log and settings ----------------------------------------------------------------

TEST_F(QRCodeStringTest, LogLinesWithAFixedClock)
{
    // The name of the log file and the times inside it both come from this clock, so the expected
    // lines can be written out to the millisecond.
    CGlobalVar::instance().setDateTimeClock([] { return QDateTime(QDate(2025, 3, 31), QTime(10, 20, 30, 456)); });
    const QString logFile = folder.filePath("LOG/2025-03-31.log");

    // Off: nothing is written.
    QRCodeCollector reports;
    // The folder is made first so that the missing file proves the switch is off. Without the
    // folder nothing would be written in any case.
    ASSERT_TRUE(QDir(folder.path()).mkpath("LOG"));
    Fields badIban;
    badIban.iban = "SK00";
    stringOf(badIban, &reports);
    EXPECT_FALSE(QFileInfo::exists(logFile));

    qrcode::SaveToLog = true;
    stringOf(badIban, &reports);
    failingString(&reports);
    const QString start = "QR Offline start: 2025-03-31 10:20:30.456";
    // A refused value leaves two lines, the start and its message, with no end line. A failure
    // while building leaves the start, the message, the end and a line of 80 dashes.
    const QStringList expected{start, s("Neplatné číslo účtu IBAN: SK00"), start,
                               reports.messages.last(), "QR Offline end: 2025-03-31 10:20:30.456",
                               QString(80, QLatin1Char('-'))};
    EXPECT_TRUE(reports.messages.last().startsWith("Exception: "));
    const QByteArray bytes = folder.readFile("LOG/2025-03-31.log");
    EXPECT_EQ(platform::splitLines(QString::fromUtf8(bytes)), expected);
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    // The folder is not made.
    ASSERT_TRUE(QDir(folder.filePath("LOG")).removeRecursively());
    // Logging is still switched on here, so it is the missing folder alone that keeps the line
    // from being written, and the call carries on without an error.
    stringOf(badIban, &reports);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("LOG")));
}

TEST_F(QRCodeStringTest, SettingsRoundTripThroughTheProgramIni)
{
    const QString iniFile =
        platform::programPath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini");
    // The settings file is named after the running test program and must lie in the temporary
    // folder. Otherwise the test stops here, before it can overwrite settings elsewhere.
    ASSERT_TRUE(iniFile.startsWith(folder.path()));

    // No file: the defaults, ApiBySquare 2.
    TQRCodeString::NacitajQRCodeIni();
    // The fixture had set this to 0, so the 2 shows that loading without a file really puts the
    // default in place instead of leaving the old value.
    EXPECT_EQ(qrcode::ApiBySquare, 2);
    EXPECT_FALSE(qrcode::SilentMode);
    EXPECT_FALSE(qrcode::SaveToLog);

    qrcode::setApiBySquare(1);
    qrcode::SilentMode = true;
    qrcode::SaveToLog = true;
    TQRCodeString::UlozQRCodeIni();
    // All three values are moved away from what was saved. If they were left alone, the checks
    // below would pass even when loading did nothing.
    qrcode::setApiBySquare(0);
    qrcode::SilentMode = false;
    qrcode::SaveToLog = false;
    TQRCodeString::NacitajQRCodeIni();
    EXPECT_EQ(qrcode::ApiBySquare, 1);
    EXPECT_TRUE(qrcode::SilentMode);
    EXPECT_TRUE(qrcode::SaveToLog);

    // The number is written straight into the file, past the setter, as a hand edit would be. A
    // value that loading does not accept falls back to the default 2 and does not keep the 1
    // loaded before.
    ini::IniFile(iniFile).writeInteger("QRCode", "ApiBySquare", 7);
    TQRCodeString::NacitajQRCodeIni();
    EXPECT_EQ(qrcode::ApiBySquare, 2);
}
