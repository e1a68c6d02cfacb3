/*
 * Picks the relative file paths behind DragIt's hints from the side panel's subject and chapter
 * captions. Each function compares those captions with fixed texts and hands a folder and file
 * name to ContentTree, which builds the path. hoverVoice and pressVoice choose which word is
 * spoken and whether the reading-board voice replaces the word voice. pressedPicture and
 * secondFrame point into a chapter's Animatie folder. counterpartWord picks the word for the
 * counterpart, and counterpartFiles lists, in order, the folders to try for it; no state is kept,
 * so the caller passes every caption on each call.
 */
#include "dragit/HintRules.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"

using Catalogue::Screen;

namespace DragItHints {
namespace {
const QString kLeesplankje = QStringLiteral("Leesplankje");
const QString kElektro = QStringLiteral("Elektro");
const QString kTechnologie = QStringLiteral("Technologie");
const QString kStroomkring = QStringLiteral("Symbolen Stroomkring");

// These two formula texts send pressVoice to readingBoardVoice, but only after its caption list
// has been checked.
bool isBoard(const QString& formule) {
    return formule == QLatin1String("Aap Noot Mies") || formule == QLatin1String("Iconen");
}

// The subject named by the side panel's caption (BepaalVakNaam's names); 0 for "--".
int subjectOf(const QString& omschrijving) {
    // A linear search by exact name in which the first match wins; an unmatched caption such as
    // "--" gives 0, which counterpartFiles treats as the plain own-folder case.
    for (const Catalogue::Subject& s : Catalogue::subjects())
        if (s.name == omschrijving) return s.index;
    return 0;
}
} // namespace

QString hoverVoice(const QString& omschrijving, const QString& formule, const QString& name,
                   const QString& caption, const QString& onderdelenMap, const QString& stemNaam) {
    // Leesplankje skips the word choice below and speaks by board and name.
    if (omschrijving == kLeesplankje) return ContentTree::readingBoardVoice(formule, name);
    // By default the name's own text is spoken; Elektro, and Technologie outside the two listed
    // chapters, speak the picture's caption instead, so Technologie with "TN Elek. Symbolen I"
    // still speaks the name.
    QString word = name;
    if (omschrijving == kElektro)
        word = caption;
    else if (omschrijving == kTechnologie && formule != QStringLiteral("ZW Ingrediënten 01") &&
             formule != QLatin1String("TN Elek. Symbolen I"))
        word = caption;
    return ContentTree::wordVoice(onderdelenMap, stemNaam, word);
}

QString pressedPicture(const QString& onderdelenMap, const QString& tag) {
    return ContentTree::chapterFile(onderdelenMap,
                                    QStringLiteral("Animatie\\") + tag + QStringLiteral(".BMP"));
}

QString secondFrame(const QString& formule, const QString& onderdelenMap, const QString& caption) {
    // Only Symbolen Stroomkring has a second frame; any other chapter gets an empty path, meaning
    // no frame.
    if (formule != kStroomkring) return {};
    // Builds "Animatie\<caption> 02.BMP", the same naming DragItInfo::frameFile uses for frame 2.
    return ContentTree::chapterFile(onderdelenMap,
                                    QStringLiteral("Animatie\\") + caption + QStringLiteral(" 02.BMP"));
}

QString pressVoice(const QString& formule, const QString& caption, const QString& tag,
                   const QString& onderdelenMap, const QString& stemNaam) {
    // The chapters whose press speaks the caption rather than the tag; the static list is built
    // once, on the first call.
    static const QStringList byCaption = {
        QStringLiteral("Symbolen Installatie"), QStringLiteral("Elektronica"),
        QStringLiteral("Symbolen Elektronica"), QStringLiteral("Schakelmateriaal"), kStroomkring};
    if (byCaption.contains(formule)) return ContentTree::wordVoice(onderdelenMap, stemNaam, caption);
    // Order matters: the caption list is checked first, then the two boards, and any other chapter
    // speaks the tag through the word voice.
    if (isBoard(formule)) return ContentTree::readingBoardVoice(formule, tag);
    return ContentTree::wordVoice(onderdelenMap, stemNaam, tag);
}

QString recognitionSound(const QString& onderdelenMap, const QString& tag) {
    return ContentTree::recognitionSound(onderdelenMap, tag);
}

QString counterpartWord(const QString& omschrijving, const QString& caption, const QString& tag,
                        const QString& name) {
    if (omschrijving == kElektro) return caption;
    if (omschrijving == kTechnologie) return tag;
    return name;
}

QStringList counterpartFiles(const QString& omschrijving, const QString& elektroChapter,
                             const QString& formule, const QString& word, const QString& onderdelenMap) {
    // An unknown subject gives 0, which falls to the else branch and uses the item's own folder.
    const int vak = subjectOf(omschrijving);
    QStringList folders;
    if (vak == 3 || vak == 6 || vak == 7 || vak == 11) {
        // Subject 3 finds its chapter by the settings panel's chapter, the other three by formule;
        // a found chapter with counterpart folders takes precedence over both fallbacks.
        const auto chapter = Catalogue::chapter(Screen::DragIt, vak, vak == 3 ? elektroChapter : formule);
        if (chapter && !chapter->counterparts.isEmpty())
            folders = chapter->counterparts;
        else if (vak == 3) // the formula chapters show the pair's own picture
            folders = {onderdelenMap};
        else if (vak == 11) // every Technologie chapter shares one counterpart folder
            folders = Catalogue::chapters(Screen::DragIt, 11).value(0).counterparts;
    } else {
        folders = {onderdelenMap};
    }
    QStringList files;
    // Each folder yields <folder><word>.bmp; subjects 6 and 7 without counterparts in their
    // chapter leave folders empty, so no files are returned.
    for (const QString& f : folders)
        files << ContentTree::chapterFile(f, word + QStringLiteral(".bmp"));
    return files;
}

} // namespace DragItHints
