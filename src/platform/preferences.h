// The key-value store behind prefs.json: one flat object of integers and strings.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vintaro {

class Preferences {
public:
    /// An unreadable file is set aside, and the store starts empty.
    explicit Preferences(std::string path);

    bool HasKey(std::string_view key) const;
    /// The fallback also stands in for a value of the other type.
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);

    /// Writes the changes. A failure is logged, leaves the old file and gives false; the next Save tries again.
    bool Save();

private:
    using Value = std::variant<int, std::string>;

    void Set(std::string_view key, Value value);

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
};

}  // namespace vintaro
