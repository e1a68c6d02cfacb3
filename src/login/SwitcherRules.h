#pragma once

#include "frame/state/Settings.h"

#include <QString>
#include <array>

// How the home screen's word switcher chooses its next step, apart from any window.
namespace SwitcherRules {

enum class StepKind {
    None,        // a subject text the switcher does not know: nothing changes
    Plain,       // the next picture of the chapter, right picture empty
    Counterpart, // the next picture, right picture from the counterpart folder
    Triple,      // the next element of a formula chapter's fixed triple
};

// The kind of step for the voice mode and the browser's two texts.
StepKind stepKind(bool voiceMode, const QString& subject, const QString& chapter);

// The position after `position` in the name list (1..25): the next one while it holds a
// name, else back to 1.
int nextPlainPosition(int position, const std::array<QString, Settings::kNameSlots + 1>& names);

// The element a triple step shows after `position` (1..3), or 0 when the position is
// not 0, 1 or 2 (the step then changes nothing). After element 3 the position is 0.
int nextTripleElement(int position);
inline int positionAfterElement(int element) {
    return element == 3 ? 0 : element;
}

// The switcher keeps its position as decimal text; like the original number
// conversion, a text that does not start with a number reads as 0.
int positionFromText(const QString& text);

} // namespace SwitcherRules
