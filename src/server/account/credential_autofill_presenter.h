// Keeps a native text field exactly over each tracked input, whose own text is invisible meanwhile, and brings back
// what is typed or filled in there. Any failure of the plug-in switches this off and leaves the ordinary inputs usable.
#pragma once

#include <string_view>
#include <vector>

#include "base/event.h"
#include "scene/component.h"
#include "server/account/credential_autofill_native.h"

namespace vintaro {

class TextInput;

class CredentialAutofillPresenter final : public Component {
public:
    explicit CredentialAutofillPresenter(SceneObject& object);

    /// An input has taken the text of its native field. Its own change event does not fire for that.
    Event<TextInput&> filled;

    void Track(TextInput& input, CredentialAutofillKind kind);

    void SetPasswordRevealed(const TextInput& input, bool revealed);

    /// Native fields lie above everything, so they are withdrawn while a dialog covers the form.
    void SetSuspended(bool suspended);

private:
    struct Entry {
        Weak<TextInput> input;
        /// As last sent to the plug-in or received from it.
        CredentialAutofillNative::Field field;
        bool created = false;
        int showFailures = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void LateTick() override;
    void OnCredentialAutofillText(std::string_view payload);

    void FollowInputs();
    void CreateNativeField(Entry& entry, const CredentialAutofillRect& rect);
    void UpdateNativeField(Entry& entry, const CredentialAutofillRect& rect);
    /// `failureLog` begins the warning for a failure of the plug-in; without one, it is ignored.
    void HideAll(std::string_view failureLog);
    void DisableNative();
    static void SetCreated(Entry& entry, bool created);

    std::vector<Entry> entries_;
    bool supported_ = false;
    bool suspended_ = false;
};

}  // namespace vintaro
