// Metafiles as the screens load them: through the picture loader, which tells a metafile
// from its bytes and hands it, within its own bounds, to our record pass and the
// library's player drawing through our device layer.

#include "FuzzSupport.h"
#include "frame/toolkit/Pictures.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/MetafileRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::guiApplication();
    const QByteArray input = Fuzz::bytes(data, size);
    // The other kinds of picture have a target of their own.
    if (!Metafile::looksLike(input)) return 0;

    // Only a whole metafile passes the record pass, and what passes is whole again: the
    // header counts the records as they now are.
    const std::optional<MetafileRecords::Prepared> prepared = MetafileRecords::prepare(input);
    if (prepared) {
        FUZZ_CHECK(Metafile::isComplete(input));
        FUZZ_CHECK(Metafile::isComplete(prepared->bytes));
    }

    const QString path = Fuzz::writeScratch(QStringLiteral("Symbool.wmf"), input);
    // The loader keeps what it decoded by the file's time of change, which a file
    // written again within the same millisecond keeps.
    Pictures::clearCache();
    // At its own size on a see-through ground, as most screens load a picture, and into
    // a board's box on white: a whole picture of that size, or none, at once or later.
    const QImage own = Fuzz::whenCome([&path](QObject* context, Pictures::Arrived arrived) {
        return Pictures::imageAt(path, {}, Qt::transparent, context, std::move(arrived));
    });
    FUZZ_CHECK(own.isNull() || (prepared && qint64(own.width()) * own.height() * 4 <= 48 * 1024 * 1024));
    const QImage boxed = Fuzz::whenCome([&path](QObject* context, Pictures::Arrived arrived) {
        return Pictures::imageAt(path, QSize(160, 120), Qt::white, context, std::move(arrived));
    });
    FUZZ_CHECK(boxed.isNull() || (prepared && boxed.size() == QSize(160, 120)));
    return 0;
}
