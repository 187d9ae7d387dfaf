// The VAT return forms of the layouts before July 2025: the month and
// quarter boxes, the line check, the refill before an export, the INI file
// and the kind-of-return boxes, through the form's own controls.
#include "DanPriTla2025Fixture.h"

#include "KontrolyDanTyp.h"

#include "TFDanPrizn.h"
#include "TFDanPrizn2018.h"
#include "TFDanPrizn2020.h"
#include "TFDanPrizn2021.h"

#include "PolohyRozlozenia.h"

#include "EditorDialog.h"
#include "DPDPHCreateXML.h"
#include "Report.h"
#include "ReportWindows.h"
#include "SettingsU.h"
#include "XmlCheck.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <ostream>

namespace {

// Drives the VAT return forms of four layouts as a user would, by typing, clicking and triggering
// menu actions, and compares the boxes, messages, temporary return table, INI file, report and XML
// with expected values. A test typically enters invoices, opens the form with otvorit(), discards
// earlier messages with db.takeShown() and then acts. Modal dialogs would block, so their answers
// are queued before the action that opens them; odpovedatXml() uses that moment to copy the
// return's row. Many tests loop over years, because the accounting year and month choose the
// layout.
class DanPriznRozlozenieTest : public DanPriTla2025Test {
protected:
    void SetUp() override
    {
        DanPriTla2025Test::SetUp();
        // Blank white images for pages 1 and 2 are enough to open a form; without its images a
        // layout is rejected, so every test that opens one depends on this loop.
        for (int rok : {2013, 2018, 2020, 2021})
            obrazky(db.folder(), rok, Qt::white, {1, 2});
    }

    // The form of the layout of the accounting year, shown and activated.
    std::unique_ptr<TFDanPriznRozlozenie> otvorit(int rok, int mesiac = 5)
    {
        // Year, month and clock are set before the form is built, so that what it reads from them
        // while opening already belongs to the tested period.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QString::number(rok));
        gv.setUctovanyMesiacID(mesiac);
        // The clock is fixed at 14 June of the same year, which keeps the run independent of the
        // real date. The year is captured by value because the clock is kept after this function
        // has returned.
        gv.setClock([rok] { return QDate(rok, 6, 14); });
        // The layout table itself picks the class, so a test gives only a year and month. The
        // result is dereferenced without a check: the period must be one that has a layout.
        const QString trieda = dpdph::rozlozeniePreRok(rok, mesiac)->trieda;
        std::unique_ptr<TFDanPriznRozlozenie> form;
        if (trieda == QLatin1String("TFDanPrizn2021"))
            form = std::make_unique<TFDanPrizn2021>();
        else if (trieda == QLatin1String("TFDanPrizn2020"))
            form = std::make_unique<TFDanPrizn2020>();
        else if (trieda == QLatin1String("TFDanPrizn2018"))
            form = std::make_unique<TFDanPrizn2018>();
        else
            form = std::make_unique<TFDanPrizn>();
        // The form has to be shown and active, since the tests check focus and react to fields
        // being left. The events are then processed so that opening is finished before the caller
        // looks at the boxes.
        testsupport::showActive(form.get());
        QCoreApplication::processEvents();
        return form;
    }

    // The row of the return's table while the XML dialog is open.
    void odpovedatXml(QVariantMap& riadok)
    {
        // Only queues the answer; the body runs later, when the export opens its dialog. The map
        // is held by reference and must therefore outlive that dialog, so callers declare it
        // before triggering the export.
        testsupport::answerDialog([this, &riadok](QDialog& dialog) {
            const QString table = db.value(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"
                                                          " AND name LIKE '#danPriznanie%'"))
                                      .toString();
            // The name starts with #, so it has to stand in quotes to be a valid SQLite
            // identifier.
            const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM temp.\"%1\"").arg(table));
            // With no row or several rows the map stays as it was. An empty map after an export
            // thus means that no single row was found or that the dialog did not open.
            if (rows.size() == 1)
                riadok = rows[0];
            // Rejecting ends the export at the dialog, after the table has been built but without
            // pressing the button that writes the file.
            dialog.reject();
        });
    }

    // Counts the temporary return tables of this connection. 0 after a refused export shows it
    // stopped before building one; 1 after two exports shows the first table was dropped.
    int tabuliekPriznania()
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"
                                       " AND name LIKE '#danPriznanie%'"))
            .toInt();
    }
};

// The expected refusal for a bad month and quarter pair, built by the same helper as the other
// header rules so that the wording is kept in one place.
QString chybaObdobia()
{
    return chybaPravidla(QStringLiteral("Mesiac alebo Štvrťrok: "));
}

// Years are chosen inside each layout's range as well as at its start: 2019 must open the 2018
// form and 2023 the 2021 form. A box that a layout lacks is expected as a null pointer from edit()
// or checkBox(), not as a hidden control.
TEST_F(DanPriznRozlozenieTest, EachYearOpensItsLayoutWithTheOpenMonthAndItsOwnBoxes)
{
    struct Case {
        int rok;
        const char* trieda;
        const char* posledny;  // the last row
        const char* bezRiadku; // a row the layout lacks, empty: none
        bool email;            // e-mail boxes, else telephone and fax prefixes
        int platitelia;        // kind-of-filer boxes
    };
    const Case cases[] = {
        {2017, "TFDanPrizn", "Edit_r38", "", false, 5},
        {2019, "TFDanPrizn2018", "Edit_r38", "", true, 6},
        {2020, "TFDanPrizn2020", "Edit_r38", "", true, 6},
        {2023, "TFDanPrizn2021", "Edit_r37", "Edit_r38", true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        auto form = otvorit(c.rok);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.trieda));
        EXPECT_EQ(form->PageControl1->count(), 2);
        // Month 5 is shown with two digits, and the quarter stays empty because the pair may hold
        // only one of the two.
        EXPECT_EQ(form->Edit_ZdanDtMes->text(), QStringLiteral("05"));
        EXPECT_EQ(form->Edit_ZdanStvrtRok->text(), QString());
        EXPECT_EQ(form->Edit_ZdanDtRok->text(), QString::number(c.rok));
        EXPECT_FALSE(form->Edit_ZdanDtRok->isEnabled());
        EXPECT_NE(form->edit(QString::fromLatin1(c.posledny)), nullptr);
        // An empty string starts with the terminating zero, so the test is false and layouts
        // without a missing row skip the check.
        if (*c.bezRiadku)
            EXPECT_EQ(form->edit(QString::fromLatin1(c.bezRiadku)), nullptr);
        // Presence is compared with the flag in both directions: the box must exist where the flag
        // is true and must be absent where it is false.
        EXPECT_EQ(form->edit(QStringLiteral("Edit_Email")) != nullptr, c.email);
        EXPECT_EQ(form->edit(QStringLiteral("Edit_FaxCislo")) != nullptr, !c.email);
        EXPECT_EQ(form->edit(QStringLiteral("Edit_OprOsobTelPredCislo")) != nullptr, !c.email);
        EXPECT_EQ(form->checkBox(QStringLiteral("CheckBox_DanZastaaDovozTovar")) != nullptr, c.platitelia == 6);
        EXPECT_TRUE(form->isFormActivated());
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// Without its page images a layout does not open; the error names the
// image of the year the layout starts from.
TEST_F(DanPriznRozlozenieTest, WithoutItsPageImagesALayoutDoesNotOpen)
{
    // Takes away the images that SetUp() wrote; the forms below are then built by hand, because
    // otvorit() would show them instead of running them modally.
    QDir(db.folder().filePath(QStringLiteral("Images/dpdph"))).removeRecursively();
    // The second value is the year in the image path, not the class: 2019 uses the 2018 form, yet
    // the missing image reported first is the 2013 one.
    const struct {
        int rok;
        const char* obrazky;
    } cases[] = {{2023, "2021"}, {2020, "2020"}, {2019, "2013"}, {2017, "2013"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rok);
        CGlobalVar::instance().setUctovanyRok(QString::number(c.rok));
        const dpdph::Rozlozenie* r = dpdph::rozlozeniePreRok(c.rok, 5);
        std::unique_ptr<TFDanPriznRozlozenie> form;
        // Here the layout is recognised by its address, so rozlozeniePreRok() must return the
        // shared layout objects themselves and not copies.
        if (r == &dpdph::rozlozenie2021())
            form = std::make_unique<TFDanPrizn2021>();
        else if (r == &dpdph::rozlozenie2020())
            form = std::make_unique<TFDanPrizn2020>();
        else if (r == &dpdph::rozlozenie2018())
            form = std::make_unique<TFDanPrizn2018>();
        else
            form = std::make_unique<TFDanPrizn>();
        // Discards whatever was reported so far, so that the one message counted below comes from
        // execModal().
        db.takeShown();
        EXPECT_EQ(form->execModal(), int(QDialog::Rejected));
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg")
                                          .arg(QString::fromLatin1(c.obrazky))))
            << shown[0].toStdString();
        // A form that never opened must not leave an INI file behind either.
        EXPECT_FALSE(QFileInfo::exists(TFDanPriTla2025::iniFileName()));
    }
}

// Leaving a row recomputes the layout's derived rows that follow from it.
TEST_F(DanPriznRozlozenieTest, LeavingARowRecomputesItsDerivedRows)
{
    struct Case {
        int rok;
        const char* riadok;
        const char* zmenene; // rows that take the new value's effect, comma-separated
    };
    // The amount is the only one entered, so a derived row that depends on it shows the same
    // 150.45. Row r24 of 2023 has an empty list: leaving it must change no other row.
    const Case cases[] = {
        {2023, "Edit_r22", "Edit_r19,Edit_r33"}, {2023, "Edit_r14", "Edit_r13"}, {2023, "Edit_r24", ""},
        {2020, "Edit_r06", "Edit_r19,Edit_r20"}, {2020, "Edit_r16", "Edit_r15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.rok).arg(QString::fromLatin1(c.riadok)).toStdString());
        auto form = otvorit(c.rok);
        // Page two is opened before the old values are noted, so anything that opening it writes
        // into the rows is not mistaken for an effect of the edit.
        form->PageControl1->setCurrentIndex(1);
        QHash<QString, QString> pred;
        for (const QString& n : form->rozlozenie().nazvyRiadkov())
            pred.insert(n, form->edit(n)->text());
        const QString nazov = QString::fromLatin1(c.riadok);
        // Types the amount and moves the focus to r01; it is leaving the field, not the typing,
        // that starts the recalculation.
        testsupport::leaveEdit(form->edit(nazov), QStringLiteral("150.45"), form->edit(QStringLiteral("Edit_r01")));
        // Splitting an empty string would give one empty name; skipping empty parts gives an empty
        // list instead.
        const QStringList zmenene = QString::fromLatin1(c.zmenene).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Goes through all rows of the layout, so a row that changes without being listed fails as
        // well as a listed one that does not change.
        for (const QString& n : form->rozlozenie().nazvyRiadkov()) {
            if (n == nazov)
                EXPECT_EQ(form->edit(n)->text(), QStringLiteral("150.45"));
            else if (zmenene.contains(n))
                EXPECT_EQ(form->edit(n)->text(), QStringLiteral("150.45")) << n.toStdString();
            else
                EXPECT_EQ(form->edit(n)->text(), pred.value(n)) << n.toStdString();
        }
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// The period pair is checked only when the focus leaves the pair; a month
// of one digit gets its zero first.
TEST_F(DanPriznRozlozenieTest, ThePeriodPairIsCheckedWhenTheFocusLeavesIt)
{
    struct Case {
        const char* name;
        const char* mesiac;
        const char* stvrtrok;
        bool zMesiaca;  // the month box left, else the quarter box
        bool doPary;    // the focus goes to the other box of the pair
        bool chyba;
        const char* mesiacPotom;
    };
    // The pair is valid with exactly one part: a month from 1 to 12 or a quarter from 1 to 4.
    // Month 0 is padded to 00 first and then refused. The last two cases are empty and still raise
    // no error, because the focus has only moved within the pair.
    const Case cases[] = {
        {"one digit", "3", "", true, false, false, "03"},
        {"month and quarter", "03", "1", false, false, true, "03"},
        {"month 13", "13", "", true, false, true, "13"},
        {"quarter 0", "", "0", false, false, true, ""},
        {"quarter 5", "", "5", false, false, true, ""},
        {"quarter 4", "", "4", false, false, false, ""},
        {"both empty", "", "", true, false, true, ""},
        {"month 0", "0", "", true, false, true, "00"},
        {"month 00", "00", "", true, false, true, "00"},
        {"to the quarter", "", "", true, true, false, ""},
        {"to the month", "", "", false, true, false, ""},
    };
    // One form serves all the cases, so each of them must first undo the text, colour and focus
    // left by the one before.
    auto form = otvorit(2021);
    ui::FieldEdit* mes = form->Edit_ZdanDtMes;
    ui::FieldEdit* stv = form->Edit_ZdanStvrtRok;
    ui::FieldEdit* dalej = form->edit(QStringLiteral("Edit_ObchMeno01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a valid pair outside the boxes.
        mes->setText(QStringLiteral("05"));
        stv->clear();
        dalej->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // The texts are set while the focus is elsewhere, so the leaving below is the only moment
        // at which this pair is judged. Messages raised until then are discarded.
        mes->setText(QString::fromLatin1(c.mesiac));
        stv->setText(QString::fromLatin1(c.stvrtrok));
        db.takeShown();
        ui::FieldEdit* z = c.zMesiaca ? mes : stv;
        // Moving to the other box of the pair must not be judged yet, as the user may be replacing
        // a month with a quarter; any box outside the pair ends the entry.
        ui::FieldEdit* na = c.doPary ? (c.zMesiaca ? stv : mes) : dalej;
        // The box is left with the text it already holds, so only the change of focus is tested
        // and not a new value.
        testsupport::leaveEdit(z, z->text(), na);
        EXPECT_EQ(chyby(), c.chyba ? QStringList{chybaObdobia()} : QStringList());
        EXPECT_EQ(mes->text(), QString::fromLatin1(c.mesiacPotom));
        // The error belongs to the pair, so both boxes turn red whichever was left, and the focus
        // returns to the month even when the quarter was the box being left.
        if (c.chyba) {
            // Both boxes red, the focus in the month.
            EXPECT_EQ(mes->state(), ui::FieldEdit::State::Failed);
            EXPECT_EQ(form->Edit_ZdanStvrtRok->state(), ui::FieldEdit::State::Failed);
            EXPECT_EQ(QApplication::focusWidget(), mes);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), na);
            EXPECT_NE(mes->state(), ui::FieldEdit::State::Failed);
            EXPECT_NE(form->Edit_ZdanStvrtRok->state(), ui::FieldEdit::State::Failed);
        }
    }
}

// A pair that fails keeps page 2 closed; the quarter then fills it.
TEST_F(DanPriznRozlozenieTest, PageTwoOpensOnlyForAValidPeriodAndTheQuarterFillsIt)
{
    // One invoice lies in May and one in the fourth quarter, so row r01 tells which period was
    // read: 1000.00 for month 5, 300.00 for quarter 4.
    faktura(1, QStringLiteral("2020-05-10"), QStringLiteral("01"), 1000, 200);
    faktura(2, QStringLiteral("2020-11-20"), QStringLiteral("01"), 300, 60);
    auto form = otvorit(2020);
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("1000.00"));
    // Month 05 is still filled in, so adding a quarter makes the pair invalid.
    form->Edit_ZdanStvrtRok->setText(QStringLiteral("4"));
    // The timer's handler is called directly, so the form notices the changed period without the
    // test waiting for the timer.
    form->Timer1Timer();
    db.takeShown();
    form->PageControl1->setCurrentIndex(1);
    // The refusal puts the form back on page one and leaves the old amounts alone; r01 must not be
    // filled from an invalid period.
    EXPECT_EQ(chyby(), QStringList{chybaObdobia()});
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("1000.00"));

    // The fourth quarter runs to the first of January of the next year.
    form->Edit_ZdanDtMes->clear();
    // With the month emptied, quarter 4 alone is valid, and the page change itself triggers the
    // refill. November falls in the quarter and May does not, hence 300.00.
    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("300.00"));
    // After the refill the change counts as handled and the timer runs again, so a later change of
    // the period is noticed too.
    EXPECT_FALSE(form->isPeriodChanged());
    EXPECT_TRUE(form->Timer1->isActive());
}

// r33 above r31 stops the print and the export; equal passes.
TEST_F(DanPriznRozlozenieTest, TheLineCheckStopsPrintAndExportWhenR33ExceedsR31)
{
    // One year for each of the three layouts that have the check; the 2021 layout has its own
    // test.
    for (int rok : {2017, 2019, 2020}) {
        SCOPED_TRACE(rok);
        auto form = otvorit(rok);
        // The tax office must be filled in, otherwise the print and export would be refused for
        // that and never reach the line check.
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        form->PageControl1->setCurrentIndex(1);
        form->edit(QStringLiteral("Edit_r31"))->setText(QStringLiteral("100.00"));
        // 100.01 against 100.00 is the smallest excess the two decimals allow, so the limit itself
        // is tested.
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_r33")), QStringLiteral("100.01"),
                               form->edit(QStringLiteral("Edit_r34")));
        db.takeShown();
        const QString chyba046 = QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(46)
            + QStringLiteral("!!! Kód riešenia:046");
        for (const char* polozka : {"la1", "ExportdoXML1"}) {
            SCOPED_TRACE(polozka);
            form->findChild<QAction*>(QString::fromLatin1(polozka))->trigger();
            const QStringList shown = db.takeShown();
            // The list must hold this one message and nothing else, which also shows that no
            // preview or XML dialog was opened after it.
            EXPECT_EQ(shown, QStringList{chyba046});
        }
        EXPECT_EQ(tabuliekPriznania(), 0);

        // Lowering r33 to exactly r31 clears the refusal; r34 then shows 0.00, and the export must
        // go on to its dialog.
        testsupport::leaveEdit(form->edit(QStringLiteral("Edit_r33")), QStringLiteral("100.00"),
                               form->edit(QStringLiteral("Edit_r34")));
        EXPECT_EQ(form->edit(QStringLiteral("Edit_r34"))->text(), QStringLiteral("0.00"));
        db.takeShown();
        QVariantMap riadok;
        odpovedatXml(riadok);
        form->ExportdoXML1->trigger();
        EXPECT_EQ(druhy(), QStringList{QStringLiteral("TFDPDPHCreateXML")});
        EXPECT_TRUE(chyby().isEmpty());
        // The boxes use a decimal point, while the table holds the amounts as text with a decimal
        // comma: 100.00 becomes 100,00.
        EXPECT_EQ(riadok.value(QStringLiteral("r33")).toString(), QStringLiteral("100,00"));
        EXPECT_EQ(riadok.value(QStringLiteral("r34")).toString(), QStringLiteral("0,00"));
    }
}

// The 2021 layout has no line check: r33 is its balance row.
// Without a period (no month, or month 0) the VAT-type checks ask for one,
// once, before the print, the protocol and the export; no date conversion
// fails and nothing is printed or exported.
TEST_F(DanPriznRozlozenieTest, WithoutAPeriodTheChecksAskForOne)
{
    const QString chyba =
        QStringLiteral("ErrorBox: ") + dpdph::kChybaObdobia + QStringLiteral(" Kód riešenia:001");
    // 2017 and 2023 stand for a layout with the line check and one without it; both must ask for
    // the period in the same words.
    for (const int rok : {2017, 2023}) {
        auto form = otvorit(rok);
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        for (const char* mesiac : {"", "0", "00"}) {
            SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(rok).arg(QString::fromLatin1(mesiac)).toStdString());
            // The month is set from code and no field is left, so the message of the period boxes
            // themselves does not get in the way of the one expected here.
            form->Edit_ZdanDtMes->setText(QString::fromLatin1(mesiac));
            form->Edit_ZdanStvrtRok->clear();
            db.takeShown();
            using Prikaz = void (TFDanPriznRozlozenie::*)();
            // The handlers are called directly through member pointers, which lets one loop run
            // the export, the print and the protocol on the same form.
            for (const Prikaz prikaz : {&TFDanPriznRozlozenie::ExportdoXML1Click, &TFDanPriznRozlozenie::la1Click,
                                        &TFDanPriznRozlozenie::laprotokol1Click}) {
                (form.get()->*prikaz)();
                // The messages are compared after every command, so each must raise the error once
                // by itself; a second message from a later check would fail here.
                EXPECT_EQ(chyby(), QStringList{chyba});
            }
            EXPECT_FALSE(druhy().contains(QStringLiteral("TFDPDPHCreateXML")));
            EXPECT_EQ(tabuliekPriznania(), 0);
            // The three actions lead to the lists of the VAT-type checks. As no check could run
            // without a period, none of them may be offered.
            for (QAction* a : {form->laZozahraniia1, form->laTuzemsk1, form->laBezDPH1})
                EXPECT_FALSE(a->isVisible());
        }
    }
}

// The counterpart to the line check test: the same 100.01 over 100.00 goes through here, and the
// value must reach the table unchanged.
TEST_F(DanPriznRozlozenieTest, The2021LayoutExportsWithoutTheLineCheck)
{
    auto form = otvorit(2023);
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    // Both rows are set from code without leaving a field, so no recalculation replaces the r33
    // entered below before it is exported.
    form->edit(QStringLiteral("Edit_r31"))->setText(QStringLiteral("100.00"));
    form->edit(QStringLiteral("Edit_r33"))->setText(QStringLiteral("100.01"));
    db.takeShown();
    QVariantMap riadok;
    odpovedatXml(riadok);
    form->ExportdoXML1->trigger();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(riadok.value(QStringLiteral("r33")).toString(), QStringLiteral("100,01"));
}

// Without its tax office no layout prints or exports: the refusal names the
// field, as the header's other rules do, and the focus goes to its "…" (the
// field takes no typing).
TEST_F(DanPriznRozlozenieTest, EachLayoutNamesTheMissingTaxOffice)
{
    for (const int rok : {2017, 2019, 2020, 2023}) {
        SCOPED_TRACE(rok);
        auto form = otvorit(rok);
        // The test rests on the office being empty in a fresh form. If a default were ever filled
        // in, this stops the test instead of letting it fail with a misleading message.
        ASSERT_TRUE(form->Edit_DanUradMeno->text().isEmpty());
        db.takeShown();
        form->ExportdoXML1->trigger();
        EXPECT_EQ(chyby(), QStringList{chybaPravidla(QStringLiteral("Daňový úrad: "))});
        EXPECT_FALSE(druhy().contains(QStringLiteral("TFDPDPHCreateXML")));
        EXPECT_EQ(QApplication::focusWidget(), form->BitBtn_DanUrad);
    }
}

// An export after the month was changed files the new month's rows, and
// the period is watched again from there.
TEST_F(DanPriznRozlozenieTest, AnExportAfterAPeriodChangeRefillsFirst)
{
    // Both invoices are of the same type and differ in month, so r01 shows which month was read:
    // 1000.00 in May, 500.00 in June.
    faktura(1, QStringLiteral("2023-05-10"), QStringLiteral("01"), 1000, 200);
    faktura(2, QStringLiteral("2023-06-02"), QStringLiteral("01"), 500, 100);
    auto form = otvorit(2023);
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("1000.00"));
    // Only the box and the timer's handler are used. Page two is not opened, so at this point the
    // rows still belong to May and the export has to refill them itself.
    form->Edit_ZdanDtMes->setText(QStringLiteral("06"));
    form->Timer1Timer();
    EXPECT_TRUE(form->isPeriodChanged());
    db.takeShown();
    // Two dialogs will open, and the answers are used in the order they were queued: first the one
    // for the progress form, then the one for the XML dialog.
    testsupport::answerDialog([](QDialog&) {}); // the progress form of the fill
    QVariantMap riadok;
    odpovedatXml(riadok);
    form->ExportdoXML1->trigger();
    // The order matters: the rows must be read before the export builds the table, otherwise June
    // would be filed with the amounts of May.
    EXPECT_EQ(druhy(), (QStringList{QStringLiteral("TFNacitajuUdaje"), QStringLiteral("TFDPDPHCreateXML")}));
    EXPECT_EQ(riadok.value(QStringLiteral("ZdanObd")).toString(), QStringLiteral("06 / 2023"));
    EXPECT_EQ(riadok.value(QStringLiteral("r01")).toString(), QStringLiteral("500,00"));
    EXPECT_EQ(form->edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("500.00"));
    EXPECT_FALSE(form->isPeriodChanged());
    EXPECT_TRUE(form->Timer1->isActive());

    // The same period again: nothing is read, the earlier table is dropped.
    db.takeShown();
    // A single answer is queued this time, because an unchanged period must not bring up the
    // progress form again.
    odpovedatXml(riadok);
    form->ExportdoXML1->trigger();
    EXPECT_EQ(druhy(), QStringList{QStringLiteral("TFDPDPHCreateXML")});
    EXPECT_EQ(tabuliekPriznania(), 1);
}

// Before 2018: the telephone and fax boxes and the five kinds of filer in
// the INI file, written on close and read back by the next form.
TEST_F(DanPriznRozlozenieTest, BeforeTheYear2018TheTelephoneAndFaxBoxesKeepTheirEntries)
{
    // The names and the texts run in parallel: entry i of one list belongs to entry i of the
    // other, both when writing and when reading back.
    const QStringList polia = {QStringLiteral("Edit_TelPredCislo"),        QStringLiteral("Edit_TelCislo"),
                               QStringLiteral("Edit_FaxPredcislo"),        QStringLiteral("Edit_FaxCislo"),
                               QStringLiteral("Edit_OprOsobTelPredCislo"), QStringLiteral("Edit_OprOsobTelCislo")};
    const QStringList texty = {QStringLiteral("0905"), QStringLiteral("123456"), QStringLiteral("02"),
                               QStringLiteral("7654321"), QStringLiteral("0911"), QStringLiteral("555")};
    {
        // The inner block destroys the first form before the file is read, so the values found
        // below can come only from the INI file.
        auto form = otvorit(2017);
        for (int i = 0; i < polia.size(); ++i)
            form->edit(polia[i])->setText(texty[i]);
        // The filer boxes exclude one another, so ticking this one must clear
        // CheckBox_PlatPridHod, which is the box ticked by default.
        form->checkBox(QStringLiteral("CheckBox_DanZastDovozTovar"))->click();
        EXPECT_FALSE(form->checkBox(QStringLiteral("CheckBox_PlatPridHod"))->isChecked());
        // Closing through the form's own command is what saves the entries.
        form->Koniec1Click();
    }
    const ini::IniFile ini = iniSubor();
    EXPECT_EQ(ini.readString(QStringLiteral("Telefon"), QStringLiteral("TelPredCislo")), QStringLiteral("0905"));
    EXPECT_EQ(ini.readString(QStringLiteral("Telefon"), QStringLiteral("TelCislo")), QStringLiteral("123456"));
    EXPECT_EQ(ini.readString(QStringLiteral("Fax"), QStringLiteral("FaxPredcislo")), QStringLiteral("02"));
    EXPECT_EQ(ini.readString(QStringLiteral("Fax"), QStringLiteral("FaxCislo")), QStringLiteral("7654321"));
    // Unlike the telephone and fax pairs, which share a section, these two values each have a
    // section named like their key. The names must stay as they are for existing files to be read.
    EXPECT_EQ(ini.readString(QStringLiteral("OprOsobTelPredCislo"), QStringLiteral("OprOsobTelPredCislo")),
              QStringLiteral("0911"));
    EXPECT_EQ(ini.readString(QStringLiteral("OprOsobTelCislo"), QStringLiteral("OprOsobTelCislo")),
              QStringLiteral("555"));
    // The group is stored as the position of the ticked box, counted from 1: the fifth box gives
    // 5.
    EXPECT_EQ(ini.readString(QStringLiteral("DrPr2"), QStringLiteral("DrPr2")), QStringLiteral("5"));

    auto form = otvorit(2017);
    for (int i = 0; i < polia.size(); ++i)
        EXPECT_EQ(form->edit(polia[i])->text(), texty[i]) << polia[i].toStdString();
    EXPECT_TRUE(form->checkBox(QStringLiteral("CheckBox_DanZastDovozTovar"))->isChecked());
    EXPECT_FALSE(form->checkBox(QStringLiteral("CheckBox_PlatPridHod"))->isChecked());
    // The prefixes reach the record as their characters 2 to 4.
    form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    // The export runs on the form that was read back, so the record also shows that the restored
    // texts are used. The prefix 0905 loses its first character and becomes 905.
    db.takeShown();
    QVariantMap riadok;
    odpovedatXml(riadok);
    form->ExportdoXML1->trigger();
    EXPECT_TRUE(chyby().isEmpty());
    EXPECT_EQ(riadok.value(QStringLiteral("TelPredCislo")).toString(), QStringLiteral("905"));
    EXPECT_EQ(riadok.value(QStringLiteral("TelCislo")).toString(), QStringLiteral("123456"));
}

// A stored number from 1 to 5 picks a box. 6 is past the last one and x is no number; neither may
// clear the group or tick nothing, so the first box stays ticked, the same result as for 1.
TEST_F(DanPriznRozlozenieTest, DrPr2OutsideTheFiveBoxesLeavesTheGroup)
{
    struct Case {
        const char* hodnota;
        const char* zaskrtnuty;
    };
    const Case cases[] = {{"5", "CheckBox_DanZastDovozTovar"}, {"1", "CheckBox_PlatPridHod"},
                          {"6", "CheckBox_PlatPridHod"}, {"x", "CheckBox_PlatPridHod"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hodnota);
        // The year is set here already, because the INI file is named and written before otvorit()
        // would set it; the writer and the form must work under the same year.
        CGlobalVar::instance().setUctovanyRok(QStringLiteral("2017"));
        {
            // The block ends the writer's life before the form opens, so that its value is there
            // to be read.
            ini::IniFile ini(TFDanPriTla2025::iniFileName());
            ini.writeString(QStringLiteral("DrPr2"), QStringLiteral("DrPr2"), QString::fromLatin1(c.hodnota));
        }
        auto form = otvorit(2017);
        // Every box of the group is compared, so two ticked boxes fail just as none would.
        for (const QString& n : form->rozlozenie().druhPlatitela)
            EXPECT_EQ(form->checkBox(n)->isChecked(), n == QLatin1String(c.zaskrtnuty)) << n.toStdString();
    }
}

// Ticking a kind of return clears the other two; from 2018 back a click
// cannot clear the regular return.
TEST_F(DanPriznRozlozenieTest, RegularReturnBoxFollowsTheLayoutsClickRule)
{
    struct Case {
        int rok;
        bool riadneSaDaZrusit;
    };
    // Two layouts on each side of the rule: in 2020 and 2023 the regular return can be unticked by
    // a click, in 2017 and 2019 it cannot.
    for (const Case& c : {Case{2023, true}, Case{2020, true}, Case{2019, false}, Case{2017, false}}) {
        SCOPED_TRACE(c.rok);
        auto form = otvorit(c.rok);
        QCheckBox* riadne = form->CheckBox_DrPrRiad;
        QCheckBox* opravne = form->CheckBox_DrPrOprav;
        QCheckBox* dodatocne = form->CheckBox_DrPrDodatoc;
        ASSERT_TRUE(riadne->isChecked());
        // Ticking the corrective return clears the regular one, and the click on the regular one
        // then reverses it; this part is the same in every layout.
        opravne->click();
        EXPECT_FALSE(riadne->isChecked());
        EXPECT_TRUE(opravne->isChecked());
        riadne->click();
        EXPECT_TRUE(riadne->isChecked());
        EXPECT_FALSE(opravne->isChecked());
        EXPECT_FALSE(dodatocne->isChecked());
        // The second click on an already ticked box is where the layouts differ: it ends unticked
        // in 2023 and still ticked in 2019.
        riadne->click();
        EXPECT_EQ(riadne->isChecked(), !c.riadneSaDaZrusit);
    }
}

// The domestic check allows the VAT types of the layout's time; a change
// of the month hides the lists of the last check.
TEST_F(DanPriznRozlozenieTest, TheDomesticCheckFollowsTheLayoutAndItsListGoesWithTheMonth)
{
    struct Case {
        int rok;
        const char* danTyp;
        bool chyba;
    };
    // The same type can be right in one layout and wrong in another: 20 passes in 2023 and fails
    // in 2020, while 24 does the opposite.
    const Case cases[] = {{2023, "24", true}, {2023, "20", false}, {2020, "20", true},
                          {2020, "24", false}, {2017, "20", true},  {2017, "22", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.rok).arg(QString::fromLatin1(c.danTyp)).toStdString());
        // Each case enters its invoice under the number 1 again, so the rows of the case before
        // are removed first.
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        const QString den = QStringLiteral("%1-05-04").arg(c.rok);
        prijata(1, 50, false, den, den, QString::fromLatin1(c.danTyp), 23, 0);
        auto form = otvorit(c.rok);
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        db.takeShown();
        QVariantMap riadok;
        // An answer is queued only where the dialog should open. A refused export would leave it
        // unused, waiting for some later dialog.
        if (!c.chyba)
            odpovedatXml(riadok);
        form->ExportdoXML1->trigger();
        // The message names the invoice and its type, so it shows that the check found this record
        // and not merely that something was refused.
        const QString chyba056 = QStringLiteral("ErrorBox: ") + CErrorText::instance().getErrorMsg(56)
            + QStringLiteral("!!!\nFaP P001: typ %1\nZoznam je v „Tlač-Tuzemské“.\nKód riešenia:056")
                  .arg(QString::fromLatin1(c.danTyp));
        EXPECT_EQ(chyby(), c.chyba ? QStringList{chyba056} : QStringList());
        EXPECT_EQ(form->laTuzemsk1->isVisible(), c.chyba);
        // The map stays empty exactly when the check refused the export, as only the XML dialog's
        // answer fills it.
        EXPECT_EQ(riadok.isEmpty(), c.chyba);
        if (!c.chyba)
            continue;
        // Leaving the pair unchanged keeps the list; another month hides it.
        testsupport::leaveEdit(form->Edit_ZdanDtMes, QStringLiteral("05"), form->edit(QStringLiteral("Edit_Ulica")));
        EXPECT_TRUE(form->laTuzemsk1->isVisible());
        // The list was made for May, so once the month is 06 it no longer describes the period on
        // the form and its menu item has to go.
        testsupport::leaveEdit(form->Edit_ZdanDtMes, QStringLiteral("06"), form->edit(QStringLiteral("Edit_Ulica")));
        EXPECT_FALSE(form->laTuzemsk1->isVisible());
        EXPECT_TRUE(chyby().isEmpty());
    }
}

// The return prints on the template of its layout's year, else on the
// oldest layout's.
TEST_F(DanPriznRozlozenieTest, TheReturnPrintsOnTheTemplateOfItsLayoutsYear)
{
    CSettings::writeBool(settings::TlacoveZostavyEdit, false);
    struct Case {
        int rok;
        const char* subory; // templates in DefReporty/
        const char* nacitana;
    };
    // Only two templates are tried: the one of the layout's own year, then that of 2013. In the
    // third case 2018_X.xml is present but must be passed over, because 2020 does not fall back
    // step by step.
    const Case cases[] = {
        {2023, "2021_X.xml,2013_X.xml", "2021_X.xml"}, {2020, "2020_X.xml,2018_X.xml,2013_X.xml", "2020_X.xml"},
        {2020, "2018_X.xml,2013_X.xml", "2013_X.xml"}, {2019, "2020_X.xml,2018_X.xml,2013_X.xml", "2018_X.xml"},
        {2017, "2018_X.xml,2013_X.xml", "2013_X.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.rok).arg(QString::fromLatin1(c.subory)).toStdString());
        // Templates of the previous case would otherwise still be found and hide a missing one.
        QDir(db.folder().filePath(QStringLiteral("DefReporty"))).removeRecursively();
        // The INI names the plain file X.xml; the year and underscore are put in front of it when
        // the template is looked up.
        db.folder().writeFile(QStringLiteral("DefReporty/FastReport.ini"),
                              "[danovepriznanie]\r\ndanovepriznanie=X.xml\r\n");
        // Each template prints its own file name before r01, so the text on the page tells which
        // one was loaded.
        for (const QString& f : QString::fromLatin1(c.subory).split(QLatin1Char(',')))
            db.folder().writeFile(QStringLiteral("DefReporty/") + f,
                                  QStringLiteral("<report name=\"X\"><band type=\"sheet\" dataset=\"frxDBDataset1\">"
                                                 "<text x=\"0\" y=\"0\" w=\"80\" h=\"5\">%1 [frxDBDataset1.r01]"
                                                 "</text></band></report>")
                                      .arg(f)
                                      .toUtf8());
        auto form = otvorit(c.rok);
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        form->edit(QStringLiteral("Edit_r01"))->setText(QStringLiteral("1234.50"));
        db.takeShown();
        QStringList texty;
        int nahlady = 0;
        QString pdf;
        // The handler runs when the print opens its preview and writes into the variables above by
        // reference, so it must not survive this round of the loop.
        db.messages().service().pushDialogHandler([&](QDialog& dialog) {
            if (auto* window = dynamic_cast<report::PreviewWindow*>(&dialog)) {
                ++nahlady;
                report::Document& document = window->document();
                // The pages are laid out first, as the page count and the items are read from the
                // result.
                document.layoutAll();
                for (int page = 0; page < document.pageCount(); ++page)
                    for (const report::PageItem& item : document.page(page).items)
                        texty.append(document.itemText(item));
                // The name the PDF export proposes, the dialog then cancelled.
                db.messages().service().pushDialogHandler([&pdf](QDialog& d) {
                    if (auto* files = qobject_cast<QFileDialog*>(&d); files && !files->selectedFiles().isEmpty())
                        pdf = QFileInfo(files->selectedFiles().first()).fileName();
                    return int(QDialog::Rejected);
                });
                // The click opens the file dialog at once and waits for it, so the handler that
                // answers it had to be queued beforehand. It notes the proposed name and cancels,
                // so no PDF is written.
                window->findChild<QToolButton*>(QStringLiteral("ToolButton_ExportPdf"))->click();
            }
            return int(QDialog::Rejected);
        });
        form->la1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
        EXPECT_EQ(nahlady, 1);
        // A single text is expected: one template, one record and r01 with a decimal comma, for
        // example 2021_X.xml 1234,50.
        EXPECT_EQ(texty, QStringList{QString::fromLatin1(c.nacitana) + QStringLiteral(" 1234,50")});
        // Named by the period's year, whatever the layout's or the template's name.
        EXPECT_EQ(pdf, QStringLiteral("DanovePriznanie%1.pdf").arg(c.rok));
        // Drops handlers that were not used, for example when no preview appeared; they refer to
        // variables of this round and would otherwise answer the dialogs of the next.
        db.messages().service().clearQueues();
    }
}

// The file is written by the writer of the layout's year, whatever the
// accounting year and month.
TEST_F(DanPriznRozlozenieTest, TheExportWritesTheLayoutsVersion)
{
    testsupport::installSchemas(db.folder().path());
    struct Case {
        int rok;
        int mesiac;
        const char* schema; // empty: the version-3 structure
    };
    // The months are spread on purpose, from March to November, since the layout and not the month
    // decides the version. May and June 2025 still use the 2021 layout and have no schema file
    // here, so they are checked by an element instead.
    const Case cases[] = {{2017, 11, "dph2012.xsd"}, {2019, 3, "dph2018.xsd"}, {2020, 3, "dph2020.xsd"},
                          {2025, 5, ""}, {2025, 6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        auto form = otvorit(c.rok, c.mesiac);
        form->Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        // The telephone boxes exist only in some layouts; edit() returns null for the others, and
        // the step is skipped.
        if (QLineEdit* e = form->edit(QStringLiteral("Edit_TelPredCislo")))
            e->setText(QStringLiteral("0905"));
        if (QLineEdit* e = form->edit(QStringLiteral("Edit_TelCislo")))
            e->setText(QStringLiteral("1234567"));
        const QString path = db.folder().filePath(QStringLiteral("dph.xml"));
        // All cases write to the same path. Without the removal, an export that wrote nothing
        // would be checked against the file of the case before.
        QFile::remove(path);
        db.takeShown();
        // Unlike odpovedatXml(), this answer presses the dialog's own button, so the file is
        // really written. The cast is unchecked and relies on the XML dialog being the next one to
        // open.
        testsupport::answerDialog([](QDialog& dialog) {
            testsupport::showActive(&dialog);
            static_cast<TFDPDPHCreateXML&>(dialog).Button2Click();
        });
        form->ExportdoXML1->trigger();
        EXPECT_TRUE(chyby().isEmpty());
        const testsupport::XmlElement doc = testsupport::readXml(path);
        ASSERT_EQ(doc.name, "dokument");
        EXPECT_EQ(doc.at(QStringLiteral("hlavicka/zdanObd/rok")), QString::number(c.rok));
        if (*c.schema) {
            const QString xsd = testsupport::shippedSchema(QString::fromLatin1(c.schema));
            // The file is validated only if the schema is present; without it the case still
            // checks the root element and the year.
            if (QFileInfo::exists(xsd))
                EXPECT_EQ(testsupport::schemaErrors(path, xsd), QString());
        } else {
            EXPECT_NE(doc.find(QStringLiteral("telo/splneniePodmienok")), nullptr);
        }
        // The prefix 0905 is filed as 905, as in the record.
        if (c.rok == 2017)
            EXPECT_EQ(doc.at(QStringLiteral("hlavicka/adresa/tel/predcislie")), "905");
    }
}

// Every edit, check box and the button of both pages lies on its page over
// the box its page image draws, and every box has its control.
TEST_F(DanPriznRozlozenieTest, EveryControlLiesOverItsBoxOfThePageImage)
{
    // The shipped images, so the pages are the images' own size.
    for (const char* rok : {"2013", "2018", "2020", "2021"})
        for (int strana : {1, 2}) {
            const QString relative =
                QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(QLatin1String(rok)).arg(strana);
            QFile file(QStringLiteral(MARLIT_DIST_DIR "/") + relative);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            // Overwrites the blank images of SetUp() under the same names, before any form is
            // opened. A missing shipped image stops the test, since the sizes below would mean
            // nothing.
            db.folder().writeFile(relative, file.readAll());
        }
    const struct {
        int rok;
        const char* trieda;
    } cases[] = {{2017, "TFDanPrizn"}, {2019, "TFDanPrizn2018"}, {2020, "TFDanPrizn2020"}, {2023, "TFDanPrizn2021"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rok);
        auto form = otvorit(c.rok);
        ASSERT_EQ(form->objectName(), QString::fromLatin1(c.trieda));
        ASSERT_TRUE(form->imagesLoaded());
        // The expected boxes come from the layout's own table, so a control is compared with the
        // rectangle, page and kind recorded there.
        const QList<strany::Pole> polia = dpdph::poliaRozlozenia(form->rozlozenie());
        for (int strana : {1, 2}) {
            SCOPED_TRACE(strana);
            const auto* plocha = form->findChild<QWidget*>(QStringLiteral("Plocha_Str%1").arg(strana));
            ASSERT_NE(plocha, nullptr);
            // The positions are in pixels of the page image, so they are right only while the page
            // has exactly this size.
            EXPECT_EQ(plocha->size(), dpdph::velkostStrany(strana));
            const QRect stranaRect(QPoint(0, 0), dpdph::velkostStrany(strana));
            QStringList boxy;
            for (const strany::Pole& p : polia) {
                if (p.strana != strana)
                    continue;
                SCOPED_TRACE(p.nazov.toStdString());
                boxy.append(p.nazov);
                // The search starts at the page and not at the form, so a control placed on the
                // wrong page is not found.
                QWidget* w = plocha->findChild<QWidget*>(p.nazov);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->geometry(), p.rect);
                // Equal geometry alone would accept a box recorded partly outside the page; this
                // check also catches a mistake in the table.
                EXPECT_TRUE(stranaRect.contains(w->geometry()));
                switch (p.druh) {
                case strany::Druh::Edit:
                    EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr);
                    break;
                case strany::Druh::Check:
                    EXPECT_NE(qobject_cast<QCheckBox*>(w), nullptr);
                    break;
                case strany::Druh::Tlacidlo:
                    EXPECT_NE(qobject_cast<QPushButton*>(w), nullptr);
                    break;
                }
            }
            // No control of the page without a box.
            QStringList ovladace;
            // The other direction: controls on the page that the table does not know. Only direct
            // children are taken, so widgets nested inside a control are not counted as boxes.
            for (const QWidget* w : plocha->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QCheckBox*>(w)
                    || qobject_cast<const QPushButton*>(w))
                    ovladace.append(w->objectName());
            // The table and the widget tree have their own orders, so both lists are sorted before
            // they are compared; a name occurring twice on one side still shows up as a
            // difference.
            boxy.sort();
            ovladace.sort();
            EXPECT_EQ(ovladace, boxy);
        }
    }
}

} // namespace
