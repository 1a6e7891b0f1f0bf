/*
 * Turns the spelled name of a command into its opcode through a table whose positions match the
 * enum values.
 */
#include "tutorial/script/tutorial_program.h"

#include <algorithm>
#include <array>

namespace vintaro {
namespace {

/// In the order of TutorialOpcode.
constexpr auto kCodes = std::to_array<std::string_view>({
    // clang-format off
    "DISALL", "ENAALL", "VISALL", "INVALL", "CLRALL", "DISLST", "ENALST", "VISLST", "INVLST", "CLRLST",
    "WRITXT", "SHOTXT", "HIDTXT", "SHOTXB", "HIDTXB", "WRITXB", "PUTLST", "WAIMSE", "RECVAL", "SWCFLD",
    "SWMODE", "BEGMUS", "ENDMUS", "IFELSE", "SETSRC", "SETTRG", "RSTATT", "USETAT", "SETCOL", "RSTCOL",
    "RSTALA", "RSTALC", "BLKSEP", "EXEMCR", "SETVAR", "ADDVAR", "CHKVAR", "STRLOO", "EXILOO",
    // clang-format on
});
// Compares the length alone: two names swapped in the table would still compile and yield each
// other's opcode.
static_assert(kCodes.size() == static_cast<size_t>(TutorialOpcode::EXILOO) + 1);

}  // namespace

std::optional<TutorialOpcode> TutorialCommandCodes::Find(std::string_view code) {
    const auto* found = std::ranges::find(kCodes, code);
    if (found == kCodes.end()) return std::nullopt;
    // The position is the value: "ENAALL" stands at index 1, as in the enum.
    return static_cast<TutorialOpcode>(found - kCodes.begin());
}

}  // namespace vintaro
