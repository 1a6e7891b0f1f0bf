// The board on screen: its cells and their pictures, the focus lens, and zoom and pan.
#pragma once

#include <optional>

#include "board/cell/field_script.h"
#include "play/field/field_view.h"

namespace vintaro {

class PlayFieldView;

class PlayField {
public:
    explicit PlayField(SceneObject& object);

    /// Makes an empty, unzoomed board of that kind.
    void Init(GameLogicKind kind);
    /// Fits the board to the screen as it is now; the cells stay.
    void Layout();
    void SetBackgroundColor(Color color) { cellViews_.SetBackgroundColor(color); }
    void SetFocusLensVisible(bool visible) { isFocusLensVisible_ = visible; }
    void RefreshPresentation(GameModeType mode, std::optional<CellIndex> focus);

    /// The cell that is shown at a world point, or the nearest; nothing where no part of the board is shown.
    std::optional<CellIndex> CellAt(Vec2 world) const;

    SceneObject& Object() const { return object_; }
    FieldScript& Script() { return field_; }
    const FieldScript& Script() const { return field_; }
    const FieldView& CellViews() const { return cellViews_; }
    PlayFieldView& View() const { return view_; }

private:
    void PlaceFocusLens(CellIndex cell);

    SceneObject& object_;
    FieldScript field_;
    FieldView cellViews_;
    PlayFieldView& view_;
    /// Below the field's object, so that it follows the zoom.
    WorldSprite& focusLens_;
    /// Unzoomed, and so also the part of the world in which the board can be seen.
    Rect background_;
    bool isFocusLensVisible_ = true;
};

}  // namespace vintaro
