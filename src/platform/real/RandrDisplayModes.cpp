/*
 * Switches the resolution of the monitor the program shows on, through X RandR. RandrDisplayModes
 * reads a Layout snapshot from a RandrServer and finds the lit output and its CRTC. It picks a
 * mode of the wanted size whose rate is nearest the current one, or adds one that fits, then
 * resizes the screen and sets the CRTC inside a server grab. XRandrServer makes these requests on
 * Qt's own Xlib connection and catches X errors instead of letting them end the program.
 * makeDisplayModes uses RandR only under xcb with the extension present; otherwise
 * ScreenOnlyDisplayModes reports the primary screen and refuses every switch.
 */
#include "platform/real/RandrDisplayModes.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>
#include <vector>

// --- The RandR state

namespace Randr {
// A linear search by the server's id; null when no mode in the snapshot has it.
const Mode* Layout::mode(quint64 id) const {
    for (const Mode& m : modes)
        if (m.id == id) return &m;
    return nullptr;
}

const Crtc* Layout::crtc(quint64 id) const {
    for (const Crtc& c : crtcs)
        if (c.id == id) return &c;
    return nullptr;
}

const Output* Layout::shownOutput() const {
    // Lit means the output names a CRTC that this layout lists and that has a mode; an output with
    // crtc 0 is never lit.
    const auto lit = [this](const Output& o) {
        const Crtc* c = o.crtc ? crtc(o.crtc) : nullptr;
        return c && c->mode != 0;
    };
    for (const Output& o : outputs)
        if (o.id == primary && lit(o)) return &o;
    for (const Output& o : outputs)
        if (o.connected && lit(o)) return &o;
    return nullptr;
}
} // namespace Randr

namespace {
bool turned(int rotation) {
    // A quarter turn either way swaps width and height.
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// The screen's size in millimetres for a new pixel size, at the density it has now.
QSize millimetres(const Randr::Layout& l, const QSize& pixels) {
    const auto mm = [](int px, int refPx, int refMm) {
        // Keeps the current density: a 1920 px wide screen of 508 mm, made 1280 px, becomes
        // lround(1280·508/1920) = 339 mm. With no reference, 96 dpi is assumed, and the result is
        // truncated: 1280 px gives 338 mm.
        return refPx > 0 && refMm > 0 ? int(std::lround(double(px) * refMm / refPx)) : int(px * 25.4 / 96);
    };
    return {mm(pixels.width(), l.screen.width(), l.screenMm.width()),
            mm(pixels.height(), l.screen.height(), l.screenMm.height())};
}
} // namespace

// --- The switch

QSize RandrDisplayModes::currentSize() {
    return outputGeometry().size();
}

QRect RandrDisplayModes::outputGeometry() {
    const Randr::Layout l = m_server->read();
    if (const Randr::Output* out = l.shownOutput())
        if (const Randr::Crtc* c = l.crtc(out->crtc)) return c->rect;
    // With no lit output, the whole screen from the origin is reported.
    return QRect(QPoint(0, 0), l.screen);
}

DisplayModes::Result RandrDisplayModes::setMode(int width, int height) {
    const Randr::Layout l = m_server->read();
    const Randr::Output* out = l.shownOutput();
    const Randr::Crtc* crtc = out ? l.crtc(out->crtc) : nullptr;
    // No lit output or CRTC means there is nothing to switch.
    if (!crtc) return Result::Failed;

    // A turned monitor lists its modes unturned.
    const QSize wanted = turned(crtc->rotation) ? QSize(height, width) : QSize(width, height);
    const Randr::Mode* current = l.mode(crtc->mode);
    // An unknown current mode is taken as 60 Hz.
    const double currentRate = current ? current->rate : 60.0;

    quint64 chosen = 0;
    // The start value is so large that the first mode of the wanted size always wins. Because the
    // test is strict, a later mode with an equal rate difference does not replace it.
    double bestDiff = 1e9;
    int maxW = 0, maxH = 0;
    for (quint64 id : out->modes) {
        const Randr::Mode* m = l.mode(id);
        if (!m) continue;
        // The largest width and height are taken over all of the output's modes, not only those of
        // the wanted size, and may come from two different modes.
        maxW = qMax(maxW, m->width);
        maxH = qMax(maxH, m->height);
        if (QSize(m->width, m->height) != wanted) continue;
        const double diff = std::fabs(m->rate - currentRate);
        if (diff < bestDiff) {
            bestDiff = diff;
            chosen = m->id;
        }
    }
    // Virtual screens (Xvfb, VNC) list only their current size but accept any mode that
    // fits their frame buffer; a panel is never offered more than its own largest mode.
    if (!chosen && wanted.width() <= maxW && wanted.height() <= maxH)
        chosen = m_server->addMode(out->id, wanted.width(), wanted.height());
    if (!chosen) return Result::Failed;
    // Already in the chosen mode: success without touching the server.
    if (chosen == crtc->mode) return Result::Ok;

    // The screen covers every lit monitor; the others keep their places and modes.
    const QRect switched(crtc->rect.topLeft(), QSize(width, height));
    QSize target(0, 0);
    for (const Randr::Crtc& c : l.crtcs) {
        if (c.mode == 0) continue;
        const QRect r = c.id == crtc->id ? switched : c.rect;
        // The target size is the bottom-right corner of all lit CRTCs, measured from the origin.
        // Example: 1920x1080 at (0,0) and 1280x1024 at (1920,0); switching the first to 1280x720
        // gives 3200x1024.
        target = target.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
    }
    // The screen must hold the new mode before the CRTC takes it, and may only shrink
    // once the CRTC no longer needs the old size.
    const QSize during = target.expandedTo(l.screen);

    m_server->grab();
    // When the screen needs no growing, no resize request is made.
    bool ok = during == l.screen || m_server->setScreenSize(during, millimetres(l, during));
    // This is remembered so that a later failure can put back the old size and millimetres.
    const bool grown = ok && during != l.screen;
    ok = ok && m_server->setCrtc(*crtc, chosen);
    if (ok && target != during) ok = m_server->setScreenSize(target, millimetres(l, target));
    if (!ok && grown) m_server->setScreenSize(l.screen, l.screenMm);
    // The grab is released on every path, success or failure.
    m_server->ungrab();
    return ok ? Result::Ok : Result::Failed;
}

// --- Without RandR

QSize ScreenOnlyDisplayModes::currentSize() {
    // Without a Qt application or a primary screen, the size is empty.
    const QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->size() : QSize();
}

QRect ScreenOnlyDisplayModes::outputGeometry() {
    const QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry() : QRect();
}

DisplayModes::Result ScreenOnlyDisplayModes::setMode(int, int) {
    // Without RandR, no size can be set, whatever is asked.
    return Result::Failed;
}

// --- The X server

namespace {
// Shared by every guarded request; only the last X error code is kept. Returning 0 lets Xlib carry
// on.
int g_xError = 0;
int recordError(Display*, XErrorEvent* e) {
    g_xError = e->error_code;
    return 0;
}

// Runs one request with X errors recorded instead of ending the program.
template <typename Fn> bool withoutXErrors(Display* dpy, Fn&& request) {
    // The first sync delivers earlier requests' errors before the record is cleared, so they are
    // not charged to this request. The second makes this request's errors arrive before the old
    // handler returns.
    XSync(dpy, False);
    g_xError = 0;
    auto* previous = XSetErrorHandler(recordError);
    const bool ok = request();
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return ok && g_xError == 0;
}

class XRandrServer : public RandrServer {
public:
    explicit XRandrServer(Display* dpy) : m_dpy(dpy), m_root(DefaultRootWindow(dpy)) {}
    ~XRandrServer() override {
        if (m_res) XRRFreeScreenResources(m_res);
    }

    Randr::Layout read() override {
        // The resources of the last read are kept, because setCrtc passes them to
        // XRRSetCrtcConfig; each read frees the ones before.
        if (m_res) XRRFreeScreenResources(m_res);
        // The current state, without asking the monitors again (which can take long).
        m_res = XRRGetScreenResourcesCurrent(m_dpy, m_root);
        Randr::Layout l;
        XWindowAttributes attr{};
        XGetWindowAttributes(m_dpy, m_root, &attr);
        l.screen = QSize(attr.width, attr.height);
        l.screenMm =
            QSize(DisplayWidthMM(m_dpy, DefaultScreen(m_dpy)), DisplayHeightMM(m_dpy, DefaultScreen(m_dpy)));
        l.primary = XRRGetOutputPrimary(m_dpy, m_root);
        // Without resources, the layout still has the screen size, millimetres and primary output,
        // but no modes, CRTCs or outputs.
        if (!m_res) return l;
        for (int i = 0; i < m_res->nmode; ++i) {
            const XRRModeInfo& m = m_res->modes[i];
            const double rate =
                (m.hTotal && m.vTotal) ? double(m.dotClock) / (double(m.hTotal) * m.vTotal) : 0.0;
            l.modes.append({m.id, int(m.width), int(m.height), rate});
        }
        for (int i = 0; i < m_res->ncrtc; ++i) {
            // A CRTC or output whose details cannot be read is left out of the layout.
            XRRCrtcInfo* c = XRRGetCrtcInfo(m_dpy, m_res, m_res->crtcs[i]);
            if (!c) continue;
            Randr::Crtc crtc;
            crtc.id = m_res->crtcs[i];
            crtc.rect = QRect(c->x, c->y, int(c->width), int(c->height));
            crtc.mode = c->mode;
            crtc.rotation = c->rotation;
            for (int k = 0; k < c->noutput; ++k)
                crtc.outputs.append(c->outputs[k]);
            l.crtcs.append(crtc);
            XRRFreeCrtcInfo(c);
        }
        for (int i = 0; i < m_res->noutput; ++i) {
            XRROutputInfo* o = XRRGetOutputInfo(m_dpy, m_res, m_res->outputs[i]);
            if (!o) continue;
            Randr::Output out;
            out.id = m_res->outputs[i];
            out.name = QString::fromLocal8Bit(o->name, o->nameLen);
            out.connected = o->connection == RR_Connected;
            out.crtc = o->crtc;
            for (int k = 0; k < o->nmode; ++k)
                out.modes.append(o->modes[k]);
            l.outputs.append(out);
            XRRFreeOutputInfo(o);
        }
        return l;
    }

    quint64 addMode(quint64 output, int width, int height) override {
        XRRModeInfo info{};
        const QByteArray name = QByteArray::number(width) + 'x' + QByteArray::number(height) + "_ovanta";
        info.width = unsigned(width);
        info.height = unsigned(height);
        // With totals equal to the visible size and a dot clock of w·h·60, read() computes exactly
        // 60 Hz. For 1024x768 that is 47185920 / 786432 = 60.
        info.hTotal = unsigned(width);
        info.vTotal = unsigned(height);
        info.dotClock = static_cast<unsigned long>(width) * height * 60;
        info.name = const_cast<char*>(name.constData());
        info.nameLength = unsigned(name.size());
        RRMode created = 0;
        // A zero mode id or any X error returns 0.
        if (!withoutXErrors(m_dpy, [&] { return (created = XRRCreateMode(m_dpy, m_root, &info)) != 0; }))
            return 0;
        // The mode is then attached to the output; an X error here also returns 0.
        if (!withoutXErrors(m_dpy, [&] {
                XRRAddOutputMode(m_dpy, output, created);
                return true;
            }))
            return 0;
        return created;
    }

    bool setScreenSize(const QSize& pixels, const QSize& mm) override {
        return withoutXErrors(m_dpy, [&] {
            XRRSetScreenSize(m_dpy, m_root, pixels.width(), pixels.height(), mm.width(), mm.height());
            return true;
        });
    }

    bool setCrtc(const Randr::Crtc& crtc, quint64 mode) override {
        if (!m_res) return false;
        // Xlib wants a plain array of output ids; the CRTC keeps the outputs it had.
        std::vector<RROutput> outputs(crtc.outputs.cbegin(), crtc.outputs.cend());
        Status st = RRSetConfigFailed;
        const bool ok = withoutXErrors(m_dpy, [&] {
            // The CRTC keeps its position and rotation; only the mode changes.
            st = XRRSetCrtcConfig(m_dpy, m_res, crtc.id, CurrentTime, crtc.rect.x(), crtc.rect.y(), mode,
                                  Rotation(crtc.rotation), outputs.data(), int(outputs.size()));
            return st == RRSetConfigSuccess;
        });
        return ok;
    }

    void grab() override { XGrabServer(m_dpy); }
    void ungrab() override {
        XUngrabServer(m_dpy);
        // The sync makes sure the server has the ungrab before the call returns.
        XSync(m_dpy, False);
    }

private:
    Display* m_dpy;
    Window m_root;
    XRRScreenResources* m_res = nullptr;
};
} // namespace

std::unique_ptr<DisplayModes> makeDisplayModes() {
    // Never a separate X connection: only the one Qt opened, and only on X11.
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            Display* dpy = x11->display();
            int eventBase = 0, errorBase = 0;
            // The RandR extension must be present on Qt's connection; otherwise the screen-only
            // fallback is used.
            if (dpy && XRRQueryExtension(dpy, &eventBase, &errorBase))
                return std::make_unique<RandrDisplayModes>(std::make_unique<XRandrServer>(dpy));
        }
    }
    return std::make_unique<ScreenOnlyDisplayModes>();
}
