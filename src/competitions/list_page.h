// The page that the mailbox and the gallery are built on: a title, a scrolling list, and a row of buttons.
#pragma once

#include <string>

#include "ui/widgets/caption.h"

namespace vintaro {

class OverlayFrame;
class SceneObject;

struct ListPage {
    /// Fills the panel of a stacked page with "Title", "ScrollHost" and "Footer".
    ListPage(OverlayFrame& frame, Caption title, std::string scrollName);

    SceneObject& rows;
    SceneObject& footer;
};

}  // namespace vintaro
