/*
 * Shows a chip with icon and count for each award and rebuilds the chips only when something they
 * depend on has changed. LateTick places the bar, leaves room for the list message on the left,
 * and compares score, height and colour with shown_. A change of the awards only clears shown_, so
 * several changes between two ticks lead to a single rebuild. A click on the content area opens
 * the gallery.
 */
#include "competitions/awards/awards_bar_controller.h"

#include <algorithm>
#include <string>

#include "competitions/awards/award_icon.h"
#include "competitions/awards/player_awards.h"
#include "scene/button.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "settings/field_background_config.h"
#include "settings/user_conf.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/metrics/virtual_screen_layout.h"

namespace vintaro {
namespace {

// Of the bar's height.
constexpr float kIconScale = 0.82F;
constexpr float kFontScale = 0.9F;
constexpr float kSideInsetScale = 0.12F;
constexpr float kChipGapScale = 0.08F;

// A fixed distance between chips, which does not grow with the bar as the scales above do.
constexpr float kChipSpacing = 10;

Color CountTextColor(const Color& bar) {
    // With channels from 0 to 1, 1.5 is the middle of the sum. A bar of 0.6 in each gives 1.8 and
    // black text, one of 0.2 gives 0.6 and white.
    return bar.r + bar.g + bar.b > 1.5F ? kBlack : kWhite;
}

}  // namespace

AwardsBarController& AwardsBarController::Create(SceneObject& canvas, SceneObject& galleryParent, CompetitionHost& host,
                                                 LibraryHost& lists) {
    SceneObject& bar = canvas.AddChild("AwardsBar");
    bar.SendToBack();
    return bar.Add<AwardsBarController>(galleryParent, host, lists);
}

AwardsBarController::AwardsBarController(SceneObject& object, SceneObject& galleryParent, CompetitionHost& host,
                                         LibraryHost& lists)
    : Component(object),
      background_(object.Add<Image>(kTransparent).SetTakesHits(false)),
      content_(object.AddChild("Content")),
      band_(object, lists),
      gallery_(galleryParent, host) {
    content_.Add<HorizontalLayout>(LayoutOptions{.spacing = kChipSpacing, .align = Align::Left});
    content_.Add<Clip>();
    // The background takes no hits; this image, invisible too, gives the button an area that
    // includes the gaps between chips.
    content_.Add<Image>(kTransparent);
    content_.Add<Button>([this] { gallery_.Show(); }).SetTints(Tints::None());
    PlayerAwards::Changed().Listen(*this, [this] { shown_.reset(); });
}

void AwardsBarController::SetBarVisible(bool visible) {
    Object().SetActive(visible);
}

void AwardsBarController::LateTick() {
    VirtualScreenUiLayout::ApplyHorizontalBounds(Object(), GameSettings::AwardsBarFromYPercent / 100,
                                                 GameSettings::AwardsBarToYPercent / 100);
    const float height = Object().Rect().Height();

    // Comes before the band's width is read, so that the content starts where the current message
    // ends.
    band_.SyncListMessage();
    const float sideInset = kSideInsetScale * height;
    content_.Rect().Stretch({.left = band_.Width() + sideInset, .right = sideInset});

    const ChipInputs inputs{UserConf::Instance().GetTotalScoreValue(), height, FieldBackgroundConfig::UpperMenuBar()};
    // An empty shown_ equals no inputs, so a reset always leads to a rebuild.
    if (inputs == shown_) return;
    // Has to be stored first, as RefreshDisplay and CreateAwardChip read height and colour from
    // it.
    shown_ = inputs;
    RefreshDisplay();
}

void AwardsBarController::RefreshDisplay() {
    background_.SetColor(shown_->barColor);
    content_.DestroyChildren();
    for (const auto& entry : PlayerAwards::DisplayList()) CreateAwardChip(entry);
}

void AwardsBarController::CreateAwardChip(const CollectibleApi::CollectibleEntry& entry) {
    const float height = shown_->barHeight;
    SceneObject& chip = content_.AddChild("Award_" + entry.code);
    chip.Add<HorizontalLayout>(LayoutOptions{.spacing = kChipGapScale * height, .align = Align::Left});
    CreateAwardIcon(chip, entry, kIconScale * height);

    const float fontSize = std::min(GameMessageBarTextFit::ScaledFontSizeMax(), kFontScale * height);
    SceneObject& count = chip.AddChild("Count");
    Label& label = count.Add<Label>(std::to_string(entry.quantity), fontSize, CountTextColor(shown_->barColor));
    // At least as wide as the font size, so that a single digit does not make a cramped chip: at
    // size 20 a text 11 wide gets 20, one 34 wide keeps 34. Wrapping goes off before measuring, to
    // get the width of one line.
    count.Add<LayoutSizes>().SetFixedWidth(std::max(fontSize, label.SetWrapping(false).PreferredWidth()));
}

}  // namespace vintaro
