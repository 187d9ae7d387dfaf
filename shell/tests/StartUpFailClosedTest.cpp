// Fail closed: a sign-in or a connect that fails, is refused or is cancelled
// leaves the window signed out or refused, never usable; a lost database
// file is made anew only when the user says so.
#include "StartUpSupport.h"

#include "GlobalVarU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace startup;

namespace {

const QString kIco = QStringLiteral("12345678");

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray noise(qsizetype size)
{
    QRandomGenerator random(11);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

class StartUpFailClosedTest : public StartUpTest {
protected:
    QString usersPath() const { return root() + QStringLiteral("/DBUsers/DBUsers.add"); }

    // Admin, organisation 12345678 with 2024, remembered as the last one.
    void organisation()
    {
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(kIco, QStringLiteral("Firma"), 2024);
        storeConnectPath(masterPath(kIco));
    }

    QStringList shownOf(const QString& kind) const
    {
        QStringList texts;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == kind)
                texts << m.text;
        return texts;
    }

    bool anyOpen() const
    {
        return DM_AdsConn().getAdsConnection().isOpen() || DM_AdsMaster().getAdsConnection().isOpen();
    }

    // Nothing of the books is reachable: not through the menus, and not
    // through the actions called directly.
    void expectBooksOutOfReach(TForm1& form)
    {
        EXPECT_FALSE(form.CategoryButtons1->isEnabled());
        EXPECT_FALSE(form.Operacie1->menuAction()->isEnabled());
        EXPECT_FALSE(form.Parametre1->menuAction()->isEnabled());
        messages.service().clearShown();
        form.ZakladneNastavenia1->trigger();
        form.otvoritZakladneNastavenia();
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(anyOpen());
    }
};

TEST_F(StartUpFailClosedTest, TheWindowStartsNotSignedIn)
{
    TForm1 form;
    EXPECT_EQ(menuMask(form), kNotSignedIn);
    EXPECT_FALSE(form.jePrihlaseny());
    EXPECT_FALSE(form.suDatabazyPripojene());
    EXPECT_FALSE(form.Vyberorganizacie1->isEnabled());
    EXPECT_FALSE(form.ZakladneNastavenia1->isEnabled() && form.Parametre1->menuAction()->isEnabled());
}

// A users database that cannot be read, or a cancelled sign-in: nobody is
// signed in, the error is shown, and "Výber organizácie" connects nothing,
// neither from the menu nor called directly.
TEST_F(StartUpFailClosedTest, AFailedSignInLeavesTheWindowSignedOut)
{
    struct Case {
        const char* name;
        int bytes; // what the users file then holds: -1 as it was, 0 nothing, else random bytes
        bool cancel;
        bool signedInBefore; // "Prihlásiť sa" again after a good start
        bool errorShown;
    };
    const Case cases[] = {
        {"random bytes", 8192, false, false, true},
        {"zero bytes", 0, false, false, true},
        {"cancelled", -1, true, false, false},
        {"random bytes on signing in again", 8192, false, true, true},
        {"cancelled on signing in again", -1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        organisation();
        messages.service().clearShown();
        messages.service().clearQueues();

        TForm1 form;
        if (c.signedInBefore) {
            script(Answers{}, 1);
            form.FormActivate();
            ASSERT_TRUE(form.suDatabazyPripojene());
            ASSERT_TRUE(anyOpen());
            messages.service().clearShown();
        }
        if (c.bytes >= 0)
            overwrite(usersPath(), noise(c.bytes));
        Answers answers;
        answers.cancelSignIn = c.cancel;
        script(answers);
        if (c.signedInBefore)
            form.Prihlasitsa1->trigger();
        else
            form.FormActivate();

        EXPECT_TRUE(CGlobalVar::instance().getprogUserName().isEmpty());
        EXPECT_TRUE(CGlobalVar::instance().getprogUserID().isEmpty());
        EXPECT_EQ(menuMask(form), kNotSignedIn);
        EXPECT_FALSE(form.Vyberorganizacie1->isEnabled());
        EXPECT_EQ(!shownOf(QStringLiteral("error")).isEmpty() || !errorBoxes().isEmpty(), c.errorShown);
        EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
        expectBooksOutOfReach(form);

        form.Vyberorganizacie1->trigger();
        form.zmenitOrganizaciu();
        EXPECT_FALSE(shownKinds().contains(QStringLiteral("FVyberOrganizacie")));
        EXPECT_FALSE(anyOpen());
        EXPECT_EQ(menuMask(form), kNotSignedIn);
    }
}

// A year database that cannot be read: the error is shown, neither database
// stays open and the window is refused, at start-up and on an organisation
// change.
TEST_F(StartUpFailClosedTest, AConnectThatThrowsIsRefused)
{
    struct Case {
        const char* name;
        bool organisationChange;
    };
    const Case cases[] = {{"start-up", false}, {"organisation change", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        organisation();
        const QString other = QStringLiteral("87654321");
        addOrganisation(other, QStringLiteral("Iná firma"), 2024);
        const QString broken = c.organisationChange ? yearPath(other, 2024) : yearPath(kIco, 2024);
        overwrite(broken, noise(QFileInfo(broken).size()));
        messages.service().clearShown();
        messages.service().clearQueues();

        TForm1 form;
        if (c.organisationChange) {
            script(Answers{}, 1);
            form.FormActivate();
            ASSERT_TRUE(form.suDatabazyPripojene());
            messages.service().clearShown();
            Answers choose;
            choose.chooseName = QStringLiteral("Iná firma");
            script(choose);
            form.Vyberorganizacie1->trigger();
        } else {
            script(Answers{});
            form.FormActivate();
        }

        // Told as the refusal of a file the user acts on, with its code.
        EXPECT_FALSE(errorBoxes().isEmpty()) << shownKinds().join(',').toStdString();
        EXPECT_EQ(CGlobalVar::instance().getprogUserName(), QStringLiteral("admin"));
        EXPECT_FALSE(form.suDatabazyPripojene());
        EXPECT_EQ(menuMask(form), kRefused);
        form.zakladneParametreFilled = true;
        form.Timer_ZakladNastavenTimer();
        EXPECT_EQ(menuMask(form), kRefused);
        expectBooksOutOfReach(form);
    }
}

// After a refused connect "Výber organizácie" offers the organisations with
// none chosen and says what to choose; "Vybrať" takes nothing until the box
// names one, then connects it.
TEST_F(StartUpFailClosedTest, AfterARefusedConnectTheOrganisationBoxWaitsForAChoice)
{
    organisation();
    addOrganisation(QStringLiteral("87654321"), QStringLiteral("Iná firma"), 2024);
    overwrite(yearPath(kIco, 2024), noise(QFileInfo(yearPath(kIco, 2024)).size()));
    TForm1 form;
    script(Answers{}, 1);
    form.FormActivate();
    ASSERT_FALSE(form.suDatabazyPripojene());
    ASSERT_EQ(menuMask(form), kRefused);
    ASSERT_TRUE(form.Vyberorganizacie1->isEnabled());
    messages.service().clearShown();
    messages.service().clearQueues();

    bool videne = false;
    messages.service().pushDialogHandler([&](QDialog& d) {
        auto* dialog = qobject_cast<TFVyberOrganizacie*>(&d);
        if (!dialog) {
            ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        videne = true;
        QComboBox* box = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_Organizacia"));
        QPushButton* vybrat = dialog->findChild<QPushButton*>(QStringLiteral("Button_Vybrat"));
        EXPECT_EQ(box->count(), 2);
        EXPECT_TRUE(box->currentText().isEmpty());
        EXPECT_EQ(box->lineEdit()->placeholderText(), QStringLiteral("vyberte organizáciu zo zoznamu"));
        EXPECT_FALSE(vybrat->isEnabled());
        vybrat->click();
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_EQ(dialog->result(), 0);

        box->setCurrentText(QStringLiteral("Iná firma"));
        EXPECT_TRUE(vybrat->isEnabled());
        vybrat->click();
        return dialog->result();
    });
    form.Vyberorganizacie1->trigger();

    EXPECT_TRUE(videne);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("87654321"));
}

// A master file gone while its organisation's year databases are there, or
// a year database gone that the master lists: made anew only on "Áno".
TEST_F(StartUpFailClosedTest, AMissingDatabaseIsMadeAnewOnlyWhenTheUserSaysSo)
{
    struct Case {
        const char* name;
        bool master; // else the year database
        ui::Answer answer;
    };
    const Case cases[] = {
        {"master, no", true, ui::Answer::No},
        {"master, yes", true, ui::Answer::Yes},
        {"year, no", false, ui::Answer::No},
        {"year, yes", false, ui::Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        organisation();
        const QString missing = c.master ? masterPath(kIco) : yearPath(kIco, 2024);
        ASSERT_TRUE(QFile::remove(missing));
        messages.service().clearShown();
        messages.service().clearQueues();
        messages.service().pushAnswer(c.answer);
        script(Answers{});

        TForm1 form;
        form.FormActivate();

        const QStringList questions = shownOf(QStringLiteral("question"));
        ASSERT_EQ(questions.size(), 1) << shownKinds().join(',').toStdString();
        EXPECT_TRUE(questions.front().contains(QDir::toNativeSeparators(missing))) << questions.front().toStdString();
        EXPECT_TRUE(questions.front().contains(QStringLiteral("Obnova údajov")));
        if (c.answer == ui::Answer::No) {
            EXPECT_FALSE(QFileInfo::exists(missing));
            EXPECT_FALSE(form.suDatabazyPripojene());
            EXPECT_FALSE(anyOpen());
            EXPECT_EQ(menuMask(form), kRefused);
            EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        } else {
            EXPECT_TRUE(QFileInfo::exists(missing));
            EXPECT_TRUE(form.suDatabazyPripojene());
            EXPECT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
            EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2024"));
        }
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
}

// The first year of a new organisation is made without a question.
TEST_F(StartUpFailClosedTest, TheFirstYearIsMadeUnasked)
{
    addUser(QStringLiteral("admin"), kHeslo);
    Answers answers;
    answers.newIco = kIco;
    answers.newName = QStringLiteral("Nová");
    script(answers);

    TForm1 form;
    form.FormActivate();

    EXPECT_TRUE(shownOf(QStringLiteral("question")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(yearPath(kIco, 2024)));
    EXPECT_TRUE(form.suDatabazyPripojene());
}

// Opening a healthy year database changes no row; empty invoice lines and
// VAT rows left behind are removed.
TEST_F(StartUpFailClosedTest, TheConnectWritesOnlyWhenThereIsSomethingToRemove)
{
    struct Case {
        const char* name;
        const char* leftBehind; // empty: nothing
        bool writes;
    };
    const Case cases[] = {
        {"healthy", "", false},
        {"an empty VAT row", "INSERT INTO tbRozpisDPH (ID, TableID, TableInID) VALUES (7, 1, 1)", true},
        {"an empty invoice line", "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK) VALUES (7, 1)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        organisation();
        if (*c.leftBehind)
            db::Connection(yearPath(kIco, 2024)).exec(QString::fromLatin1(c.leftBehind));
        messages.service().clearQueues();
        script(Answers{});

        TForm1 form;
        form.FormActivate();
        ASSERT_TRUE(form.suDatabazyPripojene());

        db::Query changes(DM_AdsConn().getAdsConnection(), QStringLiteral("SELECT total_changes()"));
        ASSERT_TRUE(changes.next());
        // Rows changed by this connection, its triggers' included.
        EXPECT_EQ(changes.asInt64(0) > 0, c.writes) << changes.asInt64(0);
        changes = db::Query();
        db::Query left(DM_AdsConn().getAdsConnection(),
                       QStringLiteral("SELECT (SELECT count(*) FROM tbRozpisDPH WHERE ID = 7)"
                                      " + (SELECT count(*) FROM tbJednotkyPreRozpis WHERE ID = 7)"));
        ASSERT_TRUE(left.next());
        EXPECT_EQ(left.asInt64(0), 0);
        left = db::Query();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
}

// A year database made before an index was added gets it when it is
// connected, and keeps it: the next connect writes nothing.
TEST_F(StartUpFailClosedTest, AnOlderYearDatabaseGetsItsMissingIndexOnConnect)
{
    organisation();
    db::Connection(yearPath(kIco, 2024)).exec(QStringLiteral("DROP INDEX ix_tbUctovDennik_Dennik_FK_Cislo"));
    const auto indexMa = [] {
        db::Query q(DM_AdsConn().getAdsConnection(),
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_tbUctovDennik_Dennik_FK_Cislo'"));
        return q.next() && q.asInt64(0) == 1;
    };
    for (int connect = 1; connect <= 2; ++connect) {
        SCOPED_TRACE(connect);
        messages.service().clearQueues();
        script(Answers{});
        TForm1 form;
        form.FormActivate();
        ASSERT_TRUE(form.suDatabazyPripojene());
        EXPECT_TRUE(indexMa());
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
    EXPECT_TRUE(shownOf(QStringLiteral("error")).isEmpty()) << shownOf(QStringLiteral("error")).join('|').toStdString();
}

// A year database whose invoices already hold a number twice is connected
// as it is: every opening of the year says once which numbers of which book
// are doubled, nothing is renumbered, and the book stays without the unique
// index its doubled numbers keep out.
TEST_F(StartUpFailClosedTest, AYearHoldingANumberTwiceIsToldAtEachOpeningAndKeptAsItIs)
{
    organisation();
    {
        db::Connection rok(yearPath(kIco, 2024));
        rok.exec(QStringLiteral("DROP INDEX ux_tbKnihFaktur_Cislo"));
        rok.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, Zalohova) VALUES"
                                " (1, 51, '0000000041', '2024-03-01', 0), (2, 51, '0000000041', '2024-03-02', 0),"
                                " (3, 51, '0000000042', '2024-03-02', 0)"));
    }
    for (int connect = 1; connect <= 2; ++connect) {
        SCOPED_TRACE(connect);
        messages.service().clearQueues();
        messages.service().clearShown();
        script(Answers{});
        TForm1 form;
        form.FormActivate();
        ASSERT_TRUE(form.suDatabazyPripojene());
        const QStringList varovania = shownOf(QStringLiteral("warning"));
        ASSERT_EQ(varovania.size(), 1) << shownKinds().join(',').toStdString();
        EXPECT_TRUE(varovania[0].endsWith(QStringLiteral("\nVystavené faktúry (FaV): 0000000041 (2×)")))
            << varovania[0].toStdString();
        EXPECT_TRUE(varovania[0].contains(QStringLiteral("roka 2024"))) << varovania[0].toStdString();
        db::Query q(DM_AdsConn().getAdsConnection(),
                    QStringLiteral("SELECT group_concat(Cislo, ' '), (SELECT count(*) FROM sqlite_master"
                                   " WHERE name = 'ux_tbKnihFaktur_Cislo') FROM (SELECT Cislo FROM tbKnihFaktur"
                                   " ORDER BY ID)"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(0), QStringLiteral("0000000041 0000000041 0000000042"));
        EXPECT_EQ(q.asInt64(1), 0);
        q = db::Query();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
}

} // namespace
