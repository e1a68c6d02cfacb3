#pragma once

#include "RecordingHome.h"
#include "TestProgram.h"
#include "frame/screens/Screens.h"
#include "halloffame/Form_HaOfFa.h"

#include <QStringList>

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
