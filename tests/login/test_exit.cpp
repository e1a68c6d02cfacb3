/*
 * Tests how the login home screen ends the program. The goodbye sound depends on VakNaam and
 * GeluidAan. The exit button shows the closing splash and restores the display and keyboard before
 * the end, while a close from outside ends plainly. A second close during the synchronous goodbye
 * must not start it again. Each test builds and starts a LoginFixture and reads its fakes for
 * sound calls, the end, the display size and the system keyboard. The onEnd and onPlay hooks
 * capture state at the moment those events happen, not after control returns to the test.
 */
#include "LoginFixture.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "login/Form_Login.h"

#include <QTest>

namespace {
// Looks the home screen up by name on every call, so it gives null if no such form exists or it is
// not a Form_Login.
Form_Login* home() {
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}
} // namespace

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void goodbyeBySubject_data();
    void goodbyeBySubject();
    void exitButtonShowsClosingSplashAndRestoresDisplay();
    void closedFromOutsideEndsWithoutClickOrSplash();
    void closingSplashIsOnScreenDuringTheGoodbye();
    void closedAgainDuringTheGoodbye();
};

// Each row gives a subject, the sound setting and the expected goodbye file name. A subject other
// than the two named ones, or none at all, gets the same default file, and an empty expected name
// means no wav may be played.
void TestExit::goodbyeBySubject_data() {
    QTest::addColumn<QString>("vakNaam");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("goodbye");
    QTest::addRow("Duits") << "Duits" << true << "auf wiedersehen.wav";
    QTest::addRow("Engels") << "Engels" << true << "goodBye.wav";
    QTest::addRow("other subject") << "Elektro" << true << "doei.wav";
    QTest::addRow("no subject chosen") << "" << true << "doei.wav";
    QTest::addRow("sound off") << "Duits" << false << "";
}

void TestExit::goodbyeBySubject() {
    QFETCH(QString, vakNaam);
    QFETCH(bool, sound);
    QFETCH(QString, goodbye);
    LoginFixture f;
    f.start();
    // All three candidate files exist, so the choice comes from the settings alone and not from
    // which file happens to be present.
    for (const char* w : {"auf wiedersehen.wav", "goodBye.wav", "doei.wav"})
        f.t.writeWav(QString("Geluiden/") + w);
    Settings::get().VakNaam = vakNaam;
    Settings::get().GeluidAan = sound;
    // Start-up sounds are dropped so that only sounds made by the exit are counted.
    f.t.fakes.sound->calls.clear();
    home()->Afsluiten();
    QVERIFY(f.t.fakes.end->ended);
    QStringList goodbyes;
    // Only wav plays are collected, and each one must be synchronous.
    for (const FakeSound::Call& c : f.t.fakes.sound->calls)
        if (c.path.endsWith(".wav")) {
            goodbyes << QFileInfo(c.path).fileName();
            QCOMPARE(c.flags, int(Sound::Sync)); // the program waits for it
        }
    // An empty expected name becomes an empty list, so turning sound off means no goodbye at all.
    QCOMPARE(goodbyes, goodbye.isEmpty() ? QStringList{} : QStringList{goodbye});
}

void TestExit::exitButtonShowsClosingSplashAndRestoresDisplay() {
    LoginFixture f;
    // The fake display starts at a known size, so the check at the end proves it was put back to
    // that size.
    f.t.fakes.display->size = QSize(1920, 1080);
    f.start();
    f.t.writeWav("Geluiden/Click 01.wav");
    bool splashShownAtEnd = false;
    QSize sizeAtEnd;
    int keyboardHiddenAtEnd = 0;
    // The hook runs at the moment the program ends, so it records the splash, size and keyboard as
    // they were then.
    f.t.fakes.end->onEnd = [&] {
        splashShownAtEnd = Forms::existing("Form_Stoppen") && Forms::existing("Form_Stoppen")->isVisible();
        sizeAtEnd = f.t.fakes.display->size;
        keyboardHiddenAtEnd = f.t.fakes.system->keyboardHidesBeforeEnd;
    };
    f.t.fakes.sound->calls.clear();
    home()->CMD_Afsluiten->click();
    QVERIFY(f.t.fakes.end->ended);
    QVERIFY(splashShownAtEnd);
    QCOMPARE(sizeAtEnd, QSize(1920, 1080));
    // The keyboard outlives the program: it is hidden before the end.
    QCOMPARE(keyboardHiddenAtEnd, 1);
    // The first sound after the clear must be the button click.
    QVERIFY(f.t.fakes.sound->calls.first().path.endsWith("Click 01.wav"));
    QVERIFY(!Settings::get().DirectXLoopAan);
}

// A close from outside skips the button, so there is neither a click sound nor a Form_Stoppen.
void TestExit::closedFromOutsideEndsWithoutClickOrSplash() {
    LoginFixture f;
    f.start();
    f.t.fakes.sound->calls.clear();
    home()->close();
    QVERIFY(f.t.fakes.end->ended);
    QVERIFY(!Forms::existing("Form_Stoppen"));
    for (const FakeSound::Call& c : f.t.fakes.sound->calls)
        QVERIFY(!c.path.endsWith("Click 01.wav"));
}

void TestExit::closingSplashIsOnScreenDuringTheGoodbye() {
    LoginFixture f;
    f.start();
    f.t.writeWav("Geluiden/doei.wav");
    pumpEvents();
    Settings::get().GeluidAan = true;
    StageShot during;
    // The snapshot is taken while the goodbye is playing, which is when the splash must already be
    // painted.
    f.t.fakes.sound->onPlay = [&](const FakeSound::Call& c) {
        if (c.path.endsWith("doei.wav")) during.take("Form_Stoppen");
    };
    home()->CMD_Afsluiten->click();
    QVERIFY(f.t.fakes.end->ended);
    // While the program waits for the goodbye, the window shows the closing splash,
    // not the home screen as it was.
    QVERIFY(during.showsSplash());
}

void TestExit::closedAgainDuringTheGoodbye() {
    // The window's events go on while the program waits for the goodbye: the window
    // closed once more meanwhile neither starts the goodbye again nor ends twice.
    LoginFixture f;
    f.start();
    f.t.writeWav("Geluiden/doei.wav");
    Settings::get().GeluidAan = true;
    bool closedAgain = false;
    // The guard lets the hook close the window only once, even if the goodbye were played again.
    f.t.fakes.sound->onPlay = [&](const FakeSound::Call& c) {
        if (!c.path.endsWith("doei.wav") || closedAgain) return;
        closedAgain = true;
        home()->close();
        // The end must not have happened yet, because the first goodbye is still playing.
        QVERIFY(!f.t.fakes.end->ended);
    };
    f.t.fakes.sound->calls.clear();
    home()->CMD_Afsluiten->click();
    QVERIFY(closedAgain);
    // One end and one goodbye in total, although close was requested twice.
    QCOMPARE(f.t.fakes.end->count, 1);
    QCOMPARE(f.t.fakes.sound->played.filter("doei.wav").size(), 1);
}

OVANTA_TEST_MAIN(TestExit)
#include "test_exit.moc"
