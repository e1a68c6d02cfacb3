/*
 * Gives the test fakes the behaviour that takes more than one line: most record each request in a
 * field the test reads, then answer from values the test set beforehand. FakePlatform::install
 * builds one of each fake, keeps a plain pointer to each, and moves the owning pointers into
 * Platform, so the test reads and steers the same objects the program calls. Callbacks such as
 * onPlay, onPump, onShow and onEnd let a test act in the middle of a call.
 */
#include "platform/fakes/Fakes.h"

#include <QCoreApplication>
#include <QFileInfo>

bool FakeSound::play(const QString& path, int flags) {
    // The call is recorded before any check, so calls also holds refused requests; refusals come
    // in order: no device, NoStop while playing, missing file.
    calls << Call{path, flags};
    if (deviceMissing) return false;
    if ((flags & NoStop) && playing) return false;
    if (!QFileInfo::exists(path)) return false;
    played << path;
    // onPlay runs before playing is set, so inside it isPlaying() still gives the state before
    // this call.
    if (onPlay) onPlay(calls.last());
    // A synchronous sound has finished when the call returns.
    playing = (flags & Async) != 0;
    return true;
}

int FakeMusic::load(const QString& path) {
    log << QStringLiteral("load ") + path;
    // Even a failed load is logged; 0 is the failure handle, as handles start at 1.
    if (!opened || path.isEmpty()) return 0;
    const QString name = QFileInfo(path).fileName();
    const bool ok =
        loadable.isEmpty() ? QFileInfo::exists(path) : loadable.contains(name, Qt::CaseInsensitive);
    if (!ok) return 0;
    pieces.insert(next, path);
    // Handles only grow, so an unloaded handle is never given out again.
    return next++;
}

void FakeMusic::unload(int handle) {
    log << QStringLiteral("unload %1").arg(handle);
    // Unloading the playing piece also makes isPlaying answer false for it.
    if (playingHandle == handle) playingHandle = 0;
    pieces.remove(handle);
}

bool FakeMusic::play(int handle, bool repeat) {
    log << QStringLiteral("play %1 %2").arg(handle).arg(repeat ? "repeat" : "once");
    if (!pieces.contains(handle)) return false;
    playingHandle = handle;
    repeating = repeat;
    return true;
}

void FakeMusic::stop(int handle) {
    log << QStringLiteral("stop %1").arg(handle);
    if (handle == playingHandle) playingHandle = 0;
}

bool FakeSerial::open(const QString& port, int baud) {
    if (!exists(port)) return false;
    current = port;
    lastBaud = baud;
    opened << port;
    return true;
}

void FakeSerial::close() {
    if (!current.isEmpty()) closed << current;
    current.clear();
}

bool FakeSerial::write(const QByteArray& bytes) {
    if (!isOpen()) return false;
    writes << qMakePair(current, bytes);
    Port& p = ports[current];
    // Replies pile up in pending until the next readAll.
    if (p.respond) p.pending += p.respond(bytes);
    return true;
}

QByteArray FakeSerial::readAll() {
    if (!isOpen()) return {};
    Port& p = ports[current];
    // Example: pending "OK", endless "x": the first read gives "OK", each later read "x", as
    // endless is never cleared.
    QByteArray out = p.pending.isEmpty() ? p.endless : p.pending;
    p.pending.clear();
    bytesRead += out.size();
    return out;
}

bool FakeSystem::openUrl(const QString& url) {
    openedUrls << url;
    // Every URL is recorded, but only http and https ones count as opened.
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

void FakeClock::pumpEvents() {
    ++pumps;
    if (onPump) onPump();
    QCoreApplication::processEvents();
}

void FakeClock::waitForEvents(qint64 deadlineMs) {
    // Time never moves back: an earlier deadline leaves now as it is.
    if (deadlineMs > now) now = deadlineMs;
    pumpEvents();
}

void FakeClock::sleepUntil(qint64 deadlineMs) {
    ++sleeps;
    if (deadlineMs > now) now = deadlineMs;
}

float FakeRandom::next() {
    ++draws;
    if (values.empty()) return fallback;
    const float v = values.front();
    values.pop_front();
    return v;
}

MessageBoxes::Answer ScriptedMessageBoxes::show(const Request& r) {
    shown << r;
    if (onShow) onShow(r);
    // Scripted answers go first, in order; the default depends on the buttons.
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (r.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    default:
        return Answer::Ok;
    }
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList out;
    for (const Request& r : shown)
        out << r.text;
    return out;
}

void FakeProgramEnd::endNow(int exitCode) {
    ended = true;
    code = exitCode;
    ++count;
    if (onEnd) onEnd();
}

FakePlatform FakePlatform::install(const QString& programFolder) {
    FakePlatform f{};
    auto sound = std::make_unique<FakeSound>();
    auto music = std::make_unique<FakeMusic>();
    auto display = std::make_unique<FakeDisplay>();
    auto serial = std::make_unique<FakeSerial>();
    auto system = std::make_unique<FakeSystem>();
    auto clock = std::make_unique<FakeClock>();
    auto random = std::make_unique<FakeRandom>();
    auto boxes = std::make_unique<ScriptedMessageBoxes>();
    auto end = std::make_unique<FakeProgramEnd>();
    f.sound = sound.get();
    f.music = music.get();
    f.display = display.get();
    f.serial = serial.get();
    f.system = system.get();
    f.clock = clock.get();
    f.random = random.get();
    f.boxes = boxes.get();
    f.end = end.get();
    Platform::setSound(std::move(sound));
    Platform::setMusic(std::move(music));
    Platform::setDisplay(std::move(display));
    Platform::setSerial(std::move(serial));
    Platform::setSystem(std::move(system));
    Platform::setClock(std::move(clock));
    Platform::setRandom(std::move(random));
    Platform::setMessageBoxes(std::move(boxes));
    Platform::setProgramEnd(std::move(end));
    Platform::setProgramFolder(programFolder);
    return f;
}
