#include "gotit/PlayField.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/RenderLoop.h"
#include "frame/toolkit/SpriteView.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItTexts.h"
#include "gotit/Judging.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace {
const QString kBackground = QStringLiteral("Logo game.bmp");
constexpr int kDesignSize = 74;

} // namespace

PlayField::PlayField(Form_Game& game) : QObject(&game), m_game(game) {}

Pictures::Now PlayField::spritePicture(const QString& relative, const QSize& size) {
    const std::pair<QString, QSize> asked(relative, size);
    if (m_coming.contains(asked)) return {QImage(), true};
    const Pictures::Now now = Pictures::sprite(relative, size, this, [this, asked](const QImage& sprite) {
        spritePictureCame(asked.first, asked.second, sprite);
    });
    if (now.coming) m_coming.insert(asked);
    return now;
}

void PlayField::forgetOtherSize() {
    if (m_keyedSize == QSize(m_width, m_height)) return;
    m_keyed.clear();
    m_keyedSize = QSize(m_width, m_height);
}

QImage PlayField::keyed(const QString& relative) {
    forgetOtherSize();
    const auto it = m_keyed.constFind(relative);
    if (it != m_keyed.constEnd()) return *it;
    // One still to come is kept empty until it comes, so that it is not asked every frame.
    const QImage sprite = spritePicture(relative, m_keyedSize).image;
    m_keyed.insert(relative, sprite);
    return sprite;
}

bool PlayField::isPart(const QString& relative) const {
    return std::any_of(m_table.cbegin(), m_table.cend(), [&relative](const SpriteTable::Entry& e) {
        return e.kind == SpriteTable::Kind::Part && e.picture == relative;
    });
}

void PlayField::spritePictureCame(const QString& relative, const QSize& size, const QImage& sprite) {
    m_coming.remove({relative, size});
    forgetOtherSize();
    // A sprite of a size the field has left is kept by the picture loader alone.
    if (size == m_keyedSize) {
        m_keyed.insert(relative, sprite);
        for (std::size_t k = 0; k < m_surfaces.size() && k < m_surfaceFiles.size(); ++k) {
            if (m_surfaceFiles[k] != relative) continue;
            m_surfaces[k] = sprite;
            // The sprite's square is shown anew with the next frame, even where it stands still.
            if (k < m_drawn.size()) m_drawn[k] = QRect();
        }
    }
    // A part that turned out to have no picture would be one nobody can see: the chapter
    // is loaded again without it, as if the load had known. (A load under way asked for
    // its parts before it could open a box: it holds none still to come.)
    if (sprite.isNull() && !m_loading && isPart(relative)) {
        m_game.InlezenSprites();
        m_game.SpriteBereik = qMin(m_game.SpriteBereik, m_parts);
    }
}

void PlayField::setBackground(const QImage& picture) {
    m_background = SpriteRules::fieldGround(picture, m_fieldWidth, m_fieldHeight);
}

void PlayField::backgroundCame(const QImage& picture) {
    setBackground(picture);
    // The sprites are drawn again over the new ground with the next frame, and the whole
    // field is shown anew.
    m_back = m_background.copy();
    m_changed = QRegion(m_back.rect());
    std::fill(m_drawn.begin(), m_drawn.end(), QRect());
}

void PlayField::Set_DirectX() {
    Settings& s = Settings::get();
    s.DirectXLoopAan = true;
    Platform::random().randomize();
    m_game.ScreenWidth = m_game.width();
    m_game.ScreenHeight = m_game.height();

    m_game.PictureDD->setVisible(false);
    m_game.PictureDD->raise();
    m_fieldWidth = m_game.PictureDD->width();
    m_fieldHeight = m_game.PictureDD->height();

    // The background is asked stretched over the field, once; until it comes, and
    // without it, the field is black.
    setBackground(Pictures::boxed(ContentTree::chapterFile(QString(), kBackground),
                                  QSize(m_fieldWidth, m_fieldHeight), Qt::transparent, this,
                                  [this](const QImage& later) { backgroundCame(later); }));
    m_back = m_background.copy();
    m_front = m_back.copy();
    m_width = m_height = kDesignSize;
    if (!m_view) {
        // The glove follows the mouse over the field's window.
        m_view = new SpriteView(m_game.PictureDD, "PictureDD_Field", m_game.PictureDD->rect());
        m_view->setImage(&m_front);
        m_view->setMouseReporting(true);
        connect(m_view, &SpriteView::mouseMoved, this,
                [this](QPoint pos) { m_game.PictureDD_MouseMove(pos.x(), pos.y()); });
    }
}

void PlayField::InlezenSprites() {
    const QScopedValueRollback<bool> loading(m_loading, true);
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = m_game.settings();
    VbImage* target = m_game.Image_Bots_Grootheid;
    const QWidget* targetHolder = m_game.Picture_Holder_Bots_Grootheid;

    s.HoogteFactor = 1;
    const SpriteTable::Choice choice =
        SpriteTable::chapterChoice(s.VakIndex, panel->Combo_Hoofdstuk->Text(), s.OnderdelenMap);
    s.OnderdelenMap = choice.onderdelenMap;
    s.HoogteFactor = choice.hoogteFactor;
    const int targetHeight = int(double(target->width()) * s.HoogteFactor);
    target->setGeometry(target->x(), (targetHolder->height() - targetHeight) / 2, target->width(),
                        targetHeight);

    // The chapter's parts: at most one per label pair, and only pictures that can be read
    // (a file that is no picture would be a part nobody can see). The word list pairs
    // its records with the pictures in listing order, unreadable ones included. Each is
    // asked as the sprite it is about to be.
    const int spriteWidth = panel->Hschroll_Grootte->value();
    const QSize spriteSize(spriteWidth, SpriteTable::spriteHeight(spriteWidth, s.HoogteFactor));
    QStringList parts, dutch;
    if (!s.OnderdelenMap.isEmpty()) {
        const QStringList files = ChapterContent::items(s.OnderdelenMap, QStringLiteral("*.bmp"), 0);
        const QList<QStringList> records = ChapterContent::wordList(s.OnderdelenMap, int(files.size()), 1);
        for (qsizetype i = 0; i < files.size() && parts.size() < SpriteTable::kMaxParts; ++i) {
            // One still to come counts: it shows when it comes (spritePictureCame).
            const Pictures::Now asked =
                spritePicture(ContentTree::chapterFile(s.OnderdelenMap, files[i]), spriteSize);
            if (asked.image.isNull() && !asked.coming) continue;
            parts << files[i];
            dutch << (records.value(i).isEmpty() ? QString() : records[i].first());
        }
        if (parts.isEmpty()) {
            MsgBox(GotItTexts::notFound());
        } else {
            for (QString& line : s.OnderdelenLijst)
                line.clear();
        }
    }

    const int bombs = s.GotItGameAan ? Form_Game::number(m_game.Label_Fout) : 0;
    m_table = SpriteTable::build(s.OnderdelenMap, parts, dutch, bombs, s.GotItVak != 0);
    m_parts = int(parts.size());
    for (int k = 0; k < m_table.size(); ++k) {
        const SpriteTable::Entry& e = m_table[k];
        s.BestandsNamen[k + 1] = e.bestandsNaam;
        s.Woorden[k + 1] = e.woord;
        s.NederlandseNamen[k + 1] = e.nederlandseNaam;
        if (e.kind == SpriteTable::Kind::Part) s.OnderdelenLijst[k + 1] = SpriteTable::listLine(e);
    }
    for (int i = 1; i <= SpriteTable::kMaxParts; ++i) {
        VbLabel* word = m_game.Label_Onderdelen[i];
        VbLabel* score = m_game.Label_Score[i];
        Vb::setBackColor(word, GotItRules::kButtonFace);
        if (i <= m_parts) {
            word->setCaption(m_table[i - 1].woord);
            word->setVisible(true);
            if (!s.GotItGameAan) {
                score->setCaption(QStringLiteral("0"));
                Vb::setBackColor(score, GotItRules::kButtonFace);
            }
            score->setVisible(true);
        } else {
            word->setCaption(QString());
            word->setVisible(false);
            score->setCaption(QStringLiteral("0"));
            score->setVisible(false);
            Vb::setBackColor(score, GotItRules::kButtonFace);
        }
    }
    s.VergrootSnelheidBij = SpriteTable::vergrootSnelheidBij(m_parts);
    m_game.LabelVergrootSnelheidBij->setCaption(QString::number(s.VergrootSnelheidBij));

    m_width = spriteSize.width();
    m_height = spriteSize.height();
    m_back = m_background.copy();
    m_changed = QRegion(m_back.rect());
    m_drawn.clear();
    m_game.Label_Snelheid->setCaption(QString::number(panel->HScroll_Snelheid->value()));

    const int last = LaatsteSprite();
    m_sprites.assign(std::size_t(last + 1), SpriteRules::Sprite{});
    m_surfaces.assign(std::size_t(last + 1), QImage());
    m_surfaceFiles.assign(std::size_t(last + 1), QString());
    const auto random = [this](int bound) { return Random(bound); };
    for (SpriteIndex = 0; SpriteIndex <= last; ++SpriteIndex) {
        SpriteRules::Sprite& sp = m_sprites[std::size_t(SpriteIndex)];
        m_surfaces[std::size_t(SpriteIndex)] = keyed(m_table[SpriteIndex].picture);
        m_surfaceFiles[std::size_t(SpriteIndex)] = m_table[SpriteIndex].picture;
        sp.x = Random(m_fieldWidth - m_width);
        sp.y = Random(m_fieldHeight - m_height);
        sp.dx = SpriteRules::startSpeed(panel->HScroll_Snelheid->value(), random);
        sp.dy = SpriteRules::startSpeed(panel->HScroll_Snelheid->value(), random);
    }
    ++m_loads;
}

int PlayField::Random(int lNum) {
    return GotItRules::Random(lNum);
}

void PlayField::mouseMove(int x, int y) {
    MuisX = x;
    MuisY = y;
}

bool PlayField::loadGloveFrame() {
    const int last = LaatsteSprite();
    const QString file = GotItRules::gloveFrameFile(Settings::get().HandschoenSet, HandschoenFrame);
    GeladenHandschoenFrame = HandschoenFrame;
    if (last < 0 || file.isEmpty()) return false;
    m_surfaces[std::size_t(last)] = keyed(file);
    m_surfaceFiles[std::size_t(last)] = file;
    return true;
}

void PlayField::present(qint64 MS) {
    if (m_changed.isEmpty()) return;
    // Frames come up to 100 a second and the sprites' steps are per frame, but a screen
    // shows about 60: a frame due before the screen's next one is not shown, and the
    // squares it changed are shown with the next frame's. The frames to be shown keep
    // to the screen's schedule, whatever the pace of the frames between them.
    if (MS >= m_lastShown && double(MS) < m_nextShow) return;
    m_lastShown = MS;
    m_nextShow = m_nextShow + kShowMs > double(MS) ? m_nextShow + kShowMs : double(MS) + kShowMs;
    {
        QPainter p(&m_front);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : m_changed)
            p.drawImage(r.topLeft(), m_back, r);
    }
    if (m_view) m_view->showChanged(m_changed);
    m_changed = QRegion();
}

void PlayField::Game_Update(qint64 MS) {
    if (m_back.isNull()) return;
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = m_game.settings();
    const int end = LaatsteSprite();
    m_game.judging().frameStarted();

    // A sprite drawn where the last frame drew it, with the same picture, leaves its square
    // as it was (the sprites over and under it do the same, or their own squares are
    // repainted): the window is repainted only where a sprite moved or changed.
    m_erased.resize(std::size_t(end + 1));
    if (m_drawn.size() != m_erased.size()) m_drawn.assign(m_erased.size(), QRect());
    {
        QPainter p(&m_back);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (SpriteIndex = 0; SpriteIndex <= end; ++SpriteIndex) {
            const SpriteRules::Sprite& sp = m_sprites[std::size_t(SpriteIndex)];
            const QRect place(sp.x, sp.y, m_width, m_height);
            p.drawImage(place.topLeft(), m_background, place);
            m_erased[std::size_t(SpriteIndex)] = place;
        }
    }

    bool gloveRedrawn = false;
    if (HandschoenFrame != GeladenHandschoenFrame.value_or(0)) gloveRedrawn = loadGloveFrame();

    const auto random = [this](int bound) { return Random(bound); };
    const int loadsBefore = m_loads;
    // One painter for the pass; the judging of a touch may rebuild the back buffer or
    // open a message box, so the painter is done with before it.
    std::optional<QPainter> painter;
    for (SpriteIndex = 0; SpriteIndex <= end; ++SpriteIndex) {
        const std::size_t a = std::size_t(SpriteIndex);
        SpriteRules::Sprite& sp = m_sprites[a];
        if (SpriteIndex == end && s.GotItVak != 1) {
            sp.x = GotItRules::gloveFollow(MuisX, m_width, m_fieldWidth);
            sp.y = GotItRules::gloveFollow(MuisY, m_height, m_fieldHeight);
        } else {
            SpriteRules::moveAndBounce(sp.x, sp.dx, m_width, m_fieldWidth);
            SpriteRules::moveAndBounce(sp.y, sp.dy, m_height, m_fieldHeight);
        }
        const QRect place(sp.x, sp.y, m_width, m_height);
        if (!m_surfaces[a].isNull()) {
            if (!painter) painter.emplace(&m_back);
            painter->drawImage(place.topLeft(), m_surfaces[a]);
        }
        if (place != m_erased[a] || place != m_drawn[a] || (SpriteIndex == end && gloveRedrawn)) {
            // A square moved by a few pixels: the rectangle round both squares is hardly
            // larger, and one rectangle where there were two keeps the region simple.
            QRect around = place;
            for (const QRect& before : {m_drawn[a], m_erased[a]})
                if (before.intersects(around))
                    around = around.united(before);
                else
                    m_changed += before;
            m_changed += around;
        }
        m_drawn[a] = place;

        for (int i = 0; i <= end; ++i) {
            if (i == SpriteIndex ||
                !SpriteRules::overlaps(m_sprites[a], m_sprites[std::size_t(i)], m_width, m_height))
                continue;
            SpriteRules::pushApart(m_sprites[a], m_sprites[std::size_t(i)], m_width, m_height,
                                   panel->HScroll_Snelheid->value(), random);
            if (i == end) {
                painter.reset();
                m_game.judging().touch(SpriteIndex + 1);
            }
            // A speed rise rebuilt the table: the rest of this frame's pass is over.
            if (m_loads != loadsBefore) break;
        }
        if (m_loads != loadsBefore) break;
    }

    painter.reset();
    present(MS);
    ++m_frames;
    if (const std::optional<int> fps = m_rate.frame(MS))
        m_game.Label_FrameRate->setCaption(QString::number(*fps));

    if (!s.GotItGameAan) return;
    const qint64 now = Platform::clock().nowMs();
    m_game.Label_GameTijd->setCaption(GotItRules::gameTimeCaption(now - m_game.GameStartTijd));
    if (s.RaakGeblokkeerd) return;
    m_game.setTimeBar(GotItRules::timeBarWidth(m_game.VraagStartTijd, now));
    if (GotItRules::timedOut(m_game.VraagStartTijd, now)) m_game.judging().timeOut();
}

void PlayField::DirectX_Loop() {
    RenderLoop::run([this](qint64 t) { Game_Update(t); });
}
