// Draws a field: its background and one `CellView` for each of its cells.
#pragma once

#include <optional>
#include <vector>

#include "play/field/cell_view.h"

namespace vintaro {

class FieldScript;

class FieldView {
public:
    FieldView(SceneObject& object, const FieldScript& field);

    /// After the field's `Init`. The cell at (4, 2) becomes the object "Cell_4_2".
    void RebuildCells();
    /// After the field's `FitInto`.
    void Place(const Rect& background);
    void SetBackgroundColor(Color color);
    void RefreshPresentation(GameModeType mode, std::optional<CellIndex> focus);

    /// Both in the field's own coordinates.
    Vec2 CellCenter(CellIndex cell) const;
    Vec2 CellScale() const;

    /// The cell must exist.
    SceneObject& CellObject(CellIndex cell) const;

private:
    void FitCaptions();

    const FieldScript& field_;
    WorldSprite& background_;
    SceneObject& cellsRoot_;
    /// By the ordinal of their cells.
    std::vector<CellView> cells_;
};

}  // namespace vintaro
