#pragma once

#include "Formats.h"

#include <QList>
#include <QString>

// Spoken sample words. Every file first gets a short tone of its own, so the tree is
// complete at once; with espeak-ng installed (and speech wanted) finish() replaces the
// tones by the spoken text, several words at a time.
class Speech {
public:
    explicit Speech(bool wanted);
    bool available() const { return !m_espeak.isEmpty(); }

    // language: an espeak-ng voice ("nl", "en", "de"); pitch 0..99.
    void say(const QString& absolutePath, const QString& text, const QString& language, int pitch = 50);
    // Returns how many words stayed a tone because espeak-ng failed on them.
    int finish();

    // The tone that stands in for a word: short, and different per text.
    static Wav::Sound placeholder(const QString& text);
    static bool writeSound(const QString& absolutePath, const Wav::Sound& sound);

private:
    struct Job {
        QString path;
        QString text;
        QString language;
        int pitch;
    };
    QString m_espeak;
    QList<Job> m_jobs;
};
