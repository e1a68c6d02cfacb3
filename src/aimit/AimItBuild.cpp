/*
 * Turns a layout table into live widgets, one per entry, and keeps them in a hash by objectName
 * for get(). Entries are created in table order, each under the widget already registered for its
 * parent name. So a table must list each container before its children, and the root must be
 * passed under the name the top entries use. Colours, font, visibility and enabled state are
 * applied after each widget is made.
 */
#include "aimit/AimItBuild.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Shapes.h"

using AimLayout::Control;
using AimLayout::Kind;

namespace {

QFont fontOf(const AimLayout::Font& f) {
    // A control without a font of its own has the designs' default face.
    if (!f.family) return Look::font(QStringLiteral("MS Sans Serif"), 8.25, f.bold, f.italic);
    return Look::font(QString::fromLatin1(f.family), f.points, f.bold, f.italic);
}

Qt::Alignment alignmentOf(const Control& c) {
    // Centred wins over Right when both flags are set; with neither, the text is left-aligned.
    if (c.flags & AimLayout::Centred) return Qt::AlignHCenter;
    if (c.flags & AimLayout::Right) return Qt::AlignRight;
    return Qt::AlignLeft;
}

VbShape::Kind shapeKind(Kind k) {
    switch (k) {
    case Kind::Oval:
        return VbShape::Kind::Oval;
    case Kind::Circle:
        return VbShape::Kind::Circle;
    // Only the three shape kinds reach this function; any other kind would map to a rectangle.
    default:
        return VbShape::Kind::Rectangle;
    }
}

} // namespace

AimItControls::AimItControls(QWidget* root, const QString& rootName, const QList<Control>& table) {
    m_controls.insert(rootName, root);
    for (const Control& c : table) {
        // Parents are looked up by plain name, while controls are stored under objectName, which
        // may add an index. So only an entry whose objectName is its bare name can serve as a
        // parent.
        QWidget* parent = m_controls.value(QString::fromLatin1(c.parent));
        Q_ASSERT(parent);
        const QString objectName = AimLayout::objectName(c);
        const QByteArray name = objectName.toLatin1();
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Rectangle:
        case Kind::Oval:
        case Kind::Circle: {
            // Shapes take their fill colour in the constructor, which is why the generic back
            // colour below skips them. The Border flag outlines them in the fore colour.
            auto* s = new VbShape(parent, name.constData(), c.place, c.back);
            s->setKind(shapeKind(c.kind));
            if (c.flags & AimLayout::Border) s->setBorderColor(c.fore);
            w = s;
            break;
        }
        case Kind::Line: {
            // The play areas measure in pixels.
            auto* l =
                new VbLine(parent, name.constData(), c.line.x1(), c.line.y1(), c.line.x2(), c.line.y2(), 1);
            // A line's fore colour is its stroke, so the generic fore colour below skips lines.
            l->setBorderColor(c.fore);
            w = l;
            break;
        }
        case Kind::Picture: {
            auto* p = new VbPicture(parent, name.constData(), c.place);
            p->setBorder(c.flags & AimLayout::Border);
            w = p;
            break;
        }
        case Kind::Image: {
            auto* i = new VbImage(parent, name.constData(), c.place, true);
            i->setBorder(c.flags & AimLayout::Border);
            w = i;
            break;
        }
        case Kind::Label: {
            auto* l = new VbLabel(parent, name.constData(), c.place, caption);
            l->setBorder(c.flags & AimLayout::Border);
            l->setAlignment(alignmentOf(c) | Qt::AlignTop);
            w = l;
            break;
        }
        case Kind::TextBox:
        case Kind::Memo: {
            // Read-only: nothing reacts to typing, and the names stay as the folder gave them.
            auto* t = new VbLockedText(parent, name.constData(), c.place, caption);
            t->setAlignment(alignmentOf(c));
            t->setMultiLine(c.kind == Kind::Memo);
            w = t;
            break;
        }
        case Kind::Frame:
            w = new VbFrame(parent, name.constData(), c.place, caption, c.flags & AimLayout::Border);
            break;
        case Kind::VScroll:
            w = new VbVScroll(parent, name.constData(), c.place, c.bar.min, c.bar.max, c.bar.small,
                              c.bar.large, c.bar.value);
            break;
        // Graphic entries are built as plain buttons, the same as Button entries.
        case Kind::Button:
        case Kind::Graphic:
            w = new VbButton(parent, name.constData(), c.place, caption);
            break;
        case Kind::Option:
            // The group is made on the first option and parented to root, so every option of one
            // table joins the same group. A table without options leaves options() null.
            if (!m_options) m_options = new QButtonGroup(root);
            w = new VbOption(parent, name.constData(), c.place, caption, m_options, c.index, true);
            break;
        case Kind::Combo:
            w = new VbComboBox(parent, name.constData(), c.place);
            break;
        }
        if (c.back != AimLayout::kNoColour && c.kind != Kind::Rectangle && c.kind != Kind::Oval &&
            c.kind != Kind::Circle)
            Vb::setBackColor(w, c.back);
        if (c.fore != AimLayout::kNoColour && c.kind != Kind::Line) Vb::setForeColor(w, c.fore);
        // Each control has a font of its own; none takes its container's.
        w->setFont(fontOf(c.font));
        if (c.flags & AimLayout::Hidden) w->hide();
        if (c.flags & AimLayout::Disabled) w->setEnabled(false);
        // A later entry with the same objectName replaces the earlier one in the hash, so get()
        // returns the last one made.
        m_controls.insert(objectName, w);
    }
}
