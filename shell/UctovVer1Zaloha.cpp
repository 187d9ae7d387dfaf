#include "UctovVer1.h"

// Backup and restore of the organisation's data.

bool TForm1::archivacia()
{
    return false;
}

bool TForm1::obnovaUdajov()
{
    return false;
}
