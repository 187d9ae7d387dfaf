// The item kinds: the list opened from the menu and as the invoice line's
// picker, the editor's uniqueness check, the merge of changed kinds by their
// change stamp, and failures raised as the plain (unlogged) exception.
#include "TFAddEditDruh.h"
#include "TFCiselnikDruh.h"

#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "PlatformErrors.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

class CiselnikDruhTest : public testsupport::FormTest {
protected:
    // The order of the list (by the kind) is not the order of the IDs.
    void SetUp() override
    {
        db.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh) VALUES (1, 'Strom'), (2, 'Kvet'), (3, 'Auto')"));
    }

    // "ID Druh" of the stored kinds, by ID.
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID, Druh FROM tbDruh ORDER BY ID")))
            out << r["ID"].toString() + QLatin1Char(' ') + r["Druh"].toString();
        return out;
    }

    // "ID Druh" of the list, in its order.
    static QStringList listed(const TFCiselnikDruh& form)
    {
        const QStringList ids = columnTexts(form.grid(), "ID");
        const QStringList kinds = columnTexts(form.grid(), "Druh");
        QStringList out;
        for (int i = 0; i < ids.size(); ++i)
            out << ids[i] + QLatin1Char(' ') + kinds[i];
        return out;
    }

    static QString errorMessage(int text)
    {
        return QStringLiteral("ErrorBox: Druh: ") + ui::formTexts().errorText(text) + QStringLiteral("!! Kód riešenia:001");
    }

    bool errorLogExists() const { return QFile::exists(db.folder().filePath("ErrorLogFile.log")); }
};

// As the main menu opens it: a plain list with the last row current, where
// a double click edits; Esc closes it.
TEST_F(CiselnikDruhTest, TheMenuOpensAPlainListWhereADoubleClickEdits)
{
    TFCiselnikDruh form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Druh"));
    EXPECT_EQ(form.Label_Header->text(), QStringLiteral("Druh"));
    EXPECT_FALSE(form.selectionMode());
    EXPECT_TRUE(form.Button_Vybrat->isHidden());
    EXPECT_EQ(listed(form), (QStringList{"3 Auto", "2 Kvet", "1 Strom"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);

    QStringList dialogs;
    // The handlers run in order: the list first, then the editor its double click opens.
    answerDialog([&](QDialog&) {
        testsupport::doubleClickRow(form.grid(), form.currentRow());
        testsupport::pressKey(form.grid(), Qt::Key_Escape);
    });
    answerDialog([&](QDialog& d) { dialogs << d.objectName() + QLatin1Char(':') + d.windowTitle(); });
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);

    EXPECT_EQ(dialogs, QStringList{"FAddEditDruh:Editácia-Druh"});
    EXPECT_TRUE(TFCiselnikDruh::getSelectedDruh().isEmpty());
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempDruh")));
}

// The picker starts on the first kind that begins with the line's text, in
// any case, else on the last row; how it ends decides what the line gets.
TEST_F(CiselnikDruhTest, ThePickerStartsOnTheLinesKindAndGivesThePick)
{
    struct Case {
        const char* name;
        const char* parDruh;
        int startId;
        std::function<void(TFCiselnikDruh&)> act;
        const char* picked;
    };
    const Case cases[] = {
        {"prefix, Vybrat", "Kv", 2, [](TFCiselnikDruh& f) { f.Button_Vybrat->click(); }, "Kvet"},
        {"other case, double click", "kV", 2,
         [](TFCiselnikDruh& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, "Kvet"},
        {"no match, Vybrat", "Xy", 1, [](TFCiselnikDruh& f) { f.Button_Vybrat->click(); }, "Strom"},
        {"Esc", "Kvet", 2, [](TFCiselnikDruh& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, ""},
        {"Enter does nothing", "Kvet", 2,
         [](TFCiselnikDruh& f) {
             testsupport::pressKey(f.grid(), Qt::Key_Return);
             f.closeForm(false);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TFCiselnikDruh form;
            form.open(QString::fromUtf8(c.parDruh));
            EXPECT_TRUE(form.selectionMode());
            EXPECT_FALSE(form.Button_Vybrat->isHidden());
            EXPECT_EQ(form.currentValue("ID").toInt(), c.startId);
            answerDialog([&](QDialog&) { c.act(form); });
            form.execModal(nullptr);
        }
        EXPECT_EQ(TFCiselnikDruh::getSelectedDruh(), QString::fromUtf8(c.picked));
        EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    }
}

// A kind is unique: another kind's text is refused with code 001, the own
// unchanged text passes, an empty one is refused; apostrophes are plain text.
TEST_F(CiselnikDruhTest, AKindIsUniqueAndRequired)
{
    struct Case {
        const char* name;
        int id; // -1 a new kind
        QString druh;
        QString message; // empty: saved
    };
    const Case cases[] = {
        {"new, another's kind", -1, QStringLiteral("Kvet"), errorMessage(7)},
        {"edit to another's kind", 2, QStringLiteral("Auto"), errorMessage(7)},
        {"new, empty", -1, QString(), errorMessage(1)},
        {"new with an apostrophe", -1, QStringLiteral("O'Neil"), QString()},
        {"the same again", -1, QStringLiteral("O'Neil"), errorMessage(7)},
        {"edit to a new text", 2, QStringLiteral("Kvet'ina"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = stored();
        TFAddEditDruh d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editácia-Druh"));
        if (c.id == -1)
            d.add();
        else
            d.edit(c.id, db.value(QStringLiteral("SELECT Druh FROM tbDruh WHERE ID = ?"), {c.id}).toString());
        answerDialog({{"Edit_Druh", c.druh}}, "BitBtn_Ulozit");
        d.execModal();
        const QStringList shown = db.takeShown().filter(QStringLiteral("ErrorBox"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.isSaved());
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbDruh WHERE Druh = ?"), {c.druh}).toInt(), 1);
        } else {
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_FALSE(d.isSaved());
            EXPECT_EQ(stored(), before);
        }
    }
    EXPECT_EQ(stored(), (QStringList{"1 Strom", "2 Kvet'ina", "3 Auto", "4 O'Neil"}));

    // Editing a kind without changing it passes the check: its own ID is left out.
    TFAddEditDruh own;
    own.edit(4, QStringLiteral("O'Neil"));
    EXPECT_FALSE(own.BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(own.controllDublicita());
    EXPECT_EQ(own.Edit_Druh->maxLength(), 30);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// Kinds changed elsewhere since the list was loaded come back with the next
// merge, each into its own row, beside the kind just added and the one just
// edited.
TEST_F(CiselnikDruhTest, AMergeBringsEveryChangedKindIntoItsOwnRow)
{
    TFCiselnikDruh form;
    db.exec(QStringLiteral("UPDATE tbDruh SET Druh = 'Strom ihličnatý' WHERE ID = 1"));
    db.exec(QStringLiteral("UPDATE tbDruh SET Druh = 'Auto osobné' WHERE ID = 3"));

    answerDialog({{"Edit_Druh", "Bicykel"}}, "BitBtn_Ulozit");
    form.BitBtn_Pridat->click();
    EXPECT_EQ(listed(form), (QStringList{"3 Auto osobné", "4 Bicykel", "2 Kvet", "1 Strom ihličnatý"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 4);

    ASSERT_TRUE(form.locate("ID", 2));
    answerDialog({{"Edit_Druh", "Kvetina"}}, "BitBtn_Ulozit");
    form.BitBtn_Edit->click();
    EXPECT_EQ(listed(form), (QStringList{"3 Auto osobné", "4 Bicykel", "2 Kvetina", "1 Strom ihličnatý"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 2);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// Invoice lines keep the kind as text: deleting the kind leaves them as they are.
TEST_F(CiselnikDruhTest, DeletingAKindLeavesTheInvoiceLinesAlone)
{
    db.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Druh)"
                           " VALUES (1, 7, 'Ruže', 'Kvet')"));
    TFCiselnikDruh form;
    ASSERT_TRUE(form.locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    testsupport::pressKey(form.grid(), Qt::Key_Delete);

    EXPECT_EQ(stored(), (QStringList{"1 Strom", "3 Auto"}));
    EXPECT_EQ(listed(form), (QStringList{"3 Auto", "1 Strom"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Druh FROM tbJednotkyPreRozpis WHERE ID = 1")).toString(),
              QStringLiteral("Kvet"));
}

// Loading raises the plain exception, which leaves no line in the error log;
// a failed merge is shown with "???" and the list keeps its rows.
TEST_F(CiselnikDruhTest, FailuresRaiseThePlainExceptionOrShowTheMerge)
{
    {
        TFCiselnikDruh form;
        db.takeShown();
        db.exec(QStringLiteral("ALTER TABLE tbDruh RENAME TO tbDruhInak"));
        form.setAdsTableDruh();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral(" - TFCiselnikDruh.setAdsTableDruh>> "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
        EXPECT_EQ(listed(form), (QStringList{"3 Auto", "2 Kvet", "1 Strom"}));
    }
    const bool loggedBefore = errorLogExists();
    try {
        TFCiselnikDruh form;
        ADD_FAILURE() << "the list was built without its table";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.className(), QStringLiteral("Exception"));
        EXPECT_EQ(dynamic_cast<const Exception*>(&e), nullptr);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(">>TFCiselnikDruh.createAdsTableDruh"))) << e.what();
    }
    EXPECT_EQ(errorLogExists(), loggedBefore);
}

} // namespace
