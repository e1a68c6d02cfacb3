/*
 * Keeps one object for each platform service in a single static struct and hands out references to
 * it. Each accessor goes through get(), which builds the real implementation only when its slot is
 * empty, so a fake passed to a setter before first use is what every later call returns. A setter
 * or reset() destroys the object it replaces, and any reference taken from it earlier then points
 * at a destroyed object. The decoder process sits in its own static, outside the struct, so
 * neither setters nor reset() touch it.
 */
#include "platform/Platform.h"

#include "platform/real/ImmediateProgramEnd.h"
#include "platform/real/QtClock.h"
#include "platform/real/QtMessageBoxes.h"
#include "platform/real/QtSerialPorts.h"
#include "platform/real/QtSystem.h"
#include "platform/real/RandrDisplayModes.h"
#include "platform/real/SdlAudio.h"
#include "platform/real/VbRandom.h"

#include <QCoreApplication>

namespace {
struct Services {
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Music> music;
    std::unique_ptr<DisplayModes> display;
    std::unique_ptr<SerialPorts> serial;
    std::unique_ptr<System> system;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<ProgramEnd> programEnd;
    std::unique_ptr<ContentPaths> content;
};

// A function-local static, so the struct is built on the first call to any accessor or setter.
Services& services() {
    static Services s;
    return s;
}

// The slot keeps ownership; make runs only while the slot is empty, so a service is built at most
// once until it is set or reset.
template <typename T, typename Make> T& get(std::unique_ptr<T>& slot, Make make) {
    if (!slot) slot = make();
    return *slot;
}
} // namespace

Sound& Platform::sound() {
    return get(services().sound, [] { return std::make_unique<SdlSound>(); });
}
Music& Platform::music() {
    return get(services().music, [] { return std::make_unique<SdlMusic>(); });
}
DisplayModes& Platform::display() {
    return get(services().display, [] { return makeDisplayModes(); });
}
SerialPorts& Platform::serial() {
    return get(services().serial, [] { return std::make_unique<QtSerialPorts>(); });
}
System& Platform::system() {
    return get(services().system, [] { return std::make_unique<QtSystem>(); });
}
Clock& Platform::clock() {
    return get(services().clock, [] { return std::make_unique<QtClock>(); });
}
RandomSource& Platform::random() {
    return get(services().random, [] { return std::make_unique<VbRandom>(); });
}
MessageBoxes& Platform::messageBoxes() {
    return get(services().messageBoxes, [] { return std::make_unique<QtMessageBoxes>(); });
}
ProgramEnd& Platform::programEnd() {
    return get(services().programEnd, [] { return std::make_unique<ImmediateProgramEnd>(); });
}
ContentPaths& Platform::content() {
    // The default content folder is looked up on the first call; setProgramFolder replaces the
    // slot outright, whether or not it was built.
    return get(services().content, [] { return std::make_unique<ContentPaths>(defaultProgramFolder()); });
}

DecoderProcess& Platform::decoder() {
    static DecoderProcess process;
    return process;
}

void Platform::setSound(std::unique_ptr<Sound> s) {
    services().sound = std::move(s);
}
void Platform::setMusic(std::unique_ptr<Music> m) {
    services().music = std::move(m);
}
void Platform::setDisplay(std::unique_ptr<DisplayModes> d) {
    services().display = std::move(d);
}
void Platform::setSerial(std::unique_ptr<SerialPorts> s) {
    services().serial = std::move(s);
}
void Platform::setSystem(std::unique_ptr<System> s) {
    services().system = std::move(s);
}
void Platform::setClock(std::unique_ptr<Clock> c) {
    services().clock = std::move(c);
}
void Platform::setRandom(std::unique_ptr<RandomSource> r) {
    services().random = std::move(r);
}
void Platform::setMessageBoxes(std::unique_ptr<MessageBoxes> m) {
    services().messageBoxes = std::move(m);
}
void Platform::setProgramEnd(std::unique_ptr<ProgramEnd> e) {
    services().programEnd = std::move(e);
}
void Platform::setProgramFolder(const QString& folder) {
    services().content = std::make_unique<ContentPaths>(folder);
}

// An unset variable and one set to an empty value both fall back to the executable's folder.
QString Platform::defaultProgramFolder() {
    const QString env = qEnvironmentVariable("OVANTA_HOME");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath();
}

// Move-assigning a fresh struct assigns member by member in declaration order, so sound is
// destroyed first and content last; the next access builds a real service again.
void Platform::reset() {
    services() = Services{};
}
