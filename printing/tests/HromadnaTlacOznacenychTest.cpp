// The batch print of the invoices marked in the invoice book: straight to
// the printer (a recording sink here), copies per invoice in list order, the
// counter, the remembered copies, failures and the close during the job.
#include "HromadnaTlacOznacenych.h"

#include "DataModule_AdsMaster.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ReportPrint.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A string literal set by the build. SetUp copies the report templates below this directory into
// the test's own folder, so what a test adds or removes there does not touch the source.
const QString kDist = QStringLiteral(MARLIT_DIST_DIR);

// Records the jobs; calls pri on each before recording it.
class Sink : public report::RecordingSink {
public:
    // Gets the number of jobs recorded so far, which is the index of the job about to be recorded:
    // 0 for the first, 1 for the second. When it throws, the exception leaves printDocument before
    // the base class is reached, so that job is missing from jobs.
    std::function<void(int)> pri;
    void printDocument(report::Document& document, const QString& name, int copies) override
    {
        if (pri)
            pri(int(jobs.size()));
        RecordingSink::printDocument(document, name, copies);
    }
};

// A test marks invoice IDs in the global list, hands the kind, title, parameters and calling form
// to the static setudaje, and then builds the form, which takes no arguments. The click starts a
// worker, so waitForWorker has to come before anything is read from sink.jobs.
class HromadnaTlacOznacenychTest : public testsupport::FormTest {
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
        // The master database has to exist before the connection is set, and the organisation's
        // data after it are saved through that connection.
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")}});
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (3, 'Gama s.r.o.', '33333333')"));
        // Each invoice has an item text of its own, by which a printed page can be traced to its
        // invoice. The advance invoice 5 sits in book 51 beside the regular ones and differs from
        // them by its Zalohova flag; the credit note 4 is in book 53.
        faktura(1, 51, "A-2024001", "Tovar A", false);
        faktura(2, 51, "B-2024002", "Tovar B", false);
        faktura(3, 51, "C-2024003", "Tovar C", false);
        faktura(4, 53, "D-2024004", "Vratka D", false);
        faktura(5, 51, "Z-2024005", "Záloha Z", true);
        CGlobalVar::instance().setIsPlatcaDPH(true);
        report::setPrintSink(&sink);
    }

    void TearDown() override
    {
        // The global sink pointer refers to a member of this fixture, so it is reset before the
        // fixture is destroyed. The list of marked rows is global too and would carry over into
        // the next test.
        report::setPrintSink(nullptr);
        CGlobalVar::instance().clearelectedDbGridRowList();
        DM_AdsMaster().adsDisconnect();
    }

    // Writes the invoice and one line under the same ID. The total of 12 is the line's base of 10
    // plus 2 of VAT at 20 %.
    void faktura(int id, int kniha, const char* cislo, const char* polozka, bool zalohova)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, ObchPartn_FK, Zalohova,"
                               " Storno, OldYear) VALUES (?, ?, ?, 12, 3, ?, 0, 0)"),
                {id, kniha, QLatin1String(cislo), zalohova ? 1 : 0});
        // The item text goes through UTF-8 because of accented names such as "Záloha Z"; the
        // invoice numbers are plain ASCII, so Latin-1 is enough for them.
        db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                               " SadzbaDPH, SumaDPH, CenaBezDPH, PrenesDanPov) VALUES (?, ?, ?, 1, 10, 20, 2, 10, 0)"),
                {id, id, QString::fromUtf8(polozka)});
    }

    // Clears the list first, so that it holds exactly these IDs in this order; the tests rely on
    // that order for the print.
    void oznacit(const QList<qint32>& ids)
    {
        CGlobalVar::instance().clearelectedDbGridRowList();
        for (qint32 id : ids)
            CGlobalVar::instance().addSelectedDbGridRowList(id);
    }

    // The invoice number of each job, in order.
    QStringList cisla() const
    {
        QStringList out;
        // Takes what follows the last space of the job's name. This works because the test invoice
        // numbers contain no space.
        for (const report::RecordingSink::Job& j : sink.jobs)
            out << j.name.section(QLatin1Char(' '), -1);
        return out;
    }

    QString text(int job) const
    {
        QStringList all;
        // value() gives an empty job for an index out of range, so the text is then empty and the
        // caller's check fails instead of the test crashing.
        for (const QStringList& p : sink.jobs.value(job).pages)
            all << p;
        return all.join(QLatin1Char('\n'));
    }

    Sink sink;
};

TEST_F(HromadnaTlacOznacenychTest, EachMarkedInvoiceIsPrintedItsCopiesInListOrderAndTheFormCloses)
{
    struct Pripad {
        const char* kopie;
        QStringList cisla;
    };
    // With 3, 1, 2 marked and two copies the jobs are C, C, A, A, B, B: the copies of one invoice
    // stay together and the order is that of the marking, not of the IDs. An empty box counts as
    // one copy. Zero prints nothing, yet the counter still reaches 3 and the form is accepted.
    const Pripad cases[] = {
        {"2", {"C-2024003", "C-2024003", "A-2024001", "A-2024001", "B-2024002", "B-2024002"}},
        {"", {"C-2024003", "A-2024001", "B-2024002"}},
        {"0", {}},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.kopie);
        sink.jobs.clear();
        oznacit({3, 1, 2});
        TFHromadnaTlac::setudaje(QStringLiteral("VyslaFaktura"), QStringLiteral("Faktúra"),
                                 {QString(), QStringLiteral("51")}, QStringLiteral("FKnihaFaktur"));
        TFHromadnaTlac f;
        EXPECT_EQ(f.Label_PocetZost->text(), QStringLiteral("Počet zostav:     3"));
        f.Edit_PocetKopii->setText(QLatin1String(c.kopie));
        f.Button1Click();
        f.waitForWorker();
        // The messages are taken only when the check fails, so a failed job reports its reason
        // here.
        EXPECT_EQ(cisla(), c.cisla) << db.takeShown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(f.Label_Vytlacene->text(), QStringLiteral("Vytlačené zostavy:     3"));
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        // Each with its own lines.
        for (int j = 0; j < sink.jobs.size(); ++j)
            EXPECT_TRUE(text(j).contains(QStringLiteral("Tovar ") + c.cisla.at(j).left(1))) << text(j).toStdString();
    }
}

TEST_F(HromadnaTlacOznacenychTest, CreditNotesAndAdvanceInvoicesPrintFromTheirBookAndTemplate)
{
    struct Pripad {
        const char* kind;
        const char* caption;
        QStringList parametre;
        qint32 id;
        bool platca;
        const char* sablona;
        const char* polozka;
    };
    // The same invoice is printed with the VAT payer setting on and off, and the setting picks the
    // template with or without "SDPH" in its name. The advance invoice is asked for under book 51,
    // so its kind is what leads to the advance templates.
    const Pripad cases[] = {
        {"VyslaFaktura", "Faktúra", {"", "53"}, 4, true, "Rep_VyslaFakturaSDPH.xml", "Vratka D"},
        {"VyslaFaktura", "Faktúra", {"", "53"}, 4, false, "Rep_VyslaFaktura.xml", "Vratka D"},
        {"VyslaZalohovaFaktura", "Zálohová faktúra", {"5", "51"}, 5, false, "Rep_VyslaZalohovaFaktura.xml", "Záloha Z"},
        {"VyslaZalohovaFaktura", "Zálohová faktúra", {"5", "51"}, 5, true, "Rep_VyslaZalohovaFakturaSDPH.xml",
         "Záloha Z"},
    };
    for (const Pripad& c : cases) {
        SCOPED_TRACE(c.sablona);
        // Starts each case without working templates, so the file found at the end was put there
        // by this case's job. SetUp fills DefReporty, not Reporty.
        QDir(db.folder().filePath(QStringLiteral("Reporty"))).removeRecursively();
        sink.jobs.clear();
        CGlobalVar::instance().setIsPlatcaDPH(c.platca);
        oznacit({c.id});
        TFHromadnaTlac::setudaje(QString::fromLatin1(c.kind), QString::fromUtf8(c.caption), c.parametre,
                                 QStringLiteral("FKnihaFaktur"));
        TFHromadnaTlac f;
        f.Button1Click();
        f.waitForWorker();
        ASSERT_EQ(sink.jobs.size(), 1) << db.takeShown().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(text(0).contains(QString::fromUtf8(c.polozka))) << text(0).toStdString();
        EXPECT_TRUE(QFile::exists(db.folder().filePath(QStringLiteral("Reporty/") + QLatin1String(c.sablona))));
    }
}

TEST_F(HromadnaTlacOznacenychTest, TheCopiesAreRememberedOnlyWhenChanged)
{
    // Each block destroys its form before the file is looked at, so a save made on closing down is
    // covered as well. The untouched "1" leaves no file, the "4" creates it, and the last form
    // starts with it.
    const QString ini = db.folder().filePath(QStringLiteral("INI/HromadnaTlac.ini"));
    oznacit({1});
    {
        TFHromadnaTlac f;
        EXPECT_EQ(f.Edit_PocetKopii->text(), QStringLiteral("1"));
    }
    EXPECT_FALSE(QFile::exists(ini));
    {
        TFHromadnaTlac f;
        f.Edit_PocetKopii->setText(QStringLiteral("4"));
    }
    EXPECT_EQ(ini::IniFile(ini).readString(QStringLiteral("pocetKopii"), QStringLiteral("value")), QStringLiteral("4"));
    TFHromadnaTlac f;
    EXPECT_EQ(f.Edit_PocetKopii->text(), QStringLiteral("4"));
}

TEST_F(HromadnaTlacOznacenychTest, AFailureOnTheSecondInvoiceIsShownOnceAndNothingMoreIsPrinted)
{
    oznacit({1, 2, 3});
    TFHromadnaTlac::setudaje(QStringLiteral("VyslaFaktura"), QStringLiteral("Faktúra"), {QString(), QStringLiteral("51")},
                             QStringLiteral("FKnihaFaktur"));
    TFHromadnaTlac f;
    int skoncene = 0;
    // Adds up the finished count as seen from within each job. It stays 0 only if the form had not
    // finished at any of those moments, which the final count alone would not show.
    int skonceneVPraci = 0;
    QObject::connect(&f, &QDialog::finished, [&skoncene] { ++skoncene; });
    // Job 0 tries to close the form and is then recorded. Job 1 tries the same and throws before
    // it is recorded, so A-2024001 is the only number left, and the third invoice is not
    // attempted.
    sink.pri = [&](int job) {
        // During the job the form cannot be closed.
        f.reject();
        f.close();
        skonceneVPraci += skoncene;
        if (job == 1)
            throw platform::InOutError(QStringLiteral("Tlačiareň nie je pripravená."));
    };
    f.Button1Click();
    f.waitForWorker();
    EXPECT_EQ(cisla(), QStringList{QStringLiteral("A-2024001")});
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The message names the printing method and the invoice that failed, so the user knows where
    // the batch stopped.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("TTlacThread.tlacVyslaFakturaSDphSinea (faktúra B-2024002)")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Tlačiareň nie je pripravená.")));
    EXPECT_EQ(skonceneVPraci, 0);
    // The form finishes once, after the job, and as rejected. The counter shows the one invoice
    // printed before the failure.
    EXPECT_EQ(skoncene, 1);
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    EXPECT_EQ(f.Label_Vytlacene->text(), QStringLiteral("Vytlačené zostavy:     1"));
}

TEST(HromadnaTlacKatalogTest, OnlyTheReducedCatalogueHasAStatement)
{
    testsupport::FormDb db;
    // The dates stand at positions 2 and 3 of the parameters, after two empty ones, and the same
    // list is given to each kind.
    for (const char* kind : {"PrijataFaktura", "PokladnaVydavkovy", "PokladnaPrijmovy", "KontaZaObdobie",
                             "KontVyrovRozpoctu", "RozpPlneniePrijmov", "RozpPlnenieVydavkovZaObdobie",
                             "PrehladUctovDennikByDennikFK", "RozpPlanPrijem", "RozpPlanVydavok"})
        EXPECT_FALSE(tlac::prikazHromadnejTlace(QString::fromLatin1(kind), QStringLiteral("7"),
                                                {QString(), QString(), QStringLiteral("01.01.2024"),
                                                 QStringLiteral("01.02.2024")})
                         .sql.isEmpty())
            << kind;
    // Here an empty statement is the expected answer, given for an empty kind as well as for these
    // two names. The parameter list is empty too, so the answer cannot depend on a parameter being
    // there.
    for (const char* kind : {"ObratovaPredvaha", "VyslaFaktura", ""})
        EXPECT_TRUE(tlac::prikazHromadnejTlace(QString::fromLatin1(kind), QStringLiteral("7"), {}).sql.isEmpty())
            << kind;
}

} // namespace
