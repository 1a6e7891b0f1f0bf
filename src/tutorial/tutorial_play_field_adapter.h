// Carries out a program's commands on the play screen. The rules engine is frozen for the whole run, so the cells
// show exactly what is set here.
#pragma once

#include "tutorial/script/tutorial_play_field.h"

namespace vintaro {

class HexaScript;
class TutorialHost;
class TutorialTextBarController;

// Holds nothing but three references, so the effect of a command lives in the cells, the bars or
// the host. Commands take effect in call order and later ones override earlier ones: cells made
// sources and then disabled end up disabled.
class TutorialPlayFieldAdapter final : public ITutorialPlayField {
public:
    // The host and both bars must outlive the adapter. The bars have the same type, so swapping
    // the arguments would compile and send the top text to the bottom.
    TutorialPlayFieldAdapter(TutorialHost& host, TutorialTextBarController& textBar,
                             TutorialTextBarController& bottomTextBar)
        : host_(host), textBar_(textBar), bottomTextBar_(bottomTextBar) {}

    std::vector<TutorialCellAddress> AllCells() const override;
    void DisableCells(Cells cells) override;
    void EnableCells(Cells cells) override;
    // Hiding leaves state and text alone. Enabling a cell, writing its text or making it a source
    // or target shows it again.
    void SetCellsVisible(Cells cells, bool visible) override;
    void ClearCellValues(Cells cells) override;
    void SetCellText(const TutorialCellValue& value) override;
    void SetSourceCells(Cells cells) override;
    void SetTargetCells(Cells cells) override;
    void UnsetAttributeCells(Cells cells) override;
    // The colour is separate from the state and stays until ResetCellColors.
    void SetCellColors(Cells cells, Color color) override;
    void ResetCellColors(Cells cells) override;

    void FocusCell(TutorialCellAddress cell) override;
    void ClearPlayFieldFocus() override;

    void WriteTutorialText(const std::string& text) override;
    void ClearTutorialText() override;
    void ShowTopText() override;
    void HideTopText() override;
    void WriteBottomText(const std::string& text) override;
    void ShowBottomText() override;
    void HideBottomText() override;

    void SwitchChoiceField(const std::string& representationCode) override;
    void SwitchMode(const std::string& mode) override;
    void BeginMusic(const std::string& kind, bool cyclic) override;
    void EndMusic(const std::string& kind) override;

private:
    /// Those that are on the board.
    std::vector<HexaScript*> Find(Cells cells) const;

    TutorialHost& host_;
    TutorialTextBarController& textBar_;
    TutorialTextBarController& bottomTextBar_;
};

}  // namespace vintaro
