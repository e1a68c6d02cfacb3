/*
 * Pure functions that turn the game's numbers into colours, speeds, sizes, targets, clock texts
 * and glove pictures. The only state kept is FrameRate's sample counter. Several results are
 * rounded through SpriteRules::roundHalfEven, and Random draws from the platform's shared
 * generator.
 */
#include "gotit/GotItRules.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/sprites/SpriteRules.h"
#include "platform/Platform.h"

namespace GotItRules {

// The checks run from low to high. With 3 needed, v = 2 gives green and v = 3 gives purple. A
// negative v is red whatever is needed.
quint32 colourAfterRight(int v, int benodigdeScore) {
    if (v < 0) return kRed;
    if (v == 0) return kButtonFace;
    return v >= benodigdeScore ? kPurple : kGreen;
}

quint32 colourAfterLoss(int v) {
    if (v < 0) return kRed;
    return v == 0 ? kButtonFace : kGreen;
}

// A speed below the range is lifted to the minimum: 0 or -5 gives 1. Speed 49 gives 50, and 50
// gives nullopt.
std::optional<int> raisedSpeed(int speed) {
    if (speed >= kMaxSpeed) return std::nullopt;
    return qMax(kMinSpeed, speed + 1);
}

// Speeds below 1 count as 1, so the interval never exceeds 500 ms and never divides by zero. Speed
// 3 gives 166.67, which rounds to 167.
int gloveInterval(int speed) {
    return SpriteRules::roundHalfEven(500.0 / double(qMax(kMinSpeed, speed)));
}

// Only exact, case-sensitive captions match. Any other caption, including an empty one, gives 74.
int startSize(const QString& chapterCaption) {
    if (chapterCaption == QLatin1String("Symbolen lasnaden")) return 100;
    if (chapterCaption == QLatin1String("Orgaanstelsel")) return 140;
    return 74;
}

std::optional<int> pneumatiekSize(const QString& chapterText) {
    if (chapterText == QLatin1String("Onderdelen Basis") || chapterText == QLatin1String("Symbolen 01"))
        return 125;
    return std::nullopt;
}

std::optional<int> firstTargetBound(int subjectButton, int parts) {
    switch (subjectButton) {
    case 2:
    case 3:
        // Half the parts less one, rounded half to even: 7 parts give 2 (1 to 3).
        return qMax(0, SpriteRules::roundHalfEven(double(parts) / 2.0 - 1.0));
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        // Any of these subjects allows every part: 7 parts give bound 6. With no parts, the bound
        // clamps to 0 instead of going negative.
        return qMax(0, parts - 1);
    default:
        return std::nullopt;
    }
}

int doneParts(const QList<int>& scores, int benodigdeScore) {
    int done = 0;
    for (int s : scores)
        if (s >= benodigdeScore) ++done;
    return done;
}

// The test is strictly later: at exactly 10000 ms after the start, the question has not yet timed
// out.
bool timedOut(qint64 vraagStartTijd, qint64 now) {
    return vraagStartTijd + kQuestionMs < now;
}

// At 5000 ms in, the width is 5000 * 112 / 10000 = 56. Times before the start clamp to 0, and
// times past ten seconds clamp to 112.
int timeBarWidth(qint64 vraagStartTijd, qint64 now) {
    const float w = float(now - vraagStartTijd) * float(kTimeBarWidth) / float(kQuestionMs);
    return qBound(0, SpriteRules::roundHalfEven(double(w)), kTimeBarWidth);
}

MinutesSeconds minutesSeconds(qint64 ms) {
    const qint64 s = qMax<qint64>(0, ms) / 1000;
    const qint64 m = s / 60;
    return MinutesSeconds{int(m), int(s - 60 * m)};
}

QString gameTimeCaption(qint64 ms) {
    const MinutesSeconds t = minutesSeconds(ms);
    return QStringLiteral("%1 m %2 s ").arg(t.minutes).arg(t.seconds);
}

// A caption that is no number, such as the smiling face, counts as 0, so the value becomes -1,
// which countdownStep treats as Wait. A caption of "5" gives 4.
int countdownValue(const QString& caption) {
    bool ok = false;
    const int v = caption.trimmed().toInt(&ok);
    return (ok ? v : 0) - 1;
}

CountdownStep countdownStep(int value) {
    switch (value) {
    case 4:
        return CountdownStep::SpeakTarget;
    case 1:
        return CountdownStep::NormalGlove;
    case 0:
        return CountdownStep::Go;
    default:
        return CountdownStep::Wait;
    }
}

int nextGloveFrame(int frame) {
    return frame < 11 ? frame + 1 : 0;
}

// Frame 7 gives BoksHandSchoen07.bmp in set 0 and BoksHandSchoen007.bmp in set 1. The name is
// passed with an empty chapter to ContentTree::chapterFile.
QString gloveFrameFile(int handschoenSet, int frame) {
    if ((handschoenSet != 0 && handschoenSet != 1) || frame < 0 || frame > 11) return {};
    // Set 0: BoksHandSchoen00 .. 11; set 1: BoksHandSchoen000 .. 011.
    const QString head =
        handschoenSet == 0 ? QStringLiteral("BoksHandSchoen") : QStringLiteral("BoksHandSchoen0");
    return ContentTree::chapterFile(QString(),
                                    head + QStringLiteral("%1.bmp").arg(frame, 2, 10, QLatin1Char('0')));
}

// Mouse 1100 with size 74 in a 1150 field gives a sum of 1174, which passes 1150, so the result is
// 1074. At mouse 1076 the sum equals the field exactly, so 1076 stands.
int gloveFollow(int mouse, int size, int field) {
    return mouse + size > field ? field - size - 2 : mouse;
}

// m_lastSample starts at 0, so the first sample comes on the first frame after 1000 ms. Each
// sample returns the count and restarts it at zero.
std::optional<int> FrameRate::frame(qint64 ms) {
    if (ms > m_lastSample + 1000) {
        const int shown = m_count;
        m_lastSample = ms;
        m_count = 0;
        return shown;
    }
    ++m_count;
    return std::nullopt;
}

int Random(int lNum) {
    return SpriteRules::randomUpTo(lNum, Platform::random().next());
}

} // namespace GotItRules
