/*
 * Lays out the keys as cells of a field, decides which of them the current game accepts and finds
 * the key at a point. Rebuild stores the chosen layout in layout_, from which labelling, fitting
 * and hit testing all read, so it must run before them. Labels and states are written to the
 * field's cells and reach the screen with the next RefreshPresentation.
 */
#include "play/field/choice_field.h"

#include "board/rules/creator_targeting.h"
#include "board/rules/game_logic.h"
#include "localization/hex_localization.h"
#include "play/field/draw_order.h"
#include "play/field/screen_area.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

/// In world units.
constexpr float kEdgeThickness = 0.016F;
constexpr Color kEdgeShade{0.72F, 0.82F, 0.82F};

bool IsDigitKey(KeyCode code) {
    return code >= KeyCode::Digit0 && code <= KeyCode::F;
}

bool IsUsable(KeyCode code, const KeyMapping& key, const GameLogic& logic) {
    if (IsDigitKey(code)) return logic.Numbers().IsDigitAllowed(key.Text.front());
    if (code == KeyCode::Minus) return logic.Numbers().AllowsMinusKey();
    if (code == KeyCode::T) return !CreatorTargeting::ShouldDisableTargetButton(logic.CreatorTargetingMode());
    return true;
}

}  // namespace

ChoiceField::ChoiceField(SceneObject& object)
    : field_(FieldType::ChooseField, GameSettings::Standard()),
      cellViews_(object, field_),
      edge_(object.AddChild("Edge").Add<WorldSprite>(Sprite(), DrawOrder::kChoiceFieldBackground)) {}

void ChoiceField::Rebuild(GameLogicKind kind, GameModeType mode, const GameLogic& logic) {
    const std::string layoutName =
        GameLogicKindInfo::ChoiceFieldKey(kind, IsPlayLikeMode(mode), logic.Numbers().UsesChoiceFieldBase16());
    layout_ = GameSettings::Standard().ChoiceFields.at(layoutName);
    field_.Init(kind, layout_.ColumnCount, layout_.HalfRowCount);

    // Slots of the grid that no key claims stay hidden.
    for (HexaScript& cell : field_.Cells()) cell.IsVisible = false;
    for (const auto& [code, key] : layout_.KeysAndTexts) {
        HexaScript& cell = CellOf(key);
        cell.IsVisible = true;
        cell.MyState = IsUsable(code, key, logic) ? HexaState::Choice : HexaState::Disabled;
    }
    RefreshLabels();
    // The views are made from the cells that Init has laid out, and Layout then places those
    // views, so the three must keep this order.
    cellViews_.RebuildCells();
    Layout();
}

void ChoiceField::Layout() {
    const Rect inner = ConvertAreaPercentageInRectangle(layout_.FromXPercent, layout_.ToXPercent, layout_.FromYPercent,
                                                        layout_.ToYPercent);
    // Hit testing keeps to the configured background, while background_ is stretched down to 0
    // percent. A point in the strip between them is covered by the pad but yields no key.
    hitBounds_ = ConvertAreaPercentageInRectangle(layout_.BackgroundFromXPercent, layout_.BackgroundToXPercent,
                                                  layout_.BackgroundFromYPercent, layout_.BackgroundToYPercent);
    // The colour runs on to the bottom of the screen, where a zoomed board would otherwise show through.
    background_ = ConvertAreaPercentageInRectangle(layout_.BackgroundFromXPercent, layout_.BackgroundToXPercent, 0,
                                                   layout_.BackgroundToYPercent);
    // The cells are fitted first, since placing the views reads centres and scale from the grid.
    field_.FitInto(ToRectangle(inner));
    cellViews_.Place(background_);
    // The line straddles the top of the pad, 0.008 world units to either side.
    CoverArea(edge_.Object(),
              {background_.x, background_.Top() - kEdgeThickness / 2, background_.width, kEdgeThickness});
}

void ChoiceField::RefreshLabels() {
    for (const auto& [code, key] : layout_.KeysAndTexts) {
        HexaScript& cell = CellOf(key);
        cell.Purpose = HexLocalization::ResolvePurpose(key.Text);
        cell.SetText(HexLocalization::ResolveDisplayText(key.Text));
    }
}

void ChoiceField::SetBackgroundColor(Color color) {
    cellViews_.SetBackgroundColor(color);
    edge_.SetColor(color * kEdgeShade);
}

std::optional<ChoiceKey> ChoiceField::KeyAt(Vec2 world) const {
    if (!hitBounds_.Contains(world)) return std::nullopt;
    const CellIndex hit = field_.Grid().GetIdxByClick(world.x, world.y);
    for (const auto& [code, key] : layout_.KeysAndTexts) {
        // The cell is looked up only once the index has matched a key, so a point on no key's cell
        // never leads to a lookup.
        if (CellIndex{key.IdxX, key.IdxY} != hit || field_.GetObj(hit)->MyState == HexaState::Disabled) continue;
        // Digits and the minus carry their text; other keys are known by their code alone.
        const bool types = IsDigitKey(code) || code == KeyCode::Minus;
        return ChoiceKey{.code = code, .typed = types ? key.Text : ""};
    }
    return std::nullopt;
}

HexaScript& ChoiceField::CellOf(const KeyMapping& key) {
    // The result is dereferenced unchecked, so each key must lie within the columns and rows that
    // its layout gives.
    return *field_.GetObj({key.IdxX, key.IdxY});
}

}  // namespace vintaro
