/*
 * Applies program commands to the board's cells, the two text bars and the host. Commands on a
 * list of cells go through Find, which drops addresses that are not on the board, so an unknown
 * address is ignored rather than reported. A cell that stops being special gets its state from its
 * text through MakeOrdinary. Focus, mode, representation and music are passed on to the host.
 */
#include "tutorial/tutorial_play_field_adapter.h"

#include "board/cell/field_script.h"
#include "tutorial/screen/tutorial_text_bar_controller.h"
#include "tutorial/tutorial_host.h"

namespace vintaro {
namespace {

bool IsSourceOrTarget(const HexaScript& cell) {
    return cell.MyState == HexaState::Source || IsAnyTargetState(cell.MyState);
}

// The text decides: a cell holding "7" becomes Set, an empty one None. Callers that change the
// text must therefore do so first.
void MakeOrdinary(HexaScript& cell) {
    cell.MyState = cell.Text().empty() ? HexaState::None : HexaState::Set;
}

}  // namespace

std::vector<TutorialCellAddress> TutorialPlayFieldAdapter::AllCells() const {
    std::vector<TutorialCellAddress> all;
    for (const HexaScript& cell : host_.PlayField().Cells()) all.push_back(cell.Index());
    return all;
}

void TutorialPlayFieldAdapter::DisableCells(Cells cells) {
    // The former state is not remembered. A source cell that is disabled and then enabled comes
    // back as Set or None, not as Source.
    for (HexaScript* cell : Find(cells)) cell->MyState = HexaState::Disabled;
}

void TutorialPlayFieldAdapter::EnableCells(Cells cells) {
    for (HexaScript* cell : Find(cells)) {
        cell->IsVisible = true;
        // Only disabled cells change state, so enabling a source or target cell merely makes it
        // visible.
        if (cell->MyState == HexaState::Disabled) MakeOrdinary(*cell);
    }
}

void TutorialPlayFieldAdapter::SetCellsVisible(Cells cells, bool visible) {
    for (HexaScript* cell : Find(cells)) cell->IsVisible = visible;
}

void TutorialPlayFieldAdapter::ClearCellValues(Cells cells) {
    for (HexaScript* cell : Find(cells)) {
        cell->SetText({});
        // Source, target and disabled cells keep their state when emptied; the others become None.
        if (!IsSourceOrTarget(*cell) && cell->MyState != HexaState::Disabled) MakeOrdinary(*cell);
    }
}

void TutorialPlayFieldAdapter::SetCellText(const TutorialCellValue& value) {
    HexaScript* cell = host_.PlayField().GetObj(value.Cell);
    if (cell == nullptr) return;
    cell->IsVisible = true;
    cell->SetText(value.Value);
    // Unlike clearing, writing also lifts Disabled: a disabled cell given "5" becomes Set.
    if (!IsSourceOrTarget(*cell)) MakeOrdinary(*cell);
}

void TutorialPlayFieldAdapter::SetSourceCells(Cells cells) {
    // This makes hidden cells visible. The state it gives to disabled ones is overwritten in the
    // next step.
    EnableCells(cells);
    for (HexaScript* cell : Find(cells)) cell->MyState = HexaState::Source;
}

void TutorialPlayFieldAdapter::SetTargetCells(Cells cells) {
    EnableCells(cells);
    for (HexaScript* cell : Find(cells)) cell->MyState = HexaState::TargetMutable;
}

void TutorialPlayFieldAdapter::UnsetAttributeCells(Cells cells) {
    for (HexaScript* cell : Find(cells)) {
        if (IsSourceOrTarget(*cell)) MakeOrdinary(*cell);
    }
}

void TutorialPlayFieldAdapter::SetCellColors(Cells cells, Color color) {
    for (HexaScript* cell : Find(cells)) cell->TemporaryColor = color;
}

void TutorialPlayFieldAdapter::ResetCellColors(Cells cells) {
    for (HexaScript* cell : Find(cells)) cell->TemporaryColor.reset();
}

void TutorialPlayFieldAdapter::FocusCell(TutorialCellAddress cell) {
    // For an address off the board the focus stays where it was, but the lens is shown all the
    // same.
    if (host_.PlayField().GetObj(cell) != nullptr) host_.FocusCell(cell);
    host_.SetFocusLensVisible(true);
}

void TutorialPlayFieldAdapter::ClearPlayFieldFocus() {
    host_.ClearPlayFieldFocus();
    host_.SetFocusLensVisible(false);
}

void TutorialPlayFieldAdapter::WriteTutorialText(const std::string& text) {
    textBar_.ShowText(text);
}

void TutorialPlayFieldAdapter::ClearTutorialText() {
    textBar_.ClearText();
}

void TutorialPlayFieldAdapter::ShowTopText() {
    textBar_.Show();
}

void TutorialPlayFieldAdapter::HideTopText() {
    textBar_.Hide();
}

void TutorialPlayFieldAdapter::WriteBottomText(const std::string& text) {
    bottomTextBar_.ShowText(text);
}

void TutorialPlayFieldAdapter::ShowBottomText() {
    bottomTextBar_.Show();
}

void TutorialPlayFieldAdapter::HideBottomText() {
    bottomTextBar_.Hide();
}

void TutorialPlayFieldAdapter::SwitchChoiceField(const std::string& representationCode) {
    host_.ForceTutorialRepresentation(representationCode);
}

void TutorialPlayFieldAdapter::SwitchMode(const std::string& mode) {
    host_.ApplyTutorialMode(mode);
}

void TutorialPlayFieldAdapter::BeginMusic(const std::string& kind, bool cyclic) {
    host_.BeginTutorialMusic(kind, cyclic);
}

void TutorialPlayFieldAdapter::EndMusic(const std::string& kind) {
    host_.EndTutorialMusic(kind);
}

// Keeps the order of the list, and an address given twice yields its cell twice. The pointers are
// meant for use within the calling command; none is stored.
std::vector<HexaScript*> TutorialPlayFieldAdapter::Find(Cells cells) const {
    std::vector<HexaScript*> found;
    for (const TutorialCellAddress address : cells) {
        if (HexaScript* cell = host_.PlayField().GetObj(address)) found.push_back(cell);
    }
    return found;
}

}  // namespace vintaro
