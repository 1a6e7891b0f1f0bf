/*
 * Starts, runs and ends the game. Start-up sets the server address, then loads settings, texts and
 * style, and adds the dispatcher to the scene last. Frames are passed on to the scene, and
 * shutdown empties it while the runtime still exists.
 */
#include "shell/app.h"

#include "base/app_constants.h"
#include "base/runtime.h"
#include "localization/hex_localization.h"
#include "play/field/play_backdrop.h"
#include "scene/scene_object.h"
#include "server/auth_runtime.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_api_config.h"
#include "settings/legacy_local_prefs_migration.h"
#include "settings/user_conf.h"
#include "shell/dispatcher_script.h"
#include "ui/theme/tarvo_ui_style_provider.h"

namespace vintaro {

namespace {

void ConfigureServer(const AppOptions& options) {
    if (!options.serverUrl.empty()) HaldenAPIConfig::SetServerAddress(options.serverUrl);
    // Read after the address is set, so that the website address follows a server given in the
    // options.
    ApplicationSettings::SetWebsiteAddress(HaldenAPIConfig::ServerRoot());
    if (options.bundledServer != nullptr) BundledServerSupervisor::Watch(*options.bundledServer);
}

/// What every screen is built from.
void LoadSettingsAndTexts() {
    // Comes before the load, so that the settings are read from the preferences as the migration
    // leaves them.
    LegacyLocalPrefsMigration::Run(ApplicationSettings::AppCode, AuthRuntime::UserStateHost());
    const GameSettings& settings = UserConf::Instance().LoadGameSettings();
    HexLocalization::Initialize(settings.LanguageCode);
    TarvoUiStyleProvider::ApplyFromGameSettings(settings.MinimalYXRatioPercent);
}

DispatcherScript& Wake(const AppOptions& options) {
    ConfigureServer(options);
    LoadSettingsAndTexts();
    Scene::Get().SetBackground(PlayBackdrop::MarginColor());
    return Scene::Get().Root().AddChild("Dispatcher").Add<DispatcherScript>();
}

}  // namespace

// Members are initialised in the order of their declaration, so `runtime_` must stay declared
// before `dispatcher_`: `Wake` already uses the scene and the services.
App::App(Platform& platform, const AppOptions& options) : runtime_(platform), dispatcher_(Wake(options)) {}

App::~App() {
    // Routines refer to screens, and screens to services, so they end in this order.
    Runtime::Current().Routines().StopAll();
    Scene::Get().Clear();
}

bool App::Frame(Drawing drawing) {
    return Scene::Get().RunFrame(drawing);
}

}  // namespace vintaro
