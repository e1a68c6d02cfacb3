/*
 * Works out what DragIt's extra-information window loads for one item. pictures maps the subject
 * and chapter captions to a row of relative picture paths and flags, infoFile maps them to the
 * text file's path, and readInfo reads that file from disk into display text plus a source line.
 * itemWord and partner supply the word those paths are built from. The frame functions build,
 * count and step through an item's animation frames, with frame 1 being the item's own picture.
 * Disk is touched only by the enlargement check, the read and the frame listing.
 */
#include "dragit/InfoRules.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

#include <QUrl>

namespace DragItInfo {
namespace {
const QString kElektro = QStringLiteral("Elektro");
const QString kPneumatiek = QStringLiteral("Pneumatiek");
const QString kTechnologie = QStringLiteral("Technologie");
const QString kBmp = QStringLiteral(".BMP");

// Every picture is looked up as <folder><word><ext>, with .BMP unless another extension is given.
QString file(const QString& folder, const QString& word, const QString& ext = kBmp) {
    return ContentTree::chapterFile(folder, word + ext);
}

// An information file is a few lines of text; a larger one is not one of ours.
constexpr qint64 kInfoLimit = 256 * 1024;
} // namespace

QString itemWord(const QString& omschrijving, const QString& caption, const QString& tag) {
    return omschrijving == kElektro ? caption : tag;
}

// Pairs a plain quantity word with its "Cartoon " form in both directions: "Stroom" gives "Cartoon
// Stroom" and "Cartoon Stroom" gives "Stroom". Anything else, such as "Cartoon Licht", gives
// empty; the match is exact, case included.
QString partner(const QString& caption) {
    static const QStringList words = {QStringLiteral("Spanning"), QStringLiteral("Stroom"),
                                      QStringLiteral("Weerstand"), QStringLiteral("Vermogen")};
    const QString cartoon = QStringLiteral("Cartoon ");
    if (words.contains(caption)) return cartoon + caption;
    if (caption.startsWith(cartoon) && words.contains(caption.mid(cartoon.size())))
        return caption.mid(cartoon.size());
    return {};
}

Pictures pictures(const QString& omschrijving, const QString& formule, const QString& onderdelenMap,
                  const QString& word) {
    Pictures p;
    const QString own = file(onderdelenMap, word);
    // Elektro chapters not named here leave every field empty, so nothing is tested and the large
    // picture stays unchanged.
    if (omschrijving == kElektro) {
        if (formule == QLatin1String("Symbolen Installatie")) {
            // In Symbolen Installatie the test and the large picture come from Schakelmateriaal,
            // and the item's own picture becomes the symbol.
            p.test = file(QStringLiteral("Elektro\\Schakelmateriaal\\"), word);
            p.show = p.test;
            p.symbol = {own};
        } else if (formule == QLatin1String("Schakelmateriaal")) {
            p.show = own;
            // There are two candidates in order; the first that exists becomes the small picture.
            p.symbol = {file(QStringLiteral("Elektro\\Symbolen Installatie\\"), word),
                        file(QStringLiteral("Elektro\\Afbeeldingen\\"), word)};
        } else if (formule == QLatin1String("Symbolen Stroomkring")) {
            p.test = file(QStringLiteral("Elektro\\Afbeeldingen\\"), word);
            p.show = p.test;
            p.symbol = {own};
            p.symbolWhateverTest = true;
            p.countsFrames = true;
        } else if (formule == QLatin1String("Elektronica")) {
            p.show = own;
        } else if (formule == QLatin1String("U = I x R") || formule == QLatin1String("P = U x I")) {
            p.show = own;
            const QString other = partner(word);
            if (!other.isEmpty())
                p.symbol = {file(QStringLiteral("Elektro\\") + formule + QLatin1Char('\\'), other)};
        } else if (formule == QLatin1String("Symbolen Elektronica")) {
            p.show = file(QStringLiteral("Elektro\\Elektronica\\"), word);
            p.symbol = {own};
        }
    } else if (omschrijving == kPneumatiek) {
        // The two Pneumatiek chapters mirror each other, each taking its symbol or test picture
        // from the other chapter's folder.
        if (formule == QLatin1String("Symbolen 01")) {
            p.test = file(QStringLiteral("Pneumatiek\\Onderdelen Basis\\"), word);
            p.show = own;
            p.symbol = {p.test};
            p.countsFrames = true;
            p.swapCaptions = true;
        } else if (formule == QLatin1String("Onderdelen Basis")) {
            p.test = own;
            p.show = own;
            p.symbol = {file(QStringLiteral("Pneumatiek\\Symbolen 01\\"), word)};
            p.countsFrames = true;
        }
    } else if (omschrijving == kTechnologie) {
        // In Technologie the window does not open when the item's own picture is missing, because
        // alwaysShown is false.
        p.test = own;
        p.show = file(QStringLiteral("Technologie\\Afbeeldingen\\"), word);
        p.symbol = {own};
        p.alwaysShown = false;
    } else {
        p.test = own;
        // Other subjects prefer a .jpg enlargement beside the .BMP, but only when it exists on
        // disk.
        const QString enlargement = file(onderdelenMap, word, QStringLiteral(".jpg"));
        p.show = Platform::content().exists(enlargement) ? enlargement : own;
        p.symbol = {own};
        p.alwaysShown = false;
    }
    return p;
}

QString infoFile(const QString& omschrijving, const QString& formule, const QString& onderdelenMap,
                 const QString& word) {
    const QString name = word + QStringLiteral(".txt");
    if (formule == QLatin1String("F = m x a"))
        return ContentTree::chapterFile(QStringLiteral("Nask\\") + formule + QLatin1Char('\\'), name);
    if (omschrijving == kElektro)
        return ContentTree::chapterFile(kElektro + QLatin1Char('\\') + formule + QLatin1Char('\\'), name);
    if (omschrijving == QLatin1String("Engels")) return ContentTree::chapterFile(onderdelenMap, name);
    return ContentTree::chapterFile(omschrijving + QLatin1Char('\\') + formule + QLatin1Char('\\'), name);
}

Info readInfo(const QString& absolutePath) {
    Info info;
    // At most kInfoLimit bytes are read; an empty optional from readHead gives the fixed text with
    // no source.
    const std::optional<QByteArray> bytes = TextFile::readHead(absolutePath, kInfoLimit);
    if (!bytes) {
        info.text = kNoInfo;
        return info;
    }
    TextFields fields(TextFields::decode(*bytes));
    const QString bron = QStringLiteral("Bron: ");
    while (!fields.atEnd()) {
        const QString field = fields.next();
        // Any field that holds "Bron: " anywhere sets the source, and a later one overwrites an
        // earlier one.
        if (field.contains(bron)) {
            // mid(6) drops the first six characters, the length of "Bron: ".
            info.source = field.mid(6);
            info.sourceOpens = isWebAddress(info.source);
        }
        // Every field, the source line included, is shown, each followed by CR LF.
        info.text += field + QStringLiteral("\r\n");
    }
    return info;
}

bool isWebAddress(const QString& address) {
    // StrictMode leaves a malformed address invalid instead of correcting it. The scheme is
    // compared lower-cased, so an upper-case "HTTP" passes, while a bare host name without a
    // scheme has an empty scheme and fails.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

FrameBox frameBox(const QString& formule) {
    if (formule == QLatin1String("Symbolen Stroomkring")) return FrameBox::Symbool;
    // The parts of "Onderdelen Basis" step through their frames in the large box, as
    // their symbols in "Symbolen 01" do.
    if (formule == QLatin1String("Symbolen 01") || formule == QLatin1String("Onderdelen Basis"))
        return FrameBox::Show;
    return FrameBox::None;
}

QString frameFile(const QString& onderdelenMap, const QString& word, int frame) {
    // Frame 1 and below give the item's own picture; frame 3 of "Relais" gives "Animatie\Relais
    // 03.BMP", with the number padded to two digits.
    if (frame <= 1) return file(onderdelenMap, word);
    return ContentTree::chapterFile(onderdelenMap,
                                    QStringLiteral("Animatie\\") + word + QLatin1Char(' ') +
                                        QStringLiteral("%1").arg(frame, 2, 10, QLatin1Char('0')) + kBmp);
}

int frameFileCount(const QString& onderdelenMap, const QString& word) {
    return int(Platform::content()
                   .list(ContentTree::chapterFile(onderdelenMap, QStringLiteral("Animatie\\")),
                         word + QStringLiteral(" ??.BMP"))
                   .size());
}

int nextFrame(int frame, int count) {
    // Wraps around: with a count of 4, frame 4 goes to 1 and frame 1 goes to 2.
    return frame >= count ? 1 : frame + 1;
}

int previousFrame(int frame, int count) {
    // Frame 1 and below go back to count, so with a count of 4 frame 1 goes to 4.
    return frame <= 1 ? count : frame - 1;
}

} // namespace DragItInfo
