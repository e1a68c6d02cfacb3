#include "TestMain.h"
#include "TestProgram.h"
#include "frame/data/AppSettings.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <future>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The store as an unlucky school meets it: a damaged file, another program or PC that
// holds the file, a commit the file refuses, media and files that cannot be written.
class TestStoreFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Store::setBusyTimeoutForTests(0); }
    void damagedPageIsReportedNeverEmpty();
    void damagedFileIsNeverWrittenOn();
    void writerWaitsForAnotherWriter_data();
    void writerWaitsForAnotherWriter();
    void refusedCommitLosesNoLaterSave();
    void readOnlyDatabaseOpensAndRefusesWrites_data();
    void readOnlyDatabaseOpensAndRefusesWrites();
    void openFailuresNameTheirCause_data();
    void openFailuresNameTheirCause();
    void lookingForWritePermissionKeepsTheLocks();
    void fileDeletedDuringAnOperationKeepsNothing();
};

namespace {
constexpr int kPupils = 60;

QString naam(int i) {
    return QStringLiteral("Leerling %1").arg(i, 2, 10, QLatin1Char('0'));
}

void fillSchool(TestProgram& t) {
    t.createDatabase();
    QList<Schema::Pupil> pupils;
    for (int i = 0; i < kPupils; ++i)
        pupils << Schema::Pupil{QStringLiteral("1A"), naam(i), QStringLiteral("geheim"), {}};
    t.addPupils(pupils);
}

// The POSIX locks that this process holds on the database and the files beside it, as
// the kernel lists them.
QStringList ownLocks(const QString& database) {
    QStringList inodes;
    for (const char* beside : {"", "-wal", "-shm", "-journal"}) {
        struct stat st {};
        if (::stat(QFile::encodeName(database + QLatin1String(beside)).constData(), &st) == 0)
            inodes << QString::number(st.st_ino);
    }
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read /proc/locks");
    QStringList out;
    const QString pid = QString::number(::getpid());
    for (const QByteArray& line : f.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 1073741825 1073741825"
        const QStringList cells = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (cells.size() < 8 || cells[1] != QLatin1String("POSIX") || cells[4] != pid) continue;
        if (inodes.contains(cells[5].section(QLatin1Char(':'), 2)))
            out << cells.mid(3).join(QLatin1Char(' '));
    }
    out.sort();
    return out;
}

void login(int i) {
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = naam(i);
}

// What the work raised; kNoError when it ran through.
constexpr auto kNoError = StoreError::Cause(-1);
StoreError::Cause causeOf(const std::function<void()>& work, QString* message = nullptr) {
    try {
        work();
    } catch (const StoreError& e) {
        if (message) *message = e.message();
        return e.cause();
    }
    return kNoError;
}

// A second program on the same file: its own connection holds a lock for a while.
class OtherProgram {
public:
    enum class Lock { Write, Read };
    OtherProgram(const QString& path, Lock lock, int holdMs) {
        std::promise<void> holding;
        m_holding = holding.get_future();
        m_thread = std::thread([path, lock, holdMs, p = std::move(holding)]() mutable {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            const QByteArray key(AppSettings::kDefaultDatabasePassword);
            sqlite3_key(db, key.constData(), int(key.size()));
            sqlite3_busy_timeout(db, 5000);
            sqlite3_exec(db, lock == Lock::Write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "SELECT count(*) FROM leerlingen", nullptr, nullptr, nullptr);
            p.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        m_holding.wait();
    }
    ~OtherProgram() { release(); }
    void release() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::future<void> m_holding;
    std::thread m_thread;
};

// File access as a pupil at a school has it. Tests run as root at times, and root
// passes every permission check: the file-system user is then changed for this thread.
class AsPupil {
public:
    AsPupil() {
        if (geteuid() == 0) setfsuid(65534);
    }
    ~AsPupil() {
        if (geteuid() == 0) setfsuid(0);
    }
};

void setMode(const QString& path, QFileDevice::Permissions p) {
    QVERIFY2(QFile::setPermissions(path, p), qPrintable(path));
}
constexpr auto kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr auto kReadAll = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kReadWriteAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
constexpr auto kReadOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
} // namespace

void TestStoreFaults::damagedPageIsReportedNeverEmpty() {
    TestProgram t;
    fillSchool(t);
    const QByteArray damaged = t.damageLastPage();

    // The cursor lists the rows before the damaged page and then raises; it never
    // reads as the end of the table.
    QString message;
    int listed = 0;
    const auto cause = causeOf(
        [&] {
            Database db = Database::open(Database::Access::Read);
            Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
            for (; !rs.eof(); rs.MoveNext()) {
                rs.Field(QStringLiteral("naam"));
                ++listed;
            }
        },
        &message);
    QCOMPARE(cause, StoreError::Cause::Damaged);
    QVERIFY(listed < kPupils);
    QVERIFY2(message.startsWith(QStringLiteral("De database is beschadigd.")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(t.databasePath())), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("kopie")), qPrintable(message));

    // A walk of whole columns raises the same way.
    QCOMPARE(causeOf([] {
                 Database db = Database::open(Database::Access::Read);
                 TableScan rows = db.Scan(QStringLiteral("leerlingen"), {QStringLiteral("naam")});
                 while (rows.next()) {
                 }
             }),
             StoreError::Cause::Damaged);
    Store::instance().close();
    QCOMPARE(t.databaseBytes(), damaged);
}

void TestStoreFaults::damagedFileIsNeverWrittenOn() {
    TestProgram t;
    fillSchool(t);
    const QByteArray damaged = t.damageLastPage();
    // Each write is the first of a run: before it, nothing of the run has read the
    // damaged page. The settings row lies on a sound page and is refused all the same;
    // so is a pupil's result, whether the pupil's row lies on a sound page or not.
    const std::function<void()> writes[] = {
        [] {
            Database db = Database::open();
            Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
            rs.Edit();
            rs.SetField(QStringLiteral("Speelbaar"), 0);
            rs.Update();
            db.Close();
        },
        [] {
            login(0);
            Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 41000, Leerlingen::TijdRegel::Langste);
        },
        [] {
            login(kPupils - 1);
            Leerlingen::SchrijfGesleept(QStringLiteral("Engels_D01"));
        },
    };
    for (const auto& write : writes) {
        Store::instance().close();
        QString message;
        QCOMPARE(causeOf(write, &message), StoreError::Cause::Damaged);
        QVERIFY2(message.startsWith(QStringLiteral("De database is beschadigd.")), qPrintable(message));
    }
    Store::instance().close();
    QCOMPARE(t.databaseBytes(), damaged);
}

void TestStoreFaults::writerWaitsForAnotherWriter_data() {
    QTest::addColumn<bool>("networkShare");
    QTest::addRow("local disk") << false;
    QTest::addRow("network share") << true;
}

void TestStoreFaults::writerWaitsForAnotherWriter() {
    QFETCH(bool, networkShare);
    TestProgram t;
    fillSchool(t);
    if (networkShare) t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    t.closeConnection();
    // The program's wait, shortened: a lock held for a part of it is waited for, one
    // held for longer makes the save fail with a message.
    Store::setBusyTimeoutForTests(400);
    login(kPupils - 1);
    Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 1000, Leerlingen::TijdRegel::Overschrijf);

    {
        OtherProgram other(t.databasePath(), OtherProgram::Lock::Write, 100);
        QString message;
        QCOMPARE(causeOf(
                     [] {
                         Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 2000,
                                                 Leerlingen::TijdRegel::Overschrijf);
                     },
                     &message),
                 kNoError);
        QCOMPARE(message, QString());
    }
    QString message;
    {
        OtherProgram other(t.databasePath(), OtherProgram::Lock::Write, 1200);
        QCOMPARE(causeOf(
                     [] {
                         Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 3000,
                                                 Leerlingen::TijdRegel::Overschrijf);
                     },
                     &message),
                 StoreError::Cause::Busy);
    }
    QVERIFY2(message.contains(QStringLiteral("bezet")) &&
                 message.contains(QStringLiteral("Er is niets opgeslagen")),
             qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(t.databasePath())), qPrintable(message));
    // The lock gone, the next save is stored and stays after the program ends.
    QCOMPARE(causeOf([] {
                 Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 4000,
                                         Leerlingen::TijdRegel::Overschrijf);
             }),
             kNoError);
    Store::instance().close();
    QCOMPARE(t.pupilField(QStringLiteral("1A"), naam(kPupils - 1), QStringLiteral("Engels_01")).toLongLong(),
             4000);
}

void TestStoreFaults::refusedCommitLosesNoLaterSave() {
    TestProgram t;
    fillSchool(t);
    // With the classic journal (a network share) a commit waits for every reader to
    // finish; a reader that stays longer than the wait makes the commit fail.
    t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    t.closeConnection();
    Store::setBusyTimeoutForTests(300);
    login(3);
    Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 1000, Leerlingen::TijdRegel::Overschrijf);
    {
        OtherProgram reader(t.databasePath(), OtherProgram::Lock::Read, 1000);
        QCOMPARE(causeOf([] {
                     Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 2000,
                                             Leerlingen::TijdRegel::Overschrijf);
                 }),
                 StoreError::Cause::Busy);
    }
    // Three operations after it: each either reaches the disk or says it failed.
    QMap<QString, qint64> saved;
    for (const char* column : {"Engels_02", "Engels_03", "Engels_04"}) {
        try {
            if (Leerlingen::SchrijfTijd(QString::fromLatin1(column), 5000,
                                        Leerlingen::TijdRegel::Overschrijf))
                saved.insert(QString::fromLatin1(column), 5000);
        } catch (const StoreError&) {
        }
    }
    QCOMPARE(saved.size(), 3);
    Store::instance().close();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        QCOMPARE(t.pupilField(QStringLiteral("1A"), naam(3), it.key()).toLongLong(), it.value());
    QCOMPARE(t.pupilField(QStringLiteral("1A"), naam(3), QStringLiteral("Engels_01")).toLongLong(), 1000);
}

void TestStoreFaults::readOnlyDatabaseOpensAndRefusesWrites_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("networkShare");
    QTest::addColumn<QStringList>("messageParts"); // %1 the file, %2 its folder
    QTest::addRow("read-only folder") << "folder" << false << QStringList{"schrijfrechten in de map", "%2"};
    QTest::addRow("read-only folder, classic journal")
        << "folder" << true << QStringList{"schrijfrechten in de map", "%2"};
    QTest::addRow("read-only file") << "file" << false
                                    << QStringList{"schrijfrechten op het databasebestand", "%1"};
    QTest::addRow("index left by another user")
        << "stale" << false << QStringList{"%1-shm", "andere gebruiker", "Verwijder het bestand niet"};
}

void TestStoreFaults::readOnlyDatabaseOpensAndRefusesWrites() {
    QFETCH(QString, kind);
    QFETCH(bool, networkShare);
    QFETCH(QStringList, messageParts);
    TestProgram t;
    fillSchool(t);
    if (networkShare) t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    t.closeConnection();
    const QString db = t.databasePath();
    const QString folder = QFileInfo(db).absolutePath();
    login(5);
    // A result written by the program, so the file is in the state the program leaves it.
    Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 41000, Leerlingen::TijdRegel::Overschrijf);
    if (kind == QLatin1String("stale")) {
        // Another user's run ended without closing: its log and index stay beside the
        // file, the index writable only for that user. The log still holds a result.
        // The three files as a killed run leaves them, taken while the program runs.
        Leerlingen::SchrijfTijd(QStringLiteral("Engels_02"), 52000, Leerlingen::TijdRegel::Overschrijf);
        QMap<QString, QByteArray> left;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile f(db + QLatin1String(suffix));
            QVERIFY(f.open(QIODevice::ReadOnly));
            left.insert(QStringLiteral("DataBase/Ovt.db") + QLatin1String(suffix), f.readAll());
        }
        QVERIFY(!left.value("DataBase/Ovt.db-wal").isEmpty());
        Store::instance().close();
        for (auto it = left.cbegin(); it != left.cend(); ++it)
            t.writeFile(it.key(), it.value());
    }
    Store::instance().close();
    setMode(t.folder(), kAll);
    setMode(folder, kind == QLatin1String("folder") ? kReadAll : kAll);
    setMode(db, kind == QLatin1String("file") ? kReadOnlyFile : kReadWriteAll);
    if (kind == QLatin1String("stale")) {
        setMode(db + "-wal", kReadWriteAll);
        setMode(db + "-shm", kReadOnlyFile);
    }
    const QByteArray before = t.databaseBytes();

    QString readOnly;
    QVariant engels01, engels02;
    QString writeMessage;
    StoreError::Cause writeCause;
    {
        AsPupil pupil;
        // It opens, and reads what is stored (also what the other run left in its log).
        Database rd = Database::open(Database::Access::Read);
        Recordset rs = rd.OpenRecordset(QStringLiteral("leerlingen"));
        if (Leerlingen::ZoekLeerlingRij(rs, QStringLiteral("1A"), naam(5))) {
            engels01 = rs.Field(QStringLiteral("Engels_01"));
            engels02 = rs.Field(QStringLiteral("Engels_02"));
        }
        rs.Close();
        rd.Close();
        readOnly = Store::instance().readOnlyMessage();
        // Each write fails with the same clear message.
        writeCause = causeOf(
            [] {
                Leerlingen::SchrijfTijd(QStringLiteral("Engels_03"), 63000,
                                        Leerlingen::TijdRegel::Overschrijf);
            },
            &writeMessage);
        Store::instance().close();
    }
    setMode(folder, kAll);
    QCOMPARE(engels01.toLongLong(), 41000);
    if (kind == QLatin1String("stale")) QCOMPARE(engels02.toLongLong(), 52000);
    QVERIFY2(readOnly.startsWith(QStringLiteral("De resultaten kunnen niet worden opgeslagen")),
             qPrintable(readOnly));
    for (QString part : messageParts) {
        part.replace("%1", QDir::toNativeSeparators(db)).replace("%2", QDir::toNativeSeparators(folder));
        QVERIFY2(readOnly.contains(part), qPrintable(readOnly));
    }
    QVERIFY2(!readOnly.contains(QStringLiteral("wachtwoord")), qPrintable(readOnly));
    QCOMPARE(writeCause, StoreError::Cause::ReadOnly);
    QCOMPARE(writeMessage, readOnly);
    QCOMPARE(t.databaseBytes(), before);
}

void TestStoreFaults::openFailuresNameTheirCause_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messageParts");
    QTest::addColumn<QStringList>("notInMessage");
    QTest::addRow("missing folder") << "folder"
                                    << QStringList{"map van de database ontbreekt", "DataBase",
                                                   "ovanta-db create"}
                                    << QStringList{"wachtwoord"};
    QTest::addRow("wrong password") << "password" << QStringList{"Ovt.db", "wachtwoord", "Ovt.ini"}
                                    << QStringList{};
    QTest::addRow("held by another program")
        << "busy" << QStringList{"Ovt.db", "bezet"} << QStringList{"wachtwoord"};
}

void TestStoreFaults::openFailuresNameTheirCause() {
    QFETCH(QString, kind);
    QFETCH(QStringList, messageParts);
    QFETCH(QStringList, notInMessage);
    TestProgram t;
    std::unique_ptr<OtherProgram> other;
    if (kind == QLatin1String("password")) {
        fillSchool(t);
        t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nPassword=niet,het;goede\n");
    } else if (kind == QLatin1String("busy")) {
        // A program that holds the file alone (exclusive) while the program starts.
        fillSchool(t);
        t.closeConnection();
        Store::setBusyTimeoutForTests(200);
        t.sql(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        t.sql(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    QString message;
    causeOf(
        [] {
            Database db = Database::open(Database::Access::Read);
            db.OpenRecordset(QStringLiteral("Data"));
        },
        &message);
    t.closeConnection();
    QVERIFY2(!message.isEmpty(), "no StoreError");
    for (const QString& part : messageParts)
        QVERIFY2(message.contains(part), qPrintable(message));
    for (const QString& part : notInMessage)
        QVERIFY2(!message.contains(part), qPrintable(message));
}

void TestStoreFaults::lookingForWritePermissionKeepsTheLocks() {
    TestProgram t;
    fillSchool(t);
    t.closeConnection();
    Database db = Database::open(Database::Access::Write);
    const QStringList held = ownLocks(t.databasePath());
    QVERIFY(!held.isEmpty());
    // A refused write makes the store look whether the files can be written at all,
    // while the operation still holds its locks: another program must keep waiting.
    const StoreError e = Store::instance().failure(SQLITE_READONLY, true);
    QVERIFY(!e.message().isEmpty());
    QCOMPARE(ownLocks(t.databasePath()), held);
    db.Abandon();
}

void TestStoreFaults::fileDeletedDuringAnOperationKeepsNothing() {
    TestProgram t;
    fillSchool(t);
    t.closeConnection();
    login(2);
    // The run's first save: the file is in its log from here on.
    Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 1000, Leerlingen::TijdRegel::Overschrijf);
    const QString db = t.databasePath();
    const QString kept = db + QStringLiteral(".bewaard");
    QString message;
    QCOMPARE(causeOf(
                 [&] {
                     Database op = Database::open();
                     Recordset rs = op.OpenRecordset(QStringLiteral("leerlingen"));
                     QVERIFY(Leerlingen::ZoekLeerlingRij(rs, QStringLiteral("1A"), naam(2)));
                     rs.Edit();
                     rs.SetField(QStringLiteral("Engels_01"), 2000);
                     rs.Update();
                     // Deleted while the operation runs. A second name, made without
                     // opening the file, keeps the file itself for the look below.
                     QCOMPARE(::link(QFile::encodeName(db).constData(), QFile::encodeName(kept).constData()),
                              0);
                     QVERIFY(QFile::remove(db));
                     op.Close();
                 },
                 &message),
             StoreError::Cause::Gone);
    QVERIFY2(message.startsWith(QStringLiteral("De database is verdwenen")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(db)), qPrintable(message));
    // Every later save is refused the same way.
    QCOMPARE(causeOf([] {
                 Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), 3000,
                                         Leerlingen::TijdRegel::Overschrijf);
             }),
             StoreError::Cause::Gone);
    // The file back under its name: the program's end folds its log into it, and nothing
    // of the refused saves is there.
    QVERIFY(QFile::rename(kept, db));
    Store::instance().close();
    QCOMPARE(t.pupilField(QStringLiteral("1A"), naam(2), QStringLiteral("Engels_01")).toLongLong(), 1000);
}

OVANTA_TEST_MAIN(TestStoreFaults)
#include "test_store_faults.moc"
