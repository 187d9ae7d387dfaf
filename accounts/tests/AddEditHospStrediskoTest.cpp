// The cost-centre editor: a new row gets the next ID inside its insert, the
// code is unique and stays as it is once journal entries carry it, and
// values with apostrophes are bound, never written into the SQL.
#include "TFAddEditHospStredisko.h"

#include "FormTestFixture.h"
#include "FormTexts.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class AddEditHospStrediskoTest : public testsupport::FormTest {
protected:
    void seed(int id, const QString& kod, const QString& nazov)
    {
        db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (?, ?, ?)"), {id, kod, nazov});
    }
    void journalEntryWith(const QString& hs)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, HS) VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 "
                               "FROM tbUctovDennik), ?)"),
                {hs});
    }

    // "ID Kod Nazov" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbHospStred ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3").arg(r["ID"].toString(), r["Kod"].toString(), r["Nazov"].toString());
        return out;
    }

    static QString duplicateMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7)
            + QStringLiteral("!! Kód riešenia:001");
    }

    // Fills the boxes and presses "Uložiť"; true when the dialog closed.
    static bool typeAndSave(TFAddEditHospStredisko& d, const QString& kod, const QString& nazov)
    {
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.Edit_Kod->setText(kod);
        d.Edit_Nazov->setText(nazov);
        d.BitBtn_Ulozit->click();
        return closed;
    }
};

TEST_F(AddEditHospStrediskoTest, ANewCostCentreInAnEmptyTableGetsId1)
{
    TFAddEditHospStredisko d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Hospodárske stredisko - Editácia"));
    d.insert(-1);
    // A new cost centre counts as changed from the start.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    testsupport::answerDialog({{"Edit_Kod", "001"}, {"Edit_Nazov", "Správa"}}, "BitBtn_Ulozit");
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_TRUE(d.isSaved());
    EXPECT_EQ(stored(), QStringList{"1 001 Správa"});
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());

    TFAddEditHospStredisko second;
    second.insert(-1);
    EXPECT_TRUE(typeAndSave(second, QStringLiteral("002"), QStringLiteral("Sklad")));
    EXPECT_EQ(stored(), (QStringList{"1 001 Správa", "2 002 Sklad"}));
}

TEST_F(AddEditHospStrediskoTest, TheCodeTakesThreeCharacters)
{
    TFAddEditHospStredisko d;
    d.insert(-1);
    d.Edit_Kod->insert(QStringLiteral("12345"));
    EXPECT_EQ(d.Edit_Kod->text(), QStringLiteral("123"));
    EXPECT_EQ(d.Edit_Nazov->maxLength(), 60);
}

// The code of another cost centre is refused, the cost centre's own code
// and a fresh one pass; an empty code or name is refused.
TEST_F(AddEditHospStrediskoTest, TheCodeIsUniqueAndBothBoxesAreRequired)
{
    seed(1, QStringLiteral("001"), QStringLiteral("Správa"));
    seed(2, QStringLiteral("002"), QStringLiteral("Sklad"));
    const QString requiredMessage =
        QStringLiteral("ErrorBox: ") + ui::formTexts().errorText(1) + QStringLiteral("!! Kód riešenia:001");
    struct Case {
        const char* name;
        int id; // -1 a new cost centre
        QString kod;
        QString nazov;
        QString message; // empty: saved
    };
    const Case cases[] = {
        {"new with another's code", -1, QStringLiteral("001"), QStringLiteral("Iné"), duplicateMessage()},
        {"edit to another's code", 2, QStringLiteral("001"), QStringLiteral("Sklad"), duplicateMessage()},
        {"empty code", -1, QString(), QStringLiteral("Iné"), duplicateMessage()},
        {"empty name", -1, QStringLiteral("009"), QString(), requiredMessage},
        {"edit keeping its code", 2, QStringLiteral("002"), QStringLiteral("Sklad a expedícia"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = stored();
        TFAddEditHospStredisko d;
        if (c.id == -1)
            d.insert(-1);
        else
            d.edit(c.id, db.value(QStringLiteral("SELECT Kod FROM tbHospStred WHERE ID = ?"), {c.id}).toString(),
                   db.value(QStringLiteral("SELECT Nazov FROM tbHospStred WHERE ID = ?"), {c.id}).toString());
        const bool closed = typeAndSave(d, c.kod, c.nazov);
        const QStringList shown = db.takeShown().filter(QStringLiteral("ErrorBox"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(closed);
            EXPECT_EQ(stored().at(c.id - 1), QStringLiteral("%1 %2 %3").arg(c.id).arg(c.kod, c.nazov));
        } else {
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_FALSE(closed);
            EXPECT_FALSE(d.isSaved());
            EXPECT_EQ(stored(), before);
        }
    }
}

// Leaving the code box checks it once the focus has moved, and the focus
// comes back to the refused code.
TEST_F(AddEditHospStrediskoTest, LeavingTheCodeBoxChecksIt)
{
    seed(1, QStringLiteral("001"), QStringLiteral("Správa"));
    TFAddEditHospStredisko d;
    d.insert(-1);
    d.show();
    QApplication::setActiveWindow(&d);
    d.Edit_Kod->setFocus(Qt::TabFocusReason);
    d.Edit_Kod->setText(QStringLiteral("001"));
    testsupport::pressKey(d.Edit_Kod, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(db.takeShown(), QStringList{duplicateMessage()});
    EXPECT_TRUE(d.Edit_Kod->hasFocus());
    EXPECT_EQ(d.Edit_Kod->state(), ui::FieldEdit::State::Failed);

    d.Edit_Kod->setText(QStringLiteral("003"));
    testsupport::pressKey(d.Edit_Kod, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_TRUE(d.Edit_Nazov->hasFocus());
    EXPECT_EQ(d.Edit_Kod->state(), ui::FieldEdit::State::Normal);
}

TEST_F(AddEditHospStrediskoTest, ACodeThatJournalEntriesCarryCannotBeChanged)
{
    seed(1, QStringLiteral("001"), QStringLiteral("Správa"));
    seed(2, QStringLiteral("002"), QStringLiteral("Sklad"));
    journalEntryWith(QStringLiteral("001"));

    TFAddEditHospStredisko used;
    used.edit(1, QStringLiteral("001"), QStringLiteral("Správa"));
    EXPECT_FALSE(used.Edit_Kod->isEnabled());
    EXPECT_FALSE(used.BitBtn_Ulozit->isEnabled());
    // The name still can.
    EXPECT_TRUE(typeAndSave(used, QStringLiteral("001"), QStringLiteral("Správa podniku")));
    EXPECT_EQ(stored().at(0), QStringLiteral("1 001 Správa podniku"));

    TFAddEditHospStredisko free;
    free.edit(2, QStringLiteral("002"), QStringLiteral("Sklad"));
    EXPECT_TRUE(free.Edit_Kod->isEnabled());
}

TEST_F(AddEditHospStrediskoTest, ApostrophesInCodeAndNameAreSavedAndMatched)
{
    TFAddEditHospStredisko d;
    d.insert(-1);
    EXPECT_TRUE(typeAndSave(d, QStringLiteral("A'B"), QStringLiteral("L'Oréal a syn")));
    EXPECT_EQ(stored(), QStringList{"1 A'B L'Oréal a syn"});

    // The same code again is found as taken.
    TFAddEditHospStredisko again;
    again.insert(-1);
    EXPECT_FALSE(typeAndSave(again, QStringLiteral("A'B"), QStringLiteral("Iné")));
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("ErrorBox")), QStringList{duplicateMessage()});

    // Journal entries with that code are found too.
    journalEntryWith(QStringLiteral("A'B"));
    TFAddEditHospStredisko used;
    used.edit(1, QStringLiteral("A'B"), QStringLiteral("L'Oréal a syn"));
    EXPECT_FALSE(used.Edit_Kod->isEnabled());
}

// An edit saves over its own row only: a row deleted meanwhile is not made
// again, the failure is shown and the dialog stays open.
TEST_F(AddEditHospStrediskoTest, AnEditOfAVanishedRowFailsAndStaysOpen)
{
    TFAddEditHospStredisko d;
    d.edit(5, QStringLiteral("005"), QStringLiteral("Predajňa"));
    EXPECT_FALSE(typeAndSave(d, QStringLiteral("005"), QStringLiteral("Predajňa 2")));
    const QStringList shown = db.takeShown().filter(QStringLiteral("ErrorBox"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("TFAddEditHospStredisko.ulozitUdaje>> ")));
    EXPECT_TRUE(shown.at(0).endsWith(QStringLiteral("Kód riešenia:???")));
    EXPECT_FALSE(d.isSaved());
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
