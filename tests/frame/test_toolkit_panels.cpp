/*
 * Checks how settings panels and game pages hand activation back and forth on the stage. Page and
 * Panel write their name into the shared g_log each time their Form_Activate override runs. page()
 * and panel() register a factory for a name once and then touch the form, so a form is built only
 * on its first touch. init clears the forms, the factories and the log before each case. The cases
 * then run Show, Hide, enable and press steps and compare the log and Forms::active(), or check
 * stacking, enabled state, Tag, twip placement and nested activation.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/services/MsgBox.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"
#include "frame/toolkit/Stage.h"

#include <QTest>

// The games' settings panels: an overlay above the game page that takes over the
// activation while it is out and hands it back when it hides. DragIt's and AimIt's
// music restarts and GotIt's one-loop-per-visit rule run in those activations, so a
// missing or a spurious one shows at once in the games.
class TestToolkitPanels : public QObject {
    Q_OBJECT
private slots:
    void init();
    void activationOrder_data();
    void activationOrder();
    void panelStaysAboveEveryPage();
    void disabledPageLeavesThePanelEnabled();
    void loadOnFirstTouchAndTag();
    void placeInTwips_data();
    void placeInTwips();
    void activationsNestInsideAPageActivation();
};

namespace {
// Shared by every Page and Panel, so one list shows the order of all activations; init and each
// case clear it before the steps they compare.
QStringList g_log;

// A page with a black holder; onActivate runs inside the activation, so a case can nest work in
// it.
class Page : public Form {
public:
    explicit Page(const QString& name) : Form(name) { createHolder(0x000000); }
    std::function<void()> onActivate;

protected:
    // The name is logged before the hook runs, so anything the hook triggers is logged after the
    // activation that caused it.
    void Form_Activate() override {
        g_log << objectName();
        if (onActivate) onActivate();
    }
};

// Each build runs this constructor once and counts it in loads, so a count above one would mean
// the factory ran twice for one name.
class Panel : public Form {
public:
    explicit Panel(const QString& name) : Form(name, Kind::Panel) {
        // At 15 twips per pixel this gives 4545 / 15 = 303 by 10800 / 15 = 720 pixels, the size
        // that loadOnFirstTouchAndTag checks.
        setTwipsSize(4545, 10800);
        setTag(QStringLiteral("0"));
        CMD_OK = new VbButton(this, "CMD_OK", QRect(130, 640, 116, 33), QStringLiteral("OK"));
        ++loads;
    }
    VbButton* CMD_OK;
    int loads = 0;
    std::function<void()> onActivate;

protected:
    // Every activation sets Tag to "1" and nothing here resets it, so code run later can tell that
    // the panel has been shown.
    void Form_Activate() override {
        g_log << objectName();
        setTag(QStringLiteral("1"));
        if (onActivate) onActivate();
    }
};

// Registers only when the name is unknown, so calling this again in a case returns the same form
// instead of a second one.
Page* page(const QString& name) {
    if (!Forms::isRegistered(name)) Forms::registerForm(name, [name] { return new Page(name); });
    return static_cast<Page*>(Forms::touch(name));
}

// With no name it gives GotIt's panel, the one activationOrder and the nested case use.
Panel* panel(const QString& name = QStringLiteral("Form_Settings_GotIt")) {
    if (!Forms::isRegistered(name)) Forms::registerForm(name, [name] { return new Panel(name); });
    return static_cast<Panel*>(Forms::touch(name));
}

// (5, 5) is in the widget's own coordinates, so the press lands just inside its top-left corner.
void press(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}
} // namespace

// With no factories left, the next panel() call builds a fresh form, so loads starts again at 1.
void TestToolkitPanels::init() {
    Forms::destroyAll();
    Forms::forgetFactories();
    g_log.clear();
}

void TestToolkitPanels::activationOrder_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("activations");
    QTest::addColumn<QString>("activeAtEnd");

    QTest::addRow("show, then hide hands back to the page")
        << QStringList{"show game", "show panel", "hide panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt", "Form_Game"} << "Form_Game";
    QTest::addRow("a message box in between changes nothing")
        << QStringList{"show game", "show panel", "box", "box", "hide panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt", "Form_Game"} << "Form_Game";
    // A second Show of the panel that is already shown logs nothing, and the panel stays active.
    QTest::addRow("showing the shown panel again is no change")
        << QStringList{"show game", "show panel", "show panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt"} << "Form_Settings_GotIt";
    // DragIt: the page is disabled while the panel is out; OK enables it, then hides.
    QTest::addRow("panel over a disabled page")
        << QStringList{"show game",   "disable game", "show panel", "press game",
                       "press panel", "enable game",  "hide panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt", "Form_Game"} << "Form_Game";
    // GotIt: a click on the play field while the panel is out activates the game
    // window; a click on the panel activates the panel again.
    QTest::addRow("presses move the activation between page and panel")
        << QStringList{"show game", "show panel", "press game", "press game", "press panel", "press panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt", "Form_Game", "Form_Settings_GotIt"}
        << "Form_Settings_GotIt";
    // The press has already given activation back to the game, so hiding the panel adds no
    // activation.
    QTest::addRow("hiding a panel that is not the active form")
        << QStringList{"show game", "show panel", "press game", "hide panel"}
        << QStringList{"Form_Game", "Form_Settings_GotIt", "Form_Game"} << "Form_Game";
    // Hiding the game while its panel is out passes activation to the menu shown before it.
    QTest::addRow("a page hidden under its panel hands over to the page below")
        << QStringList{"show menu", "show game", "show panel", "press game", "hide game"}
        << QStringList{"Form_Menu", "Form_Game", "Form_Settings_GotIt", "Form_Game", "Form_Menu"}
        << "Form_Menu";
    QTest::addRow("pages without a panel: presses change nothing")
        << QStringList{"show menu", "show game", "press game", "press game"}
        << QStringList{"Form_Menu", "Form_Game"} << "Form_Game";
}

// The steps are matched by exact name, and a name that matches no branch does nothing.
void TestToolkitPanels::activationOrder() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, activations);
    QFETCH(QString, activeAtEnd);
    TestProgram t;
    Page* game = page("Form_Game");
    Page* menu = page("Form_Menu");
    Panel* settings = panel();
    // Building the forms logs nothing that counts; only activations caused by the steps are
    // compared.
    g_log.clear();
    for (const QString& step : steps) {
        if (step == "show game") game->Show();
        if (step == "show menu") menu->Show();
        if (step == "hide game") game->Hide();
        if (step == "show panel") settings->Show();
        if (step == "hide panel") settings->Hide();
        if (step == "disable game") game->setEnabled(false);
        if (step == "enable game") game->setEnabled(true);
        if (step == "press game") press(game->Picture_Main_Holder());
        if (step == "press panel") press(settings->CMD_OK);
        // A failing QCOMPARE here returns from the whole case at once, before any more steps run.
        if (step == "box") QCOMPARE(MsgBox("Selecteer eerst een hoofdstuk."), MessageBoxes::Answer::Ok);
        // Lets queued activations arrive before the next step, so the log order follows the order
        // of the steps.
        pumpEvents();
    }
    QCOMPARE(g_log, activations);
    QCOMPARE(Forms::active()->objectName(), activeAtEnd);
}

void TestToolkitPanels::panelStaysAboveEveryPage() {
    TestProgram t;
    Page* game = page("Form_Game");
    Panel* settings = panel();
    game->Show();
    // Stage width in pixels times 15 gives twips; taking off the panel width and 30 twips (2
    // pixels) puts the panel against the right edge.
    settings->setLeft(Stage::instance().width() * 15 - settings->Width() - 30);
    settings->Show();
    const QPoint inPanel = settings->geometry().center();
    // The widget found there belongs to the stage window, so the panel is not a separate top-level
    // window.
    QCOMPARE(Stage::instance().childAt(inPanel)->window(), &Stage::instance());
    QVERIFY(settings->isAncestorOf(Stage::instance().childAt(inPanel)) ||
            Stage::instance().childAt(inPanel) == settings);
    // Another page shown later (the menu under a game, a drill) does not cover it.
    Page* menu = page("Form_Menu");
    menu->Show();
    QWidget* hit = Stage::instance().childAt(inPanel);
    QVERIFY(hit == settings || settings->isAncestorOf(hit));
    // A panel is not a page: the stage's top page is the page.
    QCOMPARE(Stage::instance().topPage(), menu);
    // Hidden, it lets the page be seen again.
    settings->Hide();
    hit = Stage::instance().childAt(inPanel);
    QVERIFY(menu == hit || menu->isAncestorOf(hit));
}

void TestToolkitPanels::disabledPageLeavesThePanelEnabled() {
    TestProgram t;
    Page* game = page("Form_DragIt");
    Panel* settings = panel("Form_Settings_DragIt");
    game->Show();
    game->setEnabled(false);
    settings->Show();
    QVERIFY(settings->isEnabled());
    QVERIFY(settings->CMD_OK->isEnabled());
    QVERIFY(!game->Picture_Main_Holder()->isEnabled());
    int clicks = 0;
    connect(settings->CMD_OK, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(settings->CMD_OK, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestToolkitPanels::loadOnFirstTouchAndTag() {
    TestProgram t;
    QVERIFY(!Forms::existing("Form_Settings_AimIt"));
    Panel* settings = panel("Form_Settings_AimIt");
    QCOMPARE(settings->loads, 1);
    QVERIFY(settings->isLoaded());
    QVERIFY(!settings->Visible());
    QCOMPARE(panel("Form_Settings_AimIt"), settings);
    QCOMPARE(settings->loads, 1);
    // The design Tag, then the activation's.
    QCOMPARE(settings->Tag(), QString("0"));
    settings->Show();
    QCOMPARE(settings->Tag(), QString("1"));
    settings->setTag("0");
    QCOMPARE(settings->Tag(), QString("0"));
    // The pixel size is derived from the twip size set in the constructor, while Width and Height
    // give the twips back unchanged.
    QCOMPARE(settings->size(), QSize(303, 720));
    QCOMPARE(settings->Width(), 4545);
    QCOMPARE(settings->Height(), 10800);
}

// The x values follow left / 15 rounded to the nearest pixel: 14632 / 15 = 975.47 gives 975, 14633
// / 15 = 975.53 gives 976, and -60 / 15 = -4.
void TestToolkitPanels::placeInTwips_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<int>("x");
    QTest::addRow("resting place on 1280 pixels") << 14625.0 << 975;
    QTest::addRow("one twip on: the same pixel") << 14626.0 << 975;
    QTest::addRow("seven twips on") << 14632.0 << 975;
    QTest::addRow("eight twips on: the next pixel") << 14633.0 << 976;
    QTest::addRow("the right edge") << 19200.0 << 1280;
    QTest::addRow("left of the screen") << -60.0 << -4;
}

void TestToolkitPanels::placeInTwips() {
    QFETCH(double, left);
    QFETCH(int, x);
    TestProgram t;
    Panel* settings = panel();
    // 30 twips / 15 = 2 pixels down.
    settings->setTop(0 * 15 + 30);
    settings->setLeft(left);
    // Left returns the twips exactly as they were set, not a value worked back from the pixel
    // position.
    QCOMPARE(settings->Left(), left);
    QCOMPARE(settings->x(), x);
    QCOMPARE(settings->y(), 2);
    QCOMPARE(settings->Top(), 30.0);
}

// GotIt: the game window's activation runs the render loop; the panel is shown and
// hidden from inside that loop, and the nested activation of the game window must
// return at once (the panel's Tag says the loop runs already).
void TestToolkitPanels::activationsNestInsideAPageActivation() {
    TestProgram t;
    Page* game = page("Form_Game");
    Panel* settings = panel();
    bool loopEnded = false;
    // Tag is "0" on the first activation, so the loop starts here; showing the panel sets Tag to
    // "1", and hiding it activates the game again, so this runs a second time nested inside the
    // first and returns early.
    game->onActivate = [&] {
        if (settings->Tag() == "1") {
            g_log << "Form_Game: loop runs already";
            return;
        }
        g_log << "Form_Game: loop starts";
        // 0 ms and then 1 ms, so the panel is shown before it is hidden.
        QTimer::singleShot(0, [&] { settings->Show(); });
        QTimer::singleShot(1, [&] {
            settings->Hide();
            loopEnded = true;
        });
        // QTRY_VERIFY runs the event loop while it waits, so both timers fire inside the outer
        // activation.
        QTRY_VERIFY(loopEnded);
        g_log << "Form_Game: loop ends";
    };
    game->Show();
    QCOMPARE(g_log, (QStringList{"Form_Game", "Form_Game: loop starts", "Form_Settings_GotIt", "Form_Game",
                                 "Form_Game: loop runs already", "Form_Game: loop ends"}));
    QCOMPARE(Forms::active(), game);
}

OVANTA_TEST_MAIN(TestToolkitPanels)
#include "test_toolkit_panels.moc"
