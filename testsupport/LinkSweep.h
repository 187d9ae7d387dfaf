#pragma once
// Another member swapping a name for a link at every moment the file-access
// layer reports (its path hook), one moment per run: what a run shows then
// is checked by the caller.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace testsupport {

struct PathEvent {
    QByteArray stage;
    QString path; // cleaned
};

class LinkSweep {
public:
    LinkSweep();
    ~LinkSweep();
    LinkSweep(const LinkSweep&) = delete;
    LinkSweep& operator=(const LinkSweep&) = delete;

    // The events of one run, in their order.
    std::vector<PathEvent> record(const std::function<void()>& run);

    // Runs run with the name the n-th event (from 0) reaches swapped for a
    // link to it moved aside (a missing name gets a link to nowhere), from
    // that event for that one call: put back at the next event of another
    // path, or after the run. A name the run replaced meanwhile keeps what
    // the run put there. pick chooses which name an event swaps (empty:
    // none, the event not counted); by default the event's own. The name
    // swapped; empty when the run had no such event.
    QString runSwapped(int n, const std::function<void()>& run,
                       const std::function<QString(const PathEvent&)>& pick = {});

private:
    QTemporaryDir aside_;
    int round_ = 0;
};

// A refusal as the error box shows it: a Slovak sentence with its code
// ("Kód riešenia:NNN"), without the texts of an unexpected failure (an error
// trail, a class name, the engine's or the system's English).
void expectWholeRefusal(const QString& boxText);

} // namespace testsupport
