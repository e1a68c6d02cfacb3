#pragma once

#include <QString>
#include <array>

// What the screens hand each other: who is playing, the sound switch and voices,
// the chapter in use, the render-loop flag, the drills' stopwatch and the display size
// to restore. One copy for the whole program; everything starts empty, zero or false.
struct Settings {
    static Settings& get();
    // Back to the start values (tests; the program itself never resets).
    static void reset();

    // Who is playing and who is in charge.
    QString HuidigeKlas;
    QString HuidigeLeerling;
    QString DocentCode;
    bool ProgrammaGesloten = false;
    int StapDocent = 0;
    bool ZoekArduino = false;

    // Sound, voices and music (the music objects live in Midi).
    bool GeluidAan = false;
    std::array<QString, 9> StemNamen{}; // 1..8; index 0 unused
    int StemIndex = 0;
    int GeluidVlaggen = 0;
    bool NegeerMidiKlik = false;
    bool MuziekGestopt = false;

    // Chapter, subject and sprite field.
    int VakIndex = 0;
    QString VakNaam;
    QString OnderdelenMap;
    // 1..32: the home screen fills 1..25; GotIt's play field holds up to 21 parts,
    // 10 bombs and the glove.
    static constexpr int kNameSlots = 32;
    std::array<QString, kNameSlots + 1> BestandsNamen{};
    std::array<QString, kNameSlots + 1> Woorden{};
    QString BestandsLijst;
    int BenodigdeScore = 0;
    bool DirectXLoopAan = false;

    // GotIt: its names beside BestandsNamen and Woorden, the sprite height factor, the
    // game's flags and targets, and the subject button last clicked on its panel.
    std::array<QString, kNameSlots + 1> NederlandseNamen{};
    std::array<QString, kNameSlots + 1> OnderdelenLijst{};
    double HoogteFactor = 0;
    bool GotItGameAan = false;
    bool RaakGeblokkeerd = false;
    bool Gesleept = false;
    int GevraagdNummer = 0;
    int VorigGevraagdNummer = 0;
    int VergrootSnelheidBij = 0;
    int HandschoenSet = 0;
    int GotItVak = 0;

    // Formula drills: KleurGrootheid[t][r], t = drill tag 1..3, r = row 1..3 (0x00BBGGRR).
    std::array<std::array<quint32, 4>, 4> KleurGrootheid{};
    std::array<std::array<quint32, 4>, 4> KleurEenheid{};
    qint64 StartTijd = 0;
    qint64 VerstrekenTijd = 0;
    int TijdTimerId = 0;
    bool TijdTimerAan = false;

    // Display.
    int OrigineleBreedte = 0;
    int OrigineleHoogte = 0;
    bool ResolutieGewijzigd = false;
    int DoelBreedte = 0;
    int DoelHoogte = 0;

    // Home screen (login, serial link, header animation).
    int StapLogin = 0;
    QString LeerlingWachtwoord;
    bool FocusKnipper = false;
    int ComPoortNummer = 0;
    int ArduinoPoort = 0;
    int HuidigeGif = 0;
    int AnimatieSnelheid = 0;

    // The command line asked to leave the display alone.
    bool NoResChange = false;
};
