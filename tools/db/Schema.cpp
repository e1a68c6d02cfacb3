/*
 * Builds and fills the program's encrypted SQLite database for the command-line tool. Each call
 * that takes a path opens the file through openKeyed. That function checks the path, applies the
 * key and proves it by reading the schema; for an existing file it also runs an integrity check
 * before anything is written. createDatabase then makes tables Data and leerlingen from the column
 * lists and writes one settings row, while addPupils, addSamplePupils and setTeacherPassword
 * change an existing file. Identifiers are quoted by q because several column names hold spaces,
 * and every path-taking call closes its connection before returning an error text, empty on
 * success.
 */
#include "Schema.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/data/Store.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace {
// Wraps an identifier in double quotes and doubles any quote inside it, so a name with a space
// such as Inlog Datum, or one holding a quote, stays one SQL identifier: a"b becomes "a""b".
QString q(const QString& ident) {
    return QLatin1Char('"') + QString(ident).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Runs the statements in order and stops at the first one SQLite refuses, returning its message (a
// question mark when SQLite gives none) after freeing it; an empty result means every statement
// ran. Statements after a failure are not run, so a caller that began a transaction has to end it
// itself.
QString execAll(sqlite3* db, const QStringList& statements) {
    for (const QString& s : statements) {
        char* err = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "?");
            sqlite3_free(err);
            return msg;
        }
    }
    return {};
}

// The path as messages show it: absolute and with the platform's separators, so a relative
// argument is reported where it really points.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Why there is no database file to open at the path, found without opening anything;
// empty when a file is there.
QString whyNoFile(const QString& path) {
    // Checks run from the outside in: a missing parent folder is reported before anything about
    // the file, and a folder at the path is told apart from a missing file, so only the truly
    // missing case suggests the create command.
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("the folder %1 does not exist").arg(shown(info.absolutePath()));
    if (info.isDir()) return QStringLiteral("%1 is a folder, not a database file").arg(shown(path));
    if (!info.exists())
        return QStringLiteral("%1 does not exist; make a new database with: ovanta-db create \"%1\"")
            .arg(shown(path));
    if (!info.isFile()) return QStringLiteral("%1 is not a database file").arg(shown(path));
    return {};
}

// Why SQLite could not open or read the file: its own words and the system's.
QString openError(const QString& path, sqlite3* db) {
    // A null handle means sqlite3_open_v2 could not even allocate the connection, so there is no
    // message to ask it for.
    if (!db) return QStringLiteral("cannot open %1: out of memory").arg(shown(path));
    QString why = QString::fromUtf8(sqlite3_errmsg(db));
    // A nonzero system error number from the last failed call adds the operating system's own
    // reason, such as a refused permission, to SQLite's text.
    if (const int e = sqlite3_system_errno(db))
        why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(strerror(e)));
    return QStringLiteral("cannot open %1: %2").arg(shown(path), why);
}

// Whether the whole file reads back as it was written, the check the program makes
// before it first writes: a damaged file is never written on top of.
QString checkIntact(sqlite3* db, const QString& path) {
    sqlite3_stmt* st = nullptr;
    // quick_check(1) stops after the first problem and answers with a single row, whose text is ok
    // when the file is sound.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    // The column is read only when a row came back; on any other code the statement has no current
    // row.
    const bool sound =
        rc == SQLITE_ROW && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    QString err;
    // Extended result codes are on, so the low byte gives the primary code: corrupt,
    // not-a-database and a short read all count as a damaged file and get the damage message,
    // while any other failure is reported as an opening error.
    if (rc == SQLITE_ROW || (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ||
        rc == SQLITE_IOERR_SHORT_READ) {
        if (!sound) err = Store::damagedMessage(path);
    } else {
        err = openError(path, db);
    }
    // Finalizing runs on every path, including a failed prepare where st stays null.
    sqlite3_finalize(st);
    return err;
}

// Opens a file, new or (when `create` is false) existing and whole, with its key.
QString openKeyed(const QString& path, const QString& password, bool create, sqlite3** out) {
    *out = nullptr;
    // Only for an existing file is the path checked beforehand, which gives a specific reason such
    // as a missing folder before SQLite is asked at all.
    if (!create)
        if (QString e = whyNoFile(path); !e.isEmpty()) return e;
    // Without the create flag SQLite fails on a missing file instead of making an empty one.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), out, flags, nullptr) != SQLITE_OK) {
        const QString e = openError(path, *out);
        // A failed open can still leave a handle that holds the error; it is read first, then
        // closed, and the out pointer is cleared so a caller never gets a half-open connection.
        sqlite3_close(*out);
        *out = nullptr;
        return e;
    }
    // Extended codes must be on before the checks below, since checkIntact compares against the
    // extended short-read code.
    sqlite3_extended_result_codes(*out, 1);
    const QByteArray key = password.toUtf8();
    // The key has to be set before anything reads the file, so every page read after this is
    // decrypted with it.
    sqlite3_key(*out, key.constData(), int(key.size()));
    QString e;
    // Counting the schema rows forces the first page to be read and decrypted, which fails when
    // the key does not match; a new file stops here, and an existing one then also gets the full
    // integrity check.
    if (sqlite3_exec(*out, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        e = QStringLiteral("%1: wrong database password or damaged file").arg(shown(path));
    else if (!create)
        e = checkIntact(*out, path);
    // On any error the connection is closed here, so callers only ever close a handle they
    // received together with an empty result.
    if (!e.isEmpty()) {
        sqlite3_close(*out);
        *out = nullptr;
    }
    return e;
}
} // namespace

// The order here is the column order of table Data and of the values in its one row.
QStringList Schema::dataSwitches() {
    return {QStringLiteral("Speelbaar"),
            QStringLiteral("DragIt Speelbaar"),
            QStringLiteral("AimIt Speelbaar"),
            QStringLiteral("GotIt Speelbaar"),
            QStringLiteral("Nask Speelbaar"),
            QStringLiteral("Elektro Speelbaar"),
            QStringLiteral("Engels Speelbaar"),
            QStringLiteral("Duits Speelbaar"),
            QStringLiteral("Doc Speelbaar"),
            QStringLiteral("Pneumatiek Speelbaar"),
            QStringLiteral("Biologie Speelbaar"),
            QStringLiteral("Metaal Speelbaar"),
            QStringLiteral("Voeding_en_Gezondheid Speelbaar"),
            QStringLiteral("Technologie Speelbaar"),
            QStringLiteral("Eerst slepen, dan gamen"),
            QStringLiteral("Zoek Arduino")};
}

// The result columns are the catalogue's, so a chapter the screens know always has
// its columns in a new database.
QStringList Schema::resultTimeColumns() {
    return Catalogue::allTimeColumns();
}

QStringList Schema::resultDraggedColumns() {
    return Catalogue::allDraggedColumns();
}

// Eight fixed pupil columns come first, then every time column and then every dragged column;
// createDatabase makes the table's columns in this order.
QStringList Schema::leerlingenColumns() {
    QStringList out = {QStringLiteral("klas"),        QStringLiteral("naam"),
                       QStringLiteral("Wachtwoord"),  QStringLiteral("School"),
                       QStringLiteral("Plaats"),      QStringLiteral("Schooljaar"),
                       QStringLiteral("Inlog Datum"), QStringLiteral("Inlog Tijd")};
    return out + resultTimeColumns() + resultDraggedColumns();
}

QString Schema::createDatabase(const QString& path, const QString& databasePassword,
                               const QString& teacherPassword) {
    if (databasePassword.isEmpty())
        return QStringLiteral("an empty database password leaves the file unencrypted");
    // An existing file is never opened here, even an empty one, so the only file this call can
    // remove on failure is one it made itself.
    if (QFileInfo::exists(path))
        return QStringLiteral("%1 already exists; it is not overwritten").arg(shown(path));
    // As the program, the tool makes no folder of its own: a path with a typing error
    // would otherwise leave a database where nobody looks for it.
    if (const QString folder = QFileInfo(path).absolutePath(); !QFileInfo(folder).isDir())
        return QStringLiteral("the folder %1 does not exist; nothing was made. Make the folder first, "
                              "or check the path")
            .arg(shown(folder));
    sqlite3* db = nullptr;
    // create is true, so no integrity check runs; the key is still proved by the schema read in
    // openKeyed.
    if (QString e = openKeyed(path, databasePassword, true, &db); !e.isEmpty()) return e;

    // Data gets a text password column followed by one INTEGER column per switch.
    QStringList dataCols = {q(QStringLiteral("wachtwoord")) + QStringLiteral(" TEXT")};
    for (const QString& s : dataSwitches())
        dataCols << q(s) + QStringLiteral(" INTEGER");
    QStringList pupilCols;
    const QStringList times = resultTimeColumns();
    const QStringList dragged = resultDraggedColumns();
    // Result columns are INTEGER and all others TEXT: klas becomes "klas" TEXT, while each
    // chapter's time and dragged columns become INTEGER.
    for (const QString& c : leerlingenColumns()) {
        const bool number = times.contains(c) || dragged.contains(c);
        pupilCols << q(c) + (number ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
    }

    // The first value is a placeholder for the teacher's password, bound below; the switch values
    // are written into the SQL as literals.
    QStringList values = {QStringLiteral("?")};
    QStringList names = {q(QStringLiteral("wachtwoord"))};
    for (const QString& s : dataSwitches()) {
        names << q(s);
        // Every switch is stored as -1 except these two, which are stored as 0.
        const bool off = s == QLatin1String("Eerst slepen, dan gamen") || s == QLatin1String("Zoek Arduino");
        values << (off ? QStringLiteral("0") : QStringLiteral("-1"));
    }
    // Both tables and the settings row are made inside one transaction, so nothing half-built is
    // committed.
    QString err = execAll(
        db, {QStringLiteral("BEGIN"),
             QStringLiteral("CREATE TABLE \"Data\" (%1)").arg(dataCols.join(QStringLiteral(", "))),
             QStringLiteral("CREATE TABLE \"leerlingen\" (%1)").arg(pupilCols.join(QStringLiteral(", ")))});
    if (err.isEmpty()) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("INSERT INTO \"Data\" (%1) VALUES (%2)")
                                   .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
                                   .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const QByteArray pw = teacherPassword.toUtf8();
        // A null QString, unlike an empty one, stores NULL as the password; SQLITE_TRANSIENT makes
        // SQLite copy the bytes, since pw lives only in this block.
        if (teacherPassword.isNull())
            sqlite3_bind_null(st, 1);
        else
            sqlite3_bind_text(st, 1, pw.constData(), int(pw.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    // COMMIT runs only when every earlier step succeeded.
    if (err.isEmpty()) err = execAll(db, {QStringLiteral("COMMIT")});
    sqlite3_close(db);
    // Any failure removes the new file, so running create again is not refused by the
    // already-exists check.
    if (!err.isEmpty()) QFile::remove(path);
    return err;
}

// Opens an existing, intact file, runs the connection version below and closes the connection
// whatever the outcome.
QString Schema::addPupils(const QString& path, const QString& databasePassword, const QList<Pupil>& pupils) {
    sqlite3* db = nullptr;
    if (QString e = openKeyed(path, databasePassword, false, &db); !e.isEmpty()) return e;
    const QString err = addPupils(db, pupils);
    sqlite3_close(db);
    return err;
}

// All pupils go in one transaction: the first failing pupil stops the loop and the ROLLBACK undoes
// every row before it, so the table gets all of them or none. An empty list just commits an empty
// transaction and returns an empty text.
QString Schema::addPupils(sqlite3* db, const QList<Pupil>& pupils) {
    QString err = execAll(db, {QStringLiteral("BEGIN")});
    for (const Pupil& p : pupils) {
        if (!err.isEmpty()) break;
        QStringList names = {q(QStringLiteral("klas")),       q(QStringLiteral("naam")),
                             q(QStringLiteral("Wachtwoord")), q(QStringLiteral("School")),
                             q(QStringLiteral("Plaats")),     q(QStringLiteral("Schooljaar"))};
        // School, place and year are the same fixed texts for every pupil added here.
        QList<QVariant> vals = {p.klas,
                                p.naam,
                                p.wachtwoord,
                                QStringLiteral("Ulvenrade"),
                                QStringLiteral("Ostervaal"),
                                QStringLiteral("2013-2014")};
        // Only a pupil with a password counts as logged in, so only then are the login date and
        // time columns filled; for the others they stay NULL.
        if (!p.wachtwoord.isNull()) {
            names << q(QStringLiteral("Inlog Datum")) << q(QStringLiteral("Inlog Tijd"));
            vals << QStringLiteral("2026-09-01") << QStringLiteral("08:30:00");
        }
        // Each result names its own column, so pupils can fill different result columns; a name
        // that is not a column makes the prepare fail with SQLite's message, and the whole batch
        // is rolled back.
        for (const auto& r : p.results) {
            names << q(r.first);
            vals << r.second;
        }
        // One placeholder per named column keeps names and values in step.
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO \"leerlingen\" (%1) VALUES (%2)")
                                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            err = QString::fromUtf8(sqlite3_errmsg(db));
            break;
        }
        // Placeholders count from 1. A null variant becomes NULL, a string is bound as UTF-8 text
        // and any other variant, such as a result number, as a 64-bit integer.
        for (int i = 0; i < vals.size(); ++i) {
            const QVariant& v = vals[i];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::QString) {
                const QByteArray u = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    // Ends the transaction begun above in both cases: commit when no pupil failed, rollback
    // otherwise.
    execAll(db, {err.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
    return err;
}

// Nine pupils in three classes; those without a password carry no results, while the others carry
// a few result values each, stored as given.
QList<Schema::Pupil> Schema::samplePupils() {
    using R = QList<QPair<QString, QVariant>>;
    QList<Pupil> out;
    out << Pupil{QStringLiteral("1A"), QStringLiteral("Anna de Vries"), QVariant(), {}}
        << Pupil{QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"),
                 R{{QStringLiteral("Natuurkunde_01"), 45230},
                   {QStringLiteral("Engels_02"), 61250},
                   {QStringLiteral("Engels_D02"), -1}}}
        << Pupil{QStringLiteral("1A"), QStringLiteral("Chris Bakker"), QStringLiteral("geheim99"),
                 R{{QStringLiteral("Engels_02"), 58000},
                   {QStringLiteral("Elektro_01"), 73400},
                   {QStringLiteral("Engels_D02"), -1}}}
        << Pupil{QStringLiteral("1A"), QStringLiteral("Dewi Smit"), QVariant(), {}}
        << Pupil{QStringLiteral("2B"), QStringLiteral("Emma Visser"), QStringLiteral("zonnebloem"),
                 R{{QStringLiteral("Engels_02"), 70500},
                   {QStringLiteral("Duits_02"), 39900},
                   {QStringLiteral("Elektro_02"), 51200}}}
        << Pupil{QStringLiteral("2B"), QStringLiteral("Finn Mulder"), QVariant(), {}}
        << Pupil{QStringLiteral("2B"), QStringLiteral("Gijs Bos"), QStringLiteral("voetbal7"),
                 R{{QStringLiteral("Engels_02"), 49800}, {QStringLiteral("Natuurkunde_01"), 38100}}}
        << Pupil{QStringLiteral("3C"), QStringLiteral("Hanna Peters"), QVariant(), {}}
        << Pupil{QStringLiteral("3C"), QStringLiteral("Ilse Hendriks"), QStringLiteral("tulpen22"),
                 R{{QStringLiteral("Metaal_01"), 66000}, {QStringLiteral("Duits_D02"), -1}}};
    return out;
}

namespace {
// The number that a one-value query answers; -1 with the error in `err`.
qint64 count(sqlite3* db, const char* sql, QString& err) {
    // Reads column 0 of the first row only; a failed prepare and a query with no row both give -1
    // and SQLite's message.
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    else
        err = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return n;
}
} // namespace

// Sample pupils go only into an empty leerlingen table: a file whose table holds 3 pupils gets the
// message that it already holds 3 pupils, and nothing is added.
QString Schema::addSamplePupils(const QString& path, const QString& databasePassword) {
    sqlite3* db = nullptr;
    if (QString e = openKeyed(path, databasePassword, false, &db); !e.isEmpty()) return e;
    QString err;
    const qint64 pupils = count(db, "SELECT count(*) FROM \"leerlingen\"", err);
    if (err.isEmpty() && pupils > 0)
        err = QStringLiteral("%1 already holds %2 pupils; the sample pupils are only added to a database "
                             "without pupils")
                  .arg(shown(path))
                  .arg(pupils);
    if (err.isEmpty()) err = addPupils(db, samplePupils());
    sqlite3_close(db);
    return err;
}

QString Schema::setTeacherPassword(const QString& path, const QString& databasePassword,
                                   const QString& teacherPassword) {
    sqlite3* db = nullptr;
    if (QString e = openKeyed(path, databasePassword, false, &db); !e.isEmpty()) return e;
    QString err;
    // count gives -1 and sets err when Data cannot be read, so only a readable but empty table
    // gets this message.
    if (count(db, "SELECT count(*) FROM \"Data\"", err) == 0)
        err = QStringLiteral("%1 has no settings row in table Data").arg(shown(path));
    sqlite3_stmt* st = nullptr;
    // Only the row with the smallest rowid is changed, so any further rows keep their password.
    if (err.isEmpty() &&
        sqlite3_prepare_v2(
            db, "UPDATE \"Data\" SET \"wachtwoord\" = ? WHERE rowid = (SELECT min(rowid) FROM \"Data\")", -1,
            &st, nullptr) == SQLITE_OK) {
        const QByteArray pw = teacherPassword.toUtf8();
        sqlite3_bind_text(st, 1, pw.constData(), int(pw.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) err = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (err.isEmpty()) {
        err = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Finalizing a null statement does nothing, so this one line serves every path, including
    // those that never prepared.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return err;
}
