// The home screen's panel options with their animation, the slide of the settings
// frames, the voice choice, the header's speed, typing and pan, the GIF rotation and
// the about box.
#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/RenderLoop.h"
#include "login/Form_Login.h"
#include "login/HomePanels.h"
#include "login/HomeRules.h"
#include "login/SpriteField.h"

#include <QTest>
#include <functional>
#include <map>

using PictureChecks::kComingMs;

namespace {
const QStringList kVoices = {"Duits",      "Zorvaan", "Pelkamo",  "Biologie",
                             "Nederlands", "Engels",  "Narrator", "PIE"};

// A home screen window of its own, not loaded, prepared as its load leaves it: the
// voices listed and the settings frames waiting below the panel's edge.
struct Home {
    TestProgram t;
    Form_Login* w = new Form_Login();
    Home() {
        for (int i = 1; i <= 8; ++i) {
            Settings::get().StemNamen[i] = kVoices[i - 1];
            const QSignalBlocker block(w->StemmenBox);
            w->StemmenBox->AddItem(kVoices[i - 1]);
        }
        for (QWidget* f : {static_cast<QWidget*>(w->Frame_Holder_Settings_Grootheden),
                           static_cast<QWidget*>(w->Frame_Holder_Settings_Stemmen)})
            f->move(f->x(), w->Frame_Holder_HGS->height());
        t.writeWav("Geluiden/Click 01.wav");
    }
    ~Home() { delete w; }
    Settings& s() { return Settings::get(); }
    HomePanels& panels() { return w->panels(); }
    int clicks() const {
        int n = 0;
        for (const FakeSound::Call& c : t.fakes.sound->calls)
            n += c.path.endsWith("Click 01.wav");
        return n;
    }
    // Runs `step` at pump n of the render loop.
    void atPump(std::map<int, std::function<void()>> steps) {
        auto counter = std::make_shared<int>(0);
        t.fakes.clock->onPump = [this, counter, steps] {
            const auto it = steps.find(++*counter);
            if (it != steps.end()) it->second();
        };
    }
    bool shown(QWidget* c) const { return c->isVisibleTo(w); }
};
} // namespace

class TestPanels : public QObject {
    Q_OBJECT
private slots:
    // "Instellingen" and "Voorlees stem" show the sprite field and run its animation
    // inside the option's click until the flag is cleared.
    void spriteOptionsRunTheAnimation_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("first");
        QTest::addRow("Instellingen") << 1 << "Engels\\Standaard\\"
                                      << "Appel.bmp";
        QTest::addRow("Voorlees stem") << 2 << "Narrator\\"
                                       << "Biologie.bmp";
    }
    void spriteOptionsRunTheAnimation() {
        QFETCH(int, index);
        QFETCH(QString, map);
        QFETCH(QString, first);
        Home h;
        h.s().GeluidAan = true;
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Appel.bmp");
        for (const char* v : {"Biologie", "Narrator"})
            h.t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Narrator/%1.bmp").arg(QLatin1String(v)));
        h.s().OnderdelenMap = "Engels\\Standaard\\";
        h.s().BestandsLijst = "oud,";
        h.w->Timer_Objects->setEnabled(true);
        h.w->Picture_Logo_Wissel->setPicture(QPixmap(8, 8));
        Vb::setTag(h.w->Image_Formule_Wissel, "7");

        bool checked = false;
        h.atPump({{3, [&] {
                       checked = true;
                       QCOMPARE(RenderLoop::depth(), 1);
                       QVERIFY(h.s().DirectXLoopAan);
                       QVERIFY(h.shown(h.w->PictureDD));
                       QVERIFY(!h.w->Timer_Objects->Enabled());
                       QVERIFY(h.w->Timer_Toon_Settings->Enabled());
                       QCOMPARE(h.shown(h.w->Frame_Holder_Settings_Stemmen), index == 2);
                       QVERIFY(h.shown(h.w->Label_Grootheid));
                       QVERIFY(h.w->Picture_Logo_Wissel->picture().isNull());
                       QCOMPARE(Vb::tag(h.w->Image_Formule_Wissel), QStringLiteral("0"));
                       QCOMPARE(h.s().OnderdelenMap, map);
                       QCOMPARE(h.s().BestandsNamen[1], first);
                       QVERIFY(h.s().BestandsLijst.isEmpty());
                       QVERIFY(h.w->spriteField().frames() > 0);
                       h.s().DirectXLoopAan = false; // a hand-over ends it
                   }}});
        h.w->OptionHallGrootheden[index]->click();
        QVERIFY(checked);
        QCOMPARE(RenderLoop::depth(), 0);
        QCOMPARE(h.clicks(), 1);
    }

    // "Onderwerpen" clicked while a sprite option's animation runs: the flag is cleared,
    // the field hidden, the strip rebuilt and started, and the animation returns.
    void onderwerpenEndsTheAnimation() {
        Home h;
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Appel.bmp");
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Peer.bmp");
        h.s().OnderdelenMap = "Engels\\Standaard\\";
        int deepest = 0;
        h.atPump({{2, [&] { h.w->OptionHallGrootheden[2]->click(); }}, // nests a second loop
                  {5, [&] { deepest = RenderLoop::depth(); }},
                  {6, [&] { h.w->OptionHallGrootheden[0]->click(); }}});
        h.w->OptionHallGrootheden[1]->click();
        h.t.fakes.clock->onPump = nullptr;
        QCOMPARE(deepest, 2);
        QCOMPARE(RenderLoop::depth(), 0);
        QVERIFY(!h.s().DirectXLoopAan);
        QVERIFY(!h.shown(h.w->PictureDD));
        QVERIFY(h.w->Timer_Objects->Enabled());
        QVERIFY(h.w->Timer_Toon_Settings->Enabled());
        QVERIFY(h.w->OptionHallGrootheden[0]->isChecked());
        QVERIFY(!h.w->OptionHallGrootheden[1]->isChecked());
        // The strip shows the portraits' folder, which the voice option made current.
        QCOMPARE(h.s().OnderdelenMap, QStringLiteral("Narrator\\"));
        QCOMPARE(h.w->Picture_Objects->width(), 0);
    }

    // "Voorlees stem", then "Instellingen": the sprites stay the voices' portraits.
    void instellingenKeepsThePortraitFolder() {
        Home h;
        h.t.writePicture("Afbeeldingen/DirectX/Narrator/Narrator.bmp");
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Appel.bmp");
        h.s().OnderdelenMap = "Engels\\Standaard\\";
        h.atPump({{2, [&] { h.w->OptionHallGrootheden[1]->click(); }},
                  {4, [&] { h.s().DirectXLoopAan = false; }}});
        h.w->OptionHallGrootheden[2]->click();
        QCOMPARE(h.s().OnderdelenMap, QStringLiteral("Narrator\\"));
        QCOMPARE(h.s().BestandsNamen[1], QStringLiteral("Narrator.bmp"));
        QVERIFY(!h.shown(h.w->Frame_Holder_Settings_Stemmen));
    }

    // The settings frames slide 45 twips (3 pixels) a tick: in to 750 twips, out to the
    // panel's height, 51 ticks either way; an option switch turns the slide around.
    void settingsFramesSlide() {
        Home h;
        const int out = h.w->Frame_Holder_HGS->height();
        QCOMPARE(out, 203);
        const auto tops = [&] {
            return qMakePair(h.w->Frame_Holder_Settings_Grootheden->y(),
                             h.w->Frame_Holder_Settings_Stemmen->y());
        };
        const auto slide = [&](int maxTicks) {
            int ticks = 0;
            h.w->Timer_Toon_Settings->setEnabled(true);
            while (h.w->Timer_Toon_Settings->Enabled() && ticks < maxTicks) {
                emit h.w->Timer_Toon_Settings->tick();
                ++ticks;
            }
            return ticks;
        };
        {
            const QSignalBlocker block(h.w->OptionHallGrootheden[1]);
            h.w->OptionHallGrootheden[1]->setChecked(true);
        }
        QCOMPARE(slide(100), 52); // 51 moves and the tick that switches it off
        QCOMPARE(tops(), qMakePair(50, 50));
        {
            const QSignalBlocker block(h.w->OptionHallGrootheden[0]);
            h.w->OptionHallGrootheden[0]->setChecked(true);
        }
        QCOMPARE(slide(20), 20);
        QCOMPARE(tops(), qMakePair(110, 110));
        {
            const QSignalBlocker block(h.w->OptionHallGrootheden[2]);
            h.w->OptionHallGrootheden[2]->setChecked(true);
        }
        QCOMPARE(slide(100), 21); // back from where it stood
        QCOMPARE(tops(), qMakePair(50, 50));
        {
            const QSignalBlocker block(h.w->OptionHallGrootheden[0]);
            h.w->OptionHallGrootheden[0]->setChecked(true);
        }
        QCOMPARE(slide(100), 52);
        QCOMPARE(tops(), qMakePair(out, out));
    }

    // The voice choice: the chosen set, its portrait placed by its centre, and its
    // sample sentence only with the sound on and the file there.
    void choosingAVoice_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<int>("played");
        QTest::addRow("Pelkamo") << 2 << true << true << true << 1;
        QTest::addRow("sound off") << 2 << false << true << true << 0;
        QTest::addRow("sample missing") << 5 << true << true << false << 0;
        QTest::addRow("portrait missing") << 7 << true << false << true << 1;
    }
    void choosingAVoice() {
        QFETCH(int, index);
        QFETCH(bool, sound);
        QFETCH(bool, portrait);
        QFETCH(bool, sample);
        QFETCH(int, played);
        Home h;
        h.s().GeluidAan = sound;
        const QString voice = kVoices[index];
        if (portrait) h.t.writePicture("Afbeeldingen/DirectX/Narrator/" + voice + ".bmp", QSize(60, 80));
        if (sample) h.t.writeWav("Geluiden/Stemmen/Algemeen/" + voice + "/Wat is er Joh.wav");
        h.w->StemmenBox->setListIndex(index);
        QCOMPARE(h.s().StemIndex, index + 1);
        QTRY_COMPARE_WITH_TIMEOUT(h.w->Image_Docent->hasPicture(), portrait, kComingMs);
        QCOMPARE(h.w->Image_Docent->isHidden(), !portrait);
        if (portrait) {
            QCOMPARE(h.w->Image_Docent->size(), QSize(60, 80));
            // Its centre 1200 twips (80 pixels) left of the voice frame's right edge.
            QCOMPARE(h.w->Image_Docent->x() + 30, h.w->Frame_Holder_Settings_Stemmen->width() - 80);
        }
        int samples = 0;
        for (const FakeSound::Call& c : h.t.fakes.sound->calls)
            samples += c.path.endsWith("Wat is er Joh.wav") && c.flags == Sound::Async;
        QCOMPARE(samples, played);
        QCOMPARE(h.clicks(), sound ? 1 : 0);
    }

    // A portrait that comes later is shown and placed when it comes, unless another
    // voice was chosen meanwhile.
    void aPortraitThatComesLater_data() {
        QTest::addColumn<bool>("another");
        QTest::addColumn<QSize>("shown");
        QTest::addRow("alone") << false << QSize(60, 80);
        QTest::addRow("another voice meanwhile") << true << QSize(40, 50);
    }
    void aPortraitThatComesLater() {
        QFETCH(bool, another);
        QFETCH(QSize, shown);
        Home h;
        h.t.writePicture("Afbeeldingen/DirectX/Narrator/Pelkamo.bmp", QSize(60, 80), Qt::red);
        h.t.writePicture("Afbeeldingen/DirectX/Narrator/Engels.bmp", QSize(40, 50), Qt::blue);
        // The second portrait shown once: it is at hand from then on.
        h.w->StemmenBox->setListIndex(5);
        QTRY_VERIFY_WITH_TIMEOUT(h.w->Image_Docent->hasPicture(), kComingMs);
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.w->StemmenBox->setListIndex(2);
            QCOMPARE(h.s().StemIndex, 3);
            QVERIFY(h.w->Image_Docent->isHidden());
            if (another) {
                h.w->StemmenBox->setListIndex(5);
                QCOMPARE(h.w->Image_Docent->size(), QSize(40, 50));
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            !Pictures::image(ContentTree::voicePortrait(QStringLiteral("Pelkamo"))).isNull(), kComingMs);
        QVERIFY(!h.w->Image_Docent->isHidden());
        QCOMPARE(h.w->Image_Docent->size(), shown);
        QCOMPARE(h.w->Image_Docent->x() + shown.width() / 2,
                 h.w->Frame_Holder_Settings_Stemmen->width() - 80);
    }

    // The speed levels: 1, 2, 3, 0, 1 ... with the timer's interval and both captions.
    void headerSpeedCycle_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("interval");
        QTest::addRow("Langzaam to Middel") << 1 << "Middel" << 50;
        QTest::addRow("Middel to Snel") << 2 << "Snel" << 10;
        QTest::addRow("Snel to Uit") << 3 << "Uit" << 0;
        QTest::addRow("Uit to Langzaam") << 0 << "Langzaam" << 200;
    }
    void headerSpeedCycle() {
        QFETCH(int, from);
        QFETCH(QString, caption);
        QFETCH(int, interval);
        for (QString control : {"Image_Ani_Gif", "Image_Gif_Move", "Label_Aniamatie_Info"}) {
            Home h;
            h.s().AnimatieSnelheid = from;
            h.w->Timer_Hide_Info->setEnabled(false);
            QWidget* target = h.w->findChild<QWidget*>(control);
            QVERIFY(target);
            QTest::mouseClick(target, Qt::LeftButton);
            QCOMPARE(h.s().AnimatieSnelheid, HomeRules::nextSpeedLevel(from));
            QCOMPARE(h.w->Timer_Gif->Interval(), interval);
            QCOMPARE(h.w->Timer_Gif->isTicking(), interval > 0);
            QCOMPARE(h.w->Label_Show_Speed->Caption(), caption);
            QCOMPARE(h.w->Label_Aniamatie_Info->Caption(), caption);
            QVERIFY(h.shown(h.w->Label_Show_Speed));
            QVERIFY(h.w->Timer_Hide_Info->Enabled());
            emit h.w->Timer_Hide_Info->tick();
            QVERIFY(!h.shown(h.w->Label_Show_Speed));
            QVERIFY(!h.w->Timer_Hide_Info->Enabled());
        }
    }

    // The prompt of the login stage is typed one character a tick, stands whole for one
    // tick and is typed again; at stage 0 the caption is left alone.
    void promptTyping_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("after");
        QTest::addRow("first character") << 1 << ""
                                         << " ";
        QTest::addRow("next character") << 2 << "    Sel"
                                        << "    Sele";
        QTest::addRow("complete: empties") << 2 << "    Selecteer je naam. . . . . . . . . "
                                           << "";
        QTest::addRow("teacher typed as entry 7") << 7 << "    Wacht"
                                                  << "    Wachtw";
        QTest::addRow("stage 0 leaves it") << 0 << "    Klik"
                                           << "    Klik";
    }
    void promptTyping() {
        QFETCH(int, stage);
        QFETCH(QString, caption);
        QFETCH(QString, after);
        Home h;
        h.w->InlogTeksten[1] = "    Selecteer hieronder je klas. . . . . . . . . ";
        h.w->InlogTeksten[2] = "    Selecteer je naam. . . . . . . . . ";
        h.w->InlogTeksten[7] = "    Wachtwoord voor docenten! . . . . . . . . . ";
        h.s().StapLogin = stage;
        h.w->Label_Info->setCaption(caption);
        emit h.w->Timer_Gif->tick();
        QCOMPARE(h.w->Label_Info->Caption(), after);
    }

    void promptIsTypedWholeAndAgain() {
        const QString prompt = "    Voer je wachtwoord in. <Enter> . . . . . . . . . ";
        QString caption;
        QStringList seen;
        for (int k = 0; k < 2 * (prompt.size() + 1); ++k) {
            caption = HomeRules::typeStep(caption, prompt);
            seen << caption;
        }
        QCOMPARE(seen[prompt.size() - 1], prompt);
        QCOMPARE(seen[prompt.size()], QString());
        QCOMPARE(seen.last(), QString());
        QCOMPARE(seen[2 * prompt.size()], prompt);
    }

    // The long header picture pans one pixel a tick between 0 and -881.
    void headerPanTurns() {
        Home h;
        QCOMPARE(h.w->Image_Gif_Move->x(), 0);
        QCOMPARE(h.w->Image_Gif_Move->width(), 1685);
        h.s().StapLogin = 0;
        int lo = 0, hi = 0;
        QList<int> firstMoves;
        for (int k = 0; k < 3000; ++k) {
            emit h.w->Timer_Gif->tick();
            const int x = h.w->Image_Gif_Move->x();
            if (k < 3) firstMoves << x;
            lo = qMin(lo, x);
            hi = qMax(hi, x);
        }
        QCOMPARE(firstMoves, (QList<int>{-1, -2, -3}));
        QCOMPARE(lo, -881);
        QCOMPARE(hi, 0);
    }

    // The next GIF is never the one shown; its file is measured, the control sized and
    // centred in its holder and let run.
    void nextGifIsAnother_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<float>>("draws");
        QTest::addColumn<int>("next");
        QTest::addRow("first draw differs") << 1 << QList<float>{0.9f} << 3;
        QTest::addRow("draws again on the same") << 2 << QList<float>{0.4f, 0.5f, 0.1f} << 1;
        QTest::addRow("a stuck generator does not hang") << 2 << QList<float>(300, 0.5f) << 3;
    }
    void nextGifIsAnother() {
        QFETCH(int, current);
        QFETCH(QList<float>, draws);
        QFETCH(int, next);
        Home h;
        h.s().GeluidAan = true;
        for (int n = 1; n <= 3; ++n)
            h.t.writeFile(QStringLiteral("Afbeeldingen/Ani Gif/Ani 0%1.GIF").arg(n),
                          HostilePictures::gifOnScreen(20 * n, 10 * n));
        h.s().HuidigeGif = current;
        h.t.fakes.random->values.assign(draws.begin(), draws.end());
        h.t.fakes.random->fallback = 0.5f;
        h.w->QProGIF->setHeld(true);
        emit h.w->QProGIF->playedThrough();
        QCOMPARE(h.s().HuidigeGif, next);
        QVERIFY(h.w->QProGIF->file().endsWith(QStringLiteral("Ani 0%1.GIF").arg(next)));
        QTRY_VERIFY_WITH_TIMEOUT(h.shown(h.w->QProGIF), kComingMs);
        QCOMPARE(h.w->QProGIF->size(), QSize(20 * next, 10 * next));
        const QWidget* holder = h.w->Picture_Gif_Holder;
        QCOMPARE(h.w->QProGIF->pos(),
                 QPoint((holder->width() - 20 * next) / 2, (holder->height() - 10 * next) / 2));
        QVERIFY(!h.w->QProGIF->isHeld());
        QVERIFY(h.shown(h.w->QProGIF));
        QCOMPARE(h.clicks(), 1);
    }

    void nextGifNeverRepeats() {
        Home h;
        h.s().HuidigeGif = 1;
        std::deque<float> values;
        for (int k = 0; k < 600; ++k)
            values.push_back(float((k * 37) % 100) / 100.0f);
        h.t.fakes.random->values = values;
        int before = h.s().HuidigeGif;
        QSet<int> seen;
        for (int k = 0; k < 100; ++k) {
            h.panels().Volgende_Gif();
            QVERIFY(h.s().HuidigeGif != before);
            QVERIFY(h.s().HuidigeGif >= 1 && h.s().HuidigeGif <= 3);
            before = h.s().HuidigeGif;
            seen << before;
        }
        QCOMPARE(seen.size(), 3);
    }

    // A GIF whose second frame keeps the decoder past its time stops on its first frame
    // as one that played through: the screen moves on to another, which plays.
    void brokenGifMovesOnToAnother() {
        Home h;
        h.t.writeFile("Afbeeldingen/Ani Gif/Ani 01.GIF",
                      HostilePictures::gifHidingLongCodes(0xF9, QSize(16, 16), 128 * 1024, 1));
        for (int n = 2; n <= 3; ++n)
            h.t.writeFile(QStringLiteral("Afbeeldingen/Ani Gif/Ani 0%1.GIF").arg(n),
                          HostilePictures::gifOnScreen(20 * n, 10 * n));
        h.s().HuidigeGif = 1;
        h.t.fakes.random->fallback = 0.5f;
        h.panels().laadGif(1);
        QTRY_COMPARE_WITH_TIMEOUT(h.w->QProGIF->size(), QSize(16, 16), kComingMs);
        QVERIFY(h.shown(h.w->QProGIF));
        QVERIFY(h.w->QProGIF->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(h.s().HuidigeGif != 1, 30000);
        QVERIFY(!h.w->QProGIF->file().endsWith(QStringLiteral("Ani 01.GIF")));
        // Shown once its first frame is there (on a busy machine, after the short wait).
        QTRY_VERIFY_WITH_TIMEOUT(h.shown(h.w->QProGIF), kComingMs);
    }

    // A GIF whose first frame comes later stays hidden until it is there, then takes
    // the GIF's size, centred in its holder.
    void aGifIsPlacedOnceItsFirstFrameIsThere() {
        Home h;
        h.t.writeFile("Afbeeldingen/Ani Gif/Ani 02.GIF", HostilePictures::gifOnScreen(40, 20));
        QVERIFY(h.shown(h.w->QProGIF)); // as the layout leaves it
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.panels().laadGif(2);
            QVERIFY(!h.shown(h.w->QProGIF));
        }
        QTRY_VERIFY_WITH_TIMEOUT(h.shown(h.w->QProGIF), kComingMs);
        QCOMPARE(h.w->QProGIF->size(), QSize(40, 20));
        const QWidget* holder = h.w->Picture_Gif_Holder;
        QCOMPARE(h.w->QProGIF->pos(), QPoint((holder->width() - 40) / 2, (holder->height() - 20) / 2));
    }

    // Without the GIF file the holder stays empty and the screen goes on.
    void missingGifLeavesTheHolderEmpty() {
        Home h;
        h.s().HuidigeGif = 1;
        h.panels().laadGif(2);
        QVERIFY(!h.shown(h.w->QProGIF));
        QVERIFY(!h.w->QProGIF->isPlaying());
    }

    void aboutBox() {
        Home h;
        h.s().GeluidAan = true;
        QTest::mouseClick(h.w->Picture_Brevalon, Qt::LeftButton);
        QCOMPARE(h.t.fakes.boxes->shown.size(), 1);
        const MessageBoxes::Request& box = h.t.fakes.boxes->shown.first();
        QCOMPARE(box.title, QStringLiteral("Info"));
        QCOMPARE(box.icon, MessageBoxes::Icon::Information);
        QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
        const QStringList lines = box.text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 7);
        QVERIFY(!lines[0].isEmpty());
        QCOMPARE(lines[1], QString());
        QVERIFY(lines[2].startsWith("https://"));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QStringLiteral("Versie: 1.2.138"));
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines[6], QStringLiteral("Datum: 21-1-2024"));
        QCOMPARE(h.clicks(), 1);
    }
};

OVANTA_TEST_MAIN(TestPanels)
#include "test_panels.moc"
