/*
 * Keeps the code, mask bit and title of each game kind in one constant table and answers the
 * lookups from it. Finding a kind's facts uses its enum value as index, while parsing a code or
 * schema searches the rows in order. Mask questions go through `NormalizeMask` first, so a mask
 * without a known bit behaves like one with all of them.
 */
#include "board/rules/game_kind.h"

#include "base/app_constants.h"
#include "base/text.h"

namespace vintaro::GameLogicKindInfo {
namespace {

struct KindFacts {
    GameLogicKind kind;
    std::string_view code;
    int bit;
    std::string_view title;
};

// The rows must stand in the order of the enum values, because `FactsOf` indexes by them. A value
// beyond the table makes `at` throw.
constexpr std::array kKinds{
    KindFacts{GameLogicKind::Hex, CodeHex, HexBit, "Sevrin"},
    KindFacts{GameLogicKind::Tet, CodeTet, TetBit, "Quarnel"},
    KindFacts{GameLogicKind::Ring, CodeRing, RingBit, "Circane"},
};

const KindFacts& FactsOf(GameLogicKind kind) {
    return kKinds.at(static_cast<size_t>(kind));
}

}  // namespace

int BitOf(GameLogicKind kind) {
    return FactsOf(kind).bit;
}

std::string CodeOf(GameLogicKind kind) {
    return std::string(FactsOf(kind).code);
}

std::string TitleName(GameLogicKind kind) {
    return std::string(FactsOf(kind).title);
}

std::string LogoCaption(GameLogicKind /*kind*/) {
    return std::string(ApplicationSettings::GameDisplayName);
}

std::optional<GameLogicKind> TryParse(std::string_view code) {
    const std::string name = Trim(code);
    for (const KindFacts& facts : kKinds) {
        if (EqualsIgnoreCase(name, facts.code) || EqualsIgnoreCase(name, facts.title)) return facts.kind;
    }
    return std::nullopt;
}

GameLogicKind FromSchema(std::string_view schema) {
    for (const KindFacts& facts : kKinds) {
        // The dot belongs to the match, so "quarnel.game" gives `Tet` but "quarnels.game" falls
        // through to `Hex`. Only the title is lowered; the schema must already be in lower case.
        if (schema.starts_with(ToLower(facts.title) + ".")) return facts.kind;
    }
    return GameLogicKind::Hex;
}

// Unknown bits are dropped: 10 becomes 2, while 8 has no known bit and becomes 7.
int NormalizeMask(int mask) {
    return (mask & AllMask) != 0 ? mask & AllMask : AllMask;
}

bool Contains(int mask, GameLogicKind kind) {
    return (NormalizeMask(mask) & BitOf(kind)) != 0;
}

GameLogicKind Next(int mask, std::optional<GameLogicKind> previous) {
    // The loop ends because the normalized mask holds at least one kind. With mask 5 and `Hex`
    // before, index 1 is skipped and 2 gives `Ring`; after `Ring`, index 3 wraps to `Hex`. A mask
    // of one kind returns that kind again.
    size_t index = previous ? static_cast<size_t>(*previous) + 1 : 0;
    while (!Contains(mask, AllKinds[index % AllKinds.size()])) ++index;
    return AllKinds[index % AllKinds.size()];
}

std::string ChoiceFieldKey(GameLogicKind kind, bool isPlayLikeMode, bool base16) {
    // `Ring` shares the layouts of `Tet`.
    const char* playerLayout = IsSquare(kind) ? "TETPLAYER" : "VOZERIROV";
    const char* creatorLayout = IsSquare(kind) ? "TETCREATOR" : "DORIVOVADA";
    return std::string(isPlayLikeMode ? playerLayout : creatorLayout) + (base16 ? "_BASE16" : "");
}

}  // namespace vintaro::GameLogicKindInfo
