// The prints of issued invoices through the print dialog: the template per
// organisation, the payment and country table, the data of invoice 12, the
// remembered values, the failures, and the payment code a reader scans.
#include "TlacDokladov.h"
#include "TlacoveZostavy.h"

#include "DataModule_AdsMaster.h"
#include "FileModes.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "WaitLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace {

// MARLIT_DIST_DIR comes from the build and has to expand to a quoted string, because
// QStringLiteral works on literals only. The shipped templates are read from the DefReporty folder
// beneath it.
const QString kDist = QStringLiteral(MARLIT_DIST_DIR);
// The IBAN is stored here in groups of four with spaces, as the invoice prints it. The payment
// code carries it without them, so ocakavatPlatbu compares against the joined form.
const QString kIban = QStringLiteral("SK31 1200 0000 1987 4263 7541");

// ---- the template per organisation ----------------------------------------------------------

struct SablonaFaktury {
    // The four flags stand in the order in which sablonaFaktury takes them. They are filled by
    // position and are all bool, so two swapped values in a row of the table would compile and
    // quietly test another combination.
    bool platca, qr, firma, bezOkrajov;
    const char* subor;
};

// For each combination the test asks sablonaFaktury for a file name, compares it, then opens that
// file in the shipped folder and looks at its content. A name that is right but has no file behind
// it therefore fails as well.
TEST(SablonaFakturyTest, FollowsPayerQrOrganisationAndMarginBox)
{
    // The margin box changes the name only together with the organisation flag: {true, false,
    // false, true} still gives VyslaFakturaSDPH.xml, while {true, false, true, true} gives
    // VyslaFakturaWitOutTopBotMarSDPH50417293.xml. Thirteen of the sixteen combinations are
    // listed.
    const SablonaFaktury cases[] = {
        {true, false, false, false, "VyslaFakturaSDPH.xml"},
        {true, false, false, true, "VyslaFakturaSDPH.xml"},
        {true, false, true, false, "VyslaFakturaSDPH50417293.xml"},
        {true, false, true, true, "VyslaFakturaWitOutTopBotMarSDPH50417293.xml"},
        {false, false, false, true, "VyslaFaktura.xml"},
        {false, false, true, false, "VyslaFaktura50417293.xml"},
        {false, false, true, true, "VyslaFakturaWitOutTopBotMar50417293.xml"},
        {true, true, false, false, "VysFakQrCodSDPH.xml"},
        {true, true, true, false, "VysFakQrCodSDPH50417293.xml"},
        {true, true, true, true, "VysFakQrCodWitOutTopBotMarSDPH50417293.xml"},
        {false, true, false, true, "VysFakQrCod.xml"},
        {false, true, true, false, "VysFakQrCod50417293.xml"},
        {false, true, true, true, "VysFakQrCodWitOutTopBotMar50417293.xml"},
    };
    for (const SablonaFaktury& c : cases) {
        const QString file = tlac::sablonaFaktury(c.platca, c.qr, c.firma, c.bezOkrajov);
        EXPECT_EQ(file, QString::fromLatin1(c.subor));
        // A file that cannot be opened gives an empty array, so one check for emptiness covers
        // both a missing and an empty template.
        const QByteArray xml = [&] {
            QFile f(kDist + QStringLiteral("/DefReporty/") + file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // This check is fatal, unlike the others in the loop: the tests below search the content
        // and would only repeat the same failure in several forms. The rows after a missing
        // template are then not run.
        ASSERT_FALSE(xml.isEmpty()) << c.subor;
        EXPECT_EQ(report::checkTemplate(xml), QStringList()) << c.subor;
        // Lines, VAT rows and the payment row all follow the header's DennikCisloID.
        EXPECT_TRUE(xml.contains("link=\"DennikFakIDFK=DennikCisloID\"")) << c.subor;
        EXPECT_TRUE(xml.contains("link=\"DenCisId=DennikCisloID\"")) << c.subor;
        // Comparing the two bools checks both directions: a payer's template must link the VAT
        // rows to the header, and a non-payer's must not contain that link at all.
        EXPECT_EQ(xml.contains("link=\"TableIDTableInID=DennikCisloID\""), c.platca) << c.subor;
        // The whole opening tag is compared as text, so moving or resizing the code in a template,
        // or changing its level or mode, has to be followed here. The template without a code must
        // not contain this tag.
        EXPECT_EQ(xml.contains("<qrcode x=\"0\" y=\"25\" w=\"36\" h=\"36\" level=\"L\" mode=\"alphanumeric\">"), c.qr)
            << c.subor;
    }
}

// ---- through the print dialog --------------------------------------------------------------

QString nastroj(const char* name)
{
    // findExecutable gives an empty string when the tool is not on the search path. The tests that
    // need zbarimg or pdftotext use that to skip themselves instead of failing.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// What a preview showed, and the payment and country table while it was open.
struct Nahlad {
    // Stays false when the dialog handler never ran, which is how the tests tell a refused print
    // from one that opened with unexpected content.
    bool ukazany = false;
    // One entry for each text object, pages in order. texty.contains() matches a whole object's
    // text, while text().contains() finds a part of any of them, so the two are not
    // interchangeable: the whole text "3,20" is not found inside a longer one.
    QStringList texty;
    // A copy of the rows made while the preview was open. The table itself is gone by the time
    // nahlad has returned, so the tests can look only at this copy.
    QList<QVariantMap> tabulka;
    QImage strana; // page 1 at 300 dpi, when asked for
    QString text() const { return texty.join(QLatin1Char('\n')); }
};

// Base of the document fixtures here. It gives each test its own copy of the templates, a master
// database with the organisation, and invoice 12 with partner 3. The derived classes add their
// rows on top of these, so a changed ID or amount here reaches their tests too.
class FakturaTest : public testsupport::FormTest {
protected:
    // The templates and the ini file are written first, then the master database is created and
    // connected, and only then can organizacia save the organisation's data through
    // DM_AdsMaster(). A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        // Only the files directly in the folder are copied, as the iterator has no flag for
        // subfolders. Tests remove templates and change their modes, which must happen to this
        // copy and not to the shipped folder.
        QDirIterator it(kDist + QStringLiteral("/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        // The partner's DicDph below begins with a lower-case "sk", yet the invoice is expected to
        // show the names of the [SK] section, so the country prefix has to be found regardless of
        // case. The [CZ] section has no name2.
        db.folder().writeFile(QStringLiteral("INI/icdph.ini"),
                              QStringLiteral("[SK]\nname1=Slovenská republika\nname2=Tuzemské plnenie\n"
                                             "[CZ]\nname1=Česká republika\n")
                                  .toUtf8());
        // The database has to exist before setConnectToDefDB is asked to open it. Both steps are
        // fatal, since the organisation's data below are saved through this connection.
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        // 907 is the ID of the bank row inserted next. The invoice takes its bank name, "Prima
        // banka", through this key.
        organizacia(kIban, 907);
        db.exec(QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (907, '1200', 'Prima banka',"
                               " 'TATRSKBX')"));
        db.exec(QStringLiteral(
            "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, DicDph, Ulica, OrientacneCislo, Psc, Obec)"
            " VALUES (3, 'Gama s.r.o.', '33333333', '2020333333', 'sk2020333333', 'Dlhá', '5', '94901', 'Nitra')"));
        // The amounts fit together: 120.00 without VAT and 22.00 of VAT give 142.00, the sum
        // expected in the payment code. DennikCislo 51 is the book, and it is passed to the prints
        // as the second parameter after the ID.
        db.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, SpecSymb, KonsSymb, DatumVystav,"
            " DatumDodania, DatumSplat, SumSDph, SumBezDph, SumaDph, ObchPartn_FK, Popis, VystavilPriezviskoMeno,"
            " Zalohova, Storno, OldYear) VALUES (12, 51, '2024012', '2024012', '77', '0308', '2024-01-12',"
            " '2024-01-12', '2024-01-26', 142.00, 120.00, 22.00, 3, 'Tovar a služby', 'Nováková Jana', 0, 0, 0)"));
        // The two lines add up to the header: 2 × 50 = 100 with 20 of VAT at 20 %, and 1 × 20 = 20
        // with 2 of VAT at 10 %, together 120 and 22.
        db.exec(QStringLiteral(
            "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH,"
            " SumaDPH, CenaBezDPH, PrenesDanPov) VALUES (1, 12, 'Tovar A', 2, 50, 20, 20, 100, 0),"
            " (2, 12, 'Služba B', 1, 20, 10, 2, 20, 0)"));
        // A VAT row belongs to an invoice through two columns: TableID holds the book, 51, and
        // TableInID the invoice's ID, 12. Either one alone would not identify the document.
        db.exec(QStringLiteral(
            "INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,"
            " PrenesDanPov) VALUES (1, 51, 12, 100, 20, 20, 1, '01', 0), (2, 51, 12, 20, 10, 2, 2, '01', 0)"));
        // The tests start as a VAT payer. CGlobalVar is one shared object, so a test that needs
        // the other setting changes it itself, and this line brings it back before the next test.
        CGlobalVar::instance().setIsPlatcaDPH(true);
    }

    // The master connection made in SetUp is reached through DM_AdsMaster() and not owned by the
    // fixture, so it is closed here by hand. Otherwise it would stay open on a file in this test's
    // own folder.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // Saves the organisation's data again with another IBAN or bank key. An empty IBAN stands for
    // an organisation without an account, and a key with no row in tbBankUstav for one whose bank
    // is not known.
    void organizacia(const QString& iban, int banka)
    {
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")},
                                        {QStringLiteral("Obec"), QStringLiteral("Nitra")},
                                        {QStringLiteral("Iban"), iban},
                                        {QStringLiteral("Bic"), QStringLiteral("TATRSKBX")},
                                        {QStringLiteral("BankUst_FK"), banka}});
    }

    // The payment and country table is a temporary one, and SQLite lists those in
    // sqlite_temp_master of the connection that made them. The query therefore finds it only
    // because the tests and the print share a connection. The part of the name after the fixed
    // prefix is left open.
    QStringList tabulkyQr()
    {
        QStringList names;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"
                                                           " AND name LIKE '#TemQrCodAdoTabNam%'")))
            names << r.value(QStringLiteral("name")).toString();
        return names;
    }

    // Runs one print the way a user would: fill the dialog, press preview, look, close. Everything
    // is collected inside the dialog handler, because the preview exists only during
    // BitBtn_PreviewClick. What comes back is a copy that outlives both the window and the dialog.
    Nahlad nahlad(const QString& kluc, const QStringList& parametre, bool strana = false,
                  const std::function<void(TFTlacoveZostavy&)>& nastav = {})
    {
        TFTlacoveZostavy d;
        d.setParametre(kluc, QStringLiteral("Vyšlá faktúra"), QString(), parametre);
        // The caller's changes to the controls are made after setParametre, so that they are the
        // last word before the print starts.
        if (nastav)
            nastav(d);
        Nahlad out;
        // The handler has to be in place before the click, since the click does not return until
        // the preview has been dealt with. It holds a reference to the local result, which lives
        // until the end of this method.
        ui::MessageService::instance().pushDialogHandler([&out, strana, this](QDialog& dialog) {
            // A different dialog at this point means that the print took another path. Throwing
            // makes this visible, where a quiet return would look like a preview that did not
            // open.
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            out.ukazany = true;
            // Read here and not after the click, when the table has been dropped. The name goes
            // into the statement as text because a table name cannot be bound as a value, and it
            // is quoted because it begins with "#".
            for (const QString& name : tabulkyQr())
                out.tabulka << db.rows(QStringLiteral("SELECT * FROM temp.\"%1\"").arg(name));
            report::Document& doc = w->document();
            // All pages are laid out before pageCount() is asked, so that the loop covers the
            // whole document and not just the pages needed for display.
            doc.layoutAll();
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        out.texty << doc.itemText(item);
            if (strana) {
                // Dots per millimetre at 300 dpi: 300 / 25.4 is about 11.81, which makes an A4
                // page an image of 2480 × 3507 dots. The same factor goes to paintPage, so the
                // drawing and the image keep one scale.
                const double naMm = 300 / 25.4;
                out.strana = QImage(int(210 * naMm), int(297 * naMm), QImage::Format_RGB32);
                // A new QImage holds undefined dots. The page's white ground has to be filled in,
                // or a reader would have no light area around the payment code.
                out.strana.fill(Qt::white);
                // The painter ends with this block, before the image is handed on. An image must
                // not be copied or saved while a painter is still working on it.
                QPainter painter(&out.strana);
                report::paintPage(painter, doc, 0, naMm);
            }
            // The handler's result takes the place of the user's answer, so the click returns as
            // if the preview had been closed normally.
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }

    // Taking the messages also empties the list, so what is taken here is not found by a later
    // look. In the checks it stands after <<, where googletest evaluates it only when the check
    // fails, so a passing check leaves the messages alone.
    std::string ukazane() { return db.takeShown().join(QLatin1Char('\n')).toStdString(); }
};

// The fields of a payment string: amount, IBAN, symbols, beneficiary.
void ocakavatPlatbu(const QString& kod, const QString& suma)
{
    // The code is decoded back instead of being compared as text, so the check rests on the values
    // it carries. The fatal checks leave only this function: the calling test goes on, already
    // marked as failed.
    const std::optional<paybysquare::Decoded> d = paybysquare::decode(kod);
    ASSERT_TRUE(d.has_value()) << kod.toStdString();
    EXPECT_TRUE(d->crcOk);
    // Guards the at() calls below, which must not go past the end. The highest position read is
    // 16.
    ASSERT_GE(d->fields.size(), 19);
    // The amounts are compared as numbers, so "142" and "142.00" count as the same sum.
    EXPECT_DOUBLE_EQ(d->fields.at(3).toDouble(), suma.toDouble());
    EXPECT_EQ(d->fields.at(4), QStringLiteral("EUR"));
    EXPECT_EQ(d->fields.at(6), QStringLiteral("2024012"));
    EXPECT_EQ(d->fields.at(7), QStringLiteral("0308"));
    EXPECT_EQ(d->fields.at(8), QStringLiteral("77"));
    EXPECT_EQ(d->fields.at(12), QStringLiteral("SK3112000000198742637541"));
    EXPECT_EQ(d->fields.at(16), QStringLiteral("Firma s.r.o."));
}

// Follows invoice 12 through the whole print: the row of the temporary table, the payment code in
// it, the texts on the pages, and finally the absence of the table once the dialog is gone.
TEST_F(FakturaTest, QrInvoiceOfAPayerShowsItsDataAndPaymentCodeAndDropsItsTable)
{
    const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")});
    ASSERT_TRUE(n.ukazany) << ukazane();
    ASSERT_EQ(n.tabulka.size(), 1);
    const QVariantMap riadok = n.tabulka.first();
    // DenCisId joins the book and the invoice's ID as text, 51 and 12 giving "5112". The templates
    // link this table to the header's DennikCisloID by it, so another way of joining would leave
    // the payment row off the invoice.
    EXPECT_EQ(riadok.value(QStringLiteral("DenCisId")).toString(), QStringLiteral("5112"));
    EXPECT_EQ(riadok.value(QStringLiteral("Name1")).toString(), QStringLiteral("Slovenská republika"));
    EXPECT_EQ(riadok.value(QStringLiteral("Name2")).toString(), QStringLiteral("Tuzemské plnenie"));
    ocakavatPlatbu(riadok.value(QStringLiteral("QrCod")).toString(), QStringLiteral("142"));
    for (const char* text : {"Faktúra č. 2024012", "Firma s.r.o.", "Gama s.r.o.", "Banka: Prima banka",
                             "IBAN: SK31 1200 0000 1987 4263 7541", "Tovar A", "Služba B", "100,00", "20,00",
                             "Sadzba 20,00 %", "Sadzba 10,00 %", "DPH 20,00", "DPH 2,00", "142,00 EUR", "Slovenská republika",
                             "PAY by square", "12.01.2024", "26.01.2024"})
        EXPECT_TRUE(n.text().contains(QString::fromUtf8(text))) << text << "\n" << n.text().toStdString();
    // Looked up after nahlad has returned, so the dialog has been destroyed too. A table left
    // behind would stay on the connection and show up in the next print's rows.
    EXPECT_EQ(tabulkyQr(), QStringList());
}

// The supplier's street prints with its house number, and a unit price with
// the decimals it has (3 × 12.345 is 37.04, beside 12,345, not 12,35), in
// every print of an issued invoice, the first customer firm's included.
TEST_F(FakturaTest, TheSuppliersStreetHasItsNumberAndAUnitPriceItsDecimals)
{
    DM_AdsMaster().saveZakladParam({{QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                    {QStringLiteral("OrientacneCislo"), QStringLiteral("12")}});
    // The figures of invoice 13: 3 × 12.345 = 37.035, on cents 37.04; 20 % of that is 7.408, on
    // cents 7.41; together 44.45. The unit price keeps its third decimal, while the line's sum
    // does not.
    db.exec(QStringLiteral(
        "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, DatumDodania, DatumSplat, SumSDph,"
        " SumBezDph, SumaDph, ObchPartn_FK, Popis, Zalohova, Storno, OldYear) VALUES (13, 51, '2024013', '2024013',"
        " '2024-01-13', '2024-01-13', '2024-01-27', 44.45, 37.04, 7.41, 3, 'Tovar', 0, 0, 0)"));
    db.exec(QStringLiteral(
        "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH,"
        " SumaDPH, CenaBezDPH, PrenesDanPov) VALUES (3, 13, 'Tovar C', 3, 12.345, 20, 7.41, 37.04, 0)"));
    db.exec(QStringLiteral(
        "INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,"
        " PrenesDanPov) VALUES (3, 51, 13, 37.04, 20, 7.41, 1, '01', 0)"));
    const struct {
        const char* kluc;
        bool platca;
        bool firma;
    } cases[] = {{"VyslaFaktura", true, false}, {"VyslaFaktura", false, false}, {"VysFakQrCod", true, false},
                 {"VysFakQrCod", false, false}, {"VyslaFaktura", true, true},  {"VysFakQrCod", true, true}};
    // Each case sets both the payer flag and the organisation's number before printing, as these
    // two together with the key choose the template. The trace line names the combination in any
    // failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kluc) + (c.platca ? " platca" : " neplatca") + (c.firma ? " firma" : ""));
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        // 50417293 is the number that appears in the names of the organisation's own templates.
        // Setting it is what switches the print over to them.
        CGlobalVar::instance().setTxtIco(c.firma ? QStringLiteral("50417293") : QStringLiteral("12345678"));
        const Nahlad n = nahlad(QString::fromLatin1(c.kluc), {QStringLiteral("13"), QStringLiteral("51")});
        ASSERT_TRUE(n.ukazany) << ukazane();
        // These are matched as whole texts: "Hlavná 12" has to be one object, with the street and
        // the house number together, and not two texts that happen to lie near each other.
        for (const char* text : {"Hlavná 12", "12,345", "37,04"})
            EXPECT_TRUE(n.texty.contains(QString::fromUtf8(text))) << text << "\n" << n.text().toStdString();
        EXPECT_FALSE(n.texty.contains(QStringLiteral("12,35"))) << n.text().toStdString();
    }
    // The number lives in the shared CGlobalVar object, which outlasts this test, so the usual one
    // is put back.
    CGlobalVar::instance().setTxtIco(QStringLiteral("12345678"));
}

struct KlucPrint {
    const char* kluc;
    bool platca;
    bool qr;
};

// Each case prints with the new-page box ticked and then reads Tlac_Date.ini, where the values are
// kept in a section named after the print's key. The same loop checks that the payment table is
// made with one row for every key, with or without a code.
TEST_F(FakturaTest, EveryInvoicePrintShowsTheInvoiceAndRemembersItsValues)
{
    const KlucPrint cases[] = {{"VyslaFaktura", true, false},  {"VyslaFaktura", false, false},
                               {"VyslaZalohovaFaktura", true, false}, {"VysFakQrCod", true, true},
                               {"VysFakQrCod", false, true}};
    for (const KlucPrint& c : cases) {
        SCOPED_TRACE(std::string(c.kluc) + (c.platca ? " platca" : " neplatca"));
        // Starting without the file means that the values read below were written by this print
        // and not by an earlier case with the same key, such as the second VyslaFaktura.
        QFile::remove(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        const QString kluc = QString::fromLatin1(c.kluc);
        const Nahlad n = nahlad(kluc, {QStringLiteral("12"), QStringLiteral("51")}, false,
                                [](TFTlacoveZostavy& d) { d.CheckBox_FaVNewPage->setChecked(true); });
        ASSERT_TRUE(n.ukazany) << ukazane();
        EXPECT_TRUE(n.text().contains(QStringLiteral("Tovar A"))) << n.text().toStdString();
        EXPECT_EQ(n.text().contains(QStringLiteral("Sadzba 20,00 %")), c.platca);
        ASSERT_EQ(n.tabulka.size(), 1);
        // A print without a QR code still has its row in the table, as the country names come from
        // there too, but the QrCod column is empty. Comparing with !c.qr demands the code in one
        // case and forbids it in the other.
        EXPECT_EQ(n.tabulka.first().value(QStringLiteral("QrCod")).toString().isEmpty(), !c.qr);
        const ini::IniFile ini(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        EXPECT_EQ(ini.readString(kluc, QStringLiteral("setNewPage")), QStringLiteral("1"));
        // The default "?" tells a key that was not written from one written with an empty value. 9
        // is the font size remembered when the test leaves the box alone.
        EXPECT_EQ(ini.readString(kluc, QStringLiteral("ComboBoxVelkostPisma"), QStringLiteral("?")), QStringLiteral("9"));
        // The margin setting is remembered only for a payer's print. The check is on the key's
        // presence, not its value, as the test does not touch that box.
        EXPECT_EQ(ini.valueExists(kluc, QStringLiteral("setWitTopBotMarPag")), c.platca);
        EXPECT_EQ(tabulkyQr(), QStringList());
    }
}

// Without an account or with nothing to pay there is no payment to encode. The row must still be
// there with an empty code, the caption "PAY by square" must vanish with it, and the rest of the
// invoice must print as usual.
TEST_F(FakturaTest, WithoutIbanOrTotalTheCodeIsEmptyAndTheInvoicePrints)
{
    for (const char* pripad : {"bez IBAN", "suma 0"}) {
        SCOPED_TRACE(pripad);
        // Turned into a std::string because comparing two char pointers would compare addresses
        // and not the text.
        if (pripad == std::string("bez IBAN"))
            organizacia(QString(), 907);
        else
            db.exec(QStringLiteral("UPDATE tbKnihFaktur SET SumSDph = 0"));
        const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")});
        ASSERT_TRUE(n.ukazany) << ukazane();
        ASSERT_EQ(n.tabulka.size(), 1);
        EXPECT_EQ(n.tabulka.first().value(QStringLiteral("QrCod")).toString(), QString());
        EXPECT_TRUE(n.text().contains(QStringLiteral("Tovar A")));
        EXPECT_FALSE(n.text().contains(QStringLiteral("PAY by square")));
        db.takeShown();
    }
}

// Both the partner's row and the bank's row are missing: the invoice still points to partner 3,
// and bank key 99 has nothing behind it. The header must survive that, the country name stays
// empty, and the payment code is complete, since it needs only the organisation and the invoice.
TEST_F(FakturaTest, AnInvoiceWithoutPartnerOrBankStillPrints)
{
    organizacia(kIban, 99);
    db.exec(QStringLiteral("DELETE FROM tbObchPart"));
    const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")});
    ASSERT_TRUE(n.ukazany) << ukazane();
    EXPECT_TRUE(n.text().contains(QStringLiteral("Faktúra č. 2024012"))) << n.text().toStdString();
    ASSERT_EQ(n.tabulka.size(), 1);
    EXPECT_EQ(n.tabulka.first().value(QStringLiteral("Name1")).toString(), QString());
    ocakavatPlatbu(n.tabulka.first().value(QStringLiteral("QrCod")).toString(), QStringLiteral("142"));
}

// Three prints that must stop before the preview: an ID that is not a number, a book that is not a
// number, and a template that is not there. Each has to say why, name the place it came from, and
// clear away its temporary table.
TEST_F(FakturaTest, BadParametersAndARemovedTemplateOpenNothingAndLeaveNoTable)
{
    struct Pripad {
        const char* nazov;
        QStringList parametre;
        bool odstranit;
        const char* chyba;
    };
    // The row that removes the template is the last one, since the file is not put back. Its
    // message is recognised by the file's name, the other two by the sentence about missing data.
    const Pripad cases[] = {
        {"ID nie je číslo", {"x12", "51"}, false, "nemá pre zvolené hodnoty žiadne údaje"},
        {"kniha nie je číslo", {"12", "51; DROP TABLE tbKnihFaktur"}, false, "nemá pre zvolené hodnoty žiadne údaje"},
        {"bez šablóny", {"12", "51"}, true, "VysFakQrCodSDPH.xml"},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.nazov);
        // In neither folder: the shipped one nor its working copy.
        if (c.odstranit)
            for (const char* folder : {"DefReporty", "Reporty"})
                QFile::remove(db.folder().filePath(QLatin1String(folder) + QStringLiteral("/VysFakQrCodSDPH.xml")));
        // Old messages are dropped first, so that the texts checked below come from this print.
        db.takeShown();
        const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), c.parametre);
        EXPECT_FALSE(n.ukazany);
        // This local name hides the fixture's ukazane() for the rest of the block. The messages
        // are taken once and kept, because two checks need them and a second taking would find
        // nothing.
        const QString ukazane = db.takeShown().join(QLatin1Char('\n'));
        EXPECT_TRUE(ukazane.contains(QString::fromUtf8(c.chyba))) << ukazane.toStdString();
        EXPECT_TRUE(ukazane.contains(QStringLiteral("TFTlacoveZostavy.tlacVysFakQrCodSDphFastRep")))
            << ukazane.toStdString();
        EXPECT_EQ(tabulkyQr(), QStringList());
        // The second case carries a DROP TABLE statement in its book parameter. The table being
        // there with its single invoice shows that the parameter was not run as part of a query.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur")).toInt(), 1);
    }
}

// An invoice's print takes its template by name, without the catalogue: the
// template's own judgement is all that keeps out one another user could
// have changed. Such a template (the group may write it or its folder, or
// it is another user's) is refused with the sentence naming it and code
// 080; nothing is shown and no working copy is made of it.
TEST_F(FakturaTest, AnInvoiceTemplateAnotherUserCouldHaveChangedIsRefused)
{
    const QString shipped = db.folder().filePath(QStringLiteral("DefReporty"));
    const QString sablona = shipped + QStringLiteral("/VysFakQrCodSDPH.xml");
    const QString kopia = db.folder().filePath(QStringLiteral("Reporty/VysFakQrCodSDPH.xml"));
    // Only root can give a file to another user, so the case with a foreign owner depends on who
    // runs the tests.
    const bool root = ::geteuid() == 0;
    const struct {
        const char* nazov;
        QString cesta; // what the refusal names
        // zmenit brings about the refused state and vratit undoes it. They return nothing because
        // googletest's fatal checks need that, and such a check leaves only the lambda, not the
        // test.
        std::function<void()> zmenit;
        std::function<void()> vratit;
        const char* kto;
    } pripady[] = {
        {"the group may write the template", sablona, [&] { ASSERT_TRUE(testsupport::setMode(sablona, 0664)); },
         [&] { ASSERT_TRUE(testsupport::setMode(sablona, 0644)); }, "môže meniť skupina"},
        {"the group may write its folder", shipped, [&] { ASSERT_TRUE(testsupport::setMode(shipped, 02775)); },
         [&] { ASSERT_TRUE(testsupport::setMode(shipped, 0755)); }, "môže meniť skupina"},
        {"another user's template", sablona,
         [&] {
             ASSERT_EQ(::chown(QFile::encodeName(sablona).constData(), testsupport::unusedUid(), 0), 0);
         },
         [&] { ASSERT_EQ(::chown(QFile::encodeName(sablona).constData(), 0, 0), 0); }, "patrí používateľovi"},
    };
    // Folder and template start from modes that the print accepts, so each case differs from them
    // in a single point: 0664 adds the group's write right to the file, 02775 adds it to the
    // folder.
    ASSERT_TRUE(testsupport::setMode(shipped, 0755));
    ASSERT_TRUE(testsupport::setMode(sablona, 0644));
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        if (std::string(c.kto) == "patrí používateľovi" && !root)
            continue; // another owner needs root
        // Without a copy from an earlier print, the later check for the file shows whether this
        // print made one.
        QFile::remove(kopia);
        db.takeShown();
        c.zmenit();
        const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")});
        // Put back before any check, because a fatal one below would leave the test with the
        // changed mode or owner still in place.
        c.vratit();
        EXPECT_FALSE(n.ukazany);
        EXPECT_FALSE(QFileInfo::exists(kopia));
        // Exactly one message is expected: a second one, for example a general failure after the
        // refusal, would also be an error here.
        const QStringList ukazane = db.takeShown();
        ASSERT_EQ(ukazane.size(), 1) << ukazane.join(QLatin1Char('\n')).toStdString();
        const QString box = ukazane.first();
        // The refusal has to name what is at fault, the path first and then who may change it or
        // owns it. With a writable folder that path is the folder's, not the template's.
        EXPECT_TRUE(box.contains(c.cesta + QLatin1Char(' ') + QString::fromUtf8(c.kto))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("nepoužije"))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        EXPECT_EQ(tabulkyQr(), QStringList());
    }
    // Root's (or this user's own) template prints.
    QFile::remove(kopia);
    // The same print after everything is back as it was. It shows that the refusals above came
    // from the modes and the owner, and that an accepted template does get its working copy in
    // Reporty.
    const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")});
    EXPECT_TRUE(n.ukazany) << ukazane();
    EXPECT_TRUE(QFileInfo::exists(kopia));
}

// Checks the drawn code and not just its text: the page is painted at 300 dpi, saved as a picture
// and given to an independent reader. A code drawn too small, cut off or covered by something
// would fail here, while the tests on the table would still pass.
TEST_F(FakturaTest, AReaderScansThePaymentCodeOfThePrintedInvoice)
{
    if (nastroj("zbarimg").isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    const Nahlad n = nahlad(QStringLiteral("VysFakQrCod"), {QStringLiteral("12"), QStringLiteral("51")}, true);
    ASSERT_TRUE(n.ukazany) << ukazane();
    const QString png = db.folder().filePath(QStringLiteral("faktura.png"));
    // PNG keeps every dot as painted, so the reader sees the edges of the code unchanged.
    ASSERT_TRUE(n.strana.save(png));
    QProcess p;
    // With --raw the tool prints the content alone, without the kind of code in front of it, so
    // the output can be compared directly.
    p.start(nastroj("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--raw"), QStringLiteral("-q"), png});
    // False both when the program could not be started and when it did not finish in time, so the
    // output read next is complete.
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    // The tool ends its output with a line break, which is not a part of the code.
    const QString precitane = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // zbarimg ends with a non-zero code when it finds nothing on the picture, so this separates an
    // unreadable code from one read wrongly.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(precitane, n.tabulka.first().value(QStringLiteral("QrCod")).toString());
    ocakavatPlatbu(precitane, QStringLiteral("142"));
}

// ---- the data the invoice templates receive ----------------------------------------------------

// Every data set of the shown report, field by field, in the order the template reads them.
QString udajeTlace(report::Report& rep)
{
    QString out;
    // The templates address their data by the names frxDBDataset1 to frxDBDataset4. A print need
    // not have all of them, and a missing one is left out of the text without a trace.
    for (int cislo = 1; cislo <= 4; ++cislo) {
        const QString meno = QStringLiteral("frxDBDataset%1").arg(cislo);
        report::DataSet* set = rep.dataSet(meno);
        if (!set)
            continue;
        out += QStringLiteral("[%1]\n").arg(meno);
        const QStringList polia = set->fieldNames();
        // The preview has already read the set, so its position is not at the start. It is rewound
        // again after the loop so that a later reader of the report finds the first row.
        set->rewind();
        for (int riadok = 1; set->next(); ++riadok)
            for (int i = 0; i < polia.size(); ++i) {
                const QVariant v = set->value(i);
                // NULL is written as <null>, so that it can be told from an empty string, which
                // the templates may treat differently.
                QString text = v.isNull() ? QStringLiteral("<null>") : v.toString();
                // The payment code by its fields: its compressed form may differ between library versions.
                if (polia.at(i) == QLatin1String("QrCod") && !text.isEmpty()) {
                    const std::optional<paybysquare::Decoded> kod = paybysquare::decode(text);
                    text = kod ? kod->fields.join(QLatin1Char('|')) : QStringLiteral("<nečitateľný>");
                }
                // The row number is put in first, then the name and the value in one call. With a
                // separate arg() for each, a value containing something like "%3" would be taken
                // for a placeholder.
                out += QStringLiteral("%1.%2=%3\n").arg(riadok).arg(polia.at(i), text);
            }
        set->rewind();
    }
    return out;
}

// Records what the templates receive, before any formatting, for invoice 12 in four prints. A
// change in a query shows up as a changed line in faktura12_udaje.txt even when the printed page
// looks the same.
TEST_F(FakturaTest, TheDataSetsOfInvoice12MatchTheirSnapshot)
{
    struct Pripad {
        const char* kluc;
        bool platca;
    };
    const Pripad cases[] = {{"VyslaFaktura", true}, {"VyslaFaktura", false}, {"VysFakQrCod", true},
                            {"VysFakQrCod", false}};
    QString snimka;
    for (const Pripad& c : cases) {
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        TFTlacoveZostavy d;
        d.setParametre(QString::fromLatin1(c.kluc), QStringLiteral("Vyšlá faktúra"), QString(),
                       {QStringLiteral("12"), QStringLiteral("51")});
        QString udaje;
        // The handler needs only the report behind the window, not its pages, so nothing is laid
        // out here.
        ui::MessageService::instance().pushDialogHandler([&udaje](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            udaje = udajeTlace(w->report());
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        ASSERT_FALSE(udaje.isEmpty()) << ukazane();
        // A heading such as "# VysFakQrCod platca" goes before each print's data, which keeps the
        // four parts of the snapshot apart.
        snimka += QStringLiteral("# %1 %2\n").arg(QLatin1String(c.kluc), c.platca ? QStringLiteral("platca")
                                                                                   : QStringLiteral("neplatca"))
            + udaje;
    }
    const QString path = QStringLiteral(MARLIT_SOURCE_DIR "/printing/tests/data/faktura12_udaje.txt");
    // With MARLIT_UPDATE_SNAPSHOTS set, the file is rewritten from this run and then read back, so
    // the comparison passes by its nature. The new file has to be looked over before it is kept.
    // The inner QFile closes at the end of the block, so the text is on disk before it is opened
    // again.
    if (qEnvironmentVariableIsSet("MARLIT_UPDATE_SNAPSHOTS")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(snimka.toUtf8());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing snapshot " << path.toStdString();
    const QStringList ocakavane = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList skutocne = snimka.split(QLatin1Char('\n'));
    // Line by line, so that a difference names its data set and field.
    for (qsizetype i = 0; i < std::max(ocakavane.size(), skutocne.size()); ++i)
        ASSERT_EQ(skutocne.value(i).toStdString(), ocakavane.value(i).toStdString()) << "line " << i + 1;
}

// ---- the liquidation sheet ------------------------------------------------------------------

class LikvidacnyListTest : public FakturaTest {
protected:
    // Adds the accounts, four documents from books 50, 52 and 53, and their entries in the
    // journal. Accounts come before entries here because an entry refers to the ID of an account's
    // row.
    void SetUp() override
    {
        FakturaTest::SetUp();
        ucet(901, "518", QStringLiteral("Ostatné služby"));
        ucet(902, "343", QStringLiteral("DPH"));
        ucet(903, "321", QStringLiteral("Dodávatelia"));
        ucet(904, "604", QStringLiteral("Tržby za tovar"));
        ucet(905, "311", QStringLiteral("Odberatelia"));
        // One document for each way the sheet can turn out: 20 is posted in book 50, 21 is a
        // credit note posted in book 53, 22 has no entry, and 23 has one but is in book 52, which
        // the summary does not cover.
        db.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, DatumDodania, DatumSplat,"
            " SumSDph, ObchPartn_FK, Popis, Zalohova, Storno, OldYear) VALUES"
            " (20, 50, '2024020', '5020', '2024-01-10', '2024-01-09', '2024-01-24', 120, 3, 'Služby', 0, 0, 0),"
            " (21, 53, '2024021', '5321', '2024-01-11', '2024-01-11', '2024-01-25', -60, 3, 'Dobropis', 0, 0, 0),"
            " (22, 50, '2024022', '5022', '2024-01-12', '2024-01-12', '2024-01-26', 80, 3, 'Nezaúčtovaná', 0, 0, 0),"
            " (23, 52, '2024023', '5223', '2024-01-13', '2024-01-13', '2024-01-27', -10, 3, 'Dobropis prijatý', 0, 0,"
            " 0)"));
        // Invoice 20 of 120 is posted in two parts, 100 to account 518 and 20 to account 343, both
        // against 321. The sheet should thus show 321 once, with 120 on the credit side.
        zapis(901, 50, 901, 903, 100, {{"Pr_FaktKnih", 50}, {"Pr_Fakt_FK", 20}});
        zapis(902, 50, 902, 903, 20, {{"Pr_FaktKnih", 50}, {"Pr_Fakt_FK", 20}});
        zapis(903, 53, 904, 905, 60, {{"FaktKnih", 53}, {"Fakt_FK", 21}});
        // The same invoice ID through the other link does not count.
        zapis(904, 50, 904, 905, 7, {{"FaktKnih", 50}, {"Fakt_FK", 20}});
        // A full entry for document 23. The sheet must still call it unposted, which shows that
        // the book and not a lack of entries decides.
        zapis(905, 52, 903, 901, 10, {{"Pr_FaktKnih", 52}, {"Pr_Fakt_FK", 23}});
    }

    // An account takes two rows under one ID, its number in tbRozpocUcty and its name in
    // tbUctOsnova. Entries point to the latter. The analytical part is fixed at '000', so account
    // 518 is shown as "518/000".
    void ucet(int id, const char* su, const QString& nazov)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                {id, QString::fromLatin1(su)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, 'A', 0, 0)"),
                {id, id, nazov});
    }

    // Writes one journal entry: md is the account debited and d the one credited, both as IDs and
    // not as account numbers. The journal serves as both Dennik_FK and CezKniha, and the entry's
    // number equals its ID unless a test changes it. odkazy holds the columns that tie the entry
    // to an invoice.
    void zapis(int id, int dennik, int md, int d, double ciastka, const QList<std::pair<const char*, int>>& odkazy)
    {
        QString stlpce = QStringLiteral("ID, Dennik_FK, CezKniha, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                                        " Ciastka, OldYear, UctNaMesiac_FK");
        QString znacky = QStringLiteral("?, ?, ?, ?, '2024-01-15', 'Zápis', ?, ?, ?, 0, 1");
        // The columns, the placeholders and the bound values are built side by side and must stay
        // in the same order. The date, the text and the last two columns are written in directly
        // and so have no value in the list.
        QVariantList hodnoty{id, dennik, dennik, id, md, d, ciastka};
        for (const auto& [stlpec, hodnota] : odkazy) {
            // Column names cannot be bound, so they go into the statement as text, while their
            // values are bound like the rest.
            stlpce += QStringLiteral(", ") + QLatin1String(stlpec);
            znacky += QStringLiteral(", ?");
            hodnoty << hodnota;
        }
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (%1) VALUES (%2)").arg(stlpce, znacky), hodnoty);
    }

    // Prints the sheet under the key PrijataFaktura for any book, also for the issued credit note
    // in book 53. It collects the texts just as nahlad does, but needs neither the payment table
    // nor a picture of the page.
    Nahlad list(const char* id, const char* kniha)
    {
        TFTlacoveZostavy d;
        d.setParametre(QStringLiteral("PrijataFaktura"), QStringLiteral("Prijatá faktúra"), QString(),
                       {QString::fromLatin1(id), QString::fromLatin1(kniha), QStringLiteral("-1")});
        Nahlad out;
        ui::MessageService::instance().pushDialogHandler([&out](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            out.ukazany = true;
            report::Document& doc = w->document();
            doc.layoutAll();
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        out.texty << doc.itemText(item);
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }
};

// The rows of the summary as the sheet shows them: account, debit, credit.
QStringList sumar(const Nahlad& n)
{
    // The sheet is read as a flat list of texts: where one looks like "518/000", the next two are
    // taken as its debit and credit. This relies on the template's order of objects in a row. The
    // amounts have a decimal comma, so they cannot be mistaken for an account.
    QStringList rows;
    static const QRegularExpression ucet(QStringLiteral("^\\d{3}/\\d{3}$"));
    // The bound leaves room for the two amounts, so an account at the very end of the texts is not
    // taken with an incomplete row.
    for (qsizetype i = 0; i + 2 < n.texty.size(); ++i)
        if (ucet.match(n.texty.at(i)).hasMatch())
            rows << n.texty.mid(i, 3).join(QLatin1Char(' '));
    return rows;
}

TEST_F(LikvidacnyListTest, SumsThePostingsOfBooks50And53PerAccountAndShowsTheRestAsUnposted)
{
    struct Pripad {
        const char* nazov;
        const char* id;
        const char* kniha;
        QStringList riadky; // empty: the empty sheet
        const char* cislo;
    };
    // The rows are expected in the order of the account numbers and not in that of the entries.
    // For invoice 20 the entry of 7 with the other link would bring in 311/000 and 604/000, so
    // their absence shows that it was left out.
    const Pripad cases[] = {
        {"prijatá faktúra", "20", "50", {"321/000 0,00 120,00", "343/000 20,00 0,00", "518/000 100,00 0,00"}, "2024020"},
        {"vystavený dobropis", "21", "53", {"311/000 0,00 60,00", "604/000 60,00 0,00"}, "2024021"},
        {"nezaúčtovaná", "22", "50", {}, "2024022"},
        {"iná kniha", "23", "52", {}, "2024023"},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.nazov);
        const Nahlad n = list(c.id, c.kniha);
        ASSERT_TRUE(n.ukazany) << ukazane();
        EXPECT_EQ(sumar(n), c.riadky) << n.text().toStdString();
        EXPECT_TRUE(n.texty.contains(QString::fromLatin1(c.cislo)));
        EXPECT_TRUE(n.texty.contains(QStringLiteral("Gama s.r.o.")));
        EXPECT_TRUE(n.texty.contains(QStringLiteral("Firma s.r.o.")));
        // The sentence has to appear exactly when no rows are expected, so a posted document that
        // also carries it fails too.
        EXPECT_EQ(n.texty.contains(QStringLiteral("Faktúra nie je zaúčtovaná.")), c.riadky.isEmpty());
    }
}

// The summary holds what posts the invoice in whatever journal: a
// correction booked in the bank's journal is summed; its payment and a
// refund from the supplier, against the bank, are not postings.
TEST_F(LikvidacnyListTest, APostingInAnotherJournalIsSummedAPaymentOrARefundIsNot)
{
    ucet(906, "221", QStringLiteral("Bankové účty"));
    // Journal 21 differs from the invoice's book 50, but the link columns are those of a posting,
    // so the 5 must be added: 518 goes from 100 to 105, and 321 from 120 to 125.
    zapis(906, 21, 901, 903, 5, {{"Pr_FaktKnih", 50}, {"Pr_Fakt_FK", 20}});
    zapis(907, 21, 903, 906, 125, {{"FaktKnih", 50}, {"Fakt_FK", 20}});
    // The refund has the same link columns as a real posting, so only account 221 on its debit
    // side sets it apart. If it were counted, 321 would show 135 and a row for 221 would appear.
    zapis(908, 21, 906, 903, 10, {{"Pr_FaktKnih", 50}, {"Pr_Fakt_FK", 20}});
    const Nahlad n = list("20", "50");
    ASSERT_TRUE(n.ukazany) << ukazane();
    EXPECT_EQ(sumar(n), (QStringList{"321/000 0,00 125,00", "343/000 20,00 0,00", "518/000 105,00 0,00"}))
        << n.text().toStdString();
}

TEST_F(LikvidacnyListTest, ASheetWithoutPartnerStillPrintsAndABadIdOpensNothing)
{
    // With the partner gone, the invoice's own number, date and postings must still be on the
    // sheet, so a missing partner may empty its fields but not drop the document.
    db.exec(QStringLiteral("DELETE FROM tbObchPart"));
    const Nahlad n = list("20", "50");
    ASSERT_TRUE(n.ukazany) << ukazane();
    EXPECT_TRUE(n.texty.contains(QStringLiteral("2024020"))) << n.text().toStdString();
    EXPECT_EQ(sumar(n).size(), 3);
    EXPECT_TRUE(n.texty.contains(QStringLiteral("10.01.2024"))) << n.text().toStdString();

    db.takeShown();
    // An ID with a condition after it has to be refused as a whole. If its leading number were
    // used, or the text were put into the query, a sheet would open.
    EXPECT_FALSE(list("20 OR 1=1", "50").ukazany);
    const QString shown = db.takeShown().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("TFTlacoveZostavy.tlacPrijataFakturaFastRep"))) << shown.toStdString();
}

// ---- the cash vouchers ----------------------------------------------------------------------

class PokladnaTest : public LikvidacnyListTest {
protected:
    // Builds on the accounts of the sheet's fixture. Voucher 30 is a receipt with postings and
    // voucher 31 an expense without any, which gives the tests both the filled and the empty
    // template.
    void SetUp() override
    {
        LikvidacnyListTest::SetUp();
        ucet(906, "211", QStringLiteral("Pokladnica"));
        // Prijem tells a receipt, 1, from an expense, 0. The receipt's sums are 102.88 + 20.57 =
        // 123.45, the same amount that its two postings below make up.
        db.exec(QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Firma, Ucel, DatumVystav, SumaBezDph, SumSDph,"
            " SumaDph, UctNaMesiac_FK) VALUES (30, 31, 1, '0000000012', 'Gama s.r.o.', 'Tržba', '2024-01-08', 102.88,"
            " 123.45, 20.57, 1), (31, 31, 0, '0000000013', 'Delta', 'Známky', '2024-01-09', 5, 5, 0, 1)"));
        zapis(910, 31, 906, 904, 100, {});
        // No account has the ID 999, so this posting stands for one whose credit account was
        // deleted. With the 100 before it, it completes the voucher's 123.45.
        zapis(911, 31, 906, 999, 23.45, {});
        // zapis numbers an entry by its ID, so the number is set afterwards. The voucher keeps it
        // as the text '0000000012' and the journal as 12, and the print has to bring the two
        // together.
        db.exec(QStringLiteral("UPDATE tbUctovDennik SET Cislo = 12 WHERE ID IN (910, 911)"));
        // Another book's entry of the same number is not the voucher's.
        zapis(912, 32, 906, 904, 777, {});
        db.exec(QStringLiteral("UPDATE tbUctovDennik SET Cislo = 12 WHERE ID = 912"));
    }

    // Prints a voucher and collects its texts. The parameters are the voucher's ID, its book and
    // its number, the last being what leads to the postings in the journal.
    Nahlad doklad(const char* kluc, const QStringList& parametre)
    {
        TFTlacoveZostavy d;
        d.setParametre(QString::fromLatin1(kluc), QStringLiteral("Pokladňa"), QString(), parametre);
        Nahlad out;
        ui::MessageService::instance().pushDialogHandler([&out](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            out.ukazany = true;
            report::Document& doc = w->document();
            doc.layoutAll();
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        out.texty << doc.itemText(item);
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }
};

TEST_F(PokladnaTest, APostedReceiptShowsItsPostingsAndItsSumInWords)
{
    // The texts are matched as a run after the heading "Suma": debit account, credit account,
    // amount. In the second row the credit account is missing, and the pattern allows for an empty
    // text in its place or for none.
    const Nahlad n = doklad("PokladnaPrijmovy", {"30", "31", "0000000012"});
    ASSERT_TRUE(n.ukazany) << ukazane();
    // The posting whose credit account is gone keeps its amount.
    EXPECT_TRUE(n.text().contains(
        QRegularExpression(QStringLiteral("Suma\n211/000\n604/000\n100,00\n211/000\n\n?23,45\n"))))
        << n.text().toStdString();
    // 777 is the amount of the entry with the same number 12 in book 32. It would show up if the
    // postings were looked up by number alone.
    EXPECT_FALSE(n.texty.contains(QStringLiteral("777,00")));
    EXPECT_TRUE(n.texty.contains(QStringLiteral("Príjmový pokladničný doklad")));
    EXPECT_TRUE(n.texty.contains(QStringLiteral("123,45 EUR")));
    // Only the whole euros are written in words, and the cents follow as digits after a dot:
    // 123.45 becomes "stodvadsaťtri.45".
    EXPECT_TRUE(n.texty.contains(QStringLiteral("stodvadsaťtri.45"))) << n.text().toStdString();
}

TEST_F(PokladnaTest, AnUnpostedVoucherGetsTheEmptyTemplateAndABadIdOpensNothing)
{
    struct Pripad {
        const char* kluc;
        QStringList parametre;
        const char* titul;
    };
    // Two ways to have no postings: voucher 31 has none in the journal, and voucher 30 is asked
    // for with the number -1, to which no entry belongs although the voucher itself is posted.
    const Pripad cases[] = {
        {"PokladnaVydavkovy", {"31", "31", "0000000013"}, "Výdavkový pokladničný doklad"},
        {"PokladnaPrijmovy", {"30", "31", "-1"}, "Príjmový pokladničný doklad"},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.kluc);
        const Nahlad n = doklad(c.kluc, c.parametre);
        ASSERT_TRUE(n.ukazany) << ukazane();
        EXPECT_TRUE(n.texty.contains(QString::fromUtf8(c.titul)));
        // The heading "Má dať" belongs to the table of postings, so its absence shows that the
        // template without that table was used.
        EXPECT_FALSE(n.texty.contains(QStringLiteral("Má dať"))) << n.text().toStdString();
    }
    db.takeShown();
    // The ID "30x" begins with the number of an existing voucher, so a lenient conversion would
    // open the print. It must be refused instead.
    EXPECT_FALSE(doklad("PokladnaPrijmovy", {"30x", "31", "12"}).ukazany);
    EXPECT_TRUE(db.takeShown().join(QLatin1Char('\n')).contains(QStringLiteral("tlacPokladnaFastRep")));
}

// The footer tells when the voucher was printed (not the date pattern of the
// system); a VAT payer's voucher, a simplified invoice, names the
// organisation's IČ DPH.
TEST_F(PokladnaTest, TheFooterShowsWhenItWasPrintedAndAPayersVoucherItsIcDph)
{
    DM_AdsMaster().saveZakladParam({{QStringLiteral("IcDph"), QStringLiteral("SK2020123456")}});
    // The system's pattern is set to one that differs clearly from the expected footer, so a
    // footer that used it would not parse with the format below.
    CGlobalVar::instance().setGloSysForDatTim(QStringLiteral("d MMM yyyy"));
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    for (bool platca : {true, false}) {
        SCOPED_TRACE(platca ? "platca" : "neplatca");
        CGlobalVar::instance().setIsPlatcaDPH(platca);
        for (const char* kluc : {"PokladnaPrijmovy", "PokladnaVydavkovy"}) {
            SCOPED_TRACE(kluc);
            const QStringList parametre = kluc == std::string("PokladnaPrijmovy")
                ? QStringList{"30", "31", "0000000012"}
                : QStringList{"31", "31", "0000000013"};
            // The footer shows minutes only, so the time before the print is cut to whole minutes
            // by writing and reading it back. Otherwise a print at 10:15:30 would show 10:15,
            // which is earlier than the moment noted before it. The time after the print needs no
            // such cut.
            const QDateTime pred = QDateTime::fromString(QDateTime::currentDateTime().toString(format), format);
            const Nahlad n = doklad(kluc, parametre);
            const QDateTime po = QDateTime::currentDateTime();
            ASSERT_TRUE(n.ukazany) << ukazane();
            const QStringList pata = n.texty.filter(QRegularExpression(QStringLiteral("^Vytlačené: ")));
            ASSERT_EQ(pata.size(), 1) << n.text().toStdString();
            // "Vytlačené: " is 11 characters long, counting the colon and the space, and the rest
            // of the text is the date and time.
            const QDateTime vytlacene = QDateTime::fromString(pata.first().mid(11), format);
            ASSERT_TRUE(vytlacene.isValid()) << pata.first().toStdString();
            EXPECT_GE(vytlacene, pred);
            EXPECT_LE(vytlacene, po);
            // A pattern printed as it is, instead of the date made from it, would leave these
            // letters on the voucher.
            EXPECT_FALSE(n.text().contains(QStringLiteral("MMM"))) << n.text().toStdString();
            // The comparison holds for both settings: a payer's voucher must carry the number as a
            // text of its own, and a non-payer's must not, although the number is saved in both
            // cases.
            EXPECT_EQ(n.texty.contains(QStringLiteral("IČ DPH: SK2020123456")), platca) << n.text().toStdString();
        }
    }
}

// ---- the signature prints -------------------------------------------------------------------

class PodpisTest : public FakturaTest {
protected:
    // The pictures of the preview's first page and its texts.
    std::pair<QList<QImage>, QStringList> tlac(const char* kluc)
    {
        // The signature prints take no parameters, so the list is empty. Only page 0 is looked at,
        // and pictures are kept as images so that a test can check what was drawn and not just
        // that something was.
        TFTlacoveZostavy d;
        d.setParametre(QString::fromLatin1(kluc), QStringLiteral("Elektronický podpis"), QString(), {});
        std::pair<QList<QImage>, QStringList> out;
        ui::MessageService::instance().pushDialogHandler([&out](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            report::Document& doc = w->document();
            doc.layoutAll();
            for (const report::PageItem& item : doc.page(0).items) {
                if (item.type == report::ObjectType::Picture)
                    out.first << item.image;
                if (item.type == report::ObjectType::Text)
                    out.second << doc.itemText(item);
            }
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }
};

TEST_F(PodpisTest, TheTestPrintShowsTheOrganisationsPictureWhenItsFileIsThere)
{
    // A plain blue picture is enough to recognise the right file by one of its dots.
    QImage podpis(40, 20, QImage::Format_RGB32);
    podpis.fill(Qt::blue);
    QDir().mkpath(db.folder().filePath(QStringLiteral("Images/electricSign")));
    // The file's name begins with the organisation's number, 12345678, and the folder is made
    // first because saving an image does not create it.
    ASSERT_TRUE(podpis.save(db.folder().filePath(QStringLiteral("Images/electricSign/12345678electricSign.png"))));
    const QString chyba = QStringLiteral("Obrázok podpisu nie je nastavený.");

    struct Pripad {
        const char* nazov;
        const char* subor; // the setting's value
        bool obrazok;
    };
    // The case with the picture comes last on purpose: the setting then still names an existing
    // file when the sample print below is made, and that print must show no picture even so.
    const Pripad cases[] = {{"bez nastavenia", "", false},
                            {"súbor chýba", "87654321electricSign.png", false},
                            {"súbor je", "12345678electricSign.png", true}};
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.nazov);
        // The setting is written for the organisation's number, the same one that organizacia
        // saved, so that the print finds it.
        CSettings::writeFor(settings::electricSign, QStringLiteral("12345678"), QString::fromLatin1(c.subor));
        const auto [obrazky, texty] = tlac("ElectricSignSkusobna");
        EXPECT_TRUE(texty.contains(QStringLiteral("Elektronický podpis - skúšobná tlač"))) << ukazane();
        // Fatal, since first() below needs the list to hold a picture.
        ASSERT_EQ(obrazky.size(), c.obrazok ? 1 : 0);
        if (c.obrazok)
            EXPECT_EQ(obrazky.first().pixelColor(5, 5), QColor(Qt::blue));
        EXPECT_EQ(texty.contains(chyba), !c.obrazok);
    }
    const auto [obrazky, texty] = tlac("ElectricSignVzor");
    EXPECT_TRUE(texty.contains(QStringLiteral("Elektronický podpis - vzor"))) << ukazane();
    EXPECT_TRUE(obrazky.isEmpty());
}

// ---- the delivery note and the mutual offset agreement ----------------------------------------

class DodaciListTest : public PokladnaTest {
protected:
    void SetUp() override
    {
        PokladnaTest::SetUp();
        // Note 4 is the one printed. Note 5 has the same partner and exists so that a query that
        // forgot the note's ID would show its goods.
        db.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, ObchPartn_FK, Datum, DatStr, ZakazCislo) VALUES"
                               " (4, 'DL-2024/7', 3, '2024-02-05', '05.02.2024', 'Z-88'),"
                               " (5, 'DL-2024/8', 3, '2024-02-06', '06.02.2024', '')"));
        // The lines of note 4 have quantities with and without decimals, and VAT that follows from
        // them: 250 × 0.05 = 12.50 with 2.50 at 20 %, and 12.5 × 3.2 = 40 with 8 at 20 %.
        db.exec(QStringLiteral(
            "INSERT INTO tbDodacListRozpis (ID, DodacList_FK_PK, KodTovaru, Nazov, Pocet, MernJedn, JednotkovaCena,"
            " SadzbaDPH, SumaDPH) VALUES (1, 4, 'K-1', 'Klinec', 250, 'ks', 0.05, 20, 2.5),"
            " (2, 4, 'S-2', 'Skrutka', 12.5, 'kg', 3.2, 20, 8), (3, 5, 'X-3', 'Iný tovar', 1, 'ks', 9, 20, 1.8)"));
        db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, DatStr, SumPoh, SumZav)"
                               " VALUES (6, '2025/01', 3, '2024-01-31', '31.01.2024', 150, 150),"
                               " (7, '2025/02', 3, '2024-01-31', '31.01.2024', 9, 9)"));
        // The later number, 2024012, is stored before 2024003, so the order by number cannot come
        // from the order of the rows. Row 1 carries the variable symbol 7012, while invoice 12
        // itself has 2024012, so the print shows which of the two it used. The receivables of
        // offset 6 are 100 + 50 = 150.
        db.exec(QStringLiteral(
            "INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo, DatumVystav,"
            " VarSymb, Zapocitane, SumSDph) VALUES (1, 6, 12, 51, '2024012', '2024-01-12', '7012', 100, 142),"
            " (2, 6, 13, 51, '2024003', '2024-01-03', '7003', 50, 60),"
            " (3, 6, 20, 50, '2024020', '2024-01-10', '5020', 150, 120),"
            " (4, 7, 14, 51, '2024099', '2024-01-20', '7099', 9, 9)"));
    }

    // Tells whether a print has made its working copy of a template in Reporty, which shows which
    // of the templates it used.
    bool pracovna(const char* subor)
    {
        return QFile::exists(db.folder().filePath(QStringLiteral("Reporty/") + QLatin1String(subor)));
    }
};

TEST_F(DodaciListTest, TheNotePrintsWithItsOrganisationsTemplateItsLinesAndRemembersTheFontSize)
{
    struct Pripad {
        const char* ico;
        const char* sablona;
        const char* titul;
        bool ceny;
    };
    // The organisation's number chooses the template. The third one is an issue slip with another
    // title and without prices, so the price of a line must be missing there.
    const Pripad cases[] = {
        {"12345678", "DodaciList.xml", "Dodací list č. DL-2024/7", true},
        {"50417293", "DodaciList50417293.xml", "Dodací list č. DL-2024/7", true},
        {"61720548", "DodaciList61720548.xml", "Dodací list - výdajka č. DL-2024/7", false},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.sablona);
        // The copies of the previous case would hide which template this print took, so the whole
        // folder is removed.
        QDir(db.folder().filePath(QStringLiteral("Reporty"))).removeRecursively();
        CGlobalVar::instance().setTxtIco(QString::fromLatin1(c.ico));
        const Nahlad n = nahlad(QStringLiteral("DodaciList"), {QStringLiteral("4")}, false, [](TFTlacoveZostavy& d) {
            d.ComboBox_DodaciListVelkostPisma->setCurrentText(QStringLiteral("12"));
        });
        ASSERT_TRUE(n.ukazany) << ukazane();
        // Exactly one of the three copies may exist, the expected one. This also catches a print
        // that copies a second template along the way.
        for (const char* iny : {"DodaciList.xml", "DodaciList50417293.xml", "DodaciList61720548.xml"})
            EXPECT_EQ(pracovna(iny), std::string(iny) == c.sablona) << iny;
        for (const char* text : {c.titul, "Firma s.r.o.", "Gama s.r.o.", "Klinec", "Skrutka", "250,00", "12,50",
                                 "Zákazka číslo: Z-88"})
            EXPECT_TRUE(n.texty.contains(QString::fromUtf8(text))) << text << "\n" << n.text().toStdString();
        EXPECT_FALSE(n.texty.contains(QStringLiteral("Iný tovar")));
        // Looked for as a whole text. It is the unit price of the second line, shown where the
        // template has prices and missing from the issue slip.
        EXPECT_EQ(n.texty.contains(QStringLiteral("3,20")), c.ceny);
        const ini::IniFile ini(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        EXPECT_EQ(ini.readString(QStringLiteral("DodaciList"), QStringLiteral("ComboBoxDodaciListVelkostPisma")),
                  QStringLiteral("12"));
    }
}

TEST_F(DodaciListTest, ANoteOrOffsetWithoutPartnerStillPrintsAndABadIdOpensNothing)
{
    db.exec(QStringLiteral("DELETE FROM tbObchPart"));
    // The local name hides the inherited list(), which is not needed in this test.
    const Nahlad list = nahlad(QStringLiteral("DodaciList"), {QStringLiteral("4")});
    ASSERT_TRUE(list.ukazany) << ukazane();
    EXPECT_TRUE(list.texty.contains(QStringLiteral("Dodací list č. DL-2024/7"))) << list.text().toStdString();
    EXPECT_TRUE(list.texty.contains(QStringLiteral("Klinec")));
    const Nahlad zapocet = nahlad(QStringLiteral("DohodaVzajZapoc"), {QStringLiteral("6")});
    ASSERT_TRUE(zapocet.ukazany) << ukazane();
    EXPECT_TRUE(zapocet.texty.contains(QStringLiteral("Dohoda o vzájomnom zápočte č. 2025/01")));

    struct Pripad {
        const char* kluc;
        const char* id;
        const char* miesto;
    };
    // An ID with a condition, an empty one and one with a letter after the digit all have to be
    // refused. The place in the message is compared with its spaces and separators, which differ
    // between the two prints.
    const Pripad cases[] = {
        {"DodaciList", "4 OR 1=1", "  -  ExceptionTFTlacoveZostavy.tlacDodaciListFastRep"},
        {"DodaciList", "", "  -  ExceptionTFTlacoveZostavy.tlacDodaciListFastRep"},
        {"DohodaVzajZapoc", "6x", " - Exception>>TFTlacoveZostavy.tlacVzajZapPohZavFastRep"},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::string(c.kluc) + " " + c.id);
        db.takeShown();
        EXPECT_FALSE(nahlad(QString::fromLatin1(c.kluc), {QString::fromLatin1(c.id)}).ukazany);
        const QString shown = db.takeShown().join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QStringLiteral("nemá pre zvolené hodnoty žiadne údaje"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.miesto))) << shown.toStdString();
    }
}

TEST_F(DodaciListTest, TheOffsetShowsBothSidesByNumberAndItsNumberAsStored)
{
    const Nahlad n = nahlad(QStringLiteral("DohodaVzajZapoc"), {QStringLiteral("6")});
    ASSERT_TRUE(n.ukazany) << ukazane();
    // Receivables (book 51) by number, then the payables (book 50); the other offset's document is not there.
    const QString text = n.text();
    // The run of texts fixes the order of the rows and of the columns in each: kind, number,
    // variable symbol, date, total and the part set off. The dates and symbols are those of the
    // offset's own rows; 2024003 has no invoice behind it in this database.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(
        "Pohľadávka\n2024003\n7003\n03.01.2024\n60,00\n50,00\nPohľadávka\n2024012\n7012\n12.01.2024\n"
        "142,00\n100,00\nZáväzok\n2024020\n5020\n10.01.2024\n120,00\n150,00\n"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("2024099")));
    // The agreement's day is the offset's own.
    for (const char* t : {"Dohoda o vzájomnom zápočte č. 2025/01", "Firma s.r.o.", "Gama s.r.o.", "IČO: 33333333   IČ DPH: sk2020333333",
                          "ku dňu 31.01.2024 navzájom započítavajú"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

// ---- every document template written to PDF -------------------------------------------------

class DokladPdfTest : public DodaciListTest {
protected:
    // The PDF text of the key's print.
    QString pdf(const QString& kluc, const QStringList& parametre)
    {
        // The print goes through the preview, whose document is written to a file while the window
        // is still there. pdftotext then reads the file back, so a test sees the text that really
        // got into the PDF.
        TFTlacoveZostavy d;
        d.setParametre(kluc, QStringLiteral("Tlač"), QString(), parametre);
        const QString path = db.folder().filePath(QStringLiteral("doklad.pdf"));
        // A file left from the previous case would be read as this one's result if the print
        // failed.
        QFile::remove(path);
        ui::MessageService::instance().pushDialogHandler([&path](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            report::writePdf(w->document(), path);
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        QProcess p;
        // The dash sends the text to standard output instead of a file beside the PDF.
        p.start(nastroj("pdftotext"), {path, QStringLiteral("-")});
        // A print that was refused leaves no file, pdftotext then fails, and the empty string
        // returned is what the callers check first.
        if (!p.waitForFinished(testsupport::kWaitLimitMs) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(DokladPdfTest, EveryDocumentTemplateWritesAPdfWithItsNumbers)
{
    if (nastroj("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Pripad {
        const char* kluc;
        QStringList parametre;
        bool platca;
        bool firma;
        QStringList ukazuje;
    };
    const QStringList faktura{QStringLiteral("12"), QStringLiteral("51")};
    // The invoice keys run through payer and non-payer, with and without the organisation's own
    // templates, eight prints in all. The other documents follow with the parameters that their
    // fixtures set up, among them invoice 22 without postings and the signature prints without
    // parameters.
    const Pripad cases[] = {
        {"VyslaFaktura", faktura, true, false, {"2024012", "142,00 EUR", "Tovar A"}},
        {"VyslaFaktura", faktura, false, false, {"2024012", "142,00 EUR"}},
        {"VyslaFaktura", faktura, true, true, {"2024012", "142,00 EUR"}},
        {"VyslaFaktura", faktura, false, true, {"2024012", "142,00 EUR"}},
        {"VysFakQrCod", faktura, true, false, {"2024012", "PAY by square"}},
        {"VysFakQrCod", faktura, false, false, {"2024012", "PAY by square"}},
        {"VysFakQrCod", faktura, true, true, {"2024012", "PAY by square"}},
        {"VysFakQrCod", faktura, false, true, {"2024012", "PAY by square"}},
        {"PrijataFaktura", {"20", "50"}, true, false, {"2024020", "518/000", "100,00"}},
        {"PrijataFaktura", {"22", "50"}, true, false, {"2024022", "nie je zaúčtovaná"}},
        {"PokladnaPrijmovy", {"30", "31", "0000000012"}, true, false,
         {"0000000012", "123,45", "604/000", "stodvadsaťtri.45", "Vytlačené: "}},
        {"PokladnaVydavkovy", {"31", "31", "0000000013"}, true, false, {"0000000013", "5,00"}},
        {"DodaciList", {"4"}, true, false, {"DL-2024/7", "Skrutka", "3,20", "Tlačené s programom: Pavena"}},
        {"DodaciList", {"4"}, true, true, {"DL-2024/7", "Skrutka"}},
        {"DohodaVzajZapoc", {"6"}, true, false, {"2025/01", "2024020", "142,00", "Tlačené s programom: Pavena"}},
        {"ElectricSignVzor", {}, true, false, {"Elektronický podpis - vzor"}},
        {"ElectricSignSkusobna", {}, true, false, {"skúšobná tlač"}},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::string(c.kluc) + (c.platca ? " platca" : "") + (c.firma ? " firma" : ""));
        // Both shared settings are set for each case, also where the document does not depend on
        // them, so that nothing is carried over from the case before.
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        CGlobalVar::instance().setTxtIco(c.firma ? QStringLiteral("50417293") : QStringLiteral("12345678"));
        const QString text = pdf(QString::fromLatin1(c.kluc), c.parametre);
        ASSERT_FALSE(text.isEmpty()) << ukazane();
        for (const QString& ocakavany : c.ukazuje)
            EXPECT_TRUE(text.contains(ocakavany)) << ocakavany.toStdString() << "\n" << text.toStdString();
    }
}

// ---- figures on cents, credit notes and advance invoices ------------------------------------

// The sixteen templates of an issued invoice, credit note or advance invoice.
QFileInfoList sablonyFaktur()
{
    // The list is made from the folder and not written out, so a new template whose name fits is
    // tested without a change here. The two tests using it also check the count of 16, which has
    // to be raised with it. Sorting by name keeps the order of failures steady.
    return QDir(kDist + QStringLiteral("/DefReporty"))
        .entryInfoList({QStringLiteral("VyslaFaktura*.xml"), QStringLiteral("VysFakQrCod*.xml"),
                        QStringLiteral("Rep_Vysla*.xml")},
                       QDir::Files, QDir::Name);
}

// The texts of a report's first page, laid out, in their order.
QStringList textyPrvejStrany(report::Report& rep)
{
    // The returned pointer is kept for the whole function, as the items read below belong to the
    // document.
    const std::shared_ptr<report::Document> doc = rep.layout();
    QStringList texty;
    // The function returns a value, so a fatal check cannot be used in it. The failure is recorded
    // and the empty list returned then fails the caller's comparison as well.
    if (!doc->ensurePage(0)) {
        ADD_FAILURE() << "no first page";
        return texty;
    }
    for (const report::PageItem& item : doc->page(0).items)
        texty << item.text;
    return texty;
}


// Every invoice template is valid, and a payer's says whether the document
// is a tax document. Each of its titles, laid out with its own condition and
// text for an invoice (its advance flag 0 or empty), a credit note and an
// advance invoice, calls each document what it is and nothing else.
TEST(SablonyDokladovTest, EveryInvoiceTemplateTitlesEachKindOfDocumentAsWhatItIs)
{
    // An object counts as a title when its text begins with one of these. The capital letter
    // matters: "Zálohová faktúra č." does not begin with "Faktúra č.", so the two are kept apart.
    const QStringList tituly{QStringLiteral("Faktúra č."), QStringLiteral("Zálohová faktúra č."),
                             QStringLiteral("Dobropis č."), QStringLiteral("Opravná faktúra k faktúre č.")};
    const struct {
        const char* nazov;
        // The values must stand in the order of the column names given to the data set below. An
        // empty QVariant stands for NULL.
        QVariantList riadok; // DennikCislo, Zalohova, Cislo, CisloDokladu
        QStringList ocakavane;
    } druhy[] = {
        {"faktúra", {51, 0, "2024040", QVariant()}, {"Faktúra č. 2024040"}},
        {"faktúra bez príznaku", {51, QVariant(), "2024041", QVariant()}, {"Faktúra č. 2024041"}},
        {"dobropis", {53, 0, "2024050", "2024012"}, {"Dobropis č. 2024050", "Opravná faktúra k faktúre č. 2024012"}},
        {"zálohová faktúra", {51, 1, "2024100", QVariant()}, {"Zálohová faktúra č. 2024100"}},
    };
    const QFileInfoList sablony = sablonyFaktur();
    for (const QFileInfo& subor : sablony) {
        SCOPED_TRACE(subor.fileName().toStdString());
        QFile f(subor.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString sablona = QString::fromUtf8(f.readAll());
        EXPECT_EQ(report::checkTemplate(sablona.toUtf8()), QStringList());
        // The two statements have to come together or not at all: a payer's template needs both to
        // choose from, and a non-payer's has neither. The angle brackets make sure that the whole
        // content of an object is compared.
        EXPECT_EQ(sablona.contains(QStringLiteral(">Nie je daňový doklad<")),
                  sablona.contains(QStringLiteral(">Daňový doklad<")));
        // The template's title objects, conditions and texts as written, alone in a band of their own.
        QString xml = QStringLiteral("<report name=\"Tituly\"><page size=\"A4\" orientation=\"portrait\""
                                     " margins=\"10 10 10 10\"/><band type=\"masterData\" height=\"60\""
                                     " dataset=\"frxDBDataset1\">");
        // Counts the titles and places them too: they go to y = 0, 10, 20 and 30, so they do not
        // overlap and fit into the band's height of 60.
        int najdene = 0;
        for (const report::TemplateBand& b : report::Template::parse(sablona.toUtf8(), subor.fileName()).bands)
            for (const report::TemplateObject& o : b.objects) {
                const QString text = o.content.trimmed();
                if (o.type != report::ObjectType::Text
                    || std::none_of(tituly.begin(), tituly.end(), [&](const QString& t) { return text.startsWith(t); }))
                    continue;
                // The object keeps its text and its condition, and both are escaped because they
                // may contain quotes or angle brackets that would break the XML. The position is
                // filled in first and the other two in one call, so that a percent sign in them is
                // not read as a placeholder.
                xml += QStringLiteral("<text x=\"0\" y=\"%1\" w=\"150\" h=\"8\"%2>%3</text>")
                           .arg(10 * najdene++)
                           .arg(o.visible.isEmpty() ? QString()
                                                    : QStringLiteral(" visible=\"%1\"").arg(o.visible.toHtmlEscaped()),
                                text.toHtmlEscaped());
            }
        xml += QStringLiteral("</band></report>");
        // Each template needs all four titles, which also shows that the filter above did not miss
        // one because of a changed wording.
        EXPECT_EQ(najdene, tituly.size());
        for (const auto& d : druhy) {
            SCOPED_TRACE(d.nazov);
            // A fresh report for each kind of document, so that no data or layout of the previous
            // one is reused.
            report::Report rep;
            rep.loadFromText(xml.toUtf8());
            rep.setDataSet(QStringLiteral("frxDBDataset1"),
                           std::make_unique<report::TableDataSet>(
                               QStringList{"DennikCislo", "Zalohova", "Cislo", "CisloDokladu"},
                               QList<QVariantList>{d.riadok}));
            // The lists are compared whole, so a title that should be hidden fails the test just
            // as a missing one does. The credit note is the one kind with two titles.
            EXPECT_EQ(textyPrvejStrany(rep), d.ocakavane);
        }
    }
    EXPECT_EQ(sablony.size(), 16);
}

// Every invoice template prints a unit price with the decimals it has, at
// least two: its unit-price objects, laid out as written, show the query's
// four places "12.3450" as 12,345 and "12.5000" as 12,50.
TEST(SablonyDokladovTest, EveryInvoiceTemplatePrintsTheUnitPriceWithItsDecimals)
{
    const QFileInfoList sablony = sablonyFaktur();
    for (const QFileInfo& subor : sablony) {
        SCOPED_TRACE(subor.fileName().toStdString());
        QFile f(subor.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray sablona = f.readAll();
        QString xml = QStringLiteral("<report name=\"Ceny\"><page size=\"A4\" orientation=\"portrait\""
                                     " margins=\"10 10 10 10\"/><band type=\"masterData\" height=\"10\""
                                     " dataset=\"frxDBDataset2\">");
        int najdene = 0;
        for (const report::TemplateBand& b : report::Template::parse(sablona, subor.fileName()).bands)
            for (const report::TemplateObject& o : b.objects) {
                const QString text = o.content.trimmed();
                // A template may take the unit price from either of two fields, so both are
                // accepted, but only where the field is the object's whole text.
                if (o.type != report::ObjectType::Text
                    || (text != QLatin1String("[frxDBDataset2.JednotkovaCena]")
                        && text != QLatin1String("[frxDBDataset2.CelkovaCena]")))
                    continue;
                ++najdene;
                // The format is what is being tested, so it is taken from the template as written.
                // Position and size do not matter here.
                xml += QStringLiteral("<text x=\"0\" y=\"0\" w=\"50\" h=\"5\" format=\"%1\">%2</text>")
                           .arg(o.format.toHtmlEscaped(), text.toHtmlEscaped());
            }
        xml += QStringLiteral("</band></report>");
        // Exactly one object prints the unit price. With two, the list of texts below would also
        // no longer match.
        EXPECT_EQ(najdene, 1);
        // Both fields get the same values, so the expected result does not depend on which of them
        // the template uses. The band is printed once for each row, which gives the two texts.
        report::Report rep;
        rep.loadFromText(xml.toUtf8());
        rep.setDataSet(QStringLiteral("frxDBDataset2"),
                       std::make_unique<report::TableDataSet>(
                           QStringList{"JednotkovaCena", "CelkovaCena"},
                           QList<QVariantList>{{"12.3450", "12.3450"}, {"12.5000", "12.5000"}}));
        EXPECT_EQ(textyPrvejStrany(rep), (QStringList{"12,345", "12,50"}));
    }
    EXPECT_EQ(sablony.size(), 16);
}

class DokladyTest : public DokladPdfTest {
protected:
    void SetUp() override
    {
        DokladPdfTest::SetUp();
        // The same four lines saved on cents (40) and stored before with
        // parts of a cent in two bases (41), with the sums added from them.
        faktura(40, 51, "2024040", false, nullptr, 1477.97, 1799.54);
        faktura(41, 51, "2024041", false, nullptr, 1477.96, 1799.53);
        // stara is the base as stored with parts of a cent, and bezDph the same on cents. They
        // differ in the first two lines only: 49.975 against 49.98, and 100.005 against 100.01,
        // which is the cent between the totals of the two invoices.
        const struct {
            double mnozstvo, cena, sadzba, dph, bezDph, stara;
        } linky[] = {{2.5, 19.99, 19, 9.50, 49.98, 49.975},
                     {1.5, 66.67, 23, 23.00, 100.01, 100.005},
                     {10, 91.885, 23, 211.34, 918.85, 918.85},
                     {1, 409.13, 19, 77.73, 409.13, 409.13}};
        int n = 0;
        // Each line goes to both invoices with a running ID, so 101 belongs to invoice 40, 102 to
        // invoice 41, and so on up to 108. Only the base differs between the two.
        for (const auto& l : linky)
            for (int id : {40, 41}) {
                ++n;
                linka(100 + n, id, 51, l.mnozstvo, l.cena, l.sadzba, l.dph, id == 40 ? l.bezDph : l.stara);
            }
        // A credit note of invoice 2024012 and an advance invoice.
        faktura(50, 53, "2024050", false, "2024012", -100, -120);
        // The credit note has a negative quantity with a positive price: -1 × 100 gives the base
        // -100 and VAT of -20, which make up its total of -120.
        linka(150, 50, 53, -1, 100, 20, -20, -100);
        faktura(51, 51, "2024100", true, nullptr, 100, 120);
        linka(151, 51, 51, 1, 100, 20, 20, 100);
    }

    // Inserts a document's header. The VAT is not passed but taken as the difference of the total
    // and the base, so the three sums agree. cisloDokladu is the number of the invoice being
    // corrected; a null pointer is stored as NULL.
    void faktura(int id, int kniha, const char* cislo, bool zalohova, const char* cisloDokladu, double zaklad,
                 double spolu)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, DatumDodania,"
                               " DatumSplat, SumBezDph, SumaDph, SumSDph, ObchPartn_FK, CisloDokladu, Popis, Zalohova,"
                               " Storno, OldYear) VALUES (?, ?, ?, ?, '2024-01-15', '2024-01-15', '2024-01-29', ?, ?, ?,"
                               " 3, ?, 'Tovar', ?, 0, 0)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(cislo), zaklad, spolu - zaklad, spolu,
                 cisloDokladu ? QVariant(QString::fromLatin1(cisloDokladu)) : QVariant(), zalohova ? 1 : 0});
    }
    // Inserts a line and a VAT row of the same amounts under one ID. A document thus has as many
    // VAT rows as lines, and the print has to join those of one rate. Book and document ID
    // together tie the VAT row to its document.
    void linka(int id, int faktura, int kniha, double mnozstvo, double cena, double sadzba, double dph, double bezDph)
    {
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                               " SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                               " VALUES (?, ?, 'Položka', ?, ?, ?, ?, ?, '20', 0)"),
                {id, faktura, mnozstvo, cena, sadzba, dph, bezDph});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                               " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (?, ?, ?, ?, ?, ?, ?, '20', 0)"),
                {id, kniha, faktura, bezDph, sadzba, dph, int(sadzba)});
    }

    // The data sets of the key's print, as udajeTlace writes them.
    QString udaje(const QString& kluc, const QStringList& parametre)
    {
        // Reads the data through w->report() inside the handler, since the report is reached
        // through the preview window, which is gone after the click.
        TFTlacoveZostavy d;
        d.setParametre(kluc, QStringLiteral("Vyšlá faktúra"), QString(), parametre);
        QString out;
        ui::MessageService::instance().pushDialogHandler([&out](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            out = udajeTlace(w->report());
            return int(QDialog::Accepted);
        });
        d.BitBtn_PreviewClick();
        return out;
    }
};

// 2.5 × 19.99 and 1.5 × 66.67 at 19 % and 23 % with two more lines: the
// lines print on cents and each rate's row adds its printed lines. The
// total and the payment code are what the document stores, which its
// entries and payments hold: 1 799.54 for the document on cents, 1 799.53
// for the one stored with 49.975 and 100.005.
TEST_F(DokladyTest, ThePerRateRowsAddThePrintedLinesAndTheTotalIsTheStoredOne)
{
    // Each invoice has the other's total as the figure that must not appear, so a total added up
    // again from the printed lines would be caught on invoice 41.
    const struct {
        const char* id;
        const char* spolu;
        const char* pdf;
        const char* ine;
    } doklady[] = {{"40", "1799.54", "1 799,54 EUR", "1 799,53"}, {"41", "1799.53", "1 799,53 EUR", "1 799,54"}};
    for (const auto& d : doklady) {
        SCOPED_TRACE(d.id);
        const QString data = udaje(QStringLiteral("VyslaFaktura"), {QString::fromLatin1(d.id), QStringLiteral("51")});
        ASSERT_FALSE(data.isEmpty()) << ukazane();
        // The data set's SumBezDph carries the total with VAT here, 1799.54, not the base of
        // 1477.97. The rates add up as 49.98 + 409.13 = 459.11 at 19 % and 100.01 + 918.85 =
        // 1018.86 at 23 %. The line break added to each text keeps a longer value from matching.
        for (const QString riadok : {QStringLiteral("1.SumBezDph=") + QLatin1String(d.spolu),
                                     QStringLiteral("1.CenaBezDPH=49.9800"), QStringLiteral("2.CenaBezDPH=100.0100"),
                                     QStringLiteral("1.ZakladDane=459.11"), QStringLiteral("1.SumaDPH=87.23"),
                                     QStringLiteral("2.ZakladDane=1018.86"), QStringLiteral("2.SumaDPH=234.34")})
            EXPECT_TRUE(data.contains(riadok + QLatin1Char('\n'))) << riadok.toStdString() << "\n"
                                                                    << data.toStdString();
    }
    // The skip comes after the checks on the data, so these run even where the tool is missing.
    if (nastroj("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const auto& d : doklady) {
        SCOPED_TRACE(d.id);
        const QString text = pdf(QStringLiteral("VyslaFaktura"), {QString::fromLatin1(d.id), QStringLiteral("51")});
        ASSERT_FALSE(text.isEmpty()) << ukazane();
        for (const char* t : {"49,98", "100,01", "918,85", "409,13", "Základ 459,11", "DPH 87,23", "Základ 1 018,86",
                              "DPH 234,34", d.pdf})
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(d.ine))) << text.toStdString();
    }
}

// Two lines of one rate stored with half a cent each (49.975): the rate's
// row is its two printed lines, 49.98 + 49.98, not their sum on cents.
TEST_F(DokladyTest, ARatesRowAddsItsLinesEachOnCents)
{
    // The stored sums are 2 × 49.975 = 99.95, VAT of 2 × 9.50 = 19.00 and the total 118.95. The
    // rate's row must say 99.96, one cent more than the stored base, while the total stays as
    // stored.
    faktura(42, 51, "2024042", false, nullptr, 99.95, 118.95);
    linka(160, 42, 51, 2.5, 19.99, 19, 9.50, 49.975);
    linka(161, 42, 51, 2.5, 19.99, 19, 9.50, 49.975);
    const QString data = udaje(QStringLiteral("VyslaFaktura"), {QStringLiteral("42"), QStringLiteral("51")});
    ASSERT_FALSE(data.isEmpty()) << ukazane();
    for (const char* riadok : {"1.CenaBezDPH=49.9800", "2.CenaBezDPH=49.9800", "1.ZakladDane=99.96", "1.SumaDPH=19.00",
                               "1.SumBezDph=118.95"})
        EXPECT_TRUE(data.contains(QLatin1String(riadok) + QLatin1Char('\n'))) << riadok << "\n" << data.toStdString();
    // Both lines have the rate 19 %, so a second VAT row would mean that they were not joined.
    EXPECT_FALSE(data.contains(QStringLiteral("2.ZakladDane="))) << data.toStdString();
}

TEST_F(DokladyTest, AnInvoiceACreditNoteAndAnAdvanceInvoicePrintAsWhatTheyAre)
{
    if (nastroj("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Pripad {
        const char* kluc;
        QStringList parametre;
        bool platca;
        QStringList ukazuje;
        QStringList neukazuje;
    };
    // This local name hides the fixture's faktura() in the test. The lists are shared by the
    // prints with and without a code, which must call the document by the same name.
    const QStringList faktura{"Faktúra č. 2024040", "Daňový doklad"};
    const QStringList dobropis{"Dobropis č. 2024050", "Opravná faktúra k faktúre č. 2024012", "Daňový doklad"};
    const QStringList zalohova{"Zálohová faktúra č. 2024100", "Nie je daňový doklad"};
    // The forbidden texts rely on capital letters: "Faktúra č." does not occur in "Zálohová
    // faktúra č." or in "Opravná faktúra k faktúre č.", and "Daňový doklad" does not occur in "Nie
    // je daňový doklad". A non-payer's prints are checked for the title and not for a statement
    // about tax.
    const Pripad cases[] = {
        {"VyslaFaktura", {"40", "51"}, true, faktura, {"Dobropis", "Zálohová", "Nie je", "Opravná"}},
        {"VysFakQrCod", {"40", "51"}, true, faktura, {"Dobropis", "Zálohová", "Nie je", "Opravná"}},
        {"VyslaFaktura", {"50", "53"}, true, dobropis, {"Faktúra č.", "Zálohová", "Nie je"}},
        {"VysFakQrCod", {"50", "53"}, true, dobropis, {"Faktúra č.", "Zálohová", "Nie je"}},
        {"VyslaFaktura", {"50", "53"}, false, {"Dobropis č. 2024050", "Opravná faktúra k faktúre č. 2024012"},
         {"Faktúra č.", "Daňový doklad"}},
        {"VyslaZalohovaFaktura", {"51", "51"}, true, zalohova, {"Faktúra č.", "Daňový doklad", "Dobropis"}},
        {"VysFakQrCod", {"51", "51"}, true, zalohova, {"Faktúra č.", "Daňový doklad", "Dobropis"}},
        {"VyslaZalohovaFaktura", {"51", "51"}, false, {"Zálohová faktúra č. 2024100"}, {"Faktúra č.", "Dobropis"}},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::string(c.kluc) + " " + c.parametre.join(' ').toStdString() + (c.platca ? " platca" : ""));
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        const QString text = pdf(QString::fromLatin1(c.kluc), c.parametre);
        // An empty text would pass each check for what must not appear, so it has to be ruled out
        // first.
        ASSERT_FALSE(text.isEmpty()) << ukazane();
        for (const QString& t : c.ukazuje)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.neukazuje)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
