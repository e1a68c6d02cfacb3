#include "frame/services/GamePanel.h"

namespace GamePanel {

QStringList musicList(const QString& firstPiece, const QStringList& listed) {
    QStringList out{firstPiece};
    for (const QString& name : listed)
        if (name != firstPiece) out << name;
    return out;
}

QString soundCaption(bool on) {
    return on ? QStringLiteral("AAN") : QStringLiteral("UIT");
}

} // namespace GamePanel
