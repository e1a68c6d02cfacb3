#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// GotIt's game rules apart from any window: the colours of a part's score, the speed
// and the glove's pace, the sizes and targets of a game, the question's ten seconds,
// the countdown, the glove's pictures and the clocks of the side panel.
namespace GotItRules {

// Colours as 0x00BBGGRR.
constexpr quint32 kGreen = 0x0000FF00;  // RGB(0, 255, 0)
constexpr quint32 kPurple = 0x007D007D; // RGB(125, 0, 125)
constexpr quint32 kRed = 0x000000FF;    // RGB(255, 0, 0)
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kButtonFace = 0x8000000F;

// The score every part must reach (BenodigdeScore).
constexpr int kBenodigdeScore = 3;

// A part's score colour after a right touch raised it to v: green on the way, purple
// once it is done, button face at 0, red below.
quint32 colourAfterRight(int v, int benodigdeScore);
// A target's score colour after a wrong touch or a time-out lowered it to v.
quint32 colourAfterLoss(int v);

// The speed bar's range; a rise stops at the top.
constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 50;
// The speed after a rise: one more, nothing at the top.
std::optional<int> raisedSpeed(int speed);
// The glove timer's interval at a speed: 500 / speed ms, rounded half to even
// (8 gives 62, 50 gives 10).
int gloveInterval(int speed);
// The glove's pace in practice and after a game, and from the Start button on.
constexpr int kPracticeGloveMs = 100;
constexpr int kGameGloveMs = 500;

// The sprite size a game starts with, by the chapter caption; the Pneumatiek chapters
// then take 125 (pneumatiekSize).
int startSize(const QString& chapterCaption);
std::optional<int> pneumatiekSize(const QString& chapterText);

// The first target is 1 + Random(bound) with this bound for the subject button that is
// on (1..11, 0 none) and the parts loaded; nullopt: no target is drawn (subject 1 or
// none). Natuurkunde and Elektro ask one of the first half of their parts.
std::optional<int> firstTargetBound(int subjectButton, int parts);

// How many parts have their score (scores[0] is part 1).
int doneParts(const QList<int>& scores, int benodigdeScore);

// The next target after a judged touch: a random open part (score below the needed
// one), never the previous target again unless it is the only open part. `random(n)`
// is the field's Random, 0..n. A generator that keeps giving a part that does not
// qualify must not hang the game: after many draws the first open part is taken.
// 0 when no part is open.
template <typename RandomFn>
int nextTarget(const QList<int>& scores, int benodigdeScore, int previous, RandomFn&& random) {
    const int bereik = int(scores.size());
    const int done = doneParts(scores, benodigdeScore);
    if (done >= bereik) return 0;
    const auto fits = [&](int n) {
        return n >= 1 && n <= bereik && scores[n - 1] < benodigdeScore &&
               (n != previous || done + 1 == bereik);
    };
    for (int tries = 0; tries < 1000; ++tries)
        if (const int n = random(bereik - 1) + 1; fits(n)) return n;
    for (int n = 1; n <= bereik; ++n)
        if (fits(n)) return n;
    return 0;
}

// A question lasts ten seconds from the countdown's end; the time bar grows over them.
constexpr qint64 kQuestionMs = 10000;
constexpr int kTimeBarWidth = 112;
bool timedOut(qint64 vraagStartTijd, qint64 now);
int timeBarWidth(qint64 vraagStartTijd, qint64 now);

// A game's time in whole minutes and seconds (truncated: 75.9 s is 1 and 15).
struct MinutesSeconds {
    int minutes = 0;
    int seconds = 0;
};
MinutesSeconds minutesSeconds(qint64 ms);
// Label_GameTijd: "1 m 15 s ".
QString gameTimeCaption(qint64 ms);

// One countdown tick: the caption's number minus one, and what that value does.
enum class CountdownStep {
    SpeakTarget, // 4: the countdown glove and the target's voice
    Wait,        // 3, 2
    NormalGlove, // 1
    Go,          // 0: the start sound, the smiling face, the flash; touches count
};
int countdownValue(const QString& caption);
CountdownStep countdownStep(int value);
constexpr int kCountdownStart = 5;
// Label_Aftellen shows "☺" at the countdown's end: the design's Wingdings character 74.
inline QString smilingFace() {
    return QStringLiteral("\u263A");
}

// The glove's frames 0..11, and the picture of a frame in a set (0 the normal series,
// 1 the countdown's); another set has no picture (empty).
int nextGloveFrame(int frame);
QString gloveFrameFile(int handschoenSet, int frame);

// The glove follows the mouse with its top-left corner; past the right or bottom edge
// it stays 2 pixels inside the field. Nothing clamps it at the left or top.
int gloveFollow(int mouse, int size, int field);

// The frames-per-second label: a sample every second shows the frames drawn since
// the last one (the sampling frame not counted).
class FrameRate {
public:
    // The frame drawn at tick ms; a value when the label shows a new sample.
    std::optional<int> frame(qint64 ms);

private:
    qint64 m_lastSample = 0;
    int m_count = 0;
};

// The field's Random: 0..lNum, from the program's generator.
int Random(int lNum);

} // namespace GotItRules
