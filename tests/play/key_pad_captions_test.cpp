// The words on the key pad, in every language and on either shape of screen.
#include <algorithm>
#include <map>
#include <ranges>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/cell/choice_field_icons.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "scene/camera.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

/// A caption is a key's word, such as "Esc" or "Given"; digits, letters and pictures are not.
bool HasCaption(const HexaScript& key) {
    return key.IsVisible && key.Purpose.size() > 1 && !key.Text().empty() &&
           !ChoiceFieldIcons::TryGetResourcePath(key.Purpose);
}

/// The font sizes that they are drawn at, in pixels of the window, by the key's purpose.
std::vector<std::pair<std::string, float>> CaptionHeights(GameDriver& game) {
    const float pixelsPerPoint =
        static_cast<float>(game.platform.GetGraphics().OutputSize().width) / Device::ScreenSize().x;
    const float pixelsPerUnit = (Camera::WorldToScreen({1, 0}).x - Camera::WorldToScreen({0, 0}).x) * pixelsPerPoint;
    std::vector<std::pair<std::string, float>> heights;
    for (const HexaScript& key : game.Controller().KeyPad().Script().Cells()) {
        if (!HasCaption(key)) continue;
        const SceneObject& text = game.Controller().KeyPad().CellViews().CellObject(key.Index()).At("Text");
        const float size = text.Get<WorldText>()->ShownFontSize() * text.WorldScale().x * pixelsPerUnit;
        heights.emplace_back(key.Purpose, size);
    }
    return heights;
}

/// The keys that every pad has and that are pressed most; their words are the same in every language.
bool IsCommandKey(std::string_view purpose) {
    return purpose == "Esc" || purpose == "OK" || purpose == "Del";
}

TEST(KeyPadCaptions, NoneIsMuchSmallerThanTheOthersNorTheCommandsThanInEnglish) {
    constexpr float kLeastShare = 0.85F;
    constexpr float kLeastShareOfEnglish = 0.9F;
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    for (const GameLogicKind kind : {GameLogicKind::Hex, GameLogicKind::Tet}) {
        game.StartGame({.mode = GameModeType::Dorivovada, .presetGame = Game::Blank(kind)});
        /// By shape of the window and purpose; English comes first.
        std::map<std::pair<int, std::string>, float> english;
        for (const char* language : {"en", "de", "fr", "es", "it", "ru"}) {
            game.Dispatcher().ApplyLanguage(language, PersistSettings::No);
            for (const PixelSize size : {kPortrait, kLandscape}) {
                game.Resize(size);
                const std::string where =
                    fmt::format("{} {} {}x{}: ", GameLogicKindInfo::CodeOf(kind), language, size.width, size.height);
                const auto heights = CaptionHeights(game);
                ASSERT_GE(heights.size(), 5U);
                const float largest = std::ranges::max(heights | std::views::values);
                for (const auto& [purpose, height] : heights) {
                    EXPECT_GE(height, kLeastShare * largest)
                        << where << purpose << " " << height << " px against " << largest;
                    if (!IsCommandKey(purpose)) continue;
                    const float inEnglish = english.try_emplace({size.width, purpose}, height).first->second;
                    EXPECT_GE(height, kLeastShareOfEnglish * inEnglish)
                        << where << purpose << " " << height << " px against " << inEnglish << " in English";
                }
            }
        }
        EXPECT_EQ(english.size(), 6U);
    }
}

}  // namespace
}  // namespace vintaro::test
