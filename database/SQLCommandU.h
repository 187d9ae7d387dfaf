#pragma once
#include "SQLCommandCodeLists.h"
#include "SQLCommandDeliveryOffsets.h"
#include "SQLCommandInvoices.h"
#include "SQLCommandJournal.h"
#include "SQLCommandKontrolnyVykaz.h"
#include "SQLCommandReceivables.h"
#include "SQLCommandReminders.h"
#include "SQLCommandReports.h"
#include "SQLCommandUzavierka.h"
#include "SQLCommandVatReturn.h"
#include "SQLCommandVykaz.h"
#include "SQLCommandVykazHodnoty.h"
#include "SQLCommandBalances.h"

// The one catalogue of the program's SQL: every method returns a statement
// (SQL with placeholders and its bound values), a script of statements run in
// one transaction, or an operation for writes that decide between statements.
// The families live in their own base classes; callers use the single instance.
class CSQLCommand : public SQLCodeListCommands,
                    public SQLJournalCommands,
                    public SQLInvoiceCommands,
                    public SQLCommandReports,
                    public SQLVykazCommands,
                    public SQLVatReturnCommands,
                    public SQLReceivablesCommands,
                    public SQLDeliveryOffsetsCommands,
                    public SQLKontrolnyVykazCommands,
                    public SQLVykazHodnotyCommands,
                    public SQLUzavierkaCommands,
                    public SQLRemindersCommands,
                    public SQLBalancesCommands {
public:
    static CSQLCommand& instance();
    static void create();
    static void destroy();
};
