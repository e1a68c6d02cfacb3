#include "platform/real/RandrDisplayModes.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>

std::unique_ptr<DisplayModes> makeDisplayModes() {
    // Never a separate X connection: only the one Qt opened, and only on X11.
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            Display* dpy = x11->display();
            int eventBase = 0, errorBase = 0;
            if (dpy && XRRQueryExtension(dpy, &eventBase, &errorBase))
                return std::make_unique<RandrDisplayModes>(dpy);
        }
    }
    return std::make_unique<ScreenOnlyDisplayModes>();
}

QSize ScreenOnlyDisplayModes::currentSize() {
    const QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->size() : QSize();
}

DisplayModes::Result ScreenOnlyDisplayModes::setMode(int, int) {
    return Result::Failed;
}

namespace {
int g_xError = 0;
int recordError(Display*, XErrorEvent* e) {
    g_xError = e->error_code;
    return 0;
}

double refreshRate(const XRRModeInfo& m) {
    return (m.hTotal && m.vTotal) ? static_cast<double>(m.dotClock) / (double(m.hTotal) * m.vTotal) : 0.0;
}

const XRRModeInfo* modeInfo(const XRRScreenResources* res, RRMode id) {
    for (int i = 0; i < res->nmode; ++i)
        if (res->modes[i].id == id) return &res->modes[i];
    return nullptr;
}
} // namespace

QSize RandrDisplayModes::currentSize() {
    auto* dpy = static_cast<Display*>(m_display);
    XWindowAttributes attr{};
    XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &attr);
    return {attr.width, attr.height};
}

DisplayModes::Result RandrDisplayModes::setMode(int width, int height) {
    auto* dpy = static_cast<Display*>(m_display);
    const Window root = DefaultRootWindow(dpy);
    XRRScreenResources* res = XRRGetScreenResources(dpy, root);
    if (!res) return Result::Failed;

    // The output that shows the program: the primary one, else the first lit one.
    XRROutputInfo* out = nullptr;
    RROutput outputId = XRRGetOutputPrimary(dpy, root);
    if (outputId) out = XRRGetOutputInfo(dpy, res, outputId);
    if (!out || !out->crtc) {
        if (out) XRRFreeOutputInfo(out);
        out = nullptr;
        for (int i = 0; i < res->noutput && !out; ++i) {
            XRROutputInfo* o = XRRGetOutputInfo(dpy, res, res->outputs[i]);
            if (o && o->connection == RR_Connected && o->crtc) {
                out = o;
                outputId = res->outputs[i];
            } else if (o) {
                XRRFreeOutputInfo(o);
            }
        }
    }
    if (!out) {
        XRRFreeScreenResources(res);
        return Result::Failed;
    }
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(dpy, res, out->crtc);
    const XRRModeInfo* current = crtc ? modeInfo(res, crtc->mode) : nullptr;
    const double currentRate = current ? refreshRate(*current) : 60.0;

    RRMode chosen = 0;
    double bestDiff = 1e9;
    for (int i = 0; i < out->nmode; ++i) {
        const XRRModeInfo* m = modeInfo(res, out->modes[i]);
        if (!m || int(m->width) != width || int(m->height) != height) continue;
        const double diff = std::fabs(refreshRate(*m) - currentRate);
        if (diff < bestDiff) {
            bestDiff = diff;
            chosen = m->id;
        }
    }

    if (!chosen && crtc) {
        // Virtual screens (Xvfb, VNC) list only their current size but accept any mode
        // that fits their frame buffer; never offer a panel more than its own largest mode.
        int maxW = 0, maxH = 0;
        for (int i = 0; i < out->nmode; ++i)
            if (const XRRModeInfo* m = modeInfo(res, out->modes[i])) {
                maxW = qMax(maxW, int(m->width));
                maxH = qMax(maxH, int(m->height));
            }
        if (width <= maxW && height <= maxH) {
            XRRModeInfo info{};
            const QByteArray name = QByteArray::number(width) + 'x' + QByteArray::number(height) + "_ovanta";
            info.width = unsigned(width);
            info.height = unsigned(height);
            info.hTotal = unsigned(width);
            info.vTotal = unsigned(height);
            info.dotClock = static_cast<unsigned long>(width) * height * 60;
            info.name = const_cast<char*>(name.constData());
            info.nameLength = unsigned(name.size());
            g_xError = 0;
            auto* previous = XSetErrorHandler(recordError);
            const RRMode created = XRRCreateMode(dpy, root, &info);
            XSync(dpy, False);
            if (created && g_xError == 0) {
                XRRAddOutputMode(dpy, outputId, created);
                XSync(dpy, False);
                if (g_xError == 0) chosen = created;
            }
            XSetErrorHandler(previous);
        }
    }

    Result result = Result::Failed;
    if (crtc && chosen) {
        const QSize screen = currentSize();
        const int mmW = DisplayWidthMM(dpy, DefaultScreen(dpy));
        const int mmH = DisplayHeightMM(dpy, DefaultScreen(dpy));
        const auto mm = [](int px, int refPx, int refMm) {
            return refPx > 0 && refMm > 0 ? int(std::lround(double(px) * refMm / refPx))
                                          : int(px * 25.4 / 96);
        };
        const bool grows = width > screen.width() || height > screen.height();

        g_xError = 0;
        XSync(dpy, False);
        auto* previous = XSetErrorHandler(recordError);
        XGrabServer(dpy);
        // The screen must hold the new mode before the CRTC takes it, and may only
        // shrink once the CRTC no longer needs the old size.
        if (grows)
            XRRSetScreenSize(dpy, root, width, height, mm(width, screen.width(), mmW),
                             mm(height, screen.height(), mmH));
        const Status st = XRRSetCrtcConfig(dpy, res, out->crtc, CurrentTime, crtc->x, crtc->y, chosen,
                                           crtc->rotation, crtc->outputs, crtc->noutput);
        if (!grows && st == RRSetConfigSuccess)
            XRRSetScreenSize(dpy, root, width, height, mm(width, screen.width(), mmW),
                             mm(height, screen.height(), mmH));
        XUngrabServer(dpy);
        XSync(dpy, False);
        XSetErrorHandler(previous);
        result = (st == RRSetConfigSuccess && g_xError == 0) ? Result::Ok : Result::Failed;
    }
    if (crtc) XRRFreeCrtcInfo(crtc);
    XRRFreeOutputInfo(out);
    XRRFreeScreenResources(res);
    return result;
}
