// The project's own documents, read by tests that hold the figures they give to the code's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/text.h"

namespace vintaro::test {

/// The document `name` below the checkout `sourceFolder`, its lines trimmed and joined by spaces, so that a phrase may
/// be looked for across its line breaks.
inline std::string DocumentText(std::string_view sourceFolder, std::string_view name) {
    std::string text;
    for (const std::string& line : Split(ReadFile(JoinPath(sourceFolder, name)), "\n")) text += Trim(line) + " ";
    return text;
}

/// The rows of the table whose head is `head`, such as "| exit status | |", each split into its cells, trimmed.
inline std::vector<std::vector<std::string>> DocumentTable(std::string_view sourceFolder, std::string_view name,
                                                           std::string_view head) {
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (const std::string& line : Split(ReadFile(JoinPath(sourceFolder, name)), "\n")) {
        if (!inside) {
            inside = Trim(line) == head;
            continue;
        }
        if (!line.starts_with("|")) break;
        if (line.starts_with("|---")) continue;
        std::vector<std::string> cells;
        for (const std::string& cell : Split(std::string_view(line).substr(1), "|")) cells.push_back(Trim(cell));
        if (!cells.empty() && cells.back().empty()) cells.pop_back();
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace vintaro::test
