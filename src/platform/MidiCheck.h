#pragma once

#include <QByteArray>

// Music pieces come from the content tree and may hold anything. The synthesizer behind
// the audio library reads a piece inside the audio callback, with the audio lock held:
// a piece it cannot read, or one that asks too much of it, holds every music call of the
// program. So a piece is walked here first, and the library only ever gets what passed.
namespace MidiCheck {

// The standard MIDI file to hand to the synthesizer ("MThd" first; a RIFF "RMID" file,
// as Windows saves them, unwrapped to its "data" chunk), or empty when the piece is
// refused.
QByteArray playable(const QByteArray& file);

} // namespace MidiCheck
