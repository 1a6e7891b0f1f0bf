// The shell as the library sees it. It keeps list play, the editor's working list and the library panel, and stands for
// list play towards the play screen.
#pragma once

#include "library/library_host.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"
#include "play/new_game_request.h"

namespace vintaro {

class DispatcherScript;
class UserGamesTreePanelController;

class ShellLibraryHost final : public LibraryHost, private GameSeries {
public:
    explicit ShellLibraryHost(DispatcherScript& dispatcher) : dispatcher_(dispatcher) {}

    UserGamesTreePanelController& EnsureUserGamesPanel();
    /// Null until the panel is first needed.
    UserGamesTreePanelController* Panel() const { return panel_; }
    bool IsPanelOpen() const;
    void ClosePanel();

    GameModeType GameMode() const override;
    GameLogic* BoardLogic() override;
    GameListSessionController& ListPlay() override { return listPlay_; }
    GameListWorkingBuffer& WorkingList() override { return workingList_; }
    void StartPlayerGame(Game preset, OpenGameAs openAs) override;
    void ClearCompetition() override;
    void DismissEndOfGameUi() override;
    void RefreshListStatus() override;
    double VictoryFanfareSeconds() const override;
    void StopSfx() override;

private:
    Kind SeriesKind() const override { return Kind::GameList; }
    bool IsActive() const override { return listPlay_.IsActive(); }
    bool ShouldPlayVictoryFanfare() const override { return listPlay_.ShouldPlayVictoryFanfare(); }
    void HandleSolve(const Game& game, int complexity) override;
    void Clear() override { listPlay_.Clear(); }

    DispatcherScript& dispatcher_;
    GameListSessionController listPlay_{*this};
    GameListWorkingBuffer workingList_;
    UserGamesTreePanelController* panel_ = nullptr;
};

}  // namespace vintaro
