// What every screen, overlay and modal box is built in: a canvas, a backdrop that keeps the pointer from whatever lies
// beneath, a panel in the virtual screen's column, and a keyboard scope. It lays itself out when it appears and when
// the screen changes its size.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/color.h"
#include "base/event.h"
#include "scene/component.h"
#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class TarvoDialogInputScope;

enum class OverlayKind {
    /// The panel fills the column and leaves its children to their anchors, as a scroll area needs.
    Page,
    /// The same, but it stacks its children at full width within the panel margins.
    StackedPage,
    /// A card in the middle of a dimmed backdrop, which stacks its children and is as high as they are.
    Box,
};

struct OverlayOptions {
    OverlayKind kind = OverlayKind::Page;
    /// Without one the frame is drawn as part of its parent's canvas, above its siblings.
    std::optional<int> sortOrder = std::nullopt;
    std::string panelName = "Panel";
    /// Unless given: ModalOverlay behind a box, and beside a page the scene's background, so that the margins of a
    /// wide screen show nothing of the screen beneath.
    std::optional<Color> backdrop = std::nullopt;
    /// What Esc does; without it, nothing.
    std::function<void()> onCancel = nullptr;
};

/// It has the keyboard for as long as it can be seen, so a screen may also show it once and then switch an ancestor.
class OverlayFrame final : public Component {
public:
    /// Hidden. The parent of a page must cover the screen; that of a box may also be a page's panel.
    static OverlayFrame& Create(SceneObject& parent, std::string name, OverlayOptions options = {});

    OverlayFrame(SceneObject& object, OverlayOptions options);

    /// After the panel has been sized for new metrics, for whatever is placed by hand.
    Event<const DialogLayoutMetrics&> laidOut;

    SceneObject& Panel() const { return panel_; }
    TarvoDialogInputScope& Scope() const { return scope_; }
    const DialogLayoutMetrics& Metrics() const { return metrics_; }

    void Show();
    void Hide();
    bool IsShown() const { return IsLive(); }
    /// Applies fresh metrics to everything in the panel (see ui/widgets/relayout.h).
    void Relayout();

private:
    void OnEnable() override;
    void OnScreenResized() override { Relayout(); }

    OverlayKind kind_;
    /// Follows the scene's background unless the frame was given its own.
    bool ownBackdrop_;
    DialogLayoutMetrics metrics_;
    SceneObject& panel_;
    TarvoDialogInputScope& scope_;
};

}  // namespace vintaro
