// A settings record, as stored on the device and as sync delivers it. It must give settings that are stored and read
// back unchanged, and that the generator can work with.
#include "base/json.h"
#include "board/generator/game_source.h"
#include "fuzz_support.h"
#include "platform/preferences.h"
#include "settings/user_conf.h"

namespace vintaro::test {
namespace {

void CheckReadsBack(UserConf& conf) {
    const std::string stored = conf.GetGameSettingsJson();
    Device::Prefs().SetString(UserConf::GAME_SETTINGS_KEY, stored);
    conf.LoadGameSettings();
    Require(conf.GetGameSettingsJson() == stored, "settings load as they were stored");
}

void Generate(GameSettings& settings) {
    const GameLogicKind kind = settings.PickGeneratedLogic();
    const NumberSystem numbers =
        NumberSystem::FromCodes(kind, settings.NumberSetCodeForLogic(kind), settings.NumberRepresentationCode());
    Random random(1);
    try {
        // Higher levels only take longer.
        GameSource::CreateGameByLevel({kind, GameSettings::MinGameLevel, numbers, settings}, random).ToJson();
    } catch (const GameGenerationError&) {
        // The ranges may ask for the impossible; the game then falls back on the default ones.
        return;
    }
}

void Check(std::string_view input) {
    const DeviceRuntime runtime(FreshPlatform());
    UserConf& conf = UserConf::Instance();
    Device::Prefs().SetString(UserConf::GAME_SETTINGS_KEY, std::string(input));
    conf.LoadGameSettings();
    CheckReadsBack(conf);

    const Json record = Json::TryParse(input).value_or(Json());
    if (record.Members().empty()) return;
    Generate(conf.MyGameSettings);
    conf.ApplySyncedView({}, record, 0);
    CheckReadsBack(conf);
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::test::Check(vintaro::test::AsText(data, size));
    return 0;
}
