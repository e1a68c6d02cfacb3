#pragma once

// Stand-ins for the platform services, for tests. Each records what the program asked
// of it and answers from values the test sets.

#include "platform/Platform.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>

class FakeSound : public Sound {
public:
    struct Call {
        QString path;
        int flags;
    };
    QList<Call> calls;    // every play request, played or not
    QStringList played;   // paths that started
    bool playing = false; // what isPlaying() answers
    bool deviceMissing = false;
    quint16 left = 0xFFFF, right = 0xFFFF;
    std::function<void(const Call&)> onPlay; // runs while a sound that starts plays

    bool play(const QString& path, int flags) override;
    bool isPlaying() const override { return playing; }
    void stop() override { playing = false; }
    void setWaveLevel(quint16 l, quint16 r) override {
        left = l;
        right = r;
    }
};

class FakeMusic : public Music {
public:
    bool canOpen = true;
    bool opened = false;
    QStringList loadable; // file names (without folder) that load; empty = every existing file
    QHash<int, QString> pieces;
    int playingHandle = 0;
    bool repeating = false;
    int volume = 0;
    int volumeCalls = 0;
    int next = 1;
    QStringList log;

    bool open() override { return opened = canOpen; }
    bool isOpen() const override { return opened; }
    int load(const QString& path) override;
    void unload(int handle) override;
    bool play(int handle, bool repeat) override;
    void stop(int handle) override;
    bool isPlaying(int handle) const override { return handle != 0 && handle == playingHandle; }
    void setVolume(int centibels) override {
        volume = centibels;
        ++volumeCalls;
    }
};

class FakeDisplay : public DisplayModes {
public:
    QSize size{1920, 1080};
    Result answer = Result::Ok;
    QList<QSize> requests;
    std::function<void()> onSetMode; // runs while the display switches

    QSize currentSize() override { return size; }
    Result setMode(int w, int h) override {
        requests << QSize(w, h);
        if (onSetMode) onSetMode();
        if (answer == Result::Ok) size = QSize(w, h);
        return answer;
    }
};

class FakeSerial : public SerialPorts {
public:
    // A port the test defines: whether it can be opened and what it answers.
    struct Port {
        bool present = true;
        std::function<QByteArray(const QByteArray& written)> respond; // reply per write
        QByteArray pending;
        // A device that never stops sending: after its answer, bytes keep coming.
        QByteArray endless;
    };
    QHash<QString, Port> ports;
    QStringList order; // candidate order
    QStringList configured;
    QString current;
    QList<QPair<QString, QByteArray>> writes;
    QStringList opened; // every open, in order
    QStringList closed; // every close, in order
    qint64 waitedMs = 0;

    QStringList candidates() override { return configured + order; }
    void setConfiguredPorts(const QStringList& p) override { configured = p; }
    bool exists(const QString& port) override { return ports.contains(port) && ports[port].present; }
    bool open(const QString& port, int baud) override;
    bool isOpen() const override { return !current.isEmpty(); }
    void close() override;
    bool write(const QByteArray& bytes) override;
    int bytesWaiting() override {
        return isOpen() ? int(ports[current].pending.size() + ports[current].endless.size()) : 0;
    }
    qint64 bytesRead = 0;
    QByteArray readAll() override;
    void wait(int ms) override { waitedMs += ms; }
    int lastBaud = 0;
};

class FakeSystem : public System {
public:
    int buttons = 3;
    bool touch = false;
    KeyState caps;
    QString user = QStringLiteral("juf.jansen");
    QString host = QStringLiteral("lokaal-12-pc04");
    QString ip = QStringLiteral("192.168.10.44");
    QStringList openedUrls;
    bool keyboardInstalled = true;
    int keyboardStarts = 0;
    int keyboardHides = 0;
    int keyboardHidesBeforeEnd = 0;

    int mouseButtons() override { return buttons; }
    bool touchScreenPresent() override { return touch; }
    KeyState capsLock() override { return caps; }
    QString userName() override { return user; }
    QString hostName() override { return host; }
    QString localIp() override { return ip; }
    bool openUrl(const QString& url) override;
    bool startOnScreenKeyboard() override {
        ++keyboardStarts;
        return keyboardInstalled;
    }
    void hideOnScreenKeyboard() override { ++keyboardHides; }
    void hideOnScreenKeyboardBeforeEnd() override { ++keyboardHidesBeforeEnd; }
};

// Time stands still unless the test (or a wait) moves it.
class FakeClock : public Clock {
public:
    qint64 now = 1000000;
    QDateTime dateTime = QDateTime(QDate(2026, 9, 1), QTime(8, 30, 0));
    int pumps = 0;
    std::function<void()> onPump; // runs at every pump, for tests that act "meanwhile"

    qint64 nowMs() override { return now; }
    QDateTime currentDateTime() override { return dateTime; }
    void pumpEvents() override;
    void waitForEvents(qint64 deadlineMs) override;
    // Moves the time on without letting events run.
    void sleepUntil(qint64 deadlineMs) override;
    int sleeps = 0;
};

class FakeRandom : public RandomSource {
public:
    std::deque<float> values; // returned in order; then `fallback`
    float fallback = 0.5f;
    int randomizes = 0;
    int draws = 0;
    float next() override;
    void randomize() override { ++randomizes; }
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    QList<Request> shown;
    std::deque<Answer> answers; // default Ok (or Yes for yes/no boxes) when empty
    std::function<void(const Request&)> onShow;

    Answer show(const Request& r) override;
    QStringList texts() const;
    void clear() { shown.clear(); }
};

// Records the end instead of ending; tests read `ended` and the order of events.
class FakeProgramEnd : public ProgramEnd {
public:
    bool ended = false;
    int code = -1;
    int count = 0;
    std::function<void()> onEnd;
    void endNow(int exitCode) override;
};

// Installs a full set of fakes (and a program folder) into Platform; returns them.
struct FakePlatform {
    FakeSound* sound;
    FakeMusic* music;
    FakeDisplay* display;
    FakeSerial* serial;
    FakeSystem* system;
    FakeClock* clock;
    FakeRandom* random;
    ScriptedMessageBoxes* boxes;
    FakeProgramEnd* end;

    static FakePlatform install(const QString& programFolder);
};
