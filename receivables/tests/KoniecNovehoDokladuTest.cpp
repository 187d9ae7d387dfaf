// "Koniec" on a new reminder, delivery note or offset: one nobody has
// touched closes without the question and writes nothing; a field typed
// into it asks whether to change the data.
#include "AddEditRozpisDodacieList.h"
#include "AddEditUpomienka.h"
#include "AddEditVzajomZapocRozpis.h"

#include "EditorDialog.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class KoniecNovehoDokladuTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock([] { return QDate(2024, 3, 14); });
        gv.setUctovanyMesiacID(3);
        gv.setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
        db.takeShown();
    }
    void TearDown() override
    {
        CGlobalVar::instance().setClock({});
        // An answer that no question has used must not wait for the next test.
        db.messages().service().clearQueues();
    }
};

// The dialog owns the field, so pole is valid as long as dialog lives.
struct Editor {
    std::unique_ptr<ui::EditorDialog> dialog;
    QLineEdit* pole; // a field the user may type into
};

TEST_F(KoniecNovehoDokladuTest, AnUntouchedNewDocumentClosesWithoutTheQuestion)
{
    const struct {
        const char* name;
        // A function and not a ready editor, because each case runs twice and needs a new document
        // both times.
        std::function<Editor()> otvorit;
        const char* tabulka;
    } cases[] = {
        {"reminder",
         [] {
             auto d = std::make_unique<TFAddEditUpomienka>();
             d->setNew();
             // The field is read before the move: the braces below are evaluated from left to
             // right, so d would already be empty when its second value is worked out.
             QLineEdit* pole = d->Edit_NameUpom;
             return Editor{std::move(d), pole};
         },
         "tbUpomienka"},
        {"delivery note",
         [] {
             auto d = std::make_unique<TFFAddEditRozpisDodacieList>();
             d->add(QStringLiteral("0"), QStringLiteral("-1"));
             QLineEdit* pole = d->Edit_Cislo;
             return Editor{std::move(d), pole};
         },
         "tbDodacList"},
        {"offset",
         [] {
             auto d = std::make_unique<TFVzajomZapocRozpis>();
             d->add(QStringLiteral("0"), QStringLiteral("-1"));
             QLineEdit* pole = d->Edit_Cislo;
             return Editor{std::move(d), pole};
         },
         "tbVzajomZapoc"},
    };
    for (const auto& c : cases) {
        for (bool napisane : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (napisane ? ", typed" : ", untouched"));
            Editor e = c.otvorit();
            testsupport::showActive(e.dialog.get());
            // The timer's step is called directly, so the test does not have to wait for it. It
            // runs before anything is typed.
            e.dialog->Timer_ChangedRecordTimer();
            if (napisane) {
                // Adding a character changes the text whatever the new document has put there.
                e.pole->setText(e.pole->text() + QStringLiteral("7"));
                db.messages().service().pushAnswer(ui::Answer::No);
            }
            // Messages from opening the editor are dropped, so the check below sees just what the
            // closing shows.
            db.takeShown();
            QObject ctx;
            bool zatvoreny = false;
            QObject::connect(e.dialog.get(), &QDialog::finished, &ctx, [&zatvoreny] { zatvoreny = true; });
            e.dialog->BitBtn_Cancel->click();
            EXPECT_TRUE(zatvoreny);
            EXPECT_EQ(db.takeShown(), napisane ? QStringList{QStringLiteral("question: Skutočne zmeniť údaje?")}
                                               : QStringList());
            // Zero means that the queued No was really asked for in the typed run.
            EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
            // Nothing is stored in either run: without typing there is nothing to save, and after
            // typing the answer was No.
            EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabulka)).toInt(), 0);
        }
    }
}

} // namespace
