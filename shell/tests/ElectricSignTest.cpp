// "Elektronický podpis": choosing, removing and storing the signature picture
// per organisation, the close protocol, the file dialog and the two prints.
#include "ElectricSignU.h"

#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "SettingsU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

namespace {

// Declared before the two stored names because they are built from it, and statics in one source
// file are initialised in the order they stand.
const QString kIco = QString::fromLatin1(testsupport::FormDb::kIco);
// The name a saved picture gets: the organisation's number, then "electricSign" and the extension
// of its format, for example 12345678electricSign.jpg. The number in front keeps organisations
// apart in one common folder.
const QString kStoredJpg = kIco + QStringLiteral("electricSign.jpg");
const QString kStoredBmp = kIco + QStringLiteral("electricSign.bmp");

// What a picture looks like, told apart by size and colour.
enum class Pic { None, Jpg, Bmp, Blank, Other };

// Names instead of numbers, so that a failed comparison prints "bmp" against "jpg". The checks
// compare the text with EXPECT_STREQ.
const char* picName(Pic p)
{
    switch (p) {
    case Pic::None: return "none";
    case Pic::Jpg: return "jpg";
    case Pic::Bmp: return "bmp";
    case Pic::Blank: return "blank";
    case Pic::Other: return "other";
    }
    return "?";
}

// Judges a picture by its size and its middle pixel alone, for example the pixel at (125, 70) of
// the 250 x 140 jpg. The sizes and colours must match the scans painted in SetUp.
Pic classify(const QImage& image)
{
    // Tested first because a null image has no pixel to ask for.
    if (image.isNull())
        return Pic::None;
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    // Limits instead of an exact red: JPEG compression is lossy, so pure red may come back
    // slightly changed.
    if (image.size() == QSize(250, 140) && c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return Pic::Jpg;
    if (image.size() == QSize(200, 100) && c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return Pic::Bmp;
    if (c == QColor(Qt::white))
        return Pic::Blank;
    return Pic::Other;
}

// A file that cannot be opened gives the same empty array as an empty file. The path test
// therefore also compares the folder's listing.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next file dialog with a file.
void chooseFile(const QString& path)
{
    // The handler is only queued here and runs when a later click opens the dialog, so the path is
    // captured by value. Any dialog other than a file dialog is rejected.
    ui::MessageService::instance().pushDialogHandler([path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Names registered in the form registry for one test, removed at its end.
class Registered {
public:
    void add(const QString& name, ui::FormOpener open)
    {
        ui::FormOpeners::instance().set(name, std::move(open));
        names_.append(name);
    }
    // The registry is shared by the whole process: a name left behind would let a later test find
    // a print button enabled. Doing this in the destructor also covers a test that an ASSERT ends
    // early.
    ~Registered()
    {
        for (const QString& n : std::as_const(names_))
            ui::FormOpeners::instance().remove(n);
    }

private:
    QStringList names_;
};

class ElectricSignTest : public testsupport::FormTest {
protected:
    // Makes the three source files in a folder of their own, so that a save has to copy the chosen
    // file into the picture folder. The third has a jpg name but holds plain text, so it can be
    // chosen but not decoded.
    void SetUp() override
    {
        const QString scans = db.folder().filePath(QStringLiteral("scans"));
        ASSERT_TRUE(QDir().mkpath(scans));
        jpg = scans + QStringLiteral("/podpis.jpg");
        bmp = scans + QStringLiteral("/podpis.bmp");
        broken = scans + QStringLiteral("/zly.jpg");
        QImage red(250, 140, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(jpg, "JPG"));
        QImage blue(200, 100, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        ASSERT_TRUE(blue.save(bmp, "BMP"));
        db.folder().writeFile(QStringLiteral("scans/zly.jpg"), "no picture at all");
    }

    QString folder() const { return TFElectricSign::electricSignFolder(); }
    QString stored(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    // A file already stored as the organisation's jpg, referenced or not.
    void storeJpg(const QString& source, bool referenced)
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        // QFile::copy does not overwrite, so this needs a picture folder without that jpg. A
        // damaged source goes in under the same good name.
        ASSERT_TRUE(QFile::copy(source, stored(kStoredJpg)));
        // An empty reference leaves the file in the folder while no organisation setting points to
        // it.
        CSettings::writeFor(settings::electricSign, kIco, referenced ? kStoredJpg : QString());
    }

    // The kinds in the order shown. File dialogs are in the list as well as questions and error
    // boxes, so a row also proves that nothing else appeared.
    QStringList shownKinds()
    {
        QStringList kinds;
        for (const ui::ShownMessage& m : db.messages().shown())
            kinds << m.kind;
        return kinds;
    }

    QString jpg, bmp, broken;
};

// ---- one table of the dialog's paths ---------------------------------------------

enum class Before { Nothing, StoredJpg, UnreferencedJpg, DamagedJpg };
// The Load steps queue a file for the dialog and click the load button. Close clicks without a
// scripted answer, for rows where no question is due; the other Close steps queue their answer
// first. ChosenVanishes deletes the chosen file so that the following save cannot copy it.
enum class Step {
    LoadJpg, LoadBmp, LoadBroken, LoadStored, Remove, ChosenVanishes, Save, Close, CloseYes, CloseNo, CloseAbort
};

struct Case {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    Before before;
    std::vector<Step> steps;
    // An empty text stands for no picture referenced.
    const char* reference;                  // [electricSign] <IČO> afterwards
    // The complete content of the folder: a file not listed here fails the row. Only Jpg, Bmp and
    // Other may be used as values, since only these have source bytes to compare with.
    std::map<QString, Pic> files;           // the picture folder afterwards
    bool stillOpen;
    // Blank is the white picture shown after a removal; None is the null picture of a dialog that
    // loaded nothing.
    Pic showing;                            // the dialog's picture at the end
    QStringList kinds;                      // boxes and dialogs shown, in order
    // Can differ from the picture at the end: after a bmp is loaded and the close is answered No,
    // the old dialog still holds Bmp while a new one shows the stored Jpg.
    Pic reopened;                           // the picture a new dialog shows
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the row as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ElectricSignPaths : public ElectricSignTest, public ::testing::WithParamInterface<Case> {};

// Prepares the stored state, plays the steps on one dialog, then checks the messages, the dialog,
// the setting and the folder. A second dialog finally shows what a user would see on opening it
// again.
TEST_P(ElectricSignPaths, StoresWhatTheCloseDecides)
{
    const Case& c = GetParam();
    // Has to come before the dialog is made, because the dialog reads the stored picture when it
    // opens and reports a damaged one there.
    if (c.before != Before::Nothing)
        storeJpg(c.before == Before::DamagedJpg ? broken : jpg, c.before != Before::UnreferencedJpg);
    // Other: the bytes that are no picture.
    const std::map<Pic, QByteArray> source{
        {Pic::Jpg, bytesOf(jpg)}, {Pic::Bmp, bytesOf(bmp)}, {Pic::Other, bytesOf(broken)}};

    TFElectricSign dialog;
    bool closed = false;
    // The dialog is never shown in this test, so its visibility could not tell whether it was
    // closed. The finished signal does.
    QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    const auto load = [&dialog](const QString& file) {
        chooseFile(file);
        dialog.BitBtn_Nacitat->click();
    };
    const auto closeAnswering = [this, &dialog](ui::Answer answer) {
        // Queued before the click, since the question is asked while the click is being handled.
        db.messages().service().pushAnswer(answer);
        dialog.BitBtn_Cancel->click();
    };
    for (Step s : c.steps) {
        switch (s) {
        case Step::LoadJpg: load(jpg); break;
        case Step::LoadBmp: load(bmp); break;
        case Step::LoadBroken: load(broken); break;
        case Step::LoadStored: load(stored(kStoredJpg)); break;
        case Step::Remove: dialog.BitBtn_Odstranit->click(); break;
        case Step::ChosenVanishes: ASSERT_TRUE(QFile::remove(dialog.chosenPath())); break;
        case Step::Save:
            // A click on a disabled button does nothing, so without this check the row would fail
            // only later, with a misleading difference in the reference or the files.
            ASSERT_TRUE(dialog.BitBtn_Ulozit->isEnabled()) << "nothing changed before the save";
            dialog.BitBtn_Ulozit->click();
            break;
        case Step::Close: dialog.BitBtn_Cancel->click(); break;
        case Step::CloseYes: closeAnswering(ui::Answer::Yes); break;
        case Step::CloseNo: closeAnswering(ui::Answer::No); break;
        case Step::CloseAbort: closeAnswering(ui::Answer::Abort); break;
        }
    }

    EXPECT_EQ(db.messages().service().pendingAnswers(), 0) << "a scripted answer was not asked for";
    EXPECT_EQ(shownKinds(), c.kinds);
    for (const ui::ShownMessage& m : db.messages().shown()) {
        if (m.kind == QLatin1String("question"))
            EXPECT_EQ(m.text, QStringLiteral("Skutočne zmeniť údaje?"));
        if (m.kind == QLatin1String("ErrorBox"))
            EXPECT_TRUE(m.text.contains(QLatin1String(">>TFElectricSign."))) << m.text.toStdString();
    }
    EXPECT_EQ(closed, !c.stillOpen);
    EXPECT_STREQ(picName(classify(dialog.picture())), picName(c.showing));
    EXPECT_EQ(CSettings::readFor(settings::electricSign, kIco), QString::fromUtf8(c.reference));

    QStringList expectedNames;
    for (const auto& [name, pic] : c.files) {
        expectedNames << name;
        // A missing file reads as empty and so differs from its source. For a stored file chosen
        // again, where source and target are one file, the comparison proves that saving did not
        // empty it.
        EXPECT_EQ(bytesOf(stored(name)), source.at(pic)) << name.toStdString();
    }
    expectedNames.sort();
    // A folder that does not exist lists as empty, which is what the row with nothing stored
    // expects.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name), expectedNames);

    // Made after the messages were compared, so a box it might show is not counted among the row's
    // kinds.
    TFElectricSign again;
    EXPECT_STREQ(picName(classify(again.picture())), picName(c.reopened));
}

const QString kQuestion = QStringLiteral("question");
const QString kFileOpen = QStringLiteral("file-open");
const QString kErrorBox = QStringLiteral("ErrorBox");

// The kinds also tell whether the dialog saw a change. RemovedThenReloadedIsNoChange removes the
// jpg, loads the same stored file and closes: only "file-open" is expected, so no question was
// asked although two steps touched the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElectricSignPaths,
    ::testing::Values(
        // The folder is missing at first; the save makes it.
        Case{"JpgStoredUnderIcoInANewFolder", Before::Nothing, {Step::LoadJpg, Step::Save},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, false, Pic::Jpg, {kFileOpen}, Pic::Jpg},
        Case{"LaterBmpIsReferencedJpgStays", Before::StoredJpg, {Step::LoadBmp, Step::Save},
             "12345678electricSign.bmp", {{kStoredJpg, Pic::Jpg}, {kStoredBmp, Pic::Bmp}}, false, Pic::Bmp,
             {kFileOpen}, Pic::Bmp},
        Case{"RemovedAndSavedLeavesAnEmptyReference", Before::StoredJpg, {Step::Remove, Step::Save}, "",
             {{kStoredJpg, Pic::Jpg}}, false, Pic::Blank, {}, Pic::None},
        Case{"CloseAnsweredNoKeepsTheOldPicture", Before::StoredJpg, {Step::LoadBmp, Step::CloseNo},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, false, Pic::Bmp, {kFileOpen, kQuestion}, Pic::Jpg},
        Case{"CloseAnsweredYesSaves", Before::StoredJpg, {Step::LoadBmp, Step::CloseYes},
             "12345678electricSign.bmp", {{kStoredJpg, Pic::Jpg}, {kStoredBmp, Pic::Bmp}}, false, Pic::Bmp,
             {kFileOpen, kQuestion}, Pic::Bmp},
        Case{"CloseAnsweredAbortStaysOpen", Before::StoredJpg, {Step::LoadBmp, Step::CloseAbort},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, true, Pic::Bmp, {kFileOpen, kQuestion}, Pic::Jpg},
        // The failed load changes nothing: the close asks nothing.
        Case{"UnreadableFileRaisesAndThePictureStays", Before::StoredJpg, {Step::LoadBroken, Step::Close},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, false, Pic::Jpg, {kFileOpen, kErrorBox}, Pic::Jpg},
        // Left in the folder without a reference, then chosen again.
        // The copy fails: the reference keeps the old picture, the dialog stays.
        Case{"FailedCopyKeepsTheReference", Before::StoredJpg, {Step::LoadBmp, Step::ChosenVanishes, Step::Save},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, true, Pic::Bmp, {kFileOpen, kErrorBox}, Pic::Jpg},
        Case{"StoredFileChosenAgainStaysIntact", Before::UnreferencedJpg, {Step::LoadStored, Step::Save},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, false, Pic::Jpg, {kFileOpen}, Pic::Jpg},
        Case{"RemovedThenReloadedIsNoChange", Before::StoredJpg, {Step::Remove, Step::LoadStored, Step::Close},
             "12345678electricSign.jpg", {{kStoredJpg, Pic::Jpg}}, false, Pic::Jpg, {kFileOpen}, Pic::Jpg},
        // Reported at opening; the dialog opens without it and can drop it.
        Case{"DamagedStoredPictureCanBeRemoved", Before::DamagedJpg, {Step::Remove, Step::Save}, "",
             {{kStoredJpg, Pic::Other}}, false, Pic::Blank, {kErrorBox}, Pic::None},
        Case{"NothingStoredNothingChangedClosesAtOnce", Before::Nothing, {Step::Close}, "", {}, false, Pic::None,
             {}, Pic::None}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- the rest ------------------------------------------------------------------------

TEST_F(ElectricSignTest, TwoOrganisationsKeepTheirOwnPictures)
{
    const QString other = QStringLiteral("87654321");
    {
        TFElectricSign dialog;
        chooseFile(jpg);
        dialog.BitBtn_Nacitat->click();
        dialog.BitBtn_Ulozit->click();
    }
    // The current organisation decides which picture a new dialog loads and under which name it
    // saves, so the switch is made between two dialogs, not during one.
    CGlobalVar::instance().setTxtIco(other);
    {
        TFElectricSign dialog;
        // The folder already holds the first organisation's jpg; it must not show up here.
        EXPECT_STREQ(picName(classify(dialog.picture())), "none");
        chooseFile(bmp);
        dialog.BitBtn_Nacitat->click();
        dialog.BitBtn_Ulozit->click();
    }
    EXPECT_EQ(CSettings::readFor(settings::electricSign, kIco), kStoredJpg);
    EXPECT_EQ(CSettings::readFor(settings::electricSign, other), other + QStringLiteral("electricSign.bmp"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name),
              QStringList({kStoredJpg, other + QStringLiteral("electricSign.bmp")}));

    CGlobalVar::instance().setTxtIco(kIco);
    TFElectricSign first;
    EXPECT_STREQ(picName(classify(first.picture())), "jpg");
}

TEST_F(ElectricSignTest, FileDialogOffersBmpAndStartsInTheLastFolder)
{
    // The dialog's state copied while it is open, because the handler gets it only by reference
    // for the length of the call.
    struct Seen {
        QString folder, filter;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
    };
    QList<Seen> seen;
    const auto answer = [&seen](const QString& path) {
        ui::MessageService::instance().pushDialogHandler([&seen, path](QDialog& dialog) {
            // Throws on any other kind of dialog, where chooseFile would reject it.
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            // Recorded before selectFile, which may itself move the dialog to the folder of the
            // selected file.
            seen.append({files.directory().absolutePath(), files.selectedNameFilter(), files.nameFilters(),
                         files.fileMode()});
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
    };
    TFElectricSign dialog;
    answer(jpg);
    dialog.BitBtn_Nacitat->click();
    answer(bmp);
    dialog.BitBtn_Nacitat->click();

    ASSERT_EQ(seen.size(), 2);
    const QStringList filters{QStringLiteral("jpg (*.jpg)"), QStringLiteral("bmp (*.bmp)")};
    for (const Seen& s : seen) {
        EXPECT_EQ(s.filters, filters);
        // The bmp filter is preselected both times, even after a jpg was chosen.
        EXPECT_EQ(s.filter, QStringLiteral("bmp (*.bmp)"));
        EXPECT_EQ(s.mode, QFileDialog::ExistingFile);
    }
    // No remembered file yet: the current folder; then the folder of the last choice.
    EXPECT_EQ(QDir(seen[0].folder).canonicalPath(), QDir::current().canonicalPath());
    // Canonical paths on both sides, so a temporary folder reached through a link still compares
    // equal. For a file, canonicalPath gives its folder, here the one with the scans.
    EXPECT_EQ(QDir(seen[1].folder).canonicalPath(), QFileInfo(jpg).canonicalPath());
    // What is remembered is the full path of the last file, not just its folder. It is written on
    // choosing: nothing is saved in this test.
    const ini::IniFile remembered(db.folder().filePath(QStringLiteral("INI/DialogInitialDir.ini")));
    EXPECT_EQ(remembered.readString(QStringLiteral("lastOpenedElectricSignDialogPath"), QStringLiteral("value")),
              QFileInfo(bmp).absoluteFilePath());
    EXPECT_EQ(dialog.chosenPath(), QFileInfo(bmp).absoluteFilePath());
    EXPECT_TRUE(dialog.BitBtn_Ulozit->isEnabled());
}

TEST_F(ElectricSignTest, EscParksTheFocusThenCloses)
{
    TFElectricSign dialog;
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    dialog.show();
    // Qt gives keyboard focus only to widgets of the active window, so the dialog must be shown
    // and activated before the focus is set.
    QApplication::setActiveWindow(&dialog);
    dialog.ListBox_Postup->setFocus(Qt::TabFocusReason);

    // The first Esc only moves the focus from the list to the main panel; the second, pressed
    // there, closes the dialog.
    testsupport::pressKey(dialog.ListBox_Postup, Qt::Key_Escape);
    EXPECT_FALSE(closed);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Panel_Main);

    testsupport::pressKey(dialog.Panel_Main, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shownKinds().isEmpty()) << "an unchanged dialog asks nothing";
}

struct PrintCase {
    const char* name;
    QStringList (*parametre)();
    // A pointer to a member, so that a row can name its button before any dialog exists.
    QPushButton* TFElectricSign::*button;
    // Used twice: as the first parameter handed to the print dialog and, through printNeed, as the
    // registry name the button waits for.
    const char* key;
    const char* caption;
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElectricSignPrints : public ElectricSignTest, public ::testing::WithParamInterface<PrintCase> {};

// Registers the print dialog and then the print itself while the same dialog stays open, to show
// that a button follows the registry and needs both entries.
TEST_P(ElectricSignPrints, WaitForTheirPrintThenOpenIt)
{
    const PrintCase& c = GetParam();
    EXPECT_EQ(c.parametre(), QStringList({QString::fromUtf8(c.key), QString::fromUtf8(c.caption), QString()}));

    TFElectricSign dialog;
    QPushButton* button = dialog.*c.button;
    EXPECT_FALSE(dialog.BitBtn_TlacVzor->isEnabled());
    EXPECT_FALSE(dialog.BitBtn_TlacSkusobna->isEnabled());

    // Declared before the registrations, so it is destroyed after them and the opener that refers
    // to it is gone first.
    QList<QStringList> opened;
    Registered registered;
    registered.add(QStringLiteral("TFTlacoveZostavy"), [&opened](QWidget*, const QStringList& args) {
        opened.append(args);
        return ui::FormResult();
    });
    EXPECT_FALSE(button->isEnabled()) << "the print dialog alone is not the print";
    registered.add(ui::printNeed(QString::fromUtf8(c.key)), [](QWidget*, const QStringList&) {
        return ui::FormResult();
    });
    EXPECT_TRUE(button->isEnabled());
    // The row's own button was just found enabled, so a sum of 1 means the other one is still off.
    const int enabled = int(dialog.BitBtn_TlacVzor->isEnabled()) + int(dialog.BitBtn_TlacSkusobna->isEnabled());
    EXPECT_EQ(enabled, 1) << "only the registered print is offered";

    button->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), c.parametre());
}

INSTANTIATE_TEST_SUITE_P(
    Prints, ElectricSignPrints,
    ::testing::Values(PrintCase{"Vzor", &TFElectricSign::tlacVzorParametre, &TFElectricSign::BitBtn_TlacVzor,
                                "ElectricSignVzor", "Elektronický podpis -Vzor"},
                      PrintCase{"Skusobna", &TFElectricSign::tlacSkusobnaParametre,
                                &TFElectricSign::BitBtn_TlacSkusobna, "ElectricSignSkusobna",
                                "Elektronický podpis -Skúšobná"}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

} // namespace
