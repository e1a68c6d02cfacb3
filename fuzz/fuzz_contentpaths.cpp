// Paths into the content tree as the content writes them: a chapter folder and the
// names built from a word list's words, matched without regard to case, and the
// wildcard patterns the screens list a folder with. The input is a path, and after its
// first line end a pattern.

#include "FuzzSupport.h"
#include "frame/catalogue/ContentTree.h"
#include "platform/ContentPaths.h"

#include <QDir>
#include <QFile>

namespace {

// A small tree with the shapes that matter: names that differ only in case, names with
// blanks and wildcard-like characters, folders and files.
QString tree() {
    static const QString root = [] {
        const QString r = Fuzz::scratchFolder() + QStringLiteral("/programma");
        const QStringList files = {
            QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/Hond.bmp"),
            QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/hond.BMP"),
            QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/Nederlands.txt"),
            QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/Animatie/Hond 02.BMP"),
            QStringLiteral("Afbeeldingen/DirectX/Elektro/U = I x R/Stroom.bmp"),
            QStringLiteral("Afbeeldingen/DirectX/Elektro/U = I x R/Cartoon Stroom.bmp"),
            QStringLiteral("Afbeeldingen/DirectX/Vreemd/ster*.bmp"),
            QStringLiteral("Afbeeldingen/DirectX/Vreemd/vraag?.bmp"),
            QStringLiteral("Geluiden/Stemmen/Engels/Standaard/Narrator/Hond.wav"),
            QStringLiteral("Ovt.ini"),
        };
        for (const QString& f : files) {
            const QString path = r + QLatin1Char('/') + f;
            QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
            QFile(path).open(QIODevice::WriteOnly);
        }
        return r;
    }();
    return root;
}

// Where a path may lead: the program's folder or below it, one component a component.
void checkInside(const QString& root, const QString& relative, const QString& resolved) {
    QStringList parts;
    const bool allowed = ContentPaths::splitPath(relative, parts);
    FUZZ_CHECK(allowed == !resolved.isEmpty());
    if (!allowed) return;
    for (const QString& p : parts)
        FUZZ_CHECK(!p.isEmpty() && p != QLatin1String(".") && p != QLatin1String("..") &&
                   !p.contains(QLatin1Char('/')) && !p.contains(QLatin1Char('\\')));
    if (parts.isEmpty()) {
        FUZZ_CHECK(resolved == root);
        return;
    }
    FUZZ_CHECK(resolved.startsWith(root + QLatin1Char('/')));
    FUZZ_CHECK(resolved.mid(root.size() + 1).split(QLatin1Char('/')).size() == parts.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(Fuzz::bytes(data, size));
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString path = cut < 0 ? input : input.left(cut);
    const QString pattern = cut < 0 ? QStringLiteral("*.bmp") : input.mid(cut + 1);

    const QString root = tree();
    const ContentPaths content(root);
    checkInside(root, path, content.resolve(path));
    content.exists(path);
    content.isFolder(path);

    // A listing holds only names that match, in the program's one order.
    const QStringList listed = content.list(path, pattern);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        FUZZ_CHECK(ContentPaths::wildcardMatch(pattern, listed[i]));
        if (i > 0) FUZZ_CHECK(ContentPaths::nameLess(listed[i - 1], listed[i]));
    }

    // A word from a word list becomes a file name in a chapter folder and the path of
    // its spoken name, as the screens build them; neither leads out of the program's
    // folder, and asking whether the voice is there is as safe.
    const QString chapterFile = ContentTree::chapterFile(path, pattern + QStringLiteral(".BMP"));
    checkInside(root, chapterFile, content.resolve(chapterFile));
    const QString voice = ContentTree::wordVoice(path, QStringLiteral("Narrator"), pattern);
    checkInside(root, voice, content.resolve(voice));
    content.exists(voice);

    // A name, wildcards and all, always matches itself.
    FUZZ_CHECK(ContentPaths::wildcardMatch(path, path));
    return 0;
}
