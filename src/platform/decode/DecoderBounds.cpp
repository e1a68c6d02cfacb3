#include "platform/decode/DecoderBounds.h"

#include "platform/DecodeProtocol.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <malloc.h>

namespace {

// What the decoding of one file may take besides what the decoder holds once it has
// started: the largest picture (48 MB) with its file, the decoder's own buffers (a
// progressive photo keeps every coefficient) and a conversion of the largest sound.
constexpr rlim_t kDecodingBytes = 256ull * 1024 * 1024;

// The heap keeps this much free memory at its top rather than hand it back: the largest
// picture (48 MB) with a decoder's buffers as large again and more.
constexpr int kKeptBytes = 128 * 1024 * 1024;

// Descriptors a request brings besides those the decoder holds once started: its file,
// the room for its result, and a pipe the sanitizers open for a moment. A decoder that
// kept them from one request to the next would soon have none left.
constexpr int kRequestDescriptors = 8;

// The decoder keeps the memory it decoded one file in for the next. Memory handed back
// to the system and taken again costs a page fault for every page touched (some 12,000
// for the largest picture) on every file. The C library maps each block from a size up
// to 32 MB (past which it cannot be told to go) on its own and unmaps it when it is
// freed: here no block is mapped on its own, every one comes from the heap, whose top is
// handed back only when more than kKeptBytes lie free there (after a file that took far
// more than any valid one). RLIMIT_DATA bounds the heap as it bounds mappings. The heap
// still grows by what it needs and little more (M_TOP_PAD stays as it is): what it
// takes beyond that would count against the memory bound. (Under the sanitizers their
// own allocator keeps memory as it sees fit.)
void keepMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

// The decoder's data as the system counts it for its limit, in bytes; 0 when unknown.
rlim_t dataInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// The highest descriptor the decoder holds, and one.
int descriptorsInUse() {
    int highest = 2;
    const QDir::Filters every = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(every))
        highest = std::max(highest, name.toInt());
    return highest + 1;
}

} // namespace

namespace DecoderBounds {

Held measure() {
    keepMemory();
    return {dataInUse(), descriptorsInUse()};
}

void set(const Held& held, std::size_t sinceBytes) {
    // The memory bound is set once the decoder has started, on what it holds then: a
    // bound set before the start would also have to fit what the start itself maps.
    // Under AddressSanitizer what it holds then counts the sanitizer's shadow, some 14 TB
    // reserved and hardly used: the bound is still 256 MB more than at the start.
    const rlim_t data = held.dataBytes + rlim_t(sinceBytes) + kDecodingBytes;
    const rlimit dataLimit{data, data};
    setrlimit(RLIMIT_DATA, &dataLimit);
    const rlim_t descriptors = rlim_t(held.descriptors + kRequestDescriptors);
    const rlimit descriptorLimit{descriptors, descriptors};
    setrlimit(RLIMIT_NOFILE, &descriptorLimit);
    // No result is larger than the largest sound; a file grown past it fails to grow.
    const rlimit fileLimit{rlim_t(DecodeProtocol::kMostWaveBytes) + 4096,
                           rlim_t(DecodeProtocol::kMostWaveBytes) + 4096};
    setrlimit(RLIMIT_FSIZE, &fileLimit);
    // A decoder that crashes leaves no core behind in the program's folder.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

} // namespace DecoderBounds
