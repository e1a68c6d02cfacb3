#include "OutsideReader.h"
#include "StorePeer.h"
#include "TestMain.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

// The files of the database under the running program, as a school's PC treats them: a
// cleaning script or a careless copy that deletes the log beside the file, a disk that is
// full. The program runs in a process of its own, so that it can be killed at any moment.
class TestStoreFiles : public QObject {
    Q_OBJECT
private slots:
    void deletedLogLosesNothingReportedStored_data();
    void deletedLogLosesNothingReportedStored();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
};

void TestStoreFiles::deletedLogLosesNothingReportedStored_data() {
    QTest::addColumn<bool>("indexToo"); // the log's index ("-shm") is deleted with it
    QTest::addColumn<bool>("backup");   // a backup reads the file meanwhile
    QTest::addRow("log deleted") << false << false;
    QTest::addRow("log and its index deleted") << true << false;
    QTest::addRow("log deleted while a backup reads") << false << true;
    QTest::addRow("log and its index deleted while a backup reads") << true << true;
}

void TestStoreFiles::deletedLogLosesNothingReportedStored() {
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(bool, indexToo);
    QFETCH(bool, backup);
    TestProgram t;
    const QString db = peerDatabase(t, QStringLiteral("wal"));
    StoreProgram program(db);
    QCOMPARE(program.opening(), QStringLiteral("open"));
    // Stored before the deletion: for now it is only in the log.
    QCOMPARE(program.ask("time Engels_01 111"), QStringLiteral("ok"));
    QVERIFY(QFile::exists(db + QStringLiteral("-wal")));

    std::unique_ptr<OutsideReader> reader;
    if (backup) {
        reader = std::make_unique<OutsideReader>(db, 60);
        QVERIFY2(reader->holding(), qPrintable(reader->output()));
    }
    QVERIFY(QFile::remove(db + QStringLiteral("-wal")));
    if (indexToo) QVERIFY(QFile::remove(db + QStringLiteral("-shm")));

    const QString said = program.ask("time Engels_02 222");
    if (backup) {
        // The log cannot be set right while another program has the file open: the save
        // says so and stores nothing; what the log held is in the file already.
        QVERIFY2(said.startsWith(QStringLiteral("error ")) &&
                     said.contains(QDir::toNativeSeparators(db + QStringLiteral("-wal"))) &&
                     said.contains(QStringLiteral("Er is niets opgeslagen")),
                 qPrintable(said));
        QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("111"));
        QVERIFY(reader->release());
        // The backup gone, the next save goes through.
        QCOMPARE(program.ask("time Engels_03 333"), QStringLiteral("ok"));
    } else {
        QCOMPARE(said, QStringLiteral("ok"));
    }
    // Another program reads what the program said it stored, at once ...
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("111"));
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_02")),
             backup ? QStringLiteral("NULL") : QStringLiteral("222"));

    // ... and after the program was killed.
    QVERIFY(program.kill());
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("111"));
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_02")),
             backup ? QStringLiteral("NULL") : QStringLiteral("222"));
    if (backup) QCOMPARE(outsideRead(db, QStringLiteral("Engels_03")), QStringLiteral("333"));
}

void TestStoreFiles::fullDiskIsNamed_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("opens");
    // The log's index cannot be made: the file cannot be opened at all.
    QTest::addRow("log") << "wal" << false;
    // The file opens; a save cannot make its journal.
    QTest::addRow("classic journal") << "delete" << true;
}

void TestStoreFiles::fullDiskIsNamed() {
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(QString, journal);
    QFETCH(bool, opens);
    TestProgram t;
    const QString db = peerDatabase(t, journal);
    StoreProgram program(db, false, QStringLiteral("full-disk"));
    if (program.opening().startsWith(QStringLiteral("skip ")))
        QSKIP(qPrintable(QStringLiteral("no full disk on this machine: ") + program.opening().mid(5)));
    const QString said = opens ? program.ask("time Engels_01 111") : program.opening();
    if (opens) QCOMPARE(program.opening(), QStringLiteral("open"));
    QVERIFY2(said.startsWith(QStringLiteral("error De schijf met de database is vol")), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(db)), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("disk I/O error")), qPrintable(said));
    program.kill();
    // The disk was the program's own view of the folder: the file itself is untouched.
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("NULL"));
}

OVANTA_TEST_MAIN(TestStoreFiles)
#include "test_store_files.moc"
