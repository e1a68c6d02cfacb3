/*
 * Builds program-relative paths in the content tree by joining fixed roots, an OnderdelenMap and a
 * file name, adding no separator of its own, so every folder passed in must already end in a
 * backslash. Catalogue supplies the subject pictures. The drill and switcher tables here are built
 * once and feed both the path helpers and the file lists. fixedFolders and fixedFiles list what
 * exists for any chapter, and voiceFiles adds each voice set's files by running the drill helpers
 * over every row of every drill.
 */
#include "frame/catalogue/ContentTree.h"

#include "frame/catalogue/Catalogue.h"

namespace ContentTree {
namespace {
// Both roots begin and end with a backslash, so a root, then an OnderdelenMap such as "Nask\F = m
// x a\", then a file name already form a full path.
const QString kPictures = QStringLiteral("\\Afbeeldingen\\DirectX\\");
const QString kVoices = QStringLiteral("\\Geluiden\\Stemmen\\");

// Prepends folder to each name as it is, adding no separator; an empty names list gives an empty
// list.
QStringList prefixed(const QString& folder, const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << folder + n;
    return out;
}
} // namespace

// With an empty file, as ChapterContent::items passes it, the result is the chapter folder itself,
// ending in a backslash.
QString chapterFile(const QString& onderdelenMap, const QString& file) {
    return kPictures + onderdelenMap + file;
}

// Map "Nask\F = m x a\", stem "Narrator" and word "F is kracht" give "\Geluiden\Stemmen\Nask\F = m
// x a\Narrator\F is kracht.wav"; the backslash after the stem is added here, the one after the map
// must come with it.
QString wordVoice(const QString& onderdelenMap, const QString& stemNaam, const QString& word) {
    return kVoices + onderdelenMap + stemNaam + QLatin1Char('\\') + word + QStringLiteral(".wav");
}

// The Herkenning folder takes the place of the voice set, so an item's recognition sound is the
// same whichever stem is chosen.
QString recognitionSound(const QString& onderdelenMap, const QString& word) {
    return kVoices + onderdelenMap + QStringLiteral("Herkenning\\") + word + QStringLiteral(".wav");
}

QString voiceSample(const QString& stemNaam) {
    return kVoices + QStringLiteral("Algemeen\\") + stemNaam + QStringLiteral("\\Wat is er Joh.wav");
}

// Boards are matched by exact, case-sensitive caption. Both known boards sit under "Leesplankje\"
// and always speak with the Narrator set, so no stem is taken.
QString readingBoardVoice(const QString& board, const QString& word) {
    QString folder;
    if (board == QLatin1String("Aap Noot Mies"))
        folder = QStringLiteral("Leesplankje\\Stokoud\\");
    else if (board == QLatin1String("Iconen"))
        folder = QStringLiteral("Leesplankje\\Iconen\\");
    else
        return {};
    // Board "Iconen" with word "x" gives "\Geluiden\Stemmen\Leesplankje\Iconen\Narrator\x.wav".
    return wordVoice(folder, QStringLiteral("Narrator"), word);
}

QString subjectPicture(int vakIndex) {
    const Catalogue::Subject* s = Catalogue::subject(vakIndex);
    // A null subject covers a VakIndex outside 1..11, and an empty picture a subject without one;
    // both give an empty path rather than the bare folder.
    if (!s || s->picture.isEmpty()) return {};
    return QStringLiteral("\\Afbeeldingen\\Algemeen\\") + s->picture;
}

QString voicePortrait(const QString& stemNaam) {
    return kPictures + QStringLiteral("Narrator\\") + stemNaam + ".bmp";
}

// The order is the one-based StemNamen order, so entry 7 must stay "Narrator" to match
// kDefaultVoiceIndex.
QStringList defaultVoiceNames() {
    return {QStringLiteral("Duits"),    QStringLiteral("Zorvaan"),    QStringLiteral("Pelkamo"),
            QStringLiteral("Biologie"), QStringLiteral("Nederlands"), QStringLiteral("Engels"),
            QStringLiteral("Narrator"), QStringLiteral("PIE")};
}

// A function-local static built on first call and returned by reference, so callers may keep the
// reference for the whole run. Drill 2 takes its letter voices from its own voice folder, the
// other two from a Grootheden folder.
const QList<Drill>& drills() {
    static const QList<Drill> all = {
        {QStringLiteral("Nask\\F = m x a\\"),
         QStringLiteral("Nask\\Grootheden\\"),
         {{"F", "kracht", "Kracht"}, {"m", "massa", "Massa"}, {"a", "versnelling", "Versnelling"}}},
        {QStringLiteral("Elektro\\U = I x R\\"),
         QStringLiteral("Elektro\\U = I x R\\"),
         {{"U", "spanning", "U"}, {"I", "stroom", "I"}, {"R", "weerstand", "R"}}},
        {QStringLiteral("Elektro\\P = U x I\\"),
         QStringLiteral("Elektro\\Grootheden\\"),
         {{"P", "vermogen", "Vermogen"}, {"U", "spanning", "Spanning"}, {"I", "stroom", "Stroom"}}},
    };
    return all;
}

QString drillAnswerVoice(const Drill& drill, const QString& stemNaam, int row) {
    // Rows are one-based: row 0, a negative row or one past the last row gives an empty path
    // instead of indexing outside the list.
    if (row < 1 || row > drill.rows.size()) return {};
    const DrillRow& r = drill.rows[row - 1];
    // The file name is letter, " is ", caption, so drill 1 row 1 gives "F is kracht.wav" in the
    // drill's voice folder under the given stem.
    return wordVoice(drill.voiceFolder, stemNaam, r.letter + QStringLiteral(" is ") + r.quantity);
}

// Same one-based check; drill 1 row 1 with stem "Narrator" gives
// "\Geluiden\Stemmen\Nask\Grootheden\Narrator\Kracht.wav".
QString drillLetterVoice(const Drill& drill, const QString& stemNaam, int row) {
    if (row < 1 || row > drill.rows.size()) return {};
    return wordVoice(drill.letterVoiceFolder, stemNaam, drill.rows[row - 1].letterFile);
}

// Each folder is an OnderdelenMap, so the left and right pictures resolve through chapterFile; the
// middle word is shown text, not a file.
const QList<SwitcherFormula>& switcherFormulas() {
    static const QList<SwitcherFormula> all = {
        {QStringLiteral("Nask\\F = m x a\\"),
         {{"F.bmp", "Kracht", "Kracht.bmp"},
          {"m.bmp", "Massa", "Massa.bmp"},
          {"a.bmp", "Versnelling", "Versnelling.bmp"}}},
        {QStringLiteral("Elektro\\U = I x R\\"),
         {{"Spanning.bmp", "Spanning", "Cartoon Spanning.bmp"},
          {"Stroom.bmp", "Stroom", "Cartoon Stroom.bmp"},
          {"Weerstand.bmp", "Weerstand", "Cartoon Weerstand.bmp"}}},
        {QStringLiteral("Elektro\\P = U x I\\"),
         {{"Vermogen.bmp", "Vermogen", "Cartoon Vermogen.bmp"},
          {"Spanning.bmp", "Spanning", "cartoon Spanning.bmp"},
          {"Stroom.bmp", "Stroom", "Cartoon Stroom.bmp"}}},
    };
    return all;
}

// Separators are kept as the callers write them; the Ico folder uses forward slashes to match its
// files in fixedFiles.
QStringList fixedFolders() {
    QStringList out = {QStringLiteral("\\Afbeeldingen\\"),
                       QStringLiteral("\\Afbeeldingen\\Algemeen\\"),
                       QStringLiteral("/Afbeeldingen/Ico/"),
                       QStringLiteral("\\Afbeeldingen\\Ani Gif\\"),
                       kPictures,
                       kPictures + QStringLiteral("Narrator\\"),
                       kPictures + QStringLiteral("Elektro\\Afbeeldingen\\"),
                       kPictures + QStringLiteral("Technologie\\Afbeeldingen\\"),
                       QStringLiteral("\\Geluiden\\"),
                       QStringLiteral("\\Geluiden\\MIDI\\"),
                       kVoices,
                       kVoices + QStringLiteral("Algemeen\\")};
    return out;
}

QStringList fixedFiles() {
    QStringList out = {QStringLiteral("\\Afbeeldingen\\Timer G&E.JPG"),
                       QStringLiteral("\\Afbeeldingen\\Timer G&E Fout.JPG")};

    // Subject pictures come from Catalogue, leaving out subjects that have none, followed by the
    // formula quantity pictures.
    QStringList general;
    for (const Catalogue::Subject& s : Catalogue::subjects())
        if (!s.picture.isEmpty()) general << s.picture;
    general << QStringLiteral("Kracht.bmp") << QStringLiteral("Massa.bmp")
            << QStringLiteral("Versnelling.bmp") << QStringLiteral("Spanning.bmp")
            << QStringLiteral("Stroom.bmp") << QStringLiteral("Weerstand.bmp")
            << QStringLiteral("Vermogen.bmp") << QStringLiteral("Bril_Links.bmp")
            << QStringLiteral("Bril_Rechts.bmp");
    out << prefixed(QStringLiteral("\\Afbeeldingen\\Algemeen\\"), general);

    // The drills write these with forward slashes.
    out << prefixed(QStringLiteral("/Afbeeldingen/Ico/"),
                    {"F.ico", "m.ico", "a.ico", "U.ico", "I.ico", "R.ico", "P.ico", "Kracht.ico", "Massa.ico",
                     "Versnelling.ico", "Spanning.ico", "Stroom.ico", "Weerstand.ico", "Vermogen.ico",
                     "=.ico", "= groen.ico", "x.ico", "x groen.ico"});

    // The literal "0" pads correctly only while n stays below 10: n = 3 gives "Ani 03.GIF".
    for (int n = 1; n <= 3; ++n)
        out << QStringLiteral("\\Afbeeldingen\\Ani Gif\\Ani 0%1.GIF").arg(n);

    QStringList directX;
    for (int n = 1; n <= 6; ++n)
        directX << QStringLiteral("Bgrnd %1.bmp").arg(n);
    directX << QStringLiteral("Logo game.bmp") << QStringLiteral("Bom.bmp") << QStringLiteral("Box00.bmp");
    // GotIt's two glove series: "BoksHandSchoen00".."11" and "BoksHandSchoen000".."011".
    for (int n = 0; n <= 11; ++n)
        directX << QStringLiteral("BoksHandSchoen%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
    // Width 3 with zero fill: n = 11 gives "BoksHandSchoen011.bmp", where the loop above gives
    // "BoksHandSchoen11.bmp".
    for (int n = 0; n <= 11; ++n)
        directX << QStringLiteral("BoksHandSchoen%1.bmp").arg(n, 3, 10, QLatin1Char('0'));
    out << prefixed(kPictures, directX);

    // One portrait for each of the eight default voice sets, under the DirectX Narrator folder.
    for (const QString& stem : defaultVoiceNames())
        out << voicePortrait(stem);

    // Both pictures of each triple, in the formula's chapter folder; the middle word is not a file
    // and is left out.
    for (const SwitcherFormula& f : switcherFormulas())
        for (const SwitcherTriple& t : f.triples)
            out << chapterFile(f.folder, t.left) << chapterFile(f.folder, t.right);

    QStringList sounds = {"Click 01.wav",
                          "Help!.wav",
                          "War.wav",
                          "Menu 01.wav",
                          "auf wiedersehen.wav",
                          "goodBye.wav",
                          "doei.wav",
                          "Ok.wav",
                          "Fout 01.wav",
                          "Fout 02.wav",
                          "WellDone.wav",
                          "gut gemacht.wav",
                          "game over.wav",
                          "spiel beendet.wav",
                          "StartBoxen.wav",
                          "I Need Help 02.wav",
                          "Fout 04.wav",
                          "Welldone.wav",
                          "Laser.wav",
                          "Laser gemist.wav",
                          "Vuurwerk.wav",
                          "Looking Out For Nr. 1.wav"};
    // As with the GIFs, the fixed "0" gives "Goed 01.WAV" through "Goed 09.WAV".
    for (int n = 1; n <= 9; ++n)
        sounds << QStringLiteral("Goed 0%1.WAV").arg(n);
    out << prefixed(QStringLiteral("\\Geluiden\\"), sounds);

    out << prefixed(QStringLiteral("\\Geluiden\\MIDI\\"), {"Game.mid", "Growpain.mid", "Klassiek.mid"});
    return out;
}

// The sample sentence comes first, then an answer voice and a letter voice for each drill and each
// one-based row. With three drills of three rows that makes 19 paths, and since every row index is
// in range none of them is empty.
QStringList voiceFiles(const QString& stemNaam) {
    QStringList out = {voiceSample(stemNaam)};
    for (const Drill& d : drills())
        for (int row = 1; row <= d.rows.size(); ++row)
            out << drillAnswerVoice(d, stemNaam, row) << drillLetterVoice(d, stemNaam, row);
    return out;
}

} // namespace ContentTree
