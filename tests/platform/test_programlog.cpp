// The program's log, and the on-screen keyboard's output going there instead of to the
// terminal the program was started from.
#include "TestMain.h"
#include "platform/ProgramLog.h"
#include "platform/real/QtSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points stdout and stderr at a file for as long as it lives, as a terminal would take them.
class Terminal {
public:
    explicit Terminal(const QString& path) {
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = ::dup(1);
        m_err = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~Terminal() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, 1);
        ::dup2(m_err, 2);
        ::close(m_out);
        ::close(m_err);
    }

private:
    int m_out;
    int m_err;
};
} // namespace

class TestProgramLog : public QObject {
    Q_OBJECT
private slots:
    void init() { m_state = qgetenv("XDG_STATE_HOME"); }
    void cleanup() { qputenv("XDG_STATE_HOME", m_state); }
    void logLivesInTheStateFolder();
    void keyboardTalksToTheLogNotTheTerminal();
    void noKeyboardInstalled();

private:
    QByteArray m_state;
};

void TestProgramLog::logLivesInTheStateFolder() {
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    QCOMPARE(ProgramLog::path(), dir.path() + "/ovanta/ovanta.log");
    QVERIFY(QDir(dir.path() + "/ovanta").exists());
    // A relative folder is not one of the user's folders: the home folder's default holds.
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(ProgramLog::path(), QDir::homePath() + "/.local/state/ovanta/ovanta.log");
}

void TestProgramLog::keyboardTalksToTheLogNotTheTerminal() {
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath("state")));
    // A keyboard that complains, as one does without a session bus, and then ends.
    const QString keyboard = dir.filePath("keyboard");
    {
        QFile script(keyboard);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'keyboard: no session bus' >&2\necho 'keyboard: giving up'\n");
    }
    QFile::setPermissions(keyboard, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString log = dir.filePath("state/ovanta/ovanta.log");
    const QString terminal = dir.filePath("terminal");
    {
        Terminal t(terminal);
        QtSystem system({dir.filePath("not-installed"), keyboard});
        QVERIFY(system.startOnScreenKeyboard());
        QTRY_VERIFY_WITH_TIMEOUT(
            contents(log).contains("giving up") && contents(log).contains("no session bus"), 5000);
    }
    QCOMPARE(contents(terminal), QByteArray());
}

void TestProgramLog::noKeyboardInstalled() {
    QTemporaryDir dir;
    QtSystem system({dir.filePath("onboard")});
    QVERIFY(!system.startOnScreenKeyboard());
}

OVANTA_TEST_MAIN(TestProgramLog)
#include "test_programlog.moc"
