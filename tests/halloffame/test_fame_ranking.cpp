// The ranking on the screen: the walk of the pupils' table with the class filter, the
// two lists, the top three, the fireworks and what a broken database does.
#include "FameTesting.h"
#include "TestMain.h"

#include "frame/state/Settings.h"

#include <QTest>

using R = QList<QPair<QString, QVariant>>;

// Each slot builds its own FameFixture, and its constructor sets GeluidAan to true every time, so
// each test starts with sound on whatever an earlier test clicked.
class TestFameRanking : public QObject {
    Q_OBJECT

private slots:
    void walkWithClassFilter_data();
    void walkWithClassFilter();
    void reverseListAndOrderButton();
    void classChoiceRanksAgain();
    void topThreePerOrder_data();
    void topThreePerOrder();
    void oneEntryAndNone_data();
    void oneEntryAndNone();
    void draggedRanking();
    void fireworksFollowTheSwitch_data();
    void fireworksFollowTheSwitch();
    void brokenDatabase_data();
    void brokenDatabase();

private:
    // Pupils of three classes with Engels chapter 2 (Wild Animals I) results, in this
    // table order.
    static void addClassPupils(FameFixture& f);
    static QStringList placeLines(Form_HaOfFa* w);
};

void TestFameRanking::addClassPupils(FameFixture& f) {
    // Engels_02 holds times in milliseconds and Engels_D02 the dragged flag, where -1 counts as
    // true and 0 as false. 3A Anna has only a false flag and no time, so she appears in neither
    // ranking. 3A Bart's time of 0 still lists. Kees's class "3a" differs from "3A" only in case
    // and is filtered as a class of its own.
    const QString col = QStringLiteral("Engels_02");
    f.t.addPupils({
        {QStringLiteral("3B"), QStringLiteral("Piet"), {}, R{{col, 7000}}},
        {QStringLiteral("3A"),
         QStringLiteral("Sanne"),
         {},
         R{{col, 61250}, {QStringLiteral("Engels_D02"), -1}}},
        {QStringLiteral("3a"),
         QStringLiteral("Kees"),
         {},
         R{{col, 5000}, {QStringLiteral("Engels_D02"), -1}}},
        {QStringLiteral("3A"), QStringLiteral("Anna"), {}, R{{QStringLiteral("Engels_D02"), 0}}},
        {QStringLiteral("3A"), QStringLiteral("Bart"), {}, R{{col, 0}}},
        {QStringLiteral("3B"),
         QStringLiteral("Anna"),
         {},
         R{{col, 7000}, {QStringLiteral("Engels_D02"), -1}}},
        {QStringLiteral("3A"), QStringLiteral("Zoe"), {}, R{{col, 7000}}},
    });
    // Inserted with plain SQL so the class is NULL: the row lists only under Alle klassen, and its
    // empty class leaves two spaces in "0009000  Zonder".
    f.t.sql(QStringLiteral(
        "INSERT INTO leerlingen (klas, naam, Engels_02, Engels_D02) VALUES (NULL, 'Zonder', 9000, -1)"));
}

// Returns six captions: the name line and then the time line of places 1, 2 and 3, in the order
// the expected lists give them.
QStringList TestFameRanking::placeLines(Form_HaOfFa* w) {
    QStringList out;
    for (int i = 1; i <= 3; ++i)
        out << w->Label_Fame(i)->Caption() << w->Label_Fame_Tijd(i)->Caption();
    return out;
}

void TestFameRanking::walkWithClassFilter_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QStringList>("ascending");
    // Ascending by value. The three 7000 ms rows stand by the rest of their text, so "3A Zoe"
    // comes before "3B Anna" and "3B Piet". 3A Anna is missing because she has no Engels_02 value.
    QTest::addRow("Alle klassen, also the row without a class")
        << "Alle klassen"
        << QStringList{"0000000 3A Bart", "0005000 3a Kees", "0007000 3A Zoe",  "0007000 3B Anna",
                       "0007000 3B Piet", "0009000  Zonder", "0061250 3A Sanne"};
    QTest::addRow("3A exactly") << "3A"
                                << QStringList{"0000000 3A Bart", "0007000 3A Zoe", "0061250 3A Sanne"};
    QTest::addRow("3a exactly") << "3a" << QStringList{"0005000 3a Kees"};
    QTest::addRow("3B ties by name") << "3B" << QStringList{"0007000 3B Anna", "0007000 3B Piet"};
}

void TestFameRanking::walkWithClassFilter() {
    QFETCH(QString, klas);
    QFETCH(QStringList, ascending);
    FameFixture f;
    addClassPupils(f);
    // Three classes are listed, "3a" beside "3A", so Combo_Klas offers each filter picked below.
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3B"), QStringLiteral("3A"), QStringLiteral("3a")});
    // choose fails when any of the three boxes lacks the item or is disabled, which stops the test
    // here.
    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));
    // Alle klassen is already current after listing, and the ranking made by choose uses it, so
    // only the other classes are picked.
    if (klas != Fame::kAlleKlassen) QVERIFY(FameFixture::pick(w->Combo_Klas(), klas));

    QCOMPARE(FameFixture::items(w->List_Fame(0)), ascending);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    // List_Fame(1) must hold the exact mirror of List_Fame(0).
    QCOMPARE(FameFixture::items(w->List_Fame(1)), descending);
    // No message box means the ranking ran without a database error.
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
}

void TestFameRanking::reverseListAndOrderButton() {
    FameFixture f;
    addClassPupils(f);
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3A")});
    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));

    // The largest value shows first; the button switches to the smallest first and back.
    QVERIFY(w->List_Fame(0)->isVisible());
    QVERIFY(w->List_Fame(1)->isVisible());
    QVERIFY(w->CMD_ASC_DESC->isEnabled());
    // The filter stays at Alle klassen, and 61250 ms is the largest of all seven values, so Sanne
    // heads the descending list.
    QCOMPARE(w->List_Fame(1)->item(0)->text(), QStringLiteral("0061250 3A Sanne"));
    // The first click leaves only the ascending list visible; the second brings the descending one
    // back.
    QTest::mouseClick(w->CMD_ASC_DESC, Qt::LeftButton);
    QVERIFY(!w->List_Fame(1)->isVisible());
    QVERIFY(w->List_Fame(0)->isVisible());
    QTest::mouseClick(w->CMD_ASC_DESC, Qt::LeftButton);
    QVERIFY(w->List_Fame(1)->isVisible());
}

void TestFameRanking::classChoiceRanksAgain() {
    FameFixture f;
    addClassPupils(f);
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3A"), QStringLiteral("3B")});
    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));
    // There are seven rows under Alle klassen: every pupil with an Engels_02 value, the NULL-class
    // row included.
    QCOMPARE(w->List_Fame(0)->count(), 7);
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("3B")));
    // Anna and Piet both have 7000 ms, so their names decide their order.
    QCOMPARE(FameFixture::items(w->List_Fame(0)), (QStringList{"0007000 3B Anna", "0007000 3B Piet"}));
    // Top three of 3B only: Engels puts the largest first, then "-----".
    QCOMPARE(placeLines(w), (QStringList{" 1 -  3B Piet", "0 Min. 7 Sec. 0 mSec.", " 2 -  3B Anna",
                                         "0 Min. 7 Sec. 0 mSec.", "-----", "-----"}));
    // Choosing the class already chosen ranks again (the fireworks once more).
    const int before = f.played(QStringLiteral("Vuurwerk.wav"));
    // pick sets the index and emits activated even when the index does not change, so the handler
    // ranks again.
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("3B")));
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), before + 1);
}

void TestFameRanking::topThreePerOrder_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("lines");
    // Normaal gives place 1 to the smallest time (5 s) and Omgekeerd gives it to the largest (9
    // s). Leeg has no value and takes no place.
    const QStringList normal = {" 1 -  2C Vijf",         "0 Min. 5 Sec. 0 mSec.", " 2 -  2C Zeven",
                                "0 Min. 7 Sec. 0 mSec.", " 3 -  2C Negen",        "0 Min. 9 Sec. 0 mSec."};
    const QStringList reversed = {" 1 -  2C Negen",        "0 Min. 9 Sec. 0 mSec.", " 2 -  2C Zeven",
                                  "0 Min. 7 Sec. 0 mSec.", " 3 -  2C Vijf",         "0 Min. 5 Sec. 0 mSec."};
    // The column must be the one the screen ranks for this chapter, or none of the values added
    // below would list.
    QTest::addRow("Nask Normaal") << "Nask"
                                  << "F = m x a"
                                  << "Natuurkunde_01" << normal;
    QTest::addRow("Elektro symbols Normaal") << "Elektro"
                                             << "Symbolen Installatie"
                                             << "Elektro_03" << normal;
    QTest::addRow("Engels 10 Omgekeerd") << "Engels"
                                         << "Sports I"
                                         << "Engels_10" << reversed;
    QTest::addRow("Foto's 3 Omgekeerd") << "Foto's"
                                        << "Groep 3"
                                        << "Groep_3" << reversed;
    QTest::addRow("Metaal Omgekeerd") << "Metaal"
                                      << "Symbolen Lasnaden"
                                      << "Metaal_02" << reversed;
    QTest::addRow("Pneumatiek Omgekeerd") << "Pneumatiek"
                                          << "Symbolen_01"
                                          << "Pneumatiek_02" << reversed;
    QTest::addRow("Biologie Omgekeerd") << "Biologie"
                                        << "Orgaanstelsel"
                                        << "Orgaanstelsel_01" << reversed;
}

void TestFameRanking::topThreePerOrder() {
    QFETCH(QString, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, column);
    QFETCH(QStringList, lines);
    FameFixture f;
    f.t.addPupils({{QStringLiteral("2C"), QStringLiteral("Zeven"), {}, R{{column, 7000}}},
                   {QStringLiteral("2C"), QStringLiteral("Negen"), {}, R{{column, 9000}}},
                   {QStringLiteral("2C"), QStringLiteral("Vijf"), {}, R{{column, 5000}}},
                   {QStringLiteral("2C"), QStringLiteral("Leeg"), {}, R{}}});
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("2C")});
    QVERIFY(f.choose(subject, chapter, QStringLiteral("Gamen")));

    QCOMPARE(placeLines(w), lines);
    // With three entries every place is filled, so the name, time and frame labels all stay
    // opaque.
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(!w->Label_Fame(i)->isTransparent());
        QVERIFY(!w->Label_Fame_Tijd(i)->isTransparent());
        QVERIFY(!w->Label_Kader(i)->isTransparent());
    }
    // Whatever the order word, the list on top shows the largest first.
    QCOMPARE(w->List_Fame(1)->item(0)->text(), QStringLiteral("0009000 2C Negen"));
    QVERIFY(w->List_Fame(1)->isVisible());
}

void TestFameRanking::oneEntryAndNone_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<bool>("withEntry");
    QTest::addRow("one entry Normaal") << "Elektro"
                                       << "U = I x R" << true;
    QTest::addRow("one entry Omgekeerd") << "Duits"
                                         << "Transport" << true;
    QTest::addRow("none Normaal") << "Elektro"
                                  << "U = I x R" << false;
    QTest::addRow("none Omgekeerd") << "Duits"
                                    << "Transport" << false;
}

void TestFameRanking::oneEntryAndNone() {
    QFETCH(QString, subject);
    QFETCH(QString, chapter);
    QFETCH(bool, withEntry);
    FameFixture f;
    const QString col =
        Fame::column(subject, chapter, subject == QLatin1String("Duits") ? 1 : 0, Fame::kGamen);
    // 45230 ms shows as 0 Min. 45 Sec. 230 mSec.; without an entry the pupil is added with no
    // result at all.
    f.t.addPupils({{QStringLiteral("1A"), QStringLiteral("Eva"), {}, withEntry ? R{{col, 45230}} : R{}}});
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    QVERIFY(f.choose(subject, chapter, QStringLiteral("Gamen")));

    const QStringList dashes = {"-----", "-----"};
    if (withEntry) {
        // One entry takes place 1 in either order; places 2 and 3 show dashes on both lines.
        QCOMPARE(placeLines(w), QStringList({" 1 -  1A Eva", "0 Min. 45 Sec. 230 mSec."}) + dashes + dashes);
        QVERIFY(w->CMD_ASC_DESC->isEnabled());
        QVERIFY(w->List_Fame(1)->isVisible());
    } else {
        QCOMPARE(placeLines(w), dashes + dashes + dashes);
        // With nothing listed the order button is disabled and only the empty ascending list is
        // visible.
        QVERIFY(!w->CMD_ASC_DESC->isEnabled());
        QVERIFY(!w->List_Fame(1)->isVisible());
        QVERIFY(w->List_Fame(0)->isVisible());
        QCOMPARE(w->List_Fame(0)->count(), 0);
    }
    // The fireworks play whether or not anybody is listed.
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 1);
}

void TestFameRanking::draggedRanking() {
    FameFixture f;
    addClassPupils(f);
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3A")});
    // A time ranking first: the order button is on and the places are opaque.
    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));
    // The order button is enabled here because the time ranking listed rows.
    QVERIFY(w->CMD_ASC_DESC->isEnabled());

    // Only the kind changes; the chapter stays Wild Animals I, so Engels_D02 is read.
    QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Slepen")));
    // Only rows whose flag is true; sorted by the whole entry, letter case aside.
    QCOMPARE(FameFixture::items(w->List_Fame(0)), (QStringList{" Zonder", "3a Kees", "3A Sanne", "3B Anna"}));
    QVERIFY(w->List_Fame(0)->isVisible());
    QVERIFY(!w->List_Fame(1)->isVisible());
    for (int i = 1; i <= 3; ++i) {
        // Each place shows the same text, since a dragged ranking has no speed to place.
        QCOMPARE(w->Label_Fame(i)->Caption(), QStringLiteral("Snelheid niet van toepassing."));
        QCOMPARE(w->Label_Fame_Tijd(i)->Caption(), QStringLiteral("-----"));
        QVERIFY(!w->Label_Fame(i)->isTransparent()); // as the time ranking left them
    }
    // The order button keeps its state; the reverse list is not filled for this kind,
    // so the button uncovers it empty.
    QVERIFY(w->CMD_ASC_DESC->isEnabled());
    QCOMPARE(w->List_Fame(1)->count(), 0);
    // Clicking still swaps the lists, leaving the empty descending list visible.
    QTest::mouseClick(w->CMD_ASC_DESC, Qt::LeftButton);
    QVERIFY(w->List_Fame(1)->isVisible());
    QCOMPARE(w->List_Fame(1)->count(), 0);

    // Picked first after a chapter, the order button stays off.
    QVERIFY(FameFixture::pick(w->Combo_Hoofdstuk, QStringLiteral("Wild Animals I")));
    QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Slepen")));
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    // The same four rows list as before, so only the button differs from the first Slepen pick.
    QCOMPARE(w->List_Fame(0)->count(), 4);
}

void TestFameRanking::fireworksFollowTheSwitch_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addRow("sound on") << true;
    QTest::addRow("sound off") << false;
}

void TestFameRanking::fireworksFollowTheSwitch() {
    QFETCH(bool, soundOn);
    FameFixture f;
    addClassPupils(f);
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3A")});
    // Option_Geluid(1) switches sound on and Option_Geluid(0) switches it off, as the comparison
    // with GeluidAan that follows checks.
    QTest::mouseClick(w->Option_Geluid(soundOn ? 1 : 0), Qt::LeftButton);
    QCOMPARE(Settings::get().GeluidAan, soundOn);
    // Cleared so that only the sounds of the ranking made by choose are counted below.
    f.t.fakes.sound->calls.clear();

    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), soundOn ? 1 : 0);
    if (soundOn)
        QCOMPARE(f.t.fakes.sound->calls.last().flags, int(Sound::Async));
    else
        QVERIFY(f.t.fakes.sound->calls.isEmpty());
    // The lists and places are the same either way.
    QCOMPARE(w->List_Fame(0)->count(), 7);
    // Sanne's 61250 ms is the largest value and Engels ranks Omgekeerd, so she takes place 1.
    QCOMPARE(w->Label_Fame(1)->Caption(), QStringLiteral(" 1 -  3A Sanne"));
}

void TestFameRanking::brokenDatabase_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // The message is matched with contains(), so each row gives only a fragment of the box text.
    QTest::addRow("no database folder") << "file"
                                        << "De map van de database ontbreekt";
    QTest::addRow("no pupils' table") << "table"
                                      << "De tabel \"leerlingen\" ontbreekt";
    QTest::addRow("no result column") << "column"
                                      << "De kolom \"Engels_02\" ontbreekt";
    QTest::addRow("damaged page") << "page"
                                  << "De database is beschadigd.";
}

void TestFameRanking::brokenDatabase() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    // Only the file case builds the fixture without createDatabase, leaving no database in the
    // program folder.
    FameFixture f(damage != QLatin1String("file"));
    if (damage == QLatin1String("table")) {
        f.t.sql(QStringLiteral("DROP TABLE leerlingen"));
    } else if (damage == QLatin1String("column")) {
        f.t.sql(QStringLiteral("DROP TABLE leerlingen"));
        f.t.sql(QStringLiteral("CREATE TABLE leerlingen (klas TEXT, naam TEXT, Engels_01 INTEGER)"));
        f.t.sql(QStringLiteral("INSERT INTO leerlingen VALUES ('3A', 'Sanne', 5000)"));
    } else if (damage == QLatin1String("page")) {
        // Enough pupils for several pages; the last of them is damaged.
        QList<Schema::Pupil> pupils;
        // Sixty pupils, with times from 5000 to 5059 ms.
        for (int i = 0; i < 60; ++i)
            pupils << Schema::Pupil{QStringLiteral("3A"),
                                    QStringLiteral("Leerling %1").arg(i),
                                    QVariant(),
                                    {{QStringLiteral("Engels_02"), 5000 + i}}};
        f.t.addPupils(pupils);
        f.t.damageLastPage();
    }
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("3A")});
    QVERIFY(f.choose(QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), QStringLiteral("Gamen")));

    // There must be exactly one message box; QVERIFY2 prints its actual text when the fragment is
    // missing.
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    QVERIFY2(f.t.fakes.boxes->shown.first().text.contains(message),
             qPrintable(f.t.fakes.boxes->shown.first().text));
    // Nothing half-done stays; the choices stay and the class step opens as usual.
    QVERIFY(!w->List_Fame(0)->isVisible());
    QVERIFY(!w->List_Fame(1)->isVisible());
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    QCOMPARE(w->Combo_Gamen_Trainen->Text(), QStringLiteral("Gamen"));
    QVERIFY(w->Combo_Klas()->isEnabled());
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 0);

    // The screen stays usable: a chapter whose column is there ranks.
    if (damage == QLatin1String("column")) {
        // Zomaar Wat is position 0, so it needs Engels_01, the one result column the rebuilt table
        // has; picking Gamen again ranks it.
        QVERIFY(FameFixture::pick(w->Combo_Hoofdstuk, QStringLiteral("Zomaar Wat")));
        QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Gamen")));
        QCOMPARE(FameFixture::items(w->List_Fame(0)), QStringList{QStringLiteral("0005000 3A Sanne")});
        // Still one box: the second ranking raises no new message.
        QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    }
    // Close must hide the window even after the error.
    QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

OVANTA_TEST_MAIN(TestFameRanking)
#include "test_fame_ranking.moc"
