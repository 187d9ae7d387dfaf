#pragma once
#include <QString>
#include <QStringList>
#include <QTypeInfo>

#include "DbStatement.h"

namespace db {
class Query;
} // namespace db

// The chart of accounts as the statements read it: one pass over the chart
// rows (tbUctOsnova with tbRozpocUcty), the accounts a row-rule code
// selects matched in memory as the balance queries select them.
namespace vykazy {

// One chart row: its account, the turnovers of months 01 to the last month
// asked for and its opening balance (nulls read as 0).
struct Ucet {
    QString syn, ana;
    bool synNull = true, anaNull = true;
    // The numbers the range selections compare, as SQLite casts them; the
    // analytic number only of an analytic account that is not blank.
    qint64 synCislo = 0, anaCislo = 0;
    bool anaNeprazdny = false;
    double obratMaDat = 0, obratDal = 0, pocMaDat = 0, pocDal = 0;
};

// The chart rows with turnovers of months 01 to doMesiac (a month 1-12),
// of every account or, with triedy, of the accounts whose synthetic account
// begins with one of those digits. Read them with citatUcet.
db::Statement dotazUctov(int doMesiac, const QStringList& triedy = {});
void citatUcet(const db::Query& q, Ucet& u);

// Every chart row, the least to read for a statement of every class: its
// account, the turnovers of months 01 to doMesiac, the opening sides
// (read them with citatZostatok) and its name (column kStlpecNazvu). The
// numbers the selections compare are left to doplnitCisla.
db::Statement dotazZostatkov(int doMesiac);
void citatZostatok(const db::Query& q, Ucet& u);
constexpr int kStlpecNazvu = 6;
// The numbers of an account as SQLite casts its texts: leading blanks, a
// sign and the digits after them (none: 0), and whether the analytic part
// holds more than blanks.
void doplnitCisla(Ucet& u);
qint64 cisloTextu(QStringView text);

// The accounts a code selects: SSS, SSSAAA, SSS-SSS (synthetic accounts as
// whole numbers), SSSAAA-AAA (analytic accounts that are not blank, as whole
// numbers).
struct Vyber {
    enum class Druh { Nic, Synt, SyntRozsah, Analyt, AnalytRozsah };
    Druh druh = Druh::Nic;
    QString su, au;
    qint64 od = 0, po = 0;

    bool obsahuje(const Ucet& u) const;
    // Equal for equal selections, whatever code named them; empty for none.
    QString kluc() const;
};

} // namespace vykazy

Q_DECLARE_TYPEINFO(vykazy::Ucet, Q_RELOCATABLE_TYPE);
