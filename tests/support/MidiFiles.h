#pragma once

#include <QByteArray>
#include <QList>

#include <initializer_list>

// Standard MIDI files and their RIFF "RMID" wrapping, written byte by byte for the music
// tests and the music benchmark: ordinary pieces, odd but valid ones, broken ones and
// ones that ask too much of a synthesizer.
namespace MidiFiles {

// Bytes of these values.
QByteArray bytes(std::initializer_list<int> values);
QByteArray varLen(quint32 value);
// One event: its delta time and the bytes the file holds for it (a status byte, or none
// under running status, then the data).
QByteArray midiEvent(quint32 delta, const QByteArray& bytes);
QByteArray noteOn(quint32 delta, int channel, int key, int velocity = 100);
QByteArray noteOff(quint32 delta, int channel, int key);
QByteArray program(quint32 delta, int channel, int instrument);
QByteArray meta(quint32 delta, int type, const QByteArray& data);
QByteArray tempo(quint32 delta, quint32 microsPerQuarter);
QByteArray endOfTrack(quint32 delta = 0);

// A chunk of a standard MIDI file: id, big-endian length, body.
QByteArray chunk(const QByteArray& id, const QByteArray& body);
QByteArray header(int format, int tracks, int division);
// A file of these track bodies (each ends as given: add endOfTrack() where wanted);
// format 0 for one track, 1 for more.
QByteArray file(const QList<QByteArray>& tracks, int division = 96);

// A chunk of a RIFF file: id, little-endian length, body, and a pad byte after an odd
// length.
QByteArray riffChunk(const QByteArray& id, const QByteArray& body);
// The file as Windows saves it: RIFF "RMID" around a "data" chunk, with other chunks
// before and after it.
QByteArray rmid(const QByteArray& midi, const QByteArray& before = {}, const QByteArray& after = {});

// A track of `notes` organ notes of `ticks` each on `channel`, ended: it sounds at once
// and holds its tone. (96 ticks a quarter at 120 beats a minute: 192 ticks a second.)
QByteArray melody(int notes = 4, int ticks = 96, int channel = 0);
// That melody as a file of its own.
QByteArray tune(int notes = 4, int ticks = 96);
// An ordinary large piece: `channels` parts (a tempo track besides) of `notes` quarter
// notes each, with their controllers, at 480 ticks a quarter.
QByteArray orchestra(int channels, int notes);

// What the synthesizer cannot read, each around the tune: a header that counts no track
// (one follows all the same), one that counts three where two follow, a second track
// that opens with a data byte under no status and then a system exclusive message
// running far past its track, and SMPTE timing (25 frames a second, 40 ticks a frame).
QByteArray noTrackCounted();
QByteArray moreTracksCounted();
QByteArray brokenEvents();
QByteArray smpteTiming();

// What asks too much: note-ons at one moment filling `size` bytes (running status, three
// bytes a note), and `events` notes a tick apart at a tempo of one microsecond a quarter.
QByteArray simultaneousNotes(int size);
QByteArray fastTempo(int events);

} // namespace MidiFiles
