#pragma once

#include <QLabel>
#include <QMovie>
#include <QPointer>

// An animated GIF on a screen. It plays the file it is given and signals each time the
// animation has played through once, so the screen can move on to another one.
class VbGif : public QLabel {
    Q_OBJECT
public:
    VbGif(QWidget* parent, const char* name, const QRect& geometry);

    // The GIF to show; an unreadable file leaves the control empty.
    void setFile(const QString& path);
    QString file() const { return m_file; }
    // Holds the animation on its current frame (true) or lets it run (false).
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    bool isPlaying() const;

signals:
    void playedThrough();

private:
    QString m_file;
    QPointer<QMovie> m_movie;
    bool m_held = false;
};
