#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How GotIt answers the glove touching a sprite, apart from any window: what kind of
// touch it is, which word a voice speaks, which picture the side panel shows and which
// sound praises a right answer.
namespace TouchRules {

enum class Touch {
    Practice,   // no game runs
    Locked,     // a game runs but its countdown has not ended: nothing happens
    Right,      // the target was boxed
    Bomb,       // a sprite whose file name holds "Bom": the game ends
    FaultLimit, // a wrong touch with ten faults already made: the game ends
    Wrong,      // any other sprite
};
// `target` is the word the side panel asks for; `fouten` the faults so far.
Touch judge(bool gameOn, bool locked, const QString& target, const QString& woord,
            const QString& bestandsNaam, int fouten);
// More faults than this end the game at the next wrong touch.
constexpr int kMaxFouten = 10;

// The word a practice touch speaks for the subject (VakIndex); nullopt: no voice is
// played. Natuurkunde and Metaal speak the Dutch name, Elektro's one-letter quantities
// a sentence ("U is Spanning"), the demonstration nothing.
std::optional<QString> practiceVoice(int vakIndex, const QString& woord, const QString& nederlandseNaam);
// The word the countdown speaks for the target.
QString countdownVoice(int vakIndex, const QString& woord, const QString& nederlandseNaam);

// The pictures a practice touch may show, in the order they are tried (relative to the
// program's folder): the bomb and glove their own file; a chapter with counterpart
// folders the touched part's counterpart, the first that exists (none: the picture is
// cleared); any other chapter the sprite's own picture.
struct PictureSources {
    QStringList candidates;
    bool mustExist = false; // an absent candidate is skipped
};
PictureSources practicePicture(const QString& bestandsNaam, const QString& onderdelenMap,
                               const QStringList& counterparts);

// The praise for a right answer: Duits and Engels in their own language, otherwise one
// of nine Dutch clips by the draw r in [0, 1), played only when it is there.
struct Praise {
    QString sound;
    bool onlyIfPresent = false;
};
Praise praise(bool duits, bool engels, float r);

} // namespace TouchRules
