#include "UctovVer1.h"

// The month's and the year's closing.

void TForm1::Uzvierka1Click()
{
}

void TForm1::mesacnaUzavierka()
{
}

void TForm1::ShowRocnaUzavierka()
{
}

bool TForm1::adatokAtviteleKovEv(db::Connection&, bool)
{
    return false;
}
