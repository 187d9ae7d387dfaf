// The tax offices: the picker gives the place of the office picked, the
// editor keeps name and place to 1-50 characters, and values are bound.
#include "TFAddEditZoznamDanUrad.h"
#include "TFDanUrad.h"

#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"

#include <QDialog>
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

class DanUradTest : public testsupport::FormTest {
protected:
    // Three offices whose names do not sort as their IDs; the template's own go.
    void SetUp() override
    {
        db.exec(QStringLiteral("DELETE FROM tbDanUrad"));
        db.exec(QStringLiteral(
            "INSERT INTO tbDanUrad (ID, Nazov, Ulica, PSC, Miesto, Fax) VALUES"
            " (1, 'Daňový úrad Trnava', 'Hlboká 8/1', '917 65', 'Trnava', '033 111'),"
            " (2, 'Daňový úrad Bratislava', 'Ševčenkova 32', '850 00', 'Bratislava', NULL),"
            " (3, 'Daňový úrad Nitra', 'Damborského 5', '949 01', 'Nitra', NULL)"));
        // As the main window does after connecting.
        CGlobalVar::instance().setLastIDTbZoznamDanUrad();
    }

    // "ID|Nazov|Ulica|PSC|Miesto|Fax" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbDanUrad ORDER BY ID")))
            out << QStringList{r["ID"].toString(), r["Nazov"].toString(), r["Ulica"].toString(),
                               r["PSC"].toString(), r["Miesto"].toString(), r["Fax"].toString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    static QString requiredMessage(const char* caption)
    {
        return QStringLiteral("ErrorBox: ") + QString::fromUtf8(caption) + ui::formTexts().errorText(1)
            + QStringLiteral("!!! Kód riešenia:001");
    }
};

TEST_F(DanUradTest, TheListIsOrderedByNameAndShowsNeitherIdNorFax)
{
    TFDanUrad form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Daňové úrady"));
    EXPECT_TRUE(form.selectionMode());
    EXPECT_FALSE(form.Button_Vybrat->isHidden());
    ASSERT_TRUE(form.findChild<QTableView*>("DBGrid_DanUrad"));
    EXPECT_EQ(columnTexts(form.grid(), "Miesto"), (QStringList{"Bratislava", "Nitra", "Trnava"}));
    const QAbstractItemModel* model = form.grid()->model();
    QStringList shownTitles;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!form.grid()->isColumnHidden(c))
            shownTitles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shownTitles, (QStringList{"Nazov", "Ulica", "PSC", "Miesto"}));
    EXPECT_TRUE(form.BitBtn_Edit->isEnabled());
    EXPECT_TRUE(form.BitBtn_Vymazat->isEnabled());
}

// How the picker ends: "Vybrať", Enter and a double click give the place
// (not the name) of the current office; the close box and Esc close it
// and give nothing.
struct PickCase {
    const char* name;
    std::function<void(TFDanUrad&, QDialog&)> act;
    bool closedByAct;
    const char* miesto;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class DanUradPickTest : public DanUradTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(DanUradPickTest, GivesThePlaceAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    {
        TFDanUrad form;
        answerDialog([&](QDialog& dialog) {
            bool finished = false;
            QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
            ASSERT_TRUE(form.locate("ID", 3));
            c.act(form, dialog);
            EXPECT_EQ(finished, c.closedByAct);
            if (!finished)
                dialog.close();
        });
        form.execModal(nullptr);
    }
    EXPECT_EQ(TFDanUrad::getSelectedMiesto(), QString::fromUtf8(c.miesto));

    // A new list forgets the last pick.
    TFDanUrad next;
    EXPECT_TRUE(TFDanUrad::getSelectedMiesto().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DanUradPickTest,
    ::testing::Values(
        PickCase{"Vybrat", [](TFDanUrad& f, QDialog&) { f.Button_Vybrat->click(); }, true, "Nitra"},
        PickCase{"Enter", [](TFDanUrad& f, QDialog&) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, true,
                 "Nitra"},
        PickCase{"DoubleClick", [](TFDanUrad& f, QDialog&) { testsupport::doubleClickRow(f.grid(), f.currentRow()); },
                 true, "Nitra"},
        PickCase{"CloseBox", [](TFDanUrad&, QDialog& d) { d.close(); }, false, ""},
        PickCase{"EscClosesWithoutAPick",
                 [](TFDanUrad& f, QDialog&) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, true, ""}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Name and place take 1 to 50 characters: a 51st cannot be typed, an empty
// one is refused with code 001 and nothing is saved; street and postcode may
// stay empty.
TEST_F(DanUradTest, NameAndPlaceTakeOneToFiftyCharacters)
{
    {
        TFAddEditZoznamDanUrad d;
        d.insertInto();
        d.Edit_Nazov->insert(QString(51, QLatin1Char('N')));
        d.Edit_Miesto->insert(QString(51, QLatin1Char('M')));
        EXPECT_EQ(d.Edit_Nazov->text().size(), 50);
        EXPECT_EQ(d.Edit_Miesto->text().size(), 50);
        EXPECT_EQ(d.Edit_Ulica->maxLength(), 50);
        EXPECT_EQ(d.Edit_PSC->maxLength(), 6);
    }
    struct Case {
        const char* name;
        QString nazov;
        QString miesto;
        QString message; // empty: saved
    };
    const Case cases[] = {
        {"empty name", QString(), QStringLiteral("Poprad"), requiredMessage("Názov: ")},
        {"empty place", QStringLiteral("Daňový úrad Poprad"), QString(), requiredMessage("Miesto: ")},
        {"both given", QStringLiteral("Daňový úrad Poprad"), QStringLiteral("Poprad"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = stored();
        TFAddEditZoznamDanUrad d;
        d.insertInto();
        answerDialog({{"Edit_Nazov", c.nazov}, {"Edit_Miesto", c.miesto}}, "BitBtn_Ulozit");
        d.execModal();
        const QStringList shown = db.takeShown().filter(QStringLiteral("ErrorBox"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.isSaved());
            EXPECT_EQ(stored().last(), QStringLiteral("4|Daňový úrad Poprad|||Poprad|"));
        } else {
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_FALSE(d.isSaved());
            EXPECT_EQ(stored(), before);
        }
    }
}

// An office added with apostrophes is saved as typed and listed among the
// others in its place; its edit changes its row in place and keeps the Fax
// nobody edits.
TEST_F(DanUradTest, AnAddAndAnEditRefreshTheList)
{
    TFDanUrad form;
    answerDialog({{"Edit_Nazov", "Úrad O'Neil"}, {"Edit_Ulica", "Hlavná 1"}, {"Edit_PSC", "040 01"},
                  {"Edit_Miesto", "L'Aquila"}},
                 "BitBtn_Ulozit");
    form.BitBtn_Pridat->click();
    EXPECT_EQ(stored().last(), QStringLiteral("4|Úrad O'Neil|Hlavná 1|040 01|L'Aquila|"));
    EXPECT_EQ(columnTexts(form.grid(), "Miesto"), (QStringList{"Bratislava", "Nitra", "Trnava", "L'Aquila"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 4);
    EXPECT_EQ(CGlobalVar::instance().getLastIDTbZoznamDanUrad(), 4);

    ASSERT_TRUE(form.locate("ID", 1));
    QStringList shownInEditor;
    answerDialog([&](QDialog& dialog) {
        for (const char* name : {"Edit_Nazov", "Edit_Ulica", "Edit_PSC", "Edit_Miesto"})
            shownInEditor << dialog.findChild<QLineEdit*>(name)->text();
        dialog.findChild<QLineEdit*>("Edit_Miesto")->setText(QStringLiteral("Trnava – mesto"));
        auto* ulozit = dialog.findChild<QPushButton*>("BitBtn_Ulozit");
        ulozit->setFocus();
        ulozit->click();
    });
    form.BitBtn_Edit->click();
    EXPECT_EQ(shownInEditor, (QStringList{"Daňový úrad Trnava", "Hlboká 8/1", "917 65", "Trnava"}));
    EXPECT_EQ(stored().first(), QStringLiteral("1|Daňový úrad Trnava|Hlboká 8/1|917 65|Trnava – mesto|033 111"));
    EXPECT_EQ(columnTexts(form.grid(), "Miesto"),
              (QStringList{"Bratislava", "Nitra", "Trnava – mesto", "L'Aquila"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// An unchanged office closes without a question; a changed one asks
// confirmation text 10 with "?" and No leaves the row as it was.
TEST_F(DanUradTest, OnlyAChangedOfficeAsksBeforeClosing)
{
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        TFAddEditZoznamDanUrad d;
        d.editInot(2, QStringLiteral("Daňový úrad Bratislava"), QStringLiteral("Ševčenkova 32"),
                   QStringLiteral("850 00"), QStringLiteral("Bratislava"), QStringLiteral("ignored"));
        if (change) {
            d.Edit_PSC->setText(QStringLiteral("851 01"));
            db.messages().service().pushAnswer(ui::Answer::No);
        }
        d.BitBtn_Cancel->click();
        const QStringList expected =
            change ? QStringList{QStringLiteral("question: ") + ui::formTexts().confirmationText(10) + QLatin1Char('?')}
                   : QStringList{};
        EXPECT_EQ(db.takeShown(), expected);
        EXPECT_EQ(stored().at(1), QStringLiteral("2|Daňový úrad Bratislava|Ševčenkova 32|850 00|Bratislava|"));
    }
}

// Nothing refers to an office by its ID: the delete asks only the
// confirmation and leaves the next row current.
TEST_F(DanUradTest, AnOfficeIsDeletedAfterTheConfirmation)
{
    TFDanUrad form;
    ASSERT_TRUE(form.locate("ID", 3)); // Nitra, between Bratislava and Trnava
    db.takeShown();
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        db.messages().service().pushAnswer(answer);
        form.BitBtn_Vymazat->click();
    }

    EXPECT_EQ(db.takeShown(), (QStringList{QStringLiteral("question: ") + ui::formTexts().confirmationText(5),
                                           QStringLiteral("question: ") + ui::formTexts().confirmationText(5)}));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(columnTexts(form.grid(), "Miesto"), (QStringList{"Bratislava", "Trnava"}));
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);
}

} // namespace
