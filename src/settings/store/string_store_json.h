// The stored form of the library tree: one compact JSON object with the member "Root".
#pragma once

#include <string>
#include <string_view>

#include "settings/store/string_store.h"

namespace vintaro::StringStoreJson {

std::string ToJson(const StringStore& store);

/// Replaces the store's tree by the one in the text, but only once every check has passed; otherwise says why in
/// `error`. A blank text is accepted and changes nothing.
bool TryPopulateFromJson(std::string_view json, StringStore& store, std::string& error);

}  // namespace vintaro::StringStoreJson
