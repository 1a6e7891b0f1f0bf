/*
 * Answers questions about a puzzle by interpreting its raw codes and optional parts on demand, so
 * the fields keep what was stored in them. `Numbers` combines the kind with both codes, and the
 * mode queries defer to `CreatorTargeting`. Queries by target index share one bounds check. Saving
 * and loading trim the record in place through `ApplyLoadSaveKind`.
 */
#include "board/rules/game.h"

#include <algorithm>

#include "base/text.h"
#include "board/numbers/allowed_numbers.h"
#include "board/rules/creator_targeting.h"

namespace vintaro {
namespace {

const GameTarget* TargetAt(const Game& game, int index) {
    return index >= 0 && index < game.TargetCount() ? &game.t[index] : nullptr;
}

}  // namespace

Game Game::Blank(GameLogicKind kind, const NumberSystem& numbers) {
    Game game;
    game.SetLogic(kind);
    game.r = numbers.Representation().Code;
    game.n = numbers.Set().Code;
    return game;
}

std::string Game::RepresentationCode() const {
    return NumberRepresentation::NormalizeCode(r);
}

bool Game::IsDecimalRepresentation() const {
    return NumberRepresentation::IsDecimalCode(r);
}

const NumberRepresentation::Spec& Game::Representation() const {
    return NumberRepresentation::Get(r);
}

std::string Game::AllowedNumbersCode() const {
    return AllowedNumbers::NormalizeCode(n);
}

bool Game::IsDefaultAllowedNumbers() const {
    return AllowedNumbers::IsAllIntegersCode(n);
}

NumberSystem Game::Numbers() const {
    // Built anew on each call, so a loop should keep its own copy. The set can differ from what
    // `n` names if that does not suit the kind.
    return NumberSystem::FromCodes(LogicKind(), n, r);
}

std::string Game::FormatValue(int value) const {
    return Numbers().Format(value);
}

GameLogicKind Game::LogicKind() const {
    return GameLogicKindInfo::TryParse(gl.value_or("")).value_or(GameLogicKind::Hex);
}

std::string Game::LogicCode() const {
    return GameLogicKindInfo::CodeOf(LogicKind());
}

bool Game::IsDefaultGameLogic() const {
    // Looks at the stored text, not at the resolved kind: an unknown code is not the default here,
    // although `LogicKind` treats it as hexagonal.
    return !gl || IsBlank(*gl) || *gl == GameLogicKindInfo::CodeHex;
}

void Game::SetLogic(GameLogicKind kind) {
    gl = GameLogicKindInfo::CodeOf(kind);
}

void Game::ApplySchemaFallback(std::string_view schema) {
    // A readable code in the record takes precedence over the schema.
    if (GameLogicKindInfo::TryParse(gl.value_or(""))) return;
    const GameLogicKind kind = GameLogicKindInfo::FromSchema(schema);
    // Hexagonal is not written, because `LogicKind` already falls back to it.
    if (kind != GameLogicKind::Hex) SetLogic(kind);
}

TargetingMode Game::TargetingModeResolved() const {
    return CreatorTargeting::Resolve(*this);
}

bool Game::IsAllValueOnlyTargets() const {
    // False for an empty list, which implies no mode of its own.
    return CreatorTargeting::InferFromTargets(t) == TargetingMode::ValueOnly;
}

bool Game::HasTargetLocation(int targetIndex) const {
    const GameTarget* target = TargetAt(*this, targetIndex);
    return target && target->position;
}

bool Game::HasRequiredTargetValue(int targetIndex) const {
    const GameTarget* target = TargetAt(*this, targetIndex);
    // In position-only mode a stored value is no condition for reaching the target.
    return target && target->value && tm != TargetingMode::PositionOnly;
}

std::optional<int> Game::TryGetKnownTargetValue(int targetIndex) const {
    const GameTarget* target = TargetAt(*this, targetIndex);
    if (!target) return std::nullopt;
    // Without a solution this returns the target's own empty value.
    if (target->value || !sol) return target->value;
    const auto found =
        std::ranges::find_if(*sol, [&](const CellValue& cell) { return cell.Index() == target->position; });
    return found != sol->end() ? std::optional(found->value) : std::nullopt;
}

// `WithSolution` drops the state and leaves at once, so position-only targets keep their values.
// The other two kinds drop the solution, and `TaskOnly` normally drops the state as well.
void Game::ApplyLoadSaveKind(GameSaveKind kind) {
    if (kind == GameSaveKind::WithSolution) {
        StripState();
        return;
    }
    StripSolution();
    // Without a target, the filled cells are all that a draft consists of.
    if (kind == GameSaveKind::TaskOnly && TargetExists()) StripState();
    OmitPositionOnlyTargetValues();
}

void Game::OmitPositionOnlyTargetValues() {
    if (TargetingModeResolved() != TargetingMode::PositionOnly) return;
    for (GameTarget& target : t) {
        // A target without a position keeps its value, or it would be left with neither part.
        if (target.position) target.value.reset();
    }
}

std::optional<std::string> GameMessage::Clamp(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    // Trimming comes first, so that leading blanks do not use up the length.
    return TruncateUtf16(Trim(text), MaxLength);
}

}  // namespace vintaro
