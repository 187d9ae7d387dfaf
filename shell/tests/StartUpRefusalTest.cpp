// What a start meets in folders the group may write: a folder swapped for a
// link for one call, another member's link at the files that remember the
// organisation, a damaged or read-only database. Each is told by its
// sentence and code; nothing offers an empty database in place of data a
// link hides, and one member's link locks nobody out.
#include "StartUpSupport.h"

#include "FileModes.h"
#include "LinkSweep.h"
#include "GlobalVarU.h"
#include "SafePath.h"
#include "ZakladneNastaveniaU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace startup;

const QString kIco = QStringLiteral("12345678");

// The file-access layer's hook, set while the object lives.
class Hak {
public:
    explicit Hak(std::function<void(const char* stage, const QString& path)> hak)
    {
        platform::testing::setPathHook(std::move(hak));
    }
    ~Hak() { platform::testing::setPathHook({}); }
    Hak(const Hak&) = delete;
    Hak& operator=(const Hak&) = delete;
};

bool premenovat(const QString& z, const QString& na)
{
    return ::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
}

bool odkaz(const QString& kam, const QString& kde)
{
    return ::symlink(QFile::encodeName(kam).constData(), QFile::encodeName(kde).constData()) == 0;
}

class StartUpRefusalTest : public StartUpTest {
protected:
    void TearDown() override
    {
        form.reset();
        TForm1::setOsPouzivatel(QString());
        StartUpTest::TearDown();
    }

    // A member's organisation, its path remembered, in folders the group may
    // write; nothing of an earlier case.
    void pripravit()
    {
        form.reset();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        messages.service().clearQueues();
        messages.service().clearShown();
        for (const char* f : {"INI", "Database"})
            QDir(folder.filePath(QString::fromLatin1(f))).removeRecursively();
        QDir().mkpath(folder.filePath(QStringLiteral("INI")));
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(kIco, QStringLiteral("Firma"), 2024);
        storeConnectPath(masterPath(kIco));
        for (const QString& f : {QString(), QStringLiteral("INI"), QStringLiteral("Database"),
                                 QStringLiteral("Database/Ver10"), QStringLiteral("Database/Ver10/DBUsers"),
                                 QStringLiteral("Database/Ver10/") + kIco,
                                 QStringLiteral("Database/Ver10/%1/Master").arg(kIco),
                                 QStringLiteral("Database/Ver10/%1/WivoDB2024").arg(kIco)})
            ASSERT_TRUE(testsupport::setMode(folder.filePath(f), 02770)) << f.toStdString();
    }

    // The start as the window's first showing runs it: what escapes is shown.
    void spustit(const Answers& answers = Answers{})
    {
        script(answers);
        form = std::make_unique<TForm1>();
        form->FormActivate();
        messages.service().clearQueues();
    }

    QStringList otazky() const { return testsupport::shownTexts(messages, QStringLiteral("question")); }

    std::unique_ptr<TForm1> form;
};

// Texts of an unexpected failure, never of a refusal the user can act on.
void bezVnutornych(const QString& text)
{
    for (const char* vnutorne : {"???", "EInOutError", "EDatabaseError", ">>", "Error 0", "SELECT",
                                 "unable to open", "Cannot create", "Kód riešenia:001"})
        EXPECT_FALSE(text.contains(QLatin1String(vnutorne))) << text.toStdString();
}

// A folder of the start's way (the year's, Database/Ver10, DBUsers) swapped
// for a link to itself moved aside, for one call of the start at a time,
// each call in turn: every call that meets it refuses it by name with 078.
// The start never offers an empty database in place of data the link hides,
// never shows an engine's or an internal text, and a link it met keeps the
// organisation closed.
TEST_F(StartUpRefusalTest, AFolderSwappedForALinkForOneCallIsRefusedByName)
{
    const struct {
        const char* nazov;
        QString priecinok; // below the program folder
    } pripady[] = {
        {"the year's folder", QStringLiteral("Database/Ver10/%1/WivoDB2024").arg(kIco)},
        {"the organisation's folder", QStringLiteral("Database/Ver10/") + kIco},
        {"Database/Ver10", QStringLiteral("Database/Ver10")},
        {"DBUsers", QStringLiteral("Database/Ver10/DBUsers")},
    };
    for (const auto& p : pripady) {
        const QString ciel = folder.filePath(p.priecinok);
        const QString bokom = folder.filePath(QStringLiteral("bokom"));
        int volania = 0;
        for (int kolo = 1; kolo < 200; ++kolo) {
            SCOPED_TRACE(QStringLiteral("%1, call %2").arg(QLatin1String(p.nazov)).arg(kolo).toStdString());
            pripravit();
            int pocet = 0;
            bool vymenene = false;
            bool vratene = false;
            {
                const Hak hak([&](const char* stage, const QString& cesta) {
                    const bool tu = QDir::cleanPath(cesta) == ciel;
                    if (vymenene && !vratene && !tu) {
                        // The call is over: the folder back in its place.
                        vratene = ::unlink(QFile::encodeName(ciel).constData()) == 0 && premenovat(bokom, ciel);
                        return;
                    }
                    if (!vymenene && tu && qstrcmp(stage, "walk") == 0 && ++pocet == kolo)
                        vymenene = premenovat(ciel, bokom) && odkaz(bokom, ciel);
                });
                spustit();
            }
            if (vymenene && !vratene) {
                ASSERT_EQ(::unlink(QFile::encodeName(ciel).constData()), 0);
                ASSERT_TRUE(premenovat(bokom, ciel));
            }
            if (!vymenene) {
                volania = kolo - 1;
                break;
            }
            EXPECT_TRUE(otazky().isEmpty()) << otazky().join('\n').toStdString();
            ASSERT_TRUE(form);
            const QStringList boxy = errorBoxes();
            // A call that only tidies up passes the link by; one the start
            // needs stops it with the link named.
            if (!boxy.isEmpty() || !form->suDatabazyPripojene()) {
                ASSERT_EQ(boxy.size(), 1) << boxy.join('\n').toStdString();
                // The organisation's lock file too names the link on its
                // way, never itself.
                EXPECT_TRUE(boxy[0].contains(QDir::toNativeSeparators(ciel) + QStringLiteral(" je odkaz")))
                    << boxy[0].toStdString();
                EXPECT_TRUE(boxy[0].endsWith(QStringLiteral("Kód riešenia:078"))) << boxy[0].toStdString();
                bezVnutornych(boxy[0]);
                EXPECT_FALSE(form->suDatabazyPripojene());
            }

            // Nothing made in its place.
            EXPECT_TRUE(QFileInfo(ciel).isDir() && !QFileInfo(ciel).isSymLink());
            EXPECT_FALSE(QFileInfo::exists(bokom));
        }
        EXPECT_GT(volania, 0) << p.nazov;
    }
}

// Database/Ver10 or DBUsers swapped for a link to itself moved aside at any
// moment of the start that reaches it or anything in it, one moment per
// start: whatever the start then refuses is a whole sentence with its code
// (the users database included, which signs nobody in), never the engine's
// words or an internal trail, and nothing is made in the folder's place.
TEST_F(StartUpRefusalTest, DatabaseFoldersSwappedAtAnyMomentOfTheStartAreToldByTheirSentence)
{
    for (const QString& priecinok : {QStringLiteral("Database/Ver10"), QStringLiteral("Database/Ver10/DBUsers")}) {
        const QString ciel = folder.filePath(priecinok);
        const auto vyber = [&ciel](const testsupport::PathEvent& e) {
            return e.path == ciel || e.path.startsWith(ciel + QLatin1Char('/')) ? ciel : QString();
        };
        testsupport::LinkSweep sweep;
        pripravit();
        int momenty = 0;
        for (const testsupport::PathEvent& e : sweep.record([&] { spustit(); }))
            if (!vyber(e).isEmpty())
                ++momenty;
        ASSERT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_GT(momenty, 3) << priecinok.toStdString();
        int odmietnute = 0;
        for (int i = 0; i < momenty; ++i) {
            SCOPED_TRACE(QStringLiteral("%1, moment %2").arg(priecinok).arg(i).toStdString());
            pripravit();
            EXPECT_FALSE(sweep.runSwapped(i, [&] { spustit(); }, vyber).isEmpty());
            const QStringList boxy = errorBoxes();
            EXPECT_LE(boxy.size(), 1) << boxy.join('\n').toStdString();
            for (const QString& text : boxy)
                testsupport::expectWholeRefusal(text);
            if (!boxy.isEmpty())
                ++odmietnute;
            EXPECT_TRUE(QFileInfo(ciel).isDir() && !QFileInfo(ciel).isSymLink());
        }
        EXPECT_GT(odmietnute, 0) << priecinok.toStdString();
    }
}

// Another member's link at this member's own DBConn.<user>.ini: not read
// through, the start falls back to DBConn.ini and opens the organisation,
// and the program's own file replaces the link; a link at DBConn.ini itself
// is named (078) and replaced once the user has chosen. The file a link
// leads to keeps every byte.
TEST_F(StartUpRefusalTest, AMembersLinkAtTheFilesThatRememberTheOrganisationLocksNobodyOut)
{
    QTemporaryDir vonku;
    const QString cudzi = vonku.filePath(QStringLiteral("cudzi.ini"));
    const struct {
        const char* nazov;
        QString subor; // below INI/
        const char* kod; // of the one error box; nullptr: none
    } pripady[] = {
        {"another member's link at zuzana's own file", QStringLiteral("DBConn.zuzana.ini"), nullptr},
        {"a link at the shared file", QStringLiteral("DBConn.ini"), "078"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        pripravit();
        TForm1::setOsPouzivatel(QStringLiteral("zuzana"));
        {
            QFile f(cudzi);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[ConnectPath]\r\nValue=/niekde/inde/Master/Master.add\r\n");
        }
        const testsupport::FileState pred = testsupport::fileState(cudzi);
        const QString cesta = folder.filePath(QStringLiteral("INI/") + p.subor);
        QFile::remove(cesta);
        ASSERT_TRUE(QFile::link(cudzi, cesta));

        Answers a;
        a.chooseName = QStringLiteral("Firma");
        spustit(a);

        ASSERT_TRUE(form);
        EXPECT_TRUE(form->suDatabazyPripojene());
        EXPECT_EQ(CGlobalVar::instance().getTxtIco(), kIco);
        const QStringList boxy = errorBoxes();
        if (p.kod) {
            ASSERT_EQ(boxy.size(), 1) << boxy.join('\n').toStdString();
            EXPECT_TRUE(boxy[0].contains(QDir::toNativeSeparators(cesta))) << boxy[0].toStdString();
            EXPECT_TRUE(boxy[0].endsWith(QStringLiteral("Kód riešenia:") + QLatin1String(p.kod)))
                << boxy[0].toStdString();
            bezVnutornych(boxy[0]);
        } else {
            EXPECT_TRUE(boxy.isEmpty()) << boxy.join('\n').toStdString();
        }
        EXPECT_EQ(testsupport::fileState(cudzi), pred);
        // The program's own file in the link's place, and each member's
        // choice kept.
        for (const QString& subor : {cesta, folder.filePath(QStringLiteral("INI/DBConn.zuzana.ini"))}) {
            EXPECT_FALSE(QFileInfo(subor).isSymLink()) << subor.toStdString();
            EXPECT_EQ(ini::IniFile(subor).readString(QStringLiteral("ConnectPath"), QStringLiteral("Value")),
                      masterPath(kIco))
                << subor.toStdString();
        }
    }
}

// After another member closed the year (the master's active year is the
// next one), before this member opened "Základné nastavenia" or while it
// was open, this member stays in the year he works in until he saves the
// year the settings offer: "Koniec" moves him nowhere without asking, nor
// does "Uložiť" of another change; "Uložiť" of the year offered takes it.
TEST_F(StartUpRefusalTest, AYearAnotherMemberClosedIntoIsReachedThroughUlozit)
{
    const struct {
        const char* nazov;
        bool pocasDialogu; // the closing while the dialog is open, else before it
        bool ulozit;
        int rok;
        int otazok;
    } pripady[] = {
        {"before the dialog, Koniec, not saved", false, false, 2024, 1},
        {"before the dialog, Uložiť", false, true, 2025, 0},
        {"while the dialog is open, Koniec", true, false, 2024, 0},
        {"while the dialog is open, Uložiť of another change", true, true, 2024, 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        pripravit();
        spustit();
        ASSERT_TRUE(form && form->suDatabazyPripojene());
        ASSERT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2024"));
        // The other member's closing: the next year's database, made active.
        const auto uzavierka = [this] {
            ASSERT_TRUE(yearschema::createYearDatabase(yearPath(kIco, 2025)));
            db::Connection y(yearPath(kIco, 2025));
            y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {2025}});
            y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kIco}});
            y.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));
            db::Connection m(masterPath(kIco));
            m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (2, 2025, 0)"));
            m.exec(QStringLiteral("UPDATE UctRok SET Active = (Rok = 2025)"));
        };
        if (!p.pocasDialogu)
            uzavierka();
        messages.service().clearShown();
        messages.service().pushDialogHandler([&p, &uzavierka](QDialog& dialog) {
            auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
            d.Timer_ZmenaTimer();
            if (p.pocasDialogu) {
                EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2024"));
                EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
                uzavierka();
                if (p.ulozit)
                    d.Edit_Ulica->setText(QStringLiteral("Hlavná 2"));
            } else {
                EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2025"));
                EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
            }
            if (p.ulozit)
                startup::doplnitZaznamOrganizacie(d);
            d.Timer_ZmenaTimer();
            (p.ulozit ? d.BitBtn_Ulozit : d.BitBtn_Cancel)->click();
            EXPECT_EQ(d.isSaved(), p.ulozit);
            return d.result();
        });
        // "Koniec" of a changed dialog asks whether to save; not saving
        // moves nobody.
        if (p.otazok > 0)
            messages.service().pushAnswer(ui::Answer::No);
        form->otvoritZakladneNastavenia();

        EXPECT_EQ(otazky().size(), p.otazok) << otazky().join('\n').toStdString();
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_TRUE(form->suDatabazyPripojene());
        EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QString::number(p.rok));
        EXPECT_EQ(QFileInfo(DM_AdsConn().getAdsConnection().path()).canonicalFilePath(),
                  QFileInfo(yearPath(kIco, p.rok)).canonicalFilePath());
    }
}

} // namespace
