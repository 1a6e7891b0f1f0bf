/*
 * Turns the state of one cell into sprites and a text, and restyles them only when the outcome
 * differs from what was last shown. RefreshPresentation condenses the cell into a Look, compares
 * it with the stored one and, on a difference, runs the colour, bullseye, icon, caption and focus
 * steps in that order. Place changes the size on which several steps depend, and so forgets the
 * stored Look. Bullseye and icon are created when first wanted, then switched on and off.
 */
#include "play/field/cell_view.h"

#include <string_view>

#include "board/cell/choice_field_icons.h"
#include "board/cell/hexa_script.h"
#include "board/cell/hexa_text_attr.h"
#include "play/field/draw_order.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "settings/focus_lens_geometry.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

/// Lengths are fractions of the cell's width.
struct CellTemplate {
    std::string_view rim;
    std::string_view face;
    float fontSize;
    /// Longer texts shrink to it.
    float textWidth;
    /// A key's word on one low line may run across the middle of the face, where the face is widest.
    float captionWidth;
    /// A word that a soft hyphen breaks in two keeps within this, clear of a hexagon's slanting sides.
    Vec2 wrappedCaption;
};

constexpr CellTemplate kHexagonTemplate{"Cells/hex_rim", "Cells/hex_face", 0.42F, 0.74F, 0.82F, {0.74F, 0.56F}};
constexpr CellTemplate kSquareTemplate{"Cells/square_rim", "Cells/square_face", 0.48F, 0.8F, 0.86F, {0.82F, 0.62F}};
/// For keys such as "Esc", which would otherwise outweigh the digits.
constexpr float kWordKeyFontSize = 0.31F;
constexpr float kIconSize = 0.55F;
/// The rim is thicker at the bottom, so the middle of the face lies this much above that of the cell.
constexpr Vec2 kFaceCenter{0, 0.015F};

const CellTemplate& TemplateOf(GridShape shape) {
    return shape == GridShape::Square ? kSquareTemplate : kHexagonTemplate;
}

/// The picture fills the unit square, which the cell's own scale brings back into shape.
WorldSprite& AddBackground(SceneObject& cell, const char* name, std::string_view picture) {
    const Sprite sprite = Sprite::Load(picture);
    SceneObject& part = cell.AddChild(name);
    // Dividing by the picture's own size makes it one unit wide and high: a sprite of 2 by 1.6
    // gets 0.5 by 0.625. An empty sprite has no size to divide by.
    if (sprite) part.SetLocalScale({1 / sprite.WorldSize().x, 1 / sprite.WorldSize().y});
    return part.Add<WorldSprite>(sprite);
}

WorldText& AddText(SceneObject& cell, const CellTemplate& cellTemplate) {
    auto& text = cell.AddChild("Text").SetLocalPosition(kFaceCenter).Add<WorldText>(cellTemplate.fontSize);
    text.SetMaxWidth(cellTemplate.textWidth);
    return text;
}

HexaTextAttr ColorsOf(HexaState state) {
    const auto& table = GameSettings::Standard().HexaTypesColors;
    const auto entry = table.find(state);
    return entry != table.end() ? entry->second : HexaTextAttr{};
}

}  // namespace

CellView::CellView(SceneObject& object, GridShape shape, FieldType field)
    : object_(object),
      field_(field),
      shape_(shape),
      rim_(AddBackground(object, "Background1", TemplateOf(shape).rim)),
      face_(AddBackground(object, "Background2", TemplateOf(shape).face)),
      text_(AddText(object, TemplateOf(shape))),
      captionSize_(kWordKeyFontSize) {}

void CellView::Place(Vec2 center, Vec2 scale) {
    object_.SetLocalPosition(center);
    scale_ = scale;
    // Bullseye and icon are scaled by the cell's proportions, so the next refresh must run in full
    // even if the cell itself is unchanged.
    shown_.reset();
}

void CellView::RefreshPresentation(const HexaScript& cell, GameModeType mode, bool isFocused) {
    // The text is no part of the Look, so it is compared here, ahead of the early return.
    if (cell.Text() != text_.Text()) text_.SetText(cell.Text());

    const Look look{
        .isVisible = cell.IsVisible,
        .isFocused = isFocused,
        .hasBullseye = PlayFieldPresentation::ShouldShowTargetBullseye(cell.MyState, field_, mode),
        .colorState = cell.VisualState(),
        .temporaryColor = cell.TemporaryColor,
    };
    if (look == shown_ && cell.Purpose == shownPurpose_) return;
    shown_ = look;
    shownPurpose_ = cell.Purpose;

    object_.SetActive(look.isVisible);
    ApplyColors(look);
    ApplyTargetPresentation(look.hasBullseye);
    ApplyChoiceIconPresentation(cell.Purpose);
    showsCaption_ = cell.Purpose.size() > 1 && !ChoiceFieldIcons::TryGetResourcePath(cell.Purpose);
    // A purpose of one character, or none, leaves the font size and width as they are.
    if (cell.Purpose.size() > 1) {
        const CellTemplate& cellTemplate = TemplateOf(shape_);
        text_.SetFontSize(captionSize_);
        if (showsCaption_) {
            text_.SetMaxWidth(cellTemplate.captionWidth, cellTemplate.wrappedCaption);
        } else {
            // This text is seen only if the key's picture fails to load, when
            // ApplyChoiceIconPresentation leaves it enabled.
            text_.SetMaxWidth(cellTemplate.textWidth);
        }
    }
    // Must come last: the bullseye and the icon may only just have been created, and get their
    // draw order here.
    ApplyFocus(isFocused);
}

float CellView::CaptionFitSize() const {
    return text_.FittingSize();
}

void CellView::SetCaptionSize(float size) {
    captionSize_ = size;
    if (showsCaption_) text_.SetFontSize(size);
}

float CellView::LargestCaptionSize() {
    return kWordKeyFontSize;
}

void CellView::ApplyColors(const Look& look) {
    const HexaTextAttr colors = ColorsOf(look.colorState);
    rim_.SetColor(colors.Bg1Color);
    face_.SetColor(look.temporaryColor.value_or(colors.Bg2Color));
    // A temporary colour may be dark or light, so the text takes black or white against it; the
    // rim keeps the colour of the state.
    text_.SetColor(look.temporaryColor ? GetOppositeBlackWhiteColor(*look.temporaryColor) : colors.TextColor);
    text_.SetStyle({colors.IsBold, colors.IsItalic, colors.IsUnderline, colors.IsStrikethrough});
}

void CellView::ApplyFocus(bool isFocused) {
    object_.SetLocalScale(isFocused ? scale_ * GameSettings::Standard().FocusScaleFactor : scale_);

    const int fieldOrder = field_ == FieldType::PlayField ? DrawOrder::kPlayFieldCells : DrawOrder::kChoiceFieldCells;
    // On the board the lift puts a focused cell's face at 120, above a neighbour's text at 30, so
    // the enlarged cell lies over it where they overlap.
    const int order = fieldOrder + (isFocused ? DrawOrder::kFocusLift : 0);
    rim_.SetDrawOrder(order + DrawOrder::kRim);
    face_.SetDrawOrder(order + DrawOrder::kFace);
    text_.SetDrawOrder(order + DrawOrder::kText);
    if (icon_ != nullptr) icon_->SetDrawOrder(order + DrawOrder::kIcon);
    if (bullseye_ != nullptr) bullseye_->SetDrawOrder(order + DrawOrder::kBullseye);
}

void CellView::ApplyTargetPresentation(bool hasBullseye) {
    // Hiding it first means that both early returns leave no old bullseye behind.
    if (bullseye_ != nullptr) bullseye_->SetEnabled(false);
    if (!hasBullseye) return;
    const Sprite sprite = Sprite::Load(PlayFieldPresentation::TargetBullseyeResource);
    if (!sprite) return;

    WorldSprite& bullseye = EnsureSprite(bullseye_, "TargetBullseye");
    bullseye.SetSprite(sprite);
    bullseye.SetColor(PlayFieldPresentation::TargetBullseyeTint);
    const float strokeRadius = FocusLensGeometry::ResolveTargetRingStrokeRadius(sprite.WorldSize() / 2);
    const float size = FocusLensGeometry::ComputeFocusLensScale(1, scale_, strokeRadius);
    // The parent cell is stretched by scale_, so dividing by it keeps the ring round: in a cell of
    // 0.8 by 0.7, a size of 0.84 becomes 1.05 by 1.2 and is drawn at 0.84 both ways.
    bullseye.Object().SetLocalScale({size / scale_.x, size / scale_.y});
}

void CellView::ApplyChoiceIconPresentation(const std::string& purpose) {
    if (icon_ != nullptr) icon_->SetEnabled(false);
    const std::optional<std::string_view> path = ChoiceFieldIcons::TryGetResourcePath(purpose);
    const Sprite sprite = path ? Sprite::Load(*path) : Sprite();
    text_.SetEnabled(!sprite);
    if (!sprite) return;

    WorldSprite& icon = EnsureSprite(icon_, "ChoiceIcon");
    icon.SetSprite(sprite);
    // The height makes up for the cell's proportions: in a cell of 0.8 by 0.7, 0.55 by about 0.63
    // comes out at 0.44 both ways.
    icon.Object().SetLocalPosition(kFaceCenter).SetLocalScale({kIconSize, kIconSize * scale_.x / scale_.y});
}

// Takes the pointer member by reference, so the sprite made on the first call is kept and later
// calls only enable it again.
WorldSprite& CellView::EnsureSprite(WorldSprite*& sprite, const char* name) {
    if (sprite == nullptr) sprite = &object_.AddChild(name).Add<WorldSprite>();
    sprite->SetEnabled(true);
    return *sprite;
}

}  // namespace vintaro
