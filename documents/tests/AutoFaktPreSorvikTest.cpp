// The settings form of the invoice import: its saved values, the field
// checks with their codes, the check before a run, the rights, the start,
// the interruption and the end of a run.
#include "AutoFaktPreSorvik.h"
#include "AutoFaktTestSupport.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "ErrorTextU.h"
#include "GlobalVarU.h"
#include "IniFile.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace autofakttest;

namespace {

QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

class AutoFaktPreSorvikTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        pripravitRok(db);
        // The issue date is checked against the open month of a year after the first.
        roky_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        CGlobalVar& gv = CGlobalVar::instance();
        meno_ = gv.getprogUserName();
        prava_ = gv.getprogUserAuthority();
        gv.setprogUserName(QStringLiteral("anna"));
        gv.setprogUserAuthority(QStringLiteral("111"));
    }
    void TearDown() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setprogUserName(meno_);
        gv.setprogUserAuthority(prava_);
    }

    // A form with every value a run needs.
    std::unique_ptr<TFAutoFaktPreSorvik> vyplneny(const QString& path)
    {
        auto f = std::make_unique<TFAutoFaktPreSorvik>();
        f->Edit_DatumVystav->setText(QStringLiteral("15.01.2024"));
        f->Edit_DatumDodania->setText(QStringLiteral("15.01.2024"));
        f->Edit_DatumSplat->setText(QStringLiteral("30.01.2024"));
        f->Edit_VystavilPriezviskoMeno->setText(QStringLiteral("Ján Novák"));
        f->ComboBox_TypDan->setCurrentText(QStringLiteral("01"));
        f->Edit_SadzbaDPH->setText(QStringLiteral("20"));
        f->Edit_SU->setText(QStringLiteral("311"));
        f->Edit_AU->setText(QStringLiteral("000"));
        f->Edit_SUPrt->setText(QStringLiteral("604"));
        f->Edit_AUPrt->setText(QStringLiteral("000"));
        f->Edit_XmlFilePath->setText(path);
        return f;
    }

    QString tri() { return zapisat(db, xml({jedna(), jedna(), jedna()}).toUtf8()); }

    static Fakt jedna() { return {QStringLiteral("123456"), {{QStringLiteral("Práca"), QStringLiteral("100")}}}; }

    int faktur() { return db.value(QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur")).toInt(); }

    std::unique_ptr<testsupport::MasterYears> roky_;
    QString meno_;
    QString prava_;
};

} // namespace

// The values go to the settings file when a run starts and come back when
// the form opens; without the file the constant symbol is "0308", a file
// without it leaves it empty.
TEST_F(AutoFaktPreSorvikTest, KeepsItsValuesInTheSettingsFile)
{
    {
        TFAutoFaktPreSorvik f;
        EXPECT_EQ(f.Edit_KonsSymb->text(), "0308");
        EXPECT_EQ(f.Edit_DatumVystav->text(), "");
        EXPECT_EQ(f.ComboBox_TypDan->count(), 2);
        EXPECT_EQ(f.Label_TypDanText->text(), "Nezdaniteľné");
    }
    const QString path = zapisat(db, xml({jedna(), jedna()}).toUtf8());
    {
        auto f = vyplneny(path);
        f->Edit_KonsSymb->setText(QStringLiteral("0008"));
        f->Edit_VystavilTelefon->setText(QStringLiteral("0900"));
        f->Edit_PredkPopis->setText(QStringLiteral("popis"));
        f->setToIniFile();
    }
    {
        TFAutoFaktPreSorvik f;
        EXPECT_EQ(f.Edit_DatumVystav->text(), "15.01.2024");
        EXPECT_EQ(f.Edit_DatumSplat->text(), "30.01.2024");
        EXPECT_EQ(f.Edit_KonsSymb->text(), "0008");
        EXPECT_EQ(f.Edit_VystavilPriezviskoMeno->text(), "Ján Novák");
        EXPECT_EQ(f.Edit_VystavilTelefon->text(), "0900");
        EXPECT_EQ(f.ComboBox_TypDan->currentText(), "01");
        EXPECT_EQ(f.Label_TypDanText->text(), "Základ dane");
        EXPECT_EQ(f.Edit_SadzbaDPH->text(), "20");
        EXPECT_EQ(f.Edit_PredkPopis->text(), "popis");
        EXPECT_EQ(f.Edit_SUPrt->text(), "604");
        EXPECT_EQ(f.Edit_XmlFilePath->text(), path);
        ASSERT_TRUE(testsupport::waitUntil([&f] { return !f.citaPocet(); }));
        EXPECT_EQ(f.Label_FaktMnoz->text(), "Počet faktúr: 2");
    }
    ini::IniFile ini(TFAutoFaktPreSorvik().iniPath());
    EXPECT_EQ(ini.sections().size(), 15);
    ini.eraseSection(QStringLiteral("KonsSymb"));
    TFAutoFaktPreSorvik f;
    EXPECT_EQ(f.Edit_KonsSymb->text(), "");
}

// Leaving a field completes or refuses it with the given code.
TEST_F(AutoFaktPreSorvikTest, FieldChecks)
{
    struct Case {
        const char* pole;
        QString text;
        const char* dalej;
        QString potom;
        QString chyba; // the box's text, empty when none
    };
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString dnes = gv.today().toString(QStringLiteral("dd.MM.yyyy"));
    const Case cases[] = {
        {"Edit_DatumVystav", QStringLiteral("15"), "Edit_DatumSplat", QStringLiteral("15.01.2024"), {}},
        {"Edit_DatumVystav", QStringLiteral("15,01,2024"), "Edit_DatumSplat", QStringLiteral("15.01.2024"), {}},
        {"Edit_DatumVystav", QStringLiteral("15.02.2024"), "Edit_DatumSplat", QStringLiteral("15.02.2024"),
         err(29) + QStringLiteral(" ") + gv.getUctovanyMesiac() + QStringLiteral(".") + gv.getUctovanyRok()
             + QStringLiteral("!! Kód riešenia:028")},
        {"Edit_DatumVystav", QStringLiteral("32.01.2024"), "Edit_DatumSplat", QStringLiteral("32.01.2024"),
         err(4) + dnes + QStringLiteral(" Kód riešenia:004")},
        {"Edit_DatumSplat", QString(), "Edit_KonsSymb", QStringLiteral("30.01.2024"), {}},
        {"Edit_DatumSplat", QStringLiteral("05.01.2024"), "Edit_KonsSymb", QStringLiteral("05.01.2024"),
         err(34) + QStringLiteral(" Kód riešenia:034")},
        {"Edit_KonsSymb", QStringLiteral("8"), "Edit_DatumDodania", QStringLiteral("0008"), {}},
        {"Edit_VystavilPriezviskoMeno", QString(), "Edit_VystavilTelefon", QString(),
         err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!! Kód riešenia:001")},
        {"Edit_SadzbaDPH", QStringLiteral("19.5"), "Edit_PredkTyp", QStringLiteral("19.5"),
         err(1) + QStringLiteral(" DPH!! Kód riešenia:001")},
        {"Edit_SadzbaDPH", QStringLiteral("19"), "Edit_PredkTyp", QStringLiteral("19"),
         err(1) + QStringLiteral(" DPH!! Kód riešenia:001")},
        {"Edit_SadzbaDPH", QStringLiteral("10"), "Edit_PredkTyp", QStringLiteral("10"), {}},
        {"Edit_SU", QStringLiteral("31"), "Edit_SUPrt", QStringLiteral("031"), {}},
        {"Edit_SU", QStringLiteral("0"), "Edit_SUPrt", QStringLiteral("0"),
         err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!! Kód riešenia:001")},
        {"Edit_AU", QString(), "Edit_DatumVystav", QStringLiteral("000"), {}},
        {"Edit_AU", QStringLiteral("5"), "Edit_DatumVystav", QStringLiteral("005"),
         err(25) + QStringLiteral("!! Kód riešenia:025")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pole) + " " + c.text.toStdString());
        TFAutoFaktPreSorvik f;
        f.Edit_DatumVystav->setText(QStringLiteral("15.01.2024"));
        f.Edit_SU->setText(QStringLiteral("311"));
        testsupport::showActive(&f);
        auto* pole = f.findChild<QLineEdit*>(QString::fromLatin1(c.pole));
        auto* dalej = f.findChild<QWidget*>(QString::fromLatin1(c.dalej));
        ASSERT_TRUE(pole && dalej);
        db.takeShown();
        testsupport::leaveEdit(pole, c.text, dalej);
        EXPECT_EQ(pole->text(), c.potom);
        const QStringList shown = db.takeShown();
        if (c.chyba.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_EQ(shown, QStringList{QStringLiteral("ErrorBox: ") + c.chyba});
    }
}

// The issue date is the date of the invoices' journal entries, so it keeps
// to the open month even in January of the first year, where a document's
// own date may be earlier; the delivery date is not held to the month.
TEST_F(AutoFaktPreSorvikTest, InJanuaryOfTheFirstYearTheIssueDateKeepsToTheOpenMonth)
{
    roky_.reset();
    roky_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2024);
    const CGlobalVar& gv = CGlobalVar::instance();
    ASSERT_EQ(gv.getUctovanyMesiacID(), 1);
    ASSERT_EQ(gv.getUctovanyRok(), QStringLiteral("2024"));
    TFAutoFaktPreSorvik f;
    testsupport::showActive(&f);
    db.takeShown();
    testsupport::leaveEdit(f.Edit_DatumVystav, QStringLiteral("16.12.2023"), f.Edit_DatumSplat);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + err(29) + QStringLiteral(" ")
                                          + gv.getUctovanyMesiac() + QStringLiteral(".") + gv.getUctovanyRok()
                                          + QStringLiteral("!! Kód riešenia:028")});
    TFAutoFaktPreSorvik g;
    g.Edit_DatumVystav->setText(QStringLiteral("15.01.2024"));
    testsupport::showActive(&g);
    testsupport::leaveEdit(g.Edit_DatumDodania, QStringLiteral("16.12.2023"), g.Edit_DatumSplat);
    const QStringList shown = db.takeShown();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g.Edit_DatumDodania->text(), QStringLiteral("16.12.2023"));
}

// The check before a run stops at the first fault with its code.
TEST_F(AutoFaktPreSorvikTest, CheckBeforeARun)
{
    struct Case {
        const char* nazov;
        std::function<void(TFAutoFaktPreSorvik&)> zmena;
        QString chyba;
    };
    const Case cases[] = {
        {"type 00 with 20 %", [](TFAutoFaktPreSorvik& f) { f.ComboBox_TypDan->setCurrentText(QStringLiteral("00")); },
         err(66) + QStringLiteral(" DPH!! Kód riešenia:066")},
        {"no file", [](TFAutoFaktPreSorvik& f) { f.Edit_XmlFilePath->clear(); },
         QStringLiteral("XML súbor musíťe načítať!! Kód riešenia:000")},
        {"no account", [](TFAutoFaktPreSorvik& f) { f.Edit_AUPrt->setText(QStringLiteral("007")); },
         err(25) + QStringLiteral("!! Kód riešenia:025")},
        {"sound", [](TFAutoFaktPreSorvik&) {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        auto f = vyplneny(QStringLiteral("a.xml"));
        c.zmena(*f);
        db.takeShown();
        EXPECT_EQ(f->controllBeforePost(), c.chyba.isEmpty());
        const QStringList shown = db.takeShown();
        EXPECT_EQ(shown, c.chyba.isEmpty() ? QStringList() : QStringList{QStringLiteral("ErrorBox: ") + c.chyba});
    }
}

// Only a signed-in user who may write issued invoices starts the import.
TEST_F(AutoFaktPreSorvikTest, RunsOnlyForAUserWhoWritesIssuedInvoices)
{
    struct Case {
        const char* meno;
        const char* prava;
        bool importuje;
    };
    const Case cases[] = {
        {"anna", "1FaP1FaV1DoP", false}, {"", "111", false}, {"anna", "111", true},
        {"anna", "2", true},              {"anna", "1FaP2FaV", true},
    };
    const QString path = zapisat(db, xml({jedna()}).toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meno) + " " + c.prava);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        CGlobalVar::instance().setprogUserName(QString::fromLatin1(c.meno));
        CGlobalVar::instance().setprogUserAuthority(QString::fromLatin1(c.prava));
        auto f = vyplneny(path);
        db.takeShown();
        f->Button1Click();
        if (f->worker())
            ui::waitServingEvents(f->worker());
        EXPECT_EQ(faktur(), c.importuje ? 1 : 0);
        EXPECT_EQ(f->worker() != nullptr, c.importuje);
        const QStringList shown = db.takeShownKinds();
        EXPECT_EQ(shown.size(), c.importuje ? 0 : 1) << shown.join(QLatin1Char(' ')).toStdString();
    }
}

// The start locks the values; the run ends with "Koniec" disabled and the
// form open; while it runs the form does not close.
TEST_F(AutoFaktPreSorvikTest, StartLocksTheValuesAndTheFormStaysOpen)
{
    auto f = vyplneny(tri());
    QDateTime teraz(QDate(2024, 1, 15), QTime(10, 0, 0));
    f->setHodiny([&teraz] { return teraz; });
    testsupport::showActive(f.get());
    f->Button1->click();
    EXPECT_EQ(f->pocitadlo(), 0);
    EXPECT_FALSE(f->GroupBox_FaktUd->isEnabled());
    EXPECT_FALSE(f->GroupBox_ZaucUd->isEnabled());
    EXPECT_FALSE(f->BitBtn_NacitatXml->isEnabled());
    EXPECT_EQ(f->Button1->text(), "Prerušiť");
    // Escape, "Koniec" and the close box are refused meanwhile.
    testsupport::pressKey(f.get(), Qt::Key_Escape);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->BitBtn_Cancel->isEnabled());

    teraz = teraz.addSecs(3725);
    ui::waitServingEvents(f->worker());
    EXPECT_EQ(faktur(), 3);
    EXPECT_EQ(f->Button1->text(), "Koniec");
    EXPECT_FALSE(f->Button1->isEnabled());
    EXPECT_EQ(f->Label_FaktMnoz->text(), "Počet faktúr: 3 / 3");
    EXPECT_EQ(f->Label_Ico->text(), "Ičo: 123456");
    EXPECT_EQ(f->Label_Zauct->text(), "Zaúčtovanie: Dokončené");
    EXPECT_EQ(f->Label_Time->text(), "01:02:05");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->BitBtn_Cancel->isEnabled());
    f->BitBtn_Cancel->click();
    EXPECT_FALSE(f->isVisible());
}

// A second press while the first invoice is posted stops the run after it.
// Another connection holds the year's write lock, so the first invoice waits
// in its write until the press is made.
TEST_F(AutoFaktPreSorvikTest, ASecondPressInterruptsAfterTheInvoiceInProgress)
{
    auto f = vyplneny(tri());
    const QString zaloha = db.folder().filePath(QStringLiteral("Zalohy/ZalWivo202412345678.zip"));
    f->setZaloha(zaloha);
    testsupport::showActive(f.get());
    db.takeShown();
    db::Connection inyProgram(db.conn().path(), db::OpenMode::ReadWrite);
    inyProgram.exec(QStringLiteral("BEGIN IMMEDIATE"));
    f->Button1->click();
    ASSERT_NE(f->worker(), nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&f] { return f->worker()->vPraci() == 1; }));
    f->Button1->click();
    EXPECT_EQ(f->pocitadlo(), 1);
    inyProgram.exec(QStringLiteral("ROLLBACK"));
    ui::waitServingEvents(f->worker());
    EXPECT_EQ(faktur(), 1);
    EXPECT_EQ(stav(db).last(), "2024000002");
    EXPECT_EQ(f->Button1->text(), "Koniec");
    EXPECT_EQ(f->Label_FaktMnoz->text(), "Počet faktúr: 3 / 1");
    // The stop is told: how many were written, the first not written and
    // the backup that holds the state before the run.
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("information: Import bol prerušený. Zapísané faktúry: 1 z 3"
                                                         " (zostávajú v knihe). Prvá nezapísaná je faktúra 2"
                                                         " (IČO 123456). Nezapísané faktúry: 2. Stav pred importom"
                                                         " obsahuje záloha %1.")
                                              .arg(QDir::toNativeSeparators(zaloha))});
}

// The labels follow the run also while an invoice waits in its write:
// the form shows the invoice in progress without the run going on.
TEST_F(AutoFaktPreSorvikTest, TheLabelsShowTheInvoiceThatWaitsInItsWrite)
{
    auto f = vyplneny(tri());
    testsupport::showActive(f.get());
    db::Connection inyProgram(db.conn().path(), db::OpenMode::ReadWrite);
    inyProgram.exec(QStringLiteral("BEGIN IMMEDIATE"));
    f->Button1->click();
    ASSERT_NE(f->worker(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&f] {
        return f->Label_FaktMnoz->text() == QStringLiteral("Počet faktúr: 3 / 1")
            && f->Label_Zaknih->text() == QStringLiteral("Zaknihovanie: V procese");
    }));
    EXPECT_EQ(f->Label_Ico->text(), "Ičo: 123456");
    EXPECT_EQ(f->worker()->zapisane(), 0);
    inyProgram.exec(QStringLiteral("ROLLBACK"));
    ui::waitServingEvents(f->worker());
    EXPECT_EQ(faktur(), 3);
    EXPECT_EQ(f->Label_FaktMnoz->text(), "Počet faktúr: 3 / 3");
    EXPECT_EQ(f->Label_Zaknih->text(), "Zaknihovanie: Dokončené");
}

// Another user holds the year's write lock longer than the program waits,
// from the start or once the first invoice is written: the run stops before
// the invoice that waited, and the box says in a sentence that another user
// is writing, how many invoices were written (each whole) and how many not.
TEST_F(AutoFaktPreSorvikTest, ALockAnotherUserHoldsStopsTheRunAndItIsTold)
{
    const struct {
        const char* what;
        int poFakturach; // the other user takes the lock once this many are written
        QStringList stav;
        const char* suhrn;
    } cases[] = {
        {"from the start", 0,
         {"tbKnihFaktur=0", "tbJednotkyPreRozpis=0", "tbRozpisDPH=0", "tbUctovDennik=0", "2024000001"},
         "Zapísané faktúry: 0 z 3 (zostávajú v knihe). Prvá nezapísaná je faktúra 1 (IČO 123456)."
         " Nezapísané faktúry: 3."},
        {"after the first invoice", 1,
         {"tbKnihFaktur=1", "tbJednotkyPreRozpis=1", "tbRozpisDPH=1", "tbUctovDennik=2", "2024000002"},
         "Zapísané faktúry: 1 z 3 (zostávajú v knihe). Prvá nezapísaná je faktúra 2 (IČO 123456)."
         " Nezapísané faktúry: 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik; DELETE FROM tbRozpisDPH; DELETE FROM tbJednotkyPreRozpis;"
                               " DELETE FROM tbKnihFaktur; UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2024000001'"
                               " WHERE Cislo = 51"));
        ASSERT_EQ(stav(db).last(), "2024000001");
        auto f = vyplneny(tri());
        testsupport::showActive(f.get());
        db.takeShown();
        db::Connection inyProgram(db.conn().path(), db::OpenMode::ReadWrite);
        // Called after each commit of the run's connection, once its write
        // lock is free: the other user takes it before the next invoice.
        struct Hak {
            db::Connection* iny;
            sqlite3* beh;
            int poFakturach;
            bool zamknute = false;
        } hak{&inyProgram, db.conn().handle(), c.poFakturach};
        const auto poZapise = [](void* p, sqlite3*, const char*, int) -> int {
            auto* h = static_cast<Hak*>(p);
            db::Query pocet(*h->iny, QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur"));
            if (!h->zamknute && pocet.next() && pocet.value(0).toInt() == h->poFakturach) {
                pocet.reset();
                h->iny->exec(QStringLiteral("BEGIN IMMEDIATE"));
                sqlite3_busy_timeout(h->beh, 20);
                h->zamknute = true;
            }
            return SQLITE_OK;
        };
        if (c.poFakturach == 0) {
            inyProgram.exec(QStringLiteral("BEGIN IMMEDIATE"));
            db.exec(QStringLiteral("PRAGMA busy_timeout = 20"));
            hak.zamknute = true;
        } else {
            sqlite3_wal_hook(db.conn().handle(), poZapise, &hak);
        }
        f->Button1->click();
        ui::waitServingEvents(f->worker());
        sqlite3_wal_autocheckpoint(db.conn().handle(), 1000);
        db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
        EXPECT_TRUE(hak.zamknute);
        inyProgram.exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(stav(db), c.stav);
        EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + db::busyMessage() + QStringLiteral("\n")
                                              + QString::fromUtf8(c.suhrn)
                                              + QStringLiteral(" Stav pred importom obsahuje záloha urobená pred ním.")});
        EXPECT_EQ(f->Button1->text(), "Prerušiť");
    }
}

// A chosen file is read for its count on a thread of its own, so that the
// window answers meanwhile; of two files chosen one after the other only
// the last is counted.
TEST_F(AutoFaktPreSorvikTest, AChosenFileIsCountedOffTheWindowsThread)
{
    TFAutoFaktPreSorvik f;
    std::mutex mutex;
    std::condition_variable pustene;
    bool pustit = false;
    std::atomic<int> citane{0};
    std::atomic<bool> naOkne{false};
    const QThread* okno = QThread::currentThread();
    f.setCitac([&](const QString& path) {
        if (QThread::currentThread() == okno)
            naOkne = true;
        std::unique_lock lock(mutex);
        pustene.wait(lock, [&pustit] { return pustit; });
        ++citane;
        return autofakt::citatSubor(path);
    });
    const QString pred = f.Label_FaktMnoz->text();
    f.Edit_XmlFilePath->setText(zapisat(db, xml({jedna()}).toUtf8(), QStringLiteral("jedna.xml")));
    f.setPocetFaktur();
    f.Edit_XmlFilePath->setText(zapisat(db, xml({jedna(), jedna()}).toUtf8(), QStringLiteral("dve.xml")));
    f.setPocetFaktur();
    // Both are being read, and the window goes on.
    EXPECT_TRUE(f.citaPocet());
    EXPECT_EQ(f.Label_FaktMnoz->text(), pred);
    {
        std::lock_guard lock(mutex);
        pustit = true;
    }
    pustene.notify_all();
    ASSERT_TRUE(testsupport::waitUntil([&f] { return !f.citaPocet(); }));
    EXPECT_EQ(citane.load(), 2);
    EXPECT_FALSE(naOkne.load());
    EXPECT_EQ(f.Label_FaktMnoz->text(), "Počet faktúr: 2");
}

// A failure writing invoice 2 keeps invoice 1, shows the error and lets the
// form close.
TEST_F(AutoFaktPreSorvikTest, AFailureIsShownAndTheFormCloses)
{
    db.exec(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE INSERT ON tbKnihFaktur"
                           " WHEN (SELECT COUNT(*) FROM tbKnihFaktur) = 1 BEGIN SELECT RAISE(ABORT, 'zámerná chyba'); END"));
    auto f = vyplneny(tri());
    testsupport::showActive(f.get());
    db.takeShown();
    f->Button1->click();
    ui::waitServingEvents(f->worker());
    EXPECT_EQ(faktur(), 1);
    EXPECT_EQ(stav(db).last(), "2024000002");
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("ErrorBox: ")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains("zámerná chyba")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("\nZapísané faktúry: 1 z 3 (zostávajú v knihe). Prvá nezapísaná"
                                                      " je faktúra 2 (IČO 123456).")))
        << shown.first().toStdString();
    EXPECT_FALSE(f->Button1->isEnabled());
    EXPECT_FALSE(f->GroupBox_FaktUd->isEnabled());
    f->close();
    EXPECT_FALSE(f->isVisible());
}

// A refused file is named in one box and nothing is written.
TEST_F(AutoFaktPreSorvikTest, ARefusedFileIsNamedInOneBox)
{
    const QString path = zapisat(db, xml({jedna(), {QStringLiteral("1'2"), {}}}).toUtf8());
    auto f = vyplneny(path);
    testsupport::showActive(f.get());
    db.takeShown();
    f->Button1->click();
    ui::waitServingEvents(f->worker());
    EXPECT_EQ(faktur(), 0);
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: Súbor sa neimportuje:\n"
                                                         "Faktúra 2: IČO „1'2“ nie je číslo s najviac 8 číslicami.")});
    EXPECT_EQ(stav(db).last(), "2024000001");
}

// Enter and the arrows move between the fields; Escape closes the form
// without checking the field it leaves.
TEST_F(AutoFaktPreSorvikTest, KeysMoveBetweenFieldsAndEscapeCloses)
{
    TFAutoFaktPreSorvik f;
    testsupport::showActive(&f);
    f.Edit_KonsSymb->setFocus();
    QCoreApplication::processEvents();
    testsupport::pressKey(f.Edit_KonsSymb, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.Edit_DatumDodania);
    f.Edit_DatumDodania->setText(QStringLiteral("15.01.2024"));
    testsupport::pressKey(f.Edit_DatumDodania, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.Edit_KonsSymb);

    f.Edit_DatumVystav->setFocus();
    QCoreApplication::processEvents();
    f.Edit_DatumVystav->setText(QStringLiteral("32.01.2024"));
    db.takeShown();
    testsupport::pressKey(f.Edit_DatumVystav, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(db.takeShown().isEmpty());
}
