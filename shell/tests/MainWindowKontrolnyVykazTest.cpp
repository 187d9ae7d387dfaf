#include "MainWindowSupport.h"

#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "KvDphPravidla.h"
#include "MasterSchemaU.h"
#include "TFKonVykDph2025.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTableView>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

using namespace mainwindow;

namespace {

// "Kontrolný výkaz DPH" of the main window over a real year database, with
// page pictures of 2016, 2021 and 2025 beside the program.
class MainWindowKontrolnyVykazTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        const QString master = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(master));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(master, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QStringLiteral("2020123456")},
                                        {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")}});
        QImage obrazok(40, 20, QImage::Format_RGB32);
        obrazok.fill(Qt::white);
        for (const int rok : {2016, 2021, 2025}) {
            QStringList casti{QStringLiteral("header")};
            casti << kvdph::kodySekcii();
            for (const QString& cast : casti) {
                ASSERT_TRUE(QDir().mkpath(db.folder().filePath(QStringLiteral("Images/kvdph/%1").arg(rok))));
                ASSERT_TRUE(obrazok.save(
                    db.folder().filePath(QStringLiteral("Images/kvdph/%1/%1_kv_dph-%2.jpg").arg(rok).arg(cast)), "JPG"));
            }
        }
    }

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The form the item opens in the period, with its month and the pop-up
    // policy of its D.1 grid.
    QStringList otvorit(const char* rok, int mesiac)
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QString::fromLatin1(rok));
        gv.setUctovanyMesiac(QString::number(mesiac));
        gv.setUctovanyMesiacID(mesiac);
        form.nastavitPlatcuDPH(true);
        QStringList out;
        if (!form.KontrolnyVykazDPH1->isEnabled())
            return {QStringLiteral("disabled")};
        testsupport::answerDialog([&out](QDialog& dialog) {
            testsupport::showActive(&dialog);
            QCoreApplication::processEvents();
            auto* kv = qobject_cast<TFKonVykDph2025*>(&dialog);
            if (!kv)
                return;
            out << dialog.objectName() << kv->Edit_Mesiac->text()
                << (kv->grid(QStringLiteral("D1"))->contextMenuPolicy() == Qt::PreventContextMenu
                        ? QStringLiteral("no pop-up")
                        : QStringLiteral("pop-up"));
            kv->Koniec1Click();
        });
        form.KontrolnyVykazDPH1->trigger();
        // Nothing went wrong on the way.
        EXPECT_EQ(db.takeShownKinds().filter(QStringLiteral("Error")), QStringList());
        return out;
    }

    TForm1 form;
};

// Every year opens its member; in 2023 the open month decides, and June's
// month comes back in July's member through the shared header file.
TEST_F(MainWindowKontrolnyVykazTest, EachYearOpensItsMember)
{
    for (const char* name : {"TFKontrolVykazDanPridHodn", "TFKontrolVykazDanPridHodn2021",
                             "TFKontrolVykazDanPridHodn2023", "TFKonVykDph2025"})
        EXPECT_TRUE(ui::FormOpeners::instance().has(QString::fromLatin1(name))) << name;
    const struct {
        const char* rok;
        int mesiac;
        QStringList ocakavane;
    } cases[] = {
        {"2020", 3, {"TFKontrolVykazDanPridHodn", "03", "no pop-up"}},
        {"2022", 5, {"TFKontrolVykazDanPridHodn2021", "03", "no pop-up"}},
        {"2023", 6, {"TFKontrolVykazDanPridHodn2021", "03", "no pop-up"}},
        {"2023", 7, {"TFKontrolVykazDanPridHodn2023", "03", "no pop-up"}},
        {"2024", 12, {"TFKontrolVykazDanPridHodn2023", "03", "no pop-up"}},
        {"2025", 2, {"TFKonVykDph2025", "03", "pop-up"}},
    };
    // The first opening takes the open month; each later one the month stored.
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(QString::fromLatin1(k.rok)).arg(k.mesiac).toStdString());
        EXPECT_EQ(otvorit(k.rok, k.mesiac), k.ocakavane);
    }
}

// June 2023's month, stored by the member of 2021, is July's month in the
// member of 2023.
TEST_F(MainWindowKontrolnyVykazTest, JunesMonthComesBackInJuly)
{
    EXPECT_EQ(otvorit("2023", 6), (QStringList{"TFKontrolVykazDanPridHodn2021", "06", "no pop-up"}));
    EXPECT_EQ(otvorit("2023", 7), (QStringList{"TFKontrolVykazDanPridHodn2023", "06", "no pop-up"}));
}

} // namespace
