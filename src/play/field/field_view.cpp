/*
 * Keeps one view per cell of a field and passes the field's geometry and state on to them.
 * RebuildCells makes the views, Place gives them centre and size, and RefreshPresentation updates
 * the pictures and then settles a common size for the captions. Views are found by the ordinal of
 * their cell, so cells_ must follow the order of those ordinals.
 */
#include "play/field/field_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/cell/field_script.h"
#include "play/field/draw_order.h"
#include "play/field/screen_area.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "settings/game_settings.h"

namespace vintaro {

FieldView::FieldView(SceneObject& object, const FieldScript& field)
    : field_(field),
      background_(object.AddChild("Background").Add<WorldSprite>()),
      cellsRoot_(object.AddChild("Cells")) {
    background_.SetDrawOrder(field.IsPlayField() ? DrawOrder::kPlayFieldBackground : DrawOrder::kChoiceFieldBackground);
}

void FieldView::RebuildCells() {
    // The views refer to scene objects below cellsRoot_, so they go before those are destroyed.
    cells_.clear();
    cellsRoot_.DestroyChildren();
    cells_.reserve(field_.Cells().size());
    for (const HexaScript& cell : field_.Cells()) {
        SceneObject& object = cellsRoot_.AddChild(fmt::format("Cell_{}_{}", cell.X(), cell.Y()));
        cells_.emplace_back(object, field_.Grid().Shape(), field_.MyFieldType());
    }
}

void FieldView::Place(const Rect& background) {
    CoverArea(background_.Object(), background);
    const Vec2 scale = CellScale();
    for (const HexaScript& cell : field_.Cells()) cells_[cell.Ordinal()].Place(CellCenter(cell.Index()), scale);
}

void FieldView::SetBackgroundColor(Color color) {
    background_.SetColor(color);
}

void FieldView::RefreshPresentation(GameModeType mode, std::optional<CellIndex> focus) {
    for (const HexaScript& cell : field_.Cells()) {
        cells_[cell.Ordinal()].RefreshPresentation(cell, mode, cell.Index() == focus);
    }
    // Needs the cells refreshed, since that decides which keys show a caption and how wide it may
    // be.
    FitCaptions();
}

/// The key pad's words share one size, which the longest one may fall short of only a little where it must shrink to
/// fit: "Esc" beside a word in small print reads as a different kind of key.
void FieldView::FitCaptions() {
    constexpr float kLeastCaptionShare = 0.88F;
    float size = CellView::LargestCaptionSize();
    for (const CellView& view : cells_) {
        if (view.ShowsCaption() && view.Object().IsActive()) {
            // If the longest word fits at 0.22, the shared size becomes 0.22 / 0.88 = 0.25, and
            // only that word shrinks to 0.22. A fit of 0.2728 or more leaves the largest size,
            // 0.31, as it is.
            size = std::min(size, view.CaptionFitSize() / kLeastCaptionShare);
        }
    }
    for (CellView& view : cells_) view.SetCaptionSize(size);
}

Vec2 FieldView::CellCenter(CellIndex cell) const {
    const HexaPoint point = field_.Grid().GetPoint(cell);
    return {point.WorldX, point.WorldY};
}

Vec2 FieldView::CellScale() const {
    const CellGrid& grid = field_.Grid();
    return GameSettings::Standard().GetCellScaleMults(grid.Shape() == GridShape::Square) * grid.CommonMult();
}

// The object lasts until the next RebuildCells, which destroys it.
SceneObject& FieldView::CellObject(CellIndex cell) const {
    return cells_[field_.GetObj(cell)->Ordinal()].Object();
}

}  // namespace vintaro
