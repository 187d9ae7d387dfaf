#include "FileAccess.h"
#include "HeapPolicy.h"
#include "QuandelMain.h"

int main(int argc, char** argv)
{
    // Before anything makes a file: databases, archives and logs are not for others.
    platform::restrictFileAccess();
    platform::keepFreedHeap();
    return runQuandel(argc, argv);
}
