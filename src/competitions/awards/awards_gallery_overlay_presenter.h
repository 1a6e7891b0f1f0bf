// The gallery: every award of the player, one row per prize and tournament. A row leads to its tournament.
#pragma once

#include "base/weak.h"
#include "competitions/awards/collectible_api.h"
#include "competitions/list_page.h"

namespace vintaro {

class CompetitionHost;
class OverlayFrame;
class SceneObject;

class AwardsGalleryOverlayPresenter : public Trackable {
public:
    static constexpr int kSortingOrder = 120;

    /// Builds "AwardsGalleryRoot", hidden, below a parent that covers the screen.
    AwardsGalleryOverlayPresenter(SceneObject& parent, CompetitionHost& host);

    void Show();
    void Hide();

private:
    void RebuildList();
    void CreateRow(const CollectibleApi::CollectibleEntry& entry);

    CompetitionHost& host_;
    OverlayFrame& frame_;
    ListPage page_;
};

}  // namespace vintaro
