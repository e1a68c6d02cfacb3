// The clipboard panel: pasting a pupil list, storing it with the duplicate check, and
// the panel's states.
#include "TestMain.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"
#include "teacher/Plaklijst.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProgressBar>
#include <QTest>

using namespace DocentTest;

namespace {
// Four pupils in two classes. Each row is class, number, name and a closing star, separated by
// tabs and ended by CR LF. The panel lists each row without its star.
const QString kRows = QStringLiteral("2B\t1\tAnna Smit\t*\r\n2B\t2\tBram Jansen\t*\r\n3A\t1\tKees Bos\t*\r\n"
                                     "3A\t2\tLotte de Wit\t*\r\n");

// Handles to the clipboard panel's controls, looked up by objectName once the panel is open.
struct Panel {
    Form* f;
    QWidget* frame;
    VbListBox* list;
    QAbstractButton* plakken;
    QAbstractButton* opnemen;
    QAbstractButton* wisLijst;
    QAbstractButton* sluiten;
};

// The panel of the teacher's window, opened by its button.
Panel openPanel(Form* f) {
    // The panel is opened through its button first. control() then ends the run if any of the
    // named controls is missing.
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas_ClipBoard"));
    return {f,
            control<QWidget>(f, "Frame_ClipBoard"),
            control<VbListBox>(f, "List_ClipBoard"),
            control<QAbstractButton>(f, "CMD_ClipBoard_Plakken"),
            control<QAbstractButton>(f, "CMD_List_In_Datatabase"),
            control<QAbstractButton>(f, "CMD_Wis_Lijst"),
            control<QAbstractButton>(f, "CMD_Close(2)")};
}

// Shows the teacher's window, creating the database if needed, and then opens the panel in it.
Panel openPanel(TestProgram& t) {
    return openPanel(open(t));
}

// A null text puts a picture on the clipboard instead.
void paste(const Panel& p, const QString& text) {
    // setImage replaces whatever text was on the clipboard, so the paste finds no text at all.
    if (text.isNull())
        QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    else
        QGuiApplication::clipboard()->setText(text);
    // The paste button reads the clipboard; click pumps events, so the list is filled before this
    // returns.
    click(p.plakken);
}
} // namespace

class TestClipboardImport : public QObject {
    Q_OBJECT
private slots:
    // The forms are registered once before any test, in addition to the registration open()
    // performs in each test.
    void initTestCase() { registerTeacherTestForms(); }
    void paste_data();
    void paste();
    void storeIntoAnEmptyTable();
    void oneDuplicateInThePanelsOwnWords();
    void duplicatesAreReportedInOneMessage();
    void secondStoreAddsNothing();
    void linuxLineEndsNeverReachTheClass();
    void badEntriesAreNamedAndTheRestStored();
    void refusedTextsAreNamedAndTheRestStored_data();
    void refusedTextsAreNamedAndTheRestStored();
    void everyReasonHasItsExamples();
    void leadingBlanksComparedWithThemStoredWithout();
    void clearAndClose();
    void largeListIsStoredOnceWithProgress();
    void listIsStoredWholeOrNotAtAll();
    void damagedDatabaseStoresNothing();
};

// Each row gives the text for a second paste, the one box text it should cause (empty for no box),
// the list afterwards, and whether the store button is then enabled.
void TestClipboardImport::paste_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("storeEnabled");
    // The star and the line end are both dropped from each listed row.
    QTest::addRow("CR LF rows") << kRows << ""
                                << QStringList{"2B\t1\tAnna Smit", "2B\t2\tBram Jansen", "3A\t1\tKees Bos",
                                               "3A\t2\tLotte de Wit"}
                                << true;
    QTest::addRow("LF rows") << "2B\t1\tAnna Smit\t*\n3A\t1\tKees Bos\t*\n"
                             << "" << QStringList{"2B\t1\tAnna Smit", "3A\t1\tKees Bos"} << true;
    QTest::addRow("no final line end") << "2B\t1\tAnna Smit\t*"
                                       << "" << QStringList{"2B\t1\tAnna Smit"} << true;
    // The empty line between the rows leaves no item, so two rows give two items.
    QTest::addRow("bare empty line") << "2B\t1\tAnna Smit\t*\r\n\r\n3A\t1\tKees Bos\t*\r\n"
                                     << "" << QStringList{"2B\t1\tAnna Smit", "3A\t1\tKees Bos"} << true;
    // A row with too few cells still enters the list; its format is judged only when storing.
    QTest::addRow("short entry is listed") << "2B\tAnna Smit\t*"
                                           << "" << QStringList{"2B\tAnna Smit"} << true;
    // Without its closing star a row holds no pupil, so the text holds no data at all.
    QTest::addRow("no star") << "2B\t1\tAnna Smit\r\n"
                             << "Geen gegevens gevonden..." << QStringList{} << false;
    // An empty text holds no pupils; the list before it is gone.
    QTest::addRow("empty text") << ""
                                << "Geen gegevens gevonden..." << QStringList{} << false;
    // No text at all (a picture, written here as a null text): the list keeps what the
    // paste before left, and the button its state.
    QTest::addRow("no text") << QString() << "Er staat geen tekst op het clipboard."
                             << QStringList{"3A\t9\tOud"} << true;
    // Far more than a school's list: refused as a whole, the list before it kept.
    const QString teGroot =
        QStringLiteral("De tekst op het clipboard is te groot: plak hoogstens 20000 "
                       "leerlingen (2000000 tekens) tegelijk, bijvoorbeeld klas voor klas.");
    // 20001 rows are one more than the 20000 allowed.
    QTest::addRow("too many rows") << QStringLiteral("2B\t1\tAnna\t*\r\n").repeated(20001) << teGroot
                                   << QStringList{"3A\t9\tOud"} << true;
    // The text is 5 + 2000000 + 2 = 2000007 characters, just over the 2000000 allowed.
    QTest::addRow("too many characters") << "2B\t1\t" + QString(2000000, QLatin1Char('a')) + "\t*" << teGroot
                                         << QStringList{"3A\t9\tOud"} << true;
}

// The first paste leaves a known list, ["3A\t9\tOud"], and enables the store button. The rows that
// expect that list show which second pastes leave the list and button as they were.
void TestClipboardImport::paste() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, items);
    QFETCH(bool, storeEnabled);
    TestProgram t;
    Panel p = openPanel(t);
    QVERIFY(p.frame->isVisible());
    QVERIFY(!p.opnemen->isEnabled());
    ::paste(p, QStringLiteral("3A\t9\tOud\t*"));
    QVERIFY(p.opnemen->isEnabled());
    ::paste(p, text);
    QCOMPARE(t.fakes.boxes->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // Paste messages carry no icon, unlike the store messages below.
    if (!message.isEmpty()) QCOMPARE(t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::None);
    QCOMPARE(DocentTest::items(p.list), items);
    QCOMPARE(p.opnemen->isEnabled(), storeEnabled);
    // Pasting alone never writes a pupil.
    QCOMPARE(t.pupilCount(), 0);
}

// Storing into a fresh database adds each row with no box. The password cells stay null, and the
// school fields are filled in for every pupil, checked here on one.
void TestClipboardImport::storeIntoAnEmptyTable() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, kRows);
    click(p.opnemen);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "2B|Bram Jansen|<null>", "3A|Kees Bos|<null>",
                                        "3A|Lotte de Wit|<null>"}));
    const QString k = QStringLiteral("3A"), n = QStringLiteral("Kees Bos");
    QCOMPARE(t.pupilField(k, n, QStringLiteral("Schooljaar")), QVariant(QStringLiteral("2017-2022")));
    QCOMPARE(t.pupilField(k, n, QStringLiteral("School")), QVariant(QStringLiteral("Ulvenrade")));
    QCOMPARE(t.pupilField(k, n, QStringLiteral("Plaats")), QVariant(QStringLiteral("Ostervaal")));
    // The class panel lists the new classes; the clipboard panel stays open.
    QCOMPARE(items(control<VbListBox>(p.f, "List_Naam_Klas")), (QStringList{"2B", "3A"}));
    // open() set the step to 0, and a store that added pupils moves it to 1.
    QCOMPARE(Settings::get().StapDocent, 1);
    QVERIFY(p.frame->isVisible());
    QVERIFY(p.opnemen->isEnabled());
}

void TestClipboardImport::oneDuplicateInThePanelsOwnWords() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    Panel p = openPanel(t);
    // "Anna Smit  " with trailing blanks is another name: it is stored, and named
    // without its blanks only when it is a duplicate.
    ::paste(p, QStringLiteral("2B\t1\tAnna Smit  \t*\r\n2B\t1\tAnna Smit  \t*\r\n3A\t2\tBram Jansen\t*\r\n"));
    click(p.opnemen);
    // With a single duplicate, the box holds only that pupil's line, without the counts that
    // several problems get.
    QCOMPARE(t.fakes.boxes->texts(), QStringList{"Anna Smit staat al in klas 2B"});
    QCOMPARE(t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::Critical);
    QCOMPARE(t.fakes.boxes->shown.first().title, QStringLiteral("Ovt"));
    // The first "Anna Smit  " is stored beside "Anna Smit". The second matches the first within
    // the same paste and is the one reported.
    QCOMPARE(pupilRows(t),
             (QStringList{"2B|Anna Smit|<null>", "2B|Anna Smit  |<null>", "3A|Bram Jansen|<null>"}));
}

// Anna Smit is already in the table. The second Bram Jansen has another number but the same class
// and name, so it counts as a duplicate of the first within the paste. 2 of the 4 rows fail and 2
// are stored.
void TestClipboardImport::duplicatesAreReportedInOneMessage() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral("2B\t1\tAnna Smit\t*\r\n3A\t2\tBram Jansen\t*\r\n3A\t3\tBram Jansen\t*\r\n"
                              "3A\t4\tKees Bos\t*\r\n"));
    click(p.opnemen);
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    QCOMPARE(box.icon, MessageBoxes::Icon::Critical);
    QCOMPARE(box.title, QStringLiteral("Ovt"));
    // Lines are joined with CR, and a blank line (CR CR) follows the count.
    QCOMPARE(box.text, QStringLiteral("2 van de 4 regels zijn niet opgenomen, de andere wel.\r\r"
                                      "2 leerlingen staan al in de database:\r"
                                      "Anna Smit staat al in klas 2B\r"
                                      "Bram Jansen staat al in klas 3A"));
    QCOMPARE(pupilRows(t),
             (QStringList{"2B|Anna Smit|<null>", "3A|Bram Jansen|<null>", "3A|Kees Bos|<null>"}));
}

// After a full store, the same list again is refused row by row. With none stored, the count reads
// "Geen van de 4".
void TestClipboardImport::secondStoreAddsNothing() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, kRows);
    click(p.opnemen);
    const QStringList first = pupilRows(t);
    t.fakes.boxes->clear();
    click(p.opnemen);
    QCOMPARE(pupilRows(t), first);
    QCOMPARE(t.fakes.boxes->texts(), QStringList{"Geen van de 4 regels is opgenomen.\r\r"
                                                 "4 leerlingen staan al in de database:\r"
                                                 "Anna Smit staat al in klas 2B\r"
                                                 "Bram Jansen staat al in klas 2B\r"
                                                 "Kees Bos staat al in klas 3A\r"
                                                 "Lotte de Wit staat al in klas 3A"});
}

// The text mixes LF, an empty LF line, CR CR LF and no final line end. All four rows must come out
// with bare class names and no box.
void TestClipboardImport::linuxLineEndsNeverReachTheClass() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral(
                   "2B\t1\tAnna Smit\t*\n3A\t1\tKees Bos\t*\n\n4C\t1\tSanne Vos\t*\r\r\n5D\t1\tTim Kok\t*"));
    click(p.opnemen);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "3A|Kees Bos|<null>", "4C|Sanne Vos|<null>",
                                        "5D|Tim Kok|<null>"}));
}

// The row for Sanne Vos has no star, so it runs on into the next line and the two make one row
// (row 5). Six lines therefore count as 5 rows. Rows 2, 3 and 5 fail, and 2 rows are stored.
void TestClipboardImport::badEntriesAreNamedAndTheRestStored() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral("2B\t1\tAnna Smit\t*\r\n2B Bram\t*\r\n\t\t\t*\r\n3A\t1\tKees Bos\t*\r\n"
                              "4C\t1\tSanne Vos\r\n4C\t2\tTim Kok\t*\r\n"));
    click(p.opnemen);
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "3A|Kees Bos|<null>"}));
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    // Format errors alone give an Exclamation box. With duplicates involved, the box is Critical,
    // as in everyReasonHasItsExamples.
    QCOMPARE(box.icon, MessageBoxes::Icon::Exclamation);
    QCOMPARE(box.text,
             QStringLiteral("3 van de 5 regels zijn niet opgenomen, de andere wel.\r\r"
                            "3 regels hebben niet het format klas, leerling nummer, leerling naam en *:\r"
                            "Regel 2: 2B Bram\r"
                            "Regel 3: (lege regel)\r"
                            "Regel 5: 4C | 1 | Sanne Vos 4C | 2 | Tim Kok"));
    // Two rows were stored, so the step still moves to 1.
    QCOMPARE(Settings::get().StapDocent, 1);
}

// Each class and name goes into the middle of three rows; the other two rows are always valid.
void TestClipboardImport::refusedTextsAreNamedAndTheRestStored_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("reason"); // empty: stored
    QTest::addColumn<QString>("shown");  // how the row reads in the message
    const QString stuur =
        QStringLiteral("een stuurteken (zoals een tab of een regeleinde) in de klas of de naam");
    const QString lang = QStringLiteral("een klas of naam langer dan 50 tekens");
    const QString vijftig = QString(50, QLatin1Char('n'));
    // Refused characters show as ? in the message. A tab instead splits the name into a fifth
    // cell, shown with " | ".
    QTest::addRow("NUL in the name") << "2B" << QStringLiteral("Anna%1Smit").arg(QChar(0)) << stuur
                                     << "2B | 1 | Anna?Smit";
    QTest::addRow("escape in the class")
        << QStringLiteral("2%1B").arg(QChar(0x1B)) << "Anna Smit" << stuur << "2?B | 1 | Anna Smit";
    QTest::addRow("TAB of a fifth cell") << "2B"
                                         << "Anna\tSmit" << stuur << "2B | 1 | Anna | Smit";
    QTest::addRow("DEL") << "2B" << QStringLiteral("Anna%1").arg(QChar(0x7F)) << stuur << "2B | 1 | Anna?";
    QTest::addRow("line separator") << "2B" << QStringLiteral("Anna%1Smit").arg(QChar(0x2028)) << stuur
                                    << "2B | 1 | Anna?Smit";
    QTest::addRow("direction override")
        << "2B" << QStringLiteral("%1timS annA").arg(QChar(0x202E)) << stuur << "2B | 1 | ?timS annA";
    QTest::addRow("half a surrogate pair")
        << "2B" << QStringLiteral("Anna%1").arg(QChar(0xD83D)) << stuur << "2B | 1 | Anna?";
    // 51 characters is one over the limit of 50.
    QTest::addRow("name of 51") << "2B" << vijftig + "n" << lang << "2B | 1 | " + vijftig + "n";
    QTest::addRow("class of 51") << QString(51, QLatin1Char('k')) << "Anna Smit" << lang
                                 << (QString(51, QLatin1Char('k')) + " | 1 | Anna Smit").left(60) + "…";
    // "2B | 1 | " is 9 characters, so 51 x's fill the 60 before the ellipsis.
    QTest::addRow("name of a million") << "2B" << QString(1000000, QLatin1Char('x')) << lang
                                       << "2B | 1 | " + QString(51, QLatin1Char('x')) + "…";
    // Leading blanks are not stored, so they do not count.
    QTest::addRow("name of 50 after blanks") << "2B"
                                             << "   " + vijftig << ""
                                             << "";
    QTest::addRow("class of 50") << QString(50, QLatin1Char('k')) << "Anna Smit"
                                 << ""
                                 << "";
    // A letter outside the basic plane is one character, however it is stored.
    QTest::addRow("name of 50 with emoji")
        << "2B" << QString(45, QLatin1Char('n')) + QStringLiteral("\U0001F600").repeated(5) << ""
        << "";
    QTest::addRow("accents and blanks") << "2B"
                                        << "Zoë van 't Hoff-Öztürk"
                                        << ""
                                        << "";
}

// A stored row is read back under its class and name with the leading blanks removed. A refused
// row leaves rows 1 and 3 stored and a box in the singular: "1 regel heeft".
void TestClipboardImport::refusedTextsAreNamedAndTheRestStored() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(
        p,
        QStringLiteral("1A\t1\tKees Bos\t*\r\n%1\t1\t%2\t*\r\n3C\t1\tLotte de Wit\t*\r\n").arg(klas, naam));
    click(p.opnemen);
    if (reason.isEmpty()) {
        QVERIFY(t.fakes.boxes->shown.isEmpty());
        QCOMPARE(pupilRows(t).size(), 3);
        QCOMPARE(t.pupilField(Plaklijst::zonderVoorloopSpaties(klas), Plaklijst::zonderVoorloopSpaties(naam),
                              QStringLiteral("klas")),
                 QVariant(Plaklijst::zonderVoorloopSpaties(klas)));
        return;
    }
    QCOMPARE(pupilRows(t), (QStringList{"1A|Kees Bos|<null>", "3C|Lotte de Wit|<null>"}));
    QCOMPARE(t.fakes.boxes->texts(),
             QStringList{QStringLiteral("1 van de 3 regels is niet opgenomen, de andere wel.\r\r"
                                        "1 regel heeft %1:\rRegel 2: %2")
                             .arg(reason, shown)});
}

void TestClipboardImport::everyReasonHasItsExamples() {
    TestProgram t;
    t.createDatabase();
    QString text;
    // The 30 pupils are put in the table and also into the pasted text, so each pasted row is a
    // duplicate.
    for (int i = 0; i < 30; ++i) {
        const QString naam = QStringLiteral("Leerling %1").arg(i, 2, 10, QLatin1Char('0'));
        t.addPupil(QStringLiteral("1A"), naam);
        text += QStringLiteral("1A\t%1\t%2\t*\r\n").arg(i).arg(naam);
    }
    // Three more rows follow: rows 31 and 32 fail for format and for a NUL, and row 33 is stored.
    // So 32 of 33 rows fail and the table grows from 30 to 31.
    text += QStringLiteral("geen cellen\t*\r\n2B\t1\tAnna%1\t*\r\n2B\t2\tBram Jansen\t*\r\n").arg(QChar(0));
    Panel p = openPanel(t);
    ::paste(p, text);
    click(p.opnemen);
    // Thirty pupils already present hide neither the row with the wrong format nor the
    // one with a control character; the box stays within ten examples.
    QCOMPARE(t.fakes.boxes->texts(),
             QStringList{"32 van de 33 regels zijn niet opgenomen, de andere wel.\r\r"
                         "30 leerlingen staan al in de database:\r"
                         "Leerling 00 staat al in klas 1A\r"
                         "Leerling 01 staat al in klas 1A\r"
                         "Leerling 02 staat al in klas 1A\r"
                         "Leerling 03 staat al in klas 1A\r"
                         "Leerling 04 staat al in klas 1A\r"
                         "Leerling 05 staat al in klas 1A\r"
                         "Leerling 06 staat al in klas 1A\r"
                         "Leerling 07 staat al in klas 1A\r"
                         "en nog 22\r\r"
                         "1 regel heeft niet het format klas, leerling nummer, leerling naam en *:\r"
                         "Regel 31: geen cellen\r\r"
                         "1 regel heeft een stuurteken (zoals een tab of een regeleinde) in de "
                         "klas of de naam:\r"
                         "Regel 32: 2B | 1 | Anna?"});
    QCOMPARE(t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::Critical);
    QCOMPARE(t.pupilCount(), 31);
}

// The first store drops the leading blanks. The second store compares " 2B"/"  Anna Smit" as
// pasted, blanks included, against the stored row, finds no duplicate and stores the same pupil
// again.
void TestClipboardImport::leadingBlanksComparedWithThemStoredWithout() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral(" 2B\t1\t  Anna Smit\t*\r\n"));
    click(p.opnemen);
    QCOMPARE(pupilRows(t), QStringList{"2B|Anna Smit|<null>"});
    click(p.opnemen);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "2B|Anna Smit|<null>"}));
}

// Closing hides the panel. Reopening it keeps the list but disables storing until a new paste.
void TestClipboardImport::clearAndClose() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, kRows);
    click(p.sluiten);
    QVERIFY(!p.frame->isVisible());
    // Opening again keeps the list, but storing waits for a new paste.
    click(control<QAbstractButton>(p.f, "CMD_Toevoegen_Klas_ClipBoard"));
    QCOMPARE(p.list->ListCount(), 4);
    QVERIFY(!p.opnemen->isEnabled());
    ::paste(p, kRows);
    // Clearing empties the list but leaves the button enabled. Storing then adds nothing, shows no
    // box, and the step still becomes 1.
    click(p.wisLijst);
    QCOMPARE(p.list->ListCount(), 0);
    QVERIFY(p.opnemen->isEnabled());
    click(p.opnemen);
    QCOMPARE(t.pupilCount(), 0);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(Settings::get().StapDocent, 1);
}

void TestClipboardImport::largeListIsStoredOnceWithProgress() {
    // Shadows the file's kRows within this test: here it is a row count.
    constexpr int kRows = 10000;
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("K17"), QStringLiteral("Leerling 00017"));
    QString text;
    for (int i = 0; i < kRows; ++i)
        text +=
            QStringLiteral("K%1\t%2\tLeerling %3\t*\r\n").arg(i % 40).arg(i).arg(i, 5, 10, QLatin1Char('0'));
    Panel p = openPanel(t);
    ::paste(p, text);
    QCOMPARE(p.list->ListCount(), kRows);
    auto* progress = control<QProgressBar>(p.f, "Progress_ClipBoard");
    QVERIFY(!progress->isVisible());
    int shownAt = 0, highest = 0;
    // The callback counts value changes made while the bar is visible and keeps the highest value
    // reached.
    connect(progress, &QProgressBar::valueChanged, progress, [&](int v) {
        if (progress->isVisible()) ++shownAt;
        highest = qMax(highest, v);
    });
    click(p.opnemen);
    // Every row once; the pupil already there is reported, in the same words as ever.
    QCOMPARE(t.pupilCount(), kRows);
    QCOMPARE(t.fakes.boxes->texts(), QStringList{"Leerling 00017 staat al in klas K17"});
    // The bar is updated while storing more than ten times, reaches the row count, and is hidden
    // afterwards.
    QVERIFY(shownAt > 10);
    QCOMPARE(highest, kRows);
    QVERIFY(!progress->isVisible());

    // The same list again adds nothing, and says so once: how many, the first ten.
    t.fakes.boxes->clear();
    click(p.opnemen);
    QCOMPARE(t.pupilCount(), kRows);
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    // With duplicates the only reason, all ten example slots go to them, followed by "en nog 9990"
    // (10000 - 10). For i below 10, class K{i} equals K{i % 40}.
    QStringList lines = {QStringLiteral("Geen van de 10000 regels is opgenomen."), QString(),
                         QStringLiteral("10000 leerlingen staan al in de database:")};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("Leerling %1 staat al in klas K%2").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    lines << QStringLiteral("en nog 9990");
    QCOMPARE(t.fakes.boxes->shown.first().text, lines.join(QLatin1Char('\r')));
    QCOMPARE(t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::Critical);
    QCOMPARE(Settings::get().StapDocent, 1);
}

void TestClipboardImport::listIsStoredWholeOrNotAtAll() {
    TestProgram t;
    t.createDatabase();
    // The database refuses the third row (as a full disk or a lost share would).
    t.sql("CREATE TRIGGER weiger BEFORE INSERT ON leerlingen WHEN NEW.naam = 'Kees Bos' "
          "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    Panel p = openPanel(t);
    ::paste(p, kRows);
    click(p.opnemen);
    // Not even the two rows before Kees Bos remain, and the one box quotes the database's error
    // text.
    QCOMPARE(t.pupilCount(), 0);
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    QVERIFY2(t.fakes.boxes->texts().first().contains("geweigerd"),
             qPrintable(t.fakes.boxes->texts().first()));
}

void TestClipboardImport::damagedDatabaseStoresNothing() {
    TestProgram t;
    t.createDatabase();
    QList<Schema::Pupil> pupils;
    // Sixty pupils make the file span more than one page, so damaging the last page leaves the
    // header readable.
    for (int i = 0; i < 60; ++i)
        pupils << Schema::Pupil{QStringLiteral("1A"), QStringLiteral("Leerling %1").arg(i), QVariant(), {}};
    t.addPupils(pupils);
    // damageLastPage returns the file's bytes after the damage, which the last check compares
    // against.
    const QByteArray damaged = t.damageLastPage();
    Form* f = open(t);
    // The class list itself says so, instead of showing a short or empty list.
    QVERIFY(!t.fakes.boxes->texts().isEmpty());
    QVERIFY2(t.fakes.boxes->texts().first().startsWith("De database is beschadigd."),
             qPrintable(t.fakes.boxes->texts().first()));
    QCOMPARE(t.fakes.boxes->texts().filter("De database is beschadigd.").size(), 1);
    // Told once a run: storing the list and closing the window read and write the same
    // damaged file without a box each time.
    Panel p = openPanel(f);
    ::paste(p, kRows);
    click(p.opnemen);
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    // Storing and closing the window add no second damage box.
    QCOMPARE(t.fakes.boxes->texts().filter("De database is beschadigd.").size(), 1);
    // The program's connection is closed first, so the bytes read are those of the file as it
    // stands. Equal bytes mean nothing was written.
    Store::instance().close();
    QCOMPARE(t.databaseBytes(), damaged);
}

OVANTA_TEST_MAIN(TestClipboardImport)
#include "test_clipboard_import.moc"
