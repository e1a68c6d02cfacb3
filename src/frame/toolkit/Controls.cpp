#include "frame/toolkit/Controls.h"

#include "frame/text/NameOrder.h"
#include "frame/toolkit/Look.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QStylePainter>

void Vb::setBackColor(QWidget* w, quint32 vb) {
    QPalette p = w->palette();
    const QColor c = Look::color(vb);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void Vb::setForeColor(QWidget* w, quint32 vb) {
    QPalette p = w->palette();
    const QColor c = Look::color(vb);
    // A disabled control keeps the toolkit's greyed text, so it still looks disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::Text, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    w->setPalette(p);
}

quint32 Vb::backColor(const QWidget* w) {
    return Look::toVb(w->palette().color(QPalette::Active, QPalette::Window));
}
quint32 Vb::foreColor(const QWidget* w) {
    return Look::toVb(w->palette().color(QPalette::Active, QPalette::WindowText));
}

void Vb::place(QWidget* w, const char* name, const QRect& pixels) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(pixels);
}

QString Vb::tag(const QObject* o) {
    return o->property("Tag").toString();
}
void Vb::setTag(QObject* o, const QString& text) {
    o->setProperty("Tag", text);
}

void Vb::trackMouse(QWidget* w) {
    w->setMouseTracking(true);
}

namespace {
// The design's system colours: controls never take over the colours of their holder.
constexpr quint32 kFace = 0x8000000F;
constexpr quint32 kFaceText = 0x80000012;
constexpr quint32 kWindow = 0x80000005;
constexpr quint32 kWindowText = 0x80000008;

void drawBorder(QWidget* w) {
    QPainter p(w);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

// The mouse events every control that reports them shares. Each event is accepted,
// so it never travels on to the control holding this one.
template <typename Control> void reportPress(Control* c, QMouseEvent* e) {
    emit c->mousePressed(e->button());
    e->accept();
}
template <typename Control> void reportMove(Control* c, QMouseEvent* e) {
    emit c->mouseMoved(e->position().toPoint(), e->buttons());
    e->accept();
}
// MouseUp, then Click for the left button let go over the control.
template <typename Control> void reportRelease(Control* c, QMouseEvent* e, bool withClick = true) {
    const QPoint pos = e->position().toPoint();
    emit c->mouseReleased(e->button(), pos);
    if constexpr (requires { c->clicked(); })
        if (withClick && e->button() == Qt::LeftButton && c->rect().contains(pos)) emit c->clicked();
    e->accept();
}

// A plain (not graphical) check box or option button: the mark and the caption
// beside it on the control's own back colour.
void drawPlainButton(QPushButton* b, QStyle::ControlElement element) {
    QStylePainter p(b);
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (b->isDown()) opt.state |= QStyle::State_Sunken;
    // A see-through box (no filled background) never hides a neighbour it overlaps.
    if (b->autoFillBackground()) p.fillRect(b->rect(), b->palette().color(QPalette::Window));
    p.drawControl(element, opt);
}
} // namespace

// --- VbLabel

VbLabel::VbLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& caption)
    : QLabel(caption, parent) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kFace);
    Vb::setForeColor(this, kFaceText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    Vb::trackMouse(this);
}

namespace {
QString symbolText(const QString& latin) {
    // The Symbol font's letters: A..Z and a..z map onto the Greek alphabet.
    static const char16_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char16_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    QString out;
    for (QChar c : latin) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            out += QChar(upper[u - 'A']);
        else if (u >= 'a' && u <= 'z')
            out += QChar(lower[u - 'a']);
        else
            out += c;
    }
    return out;
}
} // namespace

void VbLabel::setCaption(const QString& c) {
    m_caption = c;
    m_waiting = false;
    setText(m_symbol ? symbolText(c) : c);
}

void VbLabel::setCaptionPaced(const QString& c) {
    const qint64 now = Platform::clock().nowMs();
    if (now - m_shownAt >= kPaceMs || now < m_shownAt) {
        m_shownAt = now;
        setCaption(c);
        return;
    }
    m_caption = c;
    m_waiting = true;
}

void VbLabel::showCaptionNow() {
    if (!m_waiting) return;
    m_shownAt = Platform::clock().nowMs();
    setCaption(m_caption);
}

void VbLabel::setSymbolFont(bool on) {
    const QString c = Caption();
    m_symbol = on;
    setCaption(c);
}

void VbLabel::setBorder(bool on) {
    m_border = on;
    setContentsMargins(on ? 2 : 0, on ? 1 : 0, on ? 2 : 0, on ? 1 : 0);
    update();
}

void VbLabel::setTransparent(bool on) {
    m_transparent = on;
    setAutoFillBackground(!on);
    update();
}

void VbLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (m_border) drawBorder(this);
}

void VbLabel::mousePressEvent(QMouseEvent* e) {
    reportPress(this, e);
}

void VbLabel::mouseMoveEvent(QMouseEvent* e) {
    reportMove(this, e);
}

void VbLabel::mouseReleaseEvent(QMouseEvent* e) {
    reportRelease(this, e);
}

// --- VbButton

VbButton::VbButton(QWidget* parent, const char* name, const QRect& geometry, const QString& caption)
    : QPushButton(caption, parent) {
    Vb::place(this, name, geometry);
    setFocusPolicy(Qt::StrongFocus);
    Vb::setBackColor(this, kFace);
    Vb::setForeColor(this, kFaceText);
}

void VbButton::setPicture(const QPixmap& picture) {
    ++m_pictureAsk;
    setIcon(QIcon(picture));
    setIconSize(picture.size().boundedTo(size() - QSize(6, 6)));
}

// --- VbCheckBox

VbCheckBox::VbCheckBox(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
                       bool graphical)
    : QPushButton(caption, parent), m_graphical(graphical) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kFace);
    Vb::setForeColor(this, kFaceText);
    setCheckable(true);
    connect(this, &QPushButton::toggled, this, [this](bool on) { emit valueClicked(on ? 1 : 0); });
}

void VbCheckBox::paintEvent(QPaintEvent* e) {
    if (m_graphical) {
        QPushButton::paintEvent(e);
        return;
    }
    drawPlainButton(this, QStyle::CE_CheckBox);
}

// --- VbOption

VbOption::VbOption(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
                   QButtonGroup* group, int index, bool graphical)
    : QPushButton(caption, parent), m_index(index), m_graphical(graphical) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kFace);
    Vb::setForeColor(this, kFaceText);
    setCheckable(true);
    if (group) group->addButton(this, index);
    connect(this, &QPushButton::toggled, this, [this](bool on) {
        if (on) emit selected(m_index);
    });
}

void VbOption::paintEvent(QPaintEvent* e) {
    if (m_graphical) {
        QPushButton::paintEvent(e);
        return;
    }
    drawPlainButton(this, QStyle::CE_RadioButton);
}

// --- VbFrame

VbFrame::VbFrame(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
                 bool border)
    : QGroupBox(caption, parent), m_border(border) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kFace);
    Vb::setForeColor(this, kFaceText);
    setFlat(true);
    setAutoFillBackground(true);
}

void VbFrame::paintEvent(QPaintEvent*) {
    // The classic etched frame line with the caption cut into it.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_border) return;
    const QFontMetrics fm(font());
    const int top = title().isEmpty() ? 1 : fm.height() / 2;
    p.setPen(QColor(160, 160, 160));
    p.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    p.setPen(Qt::white);
    p.drawRect(QRect(1, top + 1, width() - 2, height() - top - 2));
    if (!title().isEmpty()) {
        const QRect tr(8, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        p.fillRect(tr, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(tr, Qt::AlignCenter, title());
    }
}

// --- VbPicture

VbPicture::VbPicture(QWidget* parent, const char* name, const QRect& geometry) : QWidget(parent) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kFace);
    setAutoFillBackground(true);
    Vb::trackMouse(this);
}

void VbPicture::setPicture(const QPixmap& p) {
    ++m_pictureAsk;
    m_picture = p;
    update();
}

QPixmap& VbPicture::canvas() {
    if (m_canvas.size() != size()) {
        QPixmap grown(size());
        grown.fill(Qt::transparent);
        if (!m_canvas.isNull()) {
            QPainter p(&grown);
            p.drawPixmap(0, 0, m_canvas);
        }
        m_canvas = grown;
    }
    return m_canvas;
}

void VbPicture::clearCanvas() {
    m_canvas = QPixmap();
    update();
}

void VbPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) p.drawPixmap(0, 0, m_picture);
    if (!m_canvas.isNull()) p.drawPixmap(0, 0, m_canvas);
    if (m_border) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void VbPicture::mousePressEvent(QMouseEvent* e) {
    reportPress(this, e);
}

void VbPicture::mouseMoveEvent(QMouseEvent* e) {
    reportMove(this, e);
}

void VbPicture::mouseReleaseEvent(QMouseEvent* e) {
    reportRelease(this, e);
}

void VbPicture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!m_canvas.isNull()) canvas();
}

// --- VbImage

VbImage::VbImage(QWidget* parent, const char* name, const QRect& geometry, bool stretch)
    : QLabel(parent), m_stretch(stretch) {
    Vb::place(this, name, geometry);
    Vb::trackMouse(this);
}

void VbImage::setPicture(const QPixmap& p) {
    ++m_pictureAsk;
    m_picture = p;
    if (!m_stretch && !p.isNull()) resize(p.size());
    update();
}

void VbImage::setBorder(bool on) {
    m_border = on;
    update();
}

void VbImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) {
        if (m_stretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(rect(), m_picture);
        } else {
            p.drawPixmap(0, 0, m_picture);
        }
    }
    if (m_border) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void VbImage::mousePressEvent(QMouseEvent* e) {
    reportPress(this, e);
}

void VbImage::mouseMoveEvent(QMouseEvent* e) {
    reportMove(this, e);
}

void VbImage::mouseReleaseEvent(QMouseEvent* e) {
    reportRelease(this, e);
}

// --- VbTextBox

namespace {
// The masking character is each text box's own. A style sheet could set it too, but
// taking one away puts back the colours the box had when it was set.
class PasswordCharStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            if (const auto* box = qobject_cast<const VbTextBox*>(widget);
                box && !box->passwordChar().isEmpty())
                return box->passwordChar().at(0).unicode();
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* passwordCharStyle() {
    // Lives as long as the program; text boxes never own their style.
    static QStyle* style = new PasswordCharStyle(QStyleFactory::create(QApplication::style()->name()));
    return style;
}
} // namespace

VbTextBox::VbTextBox(QWidget* parent, const char* name, const QRect& geometry) : QLineEdit(parent) {
    setStyle(passwordCharStyle());
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kWindow);
    Vb::setForeColor(this, kWindowText);
    setFrame(true);
    Vb::trackMouse(this);
}

void VbTextBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    reportPress(this, e);
}

void VbTextBox::mouseMoveEvent(QMouseEvent* e) {
    QLineEdit::mouseMoveEvent(e);
    reportMove(this, e);
}

void VbTextBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    reportRelease(this, e);
}

void VbTextBox::setPasswordChar(const QString& c) {
    m_passwordChar = c;
    setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // The box asks its style for the character whenever the style changes.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &styleChange);
}

void VbTextBox::keyPressEvent(QKeyEvent* e) {
    int code = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        code = 13;
    else if (!e->text().isEmpty())
        code = e->text().at(0).unicode();
    if (code != 0) {
        bool handled = false;
        emit keyPressed(code, handled);
        if (handled) return;
    }
    QLineEdit::keyPressEvent(e);
}

// --- VbMemo

VbMemo::VbMemo(QWidget* parent, const char* name, const QRect& geometry) : QPlainTextEdit(parent) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kWindow);
    Vb::setForeColor(this, kWindowText);
    // The mouse arrives on the inner viewport; the box reports it in the box's pixels.
    Vb::trackMouse(viewport());
}

namespace {
// A mouse event of the memo's viewport, in the memo's own pixels.
QMouseEvent inMemo(VbMemo* m, QMouseEvent* e) {
    const QPointF local = m->viewport()->mapTo(m, e->position());
    return QMouseEvent(e->type(), local, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                       e->modifiers(), e->pointingDevice());
}
} // namespace

void VbMemo::mousePressEvent(QMouseEvent* e) {
    QPlainTextEdit::mousePressEvent(e);
    QMouseEvent own = inMemo(this, e);
    reportPress(this, &own);
    e->accept();
}

void VbMemo::mouseMoveEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseMoveEvent(e);
    QMouseEvent own = inMemo(this, e);
    reportMove(this, &own);
    e->accept();
}

void VbMemo::mouseReleaseEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseReleaseEvent(e);
    QMouseEvent own = inMemo(this, e);
    reportRelease(this, &own);
    e->accept();
}

void VbMemo::setText(const QString& t) {
    QString s = t;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(s);
}

// --- VbLockedText

VbLockedText::VbLockedText(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
    : QWidget(parent) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kWindow);
    Vb::setForeColor(this, kWindowText);
    setAutoFillBackground(true);
    // Locked: no caret, no typing, no selection, no copy, no menu.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    Vb::trackMouse(this);
    setText(text);
}

void VbLockedText::setText(const QString& t) {
    QString s = t;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = s;
    update();
}

void VbLockedText::setAlignment(Qt::Alignment horizontal) {
    m_align = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void VbLockedText::setBorder(bool on) {
    m_border = on;
    update();
}

void VbLockedText::setMultiLine(bool on) {
    m_multiLine = on;
    update();
}

void VbLockedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect area = rect();
    if (m_border) {
        // The sunken edge of a text box: dark above and left, light below and right.
        p.setPen(Look::color(0x80000010));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Look::color(0x80000014));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        area.adjust(2, 2, -2, -2);
    } else {
        area.adjust(1, 1, -1, -1);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    int flags = int(m_align) | Qt::AlignTop;
    if (m_multiLine)
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    p.drawText(area, flags,
               m_multiLine ? m_text : QString(m_text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void VbLockedText::mousePressEvent(QMouseEvent* e) {
    reportPress(this, e);
}

void VbLockedText::mouseMoveEvent(QMouseEvent* e) {
    reportMove(this, e);
}

void VbLockedText::mouseReleaseEvent(QMouseEvent* e) {
    reportRelease(this, e);
}

// --- VbListBox

VbListBox::VbListBox(QWidget* parent, const char* name, const QRect& geometry, bool sorted)
    : QListWidget(parent), m_sorted(sorted) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kWindow);
    Vb::setForeColor(this, kWindowText);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !m_pressing) emit clicked();
    });
}

void VbListBox::mousePressEvent(QMouseEvent* e) {
    // The choice is answered once the toolkit has done with the press: a handler that
    // fills the list anew would otherwise see the press select the new item on the row
    // that was clicked, which nobody chose.
    const int before = currentRow();
    m_pressing = true;
    QListWidget::mousePressEvent(e);
    m_pressing = false;
    if (currentRow() >= 0 && currentRow() != before) emit clicked();
}

void VbListBox::mouseMoveEvent(QMouseEvent* e) {
    // Choosing is a click: moving with the button held chooses nothing further.
    if (e->buttons() != Qt::NoButton) {
        e->accept();
        return;
    }
    QListWidget::mouseMoveEvent(e);
}

void VbListBox::AddItem(const QString& text) {
    if (!m_sorted) {
        addItem(text);
        return;
    }
    insertItem(NameOrder::insertionPoint(count(), text, [this](int i) { return item(i)->text(); }), text);
}

void VbListBox::setListIndex(int i) {
    if (i < 0) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(i);
}

void VbListBox::focusInEvent(QFocusEvent* e) {
    // Taking the focus chooses nothing: the toolkit would make the first item current,
    // which the screens would take for the pupil's choice.
    const int before = currentRow();
    {
        const QSignalBlocker block(this);
        QListWidget::focusInEvent(e);
        if (before < 0 && currentRow() >= 0) setCurrentRow(-1);
    }
}

void VbListBox::keyPressEvent(QKeyEvent* e) {
    const int key = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? 13 : e->key();
    emit keyDown(key);
    QListWidget::keyPressEvent(e);
}

// --- VbComboBox

VbComboBox::VbComboBox(QWidget* parent, const char* name, const QRect& geometry, bool sorted)
    : QComboBox(parent), m_sorted(sorted) {
    Vb::place(this, name, geometry);
    Vb::setBackColor(this, kWindow);
    Vb::setForeColor(this, kWindowText);
    setEditable(false);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        m_changed = true;
        emit clicked();
        // The user's choice reports the change and its activation in one go; a change by
        // code has no activation after it, so forget it once control is back in the event
        // loop, or the user's next choice of that same item would go unheard.
        QMetaObject::invokeMethod(
            this, [this] { m_changed = false; }, Qt::QueuedConnection);
    });
    connect(this, &QComboBox::activated, this, [this](int) {
        // Picking the item that is already chosen is a choice too.
        if (!m_changed) emit clicked();
        m_changed = false;
    });
}

void VbComboBox::choose(int i) {
    if (i >= 0 && i == currentIndex())
        emit clicked();
    else
        setCurrentIndex(i);
}

void VbComboBox::AddItem(const QString& text) {
    const QSignalBlocker block(this);
    const int at =
        m_sorted ? NameOrder::insertionPoint(count(), text, [this](int i) { return itemText(i); }) : count();
    const int before = currentIndex();
    insertItem(at, text);
    // Adding an item chooses nothing and keeps the chosen item chosen, without a Click.
    if (before < 0)
        setCurrentIndex(-1);
    else if (at <= before)
        setCurrentIndex(before + 1);
}

void VbComboBox::Clear() {
    const QSignalBlocker block(this);
    clear();
    m_changed = false;
}

void VbComboBox::setText(const QString& t) {
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == t) {
            setCurrentIndex(i);
            return;
        }
}

// --- VbScrollBar

namespace {
// The scroll bars' colours (0x00BBGGRR): the thumb sets itself off from the
// trough by well over 3 : 1.
namespace ScrollBarLook {
inline constexpr quint32 kTrough = 0xE8E8E8;
inline constexpr quint32 kTroughPressed = 0xC8C8C8;
inline constexpr quint32 kEdge = 0xA0A0A0;
inline constexpr quint32 kArrow = 0x505050;
inline constexpr quint32 kThumb = 0x606060;
inline constexpr quint32 kThumbPressed = 0x404040;
inline constexpr quint32 kThumbDisabled = 0xB4B4B4;
inline constexpr int kMinThumb = 8; // pixels
} // namespace ScrollBarLook

// The look of a desktop scroll bar on a settings panel: a light trough, arrows at both
// ends and a dark thumb that stands out from the trough, about as long as the bar is
// thick. The toolkit's own thumb grows with the large step and is nearly the trough's
// colour. Only the geometry and the painting are the style's: which part a press hits
// and what it does to the value stay the toolkit's.
class ScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(cc, opt, sc, w);
        const Parts p = parts(*bar);
        switch (sc) {
        case SC_ScrollBarSubLine:
            return p.subLine;
        case SC_ScrollBarAddLine:
            return p.addLine;
        case SC_ScrollBarGroove:
            return p.groove;
        case SC_ScrollBarSlider:
            return p.thumb;
        case SC_ScrollBarSubPage:
            return p.subPage;
        case SC_ScrollBarAddPage:
            return p.addPage;
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* painter,
                            const QWidget* w) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(cc, opt, painter, w);
            return;
        }
        const Parts p = parts(*bar);
        const bool enabled = bar->state & State_Enabled;
        const bool sunken = bar->state & State_Sunken;
        const auto pressed = [&](SubControl sc) { return sunken && (bar->activeSubControls & sc); };
        painter->save();
        painter->fillRect(bar->rect, Look::color(ScrollBarLook::kTrough));
        if (pressed(SC_ScrollBarSubPage))
            painter->fillRect(p.subPage, Look::color(ScrollBarLook::kTroughPressed));
        if (pressed(SC_ScrollBarAddPage))
            painter->fillRect(p.addPage, Look::color(ScrollBarLook::kTroughPressed));
        const bool horizontal = bar->orientation == Qt::Horizontal;
        arrow(painter, p.subLine, horizontal ? Qt::LeftArrow : Qt::UpArrow, pressed(SC_ScrollBarSubLine),
              enabled);
        arrow(painter, p.addLine, horizontal ? Qt::RightArrow : Qt::DownArrow, pressed(SC_ScrollBarAddLine),
              enabled);
        if (!p.thumb.isEmpty()) {
            const quint32 thumb = !enabled                      ? ScrollBarLook::kThumbDisabled
                                  : pressed(SC_ScrollBarSlider) ? ScrollBarLook::kThumbPressed
                                                                : ScrollBarLook::kThumb;
            painter->fillRect(p.thumb, Look::color(thumb));
        }
        // A thin edge keeps a light bar apart from a light panel.
        painter->setPen(Look::color(ScrollBarLook::kEdge));
        painter->drawRect(QRect(bar->rect).adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    struct Parts {
        QRect subLine, addLine, groove, thumb, subPage, addPage;
    };

    // Along the bar: an arrow as long as the bar is thick (a quarter of its length at
    // most), the trough between them, and in it a thumb as long as the bar is thick
    // but no more than a third of the trough.
    static Parts parts(const QStyleOptionSlider& bar) {
        const bool horizontal = bar.orientation == Qt::Horizontal;
        const QRect r = bar.rect;
        const int length = horizontal ? r.width() : r.height();
        const int thickness = horizontal ? r.height() : r.width();
        const int arrow = qMax(0, qMin(thickness, length / 4));
        const int trough = qMax(0, length - 2 * arrow);
        const int thumb = qMin(trough, qMax(ScrollBarLook::kMinThumb, qMin(thickness, trough / 3)));
        const int travel = trough - thumb;
        const int offset = bar.maximum > bar.minimum
                               ? sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, travel,
                                                         bar.upsideDown)
                               : 0;
        // Positions along the bar into rectangles across its whole thickness.
        const auto span = [&](int from, int count) {
            return horizontal ? QRect(r.x() + from, r.y(), count, r.height())
                              : QRect(r.x(), r.y() + from, r.width(), count);
        };
        Parts p;
        p.subLine = span(0, arrow);
        p.addLine = span(length - arrow, arrow);
        p.groove = span(arrow, trough);
        p.thumb = span(arrow + offset, thumb);
        p.subPage = span(arrow, offset);
        p.addPage = span(arrow + offset + thumb, travel - offset);
        return p;
    }

    static void arrow(QPainter* painter, const QRect& place, Qt::ArrowType type, bool down, bool enabled) {
        if (place.isEmpty()) return;
        if (down) painter->fillRect(place, Look::color(ScrollBarLook::kTroughPressed));
        const double half = qMax(2.0, qMin(place.width(), place.height()) / 6.0);
        const QPointF c = QRectF(place).center();
        QPolygonF tip;
        switch (type) {
        case Qt::LeftArrow:
            tip << QPointF(c.x() - half, c.y()) << QPointF(c.x() + half, c.y() - 2 * half)
                << QPointF(c.x() + half, c.y() + 2 * half);
            break;
        case Qt::RightArrow:
            tip << QPointF(c.x() + half, c.y()) << QPointF(c.x() - half, c.y() - 2 * half)
                << QPointF(c.x() - half, c.y() + 2 * half);
            break;
        case Qt::UpArrow:
            tip << QPointF(c.x(), c.y() - half) << QPointF(c.x() - 2 * half, c.y() + half)
                << QPointF(c.x() + 2 * half, c.y() + half);
            break;
        default:
            tip << QPointF(c.x(), c.y() + half) << QPointF(c.x() - 2 * half, c.y() - half)
                << QPointF(c.x() + 2 * half, c.y() - half);
            break;
        }
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Look::color(enabled ? ScrollBarLook::kArrow : ScrollBarLook::kThumbDisabled));
        painter->drawPolygon(tip);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
    }
};

QStyle* scrollBarStyle() {
    // Lives as long as the program; scroll bars never own their style.
    static QStyle* style = new ScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
    return style;
}
} // namespace

VbScrollBar::VbScrollBar(Qt::Orientation o, QWidget* parent, const char* name, const QRect& geometry, int min,
                         int max, int small, int large, int value)
    : QScrollBar(o, parent) {
    setStyle(scrollBarStyle());
    Vb::place(this, name, geometry);
    setRange(min, max);
    setSingleStep(small);
    setPageStep(large);
    {
        const QSignalBlocker block(this);
        setValue(value);
    }
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        if (isSliderDown())
            emit Scroll(v);
        else
            emit Change(v);
    });
    // Letting the thumb go is the Change of a drag, when it moved the value.
    connect(this, &QScrollBar::sliderPressed, this, [this] { m_valueAtPress = this->value(); });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (m_valueAtPress != this->value()) emit Change(this->value());
    });
}

VbHScroll::VbHScroll(QWidget* parent, const char* name, const QRect& geometry, int min, int max, int small,
                     int large, int value)
    : VbScrollBar(Qt::Horizontal, parent, name, geometry, min, max, small, large, value) {}

VbVScroll::VbVScroll(QWidget* parent, const char* name, const QRect& geometry, int min, int max, int small,
                     int large, int value)
    : VbScrollBar(Qt::Vertical, parent, name, geometry, min, max, small, large, value) {}

// --- VbTimer

VbTimer::VbTimer(QObject* parent, const char* name, int interval, bool enabled)
    : QObject(parent), m_interval(interval), m_enabled(enabled) {
    setObjectName(QString::fromLatin1(name));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VbTimer::tick);
    update();
}

void VbTimer::setEnabled(bool on) {
    // Switching a running timer on again restarts its interval, as window timers do.
    m_enabled = on;
    update();
}

void VbTimer::setInterval(int ms) {
    m_interval = ms;
    update();
}

void VbTimer::update() {
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}
