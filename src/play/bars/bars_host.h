// What the bars above the board need of the shell.
#pragma once

namespace vintaro {

class GameListSessionController;
class GameListWorkingBuffer;
struct Game;

/// The five buttons of the upper menu, in the order of its portrait dropdown.
enum class UpperMenuAction { Menu, GameManager, Settings, LoginProfile, Mailbox };

class BarsHost {
public:
    virtual ~BarsHost() = default;

    virtual void RunUpperMenuAction(UpperMenuAction action) = 0;

    virtual GameListSessionController& ListPlay() = 0;
    virtual GameListWorkingBuffer& WorkingList() = 0;
    /// Asks for a new game in creator mode with this preset, and leaves the working list as it is.
    virtual void OpenInEditor(Game preset) = 0;
};

}  // namespace vintaro
