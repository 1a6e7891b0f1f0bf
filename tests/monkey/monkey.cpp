/*
 * Plays the game by drawing one weighted move after another from a seeded dice. Act makes the
 * move, then looks for a win and a quit request, and ends by checking and emptying the log, so
 * that a bad record is tied to the move that caused it. Moves that need a control walk the active
 * scene tree and favour kinds that were used less, and moves that do not apply at the moment
 * mostly fall back on tapping a control. WinANewGame undoes what the moves may have left behind
 * and demands a win. As choices share one dice, an added, removed or reordered draw changes what a
 * seed plays.
 */
#include "monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "board/rules/solution_check.h"
#include "scene/control.h"
#include "scene/text_input.h"
#include "server/auth_session.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

// Counts notes, not moves: a move writes its name and a further note for each control it picks, so
// 40 notes may cover fewer than 40 moves.
constexpr size_t kRememberedInputs = 40;
constexpr int kSecondFinger = 1;
// Each step lets one second of game time pass, so the search goes on for at least five minutes on
// the game's clock.
constexpr int kMostStepsToTheMenu = 300;
/// Longer than any time-out, so that stalled requests end.
constexpr double kSettleSeconds = 120;
/// Waiting is done in frames as long as those of a struggling device, which is quicker and no less hard on the game.
constexpr double kLongFrameSeconds = 0.2;

/// The same for a control that has been rebuilt, and different for siblings of one name.
std::string KindOf(const SceneObject& object) {
    // A path like "List/TreeRow_Mine/Icon" becomes "List/TreeRow_", so the user's library names do
    // not make new kinds. Whatever lies inside a row shares that path and differs by sibling index
    // alone.
    std::string path = object.Path();
    constexpr std::string_view kLibraryRow = "TreeRow_";
    if (const size_t row = path.find(kLibraryRow); row != std::string::npos) path.resize(row + kLibraryRow.size());
    // Must come before the index is added, since it would erase that too.
    std::erase_if(path, [](char character) { return character >= '0' && character <= '9'; });
    return fmt::format("{} #{}", path, object.SiblingIndex());
}

// Parents come before their children, and an inactive object hides its whole subtree. The pointers
// do not keep the components alive, so they should not be relied on after a frame that may rebuild
// the scene.
template <typename T>
void CollectShown(const SceneObject& object, std::vector<T*>& found) {
    if (!object.IsActive()) return;
    if (T* component = object.Get<T>()) found.push_back(component);
    for (int i = 0; i < object.ChildCount(); ++i) CollectShown(object.ChildAt(i), found);
}

// Rounds up to whole frames: 1 second takes 5 frames, 0.3 seconds takes 2, and 0 takes none. The
// clock moves before the step, so each frame sees its own time.
void LetTimePass(GameDriver& game, double seconds) {
    for (int frame = 0; frame * kLongFrameSeconds < seconds; ++frame) {
        game.platform.clock.Advance(kLongFrameSeconds);
        game.Step();
    }
}

}  // namespace

// Weights count only in relation to their sum, now 1114: a control is tapped in about 30 of 100
// moves, a restart comes about once in 1114. PickMove adds them up itself, so a new row needs no
// other change.
const Monkey::Move Monkey::kMoves[] = {
    {"tap a control", 330, &Monkey::TapControl},
    {"tap anywhere", 50, &Monkey::TapAnywhere},
    {"hold a control", 15, &Monkey::HoldControl},
    {"drag a control", 50, &Monkey::DragControl},
    {"drag anywhere", 20, &Monkey::DragAnywhere},
    {"touch without finishing", 25, &Monkey::TouchWithoutFinishing},
    {"turn the wheel", 15, &Monkey::TurnWheel},
    {"pinch", 10, &Monkey::Pinch},
    {"tap a cell", 50, &Monkey::TapCell},
    {"tap a key", 100, &Monkey::TapKey},
    {"enter a number", 40, &Monkey::EnterNumber},
    {"solve", 25, &Monkey::Solve},
    {"press a key", 70, &Monkey::PressKey},
    {"type", 25, &Monkey::TypeHostileText},
    {"paste", 15, &Monkey::Paste},
    {"fill in a form", 45, &Monkey::FillInForm},
    {"open a screen", 20, &Monkey::OpenScreen},
    {"drag in the library", 70, &Monkey::DragInLibrary},
    {"sign in", 10, &Monkey::SignIn},
    {"open an own tournament", 60, &Monkey::OpenOwnTournament},
    {"open a link", 6, &Monkey::OpenLink},
    {"resize", 8, &Monkey::Resize},
    {"change the focus", 8, &Monkey::ChangeFocus},
    {"wait", 25, &Monkey::Wait},
    {"jump in time", 4, &Monkey::JumpInTime},
    {"draw", 4, &Monkey::Draw},
    {"change the connection", 12, &Monkey::ChangeConnection},
    {"log in elsewhere", 1, &Monkey::LogInElsewhere},
    {"restart", 1, &Monkey::Restart},
};

// Relies on the order of the fields in the class: dice_ must exist before it seeds world_, and
// world_ before game_ takes its server.
Monkey::Monkey(uint64_t seed, Beginning beginning)
    : dice_(seed), beginning_(beginning), world_(dice_.NextBits()), game_({.seed = seed, .server = world_.server}) {
    // Set before either kind of start, so that the requests of the first frames get their fate
    // from the world as well.
    game_.platform.http.script = [this](const HttpRequest& request) { return world_.FateOf(request); };
    if (beginning == Beginning::FirstStart) {
        world_.ChangeConnection();
        game_.Start();
        return;
    }
    // SignIn only sends the form. The answer takes further frames, hence the wait for the session.
    game_.StartPlaying();
    if (beginning == Beginning::SignedIn) {
        SignIn();
        if (!game_.RunUntil([] { return AuthSession::Instance().IsLoggedIn(); })) throw DriverError("Not signed in");
    }
}

// Only a DriverError is forgiven; other exceptions go on to the caller. The name is noted before
// the move is made, so that the report has it even then.
void Monkey::Act() {
    const Move& move = PickMove();
    Note(std::string(move.name));
    const bool wasWon = game_.IsWon();
    try {
        (this->*move.make)();
    } catch (const DriverError& error) {
        // What it was about to use went away or got covered, as happens to people.
        Note(fmt::format("  gave up: {}", error.what()));
    }
    // Counts the change from not won to won, so a solved board that stays open for many moves is
    // one win.
    if (game_.IsWon() && !wasWon) ++wins_;
    if (game_.platform.quitRequested) Restart();
    CheckLog();
}

// Restores what moves may have left behind: a bad connection, a missing network, fingers still
// down and an odd window size. The long wait comes after that, so that old requests run out before
// the search for the menu begins.
void Monkey::WinANewGame() {
    world_.RestoreConnection();
    game_.platform.hasNetwork = true;
    game_.platform.input.Cancel(InputQueue::kMouseTouchId);
    game_.platform.input.Cancel(kSecondFinger);
    game_.Resize(kPortrait);
    LetTimePass(game_, kSettleSeconds);

    // The first attempts may end in the editor, or in a link that was waiting for the tutorial to end.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // All three rounds are made even if the first one starts a game; the board of the last
        // round is the one to be solved. In Dorivovada mode the tap goes to the other button,
        // which leaves the new game to a later round.
        FindMainMenu();
        game_.Tap(game_.Dispatcher().GameMode() == GameModeType::Dorivovada ? "B_CreatorPlayer" : "B_NewGame");
        LetTimePass(game_, 2);
    }
    game_.WaitForBoard();
    // A copy, since entering cells changes the game being played. Without a solution, value()
    // throws and the run fails.
    const CellList solution = game_.Logic().CurrentGame().sol.value();
    for (const CellValue& cell : solution) {
        // A target that is only a number can come up before the end of the chain.
        if (!game_.IsWon()) game_.EnterCells({cell});
    }
    // Comes before the test for the win, so that a caught exception is reported as itself and not
    // as a missing win.
    CheckLog();
    if (!game_.IsWon()) throw DriverError("The new game was not won by its solution");
}

void Monkey::FindMainMenu() {
    for (int step = 0; step < kMostStepsToTheMenu; ++step) {
        // A quit asked for in one step is answered at the start of the next. The link is dropped
        // so that the new start does not lead away from the menu again.
        if (game_.platform.quitRequested) {
            game_.Quit();
            game_.platform.launchLink.clear();
            game_.Start();
        }
        LetTimePass(game_, 1);
        if (game_.CanReach("B_NewGame")) return;
        if (TapIfReachable("UpperMenuController/MenuButton") || TapIfReachable("PortraitMenuToggle")) continue;
        // Escape closes what can be closed. The odd steps are for screens that want an answer:
        // they fill in the fields and press something at random.
        if (step % 2 == 0) {
            game_.PressKey(Key::Escape);
        } else {
            FillInForm();
            TapControl();
        }
    }
    throw DriverError("There is no way to the main menu");
}

std::string Monkey::LatestInputs() const {
    return Join({latestInputs_.begin(), latestInputs_.end()}, "\n");
}

// Also the fallback of moves that do not fit the present screen. Does nothing when no control can
// be reached.
void Monkey::TapControl() {
    if (const auto* control = PickControl<PointerHandler>()) game_.Tap(*control);
}

void Monkey::TapAnywhere() {
    const Vec2 point = AnyPoint();
    game_.TapAt(point);
    if (dice_.OneIn(4)) game_.TapAt(point);
}

void Monkey::HoldControl() {
    game_.Press(PointOfInterest());
    LetTimePass(game_, dice_.Between(0, 2));
    game_.Release();
}

void Monkey::DragControl() {
    // Chosen before the press, because PointOfInterest asks what can be reached now and the press
    // may change that.
    const Vec2 to = PointOfInterest();
    game_.Press(PointOfInterest());
    // Three drags in four rest for five frames before they move; the others move at once.
    if (!dice_.OneIn(4)) LetTimePass(game_, 1);
    game_.MoveTo(to);
    game_.Release();
}

void Monkey::DragAnywhere() {
    game_.Press(AnyPoint());
    // The upper bound of Range is exclusive, so there are one to four legs.
    for (int leg = dice_.Range(1, 5); leg > 0; --leg) game_.MoveTo(AnyPoint());
    game_.Release();
}

// Whatever comes next happens in the middle of a gesture.
void Monkey::TouchWithoutFinishing() {
    // The inner move runs with this finger still down and may be this same move again, at odds of
    // 25 in 1114, so the nesting soon ends. If it throws, the finger stays down for the moves that
    // follow, until WinANewGame cancels both. The inner move's name is not noted, only the
    // controls it picks.
    InputQueue& input = game_.platform.input;
    const int finger = dice_.Pick({InputQueue::kMouseTouchId, kSecondFinger});
    input.Press(finger, PointOfInterest());
    game_.Step();
    if (dice_.OneIn(2)) LetTimePass(game_, 1);
    if (dice_.OneIn(2)) input.Move(finger, PointOfInterest());
    game_.Step();
    (this->*PickMove().make)();
    dice_.OneIn(3) ? input.Cancel(finger) : input.Release(finger, PointOfInterest());
    game_.Step();
}

void Monkey::TurnWheel() {
    const Vec2 point = AnyPoint();
    game_.WheelAt(point, dice_.Pick({-100.0F, -3.0F, -1.0F, 0.1F, 1.0F, 3.0F, 100.0F}));
}

void Monkey::Pinch() {
    game_.MoveTo(AnyPoint());
    game_.platform.input.Pinch(dice_.Pick({0.01F, 0.5F, 0.9F, 1.1F, 2.0F, 100.0F}));
    game_.Step();
}

void Monkey::TapCell() {
    if (!IsBoardOpen()) return TapControl();
    const auto cells = game_.Controller().Board().Script().Cells();
    // The remainder needs a board of at least one cell.
    game_.TapAt(game_.PointOfCell(cells[dice_.NextBits() % cells.size()].Index()));
}

void Monkey::TapKey() {
    if (!IsBoardOpen()) return TapControl();
    std::vector<std::string> purposes;
    for (const HexaScript& key : game_.Controller().KeyPad().Script().Cells()) {
        if (key.IsVisible && !key.Purpose.empty()) purposes.push_back(key.Purpose);
    }
    // Pick must not get an empty list, so without a visible key that has a purpose nothing is
    // tapped.
    if (!purposes.empty()) game_.TapAt(game_.PointOfKey(dice_.Pick(purposes)));
}

// Mostly one that a line implies, so that chains grow.
void Monkey::EnterNumber() {
    if (!IsBoardOpen()) return TapControl();
    // A cell that several lines imply is listed once for each, which raises its chance; lines that
    // disagree put in different values for it.
    std::vector<CellValue> implied;
    for (const HexaScript& cell : game_.Controller().Board().Script().Cells()) {
        for (const HexaPair& pair : cell.Pairs()) {
            if (!cell.IsVisible || !cell.Text().empty() || !pair.IsAssociated()) continue;
            const std::optional<int> value = pair.GetAssociatedValue();
            if (value && game_.Logic().Numbers().IsAllowedCellValue(*value)) {
                implied.push_back({cell.X(), cell.Y(), *value});
            }
        }
    }
    if (!implied.empty() && !dice_.OneIn(4)) return game_.EnterCells({dice_.Pick(implied)});
    TapCell();
    // One digit, two digits, a negative number, and ten ones, which still fit into 32 bits.
    game_.TypeKeys(dice_.Pick({"0", "1", "2", "3", "11", "-1", "1111111111"}));
    game_.TapKey("OK");
    // In this mode a number is followed by a choice of its role, and source is picked twice as
    // often as target.
    if (game_.Dispatcher().GameMode() == GameModeType::Dorivovada) {
        game_.TapKey(dice_.Pick({"choice.source", "choice.source", "choice.target"}));
    }
}

void Monkey::Solve() {
    if (!IsBoardOpen() || game_.IsWon()) return TapControl();
    // A copy, so that the task stays as it was while the cells are entered. If it brings no
    // solution, the known ones are tried in turn and the first that passes the check is entered;
    // if none does, the move does nothing.
    const Game task = game_.Logic().CurrentGame();
    if (task.HasSolution()) return game_.EnterCells(*task.sol);
    for (const CellList& solution : world_.KnownSolutions(task)) {
        if (CheckSolution(task, solution)) return game_.EnterCells(solution);
    }
}

void Monkey::PressKey() {
    // The added 1 lets Key::Paste itself be drawn. This counts on Tab and Paste being the ends of
    // an enum without gaps.
    const Key anyKey = static_cast<Key>(dice_.Range(static_cast<int>(Key::Tab), static_cast<int>(Key::Paste) + 1));
    // Any key gets half of the strokes, Tab and Return a quarter each on top. Braces evaluate
    // their parts from left to right, so the draws keep a fixed order.
    game_.platform.input.Stroke({.key = dice_.Pick({anyKey, anyKey, Key::Tab, Key::Return}),
                                 .text = {},
                                 .shift = dice_.OneIn(4),
                                 .control = dice_.OneIn(8),
                                 .repeat = dice_.OneIn(8)});
    StepOrHurry();
}

void Monkey::TypeHostileText() {
    // With no text field in reach, the text goes to whatever has the focus.
    if (const auto* input = PickControl<TextInput>()) game_.Tap(*input);
    if (dice_.OneIn(2)) game_.PressKey(Key::SelectAll);
    game_.Type(world_.HostileText());
    if (dice_.OneIn(2)) game_.PressKey(Key::Return);
}

void Monkey::Paste() {
    game_.platform.clipboard = dice_.OneIn(3) ? world_.HostileText() : world_.SharedText();
    game_.PressKey(Key::Paste);
}

void Monkey::FillInForm() {
    std::vector<TextInput*> shown;
    CollectShown(game_.Root(), shown);
    // Tapping and typing run frames that may destroy later fields of the list, so raw pointers
    // would dangle. The test for null has to come first in the loop.
    std::vector<Weak<TextInput>> inputs;
    inputs.reserve(shown.size());
    for (TextInput* input : shown) inputs.emplace_back(*input);
    for (const Weak<TextInput>& input : inputs) {
        if (!input || !input->IsUsable() || !game_.CanReach(*input)) continue;
        // Fetched before the tap, while the field is known to exist.
        const std::string text = world_.FittingText(input->Object().Path());
        game_.Tap(*input);
        game_.PressKey(Key::SelectAll);
        game_.Type(text);
    }
    if (dice_.OneIn(2)) game_.PressKey(Key::Return);
}

void Monkey::OpenScreen() {
    game_.TapUpperMenu(
        dice_.Pick({"MenuButton", "GameManagerButton", "SettingsButton", "LoginProfileButton", "MailboxButton"}));
}

void Monkey::DragInLibrary() {
    if (!game_.IsShown("FieldZone")) return TapControl();
    std::vector<PointerHandler*> rows;
    CollectShown(game_.Find("TreeList/Rows"), rows);
    const auto anyPlace = [&]() -> Target {
        if (!rows.empty() && dice_.OneIn(2)) return *dice_.Pick(rows);
        return dice_.Pick({"FieldZone", "FieldZone", "SharingZone", "QrZone"});
    };
    const Target from = anyPlace();
    const Target to = anyPlace();
    game_.platform.clipboard = world_.SharedText();
    DragOnto(game_, from, to);
    // In one case of three an opened dialog is left for the next moves to deal with.
    if (dice_.OneIn(3)) return;
    if (game_.IsShown("NameField")) game_.Enter("NameField", world_.FittingText("NameField"));
    TapIfReachable("ContextBox/Ok");
}

void Monkey::SignIn() {
    // Monkeys of the other beginnings do not sign in by this move, so their runs keep their
    // character.
    if (beginning_ != Beginning::SignedIn || AuthSession::Instance().IsLoggedIn()) return TapControl();
    if (!game_.IsShown("LoginForm")) game_.TapUpperMenu("LoginProfileButton");
    game_.Enter("auth_field_login", OutsideWorld::kAccount);
    game_.Enter("auth_field_password", TestServer::kPassword);
    game_.Tap("LoginForm/auth_login");
}

// As the gear of a mailbox row does. By taps alone it would seldom get to the owner's dialogs.
void Monkey::OpenOwnTournament() {
    if (!AuthSession::Instance().IsLoggedIn()) return TapControl();
    // The mailbox may fail to open, so the list is looked for again after a second, and only then
    // is the dialog opened.
    if (!game_.CanReach("OpenTournaments")) game_.TapUpperMenu("MailboxButton");
    LetTimePass(game_, 1);
    if (game_.CanReach("OpenTournaments"))
        game_.Dispatcher().Competitions().OpenTournamentDetail(world_.OwnTournament());
    LetTimePass(game_, 1);
}

void Monkey::OpenLink() {
    game_.platform.OpenLink(world_.SharedText());
    StepOrHurry();
}

void Monkey::Resize() {
    const PixelSize anySize{dice_.Range(40, 900), dice_.Range(40, 900)};
    game_.platform.Resize(dice_.Pick({kPortrait, kPortrait, kLandscape, kLandscape, PixelSize{500, 500}, anySize}));
    StepOrHurry();
}

void Monkey::ChangeFocus() {
    const auto event = dice_.Pick({&DeviceEvents::focusChanged, &DeviceEvents::pauseChanged});
    // isOn is drawn when the event is posted, not when it fires, so the order of draws does not
    // depend on the queue.
    game_.platform.Post([event, isOn = dice_.OneIn(2)](DeviceEvents& events) { (events.*event).Fire(isOn); });
    StepOrHurry();
}

void Monkey::Wait() {
    LetTimePass(game_, dice_.Between(0, 6));
}

void Monkey::JumpInTime() {
    // From 40 seconds over 25 hours (90'000) to almost 35 days (3'000'000), passed in a single
    // frame. The server gets the new time before that frame, so that both agree on it.
    const int seconds = dice_.Pick({40, 40, 600, 4'000, 90'000, 3'000'000});
    game_.platform.clock.Advance(seconds);
    game_.server->SetNow(game_.platform.clock.UtcNow());
    game_.Step();
}

void Monkey::Draw() {
    Scene::Get().UpdateLayout();
    Scene::Get().Draw();
}

void Monkey::ChangeConnection() {
    world_.ChangeConnection();
    // The device's own view of the network, drawn apart from the state of the connection: it can
    // be missing while the server answers, and the reverse.
    game_.platform.hasNetwork = !dice_.OneIn(20);
}

void Monkey::LogInElsewhere() {
    world_.LogInElsewhere();
}

void Monkey::Restart() {
    game_.Quit();
    // Has to be set between quitting and starting, and is written on every restart so that an old
    // link is not opened twice.
    game_.platform.launchLink = dice_.OneIn(3) ? world_.SharedText() : "";
    game_.Start();
    game_.Step();
}

const Monkey::Move& Monkey::PickMove() {
    int total = 0;
    for (const Move& move : kMoves) total += move.weight;
    int roll = dice_.Range(0, total);
    // With weights 330, 50 and so on, a roll of 335 becomes 5 after the first row and -45 after
    // the second, which is picked. The roll is below the total, so some row always brings it under
    // zero and the end is never dereferenced.
    return *std::ranges::find_if(kMoves, [&](const Move& move) { return (roll -= move.weight) < 0; });
}

template <typename T>
T* Monkey::PickControl() {
    std::vector<T*> shown;
    CollectShown(game_.Root(), shown);

    // The lowest draw wins, and each use of a control raises its draws.
    std::vector<std::pair<float, T*>> draws;
    // The draws are exponential, so the chance of a control is proportional to 1 / (1 + uses).
    // Against one used three times, a new one has a handicap of 1 to 4 and wins in 80 of 100
    // cases. Subtracting from 1 keeps the logarithm away from zero as long as Unit stays below 1.
    for (T* control : shown) {
        const auto uses = uses_.find(KindOf(control->Object()));
        const float handicap = uses == uses_.end() ? 1 : static_cast<float>(1 + uses->second);
        draws.emplace_back(-std::log(1 - dice_.Unit()) * handicap, control);
    }
    std::ranges::sort(draws, {}, &std::pair<float, T*>::first);
    // Reachability is tested from the lowest draw up and only until the first hit. A use is
    // counted here, whatever the caller then does with the control.
    for (const auto& [draw, control] : draws) {
        if (!game_.CanReach(*control)) continue;
        ++uses_[KindOf(control->Object())];
        Note("  " + control->Object().Path());
        return control;
    }
    return nullptr;
}

// A little beyond the window too, where a drag can go.
Vec2 Monkey::AnyPoint() {
    // On a screen 1000 wide, x runs from -20 to 1020.
    const Vec2 size = Device::ScreenSize();
    return {size.x * dice_.Between(-0.02F, 1.02F), size.y * dice_.Between(-0.02F, 1.02F)};
}

Vec2 Monkey::PointOfInterest() {
    const auto* control = dice_.OneIn(5) ? nullptr : PickControl<PointerHandler>();
    return control != nullptr ? game_.PointOn(*control) : AnyPoint();
}

bool Monkey::IsBoardOpen() const {
    const DispatcherScript& dispatcher = game_.Dispatcher();
    // A won board counts as open too; Solve excludes it for itself. The test at the centre of the
    // screen tells whether a dialog covers the board.
    const bool hasGame = dispatcher.MainState() == MainStateType::InGame || game_.IsWon();
    return hasGame && dispatcher.IsPlayScreenShown() && !Scene::Get().IsOverUi(Device::ScreenSize() * 0.5F);
}

// Without a frame of its own, an event arrives together with the next input.
void Monkey::StepOrHurry() {
    if (!dice_.OneIn(3)) game_.Step();
}

bool Monkey::TapIfReachable(const Target& target) {
    if (!game_.CanReach(target)) return false;
    game_.Tap(target);
    return true;
}

void Monkey::Note(std::string input) {
    latestInputs_.push_back(std::move(input));
    if (latestInputs_.size() > kRememberedInputs) latestInputs_.pop_front();
}

// Act calls this outside its try block, so these errors end the run and are not taken for a move
// that gave up.
void Monkey::CheckLog() {
    if (game_.log.Contains(Log::kUncaughtPrefix)) throw std::runtime_error("The frame loop caught an exception");
    if (game_.log.Contains(" request failed: ")) throw std::runtime_error("The server caught an exception");
    // These records would grow without end.
    game_.log.Clear();
    game_.platform.http.requests.clear();
}

}  // namespace vintaro::test
