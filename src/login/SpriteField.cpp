#include "login/SpriteField.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/RenderLoop.h"
#include "login/Form_Login.h"
#include "platform/Platform.h"

#include "frame/toolkit/SpriteView.h"

#include <QPainter>
#include <cmath>

namespace {
const QString kNotFound = QStringLiteral("De benodigde bestanden zijn niet gevonden.");
} // namespace

SpriteField::SpriteField(Form_Login& home) : QObject(&home), m_home(home) {
    connect(m_home.Hschroll_Grootte, &QScrollBar::valueChanged, this, &SpriteField::Hschroll_Grootte_Change);
    connect(m_home.HScroll_Snelheid, &QScrollBar::valueChanged, this, &SpriteField::HScroll_Snelheid_Change);
    connect(m_home.Check_Collision, &VbCheckBox::valueClicked, this, &SpriteField::Check_Collision_Click);
}

void SpriteField::ensureBuffers() {
    if (!m_back.isNull()) return;
    if (m_home.PictureDD->width() > 0 && m_home.PictureDD->height() > 0) {
        m_fieldWidth = m_home.PictureDD->width();
        m_fieldHeight = m_home.PictureDD->height();
    }
    m_back = QImage(m_fieldWidth, m_fieldHeight, QImage::Format_RGB32);
    m_back.fill(Qt::black);
    if (m_background.isNull()) setBackground(QImage());
    if (!m_view) {
        // The field's window shows the back buffer; clicks belong to the picture box,
        // as they would without the view.
        m_view = new SpriteView(m_home.PictureDD, "PictureDD_Field", m_home.PictureDD->rect());
        m_view->setImage(&m_back);
    }
}

void SpriteField::Set_DirectX() {
    Settings& s = Settings::get();
    s.DirectXLoopAan = true;
    RandomSource& rnd = Platform::random();
    rnd.randomize();
    m_home.Show();
    m_home.ScreenWidth = m_home.width();
    m_home.ScreenHeight = m_home.height();

    m_home.PictureDD->setVisible(false);
    m_home.PictureDD->raise();
    ensureBuffers();

    // One of six backgrounds, asked stretched over the field. Without the file the field
    // stays black (its back colour) and the pictures still move over it; one that
    // comes later takes the black's place under them when it comes.
    rnd.randomize();
    const int n = static_cast<int>(std::floor(6.0 * double(rnd.next()))) + 1;
    m_backgroundFile = QStringLiteral("Bgrnd %1.bmp").arg(n);
    const quint64 chosen = ++m_backgrounds;
    setBackground(Pictures::boxed(ContentTree::chapterFile(QString(), m_backgroundFile),
                                  QSize(m_fieldWidth, m_fieldHeight), Qt::transparent, this,
                                  [this, chosen](const QImage& picture) {
                                      if (chosen == m_backgrounds && !picture.isNull())
                                          backgroundCame(picture);
                                  }));
    m_back = m_background.copy();

    s.OnderdelenMap = QStringLiteral("Engels\\Standaard\\");
    // An empty default folder is reported here, and once more by the load below.
    if (Platform::content()
            .list(ContentTree::chapterFile(s.OnderdelenMap, QString()), QStringLiteral("*.bmp"))
            .isEmpty())
        MsgBox(kNotFound);
    Vb::setTag(m_home.Image_Formule_Wissel, QStringLiteral("0"));
    InlezenSprites(s.BestandsLijst);
}

void SpriteField::InlezenSprites(QString& BestandsNaam) {
    Settings& s = Settings::get();
    BestandsNaam.clear();
    for (int i = 1; i <= SpriteRules::kMaxSprites; ++i)
        s.BestandsNamen[i].clear();

    QStringList names;
    if (!s.OnderdelenMap.isEmpty()) {
        names = Platform::content().list(ContentTree::chapterFile(s.OnderdelenMap, QString()),
                                         QStringLiteral("*.bmp"));
        if (names.isEmpty()) MsgBox(kNotFound);
        // The lists hold 25 names: a larger folder shows its first 25 pictures.
        if (names.size() > SpriteRules::kMaxSprites) names = names.mid(0, SpriteRules::kMaxSprites);
        for (int k = 0; k < names.size(); ++k) {
            s.BestandsNamen[k + 1] = names[k];
            s.Woorden[k + 1] = names[k].left(names[k].size() - 4);
        }
    }

    ensureBuffers();
    m_size = m_home.Hschroll_Grootte->value();
    m_back = m_background.copy();

    m_sprites.clear();
    m_surfaces.clear();
    m_sprites.reserve(names.size());
    m_surfaces.reserve(names.size());
    // A picture that cannot be read is left out of the field; its name stays in the
    // lists for the word switcher. One that comes later joins the field then, unless
    // the field was loaded again meanwhile. Each comes keyed at the sprites' size.
    const quint64 load = ++m_loads;
    for (const QString& name : std::as_const(names))
        join(Pictures::sprite(ContentTree::chapterFile(s.OnderdelenMap, name), QSize(m_size, m_size), this,
                              [this, load](const QImage& sprite) {
                                  if (load == m_loads) join(sprite);
                              })
                 .image);
    if (m_view) m_view->showAll();
}

void SpriteField::join(QImage surface) {
    if (surface.isNull()) return;
    SpriteRules::Sprite sp;
    sp.x = Random(m_fieldWidth - m_size);
    sp.y = Random(m_fieldHeight - m_size);
    const auto random = [this](int bound) { return Random(bound); };
    sp.dx = SpriteRules::startSpeed(m_home.HScroll_Snelheid->value(), random);
    sp.dy = SpriteRules::startSpeed(m_home.HScroll_Snelheid->value(), random);
    m_sprites.push_back(sp);
    m_surfaces.push_back(std::move(surface));
}

void SpriteField::backgroundCame(const QImage& picture) {
    setBackground(picture);
    // The sprites stay where they stand, now on the picture.
    m_back = m_background.copy();
    QPainter p(&m_back);
    for (std::size_t j = 0; j < m_sprites.size() && j < m_surfaces.size(); ++j)
        p.drawImage(QPoint(m_sprites[j].x, m_sprites[j].y), m_surfaces[j]);
    p.end();
    if (m_view) m_view->showAll();
}

void SpriteField::setBackground(const QImage& picture) {
    m_background = SpriteRules::fieldGround(picture, m_fieldWidth, m_fieldHeight);
}

int SpriteField::Random(int lNum) {
    return SpriteRules::randomUpTo(lNum, Platform::random().next());
}

SpriteRules::FrameParams SpriteField::frameParams() const {
    SpriteRules::FrameParams p;
    p.width = m_size;
    p.height = m_size;
    p.fieldWidth = m_fieldWidth;
    p.fieldHeight = m_fieldHeight;
    p.collisions = m_home.Check_Collision->Value() != 0;
    p.speedBound = m_home.HScroll_Snelheid->value();
    return p;
}

void SpriteField::Game_Update(qint64) {
    // The home screen's frame does not depend on the tick it is drawn at.
    if (m_back.isNull()) return;
    // Only the squares the sprites left and the squares they moved to differ from the
    // last frame shown; the window repaints just those from the back buffer.
    QRegion changed;
    QPainter p(&m_back);
    // Erase: only where the sprites stood.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const SpriteRules::Sprite& sp : m_sprites) {
        const QRect place(sp.x, sp.y, m_size, m_size);
        p.drawImage(place.topLeft(), m_background, place);
        changed += place;
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    SpriteRules::advanceFrame(
        m_sprites, frameParams(), [this](int bound) { return Random(bound); },
        [&](int j) {
            if (j >= int(m_surfaces.size())) return;
            const QPoint at(m_sprites[j].x, m_sprites[j].y);
            p.drawImage(at, m_surfaces[j]);
            changed += QRect(at, m_surfaces[j].size());
        });
    p.end();
    ++m_frames;
    if (m_view) m_view->showChanged(changed);
}

void SpriteField::DirectX_Loop() {
    RenderLoop::run([this](qint64 t) { Game_Update(t); });
}

void SpriteField::Grootte_van_Sprites() {
    const int v = m_home.Hschroll_Grootte->value();
    m_home.Frame_Grootte->setTitle(QStringLiteral("Grootte = ") + QString::number(v));
    // The preview square shows the sprite size, centred in its black frame.
    VbImage* preview = m_home.Image_Voorbeeld;
    const QWidget* holder = m_home.Picture_Holder_Sprite;
    preview->setGeometry((holder->width() - v) / 2, (holder->height() - v) / 2, v, v);
}

void SpriteField::release() {
    Settings::get().DirectXLoopAan = false;
    // Nothing still to come joins a field that is let go.
    ++m_loads;
    ++m_backgrounds;
    m_sprites.clear();
    m_surfaces.clear();
}

void SpriteField::Hschroll_Grootte_Change() {
    Grootte_van_Sprites();
    InlezenSprites(Settings::get().BestandsLijst);
}

void SpriteField::HScroll_Snelheid_Change() {
    m_home.Frame_Snelheid->setTitle(QStringLiteral("Snelheid = ") +
                                    QString::number(m_home.HScroll_Snelheid->value()));
    InlezenSprites(Settings::get().BestandsLijst);
}

void SpriteField::Check_Collision_Click(int value) {
    Sounds::KlikGeluid();
    if (value == 0) {
        m_home.Label_Botsen->setCaption(QStringLiteral("Uit"));
        Vb::setBackColor(m_home.Label_Botsen, 0xC0FFC0);
    } else if (value == 1) {
        m_home.Label_Botsen->setCaption(QStringLiteral("Aan"));
        Vb::setBackColor(m_home.Label_Botsen, 0x80FFFF);
    }
}
