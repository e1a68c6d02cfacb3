/*
 * Holds a fixed table of sample chapter folders for the sample tree, each with its language,
 * drawing style, items and optional flags and extras. Each item pairs a word with a field text and
 * a glyph, and an extra adds information lines, a source, an enlargement flag and a frame count
 * for one word. build() assembles the table in one pass, and folders() builds it once on first use
 * and hands out that same list afterwards. find() looks a folder up by a key that ignores letter
 * case, so callers may spell a content path with other capitals than the table. Pointers returned
 * by find() point into the static list and stay valid for the life of the program.
 */
#include "SampleWords.h"

#include "platform/ContentPaths.h"

namespace SampleWords {
namespace {
using G = Drawing::Glyph;
using S = Drawing::Style;

// Converts from UTF-8 so accented words and fields such as "ampère" or "Zahnbürste" survive
// intact. The glyph falls back to G::Auto when the caller gives none, as for most Engels and Duits
// items.
Item I(const char* word, const char* field, G glyph = G::Auto) {
    return {QString::fromUtf8(word), QString::fromUtf8(field), glyph};
}

// Only folder, language, style and items are set here; the recognition and capitalExtension flags
// and the extras keep the defaults of Folder and are set afterwards through all.last(). The folder
// uses UTF-8 for names such as "Foto's" or "Ingrediënten", while the language codes passed here
// are plain ASCII, which Latin-1 reads the same.
Folder F(const char* folder, const char* language, S style, QList<Item> items) {
    Folder f;
    f.folder = QString::fromUtf8(folder);
    f.language = QString::fromLatin1(language);
    f.style = style;
    f.items = std::move(items);
    return f;
}

// Builds an Extra in the member order word, info, source, enlargement, frames. Without the last
// two arguments an extra is not enlarged and has 0 frames.
Extra E(const char* word, QStringList info, const char* source, bool enlargement = false, int frames = 0) {
    return {QString::fromUtf8(word), std::move(info), QString::fromUtf8(source), enlargement, frames};
}

// The order of the appends matters: every all.last() line changes the folder appended just before
// it. Moving an F call without its following all.last() lines would put those flags or extras on
// another folder.
QList<Folder> build() {
    QList<Folder> all;

    // Subject 1: GotIt's demonstration and DragIt's two reading boards (caption, then
    // the picture's name).
    all << F("Alles\\", "nl", S::Object,
             {I("Kracht", "kracht", G::Arrow), I("Massa", "massa", G::Block),
              I("Versnelling", "versnelling", G::Wave), I("Spanning", "spanning", G::Bolt),
              I("Stroom", "stroom", G::Drop), I("Weerstand", "weerstand", G::Hexagon),
              I("Vermogen", "vermogen", G::Bulb)});
    all << F("Leesplankje\\", "nl", S::Object,
             {I("Aap", "aap", G::Ball), I("Noot", "noot", G::Drop), I("Vuur", "vuur", G::Bolt),
              I("Lam", "lam", G::Ball), I("Bok", "bok", G::Triangle), I("Duif", "duif", G::Leaf)});
    // The extra's word "Vuur" is one of the words of the folder just appended, which is how it is
    // tied to an item. The same holds for every other extra below.
    all.last().extras << E("Vuur", {"Vuur is heet.", "Blijf er met je handen af!"},
                           "https://nl.wikipedia.org/wiki/Vuur");
    all << F("Merknamen\\", "nl", S::Object,
             {I("Huis", "Start", G::House), I("Envelop", "Post", G::Block), I("Ster", "Favoriet", G::Star),
              I("Vlag", "Melden", G::Flag), I("Hart", "Leuk", G::Heart), I("Pijl", "Verder", G::Arrow)});

    // Natuurkunde: GotIt and the home screen use the formula folder, DragIt and AimIt
    // the quantities.
    all << F("Nask\\F = m x a\\", "nl", S::Object,
             {I("F", "Kracht", G::Letter), I("Kracht", "Kracht in newton", G::Arrow),
              I("m", "Massa", G::Letter), I("Massa", "Massa in kilogram", G::Block),
              I("a", "Versnelling", G::Letter),
              I("Versnelling", "Versnelling in meter per seconde kwadraat", G::Wave)});
    // Of the two Nask folders only the formula folder gets the recognition flag; Grootheden keeps
    // the default.
    all.last().recognition = true;
    all << F("Nask\\Grootheden\\", "nl", S::Object,
             {I("Kracht", "Kracht (F) in newton", G::Arrow), I("Massa", "Massa (m) in kilogram", G::Block),
              I("Versnelling", "Versnelling (a) in m/s²", G::Wave),
              I("Snelheid", "Snelheid (v) in m/s", G::Flag), I("Tijd", "Tijd (t) in seconde", G::Ball)});
    // The fourth argument true makes this extra an enlargement; no frame count is given, so it
    // stays 0.
    all.last().extras << E("Kracht", {"Een kracht trekt of duwt.", "Je meet kracht in newton."},
                           "https://nl.wikipedia.org/wiki/Kracht", true);

    // Elektro: the formula folders hold the word switcher's pictures and cartoons.
    all << F("Elektro\\U = I x R\\", "nl", S::Object,
             {I("Cartoon Spanning", "Spanning (tekening)", G::Bolt),
              I("Cartoon Stroom", "Stroom (tekening)", G::Wave),
              I("Cartoon Weerstand", "Weerstand (tekening)", G::Hexagon),
              I("Spanning", "Spanning in volt", G::Voltmeter), I("Stroom", "Stroom in ampère", G::Ammeter),
              I("Weerstand", "Weerstand in ohm", G::Resistor)});
    all << F("Elektro\\P = U x I\\", "nl", S::Object,
             {I("Cartoon Vermogen", "Vermogen (tekening)", G::Bulb),
              I("cartoon Spanning", "Spanning (tekening)", G::Bolt),
              I("Cartoon Stroom", "Stroom (tekening)", G::Wave), I("Vermogen", "Vermogen in watt", G::Lamp),
              I("Spanning", "Spanning in volt", G::Voltmeter), I("Stroom", "Stroom in ampère", G::Ammeter)});
    all << F("Elektro\\Symbolen Installatie\\", "nl", S::Symbol,
             {I("Schakelaar", "Enkelpolige schakelaar", G::Switch),
              I("Wisselschakelaar", "Wisselschakelaar", G::Changeover),
              I("Stopcontact", "Wandcontactdoos", G::Socket), I("Lamp", "Lichtpunt", G::Lamp),
              I("Zekering", "Smeltveiligheid", G::Fuse)});
    all << F("Elektro\\Schakelmateriaal\\", "nl", S::Part,
             {I("Schakelaar", "Schakelaar", G::Switch),
              I("Wisselschakelaar", "Wisselschakelaar", G::Changeover),
              I("Stopcontact", "Stopcontact", G::Socket), I("Lamp", "Lamp", G::Lamp),
              I("Zekering", "Zekering", G::Fuse)});
    all << F("Elektro\\Symbolen Stroomkring\\", "nl", S::Symbol,
             {I("Batterij", "Spanningsbron", G::Battery), I("Lampje", "Lamp", G::Lamp),
              I("Schakelaar", "Schakelaar", G::Switch), I("Voltmeter", "Spanningsmeter", G::Voltmeter),
              I("Stroommeter", "Ampèremeter", G::Ammeter), I("Weerstand", "Weerstand", G::Resistor)});
    all.last().recognition = true;
    // Two extras are chained onto one folder. Lampje carries 4 frames; Schakelaar has no
    // information lines and an empty source but still carries 3 frames.
    all.last().extras << E("Lampje", {"Een lampje geeft licht als er stroom door gaat."},
                           "https://nl.wikipedia.org/wiki/Gloeilamp", false, 4)
                      << E("Schakelaar", {}, "", false, 3);
    all << F("Elektro\\Symbolen Elektronica\\", "nl", S::Symbol,
             {I("Diode", "Diode", G::Diode), I("LED", "Lichtdiode", G::Led),
              I("Condensator", "Condensator", G::Capacitor), I("Spoel", "Spoel", G::Coil),
              I("Transistor", "Transistor", G::Transistor)});
    all << F("Elektro\\Elektronica\\", "nl", S::Part,
             {I("Diode", "Diode", G::Diode), I("LED", "Led", G::Led),
              I("Condensator", "Condensator", G::Capacitor), I("Spoel", "Spoel", G::Coil),
              I("Transistor", "Transistor", G::Transistor)});

    // Engels: the English word is the file, the Dutch word the record.
    all << F("Engels\\Standaard\\", "en", S::Object,
             {I("apple", "appel"), I("house", "huis", G::House), I("chair", "stoel"), I("window", "raam"),
              I("bicycle", "fiets")});
    all << F("Engels\\Digischool\\Wild Animals I\\", "en", S::Object,
             {I("lion", "leeuw"), I("tiger", "tijger"), I("elephant", "olifant"), I("giraffe", "giraf"),
              I("zebra", "zebra")});
    // Of the Wild Animals folders only this first one gets the recognition flag and extras.
    all.last().recognition = true;
    // The lion extra sets both enlargement and 2 frames, while the zebra extra keeps the defaults
    // of false and 0.
    all.last().extras << E("lion", {"De leeuw is een groot roofdier.", "Hij leeft in Afrika, in groepen."},
                           "https://nl.wikipedia.org/wiki/Leeuw", true, 2)
                      << E("zebra", {"Een zebra heeft zwarte en witte strepen."},
                           "https://nl.wikipedia.org/wiki/Zebra");
    all << F("Engels\\Digischool\\Wild Animals II\\", "en", S::Object,
             {I("bear", "beer"), I("wolf", "wolf"), I("fox", "vos"), I("crocodile", "krokodil"),
              I("monkey", "aap")});
    all << F(
        "Engels\\Digischool\\Domestic Animals\\", "en", S::Object,
        {I("dog", "hond"), I("cat", "kat"), I("rabbit", "konijn"), I("horse", "paard"), I("cow", "koe")});
    all.last().recognition = true;
    // This folder sets both flags. capitalExtension is also set on Duits\Transport and
    // Biologie\Orgaanstelsel.
    all.last().capitalExtension = true;
    all << F(
        "Engels\\Digischool\\Insects I\\", "en", S::Object,
        {I("bee", "bij"), I("ant", "mier"), I("butterfly", "vlinder"), I("fly", "vlieg"), I("wasp", "wesp")});
    all << F("Engels\\Digischool\\Insects II\\", "en", S::Object,
             {I("beetle", "kever"), I("ladybird", "lieveheersbeestje"), I("dragonfly", "libel"),
              I("grasshopper", "sprinkhaan"), I("mosquito", "mug")});
    all << F("Engels\\Digischool\\Music\\", "en", S::Object,
             {I("guitar", "gitaar", G::Note), I("drum", "trommel", G::Ball), I("piano", "piano", G::Block),
              I("trumpet", "trompet", G::Note), I("violin", "viool", G::Note)});
    all.last().recognition = true;
    all << F("Engels\\Digischool\\Computers\\", "en", S::Object,
             {I("keyboard", "toetsenbord", G::Block), I("mouse", "muis", G::Drop),
              I("screen", "beeldscherm", G::Block), I("printer", "printer", G::Block),
              I("cable", "kabel", G::Wave)});
    all << F("Engels\\Digischool\\Tools\\", "en", S::Object,
             {I("hammer", "hamer"), I("saw", "zaag"), I("screwdriver", "schroevendraaier"),
              I("pliers", "tang"), I("drill", "boor")});
    all << F("Engels\\Digischool\\Sports I\\", "en", S::Object,
             {I("football", "voetbal", G::Ball), I("tennis", "tennis", G::Ball),
              I("swimming", "zwemmen", G::Wave), I("cycling", "wielrennen"), I("hockey", "hockey")});
    all << F("Engels\\Digischool\\Sports II\\", "en", S::Object,
             {I("skating", "schaatsen"), I("running", "hardlopen", G::Arrow),
              I("basketball", "basketbal", G::Ball), I("volleyball", "volleybal", G::Ball),
              I("judo", "judo")});
    all << F("Engels\\Digischool\\Vegetables\\", "en", S::Object,
             {I("carrot", "wortel", G::Triangle), I("onion", "ui", G::Ball),
              I("potato", "aardappel", G::Ball), I("tomato", "tomaat", G::Ball),
              I("cucumber", "komkommer", G::Leaf)});

    // Duits.
    all << F("Duits\\Standaard\\", "de", S::Object,
             {I("Haus", "huis", G::House), I("Baum", "boom", G::Leaf), I("Hund", "hond"),
              I("Buch", "boek", G::Block), I("Tisch", "tafel", G::Block)});
    all.last().extras << E("Hund", {"Der Hund ist ein Haustier.", "De hond is een huisdier."},
                           "https://de.wikipedia.org/wiki/Haushund");
    all << F("Duits\\Transport\\", "de", S::Object,
             {I("Auto", "auto"), I("Zug", "trein"), I("Fahrrad", "fiets"),
              I("Flugzeug", "vliegtuig", G::Arrow), I("Schiff", "schip", G::Wave)});
    all.last().capitalExtension = true;
    all << F("Duits\\Kapitel 10 blz 21 einpacken\\", "de", S::Object,
             {I("Koffer", "koffer", G::Block), I("Zahnbürste", "tandenborstel"), I("Handtuch", "handdoek"),
              I("Jacke", "jas"), I("Mütze", "muts")});
    all << F("Duits\\Kapitel 10 blz 22 wiso aufräumen\\", "de", S::Object,
             {I("Schrank", "kast", G::Block), I("Bett", "bed", G::Block), I("Regal", "boekenplank"),
              I("Lampe", "lamp", G::Bulb), I("Teppich", "vloerkleed")});
    all << F("Duits\\Kapitel 10 blz 24 Quasselecke\\", "de", S::Object,
             {I("Telefon", "telefoon"), I("Brief", "brief", G::Block), I("Zeitung", "krant"),
              I("Uhr", "klok", G::Ball), I("Brille", "bril")});
    all << F("Duits\\Kapitel 10 blz 25 Auspacken\\", "de", S::Object,
             {I("Geschenk", "cadeau", G::Block), I("Karton", "doos", G::Block),
              I("Schere", "schaar", G::Cross), I("Kerze", "kaars", G::Drop), I("Ball", "bal", G::Ball)});
    all << F("Duits\\Kapitel 10 blz 28 Und der dritte nickte dazu\\", "de", S::Object,
             {I("König", "koning", G::Star), I("Krone", "kroon", G::Star), I("Schloss", "kasteel", G::House),
              I("Drache", "draak", G::Triangle), I("Ritter", "ridder", G::Flag)});

    // Pneumatiek: parts and their symbols share their names.
    all << F("Pneumatiek\\Onderdelen Basis\\", "nl", S::Part,
             {I("Cilinder", "Enkelwerkende cilinder", G::Cylinder), I("Ventiel", "Drieweg ventiel", G::Valve),
              I("Compressor", "Compressor", G::Compressor), I("Manometer", "Drukmeter", G::Gauge),
              I("Filter", "Luchtfilter", G::Filter)});
    // Both Pneumatiek folders get one extra with 3 frames, on different words: Ventiel here and
    // Cilinder in the symbols folder.
    all.last().extras << E("Ventiel", {"Een ventiel stuurt de perslucht naar de cilinder."},
                           "https://nl.wikipedia.org/wiki/Ventiel", false, 3);
    all << F("Pneumatiek\\Symbolen 01\\", "nl", S::Symbol,
             {I("Cilinder", "Symbool cilinder", G::Cylinder), I("Ventiel", "Symbool ventiel", G::Valve),
              I("Compressor", "Symbool compressor", G::Compressor),
              I("Manometer", "Symbool drukmeter", G::Gauge), I("Filter", "Symbool filter", G::Filter)});
    all.last().extras << E("Cilinder", {"Een cilinder zet luchtdruk om in beweging."},
                           "https://nl.wikipedia.org/wiki/Pneumatiek", false, 3);

    // Metaal: the welds, their symbols, and AimIt's copy of the symbols.
    const QList<Item> weldSymbols = {
        I("Hoeknaad", "Symbool hoeklas", G::WeldFillet), I("I-naad", "Symbool I-las", G::WeldSquare),
        I("V-naad", "Symbool V-las", G::WeldV), I("X-naad", "Symbool X-las", G::WeldX),
        I("Y-naad", "Symbool Y-las", G::WeldY)};
    // DragIt looks up a Metaal item's pictures (its counterpart, its pressed picture and
    // its own picture in the information window) by the name the pupil drags, so the
    // names in these word lists are the pictures' own names.
    all << F("Metaal\\Lasnaden\\", "nl", S::Part,
             {I("Hoeknaad", "Hoeknaad", G::WeldFillet), I("I-naad", "I-naad", G::WeldSquare),
              I("V-naad", "V-naad", G::WeldV), I("X-naad", "X-naad", G::WeldX),
              I("Y-naad", "Y-naad", G::WeldY)});
    all.last().extras << E("V-naad", {"Een V-naad last twee schuin afgekante platen aan elkaar."},
                           "https://nl.wikipedia.org/wiki/Lassen", false, 2);
    // Copies the weld symbols with the field replaced by the word itself, e.g. {"V-naad", "Symbool
    // V-las"} becomes {"V-naad", "V-naad"}. The glyphs stay the same, so the picture's name is
    // what a pupil drags, as the comment above requires.
    QList<Item> draggedSymbols;
    for (const Item& i : weldSymbols)
        draggedSymbols << Item{i.word, i.word, i.glyph};
    // The two symbol folders share words and glyphs: Symbolen Lasnaden gets the renamed copy,
    // while Lassymbolen keeps the "Symbool ..." fields.
    all << F("Metaal\\Symbolen Lasnaden\\", "nl", S::Symbol, draggedSymbols);
    all << F("Metaal\\Lassymbolen\\", "nl", S::Symbol, weldSymbols);

    // Foto's: cartoon characters, never real persons.
    const char* groups[4][5] = {{"Piraat", "Robot", "Tovenaar", "Clown", "Astronaut"},
                                {"Ridder", "Kok", "Brandweer", "Piloot", "Cowboy"},
                                {"Koning", "Matroos", "Speurneus", "Boer", "Schilder"},
                                {"Ninja", "Prinses", "Dokter", "Bakker", "Visser"}};
    // Builds four folders of five cartoon names each, where the field is the name itself and the
    // style is S::Face. The folders are named "Groep 1" to "Groep 4".
    for (int g = 0; g < 4; ++g) {
        QList<Item> items;
        for (const char* name : groups[g])
            items << I(name, name);
        // toUtf8() makes a temporary QByteArray that lives until the end of this full expression.
        // Its constData() pointer is therefore still valid when F converts it back into a QString.
        all << F(QStringLiteral("Foto's\\Groep %1\\").arg(g + 1).toUtf8().constData(), "nl", S::Face, items);
    }

    all << F("Biologie\\Orgaanstelsel\\", "nl", S::Object,
             {I("Hart", "Bloedsomloop", G::Heart), I("Longen", "Ademhaling", G::Leaf),
              I("Maag", "Spijsvertering", G::Drop), I("Hersenen", "Zenuwstelsel", G::Ball),
              I("Nieren", "Uitscheiding", G::Drop)});
    all.last().capitalExtension = true;
    // The escaped quotes and the apostrophe are part of the information text and are stored
    // exactly as written.
    all.last().extras << E(
        "Hart", {"Het hart pompt het bloed door je lichaam.", "\"Klop, klop\": zo'n 70 keer per minuut."},
        "https://nl.wikipedia.org/wiki/Hart_(orgaan)", true);

    all << F("Voeding & Gezondheid\\Groente\\", "nl", S::Object,
             {I("Wortel", "Wortelgroente", G::Triangle), I("Broccoli", "Koolsoort", G::Leaf),
              I("Paprika", "Vruchtgroente", G::Ball), I("Sla", "Bladgroente", G::Leaf),
              I("Prei", "Stengelgroente", G::Leaf)});
    all.last().extras << E("Wortel", {"Een wortel groeit onder de grond."},
                           "https://nl.wikipedia.org/wiki/Peen");
    all << F("Voeding & Gezondheid\\Fruit\\", "nl", S::Object,
             {I("Appel", "Pitvrucht"), I("Peer", "Pitvrucht, zoet", G::Drop),
              I("Banaan", "Tropisch fruit", G::Wave), I("Druif", "Bes", G::Ball),
              I("Sinaasappel", "Citrusvrucht", G::Ball)});

    all << F("Technologie\\TN Elek. Symbolen I\\", "nl", S::Symbol,
             {I("Weerstand", "Vaste weerstand", G::Resistor), I("Lamp", "Gloeilamp", G::Lamp),
              I("Batterij", "Batterij", G::Battery), I("Schakelaar", "Drukschakelaar", G::Switch),
              I("Zoemer", "Zoemer", G::Buzzer)});
    // The Zoemer extra carries 2 frames; the second Technologie symbols folder and the ingredients
    // folder get no extras.
    all.last().extras << E("Zoemer", {"Een zoemer maakt geluid zolang er stroom door gaat."},
                           "https://nl.wikipedia.org/wiki/Zoemer", false, 2);
    all << F("Technologie\\TN Elek. Symbolen II\\", "nl", S::Symbol,
             {I("Diode", "Diode", G::Diode), I("LED", "Lichtdiode", G::Led),
              I("Condensator", "Condensator", G::Capacitor), I("Transistor", "Transistor", G::Transistor),
              I("Motor", "Elektromotor", G::Motor)});
    all << F("Technologie\\ZW Ingrediënten 01\\", "nl", S::Object,
             {I("Bloem", "Tarwebloem", G::Ball), I("Suiker", "Kristalsuiker", G::Block),
              I("Boter", "Roomboter", G::Block), I("Ei", "Kippenei", G::Ball),
              I("Melk", "Volle melk", G::Drop)});

    // The list is returned in insertion order, so folders() and find() see the folders in the
    // order they were appended here.
    return all;
}
} // namespace

// Builds the lookup key by joining the parts that ContentPaths::splitPath yields with '/' and
// lowercasing the result. Two spellings of a folder that differ only in letter case therefore give
// the same key.
QString key(const QString& folder) {
    QStringList parts;
    ContentPaths::splitPath(folder, parts);
    return parts.join(QLatin1Char('/')).toLower();
}

// The function-local static is built by build() on the first call only, and C++11 makes that
// initialisation thread-safe. Every later call returns the same list, so references and pointers
// into it never dangle.
const QList<Folder>& folders() {
    static const QList<Folder> all = build();
    return all;
}

// Does a linear scan that recomputes the key of every folder on each call. The first folder whose
// key matches is returned; when none matches, or for a folder that is not in the table, the result
// is nullptr.
const Folder* find(const QString& folder) {
    const QString k = key(folder);
    for (const Folder& f : folders())
        if (key(f.folder) == k) return &f;
    return nullptr;
}

} // namespace SampleWords
