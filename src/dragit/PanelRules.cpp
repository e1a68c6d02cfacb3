/*
 * Returns a fixed list of nine subject numbers, leaving out 1 and 8.
 */
#include "dragit/PanelRules.h"

namespace DragItPanel {

QList<int> switchedSubjects() {
    return {2, 3, 4, 5, 6, 7, 9, 10, 11};
}

} // namespace DragItPanel
