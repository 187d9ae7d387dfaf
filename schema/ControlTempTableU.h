#pragma once
#include "WorkTablesBookLists.h"
#include "WorkTablesCash.h"
#include "WorkTablesCodeLists.h"
#include "WorkTablesDeliveryNotes.h"
#include "WorkTablesInvoices.h"
#include "WorkTablesJournal.h"
#include "WorkTablesKontrolnyVykaz.h"
#include "WorkTablesOffsets.h"
#include "WorkTablesPrevodnyPrikaz.h"
#include "WorkTablesReminders.h"
#include "WorkTablesStatus.h"
#include "WorkTablesVatReturn.h"
#include "WorkTablesUzavierka.h"
#include "WorkTablesVykazy.h"
#include "WorkTablesBalances.h"

// The maker of the work tables behind the list grids, pickers and prints:
// for each kind of table a creator, a filler and, where a form edits rows,
// an updater. The families live in their own base classes; callers use the
// single instance. It keeps no state between calls.
class CControlTempTable : public WorkTablesJournal,
                          public WorkTablesCash,
                          public WorkTablesBookLists,
                          public WorkTablesInvoices,
                          public WorkTablesCodeLists,
                          public WorkTablesStatus,
                          public WorkTablesVatReturn,
                          public WorkTablesPrevodnyPrikaz,
                          public WorkTablesDeliveryNotes,
                          public WorkTablesKontrolnyVykaz,
                          public WorkTablesVykazy,
                          public WorkTablesUzavierka,
                          public WorkTablesOffsets,
                          public WorkTablesReminders,
                          public WorkTablesBalances {
public:
    static CControlTempTable& instance();
    static void create();
    static void destroy();
};
