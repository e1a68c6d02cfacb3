#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <optional>

// An animated GIF on a screen. It plays the file it is given and signals each time the
// animation has played through once, so the screen can move on to another one.
//
// The frames are decoded in the decoder process, each composed on the animation's whole
// screen, one frame ahead of its turn, and shown for as long as the file says (a frame
// that asks less than 20 ms is shown 100 ms, as browsers do, so a file cannot make the
// screen race). The window thread never waits for a frame: one that is not ready when
// its turn comes is shown as soon as it is, and the animation goes on from there. The
// frames decoded are kept for every animation of the program together (up to a memory
// budget), so an animation that loops or comes back costs no decoding again. A file
// that gives no first frame leaves the control empty; one that breaks off later ends
// where it broke, as a pass that played through.
class VbGif : public QLabel {
    Q_OBJECT
public:
    VbGif(QWidget* parent, const char* name, const QRect& geometry);
    ~VbGif() override;

    // The GIF to show; an unreadable or refused file leaves the control empty.
    void setFile(const QString& path);
    QString file() const { return m_file; }
    // Holds the animation on its current frame (true) or lets it run (false).
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    bool isPlaying() const;
    // The size of the animation's pictures; empty while it shows nothing.
    QSize pictureSize() const;
    // The frame shown now, counted from 0; -1 before the first.
    int currentFrame() const { return m_current; }

    // The frames kept for all animations together, at most.
    static constexpr qint64 kKeptBytes = 32 * 1024 * 1024;

    // A frame as it is shown, with what the file says of it.
    struct Frame {
        QPixmap pixmap;
        int delayMs = 0;
        int loopCount = 0;
        bool last = false;
    };

signals:
    void playedThrough();
    // The first frame of the file is shown (its size is known), or the file gives none.
    void started(bool shows);

private:
    // Shows the frame when it is due and kept; asks for it otherwise (once): it is
    // handled as it comes (arrived). With `wait`, the window thread waits what a small
    // frame needs.
    void want(int index, bool wait = false);
    void arrived(quint64 file, int index, const QImage& image, int delayMs, int loopCount, bool last);
    // By value: the frame shown may be the one decoded ahead, which this clears.
    void show(int index, Frame shown);
    void ahead();
    // Asks for the next frame once the screen has painted the one just shown.
    void aheadAfterPaint();
    bool event(QEvent* e) override;
    void advance();
    void scheduleNext();
    // The frame after the one shown, and whether the animation goes on to it.
    int nextIndex();
    void endHere();

    QString m_file;
    QString m_key;       // the file as it is now (path, size, time of change)
    quint64 m_files = 0; // counts the files given, so an old file's frame is not shown
    QSize m_size;
    bool m_held = false;
    bool m_ended = false;
    int m_current = -1;
    Frame m_shown;
    // Loops still to play after this pass; known at the end of the first.
    std::optional<int> m_loopsLeft;
    // The frame asked for and not come yet, and the one whose turn came before it did.
    int m_asking = -1;
    quint64 m_request = 0;
    int m_due = -1;
    // The frame decoded ahead of its turn (also when it is too large to be kept).
    int m_aheadIndex = -1;
    Frame m_ahead;
    // The frame due is the first of a new pass.
    bool m_wrapping = false;
    QTimer m_timer;
};
