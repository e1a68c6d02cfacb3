// A music piece walked before the synthesizer gets it (MidiCheck): what passes is a
// standard MIDI file that the walk reads again alike, within every bound.

#include "FuzzSupport.h"
#include "platform/MidiCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file = Fuzz::bytes(data, size);
    const MidiCheck::Walk w = MidiCheck::walk(file);
    FUZZ_CHECK(MidiCheck::playable(file) == w.midi);
    FUZZ_CHECK(w.midi.isEmpty() == (w.refusal != MidiCheck::Refusal::None));
    FUZZ_CHECK(w.events <= MidiCheck::kMaxEvents);
    FUZZ_CHECK(w.busiestSpan <= MidiCheck::kMaxEventsInSpan);
    if (w.midi.isEmpty()) return 0;
    FUZZ_CHECK(w.midi.startsWith("MThd"));
    FUZZ_CHECK(w.midi.size() <= file.size());
    FUZZ_CHECK(w.mostSounding <= MidiCheck::kMaxSounding);
    FUZZ_CHECK(w.tracks > 0 && w.lengthMicros > 0);
    // The synthesizer reads what it gets as the walk did.
    const MidiCheck::Walk again = MidiCheck::walk(w.midi);
    FUZZ_CHECK(again.midi == w.midi);
    FUZZ_CHECK(again.tracks == w.tracks && again.events == w.events);
    FUZZ_CHECK(again.busiestSpan == w.busiestSpan && again.mostSounding == w.mostSounding);
    FUZZ_CHECK(again.lengthMicros == w.lengthMicros);
    return 0;
}
