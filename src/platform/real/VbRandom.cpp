/*
 * Steps a 24-bit state and turns it into a float in [0, 1); randomize reseeds that state from the
 * wall clock mixed with a monotonic timer reading.
 */
#include "platform/real/VbRandom.h"

#include <QDateTime>
#include <QElapsedTimer>

float VbRandom::next() {
    m_state = (m_state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // 16777216 is 2^24, so the largest state gives just under 1 and a float's 24-bit mantissa
    // holds every result exactly.
    return static_cast<float>(m_state) / 16777216.0f;
}

void VbRandom::randomize() {
    QElapsedTimer t;
    t.start();
    const quint64 mix = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) ^
                        (static_cast<quint64>(t.msecsSinceReference()) << 7);
    // Folds bits 24 and up back onto the low 24, so none of the clocks' higher bits are simply
    // dropped.
    m_state = static_cast<quint32>((mix ^ (mix >> 24) ^ (mix >> 48)) & 0xFFFFFFu);
}
