// Runs a tutorial program. Every call executes commands until one waits: for time, for an answer, or for the player to
// turn the page. The machine may be stopped from inside any call that it makes, but must outlive that call.
#pragma once

#include <memory>

#include "base/event.h"
#include "tutorial/script/tutorial_play_field.h"

namespace vintaro {

enum class TutorialMachineState { Idle, Running, WaitingMs, WaitingRecVal, WaitingForBlockNav, Finished };

class TutorialCommandMachine {
public:
    static constexpr int MaxLoopIterations = 10'000;
    static constexpr int kMaxCommandsWithoutWait = 1'000'000;

    explicit TutorialCommandMachine(ITutorialPlayField& field) : field_(field) {}

    /// Not fired by Stop.
    Event<> Finished;

    TutorialMachineState State() const { return state_; }
    /// The current chapter, from 0.
    int BlockIndex() const { return blockIndex_; }

    void Start(TutorialProgram program);
    void Stop();
    void Tick(float deltaSeconds);

    /// Past the last chapter the program ends. Variables keep their values.
    void GotoBlock(int index);
    /// Goes on after a separator; during any other wait it skips the rest of the chapter.
    void NextBlock();
    void PreviousBlock() { GotoBlock(blockIndex_ - 1); }

    /// The cell for which an answer is awaited.
    std::optional<TutorialCellAddress> TryGetRecValTarget() const;
    bool AllowsEditingCell(TutorialCellAddress cell) const { return TryGetRecValTarget() == cell; }
    /// A wrong answer is wiped, and the wait goes on.
    void OnCellTextCommitted(TutorialCellAddress cell, std::string_view text);

private:
    using Commands = std::vector<TutorialCommand>;

    enum class FrameKind { Program, Branch, Loop };

    struct Frame {
        const Commands* commands = nullptr;
        FrameKind kind = FrameKind::Program;
        size_t next = 0;
        int loopRestarts = 0;

        bool IsExhausted() const { return next >= commands->size(); }
    };

    void RunUntilWaitOrEnd();
    /// Null when the program is over.
    const TutorialCommand* TakeNextCommand();
    void Execute(const TutorialCommand& command);
    void ExecuteOnField(const TutorialCommand& command);
    void Branch(const TutorialCommand& command);
    void ExitLoop();
    void AskForValue(const TutorialCommand& command);
    void CompleteRecVal(bool succeeded);
    /// Enters the state and drops the focus. False when that made somebody stop the machine.
    bool CancelWait(TutorialMachineState next);
    void EndTutorial();

    ITutorialPlayField& field_;
    std::shared_ptr<const TutorialProgram> program_;
    std::vector<Frame> frames_;
    std::vector<size_t> blockStarts_;
    std::map<std::string, int64_t> vars_;
    int blockIndex_ = 0;
    /// Of the pause, or until the answer is given away.
    float remainingMs_ = 0;
    TutorialCellValue recTarget_;
    TutorialMachineState state_ = TutorialMachineState::Idle;
    /// What IFELSE branches on.
    bool lastResult_ = true;
};

}  // namespace vintaro
