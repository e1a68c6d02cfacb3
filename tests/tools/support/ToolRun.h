#pragma once

#include <QString>
#include <QStringList>

// One run of a command-line tool of the project, as an administrator starts it.
struct ToolRun {
    int exitCode = -1; // -1: crashed or did not finish in time
    QString out;
    QString err;
};
ToolRun runTool(const QString& program, const QStringList& args);
