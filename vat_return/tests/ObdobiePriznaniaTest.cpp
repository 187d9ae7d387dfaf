// The return of a period in its own layout whichever month of 2025 is open:
// the form the main window opens for the open month hands a period of the
// other layout over to it, and the return of June 2025 or of the second
// quarter is filled, filed and numbered as from the form opened in June.
#include "DanPriTla2025Fixture.h"

#include "OtvoreniePriznania.h"
#include "TFDanPrizn2021.h"

#include "DPDPHCreateXML.h"
#include "EditorDialog.h"
#include "XmlCheck.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <ostream>

namespace {

// What a filing left: the forms that opened, the questions asked, the rows
// the form showed and the file written.
struct Podanie {
    QStringList formy;
    int otazky = 0;
    QStringList riadky; // r01 r02 r01a r02a r03 r04, "-" for a row the layout lacks
    QString zdanObd;    // the period the file names, month or quarter
    bool suborMaR01a = false;
    QString suborR01;
    QString suborR02;
};

class ObdobiePriznaniaTest : public DanPriTla2025Test {
protected:
    void SetUp() override
    {
        DanPriTla2025Test::SetUp();
        obrazky(db.folder(), 2021, Qt::white, {1, 2});
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setClock([] { return QDate(2025, 10, 14); });
        // Sales at each rate of 2025: 5 % and 19 % typed 01 up to June,
        // 01 and 01a from July.
        predaj(1, "2025-05-20", "01", 5, 100, 5);
        predaj(2, "2025-06-10", "01", 19, 200, 38);
        predaj(3, "2025-06-15", "03", 23, 100, 23);
        predaj(4, "2025-07-05", "01", 5, 50, 2.5);
        predaj(5, "2025-07-07", "01a", 19, 100, 19);
        predaj(6, "2025-08-12", "03", 23, 300, 69);
    }

    void TearDown() override
    {
        db.messages().service().clearQueues();
        DanPriTla2025Test::TearDown();
    }

    void predaj(int id, const char* zauct, const char* typ, double sadzba, double zaklad, double dan)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct, Zalohova,"
                               " Storno, OldYear) VALUES (?, 51, ?, ?, ?, 0, 0, 0)"),
                {id, QString::number(id), QLatin1String(zauct), QLatin1String(zauct)});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SadzdbaDane,"
                               " SumaDPH, OdpDan) VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH), 51, ?, ?,"
                               " ?, ?, ?, 0)"),
                {id, QLatin1String(typ), zaklad, sadzba, dan});
    }

    // From now on every form of the return takes the period (a month or a
    // quarter) as a user would and files it; every other dialog passes.
    void podavat(const QString& mesiac, const QString& stvrtrok, Podanie& p)
    {
        handler_ = [this, mesiac, stvrtrok, &p](QDialog& d) {
            db.messages().service().pushDialogHandler([this](QDialog& x) { return handler_(x); });
            if (auto* form = dynamic_cast<FormularDanPriznania*>(&d))
                return podat(*form, mesiac, stvrtrok, p);
            if (auto* xml = dynamic_cast<TFDPDPHCreateXML*>(&d)) {
                testsupport::showActive(xml);
                xml->Button2Click();
            }
            return int(QDialog::Accepted);
        };
        db.messages().service().pushDialogHandler([this](QDialog& x) { return handler_(x); });
    }

    int podat(FormularDanPriznania& form, const QString& mesiac, const QString& stvrtrok, Podanie& p)
    {
        testsupport::showActive(&form);
        QCoreApplication::processEvents();
        p.formy << form.objectName();
        const int otazky = pocetOtazok();
        if (auto* f = dynamic_cast<TFDanPriTla2025*>(&form)) {
            if (!mesiac.isEmpty() && f->ComboBox_ZdaObdMes->currentText() != mesiac)
                zvolit(f->ComboBox_ZdaObdMes, mesiac);
            if (!stvrtrok.isEmpty() && f->ComboBox_ZdaObdStvRok->currentText() != stvrtrok)
                zvolit(f->ComboBox_ZdaObdStvRok, stvrtrok);
        } else if (auto* f = dynamic_cast<TFDanPriznRozlozenie*>(&form)) {
            if (f->Edit_ZdanDtMes->text() != mesiac || f->Edit_ZdanStvrtRok->text() != stvrtrok) {
                QLineEdit* prazdny = mesiac.isEmpty() ? f->Edit_ZdanDtMes : f->Edit_ZdanStvrtRok;
                QLineEdit* plny = mesiac.isEmpty() ? f->Edit_ZdanStvrtRok : f->Edit_ZdanDtMes;
                testsupport::leaveEdit(prazdny, QString(), plny);
                testsupport::leaveEdit(plny, mesiac.isEmpty() ? stvrtrok : mesiac, f->Edit_DPID);
            }
        }
        p.otazky += pocetOtazok() - otazky;
        // Handed over to the other layout, which opens next.
        if (form.inyFormular().ziadany)
            return QDialog::Rejected;

        form.Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
        QFile::remove(db.folder().filePath(QStringLiteral("dph.xml")));
        form.findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
        for (const char* r : {"r01", "r02", "r01a", "r02a", "r03", "r04"}) {
            const QLineEdit* e = form.edit(QStringLiteral("Edit_") + QLatin1String(r));
            p.riadky << (e ? e->text() : QStringLiteral("-"));
        }
        const testsupport::XmlElement doc = testsupport::readXml(db.folder().filePath(QStringLiteral("dph.xml")));
        const testsupport::XmlElement* telo = doc.child(QStringLiteral("telo"));
        if (telo) {
            p.suborMaR01a = telo->child(QStringLiteral("r01a")) != nullptr;
            p.suborR01 = telo->at(QStringLiteral("r01"));
            p.suborR02 = telo->at(QStringLiteral("r02"));
        }
        const QString m = doc.at(QStringLiteral("hlavicka/zdanObd/mesiac"));
        const QString q = doc.at(QStringLiteral("hlavicka/zdanObd/stvrtrok"));
        p.zdanObd = m != QLatin1String("<missing>") && !m.isEmpty() ? m : q;
        return QDialog::Accepted;
    }

    int pocetOtazok()
    {
        int n = 0;
        for (const ui::ShownMessage& m : db.messages().shown())
            n += m.kind == QLatin1String("question");
        return n;
    }

    std::function<int(QDialog&)> handler_;
};

struct Pripad {
    const char* meno;
    int otvorenyMesiac;
    const char* mesiac;
    const char* stvrtrok;
    const char* forma;      // the layout that files it
    int otazky;             // the hand-overs asked about
};

void PrintTo(const Pripad& c, std::ostream* os) { *os << c.meno; }

class ObdobiePriznaniaPripadTest : public ObdobiePriznaniaTest, public ::testing::WithParamInterface<Pripad> {};

// The rows of each period, as the form opened in June 2025 gives them.
QStringList ocakavaneRiadky(const Pripad& c)
{
    const QString m = QString::fromLatin1(c.mesiac);
    const QString q = QString::fromLatin1(c.stvrtrok);
    if (m == QLatin1String("06"))
        return {"200.00", "38.00", "-", "-", "100.00", "23.00"};
    if (q == QLatin1String("2"))
        return {"300.00", "43.00", "-", "-", "100.00", "23.00"};
    if (m == QLatin1String("07"))
        return {"50.00", "2.50", "100.00", "19.00", "0.00", "0.00"};
    return {"50.00", "2.50", "100.00", "19.00", "300.00", "69.00"};
}

TEST_P(ObdobiePriznaniaPripadTest, EachPeriodIsFiledInItsOwnLayoutWithTheFiguresOfItsForm)
{
    const Pripad& c = GetParam();
    CGlobalVar::instance().setUctovanyMesiacID(c.otvorenyMesiac);
    Podanie p;
    podavat(QString::fromLatin1(c.mesiac), QString::fromLatin1(c.stvrtrok), p);
    // The main window opens the layout of the open month.
    dpdph::otvoritPriznanie(nullptr, c.otvorenyMesiac >= 7);

    const bool od07 = QLatin1String(c.forma) == QLatin1String("TFDanPriTla2025");
    ASSERT_FALSE(p.formy.isEmpty());
    EXPECT_EQ(p.formy.last(), QLatin1String(c.forma));
    EXPECT_EQ(p.formy.size(), c.otazky + 1);
    EXPECT_EQ(p.otazky, c.otazky);
    const QStringList riadky = ocakavaneRiadky(c);
    EXPECT_EQ(p.riadky, riadky);
    // The file of the layout's version (lettered rows from July 2025 only),
    // of the period chosen, with the rows shown.
    EXPECT_EQ(p.suborMaR01a, od07);
    EXPECT_EQ(p.zdanObd, QString::fromLatin1(*c.mesiac ? c.mesiac : c.stvrtrok));
    EXPECT_EQ(p.suborR01, riadky[0]);
    EXPECT_EQ(p.suborR02, riadky[1]);
    EXPECT_TRUE(chyby().isEmpty()) << chyby().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObdobiePriznaniaPripadTest,
    ::testing::Values(Pripad{"JuneOpenJune", 6, "06", "", "TFDanPrizn2021", 0},
                      Pripad{"JuneOpenQuarter2", 6, "", "2", "TFDanPrizn2021", 0},
                      Pripad{"JuneOpenJuly", 6, "07", "", "TFDanPriTla2025", 1},
                      Pripad{"JuneOpenQuarter3", 6, "", "3", "TFDanPriTla2025", 1},
                      Pripad{"JulyOpenJune", 7, "06", "", "TFDanPrizn2021", 1},
                      Pripad{"JulyOpenQuarter2", 7, "", "2", "TFDanPrizn2021", 1},
                      Pripad{"JulyOpenJuly", 7, "07", "", "TFDanPriTla2025", 0},
                      Pripad{"JulyOpenQuarter3", 7, "", "3", "TFDanPriTla2025", 0},
                      Pripad{"SeptemberOpenJune", 9, "06", "", "TFDanPrizn2021", 1},
                      Pripad{"SeptemberOpenQuarter2", 9, "", "2", "TFDanPrizn2021", 1},
                      Pripad{"SeptemberOpenJuly", 9, "07", "", "TFDanPriTla2025", 0},
                      Pripad{"SeptemberOpenQuarter3", 9, "", "3", "TFDanPriTla2025", 0}),
    [](const auto& info) { return std::string(info.param.meno); });

// "Nie" keeps each form to its own layout: the July-2025 form never fills
// the second quarter, the earlier one never July; nothing is handed over.
TEST_F(ObdobiePriznaniaTest, DecliningTheHandOverKeepsEachFormToItsOwnPeriods)
{
    CGlobalVar::instance().setUctovanyMesiacID(9);
    {
        auto form = otvorit();
        EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QStringLiteral("09"));
        db.messages().service().pushAnswer(ui::Answer::No);
        zvolit(form->ComboBox_ZdaObdStvRok, QStringLiteral("2"));
        EXPECT_EQ(form->ComboBox_ZdaObdStvRok->currentText(), QStringLiteral("3"));
        EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QString());
        EXPECT_FALSE(form->inyFormular().ziadany);
        const QList<ui::ShownMessage> shown = db.messages().shown();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().kind, QStringLiteral("question"));
        EXPECT_EQ(shown.last().text,
                  QStringLiteral("Zdaňovacie obdobie 2. štvrťrok 2025 sa podáva na tlačive daňového priznania platnom"
                                 " do 30. júna 2025. Otvoriť toto tlačivo pre obdobie 2. štvrťrok 2025?"));
        db.messages().service().pushAnswer(ui::Answer::No);
        zvolit(form->ComboBox_ZdaObdMes, QStringLiteral("06"));
        EXPECT_EQ(form->ComboBox_ZdaObdMes->currentText(), QStringLiteral("07"));
        EXPECT_EQ(form->ComboBox_ZdaObdStvRok->currentText(), QString());
        EXPECT_FALSE(form->inyFormular().ziadany);
    }
    db.takeShown();

    // The earlier layout opened with the second quarter refuses July.
    TFDanPrizn2021 form;
    form.nastavitObdobie(QString(), QStringLiteral("2"));
    testsupport::showActive(&form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Edit_ZdanDtMes->text(), QString());
    EXPECT_EQ(form.Edit_ZdanStvrtRok->text(), QStringLiteral("2"));
    EXPECT_EQ(form.edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("300.00"));
    db.messages().service().pushAnswer(ui::Answer::No);
    testsupport::leaveEdit(form.Edit_ZdanStvrtRok, QString(), form.Edit_ZdanDtMes);
    testsupport::leaveEdit(form.Edit_ZdanDtMes, QStringLiteral("07"), form.Edit_DPID);
    const QList<ui::ShownMessage> shown = db.messages().shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().text,
              QStringLiteral("Zdaňovacie obdobie 07/2025 sa podáva na tlačive daňového priznania platnom od 1. júla"
                             " 2025. Otvoriť toto tlačivo pre obdobie 07/2025?"));
    EXPECT_FALSE(form.inyFormular().ziadany);
    EXPECT_EQ(form.Edit_ZdanDtMes->state(), ui::FieldEdit::State::Failed);
    // Nor is it filled or filed there.
    db.takeShown();
    form.Edit_DanUradMeno->setText(QStringLiteral("Nitra"));
    form.findChild<QAction*>(QStringLiteral("ExportdoXML1"))->trigger();
    EXPECT_FALSE(druhy().contains(QStringLiteral("TFDPDPHCreateXML")));
    EXPECT_EQ(form.edit(QStringLiteral("Edit_r01"))->text(), QStringLiteral("300.00"));
}

// The images of each form are of its own layout, whichever month is open.
TEST_F(ObdobiePriznaniaTest, EachFormShowsTheImagesOfItsLayout)
{
    obrazky(db.folder(), 2024, Qt::black, {1, 2, 3});
    for (int mesiac : {5, 6, 7, 9}) {
        CGlobalVar::instance().setUctovanyMesiacID(mesiac);
        EXPECT_EQ(TFDanPriTla2025().imageYear(), QStringLiteral("2025")) << mesiac;
        EXPECT_EQ(TFDanPrizn2021().imageYear(), QStringLiteral("2024")) << mesiac;
    }
}

} // namespace
