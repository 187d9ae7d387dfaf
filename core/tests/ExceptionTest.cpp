/*
 * Checks two kinds of exception: Exception, whose construction appends its message to
 * ErrorLogFile.log in the current folder, and platform::PlainException, which leaves no line
 * there. It also fixes the texts that the wrapping helpers build while an error passes up through
 * several methods. As the log follows the current folder of the process, a test that creates an
 * Exception first moves into a temporary folder of its own, which keeps the logs apart.
 */
#include "ExceptionU.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::CurrentFolder;

namespace {

// The "<missing>" answer tells a log that could not be opened from one that is empty.
QByteArray logIn(const QString& folder)
{
    QFile f(QDir(folder).filePath("ErrorLogFile.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Exception, EveryCreationAppendsItsMessageToTheLogOfTheCurrentFolder)
{
    QTemporaryDir a, b;
    {
        CurrentFolder cwd(a.path());
        Exception first("abc", 0);
        EXPECT_EQ(first.message(), "abc");
        EXPECT_EQ(first.ErrorCode(), 0);
        EXPECT_TRUE(first.logFailure().isEmpty());
        EXPECT_EQ(logIn(a.path()), "abc\r\n");
        // Creating the object is enough, it need not be thrown. An empty message still adds a line
        // ending, and a \n inside a message is kept as it is.
        Exception("", 0);
        Exception(QString::fromUtf8("riadok 1\nriadok 2"), 7);
        EXPECT_EQ(logIn(a.path()), QString::fromUtf8("abc\r\n\r\nriadok 1\nriadok 2\r\n").toUtf8());
    }
    {
        // The log's folder is looked up at each creation and not remembered, so after this move
        // the next line lands in b.
        CurrentFolder cwd(b.path());
        Exception("v inom priečinku", 0);
    }
    EXPECT_EQ(logIn(b.path()), QString::fromUtf8("v inom priečinku\r\n").toUtf8());
}

TEST(Exception, ALogThatCannotBeWrittenDoesNotReplaceTheRealFailure)
{
    QTemporaryDir dir;
    CurrentFolder cwd(dir.path());
    // A folder in place of the log file: no user, root included, can append to it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ErrorLogFile.log"));
    try {
        // If the constructor let the log error escape, that error would be thrown here in place of
        // this one and the caller would lose the real cause.
        throw Exception("skutočná chyba", 0);
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("skutočná chyba"));
        // The log problem is not lost either: the exception carries it beside its own message.
        EXPECT_FALSE(e.logFailure().isEmpty());
    } catch (...) {
        FAIL() << "the log problem replaced the failure";
    }
}

TEST(Exception, WrappingShapesOfTheErrorTrail)
{
    // The wrapped shape adds the method at the end after ">>", so steps can be chained; the
    // located and boxed shapes put it in front.
    const platform::InOutError io("disk full");
    const platform::PlainException plain("x");
    EXPECT_EQ(wrappedMessage(io, "TFUctKniha.Button1Click"),
              "disk full - EInOutError >>TFUctKniha.Button1Click");
    EXPECT_EQ(locatedMessage("CErrorText.readErrorTextExcel", io),
              "CErrorText.readErrorTextExcel EInOutError - disk full");
    EXPECT_EQ(boxedMessage("CControlTempTable.CreateX", plain),
              "CControlTempTable.CreateX> Exception - x");
    // A class from outside the platform layer is named std::exception in the trail, not by its own
    // type.
    const std::runtime_error foreign("boom");
    EXPECT_EQ(wrappedMessage(foreign, "A.b"), "boom - std::exception >>A.b");
}

TEST(Exception, RethrowingBuildsTheTrailAndLogsOnlyTheProgramsOwnClass)
{
    QTemporaryDir dir;
    CurrentFolder cwd(dir.path());
    // Two wrapping methods: each step of the program's class logs one line.
    try {
        try {
            try {
                throw platform::ConvertError("'x' is not a valid integer");
            } catch (const std::exception& e) {
                rethrowWrapped(e, "TFA.inner");
            }
        } catch (const std::exception& e) {
            // The error caught here is already an Exception made by the inner step, so its whole
            // message is kept and " - Exception >>TFB.outer" follows it.
            rethrowWrapped(e, "TFB.outer");
        }
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  "'x' is not a valid integer - EConvertError >>TFA.inner - Exception >>TFB.outer");
    }
    // The ConvertError itself left no line; the two lines come from the two wrapping steps, the
    // second repeating the first with its addition.
    EXPECT_EQ(logIn(dir.path()),
              "'x' is not a valid integer - EConvertError >>TFA.inner\r\n"
              "'x' is not a valid integer - EConvertError >>TFA.inner - Exception >>TFB.outer\r\n");

    try {
        rethrowWrappedPlain(platform::InOutError("e"), "CGlobalVar.getX");
    } catch (const Exception&) {
        FAIL() << "the plain shape must not be the logging class";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), "e - EInOutError >>CGlobalVar.getX");
    }
    EXPECT_EQ(logIn(dir.path()).count('\n'), 2); // nothing more was logged
}
