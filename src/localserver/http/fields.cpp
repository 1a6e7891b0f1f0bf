/*
 * Turns a request's body into a JSON object and hands out its members one at a time, each checked
 * for presence and type and, where the caller gives bounds or choices, for those too. A body that
 * is too large, malformed or not an object is refused while the reader is constructed, with 413 or
 * 400. After that, the typed readers go through one shared check, and the first member that does
 * not fit throws a 422, so a caller never sees a half-checked value.
 */
#include "localserver/http/fields.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"

namespace vintaro::localserver {
namespace {

constexpr std::size_t kOrdinaryBodyBytes = std::size_t{1} << 20;
/// Below what the game reads, since a stored value comes back inside a deeper answer.
constexpr std::size_t kMaxDepth = 32;

Json ParseBody(const Request& request, BodySize size, std::size_t maxValues) {
    // Measured before parsing, so an oversized ordinary body costs no parse. Exactly 1048576 bytes
    // still passes; a large body skips this and meets only the parser's own limits.
    if (size == BodySize::Ordinary && request.body.size() > kOrdinaryBodyBytes) {
        throw Refusal(Status::PayloadTooLarge, "Request too large");
    }
    try {
        return Json::Parse(request.body, {.maxDepth = kMaxDepth, .maxValues = maxValues, .maxBytes = kMaxBodyBytes});
    } catch (const JsonTooLarge&) {
        throw Refusal(Status::PayloadTooLarge, "Request too large");
    } catch (const JsonError&) {
        throw Refusal(Status::BadRequest, "The body is not valid JSON");
    }
}

// Both bounds are inclusive and count UTF-16 units, not bytes: an emoji outside the basic plane
// takes four bytes of UTF-8 but counts as two.
void CheckLength(std::string_view name, std::string_view text, Length length) {
    const std::size_t units = Utf16Length(text);
    if (units < length.min) {
        const std::string problem =
            length.min == 1 ? "must not be empty" : fmt::format("must have at least {} characters", length.min);
        throw Invalid(name, problem, "string_too_short");
    }
    if (units > length.max) {
        throw Invalid(name, fmt::format("must have at most {} characters", length.max), "string_too_long");
    }
}

}  // namespace

Fields::Fields(const Request& request, BodySize size, std::size_t maxValues)
    : Fields(ParseBody(request, size, maxValues)) {}

Fields::Fields(Json object) : object_(std::move(object)) {
    if (!object_.IsObject()) throw Refusal(Status::BadRequest, "Expected a JSON object");
}

// An absent member and an explicit null are refused alike, as missing. The result refers to a
// value rather than copying it, so references from the readers must not outlive these fields.
const Json& Fields::Typed(std::string_view name, bool (Json::*hasType)() const, std::string_view type) const {
    const Json& value = object_[name];
    if (value.IsNull()) throw Invalid(name, "is required", "missing");
    if (!(value.*hasType)()) throw Invalid(name, fmt::format("must be {}", type), "wrong_type");
    return value;
}

const std::string& Fields::Text(std::string_view name, Length length) const {
    const std::string& text = Typed(name, &Json::IsString, "a text").Text();
    CheckLength(name, text, length);
    return text;
}

std::string Fields::Line(std::string_view name, Length length) const {
    // Trimmed before it is measured, so a text of spaces alone counts as empty and fails a minimum
    // of 1.
    std::string line = Trim(Typed(name, &Json::IsString, "a text").Text());
    CheckLength(name, line, length);
    // Decoded first, so that the test sees whole characters and not single UTF-8 bytes.
    const std::u32string characters = DecodeUtf8(line);
    if (std::any_of(characters.begin(), characters.end(), IsControl)) {
        throw Invalid(name, "must not contain control characters");
    }
    return line;
}

std::string Fields::OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const {
    const std::string& text = Typed(name, &Json::IsString, "a text").Text();
    if (std::find(choices.begin(), choices.end(), text) == choices.end()) {
        throw Invalid(name, "must be one of " + Join(std::vector<std::string>(choices.begin(), choices.end()), ", "));
    }
    return text;
}

std::int64_t Fields::Int(std::string_view name, std::int64_t min, std::int64_t max) const {
    const std::int64_t number = *Typed(name, &Json::IsInteger, "a whole number").AsInt64();
    if (number < min) throw Invalid(name, fmt::format("must be at least {}", min));
    if (number > max) throw Invalid(name, fmt::format("must be at most {}", max));
    return number;
}

bool Fields::Bool(std::string_view name) const {
    return *Typed(name, &Json::IsBool, "true or false").AsBool();
}

const Json::ItemList& Fields::List(std::string_view name) const {
    return Typed(name, &Json::IsArray, "a list").Items();
}

const Json& Fields::Object(std::string_view name) const {
    return Typed(name, &Json::IsObject, "an object");
}

// For "age", "is required" and "missing", the body is [{"type": "missing", "loc": ["body", "age"],
// "msg": "age is required"}].
Refusal Invalid(std::string_view name, std::string_view problem, std::string_view type) {
    // The game finds entries by their braces, so one must never hold another object or echo what was sent.
    const Json entry = Json::Object({
        {"type", type},
        {"loc", Json::Array({"body", name})},
        {"msg", fmt::format("{} {}", name, problem)},
    });
    return {Status::Unprocessable, Json::Array().Push(entry)};
}

}  // namespace vintaro::localserver
