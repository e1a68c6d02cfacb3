// A second process on the program's database, for the lock tests.
//
//   store_peer program <db-file>   the program's own store: reads lines from stdin,
//                                  "time <column> <ms>" stores a time for pupil 1A/Peer
//                                  and answers "ok" or "error <text>"; ends at EOF
//   store_peer read <db-file> <column>
//                                  an outside reader with a connection of its own:
//                                  prints the pupil's value of the column, then closes
#include "frame/data/AppSettings.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace {
int outsideRead(const char* path, const char* column) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    const char* key = AppSettings::kDefaultDatabasePassword;
    sqlite3_key(db, key, int(std::strlen(key)));
    sqlite3_busy_timeout(db, 5000);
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

int program(const char* path) {
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = QStringLiteral("Peer");
    try {
        Store::instance().open(QFile::decodeName(path),
                               QString::fromLatin1(AppSettings::kDefaultDatabasePassword));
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
    if (argc == 3 && std::strcmp(argv[1], "program") == 0) return program(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "read") == 0) return outsideRead(argv[2], argv[3]);
    std::fprintf(stderr, "usage: store_peer program <db-file> | read <db-file> <column>\n");
    return 2;
}
