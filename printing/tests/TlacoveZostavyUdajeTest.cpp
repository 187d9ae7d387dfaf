// The data of the listing keys: the statement each key runs with the values
// of its page and what it remembers, the layout of the VAT breakdown by year,
// the report variables and SINEA parameters of the pages, and the saldo and
// sums prints.
#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_AdsMaster.h"
#include "DbQuery.h"
#include "ErrorTextU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportWindows.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Rozlozenie = tlac::RozpisDphRozlozenie;

// The fixed "today" of the tests. Expected values lean on it: the saldo statements take it as
// their last argument, an unreadable last parameter of the account movements ends at 16.05.2024,
// the day before it, and the saldo invoices due on 1 May are 16 days overdue. Moving it means
// working those values out again.
const QDate kDnes(2024, 5, 17);

// Each test runs against the fixture's own database and folder, reached through db, so rows,
// templates and the remembered-values file are written there. The helpers below fall into three
// groups: opening a dialog, preparing data and templates, and reading back what a report or the
// message service received.
class TlacoveZostavyUdajeTest : public testsupport::FormTest {
protected:
    // The clock is pinned before the test body runs, because the dialog and the expected
    // statements must see the same day.
    void SetUp() override { CGlobalVar::instance().setClock([] { return kDnes; }); }
    // The master connection is reached through a global accessor, so one opened by organizacia
    // would outlast its test. Disconnecting here makes the next test start without the
    // organisation's name and town.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // Builds the dialog and hands it its key and parameters without showing it; the caller owns
    // it. The default parameter list holds one empty string, which is not the same as an empty
    // list: table rows that mean "no parameters at all" pass {} explicitly.
    static std::unique_ptr<TFTlacoveZostavy> otvor(const QString& kind, const QStringList& parameters = {QString()})
    {
        auto d = std::make_unique<TFTlacoveZostavy>();
        d->setParametre(kind, QStringLiteral("Zostava"), QString(), parameters);
        return d;
    }

    // The file in which the pages remember their values between openings. Tests that loop over
    // cases delete it by this path before a dialog is opened, so that what one case remembered can
    // neither preset nor satisfy the next.
    QString tlacDatePath() const { return db.folder().filePath(QStringLiteral("INI/Tlac_Date.ini")); }
    ini::IniFile tlacDate() const { return ini::IniFile(tlacDatePath()); }

    // Gives the test an organisation: the master database is created first, then connected, and
    // then its basic parameters are saved through that connection, so the three steps can't change
    // places. The function returns void because the ASSERT macros need that, and a failed one
    // leaves this helper alone, not the calling test.
    void organizacia(const QString& nazov, const QString& obec)
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), nazov}, {QStringLiteral("Obec"), obec}});
    }

    // Adds an account in two rows that share one ID: the number pair in tbRozpocUcty and the named
    // entry with its balances in tbUctOsnova, linked by RozpUct_FK. Because the IDs are equal, the
    // returned value serves as a key to either table.
    qint64 ucet(const QString& su, const QString& au, const QString& nazov, double maDat = 0, double dal = 0)
    {
        // In an empty table MAX gives NULL, which COALESCE turns into 0, so the first account gets
        // ID 1. Otherwise the new ID is one above the highest.
        const qint64 id = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                               " VALUES (?, ?, ?, 'A', ?, ?)"),
                {id, id, nazov, maDat, dal});
        return id;
    }

    // A template of the test under the key in the shipped catalogue: a title
    // with one text line per entry, its values in the format given.
    void sablona(const QString& key, const QString& file, const QStringList& riadky, const QString& format = {})
    {
        // The band is five units high per line, and line i stands at i * 5: three lines give a
        // band of 15 with texts at 0, 5 and 10. Lines go into the XML as they are, so a caller
        // must not pass a bare "<" or "&".
        QString xml = QStringLiteral("<report name=\"Test\"><band type=\"title\" height=\"%1\">").arg(riadky.size() * 5);
        for (qsizetype i = 0; i < riadky.size(); ++i)
            xml += QStringLiteral("<text x=\"0\" y=\"%1\" w=\"190\" h=\"5\"%2>%3</text>")
                       .arg(i * 5)
                       .arg(format.isEmpty() ? QString() : QStringLiteral(" format=\"%1\"").arg(format))
                       .arg(riadky[i]);
        xml += QStringLiteral("</band></report>");
        db.folder().writeFile(QStringLiteral("DefReporty/") + file, xml.toUtf8());
        // The catalogue entry sits in a section named by the key and is itself named by the key,
        // hence the repeated argument. The print finds its template file through this pair.
        ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini"))).writeString(key, key, file);
    }

    // The variables the active page gives a report, as a template lays them
    // out: name -> value.
    static QMap<QString, QString> premenne(TFTlacoveZostavy& d, const QStringList& mena)
    {
        // Each requested name becomes one text of the form name=[name]; %2 occurs twice and arg
        // replaces both. The report engine then fills in the bracketed part, so the test sees a
        // variable just as a template would.
        QString xml = QStringLiteral("<report name=\"Premenne\"><band type=\"title\" height=\"%1\">").arg(mena.size() * 5);
        for (qsizetype i = 0; i < mena.size(); ++i)
            xml += QStringLiteral("<text x=\"0\" y=\"%1\" w=\"190\" h=\"5\">%2=[%2]</text>").arg(i * 5).arg(mena[i]);
        xml += QStringLiteral("</band></report>");
        report::Report rep;
        rep.loadFromText(xml.toUtf8());
        // The page sets its variables before the layout is made, since the texts are evaluated
        // from what the report holds by then. layoutAll follows so that the items of page 0 are
        // ready to be read.
        d.setFastRepVariables(rep);
        const std::shared_ptr<report::Document> doc = rep.layout();
        doc->layoutAll();
        QMap<QString, QString> out;
        for (const report::PageItem& item : doc->page(0).items) {
            const QString text = doc->itemText(item);
            // The text is cut at its first "=": section 0 to 0 is the name, and section 1 onwards
            // is the rest. A value that has an equals sign of its own therefore stays whole, so
            // "org=A=B" gives "A=B" under "org".
            out.insert(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
        }
        return out;
    }

    // Answers the next preview with its texts.
    static void zachytNahlad(QStringList& texty)
    {
        // Must be called before the click that opens the preview, because the handler runs while
        // that click is still in progress. It keeps a reference to the list, which has to live
        // until then, and it appends, so texts from an earlier preview stay in front. Any other
        // dialog makes it throw, which keeps an unexpected window from passing as a print.
        ui::MessageService::instance().pushDialogHandler([&texty](QDialog& dialog) {
            auto* w = dynamic_cast<report::PreviewWindow*>(&dialog);
            if (!w)
                throw std::logic_error("not a preview window");
            report::Document& doc = w->document();
            doc.layoutAll();
            // Texts are collected page by page in item order, and items of other types are
            // skipped. Comparisons of the list therefore check the printed order as well as the
            // contents.
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const report::PageItem& item : doc.page(p).items)
                    if (item.type == report::ObjectType::Text)
                        texty << doc.itemText(item);
            return int(QDialog::Accepted);
        });
    }

    // What the message service showed since the last call: "preview" or
    // "ErrorBox: <text>".
    QStringList ukazane()
    {
        // Taking the shown lines empties the record, so a second call sees just what came after.
        // Whatever follows "preview" in a line is dropped, while error lines stay whole, which
        // lets tests compare the full error text.
        QStringList out;
        for (const QString& line : db.takeShown())
            out << (line.startsWith(QLatin1String("preview")) ? QStringLiteral("preview") : line);
        return out;
    }
};

// ---- Key to statement ------------------------------------------------------------------------

struct KlucCase {
    const char* nazov;
    // The key and the caller's parameters go straight to otvor. Parameters are positional, and
    // their meaning depends on the key: the cash book takes the book number and the opening
    // balance, the account movements take the account's ID, the period and the account's labels.
    const char* kind;
    QStringList parametre;
    // Sets the page's controls after opening; an empty function leaves the page as it opens.
    std::function<void(TFTlacoveZostavy&)> strana;
    // A function and not a ready statement, since the table is built before main runs, while the
    // getters are to be called inside the test.
    std::function<db::Statement(const CSQLCommand&)> ocakavany; // none: the key waits, no data
    const char* sekcia = nullptr;                               // none: nothing remembered
    // The complete content expected in the section, as entry and text. The test compares the
    // number of entries too, so a new remembered value has to be added here.
    QList<std::pair<const char*, const char*>> zapamatane = {};
};

void dni(QDateEdit* od, QDate from, QDateEdit* po, QDate to)
{
    od->setDate(from);
    po->setDate(to);
}

// The rows show two ways of handing over a period. Pages with day fields pass both days as chosen:
// the cash book for March gives "01.03.2024" and "31.03.2024". Pages that work by months pass the
// first day after the last month: the saldo for February to March gives "01.02.2024" and
// "01.04.2024", while "02.2024" and "03.2024" are remembered. Mixing the two would lose or add a
// day at the end.
const KlucCase kKluce[] = {
    {"received invoices", "PrijateFaktZaObdobie", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_FaPDateFrom, {2024, 2, 1}, d.DTP_FaPDateTo, {2024, 2, 29}); },
     [](const CSQLCommand& s) { return s.getTlacPrijateFaktZaObdobie("01.02.2024", "29.02.2024"); }, "FaP",
     {{"od", "01.02.2024"}, {"do", "29.02.2024"}}},
    {"issued invoices", "VystaveneFaktZaObdobie", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_FaPDateFrom, {2024, 3, 1}, d.DTP_FaPDateTo, {2024, 3, 31}); },
     [](const CSQLCommand& s) { return s.getTlacvystaveneFaktZaObdobie("01.03.2024", "31.03.2024"); }, "FaV",
     {{"od", "01.03.2024"}, {"do", "31.03.2024"}}},
    {"advance invoices", "ZalohoveFaktZaObdobie", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_FaPDateFrom, {2024, 1, 1}, d.DTP_FaPDateTo, {2024, 12, 31}); },
     [](const CSQLCommand& s) { return s.getTlacZalohoveFaktZaObdobie("01.01.2024", "31.12.2024"); }, "FaV",
     {{"od", "01.01.2024"}, {"do", "31.12.2024"}}},
    {"cash book", "PokladKnihaZaObdobie", {"31", "100.50"},
     [](TFTlacoveZostavy& d) { dni(d.DTP_OdPokladKniha, {2024, 3, 1}, d.DTP_DoPokladKniha, {2024, 3, 31}); },
     [](const CSQLCommand& s) { return s.getTlacPokladKnihaZaObdobie("31", "01.03.2024", "31.03.2024"); }, "Pok",
     {{"od", "01.03.2024"}, {"do", "31.03.2024"}}},
    {"account movements", "KontaZaObdobie", {"7", "01.01.2024", "01.04.2024", "211", "900", "Pokladnica"}, {},
     [](const CSQLCommand& s) { return s.getTlacKonta("7", "01.01.2024", "01.04.2024"); }},
    {"budget balance", "KontVyrovRozpoctu", {""}, {},
     [](const CSQLCommand& s) { return s.getTlacKontVyrovRozpoctu(); }},
    {"journal with the budget", "PrehladUctovDennikByDennikFK", {"5"}, {},
     [](const CSQLCommand& s) { return s.getTlacPrehladUctovDennikaByDennikFK2("5"); }},
    {"journal", "PrehladUctovDennikByDennikFKWithOutRozp", {"5"}, {},
     [](const CSQLCommand& s) { return s.getTlacPrehladUctovDennikaByDennikFKWithOutRozp("5"); }},
    {"closing journal 13", "PrehladUctovDennikByDennikUzav13", {"5", "tbUzavierka97"}, {},
     [](const CSQLCommand& s) { return tlac::bezNulovychZapisov(s.getTlacPrehladUctovDennikaByDennikFKUzav("5", "tbUzavierka97")); }},
    {"closing journal 14", "PrehladUctovDennikByDennikUzav14", {"5", "tbUzavierka98"}, {},
     [](const CSQLCommand& s) { return tlac::bezNulovychZapisov(s.getTlacPrehladUctovDennikaByDennikFKUzav("5", "tbUzavierka98")); }},
    {"input VAT January to March", "PrehladDPHDPHnaVstupeVystupe", {""},
     [](TFTlacoveZostavy& d) {
         // The month boxes count from 0, so 0 and 2 mean January and March. They are remembered as
         // 1 and 3, and the statement runs up to the first day of April. The chosen side is
         // remembered as "-1" and the other as "0".
         d.RadioButton_DPHnaVstupe->setChecked(true);
         d.ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(0);
         d.ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(2);
     },
     [](const CSQLCommand& s) { return s.getTlacRozpisDPHNaVstupe2021("01.01.2024", "01.04.2024"); },
     "PrehladDPHDPHnaVstupeVystupe", {{"DPHnaVstupe", "-1"}, {"DPHnaVystupe", "0"}, {"od", "1"}, {"do", "3"}}},
    {"output VAT October to December", "PrehladDPHDPHnaVstupeVystupe", {""},
     [](TFTlacoveZostavy& d) {
         // The last month is December, so the first day after it falls in the next year: indexes 9
         // and 11 become "01.10.2024" and "01.01.2025". A month simply raised by one would give
         // month 13.
         d.RadioButton_DPHNaVystupe->setChecked(true);
         d.ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(9);
         d.ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(11);
     },
     [](const CSQLCommand& s) { return s.getTlacRozpisDPHNaVystupe2021("01.10.2024", "01.01.2025"); },
     "PrehladDPHDPHnaVstupeVystupe", {{"DPHnaVstupe", "0"}, {"DPHnaVystupe", "-1"}, {"od", "10"}, {"do", "12"}}},
    {"chart of accounts", "uctovaOsova", {""}, {},
     [](const CSQLCommand& s) {
         // The getter takes an empty filter and the dialog adds the order itself. The texts are
         // compared character by character, so the leading space and the alias belong to the
         // expected result.
         db::Statement st = s.gettbUctOsnova2(QString());
         st.sql += QStringLiteral(" ORDER BY ru.SyntUcet, ru.AnalyUcet");
         return st;
     }},
    {"VAT protocol", "DanPrikazProtokol", {"01.04.2024", "01.05.2024"}, {},
     [](const CSQLCommand& s) { return s.danpriznanieProtokoll("01.04.2024", "01.05.2024"); }},
    {"print by documents", "TlacPodlaDokladov", {"50"}, {},
     [](const CSQLCommand& s) { return s.getTlacPodlaDokladovZauctoUhradFaktury("50"); }},
    {"pre-set postings by the debit account", "ZozPredKont", {}, [](TFTlacoveZostavy& d) {
         // The index of the chosen order goes to the getter unchanged, with no shift by one.
         d.ComboBox_ZozPredKontTri->setCurrentIndex(2);
     },
     [](const CSQLCommand& s) { return s.getTlacZozPredKont(2); }},
    {"pre-set postings without an order", "ZozPredKont", {}, [](TFTlacoveZostavy& d) {
         // With nothing chosen, the box reports -1, and that too must reach the getter as it is
         // and not be turned into the first order.
         d.ComboBox_ZozPredKontTri->setCurrentIndex(-1);
     },
     [](const CSQLCommand& s) { return s.getTlacZozPredKont(-1); }},
    {"partners by IBAN", "ZozObchPart", {}, [](TFTlacoveZostavy& d) { d.ComboBox_ZozObchPartTri->setCurrentIndex(2); },
     [](const CSQLCommand& s) { return s.getTlacZozObchPart(2); }},
    {"partners without an order", "ZozObchPart", {}, [](TFTlacoveZostavy& d) {
         d.ComboBox_ZozObchPartTri->setCurrentIndex(-1);
     },
     [](const CSQLCommand& s) { return s.getTlacZozObchPart(-1); }},
    {"suppliers' saldo", "SaldoKontoDodavatelia", {""},
     [](TFTlacoveZostavy& d) {
         // The day part is set to the first because this page works by whole months. March as the
         // last month ends the statement at "01.04.2024".
         dni(d.DTP_SaldokontoOd, {2024, 2, 1}, d.DTP_SaldokontoDo, {2024, 3, 1});
         // The three boxes cover the three possible states. Index 0 is passed as "Áno" and
         // remembered as "1", index 1 is passed as "Nie" and remembered as "2", and an empty box
         // (-1) is passed as an empty text and remembered as "0". The remembered number is thus
         // the index plus one.
         d.ComboBox_Uhrad->setCurrentIndex(0);
         d.ComboBox_CiastUhrad->setCurrentIndex(-1);
         d.ComboBox_Neuhrad->setCurrentIndex(1);
         d.Edit_PosplatnostiOd->setText(QStringLiteral("5"));
         d.Edit_PosplatnostiDo->setText(QStringLiteral("30"));
         d.Edit_SaldokontoICO->setText(QStringLiteral("12345678"));
     },
     [](const CSQLCommand& s) {
         // Today goes in as the last argument, so this comparison holds just because the dialog
         // reads the clock pinned in SetUp.
         return s.getTlacSaldoKontoDodavatelia("01.02.2024", "01.04.2024", "Áno", "", "Nie", "5", "30", "12345678",
                                               kDnes);
     },
     "SaldoKontoDodavatelia",
     {{"od", "02.2024"}, {"do", "03.2024"}, {"Uhrad", "1"}, {"Ciastuhrad", "0"}, {"Neuhrad", "2"},
      {"PosplatnostiOd", "5"}, {"PosplatnostiDo", "30"}, {"ICO", "12345678"}}},
    {"customers' saldo of December", "SaldoKontoOdberatelia", {""},
     [](TFTlacoveZostavy& d) {
         // A single month: both ends are December, so the period is one month long and its upper
         // bound crosses into "01.01.2025", while both remembered months stay "12.2024".
         dni(d.DTP_SaldokontoOd, {2024, 12, 1}, d.DTP_SaldokontoDo, {2024, 12, 1});
         for (QComboBox* c : {d.ComboBox_Uhrad, d.ComboBox_CiastUhrad, d.ComboBox_Neuhrad})
             c->setCurrentIndex(1);
         // Zeros are values, not gaps. They reach the getter and the remembered entries as the
         // same texts that were typed.
         d.Edit_PosplatnostiOd->setText(QStringLiteral("0"));
         d.Edit_PosplatnostiDo->setText(QStringLiteral("0"));
         d.Edit_SaldokontoICO->setText(QStringLiteral("00000000"));
     },
     [](const CSQLCommand& s) {
         return s.getTlacSaldoKontoOdberatelia("01.12.2024", "01.01.2025", "Nie", "Nie", "Nie", "0", "0", "00000000",
                                               kDnes);
     },
     "SaldoKontoOdberatelia",
     {{"od", "12.2024"}, {"do", "12.2024"}, {"Uhrad", "2"}, {"Ciastuhrad", "2"}, {"Neuhrad", "2"},
      {"PosplatnostiOd", "0"}, {"PosplatnostiDo", "0"}, {"ICO", "00000000"}}},
    {"bank sums", "PrehladSucetBankaMaDatDalPodlaCisla", {"221"}, {},
     [](const CSQLCommand& s) { return s.getTlacSucetMadatDalBankaPokladnaPodlaCislo("221", "1"); }},
    {"cash sums", "PrehladSucetPokladnaMaDatDalPodlaCisla", {"211"}, {},
     [](const CSQLCommand& s) { return s.getTlacSucetMadatDalBankaPokladnaPodlaCislo("211", "1"); }},
    {"opening balances", "pocStavy", {""}, {},
     [](const CSQLCommand& s) {
         // Built like the chart of accounts above, with an empty filter and an order added by the
         // dialog, but this getter names the account table rp, so the order must use that alias.
         db::Statement st = s.getTbUctOsnovaPocStav2(QString());
         st.sql += QStringLiteral(" ORDER BY rp.SyntUcet, rp.AnalyUcet");
         return st;
     }},
    {"reminder", "Upomienka", {"12"}, {}, [](const CSQLCommand& s) { return s.getTlacUponienka(QStringLiteral("12")); }},
    {"VAT return check", "DanPriznanieVedlaDanNaVstupe", {"01.04.2024", "01.05.2024"}, {},
     [](const CSQLCommand& s) { return s.getDanPriznanieVedlaDanNaVstupe2021("01.04.2024", "01.05.2024"); }},
    {"next-year invoices", "BuducorocneFaktury", {}, {}, [](const CSQLCommand& s) { return s.getBuducorocneFaktury(); }},
    // From the first day of the from month to the first day after the to month.
    {"payments of 311 from February to March", "TlacZoznamUhrad311", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_DtUhrOd, {2024, 2, 1}, d.DTP_DtUhrDo, {2024, 3, 1}); },
     [](const CSQLCommand& s) { return s.getTlacUhrada311By("01.02.2024", "01.04.2024"); }, "TlacZoznamUhrad311",
     {{"od", "02.2024"}, {"do", "03.2024"}}},
    {"postings of 311 of December", "TlacZoznamZauct311", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_DtUhrOd, {2024, 12, 1}, d.DTP_DtUhrDo, {2024, 12, 1}); },
     [](const CSQLCommand& s) { return s.getTlacZauctovanie311By("01.12.2024", "01.01.2025"); }, "TlacZoznamZauct311",
     {{"od", "12.2024"}, {"do", "12.2024"}}},
    {"payments of 321 of January", "TlacZoznamUhrad321", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_DtUhrOd, {2024, 1, 1}, d.DTP_DtUhrDo, {2024, 1, 1}); },
     [](const CSQLCommand& s) { return s.getTlacUhrada321By("01.01.2024", "01.02.2024"); }, "TlacZoznamUhrad321",
     {{"od", "01.2024"}, {"do", "01.2024"}}},
    // A from month after the to month: the list is empty, not refused.
    {"postings of 321 backwards", "TlacZoznamZauct321", {""},
     [](TFTlacoveZostavy& d) { dni(d.DTP_DtUhrOd, {2024, 5, 1}, d.DTP_DtUhrDo, {2024, 3, 1}); },
     [](const CSQLCommand& s) { return s.getTlacZauctovanie321By("01.05.2024", "01.04.2024"); }, "TlacZoznamZauct321",
     {{"od", "05.2024"}, {"do", "03.2024"}}},
    {"VAT by documents has none", "PrehladDPHPrijateFaktury", {""}, {}, {}},
};

// Runs the whole table through one path: open the page, set it, ask for the statement, then look
// at the file. The statement is compared in its text and in both kinds of bound values, because
// two statements with equal text can still carry different periods.
TEST_F(TlacoveZostavyUdajeTest, EachKeyGivesItsGettersStatementAndRemembersItsValues)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    for (const KlucCase& c : kKluce) {
        // Removed before the dialog opens, so the sections found later come from this row alone.
        QFile::remove(tlacDatePath());
        auto d = otvor(QString::fromLatin1(c.kind), c.parametre);
        // Calling an empty std::function would throw, hence the check. The page must be set before
        // the key is read below, because a radio button may change iniFileIndicator.
        if (c.strana)
            c.strana(*d);
        // The VAT radio buttons make the side the key.
        const db::Statement st = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
        // A waiting key expects a default statement: empty text and no values. The same three
        // comparisons then prove that it gives no data at all.
        const db::Statement expected = c.ocakavany ? c.ocakavany(sql) : db::Statement{};
        // Guards against an empty comparison: if a getter returned nothing, an equally empty
        // result from the dialog would otherwise pass. The case's name is printed, as the loop
        // gives no other hint of the row.
        if (c.ocakavany)
            ASSERT_FALSE(expected.sql.isEmpty()) << c.nazov;
        EXPECT_EQ(st.sql, expected.sql) << c.nazov;
        EXPECT_EQ(st.positional, expected.positional) << c.nazov;
        EXPECT_EQ(st.named, expected.named) << c.nazov;

        const ini::IniFile ini = tlacDate();
        // A key without a section must leave the file with no section whatever, so a page that
        // starts remembering something fails here until its row says so.
        if (!c.sekcia) {
            EXPECT_EQ(ini.sections(), QStringList()) << c.nazov;
            continue;
        }
        EXPECT_EQ(ini.sections(), QStringList{QString::fromLatin1(c.sekcia)}) << c.nazov;
        // Comparing the count catches an entry written in addition to the expected ones, which the
        // loop over the expected names would not notice.
        EXPECT_EQ(ini.keys(QString::fromLatin1(c.sekcia)).size(), c.zapamatane.size()) << c.nazov;
        for (const auto& [kluc, hodnota] : c.zapamatane)
            EXPECT_EQ(ini.readString(QString::fromLatin1(c.sekcia), QString::fromLatin1(kluc)), QString::fromUtf8(hodnota))
                << c.nazov << " " << kluc;
    }
}

// A period typed into "Od" and "Do" is the period the print uses, however the
// user comes to type it (Tab into the field, or its whole text selected).
TEST_F(TlacoveZostavyUdajeTest, ThePeriodTypedIsThePeriodPrinted)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    // The two passes differ in how the old text gives way: without selection the keystrokes go
    // into a field entered by Tab, with it they replace the whole marked text.
    for (const bool selectAll : {false, true}) {
        SCOPED_TRACE(selectAll);
        // The remembered period is what the fields start from. It differs from the typed one in
        // both day and month, 15.12. against 01.11. and 31.12. against 30.11., so a keystroke that
        // is ignored or lands in the wrong part shows in the result.
        ini::IniFile(tlacDatePath()).writeString(QStringLiteral("Pok"), QStringLiteral("od"), QStringLiteral("15.12.2026"));
        ini::IniFile(tlacDatePath()).writeString(QStringLiteral("Pok"), QStringLiteral("do"), QStringLiteral("31.12.2026"));
        auto d = otvor(QStringLiteral("PokladKnihaZaObdobie"), {QStringLiteral("31"), QStringLiteral("100.50")});
        // Keyboard focus needs a shown and active window; most other tests here work on a dialog
        // that is never shown.
        testsupport::showActive(d.get());
        for (const auto& [field, typed] : {std::pair{d->DTP_OdPokladKniha, "01.11.2026"},
                                           std::pair{d->DTP_DoPokladKniha, "30.11.2026"}}) {
            // Focus arrives with the reason Tab gives, and the events are processed before typing,
            // so whatever the field does on entry has finished by the time the first key arrives.
            field->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (selectAll)
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromLatin1(typed));
        }
        // Focus moves to the preview button as it would for a user, so the last field loses it and
        // takes over its typed text before the statement is asked for.
        d->findChild<QPushButton*>(QStringLiteral("BitBtn_Preview"))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const db::Statement st = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
        const db::Statement expected = sql.getTlacPokladKnihaZaObdobie("31", "01.11.2026", "30.11.2026");
        EXPECT_EQ(st.sql, expected.sql);
        EXPECT_EQ(st.positional, expected.positional);
        // The typed start has also replaced the remembered "15.12.2026", so the next opening would
        // offer what was printed.
        EXPECT_EQ(tlacDate().readString(QStringLiteral("Pok"), QStringLiteral("od")), QStringLiteral("01.11.2026"));
    }
}

// ---- VAT layout by year ----------------------------------------------------------------------

// The layout of the period's first month, as its return takes it, whatever
// month is open.
TEST_F(TlacoveZostavyUdajeTest, VatLayoutFollowsTheYearAndTheMonthOfThePeriod)
{
    // The pairs stand on both sides of each change: December 2020 against January 2021, and June
    // against July 2025. Within 2025 the year alone does not decide. A year that is no number, or
    // is empty, falls to the basic layout even with month 7.
    const struct {
        const char* rok;
        int mesiac;
        Rozlozenie rozlozenie;
    } cases[] = {
        {"2020", 12, Rozlozenie::Zakladne}, {"2021", 1, Rozlozenie::Od2021}, {"2023", 7, Rozlozenie::Od2021},
        {"2025", 6, Rozlozenie::Od2021},    {"2025", 7, Rozlozenie::Od2025}, {"2026", 1, Rozlozenie::Od2025},
        {"abc", 7, Rozlozenie::Zakladne},   {"", 1, Rozlozenie::Zakladne},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tlac::rozlozenieDph(QString::fromLatin1(c.rok), c.mesiac), c.rozlozenie) << c.rok << " " << c.mesiac;

    // The dialog takes the member of the months chosen, whatever month is open.
    const CSQLCommand& sql = CSQLCommand::instance();
    // The open month is set apart from the chosen ones, in part across the July change: with
    // December 2025 open, January to February still take the 2021 member, and with March open,
    // July to August take the 2025 member. Code that looked at the open month would fail these
    // rows.
    const struct {
        const char* rok;
        int otvoreny;
        int od, po; // the months chosen
        db::Statement ocakavany;
    } dialog[] = {
        {"2025", 12, 1, 2, sql.getTlacRozpisDPHNaVstupe2021("01.01.2025", "01.03.2025")},
        {"2025", 9, 4, 6, sql.getTlacRozpisDPHNaVstupe2021("01.04.2025", "01.07.2025")},
        {"2025", 3, 7, 8, sql.getTlacRozpisDPHNaVstupe2025("01.07.2025", "01.09.2025")},
        {"2020", 3, 1, 2, sql.getTlacRozpisDPHNaVstupe("01.01.2020", "01.03.2020")},
    };
    for (const auto& c : dialog) {
        // The accounting year and month are set before the dialog is made, so it opens in that
        // state. The year field is filled with the same year below.
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        CGlobalVar::instance().setUctovanyMesiacID(c.otvoreny);
        auto d = otvor(QStringLiteral("PrehladDPHDPHnaVstupeVystupe"));
        d->RadioButton_DPHnaVstupe->setChecked(true);
        d->Edit_DPHnaVstupeVystupeRok->setText(QString::fromLatin1(c.rok));
        // The table holds months from 1 and the boxes count from 0, hence the minus one.
        d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(c.od - 1);
        d->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(c.po - 1);
        const db::Statement st = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
        ASSERT_FALSE(c.ocakavany.sql.isEmpty());
        EXPECT_EQ(st.sql, c.ocakavany.sql) << c.rok << " " << c.od;
        EXPECT_EQ(st.positional, c.ocakavany.positional) << c.rok << " " << c.od;
    }

    // The VAT return check takes the member of the same law for the caller's period.
    const QStringList marec{QStringLiteral("01.03.2025"), QStringLiteral("01.04.2025")};
    // Both bounds come from the caller as texts, the second being the first day after the month.
    // This key has no page choice of months, so the layout has to be taken from the first bound.
    const QStringList jul{QStringLiteral("01.07.2025"), QStringLiteral("01.08.2025")};
    const QStringList rok2020{QStringLiteral("01.03.2020"), QStringLiteral("01.04.2020")};
    // The same month appears under two open months: March 2025 with September and with March open,
    // July 2025 with March and with December open. The member must be the same within each pair.
    const struct {
        const char* rok;
        int otvoreny;
        QStringList obdobie;
        db::Statement ocakavany;
    } kontrola[] = {
        {"2020", 12, rok2020, sql.getDanPriznanieVedlaDanNaVstupe(rok2020[0], rok2020[1])},
        {"2025", 9, marec, sql.getDanPriznanieVedlaDanNaVstupe2021(marec[0], marec[1])},
        {"2025", 3, marec, sql.getDanPriznanieVedlaDanNaVstupe2021(marec[0], marec[1])},
        {"2025", 3, jul, sql.getDanPriznanieVedlaDanNaVstupe2025(jul[0], jul[1])},
        {"2025", 12, jul, sql.getDanPriznanieVedlaDanNaVstupe2025(jul[0], jul[1])},
    };
    for (const auto& c : kontrola) {
        CGlobalVar::instance().setUctovanyRok(QString::fromLatin1(c.rok));
        CGlobalVar::instance().setUctovanyMesiacID(c.otvoreny);
        auto d = otvor(QStringLiteral("DanPriznanieVedlaDanNaVstupe"), c.obdobie);
        const db::Statement st = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
        ASSERT_FALSE(c.ocakavany.sql.isEmpty());
        EXPECT_EQ(st.sql, c.ocakavany.sql) << c.rok << " " << c.obdobie.join(' ').toStdString();
        EXPECT_EQ(st.positional, c.ocakavany.positional) << c.rok << " " << c.obdobie.join(' ').toStdString();
    }
    // The three members differ in their text.
    EXPECT_NE(kontrola[0].ocakavany.positional, kontrola[1].ocakavany.positional);
    EXPECT_NE(kontrola[1].ocakavany.positional, kontrola[3].ocakavany.positional);
}

// ---- Variables and parameters ------------------------------------------------------------------

TEST_F(TlacoveZostavyUdajeTest, CashBookDifferenceIsRoundedToTheCentInTheShortestForm)
{
    // Text that is no finite number counts as zero: "abc" with 20.00 in and 5 out gives 15, and
    // "nan" and "inf" around an income of 1 give 1. Spaces around a number are ignored. Rounding
    // goes to cents, so 1250.5 + 0.005 gives 1250.51, 0.1 + 0.2 gives a plain 0.3, and 10 in
    // against 10.004 out would be a hair below zero.
    const struct {
        const char* pocStav;
        const char* prijem;
        const char* vydavok;
        const char* rozdiel;
    } cases[] = {
        {"100.50", "20", "5.25", "115.25"}, {"100", "", "", "100"},         {"0.1", "0.2", "0", "0.3"},
        {"abc", "20.00", "5", "15"},        {"10", "", "10.004", "0"},      {"nan", "1", "inf", "1"},
        {"0", "", "12.5", "-12.5"},         {" 1250.5 ", "0.005", "", "1250.51"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tlac::rozdielPokladne(QString::fromLatin1(c.pocStav), QString::fromLatin1(c.prijem),
                                        QString::fromLatin1(c.vydavok)),
                  QString::fromLatin1(c.rozdiel))
            << c.pocStav << " " << c.prijem << " " << c.vydavok;
}

// The difference combines a parameter with sums from the database: opening balance 100.50 plus
// income 20 minus expense 5.25 is 115.25. The income of 1000 in June and the 7 of book 32 are
// there to spoil the sum if the month or book condition were lost.
TEST_F(TlacoveZostavyUdajeTest, CashBookVariablesSumTheBookUpToTheMonthOfItsLastDay)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    // Book 31 (the seed's desk): 20 in and 5.25 out by May; June and book 32 do not count.
    const struct {
        // prijem is a flag, not an amount: 1 puts the voucher's sum on the income side and 0 on
        // the expense side.
        int id, kniha, prijem;
        double suma;
        int mesiac;
    } doklady[] = {{1, 31, 1, 20, 1}, {2, 31, 0, 5.25, 5}, {3, 31, 1, 1000, 6}, {4, 32, 0, 7, 1}};
    for (const auto& p : doklady)
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, SumSDph, UctNaMesiac_FK)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {p.id, p.kniha, p.prijem, p.suma, p.mesiac});
    auto d = otvor(QStringLiteral("PokladKnihaZaObdobie"), {QStringLiteral("31"), QStringLiteral("100.50")});
    // The month of the last day, May, is the limit for the sums. Vouchers are matched by the month
    // stored with them, as the inserted rows carry no date.
    dni(d->DTP_OdPokladKniha, {2024, 1, 1}, d->DTP_DoPokladKniha, {2024, 5, 31});
    const QMap<QString, QString> v =
        premenne(*d, {"pokladnaMeno", "Prijem", "Vydavok", "Rozdiel", "pocStav", "obdobieOd", "obdobieDo",
                      "orgNazov", "org"});
    EXPECT_EQ(v["pokladnaMeno"], QStringLiteral("Pokladňa - Hlavná pokladňa"));
    // The sums come with two decimals and the opening balance as the caller wrote it, while the
    // difference uses its shortest form. That would show with whole amounts, where "115" could
    // stand beside "20.00".
    EXPECT_EQ(v["Prijem"], QStringLiteral("20.00"));
    EXPECT_EQ(v["Vydavok"], QStringLiteral("5.25"));
    EXPECT_EQ(v["Rozdiel"], QStringLiteral("115.25"));
    EXPECT_EQ(v["pocStav"], QStringLiteral("100.50"));
    EXPECT_EQ(v["obdobieOd"], QStringLiteral("01.01.2024"));
    EXPECT_EQ(v["obdobieDo"], QStringLiteral("31.05.2024"));
    EXPECT_EQ(v["orgNazov"], QStringLiteral("Firma s.r.o."));
    // Here "org" is the organisation's text from the global variables, whereas the account
    // movements and the journals put the town under the same name.
    EXPECT_EQ(v["org"], CGlobalVar::instance().getTxtOrganizacia());
    // The caller's parameters keep their places for the print.
    d->setSineaParametre();
    // For this key the parameters are not rearranged, so the book number and the opening balance
    // stay at positions 0 and 1.
    EXPECT_EQ(d->params, (QStringList{QStringLiteral("31"), QStringLiteral("100.50")}));
}

TEST_F(TlacoveZostavyUdajeTest, AccountMovementsEndTheDayBeforeTheirLastParameter)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    // The account's real ID is needed as the first parameter, because the opening balance is not
    // among the parameters and must be looked up.
    const QString id = QString::number(ucet(QStringLiteral("211"), QStringLiteral("900"), QStringLiteral("Pokladnica"),
                                            1000, 250));
    // The last parameter is the first day after the period, so the printed end is one day earlier,
    // also across a year: "01.01.2025" shows as 31.12.2024. When it can't be read as a date, today
    // takes its place, and 17.05.2024 less one day gives 16.05.2024.
    const struct {
        const char* poslednyParameter;
        const char* dtDo;
    } cases[] = {{"01.04.2024", "31.03.2024"}, {"01.01.2025", "31.12.2024"}, {"nie", "16.05.2024"}};
    for (const auto& c : cases) {
        auto d = otvor(QStringLiteral("KontaZaObdobie"),
                       {id, QStringLiteral("01.01.2024"), QString::fromLatin1(c.poslednyParameter),
                        QStringLiteral("211"), QStringLiteral("900"), QStringLiteral("Pokladnica")});
        const QMap<QString, QString> v =
            premenne(*d, {"dtOd", "dtDo", "SU", "AU", "NazovPolozky", "orgNazov", "org", "PocStav"});
        EXPECT_EQ(v["dtOd"], QStringLiteral("01.01.2024"));
        EXPECT_EQ(v["dtDo"], QString::fromLatin1(c.dtDo)) << c.poslednyParameter;
        EXPECT_EQ(v["SU"], QStringLiteral("211"));
        EXPECT_EQ(v["AU"], QStringLiteral("900"));
        EXPECT_EQ(v["NazovPolozky"], QStringLiteral("Pokladnica"));
        EXPECT_EQ(v["orgNazov"], QStringLiteral("Firma s.r.o."));
        EXPECT_EQ(v["org"], QStringLiteral("Nitra"));
        // The balance is the debit side less the credit side of the account's entry: 1000 - 250 =
        // 750, with two decimals.
        EXPECT_EQ(v["PocStav"], QStringLiteral("750.00"));
    }
}

TEST_F(TlacoveZostavyUdajeTest, JournalFiveReadsTheNameOfNumberZeroFive)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    // Both spellings of the number are present under different names. The parameter "5" has to be
    // padded to "05" for the lookup; a search for it as given would find "Iný" and fail.
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES (1, '5', 'Iný'), (2, '05', 'Banka VÚB')"));
    // The period's name comes from the open month and not from a parameter: 3 prints as "Marec
    // 2024".
    CGlobalVar::instance().setUctovanyMesiacID(3);
    for (const char* kind : {"PrehladUctovDennikByDennikFK", "PrehladUctovDennikByDennikFKWithOutRozp"}) {
        auto d = otvor(QString::fromLatin1(kind), {QStringLiteral("5")});
        const QMap<QString, QString> v = premenne(*d, {"DennikMeno", "obdobie", "orgNazov", "org"});
        EXPECT_EQ(v["DennikMeno"], QStringLiteral("Banka VÚB")) << kind;
        EXPECT_EQ(v["obdobie"], QStringLiteral("Marec 2024")) << kind;
        EXPECT_EQ(v["orgNazov"], QStringLiteral("Firma s.r.o.")) << kind;
        EXPECT_EQ(v["org"], QStringLiteral("Nitra")) << kind;
    }
}

TEST_F(TlacoveZostavyUdajeTest, NoPageVariablesOfTheCashVoucherAndTheSums)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setUctovanyMesiacID(2);
    // The voucher's amount is stored under ID 9, which is the first parameter below. The dialog
    // must read it from the row, since no parameter carries it.
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, SumSDph) VALUES (9, 31, 1, 125.5)"));
    auto doklad = otvor(QStringLiteral("PokladnaPrijmovy"), {QStringLiteral("9"), QStringLiteral("31")});
    const QMap<QString, QString> v = premenne(*doklad, {"sumaSlovom", "sysForDatTim", "org", "pata"});
    EXPECT_EQ(v["sumaSlovom"], CService::fEurSlovom(125.5));
    // Makes the comparison above count for something: two empty texts would also be equal.
    EXPECT_FALSE(v["sumaSlovom"].isEmpty());
    EXPECT_EQ(v["sysForDatTim"], gv.getGloSysForDatTim());
    EXPECT_EQ(v["org"], gv.getTxtOrganizacia());
    EXPECT_EQ(v["pata"], gv.getTextTlacPata());

    // Both sums prints: the open month, the name and the town.
    for (const char* kind : {"PrehladSucetBankaMaDatDalPodlaCisla", "PrehladSucetPokladnaMaDatDalPodlaCisla"}) {
        auto d = otvor(QString::fromLatin1(kind), {QStringLiteral("221")});
        // These prints take the period from the open month set above, 2, and not from their
        // parameter, which is an account number.
        const QMap<QString, QString> s = premenne(*d, {"obdobie", "orgNazov", "org"});
        EXPECT_EQ(s["obdobie"], QStringLiteral("Február 2024")) << kind;
        EXPECT_EQ(s["orgNazov"], QStringLiteral("Firma s.r.o.")) << kind;
        EXPECT_EQ(s["org"], QStringLiteral("Nitra")) << kind;
    }
}

TEST_F(TlacoveZostavyUdajeTest, SineaParametersOfThePages)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES (1, '05', 'Banka VÚB')"));
    // The footer text is read once and used as the last position wherever the page builds its own
    // list.
    const QString pata = CGlobalVar::instance().getTextTlacPata();
    // Templates read these lists by position, so the order is as binding as the values. Some keys
    // replace the caller's list: "navyse" of the opening balances disappears. Others keep the
    // first parameter in front, as the journal does with "5", and add name, town, period and
    // footer behind it. The account movements and the bank sums leave the list untouched.
    const struct {
        const char* kind;
        QStringList parametre;
        std::function<void(TFTlacoveZostavy&)> strana;
        QStringList params;
    } cases[] = {
        {"pocStavy", {"navyse"}, {}, {"Firma s.r.o. - Nitra", "2024", pata}},
        {"uctovaOsova", {""}, {}, {"Firma s.r.o. - Nitra", "2024", pata}},
        {"KontVyrovRozpoctu", {""}, {}, {"", "Firma s.r.o.", "Nitra", "Január 2024", pata}},
        {"PrehladUctovDennikByDennikFK", {"5"}, {}, {"5", "Firma s.r.o.", "Nitra", "Január 2024", "Banka VÚB", pata}},
        {"SaldoKontoDodavatelia", {""},
         [](TFTlacoveZostavy& d) { dni(d.DTP_SaldokontoOd, {2024, 2, 1}, d.DTP_SaldokontoDo, {2024, 11, 1}); },
         {"", "Firma s.r.o.", "Nitra", "02.2024", "11.2024", pata}},
        {"KontaZaObdobie", {"7", "01.01.2024", "01.04.2024"}, {}, {"7", "01.01.2024", "01.04.2024"}},
        {"PrehladSucetBankaMaDatDalPodlaCisla", {"221"}, {}, {"221"}},
    };
    for (const auto& c : cases) {
        auto d = otvor(QString::fromLatin1(c.kind), c.parametre);
        // The saldo months must be chosen before the parameters are built, because they become
        // positions 3 and 4 of the list.
        if (c.strana)
            c.strana(*d);
        d->setSineaParametre();
        EXPECT_EQ(d->params, c.params) << c.kind;
        // The caller's own list is kept apart from the rearranged one, so the original values are
        // still at hand after the print's list was made.
        EXPECT_EQ(d->notEditParams, c.parametre) << c.kind;
    }
}

// ---- Saldo and sums prints ---------------------------------------------------------------------

TEST_F(TlacoveZostavyUdajeTest, SaldoPrintGivesThePageListByPosition)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    // A single line prints the six positions with bars between them. Position 0 is the caller's
    // empty parameter, which is why the expected text starts with a bar.
    sablona(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("SaldoTest.xml"),
            {QStringLiteral("[#0]|[#1]|[#2]|[#3]|[#4]|[#5]")});
    auto d = otvor(QStringLiteral("SaldoKontoDodavatelia"));
    dni(d->DTP_SaldokontoOd, {2024, 2, 1}, d->DTP_SaldokontoDo, {2024, 3, 1});
    // Index 0 is remembered as "1", the index plus one, which the last check of this part reads
    // back.
    d->ComboBox_Neuhrad->setCurrentIndex(0);
    QStringList texty;
    zachytNahlad(texty);
    d->BitBtn_PreviewClick();
    ASSERT_EQ(ukazane(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(texty.join(QLatin1Char('\n')),
              QStringLiteral("|Firma s.r.o.|Nitra|02.2024|03.2024|") + CGlobalVar::instance().getTextTlacPata());
    const ini::IniFile ini = tlacDate();
    // Printing goes through the same remembering as asking for the statement directly: after the
    // click the file holds the month in its short form.
    EXPECT_EQ(ini.readString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("od")), QStringLiteral("02.2024"));
    EXPECT_EQ(ini.readString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("Neuhrad")), QStringLiteral("1"));

    // Nothing lies behind the sixth.
    sablona(QStringLiteral("SaldoKontoOdberatelia"), QStringLiteral("SaldoTest6.xml"), {QStringLiteral("[#6]")});
    auto odberatelia = otvor(QStringLiteral("SaldoKontoOdberatelia"));
    // No preview handler is set, as none should open: the template asks for position 6, while the
    // list ends at 5. The one message shown must name the position it could not find.
    odberatelia->BitBtn_PreviewClick();
    const QStringList shown = ukazane();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("#6"))) << shown[0].toStdString();
}

TEST_F(TlacoveZostavyUdajeTest, SaldoPrintChecksTheOverdueDaysAndTheIcoAgain)
{
    sablona(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("SaldoTest.xml"), {QStringLiteral("Saldo")});
    // The full expected error: the prefix of the message service, the catalogue text of error 4
    // and the code appended to it. Comparing it whole tells a refusal by the check apart from any
    // other failure of the print.
    const QString code4 =
        QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(4) + QStringLiteral(" Kód riešenia:004");
    const struct {
        const char* nazov;
        // A pointer to a member lets the table name a field before any dialog exists; it is
        // applied to each new dialog in the loop.
        QLineEdit* TFTlacoveZostavy::*edit;
        const char* text;
        bool tlaci;
    } cases[] = {
        {"decimal days from", &TFTlacoveZostavy::Edit_PosplatnostiOd, "1.5", false},
        {"no days to", &TFTlacoveZostavy::Edit_PosplatnostiDo, "", false},
        {"IČO with a letter", &TFTlacoveZostavy::Edit_SaldokontoICO, "12a", false},
        {"IČO too long", &TFTlacoveZostavy::Edit_SaldokontoICO, "123456789", false},
        {"short IČO padded", &TFTlacoveZostavy::Edit_SaldokontoICO, "123", true},
    };
    for (const auto& c : cases) {
        QFile::remove(tlacDatePath());
        auto d = otvor(QStringLiteral("SaldoKontoDodavatelia"));
        ((*d).*c.edit)->setText(QString::fromLatin1(c.text));
        QStringList texty;
        // The preview handler is set just where a print is expected. Set for a refused case, it
        // would be left waiting for a later dialog.
        if (c.tlaci)
            zachytNahlad(texty);
        d->BitBtn_PreviewClick();
        EXPECT_EQ(ukazane(), QStringList{c.tlaci ? QStringLiteral("preview") : code4}) << c.nazov;
        // A refused print must leave nothing remembered, otherwise the bad value would come back
        // at the next opening. The file was deleted above, so the section can come from this click
        // alone.
        EXPECT_EQ(tlacDate().sectionExists(QStringLiteral("SaldoKontoDodavatelia")), c.tlaci) << c.nazov;
    }
    // Reads what the last case left: "123" filled with zeros from the left to eight digits. This
    // works because the printing case stands last and each pass deletes the file first; keep it
    // there when adding rows.
    EXPECT_EQ(tlacDate().readString(QStringLiteral("SaldoKontoDodavatelia"), QStringLiteral("ICO")),
              QStringLiteral("00000123"));
}

// "Uhradené:" answered "Nie" while the other two states stay as the page
// opens them: the customers' statement leaves the settled and the overpaid
// invoices out, at the default days and at "Od:" 1 "Do:" 30 alike.
TEST_F(TlacoveZostavyUdajeTest, SaldoWithoutTheSettledInvoicesAsTheDialogOpens)
{
    // Makes one account with the analytic number 001 and returns its ID as text, ready to be bound
    // into the postings below.
    const auto analyticky = [this](const char* su, const char* nazov) {
        return QString::number(ucet(QLatin1String(su), QStringLiteral("001"), QString::fromUtf8(nazov)));
    };
    const QString o311 = analyticky("311", "Odberatelia");
    const QString o602 = analyticky("602", "Tržby");
    const QString o221 = analyticky("221", "Banka");
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (9, 'Gama s.r.o.', '33333333')"));
    // Each due on 1 May, 16 days before today: open, settled 10 days late,
    // overpaid 10 days late, paid in part.
    const struct {
        // All four invoices are for 100, so the paid amount alone decides the state: 0 is open,
        // 100 settled, 120 overpaid and 40 paid in part.
        int id;
        double zaplatene;
    } faktury[] = {{1, 0}, {2, 100}, {3, 120}, {4, 40}};
    for (const auto& f : faktury) {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumSplat,"
                               " SumSDph, VarSymb, ObchPartn_FK, Popis, Storno, Zalohova, OldYear)"
                               " VALUES (?, 51, ?, '2024-03-01', '2024-05-01', 100, ?, 9, 'Faktúra', 0, 0, 0)"),
                {f.id, QStringLiteral("00%1").arg(f.id), QStringLiteral("VS%1").arg(f.id)});
        // The invoice is posted in journal 51 as 311 against 602, and it is tied to its own row by
        // the book and the ID on the 311 side.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                               " Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear)"
                               " VALUES (51, ?, '2024-03-01', ?, ?, 100, 51, ?, 0, 0, 51, 0)"),
                {f.id, o311, o602, f.id});
        // A payment is a second posting, in journal 2, of 221 against 311, and now the invoice's
        // link stands on the other side, where 311 is. Its number is 10 plus the invoice's ID, so
        // invoice 4 is paid by number 14. The unpaid invoice gets no such row at all.
        if (f.zaplatene != 0)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                                   " Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear)"
                                   " VALUES (2, ?, '2024-05-11', ?, ?, ?, 0, 0, 51, ?, 2, 0)"),
                    {10 + f.id, o221, o311, f.zaplatene, f.id});
    }
    // The bounds of the overdue days: first both zero, as by default, then 1 to 30, a range that
    // holds the 16 days by which the invoices are late.
    const struct {
        const char *od, *doo;
    } pripady[] = {{"0", "0"}, {"1", "30"}};
    for (const auto& c : pripady) {
        SCOPED_TRACE(testing::Message() << c.od << ".." << c.doo);
        QFile::remove(tlacDatePath());
        auto d = otvor(QStringLiteral("SaldoKontoOdberatelia"));
        // The test rests on these two boxes being empty when the page opens. If the defaults
        // changed, or values from the first pass were remembered, the statement below would be a
        // different one, so the test stops here.
        ASSERT_EQ(d->ComboBox_CiastUhrad->currentIndex(), -1);
        ASSERT_EQ(d->ComboBox_Neuhrad->currentIndex(), -1);
        dni(d->DTP_SaldokontoOd, {2024, 3, 1}, d->DTP_SaldokontoDo, {2024, 3, 1});
        d->Edit_PosplatnostiOd->setText(QString::fromLatin1(c.od));
        d->Edit_PosplatnostiDo->setText(QString::fromLatin1(c.doo));
        // The item is looked up by its text, so the test follows the meaning "Nie" and not a
        // position in the list.
        d->ComboBox_Uhrad->setCurrentIndex(d->ComboBox_Uhrad->findText(QStringLiteral("Nie")));
        // Here the statement is run against the data, not just compared with a getter's, so the
        // conditions themselves are tested.
        db::Query q = sqlcmd::openQuery(db.conn(), d->getSqlCommandByinitIndicataor(d->iniFileIndicator));
        QStringList riadky;
        while (q.next())
            riadky << q.asString(QStringLiteral("Cislo")) + QLatin1Char('/') + q.asString(QStringLiteral("CUD"));
        // Each row is the invoice number and the journal. Invoice 1 has its own posting alone;
        // invoice 4 has its posting in 51 and its part payment in 2. Invoices 2 and 3 are missing
        // with both their postings, the settled one and the overpaid one alike.
        EXPECT_EQ(riadky, (QStringList{"001/51", "004/51", "004/2"}));
    }
}

TEST_F(TlacoveZostavyUdajeTest, SumsPrintHasTheSyntheticAccountsBalance)
{
    organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"));
    // Two accounts share 221, so the printed balance has to add them up: (500 - 120) + (100 - 0) =
    // 480. Account 211 must stay out of it and gives 40 on its own print.
    ucet(QStringLiteral("221"), QStringLiteral("001"), QStringLiteral("VÚB"), 500, 120);
    ucet(QStringLiteral("221"), QStringLiteral("002"), QStringLiteral("SLSP"), 100);
    ucet(QStringLiteral("211"), QStringLiteral("001"), QStringLiteral("Pokladnica"), 40);
    // The balance is read from the second dataset, while period, name and town are variables. The
    // line thus shows that the print supplies both sources.
    const QStringList riadky{QStringLiteral("[frxDBDataset2.zoztatok]|[obdobie]|[orgNazov]|[org]")};
    sablona(QStringLiteral("PrehladSucetBankaMaDatDalPodlaCisla"), QStringLiteral("SucetBanka.xml"), riadky,
            QStringLiteral("f2"));
    sablona(QStringLiteral("PrehladSucetPokladnaMaDatDalPodlaCisla"), QStringLiteral("SucetPokladna.xml"), riadky,
            QStringLiteral("f2"));
    const struct {
        const char* kind;
        const char* ucet;
        const char* text;
    } cases[] = {
        {"PrehladSucetBankaMaDatDalPodlaCisla", "221", "480.00|Január 2024|Firma s.r.o.|Nitra"},
        {"PrehladSucetPokladnaMaDatDalPodlaCisla", "211", "40.00|Január 2024|Firma s.r.o.|Nitra"},
    };
    // The synthetic account comes in as the parameter. The format "f2" turns the number into
    // "480.00" and must leave the three texts beside it as they are.
    for (const auto& c : cases) {
        auto d = otvor(QString::fromLatin1(c.kind), {QString::fromLatin1(c.ucet)});
        QStringList texty;
        zachytNahlad(texty);
        d->BitBtn_PreviewClick();
        EXPECT_EQ(ukazane(), QStringList{QStringLiteral("preview")}) << c.kind;
        EXPECT_EQ(texty.join(QLatin1Char('\n')), QString::fromUtf8(c.text)) << c.kind;
    }
}

TEST_F(TlacoveZostavyUdajeTest, ListingPrintsNameThemselvesWhenTheyFail)
{
    // No catalogue entry for any of them.
    const struct {
        const char* kind;
        const char* parameter;
        // The place where the failure was caught, as each print adds it to the message. The three
        // differ in their spacing and separators, and they are compared as written.
        const char* miesto;
    } cases[] = {
        {"SaldoKontoOdberatelia", "", " - ECatalogError >>TFTlacoveZostavy.tlacSaldoKontoFastRep"},
        {"PrehladSucetBankaMaDatDalPodlaCisla", "221", "  -  ECatalogErrorTFTlacoveZostavy.tlacPrehladSucetFastRep"},
        {"uctovaOsova", "", "  -  ECatalogErrorTFTlacoveZostavy.tlacFastRepPodlaIni"},
    };
    for (const auto& c : cases) {
        auto d = otvor(QString::fromLatin1(c.kind), {QString::fromLatin1(c.parameter)});
        // The failure must not leave the click as an exception: it ends as one shown message, with
        // the common start from showSestava and the print's own place further on.
        d->BitBtn_PreviewClick();
        const QStringList shown = ukazane();
        ASSERT_EQ(shown.size(), 1) << c.kind;
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: TFTlacoveZostavy.showSestava>> Exception - ")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString::fromLatin1(c.miesto))) << shown[0].toStdString();
    }
}

// ---- Routing -------------------------------------------------------------------------------------

TEST_F(TlacoveZostavyUdajeTest, GenericPrintRunsTheKeysDataAndAWaitingKeySaysItWaits)
{
    // The accounts are stored out of order on purpose of the check: the print must return them by
    // synthetic and then by analytic number, 211/001 before 211/002 before 311/001.
    ucet(QStringLiteral("311"), QStringLiteral("001"), QStringLiteral("Odberatelia"));
    ucet(QStringLiteral("211"), QStringLiteral("002"), QStringLiteral("Pokladnica 2"));
    ucet(QStringLiteral("211"), QStringLiteral("001"), QStringLiteral("Pokladnica 1"));
    // The band is bound to the first dataset and repeats for each of its rows, so the number of
    // collected texts equals the number of rows the statement gave.
    db.folder().writeFile(QStringLiteral("DefReporty/OsnovaTest.xml"),
                          "<report name=\"OsnovaTest\"><band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\">"
                          "<text x=\"0\" y=\"0\" w=\"100\" h=\"5\">[frxDBDataset1.SyntUcet]/[frxDBDataset1.AnalyUcet]"
                          "</text></band></report>");
    ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
        .writeString(QStringLiteral("uctovaOsova"), QStringLiteral("uctovaOsova"), QStringLiteral("OsnovaTest.xml"));
    auto osnova = otvor(QStringLiteral("uctovaOsova"));
    QStringList texty;
    zachytNahlad(texty);
    osnova->BitBtn_PreviewClick();
    EXPECT_EQ(ukazane(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(texty, (QStringList{QStringLiteral("211/001"), QStringLiteral("211/002"), QStringLiteral("311/001")}));

    // The reminder, the last generic key that waited, now runs its data.
    for (const char* kind : {"Upomienka"}) {
        auto d = otvor(QString::fromLatin1(kind));
        zachytNahlad(texty);
        d->BitBtn_PreviewClick();
        // What is ruled out is the text of a waiting key alone. The key runs here with a single
        // empty parameter, so other messages are let through.
        for (const QString& s : ukazane())
            EXPECT_FALSE(s.contains(tlac::nedostupnaText(QString::fromLatin1(kind)))) << kind;
    }
}

TEST_F(TlacoveZostavyUdajeTest, VatReturnCheckPrintsItsRowsForThePeriodEndingTheDayBefore)
{
    // The invoice belongs to book 50, and its posting date, 10 April, lies inside the period asked
    // for. The printed row shows the book as "FaP".
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZauct, OldYear, Zalohova, Storno)"
                           " VALUES (1, 50, '2024007', '2024-04-10', 0, 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                           " SELECT 91, 1, 'Základná sadzba', 20, 1"));
    // The breakdown row is joined to the invoice by book and ID (50 and 1) and to the rate by 91.
    // A base of 100 at 20 percent gives the tax of 20 that is printed twice, once from each side
    // of the check.
    db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, ZakladDane, SadzdbaDane, SumaDPH,"
                           " SadzbaDPHID, DanTyp, PrenesDanPov) VALUES (1, 50, 1, 100, 20, 20, 91, '20', 0)"));
    // The title prints the period from the variables and the data band prints the row, so one
    // preview covers both the bounds shown and the data found.
    db.folder().writeFile(
        QStringLiteral("DefReporty/KontrolaTest.xml"),
        "<report name=\"KontrolaTest\"><band type=\"title\" height=\"5\">"
        "<text x=\"0\" y=\"0\" w=\"190\" h=\"5\">[obdobieOd]|[obdobieDo]</text></band>"
        "<band type=\"masterData\" dataset=\"frxDBDataset1\" height=\"5\"><text x=\"0\" y=\"0\" w=\"190\" h=\"5\">"
        "[frxDBDataset1.DVSKniha]|[frxDBDataset1.DVSCislo]|[frxDBDataset1.DVSSumaDPH]|[frxDBDataset1.DPDanTyp]|"
        "[frxDBDataset1.DPSumaDPH]|[frxDBDataset1.DanT]</text></band></report>");
    ini::IniFile(db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")))
        .writeString(QStringLiteral("DanPriznanieVedlaDanNaVstupe"), QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
                     QStringLiteral("KontrolaTest.xml"));
    auto d = otvor(QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
                   {QStringLiteral("01.04.2024"), QStringLiteral("01.05.2024")});
    QStringList texty;
    zachytNahlad(texty);
    d->BitBtn_PreviewClick();
    EXPECT_EQ(ukazane(), QStringList{QStringLiteral("preview")});
    // The second bound, 01.05.2024, is the first day after the period, so the title shows
    // 30.04.2024 as its end. Title and row are two separate texts, in the order of their bands.
    EXPECT_EQ(texty, (QStringList{QStringLiteral("01.04.2024|30.04.2024"), QStringLiteral("FaP|2024007|20.00|20|20.00|T")}));

    // Bounds that are no dates: no data, said as such.
    auto zle = otvor(QStringLiteral("DanPriznanieVedlaDanNaVstupe"), {QStringLiteral("x"), QStringLiteral("01.05.2024")});
    // With "x" as the first bound there is no period to ask for, so no preview is prepared. The
    // print must stop with one message saying that there are no data for the chosen values.
    zle->BitBtn_PreviewClick();
    const QStringList shown = ukazane();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("nemá pre zvolené hodnoty žiadne údaje"))) << shown[0].toStdString();
}

TEST_F(TlacoveZostavyUdajeTest, ListingKeysAreRoutedAndTheWaitingOnesAreNot)
{
    // The question is answered by a static function, so no dialog is needed. The list holds keys
    // with a page of their own as well as those printed straight from parameters, and also the
    // output side of the VAT breakdown, which the page reaches by its radio button.
    for (const char* kind :
         {"PrijateFaktZaObdobie", "PokladKnihaZaObdobie", "KontaZaObdobie", "KontVyrovRozpoctu",
          "PrehladUctovDennikByDennikFK", "PrehladUctovDennikByDennikUzav14", "PrehladDPHDPHnaVstupeVystupe",
          "PrehladDPHDPHnaVystupe", "uctovaOsova", "DanPrikazProtokol", "TlacPodlaDokladov", "ZozPredKont",
          "ZozObchPart", "SaldoKontoOdberatelia", "PrehladSucetPokladnaMaDatDalPodlaCisla", "HlavnaKnihaZaObdobie",
          "DanPriznanieVedlaDanNaVstupe", "TlacZoznamUhrad311", "TlacZoznamZauct311", "TlacZoznamUhrad321",
          "TlacZoznamZauct321", "BuducorocneFaktury", "VyslaFaktura", "VyslaZalohovaFaktura", "VysFakQrCod",
          "PrijataFaktura", "PokladnaPrijmovy", "PokladnaVydavkovy", "ElectricSignVzor",
          "ElectricSignSkusobna", "Upomienka", "DodaciList", "DohodaVzajZapoc", "pocStavy"})
        EXPECT_TRUE(TFTlacoveZostavy::jeSmerovany(QString::fromLatin1(kind))) << kind;
    // A known key that still waits and a key nobody knows get the same answer, so a caller can't
    // tell them apart by this function.
    for (const char* kind : {"PrehladDPHPrijateFaktury", "NeznamyKluc"})
        EXPECT_FALSE(TFTlacoveZostavy::jeSmerovany(QString::fromLatin1(kind))) << kind;
}

} // namespace
