#pragma once

#include <QString>
#include <QStringList>

// The files behind DragIt's hints: what a hover on a name speaks, what a press on a
// picture shows and speaks, and where the right-hand panel finds a pair's counterpart
// (Tegenhanger). The rules are chosen by the side panel's captions, the subject
// (`Label_Omschrijving`) and the chapter or board (`Label_Formule`), as the board shows
// them. Every path is relative to the program's folder; the caller looks each file up
// and skips a missing one.
namespace DragItHints {

// The word spoken when the pointer enters a name: `name` is the name's text and
// `caption` the board's caption of the picture it belongs to. Empty: nothing spoken.
QString hoverVoice(const QString& omschrijving, const QString& formule, const QString& name,
                   const QString& caption, const QString& onderdelenMap, const QString& stemNaam);

// The picture shown while a button is down on a picture, by its name (tag).
QString pressedPicture(const QString& onderdelenMap, const QString& tag);
// "Symbolen Stroomkring" shows the second frame while a left press speaks the word.
QString secondFrame(const QString& formule, const QString& onderdelenMap, const QString& caption);
// The word a left press speaks in training mode with "Spreek het uit" selected.
QString pressVoice(const QString& formule, const QString& caption, const QString& tag,
                   const QString& onderdelenMap, const QString& stemNaam);
// The item's recognition sound ("Het geluid van.").
QString recognitionSound(const QString& onderdelenMap, const QString& tag);

// The word the counterpart is named by: the caption in Elektro, the picture's name in
// Technologie, the name itself elsewhere.
QString counterpartWord(const QString& omschrijving, const QString& caption, const QString& tag,
                        const QString& name);
// The counterpart files to try, in order; the first that exists is shown. Empty: the
// chapter has no counterpart and nothing is shown. `elektroChapter` is the chapter on
// the settings panel, which Elektro goes by; Metaal and Pneumatiek go by `formule`.
QStringList counterpartFiles(const QString& omschrijving, const QString& elektroChapter,
                             const QString& formule, const QString& word, const QString& onderdelenMap);

} // namespace DragItHints
