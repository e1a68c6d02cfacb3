#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The content tree beside the program: the fixed folders and files the screens open,
// and how the paths of chapter pictures and voices are formed. Every path here is
// relative to the program's folder and written as the program writes it (with "\",
// or "/" where the drills use it); Platform::content() resolves them without regard
// to case. Chapter folders (OnderdelenMap) come from Catalogue.
namespace ContentTree {

// "\Afbeeldingen\DirectX\" + OnderdelenMap + file.
QString chapterFile(const QString& onderdelenMap, const QString& file);
// A word spoken by a voice set: "\Geluiden\Stemmen\" + map + stem + "\" + word + ".wav".
QString wordVoice(const QString& onderdelenMap, const QString& stemNaam, const QString& word);
// An item's recognition sound: "\Geluiden\Stemmen\" + map + "Herkenning\" + word + ".wav".
QString recognitionSound(const QString& onderdelenMap, const QString& word);
// A voice set's sample sentence: "\Geluiden\Stemmen\Algemeen\" + stem + "\Wat is er Joh.wav".
QString voiceSample(const QString& stemNaam);
// DragIt's reading boards speak with one voice whatever set is chosen: "Aap Noot Mies"
// (folder "Leesplankje\") and "Iconen" (folder "Merknamen\"). Empty for another board.
QString readingBoardVoice(const QString& board, const QString& word);
// A subject's picture, "\Afbeeldingen\Algemeen\" + its file; empty for a subject
// without one (VakIndex outside 1..11 or subject 1).
QString subjectPicture(int vakIndex);
// A voice set's portrait, "\Afbeeldingen\DirectX\Narrator\" + stem + ".bmp".
QString voicePortrait(const QString& stemNaam);

// StemNamen 1..8 as the home screen fills them; set 7, "Narrator", is the default.
QStringList defaultVoiceNames();
inline constexpr int kDefaultVoiceIndex = 7;

// The formula drills (1 F = m x a, 2 U = I x R, 3 P = U x I) and their voices.
struct DrillRow {
    QString letter;     // "F"
    QString quantity;   // the row's caption, "kracht"
    QString letterFile; // the letter voice without ".wav", "Kracht"
};
struct Drill {
    QString voiceFolder;       // under "\Geluiden\Stemmen\", "Nask\F = m x a\"
    QString letterVoiceFolder; // "Nask\Grootheden\"
    QList<DrillRow> rows;      // rows 1..3
};
const QList<Drill>& drills();
// The confirmation of a right drop, "...\Narrator\F is kracht.wav".
QString drillAnswerVoice(const Drill& drill, const QString& stemNaam, int row);
// The letter spoken with a question, "...\Nask\Grootheden\Narrator\Kracht.wav".
QString drillLetterVoice(const Drill& drill, const QString& stemNaam, int row);

// The home screen's word switcher shows fixed triples for the formula chapters: a
// picture, the quantity's name and a cartoon, both files in the chapter folder.
struct SwitcherTriple {
    QString left;
    QString word;
    QString right;
};
struct SwitcherFormula {
    QString folder; // OnderdelenMap of the chapter
    QList<SwitcherTriple> triples;
};
const QList<SwitcherFormula>& switcherFormulas();

// Folders and files that are always there, whatever the chapters hold; voices per
// voice set (the sample sentence and the drill voices) are listed by voiceFiles().
// The database is made by the database tool and is not part of this list.
QStringList fixedFolders();
QStringList fixedFiles();
QStringList voiceFiles(const QString& stemNaam);

} // namespace ContentTree
