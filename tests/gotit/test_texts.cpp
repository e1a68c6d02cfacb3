// The composed texts of GotIt's message boxes.
#include "TestMain.h"
#include "gotit/GotItTexts.h"

#include <QTest>

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void bombTellsTheTargetOnlyInTheLanguages() {
        QCOMPARE(GotItTexts::bomb(true, QStringLiteral("apple"), QStringLiteral("appel")),
                 QStringLiteral("Helaas een BOM geraakt.\r\rEen apple is een appel\r\rGAME OVER!"));
        QCOMPARE(GotItTexts::bomb(false, QStringLiteral("Klep"), QStringLiteral("klep")),
                 QStringLiteral("Helaas een BOM geraakt.\r\rGAME OVER!"));
    }

    void winShowsWholeMinutesAndSeconds() {
        QCOMPARE(GotItTexts::win(1, 15),
                 QStringLiteral("De game is succesvol beeindigd.\r\r1 minuten 15 seconden "));
    }

    // The box lists the parts up to the first empty entry.
    void locationListsTheLoadedParts() {
        const QString t =
            GotItTexts::location(QStringLiteral("/opt/ovanta"), QStringLiteral("Engels\\Standaard\\"),
                                 {"apple - apple.bmp", "pear - pear.bmp", "", "old - old.bmp"});
        const QStringList lines = t.split(QLatin1Char('\r'));
        QCOMPARE(lines.mid(0, 13),
                 (QStringList{"Locatie en onderdelen.", "", "Locatie...", "", "Programma => /opt/ovanta",
                              "Onderdelen => \\Afbeeldingen\\DirectX\\Engels\\Standaard\\",
                              "Bestandsnaam => Nederlands.txt", "", "Onderdelen...", "",
                              "1 - apple - apple.bmp", "2 - pear - pear.bmp", ""}));
        QCOMPARE(lines.size(), 13); // every line ends with a carriage return
    }

    void rulesBoxLines() {
        const QStringList lines = GotItTexts::rules().split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines[1], QStringLiteral("Dat doe je onder 'Instellingen' rechtsonder op het scherm."));
        QCOMPARE(lines[3], QString(62, QLatin1Char('-')));
        QCOMPARE(lines.last(), QStringLiteral("Het raken van een bom betekent het einde van de game."));
    }
};

OVANTA_TEST_MAIN(TestTexts)
#include "test_texts.moc"
