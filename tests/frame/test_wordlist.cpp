/*
 * Tests the text field reader and the chapter word-list reader. TextFields splits text into fields
 * at commas and at CR LF, LF or CR line ends. It trims blanks outside quotes and removes the
 * quotes. From a file it decodes Windows-1252 bytes, or UTF-8 when a byte-order mark leads.
 * ChapterContent::readRecords and wordList group those fields into a fixed count of records of a
 * fixed width, padding with empty texts when the file runs short, is missing or is too large.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/catalogue/WordList.h"

#include <QTest>

using Records = QList<QStringList>;

namespace {
// Drains a reader by calling next until atEnd; for empty text atEnd holds at once, so the list is
// empty.
QStringList allFields(const QString& text) {
    TextFields f(text);
    QStringList out;
    while (!f.atEnd())
        out << f.next();
    return out;
}

// Builds the expected records for a width of one: each text becomes a record of a single field.
Records oneField(const QStringList& fields) {
    Records out;
    for (const QString& f : fields)
        out << QStringList{f};
    return out;
}
} // namespace

class TestWordList : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void nothingLeftGivesEmptyTexts();
    void readsWindows1252_data();
    void readsWindows1252();
    void recordsForItems_data();
    void recordsForItems();
    void missingFileGivesEmptyRecords();
    void chapterWordListIsFoundWithoutRegardToCase();
};

void TestWordList::fields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addRow("commas") << "Kracht,Massa,Versnelling" << QStringList{"Kracht", "Massa", "Versnelling"};
    QTest::addRow("CR LF") << "Hond\r\nKat\r\nPaard\r\n" << QStringList{"Hond", "Kat", "Paard"};
    QTest::addRow("LF") << "Hond\nKat\n" << QStringList{"Hond", "Kat"};
    QTest::addRow("CR") << "Hond\rKat\r" << QStringList{"Hond", "Kat"};
    QTest::addRow("mixed ends, no last end") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::addRow("commas and lines") << "aap,Aap\r\nnoot,Noot\r\n"
                                      << QStringList{"aap", "Aap", "noot", "Noot"};
    QTest::addRow("quotes removed") << "\"Hond\",\"Kat\"\r\n\"Paard\"" << QStringList{"Hond", "Kat", "Paard"};
    QTest::addRow("comma inside quotes") << "\"rood, wit\",blauw" << QStringList{"rood, wit", "blauw"};
    QTest::addRow("blanks around fields") << "  Kracht ,\tMassa  \r\n" << QStringList{"Kracht", "Massa"};
    QTest::addRow("blanks kept inside quotes") << "\" Kracht \",x" << QStringList{" Kracht ", "x"};
    QTest::addRow("empty field between commas") << "a,,b" << QStringList{"a", "", "b"};
    // A comma just before a line end leaves an empty field there, so the line end itself adds
    // none.
    QTest::addRow("comma at line end") << "a,\r\nb" << QStringList{"a", "", "b"};
    QTest::addRow("empty line") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    // Anything after a closing quote, up to the next comma, is dropped: "a"x reads as a.
    QTest::addRow("text after closing quote") << "\"a\"x,b" << QStringList{"a", "b"};
    // An unclosed quote runs only to the line end, so the comma inside stays part of the field and
    // c starts a new one.
    QTest::addRow("quote left open ends at line") << "\"open,b\r\nc" << QStringList{"open,b", "c"};
    QTest::addRow("quote inside a field") << "o\"k,b" << QStringList{"o\"k", "b"};
    // Empty text yields no field at all, unlike an empty line between two others, which yields one
    // empty field.
    QTest::addRow("empty text") << "" << QStringList{};
}

void TestWordList::fields() {
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(allFields(text), fields);
}

// After the last field, next goes on returning an empty QString instead of failing.
void TestWordList::nothingLeftGivesEmptyTexts() {
    TextFields f("een");
    QCOMPARE(f.next(), QString("een"));
    QVERIFY(f.atEnd());
    QCOMPARE(f.next(), QString());
    QCOMPARE(f.next(), QString());
}

void TestWordList::readsWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    // Single bytes above 0x7F are read through the Windows-1252 code page.
    QTest::addRow("e and a diaeresis")
        << QByteArray("Ingredi\xebnten,aufr\xe4umen\r\n") << QStringList{"Ingrediënten", "aufräumen"};
    QTest::addRow("euro and quotes of the code page")
        << QByteArray("\x80 5,\x93x\x94") << QStringList{"€ 5", "“x”"};
    // The byte-order mark switches the reading to UTF-8 and does not become part of the first
    // field.
    QTest::addRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFIngredi\xC3\xABnten,Br\xC3\xBC"
                                                              "cke")
                                                << QStringList{"Ingrediënten", "Brücke"};
}

void TestWordList::readsWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    TestProgram t;
    t.writeFile("lijst.txt", bytes);
    TextFields f = TextFields::fromFile(t.path("lijst.txt"));
    QStringList got;
    while (!f.atEnd())
        got << f.next();
    QCOMPARE(got, fields);
}

// readRecords returns exactly items records of perItem fields, filled field by field in file
// order. For "two per item, last one short" the three fields aap, Aap, noot fill six slots as
// {aap, Aap}, {noot, ""}, {"", ""}. Extra fields are dropped and missing ones are empty texts.
void TestWordList::recordsForItems_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("perItem");
    QTest::addColumn<Records>("records");
    QTest::addRow("one per item") << QByteArray("leeuw\r\ntijger\r\nolifant\r\n") << 3 << 1
                                  << oneField({"leeuw", "tijger", "olifant"});
    QTest::addRow("more records than items")
        << QByteArray("a,b,c,d,e") << 3 << 1 << oneField({"a", "b", "c"});
    QTest::addRow("fewer records than items")
        << QByteArray("a\r\nb\r\n") << 4 << 1 << oneField({"a", "b", "", ""});
    QTest::addRow("two per item") << QByteArray("aap,Aap\r\n\"noot, de\",Noot\r\nvuur,Vuur\r\n") << 2 << 2
                                  << Records{{"aap", "Aap"}, {"noot, de", "Noot"}};
    QTest::addRow("two per item, last one short")
        << QByteArray("aap,Aap\r\nnoot") << 3 << 2 << Records{{"aap", "Aap"}, {"noot", ""}, {"", ""}};
    // Zero items gives an empty list whatever the file holds.
    QTest::addRow("no items") << QByteArray("a,b") << 0 << 1 << Records{};
    // No word list is a megabyte long: a file that is ends at its last line within it.
    QTest::addRow("larger than any word list")
        << QByteArray("leeuw\r\ntijger\r\n" + QByteArray(2 * 1024 * 1024, 'x') + "\r\nolifant\r\n") << 3 << 1
        << oneField({"leeuw", "tijger", ""});
}

void TestWordList::recordsForItems() {
    QFETCH(QByteArray, file);
    QFETCH(int, items);
    QFETCH(int, perItem);
    QFETCH(Records, records);
    TestProgram t;
    t.writeFile("Nederlands.txt", file);
    QCOMPARE(ChapterContent::readRecords(t.path("Nederlands.txt"), items, perItem), records);
}

// A missing file, a chapter with no word list and an empty path all keep the asked shape, with
// every field empty.
void TestWordList::missingFileGivesEmptyRecords() {
    TestProgram t;
    QCOMPARE(ChapterContent::readRecords(t.path("Nederlands.txt"), 2, 2), (Records{{"", ""}, {"", ""}}));
    // wordList takes the chapter map with backslashes and a trailing separator, as the catalogue
    // writes it.
    QCOMPARE(ChapterContent::wordList("Engels\\Standaard\\", 3, 1), oneField({"", "", ""}));
    QCOMPARE(ChapterContent::readRecords(QString(), 1, 1), oneField({""}));
}

void TestWordList::chapterWordListIsFoundWithoutRegardToCase() {
    TestProgram t;
    // Folder and file names here differ in case from the chapter map, and the extension is upper
    // case. The list is still found, so the lookup ignores case at every level.
    t.writeFile("afbeeldingen/directx/Engels/Digischool/Wild Animals I/nederlands.TXT", "leeuw,tijger");
    QCOMPARE(ChapterContent::wordList("Engels\\Digischool\\Wild Animals I\\", 2, 1),
             oneField({"leeuw", "tijger"}));
}

OVANTA_TEST_MAIN(TestWordList)
#include "test_wordlist.moc"
