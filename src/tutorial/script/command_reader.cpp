/*
 * Turns one expanded command array into a TutorialCommand. The first element picks the opcode, and
 * ReadArguments fills only the fields which that opcode uses. Commands that hold lists come back
 * through ReadCommandList to ReadTutorialCommand, so nested commands are checked by the same
 * rules. A fault throws TutorialParseError from any depth, and the half-filled command is dropped
 * with it. Arguments beyond those an opcode needs are ignored.
 */
#include "tutorial/script/command_reader.h"

#include <span>

#include <fmt/core.h>

#include "base/json.h"
#include "base/numeric.h"
#include "base/text.h"
#include "tutorial/script/tutorial_placeholder_subst.h"

namespace vintaro {
namespace {

using TutorialPlaceholderSubst::TextForm;

/// The elements after the opcode.
using Arguments = std::span<const Json>;

void Require(bool condition, std::string_view fault) {
    if (!condition) throw TutorialParseError(std::string(fault));
}

// Takes a number, or a string that parses as one, so "12" counts as 12. A number with a fraction
// is rounded; a string must hold an integer.
int64_t ReadInteger(const Json& node, const std::string& label) {
    if (node.IsNumber()) return node.IsInteger() ? *node.AsInt64() : RoundToInt(*node.AsDouble());
    const std::optional<int64_t> written = ParseInt64(node.Text());
    if (!written) throw TutorialParseError(label + " must be a number.");
    return *written;
}

/// Keeps the low 32 bits.
int ReadInt(const Json& node, const std::string& label) {
    // 4294967297, which is 2^32 + 1, therefore reads as 1.
    return static_cast<int>(ReadInteger(node, label));
}

// Callers check first that the entry has at least two elements.
TutorialCellAddress ReadAddress(const Json& entry, const std::string& code) {
    return {ReadInt(entry.Items()[0], code + " x"), ReadInt(entry.Items()[1], code + " y")};
}

TutorialCellValue ReadCellValue(const Json& entry, const std::string& code) {
    const TutorialCellAddress cell = ReadAddress(entry, code);
    const Json& value = entry.Items()[2];
    // Null counts as an empty cell here; booleans are refused, though ReadText takes them.
    Require(value.IsString() || value.IsNumber() || value.IsNull(), "Cell value must be a string, number, or empty.");
    return {cell, TextForm(value)};
}

std::vector<TutorialCellAddress> ReadAddresses(Arguments entries, const std::string& code) {
    std::vector<TutorialCellAddress> addresses;
    for (const Json& entry : entries) {
        // Only the minimum is checked: an entry [2, 3, "x"] is read as cell 2, 3. With no entries
        // the result is an empty list.
        Require(entry.Items().size() >= 2, code + " entries must be [x, y].");
        addresses.push_back(ReadAddress(entry, code));
    }
    return addresses;
}

std::vector<TutorialCommand> ReadCommandList(const Json& list, const std::string& context) {
    Require(list.IsArray(), context + " must be an array of commands.");
    std::vector<TutorialCommand> commands;
    // The size before the push is the position within this list, so error texts count from 0 anew
    // in each nested list.
    for (const Json& node : list.Items()) commands.push_back(ReadTutorialCommand(node, commands.size()));
    return commands;
}

std::string ReadText(Arguments args) {
    if (args.empty()) return {};
    Require(!args[0].IsArray() && !args[0].IsObject(), "WRITXT argument must be a string, number, boolean, or null.");
    return TextForm(args[0]);
}

std::string ReadString(Arguments args, std::string_view fault) {
    Require(!args.empty() && args[0].IsString(), fault);
    return args[0].Text();
}

std::string ReadVariableName(const Json& node, const std::string& code) {
    Require(!node.Text().empty(), code + " variable name must be a non-empty string.");
    return node.Text();
}

bool IsMusicKind(std::string_view kind) {
    // Case is ignored, but the command keeps the kind as the script spells it, so whoever reads
    // StringArg has to ignore case too.
    return EqualsIgnoreCase(kind, TutorialCommandCodes::MusicFanfare) ||
           EqualsIgnoreCase(kind, TutorialCommandCodes::MusicBackground);
}

void ReadPut(Arguments args, TutorialCommand& command) {
    for (const Json& entry : args) {
        Require(entry.Items().size() >= 3, "PUTLST entries must be [x, y, value].");
        command.CellValues.push_back(ReadCellValue(entry, "PUTLST"));
    }
}

void ReadQuestion(Arguments args, TutorialCommand& command) {
    Require(args.size() >= 2, "RECVAL requires [x,y,value] and timeoutMs.");
    Require(args[0].Items().size() >= 3, "RECVAL cell must be [x, y, value].");
    // [2, 3, "5"] and 4000 give cell 2, 3 with the text "5", and 4000 in IntArg.
    command.RecCell = ReadCellValue(args[0], "RECVAL");
    command.IntArg = ReadInt(args[1], "RECVAL timeout");
}

void ReadBeginMusic(Arguments args, TutorialCommand& command) {
    Require(args.size() >= 2, "BEGMUS requires kind string and cyclic boolean.");
    command.StringArg = ReadString(args, "BEGMUS kind must be a string.");
    Require(IsMusicKind(command.StringArg), "BEGMUS kind must be FANFARE or BACKGROUND.");
    Require(args[1].IsBool(), "BEGMUS cyclic flag must be a boolean.");
    command.BoolArg = *args[1].AsBool();
}

void ReadEndMusic(Arguments args, TutorialCommand& command) {
    // The kind is optional here, unlike in BEGMUS: a missing argument, null and an empty string
    // all leave StringArg empty.
    if (args.empty() || args[0].IsNull()) return;
    command.StringArg = ReadString(args, "ENDMUS kind must be a string.");
    Require(command.StringArg.empty() || IsMusicKind(command.StringArg), "ENDMUS kind must be FANFARE or BACKGROUND.");
}

void ReadColor(Arguments args, TutorialCommand& command) {
    Require(!args.empty(), "SETCOL requires a color string.");
    const std::string text = Trim(args[0].Text());
    Require(!text.empty(), "SETCOL color must be a non-empty string such as '#ff0000'.");
    std::optional<Color> color = ParseHtmlColor(text);
    // Lets a script leave out the sign: 'ff0000' gets a second try as '#ff0000'.
    if (!color) color = ParseHtmlColor("#" + text);
    if (!color) throw TutorialParseError("SETCOL color '" + args[0].Text() + "' is not a valid HTML color.");
    command.ColorArg = *color;
    command.Addresses = ReadAddresses(args.subspan(1), "SETCOL");
}

// The caller makes sure that two lists are there. Neither may be left out, but an empty array will
// do for a branch without commands.
void ReadBranches(Arguments lists, const std::string& code, TutorialCommand& command) {
    command.ThenCommands = ReadCommandList(lists[0], code + " then");
    command.ElseCommands = ReadCommandList(lists[1], code + " else");
}

void ReadComparison(Arguments args, TutorialCommand& command) {
    Require(args.size() >= 5, "CHKVAR requires name, operator, value, then[], else[].");
    command.VarName = ReadVariableName(args[0], "CHKVAR");
    // Stored before it is checked; a throw discards the whole command, so a wrong operator never
    // reaches the program.
    const std::string& op = command.CompareOp = ReadString(args.subspan(1), "CHKVAR operator must be a string.");
    Require(op == "<" || op == "<=" || op == "=" || op == ">=" || op == ">",
            "CHKVAR operator must be one of < <= = >= >.");
    command.VarValue = ReadInteger(args[2], "CHKVAR value");
    // Of name, operator, value, then and else, the first three are skipped, which leaves the two
    // lists.
    ReadBranches(args.subspan(3), "CHKVAR", command);
}

void ReadArguments(Arguments args, const std::string& code, TutorialCommand& command) {
    using enum TutorialOpcode;
    // The first group needs nothing but cells; an empty list of them is accepted, and its meaning
    // is left to whoever runs the command.
    switch (command.Code) {
        case DISLST:
        case ENALST:
        case VISLST:
        case INVLST:
        case CLRLST:
        case SETSRC:
        case SETTRG:
        case RSTATT:
        case USETAT:
        case RSTCOL:
            command.Addresses = ReadAddresses(args, code);
            break;
        case WRITXT:
        case WRITXB:
            command.TextArg = ReadText(args);
            break;
        case PUTLST:
            ReadPut(args, command);
            break;
        case WAIMSE:
            Require(!args.empty(), "WAIMSE requires a milliseconds argument.");
            command.IntArg = ReadInt(args[0], "WAIMSE timeout");
            break;
        case RECVAL:
            ReadQuestion(args, command);
            break;
        case SWCFLD:
            command.StringArg = ReadString(args, "SWCFLD requires a representation code string.");
            break;
        case SWMODE:
            command.StringArg = ReadString(args, "SWMODE requires 'play' or 'edit'.");
            break;
        case BEGMUS:
            ReadBeginMusic(args, command);
            break;
        case ENDMUS:
            ReadEndMusic(args, command);
            break;
        case SETCOL:
            ReadColor(args, command);
            break;
        case IFELSE:
            Require(args.size() >= 2, "IFELSE requires then and else command arrays.");
            ReadBranches(args, code, command);
            break;
        case CHKVAR:
            ReadComparison(args, command);
            break;
        case STRLOO:
            Require(!args.empty(), "STRLOO requires a command-array body.");
            command.LoopCommands = ReadCommandList(args[0], "STRLOO body");
            break;
        case SETVAR:
        case ADDVAR:
            Require(args.size() >= 2, code + " requires a variable name and a numeric value.");
            command.VarName = ReadVariableName(args[0], code);
            command.VarValue = ReadInteger(args[1], code + " value");
            break;
        case EXEMCR:
            throw TutorialParseError("EXEMCR must be expanded before ParseCommand.");
        // Opcodes not listed above take no arguments; whatever follows them is passed over.
        default:
            break;
    }
}

}  // namespace

TutorialCommand ReadTutorialCommand(const Json& node, size_t index) {
    const Json::ItemList& elements = node.Items();
    if (elements.empty())
        throw TutorialParseError(fmt::format("Command at index {} must be a non-empty array.", index));
    if (!elements[0].IsString()) {
        throw TutorialParseError(fmt::format("Command code at index {} must be a string.", index));
    }
    const std::string& code = elements[0].Text();
    const std::optional<TutorialOpcode> opcode = TutorialCommandCodes::Find(code);
    if (!opcode) throw TutorialParseError("Unknown tutorial command code '" + code + "'.");

    TutorialCommand command{.Code = *opcode};
    // Arguments start behind the opcode, so args[0] is element 1 of the array.
    ReadArguments(Arguments(elements).subspan(1), code, command);
    return command;
}

}  // namespace vintaro
