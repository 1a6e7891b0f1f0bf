// The shell as the bars above the board see it. It builds them, and passes the shell's news on to them.
#pragma once

#include "play/bars/bars_host.h"

namespace vintaro {

class DispatcherScript;
class PlayBars;

class ShellBarsHost final : public BarsHost {
public:
    explicit ShellBarsHost(DispatcherScript& dispatcher);

    PlayBars& Bars() const { return bars_; }

    void RunUpperMenuAction(UpperMenuAction action) override;
    GameListSessionController& ListPlay() override;
    GameListWorkingBuffer& WorkingList() override;
    void OpenInEditor(Game preset) override;

private:
    DispatcherScript& dispatcher_;
    PlayBars& bars_;
};

}  // namespace vintaro
