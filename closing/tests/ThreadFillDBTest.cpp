// The transfer progress form: the transfer runs once on its worker, the
// window cannot be closed meanwhile and closes itself at the end, a failure
// is shown once, the verdict, the elapsed time, the years line and the
// animation.
#include "ThreadFillDB.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "PrenosNovyRok.h"
#include "YearDbFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>

namespace {

const QDateTime kStart(QDate(2025, 1, 2), QTime(23, 59, 30));

class ThreadFillDBTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setGloSelOldYeaInUza(QStringLiteral("2024"));
        cas = kStart;
        TThreadFillDB::setHodiny([this] { return cas.load(); });
    }
    void TearDown() override
    {
        TThreadFillDB::setHodiny({});
        TThreadFillDB::setPrenosUdajov({});
        prenos::setPoKroku({});
    }

    // The tax offices of a database, "ID Nazov" each, in ID order.
    static QStringList danoveUrady(db::Connection& connection)
    {
        QStringList out;
        db::Query q(connection, QStringLiteral("SELECT ID, Nazov FROM tbDanUrad ORDER BY ID"));
        while (q.next())
            out << q.asString(0) + QLatin1Char(' ') + q.asString(1);
        return out;
    }

    // A transfer that only counts its runs, as a successful one ends.
    void uspesnyPrenos(std::atomic<int>* pocet = nullptr)
    {
        TThreadFillDB::setPrenosUdajov([pocet](db::Connection&, const QString&, bool, const prenos::Volby&) {
            if (pocet)
                ++*pocet;
            return prenos::Vysledok{};
        });
    }

    struct Cas {
        std::mutex m;
        QDateTime t;
        QDateTime load()
        {
            std::lock_guard lock(m);
            return t;
        }
        Cas& operator=(const QDateTime& v)
        {
            std::lock_guard lock(m);
            t = v;
            return *this;
        }
    } cas;
    testsupport::YearDb novy;
};

// While the transfer runs: the years line, the elapsed time from the start
// (hours of the day), the remaining time hidden and empty, no way to close
// the window, and a later activation only restarts the animation. At the
// end the window closes itself with the verdict true and the normal cursor.
TEST_F(ThreadFillDBTest, TheTransferRunsOnceWhileTheWindowWaits)
{
    CGlobalVar::instance().setGloSelOldYeaInUza(QStringLiteral("2014,2013"));
    std::atomic<int> pocet{0};
    QString staryPath;
    const db::Connection* prijate = nullptr;
    bool prijateDbExsist = false;
    std::promise<void> uvolnenie;
    std::shared_future<void> uvolnit = uvolnenie.get_future().share();
    bool uvolnene = false;
    QEventLoop zacal;
    TThreadFillDB::setPrenosUdajov([&](db::Connection& n, const QString& path, bool dbExsist, const prenos::Volby&) {
        staryPath = path;
        prijate = &n;
        prijateDbExsist = dbExsist;
        ++pocet;
        QMetaObject::invokeMethod(&zacal, &QEventLoop::quit, Qt::QueuedConnection);
        uvolnit.wait();
        return prenos::Vysledok{};
    });
    const auto pustit = [&] {
        if (!uvolnene)
            uvolnenie.set_value();
        uvolnene = true;
    };
    const auto koniec = qScopeGuard(pustit);

    TThreadFillDB form;
    form.setNovyRokAdsConn(novy.conn(), true);
    QObject::connect(form.worker(), &QThread::finished, &zacal, &QEventLoop::quit, Qt::QueuedConnection);
    form.show();
    form.FormActivate();
    zacal.exec();
    ASSERT_EQ(pocet.load(), 1);
    ASSERT_TRUE(form.workerRunning());
    // The ticks are driven by hand from here.
    form.Timer1->stop();

    EXPECT_EQ(staryPath, db.conn().path());
    EXPECT_EQ(prijate, &novy.conn());
    EXPECT_TRUE(prijateDbExsist);
    EXPECT_EQ(form.Label_PreStaRok->text(), QStringLiteral("Prenesené roky: 2014, 2013"));
    EXPECT_EQ(form.Label_ElapsedTime->text(), QStringLiteral("00:00:00"));
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);

    const struct {
        int sekundy;
        const char* text;
    } casy[] = {{185, "00:03:05"}, {3599, "00:59:59"}, {86399, "23:59:59"}, {86400 + 3661, "01:01:01"}};
    for (const auto& c : casy) {
        cas = kStart.addSecs(c.sekundy);
        form.Timer1Timer();
        EXPECT_EQ(form.Label_ElapsedTime->text(), QLatin1String(c.text)) << c.sekundy;
    }

    // The user cannot end it.
    form.reject();
    form.close();
    testsupport::pressKey(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    // Activated again: nothing starts, the animation begins from step 1.
    form.Timer1Timer();
    ASSERT_NE(form.animacnyKrok(), 0);
    form.FormActivate();
    EXPECT_EQ(form.animacnyKrok(), 0);
    form.Timer1Timer();
    EXPECT_EQ(form.animacnyKrok(), 1);

    EXPECT_TRUE(form.Label_StaticHatralevoIdo->isHidden());
    EXPECT_TRUE(form.Label_HatralevoIdo->text().isEmpty());

    pustit();
    form.waitForWorker();
    QCoreApplication::sendPostedEvents(&form);

    EXPECT_EQ(pocet.load(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_TRUE(TThreadFillDB::getPrenosUspesny());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// The driver's step: the transfer has run to its end when it returns, also
// though the scripted service hands the window back at once; the years line
// as the chosen years give it.
TEST_F(ThreadFillDBTest, TheStepRunsTheTransferToItsEnd)
{
    const struct {
        const char* roky;
        const char* riadok;
    } cases[] = {
        {"2014", "Prenesené roky: 2014"},
        {"2015,2014,2012", "Prenesené roky: 2015, 2014, 2012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roky);
        CGlobalVar::instance().setGloSelOldYeaInUza(QLatin1String(c.roky));
        std::atomic<int> pocet{0};
        uspesnyPrenos(&pocet);
        QString riadok;
        QString cas;
        testsupport::answerDialog([&](QDialog& d) {
            auto& form = dynamic_cast<TThreadFillDB&>(d);
            // Shown and activated, as a window of the user is.
            form.show();
            form.FormActivate();
            form.waitForWorker();
            QCoreApplication::sendPostedEvents(&form);
            riadok = form.Label_PreStaRok->text();
            cas = form.Label_ElapsedTime->text();
        });

        EXPECT_EQ(TThreadFillDB::prenos(nullptr, novy.conn(), false), uzavierka::VysledokPrenosu::Uspesny);

        EXPECT_EQ(pocet.load(), 1);
        EXPECT_EQ(riadok, QString::fromUtf8(c.riadok));
        EXPECT_EQ(cas, QStringLiteral("00:00:00"));
        EXPECT_EQ(db.takeShownKinds(), QStringList{"TThreadFillDB"});
    }

    // Handed back without being shown, it still runs once.
    std::atomic<int> pocet{0};
    uspesnyPrenos(&pocet);
    EXPECT_EQ(TThreadFillDB::prenos(nullptr, novy.conn(), true), uzavierka::VysledokPrenosu::Uspesny);
    EXPECT_EQ(pocet.load(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Invoices the transfer kept in the next year because its entries, offsets
// or reminders name them, and the carried ones both years pay beyond their
// total, are named once it has ended, after the window, each kind under its
// own explanation; the verdict says the transfer warned.
TEST_F(ThreadFillDBTest, KeptAndDoublePaidInvoicesAreNamedAfterTheTransfer)
{
    CGlobalVar::instance().setUctovanyRok(QStringLiteral("2024"));
    const QString ponechana = QStringLiteral("FaP 1 (10.00): v roku 2024 uhradené 10.00 z 10.00, v roku 2025 ju"
                                             " uvádza denník 2 zápis 7 (10.00)");
    const QString preplatena = QStringLiteral("FaV 2 (20.00): v roku 2024 uhradené 5.00 a v roku 2025 uhradené"
                                              " 20.00, spolu 25.00 z 20.00");
    const QString oPonechanych =
        QStringLiteral("Faktúry prenesené do roku 2025 sa z roku 2024 už neprenášajú (sú tam uhradené alebo ich"
                       " rok nie je vybraný), no zápisy, vzájomné zápočty alebo upomienky roku 2025 ich uvádzajú,"
                       " preto v roku 2025 zostali. Ak zápis alebo zápočet roku 2025 uhrádza faktúru, ktorú rok 2024"
                       " už uhradil, je uhradená dvakrát: úhradu opravte.\n")
        + ponechana;
    const QString oPreplatenych = QStringLiteral("Faktúry prenesené do roku 2025 uhrádza rok 2024 aj rok 2025 a spolu"
                                                 " sú uhradené nad svoju sumu: úhradu opravte.\n")
                                  + preplatena;
    const struct {
        const char* name;
        bool ponechane, preplatene;
        QString text;
    } cases[] = {
        {"kept", true, false, oPonechanych},
        {"paid twice", false, true, oPreplatenych},
        {"both", true, true, oPonechanych + QStringLiteral("\n\n") + oPreplatenych},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.messages().service().clearShown();
        TThreadFillDB::setPrenosUdajov([&](db::Connection&, const QString&, bool, const prenos::Volby&) {
            prenos::Vysledok v;
            if (c.ponechane)
                v.ponechaneFaktury << ponechana;
            if (c.preplatene)
                v.preplateneFaktury << preplatena;
            return v;
        });

        EXPECT_EQ(TThreadFillDB::prenos(nullptr, novy.conn(), true), uzavierka::VysledokPrenosu::SUpozornenim);

        const QList<ui::ShownMessage> shown = db.messages().shown();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.at(0).kind, QStringLiteral("TThreadFillDB"));
        EXPECT_EQ(shown.at(1).kind, QStringLiteral("warning"));
        EXPECT_EQ(shown.at(1).text, c.text);
    }
}

// A transfer that fails shows its message once in the error box, the window
// closes and the verdict is stopped, also after a successful run; the real
// transfer failing at its first step leaves the next database as it was.
TEST_F(ThreadFillDBTest, AFailingTransferIsShownOnceAndGivesFalse)
{
    const QStringList predtym = danoveUrady(novy.conn());
    db.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov) VALUES (901, 'Daňový úrad Skúška')"));
    const struct {
        const char* name;
        std::function<void()> nastavit;
        const char* sprava; // null: any text
    } cases[] = {
        {"the transfer throws",
         [] {
             TThreadFillDB::setPrenosUdajov([](db::Connection&, const QString&, bool, const prenos::Volby&)
                                                -> prenos::Vysledok {
                 throw Exception(QStringLiteral("Chyba pri prenose"));
             });
         },
         "Chyba pri prenose"},
        {"not the program's exception",
         [] {
             TThreadFillDB::setPrenosUdajov([](db::Connection&, const QString&, bool, const prenos::Volby&)
                                                -> prenos::Vysledok {
                 throw std::runtime_error("disk full");
             });
         },
         "disk full"},
        {"the real transfer fails at its first step",
         [] {
             TThreadFillDB::setPrenosUdajov({});
             prenos::setPoKroku([](int krok) {
                 if (krok == 1)
                     throw Exception(QStringLiteral("Krok 1 zlyhal"));
             });
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uspesnyPrenos();
        ASSERT_EQ(TThreadFillDB::prenos(nullptr, novy.conn(), true), uzavierka::VysledokPrenosu::Uspesny);
        db.takeShown();
        c.nastavit();
        int vysledok = -1;
        testsupport::answerDialog([&](QDialog& d) {
            d.show();
            static_cast<TThreadFillDB&>(d).FormActivate();
            static_cast<TThreadFillDB&>(d).waitForWorker();
            QCoreApplication::sendPostedEvents(&d);
            vysledok = d.isVisible() ? -2 : d.result();
        });

        EXPECT_EQ(TThreadFillDB::prenos(nullptr, novy.conn(), false), uzavierka::VysledokPrenosu::Zastaveny);

        EXPECT_EQ(vysledok, int(QDialog::Rejected));
        const QList<ui::ShownMessage> shown = db.messages().shown();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.at(0).kind, QStringLiteral("TThreadFillDB"));
        EXPECT_EQ(shown.at(1).kind, QStringLiteral("error"));
        EXPECT_FALSE(shown.at(1).text.isEmpty());
        if (c.sprava)
            EXPECT_EQ(shown.at(1).text, QString::fromUtf8(c.sprava));
        EXPECT_EQ(danoveUrady(novy.conn()), predtym);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        prenos::setPoKroku({});
    }
}

// The real transfer on a next year made now: the verdict true, nothing shown
// but the window, the code lists of the closed year in the next one.
TEST_F(ThreadFillDBTest, TheRealTransferFillsTheNextYear)
{
    db.exec(QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov) VALUES (901, 'Daňový úrad Skúška')"));
    const QStringList urady = danoveUrady(db.conn());
    ASSERT_NE(danoveUrady(novy.conn()), urady);

    const uzavierka::VysledokPrenosu uspech = TThreadFillDB::prenos(nullptr, novy.conn(), false);

    EXPECT_EQ(db.takeShown(), QStringList{"TThreadFillDB: 2024"});
    EXPECT_EQ(uspech, uzavierka::VysledokPrenosu::Uspesny);
    EXPECT_EQ(danoveUrady(novy.conn()), urady);
}

// Steps 1 to 4 and then 1 again: which picture each place shows and where
// the marker stands.
TEST_F(ThreadFillDBTest, TheAnimationFollowsItsTable)
{
    TThreadFillDB form;
    // At design: picture A in both places, the marker at 230, 0.
    EXPECT_FALSE(form.Image1->isHidden());
    EXPECT_TRUE(form.Image4->isHidden());
    EXPECT_FALSE(form.Image2->isHidden());
    EXPECT_TRUE(form.Image5->isHidden());
    EXPECT_EQ(form.Image3->pos(), QPoint(230, 0));
    EXPECT_EQ(form.animacnyKrok(), 0);

    const struct {
        int krok;
        const char* vlavo;  // the picture of the left place
        const char* vpravo; // the picture of the right place
        int x;
    } cases[] = {
        {1, "B", "A", 151}, {2, "A", "A", 177}, {3, "A", "A", 203}, {4, "A", "B", 230},
        {1, "B", "A", 151}, {2, "A", "A", 177},
    };
    for (const auto& c : cases) {
        form.krokAnimacie();
        SCOPED_TRACE(c.krok);
        EXPECT_EQ(form.animacnyKrok(), c.krok);
        const bool vlavoB = QLatin1String(c.vlavo) == QLatin1String("B");
        const bool vpravoB = QLatin1String(c.vpravo) == QLatin1String("B");
        EXPECT_EQ(form.Image1->isHidden(), vlavoB);
        EXPECT_EQ(form.Image4->isHidden(), !vlavoB);
        EXPECT_EQ(form.Image2->isHidden(), vpravoB);
        EXPECT_EQ(form.Image5->isHidden(), !vpravoB);
        EXPECT_EQ(form.Image3->pos(), QPoint(c.x, 1));
    }
}

// The parts by name, their texts and places at design.
TEST_F(ThreadFillDBTest, TheFormShowsItsParts)
{
    TThreadFillDB form;
    EXPECT_EQ(form.size(), QSize(417, 186));
    EXPECT_TRUE(form.windowTitle().isEmpty());
    EXPECT_TRUE(form.isModal());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const struct {
        const char* name;
        const char* text;
        bool hidden;
    } labels[] = {
        {"Label_StavSpracovania", "Prenesenie údajov do nového roku", false},
        {"Label_StaticHatralevoIdo", "Zostávajúci čas: ", true},
        {"Label_HatralevoIdo", "", false},
        {"Label_StaticElapsedTime", "Uplynulý čas:", false},
        {"Label_ElapsedTime", "", false},
        {"Label_PreStaRok", "Prenesene roky: ", false},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = form.findChild<QLabel*>(QLatin1String(l.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(label->isHidden(), l.hidden);
    }
    for (const char* name : {"Panel1", "Panel2", "Panel3"})
        EXPECT_NE(form.findChild<QFrame*>(QLatin1String(name)), nullptr) << name;
    for (const char* name : {"Image1", "Image2", "Image3", "Image4", "Image5"}) {
        auto* image = form.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_FALSE(image->pixmap().isNull()) << name;
    }
    EXPECT_EQ(form.Panel2->geometry(), QRect(0, 0, 417, 49));
    EXPECT_EQ(form.Panel3->geometry(), QRect(102, 87, 225, 62));
    EXPECT_EQ(form.Image1->geometry(), QRect(102, 4, 49, 37));
    EXPECT_EQ(form.Image4->geometry(), QRect(102, 4, 49, 37));
    EXPECT_EQ(form.Image2->geometry(), QRect(257, 4, 49, 37));
    EXPECT_EQ(form.Image5->geometry(), QRect(257, 4, 49, 37));
    EXPECT_EQ(form.Label_PreStaRok->geometry(), QRect(0, 149, 417, 35));
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.workerStarted());
}

} // namespace
