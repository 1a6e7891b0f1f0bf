// What the player did since the previous frame. Positions are logical screen pixels from the bottom left.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"

namespace vintaro {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger, or the left mouse button. A touch begins and ends in different frames.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;

    bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

enum class Key {
    /// Typed characters, in KeyStroke::text.
    Text,
    Tab,
    /// Also the keypad's Enter.
    Return,
    Escape,
    Space,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    SelectAll,
    Copy,
    Cut,
    Paste,
};

struct KeyStroke {
    Key key = Key::Text;
    std::string text;
    bool shift = false;
    bool control = false;
    /// Sent again because the key is held.
    bool repeat = false;
};

struct InputFrame {
    /// At most two, oldest first.
    std::vector<Touch> touches;
    /// Where the first touch is, or else the mouse was last seen.
    Vec2 pointer;
    /// Wheel notches, positive away from the player.
    float wheel = 0;
    /// Zoom about `pointer` asked for with Ctrl + wheel, which stands in for a pinch; 1 when there is none.
    float pinchFactor = 1;
    /// In the order pressed. Only the last can be a key other than Text, so that each press has a frame to act in.
    std::vector<KeyStroke> keys;
};

}  // namespace vintaro
