/*
 * Builds a DragIt board plan. The catalogue gives the folder and file pattern, each listed file is
 * paired with the next record of the chapter's Nederlands.txt, and the kept items are dealt into a
 * shuffled name column. The window only renders the returned Plan.
 */
#include "dragit/BoardRules.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

using Catalogue::Screen;

namespace DragItBoard {

std::optional<QString> folder(int vakIndex, const QString& text) {
    return Catalogue::folder(Screen::DragIt, vakIndex, text);
}

QString pattern(int vakIndex, const QString& text) {
    return Catalogue::pattern(Screen::DragIt, vakIndex, text);
}

std::optional<Headline> headline(int vakIndex) {
    switch (vakIndex) {
    case 0:
        return std::nullopt;
    case 4:
        return Headline{QStringLiteral("Drag the name to the correct picture."), QStringLiteral("Name")};
    case 5:
        // The German instruction is kept word for word as the pupils know it.
        return Headline{QStringLiteral("Ziehen Sie den Namen auf den richtigen Bild."),
                        QStringLiteral("Name")};
    default:
        return Headline{QStringLiteral("Sleep de naam naar de juiste afbeelding."), QStringLiteral("Naam")};
    }
}

Item pair(int vakIndex, const QString& onderdelenMap, const QString& fileName, const QStringList& fields) {
    const QString first = fields.value(0);
    Item item;
    // Subject 1 ignores the listed file name: with fields {"A", "B"} the caption is A, the tag is
    // B and the picture is B.BMP in the chapter folder.
    if (vakIndex == 1) {
        // The reading boards: the listing only counts, the record names the picture.
        item.caption = first;
        item.tag = fields.value(1);
        item.picture = ContentTree::chapterFile(onderdelenMap, item.tag + QStringLiteral(".BMP"));
    } else if (vakIndex == 3 || vakIndex == 7) {
        item.picture = ContentTree::chapterFile(onderdelenMap, fileName);
        item.tag = first;
        item.caption = ChapterContent::word(fileName);
    } else {
        item.picture = ContentTree::chapterFile(onderdelenMap, fileName);
        item.tag = ChapterContent::word(fileName);
        item.caption = first;
    }
    return item;
}

QList<int> deal(int n, RandomSource& random) {
    QList<int> left;
    for (int r = 1; r <= n; ++r)
        left << r;
    QList<int> order;
    // Zero or a negative n returns an empty order without seeding the generator.
    if (n <= 0) return order;
    random.randomize();
    while (!left.isEmpty()) {
        const double draw = random.next();
        // A non-finite draw takes the first remaining slot, and the clamp keeps a draw of 1.0 or
        // beyond inside the list. Example: with three left, a draw of 0.7 gives floor(2.1) = 2,
        // the third.
        qsizetype k = std::isfinite(draw) ? qsizetype(std::floor(draw * double(left.size()))) : 0;
        k = std::clamp<qsizetype>(k, 0, left.size() - 1);
        order << left.takeAt(k);
    }
    return order;
}

Plan load(int vakIndex, const QString& text, const QString& currentMap, RandomSource& random) {
    Plan plan;
    plan.onderdelenMap = folder(vakIndex, text).value_or(currentMap);
    // The table names no folder and none was kept, so the plan has no items and no order.
    if (plan.onderdelenMap.isEmpty()) return plan;

    const QStringList files = ChapterContent::items(plan.onderdelenMap, pattern(vakIndex, text), 0);
    if (files.isEmpty()) return plan; // the word list stays unopened

    const int fields = Catalogue::fieldsPerItem(Screen::DragIt, vakIndex);
    TextFields list = TextFields::fromFile(Platform::content().resolve(
        ContentTree::chapterFile(plan.onderdelenMap, QStringLiteral("Nederlands.txt"))));
    for (const QString& file : files) {
        // The check comes before reading, so files after the fifteenth kept item use up no
        // records.
        if (plan.items.size() >= kSlots) break;
        QStringList record;
        for (int f = 0; f < fields; ++f)
            record << list.next();
        // Every record read is counted, dropped ones included, so recordsRead can exceed the
        // number of items.
        ++plan.recordsRead;
        Item item = pair(vakIndex, plan.onderdelenMap, file, record);
        // A picture without a name could never be named: it would leave the board
        // unfinishable, so it is not put on it.
        if (item.tag.isEmpty()) continue;
        plan.items << item;
    }
    plan.order = deal(int(plan.items.size()), random);
    return plan;
}

} // namespace DragItBoard
