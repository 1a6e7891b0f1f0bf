// The picture of one cell: rim, face and number, with a bullseye on a target or an icon on a key.
#pragma once

#include <optional>
#include <string>

#include "base/color.h"
#include "base/geometry.h"
#include "board/cell/hexa_state.h"
#include "board/cell/play_field_presentation.h"
#include "board/grid/cell_index.h"
#include "board/rules/game_mode.h"

namespace vintaro {

class HexaScript;
class SceneObject;
class WorldSprite;
class WorldText;

class CellView {
public:
    /// Builds the parts below `object` from the template of the shape.
    CellView(SceneObject& object, GridShape shape, FieldType field);

    SceneObject& Object() const { return object_; }

    /// `scale` is the size of the cell in its field while it has no focus.
    void Place(Vec2 center, Vec2 scale);
    /// Shows the cell as it is now. Cheap when nothing has changed.
    void RefreshPresentation(const HexaScript& cell, GameModeType mode, bool isFocused);

    /// A key whose word is drawn, such as "Esc" or "Given"; not a digit, nor a key with a picture.
    bool ShowsCaption() const { return showsCaption_; }
    /// The largest size at which its caption fits the key, on one line or broken at its soft hyphens, in units of the
    /// cell's width.
    float CaptionFitSize() const;
    /// The size that its caption is drawn at unless it must shrink to fit.
    void SetCaptionSize(float size);
    /// What a caption is drawn at while no longer one on its key pad holds it back.
    static float LargestCaptionSize();

private:
    /// Everything that decides the picture, apart from the text.
    struct Look {
        bool isVisible;
        bool isFocused;
        bool hasBullseye;
        HexaState colorState;
        std::optional<Color> temporaryColor;

        bool operator==(const Look&) const = default;
    };

    void ApplyColors(const Look& look);
    void ApplyFocus(bool isFocused);
    void ApplyTargetPresentation(bool hasBullseye);
    void ApplyChoiceIconPresentation(const std::string& purpose);
    WorldSprite& EnsureSprite(WorldSprite*& sprite, const char* name);

    SceneObject& object_;
    FieldType field_;
    GridShape shape_;
    WorldSprite& rim_;
    WorldSprite& face_;
    WorldText& text_;
    /// Both are made on first need.
    WorldSprite* bullseye_ = nullptr;
    WorldSprite* icon_ = nullptr;

    Vec2 scale_{1, 1};
    std::optional<Look> shown_;
    std::string shownPurpose_;
    bool showsCaption_ = false;
    float captionSize_;
};

}  // namespace vintaro
