/*
 * Builds a program folder for GotIt tests: it registers the forms, optionally creates a database
 * with one pupil, and fills Settings with voices, sound flags and the current class and pupil. It
 * then writes the logo, bomb, box and glove pictures, the sounds and one chapter with its Dutch
 * word list. Each picture gets its own colour, so a pixel check can tell which file reached the
 * screen. visit shows Form_Game and runs test code from inside its event pumps. choose drives the
 * settings panel, and fieldPicturesCame waits for the loaded sprites.
 */
#include "GotItFixture.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/PlayField.h"
#include "gotit/RegisterGotIt.h"
#include "platform/Text1252.h"

#include "PictureChecks.h"

#include <QDir>
#include <QImage>
#include <QTest>

const QColor GotItFixture::kBackground(20, 40, 120);
const QColor GotItFixture::kBomb(60, 60, 60);
const QColor GotItFixture::kBox00(250, 250, 0);

// Steps the hue by 47 degrees modulo 360, so neighbouring words get distinct colours: k 1 gives
// 47, k 2 gives 94, k 8 gives 16.
QColor GotItFixture::colour(int k) {
    return QColor::fromHsv((k * 47) % 360, 200, 230);
}

// Red tells the set (200 or 240) and green tells the frame: frames 0 to 11 give green 10 to 120.
QColor GotItFixture::gloveColour(int set, int frame) {
    return QColor(200 + set * 40, 10 + frame * 10, 10);
}

namespace {
// Writes a BMP of the colour inside a one-pixel black border, creating any missing folders first.
void square(const TestProgram& t, const QString& relative, const QColor& c, QSize size = QSize(40, 40)) {
    const QString p = t.path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 1; y < size.height() - 1; ++y)
        for (int x = 1; x < size.width() - 1; ++x)
            img.setPixelColor(x, y, c);
    img.save(p, "BMP");
}
} // namespace

GotItFixture::GotItFixture(bool database) {
    registerGotItForms();
    if (database) {
        t.createDatabase();
        t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
    }
    Settings& s = Settings::get();
    const QStringList voices = ContentTree::defaultVoiceNames();
    // Fills voice slots 1 to 8 from the default names, as far as there are any; slot 0 is left as
    // it is.
    for (int i = 0; i < voices.size() && i < 8; ++i)
        s.StemNamen[std::size_t(i + 1)] = voices[i];
    s.StemIndex = ContentTree::kDefaultVoiceIndex;
    s.GeluidVlaggen = 17;
    s.BenodigdeScore = 3;
    s.GeluidAan = true;
    s.HuidigeKlas = QStringLiteral("1A");
    s.HuidigeLeerling = QStringLiteral("Bram Jansen");

    t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Logo game.bmp"), QSize(115, 71), kBackground);
    square(t, QStringLiteral("Afbeeldingen/DirectX/Bom.bmp"), kBomb);
    square(t, QStringLiteral("Afbeeldingen/DirectX/Box00.bmp"), kBox00);
    // Set 1 names carry an extra 0: set 0 frame 3 is BoksHandSchoen03, set 1 frame 3 is
    // BoksHandSchoen003.
    for (int set = 0; set <= 1; ++set)
        for (int n = 0; n <= 11; ++n)
            square(t,
                   QStringLiteral("Afbeeldingen/DirectX/BoksHandSchoen%1%2.bmp")
                       .arg(set == 1 ? "0" : "")
                       .arg(n, 2, 10, QLatin1Char('0')),
                   gloveColour(set, n));
    t.writeFile(QStringLiteral("Geluiden/MIDI/Game.mid"), "MThd");
    for (const char* sound : {"Fout 02.wav", "WellDone.wav", "gut gemacht.wav", "game over.wav",
                              "spiel beendet.wav", "StartBoxen.wav", "I Need Help 02.wav", "Goed 05.WAV"})
        t.writeWav(QStringLiteral("Geluiden/") + QLatin1String(sound));
    chapter(QStringLiteral("Alles\\"), {"Kracht", "Massa", "Versnelling"},
            {"kracht", "massa", "versnelling"});
}

// Word k gets colour(k + 1), so the first word's picture is never colour(0). The word list is
// Windows-1252 with CR LF after every line, the last included, and is skipped when no Dutch words
// are given.
void GotItFixture::chapter(const QString& map, const QStringList& words, const QStringList& dutch) {
    const QString folder =
        QStringLiteral("Afbeeldingen/DirectX/") + QString(map).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(t.path(folder));
    for (int k = 0; k < words.size(); ++k)
        square(t, folder + words[k] + QStringLiteral(".bmp"), colour(k + 1));
    if (!dutch.isEmpty())
        t.writeFile(folder + QStringLiteral("Nederlands.txt"),
                    Text1252::encode(dutch.join(QStringLiteral("\r\n")) + "\r\n"));
}

// Asks ContentTree for the path of the word spoken by the voice in slot 7. It turns backslashes
// into slashes and drops the first character before writing the file under the test folder.
void GotItFixture::voice(const QString& map, const QString& word) {
    QString rel = ContentTree::wordVoice(map, Settings::get().StemNamen[7], word);
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    t.writeWav(rel.mid(1));
}

Form_Game* GotItFixture::game() {
    return Forms::touch<Form_Game>(QStringLiteral("Form_Game"));
}

Form_Settings_GotIt* GotItFixture::panel() {
    return Forms::touch<Form_Settings_GotIt>(QStringLiteral("Form_Settings_GotIt"));
}

// The first event pump of the shown game runs during and then clears DirectXLoopAan; every later
// pump runs meanwhile, if given. The hook is cleared once Show returns, so later pumps in the same
// test call nothing.
void GotItFixture::visit(const std::function<void()>& during, const std::function<void()>& meanwhile) {
    bool ran = false;
    t.fakes.clock->onPump = [&] {
        if (ran) {
            if (meanwhile) meanwhile();
            return;
        }
        ran = true;
        during();
        Settings::get().DirectXLoopAan = false;
    };
    game()->Show();
    t.fakes.clock->onPump = nullptr;
}

void GotItFixture::choose(int subject, const QString& chapter) {
    Form_Settings_GotIt* p = panel();
    // A click on the subject that is on already changes nothing on the panel; a test
    // that asks for it wants its load all the same.
    if (p->Option_Grootheden[std::size_t(subject)]->Value())
        p->Option_Grootheden_Click(subject);
    else
        p->Option_Grootheden[std::size_t(subject)]->select();
    // An empty chapter leaves the combo box untouched.
    if (!chapter.isEmpty()) p->Combo_Hoofdstuk->setText(chapter);
}

// Waits up to PictureChecks::kComingMs until sprites 0 to LaatsteSprite all have a surface and the
// background's corner pixel has kBackground, the colour given to the logo picture. It returns
// false when the time runs out.
bool GotItFixture::fieldPicturesCame() {
    const PlayField& field = game()->playField();
    return QTest::qWaitFor(
        [&field] {
            for (int k = 0; k <= field.LaatsteSprite(); ++k)
                if (field.surface(k).isNull()) return false;
            return QColor(field.background().pixel(0, 0)) == kBackground;
        },
        PictureChecks::kComingMs);
}

// Played sound paths, in order, relative to the test folder.
QStringList GotItFixture::played() const {
    QStringList out;
    for (const QString& p : t.fakes.sound->played)
        out << QDir(t.folder()).relativeFilePath(p);
    return out;
}
