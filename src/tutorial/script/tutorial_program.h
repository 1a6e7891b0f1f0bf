// A parsed tutorial: what the parser makes and the command machine runs. docs/tutorial-scripts.md describes the
// language.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "board/grid/cell_index.h"

namespace vintaro {

/// Spelled as in the programs.
enum class TutorialOpcode {
    // clang-format off
    DISALL, ENAALL, VISALL, INVALL, CLRALL, DISLST, ENALST, VISLST, INVLST, CLRLST,
    WRITXT, SHOTXT, HIDTXT, SHOTXB, HIDTXB, WRITXB, PUTLST, WAIMSE, RECVAL, SWCFLD,
    SWMODE, BEGMUS, ENDMUS, IFELSE, SETSRC, SETTRG, RSTATT, USETAT, SETCOL, RSTCOL,
    RSTALA, RSTALC, BLKSEP, EXEMCR, SETVAR, ADDVAR, CHKVAR, STRLOO, EXILOO,
    // clang-format on
};

namespace TutorialCommandCodes {

inline constexpr std::string_view MusicFanfare = "FANFARE";
inline constexpr std::string_view MusicBackground = "BACKGROUND";

/// Case-sensitive. FOREACH is no opcode: it is gone before commands are read.
std::optional<TutorialOpcode> Find(std::string_view code);
inline bool IsKnown(std::string_view code) {
    return Find(code).has_value();
}

}  // namespace TutorialCommandCodes

using TutorialCellAddress = CellIndex;

struct TutorialCellValue {
    TutorialCellAddress Cell;
    std::string Value;

    bool operator==(const TutorialCellValue&) const = default;
};

/// The opcode says which of the fields are filled.
struct TutorialCommand {
    TutorialOpcode Code = TutorialOpcode::BLKSEP;
    std::string TextArg;
    /// Milliseconds.
    int IntArg = 0;
    /// A representation code, a mode or a music kind.
    std::string StringArg;
    /// The music loops.
    bool BoolArg = false;
    Color ColorArg;
    std::vector<TutorialCellAddress> Addresses;
    std::vector<TutorialCellValue> CellValues;
    TutorialCellValue RecCell;
    std::vector<TutorialCommand> ThenCommands;
    std::vector<TutorialCommand> ElseCommands;
    std::vector<TutorialCommand> LoopCommands;
    std::string VarName;
    int64_t VarValue = 0;
    std::string CompareOp;
};

struct TutorialProgram {
    std::string Name;
    std::string Lang;
    /// One flat list, with BLKSEP between the chapters.
    std::vector<TutorialCommand> Commands;
};

/// The texts for the ${key} placeholders of a program.
using TutorialDictionary = std::map<std::string, std::string, std::less<>>;

class TutorialParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace vintaro
