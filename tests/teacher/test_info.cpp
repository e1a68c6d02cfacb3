// The two information boxes and the clipboard panel's help text.
#include "TestMain.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"
#include "teacher/Form_Docent.h"

#include <QDir>
#include <QTest>

using namespace DocentTest;

class TestInfo : public QObject {
    Q_OBJECT
private slots:
    // Registers the teacher test forms once, before any case opens a window.
    void initTestCase() { registerTeacherTestForms(); }
    void userAndComputer_data();
    void userAndComputer();
    void programFolder();
    void clipboardHelpText();
};

// The rows cover an ordinary account, a 24-character user name and a longer one (both expected in
// full, never cut) and an empty IP address, whose line then shows a fixed text instead of the
// address.
void TestInfo::userAndComputer_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("ipLine");
    QTest::addRow("school PC") << "juf.jansen"
                               << "lokaal-12-pc04"
                               << "192.168.10.44"
                               << "192.168.10.44";
    QTest::addRow("24 characters") << "abcdefghijklmnopqrstuvwx"
                                   << "pc"
                                   << "10.0.0.2"
                                   << "10.0.0.2";
    QTest::addRow("long user name shown whole") << "mevrouw.van.der.berg-de.groot.docent"
                                                << "pc"
                                                << "10.0.0.2"
                                                << "10.0.0.2";
    QTest::addRow("no network") << "meester.bos"
                                << "pc-7"
                                << ""
                                << "geen netwerkverbinding";
}

void TestInfo::userAndComputer() {
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(QString, ip);
    QFETCH(QString, ipLine);
    TestProgram t;
    // The fake system supplies user, host and IP before the window opens, so the box reads these
    // values rather than the machine's own.
    t.fakes.system->user = user;
    t.fakes.system->host = host;
    t.fakes.system->ip = ip;
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Info"));
    // One click must raise exactly one box; a second box would also fail here.
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    // The four lines are joined by CR, not LF, and the host value appears twice: once as the
    // computer name and once as the last line's host name, both taken from the same fake field.
    QCOMPARE(box.text, "Gebruikersnaam : " + user + "\rComputernaam : " + host + "\rIP-adres : " + ipLine +
                           "\rHostname by Winsock : " + host);
    QCOMPARE(box.title, QStringLiteral("Ovt"));
    QCOMPARE(box.icon, MessageBoxes::Icon::None);
    QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
}

// The box holds a fixed line, two CRs and then the test program's folder, written with the
// platform's native separators.
void TestInfo::programFolder() {
    TestProgram t;
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_AppPath"));
    QCOMPARE(t.fakes.boxes->texts(),
             QStringList{"Map waar de database in staat.\r\r" + QDir::toNativeSeparators(t.folder())});
    // The text must show the folder alone; any text naming "DataBase" fails, so no file name may
    // be appended to the path.
    QVERIFY(!t.fakes.boxes->shown.first().text.contains(QStringLiteral("DataBase")));
}

void TestInfo::clipboardHelpText() {
    const QString expected =
        "\r  Gebruik voor het plakken uit Excel\r  het onderstaande format...\r\r"
        "  - Cel A1 = De naam van de klas\r  - Cel B1 = Leerling nummer\r  - Cel C1 = Leerling naam\r"
        "  - Cel D1 = *\r\r  Hetzelfde format toepassen op\r  A2, B2, C3 en D3.\r\r"
        "  Selecteer de gegevens en kopieer ze\r  in Excel. (Het mag een lijst zijn.)\r\r"
        "  Daarna hier plakken en controleer\r  of de gegevens kloppen.\r\r"
        "  Als laatste 'Lijst opnemen in database'.\r";
    // The help text is checked twice: once straight from the static function, and once as it ends
    // up in the clipboard panel's label.
    QCOMPARE(Form_Docent::clipboardHulpTekst(), expected);
    TestProgram t;
    t.createDatabase();
    // The load sets it, before the window is ever shown.
    Form* f = Forms::touch(QStringLiteral("Form_Docent"));
    QCOMPARE(control<VbLabel>(f, "Label_Info_Cilpboard")->Caption(), QString(expected).replace('\r', '\n'));
}

OVANTA_TEST_MAIN(TestInfo)
#include "test_info.moc"
