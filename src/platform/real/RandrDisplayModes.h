#pragma once

#include "platform/DisplayModes.h"

#include <QList>
#include <QString>
#include <memory>

// RandR on the X connection Qt already has; elsewhere (Wayland, offscreen) the size of
// the primary screen and no switching.
std::unique_ptr<DisplayModes> makeDisplayModes();

// The RandR state of an X screen as the switch needs it: ids are the server's.
namespace Randr {
struct Mode {
    quint64 id = 0;
    int width = 0;
    int height = 0;
    double rate = 0; // Hz
};
struct Crtc {
    quint64 id = 0;
    QRect rect;       // place and size on the screen (a rotated mode counts as turned)
    quint64 mode = 0; // 0: not lit
    int rotation = 1;
    QList<quint64> outputs;
};
struct Output {
    quint64 id = 0;
    QString name;
    bool connected = false;
    quint64 crtc = 0;
    QList<quint64> modes;
};
struct Layout {
    QSize screen;
    QSize screenMm;
    quint64 primary = 0;
    QList<Mode> modes;
    QList<Crtc> crtcs;
    QList<Output> outputs;

    const Mode* mode(quint64 id) const;
    const Crtc* crtc(quint64 id) const;
    // The monitor the program shows on: the primary output when it is lit, else the
    // first connected output that is lit; null when none is.
    const Output* shownOutput() const;
};
} // namespace Randr

// The requests the switch makes of the X server. One real implementation over Xlib;
// tests put a server of their own in its place.
class RandrServer {
public:
    virtual ~RandrServer() = default;
    virtual Randr::Layout read() = 0;
    // Makes a mode of that size usable on the output; 0 when the server refuses.
    virtual quint64 addMode(quint64 output, int width, int height) = 0;
    virtual bool setScreenSize(const QSize& pixels, const QSize& mm) = 0;
    // Gives the CRTC a mode at its own place, keeping its rotation and outputs.
    virtual bool setCrtc(const Randr::Crtc& crtc, quint64 mode) = 0;
    // Brackets one switch, so that no client sees it half done.
    virtual void grab() {}
    virtual void ungrab() {}
};

class RandrDisplayModes : public DisplayModes {
public:
    explicit RandrDisplayModes(std::unique_ptr<RandrServer> server) : m_server(std::move(server)) {}
    QSize currentSize() override;
    Result setMode(int width, int height) override;
    QRect outputGeometry() override;

private:
    std::unique_ptr<RandrServer> m_server;
};

class ScreenOnlyDisplayModes : public DisplayModes {
public:
    QSize currentSize() override;
    Result setMode(int width, int height) override;
    QRect outputGeometry() override;
};
