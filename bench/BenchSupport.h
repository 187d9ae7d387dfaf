#pragma once
// Small pieces the benchmarks share: the process's memory figures and a
// per-iteration time.
#include "MessageService.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

// A field of /proc/self/status in kB (VmRSS, VmHWM); -1 when it cannot be read.
inline qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// From here on the process's peak (VmHWM) counts anew: Linux 4.0 and later
// reset it when "5" is written to clear_refs. False when it cannot.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Milliseconds per iteration of a total in nanoseconds.
inline double ms(qint64 ns, const benchmark::State& state)
{
    return double(ns) / 1e6 / double(state.iterations());
}

// The median of samples (of the two middle ones the mean): a few samples
// that a preemption lengthened do not move it.
inline double median(std::vector<qint64> samples)
{
    if (samples.empty())
        return 0.0;
    const std::size_t half = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + half, samples.end());
    const double upper = double(samples[half]);
    if (samples.size() % 2 == 1)
        return upper;
    const double lower = double(*std::max_element(samples.begin(), samples.begin() + half));
    return (lower + upper) / 2.0;
}

// A message the program showed means the run measured something else: the
// benchmark stops with its text.
inline void skipOnMessage(benchmark::State& state, const QList<ui::ShownMessage>& shown)
{
    if (!shown.isEmpty())
        state.SkipWithError(shown.first().text.toStdString().c_str());
}

// Runs both sides of one iteration, the first of them by turn: a machine
// that changes speed in one direction then favours neither side.
template <typename A, typename B>
void inTurn(int& turn, A&& a, B&& b)
{
    if (turn++ % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

} // namespace bench
