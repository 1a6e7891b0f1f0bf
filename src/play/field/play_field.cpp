/*
 * Builds the board on screen from a grid, its cell pictures, a zoomable view and a lens sprite,
 * and finds the cell under a world point. Layout ties them together: it turns percentages from the
 * settings into world rectangles, fits the grid, places the cells and hands the fitted borders to
 * the view. Init runs it last, and it can be run again alone when the screen changes.
 * RefreshPresentation then draws from the state that these steps left behind.
 */
#include "play/field/play_field.h"

#include "play/field/draw_order.h"
#include "play/field/play_field_view.h"
#include "play/field/screen_area.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "settings/focus_lens_geometry.h"
#include "settings/game_settings.h"

namespace vintaro {

PlayField::PlayField(SceneObject& object)
    : object_(object),
      field_(FieldType::PlayField, GameSettings::Standard()),
      cellViews_(object, field_),
      view_(object.Add<PlayFieldView>()),
      focusLens_(object.AddChild("FocusLens", Active::No)
                     .Add<WorldSprite>(Sprite::Load("PlayField/focus_lens"), DrawOrder::kFocusLens)) {}

void PlayField::Init(GameLogicKind kind) {
    field_.Init(kind);
    cellViews_.RebuildCells();
    // Layout below keeps whatever zoom it finds, so without this reset a new game would open with
    // the zoom of the last one.
    view_.ResetView();
    view_.SetAllowUserGestures(true);
    focusLens_.SetColor(FocusLensGeometry::WithRingOpacity(GameSettings::Standard().FocusLensColor));
    isFocusLensVisible_ = true;
    Layout();
}

void PlayField::Layout() {
    const GameSettings& settings = GameSettings::Standard();
    const Rect inner = ConvertAreaPercentageInRectangle(settings.PlayFieldFromXPercent, settings.PlayFieldToXPercent,
                                                        settings.PlayFieldFromYPercent, settings.PlayFieldToYPercent);
    background_ = ConvertAreaPercentageInRectangle(
        settings.PlayFieldBackgroundFromXPercent, settings.PlayFieldBackgroundToXPercent,
        settings.PlayFieldBackgroundFromYPercent, settings.PlayFieldBackgroundToYPercent);
    // The grid has to be fitted before its borders are read two steps later, since they become the
    // viewport that limits the pan.
    field_.FitInto(ToRectangle(inner));
    cellViews_.Place(background_);
    view_.ConfigureViewport(ToRect(field_.Grid().Borders()));
}

void PlayField::RefreshPresentation(GameModeType mode, std::optional<CellIndex> focus) {
    cellViews_.RefreshPresentation(mode, focus);
    // Without a picture there is no size from which PlaceFocusLens could work out the scale, so
    // the lens stays hidden.
    const bool showsLens = isFocusLensVisible_ && focus && focusLens_.GetSprite();
    focusLens_.Object().SetActive(showsLens);
    if (showsLens) PlaceFocusLens(*focus);
}

std::optional<CellIndex> PlayField::CellAt(Vec2 world) const {
    // Tested before the zoom is undone. With a board from -5 to 5 at scale 2, a click at 7 would
    // map back to 3.5 and hit a cell that is zoomed out of sight.
    if (!background_.Contains(world)) return std::nullopt;
    const Vec2 point = view_.WorldToLayout(world);
    if (!ToRect(field_.Grid().Borders()).Contains(point)) return std::nullopt;
    return field_.Grid().GetIdxByClick(point.x, point.y);
}

void PlayField::PlaceFocusLens(CellIndex cell) {
    // Half the sprite's size is its radius, from which the radius of the drawn ring follows.
    const float strokeRadius = FocusLensGeometry::ResolveRingStrokeRadius(focusLens_.GetSprite().WorldSize() / 2);
    const float size = FocusLensGeometry::ComputeFocusLensScale(GameSettings::Standard().FocusScaleFactor,
                                                                cellViews_.CellScale(), strokeRadius);
    focusLens_.Object().SetLocalPosition(cellViews_.CellCenter(cell)).SetLocalScale({size, size});
}

}  // namespace vintaro
