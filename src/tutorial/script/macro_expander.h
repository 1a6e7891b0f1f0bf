// The parser's first step: turns the lines of a program into plain commands by expanding EXEMCR and FOREACH and
// filling in the dictionary. Faults throw TutorialParseError.
#pragma once

#include <span>

#include "base/json.h"
#include "tutorial/script/expansion_budget.h"
#include "tutorial/script/tutorial_program.h"

namespace vintaro {

class MacroExpander {
public:
    static constexpr size_t MaxMacroDepth = 32;

    explicit MacroExpander(const TutorialDictionary& dictionary) : dictionary_(dictionary) {}

    void DefineMacros(const Json& macroObject);
    /// The commands that the top-level line at `index` stands for.
    Json::ItemList ExpandLine(const Json& line, size_t index);

private:
    using Arguments = std::span<const Json>;

    void ExpandList(const Json::ItemList& items, Arguments args, Json::ItemList& out);
    void ExpandMacro(const Json& line, size_t index, Json::ItemList& out);
    void ExpandForeach(const Json& line, Arguments args, Json::ItemList& out);
    Json ResolveCollection(const Json& collection, Arguments args);
    Json WithNestedListsExpanded(const Json& command, Arguments args);

    const TutorialDictionary& dictionary_;
    std::map<std::string, Json::ItemList> macros_;
    /// The macros being expanded, outermost first.
    std::vector<std::string> stack_;
    ExpansionBudget budget_;
};

}  // namespace vintaro
