/*
 * Runs the whole App on the test platform and turns cells, keys and menu buttons into taps at
 * screen points. The platform and the server outlive each App, so Quit and Start can replace the
 * App while the stored data stays. StartPlaying carries a start through to a board that takes
 * input, and the factories build on it. Taps and entries need a started App, while settings are
 * stored before there is one. Waiting is done in frames of test time, and what does not come in
 * time throws.
 */
#include "support/game_driver.h"

#include <utility>

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "base/files.h"
#include "base/log.h"
#include "scene/camera.h"
#include "scene/scene_object.h"
#include "server/agreement_services.h"
#include "server/anonymous_user_service.h"
#include "settings/first_run_language_service.h"
#include "settings/user_conf.h"
#include "tutorial/tutorial_service.h"

namespace vintaro::test {

namespace {

constexpr std::string_view kNameScreen = "AnonymousNameRoot";

// Must run before the first frame, so that start-up already finds the three answers stored.
void SkipFirstRunQuestions() {
    FirstRunLanguageService::MarkSelected();
    DeviceAgreementService::AcceptLocally(AppConstants::CurrentDeviceAgreementVersion);
    TutorialService::MarkCompleted();
}

}  // namespace

// The driver makes a TestServer of its own only when the options give no server, no bundled server
// and no address. In the last two cases `server` stays null, and Start takes the address from
// elsewhere.
GameDriver::GameDriver(const GameOptions& options)
    : SceneDriver(WithoutRuntime{}, options.seed),
      server(options.server || options.bundledServer || !options.serverUrl.empty() ? options.server
                                                                                   : std::make_shared<TestServer>()),
      serverUrl_(options.serverUrl) {
    if (options.bundledServer)
        bundledServer = std::make_unique<BundledServer>(JoinPath(platform.DataFolder(), "server"));
    if (options.settings) StoreSettings(options.settings);
}

// By the time this body runs, the delegated constructor has finished, so the destructor still runs
// and quits the App if starting throws. The factories build their result in place through this
// constructor, since a driver cannot be copied. Their callbacks may capture arguments by reference
// because they are called before the factory returns.
GameDriver::GameDriver(const GameOptions& options, const std::function<void(GameDriver&)>& afterStart)
    : GameDriver(options) {
    StartPlaying();
    afterStart(*this);
}

GameDriver::~GameDriver() {
    Quit();
}

GameDriver GameDriver::Playing(const GameOptions& options) {
    return {options, [](GameDriver&) {}};
}

GameDriver GameDriver::Playing(std::string_view gameJson, const GameOptions& options) {
    return {options, [&](GameDriver& game) { game.StartGame(gameJson); }};
}

GameDriver GameDriver::Generated(GameLogicKind kind, const GameOptions& options) {
    return {options, [&](GameDriver& game) { game.StartGenerated(kind); }};
}

GameDriver GameDriver::Editing(GameLogicKind kind, const GameOptions& options) {
    const NewGameRequest request{.mode = GameModeType::Dorivovada, .presetGame = Game::Blank(kind)};
    return {options, [&](GameDriver& game) { game.StartGame(request); }};
}

// The runtime lives for this call only. It lets the settings be loaded and saved on the platform
// before an App exists, and is gone before Start makes one.
void GameDriver::StoreSettings(const std::function<void(GameSettings&)>& change) {
    const DeviceRuntime runtime(platform);
    change(UserConf::Instance().LoadGameSettings());
    UserConf::Instance().SaveGameSettings();
}

void GameDriver::Start() {
    // The platform is kept across restarts, so a quit request from the last run would otherwise
    // still stand in the new one.
    platform.quitRequested = false;
    platform.takesLinks = true;
    if (!bundledServer) {
        app_.emplace(platform, AppOptions{.serverUrl = server ? server->Url() : serverUrl_});
        return;
    }
    // As the desktop does: the server has its time to come up before the first frame.
    constexpr int kStartPatienceMs = 60'000;
    // Quit resets only the App, so after a restart the program may still be running; it is started
    // only when it has ended.
    if (bundledServer->Poll().phase == ServerProgram::Phase::Ended) bundledServer->Start();
    const std::string address = bundledServer->Await(kStartPatienceMs).address;
    app_.emplace(platform, AppOptions{.serverUrl = address, .bundledServer = bundledServer.get()});
}

void GameDriver::StartPlaying() {
    if (!app_) Start();
    // After the first frame the installation keeps its own answers, so neither a restart nor a
    // driver that went through PassFirstRunScreens is given these.
    if (!hasRun_) SkipFirstRunQuestions();
    // Only a player without a name can be asked for one, and that test is much cheaper than the search.
    const auto asksForName = [this] { return AnonymousUserService::NeedsRegistration() && IsShown(kNameScreen); };
    // The result is not looked at here: if the time runs out, the second wait below decides, and
    // throws.
    RunUntil([&] { return Dispatcher().IsStartupComplete() || asksForName(); });
    if (asksForName()) GiveName();
    if (!RunUntil([this] { return Dispatcher().IsStartupComplete(); })) throw DriverError("Start-up did not end");
    WaitForBoard();
}

void GameDriver::PassFirstRunScreens(std::string_view language) {
    if (!app_) Start();
    const std::string languageButton = fmt::format("Lang_{}", language);
    WaitUntilShown(languageButton);
    Tap(languageButton);
    WaitUntilShown("device_agreement_agree");
    Tap("device_agreement_agree");
    GiveName();
}

void GameDriver::GiveName(std::string_view name) {
    WaitUntilShown(kNameScreen);
    Enter("AnonymousNameInput", name);
    Tap("ConfirmAnonymousName");
}

void GameDriver::WaitUntilShown(const Target& target) {
    // PointOn says what is wrong with it.
    if (!RunUntil([&] { return IsShown(target); })) PointOn(target);
}

void GameDriver::Quit() {
    app_.reset();
}

void GameDriver::Restart() {
    Quit();
    StartPlaying();
}

// The board is waited for here, so the other ways to start a game, which all pass through this
// overload, return with one in play.
void GameDriver::StartGame(NewGameRequest request) {
    Dispatcher().StartNewGame(std::move(request));
    WaitForBoard();
}

void GameDriver::StartGame(std::string_view gameJson) {
    StartGame(NewGameRequest{.presetGame = Game::FromJson(gameJson)});
}

void GameDriver::StartGenerated(GameLogicKind kind) {
    // One request for each kind there is makes a full round of the turns. A kind that the settings
    // leave out does not come up, and the loop then ends in the error.
    for (size_t turn = 0; turn < GameLogicKindInfo::AllKinds.size(); ++turn) {
        StartGame(NewGameRequest{});
        if (Logic().CurrentGame().LogicKind() == kind) return;
    }
    throw DriverError("The settings do not enable that kind of game");
}

void GameDriver::WaitForBoard() {
    if (!RunUntil([this] { return Dispatcher().MainState() == MainStateType::InGame; })) {
        throw DriverError("No game came onto the board");
    }
    // The frame after a change of state passes no input.
    Step();
}

// Goes through Cell, so a position that the board lacks throws instead of giving a point.
Vec2 GameDriver::PointOfCell(CellIndex cell) const {
    return Camera::WorldToScreen(Controller().Board().CellViews().CellObject(Cell(cell).Index()).WorldPosition());
}

Vec2 GameDriver::PointOfKey(std::string_view purpose) const {
    const SceneObject& key = Controller().KeyPad().CellViews().CellObject(KeyCell(purpose).Index());
    return Camera::WorldToScreen(key.WorldPosition());
}

void GameDriver::TapCell(CellIndex cell) {
    TapUncovered(PointOfCell(cell), fmt::format("The cell ({}, {})", cell.x, cell.y));
}

void GameDriver::TapKey(std::string_view purpose) {
    TapUncovered(PointOfKey(purpose), fmt::format("The key {}", purpose));
}

void GameDriver::TapUpperMenu(std::string_view button) {
    // The toggle is tapped only while the dropdown is closed, since a second tap would close it
    // again.
    if (IsShown("PortraitMenuToggle") && !IsShown("PortraitMenuDropdown")) Tap("PortraitMenuToggle");
    Tap(fmt::format("UpperMenuController/{}", button));
}

// Cells and keys are not among the objects that HitsAt reports, so any hit at the point is a
// control lying over them. The first hit is named in the error.
void GameDriver::TapUncovered(Vec2 point, std::string_view what) {
    if (!Dispatcher().IsPlayScreenShown()) throw DriverError(fmt::format("{} is not shown", what));
    if (const auto hits = Scene::Get().HitsAt(point); !hits.empty()) {
        throw DriverError(fmt::format("{} is covered by {}", what, hits.front()->Path()));
    }
    TapAt(point);
}

void GameDriver::TypeKeys(std::string_view text) {
    // Each character must be the purpose of a visible key: "-12" taps "-", "1" and "2". Keys with
    // longer names, such as "OK", need TapKey.
    for (const char character : text) TapKey(std::string(1, character));
}

void GameDriver::Enter(CellIndex cell, std::string_view text) {
    TapCell(cell);
    TypeKeys(text);
    // An element of a finite set confirms itself, and may have ended the game.
    if (Controller().MyUserEventMachine().IsChanging()) TapKey("OK");
}

void GameDriver::EnterCells(const CellList& cells) {
    // Format writes the value in the game's notation, and the key pad must have a key for each
    // character of it.
    for (const CellValue& cell : cells) Enter(cell.Index(), Logic().Numbers().Format(cell.value));
}

void GameDriver::Solve() {
    // Held as a list of its own, so that the entries, which change the game, do not disturb the
    // walk over it.
    const std::optional<CellList> solution = Logic().CurrentGame().sol;
    if (!solution) throw DriverError("The game carries no solution");
    EnterCells(*solution);
}

const HexaScript& GameDriver::Cell(CellIndex cell) const {
    if (const HexaScript* found = Controller().Board().Script().GetObj(cell)) return *found;
    throw DriverError(fmt::format("The board has no cell ({}, {})", cell.x, cell.y));
}

const HexaScript& GameDriver::KeyCell(std::string_view purpose) const {
    for (const HexaScript& key : Controller().KeyPad().Script().Cells()) {
        // Hidden keys are passed over, so a purpose that only a hidden key has counts as missing.
        if (key.IsVisible && key.Purpose == purpose) return key;
    }
    throw DriverError(fmt::format("The key pad has no key {}", purpose));
}

void GameDriver::RunFrame() {
    // Set before the frame runs, so a frame that throws counts as well. From then on StartPlaying
    // no longer skips the first-run questions.
    hasRun_ = true;
    app_.value().Frame(Drawing::Skip);
}

}  // namespace vintaro::test
