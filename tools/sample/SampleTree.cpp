/*
 * Generates a sample content tree on disk from the catalogue. It writes item pictures, metafiles
 * and word lists for every chapter folder, pictures for counterpart folders, information files,
 * enlargements and animations, the fixed files the games expect, and spoken words. write runs the
 * steps in a fixed order: collectChapterFolders fills m_chapters and m_chapterByKey, which every
 * later step reads. Word lists, counterparts and voices list the bitmaps already on disk, so they
 * come after the pictures. Every path goes through target, and failures are collected in
 * m_problems instead of stopping the run.
 */
#include "SampleTree.h"

#include "Drawing.h"
#include "Formats.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "platform/Text1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using Catalogue::Screen;
using Drawing::Glyph;
using Drawing::Style;

namespace {
// Voice set name used for the chapter word voices and for the drills' voice files.
const QString kVoice = QStringLiteral("Narrator");

// Last component as ContentPaths::splitPath cuts the path; empty when there are no parts.
QString baseName(const QString& relative) {
    QStringList parts;
    ContentPaths::splitPath(relative, parts);
    return parts.isEmpty() ? QString() : parts.last();
}

// Without a dot lastIndexOf gives -1 and left returns the whole name, so "Logo" stays "Logo" while
// "Game.mid" becomes "Game".
QString stem(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
}

// A text that can name a file on every system the tree may be copied to.
bool fileSafe(const QString& text) {
    static const QRegularExpression bad(QStringLiteral(R"([\\/:*?"<>|])"));
    return !text.trimmed().isEmpty() && text == text.trimmed() && !text.endsWith(QLatin1Char('.')) &&
           !text.contains(bad);
}

// One record of a word list; a field with a comma is quoted, and the format has no way
// to write a double quote inside a field.
QString recordLine(const QStringList& fields, bool quoteAll) {
    QStringList out;
    for (QString f : fields) {
        f.replace(QLatin1Char('"'), QLatin1Char('\''));
        // A field with surrounding spaces is quoted too, so the spaces survive; e.g. the fields
        // "x, y" and "z" are written as x, y in double quotes, then a comma and z.
        const bool quote = quoteAll || f.contains(QLatin1Char(',')) || f != f.trimmed();
        out << (quote ? QLatin1Char('"') + f + QLatin1Char('"') : f);
    }
    return out.join(QLatin1Char(','));
}

QByteArray textFile(const QStringList& lines) {
    // Every line ends in CR LF, the last one included, and the text is encoded by Text1252.
    return Text1252::encode(lines.join(QStringLiteral("\r\n")) + "\r\n");
}

Glyph glyphForQuantity(const QString& word) {
    // The word is lowered before the lookup, so case does not matter; any other word gives
    // Glyph::Auto.
    static const QHash<QString, Glyph> map = {{"kracht", Glyph::Arrow},     {"massa", Glyph::Block},
                                              {"versnelling", Glyph::Wave}, {"spanning", Glyph::Bolt},
                                              {"stroom", Glyph::Drop},      {"weerstand", Glyph::Hexagon},
                                              {"vermogen", Glyph::Bulb}};
    return map.value(word.toLower(), Glyph::Auto);
}

Midi::Note N(int key, int beats) {
    return {key, beats};
}
} // namespace

// Five generic items, "Voorbeeld 1" to "Voorbeeld 5", with the word doubling as its field, are
// used for chapters without their own word data.
SampleTree::SampleTree(const QString& programFolder, bool speech) : m_paths(programFolder), m_speech(speech) {
    for (int i = 1; i <= 5; ++i) {
        const QString w = QStringLiteral("Voorbeeld %1").arg(i);
        m_generic << SampleWords::Item{w, w, Glyph::Auto};
    }
}

// An empty result means m_paths refused the path; the refusal is recorded and callers must check
// for it. Otherwise the parent folder is created so the file can be opened.
QString SampleTree::target(const QString& relative) {
    const QString path = m_paths.resolve(relative);
    if (path.isEmpty()) {
        m_problems << QStringLiteral("refused path %1").arg(relative);
        return {};
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// A short write counts as a failure, and m_files grows only on success.
bool SampleTree::save(const QString& relative, const QByteArray& bytes) {
    const QString path = target(relative);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        m_problems << QStringLiteral("cannot write %1").arg(relative);
        return false;
    }
    ++m_files;
    return true;
}

// format names the writer QImage::save uses, whatever extension the file has.
bool SampleTree::saveImage(const QString& relative, const QImage& image, const char* format) {
    const QString path = target(relative);
    if (path.isEmpty() || !image.save(path, format)) {
        m_problems << QStringLiteral("cannot write %1").arg(relative);
        return false;
    }
    ++m_files;
    return true;
}

// Each resolved path is queued once, so a word reached from several folders or voice loops is
// spoken a single time. The file counts as written when queued; failures only surface through
// m_speech.finish.
void SampleTree::say(const QString& relative, const QString& text, const QString& language, int pitch) {
    const QString path = target(relative);
    if (path.isEmpty() || m_spoken.contains(path)) return;
    m_spoken.insert(path);
    m_speech.say(path, text, language, pitch);
    ++m_files;
}

QStringList SampleTree::write() {
    // Fixed folders are created even when nothing is written into them.
    for (const QString& folder : ContentTree::fixedFolders())
        QDir().mkpath(target(folder));
    // Must run first, since every later step reads m_chapters and m_chapterByKey.
    collectChapterFolders();
    for (const ChapterFolder& c : m_chapters)
        writeChapter(c);
    writeCounterparts();
    writeExtras();
    writeFixedFiles();
    writeVoices();
    // finish returns how many words could not be spoken.
    if (const int failed = m_speech.finish())
        m_problems << QStringLiteral("%1 words could not be spoken and stay a tone").arg(failed);
    return m_problems;
}

void SampleTree::collectChapterFolders() {
    // Uses whose folders share a SampleWords::key merge into one ChapterFolder. fields is the
    // largest per-item field count, wmf is set if any use asks for *.wmf, and subjects collects
    // each vakIndex once in first-seen order.
    for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
        const QString key = SampleWords::key(u.folder);
        auto it = m_chapterByKey.find(key);
        if (it == m_chapterByKey.end()) {
            ChapterFolder c;
            c.folder = u.folder;
            c.data = SampleWords::find(u.folder);
            // The map stores an index into m_chapters, so it stays valid as the list grows.
            it = m_chapterByKey.insert(key, int(m_chapters.size()));
            m_chapters << c;
        }
        ChapterFolder& c = m_chapters[*it];
        c.fields = std::max(c.fields, Catalogue::fieldsPerItem(u.screen, u.vakIndex));
        c.wmf = c.wmf || u.pattern.compare(QLatin1String("*.wmf"), Qt::CaseInsensitive) == 0;
        if (!c.subjects.contains(u.vakIndex)) c.subjects << u.vakIndex;
    }
}

QList<SampleWords::Item> SampleTree::itemsOf(const ChapterFolder& c) const {
    // Falls back to m_generic when the chapter has no data or no items, the same rule itemFor
    // uses.
    return c.data && !c.data->items.isEmpty() ? c.data->items : m_generic;
}

const SampleWords::Item* SampleTree::itemFor(const ChapterFolder& c, const QString& word) const {
    // Both branches are lvalues, so the reference binds to the list itself and the returned
    // pointer points into it, not into a temporary.
    const QList<SampleWords::Item>& items = c.data && !c.data->items.isEmpty() ? c.data->items : m_generic;
    for (const SampleWords::Item& i : items)
        if (i.word.compare(word, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

void SampleTree::writeChapter(const ChapterFolder& c) {
    // Chapters without data get filled objects and lower-case extensions.
    const Style style = c.data ? c.data->style : Style::Object;
    const QString ext = c.data && c.data->capitalExtension ? QStringLiteral(".BMP") : QStringLiteral(".bmp");
    for (const SampleWords::Item& item : itemsOf(c)) {
        saveImage(ContentTree::chapterFile(c.folder, item.word + ext),
                  Drawing::item(item.word, item.glyph, style), "BMP");
        if (c.wmf)
            save(ContentTree::chapterFile(c.folder, item.word + QStringLiteral(".wmf")),
                 Drawing::metafile(item.glyph));
    }
    // Written after the pictures because the list is built from the bitmaps found on disk.
    writeWordList(c);
}

void SampleTree::writeWordList(const ChapterFolder& c) {
    const QString folder = ContentTree::chapterFile(c.folder, QString());
    // Listing the folder rather than the items also picks up bitmaps that were already there.
    const QStringList pictures = m_paths.list(folder, QStringLiteral("*.bmp"));
    if (c.wmf) {
        // The word list serves both listings, so they must give the words in one order.
        QStringList bmpWords, wmfWords;
        for (const QString& p : pictures)
            bmpWords << ChapterContent::word(p).toLower();
        for (const QString& p : m_paths.list(folder, QStringLiteral("*.wmf")))
            wmfWords << ChapterContent::word(p).toLower();
        // Words are compared lower-cased, so only order and spelling count, not case.
        if (bmpWords != wmfWords)
            m_problems << QStringLiteral("%1: the bitmaps and metafiles differ").arg(c.folder);
    }
    QStringList lines;
    // English lists quote every field.
    const bool quoteAll = c.data && c.data->language == QLatin1String("en");
    for (const QString& p : pictures) {
        const QString word = ChapterContent::word(p);
        const SampleWords::Item* item = itemFor(c, word);
        // A picture with no item gets its own word as the field.
        const QString field = item ? item->field : word;
        // The reading boards give the caption first and then the picture's name.
        lines << recordLine(c.fields == 2 ? QStringList{field, item ? item->word : word} : QStringList{field},
                            quoteAll);
    }
    // The list is always saved as Nederlands.txt, whatever the chapter's language.
    save(ContentTree::chapterFile(c.folder, QStringLiteral("Nederlands.txt")), textFile(lines));
}

void SampleTree::writeCounterparts() {
    for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
        // Only uses that name counterpart folders are checked.
        if (u.counterparts.isEmpty()) continue;
        // collectChapterFolders registered every use's folder, so the key is present.
        const ChapterFolder& c = m_chapters[m_chapterByKey.value(SampleWords::key(u.folder))];
        // Chapter folders that are each other's counterpart share their words; only a
        // folder of counterparts alone gets pictures written for another chapter.
        QString spare;
        // The first counterpart that is not itself a chapter folder receives the missing pictures.
        for (const QString& f : u.counterparts)
            if (!m_chapterByKey.contains(SampleWords::key(f))) {
                spare = f;
                break;
            }
        // Files are listed with the use's own pattern, so a metafile use is checked word by word
        // as well.
        for (const QString& file : m_paths.list(ContentTree::chapterFile(u.folder, QString()), u.pattern)) {
            const QString word = ChapterContent::word(file);
            bool found = false;
            for (const QString& f : u.counterparts)
                found = found || m_paths.exists(ContentTree::chapterFile(f, word + QStringLiteral(".bmp")));
            if (found) continue;
            if (spare.isEmpty()) {
                m_problems << QStringLiteral("%1: no counterpart for %2").arg(u.folder, word);
                continue;
            }
            const SampleWords::Item* item = itemFor(c, word);
            const Style own = c.data ? c.data->style : Style::Object;
            // The counterpart shows the other form: a Part chapter gets Symbol pictures and every
            // other chapter gets Part pictures.
            saveImage(ContentTree::chapterFile(spare, word + QStringLiteral(".bmp")),
                      Drawing::item(word, item ? item->glyph : Glyph::Auto,
                                    own == Style::Part ? Style::Symbol : Style::Part),
                      "BMP");
        }
    }
}

void SampleTree::writeExtras() {
    for (const ChapterFolder& c : m_chapters) {
        if (!c.data || c.data->extras.isEmpty()) continue;
        // DragIt looks for an item's information file in a folder of its own choosing.
        QString infoFolder = c.folder;
        // The first DragIt use with the same key decides; without one, the chapter folder itself
        // holds the information files.
        for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
            if (u.screen != Screen::DragIt || SampleWords::key(u.folder) != SampleWords::key(c.folder))
                continue;
            const Catalogue::Subject* s = Catalogue::subject(u.vakIndex);
            // For subject 1 the folder is named after the reading board whose caption equals the
            // use's text; when several match, the last one wins.
            if (u.vakIndex == 1) {
                for (const Catalogue::ReadingBoard& b : Catalogue::readingBoards())
                    if (b.caption == u.text)
                        infoFolder = s->name + QLatin1Char('\\') + b.name + QLatin1Char('\\');
            } else if (u.text == QLatin1String("F = m x a")) {
                infoFolder = QStringLiteral("Nask\\F = m x a\\");
            } else if (u.vakIndex == 3) {
                infoFolder = QStringLiteral("Elektro\\") + u.text + QLatin1Char('\\');
            } else if (u.vakIndex != 4) {
                // Subject 4 keeps the chapter folder; the remaining subjects use the subject name
                // followed by the use's text.
                infoFolder = s->name + QLatin1Char('\\') + u.text + QLatin1Char('\\');
            }
            break;
        }
        const Style style = c.data->style;
        for (const SampleWords::Extra& e : c.data->extras) {
            const SampleWords::Item* item = itemFor(c, e.word);
            const Glyph glyph = item ? item->glyph : Glyph::Auto;
            // An info file is written only when there is text or a source. Each line becomes a
            // one-field record, and the source follows as a "Bron: " line.
            if (!e.info.isEmpty() || !e.source.isEmpty()) {
                QStringList lines;
                for (const QString& l : e.info)
                    lines << recordLine({l}, false);
                if (!e.source.isEmpty()) lines << QStringLiteral("Bron: ") + e.source;
                save(ContentTree::chapterFile(infoFolder, e.word + QStringLiteral(".txt")), textFile(lines));
            }
            // Enlargements go beside the item pictures as JPEG.
            if (e.enlargement)
                saveImage(ContentTree::chapterFile(c.folder, e.word + QStringLiteral(".jpg")),
                          Drawing::enlargement(e.word, glyph, style), "JPG");
            if (e.frames > 0) {
                // Animations live in an Animatie subfolder: the pressed picture under the word
                // itself, then frames numbered from 02. E.g. three frames give "Lamp 02.BMP" to
                // "Lamp 04.BMP".
                const QString anim = c.folder + QStringLiteral("Animatie\\");
                saveImage(ContentTree::chapterFile(anim, e.word + QStringLiteral(".BMP")),
                          Drawing::pressed(e.word, glyph, style), "BMP");
                for (int k = 2; k <= e.frames + 1; ++k)
                    saveImage(
                        ContentTree::chapterFile(
                            anim, QStringLiteral("%1 %2.BMP").arg(e.word).arg(k, 2, 10, QLatin1Char('0'))),
                        Drawing::animationFrame(e.word, glyph, style, k), "BMP");
            }
        }
    }
}

void SampleTree::writeFixedFiles() {
    // Only missing files are generated, so files already in the tree are kept.
    for (const QString& relative : ContentTree::fixedFiles())
        if (!m_paths.exists(relative)) writeFixedFile(relative);
    // One piece more than the games start with, so the music lists have a choice.
    if (!m_paths.exists(QStringLiteral("\\Geluiden\\MIDI\\Rustig.mid")))
        save(QStringLiteral("\\Geluiden\\MIDI\\Rustig.mid"),
             Midi::song(73, 80, {N(72, 4), N(67, 4), N(64, 4), N(67, 4), N(69, 6), N(67, 2), N(64, 8)}));
}

void SampleTree::writeFixedFile(const QString& relative) {
    // The picture or sound is chosen by extension first, then by folder, then by name. In lower,
    // forward slashes become backslashes so the folder tests match either separator.
    const QString name = baseName(relative);
    const QString word = stem(name);
    const QString lower = relative.toLower().replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString ext = QFileInfo(name).suffix().toLower();

    if (ext == QLatin1String("wav")) {
        writeEffectSound(relative);
    } else if (ext == QLatin1String("mid")) {
        QList<Midi::Note> tune;
        int program = 0, bpm = 120;
        // Names compare case-insensitively; any name other than Game or Growpain gets the third
        // tune.
        if (word.compare(QLatin1String("Game"), Qt::CaseInsensitive) == 0) {
            program = 80;
            bpm = 150;
            tune = {N(60, 2), N(64, 2), N(67, 2), N(72, 2), N(67, 2), N(64, 2), N(65, 4), N(69, 4), N(67, 8)};
        } else if (word.compare(QLatin1String("Growpain"), Qt::CaseInsensitive) == 0) {
            bpm = 100;
            tune = {N(57, 4), N(60, 4), N(64, 4), N(62, 2), N(60, 2), N(59, 4), N(55, 4), N(57, 8)};
        } else {
            program = 48;
            bpm = 90;
            tune = {N(67, 4), N(72, 4), N(71, 2), N(69, 2), N(67, 4), N(65, 4), N(64, 4), N(62, 4), N(60, 8)};
        }
        save(relative, Midi::song(program, bpm, tune));
    } else if (ext == QLatin1String("ico")) {
        // " groen" is six characters, so "Start groen" gives the text "Start" drawn green.
        const bool green = word.endsWith(QLatin1String(" groen"));
        saveImage(relative, Drawing::icon(green ? word.chopped(6) : word, green), "ICO");
    } else if (ext == QLatin1String("gif")) {
        // The last character of the stem is the frame-set number, e.g. "Ster3" gives 3; a
        // non-digit gives 0.
        save(relative, Gif::animated(Drawing::gifFrames(word.right(1).toInt()), 12));
    } else if (ext == QLatin1String("jpg")) {
        saveImage(relative, Drawing::timerBar(word.contains(QLatin1String("Fout"))), "JPG");
    } else if (lower.contains(QLatin1String("\\algemeen\\"))) {
        QString subjectName;
        // Each subject's picture file name is compared case-insensitively; the last match wins.
        for (const Catalogue::Subject& s : Catalogue::subjects())
            if (s.picture.compare(name, Qt::CaseInsensitive) == 0) subjectName = s.name;
        if (!subjectName.isEmpty())
            saveImage(relative, Drawing::subject(subjectName), "BMP");
        else if (word.startsWith(QLatin1String("Bril_")))
            saveImage(relative, Drawing::goggles(word.endsWith(QLatin1String("Links"))), "BMP");
        else
            saveImage(relative, Drawing::item(word, glyphForQuantity(word), Style::Object), "BMP");
    } else if (lower.contains(QLatin1String("\\directx\\narrator\\"))) {
        saveImage(relative, Drawing::portrait(word), "BMP");
    } else if (word.startsWith(QLatin1String("Bgrnd "))) {
        // "Bgrnd " is six characters, so "Bgrnd 4" draws background 4.
        saveImage(relative, Drawing::background(word.mid(6).toInt()), "BMP");
    } else if (word == QLatin1String("Logo game")) {
        saveImage(relative, Drawing::gameLogo(), "BMP");
    } else if (word == QLatin1String("Bom")) {
        saveImage(relative, Drawing::bomb(), "BMP");
    } else if (word == QLatin1String("Box00")) {
        saveImage(relative, Drawing::glove(0, 0), "BMP");
    } else if (word.startsWith(QLatin1String("BoksHandSchoen"))) {
        // "BoksHandSchoen" is fourteen characters, and three digits select series 1. E.g.
        // "BoksHandSchoen105" gives glove(105, 1), while "BoksHandSchoen07" gives glove(7, 0).
        const QString digits = word.mid(14);
        saveImage(relative, Drawing::glove(digits.toInt(), digits.size() == 3 ? 1 : 0), "BMP");
    } else {
        // Any name not matched above becomes an object picture whose glyph is chosen from the
        // word.
        saveImage(relative, Drawing::item(word, Glyph::Auto, Style::Object), "BMP");
    }
}

void SampleTree::writeEffectSound(const QString& relative) {
    struct Phrase {
        const char* file;
        const char* text;
        const char* language;
    };
    // Stems that name a phrase are spoken in the given language instead of synthesised; matching
    // ignores case.
    static const Phrase phrases[] = {{"Help!", "Help!", "en"},
                                     {"I Need Help 02", "I need help!", "en"},
                                     {"auf wiedersehen", "Auf Wiedersehen!", "de"},
                                     {"goodBye", "Goodbye!", "en"},
                                     {"doei", "Doei!", "nl"},
                                     {"WellDone", "Well done!", "en"},
                                     {"gut gemacht", "Gut gemacht!", "de"},
                                     {"game over", "Game over", "en"},
                                     {"spiel beendet", "Spiel beendet", "de"},
                                     {"Goed 01", "Goed zo!", "nl"},
                                     {"Goed 02", "Prima!", "nl"},
                                     {"Goed 03", "Super!", "nl"},
                                     {"Goed 04", "Knap gedaan!", "nl"},
                                     {"Goed 05", "Top!", "nl"},
                                     {"Goed 06", "Mooi zo!", "nl"},
                                     {"Goed 07", "Uitstekend!", "nl"},
                                     {"Goed 08", "Fantastisch!", "nl"},
                                     {"Goed 09", "Geweldig!", "nl"}};
    // Only the stem counts, so the folder the sound sits in does not matter.
    const QString word = stem(baseName(relative));
    for (const Phrase& p : phrases)
        if (word.compare(QLatin1String(p.file), Qt::CaseInsensitive) == 0) {
            say(relative, QString::fromUtf8(p.text), QString::fromLatin1(p.language));
            return;
        }

    const QString w = word.toLower();
    // The tests run in order on the lower-cased stem. Prefix tests catch numbered variants such as
    // "fout 02", and "laser gemist" is matched exactly apart from "laser". Unmatched names get
    // Speech::placeholder.
    Wav::Sound s;
    if (w.startsWith(QLatin1String("click")))
        s = Wav::noise(25, 0.5, 3);
    else if (w == QLatin1String("laser"))
        s = Wav::tone(1800, 300, 220, 0.4, true);
    else if (w == QLatin1String("laser gemist"))
        s = Wav::tone(600, 150, 300, 0.4, true);
    else if (w.startsWith(QLatin1String("fout")))
        s = Wav::tone(200, 170, 250, 0.5, true);
    else if (w == QLatin1String("ok"))
        s = Wav::join({Wav::tone(660, 660, 100), Wav::tone(880, 880, 130)});
    else if (w == QLatin1String("vuurwerk"))
        s = Wav::join({Wav::tone(400, 1600, 200, 0.3), Wav::noise(300, 0.6, 7), Wav::noise(150, 0.4, 9)});
    else if (w == QLatin1String("war"))
        s = Wav::tone(90, 60, 400, 0.6, true);
    else if (w.startsWith(QLatin1String("menu")))
        s = Wav::join({Wav::tone(523, 523, 90), Wav::tone(659, 659, 90), Wav::tone(784, 784, 140)});
    else if (w == QLatin1String("startboxen"))
        s = Wav::join({Wav::tone(880, 870, 120), Wav::silence(40), Wav::tone(880, 870, 120), Wav::silence(40),
                       Wav::tone(1175, 1160, 200)});
    else if (w.startsWith(QLatin1String("looking out")))
        s = Wav::join({Wav::tone(392, 392, 100), Wav::tone(440, 440, 100), Wav::tone(494, 494, 100),
                       Wav::tone(523, 523, 200), Wav::tone(494, 494, 100), Wav::tone(523, 523, 250)});
    else
        s = Speech::placeholder(word);
    // Spoken phrases returned earlier and are written through the speech queue; only synthesised
    // sounds reach this save.
    save(relative, Wav::encode(s));
}

void SampleTree::writeVoices() {
    // Every item word of every chapter folder in the default voice set; the names in
    // the word list too for the subjects whose games speak those.
    for (const ChapterFolder& c : m_chapters) {
        // Chapters without data are spoken in Dutch.
        const QString language = c.data ? c.data->language : QStringLiteral("nl");
        // The word list's texts get a voice where a game speaks them: DragIt's Elektro
        // and Metaal names (a right drop speaks the name), among others.
        const bool fieldsSpoken = c.subjects.contains(2) || c.subjects.contains(3) ||
                                  c.subjects.contains(7) || c.subjects.contains(11);
        // In a reading-board folder each bitmap's word is spoken under the board's voice path, and
        // the chapter then skips the ordinary word voices.
        bool board = false;
        for (const Catalogue::ReadingBoard& b : Catalogue::readingBoards())
            if (SampleWords::key(b.folder) == SampleWords::key(c.folder)) {
                board = true;
                for (const QString& file :
                     m_paths.list(ContentTree::chapterFile(c.folder, QString()), QStringLiteral("*.bmp")))
                    say(ContentTree::readingBoardVoice(b.name, ChapterContent::word(file)),
                        ChapterContent::word(file), QStringLiteral("nl"));
            }
        if (board) continue;
        for (const QString& file :
             m_paths.list(ContentTree::chapterFile(c.folder, QString()), QStringLiteral("*.bmp"))) {
            const QString word = ChapterContent::word(file);
            // Ordinary word voices use the chapter's language under kVoice.
            say(ContentTree::wordVoice(c.folder, kVoice, word), word, language);
            const SampleWords::Item* item = itemFor(c, word);
            // The field is spoken as well only when the subjects speak fields, the field can name
            // a file, and it differs from the word apart from case.
            if (fieldsSpoken && item && fileSafe(item->field) &&
                item->field.compare(word, Qt::CaseInsensitive) != 0)
                say(ContentTree::wordVoice(c.folder, kVoice, item->field), item->field, QStringLiteral("nl"));
            if (c.data && c.data->recognition) {
                // The tone depends only on the lower-cased word. f runs from 300 to 1020 Hz in
                // steps of 90, e.g. h % 9 = 2 gives 480 Hz rising to 720, then falling to 384.
                const uint h = qHash(word.toLower());
                const double f = 300 + (h % 9) * 90;
                save(ContentTree::recognitionSound(c.folder, word),
                     Wav::encode(Wav::join(
                         {Wav::tone(f, f * 1.5, 120, 0.4), Wav::tone(f * 1.5, f * 0.8, 160, 0.35)})));
            }
        }
    }

    // The drills' confirmations and letters, and every voice set's sample sentence.
    const QString sample = ContentTree::voiceSample(kVoice);
    // Each drill voice file says its own stem; the sample sentence is skipped because the loop
    // below writes it.
    for (const QString& relative : ContentTree::voiceFiles(kVoice))
        if (relative != sample) say(relative, stem(baseName(relative)), QStringLiteral("nl"));
    const QStringList voices = ContentTree::defaultVoiceNames();
    // Voice i is spoken at pitch 20 + 10i, so the default voices sound different from one another.
    for (int i = 0; i < voices.size(); ++i)
        say(ContentTree::voiceSample(voices[i]), QStringLiteral("Wat is er, joh?"), QStringLiteral("nl"),
            20 + i * 10);
}
