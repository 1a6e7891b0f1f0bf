// The widget factory's canvases, panels, scroll views, sections and rows.
#pragma once

#include <string>

#include "scene/alignment.h"
#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class Canvas;
class Control;
class SceneObject;
class ScrollView;
class TarvoDialogInputScope;

struct ScrollAreaResult {
    SceneObject& ScrollRoot;
    vintaro::ScrollView& ScrollView;
    SceneObject& Content;
};

struct InsetScrollListResult {
    SceneObject& Root;
    SceneObject& Content;
    vintaro::ScrollView& ScrollView;
};

/// Panel: the margins of a full screen. Bare: none at the sides, and Spacing at the top and bottom.
enum class ScrollPadding { Panel, Bare };

namespace TarvoDialogScaffold {

Canvas& EnsureOverlayCanvas(SceneObject& host, int sortingOrder);
TarvoDialogInputScope& EnsureInputScope(SceneObject& root);
/// These two do nothing without a scope.
void RegisterFocusable(TarvoDialogInputScope* scope, Control& control);
void RegisterScrollView(TarvoDialogInputScope* scope, ScrollView& scrollView);

/// The margins of a panel, in whole units.
Insets PanelPadding(const DialogLayoutMetrics& metrics);

/// Covers its parent in the panel colour and takes hits.
SceneObject& CreatePanelRoot(SceneObject& parent, std::string name);

/// Covers its parent. The content stacks its children at full width and is as high as they are.
ScrollAreaResult CreateScrollArea(SceneObject& parent, const DialogLayoutMetrics& metrics, std::string scrollName,
                                  ScrollPadding padding, TarvoDialogInputScope* scope = nullptr);
/// A framed list of TreeViewportHeight. Its content fits its rows, which re-layout leaves to the list's owner.
InsetScrollListResult CreateInsetScrollList(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                                            TarvoDialogInputScope* scope = nullptr);
void SetInsetScrollListHeight(const InsetScrollListResult& inset, float height);

/// Stacks its children at full width and is as high as they are.
SceneObject& CreateVerticalSection(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                                   Align alignment = Align::Top);
/// InputFieldHeight high; its children get the widths that they ask for.
SceneObject& CreateHorizontalRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics);
/// ButtonHeight high; its buttons share the width equally.
SceneObject& CreateButtonRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics);

}  // namespace TarvoDialogScaffold

}  // namespace vintaro
