// The JSON value of every record, file and server answer. Objects keep their member order, 64-bit integers stay
// exact, and reading a value never throws: what is absent or of another type gives null or nothing.
//
//     const Json body = Json::Object({{"name", name}, {"cells", Json::Array({1, 2})}});
//     const int score = answer["user"]["score"].AsInt().value_or(0);
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vintaro {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    JsonError(const std::string& message, size_t position) : std::runtime_error(message), position(position) {}

    /// Of the byte at which malformed text went wrong.
    std::optional<size_t> position;
};

/// Text that may be well formed but passes a count of `JsonLimits`.
class JsonTooLarge : public JsonError {
public:
    using JsonError::JsonError;
};

/// What the reader accepts at most. All text from outside is read under such caps.
struct JsonLimits {
    size_t maxDepth = 128;
    /// Every scalar, array and object counts as one.
    size_t maxValues = 4'000'000;
    size_t maxBytes = size_t{64} << 20;
};

class Json {
public:
    using Member = std::pair<std::string, Json>;
    using ItemList = std::vector<Json>;
    using MemberList = std::vector<Member>;

    /// Null.
    Json();
    Json(std::nullptr_t);
    Json(bool value);
    Json(int value);
    Json(int64_t value);
    Json(size_t value);
    Json(float value);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(std::string value);
    /// Null when absent.
    template <typename T>
    Json(const std::optional<T>& value) : Json(value ? Json(*value) : Json()) {}

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    static Json Array();
    static Json Array(ItemList items);
    static Json Object();
    /// The names must differ.
    static Json Object(MemberList members);

    /// Throws JsonError for malformed text or beyond the limits. Of two members with one name the later holds.
    static Json Parse(std::string_view text, const JsonLimits& limits = {});
    static std::optional<Json> TryParse(std::string_view text, const JsonLimits& limits = {});

    /// Without any white space. Non-ASCII characters are written as they are; NaN and infinity as null.
    std::string Dump() const;
    /// `text` as a JSON string literal.
    static std::string Quote(std::string_view text);

    bool IsNull() const;
    bool IsBool() const;
    /// A number written without fraction or exponent that fits 64 bits.
    bool IsInteger() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    std::optional<bool> AsBool() const;
    /// Any number with a whole value in range, so also 3.0.
    std::optional<int> AsInt() const;
    std::optional<int64_t> AsInt64() const;
    std::optional<double> AsDouble() const;
    std::optional<std::string> AsString() const;
    /// The text of a string; empty for any other value.
    const std::string& Text() const;

    /// Empty unless this is an array.
    const ItemList& Items() const;
    /// Empty unless this is an object.
    const MemberList& Members() const;
    /// The member, or null when there is none.
    const Json& operator[](std::string_view name) const;
    /// Tells an absent member from a null one.
    const Json* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    /// Replaces the member in its place or appends it. A value that is no object becomes an empty one first.
    Json& Set(std::string_view name, Json value);
    void Erase(std::string_view name);
    /// Appends an item. A value that is no array becomes an empty one first.
    Json& Push(Json item);

    bool operator==(const Json& other) const;

private:
    void DumpTo(std::string& out) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, ItemList, MemberList> value_;
};

/// JSON text to and from dictionaries and lists. Malformed text throws JsonError; the wrong top-level type gives
/// nothing.
namespace MyJsonUtil {

std::string ToJson(const Json& value);
std::optional<Json> FromJson(std::string_view text);
std::optional<Json> Json2Dict(std::string_view text);
std::optional<Json> Json2Lst(std::string_view text);

}  // namespace MyJsonUtil

}  // namespace vintaro
