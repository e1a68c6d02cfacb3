#include "login/SpriteField.h"

#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/RenderLoop.h"
#include "login/Form_Login.h"
#include "platform/Platform.h"

#include <cmath>

SpriteField::SpriteField(Form_Login& home) : QObject(&home), m_home(home) {}

void SpriteField::Set_DirectX() {
    Settings& s = Settings::get();
    s.DirectXLoopAan = true;
    Platform::random().randomize();
    m_home.Show();
    m_home.ScreenWidth = m_home.width();
    m_home.ScreenHeight = m_home.height();
    s.OnderdelenMap = QStringLiteral("Engels\\Standaard\\");
    if (Platform::content().list(QStringLiteral("\\Afbeeldingen\\DirectX\\") + s.OnderdelenMap, QStringLiteral("*.bmp")).isEmpty())
        MsgBox(QStringLiteral("De benodigde bestanden zijn niet gevonden."));
    Vb::setTag(m_home.Image_Formule_Wissel, QStringLiteral("0"));
    InlezenSprites(s.BestandsLijst);
}

void SpriteField::InlezenSprites(QString& BestandsNaam) {
    Settings& s = Settings::get();
    BestandsNaam.clear();
    for (int i = 1; i <= 25; ++i)
        s.BestandsNamen[i].clear();
    if (s.OnderdelenMap.isEmpty())
        return;
    const QStringList names =
        Platform::content().list(QStringLiteral("\\Afbeeldingen\\DirectX\\") + s.OnderdelenMap, QStringLiteral("*.bmp"));
    if (names.isEmpty())
        MsgBox(QStringLiteral("De benodigde bestanden zijn niet gevonden."));
    for (int k = 0; k < names.size() && k < 25; ++k) {
        s.BestandsNamen[k + 1] = names[k];
        s.Woorden[k + 1] = names[k].left(names[k].size() - 4);
    }
}

int SpriteField::Random(int lNum) {
    return static_cast<int>(std::nearbyint(double(lNum) * double(Platform::random().next())));
}

void SpriteField::Game_Update(qint64) {}

void SpriteField::DirectX_Loop() {
    RenderLoop::run([this](qint64 t) { Game_Update(t); });
}

void SpriteField::Grootte_van_Sprites() {
    m_home.Frame_Grootte->setTitle(QStringLiteral("Grootte = ") + QString::number(m_home.Hschroll_Grootte->value()));
}

void SpriteField::release() { Settings::get().DirectXLoopAan = false; }
