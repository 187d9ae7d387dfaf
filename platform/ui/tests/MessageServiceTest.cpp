#include "MessageService.h"

#include "DbError.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <utility>

#include <stdexcept>

using namespace ui;

namespace {

// A small editor: the handler fills its edit as a user would.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        setWindowTitle(QStringLiteral("Meno"));
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit_Meno"));
    }
    QString name() const { return findChild<QLineEdit*>(QStringLiteral("Edit_Meno"))->text(); }
};

} // namespace

TEST(MessageService, ScriptedBoxesGiveQueuedAnswersThenTheDefaultAndRecordThem)
{
    ScriptedMessages scripted;
    auto& s = MessageService::instance();
    s.pushAnswer(Answer::No);
    s.pushAnswer(Answer::Abort);

    EXPECT_EQ(s.question(nullptr, QStringLiteral("Otázka"), QStringLiteral("Uložíte zmeny?")),
              Answer::No);
    EXPECT_EQ(s.question(nullptr, QString(), QStringLiteral("Skutočne zmeniť údaje?"),
                         {Answer::Yes, Answer::No, Answer::Abort}),
              Answer::Abort);
    // Nothing queued: the default answer, never a wait.
    EXPECT_EQ(s.question(nullptr, QString(), QStringLiteral("q3"), {Answer::Yes, Answer::No},
                         Answer::No),
              Answer::No);
    EXPECT_EQ(s.information(nullptr, QStringLiteral("Info"), QStringLiteral("i")), Answer::Ok);
    EXPECT_EQ(s.warning(nullptr, QString(), QStringLiteral("w")), Answer::Ok);
    EXPECT_EQ(s.error(nullptr, QString(), QStringLiteral("e")), Answer::Ok);

    const QList<ShownMessage> shown = s.shown();
    ASSERT_EQ(shown.size(), 6);
    const struct {
        const char* kind;
        const char* text;
        Answer answer;
    } expected[] = {
        {"question", "Uložíte zmeny?", Answer::No},
        {"question", "Skutočne zmeniť údaje?", Answer::Abort},
        {"question", "q3", Answer::No},
        {"information", "i", Answer::Ok},
        {"warning", "w", Answer::Ok},
        {"error", "e", Answer::Ok},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].kind, QString::fromUtf8(expected[i].kind));
        EXPECT_EQ(shown[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(shown[i].answer, expected[i].answer);
    }
    EXPECT_EQ(shown[0].title, QStringLiteral("Otázka"));
    EXPECT_EQ(s.pendingAnswers(), 0);
}

// A box whose text carries a write that waited out another user's shows the
// sentence that says so instead of the engine's text; a question keeps its own.
TEST(MessageService, AWaitForAnotherUsersWriteIsShownAsASentence)
{
    ScriptedMessages scripted;
    auto& s = MessageService::instance();
    const QString failure = QStringLiteral("Krok 3: Error 0005: database is locked\nSQL: BEGIN IMMEDIATE - EDatabaseError");
    s.information(nullptr, QString(), failure);
    s.warning(nullptr, QString(), failure);
    s.error(nullptr, QString(), failure);
    s.question(nullptr, QString(), failure);
    s.error(nullptr, QString(), QStringLiteral("Error 0001: no such table: x"));
    QStringList texts;
    for (const ShownMessage& m : s.shown())
        texts << m.text;
    const QString sentence = db::busyMessage();
    EXPECT_EQ(texts, (QStringList{sentence, sentence, sentence, failure, QStringLiteral("Error 0001: no such table: x")}));
}

TEST(MessageService, AnAnswerThatIsNoButtonOfTheBoxIsATestFault)
{
    ScriptedMessages scripted;
    scripted.service().pushAnswer(Answer::Retry);
    EXPECT_THROW(scripted.service().question(nullptr, QString(), QStringLiteral("q")),
                 std::logic_error);
    scripted.service().pushAnswer(Answer::Yes);
    EXPECT_THROW(scripted.service().information(nullptr, QString(), QStringLiteral("i")),
                 std::logic_error);
}

TEST(MessageService, ScriptedDialogsReturnResultsWithoutAModalLoop)
{
    ScriptedMessages scripted;
    auto& s = scripted.service();
    s.pushDialogResult(QDialog::Rejected);
    s.pushDialogHandler([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("Edit_Meno"))->setText(QStringLiteral("Novák"));
        return int(QDialog::Accepted);
    });

    NameDialog first;
    EXPECT_EQ(s.execDialog(first, QStringLiteral("Editor"), QStringLiteral("a")), QDialog::Rejected);
    EXPECT_EQ(first.result(), QDialog::Rejected);
    EXPECT_FALSE(first.isVisible());

    NameDialog second;
    EXPECT_EQ(s.execDialog(second, QStringLiteral("Editor"), QStringLiteral("b")), QDialog::Accepted);
    EXPECT_EQ(second.name(), QStringLiteral("Novák"));

    NameDialog third; // nothing queued: accepted, as by its OK button
    EXPECT_EQ(s.execDialog(third, QStringLiteral("Editor"), QStringLiteral("c")), QDialog::Accepted);

    const QList<ShownMessage> shown = s.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, QStringLiteral("Editor"));
    EXPECT_EQ(shown[0].title, QStringLiteral("Meno"));
    EXPECT_EQ(shown[0].answer, Answer::Cancel);
    EXPECT_EQ(shown[1].text, QStringLiteral("b"));
    EXPECT_EQ(shown[1].dialogResult, int(QDialog::Accepted));
    EXPECT_EQ(shown[1].answer, Answer::Ok);
    EXPECT_EQ(s.pendingDialogResults(), 0);
}

TEST(MessageService, MessagesADialogHandlerCausesComeAfterTheirDialog)
{
    ScriptedMessages scripted;
    auto& s = scripted.service();
    s.pushDialogHandler([&s](QDialog&) {
        s.warning(nullptr, QString(), QStringLiteral("inside"));
        return int(QDialog::Accepted);
    });
    QDialog d;
    s.execDialog(d, QStringLiteral("Editor"), QStringLiteral("outer"));
    const QList<ShownMessage> shown = s.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("outer"));
    EXPECT_EQ(shown[1].text, QStringLiteral("inside"));
}

TEST(MessageService, ScriptedMessagesStartsCleanAndRestoresTheMode)
{
    auto& s = MessageService::instance();
    ASSERT_FALSE(s.isScripted());
    {
        ScriptedMessages outer;
        s.information(nullptr, QString(), QStringLiteral("x"));
        s.pushAnswer(Answer::No);
        {
            ScriptedMessages inner;
            EXPECT_TRUE(s.isScripted());
            EXPECT_TRUE(s.shown().isEmpty());
            EXPECT_EQ(s.pendingAnswers(), 0);
        }
        EXPECT_TRUE(s.isScripted());
    }
    EXPECT_FALSE(s.isScripted());
    EXPECT_TRUE(s.shown().isEmpty());
}

// Two checks of one action finding the same fault: the second error box with
// the same text is not stacked on the first; another text still is.
TEST(MessageService, AnErrorBoxIsNotStackedOnOneWithTheSameText)
{
    ScriptedMessages scripted;
    auto& s = MessageService::instance();
    const QString text = QStringLiteral("Účet neexistuje v účtovom rozvrhu: 518/000!!Kód riešenia:025");
    int inner = -1;
    s.pushDialogHandler([&](QDialog&) {
        QDialog same;
        inner = s.execDialog(same, QStringLiteral("ErrorBox"), text);
        QDialog other;
        s.execDialog(other, QStringLiteral("ErrorBox"), QStringLiteral("Iná chyba!!Kód riešenia:001"));
        return int(QDialog::Accepted);
    });
    QDialog box;
    s.execDialog(box, QStringLiteral("ErrorBox"), text);
    EXPECT_EQ(inner, int(QDialog::Rejected));
    QStringList texts;
    for (const ShownMessage& m : scripted.shown())
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{text, QStringLiteral("Iná chyba!!Kód riešenia:001")}));

    // Once answered, the same text is shown again for the next action.
    QDialog again;
    s.execDialog(again, QStringLiteral("ErrorBox"), text);
    EXPECT_EQ(scripted.shown().size(), 3);
}

// Letters and digits typed while an error box is up are kept from it and go,
// once it is gone, to the field that then has the focus; Enter still answers it.
TEST(MessageService, KeysTypedWhileABoxIsUpReachTheFieldAfterwards)
{
    QDialog editor;
    auto* field = new QLineEdit(&editor);
    editor.show();
    QApplication::setActiveWindow(&editor);
    field->setFocus();
    QCoreApplication::processEvents();

    QDialog box;
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    {
        HeldKeys held(&box);
        for (const auto& [key, text] : {std::pair{Qt::Key_3, "3"}, {Qt::Key_2, "2"}, {Qt::Key_1, "1"}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(ok, &press);
        }
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
        QApplication::sendEvent(ok, &ctrl);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(ok, &space);
        QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(ok, &spaceUp);
        // Keys of the editor itself pass.
        QKeyEvent own(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        QApplication::sendEvent(field, &own);
        EXPECT_EQ(held.text(), QStringLiteral("321"));
        EXPECT_EQ(field->text(), QStringLiteral("9"));
        held.release();
        EXPECT_EQ(field->text(), QStringLiteral("9")); // after what is pending
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("9321"));
    EXPECT_EQ(pressed, 1);
}

// A message longer than the screen holds scrolls inside a box that fits the
// screen; a short one is laid out by Qt as ever; a word wider than any box
// (a path, an archive's name) is shown whole on lines that fit.
TEST(MessageService, ALongMessageScrollsInABoxThatFitsTheScreen)
{
    const QString longText = QStringLiteral("Faktúra 0000000001 sa nedá vytlačiť: chýba šablóna.\n").repeated(200);
    const QString path = QStringLiteral("/home/uctovnik/") + QStringLiteral("priecinok_").repeated(60);
    const struct {
        const char* what;
        QString text;
        bool scrolls;
    } cases[] = {
        {"short", QStringLiteral("Uložený"), false},
        {"longer than the screen", longText, true},
        {"a long path", QStringLiteral("Súbor %1 sa nedá zapísať.").arg(path), false},
        {"an archive's name",
         QStringLiteral("Archivácia prebehla úspešne. Údaje sú uložené v archíve /home/uctovnik/Dokumenty/Zálohy/"
                        "ZalWivo2024123456781123_17_12_2026_06_53_37.zip."),
         false},
    };
    const QSize limit = messageWindowLimit(nullptr);
    EXPECT_LE(limit.width(), 1280);
    EXPECT_LE(limit.height(), 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Titulok"), c.text, QMessageBox::Ok);
        fitMessageBox(box);
        box.show();
        QCoreApplication::processEvents();
        const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("ScrollArea_Message"));
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        EXPECT_LE(box.height(), limit.height());
        EXPECT_LE(box.width(), limit.width());
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        if (scroll) {
            EXPECT_EQ(scroll->widget(), label);
            EXPECT_EQ(label->text(), c.text);
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        }
        for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(word), label->width()) << word.toStdString();
        // Whole: only line breaks were added.
        EXPECT_EQ(QString(label->text()).remove(QLatin1Char('\n')), QString(c.text).remove(QLatin1Char('\n')));
        box.hide();
    }
}

// A short text under a long title ("Uložený" after the XML export): the
// box is as wide as the title with the title bar's icon and buttons beside
// it, within the screen.
TEST(MessageService, ABoxIsWideEnoughForItsTitle)
{
    const QSize limit = messageWindowLimit(nullptr);
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (const QString& title : {QStringLiteral("Export do XML (eDane)"),
                                 QStringLiteral("Kontrolný výkaz DPH - export do XML (eDane) za obdobie 12/2025")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("Uložený"), QMessageBox::Ok);
        fitMessageBox(box);
        box.show();
        QCoreApplication::processEvents();
        EXPECT_GE(box.width(), fm.horizontalAdvance(title) + 150);
        EXPECT_LE(box.width(), limit.width());
        box.hide();
    }
}

TEST(MessageService, LongWordsAreWrappedWhole)
{
    const QFontMetrics fm(QApplication::font());
    const QString path = QStringLiteral("/home/uctovnik/") + QStringLiteral("priecinok_").repeated(60) + QStringLiteral("/kv.xml");
    const QString text = QStringLiteral("Súbor ") + path + QStringLiteral(" sa nedá\nzapísať.");
    const QString shown = wrapLongWords(text, fm, 300);
    EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
    // "Súbor", the path's lines, "sa", "nedá", "zapísať.".
    const QStringList words = shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_GT(words.size(), 6);
    EXPECT_EQ(words.first(), QStringLiteral("Súbor"));
    EXPECT_EQ(words.mid(words.size() - 3), QStringList({"sa", "nedá", "zapísať."}));
    for (const QString& w : words)
        EXPECT_LE(fm.horizontalAdvance(w), 300) << w.toStdString();
    // Broken where a folder or a part of a name ends.
    for (qsizetype i = 1; i + 4 < words.size(); ++i)
        EXPECT_TRUE(words[i].endsWith(QLatin1Char('_')) || words[i].endsWith(QLatin1Char('/'))) << words[i].toStdString();
    // A word without a place to break ends its lines where the width does;
    // nothing wider than the width: the text as it is.
    const QString cisla = QStringLiteral("0123456789").repeated(40);
    for (const QString& riadok : wrapLongWords(cisla, fm, 300).split(QLatin1Char('\n')))
        EXPECT_LE(fm.horizontalAdvance(riadok), 300);
    EXPECT_EQ(wrapLongWords(cisla, fm, 300).remove(QLatin1Char('\n')), cisla);
    EXPECT_EQ(wrapLongWords(QStringLiteral("Uložený  \n dnes"), fm, 300), QStringLiteral("Uložený  \n dnes"));
}
