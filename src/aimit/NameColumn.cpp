#include "aimit/NameColumn.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/WordList.h"

namespace Aim {

using Catalogue::Screen;

void NameColumn::clear() {
    for (NameBox& b : m_boxes) {
        b.visible = false;
        b.text.clear();
    }
}

QString NameColumn::load(int vakIndex, const QString& chapterText, const QString& currentMap) {
    clear();
    const QString map = Catalogue::folder(Screen::AimIt, vakIndex, chapterText).value_or(currentMap);
    m_aantalNamen = 0;
    if (map.isEmpty()) return map;

    const QString pattern = Catalogue::pattern(Screen::AimIt, vakIndex, chapterText);
    m_extension = pattern.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ? QStringLiteral(".WMF")
                                                                               : QStringLiteral(".BMP");
    const QStringList items = ChapterContent::items(map, pattern, Catalogue::itemLimit(Screen::AimIt));
    // A list that ends early (or is missing) still shows every picture, with an empty
    // Dutch word for the pictures it has no field for.
    const QList<QStringList> words = ChapterContent::wordList(map, items.size(), 1);
    for (const QString& item : items) {
        NameBox& b = m_boxes[++m_aantalNamen];
        b.text = ChapterContent::word(item);
        b.tag = words.at(m_aantalNamen - 1).value(0);
        b.visible = true;
    }
    return map;
}

int NameColumn::hit(double y) const {
    // A load shows boxes 1..AantalNamen together and a clear hides them all.
    return m_boxes[1].visible ? hitBox(y, m_aantalNamen) : 0;
}

} // namespace Aim
