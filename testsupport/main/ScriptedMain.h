#pragma once
// A program's main started in a process of its own, as the tests of what a
// program does before its window need it: the *_scripted helpers run the
// program's own entry with the message service scripted and print each box
// on a line, "<kind>\t<text>".
#include "TestShippedFolder.h"
#include "WaitLimit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct ScriptedRun {
    bool ended = false; // ended by itself, with an exit code
    int exitCode = -1;
    QStringList kinds;  // of the boxes shown, in order
    QStringList texts;
    QString output;     // all it printed, for a failure's message

    QStringList shown(const QString& kind) const
    {
        QStringList out;
        for (qsizetype i = 0; i < kinds.size(); ++i)
            if (kinds.at(i) == kind)
                out << texts.at(i);
        return out;
    }
};

// Runs program with MARLIT_HOME set to home, headless, with a runtime
// folder of its own (so that no other copy's single-instance lock stops it).
// What ships with the programs it reads from shipped, or from home where
// none is named (one folder, as a single user's build lays it out). What
// extra holds is set over that (an empty value: removed).
inline ScriptedRun runScriptedMain(const QString& program, const QString& home, const QString& shipped = {},
                                   const QProcessEnvironment& extra = {})
{
    ScriptedRun run;
    QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARLIT_HOME"), home);
    env.insert(QString::fromLatin1(kShippedFolderVariable), shipped.isEmpty() ? home : shipped);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& name : extra.keys()) {
        if (extra.value(name).isEmpty())
            env.remove(name);
        else
            env.insert(name, extra.value(name));
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(runtime.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    run.ended = process.waitForFinished(kWaitLimitMs) && process.exitStatus() == QProcess::NormalExit;
    if (!run.ended)
        process.kill();
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    for (const QString& line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        run.kinds << line.left(tab);
        run.texts << line.mid(tab + 1);
    }
    return run;
}

} // namespace testsupport
