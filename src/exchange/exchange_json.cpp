#include "exchange/exchange_json.h"

#include <fmt/core.h>

#include "exchange/game_share_codec.h"
#include "localization/hex_localization.h"

namespace vintaro::ExchangeJson {
namespace {

// Thirty games with every cell filled twice over have some 30,000 values.
constexpr JsonLimits kLimits{.maxDepth = 32, .maxValues = 100'000, .maxBytes = GameShareCodec::kMaxDecodedBytes};

// Many times the cells of a board. Placing a game takes time in the product of its targets and its cells.
constexpr size_t kMaxListEntries = 1000;

void EnsureShort(size_t entryCount) {
    if (entryCount > kMaxListEntries) throw GameFormatError(fmt::format("A list of {} cells is too long", entryCount));
}

}  // namespace

Json Parse(std::string_view text) {
    return Json::Parse(text, kLimits);
}

std::optional<std::string> TextOf(const Json& value) {
    if (value.IsNull()) return std::nullopt;
    return value.IsString() ? value.Text() : value.Dump();
}

Json ToObject(const Game& game) {
    return Json::Parse(game.ToJson());
}

void EnsureValuesCanBeShown(const Game& game) {
    const NumberRepresentation::Spec& representation = game.Representation();
    const std::optional<NumberSetSpec> set = NumberSet::TryParse(game.n);
    const auto check = [&](int value) {
        if (!representation.IsInRange(value) || (set && set->IsFinite() && !set->IsElement(value))) {
            throw GameFormatError(fmt::format("Value {} cannot be shown with r={}, n={}", value, game.r, game.n));
        }
    };

    EnsureShort(game.t.size());
    for (const GameTarget& target : game.t) {
        if (target.value) check(*target.value);
    }
    for (const CellList& cells : {game.s, game.sol.value_or(CellList{}), game.st.value_or(CellList{})}) {
        EnsureShort(cells.size());
        for (const CellValue& cell : cells) check(cell.value);
    }
}

ExchangeError LocalizedError(std::string_view key) {
    return {HexLocalization::Get(key)};
}

}  // namespace vintaro::ExchangeJson
