#pragma once

#include "Formats.h"

#include <QImage>
#include <QString>

// The sample pictures: simple drawn objects and symbols with their word, on black,
// because the sprite fields key out (near-)black. The drawings keep their own colours
// well away from black so that nothing of the object itself disappears.
namespace Drawing {

enum class Glyph {
    Auto, // chosen from the word
    // filled objects
    Ball,
    Block,
    Triangle,
    Star,
    Diamond,
    Hexagon,
    Heart,
    Cross,
    Drop,
    Leaf,
    Bolt,
    Arrow,
    Wave,
    Bulb,
    Note,
    House,
    Flag,
    Letter,
    // line symbols (also written as metafiles)
    Resistor,
    Lamp,
    Battery,
    Switch,
    Changeover,
    Socket,
    Fuse,
    Diode,
    Led,
    Capacitor,
    Coil,
    Transistor,
    Motor,
    Buzzer,
    Voltmeter,
    Ammeter,
    Cylinder,
    Valve,
    Compressor,
    Gauge,
    Filter,
    WeldFillet,
    WeldSquare,
    WeldV,
    WeldX,
    WeldY,
};
bool isSymbol(Glyph g);

enum class Style {
    Object, // a filled shape in the item's colour
    Symbol, // a line symbol
    Part,   // the device a symbol stands for: a body with the symbol on it
    Face,   // a cartoon character (the photo groups show no real persons)
};

// An item picture, about 100 pixels square, with the label under the drawing.
QImage item(const QString& label, Glyph glyph, Style style);
// The same symbol as a metafile (rectangles, ellipses and polylines on a white card).
QByteArray metafile(Glyph glyph);
// The picture an information window shows while the item is pressed, and the frames
// of its animation (frame 2 onward).
QImage pressed(const QString& label, Glyph glyph, Style style);
QImage animationFrame(const QString& label, Glyph glyph, Style style, int frame);
// An enlargement for the information window (larger, saved as JPEG).
QImage enlargement(const QString& label, Glyph glyph, Style style);

QImage subject(const QString& name);
QImage portrait(const QString& voiceName);
QImage background(int n);
QImage gameLogo();
QImage bomb();
QImage glove(int frame, int series);
QImage timerBar(bool wrong);
QImage icon(const QString& text, bool green);
QImage goggles(bool left);
QList<QImage> gifFrames(int n);

} // namespace Drawing
