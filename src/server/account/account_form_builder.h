// Builds the rows of the account screen's panels, and keeps each input, option and button in step with the panel state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "scene/text_input.h"
#include "server/account/account_panel_state.h"
#include "server/account/credential_autofill_native.h"

namespace vintaro {

class Button;
class CredentialAutofillPresenter;
class OverlayFrame;
class Toggle;

struct AccountInputRow {
    AccountField field;
    /// Also names the input: "auth_field_email".
    std::string_view labelKey;
    InputKind kind = InputKind::Text;
    CredentialAutofillKind autofill = CredentialAutofillKind::None;
    std::string_view hintKey;
};

class AccountFormBuilder : public Trackable {
public:
    AccountFormBuilder(OverlayFrame& frame, AccountPanelState& state, CredentialAutofillPresenter& autofill);

    /// A caption, the hint if there is one, and the input. A password's caption has a button that reveals it.
    TextInput& AddInput(SceneObject& parent, const AccountInputRow& row);
    void AddOption(SceneObject& parent, std::string name, std::string_view labelKey, AccountOption option);
    /// Without `isAvailable` the button can always be pressed.
    Button& AddButton(SceneObject& parent, std::string_view labelKey, std::function<void()> onClick,
                      const std::function<bool()>& isAvailable = {});

    /// Shows the panel state in all rows.
    void Refresh();

private:
    Button& AddPasswordHeader(SceneObject& parent, const AccountInputRow& row);
    void ShowPassword(TextInput& input, Button& revealButton, bool revealed);

    OverlayFrame& frame_;
    AccountPanelState& state_;
    CredentialAutofillPresenter& autofill_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace vintaro
