/*
 * Translates one SDL event at a time into calls on an InputQueue. Mouse and finger positions
 * become logical coordinates with the origin at the bottom left, while keys are looked up in a
 * table of bindings. Mouse and fingers share the press, move and release calls and differ by their
 * id. No state is kept here between events.
 */
#include "platform/desktop/sdl_input.h"

#include <array>
#include <cmath>

namespace vintaro {
namespace {

constexpr float kZoomPerNotch = 1.12F;

struct KeyBinding {
    SDL_Keycode code;
    Key key;
    // When false, the key counts with and without Control.
    bool needsControl = false;
};

// Keys missing here are dropped by QueueKey; typed characters arrive as text events instead. Each
// code appears once, so a key press queues at most one stroke.
constexpr std::array kKeyBindings{
    KeyBinding{SDLK_TAB, Key::Tab},           KeyBinding{SDLK_RETURN, Key::Return},
    KeyBinding{SDLK_KP_ENTER, Key::Return},   KeyBinding{SDLK_ESCAPE, Key::Escape},
    KeyBinding{SDLK_SPACE, Key::Space},       KeyBinding{SDLK_BACKSPACE, Key::Backspace},
    KeyBinding{SDLK_DELETE, Key::Delete},     KeyBinding{SDLK_LEFT, Key::Left},
    KeyBinding{SDLK_RIGHT, Key::Right},       KeyBinding{SDLK_UP, Key::Up},
    KeyBinding{SDLK_DOWN, Key::Down},         KeyBinding{SDLK_HOME, Key::Home},
    KeyBinding{SDLK_END, Key::End},           KeyBinding{SDLK_PAGEUP, Key::PageUp},
    KeyBinding{SDLK_PAGEDOWN, Key::PageDown}, KeyBinding{SDLK_a, Key::SelectAll, true},
    KeyBinding{SDLK_c, Key::Copy, true},      KeyBinding{SDLK_x, Key::Cut, true},
    KeyBinding{SDLK_v, Key::Paste, true},
};

/// From fractions of the window measured from its top left.
Vec2 ToLogical(float x, float y, const WindowMetrics& metrics) {
    // SDL measures y downwards and the game upwards. On a logical screen of 1080 by 1920, the
    // fractions 0.5 and 0.25 give 540 and 1440.
    return Vec2{x, 1 - y} * metrics.logicalSize;
}

Vec2 MousePosition(int x, int y, const WindowMetrics& metrics) {
    // The half aims at the middle of the pixel: in a window 100 wide, x runs from 0.005 to 0.995
    // and stays clear of both edges.
    return ToLogical((static_cast<float>(x) + 0.5F) / metrics.windowSize.x,
                     (static_cast<float>(y) + 0.5F) / metrics.windowSize.y, metrics);
}

void QueueKey(const SDL_KeyboardEvent& event, InputQueue& queue) {
    const bool control = (event.keysym.mod & KMOD_CTRL) != 0;
    SDL_Keycode code = event.keysym.sym;
    // On a layout without Latin letters the shortcuts stay on the keys where a Latin one has them.
    const SDL_Scancode place = event.keysym.scancode;
    // Codes up to SDLK_DELETE are ASCII, so a Latin layout such as AZERTY keeps its own letters.
    // On a Russian layout the key in the place of C has code 1089, and its place, 2 after A, turns
    // it into SDLK_c. Arrow keys have large codes too, but their places are not among the letters.
    if (code > SDLK_DELETE && place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) {
        code = SDLK_a + (place - SDL_SCANCODE_A);
    }
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.code != code || (binding.needsControl && !control)) continue;
        queue.Stroke({.key = binding.key,
                      .shift = (event.keysym.mod & KMOD_SHIFT) != 0,
                      .control = control,
                      .repeat = event.repeat != 0});
    }
}

void QueueButton(const SDL_MouseButtonEvent& event, const WindowMetrics& metrics, InputQueue& queue) {
    if (event.button != SDL_BUTTON_LEFT) return;
    const Vec2 position = MousePosition(event.x, event.y, metrics);
    if (event.state == SDL_PRESSED) {
        queue.Press(InputQueue::kMouseTouchId, position);
    } else {
        queue.Release(InputQueue::kMouseTouchId, position);
    }
}

void QueueWheel(const SDL_MouseWheelEvent& event, InputQueue& queue) {
    // A wheel event carries no modifiers, so the current keyboard state is asked.
    if ((SDL_GetModState() & KMOD_CTRL) != 0) {
        // A power makes notches multiply and opposite ones cancel: two forward give about 1.25,
        // two back about 0.80. Fractions of a notch work as well.
        queue.Pinch(std::pow(kZoomPerNotch, event.preciseY));
    } else {
        queue.Wheel(event.preciseY);
    }
}

void QueueFinger(const SDL_TouchFingerEvent& event, const WindowMetrics& metrics, InputQueue& queue) {
    // A touchpad reports its fingers too, but they are not on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // The added 1 keeps fingers apart from the mouse, and the mask cuts SDL's 64-bit id down to
    // what fits an int.
    const int id = InputQueue::kMouseTouchId + 1 + static_cast<int>(event.fingerId & 0xFFFFFF);
    const Vec2 position = ToLogical(event.x, event.y, metrics);
    if (event.type == SDL_FINGERDOWN) {
        queue.Press(id, position);
    } else if (event.type == SDL_FINGERMOTION) {
        queue.Move(id, position);
    } else {
        // Only SDL_FINGERUP is left, since the caller passes on just three finger events.
        queue.Release(id, position);
    }
}

}  // namespace

void QueueSdlInput(const SDL_Event& event, const WindowMetrics& metrics, InputQueue& queue) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            QueueButton(event.button, metrics, queue);
            break;
        case SDL_MOUSEMOTION:
            // Sent whether or not a button is held.
            queue.Move(InputQueue::kMouseTouchId, MousePosition(event.motion.x, event.motion.y, metrics));
            break;
        case SDL_MOUSEWHEEL:
            QueueWheel(event.wheel, queue);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            QueueFinger(event.tfinger, metrics, queue);
            break;
        case SDL_KEYDOWN:
            QueueKey(event.key, queue);
            break;
        case SDL_TEXTINPUT:
            // Text comes from here and not from key presses, because SDL has by now applied the
            // layout and any input method.
            queue.Stroke({.key = Key::Text, .text = event.text.text});
            break;
        default:
            break;
    }
}

}  // namespace vintaro
