#pragma once

#include <QObject>
#include <QString>

class Form_Login;

// The home screen's sprite field: the current chapter's pictures drifting, bouncing and
// (with "Botsen" on) pushing each other away, drawn at most every 10 ms. Loading also
// fills the shared name lists BestandsNamen and Woorden that the word switcher reads.
class SpriteField : public QObject {
    Q_OBJECT
public:
    explicit SpriteField(Form_Login& home);

    void Set_DirectX();
    void InlezenSprites(QString& BestandsNaam);
    int Random(int lNum);
    void Game_Update(qint64 MS);
    void DirectX_Loop();
    void Grootte_van_Sprites();
    // The exit: stops drawing and lets the field go.
    void release();

private:
    Form_Login& m_home;
};
