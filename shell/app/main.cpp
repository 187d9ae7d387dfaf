#include "FileAccess.h"
#include "HeapPolicy.h"
#include "Marlit2014U.h"

int main(int argc, char** argv)
{
    // Before anything makes a file: books and settings are not for others.
    platform::restrictFileAccess();
    platform::keepFreedHeap();
    return runMarlit2014(argc, argv);
}
