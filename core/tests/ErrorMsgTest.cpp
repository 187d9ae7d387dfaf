#include "ErrorMsg.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using testsupport::ProgramFolderTest;

namespace {

// Installs a fixed clock for the log's time stamps.
struct FixedClock {
    explicit FixedClock(const QDateTime& t)
    {
        TFErrorMsg::setClock([t] { return t; });
    }
    ~FixedClock() { TFErrorMsg::setClock({}); }
};

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class ErrorBox : public ProgramFolderTest {
protected:
    QByteArray log() const { return folder.readFile("ErrorLogFile.log"); }
};

TEST_F(ErrorBox, LabelTextAndOnlyUnexpectedFailuresAreLogged)
{
    FixedClock clock(kMarch5);
    const struct {
        const char* msg;
        const char* code;
        const char* label;
        const char* log;
    } cases[] = {
        {"Chyba", "001", "Chyba Kód riešenia:001", ""},
        {"Chyba", "027", "Chyba Kód riešenia:027", ""},
        {"Chyba", "??", "Chyba Kód riešenia:??", ""},
        {"Chyba!!", "", "Chyba!!", ""}, // a refusal no catalogue code names
        // The code stands apart from the last word, one space at most.
        {"Zmazanie nebolo úspešné!!", "027", "Zmazanie nebolo úspešné!! Kód riešenia:027", ""},
        {"Pripojenie zlyhalo. Programy opustia.", "074", "Pripojenie zlyhalo. Programy opustia. Kód riešenia:074", ""},
        {"Účet je použitý ", "027", "Účet je použitý Kód riešenia:027", ""},
        {"Zoznam je v „Tlač-Tuzemské“.\n", "056", "Zoznam je v „Tlač-Tuzemské“.\nKód riešenia:056", ""},
        {"Chyba", "???", "Chyba Kód riešenia:???", "05.03.2024 14:07:09 - Chyba\r\n"},
        {"a <b> c", "???", "a <b> c Kód riešenia:???", "05.03.2024 14:07:09 - a <b> c\r\n"},
        // Another user's write outlasted the wait: the sentence alone, no fault logged.
        {"Error 0005: database is locked\nSQL: BEGIN IMMEDIATE - EDatabaseError >>TFUzavierka", "???",
         "Iný používateľ práve zapisuje do databázy. Počkajte chvíľu a skúste to znova.", ""},
    };
    QByteArray expectedLog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TFErrorMsg box;
        box.setLabelErrorMsg(QString::fromUtf8(c.msg), QString::fromUtf8(c.code));
        auto* label = box.findChild<QLabel*>("Label_ErrorMsg");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        expectedLog += c.log;
        EXPECT_EQ(log(), expectedLog);
    }
}

TEST_F(ErrorBox, TheFormAsTheProgramDrawsIt)
{
    TFErrorMsg box;
    EXPECT_EQ(box.objectName(), "FErrorMsg");
    EXPECT_EQ(box.windowTitle(), "Chyba");
    EXPECT_EQ(box.size(), QSize(418, 145));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::red));
    const auto* label = box.findChild<QLabel*>("Label_ErrorMsg");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(15, 7, 395, 65));
    EXPECT_TRUE(label->wordWrap());
    const auto* image = box.findChild<QWidget*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(88, 87, 54, 54));
    auto* ok = box.findChild<QPushButton*>("Button_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(184, 104, 75, 25));
    EXPECT_EQ(image->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);

    box.show();
    ok->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(ErrorBox, ShowErrorBoxGoesThroughTheMessageService)
{
    FixedClock clock(kMarch5);
    ui::ScriptedMessages scripted;
    showErrorBox(QString::fromUtf8("Zmazanie nebolo úspešné!! Účet je použitý"), "027");
    showErrorBox("TFUctKniha.Button1Click EInOutError - x", "???");
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, "ErrorBox");
    EXPECT_EQ(shown[0].text,
              QString::fromUtf8("Zmazanie nebolo úspešné!! Účet je použitý Kód riešenia:027"));
    EXPECT_EQ(shown[1].text, QString::fromUtf8("TFUctKniha.Button1Click EInOutError - x Kód riešenia:???"));
    EXPECT_EQ(log(), "05.03.2024 14:07:09 - TFUctKniha.Button1Click EInOutError - x\r\n");
}

TEST_F(ErrorBox, ALogThatCannotBeWrittenStillShowsTheBox)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("ErrorLogFile.log"));
    ui::ScriptedMessages scripted;
    {
        TFErrorMsg box;
        box.setLabelErrorMsg("Chyba", "???");
        EXPECT_FALSE(box.logFailure().isEmpty());
        EXPECT_EQ(box.Label_ErrorMsg->text(), QString::fromUtf8("Chyba Kód riešenia:???"));
    }
    showErrorBox("Chyba", "???");
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown()[0].text, QString::fromUtf8("Chyba Kód riešenia:???"));
}

namespace {

// The control statement's refusal of a B.3.2 row: one of the longest.
const char* kOdmietnutie =
    "Kontrolný výkaz sa neuložil do súboru \"/home/uctovnik/Dokumenty/Dane/2025/kvdph_2025_03.xml\": úrad by "
    "ho odmietol.\nTabuľka B.3.2, riadok 4, doklad 0000000123, pole \"IČ DPH dodávateľa\" (Dod): chýba\n"
    "Doplňte IČ DPH dodávateľa na pokladničnom doklade (alebo priamo v tomto riadku tabuľky B.3.2) a výkaz "
    "načítajte znova; platbu, ktorá do kontrolného výkazu nepatrí, z tabuľky B.3.2 vymažte.";

// Whether every line of the label's text and every word of it lie inside
// what the label shows, and the label inside the box (or its scroll area).
void expectShownWhole(const TFErrorMsg& box)
{
    const QLabel* label = box.Label_ErrorMsg;
    const QFontMetrics fm = label->fontMetrics();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        EXPECT_LE(fm.horizontalAdvance(word), label->width()) << word.toStdString();
    const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("ScrollBox_ErrorMsg"));
    const QWidget* holder = scroll ? static_cast<const QWidget*>(scroll) : label;
    const QRect inBox(holder->mapTo(&box, QPoint(0, 0)), holder->size());
    EXPECT_TRUE(box.rect().contains(inBox)) << inBox.x() << "," << inBox.y() << " " << inBox.width() << "x"
                                            << inBox.height();
    // The picture and "OK" stay below the text, inside the box.
    const QWidget* image = box.findChild<QWidget*>(QStringLiteral("Image1"));
    const QWidget* ok = box.findChild<QWidget*>(QStringLiteral("Button_OK"));
    EXPECT_GE(image->y(), inBox.bottom());
    EXPECT_GE(ok->y(), inBox.bottom());
    EXPECT_TRUE(box.rect().contains(image->geometry()));
    EXPECT_TRUE(box.rect().contains(ok->geometry()));
    // Never larger than the screen holds.
    const QSize limit = ui::messageWindowLimit(nullptr);
    EXPECT_LE(box.width(), qMin(limit.width(), 1280));
    EXPECT_LE(box.height(), qMin(limit.height(), 800));
}

} // namespace

// A short text keeps the box as it is drawn; a longer one makes it grow so
// that the whole text and its code are seen; one longer than the screen
// scrolls; a word wider than any box (a long path) is shown whole on lines
// that fit, and the service records the text as it was given.
TEST_F(ErrorBox, EveryTextIsShownWholeWithItsCode)
{
    const QString cesta = QStringLiteral("/home/uctovnik/") + QStringLiteral("Dokumenty_").repeated(30)
        + QStringLiteral("/zaloha.zip");
    const struct {
        const char* what;
        QString msg;
        const char* code;
        int sameSize; // 1: the box as drawn, 0: grown, -1: as the font makes it
        bool scrolls;
    } cases[] = {
        {"short", QStringLiteral("Chyba"), "001", 1, false},
        {"the control statement's refusal", QString::fromUtf8(kOdmietnutie), "", 0, false},
        {"a number taken meanwhile",
         QString::fromUtf8("Duplicitný záznam! 'Čislo' už existuje!!Dátum vystavenia: 02.03.2025 Toto číslo "
                           "medzitým uložil iný používateľ. Ďalšie voľné číslo je 0000000002; je navrhnuté, "
                           "stačí znova uložiť."),
         "007", -1, false},
        {"longer than the screen",
         QString::fromUtf8("Príkaz na úhradu sa nedá vytvoriť:\n")
             + QString::fromUtf8("Faktúra 0000000001: chýba IBAN príjemcu\n").repeated(80),
         "xxx", 0, true},
        {"a long path", QString::fromUtf8("Archív %1 sa nedá zapísať: priestor na disku je plný").arg(cesta), "???",
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedMessages scripted;
        TFErrorMsg box;
        box.setLabelErrorMsg(c.msg, QString::fromLatin1(c.code));
        // The code apart from the last word; after a line break it begins the next line.
        const QString oddelenie = c.msg.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral(" ");
        const QString whole =
            *c.code ? c.msg + oddelenie + QString::fromUtf8("Kód riešenia:") + QString::fromLatin1(c.code) : c.msg;
        EXPECT_EQ(box.text(), whole);
        expectShownWhole(box);
        if (c.sameSize >= 0)
            EXPECT_EQ(box.size() == QSize(418, 145), c.sameSize == 1) << box.width() << "x" << box.height();
        const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("ScrollBox_ErrorMsg"));
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        if (scroll)
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        const QString label = box.Label_ErrorMsg->text();
        // Whole, the path broken into lines at most, the code kept.
        EXPECT_EQ(QString(label).remove(QLatin1Char('\n')), QString(whole).remove(QLatin1Char('\n')));
        EXPECT_FALSE(label.contains(QChar(0x2026)));
        showErrorBox(c.msg, QString::fromLatin1(c.code));
        ASSERT_EQ(scripted.shown().size(), 1);
        EXPECT_EQ(scripted.shown()[0].text, whole);
    }
}

// A text set again on the same box: the box fits the text it shows now.
TEST_F(ErrorBox, TheBoxFitsTheTextSetLast)
{
    TFErrorMsg box;
    box.setLabelErrorMsg(QString::fromUtf8("Príkaz na úhradu sa nedá vytvoriť:\n").repeated(120), "xxx");
    ASSERT_NE(box.findChild<QScrollArea*>(QStringLiteral("ScrollBox_ErrorMsg")), nullptr);
    box.setLabelErrorMsg(QStringLiteral("Chyba"), "001");
    EXPECT_EQ(box.findChild<QScrollArea*>(QStringLiteral("ScrollBox_ErrorMsg")), nullptr);
    EXPECT_EQ(box.size(), QSize(418, 145));
    EXPECT_EQ(box.Label_ErrorMsg->geometry(), QRect(15, 7, 395, 65));
    EXPECT_EQ(box.Label_ErrorMsg->parentWidget(), &box);
    expectShownWhole(box);
}

// A rights or link refusal shown by a handler that passes "???" (it wraps
// what it caught into a trail of its own) keeps its sentence and its code,
// and is no program fault to log; several files' failures of one save show
// each refusal with its own code and the rest together.
TEST_F(ErrorBox, ARefusalPassedWithUnknownCodeKeepsItsOwn)
{
    FixedClock clock(kMarch5);
    ui::ScriptedMessages scripted;
    const QString sentence = QStringLiteral("INI je odkaz na iné miesto. Správca ho musí odstrániť.");
    try {
        throw platform::InOutError(sentence, QStringLiteral("078"));
    } catch (const std::exception&) {
        showErrorBox(QStringLiteral("TFSuvaha2015.saveToIniFile: ") + sentence + QStringLiteral(" - EInOutError"),
                     QStringLiteral("???"));
    }
    SaveFailures failures;
    failures.add(platform::InOutError(QStringLiteral("Nemáte právo zapisovať do priečinka INI."), QStringLiteral("077")));
    failures.add(platform::InOutError(QStringLiteral("Disk je plný.")));
    failures.add(platform::InOutError(sentence, QStringLiteral("078")));
    EXPECT_FALSE(failures.isEmpty());
    failures.show(nullptr);

    QStringList texts;
    for (const ui::ShownMessage& m : scripted.shown())
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{sentence + QStringLiteral(" Kód riešenia:078"),
                                  QStringLiteral("Nemáte právo zapisovať do priečinka INI. Kód riešenia:077"),
                                  sentence + QStringLiteral(" Kód riešenia:078"),
                                  QStringLiteral("Disk je plný. Kód riešenia:???")}));
    EXPECT_EQ(log(), "05.03.2024 14:07:09 - Disk je plný.\r\n");
}

// A worker's failure: a refusal is shown with its sentence and code and not
// logged; any other failure is left to the worker's form.
TEST_F(ErrorBox, AWorkersRefusalIsShownWithItsCodeAnythingElseIsLeftToItsForm)
{
    FixedClock clock(kMarch5);
    ui::ScriptedMessages scripted;
    const QString sentence = QStringLiteral("/srv/ucto/Database je odkaz na iné miesto.");
    EXPECT_TRUE(showRefusal(nullptr, std::make_exception_ptr(platform::InOutError(sentence, QStringLiteral("078")))));
    EXPECT_FALSE(showRefusal(nullptr, std::make_exception_ptr(platform::InOutError(QStringLiteral("Disk je plný.")))));
    EXPECT_FALSE(showRefusal(nullptr, std::make_exception_ptr(42)));
    EXPECT_FALSE(showRefusal(nullptr, nullptr));
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, "ErrorBox");
    EXPECT_EQ(shown[0].text, sentence + QStringLiteral(" Kód riešenia:078"));
    EXPECT_EQ(log(), QByteArray());
}
