/*
 * Measures a library tree against the depth and node limits. One recursive walk serves two
 * callers: `Validate` returns the figures and flags, and `EnsureLoadableOrThrow` throws the text
 * of the first problem met. The remaining functions answer depth questions about a single path, a
 * subtree or a planned move.
 */
#include "settings/store/string_store_validator.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

namespace vintaro::StringStoreValidator {
namespace {

using namespace StringStoreLimits;

struct TreeWalk {
    void Visit(const StringStoreNode& node, const std::string& path) {
        // The check precedes the count, so exactly `MaxTreeVisitCount` nodes are accepted and one
        // more sets the flag. Siblings still in line are then turned away here, without a look at
        // their children.
        if (report.NodeCount == MaxTreeVisitCount) {
            report.ExceedsVisitLimit = true;
            if (firstProblem.empty()) {
                firstProblem =
                    fmt::format("USER_GAMES tree walk exceeded visit limit {} at path '{}'.", MaxTreeVisitCount, path);
            }
            return;
        }
        ++report.NodeCount;
        if (!node.IsFolder) ++report.FileCount;

        const int depth = GetPathDepth(path);
        report.MaxDepth = std::max(report.MaxDepth, depth);
        // A node that is too deep does not stop the walk, so `MaxDepth` ends up as the deepest
        // level among all counted nodes.
        if (depth > maxAllowedDepth) {
            report.ExceedsDepthLimit = true;
            if (firstProblem.empty()) {
                firstProblem = fmt::format("USER_GAMES tree nesting depth {} exceeds limit {} at path '{}'.", depth,
                                           maxAllowedDepth, path);
            }
        }
        for (const auto& child : node.Children) Visit(*child, path.empty() ? child->Name : path + '/' + child->Name);
    }

    int maxAllowedDepth;
    Report report;
    std::string firstProblem;
};

TreeWalk Walk(const StringStore& store, int maxAllowedDepth) {
    TreeWalk walk{.maxAllowedDepth = maxAllowedDepth};
    walk.Visit(store.Root, "");
    return walk;
}

}  // namespace

Report Validate(const StringStore& store, int maxAllowedDepth) {
    return Walk(store, maxAllowedDepth).report;
}

void EnsureLoadableOrThrow(const StringStore& store) {
    const std::string problem = Walk(store, MaxPathDepth).firstProblem;
    if (!problem.empty()) throw StringStoreLoadException(problem);
}

void EnsureWithinDepthLimit(std::string_view path) {
    if (GetPathDepth(path) > MaxPathDepth) {
        throw std::runtime_error(fmt::format("Path exceeds maximum nesting depth of {}: {}", MaxPathDepth, path));
    }
}

int GetPathDepth(std::string_view path) {
    return static_cast<int>(SplitStorePath(path).size());
}

int GetSubtreeDepth(const StringStoreNode& node) {
    int deepestChild = 0;
    for (const auto& child : node.Children) deepestChild = std::max(deepestChild, GetSubtreeDepth(*child));
    return 1 + deepestChild;
}

bool WouldExceedDepthAfterMove(std::string_view destFolderPath, const StringStoreNode& source, int maxDepth) {
    // The source's own level is part of its subtree depth. Moving a folder that holds one file
    // into `a/b` gives 2 + 2 = 4, which exceeds a `maxDepth` of 3 but not one of 4.
    return GetPathDepth(destFolderPath) + GetSubtreeDepth(source) > maxDepth;
}

}  // namespace vintaro::StringStoreValidator
