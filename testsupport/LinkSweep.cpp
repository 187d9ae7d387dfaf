/*
 * Moves a path aside in the middle of a run and leaves a symbolic link in its place, then puts
 * things back. A caller can learn a run's events with record, or call runSwapped with n = 0, 1, 2
 * and on until it gives an empty name. Both listen through the same path hook, so they cannot run
 * inside one another. A separate check judges the text of an error box.
 */
#include "LinkSweep.h"

#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <mutex>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The hook set while the object lives.
class Hook {
public:
    // Destruction sets an empty hook and not the one before, so a second Hook made inside the life
    // of a first would leave none set.
    explicit Hook(std::function<void(const char*, const QString&)> f) { platform::testing::setPathHook(std::move(f)); }
    ~Hook() { platform::testing::setPathHook({}); }
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    // lstat looks at the name itself, so a link whose target is missing still counts as existing.
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// The name's own link to the aside place, as put there.
bool isOurLink(const QString& name, const QString& aside)
{
    // readlink adds no closing zero, so the length comes from n. Only the link's text is compared;
    // the aside place need not exist.
    char text[4096];
    const ssize_t n = ::readlink(native(name).constData(), text, sizeof text - 1);
    return n > 0 && QFile::decodeName(QByteArray(text, int(n))) == aside;
}

void removeAll(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return;
    // For a link to a folder lstat reports a link, so it is unlinked and the folder it leads to
    // keeps its contents.
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(native(path).constData());
}

} // namespace

LinkSweep::LinkSweep() = default;

LinkSweep::~LinkSweep()
{
    platform::testing::setPathHook({});
}

std::vector<PathEvent> LinkSweep::record(const std::function<void()>& run)
{
    std::mutex m;
    std::vector<PathEvent> events;
    {
        const Hook hook([&](const char* stage, const QString& path) {
            // The lock lets a run report paths from several threads. It is not recursive, so
            // nothing done under it may reach a hooked path again.
            const std::lock_guard<std::mutex> lock(m);
            events.push_back(PathEvent{QByteArray(stage), QDir::cleanPath(path)});
        });
        run();
    }
    return events;
}

QString LinkSweep::runSwapped(int n, const std::function<void()>& run,
                              const std::function<QString(const PathEvent&)>& pick)
{
    std::mutex m;
    int seen = 0;
    QString name;
    // The counter gives each call its own aside name (bokom-1, then bokom-2), so what one round
    // left behind cannot stand in the way of the next.
    const QString aside = aside_.filePath(QStringLiteral("bokom-%1").arg(++round_));
    bool swapped = false;
    bool movedAside = false;
    bool back = false;
    // Puts the name back as it was, unless the run replaced the link with
    // its own file or folder.
    const auto putBack = [&] {
        // Set first, so the name is put back once only: either from the hook with the lock held,
        // or after the run when the hook is gone.
        back = true;
        if (isOurLink(name, aside))
            ::unlink(native(name).constData());
        // Nothing was moved when the name was missing at the swap; taking the link away was then
        // all there was to undo.
        if (!movedAside)
            return;
        // Our link is gone by now, so a name that exists was made by the run. It stays, and the
        // old content set aside is dropped.
        if (exists(name))
            removeAll(aside);
        else
            ::rename(native(aside).constData(), native(name).constData());
    };
    {
        const Hook hook([&](const char* stage, const QString& path) {
            const std::lock_guard<std::mutex> lock(m);
            const PathEvent event{QByteArray(stage), QDir::cleanPath(path)};
            // After the swap, events of the same path still meet the link; the first event of
            // another path ends it, and later ones change nothing.
            if (swapped) {
                if (!back && event.path != name)
                    putBack();
                return;
            }
            const QString chosen = pick ? pick(event) : event.path;
            // An empty choice stops the test before seen++ and so is not counted. With n = 2 two
            // chosen events pass by and the third is swapped; seen is then 3, so no later event
            // matches.
            if (chosen.isEmpty() || seen++ != n)
                return;
            // Cleaned like the event paths, since the two are compared as text to decide when to
            // put the name back.
            name = QDir::cleanPath(chosen);
            // A rename works only within one file system, so the name must lie on the same one as
            // the temporary folder. If it fails, the name is still there, symlink fails too and
            // swapped stays false.
            movedAside = exists(name) && ::rename(native(name).constData(), native(aside).constData()) == 0;
            swapped = ::symlink(native(aside).constData(), native(name).constData()) == 0;
            if (!swapped && movedAside)
                ::rename(native(aside).constData(), native(name).constData());
        });
        run();
    }
    if (swapped && !back)
        putBack();
    return swapped ? name : QString();
}

void expectWholeRefusal(const QString& boxText)
{
    // For "Chyba. Kód riešenia:123" the first group is "Chyba." and the second "123". The dot also
    // matches line breaks, so the sentence may run over several lines.
    static const QRegularExpression code(QStringLiteral("^(.*\\S)\\s*Kód riešenia:(\\d{3})$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = code.match(boxText);
    EXPECT_TRUE(match.hasMatch()) << "no code: " << boxText.toStdString();
    if (match.hasMatch()) {
        // The pattern ends this group with a non-blank character, so it is not empty and at(0) and
        // back() have something to read.
        const QString sentence = match.captured(1);
        // A sentence may begin with the path it names.
        EXPECT_TRUE(sentence.at(0).isUpper() || sentence.at(0) == QLatin1Char('/')) << boxText.toStdString();
        EXPECT_TRUE(QStringLiteral(".!?").contains(sentence.back())) << boxText.toStdString();
    }
    for (const char* inner : {"???", ">>", "<<", "Error 00", "EInOutError", "EZipError", "EDatabaseError",
                              "Too many levels", "unable to open", "No such file", "Cannot ", "not open",
                              "Permission denied", "File exists", "Not a directory"})
        EXPECT_FALSE(boxText.contains(QLatin1String(inner))) << inner << " in: " << boxText.toStdString();
    // One refusal, never one wrapped in another.
    EXPECT_EQ(boxText.count(QStringLiteral("Kód riešenia")), 1) << boxText.toStdString();
}

} // namespace testsupport
