/*
 * Shows a game list's message in a band whose width follows its text. SyncListMessage takes a
 * snapshot of everything the look depends on, compares it with the one last shown, and only on a
 * difference switches between the scrolling line and the text field and fits the band. What the
 * player types goes straight to the working list, from where the next sync reads it back.
 */
#include "competitions/awards/list_message_band.h"

#include <algorithm>
#include <utility>

#include "board/rules/game_message.h"
#include "library/library_host.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/bars/bar_input.h"
#include "ui/bars/scrolling_line.h"

namespace vintaro {
namespace {

/// Of the bar's width.
constexpr float kWidestShare = 0.75F;
constexpr float kSideMargin = 8;
constexpr float kNarrowestEditor = 96;
/// Keeps the caret behind the last letter in view.
constexpr float kCaretRoom = 8;

}  // namespace

ListMessageBand::ListMessageBand(SceneObject& bar, LibraryHost& lists)
    : lists_(lists),
      band_(bar.AddChild("ListMessage", Active::No)),
      line_(band_.AddChild("ReadOnly").Add<ScrollingLine>()),
      input_(CreateBarInput(band_, "EditorInput", GameMessage::MaxLength, TextKey(GameMessage::ListPlaceholderKey))) {
    band_.Add<Image>(kWhite);
    band_.Rect().Span({0, 0}, {0, 1}).SetPivot({0, 0.5F});
    line_.Object().Rect().Stretch(Insets::Of(kSideMargin, 0));
    input_.TextArea().Rect().Stretch(Insets::Of(kSideMargin, 0));
    input_.changed.Listen([this](const std::string& value) { OnListMessageInputChanged(value); });
}

void ListMessageBand::SyncListMessage() {
    Content content = ReadContent();
    if (content == shown_) return;
    // Stored before the fitting, since FitEditor, FitReadOnly and SetTextWidth read shown_ rather
    // than take arguments.
    shown_ = std::move(content);

    band_.SetActive(shown_.editable || shown_.message);
    line_.Object().SetActive(!shown_.editable);
    input_.Object().SetActive(shown_.editable);
    if (shown_.editable) {
        FitEditor();
    } else {
        FitReadOnly();
    }
}

float ListMessageBand::Width() const {
    return band_.IsActive() ? band_.Rect().Width() : 0;
}

ListMessageBand::Content ListMessageBand::ReadContent() const {
    Content content;
    content.barWidth = band_.Parent()->Rect().Width();
    if (lists_.ListPlay().IsActive()) {
        content.message = GameMessage::Clamp(lists_.ListPlay().ListMessageForDisplay());
    } else if (lists_.GameMode() == GameModeType::Dorivovada) {
        content.message = GameMessage::Clamp(lists_.WorkingList().List().msg.value_or(""));
        content.editable = true;
        // The placeholder's text is part of the snapshot because an empty editor is measured by
        // it: when its wording changes, the band has to be fitted again.
        content.placeholder = input_.Placeholder().Text();
    }
    return content;
}

void ListMessageBand::FitReadOnly() {
    // The line picks its font size for all the room there is, and the band then closes in on the text.
    SetTextWidth(shown_.barWidth);
    line_.SetText({});
    line_.SetText(shown_.message.value_or(""));
    // A line that still scrolls at the full width keeps that width; only text that fits lets the
    // band shrink.
    if (!line_.IsScrolling()) SetTextWidth(line_.TextWidth());
}

void ListMessageBand::FitEditor() {
    const bool holdsMessage = GameMessage::ClampIgnoringPlaceholder(input_.Text()) == shown_.message;
    // The text is replaced only when it differs from the message, so a sync after a keystroke does
    // not disturb the field. Without Notify::No the change would come back through
    // OnListMessageInputChanged and be written to the working list.
    if (!holdsMessage) input_.SetText(shown_.message.value_or(""), Notify::No);

    const Label& measured = shown_.message ? input_.TextLabel() : input_.Placeholder();
    SetTextWidth(std::max(kNarrowestEditor, measured.PreferredWidth() + kCaretRoom));
}

void ListMessageBand::SetTextWidth(float width) {
    // On a bar 400 wide, a text of 100 gives 116 with both margins, while one of 400 would give
    // 416 and is held to 300.
    band_.Rect().SetWidth(std::min(width + 2 * kSideMargin, kWidestShare * shown_.barWidth));
}

void ListMessageBand::OnListMessageInputChanged(const std::string& value) {
    GameListWorkingBuffer& workingList = lists_.WorkingList();
    workingList.EnsureStarted();
    workingList.SetListMessage(GameMessage::ClampIgnoringPlaceholder(value));
}

}  // namespace vintaro
