/*
 * Shows a QR picture and its link on a white sheet that a tap closes. Show fills in the contents,
 * places them for the current screen and then switches the object on; Hide switches it off and
 * lets the contents go. All sizes derive from the shorter side of the screen, so both orientations
 * work alike.
 */
#include "library/sharing/user_games_qr_overlay.h"

#include <algorithm>

#include "platform/device.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/pointer.h"
#include "scene/scene_object.h"

namespace vintaro {
namespace {

constexpr float kMarginFraction = 0.02F;
// Fractions of the display size, which is the screen's shorter side less the margins.
constexpr float kCodeSide = 0.78F;
// Moves the code up from the centre to make room for the link.
constexpr float kCodeLift = 0.077F;
constexpr float kCaptionWidth = 1.5F;
constexpr float kCaptionHeight = 0.22F;

constexpr float kCaptionGap = 8;
constexpr float kCaptionFontSize = 32;
constexpr float kCaptionMinFontSize = 14;

}  // namespace

UserGamesQrOverlay::UserGamesQrOverlay(SceneObject& object)
    : Component(object),
      qrImage_(object.AddChild("QrImage").Add<Image>()),
      urlLabel_(object.AddChild("UrlLabel").Add<Label>("", kCaptionFontSize, kBlack, Align::Center)) {
    object.Add<Canvas>(OverlaySortingOrder);
    object.Add<Image>(kWhite);
    object.Add<PointerEvents>().clicked.Listen([this](const PointerEvent&) { Hide(); });
    // Lets a tap on the code reach the sheet behind it, which does the closing.
    qrImage_.SetTakesHits(false);
    urlLabel_.SetWrapping(false).SetAutoSize(kCaptionMinFontSize, kCaptionFontSize);
    Hide();
}

void UserGamesQrOverlay::Show(Bitmap picture, const std::string& url) {
    qrImage_.SetSprite(Sprite::FromBitmap(std::move(picture), Scaling::Crisp));
    urlLabel_.SetText(url);
    // Placed at each showing, as the screen may have turned since the last one.
    Arrange();
    Object().SetActive(true);
}

void UserGamesQrOverlay::Hide() {
    Object().SetActive(false);
    qrImage_.SetSprite({});
    urlLabel_.SetText("");
}

bool UserGamesQrOverlay::IsVisible() const {
    return Object().IsActive();
}

void UserGamesQrOverlay::Arrange() {
    const Vec2 screen = Device::ScreenSize();
    const Vec2 usable = screen * (1 - 2 * kMarginFraction);
    // On a 1000 by 2000 screen this is 960, so the code is about 749 wide and its centre lies 74
    // above the middle. The caption would be 1440 wide and is held to 960.
    const float display = std::min(usable.x, usable.y);
    const float side = kCodeSide * display;
    const float lift = kCodeLift * display;
    qrImage_.Object().Rect().Place(Align::Center, {side, side}, {0, lift});

    // No wider than the screen, so that a long link shrinks instead of losing its ends.
    const Vec2 captionSize{std::min(kCaptionWidth * display, usable.x), kCaptionHeight * display};
    urlLabel_.Object().Rect().Place(AnchorOf(Align::Center), AnchorOf(Align::Top), {0, lift - side / 2 - kCaptionGap},
                                    captionSize);
}

}  // namespace vintaro
