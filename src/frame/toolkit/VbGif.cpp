#include "frame/toolkit/VbGif.h"

VbGif::VbGif(QWidget* parent, const char* name, const QRect& geometry) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setScaledContents(true);
}

void VbGif::setFile(const QString& path) {
    m_file = path;
    if (m_movie) {
        m_movie->stop();
        m_movie->deleteLater();
    }
    auto* movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        clear();
        return;
    }
    m_movie = movie;
    connect(movie, &QMovie::frameChanged, this, [this, movie](int frame) {
        // Back at the first frame after the last one: one pass is over.
        if (frame == 0 && movie->property("started").toBool()) emit playedThrough();
        movie->setProperty("started", true);
    });
    connect(movie, &QMovie::finished, this, &VbGif::playedThrough);
    setMovie(movie);
    if (!m_held) movie->start();
}

void VbGif::setHeld(bool held) {
    m_held = held;
    if (!m_movie) return;
    if (held)
        m_movie->setPaused(true);
    else if (m_movie->state() == QMovie::NotRunning)
        m_movie->start();
    else
        m_movie->setPaused(false);
}

bool VbGif::isPlaying() const {
    return m_movie && m_movie->state() == QMovie::Running;
}
