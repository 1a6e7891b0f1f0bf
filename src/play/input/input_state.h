// Once a frame, turns the raw touches into what the play screen reacts to: click, drag, drop, pinch and pan.
// Positions are screen pixels. Keys never reach the board.
#pragma once

#include "base/geometry.h"

namespace vintaro {

struct InputFrame;

namespace PointerClickClassifier {

/// The pointer has travelled too far (x and y summed) or been down too long for a click.
bool IsDragOrDrop(Vec2 downPos, Vec2 currentPos, double elapsedSeconds);

}  // namespace PointerClickClassifier

class InputState {
public:
    /// `pressBeganOnUi` says that a control took the latest press.
    void Update(const InputFrame& input, bool pressBeganOnUi, double nowSeconds);
    /// For a frame in which play input is closed: the touch under way, if any, will end in nothing.
    void Reset() { *this = {}; }

    bool IsInputEvent() const { return derClick0 || derDrag0 || derDrop0; }

    // The first pointer went down in this frame, is held, or went up.
    bool down0 = false;
    bool low0 = false;
    bool up0 = false;
    Vec2 pos0;
    Vec2 lastDownPos0;

    /// Click and drop are true in the frame of the release only.
    bool derClick0 = false;
    bool derDrag0 = false;
    bool derDrop0 = false;
    /// A second pointer has taken part in this touch.
    bool suppressPointer0Click = false;
    /// The touch belongs to a control above the board. It still counts as a swipe.
    bool takenByUi = false;

    /// The wheel's zoom counts as two.
    int touchCount = 0;
    bool pinchActive = false;
    /// Relative to the previous frame.
    float pinchScaleFactor = 1;
    Vec2 pinchCentroid;
    Vec2 panDeltaScreen;

private:
    void ReadPointers(const InputFrame& input);
    void ReadPinch(const InputFrame& input);
    void DeriveEvents(double nowSeconds);

    bool wasLow0_ = false;
    double lastDownSeconds_ = 0;
    float lastPinchDistance_ = 0;
    Vec2 lastPanPos0_;
    bool panTracking_ = false;
    bool multiTouchSaw_ = false;
};

}  // namespace vintaro
