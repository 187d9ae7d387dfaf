// The constant-symbol editor: four digits with leading zeros, unique, kept
// as it is once invoices carry it; a new row gets the next ID inside its
// insert.
#include "TFAddEditCiselnikKonSymb.h"

#include "FormTestFixture.h"
#include "FormTexts.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each test seeds tbKonSymb straight through the fixture's db, drives a dialog in place of a user,
// then compares the table, the recorded messages and the state of the boxes. The helpers bypass
// the editor for setup and for reading back, so a failure points at the dialog rather than at the
// seeding.
class AddEditKonSymbTest : public testsupport::FormTest {
protected:
    // Writes the row past the editor's padding, so konSymb must be passed as it would be stored,
    // "0308" and not "308".
    void seed(int id, const QString& konSymb, const QString& popis)
    {
        db.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (?, ?, ?)"), {id, konSymb, popis});
    }
    void invoiceWith(const QString& konsSymb)
    {
        // COALESCE turns the NULL maximum of an empty table into 0, so the first invoice gets ID
        // 1.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, KonsSymb) VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 "
                               "FROM tbKnihFaktur), ?)"),
                {konsSymb});
    }

    // "ID KonSymb Popis" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        // The order by ID lets the tests address a row by position, as in stored().at(1) for ID 2.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbKonSymb ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3").arg(r["ID"].toString(), r["KonSymb"].toString(), r["Popis"].toString());
        return out;
    }

    // A malformed symbol and a duplicate give this same text, so the case name, not the message,
    // tells which rule refused it.
    static QString refusedMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7)
            + QStringLiteral("!! Kód riešenia:001");
    }

    // Fills the boxes and presses "Uložiť"; true when the dialog closed.
    static bool typeAndSave(TFAddEditCiselnikKonSymb& d, const QString& konSymb, const QString& popis)
    {
        // The flag is read right after click(), so only a close within the click counts. finished
        // is also emitted on a reject, which is why callers compare the stored rows as well.
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.Edit_KonSymb->setText(konSymb);
        d.Edit_Popis->setText(popis);
        d.BitBtn_Ulozit->click();
        return closed;
    }
};

TEST_F(AddEditKonSymbTest, ANewSymbolIsPaddedToFourDigitsAndGetsId1)
{
    TFAddEditCiselnikKonSymb d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Editácia-Konštantný symbol"));
    EXPECT_EQ(d.Edit_KonSymb->maxLength(), 4);
    EXPECT_EQ(d.Edit_Popis->maxLength(), 50);
    d.insert(-1);
    // The answers are arranged before execModal(), which returns only once the dialog has closed.
    testsupport::answerDialog({{"Edit_KonSymb", "308"}, {"Edit_Popis", "Služby"}}, "BitBtn_Ulozit");
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_EQ(stored(), QStringList{"1 0308 Služby"});
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// Typed into the box and left: what the box shows then and whether the
// symbol was taken; another row holds 0308.
TEST_F(AddEditKonSymbTest, LeavingTheSymbolBoxPadsAndChecksIt)
{
    seed(1, QStringLiteral("0308"), QStringLiteral("Služby"));
    struct Case {
        const char* name;
        QString typed;
        QString shown;
        bool accepted;
    };
    // Padding comes before the uniqueness check: "308" is shown as "0308" and then refused, while
    // "12a" and an empty box stay as typed.
    const Case cases[] = {
        {"three digits", QStringLiteral("558"), QStringLiteral("0558"), true},
        {"one digit", QStringLiteral("8"), QStringLiteral("0008"), true},
        {"four digits", QStringLiteral("1148"), QStringLiteral("1148"), true},
        {"another row's symbol once padded", QStringLiteral("308"), QStringLiteral("0308"), false},
        {"letters", QStringLiteral("12a"), QStringLiteral("12a"), false},
        {"empty", QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFAddEditCiselnikKonSymb d;
        d.insert(-1);
        d.show();
        // hasFocus() is true only inside the active window, so the focus checks below depend on
        // this.
        QApplication::setActiveWindow(&d);
        // The box must hold the focus before it can lose it; moving on to Edit_Popis is what
        // triggers the exit check.
        d.Edit_KonSymb->setFocus(Qt::TabFocusReason);
        d.Edit_KonSymb->setText(c.typed);
        d.Edit_Popis->setFocus(Qt::TabFocusReason);
        // Lets pending events run, so that a refusal can bring the focus back before it is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Edit_KonSymb->text(), c.shown);
        const QStringList shown = db.takeShown();
        if (c.accepted) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.Edit_Popis->hasFocus());
        } else {
            EXPECT_EQ(shown, QStringList{refusedMessage()});
            EXPECT_TRUE(d.Edit_KonSymb->hasFocus());
            EXPECT_EQ(d.Edit_KonSymb->state(), ui::FieldEdit::State::Failed);
        }
    }
}

TEST_F(AddEditKonSymbTest, ASymbolWithLettersOrAnotherRowsSymbolIsNotSaved)
{
    seed(1, QStringLiteral("0308"), QStringLiteral("Služby"));
    seed(2, QStringLiteral("0008"), QStringLiteral("Tovar"));
    const QStringList before = stored();
    struct Case {
        const char* name;
        int id; // -1 a new symbol
        QString konSymb;
    };
    const Case cases[] = {
        {"new with letters", -1, QStringLiteral("A1")},
        {"new as another row's symbol", -1, QStringLiteral("308")},
        {"edit to another row's symbol", 2, QStringLiteral("0308")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFAddEditCiselnikKonSymb d;
        if (c.id == -1)
            d.insert(-1);
        else
            d.edit(2, QStringLiteral("0008"), QStringLiteral("Tovar"));
        EXPECT_FALSE(typeAndSave(d, c.konSymb, QStringLiteral("Iné")));
        EXPECT_EQ(db.takeShown().filter(QStringLiteral("ErrorBox")), QStringList{refusedMessage()});
        // The refused save must leave the description alone too: "Iné" reaches no row.
        EXPECT_EQ(stored(), before);
    }

    // The row's own symbol passes.
    TFAddEditCiselnikKonSymb own;
    own.edit(2, QStringLiteral("0008"), QStringLiteral("Tovar"));
    // "8" pads to "0008", which row 2 itself holds, so the uniqueness check has to leave out the
    // row being edited.
    EXPECT_TRUE(typeAndSave(own, QStringLiteral("8"), QStringLiteral("Tovar a materiál")));
    EXPECT_EQ(stored().at(1), QStringLiteral("2 0008 Tovar a materiál"));
}

TEST_F(AddEditKonSymbTest, ASymbolThatInvoicesCarryCannotBeChanged)
{
    seed(1, QStringLiteral("0308"), QStringLiteral("Služby"));
    seed(2, QStringLiteral("0008"), QStringLiteral("Tovar"));
    // The invoice refers to the symbol by its text, not by the row's ID.
    invoiceWith(QStringLiteral("0308"));

    TFAddEditCiselnikKonSymb used;
    used.edit(1, QStringLiteral("0308"), QStringLiteral("Služby"));
    EXPECT_FALSE(used.Edit_KonSymb->isEnabled());
    // The description still can.
    EXPECT_TRUE(typeAndSave(used, QStringLiteral("0308"), QStringLiteral("Platba za 'služby'")));
    // The quotes come back unchanged, so the description reaches the database as a value and not
    // as part of the SQL.
    EXPECT_EQ(stored().at(0), QStringLiteral("1 0308 Platba za 'služby'"));

    TFAddEditCiselnikKonSymb free;
    free.edit(2, QStringLiteral("0008"), QStringLiteral("Tovar"));
    // No invoice carries 0008, so the lock depends on the row's own symbol and not on there being
    // invoices at all.
    EXPECT_TRUE(free.Edit_KonSymb->isEnabled());
}

} // namespace
