#include "FileAccess.h"
#include "QuandelMain.h"

int main(int argc, char** argv)
{
    // Before anything makes a file: databases, archives and logs are not for others.
    platform::restrictFileAccess();
    return runQuandel(argc, argv);
}
