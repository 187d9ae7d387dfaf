#pragma once
#include "SQLCommandBase.h"

class SQLJournalCommands {
public:
};
