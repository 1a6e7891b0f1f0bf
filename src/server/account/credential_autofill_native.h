// The bridge to the Android plug-in that lays native text fields over our credential inputs, so that password managers
// recognise them. Whatever the plug-in throws reaches the caller.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/color.h"
#include "base/geometry.h"

namespace vintaro {

class SceneObject;

enum class CredentialAutofillKind { None, Username, NewUsername, Email, CurrentPassword, NewPassword, OneTimeCode };

/// In screen pixels, from the top left.
struct CredentialAutofillRect {
    int X = 0;
    int YFromTop = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const CredentialAutofillRect&) const = default;
};

/// Translates between the game's terms and the plug-in's.
namespace CredentialAutofillPlatform {

struct NativeText {
    int id = 0;
    std::string text;
};

bool IsPassword(CredentialAutofillKind kind);
std::string_view NativeHint(CredentialAutofillKind kind);
std::string_view InputType(CredentialAutofillKind kind, bool passwordRevealed);
int ToArgb(Color color);

CredentialAutofillRect FromScreenBottomLeft(const Rect& bounds, int screenHeight);
/// Nothing for an object that is hidden or less than a pixel wide or high.
std::optional<CredentialAutofillRect> TryFromUiRect(const SceneObject& object, int screenHeight);

/// Reads the plug-in's reply: the field's id, U+001E, and its whole text.
std::optional<NativeText> TryParseNativePayload(std::string_view payload);

}  // namespace CredentialAutofillPlatform

namespace CredentialAutofillNative {

inline constexpr std::string_view AndroidClass = "com.kelvora.vintaro.CredentialAutofill";
/// The name of the message by which typed text comes back.
inline constexpr std::string_view TextMessage = "OnCredentialAutofillText";

struct Field {
    int id = 0;
    CredentialAutofillKind kind = CredentialAutofillKind::None;
    bool passwordRevealed = false;
    std::string text;
    std::string placeholder;
    CredentialAutofillRect rect;
};

struct Look {
    Color background;
    Color text;
    Color hint;
    int fontPx = 0;
};

bool IsSupported();
/// Names the scene object to which the plug-in sends its replies.
void Configure(const std::string& receiver);
/// False when the plug-in refused to create the field.
bool Upsert(const Field& field, const Look& look);
void SetFrame(int id, const CredentialAutofillRect& rect);
void SetPasswordVisible(int id, bool visible);
void SetText(int id, const std::string& text);
void SetPlaceholder(int id, const std::string& placeholder);
void Remove(int id);
void HideAll();

}  // namespace CredentialAutofillNative
}  // namespace vintaro
