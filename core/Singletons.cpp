#include "Singletons.h"
#include "ErrorTextU.h"
#include "ServiceU.h"
#include "UsersConsolWindowTextU.h"

void createCoreSingletons()
{
    CService::create();
    // CGlobalVar::create() goes here, between CService and CErrorText.
    CErrorText::create();
    CUsersConsolWindowText::create();
}

void freeCoreSingletons()
{
    CUsersConsolWindowText::destroy();
    CErrorText::destroy();
    // CGlobalVar::destroy() goes here.
    CService::destroy();
}
