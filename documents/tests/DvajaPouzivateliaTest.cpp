// Two users save documents into one year database at the same time, each
// from a process of its own (doklad_saver), through the program's editors
// and the invoice import: every number is stored once, no document is lost,
// and every save refused for a number the other user took meanwhile was
// told and saved with the number proposed.
#include "AutoFaktTestSupport.h"
#include "FormTestFixture.h"
#include "WaitLimit.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Vysledok {
    int exitCode = -1;
    QHash<int, QString> ulozene; // document i -> its number
    int odmietnute = 0;
    QStringList chyby;
};

class DvajaPouzivateliaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2024, 2025);
        autofakttest::pripravitRok(db, QStringLiteral("0000000001"));
        db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '0000000001', SoZaUctovanim = 0"));
        db.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Cislovanie = '0000000001', SoZaUctovanim = 0"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Obec, IsPlatDph)"
                               " VALUES (7, 'Odberateľ s.r.o.', '11223344', 'Nitra', 1)"));
    }
    void TearDown() override { master_.reset(); }

    void spustit(QProcess& p, const char* druh, int pocet, const QString& marker)
    {
        p.start(QStringLiteral(DOKLAD_SAVER_PATH),
                {db.conn().path(), db.folder().filePath(QStringLiteral("Master.add")), QString::fromLatin1(druh),
                 QString::number(pocet), marker});
        ASSERT_TRUE(p.waitForStarted(testsupport::kWaitLimitMs)) << p.errorString().toStdString();
    }

    static Vysledok zozbierat(QProcess& p)
    {
        Vysledok r;
        EXPECT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs)) << "the second user did not finish";
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        for (const QString& riadok :
             QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList casti = riadok.split(QLatin1Char(' '));
            if (casti.value(0) == QLatin1String("saved") && casti.size() == 4)
                r.ulozene.insert(casti[1].toInt(), casti[2]);
            else if (casti.value(0) == QLatin1String("refused") && casti.size() == 4 && casti[2] != casti[3])
                ++r.odmietnute;
            else
                r.chyby << riadok;
        }
        // Qt's notes about the environment are no failure of the save.
        for (const QString& riadok :
             QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!riadok.startsWith(QLatin1String("QStandardPaths:")))
                r.chyby << riadok;
        return r;
    }

    // Each user's documents are all there under the numbers they were told,
    // with their own descriptions, and no number is stored twice.
    void overit(const QList<std::pair<QString, Vysledok>>& pouzivatelia, const QString& tabulka,
                const QString& popis, const QString& podmienka, int spolu)
    {
        QSet<QString> cisla;
        for (const auto& [marker, r] : pouzivatelia) {
            SCOPED_TRACE(marker.toStdString());
            EXPECT_EQ(r.exitCode, 0) << r.chyby.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(r.chyby.isEmpty()) << r.chyby.join(QLatin1Char('\n')).toStdString();
            for (auto it = r.ulozene.constBegin(); it != r.ulozene.constEnd(); ++it) {
                EXPECT_EQ(db.value(QStringLiteral("SELECT %1 FROM %2 WHERE Cislo = ? AND %3").arg(popis, tabulka,
                                                                                                  podmienka),
                                   {it.value()})
                              .toString(),
                          QStringLiteral("%1-%2").arg(marker).arg(it.key()));
                cisla.insert(it.value());
            }
        }
        EXPECT_EQ(cisla.size(), spolu);
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabulka, podmienka)).toInt(), spolu);
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(DISTINCT Cislo) FROM %1 WHERE %2").arg(tabulka, podmienka))
                      .toInt(),
                  spolu);
    }

    std::unique_ptr<testsupport::MasterYears> master_;
};

// Two users issue invoices of book 51 one after another in their editors.
TEST_F(DvajaPouzivateliaTest, TwoUsersIssuingInvoicesGetANumberEach)
{
    constexpr int kFaktur = 100;
    QProcess a, b;
    spustit(a, "faktura", kFaktur, QStringLiteral("A"));
    spustit(b, "faktura", kFaktur, QStringLiteral("B"));
    const Vysledok ra = zozbierat(a);
    const Vysledok rb = zozbierat(b);
    EXPECT_EQ(ra.ulozene.size(), kFaktur);
    EXPECT_EQ(rb.ulozene.size(), kFaktur);
    overit({{QStringLiteral("A"), ra}, {QStringLiteral("B"), rb}}, QStringLiteral("tbKnihFaktur"),
           QStringLiteral("Popis"), QStringLiteral("DennikCislo = 51"), 2 * kFaktur);
    // The series stands past the last number given.
    EXPECT_EQ(db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = 51")).toString(),
              QStringLiteral("%1").arg(2 * kFaktur + 1, 10, 10, QLatin1Char('0')));
    RecordProperty("refused", ra.odmietnute + rb.odmietnute);
}

// The invoice import runs while a user issues invoices in the editor: the
// import takes each number in its invoice's own transaction and is never
// refused; the user is refused and told only for a number the import took.
TEST_F(DvajaPouzivateliaTest, TheImportAndAnIssuingUserGetANumberEach)
{
    constexpr int kImport = 300;
    constexpr int kEditor = 40;
    QProcess import, editor;
    spustit(import, "import", kImport, QStringLiteral("I"));
    spustit(editor, "faktura", kEditor, QStringLiteral("E"));
    const Vysledok ri = zozbierat(import);
    const Vysledok re = zozbierat(editor);
    EXPECT_EQ(ri.ulozene.size(), kImport);
    EXPECT_EQ(ri.odmietnute, 0);
    EXPECT_EQ(re.ulozene.size(), kEditor);
    // The import writes its marker above the lines, the editor its own into the description.
    overit({{QStringLiteral("I"), ri}}, QStringLiteral("tbKnihFaktur"), QStringLiteral("HoreText"),
           QStringLiteral("DennikCislo = 51 AND HoreText LIKE 'I-%'"), kImport);
    overit({{QStringLiteral("E"), re}}, QStringLiteral("tbKnihFaktur"), QStringLiteral("Popis"),
           QStringLiteral("DennikCislo = 51 AND Popis LIKE 'E-%'"), kEditor);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(DISTINCT Cislo) FROM tbKnihFaktur WHERE DennikCislo = 51")).toInt(),
              kImport + kEditor);
    RecordProperty("refused", re.odmietnute);
    // Each imported invoice has its two journal entries, under its own symbol.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbUctovDennik u JOIN tbKnihFaktur f ON f.ID = u.Fakt_FK"
                                      " AND u.FaktKnih = 51 AND f.VarSymb = u.VarSymb WHERE f.HoreText LIKE 'I-%'"))
                  .toInt(),
              2 * kImport);
}

// An import killed halfway leaves the invoices it finished whole (each with
// its line, VAT row and two journal entries) and the book's series past the
// last of them, so that the next run takes no number twice.
TEST_F(DvajaPouzivateliaTest, AnImportKilledHalfwayLeavesWholeInvoicesAndItsSeries)
{
    QProcess import;
    spustit(import, "import", 300, QStringLiteral("I"));
    QByteArray vystup;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        vystup += import.readAllStandardOutput();
        return vystup.count("saved ") >= 20 || import.state() == QProcess::NotRunning;
    }));
    import.kill();
    ASSERT_TRUE(import.waitForFinished(testsupport::kWaitLimitMs));
    const int faktur = db.value(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")).toInt();
    EXPECT_GE(faktur, 20);
    EXPECT_LT(faktur, 300);
    EXPECT_EQ(db.value(QStringLiteral(
                           "SELECT count(*) FROM tbKnihFaktur f WHERE"
                           " (SELECT count(*) FROM tbJednotkyPreRozpis j WHERE j.FakturaID_FK = f.ID) <> 1"
                           " OR (SELECT count(*) FROM tbRozpisDPH r WHERE r.TableID = 51 AND r.TableInID = f.ID) <> 1"
                           " OR (SELECT count(*) FROM tbUctovDennik u WHERE u.Fakt_FK = f.ID AND u.FaktKnih = 51) <> 2"))
                  .toInt(),
              0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = 51")).toString(),
              QStringLiteral("%1").arg(faktur + 1, 10, 10, QLatin1Char('0')));

    QProcess dalsi;
    spustit(dalsi, "import", 10, QStringLiteral("J"));
    const Vysledok r = zozbierat(dalsi);
    EXPECT_EQ(r.ulozene.size(), 10) << r.chyby.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(DISTINCT Cislo) FROM tbKnihFaktur")).toInt(), faktur + 10);
}

// Two cashiers of one desk save their receipts at the same time.
TEST_F(DvajaPouzivateliaTest, TwoCashiersOfOneDeskGetANumberEach)
{
    constexpr int kDokladov = 60;
    QProcess a, b;
    spustit(a, "pokladna", kDokladov, QStringLiteral("A"));
    spustit(b, "pokladna", kDokladov, QStringLiteral("B"));
    const Vysledok ra = zozbierat(a);
    const Vysledok rb = zozbierat(b);
    EXPECT_EQ(ra.ulozene.size(), kDokladov);
    EXPECT_EQ(rb.ulozene.size(), kDokladov);
    overit({{QStringLiteral("A"), ra}, {QStringLiteral("B"), rb}}, QStringLiteral("tbPokladna"),
           QStringLiteral("Ucel"), QStringLiteral("DennikCislo = 31"), 2 * kDokladov);
    RecordProperty("refused", ra.odmietnute + rb.odmietnute);
}

} // namespace
