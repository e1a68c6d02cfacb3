// Music pieces walked before the synthesizer gets them: what it reads plays, as it reads
// it; what it fails on, or what would hold it too long, is refused.
#include "MidiFiles.h"
#include "TestMain.h"
#include "platform/MidiCheck.h"

#include <QTest>

using namespace MidiFiles;
using Refusal = MidiCheck::Refusal;

class TestMidiCheck : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void bounds_data();
    void bounds();
    void tempoOfOneTrackTimesAll();
};

namespace {
// Two parts of a format-1 piece with a tempo track.
QList<QByteArray> threeTracks() {
    return {tempo(0, 400000) + endOfTrack(),
            program(0, 0, 0) + noteOn(0, 0, 60) + noteOff(96, 0, 60) + endOfTrack(),
            program(0, 1, 40) + noteOn(48, 1, 67) + noteOff(96, 1, 67) + endOfTrack()};
}

QByteArray withHeaderBytes(QByteArray midi, int at, const QByteArray& bytes) {
    midi.replace(at, bytes.size(), bytes);
    return midi;
}

// The events of one track given in the file as they are, without an end of track.
QByteArray oneTrack(const QByteArray& events) {
    return file({events});
}

// A note that lasts, so that a piece of one odd event still has a length.
QByteArray note() {
    return noteOn(0, 0, 60) + noteOff(96, 0, 60);
}
} // namespace

void TestMidiCheck::accepted_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("midi"); // what the synthesizer gets
    const QByteArray plain = tune();
    QTest::addRow("format 0") << plain << plain;
    const QByteArray parts = file(threeTracks());
    QTest::addRow("format 1, a tempo track and two parts") << parts << parts;
    // The synthesizer plays the tracks of format 2 together, like those of format 1.
    const QByteArray format2 = withHeaderBytes(parts, 9, QByteArray(1, '\2'));
    QTest::addRow("format 2") << format2 << format2;
    const QByteArray running =
        oneTrack(noteOn(0, 0, 60) + QByteArray("\x00\x40\x64\x60\x3C\x00\x00\x40\x00", 9) + endOfTrack());
    QTest::addRow("running status") << running << running;
    // The reader keeps the status of a meta event in force too: a data byte after it
    // starts another meta event of that kind.
    const QByteArray afterMeta =
        oneTrack(meta(0, 0x01, "a") + bytes({0, 0x01, 1, 'b'}) + note() + endOfTrack());
    QTest::addRow("running status after a meta event") << afterMeta << afterMeta;
    const QByteArray intoNextTrack =
        file({noteOn(0, 0, 60), QByteArray("\x00\x3C\x00", 3) + note() + endOfTrack()});
    QTest::addRow("running status into the next track") << intoNextTrack << intoNextTrack;
    const QByteArray noEnd = oneTrack(note());
    QTest::addRow("no end of track, the chunk's length ends it") << noEnd << noEnd;
    const QByteArray trailing = plain + "trailing bytes \xFF\xFF";
    QTest::addRow("bytes after the last track") << trailing << trailing;
    const QByteArray padded = oneTrack(note() + endOfTrack() + QByteArray(7, '\x55'));
    QTest::addRow("bytes after the end of track, within its chunk") << padded << padded;
    // The reader skips the rest of the last chunk, past the end of the file.
    QByteArray longLast = plain;
    longLast[21] = char(0x60);
    QTest::addRow("last chunk longer than the file, ended in time") << longLast << longLast;
    const QByteArray textAndSysex = oneTrack(meta(0, 0x03, "Naam") + meta(0, 0x7F, "abcdefg") +
                                             midiEvent(0, QByteArray("\xF0\x05\x7E\x7F\x09\x01\xF7", 7)) +
                                             midiEvent(0, QByteArray("\xF0\x00", 2)) + note() + endOfTrack());
    QTest::addRow("names, sequencer data, system exclusive") << textAndSysex << textAndSysex;

    // Chunks of other kinds: the reader gives up on them, so they are left out for it.
    const QByteArray other = chunk("XFIH", "abc");
    QList<QByteArray> t = threeTracks();
    QByteArray between =
        header(1, 3, 96) + chunk("MTrk", t[0]) + other + chunk("MTrk", t[1]) + chunk("MTrk", t[2]);
    QTest::addRow("a chunk of another kind between tracks") << between << parts;
    QTest::addRow("a chunk of another kind before the first track")
        << header(0, 1, 96) + other + chunk(QByteArray("XX\0X", 4), {}) + plain.mid(14) << plain;

    // Windows' RIFF form, unwrapped to its data.
    QTest::addRow("RMID") << rmid(plain) << plain;
    const QByteArray info = riffChunk("LIST", "INFOINAM" + QByteArray("\x05\0\0\0Lied\0", 9));
    QTest::addRow("RMID, a LIST chunk of odd length before the data, more after")
        << rmid(parts + "x", info, riffChunk("DISP", "abcde")) << parts + "x";
    QTest::addRow("RMID around a chunk of another kind") << rmid(between) << parts;

    // Heavy but ordinary: every channel set up at the start, and a large score.
    QByteArray setup;
    for (int channel = 0; channel < 16; ++channel) {
        setup += program(0, channel, channel);
        for (const int controller : {0, 32, 7, 10, 11, 91, 93, 101, 100, 6, 38, 64})
            setup += midiEvent(0, bytes({0xB0 | channel, controller, 0}));
    }
    for (int key = 60; key < 100; ++key)
        setup += noteOn(0, key % 16, key);
    const QByteArray opening = oneTrack(setup + endOfTrack(480));
    QTest::addRow("every channel set up at once, a chord of forty notes") << opening << opening;
    const QByteArray score = orchestra(16, 1500);
    QTest::addRow("a score of sixteen parts, 72,000 events") << score << score;
}

void TestMidiCheck::accepted() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, midi);
    const MidiCheck::Walk w = MidiCheck::walk(file);
    QCOMPARE(int(w.refusal), int(Refusal::None));
    QCOMPARE(w.midi, midi);
    QCOMPARE(MidiCheck::playable(file), midi);
    // What the synthesizer gets reads the same again.
    const MidiCheck::Walk again = MidiCheck::walk(w.midi);
    QCOMPARE(again.midi, midi);
    QCOMPARE(again.events, w.events);
    QCOMPARE(again.lengthMicros, w.lengthMicros);
}

void TestMidiCheck::refused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("refusal");
    const QByteArray plain = tune();
    const QByteArray body = plain.mid(14); // the track chunk
    QTest::addRow("text") << QByteArray("MTh") << int(Refusal::NotMidi);
    QTest::addRow("a wave") << "RIFF" + QByteArray(4, '\x40') + "WAVEfmt " << int(Refusal::NotMidi);
    QTest::addRow("RMID without a data chunk")
        << rmid({}).replace("data", "DATA") << int(Refusal::BrokenRiff);
    QByteArray shortData = rmid(plain);
    shortData.chop(10);
    QTest::addRow("RMID whose data runs past the end") << shortData << int(Refusal::BrokenRiff);
    QTest::addRow("RMID holding a wave") << rmid(QByteArray("RIFF....WAVE")) << int(Refusal::NotMidi);

    QTest::addRow("header cut short") << plain.left(13) << int(Refusal::BrokenHeader);
    QTest::addRow("header of eight bytes")
        << header(0, 1, 96).replace(7, 1, "\x08") + QByteArray(2, '\0') + body << int(Refusal::BrokenHeader);
    QTest::addRow("format 3") << withHeaderBytes(plain, 9, "\x03") << int(Refusal::BrokenHeader);
    QTest::addRow("SMPTE timing, 25 frames of 40") << smpteTiming() << int(Refusal::SmpteTiming);
    QTest::addRow("no ticks per quarter")
        << withHeaderBytes(plain, 12, QByteArray(2, '\0')) << int(Refusal::NoTiming);
    QTest::addRow("no track counted") << noTrackCounted() << int(Refusal::NoTracks);
    // The reader takes the count's low byte as signed: 128 to 255 tracks read as none.
    QTest::addRow("200 tracks counted") << header(1, 200, 96) + body.repeated(200) << int(Refusal::NoTracks);
    QTest::addRow("300 tracks counted")
        << header(1, 300, 96) + body.repeated(3) << int(Refusal::TooManyTracks);
    QTest::addRow("more tracks counted than the file holds")
        << moreTracksCounted() << int(Refusal::MissingTrack);
    QTest::addRow("bytes where a track should be")
        << header(1, 2, 96) + body + QByteArray("\x80\x81\x82\x83\0\0\0\0", 8) << int(Refusal::MissingTrack);
    QTest::addRow("a chunk of another kind running past the end")
        << header(0, 1, 96) + chunk("XFIH", "abc").replace(7, 1, "\x40") + body << int(Refusal::BrokenChunk);
    // A length the reader takes as negative steps it back onto the same length for ever.
    QTest::addRow("a chunk of another kind with a negative length")
        << header(0, 1, 96) + "XFIH\xFF\xFF\xFF\xFC" + body << int(Refusal::BrokenChunk);

    QTest::addRow("running status without a status")
        << oneTrack(QByteArray("\x00\x3C\x64", 3) + endOfTrack()) << int(Refusal::BrokenEvent);
    QTest::addRow("variable-length quantity of five bytes")
        << oneTrack(QByteArray("\x81\x81\x81\x81\x00\x90\x3C\x64", 8) + endOfTrack())
        << int(Refusal::BrokenEvent);
    QTest::addRow("meta event longer than the file")
        << oneTrack(bytes({0, 0xFF, 0x01, 0x85, 0, 'a', 'b'})) << int(Refusal::BrokenEvent);
    QTest::addRow("system exclusive longer than the file")
        << oneTrack(QByteArray("\x00\xF0\x85\x00\x7E", 5)) << int(Refusal::BrokenEvent);
    QTest::addRow("end of track with a length")
        << oneTrack(note() + meta(0, 0x2F, "x")) << int(Refusal::BrokenEvent);
    QTest::addRow("tempo of two bytes")
        << oneTrack(meta(0, 0x51, "ab") + note() + endOfTrack()) << int(Refusal::BrokenEvent);
    QTest::addRow("time signature of three bytes")
        << oneTrack(meta(0, 0x58, "abc") + note() + endOfTrack()) << int(Refusal::BrokenEvent);
    QTest::addRow("an escaped message (0xF7)")
        << oneTrack(midiEvent(0, "\xF7\x01\x01") + note() + endOfTrack()) << int(Refusal::BrokenEvent);
    QByteArray cutShort = oneTrack(note() + note());
    cutShort.chop(2);
    QTest::addRow("no end of track, the file ends in an event") << cutShort << int(Refusal::BrokenEvent);
    QByteArray overrun = plain;
    overrun[21] = char(0x60);
    QTest::addRow("a chunk longer than the file, a track counted after it")
        << withHeaderBytes(overrun, 11, "\x02") << int(Refusal::MissingTrack);
    // The reader's file position is a signed 32-bit number.
    QTest::addRow("a chunk length reaching past 2 GB")
        << header(0, 1, 96) + "MTrk\x7F\xFF\xFF\xFF" + note() + endOfTrack() << int(Refusal::BrokenEvent);

    QTest::addRow("only an end of track") << oneTrack(endOfTrack()) << int(Refusal::NoLength);
    QTest::addRow("tracks without events") << file({{}, {}}) << int(Refusal::NoLength);
    QTest::addRow("a chunk length read as negative: no events")
        << header(0, 1, 96) + QByteArray("MTrk\x80\0\0\0", 8) + note() + endOfTrack()
        << int(Refusal::NoLength);
    // At tempo 0 the synthesizer hands out the whole rest at once.
    QTest::addRow("tempo 0") << oneTrack(tempo(0, 0) + note() + endOfTrack(960)) << int(Refusal::NoLength);
    QTest::addRow("more ticks than the synthesizer counts")
        << oneTrack(note() + meta(0x0FFFFFFF, 0x06, "A").repeated(8) + endOfTrack()) << int(Refusal::TooLong);

    QTest::addRow("4 MB of simultaneous notes")
        << simultaneousNotes(4 * 1024 * 1024) << int(Refusal::TooManyEvents);
    QTest::addRow("5 KB of simultaneous notes") << simultaneousNotes(5000) << int(Refusal::TooDense);
    QTest::addRow("tempo 1 with 200,000 events") << fastTempo(200000) << int(Refusal::TooDense);
}

void TestMidiCheck::refused() {
    QFETCH(QByteArray, file);
    QFETCH(int, refusal);
    const MidiCheck::Walk w = MidiCheck::walk(file);
    QCOMPARE(int(w.refusal), refusal);
    QVERIFY(w.midi.isEmpty());
    QVERIFY(MidiCheck::playable(file).isEmpty());
}

void TestMidiCheck::bounds_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("busiestSpan");
    QTest::addColumn<int>("mostSounding");
    // Note on, note off pairs at one moment: as busy as can be, one key held.
    const auto burst = [](int events) {
        QByteArray t;
        for (int i = 0; i < events; ++i)
            t += i % 2 ? noteOff(0, 0, 60) : noteOn(0, 0, 60);
        return oneTrack(t + noteOff(96, 0, 60) + endOfTrack());
    };
    const int most = MidiCheck::kMaxEventsInSpan;
    QTest::addRow("a full span") << burst(most) << int(Refusal::None) << most << 1;
    QTest::addRow("one event more") << burst(most + 1) << int(Refusal::TooDense) << most << 1;
    // Keys held on all sixteen channels, one event every other tick (10.4 ms).
    const auto chord = [](int keys) {
        QByteArray t;
        for (int i = 0; i < keys; ++i)
            t += noteOn(2, i % 16, 20 + i / 16);
        return oneTrack(t + endOfTrack(96));
    };
    const int sounding = MidiCheck::kMaxSounding;
    QTest::addRow("keys the synthesizer has voices for")
        << chord(sounding) << int(Refusal::None) << 1 << sounding;
    QTest::addRow("one key more") << chord(sounding + 1) << int(Refusal::TooManyNotes) << 1 << sounding + 1;
    // Notes a quarter apart: no span is busy, the count alone tells.
    const auto notes = [](qint64 events) {
        QByteArray t = noteOn(0, 0, 60);
        for (qint64 i = 1; i < events - 1; ++i)
            t += bytes({0x60, 60, int(i % 2 ? 0 : 100)});
        return oneTrack(t + endOfTrack(0x60));
    };
    QTest::addRow("as many events as may be") << notes(MidiCheck::kMaxEvents) << int(Refusal::None) << 1 << 1;
    QTest::addRow("one event more than may be")
        << notes(MidiCheck::kMaxEvents + 1) << int(Refusal::TooManyEvents) << 0 << 0;
}

void TestMidiCheck::bounds() {
    QFETCH(QByteArray, file);
    QFETCH(int, refusal);
    QFETCH(int, busiestSpan);
    QFETCH(int, mostSounding);
    const MidiCheck::Walk w = MidiCheck::walk(file);
    QCOMPARE(int(w.refusal), refusal);
    QCOMPARE(w.busiestSpan, busiestSpan);
    QCOMPARE(w.mostSounding, mostSounding);
    QCOMPARE(w.midi.isEmpty(), refusal != int(Refusal::None));
}

void TestMidiCheck::tempoOfOneTrackTimesAll() {
    // A part of 2,000 notes a tick apart: at the default tempo (500,000 microseconds a
    // quarter, 96 ticks) they take ten seconds.
    QByteArray part = noteOn(0, 0, 60);
    for (int i = 1; i < 1999; ++i)
        part += bytes({1, 60, i % 2 ? 0 : 100});
    part += endOfTrack(1);
    const MidiCheck::Walk alone = MidiCheck::walk(file({part}));
    QCOMPARE(int(alone.refusal), int(Refusal::None));
    QCOMPARE(alone.lengthMicros, qint64(1999) * 500000 / 96);
    QCOMPARE(alone.events, qint64(2000));

    // Halfway through, another track speeds everything up a thousandfold: the second
    // half takes five milliseconds.
    const QByteArray faster = tempo(0, 500000) + tempo(999, 500) + endOfTrack();
    const MidiCheck::Walk sped = MidiCheck::walk(file({faster, part}));
    QCOMPARE(int(sped.refusal), int(Refusal::TooDense));

    // Slowed down instead, the whole piece is longer.
    const QByteArray slower = tempo(999, 1000000) + endOfTrack();
    const MidiCheck::Walk slowed = MidiCheck::walk(file({slower, part}));
    QCOMPARE(int(slowed.refusal), int(Refusal::None));
    QCOMPARE(slowed.lengthMicros, (qint64(999) * 500000 + qint64(1000) * 1000000) / 96);
    QCOMPARE(slowed.tracks, 2);
}

OVANTA_TEST_MAIN(TestMidiCheck)
#include "test_midicheck.moc"
