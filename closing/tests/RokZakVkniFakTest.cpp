// The choice of the earlier invoice years carried into the next year: the
// years offered, the answer stored, the refusal and a failing fill.
#include "RokZakVkniFak.h"

#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class RokZakVkniFakTest : public testsupport::FormTest {
protected:
    void SetUp() override { CGlobalVar::instance().setUctovanyRok(QStringLiteral("2015")); }

    // One invoice per issue date; a null date is an invoice without one.
    void faktury(const QVariantList& datumy)
    {
        for (const QVariant& datum : datumy)
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav) "
                                   "SELECT COALESCE(MAX(ID), 0) + 1, 51, printf('%010d', COALESCE(MAX(ID), 0) + 1), ?"
                                   " FROM tbKnihFaktur"),
                    {datum});
    }

    // Runs the step with the user's act on the shown form; the years the
    // form offered and whether each was checked ("2014+", "2013-").
    bool vybrat(const std::function<void(TFRokZakVkniFak&)>& act, QStringList* ponuka = nullptr,
                bool* vsetkyOznacene = nullptr)
    {
        testsupport::answerDialog([&](QDialog& d) {
            auto& form = dynamic_cast<TFRokZakVkniFak&>(d);
            if (ponuka) {
                for (int i = 0; i < form.CheckListBox_RokZakVkniFak->count(); ++i) {
                    const QListWidgetItem* item = form.CheckListBox_RokZakVkniFak->item(i);
                    *ponuka << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral("+")
                                                                                 : QStringLiteral("-"));
                }
            }
            if (vsetkyOznacene)
                *vsetkyOznacene = form.CheckBox_SelDesSelAll->isChecked();
            form.show();
            act(form);
        });
        return TFRokZakVkniFak::vybrat(nullptr);
    }

    static void ano(TFRokZakVkniFak& form)
    {
        form.findChild<QPushButton*>(QStringLiteral("BitBtn_Ulozit"))->click();
    }
};

// The issue years of the book newest first, without the accounting year and
// without undated invoices, each once and checked; a year after the
// accounting year is offered like any other.
TEST_F(RokZakVkniFakTest, TheEarlierIssueYearsAreOffered)
{
    const struct {
        const char* name;
        QVariantList datumy;
        QStringList ponuka;
        QString odpoved; // all left checked and confirmed
    } cases[] = {
        {"earlier years and an undated invoice",
         {"2015-03-01", "2014-12-31", "2013-01-15", QVariant(), "2014-02-02", "2015-11-30"},
         {"2014+", "2013+"},
         "2015,2014,2013"},
        {"the accounting year alone", {"2015-01-10", "2015-06-30"}, {}, "2015"},
        {"an empty book", {}, {}, "2015"},
        {"a later year stays", {"2016-01-05", "2015-05-05", "2012-07-07"}, {"2016+", "2012+"}, "2015,2016,2012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        faktury(c.datumy);
        db.takeShown();
        QStringList ponuka;
        bool vsetkyOznacene = false;

        EXPECT_TRUE(vybrat(ano, &ponuka, &vsetkyOznacene));

        EXPECT_EQ(ponuka, c.ponuka);
        EXPECT_TRUE(vsetkyOznacene);
        EXPECT_EQ(CGlobalVar::instance().getGloSelOldYeaInUza(), c.odpoved);
        EXPECT_EQ(db.takeShownKinds(), QStringList{"TFRokZakVkniFak"});
    }
}

// The answer: the accounting year, then the checked years in list order,
// without blanks and without a trailing comma.
TEST_F(RokZakVkniFakTest, TheAnswerIsTheAccountingYearAndTheCheckedYears)
{
    faktury({"2015-02-01", "2014-02-01", "2013-02-01", "2012-02-01"});
    const auto odskrtnut = [](const QString& rok) {
        return [rok](TFRokZakVkniFak& form) {
            form.CheckListBox_RokZakVkniFak->findItems(rok, Qt::MatchExactly).at(0)->setCheckState(Qt::Unchecked);
        };
    };
    const auto klik = [](TFRokZakVkniFak& form) { form.CheckBox_SelDesSelAll->click(); };
    const struct {
        const char* name;
        std::vector<std::function<void(TFRokZakVkniFak&)>> kroky;
        QString odpoved;
    } cases[] = {
        {"all checked", {}, "2015,2014,2013,2012"},
        {"one unchecked", {odskrtnut("2013")}, "2015,2014,2012"},
        {"the first and the last unchecked", {odskrtnut("2014"), odskrtnut("2012")}, "2015,2013"},
        {"none through the select-all box", {klik}, "2015"},
        {"none, then all again", {klik, klik}, "2015,2014,2013,2012"},
        {"one unchecked, then all again", {odskrtnut("2014"), klik, klik}, "2015,2014,2013,2012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalVar::instance().setGloSelOldYeaInUza(QStringLiteral("x"));
        const bool uspech = vybrat([&](TFRokZakVkniFak& form) {
            for (const auto& krok : c.kroky)
                krok(form);
            ano(form);
        });
        EXPECT_TRUE(uspech);
        EXPECT_TRUE(TFRokZakVkniFak::getUspVyb());
        EXPECT_EQ(CGlobalVar::instance().getGloSelOldYeaInUza(), c.odpoved);
    }
}

// Leaving without "Áno" is the refusal: the verdict false (also after an
// earlier confirmation) and the stored answer as it was.
TEST_F(RokZakVkniFakTest, LeavingWithoutConfirmationRefuses)
{
    faktury({"2015-02-01", "2014-02-01"});
    const struct {
        const char* name;
        std::function<void(TFRokZakVkniFak&)> act;
    } cases[] = {
        {"close box", [](TFRokZakVkniFak& form) { form.close(); }},
        {"Escape", [](TFRokZakVkniFak& form) { testsupport::pressKey(&form, Qt::Key_Escape); }},
        {"select-all changed, then closed",
         [](TFRokZakVkniFak& form) {
             form.CheckBox_SelDesSelAll->click();
             form.close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vybrat(ano));
        ASSERT_EQ(CGlobalVar::instance().getGloSelOldYeaInUza(), QStringLiteral("2015,2014"));
        CGlobalVar::instance().setGloSelOldYeaInUza(QStringLiteral("2015,2011"));

        EXPECT_FALSE(vybrat(c.act));

        EXPECT_FALSE(TFRokZakVkniFak::getUspVyb());
        EXPECT_EQ(CGlobalVar::instance().getGloSelOldYeaInUza(), QStringLiteral("2015,2011"));
    }
}

// A fill that fails is raised with its place; no form is shown and the
// verdict stays false.
TEST_F(RokZakVkniFakTest, AFailingFillIsRaisedWithItsPlace)
{
    faktury({"2014-02-01"});
    ASSERT_TRUE(vybrat(ano));
    db.exec(QStringLiteral("DROP TABLE tbKnihFaktur"));
    db.takeShown();

    QString sprava;
    try {
        TFRokZakVkniFak::vybrat(nullptr);
    } catch (const Exception& e) {
        sprava = e.message();
    }

    EXPECT_TRUE(sprava.endsWith(QStringLiteral(" >>TFRokZakVkniFak.ope"))) << sprava.toStdString();
    EXPECT_TRUE(sprava.contains(QStringLiteral("tbKnihFaktur"))) << sprava.toStdString();
    EXPECT_FALSE(TFRokZakVkniFak::getUspVyb());
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// The form's parts by name, with their texts.
TEST_F(RokZakVkniFakTest, TheFormShowsItsParts)
{
    TFRokZakVkniFak form;
    const struct {
        const char* name;
        const char* text;
    } labels[] = {
        {"Label1", "Vyberte rok, ktorý bude "},
        {"Label2", "z knihy faktúr prenesené do dalšieho roka"},
        {"Label3", "Dokončiť závierku obdobia?"},
    };
    for (const auto& l : labels)
        EXPECT_EQ(form.findChild<QLabel*>(QLatin1String(l.name))->text(), QString::fromUtf8(l.text)) << l.name;
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("BitBtn_Ulozit"))->text(), QStringLiteral("Áno"));
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("CheckBox_SelDesSelAll"))->text().isEmpty());
    EXPECT_NE(form.findChild<QListWidget*>(QStringLiteral("CheckListBox_RokZakVkniFak")), nullptr);
    EXPECT_EQ(form.findChildren<QPushButton*>().size(), 1);
    EXPECT_TRUE(form.windowTitle().isEmpty());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
}

// The headings in bold as shown: each whole inside the window, with room
// at both edges (the longest set the window's width, its first and last
// letters were cut).
TEST_F(RokZakVkniFakTest, TheHeadingsAreWholeWithRoomAtBothEdges)
{
    TFRokZakVkniFak form;
    form.show();
    QCoreApplication::processEvents();
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const auto* l = form.findChild<QLabel*>(QLatin1String(name));
        const QRect text = QFontMetrics(l->font()).boundingRect(l->text());
        const int okraj = (form.width() - text.width()) / 2;
        EXPECT_GE(l->x(), 0) << name;
        EXPECT_LE(l->x() + l->width(), form.width()) << name;
        EXPECT_GE(okraj, 6) << name << ": " << text.width() << " of " << form.width();
    }
}

} // namespace
