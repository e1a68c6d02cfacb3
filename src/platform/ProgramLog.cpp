#include "platform/ProgramLog.h"

#include <QDir>
#include <QProcess>

QString ProgramLog::path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute state folder counts; a relative one is ignored, as desktops do.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/ovanta");
    if (!QDir().mkpath(folder)) return QProcess::nullDevice();
    return folder + QStringLiteral("/ovanta.log");
}
