#include "frame/data/AppSettings.h"

#include "platform/Platform.h"

#include <QFileInfo>
#include <QSettings>
#include <optional>

namespace {
std::optional<AppSettings>& cached() {
    static std::optional<AppSettings> s;
    return s;
}
} // namespace

AppSettings AppSettings::load() {
    AppSettings s;
    const QString path = Platform::content().resolve(QStringLiteral("Ovt.ini"));
    if (path.isEmpty() || !QFileInfo::exists(path)) return s;
    QSettings ini(path, QSettings::IniFormat);
    s.databasePassword = ini.value(QStringLiteral("Database/Password"), s.databasePassword).toString();
    s.databaseOnNetworkShare = ini.value(QStringLiteral("Database/NetworkShare"), false).toBool();
    s.teacherCodeSuffix = ini.value(QStringLiteral("Teacher/CodeSuffix"), s.teacherCodeSuffix).toString();
    s.boardId = ini.value(QStringLiteral("Board/Identification"), s.boardId).toString();
    const QVariant ports = ini.value(QStringLiteral("Board/SerialPorts"));
    s.serialPorts = ports.typeId() == QMetaType::QStringList
                        ? ports.toStringList()
                        : ports.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& p : s.serialPorts)
        p = p.trimmed();
    return s;
}

const AppSettings& AppSettings::current() {
    if (!cached()) cached() = load();
    return *cached();
}

void AppSettings::setCurrent(const AppSettings& s) {
    cached() = s;
}

void AppSettings::forget() {
    cached().reset();
}
