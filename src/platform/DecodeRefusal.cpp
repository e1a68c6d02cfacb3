/*
 * Turns a decoder's answer without a result into the words that follow a file's path in one log
 * line. sentence picks the thing asked for from the kind of request and the reason from the
 * answer's status. otherKind names a file of another kind from a fixed table, wording it one way
 * for a sound, another for something that is no picture at all, and a third for a picture of a
 * kind that is not shown.
 */
#include "platform/DecodeRefusal.h"

using DecodeProtocol::FileKind;
using DecodeProtocol::Kind;
using DecodeProtocol::Status;

namespace {

// What a file of another kind is, as the log names it, and whether it is a picture at all.
struct Named {
    FileKind kind;
    const char* name;
    bool picture;
};
// Empty and Unknown have no entry: Empty is handled before the table, and Unknown, like any
// unlisted number from the decoder, falls through to the general wording.
constexpr Named kNames[] = {
    {FileKind::WebP, "a WebP picture", true},
    {FileKind::Heic, "a HEIC picture", true},
    {FileKind::Avif, "an AVIF picture", true},
    {FileKind::Tiff, "a TIFF picture", true},
    {FileKind::Svg, "an SVG drawing", true},
    {FileKind::Text, "text", false},
    {FileKind::Psd, "a Photoshop (PSD) picture", true},
    {FileKind::Jpeg2000, "a JPEG 2000 picture", true},
    {FileKind::JpegXl, "a JPEG XL picture", true},
    {FileKind::Emf, "an EMF drawing", true},
    {FileKind::Pdf, "a PDF document", false},
};

QString otherKind(std::uint32_t what, bool sound) {
    if (what == std::uint32_t(FileKind::Empty)) return QStringLiteral("is empty");
    for (const Named& n : kNames) {
        if (std::uint32_t(n.kind) != what) continue;
        const QString name = QString::fromLatin1(n.name);
        // Every known kind asked for as a sound reads "not a sound", even a picture. Asked as a
        // picture, a WebP gives "is a WebP picture, a kind the program does not show" and a PDF
        // gives "is a PDF document, not a picture".
        if (sound) return QStringLiteral("is %1, not a sound").arg(name);
        if (!n.picture) return QStringLiteral("is %1, not a picture").arg(name);
        return QStringLiteral("is %1, a kind the program does not show").arg(name);
    }
    return sound ? QStringLiteral("is of a kind the program does not play")
                 : QStringLiteral("is of a kind the program does not show");
}

} // namespace

namespace DecodeRefusal {

QString sentence(const QString& path, Kind asked, const DecodeProtocol::Message& answer) {
    const bool sound = asked == Kind::Wave;
    const QString thing = sound                  ? QStringLiteral("sound")
                          : asked == Kind::Frame ? QStringLiteral("animation")
                                                 : QStringLiteral("picture");
    QString why;
    // The code is cast without a check, so a status number outside the enum reaches the default
    // wording.
    switch (Status(answer.code)) {
    case Status::Decoded:
        return {};
    case Status::Unreadable:
        why = QStringLiteral("is damaged or cut short, or no %1 the program knows").arg(thing);
        break;
    case Status::OtherKind:
        why = otherKind(answer.what, sound);
        break;
    case Status::TooLarge:
        if (sound)
            why = QStringLiteral("is longer than any sound may be");
        else if (answer.width > 0 && answer.height > 0)
            why = QStringLiteral("is %1 x %2 pixels, more than any picture may be")
                      .arg(answer.width)
                      .arg(answer.height);
        else
            why = QStringLiteral("is larger than any picture may be");
        break;
    default:
        why = QStringLiteral("could not be decoded");
        break;
    }
    return path + QLatin1Char(' ') + why;
}

} // namespace DecodeRefusal
