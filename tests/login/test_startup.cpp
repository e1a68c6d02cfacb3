/*
 * Drives the program's start-up through LoginFixture and checks what the user then sees and what
 * the program records. The cases cover the closed-program dialog against the home screen, the
 * teacher code built from the settings row, the display size switch and its restore on ending, the
 * messages for a missing, empty, read-only or damaged database, and when sound comes on. Each test
 * builds a fresh fixture and adjusts its settings row, files or fakes before calling start(). It
 * then inspects the forms through Forms::existing and the records the fakes keep: message boxes,
 * display requests, end calls and sounds. FirstPaint and clickOn help observe a widget's first
 * paint and click as a user does.
 */
#include "LoginFixture.h"
#include "TestMain.h"

#include "frame/screens/Form_Speelbaar.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Stage.h"
#include "halloffame/Form_HaOfFa.h"
#include "login/Form_Login.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QTest>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
// Looks the dialog up by name on every call instead of keeping a pointer, so each check sees
// whichever instance Forms holds at that moment; qobject_cast gives null if the registered form is
// of another type.
Form_Speelbaar* dialog() {
    return qobject_cast<Form_Speelbaar*>(Forms::existing(QStringLiteral("Form_Speelbaar")));
}
// Same lookup for the home screen; openClosedOrEmpty checks the result is non-null before the
// tests rely on it.
Form_Login* home() {
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}

// Where a widget first painted itself, in the stage's coordinates.
class FirstPaint : public QObject {
public:
    // Installed on the application object, the filter sees the events of every widget, so the
    // predicate alone decides which widget counts; the destructor removes it, so the watching
    // lasts exactly as long as the object.
    explicit FirstPaint(std::function<bool(QObject*)> which) : m_which(std::move(which)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    // Empty until a matching widget paints; once set it is never overwritten, so a repaint after a
    // later move cannot hide where the first paint happened.
    std::optional<QPoint> origin;
    // Size of the painted widget's parent at that first paint; parentWidget() is dereferenced
    // without a check, so the predicate must accept only widgets that have a parent.
    QSize page;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!origin && e->type() == QEvent::Paint && m_which(o)) {
            origin = static_cast<QWidget*>(o)->mapTo(&Stage::instance(), QPoint(0, 0));
            page = static_cast<QWidget*>(o)->parentWidget()->size();
        }
        // Returning false passes every event, the paint included, on to its target, so the
        // watching never changes what is drawn.
        return false;
    }

private:
    std::function<bool(QObject*)> m_which;
};

// A click with the mouse, press and release, as the user makes it.
void clickOn(QWidget* control) {
    // Presses and releases at the centre of the control's own rect, so both land inside it and the
    // control's real mouse handling runs rather than a direct click() call.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}
} // namespace

// Each slot with a _data partner runs once per row added there, fetching the columns by the same
// names and types.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void openClosedOrEmpty_data();
    void openClosedOrEmpty();
    void accessCodeAndBoardSwitchFromSettingsRow_data();
    void accessCodeAndBoardSwitchFromSettingsRow();
    void rightCodeOpensHomeScreenForThisRun();
    void wrongCodeEndsAfterRestoringDisplay_data();
    void wrongCodeEndsAfterRestoringDisplay();
    void noTeacherCodeLetsNobodyIn();
    void readOnlyDatabaseIsSaidOnceAtStart();
    void damagedDatabaseIsToldOnce();
    void cancelEscapeAndCloseEndTheProgram_data();
    void cancelEscapeAndCloseEndTheProgram();
    void mouseAndTouchLabels_data();
    void mouseAndTouchLabels();
    void soundComesOnLast();
    void missingDatabaseEndsWithClearMessage();
    void emptySettingsTableEndsWithClearMessage();
    void resolutionRuleAndNoResChange();
    void startSplashIsOnScreenWhileTheDisplaySwitches();
    void homeScreenPlacedForTheNewSizeBeforeItsFirstPaint();
    void dialogTakesTheCodeAfterTheHallOfFame();
};

// Speelbaar is a nullable flag: -1 leaves the program open, 0 closes it, and a Null value shows
// the dialog yet leaves the home screen enabled and the program not marked closed.
void TestStartup::openClosedOrEmpty_data() {
    QTest::addColumn<QVariant>("speelbaar");
    QTest::addColumn<bool>("dialogVisible");
    QTest::addColumn<bool>("homeEnabled");
    QTest::addColumn<bool>("gesloten");
    QTest::addRow("open") << QVariant(-1) << false << true << false;
    QTest::addRow("closed") << QVariant(0) << true << false << true;
    QTest::addRow("empty") << QVariant() << true << true << false;
}

void TestStartup::openClosedOrEmpty() {
    QFETCH(QVariant, speelbaar);
    QFETCH(bool, dialogVisible);
    QFETCH(bool, homeEnabled);
    QFETCH(bool, gesloten);
    // The fixture's settings row must be changed before start(), which is where it is read.
    LoginFixture f;
    f.t.setData("Speelbaar", speelbaar);
    f.start();
    QVERIFY(home());
    QVERIFY(home()->isVisible());
    QCOMPARE(dialog()->isVisible(), dialogVisible);
    QCOMPARE(home()->isEnabled(), homeEnabled);
    QCOMPARE(Settings::get().ProgrammaGesloten, gesloten);
    // A keyboard that an earlier run left shown would cover the screens.
    QCOMPARE(f.t.fakes.system->keyboardHides, 1);
    // The start splash is gone once the home screen has loaded.
    QVERIFY(!Forms::existing("Form_Start")->isVisible());
    // The active form shows which window takes the keyboard: the dialog when it is up, otherwise
    // the home screen.
    if (dialogVisible) {
        QCOMPARE(Forms::active(), dialog());
        QVERIFY(dialog()->Text_Info->Text().contains("De HALL OF FAME is wel beschikbaar."));
    } else {
        QCOMPARE(Forms::active(), home());
    }
}

// The teacher code is the wachtwoord value followed by the suffix Vur, a Null password giving the
// suffix alone; Zoek Arduino counts as on for -1 and 1 alike, and as off for 0 and for Null.
void TestStartup::accessCodeAndBoardSwitchFromSettingsRow_data() {
    QTest::addColumn<QVariant>("wachtwoord");
    QTest::addColumn<QVariant>("zoekArduino");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("zoek");
    QTest::addRow("password and search on") << QVariant("meester") << QVariant(-1) << "meesterVur" << true;
    QTest::addRow("Null password, search off") << QVariant() << QVariant(0) << "Vur" << false;
    QTest::addRow("search Null stays off") << QVariant("x") << QVariant() << "xVur" << false;
    QTest::addRow("search written as 1") << QVariant("x") << QVariant(1) << "xVur" << true;
}

void TestStartup::accessCodeAndBoardSwitchFromSettingsRow() {
    QFETCH(QVariant, wachtwoord);
    QFETCH(QVariant, zoekArduino);
    QFETCH(QString, code);
    QFETCH(bool, zoek);
    LoginFixture f;
    f.t.setData("wachtwoord", wachtwoord);
    f.t.setData("Zoek Arduino", zoekArduino);
    f.start();
    QCOMPARE(Settings::get().DocentCode, code);
    QCOMPARE(Settings::get().ZoekArduino, zoek);
}

void TestStartup::rightCodeOpensHomeScreenForThisRun() {
    LoginFixture f;
    f.t.setData("Speelbaar", 0);
    f.start();
    auto* teacher = qobject_cast<StubTeacher*>(Forms::existing("Form_Docent"));
    // geheimVur is the code the fixture's default row yields; Return is sent to the text box
    // itself to submit it, with no OK click.
    dialog()->Text_Wachtwoord->setText("geheimVur");
    QTest::keyClick(dialog()->Text_Wachtwoord, Qt::Key_Return);
    QVERIFY(!dialog()->isVisible());
    QVERIFY(home()->isEnabled());
    QVERIFY(dialog()->Text_Wachtwoord->text().isEmpty());
    teacher = qobject_cast<StubTeacher*>(Forms::existing("Form_Docent"));
    QVERIFY2(teacher, "the right code creates the teacher's window");
    // The teacher's window is created with its Speelbaar box unticked (value 0) and stays hidden.
    QCOMPARE(teacher->Check_Speelbaar()->Value(), 0);
    QVERIFY(!teacher->isVisible());
    // The program stays closed for the hall of fame's way back.
    QVERIFY(Settings::get().ProgrammaGesloten);
    QVERIFY(!f.t.fakes.end->ended);
}

// The comparison is exact: different capitals, one trailing blank or an empty entry are each
// refused.
void TestStartup::wrongCodeEndsAfterRestoringDisplay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addRow("other capitals") << "GeheimVur";
    QTest::addRow("trailing blank") << "geheimVur ";
    QTest::addRow("empty") << "";
}

void TestStartup::wrongCodeEndsAfterRestoringDisplay() {
    QFETCH(QString, typed);
    LoginFixture f;
    f.t.setData("Speelbaar", 0);
    // Starting at 1920 x 1080 makes start-up switch to 1280 x 720, which the restore on ending
    // must undo.
    f.t.fakes.display->size = QSize(1920, 1080);
    f.start();
    QCOMPARE(f.t.fakes.display->size, QSize(1280, 720));
    QSize sizeWhenEnded;
    int keyboardHiddenWhenEnded = 0;
    // The callback runs at the moment the program ends and captures the display size and the
    // keyboard hides then, proving both were restored before the end and not after it.
    f.t.fakes.end->onEnd = [&] {
        sizeWhenEnded = f.t.fakes.display->size;
        keyboardHiddenWhenEnded = f.t.fakes.system->keyboardHidesBeforeEnd;
    };
    // Clearing the recorded boxes leaves only the ones the wrong code causes, so the single-entry
    // list comparison holds.
    f.t.fakes.boxes->clear();
    dialog()->Text_Wachtwoord->setText(typed);
    dialog()->CMD_OK->click();
    QCOMPARE(f.boxTexts(), QStringList{"Helaas Pindakaas"});
    // The refusal box carries the program's name as its title.
    QCOMPARE(f.t.fakes.boxes->shown.first().title, QString("Ovt"));
    QVERIFY(f.t.fakes.end->ended);
    QCOMPARE(sizeWhenEnded, QSize(1920, 1080));
    QCOMPARE(keyboardHiddenWhenEnded, 1);
}

void TestStartup::noTeacherCodeLetsNobodyIn() {
    LoginFixture f;
    f.t.setData("Speelbaar", 0);
    f.t.setData("wachtwoord", QVariant());
    // The ini file sets an empty suffix, so together with the Null password the code would be
    // empty; an empty entry is then refused with its own message and the program ends, so nobody
    // gets in.
    f.t.writeFile("Ovt.ini", "[Teacher]\nCodeSuffix=\"\"\n");
    f.start();
    f.t.fakes.boxes->clear();
    dialog()->Text_Wachtwoord->setText(QString());
    dialog()->CMD_OK->click();
    // Exactly one box, the one explaining that no teacher password exists, not the ordinary
    // wrong-code box as well.
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    QVERIFY2(f.boxTexts().first().contains("geen docentwachtwoord"), qPrintable(f.boxTexts().first()));
    QVERIFY(!home()->isEnabled());
    QVERIFY(f.t.fakes.end->ended);
}

void TestStartup::readOnlyDatabaseIsSaidOnceAtStart() {
    LoginFixture f;
    // The settings row read at the start comes from a file that cannot be written: the
    // program starts, and says once that no result will be kept.
    f.t.closeConnection();
    // Read rights only for the database file, taken away from writing after the fixture's
    // connection is closed.
    QFile::setPermissions(f.t.databasePath(),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(f.t.folder(), QFileDevice::Permissions(0x7777));
    // Root passes every permission check; a pupil's account does not.
    if (geteuid() == 0) setfsuid(65534);
    f.start();
    // Switched back straight after start(), so the rest of the test and the fixture's teardown run
    // with the full rights again.
    if (geteuid() == 0) setfsuid(0);
    QVERIFY(!f.t.fakes.end->ended);
    QVERIFY(home()->isVisible());
    const QStringList texts = f.boxTexts();
    // Exactly one such message, and the first box names the database path written with the
    // platform's separators.
    QCOMPARE(texts.filter("De resultaten kunnen niet worden opgeslagen").size(), 1);
    QVERIFY2(texts.first().contains(QDir::toNativeSeparators(f.t.databasePath())), qPrintable(texts.first()));
}

void TestStartup::damagedDatabaseIsToldOnce() {
    LoginFixture f;
    QList<Schema::Pupil> pupils;
    for (int i = 0; i < 60; ++i)
        pupils << Schema::Pupil{QStringLiteral("1A"), QStringLiteral("Leerling %1").arg(i), QVariant(), {}};
    f.t.addPupils(pupils);
    f.t.damageLastPage();
    f.start();
    // The home screen's reads all fail on the damaged page; the pupil reads it once and
    // the lists stay empty.
    QVERIFY(home()->isVisible());
    QCOMPARE(f.boxTexts().filter(QStringLiteral("De database is beschadigd.")).size(), 1);
    // With its reads failing, the class list stays empty rather than half-filled.
    QCOMPARE(home()->List_Naam_Klas->ListCount(), 0);
    // A later read of the same file stays quiet too.
    home()->Inlezen_Klassen();
    QCOMPARE(f.boxTexts().filter(QStringLiteral("De database is beschadigd.")).size(), 1);
}

void TestStartup::cancelEscapeAndCloseEndTheProgram_data() {
    // how picks the way the dialog is dismissed: 0 clicks Cancel, 1 sends Escape to the dialog, 2
    // closes its window.
    QTest::addColumn<int>("how");
    QTest::addRow("Cancel") << 0;
    QTest::addRow("Escape") << 1;
    QTest::addRow("close button") << 2;
}

void TestStartup::cancelEscapeAndCloseEndTheProgram() {
    QFETCH(int, how);
    LoginFixture f;
    f.t.setData("Speelbaar", 0);
    // From 1024 x 768 the program requests 1280 x 768, a wider display at the same height, and
    // ending must bring back the original 1024 x 768.
    f.t.fakes.display->size = QSize(1024, 768);
    f.start();
    QCOMPARE(f.t.fakes.display->size, QSize(1280, 768));
    QSize sizeWhenEnded;
    f.t.fakes.end->onEnd = [&] { sizeWhenEnded = f.t.fakes.display->size; };
    if (how == 0)
        dialog()->CMD_Cancel->click();
    else if (how == 1)
        QTest::keyClick(dialog(), Qt::Key_Escape);
    else
        dialog()->close();
    QVERIFY(f.t.fakes.end->ended);
    // A count of 1 shows that each way of dismissing ends the program exactly once.
    QCOMPARE(f.t.fakes.end->count, 1);
    QCOMPARE(sizeWhenEnded, QSize(1024, 768));
    // Ending at once: the home screen's goodbye sound never plays.
    for (const FakeSound::Call& c : f.t.fakes.sound->calls)
        QVERIFY(!c.path.endsWith("doei.wav"));
}

void TestStartup::mouseAndTouchLabels_data() {
    // buttons is the mouse button count the fake system reports, 0 meaning no mouse; each label's
    // caption reads True or False, and within a row both labels share one back colour.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("mouseCaption");
    QTest::addColumn<quint32>("mouseColour");
    QTest::addColumn<QString>("touchCaption");
    QTest::addColumn<quint32>("touchColour");
    QTest::addColumn<bool>("warned");
    QTest::addRow("mouse, no touch") << 3 << false << "True" << 0x80FF80u << "False" << 0x80FF80u << false;
    QTest::addRow("no mouse, touch") << 0 << true << "False" << 0x8080FFu << "True" << 0x8080FFu << true;
}

void TestStartup::mouseAndTouchLabels() {
    QFETCH(int, buttons);
    QFETCH(bool, touch);
    QFETCH(QString, mouseCaption);
    QFETCH(quint32, mouseColour);
    QFETCH(QString, touchCaption);
    QFETCH(quint32, touchColour);
    QFETCH(bool, warned);
    LoginFixture f;
    f.t.fakes.system->buttons = buttons;
    f.t.fakes.system->touch = touch;
    f.start();
    QCOMPARE(home()->Label_Status_Muis_Waarde()->Caption(), mouseCaption);
    QCOMPARE(Vb::backColor(home()->Label_Status_Muis_Waarde()), mouseColour);
    QCOMPARE(home()->Label_Status_TouchScreen_Waarde()->Caption(), touchCaption);
    QCOMPARE(Vb::backColor(home()->Label_Status_TouchScreen_Waarde()), touchColour);
    // The loop checks text and icon of any box titled Let op! and records whether one appeared, so
    // a warning in the mouse-only case fails the test as well.
    bool found = false;
    for (const auto& r : f.t.fakes.boxes->shown)
        if (r.title == "Let op!") {
            found = true;
            QCOMPARE(r.text,
                     QString("Er is een aanraakscherm gevonden.\rVan sommige onderdelen worden de resultaten "
                             "niet opgeslagen.\rWanneer van toepassing wordt dat gemeld."));
            QCOMPARE(r.icon, MessageBoxes::Icon::Information);
        }
    QCOMPARE(found, warned);
}

void TestStartup::soundComesOnLast() {
    LoginFixture f;
    f.t.fakes.system->touch = true;
    // Starting at true makes the test fail if the touch warning is never shown; onShow samples
    // GeluidAan while the warning is up.
    bool soundDuringWarning = true;
    f.t.fakes.boxes->onShow = [&](const MessageBoxes::Request& r) {
        if (r.title == "Let op!") soundDuringWarning = Settings::get().GeluidAan;
    };
    f.start();
    // False during the warning but true after start() shows sound is switched on only once the
    // warnings are done, and music is not left stopped.
    QVERIFY(!soundDuringWarning);
    QVERIFY(Settings::get().GeluidAan);
    QVERIFY(!Settings::get().MuziekGestopt);
    // Nothing before the end of the start-up made a sound (the list's click is silent).
    QVERIFY(f.t.fakes.sound->played.isEmpty());
}

void TestStartup::missingDatabaseEndsWithClearMessage() {
    // false leaves the database file out; start() must end with exit code 1 and a first message
    // naming the file and the command that creates it.
    LoginFixture f(false);
    f.start();
    QVERIFY(f.t.fakes.end->ended);
    QCOMPARE(f.t.fakes.end->code, 1);
    QVERIFY(!f.t.fakes.boxes->shown.isEmpty());
    const QString text = f.t.fakes.boxes->shown.first().text;
    QVERIFY2(text.contains("Ovt.db") && text.contains("ovanta-db create"), qPrintable(text));
}

void TestStartup::emptySettingsTableEndsWithClearMessage() {
    LoginFixture f;
    // Deleting every row of the settings table makes start-up end, and its first message names the
    // table.
    f.t.sql("DELETE FROM \"Data\"");
    f.start();
    QVERIFY(f.t.fakes.end->ended);
    QVERIFY(f.boxTexts().first().contains("Data"));
}

void TestStartup::resolutionRuleAndNoResChange() {
    {
        LoginFixture f;
        f.t.fakes.display->size = QSize(1920, 1200);
        f.start();
        // 1920 x 1200 is also switched to 1280 x 720, in one request, and the change is recorded
        // in ResolutieGewijzigd.
        QCOMPARE(f.t.fakes.display->requests, QList<QSize>{QSize(1280, 720)});
        QVERIFY(Settings::get().ResolutieGewijzigd);
    }
    {
        LoginFixture f;
        // NoResChange set before start() suppresses every mode request; nothing is marked changed
        // and OrigineleBreedte stays at 0.
        Settings::get().NoResChange = true;
        f.t.fakes.display->size = QSize(1920, 1080);
        f.start();
        QVERIFY(f.t.fakes.display->requests.isEmpty());
        QVERIFY(!Settings::get().ResolutieGewijzigd);
        QCOMPARE(Settings::get().OrigineleBreedte, 0);
    }
}

void TestStartup::startSplashIsOnScreenWhileTheDisplaySwitches() {
    LoginFixture f;
    f.t.fakes.display->size = QSize(1920, 1080);
    StageShot during;
    // onSetMode fires when the fake display changes mode, so the shot records what the stage shows
    // at that instant.
    f.t.fakes.display->onSetMode = [&] { during.take("Form_Start"); };
    f.start();
    QCOMPARE(f.t.fakes.display->requests, QList<QSize>{QSize(1280, 720)});
    // The window holds the painted splash, its coloured announcement included.
    QVERIFY(during.showsSplash());
}

void TestStartup::homeScreenPlacedForTheNewSizeBeforeItsFirstPaint() {
    // Made before the fixture so the first paint of the home screen's Picture_Main_Holder cannot
    // be missed.
    FirstPaint area([](QObject* o) {
        return o->objectName() == "Picture_Main_Holder" && o->parent() &&
               o->parent()->objectName() == "Form_Login";
    });
    LoginFixture f;
    f.t.fakes.display->size = QSize(1920, 1080);
    f.start();
    // Lets pending paint events run, so a first paint has happened before the check.
    pumpEvents();
    // The display went from 1920 x 1080 to 1280 x 720: the area fills it from its corner.
    QVERIFY(area.origin);
    QCOMPARE(*area.origin, QPoint(0, 0));
    QCOMPARE(area.page, QSize(1280, 720));
    // It is still at the stage's corner after all pending events, not just at its first paint.
    QCOMPARE(home()->Picture_Main_Holder()->mapTo(&Stage::instance(), QPoint(0, 0)), QPoint(0, 0));
}

void TestStartup::dialogTakesTheCodeAfterTheHallOfFame() {
    // The program closed; the teacher looks at the hall of fame from the dialog, closes
    // it, and types the code straight away.
    LoginFixture f;
    // Registered so Forms can create the hall of fame when the dialog's button asks for it.
    Forms::registerForm(QStringLiteral("Form_HaOfFa"), [] { return new Form_HaOfFa(); });
    f.t.setData("Speelbaar", 0);
    f.start();
    QVERIFY(dialog()->isVisible());
    // A real mouse click so window activation and focus follow as they do for a user.
    clickOn(dialog()->CMD_HallOfFame);
    auto* fame = qobject_cast<Form_HaOfFa*>(Forms::existing("Form_HaOfFa"));
    QVERIFY(fame && fame->isVisible());
    clickOn(fame->CMD_Close);
    QVERIFY(!fame->isVisible());
    QVERIFY(dialog()->isVisible());
    QVERIFY(!home()->isEnabled());

    // The keys go to the dialog's window, not to the text box, so the text box must have regained
    // focus after the hall of fame closed for the text to arrive.
    for (char c : QByteArray("geheimVur"))
        QTest::keyClick(dialog()->windowHandle(), c);
    QCOMPARE(dialog()->Text_Wachtwoord->text(), QString("geheimVur"));
    QTest::keyClick(dialog()->windowHandle(), Qt::Key_Return);
    QVERIFY(!dialog()->isVisible());
    QVERIFY(home()->isEnabled());
    QVERIFY(!f.t.fakes.end->ended);
}

OVANTA_TEST_MAIN(TestStartup)
#include "test_startup.moc"
