// The record of one puzzle and its JSON form. The rules engine plays it, the generator builds it, and the library,
// links and the server carry it. The fields are named after the members of the JSON text.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/cell_index.h"
#include "board/numbers/number_system.h"
#include "board/rules/game_kind.h"

namespace vintaro {

class Json;

/// A cell and its value, held as the number set's integer whatever the representation.
struct CellValue {
    int x = 0;
    int y = 0;
    int value = 0;

    CellIndex Index() const { return {x, y}; }
    friend bool operator==(const CellValue&, const CellValue&) = default;
};
using CellList = std::vector<CellValue>;

/// [x, y, v], [x, y] or [v]: at least one of the two is present.
struct GameTarget {
    std::optional<CellIndex> position;
    std::optional<int> value;

    friend bool operator==(const GameTarget&, const GameTarget&) = default;
};
using TargetList = std::vector<GameTarget>;

/// What a saved or shared game carries besides the task.
enum class GameSaveKind { TaskOnly = 0, WithSolution = 1, WithState = 2 };

/// A text or JSON value is not a game record.
class GameFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Game {
    /// Targets, in the order in which they are played.
    TargetList t;
    /// Sources: the given cells.
    CellList s;
    /// A solution: per target the cells of its path, in an order in which they can be entered.
    std::optional<CellList> sol;
    /// The player's state: the cells filled so far.
    std::optional<CellList> st;
    std::optional<std::string> msg;
    /// Code of the number representation.
    std::string r = "10";
    /// Code of the number set.
    std::string n = "Z";
    /// Code of the game kind; hexagonal when absent.
    std::optional<std::string> gl;
    TargetingMode tm = TargetingMode::ValueAndPosition;
    /// The smallest complexity of a solution found so far.
    std::optional<int> gv;

    /// A game without cells, as the editor and the tutorial start with.
    static Game Blank(GameLogicKind kind, const NumberSystem& numbers = {});

    std::string RepresentationCode() const;
    bool IsDecimalRepresentation() const;
    /// Throws `std::invalid_argument` for an unknown code, which the readers never store.
    const NumberRepresentation::Spec& Representation() const;
    std::string AllowedNumbersCode() const;
    bool IsDefaultAllowedNumbers() const;
    /// The numbers that this game is played with.
    NumberSystem Numbers() const;
    /// Throws `std::out_of_range` for a value that the game's notation cannot show.
    std::string FormatValue(int value) const;

    GameLogicKind LogicKind() const;
    std::string LogicCode() const;
    bool IsDefaultGameLogic() const;
    void SetLogic(GameLogicKind kind);
    /// Older records name their kind only through the schema of their envelope.
    void ApplySchemaFallback(std::string_view schema);

    /// `tm`, or what the shapes of the targets imply when that is `ValueAndPosition`.
    TargetingMode TargetingModeResolved() const;
    int TargetCount() const { return static_cast<int>(t.size()); }
    bool TargetExists() const { return !t.empty(); }
    bool IsPlayableTask() const { return TargetExists(); }
    bool IsAllValueOnlyTargets() const;
    /// These three answer false or nothing for an index outside the targets.
    bool HasTargetLocation(int targetIndex = 0) const;
    bool HasRequiredTargetValue(int targetIndex = 0) const;
    /// The target's own value, or else the one that the solution has at its position.
    std::optional<int> TryGetKnownTargetValue(int targetIndex) const;

    bool HasSolution() const { return sol && !sol->empty(); }
    bool HasState() const { return st && !st->empty(); }
    void StripSolution() { sol.reset(); }
    void StripState() { st.reset(); }
    /// Drops what a game saved or loaded in this way must not carry.
    void ApplyLoadSaveKind(GameSaveKind kind);
    void OmitPositionOnlyTargetValues();

    /// Throws `std::out_of_range` for a value outside the range of a representation other than the decimal one.
    std::string ToJson() const;
    /// Both throw `GameFormatError`; `FromJson` also lets the JSON reader's syntax error pass.
    static Game FromJson(std::string_view text);
    static Game FromDict(const Json& record);

    /// Append "[[x, y, v], ...]", with numbers for decimal values and strings for all others.
    static void AppendXyValueArr(std::string& out, const CellList& cells, const NumberRepresentation::Spec& spec);
    static void AppendXyValueArr(std::string& out, const TargetList& targets, const NumberRepresentation::Spec& spec);
    /// Read such arrays; null is an empty one. Numbers are taken as they stand, strings are parsed by `spec`.
    static CellList ParseTriplesList(const Json& list, const NumberRepresentation::Spec& spec);
    static TargetList ParseTargetList(const Json& list, const NumberRepresentation::Spec& spec);
    /// A number or a word such as "pos"; anything unknown is `ValueAndPosition`.
    static TargetingMode ParseTargetingMode(const Json& mode);

    friend bool operator==(const Game&, const Game&) = default;
};

namespace GameMessage {

/// In UTF-16 units, for the messages of games and of lists.
inline constexpr int MaxLength = 255;

/// The text trimmed and cut to `MaxLength`; nothing when it is blank.
std::optional<std::string> Clamp(std::string_view text);

}  // namespace GameMessage
}  // namespace vintaro
