// The update tool's window and the display operations through which its
// worker shows the run, called here on the main thread as the worker's
// synchronised calls run them.
#include "ProtocolView.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "TempProgramFolder.h"
#include "ThreadWorkingUpdateU.h"
#include "UpdateU.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each test gets a new window over two data modules and the worker that window hands out. The
// tests fill the worker's public fields and then call its display methods directly, so every
// effect can be checked on the next line.
class UpdateWindow : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The global state is a singleton that outlives a test, so it is cleared before the window
        // is built and again in TearDown.
        quandel::CGlobalVar::instance().reset();
        // The file has to exist before the constructor runs: the first test expects "/opt/Marlit"
        // in the panel and in exehezVezetoUt without any further call.
        folder.writeFile(QStringLiteral("InstallPath.ini"), "[Path]\r\nValue=/opt/Marlit\r\n");
        form = std::make_unique<TFUpdate>(master, defaultDb);
        worker = form->worker();
    }

    void TearDown() override
    {
        // The window is destroyed here rather than with the fixture's members, so that it is gone
        // before the global state is cleared.
        form.reset();
        quandel::CGlobalVar::instance().reset();
    }

    // Both modules are declared before form, which is constructed with them; members are destroyed
    // in reverse order, so they outlive the window.
    TDMMaster master;
    TDMDefault defaultDb;
    std::unique_ptr<TFUpdate> form;
    // Not owned by the fixture. It has to be fetched again whenever form is replaced, as the log
    // test does.
    CThreadWorkingUpdate* worker = nullptr;
};

TEST_F(UpdateWindow, ShowsItsControlsBeforeTheRun)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Update-v1123"));
    EXPECT_EQ(form->size(), QSize(514, 287));
    struct Control {
        const char* name;
        QString text;
    };
    // The names are Qt object names, by which findChild looks the controls up. The path has no
    // closing slash here; the captions set by the connection signals do have one.
    const Control labels[] = {
        {"Panel_DBPripojen", QStringLiteral("Odpojeny od: /opt/Marlit")},
        {"StaticText1", QStringLiteral("Databáza(y):")},
        {"Label_InfFroSqlUpd", QStringLiteral("-")},
        {"Label_Information", QStringLiteral("Informácie")},
    };
    for (const Control& c : labels) {
        auto* label = form->findChild<QLabel*>(QLatin1String(c.name));
        // ASSERT leaves the test on a missing control, because the next line dereferences the
        // pointer.
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text) << c.name;
    }
    const Control boxes[] = {
        {"CheckBox1", QStringLiteral("Vytvorí sa archív")},
        {"CheckBox3", QStringLiteral("Prebieha sa aktualizácia")},
        {"CheckBox4", QStringLiteral("Koniec")},
    };
    for (const Control& c : boxes) {
        auto* box = form->findChild<QCheckBox*>(QLatin1String(c.name));
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->text(), c.text) << c.name;
        EXPECT_FALSE(box->isChecked()) << c.name;
    }
    for (const char* name : {"Panel_Information", "Panel_DB"})
        EXPECT_NE(form->findChild<QFrame*>(QLatin1String(name)), nullptr) << name;
    auto* list = form->findChild<QListWidget*>(QStringLiteral("CheckListBox_DB"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_NE(form->findChild<ui::ProtocolView*>(QStringLiteral("RichEdit_TexFroUpd")), nullptr);
    EXPECT_EQ(form->exehezVezetoUt, QStringLiteral("/opt/Marlit"));
    // The worker must hold the window's own label, not another one, for its status text to appear
    // in this window.
    EXPECT_EQ(worker->threadPanelInformation, form->Label_Information);
    EXPECT_EQ(form->Panel_DBPripojen->palette().color(QPalette::Window), QColor(Qt::red));
}

TEST_F(UpdateWindow, ConnectionPanelFollowsTheYearConnection)
{
    // The signals are emitted by hand, so no database is needed. The panel must have changed by
    // the time emit returns, since the checks follow at once.
    emit defaultDb.connected();
    EXPECT_EQ(form->Panel_DBPripojen->text(), QStringLiteral("Pripojeny na: /opt/Marlit/"));
    EXPECT_EQ(form->Panel_DBPripojen->palette().color(QPalette::Window), QColor(Qt::green));
    emit defaultDb.disconnected();
    EXPECT_EQ(form->Panel_DBPripojen->text(), QStringLiteral("Odpojeny od: /opt/Marlit/"));
    EXPECT_EQ(form->Panel_DBPripojen->palette().color(QPalette::Window), QColor(Qt::red));

    // Without an installation folder the separator stands alone.
    form->exehezVezetoUt.clear();
    // The path was cleared after the window was built, so this passes only if the caption is put
    // together when the signal arrives.
    emit defaultDb.connected();
    EXPECT_EQ(form->Panel_DBPripojen->text(), QStringLiteral("Pripojeny na: /"));
}

TEST_F(UpdateWindow, StatusTicksOnlyTheBoxOfItsExactCaption)
{
    struct Case {
        const char* caption;
        bool archiv, aktualizacia, koniec;
    };
    // The rows run in order on one window, so ticks add up. "Prebieha aktualizácia" lacks a word
    // and "koniec" has a small k: both leave the ticks as they were. The empty caption clears all
    // three, and the last row then shows that a box is ticked without the ones before it.
    const Case cases[] = {
        {"Vytvorí sa archív", true, false, false},
        {"Prebieha sa aktualizácia", true, true, false},
        {"Prebieha aktualizácia", true, true, false},
        {"koniec", true, true, false},
        {"Koniec", true, true, true},
        {"", false, false, false},
        {"Prebieha sa aktualizácia", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        worker->panelCaption = QString::fromUtf8(c.caption);
        worker->setPanelInformation();
        EXPECT_EQ(form->CheckBox1->isChecked(), c.archiv);
        EXPECT_EQ(form->CheckBox3->isChecked(), c.aktualizacia);
        EXPECT_EQ(form->CheckBox4->isChecked(), c.koniec);
        // The label takes every caption, including those that match no box.
        EXPECT_EQ(form->Label_Information->text(), QString::fromUtf8(c.caption));
    }
}

TEST_F(UpdateWindow, LogLinesTakeTheirLookAndEndWithThePlaceholder)
{
    struct Line {
        const char* text;
        int color, style, replace;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        QStringList shown;
        QList<int> colors; // of the lines before the placeholder
        QList<int> styles;
    };
    // In the second case B comes with colour 7 and style 0 and keeps A's 1 and 1, until C sets 2
    // and 5. A replacing line removes the last real line, not just the placeholder: A, B, then C
    // with replace 1 leaves A, C and "...". "Koniec" gets no placeholder after it, and style 6
    // still applies to it.
    const Case cases[] = {
        {"plain", {{"A", 0, 0, 0}}, {"A", "..."}, {0}, {0}},
        {"colour and style stay in force",
         {{"A", 1, 1, 0}, {"B", 7, 0, 0}, {"C", 2, 5, 0}},
         {"A", "B", "C", "..."},
         {1, 1, 2},
         {1, 1, 5}},
        {"replaces the last line", {{"A", 0, 0, 0}, {"B", 0, 0, 0}, {"C", 1, 3, 1}}, {"A", "C", "..."}, {0, 1}, {0, 3}},
        {"replaces the only line", {{"A", 0, 0, 0}, {"B", 2, 7, 1}}, {"B", "..."}, {2}, {7}},
        {"Koniec ends it", {{"A", 0, 6, 0}, {"Koniec", 0, 0, 0}}, {"A", "Koniec"}, {0, 0}, {6, 6}},
    };
    ui::ProtocolView* log = form->RichEdit_TexFroUpd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines and the look in force carry over within a window, so each case starts with a new
        // one. The worker and log pointers belong to the old window and are read again.
        form.reset();
        form = std::make_unique<TFUpdate>(master, defaultDb);
        worker = form->worker();
        log = form->RichEdit_TexFroUpd;
        for (const Line& l : c.lines) {
            worker->memLin = QString::fromUtf8(l.text);
            worker->memFonSiz = 8;
            worker->memLinCol = l.color;
            worker->texSty = l.style;
            worker->memLinDel = l.replace;
            // The call takes its input from the worker's fields, so all five are set beforehand.
            worker->seMemLin();
        }
        EXPECT_EQ(log->lines(), c.shown);
        // Only as many lines are compared as the case lists colours, which leaves the
        // placeholder's look unchecked.
        for (int i = 0; i < c.colors.size(); ++i) {
            EXPECT_EQ(log->lineColor(i), log->colorOf(c.colors.at(i))) << i;
            EXPECT_EQ(log->lineStyle(i), c.styles.at(i)) << i;
        }
        // The animation must run exactly while the placeholder is the last line.
        EXPECT_EQ(log->isAnimating(), c.shown.last() == QLatin1String("..."));
    }
    EXPECT_EQ(log->font().pointSize(), 8);
}

TEST_F(UpdateWindow, OrganisationListAddsTicksAndClears)
{
    // "Alfa" is added twice on purpose: duplicates stay as separate entries, which the ticking
    // below relies on.
    for (const char* name : {"Alfa", "Beta", "Alfa"}) {
        worker->pridavanaOrganizacia = QString::fromUtf8(name);
        worker->setCheckListBoxDB();
    }
    // Reads the ticks afresh in list order at each call, so one lambda serves every stage of the
    // test.
    const auto ticked = [this] {
        QList<bool> out;
        for (int i = 0; i < form->CheckListBox_DB->count(); ++i)
            out << (form->CheckListBox_DB->item(i)->checkState() == Qt::Checked);
        return out;
    };
    EXPECT_EQ(ticked(), QList<bool>({false, false, false}));

    // The first entry of the name; an unknown name ticks nothing.
    worker->oznacovanaOrganizacia = QStringLiteral("Alfa");
    worker->checktCheckListBoxDB();
    worker->oznacovanaOrganizacia = QStringLiteral("Gama");
    worker->checktCheckListBoxDB();
    EXPECT_EQ(ticked(), QList<bool>({true, false, false}));
    // Ticking adds to what is ticked already: Alfa keeps its tick when Beta gets one.
    worker->oznacovanaOrganizacia = QStringLiteral("Beta");
    worker->checktCheckListBoxDB();
    EXPECT_EQ(ticked(), QList<bool>({true, true, false}));

    // Clearing removes the ticks only; the three entries stay in the list.
    worker->cleerCheckListBoxDB();
    EXPECT_EQ(ticked(), QList<bool>({false, false, false}));
    EXPECT_EQ(form->CheckListBox_DB->count(), 3);
}

TEST_F(UpdateWindow, InstallPathAndDatabaseRootComeFromTheirFiles)
{
    EXPECT_EQ(CThreadWorkingUpdate::getInstallPath(), QStringLiteral("/opt/Marlit"));
    // A file without the key and a missing file both give an empty path. The calls see each change
    // at once, so the path is not kept from an earlier read.
    folder.writeFile(QStringLiteral("InstallPath.ini"), "[Path]\r\n");
    EXPECT_EQ(CThreadWorkingUpdate::getInstallPath(), QString());
    QFile::remove(folder.filePath(QStringLiteral("InstallPath.ini")));
    EXPECT_EQ(CThreadWorkingUpdate::getInstallPath(), QString());

    struct Case {
        QByteArray dbVer; // empty: no DBVer.ini
        const char* root;
    };
    // 1123 leads to Ver11 and 1000 to Ver10; without the file the folder is Ver10 as well.
    const Case cases[] = {{"[Version]\r\nAktCis=1123\r\n", "/Database/Ver11"},
                          {"[Version]\r\nAktCis=1000\r\n", "/Database/Ver10"},
                          {"", "/Database/Ver10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // The file of the previous case is removed first, otherwise the last case would still find
        // one.
        QFile::remove(folder.filePath(QStringLiteral("Database/DBVer.ini")));
        if (!c.dbVer.isEmpty())
            folder.writeFile(QStringLiteral("Database/DBVer.ini"), c.dbVer);
        EXPECT_EQ(CThreadWorkingUpdate::databazovyKoren(folder.path()), folder.path() + QLatin1String(c.root));
    }
}

} // namespace
