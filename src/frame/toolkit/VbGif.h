#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

#include <optional>

// An animated GIF on a screen. It plays the file it is given and signals each time the
// animation has played through once, so the screen can move on to another one.
//
// The frames are decoded one at a time in the decoder process, each composed on the
// animation's whole screen, and shown for as long as the file says (a frame that asks
// less than 20 ms is shown 100 ms, as browsers do, so a file cannot make the screen
// race). The frames of a small animation are kept once decoded, so that it loops
// without decoding again; a large one is decoded again on each pass. A file that gives
// no first frame leaves the control empty; one that breaks off later ends where it
// broke, as a pass that played through.
class VbGif : public QLabel {
    Q_OBJECT
public:
    VbGif(QWidget* parent, const char* name, const QRect& geometry);

    // The GIF to show; an unreadable or refused file leaves the control empty.
    void setFile(const QString& path);
    QString file() const { return m_file; }
    // Holds the animation on its current frame (true) or lets it run (false).
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    bool isPlaying() const;
    // The size of the animation's pictures; empty when it shows nothing.
    QSize pictureSize() const;
    // The frame shown now, counted from 0.
    int currentFrame() const { return m_current; }

signals:
    void playedThrough();

private:
    struct Shown {
        QPixmap pixmap;
        int delayMs = 0;
        int loopCount = 0;
        bool last = false;
    };
    bool show(int index);
    void advance();
    void scheduleNext();

    QString m_file;
    QSize m_size;
    bool m_held = false;
    bool m_ended = false;
    int m_current = -1;
    Shown m_shown;
    // Loops still to play after this pass; known at the end of the first.
    std::optional<int> m_loopsLeft;
    // Frames kept from the first, as long as they are few enough.
    QList<Shown> m_kept;
    qint64 m_keptBytes = 0;
    bool m_keeping = true;
    QTimer m_timer;
};
