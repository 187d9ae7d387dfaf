// What a start meets in folders the group may write: a folder swapped for a
// link for one call, another member's link at the files that remember the
// organisation, a damaged or read-only database. Each is told by its
// sentence and code; nothing offers an empty database in place of data a
// link hides, and one member's link locks nobody out.
#include "StartUpSupport.h"

#include "FileModes.h"
#include "LinkSweep.h"
#include "DbHolder.h"
#include "OrganizacieU.h"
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
#include <ostream>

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
// (the users database included, which signs nobody in; also on the first
// start, which makes it), never the engine's words or an internal trail,
// and nothing is made in the folder's place.
// Waits for another copy's lock cut short while the moments are swept: a
// name swapped at the wrong moment makes many a run wait for nothing.
struct KratkeCakanie {
    KratkeCakanie() : busy(db::Connection::busyTimeoutMs()) { db::Connection::setBusyTimeoutMs(200); }
    ~KratkeCakanie() { db::Connection::setBusyTimeoutMs(busy); }
    int busy;
};

struct PriecinokVKroku {
    const char* priecinok;
    bool prvyStart; // the users database still to be made
};

void PrintTo(const PriecinokVKroku& p, std::ostream* os)
{
    *os << p.priecinok << (p.prvyStart ? " (first start)" : "");
}

class StartUpOdkazVKazdomKroku : public StartUpRefusalTest, public ::testing::WithParamInterface<PriecinokVKroku> {};

INSTANTIATE_TEST_SUITE_P(StartUp, StartUpOdkazVKazdomKroku,
                         ::testing::Values(PriecinokVKroku{"Database/Ver10", false},
                                           PriecinokVKroku{"Database/Ver10/DBUsers", false},
                                           PriecinokVKroku{"Database/Ver10/DBUsers", true}));

TEST_P(StartUpOdkazVKazdomKroku, ADatabaseFolderSwappedAtAnyMomentOfTheStartIsToldByItsSentence)
{
    const PriecinokVKroku& p = GetParam();
    const KratkeCakanie kratke;
    const int cakanie = TForm1::cakanieNaOrganizaciu();
    TForm1::setCakanieNaOrganizaciu(0);
    struct Vratit {
        int ms;
        ~Vratit() { TForm1::setCakanieNaOrganizaciu(ms); }
    } vratit{cakanie};
    const auto zaciatok = [&] {
        pripravit();
        if (p.prvyStart)
            ASSERT_TRUE(QFile::remove(root() + QStringLiteral("/DBUsers/DBUsers.add")));
    };
    const QString ciel = folder.filePath(QLatin1String(p.priecinok));
    const auto vyber = [&ciel](const testsupport::PathEvent& e) {
        return e.path == ciel || e.path.startsWith(ciel + QLatin1Char('/')) ? ciel : QString();
    };
    testsupport::LinkSweep sweep;
    zaciatok();
    int momenty = 0;
    for (const testsupport::PathEvent& e : sweep.record([&] { spustit(); }))
        if (!vyber(e).isEmpty())
            ++momenty;
    ASSERT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_GT(momenty, 3);
    int odmietnute = 0;
    for (int i = 0; i < momenty; ++i) {
        SCOPED_TRACE(QStringLiteral("moment %1").arg(i).toStdString());
        zaciatok();
        EXPECT_FALSE(sweep.runSwapped(i, [&] { spustit(); }, vyber).isEmpty());
        const QStringList boxy = errorBoxes();
        for (const QString& text : boxy)
            testsupport::expectWholeRefusal(text);
        if (!boxy.isEmpty())
            ++odmietnute;
        EXPECT_TRUE(QFileInfo(ciel).isDir() && !QFileInfo(ciel).isSymLink());
    }
    EXPECT_GT(odmietnute, 0);
}

// A member's second name of a file of the books, made in his home (the
// group may write the file, so the kernel lets him link it).
struct DruheMeno {
    const char* nazov;
    std::function<QString()> subor;
};

QByteArray obsahSuboru(const QString& subor)
{
    QFile f(subor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

nlink_t pocetMien(const QString& subor)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(subor).constData(), &st) == 0 ? st.st_nlink : 0;
}

// The start finds the users database, the master or a year database with a
// second name in a member's home while no other copy works with it: the
// program gives it a single name again by a copy put over its name, the
// books stay at their name with every row, and what is saved afterwards
// reaches only them; the member's name keeps the old file as it was.
TEST_F(StartUpRefusalTest, ASecondNameOfADatabaseGivesWayToACopyWhileNobodyHasItOpen)
{
    QTemporaryDir domov;
    const DruheMeno pripady[] = {
        {"the users database", [this] { return root() + QStringLiteral("/DBUsers/DBUsers.add"); }},
        {"the master", [this] { return masterPath(kIco); }},
        {"the year database", [this] { return yearPath(kIco, 2024); }},
    };
    int n = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        pripravit();
        const QString subor = p.subor();
        const QString jeho = domov.filePath(QStringLiteral("x%1.add").arg(++n));
        ASSERT_EQ(::link(QFile::encodeName(subor).constData(), QFile::encodeName(jeho).constData()), 0);
        const QByteArray pred = obsahSuboru(subor);

        spustit();

        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->suDatabazyPripojene());
        EXPECT_EQ(pocetMien(subor), nlink_t(1));
        EXPECT_EQ(pocetMien(jeho), nlink_t(1));
        EXPECT_EQ(obsahSuboru(jeho), pred);
        EXPECT_EQ(CGlobalVar::instance().getTxtIco(), kIco);
        // Saved now: in the books only.
        DM_AdsConn().adsConnExecute2(
            db::Statement{QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (7, '0308', 'nové')")});
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        EXPECT_EQ(yearValue(kIco, 2024, QStringLiteral("SELECT count(*) FROM tbKonSymb WHERE Popis = 'nové'")).toInt(), 1);
        EXPECT_EQ(obsahSuboru(jeho), pred);
    }
}

// While another copy of the program works in the organisation, a year
// database with a second name is not copied under it: the start says that
// the data are intact, that the other name may lie outside, and how a copy
// keeps the books at their name; never that the name is to be removed.
// Nothing is changed, and the next start once the other copy has left gives
// it a single name.
TEST_F(StartUpRefusalTest, ASecondNameWhileAnotherCopyWorksInTheOrganisationIsToldWithWhatKeepsTheData)
{
    pripravit();
    QTemporaryDir domov;
    const QString subor = yearPath(kIco, 2024);
    const QString jeho = domov.filePath(QStringLiteral("x.add"));
    ASSERT_EQ(::link(QFile::encodeName(subor).constData(), QFile::encodeName(jeho).constData()), 0);
    testsupport::DbHolder ina(QStringLiteral(DB_HOLDER_PATH));
    ASSERT_EQ(ina.startWith({QStringLiteral("--shared"), organizacie::zamokOrganizacie(root(), kIco),
                             QStringLiteral("0"), masterPath(kIco)}),
              QStringLiteral("open"));
    const QByteArray pred = obsahSuboru(subor);

    spustit();

    const QStringList boxy = errorBoxes();
    ASSERT_EQ(boxy.size(), 1) << boxy.join('\n').toStdString();
    testsupport::expectWholeRefusal(boxy[0]);
    EXPECT_TRUE(boxy[0].startsWith(QStringLiteral("Súbor %1 má viac mien").arg(QDir::toNativeSeparators(subor))))
        << boxy[0].toStdString();
    for (const char* veta : {"údaje sú neporušené", "mimo priečinka programu", "Toto meno súboru neodstraňujte",
                             "cp -p", "mv ", "ktorýkoľvek člen skupiny"})
        EXPECT_TRUE(boxy[0].contains(QString::fromUtf8(veta))) << veta << ": " << boxy[0].toStdString();
    EXPECT_FALSE(boxy[0].contains(QStringLiteral("meno súboru odstrániť"))) << boxy[0].toStdString();
    EXPECT_TRUE(boxy[0].endsWith(QStringLiteral("Kód riešenia:078"))) << boxy[0].toStdString();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->suDatabazyPripojene());
    EXPECT_EQ(pocetMien(subor), nlink_t(2));
    EXPECT_EQ(obsahSuboru(subor), pred);

    EXPECT_TRUE(ina.finish());
    form.reset();
    messages.service().clearShown();
    spustit();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(form->suDatabazyPripojene());
    EXPECT_EQ(pocetMien(subor), nlink_t(1));
    EXPECT_EQ(obsahSuboru(jeho), pred);
}

// The users database's folder swapped by another member for an empty one of
// his own, for one call of the start that reaches it, each call in turn,
// after the start saw the database there: the start never reads the users
// module disconnected, and whatever it refuses is a whole sentence with its
// code.
TEST_F(StartUpRefusalTest, AUsersDatabaseGoneForOneCallIsRefusedByItsSentence)
{
    const QString priecinok = folder.filePath(QStringLiteral("Database/Ver10/DBUsers"));
    const QString bokom = folder.filePath(QStringLiteral("bokom"));
    const auto vratit = [&] { return QDir(priecinok).removeRecursively() && premenovat(bokom, priecinok); };
    int odmietnute = 0;
    for (int kolo = 1; kolo < 100; ++kolo) {
        SCOPED_TRACE(QStringLiteral("call %1").arg(kolo).toStdString());
        pripravit();
        int pocet = 0;
        bool prec = false;
        bool spat = false;
        {
            const Hak hak([&](const char* stage, const QString& cesta) {
                const bool tu = QDir::cleanPath(cesta) == priecinok;
                if (prec && !spat && !tu) {
                    spat = vratit();
                    return;
                }
                if (!prec && tu && qstrcmp(stage, "walk") == 0 && ++pocet == kolo)
                    prec = premenovat(priecinok, bokom) && QDir().mkdir(priecinok);
            });
            spustit();
        }
        if (prec && !spat)
            ASSERT_TRUE(vratit());
        if (!prec)
            break;
        for (const QString& box : errorBoxes()) {
            bezVnutornych(box);
            EXPECT_TRUE(box.contains(QStringLiteral("Kód riešenia:0"))) << box.toStdString();
            ++odmietnute;
        }
    }
    EXPECT_GT(odmietnute, 0);
}

// Another member's link, folder (empty or not) or FIFO at this member's own
// DBConn.<user>.ini: not read, the start falls back to DBConn.ini and opens
// the organisation, and the program's own file takes the name; the same at
// DBConn.ini itself is named (078) and replaced once the user has chosen.
// The file a link leads to keeps every byte; a folder with anything in it is
// moved aside under a name of its own, what it holds untouched, an empty one
// goes.
TEST_F(StartUpRefusalTest, AMembersLinkOrFolderAtTheFilesThatRememberTheOrganisationLocksNobodyOut)
{
    QTemporaryDir vonku;
    const QString cudzi = vonku.filePath(QStringLiteral("cudzi.ini"));
    enum Co { Odkaz, PrazdnyPriecinok, PlnyPriecinok, Fifo };
    const struct {
        const char* nazov;
        QString subor; // below INI/
        Co co;
        const char* kod; // of the one error box; nullptr: none
    } pripady[] = {
        {"another member's link at zuzana's own file", QStringLiteral("DBConn.zuzana.ini"), Odkaz, nullptr},
        {"an empty folder at zuzana's own file", QStringLiteral("DBConn.zuzana.ini"), PrazdnyPriecinok, nullptr},
        {"a folder with a file at zuzana's own file", QStringLiteral("DBConn.zuzana.ini"), PlnyPriecinok, nullptr},
        {"a FIFO at zuzana's own file", QStringLiteral("DBConn.zuzana.ini"), Fifo, nullptr},
        {"a link at the shared file", QStringLiteral("DBConn.ini"), Odkaz, "078"},
        {"a folder with a file at the shared file", QStringLiteral("DBConn.ini"), PlnyPriecinok, "078"},
        {"a FIFO at the shared file", QStringLiteral("DBConn.ini"), Fifo, "078"},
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
        switch (p.co) {
        case Odkaz:
            ASSERT_TRUE(QFile::link(cudzi, cesta));
            break;
        case PlnyPriecinok:
            ASSERT_TRUE(QDir().mkpath(cesta));
            ASSERT_TRUE(QFile::copy(cudzi, cesta + QStringLiteral("/jeho.ini")));
            break;
        case PrazdnyPriecinok:
            ASSERT_TRUE(QDir().mkpath(cesta));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(cesta).constData(), 0660), 0);
            break;
        }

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
        // The program's own file in its place, and each member's choice kept.
        for (const QString& subor : {cesta, folder.filePath(QStringLiteral("INI/DBConn.zuzana.ini"))}) {
            EXPECT_TRUE(QFileInfo(subor).isFile() && !QFileInfo(subor).isSymLink()) << subor.toStdString();
            EXPECT_EQ(ini::IniFile(subor).readString(QStringLiteral("ConnectPath"), QStringLiteral("Value")),
                      masterPath(kIco))
                << subor.toStdString();
        }
        // A folder with anything in it beside, under a name of its own.
        const QStringList bokom = QDir(folder.filePath(QStringLiteral("INI")))
                                      .entryList({p.subor + QStringLiteral(".priecinok-*")}, QDir::AllEntries);
        if (p.co == PlnyPriecinok) {
            ASSERT_EQ(bokom.size(), 1);
            const QString jeho = folder.filePath(QStringLiteral("INI/") + bokom[0] + QStringLiteral("/jeho.ini"));
            EXPECT_EQ(ini::IniFile(jeho).readString(QStringLiteral("ConnectPath"), QStringLiteral("Value")),
                      QStringLiteral("/niekde/inde/Master/Master.add"));
        } else {
            EXPECT_TRUE(bokom.isEmpty()) << bokom.join(' ').toStdString();
        }
        if (!bokom.isEmpty())
            QDir(folder.filePath(QStringLiteral("INI/") + bokom[0])).removeRecursively();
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
