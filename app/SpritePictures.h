#pragma once
#include <array>
#include <string_view>

struct ImDrawList;
struct ImVec2;

namespace magicshop::app {

// The game's pictures, drawn as shapes so that nothing has to be shipped or downloaded: the coin,
// the customer's box, one picture per resource kind (books, potions, scrolls, brooms, pots,
// wands, mantles in four colours), and the interface's own (gems, the tutorial hand, the
// navigation arrow, the advertisement mark, the close cross).
//
// Sprites are named "Icons/<name>", where <name> is a resource kind's value ("Icons/MagicBook")
// or one of Coin, Box, GemOn, GemOff, Hand, HandTap, Arrow, Ad, Close, Lock, Speed, Capacity,
// Customers, Price, TabOn, TabOff.
class SpritePictures {
public:
    // The corners of the picture in drawing points: lower left, upper left, upper right, lower
    // right (a rotated element gives a rotated frame). `alpha` multiplies the picture's own.
    // False when the sprite is not one of ours (the caller draws a plain rectangle instead).
    static bool Draw(ImDrawList& list, std::string_view sprite, const std::array<ImVec2, 4>& corners,
                     float alpha);
    static bool Knows(std::string_view sprite);
};

}  // namespace magicshop::app
