#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// The designs of DragIt's windows as data: every control with its holder, its place in
// twips, its caption, colours and font. The windows are built from these tables.
namespace DragItLayout {

enum class Kind {
    Picture, // picture box
    Image,   // image box, stretching
    Label,
    Text,   // locked text box
    Memo,   // read-only text box of several lines with a vertical scroll bar
    Button, // graphical button (shows its back colour)
    Option, // option button
    Frame,
    Shape,
    Combo,
    HScroll,
    VScroll,
};

inline constexpr quint32 kNone = 0xFFFFFFFFu; // no colour of its own in the design
inline constexpr quint32 kButtonFace = 0x8000000Fu;

struct Design {
    QString name;      // objectName
    QString container; // objectName of the holder; empty: the window
    Kind kind = Kind::Label;
    int left = 0, top = 0, width = 0, height = 0; // twips
    QString caption;
    quint32 back = kNone;
    quint32 fore = kNone;
    QString font;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool border = false;
    bool centred = false;
    bool visible = true;
    bool enabled = true;

    QRect pixels() const;
};

// Builds the controls of a table under `window`, each in its holder (already made ones,
// such as the form's Picture_Main_Holder, are passed in `made` and kept), and returns
// them all by name. Option buttons and scroll bars, which need more than the table
// says, are made by `special`.
using Special = std::function<QWidget*(const Design& design, QWidget* holder)>;
QHash<QString, QWidget*> build(QWidget* window, const QList<Design>& designs, QHash<QString, QWidget*> made,
                               const Special& special);

// Form_DragIt: the board, its side panel and the extra-information window.
const QList<Design>& board();
// Form_Settings_DragIt.
const QList<Design>& panel();

// The subject options of the settings panel: captions from the catalogue, places here.
QPoint subjectOptionPlace(int vakIndex); // twips inside Frame1

// Sizes of the windows in twips.
inline constexpr int kPanelWidth = 4545;
inline constexpr int kPanelHeight = 10800;

// The board's shared colours.
inline constexpr quint32 kRest = 0x00C0FFFF; // names and captions at rest
inline constexpr quint32 kCaptionFore = 0x00404040;
inline constexpr quint32 kMarkeer = 0x0078D10C; // MarkeerKleur
inline constexpr quint32 kAutoOn = 0x0080FF80;  // automatic stepping on
inline constexpr quint32 kAutoOff = 0x008080FF;

} // namespace DragItLayout
