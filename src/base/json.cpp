/*
 * Holds a JSON value as one alternative of a variant and writes it back as text. The type tests
 * ask the variant, and the reading methods build on them: a mismatch yields an empty optional or a
 * reference to a shared empty value, so lookups can be chained without checks. Set and Push
 * instead replace a value of the wrong type. Dump walks the tree recursively and appends
 * everything to a single string. The helpers at the end parse text and then check the top-level
 * type.
 */
#include "base/json.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/numeric.h"
#include "base/text.h"

namespace vintaro {
namespace {

void AppendEscape(std::string& out, char c) {
    // The two strings run in parallel: a newline is at index 4 here, and index 4 of kLetters is
    // 'n', which gives \n. Keep their order and length in step.
    constexpr std::string_view kSpecial = "\"\\\b\f\n\r\t";
    constexpr std::string_view kLetters = "\"\\bfnrt";
    if (const size_t index = kSpecial.find(c); index != std::string_view::npos) {
        out += '\\';
        out += kLetters[index];
    } else {
        out += fmt::format("\\u{:04x}", static_cast<int>(c));
    }
}

/// Malformed UTF-8 is replaced, since the reader would refuse the whole text for it.
void AppendQuoted(std::string& out, std::string_view text) {
    // With room for some escapes, so that a text of megabytes is not copied again and again as it grows.
    const size_t likelySize = out.size() + text.size() + text.size() / 2;
    // Reserving the bare need for each of many short strings could reallocate each time, so the
    // capacity at least doubles: with 1000 bytes held and 1010 needed, 2000 are requested.
    if (likelySize > out.capacity()) out.reserve(std::max(likelySize, 2 * out.capacity()));
    out += '"';
    for (size_t offset = 0; offset < text.size();) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte >= 0x80) {
            // NextCodePoint moves the offset past what it read, so this branch has no increment of
            // its own.
            AppendUtf8(out, NextCodePoint(text, offset));
        } else if (byte < 0x20 || byte == '"' || byte == '\\') {
            AppendEscape(out, text[offset++]);
        } else {
            out += text[offset++];
        }
    }
    out += '"';
}

/// The double that reads as the float's shortest text, so that 0.1F is written as 0.1.
double Widen(float value) {
    // Plain widening would turn 0.1F into about 0.10000000149. It remains the fallback if the text
    // does not parse.
    return ParseDouble(fmt::format("{}", value)).value_or(value);
}

// Gives a reference in both cases, without copying. The empty value is a static, one for each
// instantiation, so the reference stays valid after the call; a reference to a held value lasts
// only as long as that value does.
template <typename T, typename Variant>
const T& HeldOrEmpty(const Variant& value) {
    static const T kEmpty;
    const T* held = std::get_if<T>(&value);
    return held != nullptr ? *held : kEmpty;
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : value_(value) {}
Json::Json(int value) : value_(int64_t{value}) {}
Json::Json(int64_t value) : value_(value) {}
Json::Json(size_t value) : value_(static_cast<int64_t>(value)) {}
Json::Json(float value) : value_(Widen(value)) {}
Json::Json(double value) : value_(value) {}
Json::Json(const char* value) : value_(std::string(value)) {}
Json::Json(std::string_view value) : value_(std::string(value)) {}
Json::Json(std::string value) : value_(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

// Copies first, because `other` may be a part of this value.
Json& Json::operator=(const Json& other) {
    *this = Json(other);
    return *this;
}

Json Json::Array() {
    return Array(ItemList());
}

Json Json::Array(ItemList items) {
    Json array;
    array.value_ = std::move(items);
    return array;
}

Json Json::Object() {
    return Object(MemberList());
}

Json Json::Object(MemberList members) {
    Json object;
    // Repeated names are not looked for here. With duplicates, Find and Set would reach just the
    // first, while Erase removes them all.
    object.value_ = std::move(members);
    return object;
}

std::string Json::Dump() const {
    std::string out;
    DumpTo(out);
    return out;
}

std::string Json::Quote(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}

void Json::DumpTo(std::string& out) const {
    if (IsString()) {
        AppendQuoted(out, Text());
    } else if (IsArray()) {
        out += '[';
        for (const Json& item : Items()) {
            // Comparing addresses with the start of the vector spots the first item, which gets no
            // comma before it.
            if (&item != Items().data()) out += ',';
            item.DumpTo(out);
        }
        out += ']';
    } else if (IsObject()) {
        out += '{';
        for (const Member& member : Members()) {
            if (&member != Members().data()) out += ',';
            AppendQuoted(out, member.first);
            out += ':';
            member.second.DumpTo(out);
        }
        out += '}';
    } else if (const auto* flag = std::get_if<bool>(&value_)) {
        out += *flag ? "true" : "false";
    } else if (const auto* integer = std::get_if<int64_t>(&value_)) {
        out += std::to_string(*integer);
    } else if (const auto* number = std::get_if<double>(&value_); number != nullptr && std::isfinite(*number)) {
        out += fmt::format("{}", *number);
    } else {
        // Reached by null and also by a double that is NaN or infinite, for which JSON has no
        // notation.
        out += "null";
    }
}

bool Json::IsNull() const {
    return std::holds_alternative<std::monostate>(value_);
}

bool Json::IsBool() const {
    return std::holds_alternative<bool>(value_);
}

bool Json::IsInteger() const {
    return std::holds_alternative<int64_t>(value_);
}

bool Json::IsNumber() const {
    return IsInteger() || std::holds_alternative<double>(value_);
}

bool Json::IsString() const {
    return std::holds_alternative<std::string>(value_);
}

bool Json::IsArray() const {
    return std::holds_alternative<ItemList>(value_);
}

bool Json::IsObject() const {
    return std::holds_alternative<MemberList>(value_);
}

std::optional<bool> Json::AsBool() const {
    return IsBool() ? std::optional(std::get<bool>(value_)) : std::nullopt;
}

std::optional<int> Json::AsInt() const {
    const std::optional<int64_t> wide = AsInt64();
    return wide ? NarrowToInt(*wide) : std::nullopt;
}

std::optional<int64_t> Json::AsInt64() const {
    if (IsInteger()) return std::get<int64_t>(value_);
    const auto* number = std::get_if<double>(&value_);
    // 3.0 passes and 3.5 fails the whole-number test. NaN fails it too, being unequal to itself,
    // and infinity fails the range test. Both must come before the cast, which is undefined for
    // values outside int64_t.
    if (number == nullptr || std::trunc(*number) != *number || std::abs(*number) >= 0x1p63) return std::nullopt;
    return static_cast<int64_t>(*number);
}

std::optional<double> Json::AsDouble() const {
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. Use AsInt64
    // where exactness matters.
    if (IsInteger()) return static_cast<double>(std::get<int64_t>(value_));
    return IsNumber() ? std::optional(std::get<double>(value_)) : std::nullopt;
}

std::optional<std::string> Json::AsString() const {
    return IsString() ? std::optional(Text()) : std::nullopt;
}

const std::string& Json::Text() const {
    return HeldOrEmpty<std::string>(value_);
}

const Json::ItemList& Json::Items() const {
    return HeldOrEmpty<ItemList>(value_);
}

const Json::MemberList& Json::Members() const {
    return HeldOrEmpty<MemberList>(value_);
}

const Json& Json::operator[](std::string_view name) const {
    // One null shared by every failed lookup, so a chain such as answer["user"]["score"] runs on
    // to its end when "user" is absent.
    static const Json kNull;
    const Json* member = Find(name);
    return member != nullptr ? *member : kNull;
}

const Json* Json::Find(std::string_view name) const {
    // A linear search in member order. For a value that is no object, Members gives the same
    // static empty list on each call, so comparing with its end still holds.
    const auto found = std::ranges::find(Members(), name, &Member::first);
    return found != Members().end() ? &found->second : nullptr;
}

Json& Json::Set(std::string_view name, Json value) {
    if (!IsObject()) value_ = MemberList();
    auto& members = std::get<MemberList>(value_);
    if (const auto found = std::ranges::find(members, name, &Member::first); found != members.end()) {
        found->second = std::move(value);
    } else {
        // Appending may reallocate the list, so pointers from Find and references from operator[]
        // into this object must not be used afterwards.
        members.emplace_back(name, std::move(value));
    }
    return *this;
}

void Json::Erase(std::string_view name) {
    // Unlike Set, this leaves a value that is no object unchanged.
    if (auto* members = std::get_if<MemberList>(&value_)) {
        std::erase_if(*members, [name](const Member& member) { return member.first == name; });
    }
}

Json& Json::Push(Json item) {
    if (!IsArray()) value_ = ItemList();
    std::get<ItemList>(value_).push_back(std::move(item));
    return *this;
}

bool Json::operator==(const Json& other) const {
    // Variants compare the held type first, so the integer 3 and the double 3.0 differ although
    // AsInt gives 3 for both. Members compare in order, so the same members arranged differently
    // are unequal.
    return value_ == other.value_;
}

namespace MyJsonUtil {

std::string ToJson(const Json& value) {
    return value.Dump();
}

std::optional<Json> FromJson(std::string_view text) {
    // Accepts objects alone: a top-level array gives nothing here and needs Json2Lst.
    return Json2Dict(text);
}

std::optional<Json> Json2Dict(std::string_view text) {
    Json value = Json::Parse(text);
    if (!value.IsObject()) return std::nullopt;
    return value;
}

std::optional<Json> Json2Lst(std::string_view text) {
    Json value = Json::Parse(text);
    if (!value.IsArray()) return std::nullopt;
    return value;
}

}  // namespace MyJsonUtil

}  // namespace vintaro
