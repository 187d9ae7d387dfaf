// The organisation a start opens is the one its OS user opened last, and the
// main window's caption names the organisation that is open.
#include "StartUpSupport.h"

#include "GlobalVarU.h"
#include "ProgramInfo.h"
#include "ZakladneNastaveniaU.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace startup;

namespace {

const QString kPrva = QStringLiteral("12345678");
const QString kDruha = QStringLiteral("87654321");
const QString kFirma = QStringLiteral("Firma");
const QString kDruhaFirma = QStringLiteral("Druhá firma");

// The program runs as another OS user for one scope.
class OsPouzivatel {
public:
    explicit OsPouzivatel(const QString& name) { TForm1::setOsPouzivatel(name); }
    ~OsPouzivatel() { TForm1::setOsPouzivatel(QString()); }
    OsPouzivatel(const OsPouzivatel&) = delete;
    OsPouzivatel& operator=(const OsPouzivatel&) = delete;
};

QString verzia()
{
    return QStringLiteral("Pavena - Verzia: ") + platform::programVersion();
}

QString titulok(const QString& nazov, const QString& ico)
{
    return verzia() + QStringLiteral(" - ") + nazov + QStringLiteral(" (IČO: ") + ico + QLatin1Char(')');
}

class LastOrganisationTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(kPrva, kFirma, 2024);
        addOrganisation(kDruha, kDruhaFirma, 2025);
    }

    void TearDown() override
    {
        TForm1::setOsPouzivatel(QString());
        StartUpTest::TearDown();
    }

    void novyZaciatok()
    {
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        messages.service().clearShown();
        messages.service().clearQueues();
    }

    // "Služby" / "Výber organizácie" with the name picked, or cancelled.
    void zmenit(TForm1& form, const QString& nazov)
    {
        Answers a;
        a.chooseName = nazov;
        a.cancelOrganisation = nazov.isEmpty();
        script(a, 1);
        form.zmenitOrganizaciu();
    }

    QString connectPath(const QString& file) const
    {
        return ini::IniFile(folder.filePath(QStringLiteral("INI/") + file))
            .readString(QStringLiteral("ConnectPath"), QStringLiteral("Value"));
    }
};

} // namespace

// Two members of an office, marek and zuzana, and one who starts for the
// first time: each start opens the organisation its own OS user opened last,
// whatever another member chose meanwhile; a user with no choice of his own
// starts with the organisation the installation opened last. The caption
// names the organisation after the start and after a change.
TEST_F(LastOrganisationTest, EachOsUserStartsWithTheOrganisationHeOpenedLast)
{
    // The installation's last, before either member started.
    storeConnectPath(masterPath(kPrva));
    struct Krok {
        const char* pouzivatel;
        QString otvorene; // the IČO the start opens
        QString zvolit;   // the organisation chosen afterwards, if any
        QString nakoniec; // the IČO open at the end
    };
    const Krok kroky[] = {
        {"zuzana", kPrva, QString(), kPrva},
        {"marek", kPrva, kDruhaFirma, kDruha},
        {"jana", kDruha, QString(), kDruha},
        {"zuzana", kPrva, QString(), kPrva},
        {"marek", kDruha, QString(), kDruha},
        {"zuzana", kPrva, kDruhaFirma, kDruha},
        {"marek", kDruha, kFirma, kPrva},
        {"zuzana", kDruha, QString(), kDruha},
        {"marek", kPrva, QString(), kPrva},
    };
    int i = 0;
    for (const Krok& k : kroky) {
        SCOPED_TRACE(QStringLiteral("step %1, %2").arg(++i).arg(QLatin1String(k.pouzivatel)).toStdString());
        novyZaciatok();
        const OsPouzivatel os(QString::fromLatin1(k.pouzivatel));
        script(Answers{}, 1);
        TForm1 form;
        form.priSpusteniProgramu();

        EXPECT_EQ(shownKinds(), QStringList{"FSignIn"});
        ASSERT_EQ(CGlobalVar::instance().getTxtIco(), k.otvorene);
        EXPECT_EQ(form.windowTitle(), titulok(k.otvorene == kPrva ? kFirma : kDruhaFirma, k.otvorene));
        if (!k.zvolit.isEmpty()) {
            zmenit(form, k.zvolit);
            ASSERT_EQ(CGlobalVar::instance().getTxtIco(), k.nakoniec);
            EXPECT_EQ(form.windowTitle(), titulok(k.zvolit, k.nakoniec));
        }
        EXPECT_EQ(connectPath(QStringLiteral("DBConn.%1.ini").arg(QLatin1String(k.pouzivatel))),
                  masterPath(k.nakoniec));
        // The installation's last for a user who has none of his own.
        EXPECT_EQ(connectPath(QStringLiteral("DBConn.ini")), masterPath(k.nakoniec));
    }

    // Each user's file has DBConn.ini's shape, without a password.
    for (const char* f : {"DBConn.marek.ini", "DBConn.zuzana.ini", "DBConn.jana.ini", "DBConn.ini"}) {
        SCOPED_TRACE(f);
        const ini::IniFile file(folder.filePath(QStringLiteral("INI/") + QLatin1String(f)));
        EXPECT_EQ(file.sections(), (QStringList{"ConnectPath", "userName", "connectioType"}));
        EXPECT_EQ(file.readString(QStringLiteral("userName"), QStringLiteral("Value")), QStringLiteral("AdsSys"));
        EXPECT_EQ(file.readString(QStringLiteral("connectioType"), QStringLiteral("value")), QStringLiteral("Local"));
    }
}

// A user whose name cannot name a file of INI/ keeps the shared file, as
// every user did before.
TEST_F(LastOrganisationTest, AUserNameThatCannotNameAFileKeepsTheSharedFile)
{
    const struct {
        const char* pouzivatel;
        const char* subor;
    } pripady[] = {
        {"marek", "INI/DBConn.marek.ini"},
        {"anna.novakova", "INI/DBConn.anna.novakova.ini"},
        {"../marek", "INI/DBConn.ini"},
        {"a\\b", "INI/DBConn.ini"},
        {"..", "INI/DBConn.ini"},
        {" ", "INI/DBConn.ini"},
        {"tab\tname", "INI/DBConn.ini"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pouzivatel);
        const OsPouzivatel os(QString::fromLatin1(p.pouzivatel));
        EXPECT_EQ(TForm1::dbConnPouzivatela(), folder.filePath(QString::fromLatin1(p.subor)));
    }

    // Such a user's choice is the installation's last, and is what he starts with.
    storeConnectPath(masterPath(kPrva));
    const OsPouzivatel os(QStringLiteral("../marek"));
    script(Answers{}, 1);
    {
        TForm1 form;
        form.priSpusteniProgramu();
        ASSERT_EQ(CGlobalVar::instance().getTxtIco(), kPrva);
        zmenit(form, kDruhaFirma);
        ASSERT_EQ(CGlobalVar::instance().getTxtIco(), kDruha);
    }
    EXPECT_EQ(connectPath(QStringLiteral("DBConn.ini")), masterPath(kDruha));
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("INI"))).entryList({QStringLiteral("DBConn*")}, QDir::Files),
              QStringList{"DBConn.ini"});
    novyZaciatok();
    script(Answers{}, 1);
    TForm1 form;
    form.priSpusteniProgramu();
    EXPECT_EQ(CGlobalVar::instance().getTxtIco(), kDruha);
}

// The caption names the open organisation wherever it is set again: after
// the start, after a change, after the settings renamed the organisation,
// after another member's closing moved it to the next year; without an
// organisation it is the program's alone.
TEST_F(LastOrganisationTest, TheCaptionNamesTheOpenOrganisation)
{
    storeConnectPath(masterPath(kPrva));
    db::Connection(yearPath(kPrva, 2024)).exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 12)"));
    script(Answers{}, 1);
    TForm1 form;
    form.priSpusteniProgramu();
    ASSERT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(form.windowTitle(), titulok(kFirma, kPrva));

    // A cancelled change leaves no organisation in reach, and none named.
    zmenit(form, QString());
    EXPECT_EQ(form.windowTitle(), verzia());
    zmenit(form, kDruhaFirma);
    EXPECT_EQ(form.windowTitle(), titulok(kDruhaFirma, kDruha));
    zmenit(form, kFirma);
    EXPECT_EQ(form.windowTitle(), titulok(kFirma, kPrva));

    // Another member's closing made the next year and moved the organisation
    // to it; this member's settings offer that year and its month, and the
    // window follows it when they close.
    {
        const QString novy = yearPath(kPrva, 2025);
        QDir().mkpath(QFileInfo(novy).absolutePath());
        ASSERT_TRUE(yearschema::createYearDatabase(novy));
        db::Connection y(novy);
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {2025}});
        y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kPrva}});
        y.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));
        db::Connection m(masterPath(kPrva));
        m.exec(QStringLiteral("UPDATE UctRok SET Active = 0"));
        m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (2, 2025, 1)"));
    }
    QString ponuknute;
    messages.service().pushDialogHandler([&ponuknute](QDialog& dialog) {
        auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
        ponuknute = d.ComboBox_Rok->currentText() + QLatin1Char('/')
            + QString::number(d.ComboBox_Mesiac->currentIndex() + 1);
        d.Edit_Nazov->setText(QStringLiteral("Firma premenovaná"));
        if (d.Edit_ObchRegist->text().trimmed().isEmpty())
            d.Edit_ObchRegist->setText(QStringLiteral("OR Bratislava I, Vložka 1/B"));
        if (d.Edit_Pobocka->text().trimmed().isEmpty())
            d.Edit_Pobocka->setText(QStringLiteral("Bratislava"));
        d.Timer_ZmenaTimer();
        d.BitBtn_Ulozit->click();
        return d.result();
    });
    form.otvoritZakladneNastavenia();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(ponuknute, QStringLiteral("2025/1"));
    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2025"));
    EXPECT_EQ(form.Edit_Rok->text(), QStringLiteral("2025"));
    EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 1);
    EXPECT_EQ(form.windowTitle(), titulok(QStringLiteral("Firma premenovaná"), kPrva));

    // Signed out: nothing named.
    Answers cancel;
    cancel.cancelSignIn = true;
    script(cancel, 1);
    form.Prihlasitsa1->trigger();
    EXPECT_EQ(form.windowTitle(), verzia());
}
