// The one picture loader, with a file of any content where the content tree has a
// picture, loaded by its content name as the screens load it: it tells BMP, JPG, GIF,
// ICO, PNG and WMF from the bytes, whatever the file is called, has them decoded in the
// decoder process, bounded there, and gives a whole picture or none.

#include "FuzzSupport.h"
#include "frame/toolkit/Pictures.h"
#include "platform/Platform.h"
#include "platform/decode/Metafile.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folder = [] {
        Fuzz::guiApplication();
        Platform::setProgramFolder(Fuzz::scratchFolder());
        return QDir(Fuzz::scratchFolder()).mkpath(QStringLiteral("Afbeeldingen"));
    }();
    FUZZ_CHECK(folder);
    const QByteArray input = Fuzz::bytes(data, size);
    Fuzz::writeScratch(QStringLiteral("Afbeeldingen/Afbeelding.bmp"), input);
    // The loader keeps what it decoded by the file's time of change, which a file
    // written again within the same millisecond keeps.
    Pictures::clearCache();

    // As most screens load it: by its name in the content's own spelling, at its own size.
    // What comes back from the decoder process, at once or later, is none or a whole
    // picture.
    const QImage own = Fuzz::whenCome([](QObject* context, Pictures::Arrived arrived) {
        return Pictures::image(QStringLiteral("AFBEELDINGEN\\afbeelding.BMP"), {}, Qt::transparent, context,
                               std::move(arrived));
    });
    FUZZ_CHECK(Fuzz::wholePicture(own));

    // As a board loads a metafile symbol: drawn into its box on white. Other kinds ignore
    // the box, so only a metafile is worth the second decode.
    if (Metafile::looksLike(input)) {
        const QImage boxed = Fuzz::whenCome([](QObject* context, Pictures::Arrived arrived) {
            return Pictures::image(QStringLiteral("Afbeeldingen/Afbeelding.bmp"), QSize(160, 120), Qt::white,
                                   context, std::move(arrived));
        });
        FUZZ_CHECK(Fuzz::wholePicture(boxed) && (boxed.isNull() || boxed.size() == QSize(160, 120)));
    }
    return 0;
}
