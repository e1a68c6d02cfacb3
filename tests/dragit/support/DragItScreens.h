#pragma once

#include "RecordingHome.h"
#include "TestProgram.h"

#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"

#include <QStringList>

// DragIt's two windows in a throwaway program folder with a small content tree, a
// database with two pupils (Bram Jansen of 1A is logged in) and the recording home
// screen; the stage is 1280 x 720, so the board lies at 0,0.
class DragItScreens {
public:
    DragItScreens();
    ~DragItScreens();

    TestProgram t;

    // What the menu does: show DragIt, subject 1, load the board.
    Form_DragIt* open();
    Form_DragIt* w() const;
    Form_Settings_DragIt* panel() const;
    RecordingHome* home() const;

    // The settings panel's choices, as the pupil makes them (option, then chapter).
    void choose(int subject, const QString& chapter = {});
    // Opens the panel, chooses and closes it with OK, as the pupil does.
    void chooseWithThePanel(int subject, const QString& chapter);

    // The mouse, through the window as the window system delivers it.
    QPoint at(const QWidget* control,
              QPoint offset = {}) const; // the control's centre (+ offset), on the stage
    void move(QPoint stagePos);
    void press(QPoint stagePos, Qt::MouseButton button = Qt::LeftButton);
    void release(QPoint stagePos, Qt::MouseButton button = Qt::LeftButton);
    void click(const QWidget* control, Qt::MouseButton button = Qt::LeftButton);
    void hover(const QWidget* control) { move(at(control)); }
    // A left drag from the centre of one control to a point, in small steps.
    void drag(const QWidget* from, QPoint to);
    void dragTo(const QWidget* from, const QWidget* to) { drag(from, at(to)); }

    // The list slot that holds this name, 0 if none; the picture slot whose name it is.
    int listSlotOf(const QString& name) const;
    int pictureOf(const QString& name) const;

    // Sounds asked for, as paths relative to the program folder ("/" separated).
    QStringList sounds() const;
    void clearSounds();
    QStringList boxes() const { return t.fakes.boxes->texts(); }

    // Content.
    void writeWordChapter(const QString& map, const QStringList& files, const QStringList& records) const;
    void writeVoice(const QString& map, const QString& word,
                    const QString& stem = QStringLiteral("Narrator")) const;
};
