// The check of the books before a closing: its protocol, its verdict, the
// year checks, the year-end columns, the lists and their prints.
#include "Uzavierka.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FormTestFixture.h"
#include "MasterSchemaU.h"
#include "ProtocolView.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportTemplate.h"
#include "ReportWindows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kMesacna = QStringLiteral("Mesačná uzávierka");
const QString kRocna = QStringLiteral("Ročná uzávierka");
const QString kHlavicka = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma");
const QString kNeuspesna = QStringLiteral(" Chyba! Závierka prebehla neúspešne!!!");
// What a check that lists documents says: the closing has not run yet.
const QString kProblemy = QStringLiteral(" Upozornenie! Kontrola účtovných kníh našla problémy!!!");
const QString kCoDalej = QStringLiteral(" Závierka ešte neprebehla: doklady zaúčtujte a kontrolu spustite znova,");
const QString kCoDalej2 = QStringLiteral(" alebo v závierke pokračujte tlačidlom „Pokračovať“.");
const QString kHlavickaUhrad = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma     Úhrada");
const QString kHlavickaZauct = QStringLiteral("   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma     Zaúčtovaný");
const QString kHlavickaZapoctov = QStringLiteral("   Číslo        Dátum        Obchodný partner     Nezaúčtované");

// "Bola spustená:" and the pass's start, "hh:mm:ss dd.MM.yyyy".
const QRegularExpression kSpustena(QStringLiteral("^Bola spustená:\\d\\d:\\d\\d:\\d\\d \\d\\d\\.\\d\\d\\.\\d{4}$"));

// The shipped files beside these sources.
QString distFile(const QString& relative)
{
    return QDir(QStringLiteral(MARLIT_SOURCE_DIR)).filePath(QStringLiteral("dist/") + relative);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A protocol line with the colour and the style it shows.
struct Riadok {
    QString text;
    int color;
    int style;
};

// What a year check says of offsets left to post.
const QList<Riadok> kZapoctyProblem{{kProblemy, 1, 1},
                                    {QStringLiteral(" Máte nezaúčtované vzájomné zápočty!! "), 1, 1},
                                    {kCoDalej, 1, 1},
                                    {kCoDalej2, 1, 1}};

// What a clean check says: nothing is closed until "Pokračovať".
const QList<Riadok> kUspech{{QStringLiteral(" Kontrola účtovných kníh nenašla problémy."), 0, 1},
                            {QStringLiteral(" Závierka ešte neprebehla: spustí ju tlačidlo „Pokračovať“."), 0, 1}};

class UzavierkaFormTest : public testsupport::FormTest {
protected:
    // An account su/au with its opening balance.
    qint64 ucet(const QString& su, const QString& druh, double maDat = 0, double dal = 0,
                const QString& au = QStringLiteral("000"))
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) "
                               "SELECT COALESCE(MAX(ID), 0) + 1, ?, ? FROM tbRozpocUcty"),
                {su, au});
        const qint64 rozp = db.value(QStringLiteral("SELECT MAX(ID) FROM tbRozpocUcty")).toLongLong();
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal) "
                               "SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, ?, ?, ? FROM tbUctOsnova"),
                {rozp, QStringLiteral("Účet ") + su, druh, maDat, dal});
        return db.value(QStringLiteral("SELECT MAX(ID) FROM tbUctOsnova")).toLongLong();
    }

    // A cash receipt of the main cash desk that nothing posts.
    void prijemka(const QString& cislo, const QString& datum, double suma)
    {
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, "
                               "DatumZauct, SumaBezDph, SumSDph, SumaDph) "
                               "SELECT COALESCE(MAX(ID), 0) + 1, 31, 1, ?, 'Tržba', ?, ?, ?, ?, 0 FROM tbPokladna"),
                {cislo, datum, datum, suma, suma});
    }

    std::unique_ptr<TFUzavierka> formular(const QString& title)
    {
        auto form = std::make_unique<TFUzavierka>();
        form->setFormTitle(title);
        return form;
    }

    // "Spustiť" and the wait for the pass's end.
    static void spustit(TFUzavierka& form)
    {
        form.Spusti1->trigger();
        form.waitForPass();
    }

    static QList<Riadok> protokol(const TFUzavierka& form)
    {
        const ui::ProtocolView* view = form.RE_LegendaZavierke;
        QList<Riadok> out;
        const QStringList lines = view->lines();
        for (int i = 0; i < lines.size(); ++i) {
            const QColor c = view->lineColor(i);
            const int code = c == QColor(Qt::red) ? 1 : c == QColor(Qt::blue) ? 2 : c == view->colorOf(0) ? 0 : -1;
            out.append({lines.at(i), code, view->lineStyle(i)});
        }
        return out;
    }

    static void expectProtocol(const TFUzavierka& form, const QList<Riadok>& expected)
    {
        const QList<Riadok> shown = protokol(form);
        ASSERT_EQ(shown.size(), expected.size()) << form.RE_LegendaZavierke->lines().join('\n').toStdString();
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("line %1: %2").arg(i).arg(expected.at(i).text).toStdString());
            if (expected.at(i).text.startsWith(QStringLiteral("Bola spustená:")))
                EXPECT_TRUE(kSpustena.match(shown.at(i).text).hasMatch()) << shown.at(i).text.toStdString();
            else
                EXPECT_EQ(shown.at(i).text, expected.at(i).text);
            EXPECT_EQ(shown.at(i).color, expected.at(i).color);
            EXPECT_EQ(shown.at(i).style, expected.at(i).style);
        }
    }

    // The protocol of a pass past the year check, its lists as given (the
    // offsets and the advance invoices only in the year's), ending with the
    // verdict lines given.
    static QList<Riadok> protokolKontroly(const QString& title, const QStringList& nezauct,
                                          const QStringList& ciastocne, const QList<Riadok>& verdikt,
                                          const QStringList& zapocty = {}, const QStringList& preplatene = {},
                                          const QStringList& zalohove = {})
    {
        QList<Riadok> out{{title, 0, 1},
                          {QStringLiteral("Protokol č.1 o kontrole účtovných kníh"), 0, 1},
                          {QStringLiteral("Bola spustená:"), 0, 1},
                          {QStringLiteral("Nezaúčtované doklady"), 0, 1},
                          {kHlavicka, 2, 1}};
        for (const QString& r : nezauct)
            out.append({r, 2, 2});
        out.append({QStringLiteral("Počet nezaúčtovaných dokladov: %1").arg(nezauct.size()), 0, 4});
        out.append({QStringLiteral("Čiastočne zaúčtované doklady"), 0, 1});
        out.append({kHlavickaZauct, 2, 1});
        for (const QString& r : ciastocne)
            out.append({r, 2, 2});
        out.append({QStringLiteral("Počet čiastočne zaúčtovaných dokladov: %1").arg(ciastocne.size()), 0, 4});
        out.append({QStringLiteral("Nadmerne uhradené doklady"), 0, 1});
        out.append({kHlavickaUhrad, 2, 1});
        for (const QString& r : preplatene)
            out.append({r, 2, 2});
        out.append({QStringLiteral("Počet nadmerne uhradených dokladov: %1").arg(preplatene.size()), 0, 4});
        if (title == kRocna) {
            out.append({QStringLiteral("Nezaúčtované vzájomné zápočty"), 0, 1});
            out.append({kHlavickaZapoctov, 2, 1});
            for (const QString& r : zapocty)
                out.append({r, 2, 2});
            out.append({QStringLiteral("Počet nezaúčtovaných vzájomných zápočtov: %1").arg(zapocty.size()), 0, 4});
            out.append({QStringLiteral("Neuhradené zálohové faktúry"), 0, 1});
            out.append({kHlavickaUhrad, 2, 1});
            for (const QString& r : zalohove)
                out.append({r, 2, 2});
            out.append({QStringLiteral("Počet neuhradených zálohových faktúr: %1").arg(zalohove.size()), 0, 4});
        }
        return out + verdikt + koniec();
    }

    // The check closes no account: nothing tells of a closing before
    // "Pokračovať" runs it.
    static QList<Riadok> koniec()
    {
        return {{QStringLiteral(" "), 0, 1}, {QStringLiteral("Koniec"), 0, 1}};
    }

    QVariantMap stlpce(qint64 id)
    {
        return db.rows(QStringLiteral("SELECT MaDat12, Dal12, MaDat13, Dal13, MaDat14, Dal14 FROM tbUctOsnova "
                                      "WHERE ID = ?"),
                       {id})
            .value(0);
    }

    // The closing accounts in the chart: their name and kind, one row each.
    QStringList zaverecneUcty()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral(
                 "SELECT rpu.SyntUcet || '/' || rpu.AnalyUcet || ' ' || uo.NazovPolozky || ' ' || uo.Druh AS u"
                 " FROM tbUctOsnova uo JOIN tbRozpocUcty rpu ON uo.RozpUct_FK = rpu.ID"
                 " WHERE rpu.SyntUcet IN ('431', '701', '702', '710') ORDER BY rpu.SyntUcet, uo.ID")))
            out << r.value(QStringLiteral("u")).toString();
        return out;
    }
};

// An idle form: its controls, "Tlač" closed, nothing to continue with, no
// verdict; closing it before "Spustiť" leaves the verdict false.
TEST_F(UzavierkaFormTest, TheFormOpensIdle)
{
    auto form = std::make_unique<TFUzavierka>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Závierka"));
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"BitBtn_Ulozit", "Pokračovať"}, {"BitBtn_Cancel", "Prerušiť"}};
    for (const auto& b : buttons) {
        auto* button = form->findChild<QPushButton*>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
    }
    const struct {
        const char* name;
        const char* text;
        bool enabled;
        bool visible;
    } actions[] = {{"Spusti1", "Spustiť", true, true},
                   {"Nezatovane1", "Nezaúčtované", false, false},
                   {"Provan1", "Čiastočne zaúč.", false, false}};
    for (const auto& a : actions) {
        auto* action = form->findChild<QAction*>(QLatin1String(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(a.text));
        EXPECT_EQ(action->isEnabled(), a.enabled) << a.name;
        EXPECT_EQ(action->isVisible(), a.visible) << a.name;
    }
    ASSERT_NE(form->findChild<QMenuBar*>(QStringLiteral("MainMenu1")), nullptr);
    auto* tlac = form->findChild<QMenu*>(QStringLiteral("la1"));
    ASSERT_NE(tlac, nullptr);
    EXPECT_EQ(tlac->title(), QStringLiteral("Tlač"));
    EXPECT_FALSE(tlac->menuAction()->isEnabled());
    auto* panel = form->findChild<QWidget*>(QStringLiteral("Panel_Main"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(form->findChild<ui::ProtocolView*>(QStringLiteral("RE_LegendaZavierke")), form->RE_LegendaZavierke);
    EXPECT_TRUE(form->RE_LegendaZavierke->lines().isEmpty());
    EXPECT_FALSE(form->BitBtn_Ulozit->isEnabled());
    // The protocol above, the buttons side by side below it.
    EXPECT_EQ(form->BitBtn_Ulozit->x(), 0);
    EXPECT_EQ(form->BitBtn_Ulozit->y(), panel->geometry().bottom() + 1);
    EXPECT_EQ(form->BitBtn_Cancel->x(), form->BitBtn_Ulozit->geometry().right() + 1 + 5);
    EXPECT_GE(form->width(), 598);

    form->setFormTitle(kMesacna);
    EXPECT_EQ(form->windowTitle(), kMesacna);
    testsupport::pressKey(form.get(), Qt::Key_Escape);
    form.reset();
    EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
}

// Books where everything is posted: no documents, both counts 0, success;
// the year-end, closing and opening columns written; "Koniec".
TEST_F(UzavierkaFormTest, PostedBooksPassAndTheColumnsAreWritten)
{
    const qint64 pokladna = ucet(QStringLiteral("211"), QStringLiteral("A"), 100);
    const qint64 zavazok = ucet(QStringLiteral("321"), QStringLiteral("P"), 0, 40);
    // An expense account gets its closing movement and keeps its opening one.
    const qint64 naklad = ucet(QStringLiteral("501"), QStringLiteral("N"), 60);
    db.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat14 = 7, Dal14 = 8 WHERE ID = ?"), {naklad});
    auto form = formular(kMesacna);

    spustit(*form);

    expectProtocol(*form, protokolKontroly(kMesacna, {}, {}, kUspech));
    EXPECT_FALSE(form->RE_LegendaZavierke->isAnimating());
    EXPECT_TRUE(TFUzavierka::getZavierkaUspesna());
    EXPECT_TRUE(form->BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(form->Spusti1->isEnabled());
    EXPECT_TRUE(form->la1->menuAction()->isEnabled());
    EXPECT_TRUE(form->Nezatovane1->isVisible());
    EXPECT_TRUE(form->Provan1->isVisible());
    EXPECT_TRUE(form->nezauctovane().otvoreny);
    EXPECT_TRUE(form->nezauctovane().riadky.isEmpty());

    const struct {
        qint64 id;
        QVariantList columns; // MaDat12, Dal12, MaDat13, Dal13, MaDat14, Dal14
    } cases[] = {
        {pokladna, {100.0, 0.0, 0.0, 100.0, 100.0, 0.0}},
        {zavazok, {0.0, 40.0, 40.0, 0.0, 0.0, 40.0}},
        {naklad, {60.0, 0.0, 0.0, 60.0, 7.0, 8.0}},
    };
    const QStringList names{"MaDat12", "Dal12", "MaDat13", "Dal13", "MaDat14", "Dal14"};
    for (const auto& c : cases) {
        const QVariantMap row = stlpce(c.id);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_DOUBLE_EQ(row.value(names.at(i)).toDouble(), c.columns.at(i).toDouble())
                << c.id << ' ' << names.at(i).toStdString();
    }
    // A month's check leaves the chart's accounts as they are.
    EXPECT_TRUE(zaverecneUcty().isEmpty());
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
}

// One unposted cash receipt: its line, the warning lines (the closing has
// not run, so nothing says it failed); the verdict the
// pass gave unless the user continues or cancels, read after the form is
// freed, and whether the user continued over listed problems.
TEST_F(UzavierkaFormTest, UnpostedReceiptAndTheVerdictAfterTheFormIsFreed)
{
    const QString riadok = QStringLiteral("    P01   P2024001 15.01.2024   P2024001  12.50");
    const QList<Riadok> neuspech{{kProblemy, 1, 1},
                                 {QStringLiteral(" Máte nezaúčtované doklady!! "), 1, 1},
                                 {kCoDalej, 1, 1},
                                 {kCoDalej2, 1, 1}};
    enum class Koniec { Pokracovat, Prerusit, Escape, Zatvorit };
    using V = uzavierka::VysledokKontroly;
    const struct {
        const char* name;
        bool nezauctovany;
        Koniec koniec;
        bool verdikt;
        V vysledok;
    } cases[] = {
        {"posted, continue", false, Koniec::Pokracovat, true, V::Uspesna},
        {"posted, Escape", false, Koniec::Escape, true, V::Uspesna},
        {"posted, close box", false, Koniec::Zatvorit, true, V::Uspesna},
        {"posted, cancel", false, Koniec::Prerusit, false, V::Zastavena},
        {"unposted, Escape", true, Koniec::Escape, false, V::Zastavena},
        {"unposted, continue", true, Koniec::Pokracovat, true, V::SProblemami},
        {"unposted, cancel", true, Koniec::Prerusit, false, V::Zastavena},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        if (c.nezauctovany)
            prijemka(QStringLiteral("P2024001"), QStringLiteral("2024-01-15"), 12.5);
        auto form = formular(kMesacna);

        spustit(*form);

        if (c.nezauctovany)
            expectProtocol(*form, protokolKontroly(kMesacna, {riadok}, {}, neuspech));
        else
            expectProtocol(*form, protokolKontroly(kMesacna, {}, {}, kUspech));
        // The user decides after reading the protocol.
        EXPECT_TRUE(form->BitBtn_Ulozit->isEnabled());
        switch (c.koniec) {
        case Koniec::Pokracovat:
            form->BitBtn_Ulozit->click();
            break;
        case Koniec::Prerusit:
            form->BitBtn_Cancel->click();
            break;
        case Koniec::Escape:
            testsupport::pressKey(form.get(), Qt::Key_Escape);
            break;
        case Koniec::Zatvorit:
            testsupport::showActive(form.get());
            form->close();
            break;
        }
        form.reset();
        EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), c.verdikt);
        EXPECT_EQ(TFUzavierka::getVysledokKontroly(), c.vysledok);
    }
}

// The line after the warning names what is left: unposted documents, partly
// posted ones or both; the last says what to do.
TEST_F(UzavierkaFormTest, TheFailureLineNamesWhatIsLeft)
{
    const QString nezauctovany = QStringLiteral("    P01   P2024001 15.01.2024   P2024001  12.50");
    const QString ciastocny = QStringLiteral("    P01   P2024002 16.01.2024   P2024002  30.00  10.00");
    const struct {
        const char* name;
        bool nezauct;
        bool ciastocne;
        const char* riadok;
    } cases[] = {
        {"unposted", true, false, " Máte nezaúčtované doklady!! "},
        {"partly posted", false, true, " Máte čiastočne zaúčtované doklady!! "},
        {"both", true, true, " Máte nezaúčtované a čiastočne zaúčtované doklady!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbPokladna"));
        if (c.nezauct)
            prijemka(QStringLiteral("P2024001"), QStringLiteral("2024-01-15"), 12.5);
        if (c.ciastocne) {
            prijemka(QStringLiteral("P2024002"), QStringLiteral("2024-01-16"), 30);
            // Posted through the cash book for 10 of its 30.
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, "
                                   "FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK) "
                                   "SELECT 1, 31, 31, 1, '2024-01-16', 10, 31, ID, 0, 0 FROM tbPokladna "
                                   "WHERE Cislo = 'P2024002'"));
        }
        auto form = formular(kMesacna);

        spustit(*form);

        expectProtocol(*form, protokolKontroly(kMesacna, c.nezauct ? QStringList{nezauctovany} : QStringList(),
                                               c.ciastocne ? QStringList{ciastocny} : QStringList(),
                                               {{kProblemy, 1, 1},
                                                {QString::fromUtf8(c.riadok), 1, 1},
                                                {kCoDalej, 1, 1},
                                                {kCoDalej2, 1, 1}}));
        EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
        EXPECT_EQ(form->ciastocneZauctovane().riadky.size(), c.ciastocne ? 1 : 0);
    }
}

// The check names every document whose posting differs from its total: a
// total lowered below what is posted as well as one raised above it, of
// issued and received invoices and of cash receipts and expenses. Only a
// document posted at its total leaves the check clean.
TEST_F(UzavierkaFormTest, TheCheckNamesEveryDocumentPostedOtherThanItsTotal)
{
    const QList<Riadok> ciastocne{{kProblemy, 1, 1},
                                  {QStringLiteral(" Máte čiastočne zaúčtované doklady!! "), 1, 1},
                                  {kCoDalej, 1, 1},
                                  {kCoDalej2, 1, 1}};
    enum Doklad { Vydana, Prijata, Prijem, Vydaj };
    const struct {
        const char* name;
        Doklad doklad;
        double suma;        // the document's total now
        const char* riadok; // its protocol line; empty: not listed
    } cases[] = {
        {"issued, posted at its total", Vydana, 100, ""},
        {"issued, total lowered", Vydana, 31, "    FaV   2024000007 05.03.2024   VS7  31.00  100.00"},
        {"issued, total raised", Vydana, 130, "    FaV   2024000007 05.03.2024   VS7  130.00  100.00"},
        {"received, posted at its total", Prijata, 100, ""},
        {"received, total lowered", Prijata, 31, "    FaP   2024000007 05.03.2024   VS7  31.00  100.00"},
        {"received, total raised", Prijata, 130, "    FaP   2024000007 05.03.2024   VS7  130.00  100.00"},
        {"cash receipt, posted at its total", Prijem, 100, ""},
        {"cash receipt, total lowered", Prijem, 31, "    P01   P2024007 05.03.2024   P2024007  31.00  100.00"},
        {"cash receipt, total raised", Prijem, 130, "    P01   P2024007 05.03.2024   P2024007  130.00  100.00"},
        {"cash expense, total lowered", Vydaj, 31, "    P01   P2024007 05.03.2024   P2024007  31.00  100.00"},
        {"cash expense, total raised", Vydaj, 130, "    P01   P2024007 05.03.2024   P2024007  130.00  100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"tbUctovDennik", "tbKnihFaktur", "tbPokladna"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Posted through its book for 100.00 on its own side.
        const bool faktura = c.doklad == Vydana || c.doklad == Prijata;
        const int kniha = c.doklad == Vydana ? 51 : c.doklad == Prijata ? 50 : 31;
        const bool maDat = c.doklad == Vydana || c.doklad == Prijem;
        if (faktura)
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                   " VarSymb, SumSDph, SumBezDph) VALUES (7, ?, '2024000007', '2024-03-05',"
                                   " '2024-03-05', 'VS7', ?, ?)"),
                    {kniha, c.suma, c.suma});
        else
            db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav,"
                                   " DatumZauct, SumaBezDph, SumSDph, SumaDph) VALUES (7, 31, ?, 'P2024007', 'Tržba',"
                                   " '2024-03-05', '2024-03-05', ?, ?, 0)"),
                    {c.doklad == Prijem ? 1 : 0, c.suma, c.suma});
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, FaktKnih,"
                               " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK) VALUES (1, ?1, ?1, 1, '2024-03-05', 100, ?2, ?3, ?4, ?5)"),
                {kniha, maDat ? QVariant(kniha) : QVariant(0), maDat ? QVariant(7) : QVariant(0),
                 maDat ? QVariant(0) : QVariant(kniha), maDat ? QVariant(0) : QVariant(7)});
        auto form = formular(kRocna);

        spustit(*form);

        const bool listed = *c.riadok;
        expectProtocol(*form, protokolKontroly(kRocna, {}, listed ? QStringList{QString::fromUtf8(c.riadok)} : QStringList(),
                                               listed ? ciastocne : kUspech));
        EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), !listed);
        EXPECT_EQ(form->ciastocneZauctovane().riadky.size(), listed ? 1 : 0);
    }
}

// An issued invoice of 369.00 posted through its book with -300.00 and
// -69.00 looks posted in full without sign; it is named, in the month's
// check as in the year's, with what is posted, and so is a received one
// posted below zero. Posted at its total (a received credit note with its
// negative amount too), each leaves the check clean.
TEST_F(UzavierkaFormTest, TheCheckNamesAPostingOfTheOppositeSign)
{
    const QList<Riadok> ciastocne{{kProblemy, 1, 1},
                                  {QStringLiteral(" Máte čiastočne zaúčtované doklady!! "), 1, 1},
                                  {kCoDalej, 1, 1},
                                  {kCoDalej2, 1, 1}};
    const struct {
        const char* name;
        int kniha;
        double suma;
        std::vector<double> zapisy; // posted through its book on its own side
        const char* riadok;         // its protocol line; empty: not listed
    } cases[] = {
        {"issued, posted below zero", 51, 369, {-300, -69}, "    FaV   2024000007 05.03.2024   VS7  369.00  -369.00"},
        {"issued, posted at its total", 51, 369, {300, 69}, ""},
        {"received, posted below zero", 50, 120, {-120}, "    FaP   2024000007 05.03.2024   VS7  120.00  -120.00"},
        {"received credit note, posted at its total", 52, -40, {-40}, ""},
        {"issued credit note, posted above zero", 53, -40, {40}, "    DoV   2024000007 05.03.2024   VS7  -40.00  40.00"},
        // A credit note's posted amount is the signed sum of its lines.
        {"issued credit note, a line reversed", 53, -123, {-100, -23, 100},
         "    DoV   2024000007 05.03.2024   VS7  -123.00  -23.00"},
        {"issued credit note, a line reversed and posted again", 53, -123, {-100, -23, 100, -100}, ""},
    };
    for (const QString& title : {kMesacna, kRocna}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((title + QStringLiteral(": ") + QString::fromUtf8(c.name)).toStdString());
            for (const char* t : {"tbUctovDennik", "tbKnihFaktur"})
                db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                   " VarSymb, SumSDph, SumBezDph) VALUES (7, ?, '2024000007', '2024-03-05',"
                                   " '2024-03-05', 'VS7', ?, ?)"),
                    {c.kniha, c.suma, c.suma});
            const bool maDat = c.kniha == 51 || c.kniha == 53;
            int id = 0;
            for (const double ciastka : c.zapisy)
                db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka,"
                                       " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                       " VALUES (?1, ?2, ?2, 1, '2024-03-05', ?3, ?4, ?5, ?6, ?7)"),
                        {++id, c.kniha, ciastka, maDat ? c.kniha : 0, maDat ? 7 : 0, maDat ? 0 : c.kniha,
                         maDat ? 0 : 7});
            auto form = formular(title);

            spustit(*form);

            const bool listed = *c.riadok;
            expectProtocol(*form, protokolKontroly(title, {},
                                                   listed ? QStringList{QString::fromUtf8(c.riadok)} : QStringList(),
                                                   listed ? ciastocne : kUspech));
            EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), !listed);
        }
    }
}

// An invoice paid beyond its total (1,330.00 of 1,230.00) is named by the
// check, the month's and the year's, as the year-progress check names it,
// with what it is paid: its account's balance is off by the excess. Paid
// at its total or in part, it is not; a received one and a credit note
// refunded beyond its total are named as well.
TEST_F(UzavierkaFormTest, TheCheckNamesAnOverpaidInvoice)
{
    const QList<Riadok> preplatene{{kProblemy, 1, 1},
                                   {QStringLiteral(" Máte nadmerne uhradené doklady!! "), 1, 1},
                                   {kCoDalej, 1, 1},
                                   {kCoDalej2, 1, 1}};
    const struct {
        const char* name;
        int kniha;
        double suma;
        std::vector<double> uhrady; // bank payments on its paying side
        const char* riadok;         // its protocol line; empty: not listed
    } cases[] = {
        {"issued, paid beyond its total", 51, 1230, {1230, 100},
         "    FaV   2024000007 05.03.2024   VS7  1230.00  1330.00"},
        {"issued, paid in full", 51, 1230, {1000, 230}, ""},
        {"issued, paid in part", 51, 1230, {1000}, ""},
        {"received, paid beyond its total", 50, 80, {80.01}, "    FaP   2024000007 05.03.2024   VS7  80.00  80.01"},
        {"issued credit note, refunded beyond it", 53, -40, {-50},
         "    DoV   2024000007 05.03.2024   VS7  -40.00  -50.00"},
    };
    for (const QString& title : {kMesacna, kRocna}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((title + QStringLiteral(": ") + QString::fromUtf8(c.name)).toStdString());
            for (const char* t : {"tbUctovDennik", "tbKnihFaktur"})
                db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                   " VarSymb, SumSDph, SumBezDph) VALUES (7, ?, '2024000007', '2024-03-05',"
                                   " '2024-03-05', 'VS7', ?, ?)"),
                    {c.kniha, c.suma, c.suma});
            // Posted at its total through its book.
            const bool vydana = c.kniha == 51 || c.kniha == 53;
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka,"
                                   " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                   " VALUES (1, ?1, ?1, 1, '2024-03-05', ?2, ?3, ?4, ?5, ?6)"),
                    {c.kniha, c.suma, vydana ? c.kniha : 0, vydana ? 7 : 0, vydana ? 0 : c.kniha, vydana ? 0 : 7});
            int id = 1;
            for (const double ciastka : c.uhrady)
                db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka,"
                                       " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                       " VALUES (?1, 2, 0, ?1, '2024-03-06', ?2, ?3, ?4, ?5, ?6)"),
                        {++id, ciastka, vydana ? 0 : c.kniha, vydana ? 0 : 7, vydana ? c.kniha : 0, vydana ? 7 : 0});
            auto form = formular(title);

            spustit(*form);

            const bool listed = *c.riadok;
            expectProtocol(*form, protokolKontroly(title, {}, {}, listed ? preplatene : kUspech, {},
                                                   listed ? QStringList{QString::fromUtf8(c.riadok)} : QStringList()));
            EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), !listed);
        }
    }
}

// At the year's end the check names each mutual offset that its entries
// have not posted in full, with what is left, as it names unposted
// documents: the carry-over takes invoices, not offsets. A month's check
// leaves them out; once posted, the year's check is clean.
TEST_F(UzavierkaFormTest, TheYearCheckNamesOffsetsLeftToPost)
{
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (7, 'Alfa s.r.o.', '11111111')"));
    // Offset ID, number, date, partner; its payable (book 50) and receivable
    // (book 51), each set off for the amount.
    const struct {
        int id;
        const char *cislo, *datum;
        QVariant partner;
        int zavazok, pohladavka;
        double suma;
    } zapocty[] = {
        {1, "Z1", "2024-06-01", 7, 11, 21, 60},
        {2, "Z2", "2024-06-01", 7, 12, 22, 40},
        {3, "Z3", "2024-06-02", QVariant(), 13, 23, 30},
        // Two offsets of one pair, both posted by one entry.
        {4, "Z4", "2024-06-03", 7, 14, 24, 60},
        {5, "Z5", "2024-06-03", 7, 14, 24, 40},
    };
    int riadok = 0;
    for (const auto& z : zapocty) {
        db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {z.id, QString::fromLatin1(z.cislo), z.partner, QString::fromLatin1(z.datum), z.suma, z.suma});
        for (const auto& [kniha, faktura] : {std::pair{50, z.zavazok}, std::pair{51, z.pohladavka}})
            db.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo,"
                                   " Zapocitane) VALUES (?, ?, ?, ?, ?)"),
                    {++riadok, z.id, faktura, kniha, z.suma});
    }
    // A set-off entry of a bank journal posting part of an offset.
    int zapis = 0;
    const auto zauctovat = [&](int zapocet, int zavazok, int pohladavka, double ciastka) {
        ++zapis;
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, FaktKnih,"
                               " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, VzajomZapoc_FK)"
                               " VALUES (?, 2, 2, ?, '2024-06-05', ?, 50, ?, 51, ?, ?)"),
                {zapis, zapis, ciastka, zavazok, pohladavka, zapocet});
    };
    zauctovat(1, 11, 21, 60);
    zauctovat(2, 12, 22, 15);
    zauctovat(4, 14, 24, 100);

    {
        auto form = formular(kRocna);
        spustit(*form);
        expectProtocol(*form, protokolKontroly(kRocna, {}, {},
                                               kZapoctyProblem,
                                               {QStringLiteral("    Z2 01.06.2024   Alfa s.r.o.  25.00"),
                                                QStringLiteral("    Z3 02.06.2024     30.00")}));
        EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
        form->BitBtn_Ulozit->click();
        form.reset();
        EXPECT_EQ(TFUzavierka::getVysledokKontroly(), uzavierka::VysledokKontroly::SProblemami);
    }
    {
        auto form = formular(kMesacna);
        spustit(*form);
        expectProtocol(*form, protokolKontroly(kMesacna, {}, {}, kUspech));
    }

    zauctovat(2, 12, 22, 25);
    zauctovat(3, 13, 23, 30);
    auto form = formular(kRocna);
    spustit(*form);
    expectProtocol(*form, protokolKontroly(kRocna, {}, {}, kUspech));
    EXPECT_TRUE(TFUzavierka::getZavierkaUspesna());
}

// The carry-over takes no advance invoice: at the year's end the check names
// each one still owed on (nothing or a part paid) by its own list's mark,
// with what is paid, and says what becomes of it in the next year, issuing
// nothing in the closed one. Paid in full, cancelled or of 0.00, it is not
// named, nor is an invoice the carry-over takes; a month's check names none.
TEST_F(UzavierkaFormTest, TheYearCheckNamesAdvanceInvoicesLeftBehind)
{
    const struct {
        int id;
        double suma;
        int zalohova, storno;
        double zaplatene; // paid through the bank
    } faktury[] = {
        {1, 500, 1, 0, 0},   // unpaid
        {2, 300, 1, 0, 120}, // paid in part
        {3, 200, 1, 0, 200}, // paid
        {4, 400, 1, 1, 0},   // cancelled
        {5, 0, 1, 0, 0},     // of 0.00
        {6, 246, 0, 0, 0},   // an invoice: carried
    };
    int zapis = 0;
    for (const auto& f : faktury) {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                               " VarSymb, SumSDph, SumBezDph, Zalohova, Storno)"
                               " VALUES (?1, 51, ?2, '2024-11-05', '2024-11-05', ?3, ?4, ?4, ?5, ?6)"),
                {f.id, QStringLiteral("20240000%1").arg(f.id, 2, 10, QLatin1Char('0')), QStringLiteral("VS%1").arg(f.id),
                 f.suma, f.zalohova, f.storno});
        if (!f.zalohova)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka,"
                                   " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                   " VALUES (?1, 51, 51, ?1, '2024-11-05', ?2, 51, ?3, 0, 0)"),
                    {++zapis, f.suma, f.id});
        if (f.zaplatene != 0)
            db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka,"
                                   " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                   " VALUES (?1, 2, 0, ?1, '2024-11-20', ?2, 0, 0, 51, ?3)"),
                    {++zapis, f.zaplatene, f.id});
    }
    const QList<Riadok> zalohoveProblem{{kProblemy, 1, 1},
                                        {QStringLiteral(" Máte neuhradené zálohové faktúry!! "), 1, 1},
                                        {QStringLiteral(" Zálohové faktúry nie sú daňové doklady a do ďalšieho"
                                                        " roka sa neprenášajú."),
                                         1, 1},
                                        {QStringLiteral(" Zálohu, ktorú odberateľ zaplatí neskôr, zaúčtujte v ďalšom"
                                                        " roku na účet 324 (Prijaté preddavky)."),
                                         1, 1},
                                        {QStringLiteral(" Faktúru vystavte v ďalšom roku, keď sa plnenie dodá, s"
                                                        " dátumom jeho dodania,"),
                                         1, 1},
                                        {QStringLiteral(" a zálohu na ňu započítajte zápisom MáDať 324, Dal 311 s jej"
                                                        " variabilným symbolom."),
                                         1, 1},
                                        {kCoDalej, 1, 1},
                                        {kCoDalej2, 1, 1}};
    {
        auto form = formular(kRocna);
        spustit(*form);
        expectProtocol(*form, protokolKontroly(kRocna, {}, {}, zalohoveProblem, {}, {},
                                               {QStringLiteral("    FaZ   2024000001 05.11.2024   VS1  500.00  0.00"),
                                                QStringLiteral("    FaZ   2024000002 05.11.2024   VS2  300.00  120.00")}));
        EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
    }
    {
        auto form = formular(kMesacna);
        spustit(*form);
        expectProtocol(*form, protokolKontroly(kMesacna, {}, {}, kUspech));
    }

    // Turned into their final invoices ("Vystaviť VF") and posted, they are
    // the carry-over's: the check is clean.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Zalohova = 0 WHERE ID IN (1, 2)"));
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, FaktKnih,"
                           " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK) VALUES (101, 51, 51, 101, '2024-12-01', 500, 51, 1, 0, 0),"
                           " (102, 51, 51, 102, '2024-12-01', 300, 51, 2, 0, 0)"));
    auto form = formular(kRocna);
    spustit(*form);
    expectProtocol(*form, protokolKontroly(kRocna, {}, {}, kUspech));
    EXPECT_TRUE(TFUzavierka::getZavierkaUspesna());
}

// An older file whose start-up could not record which entries post which
// offset: the year check makes the record before it judges the offsets. The
// file cannot tell that its set-off came after the offset: it stays one of
// its own and the offset is left whole to post.
TEST_F(UzavierkaFormTest, TheYearCheckOfAnOlderFileRecordsThePostingsFirst)
{
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, Datum, SumPoh, SumZav)"
                           " VALUES (1, 'Z1', '2024-06-01', 50, 50)"));
    db.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                           " VALUES (1, 1, 11, 50, 50), (2, 1, 21, 51, 50)"));
    for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                            "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del", "DROP INDEX ix_tbUctovDennik_VzajomZapoc_FK",
                            "ALTER TABLE tbUctovDennik DROP COLUMN VzajomZapoc_FK"})
        db.exec(QString::fromLatin1(sql));
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Cislo, Datum, Ciastka, FaktKnih,"
                           " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, ModifyDate)"
                           " VALUES (1, 2, 2, 1, '2024-06-05', 20, 50, 11, 51, 21, '2024-06-05 10:00:00.000')"));
    auto form = formular(kRocna);
    spustit(*form);
    expectProtocol(*form, protokolKontroly(kRocna, {}, {},
                                           kZapoctyProblem,
                                           {QStringLiteral("    Z1 01.06.2024     50.00")}));
    EXPECT_TRUE(db.value(QStringLiteral("SELECT VzajomZapoc_FK FROM tbUctovDennik WHERE ID = 1")).isNull());
}

// The year check makes the closing accounts the chart lacks, once; a budget
// row left without its chart row is used again.
TEST_F(UzavierkaFormTest, TheYearCheckCreatesTheMissingClosingAccountsOnce)
{
    ucet(QStringLiteral("701"), QStringLiteral("U"));
    // 710/000 is in the budget list without its chart row.
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (900, '710', '000')"));
    const QStringList expected{"431/000 Výsledok hospodárenia v schvaľovaní P", "701/000 Účet 701 U",
                               "702/000 Konečný účet súvahový U", "710/000 Účet ziskov a strát U"};

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        auto form = formular(kRocna);
        spustit(*form);
        EXPECT_EQ(zaverecneUcty(), expected);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbRozpocUcty WHERE SyntUcet IN "
                                          "('431', '701', '702', '710')"))
                      .toInt(),
                  4);
        EXPECT_EQ(db.value(QStringLiteral("SELECT RozpUct_FK FROM tbUctOsnova WHERE NazovPolozky = ?"),
                           {QStringLiteral("Účet ziskov a strát")})
                      .toInt(),
                  900);
        EXPECT_EQ(form->RE_LegendaZavierke->lines().first(), kRocna);
        EXPECT_TRUE(TFUzavierka::getZavierkaUspesna());
    }
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
}

// The balance of the books at the year's end: a difference that rounds to
// 0.00 passes; a cent either way fails, and a failed check writes its lines,
// makes no lists and cannot be continued.
TEST_F(UzavierkaFormTest, TheYearCheckToleratesLessThanHalfACent)
{
    const struct {
        const char* name;
        double maDat;
        double dal;
        bool passes;
        QString md, d, rozdiel;
    } cases[] = {
        {"balanced", 100, 100, true, {}, {}, {}},
        {"debit excess 0.004", 100.004, 100, true, {}, {}, {}},
        {"credit excess 0.004", 100, 100.004, true, {}, {}, {}},
        {"debit excess 0.01", 100.01, 100, false, "100.01", "100", "0.0100000000000051"},
        {"credit excess 0.01", 100, 100.01, false, "100", "100.01", "-0.0100000000000051"},
        {"credit excess 0.015", 100, 100.015, false, "100", "100.02", "-0.019999999999996"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        ucet(QStringLiteral("211"), QStringLiteral("A"), c.maDat);
        ucet(QStringLiteral("411"), QStringLiteral("P"), 0, c.dal);
        auto form = formular(kRocna);

        spustit(*form);

        emit form->la1->aboutToShow();
        EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), c.passes);
        EXPECT_EQ(form->BitBtn_Ulozit->isEnabled(), c.passes);
        EXPECT_EQ(form->Nezatovane1->isEnabled(), c.passes);
        EXPECT_EQ(form->Provan1->isEnabled(), c.passes);
        EXPECT_TRUE(form->Spusti1->isEnabled());
        if (c.passes) {
            expectProtocol(*form, protokolKontroly(kRocna, {}, {}, kUspech));
            continue;
        }
        expectProtocol(*form,
                       QList<Riadok>{
                           {kNeuspesna, 1, 1},
                           {kNeuspesna + QStringLiteral(" Chyba! Sumarizácia strana (MáDať)\": ") + c.md
                                + QStringLiteral("!!!"),
                            1, 1},
                           {QStringLiteral(" Chyba! Sumarizácia strana (Dal)\": ") + c.d + QStringLiteral("!!!"), 1, 1},
                           {QStringLiteral(" Chyba! (MáDať)-(Dal)\": ") + c.rozdiel + QStringLiteral("!!!"), 1, 1},
                           {QStringLiteral(" Chyba! Nie je dodržaná podvojnosť!!!"), 1, 1}}
                           + koniec());
        EXPECT_FALSE(form->nezauctovane().otvoreny);
        EXPECT_FALSE(form->ciastocneZauctovane().otvoreny);
        // The columns are computed all the same.
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT MaDat12 FROM tbUctOsnova WHERE ID = 1")).toDouble(),
                         c.maDat);
    }
}

// A second "Spustiť" while a pass runs does nothing: one pass's lines. A
// later start runs a new pass whose lines follow "Koniec".
TEST_F(UzavierkaFormTest, SpustitTwiceRunsOnePass)
{
    auto form = formular(kMesacna);
    form->Spusti1->trigger();
    EXPECT_FALSE(form->Spusti1->isEnabled());
    form->Spusti1->trigger();
    form->startThread();
    form->waitForPass();

    const QList<Riadok> jeden = protokolKontroly(kMesacna, {}, {}, kUspech);
    expectProtocol(*form, jeden);

    spustit(*form);
    expectProtocol(*form, jeden + jeden);
}

// Closing the form or freeing it while a pass runs waits for the pass's end:
// the protocol is complete and the verdict is the pass's unless the user
// cancelled.
TEST_F(UzavierkaFormTest, ClosingWaitsForTheRunningPass)
{
    enum class Koniec { Escape, Prerusit, Uvolnit };
    const struct {
        const char* name;
        Koniec koniec;
        bool verdikt;
    } cases[] = {
        {"Escape", Koniec::Escape, true},
        {"cancel", Koniec::Prerusit, false},
        {"freed", Koniec::Uvolnit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = formular(kMesacna);
        QStringList lines;
        QObject::connect(form.get(), &QDialog::finished, form.get(),
                         [&lines, view = form->RE_LegendaZavierke] { lines = view->lines(); });
        form->Spusti1->trigger();
        // The pass waits for its first line, which only this thread can write.
        ASSERT_TRUE(form->passRunning());
        switch (c.koniec) {
        case Koniec::Escape:
            testsupport::pressKey(form.get(), Qt::Key_Escape);
            break;
        case Koniec::Prerusit:
            form->BitBtn_Cancel->click();
            break;
        case Koniec::Uvolnit:
            form.reset();
            break;
        }
        if (form) {
            EXPECT_FALSE(form->passRunning());
            EXPECT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("Koniec"));
        }
        form.reset();
        EXPECT_EQ(TFUzavierka::getZavierkaUspesna(), c.verdikt);
    }
}

// A pass that fails (here its table is gone) shows the failure, writes it to
// the error log and stops its protocol there, without the dots; the check
// can be started again.
TEST_F(UzavierkaFormTest, AFailingPassShowsTheErrorAndStopsTheProtocol)
{
    db.exec(QStringLiteral("DROP TABLE tbPokladna"));
    auto form = formular(kMesacna);

    spustit(*form);

    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().kind, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(shown.front().text.contains(QStringLiteral("tbPokladna"))) << shown.front().text.toStdString();
    const QString log = QString::fromUtf8(readAll(QStringLiteral("ErrorLogFile.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("tbPokladna"))) << log.toStdString();

    const QStringList lines = form->RE_LegendaZavierke->lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), kHlavicka);
    EXPECT_FALSE(lines.contains(QStringLiteral("Koniec")));
    EXPECT_FALSE(form->RE_LegendaZavierke->isAnimating());
    EXPECT_FALSE(form->BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(form->Spusti1->isEnabled());
    EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
}

// Another user's write outlasts the wait of the year check: the box says so
// in a sentence of its own, no engine text, trail or code; nothing is
// written, and once the other user is done the check runs.
TEST_F(UzavierkaFormTest, TheYearCheckWaitingForAnotherUsersWriteSaysSo)
{
    auto form = formular(kRocna);
    db.exec(QStringLiteral("PRAGMA busy_timeout = 20"));
    {
        db::Connection iny(db.conn().path(), db::OpenMode::ReadWrite);
        iny.exec(QStringLiteral("BEGIN IMMEDIATE"));
        spustit(*form);
        iny.exec(QStringLiteral("ROLLBACK"));
    }
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::Connection::busyTimeoutMs()));
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("ErrorBox: ") + db::busyMessage()});
    EXPECT_TRUE(zaverecneUcty().isEmpty());
    EXPECT_FALSE(TFUzavierka::getZavierkaUspesna());
    EXPECT_TRUE(form->Spusti1->isEnabled());

    spustit(*form);
    EXPECT_TRUE(db.takeShownKinds().isEmpty());
    EXPECT_EQ(zaverecneUcty().size(), 4);
    EXPECT_TRUE(TFUzavierka::getZavierkaUspesna());
}

// ---- the prints ------------------------------------------------------------------------

class UzavierkaTlacTest : public UzavierkaFormTest {
protected:
    void SetUp() override
    {
        for (const QString& file : {QStringLiteral("FastReport.ini"), QStringLiteral("NezauctovanyDennik.xml"),
                                    QStringLiteral("CiastocnezauctovanyDennik.xml")}) {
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

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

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

// Both templates are in the catalogue and read as templates.
TEST_F(UzavierkaTlacTest, TheTemplatesAreInTheCatalogue)
{
    for (const char* key : {"NezauctovanyDennik", "CiastocnezauctovanyDennik"}) {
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

// "Nezaúčtované" previews the list of the pass with the organisation, the
// period, the pass's start and the count; the template is copied to the
// working folder. "Čiastočne zaúč." previews its empty list.
TEST_F(UzavierkaTlacTest, TheListsArePreviewed)
{
    prijemka(QStringLiteral("P2024001"), QStringLiteral("2024-01-15"), 1234.5);
    prijemka(QStringLiteral("P2024002"), QStringLiteral("2024-01-20"), 10);
    auto form = formular(kMesacna);
    spustit(*form);
    const QString start = form->RE_LegendaZavierke->lines().at(2).mid(QStringLiteral("Bola spustená:").size());
    db.takeShown();

    QString titulok;
    QStringList texty;
    zachytNahlad(titulok, texty);
    form->Nezatovane1->trigger();

    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(titulok, QStringLiteral("Náhľad - Nezaúčtované doklady"));
    const QStringList expected{"Nezaúčtované doklady",
                               "Firma s.r.o.",
                               "Nitra",
                               "Obdobie: 1 2024",
                               QStringLiteral("Kontrola: %1 %2").arg(start.mid(9), start.left(8)),
                               "P01",
                               "P2024001",
                               "15.01.2024",
                               "1 234,50",
                               "P2024002",
                               "20.01.2024",
                               "10,00",
                               "Počet dokladov: 2",
                               // The footer every print carries.
                               "Tlačené s programom: Pavena"};
    for (const QString& t : expected)
        EXPECT_TRUE(texty.contains(t)) << t.toStdString() << " in\n" << texty.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(db.folder().filePath(QStringLiteral("Reporty/NezauctovanyDennik.xml"))));

    titulok.clear();
    texty.clear();
    zachytNahlad(titulok, texty);
    form->Provan1->trigger();
    EXPECT_EQ(db.takeShownKinds(), QStringList{QStringLiteral("preview")});
    EXPECT_EQ(titulok, QStringLiteral("Náhľad - Čiastočne zaúčtované doklady"));
    EXPECT_TRUE(texty.contains(QStringLiteral("Počet dokladov: 0"))) << texty.join('\n').toStdString();
    EXPECT_TRUE(texty.contains(QStringLiteral("Tlačené s programom: Pavena"))) << texty.join('\n').toStdString();
    EXPECT_FALSE(texty.contains(QStringLiteral("P2024001")));
}

// A print that cannot be prepared is shown in the error box; the form stays
// open with its lists.
TEST_F(UzavierkaTlacTest, AFailingPrintIsShownAndTheFormStays)
{
    QFile::remove(db.folder().filePath(QStringLiteral("DefReporty/NezauctovanyDennik.xml")));
    auto form = formular(kMesacna);
    testsupport::showActive(form.get());
    spustit(*form);
    db.takeShown();

    form->Nezatovane1->trigger();

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("ErrorBox: "))) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("NezauctovanyDennik.xml"))) << shown.front().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->nezauctovane().otvoreny);
}

} // namespace
