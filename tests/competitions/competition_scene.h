// Competitions and awards without the rest of the game: an anonymous player, online with the real server.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "competitions/competition_session_controller.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "server/anonymous_player.h"
#include "server/halden_connectivity_service.h"
#include "support/recording_shell.h"
#include "support/scene_driver.h"
#include "support/test_server.h"

namespace vintaro::test {

/// A request whose address holds a key of `fates` meets that fate; any other goes to the server.
class CompetitionScene : public SceneDriver, public CompetitionHost {
public:
    static constexpr double kFanfareSeconds = 7;

    CompetitionScene() {
        platform.http.script = [this](const HttpRequest& request) {
            for (const auto& [part, fate] : fates) {
                if (Contains(request.url, part)) return fate;
            }
            return HttpFate::Forward();
        };
        shell_.Wake(server.Url());
        HaldenConnectivityService::StartMonitoring();
        RunUntil(HaldenConnectivityService::IsOnline);
        Await(AnonymousPlayer::RegisterRoutine("Ann"));
        Refresh();
    }
    ~CompetitionScene() override { AuthRuntime::Detach(); }

    void Refresh() {
        Await(CompetitionSessionController::RefreshUiRoutine());
        Step();
    }
    /// The server answers the requests for `part` with these "items" from now on.
    void Serve(const std::string& part, std::string_view items) {
        fates.insert_or_assign(part, HttpFate::Answer(200, R"({"items":)" + std::string(items) + "}"));
        Refresh();
    }
    int Requests(std::string_view part) const { return platform.http.CountRequests(part); }

    /// A lesson on the board, as at the first start: once it is stopped, the start-up goes on a frame later and,
    /// when no claim holds the board and no game has been asked for since, starts a generated game.
    void BeginFirstLesson() {
        lessonRequests_ = requests_;
        routines.Start(FinishStartupAfterLessonRoutine());
    }

    /// As the shell does when the player loads a game.
    void LoadOtherGame() {
        Request();
        session.Clear();
    }

    void StartCompetitionTask(Game task) override {
        Request();
        tasks.push_back(std::move(task));
    }
    void StartGeneratedGame() override {
        Request();
        ++generatedGames;
    }
    Ticket NewGameTicket() const override { return newGames_.Current(); }
    Ticket ClaimBoard() override {
        boardClaimed = true;
        return newGames_.Renew();
    }
    void ReleaseBoard(const Ticket& claim) override {
        if (claim.IsCurrent()) boardClaimed = false;
    }
    void ShowPlayScreen() override {}
    void Tell(std::string text) override { told.push_back(std::move(text)); }
    double VictoryFanfareSeconds() const override { return kFanfareSeconds; }
    void DismissEndOfGameUi() override { ++dismissals; }
    void AbortTutorial() override { lessonStopped_ = true; }
    void RefreshCompetitionStatus() override { status = session.FormatStatusLine(); }
    void RefreshBarVisibility() override {}
    void OpenTournamentList() override {}
    void OpenTournamentDetail(int tournamentId) override { openedTournaments.push_back(tournamentId); }

    TestServer server;
    std::map<std::string, HttpFate> fates;
    CompetitionSessionController session{*this};

    std::vector<Game> tasks;
    int generatedGames = 0;
    bool boardClaimed = false;
    int dismissals = 0;
    std::string status;
    std::vector<std::string> told;
    std::vector<int> openedTournaments;

    RoutineHost routines;

private:
    void Request() {
        newGames_.Renew();
        boardClaimed = false;
        ++requests_;
    }

    Routine<> FinishStartupAfterLessonRoutine() {
        co_await WaitUntil([this] { return lessonStopped_; });
        co_await NextFrame();
        co_await WaitUntil([this] { return !boardClaimed; });
        if (requests_ == lessonRequests_) StartGeneratedGame();
    }

    RecordingShell shell_;
    TicketSource newGames_;
    int requests_ = 0;
    int lessonRequests_ = 0;
    bool lessonStopped_ = false;
};

}  // namespace vintaro::test
