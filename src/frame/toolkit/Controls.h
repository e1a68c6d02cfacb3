#pragma once

// The control kinds the screens are designed with, as small Qt widgets that keep the
// design's names (objectName), places (pixels, from twips with Look::twips), colours
// (0x00BBGGRR) and the events the screens answer. Every "Click" also fires when code
// changes the value, as the screens expect.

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
} // namespace Vb

// A label; optional single border, opaque or transparent back.
class VbLabel : public QLabel {
    Q_OBJECT
public:
    VbLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {});
    QString Caption() const { return m_symbol ? m_caption : text(); }
    void setCaption(const QString& c);
    // The design's "Symbol" font: Latin letters show as the Greek ones ("W" is the ohm sign).
    void setSymbolFont(bool on);
    void setBorder(bool on);
    bool border() const { return m_border; }
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_border = false;
    bool m_transparent = false;
    bool m_symbol = false;
    QString m_caption;
};

// A command button; "graphical" buttons show their back colour and picture.
class VbButton : public QPushButton {
    Q_OBJECT
public:
    VbButton(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {});
    void setPicture(const QPixmap& picture);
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
class VbOption : public QPushButton {
    Q_OBJECT
public:
    VbOption(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
             QButtonGroup* group, int index);
    int index() const { return m_index; }
    bool Value() const { return isChecked(); }
    void select() { setChecked(true); }

signals:
    void selected(int index);

private:
    int m_index;
};

// A frame with an optional caption; its children are placed relative to its corner.
class VbFrame : public QGroupBox {
    Q_OBJECT
public:
    VbFrame(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {},
            bool border = true);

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

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPixmap m_picture;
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
    void setBorder(bool on);

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
    bool m_stretch;
    bool m_border = false;
};

// A filled rectangle.
class VbShape : public QWidget {
    Q_OBJECT
public:
    VbShape(QWidget* parent, const char* name, const QRect& geometry, quint32 fill, bool border = false);
    void setFill(quint32 vb) {
        m_fill = vb;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    quint32 m_fill;
    bool m_border;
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

protected:
    void keyPressEvent(QKeyEvent* e) override;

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
};

// A list box, optionally sorted (names compared without regard to case).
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

// A drop-down list that accepts only its own items.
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

// A horizontal scroll bar; Change fires for the user and for code.
class VbHScroll : public QScrollBar {
    Q_OBJECT
public:
    VbHScroll(QWidget* parent, const char* name, const QRect& geometry, int min, int max, int small,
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
