#pragma once

#include <QLabel>
#include <QMovie>
#include <QPointer>

// An animated GIF on a screen. It plays the file it is given and signals each time the
// animation has played through once, so the screen can move on to another one.
//
// The files come from the content tree: one made to keep the decoder busy or to fill the
// memory is refused before a frame is decoded, and the control shows nothing. A GIF plays
// when its file is at most 8 MB, no frame is painted into a picture larger than a full HD
// screen (GifLayout), it has at most 2048 frames, and one pass through them paints no more
// than 64 million pixels, and no frame is coded in more than its pixels can need (its codes
// paint no more than its pixels; GifLayout). The file is read once; the animation plays
// from those bytes.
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
    // The size of the animation's pictures, as its file gives it; empty when it shows
    // nothing.
    QSize pictureSize() const;

signals:
    void playedThrough();

private:
    QString m_file;
    QPointer<QMovie> m_movie;
    QSize m_size;
    bool m_held = false;
};
