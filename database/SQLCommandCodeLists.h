#pragma once
#include "SQLCommandBase.h"

class SQLCodeListCommands {
public:
};
