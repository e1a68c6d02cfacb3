// The composed texts of GotIt's message boxes.
#include "TestMain.h"
#include "gotit/GotItTexts.h"

#include <QTest>

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    // A true first argument adds "Een <word> is een <name>" between the BOM and GAME OVER lines;
    // false leaves it out. Lines are split by "\r" alone, so "\r\r" makes an empty line.
    void bombTellsTheTargetOnlyInTheLanguages() {
        QCOMPARE(GotItTexts::bomb(true, QStringLiteral("apple"), QStringLiteral("appel")),
                 QStringLiteral("Helaas een BOM geraakt.\r\rEen apple is een appel\r\rGAME OVER!"));
        QCOMPARE(GotItTexts::bomb(false, QStringLiteral("Klep"), QStringLiteral("klep")),
                 QStringLiteral("Helaas een BOM geraakt.\r\rGAME OVER!"));
    }

    // The expected text ends in a space after "seconden".
    void winShowsWholeMinutesAndSeconds() {
        QCOMPARE(GotItTexts::win(1, 15),
                 QStringLiteral("De game is succesvol beeindigd.\r\r1 minuten 15 seconden "));
    }

    // The box lists the parts up to the first empty entry.
    void locationListsTheLoadedParts() {
        // The third entry is empty, so the list stops there: "old - old.bmp" never shows, and
        // numbering starts at 1.
        const QString t =
            GotItTexts::location(QStringLiteral("/opt/ovanta"), QStringLiteral("Engels\\Standaard\\"),
                                 {"apple - apple.bmp", "pear - pear.bmp", "", "old - old.bmp"});
        const QStringList lines = t.split(QLatin1Char('\r'));
        QCOMPARE(lines.mid(0, 13),
                 (QStringList{"Locatie en onderdelen.", "", "Locatie...", "", "Programma => /opt/ovanta",
                              "Onderdelen => \\Afbeeldingen\\DirectX\\Engels\\Standaard\\",
                              "Bestandsnaam => Nederlands.txt", "", "Onderdelen...", "",
                              "1 - apple - apple.bmp", "2 - pear - pear.bmp", ""}));
        // Splitting on '\r' gives 13 pieces, the last one empty, because the final listed line is
        // also ended by a return.
        QCOMPARE(lines.size(), 13); // every line ends with a carriage return
    }

    // The rules box, line by line; a carriage return ends every line but the last.
    void rulesBoxLines() {
        // Joined with '\r' below, so the last line has no return after it.
        const QStringList lines = {
            "Voordat je kunt gamen moet je het gewenste Vakgebied en Hoofdstuk inschakelen.",
            "Dat doe je onder Ínstellingen' rechtsonder op het scherm.",
            "",
            "--------------------------------------------------------------",
            "",
            "Tot je op Start Game klikt kun je oefenen/spelen met de grootheden.",
            "",
            "Klik je op 'Start Game' dan wordt de snelheid op 1 gezet en",
            "verschijnt rechts bovenaan een grootheid op het scherm.",
            "",
            "Het is de bedoeling alleen het gevraagde 'onderdeel' te boxen.",
            "",
            "- Bij elke 25 goede grootheden wordt de snelheid met 1 vergroot.",
            "- Bij een verkeerde grootheid verschijnt er een (extra) bom op het veld.",
            "",
            "Het raken van een bom betekent het einde van de game.",
        };
        // Guards the dash line's length: exactly 62 characters.
        QCOMPARE(lines[3].size(), 62);
        QCOMPARE(GotItTexts::rules(), lines.join(QLatin1Char('\r')));
        QCOMPARE(GotItTexts::rulesTitle(), QStringLiteral("Spelregels"));
    }
};

OVANTA_TEST_MAIN(TestTexts)
#include "test_texts.moc"
