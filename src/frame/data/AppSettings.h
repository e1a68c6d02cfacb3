#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The few settings a school may change, read from "Ovt.ini" beside the program.
// A missing file or key means the built-in default.
struct AppSettings {
    static constexpr const char* kDefaultDatabasePassword = "Q7wxR4k@@p2vb";
    static constexpr const char* kDefaultTeacherCodeSuffix = "Vur";
    static constexpr const char* kDefaultBoardId = "OVA";

    QString databasePassword = QString::fromLatin1(kDefaultDatabasePassword);
    // The program's folder lies on a network share (no write-ahead log there).
    bool databaseOnNetworkShare = false;
    QString teacherCodeSuffix = QString::fromLatin1(kDefaultTeacherCodeSuffix);
    // The three letters the board's sketch puts in its answer to the probe.
    QString boardId = QString::fromLatin1(kDefaultBoardId);
    // Serial ports to probe before the USB serial devices.
    QStringList serialPorts;

    // Reads the file in the program's folder (Platform::content()).
    static AppSettings load();
    // The file's "section/key" (both in lower case) and values. Lines end in CR LF, LF
    // or CR. A line "key = value" gives the whole text after the first "=", blanks
    // around it and one pair of quotes removed; a line that starts with ";" or "#" is a
    // comment.
    static QHash<QString, QString> parseIni(const QString& text);
    static const AppSettings& current();
    static void setCurrent(const AppSettings& s);
    // Reads the file again at the next current() (tests that move the program's folder).
    static void forget();

    // What the teacher reads when the access code would be empty (no password stored
    // and no suffix): nobody logs in as teacher until one of the two is set.
    static QString noTeacherCodeMessage();
};
