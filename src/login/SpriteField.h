#pragma once

#include "frame/sprites/SpriteRules.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

class Form_Login;
class SpriteView;

// The home screen's sprite field: the current chapter's pictures drifting, bouncing and
// (with "Botsen" on) pushing each other away, drawn at most every 10 ms. Loading also
// fills the shared name lists BestandsNamen and Woorden that the word switcher reads.
//
// Each frame is composed in an off-screen image (the back buffer): the places where
// the sprites stood are restored from the background, the sprites are drawn at their
// new places, and the field's window (a SpriteView) then shows the changed squares.
class SpriteField : public QObject {
    Q_OBJECT
public:
    explicit SpriteField(Form_Login& home);

    // The field of the home screen, outer size of its picture box (border included).
    static constexpr int kFieldWidth = 469;
    static constexpr int kFieldHeight = 429;

    void Set_DirectX();
    void InlezenSprites(QString& BestandsNaam);
    int Random(int lNum);
    void Game_Update(qint64 MS);
    void DirectX_Loop();
    void Grootte_van_Sprites();
    // The exit: stops drawing and lets the field's pictures go.
    void release();

    // The settings frame's controls.
    void Hschroll_Grootte_Change();
    void HScroll_Snelheid_Change();
    void Check_Collision_Click(int value);

    // What the field holds.
    int LastSprite() const { return static_cast<int>(m_sprites.size()) - 1; }
    int spriteSize() const { return m_size; }
    int fieldWidth() const { return m_fieldWidth; }
    int fieldHeight() const { return m_fieldHeight; }
    const std::vector<SpriteRules::Sprite>& sprites() const { return m_sprites; }
    // Places and speeds may be set from outside (the tests do, to stage a meeting).
    std::vector<SpriteRules::Sprite>& sprites() { return m_sprites; }
    const QImage& sprite(int j) const { return m_surfaces.at(j); }
    const QImage& backBuffer() const { return m_back; }
    const QImage& background() const { return m_background; }
    // The background file chosen by the set-up ("Bgrnd 1.bmp" .. "Bgrnd 6.bmp").
    const QString& backgroundFile() const { return m_backgroundFile; }
    // Frames drawn so far.
    int frames() const { return m_frames; }

private:
    void ensureBuffers();
    SpriteRules::FrameParams frameParams() const;
    // The ground of the field: the background as it came for the field's box; black
    // without a picture.
    void setBackground(const QImage& picture);
    // The background came after the field was set up: it replaces the black ground.
    void backgroundCame(const QImage& picture);
    // A sprite of the current load joins the field at a random place and speed.
    void join(QImage surface);

    Form_Login& m_home;
    SpriteView* m_view = nullptr;
    int m_fieldWidth = kFieldWidth;
    int m_fieldHeight = kFieldHeight;
    QString m_backgroundFile;
    QImage m_background;
    QImage m_back;
    std::vector<QImage> m_surfaces;
    std::vector<SpriteRules::Sprite> m_sprites;
    int m_size = 0;
    int m_frames = 0;
    // Counts the backgrounds chosen and the loads (and the release): a picture that comes
    // after its field was built again is not wanted any more.
    quint64 m_backgrounds = 0;
    quint64 m_loads = 0;
};
