#pragma once

#include <QString>
#include <QStringList>

// What DragIt's extra-information window shows for an item: its two pictures by the
// subject and chapter (the side panel's captions), its information file (InfoBestand)
// with the source address, and its animation frames (AnimatieBeelden). Paths are
// relative to the program's folder.
namespace DragItInfo {

// The item's file name <N>: the caption in Elektro (the picture's file name there),
// the picture's name elsewhere.
QString itemWord(const QString& omschrijving, const QString& caption, const QString& tag);

// One row of the picture table.
struct Pictures {
    QString test;                    // a file that must exist; empty: the row has no test
    QString show;                    // the large picture (Image_Show); empty: unchanged
    QStringList symbol;              // the small picture (Image_Symbool): the first that exists
    bool symbolWhateverTest = false; // the small picture loads even when the test fails
    bool alwaysShown = true;         // the window opens even when the test fails
    bool countsFrames = false;       // the item may have animation frames
    bool swapCaptions = false;       // the name goes over the small picture, "Symbool" under the large
};
Pictures pictures(const QString& omschrijving, const QString& formule, const QString& onderdelenMap,
                  const QString& word);

// The partner of a formula chapter's item ("Stroom" and "Cartoon Stroom"); empty if none.
QString partner(const QString& caption);

// The information file of the item.
QString infoFile(const QString& omschrijving, const QString& formule, const QString& onderdelenMap,
                 const QString& word);

struct Info {
    QString text;             // one field a line, each ended by CR LF
    QString source;           // what follows "Bron: " in the last field that holds it; empty if none
    bool sourceOpens = false; // the source is an address the button may open
};
inline const QString kNoInfo = QStringLiteral("Geen info beschikbaar.");
// Reads the information file by its path on disk. A missing or unreadable file gives
// "Geen info beschikbaar."; every field is taken as text.
Info readInfo(const QString& absolutePath);
// Only web addresses with a host are handed to the browser.
bool isWebAddress(const QString& address);

// Frames: which box shows them and by which word, for the chapter caption.
enum class FrameBox { None, Symbool, Show };
FrameBox frameBox(const QString& formule);
// Frame k of the item: 1 its own picture, 2.. the files "Animatie\<N> 02.BMP" on.
QString frameFile(const QString& onderdelenMap, const QString& word, int frame);
// How many frame files the item has ("Animatie\<N> ??.BMP").
int frameFileCount(const QString& onderdelenMap, const QString& word);
int nextFrame(int frame, int count);
int previousFrame(int frame, int count);

} // namespace DragItInfo
