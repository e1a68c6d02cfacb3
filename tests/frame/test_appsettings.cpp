/*
 * Checks how AppSettings::load reads Ovt.ini from the folder of a TestProgram. A data table pairs
 * each ini text with the password, teacher code suffix, network-share flag and serial ports that
 * load must return, and one test method compares them row by row. Other tests put a folder or a
 * named pipe where the file should be, and check that a password holding a comma and a semicolon
 * still opens a database created with it.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/data/AppSettings.h"
#include "frame/data/Store.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

// Ovt.ini, as a school's administrator writes it in a text editor: every value is the
// whole text after "=", so a password may hold any character.
class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    void valuesAreTakenWhole_data();
    void valuesAreTakenWhole();
    void noRegularFileKeepsTheDefaults();
    void passwordWithCommaOpensTheDatabase();
};

void TestAppSettings::valuesAreTakenWhole_data() {
    QTest::addColumn<QByteArray>("ini"); // no file at all when null
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("networkShare");
    QTest::addColumn<QStringList>("ports");
    const QString defaultPassword = QString::fromLatin1(AppSettings::kDefaultDatabasePassword);
    const QString defaultSuffix = QString::fromLatin1(AppSettings::kDefaultTeacherCodeSuffix);
    // Both rows expect only defaults: the first writes no file at all, and the second has a
    // section header but no keys.
    QTest::addRow("no file") << QByteArray() << defaultPassword << defaultSuffix << false << QStringList{};
    QTest::addRow("no keys") << QByteArray("[Database]\n") << defaultPassword << defaultSuffix << false
                             << QStringList{};
    QTest::addRow("comma") << QByteArray("[Database]\nPassword=ab,cd\n") << "ab,cd" << defaultSuffix << false
                           << QStringList{};
    QTest::addRow("semicolon") << QByteArray("[Database]\nPassword=ab;cd # e\n") << "ab;cd # e"
                               << defaultSuffix << false << QStringList{};
    // Only the first "=" splits the key from its value, so "Password==x=y" yields "=x=y".
    QTest::addRow("equals sign") << QByteArray("[Database]\nPassword==x=y\n") << "=x=y" << defaultSuffix
                                 << false << QStringList{};
    // One pair of surrounding quotes, double or single, is stripped, while the blanks inside them
    // are kept.
    QTest::addRow("quotes") << QByteArray(
                                   "[Database]\nPassword=\"  met spaties \"\n[Teacher]\nCodeSuffix='Vur'\n")
                            << "  met spaties "
                            << "Vur" << false << QStringList{};
    QTest::addRow("quote inside") << QByteArray("[Database]\nPassword=O\"Neil\n") << "O\"Neil"
                                  << defaultSuffix << false << QStringList{};
    // Section and key names match whatever their case and the blanks around them, and the value
    // loses its outer blanks and the CR of a CR LF line end, which leaves "geheim 1".
    QTest::addRow("blanks around") << QByteArray("  [ database ]  \r\n  password   =   geheim 1  \r\n")
                                   << "geheim 1" << defaultSuffix << false << QStringList{};
    // An empty password falls back to the default, while the next two rows show that an empty
    // suffix, quoted or not, stays empty.
    QTest::addRow("empty password keeps the default")
        << QByteArray("[Database]\nPassword=\n") << defaultPassword << defaultSuffix << false
        << QStringList{};
    QTest::addRow("empty suffix") << QByteArray("[Teacher]\nCodeSuffix=\n") << defaultPassword << "" << false
                                  << QStringList{};
    QTest::addRow("empty quoted suffix")
        << QByteArray("[Teacher]\nCodeSuffix=\"\"\n") << defaultPassword << "" << false << QStringList{};
    QTest::addRow("comment lines")
        << QByteArray("; de school\n# nog een\n[Teacher]\n;CodeSuffix=Nee\nCodeSuffix=Ja\n")
        << defaultPassword << "Ja" << false << QStringList{};
    // A leading UTF-8 byte order mark must not hide the first section header; here "true" turns
    // the share flag on.
    QTest::addRow("byte order mark and network share")
        << QByteArray("\xEF\xBB\xBF[Database]\nNetworkShare=true\n") << defaultPassword << defaultSuffix
        << true << QStringList{};
    // A key counts only in its own section, so Password and CodeSuffix under [Board] leave both
    // defaults in place.
    QTest::addRow("key in another section") << QByteArray("[Board]\nPassword=x\nCodeSuffix=y\n")
                                            << defaultPassword << defaultSuffix << false << QStringList{};
    // The byte 0xE9 on its own is not valid UTF-8, and the row expects it read as "é".
    QTest::addRow("Windows-1252 text")
        << QByteArray("[Database]\nPassword=caf\xE9\n") << QString::fromUtf8("café") << defaultSuffix << false
        << QStringList{};
    // The list is split at commas, each entry is trimmed and the empty entry after the final comma
    // is dropped, which leaves two ports.
    QTest::addRow("serial ports") << QByteArray("[Board]\nSerialPorts= /dev/ttyS1 , /dev/ttyUSB3,\n")
                                  << defaultPassword << defaultSuffix << false
                                  << QStringList{"/dev/ttyS1", "/dev/ttyUSB3"};
    // A password must not swallow the lines after it when an editor ends them with CR.
    QTest::addRow("CR alone ends a line")
        << QByteArray("[Database]\rPassword=geheim\rNetworkShare=ja\r[Teacher]\rCodeSuffix=X\r") << "geheim"
        << "X" << true << QStringList{};
    // "a\r\r\n" ends the password at the first CR, and the final line is still read although it
    // has no line end.
    QTest::addRow("mixed line ends") << QByteArray("[Database]\r\nPassword=a\r\r\n[Teacher]\nCodeSuffix=b")
                                     << "a"
                                     << "b" << false << QStringList{};
    // Only the lines of the first 64 KB: the suffix set beyond them is not read.
    QTest::addRow("oversized file") << QByteArray("[Database]\nPassword=geheim\n;" + QByteArray(70000, 'x') +
                                                  "\n[Teacher]\nCodeSuffix=X\n")
                                    << "geheim" << defaultSuffix << false << QStringList{};
}

void TestAppSettings::valuesAreTakenWhole() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, password);
    QFETCH(QString, suffix);
    QFETCH(bool, networkShare);
    QFETCH(QStringList, ports);
    TestProgram t;
    // Rows with a null ini write nothing, so load finds no Ovt.ini.
    if (!ini.isNull()) t.writeFile(QStringLiteral("Ovt.ini"), ini);
    const AppSettings s = AppSettings::load();
    QCOMPARE(s.databasePassword, password);
    QCOMPARE(s.teacherCodeSuffix, suffix);
    QCOMPARE(s.databaseOnNetworkShare, networkShare);
    QCOMPARE(s.serialPorts, ports);
}

void TestAppSettings::noRegularFileKeepsTheDefaults() {
    TestProgram t;
    // A folder in the file's place is not a regular file, and load must keep the default instead
    // of failing.
    QVERIFY(QDir(t.folder()).mkdir(QStringLiteral("Ovt.ini")));
    QCOMPARE(AppSettings::load().databasePassword,
             QString::fromLatin1(AppSettings::kDefaultDatabasePassword));
    QVERIFY(QDir(t.folder()).rmdir(QStringLiteral("Ovt.ini")));
    // A pipe in its place would hold the start for ever: nobody writes to it.
    QCOMPARE(::mkfifo(QFile::encodeName(t.path(QStringLiteral("Ovt.ini"))).constData(), 0600), 0);
    // Reaching this comparison at all shows that load returned without waiting on the pipe.
    QCOMPARE(AppSettings::load().teacherCodeSuffix,
             QString::fromLatin1(AppSettings::kDefaultTeacherCodeSuffix));
}

void TestAppSettings::passwordWithCommaOpensTheDatabase() {
    TestProgram t;
    QVERIFY(QDir().mkpath(QFileInfo(t.databasePath()).path()));
    // An empty returned string counts as success.
    QCOMPARE(Schema::createDatabase(t.databasePath(), QStringLiteral("Sch00l, eigen; wachtwoord"),
                                    QStringLiteral("docent")),
             QString());
    // CR LF line ends and blanks around "=" must be trimmed away to give back exactly the password
    // the database was created with.
    t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\r\nPassword = Sch00l, eigen; wachtwoord\r\n");
    Database db = Database::open(Database::Access::Read);
    Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
    // Reading back "docent", the value stored at creation, confirms that the database opened and
    // could be read.
    QCOMPARE(rs.Field(QStringLiteral("wachtwoord")).toString(), QStringLiteral("docent"));
    rs.Close();
    db.Close();
}

OVANTA_TEST_MAIN(TestAppSettings)
#include "test_appsettings.moc"
