#pragma once

// The control kinds the screens are designed with, as small Qt widgets that keep the
// design's names (objectName), places (pixels, from twips with Look::twips), colours
// (0x00BBGGRR) and the events the screens answer. Every "Click" also fires when code
// changes the value, as the screens expect.
//
// The mouse. Labels, images, picture boxes and text boxes report
//   mousePressed(button)            MouseDown
//   mouseMoved(pos, buttons)        MouseMove, also with no button held
//   mouseReleased(button, pos)      MouseUp, with the button that went up
//   clicked()                       Click (left button released over the control)
// in pixels of the control. An event goes to the control under the pointer only and
// never on to the control that holds it: a move over a name on the board is not also
// a move over the bare board. While a button is held the control that took the press
// keeps the mouse, as the window system does. Lines and shapes take no mouse: the
// control below them gets it.

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "frame/toolkit/Shapes.h"

namespace Vb {
// Colours a widget's background and text through its palette.
void setBackColor(QWidget* w, quint32 vb);
void setForeColor(QWidget* w, quint32 vb);
quint32 backColor(const QWidget* w);
quint32 foreColor(const QWidget* w);
// Names and places a new control.
void place(QWidget* w, const char* name, const QRect& pixels);
// The free text every control carries for the program's own use.
QString tag(const QObject* o);
void setTag(QObject* o, const QString& text);
// Makes a control report mouse moves without a button held (the labels, images,
// picture boxes and text boxes do so from the start).
void trackMouse(QWidget* w);
} // namespace Vb

// A label; optional single border, opaque or transparent back.
class VbLabel : public QLabel {
    Q_OBJECT
public:
    VbLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {});
    QString Caption() const { return m_symbol || m_waiting ? m_caption : text(); }
    void setCaption(const QString& c);
    // For a caption that changes every millisecond (the drills' stopwatch): Caption() is
    // the new text at once, but the label shows it at the screen's pace, once per
    // kPaceMs of the program's clock at most; a change within that time waits for a
    // later one. Whoever stops changing it shows the last one with showCaptionNow().
    void setCaptionPaced(const QString& c);
    void showCaptionNow();
    static constexpr qint64 kPaceMs = 17; // under 60 frames a second
    // The design's "Symbol" font: Latin letters show as the Greek ones ("W" is the ohm sign).
    void setSymbolFont(bool on);
    void setBorder(bool on);
    bool border() const { return m_border; }
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_border = false;
    bool m_transparent = false;
    bool m_symbol = false;
    QString m_caption;
    // Paced captions: when one was last shown, and whether a newer one waits.
    qint64 m_shownAt = 0;
    bool m_waiting = false;
};

// A command button; "graphical" buttons show their back colour and picture.
class VbButton : public QPushButton {
    Q_OBJECT
public:
    VbButton(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {});
    void setPicture(const QPixmap& picture);
    // Counts the pictures given: a picture that comes later is shown only if none came since.
    quint64 pictureAsk() const { return m_pictureAsk; }

private:
    quint64 m_pictureAsk = 0;
};

// A check box; `graphical` draws it as a button that stays pressed while ticked.
class VbCheckBox : public QPushButton {
    Q_OBJECT
public:
    VbCheckBox(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
               bool graphical = true);
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }

signals:
    // Fires on every change of the value, by the user or by code.
    void valueClicked(int value);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_graphical;
};

// An option button of a group; Click fires only for the newly selected one.
// `graphical` draws it as a push button that stays pressed (the games' subject
// buttons); otherwise it is the plain round button with its caption beside it, drawn
// on the control's back colour in its fore colour.
class VbOption : public QPushButton {
    Q_OBJECT
public:
    VbOption(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
             QButtonGroup* group, int index, bool graphical = true);
    int index() const { return m_index; }
    bool Value() const { return isChecked(); }
    void select() { setChecked(true); }
    bool isGraphical() const { return m_graphical; }

signals:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_index;
    bool m_graphical;
};

// A frame with an optional caption; its children are placed relative to its corner.
class VbFrame : public QGroupBox {
    Q_OBJECT
public:
    VbFrame(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {},
            bool border = true);
    bool border() const { return m_border; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_border;
};

// A picture box: a back colour, a picture drawn unscaled from the corner, and a
// drawing surface that keeps what is drawn on it.
class VbPicture : public QWidget {
    Q_OBJECT
public:
    VbPicture(QWidget* parent, const char* name, const QRect& geometry);
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return m_picture; }
    quint64 pictureAsk() const { return m_pictureAsk; }
    void setBorder(bool on) {
        m_border = on;
        update();
    }
    // The kept drawing (grows with the control when resized).
    QPixmap& canvas();
    void clearCanvas();

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPixmap m_picture;
    quint64 m_pictureAsk = 0;
    QPixmap m_canvas;
    bool m_border = false;
};

// An image box: shows a picture, stretched to the box or at its own size.
class VbImage : public QLabel {
    Q_OBJECT
public:
    VbImage(QWidget* parent, const char* name, const QRect& geometry, bool stretch = true);
    void setPicture(const QPixmap& p);
    bool hasPicture() const { return !m_picture.isNull(); }
    const QPixmap& picture() const { return m_picture; }
    quint64 pictureAsk() const { return m_pictureAsk; }
    void setBorder(bool on);
    bool border() const { return m_border; }
    bool stretches() const { return m_stretch; }

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
    quint64 m_pictureAsk = 0;
    bool m_stretch;
    bool m_border = false;
};

// A one-line text box; `PasswordChar` "*" masks what is typed.
class VbTextBox : public QLineEdit {
    Q_OBJECT
public:
    VbTextBox(QWidget* parent, const char* name, const QRect& geometry);
    void setPasswordChar(const QString& c);
    QString passwordChar() const { return m_passwordChar; }

signals:
    // A key typed as a character; set `handled` to keep it out of the box.
    void keyPressed(int asciiCode, bool& handled);
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_passwordChar;
};

// A multi-line, read-only-looking text box.
class VbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    VbMemo(QWidget* parent, const char* name, const QRect& geometry);
    QString Text() const { return toPlainText(); }
    void setText(const QString& t);

signals:
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A locked text box (DragIt's names and captions, AimIt's name column): the text,
// on several lines when it does not fit on one, centred across the box (or left or
// right aligned) and starting at its top, on the back colour. Nothing can be typed,
// selected or copied, and the box has no inner viewport: it gets its own mouse events,
// so it can be a drag source (DragDrop::makeSource) and report moves over it.
class VbLockedText : public QWidget {
    Q_OBJECT
public:
    VbLockedText(QWidget* parent, const char* name, const QRect& geometry, const QString& text = {});
    QString Text() const { return m_text; }
    // "\r\n" and "\r" break lines as "\n" does.
    void setText(const QString& t);
    void setAlignment(Qt::Alignment horizontal);
    Qt::Alignment alignment() const { return m_align; }
    // The sunken frame of a text box; the games' boxes have none.
    void setBorder(bool on);
    bool border() const { return m_border; }
    bool isMultiLine() const { return m_multiLine; }
    void setMultiLine(bool on);

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_text;
    Qt::Alignment m_align = Qt::AlignHCenter;
    bool m_border = false;
    bool m_multiLine = true;
};

// A list box, optionally sorted (in the order of NameOrder: as a Dutch reader looks names up).
class VbListBox : public QListWidget {
    Q_OBJECT
public:
    VbListBox(QWidget* parent, const char* name, const QRect& geometry, bool sorted);
    void AddItem(const QString& text);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void setListIndex(int i);
    QString List(int i) const { return item(i) ? item(i)->text() : QString(); }
    QString Text() const { return currentItem() ? currentItem()->text() : QString(); }

signals:
    void clicked();
    void keyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool m_sorted;
    bool m_pressing = false;
};

// A drop-down list that accepts only its own items, optionally sorted as a list box is.
class VbComboBox : public QComboBox {
    Q_OBJECT
public:
    VbComboBox(QWidget* parent, const char* name, const QRect& geometry, bool sorted = false);
    void AddItem(const QString& text);
    void Clear();
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i) { setCurrentIndex(i); }
    // Selects item i as the user's choice would: its click fires also when i is the
    // item already chosen.
    void choose(int i);
    QString Text() const { return currentIndex() >= 0 ? currentText() : QString(); }
    // Selects the item with exactly this text; no such item leaves the box as it is.
    void setText(const QString& t);
    QString List(int i) const { return itemText(i); }

signals:
    // A choice: by the user (also of the item already chosen) or by code.
    void clicked();

private:
    bool m_sorted;
    bool m_changed = false;
};

// A scroll bar with the two events of the design:
//   Change(value)  the value changed by code, by an arrow or the track, or when the
//                  dragged thumb is let go;
//   Scroll(value)  the thumb is being dragged (every move of it).
// A screen that answers both with one action connects both; one without a Scroll
// handler hears a dragged thumb only when it is let go. (valueChanged fires for all.)
class VbScrollBar : public QScrollBar {
    Q_OBJECT
public:
    int Value() const { return value(); }

signals:
    void Change(int value);
    void Scroll(int value);

protected:
    VbScrollBar(Qt::Orientation o, QWidget* parent, const char* name, const QRect& geometry, int min, int max,
                int small, int large, int value);

private:
    int m_valueAtPress = 0;
};

// A horizontal scroll bar: minimum at the left.
class VbHScroll : public VbScrollBar {
    Q_OBJECT
public:
    VbHScroll(QWidget* parent, const char* name, const QRect& geometry, int min, int max, int small,
              int large, int value);
};

// A vertical scroll bar: minimum at the top (the games' volume bars are loudest there).
class VbVScroll : public VbScrollBar {
    Q_OBJECT
public:
    VbVScroll(QWidget* parent, const char* name, const QRect& geometry, int min, int max, int small,
              int large, int value);
};

// A window timer: ticks every Interval ms while enabled; interval 0 never ticks.
class VbTimer : public QObject {
    Q_OBJECT
public:
    VbTimer(QObject* parent, const char* name, int interval, bool enabled);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool isTicking() const { return m_timer.isActive(); }

signals:
    void tick();

private:
    void update();
    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};
