/*
 * Wraps Platform::music() handles in a player and a sequence, with one shared player and current
 * piece kept at file scope. A sequence holds a shared_ptr to its player, so the player lives as
 * long as any piece loaded on it. A sequence that dies with a loaded handle passes it to the
 * player, which stops and unloads adopted handles when it is destroyed. StartGameMusic must run
 * before SpeelMidi can load anything, since loading needs a started player.
 */
#include "frame/services/Midi.h"

#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <cmath>

clsDirectMusic8::~clsDirectMusic8() {
    // Ending the player ends its music.
    Music& music = Platform::music();
    for (int h : std::as_const(m_adopted)) {
        music.stop(h);
        music.unload(h);
    }
}

void clsDirectMusic8::adopt(int handle) {
    Music& music = Platform::music();
    m_adopted << handle;
    // Keep only what still sounds; a stopped piece is of no further use.
    for (auto it = m_adopted.begin(); it != m_adopted.end();) {
        if (!music.isPlaying(*it)) {
            music.unload(*it);
            it = m_adopted.erase(it);
        } else {
            ++it;
        }
    }
}

bool clsDirectMusic8::Startup(quintptr) {
    m_started = Platform::music().open();
    return m_started;
}

void clsDirectMusic8::setVolume(int centibels) {
    // Nothing is sent before Startup succeeded. For example, -1000 reaches the device as -10 dB.
    if (centibels <= 0 && m_started) Platform::music().setVolume(centibels);
}

clsDMSequence8::~clsDMSequence8() {
    // Released without stopping: a piece that plays on goes to its player.
    if (m_handle == 0) return;
    if (m_player)
        m_player->adopt(m_handle);
    else
        Platform::music().unload(m_handle);
}

bool clsDMSequence8::LoadMusic(const std::shared_ptr<clsDirectMusic8>& dm, const QString& file) {
    if (file.isEmpty()) return false;
    Music& music = Platform::music();
    // The old handle is unloaded before the new load, so a failed reload leaves the sequence empty
    // rather than on the previous piece.
    if (m_handle != 0) {
        music.unload(m_handle);
        m_handle = 0;
    }
    m_player = dm;
    // The player is recorded even when this fails. With no player, or one that did not start,
    // nothing is loaded.
    if (!dm || !dm->isStarted()) return false;
    m_handle = music.load(file);
    return m_handle != 0;
}

void clsDMSequence8::PlayMusic() {
    if (m_handle != 0) Platform::music().play(m_handle, m_looping);
}

void clsDMSequence8::StopMusic() {
    if (m_handle != 0) Platform::music().stop(m_handle);
}

bool clsDMSequence8::Playing() const {
    return m_handle != 0 && Platform::music().isPlaying(m_handle);
}

namespace {
std::shared_ptr<clsDirectMusic8> g_player;
std::shared_ptr<clsDMSequence8> g_piece;
} // namespace

std::shared_ptr<clsDirectMusic8>& Midi::MuziekSpeler() {
    return g_player;
}
std::shared_ptr<clsDMSequence8>& Midi::HuidigMuziekStuk() {
    return g_piece;
}

void Midi::SpeelMidi(const QString& name) {
    // Stopped here, the old piece is not playing when its replacement drops it, so adopt unloads
    // it at once instead of keeping it sounding.
    if (g_piece) g_piece->StopMusic();
    g_piece = std::make_shared<clsDMSequence8>();
    const QString path = Sounds::contentPath(QStringLiteral("\\geluiden\\MIDI\\") + name);
    if (!g_piece->LoadMusic(g_player, path))
        MsgBox(QStringLiteral("Er is een probleem opgetreden bij het laden van het muziekbestand game.mid"));
    // These run even after a failed load; PlayMusic does nothing without a handle.
    g_piece->setLooping(true);
    g_piece->PlayMusic();
}

void Midi::MidiVolume(double volume) {
    // Rounded to the nearest centibel in the current rounding mode.
    if (g_player) g_player->setVolume(static_cast<int>(std::nearbyint(volume)));
}

void Midi::GeluidAanUit() {
    Settings& s = Settings::get();
    // Flips GeluidAan and stops or plays the current piece to match; with no piece only the flag
    // changes.
    if (s.GeluidAan) {
        s.GeluidAan = false;
        if (g_piece && g_piece->Playing()) g_piece->StopMusic();
    } else {
        s.GeluidAan = true;
        if (g_piece) g_piece->PlayMusic();
    }
}

void Midi::StartGameMusic(const QString& firstPiece) {
    // The old player lives on only through sequences that still hold it, including g_piece until
    // it is replaced below.
    g_player = std::make_shared<clsDirectMusic8>();
    if (!g_player->Startup(0)) MsgBox(QStringLiteral("Error initializing DirectMusic"));
    // -1000 centibels is -10 dB, the same as GamePanel::musicVolume(10).
    MidiVolume(-1000);
    Sounds::SetWavVolume(48, 48, 0);
    g_piece = std::make_shared<clsDMSequence8>();
    if (!g_piece->LoadMusic(g_player, Sounds::contentPath(QStringLiteral("\\geluiden\\MIDI\\") + firstPiece)))
        MsgBox(QStringLiteral("Error loading music file game.mid"));
}

void Midi::reset() {
    // Releasing the piece first hands any loaded handle to the player, which stops and unloads it
    // when its last reference goes.
    g_piece.reset();
    g_player.reset();
}
