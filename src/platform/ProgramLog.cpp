#include "platform/ProgramLog.h"

#include <QDir>
#include <QProcess>

QString ProgramLog::path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The specification of these folders asks for an absolute path; anything else is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/ovanta");
    if (!QDir().mkpath(folder)) return QProcess::nullDevice();
    return folder + QStringLiteral("/ovanta.log");
}
