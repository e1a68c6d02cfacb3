#pragma once

#include <QString>

// The sound services every screen uses.
namespace Sounds {

// A path under the program's folder, written with "\" or "/" (".." refused: empty).
QString contentPath(const QString& relative);

// Plays a WAV file of the content tree with the flags of Sound (Async, NoStop, Sync).
// Without a check: a missing file is simply silence.
bool play(const QString& relative, int flags);
// Looks for the file first and plays it only when it is there.
bool playIfExists(const QString& relative, int flags);

// The click of the home screen's buttons, when the sound is on.
void KlikGeluid();

// Levels 0..63 per channel into the program-wide wave level; returns 0 (success).
// A level outside 0..63 shows the conversion box and silences that channel.
qint32 SetWavVolume(qint32 left, qint32 right, qint32 device);
// The packed value SetWavVolume hands on: left in bits 0..15, right in 16..31.
quint32 PackWavVolume(qint32 left, qint32 right);
qint16 UnsignedNaarInteger(qint32 value);

// Whether serial port number n (1-based, in the probe order of the serial layer)
// exists and can be opened now. Number 1 refreshes the list of candidate ports.
bool ComPoortBestaat(int n);
QString ComPoortNaam(int n);

} // namespace Sounds
