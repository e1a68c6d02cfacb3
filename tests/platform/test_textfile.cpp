// Text files from outside, read only as far as such a file can go.
#include "TestMain.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void readsUpToTheLimit_data();
    void readsUpToTheLimit();
    void noRegularFileIsNotRead();
};

void TestTextFile::readsUpToTheLimit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("read");
    // Every row is read with a limit of 10 bytes.
    QTest::addRow("empty") << QByteArray() << QByteArray();
    QTest::addRow("short") << QByteArray("a,b\r\nc") << QByteArray("a,b\r\nc");
    QTest::addRow("exactly the limit") << QByteArray("0123456789") << QByteArray("0123456789");
    // The first 10 bytes are "ab\ncd\nefgh", so the read is cut after the last LF, at index 5,
    // keeping 6 bytes and no partial line.
    QTest::addRow("longer: ends at the last LF") << QByteArray("ab\ncd\nefghij") << QByteArray("ab\ncd\n");
    // The first 10 bytes hold a line end only at the CR at index 2, so only "ab\r" is kept.
    QTest::addRow("longer: ends at the last CR") << QByteArray("ab\rcdefghijkl") << QByteArray("ab\r");
    // The limit falls between CR and LF, so the CR counts as the line end and the LF is left out.
    QTest::addRow("CR LF cut between the two") << QByteArray("abcdefghi\r\nx") << QByteArray("abcdefghi\r");
    // The first 10 bytes hold no line end, so the result is an empty array rather than no value.
    QTest::addRow("longer without a line end") << QByteArray("abcdefghijk\n") << QByteArray();
}

void TestTextFile::readsUpToTheLimit() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lijst.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const std::optional<QByteArray> got = TextFile::readHead(path, 10);
    // An empty read is still a value, while a file that cannot be read gives nullopt.
    QVERIFY(got.has_value());
    QCOMPARE(*got, read);
}

void TestTextFile::noRegularFileIsNotRead() {
    QTemporaryDir dir;
    QVERIFY(!TextFile::readHead(QString(), 10));
    QVERIFY(!TextFile::readHead(dir.filePath(QStringLiteral("missing.txt")), 10));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("map.txt")));
    // An empty path, a missing file and a directory all give no value.
    QVERIFY(!TextFile::readHead(dir.filePath(QStringLiteral("map.txt")), 10));
    // Opening a pipe with no writer waits for ever.
    const QString pipe = dir.filePath(QStringLiteral("pijp.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A named pipe is refused, so this call has to return instead of blocking in open.
    QVERIFY(!TextFile::readHead(pipe, 10));
    // A device that never ends is refused as well, rather than being read up to the limit.
    QVERIFY(!TextFile::readHead(QStringLiteral("/dev/zero"), 10));
}

OVANTA_TEST_MAIN(TestTextFile)
#include "test_textfile.moc"
