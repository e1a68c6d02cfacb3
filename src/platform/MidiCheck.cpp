#include "platform/MidiCheck.h"

QByteArray MidiCheck::playable(const QByteArray& file) {
    if (file.startsWith("MThd")) return file;
    if (file.size() >= 20 && file.startsWith("RIFF") && file.mid(8, 4) == "RMID") return file;
    return {};
}
