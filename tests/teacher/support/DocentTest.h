#pragma once

#include "TestProgram.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <QStringList>
#include <QVariantHash>

class RecordingHome;

// Drives the teacher's window the way the teacher does, on a TestProgram with a fresh
// database and the stand-in home screen.
namespace DocentTest {

// Creates the database (unless the test made it already) and shows the teacher's
// window as the home screen does after a right code.
Form* open(TestProgram& t);
RecordingHome* home();

template <typename T = QWidget> T* control(Form* f, const char* name) {
    T* c = f->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

QStringList items(VbListBox* list);
// A mouse click on the list's row.
void clickRow(VbListBox* list, int row);
// A mouse click on the first row with exactly this text.
void clickItem(VbListBox* list, const QString& text);
void click(QAbstractButton* button);
// Clicks the class in the panel's list and then, when given, the pupil's first row.
void choose(Form* f, const QString& klas, const QString& naam = {});
// Types into the box (as keys) and presses Enter.
void typeAndEnter(VbTextBox* box, const QString& text);
void enter(VbTextBox* box);

// All sixteen switches of the settings row set to one value (Null, 0 or -1), and the
// whole row read back, each through one connection of the test's own.
void setAllSwitches(TestProgram& t, const QVariant& value);
QVariantHash dataRow(const TestProgram& t);
// Every pupil row in table order as "klas|naam|Wachtwoord" ("<null>" for Null).
QStringList pupilRows(const TestProgram& t);

// The panel's buttons that are enabled, by objectName, in a fixed order.
QStringList enabledButtons(Form* f);

} // namespace DocentTest
