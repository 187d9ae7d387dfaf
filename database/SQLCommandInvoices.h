#pragma once
#include "SQLCommandBase.h"

class SQLInvoiceCommands {
public:
};
