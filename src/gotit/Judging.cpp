/*
 * Judges each glove touch that the play field reports and applies the result to the game form's
 * labels, sounds, timers and the shared Settings. touch asks TouchRules which kind of touch it is.
 * practiceTouch shows, speaks and counts the part. gameTouch scores a right, wrong, bomb or
 * fault-limit touch and then calls nextQuestion, which either calls win or picks the next target.
 * frameStarted clears m_voiceStarted at the start of each frame. Side pictures are cached until
 * the field's load counter changes.
 */
#include "gotit/Judging.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItRules.h"
#include "gotit/GotItTexts.h"
#include "gotit/PlayField.h"
#include "gotit/TouchRules.h"
#include "platform/Platform.h"

#include <QFileInfo>

using TouchRules::Touch;

namespace {
// Practice voices are played with these flags once the first practice touch has been judged.
constexpr int kPracticeVoiceFlags = Sound::Async | Sound::NoStop;

// A stored required score of zero or below falls back to the rules' default.
int benodigdeScore() {
    const int n = Settings::get().BenodigdeScore;
    return n > 0 ? n : GotItRules::kBenodigdeScore;
}

// Index 0 and any index outside StemNamen give an empty voice name.
QString stemNaam() {
    const Settings& s = Settings::get();
    return s.StemIndex >= 1 && s.StemIndex < int(s.StemNamen.size()) ? s.StemNamen[std::size_t(s.StemIndex)]
                                                                     : QString();
}
} // namespace

// The form is both the Qt parent and the referenced game, so this object is deleted with the form
// it refers to.
Judging::Judging(Form_Game& game) : QObject(&game), m_game(game) {}

void Judging::setScore(int k, int value, quint32 colour) {
    // Only 1..kMaxParts have score labels; any other k, such as a bomb's or the glove's number,
    // shows nothing.
    if (k < 1 || k > SpriteTable::kMaxParts) return;
    m_game.Label_Score[k]->setCaption(QString::number(value));
    Vb::setBackColor(m_game.Label_Score[k], colour);
}

void Judging::touch(int k) {
    const Settings& s = Settings::get();
    const PlayField& field = m_game.playField();
    // k is 1-based, so the valid range is 1 to LaatsteSprite() + 1, and sprite k - 1 is the entry
    // touched.
    if (k < 1 || k > field.LaatsteSprite() + 1) return;
    const SpriteTable::Entry& e = field.entry(k - 1);
    // The verdict depends on the game flag, the touch lock, the target text shown, the touched
    // word and file, and the fault count.
    const Touch kind = TouchRules::judge(s.GotItGameAan, s.RaakGeblokkeerd, m_game.Text_Grootheid->Text(),
                                         e.woord, e.bestandsNaam, Form_Game::number(m_game.Label_Fout));
    switch (kind) {
    case Touch::Practice:
        practiceTouch(k);
        break;
    case Touch::Locked:
        break;
    case Touch::Right:
    case Touch::Bomb:
    case Touch::FaultLimit:
    case Touch::Wrong:
        gameTouch(k, kind);
        break;
    }
}

void Judging::practiceTouch(int k) {
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = m_game.settings();
    PlayField& field = m_game.playField();
    const SpriteTable::Entry& e = field.entry(k - 1);

    // The Label_Weergave tag chooses what the target box shows: "0" shows the word, "1" the Dutch
    // name, and any other tag leaves the box unchanged.
    const QString mode = Vb::tag(m_game.Label_Weergave);
    if (mode == QLatin1String("0"))
        m_game.Text_Grootheid->setText(e.woord);
    else if (mode == QLatin1String("1"))
        m_game.Text_Grootheid->setText(e.nederlandseNaam);

    Vb::setTag(m_game.Image_Bots_Grootheid, e.woord);
    m_game.showTouchedPicture(sidePicture(e));

    // No voice is played when Option_Grootheden[1] is set or sound is off, and then nothing is
    // counted in this frame.
    if (!panel->Option_Grootheden[1]->Value() && s.GeluidAan) {
        if (const std::optional<QString> x =
                TouchRules::practiceVoice(s.VakIndex, e.woord, e.nederlandseNaam))
            m_voiceStarted =
                Sounds::play(ContentTree::wordVoice(s.OnderdelenMap, stemNaam(), *x), s.GeluidVlaggen);
    }
    // Only a part has a label to count on; a bomb or the glove counts nothing. While the
    // panel is out (shown, whatever lies above it) nothing counts.
    if (m_voiceStarted && panel->isHidden() && e.kind == SpriteTable::Kind::Part &&
        k <= SpriteTable::kMaxParts) {
        setScore(k, Form_Game::number(m_game.Label_Score[k]) + 1, GotItRules::kGreen);
        Vb::setBackColor(m_game.Label_Onderdelen[k], GotItRules::kGreen);
    }
    // Whatever flags the settings held, every later practice voice uses kPracticeVoiceFlags.
    s.GeluidVlaggen = kPracticeVoiceFlags;
}

QString Judging::sidePicture(const SpriteTable::Entry& e) {
    const Settings& s = Settings::get();
    const int load = m_game.playField().loads();
    // The load counter changes with each chapter load, so pictures from an earlier chapter are
    // never reused.
    if (load != m_sidePicturesLoad) {
        m_sidePictures.clear();
        m_sidePicturesLoad = load;
    }
    // An empty result is cached as well, so a part with no picture is not searched for again in
    // every frame.
    if (const auto it = m_sidePictures.constFind(e.bestandsNaam); it != m_sidePictures.constEnd()) return *it;
    const TouchRules::PictureSources sources =
        TouchRules::practicePicture(e.bestandsNaam, s.OnderdelenMap,
                                    Catalogue::counterparts(Catalogue::Screen::GotIt, s.VakIndex,
                                                            m_game.settings()->Combo_Hoofdstuk->Text()));
    QString shown;
    // The first candidate wins; when mustExist is set, candidates with no file on disk are
    // skipped, and if none remains the result is "".
    for (const QString& candidate : sources.candidates) {
        if (sources.mustExist && !QFileInfo(Platform::content().resolve(candidate)).isFile()) continue;
        shown = candidate;
        break;
    }
    m_sidePictures.insert(e.bestandsNaam, shown);
    return shown;
}

void Judging::gameTouch(int k, Touch kind) {
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = m_game.settings();
    // This sets the lock that touch passes to TouchRules::judge, before any outcome is applied.
    s.RaakGeblokkeerd = true;
    // t is the asked part; a wrong touch costs the asked part's score, not the touched part's.
    const int t = s.GevraagdNummer;
    switch (kind) {
    case Touch::Right: {
        // qBound only keeps the label read in range; setScore then ignores any k outside
        // 1..kMaxParts.
        const int v = Form_Game::number(m_game.Label_Score[qBound(1, k, SpriteTable::kMaxParts)]) + 1;
        setScore(k, v, GotItRules::colourAfterRight(v, benodigdeScore()));
        if (s.GeluidAan) {
            const bool duits = panel->Option_Grootheden[5]->Value();
            const bool engels = panel->Option_Grootheden[4]->Value();
            // The draw is made only for the Dutch clips.
            const TouchRules::Praise p =
                TouchRules::praise(duits, engels, duits || engels ? 0.0f : Platform::random().next());
            if (p.onlyIfPresent)
                Sounds::playIfExists(p.sound, Sound::Async);
            else
                Sounds::play(p.sound, Sound::Async);
        }
        const int goed = Form_Game::number(m_game.Label_Goed) + 1;
        m_game.Label_Goed->setCaption(QString::number(goed));
        Vb::setBackColor(m_game.Label_Aftellen, GotItRules::kGreen);
        // The speed rises on every VergrootSnelheidBij-th right answer: with 5, at 5, 10 and 15. A
        // value of 0 turns this off and also avoids a modulo by zero.
        if (s.VergrootSnelheidBij > 0 && goed % s.VergrootSnelheidBij == 0) speedRise();
        break;
    }
    case Touch::Bomb:
        // The game is ended before the modal box opens, so nothing moves while the player reads
        // it.
        m_game.End_Game();
        // t is clamped to 0..32 before it indexes the word arrays. A VakIndex of 4 or 5 selects
        // another text variant.
        MsgBox(GotItTexts::bomb(s.VakIndex == 4 || s.VakIndex == 5, s.Woorden[std::size_t(qBound(0, t, 32))],
                                s.NederlandseNamen[std::size_t(qBound(0, t, 32))]));
        break;
    case Touch::FaultLimit: {
        s.GotItGameAan = false;
        // Both timers stop before the sound and the box; the background is red while the box is
        // open and turns black afterwards.
        m_game.Timer_Flits->setEnabled(false);
        m_game.Timer_Aftellen->setEnabled(false);
        m_game.setBackColour(GotItRules::kRed);
        const bool duits = panel->Option_Grootheden[5]->Value();
        if (s.GeluidAan)
            Sounds::play(duits ? QStringLiteral("\\Geluiden\\spiel beendet.wav")
                               : QStringLiteral("\\Geluiden\\game over.wav"),
                         Sound::Async);
        MsgBox(GotItTexts::faultLimit(duits));
        m_game.setBackColour(GotItRules::kBlack);
        m_game.End_Game();
        break;
    }
    case Touch::Practice:
    case Touch::Locked:
        // Returning here skips nextQuestion, so no new target is chosen.
        return;
    case Touch::Wrong: {
        const int v = Form_Game::number(m_game.Label_Score[qBound(1, t, SpriteTable::kMaxParts)]) - 1;
        setScore(t, v, GotItRules::colourAfterLoss(v));
        if (s.GeluidAan) Sounds::play(QStringLiteral("\\Geluiden\\Fout 02.wav"), Sound::Async);
        m_game.Label_Fout->setCaption(QString::number(Form_Game::number(m_game.Label_Fout) + 1));
        Vb::setBackColor(m_game.Label_Aftellen, GotItRules::kRed);
        // A wrong touch also raises the speed, just as a right one does on every
        // VergrootSnelheidBij-th answer.
        speedRise();
        break;
    }
    }
    // Right, bomb and fault-limit touches all go on to nextQuestion, even after End_Game.
    nextQuestion();
}

void Judging::nextQuestion() {
    Settings& s = Settings::get();
    s.VorigGevraagdNummer = s.GevraagdNummer;
    QList<int> scores;
    // Only parts 1..min(SpriteBereik, kMaxParts) count toward the win and the next target.
    for (int j = 1; j <= qMin(m_game.SpriteBereik, SpriteTable::kMaxParts); ++j)
        scores << Form_Game::number(m_game.Label_Score[j]);
    // If every counted part reaches the required score, the game is won; with no parts, a
    // doneParts result of zero already wins.
    if (GotItRules::doneParts(scores, benodigdeScore()) >= scores.size())
        win();
    else
        s.GevraagdNummer = GotItRules::nextTarget(scores, benodigdeScore(), s.VorigGevraagdNummer,
                                                  [this](int bound) { return m_game.Random(bound); });
    s.HandschoenSet = 1;
    m_game.Text_Grootheid->setText(s.Woorden[std::size_t(qBound(0, s.GevraagdNummer, 32))]);
    m_game.restartCountdownCaption();
    m_game.setTimeBar(1);
    // After a win GotItGameAan is false, so the countdown stays off.
    if (s.GotItGameAan) m_game.Timer_Aftellen->setEnabled(true);
}

void Judging::timeOut() {
    Settings& s = Settings::get();
    s.RaakGeblokkeerd = true;
    const int t = s.GevraagdNummer;
    // A time-out costs the asked part one point, just as a wrong touch does, and raises the speed.
    const int v = Form_Game::number(m_game.Label_Score[qBound(1, t, SpriteTable::kMaxParts)]) - 1;
    setScore(t, v, GotItRules::colourAfterLoss(v));
    m_game.setTimeBar(1);
    speedRise();
    m_game.restartCountdownCaption();
    m_game.setTimeBar(1);
    m_game.Timer_Aftellen->setEnabled(true);
}

void Judging::speedRise() {
    Form_Settings_GotIt* panel = m_game.settings();
    // When raisedSpeed gives no value, the speed and its caption stay as they are.
    const std::optional<int> v = GotItRules::raisedSpeed(panel->HScroll_Snelheid->value());
    if (!v) return;
    panel->HScroll_Snelheid->setValue(*v);
    m_game.Label_Snelheid->setCaption(QString::number(*v));
}

QString Judging::SchrijfResultaat(qint64 elapsed) {
    QString crit;
    // crit is filled in through the reference and names the record to store under.
    m_game.BepaalVeldnaam(crit);
    try {
        // A false return and a StoreError both produce a notStored text; the error's message is
        // passed on when there is one.
        if (!Leerlingen::SchrijfTijd(crit, elapsed, Leerlingen::TijdRegel::Langste))
            return GotItTexts::notStored();
    } catch (const StoreError& error) {
        return GotItTexts::notStored(error.message());
    }
    return {};
}

void Judging::win() {
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = m_game.settings();
    s.GotItGameAan = false;
    m_game.Timer_Flits->setEnabled(false);
    m_game.Timer_Aftellen->setEnabled(false);
    // The time shown and the time stored are one measurement.
    m_lastGameMs = Platform::clock().nowMs() - m_game.GameStartTijd;
    QString problem;
    // On a touch screen the time is not stored; a message is shown instead, and problem stays
    // empty.
    if (Platform::system().touchScreenPresent())
        MsgBox(GotItTexts::touchScreenWin());
    else
        problem = SchrijfResultaat(m_lastGameMs);

    m_game.setBackColour(GotItRules::kRed);
    if (s.GeluidAan) {
        // With the German option chosen, an extra box is shown after the German sound; with sound
        // off, neither sound nor this box appears.
        if (panel->Option_Grootheden[5]->Value()) {
            Sounds::play(QStringLiteral("\\Geluiden\\spiel beendet.wav"), Sound::Async);
            MsgBox(GotItTexts::spielBeendet());
        } else {
            Sounds::play(QStringLiteral("\\Geluiden\\game over.wav"), Sound::Async);
        }
    }
    m_game.setBackColour(GotItRules::kBlack);
    m_game.End_Game();

    const GotItRules::MinutesSeconds t = GotItRules::minutesSeconds(m_lastGameMs);
    m_game.Label_GameTijd->setCaption(GotItRules::gameTimeCaption(m_lastGameMs));
    QString text = GotItTexts::win(t.minutes, t.seconds);
    // A storage problem is added below the win text after two CR line breaks.
    if (!problem.isEmpty()) text += CR + CR + problem;
    MsgBox(text);
}
