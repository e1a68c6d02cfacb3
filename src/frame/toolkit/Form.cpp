#include "frame/toolkit/Form.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Stage.h"
#include "platform/DesktopWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <cmath>

namespace {
struct Registry {
    QHash<QString, Forms::Factory> factories;
    QHash<QString, QPointer<Form>> forms;
    QList<QPointer<Form>> creationOrder;
    QPointer<Form> active;
    QPointer<Form> pending; // activated while a load ran; delivered when that load ends
    int pendingDepth = 0;   // the load depth at which it happened
    int loadDepth = 0;
    bool focusHooked = false;
    QPointer<QWindow> lastFocus;
};

Registry& reg() {
    static Registry r;
    return r;
}

Form* formOfWindow(QWindow* w) {
    if (!w) return nullptr;
    if (Stage::exists() && Stage::instance().windowHandle() == w) return Stage::instance().topPage();
    for (const QPointer<Form>& f : std::as_const(reg().creationOrder))
        if (f && f->kind() == Form::Kind::Dialog && f->windowHandle() == w) return f;
    return nullptr;
}

bool isOurWindow(QWindow* w) {
    if (!w) return false;
    if (Stage::exists() && Stage::instance().windowHandle() == w) return true;
    for (const QPointer<Form>& f : std::as_const(reg().creationOrder))
        if (f && f->kind() == Form::Kind::Dialog && f->windowHandle() == w) return true;
    return false;
}

// The form a widget of the stage belongs to (the page or panel holding it).
Form* formOf(QObject* o) {
    for (; o; o = o->parent())
        if (auto* f = qobject_cast<Form*>(o)) return f;
    return nullptr;
}

// A settings panel and its game page share the stage's window, so the window system
// sees no change of window between them: a press that moves between a panel and
// another form of the stage is that change.
class PanelPresses : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        Form* f = formOf(watched);
        Form* active = Forms::active();
        if (!f || f == active || f->kind() == Form::Kind::Dialog) return false;
        const bool panelInvolved =
            f->kind() == Form::Kind::Panel || (active && active->kind() == Form::Kind::Panel);
        if (panelInvolved && f->isVisible() && f->isEnabled()) Forms::makeActive(f);
        return false;
    }
};

// The user moving between two of the program's own windows activates the form there;
// focus coming back from a message box or from another program does not.
void hookFocus() {
    if (reg().focusHooked || !qGuiApp) return;
    reg().focusHooked = true;
    static PanelPresses presses;
    qGuiApp->installEventFilter(&presses);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* w) {
        QWindow* before = reg().lastFocus;
        reg().lastFocus = w;
        if (!isOurWindow(before) || !isOurWindow(w) || before == w) return;
        Form* target = formOfWindow(w);
        if (!target) return;
        if (target->isEnabled()) {
            Forms::makeActive(target);
        } else if (Form* a = Forms::active(); a && a->kind() == Form::Kind::Dialog && a->isVisible()) {
            // A disabled screen cannot take over from the dialog in front of it.
            a->raise();
            a->activateWindow();
        }
    });
}
} // namespace

Form::Form(const QString& name, Kind kind) : QWidget(nullptr), m_kind(kind) {
    setObjectName(name);
    hookFocus();
    if (kind == Kind::Page) {
        Stage::instance().addPage(this);
    } else if (kind == Kind::Panel) {
        Stage::instance().addOverlay(this);
        setAutoFillBackground(true);
        hide();
    } else {
        setWindowFlags(DesktopWindow::dialogFlags());
        setAttribute(Qt::WA_QuitOnClose, false);
        DesktopWindow::keepRestored(this);
    }
}

Form::~Form() = default;

void Form::runLoad() {
    if (m_loaded || m_loading) return;
    m_loading = true;
    Forms::loadStarted();
    Form_Load();
    m_loading = false;
    m_loaded = true;
    Forms::loadFinished();
}

void Form::Show() {
    if (m_kind == Kind::Page) {
        Stage::instance().showPage(this);
    } else if (m_kind == Kind::Panel) {
        show();
        raise();
    } else {
        show();
        raise();
        activateWindow();
    }
    Forms::makeActive(this);
}

void Form::Hide() {
    const bool wasActive = Forms::active() == this;
    hide();
    if (wasActive) Forms::makeActive(Forms::topmostVisible());
}

QString Form::Tag() const {
    return Vb::tag(this);
}

void Form::setTag(const QString& text) {
    Vb::setTag(this, text);
}

namespace {
int twipsToPixels(double twips) {
    return int(std::lround(twips / Look::kTwipsPerPixel));
}
} // namespace

void Form::setLeft(double twips) {
    m_left = twips;
    move(twipsToPixels(twips), y());
}

void Form::setTop(double twips) {
    m_top = twips;
    move(x(), twipsToPixels(twips));
}

int Form::Width() const {
    return width() * Look::kTwipsPerPixel;
}

int Form::Height() const {
    return height() * Look::kTwipsPerPixel;
}

void Form::setTwipsSize(int width, int height) {
    resize(Look::px(width), Look::px(height));
}

QPoint Form::centredHolderPos(const QSize& window) {
    return QPoint((window.width() - 1280) / 2, (window.height() - 720) / 2);
}

void Form::Form_Resize() {
    // A panel is placed by its game; only full screens centre their area.
    if (m_kind == Kind::Panel) return;
    if (m_holder) m_holder->move(centredHolderPos(size()));
}

VbPicture* Form::createHolder(quint32 backColor) {
    m_holder = new VbPicture(this, "Picture_Main_Holder", QRect(QPoint(0, 0), QSize(1280, 720)));
    Vb::setBackColor(m_holder, backColor);
    m_holder->move(centredHolderPos(size()));
    return m_holder;
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Form::closeEvent(QCloseEvent* e) {
    // Our windows are never closed by the toolkit: the form decides what a close means.
    e->ignore();
    Form_Unload();
}

// --- Forms

void Forms::registerForm(const QString& name, Factory factory) {
    reg().factories.insert(name, std::move(factory));
}

bool Forms::isRegistered(const QString& name) {
    return reg().factories.contains(name);
}

Form* Forms::touch(const QString& name) {
    if (Form* f = reg().forms.value(name)) return f;
    const auto it = reg().factories.constFind(name);
    if (it == reg().factories.constEnd()) return nullptr;
    Form* f = (*it)();
    reg().forms.insert(name, f);
    reg().creationOrder << f;
    f->runLoad();
    return f;
}

Form* Forms::existing(const QString& name) {
    return reg().forms.value(name);
}

Form* Forms::active() {
    return reg().active;
}

void Forms::makeActive(Form* f) {
    if (reg().active == f) return;
    reg().active = f;
    if (!f) return;
    if (reg().loadDepth > 0) {
        reg().pending = f;
        reg().pendingDepth = reg().loadDepth;
        return;
    }
    f->runActivate();
}

void Forms::loadStarted() {
    ++reg().loadDepth;
}

void Forms::loadFinished() {
    --reg().loadDepth;
    Form* p = reg().pending;
    // A load nested inside the one that showed the form may end first: the form's
    // own set-up is not done until the load that was running at the show has ended.
    if (!p || reg().loadDepth >= reg().pendingDepth) return;
    // Deliver the activation that happened during the load, if that form is still
    // the active one; the load that showed it has finished its own set-up by now.
    reg().pending = nullptr;
    if (reg().active == p && p->isVisible()) p->runActivate();
}

Form* Forms::topmostVisible() {
    for (const QPointer<Form>& f : std::as_const(reg().creationOrder))
        if (f && f->kind() == Form::Kind::Dialog && f->isVisible() && f->isEnabled()) return f;
    return Stage::exists() ? Stage::instance().topPage() : nullptr;
}

void Forms::destroyAll() {
    Registry& r = reg();
    const auto forms = r.creationOrder;
    r.forms.clear();
    r.creationOrder.clear();
    r.active = nullptr;
    r.pending = nullptr;
    r.loadDepth = 0;
    for (const QPointer<Form>& f : forms)
        delete f.data();
    Stage::destroy();
}

void Forms::forgetFactories() {
    reg().factories.clear();
}
