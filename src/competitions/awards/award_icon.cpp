/*
 * Builds an award's icon with CreatePrizeIcon in either case, but passes no picture address or
 * code for the coin and gives it the score sprite in white instead.
 */
#include "competitions/awards/award_icon.h"

#include "competitions/awards/awards_display_list.h"
#include "competitions/prize_row.h"
#include "scene/image.h"

namespace vintaro {

Image& CreateAwardIcon(SceneObject& parent, const CollectibleApi::CollectibleEntry& entry, float size) {
    if (!AwardsDisplayList::IsCoin(entry)) return CreatePrizeIcon(parent, "Icon", entry.image_url, entry.code, size);
    Image& icon = CreatePrizeIcon(parent, "Icon", {}, {}, size);
    return icon.SetSprite(Sprite::Load("UpperMenu/score")).SetColor(kWhite);
}

}  // namespace vintaro
