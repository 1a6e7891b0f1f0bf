// The groups of controls that the library's forms share. Each lives as long as the content of the box it is added to.
#pragma once

#include <vector>

#include "library/panel/user_games_context_overlay.h"
#include "scene/component.h"
#include "ui/widgets/toggles.h"

namespace vintaro {

struct MessageField {
    Label& label;
    TextInput& input;
};

MessageField AddMessageField(OverlayFrame& box);

/// One radio button for each save kind.
class SaveKindRadios final : public Component {
public:
    static SaveKindRadios& AddTo(OverlayFrame& box, GameSaveKind defaultKind);
    SaveKindRadios(SceneObject& section, OverlayFrame& box, GameSaveKind defaultKind);

    GameSaveKind Selected() const { return selected_; }
    Toggle& SelectedRow() const { return rows_.at(static_cast<size_t>(selected_)).Toggle; }
    /// Greys out the other kinds, and moves the selection off them.
    void Allow(const SelectableKinds& kinds);

private:
    /// In the order of GameSaveKind.
    std::vector<RadioRowResult> rows_;
    GameSaveKind selected_;
};

/// The message, the save kind and, in a list, the switch between the whole list and its current game. The one message
/// field holds the text of whichever is chosen.
class SaveChoiceFields final : public Component {
public:
    static SaveChoiceFields& AddTo(OverlayFrame& box, const SaveFormContent& content);
    SaveChoiceFields(SceneObject& object, OverlayFrame& box, MessageField message, SaveFormContent content);

    SaveChoice Choice() const;

private:
    void ApplyScope(bool currentGameOnly);
    bool IsInListMessageMode() const;

    SaveFormContent content_;
    MessageField message_;
    SaveKindRadios& radios_;
    bool currentGameOnly_ = false;
};

}  // namespace vintaro
