/*
 * Runs the sample-tree tool once in initTestCase to fill a TestProgram folder, then checks the
 * tree through Platform::content(). The checks cover fixed folders and files, file formats (WAV,
 * MIDI, images, metafiles), chapter folders for each catalogue folder use, and word lists and
 * voices. They also cover DragIt's extras and show that a second run leaves the same file list.
 * m_program and m_run are filled by initTestCase, which QtTest runs before any data function or
 * test. m_program keeps the folder alive for all the slots. Paths are written with backslashes and
 * resolved through Platform::content().
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "ToolRun.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "platform/MidiCheck.h"
#include "platform/Platform.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <memory>

using Catalogue::Screen;

namespace {
using Run = ToolRun;

// Shadows the global runTool with the tool fixed to the compile-time OVANTA_SAMPLE_TOOL, so calls
// here pass only arguments.
Run runTool(const QStringList& args) {
    return ::runTool(QStringLiteral(OVANTA_SAMPLE_TOOL), args);
}

// An unopenable or missing file comes back as an empty array, so one emptiness check covers both
// absence and empty content.
QByteArray readAll(const QString& relative) {
    QFile f(Platform::content().resolve(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Test-row names: screen name, vakIndex, then the use's text in quotes.
QString useName(const Catalogue::FolderUse& u) {
    return QStringLiteral("%1 %2 \"%3\"").arg(screenName(u.screen)).arg(u.vakIndex).arg(u.text);
}

// Paths relative to root, lower-cased and sorted, so two runs compare regardless of iteration
// order or case. For example, root "/p" with "/p/Geluiden/A.wav" gives "/geluiden/a.wav".
QStringList allFiles(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(root.size()).toLower();
    out.sort();
    return out;
}

// A metafile that a player can walk: placeable header with its checksum, a header
// whose size is the file's, and records of the kinds the sample writes, up to the end
// record that closes the file.
QString metafileProblem(const QByteArray& wmf) {
    // Reads a little-endian 16-bit value at a byte offset; the size checks below keep every offset
    // inside the array.
    auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(wmf.constData() + at); };
    // At least a 22-byte placeable header and an 18-byte header are needed, and the first 32-bit
    // word must be the placeable key.
    if (wmf.size() < 22 + 18 || qFromLittleEndian<quint32>(wmf.constData()) != 0x9AC6CDD7u)
        return "no placeable header";
    // The checksum is the XOR of the first ten 16-bit words (bytes 0 to 19), compared with the
    // word at byte 20.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= word(2 * i);
    if (sum != word(20)) return "wrong checksum";
    const qsizetype start = 22;
    // File size in 16-bit words, split into low and high halves; it must equal the bytes after the
    // placeable header divided by two.
    const quint32 total = quint32(word(start + 6)) | (quint32(word(start + 8)) << 16);
    // The header's first word must be 1 and its second 9; 9 words are the 18 bytes the record walk
    // skips.
    if (word(start) != 1 || word(start + 2) != 9 || qsizetype(total) * 2 != wmf.size() - start)
        return "header does not match the file";
    static const QList<quint16> known = {0x020B, 0x020C, 0x0102, 0x02FA, 0x02FC, 0x012D,
                                         0x01F0, 0x041B, 0x0418, 0x0325, 0x0000};
    // Each record is a 32-bit size in words, then a 16-bit function; the loop stops when fewer
    // than 6 bytes remain.
    qsizetype pos = start + 18;
    while (pos + 6 <= wmf.size()) {
        const quint32 size = quint32(word(pos)) | (quint32(word(pos + 2)) << 16);
        const quint16 function = word(pos + 4);
        if (!known.contains(function)) return QStringLiteral("unexpected record %1").arg(function, 4, 16);
        // A size under 3 words cannot cover the record's own 6 bytes, and a size of 0 would never
        // move pos.
        if (size < 3) return "record too small";
        pos += qsizetype(size) * 2;
        // Function 0 ends the walk and must end the file exactly. For example, a 46-byte file has
        // total 12; its end record at 40 with size 3 gives pos 46, which is valid.
        if (function == 0) return pos == wmf.size() ? QString() : QStringLiteral("data after the end record");
    }
    return "no end record";
}
} // namespace

class TestSampleTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void badCommandLineIsRefused_data();
    void badCommandLineIsRefused();
    void fixedFoldersAndFilesExist();
    void fixedFilesAreWhatTheirNamesSay();
    void musicPlaysAsWritten();
    void chapterFolders_data();
    void chapterFolders();
    void counterpartsHaveTheSameNames();
    void defaultVoiceSetSpeaksEveryItem();
    void wordListsAreWindows1252();
    void someItemsHaveExtrasForDragIt();
    void dragItFindsItsFilesByTheNames();
    void runningAgainKeepsOneTree();

private:
    std::unique_ptr<TestProgram> m_program;
    Run m_run;
};

void TestSampleTree::initTestCase() {
    m_program = std::make_unique<TestProgram>();
    // --no-speech makes the tool report "voices as tones", and standard error must carry none of
    // the tool's own "ovanta-sample:" lines.
    m_run = runTool({m_program->folder(), QStringLiteral("--no-speech")});
    QVERIFY2(m_run.exitCode == 0, qPrintable(m_run.err));
    QVERIFY2(!m_run.err.contains(QLatin1String("ovanta-sample:")), qPrintable(m_run.err));
    QVERIFY(m_run.out.contains(QLatin1String("voices as tones")));
}

// Rows use m_program, which initTestCase has already filled before this data function runs.
void TestSampleTree::badCommandLineIsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addRow("no folder") << QStringList{};
    QTest::addRow("only the option") << QStringList{"--no-speech"};
    QTest::addRow("unknown option") << QStringList{m_program->folder(), "--fast"};
    QTest::addRow("two folders") << QStringList{m_program->folder(), m_program->folder()};
}

void TestSampleTree::badCommandLineIsRefused() {
    QFETCH(QStringList, args);
    const Run r = runTool(args);
    // Every bad command line exits 2 and prints usage.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains(QLatin1String("usage")));
}

void TestSampleTree::fixedFoldersAndFilesExist() {
    for (const QString& folder : ContentTree::fixedFolders())
        QVERIFY2(Platform::content().isFolder(folder), qPrintable(folder));
    QStringList files = ContentTree::fixedFiles();
    // Each default voice needs a sample and a portrait, and the Narrator needs its voice files
    // too.
    for (const QString& stem : ContentTree::defaultVoiceNames())
        files << ContentTree::voiceSample(stem) << ContentTree::voicePortrait(stem);
    files << ContentTree::voiceFiles(QStringLiteral("Narrator"));
    for (const QString& file : files) {
        QVERIFY2(Platform::content().exists(file), qPrintable(file));
        QVERIFY2(!readAll(file).isEmpty(), qPrintable(file));
    }
    // More than three MIDI pieces, the same bound as at least four further down.
    QVERIFY(Platform::content().list("\\Geluiden\\MIDI\\", "*.mid").size() > 3);
}

void TestSampleTree::fixedFilesAreWhatTheirNamesSay() {
    for (const QString& file : ContentTree::fixedFiles()) {
        const QByteArray bytes = readAll(file);
        const QString ext = file.section(QLatin1Char('.'), -1).toLower();
        if (ext == QLatin1String("wav")) {
            // A WAV must start with RIFF and carry WAVE at byte 8.
            QVERIFY2(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE", qPrintable(file));
            // Short sounds: well under a second at 11025 samples of two bytes.
            QVERIFY2(bytes.size() < 11025 * 2, qPrintable(file));
        } else if (ext == QLatin1String("mid")) {
            // A MIDI header chunk takes 14 bytes, so the first track starts at 14. Its big-endian
            // length at 18 must cover all 22 bytes before it and the rest of the file, so there is
            // exactly one track. That track must end with the end-of-track meta event.
            QVERIFY2(bytes.startsWith("MThd") && bytes.mid(14, 4) == "MTrk", qPrintable(file));
            QCOMPARE(qsizetype(qFromBigEndian<quint32>(bytes.constData() + 18)), bytes.size() - 22);
            QVERIFY(bytes.endsWith(QByteArray("\xFF\x2F\x00", 3)));
        } else {
            // Any other extension must decode as an image.
            QImageReader reader(Platform::content().resolve(file));
            QVERIFY2(reader.canRead(), qPrintable(file));
            QVERIFY2(!reader.read().isNull(), qPrintable(file));
            if (ext == QLatin1String("gif")) {
                // A second reader is used because the first has already read an image; a GIF must
                // also be animated with more than one frame.
                QImageReader gif(Platform::content().resolve(file));
                QVERIFY2(gif.supportsAnimation() && gif.imageCount() > 1, qPrintable(file));
            }
        }
    }
}

void TestSampleTree::musicPlaysAsWritten() {
    // Every piece the music lists offer reaches the synthesizer as it is.
    const QStringList pieces =
        Platform::content().list(QStringLiteral("\\Geluiden\\MIDI\\"), QStringLiteral("*.mid"));
    QVERIFY(pieces.size() >= 4);
    for (const QString& piece : pieces) {
        const QByteArray bytes = readAll(QStringLiteral("\\Geluiden\\MIDI\\") + piece);
        // MidiCheck::walk must refuse nothing and hand back the bytes unchanged.
        const MidiCheck::Walk w = MidiCheck::walk(bytes);
        QVERIFY2(w.refusal == MidiCheck::Refusal::None, qPrintable(piece));
        QCOMPARE(w.midi, bytes);
    }
}

void TestSampleTree::chapterFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("limit");
    // One row per catalogue folder use, with that screen's fields per item and item limit.
    for (const Catalogue::FolderUse& u : Catalogue::folderUses())
        QTest::addRow("%s", qPrintable(useName(u)))
            << u.folder << u.pattern << Catalogue::fieldsPerItem(u.screen, u.vakIndex)
            << Catalogue::itemLimit(u.screen);
}

void TestSampleTree::chapterFolders() {
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(int, fields);
    QFETCH(int, limit);
    const QStringList items = ChapterContent::items(folder, pattern, 0);
    // Between four and eight items, and never more than the screen's own limit.
    QVERIFY2(items.size() >= 4 && items.size() <= 8, qPrintable(items.join(", ")));
    QVERIFY(items.size() <= limit);

    for (const QString& item : items) {
        const QString path = ContentTree::chapterFile(folder, item);
        // Metafile items are checked by metafileProblem instead of being decoded as pixels.
        if (pattern == QLatin1String("*.wmf")) {
            const QString problem = metafileProblem(readAll(path));
            QVERIFY2(problem.isEmpty(), qPrintable(item + ": " + problem));
            continue;
        }
        const QImage img(Platform::content().resolve(path));
        QVERIFY2(!img.isNull(), qPrintable(item));
        // The sprite fields key out black: the background is black, the drawing is not.
        QCOMPARE(img.pixel(0, 0) & 0xFFFFFF, 0u);
        QCOMPARE(img.pixel(img.width() - 1, 0) & 0xFFFFFF, 0u);
        // Every second pixel in both directions is sampled until one with gray above 100 shows
        // that there is a drawing.
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; y += 2)
            for (int x = 0; x < img.width() && !drawn; x += 2)
                drawn = qGray(img.pixel(x, y)) > 100;
        QVERIFY2(drawn, qPrintable(item));
    }

    if (fields == 0) return; // this screen does not read the word list
    TextFields all =
        TextFields::fromFile(Platform::content().resolve(ContentTree::chapterFile(folder, "Nederlands.txt")));
    int count = 0;
    // Counts every field in Nederlands.txt. For example, 6 items with 2 fields each need at least
    // 12.
    while (!all.atEnd()) {
        all.next();
        ++count;
    }
    QVERIFY2(count >= items.size() * fields, qPrintable(QStringLiteral("%1 fields").arg(count)));
    // wordList returns one record per item, and the loop below indexes items with the record
    // number.
    const QList<QStringList> records = ChapterContent::wordList(folder, int(items.size()), fields);
    for (int i = 0; i < records.size(); ++i) {
        for (const QString& f : records[i])
            QVERIFY2(!f.isEmpty(), qPrintable(items[i]));
        // A reading board shows the picture its record names.
        if (fields == 2)
            QVERIFY2(Platform::content().exists(ContentTree::chapterFile(folder, records[i][1] + ".BMP")),
                     qPrintable(records[i][1]));
    }
}

// Each item of a use with counterparts must have a .bmp of its word in at least one counterpart
// folder. checked > 0 makes sure that some use actually has counterparts.
void TestSampleTree::counterpartsHaveTheSameNames() {
    int checked = 0;
    for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
        for (const QString& item : ChapterContent::items(u.folder, u.pattern, 0)) {
            if (u.counterparts.isEmpty()) continue;
            bool found = false;
            for (const QString& f : u.counterparts)
                found = found || Platform::content().exists(
                                     ContentTree::chapterFile(f, ChapterContent::word(item) + ".bmp"));
            QVERIFY2(found, qPrintable(useName(u) + ": " + item));
            ++checked;
        }
    }
    QVERIFY(checked > 0);
}

// Reading boards are spoken by the second field of each record; every other use is spoken per item
// word by the Narrator voice.
void TestSampleTree::defaultVoiceSetSpeaksEveryItem() {
    QStringList boardFolders;
    for (const Catalogue::ReadingBoard& b : Catalogue::readingBoards()) {
        boardFolders << b.folder;
        const QStringList items = ChapterContent::items(b.folder, "*.bmp", 0);
        for (const QStringList& r : ChapterContent::wordList(b.folder, int(items.size()), 2))
            QVERIFY2(Platform::content().exists(ContentTree::readingBoardVoice(b.name, r[1])),
                     qPrintable(r[1]));
    }
    for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
        // Folders that belong to a reading board were already checked through their records.
        if (boardFolders.contains(u.folder)) continue;
        for (const QString& item : ChapterContent::items(u.folder, u.pattern, 0)) {
            const QString voice = ContentTree::wordVoice(u.folder, "Narrator", ChapterContent::word(item));
            QVERIFY2(Platform::content().exists(voice), qPrintable(voice));
        }
    }
    for (const QString& stem : ContentTree::defaultVoiceNames())
        QVERIFY(readAll(ContentTree::voiceSample(stem)).startsWith("RIFF"));
}

void TestSampleTree::wordListsAreWindows1252() {
    const QByteArray list = readAll(ContentTree::chapterFile("Elektro\\U = I x R\\", "Nederlands.txt"));
    // The accented letter must be stored as one byte, not in its two-byte UTF-8 form, and lines
    // must end with CRLF.
    QVERIFY(list.contains("amp\xe8re"));
    QVERIFY(!list.contains("amp\xc3\xa8re"));
    QVERIFY(list.contains("\r\n"));
    // The word list pairs with the German words whatever the case of the folder name.
    const QString folder = *Catalogue::folder(Screen::GotIt, 5, "Kapitel 10 blz 22 Wieso Aufräumen");
    QCOMPARE(ChapterContent::items(folder, "*.bmp", 0).size(), 5);
}

void TestSampleTree::someItemsHaveExtrasForDragIt() {
    // Totals across all DragIt uses. Animation frames are named word plus a space and two
    // characters, and an enlargement is the word as .jpg.
    int infos = 0, animations = 0, enlargements = 0;
    for (const Catalogue::FolderUse& u : Catalogue::folderUses()) {
        if (u.screen != Screen::DragIt) continue;
        for (const QString& item : ChapterContent::items(u.folder, "*.bmp", 0)) {
            const QString word = ChapterContent::word(item);
            animations += Platform::content()
                              .list(ContentTree::chapterFile(u.folder, "Animatie\\"), word + " ??.BMP")
                              .size();
            enlargements +=
                Platform::content().exists(ContentTree::chapterFile(u.folder, word + ".jpg")) ? 1 : 0;
        }
    }
    QDirIterator it(Platform::content().resolve("\\Afbeeldingen\\DirectX\\"), {"*.txt"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().compare(QLatin1String("Nederlands.txt"), Qt::CaseInsensitive) == 0) continue;
        TextFields f = TextFields::fromFile(path);
        bool source = false;
        while (!f.atEnd())
            source = source || f.next().startsWith(QLatin1String("Bron: https://"));
        QVERIFY2(source, qPrintable(path));
        ++infos;
    }
    QVERIFY(infos >= 3);
    QVERIFY(animations >= 2);
    QVERIFY(enlargements >= 1);
    // DragIt looks for these in folders of their own.
    QVERIFY(Platform::content().exists("\\Afbeeldingen\\DirectX\\Nask\\F = m x a\\Kracht.txt"));
    QVERIFY(Platform::content().exists("\\Afbeeldingen\\DirectX\\Duits\\Zomaar Wat\\Hund.txt"));
}

void TestSampleTree::dragItFindsItsFilesByTheNames() {
    // Metaal's items are looked up by the name the pupil drags: its own picture, its
    // pressed picture and its counterpart.
    for (const char* text : {"Lasnaden", "Symbolen lasnaden"}) {
        // The chapter must exist; the first field of each record names the picture and its
        // counterpart.
        const auto c = Catalogue::chapter(Screen::DragIt, 7, QString::fromUtf8(text));
        QVERIFY(c);
        const QStringList items = ChapterContent::items(c->folder, c->pattern, 0);
        for (const QStringList& r : ChapterContent::wordList(c->folder, int(items.size()), 1)) {
            QVERIFY2(Platform::content().exists(ContentTree::chapterFile(c->folder, r[0] + ".BMP")),
                     qPrintable(r[0]));
            bool counterpart = false;
            for (const QString& f : c->counterparts)
                counterpart =
                    counterpart || Platform::content().exists(ContentTree::chapterFile(f, r[0] + ".BMP"));
            QVERIFY2(counterpart, qPrintable(r[0]));
        }
    }
    // A right drop and a press in the formula chapters speak the name.
    for (const char* text : {"U = I x R", "P = U x I"}) {
        const auto c = Catalogue::chapter(Screen::DragIt, 3, QString::fromUtf8(text));
        const QStringList items = ChapterContent::items(c->folder, c->pattern, 0);
        for (const QStringList& r : ChapterContent::wordList(c->folder, int(items.size()), 1))
            QVERIFY2(Platform::content().exists(ContentTree::wordVoice(c->folder, "Narrator", r[0])),
                     qPrintable(r[0]));
    }
    // An item with an information file and frames in each group of the window's rules.
    for (const char* file :
         {"Elektro\\Symbolen Stroomkring\\Lampje.txt", "Pneumatiek\\Symbolen 01\\Cilinder.txt",
          "Pneumatiek\\Onderdelen Basis\\Ventiel.txt", "Technologie\\TN Elek. Symbolen I\\Zoemer.txt",
          "Metaal\\Lasnaden\\V-naad.txt", "Engels\\Digischool\\Wild Animals I\\lion.txt"}) {
        const QString info = QStringLiteral("\\Afbeeldingen\\DirectX\\") + QString::fromUtf8(file);
        QVERIFY2(Platform::content().exists(info), file);
        const QString folder = info.left(info.lastIndexOf(QLatin1Char('\\')) + 1);
        const QString word = info.mid(folder.size()).chopped(4);
        QVERIFY2(!Platform::content().list(folder + "Animatie\\", word + " ??.BMP").isEmpty(), file);
    }
}

void TestSampleTree::runningAgainKeepsOneTree() {
    // The lower-cased, sorted list before the second run must equal the one after, so a rerun adds
    // no file, not even one whose name differs only in case.
    const QStringList before = allFiles(m_program->folder());
    const Run again = runTool({m_program->folder(), QStringLiteral("--no-speech")});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(allFiles(m_program->folder()), before);
    // Names that differ only in case stay one file.
    QCOMPARE(Platform::content().list("\\Geluiden\\", "welldone.wav").size(), 1);
}

// The Q_OBJECT class is declared in this .cpp, so its moc output is included below.
OVANTA_TEST_MAIN(TestSampleTree)
#include "test_sampletree.moc"
