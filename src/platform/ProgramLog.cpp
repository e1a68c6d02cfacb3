/*
 * Works out the log's place again at each note, making the folder each time, and opens, appends
 * and closes the file for every line, so nothing stays open between notes.
 */
#include "platform/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

QString ProgramLog::folder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute state folder counts; a relative one is ignored, as desktops do.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/ovanta");
    // mkpath also succeeds when the folder is already there.
    return QDir().mkpath(folder) ? folder : QString();
}

QString ProgramLog::path() {
    const QString folder = ProgramLog::folder();
    // With no folder, notes go to the null device and vanish instead of failing.
    return folder.isEmpty() ? QProcess::nullDevice() : folder + QStringLiteral("/ovanta.log");
}

void ProgramLog::note(const QString& line) {
    QFile log(path());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    log.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n');
}
