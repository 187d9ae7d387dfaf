#pragma once
#include <QString>

namespace svh2013 {

// The caption of a row of the 2013-layout balance sheet as the official form
// prints it ("SPOLU MAJETOK r. 002 + r. 030 + r. 061" for 001); empty
// outside 001-125. The page pictures and the prints show it.
QString popisRiadku(int riadok);

} // namespace svh2013
