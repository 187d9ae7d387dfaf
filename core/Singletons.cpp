#include "Singletons.h"
#include "ErrorTextU.h"
#include "FormTextsU.h"
#include "ServiceU.h"
#include "UsersConsolWindowTextU.h"

void createCoreSingletons()
{
    CService::create();
    // CGlobalVar::create() goes here, between CService and CErrorText.
    CErrorText::create();
    CUsersConsolWindowText::create();
    ui::setFormTexts(&CFormTexts::instance());
}

void freeCoreSingletons()
{
    ui::setFormTexts(nullptr);
    CUsersConsolWindowText::destroy();
    CErrorText::destroy();
    // CGlobalVar::destroy() goes here.
    CService::destroy();
}
