#pragma once
#include "RozlozenieDph.h"
#include "VypocetDph2025.h"

#include <QHash>
#include <QPair>

#include <functional>

namespace db { class Connection; }

namespace dpdph {

// Page 2 of a two-page return: its rows summed from the VAT breakdowns of
// the period (tax and base in full: these layouts never halve OdpDan), the
// derived rows and the balance, all as the layout table gives them. A row
// also sums the types of July 2025 that land in it (datamodule::typyRiadku:
// 01a in 01, 05a in 05, 09a and 09b in 09).
// Main thread.
class VypocetDphRozlozenia {
public:
    VypocetDphRozlozenia(const Rozlozenie& rozlozenie, Riadky& riadky);

    // Edit_DPIDStr2/Edit_DICStr2, the summed rows in number order, then the
    // derived rows; krok runs after every text written. A failing query is
    // raised as platform::PlainException with "<class>.getSumFromRospisDPHByDanTyp"
    // and then "TMyThread.fillTabSheet2"; the rows written before it stay.
    void fillTabSheet2(db::Connection& conn, const Obdobie& obdobie, const QString& dpid, const QString& dic,
                       const std::function<void()>& krok = {});

    // One derived row from the rows as they stand.
    void vypocitat(const Odvodeny& o);
    // What leaving a row recomputes (names without case); always true.
    bool recalcTabSheet2Edit(const QString& name);

private:
    double r(const QString& nazov) const;
    double sucet(const QList<Clen>& cleny) const;

    const Rozlozenie& rozlozenie_;
    Riadky& riadky_;
};

} // namespace dpdph
