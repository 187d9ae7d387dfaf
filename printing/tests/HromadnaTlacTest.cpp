// The batch print of a range of issued invoices: the number lists, the box
// checks, the count, and the job that prints the range as one report.
#include "HromadnaTlac.h"

#include "DataModule_AdsMaster.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The directory whose DefReporty templates SetUp copies into the test's folder. The print works on
// the copies, which lets a test delete a template to make the print fail.
const QString kDist = QStringLiteral(MARLIT_DIST_DIR);

// What the preview of a job showed.
struct Nahlad {
    // Pages of the whole report, counted once they are all laid out.
    int pocet = 0;
    QStringList texty;
    QStringList kody;          // the texts of the QR codes on the pages, in page order
    QStringList platby;        // work tables of payment rows while the preview was open
    // The copies set on the report itself, not the text of the form's box; the two differ when the
    // box is empty or is not used.
    int kopie = 0;
    QString text() const { return texty.join(QLatin1Char('\n')); }
};

// formular builds a form with its range, tlacit runs its job and returns what the previews showed,
// and db.takeShown gives the messages. The job is started by a click and runs on after it, so
// results are read after cakatNaKoniec, which tlacit calls itself.
class HromadnaTlacTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        QDirIterator it(kDist + QStringLiteral("/DefReporty"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db.folder().writeFile(QStringLiteral("DefReporty/") + it.fileName(), f.readAll());
        }
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // Creating the master database comes before connecting to it, and organizacia needs the
        // connection to save the organisation's data.
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        organizacia(QStringLiteral("SK31 1200 0000 1987 4263 7541"));
        // The code 1200 is the bank part of the IBAN above, and ID 907 is the one organizacia
        // stores as the organisation's bank.
        db.exec(QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (907, '1200', 'Prima banka',"
                               " 'TATRSKBX')"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, DicDph, Obec) VALUES (3, 'Gama s.r.o.',"
                               " '33333333', 'SK2020333333', 'Nitra')"));
        // Book 51: three regular invoices, an advance invoice and an old-year
        // one inside the range; book 53 a credit note; book 50 a received invoice.
        faktura(12, 51, "2024012", 142, false, false);
        // The numbers run against the IDs: 12 has 2024012 and 13 has 2024003. A list or print
        // sorted by ID would therefore give 12, 13, 16, while sorting by number gives 13, 12, 16.
        faktura(13, 51, "2024003", 24, false, false);
        faktura(16, 51, "2024030", 60, false, false);
        faktura(14, 51, "2024020", 500, true, false);
        faktura(15, 51, "2024007", 700, false, true);
        faktura(21, 53, "2024005", -12, false, false);
        faktura(30, 50, "2024099", 10, false, false);
        int id = 1;
        // Gives each invoice, except the received one, a line with a name of its own. The amounts
        // of the lines are equal, so it is the names that tell whose line was printed.
        for (const auto& [faktId, nazov] : QList<std::pair<int, const char*>>{
                 {12, "Tovar A"}, {13, "Tovar C"}, {16, "Tovar D"}, {14, "Záloha"}, {15, "Starý tovar"}, {21, "Vratka"}}) {
            db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                   " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, PrenesDanPov)"
                                   " VALUES (?, ?, ?, 1, 10, 20, 2, 10, 0)"),
                    {id, faktId, QString::fromUtf8(nazov)});
            // The VAT base is ten times the invoice ID, for example 130 for invoice 13, so a row
            // joined to the wrong invoice shows up as a wrong amount. TableID is the book the
            // invoice is stored in: 53 for the credit note, 51 for the others, the advance invoice
            // included.
            db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                                   " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (?, ?, ?, ?, 20, 2, 1, '01', 0)"),
                    {id, faktId == 21 ? 53 : 51, faktId, faktId * 10});
            ++id;
        }
        CGlobalVar::instance().setIsPlatcaDPH(true);
    }

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // Also called by a test after SetUp with an empty IBAN, to replace the stored one and leave
    // the other values as they were.
    void organizacia(const QString& iban)
    {
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")},
                                        {QStringLiteral("Iban"), iban},
                                        {QStringLiteral("Bic"), QStringLiteral("TATRSKBX")},
                                        {QStringLiteral("BankUst_FK"), 907}});
    }

    // The number serves as the variable symbol too. The total is given freely and does not match
    // the line of 12, so a total of 142 on a page or in a code can have come only from SumSDph.
    void faktura(int id, int kniha, const char* cislo, double suma, bool zalohova, bool stara)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, KonsSymb, DatumVystav,"
                               " DatumSplat, SumSDph, ObchPartn_FK, Zalohova, Storno, OldYear)"
                               " VALUES (?, ?, ?, ?, '0308', '2024-01-12', '2024-01-26', ?, 3, ?, 0, ?)"),
                {id, kniha, QLatin1String(cislo), QLatin1String(cislo), suma, zalohova ? 1 : 0, stara ? 1 : 0});
    }

    QStringList polozky(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // SQLite keeps temporary tables per connection, so this finds those of the connection that
    // db.rows uses. The names are matched by prefix, because the work tables' names go on after
    // the stem.
    QStringList tabulky(const char* stem)
    {
        QStringList names;
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name LIKE ?"),
                     {QLatin1String(stem) + QStringLiteral("%")}))
            names << r.value(QStringLiteral("name")).toString();
        return names;
    }

    // Runs the job of the form's range; the previews it opened.
    QList<Nahlad> tlacit(TFTlacoveZostavyHromadnaTlac& f, const std::function<void()>& pocas = {})
    {
        // Shared with the handler, which may stay in the queue when no dialog opens; the list then
        // lives as long as the handler does.
        auto out = std::make_shared<QList<Nahlad>>();
        ui::MessageService::instance().pushDialogHandler([out, pocas, this](QDialog& dialog) {
            // A failing job may open an error box first, which takes the handler meant for the
            // preview. The cast then gives null and the list stays empty, which the tests read as
            // "no preview".
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                return int(QDialog::Accepted); // an error box before any preview
            Nahlad n;
            n.kopie = w->report().copies();
            // Looked up here because a table dropped at the end of the job could no longer be seen
            // after cakatNaKoniec.
            n.platby = tabulky("#TemQrCodAdoTabNam");
            report::Document& doc = w->document();
            // Lays out the whole report first, so that the page count and the loop below cover its
            // last page as well.
            doc.layoutAll();
            n.pocet = doc.pageCount();
            // Texts are taken as the page shows them, through itemText. For a QR code the item's
            // own text is kept, since that is what paybysquare::decode is given later.
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        n.texty << doc.itemText(item);
                    else if (item.type == report::ObjectType::QrCode)
                        n.kody << item.text;
            *out << n;
            // Runs with the preview still open, so the callback sees the form in the middle of its
            // job.
            if (pocas)
                pocas();
            return int(QDialog::Accepted);
        });
        f.Button1Click();
        f.cakatNaKoniec();
        // Without a preview the handler may still be waiting, as when an empty range ends with a
        // message alone. Left in the queue, it would answer the next dialog of the test.
        if (out->isEmpty())
            ui::MessageService::instance().clearQueues();
        return *out;
    }

    // setTlacParameters fills both boxes and selects a range itself, so the wanted numbers are set
    // after it. The boxes take free text, which is how "9999" or "12a" gets into them.
    std::unique_ptr<TFTlacoveZostavyHromadnaTlac> formular(int kniha, bool stare, const char* od, const char* po)
    {
        auto f = std::make_unique<TFTlacoveZostavyHromadnaTlac>();
        f->setTlacParameters(kniha, stare);
        f->ComboBox_FaktCisloOd->setCurrentText(QLatin1String(od));
        f->ComboBox_FaktCisloDo->setCurrentText(QLatin1String(po));
        return f;
    }

    // Takes the messages away as it reads them. It is used in failure texts, which gtest builds
    // only when a check fails.
    std::string ukazane() { return db.takeShown().join(QLatin1Char('\n')).toStdString(); }
};

// ---- lists and checks ---------------------------------------------------------------------------

TEST_F(HromadnaTlacTest, ListsHoldTheBooksNumbersByValueAndSelectTheRememberedRange)
{
    struct Pripad {
        int kniha;
        bool stare;
        QStringList cisla;
    };
    // The numbers are expected by value, although 2024012 was inserted first. The old-year 2024007
    // appears only when old years are asked for. Book 54 stands for the advance invoices: 2024020
    // is stored in book 51 with its flag set, is listed under 54 and is absent from the lists of
    // 51.
    const Pripad cases[] = {
        {51, false, {"2024003", "2024012", "2024030"}},
        {51, true, {"2024003", "2024007", "2024012", "2024030"}},
        {54, false, {"2024020"}},
        {53, false, {"2024005"}},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::to_string(c.kniha) + (c.stare ? " so starými" : ""));
        TFTlacoveZostavyHromadnaTlac f;
        f.setTlacParameters(c.kniha, c.stare);
        EXPECT_EQ(polozky(f.ComboBox_FaktCisloOd), c.cisla);
        EXPECT_EQ(polozky(f.ComboBox_FaktCisloDo), c.cisla);
        EXPECT_EQ(f.ComboBox_FaktCisloOd->currentText(), c.cisla.first());
        // The count is 1 even for book 51 with its three or four numbers, so the range first
        // offered covers a single invoice.
        EXPECT_EQ(f.Label_PocetZost->text(), QStringLiteral("Počet: 1"));
    }

    // A remembered pair is selected; half a pair is not used.
    const QString ini = db.folder().filePath(QStringLiteral("INI/TlacHromadSettings.ini"));
    // The section name is the organisation's number 12345678, the book 51 and a suffix for the
    // box, so the range is remembered per organisation and book. With just this half stored, the
    // form still starts at the first number, 2024003.
    ini::IniFile(ini).writeString(QStringLiteral("1234567851FaVOd"), QStringLiteral("value"), QStringLiteral("2024012"));
    {
        TFTlacoveZostavyHromadnaTlac f;
        f.setTlacParameters(51, false);
        EXPECT_EQ(f.ComboBox_FaktCisloOd->currentText(), QStringLiteral("2024003"));
    }
    ini::IniFile(ini).writeString(QStringLiteral("1234567851FaVDo"), QStringLiteral("value"), QStringLiteral("2024030"));
    TFTlacoveZostavyHromadnaTlac f;
    f.setTlacParameters(51, false);
    EXPECT_EQ(f.ComboBox_FaktCisloOd->currentText(), QStringLiteral("2024012"));
    EXPECT_EQ(f.ComboBox_FaktCisloDo->currentText(), QStringLiteral("2024030"));
    // The count takes the lists' filter: the old-year invoice inside the range is not counted.
    f.ComboBox_FaktCisloOd->setCurrentText(QStringLiteral("2024003"));
    // Between 2024003 and 2024030 these are 2024003, 2024012 and 2024030. The advance invoice
    // 2024020 lies inside the range too and is not counted either.
    EXPECT_EQ(f.Label_PocetZost->text(), QStringLiteral("Počet: 3"));
    // Selects the remembered range again, so the lower number has to be set anew. With old years
    // included 2024007 joins in and the count is 4.
    f.setTlacParameters(51, true);
    f.ComboBox_FaktCisloOd->setCurrentText(QStringLiteral("2024003"));
    EXPECT_EQ(f.Label_PocetZost->text(), QStringLiteral("Počet: 4"));
}

TEST_F(HromadnaTlacTest, BoxesAndOrderAreCheckedBeforeAnyJob)
{
    const CErrorText& t = CErrorText::instance();
    // The expected text is built from the same message list the form uses, with the two
    // placeholders filled in, so rewording a message does not break the test.
    QString poradie = t.getErrorMsg(72);
    poradie.replace(QStringLiteral("#1"), QStringLiteral("Údaj (Od)"), Qt::CaseInsensitive);
    poradie.replace(QStringLiteral("#2"), QStringLiteral("údaj (Do)"), Qt::CaseInsensitive);
    struct Pripad {
        const char* od;
        const char* po;
        QString chyba; // empty: the job runs
    };
    // An empty box and one with anything but digits, spaces included, give the same message. A
    // well-formed number that no invoice has gives message 30 with the side and the number in
    // front. A reversed range has a text of its own but ends with the same code 008 as a malformed
    // number.
    const Pripad cases[] = {
        {"", "2024030", t.getErrorMsg(1) + QStringLiteral(" a ") + t.getErrorMsg(8) + QStringLiteral(" Kód riešenia:008")},
        {"12a", "2024030", t.getErrorMsg(1) + QStringLiteral(" a ") + t.getErrorMsg(8) + QStringLiteral(" Kód riešenia:008")},
        {"2024003", " 2024 030", t.getErrorMsg(1) + QStringLiteral(" a ") + t.getErrorMsg(8) + QStringLiteral(" Kód riešenia:008")},
        {"9999", "2024030", QStringLiteral("Od: (9999)") + t.getErrorMsg(30) + QStringLiteral(" Kód riešenia:030")},
        {"2024003", "8888", QStringLiteral("Do: (8888)") + t.getErrorMsg(30) + QStringLiteral(" Kód riešenia:030")},
        {"2024030", "2024003", poradie + QStringLiteral(" Kód riešenia:008")},
        // A number of another book passes its check.
        {"2024003", "2024099", QString()},
    };
    // replace does nothing when the placeholder is missing, so this makes sure that message 72
    // really had one to fill in.
    ASSERT_TRUE(poradie.contains(QStringLiteral("Údaj (Od)")));
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::string(c.od) + " - " + c.po);
        auto f = formular(51, false, c.od, c.po);
        // Drops what was shown while the form was being built, so that the comparison below sees
        // the messages of the click alone.
        db.takeShown();
        const QList<Nahlad> nahlady = tlacit(*f);
        const QStringList shown = db.takeShown();
        if (c.chyba.isEmpty()) {
            EXPECT_EQ(nahlady.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(nahlady.isEmpty());
            // The whole output is compared, so a second message after the first one would fail the
            // case as well.
            EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(),
                      (QStringLiteral("ErrorBox: ") + c.chyba).toStdString());
        }
    }
}

// ---- the job ---------------------------------------------------------------------------------------------

TEST_F(HromadnaTlacTest, TheRangePrintsAsOneReportByNumberEachInvoiceWithItsOwnRows)
{
    struct Pripad {
        bool platca;
        bool qr;
    };
    // The VAT payer setting and the QR code are tried in all four combinations, and each of them
    // has to give the same invoices in the same order.
    for (const Pripad& c : {Pripad{true, false}, Pripad{true, true}, Pripad{false, false}, Pripad{false, true}}) {
        SCOPED_TRACE(std::string(c.platca ? "platca" : "neplatca") + (c.qr ? " s kódom" : ""));
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        auto f = formular(51, false, "2024003", "2024030");
        f->ComboBox_WitQrCod->setCurrentText(c.qr ? QStringLiteral("Áno") : QStringLiteral("Nie"));
        const QList<Nahlad> nahlady = tlacit(*f);
        ASSERT_EQ(nahlady.size(), 1) << ukazane();
        const Nahlad& n = nahlady.first();
        // By number, each with its own line; the advance and the old-year invoice are left out.
        QStringList poradie;
        // Keeps the headings and the item lines in page order, so one comparison proves both the
        // sorting and that each line stands under its own invoice.
        for (const QString& text : n.texty)
            if (text.startsWith(QStringLiteral("Faktúra č. ")) || text.startsWith(QStringLiteral("Tovar ")))
                poradie << text;
        EXPECT_EQ(poradie, (QStringList{"Faktúra č. 2024003", "Tovar C", "Faktúra č. 2024012", "Tovar A",
                                        "Faktúra č. 2024030", "Tovar D"}))
            << n.text().toStdString();
        // Looked for separately because "Starý tovar" and "Záloha" begin with neither prefix and
        // would slip through the filter above.
        EXPECT_FALSE(n.text().contains(QStringLiteral("Starý tovar")));
        EXPECT_FALSE(n.text().contains(QStringLiteral("Záloha")));
        if (c.platca) {
            // Each invoice's own VAT base (ID × 10).
            for (const char* zaklad : {"130,00", "120,00", "160,00"})
                EXPECT_TRUE(n.text().contains(QString::fromLatin1(zaklad))) << zaklad << "\n" << n.text().toStdString();
        }
        // Each invoice's own code on its page, made as the page was laid out: no payment table.
        EXPECT_EQ(n.platby, QStringList());
        // Stops the case on a wrong count, because the loop below uses the same index for the
        // three expected amounts.
        ASSERT_EQ(n.kody.size(), c.qr ? 3 : 0);
        // The invoice totals in number order: 24 for 2024003, 142 for 2024012 and 60 for 2024030.
        // Codes made in ID order would begin with 142.
        const QStringList sumy{"24", "142", "60"};
        for (int i = 0; i < n.kody.size(); ++i) {
            const std::optional<paybysquare::Decoded> d = paybysquare::decode(n.kody.at(i));
            // A code that cannot be decoded ends the test here, before the optional is read. The
            // field at index 3 holds the amount to pay.
            ASSERT_TRUE(d.has_value());
            EXPECT_DOUBLE_EQ(d->fields.at(3).toDouble(), sumy.at(i).toDouble());
        }
        // After the job no work table is left on the connection, and the form is idle again, with
        // its button and the cancel button as before the start.
        EXPECT_EQ(tabulky("#TemQrCodAdoTabNam"), QStringList());
        EXPECT_EQ(tabulky("#HromTlacFaktury"), QStringList());
        EXPECT_EQ(f->Button1->text(), QStringLiteral("Tlač"));
        EXPECT_TRUE(f->BitBtn_Cancel->isEnabled());
    }
}

TEST_F(HromadnaTlacTest, AdvanceInvoicesAndCreditNotesPrintFromTheirOwnBook)
{
    struct Pripad {
        int kniha;
        const char* cislo;
        const char* polozka;
    };
    // A range of one number, given as both ends. For 54 the invoice is found by its advance flag
    // in book 51, for 53 in the book of the credit notes itself.
    for (const Pripad& c : {Pripad{54, "2024020", "Záloha"}, Pripad{53, "2024005", "Vratka"}}) {
        SCOPED_TRACE(c.kniha);
        auto f = formular(c.kniha, false, c.cislo, c.cislo);
        const QList<Nahlad> nahlady = tlacit(*f);
        ASSERT_EQ(nahlady.size(), 1) << ukazane();
        EXPECT_TRUE(nahlady.first().text().contains(QString::fromUtf8(c.polozka))) << nahlady.first().text().toStdString();
        EXPECT_TRUE(nahlady.first().text().contains(QLatin1String(c.cislo)));
    }
}

TEST_F(HromadnaTlacTest, NumbersBeyondThirtyTwoBitsAreCountedAndPrinted)
{
    // The number is above 2147483647, the largest signed 32-bit value, so reading it as such an
    // integer anywhere on the way would lose the invoice.
    faktura(40, 51, "3000000001", 90, false, false);
    auto f = formular(51, false, "3000000000", "3000000002");
    // The count compares values and does not need the two ends to exist, so it is already 1
    // although no invoice has either number yet.
    EXPECT_EQ(f->Label_PocetZost->text(), QStringLiteral("Počet: 1"));
    // Before printing, the form checks that both ends are numbers of some invoice. These two rows
    // satisfy that check, and as they belong to book 50 they do not join the print of book 51.
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, ObchPartn_FK, Zalohova, Storno,"
                           " OldYear) VALUES (41, 50, '3000000000', 1, 3, 0, 0, 0), (42, 50, '3000000002', 1, 3, 0, 0,"
                           " 0)"));
    const QList<Nahlad> nahlady = tlacit(*f);
    ASSERT_EQ(nahlady.size(), 1) << ukazane();
    EXPECT_TRUE(nahlady.first().texty.contains(QStringLiteral("Faktúra č. 3000000001")))
        << nahlady.first().text().toStdString();
}

TEST_F(HromadnaTlacTest, TheNonPayerPrintWithoutCodeTakesItsCopiesAndRemembersThem)
{
    struct Pripad {
        bool platca;
        const char* kopie;
        int ocakavane;
        const char* ulozene; // setCopies afterwards; null: not written
    };
    // For a non-payer an empty box and "0" both become one copy, and that corrected value is what
    // is saved. For a payer the box has no effect: "3" is typed, the report has one copy and
    // nothing is written.
    const Pripad cases[] = {{false, "3", 3, "3"}, {false, "", 1, "1"}, {false, "0", 1, "1"}, {true, "3", 1, nullptr}};
    for (const Pripad& c : cases) {
        SCOPED_TRACE(std::string(c.platca ? "platca " : "neplatca ") + c.kopie);
        // Removes what the previous case saved. Otherwise its value would be in the file and the
        // payer's case, which expects none, could not tell.
        QFile::remove(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        auto f = formular(51, false, "2024003", "2024012");
        f->Edit_Copies->setText(QLatin1String(c.kopie));
        f->CheckBox_NewPage->setChecked(true);
        const QList<Nahlad> nahlady = tlacit(*f);
        ASSERT_EQ(nahlady.size(), 1) << ukazane();
        EXPECT_EQ(nahlady.first().kopie, c.ocakavane);
        const ini::IniFile ini(db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")));
        const QString sekcia = QStringLiteral("12345678HromTlacVyslaFaktura");
        // A null ulozene stands for "the key must not exist", which is different from an empty
        // saved value.
        EXPECT_EQ(ini.valueExists(sekcia, QStringLiteral("setCopies")), c.ulozene != nullptr);
        if (c.ulozene) {
            EXPECT_EQ(ini.readString(sekcia, QStringLiteral("setCopies")), QLatin1String(c.ulozene));
            EXPECT_EQ(ini.readString(sekcia, QStringLiteral("setNewPage")), QStringLiteral("1"));
            // The next form starts with them.
            TFTlacoveZostavyHromadnaTlac dalsi;
            EXPECT_EQ(dalsi.Edit_Copies->text(), QLatin1String(c.ulozene));
            EXPECT_TRUE(dalsi.CheckBox_NewPage->isChecked());
        }
    }
}

TEST_F(HromadnaTlacTest, AnEmptyRangeStartsNoJobAndStopSkipsThePrint)
{
    // Only a received invoice has this number: nothing of book 51 in the range.
    auto f = formular(51, false, "2024099", "2024099");
    EXPECT_EQ(f->Label_PocetZost->text(), QStringLiteral("Počet: 0"));
    // No dialog opens here. The information about the empty range is a message and is read from
    // takeShown below.
    EXPECT_TRUE(tlacit(*f).isEmpty());
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("information: V rozsahu nie je žiadna faktúra.")});

    // "Prerušiť" before the job has copied the form's values: nothing is read or printed.
    auto g = formular(51, false, "2024003", "2024030");
    // Would throw if any dialog opened. That the handler is still pending at the end proves that
    // no dialog asked for it.
    ui::MessageService::instance().pushDialogHandler([](QDialog&) -> int { throw std::logic_error("printed"); });
    g->Button1Click();
    EXPECT_EQ(g->Button1->text(), QStringLiteral("Prerušiť"));
    EXPECT_FALSE(g->BitBtn_Cancel->isEnabled());
    // While the job runs the same button stops it, so the second click is the interruption and not
    // a second start.
    g->Button1Click();
    g->cakatNaKoniec();
    EXPECT_EQ(ui::MessageService::instance().pendingDialogResults(), 1);
    ui::MessageService::instance().clearQueues();
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(g->Button1->text(), QStringLiteral("Tlač"));
    EXPECT_EQ(tabulky("#HromTlacFaktury"), QStringList());
}

TEST_F(HromadnaTlacTest, WithoutIbanOneBoxSumsUpTheMissingCodesAndTheRangeStillPrints)
{
    // Replaces the organisation saved by SetUp with one that has no IBAN, which leaves the payment
    // codes without an account.
    organizacia(QString());
    auto f = formular(51, false, "2024003", "2024030");
    f->ComboBox_WitQrCod->setCurrentText(QStringLiteral("Áno"));
    const QList<Nahlad> nahlady = tlacit(*f);
    ASSERT_EQ(nahlady.size(), 1);
    EXPECT_EQ(nahlady.first().texty.filter(QStringLiteral("Faktúra č. ")).size(), 3);
    EXPECT_EQ(nahlady.first().kody, QStringList());
    const QStringList shown = db.takeShown();
    // Checked before first() is called, which needs a list that is not empty. One warning for
    // three invoices shows that the missing codes are gathered up and not reported one by one.
    ASSERT_EQ(shown.filter(QStringLiteral("warning: ")).size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("warning: ")).first().contains(QStringLiteral("pre 3 z 3 faktúr")))
        << shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HromadnaTlacTest, AFailingPrintIsShownOnceAndTheFormIsIdleAgainAndTheCloseWaits)
{
    // Removed from both template folders, so that neither can supply the file the VAT payer's
    // print needs. Removing a file that is not there does no harm.
    for (const char* folder : {"DefReporty", "Reporty"})
        QFile::remove(db.folder().filePath(QLatin1String(folder) + QStringLiteral("/VyslaFakturaSDPH.xml")));
    auto f = formular(51, false, "2024003", "2024030");
    EXPECT_TRUE(tlacit(*f).isEmpty());
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("error: "))) << shown.first().toStdString();
    // The single message has to name both the missing template and the method that failed.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("VyslaFakturaSDPH.xml")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("ThreadTlacoveZostavyHromadnaTlac.tlaVysFakSDphFasRep")));
    EXPECT_EQ(f->Button1->text(), QStringLiteral("Tlač"));
    EXPECT_EQ(tabulky("#TemQrCodAdoTabNam"), QStringList());

    // While the preview is open the job runs: the close is refused.
    CGlobalVar::instance().setIsPlatcaDPH(false);
    bool zavrety = false;
    QObject::connect(f.get(), &QDialog::rejected, [&zavrety] { zavrety = true; });
    bool bezal = false;
    ASSERT_EQ(tlacit(*f,
                     [&] {
                         // Noted inside the callback and checked afterwards. It proves that the
                         // callback ran and that the job was active when both attempts to close
                         // were made.
                         bezal = f->bezi();
                         f->reject();
                         f->close();
                     })
                  .size(),
              1);
    EXPECT_TRUE(bezal);
    EXPECT_FALSE(zavrety);
    // The same call that was refused during the job now closes the form, so the refusal ended
    // together with the job.
    f->reject();
    EXPECT_TRUE(zavrety);
}

} // namespace
