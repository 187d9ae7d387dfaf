#pragma once
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// Runs cut off by a kill, and runs still at work in another process, for the
// tests of what runs leave behind. The child processes touch files only.
namespace testsupport {

// Kills the calling process at once, as a user or the system may at any
// moment: nothing of it is cleaned up.
[[noreturn]] inline void killHere()
{
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
}

// Runs work in a child process that is killed (SIGKILL) where work calls
// killHere(), or else once work is done: what is left is what a run killed
// there leaves. True when the child ended by that kill.
inline bool killedRun(const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        killHere();
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A run at work in another process: the constructor forks a child that runs
// work and returns once work has called pause(), where the child waits until
// finish() lets it go on. The run is then another process's run in progress,
// with whatever it holds at that moment.
class ChildRun {
public:
    explicit ChildRun(const std::function<void()>& work)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            readyFd() = ready[1];
            goFd() = go[0];
            int code = 0;
            try {
                work();
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        paused_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~ChildRun()
    {
        if (go_ >= 0)
            ::close(go_);
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // Whether the child reached pause() and waits there.
    bool paused() const { return paused_; }

    // Lets the child go on and waits for its end: true when work finished
    // without an exception.
    bool finish()
    {
        if (pid_ <= 0 || finished_)
            return false;
        // A byte, not the pipe's end: a later child may hold a copy of it.
        // Only to a child that waits for it, which keeps the pipe open.
        const char c = 'g';
        if (paused_) {
            [[maybe_unused]] const ssize_t written = ::write(go_, &c, 1);
        }
        ::close(go_);
        go_ = -1;
        int status = 0;
        finished_ = true;
        return ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Called by work in the child: tells the parent it is there and waits
    // until finish(). Only its first call waits.
    static void pause()
    {
        if (readyFd() < 0)
            return;
        const char c = 'p';
        [[maybe_unused]] const ssize_t written = ::write(readyFd(), &c, 1);
        ::close(readyFd());
        readyFd() = -1;
        char ignored = 0;
        [[maybe_unused]] const ssize_t read = ::read(goFd(), &ignored, 1);
        ::close(goFd());
        goFd() = -1;
    }

private:
    static int& readyFd()
    {
        static int fd = -1;
        return fd;
    }
    static int& goFd()
    {
        static int fd = -1;
        return fd;
    }

    pid_t pid_ = -1;
    int go_ = -1;
    bool paused_ = false;
    bool finished_ = false;
};

} // namespace testsupport
