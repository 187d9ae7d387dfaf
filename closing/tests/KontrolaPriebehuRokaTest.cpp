// The check of the books during the year: its choices, its protocol, a stop,
// a failure, the closing and the prints of its lists.
#include "KontrolaPriebehuRoka.h"

#include "DataModule_AdsMaster.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "ProtocolView.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"
#include "SettingsU.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

const QDateTime kStart(QDate(2024, 3, 5), QTime(14, 7, 9));

const QString kHlavicka1 = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma");
const QString kHlavicka2 = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma     Zaúčtovaný");
const QString kHlavicka3 = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma ");
const QString kHlavicka5 = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma         Úhrada");
const QString kPozastavena = QStringLiteral("Akcia bola pozastavená užívateľom!!!");

const char* const kKluce[] = {"NezauctovanyDennik", "CiastocnezauctovanyDennik", "ZlezauctovanyDennik",
                              "NeuhradeneDennik",   "CiastocneUhradeneDennik",   "ZleUhradeneDennik"};

QString distFile(const QString& relative)
{
    return QDir(QStringLiteral(MARLIT_SOURCE_DIR)).filePath(QStringLiteral("dist/") + relative);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A protocol line with its colour and style codes.
struct Riadok {
    QString text;
    int color;
    int style;
};

// Holds the run before the list given until released; raises instead when
// asked to.
class Zastavka {
public:
    explicit Zastavka(int zoznam, bool zlyhat = false)
    {
        KontrolaPriebehuRoka::setPredZoznamom([this, zoznam, zlyhat](int n) {
            if (n != zoznam)
                return;
            if (zlyhat)
                throw std::runtime_error("Disk je plný");
            reached_.release();
            released_.acquire();
        });
    }
    ~Zastavka()
    {
        released_.release(8);
        KontrolaPriebehuRoka::setPredZoznamom({});
    }
    // Serves the events until the run stands at the list.
    bool waitReached()
    {
        return testsupport::waitUntil([this] { return reached_.tryAcquire(); });
    }
    void release() { released_.release(); }

private:
    QSemaphore reached_;
    QSemaphore released_;
};

class KontrolaPriebehuRokaTest : public testsupport::FormTest {
protected:
    void SetUp() override { CGlobalVar::instance().setDateTimeClock([] { return kStart; }); }
    void TearDown() override { CGlobalVar::instance().setDateTimeClock({}); }

    qint64 faktura(int kniha, const QString& cislo, double suma)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav, SumSDph,"
                               " VarSymb, Popis, Storno, Zalohova, OldYear)"
                               " SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, '2024-02-10', '2024-02-10', ?, ?, 'Dodávka',"
                               " 0, 0, 0 FROM tbKnihFaktur"),
                {kniha, cislo, suma, cislo.right(4)});
        return db.value(QStringLiteral("SELECT MAX(ID) FROM tbKnihFaktur")).toLongLong();
    }

    qint64 prijemka(const QString& cislo, double suma)
    {
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, DatumZauct, "
                               "SumaBezDph, SumSDph, SumaDph) SELECT COALESCE(MAX(ID), 0) + 1, 31, 1, ?, 'Tržba', "
                               "'2024-01-15', '2024-01-15', ?, ?, 0 FROM tbPokladna"),
                {cislo, suma, suma});
        return db.value(QStringLiteral("SELECT MAX(ID) FROM tbPokladna")).toLongLong();
    }

    // A journal entry: its journal, the book it was made through, the amount
    // and the documents on its debit and credit sides.
    void zapis(int dennik, int cezKniha, double ciastka, int faktKnih, qint64 fakt, int prFaktKnih, qint64 prFakt)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, FaktKnih, "
                               "Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK) SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, "
                               "COALESCE(MAX(ID), 0) + 1, '2024-02-10', ?, ?, ?, ?, ? FROM tbUctovDennik"),
                {dennik, cezKniha, ciastka, faktKnih, fakt, prFaktKnih, prFakt});
    }

    // An issued invoice posted in full through its book.
    qint64 zauctovana(const QString& cislo, double suma)
    {
        const qint64 id = faktura(51, cislo, suma);
        zapis(51, 51, suma, 51, id, 0, 0);
        return id;
    }

    // Paid through the bank journal (1): named on its credit side.
    void uhrada(qint64 faktura, double suma) { zapis(1, 1, suma, 0, 0, 51, faktura); }

    // One document for each list, and one that is in none: its postings
    // and payment differ from its total by less than half a cent.
    void doklady()
    {
        prijemka(QStringLiteral("P2024001"), 12.5);
        const qint64 nadmerne = faktura(51, QStringLiteral("F2024001"), 120);
        zapis(51, 51, 150, 51, nadmerne, 0, 0);
        uhrada(nadmerne, 120);
        // Posted through the cash book, in full and once more on the wrong side.
        const qint64 zla = prijemka(QStringLiteral("P2024002"), 30);
        zapis(31, 31, 30, 31, zla, 0, 0);
        zapis(31, 31, 30, 0, 0, 31, zla);
        zauctovana(QStringLiteral("F2024002"), 100);
        uhrada(zauctovana(QStringLiteral("F2024003"), 100), 60);
        // Paid in full, and once more by hand in the bank journal on its
        // posting side: a posting beyond its total, no payment.
        const qint64 dvakrat = zauctovana(QStringLiteral("F2024004"), 100);
        uhrada(dvakrat, 100);
        zapis(1, 0, 100, 51, dvakrat, 0, 0);
        // Paid in full, and named on its paying side by an entry made
        // through another invoice book, which pays nothing of it.
        const qint64 zleUhradena = zauctovana(QStringLiteral("F2024006"), 100);
        uhrada(zleUhradena, 100);
        zapis(50, 50, 100, 0, 0, 51, zleUhradena);
        const qint64 presna = faktura(51, QStringLiteral("F2024005"), 100);
        zapis(51, 51, 100.004, 51, presna, 0, 0);
        uhrada(presna, 99.996);
    }

    void volby(const QString& obsah)
    {
        db.folder().writeFile(QStringLiteral("INI/Settings.ini"), obsah.toUtf8());
    }

    // Every choice "False" but those given.
    void lenVolby(const QStringList& zapnute)
    {
        QString ini = QStringLiteral("[KontrolaPriebehuRoka]\r\n");
        for (const char* k : {"Nezauct", "CiastZauct", "ZleZauct", "Neuhrad", "CiastUhrad", "ZleUhrad"})
            ini += QStringLiteral("%1=%2\r\n").arg(QLatin1String(k),
                                                   zapnute.contains(QLatin1String(k)) ? "True" : "False");
        volby(ini);
    }

    static std::array<QCheckBox*, 6> boxy(const TFKontrolaPriebehuRoka& f)
    {
        return {f.CheckBox_Nezauct, f.CheckBox_CiastZauct, f.CheckBox_ZleZauct,
                f.CheckBox_Neuhrad, f.CheckBox_CiastUhrad, f.CheckBox_ZleUhr};
    }

    static std::array<QAction*, 6> polozky(const TFKontrolaPriebehuRoka& f)
    {
        return {f.Nezatovan1, f.iastoneza1, f.Zlezatovan1, f.Neuhraden1, f.iastoneuhraden1, f.Zleuhraden1};
    }

    static void spustit(TFKontrolaPriebehuRoka& f)
    {
        f.BitBtn_Spustit->click();
        f.waitForRun();
    }

    static QList<Riadok> protokol(const TFKontrolaPriebehuRoka& f)
    {
        const ui::ProtocolView* view = f.RE_LegendaZavierke;
        QList<Riadok> out;
        const QStringList lines = view->lines();
        for (int i = 0; i < lines.size(); ++i) {
            const QColor c = view->lineColor(i);
            const int code = c == QColor(Qt::red) ? 1 : c == QColor(Qt::blue) ? 2 : c == view->colorOf(0) ? 0 : -1;
            out.append({lines.at(i), code, view->lineStyle(i)});
        }
        return out;
    }

    static void expectProtocol(const TFKontrolaPriebehuRoka& f, const QList<Riadok>& expected)
    {
        const QList<Riadok> shown = protokol(f);
        ASSERT_EQ(shown.size(), expected.size()) << f.RE_LegendaZavierke->lines().join('\n').toStdString();
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("line %1: %2").arg(i).arg(expected.at(i).text).toStdString());
            EXPECT_EQ(shown.at(i).text.toStdString(), expected.at(i).text.toStdString());
            EXPECT_EQ(shown.at(i).color, expected.at(i).color);
            EXPECT_EQ(shown.at(i).style, expected.at(i).style);
        }
    }

    static QList<Riadok> uvod()
    {
        return {{QStringLiteral("Kontrola počas účtovného obdobia"), 0, 1},
                {QStringLiteral("Protokol č.1 o kontrole účtovných kníh"), 0, 1},
                {QStringLiteral("Bola spustená:14:07:09 05.03.2024"), 0, 1}};
    }

    static QList<Riadok> zoznam(const char* nadpis, const QString& hlavicka, const QStringList& riadky,
                                const char* pocet)
    {
        QList<Riadok> out{{QString::fromUtf8(nadpis), 0, 1}, {hlavicka, 2, 1}};
        for (const QString& r : riadky)
            out.append({r, 2, 2});
        out.append({QString::fromUtf8(pocet) + QString::number(riadky.size()), 0, 4});
        return out;
    }

    // The lists of the fixture (doklady), 1 to 6.
    static QList<Riadok> zoznamFixture(int n)
    {
        switch (n) {
        case 1:
            return zoznam("Nezaúčtované doklady", kHlavicka1,
                          {QStringLiteral("    P01   P2024001 15.01.2024   P2024001  12.50")},
                          "Počet nezaúčtovaných dokladov: ");
        case 2:
            return zoznam("Čiastočne (nadmerne) zaúčtované doklady", kHlavicka2,
                          {QStringLiteral("    FaV   F2024001 10.02.2024   4001         120.00         150.00"),
                           QStringLiteral("    FaV   F2024004 10.02.2024   4004         100.00         200.00")},
                          "Počet čiastočne (nadmerne) zaúčtovaných dokladov: ");
        case 3:
            return zoznam("Zle zaúčtované doklady(na zlú stranu)", kHlavicka3,
                          {QStringLiteral("    P01   P2024002 15.01.2024   P2024002          30.00")},
                          "Počet zle zaúčtovaných dokladov: ");
        case 4:
            return zoznam("Neuhradené doklady", kHlavicka1,
                          {QStringLiteral("    FaV   F2024002 10.02.2024   4002  100.00")},
                          "Počet neuhradených dokladov: ");
        case 5:
            return zoznam("Čiastočne (nadmerne) uhradené doklady", kHlavicka5,
                          {QStringLiteral("    FaV   F2024003 10.02.2024   4003         100.00          60.00")},
                          "Počet čiastočne (nadmerne) uhradených dokladov: ");
        default:
            return zoznam("Zle uhradené doklady(na zlú stranu)", kHlavicka3,
                          {QStringLiteral("    FaV   F2024006 10.02.2024   4006         100.00")},
                          "Počet zle uhradených dokladov: ");
        }
    }

    static QList<Riadok> koniec() { return {{QStringLiteral(" "), 0, 1}, {QStringLiteral("Koniec"), 0, 1}}; }
    static QList<Riadok> pozastavena() { return {{QStringLiteral(" "), 0, 1}, {kPozastavena, 0, 1}}; }

    QString ini() { return QString::fromUtf8(readAll(db.folder().filePath(QStringLiteral("INI/Settings.ini")))); }

    // The print menu after "Tlač": which items are enabled; the menu closed again.
    static std::array<bool, 6> menuTlace(TFKontrolaPriebehuRoka& f)
    {
        f.SpeedButton_Tlac->click();
        EXPECT_TRUE(f.PopupMenu_Tlac->isVisible());
        std::array<bool, 6> out{};
        const auto items = polozky(f);
        for (int i = 0; i < 6; ++i)
            out[i] = items[i]->isEnabled();
        f.PopupMenu_Tlac->hide();
        return out;
    }
};

// ---- the dialog and its choices ------------------------------------------------------------

TEST_F(KontrolaPriebehuRokaTest, TheDialogOpensIdle)
{
    TFKontrolaPriebehuRoka f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kontrola priebehu roka"));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(f.size(), QSize(602, 587));
    const struct {
        const char* name;
        const char* text;
    } controls[] = {
        {"BitBtn_Spustit", "Spustiť"}, {"BitBtn_Cancel", "Koniec"}, {"CheckBox_Nezauct", "Nezaúčtované"},
        {"CheckBox_CiastZauct", "Čiastočne (nadmerne) zaúčtované"}, {"CheckBox_ZleZauct", "Zle zaúčtované"},
        {"CheckBox_Neuhrad", "Neuhradené"}, {"CheckBox_CiastUhrad", "Čiastočne (nadmerne) uhradené"},
        {"CheckBox_ZleUhr", "Zle uhradené"},
    };
    for (const auto& c : controls) {
        auto* b = f.findChild<QAbstractButton*>(QLatin1String(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.text)) << c.name;
    }
    const struct {
        const char* name;
        const char* text;
    } items[] = {{"Nezatovan1", "Nezaúčtované"},    {"iastoneza1", "Čiastočne zaúčtované"},
                 {"Zlezatovan1", "Zle zaúčtované"}, {"Neuhraden1", "Neuhradené"},
                 {"iastoneuhraden1", "Čiastočne uhradené"}, {"Zleuhraden1", "Zle uhradené"}};
    for (const auto& i : items) {
        auto* a = f.findChild<QAction*>(QLatin1String(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.text));
    }
    EXPECT_EQ(f.findChild<QGroupBox*>(QStringLiteral("GroupBox_Zauctovanie"))->title(), QStringLiteral("Zaúčtovanie"));
    EXPECT_EQ(f.findChild<QGroupBox*>(QStringLiteral("GroupBox_Uhrada"))->title(), QStringLiteral("Úhrada"));
    EXPECT_EQ(f.findChild<QToolButton*>(QStringLiteral("SpeedButton_Tlac"))->text(), QStringLiteral("Tlač"));
    EXPECT_FALSE(f.SpeedButton_Tlac->isEnabled());
    EXPECT_NE(f.findChild<ui::ProtocolView*>(QStringLiteral("RE_LegendaZavierke")), nullptr);
    EXPECT_TRUE(f.Panel_UserExcept->isHidden());
    // The design box only in the report kit's design mode.
    EXPECT_TRUE(f.CheckBox_reportEdit->isHidden());
}

// Each choice is checked when its key reads exactly "True" (no file: all);
// the all-three box follows as a click on the choices would make it.
TEST_F(KontrolaPriebehuRokaTest, TheChoicesFollowTheSettings)
{
    const struct {
        const char* name;
        const char* ini; // nullptr: no file
        std::array<bool, 6> checked;
        bool allZauct, allUhrad;
        const char* zauctCaption;
        const char* uhradCaption;
    } cases[] = {
        {"no file", nullptr, {true, true, true, true, true, true}, true, true, "Ostatné uvolniť", "Ostatné uvolniť"},
        {"no section", "[Iny]\r\nValue=False\r\n", {true, true, true, true, true, true}, true, true,
         "Ostatné uvolniť", "Ostatné uvolniť"},
        {"lower-case true", "[KontrolaPriebehuRoka]\r\nNezauct=true\r\n", {false, true, true, true, true, true},
         false, true, "Ostatne ", "Ostatné uvolniť"},
        {"all False",
         "[KontrolaPriebehuRoka]\r\nNezauct=False\r\nCiastZauct=False\r\nZleZauct=False\r\nNeuhrad=False\r\n"
         "CiastUhrad=False\r\nZleUhrad=False\r\n",
         {false, false, false, false, false, false}, false, false, "Ostatne ", "Ostatne "},
        {"one of the payments", "[KontrolaPriebehuRoka]\r\nZleUhrad=Ano\r\n", {true, true, true, true, true, false},
         true, false, "Ostatné uvolniť", "Ostatne "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(db.folder().filePath(QStringLiteral("INI/Settings.ini")));
        if (c.ini)
            volby(QString::fromUtf8(c.ini));
        TFKontrolaPriebehuRoka f;
        const auto b = boxy(f);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b[i]->isChecked(), c.checked[i]) << i;
        EXPECT_EQ(f.CheckBox_AllZauct->isChecked(), c.allZauct);
        EXPECT_EQ(f.CheckBox_AllUhrad->isChecked(), c.allUhrad);
        EXPECT_EQ(f.CheckBox_AllZauct->text(), QString::fromUtf8(c.zauctCaption));
        EXPECT_EQ(f.CheckBox_AllUhrad->text(), QString::fromUtf8(c.uhradCaption));
    }
}

// In either group: the three clicked check the all-three box; clearing it
// clears the three, checking it checks them; clearing one clears only the
// all-three box.
TEST_F(KontrolaPriebehuRokaTest, TheAllThreeBoxStandsForItsThreeChoices)
{
    lenVolby({});
    TFKontrolaPriebehuRoka f;
    const auto b = boxy(f);
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        QCheckBox* all = g == 0 ? f.CheckBox_AllZauct : f.CheckBox_AllUhrad;
        const auto tri = [&] {
            return std::array<bool, 3>{b[g * 3]->isChecked(), b[g * 3 + 1]->isChecked(), b[g * 3 + 2]->isChecked()};
        };

        b[g * 3]->click();
        b[g * 3 + 1]->click();
        EXPECT_FALSE(all->isChecked());
        b[g * 3 + 2]->click();
        EXPECT_TRUE(all->isChecked());
        EXPECT_EQ(all->text(), QStringLiteral("Ostatné uvolniť"));

        all->click();
        EXPECT_EQ(tri(), (std::array<bool, 3>{false, false, false}));
        EXPECT_EQ(all->text(), QStringLiteral("Ostatné zapnúť"));

        all->click();
        EXPECT_EQ(tri(), (std::array<bool, 3>{true, true, true}));
        EXPECT_EQ(all->text(), QStringLiteral("Ostatné uvolniť"));

        b[g * 3 + 1]->click();
        EXPECT_FALSE(all->isChecked());
        EXPECT_EQ(tri(), (std::array<bool, 3>{true, false, true}));
        EXPECT_EQ(all->text(), QStringLiteral("Ostatné zapnúť"));
        // The other group is left alone.
        const int ina = 1 - g;
        EXPECT_EQ(b[ina * 3]->isChecked() + b[ina * 3 + 1]->isChecked() + b[ina * 3 + 2]->isChecked(), g == 1 ? 2 : 0);
    }
}

// Every way of closing writes the six choices as "True"/"False".
TEST_F(KontrolaPriebehuRokaTest, TheChoicesAreSavedOnClose)
{
    enum class Ako { Koniec, Escape, Zatvorit };
    for (Ako ako : {Ako::Koniec, Ako::Escape, Ako::Zatvorit}) {
        SCOPED_TRACE(int(ako));
        lenVolby({QStringLiteral("Nezauct"), QStringLiteral("ZleUhrad")});
        TFKontrolaPriebehuRoka f;
        f.CheckBox_Nezauct->click();
        f.CheckBox_CiastUhrad->click();
        switch (ako) {
        case Ako::Koniec:
            f.BitBtn_Cancel->click();
            break;
        case Ako::Escape:
            testsupport::pressKey(&f, Qt::Key_Escape);
            break;
        case Ako::Zatvorit:
            testsupport::showActive(&f);
            f.close();
            break;
        }
        const std::array<bool, 6> expected{false, false, false, false, true, true};
        const TSetting* s[] = {&settings::KontrolaNezauct, &settings::KontrolaCiastZauct,
                               &settings::KontrolaZleZauct, &settings::KontrolaNeuhrad,
                               &settings::KontrolaCiastUhrad, &settings::KontrolaZleUhrad};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(CSettings::read(*s[i]), expected[i] ? QStringLiteral("True") : QStringLiteral("False")) << i;
    }
}

// ---- the run ---------------------------------------------------------------------------------

// One document per list: every list writes its heading, its column line,
// the document's line with its amounts and the count; all print items on.
TEST_F(KontrolaPriebehuRokaTest, TheProtocolListsEachDocument)
{
    ASSERT_EQ(kHlavicka1.size(), 56);
    ASSERT_EQ(kHlavicka2.size(), 77);
    ASSERT_EQ(kHlavicka3.size(), 63);
    ASSERT_EQ(kHlavicka5.size(), 77);
    doklady();
    TFKontrolaPriebehuRoka f;

    spustit(f);

    QList<Riadok> expected = uvod();
    for (int n = 1; n <= 6; ++n)
        expected += zoznamFixture(n);
    expectProtocol(f, expected + koniec());
    EXPECT_FALSE(f.RE_LegendaZavierke->isAnimating());
    EXPECT_EQ(f.BitBtn_Spustit->text(), QStringLiteral("Spustiť"));
    EXPECT_TRUE(f.GroupBox_Zauctovanie->isEnabled());
    EXPECT_TRUE(f.GroupBox_Uhrada->isEnabled());
    EXPECT_TRUE(f.SpeedButton_Tlac->isEnabled());
    EXPECT_EQ(menuTlace(f), (std::array<bool, 6>{true, true, true, true, true, true}));
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
}

// A posting whose sign is opposite to its document's total is no posting of
// it: an issued invoice of 369.00 posted with -300.00 and -69.00 is listed
// with what is posted; one posted at its total is not.
TEST_F(KontrolaPriebehuRokaTest, APostingOfTheOppositeSignIsListed)
{
    lenVolby({QStringLiteral("CiastZauct")});
    const qint64 obratena = faktura(51, QStringLiteral("F2024006"), 369);
    zapis(51, 51, -300, 51, obratena, 0, 0);
    zapis(51, 51, -69, 51, obratena, 0, 0);
    zauctovana(QStringLiteral("F2024007"), 369);
    TFKontrolaPriebehuRoka f;

    spustit(f);

    expectProtocol(f, uvod()
                          + zoznam("Čiastočne (nadmerne) zaúčtované doklady", kHlavicka2,
                                   {QStringLiteral("    FaV   F2024006 10.02.2024   4006         369.00        -369.00")},
                                   "Počet čiastočne (nadmerne) zaúčtovaných dokladov: ")
                          + koniec());
}

// A document of 0.00 is owed nothing: like a cancelled invoice it is not
// unpaid (nor carried into the next year), whether its total is 0.00 or
// rounds to it. An invoice of 0.01 with nothing paid is.
TEST_F(KontrolaPriebehuRokaTest, ADocumentOfNothingIsNotUnpaid)
{
    lenVolby({QStringLiteral("Neuhrad")});
    faktura(51, QStringLiteral("F2024010"), 0);
    faktura(50, QStringLiteral("F2024011"), 0.004);
    faktura(53, QStringLiteral("F2024012"), -0.004);
    const qint64 stornovana = faktura(51, QStringLiteral("F2024013"), 246);
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Storno = 1 WHERE ID = ?"), {stornovana});
    faktura(51, QStringLiteral("F2024014"), 0.01);
    TFKontrolaPriebehuRoka f;

    spustit(f);

    expectProtocol(f, uvod()
                          + zoznam("Neuhradené doklady", kHlavicka1,
                                   {QStringLiteral("    FaV   F2024014 10.02.2024   4014  0.01")},
                                   "Počet neuhradených dokladov: ")
                          + koniec());
}

// An issued advance invoice is kept in book 51 but is none of its invoices:
// the lists name it by the mark of its own list, FaZ, also in a file whose
// book list lacks row 54; a received one stays in its book.
TEST_F(KontrolaPriebehuRokaTest, AnAdvanceInvoiceIsNamedByItsOwnList)
{
    lenVolby({QStringLiteral("Neuhrad")});
    faktura(51, QStringLiteral("F2024020"), 100);
    const qint64 zalohova = faktura(51, QStringLiteral("F2024021"), 300);
    const qint64 prijata = faktura(50, QStringLiteral("F2024022"), 200);
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Zalohova = 1 WHERE ID IN (?, ?)"), {zalohova, prijata});
    const QList<Riadok> ocakavane = uvod()
        + zoznam("Neuhradené doklady", kHlavicka1,
                 {QStringLiteral("    FaP   F2024022 10.02.2024   4022  200.00"),
                  QStringLiteral("    FaV   F2024020 10.02.2024   4020  100.00"),
                  QStringLiteral("    FaZ   F2024021 10.02.2024   4021  300.00")},
                 "Počet neuhradených dokladov: ")
        + koniec();
    {
        TFKontrolaPriebehuRoka f;
        spustit(f);
        expectProtocol(f, ocakavane);
    }
    db.exec(QStringLiteral("DELETE FROM tbZoznamKnihaFaktur WHERE Cislo = 54"));
    TFKontrolaPriebehuRoka f;
    spustit(f);
    expectProtocol(f, ocakavane);
}

// Only the lists chosen are run; with none, the opening lines and "Koniec"
// and nothing to print. A second run is written below the first.
TEST_F(KontrolaPriebehuRokaTest, OnlyTheChosenListsRunAndRunsAppend)
{
    doklady();
    const struct {
        const char* name;
        QStringList zapnute;
        QList<int> zoznamy;
    } cases[] = {
        {"none", {}, {}},
        {"wrong sides", {QStringLiteral("ZleZauct"), QStringLiteral("ZleUhrad")}, {3, 6}},
        {"payments", {QStringLiteral("Neuhrad"), QStringLiteral("CiastUhrad"), QStringLiteral("ZleUhrad")}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lenVolby(c.zapnute);
        TFKontrolaPriebehuRoka f;

        spustit(f);
        spustit(f);

        QList<Riadok> beh = uvod();
        std::array<bool, 6> tlac{};
        for (int n : c.zoznamy) {
            beh += zoznamFixture(n);
            tlac[n - 1] = true;
        }
        beh += koniec();
        expectProtocol(f, beh + beh);
        if (c.zoznamy.size() != 1)
            EXPECT_EQ(menuTlace(f), tlac);
        EXPECT_TRUE(db.takeShownKinds().isEmpty());
    }
}

// "Pozastaviť" during a list shows the waiting panel; the run ends after
// that list with the stop line. During the last list the run still ends
// with "Koniec", the stop line after it.
TEST_F(KontrolaPriebehuRokaTest, AStopEndsTheRunAfterTheCurrentList)
{
    doklady();
    for (int n : {2, 6}) {
        SCOPED_TRACE(n);
        TFKontrolaPriebehuRoka f;
        Zastavka zastavka(n);
        f.BitBtn_Spustit->click();
        ASSERT_TRUE(zastavka.waitReached());
        EXPECT_EQ(f.BitBtn_Spustit->text(), QStringLiteral("Pozastaviť"));
        EXPECT_FALSE(f.GroupBox_Zauctovanie->isEnabled());
        EXPECT_FALSE(f.GroupBox_Uhrada->isEnabled());
        EXPECT_FALSE(f.SpeedButton_Tlac->isEnabled());
        EXPECT_TRUE(f.BitBtn_Cancel->isEnabled());

        f.BitBtn_Spustit->click();
        EXPECT_FALSE(f.Panel_UserExcept->isHidden());
        EXPECT_EQ(f.Panel_UserExcept->y(), f.height() / 2);
        EXPECT_EQ(f.Panel_UserExcept->x(), (f.width() - f.Panel_UserExcept->width()) / 2);
        zastavka.release();
        f.waitForRun();

        QList<Riadok> expected = uvod();
        for (int i = 1; i <= n; ++i)
            expected += zoznamFixture(i);
        if (n == 6)
            expected += koniec();
        expectProtocol(f, expected + pozastavena());
        EXPECT_TRUE(f.Panel_UserExcept->isHidden());
        EXPECT_EQ(f.BitBtn_Spustit->text(), QStringLiteral("Spustiť"));
        EXPECT_TRUE(f.SpeedButton_Tlac->isEnabled());
        std::array<bool, 6> tlac{};
        for (int i = 0; i < n; ++i)
            tlac[i] = true;
        EXPECT_EQ(menuTlace(f), tlac);
    }
}

// Closing during a run waits for the list being read, saves the choices and
// lets the results go.
TEST_F(KontrolaPriebehuRokaTest, ClosingDuringARunWaitsAndSaves)
{
    doklady();
    lenVolby({QStringLiteral("Nezauct"), QStringLiteral("CiastZauct"), QStringLiteral("Neuhrad")});
    TFKontrolaPriebehuRoka f;
    QStringList lines;
    QObject::connect(&f, &QDialog::finished, &f, [&lines, view = f.RE_LegendaZavierke] { lines = view->lines(); });
    Zastavka zastavka(2);
    f.BitBtn_Spustit->click();
    ASSERT_TRUE(zastavka.waitReached());
    f.CheckBox_ZleUhr->setChecked(true);
    QTimer::singleShot(30, &f, [&zastavka] { zastavka.release(); });

    f.BitBtn_Cancel->click();

    EXPECT_FALSE(f.runRunning());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().toStdString(), "Počet čiastočne (nadmerne) zaúčtovaných dokladov: 2");
    EXPECT_FALSE(lines.contains(QStringLiteral("Neuhradené doklady")));
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(f.zoznam(i).otvoreny) << i;
    EXPECT_EQ(CSettings::read(settings::KontrolaCiastZauct), QStringLiteral("True"));
    EXPECT_EQ(CSettings::read(settings::KontrolaZleZauct), QStringLiteral("False"));
    EXPECT_EQ(CSettings::read(settings::KontrolaZleUhrad), QStringLiteral("True"));
}

// A failure while a list is read ends the run there: shown once, logged
// once, no "Koniec", the buttons back and the lists read before printable.
TEST_F(KontrolaPriebehuRokaTest, AFailureEndsTheRunAndIsShownOnce)
{
    doklady();
    TFKontrolaPriebehuRoka f;
    Zastavka zlyhanie(3, true);

    spustit(f);

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("ErrorBox: "))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("Disk je plný"))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("???"))) << shown.front().toStdString();
    const QString log = QString::fromUtf8(readAll(QStringLiteral("ErrorLogFile.log")));
    EXPECT_EQ(log.count(QStringLiteral("Disk je plný")), 1) << log.toStdString();

    QList<Riadok> expected = uvod() + zoznamFixture(1) + zoznamFixture(2);
    expected += zoznamFixture(3).mid(0, 2);
    expectProtocol(f, expected);
    EXPECT_FALSE(f.RE_LegendaZavierke->isAnimating());
    EXPECT_EQ(f.BitBtn_Spustit->text(), QStringLiteral("Spustiť"));
    EXPECT_TRUE(f.GroupBox_Zauctovanie->isEnabled());
    EXPECT_TRUE(f.GroupBox_Uhrada->isEnabled());
    EXPECT_EQ(menuTlace(f), (std::array<bool, 6>{true, true, false, false, false, false}));
}

// ---- the prints ------------------------------------------------------------------------------

class KontrolaPriebehuRokaTlacTest : public KontrolaPriebehuRokaTest {
protected:
    void SetUp() override
    {
        KontrolaPriebehuRokaTest::SetUp();
        QStringList files{QStringLiteral("FastReport.ini")};
        for (const char* k : kKluce)
            files << QString::fromLatin1(k) + QStringLiteral(".xml");
        for (const QString& file : files) {
            const QByteArray bytes = readAll(distFile(QStringLiteral("DefReporty/") + file));
            ASSERT_FALSE(bytes.isEmpty()) << file.toStdString();
            db.folder().writeFile(QStringLiteral("DefReporty/") + file, bytes);
        }
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Obec"), QStringLiteral("Nitra")}});
    }

    void TearDown() override
    {
        DM_AdsMaster().adsDisconnect();
        KontrolaPriebehuRokaTest::TearDown();
    }

    // Answers the next preview with its caption and the texts of its pages.
    void zachytNahlad(QString& titulok, QStringList& texty)
    {
        db.messages().service().pushDialogHandler([&titulok, &texty](QDialog& dialog) {
            auto& window = static_cast<report::PreviewWindow&>(dialog);
            titulok = window.windowTitle();
            report::Document& document = window.document();
            document.layoutAll();
            for (int page = 0; page < document.pageCount(); ++page)
                for (const report::PageItem& item : document.page(page).items)
                    texty.append(document.itemText(item));
            return int(QDialog::Rejected);
        });
    }
};

// The templates of the lists are in the catalogue and read as templates.
TEST_F(KontrolaPriebehuRokaTlacTest, TheTemplatesAreInTheCatalogue)
{
    for (const char* key : kKluce) {
        SCOPED_TRACE(key);
        const QString file = QString::fromLatin1(key) + QStringLiteral(".xml");
        EXPECT_EQ(report::catalogTemplateFile(distFile(QStringLiteral("DefReporty/FastReport.ini")),
                                              QString::fromLatin1(key)),
                  file);
        const QByteArray xml = readAll(distFile(QStringLiteral("DefReporty/") + file));
        EXPECT_EQ(report::checkTemplate(xml), QStringList());
        EXPECT_EQ(report::Template::parse(xml, file).name, QString::fromLatin1(key));
    }
}

// Each menu item previews its own list: its document, its row count, the
// organisation and the run's start, not the time of printing.
TEST_F(KontrolaPriebehuRokaTlacTest, EachItemPreviewsItsList)
{
    doklady();
    TFKontrolaPriebehuRoka f;
    spustit(f);
    // Printed a day later.
    CGlobalVar::instance().setDateTimeClock([] { return kStart.addDays(1).addSecs(3600); });
    const struct {
        const char* titulok;
        const char* doklad;
        const char* suma;
        int pocet;
    } cases[] = {
        {"Nezaúčtované doklady", "P2024001", "12,50", 1},
        {"Čiastočne (nadmerne) zaúčtované doklady", "F2024004", "200,00", 2},
        {"Zle zaúčtované doklady(na zlú stranu)", "P2024002", "30,00", 1},
        {"Neuhradené doklady", "F2024002", "100,00", 1},
        {"Čiastočne (nadmerne) uhradené doklady", "F2024003", "60,00", 1},
        {"Zle uhradené doklady(na zlú stranu)", "F2024006", "100,00", 1},
    };
    const auto items = polozky(f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].titulok);
        QString titulok;
        QStringList texty;
        zachytNahlad(titulok, texty);
        f.nastavitPolozkyTlace();
        items[i]->trigger();
        EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
        EXPECT_EQ(titulok, QStringLiteral("Náhľad - ") + QString::fromUtf8(cases[i].titulok));
        for (const QString& t : {QStringLiteral("Firma s.r.o."), QStringLiteral("Nitra"),
                                 QStringLiteral("Obdobie: 1 2024"), QStringLiteral("Kontrola: 05.03.2024 14:07:09"),
                                 // The footer every print carries.
                                 QStringLiteral("Tlačené s programom: Pavena"),
                                 QStringLiteral("Počet dokladov: %1").arg(cases[i].pocet),
                                 QString::fromUtf8(cases[i].doklad),
                                 QString::fromUtf8(cases[i].suma)})
            EXPECT_TRUE(texty.contains(t)) << t.toStdString() << " in\n" << texty.join('\n').toStdString();
    }
}

// With one list the print comes at once, without the menu; a list without
// rows prints its count 0.
TEST_F(KontrolaPriebehuRokaTlacTest, OneListIsPrintedWithoutTheMenu)
{
    lenVolby({QStringLiteral("ZleUhrad")});
    TFKontrolaPriebehuRoka f;
    spustit(f);
    QString titulok;
    QStringList texty;
    zachytNahlad(titulok, texty);

    f.SpeedButton_Tlac->click();

    EXPECT_FALSE(f.PopupMenu_Tlac->isVisible());
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(titulok, QStringLiteral("Náhľad - Zle uhradené doklady(na zlú stranu)"));
    EXPECT_TRUE(texty.contains(QStringLiteral("Počet dokladov: 0"))) << texty.join('\n').toStdString();
}

// In the report kit's design mode the design box shows; checked, a print
// opens the designer on the list's template instead of the preview.
TEST_F(KontrolaPriebehuRokaTlacTest, TheDesignBoxOpensTheDesigner)
{
    lenVolby({QStringLiteral("Nezauct")});
    CSettings::write(settings::TlacoveZostavyEdit, QStringLiteral("True"));
    TFKontrolaPriebehuRoka f;
    EXPECT_FALSE(f.CheckBox_reportEdit->isHidden());
    spustit(f);
    f.CheckBox_reportEdit->setChecked(true);
    QString sablona;
    db.messages().service().pushDialogHandler([&sablona](QDialog& dialog) {
        sablona = dialog.windowTitle();
        return int(QDialog::Rejected);
    });

    f.SpeedButton_Tlac->click();

    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().kind, QStringLiteral("designer"));
    EXPECT_TRUE(shown.front().text.endsWith(QStringLiteral("Reporty/NezauctovanyDennik.xml")))
        << shown.front().text.toStdString();
}

// A template missing from both folders is named, with its print, in the
// error box; the dialog and its lists stay.
TEST_F(KontrolaPriebehuRokaTlacTest, AMissingTemplateIsShownByKeyAndFile)
{
    QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/NeuhradeneDennik.xml")));
    lenVolby({QStringLiteral("Neuhrad")});
    TFKontrolaPriebehuRoka f;
    spustit(f);
    db.takeShown();

    f.SpeedButton_Tlac->click();

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("ErrorBox: "))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("NeuhradeneDennik.xml"))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("„NeuhradeneDennik“"))) << shown.front().toStdString();
    EXPECT_TRUE(f.zoznam(3).otvoreny);
}

} // namespace
