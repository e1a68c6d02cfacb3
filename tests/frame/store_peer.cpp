// A second process on the program's database, for the lock tests.
//
//   store_peer program <db-file> [share]
//                                  the program's own store (on a network share with
//                                  "share"): reads lines from stdin, "time <column> <ms>"
//                                  stores a time for pupil 1A/Peer and answers "ok" or
//                                  "error <text>"; ends at EOF
//   store_peer read <db-file> <column>
//                                  an outside reader with a connection of its own:
//                                  prints the pupil's value of the column, then closes
//   store_peer hold <db-file> <seconds> [journal-mode]
//                                  an outside reader, as a backup is: turns the file to
//                                  the journal mode first if one is named, opens a read
//                                  transaction and prints "holding"; at a line on stdin
//                                  or EOF it ends the transaction and prints "released",
//                                  after the seconds it does so and prints "time up";
//                                  then it closes
#include "frame/data/AppSettings.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {
sqlite3* outsideConnection(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    const char* key = AppSettings::kDefaultDatabasePassword;
    sqlite3_key(db, key, int(std::strlen(key)));
    sqlite3_busy_timeout(db, 5000);
    return db;
}

int outsideRead(const char* path, const char* column) {
    sqlite3* db = outsideConnection(path);
    if (!db) return 2;
    const std::string sql =
        std::string("SELECT \"") + column + "\" FROM leerlingen WHERE klas = '1A' AND naam = 'Peer'";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        std::printf("%s\n", sqlite3_column_type(st, 0) == SQLITE_NULL
                                ? "NULL"
                                : reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        std::printf("error %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    // The last connection to close checkpoints the log and deletes it and its index,
    // unless another process still holds its lock on them.
    sqlite3_close(db);
    return rc == SQLITE_ROW ? 0 : 1;
}

int hold(const char* path, int seconds, const char* journalMode) {
    sqlite3* db = outsideConnection(path);
    if (!db) return 2;
    const auto run = [db](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    if (journalMode && !run(std::string("PRAGMA journal_mode=") + journalMode)) {
        std::printf("error %s\n", sqlite3_errmsg(db));
        return 1;
    }
    if (!run("BEGIN") || !run("SELECT count(*) FROM leerlingen")) {
        std::printf("error %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const bool asked = ::poll(&in, 1, seconds * 1000) > 0;
    run("COMMIT");
    std::printf(asked ? "released\n" : "time up\n");
    std::fflush(stdout);
    sqlite3_close(db);
    return 0;
}

int program(const char* path, bool onNetworkShare) {
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = QStringLiteral("Peer");
    try {
        Store::instance().open(QFile::decodeName(path),
                               QString::fromLatin1(AppSettings::kDefaultDatabasePassword), onNetworkShare);
    } catch (const StoreError& e) {
        std::printf("error %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    std::string word, column;
    long long ms = 0;
    while (std::cin >> word >> column >> ms) {
        try {
            const bool stored = Leerlingen::SchrijfTijd(QString::fromStdString(column), ms,
                                                        Leerlingen::TijdRegel::Overschrijf);
            std::printf(stored ? "ok\n" : "error no row\n");
        } catch (const StoreError& e) {
            std::printf("error %s\n", qPrintable(e.message().simplified()));
        }
        std::fflush(stdout);
    }
    Store::instance().close();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "program") == 0)
        return program(argv[2], argc == 4 && std::strcmp(argv[3], "share") == 0);
    if (argc == 4 && std::strcmp(argv[1], "read") == 0) return outsideRead(argv[2], argv[3]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "hold") == 0)
        return hold(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr, "usage: store_peer program <db-file> [share] | read <db-file> <column> | "
                         "hold <db-file> <seconds> [journal-mode]\n");
    return 2;
}
