/*
 * Tests the menu screen: each game and drill button opens its form only when its teacher switch
 * column holds a non-zero value, DragIt starts on subject one, row colours follow the switches at
 * each activation, help plays its sound and text, the home button returns to the login form, and
 * the banner slides out and back. A fixture registers stub forms for the screens the menu opens,
 * adds one pupil, starts the program, shows the menu, hides the home form and clears message
 * boxes. The stubs count activations or record settings, so each test can check what the menu set
 * off.
 */
#include "LoginFixture.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "login/Form_Menu.h"

#include <QTest>

namespace {
Form_Login* home() {
    // qobject_cast yields null when the form is absent or of another type, so a failed lookup
    // shows up as a null pointer.
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}
Form_Menu* menu() {
    return qobject_cast<Form_Menu*>(Forms::touch(QStringLiteral("Form_Menu")));
}

class StubGame : public Form {
public:
    using Form::Form;
    // Counts Form_Activate calls, one per activation of this stub.
    int shows = 0;

protected:
    void Form_Activate() override { ++shows; }
};

class StubDragIt : public DragItScreen {
public:
    StubDragIt() : DragItScreen(QStringLiteral("Form_DragIt")) {}
    int boards = 0;
    // Stays -1 until the first board load and then holds VakIndex as it stood at that moment, not
    // as it stands after the click returns.
    int vakIndexAtBoard = -1;
    void InlezenSprites() override {
        ++boards;
        vakIndexAtBoard = Settings::get().VakIndex;
    }
};

class StubDrill : public DrillScreen {
public:
    // Makes three row labels and one label that both the score count and the timer getters return,
    // so drill code that writes to them finds a widget.
    StubDrill(const QString& name, int tag) : DrillScreen(name), m_tag(tag) {
        for (int r = 0; r < 3; ++r) {
            m_labels[r] = new VbLabel(this, "x", QRect());
        }
        m_label = new VbLabel(this, "Label_Timer", QRect());
    }
    int Tag() const override { return m_tag; }
    // Rows are numbered 1 to 3, and r - 1 maps them to slots 0 to 2.
    VbLabel* LabelGrootheid(int r) override { return m_labels[r - 1]; }
    VbLabel* LabelEenheid(int r) override { return m_labels[r - 1]; }
    VbLabel* LabelEenheidSymbool(int r) override { return m_labels[r - 1]; }
    VbLabel* Label_Scores_Aantal_Te_Doen() override { return m_label; }
    VbLabel* Label_Timer() override { return m_label; }
    void ResetGame() override {}

private:
    int m_tag;
    VbLabel* m_labels[3];
    VbLabel* m_label;
};

struct MenuFixture : LoginFixture {
    MenuFixture() {
        t.addPupil("1A", "Anna de Vries", "anna123");
        // Registered before start() so that the menu's buttons build these stubs.
        Forms::registerForm("Form_Game", [] { return new StubGame("Form_Game"); });
        Forms::registerForm("Form_AimIt", [] { return new StubGame("Form_AimIt"); });
        Forms::registerForm("Form_DragIt", [] { return new StubDragIt(); });
        Forms::registerForm("Form_Fma", [] { return new StubDrill("Form_Fma", 1); });
        Forms::registerForm("Form_UIR", [] { return new StubDrill("Form_UIR", 2); });
        Forms::registerForm("Form_PUI", [] { return new StubDrill("Form_PUI", 3); });
        start();
        menu()->Show();
        home()->Hide();
        // Leaves only the boxes raised by the test's own step for boxTexts().
        t.fakes.boxes->clear();
    }
};
} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheirSwitch_data();
    void buttonsFollowTheirSwitch();
    void dragItAlwaysStartsOnSubjectOne();
    void rowColoursAtActivation_data();
    void rowColoursAtActivation();
    void helpPlaysWhateverTheSoundSwitch();
    void backToHomeScreen_data();
    void backToHomeScreen();
    void bannerSlidesOutAndBack();
};

void TestMenu::buttonsFollowTheirSwitch_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("menuStays");
    QTest::addColumn<QVariant>("value");
    const struct {
        const char* button;
        const char* column;
        const char* opens;
        bool menuStays;
    } rows[] = {{"CMD_Game_slepen", "DragIt Speelbaar", "Form_DragIt", true},
                {"CMD_Game_Richten", "AimIt Speelbaar", "Form_AimIt", true},
                {"CMD_Game", "GotIt Speelbaar", "Form_Game", true},
                {"CMD_Keuze(1)", "Nask Speelbaar", "Form_Fma", false},
                {"CMD_Keuze(2)", "Elektro Speelbaar", "Form_UIR", false},
                {"CMD_Keuze(3)", "Elektro Speelbaar", "Form_PUI", false}};
    // Crosses six buttons with three switch values, giving 18 rows named like "CMD_Game true": -1
    // is on, 0 is off and an empty QVariant is Null.
    for (const auto& r : rows)
        for (const auto& v : {std::make_pair("true", QVariant(-1)), std::make_pair("false", QVariant(0)),
                              std::make_pair("Null", QVariant())})
            QTest::addRow("%s %s", r.button, v.first)
                << r.button << r.column << r.opens << r.menuStays << v.second;
}

void TestMenu::buttonsFollowTheirSwitch() {
    QFETCH(QString, button);
    QFETCH(QString, column);
    QFETCH(QString, opens);
    QFETCH(bool, menuStays);
    QFETCH(QVariant, value);
    MenuFixture f;
    f.t.setData(column, value);
    menu()->findChild<VbButton*>(button)->click();
    // Null and zero both count as off: -1 gives on, while 0 and QVariant() give off.
    const bool on = !value.isNull() && value.toInt() != 0;
    Form* opened = Forms::existing(opens);
    QCOMPARE(opened && opened->isVisible(), on);
    // A disabled button shows exactly this one box, and an enabled one shows none.
    QCOMPARE(f.boxTexts(),
             on ? QStringList{} : QStringList{"Deze is momenteel door de docent uitgeschakeld!"});
    // Game forms leave the menu visible, while drill forms hide it only when they open; with
    // menuStays false and on true, the menu must be hidden.
    QCOMPARE(menu()->isVisible(), !on || menuStays);
}

void TestMenu::dragItAlwaysStartsOnSubjectOne() {
    MenuFixture f;
    // Set to 5 so that a board read with 1 proves the click reset it first.
    Settings::get().VakIndex = 5;
    menu()->CMD_Game_slepen->click();
    auto* dragIt = static_cast<StubDragIt*>(Forms::existing("Form_DragIt"));
    QCOMPARE(dragIt->boards, 1);
    QCOMPARE(dragIt->vakIndexAtBoard, 1);
}

void TestMenu::rowColoursAtActivation_data() {
    QTest::addColumn<QVariant>("nask");
    QTest::addColumn<QVariant>("elektro");
    QTest::addColumn<quint32>("row1");
    QTest::addColumn<quint32>("rows23");
    // Row 1 follows Nask and rows 2 and 3 follow Elektro; 0x8080FF is the closed colour and
    // 0x400000 the open one, as these rows show.
    QTest::addRow("nask off, elektro on") << QVariant(0) << QVariant(-1) << 0x8080FFu << 0x400000u;
    QTest::addRow("both on") << QVariant(-1) << QVariant(-1) << 0x400000u << 0x400000u;
    // With Null the rows keep the closed colour from the first activation.
    QTest::addRow("Null keeps the last colour") << QVariant() << QVariant() << 0x8080FFu << 0x8080FFu;
}

void TestMenu::rowColoursAtActivation() {
    QFETCH(QVariant, nask);
    QFETCH(QVariant, elektro);
    QFETCH(quint32, row1);
    QFETCH(quint32, rows23);
    MenuFixture f;
    // An earlier activation coloured every row closed.
    f.t.setData("Nask Speelbaar", 0);
    f.t.setData("Elektro Speelbaar", 0);
    // Hide then Show activates the menu again, which sets the colours anew.
    menu()->Hide();
    menu()->Show();
    f.t.setData("Nask Speelbaar", nask);
    f.t.setData("Elektro Speelbaar", elektro);
    menu()->Hide();
    menu()->Show();
    QCOMPARE(Vb::backColor(menu()->Frame_BTN_Score[1]), row1);
    QCOMPARE(Vb::backColor(menu()->Label_Scores[1]), row1);
    for (int r : {2, 3}) {
        QCOMPARE(Vb::backColor(menu()->Frame_BTN_Score[r]), rows23);
        QCOMPARE(Vb::backColor(menu()->Label_Scores[r]), rows23);
    }
}

void TestMenu::helpPlaysWhateverTheSoundSwitch() {
    MenuFixture f;
    // Sound is switched off to show that help plays its sound anyway.
    Settings::get().GeluidAan = false;
    f.t.writeWav("Geluiden/Help!.wav");
    menu()->CMD_Help->click();
    QVERIFY(f.t.fakes.sound->played.last().endsWith("Help!.wav"));
    const QString text = f.boxTexts().last();
    QVERIFY(
        text.startsWith("Er zijn verschillende onderdelen die je kunt trainen of gamen.\r\r1. Natuurkunde"));
    QVERIFY(text.endsWith("    Hier kun je laten zien dat je de beste bent.\r\r"));
    // The whole help text holds 20 carriage returns.
    QCOMPARE(text.count('\r'), 20);
}

void TestMenu::backToHomeScreen_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("loop");
    QTest::addRow("Onderwerpen") << 0 << false;
    QTest::addRow("Instellingen") << 1 << true;
    QTest::addRow("Voorlees stem") << 2 << true;
}

void TestMenu::backToHomeScreen() {
    QFETCH(int, option);
    QFETCH(bool, loop);
    MenuFixture f;
    {
        // The blocker stops the check from firing the option's click handler.
        const QSignalBlocker block(home()->Option_Hall_Grootheden(option));
        home()->Option_Hall_Grootheden(option)->setChecked(true);
    }
    // Opens a fake port so the login text written to the board is captured.
    f.t.fakes.serial->ports.insert("board", {});
    f.t.fakes.serial->open("board", 115200);
    bool looped = false;
    // The first pump that finds the loop flag set records it and then clears it, so any loop
    // started ends after one pump.
    f.t.fakes.clock->onPump = [&] {
        if (Settings::get().DirectXLoopAan) {
            looped = true;
            Settings::get().DirectXLoopAan = false; // a hand-over ends the loop
        }
    };
    // Starts clear, so only the home button can set it.
    Settings::get().DirectXLoopAan = false;
    menu()->CMD_Hoofdmenu->click();
    QVERIFY(!menu()->isVisible());
    QVERIFY(home()->isVisible());
    QCOMPARE(Settings::get().StapLogin, 1);
    QCOMPARE(f.t.fakes.serial->writes.last().second, QByteArray("9/LOG IN  /"));
    QCOMPARE(looped, loop);
}

void TestMenu::bannerSlidesOutAndBack() {
    MenuFixture f;
    int leftmost = 0, pumps = 0;
    f.t.fakes.clock->onPump = [&] {
        ++pumps;
        leftmost = qMin(leftmost, menu()->Image2->x());
    };
    menu()->Image1_Click();
    // Image2 slides to -632 and back; 633 positions each way (0 to -632) give 2 * 633 pumps, and
    // it ends at 0.
    QCOMPARE(leftmost, -632);
    QCOMPARE(pumps, 2 * 633);
    QCOMPARE(menu()->Image2->x(), 0);
}

OVANTA_TEST_MAIN(TestMenu)
#include "test_menu.moc"
