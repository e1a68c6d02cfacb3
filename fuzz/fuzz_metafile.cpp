// The metafile renderer alone: our record pass, then the library's player drawing
// through our device layer.

#include "FuzzSupport.h"
#include "platform/Metafile.h"
#include "platform/MetafileRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::guiApplication();
    const QByteArray input = Fuzz::bytes(data, size);

    Metafile::looksLike(input);
    Metafile::naturalSize(input);
    const bool complete = Metafile::isComplete(input);
    const std::optional<MetafileRecords::Prepared> prepared = MetafileRecords::prepare(input);
    // Only a whole metafile passes, and what passes is whole again: the header counts
    // the records as they now are.
    if (prepared) {
        FUZZ_CHECK(complete);
        FUZZ_CHECK(Metafile::isComplete(prepared->bytes));
    }

    // At its own size on a see-through ground, as the loader draws one by default.
    const QImage picture = Metafile::render(input, QSize(), Qt::transparent);
    if (!picture.isNull()) {
        FUZZ_CHECK(prepared.has_value());
        FUZZ_CHECK(picture.width() <= 8192 && picture.height() <= 8192);
    }
    return 0;
}
