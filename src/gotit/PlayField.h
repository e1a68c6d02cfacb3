#pragma once

#include "frame/sprites/SpriteRules.h"
#include "frame/toolkit/Pictures.h"
#include "gotit/GotItRules.h"
#include "gotit/SpriteTable.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSet>
#include <optional>
#include <vector>

class Form_Game;
class SpriteView;

// GotIt's play field: the sprite table of the chosen chapter (parts, bombs, glove),
// loaded by InlezenSprites, and the frame that erases, moves, draws and pushes the
// sprites apart, hands the glove's touches to the judging and presents the result.
//
// A frame is composed in the back buffer and then copied to the front image, which the
// field's window shows; a message box opened in the middle of a frame therefore shows
// the last frame presented, not a half-drawn one.
class PlayField : public QObject {
    Q_OBJECT
public:
    explicit PlayField(Form_Game& game);

    void Set_DirectX();
    void InlezenSprites();
    void Game_Update(qint64 MS);
    void DirectX_Loop();
    int Random(int lNum);
    void mouseMove(int x, int y);

    // The sprite table. Sprite k uses entry k; part number k + 1.
    int LaatsteSprite() const { return int(m_table.size()) - 1; }
    int parts() const { return m_parts; }
    const SpriteTable::Entry& entry(int k) const { return m_table.at(k); }
    std::vector<SpriteRules::Sprite>& sprites() { return m_sprites; }
    const std::vector<SpriteRules::Sprite>& sprites() const { return m_sprites; }
    const QImage& surface(int k) const { return m_surfaces.at(k); }
    int SpriteBreedte() const { return m_width; }
    int SpriteHoogte() const { return m_height; }
    int fieldWidth() const { return m_fieldWidth; }
    int fieldHeight() const { return m_fieldHeight; }

    // The one counter of the sprite passes, shared by the load and the frame: a load in
    // the middle of a frame leaves it past the new table and so ends that frame's pass.
    int SpriteIndex = 0;

    // The glove's animation: the frame the timer is at and the one the glove shows.
    int HandschoenFrame = 0;
    std::optional<int> GeladenHandschoenFrame;
    int MuisX = 0;
    int MuisY = 0;

    const QImage& background() const { return m_background; }
    const QImage& backBuffer() const { return m_back; }
    const QImage& front() const { return m_front; }
    // Loads in the run and frames drawn (tests and the benchmark).
    int loads() const { return m_loads; }
    int frames() const { return m_frames; }

private:
    // A picture as a sprite of `size` (keyed, Pictures::sprite) now, or `coming` while it
    // is still to come (spritePictureCame then runs with it).
    Pictures::Now spritePicture(const QString& relative, const QSize& size);
    // The picture as a sprite of the sprites' size: empty while it is still to come.
    QImage keyed(const QString& relative);
    void forgetOtherSize();
    void spritePictureCame(const QString& relative, const QSize& size, const QImage& sprite);
    bool isPart(const QString& relative) const;
    // The field's ground: the picture stretched over it, black without one.
    void setBackground(const QImage& picture);
    void backgroundCame(const QImage& picture);
    // True when the glove got another picture.
    bool loadGloveFrame();
    void present(qint64 MS);

    Form_Game& m_game;
    SpriteView* m_view = nullptr;
    int m_fieldWidth = 1150;
    int m_fieldHeight = 714;
    QImage m_background;
    QImage m_back;
    QImage m_front;
    // What the window must repaint after the frame; where each sprite was erased in this
    // frame and drawn in the last one.
    QRegion m_changed;
    std::vector<QRect> m_erased;
    std::vector<QRect> m_drawn;
    // The screen's pace: the tick of the frame shown last and when the next may be shown.
    static constexpr double kShowMs = 1000.0 / 60.0;
    qint64 m_lastShown = 0;
    double m_nextShow = 0;

    QList<SpriteTable::Entry> m_table;
    std::vector<SpriteRules::Sprite> m_sprites;
    std::vector<QImage> m_surfaces;
    // The picture file each surface shows, so that one that comes later finds them.
    std::vector<QString> m_surfaceFiles;
    // Sprites asked (picture and size) and still to come: they are not asked again
    // meanwhile.
    QSet<std::pair<QString, QSize>> m_coming;
    bool m_loading = false;
    int m_parts = 0;
    int m_width = 74;
    int m_height = 74;

    // Sprites by picture at the current size: a rebuild at the same size (every speed
    // rise) and the glove's every step ask the picture loader nothing again.
    QHash<QString, QImage> m_keyed;
    QSize m_keyedSize;

    GotItRules::FrameRate m_rate;
    int m_loads = 0;
    int m_frames = 0;
};
