// The depth and size limits that a library tree must meet to be stored or loaded.
#pragma once

#include <stdexcept>
#include <string_view>

#include "settings/store/string_store.h"

namespace vintaro {

/// A stored tree was refused.
class StringStoreLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace StringStoreValidator {

struct Report {
    int MaxDepth = 0;
    int NodeCount = 0;  ///< The root included.
    int FileCount = 0;
    bool ExceedsDepthLimit = false;
    bool ExceedsVisitLimit = false;
};

/// Walks at most `MaxTreeVisitCount` nodes and reports what it met.
Report Validate(const StringStore& store, int maxAllowedDepth = StringStoreLimits::MaxPathDepth);

/// Throws `StringStoreLoadException`, naming the first node beyond a limit.
void EnsureLoadableOrThrow(const StringStore& store);

/// Throws `std::runtime_error` for a path deeper than `MaxPathDepth`.
void EnsureWithinDepthLimit(std::string_view path);

int GetPathDepth(std::string_view path);

/// 1 for a file or an empty folder.
int GetSubtreeDepth(const StringStoreNode& node);

bool WouldExceedDepthAfterMove(std::string_view destFolderPath, const StringStoreNode& source,
                               int maxDepth = StringStoreLimits::MaxPathDepth);

}  // namespace StringStoreValidator
}  // namespace vintaro
