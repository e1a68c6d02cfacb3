#pragma once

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
    static const AppSettings& current();
    static void setCurrent(const AppSettings& s);
    // Reads the file again at the next current() (tests that move the program's folder).
    static void forget();
};
