// db_holder <database>
//
// Works in a database file from a process of its own, as another copy of
// the program does: opens it through db::Connection (which reads it at once),
// prints "open", then runs each line of its standard input as SQL on that one
// connection and prints "ok" or "error <message>" for it. At the end of its
// input it closes the connection and exits 0. Exits 2 when the file does not
// open.
#include "DbConnection.h"
#include "DbError.h"
#include "PlatformErrors.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: db_holder <database>\n");
        return 2;
    }
    db::Connection conn;
    try {
        conn.open(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::printf("error %s\n", platform::exceptionMessage(e).toUtf8().constData());
        return 2;
    }
    std::printf("open\n");
    std::fflush(stdout);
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
