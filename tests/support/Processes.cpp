/*
 * Finds and watches processes through the Linux /proc tree: command lines come from each process's
 * cmdline file, children from the kernel's per-thread children lists, and names and states from
 * comm and stat. gone() is the one test of whether a process still counts, and children(name) and
 * endKeyboard rely on it; a stat file that cannot be opened, or a state of 'Z', means ended.
 * endKeyboard signals the started process's children before the process itself, polls every 20 ms
 * for up to a minute, then kills what is left.
 */
#include "Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {
// The file holds the words separated by NUL bytes; an empty result means the process is gone or
// the file could not be read.
QByteArray rawCommandLine(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads only the main thread's list (the task id equals the pid), so children started by other
// threads of `pid` are missed; a word that is not a number gives 0 from toInt and is skipped.
QList<pid_t> childrenOf(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<pid_t> out;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& word : f.readAll().simplified().split(' '))
            if (word.toInt() > 0) out << pid_t(word.toInt());
    return out;
}
} // namespace

QByteArray Processes::commandLine(pid_t pid) {
    // NULs become blanks and the trailing one is trimmed, e.g. "sh\0-c\0run\0" gives "sh -c run".
    return rawCommandLine(pid).replace('\0', ' ').trimmed();
}

QList<pid_t> Processes::withCommandLine(const QString& part) {
    QList<pid_t> found;
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        bool number = false;
        const pid_t pid = pid_t(name.toInt(&number));
        // Entries such as "self" are not numbers; this process is left out so that a search never
        // finds the caller itself.
        if (!number || pid == getpid()) continue;
        if (QString::fromUtf8(commandLine(pid)).contains(part)) found << pid;
    }
    return found;
}

QList<pid_t> Processes::children(const QString& name) {
    QList<pid_t> found;
    for (const pid_t pid : childrenOf(getpid())) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // comm keeps at most 15 characters, so `name` is cut the same way before comparing;
        // zombies are left out through gone().
        if (comm.open(QIODevice::ReadOnly) &&
            QString::fromLocal8Bit(comm.readAll().trimmed()) == name.left(15) && !gone(pid))
            found << pid;
    }
    return found;
}

bool Processes::gone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // The name in stat is in brackets and may itself hold ") ", so the state is read two bytes
    // after the last ')': "42 (a) b) Z 1 ..." gives 'Z'.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

void Processes::endKeyboard(pid_t started) {
    if (gone(started)) return;
    QList<pid_t> all{started};
    // Every child is waited for, but the bus daemon is not signalled: it is left for the started
    // process to end as that one goes.
    for (const pid_t child : childrenOf(started)) {
        all << child;
        if (QFileInfo(QString::fromLocal8Bit(rawCommandLine(child).split('\0').value(0))).fileName() !=
            QLatin1String("dbus-daemon"))
            ::kill(child, SIGTERM);
    }
    // Only when the started process has no children is it sent SIGTERM directly.
    if (all.size() == 1) ::kill(started, SIGTERM);
    const QDeadlineTimer deadline(60000);
    // gone is used directly as the predicate; the loop ends early once every listed process has
    // ended or become a zombie.
    while (!deadline.hasExpired() && !std::all_of(all.cbegin(), all.cend(), gone))
        QThread::msleep(20);
    for (const pid_t pid : all)
        if (!gone(pid)) ::kill(pid, SIGKILL);
}

// Unlike childrenOf, this reads the children list of every thread of this process, so children
// started from any thread are included.
QList<Processes::Child> Processes::children() {
    QList<Child> out;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& word : f.readAll().simplified().split(' ')) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(word.toInt()));
            if (word.toInt() <= 0 || !stat.open(QIODevice::ReadOnly)) continue;
            // "pid (name) state ...": the name may itself hold blanks and brackets.
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
            // Skips a stat line without a bracketed name or without a byte two places after the
            // closing bracket, where the state letter must be.
            if (open < 0 || close < open || close + 2 >= line.size()) continue;
            out << Child{pid_t(word.toInt()), line.mid(open + 1, close - open - 1), line.at(close + 2)};
        }
    }
    return out;
}

int Processes::openDescriptors() {
    // The listing's own descriptor is among them, every time.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}
