// The key pad below the board: a field whose cells are keys.
#pragma once

#include <optional>

#include "board/cell/field_script.h"
#include "play/field/field_view.h"
#include "play/input/user_event.h"

namespace vintaro {

class GameLogic;

class ChoiceField {
public:
    explicit ChoiceField(SceneObject& object);

    /// Takes the layout that suits the kind, the mode and the game's numbers, and enables the keys that the game
    /// allows.
    void Rebuild(GameLogicKind kind, GameModeType mode, const GameLogic& logic);
    /// Fits the pad to the screen as it is now.
    void Layout();
    void RefreshLabels();
    void SetBackgroundColor(Color color);
    void RefreshPresentation(GameModeType mode) { cellViews_.RefreshPresentation(mode, std::nullopt); }

    /// Whether the pad hides what lies at a world point.
    bool Covers(Vec2 world) const { return background_.Contains(world); }
    /// Nothing for a disabled key, a slot without a key, and the rim of the pad.
    std::optional<ChoiceKey> KeyAt(Vec2 world) const;

    const FieldScript& Script() const { return field_; }
    const FieldView& CellViews() const { return cellViews_; }

private:
    HexaScript& CellOf(const KeyMapping& key);

    FieldScript field_;
    FieldView cellViews_;
    /// A line along the top, which parts the pad from the board.
    WorldSprite& edge_;
    ChoiceFieldStruct layout_;
    Rect hitBounds_;
    Rect background_;
};

}  // namespace vintaro
