#pragma once

#include "TestProgram.h"
#include "frame/screens/Screens.h"
#include "halloffame/Form_HaOfFa.h"

#include <QStringList>

// A home screen that only records what the hall of fame asks of it.
class RecordingHome : public HomeScreen {
    Q_OBJECT
public:
    RecordingHome();
    void SendArduino(const QString& text) override { sent << text; }
    void DirectX_Loop() override {}
    void Afsluiten() override {}
    VbLabel* Label_Status_Muis_Waarde() override { return m_muis; }
    VbLabel* Label_Status_TouchScreen_Waarde() override { return m_touch; }
    VbOption* Option_Hall_Grootheden(int index) override { return m_options.value(index); }
    VbTimer* Timer_Grootheid_Wissel() override { return m_timer; }
    VbComboBox* Stemmen() override { return m_stemmen; }

    QStringList sent;
    int activations = 0;
    // Whether the home screen could take input at the moment it was last shown.
    bool enabledWhenShown = false;

protected:
    void Form_Activate() override;

private:
    VbLabel* m_muis;
    VbLabel* m_touch;
    QList<VbOption*> m_options;
    VbTimer* m_timer;
    VbComboBox* m_stemmen;
};

// The start-up dialog, reduced to being shown.
class RecordingStartDialog : public Form {
    Q_OBJECT
public:
    RecordingStartDialog() : Form(QStringLiteral("Form_Speelbaar"), Kind::Dialog) {}
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

// One test's program: a database, the hall of fame and the two recording screens.
class FameFixture {
public:
    // withDatabase false leaves the program folder without a database file.
    explicit FameFixture(bool withDatabase = true);

    TestProgram t;

    RecordingHome* home();
    RecordingStartDialog* startDialog();
    // The window, created the way the program does it: by the home screen's first
    // filling of its class list.
    Form_HaOfFa* fame();
    // Fills Combo_Klas as the home screen does when it lists its classes.
    void listClasses(const QStringList& classes);
    // The window created, its classes listed and shown (as the home screen's button does).
    Form_HaOfFa* openWithClasses(const QStringList& classes);

    // A pick from a combo box's list as the user makes it (also of the item already
    // chosen); false when the box does not offer the item or is disabled.
    [[nodiscard]] static bool pick(VbComboBox* box, const QString& text);
    // Subject, chapter and kind picked in turn; false when one is not offered.
    [[nodiscard]] bool choose(const QString& subject, const QString& chapter, const QString& kind);

    static QStringList items(const VbListBox* list);
    static QStringList items(const VbComboBox* box);
    // Sounds played whose file name ends so.
    int played(const QString& fileName) const;
};
