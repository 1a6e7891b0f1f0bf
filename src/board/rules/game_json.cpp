// The JSON form of the game record.
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/json.h"
#include "base/text.h"
#include "board/numbers/allowed_numbers.h"
#include "board/rules/game.h"

namespace vintaro {
namespace {

using NumberRepresentation::Spec;

// Game ids are hashed from the text of cell arrays, so this separator must never change.
constexpr std::string_view kSeparator = ", ";

// A decimal value becomes a bare JSON number and any other notation a quoted string, so 26 is
// written as 26 in decimal and as the quoted result of `Format` elsewhere. `ParseValueToken`
// relies on that difference when it reads the record back.
std::string ValueToken(int value, const Spec& spec) {
    if (spec.Code == NumberRepresentation::CodeDecimal) return std::to_string(value);
    return Json::Quote(spec.Format(value));
}

std::string ArrayText(const std::vector<std::string>& items) {
    return "[" + Join(items, kSeparator) + "]";
}

// The parts that are present decide the length: position (3, 4) with value 7 gives "[3, 4, 7]",
// the position alone "[3, 4]", the value alone "[7]". `ParseEntry` tells the forms apart by that
// length. With neither part the result is "[]", which it refuses.
std::string EntryText(std::optional<CellIndex> position, std::optional<int> value, const Spec& spec) {
    std::vector<std::string> items;
    if (position) items = {std::to_string(position->x), std::to_string(position->y)};
    if (value) items.push_back(ValueToken(*value, spec));
    return ArrayText(items);
}

std::string TextOf(const Json& value) {
    return value.IsString() ? value.Text() : value.Dump();
}

// Used for coordinates and `gv`. A quoted integer is accepted as well as a bare one, but unlike in
// `TruncatedNumber` nothing is cut to fit: a token that yields no int ends the reading with a
// `GameFormatError`.
int ParseWholeNumber(const Json& token) {
    const std::optional<int> number = token.IsString() ? ParseInt(token.Text()) : token.AsInt();
    if (!number) throw GameFormatError("'" + TextOf(token) + "' is not a 32-bit integer.");
    return *number;
}

/// The low 32 bits of an integer; any other number is cut toward zero and must fit.
std::optional<int> TruncatedNumber(const Json& token) {
    // The cast keeps the low 32 bits, so 4294967297 becomes 1 and 4294967295 becomes -1.
    if (token.IsInteger()) return static_cast<int>(token.AsInt64().value_or(0));
    const std::optional<double> number = token.AsDouble();
    // The comparison is negated so that NaN, for which every ordering comparison is false, is
    // refused too. The range has to be checked before the cast, because converting a double that
    // does not fit an int is undefined. 2.9 becomes 2 and -2.9 becomes -2.
    if (!number || !(std::abs(*number) <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(*number);
}

// A bare number is taken as the value itself, whatever the notation of the record; only other
// tokens are read as text in `spec`. In a base 16 record, 10 is therefore ten, while "10" in
// quotes goes through `TryParse`.
int ParseValueToken(const Json& token, const Spec& spec) {
    if (token.IsNull()) throw GameFormatError("Missing cell value.");
    std::optional<int> value = token.IsNumber() ? TruncatedNumber(token) : spec.TryParse(TextOf(token));
    if (!value && spec.Code == NumberRepresentation::CodeDecimal) value = ParseInt(token.Text());
    if (value) return *value;
    throw GameFormatError("Cannot parse cell value '" + TextOf(token) + "' for representation " +
                          std::string(spec.Code));
}

// Null passes this check, but `FromDict` has sorted it out before: `Required` throws for "t" and
// "s", and a null "sol" or "st" is skipped. An object, a string or a number is refused here.
const Json::ItemList& EntriesOf(const Json& list) {
    if (!list.IsNull() && !list.IsArray()) throw GameFormatError("Expected an array of cells.");
    return list.Items();
}

// The length alone selects the form: [v], [x, y] or [x, y, v]; items after the third are ignored.
// `minSize` is 1 for targets, which may lack a position, and 2 for cells, so that a lone value is
// refused there.
GameTarget ParseEntry(const Json& entry, const Spec& spec, size_t minSize) {
    const Json::ItemList& items = entry.Items();
    if (items.size() < minSize) throw GameFormatError("Expected an array of at least [x, y] or [v].");
    if (items.size() == 1) return {std::nullopt, ParseValueToken(items[0], spec)};
    const CellIndex position{ParseWholeNumber(items[0]), ParseWholeNumber(items[1])};
    if (items.size() == 2) return {position, std::nullopt};
    return {position, ParseValueToken(items[2], spec)};
}

// A missing "r" means decimal, which is why `ToJson` can leave it out. An unknown code throws
// instead of falling back to decimal, since the quoted values could then be read as other numbers.
const Spec& ReadRepresentation(const Json& member) {
    if (member.IsNull()) return NumberRepresentation::Decimal();
    const Spec* spec = NumberRepresentation::TryGet(NumberRepresentation::NormalizeCode(TextOf(member)));
    if (!spec) throw GameFormatError("Unknown number representation r=" + TextOf(member));
    return *spec;
}

std::string ReadAllowedNumbers(const Json& member) {
    if (member.IsNull()) return "Z";
    const std::optional<std::string> code = AllowedNumbers::TryGet(TextOf(member));
    if (!code) throw GameFormatError("Unknown allowed numbers n=" + TextOf(member));
    return *code;
}

// A blank code counts as absent. `TryParse` also accepts titles, so the result is always rewritten
// as the code: "Quarnel" is stored as "tet".
std::optional<std::string> ReadKindCode(const Json& member) {
    if (member.IsNull() || IsBlank(TextOf(member))) return std::nullopt;
    const std::optional<GameLogicKind> kind = GameLogicKindInfo::TryParse(TextOf(member));
    if (!kind) throw GameFormatError("Unknown game logic gl=" + TextOf(member));
    return GameLogicKindInfo::CodeOf(*kind);
}

// An explicit null counts as missing. The result refers into `record`, which must outlive it.
const Json& Required(const Json& record, const std::string& key, const std::string& meaning) {
    const Json& member = record[key];
    if (member.IsNull()) throw GameFormatError("There is no key \"" + key + "\" (=" + meaning + ")");
    return member;
}

}  // namespace

void Game::AppendXyValueArr(std::string& out, const CellList& cells, const Spec& spec) {
    std::vector<std::string> entries;
    for (const CellValue& cell : cells) entries.push_back(EntryText(cell.Index(), cell.value, spec));
    out += ArrayText(entries);
}

void Game::AppendXyValueArr(std::string& out, const TargetList& targets, const Spec& spec) {
    std::vector<std::string> entries;
    for (const GameTarget& target : targets) entries.push_back(EntryText(target.position, target.value, spec));
    out += ArrayText(entries);
}

// "t" comes first and is always written, so each later member can start with a comma. Members at
// their default are left out. A small hexagonal game reads {"t":[[3, 4, 7]],"s":[[1, 2,
// 5]],"gl":"hex"}.
std::string Game::ToJson() const {
    const Spec& spec = Representation();
    const TargetingMode mode = TargetingModeResolved();

    std::string json = "{\"t\":";
    // Appends the key and returns `json` itself, so whatever the caller appends to the result
    // lands right behind the colon.
    const auto member = [&json](const std::string& name) -> std::string& { return json += ",\"" + name + "\":"; };
    AppendXyValueArr(json, t, spec);
    AppendXyValueArr(member("s"), s, spec);
    if (sol) AppendXyValueArr(member("sol"), *sol, spec);
    if (st) AppendXyValueArr(member("st"), *st, spec);
    if (!IsDecimalRepresentation()) member("r") += Json::Quote(RepresentationCode());
    if (!IsDefaultAllowedNumbers()) member("n") += Json::Quote(AllowedNumbersCode());
    if (mode != TargetingMode::ValueAndPosition) member("tm") += std::to_string(static_cast<int>(mode));
    member("gl") += Json::Quote(LogicCode());
    if (gv) member("gv") += std::to_string(*gv);
    if (msg && !msg->empty()) member("msg") += Json::Quote(*msg);
    return json + "}";
}

Game Game::FromJson(std::string_view text) {
    const std::optional<Json> record = MyJsonUtil::FromJson(text);
    if (!record) throw GameFormatError("String " + std::string(text) + " cannot be parsed to the game");
    return FromDict(*record);
}

Game Game::FromDict(const Json& record) {
    // Must be read before any cell or target, because their values are parsed in this notation.
    const Spec& spec = ReadRepresentation(record["r"]);
    Game game;
    game.r = spec.Code;
    game.n = ReadAllowedNumbers(record["n"]);
    game.tm = ParseTargetingMode(record["tm"]);
    game.gl = ReadKindCode(record["gl"]);
    game.t = ParseTargetList(Required(record, "t", "target"), spec);
    game.s = ParseTriplesList(Required(record, "s", "source"), spec);
    if (!record["sol"].IsNull()) game.sol = ParseTriplesList(record["sol"], spec);
    if (!record["st"].IsNull()) game.st = ParseTriplesList(record["st"], spec);
    if (!record["msg"].IsNull()) game.msg = GameMessage::Clamp(TextOf(record["msg"]));
    if (!record["gv"].IsNull()) game.gv = ParseWholeNumber(record["gv"]);
    return game;
}

CellList Game::ParseTriplesList(const Json& list, const Spec& spec) {
    CellList cells;
    for (const Json& entry : EntriesOf(list)) {
        // The minimum of 2 still lets [x, y] through as a position without a value, so the next
        // check has to refuse it.
        const auto [position, value] = ParseEntry(entry, spec, 2);
        if (!position || !value) throw GameFormatError("Expected an array of [x, y, v].");
        cells.push_back({position->x, position->y, *value});
    }
    return cells;
}

TargetList Game::ParseTargetList(const Json& list, const Spec& spec) {
    TargetList targets;
    for (const Json& entry : EntriesOf(list)) targets.push_back(ParseEntry(entry, spec, 1));
    return targets;
}

// Never throws for an unknown mode: 0, an unknown word or an unknown number all end as
// `ValueAndPosition`. " Pos " is trimmed and lowered to "pos", and 1.9 is cut to 1, so both give
// `PositionOnly`. An empty `number` equals neither 1 nor 2, which leaves the decision to the word.
TargetingMode Game::ParseTargetingMode(const Json& mode) {
    const std::string word = ToLower(Trim(mode.Text()));
    const std::optional<int> number = mode.IsNumber() ? TruncatedNumber(mode) : ParseInt(word);
    if (number == 1 || word == "p" || word == "pos" || word == "position" || word == "positiononly") {
        return TargetingMode::PositionOnly;
    }
    if (number == 2 || word == "v" || word == "val" || word == "value" || word == "valueonly") {
        return TargetingMode::ValueOnly;
    }
    return TargetingMode::ValueAndPosition;
}

}  // namespace vintaro
