#include "TestMain.h"
#include "TestProgram.h"
#include "frame/services/MsgBox.h"
#include "frame/toolkit/Form.h"
#include "frame/toolkit/Stage.h"
#include "platform/real/QtMessageBoxes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

// When a form's load and activation run. The screens count on these: an activation
// clears a drill's scores and a teacher's unsaved switches, so a spurious one loses
// work and a missing one shows stale data.
class TestToolkitForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadRunsOnceOnFirstTouch();
    void loadsNest();
    void activationWhenShown();
    void activationWhenHidingUncoversAnother();
    void activationDuringALoadWaitsForThatLoad();
    void activationDuringANestedLoad();
    void switchingBetweenOwnWindowsActivates();
    void noActivationAfterAMessageBox();
    void noActivationWhenComingBackFromOutside();
    void minimisedWindowsComeBack();
};

namespace {
QStringList g_log;

// A form that writes its load and activations to the log; `onLoad` runs inside its load.
class Probe : public Form {
public:
    Probe(const QString& name, Kind kind, std::function<void(Probe*)> onLoad)
        : Form(name, kind), m_onLoad(std::move(onLoad)) {
        if (kind == Kind::Page)
            createHolder(0xC0C0C0);
        else
            resize(200, 150);
    }
    int loads = 0;
    int activations = 0;

protected:
    void Form_Load() override {
        ++loads;
        g_log << objectName() + " load";
        if (m_onLoad) m_onLoad(this);
        g_log << objectName() + " loaded";
    }
    void Form_Activate() override {
        ++activations;
        g_log << objectName() + " activate";
    }

private:
    std::function<void(Probe*)> m_onLoad;
};

void define(const QString& name, Form::Kind kind = Form::Kind::Page,
            std::function<void(Probe*)> onLoad = {}) {
    Forms::registerForm(name, [=] { return new Probe(name, kind, onLoad); });
}

Probe* probe(const QString& name) {
    return static_cast<Probe*>(Forms::touch(name));
}

QWindow* stageWindow() {
    return Stage::instance().windowHandle();
}

void focus(QWindow* w) {
    w->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), w);
}

// A full screen shown and holding the focus, as after the user's first click on it.
Probe* showWithFocus(const QString& name) {
    define(name);
    Probe* p = probe(name);
    p->Show();
    if (!QTest::qWaitForWindowExposed(&Stage::instance())) return nullptr;
    focus(stageWindow());
    return QGuiApplication::focusWindow() == stageWindow() ? p : nullptr;
}
} // namespace

void TestToolkitForms::init() {
    Forms::destroyAll();
    Forms::forgetFactories();
    g_log.clear();
}

void TestToolkitForms::loadRunsOnceOnFirstTouch() {
    TestProgram t;
    define("Form_A");
    QVERIFY(!Forms::existing("Form_A"));
    Probe* a = probe("Form_A");
    QVERIFY(a && a->isLoaded());
    QCOMPARE(probe("Form_A"), a);
    QCOMPARE(Forms::touch<Probe>("Form_A"), a);
    QCOMPARE(a->loads, 1);
    // Created is not shown: no activation yet.
    QCOMPARE(a->activations, 0);
    QVERIFY(!a->Visible());
    QVERIFY(!Forms::touch("Form_Onbekend"));
}

void TestToolkitForms::loadsNest() {
    TestProgram t;
    define("Form_B", Form::Kind::Page, [](Probe*) { probe("Form_C"); });
    define("Form_C", Form::Kind::Page, [](Probe*) {
        // Touching the outer form again while it loads neither loads it twice nor
        // creates a second one.
        QVERIFY(Forms::touch("Form_B"));
    });
    probe("Form_B");
    QCOMPARE(g_log, (QStringList{"Form_B load", "Form_C load", "Form_C loaded", "Form_B loaded"}));
    QCOMPARE(probe("Form_B")->loads, 1);
    QCOMPARE(probe("Form_C")->loads, 1);
}

void TestToolkitForms::activationWhenShown() {
    TestProgram t;
    define("Form_A");
    Probe* a = probe("Form_A");
    a->Show();
    QCOMPARE(a->activations, 1);
    QCOMPARE(Forms::active(), a);
    // Showing the active form again is no change of the active form.
    a->Show();
    QCOMPARE(a->activations, 1);
    pumpEvents();
    QCOMPARE(a->activations, 1);
}

void TestToolkitForms::activationWhenHidingUncoversAnother() {
    TestProgram t;
    define("Form_Menu");
    define("Form_Game");
    define("Form_Dialoog", Form::Kind::Dialog);
    Probe* menu = probe("Form_Menu");
    Probe* game = probe("Form_Game");
    menu->Show();
    game->Show();
    QCOMPARE(Forms::active(), game);
    QCOMPARE(menu->activations, 1);

    game->Hide();
    QCOMPARE(Forms::active(), menu);
    QCOMPARE(menu->activations, 2);

    // Hiding a form that is not the active one changes nothing.
    game->Show();
    QCOMPARE(game->activations, 2);
    menu->Hide();
    QCOMPARE(Forms::active(), game);
    QCOMPARE(game->activations, 2);

    // A dialog over the page: hiding it gives the page back.
    Probe* dialog = probe("Form_Dialoog");
    dialog->Show();
    QCOMPARE(dialog->activations, 1);
    dialog->Hide();
    QCOMPARE(Forms::active(), game);
    QCOMPARE(game->activations, 3);
}

void TestToolkitForms::activationDuringALoadWaitsForThatLoad() {
    TestProgram t;
    // The home screen's load shows itself first, then touches the drill windows, whose
    // loads end before its own: its activation must wait until its own load is done.
    define("Form_Home", Form::Kind::Page, [](Probe* self) {
        self->Show();
        g_log << "home shown";
        probe("Form_Drill");
        g_log << "drill touched";
    });
    define("Form_Drill");
    Probe* home = probe("Form_Home");
    QCOMPARE(g_log, (QStringList{"Form_Home load", "home shown", "Form_Drill load", "Form_Drill loaded",
                                 "drill touched", "Form_Home loaded", "Form_Home activate"}));
    QCOMPARE(home->activations, 1);
    pumpEvents();
    QCOMPARE(home->activations, 1);
}

void TestToolkitForms::activationDuringANestedLoad() {
    TestProgram t;
    // The start-up dialog's load touches the home screen, whose load shows it: the
    // home screen is activated when its own load ends, inside the dialog's load.
    define("Form_Start", Form::Kind::Dialog, [](Probe*) {
        probe("Form_Home");
        g_log << "home touched";
    });
    define("Form_Home", Form::Kind::Page, [](Probe* self) { self->Show(); });
    probe("Form_Start");
    QCOMPARE(g_log, (QStringList{"Form_Start load", "Form_Home load", "Form_Home loaded",
                                 "Form_Home activate", "home touched", "Form_Start loaded"}));

    // Something shown during a load that is no longer active when the load ends is
    // not activated at all.
    g_log.clear();
    define("Form_X", Form::Kind::Page, [](Probe* self) {
        self->Show();
        probe("Form_Y")->Show();
    });
    define("Form_Y");
    probe("Form_X");
    QCOMPARE(probe("Form_X")->activations, 0);
    QCOMPARE(probe("Form_Y")->activations, 1);
    QCOMPARE(Forms::active(), probe("Form_Y"));
}

void TestToolkitForms::switchingBetweenOwnWindowsActivates() {
    TestProgram t;
    define("Form_Home");
    define("Form_Speelbaar", Form::Kind::Dialog);
    Probe* home = probe("Form_Home");
    Probe* dialog = probe("Form_Speelbaar");
    home->Show();
    QVERIFY(QTest::qWaitForWindowExposed(&Stage::instance()));
    focus(stageWindow());
    dialog->Show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    focus(dialog->windowHandle());
    QCOMPARE(Forms::active(), dialog);
    QCOMPARE(home->activations, 1);
    QCOMPARE(dialog->activations, 1);

    // The user clicks the full screen behind the dialog: that is a change of the
    // program's active form.
    focus(stageWindow());
    QCOMPARE(Forms::active(), home);
    QCOMPARE(home->activations, 2);
    focus(dialog->windowHandle());
    QCOMPARE(Forms::active(), dialog);
    QCOMPARE(dialog->activations, 2);

    // A disabled screen cannot be made active behind the dialog: the dialog takes the
    // focus back.
    home->setEnabled(false);
    stageWindow()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    QCOMPARE(Forms::active(), dialog);
    QCOMPARE(home->activations, 2);
    QCOMPARE(dialog->activations, 2);
}

void TestToolkitForms::noActivationAfterAMessageBox() {
    TestProgram t;
    Platform::setMessageBoxes(std::make_unique<QtMessageBoxes>());
    Probe* drill = showWithFocus("Form_Fma");
    QVERIFY(drill);
    QCOMPARE(drill->activations, 1);

    // A real box: it takes the focus, is answered, and the focus comes back.
    QWindow* boxWindow = nullptr;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget* box = QApplication::activeModalWidget();
        boxWindow = box->windowHandle();
        QTRY_COMPARE(QGuiApplication::focusWindow(), boxWindow);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MsgBox("Goed zo!");
    QVERIFY(boxWindow);
    focus(stageWindow());
    pumpEvents();
    QCOMPARE(drill->activations, 1);
    QCOMPARE(Forms::active(), drill);
}

void TestToolkitForms::noActivationWhenComingBackFromOutside() {
    TestProgram t;
    Probe* teacher = showWithFocus("Form_Docent");
    QVERIFY(teacher);
    QCOMPARE(teacher->activations, 1);

    // Another program takes the focus and goes away: for a moment no window of this
    // program has the focus, then the full screen gets it back.
    auto* other = new QWidget;
    other->setWindowTitle("Ander programma");
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other));
    focus(other->windowHandle());
    delete other;
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
    focus(stageWindow());
    pumpEvents();
    QCOMPARE(teacher->activations, 1);
    QCOMPARE(Forms::active(), teacher);
}

void TestToolkitForms::minimisedWindowsComeBack() {
    // Minimised, the full screen and the dialog would leave nothing to click; the window
    // manager may offer it anyway. Each comes back as it was.
    TestProgram t;
    Probe* home = showWithFocus("Form_Login");
    QVERIFY(home);
    define("Form_Speelbaar", Form::Kind::Dialog);
    Probe* dialog = probe("Form_Speelbaar");
    dialog->Show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    dialog->showMinimized();
    QTRY_COMPARE(dialog->windowState(), Qt::WindowNoState);
    QVERIFY(dialog->isVisible());
    Stage::instance().showMinimized();
    QTRY_COMPARE(Stage::instance().windowState(), Qt::WindowFullScreen);
    QVERIFY(Stage::instance().isVisible());

    // Hidden by the program while minimised: it stays hidden.
    dialog->showMinimized();
    dialog->Hide();
    pumpEvents();
    QVERIFY(!dialog->isVisible());
}

OVANTA_TEST_MAIN(TestToolkitForms)
#include "test_toolkit_forms.moc"
