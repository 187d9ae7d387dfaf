/*
 * Checks the form that turns chosen received invoices into a SEPA credit transfer file,
 * pain.001.001.03. A test stores partners and invoices, form() passes the chosen IDs through the
 * list in CGlobalVar and opens the form, and generateXML or the confirm button writes the file.
 * zapisat then validates that file against the shipped schema and reads it back as an element
 * tree. The clocks in CGlobalVar are fixed, so file name and identifiers can be compared exactly.
 * Message boxes are collected by the fixture and fetched with takeShown, which tests use to prove
 * that a fault was reported or that nothing was.
 */
#include "PrevodnyPrikaz.h"

#include "DataModule_AdsMaster.h"
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "FormTestFixture.h"
#include "XmlCheck.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ListForm.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "TempProgramFolder.h"
#include "WorkTableModel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

const QString kPayerIban = QStringLiteral("SK3112000000198742637541");
const QString kPayerAccount = QStringLiteral("198742637");
const QDate kDnes(2024, 1, 15);
// The file name in kSubor and the hashed MsgId both contain this moment, so changing it means
// changing kSubor and the literal time in the MsgId test.
const QDateTime kTeraz(kDnes, QTime(10, 20, 30));
const QString kSubor = QStringLiteral("sct_12345678_15_01_2024_10_20_30.xml");

// A Slovak IBAN of a bank code and an account number, check digits by MOD 97-10.
QString skIban(const QString& banka, const QString& ucet)
{
    // 4 digits of bank code, 6 zeros as prefix and the account padded to 10 digits make the 20
    // digits that follow the check digits.
    const QString bban = banka + QStringLiteral("000000") + ucet.rightJustified(10, QLatin1Char('0'));
    const QString cisla = bban + QStringLiteral("282000"); // "SK00": S = 28, K = 20
    // The 26 digits do not fit a 64-bit integer, so the remainder is carried digit by digit; it
    // stays below 97 and never overflows.
    int zvysok = 0;
    for (QChar c : cisla)
        zvysok = (zvysok * 10 + c.digitValue()) % 97;
    // Two digits are forced, since 98 minus the remainder can be below 10. Bank 0200 with account
    // 1234567890 leaves 31, so the IBAN starts with SK67; bank 0900 with account 123123123 leaves
    // 90 and gives SK08.
    return QStringLiteral("SK%1").arg(98 - zvysok, 2, 10, QLatin1Char('0')) + bban;
}

QString md5(const QString& text)
{
    // Lower-case hex. The texts hashed here are digits, capital letters and date punctuation, so
    // the Latin-1 conversion loses nothing.
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

// ---- the file read back -----------------------------------------------------------

using Elem = testsupport::XmlElement;
using testsupport::readXml;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a comparison with expected content
    // fails instead of stopping the test run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's validator with the shipped pain.001.001.03 schema: empty when valid.
QString validate(const QString& xml)
{
    return testsupport::schemaErrors(xml, testsupport::shippedSchema(QStringLiteral("pain.001.001.03.xsd")));
}

// Whole cents of an amount text "123.45".
qint64 centy(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // "1210.50" gives 121050. Anything without exactly two decimals, such as "10.5" or an empty
    // text, gives -1, so a positive result also proves the format.
    return parts.size() == 2 && parts[1].size() == 2 ? parts[0].toLongLong() * 100 + parts[1].toLongLong() : -1;
}

// One row for tbKnihFaktur. The members are filled by position, so their order matters to every
// brace list in the tests.
struct Faktura {
    int id;
    QString cislo;
    int partner;
    double sumSDph;
    QString vs, ss, ks;
    // What has been paid already; the form orders sumSDph less this amount. Most tests leave it
    // out and get a wholly unpaid invoice.
    double uhrada = 0;
};

// Fixture with a fresh master database, a complete payer and the schemas in the program folder, so
// a test only adds the recipients and invoices it needs and then spoils what it wants to see
// refused.
class PrevodnyPrikazTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        // Both clocks are fixed before any form exists: the day fills the two date fields, the
        // full time goes into the file name and MsgId.
        gv.setClock([] { return kDnes; });
        gv.setDateTimeClock([] { return kTeraz; });
        gv.clearelectedDbGridRowList();
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test runs on a missing database.
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        // Saves through DM_AdsMaster, so it can only come after the connection above; the empty
        // map keeps all defaults.
        platitel({});
        testsupport::installSchemas(db.folder().path());
    }

    void TearDown() override
    {
        // CGlobalVar and DM_AdsMaster outlive the test. Without this the fixed time, the chosen
        // IDs and the open connection would carry over to the next one.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock({});
        gv.setDateTimeClock({});
        gv.clearelectedDbGridRowList();
        DM_AdsMaster().adsDisconnect();
    }

    // The organisation; values given replace the defaults.
    void platitel(const QVariantMap& zmeny)
    {
        QVariantMap z{{"Nazov", QStringLiteral("Účtovná firma s.r.o.")},
                      {"Ico", QStringLiteral("12345678")},
                      {"Account", kPayerAccount},
                      {"Code", QStringLiteral("1200")},
                      {"Bic", QStringLiteral("GIBASKBX")},
                      {"Iban", kPayerIban},
                      {"Obec", QStringLiteral("Žilina")}};
        // insert replaces the value of a key already present, so passing only Bic with an empty
        // text removes the BIC and keeps the rest of the payer.
        for (auto it = zmeny.cbegin(); it != zmeny.cend(); ++it)
            z.insert(it.key(), it.value());
        DM_AdsMaster().saveZakladParam(z);
    }

    void partner(int id, const QString& nazov, const QString& iban, const QString& bic = QStringLiteral("TATRSKBX"))
    {
        // Account and bank code are cut out of the IBAN by position: SK0809000000000123123123
        // gives 0123123123 and 0900. An IBAN written with spaces is cut the same way, so these two
        // columns then hold spaces too; an empty IBAN leaves both empty.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Account, Code, Iban, Bic) VALUES (?, ?, ?, ?, ?, ?)"),
                {id, nazov, iban.right(10), iban.mid(4, 4), iban, bic});
    }

    // A received invoice; the paid amount set as the payments would leave it.
    void faktura(const Faktura& f)
    {
        // The net amount is the total divided by 1.2 and the tax is the rest, so the two add up to
        // the total: 1210.50 splits into 1008.75 and 201.75.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumBezDph, SumaDph, SumSDph, VarSymb,"
                               " SpecSymb, KonsSymb, ObchPartn_FK, Storno, Zalohova, OldYear)"
                               " VALUES (?, 50, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                {f.id, f.cislo, f.sumSDph / 1.2, f.sumSDph - f.sumSDph / 1.2, f.sumSDph, f.vs, f.ss, f.ks,
                 f.partner});
        // Needs the row inserted above, since it finds the invoice by its ID.
        db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = ? WHERE ID = ?"), {f.uhrada, f.id});
    }

    // The form over the invoices chosen, as the list hands them over.
    std::unique_ptr<TFPrevodnyPrikaz> form(const QList<qint32>& ids)
    {
        // The form takes its invoices from this global list. Clearing it first keeps the IDs of an
        // earlier form in the same test out, and it must be filled before the form is created.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.clearelectedDbGridRowList();
        for (qint32 id : ids)
            gv.addSelectedDbGridRowList(id);
        auto f = std::make_unique<TFPrevodnyPrikaz>();
        // The form is shown and active because some tests depend on focus and visibility. Loading
        // errors have already been collected when form() returns, so a test can fetch them right
        // after.
        testsupport::showActive(f.get());
        return f;
    }

    // The folder used when none is stored in the dialog settings; it lies beside the program,
    // which here is the temporary folder of the fixture.
    QString vychodzi() const { return db.folder().filePath(QStringLiteral("HromadnyPrikazXML")); }
    QStringList subory(const QString& priecinok) const
    {
        // Only plain files ending in .xml count. A folder that does not exist gives an empty list,
        // and so does a folder that merely bears the name of an order file.
        return QDir(priecinok).entryList({QStringLiteral("*.xml")}, QDir::Files);
    }
    bool tabulkaExistuje()
    {
        // SQLite lists temporary tables in temp.sqlite_master, not in the main catalogue, so
        // asking the main one would always report the work table as gone.
        return db.value(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = ?"),
                        {QStringLiteral("#TempTbPrevodnyPrikaz")})
                   .toInt()
            > 0;
    }

    // Writes the file into the default folder; its document.
    Elem zapisat(TFPrevodnyPrikaz& f)
    {
        // These checks do not stop the test, so one run shows a failed write, an unexpected
        // message box and a schema fault together. It fits only forms that use the default folder,
        // and expects the order to be the one XML file there.
        EXPECT_TRUE(f.generateXML());
        EXPECT_EQ(db.takeShown(), QStringList());
        const QString path = QDir(vychodzi()).filePath(kSubor);
        EXPECT_EQ(subory(vychodzi()), QStringList{kSubor});
        EXPECT_EQ(validate(path), QString());
        return readXml(path);
    }

    void tri()
    {
        // Three recipients whose open amounts add up to 1340.49. The names with an ampersand and
        // angle brackets need escaping in XML, and the third BIC has 11 characters where the
        // others have 8.
        partner(1, QStringLiteral("Dodávateľ Alfa s.r.o."), QStringLiteral("SK0809000000000123123123"),
                QStringLiteral("GIBASKBX"));
        partner(2, QStringLiteral("Beta & Syn"), skIban(QStringLiteral("0200"), QStringLiteral("1234567890")),
                QStringLiteral("SUBASKBX"));
        partner(3, QStringLiteral("Gama <export>"), QStringLiteral("SK8975000000000012345671"),
                QStringLiteral("TATRSKBXXXX"));
        // Entered out of order: the order follows the invoice numbers.
        faktura({11, QStringLiteral("2024003"), 3, 30.00, QStringLiteral("3003"), QString(), QStringLiteral("0308")});
        // The only invoice with all three payment symbols; the others leave some empty to show
        // what the reference looks like then.
        faktura({12, QStringLiteral("2024001"), 1, 1210.50, QStringLiteral("1234567890"), QStringLiteral("77"),
                 QStringLiteral("0308")});
        faktura({13, QStringLiteral("2024002"), 2, 99.99, QStringLiteral("2002"), QString(), QString()});
    }
};

} // namespace

// ---- the file ---------------------------------------------------------------------------

TEST_F(PrevodnyPrikazTest, OneInvoiceValidatesWithExactIdentifiers)
{
    const QString iban = QStringLiteral("SK0809000000000123123123");
    // Stored with spaces between the groups, while the file must carry the IBAN without them, as
    // held in the variable above.
    partner(1, QStringLiteral("Dodávateľ Alfa s.r.o."), QStringLiteral("SK08 0900 0000 0001 2312 3123"));
    faktura({7, QStringLiteral("2024001"), 1, 1210.50, QStringLiteral("1234567890"), QStringLiteral("1234567890"),
             QStringLiteral("0308")});
    auto f = form({7});
    // Both dates differ from the fixed clock and from each other, so each expected value below
    // shows which source it came from.
    f->Edit_DtVystav->setText(QStringLiteral("12.01.2024"));
    f->Edit_DtSplatnost->setText(QStringLiteral("31.01.2024"));
    const Elem doc = zapisat(*f);

    ASSERT_EQ(doc.name, "Document");
    const Elem& c = *doc.child(QStringLiteral("CstmrCdtTrfInitn"));
    // Exact child order matters, because the schema defines these elements as a sequence.
    EXPECT_EQ(c.childNames(), (QStringList{"GrpHdr", "PmtInf"}));
    // Hash of company number, payer account and the clock's time joined without separators. The
    // typed issue date plays no part in it.
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/MsgId")),
              md5(QStringLiteral("12345678") + kPayerAccount + QStringLiteral("2024-01-15T10:20:30")));
    // The day comes from the issue date typed into the form, at midnight; the clock would have
    // given 2024-01-15T10:20:30.
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/CreDtTm")), "2024-01-12T00:00:00");
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/NbOfTxs")), "1");
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/CtrlSum")), "1210.50");
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/InitgPty/Nm")), "Účtovná firma s.r.o.");

    const Elem& p = *c.child(QStringLiteral("PmtInf"));
    EXPECT_EQ(p.childNames(), (QStringList{"PmtInfId", "PmtMtd", "NbOfTxs", "CtrlSum", "ReqdExctnDt", "Dbtr",
                                           "DbtrAcct", "DbtrAgt", "ChrgBr", "CdtTrfTxInf"}));
    // Payer IBAN, recipient IBAN and the running number of the payment, counted from 1; the number
    // keeps two payments to the same account apart.
    EXPECT_EQ(p.at(QStringLiteral("PmtInfId")), md5(kPayerIban + iban + QStringLiteral("1")));
    EXPECT_EQ(p.at(QStringLiteral("PmtMtd")), "TRF");
    EXPECT_EQ(p.at(QStringLiteral("NbOfTxs")), "1");
    EXPECT_EQ(p.at(QStringLiteral("CtrlSum")), "1210.50");
    // The due date typed into the form becomes the requested execution date.
    EXPECT_EQ(p.at(QStringLiteral("ReqdExctnDt")), "2024-01-31");
    EXPECT_EQ(p.at(QStringLiteral("Dbtr/Nm")), "Účtovná firma s.r.o.");
    EXPECT_EQ(p.at(QStringLiteral("DbtrAcct/Id/IBAN")), kPayerIban);
    EXPECT_EQ(p.at(QStringLiteral("DbtrAcct/Ccy")), "EUR");
    EXPECT_EQ(p.at(QStringLiteral("DbtrAgt/FinInstnId/BIC")), "GIBASKBX");
    EXPECT_EQ(p.at(QStringLiteral("ChrgBr")), "SLEV");

    const Elem& t = *p.child(QStringLiteral("CdtTrfTxInf"));
    // No RmtInf at the end, as no message was entered for the recipient.
    EXPECT_EQ(t.childNames(), (QStringList{"PmtId", "PmtTpInf", "Amt", "CdtrAgt", "Cdtr", "CdtrAcct"}));
    // 33 characters: all three parts fit below 35.
    EXPECT_EQ(t.at(QStringLiteral("PmtId/EndToEndId")), "/VS1234567890/SS1234567890/KS0308");
    EXPECT_EQ(t.at(QStringLiteral("PmtTpInf/InstrPrty")), "NORM");
    EXPECT_EQ(t.at(QStringLiteral("PmtTpInf/SvcLvl/Cd")), "SEPA");
    EXPECT_EQ(t.at(QStringLiteral("Amt/InstdAmt")), "1210.50");
    // The currency is an attribute of the amount, so it has to be read from the element itself and
    // not from its text.
    EXPECT_EQ(t.find(QStringLiteral("Amt/InstdAmt"))->attributes.value(QStringLiteral("Ccy")).toString(), "EUR");
    EXPECT_EQ(t.at(QStringLiteral("CdtrAgt/FinInstnId/BIC")), "TATRSKBX");
    EXPECT_EQ(t.at(QStringLiteral("Cdtr/Nm")), "Dodávateľ Alfa s.r.o.");
    EXPECT_EQ(t.at(QStringLiteral("CdtrAcct/Id/IBAN")), iban);

    // The declaration, the namespaces and the indentation are lost once the file is parsed, so
    // they are checked on the raw bytes.
    const QByteArray raw = bytesOf(QDir(vychodzi()).filePath(kSubor));
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << raw.left(60).data();
    EXPECT_TRUE(raw.contains("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\""
                             " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\""
                             "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03 pain.001.001.03.xsd\">"));
    EXPECT_TRUE(raw.contains("\n    <CstmrCdtTrfInitn>\n        <GrpHdr>"));
}

TEST_F(PrevodnyPrikazTest, ThreeInvoicesInNumberOrderOneWithAMessage)
{
    tri();
    // The IDs stand for 2024002, 2024003 and 2024001, in neither ID nor number order; the payments
    // must still come out as 2024001, 2024002, 2024003.
    auto f = form({13, 11, 12});
    // The second row (2024002) gets a message.
    f->DBGrid_Prijemca->setCurrentIndex(f->DBGrid_Prijemca->model()->index(1, 2));
    f->DBMemo1->setFocus();
    f->DBMemo1->insertPlainText(QStringLiteral("Faktúra 2024002, ďakujeme"));
    // Leaving the row has to store the message with row 2, and the memo must then show the empty
    // message of row 3 rather than keep the text.
    f->DBGrid_Prijemca->setCurrentIndex(f->DBGrid_Prijemca->model()->index(2, 2));
    EXPECT_TRUE(f->DBMemo1->toPlainText().isEmpty());
    const Elem doc = zapisat(*f);

    const Elem& c = *doc.child(QStringLiteral("CstmrCdtTrfInitn"));
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/NbOfTxs")), "3");
    // 1210.50 + 99.99 + 30.00.
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/CtrlSum")), "1340.49");
    const QList<Elem> pmt = c.all(QStringLiteral("PmtInf"));
    ASSERT_EQ(pmt.size(), 3);
    const QStringList ibany{QStringLiteral("SK0809000000000123123123"),
                            skIban(QStringLiteral("0200"), QStringLiteral("1234567890")),
                            QStringLiteral("SK8975000000000012345671")};
    const QStringList sumy{"1210.50", "99.99", "30.00"};
    // An empty symbol keeps its prefix, so the second invoice, which has only a variable symbol,
    // ends in /SS/KS.
    const QStringList e2e{"/VS1234567890/SS77/KS0308", "/VS2002/SS/KS", "/VS3003/SS/KS0308"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Elem& p = pmt[i];
        // i counts from 0 and the running number in the hash from 1.
        EXPECT_EQ(p.at(QStringLiteral("PmtInfId")), md5(kPayerIban + ibany[i] + QString::number(i + 1)));
        // Each invoice becomes a payment block of its own, so the count is 1 and the block's
        // control sum equals its single amount.
        EXPECT_EQ(p.at(QStringLiteral("NbOfTxs")), "1");
        EXPECT_EQ(p.at(QStringLiteral("CtrlSum")), sumy[i]);
        EXPECT_EQ(p.at(QStringLiteral("CdtTrfTxInf/Amt/InstdAmt")), sumy[i]);
        EXPECT_EQ(p.at(QStringLiteral("CdtTrfTxInf/PmtId/EndToEndId")), e2e[i]);
        EXPECT_EQ(p.at(QStringLiteral("CdtTrfTxInf/CdtrAcct/Id/IBAN")), ibany[i]);
    }
    EXPECT_EQ(pmt[1].at(QStringLiteral("CdtTrfTxInf/RmtInf/Ustrd")), "Faktúra 2024002, ďakujeme");
    // A row without a message has no RmtInf element at all, not an empty one.
    EXPECT_EQ(pmt[0].find(QStringLiteral("CdtTrfTxInf/RmtInf")), nullptr);
    EXPECT_EQ(pmt[2].find(QStringLiteral("CdtTrfTxInf/RmtInf")), nullptr);
    // The reader undoes the escaping, so getting the stored name back shows that the special
    // characters survived the round trip.
    EXPECT_EQ(pmt[1].at(QStringLiteral("CdtTrfTxInf/Cdtr/Nm")), "Beta & Syn");
    EXPECT_EQ(pmt[2].at(QStringLiteral("CdtTrfTxInf/Cdtr/Nm")), "Gama <export>");
    EXPECT_EQ(pmt[2].at(QStringLiteral("CdtTrfTxInf/CdtrAgt/FinInstnId/BIC")), "TATRSKBXXXX");
}

TEST_F(PrevodnyPrikazTest, NamesLongerThan70AreCut)
{
    // 1 + 73 + 1 characters, with a letter of two bytes in UTF-8 in front. Cutting counts
    // characters: the 70 kept here take 71 bytes, so a cut by bytes would lose one letter too
    // many.
    const QString dlhy = QStringLiteral("Ž") + QString(73, QLatin1Char('a')) + QStringLiteral("č"); // 75
    // The payer's name is used twice, as initiating party and as debtor, and both places have to
    // be cut.
    platitel({{"Nazov", dlhy}});
    partner(1, dlhy, QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    auto f = form({1});
    const Elem doc = zapisat(*f);
    const Elem& c = *doc.child(QStringLiteral("CstmrCdtTrfInitn"));
    EXPECT_EQ(c.at(QStringLiteral("GrpHdr/InitgPty/Nm")), dlhy.left(70));
    EXPECT_EQ(c.at(QStringLiteral("PmtInf/Dbtr/Nm")), dlhy.left(70));
    EXPECT_EQ(c.at(QStringLiteral("PmtInf/CdtTrfTxInf/Cdtr/Nm")), dlhy.left(70));
}

// Amounts of half cents: every amount is written from its cents, and the
// control sums add exactly those cents.
TEST_F(PrevodnyPrikazTest, ControlSumsAreTheSumOfTheAmountsWritten)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10.005, QStringLiteral("1"), QString(), QString()});
    faktura({2, QStringLiteral("2"), 1, 20.015, QStringLiteral("2"), QString(), QString()});
    // Partly paid: 1000.125 less 0.12 leaves 1000.005, so the half cent appears only after the
    // subtraction.
    faktura({3, QStringLiteral("3"), 1, 1000.125, QStringLiteral("3"), QString(), QString(), 0.12});
    auto f = form({1, 2, 3});
    const Elem doc = zapisat(*f);
    const Elem& c = *doc.child(QStringLiteral("CstmrCdtTrfInitn"));
    // Added up in whole cents, so the test brings in no rounding of its own. The three unrounded
    // amounts make 1030.025, and rounding that total once need not equal the sum of the rounded
    // rows.
    qint64 spolu = 0;
    for (const Elem& p : c.all(QStringLiteral("PmtInf"))) {
        const QString suma = p.at(QStringLiteral("CdtTrfTxInf/Amt/InstdAmt"));
        // centy gives -1 for a text without two decimals, so this also catches a badly written
        // amount.
        EXPECT_GT(centy(suma), 0) << suma.toStdString();
        EXPECT_EQ(p.at(QStringLiteral("CtrlSum")), suma);
        spolu += centy(suma);
    }
    EXPECT_EQ(centy(c.at(QStringLiteral("GrpHdr/CtrlSum"))), spolu);
    // The total and the rows on the form must show the same figures as the file, or the user would
    // confirm other amounts than those ordered.
    EXPECT_EQ(f->Edit_CelkomSuma->text(), c.at(QStringLiteral("GrpHdr/CtrlSum")));
    EXPECT_EQ(testsupport::columnTexts(f->DBGrid_Prijemca, QStringLiteral("SumSDph")),
              (QStringList{c.all(QStringLiteral("PmtInf"))[0].at(QStringLiteral("CtrlSum")),
                           c.all(QStringLiteral("PmtInf"))[1].at(QStringLiteral("CtrlSum")),
                           c.all(QStringLiteral("PmtInf"))[2].at(QStringLiteral("CtrlSum"))}));
}

// Half cents round up on their decimal value, as in every statutory file:
// the books' binary rounding would pay 6.00 for 6.005.
TEST_F(PrevodnyPrikazTest, HalfCentsRoundAwayFromZeroOnTheDecimalValue)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    // Most of these decimals have no exact binary form: 1.005 and 2.675 are held slightly below
    // their written value, so rounding the double directly would give 1.00 and 2.67.
    const struct {
        double suma;
        const char* written;
    } cases[] = {{6.005, "6.01"}, {100.005, "100.01"}, {1.005, "1.01"}, {2.675, "2.68"}, {0.015, "0.02"},
                 {1234567.895, "1234567.90"}};
    QList<qint32> ids;
    QStringList cakane;
    // With six cases the numbers run from F1 to F6, a single digit each, so order by text and
    // order by case agree and the two lists can be compared directly.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Invoice numbers in the order of the cases.
        faktura({i + 1, QStringLiteral("F%1").arg(i + 1), 1, cases[i].suma, QString::number(i + 1), QString(), QString()});
        ids << i + 1;
        cakane << QString::fromLatin1(cases[i].written);
    }
    auto f = form(ids);
    const Elem doc = zapisat(*f);
    QStringList sumy;
    for (const Elem& p : doc.child(QStringLiteral("CstmrCdtTrfInitn"))->all(QStringLiteral("PmtInf")))
        sumy << p.at(QStringLiteral("CdtTrfTxInf/Amt/InstdAmt"));
    EXPECT_EQ(sumy, cakane);
    // Sum of the rounded amounts: 6.01 + 100.01 + 1.01 + 2.68 + 0.02 + 1234567.90.
    EXPECT_EQ(doc.at(QStringLiteral("CstmrCdtTrfInitn/GrpHdr/CtrlSum")), "1234677.63");
}

// A control character in a text the file carries: named with its field
// and code, nothing written; a line break in the message is the user's own.
TEST_F(PrevodnyPrikazTest, ControlCharactersAreRefusedWithTheirFieldAndCode)
{
    // Positions count characters from 1: the tab is third in the name, and U+0001 follows the
    // eight letters of the thank-you word, whose first letter takes two bytes in UTF-8. The tab
    // has its name added in the message, U+0001 only its code.
    const struct {
        const char* what;
        QString nazov;
        QString sprava;
        const char* fault; // empty: written
    } cases[] = {
        {"tab in the name", QStringLiteral("Al\tfa"), QString(),
         "Faktúra F1, Al\tfa: pole \"Názov\" obsahuje riadiaci znak U+0009 (tabulátor) na 3. mieste."},
        {"U+0001 in the message", QStringLiteral("Alfa"), QStringLiteral("Ďakujeme\u0001"),
         "Faktúra F1, Alfa: pole \"Správa pre príjemcu\" obsahuje riadiaci znak U+0001 na 9. mieste."},
        {"line break in the message", QStringLiteral("Alfa"), QStringLiteral("Riadok 1\nRiadok 2"), ""},
    };
    int id = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new ID per case gives each its own partner and invoice in the shared database; the
        // visible number F1 stays the same for all.
        ++id;
        partner(id, k.nazov, QStringLiteral("SK0809000000000123123123"));
        faktura({id, QStringLiteral("F1"), id, 10, QStringLiteral("1"), QString(), QString()});
        auto f = form({id});
        f->DBMemo1->setPlainText(k.sprava);
        // Emptied after the form has opened, so whatever XML file is found later was written by
        // this case. The fixed clock gives every case the same file name.
        QDir(vychodzi()).removeRecursively();
        QDir().mkpath(vychodzi());
        // An empty fault marks the case that must be written; the line break has to arrive
        // unchanged in the file.
        if (QByteArray(k.fault).isEmpty()) {
            const Elem doc = zapisat(*f);
            EXPECT_EQ(doc.at(QStringLiteral("CstmrCdtTrfInitn/PmtInf/CdtTrfTxInf/RmtInf/Ustrd")), k.sprava);
            continue;
        }
        EXPECT_FALSE(f->generateXML());
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        // Only part of the box is compared, since the fault stands among other text there.
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(k.fault))) << shown[0].toStdString();
        EXPECT_TRUE(subory(vychodzi()).isEmpty());
    }
}

// What the schema refuses is not written: the first fault, where the form
// shows it. And without its schema the order is not written at all.
TEST_F(PrevodnyPrikazTest, WhatTheBankWouldRefuseIsNotWritten)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    // More digits than the bank's amounts have (18).
    faktura({1, QStringLiteral("F1"), 1, 12345678901234567.0, QStringLiteral("1"), QString(), QString()});
    auto f = form({1});
    // 17 digits before the point and 2 after make 19, one more than allowed. The row itself has no
    // other fault, so the refusal comes from the schema check.
    EXPECT_FALSE(f->generateXML());
    QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The control sum in the header comes before the payment in the document, so it is the first
    // fault met although the invoice amount is too long as well. The message names the form's
    // field and adds the element in brackets.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Príkaz na úhradu sa nedá vytvoriť, banka by ho "
                                                   "odmietla:\nPlatiteľ: pole \"Celková suma\" (CtrlSum): hodnota")))
        << shown[0].toStdString();
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
    EXPECT_TRUE(f->isVisible());

    ASSERT_TRUE(QFile::remove(db.folder().filePath(QStringLiteral("XSD/pain.001.001.03.xsd"))));
    // Back to an ordinary amount, so the missing schema is the only reason left for a refusal.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumSDph = 10"));
    // A new form is needed, because the first one loaded the old amount when it opened.
    auto g = form({1});
    EXPECT_FALSE(g->generateXML());
    shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("pain.001.001.03.xsd"))) << shown[0].toStdString();
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
}

TEST_F(PrevodnyPrikazTest, PartlyPaidInvoiceIsOrderedWithItsOpenAmount)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    // 1000 less the 400.5 already paid leaves 599.50, which the grid, the total, the payment and
    // the control sum all have to show.
    faktura({1, QStringLiteral("1"), 1, 1000, QStringLiteral("1"), QString(), QString(), 400.5});
    auto f = form({1});
    EXPECT_EQ(testsupport::columnTexts(f->DBGrid_Prijemca, QStringLiteral("SumSDph")), QStringList{"599.50"});
    EXPECT_EQ(f->Edit_CelkomSuma->text(), "599.50");
    const Elem doc = zapisat(*f);
    EXPECT_EQ(doc.at(QStringLiteral("CstmrCdtTrfInitn/PmtInf/CdtTrfTxInf/Amt/InstdAmt")), "599.50");
    EXPECT_EQ(doc.at(QStringLiteral("CstmrCdtTrfInitn/GrpHdr/CtrlSum")), "599.50");
}

TEST_F(PrevodnyPrikazTest, RecipientWithoutBicHasNoCreditorAgent)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"), QString());
    faktura({1, QStringLiteral("1"), 1, 50, QStringLiteral("1"), QString(), QString()});
    auto f = form({1});
    const Elem doc = zapisat(*f);
    const Elem* t = doc.find(QStringLiteral("CstmrCdtTrfInitn/PmtInf/CdtTrfTxInf"));
    ASSERT_NE(t, nullptr);
    // CdtrAgt is left out as a whole. Without a BIC the payment still passes the schema check in
    // zapisat.
    EXPECT_EQ(t->childNames(), (QStringList{"PmtId", "PmtTpInf", "Amt", "Cdtr", "CdtrAcct"}));
}

// ---- faults ------------------------------------------------------------------------------

TEST_F(PrevodnyPrikazTest, BadIbanWritesNothingAndNamesItsRow)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    // Same as the valid IBAN except for the last digit, so length and characters are right and
    // only the check digits can reveal it.
    partner(2, QStringLiteral("Beta s.r.o."), QStringLiteral("SK0809000000000123123124"));
    faktura({1, QStringLiteral("2024001"), 1, 10, QStringLiteral("1"), QString(), QString()});
    faktura({2, QStringLiteral("2024002"), 2, 20, QStringLiteral("2"), QString(), QString()});
    auto f = form({1, 2});
    EXPECT_FALSE(f->generateXML());
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Príkaz na úhradu sa nedá vytvoriť:")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(
        QStringLiteral("Faktúra 2024002, Beta s.r.o.: IBAN \"SK0809000000000123123124\" nie je platný.")))
        << shown[0].toStdString();
    // The box lists faulty rows only. The valid first row is not named, yet it is not written
    // either: one bad row stops the whole order.
    EXPECT_FALSE(shown[0].contains(QStringLiteral("2024001")));
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
    EXPECT_TRUE(f->isVisible());
}

// Every fault of the payer, the dates and the rows in one box.
TEST_F(PrevodnyPrikazTest, AllFaultsInOneBox)
{
    // The payer's IBAN is stored with spaces and a wrong last digit; the message shows it without
    // spaces, as it would go into the file.
    platitel({{"Bic", QString()}, {"Iban", QStringLiteral("SK31 1200 0000 1987 4263 7542")}});
    partner(1, QString(), QStringLiteral("SK0809000000000123123123"));
    // Seven characters, where a BIC has 8 or 11. The missing IBAN of the same partner must be
    // reported as well, so one row can give two lines.
    partner(2, QStringLiteral("Beta"), QString(), QStringLiteral("TATRSKB"));
    partner(3, QStringLiteral("Gama"), QStringLiteral("SK8975000000000012345671"), QStringLiteral("tatrskbx"));
    faktura({1, QStringLiteral("A1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    faktura({2, QStringLiteral("A2"), 2, 20, QStringLiteral("2"), QString(), QString()});
    faktura({3, QStringLiteral("A3"), 3, 30, QStringLiteral("3"), QString(), QString()});
    auto f = form({1, 2, 3});
    // The form is right but February has no 31st day, so the check has to know the calendar and
    // not just the pattern.
    f->Edit_DtSplatnost->setText(QStringLiteral("31.02.2024"));
    f->Edit_DtVystav->setText(QStringLiteral("zajtra"));
    EXPECT_FALSE(f->generateXML());
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // A partner without a name is called by its number instead, as in the line for A1. The order
    // of the lines in the box is not checked.
    for (const char* line : {"Platiteľ: IBAN \"SK3112000000198742637542\" nie je platný.", "Platiteľ: chýba BIC.",
                             "Dátum vystavenia \"zajtra\" nie je platný dátum.",
                             "Dátum splatnosti \"31.02.2024\" nie je platný dátum.",
                             "Faktúra A1, partner č. 1: chýba názov príjemcu.", "Faktúra A2, Beta: chýba IBAN.",
                             "Faktúra A2, Beta: BIC \"TATRSKB\" nie je platný."})
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(line))) << line << "\n" << shown[0].toStdString();
    // A BIC in small letters is the same BIC.
    EXPECT_FALSE(shown[0].contains(QStringLiteral("A3"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:xxx")));
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
}

// A folder that does not take the file: the Slovak sentence naming the file,
// why and what to do, no location, no "???", nothing logged; the form stays
// open and nothing is written.
TEST_F(PrevodnyPrikazTest, UnwritableFolderAsksForAnotherFolderAndStaysOpen)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    db.folder().writeFile(QStringLiteral("subor.txt"), "obsah");
    const QString obsadene = db.folder().filePath(QStringLiteral("Obsadene"));
    // A folder bearing the exact name of the order file, which makes the write fail although the
    // folder around it exists.
    ASSERT_TRUE(QDir().mkpath(QDir(obsadene).filePath(kSubor)));
    const QString gone = db.folder().filePath(QStringLiteral("nie/je"));
    const QString subor = db.folder().filePath(QStringLiteral("subor.txt"));
    const struct {
        const char* name;
        QString ulozeny; // the folder stored; empty: the default one
        QString priecinok;
        QString preco;
    } cases[] = {
        {"gone", gone, gone, QStringLiteral("priečinok \"%1\" neexistuje").arg(gone)},
        {"a file", subor, subor, QStringLiteral("\"%1\" nie je priečinok").arg(subor)},
        {"name taken by a folder", obsadene, obsadene, QStringLiteral("na jeho mieste je priečinok")},
        // The default folder cannot be made: the form opens all the same.
        {"default not made", QString(), vychodzi(), QStringLiteral("\"%1\" nie je priečinok").arg(vychodzi())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the form opens, since the form takes its folder from this setting; an
        // empty value means the default folder.
        ini::IniFile(CGlobalVar::instance().getDialogIniFile())
            .writeString(QStringLiteral("lastdirHromPrik"), QStringLiteral("value"), c.ulozeny);
        // A plain file now stands where the default folder would be, so the form cannot create it.
        if (c.ulozeny.isEmpty())
            db.folder().writeFile(QStringLiteral("HromadnyPrikazXML"), "obsah");
        auto f = form({1});
        // Opening reports nothing in any of the cases; the fault comes up only when the user tries
        // to save.
        EXPECT_EQ(db.takeShown(), QStringList());
        EXPECT_EQ(f->Edit_CestaKSuboreXML->toolTip(), QDir::toNativeSeparators(c.priecinok));
        f->BitBtn_Ulozit->click();
        const QString cesta = QDir(c.priecinok).filePath(kSubor);
        EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: Súbor \"") + cesta
                                              + QStringLiteral("\" sa nedá zapísať: ") + c.preco
                                              + QStringLiteral(". Zvoľte iný priečinok (tlačidlo vedľa cesty) a súbor"
                                                               " uložte znova.")});
        // isFile and not exists, because in one case a folder of that name is there and has to
        // stay.
        EXPECT_FALSE(QFileInfo(cesta).isFile());
        EXPECT_TRUE(f->isVisible());
        EXPECT_NE(f->result(), QDialog::Accepted);
    }
    // A stored folder that has disappeared is not made again; only the default folder is created
    // when missing.
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(bytesOf(subor), "obsah");
    // Hidden entries are listed too, so a temporary file left by the failed write would show up.
    EXPECT_EQ(QDir(obsadene).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{kSubor});
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("ErrorLogFile.log"))));
}

// Nothing loaded: the table is gone and "Potvrdiť" says why.
TEST_F(PrevodnyPrikazTest, FailedFillLeavesNothingToOrder)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    // Renaming the partner table makes the loading query fail although the invoice itself is in
    // order.
    db.exec(QStringLiteral("ALTER TABLE tbObchPart RENAME TO tbObchPartInde"));
    auto f = form({1});
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: "))) << shown[0].toStdString();
    EXPECT_FALSE(tabulkaExistuje());
    // With no model the grid is empty and the memo has no row to write to, hence it is disabled.
    EXPECT_EQ(f->DBGrid_Prijemca->model(), nullptr);
    EXPECT_FALSE(f->DBMemo1->isEnabled());

    f->BitBtn_Ulozit->click();
    // The second box is a new one for the click; the one about loading was already taken above.
    EXPECT_EQ(db.takeShown(),
              QStringList{"ErrorBox: Príjemcovia sa nenačítali: príkaz na úhradu sa nedá vytvoriť.\nKód riešenia:xxx"});
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
    EXPECT_TRUE(f->isVisible());
}

// A row the filler cannot take, after others were taken: no partial table
// is left behind an order.
TEST_F(PrevodnyPrikazTest, AFillFailingMidwayLeavesNoPartialTable)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    faktura({2, QStringLiteral("2"), 1, 20, QStringLiteral("2"), QString(), QString()});
    // SQLite keeps text in a number column when it cannot convert it, so the row is found by the
    // query and fails only when it is copied, after invoice 1.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumBezDph = 'nie je číslo' WHERE ID = 2"));
    auto f = form({1, 2});
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: "))) << shown[0].toStdString();
    // Had the table stayed with invoice 1 alone, confirming would order part of what was chosen.
    EXPECT_FALSE(tabulkaExistuje());
    EXPECT_EQ(f->DBGrid_Prijemca->model(), nullptr);
    f->BitBtn_Ulozit->click();
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
}

// ---- the form ----------------------------------------------------------------------------

TEST_F(PrevodnyPrikazTest, FormShowsPayerAndRecipients)
{
    tri();
    // Left by an earlier form: replaced.
    db.exec(QStringLiteral("CREATE TEMP TABLE \"#TempTbPrevodnyPrikaz\" (x)"));
    // The table left behind has a single column x, so the form must drop it and build its own
    // rather than reuse it.
    auto f = form({11, 12, 13});
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(f->windowTitle(), "Hromadný príkaz na úhradu ");
    EXPECT_EQ(f->GroupBox_Platitel->title(), "Platiteľ ");
    EXPECT_EQ(f->Edit_Meno->text(), "Účtovná firma s.r.o.");
    EXPECT_EQ(f->Edit_Ico->text(), "12345678");
    EXPECT_EQ(f->Edit_Account->text(), kPayerAccount);
    EXPECT_EQ(f->Edit_Code->text(), "1200");
    EXPECT_EQ(f->Edit_Bic->text(), "GIBASKBX");
    EXPECT_EQ(f->Edit_Iban->text(), kPayerIban);
    EXPECT_EQ(f->Edit_Mena->text(), "EUR");
    EXPECT_EQ(f->Edit_Miesto->text(), "Žilina");
    // Both dates start with the day of the fixed clock.
    EXPECT_EQ(f->Edit_DtSplatnost->text(), "15.01.2024");
    EXPECT_EQ(f->Edit_DtVystav->text(), "15.01.2024");
    EXPECT_EQ(f->Edit_CelkomSuma->text(), "1340.49");
    // Payer data, total and target file can only be read here; the loop after this one checks the
    // three fields the user may change.
    for (QLineEdit* e : {f->Edit_Meno, f->Edit_Ico, f->Edit_Account, f->Edit_Code, f->Edit_Bic, f->Edit_Iban,
                         f->Edit_Mena, f->Edit_CelkomSuma, f->Edit_CestaKSuboreXML, f->Edit_MenoSuboruXml})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    for (QLineEdit* e : {f->Edit_DtSplatnost, f->Edit_DtVystav, f->Edit_Miesto})
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    // The asterisk stands in for date and time, which are known only at the moment of writing;
    // compare the full name in kSubor.
    EXPECT_EQ(f->Edit_MenoSuboruXml->text(), "sct_12345678*.xml");
    EXPECT_EQ(f->BitBtn_Ulozit->text(), "Potvrdiť");
    EXPECT_EQ(f->BitBtn_Cancel->text(), "Zamietnuť");

    const ui::ListGrid* g = f->DBGrid_Prijemca;
    EXPECT_EQ(testsupport::columnTexts(g, QStringLiteral("Cislo")), (QStringList{"2024001", "2024002", "2024003"}));
    EXPECT_EQ(testsupport::columnTexts(g, QStringLiteral("SumSDph")), (QStringList{"1210.50", "99.99", "30.00"}));
    EXPECT_EQ(testsupport::columnTexts(g, QStringLiteral("RefPlat")),
              (QStringList{"/VS1234567890/SS77/KS0308", "/VS2002/SS/KS", "/VS3003/SS/KS0308"}));
    // Hidden columns are skipped, so the list holds just the titles the user sees, in model order.
    QStringList shownTitles;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            shownTitles << g->model()->headerData(c, Qt::Horizontal).toString();
    // The titles are padded with blanks, and the padding is part of the text compared, in front
    // for the amount and behind for the others.
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    EXPECT_EQ(shownTitles, (QStringList{QStringLiteral("Číslo") + blanks(11), QStringLiteral("Názov") + blanks(17),
                                        "Číslo účtu", "Kód banky", QStringLiteral("IBAN") + blanks(30),
                                        QStringLiteral("BIC") + blanks(9), blanks(8) + QStringLiteral("Celkom"),
                                        "Var.Symbol", "Špec.Symbol", "Konš.S.",
                                        QStringLiteral("Referencia platiteľa") + blanks(14)}));
    // 11 of the columns are shown; the other 6 are hidden but still in the model, and their widths
    // are kept as well.
    EXPECT_EQ(g->model()->columnCount(), 17);
    const auto* model = static_cast<const ui::WorkTableModel*>(g->model());
    // Looked up by field name, so the alignment check does not depend on the column's position.
    const int suma = model->fieldIndex(QStringLiteral("SumSDph"));
    EXPECT_TRUE(Qt::Alignment(g->model()->headerData(suma, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                & Qt::AlignRight);
    EXPECT_TRUE(Qt::Alignment(g->model()->index(0, suma).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
}

TEST_F(PrevodnyPrikazTest, PotvrditWritesOneFileAndCloses)
{
    tri();
    auto f = form({11, 12, 13});
    f->BitBtn_Ulozit->click();
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(subory(vychodzi()), QStringList{kSubor});
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->isVisible());
    // Closing the form drops its work table; the same has to hold when the order is refused with
    // Cancel or Esc.
    EXPECT_FALSE(tabulkaExistuje());
}

TEST_F(PrevodnyPrikazTest, ZamietnutAndEscWriteNothing)
{
    tri();
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Zamietnuť");
        auto f = form({11, 12, 13});
        // Makes sure there was a table to begin with, otherwise its absence after closing would
        // prove nothing.
        ASSERT_TRUE(tabulkaExistuje());
        if (esc)
            testsupport::pressKey(f->DBMemo1, Qt::Key_Escape);
        else
            f->BitBtn_Cancel->click();
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(tabulkaExistuje());
    }
    EXPECT_TRUE(subory(vychodzi()).isEmpty());
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(PrevodnyPrikazTest, ExecModalGoesThroughTheMessageService)
{
    TFPrevodnyPrikaz f;
    // Throws away anything reported while the form was built without chosen invoices, so that the
    // last check sees only the modal call.
    db.takeShown();
    // The answer has to be queued first, because execModal asks the message service for it instead
    // of waiting for a user.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    EXPECT_EQ(f.execModal(), QDialog::Rejected);
    EXPECT_EQ(db.takeShown(), QStringList{"TFPrevodnyPrikaz: "});
}

// Widths read when the grid is built, written when the form closes.
TEST_F(PrevodnyPrikazTest, ColumnWidthsKeptInTheirFile)
{
    tri();
    const QString file = db.folder().filePath(QStringLiteral("INI/TbPrevodnyPrikazColmunwidth.ini"));
    // Written before the form is built, since the widths are read only then. Sections are named
    // col and the column index.
    ini::IniFile(file).writeString(QStringLiteral("col3"), QStringLiteral("Value"), QStringLiteral("222"));
    auto f = form({11});
    EXPECT_EQ(f->DBGrid_Prijemca->columnWidth(3), 222);
    // A second column is changed by hand, so the file must hold both the width it was read with
    // and the new one.
    f->DBGrid_Prijemca->setColumnWidth(6, 333);
    f->BitBtn_Cancel->click();
    const ini::IniFile ini(file);
    // One section for each of the 17 columns, hidden ones included.
    EXPECT_EQ(ini.sections().size(), 17);
    EXPECT_EQ(ini.readInteger(QStringLiteral("col3"), QStringLiteral("Value")), 222);
    EXPECT_EQ(ini.readInteger(QStringLiteral("col6"), QStringLiteral("Value")), 333);
    EXPECT_GT(ini.readInteger(QStringLiteral("col15"), QStringLiteral("Value")), 0); // hidden: its design width
}

// ---- folder ------------------------------------------------------------------------------

// Nothing stored: beside the program, wherever the process runs; made when missing.
TEST_F(PrevodnyPrikazTest, DefaultFolderBesideTheProgram)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    QTemporaryDir elsewhere;
    // Moves the process to another folder, so a path taken relative to the current folder would
    // end up in there and be caught by the check that it stays empty.
    testsupport::CurrentFolder cwd(elsewhere.path());
    ASSERT_FALSE(QFileInfo::exists(vychodzi()));
    auto f = form({1});
    EXPECT_TRUE(QFileInfo(vychodzi()).isDir());
    EXPECT_EQ(f->Edit_CestaKSuboreXML->toolTip(), QDir::toNativeSeparators(vychodzi()));
    // The field shows the path shortened to its width, while the tooltip carries it in full; that
    // is why the tests read the tooltip.
    EXPECT_LE(f->Edit_CestaKSuboreXML->fontMetrics().horizontalAdvance(f->Edit_CestaKSuboreXML->text()),
              f->Edit_CestaKSuboreXML->width());
    EXPECT_TRUE(f->generateXML());
    EXPECT_EQ(subory(vychodzi()), QStringList{kSubor});
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    // Using the default does not store it. The setting stays empty, so the folder keeps following
    // the program.
    EXPECT_EQ(ini::IniFile(CGlobalVar::instance().getDialogIniFile())
                  .readString(QStringLiteral("lastdirHromPrik"), QStringLiteral("value")),
              QString());
}

TEST_F(PrevodnyPrikazTest, FolderChosenIsShownStoredAndUsed)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    const QString banka = db.folder().filePath(QStringLiteral("Banka/Prikazy"));
    ASSERT_TRUE(QDir().mkpath(banka));
    auto f = form({1});

    // Cancelled: nothing changes.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    // The rejection was queued before the click, as the folder dialog takes its answer during the
    // click.
    f->BitBtn_Predkont->click();
    EXPECT_EQ(db.takeShown(), QStringList{"FolderDialog: Uložiť údaje"});
    EXPECT_EQ(f->Edit_CestaKSuboreXML->toolTip(), QDir::toNativeSeparators(vychodzi()));
    const QString ini = CGlobalVar::instance().getDialogIniFile();
    // The local ini does not hide the namespace here: in front of :: only namespaces and types are
    // looked up.
    EXPECT_EQ(ini::IniFile(ini).readString(QStringLiteral("lastdirHromPrik"), QStringLiteral("value")), QString());

    // Filled inside the handler and checked after the click, when the dialog no longer exists.
    QString folder;
    bool nonNative = false, dirs = false;
    testsupport::answerDialog([&](QDialog& dlg) {
        // The cast to a reference throws if some other dialog comes up, so a wrong dialog cannot
        // pass unnoticed.
        auto& d = dynamic_cast<QFileDialog&>(dlg);
        folder = d.directory().absolutePath();
        nonNative = d.testOption(QFileDialog::DontUseNativeDialog);
        dirs = d.fileMode() == QFileDialog::Directory;
        // First go to the parent, then select the folder in it, as a user would, so that accept
        // returns the folder itself.
        d.setDirectory(QFileInfo(banka).absolutePath());
        d.selectFile(banka);
        dlg.accept();
    });
    f->BitBtn_Predkont->click();
    EXPECT_EQ(db.takeShown(), QStringList{"FolderDialog: Uložiť údaje"});
    // The dialog opened in the folder in force before the choice, the default one.
    EXPECT_EQ(folder, QFileInfo(vychodzi()).absoluteFilePath());
    EXPECT_TRUE(nonNative && dirs);
    EXPECT_EQ(ini::IniFile(ini).readString(QStringLiteral("lastdirHromPrik"), QStringLiteral("value")), banka);
    EXPECT_EQ(f->Edit_CestaKSuboreXML->toolTip(), QDir::toNativeSeparators(banka));
    EXPECT_TRUE(f->generateXML());
    // Written to the chosen folder only; the default folder was made when the form opened but
    // stays empty.
    EXPECT_EQ(subory(banka), QStringList{kSubor});
    EXPECT_TRUE(subory(vychodzi()).isEmpty());

    // The next form starts in the stored folder.
    auto g = form({1});
    EXPECT_EQ(g->Edit_CestaKSuboreXML->toolTip(), QDir::toNativeSeparators(banka));
}

// ---- the message ---------------------------------------------------------------------------

TEST_F(PrevodnyPrikazTest, MessageTypedBeyond140IsRefused)
{
    partner(1, QStringLiteral("Alfa"), QStringLiteral("SK0809000000000123123123"));
    faktura({1, QStringLiteral("1"), 1, 10, QStringLiteral("1"), QString(), QString()});
    auto f = form({1});
    ASSERT_TRUE(f->DBMemo1->isEnabled());
    f->DBMemo1->setFocus();
    QString typed;
    // One key more than the 140 characters allowed. The letters run through the alphabet again and
    // again, so a dropped or swapped character would show.
    for (int i = 0; i < 141; ++i) {
        const QChar c = QChar(u'a' + i % 26);
        typed += c;
        // Real key events test the typing path; insertPlainText further down tests the pasting
        // path, and both have to respect the limit.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f->DBMemo1, &press);
    }
    EXPECT_EQ(f->DBMemo1->toPlainText(), typed.left(140));
    // Pasted into the middle: only what fits stays.
    f->DBMemo1->selectAll();
    // Replaces the selected text, leaving 139 characters and room for just one more.
    f->DBMemo1->insertPlainText(QString(139, QLatin1Char('x')));
    QTextCursor c = f->DBMemo1->textCursor();
    c.setPosition(5);
    f->DBMemo1->setTextCursor(c);
    // Of the three characters only the first fits. 5 + 1 + 134 makes 140, and the text after the
    // cursor is kept rather than pushed out.
    f->DBMemo1->insertPlainText(QStringLiteral("123"));
    EXPECT_EQ(f->DBMemo1->toPlainText(), QString(5, QLatin1Char('x')) + QStringLiteral("1") + QString(134, QLatin1Char('x')));

    // A message of full length must also pass the schema and reach the file uncut.
    const Elem doc = zapisat(*f);
    EXPECT_EQ(doc.at(QStringLiteral("CstmrCdtTrfInitn/PmtInf/CdtTrfTxInf/RmtInf/Ustrd")), f->DBMemo1->toPlainText());
}
