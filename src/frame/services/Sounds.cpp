/*
 * Plays sound files from the content tree through the platform sound layer, turns 0..63 channel
 * levels into the packed 16-bit wave levels that layer takes, and names serial ports by number.
 * Every path goes through contentPath before playback. Port names are cached between calls, and
 * asking for number 1 reloads them.
 */
#include "frame/services/Sounds.h"

#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <cmath>

namespace {
// Shared by every ComPoortNaam call; it stays empty until the first lookup.
QStringList& portCache() {
    static QStringList ports;
    return ports;
}
} // namespace

QString Sounds::contentPath(const QString& relative) {
    return Platform::content().resolve(relative);
}

bool Sounds::play(const QString& relative, int flags) {
    const QString path = contentPath(relative);
    if (path.isEmpty()) return false;
    return Platform::sound().play(path, flags);
}

bool Sounds::playIfExists(const QString& relative, int flags) {
    const QString path = contentPath(relative);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    return Platform::sound().play(path, flags);
}

void Sounds::KlikGeluid() {
    if (Settings::get().GeluidAan) play(QStringLiteral("\\Geluiden\\Click 01.wav"), Sound::Async);
}

qint16 Sounds::UnsignedNaarInteger(qint32 value) {
    if (value >= 0 && value <= 32767) return static_cast<qint16>(value);
    // Values 32768..65535 wrap to negatives: 65535 becomes -1, which reads back as 0xFFFF once
    // cast to quint16.
    if (value >= 32768 && value <= 65535) return static_cast<qint16>(value - 65536);
    MsgBox(QStringLiteral("Error in conversion from Unsigned to nSigned Integer"));
    return 0;
}

quint32 Sounds::PackWavVolume(qint32 left, qint32 right) {
    const auto channel = [](qint32 level) {
        // 32-bit product, then a division in floating point rounded half to even.
        const qint64 product = static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(level) * 65535u));
        // Level 63 gives 63*65535 = 4128705, and 4128705 / 63 = 65535, full volume. Level 64 gives
        // 66575, which is out of range and comes back as 0.
        const qint32 scaled = static_cast<qint32>(std::nearbyint(static_cast<double>(product) / 63.0));
        return static_cast<quint16>(UnsignedNaarInteger(scaled));
    };
    const quint16 l = channel(left);
    const quint16 r = channel(right);
    return quint32(l) | (quint32(r) << 16);
}

qint32 Sounds::SetWavVolume(qint32 left, qint32 right, qint32 /*device*/) {
    const quint32 packed = PackWavVolume(left, right);
    Platform::sound().setWaveLevel(static_cast<quint16>(packed & 0xFFFF), static_cast<quint16>(packed >> 16));
    return 0;
}

QString Sounds::ComPoortNaam(int n) {
    // The first call and any call with n == 1 reload the list, so later numbers index that same
    // snapshot.
    if (n == 1 || portCache().isEmpty()) portCache() = Platform::serial().candidates();
    return (n >= 1 && n <= portCache().size()) ? portCache().at(n - 1) : QString();
}

bool Sounds::ComPoortBestaat(int n) {
    const QString name = ComPoortNaam(n);
    return !name.isEmpty() && Platform::serial().exists(name);
}
