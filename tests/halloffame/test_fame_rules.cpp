// The ranking rules without a window: column choice, order word, entry texts, the
// order of entries, the time line and the three places.
#include "TestMain.h"
#include "halloffame/FameRanking.h"

#include <QHash>
#include <QTest>

using Fame::Kind;
using Fame::Order;

// Exercises the ranking rules directly. Each FameRanking test keeps the same order: construct with
// a kind and a class filter, call addRow once per table row, call finish, and only then read
// count, ascending, descending or place.
class TestFameRules : public QObject {
    Q_OBJECT

private slots:
    void columnPerChapter_data();
    void columnPerChapter();
    void columnOfOddChoices_data();
    void columnOfOddChoices();
    void everyOfferedChapterHasAColumn();
    void orderPerSubject_data();
    void orderPerSubject();
    void timeLine_data();
    void timeLine();
    void entryText_data();
    void entryText();
    void rowsThatList_data();
    void rowsThatList();
    void orderOfEntries();
    void accentedNamesInDutchOrder_data();
    void accentedNamesInDutchOrder();
    void timesBeyondSevenDigitsRankByValue();
    void places_data();
    void places();
    void noOrderShowsNothing();
};

// Every chapter the hall of fame offers, with its time and dragged columns.
void TestFameRules::columnPerChapter_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("gamen");
    QTest::addColumn<QString>("slepen");

    // Plain C strings keep the table compact; they are converted to QString as each data row is
    // added.
    struct Row {
        const char* subject;
        const char* chapter;
        int index;
        const char* gamen;
        const char* slepen;
    };
    // index is the chapter's position in its subject's list. In every row the column number is
    // index plus one in two digits. The exception is the Foto's time columns, Groep_1 to Groep_4,
    // which use the bare group number while their dragged columns keep the padded form.
    const Row rows[] = {
        {"Engels", "Zomaar Wat", 0, "Engels_01", "Engels_D01"},
        {"Engels", "Wild Animals I", 1, "Engels_02", "Engels_D02"},
        {"Engels", "Wild Animals II", 2, "Engels_03", "Engels_D03"},
        {"Engels", "Domestic Animals", 3, "Engels_04", "Engels_D04"},
        {"Engels", "Insects I", 4, "Engels_05", "Engels_D05"},
        {"Engels", "Insects II", 5, "Engels_06", "Engels_D06"},
        {"Engels", "Music", 6, "Engels_07", "Engels_D07"},
        {"Engels", "Computers", 7, "Engels_08", "Engels_D08"},
        {"Engels", "Tools", 8, "Engels_09", "Engels_D09"},
        {"Engels", "Sports I", 9, "Engels_10", "Engels_D10"},
        {"Engels", "Sports II", 10, "Engels_11", "Engels_D11"},
        {"Engels", "Vegetables", 11, "Engels_12", "Engels_D12"},
        {"Duits", "Zomaar wat", 0, "Duits_01", "Duits_D01"},
        {"Duits", "Transport", 1, "Duits_02", "Duits_D02"},
        {"Duits", "Kapitel 10 blz 21 einpacken", 2, "Duits_03", "Duits_D03"},
        {"Duits", "Kapitel 10 blz 22 wiso aufraumen", 3, "Duits_04", "Duits_D04"},
        {"Duits", "Kapitel 10 blz 24 Quasselecke", 4, "Duits_05", "Duits_D05"},
        {"Duits", "Kapitel 10 blz 25 Auspacken", 5, "Duits_06", "Duits_D06"},
        {"Duits", "Kapitel 10 blz 28 Und der dritte nickte dazu", 6, "Duits_07", "Duits_D07"},
        {"Nask", "F = m x a", 0, "Natuurkunde_01", "Natuurkunde_D01"},
        {"Elektro", "U = I x R", 0, "Elektro_01", "Elektro_D01"},
        {"Elektro", "P = U x I", 1, "Elektro_02", "Elektro_D02"},
        {"Elektro", "Symbolen Installatie", 2, "Elektro_03", "Elektro_D03"},
        {"Elektro", "Symbolen Stroomkring", 3, "Elektro_04", "Elektro_D04"},
        {"Elektro", "Symbolen Elektronica", 4, "Elektro_05", "Elektro_D05"},
        {"Elektro", "Elektronica", 5, "Elektro_06", "Elektro_D06"},
        {"Elektro", "Schakelmateriaal", 6, "Elektro_07", "Elektro_D07"},
        {"Metaal", "Lasnaden", 0, "Metaal_01", "Metaal_D01"},
        {"Metaal", "Symbolen Lasnaden", 1, "Metaal_02", "Metaal_D02"},
        {"Pneumatiek", "Onderdelen_01", 0, "Pneumatiek_01", "Pneumatiek_D01"},
        {"Pneumatiek", "Symbolen_01", 1, "Pneumatiek_02", "Pneumatiek_D02"},
        {"Biologie", "Orgaanstelsel", 0, "Orgaanstelsel_01", "Orgaanstelsel_D01"},
        {"Voeding en Gezondheid", "Groente", 0, "Voeding_en_Gezondheid_01", "Voeding_en_Gezondheid_D01"},
        {"Voeding en Gezondheid", "Fruit", 1, "Voeding_en_Gezondheid_02", "Voeding_en_Gezondheid_D02"},
        {"Foto's", "Groep 1", 0, "Groep_1", "Groep_D01"},
        {"Foto's", "Groep 2", 1, "Groep_2", "Groep_D02"},
        {"Foto's", "Groep 3", 2, "Groep_3", "Groep_D03"},
        {"Foto's", "Groep 4", 3, "Groep_4", "Groep_D04"},
        {"Technologie", "TN Elek. Symbolen I", 0, "Technologie_01", "Technologie_D01"},
        {"Technologie", "TN Elek. Symbolen II", 1, "Technologie_02", "Technologie_D02"},
        {"Technologie", "ZW Ingredi\xC3\xABnten 01", 2, "Technologie_03", "Technologie_D03"},
    };
    // Subjects and chapters go through fromUtf8 because one chapter holds non-ASCII bytes; the
    // column names are ASCII, so fromLatin1 suffices.
    for (const Row& r : rows)
        QTest::addRow("%s / %s", r.subject, r.chapter)
            << QString::fromUtf8(r.subject) << QString::fromUtf8(r.chapter) << r.index
            << QString::fromLatin1(r.gamen) << QString::fromLatin1(r.slepen);
}

void TestFameRules::columnPerChapter() {
    QFETCH(QString, subject);
    QFETCH(QString, chapter);
    QFETCH(int, index);
    QFETCH(QString, gamen);
    QFETCH(QString, slepen);
    // The same subject, chapter and index name the time column for Gamen and, for Slepen, the flag
    // column, which has D before the number.
    QCOMPARE(Fame::column(subject, chapter, index, QStringLiteral("Gamen")), gamen);
    QCOMPARE(Fame::column(subject, chapter, index, QStringLiteral("Slepen")), slepen);
}

void TestFameRules::columnOfOddChoices_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");

    // Position subjects go by the position, whatever the text says.
    QTest::addRow("Engels by position, text ignored") << "Engels"
                                                      << "Vegetables" << 8 << "Gamen"
                                                      << "Engels_09";
    // Engels has twelve positions, 0 to 11, so -1 and 12 name no column and the result is empty.
    QTest::addRow("Engels before the first chapter") << "Engels"
                                                     << "" << -1 << "Gamen"
                                                     << "";
    QTest::addRow("Engels past the last chapter") << "Engels"
                                                  << "" << 12 << "Slepen"
                                                  << "";
    // Text subjects go by the exact text, whatever the position.
    QTest::addRow("Elektro by text, position ignored") << "Elektro"
                                                       << "Elektronica" << 0 << "Gamen"
                                                       << "Elektro_06";
    // Elektronica II is not an offered text, and position 5, Elektronica's own, does not rescue
    // it.
    QTest::addRow("Elektro unknown text") << "Elektro"
                                          << "Elektronica II" << 5 << "Gamen"
                                          << "";
    // Only "Symbolen Lasnaden" with a capital L matches.
    QTest::addRow("Metaal text is case-sensitive") << "Metaal"
                                                   << "Symbolen lasnaden" << 1 << "Gamen"
                                                   << "";
    // The offered text is Onderdelen_01, so Onderdelen Basis names nothing.
    QTest::addRow("Pneumatiek catalogue spelling") << "Pneumatiek"
                                                   << "Onderdelen Basis" << 0 << "Slepen"
                                                   << "";
    // Nask always ranks the one physics column.
    QTest::addRow("Nask any chapter") << "Nask"
                                      << "Iets anders" << 4 << "Gamen"
                                      << "Natuurkunde_01";
    // Even with no chapter and position -1, Nask names its column, here the dragged one.
    QTest::addRow("Nask no chapter") << "Nask"
                                     << "" << -1 << "Slepen"
                                     << "Natuurkunde_D01";
    // A kind or subject outside the lists names no column.
    QTest::addRow("kind Trainen") << "Engels"
                                  << "Music" << 6 << "Trainen"
                                  << "";
    // The kind must be exactly Gamen or Slepen: Trainen, a lower-case gamen and an empty kind all
    // give an empty name.
    QTest::addRow("kind lower case") << "Engels"
                                     << "Music" << 6 << "gamen"
                                     << "";
    QTest::addRow("no kind") << "Engels"
                             << "Music" << 6 << ""
                             << "";
    QTest::addRow("subject lower case") << "engels"
                                        << "Music" << 6 << "Gamen"
                                        << "";
    // Natuurkunde is only the column prefix; the subject must be given as Nask.
    QTest::addRow("catalogue subject name") << "Natuurkunde"
                                            << "F = m x a" << 0 << "Gamen"
                                            << "";
}

void TestFameRules::columnOfOddChoices() {
    QFETCH(QString, subject);
    QFETCH(QString, chapter);
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QCOMPARE(Fame::column(subject, chapter, index, kind), column);
}

void TestFameRules::everyOfferedChapterHasAColumn() {
    // What the screen offers must always rank something: every subject's every chapter,
    // picked by its own text at its own position, names a column of both kinds.
    QStringList seen;
    // Walks Fame::subjects(), so the check follows whatever list the screen offers.
    for (const Fame::Subject& s : Fame::subjects())
        for (int i = 0; i < s.chapters.size(); ++i)
            for (const QString& kind : {Fame::kGamen, Fame::kSlepen}) {
                const QString c = Fame::column(s.name, s.chapters[i], i, kind);
                QVERIFY2(!c.isEmpty(), qPrintable(s.name + QLatin1String(" / ") + s.chapters[i]));
                // Nask is exempt from the duplicate check because every Nask chapter names the
                // same Natuurkunde columns; every other column must be unique across subjects and
                // kinds.
                if (s.name != QLatin1String("Nask")) QVERIFY2(!seen.contains(c), qPrintable(c));
                seen << c;
            }
    // Ten subjects: the rows of orderPerSubject_data other than the unknown one.
    QCOMPARE(Fame::subjects().size(), 10);
}

void TestFameRules::orderPerSubject_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("word");
    QTest::addRow("Engels") << "Engels"
                            << "Omgekeerd";
    QTest::addRow("Duits") << "Duits"
                           << "Omgekeerd";
    // Nask and Elektro are the only Normaal subjects and put the smallest time first; every other
    // listed subject puts the largest first.
    QTest::addRow("Nask") << "Nask"
                          << "Normaal";
    QTest::addRow("Elektro") << "Elektro"
                             << "Normaal";
    QTest::addRow("Metaal") << "Metaal"
                            << "Omgekeerd";
    QTest::addRow("Pneumatiek") << "Pneumatiek"
                                << "Omgekeerd";
    QTest::addRow("Biologie") << "Biologie"
                              << "Omgekeerd";
    QTest::addRow("Voeding en Gezondheid") << "Voeding en Gezondheid"
                                           << "Omgekeerd";
    QTest::addRow("Foto's") << "Foto's"
                            << "Omgekeerd";
    QTest::addRow("Technologie") << "Technologie"
                                 << "Omgekeerd";
    // A subject outside the list gets Order::None, for which place() returns nothing.
    QTest::addRow("unknown") << "Geschiedenis"
                             << "";
}

void TestFameRules::orderPerSubject() {
    QFETCH(QString, subject);
    QFETCH(QString, word);
    // The order word by its meaning: which end of the times gives place 1.
    const QHash<QString, Fame::Order> meaning = {
        {QStringLiteral("Normaal"), Fame::Order::Normal},
        {QStringLiteral("Omgekeerd"), Fame::Order::Reversed},
        {QString(), Fame::Order::None},
    };
    // Guards against a misspelt word in a data row, which would otherwise compare with a
    // default-constructed Order.
    QVERIFY(meaning.contains(word));
    QCOMPARE(Fame::orderOf(subject), meaning.value(word));
}

void TestFameRules::timeLine_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("line");
    // Minutes are the whole 60000 ms units, seconds the whole thousands left over, and
    // milliseconds the rest. For example, 61250 gives 1 min with 1250 left, so 1 s and 250 ms.
    QTest::addRow("0") << qint64(0) << "0 Min. 0 Sec. 0 mSec.";
    QTest::addRow("59 999") << qint64(59999) << "0 Min. 59 Sec. 999 mSec.";
    // Exactly 60000 rolls over to 1 min 0 s.
    QTest::addRow("60 000") << qint64(60000) << "1 Min. 0 Sec. 0 mSec.";
    QTest::addRow("61 250") << qint64(61250) << "1 Min. 1 Sec. 250 mSec.";
    // Minutes are not capped at 59: 9999999 ms is 166 × 60000 = 9960000 plus 39999, so 166 min, 39
    // s and 999 ms.
    QTest::addRow("9 999 999") << qint64(9999999) << "166 Min. 39 Sec. 999 mSec.";
    QTest::addRow("10 000 000") << qint64(10000000) << "166 Min. 40 Sec. 0 mSec.";
}

void TestFameRules::timeLine() {
    QFETCH(qint64, ms);
    QFETCH(QString, line);
    QCOMPARE(Fame::timeLine(ms), line);
}

void TestFameRules::entryText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("text");
    // A time entry is the value padded with zeros to seven digits, a space, the class, a space and
    // the name.
    QTest::addRow("time") << int(Kind::Time) << qint64(61250) << "3A"
                          << "Sanne"
                          << "0061250 3A Sanne";
    QTest::addRow("zero") << int(Kind::Time) << qint64(0) << "3A"
                          << "Sanne"
                          << "0000000 3A Sanne";
    // 9999999 is the largest value that fits in seven digits.
    QTest::addRow("largest key") << int(Kind::Time) << qint64(9999999) << "3A"
                                 << "Sanne"
                                 << "9999999 3A Sanne";
    // Values beyond seven digits are written in full, so the text no longer sorts like the number;
    // timesBeyondSevenDigitsRankByValue covers the order.
    QTest::addRow("beyond the key") << int(Kind::Time) << qint64(12345678) << "3A"
                                    << "Sanne"
                                    << "12345678 3A Sanne";
    // An empty class still gets its separating space, giving two spaces before the name.
    QTest::addRow("no class") << int(Kind::Time) << qint64(5000) << ""
                              << "Sanne"
                              << "0005000  Sanne";
    // Dragged entries leave out the number and start with the class.
    QTest::addRow("dragged") << int(Kind::Dragged) << qint64(0) << "3A"
                             << "Sanne"
                             << "3A Sanne";
}

void TestFameRules::entryText() {
    QFETCH(int, kind);
    QFETCH(qint64, value);
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(QString, text);
    // entryText is called on the class itself, so entry texts are checked without building a
    // ranking.
    QCOMPARE(FameRanking::entryText(Kind(kind), value, klas, naam), text);
}

void TestFameRules::rowsThatList_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("klas");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("listed");
    // One row per case, counted after finish. Time rows list for any number, 0 included, but not
    // for null or text; dragged rows list for a nonzero flag, -1 or 1.
    const QVariant k3A = QStringLiteral("3A");
    const QVariant null;
    const int time = int(Kind::Time), dragged = int(Kind::Dragged);
    QTest::addRow("time") << time << "3A" << k3A << QVariant(qint64(5000)) << true;
    QTest::addRow("time 0 ms") << time << "3A" << k3A << QVariant(qint64(0)) << true;
    QTest::addRow("time Null") << time << "3A" << k3A << null << false;
    QTest::addRow("time not a number") << time << "3A" << k3A << QVariant(QStringLiteral("snel")) << false;
    QTest::addRow("other class") << time << "3B" << k3A << QVariant(qint64(5000)) << false;
    // The class filter compares exactly: a different case or a trailing blank keeps the row out,
    // and a null class matches only Alle klassen.
    QTest::addRow("class differs in case") << time << "3a" << k3A << QVariant(qint64(5000)) << false;
    QTest::addRow("class with a trailing blank")
        << time << "3A" << QVariant(QStringLiteral("3A ")) << QVariant(qint64(1)) << false;
    QTest::addRow("all classes") << time << "Alle klassen" << k3A << QVariant(qint64(5000)) << true;
    QTest::addRow("all classes, no class")
        << time << "Alle klassen" << null << QVariant(qint64(5000)) << true;
    QTest::addRow("a class, row without class") << time << "3A" << null << QVariant(qint64(5000)) << false;
    QTest::addRow("dragged true") << dragged << "3A" << k3A << QVariant(qint64(-1)) << true;
    QTest::addRow("dragged 1") << dragged << "3A" << k3A << QVariant(qint64(1)) << true;
    QTest::addRow("dragged false") << dragged << "3A" << k3A << QVariant(qint64(0)) << false;
    QTest::addRow("dragged Null") << dragged << "3A" << k3A << null << false;
    // Kind::None lists no row, whatever the value.
    QTest::addRow("no kind") << int(Kind::None) << "3A" << k3A << QVariant(qint64(5000)) << false;
}

void TestFameRules::rowsThatList() {
    QFETCH(int, kind);
    QFETCH(QString, filter);
    QFETCH(QVariant, klas);
    QFETCH(QVariant, value);
    QFETCH(bool, listed);
    FameRanking r(Kind(kind), filter);
    // addRow takes the class and the value as QVariants, so the null and text cases above are
    // passed as they are.
    r.addRow(klas, QStringLiteral("Sanne"), value);
    r.finish();
    QCOMPARE(r.count(), listed ? 1 : 0);
}

void TestFameRules::orderOfEntries() {
    // Equal times stand by the rest of the entry's text (letter case aside), whatever
    // the table order; the reverse list is the exact mirror.
    FameRanking r(Kind::Time, Fame::kAlleKlassen);
    r.addRow(QStringLiteral("3B"), QStringLiteral("Piet"), qint64(7000));
    r.addRow(QStringLiteral("3a"), QStringLiteral("Zoe"), qint64(7000));
    // In a byte-wise sort the lower-case "anna" would follow "Piet"; the expected list puts it
    // first, letter case aside.
    r.addRow(QStringLiteral("3B"), QStringLiteral("anna"), qint64(7000));
    r.addRow(QStringLiteral("3A"), QStringLiteral("Bram"), qint64(900));
    // A QVariant() class is null; under Alle klassen the row still lists, with an empty class.
    r.addRow(QVariant(), QStringLiteral("Zonder"), qint64(7000));
    r.finish();
    // Bram's 900 ms comes first. Among the 7000 ms rows, " Zonder" leads with its empty class, and
    // "3a Zoe" precedes "3B anna" because case is set aside, so "3a" ranks with "3A", before "3B".
    const QStringList up = {QStringLiteral("0000900 3A Bram"), QStringLiteral("0007000  Zonder"),
                            QStringLiteral("0007000 3a Zoe"), QStringLiteral("0007000 3B anna"),
                            QStringLiteral("0007000 3B Piet")};
    QCOMPARE(r.ascending(), up);
    QStringList down = up;
    std::reverse(down.begin(), down.end());
    // The descending list is the ascending one reversed, ties included, so Piet precedes anna
    // there.
    QCOMPARE(r.descending(), down);

    FameRanking d(Kind::Dragged, Fame::kAlleKlassen);
    d.addRow(QStringLiteral("3B"), QStringLiteral("Anna"), qint64(-1));
    d.addRow(QStringLiteral("3A"), QStringLiteral("Piet"), qint64(-1));
    d.addRow(QStringLiteral("3A"), QStringLiteral("Bram"), qint64(-1));
    d.addRow(QStringLiteral("3A"), QStringLiteral("Zed"), qint64(-1));
    // The class "3A B" holds a blank, which the whole-entry check below relies on.
    d.addRow(QStringLiteral("3A B"), QStringLiteral("Anna"), qint64(-1));
    d.addRow(QStringLiteral("3a"), QStringLiteral("Kees"), qint64(-1));
    d.finish();
    // By the whole entry: the class "3A B" is not sorted apart from "3A".
    QCOMPARE(d.ascending(), (QStringList{"3A B Anna", "3A Bram", "3a Kees", "3A Piet", "3A Zed", "3B Anna"}));

    // Times that are equal go the same way.
    FameRanking t(Kind::Time, Fame::kAlleKlassen);
    t.addRow(QStringLiteral("3A"), QStringLiteral("Zed"), qint64(5000));
    t.addRow(QStringLiteral("3A B"), QStringLiteral("Anna"), qint64(5000));
    t.finish();
    // The same holds for equal times: the prefix "0005000 " is equal, and the rest of the text
    // decides, as above.
    QCOMPARE(t.ascending(), (QStringList{"0005000 3A B Anna", "0005000 3A Zed"}));
}

void TestFameRules::accentedNamesInDutchOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("ascending");
    // Equal times and the dragged ranking both order by class and name as the other
    // lists do: an accented letter stands with its plain one, not after "Z".
    QTest::addRow("equal times") << int(Kind::Time) << QStringList{"0007000 3A Élodie",  "0007000 3A Emma",
                                                                   "0007000 3A Ömer",    "0007000 3A Oscar",
                                                                   "0007000 3A Özdemir", "0007000 3A Pieter",
                                                                   "0007000 3A Zoë",     "0007000 4B Anna"};
    QTest::addRow("dragged") << int(Kind::Dragged)
                             << QStringList{"3A Élodie",  "3A Emma",   "3A Ömer", "3A Oscar",
                                            "3A Özdemir", "3A Pieter", "3A Zoë",  "4B Anna"};
}

void TestFameRules::accentedNamesInDutchOrder() {
    QFETCH(int, kind);
    QFETCH(QStringList, ascending);
    FameRanking r(Kind(kind), Fame::kAlleKlassen);
    // -1 is a true dragged flag and 7000 is a time, so all eight rows list in both kinds.
    const QVariant value = Kind(kind) == Kind::Time ? QVariant(qint64(7000)) : QVariant(qint64(-1));
    // In table order, which is neither.
    const QList<QPair<const char*, const char*>> rows = {{"3A", "Zoë"},    {"3A", "Özdemir"}, {"4B", "Anna"},
                                                         {"3A", "Pieter"}, {"3A", "Ömer"},    {"3A", "Oscar"},
                                                         {"3A", "Élodie"}, {"3A", "Emma"}};
    for (const auto& [klas, naam] : rows)
        r.addRow(QString::fromUtf8(klas), QString::fromUtf8(naam), value);
    r.finish();
    // Élodie precedes Emma because l comes before m once the accent is set aside. Ömer and Özdemir
    // fall on either side of Oscar, by m and z against s, and 4B Anna ends the list by her class.
    QCOMPARE(r.ascending(), ascending);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(r.descending(), descending);
}

void TestFameRules::timesBeyondSevenDigitsRankByValue() {
    // As text "10000000" would sort before "9999999"; the ranking goes by value.
    FameRanking r(Kind::Time, Fame::kAlleKlassen);
    // Added out of value order, so only a sort by number yields the list below.
    r.addRow(QStringLiteral("3A"), QStringLiteral("Lang"), qint64(10000000));
    r.addRow(QStringLiteral("3A"), QStringLiteral("Kort"), qint64(100));
    r.addRow(QStringLiteral("3A"), QStringLiteral("Heel lang"), qint64(123456789));
    r.addRow(QStringLiteral("3A"), QStringLiteral("Bijna"), qint64(9999999));
    r.finish();
    QCOMPARE(r.ascending(),
             (QStringList{QStringLiteral("0000100 3A Kort"), QStringLiteral("9999999 3A Bijna"),
                          QStringLiteral("10000000 3A Lang"), QStringLiteral("123456789 3A Heel lang")}));
    // Reversed puts the largest value in place 1: 123456789 ms is 2057 × 60000 = 123420000 plus
    // 36789, so 2057 min, 36 s and 789 ms.
    const auto first = r.place(1, Order::Reversed);
    QVERIFY(first);
    QCOMPARE(first->nameLine, QStringLiteral(" 1 -  3A Heel lang"));
    QCOMPARE(first->timeLine, QStringLiteral("2057 Min. 36 Sec. 789 mSec."));
}

void TestFameRules::places_data() {
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("lines"); // name line and time line of places 1, 2, 3

    const QList<qint64> three = {7000, 9000, 5000}; // table order is not ranking order
    // Normaal puts the smallest time in place 1 whatever the table order, so P5 leads and P9 is
    // third.
    QTest::addRow("5/7/9 s Normaal") << three << int(Order::Normal)
                                     << QStringList{" 1 -  3A P5", "0 Min. 5 Sec. 0 mSec.",
                                                    " 2 -  3A P7", "0 Min. 7 Sec. 0 mSec.",
                                                    " 3 -  3A P9", "0 Min. 9 Sec. 0 mSec."};
    QTest::addRow("5/7/9 s Omgekeerd")
        << three << int(Order::Reversed)
        << QStringList{" 1 -  3A P9",           "0 Min. 9 Sec. 0 mSec.", " 2 -  3A P7",
                       "0 Min. 7 Sec. 0 mSec.", " 3 -  3A P5",           "0 Min. 5 Sec. 0 mSec."};
    // A single entry is place 1 in both orders; places 2 and 3 show "-----" on both lines.
    const QStringList oneEntry = {" 1 -  3A P7", "0 Min. 7 Sec. 0 mSec.", "-----", "-----", "-----", "-----"};
    QTest::addRow("one entry Normaal") << QList<qint64>{7000} << int(Order::Normal) << oneEntry;
    QTest::addRow("one entry Omgekeerd") << QList<qint64>{7000} << int(Order::Reversed) << oneEntry;
    // With no entries all six lines are dashes.
    const QStringList none = {"-----", "-----", "-----", "-----", "-----", "-----"};
    QTest::addRow("none Normaal") << QList<qint64>{} << int(Order::Normal) << none;
    QTest::addRow("none Omgekeerd") << QList<qint64>{} << int(Order::Reversed) << none;
}

void TestFameRules::places() {
    QFETCH(QList<qint64>, times);
    QFETCH(int, order);
    QFETCH(QStringList, lines);
    // The filter is 3A and every row is 3A, so all rows list.
    FameRanking r(Kind::Time, QStringLiteral("3A"));
    for (qint64 ms : times)
        r.addRow(QStringLiteral("3A"), QStringLiteral("P%1").arg(ms / 1000), ms);
    r.finish();
    for (int nummer = 1; nummer <= 3; ++nummer) {
        const auto p = r.place(nummer, Order(order));
        // place() returns a value for each place from 1 to 3 under Normal or Reversed, even when
        // nobody holds it; empty places carry the dashes.
        QVERIFY(p);
        QCOMPARE(p->nameLine, lines[2 * (nummer - 1)]);
        QCOMPARE(p->timeLine, lines[2 * (nummer - 1) + 1]);
    }
}

void TestFameRules::noOrderShowsNothing() {
    // With one row listed, only the order decides the result.
    FameRanking r(Kind::Time, QStringLiteral("3A"));
    r.addRow(QStringLiteral("3A"), QStringLiteral("Sanne"), qint64(5000));
    r.finish();
    // Order::None yields nothing, even for place 1 with a row listed.
    QVERIFY(!r.place(1, Order::None));
}

OVANTA_TEST_MAIN(TestFameRules)
#include "test_fame_rules.moc"
