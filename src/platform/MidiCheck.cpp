#include "platform/MidiCheck.h"

#include <QList>
#include <QtEndian>
#include <algorithm>
#include <bitset>
#include <string_view>
#include <vector>

using namespace MidiCheck;

namespace {

// One event as the synthesizer's file reader takes it.
struct Event {
    quint32 delta = 0;
    int status = 0; // after running status
    int meta = -1;  // the kind of a meta event
    int data1 = 0;
    int data2 = 0;
    const uchar* payload = nullptr; // meta and system exclusive data
    quint32 payloadSize = 0;
};

// The events of a standard MIDI file, read exactly as the synthesizer reads them. Its
// reads are bounded by the end of the file, not of the track chunk: an event may run on
// past the length its chunk gives, and the reader then looks for the next chunk where
// that event ended. Running status carries on from one track to the next.
class Events {
public:
    explicit Events(const QByteArray& smf)
        : m_data(reinterpret_cast<const uchar*>(smf.constData())), m_size(smf.size()) {}

    qint64 size() const { return m_size; }
    const uchar* at(qint64 pos) const { return m_data + pos; }

    // A variable-length number of at most four bytes.
    bool number(qint64& pos, quint32& value) const {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= m_size) return false;
            const uchar c = m_data[pos++];
            if ((c & 0x80) == 0) {
                value += c;
                return true;
            }
            value = (value | (c & 0x7F)) << 7;
        }
        return false;
    }

    // The event at `pos`; false where the reader fails. `running` is the status in force
    // (-1: none yet).
    bool read(qint64& pos, int& running, Event& e) const {
        e = Event{};
        if (!number(pos, e.delta)) return false;
        if (pos >= m_size) return false;
        int status = m_data[pos];
        if (status & 0x80) {
            ++pos;
        } else {
            // A data byte: the status before it goes on, and this byte is its first.
            if (running < 0) return false;
            status = running;
        }
        // Every status goes on after its event, a meta event's and a system exclusive
        // message's too.
        running = status;
        e.status = status;
        if (status == 0xF0) return payload(pos, e);
        if (status == 0xFF) {
            if (pos >= m_size) return false;
            e.meta = m_data[pos++];
            if (!payload(pos, e)) return false;
            // The reader insists on the length of the meta events it interprets.
            switch (e.meta) {
            case 0x2F:
                return e.payloadSize == 0; // end of track
            case 0x51:
                return e.payloadSize == 3; // tempo
            case 0x54:
                return e.payloadSize == 5; // SMPTE offset
            case 0x58:
                return e.payloadSize == 4; // time signature
            case 0x59:
                return e.payloadSize == 2; // key signature
            default:
                return true;
            }
        }
        // Other system messages (0xF7 continuations among them) are no event to it.
        if (status > 0xF0) return false;
        if (pos >= m_size) return false;
        e.data1 = m_data[pos++];
        const int kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0) {
            if (pos >= m_size) return false;
            e.data2 = m_data[pos++];
        }
        return true;
    }

private:
    bool payload(qint64& pos, Event& e) const {
        if (!number(pos, e.payloadSize)) return false;
        if (e.payloadSize > m_size - pos) return false;
        e.payload = m_data + pos;
        pos += e.payloadSize;
        return true;
    }

    const uchar* m_data;
    qint64 m_size;
};

bool isEndOfTrack(const Event& e) {
    return e.status == 0xFF && e.meta == 0x2F;
}

// Whether the reader keeps the event to play it: the other meta events (names, markers,
// signatures) and empty system exclusive messages are read and dropped.
bool kept(const Event& e) {
    if (e.status == 0xF0) return e.payloadSize > 0;
    if (e.status == 0xFF) return e.meta == 0x2F || e.meta == 0x51 || e.meta == 0x01 || e.meta == 0x05;
    return true;
}

// A track as the reader found it: the bytes it read events from, and the running status
// it started with.
struct Track {
    qint64 start = 0;
    qint64 end = 0;
    int running = -1;
};

Walk refuse(Walk w, Refusal why) {
    w.midi.clear();
    w.refusal = why;
    return w;
}

// The "data" chunk of a RIFF "RMID" file; `ok` false when a chunk runs past the end.
QByteArray riffData(const QByteArray& file, bool& ok) {
    ok = true;
    const char* b = file.constData();
    const qint64 end = std::min<qint64>(file.size(), 8 + qint64(qFromLittleEndian<quint32>(b + 4)));
    for (qint64 at = 12; at + 8 <= end;) {
        const qint64 body = at + 8;
        const qint64 length = qFromLittleEndian<quint32>(b + at + 4);
        if (length > end - body) break;
        if (std::string_view(b + at, 4) == "data") return file.mid(body, length);
        // A chunk of odd length is followed by a pad byte.
        at = body + length + (length & 1);
    }
    ok = false;
    return {};
}

// The track count as the reader computes it: from signed bytes, the high one shifted by
// sixteen. A count of 128 or more reads as none or as tens of thousands.
int trackCount(const uchar* header) {
    const auto low = quint32(qint32(qint8(header[11])));
    const auto high = quint32(qint32(qint8(header[10])));
    return int(low + (high << 16));
}

// A chunk id as the reader judges it: up to its first zero byte, ASCII only.
bool asciiId(const uchar* id) {
    for (int i = 0; i < 4 && id[i] != 0; ++i)
        if (id[i] & 0x80) return false;
    return true;
}

// The time of the piece in the synthesizer's own terms, tick by tick in the order of
// the ticks: a tempo event of any track sets the tempo of all. Kept in microseconds
// times the division, so no rounding creeps in.
class Clock {
public:
    explicit Clock(int division) : m_division(division) {}
    void moveTo(qint64 tick) {
        // At tempo 0 the synthesizer's tick length is zero and it hands out every
        // event still to come at once.
        if (m_tempo > 0) m_scaled += (tick - m_tick) * m_tempo;
        m_tick = tick;
    }
    void setTempo(qint64 microsPerQuarter) {
        if (m_tempo > 0) m_tempo = microsPerQuarter;
    }
    qint64 micros() const { return m_scaled / m_division; }

private:
    qint64 m_division;
    qint64 m_tick = 0;
    qint64 m_tempo = 500000; // until the piece says otherwise
    qint64 m_scaled = 0;
};

// Most events within kSpanMicros: the times of the last kMaxEventsInSpan events.
class Span {
public:
    // False when this event makes one span too busy.
    bool add(qint64 micros, int& busiest) {
        while (m_count > 0 && micros - m_times[m_first] >= kSpanMicros) {
            m_first = (m_first + 1) % kMaxEventsInSpan;
            --m_count;
        }
        if (m_count == kMaxEventsInSpan) return false;
        m_times[(m_first + m_count) % kMaxEventsInSpan] = micros;
        ++m_count;
        busiest = std::max(busiest, m_count);
        return true;
    }

private:
    std::vector<qint64> m_times = std::vector<qint64>(kMaxEventsInSpan);
    int m_first = 0;
    int m_count = 0;
};

// Keys held at once, per channel and key.
class Sounding {
public:
    // False when this event holds too many keys at once.
    bool add(const Event& e, int& most) {
        const int kind = e.status & 0xF0;
        const int channel = e.status & 0x0F;
        if (kind == 0x90 && e.data1 < 128 && e.data2 > 0 && e.data2 < 128) {
            if (!m_held.test(channel * 128 + e.data1)) {
                m_held.set(channel * 128 + e.data1);
                ++m_count;
            }
        } else if ((kind == 0x80 || kind == 0x90) && e.data1 < 128) {
            if (m_held.test(channel * 128 + e.data1)) {
                m_held.reset(channel * 128 + e.data1);
                --m_count;
            }
        } else if (kind == 0xB0 && (e.data1 == 120 || e.data1 == 123)) {
            // All sound off, all notes off.
            for (int key = 0; key < 128; ++key) {
                if (m_held.test(channel * 128 + key)) {
                    m_held.reset(channel * 128 + key);
                    --m_count;
                }
            }
        }
        most = std::max(most, m_count);
        return m_count <= kMaxSounding;
    }

private:
    std::bitset<16 * 128> m_held;
    int m_count = 0;
};

// Plays the tracks through together, event by event in the order of their ticks (at one
// tick, in the order of the tracks), and judges what they ask of the synthesizer.
Walk judge(const Events& events, const QList<Track>& tracks, int division, Walk w) {
    struct Cursor {
        qint64 pos = 0;
        qint64 end = 0;
        int running = -1;
        qint64 tick = 0;
        Event next;
    };
    std::vector<Cursor> cursors;
    cursors.reserve(size_t(tracks.size()));
    // The tracks with an event to come, as a heap on (tick, track).
    std::vector<int> heap;
    const auto later = [&cursors](int a, int b) {
        return cursors[size_t(a)].tick != cursors[size_t(b)].tick
                   ? cursors[size_t(a)].tick > cursors[size_t(b)].tick
                   : a > b;
    };
    // The walk of the structure read these bytes already: they read the same again.
    const auto advance = [&events](Cursor& c) {
        if (c.pos >= c.end || !events.read(c.pos, c.running, c.next)) return false;
        c.tick += c.next.delta;
        return true;
    };
    for (const Track& t : tracks) {
        cursors.push_back(Cursor{t.start, t.end, t.running, 0, {}});
        if (advance(cursors.back())) heap.push_back(int(cursors.size()) - 1);
    }
    std::make_heap(heap.begin(), heap.end(), later);

    Clock clock(division);
    Span span;
    Sounding sounding;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const int index = heap.back();
        Cursor& c = cursors[size_t(index)];
        const Event& e = c.next;
        if (kept(e)) {
            clock.moveTo(c.tick);
            if (e.status == 0xFF && e.meta == 0x51)
                clock.setTempo((qint64(e.payload[0]) << 16) | (qint64(e.payload[1]) << 8) | e.payload[2]);
            w.lengthMicros = clock.micros();
            if (!span.add(w.lengthMicros, w.busiestSpan)) return refuse(w, Refusal::TooDense);
            if (!sounding.add(e, w.mostSounding)) return refuse(w, Refusal::TooManyNotes);
        }
        if (advance(c)) {
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            heap.pop_back();
        }
    }
    // Started again at its end (the player repeats a piece), a piece of no length would
    // start again and again within one audio callback.
    if (w.lengthMicros == 0) return refuse(w, Refusal::NoLength);
    return w;
}

} // namespace

Walk MidiCheck::walk(const QByteArray& file) {
    Walk w;
    QByteArray smf = file;
    if (file.size() >= 12 && file.startsWith("RIFF") && std::string_view(file.constData() + 8, 4) == "RMID") {
        bool ok = false;
        smf = riffData(file, ok);
        if (!ok) return refuse(w, Refusal::BrokenRiff);
    }
    if (!smf.startsWith("MThd")) return refuse(w, Refusal::NotMidi);

    // The header: the reader takes fourteen bytes whatever the length says, as long as
    // its lowest byte is 6, and a format whose low byte (signed) is at most 2. It plays
    // the tracks of every format together, format 2's too.
    const Events events(smf);
    if (events.size() < 14) return refuse(w, Refusal::BrokenHeader);
    const uchar* header = events.at(0);
    if (header[7] != 6 || qint8(header[9]) > 2) return refuse(w, Refusal::BrokenHeader);
    if (header[12] & 0x80) return refuse(w, Refusal::SmpteTiming);
    const int division = (header[12] << 8) | header[13];
    if (division == 0) return refuse(w, Refusal::NoTiming);
    const int count = trackCount(header);
    if (count <= 0) return refuse(w, Refusal::NoTracks);
    // The reader keeps 128 tracks; a count over that fails on the 129th, and one of 128
    // or more that reads otherwise is caught above.
    if (count > 128) return refuse(w, Refusal::TooManyTracks);

    QList<Track> tracks;
    // The file without the chunks left out, as far as it has been walked: made at the
    // first such chunk.
    QByteArray kept;
    qint64 keptFrom = 0;
    qint64 pos = 14;
    int running = -1;
    while (tracks.size() < count) {
        if (pos + 8 > events.size()) return refuse(w, Refusal::MissingTrack);
        const uchar* id = events.at(pos);
        if (!asciiId(id)) return refuse(w, Refusal::MissingTrack);
        const qint64 length = qint32(qFromBigEndian<quint32>(id + 4));
        if (std::string_view(reinterpret_cast<const char*>(id), 4) != "MTrk") {
            // The reader cannot step over a chunk of another kind (it keeps reading
            // lengths under the same id), so such a chunk is left out for it.
            if (length < 0 || length > events.size() - (pos + 8)) return refuse(w, Refusal::BrokenChunk);
            kept.append(smf.constData() + keptFrom, pos - keptFrom);
            pos += 8 + length;
            keptFrom = pos;
            continue;
        }
        // Events until the end of track, or until they have used the chunk's length (a
        // length of 2 GB or more reads as negative: no event at all). What is left of the
        // chunk is skipped, past the end of the file too when no track follows.
        Track t{pos + 8, pos + 8, running};
        qint64 ticks = 0;
        Event e;
        while (t.end - t.start < length) {
            if (!events.read(t.end, running, e)) return refuse(w, Refusal::BrokenEvent);
            if (++w.events > kMaxEvents) return refuse(w, Refusal::TooManyEvents);
            ticks += e.delta;
            if (ticks > kMaxTicks) return refuse(w, Refusal::TooLong);
            if (isEndOfTrack(e)) break;
        }
        // The reader's position is a signed 32-bit number: a skip beyond 2 GB fails.
        if (t.end - t.start < length && t.start + length > 0x7FFFFFFF) return refuse(w, Refusal::BrokenEvent);
        pos = std::max(t.end, t.start + length);
        tracks.append(t);
        w.tracks = int(tracks.size());
    }

    w = judge(events, tracks, division, w);
    if (w.refusal != Refusal::None) return w;
    // What follows the last track is never read: it stays as it is.
    if (keptFrom == 0) {
        w.midi = smf;
    } else {
        w.midi = kept.append(smf.constData() + keptFrom, smf.size() - keptFrom);
    }
    return w;
}

QByteArray MidiCheck::playable(const QByteArray& file) {
    return walk(file).midi;
}
