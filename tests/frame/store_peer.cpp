// A second process on the program's database, for the tests of locks and of the database's files.
//
//   store_peer program <db-file> [share]
//                                  the program's own store (on a network share with
//                                  "share"): prints "open" or "error <text>", then reads
//                                  lines from stdin and answers each with "ok" or
//                                  "error <text>"; ends at EOF.
//                                    time <column> <ms>   stores a time for pupil 1A/Peer
//                                    paste <count>        the teacher's paste of a list of
//                                                         that many new pupils of class 2B
//   store_peer full-disk <db-file> [share]
//                                  the same, with the file's folder on a disk that is full
//                                  from the start: a small file system of its own, in a
//                                  mount namespace of this process only, holding a copy of
//                                  the file and a filler that takes the rest of the room.
//                                  Prints "skip <why>" when this machine cannot make one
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
#include "teacher/LeerlingBeheer.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sched.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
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

// One line of the program's commands; the answer.
std::string perform(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    try {
        if (word == "time") {
            std::string column;
            long long ms = 0;
            if (!(words >> column >> ms)) return "error bad command";
            return Leerlingen::SchrijfTijd(QString::fromStdString(column), ms,
                                           Leerlingen::TijdRegel::Overschrijf)
                       ? "ok"
                       : "error no row";
        }
        if (word == "paste") {
            int count = 0;
            if (!(words >> count) || count <= 0) return "error bad command";
            QList<QPair<QString, QString>> lijst;
            for (int i = 0; i < count; ++i)
                lijst.append(
                    {QStringLiteral("2B"), QStringLiteral("Plak %1").arg(i, 6, 10, QLatin1Char('0'))});
            const QVector<bool> toegevoegd =
                LeerlingBeheer::voegLijstToe(lijst, LeerlingBeheer::kSchooljaarGeplakt);
            return toegevoegd.count(true) == count ? "ok" : "error not all added";
        }
    } catch (const StoreError& e) {
        return "error " + e.message().simplified().toStdString();
    }
    return "error bad command";
}

int program(const char* path, bool onNetworkShare) {
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = QStringLiteral("Peer");
    try {
        Store::instance().open(QFile::decodeName(path),
                               QString::fromLatin1(AppSettings::kDefaultDatabasePassword), onNetworkShare);
    } catch (const StoreError& e) {
        std::printf("error %s\n", qPrintable(e.message().simplified()));
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%s\n", perform(line).c_str());
        std::fflush(stdout);
    }
    Store::instance().close();
    return 0;
}

bool writeAll(const std::string& file, const QByteArray& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && written;
}

// Writes to the file until the file system has no room left: whole pages first, then
// single bytes into the last page.
bool fillUp(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const std::string page(4096, 'x');
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    while (::write(fd, page.data(), 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// A mount namespace of this process only, as root or in a user namespace of its own.
std::string ownMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        if (!writeAll("/proc/self/setgroups", "deny") ||
            !writeAll("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
            !writeAll("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
            return std::string("no user namespace: ") + std::strerror(errno);
    }
    // What is mounted from here on stays in this process's view.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts not private: ") + std::strerror(errno);
    return {};
}

int programOnFullDisk(const char* path, bool onNetworkShare) {
    QFile source(QFile::decodeName(path));
    if (!source.open(QIODevice::ReadOnly)) {
        std::printf("error cannot read %s\n", path);
        return 1;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    const std::string folder = QFile::encodeName(QFileInfo(source).absolutePath()).toStdString();
    std::string why = ownMountNamespace();
    // Room for the file and a little more, which the filler then takes.
    const std::string size = "size=" + std::to_string((bytes.size() / 4096 + 8) * 4096);
    if (why.empty() && ::mount("ovanta-full", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
        why = std::string("no tmpfs: ") + std::strerror(errno);
    if (!why.empty()) {
        std::printf("skip %s\n", why.c_str());
        return 0;
    }
    if (!writeAll(path, bytes) || !fillUp(folder + "/vulling")) {
        std::printf("error cannot fill the disk\n");
        return 1;
    }
    return program(path, onNetworkShare);
}
} // namespace

int main(int argc, char** argv) {
    const bool share = argc == 4 && std::strcmp(argv[3], "share") == 0;
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "program") == 0) return program(argv[2], share);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "full-disk") == 0)
        return programOnFullDisk(argv[2], share);
    if (argc == 4 && std::strcmp(argv[1], "read") == 0) return outsideRead(argv[2], argv[3]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "hold") == 0)
        return hold(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr, "usage: store_peer program|full-disk <db-file> [share] | read <db-file> <column> | "
                         "hold <db-file> <seconds> [journal-mode]\n");
    return 2;
}
