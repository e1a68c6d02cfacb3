#include "frame/data/Store.h"

#include "frame/data/AppSettings.h"
#include "platform/Platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int g_depth = 0;       // open Database operations (nested ones share the transaction)
quint64 g_session = 0; // changes at every open of the file
int g_busyTimeoutForTests = 0;
// What the current operation has waited so far for other programs, in microseconds: an
// operation waits one busy time in all, however often it meets a lock.
qint64 g_waitedUs = 0;
// Set while a step is tried that may fail without costing the operation its wait.
bool g_noWait = false;

using Cause = StoreError::Cause;

QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// --- What the person at the PC reads

QString damagedText(const QString& path) {
    return QStringLiteral("De database is beschadigd.\n%1\n\n"
                          "Zet een kopie van de database terug: sluit het programma op alle pc's en "
                          "vervang dit bestand door de laatste goede kopie (bijvoorbeeld uit de "
                          "back-up van de school). Tot dan slaat het programma niets op.")
        .arg(shown(path));
}

QString busyText(const QString& path, bool writing) {
    return QStringLiteral("De database is bezet: een ander programma of een andere pc houdt hem langer "
                          "dan %2 seconden vast.\n%1\n\n%3Probeer het over een ogenblik opnieuw. Blijft "
                          "dit gebeuren, sluit dan het programma op de andere pc's.")
        .arg(shown(path))
        .arg((Store::busyTimeout() + 999) / 1000)
        .arg(writing ? QStringLiteral("Er is niets opgeslagen. ") : QString());
}

QString goneText(const QString& path) {
    return QStringLiteral("De database is verdwenen: het bestand is verwijderd of vervangen terwijl het "
                          "programma liep.\n%1\n\nEr is niets opgeslagen. Sluit het programma en start het "
                          "opnieuw. Ontbreekt het bestand dan, zet dan de laatste goede kopie terug "
                          "(bijvoorbeeld uit de back-up van de school).")
        .arg(shown(path));
}

QString logOnShareText(const QString& path) {
    return QStringLiteral(
               "De database op de netwerkmap kan nu niet veilig worden beschreven: een ander "
               "programma of een andere pc houdt hem open met een write-ahead log, en dat werkt "
               "alleen op een eigen schijf.\n%1\n\nEr is niets opgeslagen. Sluit het programma op "
               "de andere pc's (staat daar in Ovt.ini onder [Database] NetworkShare=false, zet het "
               "dan op true) en wacht tot een back-up klaar is; daarna slaat het programma weer "
               "op.")
        .arg(shown(path));
}

QString passwordText(const QString& path) {
    return QStringLiteral("De database kan niet worden geopend:\n%1\n\n"
                          "Het wachtwoord van de database klopt niet, of het bestand is beschadigd. "
                          "Controleer het wachtwoord in Ovt.ini (onder [Database]: Password=...). Klopt "
                          "dat, zet dan een kopie van de database terug.")
        .arg(shown(path));
}

QString ioText(const QString& path, const QString& detail) {
    return QStringLiteral("De database kan niet worden gelezen of geschreven (een fout van de schijf of "
                          "van het netwerk):\n%1\n\n%2\n\nControleer de verbinding met de map van het "
                          "programma en probeer het opnieuw.")
        .arg(shown(path), detail);
}

QString fullText(const QString& path, bool atOpening = false) {
    return QStringLiteral("De schijf met de database is vol:\n%1\n\n%2")
        .arg(shown(path), atOpening
                              ? QStringLiteral("Het programma kan de database niet openen zolang er geen "
                                               "ruimte is. Maak ruimte vrij op deze schijf en start het "
                                               "programma opnieuw.")
                              : QStringLiteral("Er is niets opgeslagen. Maak ruimte vrij op deze schijf."));
}

QString logLostText(const QString& path) {
    return QStringLiteral(
               "Het logbestand van de database is verwijderd of vervangen terwijl het programma "
               "liep:\n%1\n\nEr is niets opgeslagen. Het programma zet het logbestand weer goed "
               "bij de volgende keer dat het iets opslaat, zodra geen ander programma (bijvoorbeeld "
               "een back-up) de database nog open heeft. Verwijder de bestanden naast de database "
               "niet terwijl het programma loopt.")
        .arg(shown(path + QStringLiteral("-wal")));
}

// Why the file cannot be written: the reasons below follow one of these two.
QString notStoredIntro() {
    return QStringLiteral("De resultaten kunnen niet worden opgeslagen: ");
}
QString notOpenedIntro() {
    return QStringLiteral("De database kan niet worden geopend: ");
}

QString readOnlyMediumText(const QString& path) {
    return QStringLiteral("de database staat op een alleen-lezen medium.\n%1\n\n"
                          "Zet de map van het programma op een schijf of netwerkmap waarop geschreven "
                          "kan worden.")
        .arg(shown(path));
}

QString readOnlyFileText(const QString& path) {
    return QStringLiteral("u hebt geen schrijfrechten op het databasebestand.\n%1\n\n"
                          "Laat de beheerder schrijfrechten op dit bestand geven aan alle gebruikers "
                          "van het programma.")
        .arg(shown(path));
}

QString readOnlyFolderText(const QString& folder) {
    return QStringLiteral("u hebt geen schrijfrechten in de map van de database.\n%1\n\n"
                          "Het programma maakt in deze map tijdelijke bestanden naast Ovt.db. Laat de "
                          "beheerder schrijfrechten op deze map geven aan alle gebruikers van het "
                          "programma.")
        .arg(shown(folder));
}

QString foreignFileText(const QString& file) {
    return QStringLiteral("het bestand %1 is achtergebleven van een andere gebruiker en mag door u niet "
                          "worden gewijzigd.\n\nSluit het programma op alle pc's en laat de beheerder "
                          "schrijfrechten op dit bestand geven aan alle gebruikers van het programma. "
                          "Verwijder het bestand niet: er kunnen nog resultaten in staan.")
        .arg(shown(file));
}

// --- Whether the file and what SQLite keeps beside it can be written
//
// Asked of the kernel by name, never by opening: closing any descriptor of a file drops
// every POSIX lock this process holds on it, so a test open of "Ovt.db-shm" beside the
// live connection would silently give up the program's lock on the log's index, and the
// next outside reader would checkpoint and delete the log under the running program.
// AT_EACCESS checks with the file-system identity that SQLite's own opens will use.

// 0 when the file may be written, else the reason (errno).
int writeError(const QString& file) {
    if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0) return 0;
    return errno;
}

// 0 when files can be made in the folder, else the reason (errno).
int folderWriteError(const QString& folder) {
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0) return 0;
    return errno;
}

// Why the database cannot be written, as the person at the PC should read it after one
// of the two intros; empty when it can. The journal or write-ahead log beside the file must be made or
// written too, so a folder without write permission is as bad as a read-only file.
QString whyNotWritable(const QString& path) {
    if (const int e = writeError(path)) return e == EROFS ? readOnlyMediumText(path) : readOnlyFileText(path);
    for (const char* beside : {"-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(beside);
        if (!QFileInfo::exists(file)) continue;
        if (const int e = writeError(file))
            return e == EROFS ? readOnlyMediumText(path) : foreignFileText(file);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (const int e = folderWriteError(folder))
        return e == EROFS ? readOnlyMediumText(path) : readOnlyFolderText(folder);
    return {};
}

// --- Waiting for other programs
//
// SQLite asks again at every lock it meets, and within one operation it meets many: the
// switch of the journal, the write lock, the commit, and with the classic journal every
// time a large operation's pages no longer fit in memory and go to the file. Each would
// wait the whole busy time again, so a paste beside a backup waited as long as the
// backup read. The wait is therefore counted per operation.

void startBusyWait() {
    g_waitedUs = 0;
}

int waitWhileBusy(void*, int attempt) {
    // SQLite's own steps: short at first, so that a lock held for a moment costs little.
    static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 leftUs = qint64(Store::busyTimeout()) * 1000 - g_waitedUs;
    if (g_noWait || leftUs <= 0) return 0;
    const int step = kStepsMs[std::clamp(attempt, 0, int(std::size(kStepsMs)) - 1)];
    QElapsedTimer slept;
    slept.start();
    sqlite3_sleep(int(std::min<qint64>(step, (leftUs + 999) / 1000)));
    g_waitedUs += std::max<qint64>(1, slept.nsecsElapsed() / 1000);
    return 1;
}

// A step tried without waiting: it fails at once where another program holds the file.
struct NoWaiting {
    bool was = g_noWait;
    NoWaiting() { g_noWait = true; }
    ~NoWaiting() { g_noWait = was; }
};

// Whether the connection's last failure was a disk without room (or over its quota).
bool outOfRoom(sqlite3* db) {
    const int e = sqlite3_system_errno(db);
    return e == ENOSPC || e == EDQUOT;
}

// Whether this process has the file open: the kernel's list of the process's descriptors,
// each looked at by name; -1 when the list cannot be read. The file itself is never opened.
int openHere(const struct stat& file) {
    const QString fds = QStringLiteral("/proc/self/fd/");
    const QStringList entries = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (entries.isEmpty()) return -1;
    for (const QString& fd : entries) {
        struct stat st {};
        if (::stat(QFile::encodeName(fds + fd).constData(), &st) == 0 && st.st_dev == file.st_dev &&
            st.st_ino == file.st_ino)
            return 1;
    }
    return 0;
}

// --- Opening

// Opens the file (a path, or a "file:" address with options) and gives it its key.
// Only the program's one thread uses the connection, so no call takes a lock.
int openKeyed(const QByteArray& target, const QString& password, sqlite3** out) {
    *out = nullptr;
    const int rc = sqlite3_open_v2(target.constData(), out,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return rc;
    const QByteArray key = password.toUtf8();
    sqlite3_key(*out, key.constData(), int(key.size()));
    sqlite3_busy_handler(*out, waitWhileBusy, nullptr);
    sqlite3_extended_result_codes(*out, 1);
    return SQLITE_OK;
}

// The first read proves the password: SQLCipher only finds out when it decrypts.
int firstRead(sqlite3* db, int* tables) {
    const auto count = [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        return 0;
    };
    *tables = -1;
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", count, tables, nullptr);
}

// A "file:" address of the path with one option.
QByteArray addressWith(const QString& path, const char* option) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded).toUtf8() +
           '?' + option;
}

void bindValue(sqlite3_stmt* s, int i, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int64(s, i, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

QString columnText(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                             sqlite3_column_bytes(s, i));
}

QVariant columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    default:
        return QVariant(columnText(s, i));
    }
}

// A kept statement is handed back clean, whatever its last use left in it.
struct Used {
    sqlite3_stmt* s;
    ~Used() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
} // namespace

// --- Store

Store& Store::instance() {
    static Store s;
    return s;
}

QString Store::defaultPath() {
    return Platform::content().resolve(QStringLiteral("DataBase/Ovt.db"));
}

QString Store::damagedMessage(const QString& path) {
    return damagedText(path);
}

void Store::setBusyTimeoutForTests(int ms) {
    g_busyTimeoutForTests = ms;
}

int Store::busyTimeout() {
    return g_busyTimeoutForTests > 0 ? g_busyTimeoutForTests : kBusyTimeoutMs;
}

void Store::open(const QString& path, const QString& password, bool onNetworkShare) {
    close();
    startBusyWait();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw StoreError(QStringLiteral("De map van de database ontbreekt:\n%1\n\n"
                                        "Zet de map DataBase met het bestand Ovt.db terug in de map van "
                                        "het programma, of maak een nieuwe database aan met: ovanta-db "
                                        "create \"%2\"")
                             .arg(shown(folder), shown(path)),
                         Cause::Missing);
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("De database is niet gevonden:\n%1\n\n"
                                        "Maak hem aan met: ovanta-db create \"%1\"")
                             .arg(shown(path)),
                         Cause::Missing);
    sqlite3* db = nullptr;
    int rc = openKeyed(QFile::encodeName(path), password, &db);
    int tables = -1;
    if (rc == SQLITE_OK) rc = firstRead(db, &tables);
    QString readOnly;
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
        // The file is there, but what SQLite keeps beside it (the write-ahead log and its
        // index) cannot be made or written. Such a file can still be read, without
        // writing anything beside it, as long as no other program is writing it.
        readOnly = whyNotWritable(path);
        if (!readOnly.isEmpty()) {
            sqlite3_close(db);
            db = nullptr;
            const bool foreignIndex =
                QFileInfo::exists(path + QStringLiteral("-shm")) && writeError(path + QStringLiteral("-shm"));
            const bool log = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
            if (foreignIndex)
                rc = openKeyed(addressWith(path, "readonly_shm=1"), password, &db);
            else if (!log)
                rc = openKeyed(addressWith(path, "immutable=1"), password, &db);
            if (rc == SQLITE_OK) rc = firstRead(db, &tables);
        }
    }
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        const QString detail = db ? lastError(db) : QStringLiteral("onbekende fout");
        // A log opened by an earlier run needs room beside the file for its index.
        const bool full = primary == SQLITE_FULL || (primary == SQLITE_IOERR && db && outOfRoom(db));
        sqlite3_close(db);
        if (full) throw StoreError(fullText(path, true));
        switch (primary) {
        case SQLITE_NOTADB:
            throw StoreError(passwordText(path), Cause::Password);
        case SQLITE_CORRUPT:
            throw StoreError(damagedText(path), Cause::Damaged);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw StoreError(busyText(path, false), Cause::Busy);
        case SQLITE_IOERR:
            if (rc == SQLITE_IOERR_SHORT_READ) throw StoreError(damagedText(path), Cause::Damaged);
            throw StoreError(ioText(path, detail));
        default:
            break;
        }
        if (!readOnly.isEmpty()) {
            // Not even reading works: say why, without the part about storing.
            throw StoreError(notOpenedIntro() + readOnly, Cause::ReadOnly);
        }
        throw StoreError(
            QStringLiteral("De database kan niet worden geopend:\n%1\n\n%2").arg(shown(path), detail));
    }
    // An empty file reads as a database without tables; leave it exactly as it is.
    if (tables <= 0) {
        sqlite3_close(db);
        throw StoreError(QStringLiteral("De database is leeg:\n%1\n\n"
                                        "Maak een nieuwe aan met: ovanta-db create")
                             .arg(shown(path)),
                         Cause::Missing);
    }
    if (readOnly.isEmpty()) readOnly = whyNotWritable(path);
    m_db = db;
    m_path = path;
    m_onNetworkShare = onNetworkShare;
    m_readOnlyMessage = readOnly.isEmpty() ? QString() : notStoredIntro() + readOnly;
    m_damaged = false;
    m_checked = false;
    m_journalHeld = false;
    m_logOnShare = false;
    m_logLost = false;
    // The file is named by the system, not opened beside the connection. SQLite knows
    // the inode of the file it opened: a path that names another one already (replaced
    // between the two looks) makes the file gone from the start.
    struct stat st {};
    m_gone = ::stat(QFile::encodeName(path).constData(), &st) != 0;
    m_fileDevice = m_gone ? 0 : quint64(st.st_dev);
    m_fileInode = m_gone ? 0 : quint64(st.st_ino);
    if (!m_gone) stillThere();
    ++g_session;
    forgetLayout();
}

void Store::close() {
    forgetLayout();
    // When other programs still have the file open, the end of the connection leaves a
    // log that nobody else reads as it is: what it holds goes into the file first.
    startBusyWait();
    if (m_db && logDetached()) foldLog();
    if (m_db) {
        // A scan still alive keeps the connection until it is finalised.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_readOnlyMessage.clear();
    m_damaged = false;
    m_checked = false;
    m_gone = false;
    m_journalHeld = false;
    m_logOnShare = false;
    m_logLost = false;
    g_depth = 0;
    ++g_session;
}

StoreError Store::damagedError() {
    m_damaged = true;
    return StoreError(damagedText(m_path), Cause::Damaged);
}

StoreError Store::goneError() {
    m_gone = true;
    return StoreError(goneText(m_path), Cause::Gone);
}

StoreError Store::logLostError() {
    m_logLost = true;
    return StoreError(logLostText(m_path), Cause::Busy);
}

bool Store::stillThere() {
    if (m_gone || !m_db) return !m_gone;
    // By name, against the device and inode seen at the opening; and SQLite compares
    // the name with the inode of its own descriptor. A path that cannot be looked at for
    // another reason (a network hiccup) decides nothing here: the commit then reports
    // what it meets.
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) m_gone = true;
        return !m_gone;
    }
    int moved = 0;
    if (quint64(st.st_dev) != m_fileDevice || quint64(st.st_ino) != m_fileInode ||
        (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved))
        m_gone = true;
    return !m_gone;
}

StoreError Store::failure(int code, bool writing) {
    const QString detail = m_db ? lastError(m_db) : QString();
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return damagedError();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError(busyText(m_path, writing), Cause::Busy);
    case SQLITE_READONLY:
        // SQLite's own finding: the path no longer names the file it has open.
        if (code == SQLITE_READONLY_DBMOVED) return goneError();
        [[fallthrough]];
    case SQLITE_CANTOPEN: {
        // The file or its folder stopped taking writes during the run.
        if (m_readOnlyMessage.isEmpty())
            if (const QString why = whyNotWritable(m_path); !why.isEmpty())
                m_readOnlyMessage = notStoredIntro() + why;
        if (!m_readOnlyMessage.isEmpty()) return StoreError(m_readOnlyMessage, Cause::ReadOnly);
        break;
    }
    case SQLITE_IOERR:
        if (code == SQLITE_IOERR_SHORT_READ) return damagedError();
        // The log's index grows with the log: on a full disk that fails as an I/O error.
        if (m_db && outOfRoom(m_db)) return StoreError(fullText(m_path));
        return StoreError(ioText(m_path, detail));
    case SQLITE_FULL:
        return StoreError(fullText(m_path));
    default:
        break;
    }
    return StoreError(QStringLiteral("Databasefout: %1\n%2").arg(detail, shown(m_path)));
}

bool Store::mayWrite() const {
    return !m_damaged && !m_gone && m_readOnlyMessage.isEmpty() && !m_logOnShare && !m_logLost;
}

void Store::refuseWriteIfNeeded() {
    if (m_damaged) throw damagedError();
    if (m_gone) throw goneError();
    if (!m_readOnlyMessage.isEmpty()) throw StoreError(m_readOnlyMessage, Cause::ReadOnly);
    // Another program holds the file open in a mode this share cannot carry.
    if (m_logOnShare) throw StoreError(logOnShareText(m_path), Cause::Busy);
    if (m_logLost) throw logLostError();
}

void Store::beforeWriting() {
    if (m_damaged || !m_readOnlyMessage.isEmpty() || !stillThere()) return;
    if (!m_checked) {
        m_checked = true;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const bool sound = rc == SQLITE_ROW && columnText(st, 0) == QLatin1String("ok");
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            m_checked = false;
            StoreError e = failure(rc, false);
            sqlite3_finalize(st);
            throw e;
        }
        sqlite3_finalize(st);
        if (!sound) {
            m_damaged = true;
            return;
        }
    }
    keepLog();
    setUpJournal();
}

void Store::setUpJournal() {
    if (m_journalHeld) return;
    // Only now is the journal chosen, as it changes the file's first page: a run that
    // only reads leaves the file as it found it. Every operation commits; with a
    // write-ahead log a commit is one append instead of several flushes of a rollback
    // journal. A killed program still loses nothing that was committed; only a power
    // cut may cost the last few operations, never the file. A write-ahead log needs
    // shared memory, which a network share cannot give: there the classic journal is
    // used, with every commit flushed.
    //
    // The switch needs the file to itself: a reader (a backup, another PC) makes it
    // fail, and SQLite then answers with the mode that stays. So the answer is read, and
    // the switch is tried again at every operation that may write until it holds. It is
    // tried without waiting, so that the operation keeps its own wait for the reader.
    const int rc = switchJournal(!m_onNetworkShare, &m_journalHeld);
    if (m_journalHeld) {
        // Until then the connection keeps SQLite's own setting: every commit flushed.
        sqlite3_exec(m_db, m_onNetworkShare ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                     nullptr, nullptr, nullptr);
        m_logOnShare = false;
        return;
    }
    // On a local disk the classic journal is safe meanwhile.
    if (!m_onNetworkShare) return;
    // Leaving the log fails only while another connection has the file open: nothing is
    // written until it holds, rather than a log on a share.
    const int primary = rc & 0xff;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        m_logOnShare = true;
        return;
    }
    throw failure(rc, true);
}

void Store::confirmJournal() {
    if (!m_onNetworkShare || !m_journalHeld) return;
    // A connection in the classic journal that finds the file turned to a log (by a
    // program with another setting) at the start of its transaction follows it. What
    // this operation would write stays out, and the switch back is tried at the next.
    if (inLog()) {
        m_journalHeld = false;
        m_logOnShare = true;
    }
}

int Store::switchJournal(bool toLog, bool* held) {
    NoWaiting noWait;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, toLog ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", -1,
                                &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    *held = rc == SQLITE_ROW && columnText(st, 0) == QLatin1String(toLog ? "wal" : "delete");
    sqlite3_finalize(st);
    return rc;
}

bool Store::inLog() {
    sqlite3_stmt* st = nullptr;
    const bool log = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW && columnText(st, 0) == QLatin1String("wal");
    sqlite3_finalize(st);
    return log;
}

bool Store::logDetached() {
    if (!m_db || !inLog()) return false;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        return false;
    // The log is named by the system and compared with the files this process has open:
    // SQLite keeps no identity of its log that could be asked. A path that cannot be
    // looked at for another reason decides nothing here.
    struct stat st {};
    if (::stat(QFile::encodeName(m_path + QStringLiteral("-wal")).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return openHere(st) == 0;
}

bool Store::foldLog() {
    int frames = -1, folded = -1;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_FULL, &frames, &folded);
    return rc == SQLITE_OK && folded == frames;
}

void Store::keepLog() {
    m_logLost = false;
    if (!logDetached()) return;
    // Leaving the log brings all it holds into the file and removes the log and its
    // index; the journal is then set up afresh. That needs the file to itself.
    bool left = false;
    switchJournal(false, &left);
    if (left) {
        m_journalHeld = false;
        return;
    }
    // Another program has the file open: what the log holds goes into the file all the
    // same, and nothing more is written to a log that nobody else reads.
    foldLog();
    m_logLost = true;
}

void Store::exec(const QString& sql, bool writing) {
    if (!m_db) throw StoreError(QStringLiteral("De database is niet geopend."));
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw failure(rc, writing);
}

void Store::forgetLayout() {
    ++m_layoutGeneration;
    m_tables.clear();
    m_columns.clear();
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}

sqlite3_stmt* Store::statement(const QString& sql) {
    if (!m_db) throw StoreError(QStringLiteral("De database is niet geopend."));
    if (sqlite3_stmt* st = m_statements.value(sql)) return st;
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) throw failure(rc, false);
    m_statements.insert(sql, st);
    return st;
}

QString Store::tableName(const QString& name) {
    if (m_tables.isEmpty() && m_db) {
        sqlite3_stmt* st = statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        Used used{st};
        int rc;
        QHash<QString, QString> found;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString t = columnText(st, 0);
            found.insert(t.toLower(), t);
        }
        if (rc != SQLITE_DONE) throw failure(rc, false);
        m_tables = found;
    }
    return m_tables.value(name.toLower());
}

QStringList Store::columns(const QString& table) {
    auto it = m_columns.constFind(table);
    if (it != m_columns.constEnd()) return *it;
    QStringList cols;
    sqlite3_stmt* st = statement(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    Used used{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        cols << columnText(st, 1);
    if (rc != SQLITE_DONE) throw failure(rc, false);
    m_columns.insert(table, cols);
    return cols;
}

QString Store::columnName(const QString& table, const QString& column) {
    for (const QString& c : columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
    throw StoreError(QStringLiteral("De kolom \"%1\" ontbreekt in de tabel \"%2\".").arg(column, table));
}

// --- Database

Database Database::open(Access access) {
    Store& store = Store::instance();
    // The opening of the file starts the first operation's one busy wait.
    if (!store.isOpen()) {
        const QString path = Store::defaultPath();
        store.open(path, AppSettings::current().databasePassword,
                   AppSettings::current().databaseOnNetworkShare);
    } else if (g_depth == 0) {
        startBusyWait();
    }
    // A file that takes no writes still serves the reads of an operation that may
    // write; its first write is refused (Recordset::Update, Delete).
    if (access == Access::Write && g_depth == 0) store.beforeWriting();
    const bool writing = access == Access::Write && store.mayWrite();
    Database d;
    // The outermost operation is the transaction. One that may write takes the write
    // lock at once, so it waits (the busy wait) for another writer to finish instead of
    // failing when it first writes. An inner operation is a savepoint, so it can be
    // undone without undoing the one around it.
    if (g_depth == 0) {
        store.exec(writing ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), writing);
        if (writing) store.confirmJournal();
        d.m_changesAtOpen = sqlite3_total_changes(store.handle());
    } else {
        store.exec(QStringLiteral("SAVEPOINT operation"), writing);
    }
    ++g_depth;
    d.m_open = true;
    d.m_writing = writing;
    d.m_session = g_session;
    d.m_exceptionsAtOpen = std::uncaught_exceptions();
    return d;
}

Database::Database(Database&& other) noexcept
    : m_open(other.m_open), m_writing(other.m_writing), m_session(other.m_session),
      m_exceptionsAtOpen(other.m_exceptionsAtOpen), m_changesAtOpen(other.m_changesAtOpen) {
    other.m_open = false;
}

Database::~Database() {
    if (!m_open) return;
    try {
        // Left by an error before its Close: what it wrote so far is undone, so an
        // operation is stored whole or not at all.
        if (std::uncaught_exceptions() > m_exceptionsAtOpen)
            Abandon();
        else
            Close();
    } catch (const StoreError&) {
        // The commit was refused and undone; nothing more can be done here.
    }
}

void Database::Close() {
    if (!m_open) return;
    m_open = false;
    Store& store = Store::instance();
    // The program's connection went (the end of a run) while this operation was open.
    if (!store.isOpen() || m_session != g_session || g_depth == 0) return;
    if (g_depth > 1) {
        --g_depth;
        store.exec(QStringLiteral("RELEASE operation"), m_writing);
        return;
    }
    g_depth = 0;
    // What is read or written after the operation waits afresh.
    const auto afterwards = qScopeGuard([] { startBusyWait(); });
    const bool changed = m_writing && sqlite3_total_changes(store.handle()) != m_changesAtOpen;
    // What went into a file that was deleted or replaced meanwhile would be kept by
    // nobody once the program ends: it is undone and never reported as stored. So is
    // what went into a log that was deleted meanwhile; the next operation sets it right.
    if (changed && !store.stillThere()) {
        sqlite3_exec(store.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw store.goneError();
    }
    if (changed && store.logDetached()) {
        sqlite3_exec(store.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw store.logLostError();
    }
    const int rc = sqlite3_exec(store.handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // The log deleted between the look and the commit: the operation goes into the
        // file before it is reported stored.
        if (changed && store.logDetached() && !store.foldLog()) throw store.logLostError();
        return;
    }
    // A refused commit leaves the transaction open; undone here, so the next operation
    // starts clean instead of nesting inside it and being lost with it.
    StoreError e = store.failure(rc, m_writing);
    sqlite3_exec(store.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw e;
}

void Database::Abandon() {
    if (!m_open) return;
    m_open = false;
    Store& store = Store::instance();
    if (!store.isOpen() || m_session != g_session || g_depth == 0) return;
    if (g_depth > 1) {
        --g_depth;
        sqlite3_exec(store.handle(), "ROLLBACK TO operation; RELEASE operation", nullptr, nullptr, nullptr);
        return;
    }
    g_depth = 0;
    sqlite3_exec(store.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    startBusyWait();
}

Recordset Database::OpenRecordset(const QString& table) {
    Store& store = Store::instance();
    const QString stored = store.tableName(table);
    if (stored.isEmpty())
        throw StoreError(QStringLiteral("De tabel \"%1\" ontbreekt in de database.").arg(table));
    QVector<qint64> ids;
    sqlite3_stmt* st =
        store.statement(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdent(stored)));
    Used used{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        ids << sqlite3_column_int64(st, 0);
    // A damaged page ends the walk with an error, never as the end of the table.
    if (rc != SQLITE_DONE) throw store.failure(rc, false);
    return Recordset(stored, store.columns(stored), std::move(ids));
}

TableScan Database::Scan(const QString& table, const QStringList& columns) {
    Store& store = Store::instance();
    const QString stored = store.tableName(table);
    if (stored.isEmpty())
        throw StoreError(QStringLiteral("De tabel \"%1\" ontbreekt in de database.").arg(table));
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoteIdent(store.columnName(stored, c));
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                               .arg(quoted.join(QStringLiteral(", ")), quoteIdent(stored))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(store.handle(), sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw store.failure(rc, false);
    }
    return TableScan(st);
}

// --- TableScan

TableScan::TableScan(TableScan&& other) noexcept : m_stmt(other.m_stmt), m_done(other.m_done) {
    other.m_stmt = nullptr;
}

TableScan::~TableScan() {
    sqlite3_finalize(m_stmt);
}

bool TableScan::next() {
    if (m_done || !m_stmt) return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    m_done = true;
    if (rc != SQLITE_DONE) throw Store::instance().failure(rc, false);
    return false;
}

bool TableScan::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool TableScan::isInteger(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QString TableScan::text(int column) const {
    return isNull(column) ? QString() : columnText(m_stmt, column);
}

qint64 TableScan::number(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QVariant TableScan::value(int column) const {
    return columnValue(m_stmt, column);
}

bool TableScan::textIs(int column, const QByteArray& utf8) const {
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT) return false;
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return sqlite3_column_bytes(m_stmt, column) == utf8.size() && std::equal(utf8.begin(), utf8.end(), t);
}

// --- Recordset

Recordset::Recordset(QString table, QStringList columns, QVector<qint64> rowIds)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_rowIds(std::move(rowIds)) {
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i].toLower(), i);
    m_row.resize(m_columns.size());
    m_have.fill(false, m_columns.size());
}

Recordset::Recordset(Recordset&& o) noexcept
    : m_table(std::move(o.m_table)), m_columns(std::move(o.m_columns)), m_index(std::move(o.m_index)),
      m_rowIds(std::move(o.m_rowIds)), m_pos(o.m_pos), m_deletedRow(o.m_deletedRow), m_mode(o.m_mode),
      m_pending(std::move(o.m_pending)), m_fetched(o.m_fetched), m_row(std::move(o.m_row)),
      m_have(std::move(o.m_have)), m_wanted(std::move(o.m_wanted)), m_stmt(o.m_stmt),
      m_stmtColumns(o.m_stmtColumns), m_stmtLayout(o.m_stmtLayout) {}

Recordset::~Recordset() = default;

void Recordset::MoveNext() {
    if (m_mode != Mode::None) CancelUpdate();
    if (!eof()) ++m_pos;
}

bool Recordset::hasColumn(const QString& column) const {
    return m_index.contains(column.toLower());
}

int Recordset::columnIndex(const QString& column) const {
    const auto it = m_index.constFind(column.toLower());
    if (it == m_index.constEnd())
        throw StoreError(
            QStringLiteral("De kolom \"%1\" ontbreekt in de tabel \"%2\".").arg(column, m_table));
    return *it;
}

qint64 Recordset::rowId() const {
    if (eof()) throw StoreError(QStringLiteral("Er is geen huidige rij in de tabel \"%1\".").arg(m_table));
    return m_rowIds[m_pos];
}

void Recordset::fetch(int column) const {
    const qint64 id = rowId();
    if (id == m_deletedRow) throw StoreError(QStringLiteral("De rij is verwijderd."));
    if (m_fetched != id) {
        // Only columns this cursor has read ever hold a value.
        m_fetched = id;
        for (int c : std::as_const(m_wanted))
            m_have[c] = false;
    }
    if (m_have[column]) return;
    // A scan reads the same few columns on every row: convert only those, with one
    // lookup of the row, instead of every column of a wide table.
    if (!m_wanted.contains(column)) m_wanted << column;
    Store& store = Store::instance();
    if (!m_stmt || m_stmtColumns != m_wanted.size() || m_stmtLayout != store.layoutGeneration()) {
        QStringList quoted;
        for (int c : std::as_const(m_wanted))
            quoted << quoteIdent(m_columns[c]);
        m_stmt = store.statement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                     .arg(quoted.join(QStringLiteral(", ")), quoteIdent(m_table)));
        m_stmtColumns = int(m_wanted.size());
        m_stmtLayout = store.layoutGeneration();
    }
    sqlite3_stmt* st = m_stmt;
    Used used{st};
    sqlite3_bind_int64(st, 1, id);
    const int rc = sqlite3_step(st);
    // A row that is gone reads as Null; a row that cannot be read is an error, never Null.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        m_fetched = -1;
        throw store.failure(rc, false);
    }
    for (int k = 0; k < m_wanted.size(); ++k) {
        const int c = m_wanted[k];
        if (!m_have[c]) {
            m_row[c] = rc == SQLITE_ROW ? columnValue(st, k) : QVariant();
            m_have[c] = true;
        }
    }
}

QVariant Recordset::Field(const QString& column) const {
    const int i = columnIndex(column);
    if (m_mode != Mode::None && m_pending.contains(i)) return m_pending.value(i);
    if (m_mode == Mode::AddNew) return QVariant();
    fetch(i);
    return m_row[i];
}

void Recordset::Edit() {
    rowId();
    m_mode = Mode::Edit;
    m_pending.clear();
}

void Recordset::AddNew() {
    m_mode = Mode::AddNew;
    m_pending.clear();
}

void Recordset::SetField(const QString& column, const QVariant& value) {
    if (m_mode == Mode::None)
        throw StoreError(QStringLiteral("Bijwerken zonder Edit of AddNew in de tabel \"%1\".").arg(m_table));
    m_pending.insert(columnIndex(column), value);
}

void Recordset::CancelUpdate() {
    m_mode = Mode::None;
    m_pending.clear();
}

void Recordset::Update() {
    Store& store = Store::instance();
    store.refuseWriteIfNeeded();
    QList<int> cols = m_pending.keys();
    std::sort(cols.begin(), cols.end());
    const QString t = quoteIdent(m_table);
    // The same statement serves every row that sets the same columns (a pasted list).
    sqlite3_stmt* st = nullptr;
    if (m_mode == Mode::Edit) {
        const qint64 id = rowId();
        if (!cols.isEmpty()) {
            QStringList sets;
            for (int c : cols)
                sets << quoteIdent(m_columns[c]) + QStringLiteral(" = ?");
            st = store.statement(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t, sets.join(QStringLiteral(", "))));
            Used used{st};
            int b = 1;
            for (int c : cols)
                bindValue(st, b++, m_pending.value(c));
            sqlite3_bind_int64(st, b, id);
            if (const int rc = sqlite3_step(st); rc != SQLITE_DONE) throw store.failure(rc, true);
        }
        m_fetched = -1;
    } else if (m_mode == Mode::AddNew) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            QStringList names, marks;
            for (int c : cols) {
                names << quoteIdent(m_columns[c]);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        st = store.statement(sql);
        Used used{st};
        int b = 1;
        for (int c : cols)
            bindValue(st, b++, m_pending.value(c));
        if (const int rc = sqlite3_step(st); rc != SQLITE_DONE) throw store.failure(rc, true);
        // The new row joins the end of the table; the cursor stays where it was.
        m_rowIds << sqlite3_last_insert_rowid(store.handle());
    } else {
        throw StoreError(QStringLiteral("Bijwerken zonder Edit of AddNew in de tabel \"%1\".").arg(m_table));
    }
    m_mode = Mode::None;
    m_pending.clear();
}

void Recordset::Delete() {
    const qint64 id = rowId();
    if (id == m_deletedRow) throw StoreError(QStringLiteral("De rij is al verwijderd."));
    Store& store = Store::instance();
    store.refuseWriteIfNeeded();
    sqlite3_stmt* st =
        store.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(m_table)));
    Used used{st};
    sqlite3_bind_int64(st, 1, id);
    if (const int rc = sqlite3_step(st); rc != SQLITE_DONE) throw store.failure(rc, true);
    m_deletedRow = id;
    m_fetched = -1;
}

void Recordset::Close() {
    m_mode = Mode::None;
    m_pending.clear();
    m_rowIds.clear();
    m_pos = 0;
}

bool isTrue(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toLongLong() != 0 || v.toDouble() != 0.0;
}

bool isFalse(const QVariant& v) {
    return !v.isNull() && v.isValid() && !isTrue(v);
}
