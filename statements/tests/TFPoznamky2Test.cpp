// The notes to the annual accounts: the fields over the two page pictures,
// the organisation's INI file read and written, the identification from the
// basic parameters, the print table and its print, the keys and the wheel.
#include "TFPoznamky2.h"

#include "DataModule_AdsMaster.h"
#include "ControlTempTableU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "EditorDialog.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "SettingsU.h"
#include "WorkTableU.h"
#include "WorkTablesVykazyPoznamky.h"
#include "WaitLimit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The IČO appears both in the organisation's record and in the name of the INI file, so the
// record, the expected field values and iniCesta() have to agree on this one constant.
constexpr const char* kIco = "12345678";
constexpr const char* kDic = "2020123456";

// A text of 300 characters in words, as a bookkeeper writes one.
QString dlhyText()
{
    // The text comes out at exactly 300 characters. Words 1 to 9 take 9 characters with their
    // blank, 81 in all; words 10 to 30 take 10, which makes 291. Word 31 brings it to 301 and ends
    // the loop.
    QString t;
    for (int i = 1; t.size() < 300; ++i)
        t += QStringLiteral("činnosť%1 ").arg(i);
    // Cutting at 299 leaves "činnosť3" as the last word, and the full stop is character 300. The
    // text therefore does not end in a blank, which trimming could remove unnoticed.
    return t.left(299) + QLatin1Char('.');
}

// Fixture for the form: the page pictures and a master database with the organisation's record
// stand ready in the folder of db before a test body runs. The INI file and the report template
// are not part of that; a test that needs them adds them before it opens the form or prints.
class Poznamky2Test : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        obrazky();
        organizacia(true);
    }

    // The connection belongs to the data module and not to the fixture, so it has to be dropped
    // here or it would outlast the test and keep pointing at this test's database.
    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    // The pictures the build drew, in the test's program folder.
    void obrazky()
    {
        QDir().mkpath(db.folder().filePath(QStringLiteral("Images/poznamky/2021")));
        for (int s : {1, 2}) {
            const QString name = QStringLiteral("Images/poznamky/2021/2021_Poz-Str%1.jpg").arg(s);
            // QFile::copy refuses to overwrite. Removing the old copy first lets a test call
            // obrazky() again to restore a picture it has deleted.
            QFile::remove(db.folder().filePath(name));
            ASSERT_TRUE(QFile::copy(QStringLiteral(MARLIT_BIN_DIR "/") + name, db.folder().filePath(name)));
        }
    }

    // The master database, with the organisation's record or without one.
    void organizacia(bool zaznam)
    {
        // The database is created on the first call only. A later call reconnects to the same file
        // and finds whatever the test has left in it.
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        if (!QFile::exists(path))
            ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        // With zaznam false nothing is written, but nothing is deleted either. A test that wants
        // no record has to remove the one stored by SetUp itself.
        if (zaznam)
            DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                                            {QStringLiteral("Ico"), QString::fromLatin1(kIco)},
                                            {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                            {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                            {QStringLiteral("Psc"), QStringLiteral("81101")},
                                            {QStringLiteral("Obec"), QStringLiteral("Bratislava")},
                                            {QStringLiteral("ObchRegist"), QStringLiteral("OR OS Bratislava I, 123/B")}});
    }

    QString iniCesta() const { return db.folder().filePath(QStringLiteral("INI/Poznamky%1.ini").arg(kIco)); }

    // The bytes go to the file unchanged, so the caller decides the encoding and the line ends.
    void zapisatIni(const QByteArray& bytes) { db.folder().writeFile(QStringLiteral("INI/Poznamky%1.ini").arg(kIco), bytes); }

    std::unique_ptr<TFPoznamky2> otvorit()
    {
        // Whatever the form takes in while opening, that is the INI file, the pictures, the record
        // and the settings, must be in place before this call. The caller owns the form, and it is
        // destroyed when the pointer goes out of scope.
        auto form = std::make_unique<TFPoznamky2>();
        testsupport::showActive(form.get());
        return form;
    }

    // The shipped template and its catalogue line.
    void sablona()
    {
        // The copies below fail if the target exists, so this may run once per test folder, before
        // the first print.
        QDir().mkpath(db.folder().filePath(QStringLiteral("DefReporty")));
        for (const char* f : {"FastReport.ini", "2021_Poznamky.xml"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/") + QLatin1String(f),
                                    db.folder().filePath(QStringLiteral("DefReporty/") + QLatin1String(f))));
    }

    QStringList tabulky()
    {
        // SQLite lists temporary tables in temp.sqlite_master, and they are visible only to the
        // connection that made them. The print tables are found here because the form prints over
        // the same connection as db.
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'table'"
                                                           " AND name LIKE '#poznaky%' ORDER BY name")))
            out << r.value(QStringLiteral("name")).toString();
        return out;
    }

    QStringList chyby()
    {
        // Messages of other kinds are taken from the list in the same call and dropped. A test
        // that also needs the questions or previews calls db.takeShown() itself.
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")))
                out << line;
        return out;
    }
};

// ---- the form -------------------------------------------------------------------------------

TEST_F(Poznamky2Test, OpensOnPageOneWithPicturesMenuAndTheFieldsInTheirOrder)
{
    auto form = otvorit();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Poznámky"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form->PageControl1->count(), 2);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(form->PageControl1->tabText(i), QStringLiteral("Strana %1").arg(i + 1));
        auto* image = form->findChild<QLabel*>(QStringLiteral("Image%1").arg(i + 1));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixmap().size(), QSize(1240, 1754));
    }
    // The menu: the two commands "Tlač" and "Koniec".
    QStringList menu;
    // Hidden actions are skipped, so the comparison covers what the user sees in the menu and not
    // everything it contains.
    for (const QAction* a : form->MainMenu1->actions())
        if (a->isVisible())
            menu << a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Tlač"), QStringLiteral("Koniec")}));
    EXPECT_EQ(form->lac1->objectName(), QStringLiteral("lac1"));
    // The box shows only when the setting for editing print templates is on;
    // DesignModeWithCheckBox5TickedOpensTheDesigner covers both states.
    EXPECT_FALSE(form->CheckBox5->isVisible());
    EXPECT_EQ(chyby(), QStringList());

    // 20 fields on page 1 and 49 on page 2, each named after its field, in tab order.
    QStringList strana[2];
    // The field table drives the loop: it gives the name of the control, its page counted from 1
    // and its kind. A text field must be a FieldEdit and a tick box must not be one.
    for (const poznamky::Pole& p : poznamky::polia()) {
        QWidget* w = form->findChild<QWidget*>(poznamky::nazovOvladaca(p));
        ASSERT_TRUE(w) << p.nazov.toStdString();
        EXPECT_TRUE(form->PageControl1->widget(p.strana - 1)->isAncestorOf(w)) << p.nazov.toStdString();
        EXPECT_EQ(p.druh == poznamky::Druh::Text, qobject_cast<ui::FieldEdit*>(w) != nullptr);
        strana[p.strana - 1] << p.nazov;
    }
    EXPECT_EQ(strana[0].size(), 20);
    EXPECT_EQ(strana[1].size(), 49);
    // Entries 3 to 6 show that box and text alternate row by row, so the order runs across a row
    // before it goes down to the next.
    EXPECT_EQ(strana[1].mid(2, 4), (QStringList{"Str2OceMajZavUJR1", "Str2OceMajZavPozR1", "Str2OceMajZavUJR2",
                                                "Str2OceMajZavPozR2"}));
    EXPECT_EQ(strana[1].mid(34, 3), (QStringList{"Str2DlhNehMaj", "Str2DlhHmoMaj1", "Str2DlhHmoMaj2"}));
    EXPECT_EQ(strana[1].last(), QStringLiteral("Str2SpoZosOdpMetR3"));
    // The loop above finds the controls listed in the table but would not notice an extra one.
    // Counting the real controls on page 1 closes that gap.
    EXPECT_EQ(form->PageControl1->widget(0)->findChildren<ui::FieldEdit*>().size()
                  + form->PageControl1->widget(0)->findChildren<QCheckBox*>().size(),
              20);
}

TEST_F(Poznamky2Test, AMissingPictureIsToldAndTheFormOpensWithoutIt)
{
    // A stored value that differs from the record's town shows that the INI file is still read
    // after a picture fails to load.
    zapisatIni("[Str1Sidlo]\r\nvalue=Nitra\r\n");
    for (int chyba : {1, 2}) {
        SCOPED_TRACE(chyba);
        // Both pictures are restored before one is removed, so exactly one is absent in each turn
        // and one error box is expected.
        obrazky();
        QFile::remove(db.folder().filePath(QStringLiteral("Images/poznamky/2021/2021_Poz-Str%1.jpg").arg(chyba)));
        db.takeShown();
        auto form = otvorit();
        EXPECT_EQ(chyby().size(), 1);
        for (int s : {1, 2})
            EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Image%1").arg(s))->pixmap().isNull(), s == chyba) << s;
        // "Nitra" comes from the INI file and the IČO from the record, as the file has no Str1Ico
        // section. Both sources must still work without the picture.
        EXPECT_EQ(form->textPola(QStringLiteral("Str1Sidlo"))->text(), QStringLiteral("Nitra"));
        EXPECT_EQ(form->textPola(QStringLiteral("Str1Ico"))->text(), QString::fromLatin1(kIco));
    }
}

TEST_F(Poznamky2Test, TypingStopsAtTheFieldsLengthButAStoredLongerTextStaysWhole)
{
    // Stored before the form opens and compared at the end: all 20 characters have to come back.
    zapisatIni(QByteArray("[Str2SpoZosSadOdpR1]\r\nvalue=") + QByteArray(20, '7') + "\r\n");
    auto form = otvorit();
    struct Case {
        const char* pole;
        int dlzka;
    };
    for (const Case& c : {Case{"Str1Ico", 11}, Case{"Str1Sidlo", 50}, Case{"Str1OpisHosCin", 300},
                          Case{"Str1DatSchvUzaPredchObd", 10}, Case{"Str2OceMajZavPozR7", 30}}) {
        SCOPED_TRACE(c.pole);
        QLineEdit* e = form->textPola(QLatin1String(c.pole));
        // Opening has filled some of these fields from the record, and that text would count
        // towards the length.
        e->clear();
        e->setFocus();
        // Five keys more than the field takes: for Str1Ico 16 are sent and 11 must remain. Real
        // key events are needed, since the limit concerns typing and setText() would not go that
        // way.
        for (int i = 0; i < c.dlzka + 5; ++i) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(e, &k);
        }
        EXPECT_EQ(e->text().size(), c.dlzka);
    }
    // QLineEdit's own setMaxLength() also cuts text set by the program. If the typing limit were
    // replaced by it, a longer stored value could be shortened on loading and then saved that way.
    EXPECT_EQ(form->textPola(QStringLiteral("Str2SpoZosSadOdpR1"))->text(), QString(20, QLatin1Char('7')));
}

// ---- the INI file ----------------------------------------------------------------------------

TEST_F(Poznamky2Test, IniValuesComeBackAsTheyWereAndBoxesTickUnlessFalse)
{
    struct Text {
        const char* pole;
        QString hodnota;
    };
    // Values that a simple INI reader would damage: further equals signs, a leading semicolon, a
    // blank at the end, letters outside ASCII, and an empty value. None of these fields is filled
    // from the record, so the empty one must stay empty.
    const Text texty[] = {
        {"Str1OpisHosCin", dlhyText()},
        {"Str1InfPriPos", QStringLiteral("a = b = c")},
        {"Str1SpoUrcOceMajZav", QStringLiteral("; nie je komentár")},
        {"Str2OceMajZavPozR1", QStringLiteral(", ")},
        {"Str2OceMajZavPozR2", QStringLiteral("Žilina")},
        {"Str2SpoZosDruhMajR1", QString()},
    };
    struct Box {
        const char* pole;
        const char* hodnota; // null: no section at all
        bool zaskrtnute;
    };
    // Only the word "false", in any letter case, leaves a box unticked. An empty value, "0" and
    // "x" all tick it, while a box without a section stays unticked.
    const Box boxy[] = {
        {"Str1Riad", "False", false},     {"Str1MimoRiad", "false", false}, {"Str1Prieb", "FALSE", false},
        {"Str1PokrAno", "", true},        {"Str1PokrNie", "0", true},       {"Str2DlhNehMaj", "x", true},
        {"Str2DlhHmoMaj1", "True", true}, {"Str2DlhHmoMaj2", nullptr, false},
    };
    QString ini;
    for (const Text& t : texty)
        ini += QStringLiteral("[%1]\r\nvalue=%2\r\n").arg(QLatin1String(t.pole), t.hodnota);
    // The condition tests the pointer and not the text: "" still writes a section with an empty
    // value, and only nullptr leaves the section out.
    for (const Box& b : boxy)
        if (b.hodnota)
            // Written by hand in lower case: the sections match without it.
            ini += QStringLiteral("[%1]\r\nvalue=%2\r\n").arg(QString::fromLatin1(b.pole).toLower(),
                                                                QLatin1String(b.hodnota));
    zapisatIni(ini.toUtf8());

    auto form = otvorit();
    for (const Text& t : texty)
        EXPECT_EQ(form->textPola(QLatin1String(t.pole))->text(), t.hodnota) << t.pole;
    for (const Box& b : boxy)
        EXPECT_EQ(form->boxPola(QLatin1String(b.pole))->isChecked(), b.zaskrtnute) << b.pole;

    // Written back and read again: the same values, boxes as True/False.
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing has rewritten the boxes in one form: "x" is now "True", "FALSE" is "False", and the
    // box that had no section has one with "False". The local string ini does not hide the
    // namespace here, because a name before :: is looked up among namespaces and types only.
    const ini::IniFile zapisany(iniCesta());
    for (const Box& b : boxy)
        EXPECT_EQ(zapisany.readString(QLatin1String(b.pole), QStringLiteral("value")),
                  b.zaskrtnute ? QStringLiteral("True") : QStringLiteral("False"))
            << b.pole;
    auto znova = otvorit();
    for (const Text& t : texty)
        EXPECT_EQ(znova->textPola(QLatin1String(t.pole))->text(), t.hodnota) << t.pole;
    for (const Box& b : boxy)
        EXPECT_EQ(znova->boxPola(QLatin1String(b.pole))->isChecked(), b.zaskrtnute) << b.pole;
    EXPECT_EQ(chyby(), QStringList());
}

TEST_F(Poznamky2Test, AWindows1250FileIsRead)
{
    QStringEncoder cp1250("windows-1250");
    // Whether Qt knows this encoding by name depends on its build, so that is settled before the
    // encoder is used.
    ASSERT_TRUE(cp1250.isValid());
    // The encoder's call returns a proxy that converts when it is assigned to a byte array, so the
    // type must be written out and not left to auto. "Ž" becomes the byte 8E, which cannot begin a
    // character in UTF-8, so the file cannot be read as UTF-8.
    const QByteArray bytes = cp1250(QStringLiteral("[Str1Sidlo]\r\nvalue=Žilina, Štúrova ulica\r\n"));
    zapisatIni(bytes);
    auto form = otvorit();
    EXPECT_EQ(form->textPola(QStringLiteral("Str1Sidlo"))->text(), QStringLiteral("Žilina, Štúrova ulica"));
}

// ---- the identification from the basic parameters -------------------------------------------

TEST_F(Poznamky2Test, IdentificationComesFromTheOrganisationWhereStillEmpty)
{
    struct Case {
        const char* nazov;
        QByteArray ini;
        bool zaznam;
        QStringList ocakavane; // Str1Ico, Str1Dic, Str1ObchRegist, Str1Sidlo, Str1ObchMen, Str2Ico, Str2Dic
    };
    // The IČO and DIČ stand twice because page 2 repeats them. The seat is the town alone; street
    // and postcode do not enter it.
    const QStringList zOrganizacie{kIco,       kDic, QStringLiteral("OR OS Bratislava I, 123/B"),
                                   QStringLiteral("Bratislava"), QStringLiteral("Firma s.r.o."),
                                   kIco,       kDic};
    // Fields are filled one by one. In the second case the stored Str1Ico stays 87654321 while the
    // empty Str2Ico takes the record's value, so nothing is copied from one page to the other.
    const Case cases[] = {
        {"no file: all from the record, the seat is the town", {}, true, zOrganizacie},
        {"a stored IČO differing from the record's is kept",
         "[Str1Ico]\r\nvalue=87654321\r\n[Str2Dic]\r\nvalue=2020999999\r\n", true,
         {"87654321", kDic, "OR OS Bratislava I, 123/B", "Bratislava", "Firma s.r.o.", kIco, "2020999999"}},
        {"no record: nothing changes", "[Str1Sidlo]\r\nvalue=Košice\r\n", false,
         {"", "", "", "Košice", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        // Clears what the previous case stored, otherwise its values would count as already filled
        // in.
        QFile::remove(iniCesta());
        if (!c.ini.isEmpty())
            zapisatIni(c.ini);
        // The case without a record has to stay last: the deletion is permanent for this test and
        // nothing saves the record again.
        if (!c.zaznam) {
            // The data module is disconnected while the record is deleted over a separate
            // connection. organizacia(false) then connects it again without writing a new record.
            DM_AdsMaster().adsDisconnect();
            const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
            db::Connection master(path);
            master.execute({QStringLiteral("DELETE FROM tbZakladParam"), {}, {}});
            organizacia(false);
        }
        auto form = otvorit();
        QStringList skutocne;
        for (const char* p : {"Str1Ico", "Str1Dic", "Str1ObchRegist", "Str1Sidlo", "Str1ObchMen", "Str2Ico", "Str2Dic"})
            skutocne << form->textPola(QLatin1String(p))->text();
        EXPECT_EQ(skutocne, c.ocakavane);
        EXPECT_EQ(chyby(), QStringList());
    }
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(Poznamky2Test, ClosingUnchangedWritesAll69SectionsInOrder)
{
    for (const char* sposob : {"window closed", "Koniec", "rejected"}) {
        SCOPED_TRACE(sposob);
        // With the old file gone, the sections found below can only come from this way of closing.
        QFile::remove(iniCesta());
        auto form = otvorit();
        // Wrapped in QLatin1String the texts are compared; a plain == on two char pointers would
        // compare addresses.
        if (QLatin1String(sposob) == QLatin1String("window closed"))
            form->close();
        else if (QLatin1String(sposob) == QLatin1String("Koniec"))
            form->Koniec1->trigger();
        else
            form->reject();
        EXPECT_FALSE(form->isVisible());
        const ini::IniFile ini(iniCesta());
        QStringList ocakavane;
        for (const poznamky::Pole& p : poznamky::polia())
            ocakavane << p.nazov;
        EXPECT_EQ(ini.sections(), ocakavane);
        // The town came from the record and the user typed nothing, yet it is saved. On the next
        // opening it therefore counts as a stored value.
        EXPECT_EQ(ini.readString(QStringLiteral("Str1Sidlo"), QStringLiteral("value")), QStringLiteral("Bratislava"));
        EXPECT_EQ(ini.readString(QStringLiteral("Str1Riad"), QStringLiteral("value")), QStringLiteral("False"));
        for (const QString& s : ini.sections())
            EXPECT_EQ(ini.keys(s), QStringList{QStringLiteral("value")}) << s.toStdString();
    }
}

TEST_F(Poznamky2Test, AFailedSaveAsksAndNoKeepsTheFormOpenWithItsValues)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(iniCesta()));
    auto form = otvorit();
    db.takeShown();
    form->textPola(QStringLiteral("Str1OpisHosCin"))->setText(QStringLiteral("Veľkoobchod"));
    form->boxPola(QStringLiteral("Str1Riad"))->setChecked(true);

    // The question is asked inside close(), so its answer has to be queued beforehand.
    db.messages().service().pushAnswer(ui::Answer::No);
    form->close();
    const QStringList shown = db.takeShown();
    // An assertion and not an expectation, because shown[0] and shown[1] are read next and a
    // shorter list would be indexed past its end.
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    // A refusal the user can act on: its sentence and code, no error trail.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Súbor %1 sa nedá zapísať: na jeho mieste je priečinok")
                                        .arg(iniCesta())))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:078"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QLatin1String("question: ")));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Poznámky sa nepodarilo uložiť. Zavrieť bez uloženia?")))
        << shown[1].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->textPola(QStringLiteral("Str1OpisHosCin"))->text(), QStringLiteral("Veľkoobchod"));
    EXPECT_TRUE(form->boxPola(QStringLiteral("Str1Riad"))->isChecked());

    // The second attempt fails in the same way, but Yes lets the form close without saving.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->Koniec1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFileInfo(iniCesta()).isDir());
    // The folder is still empty, so the failed attempts have left no partial file inside it.
    // Without NoDotAndDotDot the entries "." and ".." would be listed.
    EXPECT_EQ(QDir(iniCesta()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// ---- the print ------------------------------------------------------------------------------

TEST_F(Poznamky2Test, APrintRowHoldsTheFieldsAndEachPrintReplacesTheTable)
{
    sablona();
    auto form = otvorit();
    form->textPola(QStringLiteral("Str1OpisHosCin"))->setText(dlhyText());
    form->boxPola(QStringLiteral("Str1PokrAno"))->setChecked(true);
    form->boxPola(QStringLiteral("Str2OceMajZavUJR16"))->setChecked(true);
    db.takeShown();
    form->lac1->trigger();
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("preview: Poznámky")});
    const QStringList prva = tabulky();
    ASSERT_EQ(prva.size(), 1);
    // The table name begins with #, so it must stand in quotes in SQL.
    const QList<QVariantMap> riadky = db.rows(QStringLiteral("SELECT * FROM temp.\"%1\"").arg(prva[0]));
    ASSERT_EQ(riadky.size(), 1);
    // The columns in the fields' order.
    db::Query q(db.conn(), QStringLiteral("SELECT * FROM temp.\"%1\"").arg(prva[0]));
    QStringList stlpce;
    for (const poznamky::Pole& p : poznamky::polia())
        stlpce << p.nazov;
    EXPECT_EQ(q.columnNames(), stlpce);
    for (const poznamky::Pole& p : poznamky::polia()) {
        const QVariant v = riadky[0].value(p.nazov);
        // Boxes are stored as 1 and 0, which is what the template compares with, and not as the
        // True and False of the INI file.
        if (p.druh == poznamky::Druh::Box)
            EXPECT_EQ(v.toInt(), form->boxPola(p.nazov)->isChecked() ? 1 : 0) << p.nazov.toStdString();
        else
            EXPECT_EQ(v.toString(), form->textPola(p.nazov)->text()) << p.nazov.toStdString();
    }
    EXPECT_EQ(riadky[0].value(QStringLiteral("Str1Ico")).toString(), QString::fromLatin1(kIco));
    EXPECT_EQ(riadky[0].value(QStringLiteral("Str1OpisHosCin")).toString().size(), 300);

    // Two more prints in the same second: one table, the last one.
    form->textPola(QStringLiteral("Str1Sidlo"))->setText(QStringLiteral("Trnava"));
    // The table names carry a time stamp in whole seconds, so two prints in a row would collide
    // without a further suffix. The changed seat shows that the fields are read anew at the print.
    form->lac1->trigger();
    form->lac1->trigger();
    const QStringList posledna = tabulky();
    ASSERT_EQ(posledna.size(), 1);
    EXPECT_NE(posledna[0], prva[0]);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Str1Sidlo FROM temp.\"%1\"").arg(posledna[0])).toString(),
              QStringLiteral("Trnava"));
    form->close();
    // Closing the form drops the last print table too, so none is left on the shared connection.
    EXPECT_EQ(tabulky(), QStringList());
}

TEST_F(Poznamky2Test, APrintWithoutItsTemplateShowsTheErrorAndNoPreview)
{
    struct Case {
        const char* nazov;
        bool katalog;
    };
    // The order matters: the catalogue copied in the second turn stays in the folder, so the case
    // without one has to come first.
    for (const Case& c : {Case{"no catalogue", false}, Case{"catalogue without the template", true}}) {
        SCOPED_TRACE(c.nazov);
        if (c.katalog) {
            QDir().mkpath(db.folder().filePath(QStringLiteral("DefReporty")));
            QFile::copy(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/FastReport.ini"),
                        db.folder().filePath(QStringLiteral("DefReporty/FastReport.ini")));
        }
        auto form = otvorit();
        db.takeShown();
        form->lac1->trigger();
        const QStringList shown = db.takeShown();
        // One message in all, so no preview follows the error.
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: TFPoznamky2.openTlac>> "))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String("Poznamky")) || shown[0].contains(QLatin1String("poznamky")))
            << shown[0].toStdString();
    }
}

TEST_F(Poznamky2Test, APrintTableThatCannotBeMadeIsToldOnce)
{
    sablona();
    auto form = otvorit();
    // Every name the print may take in the next seconds is taken already
    // (the counter of a second goes on from the tables stamped before it).
    const QDateTime teraz = QDateTime::currentDateTime();
    // Six seconds are covered, with the plain name and the suffixes _1 to _300 for each, 1806
    // tables in all. The print has to start within that span, and the stamp must have the same
    // format as the print's own names, or it would find a free one.
    for (int s = 0; s <= 5; ++s) {
        const QString stamp = QStringLiteral("#poznaky") + teraz.addSecs(s).toString(QStringLiteral("ddMMyyyyhhmmss"));
        db.exec(QStringLiteral("CREATE TEMP TABLE \"%1\" (x)").arg(stamp));
        for (int n = 1; n <= 300; ++n)
            db.exec(QStringLiteral("CREATE TEMP TABLE \"%1_%2\" (x)").arg(stamp).arg(n));
    }
    db.takeShown();
    form->lac1->trigger();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("ErrorBox: TFPoznamky2.openTlac>> "))) << shown[0].toStdString();
    // The text carries the trail of calls: openTlac in front and the function that could not make
    // the table after it.
    EXPECT_TRUE(shown[0].contains(QLatin1String("CControlTempTable.CreateAdsTlacPoznamky"))) << shown[0].toStdString();
}

TEST_F(Poznamky2Test, DesignModeWithCheckBox5TickedOpensTheDesigner)
{
    sablona();
    struct Case {
        bool navrh;
        bool zaskrtnuty;
        const char* kind;
    };
    // The designer needs both the setting and the tick. In the first case the box is ticked while
    // hidden, and that must not count.
    for (const Case& c : {Case{false, true, "preview"}, Case{true, false, "preview"}, Case{true, true, "designer"}}) {
        SCOPED_TRACE(c.kind);
        // The setting is written before the form opens, because the visibility of CheckBox5 is
        // checked right after opening.
        CSettings::writeBool(settings::TlacoveZostavyEdit, c.navrh);
        auto form = otvorit();
        EXPECT_EQ(form->CheckBox5->isVisible(), c.navrh);
        form->CheckBox5->setChecked(c.zaskrtnuty);
        db.takeShown();
        form->lac1->trigger();
        EXPECT_EQ(db.takeShownKinds(), QStringList{QString::fromLatin1(c.kind)});
    }
}

// The shipped template over the drawn pictures, as a PDF read back.
TEST_F(Poznamky2Test, ThePdfHoldsTheLongTextWholeTheIcoAndTheCrosses)
{
    const QString nastroj = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (nastroj.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QObject owner;
    // The table is built directly and not through the form, so what follows depends on the
    // template and the report code alone.
    WorkTable* t = CControlTempTable::instance().CreateAdsTlacPoznamky(
        db.conn(), &owner, worktable::stampedName(QStringLiteral("#poznaky")));
    {
        // The appender lives in its own block, so the row is posted and the appender gone before
        // the report's query reads the table.
        WorkTableAppender riadok(*t, t->columnNames());
        riadok.insert();
        // All fields get a neutral value first, and the four set afterwards replace theirs.
        // Turning the order round would wipe them.
        for (const poznamky::Pole& p : poznamky::polia())
            riadok.setText(p.nazov, p.druh == poznamky::Druh::Box ? QStringLiteral("False") : QString());
        riadok.setText(QStringLiteral("Str1Ico"), QString::fromLatin1(kIco));
        riadok.setText(QStringLiteral("Str1OpisHosCin"), dlhyText());
        riadok.setText(QStringLiteral("Str1Riad"), QStringLiteral("True"));
        riadok.setText(QStringLiteral("Str2OceMajZavUJR3"), QStringLiteral("True"));
        riadok.post();
    }

    report::Report rep;
    // The page pictures lie under this folder, the same one obrazky() copies them from; the two
    // background checks below rely on it.
    rep.setBaseDir(QStringLiteral(MARLIT_BIN_DIR));
    // The name must be the one used in the template's expressions, which refer to the fields as
    // frxDBDataset1 followed by the field name.
    rep.setDataSet(QStringLiteral("frxDBDataset1"), std::make_unique<report::QueryDataSet>(db::Query(
                                                         db.conn(), QStringLiteral("SELECT * FROM ") + t->sqlName())));
    rep.loadFromFile(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2021_Poznamky.xml"));
    const std::shared_ptr<report::Document> doc = rep.layout();
    doc->layoutAll();
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_FALSE(doc->page(0).background.isNull());
    EXPECT_FALSE(doc->page(1).background.isNull());
    EXPECT_NE(doc->page(0).background, doc->page(1).background);
    // One cross on each page: the ticked boxes only.
    for (int i = 0; i < 2; ++i) {
        // Str1Riad is ticked on page 1 and Str2OceMajZavUJR3 on page 2. Only an item whose whole
        // text is X counts, so the letter inside a longer text does not.
        int krizky = 0;
        for (const report::PageItem& item : doc->page(i).items)
            if (item.type == report::ObjectType::Text && item.text.trimmed() == QLatin1String("X"))
                ++krizky;
        EXPECT_EQ(krizky, 1) << i;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("poznamky.pdf"));
    report::writePdf(*doc, pdf);
    QProcess p;
    // The dash as output name makes pdftotext write to standard output, where the test reads it.
    p.start(nastroj, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    // Wrapped inside its box, the text comes back line by line.
    const auto bezMedzier = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    const QString text = bezMedzier(QString::fromUtf8(p.readAllStandardOutput()));
    EXPECT_TRUE(text.contains(bezMedzier(dlhyText()))) << text.toStdString();
    // Str2Ico stays empty in this row, so the number can appear just once, from page 1.
    EXPECT_EQ(text.count(QString::fromLatin1(kIco)), 1);
}

// The template is written by the page tool from the field table: the
// shipped one is that output, so a field moved moves on the print too.
TEST(Poznamky2Sablona, TheShippedTemplateIsWhatThePageToolWrites)
{
    QTemporaryDir dir;
    const QString vystup = dir.filePath(QStringLiteral("sablona.xml"));
    QProcess p;
    p.start(QStringLiteral(POZNAMKY_STRANY), {QStringLiteral("--sablona"), vystup});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    ASSERT_EQ(p.exitCode(), 0);
    QFile novy(vystup);
    QFile dodany(QStringLiteral(MARLIT_DIST_DIR "/DefReporty/2021_Poznamky.xml"));
    ASSERT_TRUE(novy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(dodany.open(QIODevice::ReadOnly));
    // Kept in a variable because a second readAll() would return nothing, and the counts below
    // need the content too.
    const QByteArray obsah = novy.readAll();
    // Compared byte for byte, so an edit by hand in the shipped template fails here. A change goes
    // into the field table or the page tool, and the template is then written again.
    EXPECT_EQ(obsah, dodany.readAll());
    // Every field once, the long texts wrapped.
    for (const poznamky::Pole& f : poznamky::polia())
        EXPECT_EQ(obsah.count(QByteArray("frxDBDataset1.") + f.nazov.toLatin1() + (f.druh == poznamky::Druh::Box ? " = 1" : "]")), 1)
            << f.nazov.toStdString();
    // The "]" or " = 1" after the name in the search above keeps a short name from being found
    // inside a longer one, such as Str2OceMajZavUJR1 in Str2OceMajZavUJR16.
    EXPECT_EQ(obsah.count("wrap=\"true\""), 3);
}

// ---- keys and wheel ---------------------------------------------------------------------------

TEST_F(Poznamky2Test, EnterAndDownGoToTheNextFieldUpToThePreviousEscDoesNotClose)
{
    auto form = otvorit();
    QLineEdit* ico = form->textPola(QStringLiteral("Str1Ico"));
    QLineEdit* dic = form->textPola(QStringLiteral("Str1Dic"));
    QLineEdit* register_ = form->textPola(QStringLiteral("Str1ObchRegist"));
    ico->setFocus();
    // Lets the focus change settle, since the first key goes to whichever widget has the focus.
    QCoreApplication::processEvents();
    struct Case {
        int key;
        Qt::KeyboardModifiers mod;
        QLineEdit* potom;
    };
    // The cases form a chain, each starting where the last one ended: Str1Ico, Str1Dic,
    // Str1ObchRegist, back to Str1Dic, again to Str1ObchRegist. From there a modifier key or Esc
    // must leave the focus where it is. Key_Return is the main key and Key_Enter the one on the
    // number pad.
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, dic},   {Qt::Key_Down, Qt::NoModifier, register_},
                          {Qt::Key_Up, Qt::NoModifier, dic},       {Qt::Key_Enter, Qt::NoModifier, register_},
                          {Qt::Key_Down, Qt::ShiftModifier, register_}, {Qt::Key_Up, Qt::ControlModifier, register_},
                          {Qt::Key_Escape, Qt::NoModifier, register_}};
    for (const Case& c : cases) {
        testsupport::pressKey(QApplication::focusWidget(), c.key, c.mod);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.potom) << c.key;
    }
    // Esc on the page tabs does not close either.
    form->PageControl1->tabBar()->setFocus();
    // A Qt dialog calls reject() on Esc, and reject() closes this form. The key is therefore sent
    // to the tab bar and to the form itself, where no text field could catch it.
    testsupport::pressKey(form->PageControl1->tabBar(), Qt::Key_Escape);
    testsupport::pressKey(form.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Poznamky2Test, TheWheelScrollsTheShownPageOnly)
{
    auto form = otvorit();
    // Opened maximised, the form would have a size that depends on the screen, and so would the
    // scroll range.
    form->setWindowState(Qt::WindowNoState);
    form->resize(1000, 700);
    form->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str2"))->verticalScrollBar();
    // A scroll bar clamps at its maximum. Without enough range the positions expected below would
    // say nothing about the length of a step.
    ASSERT_GT(bar->maximum(), 400);
    // The wheel is turned over a text field and not over the scroll area, so the field must let
    // the movement through to the page.
    QWidget* nad = form->textPola(QStringLiteral("Str2Ico"));
    // The delta goes in as the angle and the pixel delta stays empty. A negative value turns the
    // wheel towards the user and scrolls down.
    const auto koliesko = [nad](int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, nad->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(nad, &event);
    };
    // A delta of 120 moves the page by 100 pixels, so two of them reach 200.
    koliesko(-120);
    koliesko(-120);
    EXPECT_EQ(bar->value(), 200);
    koliesko(120);
    EXPECT_EQ(bar->value(), 100);
    koliesko(-240);
    EXPECT_EQ(bar->value(), 300);
    // A touchpad's small deltas: the same distance in pieces.
    for (int i = 0; i < 4; ++i)
        koliesko(-30);
    // Each delta of 30 is a quarter of a notch and moves 25 pixels, so four of them lead from 300
    // to 400.
    EXPECT_EQ(bar->value(), 400);
    koliesko(-6);
    // A delta of 6 gives 6 × 100 / 120 = 5 pixels. Small deltas must count at once and not wait
    // until they add up to a full 120.
    EXPECT_EQ(bar->value(), 405);
    EXPECT_EQ(form->findChild<QScrollArea*>(QStringLiteral("ScrollBox_Str1"))->verticalScrollBar()->value(), 0);
}

} // namespace
