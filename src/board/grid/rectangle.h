// The area that a grid is fitted into, in world units with y pointing up.
#pragma once

namespace vintaro {

struct Rectangle {
    double LeftBottomX = 0;
    double LeftBottomY = 0;
    double RightTopX = 1;
    double RightTopY = 1;

    double Width() const { return RightTopX - LeftBottomX; }
    double Height() const { return RightTopY - LeftBottomY; }
    double MiddleX() const { return LeftBottomX + Width() / 2; }
    double MiddleY() const { return LeftBottomY + Height() / 2; }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace vintaro
