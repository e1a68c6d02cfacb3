// Cutting a pasted pupil list into entries and an entry into its cells.
#include "TestMain.h"
#include "teacher/Plaklijst.h"

#include <QTest>

// Exercises Plaklijst's static functions directly, with no window or database.
class TestPasteParser : public QObject {
    Q_OBJECT
private slots:
    void knip_data();
    void knip();
    void ontleed_data();
    void ontleed();
    void messages();
    void keur_data();
    void keur();
    void refusedEntryOnOneShortLine_data();
    void refusedEntryOnOneShortLine();
};

// Each expected entry is the text up to a star, minus the one character just before the star
// (usually the cell's TAB), so "Smit*" keeps "Smi". Line ends right after a star are dropped, even
// several in a row. Cells after a star stay at the front of the next entry. Text after the last
// star, or text with no star at all, yields no entry.
void TestPasteParser::knip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    const QStringList twee = {"2B\t1\tAnna Smit", "3A\t2\tBram Jansen"};
    QTest::addRow("CR LF rows") << "2B\t1\tAnna Smit\t*\r\n3A\t2\tBram Jansen\t*\r\n" << twee;
    QTest::addRow("LF rows") << "2B\t1\tAnna Smit\t*\n3A\t2\tBram Jansen\t*\n" << twee;
    QTest::addRow("CR rows") << "2B\t1\tAnna Smit\t*\r3A\t2\tBram Jansen\t*\r" << twee;
    QTest::addRow("no final line end") << "2B\t1\tAnna Smit\t*\r\n3A\t2\tBram Jansen\t*" << twee;
    QTest::addRow("bare empty line") << "2B\t1\tAnna Smit\t*\r\n\r\n3A\t2\tBram Jansen\t*\r\n" << twee;
    QTest::addRow("text after the last star")
        << "2B\t1\tAnna Smit\t*\r\n3A\t2\tBram Jansen\t*\r\nlos" << twee;
    QTest::addRow("no star") << "2B\t1\tAnna Smit\r\n" << QStringList{};
    QTest::addRow("empty spreadsheet row") << "\t\t\t*\r\n" << QStringList{"\t\t"};
    QTest::addRow("star in the name's cell takes its last letter")
        << "2B\t1\tAnna Smit*" << QStringList{"2B\t1\tAnna Smi"};
    QTest::addRow("star with nothing before it") << "*\r\n*" << QStringList{"", ""};
    QTest::addRow("leading blanks kept") << "  2B\t1\t  Anna\t*" << QStringList{"  2B\t1\t  Anna"};
    QTest::addRow("more cells after the star")
        << "2B\t1\tAnna\t*\tx\r\n3A\t2\tBram\t*" << QStringList{"2B\t1\tAnna", "\tx\r\n3A\t2\tBram"};
}

void TestPasteParser::knip() {
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    // The whole list is compared, so both the count and the order of entries matter.
    QCOMPARE(Plaklijst::knip(text), entries);
}

// The class is the first cell and the second cell only has to exist. Everything after the second
// TAB is the name, including further TABs. Leading line ends in front of the class are ignored. An
// entry is refused if it has fewer than two TABs, an empty or blank class, or a line end inside
// it.
void TestPasteParser::ontleed_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addRow("plain") << "2B\t1\tAnna Smit" << true << "2B"
                           << "Anna Smit";
    QTest::addRow("empty number") << "2B\t\tAnna Smit" << true << "2B"
                                  << "Anna Smit";
    QTest::addRow("empty name") << "2B\t1\t" << true << "2B"
                                << "";
    QTest::addRow("further cells join the name") << "2B\t1\tAnna\tSmit" << true << "2B"
                                                 << "Anna\tSmit";
    QTest::addRow("blanks kept as cut") << "  2B\t1\t  Anna  " << true << "  2B"
                                        << "  Anna  ";
    QTest::addRow("line end in front") << "\r\n2B\t1\tAnna" << true << "2B"
                                       << "Anna";
    QTest::addRow("LF in front") << "\n2B\t1\tAnna" << true << "2B"
                                 << "Anna";
    QTest::addRow("one TAB") << "2B\tAnna Smit" << false << ""
                             << "";
    QTest::addRow("no TAB") << "Anna Smit" << false << ""
                            << "";
    QTest::addRow("nothing") << "" << false << ""
                             << "";
    QTest::addRow("empty class") << "\t\t" << false << ""
                                 << "";
    QTest::addRow("blank class") << "   \t1\tAnna" << false << ""
                                 << "";
    QTest::addRow("row that lost its star") << "2B\t1\tAnna\r\n3A\t2\tBram" << false << ""
                                            << "";
    QTest::addRow("cells after a star") << "\tx\r\n3A\t2\tBram" << false << ""
                                        << "";
}

void TestPasteParser::ontleed() {
    QFETCH(QString, entry);
    QFETCH(bool, valid);
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    const auto in = Plaklijst::ontleed(entry);
    // The fields are read only when a value is expected, since dereferencing an empty optional is
    // undefined.
    QCOMPARE(in.has_value(), valid);
    if (!valid) return;
    QCOMPARE(in->klas, klas);
    QCOMPARE(in->naam, naam);
}

void TestPasteParser::messages() {
    // The fields are class, number and name. The message trims the name's trailing blanks but
    // keeps the class exactly as given, trailing blank included.
    QCOMPARE(Plaklijst::dubbeleMelding(
                 {QStringLiteral("2B "), QStringLiteral("1"), QStringLiteral("Anna Smit  ")}),
             QStringLiteral("Anna Smit staat al in klas 2B "));
    // Only spaces are removed: the leading TAB stops the first trim, and the trailing TAB stops
    // the second, so " Anna \t  " becomes " Anna \t".
    QCOMPARE(Plaklijst::zonderVoorloopSpaties(QStringLiteral("  \tAnna ")), QStringLiteral("\tAnna "));
    QCOMPARE(Plaklijst::zonderNaloopSpaties(QStringLiteral(" Anna \t  ")), QStringLiteral(" Anna \t"));

    // A single row that is not a duplicate still gets the whole form.
    const QString een =
        Plaklijst::weigeringenMelding({{1, Plaklijst::Reden::Vorm, QStringLiteral("2B"), {}}}, 1);
    // One refusal of reason Vorm out of one row gives a header line, an empty line, a count line
    // and then "Regel 1: " followed by the entry's text, all joined by CR.
    QCOMPARE(een, QStringLiteral("De regel is niet opgenomen.\r\r"
                                 "1 regel heeft niet het format klas, leerling nummer, leerling naam en *:\r"
                                 "Regel 1: 2B"));
    // No refusals give an empty message, whatever the row count.
    QVERIFY(Plaklijst::weigeringenMelding({}, 5).isEmpty());
}

// Rules shown by the rows: any control character gives Stuurteken. That includes C0 and C1
// controls, line and paragraph separators, direction isolates, noncharacters and lone surrogates.
// More than 50 characters gives TeLang, with the class counted after its leading blanks. A control
// character is reported before length. Soft hyphen and zero-width joiner are allowed.
void TestPasteParser::keur_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<int>("reden"); // -1: stored
    const int geen = -1, stuur = int(Plaklijst::Reden::Stuurteken), lang = int(Plaklijst::Reden::TeLang);
    QTest::addRow("plain") << "2B"
                           << "Anna Smit" << geen;
    QTest::addRow("empty name") << "2B"
                                << "" << geen;
    QTest::addRow("CR in the class") << "2\rB"
                                     << "Anna" << stuur;
    QTest::addRow("C1 control") << "2B" << QStringLiteral("Anna%1").arg(QChar(0x85)) << stuur;
    QTest::addRow("paragraph separator") << "2B" << QStringLiteral("Anna%1").arg(QChar(0x2029)) << stuur;
    QTest::addRow("direction isolate") << "2B" << QStringLiteral("%1Anna").arg(QChar(0x2067)) << stuur;
    QTest::addRow("noncharacter") << "2B" << QStringLiteral("Anna%1").arg(QChar(0xFFFE)) << stuur;
    QTest::addRow("lone low surrogate") << "2B" << QStringLiteral("%1Anna").arg(QChar(0xDE00)) << stuur;
    QTest::addRow("control beats length")
        << QString(80, QLatin1Char('k')) << QStringLiteral("A%1").arg(QChar(1)) << stuur;
    QTest::addRow("class of 50 after blanks") << "  " + QString(50, QLatin1Char('k')) << "Anna" << geen;
    QTest::addRow("class of 51") << QString(51, QLatin1Char('k')) << "Anna" << lang;
    QTest::addRow("name of 51") << "2B" << QString(51, QLatin1Char('n')) << lang;
    QTest::addRow("soft hyphen and joiner stay")
        << "2B" << QStringLiteral("Anna%1Lena%2").arg(QChar(0x00AD), QChar(0x200D)) << geen;
}

void TestPasteParser::keur() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(int, reden);
    const std::optional<Plaklijst::Reden> r = Plaklijst::keur({klas, QStringLiteral("1"), naam});
    // The optional reason is turned into an int, so a stored row (no reason) and every reason fit
    // one column.
    QCOMPARE(r ? int(*r) : -1, reden);
}

// The refused entry is shown on one line. Line and paragraph separators, next line, vertical tab
// and form feed each become "?", and CR LF becomes one blank. Text longer than 60 units is cut at
// 60 and followed by an ellipsis; for example, 5000 x's show as 60 x's and the ellipsis. A
// character straddling the cut is kept whole, and the ellipsis follows it.
void TestPasteParser::refusedEntryOnOneShortLine_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addRow("line separator") << QString("1A\u2028Anna") << "Regel 1: 1A?Anna";
    QTest::addRow("paragraph separator") << QString("1A\u2029Anna") << "Regel 1: 1A?Anna";
    QTest::addRow("next line") << QString("1A\u0085Anna") << "Regel 1: 1A?Anna";
    QTest::addRow("vertical tab and form feed") << QString("1A\vAn\fna") << "Regel 1: 1A?An?na";
    QTest::addRow("CR LF as one blank") << QString("1A\r\nAnna") << "Regel 1: 1A Anna";
    QTest::addRow("a whole sheet without its stars")
        << QString(5000, QLatin1Char('x')) << "Regel 1: " + QString(60, QLatin1Char('x')) + QChar(0x2026);
    QTest::addRow("never half a character")
        << QString(59, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "yz"
        << "Regel 1: " + QString(59, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x2026);
}

void TestPasteParser::refusedEntryOnOneShortLine() {
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    const QString m = Plaklijst::weigeringenMelding({{1, Plaklijst::Reden::Vorm, entry, {}}}, 1);
    // The box breaks lines only at CR, so the last part after splitting is the entry's own line.
    const QStringList lines = m.split(QLatin1Char('\r'));
    QCOMPARE(lines.last(), shown);
    // The message box breaks lines at CR only: everything else stays on the entry's line.
    for (const QChar c : {QChar('\n'), QChar('\v'), QChar('\f'), QChar(0x85), QChar(QChar::LineSeparator),
                          QChar(QChar::ParagraphSeparator)})
        QVERIFY(!m.contains(c));
}

OVANTA_TEST_MAIN(TestPasteParser)
#include "test_paste_parser.moc"
