// What a label or button says: a literal text, or a text key that is looked up again after every change of language.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/hex_localization.h"

namespace vintaro {

/// TextKey("menu.about"), or with values: TextKey("auth.profile_email", {{"email", email}}).
struct TextKey {
    explicit TextKey(std::string_view key, std::vector<HexLocalization::Placeholder> placeholders = {})
        : key(key), placeholders(std::move(placeholders)) {}

    std::string key;
    std::vector<HexLocalization::Placeholder> placeholders;
};

/// Made implicitly from a string, which is shown as it stands, or from a TextKey.
class Caption {
public:
    Caption() = default;
    Caption(std::string literal) : text_(std::move(literal)) {}
    Caption(std::string_view literal) : text_(literal) {}
    Caption(const char* literal) : text_(literal) {}
    Caption(TextKey key) : text_(std::move(key.key)), placeholders_(std::move(key.placeholders)), isKey_(true) {}

    bool IsKey() const { return isKey_; }
    /// The text in the current language.
    std::string Resolve() const;

private:
    std::string text_;
    std::vector<HexLocalization::Placeholder> placeholders_;
    bool isKey_ = false;
};

/// The object name of a button that is named after its key: "panel.close" gives "panel_close".
std::string NameOfKey(std::string_view key);

}  // namespace vintaro
