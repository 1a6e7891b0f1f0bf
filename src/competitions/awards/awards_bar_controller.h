// The strip below the upper menu that shows the player's coins and prizes and opens the gallery. Its left end carries
// the message of a game list. It follows the awards, the total score, the lists and the game kind by itself, but never
// shows itself: whether it is visible is its owner's decision.
#pragma once

#include <cstdint>
#include <optional>

#include "base/color.h"
#include "competitions/awards/awards_gallery_overlay_presenter.h"
#include "competitions/awards/list_message_band.h"
#include "scene/component.h"

namespace vintaro {

class Image;

class AwardsBarController final : public Component {
public:
    /// Adds "AwardsBar" behind all else on the upper menu's canvas, and the gallery to `galleryParent`. Does not call
    /// the hosts yet.
    static AwardsBarController& Create(SceneObject& canvas, SceneObject& galleryParent, CompetitionHost& host,
                                       LibraryHost& lists);

    AwardsBarController(SceneObject& object, SceneObject& galleryParent, CompetitionHost& host, LibraryHost& lists);

    void SetBarVisible(bool visible);
    void HideGallery() { gallery_.Hide(); }

private:
    /// What the chips depend on besides the collectibles.
    struct ChipInputs {
        int64_t totalScore = 0;
        float barHeight = 0;
        Color barColor;

        bool operator==(const ChipInputs&) const = default;
    };

    void LateTick() override;

    void RefreshDisplay();
    void CreateAwardChip(const CollectibleApi::CollectibleEntry& entry);

    Image& background_;
    SceneObject& content_;
    ListMessageBand band_;
    AwardsGalleryOverlayPresenter gallery_;
    /// Absent when the chips are out of date.
    std::optional<ChipInputs> shown_;
};

}  // namespace vintaro
