// Holds our JSON reader and writer against an established parser: both must accept the same texts with the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/json.h"

namespace vintaro {
namespace {

using Reference = nlohmann::ordered_json;

bool HaveSameValue(const Json& ours, const Reference& theirs) {
    if (ours.IsNull()) return theirs.is_null();
    if (ours.IsBool()) return theirs == ours.AsBool().value();
    if (ours.IsString()) return theirs == ours.Text();
    if (ours.IsInteger()) return theirs.is_number_integer() && theirs.get<int64_t>() == ours.AsInt64();
    if (ours.IsNumber()) return theirs.is_number() && theirs.get<double>() == ours.AsDouble();
    if (!theirs.is_structured() || theirs.is_array() != ours.IsArray()) return false;
    if (theirs.size() != ours.Items().size() + ours.Members().size()) return false;

    auto part = theirs.begin();
    for (const Json& item : ours.Items()) {
        if (!HaveSameValue(item, *part++)) return false;
    }
    for (const auto& [name, value] : ours.Members()) {
        if (name != part.key() || !HaveSameValue(value, *part++)) return false;
    }
    return true;
}

/// The reference has no depth limit, ends a text at a zero byte, and reads a number too small for a double as 0.
bool MayBeRefusedOnlyByUs(std::string_view text, const JsonError& error) {
    if (!error.position || text.find('\0') != std::string_view::npos) return true;
    const std::string_view before = text.substr(0, *error.position);
    const std::string_view number = before.substr(before.find_last_not_of("0123456789.eE+-") + 1);
    return Reference::parse(number, nullptr, false) == 0;
}

void Check(std::string_view text) {
    const Reference theirs = Reference::parse(text, nullptr, false);
    try {
        const Json ours = Json::Parse(text);
        if (!HaveSameValue(ours, theirs) || !Reference::accept(ours.Dump())) std::abort();
    } catch (const JsonError& error) {
        if (!theirs.is_discarded() && !MayBeRefusedOnlyByUs(text, error)) std::abort();
    }
}

}  // namespace
}  // namespace vintaro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::Check({reinterpret_cast<const char*>(data), size});
    return 0;
}
