// db_holder <database>
// db_holder --shared <lock file> <wait ms> <database>
// db_holder --alone <lock file> [<hold ms>]
//
// Works in a database file from a process of its own, as another copy of
// the program does: opens it through db::Connection (which reads it at once),
// prints "open", then runs each line of its standard input as SQL on that one
// connection and prints "ok" or "error <message>" for it. At the end of its
// input it closes the connection and exits 0. Exits 2 when the file does not
// open.
//
// With --shared it first takes the lock file shared, as a copy of the program
// does before it opens an organisation, and holds it to the end: it prints
// "waiting" when another copy holds the file alone, then "refused" and exits
// 3 when that copy still holds it after the wait.
//
// With --alone it opens no database: it takes the lock file alone, as a
// restore or an upgrade does, and prints "alone" (or "refused" and exits 3).
// With a hold time it lets go after that long and prints "released". Each
// line of its input is answered "ok"; at the end of the input it exits 0.
#include "DbConnection.h"
#include "DbError.h"
#include "PlatformErrors.h"
#include "SharedFileLock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

int alone(const QString& lockFile, int holdMs)
{
    platform::SharedFileLock lock;
    if (!lock.lockExclusive(lockFile)) {
        say("refused");
        return 3;
    }
    say("alone");
    if (holdMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        lock.unlock();
        say("released");
    }
    std::string line;
    while (std::getline(std::cin, line))
        say("ok");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        if (argc >= 3 && std::strcmp(argv[1], "--alone") == 0)
            return alone(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : -1);
    } catch (const std::exception& e) {
        std::printf("error %s\n", platform::exceptionMessage(e).toUtf8().constData());
        return 2;
    }
    const bool shared = argc == 5 && std::strcmp(argv[1], "--shared") == 0;
    if (argc != 2 && !shared) {
        std::fprintf(stderr, "usage: db_holder [--shared <lock file> <wait ms>] <database>\n"
                             "       db_holder --alone <lock file> [<hold ms>]\n");
        return 2;
    }
    platform::SharedFileLock lock;
    db::Connection conn;
    try {
        if (shared) {
            const QString lockFile = QString::fromLocal8Bit(argv[2]);
            if (!lock.lockShared(lockFile)) {
                say("waiting");
                if (!lock.lockShared(lockFile, std::atoi(argv[3]))) {
                    say("refused");
                    return 3;
                }
            }
        }
        conn.open(QString::fromLocal8Bit(argv[argc - 1]));
    } catch (const std::exception& e) {
        std::printf("error %s\n", platform::exceptionMessage(e).toUtf8().constData());
        return 2;
    }
    say("open");
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            conn.exec(QString::fromUtf8(line.c_str()));
            std::printf("ok\n");
        } catch (const std::exception& e) {
            std::printf("error %s\n", platform::exceptionMessage(e).simplified().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    conn.close();
    return 0;
}
