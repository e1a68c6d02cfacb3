#include "frame/data/AppSettings.h"

#include "platform/Platform.h"
#include "platform/Text1252.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>
#include <optional>

namespace {
// A few settings take a few lines; a larger file is not one an administrator wrote.
constexpr qint64 kIniLimit = 64 * 1024;

std::optional<AppSettings>& cached() {
    static std::optional<AppSettings> s;
    return s;
}

// A value is the whole text after the first "=", blanks around it removed and one
// pair of quotes around it taken off. Nothing in it is special: a password may hold
// ",", ";", "#", "=" or quotes of its own.
QString valueOf(const QString& raw) {
    QString v = raw.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Notepad writes UTF-8 (with or without a byte order mark); older editors Windows-1252.
QString decodeIni(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Text1252::decode(bytes) : text;
}
} // namespace

QHash<QString, QString> AppSettings::parseIni(const QString& text) {
    QHash<QString, QString> values;
    QString section;
    // Line ends as any editor writes them: CR LF, LF, or CR alone (an old Mac editor).
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString line : lines.split(QLatin1Char('\n'))) {
        if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        const QString t = line.trimmed();
        // Only a whole line can be a comment.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (key.isEmpty()) continue;
        values.insert(section + QLatin1Char('/') + key, valueOf(line.mid(eq + 1)));
    }
    return values;
}

AppSettings AppSettings::load() {
    AppSettings s;
    const std::optional<QByteArray> bytes =
        TextFile::readHead(Platform::content().resolve(QStringLiteral("Ovt.ini")), kIniLimit);
    if (!bytes) return s;
    const QHash<QString, QString> ini = parseIni(decodeIni(*bytes));
    const auto text = [&](const char* key, QString& into) {
        const auto it = ini.constFind(QLatin1String(key));
        if (it != ini.constEnd()) into = *it;
    };
    // The database is always encrypted: an empty password names none, so the default holds.
    if (const QString pw = ini.value(QStringLiteral("database/password")); !pw.isEmpty())
        s.databasePassword = pw;
    const QString share = ini.value(QStringLiteral("database/networkshare")).toLower();
    s.databaseOnNetworkShare = share == QLatin1String("true") || share == QLatin1String("1") ||
                               share == QLatin1String("yes") || share == QLatin1String("ja");
    // An empty suffix is a choice: the access code is then the stored password alone.
    text("teacher/codesuffix", s.teacherCodeSuffix);
    text("board/identification", s.boardId);
    for (const QString& p :
         ini.value(QStringLiteral("board/serialports")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) s.serialPorts << p.trimmed();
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

QString AppSettings::noTeacherCodeMessage() {
    return QStringLiteral("Er is nog geen docentwachtwoord ingesteld. Zonder wachtwoord kan niemand als "
                          "docent inloggen.\n\nStel het wachtwoord in met het databaseprogramma:\n"
                          "ovanta-db teacher-password \"%1\" --teacher-password WACHTWOORD\n\n"
                          "of zet in Ovt.ini onder [Teacher] een regel CodeSuffix=... met een eigen code.")
        .arg(QDir::toNativeSeparators(Platform::content().resolve(QStringLiteral("DataBase/Ovt.db"))));
}
