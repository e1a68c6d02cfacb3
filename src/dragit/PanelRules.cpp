#include "dragit/PanelRules.h"

#include "dragit/DragItLayout.h"

namespace DragItPanel {

QList<int> switchedSubjects() {
    return {2, 3, 4, 5, 6, 7, 9, 10, 11};
}

QStringList musicList(const QStringList& listed) {
    QStringList out = {kFirstPiece};
    for (const QString& name : listed)
        if (name != kFirstPiece) out << name;
    return out;
}

int musicVolume(int barValue) {
    return barValue * -100;
}

int waveLevel(int barValue) {
    return 63 - barValue;
}

int voiceListIndex(int stemIndex) {
    return stemIndex >= 1 && stemIndex <= 7 ? stemIndex - 1 : -1;
}

QString soundCaption(bool on) {
    return on ? QStringLiteral("AAN") : QStringLiteral("UIT");
}

quint32 soundColour(bool on) {
    return on ? DragItLayout::kGeluidAan : DragItLayout::kGeluidUit;
}

} // namespace DragItPanel
