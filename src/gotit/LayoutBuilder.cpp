/*
 * Creates one widget per layout-table row in table order and returns them by name. A row's parent
 * is looked up among the widgets made before it, so a parent must come earlier in the table than
 * its children. Places are converted from twips when asked, colours, font and visibility are
 * applied, and the widgets are stacked so the first row ends on top.
 */
#include "gotit/LayoutBuilder.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"

namespace LayoutBuilder {

QHash<QString, QWidget*> build(QWidget* root, const QList<GotItLayout::Control>& table, bool twips) {
    using GotItLayout::Kind;
    QHash<QString, QWidget*> made;
    QList<QWidget*> order;
    for (const GotItLayout::Control& c : table) {
        // An empty parent name, or a name not made yet, places the control under root.
        QWidget* parent = *c.parent ? made.value(QString::fromLatin1(c.parent), root) : root;
        const QRect r =
            twips ? Look::twips(c.place.x(), c.place.y(), c.place.width(), c.place.height()) : c.place;
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Label: {
            auto* l = new VbLabel(parent, c.name, r, caption);
            l->setAlignment(c.align);
            l->setBorder(c.border);
            l->setWordWrap(false);
            w = l;
            break;
        }
        case Kind::Text: {
            auto* t = new VbLockedText(parent, c.name, r, caption);
            // A text control keeps only the horizontal part of the alignment.
            t->setAlignment(c.align & Qt::AlignHorizontal_Mask);
            t->setBorder(c.border);
            w = t;
            break;
        }
        case Kind::Picture: {
            auto* p = new VbPicture(parent, c.name, r);
            p->setBorder(c.border);
            w = p;
            break;
        }
        case Kind::Image:
            w = new VbImage(parent, c.name, r);
            break;
        case Kind::Button:
            w = new VbButton(parent, c.name, r, caption);
            break;
        case Kind::Frame:
            w = new VbFrame(parent, c.name, r, caption);
            break;
        case Kind::Shape: {
            // A shape gets its back colour at construction and uses fore as its border colour, so
            // the generic colouring below skips it.
            auto* shape = new VbShape(parent, c.name, r, c.back, true);
            if (c.fore != GotItLayout::kNone) shape->setBorderColor(c.fore);
            w = shape;
            break;
        }
        case Kind::Combo:
            w = new VbComboBox(parent, c.name, r);
            break;
        case Kind::HScroll:
            w = new VbHScroll(parent, c.name, r, c.min, c.max, c.smallChange, c.largeChange, c.value);
            break;
        case Kind::VScroll:
            w = new VbVScroll(parent, c.name, r, c.min, c.max, c.smallChange, c.largeChange, c.value);
            break;
        case Kind::Option:
            // Option rows get no widget and do not appear in the returned map.
            continue; // made by the window itself
        }
        if (c.kind != Kind::Shape) {
            if (c.back != GotItLayout::kNone) Vb::setBackColor(w, c.back);
            if (c.fore != GotItLayout::kNone) Vb::setForeColor(w, c.fore);
        }
        // Every control gets Arial Narrow; only size, bold and italic come from the table.
        w->setFont(Look::font(QStringLiteral("Arial Narrow"), c.points, c.bold, c.italic));
        w->setVisible(c.visible);
        made.insert(QString::fromLatin1(c.name), w);
        order << w;
    }
    // The first control of the table lies on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->raise();
    return made;
}

} // namespace LayoutBuilder
