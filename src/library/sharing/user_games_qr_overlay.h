// A white layer over the whole screen that shows a QR code with its link under it. A tap anywhere closes it.
// It takes no keys: whoever owns it hides it together with their own screen.
//
//     overlay = &parent.AddChild("UserGamesQrOverlay", Active::No).Add<UserGamesQrOverlay>();
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "scene/component.h"

namespace vintaro {

class Image;
class Label;

class UserGamesQrOverlay final : public Component {
public:
    static constexpr int OverlaySortingOrder = 400;

    /// Takes over the object, whose parent must cover the screen.
    explicit UserGamesQrOverlay(SceneObject& object);

    void Show(Bitmap picture, const std::string& url);
    void Hide();
    bool IsVisible() const;

private:
    void OnScreenResized() override { Arrange(); }
    void Arrange();

    Image& qrImage_;
    Label& urlLabel_;
};

}  // namespace vintaro
