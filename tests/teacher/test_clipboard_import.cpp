// The clipboard panel: pasting a pupil list, storing it with the duplicate check, and
// the panel's states.
#include "TestMain.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProgressBar>
#include <QTest>

using namespace DocentTest;

namespace {
const QString kRows = QStringLiteral("2B\t1\tAnna Smit\t*\r\n2B\t2\tBram Jansen\t*\r\n3A\t1\tKees Bos\t*\r\n"
                                     "3A\t2\tLotte de Wit\t*\r\n");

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
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas_ClipBoard"));
    return {f,
            control<QWidget>(f, "Frame_ClipBoard"),
            control<VbListBox>(f, "List_ClipBoard"),
            control<QAbstractButton>(f, "CMD_ClipBoard_Plakken"),
            control<QAbstractButton>(f, "CMD_List_In_Datatabase"),
            control<QAbstractButton>(f, "CMD_Wis_Lijst"),
            control<QAbstractButton>(f, "CMD_Close(2)")};
}

Panel openPanel(TestProgram& t) {
    return openPanel(open(t));
}

// A null text puts a picture on the clipboard instead.
void paste(const Panel& p, const QString& text) {
    if (text.isNull())
        QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    else
        QGuiApplication::clipboard()->setText(text);
    click(p.plakken);
}
} // namespace

class TestClipboardImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerTeacherTestForms(); }
    void paste_data();
    void paste();
    void storeIntoAnEmptyTable();
    void duplicatesAreReportedOneByOne();
    void secondStoreAddsNothing();
    void linuxLineEndsNeverReachTheClass();
    void badEntriesAreNamedAndTheRestStored();
    void leadingBlanksComparedWithThemStoredWithout();
    void clearAndClose();
    void largeListIsStoredOnceWithProgress();
    void listIsStoredWholeOrNotAtAll();
    void damagedDatabaseStoresNothing();
};

void TestClipboardImport::paste_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("storeEnabled");
    QTest::addRow("CR LF rows") << kRows << ""
                                << QStringList{"2B\t1\tAnna Smit", "2B\t2\tBram Jansen", "3A\t1\tKees Bos",
                                               "3A\t2\tLotte de Wit"}
                                << true;
    QTest::addRow("LF rows") << "2B\t1\tAnna Smit\t*\n3A\t1\tKees Bos\t*\n"
                             << "" << QStringList{"2B\t1\tAnna Smit", "3A\t1\tKees Bos"} << true;
    QTest::addRow("no final line end") << "2B\t1\tAnna Smit\t*"
                                       << "" << QStringList{"2B\t1\tAnna Smit"} << true;
    QTest::addRow("bare empty line") << "2B\t1\tAnna Smit\t*\r\n\r\n3A\t1\tKees Bos\t*\r\n"
                                     << "" << QStringList{"2B\t1\tAnna Smit", "3A\t1\tKees Bos"} << true;
    QTest::addRow("short entry is listed") << "2B\tAnna Smit\t*"
                                           << "" << QStringList{"2B\tAnna Smit"} << true;
    QTest::addRow("no star") << "2B\t1\tAnna Smit\r\n"
                             << "Geen gegevens gevonden..." << QStringList{} << false;
    // An empty text holds no pupils; the list before it is gone.
    QTest::addRow("empty text") << ""
                                << "Geen gegevens gevonden..." << QStringList{} << false;
    // No text at all (a picture, written here as a null text): the list keeps what the
    // paste before left, and the button its state.
    QTest::addRow("no text") << QString() << "Er staat geen tekst op het clipboard."
                             << QStringList{"3A\t9\tOud"} << true;
}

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
    if (!message.isEmpty()) QCOMPARE(t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::None);
    QCOMPARE(DocentTest::items(p.list), items);
    QCOMPARE(p.opnemen->isEnabled(), storeEnabled);
    QCOMPARE(t.pupilCount(), 0);
}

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
    QCOMPARE(Settings::get().StapDocent, 1);
    QVERIFY(p.frame->isVisible());
    QVERIFY(p.opnemen->isEnabled());
}

void TestClipboardImport::duplicatesAreReportedOneByOne() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral("2B\t1\tAnna Smit  \t*\r\n2B\t1\tAnna Smit\t*\r\n3A\t2\tBram Jansen\t*\r\n"
                              "3A\t3\tBram Jansen\t*\r\n"));
    click(p.opnemen);
    // "Anna Smit  " with trailing blanks is another name: it is stored, and named
    // without its blanks only when it is a duplicate.
    QCOMPARE(t.fakes.boxes->texts(),
             (QStringList{"Anna Smit staat al in klas 2B", "Bram Jansen staat al in klas 3A"}));
    for (const auto& box : t.fakes.boxes->shown) {
        QCOMPARE(box.icon, MessageBoxes::Icon::Critical);
        QCOMPARE(box.title, QStringLiteral("Ovt"));
    }
    QCOMPARE(pupilRows(t),
             (QStringList{"2B|Anna Smit|<null>", "2B|Anna Smit  |<null>", "3A|Bram Jansen|<null>"}));
}

void TestClipboardImport::secondStoreAddsNothing() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, kRows);
    click(p.opnemen);
    const QStringList first = pupilRows(t);
    t.fakes.boxes->clear();
    click(p.opnemen);
    QCOMPARE(pupilRows(t), first);
    QCOMPARE(t.fakes.boxes->texts(),
             (QStringList{"Anna Smit staat al in klas 2B", "Bram Jansen staat al in klas 2B",
                          "Kees Bos staat al in klas 3A", "Lotte de Wit staat al in klas 3A"}));
}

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

void TestClipboardImport::badEntriesAreNamedAndTheRestStored() {
    TestProgram t;
    Panel p = openPanel(t);
    ::paste(p, QStringLiteral("2B\t1\tAnna Smit\t*\r\n2B Bram\t*\r\n\t\t\t*\r\n3A\t1\tKees Bos\t*\r\n"
                              "4C\t1\tSanne Vos\r\n4C\t2\tTim Kok\t*\r\n"));
    click(p.opnemen);
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "3A|Kees Bos|<null>"}));
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    QCOMPARE(box.icon, MessageBoxes::Icon::Exclamation);
    QVERIFY2(box.text.contains(QStringLiteral("Regel 2: 2B Bram")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Regel 3: (lege regel)")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Regel 5: 4C | 1 | Sanne Vos 4C | 2 | Tim Kok")),
             qPrintable(box.text));
    QVERIFY(!box.text.contains(QStringLiteral("Regel 1:")));
    QVERIFY(!box.text.contains(QStringLiteral("Regel 4:")));
    QCOMPARE(Settings::get().StapDocent, 1);
}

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
    click(p.wisLijst);
    QCOMPARE(p.list->ListCount(), 0);
    QVERIFY(p.opnemen->isEnabled());
    click(p.opnemen);
    QCOMPARE(t.pupilCount(), 0);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(Settings::get().StapDocent, 1);
}

void TestClipboardImport::largeListIsStoredOnceWithProgress() {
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
    connect(progress, &QProgressBar::valueChanged, progress, [&](int v) {
        if (progress->isVisible()) ++shownAt;
        highest = qMax(highest, v);
    });
    click(p.opnemen);
    // Every row once; the pupil already there is reported, in the same words as ever.
    QCOMPARE(t.pupilCount(), kRows);
    QCOMPARE(t.fakes.boxes->texts(), QStringList{"Leerling 00017 staat al in klas K17"});
    QVERIFY(shownAt > 10);
    QCOMPARE(highest, kRows);
    QVERIFY(!progress->isVisible());

    // The same list again adds nothing: every entry is reported.
    t.fakes.boxes->clear();
    click(p.opnemen);
    QCOMPARE(t.pupilCount(), kRows);
    QCOMPARE(t.fakes.boxes->shown.size(), kRows);
    QCOMPARE(t.fakes.boxes->shown.last().text, QStringLiteral("Leerling 09999 staat al in klas K39"));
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
    QCOMPARE(t.pupilCount(), 0);
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    QVERIFY2(t.fakes.boxes->texts().first().contains("geweigerd"),
             qPrintable(t.fakes.boxes->texts().first()));
}

void TestClipboardImport::damagedDatabaseStoresNothing() {
    TestProgram t;
    t.createDatabase();
    QList<Schema::Pupil> pupils;
    for (int i = 0; i < 60; ++i)
        pupils << Schema::Pupil{QStringLiteral("1A"), QStringLiteral("Leerling %1").arg(i), QVariant(), {}};
    t.addPupils(pupils);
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
    QCOMPARE(t.fakes.boxes->texts().filter("De database is beschadigd.").size(), 1);
    Store::instance().close();
    QCOMPARE(t.databaseBytes(), damaged);
}

OVANTA_TEST_MAIN(TestClipboardImport)
#include "test_clipboard_import.moc"
