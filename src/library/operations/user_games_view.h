// What the library operations ask of the panel that shows them.
#pragma once

#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class UserGamesView {
public:
    virtual ~UserGamesView() = default;

    /// A later message replaces an earlier one.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void RequestTreeRefresh() = 0;
    virtual void RequestConfirm(Caption message, std::function<void()> onYes) = 0;
    virtual void ShowQrOverlay(Bitmap picture, const std::string& url) = 0;
    /// Whether the panel is open, for a question that is to be asked only once the server has answered.
    virtual bool IsOpen() const = 0;
};

}  // namespace vintaro
