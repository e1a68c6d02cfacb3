#pragma once

#include "gotit/SpriteTable.h"
#include "gotit/TouchRules.h"

#include <QHash>

#include <QObject>
#include <QString>

class Form_Game;

// The judging of the glove's touches: in practice a touched part is shown, spoken and
// counted; in a game each touch is right, wrong or a bomb, with the scores, the speed,
// the next target, the ten-second time-out, the end of the game and the stored time.
class Judging : public QObject {
    Q_OBJECT
public:
    explicit Judging(Form_Game& game);

    // The glove touches part k (sprite k - 1) in this frame.
    void touch(int k);
    // The target's ten seconds are over.
    void timeOut();
    // A new frame: no practice voice has been asked for in it yet.
    void frameStarted() { m_voiceStarted = false; }

    // The right time of a won game, measured once.
    qint64 lastGameMs() const { return m_lastGameMs; }

private:
    void practiceTouch(int k);
    // The picture the side column shows for a touched part ("" for none).
    QString sidePicture(const SpriteTable::Entry& e);
    void gameTouch(int k, TouchRules::Touch kind);
    void speedRise();
    void win();
    // Stores the time; an empty text when it was stored, else why not.
    QString SchrijfResultaat(qint64 elapsed);
    void nextQuestion();
    void setScore(int k, int value, quint32 colour);

    Form_Game& m_game;
    bool m_voiceStarted = false;
    qint64 m_lastGameMs = 0;
    // Side pictures found since the field's last load: a glove resting on two pictures
    // shows them in turn, frame after frame, and a file test per frame would cost more
    // than the frame itself.
    QHash<QString, QString> m_sidePictures;
    int m_sidePicturesLoad = -1;
};
