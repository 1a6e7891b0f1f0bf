// The links in the long texts of our own overlays.
#pragma once

namespace vintaro {

class Label;
class OverlayFrame;

namespace OverlayLinks {

/// Switches rich text on, and opens the address of a clicked link in the browser. Where no browser starts, a notice in
/// the frame shows the address, which is also put on the clipboard. A press on the text leaves the keyboard focus
/// where it was. Only for our own texts.
void OpenOnClick(Label& label, OverlayFrame& frame);

}  // namespace OverlayLinks

}  // namespace vintaro
