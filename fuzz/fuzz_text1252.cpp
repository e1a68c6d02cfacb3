// The Windows-1252 text of the content's files (word lists, information files) and of
// what goes out to the board.

#include "FuzzSupport.h"
#include "platform/Text1252.h"

#include <cstring>

namespace {
// The five bytes the code page leaves undefined: they come in as the C1 control of the
// same number and cannot go out again.
bool undefined(char b) {
    const auto u = static_cast<unsigned char>(b);
    return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = Text1252::decode(input);
    FUZZ_CHECK(text.size() == input.size());
    const QByteArray back = Text1252::encode(text);
    FUZZ_CHECK(back.size() == input.size());
    for (qsizetype i = 0; i < input.size(); ++i)
        FUZZ_CHECK(back[i] == input[i] || (undefined(input[i]) && back[i] == '?'));

    // Any text at all goes out one byte a character.
    QString any(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(any.data(), data, std::size_t(any.size()) * sizeof(QChar));
    FUZZ_CHECK(Text1252::encode(any).size() == any.size());
    return 0;
}
