#pragma once
// The main of a benchmark that builds forms: a widget application without
// a screen (offscreen unless a platform is set), then the benchmarks.
#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace bench {

inline int runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
