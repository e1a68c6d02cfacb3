// DragIt's information file of an item: its text and the "Bron: " source address, which
// the information window may hand to the web browser.

#include "FuzzSupport.h"
#include "dragit/InfoRules.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = Fuzz::writeScratch(QStringLiteral("Info.txt"), Fuzz::bytes(data, size));
    const DragItInfo::Info info = DragItInfo::readInfo(path);

    // Each field stands on a line of its own; an empty file shows no text at all.
    FUZZ_CHECK(info.text.isEmpty() || info.text.endsWith(QStringLiteral("\r\n")));
    if (!info.source.isEmpty()) FUZZ_CHECK(info.text.contains(QStringLiteral("Bron: ")));
    FUZZ_CHECK(info.sourceOpens == DragItInfo::isWebAddress(info.source));

    // What the window judges a web address, the system service opens as one (it reads
    // the text leniently, as typed in a browser): never a file or another scheme.
    if (info.sourceOpens) {
        const QUrl url = QUrl::fromUserInput(info.source.trimmed());
        FUZZ_CHECK(url.isValid());
        FUZZ_CHECK(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
        FUZZ_CHECK(!url.host().isEmpty());
    }
    return 0;
}
