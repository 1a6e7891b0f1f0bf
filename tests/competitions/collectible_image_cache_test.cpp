/*
 * Checks how prize pictures are fetched, shared and refused. A first request returns a placeholder
 * at once and the picture arrives in later frames, so each test asks, steps the scene and asks
 * again.
 */
#include "competitions/awards/collectible_image_cache.h"

#include <gtest/gtest.h>

#include "competitions/competition_scene.h"

namespace vintaro::test {
namespace {

using CollectibleImageCache::GetSprite;

TEST(PrizePictures, AreDownloadedOnceForAllWhoAsk) {
    CompetitionScene scene;
    const Sprite placeholder = GetSprite("", "gold");
    ASSERT_TRUE(placeholder);

    std::vector<Sprite> delivered;
    const auto keep = [&](const Sprite& picture) { delivered.push_back(picture); };
    // The leading slash makes no difference: both spellings share one download, and both callers
    // are called back when it arrives.
    EXPECT_EQ(GetSprite("static/collectibles/gold.png", "gold", keep), placeholder);
    EXPECT_EQ(GetSprite("/static/collectibles/gold.png", "gold", keep), placeholder);
    scene.Step(3);

    // With no address, the code alone now finds the picture, and the callback runs within the
    // call, making the third delivery.
    const Sprite gold = GetSprite("", "gold", keep);
    EXPECT_EQ(gold.Size(), (PixelSize{256, 256}));
    EXPECT_EQ(delivered, std::vector(3, gold));
    EXPECT_EQ(scene.Requests("gold.png"), 1);
}

TEST(PrizePictures, OnesThatAreTooLargeOrBrokenLeaveThePlaceholder) {
    CompetitionScene scene;
    const Sprite placeholder = GetSprite("", "none");
    // 4096 pixels is the widest side accepted, one less than "wide" has. "heavy" and "missing"
    // carry this same valid picture, so only their length and their status can be what fails them.
    const std::string widest = EncodePng(Bitmap({4096, 1}));
    const std::map<std::string, HttpFate> failures{
        {"wide", HttpFate::Answer(200, EncodePng(Bitmap({4097, 1})))},
        {"vector", HttpFate::Answer(200, R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96"/>)")},
        {"heavy", HttpFate::Answer(200, widest + std::string(size_t{8} << 20, '\0'))},
        {"garbage", HttpFate::Answer(200, "<html>")},
        {"missing", HttpFate::Answer(404, widest)},
    };
    scene.fates = failures;
    scene.fates.emplace("limit", HttpFate::Answer(200, widest));

    for (const auto& [name, fate] : scene.fates) GetSprite("HTTP://pictures.example/" + name, "");
    EXPECT_EQ(scene.platform.http.requests.back().maxResponseBytes, size_t{8} << 20);
    scene.Step(3);
    for (const auto& [name, fate] : failures) {
        EXPECT_EQ(GetSprite("HTTP://pictures.example/" + name, ""), placeholder) << name;
        // The second request finds the failure remembered and does not download again.
        EXPECT_EQ(scene.Requests("example/" + name), 1) << name;
    }
    EXPECT_EQ(GetSprite("HTTP://pictures.example/limit", "").Size(), (PixelSize{512, 1})) << "kept small";
}

}  // namespace
}  // namespace vintaro::test
