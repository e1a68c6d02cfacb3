#pragma once

#include <QByteArray>
#include <QtGlobal>

// Music pieces come from the content tree and may hold anything. The synthesizer behind
// the audio library reads a piece inside the audio callback, with the audio lock held:
// a piece it cannot read, or one that asks too much of it, holds every music call of the
// program. So a piece is walked here first, and the library only ever gets what passed.
//
// The walk reads the file the way the synthesizer's file reader does (FluidSynth 2.3 on
// Debian 12), quirks included, so that what passes here is exactly what it reads: the
// same header fields, the same tracks in the same order, every event taken as it takes
// it. Where that reader fails, the piece is refused. Two things it cannot read are
// mended instead: a RIFF "RMID" file (as Windows saves them) is unwrapped to its "data"
// chunk, and chunks of other kinds between the tracks are left out (the reader gives up
// on the first one it meets).
namespace MidiCheck {

// How much a piece may ask of the synthesizer. The synthesizer keeps every event of the
// piece in memory (about 48 bytes each) and reads the whole piece again each time it
// starts it, inside one audio callback; it handles each event as its moment comes, also
// inside the callback, at a few microseconds per note on this kind of PC.
//
// A long orchestral piece in General MIDI has tens of thousands of events; 300,000
// leaves ten times that, and keeps the synthesizer's copy near 15 MB and its reading
// near 15 ms.
constexpr qint64 kMaxEvents = 300000;
// Events that fall within one short span of the piece are handled in one audio callback
// (the device's buffer is 23 ms). The busiest moment of a real piece is its start (a
// program, bank, volume, pan, reverb and pitch-bend range for each of the 16 channels,
// a reset message, names and tempo: some 250 events) or a full chord with its
// controllers; 1,000 events in 10 ms is four times that and costs the callback a few
// milliseconds. A piece at a tempo of 1 microsecond per quarter, or megabytes of notes
// at one moment, asks for far more.
constexpr qint64 kSpanMicros = 10000;
constexpr int kMaxEventsInSpan = 1000;
// Keys held at once (note on without its note off yet). The synthesizer has 256 voices;
// an orchestral score holds a few dozen keys, a drum part that never lets go of its
// keys at most 128 more.
constexpr int kMaxSounding = 256;
// The synthesizer counts a piece's ticks in a signed 32-bit number.
constexpr qint64 kMaxTicks = 0x7FFFFFFF;

enum class Refusal {
    None,
    NotMidi,       // neither "MThd" first nor a RIFF "RMID" file with a "data" chunk
    BrokenRiff,    // a RIFF chunk runs past the end of the file
    BrokenHeader,  // "MThd" cut short, a length or format the reader does not take
    SmpteTiming,   // frames per second instead of ticks per quarter: the reader stops
    NoTiming,      // zero ticks per quarter: the piece never moves on from its start
    NoTracks,      // the header counts no track (as the reader reads the count)
    TooManyTracks, // more tracks than the reader holds
    MissingTrack,  // the file ends, or holds no chunk, where a counted track should be
    BrokenChunk,   // a chunk of another kind whose length runs past the end
    BrokenEvent,   // an event the reader fails on
    TooLong,       // more ticks than the synthesizer counts
    TooManyEvents, // over kMaxEvents
    TooDense,      // over kMaxEventsInSpan within kSpanMicros
    TooManyNotes,  // over kMaxSounding keys held at once
    NoLength,      // the piece lasts no time at all: started again, it never ends
};

struct Walk {
    // The standard MIDI file to hand to the synthesizer; empty when refused.
    QByteArray midi;
    Refusal refusal = Refusal::None;
    // What was found, as far as the walk went.
    int tracks = 0;
    qint64 events = 0;
    int busiestSpan = 0;     // most events within kSpanMicros
    int mostSounding = 0;    // most keys held at once
    qint64 lengthMicros = 0; // from the start to the last event
};

Walk walk(const QByteArray& file);

// The standard MIDI file to hand to the synthesizer ("MThd" first; a RIFF "RMID" file,
// as Windows saves them, unwrapped to its "data" chunk), or empty when the piece is
// refused.
QByteArray playable(const QByteArray& file);

} // namespace MidiCheck
