#pragma once
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The red error box: one message with its three-digit solution code. Messages
// of unexpected failures (code "???") are also written to the error log. The
// box keeps its size for a text of four lines and grows with a longer one,
// so that the message and its code are always shown whole: first in height,
// then in width, up to most of the screen; beyond that the text scrolls. A
// word wider than the widest box (a long path) is shortened in its middle.
class TFErrorMsg : public QDialog {
    Q_OBJECT
public:
    explicit TFErrorMsg(QWidget* parent = nullptr);

    // Label text is errorBoxText(msg, msgCode); only "???" is logged. A msg that carries a wait for
    // another user's write that ran out shows db::busyMessage() alone.
    void setLabelErrorMsg(const QString& msg, const QString& msgCode);
    // The whole text set last, as given (the label may shorten a long word).
    const QString& text() const { return text_; }

    // Why the "???" log line could not be written (empty when it was).
    const QString& logFailure() const { return logFailure_; }

    // The time stamp source of the log line; tests install a fixed clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock); // an empty clock restores the real one
    static QDateTime now();

    QLabel* Label_ErrorMsg = nullptr;
    QWidget* Image1 = nullptr;
    QPushButton* Button_OK = nullptr;

private:
    void FormCreate();
    void Button_OKClick();
    void fitToText();

    QString logFailure_;
    QString text_;
    QScrollArea* scroll_ = nullptr; // only while the text is taller than the screen holds
};

// The error box's text: msg + " Kód riešenia:" + msgCode (no space after a
// msg that ends in one or in a line break), or msg alone for an empty
// msgCode.
QString errorBoxText(const QString& msg, const QString& msgCode);

// What the program shows of a failure that no form handled: a refusal
// (platform::isRefusal) with a code in the error box, with its code;
// anything else in a message box, as it stands.
void showUncaught(QWidget* parent, const std::exception& e);
// A worker's failure that is a refusal (refusalOf) with a code, shown in
// the error box with its sentence and code; false, showing nothing, for
// any other failure, which the worker's form tells in its own way.
bool showRefusal(QWidget* parent, const std::exception_ptr& failure);

// Creates the error box, sets its label and shows it modally through the
// message service ("ErrorBox"); the box is freed when it returns.
void showErrorBox(const QString& msg, const QString& msgCode, QWidget* parent = nullptr);

// The failures of one action that writes several files (a form closing and
// saving its INI files): each refusal the user can act on (a right, a link)
// in a box of its own with its code, the others together in one.
class SaveFailures {
public:
    void add(const std::exception& e);
    bool isEmpty() const { return failures_.isEmpty() && refusals_.isEmpty(); }
    void show(QWidget* parent) const;

private:
    QStringList failures_;
    QList<QPair<QString, QString>> refusals_; // message, code
};
