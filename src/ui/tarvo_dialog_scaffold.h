// The whole widget factory, for the source file of a screen:
//
//     using namespace TarvoDialogScaffold;
//     OverlayFrame& frame = OverlayFrame::Create(host, "Rename", {.kind = OverlayKind::Box, .onCancel = close});
//     CreateTitle(frame.Panel(), "Title", TextKey("panel.rename"), frame.Metrics());
//     TextInput& name = CreateTextFieldRow(frame.Panel(), "NameField", frame.Metrics(), &frame.Scope());
//     SceneObject& row = CreateButtonRow(frame.Panel(), "Buttons", frame.Metrics());
//     CreateKeyButton(row, "panel.ok", rename, frame.Metrics(), &frame.Scope());
//     frame.Show();
//
// What is built this way follows the language and the screen size by itself. Controls join the Tab order of their
// scope, when they are given one, in the order in which they are built.
#pragma once

#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"
#include "scene/slider.h"
#include "scene/text_input.h"
#include "scene/toggle.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/overlays/overlay_frame.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/theme/tarvo_ui_styles.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/dropdowns.h"
#include "ui/widgets/fields.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/relayout.h"
#include "ui/widgets/toggles.h"
