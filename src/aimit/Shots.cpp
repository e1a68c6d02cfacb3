/*
 * Turns the height where a line ends into board feedback: aim and fire ask the name column which
 * box is hit, then build the caption, picture paths and sound as strings for the window to apply.
 * Every path built from a box's word first passes staysInFolder.
 */
#include "aimit/Shots.h"

#include "aimit/NameColumn.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"

namespace Aim {

bool staysInFolder(const QString& word) {
    return !word.contains(QLatin1Char('\\')) && !word.contains(QLatin1Char('/')) &&
           word != QLatin1String(".") && word != QLatin1String("..");
}

QString itemPicture(const NameColumn& names, int box, const QString& onderdelenMap) {
    // An out-of-range box gives "" before NameColumn::box is reached, whose std::array::at would
    // throw.
    if (box < 1 || box > kBoxes) return {};
    const QString& text = names.box(box).text;
    if (text.isEmpty() || !staysInFolder(text)) return {};
    return ContentTree::chapterFile(onderdelenMap, text + names.pictureExtension());
}

Aiming aim(const NameColumn& names, double y, const Chapter& chapter) {
    Aiming a;
    a.caption = kNoName;
    a.box = names.hit(y);
    // No box is hit, so the caption stays " - ", both pictures are emptied and no voice is played.
    if (a.box == 0) {
        a.clearShot = true;
        return a;
    }
    const NameBox& b = names.box(a.box);
    a.caption = QLatin1Char(' ') + b.tag + QLatin1Char(' ');
    a.itemPicture = itemPicture(names, a.box, chapter.onderdelenMap);
    // The voice is looked up only when the box yields a picture path, so a name that fails
    // staysInFolder plays nothing either.
    if (!a.itemPicture.isEmpty())
        a.voice = ContentTree::wordVoice(chapter.onderdelenMap, chapter.stemNaam, b.text);
    return a;
}

QString pairedPicture(int vakIndex, const QString& formule, const QString& text) {
    const QStringList folders = Catalogue::counterparts(Catalogue::Screen::AimIt, vakIndex, formule);
    // Only the first counterpart folder is used; a chapter without counterparts shows no shot
    // picture.
    if (folders.isEmpty() || !staysInFolder(text)) return {};
    return ContentTree::chapterFile(folders.first(), text + QStringLiteral(".BMP"));
}

QString laserSound(int raak) {
    if (raak == 1) return QStringLiteral("\\Geluiden\\Laser.wav");
    if (raak == 0) return QStringLiteral("\\Geluiden\\Laser gemist.wav");
    return {};
}

Shot fire(const NameColumn& names, Side side, double y, const Chapter& chapter) {
    Shot s;
    s.box = names.hit(y);
    if (s.box != 0) {
        const QString& text = names.box(s.box).text;
        s.caption = QLatin1Char(' ') + text + QLatin1Char(' ');
        s.shotPicture = pairedPicture(chapter.vakIndex, chapter.formule, text);
        s.sound = laserSound(1);
    } else {
        s.caption = kGlassesText;
        s.itemPicture = side == Side::Links ? QStringLiteral("\\Afbeeldingen\\Algemeen\\Bril_Links.bmp")
                                            : QStringLiteral("\\Afbeeldingen\\Algemeen\\Bril_Rechts.bmp");
        s.sound = laserSound(0);
    }
    return s;
}

} // namespace Aim
