// Checked reading of a request's JSON members. Whatever does not fit refuses the request with 422.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "base/json.h"
#include "localserver/http/message.h"

namespace vintaro::localserver {

enum class BodySize { Ordinary, Large };

/// In UTF-16 units, as the game's text fields count.
struct Length {
    std::size_t min = 0;
    std::size_t max = 0;
};

/// An installation, operation or node id, or a token.
inline constexpr Length kIdLength{1, 128};

class Fields {
public:
    /// The body of a request. Allow a large one only once the caller is known. A body of more than `maxValues` JSON
    /// values is refused with 413 as soon as the reader counts them, before they take the memory of all of them.
    explicit Fields(const Request& request, BodySize size = BodySize::Ordinary,
                    std::size_t maxValues = JsonLimits{}.maxValues);
    explicit Fields(Json object);

    /// Present and not null.
    bool Has(std::string_view name) const { return !object_[name].IsNull(); }
    const Json& Any(std::string_view name) const { return object_[name]; }

    /// Exactly as sent.
    const std::string& Text(std::string_view name, Length length) const;
    /// Trimmed and free of control characters: fit for a name or a mail header.
    std::string Line(std::string_view name, Length length) const;
    std::string OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const;
    std::int64_t Int(std::string_view name, std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                     std::int64_t max = std::numeric_limits<std::int64_t>::max()) const;
    bool Bool(std::string_view name) const;
    const Json::ItemList& List(std::string_view name) const;
    const Json& Object(std::string_view name) const;

private:
    const Json& Typed(std::string_view name, bool (Json::*hasType)() const, std::string_view type) const;

    Json object_;
};

/// The refusal for one member; the game shows "NAME PROBLEM" to the player.
Refusal Invalid(std::string_view name, std::string_view problem, std::string_view type = "value_error");

}  // namespace vintaro::localserver
