// A play field that only writes down what a program does to it.
#pragma once

#include <functional>

#include <fmt/core.h>

#include "tutorial/script/tutorial_play_field.h"

namespace vintaro::test {

/// The board has the one cell (9,9). Top texts are noted bare, so that programs can use them as markers.
class TraceField final : public ITutorialPlayField {
public:
    // Hands over what was noted since the last call and starts an empty trace, so that consecutive
    // checks do not see each other's notes.
    std::string Take() { return std::exchange(trace_, {}); }

    // Commands that mean the whole board thus show up as (9,9), which sets them apart from those
    // given a list of cells.
    std::vector<TutorialCellAddress> AllCells() const override { return {{9, 9}}; }
    void DisableCells(Cells cells) override { Note("disable", cells); }
    void EnableCells(Cells cells) override { Note("enable", cells); }
    void SetCellsVisible(Cells cells, bool visible) override { Note(visible ? "show" : "hide", cells); }
    void ClearCellValues(Cells cells) override { Note("clear", cells); }
    // An empty value leaves just "put" before the cell, as in put(1,2), while -7 gives put-7(1,2).
    void SetCellText(const TutorialCellValue& value) override { Note("put" + value.Value, {&value.Cell, 1}); }
    void SetSourceCells(Cells cells) override { Note("source", cells); }
    void SetTargetCells(Cells cells) override { Note("target", cells); }
    void UnsetAttributeCells(Cells cells) override { Note("unset", cells); }
    // The green byte alone is noted; it is enough to tell the colours of the test programs apart.
    void SetCellColors(Cells cells, Color color) override { Note(fmt::format("green{}", ColorByte(color.g)), cells); }
    void ResetCellColors(Cells cells) override { Note("uncolor", cells); }
    void FocusCell(TutorialCellAddress cell) override { Note("focus", {&cell, 1}); }
    // Leaves no note and does not run afterEachCall, so expected traces need not mention when the
    // focus is dropped.
    void ClearPlayFieldFocus() override {}
    void WriteTutorialText(const std::string& text) override { Note(text); }
    void ClearTutorialText() override { Note("cleartop"); }
    void ShowTopText() override { Note("showtop"); }
    void HideTopText() override { Note("hidetop"); }
    void WriteBottomText(const std::string& text) override { Note("bottom:" + text); }
    void ShowBottomText() override { Note("showbottom"); }
    void HideBottomText() override { Note("hidebottom"); }
    void SwitchChoiceField(const std::string& code) override { Note("pad:" + code); }
    void SwitchMode(const std::string& mode) override { Note("mode:" + mode); }
    void BeginMusic(const std::string& kind, bool cyclic) override { Note((cyclic ? "loop:" : "play:") + kind); }
    void EndMusic(const std::string& kind) override { Note("end:" + kind); }

    // Lets a test act on the machine while the machine is still inside a call to the field. Empty
    // by default.
    std::function<void()> afterEachCall;

private:
    // Notes are set apart by one blank, with each cell added as (x,y).
    void Note(const std::string& what, Cells cells = {}) {
        if (!trace_.empty()) trace_ += ' ';
        trace_ += what;
        for (const TutorialCellAddress cell : cells) trace_ += fmt::format("({},{})", cell.x, cell.y);
        // Comes last, when the note is complete, because the callback may lead to further notes.
        if (afterEachCall) afterEachCall();
    }

    std::string trace_;
};

}  // namespace vintaro::test
