/*
 * Keeps a native autofill field over each tracked input that is visible. LateTick compares inputs
 * with native fields every frame and creates, updates or removes them; text typed natively returns
 * as a plug-in message and is written into the input. `created` on an entry says which side draws
 * the text. When the plug-in throws or keeps refusing, the native side is switched off and the
 * game's own inputs carry on alone.
 */
#include "server/account/credential_autofill_presenter.h"

#include <algorithm>

#include "base/numeric.h"
#include "platform/device.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

namespace Native = CredentialAutofillNative;

/// The plug-in may need some frames before it can make a field.
constexpr int kMaxShowFailures = 90;
constexpr int kMinFontPx = 12;

/// False when the plug-in threw. That is logged after `failureLog`, if there is one.
bool TryPlugin(std::string_view failureLog, const std::function<void()>& calls) {
    try {
        calls();
        return true;
    } catch (const std::exception& error) {
        if (!failureLog.empty()) Log::Warning("{}{}", failureLog, error.what());
        return false;
    }
}

// Read only when a field is created, so a later change of font size does not reach an existing
// one. A size of 9.6 rounds to 10 and is raised to 12.
Native::Look LookOf(const TextInput& input) {
    return {.background = TarvoUiTheme::FieldBackground,
            .text = TarvoUiTheme::FieldText,
            .hint = TarvoUiTheme::BodyTextDim,
            .fontPx = std::max(kMinFontPx, RoundToInt(input.TextLabel().FontSize()))};
}

}  // namespace

CredentialAutofillPresenter::CredentialAutofillPresenter(SceneObject& object) : Component(object) {
    Device::Events().pluginMessage.Listen(
        *this, [this](const std::string& receiver, const std::string& message, const std::string& payload) {
            // Plug-in messages are broadcast to all listeners, so the receiver is checked against
            // the same object name that OnEnable passes to Configure.
            if (receiver == Object().Name() && message == Native::TextMessage) OnCredentialAutofillText(payload);
        });
}

void CredentialAutofillPresenter::Track(TextInput& input, CredentialAutofillKind kind) {
    const bool tracked = std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.input.Get() == &input; });
    if (kind == CredentialAutofillKind::None || tracked) return;
    // Ids count from 1 and stay unique because entries are not erased, even when their input is
    // gone: with two entries, the next one gets id 3.
    entries_.push_back({.input = input, .field = {.id = static_cast<int>(entries_.size()) + 1, .kind = kind}});
}

void CredentialAutofillPresenter::SetPasswordRevealed(const TextInput& input, bool revealed) {
    const auto entry = std::ranges::find(entries_, &input, [](const Entry& each) { return each.input.Get(); });
    if (entry == entries_.end() || !CredentialAutofillPlatform::IsPassword(entry->field.kind)) return;
    // The flag is stored even without a native field, so that a field created later starts with
    // the right visibility.
    if (std::exchange(entry->field.passwordRevealed, revealed) == revealed || !entry->created) return;
    const int id = entry->field.id;
    if (!TryPlugin("Credential autofill visibility failed: ", [=] { Native::SetPasswordVisible(id, revealed); })) {
        DisableNative();
    }
}

void CredentialAutofillPresenter::SetSuspended(bool suspended) {
    // Only hiding needs work here. After the suspension ends, the next LateTick finds the inputs
    // without native fields and creates them again.
    if (std::exchange(suspended_, suspended) != suspended && suspended) HideAll("Credential autofill suspend failed: ");
}

void CredentialAutofillPresenter::OnEnable() {
    // Determined anew at every enabling, so a shutdown by DisableNative lasts until the component
    // is next enabled.
    supported_ = Native::IsSupported() &&
                 TryPlugin("Credential autofill unavailable: ", [this] { Native::Configure(Object().Name()); });
}

void CredentialAutofillPresenter::OnDisable() {
    HideAll("Credential autofill hide failed: ");
}

void CredentialAutofillPresenter::LateTick() {
    if (!supported_ || suspended_) return;
    if (!TryPlugin("Credential autofill stopped: ", [this] { FollowInputs(); })) DisableNative();
}

void CredentialAutofillPresenter::OnCredentialAutofillText(std::string_view payload) {
    const auto reply = CredentialAutofillPlatform::TryParseNativePayload(payload);
    if (!reply) return;
    const auto entry = std::ranges::find(entries_, reply->id, [](const Entry& each) { return each.field.id; });
    if (entry == entries_.end() || !entry->input) return;
    // Remembered before the input changes, so UpdateNativeField sees no difference and does not
    // send the same text back to the field being typed in.
    entry->field.text = reply->text;
    // The input's own change signal stays silent; listeners learn of native typing through
    // `filled`.
    entry->input->SetText(reply->text, Notify::No);
    filled.Fire(*entry->input);
}

void CredentialAutofillPresenter::FollowInputs() {
    // The frame's own layout step comes after this one.
    RebuildLayout(Object());
    const int screenHeight = RoundToInt(Device::ScreenSize().y);
    for (Entry& entry : entries_) {
        // `supported_` is asked again for each entry because CreateNativeField can switch the
        // native side off in mid-loop.
        if (!entry.input || !supported_) continue;
        const auto rect = CredentialAutofillPlatform::TryFromUiRect(entry.input->Object(), screenHeight);
        if (rect && entry.created) {
            UpdateNativeField(entry, *rect);
        } else if (rect) {
            CreateNativeField(entry, *rect);
        } else if (entry.created) {
            Native::Remove(entry.field.id);
            SetCreated(entry, false);
        }
    }
}

// The values stored here are both what Upsert sends and what UpdateNativeField later compares
// with. A refusal is retried on the next frame; 90 in a row for one entry disable autofill for
// all, while a success after 89 sets the count back to 0.
void CredentialAutofillPresenter::CreateNativeField(Entry& entry, const CredentialAutofillRect& rect) {
    entry.field.rect = rect;
    entry.field.text = entry.input->Text();
    entry.field.placeholder = entry.input->Placeholder().Text();
    if (Native::Upsert(entry.field, LookOf(*entry.input))) {
        entry.showFailures = 0;
        SetCreated(entry, true);
    } else if (++entry.showFailures >= kMaxShowFailures) {
        DisableNative();
    }
}

// Sends only what differs from the last values sent, so a frame without changes makes no plug-in
// call.
void CredentialAutofillPresenter::UpdateNativeField(Entry& entry, const CredentialAutofillRect& rect) {
    Native::Field& field = entry.field;
    const std::string& text = entry.input->Text();
    const std::string& placeholder = entry.input->Placeholder().Text();
    if (std::exchange(field.rect, rect) != rect) Native::SetFrame(field.id, rect);
    if (std::exchange(field.text, text) != text) Native::SetText(field.id, text);
    if (std::exchange(field.placeholder, placeholder) != placeholder) Native::SetPlaceholder(field.id, placeholder);
}

void CredentialAutofillPresenter::HideAll(std::string_view failureLog) {
    if (!supported_) return;
    TryPlugin(failureLog, Native::HideAll);
    // Done even if the plug-in threw, because otherwise the inputs would keep their own text
    // transparent.
    for (Entry& entry : entries_) SetCreated(entry, false);
}

void CredentialAutofillPresenter::DisableNative() {
    // Has to come before the flag is cleared, since HideAll returns at once when `supported_` is
    // false.
    HideAll({});
    supported_ = false;
}

void CredentialAutofillPresenter::SetCreated(Entry& entry, bool created) {
    entry.created = created;
    if (!entry.input) return;
    // While the native field draws the text, the input's own text and placeholder are made
    // transparent, or both would show on top of each other.
    const float alpha = created ? 0 : 1;
    entry.input->TextLabel().SetColor(TarvoUiTheme::FieldText.WithAlpha(alpha));
    entry.input->Placeholder().SetColor(TarvoUiTheme::BodyTextDim.WithAlpha(alpha));
}

}  // namespace vintaro
