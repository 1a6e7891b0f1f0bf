/*
 * Interprets a program with a stack of frames: the bottom one runs along the flat chapter list,
 * and each branch or loop entered adds another. TakeNextCommand picks the next command from the
 * top frame, and Execute either changes frames, variables and state itself or hands the command to
 * the play field. RunUntilWaitOrEnd repeats this while the state is Running, so a wait is just
 * another state, which Tick, OnCellTextCommitted, NextBlock or GotoBlock later turns back to
 * Running. Calls on the field may re-enter the machine, so the state is read again before a run
 * goes on.
 */
#include "tutorial/script/tutorial_command_machine.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"

namespace vintaro {
namespace {

using enum TutorialOpcode;

// Few commands that each do much must not hang a frame either. Work is counted in cells or characters handled.
constexpr size_t kMaxWorkWithoutWait = 32'000'000;
constexpr size_t kWholeBoardWork = 1'000;
/// Building the key pad anew, or starting a sound.
constexpr size_t kRebuildWork = 200'000;

// Commands without data, such as EXILOO, cost 0 here, so the limit on the number of commands is
// needed beside this one. With a six-letter argument SWMODE costs 200,006: 160 of them make
// 32,000,960, and the next command ends the program.
size_t WorkOf(const TutorialCommand& command) {
    switch (command.Code) {
        case DISALL:
        case ENAALL:
        case VISALL:
        case INVALL:
        case CLRALL:
        case RSTALA:
        case RSTALC:
            return kWholeBoardWork;
        case SWCFLD:
        case SWMODE:
        case BEGMUS:
            return kRebuildWork + command.StringArg.size();
        default:
            return command.Addresses.size() + command.CellValues.size() + command.TextArg.size() +
                   command.VarName.size();
    }
}

// Looks only at the first and last character of the operator: 3 "<=" 5 is true by the leading '<',
// 5 "<=" 5 by the trailing '=', and 3 "==" 5 is false because it starts with neither sign.
bool Compare(int64_t left, std::string_view op, int64_t right) {
    if (left == right) return op.ends_with('=');
    return op.starts_with(left < right ? '<' : '>');
}

// Adds as unsigned, where overflow wraps, because signed overflow is undefined behaviour. The
// largest int64_t plus 1 gives the smallest.
int64_t WrappingSum(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

void TutorialCommandMachine::Start(TutorialProgram program) {
    program_ = std::make_shared<const TutorialProgram>(std::move(program));
    vars_.clear();
    const Commands& commands = program_->Commands;
    blockStarts_.clear();
    for (size_t i = 0; i < commands.size(); ++i) {
        // A separator at the very end opens no chapter: A, BLKSEP, B gives the starts 0 and 2, but
        // A, BLKSEP gives only 0. An empty program has no starts, so GotoBlock(0) ends it at once.
        if (i == 0 || commands[i - 1].Code == BLKSEP) blockStarts_.push_back(i);
    }
    GotoBlock(0);
}

void TutorialCommandMachine::Stop() {
    frames_.clear();
    vars_.clear();
    program_.reset();
    blockStarts_.clear();
    blockIndex_ = 0;
    lastResult_ = true;
    // Comes last because it calls the field, which then finds the machine already emptied.
    CancelWait(TutorialMachineState::Idle);
}

void TutorialCommandMachine::Tick(float deltaSeconds) {
    if (state_ != TutorialMachineState::WaitingMs && state_ != TutorialMachineState::WaitingRecVal) return;
    remainingMs_ -= deltaSeconds * 1000;
    // Time left over is dropped: a tick of 250 ms ends a pause of 100 ms, and the other 150 ms do
    // not shorten the next wait. A pause of 0 still lasts until the next tick.
    if (remainingMs_ > 0) return;

    if (state_ == TutorialMachineState::WaitingRecVal) {
        // Time is up, so the answer is filled in and counts as failed. The field call may itself
        // have ended the wait, hence the second look at the state.
        field_.SetCellText(recTarget_);
        if (state_ == TutorialMachineState::WaitingRecVal) CompleteRecVal(false);
        return;
    }
    lastResult_ = true;
    state_ = TutorialMachineState::Running;
    RunUntilWaitOrEnd();
}

void TutorialCommandMachine::GotoBlock(int index) {
    index = std::max(index, 0);
    if (index >= std::ssize(blockStarts_)) {
        EndTutorial();
        return;
    }
    // False means that the state was changed while the focus was being dropped; going on would
    // overwrite that change.
    if (!CancelWait(TutorialMachineState::Running)) return;
    blockIndex_ = index;
    lastResult_ = true;
    // One fresh frame replaces the whole stack, so a jump also leaves every open loop and branch.
    frames_ = {Frame{.commands = &program_->Commands, .next = blockStarts_[index]}};
    RunUntilWaitOrEnd();
}

void TutorialCommandMachine::NextBlock() {
    if (state_ != TutorialMachineState::WaitingForBlockNav) {
        GotoBlock(blockIndex_ + 1);
        return;
    }
    // The frame already points past the separator, so only the index has to move.
    if (blockIndex_ + 1 < std::ssize(blockStarts_)) ++blockIndex_;
    state_ = TutorialMachineState::Running;
    RunUntilWaitOrEnd();
}

std::optional<TutorialCellAddress> TutorialCommandMachine::TryGetRecValTarget() const {
    // recTarget_ keeps its value after the wait, so the state decides whether it counts.
    if (state_ != TutorialMachineState::WaitingRecVal) return std::nullopt;
    return recTarget_.Cell;
}

void TutorialCommandMachine::OnCellTextCommitted(TutorialCellAddress cell, std::string_view text) {
    if (!AllowsEditingCell(cell)) return;
    if (EqualsIgnoreCase(text, recTarget_.Value)) {
        CompleteRecVal(true);
    } else {
        field_.ClearCellValues({&cell, 1});
    }
}

void TutorialCommandMachine::RunUntilWaitOrEnd() {
    // Keeps the command being executed alive when the machine is stopped in the middle of it.
    const auto program = program_;
    size_t work = 0;
    for (int executed = 0; state_ == TutorialMachineState::Running; ++executed) {
        const TutorialCommand* command = TakeNextCommand();
        if (command == nullptr) {
            EndTutorial();
        } else if (executed == kMaxCommandsWithoutWait || work > kMaxWorkWithoutWait) {
            Log::Error("TutorialCommandMachine: {} commands ran without a wait; ending the program.", executed);
            EndTutorial();
        } else {
            work += WorkOf(*command);
            Execute(*command);
        }
    }
}

const TutorialCommand* TutorialCommandMachine::TakeNextCommand() {
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        // Steps forward before the command runs, which lets BLKSEP see whether anything follows
        // it. The pointer leads into the program, not into frames_, so it survives pushes and
        // pops.
        if (!frame.IsExhausted()) return &(*frame.commands)[frame.next++];
        if (frame.kind != FrameKind::Loop) {
            lastResult_ = true;
            frames_.pop_back();
        } else if (++frame.loopRestarts <= MaxLoopIterations) {
            frame.next = 0;
        } else {
            Log::Error("TutorialCommandMachine: STRLOO exceeded max iterations ({}); exiting loop.", MaxLoopIterations);
            break;
        }
    }
    return nullptr;
}

void TutorialCommandMachine::Execute(const TutorialCommand& command) {
    switch (command.Code) {
        case WAIMSE:
            remainingMs_ = static_cast<float>(command.IntArg);
            state_ = TutorialMachineState::WaitingMs;
            return;
        case RECVAL:
            AskForValue(command);
            return;
        case BLKSEP:
            if (frames_.back().IsExhausted()) {
                EndTutorial();
            } else {
                CancelWait(TutorialMachineState::WaitingForBlockNav);
            }
            return;
        case CHKVAR:
            // A variable that was never set is created here as 0. The return skips the reset
            // below, so an IFELSE that opens the chosen branch still sees this result.
            lastResult_ = Compare(vars_[command.VarName], command.CompareOp, command.VarValue);
            Branch(command);
            return;
        case IFELSE:
            Branch(command);
            return;
        case SETVAR:
            vars_[command.VarName] = command.VarValue;
            break;
        case ADDVAR:
            vars_[command.VarName] = WrappingSum(vars_[command.VarName], command.VarValue);
            break;
        case STRLOO:
            frames_.push_back({&command.LoopCommands, FrameKind::Loop});
            break;
        case EXILOO:
            ExitLoop();
            break;
        default:
            ExecuteOnField(command);
            break;
    }
    // Commands that get here reset the result, so an IFELSE must follow RECVAL directly to see a
    // missed answer: a SETVAR between them would send it to the then branch.
    lastResult_ = true;
}

void TutorialCommandMachine::ExecuteOnField(const TutorialCommand& command) {
    // clang-format off
    switch (command.Code) {
        case DISALL: field_.DisableCells(field_.AllCells()); break;
        case ENAALL: field_.EnableCells(field_.AllCells()); break;
        case VISALL: field_.SetCellsVisible(field_.AllCells(), true); break;
        case INVALL: field_.SetCellsVisible(field_.AllCells(), false); break;
        case CLRALL: field_.ClearCellValues(field_.AllCells()); break;
        case RSTALA: field_.UnsetAttributeCells(field_.AllCells()); break;
        case RSTALC: field_.ResetCellColors(field_.AllCells()); break;
        case DISLST: field_.DisableCells(command.Addresses); break;
        case ENALST: field_.EnableCells(command.Addresses); break;
        case VISLST: field_.SetCellsVisible(command.Addresses, true); break;
        case INVLST: field_.SetCellsVisible(command.Addresses, false); break;
        case CLRLST: field_.ClearCellValues(command.Addresses); break;
        case SETSRC: field_.SetSourceCells(command.Addresses); break;
        case SETTRG: field_.SetTargetCells(command.Addresses); break;
        case RSTATT:
        case USETAT: field_.UnsetAttributeCells(command.Addresses); break;
        case SETCOL: field_.SetCellColors(command.Addresses, command.ColorArg); break;
        case RSTCOL: field_.ResetCellColors(command.Addresses); break;
        case PUTLST: for (const TutorialCellValue& value : command.CellValues) field_.SetCellText(value); break;
        case WRITXT:
            if (command.TextArg.empty()) field_.ClearTutorialText(); else field_.WriteTutorialText(command.TextArg);
            break;
        case SHOTXT: field_.ShowTopText(); break;
        case HIDTXT: field_.HideTopText(); break;
        case WRITXB: field_.WriteBottomText(command.TextArg); break;
        case SHOTXB: field_.ShowBottomText(); break;
        case HIDTXB: field_.HideBottomText(); break;
        case SWCFLD: field_.SwitchChoiceField(command.StringArg); break;
        case SWMODE: field_.SwitchMode(command.StringArg); break;
        case BEGMUS: field_.BeginMusic(command.StringArg, command.BoolArg); break;
        case ENDMUS: field_.EndMusic(command.StringArg); break;
        default: break;
    }
    // clang-format on
}

void TutorialCommandMachine::Branch(const TutorialCommand& command) {
    frames_.push_back({lastResult_ ? &command.ThenCommands : &command.ElseCommands, FrameKind::Branch});
}

// Drops the innermost loop and all frames above it. With Program, Loop, Branch on the stack,
// base() points at Branch, one past the loop found, so std::prev is needed to erase Loop as well;
// Program remains and continues after the STRLOO.
void TutorialCommandMachine::ExitLoop() {
    const auto loop = std::ranges::find(frames_.rbegin(), frames_.rend(), FrameKind::Loop, &Frame::kind);
    if (loop == frames_.rend()) {
        Log::Error("TutorialCommandMachine: EXILOO with no active STRLOO.");
    } else {
        frames_.erase(std::prev(loop.base()), frames_.end());
    }
}

void TutorialCommandMachine::AskForValue(const TutorialCommand& command) {
    recTarget_ = command.RecCell;
    remainingMs_ = static_cast<float>(command.IntArg);
    // Set first: only the awaited cell may take the focus.
    state_ = TutorialMachineState::WaitingRecVal;
    field_.EnableCells({&command.RecCell.Cell, 1});
    field_.FocusCell(command.RecCell.Cell);
}

void TutorialCommandMachine::CompleteRecVal(bool succeeded) {
    lastResult_ = succeeded;
    if (CancelWait(TutorialMachineState::Running)) RunUntilWaitOrEnd();
}

bool TutorialCommandMachine::CancelWait(TutorialMachineState next) {
    // Set before the call, so that a text committed while the focus is being dropped is no longer
    // taken as an answer.
    state_ = next;
    field_.ClearPlayFieldFocus();
    return state_ == next;
}

void TutorialCommandMachine::EndTutorial() {
    frames_.clear();
    // The program and blockIndex_ are kept, so GotoBlock can lead back into a finished program.
    if (CancelWait(TutorialMachineState::Finished)) Finished.Fire();
}

}  // namespace vintaro
