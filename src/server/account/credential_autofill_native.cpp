/*
 * Turns the game's kinds, colours and rectangles into the values the Android plug-in takes, and
 * wraps each of its methods in a function. CredentialAutofillPlatform holds pure conversions
 * without a device call; CredentialAutofillNative sends their results through one static call.
 * Text comes back as a message that TryParseNativePayload takes apart.
 */
#include "server/account/credential_autofill_native.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/text.h"
#include "platform/android_bridge.h"
#include "platform/device.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace CredentialAutofillPlatform {

using Kind = CredentialAutofillKind;

bool IsPassword(Kind kind) {
    return kind == Kind::CurrentPassword || kind == Kind::NewPassword;
}

// There is no default case, so compilers that check enum switches can point out a kind added
// later. None ends in the empty hint.
std::string_view NativeHint(Kind kind) {
    switch (kind) {
        case Kind::Username:
            return "username";
        case Kind::NewUsername:
            return "newUsername";
        case Kind::Email:
            return "emailAddress";
        case Kind::CurrentPassword:
            return "password";
        case Kind::NewPassword:
            return "newPassword";
        case Kind::OneTimeCode:
            return "oneTimeCode";
        case Kind::None:
            break;
    }
    return "";
}

// The revealed flag matters only for the two password kinds; an email or plain text field gets the
// same type either way.
std::string_view InputType(Kind kind, bool passwordRevealed) {
    if (IsPassword(kind)) return passwordRevealed ? "textVisiblePassword" : "textPassword";
    return kind == Kind::Email ? "textEmailAddress" : "text";
}

// Alpha goes in first and is shifted up to the top byte. Opaque red passes through FF, FFFF and
// FFFF00 to FFFF0000, which as a signed int is -65536.
int ToArgb(Color color) {
    uint32_t argb = 0;
    for (const float channel : {color.a, color.r, color.g, color.b}) argb = argb << 8U | ColorByte(channel);
    return static_cast<int>(argb);
}

// UI bounds measure y from the bottom up to the lower edge, the plug-in from the top down to the
// upper edge. On a screen 1000 high, y 200 and height 50 give 1000 - 200 - 50 = 750. The rounded
// height is used for both values, so the lower edge stays in place.
CredentialAutofillRect FromScreenBottomLeft(const Rect& bounds, int screenHeight) {
    const int height = std::max(0, RoundToInt(bounds.height));
    return {.X = RoundToInt(bounds.x),
            .YFromTop = screenHeight - RoundToInt(bounds.y) - height,
            .Width = std::max(0, RoundToInt(bounds.width)),
            .Height = height};
}

std::optional<CredentialAutofillRect> TryFromUiRect(const SceneObject& object, int screenHeight) {
    if (!object.IsActiveInTree()) return std::nullopt;
    const Rect bounds = object.Rect().ScreenBounds();
    if (bounds.width < 1 || bounds.height < 1) return std::nullopt;
    return FromScreenBottomLeft(bounds, screenHeight);
}

// Splits at the first separator only, so later ones remain part of the text. An id of 3 with
// nothing behind the separator is a valid reply with empty text, as when a field was cleared; a
// missing separator or an id that is no number gives nothing.
std::optional<NativeText> TryParseNativePayload(std::string_view payload) {
    constexpr char kRecordSeparator = '\x1E';
    const size_t separator = payload.find(kRecordSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<int> id = ParseInt(payload.substr(0, separator));
    if (!id) return std::nullopt;
    return NativeText{*id, std::string(payload.substr(separator + 1))};
}

}  // namespace CredentialAutofillPlatform

namespace CredentialAutofillNative {
namespace {

int Call(const std::string& method, const std::vector<PluginArgument>& arguments) {
    return Device::Get().Android().CallStatic(std::string(AndroidClass), method, arguments);
}

}  // namespace

bool IsSupported() {
    return Device::Get().Android().SupportsAutofill();
}

void Configure(const std::string& receiver) {
    if (!receiver.empty()) Call("configure", {receiver});
}

// The arguments are matched by position, so their order is part of the contract with the plug-in.
// Any result but 0 counts as created.
bool Upsert(const Field& field, const Look& look) {
    using namespace CredentialAutofillPlatform;
    const CredentialAutofillRect& rect = field.rect;
    return Call("upsert", {field.id, std::string(NativeHint(field.kind)),
                           std::string(InputType(field.kind, field.passwordRevealed)), field.text, field.placeholder,
                           rect.X, rect.YFromTop, rect.Width, rect.Height, ToArgb(look.background), ToArgb(look.text),
                           ToArgb(look.hint), look.fontPx}) != 0;
}

// Like the setters below, finds the field by the id given to Upsert and ignores the plug-in's
// result; only an exception tells of a failure.
void SetFrame(int id, const CredentialAutofillRect& rect) {
    Call("setFrame", {id, rect.X, rect.YFromTop, rect.Width, rect.Height});
}

void SetPasswordVisible(int id, bool visible) {
    Call("setPasswordVisible", {id, visible});
}

void SetText(int id, const std::string& text) {
    Call("setText", {id, text});
}

void SetPlaceholder(int id, const std::string& placeholder) {
    Call("setPlaceholder", {id, placeholder});
}

void Remove(int id) {
    Call("remove", {id});
}

void HideAll() {
    Call("hideAll", {});
}

}  // namespace CredentialAutofillNative
}  // namespace vintaro
