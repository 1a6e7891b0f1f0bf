// The strip below the upper menu that shows the player's coins and prizes and opens the gallery. Its left end carries
// the message of a game list. It follows the awards, the total score and the game kind by itself, and never shows
// itself: whether it is visible is its owner's decision.
#pragma once

#include <cstdint>

#include "competitions/awards/awards_gallery_overlay_presenter.h"
#include "scene/component.h"

namespace vintaro {

class Image;
class LibraryHost;
class ListMessageBand;

class AwardsBarController final : public Component {
public:
    /// Adds "AwardsBar" to the upper menu's canvas, and the gallery to `galleryParent`. Does not call the hosts yet.
    static AwardsBarController& Create(SceneObject& canvas, SceneObject& galleryParent, CompetitionHost& host,
                                       LibraryHost& lists);

    AwardsBarController(SceneObject& object, SceneObject& galleryParent, CompetitionHost& host, LibraryHost& lists);

    void SetBarVisible(bool visible);
    /// After list play, the working list or the game mode has changed.
    void SyncListMessage();
    void HideGallery() { gallery_.Hide(); }

private:
    void LateTick() override;
    void OnScreenResized() override { ApplyLayout(); }

    void ApplyLayout();
    void ApplyContentInsets();
    void RefreshDisplay();
    void CreateAwardChip(const CollectibleApi::CollectibleEntry& entry);

    Image& background_;
    SceneObject& content_;
    ListMessageBand& band_;
    AwardsGalleryOverlayPresenter gallery_;
    int64_t shownScore_ = 0;
};

}  // namespace vintaro
