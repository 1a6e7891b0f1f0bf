/*
 * Checks the game settings and the record they are stored in, then the key pads, colours and ring
 * geometry that go with a game kind. Record texts take one path: JSON fills a GameSettingsPrefs,
 * ApplyTo moves it into a GameSettings, and FromGameSettings brings it back for comparison.
 * Settings tests build their own GameSettings; the colour test sets the application's current kind
 * before asking for colours.
 */
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "settings/field_background_config.h"
#include "settings/focus_lens_geometry.h"
#include "settings/game_settings_prefs.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

using enum GameLogicKind;
using Notation = NumberRepresentationPreference;

// Starts from a default record, so members absent from the text keep their defaults and a test
// names only what it changes.
GameSettingsPrefs Record(std::string_view json) {
    GameSettingsPrefs record;
    record.ReadFrom(Json::Parse(json));
    return record;
}

// Codes are trimmed and put in upper case, and Z99 falls back to Z. Each case starts from
// Base16C4, which Z keeps, N+0 turns into Base16 and the finite Z7 into Decimal.
TEST(GameSettings, TheRepresentationFollowsTheNumberSet) {
    const std::tuple<const char*, const char*, Notation> cases[] = {
        {" z ", "Z", Notation::Base16C4},
        {"n+0", "N+0", Notation::Base16},
        {"z7", "Z7", Notation::Decimal},
        {"Z99", "Z", Notation::Base16C4},
    };
    for (const auto& [code, stored, notation] : cases) {
        GameSettings settings;
        settings.NumberRepresentation = Notation::Base16C4;
        settings.SetNumberSetCode(code);
        EXPECT_EQ(settings.NumberSetCode, stored);
        EXPECT_EQ(settings.NumberRepresentation, notation) << code;
    }
}

// Ring cannot use permutation sets such as P4. While Tet is enabled too, the chosen code stays P4
// and Ring alone is given Z; once Ring is the last kind, the chosen code itself becomes Z.
TEST(GameSettings, TheLastKindStaysAndRingAloneDropsPermutations) {
    GameSettings settings;
    settings.SetNumberSetCode("P4");
    EXPECT_TRUE(settings.TrySetGameLogicEnabled(Hex, false));
    EXPECT_EQ(settings.NumberSetCodeForLogic(Tet), "P4");
    EXPECT_EQ(settings.NumberSetCodeForLogic(Ring), "Z");

    EXPECT_TRUE(settings.TrySetGameLogicEnabled(Tet, false));
    EXPECT_EQ(settings.NumberSetCode, "Z");
    // One kind must stay enabled, so this call is refused with false.
    EXPECT_FALSE(settings.TrySetGameLogicEnabled(Ring, false));

    settings.ApplyPersistedSettingsDefaults();
    EXPECT_TRUE(settings.RingIsOnlyEnabledLogic());
}

TEST(GameSettings, GeneratedGamesTakeTheEnabledKindsInTurn) {
    GameSettings settings;
    for (const GameLogicKind kind : {Hex, Tet, Ring, Hex}) EXPECT_EQ(settings.PickGeneratedLogic(), kind);
    settings.TrySetGameLogicEnabled(Tet, false);
    // The turn carries on from the last pick instead of starting over: Hex came last and Tet is
    // now off, so Ring is next, then Hex again.
    for (const GameLogicKind kind : {Ring, Hex, Ring}) EXPECT_EQ(settings.PickGeneratedLogic(), kind);
}

TEST(ChoiceFieldLayouts, EveryPadHasItsKeysOnCellsOfItsGrid) {
    const ChoiceFieldLayouts layouts = DefaultChoiceFields();
    for (const GameLogicKind kind : {Hex, Tet}) {
        for (const auto& [playing, base16] : {std::pair{true, false}, {true, true}, {false, false}, {false, true}}) {
            const std::string name = GameLogicKindInfo::ChoiceFieldKey(kind, playing, base16);
            SCOPED_TRACE(name);
            const ChoiceFieldStruct& layout = layouts.at(name);
            EXPECT_EQ(layout.KeysAndTexts.size(), 20U + (base16 ? 6 : 0) + (playing ? 0 : 2));
            for (const auto& [key, cell] : layout.KeysAndTexts) {
                // Heights are compared in half rows. Odd columns of a Hex pad sit half a row
                // lower, so column 5, row 2 gives 2 * 2 + 1 = 5; for Tet, IdxY already counts half
                // rows.
                const int halfRow = kind == Hex ? 2 * cell.IdxY + (cell.IdxX & 1) : cell.IdxY;
                EXPECT_LT(cell.IdxX, layout.ColumnCount) << cell.Text;
                EXPECT_LT(halfRow, layout.HalfRowCount) << cell.Text;
            }
        }
    }
    EXPECT_EQ(layouts.at("DORIVOVADA").KeysAndTexts.at(KeyCode::T), (KeyMapping{5, 2, "@choice.target"}));
    EXPECT_EQ(layouts.at("TETPLAYER_BASE16").KeysAndTexts.at(KeyCode::Minus), (KeyMapping{4, 0, "-"}));
}

// The text must come back byte for byte, which pins names, order and number codes.
// HighlightDisabledCells is stored inverted, 0 meaning on, and mask 5 is 1 + 4, Hex and Ring
// without Tet.
TEST(GameSettingsPrefs, TheStoredTextNamesEverySettingInOrder) {
    const std::string json =
        R"({"MinSourceValue":-3,"MaxSourceValue":9,"NumberSignMode":2,"NumberSetCode":"N","GameLogicMask":5,)"
        R"("NumberRepresentation":9,"HighlightDisabledCells":0,"BaselessCellTreatment":2,)"
        R"("ContradictingCellTreatment":0,"TargetNumberDisplay":0,"RequireTargetNumber":1,"MinTargetValue":11,)"
        R"("MaxTargetValue":44,"CurrentGameLevel":6,"LanguageCode":"fr","UiStyleCode":"dark","ShareFormat":1,)"
        R"("BackgroundMusicVolumePercent":30,"SoundEffectsVolumePercent":70,"NonNegativeNumbersOnly":false})";
    GameSettings settings;
    Record(json).ApplyTo(settings);

    EXPECT_TRUE(settings.HighlightDisabledCells);
    EXPECT_EQ(settings.TargetingMode, TargetingMode::PositionOnly);
    EXPECT_EQ(settings.NumberRepresentationCode(), "16");
    EXPECT_EQ(GameSettingsPrefs::FromGameSettings(settings).ToJson().Dump(), json);
}

// Mask 12 holds one known bit, 4 for Ring, so P3 gives way to Z. Representation 40 ends at 11
// under the default Z but at 9 under N, so the limit depends on the number set as well.
TEST(GameSettingsPrefs, OddValuesAreBroughtIntoRange) {
    const std::tuple<const char*, const char*, Json> cases[] = {
        {R"({"NumberSetCode":"?","NonNegativeNumbersOnly":true})", "NumberSetCode", "N+0"},
        {R"({"NumberSignMode":7})", "NumberSetCode", "N"},
        {R"({"NumberSetCode":"P3","GameLogicMask":12})", "NumberSetCode", "Z"},
        {R"({"NumberRepresentation":40})", "NumberRepresentation", 11},
        {R"({"NumberRepresentation":40,"NumberSetCode":"N"})", "NumberRepresentation", 9},
        {R"({"NumberRepresentation":-3})", "NumberRepresentation", 0},
        {R"({"HighlightDisabledCells":5})", "HighlightDisabledCells", 0},
        {R"({"ContradictingCellTreatment":7})", "ContradictingCellTreatment", 1},
        {R"({"ShareFormat":-1})", "ShareFormat", 0},
        {R"({"UiStyleCode":"Dark"})", "UiStyleCode", "classic"},
        {R"({"SoundEffectsVolumePercent":250})", "SoundEffectsVolumePercent", 100},
        {R"({"SoundEffectsVolumePercent":"low"})", "SoundEffectsVolumePercent", 100},
        {R"({"MinSourceValue":1e30})", "MinSourceValue", 0},
    };
    for (const auto& [json, member, expected] : cases) {
        GameSettings settings;
        Record(json).ApplyTo(settings);
        EXPECT_EQ(GameSettingsPrefs::FromGameSettings(settings).ToJson()[member].Dump(), expected.Dump()) << json;
    }
}

TEST(GameSettingsPrefs, ComparisonsGoByMeaning) {
    const GameSettingsPrefs base;
    // Mask 8 names no known kind and counts as 7, all three. The code z outranks sign mode 2,
    // which without a code would select N.
    for (const char* same : {R"({"LanguageCode":"EN"})", R"({"GameLogicMask":7})", R"({"GameLogicMask":8})",
                             R"({"NumberSetCode":"z","NumberSignMode":2})", R"({"TargetNumberDisplay":1})"}) {
        EXPECT_TRUE(base.Matches(Record(same))) << same;
    }
    for (const char* cosmetic :
         {R"({"LanguageCode":"de"})", R"({"UiStyleCode":"dark"})", R"({"ShareFormat":1})",
          R"({"HighlightDisabledCells":1})", R"({"BackgroundMusicVolumePercent":1,"SoundEffectsVolumePercent":1})"}) {
        EXPECT_FALSE(base.Matches(Record(cosmetic))) << cosmetic;
        EXPECT_FALSE(base.AffectsGeneratedGame(Record(cosmetic))) << cosmetic;
    }
    // Each member is set to 2, so this list suits only members whose default means something other
    // than 2.
    for (const char* member : {"CurrentGameLevel", "NumberSignMode", "NumberRepresentation", "BaselessCellTreatment",
                               "ContradictingCellTreatment", "RequireTargetNumber", "MinSourceValue", "MaxSourceValue",
                               "MinTargetValue", "MaxTargetValue", "GameLogicMask"}) {
        EXPECT_TRUE(base.AffectsGeneratedGame(Record(Json::Object({{member, 2}}).Dump()))) << member;
    }
}

TEST(FieldBackgroundConfig, TintsFollowTheKindAndHowTheGameCame) {
    using namespace FieldBackgroundConfig;
    const TestRuntime runtime;
    GameApp::SetCurrent(Ring);

    EXPECT_EQ(GetPlayFieldColor(ResolveSessionMode(GameModeType::Vozerirov, false)), Color::FromHex(0xE0FFC2));
    EXPECT_EQ(GetPlayFieldColor(ResolveSessionMode(GameModeType::Dorivovada, true)), Color::FromHex(0xFFF0C2));
    EXPECT_EQ(GetChoiceFieldColor(FieldSessionMode::CompetitionPlay), Color::FromHex(0xFFE79E));
    EXPECT_NEAR(GetGameMessageBarColor(FieldSessionMode::OwnPlay, GameModeType::Dorivovada).b, 0.8278, 1e-3);

    EXPECT_TRUE(AwardsScore(ResolveSessionMode(GameModeType::Vozerirov, false)));
    EXPECT_FALSE(AwardsScore(ResolveSessionMode(GameModeType::Vozerirov, true)));
    EXPECT_FALSE(AwardsScore(ResolveSessionMode(GameModeType::Tutorial, false)));
}

TEST(FocusLensGeometry, TheRingPassesThroughTheFarthestCorner) {
    using namespace FocusLensGeometry;
    // Half of the 1 by 0.866 box has a diagonal of about 0.661. Times 1.1 that is 0.728, which a
    // scale of 1.5714 reaches from a stroke radius of 0.463.
    EXPECT_NEAR(ComputeFocusLensScale(1.1F, {1, 0.8660254F}, ResolveRingStrokeRadius({0.5F, 0.5F})), 1.5714, 1e-4);
    // A hexagon of width 1 has corners at (0.5, 0) and (0.25, 0.433). Doubling y moves the second
    // to (0.25, 0.866), which is 0.9014 from the centre and now the farthest.
    EXPECT_NEAR(ComputeHexVertexRadiusWorld(1, {1, 2}), 0.9014, 1e-4);
    EXPECT_NEAR(ResolveTargetRingStrokeRadius({0.6F, 0.4F}), 0.54, 1e-6);
}

}  // namespace
}  // namespace vintaro::test
