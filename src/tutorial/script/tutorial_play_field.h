// Everything that a tutorial program can do to the play screen. Cells outside the board are skipped.
#pragma once

#include <span>

#include "tutorial/script/tutorial_program.h"

namespace vintaro {

class ITutorialPlayField {
public:
    using Cells = std::span<const TutorialCellAddress>;

    virtual ~ITutorialPlayField() = default;

    /// Every cell of the board, for the commands that act on all of them.
    virtual std::vector<TutorialCellAddress> AllCells() const = 0;

    /// A given or target cell loses that attribute.
    virtual void DisableCells(Cells cells) = 0;
    /// Also makes them visible.
    virtual void EnableCells(Cells cells) = 0;
    virtual void SetCellsVisible(Cells cells, bool visible) = 0;
    virtual void ClearCellValues(Cells cells) = 0;
    /// Enables the cell too.
    virtual void SetCellText(const TutorialCellValue& value) = 0;
    virtual void SetSourceCells(Cells cells) = 0;
    virtual void SetTargetCells(Cells cells) = 0;
    /// Given and target cells become ordinary ones.
    virtual void UnsetAttributeCells(Cells cells) = 0;
    virtual void SetCellColors(Cells cells, Color color) = 0;
    virtual void ResetCellColors(Cells cells) = 0;

    /// These two also show and hide the focus lens.
    virtual void FocusCell(TutorialCellAddress cell) = 0;
    virtual void ClearPlayFieldFocus() = 0;

    virtual void WriteTutorialText(const std::string& text) = 0;
    virtual void ClearTutorialText() = 0;
    virtual void ShowTopText() = 0;
    virtual void HideTopText() = 0;
    virtual void WriteBottomText(const std::string& text) = 0;
    virtual void ShowBottomText() = 0;
    virtual void HideBottomText() = 0;

    virtual void SwitchChoiceField(const std::string& representationCode) = 0;
    virtual void SwitchMode(const std::string& mode) = 0;
    virtual void BeginMusic(const std::string& kind, bool cyclic) = 0;
    virtual void EndMusic(const std::string& kind) = 0;
};

}  // namespace vintaro
