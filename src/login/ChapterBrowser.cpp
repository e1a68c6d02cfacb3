#include "login/ChapterBrowser.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "login/Form_Login.h"
#include "login/HomeCatalogue.h"
#include "login/HomeRules.h"
#include "platform/Platform.h"

#include <QImage>
#include <QPainter>

ChapterBrowser::ChapterBrowser(Form_Login& home) : QObject(&home), m_home(home) {
    connect(m_home.Combo_Vak, &VbComboBox::clicked, this, &ChapterBrowser::Combo_Vak_Click);
    connect(m_home.Combo_Hoofdstuk, &VbComboBox::clicked, this, &ChapterBrowser::Combo_Hoofdstuk_Click);
    connect(m_home.Timer_Objects, &VbTimer::tick, this, &ChapterBrowser::Timer_Objects_Tick);
}

void ChapterBrowser::VoegVakkenToe() {
    for (const QString& subject : HomeCatalogue::subjects())
        m_home.Combo_Vak->AddItem(subject);
}

void ChapterBrowser::Combo_Vak_Click() {
    Sounds::KlikGeluid();
    m_home.Combo_Hoofdstuk->Clear();
    const QString subject = m_home.Combo_Vak->Text();
    const QStringList chapters = HomeCatalogue::chapters(subject);
    if (!chapters.isEmpty()) {
        for (const QString& c : chapters)
            m_home.Combo_Hoofdstuk->AddItem(c);
        // Without its picture file the subject shows an empty box rather than the
        // picture of the subject chosen before.
        Pictures::showBoxed(m_home.Img_Vak, HomeCatalogue::subjectPicture(subject));
    }
    m_home.Combo_Hoofdstuk->setEnabled(true);
}

void ChapterBrowser::Combo_Hoofdstuk_Click() {
    Settings& s = Settings::get();
    Sounds::KlikGeluid();
    s.OnderdelenMap = HomeCatalogue::chapterFolder(m_home.Combo_Vak->Text(), m_home.Combo_Hoofdstuk->Text());
    m_home.InlezenSprites(s.BestandsLijst);
    Vb::setTag(m_home.Image_Formule_Wissel, QStringLiteral("0"));
    Inlezen_Objects();
}

void ChapterBrowser::Inlezen_Objects() {
    const QString map = Settings::get().OnderdelenMap;
    if (map.isEmpty()) return;
    VbPicture* strip = m_home.Picture_Objects;
    strip->clearCanvas();
    strip->setGeometry(0, strip->y(), 0, strip->height());
    Vb::setTag(strip, QStringLiteral("-1"));
    Vb::setBackColor(strip, 0xFFFFFF);
    m_home.Image_Cartoon_Wissel->setPicture(QPixmap());

    const QStringList names =
        Platform::content().list(ContentTree::chapterFile(map, QString()), QStringLiteral("*.bmp"));
    if (names.isEmpty()) return;
    // Widen once to the full strip and draw every picture into its slot: the k-th
    // picture covers x = 150k - 100 .. 150k, after 50 white pixels. A picture that
    // cannot be read leaves its slot white; one that comes later is drawn when it
    // comes, unless the strip was built again meanwhile.
    strip->resize(HomeRules::kStripPitch * int(names.size()), strip->height());
    strip->canvas().fill(Qt::white);
    strip->update();
    const quint64 build = ++m_strips;
    for (int k = 1; k <= names.size(); ++k) {
        const QRect slot(HomeRules::kStripPitch * k - HomeRules::kStripPicture, 0, HomeRules::kStripPicture,
                         HomeRules::kStripPicture);
        const auto draw = [this, build, slot](const QImage& picture) {
            if (build != m_strips || picture.isNull()) return;
            VbPicture* strip = m_home.Picture_Objects;
            QPainter p(&strip->canvas());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(slot, picture);
            p.end();
            strip->update(slot);
        };
        // Asked at the slot's size: a photo costs what the slot shows of it.
        draw(Pictures::boxed(ContentTree::chapterFile(map, names[k - 1]), slot.size(), Qt::transparent, this,
                             draw));
    }
}

void ChapterBrowser::Timer_Objects_Tick() {
    VbPicture* strip = m_home.Picture_Objects;
    int dir = Vb::tag(strip).toInt();
    const int left =
        HomeRules::stripStep(m_home.Picture_Objects_Holder->width(), strip->width(), strip->x(), dir);
    Vb::setTag(strip, QString::number(dir));
    strip->move(left, strip->y());
}
