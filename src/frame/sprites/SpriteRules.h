#pragma once

#include <QImage>
#include <vector>

// The rules of a sprite field, apart from any window: where a sprite goes, when it
// bounces off an edge, when two sprites touch and how they push each other away. The home
// screen's field draws with them and a game's play field may move its pictures by the
// same rules. Every sprite is w x h pixels (GotIt's are not square); a square field
// passes its size twice. Which pixels of a sprite are see-through the decoder says as it
// makes the sprite (Pictures::sprite).
namespace SpriteRules {

// The shared name lists hold 25 entries, so a field takes at most 25 pictures.
constexpr int kMaxSprites = 25;

struct Sprite {
    int x = 0;  // left edge in the field
    int y = 0;  // top edge
    int dx = 0; // pixels per frame; negative moves left
    int dy = 0; // negative moves up
};

// To the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double v);

// A whole number from 0 to lNum: lNum times r (in [0, 1)), rounded half to even.
// 0 and lNum come half as often as each number between.
int randomUpTo(int lNum, float r);

// One axis of a move: pos += speed, then the bounce. Below 1 the sprite is put at 1
// and turns; past the far edge (field < pos + size) it is put at field - size - 1 and
// turns. Its far edge may stand exactly on the field's edge without turning.
// True when it turned.
bool moveAndBounce(int& pos, int& speed, int size, int field);

// Whether two w x h sprites share at least one pixel; right and bottom edges are
// exclusive, so sprites that only touch do not overlap.
bool overlaps(const Sprite& a, const Sprite& b, int w, int h);

// The rounded centre coordinate of a sprite along one axis: pos + size / 2, half even.
int centre(int pos, int size);

// Sprite j has run into sprite i: both get new speeds away from each other, drawn in
// this order: j's and i's horizontal speed, then j's and i's vertical speed. When the
// centres are equal along an axis, j goes left (or up) and i right (or down). A speed
// of 0 can come out. `random(S)` is the field's Random.
template <typename RandomFn> void pushApart(Sprite& j, Sprite& i, int w, int h, int S, RandomFn&& random) {
    const int cxj = centre(j.x, w), cyj = centre(j.y, h);
    const int cxi = centre(i.x, w), cyi = centre(i.y, h);
    if (cxi < cxj) {
        j.dx = random(S);
        i.dx = -random(S);
    } else {
        j.dx = -random(S);
        i.dx = random(S);
    }
    if (cyi < cyj) {
        j.dy = random(S);
        i.dy = -random(S);
    } else {
        j.dy = -random(S);
        i.dy = random(S);
    }
}

// What one frame asks of the field besides moving.
struct FrameParams {
    int width = 0;  // of every sprite
    int height = 0; // of every sprite
    int fieldWidth = 0;
    int fieldHeight = 0;
    bool collisions = false;
    int speedBound = 1; // S, the bound of new speeds
};

// One frame's moves, in the field's order: each sprite in turn moves across and down,
// is drawn (`draw(j)`), and then, with collisions on, is tested against every other
// sprite where that one stands now (already moved when it comes earlier in the list).
template <typename RandomFn, typename DrawFn>
void advanceFrame(std::vector<Sprite>& sprites, const FrameParams& p, RandomFn&& random, DrawFn&& draw) {
    const int n = static_cast<int>(sprites.size());
    for (int j = 0; j < n; ++j) {
        Sprite& s = sprites[j];
        moveAndBounce(s.x, s.dx, p.width, p.fieldWidth);
        moveAndBounce(s.y, s.dy, p.height, p.fieldHeight);
        draw(j);
        if (!p.collisions) continue;
        for (int i = 0; i < n; ++i)
            if (i != j && overlaps(sprites[j], sprites[i], p.width, p.height))
                pushApart(sprites[j], sprites[i], p.width, p.height, p.speedBound, random);
    }
}

// A new sprite's speed along one axis: Random(S) - S, drawn again while it is 0, so
// it lies from -S to -1 (every new sprite sets off to the left and upwards). A
// generator that keeps giving the top value must not hang the screen: after many
// draws of 0 the sprite takes -1.
template <typename RandomFn> int startSpeed(int S, RandomFn&& random) {
    // A bound below 1 could never give anything but 0; the bars never allow it.
    if (S < 1) return -1;
    for (int tries = 0; tries < 1000; ++tries)
        if (const int v = random(S) - S; v != 0) return v;
    return -1;
}

// A field's ground: the picture, asked for the field's box (so already at w x h), as the
// field draws it, opaque; black without one.
QImage fieldGround(const QImage& picture, int w, int h);

} // namespace SpriteRules
